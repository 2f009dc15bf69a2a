#include "ipic/datainput/frmIpicData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/files/ipic_info.h"
#include "controls/brmeter/meter.h"
#include "core/files/company_stamp.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_ui.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/category_lookup.h"
#include "ipic/datainput/logic/report22_print.h"
#include "ipic/datainput/logic/screen_commands.h"
#include "ipic/datainput/logic/sheet_entries.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/run_host.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "platform/ui/spin_button.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"

namespace tw {

constexpr const char* kDataInputSaveTitle = "IPIC SETTINGS NOT SAVED";

namespace {

constexpr float kRepaintSeconds = 0.05f;

// Whether a stamp was taken anew after `before`: a write of the Start's under the company's
// lock moved it (CompanySave), so the Start changed the company.
bool StampMoved(const CompanyStamp& before, const CompanyStamp& after) {
  if (before.company != after.company || before.own.size() != after.own.size()) return true;
  for (std::size_t i = 0; i < before.own.size(); ++i)
    if (before.own[i].path != after.own[i].path || !(before.own[i].known == after.own[i].known)) return true;
  return false;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const char* text = "") {
  auto* box = new QLineEdit(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text = "") {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

void LogExitLines(const char* banner) {
  LogCompanyBanner(banner);
  LogTrace(" CompanyName = " + g.CompanyName);
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
  LogTrace("");
}

}  // namespace

frmIpicData::frmIpicData() {
  setObjectName(QStringLiteral("frmIpicData"));
  SetCaption("IPIC DATA INPUT SCREEN");
  SetWindowState(WindowState::Maximized);
  BuildControls();
  ConnectEvents();
  // What is typed or pasted into the sheet is kept for the sheet's readers to read by their
  // own rules ("0110" stays a code, "5%" stays text).
  DeclareDataSheetRules(Grid(), this);
}

frmIpicData::~frmIpicData() = default;

void frmIpicData::BuildControls() {
  Label6 = MakeLabel(this, "Label6", "Last Period Closed:12/31/1999");
  Label7 = MakeLabel(this, "Label7", "Next period to be closed:12/31/1999");
  Text4 = MakeBox(this, "Text4");
  Text5 = MakeBox(this, "Text5");
  Text4->hide();
  Text5->hide();
  Command3 = MakeButton(this, "Command3", "Start IPIC Index Calculation (Using this data sheet)");
  QFont bold = Command3->font();
  bold.setBold(true);
  Command3->setFont(bold);
  Command7 = MakeButton(this, "Command7", "Calculate Pool Indexes and Tie Rpt 23S Bal. to DIS");
  Command7->hide();
  Command1 = MakeButton(this, "Command1", "Load Different File");
  Command5 = MakeButton(this, "Command5", "Print");
  Command6 = MakeButton(this, "Command6", "Lookup Category Names");
  Command4 = MakeButton(this, "Command4", "Exit");
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Text7 = MakeBox(this, "Text7", " Click Check Box on right to enable Total Check.  See Below.");
  Text7->setReadOnly(true);
  Text7->setMinimumWidth(Text7->fontMetrics().horizontalAdvance(Text7->text()) + 16);
  Text6 = MakeBox(this, "Text6", "Select the grand total cell before pressing Start.");
  Text6->setReadOnly(true);
  // The whole sentence shows, from its start, however narrow the row gets.
  Text6->setMinimumWidth(Text6->fontMetrics().horizontalAdvance(Text6->text()) + 16);
  Text6->setCursorPosition(0);
  Label1 = MakeLabel(this, "Label1", "FIFO $s for 10% test if different than total above:");
  Text1 = MakeBox(this, "Text1");
  Label1->hide();
  Text1->hide();
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  Text2 = MakeBox(this, "Text2", "Text2");
  Text2->setReadOnly(true);
  Text2->setStyleSheet(QStringLiteral("background-color: rgb(128, 255, 255); font-weight: bold;"));
  Text2->hide();
  BRMeter1 = new BRMeter(this);
  BRMeter1->hide();
  Text3 = MakeBox(this, "Text3", "Text3");
  Text3->setReadOnly(true);
  Text3->setFixedWidth(Text3->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 400 %")) + 16);
  Label2 = MakeLabel(this, "Label2");
  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton2 = new SpinButton(this);
  SpinButton2->setObjectName(QStringLiteral("SpinButton2"));
  SpinButton3 = new SpinButton(this);
  SpinButton3->setObjectName(QStringLiteral("SpinButton3"));
  SpinButton3->setToolTip(QStringLiteral("The year of the sheet's period (the first of A2 to D2 with a date) one down or up"));

  auto* top = new QHBoxLayout;
  top->addWidget(Label6);
  top->addWidget(Label7);
  top->addWidget(SpinButton3);
  top->addStretch(1);
  top->addWidget(Text7);
  top->addWidget(Check1);
  top->addWidget(Text6, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Command3, Command7, Command1, Command5, Command6, Command4}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(SpinButton1);
  auto* tenPercent = new QHBoxLayout;
  tenPercent->addWidget(Label1);
  tenPercent->addWidget(Text1);
  tenPercent->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Text2, 1);
  bottom->addWidget(BRMeter1, 1);
  bottom->addWidget(Text3);
  bottom->addWidget(SpinButton2);
  bottom->addStretch(0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  LookOnlyNotice = MakeLookOnlyNotice(this);
  layout->addWidget(LookOnlyNotice);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->addLayout(tenPercent);
  layout->addWidget(F1Book1, 1);
  layout->addLayout(bottom);
  layout->addWidget(Label2);
  BuildMenus();
}

void frmIpicData::BuildMenus() {
  QMenu* file = AddMenu("&File");
  AddMenuEntry(file, "&Save File", [this] { Save_File_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_S))
      ->setObjectName(QStringLiteral("Save_File"));
  AddMenuEntry(file, "S&ave LOG File ", [this] { Save_File_As_Click(); }, SaveLogFileShortcut())
      ->setObjectName(QStringLiteral("Save_File_As"));
  AddMenuEntry(file, "&Open", [this] { Open_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_O))
      ->setObjectName(QStringLiteral("Open"));
  AddPrintMenu(file, [this] { PrintSel_Click(); }, [this] { PageSetup_Click(); });
  AddMenuEntry(file, "E&xit", [this] { Exit_Click(); })->setObjectName(QStringLiteral("Exit"));
  AddClipboardEntries(AddMenu("&Edit"), [this] { Cut_Click(); }, [this] { Copy_Click(); }, [this] { Paste_Click(); });
  QMenu* insert = AddMenu("&Insert");
  AddMenuEntry(insert, "&Rows or Columns", [this] { Insert_Rows_or_Columns_Click(); })
      ->setObjectName(QStringLiteral("Insert_Rows_or_Columns"));
  AddMenuEntry(insert, "&Sheet", [this] { Insert_Sheet_Click(); })->setObjectName(QStringLiteral("Insert_Sheet"));
  QMenu* del = AddMenu("&Delete");
  AddMenuEntry(del, "Delete &Column", [this] { Delete_Column_Click(); })->setObjectName(QStringLiteral("Delete_Column"));
  AddMenuEntry(del, "Delete &Row", [this] { Delete_Row_Click(); })->setObjectName(QStringLiteral("Delete_Row"));
  AddMenuEntry(del, "Delete &Sheet", [this] { Delete_Sheet_Click(); })->setObjectName(QStringLiteral("Delete_Sheet"));
  AddMenuEntry(del, "Delete &Folder &Names &on &Reports", [this] { DeleteFolderNames_Click(); })
      ->setObjectName(QStringLiteral("DeleteFolderNames"));
  AddMenuBarCommand(this, "Save IPIC Data Input Sheet as &Excel File", [this] { SaveasExcelFile_Click(); })
      ->setObjectName(QStringLiteral("SaveasExcelFile"));
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); })->setObjectName(QStringLiteral("HelpFile"));
}

void frmIpicData::ConnectEvents() {
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { Command5_Click(); }));
  connect(Command6, &QPushButton::clicked, this, Guarded([this] { Command6_Click(); }));
  connect(Command7, &QPushButton::clicked, this, Guarded([this] { Command7_Click(); }));
  connect(Text1, &QLineEdit::textEdited, this, Guarded([this] { Text1_Change(); }));
  connect(Check1, &QCheckBox::clicked, this, Guarded([this] { Check1_Click(); }));
  SpinButton1->OnSpinDown([this] { SpinButton1_Spin(); });
  SpinButton1->OnSpinUp([this] { SpinButton1_Spin(); });
  SpinButton2->OnSpinDown([this] { SpinButton2_SpinDown(); });
  SpinButton2->OnSpinUp([this] { SpinButton2_SpinUp(); });
  SpinButton3->OnSpinDown([this] { SpinButton3_SpinDown(); });
  SpinButton3->OnSpinUp([this] { SpinButton3_SpinUp(); });
  Grid().Events().sheet_changed = [this] { RunEventHandler([this] { F1Book1_SheetChanged(); }); };
}

