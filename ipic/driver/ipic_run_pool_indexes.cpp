// Phase 11: the pool loop. For every pool of the run: its 10% bar, the 10% method, the
// zero-weight PPI categories, then every line of the pool priced (from its own index, or
// from the weights and indexes of its members) into IPIC dollars, the remaining part into
// the pool's sums, and the pool's IPIC index. Under the dual index method every step has
// its inflator twin.
//
// Products and quotients are worked in Double over the Single indexes and weights.
#include "ipic/driver/ipic_run_pool_indexes.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/computations/report_common.h"
#include "ipic/computations/ten_percent_method.h"
#include "ipic/driver/ipic_run_internal.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool Dual() { return RunsInflatorIndex(g.LayerPricingMethod); }
bool Harmonic() { return g.HarmonicMean() != 0; }
bool Substituting() { return g.IncludePpiMissingIndexes() != 0; }
bool Contains(const String& text, const String& part) { return text.find(part) != String::npos; }

// A row set aside: its index flag (kind 1 or 4) times 10 while that fits, its weight flag
// times 10 while that stays below 100.
void SetAside(long flagKind, long row) {
  Integer& flag = g.CategoryIndexFlags(flagKind, row);
  if (std::abs(static_cast<long>(flag) * 10) <= 32767) flag = static_cast<Integer>(flag * 10);
  Integer& weight = g.CategoryIndexFlags(2, row);
  if (weight * 10 < 100) weight = static_cast<Integer>(weight * 10);
}

// The cost-complement ratio of a row in a pool (1 when none applies).
Double CostComplementRatio(Integer p, long r) {
  const Double prior = g.PoolCategoryIndex(p, 1, r);
  if (prior > 0 && g.CostCompsApplied > 0) return static_cast<Double>(g.PoolCategoryIndex(p, 2, r)) / prior;
  return 1;
}

// A member's weight and weighted relative, added to the sums when its flags say both its
// indexes and its weight are there and its prior index is above 0.
void AddMember(Integer p, long k, const BArray2<Single>& index, Double& relativeSum, Double& weightSum) {
  const Double prior = index(1, k);
  if (!(prior > 0)) return;
  const Double weight = g.CategoryWeight(k);
  Double v = (weight * static_cast<Double>(index(2, k))) / prior;
  if (g.PoolCategoryIndex(p, 1, k) > 0 && g.CostCompsApplied > 0) {
    v = (static_cast<Double>(g.PoolCategoryIndex(p, 2, k)) * v) / static_cast<Double>(g.PoolCategoryIndex(p, 1, k));
  }
  relativeSum += v;
  weightSum += weight;
}

// IPIC dollars of dollars D at the relative R / W; 0 when no relative can be formed.
Double PricedFromWeights(Double dollars, Double relativeSum, Double weightSum, Double current) {
  if (Harmonic()) {
    if (weightSum > 0 && relativeSum > 0) return dollars / (relativeSum / weightSum);
  } else if (weightSum > 0) {
    return (relativeSum * dollars) / weightSum;
  }
  return current;
}

// A line the relative test left out: listed for the user and in the problem log.
void ListLeftOutLine(IpicRunContext& run, Integer p, long r, Double relative, const String& why) {
  const String text = "Pool " + CStr(p) + ", " + SheetCodeAsTyped(p, r) + ": " + why + " (" +
                      Format(relative, "0.0000") + ")";
  run.LeftOutLines.push_back(text);
  LogValue("IPIC line left out: ", text);
}


// Why a row's dollars take no part in its pool's index: its index or its BLS weight is missing.
String MissingReason(long row) {
  if (g.CategoryIndexFlags(1, row) > 0) return "no index";
  if (g.CategoryIndexFlags(2, row) > 0) return "no BLS weight";
  return "no index or BLS weight for its categories";
}

}  // namespace

// Every dollar of a pool is either priced into its index or left out here: added to the
// pool's left-out total (Report 23 ties its index category column to the pool's FIFO with
// it) and listed with its reason for the message after the run and Report 23S's note.
void LeaveOutOfPoolIndex(Integer p, long row, Double dollars, const String& reason) {
  if (dollars == 0) return;
  g.PoolIndexCategoryTotal(p) += dollars;
  if (std::fabs(dollars) < 0.005) return;  // presence tokens only: not a cent to tell of
  g.IpicLeftOut.push_back({p, static_cast<Integer>(row), dollars, reason});
}

