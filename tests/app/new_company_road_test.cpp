// A new user's road through the program's screens, as wired by the program itself: from an
// empty folder chosen on the company selection (or, on a new installation, from the data
// folder named on the data-path screen), through the company setup with two pools based in
// period 1, the base history typed into the history editor, the first period's inputs on
// Screen 3, to the closed first period.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <map>
#include <string>

#include "app_test_support.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/frmRpt16.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmSysInfo.h"
#include "shell/screens/start_up.h"
#include "core/startup/sysinfo.h"
#include "tests/support/other_user.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

class NewCompanyRoadTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    std::filesystem::create_directories(root_ / "data" / "NEWCO");
    g.HoldSysInfoData = (root_ / "data").string();
  }
  String Folder() const { return (root_ / "data" / "NEWCO").string(); }

  // The company selection's choice of the empty folder `Folder()`, answered Yes to the
  // new-company question: the company setup of the new company is open.
  FrmCoInfoA* ChooseTheNewCompanysFolder(ScriptedDialogs& dialogs) {
    frmCoSelect* selection = Forms::Show<frmCoSelect>();
    if (selection == nullptr) return nullptr;
    dialogs.ExpectOpenFile(TextMatch::Any(), Folder());
    dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES", TextMatch::Any(), vbYes);
    selection->Command2_Click();
    return Forms::Find<FrmCoInfoA>();
  }

  // From the company setup of the new company in `Folder()` to its closed first period.
  void SetUpAndCloseTheFirstPeriod(ScriptedDialogs& dialogs) {
    FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
    ASSERT_NE(setup, nullptr);
    // 2. Company setup: a name, one closed period (the base period), two pools based in it.
    setup->CiInf60->setText(QStringLiteral("Road Test Supply"));
    setup->CiInf61->setText(QStringLiteral("1"));
    setup->CiInf61_LostFocus();
    WorkbookGrid& sheets = setup->Book();
    ASSERT_TRUE(sheets.UserEdit(1, 1, "Hardware"));
    ASSERT_TRUE(sheets.UserEdit(2, 1, "Paint"));
    setup->Command3_Click();  // on to the periods sheet
    ASSERT_EQ(sheets.Sheet(), kPeriodsSheet);
    ASSERT_TRUE(sheets.UserEdit(1, 1, "12/31/2023"));
    ASSERT_TRUE(sheets.UserEdit(2, 1, "12/31/2024"));
    sheets.UserDoubleClick(1, 2);
    sheets.UserDoubleClick(1, 3);
    setup->cmdContinuea_Click();
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    frmMAIN* menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(FromQString(menu->Text1->text()), "Road Test Supply");
    EXPECT_EQ(g.PeriodsClosed, 1);
    EXPECT_EQ(g.PoolBasePeriod(1), 1);
    EXPECT_EQ(g.PoolBasePeriod(2), 1);

    // 3. The base history of both pools, typed into the history editor and saved.
    dialogs.ExpectMsgBox("No LIFO history file exists", "Do you want to create history file?", vbYes);
    menu->Command16_Click();  // Input/Edit Historical Data
    frmRpt16* editor = Forms::Find<frmRpt16>();
    ASSERT_NE(editor, nullptr);
    WorkbookGrid& history = editor->Book();
    ASSERT_EQ(history.NumSheets(), 3);  // pools 1 and 2 and the combined sheet
    const double baseCost[] = {100000, 50000};
    for (Long sheet = 1; sheet <= 2; ++sheet) {
      SCOPED_TRACE(sheet);
      history.UserSelectSheet(sheet);
      ASSERT_TRUE(history.UserEdit(7, 2, Format(baseCost[sheet - 1], "0")));
      // One entry is enough to calculate: the index of the base period is 1.
      ASSERT_TRUE(editor->Calculate->isEnabled());
      ASSERT_TRUE(history.UserEdit(7, 3, "1"));
      editor->Calculate->trigger();
      ASSERT_TRUE(editor->SaveNewData->isEnabled());
      editor->SaveNewData->trigger();
      EXPECT_FALSE(editor->SaveNewData->isEnabled());
    }
    editor->ReturnToMainMenu();
    ASSERT_FALSE(Forms::IsLoaded<frmRpt16>());
    ASSERT_TRUE(menu->Command11->isVisibleTo(menu));
    ASSERT_TRUE(menu->Command11->isEnabled());

    // 4. The first period's inputs on Screen 3, then its close.
    // The inputs file of the base period is proposed; Open takes it.
    dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", LifoInputsFileNameForLabel(Folder() + "/", "12/31/2023"));
    menu->Command11_Click();
    frmScreen3* screen3 = Forms::Find<frmScreen3>();
    ASSERT_NE(screen3, nullptr);
    WorkbookGrid& inputs = screen3->Book();
    ASSERT_TRUE(inputs.UserEdit(7, 4, "110000"));
    ASSERT_TRUE(inputs.UserEdit(7, 6, "1.05"));
    ASSERT_TRUE(inputs.UserEdit(9, 4, "48000"));
    ASSERT_TRUE(inputs.UserEdit(9, 6, "1.02"));
    dialogs.ExpectSaveFile("SAVE LIFO CURRENT DATA FILE", LifoInputsFileNameForLabel(Folder() + "/", "12/31/2024"));
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    screen3->Command3_Click();
    EXPECT_TRUE(messages_.empty()) << messages_.front();

    // The first period is closed: the company moved on and each pool has its layer.
    EXPECT_EQ(g.PeriodsClosed, 2);
    EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
    EXPECT_EQ(FromQString(menu->Text3->text()).rfind("Last Period Closed", 0), 0u);
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 110000);
    EXPECT_NEAR(g.InventoryAtBase(2), 110000 / 1.05, 0.5);
    g.CurrentPool = 2;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 48000);
  }
};