void frmIpicData::SetCommandsEnabled(bool enabled) {
  for (QPushButton* b : {Command1, Command4}) b->setEnabled(enabled);
  Check1->setEnabled(enabled);
}

void frmIpicData::SetStartEnabled(bool enabled) {
  for (QPushButton* b : {Command3, Command7, Command5, Command6}) b->setEnabled(enabled);
}

void frmIpicData::WithMeter(const std::function<void()>& step) {
  try {
    step();
  } catch (const BasicError& e) {
    // The meter only shows progress: without it the calculation goes on.
    LogTrace(" The IPIC run's meter could not be shown: " + e.Description());
    HideMeter();
  }
}

void frmIpicData::SetMeterPercent(Integer percent) {
  WithMeter([this, percent] { BRMeter1->SetPercentValue(std::clamp<Integer>(percent, 0, 100)); });
}

void frmIpicData::HideMeter() { BRMeter1->hide(); }

void frmIpicData::LeaveForIpicMenu() {
  exiting_ = true;
  running_ = false;
  Forms::Unload(this);
  ShowIpicMenuAgain();
}

void frmIpicData::CloseForRun() {
  if (IsLoaded()) LeaveForIpicMenu();
}

// ---- Load, activation, leaving --------------------------------------------------------

void frmIpicData::Form_Load() {
  SetCaption("");
  // While the company can only be looked at the sheet is shown under the notice, and the
  // Start is refused before it asks anything.
  ShowLookOnlyNotice(LookOnlyNotice, OpenCompanyReadOnlyNotice());
  SetCommandsEnabled(false);
  loadedFrom_ = TakeCompanyStamp({IpicInfoFilePath()});
  {
    // Opened by the IPIC menu's load steps, the screen shows the settings as their read found
    // them: the stamp holds the settings file as that read opened it, and a change made after
    // it (before the stamp's own look) is a change. Else as the screen's own load read it.
    const FileVersionsSeen* road = IpicLoadStepsRead();
    if (road != nullptr) TakeFilesAsRead(loadedFrom_, *road);
    const FileVersionsSeen read;
    {
      const CompanySave save(loadedFrom_, kDataInputScreenName, kDataInputSaveTitle, false);
      loadEnd_ = LoadDataInputWorkbook(*this);
    }
    TakeFilesAsRead(loadedFrom_, road != nullptr ? *road : read);
  }
  if (loadEnd_ == DataInputLoadEnd::Loaded) loadedWorkbook_ = g.LastIpicDataFile();
  SetCommandsEnabled(true);
}

