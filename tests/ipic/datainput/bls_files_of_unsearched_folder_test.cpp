// A member of an office reaches a company through a folder the members may write and pass but
// not list (02730); the company keeps BLS files of its own, their names spelt in capitals. The
// roads that pick a BLS file from several folders, or ask whether any file of a kind is there,
// never take the folder for holding none without a word: the index file survey reads the
// program folder's release schedule only saying that the company's could not be looked for;
// the IPIC settings screen keeps the PPI settings (the missing index option, the pool numbers)
// and the pool numbers screen offers the PPI sheet, the IPIC menu lists both kinds with both
// history buttons, the settings screen offers the index types (final PPI files may be there)
// and Screen 3's close saves first (a blsdsi file may be there), each saying that the company
// folder could not be searched. Over a folder the member may list, the company's own files are
// taken without a word.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_commands.h"
#include "datainput_test_support.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/basic/dates.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/workbook_grid.h"
#include "platform/inet/inet.h"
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

class BlsFilesOfUnsearchedFolderTest : public DataInputTest {};

// The lines of a text file that hold `part`.
std::vector<std::string> LinesHolding(const std::string& path, const std::string& part) {
  std::vector<std::string> out;
  std::string text = ReadFileBytes(path);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(part) != std::string::npos) out.push_back(line);
    at = end + 1;
  }
  return out;
}

