// A member of an office reaches a company through a folder the members may write and pass but
// not list (02730), and a file of it is spelt in another case than the program asks for: it
// cannot be looked for there. The IPIC roads that would act on its absence say instead that
// it could not be looked for, naming the folder, and write nothing: the base layer made from
// the calculation (never a new history beside the old one), the pool cost complements (never
// the current folder's file in place of the company's), the IPIC menu's load buttons (never
// sent to make new settings), the message of a data workbook that could not be read, and the
// IPIC menu's buttons for saved reports and index files (which stay, for what they open to
// say why).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "datainput_test_support.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/menu/logic/index_history.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/fs/held_folder.h"
#include "shell/logic/menu_targets.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing_datainput::DataInputTest;
using testsupport::AsOtherUser;
using testsupport::kOtherUser;

class UnlistedCompanyFolderTest : public DataInputTest {};

TEST_F(UnlistedCompanyFolderTest, AFileInAnotherCaseIsNeverTakenForMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const fs::path co = Company();
  const fs::path data = co.parent_path();
  const fs::path root = data.parent_path();
  // A company in its first closed period whose run has dollars in every pool, without a
  // history: the run's base layer would be offered.
  g.CompanyName = "BASE CO";
  g.PoolCount = 2;
  for (long p = 1; p <= 2; ++p) {
    g.PoolName(p) = "Pool " + std::to_string(p);
    g.PoolBasePeriod(p) = 1;
  }
  g.PeriodName(1) = "12/31/2022";
  g.PeriodName(2) = "12/31/2023";
  g.PeriodsClosed = 1;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.IpicPeriod = 1;
  g.InputFifo.ReDim(0, 2);
  for (long p = 1; p <= 2; ++p) g.InputFifo(p) = 100.0 * p;
  // The folder the program runs in holds pool cost complements of its own; the company
  // keeps its own PPI category list, spelt as the program names it.
  WriteText(InProg("poolcc.xlp"), "not a workbook");
  WriteCategoryList({"0111"});
  g.PriorCalendarYear = "2021";

  // The office's company folder: the members (the other user's group) may write and pass
  // through it, but not list it; its files are theirs to read and write.
  ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(data.c_str(), 0711), 0);
  ASSERT_EQ(::chown(co.c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(co.c_str(), 02730), 0);
  const std::string unlisted = "the folder " + co.string() + " cannot be listed by " + TheUser(kOtherUser) +
                               " (permission denied), so ";
  const auto cannotLookFor = [&unlisted](const std::string& name) {
    return unlisted + name + ", not there as spelt, cannot be looked for in another case";
  };

  struct Road {
    const char* name;
    const char* spelt;   // the file of the company folder, as the program asks for it
    const char* onDisk;  // as the folder spells it
    std::function<std::vector<std::string>(test_support::RecordingDialogs&, std::vector<std::string>&)> walk;
    std::vector<std::string> shown;  // each found within what the member is shown, in order
  };
  const Road roads[] = {
      {"the base layer from the calculation", "bhist.dat", "BHIST.DAT",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         const bool created = CreateBaseLayerFromIpic(nullptr);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(created ? "base layer created" : "no base layer");
         return shown;
       },
       {"CREATE BASE PERIOD LAYER FROM IPIC CALCULATION DOLLARS BY POOL?: The layer history file bhist.dat cannot be "
        "read: " + cannotLookFor("bhist.dat") + ", so no base layer is created from the calculation.",
        "no base layer"}},
      {"the pool cost complements", "poolcc.xlp", "POOLCC.XLP",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         g.CostComplementsRequired() = 1;
         LoadPoolCostComplements();
         std::vector<std::string> shown = d.boxes;
         shown.push_back("taken: " + g.RateTableFile);
         return shown;
       },
       {"POOL COST COMPLEMENTS: The pool cost complements workbook " + (co / "poolcc.xlp").string() +
            " could not be read: ",
        cannotLookFor("poolcc.xlp"), "taken: " + (co / "poolcc.xlp").string()}},
      {"the IPIC menu's load of the last data workbook", "ipicinfw.dat", "IPICINFW.DAT",
       [](test_support::RecordingDialogs& d, std::vector<std::string>& opened) {
         const IpicLoadStepsEnd end = IpicLoadLastDataFile({});
         std::vector<std::string> shown = d.boxes;
         for (const std::string& o : opened) shown.push_back("opened: " + o);
         shown.push_back(end == IpicLoadStepsEnd::SettingsNotRead ? "nothing loaded" : "loaded or sent on");
         return shown;
       },
       {"IPIC METHOD SETTINGS NOT READ: The IPIC settings file ipicinfw.dat cannot be read: " +
            cannotLookFor("ipicinfw.dat") + ", so no IPIC data is loaded.",
        "nothing loaded"}},
      {"the message of a data workbook not read", "input.xls", "INPUT.XLS",
       [&co](test_support::RecordingDialogs&, std::vector<std::string>&) {
         return std::vector<std::string>{UnreadWorkbookText((co / "input.xls").string(), "the reader's reason")};
       },
       {"The IPIC data input workbook for 12/31/2023 could not be read: " + cannotLookFor("input.xls") +
        ".  Please select the file you want to use."}},
      {"the IPIC menu's buttons", "IPICRpts122022.xlp", "IPICRPTS122022.XLP",
       [](test_support::RecordingDialogs& d, std::vector<std::string>& opened) {
         const IpicMenuLoad menu = LoadIpicMenu();
         IpicViewReports();
         std::vector<std::string> shown = d.boxes;
         shown.push_back(menu.command2Visible && menu.command12Visible ? "reports buttons shown"
                                                                       : "reports buttons hidden");
         shown.push_back(menu.command13Visible ? "projection button shown" : "projection button hidden");
         shown.push_back(menu.command8Visible && menu.command9Visible ? "index history buttons shown"
                                                                      : "index history buttons hidden");
         for (const std::string& o : opened) shown.push_back("opened: " + o);
         return shown;
       },
       {"reports buttons shown", "projection button shown", "index history buttons shown", "opened: reports"}},
      {"the last closed period's reports printed unattended", "IPICRpts122022.xlp", "IPICRPTS122022.XLP",
       [&co](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         g.IpicYear = 0;
         g.IpicRunViewOnly = 1;
         g.AutoPrintMode = 1;
         g.YearEndMonthNumber() = 12;
         IpicReportsHost host;
         WorkbookGrid book;
         IpicReportsLoad load(book, host);
         const bool opened = load.Run();
         // Printing unattended shows no message: its read of the company's workbook is
         // tried (and its refusal logged), never ended as if there were no workbook.
         std::vector<std::string> shown = d.boxes;
         shown.push_back("tried: " + g.ChosenReportsFile);
         shown.push_back(opened ? "opened" : "not opened");
         return shown;
       },
       {"tried: " + (co / "IPICRpts122022.xlp").string(), "not opened"}},
      {"the index history", "indx2020.ppi", "INDX2020.PPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         WorkbookGrid grid;
         const IndexHistoryBuild build = BuildIndexHistory(grid, IndexHistoryType::Ppi);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(build.built ? "built" : "not built");
         return shown;
       },
       {"may lack others: " + cannotLookFor("indx2002.ppi") + ", nor can any other year's file spelt otherwise.",
        "No index values were found", "built"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    WriteText(InCompany(road.spelt), "not read");
    fs::rename(co / road.spelt, co / road.onDisk);
    for (const auto& entry : fs::directory_iterator(co)) {
      ASSERT_EQ(::chown(entry.path().c_str(), 0, kOtherUser), 0);
      ASSERT_EQ(::chmod(entry.path().c_str(), 0660), 0);
    }
    const std::map<String, std::string> before = test_support::FolderSnapshot(co);
    AsOtherUser([&] {
      test_support::RecordingDialogs dialogs;
      std::vector<std::string> opened;
      RegisterMenuTarget(MenuTarget::IpicMethodSettings, [&opened] { opened.push_back("settings"); });
      RegisterMenuTarget(MenuTarget::IpicReports, [&opened] { opened.push_back("reports"); });
      const std::vector<std::string> shown = road.walk(dialogs, opened);
      // What the member was shown goes to stderr on a mismatch (this part runs in a child).
      bool same = true;
      std::size_t at = 0;
      for (const std::string& part : road.shown) {
        while (at < shown.size() && shown[at].find(part) == std::string::npos) ++at;
        same = same && at < shown.size();
      }
      same = same && shown.size() <= road.shown.size();
      if (!same) {
        for (const std::string& s : shown) std::fprintf(stderr, "shown to the member: %s\n", s.c_str());
        for (const std::string& s : road.shown) std::fprintf(stderr, "to be shown: %s\n", s.c_str());
        throw std::runtime_error("not what the member should be shown");
      }
    });
    EXPECT_EQ(test_support::FolderSnapshot(co), before);  // nothing written
    fs::remove(co / road.onDisk);
  }
}

}  // namespace
}  // namespace tw
