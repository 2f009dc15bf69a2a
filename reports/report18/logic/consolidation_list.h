// The saved lists of company folders for consolidated reports: one workbook
// ("conslist.xlp", also read as "conslist.xls"), one list per sheet, column 1 the
// company folder, columns 2 and 3 the verdict of the validation (company name or what is
// wrong, last closed period). The validation fills ConsolCompanyPaths from the sheet shown.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

inline constexpr Long kConsolListRows = 200;

inline constexpr const char* kConsolListNotAPath = "This is not a valid path!!!!!!";
inline constexpr const char* kConsolListNoData = "Valid path but does not contain Tarnwick data files!!";
inline constexpr const char* kConsolListNoName = "Coinfow.dat file found but not company name!";
inline constexpr const char* kConsolListDuplicate = "Duplicate path!!!";
inline constexpr const char* kConsolListUnreadable = "Coinfow.dat file found but it cannot be read!";
inline constexpr const char* kConsolListBeyond = "Not used: a consolidated report takes 201 companies";

// The list file found: HoldSysInfoData & "\conslist.xlp", HoldSysInfoProg &
// "\conslist.xlp", then the same with ".xls"; "" when none exists.
String FindConsolidationListFile();
// Where a save goes: the file found (a ".xls" list is saved as ".xlp" beside it, since
// workbooks are written in the newer format), else HoldSysInfoProg & "\conslist.xlp";
// "" when no list was found and the program folder is not known (never the root's file).
String ConsolidationListSaveTarget();
// The folder a company folder the list names relatively ("HarborHardware",
// "Clients\HarborHardware") is taken from: the data folder the company list shows the
// companies of (HoldSysInfoData; a relative one taken from the program folder), whichever
// folder holds the list file and wherever the program was started. "" when unknown.
String ConsolListDataFolder();
// The message of a save refused because the list's folder is not known.
String ConsolListNoFolderMessage();

// Formats the current sheet as a list: 3 columns with their headings and widths, heading
// sizes, options and sheet tabs; `newSheet` also gives it 200 rows and puts the
// selection on cell (1, 1).
void FormatConsolListSheet(WorkbookGrid& grid, bool newSheet);

// The help text under the grid, naming the file the lists are saved in (the screen gives
// ConsolidationListSaveTarget, so a first list names where it will go) and the data folder
// relative paths are taken from ("" leaves that out), with this system's separators.
String ConsolListHelpText(const String& file, const String& dataFolder);

// A non-blank row that enters no company: its row number, column 1 as typed and why.
struct ConsolListLeftOut {
  Long row = 0;
  String text;
  String why;
};

struct ConsolListCheck {
  int accepted = 0;     // rows that entered ConsolCompanyPaths
  int beyond = 0;       // accepted rows past the 201 the list holds (not used)
  std::vector<ConsolListLeftOut> leftOut;  // rows that name no company the report can take
};

// The validation of the sheet shown (RecalcSS): ConsolCompanyPaths emptied, then every
// non-blank row up to the last one: columns 2 and 3 cleared and written anew; the row's
// folder is the path of column 1, an absolute one as it stands, a relative one taken from
// dataFolder (ConsolListDataFolder; with none, a relative row is not a valid path); the
// verdict on a relative row that finds no company names the folder looked in. Column 1 is
// never rewritten. A folder with a company setup whose name and last period can be read
// enters the list as its folder on disk & "\" (duplicates judged on that folder). The
// selection goes to column 1 of the row after the last row.
ConsolListCheck ValidateConsolList(WorkbookGrid& grid, const String& dataFolder);
// The question before a run when rows are left out, naming each row and why ("" for none):
// OK runs the report without them, Cancel goes back to the list.
String ConsolListLeftOutMessage(const ConsolListCheck& check);
// The message for more accepted rows than the list holds.
String ConsolListBeyondMessage(int beyond);

// The last row whose column 1 is not blank (0 when none).
Long ConsolListLastRow(const WorkbookGrid& grid);

// The print settings of "Print List" on the sheet shown (job ReportFilePrefix &
// "ReportConList").
void PrepareConsolListPrint(WorkbookGrid& grid);

// The verdict on a folder chosen with Browse.
String ConsolListFolderVerdict(const String& folder);

}  // namespace tw