void frmIpicData::Form_Activate() {
  if (g.CloseDataScreenOnActivate == 1) {
    CloseAfterFailedLoad();
    return;
  }
  SetMainWindowCaption(DataInputMainCaption());
}

void frmIpicData::CloseAfterFailedLoad() {
  g.CloseDataScreenOnActivate = 0;
  LeaveForIpicMenu();  // the IPIC menu in front names itself in the main window
}

void frmIpicData::ExitToIpicMenu() {
  if (!MayLeaveDataInputSheet(Grid(), FileDialog1)) return;
  LogExitLines("+++++++++++++++ frmIpicData Exit Click Command 4 ++++++++++++++++   ");
  SetScreenHourglass(false);
  Grid().SetMousePointer(0);
  LeaveForIpicMenu();
  LogExitLines("+++++++++++++++ frmIpicData Exit Form ++++++++++++++++   ");
}

String frmIpicData::LeavingName() const { return "the IPIC data input screen"; }

bool frmIpicData::WriteCompanyFiles(const String& road, const std::function<bool()>& write) {
  // Checked as the write starts, as every screen's save is: a company file changed since the
  // load refuses it, naming this screen and the file, before the other screens are asked.
  // Checked again under the company lock, and the stamp taken anew as the lock is released.
  const CompanySave save(loadedFrom_, kDataInputScreenName, kDataInputSaveTitle);
  if (save.Refused()) return false;
  return WriteCompanyFilesBy(road, "IPIC DATA INPUT", {this, Forms::Find<frmIpicMenu>()}, write, NoteCompanyChange);
}

