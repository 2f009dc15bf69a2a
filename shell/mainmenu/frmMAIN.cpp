#include "shell/mainmenu/frmMAIN.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QFrame>
#include <QKeySequence>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/runtime.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/kestrix/kestrix.h"
#include "platform/ui/events.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/main_menu_checks.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/problem_log_copy.h"
#include "shell/logic/report_buttons.h"
#include "shell/mainmenu/frmAbout.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/frmSysInfo.h"
#include "shell/screens/program_style.h"

namespace tw {
namespace {

// The box the menu shows when it reads the company again after another program changed it
// while screens of the company were open.
constexpr const char* kCompanyChangedTitle = "COMPANY CHANGED";

QPushButton* MakeButton(QWidget* parent, const char* name, const String& caption) {
  auto* button = new QPushButton(ToQString(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const String& caption) {
  auto* frame = new QGroupBox(ToQString(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// Lays the frame's buttons out in a column (or a row) and adds the frame to `column`.
void PlaceButtons(QGroupBox* frame, std::initializer_list<QPushButton*> buttons, QBoxLayout* column,
                  QBoxLayout::Direction direction = QBoxLayout::TopToBottom) {
  auto* layout = new QBoxLayout(direction, frame);
  for (QPushButton* button : buttons) layout->addWidget(button);
  column->addWidget(frame);
}

QLabel* MakePanelLabel(QWidget* parent, const char* name, const String& caption) {
  auto* label = new QLabel(ToQStringLines(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QLineEdit* MakeReadOnlyText(QWidget* parent, const char* name) {
  auto* text = new QLineEdit(parent);
  text->setObjectName(QString::fromLatin1(name));
  text->setReadOnly(true);
  text->setFocusPolicy(Qt::ClickFocus);
  return text;
}

void Connect(QPushButton* button, frmMAIN* menu, void (frmMAIN::*handler)()) {
  QObject::connect(button, &QPushButton::clicked, menu, Guarded([menu, handler] { (menu->*handler)(); }));
}

void SetText(QLineEdit* edit, const String& text) { edit->setText(ToQString(text)); }

// Follows a report button's route: the period selection `selection`, or `atOnce` when the
// report is built without one (nothing when the route stops).
void FollowRoute(ReportRoute route, MenuTarget selection, const std::function<void()>& atOnce) {
  if (route == ReportRoute::PeriodSelection) OpenMenuTarget(selection);
  if (route == ReportRoute::ReportAtOnce) atOnce();
}

// A report whose period selection is Report 16's: the report itself at once, or the selection.
void OpenReport(ReportRoute route, MenuTarget report) {
  FollowRoute(route, MenuTarget::Report16PeriodSelection, [report] { OpenMenuTarget(report); });
}

// The button shows when its screen is available.
void Enable(QWidget* widget, std::initializer_list<MenuTarget> targets) {
  bool available = true;
  for (MenuTarget t : targets) available = available && MenuTargetAvailable(t);
  widget->setEnabled(available);
}

// The hooks through which other screens reach the loaded main menu.
void RegisterHooks() {
  MainMenuHooks hooks;
  hooks.show_status = [](bool visible, const String& text) {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
      menu->SetStatusText(text);
      menu->txtStatus->setVisible(visible);
      menu->txtStatus->repaint();
    }
  };
  hooks.refresh_after_history_report = [] {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuButtons(true);
  };
  hooks.refresh_after_company_setup = [] {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
      menu->RefreshProjection();
      menu->RefreshMainMenuButtons(false);
      menu->RefreshFifoPoolsMenu();
      if (g.PoolCount > 0 && g.PeriodsClosed > 0) menu->RefreshMainMenuCaptions();
    }
  };
  hooks.show_window = [](bool minimised) {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
      menu->SetWindowState(minimised ? WindowState::Minimized : WindowState::Maximized);
      if (!minimised) menu->Show();
    }
  };
  RegisterMainMenuHooks(std::move(hooks));
}

}  // namespace

frmMAIN::frmMAIN() {
  setObjectName(QStringLiteral("frmMAIN"));
  SetWindowState(WindowState::Maximized);
  // The program's background behind the scroll area (the corner between its scroll bars),
  // by the palette: the menu itself carries no style sheet, so that putting it in its window
  // at each open styles none of its widgets again (the content carries the program's look).
  QPalette background = palette();
  background.setColor(QPalette::Window, kProgramBackground);
  setPalette(background);
  setAutoFillBackground(true);

  // On a screen too small for every frame the menu scrolls: its buttons keep their sizes
  // and never lie over one another.
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("MenuArea"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  auto* content = new QWidget(area);
  content->setObjectName(QStringLiteral("MenuContent"));
  ApplyProgramBackground(content);
  // Placed in the area while still empty, and every frame, button and field made in it:
  // moving a full content there, or a frame into it, styles the frame's widgets again.
  area->setWidget(content);
  auto* outer = new QVBoxLayout(content);
  outer->setContentsMargins(16, 10, 16, 10);
  outer->setSpacing(8);

  BuildCompanyHeader(outer);

  auto* columns = new QHBoxLayout();
  columns->setSpacing(14);
  auto* left = new QVBoxLayout();
  auto* right = new QVBoxLayout();
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  outer->addLayout(columns, 1);
  BuildHistoryReports(left);
  BuildIpicPanel(left);
  left->addStretch(1);
  BuildCommandFrames(right);
  right->addStretch(1);

  BuildStatusAndSpreadView(outer);
  // The menu's background shows through the area's viewport and the corner between its
  // scroll bars; the content paints the program's background by its style (its filling,
  // turned on by setWidget, is turned off again). The scroll bars keep the desktop's colours.
  QPalette clear = area->palette();
  clear.setColor(QPalette::Window, Qt::transparent);
  area->setPalette(clear);
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    QPalette desktop = bar->palette();
    desktop.setBrush(QPalette::Window, QApplication::palette(bar).window());
    bar->setPalette(desktop);
  }
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  frame->addWidget(area);
  BuildMenuBar();
  ConnectButtons();
  RegisterHooks();
}

// The company, its folder and its last closed period, with the exit button.
void frmMAIN::BuildCompanyHeader(QVBoxLayout* outer) {
  QWidget* const content = outer->parentWidget();
  auto* top = new QGridLayout();
  top->setHorizontalSpacing(10);
  top->setVerticalSpacing(6);
  Text1 = MakeReadOnlyText(content, "Text1");
  QFont nameFont = Text1->font();
  nameFont.setBold(true);
  nameFont.setPointSize(nameFont.pointSize() + 4);
  Text1->setFont(nameFont);
  Text2 = MakeReadOnlyText(content, "Text2");
  Text3 = MakeReadOnlyText(content, "Text3");
  Label4 = new QLabel(content);
  Label4->setObjectName(QStringLiteral("Label4"));
  Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Command28 = MakeButton(content, "Command28", "");
  Command28->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  Command28->setToolTip(QStringLiteral("Show or hide the spreadsheet file component"));
  Command28->setFixedSize(28, 28);
  Command8 = MakeButton(content, "Command8", "Exit Program");
  top->addWidget(Text1, 0, 0, 1, 2);
  auto* corner = new QHBoxLayout();
  corner->addWidget(Label4, 1);
  corner->addWidget(Command28);
  corner->addWidget(Command8);
  top->addLayout(corner, 0, 2);
  top->addWidget(Text2, 1, 0, 1, 2);
  top->addWidget(Text3, 1, 2);
  top->setColumnStretch(0, 3);
  top->setColumnStretch(1, 2);
  top->setColumnStretch(2, 2);
  outer->addLayout(top);
  LookOnlyNotice = MakeLookOnlyNotice(content);
  outer->addWidget(LookOnlyNotice);

}

// The history reports, each with its "With UNICAP" twin.
void frmMAIN::BuildHistoryReports(QVBoxLayout* left) {
  Frame1 = MakeFrame(left->parentWidget(), "Frame1", "HISTORICAL DATA");
  auto* history = new QGridLayout(Frame1);
  history->setHorizontalSpacing(10);
  history->setVerticalSpacing(6);
  Command5 = MakeButton(Frame1, "Command5", "Report 16-All years, by pool");
  Command23 = MakeButton(Frame1, "Command23", "With UNICAP");
  Command32 = MakeButton(Frame1, "Command32", "Report 16a-All years, by pool");
  Command33 = MakeButton(Frame1, "Command33", "With UNICAP");
  Command2 = MakeButton(Frame1, "Command2", "Report 17-All years, by pool");
  Command24 = MakeButton(Frame1, "Command24", "With UNICAP");
  Command1 = MakeButton(Frame1, "Command1", "Report 18-All pools, by year");
  Command25 = MakeButton(Frame1, "Command25", "With UNICAP");
  Command34 = MakeButton(Frame1, "Command34", "Report 18a-All pools, by year");
  Command18 = MakeButton(Frame1, "Command18", "With UNICAP");
  Command22 = MakeButton(Frame1, "Command22", "Report 18c-Consolidated Companies");
  Command26 = MakeButton(Frame1, "Command26", "With UNICAP");
  Command15 = MakeButton(Frame1, "Command15", "Report 19-LIFO Provision Components");
  Command29 = MakeButton(Frame1, "Command29", "Consol. Rpt. 19");
  Command30 = MakeButton(Frame1, "Command30", "Report 15-All years, by pool");
  Command31 = MakeButton(Frame1, "Command31", "Reports 23 and 24-IPIC Index Calculation Reports");
  Command16 = MakeButton(Frame1, "Command16", "Input/Edit Historical Data");
  const std::pair<QPushButton*, QPushButton*> pairs[] = {
      {Command5, Command23},  {Command32, Command33}, {Command2, Command24}, {Command1, Command25},
      {Command34, Command18}, {Command22, Command26}, {Command15, Command29},
  };
  int row = 0;
  for (const auto& [report, twin] : pairs) {
    history->addWidget(report, row, 0);
    history->addWidget(twin, row, 1);
    ++row;
  }
  for (QPushButton* single : {Command30, Command31, Command16}) history->addWidget(single, row++, 0, 1, 2);
  history->setColumnStretch(0, 3);
  history->setColumnStretch(1, 1);
  left->addWidget(Frame1);

}

// The IPIC settings panel (filled by ApplyPanel).
void frmMAIN::BuildIpicPanel(QVBoxLayout* left) {
  Frame9 = MakeFrame(left->parentWidget(), "Frame9", "IPIC Settings");
  auto* panel = new QGridLayout(Frame9);
  panel->setHorizontalSpacing(16);
  Label1 = MakePanelLabel(Frame9, "Label1", "Year end month:");
  Label2 = MakePanelLabel(Frame9, "Label2", "Appropriate months:");
  Label3 = MakePanelLabel(Frame9, "Label3", "10% method used?:");
  Label5 = MakePanelLabel(Frame9, "Label5", kReserveLabelDesigned);
  Label6 = MakePanelLabel(Frame9, "Label6", "Auto PPI/CPI Files Download =");
  Label7 = MakePanelLabel(Frame9, "Label7", "Last Excel Input file loaded:");
  panel->addWidget(Label1, 0, 0);
  panel->addWidget(Label2, 0, 1);
  panel->addWidget(Label3, 1, 0);
  panel->addWidget(Label6, 1, 1);
  panel->addWidget(Label5, 2, 0, 1, 2);
  panel->addWidget(Label7, 3, 0, 1, 2);
  left->addWidget(Frame9);
  Frame9->hide();  // until an activation has filled it for the company's files

}

// Company setup, data input, close and unclose, projection, index calculations and the
// company selection, one frame each.
void frmMAIN::BuildCommandFrames(QVBoxLayout* right) {
  QWidget* const content = right->parentWidget();
  Frame2 = MakeFrame(content, "Frame2", "COMPANY SETUP INFORMATION");
  Command3 = MakeButton(Frame2, "Command3", "Company Setup, Methods Settings, Pools and Periods");
  Command7 = MakeButton(Frame2, "Command7", "UNICAP Rates");
  PlaceButtons(Frame2, {Command3, Command7}, right);

  Frame5 = MakeFrame(content, "Frame5", "DATA INPUT FOR ");
  Command11 = MakeButton(Frame5, "Command11", "Enter Values For (Screen 3)");
  PlaceButtons(Frame5, {Command11}, right);

  Frame4 = MakeFrame(content, "Frame4", " YEAR-END CLOSE/UNCLOSE");
  Command9 = MakeButton(Frame4, "Command9", "Close");
  Command10 = MakeButton(Frame4, "Command10", "Unclose");
  PlaceButtons(Frame4, {Command9, Command10}, right, QBoxLayout::LeftToRight);

  Frame6 = MakeFrame(content, "Frame6", "PROJECTION REPORT");
  Command12 = MakeButton(Frame6, "Command12", "Report 1-Range of Inv. Levels and Indexes, one pool");
  PlaceButtons(Frame6, {Command12}, right);

  Frame8 = MakeFrame(content, "Frame8", " INDEX CALCULATIONS");
  Command20 = MakeButton(Frame8, "Command20", "IPIC(Simplified LIFO) Data input/calc/reports/methods");
  PlaceButtons(Frame8, {Command20}, right);

  Frame3 = MakeFrame(content, "Frame3", "COMPANY SELECTION");
  Command6 = MakeButton(Frame3, "Command6", "Select different company (Company Selection Menu)");
  PlaceButtons(Frame3, {Command6}, right);

}

// The hidden status line the reports write into, and the view of the spreadsheet-file
// component.
void frmMAIN::BuildStatusAndSpreadView(QVBoxLayout* outer) {
  txtStatus = MakeReadOnlyText(outer->parentWidget(), "txtStatus");
  txtStatus->hide();
  outer->addWidget(txtStatus);
  fpSpread1View = new GridView(outer->parentWidget());
  fpSpread1View->setObjectName(QStringLiteral("fpSpread1"));
  fpSpread1View->setMinimumHeight(160);
  fpSpread1View->hide();
  outer->addWidget(fpSpread1View, 1);

}

void frmMAIN::BuildMenuBar() {
  frmSysInfo1 = AddMenuBarCommand(this, "&Specify Top Level Data Path", [this] { frmSysInfo1_Click(); });
  FIFOPools = AddMenu("&FIFOPools");
  ExFIFO = FIFOPools->addAction(QStringLiteral("E&xclude FIFO Pools from reports"));
  InFIFO = FIFOPools->addAction(QStringLiteral("&Include FIFO Pools in reports"));
  ExFIFO->setCheckable(true);
  InFIFO->setCheckable(true);
  connect(ExFIFO, &QAction::triggered, this, Guarded([this] { ExFIFO_Click(); }));
  connect(InFIFO, &QAction::triggered, this, Guarded([this] { InFIFO_Click(); }));
  AutoPrintReports = AddMenuBarCommand(this, "&Print Standard Reports Automatically", [this] { AutoPrintReports_Click(); });
  savelogfile = AddMenu("&Save Log File");
  WriteLogFile = savelogfile->addAction(QStringLiteral("Save Log File"));
  WriteLogFile->setShortcut(SaveLogFileShortcut());
  WriteLogFile->setShortcutContext(Qt::WindowShortcut);
  addAction(WriteLogFile);  // the key works while the main menu is active, menu open or not
  connect(WriteLogFile, &QAction::triggered, this, Guarded([this] { WriteLogFile_Click(); }));
  ExitSystem = AddMenuBarCommand(this, "&Exit Program", [this] { ExitSystem_Click(); });
  Help_File = AddMenuBarCommand(this, "&Help", [this] { Help_File_Click(); });
  About_Box = AddMenuBarCommand(this, "&About", [this] { About_Box_Click(); });

}

void frmMAIN::ConnectButtons() {
  Connect(Command1, this, &frmMAIN::Command1_Click);
  Connect(Command2, this, &frmMAIN::Command2_Click);
  Connect(Command3, this, &frmMAIN::Command3_Click);
  Connect(Command5, this, &frmMAIN::Command5_Click);
  Connect(Command6, this, &frmMAIN::Command6_Click);
  Connect(Command7, this, &frmMAIN::Command7_Click);
  Connect(Command8, this, &frmMAIN::Command8_Click);
  Connect(Command9, this, &frmMAIN::Command9_Click);
  Connect(Command10, this, &frmMAIN::Command10_Click);
  Connect(Command11, this, &frmMAIN::Command11_Click);
  Connect(Command12, this, &frmMAIN::Command12_Click);
  Connect(Command15, this, &frmMAIN::Command15_Click);
  Connect(Command16, this, &frmMAIN::Command16_Click);
  Connect(Command18, this, &frmMAIN::Command18_Click);
  Connect(Command20, this, &frmMAIN::Command20_Click);
  Connect(Command22, this, &frmMAIN::Command22_Click);
  Connect(Command23, this, &frmMAIN::Command23_Click);
  Connect(Command24, this, &frmMAIN::Command24_Click);
  Connect(Command25, this, &frmMAIN::Command25_Click);
  Connect(Command26, this, &frmMAIN::Command26_Click);
  Connect(Command28, this, &frmMAIN::Command28_Click);
  Connect(Command29, this, &frmMAIN::Command29_Click);
  Connect(Command30, this, &frmMAIN::Command30_Click);
  Connect(Command31, this, &frmMAIN::Command31_Click);
  Connect(Command32, this, &frmMAIN::Command32_Click);
  Connect(Command33, this, &frmMAIN::Command33_Click);
  Connect(Command34, this, &frmMAIN::Command34_Click);
}

void frmMAIN::TraceEvent(const String& banner) {
  LogSeparator(2);
  LogCompanyBanner(banner);
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" WherePath = ", g.WherePath);
  LogValue(" HoldSysInfoProg = ", g.HoldSysInfoProg);
  LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
  LogValue(" S$(9)= ", g.LastIpicDataFile());
  LogSeparator(2);
}

// ---- Load and activation ------------------------------------------------------------------

void frmMAIN::Form_Load() {
  g.ComputerName = ComputerName();
  ForgetHistoryToEnterTold();  // a company opened: its history still to be entered is told once more
  ForgetHistoryChecks();       // and its histories are read afresh at the first activation
  SetMainWindowCaption(kMainMenuFrameCaption);
  SetCaption("");
  RefreshProjection();
  TraceEvent("+++++++++++++++ Entry frmMain Form Load ++++++++++++++++   ");
  g.DISDontAutoLoadOption = 0;

  const MainMenuCaptions c = ComputeMainMenuCaptions();
  Label4->setText(ToQString(c.label4));
  Command20->setText(ToQString(c.command20));
  ApplyPeriodCaptions(c);
  SetText(Text1, g.CompanyName);
  SetText(Text2, "Data Path = " + FileDialog1.FileName);
  RefreshMainMenuButtons(false);
  Command31->setVisible(IpicReportsButtonShown());
  Command31->setText(ToQString(c.command31));
  RefreshAvailability();

  // Close and unclose bring the captions up to date while this screen stays loaded.
  SetMainMenuCaptionRefresh([] {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuCaptions();
  });
}

void frmMAIN::Form_Activate() {
  BeginMainMenuVisit();  // a history that cannot be read is told once on this visit
  SetWindowState(WindowState::Maximized);
  SetMainWindowCaption(kMainMenuFrameCaption);
  SetCaption("");
  LogSeparator(2);
  LogCompanyBanner("+++++++++++++++ Entry frmMain Form Activate++++++++++++++++   ");
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" WherePath = ", g.WherePath);
  LogValue(" S$(5) = ", g.YearEndMonth());
  LogValue(" S$(9)= ", g.LastIpicDataFile());

  g.UseSpread8 = 1;
  g.UseSpread8ForXls() = 1;
  if (g.StartupState == 0) {
    RefreshProjection();
    try {
      if (!Trim(g.HoldSysInfoProg).empty()) SetCurrentDirectory(g.HoldSysInfoProg);
    } catch (const std::exception&) {
      // Stays where it is.
    }
    if (g.CompanyLoaded == 0) {
      g.HoldGetCoinfoWhereFrom = "frmMain-7";
      // A setup file that cannot be read was reported by the reader.
      if (!ReadCompanySetup().ok) LogTrace(" frmMAIN load: coinfow.dat not read");
    }
  }
  if (g.StartupState != 0 && g.CompanyLoaded != 0 && CompanyChangedOnDisk(g.DiskDriveDefault)) {
    // Another program changed the company while another screen was in front (its setup
    // saved elsewhere): the menu and the company lists show the company as its files hold it.
    g.HoldGetCoinfoWhereFrom = "frmMain-activate";
    // What changed, named before the read takes it in. The screens of the company still
    // open keep the figures they loaded: their saves are refused (their stamps hold the
    // files as they were), which the user is told once here, after the read, so that the
    // box's return to the menu finds nothing more to read.
    const String changed = CompanyFilesChangedSince(TakeCompanyStamp());
    if (ReadCompanySetup().ok) {
      RefreshCompanyListEntry();
      g.PeriodsChanged = 1;  // the company selection lists the folders anew
      RefreshMainMenuCaptions();
    }
    bool screensOpen = false;
    for (const Form* form : Forms::Loaded())
      if (form != this && !form->CloseBoxEndsProgram()) screensOpen = true;
    if (screensOpen) {
      MsgBox(Trim(g.CompanyName) + " was changed by another user or program after it was read here (a change of " +
                 changed + "). The main menu shows the company as its files hold it now." + g.CrLf + g.CrLf +
                 "The screens of the company still open show what they were loaded with, and a save from them is "
                 "refused. Leave them and open them again to work on the company as it is now.",
             vbOKOnly + vbInformation, kCompanyChangedTitle);
    }
  }
  MigrateLayerHistory();
  SetText(Text1, g.CompanyName);
  SetText(Text2, "Data Path = " + g.DiskDriveDefault);
  SetText(Text3, LastPeriodClosedText());
  g.StartupState = 1;
  RefreshFifoPoolsMenu();
  if (g.LayerPricingMethod != SingleIndex) Command30->hide();
  // A file that cannot be looked for (a folder that cannot be listed) may be there.
  const auto mayBeThere = [](const String& path) {
    try {
      return PathExists(path) || FileMayExist(path);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (g.LayerPricingMethod == DualCustom &&
      (mayBeThere(g.DiskDriveDefault + "twiw.xls") || mayBeThere(g.DiskDriveDefault + "twi.dat")))
    g.ResizeScreen21Data();
  ApplyPanel();
  DeriveIpicPeriod();
  LookUpLastIpicReserve(fpSpread1, g.HoldGTReserve);
  RefreshAvailability();

  LogValue("HoldXLPFound = ", g.HoldXLPFound);
  LogValue("HoldXLPReserveAmt = ", g.HoldXLPReserveAmt);
  LogValue("HoldGTReserve = ", g.HoldGTReserve);
  LogValue("HoldXLPMonth = ", g.HoldXLPMonth);
  LogValue("HoldApprMonth = ", g.HoldApprMonth);
  LogSeparator(2);
  SetWindowState(WindowState::Maximized);
}

// The IPIC settings panel (and the layer-balance check) for a company with IPIC settings.
// The grand total reserve it sums is handed to the look-up in HoldGTReserve. Every company's
// history is checked, so that one that cannot be read is told whether or not it uses IPIC;
// the histories are read again only when the company's files or setup changed since the last
// activation (HistoryReadKey).
void frmMAIN::ApplyPanel() {
  g.HoldGTReserve = 0;
  Frame9->hide();
  // Settings that cannot be looked for (a folder that cannot be listed) may be there: their
  // read says why, naming the folder, and the panel shows what it left.
  const String settings = g.DiskDriveDefault + kIpicInfoFileName;
  if (!PathExists(settings) && !FileMayExist(settings)) {
    CheckLayerHistoryReads();
    return;
  }
  // The panel shows once its texts are worked out: a message of the settings or history
  // readers on the way comes over the menu without the panel's texts of before.
  const IpicPanelTexts t = FillIpicSettingsPanel();
  Label1->setText(ToQString(t.label1));
  Label2->setText(ToQString(t.label2));
  Label6->setText(ToQString(t.label6));
  if (t.label3Set) Label3->setText(ToQString(t.label3));
  // Without a reserve to show, the designed text (never the reserve of an earlier state).
  Label5->setText(ToQString(t.label5Set ? t.label5 : String(kReserveLabelDesigned)));
  Label7->setText(ToQStringLines(t.label7));
  Frame9->show();
  g.HoldGTReserve = t.grandTotalReserve;
}

// ---- Refreshes ------------------------------------------------------------------------------

void frmMAIN::RefreshMainMenuCaptions() { ApplyPeriodCaptions(ComputeMainMenuCaptions()); }

// The captions that name the company's periods, with the Screen 3 frame and button shown
// when there is something to enter: the load and every refresh go through here.
void frmMAIN::ApplyPeriodCaptions(const MainMenuCaptions& c) {
  Frame1->setTitle(ToQString(c.frame1));
  Frame6->setTitle(ToQString(c.frame6));
  Command9->setText(ToQString(c.command9));
  Command10->setText(ToQString(c.command10));
  Command11->setText(ToQString(c.command11));
  if (NonIpicInputShown()) {
    Frame5->setTitle(ToQString(c.frame5));
    Frame5->show();
    Command11->show();
  } else {
    Frame5->hide();
    Command11->hide();
  }
  SetText(Text3, c.text3);
  Command9->setEnabled(NextPeriodExists());
  RefreshLookOnly();
}

void frmMAIN::RefreshMainMenuButtons(bool bothSteps) {
  const bool unicap = UnicapButtonsShown();
  for (QPushButton* twin : {Command23, Command33, Command24, Command25, Command18, Command26}) twin->setVisible(unicap);
  if (bothSteps && (PathExists(g.DiskDriveDefault + "bhist.dat") || FileMayExist(g.DiskDriveDefault + "bhist.dat"))) {
    // The frame names the period, as the load's captions do (a new company's first history
    // save shows it here for the first time).
    const MainMenuCaptions c = ComputeMainMenuCaptions();
    Command11->show();
    Frame5->setTitle(ToQString(c.frame5));
    Frame5->show();
    Command11->setText(ToQString(c.command11));
  }
}

void frmMAIN::RefreshFifoPoolsMenu() {
  if (FifoPoolsNamed()) {
    FIFOPools->menuAction()->setVisible(true);
    InFIFO->setChecked(g.ExcludeFifoPools == 0);
    ExFIFO->setChecked(g.ExcludeFifoPools == 1);
  } else {
    FIFOPools->menuAction()->setVisible(false);
  }
}

void frmMAIN::RefreshProjection() {
  const bool shown = ProjectionShown();
  Frame6->setVisible(shown);
  Command12->setVisible(shown);
}

void frmMAIN::RefreshAvailability() {
  using T = MenuTarget;
  Enable(Command5, {T::Report16, T::Report16PeriodSelection});
  Enable(Command16, {T::Report16, T::Report16PeriodSelection});
  Enable(Command23, {T::Report16, T::Report16PeriodSelection, T::UnicapRatesLoader});
  Enable(Command32, {T::Report16a, T::Report16PeriodSelection});
  Enable(Command33, {T::Report16a, T::Report16PeriodSelection, T::UnicapRatesLoader});
  Enable(Command2, {T::Report17, T::Report16PeriodSelection});
  Enable(Command24, {T::Report17, T::Report16PeriodSelection, T::UnicapRatesLoader});
  Enable(Command1, {T::Report18});
  Enable(Command25, {T::Report18, T::UnicapRatesLoader});
  Enable(Command34, {T::Report18a});
  Enable(Command18, {T::Report18a, T::UnicapRatesLoader});
  Enable(Command22, {T::ConsolidationSelection});
  Enable(Command26, {T::ConsolidationSelection, T::UnicapRatesLoader});
  Enable(Command29, {T::ConsolidationSelection, T::Report19});
  Enable(Command15, {T::Report19});
  Enable(Command30, {T::Report15, T::Report15PeriodSelection});
  Enable(Command12, {T::Report1});
  Enable(Command31, {T::IpicReports});
  Enable(Command20, {T::IpicMenu});
  Enable(Command11, {T::Screen3});
  Enable(Command7, {T::UnicapRates});
  AutoPrintReports->setEnabled(MenuTargetAvailable(T::AutoPrintReports));
  Command9->setEnabled(NextPeriodExists());
  RefreshLookOnly();
}

void frmMAIN::RefreshLookOnly() {
  const String notice = OpenCompanyReadOnlyNotice();
  ShowLookOnlyNotice(LookOnlyNotice, notice);
  const bool lookOnly = !notice.empty();
  Command9->setEnabled(!lookOnly && NextPeriodExists());
  Command10->setEnabled(!lookOnly);
  const QString why = lookOnly ? ToQString(notice) : QString();
  Command9->setToolTip(why);
  Command10->setToolTip(why);
}

void frmMAIN::SetStatusText(const String& text) { SetText(txtStatus, text); }

// ---- Report buttons -----------------------------------------------------------------------------

void frmMAIN::SkipYearSel() {
  g.SelectedPeriod = 0;
  OpenMenuTarget(MenuTarget::Report16);
  LogValue(" SkipYearSel ReportSelector = ", g.ReportSelector);
}

void frmMAIN::Command5_Click() {
  FollowRoute(Report16Step(), MenuTarget::Report16PeriodSelection, [this] { SkipYearSel(); });
}

void frmMAIN::Command16_Click() {
  g.ReportSelector = HistoryEdit;
  g.SelectedPeriod = 0;
  Command5_Click();
}

void frmMAIN::Command23_Click() {
  FollowRoute(Report16UnicapStep(), MenuTarget::Report16PeriodSelection, [this] { SkipYearSel(); });
}

void frmMAIN::Command32_Click() { OpenReport(Report16aStep(false), MenuTarget::Report16a); }

void frmMAIN::Command33_Click() { OpenReport(Report16aStep(true), MenuTarget::Report16a); }

void frmMAIN::Command2_Click() { OpenReport(Report17Step(false), MenuTarget::Report17); }

void frmMAIN::Command24_Click() { OpenReport(Report17Step(true), MenuTarget::Report17); }

void frmMAIN::Command1_Click() {
  if (Report18Step(false)) OpenMenuTarget(MenuTarget::Report18);
}

void frmMAIN::Command25_Click() {
  if (Report18Step(true)) OpenMenuTarget(MenuTarget::Report18);
  Report18Finished();
}

void frmMAIN::Command34_Click() {
  if (!Report18aStep(false)) return;
  HourglassCursor hourglass;
  OpenMenuTarget(MenuTarget::Report18a);
}

void frmMAIN::Command18_Click() {
  if (Report18aStep(true)) OpenMenuTarget(MenuTarget::Report18a);
}

void frmMAIN::Command22_Click() {
  g.WithUnicap = "";
  StartConsolidationFolders();
  Forms::Unload(this);
  OpenMenuTarget(MenuTarget::ConsolidationSelection);
}

void frmMAIN::Command26_Click() {
  Forms::Unload(this);
  g.Report18UnicapFlag = 1;
  g.WithUnicap = "T";
  StartConsolidationFolders();
  OpenMenuTarget(MenuTarget::ConsolidationSelection);
}

void frmMAIN::Command15_Click() { OpenMenuTarget(MenuTarget::Report19); }

void frmMAIN::Command29_Click() {
  PrepareConsolidatedReport19();
  Forms::Unload(this);
  OpenMenuTarget(MenuTarget::ConsolidationSelection);
}

void frmMAIN::Command30_Click() {
  FollowRoute(Report15Step(), MenuTarget::Report15PeriodSelection, [] {
    g.SelectedPeriod = 0;
    g.Report15SelectedPeriod = 0;
    OpenMenuTarget(MenuTarget::Report15);
  });
}

void frmMAIN::Command12_Click() { OpenMenuTarget(MenuTarget::Report1); }

void frmMAIN::Command31_Click() {
  g.IpicYear = 0;
  g.IpicStatus = IpicRunNoEarlyEnd;
  g.LastIpicDataFile().clear();
  if (!IpicReportsButtonShown()) return;
  OpenMenuTarget(MenuTarget::IpicReports);  // the window unloads itself when nothing was opened
  if (g.IpicStatus == IpicRunAbandoned) g.IpicStatus = IpicRunNoEarlyEnd;
}

void frmMAIN::Command20_Click() {
  TraceEvent("+++++++++++++++ frmMain IPIC Button Before Processing ++++++++++++++++   ");
  if (!WarnIncompletePoolHistory()) return;
  PrepareIpicMenu();
  OpenMenuTarget(MenuTarget::IpicMenu);
  g.OpenDataFileInExcel = 0;
  TraceEvent("+++++++++++++++ frmMain IPIC Button After Processing ++++++++++++++++   ");
}

void frmMAIN::Command11_Click() {
  g.WithUnicap = "";
  OpenMenuTarget(MenuTarget::Screen3);  // Screen 3 unloads itself when its load gave up
  g.Screen3LoadGaveUp = 0;
}

// ---- Company buttons ----------------------------------------------------------------------------

void frmMAIN::Command9_Click() {
  if (!NextPeriodExists()) return;
  // The close changes what every screen of the company was loaded from: they go first.
  if (!EndCompanyScreensFor(CloseWords(static_cast<Integer>(g.PeriodsClosed + 1)), "CLOSE PERIOD END")) return;
  ClosePeriod();
  ApplyPanel();  // the IPIC panel's reserve is that of the last period now closed
}

void frmMAIN::Command10_Click() {
  if (!EndCompanyScreensFor(UncloseWords(g.PeriodsClosed), "UNCLOSE PERIOD END")) return;
  UnclosePeriod();
  ApplyPanel();
}

void frmMAIN::Command3_Click() { ShowCompanySetup(); }

void frmMAIN::Command7_Click() { OpenMenuTarget(MenuTarget::UnicapRates); }

void frmMAIN::Command6_Click() {
  // This company's screens go first, each asked as its own exit asks (one hidden with its
  // changes unsaved too): the next company never finds another's sheet on them. One the
  // user keeps keeps this company and the main menu.
  if (!EndCompanyScreensFor(kCompanyChangeWords, "COMPANY SELECTION")) return;
  Forms::Unload(this);
  if (g.PeriodsChanged != 0) {
    // A close, unclose or rename happened: the start screen searches the folders anew.
    Forms::Unload<frmCopyR>();
    Forms::Get<frmCopyR>();
    return;
  }
  frmCoSelect* selection = Forms::Get<frmCoSelect>();
  if (!selection->IsLoaded()) return;
  selection->SetWindowState(WindowState::Maximized);
  selection->Show();
}

// The program ends at once, unless a screen holds entries not saved: each such screen asks
// first, as the main window's close box asks it, and one the user keeps keeps the program.
void frmMAIN::Command8_Click() {
  if (EndScreensBeforeProgramEnds()) EndProgram(0);
}

void frmMAIN::Command28_Click() {
  if (fpSpread1View->isHidden()) {
    // A copy of the component's sheets, so that nothing typed here reaches the component.
    WorkbookGrid& view = fpSpread1View->Book();
    const WorkbookGrid& source = fpSpread1.Book();
    view.Reset();
    view.SetNumSheets(source.NumSheets());
    for (Long s = 1; s <= source.NumSheets(); ++s) {
      view.SetSheetName(s, source.SheetName(s));
      const GridSheet& sheet = source.SheetData(s);
      const Long rows = sheet.LastFormattedRow();
      const Long cols = sheet.LastFormattedCol();
      if (rows > 0 && cols > 0) view.CopyCellsFrom(s, 1, 1, rows, cols, source.BookHandle(), s, 1, 1, rows, cols);
    }
    view.SetSheet(1);
    fpSpread1View->show();
  } else {
    fpSpread1View->hide();
  }
}

// ---- Menu bar ------------------------------------------------------------------------------------

void frmMAIN::frmSysInfo1_Click() {
  TraceEvent("+++++++++++++++ Select Top Level Path - frmMain ++++++++++++++++   ");
  g.LastIpicDataFile().clear();
  frmSysInfo* dataPath = Forms::Get<frmSysInfo>();
  if (!dataPath->IsLoaded()) return;
  dataPath->SetWindowState(WindowState::Maximized);
  dataPath->Show();
}

void frmMAIN::ExFIFO_Click() {
  g.ExcludeFifoPools = 1;
  ExFIFO->setChecked(true);
  InFIFO->setChecked(false);
}

void frmMAIN::InFIFO_Click() {
  g.ExcludeFifoPools = 0;
  InFIFO->setChecked(true);
  ExFIFO->setChecked(false);
}

void frmMAIN::AutoPrintReports_Click() { OpenMenuTarget(MenuTarget::AutoPrintReports); }

void frmMAIN::WriteLogFile_Click() { SaveProblemLog(); }

void frmMAIN::ExitSystem_Click() { Command8_Click(); }

void frmMAIN::Help_File_Click() { ShowHelp(); }

void frmMAIN::About_Box_Click() {
  // The main menu stays drawn behind the about box, and cannot be used until its OK.
  setEnabled(false);
  ShowAboutBox([] {
    if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->setEnabled(true);
    ReturnToMainMenu();
  });
}

void ReturnToMainMenu() {
  frmMAIN* menu = Forms::Get<frmMAIN>();
  if (!menu->IsLoaded()) return;
  menu->SetWindowState(WindowState::Maximized);
  menu->Show();
}

}  // namespace tw