namespace {

// The remaining part's IPIC dollars at the weighted relative of its rows.
Double RemainingDollars(Double fifo, Double relative, Double weight) {
  if (Harmonic()) return relative > 0 ? fifo / (relative / weight) : 0;
  return relative * fifo / weight;
}

// One member of a line or of the remaining part, deflator or inflator months: substituted
// when its index is missing (substitution option); its weight and weighted relative added
// to the sums when present, else set aside with its dollars (exclusion option) taken from
// `dollars`.
void PriceMember(Integer p, long k, long lineRow, bool inflator, Double& relativeSum, Double& weightSum,
                 Double& dollars) {
  if (Substituting()) SubstituteMissingIndex(static_cast<Integer>(k), inflator ? 5 : 1);
  const long kind = inflator ? 4 : 1;
  if (g.CategoryIndexFlags(kind, k) == 0 && g.CategoryIndexFlags(2, k) == 0) {
    AddMember(p, k, inflator ? g.InflatorCategoryIndex : g.CategoryIndex, relativeSum, weightSum);
    return;
  }
  SetAside(kind, k);
  const Double e = CheckRowMarker(static_cast<Integer>(k), static_cast<Integer>(lineRow), inflator ? 1 : 0);
  if (e == 0) return;
  dollars -= e;
  // The excluded dollars leave the line (or the remaining part) for the pool's left-out
  // total; the inflator months have no left-out total of their own.
  if (!inflator) LeaveOutOfPoolIndex(p, k, e, MissingReason(k));
}

// Whether any of the rows can take part in a line's (or the remaining part's) weighted
// relative: an index (substituted where the option says so) and a BLS weight.
bool AnyPriceable(const std::vector<long>& rows) {
  bool any = false;
  for (long k : rows) {
    if (Substituting()) SubstituteMissingIndex(static_cast<Integer>(k), 1);
    any = any || (g.CategoryIndexFlags(1, k) == 0 && g.CategoryIndexFlags(2, k) == 0);
  }
  return any;
}

}  // namespace

String StripDollarMark(const String& text) {
  const std::size_t at = text.find('$');
  return at == String::npos ? text : text.substr(0, at);
}

void PriceOwnIndexLine(IpicRunContext& run, Integer p, Integer r) {
  run.LineIpicDollars = 0;
  if (Substituting()) SubstituteMissingIndex(static_cast<Integer>(r), 1);
  const Double c = CostComplementRatio(p, r);
  const Double fifo = g.LineFifo(p, r);
  const bool noRatio = Harmonic() && c == 0;
  const Double i1 = g.CategoryIndex(1, r);
  const Double i2 = g.CategoryIndex(2, r);
  if (i1 > 0 && i2 > 0 && !noRatio) {
    if (Harmonic()) {
      run.LineIpicDollars = fifo / ((i2 / i1) * c);
      if (fifo < 1) run.LineIpicDollars = ParseNumber(Format(run.LineIpicDollars, "###,###.00#####"));
    } else {
      run.LineIpicDollars = ((i2 / i1) * c) * fifo;
    }
  }
  // A category without a usable index (none in the files, or not above 0) prices nothing:
  // its dollars are left out, whether or not the index files marked it missing.
  const bool missing = (!Trim(g.MissingIndexMarks(r)).empty() && g.CategoryIndexFlags(1, r) > 0) ||
                       !(i1 > 0 && i2 > 0);
  if (missing || noRatio) {
    if (noRatio && !missing && i1 > 0 && i2 > 0) {
      ListLeftOutLine(run, p, r, 0, "its cost complement for the index month is 0");
    }
    run.LineIpicDollars = 0;
    if (missing) {
      LeaveOutOfPoolIndex(p, r, g.RolledUpFifo(p, r), "no index");
    } else {
      g.PoolIndexCategoryTotal(p) += g.RolledUpFifo(p, r);  // listed among the lines left out
    }
    g.RolledUpFifo(p, r) = 0;
  }
  if (run.LineIpicDollars != 0) {
    const Double q = fifo / run.LineIpicDollars;
    if (std::fabs(q) >= 0.01 && std::fabs(q) <= 100) {
      run.PoolUsedFifoSum += fifo;
      run.PoolIpicDollarSum += run.LineIpicDollars;
    } else {
      g.ErrorFlag = 1;
      ListLeftOutLine(run, p, r, (i2 / i1) * c, "its index relative is out of range");
    }
  }
  if (!Dual()) return;
  run.InflatorLineIpicDollars = 0;
  if (Substituting()) SubstituteMissingIndex(static_cast<Integer>(r), 5);
  const Double j1 = g.InflatorCategoryIndex(1, r);
  const Double j2 = g.InflatorCategoryIndex(2, r);
  if (j1 > 0 && j2 > 0 && !noRatio) {
    run.InflatorLineIpicDollars = Harmonic() ? fifo / ((j2 / j1) * c) : ((j2 / j1) * c) * fifo;
  }
  // The inflator months' own marks say whether the inflator index is missing.
  if ((!Trim(g.InflatorMissingIndexMarks(r)).empty() && g.CategoryIndexFlags(4, r) > 0) || noRatio) {
    run.InflatorLineIpicDollars = 0;
    g.InflatorRolledUpFifo(p, r) = 0;
  }
  run.InflatorPoolIpicDollarSum += run.InflatorLineIpicDollars;
  run.InflatorPoolUsedFifoSum += g.InflatorRolledUpFifo(p, r);
}

