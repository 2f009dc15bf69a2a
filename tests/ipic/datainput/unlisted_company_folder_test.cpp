// A member of an office reaches a company through a folder the members may write and pass but
// not list (02730), and a file of it is spelt in another case than the program asks for: it
// cannot be looked for there. The IPIC roads that would act on its absence say instead that
// it could not be looked for, naming the folder, and write nothing: the base layer made from
// the calculation (never a new history beside the old one), the pool cost complements (never
// the current folder's file in place of the company's), the IPIC menu's load buttons (never
// sent to make new settings), the message of a data workbook that could not be read, and the
// IPIC menu's buttons for saved reports and index files (which stay, for what they open to
// say why; of the index files the menu says the folder could not be searched). The run's index file, the category lists and the weights go on to another folder's
// copy but say which they take in place of the company's own (or, where none is, that the file
// may be in the folder that could not be searched), and the index file survey names the folders
// it could not list and says that it reads no release schedule in place of the company's.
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
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/driver/ipic_run.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "ipic/menu/logic/index_history.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/dates.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"
#include "shell/logic/menu_targets.h"
#include "tests/ipic/indexfiles/index_files_support.h"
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

// A CPI index file: a title, the header with the one month's label, and the all-items line.
std::string CpiIndexFile(const std::string& label, const std::string& value) {
  return "BLS INDEXES\r\nCOMMCODE " + label + "\r\nSA0      " + value + "\r\n";
}

