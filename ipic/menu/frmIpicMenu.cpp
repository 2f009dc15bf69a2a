#include "ipic/menu/frmIpicMenu.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "ipic/menu/frmBLS.h"
#include "ipic/menu/logic/ipic_menu_hooks.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/events.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "shell/logic/leave_company.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/screens/frmSysInfo.h"

namespace tw {

// The IPIC menu as its refused write of the settings names it.
constexpr const char* kIpicMenuScreenName = "The IPIC menu";
constexpr const char* kIpicMenuSaveTitle = kIpicSettingsNotSavedTitle;
namespace {

// The design size of the screen in twips; the controls keep their places relative to it.
constexpr double kDesignWidth = 13440;
constexpr double kDesignHeight = 8748;
constexpr double kTwipsPerPixel = 15;

// A button of the menu: its caption is wrapped over as many lines as the button's width
// needs, and drawn smaller when even so it would not fit, so no word is ever cut off whatever
// font the system offers and however small the window the buttons are scaled to. The caption
// itself (text()) stays one text.
class WrappedCaptionButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);  // the face, without the caption
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 1, -2, -1);
    QFont face = font();
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    while (face.pointSizeF() > 6.0) {
      const QRect needed = QFontMetrics(face).boundingRect(area, kFlags, caption);
      if (needed.width() <= area.width() && needed.height() <= area.height()) break;
      face.setPointSizeF(face.pointSizeF() - 0.5);
    }
    painter.setFont(face);
    painter.setPen(option.palette.buttonText().color());
    painter.drawText(area, kFlags, caption);
  }
};

QPushButton* MakeButton(QWidget* parent, const char* name, const String& caption, const QString& look) {
  QPushButton* button = new WrappedCaptionButton(ToQStringLines(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  if (!look.isEmpty()) button->setStyleSheet(look);
  return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& look = QString()) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (!look.isEmpty()) label->setStyleSheet(look);
  return label;
}

QString ColouredButton(const char* background) {
  return QStringLiteral("QPushButton { background-color: %1; color: black; font-family: 'Arial Narrow', 'Liberation Sans "
                        "Narrow', sans-serif; font-weight: bold; border: 2px outset rgb(200, 200, 200); padding: 2px; }"
                        "QPushButton:disabled { color: rgb(110, 110, 110); }")
      .arg(QString::fromLatin1(background));
}

const QString kBoldButton = QStringLiteral("QPushButton { font-weight: bold; }");
const QString kProgressLook =
    QStringLiteral("background-color: rgb(128, 255, 255); color: black; font-weight: bold; font-size: 10pt;");

void SetLabel(QLabel* label, const String& text) { label->setText(ToQStringLines(text)); }

}  // namespace

frmIpicMenu::frmIpicMenu() : indexFiles_(*this, Inet1) {
  setObjectName(QStringLiteral("frmIpicMenu"));
  SetWindowState(WindowState::Maximized);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("#frmIpicMenu { background-color: rgb(34, 67, 137); }"
                               "#frmIpicMenu QLabel { color: white; }"
                               "#frmIpicMenu QGroupBox { color: white; font-weight: bold; font-family: 'Liberation Sans', Arial, sans-serif; "
                               "font-size: 8pt; border: 1px solid rgb(140, 165, "
                               "215); margin-top: 14px; }"
                               "#frmIpicMenu QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"));
  SetCaption("                      IPIC MENU");
  BuildControls();
  BuildMenus();
  ConnectEvents();
  Inet1.StateChanged = [this](Integer state) { Inet1_StateChanged(state); };
  SetIpicMenuIndexFiles(&indexFiles_);
  resize(static_cast<int>(kDesignWidth / kTwipsPerPixel), static_cast<int>(kDesignHeight / kTwipsPerPixel));
}

frmIpicMenu::~frmIpicMenu() {
  if (IpicMenuIndexFiles() == &indexFiles_) SetIpicMenuIndexFiles(nullptr);
}