void PriceWeightedLine(IpicRunContext& run, Integer p, Integer r, const std::vector<long>& members) {
  Double relative = 0, weight = 0, inflatorRelative = 0, inflatorWeight = 0;
  for (long k : members) {
    PriceMember(p, k, r, false, relative, weight, g.RolledUpFifo(p, r));
    if (Dual()) PriceMember(p, k, r, true, inflatorRelative, inflatorWeight, g.InflatorRolledUpFifo(p, r));
  }
  run.LineIpicDollars = PricedFromWeights(g.RolledUpFifo(p, r), relative, weight, run.LineIpicDollars);
  if (Dual()) {
    run.InflatorLineIpicDollars =
        PricedFromWeights(g.InflatorRolledUpFifo(p, r), inflatorRelative, inflatorWeight, run.InflatorLineIpicDollars);
  }
  if (run.LineIpicDollars == 0) {
    // Under substitution a member no index could be found for kept its dollars in the line;
    // with nothing of the line priced they are left out on the member's own row, with its
    // reason, as the exclusion option leaves them out.
    if (Substituting()) {
      for (long k : members) {
        if (k == r || !(g.CategoryIndexFlags(1, k) >= 10 || g.CategoryIndexFlags(2, k) >= 10)) continue;
        const Double own = g.LineFifo(p, k);
        if (!HasDollars(own)) continue;
        LeaveOutOfPoolIndex(p, k, own, MissingReason(k));
        g.RolledUpFifo(p, r) -= own;
      }
    }
    LeaveOutOfPoolIndex(p, r, g.RolledUpFifo(p, r), MissingReason(r));
    g.RolledUpFifo(p, r) = 0;
  } else {
    const Double q = g.RolledUpFifo(p, r) / run.LineIpicDollars;
    if (std::fabs(q) >= 0.01 && std::fabs(q) <= 100) {
      run.PoolIpicDollarSum += run.LineIpicDollars;
      g.LineWeightSum(p, r) = weight;
      g.LineWeightedRelative(p, r) = relative;
      g.LineIndexFifo(p, r) = run.LineIpicDollars;
      run.PoolUsedFifoSum += g.RolledUpFifo(p, r);
    } else {
      ListLeftOutLine(run, p, r, weight > 0 ? relative / weight : 0, "its index relative is out of range");
    }
  }
  if (!Dual()) return;
  run.InflatorPoolIpicDollarSum += run.InflatorLineIpicDollars;
  g.InflatorLineWeightSum(p, r) = inflatorWeight;
  g.InflatorLineWeightedRelative(p, r) = inflatorRelative;
  g.InflatorLineIndexFifo(p, r) = run.InflatorLineIpicDollars;
  if (run.InflatorLineIpicDollars == 0) g.InflatorRolledUpFifo(p, r) = 0;
  run.InflatorPoolUsedFifoSum += g.InflatorRolledUpFifo(p, r);
}

