#include "ipic/computations/report23s.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/helpers/stored_index.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/computations/ipic_trap.h"
#include "ipic/computations/report_common.h"
#include "ipic/computations/report_text.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/computations/run_index.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

constexpr const char* kIndexPicture = "0.######";

// The run's per-call values that the steps share.
struct Report23SRun {
  Integer layout = 0;
  Integer shift = 0;  // s: 1 in layout 2
  bool dual = false;
  bool ccAfter = false;
  Single factor = 0;
  Integer row = 0;
  // the sums of the all-pools line
  Double shownFifo = 0, nonLifoFifo = 0;
  Double w1 = 0, w2 = 0, w4 = 0, w5 = 0, w6 = 0, w7 = 0;
  // the pools whose last closed LIFO cost complement is exactly 1
  std::vector<bool> unitCostComplement;
  // the sheet's LIFO cost complements while the inputs file is read
  std::vector<String> savedLifoCostComplements;
  bool currentInputsExist = false;
  // the pools the hand-over reaches, and the shown pools beyond them
  Integer handOverPools = 0;
  std::vector<Integer> notHandedOver;
  // the pools of the run left out of the all-pools index: no category of theirs priced
  std::vector<Integer> unpricedPools;
  // the company's pools whose FIFO AbsentPoolsPass cleared: none of the sheet's dollars
  std::vector<Integer> absentPools;
  // the company's pools with layer history that hold none of the sheet's dollars
  // (PoolsWithHistoryWithoutDollars), shown with no dollars and handed over as pools
  // without inventory
  std::vector<Integer> leftOutPools;
  // every shown pool has been handed over: the inputs may be saved once the reports are built
  bool handedOver = false;
  // the pools whose inputs the run replaced by its own
  std::vector<Integer> handedOverPools;
  // Each pool's FIFO cost complement at the last closed period (its cost FIFO over its FIFO
  // there), NaN for a pool without one: the complement a pool the sheet gives no cost
  // dollars for is handed over at.
  std::vector<Double> closedFifoCostComplements;
};

Report23SRun run;

bool Named(Integer p) {
  return p >= g.PoolName.LBound() && p <= g.PoolName.UBound() && !Trim(g.PoolName(p)).empty();
}

// One that cannot be looked for is read, and the read says why, naming the folder.
bool HistoryExists() { return FileMayExist(g.DiskDriveDefault + "bhist.dat"); }

// The index at the factor; 0 stays 0 (a pool without an index never closes at 1 - F).
Single AtFactor(Single index) {
  if (index == 0) return 0;
  return static_cast<Single>((index - 1) * run.factor + 1);
}

Single AdjustedIndex(Integer p) {
  const Single cc1 = g.PoolCostComplement(p, 1);
  const Single cc2 = g.PoolCostComplement(p, 2);
  const Single i = g.PoolIpicIndex(g.CurrentYearSlot, p);
  return cc2 > 0 ? static_cast<Single>(i * cc1 / cc2) : Single{0};
}

// The deflator (or inflator) index at 100% as layout 0 shows it.
Single Layout0Index(Single index, Integer p) {
  return run.ccAfter ? static_cast<Single>(index * CostComplementFactor(p)) : index;
}

void SetPicture(IpicReportTable& t, Integer r, Integer c, const String& text) {
  t(r, c) = ReportPicture(text, kIndexPicture);
}

void WriteTitle() {
  IpicReportTable& t = g.Report23STable;
  t(1, 1) = g.CompanyName;
  t(1, 6) = ReportDateText();
  if (g.RoundToThousands == -3) {
    t(4, 1) = "Dollar balances rounded to thousands";
    if (run.dual) g.Report23SITable(4, 1) = "Dollar balances rounded to thousands";
  }
  t(2, 1) = "SUMMARY OF IPIC LIFO INDEX CALCULATIONS BY POOL SUMMARY REPORT 23S";
  t(3, 1) = ReportPeriodTitle();
}

void WriteHeadings() {
  IpicReportTable& t = g.Report23STable;
  const Integer s = run.shift;
  const String atFactor = " AT " + g.InflationFactorText;
  Integer r = 6;
  if (run.layout != 0) {
    t(6, 5) = " RETAIL";
    t(6, 6) = " RETAIL";
    t(6, 7) = CStr(g.IndexYear);
    t(6, 8) = CStr(g.PriorIndexYear);
    t(6, 9) = "  COST";
    t(6, 10) = "  COST";
    t(6, 11) = "  COST";
    r = 7;
  }
  t(r, 1) = g.Multiply80PercentCumulative() != 0 ? String(30, '-') + "POOL" + String(30, '-') : String(20, '-') + "POOL" + String(20, '-');
  if (run.layout == 0) {
    t(r, 3) = "  CURRENT  ";
    t(r, 4) = " INDEX";
    t(r, 5) = " INDEX";
  } else {
    if (run.layout == 1) {
      t(r, 3) = "    YEAR-END DOLLARS";
    } else {
      t(r, 3) = "   IPIC CALC. DOLLARS";
      t(r, 4) = "  YEAR-END";
    }
    t(r, s + 5) = " INDEX";
    t(r, s + 6) = " INDEX";
    t(r, s + 7) = "  COST";
    t(r, s + 8) = "  COST";
    t(r, s + 9) = "  COMP.";
    t(r, s + 10) = " INDEX";
    t(r, s + 11) = " INDEX";
  }
  ++r;
  t(r, 1) = "NO.";
  t(r, 2) = "   NAME";
  if (run.layout == 0) {
    t(r, 3) = "YEAR COST";
    t(r, 4) = "AT 100%";
    t(r, 5) = atFactor;
  } else {
    t(r, 3) = "   RETAIL";
    t(r, 4) = "    COST";
    if (run.layout == 2) t(r, 5) = "   COST $s";
    t(r, s + 5) = "AT 100%";
    t(r, s + 6) = atFactor;
    t(r, s + 7) = "  COMP.";
    t(r, s + 8) = "  COMP.";
    t(r, s + 9) = " FACTOR";
    t(r, s + 10) = "AT 100%";
    t(r, s + 11) = atFactor;
  }
  if (g.RetailOrCost == 1) t(5, 3) = "      RETAIL";
  run.row = r + 1;
}