// While the calculation runs, the screen is kept: the run finishes first.
bool frmIpicData::AskToBeLeft() { return exiting_ || (!running_ && MayLeaveDataInputSheet(Grid(), FileDialog1)); }

void frmIpicData::Form_Unload(Integer& cancel) {
  if (exiting_) return;
  // The window's close box while the calculation runs: the run finishes first.
  if (running_) {
    cancel = 1;
    return;
  }
  // The window's close box: as Exit.
  if (!LeaveAgreed()) {
    cancel = 1;
    return;
  }
  LogCompanyBanner("+++++++++++++++ frmIpicData form unload event Probably Form X'ed ++++++++++++++++   ");
  exiting_ = true;
  ShowIpicMenuAgain();
}

void frmIpicData::Command1_Click() {
  LogTrace("");
  LogTrace("------------ frmIpicData COMMAND 1 PRESSED WILL ACT SAME AS EXIT BUTTON --------------------------");
  LogTrace("HoldIpicButton = " + CStr(g.HoldIpicButton) + "  DISdontAutoLoadOption = " + CStr(g.DISDontAutoLoadOption));
  LogTrace("");
  ExitToIpicMenu();
}

void frmIpicData::Command4_Click() { ExitToIpicMenu(); }

void frmIpicData::Command3_Click() {
  if (running_) return;
  // The Start saves what it calculates, so it checks the company as a save does, before
  // anything is asked or calculated: a company file or the settings file changed since the
  // screen loaded (by another program or user) refuses it, naming the file. Each write of the
  // Start and the run is checked again under the company's lock; the stamp follows the
  // Start's own writes. (A copy: the reports window may unload the screen meanwhile.)
  CompanyStamp stamp = loadedFrom_;
  const CompanySave save(stamp, kDataInputScreenName, kIpicStartNotStartedTitle);
  if (save.Refused()) return;
  // The Start and the run change the company (a period's label, the LIFO inputs file, the
  // setup, pools): every other screen of it goes first, each asked about what it holds.
  const std::uint64_t notedBefore = TakeCompanyStamp().changes;
  {
    const FileVersionsSeen ended;  // what the screens' saves as they were asked put in place
    if (!EndCompanyScreensFor(kIpicRunWords, "IPIC INDEX CALCULATION", {this, Forms::Find<frmIpicMenu>()})) return;
    // A screen saved as it was asked (this program's own save, whose figures memory holds):
    // the run starts from the company as that save left it, the company's files as the
    // program last read or wrote them and the settings file as that save put it in place;
    // never from a look by the path, which may find what another program put there since.
    if (TakeCompanyStamp().changes != notedBefore) {
      const CompanyStamp saved = TakeCompanyStamp();
      stamp.company = saved.company;
      stamp.changes = saved.changes;
      TakeFilesPutInPlace(stamp, ended);
    }
  }
  const CompanyStamp beforeRun = stamp;
  // The run calculates the workbook on the screen, whatever a read of the settings since
  // the load remembers (the main menu's, the year spinner's).
  if (!loadedWorkbook_.empty()) g.LastIpicDataFile() = loadedWorkbook_;
  SetCommandsEnabled(false);
  SetStartEnabled(false);
  QPointer<frmIpicData> alive(this);
  // Whatever way the Start ends: a screen loaded before it refuses its save after when the
  // Start changed the company (noted so, never for a Start that wrote nothing), this screen's
  // stamp follows the Start's writes, and a screen still loaded gets its commands back.
  struct Restore {
    QPointer<frmIpicData>& screen;
    const CompanyStamp& stamp;
    const CompanyStamp& beforeRun;
    ~Restore() {
      if (StampMoved(beforeRun, stamp)) NoteCompanyChange(kIpicRunWords);
      if (!screen) return;
      screen->loadedFrom_ = stamp;
      if (!screen->IsLoaded()) return;
      screen->running_ = false;
      screen->HideMeter();
      screen->SetStartEnabled(true);
      screen->SetCommandsEnabled(true);
      // The pressed Start lost the focus when it was disabled, to the next box in the tab
      // order (the total check's hint); a stop asks for a cell to be corrected, so the sheet
      // has it back, on the screen in front only (no other window is brought forward).
      if (Forms::ActiveForm() == screen.data()) screen->F1Book1->setFocus(Qt::OtherFocusReason);
    }
  } restore{alive, stamp, beforeRun};
  lastStart_ = StartContext();
  lastOutcome_ = RunStartBeforeRun(*this, lastStart_);
  if (lastOutcome_ != StartOutcome::ScanDone) return;
  SetStatus(false, String());
  WorkbookGrid& grid = Grid();
  IpicRunFollowUp hooks;
  hooks.runCalculation = [this] {
    running_ = true;
    DataScreenRunHost host(*this);
    WithMeter([this] {
      BRMeter1->setVisible(true);
      BRMeter1->SetShowPercent(true);
    });
    RunIpicCalculation();
    running_ = false;
  };
  hooks.openers.ipicMenu = [this] { CloseForRun(); };
  hooks.openers.poolNumbers = [this] {
    CloseForRun();
    (void)OpenMenuTarget(MenuTarget::IpicPoolNumbers);
  };
  hooks.openers.reports = [this] {
    HideMeter();
    // The reports window's load closes this screen once the reports are filled; that is
    // no leaving for the IPIC menu.
    exiting_ = true;
    QPointer<frmIpicData> self(this);
    (void)OpenMenuTarget(MenuTarget::IpicReportsOfRun);
    if (self && IsLoaded()) exiting_ = false;
  };
  // The reports window closes this screen once the reports are filled; a message after the
  // run (its warnings) lets that close finish, so nothing here is touched once it is gone.
  QPointer<frmIpicData> self(this);
  hooks.refreshMainMenu = [self] {
    if (self) self->RefreshMainMenuCaptions();
    else if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuCaptions();
  };
  const RunRoute route = RunCalculationAndFollowUp(grid.NumSheets(), grid.Sheet(), grid.SheetName(grid.Sheet()),
                                                   lastStart_.reassignmentRequired, hooks);
  if (self) lastRoute_ = route;
}

