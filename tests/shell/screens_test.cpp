// The start-up road driven through the screens' handlers: start screen and search, timer,
// company selection, data-path screen, with the scripted dialog service answering.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/scoped_dialogs_and_folder.h"
#include "core/startup/sysinfo.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/show_help.h"
#include "platform/basic/scripted_dialogs.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/company_tree.h"
#include "shell/logic/options_file.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/mainmenu/frmAbout.h"
#include "shell/mainmenu/shell_screens.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/frmSysInfo.h"
#include "shell/logic/leave_company.h"
#include "shell/screens/company_selection_hooks.h"
#include "shell/screens/main_menu_route.h"
#include "shell/screens/start_up.h"
#include "shell_test_support.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

using testing_shell::ShellTest;

class ScreensTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterShellScreens();  // the ways up to the batch, a new company's setup and the about box
    main_ = std::make_unique<MDIForm1>();
  }
  void TearDown() override {
    main_.reset();
    ShellTest::TearDown();
  }

  // Loads the start screen (its load searches) and returns it, or nullptr when its load
  // handed over to the data-path screen.
  frmCopyR* LoadStartScreen() {
    frmCopyR* start = Forms::Get<frmCopyR>();
    return start->IsLoaded() ? start : nullptr;
  }
  // Start screen, then its timer: the company selection screen.
  frmCoSelect* OpenCompanySelection() {
    frmCopyR* start = LoadStartScreen();
    EXPECT_NE(start, nullptr);
    if (!start) return nullptr;
    start->Timer1_Timer();
    return Forms::Find<frmCoSelect>();
  }
  static int ItemIndex(const frmCoSelect* screen, const String& text) {
    const auto& items = screen->TreeItems();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].text == text) return static_cast<int>(i);
    return -1;
  }
  void Select(frmCoSelect* screen, const String& text) {
    const int index = ItemIndex(screen, text);
    ASSERT_GE(index, 0) << text;
    ASSERT_TRUE(screen->SelectTreeItem(index));
  }

  std::unique_ptr<MDIForm1> main_;
};

TEST_F(ScreensTest, StartScreenLoadOpensLogReadsOptionsSearchesAndArmsTheTimer) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  ScriptedDialogs dialogs;
  frmCopyR* start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->TitleText(), "Tarnwick LIFO CALCULATION PROGRAM");
  EXPECT_EQ(start->VersionText(), "Version 5.4.14");
  EXPECT_EQ(main_->Caption(), "Tarnwick CALCULATION SOFTWARE");
  EXPECT_EQ(start->Timer1.Interval(), 2500);
  EXPECT_EQ(g.HoldFoundPath(0), InData("ACME"));
  EXPECT_EQ(g.HoldFoundFiles(1), InData("BETA"));
  EXPECT_EQ(g.HoldFoundPath(2), "");
  EXPECT_EQ(Lines(InProg("tarnwick.ini")).size(), 3u);
  EXPECT_EQ(g.IpicCheckBox1, 0);
  const auto log = Lines(InProg("TWSLogFile.txt"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].rfind("+++++++++++++++ SYSTEM STARTED Timer ++++++++++++++++", 0), 0u);
  EXPECT_EQ(CurrentDirectory(), Prog());

  // A rescan after a period close: the log goes on, the timer is short.
  Forms::Unload<frmCopyR>();
  g.PeriodsChanged = 1;
  start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Timer1.Interval(), 10);
  EXPECT_EQ(g.PeriodsChanged, 0);
  bool rescanLine = false;
  for (const String& line : Lines(InProg("TWSLogFile.txt")))
    rescanLine = rescanLine || line.rfind("+++++++++++++++ Main Form Load Timer ++++++++++++++++   ", 0) == 0;
  EXPECT_TRUE(rescanLine);
}

TEST_F(ScreensTest, TimerReadsCompaniesAndOpensTheCompanyTree) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  MakeCompany("GAMMA", "Gamma", "");  // no period: left out of the tree
  ScriptedDialogs dialogs;
  ScopedManualTime time;
  frmCopyR* start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  time.Advance(2499);  // the start screen stays up until its timer ticks
  EXPECT_TRUE(Forms::IsLoaded<frmCopyR>());
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  time.Advance(1);
  frmCoSelect* selection = Forms::Find<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());
  EXPECT_EQ(main_->Caption(), "COMPANY SELECTION MENU");
  EXPECT_EQ(g.HoldFoundPath(2), "b");
  EXPECT_EQ(g.PeriodsClosed, 0);

  // The tree from the machine's root down to the data folder, then one leaf per company.
  const auto& items = selection->TreeItems();
  const SplitCompanyPath dataParts = SplitCompanyFolderPath(InData("ACME"));
  ASSERT_EQ(items.size(), dataParts.folders.size() + 2);
  EXPECT_EQ(items[0].text, "/");
  EXPECT_EQ(items[0].indent, 0);
  const int leafIndent = static_cast<int>(dataParts.folders.size());
  EXPECT_EQ(items[leafIndent - 1].text, "data");
  EXPECT_EQ(items[leafIndent].text, "ACME - ACME INC. - 12/31/2023");
  EXPECT_EQ(items[leafIndent].indent, leafIndent);
  EXPECT_EQ(items[leafIndent + 1].text, "BETA - BETA CO - 6/30/2023");
  EXPECT_EQ(selection->Outline()->topLevelItemCount(), 1);
  EXPECT_TRUE(selection->Outline()->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(selection->BatchButtonVisible());
}

