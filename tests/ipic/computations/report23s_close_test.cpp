// The inputs file that Report 23S hands over for the next period is the period's LIFO
// inputs as Screen 3 would save them: the period close takes it as it is.
#include <gtest/gtest.h>

#include "core/engine/period_close.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report23s.h"
#include "ipic/computations/report_common.h"
#include "report_test_support.h"
#include "tests/support/test_company.h"

namespace tw {
namespace {

class HandOverCloseTest : public test_support::ReportRunTest {};

TEST_F(HandOverCloseTest, HandedOverInputsCloseTheNextPeriod) {
  test_support::CompanyShape shape;
  shape.labels = {"12/31/2018", "12/31/2019", "12/31/2020"};
  shape.pools = {{"GROCERY", 1, 1000}, {"HARDWARE", 1, 2000}};
  const FileResult created = test_support::WriteCompanyFolder(g.DiskDriveDefault, shape);
  ASSERT_TRUE(created.ok) << created.message;
  // The IPIC run of period 2 over the company's two pools.
  g.IpicPoolCount = 2;
  g.SizeIpicPoolTables(2);
  g.PoolInRun.ReDim(0, 2);
  g.ResizePoolInputArrays(2);
  g.ResizePoolCostComplement(2);
  g.InflationFactor = 0.8f;
  g.InflationFactorText = "80%";
  const Double fifo[] = {0, 1100, 1900};
  const Single index[] = {0, 1.05f, 0.95f};
  for (Integer p = 1; p <= 2; ++p) {
    g.IpicPoolName(p) = g.PoolName(p);
    g.PoolInRun(p) = 1;
    g.PoolFifoTotal(p) = fifo[p];
    g.PoolIpicIndex(2, p) = index[p];
  }
  g.LastIpicDataFile() = "C:\\DATA\\IPIC2019.XLS";
  g.IpicPeriod = g.PeriodsClosed + 1;
  SizeReport23STables();
  BuildReport23S();
  ASSERT_EQ(g.ErrorFlag, 0);
  ASSERT_TRUE(SaveLifoInputs());  // the run saves once its reports are built
  ASSERT_EQ(g.CurrentInputsFile, "IPIC2019.prn");
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.ErrorFlag, 0);
  ASSERT_EQ(g.PeriodsClosed, 2);
  for (Integer p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), fifo[p]);
    EXPECT_FLOAT_EQ(g.CurrentYearIndex(2), p == 1 ? 1.04f : 0.96f);  // at the 80% factor
  }
}

}  // namespace
}  // namespace tw
