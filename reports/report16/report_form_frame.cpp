/*
 * Puts the zoom box, buttons and menus around a report's workbook grid and carries out what they
 * start. Both print commands ask ReadyForPrint, mark ranges on the grid and go through PrintRanges
 * to PrintGrid, which tells a failure. The zoom is kept in g.ReportZoom, outside the screen, so a
 * screen built later takes it up. Save as Excel replaces the screen twice, once by an export view
 * and once by a fresh screen, so whatever must survive is copied to locals first. Cells the user
 * typed in are remembered in noteCells_ for that purpose.
 */
#include "reports/report16/report_form_frame.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "core/files/company_transaction.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "reports/report16/main_menu_link.h"

namespace tw {

namespace {

// One slot serves all report screens; it is made on the first call and starts empty, which PrintOn
// takes as the default printer.
ReportFormFrame::Printer& PrinterSlot() {
  static ReportFormFrame::Printer printer;
  return printer;
}

// The slot is looked up at each print, so a printer set while a screen is open counts from its
// next print.
String PrintOn(const WorkbookGrid& book, bool showDialog, bool selection) {
  if (PrinterSlot()) return PrinterSlot()(book, showDialog, selection);
  return PrintWorkbook(book, showDialog, selection);
}

// Only exactly 1.0 counts as automated; with any other value the user gets dialogs and messages.
bool AutomatedPrinting() { return g.SkipPrintDialog == 1.0f; }

}  // namespace

// ---- Frame ------------------------------------------------------------------------------------

void ReportFormFrame::SetPrinter(Printer printer) { PrinterSlot() = std::move(printer); }

String ReportFormFrame::ZoomText(Integer zoom) { return "Zoom " + CStr(zoom) + " %"; }

// Builds the controls only; the workbook itself is left to the derived screen. The catalog entry
// is held by value in catalog_, and the screen's captions, job names and titles are read from
// there.
ReportFormFrame::ReportFormFrame(const String& report, bool printSelected, ReportSheetEntries entries)
    : catalog_(ReportCatalogFor(report)) {
  setObjectName(ToQString(catalog_.screen));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);