TEST_F(ScreensTest, ChoosingALeafOpensThatCompany) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  Select(selection, "BETA - BETA CO - 6/30/2023");
  selection->Command1_Click();
  EXPECT_EQ(g.WherePath, InData("BETA") + "/");
  EXPECT_EQ(g.DiskDriveDefault, g.WherePath);
  EXPECT_EQ(g.WhereFile, InData("BETA/coinfow.dat"));  // the setup file as spelled on disk
  EXPECT_EQ(g.CompanyName, "Beta Co");
  EXPECT_EQ(g.PeriodsClosed, 2);
  EXPECT_EQ(g.HoldGetCoinfoWhereFrom, "frmCoSelect-1");
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  auto* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FromQString(menu->Text1->text()), "Beta Co");
  EXPECT_EQ(FromQString(menu->Text3->text()), "Last Period Closed=6/30/2023");

  const auto log = Lines(InProg("TWSLogFile.txt"));
  auto at = std::find(log.begin(), log.end(),
                      " ........................ frmCoSelect Check HoldFoundPath..................... ");
  ASSERT_NE(at, log.end());
  ++at;
  EXPECT_EQ(*at, " WherePath =  " + InData("BETA") + "/");
}

// Another copy of the program closes a period while this one shows the list: the list
// shows the period the company's files hold now, when it is shown again and when it becomes
// active, with the same company selected; the copy opens the company at its new period.
TEST_F(ScreensTest, TheListShowsWhatAnotherCopyOfTheProgramClosed) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  Select(selection, "BETA - BETA CO - 6/30/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2024");  // the other copy's close
  selection->Form_Activate();
  EXPECT_GE(ItemIndex(selection, "BETA - BETA CO - 6/30/2024"), 0);
  EXPECT_LT(ItemIndex(selection, "BETA - BETA CO - 6/30/2023"), 0);
  EXPECT_EQ(FromQString(selection->Outline()->currentItem()->text(0)), "BETA - BETA CO - 6/30/2024");
  // Shown again after the main menu, without a new search.
  selection->Command1_Click();
  MakeCompany("ACME", "ACME INC.", "12/31/2024");
  Forms::Unload<frmMAIN>();
  selection = Forms::Get<frmCoSelect>();
  ASSERT_TRUE(selection->IsLoaded());
  EXPECT_GE(ItemIndex(selection, "ACME - ACME INC. - 12/31/2024"), 0);
}

// A double-click on a company opens it once; its second click, which arrives after the
// main menu took the list's place, presses nothing there. A click made later is the user's
// own and goes through.
TEST_F(ScreensTest, ADoubleClickOnACompanyPressesNothingOnTheMainMenu) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  const int index = ItemIndex(selection, "ACME - ACME INC. - 12/31/2023");
  ASSERT_GE(index, 0);
  QTreeWidget* tree = selection->Outline();
  QTreeWidgetItem* item = nullptr;
  for (QTreeWidgetItemIterator it(tree); *it && !item; ++it)
    if ((*it)->text(0) == QStringLiteral("ACME - ACME INC. - 12/31/2023")) item = *it;
  ASSERT_NE(item, nullptr);
  main_->show();
  selection->show();
  QApplication::processEvents();
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  ASSERT_EQ(tree->itemAt(at), item);

  auto send = [](QWidget* target, QEvent::Type type, QPoint pos, std::uint64_t stamp) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(stamp);
    QApplication::sendEvent(target, &event);
  };
  // The first click: its release reaches the list, whose click opens the company.
  const std::uint64_t t0 = 1'000'000;
  tree->setCurrentItem(item);
  send(tree->viewport(), QEvent::MouseButtonRelease, at, t0 + 60);
  emit tree->itemClicked(item, 0);
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  auto* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(g.CompanyName, "ACME INC.");

  // The second click lands on a main-menu button.
  QPushButton* button = menu->Command1;
  int presses = 0;
  const auto counted = QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
  const QPoint middle = button->rect().center();
  send(button, QEvent::MouseButtonPress, middle, t0 + 150);
  send(button, QEvent::MouseButtonDblClick, middle, t0 + 150);
  send(button, QEvent::MouseButtonRelease, middle, t0 + 210);
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(g.CompanyName, "ACME INC.");

  // A click of its own, after the double-click interval, presses the button.
  const std::uint64_t later = t0 + 60 + static_cast<std::uint64_t>(QApplication::doubleClickInterval()) + 500;
  QPushButton plain;
  int plainPresses = 0;
  QObject::connect(&plain, &QPushButton::clicked, [&plainPresses] { ++plainPresses; });
  plain.resize(80, 30);
  send(&plain, QEvent::MouseButtonPress, QPoint(40, 15), later);
  send(&plain, QEvent::MouseButtonRelease, QPoint(40, 15), later + 50);
  EXPECT_EQ(plainPresses, 1);
  EXPECT_FALSE(DroppingRestOfClick());
  QObject::disconnect(counted);
}

TEST_F(ScreensTest, ASetupFileThatCannotBeReadKeepsTheUserOnTheList) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  std::string bad = ReadText(std::string(TW_FIXTURES_DIR) + "/company/setup/malformed/coinfow.dat");
  bad += "Period name for last period closed:12/31/2011\r\n";
  WriteText(InData("BAD/coinfow.dat"), bad);
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  Select(selection, String("BAD - BAD CO - ") + kDamagedCompanyMark);
  selection->Command1_Click();
  EXPECT_FALSE(fileMessages_.empty());
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_FALSE(MainMenuLoaded());
}

