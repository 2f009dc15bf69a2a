/*
 * Drives one batch job at a time over the companies below a chosen folder, as a screen that
 * uncovers its controls in stages. A job button sets g.BatchMode, which the later buttons read to
 * decide what to do; the two calculating jobs then load a workbook into the grid and run from the
 * grid's contents, while unclosing needs only the folder. Both roads check and ask first, then
 * meet in RunWithMeter, which hands the batch functions a progress object and passes their summary
 * to Finish. Events are handled during a run, so the screen may vanish midway; code after a run or
 * an unload must allow for that.
 */
#include "shell/batch/frmFlem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "shell/batch/batch_run.h"
#include "shell/screens/dir_list_box.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"

namespace tw {

namespace {

// The font a grid style shows its text in.
QFont FontOfStyle(const GridStyle& style) {
  QFont font(ToQString(style.font_name));
  // Qt accepts only point sizes above zero, so a style without a usable size is measured at 1
  // point.
  font.setPointSizeF(std::max(1.0, style.font_size));
  font.setBold(style.bold);
  font.setItalic(style.italic);
  return font;
}

// Every number of the loaded workbook shows whole in the grid, on every sheet: a column too
// narrow for the text a number shows (where the grid would paint "####", as for 1,955,555 in a
// column of the workbook's default width) is widened to it. The text is measured as the grid
// paints it: in the cell's own font, against the width of a digit of the book's standard font
// that column widths count in, with the cell's margins. No column is narrowed, and texts keep
// their columns (they run over into empty neighbours as they are).
void FitNumbersShown(WorkbookGrid& book) {
  // Style 0 supplies the standard font. The floor of 1 keeps the division below from dividing by
  // zero when the font reports no width for a digit.
  const double digit =
      std::max(1.0, QFontMetricsF(FontOfStyle(book.StyleById(0))).horizontalAdvance(QLatin1Char('0')));
  constexpr double kMarginsPx = 8;  // the cell's text margins and its border, with room to spare
  // The cell and column calls below work on the book's current sheet, so the loop has to switch
  // sheets; the one on show is remembered here and put back at the end.
  const Long shown = book.Sheet();
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
    book.SetSheet(sheet);
    const Long lastRow = book.LastUsedRow();
    const Long lastCol = book.LastUsedCol();
    for (Long c = 1; c <= lastCol; ++c) {
      double widest = 0;
      for (Long r = 1; r <= lastRow; ++r) {
        // Cells of other types add nothing to the width, so a column without numbers ends with
        // widest at 0 and is left alone.
        if (book.CellTypeRC(r, c) != GridCellType::kNumber) continue;
        const QFontMetricsF metrics(FontOfStyle(book.CellStyle(r, c)));
        widest = std::max(widest, metrics.horizontalAdvance(ToQString(book.DisplayText(sheet, r, c))));
      }
      if (widest <= 0) continue;
      // Column widths count in 1/256 of a digit, rounded up so that the last pixel fits. With a
      // digit of 7 pixels and a number 52 pixels wide, (52 + 8) / 7 * 256 gives 2194.3, so 2195 is
      // needed.
      const auto needed = static_cast<Long>(std::ceil((widest + kMarginsPx) / digit * 256.0));
      // The width is capped at 255 digits, 65280 units; a number needing more than that gets the
      // cap.
      if (needed > book.ColWidth(c)) book.SetColWidth(c, std::min<Long>(needed, 255 * 256));
    }
  }
  book.SetSheet(shown);
}

// The object name is the one style sheets and findChild look a control up by. The parent owns the
// button, so nobody deletes it by hand.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

constexpr const char* kBatchTitle = "MULTI-COMPANY BATCH";
constexpr const char* kSummaryTitle = "BATCH RUN SUMMARY";
// Every company is listed in the box, with the messages its work gave: the box scrolls its
// text when that is taller than the screen has room for (the problem log has it too).
constexpr int kSummaryLines = 0;
// The most bad rows a message box lists; the rest are only counted, which keeps the box on the
// screen.
constexpr int kProblemLines = 20;
constexpr int kCancelSelected = 32755;

// The one place the opener is kept: a static inside a function exists from its first use, so it
// can be registered during start-up whatever the order of initialisation. Returning a reference
// lets the same function serve for setting and reading.
std::function<void()>& ConsolidationOpener() {
  static std::function<void()> opener;
  return opener;
}

// No is the default button, so pressing Enter by habit starts nothing. An answer other than Yes
// counts as a refusal.
bool AskYesNo(const String& text, const String& title) {
  return MsgBox(text, vbYesNo + vbDefaultButton2, title) == vbYes;
}

}  // namespace