  buttons_ = new QHBoxLayout;
  buttons_->setSpacing(6);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->setText(QStringLiteral("Zoom 100%"));
  Text1->setFixedWidth(90);
  Text1->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; }"));
  buttons_->addWidget(Text1);
  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton1->OnSpinUp([this] { ZoomIn(); });
  SpinButton1->OnSpinDown([this] { ZoomOut(); });
  buttons_->addWidget(SpinButton1);
  buttons_->addSpacing(12);
  // Without this button the pointer stays null, and the other print button reads "Print Report"
  // instead of "Print all Pools".
  if (printSelected) {
    PrintSelectedButton = new QPushButton(QStringLiteral("Print Selected Sheet(s)"), this);
    connect(PrintSelectedButton, &QPushButton::clicked, this, Guarded([this] { PrintSelectedSheets(); }));
    buttons_->addWidget(PrintSelectedButton);
  }
  PrintAllButton = new QPushButton(printSelected ? QStringLiteral("Print all Pools") : QStringLiteral("Print Report"),
                                   this);
  connect(PrintAllButton, &QPushButton::clicked, this, Guarded([this] { PrintAllSheets(); }));
  buttons_->addWidget(PrintAllButton);
  MainMenuButton = new QPushButton(QStringLiteral("Main Menu"), this);
  connect(MainMenuButton, &QPushButton::clicked, this, Guarded([this] { ReturnToMainMenu(); }));
  buttons_->addWidget(MainMenuButton);
  // The stretch is already in the row when a derived screen appends buttons through ButtonRow(),
  // so those end up at the right edge, apart from the frame's own.
  buttons_->addStretch(1);
  outer->addLayout(buttons_);
  // Each report is built anew when it is opened: the notice is that of the company now.
  LookOnlyNotice = MakeLookOnlyNotice(this);
  outer->addWidget(LookOnlyNotice);
  ShowLookOnlyNotice(LookOnlyNotice, OpenCompanyReadOnlyNotice());

  // Book() goes through grid_, so every use of the workbook in this constructor has to stand below
  // this line.
  grid_ = new GridView(this);
  outer->addWidget(grid_, 1);
  if (entries == ReportSheetEntries::kNotes) {
    // A report's figures come from the company's files; what a user types on a sheet is a
    // note kept as typed, never a figure of the grid's reading.
    // The cells it judges are remembered, for a rebuild to put the notes back.
    const GridFieldRule asTyped = GridTextRule();
    // Notes the cell on the sheet that is current at the moment of entry, then leaves the
    // judgement to the text rule. The set holds a cell once however often it is edited.
    const GridFieldRule note = [this, asTyped](Long row, Long col, const String& entry) {
      noteCells_.insert({Book().Sheet(), row, col});
      return asTyped(row, col, entry);
    };
    for (Long col = 1; col <= kMaxGridCols; ++col) Book().SetColumnRule(col, note, this);
  }
  // The shared zoom goes on first, so a screen's SheetChangedAfterZoom finds the sheet already at
  // that zoom.
  Book().Events().sheet_changed = [this] {
    ReapplyZoom();
    SheetChangedAfterZoom();
  };

  Edit = AddMenu("&Edit");
  Cut = AddMenuEntry(Edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  Copy = AddMenuEntry(Edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste = AddMenuEntry(Edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
}

// The constructor does not call this: the derived screen does so once its own menus stand, and
// until then SaveAsExcel and HelpFile are null.
void ReportFormFrame::AddFrameTailMenus() {
  SaveAsExcel = AddMenuBarCommand(this, catalog_.saveMenuCaption, [this] { SaveasExcelFile_Click(); });
  HelpFile = AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
}

// ---- Zoom ---------------------------------------------------------------------------------------

void ReportFormFrame::ZoomOut() { StepZoom(-5); }

void ReportFormFrame::ZoomIn() { StepZoom(5); }

// The new zoom is read back from the grid instead of being taken from the sum, so g.ReportZoom and
// the box agree with what the grid accepted. From 100, a step of -5 asks the grid for 95.
void ReportFormFrame::StepZoom(Integer step) {
  g.PreviousZoom = g.ReportZoom;
  Book().SetZoomPercent(IntegerAdd(g.ReportZoom, step));
  g.ReportZoom = static_cast<Integer>(Book().ZoomPercent());
  Text1->setText(ToQString(ZoomText(static_cast<Integer>(Book().ZoomPercent()))));
  Book().SetFocus();
}

// A shared zoom of 0 means none has been set yet and becomes 100.
void ReportFormFrame::ReapplyZoom() {
  if (g.ReportZoom == 0) g.ReportZoom = 100;
  Book().SetZoomPercent(g.ReportZoom);
  Text1->setText(ToQString(ZoomText(g.ReportZoom)));
}

// ---- Printing -----------------------------------------------------------------------------------

Long ReportFormFrame::SelectedSheetsLastRow() {
  // Stays 0 when no sheet is selected, which PrintSelectedSheets takes as having no range to set.
  // With sheets 1 and 3 selected and last rows 40 and 62, the result is 62.
  Long last = 0;
  for (Long s = 1; s <= Book().NumSheets(); ++s) {
    if (Book().SheetIsSelected(s)) last = std::max<Long>(last, g.SheetLastRow.Get(s));
  }
  return last;
}

void ReportFormFrame::Print(bool showDialog, bool selection) {
  PrintGrid(Book(), showDialog, selection, catalog_.mainWindowTitle);
}

bool ReportFormFrame::PrintGrid(const WorkbookGrid& book, bool showDialog, bool selection, const String& title) {
  try {
    PrintOn(book, showDialog, selection);
    return true;
  } catch (const NoDialogServiceError&) {
    // Passed on to the caller, so a missing dialog service is neither logged here nor reported as
    // a failed print.
    throw;
  } catch (const BasicError& e) {
    // A print that fails is said so; in automated printing only the problem log hears it.
    LogTrace(" Printing " + book.PrintJobName() + " failed: " + e.Description());
    if (!AutomatedPrinting()) {
      MsgBox(book.PrintJobName() + " could not be printed:" + g.CrLf + e.Description(), vbOKOnly + vbExclamation,
             title);
    }
    return false;
  }
}

String ReportFormFrame::SaveDialogFolder() const { return g.DiskDriveDefault; }

// One range, down to the longest selected sheet's last row, is set from cell (1, 1) across all
// columns. When that row is 0, the print range is left as it stands and the print still goes
// ahead.
void ReportFormFrame::PrintSelectedSheets() {
  if (!ReadyForPrint(false)) return;
  WorkbookGrid& book = Book();
  const Long last = SelectedSheetsLastRow();
  if (last >= 1) {
    book.SetSelection(1, 1, last, book.MaxCol());
    book.UseSelectionAsPrintRange();
  }
  PrintRanges(JobName(catalog_.printJobSelected));
}

void ReportFormFrame::PrintAllSheets() {
  if (!ReadyForPrint(true)) return;
  WorkbookGrid& book = Book();
  for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, true);
  // The selection and the print range belong to the current sheet, so each sheet is made current
  // in turn. With three sheets the loop ends on sheet 3.
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
    book.UseSelectionAsPrintRange();
  }
  PrintRanges(JobName(catalog_.printJobAll));
}

// Reads g.WithUnicap when the print starts, so the flag has to last as long as the screen;
// ReturnToMainMenu clears it.
String ReportFormFrame::JobName(const String& job) const {
  return g.ReportFilePrefix + ReportPrintJobName(catalog_, job, g.WithUnicap == "T");
}