// A company whose setup file is empty, cut short or damaged stays on the list, marked as
// damaged; choosing it shows the reader's message (the file and the line) and opens no
// half-empty main menu.
TEST_F(ScreensTest, DamagedSetupFilesAreListedAsDamagedAndTellWhy) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  const std::string whole = ReadText(InData("ACME/coinfow.dat"));
  struct Case {
    const char* folder;
    std::string bytes;
    String leaf;
    const char* says;
  } cases[] = {
      {"EMPTYCO", "", String("EMPTYCO - ") + kDamagedCompanyMark, "the file is empty"},
      {"CUTCO", whole.substr(0, whole.find("Pools data:")), String("CUTCO - ACME INC. - ") + kDamagedCompanyMark,
       "before the label of period 2"},
      {"WIDECO", ReadText(std::string(TW_FIXTURES_DIR) + "/company/setup/damaged/coinfow_label_overflow.dat"), "",
       "line 5"},
  };
  for (const Case& c : cases) WriteText(InData(String(c.folder) + "/coinfow.dat"), c.bytes);
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_GE(ItemIndex(selection, "ACME - ACME INC. - 12/31/2023"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    String leaf = c.leaf;
    for (const auto& item : selection->TreeItems())
      if (leaf.empty() && item.text.rfind(String(c.folder) + " - ", 0) == 0) leaf = item.text;
    EXPECT_NE(leaf.find(kDamagedCompanyMark), String::npos) << leaf;
    Select(selection, leaf);
    fileMessages_.clear();
    selection->Command1_Click();
    ASSERT_EQ(fileMessages_.size(), 1u);
    EXPECT_NE(fileMessages_[0].find("coinfow.dat"), String::npos) << fileMessages_[0];
    EXPECT_NE(fileMessages_[0].find(c.says), String::npos) << fileMessages_[0];
    EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
    EXPECT_FALSE(MainMenuLoaded());
  }
}

TEST_F(ScreensTest, SimilarCompanyNamesEachOpenThemselves) {
  MakeCompany("CO1", "One", "2023");
  MakeCompany("CO10", "Ten", "2023");
  for (const auto& [leaf, name] : std::vector<std::pair<String, String>>{{"CO1 - ONE - 2023", "One"}, {"CO10 - TEN - 2023", "Ten"}}) {
    ScriptedDialogs dialogs;
    UnloadMainMenu();
    frmCoSelect* selection = OpenCompanySelection();
    ASSERT_NE(selection, nullptr);
    Select(selection, leaf);
    selection->Command1_Click();
    EXPECT_EQ(g.CompanyName, name) << leaf;
    EXPECT_TRUE(MainMenuLoaded());
  }
}

TEST_F(ScreensTest, AFolderItemIsNoCompany) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  Select(selection, "data");
  g.DiskDriveDefault = "/previous/";
  dialogs.ExpectMsgBox(TextMatch::Any(), "You have not selected a Company.  Please select an entry with a Company name.", vbOK);
  selection->Command1_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_FALSE(MainMenuLoaded());
  EXPECT_EQ(g.DiskDriveDefault, "/previous/");
}

TEST_F(ScreensTest, IncompleteSetupAnsweredYesOpensExactlyTheFolderChosen) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  g.CompanyListPeriod(0).clear();  // ACME's period went missing
  g.DiskDriveDefault = InData("BETA") + "/";  // the company open before
  Select(selection, "ACME - ACME INC. - 12/31/2023");

  // Cancelled on the way: nothing opens, nothing changes.
  dialogs.ExpectMsgBox("INCOMPLETE COMPANY SETUP FILE", TextMatch::Contains("is not complete."), vbYes, vbYesNo + vbDefaultButton2);
  dialogs.ExpectMsgBox("New Company Setup", TextMatch::Contains("Choose the folder of the new company"), vbOK);
  dialogs.ExpectOpenFileCancel(TextMatch::Any());
  selection->Command1_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_FALSE(MainMenuLoaded());
  EXPECT_EQ(g.DiskDriveDefault, InData("BETA") + "/");

  // Answered through to a folder: that folder's company opens, not the previous one.
  MakeCompany("DELTA", "Delta", "2024");
  dialogs.ExpectMsgBox("INCOMPLETE COMPANY SETUP FILE", TextMatch::Any(), vbYes);
  dialogs.ExpectMsgBox("New Company Setup", TextMatch::Any(), vbOK);
  dialogs.ExpectOpenFile(TextMatch::Any(), InData("DELTA/coinfow.dat"));
  selection->Command1_Click();
  EXPECT_EQ(g.DiskDriveDefault, InData("DELTA") + "/");
  EXPECT_EQ(g.CompanyName, "Delta");
  EXPECT_EQ(g.HoldGetCoinfoWhereFrom, "frmCoSelect-2");
  EXPECT_TRUE(MainMenuLoaded());
  const FileDialogRequest& request = dialogs.Shown().back().fileRequest;
  EXPECT_EQ(request.initialDir, Data());
  EXPECT_EQ(request.fileName, "Coinfow.dat");

  // Answered No: the user stays.
  ScriptedDialogs again;
  selection = OpenCompanySelection();
  g.CompanyListPeriod(0).clear();
  Select(selection, "ACME - ACME INC. - 12/31/2023");
  again.ExpectMsgBox("INCOMPLETE COMPANY SETUP FILE", TextMatch::Any(), vbNo);
  selection->Command1_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
}