void frmIpicMenu::BuildControls() {
  Frame1 = new QGroupBox(QStringLiteral("Load Inventory balances w/PPI codes File, Run Calculations and View Reports"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Command1 = MakeButton(this, "Command1", "", ColouredButton("rgb(128, 255, 128)"));
  Command11 = MakeButton(this, "Command11", "C", ColouredButton("rgb(255, 255, 255)"));
  Command13 = MakeButton(this, "Command13", "P", ColouredButton("rgb(255, 255, 128)"));
  Command12 = MakeButton(this, "Command12", "P", ColouredButton("rgb(255, 128, 0)"));
  Command2 = MakeButton(this, "Command2", "", kBoldButton);
  Command3 = MakeButton(this, "Command3", "", kBoldButton);
  Command4 = MakeButton(this, "Command4", "", kBoldButton);
  Command6 = MakeButton(this, "Command6", "", kBoldButton);
  Command5 = MakeButton(this, "Command5", kIpicMenuCommand5Caption, QString());
  Command7 = MakeButton(this, "Command7", "Web Download of CPI or PPI index files", kBoldButton);
  Command7->hide();
  Command8 = MakeButton(this, "Command8", "Create PPI Indexes History Excel File for all yrs and codes", QString());
  Command9 = MakeButton(this, "Command9", "Create CPI Indexes History Excel File for all yrs and codes", QString());
  Label6 = MakeLabel(this, "Label6", kProgressLook);
  Label7 = MakeLabel(this, "Label7", kProgressLook);
  Label8 = MakeLabel(this, "Label8", kProgressLook);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setStyleSheet(
      QStringLiteral("background-color: rgb(128, 255, 255); color: rgb(0, 0, 64); font-weight: bold; font-size: 10pt;"));
  for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, Label8, Text2}) w->hide();
  Label1 = MakeLabel(this, "Label1");
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->installEventFilter(this);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Label3 = MakeLabel(this, "Label3");
  Label4 = MakeLabel(this, "Label4");
  Label5 = MakeLabel(this, "Label5");
  Label9 = MakeLabel(this, "Label9");
  Label2 = MakeLabel(this, "Label2", QStringLiteral("font-weight: bold;"));
  F1Book1 = new GridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  // The list of index files found is only shown: no cell of it takes an entry.
  F1Book1->Book().SetShownOnly(true);
  LookOnlyNotice = MakeLookOnlyNotice(this);
}

void frmIpicMenu::BuildMenus() {
  ChangeTopLevel = AddMenuBarCommand(this, "&Specify Top Level Data Path", [this] { ChangeTopLevel_Click(); });
  HelpFile = AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
  QMenu* logMenu = AddMenu("Save Log File");
  savelogfile = AddMenuEntry(logMenu, "Save Log File", [this] { savelogfile_Click(); }, SaveLogFileShortcut());
  addAction(savelogfile);  // the key works while the menu is the active screen
}

void frmIpicMenu::ConnectEvents() {
  const auto hook = [this](QPushButton* button, void (frmIpicMenu::*handler)()) {
    connect(button, &QPushButton::clicked, this, Guarded([this, handler] { (this->*handler)(); }));
  };
  hook(Command1, &frmIpicMenu::Command1_Click);
  hook(Command11, &frmIpicMenu::Command11_Click);
  hook(Command13, &frmIpicMenu::Command13_Click);
  hook(Command12, &frmIpicMenu::Command12_Click);
  hook(Command2, &frmIpicMenu::Command2_Click);
  hook(Command3, &frmIpicMenu::Command3_Click);
  hook(Command4, &frmIpicMenu::Command4_Click);
  hook(Command5, &frmIpicMenu::Command5_Click);
  hook(Command6, &frmIpicMenu::Command6_Click);
  hook(Command7, &frmIpicMenu::Command7_Click);
  hook(Command8, &frmIpicMenu::Command8_Click);
  hook(Command9, &frmIpicMenu::Command9_Click);
}

