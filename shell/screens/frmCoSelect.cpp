#include "shell/screens/frmCoSelect.h"

#include <QBrush>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>
#include <exception>

#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/company_search.h"
#include "platform/ui/show_help.h"
#include "shell/logic/leave_company.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/options_file.h"
#include "shell/logic/report_buttons.h"
#include "shell/screens/company_selection_hooks.h"
#include "shell/screens/folder_tree.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/frmSysInfo.h"
#include "shell/screens/main_menu_route.h"

namespace tw {
namespace {

constexpr const char* kNotACompanyMessage =
    "You have not selected a Company.  Please select an entry with a Company name.";
constexpr const char* kCompanyFilter = "COMPANY DATA FILES|Coinfow.dat|ALL FILES|*.*||";
constexpr const char* kNoCompanyFiles = "No Tarnwick data files exist in this folder.";

// The chosen file's folder, up to and including its last separator.
String FolderOfFile(const String& file) {
  const auto last = file.find_last_of("/\\");
  return last == String::npos ? String() : file.substr(0, last + 1);
}

// The multi-folder batch, through the hook the batch registers (nothing before).
void ShowBatch() {
  // The batch closes companies' periods, the open one's among them: a screen of that company
  // still open (the data path chosen from its main menu) goes first.
  if (!EndCompanyScreensFor(kCompanyChangeWords, "COMPANY SELECTION")) return;
  if (const auto show = CurrentCompanySelectionHooks().show_batch) show();
}

}  // namespace

frmCoSelect::frmCoSelect() {
  setObjectName(QStringLiteral("frmCoSelect"));
  SetWindowState(WindowState::Maximized);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 16, 24, 16);
  const FolderTreeWidgets tree = AddFolderTree(this, outer, QStringLiteral("Select Company from list below:"));
  Label1 = tree.heading;
  Outline1 = tree.tree;
  Label1->setBuddy(Outline1);

  auto* buttons = new QHBoxLayout();
  Command2 = new QPushButton(QStringLiteral("Select Folder Not Listed or Setup New Company"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command4 = new QPushButton(QStringLiteral("Read Multiple Folder Excel LIFO Data Input File"), this);
  Command4->setObjectName(QStringLiteral("Command4"));
  Command3 = new QPushButton(QStringLiteral("Exit System"), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command1 = new QPushButton(QStringLiteral("Next"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  buttons->addWidget(Command2);
  buttons->addWidget(Command4);
  buttons->addStretch();
  buttons->addWidget(Command3);
  buttons->addWidget(Command1);
  outer->addLayout(buttons);
  Command1->hide();
  // The batch button shows for holding companies and when the options file asks for it.
  Command4->hide();

  AddMenuBarCommand(this, "&Specify Top Level Data Path", [this] { ChangeData_Click(); });
  AddMenuBarCommand(this, "&Refresh Screen", [this] { Refresh_Screen_Click(); });
  QAction* newco = AddMenuBarCommand(this, "Set up &New Company", [this] { Newco_Click(); });
  newco->setVisible(false);
  newco->setEnabled(false);
  Consol18 = AddMenuBarCommand(this, "&Consol Report 18", [this] { Consol18_Click(); });
  Consol18->setEnabled(MenuTargetAvailable(MenuTarget::ConsolidationSelection));
  MultiCompanyBatch = AddMenuBarCommand(this, "Multi-Company &Batch", [] { ShowBatch(); });
  AddMenuBarCommand(this, "&Exit Program", [this] { ExitProg_Click(); });
  AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
  QMenu* downloads = AddMenu("Index File Downloads");
  GlobalDisableDownloadsOn =
      downloads->addAction(QStringLiteral("Disable Automatic FTP Downloads of PPI or CPI files for all companies"));
  GlobalDisableDownloadsOff = downloads->addAction(
      QStringLiteral("Disable these downloads only if IPIC Method Settings screen checkbox for this company is checked"));
  GlobalDisableDownloadsOn->setCheckable(true);
  GlobalDisableDownloadsOff->setCheckable(true);
  About = AddMenuBarCommand(this, "&About", [this] { About_Click(); });
  EnableHookedControls();

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([] { ShowBatch(); }));
  // The program brought back to the front: the list shows what the company files say now.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && Visible()) RunEventHandler([this] { RefreshListedCompanies(); });
  });
  // A click on a company opens it; the second click of a double-click must not reach the
  // main menu that then lies under the pointer.
  auto* clicks = new ClickTimestamp(Outline1->viewport());
  connect(Outline1, &QTreeWidget::itemClicked, this, Guarded([this, clicks] {
            DropRestOfClick(clicks->Last());
            Command1_Click();
          }));
  for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), Outline1);
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, Guarded([this] { Command1_Click(); }));
  }
  connect(GlobalDisableDownloadsOn, &QAction::triggered, this, Guarded([this] { GlobalDisableDownloadsOn_Click(); }));
  connect(GlobalDisableDownloadsOff, &QAction::triggered, this, Guarded([this] { GlobalDisableDownloadsOff_Click(); }));
}

