/*
 * Takes the user from a choice of pools and years to a Report 19 workbook, and from there to
 * printing or saving it. Selection reads the lists, Command1_Click turns them into run parameters,
 * and RunReport19 fills the grid while it reports through the Hooks. Its result stays in run_,
 * which StoppedRunRefuses checks before printing and saving. The same form serves the consolidated
 * report: consolidated_ is fixed at construction and takes the year lists away, and Leave brings
 * back the company that was current before the consolidation.
 */
#include "reports/report18a-19-1/frmRpt19.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/main_menu_link.h"
#include "shell/screens/main_menu_route.h"

namespace tw {

namespace {

QListWidget* MakeList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

// With no current entry the result is empty, so the callers' searches for "RANGE" or "POOL" simply
// find nothing.
String TextOf(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item ? FromQString(item->text()) : String();
}

// Every entry of the list shown whole: the list is at least as wide as its widest entry
// (with room for its frame and a vertical scroll bar), so it never scrolls sideways.
void FitToEntries(QListWidget* list) {
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width is taken from the entries present now, so a list has to be filled before this runs
  // and measured again after its entries change.
  list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width() + 4);
}

void Fill(QListWidget* list, const std::vector<String>& items) {
  list->clear();
  for (const String& s : items) list->addItem(ToQString(s));
  FitToEntries(list);
}

}  // namespace