TEST_F(NewCompanyRoadTest, FromAnEmptyFolderToAClosedFirstPeriod) {
  ScriptedDialogs dialogs;

  // 1. The empty folder, chosen on the company selection, leads to the new-company question.
  ASSERT_NE(ChooseTheNewCompanysFolder(dialogs), nullptr);

  SetUpAndCloseTheFirstPeriod(dialogs);
}

// Every file below `folder`, with its bytes.
std::map<std::string, std::string> FilesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = test_support::RawFileBytes(entry.path());
  }
  return files;
}

// A colleague (another member of the office folder, who may rename what it holds) renames the
// folder chosen for a new company aside and another folder of the user's into its place
// while the user fills in the company setup. Main Menu writes nothing into the folder now at
// that name, whether it is empty or holds another company of the user's, nor into the folder
// chosen; it says why, naming the folder, and the setup stays open with what was typed.
TEST_F(NewCompanyRoadTest, AFolderRenamedIntoTheChosenFoldersPlaceGetsNothingWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const std::filesystem::path data = root_ / "data";
  const std::filesystem::path chosen = data / "NEWCO";
  const std::filesystem::path aside = data / "NEWCO.aside";
  const std::filesystem::path own = data / "PRIVATE";
  ASSERT_EQ(::chmod(data.c_str(), 0777), 0);  // the office folder: its members may rename what it holds
  struct Case {
    const char* name;
    bool holdsACompany;  // the user's folder holds another company's setup file
  };
  for (const Case& c : {Case{"an empty folder of the user's", false}, Case{"another company of the user's", true}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(chosen);
    std::filesystem::create_directories(own);
    if (c.holdsACompany) {
      std::filesystem::copy_file(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware" / "coinfow.dat",
                                 own / "coinfow.dat");
    }
    const std::map<std::string, std::string> ownBefore = FilesBelow(own);
    ScriptedDialogs dialogs;
    FrmCoInfoA* setup = ChooseTheNewCompanysFolder(dialogs);
    ASSERT_NE(setup, nullptr);
    setup->CiInf60->setText(QStringLiteral("Created Co"));
    ASSERT_TRUE(setup->Book().UserEdit(1, 1, "Hardware"));

    testsupport::AsOtherUser([&] {
      std::filesystem::rename(chosen, aside);
      std::filesystem::rename(own, chosen);
    });
    messages_.clear();
    setup->cmdContinuea_Click();
    EXPECT_EQ(Forms::Find<FrmCoInfoA>(), setup);  // the setup stays open
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("the folder " + Folder() + " is not as it was when it was chosen for the new company"),
              std::string::npos)
        << messages_[0];
    // Nothing was written into the folder now at the chosen name, nor into the one chosen.
    std::map<std::string, std::string> ownNow;
    for (const auto& [path, bytes] : FilesBelow(chosen)) {
      ownNow[(own / std::filesystem::path(path).lexically_relative(chosen)).string()] = bytes;
    }
    EXPECT_EQ(ownNow, ownBefore);
    EXPECT_TRUE(std::filesystem::is_empty(aside));
    Forms::UnloadAll();
    std::filesystem::remove_all(chosen);
    std::filesystem::remove_all(aside);
  }
}

