// A program folder and a data folder for each batch test, company folders made through the
// company-file writers (with closed periods made by the period close itself), the found
// company lists as the start screen leaves them, and the batch input workbook in a grid.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/lifo_inputs.h"
#include "core/files/synthetic_company.h"
#include "core/state/shared_state.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/test_files.h"

namespace tw::batch_test {

struct Row {
  String suffix;
  double pool;
  double fifo;
  double index;
};

// The shell's program and data folders, with the period close's step hook cleared after.
class BatchTest : public testing_shell::ShellTest {
 protected:
  BatchTest() : ShellTest("tw_batch_") {}

  void TearDown() override {
    SetPeriodCloseStepHook(nullptr);
    ShellTest::TearDown();
  }

  // A cost company with `pools` pools ("Pool 1" ...) based in period 1, whose last closed
  // period is labelled `labels.back()`; every period after the first is closed by the
  // period close from inputs of 5% more FIFO at index 1.03. Returns the folder.
  String MakeCompany(const String& relative, std::vector<String> labels = {"12/31/2009"}, int pools = 3) {
    const String folder = InData(relative);
    std::filesystem::create_directories(folder);
    SyntheticCompanyShape shape;
    shape.folder = folder;
    shape.name = "CO " + relative;
    shape.pools = pools;
    shape.periodsClosed = 1;
    shape.firstYear = 2009;
    EXPECT_TRUE(CreateSyntheticCompany(shape).ok);
    g.PeriodName(1) = labels[0];
    for (size_t k = 1; k < labels.size(); ++k) g.PeriodName(static_cast<long>(k + 1)) = labels[k];
    EXPECT_TRUE(WriteCompanySetup().ok);
    for (size_t k = 1; k < labels.size(); ++k) {
      g.HoldGetCoinfoWhereFrom = "test";
      EXPECT_TRUE(ReadCompanySetup().ok);
      g.QuietMode = 1;
      ClosePeriod();
      EXPECT_EQ(g.ErrorFlag, 0);
      EXPECT_EQ(g.PeriodsClosed, static_cast<Integer>(k + 1));
      // The inputs of the next period: the close rebuilt the closed one's file.
      g.CurrentInputsFile = folder + "/synthetic.prn";
      EXPECT_TRUE(WriteCompanySetup().ok);
    }
    return folder;
  }

  // Renames a pool of a company (a pool named "~..." is one the batch never touches).
  void RenamePool(const String& folder, Integer pool, const String& name) {
    g.DiskDriveDefault = folder + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.PoolName(pool) = name;
    ASSERT_TRUE(WriteCompanySetup().ok);
  }

  // The found company lists as the start screen leaves them: paths and last periods.
  void SetFound(const std::vector<String>& folders) {
    for (Integer i = 0; i <= kMaxFoundCompanies; ++i) {
      g.HoldFoundPath(i).clear();
      g.HoldFoundFiles(i).clear();
      g.CompanyListPeriod(i).clear();
      g.CompanyListName(i).clear();
    }
    for (size_t i = 0; i < folders.size(); ++i) {
      const Integer x = static_cast<Integer>(i);
      g.HoldFoundPath(x) = folders[i];
      g.HoldFoundFiles(x) = folders[i];
      g.DiskDriveDefault = folders[i] + "/";
      g.HoldGetCoinfoWhereFrom = "test";
      if (ReadCompanySetup().ok) {
        g.CompanyListName(x) = g.CompanyName;
        g.CompanyListPeriod(x) = g.PeriodName(g.PeriodsClosed);
      }
    }
  }

  // The batch input workbook: three heading rows, the data from row 4.
  static void FillGrid(WorkbookGrid& grid, const std::vector<Row>& rows) {
    grid.SetTextRC(1, 1, "Batch LIFO inputs");
    grid.SetTextRC(3, 1, "Folder");
    grid.SetTextRC(3, 2, "Pool");
    grid.SetTextRC(3, 3, "FIFO");
    grid.SetTextRC(3, 4, "Index");
    Long r = 4;
    for (const Row& row : rows) {
      grid.SetTextRC(r, 1, row.suffix);
      grid.SetNumberRC(r, 2, row.pool);
      grid.SetNumberRC(r, 3, row.fifo);
      grid.SetNumberRC(r, 4, row.index);
      ++r;
    }
  }

  // Every file of a folder with its bytes.
  static std::map<String, std::string> Snapshot(const String& folder) { return test_support::FolderSnapshot(folder); }
  static void Restore(const String& folder, const std::map<String, std::string>& files) {
    test_support::RestoreFolder(folder, files);
  }

  // The company's closed periods and current inputs file as its setup file holds them.
  static Integer PeriodsClosedOf(const String& folder) {
    g.DiskDriveDefault = folder + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    return g.PeriodsClosed;
  }
};

}  // namespace tw::batch_test