TEST_F(ScreensTest, ChoosingAFileThatIsNoSetupFileAsksToCreateANewCompany) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  WriteText(InData("NEWCO/readme.txt"), "x");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  g.CompanyName = "stale";
  dialogs.ExpectOpenFile(TextMatch::Any(), InData("NEWCO/readme.txt"));
  dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES",
                       "No Tarnwick data files exist in this folder.\r\n\r\n" + InData("NEWCO") +
                           "/\r\n\r\nSelect Yes to set up new company in this folder.",
                       vbYes,
                       vbYesNo + vbQuestion);
  selection->Command2_Click();
  EXPECT_EQ(g.NewCompanyFlag, 1);
  EXPECT_EQ(g.DiskDriveDefault, InData("NEWCO") + "/");
  EXPECT_EQ(g.WhereFile, InData("NEWCO/readme.txt"));
  EXPECT_EQ(g.CompanyName, "");
  EXPECT_EQ(g.PeriodsClosed, 0);
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());  // the new company's setup, over the selection
  EXPECT_FALSE(MainMenuLoaded());
  Forms::Unload<FrmCoInfoA>();

  // A setup file that is listed nowhere (below another data folder) opens directly.
  MakeCompanyAt(Prog(), "Elsewhere", "2020");
  dialogs.ExpectOpenFile(TextMatch::Any(), InProg("coinfow.dat"));
  selection->Command2_Click();
  EXPECT_EQ(g.CompanyName, "Elsewhere");
  EXPECT_TRUE(MainMenuLoaded());
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
}

// A new company's empty folder: chosen as a folder, or by the proposed name that is not
// there yet, it leads to the new-company question for that folder.
TEST_F(ScreensTest, AnEmptyFolderLeadsToTheNewCompanyQuestion) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  std::filesystem::create_directories(InData("EMPTY"));
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  for (const String& answer : {InData("EMPTY"), InData("EMPTY/Coinfow.dat")}) {
    SCOPED_TRACE(answer);
    g.NewCompanyFlag = 0;
    dialogs.ExpectOpenFile(TextMatch::Any(), answer);
    dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES", TextMatch::Contains(InData("EMPTY") + "/"), vbYes);
    selection->Command2_Click();
    EXPECT_EQ(g.NewCompanyFlag, 1);
    EXPECT_EQ(g.DiskDriveDefault, InData("EMPTY") + "/");
    EXPECT_EQ(g.WherePath, InData("EMPTY") + "/");
    EXPECT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
    Forms::Unload<FrmCoInfoA>();
  }
}

TEST_F(ScreensTest, BatchButtonShowsForHoldingCompaniesAndTheFolderKey) {
  struct Case {
    String company;
    bool gate;
    String ini;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"JEX Holding", false, "", true},
      {"Ajex Holding", false, "", true},
      {"Jex", false, "", false},
      {"Jex", true, "FOLDER = YES\r\n", true},
      {"Jex", false, "FOLDER = YES\r\n", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(root_ / "data" / "CO");
    std::filesystem::remove(root_ / "prog" / "sstarnwick.ini");
    std::filesystem::remove(root_ / "prog" / "tarnwick.ini");
    MakeCompany("CO", c.company, "2023");
    if (c.gate) WriteText(InProg("sstarnwick.ini"), "");
    if (!c.ini.empty()) WriteText(InProg("tarnwick.ini"), c.ini);
    ScriptedDialogs dialogs;
    Forms::Unload<frmCoSelect>();
    frmCoSelect* selection = OpenCompanySelection();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->BatchButtonVisible(), c.visible) << c.company << " " << c.ini;
    EXPECT_TRUE(selection->BatchButtonEnabled());
  }
}

TEST_F(ScreensTest, DownloadsMenuRewritesTheOptionsLineAndTheChecks) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->DownloadsOffChecked());
  selection->GlobalDisableDownloadsOn_Click();
  EXPECT_EQ(Lines(InProg("tarnwick.ini"))[1], "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = Yes");
  EXPECT_EQ(g.GlobalDisableDownloads, 1);
  EXPECT_TRUE(selection->DownloadsOnChecked());
  EXPECT_FALSE(selection->DownloadsOffChecked());
  selection->GlobalDisableDownloadsOff_Click();
  EXPECT_EQ(Lines(InProg("tarnwick.ini"))[1], "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO");
  EXPECT_TRUE(selection->DownloadsOffChecked());
}

TEST_F(ScreensTest, AboutBoxReturnsToCompanySelectionNotToAMainMenuWithoutACompany) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  // Hidden or shown by the screen itself, whatever the windows around it do offscreen.
  auto shown = [selection] {
    return selection->SubWindow() ? !selection->SubWindow()->isHidden() : !selection->isHidden();
  };
  selection->Show();
  ASSERT_TRUE(shown());
  selection->About_Click();
  // The list stays drawn behind the box, not to be used until its OK.
  EXPECT_TRUE(shown());
  EXPECT_FALSE(selection->isEnabled());
  auto* box = Forms::Find<frmAbout>();
  ASSERT_NE(box, nullptr);
  box->Command1_Click();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(selection->isEnabled());
  EXPECT_FALSE(Forms::IsLoaded<frmMAIN>());
}

