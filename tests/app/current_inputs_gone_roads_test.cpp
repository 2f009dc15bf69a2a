// The company's current inputs file kept outside its folder and then gone, or its folder
// renamed aside and another put at its name, after the program is started again: every road
// that reads the file for the period under way (Reports 18, 18a, 18c, 19 and 1, the batch's
// projections, the IPIC run's inputs) refuses it in the reader's one wording, never taking the
// company folder's file of the same name in its place. A company folder that was itself moved
// (its setup names its own file at the folder's old place) reads its own file on each road and
// says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23s.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "shell/batch/batch_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInputs = "inputs12_31_2016.prn";

class CurrentInputsGoneRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "prog");
    fs::current_path(root / "prog");  // the program's folder, not the company's
  }
  void TearDown() override {
    fs::current_path(fs::temp_directory_path());
    ResetSharedState();
  }

  // A fresh copy of the sample company in `folder`.
  static void Copy(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder, fs::copy_options::recursive);
  }
  // The program started again on the company in `folder` (ending in "/").
  static void Start(const String& folder) {
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
  }

  testing::TempDir root;
};

TEST_F(CurrentInputsGoneRoadsTest, AnOutsideFileGoneIsRefusedOnEveryReadAndAMovedCompanyReadsItsOwnTold) {
  enum class Case {
    kOutsideGone,
    kFolderSwappedEmpty,
    kFolderSwappedHoldingAFile,
    kCompanyMovedHere,
    kCompanyFromAnotherMachine
  };
  enum class Road { kReport18, kReport18a, kReport18c, kReport19, kReport1, kBatch, kIpicRun };
  const fs::path shared = root / "office";
  for (const Case c : {Case::kOutsideGone, Case::kFolderSwappedEmpty, Case::kFolderSwappedHoldingAFile,
                       Case::kCompanyMovedHere, Case::kCompanyFromAnotherMachine}) {
    for (const Road road : {Road::kReport18, Road::kReport18a, Road::kReport18c, Road::kReport19, Road::kReport1,
                            Road::kBatch, Road::kIpicRun}) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(c)) + ", road " + std::to_string(static_cast<int>(road)));
      // The company as the case leaves it, and the text every road must say.
      fs::remove_all(root / "data");
      fs::remove_all(shared);
      const fs::path company = fs::path(root / "data/HarborHardware");
      Copy(company);
      String folder = company.string() + "/";
      String said;
      bool read = false;  // the company folder's file is read, told
      Start(folder);
      if (c == Case::kCompanyMovedHere || c == Case::kCompanyFromAnotherMachine) {
        // Its setup, written where the company folder was before, names its own file there: a
        // folder of this machine that is not there any more, or a drive this machine does not
        // have.
        const String stored = c == Case::kCompanyMovedHere ? root / "before/HarborHardware/inputs12_31_2016.prn"
                                                           : String("C:\\OLDPC\\HARBOR\\inputs12_31_2016.prn");
        std::string setup = test_support::RawFileBytes(company / "coinfow.dat");
        const std::string line = "LAST CURRENT DATA FILE SAVED:     ";
        const size_t at = setup.find(line + kInputs);
        ASSERT_NE(at, std::string::npos);
        setup.replace(at + line.size(), std::string(kInputs).size(), stored);
        std::ofstream(company / "coinfow.dat", std::ios::binary | std::ios::trunc) << setup;
        said = "The LIFO inputs file " + stored + " is not where the company setup names it: the company folder was "
               "moved or copied from there, so its own file of that name, " + folder + kInputs +
               ", is read in its place.";
        read = true;
      } else {
        // The period's inputs saved in the office's folder, under the company's own file's name,
        // with other figures than the company's file.
        fs::create_directories(shared / "d1");
        const String outside = (shared / "d1" / kInputs).string();
        ASSERT_TRUE(ReadLifoInputsFile().ok);
        g.InputFifo(1) = 1900000;
        ASSERT_TRUE(SaveLifoInputsFileAndSetup(outside).ok);
        ASSERT_EQ(g.CurrentInputsFile, outside);
        if (c == Case::kOutsideGone) {
          fs::remove(outside);
          said = "The LIFO inputs file " + outside + " could not be read: it does not exist, and the company folder "
                 "holds " + folder + kInputs + " under the same name, which is not taken in its place.";
        } else {
          fs::rename(shared / "d1", shared / "aside");
          fs::create_directories(shared / "d1");
          if (c == Case::kFolderSwappedHoldingAFile) fs::copy_file(company / kInputs, shared / "d1" / kInputs);
          said = "The LIFO inputs file " + outside + " could not be read: the folder " + (shared / "d1").string() +
                 " is not the folder the file was read from or last saved in";
        }
      }
      ASSERT_TRUE(fs::exists(folder + kInputs));
      Start(folder);  // the program started again

      // What the user reads on the road: every box, the report's messages, the batch's row.
      DialogScript dialogs([](const std::string&) {});
      std::vector<String> told;
      const auto tell = [&told](const String& text) { told.push_back(text); };
      bool projected = false;
      const Integer P = g.PeriodsClosed;
      WorkbookGrid book;
      switch (road) {
        case Road::kReport18: {
          const Report18BuildResult r = BuildReport18Workbook(book);
          EXPECT_TRUE(r.completed) << r.failure;
          projected = r.projected;
          break;
        }
        case Road::kReport18a: {
          Report18aBuildHooks hooks;
          hooks.message = tell;
          const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
          EXPECT_TRUE(r.completed) << r.failure;
          projected = r.projected;
          break;
        }
        case Road::kReport18c: {
          test_support::ChooseOneCompanyAt(folder, static_cast<Integer>(P + 1));
          const Report18cBuildResult r = BuildReport18cWorkbook(book);
          EXPECT_TRUE(r.completed) << r.failure;
          for (const String& why : r.leftOut) told.push_back(why);
          projected = r.leftOut.empty();
          break;
        }
        case Road::kReport19: {
          Report19Parameters p;
          p.firstPool = 1;
          p.lastPool = g.PoolCount;
          p.firstPeriod = p.lastPeriod = static_cast<Integer>(P + 1);
          p.rowsFor = "P";
          Report19Hooks hooks;
          hooks.message = tell;
          const Report19RunResult r = RunReport19(book, p, hooks);
          told.push_back(r.failure);
          projected = r.completed;
          break;
        }
        case Road::kReport1: {
          // Report 1 reads the inputs file for a pool added for the period under way.
          g.PoolBasePeriod(5) = static_cast<Integer>(P + 1);
          const Report1Matrix m = CalcReport1Matrix(5, Report1Entries{});
          told.push_back(m.message);
          projected = m.ok;
          if (m.ok) EXPECT_EQ(g.InputFifo(5), 270100);  // the company file's pool 5
          break;
        }
        case Road::kBatch: {
          WorkbookGrid rows;
          rows.SetTextRC(4, 1, "HarborHardware");
          rows.SetNumberRC(4, 2, 1);
          rows.SetNumberRC(4, 3, 1745200);
          rows.SetNumberRC(4, 4, 1.022);
          ResetSharedState();
          g.HoldFoundPath(0) = folder.substr(0, folder.size() - 1);
          g.HoldFoundFiles(0) = g.HoldFoundPath(0);
          const BatchSummary summary =
              RunBatchInputs(kBatchProjections, CompaniesInFolder(root / "data"), ReadBatchInputRows(rows).rows, "act");
          ASSERT_EQ(summary.companies.size(), 1u);
          const BatchCompanyResult& r = summary.companies[0];
          told.push_back(r.detail);
          for (const String& message : r.messages) told.push_back(message);
          projected = r.outcome == BatchOutcome::kProjected;
          EXPECT_TRUE(projected || r.outcome == BatchOutcome::kFailed) << r.detail;
          break;
        }
        case Road::kIpicRun: {
          PrepareLifoInputs();
          // The company file's pool 1, or the last closed period's figure the run keeps.
          projected = g.InputFifo(1) == 1745200;
          break;
        }
      }
      for (const ShownDialog& box : dialogs.Shown()) {
        told.push_back(box.text);
        EXPECT_EQ(box.buttons & 0xF, vbOKOnly) << "a road asks: " << box.text;
      }
      String all;
      for (const String& text : told) all += text + "\n";
      // Said where the user reads it, in the reader's words (Report 18c before its company's
      // folder, the batch's gathered box after its title).
      EXPECT_NE(all.find(said), String::npos) << all;
      EXPECT_EQ(projected, read) << all;
      if (!read) EXPECT_EQ(all.find("read in its place"), String::npos) << all;
    }
  }
}

}  // namespace
}  // namespace tw
