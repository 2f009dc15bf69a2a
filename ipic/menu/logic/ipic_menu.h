// The IPIC menu's steps without windows: what its load works out (the IPIC year and period,
// last year's reports workbook, which index files lie about, the captions), the load
// buttons and their load steps, the return and the restore of temporary settings, the
// audit box and the trace lines. The screen frmIpicMenu (ipic/menu) shows the
// results; these procedures work on the shared state and talk to the user only through
// the dialog service.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/screen_leaving.h"
#include "platform/basic/types.h"

namespace tw {

class FileVersionsSeen;
class IndexFileService;

// ---- Temporary settings ---------------------------------------------------------------
//
// The IPIC settings screen's "use these settings for the next calculation but don't save
// them" changes the index months and the 10% option in memory only (IpicNextCalculation in
// the shared state); the settings file keeps the company's own values throughout
// (core/files/ipic_info.h), so no end of the program can leave the temporary ones in it.

// Puts back what the temporary use put aside: the company's own index months (as
// IpicNextCalculation keeps them, else PutAsideIndexMonth and PutAsidePriorYearIndexMonth)
// go back into IndexMonth and PriorYearIndexMonth, and the 10% option whose code
// PutAsideBlsWeightsCode holds is restored exactly as it was (TenPercentPools with its
// bounds, and BlsWeightsPoolTotal) when the temporary use kept it; a code alone restores by
// its meaning ("1" off for every pool; "2" on for every pool with BlsWeightsPoolTotal 1;
// "3" on for every pool with BlsWeightsPoolTotal 0). What was put aside is then forgotten.
// Nothing changes when nothing was put aside; true when something was.
bool UndoTemporaryIpicSettings();

// The same, run before another company is opened and when the program ends. Writes
// nothing: the file never held the temporary values. Always true.
bool EndTemporaryIpicSettings();

// For the temporary use: keeps the 10% option in force (TenPercentPools with its bounds,
// BlsWeightsPoolTotal) before it changes; kept until the option is restored or forgotten.
void PutAsideTenPercentOption();
// True when the option in force is the one put aside (nothing to restore).
bool TenPercentOptionAsPutAside();
// Remembers the company folder of a temporary use (called by the first one while none is
// pending): the temporary values apply to that company only.
void NoteTemporaryIpicSettingsFolder();
// Everything put aside dropped: the settings in force are the company's own (a save on the
// settings screen).
void ForgetTemporaryIpicSettings();

// ---- Load -------------------------------------------------------------------------------

inline constexpr const char* kIpicMenuDataInputWork = "IPIC Data Input file now loading...";

// What the menu's Text1 shows of the last data input file: its path with this system's
// separators, and "  (sheet " name ")" when a sheet was noted (a one-sheet workbook has
// none).
String IpicLastDataFileText();

// "IPIC MENU FOR" + 22 blanks + CompanyName: the main window's caption while the menu is up.
String IpicMenuMainCaption();

// What the load decides about the screen's controls.
struct IpicMenuLoad {
  bool command2Visible = false;   // "VIEW PREVIOUSLY CALCULATED IPIC REPORTS 23 and 24"
  bool command12Visible = false;  // "Load Different Report 23 for Projection"
  bool command13Visible = true;   // projection from last year's Report 23
  String command13Caption;
  bool command5Visible = true;    // cost complements (hidden when CostComplementsRequired is 0)
  String command5Caption;
  String command7Caption;
  bool command8Visible = false;   // PPI history
  bool command9Visible = false;   // CPI history
  String label1, text1, label2, label3, label4, label5, label9;
};

inline constexpr const char* kIpicMenuCommand5Caption = "INPUT COST COMPLEMENTS BY POOL(If applicable)";

// The menu's load on the shared state, in order: trace lines; HoldIpicButton 0 (the
// company setup read first when no company is read); the IPIC settings; the year-end month
// number, the IPIC year and period (DeriveIpicPeriod); last year's reports workbook and the
// projection button; the captions; which index files lie in the five places (with the
// "Final Indexes Specified" warning); Use23ForProj 0. A folder that cannot be listed may hold
// what the buttons open (MayHoldMatch, FileMayExist): their buttons stay, for what they open
// to say why it cannot be read.
IpicMenuLoad LoadIpicMenu();

// The five places the menu looks for index files, each ending in "\": the current
// directory, its "bls", the company folder, the data root's "bls", the data root. A place
// whose base is not known is left out.
std::vector<String> IpicMenuIndexFolders();
// Some file of `folder` (ending in "\" or "/") may match the wildcard `pattern`: one does,
// or the folder cannot be listed (it may hold one; what opens them says why it cannot).
bool MayHoldMatch(const String& folder, const String& pattern);

// Whether the five places may hold a file matching `pattern`: one holds one, or none that could
// be listed does and one could not be listed. Then it may hold them spelt in another case: the
// user is told once a run, naming the folder and why (TellBlsFilesMayBeThere), and the program
// goes on as if it held them.
bool IndexFilesMayBeThere(const String& pattern);
// The same for a "*final.ppi". Where no PPI file at all is found, the word about the PPI files
// says it, and none is said of the final ones.
bool FinalPpiFilesMayBeThere();

// PpiHistoryState, CpiHistoryState and FinalPpiFilesFound from the five places.
void FindIndexFilesForMenu();

// The caption of the file list from the index files found (CpiHistoryState, PpiHistoryState):
// CPI only, PPI only, else "CPI and PPI".
String IpicFileListCaption();

// The early-January test of the last closed label: a date in January before the 15th.
// A label that does not read as a date is not one.
bool IsEarlyJanuaryLabel(const String& label);

// ---- Load buttons -------------------------------------------------------------------------

// What the load steps need of the screen.
struct IpicLoadStepsView {
  std::function<void(const String&)> setText1;  // Text1, repainted at once
};

enum class IpicLoadStepsEnd {
  NoSettings,       // no ipicinfw.dat: the settings message, then the settings screen
  SettingsNotRead,  // ipicinfw.dat could not be looked for: said so, naming the folder; nothing opened
  SettingsChosen,   // Cancel at the index-month question: the settings screen
  DataScreen,       // the data input screen was opened
  NoDataScreen,     // the data input screen is not available
};

// Command1_Click: the load steps (with HoldIpicButton 1 when it was 0) and their trace lines.
IpicLoadStepsEnd IpicLoadLastDataFile(const IpicLoadStepsView& view);
// While the load steps open the data input screen: what this process read and put in place
// from their read of the settings file on (the read whose settings the screen shows), so that
// the screen's stamp holds the file as that read found it; nullptr at any other time.
const FileVersionsSeen* IpicLoadStepsRead();
// Command11_Click, Command13_Click, Command12_Click: the button's triple, the load steps,
// the triple back at rest (0, 0, 0), with their trace lines.
IpicLoadStepsEnd IpicLoadDifferentDataFile(const IpicLoadStepsView& view);
IpicLoadStepsEnd IpicLoadLastYearReport23(const IpicLoadStepsView& view);
IpicLoadStepsEnd IpicLoadDifferentReport23(const IpicLoadStepsView& view);

// ---- Other buttons --------------------------------------------------------------------------

// Command2_Click: IpicYear and IpicStatus 0, LastIpicDataFile emptied; the reports window (for
// viewing) when an "i*.xlp" workbook exists or the company folder cannot be listed (MayHoldMatch);
// a cancelled pick (IpicStatus -1) becomes 0 again.
void IpicViewReports();
// Command8_Click (PPI, `ppi` true) and Command9_Click: the history builder when its files
// exist (state 1 becomes 2 while it builds), else "No PPI files are available to create
// this report." ("No CPI ...").
void IpicIndexHistory(bool ppi);

// Command6_Click before the menu goes (it goes whatever this returns): restores the
// temporary settings and writes ipicinfw.dat when it lacks any of the settings in memory (a
// file that holds them, also one edited by hand, stays as it is). When the write cannot be
// made (the company or the file changed outside the program, the folder gone) one message,
// IPIC SETTINGS NOT SAVED, names the file, why, and the settings lines not saved; false
// then.
// The write goes by `road` (the company's other screens ended for it first).
inline constexpr const char* kIpicSettingsNotSavedTitle = "IPIC SETTINGS NOT SAVED";
bool IpicMenuReturn(const CompanyWriteRoad& road = WriteWithoutScreens);

// The close box: the temporary settings restored, and the file written back when it held
// temporary values; trace lines.
void IpicMenuUnload();

// Form_Activate: a failed download may be tried again (DownloadAttempt 4 becomes 0); a
// transfer under way goes on.
void IpicMenuActivated();

// ChangeTopLevel_Click before the data-path screen shows: trace lines, LastIpicDataFile emptied.
void IpicMenuChangeTopLevel();

// Label1_Click: the audit box "Tarnwick .XLP Audit".
String IpicAuditText();
void ShowIpicAudit();

// savelogfile_Click: the problem log saved with the menu's prompt and banner.
inline constexpr const char* kIpicMenuLogPrompt =
    "Enter the problem you have identified.  Use as much room as you need to fully explain the problem.  "
    "ALSO, PLEASE DO A SCREEN PRINT AND PLACE IN THE C:\\ FOLDER:";
bool IpicMenuSaveLog();

// The loaded menu's index-file service (nullptr while no menu is loaded): the download
// choice screen downloads through it.
IndexFileService* IpicMenuIndexFiles();
void SetIpicMenuIndexFiles(IndexFileService* service);

}  // namespace tw