// The batch, a new company's setup and the about box lie above the company selection and
// reach it only through the hooks they register. Before that, the controls leading there
// stay disabled and a folder without company files is reported, not offered as a new
// company; once registered, the next load enables them.
TEST_F(ScreensTest, WithoutTheScreensAboveItTheSelectionOffersNoWayThere) {
  RegisterCompanySelectionHooks({});
  MakeCompany("CO", "JEX Holding", "2023");  // a holding company shows the batch button
  WriteText(InData("NEWCO/readme.txt"), "x");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->BatchButtonVisible());
  EXPECT_FALSE(selection->BatchButtonEnabled());
  EXPECT_FALSE(selection->BatchMenuEnabled());
  EXPECT_FALSE(selection->AboutEnabled());
  selection->About_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmAbout>());
  dialogs.ExpectOpenFile(TextMatch::Any(), InData("NEWCO/readme.txt"));
  dialogs.ExpectMsgBox(TextMatch::Any(), "No Tarnwick data files exist in this folder.", vbOK, vbOKOnly + vbCritical);
  selection->Command2_Click();
  EXPECT_EQ(g.NewCompanyFlag, 0);
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());

  RegisterShellScreens();
  Forms::Unload<frmCoSelect>();
  selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(selection->BatchButtonEnabled());
  EXPECT_TRUE(selection->BatchMenuEnabled());
  EXPECT_TRUE(selection->AboutEnabled());
}

TEST_F(ScreensTest, RefreshSearchesAgainAndSpecifyDataPathShowsTheDataPathScreen) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  MakeCompany("AARDVARK", "Aardvark", "2022");
  selection->Refresh_Screen_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  frmCopyR* start = Forms::Find<frmCopyR>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Timer1.Interval(), 2500);
  EXPECT_EQ(g.HoldFoundPath(0), InData("AARDVARK"));
  start->Timer1_Timer();
  selection = Forms::Find<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  EXPECT_GE(ItemIndex(selection, "AARDVARK - AARDVARK - 2022"), 0);

  selection->ChangeData_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
  EXPECT_EQ(main_->Caption(), "SYSTEM INFORMATION UPDATE SCREEN");
  EXPECT_EQ(g.HoldFoundPath(1), "");
  EXPECT_EQ(g.HoldFoundPath(0), InData("AARDVARK"));  // entry 0 is kept
}

TEST_F(ScreensTest, ExitEndsTheProgram) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  main_->Show();
  selection->Show();
  ASSERT_TRUE(main_->isVisible());
  selection->Command3_Click();
  EXPECT_FALSE(main_->isVisible());
}

// An empty data folder is taken: the user is asked whether to set up a new company there
// (the company selection's folder choice, starting in the data folder) or to name another
// folder (the data-path screen).
TEST_F(ScreensTest, NothingFoundOffersANewCompanyOrAnotherFolder) {
  const String question = "No Company Information Files(CoInfow.Dat) exist in or beneath the " + Data() +
                          " Directory.\r\n\r\nClick Yes to set up a new company, or No to select another directory.";
  {
    SCOPED_TRACE("No: another folder");
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("NO COMPANY FOUND", question, vbNo);
    EXPECT_EQ(LoadStartScreen(), nullptr);
    EXPECT_EQ(g.StartupState, 7);
    EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
    EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
    EXPECT_EQ(CurrentDirectory(), Prog());
  }
  Forms::Unload<frmSysInfo>();
  g.StartupState = 0;
  {
    SCOPED_TRACE("Yes: the folder choice of a new company, cancelled");
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("NO COMPANY FOUND", question, vbYes);
    dialogs.ExpectOpenFileCancel(TextMatch::Any());
    EXPECT_EQ(LoadStartScreen(), nullptr);
    EXPECT_EQ(dialogs.Shown().back().fileRequest.initialDir, Data());
    EXPECT_FALSE(Forms::IsLoaded<frmSysInfo>());
    EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());  // offers the new company and the data path again
    EXPECT_EQ(CurrentDirectory(), Prog());
  }
}

TEST_F(ScreensTest, MoreThan200SubFoldersAreReportedAndTheFirst200Searched) {
  for (int i = 1; i <= 205; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d", i);
    std::filesystem::create_directories(root_ / "data" / name);
  }
  MakeCompany("F002", "Two", "2023");
  MakeCompany("F203", "Far", "2023");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       TextMatch::Contains("You have selected a folder that has more than 200 sub-folders!  Please use "
                                           "browse to reduce the selection. 205  " + Data()),
                       vbOK);
  frmCopyR* start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(g.HoldFoundPath(0), InData("F002"));
  EXPECT_EQ(g.HoldFoundPath(1), "");
  EXPECT_EQ(start->Timer1.Interval(), 2500);
}

TEST_F(ScreensTest, MoreCompaniesThanTheListHoldsAreCutWithAMessage) {
  for (int group = 0; group < 10; ++group) {
    for (int c = 0; c < 160; ++c) {
      char name[32];
      std::snprintf(name, sizeof name, "G%d/C%03d/coinfow.dat", group, c);
      WriteText(InData(name), "Company name:X\r\n");
    }
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("More than 1501 company folders exist in or beneath the " + Data()),
                       vbOK);
  frmCopyR* start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(g.HoldFoundPath(0), InData("G0/C000"));
  EXPECT_EQ(g.HoldFoundPath(1500), InData("G9/C060"));
  EXPECT_EQ(start->Timer1.Interval(), 2500);
}

