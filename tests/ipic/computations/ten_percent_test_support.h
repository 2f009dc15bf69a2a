// Shared set-up of the 10% method tests: a category list of a few rows in the run state,
// the steps run one by one on one call, and column p of the results written down after
// every step so that a failing test shows how the call got there.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

#include "ipic/computations/ten_percent_call.h"
#include "ipic/computations/ten_percent_method.h"
#include "tests/ipic/computations/ipic_test_support.h"

namespace tw::test_support {

class TenPercentTest : public IpicRunTest {
 protected:
  void TearDown() override {
    call_.reset();
    if (HasFailure()) std::printf("%s", trace_.c_str());
    ForgetPpiCodeList();
    IpicRunTest::TearDown();
  }

  // A list of rows first..last, `pools` pools, pool p current, under the 10% method with
  // the given bar (TenPercentPools(p) = p and element 0 = 2).
  void List(Integer first, Integer last, Integer pools = 1, Integer p = 1, Double threshold = 100) {
    SizeRows(first, last, pools);
    g.IpicPoolCount = pools;
    g.CategoryLevel.ReDim(first, last);
    g.CategoryListNumber.ReDim(first, last);
    g.RowRecoding.ReDim(first, last);
    g.RowIndexUse.ReDim(1, pools, first, last);
    g.RowTenPctState.ReDim(1, pools, first, last);
    g.RowTenPctFlag.ReDim(1, pools, first, last);
    g.RollUpMarks.ReDim(1, pools, first, last);
    g.RolledUpFifo.ReDim(1, pools, first, last);
    g.PoolIndex = p;
    g.TenPercentThreshold = threshold;
    g.TenPercentPools(0) = 2;
    g.TenPercentPools(p) = p;
    g.CurrentYearSlot = 2;
  }

  // One row of pool p (the current pool unless given): level, code, member list, dollars.
  void Row(Integer r, Integer level, const std::string& code, const std::string& recoding, Double fifo,
           Integer pool = 0) {
    const Integer p = pool != 0 ? pool : g.PoolIndex;
    g.CategoryLevel(r) = level;
    g.CategoryCode(r) = code;
    g.RowRecoding(r) = recoding;
    g.CategoryListNumber(r) = 1;
    g.IpicRowPool(p, r) = p;
    g.RowInPool(p, r) = 1;
    g.LineFifo(p, r) = fifo;
    if (level > g.PoolMaxLevel(p)) g.PoolMaxLevel(p) = level;
  }

  void Ppi() {
    g.PpiInUse = 1;
    g.PpiCodesFound = 1;
    g.CpiInUse = 0;
  }

  TenPercentCall& Call() {
    if (!call_) {
      args_.emplace(TenPercentArgsOfRun());
      call_.emplace(*args_);
      trace_ = "Column " + std::to_string(g.PoolIndex) + " at the start\n" + Column();
    }
    return *call_;
  }

  // Runs the steps of the given orders (inclusive) on the one call, in the method's order;
  // false when a step raised (recorded as the method's trap does).
  bool Steps(int from, int to) {
    TenPercentCall& c = Call();
    for (const TenPercentStep& step : TenPercentSteps()) {
      if (step.order < from || step.order > to) continue;
      const bool ok = RunUnderIpicTrap(step.name, c.place, [&] { step.run(c); });
      trace_ += std::string("after ") + step.name + "\n" + Column();
      if (!ok) return false;
    }
    return true;
  }
  bool Through(int to) { return Steps(1, to); }
  // One named step alone.
  bool Step(const std::string& name) {
    TenPercentCall& c = Call();
    for (const TenPercentStep& step : TenPercentSteps()) {
      if (name != step.name) continue;
      const bool ok = RunUnderIpicTrap(step.name, c.place, [&] { step.run(c); });
      trace_ += "after " + name + "\n" + Column();
      return ok;
    }
    ADD_FAILURE() << "no step " << name;
    return false;
  }

  // Column p of the results, one line per row that has anything in the pool.
  std::string Column() const {
    std::ostringstream out;
    const Integer p = g.PoolIndex;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      const bool any = g.IpicRowPool(p, r) == p || g.LineFifo(p, r) != 0 || g.RowIndexUse(p, r) != 0 ||
                       g.RowTenPctState(p, r) != 0 || !g.RollUpMarks(p, r).empty();
      if (!any) continue;
      out << "  " << r << " '" << g.CategoryCode(r) << "' pool=" << g.IpicRowPool(p, r) << " in=" << g.RowInPool(p, r)
          << " fifo=" << g.LineFifo(p, r) << " use=" << g.RowIndexUse(p, r) << " state=" << g.RowTenPctState(p, r)
          << " flag=" << g.RowTenPctFlag(p, r) << " rolled=" << g.RolledUpFifo(p, r) << " mark='"
          << g.RollUpMarks(p, r) << "'";
      if (call_ && call_->RolledIntoRow.InBounds(r)) out << " into=" << call_->RolledIntoRow(r);
      out << " idx=" << g.PoolCategoryIndex(p, 1, r) << "/" << g.PoolCategoryIndex(p, 2, r) << "\n";
    }
    return out.str();
  }

  Integer Use(Integer r) const { return g.RowIndexUse(g.PoolIndex, r); }
  Integer State(Integer r) const { return g.RowTenPctState(g.PoolIndex, r); }
  Integer Flag(Integer r) const { return g.RowTenPctFlag(g.PoolIndex, r); }
  Double Rolled(Integer r) const { return g.RolledUpFifo(g.PoolIndex, r); }
  const String& Mark(Integer r) const { return g.RollUpMarks(g.PoolIndex, r); }
  Double Fifo(Integer r) const { return g.LineFifo(g.PoolIndex, r); }
  Integer Into(Integer r) { return Call().RolledIntoRow(r); }

  std::optional<TenPercentArgs> args_;
  std::optional<TenPercentCall> call_;
  std::string trace_;
};

}  // namespace tw::test_support