void WritePoolRow(Integer p) {
  IpicReportTable& t = g.Report23STable;
  const Integer r = run.row;
  const Integer s = run.shift;
  const Double fifo = g.PoolFifoTotal(p);
  const Single i = g.PoolIpicIndex(g.CurrentYearSlot, p);
  const Single j = g.InflatorPoolIpicIndex(g.CurrentYearSlot, p);
  t(r, 1) = CStr(p);
  t(r, 2) = ReportedPoolName(p);
  t(r, 3) = g.UnroundedForIpic() != 0 ? ReportText(ReportRounded(fifo / 1000, 3)) : ReportText(fifo);
  run.shownFifo += fifo;
  if (g.AutoPoolNumbers() == 0 && p <= g.PoolName.UBound() &&
      (Trim(g.PoolName(p)).empty() || g.PoolName(p).find('~') != String::npos))
    run.nonLifoFifo += fifo;
  if (run.layout == 0) {
    const Single a = Layout0Index(i, p);
    // A pool without an index shows none (no 0 that reads as an index).
    if (i != 0) {
      SetPicture(t, r, 4, ReportText(a));
      SetPicture(t, r, 5, ReportText(AtFactor(a)));
    }
    if (run.dual && j != 0) {
      const Single b = Layout0Index(j, p);
      SetPicture(g.Report23SITable, r, 4, ReportText(b));
      SetPicture(g.Report23SITable, r, 5, ReportText(AtFactor(b)));
    }
    return;
  }
  const Single cc1 = g.PoolCostComplement(p, 1);
  const Single cc2 = g.PoolCostComplement(p, 2);
  SetPicture(t, r, 4, ReportText(static_cast<Double>(cc1) * fifo));
  run.w1 += cc1 * fifo;
  run.w4 += cc2 * fifo;
  if (run.layout == 2) {
    if (p > g.IpicCategoryValue.UBound()) g.IpicCategoryValue.ReDimPreserve(p);
    if (g.IpicCategoryValue(p) < 1.2) g.IpicCategoryValue(p) = fifo * g.IpicCategoryValue(p);
    SetPicture(t, r, 5, ReportText(g.IpicCategoryValue(p)));
    run.w7 += g.IpicCategoryValue(p);
  }
  if (i != 0) {
    SetPicture(t, r, s + 5, ReportText(i));
    SetPicture(t, r, s + 6, ReportText(AtFactor(i)));
  }
  SetPicture(t, r, s + 7, ReportText(cc1));
  SetPicture(t, r, s + 8, ReportText(cc2));
  if (cc2 != 0) SetPicture(t, r, s + 9, ReportText(static_cast<Single>(cc1 / cc2)));
  const Single adj = AdjustedIndex(p);
  if (i != 0) {
    SetPicture(t, r, s + 10, ReportText(adj));
    SetPicture(t, r, s + 11, ReportText(AtFactor(adj)));
  }
  if (cc2 > 0) {
    run.w2 += cc1 * fifo * AtFactor(adj);
    run.w5 += (static_cast<Double>(cc1) / cc2) * fifo;
    run.w6 += static_cast<Double>(adj) * cc1 * fifo;
  }
}

// A pool with no dollars that the sheet does not list gives up its row; the row is
// emptied so that the next writer does not inherit its cells.
void AdvanceRow(Integer p) {
  const bool noDollars = g.PoolFifoTotal(p) == 0 && (g.SecondDollarColumn == 0 || g.PoolSecondFifoTotal(p) == 0);
  if (!(noDollars && g.SheetPoolUsed(p) == 0)) {
    ++run.row;
    return;
  }
  for (IpicReportTable* t : {&g.Report23STable, &g.Report23SITable})
    if (run.row <= t->UBound(1))
      for (long c = 1; c <= t->UBound(2); ++c) (*t)(run.row, c).clear();
}

// A pool of the company with layer history that holds none of the sheet's dollars: its row
// shows its number, its name and no dollars (the LIFO figures the window puts beside it are
// those of its liquidation), and it hands over the inputs of a pool without inventory.
void LeftOutPoolRow(Integer p) {
  IpicReportTable& t = g.Report23STable;
  t(run.row, 1) = CStr(p);
  t(run.row, 2) = Trim(g.PoolName.Get(p));
  t(run.row, 3) = "0";
  ++run.row;
  LiquidatedPoolInputs(p);
}

void CheckTie() {
  const Double total = run.shownFifo;
  if (!(g.InputGrandTotal > 0)) return;
  const Double difference = std::fabs(g.InputGrandTotal - total);
  if (!(difference > 1.5)) return;
  IpicRunHooks().Beep();
  IpicRunHooks().Message("The Report 23S FIFO $s grand total of $" + Format(total, "#,###") +
                             " does not tie to the Excel input file total of $" + Format(g.InputGrandTotal, "#,###") +
                             " which is a difference of $" + Format(std::nearbyint(difference), "#,###"),
                         0, "IMBALANCE IN TARNWICK REPORT 23S");
}

void WriteAllPoolsLine() {
  IpicReportTable& t = g.Report23STable;
  const Integer r = run.row;
  const Integer s = run.shift;
  const Double total = run.shownFifo;
  const Double lifo = total - run.nonLifoFifo;
  const bool thousands = g.UnroundedForIpic() != 0;
  t(r, 3) = thousands ? ReportText(ReportRounded(total / 1000, 3)) : ReportText(total);
  if (run.nonLifoFifo != 0) {
    t(r + 1, 3) = thousands ? ReportText(ReportRounded(lifo / 1000, 3)) : ReportText(lifo);
    t(r + 1, 2) = "  LIFO pools total";
  }
  // The all-pools index is a mean over the pools that have an index: a pool without one
  // (no category of it priced) is left out of the dollars the mean is taken over as well
  // as out of the index sums, and the notes name it. Counting its dollars in the one but
  // not the other would make the mean absurd.
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    if (g.PoolInRun(p) != 0 && !g.PoolHasIpicIndex(p)) run.unpricedPools.push_back(p);
  }
  if (run.layout == 0) {
    // Each mean over the pools with an index, harmonic or arithmetic as the settings say.
    const bool harmonic = g.HarmonicMean() != 0;
    PoolIndexAverage at100{harmonic}, atFactor{harmonic}, at100i{harmonic}, atFactori{harmonic};
    const auto write = [](const PoolIndexAverage& mean, IpicReportTable& table, Integer row, Integer col) {
      if (mean.HasAverage()) table(row, col) = ReportText(mean.Average());
    };
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      if (g.PoolInRun(p) == 0) continue;
      const Double fifo = g.PoolFifoTotal(p);
      const Single a = Layout0Index(g.PoolIpicIndex(g.CurrentYearSlot, p), p);
      at100.Add(fifo, a);
      atFactor.Add(fifo, AtFactor(a));
      if (run.dual) {
        const Single b = Layout0Index(g.InflatorPoolIpicIndex(g.CurrentYearSlot, p), p);
        at100i.Add(fifo, b);
        atFactori.Add(fifo, AtFactor(b));
      }
    }
    write(at100, t, r, 4);
    write(atFactor, t, r, 5);
    if (run.dual) {
      write(at100i, g.Report23SITable, r, 4);
      write(atFactori, g.Report23SITable, r, 5);
    }
    return;
  }
  Double pricedFifo = 0;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    if (g.PoolInRun(p) != 0 && g.PoolHasIpicIndex(p)) pricedFifo += g.PoolFifoTotal(p);
  }
  t(r, 4) = ReportText(run.w1);
  if (run.layout == 2) t(r, 5) = ReportText(run.w7);
  if (pricedFifo != 0) {
    const Double index = g.TotalIpicDollars / pricedFifo;
    t(r, s + 5) = ReportText(index);
    t(r, s + 6) = ReportText((index - 1) * run.factor + 1);
  }
  if (total != 0) {
    t(r, s + 7) = ReportText(run.w1 / total);
    t(r, s + 8) = ReportText(run.w4 / total);
    t(r, s + 9) = ReportText(run.w5 / total);
  }
  if (run.w1 != 0) {
    t(r, s + 10) = ReportText(run.w6 / run.w1);
    t(r, s + 11) = ReportText(run.w2 / run.w1);
  }
}