// A run's choice of the December index file of `year` (a CPI run of the one all-items
// category) and its read of the current year's indexes, as the run makes them: what the
// member is shown, then the index read.
std::vector<std::string> RunIndexFileOf(test_support::RecordingDialogs& d, Integer year) {
  g.CpiInUse = 1;
  g.PpiInUse = 0;
  g.NewCpiSeries = 0;
  g.IndexYear = year;
  g.CurrentYearIndexType() = "Preliminary";
  g.FirstCategoryRow = 1;
  g.CategoryRowIndex = 1;
  g.CategoryCode.ReDim(0, 1);
  g.CategoryLevel.ReDim(0, 1);
  g.CategoryWeight.ReDim(0, 1);
  g.CategoryCode(1) = "SA0";
  g.CategoryLevel(1) = 1;
  g.CategoryIndex.ReDim(1, 2, 0, 1);
  g.InflatorCategoryIndex.ReDim(1, 2, 0, 1);
  g.CategoryIndexFlags.ReDim(1, 5, 1, 1);
  g.IpicPoolCount = 2;
  g.LineFifo.ReDim(0, 2, 0, 1);
  g.IpicRowPool.ReDim(0, 2, 0, 1);
  IpicRunContext run;
  run.CompanyPoolCount = g.PoolCount;
  bool read = SelectIndexFiles(run);
  if (read) {
    g.IndexFileYear = "2";
    g.IndexMonthLabel = IndexMonthLabelOf(g.IndexMonth(), year, 4);
    g.IndexTypeSlot = 2;
    read = OpenIndexFile(run);
  }
  std::vector<std::string> shown = d.boxes;
  shown.push_back(read ? "index read: " + std::to_string(g.CategoryIndex(2, 1)) : "no index read");
  return shown;
}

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
  // The program's index files: one of four digits, one of two.
  fs::create_directories(fs::path(Prog()) / "bls");
  WriteText(InProg("bls/indx2023.cpi"), CpiIndexFile("DEC2023", "111.0"));
  WriteText(InProg("bls/indx98.cpi"), CpiIndexFile("DEC98", "222.0"));
  const std::string progBls = (fs::path(Prog()) / "bls").string();
  const std::string notLookedFor = "INDEX FILE NOT LOOKED FOR: An index file of the company folder " + co.string() +
                                   " spelt in another case could not be looked for: ";

  // The office's company folder: the members (the other user's group) may write and pass
  // through it, but not list it; its files are theirs to read and write.
  ASSERT_EQ(::chmod(root.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(data.c_str(), 0711), 0);
  ASSERT_EQ(::chown(co.c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(co.c_str(), 02730), 0);
  const auto cannotLookFor = [&co](const std::string& name) {
    return testsupport::CannotBeLookedForByOtherUser(co.string(), name);
  };

  struct Road {
    const char* name;
    const char* spelt;   // the file of the company folder, as the program asks for it
    const char* onDisk;  // as the folder spells it
    std::function<std::vector<std::string>(test_support::RecordingDialogs&, std::vector<std::string>&)> walk;
    std::vector<std::string> shown;  // each found within what the member is shown, in order
    const char* progFile = nullptr;  // a file of that name in the program's "bls" folder, for this road only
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
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a *.ppi file, and the "
        "company folder " +
            co.string() + " could not be searched for one: ",
        "reports buttons shown", "projection button shown", "index history buttons shown", "opened: reports"}},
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
      {"the run's index file of four digits", "indx2023.cpi", "INDX2023.CPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) { return RunIndexFileOf(d, 2023); },
       {notLookedFor + cannotLookFor("indx2023.cpi") + ".", "This run takes " + progBls + "/indx2023.cpi instead.",
        "To have the file of " + co.string() + " taken, name it indx2023.cpi, spelt exactly so.",
        "index read: 111.000000"}},
      {"the run's index file of two digits", "indx98.cpi", "INDX98.CPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) { return RunIndexFileOf(d, 1998); },
       {notLookedFor + cannotLookFor("indx1998.cpi") + ".", "This run takes " + progBls + "/indx98.cpi instead.",
        "name it indx1998.cpi or indx98.cpi, spelt exactly so.", "index read: 222.000000"}},
      {"the run's index file in no other folder", "indx2021.cpi", "INDX2021.CPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) { return RunIndexFileOf(d, 2021); },
       {"MISSING INDEX FILE: The indx2021.cpi index file cannot be found in ",
        "It may be in a folder that could not be searched: " + cannotLookFor("indx2021.cpi") +
            ". A file there is read when named indx2021.cpi, spelt exactly so.",
        "no index read"}},
      {"the BLS weights",
       "blswts.cpi",
       "BLSWTS.CPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         OpenIpicReferenceFile(kIpicBlsWeights, 1, 0);
         std::vector<std::string> shown = d.boxes;
         shown.push_back("taken: " + NormalizeSeparators(IpicReferenceFilePath(g.FileNumber)));
         CloseIpicReferenceFile(g.FileNumber);
         return shown;
       },
       {"BLS FILE NOT LOOKED FOR: The file blswts.cpi of the company folder " + co.string() +
            " spelt in another case could not be looked for: " + cannotLookFor("blswts.cpi") + ".",
        "The program takes " + progBls + "/blswts.cpi instead.",
        "To have the file of " + co.string() + " taken, name it blswts.cpi, spelt exactly so.",
        "taken: " + progBls + "/blswts.cpi"},
       "blswts.cpi"},
      {"the data input Start's CPI category list",
       "catname.cpi",
       "CATNAME.CPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         testing_datainput::FakeDataInputScreen screen;
         StartContext start;
         start.ppiRowsPresent = 0;
         const bool on = StartCpiCategoryList(screen, start);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(on ? "checked" : "stopped");
         return shown;
       },
       {"BLS FILE NOT LOOKED FOR: The file catname.cpi of the company folder " + co.string() +
            " spelt in another case could not be looked for: " + cannotLookFor("catname.cpi") + ".",
        "The program takes " + progBls + "/catname.cpi instead.", "checked"},
       "catname.cpi"},
      {"the BLS weights in no other folder", "blswts.ppi", "BLSWTS.PPI",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         g.IpicStatus = 0;
         OpenIpicReferenceFile(kIpicBlsWeights, 0, 1);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(g.IpicStatus == IpicRunReferenceFileMissing ? "not opened" : "opened");
         return shown;
       },
       {"MISSING Tarnwick IPIC FILE: The blswts.ppi file cannot be found.",
        "It may be in a folder that could not be searched: " + cannotLookFor("blswts.ppi") +
            ". A file there is read when named blswts.ppi, spelt exactly so.",
        "not opened"}},
      {"the index file survey", "indx2024.cpi", "indx2024.cpi",
       [](test_support::RecordingDialogs& d, std::vector<std::string>&) {
         const ScopedFixedClock clock(DateSerial(2025, 12, 11));
         g.DisableWebDownloads = 1;
         test_support::RecordingIndexScreen screen;
         Inet inet;
         IndexFileService service(screen, inet);
         service.CheckIndexFiles(false);
         std::string rows = "rows:";
         for (long r = 1; r <= 20; ++r) {
           if (!screen.grid.TextRC(r, 1).empty()) rows += " | " + screen.grid.TextRC(r, 1);
         }
         std::vector<std::string> shown{rows};
         shown.insert(shown.end(), d.boxes.begin(), d.boxes.end());
         return shown;
       },
       // The company's files named as the program names them are listed; the folders it could
       // not list (the company's and the data folder) are named below the files.
       {"rows: | " + co.string() + "/ | indx2024.cpi | " + progBls + "/ | indx98.cpi | indx2023.cpi | " + co.string() +
            "/ | catname.ppi | FOLDERS NOT SEARCHED (only their index files named exactly as the program names them "
            "are listed): | " +
            co.string() + "/ (it cannot be listed: Permission denied) | " + data.string() +
            "/ (it cannot be listed: Permission denied)",
        "BLS FILE NOT LOOKED FOR: The file dates.bls of the company folder " + co.string() +
            " spelt in another case could not be looked for: " + cannotLookFor("dates.bls") + ".",
        "None is taken in its place.", "MULTIPLE FOLDERS WITH .PPI OR .CPI FILES!"}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    if (road.progFile != nullptr) WriteText(InProg(std::string("bls/") + road.progFile), "BLS FILE\r\n");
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
    if (road.progFile != nullptr) fs::remove(InProg(std::string("bls/") + road.progFile));
  }
}

}  // namespace
}  // namespace tw