// The places of the design (left, top, width, height in twips), scaled with the window.
void frmIpicMenu::PlaceControls() {
  const double scale = std::max(0.5, std::min(width() / (kDesignWidth / kTwipsPerPixel),
                                              height() / (kDesignHeight / kTwipsPerPixel)));
  const auto place = [scale](QWidget* w, double left, double top, double wide, double high) {
    const double k = scale / kTwipsPerPixel;
    w->setGeometry(static_cast<int>(left * k), static_cast<int>(top * k), static_cast<int>(wide * k),
                   static_cast<int>(high * k));
  };
  place(Frame1, 120, 120, 7200, 1095);  // to the file list's edge: room for its title in a small window
  place(Command1, 240, 405, 1525, 735);
  place(Command11, 1920, 405, 1525, 735);
  place(Command13, 3600, 405, 1525, 735);
  place(Command12, 5280, 405, 1525, 735);
  place(Command2, 480, 1320, 5775, 390);
  place(Command3, 480, 1800, 5775, 390);
  place(Command4, 480, 2280, 5775, 390);
  place(Command6, 480, 2880, 5775, 390);
  place(Command5, 480, 3480, 5775, 255);
  // The web download button, shown after a failed download, stands below the history
  // buttons, in the place of the download's progress texts (hidden while it shows): over
  // the history buttons it would cover "Create PPI Indexes History Excel File".
  place(Command7, 960, 4560, 4815, 495);
  place(Command8, 480, 3840, 5775, 255);
  place(Command9, 480, 4200, 5775, 255);
  place(Label6, 480, 4560, 6015, 615);
  place(Label7, 480, 5160, 6015, 615);
  place(Label8, 480, 5760, 6015, 615);
  place(Text2, 480, 6480, 5655, 285);
  place(Label1, 0, 6840, 7380, 252);  // as wide as the name below it: its words on one line
  place(Text1, 0, 7080, 7380, 285);
  place(Label3, 0, 7440, 7380, 252);
  place(Label4, 0, 7680, 7380, 252);
  place(Label5, 0, 7920, 7380, 252);
  place(Label9, 0, 8280, 7380, 495);
  place(Label2, 7476, 120, 4812, 252);
  // The file list takes the rest of the window to the right and below, under the look-only
  // notice while that shows.
  const double k = scale / kTwipsPerPixel;
  const int left = static_cast<int>(7440 * k);
  const int wide = std::max(100, width() - left - 4);
  int top = static_cast<int>(360 * k);
  if (!LookOnlyNotice->isHidden()) {
    const int high = LookOnlyNotice->heightForWidth(wide);
    LookOnlyNotice->setGeometry(left, top, wide, high);
    top += high + 4;
  }
  F1Book1->setGeometry(left, top, wide, std::max(100, height() - top - 4));
}

void frmIpicMenu::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  PlaceControls();
}

bool frmIpicMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
    Guarded([this] { Label1_Click(); })();
    return true;
  }
  return Form::eventFilter(watched, event);
}

// ---- Load and activation ------------------------------------------------------------------

void frmIpicMenu::Form_Load() {
  SetMainWindowCaption(IpicMenuMainCaption());
  SetCaption("");
  loadedFrom_ = TakeCompanyStamp({IpicInfoFilePath()});
  IpicMenuLoad load;
  {
    // What the load writes of the settings is the menu's own: its stamp follows.
    const FileVersionsSeen read;
    {
      const CompanySave save(loadedFrom_, kIpicMenuScreenName, kIpicMenuSaveTitle, false);
      load = LoadIpicMenu();
    }
    TakeFilesAsRead(loadedFrom_, read);
  }
  Command2->setVisible(load.command2Visible);
  Command12->setVisible(load.command12Visible);
  Command13->setVisible(load.command13Visible);
  if (!load.command13Caption.empty()) Command13->setText(ToQStringLines(load.command13Caption));
  Command1->setText(QStringLiteral("Load Last EXCEL Data Input File"));
  Command11->setText(QStringLiteral("Load Different EXCEL Data Input File"));
  Command12->setText(QStringLiteral("Load Different Report 23 for Projection"));
  Command2->setText(QStringLiteral("VIEW PREVIOUSLY CALCULATED IPIC REPORTS 23 and 24"));
  Command3->setText(QStringLiteral("IPIC METHODS SETTINGS"));
  Command4->setText(QStringLiteral("IPIC POOLING METHOD POOL NUMBER ASSIGNMENTS"));
  Command5->setVisible(load.command5Visible);
  Command5->setText(ToQString(load.command5Caption));
  Command6->setText(QStringLiteral("RETURN TO MAIN MENU"));
  Command7->setText(ToQStringLines(load.command7Caption));
  SetLabel(Label1, load.label1);
  Text1->setText(ToQString(load.text1));
  SetLabel(Label3, load.label3);
  SetLabel(Label4, load.label4);
  SetLabel(Label5, load.label5);
  SetLabel(Label9, load.label9);

  WorkbookGrid& grid = F1Book1->Book();
  grid.SetColHeadingHeight(500);
  grid.SetRowHeadingWidth(1000);
  grid.SetMaxCol(4);
  grid.SetMaxRow(200);
  grid.SetColHeadingText(1, "File Name");
  grid.SetColHeadingText(2, "Earliest" + g.CrLf + "Period");
  grid.SetColHeadingText(3, "Latest" + g.CrLf + "Period");
  grid.SetColHeadingText(4, " ");  // a blank heading (an empty text would give the column's letter)
  grid.SetColWidth(1, 4000);
  grid.SetColWidth(2, 2740);
  grid.SetColWidth(3, 2740);
  grid.SetColWidth(4, 10200);
  grid.SetShowRowHeading(false);
  grid.SetGridOptionI(false);
  grid.SetSheetTabsMode(0);

  QFont bold = Command8->font();
  bold.setBold(true);
  Command8->setFont(bold);
  Command9->setFont(bold);
  Command8->setVisible(load.command8Visible);
  Command9->setVisible(load.command9Visible);
  SetLabel(Label2, load.label2);
  grid.PlaceActiveCell(1, 1);
  grid.ScrollToActiveCell();
  ShowLookOnlyNotice(LookOnlyNotice, OpenCompanyReadOnlyNotice());
  PlaceControls();
  RefreshAvailability();
}