Integer NonEmptyCount(const BArray<String>& codes) {
  Integer n = 0;
  for (long i = codes.LBound(); i <= codes.UBound(); ++i)
    if (!codes(i).empty()) ++n;
  return n;
}

// The categories whose dollars the run left out of their pool's index (each once).
Integer LeftOutCategoryCount() {
  std::vector<Integer> rows;
  for (const IpicLeftOutDollars& d : g.IpicLeftOut)
    if (d.row != 0 && std::find(rows.begin(), rows.end(), d.row) == rows.end()) rows.push_back(d.row);
  return static_cast<Integer>(rows.size());
}

// The categories with dollars the run priced with a less detailed category's index while
// they have none of their own (substituted, or rolled up into that category's line), each
// once whatever pools hold them.
Integer PricedWithLessDetailedCount() {
  Integer n = 0;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      if (g.PoolInRun.Get(p) == 0 || g.IpicRowPool.Get(p, r) != p || !g.LineFifo.InBounds(p, r) ||
          !PricedWithLessDetailedIndex(p, r))
        continue;
      ++n;
      break;
    }
  }
  return n;
}

// Every category without an index counted in two numbers: those priced with a less detailed
// category's index and those left out of their pool's index (short enough to print within
// the page).
String MissingIndexCountNote(Integer substituted, Integer leftOut) {
  const Integer all = substituted + leftOut;
  return "There were missing indexes for " + (all == 1 ? String("one category") : CStr(all) + " categories") +
         ": " + CStr(substituted) + " priced with the next less detailed category's index, " + CStr(leftOut) +
         " left out. See Reports 23 & 24.";
}

// What becomes of the pools with layer history that hold none of the sheet's dollars.
String LeftOutPoolsNote(const std::vector<Integer>& pools) {
  String list;
  for (std::size_t k = 0; k < pools.size(); ++k)
    list += (k == 0 ? "" : (k + 1 == pools.size() ? " and " : ", ")) + CStr(pools[k]);
  const bool one = pools.size() == 1;
  const String label = g.IpicPeriod >= 1 && g.IpicPeriod <= kMaxPeriods ? Trim(g.PeriodName(g.IpicPeriod)) : String();
  // Only the period under way has a close to come.
  const String close = g.IpicPeriod == g.PeriodsClosed + 1 ? String(" and the close liquidates ") + (one ? "it" : "them")
                                                           : String();
  const String why = g.AutoPoolNumbers() != 0
                         ? String(" layer history but no category under the automatic pooling: with the new pools kept, ")
                         : String(" layer history but no line with FIFO dollars on the data sheet: ");
  return String(one ? "Pool " : "Pools ") + list + (one ? " has" : " have") + why + (one ? "it holds" : "they hold") +
         " no inventory at " + label + " (FIFO 0)" + close + ".";
}

// The inflation-rates texts: the deflator note (returned), the inflator note and
// InflationRatesNote.
String InflationNotes(String& inflatorNote) {
  const String family = g.CpiInUse != 0 ? " CPI" : " PPI";
  String type1, type2;
  if (g.PpiInUse != 0) {
    type1 = IndexTypeWord(g.CurrentYearIndexType());
    type2 = IndexTypeWord(g.PriorYearIndexType());
  }
  String suffix;
  if (g.CostComplementsRequired() == 1)
    suffix = g.PoolCostCompsAfterIndex() != 0 ? "& adjusted by Cost Comp.s as shown on Report 23" : "& adjusted by Cost Comp.s as shown on Report 24";
  else
    suffix = "as shown on Report 24";
  auto note = [&](const String& month, Integer year, const String& priorMonth, Integer priorYear) {
    return "Inflation rates are " + IndexMonthWords(month, year, family + " " + type1) + " indexes divided by " +
           IndexMonthWords(priorMonth, priorYear, type2) + " indexes " + suffix;
  };
  inflatorNote = note(g.InflatorIndexMonth(), g.InflatorIndexYear, g.InflatorPriorYearIndexMonth(), g.InflatorPriorIndexYear);
  g.InflationRatesNote = MonthAbbreviation(g.IndexMonth()) + " " + CStr(g.IndexYear) + " and " + MonthAbbreviation(g.PriorYearIndexMonth()) + " " + CStr(g.PriorIndexYear) + family;
  return note(g.IndexMonth(), g.IndexYear, g.PriorYearIndexMonth(), g.PriorIndexYear);
}