void frmIpicData::Command6_Click() {
  SetCommandsEnabled(false);
  Command6->setEnabled(false);
  const LookupOutcome outcome = LookupCategoryNames(*this);
  Command6->setEnabled(true);
  SetCommandsEnabled(true);
  if (outcome == LookupOutcome::Done) F1Book1->setFocus();
}

void frmIpicData::Command7_Click() {
  TieButtonGrandTotal(Grid());
  Command3_Click();
}

void frmIpicData::Command5_Click() {
  SetCommandsEnabled(false);
  Command5->setEnabled(false);
  (void)PrintReport22(Grid(), [](WorkbookGrid& grid) { (void)PrintWorkbook(grid, true, false); });
  Command5->setEnabled(true);
  SetCommandsEnabled(true);
  F1Book1->setFocus();
}

void frmIpicData::Text1_Change() {
  const CompanySave save(loadedFrom_, kDataInputScreenName, kDataInputSaveTitle, false);
  const TenPercentTotalEntry entry = TenPercentTotalChanged(
      FromQString(Text1->text()),
      [this](const String& road, const std::function<bool()>& write) { return WriteCompanyFiles(road, write); },
      [this] {
        // The total the settings hold already: checked as a save is, though nothing is written.
        const CompanySave check(loadedFrom_, kDataInputScreenName, kDataInputSaveTitle);
        return !check.Refused();
      });
  // A total whose save was refused (the box said why) stays as typed, marked as not taken:
  // the setting keeps the total it had, which is the one the Start takes.
  refusedTenPercentText_ = entry == TenPercentTotalEntry::Refused ? FromQString(Text1->text()) : String();
  MarkTenPercentTotal();
}

