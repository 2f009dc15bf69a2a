/*
 * Creates a synthetic company in cost form and then in retail form, and checks the figures that
 * come back through the shared global g.
 */
#include "core/files/synthetic_company.h"

#include <gtest/gtest.h>

#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "files_test_support.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class SyntheticCompanyTest : public CompanyFolderTest {};

TEST_F(SyntheticCompanyTest, WritesACompanyThatReadsBack) {
  // Both passes use the same folder, so the retail company is created where the cost one was just
  // written.
  for (bool retail : {false, true}) {
    SyntheticCompanyShape shape;
    shape.folder = folder_.string();
    shape.pools = 12;
    shape.periodsClosed = 3;
    shape.retail = retail;
    shape.unicap = true;
    shape.layerPricingMethod = 5;
    ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
    EXPECT_EQ(g.PoolCount, 12);
    EXPECT_EQ(g.PeriodsClosed, 3);
    EXPECT_EQ(g.PeriodName(3), "12/31/2002");
    EXPECT_EQ(g.UnicapMode, 1);
    EXPECT_EQ(g.RetailOrCost, retail ? RetailMethod : CostMethod);
    // GetLapse takes no arguments, so the pool, here the last of the 12, is set in g first.
    g.CurrentPool = 12;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CurrentYearCost(1), 120000);
    // Retail expects 60% of the 120000 current-year cost, 72000; under cost the two are equal.
    EXPECT_EQ(g.LifoInventory(1), retail ? 72000 : 120000);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    EXPECT_DOUBLE_EQ(g.InputFifo(12), 126000);
    EXPECT_DOUBLE_EQ(g.InputCurrentIndex(12), 1.03);
  }
}

}  // namespace
}  // namespace tw
