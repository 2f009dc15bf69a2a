// Choosing what a consolidated report combines: the companies (from the tree of the
// company folders the start-up search found) and, per company, the period to report.
// The results live in the shared state: ConsolCompanyPaths (company folders ending in
// "\", the first empty entry ends the list) and ConsolPeriodIndex (the period per entry).
//
// Every step of the choice makes the listed companies current one after the other. The
// company that was current when the consolidation began is kept (ConsolidationHome) and
// made current again on every way out: the report's return, Back, Exit System, errors.
#pragma once
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// ---- The company that was current when the consolidation began -------------------------

// Taken once per consolidation, when the selection opens: WhereFileHold := WhereFile and
// WherePathHold := WherePath (the callers have set OrigDiskDriveDefault and WherePath;
// for consolidated Report 19 the company is the one kept in ConsolSavedCompany).
void KeepConsolidationHome();
// Makes that company current again: DiskDriveDefault := OrigDiskDriveDefault, WhereFile
// := WhereFileHold, WherePath := WherePathHold, and its setup read (tag `whereFrom`) when
// the folder holds one. A failed read has been shown by the reader.
FileResult RestoreConsolidationHome(const String& whereFrom);

// ---- The folder tree ---------------------------------------------------------------------

struct ConsolTreeItem {
  String text;      // folder name, or the company list's company item (CompanyLeafText)
  int indent = 0;   // depth, 0 for the top items
  int entry = -1;   // company item: its index in the found lists; folder item: -1
};

// Built from HoldFoundPath, CompanyListName and CompanyListPeriod (entries from 0 until
// the first empty one; a "b" entry, a company without a period, is left out). A folder
// name is added when it differs (case-sensitive) from the name last added at its depth,
// which forgets the names remembered below it; names are remembered at every depth.
std::vector<ConsolTreeItem> BuildConsolidationTree();
bool ConsolTreeItemHasChildren(const std::vector<ConsolTreeItem>& items, int index);
// Per item, whether it is shown expanded: an item with sub-items whose index is at most 4000.
std::vector<bool> ConsolTreeExpansion(const std::vector<ConsolTreeItem>& items);

inline constexpr const char* kConsolSingleCompanyMessage =
    "You have selected a single Company.  Please select an entry without a Company name.";
inline constexpr const char* kConsolSubordinateMessage =
    "You have selected a Company with subordinate levels.  Please select a lower level entry.";
inline constexpr const char* kConsolNoCompanyMessage =
    "No company folder was found in the selected folder.  Please select another entry.";

enum class ConsolChoice {
  kCollected,           // ConsolCompanyPaths holds the companies: go on to the periods
  kSingleCompany,       // the first item, a company item or no item was chosen
  kSubordinateLevels,   // the chosen folder's first child is a folder
  kNothingCollected,    // no company under the chosen folder
};

struct ConsolCollectResult {
  ConsolChoice choice = ConsolChoice::kSingleCompany;
  int collected = 0;
  int leftOut = 0;      // companies beyond the 201 the list holds
};

// Next on item `selected` (-1: none): empties ConsolCompanyPaths, then collects every
// company directly in the chosen folder (a sub-folder and everything below it is passed
// over), each as its found path & "\", at most 201.
ConsolCollectResult CollectChildCompanies(const std::vector<ConsolTreeItem>& items, int selected);
// The message for more companies than the list holds.
String ConsolTooManyCompaniesMessage(int leftOut);

// The main window's caption of the tree screen.
String ConsolSelectionCaption();  // "REPORT 18 CONSOLIDATION SELECTION" / "REPORT 19 ..."

// ---- Periods -----------------------------------------------------------------------------

inline constexpr const char* kConsolNoData = "No data!";
inline constexpr const char* kConsolNoInputsFile =
    "No current yr. LIFO inputs file exists for this co.-No Rpt. 18 can be printed for this yr. for this co.";

// The year options for M, the highest PeriodsClosed of the listed companies.
std::vector<String> ConsolYearOptions(Integer highestClosed);
// The period option `position` (0 the first) stands for in a company with `closed`
// periods; the last option, "Earliest base period", is period 1 for every company.
Integer ConsolOptionPeriod(Integer position, Integer optionCount, Integer closed);
// Whether period `period` of a company has data to report: a closed period, or the next
// one with an existing inputs file.
bool ConsolPeriodHasData(Integer period, Integer closed, bool inputsFileExists);
// A period label is written as a date when it holds "/" or "-".
bool ConsolLabelIsDate(const String& label);
// Writes a period label into a cell by that rule (a date in "m/d/yyyy", else text).
void WriteConsolPeriodCell(WorkbookGrid& grid, Long row, Long col, const String& label);

// Whether the current company has inputs saved for its period under way
// (NextPeriodInputsFileSaved: its current inputs file exists and is no closed period's).
bool ConsolInputsFileExists();

// The list's entries (from 0 up to the first empty one).
int ConsolListCount();

// The period screen's load: reads each listed company (DiskDriveDefault and
// ConsolLastCompanyPath take its folder), sets ConsolPeriodIndex to its last closed
// period and writes its row; then the headings, widths and print settings. Returns the
// year options. A company whose setup cannot be read keeps its row with "No data!" and is
// named in `unreadable`.
struct ConsolPeriodSheet {
  std::vector<String> options;
  std::vector<String> unreadable;
};
ConsolPeriodSheet LoadConsolPeriodSheet(WorkbookGrid& grid);
// A year option for every company (tag "frm18SYr-1"): rewrites column 6.
void ApplyConsolYearOption(WorkbookGrid& grid, Integer position, Integer optionCount);
// The spin button on the grid's active row (`step` -1 earlier, +1 later; tags
// "frm18SYr-2" / "frm18SYr-3"); a row below the listed companies does nothing.
void SpinConsolPeriod(WorkbookGrid& grid, Integer step);

// The period sheet only shows the periods the year options and the spin buttons chose: none
// of its columns takes a typed or pasted entry, which the report would never read. Each is
// refused naming the cell and saying how a period is chosen.
void DeclareConsolPeriodColumns(WorkbookGrid& grid, const void* owner);
// Column 6 of row `row` for list entry `entry` of the company now current.
void ShowConsolChosenPeriod(WorkbookGrid& grid, Long row, int entry);

// ConsolDataFolder from ConsolLastCompanyPath: up to and including the last "\" (or "/")
// before its final character; empty when there is none.
String ConsolDataFolderOf(const String& lastCompanyPath);

}  // namespace tw