void PriceRemainingRow(Integer p, Integer r, bool fromRolledRows) {
  const String& mark = g.RollUpMarks(p, r);
  const Double fifo = g.LineFifo(p, r);
  // The remaining part priced from the rows whose dollars were rolled up to it: those rows
  // give the weights and relatives, the weighted rows (none of which has both) only dollars.
  const String weighted = fromRolledRows ? "REMAINING$" : "REMAINING";
  const String dollarsOnly = fromRolledRows ? "REMAINING" : "REMAINING$";
  if (mark == weighted) {
    PriceMember(p, r, r, false, g.PoolWeightedRelative(p), g.PoolWeightSum(p), g.PoolIndexFifo(p));
    if (HasDollars(fifo)) g.PoolIndexFifo(p) += fifo;
    if (Dual()) {
      PriceMember(p, r, r, true, g.InflatorPoolWeightedRelative(p), g.InflatorPoolWeightSum(p),
                  g.InflatorPoolIndexFifo(p));
      if (HasDollars(fifo)) g.InflatorPoolIndexFifo(p) += fifo;
    }
  }
  if (HasDollars(fifo) && mark == dollarsOnly) {
    g.PoolIndexFifo(p) += fifo;
    if (Dual()) g.InflatorPoolIndexFifo(p) += fifo;
  }
  if ((g.CategoryIndex(1, r) == 0 || g.CategoryIndex(2, r) == 0) && !mark.empty() && Substituting()) {
    SubstituteMissingIndex(static_cast<Integer>(r), 1);
  }
}

void SubstituteMissingIndex(Integer row, Integer mode) {
  const bool inflator = mode == 5;
  if (inflator && !IsDualIndexPricing(g.LayerPricingMethod)) return;
  const long kind = inflator ? 4 : 1;
  if (!(g.CategoryIndexFlags(kind, row) > 0)) return;
  BArray<String>& marks = inflator ? g.InflatorMissingIndexMarks : g.MissingIndexMarks;
  BArray2<Single>& index = inflator ? g.InflatorCategoryIndex : g.CategoryIndex;
  const String code = Trim(g.CategoryCode(row));
  // The nearest preceding less detailed category: a coded row whose code begins this
  // row's code and whose indexes are both there.
  for (long k = row - 1; k >= g.FirstCategoryRow; --k) {
    const String candidate = Trim(g.CategoryCode(k));
    if (candidate.empty() || code.compare(0, candidate.size(), candidate) != 0 || !marks(k).empty()) continue;
    (inflator ? g.InflatorSubstituteCode : g.SubstituteCode)(row) = candidate;
    String own = index(2, row) == 0 ? "T" : "";
    if (index(1, row) == 0) own += "P";
    marks(row) = own;
    index(2, row) = index(2, k);
    index(1, row) = index(1, k);
    g.CategoryIndexFlags(kind, row) = 0;
    return;
  }
}

Double CheckRowMarker(Integer startRow, Integer lineRow, Integer inflator) {
  if (Substituting()) return 0;
  const Integer p = g.PoolIndex;
  Double excluded = 0;
  if (startRow > g.CategoryRowIndex) return 0;
  const String start = g.CategoryCode(startRow);
  for (long j = startRow; j <= g.CategoryRowIndex; ++j) {
    if (!Contains(g.CategoryCode(j), start)) break;
    if (!(g.LineFifo(p, j) > PresenceEpsilon)) continue;
    excluded += g.LineFifo(p, j);
    if (inflator == 0) {
      g.TenPctMarkA(p, lineRow) = 1;
      g.RunFlags(10) = 1;
    } else {
      g.TenPctMarkB(p, lineRow) = 1;
      g.RunFlags(11) = 1;
    }
  }
  return excluded;
}

void MoveOutZeroWeightRows(Integer p) {
  const long first = g.FirstCategoryRow;
  for (long r = first; r <= g.CategoryRowIndex; ++r) {
    if (g.IpicRowPool(p, r) != p || Trim(g.CategoryCode(r)).empty()) continue;
    Host().Pump();
    if (g.CategoryWeight(r) != 0 || !(std::fabs(g.LineFifo(p, r)) > PresenceEpsilon) || g.RowIndexUse(p, r) != 0) {
      continue;
    }
    const String t = StripDollarMark(g.RollUpMarks(p, r));
    bool ownLine = false;
    for (long k = r - 1; k >= first && !ownLine; --k) {
      ownLine = g.RowTenPctState(p, k) < 0 && g.CategoryCode(k) == t;
    }
    if (ownLine || g.RollUpMarks(p, r).empty()) continue;
    long parent = 0;
    for (long k = r - 1; k >= first; --k) {
      if (!(g.CategoryLevel(k) < g.CategoryLevel(r))) continue;
      if (!Contains(g.CategoryCode(r), g.CategoryCode(k))) break;
      if (g.RollUpMarks(p, k) == t) {
        parent = k;
        break;
      }
    }
    if (parent != 0) {
      long count = 0;
      for (long k = parent + 1; k <= g.CategoryRowIndex; ++k) {
        if (!Contains(g.CategoryCode(k), g.CategoryCode(parent))) break;
        if (StripDollarMark(g.RollUpMarks(p, k)) == g.RollUpMarks(p, parent)) ++count;
      }
      if (!(g.CategoryWeight(parent) == 0 && count == 1)) continue;
      g.RollUpMarks(p, parent) = "";
    }
    for (long k = r - 1; k >= first; --k) {
      if (g.RowTenPctState(p, k) > 0 && g.CategoryCode(k) == t) {
        g.RolledUpFifo(p, k) -= g.LineFifo(p, r);
        if (g.RolledUpFifo(p, k) == 0) g.RowTenPctState(p, k) = 0;
      }
    }
    g.RolledUpFifo(p, r) = g.LineFifo(p, r);
    g.RollUpMarks(p, r) = g.CategoryCode(r) + "!";
    g.CategoryIndexFlags(2, r) = 0;
    g.RunFlags(16) = 1;
    g.RowIndexUse(p, r) = p;
  }
}

