// Screen 3's load: the seeding of the inputs, the inputs file dialog and the read.
#include <gtest/gtest.h>

#include "core/files/lifo_inputs.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw::input_test {
namespace {

class Screen3LoadTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Company c;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
    Create(c);
    CloseWith({{1, {1100, 1.05}}, {2, {2100, 1.04}}});  // 12/31/2009 closed
  }
  ScriptedDialogs dialogs_;
  FileDialog dialog_;
  PoolHistoryCache history_;
};

TEST_F(Screen3LoadTest, AnInputsFileTheUserSavedIsNeverOverwritten) {
  // The user saved the next period's inputs under the last period's default name.
  const String saved = LifoInputsFileNameForLabel(Folder(), "12/31/2009");
  ASSERT_EQ(BaseName(saved), "act12_09.prn");
  WriteInputs("act12_09.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
  const std::string before = Bytes("act12_09.prn");
  g.DataModified = 1;  // no dialog: the file is taken as it is
  g.ResizePoolInputArrays(g.PoolCount);

  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(Bytes("act12_09.prn"), before);
  EXPECT_EQ(g.CurrentInputsFile, saved);
  EXPECT_EQ(g.InputFifo(1), 1500);
  EXPECT_EQ(g.InputCurrentIndex(2), 1.2);
}

TEST_F(Screen3LoadTest, AMissingLastPeriodFileIsRebuiltAndTheRememberedNameKept) {
  std::filesystem::remove(folder_ / "act12_09.prn");
  WriteInputs("mine.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
  g.DataModified = 1;
  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_TRUE(Exists("act12_09.prn"));
  EXPECT_EQ(g.CurrentInputsFile, Folder() + "mine.prn");
  EXPECT_EQ(g.InputFifo(2), 2500);
}

TEST_F(Screen3LoadTest, SeedingInMemoryMatchesTheRebuiltFile) {
  Company c;
  c.basis = RetailMethod;
  c.method = DualIndex;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}, {"Two", 1, 2000, 0.5, 0.7}, {"Later", 4, 0}};
  TearDown();
  CompanyTest::SetUp();
  Create(c);
  CloseWith({{1, {1100, 1.05, 1.02, 0.61, 0.79}}, {2, {2100, 1.04, 1.01, 0.52, 0.71}}});
  ASSERT_TRUE(RebuildLifoInputsFile().ok);
  const BArray<Double> fifo = g.InputFifo, index = g.InputCurrentIndex, lpi = g.InputLayerPricingIndex,
                       lcc = g.InputLifoCostComplement, fcc = g.InputFifoCostComplement;
  g.ResizePoolInputArrays(g.PoolCount);
  SeedInputsFromLastClosedPeriod(history_);
  for (long p = 1; p <= g.PoolCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(g.InputFifo(p), fifo(p));
    EXPECT_EQ(g.InputCurrentIndex(p), index(p));
    EXPECT_EQ(g.InputLayerPricingIndex(p), lpi(p));
    EXPECT_EQ(g.InputLifoCostComplement(p), lcc(p));
    EXPECT_EQ(g.InputFifoCostComplement(p), fcc(p));
  }
  EXPECT_EQ(g.InputFifo(1), 1100);
}

TEST_F(Screen3LoadTest, TheLoadDialogOffersTheInputsFilesOfTheCompany) {
  WriteInputs("chosen.prn", {{1, {1300, 1.1}}, {2, {2300, 1.1}}});
  WriteInputs("current.prn", {{1, {1400, 1.1}}, {2, {2400, 1.1}}});
  g.DataModified = 0;
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "chosen.prn");
  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  const FileDialogRequest& request = dialogs_.Shown().back().fileRequest;
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "LIFO Input Data(.prn)");
  EXPECT_EQ(request.filters[0].pattern, "*.prn");
  EXPECT_EQ(request.filters[1].description, "ALL FILES");
  EXPECT_EQ(request.fileName, Folder() + "current.prn");
  EXPECT_EQ(g.CurrentInputsFile, Folder() + "chosen.prn");
  EXPECT_EQ(g.InputFifo(1), 1300);

  dialogs_.ExpectOpenFileCancel("LOAD LIFO DATA FILE");
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kCancelled);
}

TEST_F(Screen3LoadTest, FromTheIpicReportsTheFileIsTakenWithoutADialogOnlyWhenItExists) {
  WriteInputs("ipic.prn", {{1, {1300, 1.1}}, {2, {2300, 1.1}}});
  g.DataModified = 1;
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(dialogs_.Shown().size(), 0u);

  g.CurrentInputsFile = Folder() + "gone.prn";
  g.DataModified = 1;
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "ipic.prn");
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, "*.prn");
}

}  // namespace
}  // namespace tw::input_test
