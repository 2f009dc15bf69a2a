// The inputs file of a closed period, rebuilt from its history (the archive the close and the
// unclose write), closes the period again to the same history: generated companies closed
// period by period through the program's own close, every closed period then unclosed and
// closed again from its archive, and the company's files compared byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/textfile.h"
#include "tests/support/company_folder_test.h"

namespace tw::engine_test {
namespace {

// The pools of every generated company, by number.
enum Pool : int {
  kOrdinary = 1,     // rises and falls, never liquidated
  kNegativeFifo,     // liquidated twice by a negative FIFO, restocked in between
  kByTheIndex,       // liquidated twice by the index -2 with its FIFO kept
  kSoldOut,          // a FIFO of 0 (once with an index other than 1 typed beside it)
  kBelowHalf,        // a FIFO below half a dollar, at an index of its own
  kNoLifoCost,       // retail: a base layer at a LIFO cost complement of 0
};

const std::vector<String> kLabels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012", "12/31/2013",
                                     "12/31/2014"};

// The inputs of periods 2 to 6 of each pool: FIFO (at retail in the retail method), current
// index and layer pricing index; in the retail method the LIFO and FIFO cost complements.
struct Row {
  double fifo, index, layerIndex, lifoCc, fifoCc;
};
const std::map<int, std::vector<Row>> kInputs = {
    {kOrdinary,
     {{1100, 1.05, 1.0123, 0.61, 0.66}, {1180, 1.04, 1.0311, 0.62, 0.67}, {1150, 1.02, 1.0207, 0.62, 0.66},
      {1300, 1.03, 1.0152, 0.63, 0.68}, {1250, 1.01, 1.0286, 0.63, 0.67}}},
    {kNegativeFifo,
     {{1210, 1.1, 1.0123, 0.6, 0.65}, {-132.02, 0.989337, 1.0311, 0.6, 0.65}, {1400, 1.02, 1.0207, 0.61, 0.66},
      {-524.6, 1.04, 1.0152, 0.61, 0.65}, {900, 1.03, 1.0286, 0.62, 0.66}}},
    {kByTheIndex,
     {{1210, 1.1, 1.0123, 0.6, 0.65}, {1300, -2, 1.0311, 0.6, 0.65}, {1155, 1.05, 1.0207, 0.61, 0.66},
      {1000, -2, 1.0152, 0.61, 0.65}, {1100, 1.02, 1.0286, 0.62, 0.66}}},
    {kSoldOut,
     {{1100, 1.05, 1.0123, 0.6, 0.65}, {0, 1.03, 1.0311, 0.6, 0.65}, {800, 1.02, 1.0207, 0.61, 0.66},
      {0, 1, 1.0152, 0.61, 0.65}, {700, 1.01, 1.0286, 0.62, 0.66}}},
    {kBelowHalf,
     {{1100, 1.05, 1.0123, 0.6, 0.65}, {0.4, 1.02, 1.0311, 0.6, 0.65}, {950, 1.03, 1.0207, 0.61, 0.66},
      {960, 1.01, 1.0152, 0.61, 0.65}, {0.3, 1.04, 1.0286, 0.62, 0.66}}},
    {kNoLifoCost,
     {{2100000, 1.061193, 1.0123, 0, 0.66}, {2050000, 1.01, 1.0311, 0, 0.67},
      {2040000, 1.005, 1.0207, 0, 0.66}, {2200000, 1.02, 1.0152, 0.55, 0.68}, {2100000, 1.01, 1.0286, 0.55, 0.67}}},
};

struct CompanyCase {
  int basis;
  int method;
};

String CaseName(const CompanyCase& c) {
  return String(c.basis == RetailMethod ? "Retail" : "Cost") + "Method" + std::to_string(c.method);
}

// Where two histories differ, field by field: "record 12 (pool 2, period 3) bytes 8-11".
std::string HistoryDifferences(const std::string& a, const std::string& b) {
  std::string text;
  if (a.size() != b.size()) text += "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "; ";
  const size_t n = std::min(a.size(), b.size());
  for (size_t at = 0; at < n; at += kLayerHistoryRecordSize) {
    for (size_t k = at; k < std::min(n, at + kLayerHistoryRecordSize); ++k) {
      if (a[k] == b[k]) continue;
      const size_t record = at / kLayerHistoryRecordSize;
      text += "record " + std::to_string(record + 1) + " (pool " + std::to_string(record / kBhistBlock + 1) +
              ", period " + std::to_string(record % kBhistBlock + 1) + ") byte " + std::to_string(k - at) + "; ";
      break;
    }
  }
  return text;
}

class ClosedPeriodArchiveTest : public test_support::CompanyFolderTest,
                                public ::testing::WithParamInterface<CompanyCase> {
 protected:
  ClosedPeriodArchiveTest() : CompanyFolderTest("tw_archive_") {}

  bool Retail() const { return GetParam().basis == RetailMethod; }

  void MakeCompany() {
    CompanyShape shape;
    shape.basis = GetParam().basis;
    shape.method = GetParam().method;
    shape.labels = kLabels;
    shape.pools = {{"ORDINARY", 1, 1000, 0.6, 0.65},  {"NEGATIVE FIFO", 1, 1000, 0.6, 0.65},
                   {"BY THE INDEX", 1, 1000, 0.6, 0.65}, {"SOLD OUT", 1, 1000, 0.6, 0.65},
                   {"BELOW HALF", 1, 1000, 0.6, 0.65}};
    if (Retail()) shape.pools.push_back({"NO LIFO COST", 1, 2032861.91, 0, 0.65});
    CreateCompany(Folder(), shape);
  }

  // Periods 2 to `last` closed from the inputs above, without questions.
  void CloseThrough(int last) {
    for (int period = 2; period <= last; ++period) {
      std::map<int, PeriodInput> inputs;
      for (const auto& [pool, rows] : kInputs) {
        if (pool == kNoLifoCost && !Retail()) continue;
        const Row& r = rows[static_cast<size_t>(period - 2)];
        // The cost method has no cost complements to give.
        inputs[pool] = Retail() ? PeriodInput{r.fifo, r.index, r.layerIndex, r.lifoCc, r.fifoCc}
                                : PeriodInput{r.fifo, r.index, r.layerIndex};
      }
      WriteInputs(PeriodInputsFileName(String(), kLabels[static_cast<size_t>(period - 1)]), inputs);
      ASSERT_EQ(CloseQuietly(), period);
    }
  }

  // Closes the period under way from the current inputs file as a user does: the one
  // question is the close's own, none about the inputs.
  void CloseAgain() {
    g.QuietMode = 0;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes, kYesNoDefaultNo);
    ClosePeriod();
  }