void frmIpicMenu::RefreshAvailability() {
  const bool dataInput = MenuTargetAvailable(MenuTarget::IpicDataInput);
  Command1->setEnabled(dataInput);
  Command11->setEnabled(dataInput);
  // The projections from a Report 23 workbook need the import of its sheet, which the
  // spreadsheet import formatters register; the data input answers through the menu's hook.
  const auto& available = CurrentIpicMenuHooks().projection_available;
  const bool projection = dataInput && available && available();
  Command12->setEnabled(projection);
  Command13->setEnabled(projection);
  Command2->setEnabled(MenuTargetAvailable(MenuTarget::IpicReports));
  Command3->setEnabled(MenuTargetAvailable(MenuTarget::IpicMethodSettings));
  Command4->setEnabled(MenuTargetAvailable(MenuTarget::IpicPoolNumbers));
  const bool history = MenuTargetAvailable(MenuTarget::IpicIndexHistory);
  Command8->setEnabled(history);
  Command9->setEnabled(history);
}

void frmIpicMenu::Form_Activate() {
  IpicMenuActivated();
  SetMainWindowCaption(IpicMenuMainCaption());
}

void frmIpicMenu::Form_Unload(Integer& /*cancel*/) { IpicMenuUnload(); }

// ---- Buttons --------------------------------------------------------------------------------

IpicLoadStepsView frmIpicMenu::LoadView() {
  IpicLoadStepsView view;
  view.setText1 = [this](const String& text) {
    Text1->setText(ToQString(text));
    Label1->repaint();
    Text1->repaint();
  };
  return view;
}

void frmIpicMenu::Command1_Click() { IpicLoadLastDataFile(LoadView()); }
void frmIpicMenu::Command11_Click() { IpicLoadDifferentDataFile(LoadView()); }
void frmIpicMenu::Command13_Click() { IpicLoadLastYearReport23(LoadView()); }
void frmIpicMenu::Command12_Click() { IpicLoadDifferentReport23(LoadView()); }
void frmIpicMenu::Command2_Click() { IpicViewReports(); }
void frmIpicMenu::Command3_Click() { OpenMenuTarget(MenuTarget::IpicMethodSettings); }
// The pool numbers open with the focus on their grid; the history buttons build the history
// of their type when its files exist.
void frmIpicMenu::Command4_Click() { OpenMenuTarget(MenuTarget::IpicPoolNumbers); }
void frmIpicMenu::Command5_Click() { ShowPoolCostComplements(); }

void frmIpicMenu::Command6_Click() {
  // The user always leaves: what could not be saved has been told (a company changed since
  // the menu loaded: the write refused, naming the file). Its write of the settings ends the
  // company's other screens first (the settings screen's entries among them are asked about)
  // and is noted.
  {
    const CompanySave save(loadedFrom_, kIpicMenuScreenName, kIpicMenuSaveTitle, false);
    (void)IpicMenuReturn([this](const String& road, const std::function<bool()>& write) {
      return WriteCompanyFilesBy(road, kIpicSettingsNotSavedTitle, {this}, write, NoteCompanyChange);
    });
  }
  Forms::Unload(this);
  if (const auto& show = CurrentMainMenuHooks().show_window) show(false);
}

void frmIpicMenu::CheckIndexFiles() {
  indexFiles_.CheckIndexFiles(DisabledDownloadsNoticeFolder() != g.DiskDriveDefault);
}

void frmIpicMenu::Command7_Click() { indexFiles_.DownloadOnRequest(); }

void frmIpicMenu::Command8_Click() {
  SetHourglass(true);
  IpicIndexHistory(true);
  SetHourglass(false);
}

