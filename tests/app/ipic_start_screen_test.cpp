// The data input screen's Start on the sample company HarborHardware, as a user runs it:
// the workbook loaded through the IPIC menu's load button, Start pressed, the calculation
// run with the meter, and the reports window of the run in place of the screen. The
// sample index files cover 2015 to 2017; the company's period is 2023, so the program
// folder gets the 2015 and 2016 PPI files again under the years 2022 and 2023.
// TW_IPIC_START_SHOTS=<folder> keeps screenshots of the screen while the run goes on and of
// the reports after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "controls/brmeter/meter.h"
#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/indexfiles/frmIpicMenu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Answers every question with its first button and the Open dialog with `file`; notes
// each question's title.
class Answering : public DialogService {
 public:
  String file;
  std::vector<std::string> titles;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    titles.push_back(title + ": " + prompt.substr(0, 80));
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Chosen(file); }
};

// A copy of an index file with its title's and month labels' year changed.
void Relabel(const fs::path& from, const fs::path& to, const std::string& oldYear, const std::string& newYear) {
  std::ifstream in(from, std::ios::binary);
  std::ostringstream out;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (n <= 2) {
      for (std::size_t at = line.find(oldYear); at != std::string::npos; at = line.find(oldYear, at + 4))
        line.replace(at, 4, newYear);
    }
    out << line << '\n';
  }
  std::ofstream(to, std::ios::binary) << out.str();
}

class IpicStartScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prog = data.path() + "/prog";
    fs::create_directories(prog + "/bls");
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", data.path() + "/HarborHardware");
    const fs::path bls = fs::path(TW_SOURCE_DIR) / "sample-data/bls";
    for (const auto& entry : fs::directory_iterator(bls)) fs::copy_file(entry.path(), prog + "/bls/" + entry.path().filename().string());
    Relabel(bls / "indx2015.ppi", prog + "/bls/indx2022.ppi", "2015", "2022");
    Relabel(bls / "indx2016.ppi", prog + "/bls/indx2023.ppi", "2016", "2023");
    fs::current_path(prog);
    ResetSharedState();
    g.HoldSysInfoProg = prog;
    g.HoldSysInfoData = data.path();
    g.ProgramVersion = kProgramVersion;
    g.WherePath = g.DiskDriveDefault = data.path() + "/HarborHardware/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "sample";
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(GetIpicInfo().ok);
    g.IpicCheckBox1 = 0;
    g.HoldIpicButton = 2;  // Load Different EXCEL Data Input File
    g.DISDontAutoLoadOption = 2;
    dialogs.file = g.DiskDriveDefault + "IPICDataInput2023.xlsx";
    previous = SetDialogService(&dialogs);
    RegisterProgramScreens();
    frame.resize(1400, 900);
    frame.showMaximized();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetDialogService(previous);
    CloseProblemLog();
    ClearMenuTargets();
    ResetSharedState();
  }

  frmIpicData* OpenScreen() {
    frmIpicMenu* menu = ShowIpicMenu();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return nullptr;
    dialogs.titles.clear();  // the menu's own notes on the index files
    menu->Command11_Click();  // Load Different EXCEL Data Input File
    frmIpicData* screen = Forms::Find<frmIpicData>();
    if (screen != nullptr) {
      EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    }
    return screen;
  }

  testing::TempDir data;
  std::string prog;
  Answering dialogs;
  DialogService* previous = nullptr;
  ScopedFixedClock clock{DateSerial(2024, 2, 20)};
  MDIForm1 frame;
};

TEST_F(IpicStartScreenTest, StartRunsTheCalculationAndOpensTheReportsOfTheRun) {
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Command3->isEnabled());
  EXPECT_FALSE(screen->BRMeter1->isVisible());

  // What the screen is like while the calculation runs: the first time the run lets the
  // window repaint, the timer looks at it and tries the close box.
  struct During {
    bool seen = false, running = false, startEnabled = true, exitEnabled = true, meterShown = false;
    bool stillLoaded = false;
  } during;
  QTimer::singleShot(0, screen, [&] {
    if (during.seen) return;
    during.seen = true;
    during.running = screen->Running();
    during.startEnabled = screen->Command3->isEnabled();
    during.exitEnabled = screen->Command4->isEnabled();
    during.meterShown = screen->BRMeter1->isVisible();
    if (const char* shots = std::getenv("TW_IPIC_START_SHOTS")) {
      frame.grab().save(QString::fromStdString(std::string(shots) + "/start-running.png"));
    }
    screen->close();
    during.stillLoaded = Forms::Find<frmIpicData>() == screen;
  });
  screen->Command3_Click();

  for (const auto& t : dialogs.titles) ADD_FAILURE() << "asked: " << t;
  EXPECT_EQ(screen->LastStartOutcome(), StartOutcome::ScanDone);
  EXPECT_EQ(screen->LastRoute(), RunRoute::Reports);
  EXPECT_EQ(g.IpicYear, 2023);
  EXPECT_TRUE(g.IpicRunErrors.empty());
  // The meter went to 100 and is put away.
  EXPECT_EQ(screen->BRMeter1->PercentValue(), 100);
  EXPECT_TRUE(screen->BRMeter1->ShowPercent());
  EXPECT_FALSE(screen->BRMeter1->isVisible());
  EXPECT_FALSE(screen->Running());
  // The reports window of the run is open.
  // The reports window of the run has taken the screen's place, and stays in front: the
  // screen's going is not a leaving for the IPIC menu.
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), reports);
  if (const char* shots = std::getenv("TW_IPIC_START_SHOTS")) {
    frame.grab().save(QString::fromStdString(std::string(shots) + "/start-reports.png"));
  }
  // While it ran: commands off, the meter shown, the close box refused.
  ASSERT_TRUE(during.seen);
  EXPECT_TRUE(during.running);
  EXPECT_FALSE(during.startEnabled);
  EXPECT_FALSE(during.exitEnabled);
  EXPECT_TRUE(during.meterShown);
  EXPECT_TRUE(during.stillLoaded);
  // The run's host is gone with the run.
  EXPECT_EQ(SetIpicRunHooks(nullptr), nullptr);
}

TEST_F(IpicStartScreenTest, ARunWithoutItsIndexFileGoesBackToTheIpicMenu) {
  fs::remove(prog + "/bls/indx2023.ppi");
  fs::remove(prog + "/bls/indx2022.ppi");
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  screen->Command3_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.IpicYear, 0);
  ASSERT_EQ(dialogs.titles.size(), 1u);  // the run said why it stopped
  EXPECT_EQ(dialogs.titles[0].rfind("MISSING INDEX FILE: The indx2023.ppi index file cannot be found.", 0), 0u);
  ASSERT_NE(Forms::Find<frmIpicMenu>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmIpicMenu>());
  EXPECT_EQ(SetIpicRunHooks(nullptr), nullptr);
}

}  // namespace
}  // namespace tw