  void Load(int pool) {
    g.CurrentPool = static_cast<Integer>(pool);
    ASSERT_TRUE(GetLapse().ok);
  }
};

// Every closed period unclosed, down to the first, and closed again from its archive: the
// company's files come back byte for byte, bhist.dat above all. The archive of each pool
// states the inputs the period was closed with.
TEST_P(ClosedPeriodArchiveTest, EveryClosedPeriodClosesAgainToTheSameHistory) {
  MakeCompany();
  CloseThrough(6);
  const auto closed = Snapshot();
  ASSERT_EQ(closed.count("bhist.dat"), 1u);

  // The archives as the closes left them: a negative FIFO at the index it was closed at, a
  // FIFO liquidated by -2 at -2, a FIFO of 0 at 1 whatever was typed beside it.
  const auto archive = ReadTextLines(Path("act12_11.prn"));
  ASSERT_GE(archive.size(), 9u);
  auto line = [&](int pool) { return archive[static_cast<size_t>(3 + pool)]; };
  EXPECT_EQ(Trim(line(kNegativeFifo).substr(4, 19)), "-132.02");
  EXPECT_EQ(Trim(line(kNegativeFifo).substr(23, 12)), "0.989337");
  EXPECT_EQ(Trim(line(kByTheIndex).substr(23, 12)), "-2.");
  EXPECT_EQ(Trim(line(kSoldOut).substr(23, 12)), "1.");
  EXPECT_EQ(Trim(line(kBelowHalf).substr(23, 12)), "1.02");
  if (Retail()) {
    // The negative FIFO keeps its cost FIFO (-132.02 x 0.65 = -85.81 in whole dollars).
    const bool layerIndexColumn = GetParam().method == DualCustom || GetParam().method == DualIndex;
    EXPECT_EQ(Trim(line(kNegativeFifo).substr(layerIndexColumn ? 59 : 47)), "-86");
    // The base layer at no LIFO cost keeps its index: 1.061193 in 2010.
    const auto archive2010 = ReadTextLines(Path("act12_10.prn"));
    ASSERT_GE(archive2010.size(), 10u);
    EXPECT_EQ(Trim(archive2010[3 + kNoLifoCost].substr(23, 12)), "1.061193");
  }

  for (int period = 6; period >= 2; --period) {
    ASSERT_EQ(UncloseQuietly(), period - 1);
  }
  for (int period = 2; period <= 6; ++period) {
    SCOPED_TRACE(kLabels[static_cast<size_t>(period - 1)]);
    CloseAgain();
    ASSERT_EQ(g.PeriodsClosed, period);
  }
  const auto again = Snapshot();
  EXPECT_TRUE(again.at("bhist.dat") == closed.at("bhist.dat"))
      << HistoryDifferences(closed.at("bhist.dat"), again.at("bhist.dat"));
  ExpectSameFiles(closed, again, "after the unclosures and the closes");
}