// The meter of the screen: the company being processed, and the stop button.
class frmFlem::ScreenProgress : public BatchProgress {
 public:
  explicit ScreenProgress(frmFlem* screen) : screen_(screen) {}
  // Called as a company's turn comes. The pending events are handled last, so that the new text is
  // painted before the long work begins; they may also close the screen, so nothing touches it
  // after them.
  void Starting(int number, int total, const String& folder) override {
    if (!screen_) return;
    screen_->Meter->setRange(0, total);
    // The bar counts the companies already finished: at company 3 of 5 it stands at 2. Finish
    // fills the last step.
    screen_->Meter->setValue(number - 1);
    screen_->MeterLabel->setText(
        ToQString("Processing " + folder + " (" + CStr(number) + " of " + CStr(total) + ")"));
    DoEvents();
  }
  bool StopRequested() override {
    DoEvents();  // a click on the stop button arrives here
    // A screen that is gone counts as a request to stop, as nobody is left to watch the run. The
    // pointer is tested after the events, which may have destroyed it.
    return !screen_ || screen_->stopRequested_;
  }

 private:
  // A QPointer turns null when the screen is destroyed, where a plain pointer would be left
  // dangling.
  QPointer<frmFlem> screen_;
};

// Must be called before the screen loads, since Form_Load decides then whether Command8 is
// enabled. An empty function takes the registration back.
void frmFlem::SetConsolidationSelectionOpener(std::function<void()> opener) {
  ConsolidationOpener() = std::move(opener);
}

// The builders add their rows from top to bottom, so their order is the layout of the screen.
// ConnectButtons comes after them because it needs every button to exist.
frmFlem::frmFlem() {
  setObjectName(QStringLiteral("frmFlem"));
  SetCaption("Read Multiple Folder Excel LIFO Data Input File");

  auto* outer = new QVBoxLayout(this);
  BuildJobButtons(outer);
  BuildFolderChoice(outer);
  BuildGridAndRunButtons(outer);
  BuildMeter(outer);
  // Until the grid is shown, the room it leaves stays below the controls.
  outer->addStretch();
  ConnectButtons();
  BuildMenus();
}

// The batch jobs, the consolidated report and Exit.
void frmFlem::BuildJobButtons(QVBoxLayout* outer) {
  Command3 = NamedButton(this, "Command3", "Read Data File and Run Projections-Don't Close Year-End");
  Command4 = NamedButton(this, "Command4", "Read Data File, Calculate and Close Year-End");
  Command5 = NamedButton(this, "Command5", "Unclose Last Year-End");
  Command8 = NamedButton(this, "Command8", "Run Consolidated Report 18");
  Command2 = NamedButton(this, "Command2", "Exit");
  // The jobs one above the other: side by side their long captions would make the window
  // wider than a screen of 1024 pixels.
  auto* jobs = new QVBoxLayout;
  jobs->addWidget(Command3);
  jobs->addWidget(Command4);
  jobs->addWidget(Command5);
  auto* top = new QHBoxLayout;
  top->addLayout(jobs);
  top->addStretch();
  top->addWidget(Command8, 0, Qt::AlignTop);
  top->addWidget(Command2, 0, Qt::AlignTop);
  outer->addLayout(top);

}