void frmCoSelect::Form_Load() {
  LogTrace(" ");
  LogTrace(" ........................ frmCoSelect entry..................... ");
  LogTrace("  ");
  try {
    SetMainWindowCaption("COMPANY SELECTION MENU");
    SetCaption("");
    g.ReportDateOffsetDays = 0;
    g.PrintDataPath = 1;
    g.XlsMsgBox = 0;
    g.Check23Totals = 0;
    SetScreenHourglass(false);
    SetDownloadChecks();
    Consol18->setEnabled(MenuTargetAvailable(MenuTarget::ConsolidationSelection));
    EnableHookedControls();
    bool batchButton = ReadOptionsExtraKeys();
    // What the search found may be old: another copy of the program may have closed a
    // period since.
    static_cast<void>(RefreshCompanyListEntries());
    BuildTree();
    for (const CompanyTreeItem& item : items_) {
      if (item.entry >= 0 && CompanyNameShowsBatchButton(g.CompanyListName(item.entry))) batchButton = true;
    }
    Command4->setVisible(batchButton);
    SetNoCompanyOpen();  // no company is open while this screen is up
  } catch (const std::exception& e) {
    LogTrace(" frmCoSelect load ended early: " + String(e.what()));
  }
  ExpandCompanyTree();
  LogTrace(" ");
  LogTrace(" ........................ frmCoSelect Exit..................... ");
  LogTrace("  ");
}

void frmCoSelect::Form_Activate() { RefreshListedCompanies(); }

namespace {

// What a company item shows beside its text: the problem of its setup file ("" for none).
std::vector<String> ProblemsOf(const std::vector<CompanyTreeItem>& items) {
  std::vector<String> problems;
  problems.reserve(items.size());
  for (const CompanyTreeItem& item : items) problems.push_back(item.entry >= 0 ? g.CompanyListProblem(item.entry) : String());
  return problems;
}

bool SameItems(const std::vector<CompanyTreeItem>& a, const std::vector<CompanyTreeItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].text != b[i].text || a[i].entry != b[i].entry || a[i].path != b[i].path || a[i].indent != b[i].indent)
      return false;
  }
  return true;
}

}  // namespace

void frmCoSelect::RefreshListedCompanies() {
  if (!IsLoaded()) return;
  // Every entry is read again from its company's setup file, and the tree is built anew
  // wherever it shows something else than the entries now hold: also where the entries were
  // brought up to date while the list lay hidden (a close or unclose moves its company's
  // entry at once), which a comparison with the entries alone would miss.
  static_cast<void>(RefreshCompanyListEntries());
  const std::vector<CompanyTreeItem> now = BuildCompanyTree();
  if (SameItems(now, items_) && ProblemsOf(now) == shownProblems_) return;
  int selected = -1;
  for (std::size_t i = 0; i < treeItems_.size(); ++i)
    if (treeItems_[i] == Outline1->currentItem()) selected = items_[i].entry;
  BuildTree();
  ExpandCompanyTree();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (selected >= 0 && items_[i].entry == selected) {
      Outline1->setCurrentItem(treeItems_[i]);
      break;
    }
  }
}

