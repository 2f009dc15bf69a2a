// The download choice frmBLS: which part of the download list each button keeps, and the
// download it starts from the IPIC menu against a local FTP server (Debian's pyftpdlib on
// 127.0.0.1, see tests/ipic/indexfiles/ftp_test_server.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>

#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/menu/frmBLS.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/download_choice.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/menu_targets.h"
#include "tests/ipic/indexfiles/ftp_test_server.h"
#include "tests/ipic/indexfiles/index_files_support.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_mainmenu::MainMenuTest;
using test_support::FtpServer;

// Entry 0 is the release schedule, 1 to 5 are the CPI files and 6 to 10 the PPI files. The tests
// depend on these positions. The index years fit the fixture's fixed clock, December 2025, because
// the screen test expects the opened menu to hold exactly this list.
const std::vector<String> kFullList = {"dates.bls",   "indx2025.cpi", "indx2024.cpi", "indx2023.cpi",
                                       "catname.cpi", "blswts.cpi",   "indx2025.ppi", "indx2024.ppi",
                                       "indx2023.ppi", "catname.ppi", "blswts.ppi"};

std::vector<String> List() {
  std::vector<String> out;
  for (long i = 0; i <= 10; ++i) out.push_back(g.IndexFileList(i));
  return out;
}

// The list must have at least eleven entries, as the vector is indexed without a bounds check.
void SetList(const std::vector<String>& list) {
  g.IndexFileList.ReDim(-1, 10);
  for (long i = 0; i <= 10; ++i) g.IndexFileList(i) = list[static_cast<size_t>(i)];
}

// Calls the choice logic directly, without a screen, and compares the whole shared list, the
// return value and the AutoDownloadOff flag after each choice.
TEST(DownloadChoice, EachButtonKeepsItsPartOfTheList) {
  struct Case {
    IndexDownloadChoice choice;
    // Indexes into kFullList. An entry not named here must end up empty in its own place, with
    // nothing moved up to fill the gap.
    std::vector<long> kept;  // entries left
    bool runs;
    Integer autoDownloadOff;
  };
  // Nothing blanks only the schedule entry and leaves the ten file names standing. That empty
  // entry 0 goes with a false return, and the flag stays 0.
  const std::vector<Case> cases = {
      {IndexDownloadChoice::CpiOnly, {0, 1, 2, 3, 4, 5}, true, 1},
      {IndexDownloadChoice::PpiOnly, {0, 6, 7, 8, 9, 10}, true, 1},
      {IndexDownloadChoice::Both, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true, 1},
      {IndexDownloadChoice::Nothing, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, 0},
  };
  for (const Case& c : cases) {
    SetList(kFullList);
    // Starts from 0 so that a 1 afterwards can only come from the call.
    g.AutoDownloadOff = 0;
    EXPECT_EQ(ChooseIndexDownload(c.choice), c.runs);
    // Eleven empty strings, then the kept names are put back at their own index. For PpiOnly, 1 to
    // 5 stay empty and indx2025.ppi is still entry 6.
    std::vector<String> expected(11);
    for (long i : c.kept) expected[static_cast<size_t>(i)] = kFullList[static_cast<size_t>(i)];
    EXPECT_EQ(List(), expected);
    EXPECT_EQ(g.AutoDownloadOff, c.autoDownloadOff);
  }
  // An empty release-schedule entry: nothing is fetched, whatever the button.
  for (IndexDownloadChoice choice : {IndexDownloadChoice::CpiOnly, IndexDownloadChoice::PpiOnly, IndexDownloadChoice::Both}) {
    // Refilled on each pass, since the call before may have blanked entries.
    SetList(kFullList);
    g.IndexFileList(0).clear();
    EXPECT_FALSE(ChooseIndexDownload(choice));
  }
  // The list and the flag live in the shared state, so they are reset for the tests that run after
  // this one in the same process.
  ResetSharedState();
}

class DownloadChoiceScreenTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    g.CompanyName = "ACME SUPPLY";
    main_ = std::make_unique<MDIForm1>();
    main_->showMaximized();
    RegisterIpicMenuScreens();
    RegisterIpicSettingsScreens();
    (void)GetIpicInfo();
    // Set after the settings are read and before they are written, so that ipicinfw.dat itself
    // allows downloads and a later read of it does not turn them off.
    g.DisableWebDownloads = 0;
    ASSERT_TRUE(WriteIpicInfo().ok);
    ResetIndexFileChecks();
  }
  void TearDown() override {
    // The main window goes before the base fixture takes down what was set up ahead of it, the
    // reverse of SetUp.
    main_.reset();
    MainMenuTest::TearDown();
  }
  // The menu as the main menu's IPIC button opens it: no index files anywhere, so the
  // download choice shows.
  frmBLS* OpenFromTheMainMenu() {
    ShowIpicMenu();
    return Forms::Find<frmBLS>();
  }
  // As a member, the clock is fixed before SetUp runs and outlasts main_, which is declared after
  // it. The date is also the first one in the schedule line that the download test serves.
  ScopedFixedClock clock_{DateSerial(2025, 12, 11)};
  std::unique_ptr<MDIForm1> main_;
};