void frmIpicData::Check1_Click() { (void)GrandTotalCheckChanged(Check1->isChecked()); }

// ---- Spinners and the grid's sheet change -----------------------------------------------

void frmIpicData::SpinButton1_Spin() { (void)RereadIpicSettingsWithoutYearEnd(); }
void frmIpicData::SpinButton2_SpinDown() { SetZoomText(StepDataSheetZoom(Grid(), -5)); }
void frmIpicData::SpinButton2_SpinUp() { SetZoomText(StepDataSheetZoom(Grid(), 5)); }
void frmIpicData::SpinButton3_SpinDown() { (void)ChangeSheetYear(Grid(), false); }
void frmIpicData::SpinButton3_SpinUp() { (void)ChangeSheetYear(Grid(), true); }
void frmIpicData::F1Book1_SheetChanged() {
  const CompanySave save(loadedFrom_, kDataInputScreenName, kDataInputSaveTitle, false);
  (void)DataSheetSelected(Grid());
}

// ---- Menus ------------------------------------------------------------------------------

void frmIpicData::Save_File_Click() { ShowCannotSaveFile(); }
void frmIpicData::Save_File_As_Click() { (void)SaveDataInputProblemLog(); }
void frmIpicData::Open_Click() { Command1_Click(); }
void frmIpicData::PrintSel_Click() { Command5_Click(); }
void frmIpicData::PageSetup_Click() { (void)RunPageSetupDialog(Grid(), this); }
// Exit in the File menu leaves the screen as the Exit button does.
void frmIpicData::Exit_Click() { Command4_Click(); }
// The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule.
void frmIpicData::Cut_Click() { F1Book1->Cut(); }
void frmIpicData::Copy_Click() { Grid().CopyToClipboard(); }
// The grid's own paste, as Ctrl+V pastes: each cell judged by its column's rule.
void frmIpicData::Paste_Click() { F1Book1->Paste(); }
void frmIpicData::Insert_Rows_or_Columns_Click() { (void)RunInsertCellsDialog(Grid(), this); }
void frmIpicData::Insert_Sheet_Click() { Grid().AddSheets(Grid().NumSheets() + 1, 1); }
// A deletion moves the cells after it: each is judged at its new place by its column's rule.
void frmIpicData::Delete_Column_Click() { DeleteSelectedLines(kShiftColumns); }
void frmIpicData::Delete_Row_Click() { DeleteSelectedLines(kShiftRows); }
void frmIpicData::DeleteSelectedLines(int shift) {
  if (!Grid().RemoveSelectedLinesByRules(shift))
    MsgBox(Grid().RefusedEntry(), vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
}
void frmIpicData::Delete_Sheet_Click() { (void)DeleteDataInputSheet(Grid()); }
void frmIpicData::DeleteFolderNames_Click() { g.PrintDataPath = 0; }
void frmIpicData::SaveasExcelFile_Click() { (void)SaveDataInputAsExcel(Grid(), FileDialog1); }
void frmIpicData::HelpFile_Click() { ShowHelp(); }

// ---- DataInputScreen --------------------------------------------------------------------

WorkbookGrid& frmIpicData::Grid() { return F1Book1->Book(); }

String frmIpicData::ShowOpenDialog(const DataInputDialogRequest& request) {
  FileDialog1.InitialDir = request.initialDir;
  FileDialog1.DlgTitle = request.title;
  FileDialog1.DefaultExt = request.defaultExt;
  FileDialog1.FileName = request.fileName;
  FileDialog1.Filter = request.filter;
  FileDialog1.SetAction(1);
  return FileDialog1.FileName;
}

void frmIpicData::SetMainCaption(const String& caption) { SetMainWindowCaption(caption); }
void frmIpicData::SetCommand3Caption(const String& caption) { Command3->setText(ToQString(caption)); }
void frmIpicData::SetCommand7Visible(bool visible) { Command7->setVisible(visible); }

void frmIpicData::SetCheck1(Integer value) {
  const bool ticked = value == 1;
  if (Check1->isChecked() == ticked) return;
  Check1->setChecked(ticked);
  if (ticked) Check1_Click();  // the box's change runs its handler, which stores the setting again
}

void frmIpicData::ShowTenPercentTotal(bool visible, const String& text) {
  Label1->setVisible(visible);
  Text1->setVisible(visible);
  if (visible) Text1->setText(ToQString(text));
  refusedTenPercentText_.clear();
  MarkTenPercentTotal();
}

// The box's text, but for a total whose save was refused: the total the setting holds.
String frmIpicData::TenPercentText() {
  const String text = FromQString(Text1->text());
  return TenPercentTotalRefused() ? g.TenPercentTestTotal() : text;
}

bool frmIpicData::TenPercentTotalRefused() const {
  return !refusedTenPercentText_.empty() && FromQString(Text1->text()) == refusedTenPercentText_;
}

void frmIpicData::MarkTenPercentTotal() {
  const bool refused = TenPercentTotalRefused();
  Text1->setStyleSheet(refused ? QStringLiteral("QLineEdit { color: #b00000; }") : QString());
  Text1->setToolTip(refused ? ToQString("Not saved, so not taken: the calculation takes the total saved, " +
                                        (Trim(g.TenPercentTestTotal()).empty() ? String("none")
                                                                               : g.TenPercentTestTotal()) +
                                        ".")
                            : QString());
}

void frmIpicData::SetLabel2(const String& text) {
  Label2->setText(ToQString(text));
  Label2->repaint();
}

void frmIpicData::SetPeriodLabels(bool shown, const String& label6, const String& label7) {
  Label6->setVisible(shown);
  Label7->setVisible(shown);
  if (shown) {
    Label6->setText(ToQString(label6));
    Label7->setText(ToQString(label7));
  } else {
    Text4->hide();
    Text5->hide();
  }
}

void frmIpicData::SetStatus(bool visible, const String& text) {
  if (!visible) {
    Text2->hide();
    lastRepaint_ = -1;
    return;
  }
  Text2->setText(ToQString(text));
  Text2->show();
  const float now = Timer();
  if (lastRepaint_ < 0 || now < lastRepaint_ || now - lastRepaint_ >= kRepaintSeconds) {
    Text2->repaint();
    lastRepaint_ = now;
  }
}

void frmIpicData::SetZoomText(const String& text) { Text3->setText(ToQString(text)); }

void frmIpicData::SetHourglass(bool on) {
  SetScreenHourglass(on);
  Form::SetHourglass(on);
  if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) menu->Form::SetHourglass(on);
}