void frmCoSelect::BuildTree() {
  items_ = BuildCompanyTree();
  shownProblems_ = ProblemsOf(items_);
  treeItems_ = FillFolderTree(Outline1, items_, [this](QTreeWidgetItem* node, const CompanyTreeItem& item) {
    if (item.entry < 0) {
      node->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    } else if (!g.CompanyListProblem(item.entry).empty()) {
      node->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
      node->setForeground(0, QBrush(QColor(160, 0, 0)));
    } else {
      node->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    }
  });
  // The first company is selected, so that Enter opens it.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].entry >= 0) {
      Outline1->setCurrentItem(treeItems_[i]);
      break;
    }
  }
  Outline1->setFocus();
}

void frmCoSelect::ExpandCompanyTree() {
  ExpandFolderTree(treeItems_, CompanyTreeExpansion(items_));
}

bool frmCoSelect::SelectTreeItem(int index) {
  if (index < 0 || index >= static_cast<int>(treeItems_.size())) return false;
  Outline1->setCurrentItem(treeItems_[static_cast<std::size_t>(index)]);
  return true;
}

void frmCoSelect::Consol18_Click() {
  if (!MenuTargetAvailable(MenuTarget::ConsolidationSelection)) return;
  g.WithUnicap = "";
  StartConsolidationFolders();
  Forms::Unload(this);
  OpenMenuTarget(MenuTarget::ConsolidationSelection);
}

void frmCoSelect::SetDownloadChecks() {
  GlobalDisableDownloadsOn->setChecked(g.GlobalDisableDownloads == 1);
  GlobalDisableDownloadsOff->setChecked(g.GlobalDisableDownloads != 1);
}

void frmCoSelect::TracePathLines() {
  LogValue(" WherePath =  ", g.WherePath);
  LogValue(" DiskDriveDefault =  ", g.DiskDriveDefault);
  LogValue(" Wherefile = ", g.WhereFile);
  LogSeparator(2);
}

void frmCoSelect::TraceNotListedBanner(const String& banner) {
  LogCompanyBanner(banner);
  LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogValue(" origDiskDriveDefault = ", g.OrigDiskDriveDefault);
  LogValue(" S$(9)= ", g.LastIpicDataFile());
  LogSeparator(2);
}

bool frmCoSelect::OpenCompany(const String& whereFrom) {
  g.HoldGetCoinfoWhereFrom = whereFrom;
  const FileResult read = ReadCompanySetup();
  if (read.missing) {
    MsgBox("The company setup file (coinfow.dat) no longer exists in " + g.DiskDriveDefault + "." + g.CrLf +
               "Use Refresh Screen to search the company folders again.",
           vbOKOnly + vbExclamation);
    return false;
  }
  // A setup file that cannot be read has been reported; the company is not opened, so
  // that no screen shows one company's setup under another company's folder.
  if (!read.ok) return false;
  LogTrace(" ........................ frmCoSelect Leaving going to frmMain..................... ");
  TracePathLines();
  Forms::Unload(this);
  UnloadMainMenu();
  ShowMainMenu();
  return true;
}

void frmCoSelect::Command1_Click() {
  LogTrace(" ");
  LogTrace(" ........................ frmCoSelect Conmmand 1 entry..................... ");
  LogTrace("  ");
  g.LastIpicDataFile().clear();
  int entry = -1;
  const int index = FolderTreeIndex(Outline1->currentItem());
  if (index >= 0 && index < static_cast<int>(items_.size())) {
    const CompanyTreeItem& item = items_[static_cast<std::size_t>(index)];
    entry = item.entry >= 0 ? item.entry : FoundEntryForFolder(item.path);
  }
  if (entry < 0) {
    MsgBox(kNotACompanyMessage);
    return;
  }
  const bool damaged = !g.CompanyListProblem(entry).empty();
  if (g.CompanyListPeriod(entry).empty() && !damaged) {
    const String question = "The Company Setup File(coinfow.dat) in this path is not complete." + g.CrLf +
                            "Select Yes to create Company Setup & Method Settings File or No to Select Another Company.";
    if (MsgBox(question, vbYesNo + vbDefaultButton2, "INCOMPLETE COMPANY SETUP FILE") != vbYes) return;
    // The note leads to the folder choice, which opens exactly the folder the user picks
    // there (or sets up a new company in it); no company is opened here.
    Newco_Click();
    return;
  }
  // The screens of the company open before (the data path chosen from its main menu) go first.
  if (!EndCompanyScreensFor(kCompanyChangeWords, "COMPANY SELECTION")) return;
  RunLeaveCompanySteps();  // the open company's unfinished work, before its folder is left
  g.WherePath = WithTrailingSeparator(g.HoldFoundPath(entry));
  g.DiskDriveDefault = g.WherePath;
  g.WhereFile = g.WherePath + "Coinfow.dat";
  LogTrace(" ........................ frmCoSelect Check HoldFoundPath..................... ");
  TracePathLines();
  OpenCompany("frmCoSelect-1");
}

