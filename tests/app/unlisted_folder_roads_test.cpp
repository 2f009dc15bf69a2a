// A member of an office reaches a company through a folder the members may write and pass but
// not list (02730), and a file of it is spelt in another case than the program asks for: it
// cannot be looked for there. Every road that would say the file does not exist, or act on
// its absence, says instead that it could not be looked for, naming the folder: the close,
// the unclose, the company list's "Find Company Not Listed", the main menu's UNICAP
// buttons, which stay for the screen they open to say why, Screen 3 (which never opens on the
// last period's figures in place of its inputs file), a pool's layer history (never taken
// for a pool without history), the report buttons that need the history (never offering to
// create it), the main menu's IPIC settings panel (never hidden as if the company had no
// settings) and the company list (which names the folder it could not search, and lists it
// when its setup file is spelt as the program writes it). So do the base year update (never
// told the folder holds no history), the IPIC reports button (which stays, as the UNICAP
// buttons do), the UNICAP rates screen and its save, the pool cost complements screen (never
// opened on the current folder's copy), the way back from a consolidation (which reads its
// company again), the start in a program folder that cannot be listed (which says why it asks
// for the data folder), a batch company (whose inputs file read says why), the consolidation
// list (never the program folder's in place of the data folder's) and its member, the options
// file (never made anew beside itself) and a data folder named in another case (the data path
// check and the company list name it). Nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/startup/sysinfo.h"
#include "input/frmScreen3.h"
#include "input/input_screens.h"
#include "input/logic/poolcc_sheet.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/ui/forms.h"
#include "reports/report16/rebase/base_year_rebase.h"
#include "reports/report18/logic/consolidation_list.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/batch/batch_run.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/company_search.h"
#include "shell/logic/data_path.h"
#include "shell/logic/main_menu_captions.h"
#include "shell/logic/options_file.h"
#include "shell/logic/report_buttons.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "tests/app/app_test_support.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testsupport::AsOtherUser;
using testsupport::kOtherUser;

class UnlistedFolderRoadsTest : public app_test::ProgramScreensTest {};