TEST_F(ScreensTest, TimerWithOnlyIncompleteCompaniesGoesToTheDataPathScreen) {
  MakeCompany("GAMMA", "Gamma", "");
  ScriptedDialogs dialogs;
  frmCopyR* start = LoadStartScreen();
  ASSERT_NE(start, nullptr);
  start->Timer1_Timer();
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
}

// The texts name this system's own example folder and program, not a Windows drive and
// the Windows program file.
TEST_F(ScreensTest, ExamplesNameThisSystemsFolderAndProgram) {
  frmSysInfo* dataPath = Forms::Get<frmSysInfo>();
  ASSERT_NE(dataPath, nullptr);
  const QString hint = dataPath->HintText();
  EXPECT_FALSE(hint.contains(QStringLiteral("C:\\"))) << hint.toStdString();
  EXPECT_TRUE(hint.endsWith(QDir::toNativeSeparators(QDir::home().filePath(QStringLiteral("TARNWICK"))))) << hint.toStdString();
  frmAbout* about = Forms::Get<frmAbout>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->lblFolder->text(), QStringLiteral("Program file(tarnwick) folder:"));
}

TEST_F(ScreensTest, DataPathHelpOpensTheHelp) {
  WriteText(InProg("index.html"), "<html></html>");
  SetHelpFolder(ToQString(Prog()));
  std::vector<QUrl> opened;
  SetHelpOpener([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  frmSysInfo* screen = Forms::Get<frmSysInfo>();
  QAction* help = nullptr;
  for (QMenu* menu : screen->Menus())
    if (menu->title() == QStringLiteral("&Help")) help = menu->menuAction();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isEnabled());
  help->trigger();
  EXPECT_EQ(opened.size(), 1u);
  SetHelpOpener(nullptr);
  SetHelpFolder(QString());
}

TEST_F(ScreensTest, DataPathContinueChecksRemembersWritesAndSearches) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  g.HoldSysInfoData = Prog();
  for (long j = 1; j <= 4; ++j) g.DataFolderList(j) = InProg("old" + std::to_string(j));
  g.DataFolderList(3) = Data();
  WriteSysInfoFile();
  ScriptedDialogs dialogs;
  frmSysInfo* screen = Forms::Get<frmSysInfo>();
  EXPECT_EQ(screen->ComboText(), Prog());
  EXPECT_EQ(screen->ComboList(), (std::vector<String>{InProg("old2"), Data(), InProg("old4")}));

  // A folder that does not exist: message, nothing written, no search.
  const std::string before = ReadText(SysInfoFilePath());
  screen->SetComboText(InData("missing") + "/");
  dialogs.ExpectMsgBox("Folder Not Found",
                       "Folder " + InData("missing") + " does not exist!  Please select another folder", vbOK);
  screen->cmdContinuea_Click();
  EXPECT_EQ(ReadText(SysInfoFilePath()), before);
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());

  // A remembered folder confirmed again: at the top, once; then a new search.
  screen->SetComboText(Data() + "/");
  screen->cmdContinuea_Click();
  const auto lines = Lines(SysInfoFilePath());
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[2], "030Where Data files stored:" + Data());
  EXPECT_EQ(lines[3], Data());
  EXPECT_EQ(lines[4], InProg("old1"));
  EXPECT_EQ(lines[5], InProg("old2"));
  EXPECT_EQ(lines[6], InProg("old4"));
  EXPECT_EQ(g.HoldSysInfoData, Data());
  frmCopyR* start = Forms::Find<frmCopyR>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Timer1.Interval(), 2500);
  EXPECT_EQ(g.HoldFoundPath(0), InData("ACME"));
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());  // stays loaded beneath

  // Continue again rescans even while the start screen is still up.
  MakeCompany("ZED", "Zed", "2023");
  screen->cmdContinuea_Click();
  EXPECT_EQ(g.HoldFoundPath(1), InData("ZED"));
}

// After Continue the road moves on to the company selection: the data-path screen goes out
// of sight (still loaded) and stays so when the road goes on to the main menu.
TEST_F(ScreensTest, TheDataPathScreenGoesOutOfSightWhenTheRoadMovesOn) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  const auto hidden = [](Form* f) { return f->SubWindow() ? f->SubWindow()->isHidden() : f->isHidden(); };
  frmSysInfo* screen = Forms::Show<frmSysInfo>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(hidden(screen));
  screen->SetComboText(Data());
  screen->cmdContinuea_Click();
  frmCopyR* start = Forms::Find<frmCopyR>();
  ASSERT_NE(start, nullptr);
  start->Timer1_Timer();
  frmCoSelect* selection = Forms::Find<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  EXPECT_FALSE(hidden(selection));
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
  EXPECT_TRUE(hidden(screen));
  Select(selection, "ACME - ACME INC. - 12/31/2023");
  selection->Command1_Click();
  EXPECT_TRUE(!Forms::IsLoaded<frmSysInfo>() || hidden(screen));
}

TEST_F(ScreensTest, DataPathAcceptsADriveLetterMappedToThisMachine) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MapDrive("D:", Data());
  ScriptedDialogs dialogs;
  frmSysInfo* screen = Forms::Get<frmSysInfo>();
  screen->SetComboText("d:");
  screen->cmdContinuea_Click();
  UnmapDrive("D:");
  EXPECT_EQ(g.HoldSysInfoData, "d:\\");
  EXPECT_EQ(g.HoldFoundPath(0), InData("ACME"));
}

