#include "ipic/reportswindow/frmIpicRpts.h"

#include <QFont>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "core/engine/period_close.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/input_screens.h"
#include "input/input_ui.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "ipic/reportswindow/logic/save_as_excel.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/events.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "platform/ui/spin_button.h"
#include "reports/report16/auto_print_link.h"
#include "reports/report16/report_form_frame.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"

#include <filesystem>

namespace tw {

namespace {

constexpr const char* kTitle = "IPIC Reports";

}  // namespace

// The window's side of the load.
class IpicReportsWindowHost : public IpicReportsHost {
 public:
  explicit IpicReportsWindowHost(frmIpicRpts& window) : window_(window) {}
  void Yield() override {
    // The event loop runs at most every 50 ms while the big sheets fill.
    const Single now = Timer();
    if (now - last_ >= 0.05f || now < last_) {
      last_ = now;
      DoEvents();
    }
  }
  void SetFrameCaption(const String& caption) override {
    window_.frameCaption_ = caption;
    SetMainWindowCaption(caption);
  }
  void SetCloseCaption(const String& caption) override { window_.Command3->setText(ToQString(caption)); }
  void CloseDataInputScreen() override {
    for (Form* form : Forms::Loaded()) {
      if (form->objectName() == QLatin1String("frmIpicData")) {
        form->Hide();
        Forms::Unload(form);
      }
    }
  }
  void ShowReportsButtons() override {
    if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) menu->Command2->setVisible(true);
    if (frmMAIN* main = Forms::Find<frmMAIN>()) main->Command31->setVisible(true);
  }

 private:
  frmIpicRpts& window_;
  Single last_ = -1;
};

namespace {

// Prints the grid's current sheet; a failure is told (in automated printing only the
// problem log hears it).
bool PrintCurrent(WorkbookGrid& grid) {
  return ReportFormFrame::PrintGrid(grid, g.SkipPrintDialog != 1.0f, false, kTitle);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(7.8);
  font.setBold(true);
  button->setFont(font);
  return button;
}

}  // namespace