void WrapUpPool(IpicRunContext& run, Integer p) {
  if (g.PoolWeightSum(p) > 0) {
    if (g.PoolIndexFifo(p) - g.PoolFifoTotal(p) > 2) g.PoolIndexFifo(p) = g.PoolFifoTotal(p);
    const Double d = RemainingDollars(g.PoolIndexFifo(p), g.PoolWeightedRelative(p), g.PoolWeightSum(p));
    g.PoolIpicDollars(p) = d;
    if (d == 0) g.PoolIndexFifo(p) = 0;
    run.PoolIpicDollarSum += d;
    if (Dual()) {
      // The inflator remaining part is priced from its own dollars, capped the same way.
      Double di = 0;
      if (g.InflatorPoolWeightSum(p) > 0) {
        if (g.InflatorPoolIndexFifo(p) - g.PoolFifoTotal(p) > 2) g.InflatorPoolIndexFifo(p) = g.PoolFifoTotal(p);
        di = RemainingDollars(g.InflatorPoolIndexFifo(p), g.InflatorPoolWeightedRelative(p),
                              g.InflatorPoolWeightSum(p));
      }
      g.InflatorPoolIpicDollars(p) = di;
      if (di == 0) g.InflatorPoolIndexFifo(p) = 0;
      run.InflatorPoolIpicDollarSum += di;
    }
  } else if (g.PoolIndexFifo(p) != 0) {
    LeaveOutOfPoolIndex(p, 0, g.PoolIndexFifo(p), "no index or BLS weight for the remaining items");
    g.PoolIndexFifo(p) = 0;
  }
  run.PoolUsedFifoSum += g.PoolIndexFifo(p);
  if (Dual()) run.InflatorPoolUsedFifoSum += g.InflatorPoolIndexFifo(p);
  auto poolIndex = [](Double used, Double ipic, Single& out) {
    if (Harmonic()) {
      if (ipic != 0) out = static_cast<Single>(used / ipic);
    } else if (used != 0) {
      out = static_cast<Single>(ipic / used);
    }
  };
  poolIndex(run.PoolUsedFifoSum, run.PoolIpicDollarSum, g.PoolIpicIndex(2, p));
  if (Dual()) poolIndex(run.InflatorPoolUsedFifoSum, run.InflatorPoolIpicDollarSum, g.InflatorPoolIpicIndex(2, p));
  g.TotalIpicDollars += run.PoolIpicDollarSum;
}

