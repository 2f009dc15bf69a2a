#include "ipic/datainput/frmIpicData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/category_lookup.h"
#include "ipic/datainput/logic/screen_commands.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/frmIpicMenu.h"
#include "platform/basic/dates.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"

namespace tw {

namespace {

constexpr float kRepaintSeconds = 0.05f;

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

// The IPIC menu, maximised and shown with the default pointer, as the screen leaves.
void ShowIpicMenuMaximised() {
  if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) {
    menu->SetWindowState(WindowState::Maximized);
    menu->Show();
    menu->Form::SetHourglass(false);
  }
}

}  // namespace

frmIpicData::frmIpicData() {
  setObjectName(QStringLiteral("frmIpicData"));
  SetCaption("IPIC DATA INPUT SCREEN");
  SetWindowState(WindowState::Maximized);
  BuildControls();
  ConnectEvents();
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
  // The calculation the Start leads to, the print and the name look-up are not built yet.
  for (QPushButton* b : {Command3, Command7, Command5}) b->setEnabled(false);
  Check1 = new QCheckBox(this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Text7 = MakeBox(this, "Text7", " Click Check Box on right to enable Total Check.  See Below.");
  Text7->setReadOnly(true);
  Text7->setMinimumWidth(Text7->fontMetrics().horizontalAdvance(Text7->text()) + 16);
  Text6 = MakeBox(this, "Text6", "Select the grand total cell before pressing Start.");
  Text6->setReadOnly(true);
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
  BRMeter1 = new QProgressBar(this);
  BRMeter1->setObjectName(QStringLiteral("BRMeter1"));
  BRMeter1->setRange(0, 100);
  BRMeter1->hide();
  Text3 = MakeBox(this, "Text3", "Text3");
  Text3->setReadOnly(true);
  Label2 = MakeLabel(this, "Label2");

  auto* top = new QHBoxLayout;
  top->addWidget(Label6);
  top->addWidget(Label7);
  top->addStretch(1);
  top->addWidget(Text7);
  top->addWidget(Check1);
  top->addWidget(Text6, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Command3, Command7, Command1, Command5, Command6, Command4}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* tenPercent = new QHBoxLayout;
  tenPercent->addWidget(Label1);
  tenPercent->addWidget(Text1);
  tenPercent->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Text2, 1);
  bottom->addWidget(BRMeter1, 1);
  bottom->addWidget(Text3);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->addLayout(tenPercent);
  layout->addWidget(F1Book1, 1);
  layout->addLayout(bottom);
  layout->addWidget(Label2);
}

void frmIpicData::ConnectEvents() {
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command6, &QPushButton::clicked, this, Guarded([this] { Command6_Click(); }));
  connect(Command7, &QPushButton::clicked, this, Guarded([this] { Command7_Click(); }));
  connect(Text1, &QLineEdit::textEdited, this, Guarded([this] { Text1_Change(); }));
  connect(Check1, &QCheckBox::clicked, this, Guarded([this] { Check1_Click(); }));
}

void frmIpicData::SetCommandsEnabled(bool enabled) {
  for (QPushButton* b : {Command1, Command4}) b->setEnabled(enabled);
  Check1->setEnabled(enabled);
}

// ---- Load, activation, leaving --------------------------------------------------------

void frmIpicData::Form_Load() {
  SetCaption("");
  SetCommandsEnabled(false);
  loadEnd_ = LoadDataInputWorkbook(*this);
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
  exiting_ = true;
  Forms::Unload(this);
  ShowIpicMenuMaximised();
  SetMainWindowCaption(DataInputMainCaption());
}

void frmIpicData::ExitToIpicMenu() {
  LogExitLines("+++++++++++++++ frmIpicData Exit Click Command 4 ++++++++++++++++   ");
  SetScreenHourglass(false);
  Grid().SetMousePointer(0);
  exiting_ = true;
  Forms::Unload(this);
  ShowIpicMenuMaximised();
  LogExitLines("+++++++++++++++ frmIpicData Exit Form ++++++++++++++++   ");
}

void frmIpicData::Form_Unload(Integer& /*cancel*/) {
  if (exiting_) return;
  // The window's close box: as Exit.
  LogCompanyBanner("+++++++++++++++ frmIpicData form unload event Probably Form X'ed ++++++++++++++++   ");
  exiting_ = true;
  ShowIpicMenuMaximised();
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
  SetCommandsEnabled(false);
  lastStart_ = StartContext();
  lastOutcome_ = RunStartBeforeRun(*this, lastStart_);
  if (lastOutcome_ != StartOutcome::ScanDone) {
    SetCommandsEnabled(true);
    return;
  }
  SetStatus(false, String());
  WorkbookGrid& grid = Grid();
  IpicRunFollowUp hooks;
  hooks.runCalculation = [this] {
    BRMeter1->setVisible(true);
    RunIpicCalculation();
  };
  hooks.openers.ipicMenu = [this] {
    exiting_ = true;
    Forms::Unload(this);
    ShowIpicMenuMaximised();
  };
  hooks.openers.poolNumbers = [this] {
    exiting_ = true;
    Forms::Unload(this);
    (void)OpenMenuTarget(MenuTarget::IpicPoolNumbers);
  };
  hooks.openers.reports = [] { (void)OpenMenuTarget(MenuTarget::IpicReportsOfRun); };
  hooks.refreshMainMenu = [this] { RefreshMainMenuCaptions(); };
  const RunRoute route = RunCalculationAndFollowUp(grid.NumSheets(), grid.Sheet(), grid.SheetName(grid.Sheet()),
                                                   lastStart_.reassignmentRequired, hooks);
  if (route == RunRoute::Reports) SetCommandsEnabled(true);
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

void frmIpicData::Text1_Change() { (void)TenPercentTotalChanged(FromQString(Text1->text())); }

void frmIpicData::Check1_Click() { (void)GrandTotalCheckChanged(Check1->isChecked()); }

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
}

String frmIpicData::TenPercentText() { return FromQString(Text1->text()); }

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
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuCaptions(CaptionWording::CloseUnclose);
}

// ---- Opening ------------------------------------------------------------------------------

void ShowIpicDataInput() {
  frmIpicData* screen = Forms::Show<frmIpicData>();
  if (screen == nullptr) return;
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
