// The named questions about a company's layer pricing method answer for every stored
// number, including numbers outside 1 to 5 from a hand-edited setup file, as the screens,
// reports and IPIC run have read them.
#include "core/state/layer_pricing.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(LayerPricingPredicates, AnswerForEveryStoredNumber) {
  struct Case {
    Integer method;
    bool unset, rows, single, dual, custom, layerIndex, inflatorRun;
  };
  const Case cases[] = {
      {-1, false, false, false, false, false, false, false},
      {0, true, false, false, false, false, false, false},
      {SingleIndex, false, true, true, false, false, false, false},
      {DualPriorYearEnd, false, true, false, true, false, false, false},
      {DualAverage, false, true, false, true, false, false, false},
      {DualCustom, false, true, false, true, true, false, false},
      {DualIndex, false, true, false, true, false, true, true},
      {6, false, true, false, true, false, false, true},  // no rule, but read as dual
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(LayerPricingUnset(c.method), c.unset);
    EXPECT_EQ(ShowsInflatorRows(c.method), c.rows);
    EXPECT_EQ(IsSingleIndexPricing(c.method), c.single);
    EXPECT_EQ(IsDualIndexPricing(c.method), c.dual);
    EXPECT_EQ(PricesFromCustomTiers(c.method), c.custom);
    EXPECT_EQ(HasLayerPricingIndex(c.method), c.layerIndex);
    EXPECT_EQ(RunsInflatorIndex(c.method), c.inflatorRun);
  }
}

}  // namespace
}  // namespace tw