void WriteNotes() {
  IpicReportTable& t = g.Report23STable;
  IpicReportTable& ti = g.Report23SITable;
  const Integer columns = run.layout == 0 ? 7 : (run.layout == 1 ? 13 : 14);
  Integer r = run.row + 2;
  String inflatorNote;
  String deflatorNote = InflationNotes(inflatorNote);
  const bool temporaryMonth =
      !g.PutAsidePriorYearIndexMonth().empty() || !g.PutAsideIndexMonth().empty() ||
      ((!g.SavedPriorIndexMonth.empty() || !g.SavedIndexMonth.empty()) &&
       (g.PriorYearIndexMonth() != g.SavedPriorIndexMonth || g.IndexMonth() != g.SavedIndexMonth));
  t(r, 1) = deflatorNote;
  if (run.dual) {
    ti(r, 1) = inflatorNote;
    for (Integer row = 1; row <= r; ++row)
      for (Integer c = 1; c <= columns; ++c)
        if (ti(row, c).empty()) ti(row, c) = t.Get(row, c);
    t(2, 1) = "SUMMARY OF IPIC LIFO DEFLATOR INDEX CALCULATIONS BY POOL SUMMARY REPORT 23S";
    ti(2, 1) = "SUMMARY OF IPIC LIFO INFLATOR INDEX CALCULATIONS BY POOL  SUMMARY REPORT 23S-I";
  }
  // The temporary month's mark on a line of its own under the inflation-rates note, on the
  // inflator's sheet as on the deflator's (the run is a pro forma one for both): run on after
  // the note it would reach past the report's last column and widen it, shrinking the
  // printed page.
  if (temporaryMonth) {
    ++r;
    t(r, 1) = " <<<<<<<<<<<Temporary Index month used for pro forma calculation >>>>>>>>>>>";
    if (run.dual) ti(r, 1) = t(r, 1);
  }
  if (g.RunFlags(12) != 0) {
    ++r;
    t(r, 1) = "This is not this company's index month(Appropriate month).";
    if (g.CostCompsDeclined != 0) t(r, 1) += " Cost complements were not applied.";
    if (run.dual) ti(r, 1) = t(r, 1);
  }
  ++r;
  t(r, 1) = DataFileLine();
  if (run.dual) ti(r, 1) = t(r, 1);
  if (g.IncludePpiMissingIndexes() == 0 && g.MissingIndexInUse != 0 &&
      (g.IndexMonthNotFound != 0 || g.IndexYearNotFound != 0 || g.MissingIndexNote != 0)) {
    ++r;
    t(r, 1) = "There were missing indexes for one or more category. See Reports 23 & 24 for details";
    if (run.dual && g.MissingIndexNote == -1)
      ti(r, 1) = "There were missing indexes for one or more category. See Reports 23-I & 24-I for details";
  }
  const Integer leftOut = LeftOutCategoryCount();
  const Integer priced = PricedWithLessDetailedCount();
  if (g.IncludePpiMissingIndexes() == 0 && leftOut > 0) {
    ++r;
    t(r, 1) = MissingIndexCountNote(priced, leftOut);
  }
  if (g.IncludePpiMissingIndexes() != 0) {
    const String used = " Indexes used were those for the next less detailed category.";
    const Integer n = NonEmptyCount(g.SubstituteCode);
    if (leftOut > 0) {
      ++r;
      t(r, 1) = MissingIndexCountNote(priced, leftOut);
    } else if (n > 0) {
      ++r;
      t(r, 1) = n == 1 ? "There were missing indexes for one category." + used
                       : "There were missing indexes for " + CStr(n) + " categories." + used;
      if (g.Multiply80PercentCumulative() != 0) t(r, 1) += " See Reports 23 & 24 for details.";
    }
    if (HasLayerPricingIndex(g.LayerPricingMethod)) {
      const Integer m = NonEmptyCount(g.InflatorSubstituteCode);
      if (m > 0) {
        if (n == 0) ++r;
        ti(r, 1) = (m == 1 ? "There were missing indexes for one category." + used
                           : "There were missing indexes for " + CStr(m) + " categories." + used) +
                   " See Reports 23-I & 24-I for details.";
      }
    }
  }
  // The weights note follows the Report 25 lines when there are any, else the last note.
  Integer q = r;
  if (g.Report25RowCount > 0) {
    Integer k = 0;
    bool several = false;
    for (Integer i = 1; i <= g.Report25RowCount; ++i) {
      if (g.ManualReassignment(i) > 0) ++k;
      if (g.ReplacementCategoryCode(i).find(',') != String::npos && g.ManualReassignment(i) == 0) several = true;
    }
    if (k < g.Report25RowCount) {
      t(r + 1, 1) = "One or more PPI categories to which FIFO balances were originally assigned in the Excel data input sheet are no longer";
      t(r + 2, 1) = "valid categories and were automatically replaced with the proper valid category. These categories are shown on Report 25.";
      if (several) {
        t(r + 4, 1) = "Report 25 shows the PPI categories discontinued for which no reassignment was made because there is more than one";
        t(r + 5, 1) = "PPI category that could be used in its place. Manual reassignment of categorie(s) are required for these on the Excel";
        t(r + 6, 1) = "data input schedule listing FIFO balances by PPI category.";
        q = r + 6;
      } else {
        q = r + 2;
      }
    }
    if (k > 0) {
      t(q + 2, 1) = "FIFO balances are assigned to PPI categories that have since been discontinued and will need to be reassigned for future";
      t(q + 3, 1) = "periods. See Report 25 for details.";
      q = q + 3;
    }
  }
  if (g.SubstituteBlsWeightsYear() != 0) {
    r = q + 1;
    t(r, 1) = "No BLS Weights data present for " + CStr(g.BlsWeightsYear()) + " so Weights for " + CStr(g.SubstituteBlsWeightsYear()) + " were used.";
    if (run.dual) ti(r, 1) = t(r, 1);
  }
  if (!run.unpricedPools.empty()) {
    r = std::max(r, q) + 1;
    String pools;
    for (const Integer p : run.unpricedPools) {
      if (!pools.empty()) pools += ", ";
      pools += CStr(p) + " ($" + Format(g.PoolFifoTotal(p), "#,##0") + ")";
    }
    t(r, 1) = String(run.unpricedPools.size() == 1 ? "Pool " : "Pools ") + pools +
              " left out of the all-pools index: no category of " + (run.unpricedPools.size() == 1 ? "it" : "them") +
              " has an index." +
              (RunSavesNothing() ? String(" Nothing of this run is saved, and its LIFO figures are not booked.") : String());
    if (run.dual) ti(r, 1) = t(r, 1);
  }
  if (!run.leftOutPools.empty()) {
    r = std::max(r, q) + 1;
    t(r, 1) = LeftOutPoolsNote(run.leftOutPools);
    if (run.dual) ti(r, 1) = t(r, 1);
  }
}