frmIpicRpts::frmIpicRpts() {
  setObjectName(QStringLiteral("frmIpicRpts"));
  setStyleSheet(QStringLiteral("tw--frmIpicRpts { background: #224389; }"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  Label1 = new QLabel(QStringLiteral("Zoom Control"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFrameShape(QFrame::Box);
  Label1->setStyleSheet(QStringLiteral("QLabel { background: #c0c0c0; padding: 2px; }"));
  row->addWidget(Label1);
  SpinButton1 = new SpinButton(this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton1->OnSpinDown([this] { SpinButton1_SpinDown(); });
  SpinButton1->OnSpinUp([this] { SpinButton1_SpinUp(); });
  row->addWidget(SpinButton1);
  row->addSpacing(12);
  Command1 = MakeButton(this, "Command1", "Print Sheet");
  Command4 = MakeButton(this, "Command4", "Print all Sheets");
  Command2 = MakeButton(this, "Command2", "Exit");
  Command3 = MakeButton(this, "Command3", "Close 12/31/2001");
  Command5 = MakeButton(this, "Command5", "Go to Screen 3");
  for (QPushButton* b : {Command1, Command4, Command2, Command3, Command5}) row->addWidget(b);
  row->addStretch(1);
  outer->addLayout(row);
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command5, &QPushButton::clicked, this, Guarded([this] { Command5_Click(); }));

  LookOnlyNotice = MakeLookOnlyNotice(this);
  outer->addWidget(LookOnlyNotice);

  grid_ = new GridView(this);
  grid_->setObjectName(QStringLiteral("F1Book1"));
  outer->addWidget(grid_, 1);

  QMenu* file = AddMenu("&File");
  QMenu* print = file->addMenu(QStringLiteral("&Print"));
  print->menuAction()->setObjectName(QStringLiteral("Print"));
  const auto named = [](QAction* action, const char* name) { action->setObjectName(QString::fromLatin1(name)); };
  named(AddMenuEntry(print, "&Print", [this] { Command1_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_P)), "PrintSel");
  named(AddMenuEntry(print, "Page &Setup", [this] { PageSetup_Click(); }), "PageSetup");
  named(AddMenuEntry(file, "E&xit", [this] { Command2_Click(); }), "Exit");
  QMenu* edit = AddMenu("&Edit");
  named(AddMenuEntry(edit, "Cu&t", [this] { Cut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X)), "Cut");
  named(AddMenuEntry(edit, "&Copy", [this] { Copy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C)), "Copy");
  named(AddMenuEntry(edit, "&Paste", [this] { Paste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V)), "Paste");
  named(AddMenuBarCommand(this, "Save IPIC Reports as &Excel File", [this] { SaveasExcelFile_Click(); }),
        "SaveasExcelFile");
  named(AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); }), "HelpFile");
}

frmIpicRpts::~frmIpicRpts() = default;

WorkbookGrid& frmIpicRpts::F1Book1() { return grid_->Book(); }

void frmIpicRpts::EnableButtons(bool on) {
  for (QPushButton* b : {Command1, Command4, Command2, Command3, Command5}) b->setEnabled(on);
  Command3->setEnabled(on && LookOnlyNotice->isHidden());  // no close of a company only looked at
}

void frmIpicRpts::Form_Load() {
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  EnableButtons(false);  // nothing can be pressed while the sheets fill
  IpicReportsWindowHost host(*this);
  load_ = std::make_unique<IpicReportsLoad>(F1Book1(), host);
  const bool shown = load_->Run();
  EnableButtons(true);
  abandoned_ = !shown;
  Command3->setVisible(shown && load_->closeButtonsShown);
  Command5->setVisible(shown && load_->closeButtonsShown);
  // While the company can only be looked at, the reports say so and the close is unavailable.
  const String notice = OpenCompanyReadOnlyNotice();
  ShowLookOnlyNotice(LookOnlyNotice, notice);
  Command3->setEnabled(notice.empty());
}

void frmIpicRpts::Form_Activate() {
  if (!frameCaption_.empty()) SetMainWindowCaption(frameCaption_);
}

// ---- Printing ----------------------------------------------------------------------------

void frmIpicRpts::Command1_Click() {
  if (PrintSelectedReportSheets(F1Book1(), PrintCurrent, KeptPages())) F1Book1().SetFocus();
}

void frmIpicRpts::Command4_Click() {
  if (PrintAllReportSheets(F1Book1(), PrintCurrent, KeptPages()) && ReportSheetCount() == 3) F1Book1().SetFocus();
}

KeptPageSetup frmIpicRpts::KeptPages() const {
  return [this](Long sheet) { return keptPageSetup_.count(sheet) > 0; };
}

// ---- Leaving ------------------------------------------------------------------------------

void frmIpicRpts::Command2_Click() {
  if (!Forms::Unload(this)) return;
  // The screen beneath is shown by name: the MDI area would otherwise activate whichever
  // window it met last, such as a data path screen left open earlier.
  if (Forms::IsLoaded<frmIpicMenu>()) {
    ShowIpicMenuAgain();
  } else if (const auto& show = CurrentMainMenuHooks().show_window) {
    show(false);
  }
}

void frmIpicRpts::Command3_Click() {
  if (const String refusal = ZeroIndexCloseRefusal(); !refusal.empty()) {
    LogTrace("IPIC reports close refused: " + refusal);
    MsgBox(refusal, vbOKOnly, "NO IPIC INDEX");
    return;
  }
  LogTrace("+++++++++++++++ frmRpt16 loaded in frmIPICRpts command 3  ++++++++++++++++   " + g.CompanyName +
           "  Computer Name = " + ComputerName() + "  TWS Ver = " + g.ProgramVersion + "  " + LogTimeText());
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  std::error_code ec;
  LogTrace(" CurDir = " + std::filesystem::current_path(ec).string());
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" WherePathHold = " + g.WherePathHold);
  LogTrace(" OrigDiskDriveDefault = " + g.OrigDiskDriveDefault);
  LogTrace(" IpicYear = " + Str(g.IpicYear));
  LogTrace("  ");
  // The close asks the question the main menu's Close asks (ClosePeriod's own); the windows
  // go once the period is closed, and stay, with nothing closed, when the user says No or
  // the close could not be made (its message has told why). The close leaves the current
  // inputs file and what Screen 3 opens on next as any close does: the run's inputs are
  // spent once their period is closed.
  const Integer closedBefore = g.PeriodsClosed;
  if (!EndCompanyScreensFor(CloseWords(static_cast<Integer>(closedBefore + 1)), "CLOSE PERIOD END",
                            {this, Forms::Find<frmIpicMenu>()}))
    return;
  g.QuietMode = 0;
  ClosePeriod();
  if (g.PeriodsClosed == closedBefore) return;
  Forms::Unload<frmIpicMenu>();
  Forms::Unload(this);
}

