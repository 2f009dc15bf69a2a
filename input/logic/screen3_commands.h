// Screen 3's commands without its window: saving the inputs file, loading another one,
// the year-end close, the global copy and multiply, the provision-row views (the copy and
// the pastes: screen3_clipboard.h), the workbook export and the print setup of Report 3.
#pragma once

#include <vector>

#include "controls/brdialog/file_dialog.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_clipboard.h"
#include "platform/basic/screen_leaving.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

inline constexpr const char* kSaveInputsTitle = "SAVE LIFO CURRENT DATA FILE";

enum class SaveStepResult { kSaved, kCancelled, kFailed };

// The file a save dialog's answer names: a name typed without an extension ("y") is a
// LIFO inputs file, "y.prn", as the dialog's filter offers; any other answer as it stands.
String InputsFileOfSaveAnswer(const String& answer);
// The folder of the current inputs file: its text up to and including the last separator
// ("\" or "/"); the company folder (DiskDriveDefault) for a name without a folder.
String InputsFileFolder();

// The save step of Exit and Save, Close Year and Load Different File: the Save As dialog
// "SAVE LIFO CURRENT DATA FILE" in `initialDir`, proposing ProposedInputsFile(false) (never a
// closed period's archive), the question before an existing file is replaced (No: as
// cancelled), then the inputs file under the chosen name (through a temporary file), then
// the company setup file naming it. An answer in a folder another user or program renamed
// to its name since the screen read its inputs file there is refused (kFailed), named,
// before the question. When the inputs file cannot be written,
// CurrentInputsFile keeps its old name and the user is told.
SaveStepResult SaveCurrentDataFile(FileDialog& dialog, const String& initialDir);

// The file the screen's inputs are read from and saved to (CurrentInputsFile where a write
// takes it), as its stamp holds it; "" when none can be formed.
String Screen3InputsFileOnDisk();

// Whether leaving the screen without saving loses inputs, so that the ways out ask first:
// something typed, pasted or changed by a command since the inputs file was loaded or saved
// (the session's change mark), or inputs handed to the screen (a run's, from the IPIC
// reports window) while its inputs file does not exist yet to hold them. Inputs the screen
// read from its file and nobody changed lose nothing.
// Pools the screen shows at the last closed period's figures because the inputs file it read
// has no line for them (Screen3Session::lastPeriodInputs) are inputs no file holds yet: they
// count as unsaved too.
bool Screen3HoldsUnsavedInputs(const Screen3Session& session);

// The pools with layer history that the inputs file Screen 3 read has no line for and that
// still stand at the last closed period's figures, and the pools new for the period it has no
// line for whose inputs nobody entered, in pool order.
std::vector<Integer> PoolsWithoutLineShown(const Screen3Session& session);

// The question "POOLS MISSING FROM LIFO INPUTS FILE" of Close on Screen 3 when the screen shows
// `pools` at the last period's figures (their FIFO and index as shown): Yes saves those
// figures into the inputs file and closes the period on them. Pools of `pools` new for the
// period are named as closed on no inputs (PoolsClosedOnNoInputsText): Yes saves them with
// a FIFO inventory of 0.
String SaveShownFiguresBeforeCloseQuestion(const std::vector<Integer>& pools);

// File > Save File: writes the inputs file when something changed since the last save
// (the session's own change mark) or pools stand at the last period's figures the file has
// no line for, over a closed period's file only after the question, with the setup file
// naming it in the same change (SaveLifoInputsFileAndSetup), so that a file chosen on the
// screen is the one read and closed after a restart too; true when it wrote them.
// Once written, those pools have their lines: the next pass drops the sheet's note on them.
bool SaveInputsFileIfChanged(Screen3Session& session);

// File > Save File As: the Save As dialog (proposing as the save step does, and asking
// before an existing file is replaced), the inputs file under the chosen name with the setup
// file naming it (one change, as the save step saves) and the title cell (3, 2). A failed
// write keeps the old name (the user is told). The file written holds a line for every pool
// shown. An answer in a folder another user or program renamed to its name since the screen
// read its inputs file there is refused, named, before any question (as in the save step).
SaveStepResult SaveInputsFileAs(WorkbookGrid& grid, FileDialog& dialog, Screen3Session& session);