void frmCoSelect::Newco_Click() {
  const String text = "Choose the folder of the new company: an empty folder, or the folder to hold its files." +
                      g.CrLf + g.CrLf +
                      "Click OK to choose it (the folder choice can also make a new folder), or Cancel to stay here.";
  if (MsgBox(text, vbOKCancel, "New Company Setup") == vbOK) Command2_Click();
}

void frmCoSelect::Command2_Click() {
  TraceNotListedBanner("+++++++++++++++ frmCoSelectform Find Company Not Listed Before Processing++++++++++++++++   ");
  FileDialog1.InitialDir = g.HoldSysInfoData;
  FileDialog1.FileName = "Coinfow.dat";
  FileDialog1.Filter = kCompanyFilter;
  try {
    FileDialog1.SetAction(1);
  } catch (const BasicError& e) {
    MakeProgramFolderCurrent();
    if (e.Number() != kErrCancel) MsgBox(e.Description(), vbOKOnly + vbExclamation);
    return;
  }
  MakeProgramFolderCurrent();
  String chosen = FileDialog1.FileName;
  // A folder chosen as such (a new company's empty folder) stands for its setup file.
  if (FolderExists(chosen)) chosen = WithTrailingSeparator(chosen) + "Coinfow.dat";
  const bool setupNamed = InStr(UCase(BaseName(chosen)), "COINFOW.DAT") != 0;
  // A folder that cannot be listed may hold a company's setup file spelt in another case: no
  // new company is offered over it, and the user is told why it could not be looked for.
  const FileLookup setup = LookForFile(setupNamed ? chosen : JoinPath(FolderOfFile(chosen), "Coinfow.dat"));
  if (setup.is == FileIs::kNotToBeLookedFor) {
    MsgBox("The company in " + NormalizeSeparators(FolderOfFile(chosen)) + " cannot be opened: " + setup.refusal +
               ". No new company is set up there, as the folder may hold one already. Choose its setup file as "
               "the folder spells it, or ask for the folder to be made one you may list.",
           vbOKOnly + vbExclamation, "COMPANY NOT OPENED");
    MakeProgramFolderCurrent();
    return;
  }
  if (!EndCompanyScreensFor(kCompanyChangeWords, "COMPANY SELECTION")) {
    MakeProgramFolderCurrent();
    return;
  }
  RunLeaveCompanySteps();
  g.WherePath = FolderOfFile(chosen);
  g.DiskDriveDefault = g.WherePath;
  g.WhereFile = chosen;
  if (!setupNamed || setup.is == FileIs::kNotThere) {
    const auto setUp = CurrentCompanySelectionHooks().set_up_new_company;
    if (!setUp) {
      // No company setup screen to set a new company up with: the user is told and stays here.
      MsgBox(kNoCompanyFiles, vbOKOnly + vbCritical);
      MakeProgramFolderCurrent();
      return;
    }
    // The folder is held from its choice: what it holds and which folder it is are
    // remembered, so the first save writes only into this folder, and only a new setup file.
    if (!RememberNewCompanyFolder(g.DiskDriveDefault)) {
      MsgBox("The folder " + NormalizeSeparators(g.WherePath) +
                 " holds a company setup file already, so no new company is set up there. Choose that setup "
                 "file to open its company, or an empty folder for a new one.",
             vbOKOnly + vbExclamation, "CREATE NEW Tarnwick COMPANY DATA FILES");
      MakeProgramFolderCurrent();
      return;
    }
    g.NewCompanyFlag = 1;
    // The question names the folder the new company's files will be made in.
    const String question = kNoCompanyFiles + g.CrLf + g.CrLf + NormalizeSeparators(g.WherePath) + g.CrLf + g.CrLf +
                            "Select Yes to set up new company in this folder.";
    // A question, not an error: the folder chosen is where a new company may start.
    if (MsgBox(question, vbYesNo + vbQuestion, "CREATE NEW Tarnwick COMPANY DATA FILES") == vbYes) {
      SetNoCompanyOpen();
      g.LastFiscalYear = 0;
      g.CompanyName.clear();
      g.CurrentInputsFile.clear();
      // The new company is set up in the folder chosen; this screen stays beneath.
      setUp();
    } else {
      MakeProgramFolderCurrent();
    }
    return;
  }
  if (OpenCompany("frmCoSelect-2")) {
    TraceNotListedBanner("+++++++++++++++ frmCoSelectform Find Company Not Listed After Processing++++++++++++++++   ");
  }
}