void frmIpicMenu::Command9_Click() {
  SetHourglass(true);
  IpicIndexHistory(false);
  SetHourglass(false);
}

void frmIpicMenu::Label1_Click() { ShowIpicAudit(); }

void frmIpicMenu::Inet1_StateChanged(Integer state) { g.InetState = state; }

void frmIpicMenu::ChangeTopLevel_Click() {
  IpicMenuChangeTopLevel();
  frmSysInfo* dataPath = Forms::Get<frmSysInfo>();
  if (!dataPath->IsLoaded()) return;
  dataPath->SetWindowState(WindowState::Maximized);
  dataPath->Show();
}

void frmIpicMenu::HelpFile_Click() { ShowHelp(); }

void frmIpicMenu::savelogfile_Click() { IpicMenuSaveLog(); }

// ---- IndexFilesScreen -----------------------------------------------------------------------

WorkbookGrid& frmIpicMenu::FileGrid() { return F1Book1->Book(); }
void frmIpicMenu::SetCommand7Visible(bool visible) { Command7->setVisible(visible); }
void frmIpicMenu::SetCommand8Visible(bool visible) { Command8->setVisible(visible); }

void frmIpicMenu::ShowDownloadProgress(const String& label6, const String& label7, const String& label8,
                                       const String& text2) {
  SetLabel(Label6, label6);
  SetLabel(Label7, label7);
  SetLabel(Label8, label8);
  Text2->setText(ToQString(text2));
  // The progress texts take the web download button's place while a download runs; the
  // run's end shows the button again when a file is still to be fetched.
  Command7->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, Label8, Text2}) {
    w->show();
    w->raise();
  }
}

void frmIpicMenu::SetDownloadText(const String& text2) {
  Text2->setText(ToQString(text2));
  Text2->repaint();
}

void frmIpicMenu::HideDownloadProgress() {
  for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, Label8, Text2}) w->hide();
}

// The download choice screen shows its own progress text while it is open.
void frmIpicMenu::ShowBlsDownloadText(const String& text1) {
  if (frmBLS* choice = Forms::Find<frmBLS>()) choice->ShowDownloadText(text1);
}

void frmIpicMenu::DoEvents() { tw::DoEvents(); }

// ---- Opening ----------------------------------------------------------------------------------

frmIpicMenu* ShowIpicMenu() {
  // A menu still loaded from an earlier visit (left through a screen that went to the main
  // menu, perhaps of another company) loads again: it shows the open company's state.
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  if (menu != nullptr) menu->Form_Load();
  else menu = Forms::Get<frmIpicMenu>();
  if (!menu->IsLoaded()) return nullptr;
  menu->SetWindowState(WindowState::Maximized);
  menu->Show();
  QPointer<frmIpicMenu> guard(menu);
  menu->CheckIndexFiles();
  if (!guard || !guard->IsLoaded()) return nullptr;
  if (g.DisableWebDownloads == 0 && g.IndexFolderTable(0, 0).empty()) {
    g.IndexFolderTable(0, 0) = IndexDownloadFolder();
    OpenMenuTarget(MenuTarget::IpicDownloadChoice);
  }
  return guard && guard->IsLoaded() ? guard.data() : nullptr;
}

void ShowIpicMenuAgain() {
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  if (menu == nullptr) return;
  menu->SetWindowState(WindowState::Maximized);
  menu->Show();
  menu->Form::SetHourglass(false);
  // The main window names the screen in front again, also when the menu was still the
  // active screen (a data screen that closed as its load failed never became active).
  SetMainWindowCaption(IpicMenuMainCaption());
}

void RegisterIpicMenuScreens() {
  RegisterMenuTarget(MenuTarget::IpicMenu, [] { ShowIpicMenu(); });
  // The next visit of a company is told again that newer index files cannot be downloaded.
  RegisterLeaveCompanyStep("IPIC index files notice", [] { DisabledDownloadsNoticeFolder().clear(); });
  // A menu left behind (through Specify Top Level Data Path) goes with its company: it never
  // comes back in place of the next company's main menu.
  RegisterLeaveCompanyStep("IPIC menu", [] {
    if (Forms::Find<frmIpicMenu>() != nullptr) Forms::Unload<frmIpicMenu>();
  });
  SetShowIpicMenu([] {
    if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) {
      menu->Show();
      SetMainWindowCaption(IpicMenuMainCaption());
    }
  });
}

}  // namespace tw