// "Load Different File": offers to save changes, then lets the user choose another inputs
// file. True when a file was chosen and the screen is to be loaded again (the reload reads
// it without asking again; the company setup file names it once a save of the screen
// writes it).
// The save it offers goes by `road` (the company's other screens ended for it first).
bool ChooseDifferentInputsFile(FileDialog& dialog, const CompanyWriteRoad& road = WriteWithoutScreens);

// A file blsdsi.xlp (or, when none, blsdsi.xls) in the company folder or in the program
// or data folder or their "bls" sub-folders. Where none is found and one of those folders could
// not be listed, it may hold one: the user is told once a run, naming the folder, and true.
bool BlsdsiFileFound();

enum class CloseYearResult {
  kDeclined,      // No to the close's question (or to a question before it): the screen stays
  kSaveCancelled, // the save dialog was cancelled: nothing closed, the screen stays
  kSaveFailed,    // the inputs could not be saved: nothing closed, the screen stays
  kClosed,        // the period was closed
  kNotClosed,     // the close did not happen (the user was told why)
};

// "Close Year": save when needed, close the period; the one confirmation is the close's own
// ("CLOSE PERIOD END", No the default), as on every other road to a close. The close reads the inputs
// file, so it closes on what the screen shows: the save step runs first when the screen holds
// entries not yet saved (`unsavedEntries`, or DataModified), when the current inputs file
// does not exist yet (a new period's file, nothing typed), and always when a blsdsi file
// exists. Pools the screen shows at the last period's figures without a line in the file
// (`withoutLine`, PoolsWithoutLineShown) are asked about first
// (SaveShownFiguresBeforeCloseQuestion): Yes saves their figures with the others and the
// period is closed on them; No leaves the period open and nothing saved (kDeclined). A close
// that did not happen for a reason the user was not shown is reported.
CloseYearResult CloseYearCommand(FileDialog& dialog, bool unsavedEntries = false,
                                 const std::vector<Integer>& withoutLine = {});

// What a Global Var command did: `changed` when it wrote its cells (false when nothing was
// edited yet or the column takes no such command, and when a rule refused); `refusal` why it
// wrote nothing: a cell's column rule (DeclareScreen3Rules) refuses what the command would
// store there, each such pool and column named in the rule's words.
struct Screen3CommandResult {
  bool changed = false;
  String refusal;
};

// Global Var > Copy: the entry of the cell last edited into the same column of every pool
// row from the edited row down, each judged by the column's rule as if typed there.
Screen3CommandResult CopyLastEditDown(WorkbookGrid& grid, const Screen3Session& session);

// Global Var > Mult x L/Y: from the edited row down, every pool row's input in the edited
// column becomes its last-year figure times the number last typed (a current index kept to
// six decimals, as its rule keeps it), judged by the column's rule as if typed. Only input
// columns that stand beside a last-year column; rows whose last-year cell holds no number are
// left.
Screen3CommandResult MultiplyLastYear(WorkbookGrid& grid, const Screen3Session& session);

// Prov Components.
void ShowThisPoolProvision(WorkbookGrid& grid);
void HideThisPoolProvision(WorkbookGrid& grid);
void ShowAllProvisionRows(WorkbookGrid& grid);
void HideAllProvisionRows(WorkbookGrid& grid);

// "Save Report 3 as Excel File": the Save As dialog "Save Report 3 To Excel" proposing
// <prefix>Report3.xlsx and the sheet written there. Nothing of the screen changes.
bool SaveReport3AsExcel(const WorkbookGrid& grid, FileDialog& dialog);

// Paper (legal when LegalSizePaper), page option D and the print job "<prefix>Report3".
void PrepareReport3Print(WorkbookGrid& grid);

// The messages of the commands.
String CloseYearTitle();

}  // namespace tw
