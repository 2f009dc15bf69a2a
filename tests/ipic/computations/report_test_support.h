// A run state for the report-table tests: pools over a short category list with every
// array the builders read sized, and a host that records beeps and message boxes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic_test_support.h"

namespace tw::test_support {

struct RecordedBox {
  String prompt, title;
};

class RecordingHost : public RunHooks {
 public:
  int beeps = 0;
  std::vector<RecordedBox> boxes;
  void Beep() override { ++beeps; }
  int Message(const String& prompt, int, const String& title) override {
    boxes.push_back({prompt, title});
    return 1;
  }
};

class ReportRunTest : public IpicRunTest {
 protected:
  void SetUp() override {
    IpicRunTest::SetUp();
    previous_ = SetIpicRunHooks(&host_);
  }
  void TearDown() override {
    SetIpicRunHooks(previous_);
    IpicRunTest::TearDown();
  }

  // `pools` pools in the run over category rows 1..rows, every per-row and per-pool table
  // sized and empty (the rest of the state as at the start); pool p is named "POOL<p>", its FIFO total 0 until lines are added.
  void Run(Integer pools, Integer rows) {
    const String prog = g.HoldSysInfoProg, data = g.HoldSysInfoData, company = g.DiskDriveDefault;
    ResetSharedState();
    g.HoldSysInfoProg = prog;
    g.HoldSysInfoData = data;
    g.DiskDriveDefault = company;
    g.ProgramVersion = "5.4.14";
    g.IpicPoolCount = pools;
    g.PoolCount = pools;
    g.SizeIpicPoolTables(pools);
    g.ResizePoolInputArrays(pools);
    g.ResizePoolCostComplement(pools);
    if (pools > g.IpicPoolName.UBound()) g.IpicPoolName.ReDimPreserve(pools);
    g.PoolInRun.ReDim(0, pools);
    for (BArray<Double>* a : {&g.PoolIndexFifo, &g.InflatorPoolIndexFifo, &g.PoolWeightSum, &g.InflatorPoolWeightSum,
                              &g.PoolWeightedRelative, &g.InflatorPoolWeightedRelative, &g.PoolIpicDollars,
                              &g.InflatorPoolIpicDollars})
      a->ReDim(1, pools);
    const Integer first = 1, last = rows;
    g.FirstCategoryRow = first;
    g.CategoryRowIndex = last;
    for (BArray<String>* a : {&g.CategoryCode, &g.CategoryName, &g.MissingIndexMarks, &g.InflatorMissingIndexMarks,
                              &g.SubstituteCode, &g.InflatorSubstituteCode, &g.RowRecoding})
      a->ReDim(first, last);
    g.CategoryLevel.ReDim(first, last);
    g.CategoryListNumber.ReDim(first, last);
    g.CategoryWeight.ReDim(first - 1, last);
    g.CategoryIndex.ReDim(1, 2, first - 1, last);
    g.InflatorCategoryIndex.ReDim(1, 2, first - 1, last);
    g.CategoryIndexFlags.ReDim(1, 5, first, last);
    for (BArray2<Integer>* a : {&g.RowInPool, &g.RowPresentInPool}) a->ReDim(0, pools, first, last);
    for (BArray2<Integer>* a : {&g.RowCompanyPool, &g.RowIndexUse, &g.RowTenPctState, &g.RowTenPctFlag, &g.TenPctMarkA,
                                &g.TenPctMarkB, &g.IpicRowPool})
      a->ReDim(1, pools, first, last);
    g.LineFifo.ReDim(0, pools, first, last);
    g.LineSecondFifo.ReDim(0, pools, first, last);
    for (BArray2<Double>* a : {&g.RolledUpFifo, &g.InflatorRolledUpFifo, &g.LineWeightSum, &g.InflatorLineWeightSum,
                               &g.LineWeightedRelative, &g.InflatorLineWeightedRelative, &g.LineIndexFifo,
                               &g.InflatorLineIndexFifo})
      a->ReDim(1, pools, first, last);
    g.RollUpMarks.ReDim(1, pools, first, last);
    g.PoolCategoryIndex.ReDim(0, pools, 1, 2, first - 1, last);
    g.InflationFactor = 0.8f;
    g.InflationFactorText = "80%";
    g.InflationFactorPercent() = "80";
    g.CompanyName = "ACME";
    g.IpicPeriodTitle = "12/31/2019";
    g.CpiInUse = 0;
    g.PpiInUse = 1;
    for (Integer p = 1; p <= pools; ++p) {
      g.PoolName(p) = "POOL" + std::to_string(p);
      g.IpicPoolName(p) = "POOL" + std::to_string(p);
      g.PoolInRun(p) = 1;
    }
  }
  // Category row r: its code and name (the name is the code with " NAME").
  void Row(Integer r, const String& code, Integer listNumber = 1, Integer level = 1) {
    g.CategoryCode(r) = code;
    g.CategoryName(r) = code + " NAME";
    g.CategoryListNumber(r) = listNumber;
    g.CategoryLevel(r) = level;
  }
  // Row r belongs to pool p with `fifo` dollars; the pool's and the run's totals follow.
  void Member(Integer p, Integer r, Double fifo) {
    g.IpicRowPool(p, r) = p;
    g.RowInPool(p, r) = 1;
    g.RowInPool(0, r) = 1;
    g.LineFifo(p, r) = fifo;
    g.PoolFifoTotal(p) += fifo;
    g.GrandTotalFifo += fifo;
    g.TotalPoolFifo += fifo;
  }
  // The row's BLS indexes (prior, current) and the pool's cost-complement indexes of 1.
  void Indexes(Integer p, Integer r, Single prior, Single now) {
    g.CategoryIndex(1, r) = prior;
    g.CategoryIndex(2, r) = now;
    g.PoolCategoryIndex(p, 1, r) = 1;
    g.PoolCategoryIndex(p, 2, r) = 1;
  }
  // Row r uses its own index in pool p.
  void OwnIndex(Integer p, Integer r, Single prior, Single now) {
    Indexes(p, r, prior, now);
    g.RowIndexUse(p, r) = p;
    g.RolledUpFifo(p, r) = g.LineFifo(p, r);
  }
  // The first table row whose column 1 is `text`; 0 when none.
  static long RowOf(const IpicReportTable& t, const String& text) {
    for (long r = 1; r <= t.UBound(1); ++r)
      if (t(r, 1) == text) return r;
    return 0;
  }
  // The first table row at or after `from` whose column 1 begins with `start`; 0 when none.
  static long RowStarting(const IpicReportTable& t, const String& start, long from = 1) {
    for (long r = from; r <= t.UBound(1); ++r)
      if (t(r, 1).rfind(start, 0) == 0) return r;
    return 0;
  }

  RecordingHost host_;
  RunHooks* previous_ = nullptr;
};

}  // namespace tw::test_support