// A shown pool the hand-over cannot reach is named, never dropped without a word.
void TellPoolsNotHandedOver() {
  if (run.notHandedOver.empty()) return;
  String list;
  for (const Integer p : run.notHandedOver) {
    list += "\n\rPool " + CStr(p) + " " + Trim(g.IpicPoolName.Get(p)) + ": FIFO $" + Format(g.PoolFifoTotal(p), "#,##0");
  }
  IpicRunHooks().Message("These pools of the run have no place among the company's pools, so their FIFO dollars and "
                         "indexes are not in the LIFO inputs:" + list,
                         0, "IPIC POOLS NOT HANDED OVER");
}

void RecordSaveFailure(const String& text) {
  g.IpicRunErrors.push_back(IpicRunError{"SaveLifoInputs", 0, 0, 0, text, ""});
  g.ErrorFlag = 1;
}

}  // namespace

String LifoInputsBaseName(const String& dataFilePath) {
  const auto slash = dataFilePath.find_last_of("\\/");
  String name = slash == String::npos ? dataFilePath : dataFilePath.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot != String::npos) name.erase(dot);
  return name;
}

void PrepareLifoInputs() {
  const bool history = HistoryExists();
  run.currentInputsExist = NextPeriodInputsFileSaved() && history;
  const long periods = g.PeriodsClosed;
  // The LIFO cost complements the sheet's complement rows gave (the Start put them among the
  // inputs): they stand over those of the company's files.
  run.savedLifoCostComplements.assign(static_cast<std::size_t>(g.InputLifoCostComplement.UBound() + 1), String());
  if (g.SecondDollarColumn == 2)
    for (long i = 1; i <= g.InputLifoCostComplement.UBound(); ++i)
      if (g.InputLifoCostComplement(i) > 0) run.savedLifoCostComplements[static_cast<std::size_t>(i)] = CStr(g.InputLifoCostComplement(i));
  // Every pool's inputs are worked out anew from the company's files, whatever an earlier run,
  // Screen 3 or the company's reading left in memory: first the last closed period of its
  // history, then the period's inputs file saved over it (a pool whose line there has no
  // FIFO states no cost complement, and keeps its history's).
  for (BArray<Double>* a : {&g.InputFifo, &g.InputCurrentIndex, &g.InputLifoCostComplement, &g.InputFifoCostComplement,
                            &g.InputLayerPricingIndex})
    for (long i = a->LBound(); i <= a->UBound(); ++i) (*a)(i) = 0;
  run.closedFifoCostComplements.assign(static_cast<std::size_t>(std::max<Integer>(g.PoolCount, 0) + 1),
                                       std::nan(""));
  if (history) {
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (!Named(p) || !g.InputFifo.InBounds(p)) continue;
      g.CurrentPool = p;
      (void)GetLapse();
      g.InputFifo(p) = g.CurrentYearCost(periods);
      g.InputCurrentIndex(p) = ParseNumber(CStr(g.CurrentYearIndex(periods)));
      if (g.InputFifo(p) == 0) g.InputCurrentIndex(p) = 1;
      if (IsDualIndexPricing(g.LayerPricingMethod)) {
        if (periods - 1 > 0 && g.CumulativeIndex(periods - 1) > 0)
          g.InputLayerPricingIndex(p) =
              StoredLayerPricingIndex(g.InflatorIndex(periods), g.CumulativeIndex(periods - 1));
        else
          g.InputLayerPricingIndex(p) = g.CumulativeIndex(periods);
      }
      if (g.RetailOrCost == 1) {
        g.InputLifoCostComplement(p) = ParseNumber(CStr(g.LifoCostComplement(periods)));
        if (g.CurrentYearCost(periods) > 0) {
          g.InputFifoCostComplement(p) = g.CostFifoInventory(periods) / g.CurrentYearCost(periods);
          run.closedFifoCostComplements[static_cast<std::size_t>(p)] = g.InputFifoCostComplement(p);
        }
      }
    }
  }
  if (run.currentInputsExist) {
    // The period's inputs the hand-over is made over: a file its reader refuses stops the run
    // here, before anything of it is built or saved, said once, in the run's box.
    const FileResult read = ReadLifoInputsFileRefusalSaidByCaller();
    if (!read.ok) RaiseError(75, read.message);
  }
  run.unitCostComplement.assign(static_cast<std::size_t>(std::max<Integer>(g.PoolCount, 100) + 1), false);
  if (g.RetailOrCost == 1 && history) {
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (!Named(p)) continue;
      g.CurrentPool = p;
      (void)GetLapse();
      if (g.LifoCostComplement(periods) == 1) run.unitCostComplement[static_cast<std::size_t>(p)] = true;
    }
  }
  if (g.SecondDollarColumn == 2) {
    const long upper = std::min<long>(g.InputLifoCostComplement.UBound(), static_cast<long>(run.savedLifoCostComplements.size()) - 1);
    for (long i = 1; i <= upper; ++i) {
      const String& saved = run.savedLifoCostComplements[static_cast<std::size_t>(i)];
      if (!saved.empty() && ParseNumber(saved) > 0) g.InputLifoCostComplement(i) = ParseNumber(saved);
    }
  }
}

void AbsentPoolsPass() {
  if (g.HybridPooling() != 0 || g.AutoPoolNumbers() != 0) return;
  const Integer table = g.PpiInUse != 0 ? 2 : (g.NewCpiSeries == 0 ? 1 : 0);
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (!Named(p)) continue;
    const bool inRun = p <= g.PoolInRun.UBound() && g.PoolInRun(p) != 0;
    if (inRun || g.SheetPoolNumber != 0) continue;
    bool categoryPool = false;
    for (long k = 1; k <= g.CategoryPoolNumber.UBound(2); ++k)
      if (g.CategoryPoolNumber(table, k) == p) categoryPool = true;
    if (g.SheetHasPoolColumn == 0 && categoryPool) {
      g.InputFifo(p) = 0;
      run.absentPools.push_back(p);
    }
    if (g.SheetHasPoolColumn > 0) g.SheetPoolUsed(p) = p;
  }
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (!Named(p) || g.SheetPoolUsed(p) == 0) continue;
    if (g.PoolFifoTotal(p) != 0) {
      g.SheetPoolUsed(p) = 0;
    } else {
      g.InputFifo(p) = 0;
      if (std::find(run.absentPools.begin(), run.absentPools.end(), p) == run.absentPools.end())
        run.absentPools.push_back(p);
    }
  }
}