void ReportFormFrame::PrintRanges(const String& jobName, Long row, Long col, bool alwaysShowDialog) {
  WorkbookGrid& book = Book();
  book.SetPrintJobName(jobName);
  // Automated printing passes no dialog but the selection flag, so the ranges just set are what is
  // asked for. Otherwise the dialog is shown and the flag is off.
  if (AutomatedPrinting() && !alwaysShowDialog) {
    Print(false, true);
  } else {
    Print(true, false);
  }
  // Also reached after a failed print, because PrintGrid answers a BasicError with false instead
  // of letting it through.
  book.SetSelection(row, col, row, col);
  book.SetFocus();
}

// ---- Return -----------------------------------------------------------------------------------

void ReportFormFrame::ReturnToMainMenu() {
  // Asked before anything is changed, so a user who stays keeps the screen and its With-UNICAP
  // state untouched.
  if (KeepScreenOnReturn()) return;
  RefreshMainMenuOnReturn();
  g.WithUnicap = "";
  // Held in a local because the form must not be touched once Forms::Unload has run.
  const bool minimised = AutomatedPrinting();
  ShowMainMenuWindow(minimised);
  Forms::Unload(this);
  // The main menu maximises itself when it becomes the active screen again; while reports
  // are printed automatically it is to stay minimised.
  if (minimised) ShowMainMenuWindow(true);
}

// ---- Edit and help ------------------------------------------------------------------------------

// Edit > Cut is the grid's own cut, as Ctrl+X cuts.
void ReportFormFrame::Cut_Click() { grid_->Cut(); }
void ReportFormFrame::Copy_Click() { Book().CopyToClipboard(); }
// Edit > Paste is the grid's own paste, as Ctrl+V pastes.
void ReportFormFrame::Paste_Click() { grid_->Paste(); }
void ReportFormFrame::HelpFile_Click() { ShowHelp(); }

// ---- Save as Excel ------------------------------------------------------------------------------

ReportWriteResult ReportFormFrame::WriteWorkbookFile(const String& path) {
  // A BasicError is turned into text in `error` with `written` still false, so the caller can
  // rebuild the screen before it tells the user. Any file type other than Excel 5 is written as
  // the default type.
  ReportWriteResult r;
  try {
    const Integer type = g.SaveFileType == kWorkbookTypeExcel5 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault;
    r.path = WriteWorkbook(Book(), path, type);
    r.written = true;
  } catch (const BasicError& e) {
    r.error = e.Description();
  }
  return r;
}

ReportWriteResult ReportFormFrame::SaveWorkbookThroughDialog(FileDialog& dialog, String& refused) {
  StartSaveOutsideLookOnlyCompany(dialog.InitialDir, dialog.FileName);
  // A cancel leaves the function here as an error, before the folder check and before anything is
  // written.
  dialog.SetAction(2);
  // A company that can only be looked at keeps its folder as it is.
  refused = LookOnlyCompanyFolderRefusal(dialog.FileName, "The workbook");
  // The result is then unwritten and has no error text; only `refused` tells the caller why.
  if (!refused.empty()) return ReportWriteResult();
  ReportWriteResult written = WriteWorkbookFile(dialog.FileName);
  // Done only after a successful write, so a folder where the save failed is not remembered.
  if (written.written) RememberSaveDialogFolder(dialog.FileName);
  return written;
}

// A zoom can be read only from the current sheet, so the sheets are walked and the user's sheet is
// made current again. Sheet s is found at index s - 1.
std::vector<int> ReportFormFrame::SheetZooms() {
  WorkbookGrid& book = Book();
  const Long current = book.Sheet();
  std::vector<int> zooms;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    zooms.push_back(book.ZoomPercent());
  }
  book.SetSheet(current);
  return zooms;
}

void ReportFormFrame::RestoreView(const std::vector<int>& zooms) {
  WorkbookGrid& book = Book();
  const Long current = book.Sheet();
  // The rebuild may have a different number of sheets. With five zooms and three sheets, the last
  // two zooms are dropped; with three zooms and five sheets, sheets 4 and 5 keep the zoom they
  // were built with.
  const Long sheets = std::min<Long>(book.NumSheets(), static_cast<Long>(zooms.size()));
  for (Long s = 1; s <= sheets; ++s) {
    book.SetSheet(s);
    book.SetZoomPercent(zooms[static_cast<size_t>(s - 1)]);
  }
  book.SetSheet(current);
  // Taken after the current sheet is back, so the shared zoom and the box match the sheet in view
  // and not the last one visited.
  g.ReportZoom = static_cast<Integer>(book.ZoomPercent());
  Text1->setText(ToQString(ZoomText(g.ReportZoom)));
  SetMainWindowCaption(MainWindowTitle());
}