// The shared flag is read twice, for the frame's report name and for consolidated_. The member
// then keeps its value for the life of the form, even after Leave sets the flag to 0.
frmRpt19::frmRpt19() : ReportFormFrame(g.ConsolidatedReport19 != 0 ? "19c" : "19", false) {
  consolidated_ = g.ConsolidatedReport19 != 0;
  Grid()->setObjectName(QStringLiteral("F1Book1"));
  // Report 19 has no zoom box; the frame's print and return buttons are its Print and
  // second Main Menu.
  Text1->hide();
  SpinButton1->hide();
  Command3 = PrintAllButton;
  Command3->setText(QStringLiteral("Print"));
  Command3->setObjectName(QStringLiteral("Command3"));
  Command4 = MainMenuButton;
  Command4->setObjectName(QStringLiteral("Command4"));
  // Removes the frame's own handling of the button, so that a click goes through Leave, which also
  // ends a consolidation.
  Command4->disconnect();
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  Command1 = new QPushButton(QStringLiteral("Run Report 19"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  Command2 = new QPushButton(QStringLiteral("Main Menu"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  ButtonRow()->insertWidget(0, Command1);
  ButtonRow()->insertWidget(1, Command2);
  BRMeter1 = new BRMeter(this);
  ButtonRow()->addWidget(BRMeter1);

  auto* selection = new QWidget(this);
  selection->setObjectName(QStringLiteral("Selection"));
  auto* row = new QHBoxLayout(selection);
  Frame1 = new QGroupBox(QStringLiteral("Pools"), selection);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  List1 = MakeList(Frame1, "List1");
  (new QVBoxLayout(Frame1))->addWidget(List1);
  Frame2 = new QGroupBox(QStringLiteral("Years"), selection);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  List2 = MakeList(Frame2, "List2");
  Label1 = new QLabel(QStringLiteral("From year"), Frame2);
  Label2 = new QLabel(QStringLiteral("To year"), Frame2);
  List3 = MakeList(Frame2, "List3");
  List4 = MakeList(Frame2, "List4");
  auto* years = new QGridLayout(Frame2);
  years->addWidget(List2, 0, 0, 2, 1);
  years->addWidget(Label1, 0, 1);
  years->addWidget(List3, 1, 1);
  years->addWidget(Label2, 0, 2);
  years->addWidget(List4, 1, 2);
  Frame3 = new QGroupBox(QStringLiteral("Show Rows for"), selection);
  Frame3->setObjectName(QStringLiteral("Frame3"));
  List5 = MakeList(Frame3, "List5");
  (new QVBoxLayout(Frame3))->addWidget(List5);
  row->addWidget(Frame1);
  row->addWidget(Frame2);
  row->addWidget(Frame3);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, selection);

  connect(List1, &QListWidget::itemClicked, this, Guarded([this] { List1_Click(); }));
  connect(List2, &QListWidget::itemClicked, this, Guarded([this] { List2_Click(); }));
  connect(List3, &QListWidget::itemClicked, this, Guarded([this] { List3_Click(); }));
  connect(List4, &QListWidget::itemClicked, this, Guarded([this] { List4_Click(); }));

  SaveAsExcel = AddMenuBarCommand(this, Catalog().saveMenuCaption, [this] { SaveasExcelFile_Click(); });
  HelpFile = AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
}

void frmRpt19::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  Grid()->hide();
  Book().SetScreenGridColor(0xC0C0C0);
  Report19Options.assign(4, String());
  Command3->hide();
  Command4->hide();
  BRMeter1->hide();

  List1->addItem(QStringLiteral("All pools"));
  for (const String& entry : Report19PoolEntries(consolidated_)) List1->addItem(ToQString(entry));
  FitToEntries(List1);
  // setCurrentRow does not emit itemClicked, so none of the click handlers run while the lists are
  // being filled.
  List1->setCurrentRow(0);
  if (!consolidated_) {
    Fill(List2, Report19YearOptions());
    List2->setCurrentRow(0);
    // The labels run from the newest period to the oldest. With 11 periods closed and 12 labels
    // the last closed period is row 1, below the one under way; with 11 labels it is row 0.
    const std::vector<String> labels = Report19PeriodLabels();
    Fill(List3, labels);
    Fill(List4, labels);
    // Both start on the last closed period.
    const int closedRow = static_cast<int>(labels.size()) - g.PeriodsClosed;
    List3->setCurrentRow(closedRow);
    List4->setCurrentRow(closedRow);
    Fill(List5, {"Years", "Pools"});
    List5->setCurrentRow(0);
  } else {
    Frame2->hide();
  }
  // The range lists stay hidden until List2_Click sees a range chosen, and the "Show Rows for"
  // frame until ApplyShowRowsForRule asks for it. Their preset rows still count in Selection while
  // they are hidden.
  Label1->hide();
  Label2->hide();
  List3->hide();
  List4->hide();
  Frame3->hide();
  List5->hide();
}

Report19Selection frmRpt19::Selection() const {
  Report19Selection s;
  // Row 0 is "All pools" and -1 means that nothing is chosen; both give pool 0. Any other row
  // gives the number read from its text.
  s.pool = List1->currentRow() <= 0 ? 0 : static_cast<Integer>(CInt(ParseNumber(TextOf(List1))));
  // A list without a current row counts as row 0. That is how the consolidated form, whose year
  // lists are never filled, still gets a valid selection.
  s.yearOption = static_cast<Integer>(List2->currentRow() < 0 ? 0 : List2->currentRow());
  s.fromIndex = static_cast<Integer>(List3->currentRow() < 0 ? 0 : List3->currentRow());
  s.toIndex = static_cast<Integer>(List4->currentRow() < 0 ? 0 : List4->currentRow());
  s.rowsForPools = InStr(UCase(TextOf(List5)), "POOL") > 0;
  return s;
}

void frmRpt19::ApplyShowRowsForRule() {
  if (consolidated_) return;
  // A higher row is an earlier year: From on row 3 with To on row 5 moves To up to row 3, while To
  // on row 1 stays. Row 2 of List2 stands for the range here, but List2_Click knows it by the word
  // RANGE, so Report19YearOptions has to keep the two together.
  const Report19Selection s = Selection();
  // All pools over a range: the To year is never earlier than the From year.
  if (s.pool == 0 && s.yearOption == 2 && s.toIndex >= s.fromIndex) List4->setCurrentRow(List3->currentRow());
  // The selection is read again because the line above may have moved List4 since s was taken.
  const bool show = Report19ShowsRowsFor(Selection());
  Frame3->setVisible(show);
  List5->setVisible(show);
}

void frmRpt19::List1_Click() { ApplyShowRowsForRule(); }

void frmRpt19::List2_Click() {
  // Found by its text in any case of letters, not by its row.
  const bool range = InStr(UCase(TextOf(List2)), "RANGE") > 0;
  Label1->setVisible(range);
  Label2->setVisible(range);
  List3->setVisible(range);
  List4->setVisible(range);
  ApplyShowRowsForRule();
}

void frmRpt19::List3_Click() { ApplyShowRowsForRule(); }
void frmRpt19::List4_Click() { ApplyShowRowsForRule(); }

// The meter hook holds a pointer to this form, so the hooks must not be kept longer than the form
// lives.
Report19Hooks frmRpt19::Hooks() {
  Report19Hooks hooks;
  hooks.message = [](const String& text) {
    // Automated printing never waits for a message: the problem log keeps it.
    if (g.AutoPrintMode == 1) {
      LogTrace(" Report 19 (automated printing): " + text);
      return;
    }
    MsgBox(text, vbOKOnly);
  };
  hooks.meter = [this](bool visible, Integer percent) {
    // Hiding leaves the value where the run took it.
    BRMeter1->setVisible(visible);
    if (visible) BRMeter1->SetPercentValue(percent);
    // Events are let through so that the new percentage is painted while the run still holds the
    // thread.
    if (visible) DoEvents();
  };
  hooks.status = [](const String& text) { ShowMainMenuStatus(true, text); };
  hooks.events = [] { DoEvents(); };
  return hooks;
}

void frmRpt19::Command1_Click() {
  Grid()->show();
  // Automated printing takes row 1 of the year options unless a range is already chosen. This has
  // to happen before Selection reads the list.
  if (g.AutoPrintMode == 1 && !consolidated_ && InStr(UCase(TextOf(List2)), "RANGE") == 0) List2->setCurrentRow(1);
  const Report19Selection s = Selection();
  const bool inputs = NextPeriodInputsFileSaved();
  Report19Parameters run = Report19ParametersOf(s, g.PeriodsClosed, inputs, consolidated_ ? 0 : g.PoolCount,
                                                g.AutoPrintMode == 1, consolidated_);
  // The user's choice of rows counts only while the list is on show; otherwise rowsFor stays as
  // Report19ParametersOf set it. The test has to come before List5 is hidden further down.
  if (List5->isVisible() && g.AutoPrintMode != 1) run.rowsFor = s.rowsForPools ? "P" : "Y";
  Report19Options.assign(4, String());
  Report19Options[0] = CStr(run.firstPool);
  Report19Options[1] = CStr(run.lastPool);
  // A consolidated run leaves [2] and [3] empty, since its periods are not chosen on this screen.
  if (!consolidated_) {
    Report19Options[2] = CStr(run.firstPeriod);
    Report19Options[3] = CStr(run.lastPeriod);
  }
  Label1->hide();
  Label2->hide();
  Frame1->hide();
  Frame2->hide();
  Command3->show();
  Command4->show();
  // Nothing in this class shows the run button again, so the user needs a newly opened screen for
  // another run.
  Command1->hide();
  Command2->hide();
  run_ = RunReport19(Book(), run, Hooks());
  Frame3->hide();
  List5->hide();
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  // A stopped run leaves its partial sheet in view; run_ keeps the reason, which is told again
  // when printing or saving is tried.
  if (!run_.completed) {
    Hooks().message(run_.failure);
  }
  Book().SetFocus();
}

// Returns true when the caller has to give up. The word passed in completes the sentence, as in
// "The sheet is not printed". A run that has left no failure text is let through.
bool frmRpt19::StoppedRunRefuses(const String& what) {
  if (run_.completed || run_.failure.empty()) return false;
  Hooks().message(run_.failure + g.CrLf + g.CrLf + "The sheet is not " + what +
                  ": it holds only what the run had made when it stopped. Run the report again once the "
                  "reason above is mended.");
  return true;
}

void frmRpt19::Command3_Click() {
  if (StoppedRunRefuses("printed")) return;
  WorkbookGrid& book = Book();
  Long width = 1;
  try {
    // Each sheet printed (the one in view: "Company Totals Only" too) is fitted to its page;
    // the detail sheet is current again afterwards.
    for (const Long sheet : SheetsToPrint(book)) {
      // Sheet 1 is left for last, so that it ends up current and its set-up is the one that
      // reports the width. The list of sheets is made once, before SetSheet first changes the
      // current sheet.
      if (sheet == 1) continue;
      book.SetSheet(sheet);
      Report19PrintSetup(book);
    }
    book.SetSheet(1);
    Report19PrintSetup(book, &width);
  } catch (const BasicError& e) {
    // A failed set-up ends here and nothing goes to the printer. Automated printing gets the log
    // entry alone, as a message box would hold it up.
    LogTrace(" Report 19 print set-up failed: " + e.Description());
    if (g.AutoPrintMode != 1) MsgBox("Report 19 could not be printed:" + g.CrLf + e.Description(), vbOKOnly + vbExclamation);
    return;
  }
  PrintRanges(JobName(Catalog().printJobAll), 10, width);
}

void frmRpt19::Leave() {
  Report19Options.clear();
  // Copied before the flag is set to 0, because the test after ReturnToMainMenu still needs it. A
  // local is used there instead of a member of the form that is being left.
  const bool consolidated = g.ConsolidatedReport19 != 0;
  if (consolidated) {
    // Whatever happened on the way, the company of before the consolidation is current.
    RestoreCompanyBeforeConsolidation(Hooks());
    g.ConsolidatedReport19 = 0;
  }
  ReturnToMainMenu();
  // The consolidation selection closed the main menu: it opens again for that company.
  if (consolidated && !MainMenuLoaded()) ShowMainMenu();
}

void frmRpt19::Command2_Click() { Leave(); }
void frmRpt19::Command4_Click() { Leave(); }

ReportFormFrame* frmRpt19::LoadAgain() { return this; }

void frmRpt19::SaveasExcelFile_Click() {
  if (StoppedRunRefuses("saved")) return;
  // Remembered because the file dialog can change the current directory, which is put back below
  // whether the save succeeded, failed or was cancelled.
  const String folder = CurrentDirectory();
  String proposedFolder = g.DiskDriveDefault;
  String name = g.ReportFilePrefix + Catalog().exportFile;
  if (consolidated_) {
    Book().SetSheet(1);
    // The folder above the company folder (the company folder when there is none).
    String trimmed = g.DiskDriveDefault;
    while (!trimmed.empty() && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
    // "C:\Data\Acme\" has lost its last separator by now, so the cut is at 8 and the proposed
    // folder is "C:\Data\". A cut of 0 or 1 means there is no usable folder above, and the company
    // folder stays.
    const Long cut = std::max(InStrRev(trimmed, "\\"), InStrRev(trimmed, "/"));
    if (cut > 1) proposedFolder = Left(trimmed, cut);
  }
  g.SaveAsFileName = name;
  String failure;
  String refused;
  bool cancelled = false;
  ReportWriteResult written;
  try {
    FileDialog1.DlgTitle = Catalog().saveDialogTitle;
    FileDialog1.InitialDir = proposedFolder;
    FileDialog1.Filter = kExcelSaveFilter;
    FileDialog1.FileName = g.SaveAsFileName;
    written = SaveWorkbookThroughDialog(FileDialog1, refused);
    // A write can fail without throwing; its reason then comes from written.error. A refusal is
    // kept apart, as it has its own message below.
    if (!written.written && refused.empty()) failure = written.error;
  } catch (const NoDialogServiceError&) {
    // Passed on to the caller instead of being told as a failed save.
    throw;
  } catch (const BasicError& e) {
    // Cancel in the dialog arrives as an error with this number; it is the user's choice and ends
    // without a message.
    if (e.Number() == kErrCancel) {
      cancelled = true;
    } else {
      failure = e.Description();
    }
  }
  try {
    // A failure to go back is swallowed, so that the outcome of the save is still told.
    if (!folder.empty() && CurrentDirectory() != folder) SetCurrentDirectory(folder);
  } catch (const BasicError&) {
  }
  if (cancelled) return;
  // At most one message is shown, and a refusal comes before a failure. Only the failure is also
  // written to the problem log.
  if (!refused.empty()) {
    MsgBox(refused, vbOKOnly + vbExclamation, Catalog().saveDialogTitle);
  } else if (!failure.empty()) {
    LogTrace(" " + Catalog().saveDialogTitle + " failed: " + failure);
    MsgBox("The workbook could not be saved:" + g.CrLf + failure, vbOKOnly + vbExclamation, Catalog().saveDialogTitle);
  }
}

// The constructor reads ConsolidatedReport19, so the flag has to be set before this call to get
// the consolidated form.
void OpenReport19Screen() {
  Forms::Unload<frmRpt19>();
  Forms::Show<frmRpt19>();
}

}  // namespace tw