std::vector<Integer> PoolsWithHistoryWithoutDollars() {
  if (g.AutoPoolNumbers() != 0) return PoolsLeftOutWithHistory();
  std::vector<Integer> pools;
  for (const Integer p : run.absentPools)
    if (!(g.PoolInRun.InBounds(p) && g.PoolInRun(p) != 0) && PoolHasLayerHistory(p)) pools.push_back(p);
  std::sort(pools.begin(), pools.end());
  return pools;
}

Integer HandOverPoolCount() {
  Integer count = g.PoolCount;
  if (g.AutoPoolNumbers() != 0) count = std::max(count, g.IpicPoolCount);
  return std::min<Integer>(count, kMaxPools);
}

void HandOverPoolInputs(Integer p) {
  // A pool with dollars but no index hands over nothing: its inputs stay as they were
  // read, never an index of 0 that a later reader would take for 1.
  if (g.PoolFifoTotal(p) != 0 && !g.PoolHasIpicIndex(p)) return;
  if (std::find(run.handedOverPools.begin(), run.handedOverPools.end(), p) == run.handedOverPools.end())
    run.handedOverPools.push_back(p);
  Double second = 0;
  if (g.UnroundedForIpic() != 0) {
    g.InputFifo(p) = ReportRounded(g.PoolFifoTotal(p) / 1000, 3);
    second = g.PoolSecondFifoTotal(p) / 1000;
  } else {
    g.InputFifo(p) = g.PoolFifoTotal(p);
    second = g.PoolSecondFifoTotal(p);
  }
  if (g.SecondDollarColumn > 0) {
    g.InputFifoCostComplement(p) = g.InputFifo(p) == 0 ? 0 : second / g.InputFifo(p);
    if (g.KeepLifoCostComplements() == 0 && g.SecondDollarColumn == 1) g.InputLifoCostComplement(p) = g.InputFifoCostComplement(p);
  } else if (g.RetailOrCost == 1 && p < static_cast<Integer>(run.closedFifoCostComplements.size()) &&
             !std::isnan(run.closedFifoCostComplements[static_cast<std::size_t>(p)])) {
    // A sheet without cost dollars values each pool's FIFO at the FIFO cost complement of its
    // last closed period: the one figure no run, inputs file or Screen 3 save in between
    // changes, so the same sheet saves the same cost FIFO whatever ran before it. (An inputs
    // file a run saved states no complement for a pool it gave no dollars, so reading the
    // current file would make the figure depend on the run before.) A pool without a closed
    // period keeps the complement its inputs file gives.
    g.InputFifoCostComplement(p) = run.closedFifoCostComplements[static_cast<std::size_t>(p)];
  }
  if (g.KeepLifoCostComplements() == 0 && g.RetailOrCost == 1 && g.SecondDollarColumn != 2 &&
      p < static_cast<Integer>(run.unitCostComplement.size()) && run.unitCostComplement[static_cast<std::size_t>(p)])
    g.InputLifoCostComplement(p) = 1;
  const Single i = g.PoolIpicIndex(g.CurrentYearSlot, p);
  const Single v = run.layout == 0 ? AtFactor(Layout0Index(i, p)) : AtFactor(AdjustedIndex(p));
  g.InputCurrentIndex(p) = ParseNumber(Format(v, kIndexPicture));
  if (RunsInflatorIndex(g.LayerPricingMethod)) {
    const Single j = g.InflatorPoolIpicIndex(g.CurrentYearSlot, p);
    if (run.ccAfter)
      g.InputLayerPricingIndex(p) = AtFactor(static_cast<Single>(j * CostComplementFactor(p)));
    else
      g.InputLayerPricingIndex(p) = j == 0 ? 0 : ParseNumber(Format(AtFactor(j), "0.########"));
  }
  // A pool without dollars has nothing to value: without an index of the run it hands over
  // the index its inputs are taken at (1), as a pool the close liquidates does, never a 0
  // that reads as a missing index until the inputs file is read back.
  if (g.InputFifo(p) == 0) {
    if (g.InputCurrentIndex(p) == 0) g.InputCurrentIndex(p) = CurrentIndexAsGiven(0, 0);
    if (RunsInflatorIndex(g.LayerPricingMethod) && g.InputLayerPricingIndex(p) == 0)
      g.InputLayerPricingIndex(p) = LayerPricingIndexAsGiven(0);
  }
}

bool LifoInputsToSave() {
  // A run that left a pool without an index writes nothing: the period's inputs file saved
  // before stays as it is, rather than being booked beside this run's figures.
  return run.handedOver && g.IpicPeriod == g.PeriodsClosed + 1 && !LifoInputsBaseName(g.LastIpicDataFile()).empty() &&
         !RunSavesNothing();
}

namespace {

// Why the index a pool hands over cannot be taken ("" when it can): one the LIFO inputs take
// entered for the period (JudgeInputsField) as it stands (never a negative one, which a stored
// index would mean as the index + 2), so above 0 for a pool with dollars. For a pool without
// dollars the index means nothing (the pool is liquidated): a 0 is let through.
String HandedOverIndexProblem(InputsField field, Double index, bool withDollars) {
  if (index == 0 && !withDollars) return String();
  if (index >= 0 && JudgeInputsField(field, InputsRoad::kEntered, index).Taken()) return String();
  return "the " + InputsFieldName(field) + " " + Format(index, kIndexPicture) + " is no index from 0 to 10" +
         (index == 0 ? String(" (0 with FIFO dollars)") : index < 0 ? String(" (it is negative)") : String());
}

// Why another value a pool hands over (its FIFO inventory, in the retail method its LIFO cost
// complement) cannot be taken as entered for the period, "" when it can.
String HandedOverValueProblem(InputsField field, Double value) {
  const InputsFieldReading reading = JudgeInputsField(field, InputsRoad::kEntered, value);
  if (reading.Taken()) return String();
  return "the " + InputsFieldName(field) + " " + Format(value, "#,##0.######") + " is not taken (" + reading.rule + ")";
}

// The inputs file the run saves: named after its IPIC data workbook, in the company folder.
String RunInputsFilePath() { return g.DiskDriveDefault + LifoInputsBaseName(g.LastIpicDataFile()) + ".prn"; }

}  // namespace

