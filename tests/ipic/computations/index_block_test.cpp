// The block of cumulative and current indexes worked out for one pool row, and the rule
// deciding whether the reports show it: the figures the run hands to the LIFO inputs and
// the reports window shows come from these alone.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/computations/index_block.h"

namespace tw {
namespace {

struct FiguresCase {
  const char* what;
  IndexBlockInputs in;
  bool derived, replaced;
  double c4, c6, c7;
  bool has10;
  double c10;
};

TEST(IndexBlock, FiguresOfAPoolRow) {
  ResetSharedState();
  g.IndexRoundingPrecision = 0;
  const auto in = [](double current, double prior, float stored, bool later, double proForma, double factor,
                     Integer precision, bool inflator) {
    IndexBlockInputs i;
    i.currentIndex = current;
    i.priorCumulative = prior;
    i.storedPriorCumulative = stored;
    i.laterPeriod = later;
    i.proForma = proForma;
    i.factor = factor;
    i.roundingPrecision = precision;
    i.inflator = inflator;
    return i;
  };
  const FiguresCase cases[] = {
      // Column 4 brought back to 100% from column 5: (1.1 - 1) / 0.8 + 1.
      {"80%, prior 1.1", in(1.05, 1.1, 1.1f, true, 0, 0.8, 0, false), true, true, 1.125, 1.18125, 1.145, true, 1.040909},
      {"pro forma 1.2", in(1.05, 1.1, 1.1f, true, 1.2, 0.8, 0, false), true, true, 1.2, 1.26, 1.208, true, 1.098182},
      // Column 7 is the cumulative index the close stores from column 10 (1.1 x 1.000785),
      // never the 1.100863 column 10 was divided from.
      {"stored cumulative", in(1.000959, 1.1, 1.1f, true, 0, 0.8, 0, false), true, true, 1.125, 1.126079, 1.100864, true,
       1.000785},
      // The inflator block's column 7 is worked the same way, so a figure both sheets hold
      // reads the same on both.
      {"inflator", in(1.000959, 1.1, 1.1f, true, 0, 0.8, 0, true), true, true, 1.125, 1.126079, 1.100864, true,
       1.000785},
      {"precision 3", in(1.05, 1.1, 1.1f, false, 0, 0.8, 3, false), true, true, 1.125, 1.18125, 1.145, true, 1.040909},
      {"precision 1", in(1.05, 1.1, 1.1f, false, 0, 0.8, 1, false), true, true, 1.125, 1.18125, 1.1, true, 1},
      // At the 100% factor column 4 is column 5 itself.
      {"100%", in(1.05, 1.1, 1.1f, false, 0, 1.0, 0, false), true, true, 1.1, 1.155, 1.155, true, 1.05},
      // No factor: column 4 keeps the report's figure.
      {"no factor", in(1.05, 1.1, 1.1f, false, 0, 0, 0, false), true, false, 1.05, 1.1025, 1, true, 0.909091},
      // A pro forma index without a prior cumulative one: no column 10, nothing handed over.
      {"pro forma, no prior", in(1.05, 0, 0, false, 1.2, 0.8, 0, false), true, true, 1.2, 1.26, 1.208, false, 0},
      {"nothing to work from", in(1.05, 0, 0, false, 0, 0.8, 0, false), false, false, 0, 0, 0, false, 0},
      // No current index (a pool without dollars or without an index): no column 10, so no
      // index of 1 - F over the prior cumulative one is handed over.
      {"no current index", in(0, 1.1, 1.1f, true, 0, 0.8, 0, false), true, true, 1.125, 0, 0.2, false, 0},
  };
  for (const FiguresCase& c : cases) {
    SCOPED_TRACE(c.what);
    const IndexBlockFigures f = IndexBlockFiguresOf(c.in);
    EXPECT_EQ(f.derived, c.derived);
    EXPECT_EQ(f.column4Replaced, c.replaced);
    EXPECT_DOUBLE_EQ(f.column4, c.c4);
    EXPECT_DOUBLE_EQ(f.column6, c.c6);
    EXPECT_DOUBLE_EQ(f.column7, c.c7);
    EXPECT_EQ(f.hasColumn10, c.has10);
    EXPECT_DOUBLE_EQ(f.column10, c.c10);
  }
}

TEST(IndexBlock, ShownForTheCumulativeOptionOrTheFullFactorOfThePeriodUnderWay) {
  struct Case {
    Integer option;
    bool full, history, period, autoPools, shown;
  };
  for (const Case& c : {Case{1, false, true, true, false, true}, Case{0, true, true, true, false, true},
                        Case{0, false, true, true, false, false}, Case{1, false, false, true, false, false},
                        Case{1, true, true, false, false, false}, Case{1, true, true, true, true, false},
                        Case{-1, false, true, true, false, true}}) {
    EXPECT_EQ(IndexBlockShown({c.option, c.full, c.history, c.period, c.autoPools}), c.shown)
        << c.option << c.full << c.history << c.period << c.autoPools;
  }
}

TEST(IndexBlock, PoolRowsAreNamedInPlainDigits) {
  for (const auto& [text, pool] : {std::pair<const char*, Integer>{"1", 1}, {" 12 ", 12}, {"0", 0}, {"", 0},
                                   {"1.5", 0}, {"10% Method used", 0}, {"99999", 0}, {"-2", 0}, {"Pool 3", 0}}) {
    EXPECT_EQ(SummaryRowPool(text), pool) << text;
  }
}

// Column 10 replaces the pool's current index (Report 23S) or its layer pricing index
// (Report 23S-I, when above 0); a pool of the run without an index, or a row without
// column 10, hands nothing over.
TEST(IndexBlock, HandOverOfColumn10) {
  struct Case {
    const char* what;
    bool inflator, runIndex, has10;
    double c10, current, layer;
  };
  for (const Case& c : {Case{"current", false, true, true, 1.040909, 1.040909, 0.97},
                        Case{"inflator", true, true, true, 1.040741, 1.05, 1.040741},
                        Case{"inflator, not above 0", true, true, true, 0, 1.05, 0.97},
                        Case{"no column 10", false, true, false, 1.2, 1.05, 0.97},
                        Case{"pool without a run index", false, false, true, 1.040909, 1.05, 0.97},
                        Case{"pool without a run index, inflator", true, false, true, 1.040741, 1.05, 0.97}}) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    g.PoolCount = 2;
    g.ResizePoolInputArrays(2);
    g.IpicPoolCount = 2;
    g.SizeIpicPoolTables(2);
    g.PoolInRun.ReDim(0, 2);
    g.PoolInRun(2) = 1;
    g.PoolFifoTotal(2) = 500000;
    g.PoolIpicIndex(2, 2) = c.runIndex ? 1.02f : 0.0f;
    g.InputCurrentIndex(2) = 1.05;
    g.InputLayerPricingIndex(2) = 0.97;
    IndexBlockFigures f;
    f.derived = true;
    f.hasColumn10 = c.has10;
    f.column10 = c.c10;
    HandOverColumn10(2, c.inflator, f);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(2), c.current);
    EXPECT_DOUBLE_EQ(g.InputLayerPricingIndex(2), c.layer);
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
