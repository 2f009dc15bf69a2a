// Phase 9: the index phase. The optional check that no PPI category on the sheet is a
// more detailed copy of another in its pool, the current and prior index of every category
// row (and the inflator months of the dual index method), the 1998 CPI series break, and
// every row's missing-index flags and marks.
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// The first category row and the last (the run's bounds).
long FirstRow() { return g.FirstCategoryRow; }
long LastRow() { return g.CategoryRowIndex; }

// Asks about every less detailed PPI code of a pool that subsumes a more detailed one of
// equal weight; No ends the check.
void CheckPpiCodeHierarchy(IpicRunContext& run) {
  for (Integer pool = run.FirstRunPool; pool <= g.IpicPoolCount; ++pool) {
    if (pool < g.LineFifo.LBound(1) || pool > g.LineFifo.UBound(1)) continue;
    // Only rows with FIFO dollars in the pool can take part on either side.
    std::vector<long> withDollars;
    for (long r = FirstRow(); r <= LastRow(); ++r) {
      if (g.LineFifo(pool, r) != 0) withDollars.push_back(r);
    }
    for (std::size_t i = 0; i < withDollars.size(); ++i) {
      const long row = withDollars[i];
      const String code = Trim(g.CategoryCode(row));
      if (g.IpicRowPool(pool, row) != pool || code.empty()) continue;
      for (std::size_t j = i + 1; j < withDollars.size(); ++j) {
        const long later = withDollars[j];
        if (g.CategoryWeight(row) == 0 && g.CategoryWeight(later) == 0) continue;
        const String laterCode = Trim(g.CategoryCode(later));
        if (Left(laterCode, Len(code)) != code || g.CategoryWeight(row) != g.CategoryWeight(later)) continue;
        const int answer = Host().Message(
            code + " is a less detailed PPI code. " + laterCode +
                " is a more detailed PPI code which is subsumed by the less detailed category and their BLS Weights "
                "are the same." + kRunBreak + "Click on Yes to continue this check and No to skip" + kRunBreak + kRunBreak,
            vbYesNo, "IMPROPER ASSIGNMENT OF PPI CODES");
        if (answer == vbNo) return;
      }
    }
  }
}

// Opens one month's index file; false when the run has ended.
bool ReadMonth(IpicRunContext& run, Integer slot, const String& month, Integer year, Integer typeSlot) {
  g.IndexFileYear = CStr(slot);
  g.IndexMonthLabel = IndexMonthLabelOf(month, year, 4);
  g.IndexTypeSlot = typeSlot;
  return OpenIndexFile(run);
}

// The 1998 series break: a row without an index in the slot takes both years' indexes of
// the nearest less detailed row above it that has one.
void FillSeriesBreak(BArray2<Single>& index, BArray<String>& marks, bool inflator, long fillSlot) {
  for (long r = FirstRow(); r <= LastRow(); ++r) {
    if (Trim(g.CategoryCode(r)).empty()) continue;
    const bool missing = inflator ? (index(1, r) <= 0 || index(2, r) <= 0) : index(fillSlot, r) <= 0;
    if (!missing) continue;
    for (long up = r - 1; up >= FirstRow(); --up) {
      if (g.CategoryLevel(up) >= g.CategoryLevel(r)) continue;
      const bool has = inflator ? (index(1, up) > 0 && index(2, up) > 0) : index(fillSlot, up) > 0;
      if (!has) continue;
      index(1, r) = index(1, up);
      index(2, r) = index(2, up);
      const String taken = marks(up).empty() ? Trim(g.CategoryCode(up)) : marks(up);
      marks(r) = inflator ? taken : marks(r) + taken;
      break;
    }
  }
}

// The marks and flags of the indexes still missing after reading.
void MarkMissing(const BArray2<Single>& index, BArray<String>& marks, long flagKind, const String& bothMissing) {
  for (long r = FirstRow(); r <= LastRow(); ++r) Host().Pump();
  for (long r = FirstRow(); r <= LastRow(); ++r) {
    const bool current = index(2, r) > 0;
    const bool prior = index(1, r) > 0;
    if (!current && !prior) {
      marks(r) = bothMissing;
      g.CategoryIndexFlags(flagKind, r) = 3;
    } else if (!current) {
      marks(r) += "T";
      g.CategoryIndexFlags(flagKind, r) = 1;
    } else if (!prior) {
      marks(r) += "P";
      g.CategoryIndexFlags(flagKind, r) = 2;
    }
  }
}

}  // namespace

bool LoadIndexes(IpicRunContext& run) {
  if (run.LoadIndexes) return run.LoadIndexes(run);
  Host().PercentValue(50);
  // The weights file of the previous phase is still open under the shared number.
  CloseIpicReferenceFile(g.FileNumber);

  if (g.Check23Totals == 1 && g.PpiInUse != 0) CheckPpiCodeHierarchy(run);

  const bool dual = HasLayerPricingIndex(g.LayerPricingMethod);
  g.MissingIndexMarks.ReDim(FirstRow(), LastRow());
  if (dual) g.InflatorMissingIndexMarks.ReDim(FirstRow(), LastRow());
  if (g.IncludePpiMissingIndexes() != 0) {
    g.SubstituteCode.ReDim(FirstRow(), LastRow());
    if (dual) g.InflatorSubstituteCode.ReDim(FirstRow(), LastRow());
  }
  run.RawCategoryIndex.ReDim(1, 2, FirstRow(), LastRow());

  run.InflatorPass = 0;
  if (!ReadMonth(run, run.CurrentSlot, g.IndexMonth(), g.IndexYear, 2)) return false;
  if (!ReadMonth(run, run.CurrentSlot - 1, g.PriorYearIndexMonth(), g.PriorIndexYear, 1)) return false;
  if (dual) {
    run.InflatorPass = 1;
    run.InflatorRawCategoryIndex.ReDim(1, 2, FirstRow(), LastRow());
    // The inflator months choose their "Final" file by the current and prior year's index
    // type like the deflator months.
    if (!ReadMonth(run, run.CurrentSlot, g.InflatorIndexMonth(), g.InflatorIndexYear, 2)) return false;
    if (!ReadMonth(run, run.CurrentSlot - 1, g.InflatorPriorYearIndexMonth(), g.InflatorPriorIndexYear, 1)) return false;
    run.InflatorPass = 0;
  }

  if (g.CpiInUse != 0 && g.IndexYear == 1998) {
    FillSeriesBreak(g.CategoryIndex, g.MissingIndexMarks, false, g.NewCpiSeries != 0 ? 1 : 2);
  }
  if (dual && g.NewCpiSeries != 0 && g.InflatorPriorIndexYear < 1998) {
    FillSeriesBreak(g.InflatorCategoryIndex, g.InflatorMissingIndexMarks, true, 0);
  }

  MarkMissing(g.CategoryIndex, g.MissingIndexMarks, 1, "T4CP4C");
  if (dual) MarkMissing(g.InflatorCategoryIndex, g.InflatorMissingIndexMarks, 4, "T P");
  return true;
}

}  // namespace tw