void frmIpicRpts::Command5_Click() {
  Forms::Unload<frmIpicMenu>();
  // Screen 3 opens on the current inputs file without its file dialog. The run has saved
  // the handed-over inputs into that file, so Screen 3 holds nothing unsaved until the user
  // types: its Close and its Exit and Save ask for no save of what the file already holds.
  g.DataModified = 1;
  ShowScreen3();
}

// ---- Menus --------------------------------------------------------------------------------

void frmIpicRpts::SaveasExcelFile_Click() {
  WorkbookGrid& book = F1Book1();
  ApplySaveAsExcelLayouts(book, KeptPages());
  String start = g.DiskDriveDefault;
  String proposed = g.ReportFilePrefix + "IPICReports.xlsx";
  StartSaveOutsideLookOnlyCompany(start, proposed);
  const FileDialogResult chosen = SaveFileDialog("Save IPIC Reports To Excel", start,
                                                 {{"Excel files(.xlsx)", "*.xlsx"}, {"ALL FILES", "*.*"}}, proposed);
  if (chosen.cancelled) return;
  // A company that can only be looked at keeps its folder as it is.
  if (const String refused = LookOnlyCompanyFolderRefusal(chosen.path, "The IPIC reports workbook"); !refused.empty()) {
    MsgBox(refused, vbOKOnly + vbExclamation, kTitle);
    return;
  }
  const String error = WriteReportsAsExcel(book, chosen.path);
  if (error.empty()) RememberSaveDialogFolder(chosen.path);
  if (!error.empty()) {
    LogTrace("IPIC reports Save as Excel: " + error);
    if (g.AutoPrintMode == 0) MsgBox(error, vbOKOnly, kTitle);
  }
}

// A page set up by the user is printed as the user set it up.
void frmIpicRpts::PageSetup_Click() {
  if (RunPageSetupDialog(F1Book1(), this)) keptPageSetup_.insert(F1Book1().Sheet());
}
// The sheets are look-only: a cut or paste is refused with a beep.
void frmIpicRpts::Cut_Click() { grid_->Cut(); }
void frmIpicRpts::Copy_Click() { F1Book1().CopyToClipboard(); }
void frmIpicRpts::Paste_Click() { grid_->Paste(); }
void frmIpicRpts::HelpFile_Click() { ShowHelp(); }

void frmIpicRpts::StepZoom(int step) {
  WorkbookGrid& book = F1Book1();
  g.PreviousZoom = static_cast<Integer>(book.ZoomPercent());
  book.SetZoomPercent(book.ZoomPercent() + step);
  book.SetFocus();
}

void frmIpicRpts::SpinButton1_SpinDown() { StepZoom(-5); }
void frmIpicRpts::SpinButton1_SpinUp() { StepZoom(5); }

// ---- Openers ------------------------------------------------------------------------------

namespace {

// A new window whose load views a saved workbook or renders the run's reports.
void OpenNewIpicReportsWindow(bool viewOnly) {
  g.IpicRunViewOnly = viewOnly ? 1 : 0;
  Forms::Unload<frmIpicRpts>();
  frmIpicRpts* window = Forms::Get<frmIpicRpts>();
  if (window->IsLoaded() && !window->LoadAbandoned()) {
    window->Show();
    window->F1Book1().SetFocus();
    return;
  }
  Forms::Unload<frmIpicRpts>();
}

}  // namespace

void OpenIpicReportsForViewing() { OpenNewIpicReportsWindow(true); }

void OpenIpicReportsOfRun() { OpenNewIpicReportsWindow(false); }

void RegisterIpicReportsScreens() {
  RegisterMenuTarget(MenuTarget::IpicReports, [] { OpenIpicReportsForViewing(); });
  RegisterMenuTarget(MenuTarget::IpicReportsOfRun, [] { OpenIpicReportsOfRun(); });
  RegisterAutoPrintHandlers("IPIC", AutoPrintHandlersOf<frmIpicRpts>({{"Command4", &frmIpicRpts::Command4_Click},
                                                                       {"Command2", &frmIpicRpts::Command2_Click}}));
}

}  // namespace tw