void frmIpicData::RefreshMainMenuCaptions() {
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuCaptions();
}

// ---- Opening ------------------------------------------------------------------------------

void ShowIpicDataInput() {
  // A data screen still loaded from an earlier load button goes first (after the question
  // about a sheet no file holds): each load button runs its own load, which asks for its file.
  if (frmIpicData* open = Forms::Find<frmIpicData>()) {
    if (!Forms::Unload(open)) {
      open->SetWindowState(WindowState::Maximized);
      open->Show();
      return;
    }
  }
  frmIpicData* screen = Forms::Show<frmIpicData>();
  // A load that failed (a cancelled Open dialog among them) closes the screen as it is shown;
  // the frame then makes the window behind it active, the main menu: the user goes on from
  // the IPIC menu, where the load was asked for.
  if (screen == nullptr || !Forms::IsLoaded<frmIpicData>()) {
    ShowIpicMenuAgain();
    return;
  }
  if (g.CloseDataScreenOnActivate == 1) {
    screen->CloseAfterFailedLoad();
    return;
  }
  WorkbookGrid& grid = screen->Grid();
  grid.SetModified(false);
  g.InputSheetNumber = static_cast<Integer>(grid.Sheet());
  grid.SetFocus();
  SetScreenHourglass(false);
}

void RegisterIpicDataInputScreens() { RegisterMenuTarget(MenuTarget::IpicDataInput, [] { ShowIpicDataInput(); }); }

}  // namespace tw