bool ComputePoolIndexes(IpicRunContext& run) {
  if (run.ComputePoolIndexes) return run.ComputePoolIndexes(run);
  const long first = g.FirstCategoryRow;
  const long last = g.CategoryRowIndex;
  if (g.MissingIndexInUse != 0) {
    for (long r = first; r <= last; ++r) {
      if (g.LineFifo(0, r) == 0) continue;
      Host().Pump();
      const String& marks = g.MissingIndexMarks(r);
      if ((Contains(marks, "T") || Contains(marks, "P")) && Contains(marks, "3")) g.MissingIndexNote = 1;
    }
  }
  const Integer pools = g.IpicPoolCount;
  for (Integer p = 1; p <= pools; ++p) {
    g.PoolIndex = p;
    if (g.PoolInRun(p) == 0) continue;
    g.TenPercentThreshold = (g.BlsWeightsPoolTotal() == 0 ? g.GrandTotalFifo : g.PoolFifoTotal(p)) / 10;
    if (g.TenPercentPools(p) == 0) g.TenPercentThreshold = g.TenPercentThreshold / 100000000;
    Host().Yield();
    Host().PercentValue(75);
    const std::size_t before = g.IpicRunErrors.size();
    ApplyTenPercentMethod(TenPercentArgsOfRun());
    if (!NoRecordedFailure(run, before)) return false;
    if (Dual()) {
      for (long r = first; r <= last; ++r) {
        if (g.IpicRowPool(p, r) == p && !Trim(g.CategoryCode(r)).empty()) g.InflatorRolledUpFifo(p, r) = g.RolledUpFifo(p, r);
      }
    }
    if (g.TenPercentPools(0) != 0 && g.PpiInUse != 0) MoveOutZeroWeightRows(p);
    run.PoolIpicDollarSum = run.LineIpicDollars = run.PoolUsedFifoSum = 0;
    run.InflatorPoolIpicDollarSum = run.InflatorLineIpicDollars = run.InflatorPoolUsedFifoSum = 0;

    // The members of each line with roll-ups: the pool's rows by their roll-up mark; and the
    // rows whose dollars were rolled up to a line priced by its own index ("code$").
    std::unordered_map<String, std::vector<long>> rowsByMark;
    std::unordered_map<String, std::vector<long>> dollarsRolledTo;
    for (long k = first; k <= last; ++k) {
      if (g.IpicRowPool(p, k) != p) continue;
      const String& mark = g.RollUpMarks(p, k);
      rowsByMark[mark].push_back(k);
      if (Contains(mark, "$")) dollarsRolledTo[StripDollarMark(mark)].push_back(k);
    }
    // A line with roll-ups (or the remaining part) none of whose weighted rows has an index
    // and a weight, while rows whose dollars were rolled up to it have theirs, is priced from
    // those rows, the way Report 24 shows them, instead of leaving all its dollars out.
    auto pricedFrom = [&](const String& code, const std::vector<long>& weighted) -> const std::vector<long>& {
      auto rolled = dollarsRolledTo.find(code);
      if (rolled == dollarsRolledTo.end() || AnyPriceable(weighted) || !AnyPriceable(rolled->second)) return weighted;
      return rolled->second;
    };
    static const std::vector<long> none;
    auto remaining = rowsByMark.find("REMAINING");
    const std::vector<long>& remainingRows = remaining == rowsByMark.end() ? none : remaining->second;
    const bool remainingFromRolledRows = &pricedFrom("REMAINING", remainingRows) != &remainingRows;
    for (long r = first; r <= last; ++r) {
      if (g.IpicRowPool(p, r) != p || Trim(g.CategoryCode(r)).empty()) continue;
      Host().Pump();
      run.LineIpicDollars = 0;
      run.InflatorLineIpicDollars = 0;
      const String& mark = g.RollUpMarks(p, r);
      if (!Contains(mark, "$") && (g.RowIndexUse(p, r) != 0 || !mark.empty() || g.RowTenPctState(p, r) < 0)) {
        if (g.CategoryIndexFlags(1, r) > 0) g.MissingIndexNote = 1;
        if (HasLayerPricingIndex(g.LayerPricingMethod) && g.CategoryIndexFlags(4, r) > 0) g.MissingIndexNote = -1;
      }
      if (g.RowIndexUse(p, r) != 0 || g.RowTenPctFlag(p, r) != 0) PriceOwnIndexLine(run, p, r);
      const Integer state = g.RowTenPctState(p, r);
      if (state < 0) {
        // A line whose own code has no index (nor a substitute) while the categories rolled
        // up to it have theirs is priced from those categories and their weights, as a line
        // with roll-ups is, instead of leaving all its dollars out.
        if (Substituting()) SubstituteMissingIndex(r, 1);
        auto rolled = dollarsRolledTo.find(g.CategoryCode(r));
        if (g.CategoryIndexFlags(1, r) > 0 && rolled != dollarsRolledTo.end()) {
          PriceWeightedLine(run, p, r, rolled->second);
        } else {
          PriceWeightedLine(run, p, r, {r});
        }
      } else if (state > 0) {
        auto it = rowsByMark.find(g.CategoryCode(r));
        PriceWeightedLine(run, p, r, pricedFrom(g.CategoryCode(r), it == rowsByMark.end() ? none : it->second));
      } else {
        PriceRemainingRow(p, r, remainingFromRolledRows);
      }
    }
    WrapUpPool(run, p);
  }
  return true;
}

}  // namespace tw