TEST_F(ScreensTest, BrowseUseThisPathAndEnterInTheFolderList) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  ScriptedDialogs dialogs;
  frmSysInfo* screen = Forms::Get<frmSysInfo>();
  screen->SetComboText(Data());
  EXPECT_FALSE(screen->BrowseVisible());
  screen->Command1_Click();
  EXPECT_TRUE(screen->BrowseVisible());
  EXPECT_EQ(screen->FolderList()->Path(), Data());
  ASSERT_TRUE(screen->FolderList()->SetPath(InData("ACME")));
  screen->Dir1_KeyPress(13);
  EXPECT_EQ(screen->ComboText(), InData("ACME"));
  screen->Command3_Click();
  EXPECT_FALSE(screen->BrowseVisible());

  screen->Command1_Click();
  ASSERT_TRUE(screen->FolderList()->SetPath(Data()));
  screen->Command2_Click();
  EXPECT_FALSE(screen->BrowseVisible());
  EXPECT_EQ(g.HoldSysInfoData, Data());
  EXPECT_TRUE(Forms::IsLoaded<frmCopyR>());

  screen->SetComboText(InData("gone"));
  dialogs.ExpectMsgBox(TextMatch::Any(), " File or path not found Please re-enter.", vbOK);
  std::filesystem::remove_all(root_ / "prog");  // the fall-back folder is gone as well
  screen->Command1_Click();
  std::filesystem::create_directories(root_ / "prog");
}

TEST_F(ScreensTest, StartUpChoosesTheFirstScreen) {
  ScriptedDialogs dialogs;
  // No system-information file: the data-path screen.
  RunStartUp();
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());
  Forms::UnloadAll();

  // A system-information file that cannot be read, or one of random bytes, is not used:
  // the user is told which file and why, once, and names the data folder again.
  std::filesystem::create_directories(root_ / "prog" / "TWSysInf.dat");
  dialogs.ExpectMsgBox("TWSysInf.dat", TextMatch::Contains(InProg("TWSysInf.dat") + " cannot be read"), vbOK,
                       vbOKOnly + vbExclamation);
  RunStartUp();
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
  Forms::UnloadAll();
  std::filesystem::remove_all(root_ / "prog" / "TWSysInf.dat");
  WriteText(InProg("TWSysInf.dat"), std::string("\x01\x9c\xffQ\x02\r\n\x7f\x00z", 11));
  dialogs.ExpectMsgBox("TWSysInf.dat", TextMatch::Contains(InProg("TWSysInf.dat") + " is damaged: line 1 holds"), vbOK,
                       vbOKOnly + vbExclamation);
  RunStartUp();
  EXPECT_TRUE(Forms::IsLoaded<frmSysInfo>());
  EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());  // no search of the program folder as the data folder
  EXPECT_EQ(dialogs.Remaining(), 0u);
  Forms::UnloadAll();
  std::filesystem::remove(root_ / "prog" / "TWSysInf.dat");

  // A readable file: the start screen searches its data folder.
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  g.HoldSysInfoData = Data();
  WriteSysInfoFile();
  g.HoldSysInfoData.clear();
  RunStartUp();
  frmCopyR* start = Forms::Find<frmCopyR>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->Timer1.Interval(), 2500);
  EXPECT_EQ(g.HoldFoundPath(0), InData("ACME"));
}

// A system-information file naming a data folder that is not there (a network drive not
// connected), a file, or "." (the program folder), or cut inside its data line: start-up
// says which folder or line and why, shows the data-path screen with the folder as the file
// names it, and neither searches nor writes anything, however many company folders the
// program folder holds. Once the drive is there, Continue takes it.
TEST_F(ScreensTest, StartUpSaysTheDataFolderIsNotThereAndWritesNothing) {
  std::filesystem::create_directories(InProg("DECOY").c_str());
  MakeCompanyAt(InProg("DECOY"), "DECOY INC.", "12/31/2023");
  WriteText(InData("bls/dates.bls"), "CPI AND PPI INDEX FILE RELEASE DATES\r\n");
  const String gone = InData("network");
  struct Case {
    const char* name;
    std::string line3;
    String says;
    String comboText;
  };
  const Case cases[] = {
      {"data folder not there", "030Where Data files stored:" + gone,
       InProg("TWSysInf.dat") + " names the data folder " + gone + ", which is not there", gone},
      {"data line cut", "030Where Data files ",
       InProg("TWSysInf.dat") + " is damaged: line 3 is cut short before the data folder", ""},
      {"data line naming a file", "030Where Data files stored:" + InData("bls/dates.bls"),
       InProg("TWSysInf.dat") + " names the data folder " + InData("bls/dates.bls") + ", which is not a folder",
       InData("bls/dates.bls")},
      {"data line of the current folder", "030Where Data files stored:.",
       InProg("TWSysInf.dat") + " names the data folder ., which is a relative folder", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(InProg("TWSysInf.dat"),
              "010File named twsysinf.dat\r\n020Where Program files stored:" + InProg("") + "\r\n" + c.line3 +
                  "\r\n" + InData("older") + "\r\n");
    const auto before = test_support::FolderSnapshot(root_);
    g.HoldSysInfoData.clear();  // as the program starts
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("TWSysInf.dat", TextMatch::Contains(c.says), vbOK, vbOKOnly + vbExclamation);
    RunStartUp();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    frmSysInfo* screen = Forms::Find<frmSysInfo>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Forms::IsLoaded<frmCopyR>());  // no search, of the program folder least of all
    EXPECT_TRUE(Trim(g.HoldFoundPath(0)).empty()) << g.HoldFoundPath(0);
    EXPECT_TRUE(g.HoldSysInfoData.empty()) << g.HoldSysInfoData;  // never the program folder
    EXPECT_EQ(screen->ComboText(), c.comboText);
    EXPECT_EQ(test_support::FolderSnapshot(root_), before);  // nothing written anywhere
    Forms::UnloadAll();
  }

  // The drive connected: Continue on the folder the file names searches it.
  WriteText(InProg("TWSysInf.dat"),
            "010File named twsysinf.dat\r\n020Where Program files stored:x\r\n030Where Data files stored:" + gone +
                "\r\n");
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("TWSysInf.dat", TextMatch::Contains("which is not there"), vbOK);
  RunStartUp();
  frmSysInfo* screen = Forms::Find<frmSysInfo>();
  ASSERT_NE(screen, nullptr);
  MakeCompany("network/ACME", "ACME INC.", "12/31/2023");
  screen->cmdContinuea_Click();
  EXPECT_EQ(g.HoldSysInfoData, gone);
  EXPECT_EQ(g.HoldFoundPath(0), InData("network/ACME"));
}