TEST_F(UnlistedFolderRoadsTest, ANameInAnotherCaseIsNeverSaidMissingOnAnyRoad) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const fs::path data = root_ / "data";
  const fs::path co = data / "co";
  fs::create_directories(co);
  for (const auto& entry : fs::directory_iterator(fs::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores"))
    fs::copy_file(entry.path(), co / entry.path().filename());
  ASSERT_EQ(::chmod(root_.c_str(), 0711), 0);
  ASSERT_EQ(::chmod(data.c_str(), 0711), 0);
  g.HoldSysInfoData = data.string();
  frmCoSelect* selection = Forms::Get<frmCoSelect>();
  ASSERT_TRUE(selection->IsLoaded());
  const auto open = [&] {
    ResetSharedState();
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = data.string();
    g.DiskDriveDefault = g.WherePath = co.string() + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
  };
  // The office's company folder: the members (the other user's group) may write and pass
  // through it, but not list it; its files are theirs to read and write.
  ASSERT_EQ(::chown(co.c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(co.c_str(), 02730), 0);
  for (const auto& entry : fs::directory_iterator(co)) {
    ASSERT_EQ(::chown(entry.path().c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(entry.path().c_str(), 0660), 0);
  }
  const auto cannotLookFor = [&co](const std::string& name) {
    return testsupport::CannotBeLookedForByOtherUser(co.string(), name);
  };

  struct Road {
    const char* name;
    const char* spelt;  // the file of the company folder, as the program asks for it
    const char* onDisk;  // as the folder spells it
    std::function<std::vector<std::string>(test_support::RecordingDialogs&)> walk;  // what the user is shown
    std::vector<std::string> shown;
  };
  const std::string chosen = (co / "Coinfow.dat").string();
  const std::string inputs = (co / "inputs1_31_2017.prn").string();
  // The member's own configuration folder (where the program registers its control libraries).
  const fs::path memberConfig = root_ / "member";
  fs::create_directories(memberConfig);
  ASSERT_EQ(::chown(memberConfig.c_str(), kOtherUser, kOtherUser), 0);
  // Screen 3 opened on the file the setup names (no file dialog), as the member is shown
  // it: the file messages and boxes, and whether the screen opened.
  const auto screen3 = [](test_support::RecordingDialogs& d) {
    SetFileMessageSink([&d](const String& message, const String& title) { d.boxes.push_back(title + ": " + message); });
    g.DataModified = 1;
    const bool opened = ShowScreen3() != nullptr;
    Forms::Unload<frmScreen3>();
    SetFileMessageSink(nullptr);
    std::vector<std::string> shown = d.boxes;
    shown.push_back(opened ? "Screen 3 opened" : "Screen 3 not opened");
    return shown;
  };
  // A report button of the main menu as the member presses it: what is shown, and whether
  // the road goes on to a report or the period choice.
  const auto button = [](std::function<ReportRoute()> press) {
    return [press](test_support::RecordingDialogs& d) {
      std::vector<std::string> shown = d.boxes;
      const ReportRoute route = press();
      shown = d.boxes;
      shown.push_back(route == ReportRoute::Stop ? "nothing opened" : "a report or period choice opened");
      return shown;
    };
  };
  const std::string historyNotRead = "Tarnwick: The layer history file bhist.dat cannot be read: " +
                                     cannotLookFor("bhist.dat") + ", so nothing is opened.";
  // The company list started on the company folder itself, which the member may pass but
  // not list: the companies found and the message the list shows.
  const auto companyList = [&co](test_support::RecordingDialogs&) {
    const CompanySearchResult found = SearchCompanyFolders(co.string());
    std::vector<std::string> shown;
    StoreFoundCompanies(found.companies);
    static_cast<void>(Getcoinfodatname());
    for (std::size_t i = 0; i < found.companies.size(); ++i) {
      const long x = static_cast<long>(i);
      shown.push_back("listed: " + g.HoldFoundFiles(x) + " " + g.CompanyListName(x) + " " + g.CompanyListPeriod(x));
    }
    shown.push_back(found.companies.empty() ? NoCompanyFilesMessage(co.string(), found.skipped)
                                            : SkippedFoldersMessage(found));
    return shown;
  };
  const std::string notSearched = "- " + co.string() + " (Permission denied: " + co.string() + ")";
  // The data folder named in another case, which the member may pass but not list.
  const std::string coInCase = (data / "CO").string();
  const std::string dataUnlisted = testsupport::CannotBeLookedForByOtherUser(data.string(), "CO");
  // A copy of the pool cost complements in the folder the program was started from, which
  // never stands in for the company's own.
  test_support::WriteTextFile(root_ / "prog" / "poolcc.xlp", "not the company's");
  test_support::WriteTextFile(root_ / "prog" / "conslist.xlp", "not the data folder's");
  const std::string batchFile = BatchInputsFileName("proj", "1/31/2017");
  const std::string batchFileOnDisk = UCase(batchFile);
  const Road roads[] = {
      {"the close, its inputs file", "inputs1_31_2017.prn", "INPUTS1_31_2017.PRN",
       [](test_support::RecordingDialogs& d) {
         g.QuietMode = 1;
         ClosePeriod();
         return d.boxes;
       },
       {"CLOSE PERIOD END: The LIFO inputs file inputs1_31_2017.prn cannot be read: " +
        cannotLookFor("inputs1_31_2017.prn") + ", so the 1/31/2017 period cannot be closed."}},
      {"the close, its layer history", "bhist.dat", "BHIST.DAT",
       [](test_support::RecordingDialogs& d) {
         g.QuietMode = 1;
         ClosePeriod();
         return d.boxes;
       },
       {"CLOSE PERIOD END: The layer history file bhist.dat cannot be read: " + cannotLookFor("bhist.dat") +
        ", so the 1/31/2017 period cannot be closed."}},
      {"the unclose", "bhist.dat", "BHIST.DAT",
       [](test_support::RecordingDialogs& d) {
         g.QuietMode = 1;
         UnclosePeriod();
         return d.boxes;
       },
       {"UNCLOSE PERIOD END: The layer history file bhist.dat cannot be read: " + cannotLookFor("bhist.dat") +
        ", so the 1/31/2016 period cannot be unclosed."}},
      {"the company list's Find Company Not Listed", "coinfow.dat", "COINFOW.DAT",
       [selection, &chosen, &memberConfig](test_support::RecordingDialogs& d) {
         ::setenv("TW_CONFIG_DIR", memberConfig.c_str(), 1);
         d.file = chosen;
         selection->Command2_Click();
         std::vector<std::string> shown = d.boxes;
         if (Forms::IsLoaded<FrmCoInfoA>()) shown.push_back("a new company's setup");
         return shown;
       },
       {"file dialog: ", "COMPANY NOT OPENED: The company in " + co.string() + "/ cannot be opened: " +
                             cannotLookFor("Coinfow.dat") +
                             ". No new company is set up there, as the folder may hold one already. Choose its "
                             "setup file as the folder spells it, or ask for the folder to be made one you may list."}},
      {"Screen 3, its inputs file", "inputs1_31_2017.prn", "INPUTS1_31_2017.PRN", screen3,
       {"LIFO Inputs File: The LIFO inputs file " + inputs + " could not be read: Path/File access error: " + inputs +
            " is not read: " + TheUser(kOtherUser) + " may not pass through or open the folder " + co.string() +
            " (permission denied) (error 75). No input was changed.",
        "Screen 3 not opened"}},
      {"a pool's layer history", "bhist.dat", "BHIST.DAT",
       [](test_support::RecordingDialogs& d) {
         SetFileMessageSink([&d](const String& message, const String& title) { d.boxes.push_back(title + ": " + message); });
         g.CurrentPool = 1;
         const FileResult read = GetLapse();
         SetFileMessageSink(nullptr);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(read.ok ? "read" : "not read");
         return shown;
       },
       {": The layer history of pool 1 cannot be read: Path/File access error: " + (co / "bhist.dat").string() + ": " +
            cannotLookFor("bhist.dat") + " (error 75)",
        "not read"}},
      {"Report 16", "bhist.dat", "BHIST.DAT", button([] { return Report16Step(); }),
       {historyNotRead, "nothing opened"}},
      {"Report 16 With UNICAP", "bhist.dat", "BHIST.DAT", button([] { return Report16UnicapStep(); }),
       {historyNotRead, "nothing opened"}},
      {"Report 18", "bhist.dat", "BHIST.DAT",
       button([] { return Report18Step(false) ? ReportRoute::ReportAtOnce : ReportRoute::Stop; }),
       {historyNotRead, "nothing opened"}},
      {"Report 15", "bhist.dat", "BHIST.DAT", button([] { return Report15Step(); }),
       {historyNotRead, "nothing opened"}},
      {"the main menu's IPIC settings panel", "ipicinfw.dat", "IPICINFW.DAT",
       [this](test_support::RecordingDialogs& d) {
         SetFileMessageSink([&d](const String& message, const String& title) { d.boxes.push_back(title + ": " + message); });
         frame_->showMaximized();  // the menu becomes active, and fills its panel, in a shown frame
         frmMAIN* menu = Forms::Show<frmMAIN>();
         std::vector<std::string> shown = d.boxes;
         shown.push_back(menu != nullptr && !menu->Frame9->isHidden() ? "IPIC panel shown" : "IPIC panel hidden");
         Forms::Unload<frmMAIN>();
         SetFileMessageSink(nullptr);
         return shown;
       },
       {"IPIC Settings File: The IPIC settings file " + (co / "ipicinfw.dat").string() + " could not be read: ",
        "IPIC panel shown"}},
      {"the company list, its setup file in another case", "coinfow.dat", "COINFOW.DAT", companyList,
       {"No Company Information Files(CoInfow.Dat) were found in or beneath the " + co.string() +
            " Directory, but these folders could not be searched, and may hold companies:\r\n" + notSearched +
            "\r\n\r\nClick Yes to set up a new company, or No to select another directory."}},
      {"the company list, its setup file as the program spells it", "coinfow.dat", "coinfow.dat", companyList,
       {"listed: " + co.string() + " LAKESIDE DEPARTMENT STORES, INC. 1/31/2016",
        "These folders could not be searched, so companies in them or below them may be missing from the list (one of "
        "them is listed when its setup file is named coinfow.dat):\r\n" + notSearched}},
      {"the main menu's UNICAP buttons", "uccrates.xlp", "UCCRATES.XLP",
       [](test_support::RecordingDialogs& d) {
         std::vector<std::string> shown = d.boxes;
         shown.push_back(UnicapButtonsShown() ? "UNICAP buttons shown" : "UNICAP buttons hidden");
         shown.push_back(WithUnicapButtonsVisible() ? "UNICAP buttons shown" : "UNICAP buttons hidden");
         return shown;
       },
       {"UNICAP buttons shown", "UNICAP buttons shown"}},
      {"the base year update", "bhist.dat", "BHIST.DAT",
       [](test_support::RecordingDialogs& d) {
         const RebaseResult rebased = UpdateBaseYear(1);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(rebased.outcome == RebaseOutcome::Refused ? "refused" : "not refused");
         return shown;
       },
       {std::string(kRebaseQuestionTitle) + ": ",
        std::string(kRebaseFailureTitle) + ": The base year was not updated: the history files cannot be read: " +
            cannotLookFor("bhist.dat") + ".",
        "refused"}},
      {"the way back from a consolidation to its company", "coinfow.dat", "COINFOW.DAT",
       [&co](test_support::RecordingDialogs& d) {
         g.OrigDiskDriveDefault = co.string() + "/";
         g.CompanyName = "A MEMBER OF THE CONSOLIDATION";
         const FileResult back = RestoreConsolidationHome("test");
         std::vector<std::string> shown = d.boxes;
         shown.push_back(back.ok ? "company read again" : "company not read: " + back.message);
         return shown;
       },
       {"company not read: "}},
      {"the start in a program folder that cannot be listed", kSysInfoFileName, "TWSYSINF.DAT",
       [&co](test_support::RecordingDialogs& d) {
         CurrentDirectoryGuard back;
         SetCurrentDirectory(co.string());
         String problem;
         const FirstScreen first = StartUp(&problem);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(first == FirstScreen::kDataPathScreen ? "data path screen" : "another first screen");
         shown.push_back(problem.substr(0, problem.find('\r')));  // what it could not read, and why
         return shown;
       },
       {"data path screen", "The system information file " + (co / kSysInfoFileName).string() + " cannot be read: " +
                                cannotLookFor(kSysInfoFileName) + "."}},
      {"the IPIC reports button", "ipicrpts12017.xlp", "IPICRPTS12017.XLP",
       [](test_support::RecordingDialogs& d) {
         std::vector<std::string> shown = d.boxes;
         shown.push_back(IpicReportsButtonShown() ? "IPIC reports button shown" : "IPIC reports button hidden");
         return shown;
       },
       {"IPIC reports button shown"}},
      {"the UNICAP rates screen", "uccrates.xlp", "UCCRATES.XLP",
       [](test_support::RecordingDialogs& d) {
         WorkbookGrid grid;
         ExcelFileGrid spread;
         const bool opened = OpenUccSheet(grid, spread);
         const bool saved = SaveUccSheetAsShown(grid);
         std::vector<std::string> shown = d.boxes;
         shown.insert(shown.begin() + 1, opened ? "rates shown" : "no rates shown");
         shown.push_back(saved ? "saved" : "not saved");
         return shown;
       },
       {"UNICAP RATES: The UNICAP rates workbook " + (co / "uccrates.xlp").string() + " cannot be read: " +
            cannotLookFor("uccrates.xlp") + ". The screen shows no rates.",
        "no rates shown",
        // The save is refused by the company's lock, which needs the folder opened.
        "UNICAP RATES NOT SAVED: The company folder " + co.string() + " could not be locked for the change, so "
            "nothing was changed: ",
        "not saved"}},
      {"the pool cost complements screen", "poolcc.xlp", "POOLCC.XLP",
       [](test_support::RecordingDialogs& d) {
         WorkbookGrid grid;
         const PoolCCOpenResult opened = OpenPoolCCSheet(grid);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(opened.status == PoolCCOpenStatus::kDeclined && g.PoolCCDeclined == 1 ? "screen closed"
                                                                                                : "screen opened");
         return shown;
       },
       {"POOL COST COMPLEMENTS: The pool cost complements file " + (co / "poolcc.xlp").string() +
            " cannot be read: " + cannotLookFor("poolcc.xlp") + ". Nothing is opened and no file is made.",
        "screen closed"}},
      {"a batch company's new inputs file", batchFile.c_str(), batchFileOnDisk.c_str(),
       [&co](test_support::RecordingDialogs& d) {
         g.HoldFoundPath(0) = g.HoldFoundFiles(0) = co.string();
         const BatchSummary run = RunBatchInputs(kBatchProjections, {0}, {{4, "co", 1, 1000, 1.02}}, "proj");
         std::vector<std::string> shown = d.boxes;
         for (const BatchCompanyResult& r : run.companies)
           shown.push_back(std::string(BatchOutcomeName(r.outcome)) + ": " + r.detail);
         return shown;
       },
       // The company's inputs file is read first, and its read says why it cannot be.
       {"failed: The LIFO inputs file " + inputs + " could not be read: Path/File access error: " + inputs +
        " is not read: " + TheUser(kOtherUser) + " may not pass through or open the folder " + co.string() +
        " (permission denied) (error 75). No input was changed."}},
      {"a consolidation list's member", "coinfow.dat", "COINFOW.DAT",
       [&co, &data](test_support::RecordingDialogs& d) {
         WorkbookGrid grid;
         grid.SetTextRC(1, 1, co.string());
         const ConsolListCheck check = ValidateConsolList(grid, data.string());
         std::vector<std::string> shown = d.boxes;
         for (const auto& left : check.leftOut) shown.push_back("left out: " + left.why);
         shown.push_back(std::to_string(check.accepted) + " accepted");
         return shown;
       },
       {"left out: Not used: " + cannotLookFor("coinfow.dat"), "0 accepted"}},
      {"the consolidation list of the data folder", "conslist.xlp", "CONSLIST.XLP",
       [&co](test_support::RecordingDialogs& d) {
         g.HoldSysInfoData = co.string();  // a data folder the member may pass but not list
         std::vector<std::string> shown = d.boxes;
         shown.push_back("list read from " + FindConsolidationListFile());
         return shown;
       },
       {"list read from " + co.string() + "\\conslist.xlp"}},
      {"the options file", "tarnwick.ini", "TARNWICK.INI",
       [&co](test_support::RecordingDialogs& d) {
         g.HoldSysInfoProg = co.string();  // a program folder the member may pass but not list
         std::vector<std::string> shown = d.boxes;
         shown.push_back(ReadOptionsFileAtStartup().message);
         shown.push_back(SetGlobalReport26(true).message);
         return shown;
       },
       {"The options file " + (co / "tarnwick.ini").string() + " could not be read: ",
        "The options file " + (co / "tarnwick.ini").string() + " could not be read: "}},
      {"a data folder named in another case", "coinfow.dat", "coinfow.dat",
       [&coInCase](test_support::RecordingDialogs&) {
         const DataFolderCheck check = CheckDataFolder(coInCase);
         const CompanySearchResult found = SearchCompanyFolders(coInCase);
         return std::vector<std::string>{check.title + ": " + check.message,
                                         NoCompanyFilesMessage(coInCase, found.skipped)};
       },
       {"Folder Cannot Be Searched: Folder " + coInCase + " cannot be looked for: " + dataUnlisted +
            ".  Please select another folder",
        "No Company Information Files(CoInfow.Dat) were found in or beneath the " + coInCase +
            " Directory, but these folders could not be searched, and may hold companies:\r\n- " + coInCase + " (" +
            dataUnlisted + ")\r\n\r\nClick Yes to set up a new company, or No to select another directory."}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    open();
    // A file the company does not hold yet is made for the road, as the members' files are.
    const bool made = !fs::exists(co / road.spelt);
    if (made) {
      test_support::WriteTextFile(co / road.spelt, "");
      ASSERT_EQ(::chown((co / road.spelt).c_str(), 0, kOtherUser), 0);
      ASSERT_EQ(::chmod((co / road.spelt).c_str(), 0660), 0);
    }
    fs::rename(co / road.spelt, co / road.onDisk);
    const std::map<String, std::string> before = test_support::FolderSnapshot(co);
    AsOtherUser([&] {
      test_support::RecordingDialogs dialogs;
      const std::vector<std::string> shown = road.walk(dialogs);
      // What the member was shown goes to stderr on a mismatch (this part runs in a child).
      const std::vector<std::string>& expected = road.shown;
      bool same = shown.size() == expected.size();
      for (std::size_t i = 0; same && i < shown.size(); ++i)
        same = expected[i].back() == ' ' ? shown[i].rfind(expected[i], 0) == 0 : shown[i] == expected[i];
      if (!same) {
        for (const std::string& s : shown) std::fprintf(stderr, "shown to the member: %s\n", s.c_str());
        for (const std::string& s : expected) std::fprintf(stderr, "to be shown: %s\n", s.c_str());
        throw std::runtime_error("not what the member should be shown");
      }
    });
    EXPECT_EQ(test_support::FolderSnapshot(co), before);  // nothing written
    fs::rename(co / road.onDisk, co / road.spelt);
    if (made) fs::remove(co / road.spelt);
  }
}

}  // namespace
}  // namespace tw