// A FIFO typed over the archive of a period closed with a negative FIFO is valued at the
// index the period was closed at, which the archive keeps: by hand, 2009 base 1,000 at 1;
// 2010 1,200 at 1.2 (at base 1,000, no layer, LIFO 1,000); 2011 closed with -132.02 at
// 0.989337 (liquidated), unclosed, and closed again with 12,345.67 typed over it: cumulative
// index 1.2 x 0.989337 = 1.1872044, at base 12,345.67 / 1.1872044 = 10,398.94, a layer of
// 9,398.94 at base priced at 1.1872044 = 11,158.47, LIFO inventory 12,158.47, reserve 187.20.
// Read as -2, the typed FIFO would have liquidated the pool (nothing at base, LIFO 0).
class ArchiveOfANegativeFifoTest : public test_support::CompanyFolderTest {
 protected:
  ArchiveOfANegativeFifoTest() : CompanyFolderTest("tw_archive_") {}
};

TEST_F(ArchiveOfANegativeFifoTest, AFifoTypedOverItIsValuedAtTheStoredIndex) {
  CompanyShape shape;
  shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  CreateCompany(Folder(), shape);
  WriteInputs("inputs2010.prn", {{1, {1200, 1.2}}});
  CloseQuietly();
  WriteInputs("inputs2011.prn", {{1, {-132.02, 0.989337}}});
  ASSERT_EQ(CloseQuietly(), 3);
  ASSERT_EQ(UncloseQuietly(), 2);
  EXPECT_EQ(g.CurrentInputsFile, "act12_11.prn");
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  EXPECT_EQ(g.InputFifo(1), -132.02);
  EXPECT_EQ(g.InputCurrentIndex(1), 0.989337);
  g.InputFifo(1) = 12345.67;  // typed over the FIFO, the index left as it stands
  ASSERT_TRUE(WriteLifoInputsFile().ok);
  ASSERT_EQ(CloseQuietly(), 3);
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_NEAR(g.CumulativeIndex(3), 1.1872044, 1e-6);
  EXPECT_NEAR(g.InventoryAtBase(3), 10398.94, 0.005);
  EXPECT_NEAR(g.LayerChangeAtCost(3), 11158.47, 0.005);
  EXPECT_NEAR(g.LifoInventory(3), 12158.47, 0.005);
  EXPECT_NEAR(g.LifoReserve(3), 187.20, 0.005);
}

std::vector<CompanyCase> AllCompanies() {
  std::vector<CompanyCase> cases;
  for (const int basis : {CostMethod, RetailMethod}) {
    for (int method = SingleIndex; method <= DualIndex; ++method) cases.push_back({basis, method});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CostAndRetailEveryLayerPricingMethod, ClosedPeriodArchiveTest,
                         ::testing::ValuesIn(AllCompanies()),
                         [](const ::testing::TestParamInfo<CompanyCase>& info) { return CaseName(info.param); });

}  // namespace
}  // namespace tw::engine_test