TEST_F(DownloadChoiceScreenTest, ShownOverTheMenuExitLeavesEverythingAsItWas) {
  ScriptedDialogs dialogs;
  frmBLS* choice = OpenFromTheMainMenu();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_EQ(choice->Caption(), "Download CPI or PPI files?");
  EXPECT_EQ(choice->GetWindowState(), WindowState::Maximized);
  EXPECT_EQ(FromQString(choice->Label1->text()), kDownloadChoiceLabel1);
  EXPECT_EQ(FromQString(choice->Command1->text()), "Download CPI index files only");
  EXPECT_EQ(FromQString(choice->Command2->text()), "Download PPI index files only");
  EXPECT_EQ(FromQString(choice->Command3->text()), "Download both CPI and PPI index files");
  EXPECT_EQ(FromQString(choice->Command4->text()), "Exit without downloading");
  EXPECT_FALSE(choice->Label2->isVisibleTo(choice) || choice->Text1->isVisibleTo(choice));
  EXPECT_EQ(List(), kFullList);
  const String caption = main_->Caption();
  g.AutoDownloadOff = 0;
  choice->Command4->click();
  EXPECT_FALSE(Forms::IsLoaded<frmBLS>());
  // The button has the same effect as IndexDownloadChoice::Nothing: entry 0 is emptied and the
  // flag is untouched.
  EXPECT_EQ(g.IndexFileList(0), "");
  EXPECT_EQ(g.AutoDownloadOff, 0);
  EXPECT_EQ(main_->Caption(), caption);
  EXPECT_FALSE(fs::exists(root_ / "prog" / "ftp.log"));

  // The download's progress shows on the choice while it is open.
  choice = OpenFromTheMainMenu();
  // The first form was unloaded by its Exit button, so the pointer has to be fetched again.
  ASSERT_NE(choice, nullptr);
  Forms::Find<frmIpicMenu>()->ShowBlsDownloadText("Downloading file: dates.bls");
  EXPECT_TRUE(choice->Label2->isVisibleTo(choice) && choice->Text1->isVisibleTo(choice));
  EXPECT_EQ(FromQString(choice->Text1->text()), "Downloading file: dates.bls");
}

TEST_F(DownloadChoiceScreenTest, CpiOnlyFetchesTheScheduleAndTheFiveCpiFilesOnce) {
  ScriptedDialogs dialogs;
  frmBLS* choice = OpenFromTheMainMenu();
  ASSERT_NE(choice, nullptr);
  // The server holds every file of the list.
  for (const String& name : kFullList) {
    // The schedule gets a line for November 2025, while the other names get generic server
    // content.
    const std::string text = name == "dates.bls" ? test_support::Schedule({test_support::ScheduleLine(
                                                       "Nov", 2025, "12-11-2025", "12-10-2025")})
                                                 : test_support::ServerFile(name);
    WriteText((root_ / "srv" / "www" / "bls2010" / name).string(), text);
  }
  FtpServer server(root_ / "srv", root_);
  ASSERT_GT(server.Port(), 0);
  // Written once the server runs, because its port is known only then, and before the click that
  // starts the download.
  WriteText(InProg("indexdownload.ini"), "HOST = 127.0.0.1\r\nPORT = " + std::to_string(server.Port()) + "\r\n");
  dialogs.ExpectMsgBox(TextMatch::Any(), "Update of CPI or PPI files from Tarnwick Web site Completed!", vbOK);
  choice->Command1->click();
  dialogs.Verify();
  EXPECT_FALSE(Forms::IsLoaded<frmBLS>());
  // After the download the user is on the IPIC menu, which lists what arrived.
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(main_->Caption(), IpicMenuMainCaption());
  EXPECT_EQ(menu->F1Book1->Book().TextRC(2, 1), "indx2025.cpi");
  std::vector<std::string> fetched;
  int logins = 0;
  for (const std::string& line : server.Log()) {
    // rfind with position 0 matches only at the start of the line, so this is a prefix test.
    if (line.rfind("RETR", 0) == 0) fetched.push_back(line);
    if (line.rfind("USER", 0) == 0) ++logins;
  }
  // Order counts here: the schedule comes first, then entries 1 to 5 as they stand in the list.
  EXPECT_EQ(fetched, (std::vector<std::string>{"RETR /www/bls2010/dates.bls", "RETR /www/bls2010/indx2025.cpi",
                                               "RETR /www/bls2010/indx2024.cpi", "RETR /www/bls2010/indx2023.cpi",
                                               "RETR /www/bls2010/catname.cpi", "RETR /www/bls2010/blswts.cpi"}));
  EXPECT_EQ(logins, 1);  // no second download after the survey that follows
  EXPECT_TRUE(fs::exists(root_ / "prog" / "bls" / "blswts.cpi"));
  // The server holds this file too, so its absence comes from the choice and not from a failed
  // fetch.
  EXPECT_FALSE(fs::exists(root_ / "prog" / "bls" / "catname.ppi"));
  EXPECT_EQ(g.AutoDownloadOff, 1);
}

}  // namespace
}  // namespace tw