// The name of the divisions' data files and the folder holding the companies.
void frmFlem::BuildFolderChoice(QVBoxLayout* outer) {
  Label1 = new QLabel(QStringLiteral("File name Tarnwick will use for individual Division data files"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  Combo1->setMinimumWidth(160);
  Combo1->setToolTip(QStringLiteral("Each company's file is named with this text followed by the company's next "
                                    "period, as Screen 3 names it (act12_31_2010.prn for 12/31/2010)"));
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Label1);
  nameRow->addWidget(Combo1);
  nameRow->addStretch();
  outer->addLayout(nameRow);

  Label2 = new QLabel(QStringLiteral("Specify path containing all companies' data directories:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  Dir1 = new DirListBox(this);
  Dir1->setObjectName(QStringLiteral("Dir1"));
  Dir1->setMaximumHeight(160);
  Dir1->OnChange(Guarded([this] { Dir1_Change(); }));
  outer->addWidget(Label2);
  outer->addWidget(Text2);
  outer->addWidget(Dir1);

}

// The batch input grid and the buttons that read and run it.
void frmFlem::BuildGridAndRunButtons(QVBoxLayout* outer) {
  F1Book1View = new GridView(this);
  F1Book1View->setObjectName(QStringLiteral("F1Book1"));
  // The view shows the screen's own book and does not own it, so the two must be parted before the
  // book is destroyed.
  F1Book1View->SetBook(&F1Book1);
  DeclareBatchColumnRules(F1Book1, this);
  outer->addWidget(F1Book1View, 1);

  Command1 = NamedButton(this, "Command1", "Select Excel Data File");
  Command7 = NamedButton(this, "Command7", "Run Calculations");
  Command6 = NamedButton(this, "Command6", "Unclose Last Year-End");
  auto* runRow = new QHBoxLayout;
  runRow->addWidget(Command1);
  runRow->addWidget(Command7);
  runRow->addWidget(Command6);
  runRow->addStretch();
  outer->addLayout(runRow);

}

// The progress meter with its Stop button (hidden until a run), and the hidden Text1.
void frmFlem::BuildMeter(QVBoxLayout* outer) {
  MeterLabel = new QLabel(this);
  MeterLabel->setObjectName(QStringLiteral("MeterLabel"));
  Meter = new QProgressBar(this);
  Meter->setObjectName(QStringLiteral("Meter"));
  cmdStop = NamedButton(this, "cmdStop", "Stop after this company");
  auto* meterRow = new QHBoxLayout;
  meterRow->addWidget(Meter, 1);
  meterRow->addWidget(cmdStop);
  outer->addWidget(MeterLabel);
  outer->addLayout(meterRow);
  // Comes after the three meter controls are created, because ShowMeter uses them all unchecked.
  ShowMeter(false);

  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->hide();

}

// The handlers go through Guarded, except the stop button's, which runs in the middle of a batch
// and does no more than leave a mark.
void frmFlem::ConnectButtons() {
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { Command5_Click(); }));
  connect(Command6, &QPushButton::clicked, this, Guarded([this] { Command6_Click(); }));
  connect(Command7, &QPushButton::clicked, this, Guarded([this] { Command7_Click(); }));
  connect(Command8, &QPushButton::clicked, this, Guarded([this] { Command8_Click(); }));
  // Only a request: the run sees the flag when it next calls StopRequested, and the company in
  // hand is finished first. Disabling the button keeps a second click from adding the text to the
  // label again; RunWithMeter enables it for the next run.
  connect(cmdStop, &QPushButton::clicked, this, [this] {
    stopRequested_ = true;
    cmdStop->setEnabled(false);
    MeterLabel->setText(MeterLabel->text() + QStringLiteral(" - stopping after this company"));
  });
}

void frmFlem::BuildMenus() {
  QMenu* edit = AddMenu("&Edit");
  AddMenuEntry(edit, "Cu&t", [this] { EditCut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  AddMenuEntry(edit, "&Copy", [this] { EditCopy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  AddMenuEntry(edit, "&Paste", [this] { EditPaste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  // An entry of the menu bar that has never done anything.
  QMenu* save = AddMenu("Save Multi-Folder Report as &Excel File");
  save->setEnabled(false);
}

// Members are destroyed before the QWidget base deletes its child widgets, so the view outlives
// F1Book1 for a moment and would still point at it.
frmFlem::~frmFlem() {
  // The view shows the screen's own book: let it go before the book does.
  if (F1Book1View) F1Book1View->SetBook(nullptr);
}

namespace {

// The batch works on the companies of the company list: those found below the data folder.
String NoCompanyInFolderMessage(const String& folder, const char* what) {
  // The word in `what` completes the sentence, "nothing to run" or "nothing to unclose", so it
  // must be a bare verb.
  return "No company folder of the company list lies in " + folder + ", so there is nothing to " + what + "." +
         g.CrLf + g.CrLf + "The batch works on the companies of the company list, those found below the data folder " +
         g.HoldSysInfoData + ". Choose a folder below it, or make the folder holding the companies the data folder " +
         "first (Specify Top Level Data Path on the Company Selection Menu).";
}

}  // namespace

void frmFlem::ShowMeter(bool on) {
  MeterLabel->setVisible(on);
  Meter->setVisible(on);
  cmdStop->setVisible(on);
}

// Prepares the stage where a job is chosen. The controls of the later stages that
// ShowMultiFolderBatch hides are not hidden here, so a screen shown by another road would start
// with them visible.
void frmFlem::Form_Load() {
  F1Book1.SetRowHeadingWidth(1000);
  // The job buttons put the base of the file names here; each company's file adds the
  // company's own next period (BatchInputsFileName).
  Combo1->setEditText(QString());
  // The current directory stands in when the data folder cannot be opened, so that the list still
  // starts somewhere.
  if (!Dir1->SetPath(g.HoldSysInfoData)) Dir1->SetPath(CurrentDirectory());
  Text2->setText(ToQString(Dir1->Path()));
  Text1->hide();
  // Command6 appears once unclosing is chosen, Command7 once a workbook has been loaded.
  Command6->hide();
  Command7->hide();
  F1Book1.SetGridOptionI(true);
  Command8->setEnabled(static_cast<bool>(ConsolidationOpener()));
}

void frmFlem::Command3_Click() { ChooseRunMode("proj", kBatchProjections); }

void frmFlem::Command4_Click() { ChooseRunMode("act", kBatchCalculateAndClose); }

// The job buttons go away with the first choice and nothing brings them back: another job means
// leaving the screen and opening it again. So the prefix is added just once, and the empty name
// box becomes "proj" or "act".
void frmFlem::ChooseRunMode(const char* prefix, Integer mode) {
  for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Combo1, Text2, Dir1, F1Book1View, Command1})
    w->show();
  Command3->hide();
  Command4->hide();
  Command5->hide();
  Combo1->setEditText(QString::fromLatin1(prefix) + Combo1->currentText());
  g.BatchMode = mode;
}

// Chooses the job without starting it. Only the folder controls appear, as unclosing reads no
// workbook and writes no inputs file.
void frmFlem::Command5_Click() {
  Label2->show();
  Text2->show();
  Dir1->show();
  Command3->hide();
  Command4->hide();
  Command5->hide();
  Command6->show();
  g.BatchMode = kBatchUnclose;
  SetCaption("Unclose Companies' Last Year-ends");
}

void frmFlem::Command1_Click() { LoadBatchFileOrUncloseAll(); }

void frmFlem::Command6_Click() {
  // Set again right before use: the mode is shared by the whole program, and the call below goes
  // by it alone.
  g.BatchMode = kBatchUnclose;
  LoadBatchFileOrUncloseAll();
}

void frmFlem::Command7_Click() { RunBatchCalculations(); }

void frmFlem::Command8_Click() {
  if (!ConsolidationOpener()) return;
  g.WithUnicap = " ";
  g.OrigDiskDriveDefault = g.DiskDriveDefault;
  // A blank drive default is replaced by the first found path with a backslash added, C:\Data
  // becoming C:\Data\. With both blank, WherePath is blank too.
  if (Trim(g.OrigDiskDriveDefault).empty() && !Trim(g.HoldFoundPath(0)).empty())
    g.OrigDiskDriveDefault = g.HoldFoundPath(0) + "\\";
  g.WherePath = g.OrigDiskDriveDefault;
  // Copied to a local because the screen is unloaded before the call; from there on no member may
  // be used.
  const std::function<void()> open = ConsolidationOpener();
  Forms::Unload(this);
  open();
}

void frmFlem::Form_CloseBox() { Command2_Click(); }

void frmFlem::Command2_Click() {
  // The mode outlives the screen, so it is set back to idle before leaving; the close box comes
  // through here as well.
  g.BatchMode = kBatchIdle;
  Forms::Unload(this);
}

void frmFlem::Dir1_Change() { Text2->setText(ToQString(Dir1->Path())); }

// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule.
void frmFlem::EditCut_Click() { F1Book1View->Cut(); }
void frmFlem::EditCopy_Click() { F1Book1.CopyToClipboard(); }
// The grid's own paste, as Ctrl+V pastes.
void frmFlem::EditPaste_Click() { F1Book1View->Paste(); }

// Serves both Command1 and Command6, with the mode deciding which job is meant. Each failure below
// returns with Command1 still visible, so another file can be chosen.
void frmFlem::LoadBatchFileOrUncloseAll() {
  if (g.BatchMode == kBatchUnclose) {
    UncloseAll();
    return;
  }
  // Without a job chosen, as in idle mode, the call does nothing and says nothing.
  if (g.BatchMode != kBatchProjections && g.BatchMode != kBatchCalculateAndClose) return;
  F1Book1.SetSheetTabsMode(2);
  F1Book1.SetGridOptionI(true);
  FileDialog1.DlgTitle = "LOAD EXCEL FILE CONTAINING ALL LIFO INPUT DATA";
  FileDialog1.FileName = "*.xl*";
  FileDialog1.InitialDir = Dir1->Path();
  FileDialog1.Filter = "Excel LIFO data file(.xl*)|*.xl*|ALL FILES|*.*||";
  try {
    // A cancelled dialog arrives as an error carrying kCancelSelected. Errors with another number
    // are passed on to the caller.
    FileDialog1.SetAction(1);
  } catch (const BasicError& e) {
    // Done on both ways out of the dialog, so that a cancelled or failed one leaves the program
    // folder current too.
    MakeProgramFolderCurrent();
    if (e.Number() == kCancelSelected) return;  // nothing chosen: the screen stays as it is
    throw;
  }
  MakeProgramFolderCurrent();
  const String path = FileDialog1.FileName;
  const FileLookup look = LookForFile(path);
  // A path that must not be looked for is told apart from a missing file, so the user reads the
  // reason for the refusal and not that the file does not exist.
  if (look.is == FileIs::kNotToBeLookedFor) {
    MsgBox("The batch input workbook " + path + " cannot be read: " + look.refusal + ".", vbOKOnly + vbExclamation,
           kBatchTitle);
    return;
  }
  if (look.is == FileIs::kNotThere) {
    MsgBox("The file " + path + " does not exist.", vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  Integer fileType = kWorkbookTypeDefault;
  try {
    ReadWorkbook(F1Book1, path, fileType);
  } catch (const WorkbookFileError& e) {
    MsgBox("The batch input workbook could not be read." + g.CrLf + e.Detail(), vbOKOnly + vbExclamation,
           kBatchTitle);
    return;
  } catch (const BasicError& e) {
    MsgBox("The batch input workbook " + path + " could not be read." + g.CrLf + e.Description(),
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  LogValue(" frmFlem batch input workbook = ", path);
  // The widths are changed in the book, so the fitting comes before the view is synchronised with
  // it.
  FitNumbersShown(F1Book1);
  F1Book1View->Sync();
  // The run button appears only after a workbook was read whole. Command1 goes at the same time,
  // so one opening of the screen loads one workbook.
  Command7->show();
  Command1->hide();
}

// Makes every check and asks the user before the first company is touched. A failed check returns
// with the grid as it was, so the entries can be corrected and the button pressed again.
void frmFlem::RunBatchCalculations() {
  // Taken once, so the question, the log and the run all go by the same mode even if the shared
  // one changes while events are handled.
  const Integer mode = g.BatchMode;
  if (mode != kBatchProjections && mode != kBatchCalculateAndClose) return;
  const String folder = Dir1->Path();
  const std::vector<Integer> companies = CompaniesInFolder(folder);
  if (companies.empty()) {
    MsgBox(NoCompanyInFolderMessage(folder, "run"),
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  // Read from the grid and not from the file, so corrections typed after loading count.
  const BatchInputRows rows = ReadBatchInputRows(F1Book1);
  if (rows.tooMany) {
    g.ErrorFlag = 1;
    MsgBox("The batch input workbook holds more than " + CStr(kMaxBatchRows) +
               " data rows. Split it into workbooks of at most " + CStr(kMaxBatchRows) + " rows.",
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  // One unusable row stops the whole run. This comes before the test for no rows, so a sheet
  // holding only bad rows is answered with their problems and not called empty.
  if (!rows.problems.empty()) {
    g.ErrorFlag = 1;
    String list;
    for (size_t i = 0; i < rows.problems.size() && i < static_cast<size_t>(kProblemLines); ++i)
      list += rows.problems[i] + g.CrLf;
    // The sizes are unsigned, so the subtraction is made only after the comparison has shown it
    // cannot wrap. With 23 problems, 20 are listed, followed by "... and 3 more."
    if (rows.problems.size() > static_cast<size_t>(kProblemLines))
      list += "... and " + CStr(static_cast<Long>(rows.problems.size() - kProblemLines)) + " more." + g.CrLf;
    MsgBox("These rows of the batch input workbook cannot be used:" + g.CrLf + g.CrLf + list + g.CrLf +
               "Correct them in the grid, then run again. No company has been changed.",
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  if (rows.rows.empty()) {
    g.ErrorFlag = 1;
    MsgBox("The batch input workbook has no data rows: from row 4 down, column 1 must hold the folder name, "
           "column 2 the pool number, column 3 the FIFO inventory and column 4 the current index.",
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  const String base = BatchInputsFileBase(FromQString(Combo1->currentText()));
  if (const String problem = BatchInputsFileProblem(base); !problem.empty()) {
    MsgBox(problem, vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  // Shows the base the run will really use, before the question is asked.
  Combo1->setEditText(ToQString(base));

  const bool go =
      mode == kBatchProjections
          ? AskYesNo("If Yes is selected, projections will be run for all companies contained in the " + folder +
                         " directory using data from the Excel file." + g.CrLf + g.CrLf + "Do you want to proceed?",
                     "RUN PROJECTIONS")
          : AskYesNo("If Yes is selected, calculation will be run for all companies contained in the " + folder +
                         " directory using data from the Excel file and these companies' year-ends will be closed." +
                         g.CrLf + g.CrLf + "Do you want to proceed?",
                     "CALCULATE AND CLOSE YEAR-ENDS");
  // A refusal raises the same error flag as unusable rows do, so to a reader of the flag both mean
  // that no run took place.
  if (!go) {
    g.ErrorFlag = 1;
    return;
  }

  LogBanner("+++++++++++++++ frmFlem batch run, mode " + CStr(mode) + " ++++++++++++++++");
  // The lambda holds references to locals of this method; that works because RunWithMeter calls it
  // before returning and does not keep it.
  RunWithMeter(folder, [&](BatchProgress* progress) {
    BatchSummary summary = RunBatchInputs(mode, companies, rows.rows, base, progress);
    // Only the reading of the grid knows how many rows were passed over, so the count is added
    // here for the summary to report.
    summary.rowsPassedOver = rows.passedOver;
    return summary;
  });
}

// Works from the folder alone. A first question covers the job itself; a second comes only when
// the companies' last years differ.
void frmFlem::UncloseAll() {
  const String folder = Dir1->Path();
  const std::vector<Integer> companies = CompaniesInFolder(folder);
  if (companies.empty()) {
    MsgBox(NoCompanyInFolderMessage(folder, "unclose"),
           vbOKOnly + vbExclamation, kBatchTitle);
    return;
  }
  if (!AskYesNo("If Yes is selected, the last year-ends will be unclosed for all companies contained in the " +
                    folder + " directory." + g.CrLf + g.CrLf + "Do you want to unclose the year-ends?",
                "UNCLOSE COMPANIES' LAST YEAR-ENDS"))
    return;
  // When the years differ, one of them serves as the reference: the user is asked about that year,
  // and the same reference goes to the run. DisplayYear shapes it for the message only.
  const UncloseYearCheck years = CheckUncloseYears(companies);
  if (!years.agree &&
      !AskYesNo("The last year closed for the companies in the " + folder + " folder are not all the same." + g.CrLf +
                    g.CrLf + "Click on Yes to unclose all companies with " + CStr(DisplayYear(years.reference)) +
                    " year-end." + g.CrLf + g.CrLf + "Click on No to exit screen.",
                "COMPANIES' LAST YEAR-ENDS NOT ALL THE SAME"))
    return;

  LogBanner("+++++++++++++++ frmFlem batch unclose ++++++++++++++++");
  RunWithMeter(folder, [&](BatchProgress* progress) { return RunBatchUnclose(companies, years.reference, progress); });
}

void frmFlem::RunWithMeter(const String& folder, const std::function<BatchSummary(BatchProgress*)>& run) {
  // The run handles events, and one of them may destroy this screen. This pointer tells afterwards
  // whether the members can still be used.
  QPointer<frmFlem> self(this);
  // Declared outside the block so that it outlives the guard. The block ends before Finish is
  // called, which gives input back before the summary's message box needs it.
  BatchSummary summary;
  {
    ShowMeter(true);
    // The flag still holds a stop asked for in an earlier run, which would end this one at its
    // first check.
    stopRequested_ = false;
    cmdStop->setEnabled(true);
    SetHourglass(true);
    BusyGuard busy;
    // The guard holds input off; without this exception the click on the stop button could not get
    // through.
    busy.Allow(cmdStop);
    ScreenProgress progress(this);
    summary = run(&progress);
  }
  summary.folder = folder;
  // With the screen gone the summary is dropped unreported, because Finish works on its controls.
  if (!self) return;
  SetHourglass(false);
  Finish(summary);
}

// The summary is kept, logged and shown before the screen unloads, and no member is used after
// that. The parameter belongs to the caller, so it stays valid throughout.
void frmFlem::Finish(const BatchSummary& summary) {
  summary_ = summary;
  // With no company in the summary the meter is left as it stands, so it does not claim work that
  // never began.
  if (!summary.companies.empty()) {
    Meter->setValue(Meter->maximum());
    MeterLabel->setText(ToQString("Done: " + CStr(static_cast<Long>(summary.companies.size())) + " companies"));
  }
  // The log gets the full text line by line, apart from the line setting used for the box.
  for (const String& line : SplitLines(summary.Text())) LogTrace(" " + line);
  MsgBox(summary.Text(kSummaryLines), vbOKOnly + (summary.AllDoneAsAsked() ? vbInformation : vbExclamation),
         kSummaryTitle);

  // Projections close no year-end, so the screen just goes away. The other two jobs change the
  // companies' periods and must go on to a start screen that is loaded afresh.
  if (summary.mode == kBatchProjections) {
    g.BatchMode = kBatchIdle;
    Forms::Unload(this);
    return;
  }
  EndOnStartScreen();
}

void frmFlem::EndOnStartScreen() {
  // The company list is stale: the start screen searches the folders again at once.
  g.PeriodsChanged = 1;
  // The old selection and start screens are unloaded before Forms::Get asks for the start screen,
  // so that it is loaded anew and not found with its old list.
  Forms::Unload(this);
  Forms::Unload<frmCoSelect>();
  Forms::Unload<frmCopyR>();
  // A start screen that did not finish loading is left alone.
  if (frmCopyR* start = Forms::Get<frmCopyR>(); start->IsLoaded()) start->SetWindowState(WindowState::Maximized);
}

frmFlem* ShowMultiFolderBatch() {
  frmFlem* f = Forms::Show<frmFlem>();
  if (!f) return nullptr;
  // Hidden after the screen has loaded. ChooseRunMode or Command5_Click brings back what its job
  // needs; Text1 stays hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{f->Label1, f->Label2, f->Combo1, f->Text2, f->Dir1,
                                                     f->F1Book1View, f->Command1, f->Text1})
    w->hide();
  return f;
}

}  // namespace tw