namespace {

// The data sheet's FIFO $ cells (column `column` of the sheet) of the lines a pool of the run
// took: a line whose code is one of the pool's category rows and, on a sheet with a POOL
// column, whose POOL cell names no other pool. Each with its amount.
struct PoolSheetCell {
  Long row = 0;
  Long column = 0;
  Double amount = 0;
  String Named() const {
    return GridColumnLetters(column) + CStr(row) + " (" + Format(amount, "#,##0.00;(#,##0.00)") + ")";
  }
};
std::vector<PoolSheetCell> PoolSheetCells(Integer p, Long column) {
  std::vector<PoolSheetCell> cells;
  std::set<String> codes;
  for (long r = g.IpicRowPool.LBound(2); r <= g.IpicRowPool.UBound(2); ++r)
    if (g.IpicRowPool.Get(p, r) == p && g.CategoryCode.InBounds(r)) codes.insert(UCase(Trim(g.CategoryCode(r))));
  for (Long x = 1; x <= g.InputSheet.UBound(1); ++x) {
    if (!g.InputSheet.InBounds(x, column) || codes.count(UCase(Trim(g.InputSheet(x, 1)))) == 0) continue;
    if (g.SheetHasPoolColumn == 1) {
      // A line whose POOL cell puts it in another pool is not this pool's; a blank cell, or
      // one that names no pool of the run, leaves the line where the run put its category.
      const Integer named = ReadSheetLinePoolCell(g.InputSheet(x, 2)).PoolAmong(1, g.IpicPoolCount);
      if (named != 0 && named != p) continue;
    }
    const Double amount = DollarsOf(g.InputSheet(x, column));
    if (amount != 0) cells.push_back({x, column, amount});
  }
  return cells;
}

// Where a pool's value the hand-over refuses comes from on the data sheet: for its FIFO
// inventory the largest FIFO $ cells, for its LIFO cost complement (the cost over the retail
// FIFO) the retail cells below 0 that pull the retail under the cost.
String SheetCellsBehind(InputsField field, Integer p) {
  const Long first = g.SheetHasPoolColumn + 2;
  std::vector<PoolSheetCell> cells = PoolSheetCells(p, first);
  if (field == InputsField::kLifoCostComplement) {
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const PoolSheetCell& c) { return c.amount >= 0; }),
                cells.end());
  } else {
    std::sort(cells.begin(), cells.end(),
              [](const PoolSheetCell& a, const PoolSheetCell& b) { return std::fabs(a.amount) > std::fabs(b.amount); });
  }
  if (cells.size() > 3) cells.resize(3);
  String named;
  for (std::size_t k = 0; k < cells.size(); ++k) named += (k == 0 ? "" : ", ") + cells[k].Named();
  return named;
}

// A refused value of a pool with the sheet's dollars it comes from.
String HandedOverValueSource(InputsField field, Integer p) {
  const String cells = SheetCellsBehind(field, p);
  if (field == InputsField::kLifoCostComplement) {
    const Double retail = g.PoolFifoTotal.Get(p), cost = g.PoolSecondFifoTotal.Get(p);
    // Lines with cost dollars but no retail dollars put their cost over the other lines' retail.
    String costOnly;
    for (const IpicCostOnlyLine& line : g.CostOnlySheetLines) {
      const std::vector<Integer> pools = PoolsOfCostOnlyLine(line);
      if (std::find(pools.begin(), pools.end(), p) == pools.end()) continue;
      costOnly += (costOnly.empty() ? "" : ", ") + GridColumnLetters(g.SheetHasPoolColumn + 3) + CStr(line.row) + " (" +
                  Format(line.cost, "#,##0.00;(#,##0.00)") + ")";
    }
    return ": the pool's cost FIFO $" + Format(cost, "#,##0.00;(#,##0.00)") + " over its retail FIFO $" +
           Format(retail, "#,##0.00;(#,##0.00)") + " on the data sheet" +
           (cells.empty() ? String() : ", whose retail cells below 0 are " + cells) +
           (costOnly.empty() ? String() : String(cells.empty() ? ", " : "; ") +
                                              "whose cost cells without retail dollars are " + costOnly);
  }
  return cells.empty() ? String() : ": the sum of the pool's FIFO $ cells on the data sheet, the largest " + cells;
}

struct HandOverProblems {
  String list;
  bool index = false;  // an index out of range: the factor or the index files
  bool value = false;  // a FIFO inventory or cost complement: the data sheet's dollars
};

HandOverProblems FindHandOverProblems() {
  HandOverProblems found;
  String& list = found.list;
  for (const Integer p : run.handedOverPools) {
    if (!g.InputCurrentIndex.InBounds(p)) continue;
    const bool withDollars = g.PoolFifoTotal.Get(p) != 0;
    std::vector<String> problems;
    if (String problem = HandedOverValueProblem(InputsField::kFifo, g.InputFifo.Get(p)); !problem.empty()) {
      problems.push_back(problem + HandedOverValueSource(InputsField::kFifo, p));
      found.value = true;
    }
    if (String problem = HandedOverIndexProblem(InputsField::kCurrentIndex, g.InputCurrentIndex(p), withDollars);
        !problem.empty()) {
      problems.push_back(problem);
      found.index = true;
    }
    if (RunsInflatorIndex(g.LayerPricingMethod) && g.InputLayerPricingIndex.InBounds(p)) {
      if (String problem =
              HandedOverIndexProblem(InputsField::kLayerPricingIndex, g.InputLayerPricingIndex(p), withDollars);
          !problem.empty()) {
        problems.push_back(problem);
        found.index = true;
      }
    }
    if (g.RetailOrCost == RetailMethod) {
      if (String problem = HandedOverValueProblem(InputsField::kLifoCostComplement, g.InputLifoCostComplement.Get(p));
          !problem.empty()) {
        problems.push_back(problem + HandedOverValueSource(InputsField::kLifoCostComplement, p));
        found.value = true;
      }
    }
    if (problems.empty()) continue;
    String line = "\n\rPool " + CStr(p) + " (" + Trim(g.IpicPoolName.Get(p)) + "): ";
    for (std::size_t k = 0; k < problems.size(); ++k) line += (k == 0 ? "" : "; ") + problems[k];
    line += "; its IPIC index is " + Format(g.PoolIpicIndex.Get(g.CurrentYearSlot, p), kIndexPicture);
    if (RunsInflatorIndex(g.LayerPricingMethod))
      line += " (inflator " + Format(g.InflatorPoolIpicIndex.Get(g.CurrentYearSlot, p), kIndexPicture) + ")";
    line += " at an inflation factor of " + g.InflationFactorText + ".";
    list += line;
  }
  return found;
}

}  // namespace