// The messages of start-up as a user sees them: set TW_SHOTS_DIR=<folder> and run under
// xvfb-run with QT_QPA_PLATFORM=xcb: a TWSysInf.dat of random bytes, one naming a data folder
// that is not there, one naming a file, then a program folder where the problem log cannot
// be written.
TEST_F(ScreensTest, StartUpMessagesLook) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  main_->showMaximized();
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  std::vector<std::string> asked;
  WriteText(InProg("TWSysInf.dat"), std::string("\x01\x9c\xffQ\x02\r\n\x7f\x00z", 11));
  test_support::AnswerNextQuestion(shots, asked, "start-damaged-sysinfo.png", QMessageBox::Ok);
  RunStartUp();
  Forms::UnloadAll();
  // A data line naming a folder that cannot be searched: the message, then the data-path
  // screen showing the folder as the file names it.
  const auto dataFolderShots = [&](const String& folder, const std::string& shot) {
    WriteText(InProg("TWSysInf.dat"), "010File named twsysinf.dat\r\n020Where Program files stored:" + InProg("") +
                                          "\r\n030Where Data files stored:" + folder + "\r\n" + InData("older") +
                                          "\r\n");
    g.HoldSysInfoData.clear();
    test_support::AnswerNextQuestion(shots, asked, shot + ".png", QMessageBox::Ok);
    RunStartUp();
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(shots) + "/" + shot + "-screen.png"));
    Forms::UnloadAll();
  };
  dataFolderShots(InData("network"), "start-data-folder-not-there");  // a network drive not connected
  WriteText(InData("bls/dates.bls"), "CPI AND PPI INDEX FILE RELEASE DATES\r\n");
  dataFolderShots(InData("bls/dates.bls"), "start-data-folder-a-file");
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  g.HoldSysInfoData = Data();
  WriteSysInfoFile();
  CloseProblemLog();
  g.LogFileNumber = 0;
  std::filesystem::remove(InProg("TWSLogFile.txt").c_str());
  std::filesystem::create_directories(InProg("TWSLogFile.txt").c_str());
  test_support::AnswerNextQuestion(shots, asked, "start-problem-log-not-writable.png", QMessageBox::Ok);
  RunStartUp();
  std::ofstream out(std::string(shots) + "/start-messages.txt");
  for (const std::string& a : asked) out << a << "\n\n";
  EXPECT_EQ(asked.size(), 4u);
  std::filesystem::remove_all(InProg("TWSLogFile.txt").c_str());
}

TEST_F(ScreensTest, TheOpenCompanysUnfinishedWorkIsDoneBeforeAnotherCompanyOrDataFolder) {
  MakeCompany("ACME", "ACME INC.", "12/31/2023");
  MakeCompany("BETA", "Beta Co", "6/30/2023");
  std::vector<String> folders;  // DiskDriveDefault and HoldSysInfoData as each step ran
  RegisterLeaveCompanyStep("test", [&] { folders.push_back(g.DiskDriveDefault + " | " + g.HoldSysInfoData); });
  ScriptedDialogs dialogs;
  frmCoSelect* selection = OpenCompanySelection();
  ASSERT_NE(selection, nullptr);
  g.DiskDriveDefault = InData("ACME") + "/";
  const String before = g.DiskDriveDefault + " | " + g.HoldSysInfoData;
  Select(selection, "BETA - BETA CO - 6/30/2023");
  selection->Command1_Click();
  EXPECT_EQ(folders, (std::vector<String>{before}));  // still the company being left
  EXPECT_EQ(g.DiskDriveDefault, InData("BETA") + "/");

  // The data-path screen: only a folder that is taken leaves the company.
  folders.clear();
  frmSysInfo* screen = Forms::Get<frmSysInfo>();
  screen->SetComboText(InData("missing"));
  dialogs.ExpectMsgBox("Folder Not Found", TextMatch::Any(), vbOK);
  screen->cmdContinuea_Click();
  EXPECT_TRUE(folders.empty());
  const String open = g.DiskDriveDefault + " | " + g.HoldSysInfoData;
  screen->SetComboText(Data());
  screen->cmdContinuea_Click();
  EXPECT_EQ(folders, (std::vector<String>{open}));
  RegisterLeaveCompanyStep("test", nullptr);
}

}  // namespace
}  // namespace tw
