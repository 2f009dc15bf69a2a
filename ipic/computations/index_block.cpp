#include "ipic/computations/index_block.h"

#include <cmath>

#include "core/engine/current_period.h"
#include "core/engine/period_close.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/run_index.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

// A figure as its cell holds it: a value that is no finite number leaves the cell empty,
// which reads 0.
Double AsCell(Double value) { return std::isfinite(value) ? value : 0; }

bool CompanyPool(Integer pool) { return pool >= 1 && pool <= kMaxPools && pool <= g.PoolCount; }

}  // namespace

Double RoundIndex(Double value) { return Val(Format(value, "0.######")); }

bool IndexBlockShown(const IndexBlockSettings& s) {
  return (s.cumulativeOption != 0 || s.fullFactor) && s.historyPresent && s.periodShown && !s.autoPoolNumbers;
}

IndexBlockSettings IndexBlockSettingsOfRun(bool viewOnly) {
  IndexBlockSettings s;
  s.cumulativeOption = g.Multiply80PercentCumulative();
  s.fullFactor = InflationFactorIsFull(g.InflationFactorPercent());
  // A history that could not be looked for counts as present: its reads say why they fail.
  const String history = g.DiskDriveDefault + kBhistFileName;
  s.historyPresent = ExistQuietly(history) || FileMayExist(history);
  s.periodShown = viewOnly || g.IpicPeriod == g.PeriodsClosed + 1;
  // A run whose pools the automatic pooling formed handed no block over (RunFlags(7)), also
  // when the company kept its pools: its window shows none either, so that its LIFO figures
  // are those of the inputs it saved.
  s.autoPoolNumbers = g.AutoPoolNumbers() != 0 || (!viewOnly && g.RunFlags.Get(7) != 0);
  return s;
}

IndexBlockFigures IndexBlockFiguresOf(const IndexBlockInputs& in) {
  IndexBlockFigures f;
  if (in.newPool) {
    f.newPool = true;
    f.column7 = AsCell(RoundIndex(in.storedPriorCumulative));
    f.hasColumn10 = in.bookedIndex > 0 && in.currentIndex > 0;
    f.column10 = AsCell(RoundIndex(in.bookedIndex));
    return f;
  }
  const Double prior = in.priorCumulative;
  if (in.proForma <= 0 && prior <= 0) return f;  // nothing to work out from
  f.derived = true;
  f.column4 = in.currentIndex;
  if (in.proForma > 0) {
    f.column4 = AsCell(RoundIndex(in.proForma));
    f.column4Replaced = true;
  } else if (in.factor > 0) {
    f.column4 = AsCell(RoundIndex((prior - 1) / in.factor + 1));
    f.column4Replaced = true;
  }
  const Double c6 = RoundIndex(in.currentIndex * f.column4);
  f.column6 = AsCell(c6);
  Double c7 = RoundIndex((c6 - 1) * in.factor + 1);
  if (in.roundingPrecision > 0) c7 = ParseNumber(FormatDecimals(c7, in.roundingPrecision));
  f.column7 = AsCell(c7);
  // Without a current-year index (a pool the run priced none for, or one without dollars)
  // column 10 is not worked out: a current index divided from none would close the pool at
  // 1 - F over its prior cumulative index.
  if (prior > 0 && in.currentIndex > 0) {
    f.hasColumn10 = true;
    f.column10 = RoundIndex(c7 / prior);
    if (in.laterPeriod) {
      // Column 7 shows the cumulative index the close stores from column 10 (the history's
      // prior one times it), rounded once as next year's report shows it from the history,
      // never the figure column 10 was divided from, which may differ from it in the sixth
      // decimal. The inflator sheet's column 7 is worked the same way, so a figure both
      // sheets hold is shown the same on both.
      const Single stored =
          static_cast<Single>(NextCumulativeIndex(in.storedPriorCumulative, ParseNumber(FormatDecimals(f.column10, 6))));
      f.column7 = AsCell(RoundIndex(stored));
    }
  }
  return f;
}

IndexBlockInputs IndexBlockInputsOfPool(Integer pool, Double currentIndex, Double sheetPrior, bool inflator) {
  IndexBlockInputs in;
  in.currentIndex = currentIndex;
  in.priorCumulative = sheetPrior;
  in.inflator = inflator;
  in.factor = g.InflationFactor;
  in.roundingPrecision = g.IndexRoundingPrecision;
  in.proForma = g.ProFormaCumIndex.Get(1, pool, 0.0);
  g.CurrentPool = pool;
  (void)GetLapse();  // a history that cannot be read has told the user and reads as zeros
  in.laterPeriod = g.IpicPeriod >= 2;
  if (in.laterPeriod && g.PoolBasePeriod.Get(pool) == g.IpicPeriod) {
    // A pool added for the period has no period before it: the block shows the cumulative
    // index its base period is booked with (for the period under way as the close will store
    // it), and works nothing out from it, since the close books the base period whatever
    // index the pool hands over.
    if (g.IpicPeriod > g.PeriodsClosed) {
      SetCurrentInputsOfPool(pool);
      StoreNewPoolBasePeriod(g.IpicPeriod);
    }
    in.storedPriorCumulative = g.CumulativeIndex.Get(g.IpicPeriod);
    in.priorCumulative = 0;
    in.newPool = true;
    in.bookedIndex = inflator ? g.InflatorIndex.Get(g.IpicPeriod) : g.CurrentYearIndex.Get(g.IpicPeriod);
  } else if (in.laterPeriod) {
    in.storedPriorCumulative = g.CumulativeIndex.Get(g.IpicPeriod - 1);
    in.priorCumulative = AsCell(RoundIndex(in.storedPriorCumulative));
  }
  return in;
}

bool IndexBlockWorksOutPool(Integer pool, bool inflator) {
  return CompanyPool(pool) && (inflator || !Trim(g.PoolName(pool)).empty());
}

Double SummaryCellNumber(const String& text) {
  const Double value = ParseNumber(text);
  return std::isfinite(value) ? value : 0;
}

Integer SummaryRowPool(const String& text) {
  const String digits = Trim(text);
  if (digits.empty() || digits.size() > 5) return 0;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 32767 ? static_cast<Integer>(value) : 0;
}

void HandOverColumn10(Integer pool, bool inflator, const IndexBlockFigures& figures) {
  if (!figures.hasColumn10 || RunPoolWithoutIndex(pool)) return;
  if (inflator) {
    if (figures.column10 > 0 && g.InputLayerPricingIndex.InBounds(pool)) g.InputLayerPricingIndex(pool) = figures.column10;
  } else if (g.InputCurrentIndex.InBounds(pool)) {
    g.InputCurrentIndex(pool) = figures.column10;
  }
}

void HandOverIndexBlockOf(const IpicReportTable& table, bool inflator) {
  for (long i = 8; i <= table.UBound(1); ++i) {
    const Integer pool = SummaryRowPool(table.Get(i, 1));
    if (pool <= 0 || !IndexBlockWorksOutPool(pool, inflator)) continue;
    const IndexBlockInputs in =
        IndexBlockInputsOfPool(pool, SummaryCellNumber(table.Get(i, 4)), SummaryCellNumber(table.Get(i, 5)), inflator);
    HandOverColumn10(pool, inflator, IndexBlockFiguresOf(in));
  }
}

}  // namespace tw