String HandOverRangeProblems() { return FindHandOverProblems().list; }

bool HandOverMayBeSaved() {
  if (const HandOverProblems problems = FindHandOverProblems(); !problems.list.empty()) {
    // Each cause is sent where it can be mended: an index to the factor and the index files,
    // a FIFO inventory or cost complement to the data sheet's dollars it comes from.
    String check;
    if (problems.index)
      check += "The LIFO inputs take an index above 0 and at most 10, as Screen 3 and the inputs file do: check the "
               "inflation factor in the IPIC method settings and the BLS index files.";
    if (problems.value)
      check += String(check.empty() ? "" : "\n\r\n\r") +
               "The LIFO inputs take these pools' FIFO inventory and cost complement as Screen 3 and the inputs file "
               "do: correct the data sheet's cells named above.";
    IpicRunHooks().Message(
        String(problems.index ? "The IPIC calculation cannot hand these pools' indexes over to the period's LIFO inputs:"
                              : "The IPIC calculation cannot hand these pools' figures over to the period's LIFO "
                                "inputs:") +
            problems.list + "\n\r\n\rNothing was saved: the company's files stay as they were.\n\r\n\r" + check +
            " Then run the calculation again.",
        0, problems.index ? "IPIC INDEX OUT OF RANGE" : "IPIC FIGURES OUT OF RANGE");
    return false;
  }
  // The inputs file is named after the data workbook, and may be another file of the
  // company: it is replaced only as a save on Screen 3 would replace it, and named as the
  // folder spells it. One the save would refuse (two spellings of it) is said once, before
  // anything is asked.
  const InputsFileOfWrite file = InputsFileForWrite(RunInputsFilePath());
  if (!file.refusal.empty()) {
    IpicRunHooks().Message("The IPIC calculation cannot save its figures in the LIFO inputs file " + file.name + ": " +
                               file.refusal + (file.twoSpellings ? ", then run the calculation again" : String()) +
                               ".\n\r\n\rNothing of this run was saved: the company's files stay as they were.",
                           0, "IPIC RESULTS NOT SAVED");
    return false;
  }
  const String path = file.path.empty() ? RunInputsFilePath() : file.path;
  const String question = InputsReplaceQuestion(path);
  if (question.empty()) return true;
  if (IpicRunHooks().Message(question, vbYesNo + vbExclamation + vbDefaultButton2, kReplaceInputsTitle) == vbYes)
    return true;
  IpicRunHooks().Message("The LIFO inputs file " + path + " was kept, so nothing of this run was saved: the "
                         "company's files stay as they were.\n\r\n\rThe run's inputs file is named after its IPIC "
                         "data input workbook: to keep the run's figures, save the workbook under another name "
                         "and run the calculation again.",
                         0, "IPIC RESULTS NOT SAVED");
  return false;
}

bool SaveLifoInputs(const std::vector<String>& alsoProtect, const std::function<FileResult()>& alsoWrite,
                    const std::vector<Integer>& poolsWithoutLine) {
  if (!LifoInputsToSave()) return true;
  // The inputs file (with every pool handed over) and the setup file that names it (with the
  // company's own pool count): both saved, or neither.
  // A save refused is said once, by the run's box that ends it (its words are the save's).
  FileResult saved;
  {
    const CollectFileMessages told;
    saved = SaveLifoInputsFileAndSetup(RunInputsFilePath(), run.handOverPools, alsoProtect, alsoWrite, poolsWithoutLine);
  }
  if (!saved.ok) {
    RecordSaveFailure(saved.message);
    return false;
  }
  g.DataModified = 1;
  // The inputs the run goes on with are the saved file's, as the close and Screen 3 read
  // them (whole cost FIFO dollars, the indexes to the file's decimals), so that the LIFO
  // figures the reports window shows from them are the ones the close books. A saved file
  // the reader refuses has told the user why (the close will refuse it as well); the save
  // itself stands, and the run goes on with its own inputs.
  const Integer errorFlag = g.ErrorFlag;
  if (!ReadLifoInputsFile().ok) g.ErrorFlag = errorFlag;
  return true;
}

void BuildReport23S() {
  run = Report23SRun{};
  run.layout = g.CostLifoButRetail();
  run.shift = run.layout == 2 ? 1 : 0;
  run.dual = RunsInflatorIndex(g.LayerPricingMethod);
  run.ccAfter = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 1;
  run.factor = g.InflationFactor;
  IpicTrapPlace place;
  const bool handedOver = RunUnderIpicTrap("BuildReport23S", place, [&] {
    PrepareLifoInputs();
    AbsentPoolsPass();
    WriteTitle();
    WriteHeadings();
    run.handOverPools = HandOverPoolCount();
    // The company's pools with history that hold none of the sheet's dollars: each in its
    // place, and those beyond the run's pools after them, so that the report (and the close
    // of the inputs it hands over) accounts for every pool with history.
    const std::vector<Integer> withoutDollars = PoolsWithHistoryWithoutDollars();
    const auto leftOut = [&withoutDollars](Integer p) {
      return std::find(withoutDollars.begin(), withoutDollars.end(), p) != withoutDollars.end() &&
             std::find(run.leftOutPools.begin(), run.leftOutPools.end(), p) == run.leftOutPools.end() &&
             !(g.PoolInRun.InBounds(p) && g.PoolInRun(p) != 0);
    };
    const auto leftOutRow = [&place](Integer p) {
      place.pool = p;
      LeftOutPoolRow(p);
      run.leftOutPools.push_back(p);
    };
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      place.pool = p;
      if (leftOut(p)) {
        leftOutRow(p);
        continue;
      }
      if (g.PoolInRun(p) == 0 && g.SheetPoolUsed(p) == 0) continue;
      WritePoolRow(p);
      AdvanceRow(p);
      if (p <= run.handOverPools) {
        HandOverPoolInputs(p);
      } else {
        run.notHandedOver.push_back(p);
      }
      IpicRunHooks().Pump();
    }
    for (const Integer p : withoutDollars)
      if (leftOut(p)) leftOutRow(p);
  });
  if (!handedOver) return;
  run.handedOver = true;
  place.pool = 0;
  (void)RunUnderIpicTrap("BuildReport23S", place, [&] {
    CheckTie();
    WriteAllPoolsLine();
    WriteNotes();
  });
  TellPoolsNotHandedOver();
}

}  // namespace tw