TEST_F(BlsFilesOfUnsearchedFolderTest, NoFolderIsTakenForHoldingNoneWithoutAWord) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  const fs::path co = Company();
  const fs::path data = co.parent_path();
  const fs::path root = data.parent_path();
  const std::string progBls = (fs::path(Prog()) / "bls").string();
  // The program's BLS files: CPI only, with a release schedule of its own.
  WriteText(InProg("bls/indx2024.cpi"), test_support::CpiIndexThrough(2024, 12));
  WriteText(InProg("bls/dates.bls"),
            test_support::Schedule({test_support::ScheduleLine("Dec", 2025, "01-14-2026", "01-15-2026")}));
  // The company's own, spelt in capitals: a CPI and a PPI index file, its release schedule, and
  // settings that exclude missing PPI indexes and number the PPI categories' pools.
  WriteText(InCompany("INDX2024.CPI"), test_support::CpiIndexThrough(2024, 12));
  WriteText(InCompany("INDX2024.PPI"), test_support::PpiIndexThrough(2024, 12));
  WriteText(InCompany("DATES.BLS"),
            test_support::Schedule({test_support::ScheduleLine("Nov", 2025, "12-12-2025", "12-13-2025")}));
  WriteText(InCompany("ipicinfw.dat"),
            "File named ipicinfw.dat containing IPIC setup data\r\n\r\nPPI MISSING INDEX OPTION:Exclude\r\n\r\n"
            "POOL NUMBERS FOR PPI GENERAL CATEGORIES:\r\n1  2\r\n");
  g.CurrentYearIndexType() = "Preliminary";
  g.PriorYearIndexType() = "Preliminary";

  // The folders on the way may be passed and listed by all; the company folder is the office's.
  ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  ASSERT_EQ(::chown(co.c_str(), 0, kOtherUser), 0);
  for (const auto& entry : fs::directory_iterator(co)) {
    ASSERT_EQ(::chown(entry.path().c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(entry.path().c_str(), 0660), 0);
  }
  const std::string settings = (co / "ipicinfw.dat").string();
  const std::string settingsBefore = ReadFileBytes(settings);
  const std::string unlisted = testsupport::UnlistableByOtherUser(co.string());

  struct Road {
    const char* name;
    std::function<std::vector<std::string>(test_support::RecordingDialogs&)> walk;  // what the member is shown
    std::vector<std::string> shownListed;    // each found within it, in order, over a folder listed
    std::vector<std::string> shownUnlisted;  // over a folder the member may not list
    std::string progBlsFile = {};            // put in the program's "bls" folder for this road only
  };
  const Road roads[] = {
      {"the index file survey's release schedule",
       [](test_support::RecordingDialogs& d) {
         const ScopedFixedClock clock(DateSerial(2025, 12, 11));
         g.DisableWebDownloads = 1;
         test_support::RecordingIndexScreen screen;
         Inet inet;
         IndexFileService service(screen, inet);
         service.CheckIndexFiles(false);
         std::string rows = "rows:";
         for (long r = 1; r <= 30; ++r) {
           if (!screen.grid.TextRC(r, 1).empty()) rows += " | " + screen.grid.TextRC(r, 1);
         }
         std::vector<std::string> shown = d.boxes;
         shown.push_back(rows);
         return shown;
       },
       {"MULTIPLE FOLDERS WITH .PPI OR .CPI FILES!",
        "rows: | " + co.string() + "/ | indx2024.cpi | dates.bls | " + progBls +
            "/ | indx2024.cpi | dates.bls | " + co.string() +
            "/ | indx2024.ppi | SCHEDULE OF FUTURE CPI & PPI FILES RELEASE DATES: | MONTH | Nov      2025"},
       {"BLS FILE NOT LOOKED FOR: The file dates.bls of the company folder " + co.string() +
            " spelt in another case could not be looked for: " +
            testsupport::CannotBeLookedForByOtherUser(co.string(), "dates.bls") + ".",
        "The program takes " + progBls + "/dates.bls instead.",
        "rows: | " + progBls + "/ | indx2024.cpi | dates.bls | FOLDERS NOT SEARCHED ",
        co.string() + "/ (it cannot be listed: Permission denied) | SCHEDULE OF FUTURE CPI FILES RELEASE DATES: | "
                      "Dec      2025"}},
      {"the IPIC settings screen's save",
       [&settings](test_support::RecordingDialogs& d) {
         const IpicSettingsForm form = LoadIpicSettingsForm();
         const bool saved = SaveIpicSettingsForm(form);
         std::vector<std::string> shown = d.boxes;
         shown.push_back(saved ? "saved" : "not saved");
         for (const std::string& line : LinesHolding(settings, "PPI")) shown.push_back("file: " + line);
         return shown;
       },
       {"saved", "file: PPI MISSING INDEX OPTION:", "Exclude", "file: POOL NUMBERS FOR PPI GENERAL CATEGORIES:"},
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a *.ppi file, and the "
        "company folder " +
            co.string() + " could not be searched for one: " + unlisted + ".",
        "the program goes on as if it held them", "saved", "file: PPI MISSING INDEX OPTION:", "Exclude",
        "file: POOL NUMBERS FOR PPI GENERAL CATEGORIES:"}},
      {"the pool numbers screen",
       [](test_support::RecordingDialogs& d) {
         (void)GetIpicInfo();
         WorkbookGrid grid;
         const PoolNumberLoad load = BuildPoolNumberWorkbook(grid);
         std::vector<std::string> shown = d.boxes;
         std::string sheets = load.end == PoolNumberLoadEnd::Built ? "sheets:" : "no sheets";
         for (Long s = 1; load.end == PoolNumberLoadEnd::Built && s <= grid.NumSheets(); ++s)
           sheets += " " + grid.SheetName(s);
         shown.push_back(sheets);
         return shown;
       },
       {"sheets: CPI Old(Pre 1998) CPI PPI"},
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a *.ppi file, and the "
        "company folder " +
            co.string() + " could not be searched for one: " + unlisted + ".",
        "sheets: CPI Old(Pre 1998) CPI PPI"}},
      {"the IPIC menu's file list and history buttons",
       [](test_support::RecordingDialogs& d) {
         const IpicMenuLoad menu = LoadIpicMenu();
         std::vector<std::string> shown = d.boxes;
         shown.push_back(menu.label2 + " | PPI history " + (menu.command8Visible ? "shown" : "hidden") +
                         " | CPI history " + (menu.command9Visible ? "shown" : "hidden"));
         return shown;
       },
       {"List of CPI and PPI files available: | PPI history shown | CPI history shown"},
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a *.ppi file, and the "
        "company folder " +
            co.string() + " could not be searched for one: " + unlisted + ".",
        "List of CPI and PPI files available: | PPI history shown | CPI history shown"}},
      {"the IPIC settings screen's index types, a PPI file in the program's folder",
       [](test_support::RecordingDialogs& d) {
         const IpicSettingsForm form = LoadIpicSettingsForm();
         std::vector<std::string> shown = d.boxes;
         shown.push_back(form.indexTypesShown ? "index types shown" : "index types hidden");
         return shown;
       },
       {"index types hidden"},
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a *final.ppi file, and "
        "the company folder " +
            co.string() + " could not be searched for one: " + unlisted + ".",
        "index types shown"},
       "indx2023.ppi"},
      {"Screen 3's close",
       [](test_support::RecordingDialogs& d) {
         const bool saveFirst = BlsdsiFileFound();
         std::vector<std::string> shown = d.boxes;
         shown.push_back(saveFirst ? "saved before the close" : "closed without a save");
         return shown;
       },
       {"closed without a save"},
       {"BLS FILES NOT LOOKED FOR: No folder the program looks in for the BLS files holds a blsdsi.xlp or "
        "blsdsi.xls file, and the company folder " +
            co.string() + " could not be searched for one: " + unlisted + ".",
        "the inputs are saved before the period is closed", "saved before the close"}},
  };
  for (const bool listed : {true, false}) {
    // The members may list the folder (02770) or only pass through it (02730).
    ASSERT_EQ(::chmod(co.c_str(), listed ? 02770 : 02730), 0);
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (listed ? ", folder listed" : ", folder not listed"));
      const std::vector<std::string>& expected = listed ? road.shownListed : road.shownUnlisted;
      test_support::WriteTextFile(settings, settingsBefore);
      ASSERT_EQ(::chown(settings.c_str(), 0, kOtherUser), 0);
      const fs::path extra = road.progBlsFile.empty() ? fs::path() : fs::path(progBls) / road.progBlsFile;
      if (!extra.empty()) WriteText(extra.string(), test_support::PpiIndexThrough(2023, 12));
      AsOtherUser([&] {
        test_support::RecordingDialogs dialogs;
        const std::vector<std::string> shown = road.walk(dialogs);
        // What the member was shown goes to stderr on a mismatch (this part runs in a child).
        bool same = true;
        std::size_t at = 0;
        for (const std::string& part : expected) {
          while (at < shown.size() && shown[at].find(part) == std::string::npos) ++at;
          same = same && at < shown.size();
        }
        same = same && shown.size() <= expected.size();
        if (!same) {
          for (const std::string& s : shown) std::fprintf(stderr, "shown to the member: %s\n", s.c_str());
          for (const std::string& s : expected) std::fprintf(stderr, "to be shown: %s\n", s.c_str());
          throw std::runtime_error("not what the member should be shown");
        }
      });
      if (!extra.empty()) fs::remove(extra);
    }
  }
}

}  // namespace
}  // namespace tw