// Another file chosen in a folder that holds a company's setup file sets no new company up
// over it: the user is told, no setup screen opens, and the setup file stays as it was.
TEST_F(NewCompanyRoadTest, AnotherFileChosenBesideACompanysSetupFileSetsNoNewCompanyUp) {
  const std::filesystem::path setupFile = root_ / "data" / "NEWCO" / "coinfow.dat";
  std::filesystem::copy_file(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware" / "coinfow.dat",
                             setupFile);
  const std::string before = test_support::RawFileBytes(setupFile);
  ScriptedDialogs dialogs;
  frmCoSelect* selection = Forms::Show<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  dialogs.ExpectOpenFile(TextMatch::Any(), Folder() + "/notes.txt");
  dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES",
                       TextMatch::Contains(Folder() + "/ holds a company setup file already"), vbOK);
  selection->Command2_Click();
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_EQ(test_support::RawFileBytes(setupFile), before);
}

// A new installation: no TWSysInf.dat, an empty data folder typed on the data-path screen;
// the search finds no company and the user sets up the first one in that folder.
TEST_F(NewCompanyRoadTest, ANewInstallationSetsUpItsFirstCompanyInAnEmptyDataFolder) {
  ASSERT_FALSE(std::filesystem::exists(root_ / "prog" / kSysInfoFileName));
  g.HoldSysInfoData.clear();
  ScriptedDialogs dialogs;
  RunStartUp();
  frmSysInfo* dataPath = Forms::Find<frmSysInfo>();
  ASSERT_NE(dataPath, nullptr);
  ASSERT_TRUE(dataPath->IsLoaded());
  dataPath->SetComboText(Folder());
  dialogs.ExpectMsgBox("NO COMPANY FOUND", TextMatch::Contains(Folder() + " Directory."), vbYes);
  dialogs.ExpectOpenFile(TextMatch::Any(), Folder());  // the folder itself, chosen as such
  dialogs.ExpectMsgBox("CREATE NEW Tarnwick COMPANY DATA FILES", TextMatch::Any(), vbYes);
  dataPath->cmdContinuea_Click();
  EXPECT_EQ(dialogs.Shown()[1].fileRequest.initialDir, Folder());
  EXPECT_EQ(g.HoldSysInfoData, Folder());
  EXPECT_TRUE(std::filesystem::exists(root_ / "prog" / kSysInfoFileName));
  EXPECT_EQ(g.DiskDriveDefault, Folder() + "/");
  SetUpAndCloseTheFirstPeriod(dialogs);
}

}  // namespace
}  // namespace tw