// Reads the text now in each remembered cell, so a cell the user cleared gives an empty note and
// is cleared again after the rebuild. Cells on sheets that no longer exist are left out.
std::vector<ReportFormFrame::TypedNote> ReportFormFrame::TypedNotes() {
  WorkbookGrid& book = Book();
  const Long current = book.Sheet();
  std::vector<TypedNote> notes;
  for (const auto& [sheet, row, col] : noteCells_) {
    if (sheet > book.NumSheets()) continue;
    book.SetSheet(sheet);
    notes.push_back({sheet, row, col, book.TextRC(row, col)});
  }
  book.SetSheet(current);
  return notes;
}

void ReportFormFrame::PutBackTypedNotes(const std::vector<TypedNote>& notes) {
  WorkbookGrid& book = Book();
  const Long current = book.Sheet();
  for (const TypedNote& note : notes) {
    if (note.sheet > book.NumSheets()) continue;
    book.SetSheet(note.sheet);
    // Checked after SetSheet, so the limits are those of the note's own sheet; a note outside them
    // is dropped.
    if (note.row > book.MaxRow() || note.col > book.MaxCol()) continue;
    book.SetTextRC(note.row, note.col, note.text);
    // The rebuilt screen begins with an empty set, so the cell is recorded anew; a second Save as
    // Excel then carries the note too.
    noteCells_.insert({note.sheet, note.row, note.col});
  }
  book.SetSheet(current);
}

void ReportFormFrame::SaveasExcelFile_Click() {
  if (!ReadyForExport()) return;
  // Taken before LoadAgain unloads this screen: the dialog set-up and the closing messages read
  // this copy, never catalog_.
  const ReportCatalogEntry catalog = catalog_;
  const std::vector<int> shownZooms = SheetZooms();
  // The notes typed on the sheets: the rebuilds leave them out, the screen gets them back.
  const std::vector<TypedNote> notes = TypedNotes();
  const String folder = CurrentDirectory();
  // A QPointer turns null when its form is destroyed, so the later test shows whether the export
  // view still exists.
  QPointer<ReportFormFrame> exportView;
  ReportWriteResult written;
  String failure;
  String refused;
  bool cancelled = false;

  // Set before LoadAgain so that the export view is built with the flag at 1; it is back at 0
  // before the screen is built again.
  g.SavingAsExcel = 1;
  try {
    exportView = LoadAgain();  // this screen is unloaded now: only exportView from here on
    if (!exportView) RaiseError(kErrPathFileAccess, "the report could not be built for the workbook");
    g.SaveAsFileName = g.ReportFilePrefix + catalog.exportFile;
    FileDialog& dialog = exportView->FileDialog1;
    dialog.InitialDir = exportView->SaveDialogFolder();
    dialog.DlgTitle = catalog.saveDialogTitle;
    dialog.Filter = kExcelSaveFilter;
    dialog.FileName = g.SaveAsFileName;
    written = exportView->SaveWorkbookThroughDialog(dialog, refused);
    // A refusal has its own message below, so it is kept out of `failure`.
    if (!written.written && refused.empty()) failure = written.error;
  } catch (const NoDialogServiceError&) {
    g.SavingAsExcel = 0;
    throw;
  } catch (const BasicError& e) {
    if (e.Number() == kErrCancel) {
      cancelled = true;
    } else {
      failure = e.Description();
    }
  }
  g.SavingAsExcel = 0;
  // The screen view again (from the export view, or from this screen when no export view
  // could be built).
  ReportFormFrame* screen = exportView ? exportView->LoadAgain() : LoadAgain();
  if (screen) {
    // The screen's own finishing comes first, then the notes, and the zooms last, after all other
    // visits to the sheets.
    screen->AfterExportRebuild();
    screen->PutBackTypedNotes(notes);
    // The rebuild takes the zoom a build remembers for the next opening; the user gets the
    // screen back as it was.
    screen->RestoreView(shownZooms);
  }
  try {
    if (!folder.empty()) SetCurrentDirectory(folder);
  } catch (const BasicError&) {
    // The folder may have gone meanwhile; the save itself is what counts.
  }
  // A cancel ends quietly, but only here, once the screen and the current directory have been put
  // back.
  if (cancelled) return;
  if (!refused.empty()) {
    MsgBox(refused, vbOKOnly + vbExclamation, catalog.saveDialogTitle);
  } else if (!failure.empty()) {
    LogTrace(" " + catalog.saveDialogTitle + " failed: " + failure);
    MsgBox("The workbook could not be saved:" + g.CrLf + failure, vbOKOnly + vbExclamation, catalog.saveDialogTitle);
  } else if (!written.warning.empty()) {
    MsgBox(written.warning, vbOKOnly + vbInformation, catalog.saveDialogTitle);
  }
}

}  // namespace tw