void frmCoSelect::Command3_Click() { EndProgram(0); }

void frmCoSelect::ExitProg_Click() { EndProgram(0); }

void frmCoSelect::ChangeData_Click() {
  ClearFoundCompanyEntries();
  Forms::Unload(this);
  LogSeparator(2);
  LogCompanyBanner("+++++++++++++++ Select Top Level Path - frmCoSelect ++++++++++++++++   ");
  const String lastPeriod =
      g.PeriodsClosed >= 0 && g.PeriodsClosed <= kMaxPeriods ? g.PeriodName(g.PeriodsClosed) : String();
  LogValue(" PeriodName(endyear) = ", lastPeriod);
  LogValue(" HoldSysInfoProg = ", g.HoldSysInfoProg);
  LogValue(" HoldSysInfoData = ", g.HoldSysInfoData);
  LogValue(" DiskDriveDefault = ", g.DiskDriveDefault);
  LogTrace(" HoldIpicButton = " + std::to_string(g.HoldIpicButton) +
           "   DISDontAutoLoadOption = " + std::to_string(g.DISDontAutoLoadOption));
  LogValue(" S$(9)= ", g.LastIpicDataFile());
  LogSeparator(2);
  g.LastIpicDataFile().clear();
  if (auto* dataPath = Forms::Get<frmSysInfo>(); dataPath->IsLoaded()) {
    dataPath->SetWindowState(WindowState::Maximized);
    dataPath->Show();
  }
}

void frmCoSelect::Refresh_Screen_Click() {
  Forms::Unload<frmCopyR>();
  ClearFoundCompanyEntries();
  Forms::Unload(this);
  Forms::Get<frmCopyR>();  // its load searches again and shows itself
}

void frmCoSelect::GlobalDisableDownloadsOn_Click() {
  const FileResult result = SetGlobalDisableDownloads(true);
  SetDownloadChecks();
  if (!result.ok) MsgBox(result.message, vbOKOnly + vbExclamation);
}

void frmCoSelect::GlobalDisableDownloadsOff_Click() {
  const FileResult result = SetGlobalDisableDownloads(false);
  SetDownloadChecks();
  if (!result.ok) MsgBox(result.message, vbOKOnly + vbExclamation);
}

void frmCoSelect::HelpFile_Click() { ShowHelp(); }

// The about box comes back here: no company is open yet, so it must not open the main menu.
void frmCoSelect::About_Click() {
  const auto show = CurrentCompanySelectionHooks().show_about_box;
  if (!show) return;
  // The list stays drawn behind the about box, and cannot be used until its OK.
  setEnabled(false);
  show([] {
    if (frmCoSelect* selection = Forms::Find<frmCoSelect>()) {
      selection->setEnabled(true);
      selection->Show();
    }
  });
}

void frmCoSelect::EnableHookedControls() {
  const CompanySelectionHooks& hooks = CurrentCompanySelectionHooks();
  Command4->setEnabled(static_cast<bool>(hooks.show_batch));
  MultiCompanyBatch->setEnabled(static_cast<bool>(hooks.show_batch));
  About->setEnabled(static_cast<bool>(hooks.show_about_box));
}

}  // namespace tw
