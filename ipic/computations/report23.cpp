#include "ipic/computations/report23.h"

#include <cmath>

#include "core/state/layer_pricing.h"
#include "core/helpers/number_helpers.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/computations/ipic_trap.h"
#include "ipic/computations/report23_build.h"
#include "ipic/computations/report_text.h"
#include "ipic/computations/run_hooks.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {
namespace report23 {
namespace {

bool InPool(Integer p, Integer r) { return g.IpicRowPool(p, r) > 0; }

// Which rows count as members of a pool for the three kinds of run that need it.
void PreliminaryPasses() {
  const long first = g.FirstCategoryRow, last = g.CategoryRowIndex;
  if (g.NewCpiSeries != 0)
    for (Integer p = 1; p <= g.IpicPoolCount; ++p)
      for (long r = first; r <= last; ++r) {
        if (!InPool(p, r)) continue;
        const String& code = g.CategoryCode(r);
        if (code == "SAG" || Left(code, 2) == "SS") g.RowInPool(p, r) = HasDollars(p, r) ? 1 : 0;
      }
  // Lines without dollars leave a PPI pool whichever missing-index choice is made (with
  // Exclude no substitute code keeps a row in).
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    if (!(TenPct(p) == 0 && g.KeepLinesWithoutDollars() == 0 && g.PpiInUse != 0)) continue;
    for (long r = first; r <= last; ++r) {
      if (!InPool(p, r) || !(g.RowInPool(p, r) > 0)) continue;
      g.RowInPool(p, r) = 0;
      if (!HasDollars(p, r)) continue;
      g.RowInPool(p, r) = 1;
      if (g.IncludePpiMissingIndexes() == 0) continue;  // no substitute codes when excluding
      const String& substitute = g.SubstituteCode(r);
      if (substitute.empty()) continue;
      for (long s = r - 1; s >= first; --s)
        if (g.CategoryCode(s) == substitute) {
          g.RowInPool(p, s) = 1;
          break;
        }
    }
  }
  if (g.TenPercentPools(0) == 0 && g.KeepLinesWithoutDollars() == 0 && (g.SheetHasPoolColumn & g.CpiInUse) != 0)
    for (Integer p = 1; p <= g.IpicPoolCount; ++p)
      for (long r = first; r <= last; ++r)
        if (InPool(p, r) && g.RowInPool(p, r) > 0) g.RowInPool(p, r) = HasDollars(p, r) ? 1 : 0;
}

void WriteTitle() {
  IpicReportTable& t = Table();
  t(1, 1) = g.CompanyName;
  t(1, 5) = ReportDateText();
  if (g.RoundToThousands == -3 && g.UnroundedForIpic() == 0) t(3, 6) = "Dollar balances rounded to thousands";
  t(2, 1) = "DETAIL OF IPIC LIFO INDEX CALCULATIONS BY POOL  REPORT 23 ";
  if (!(ParseNumber(g.IpicPeriodLabel) > 0)) g.IpicPeriodLabel = g.IpicPeriodTitle;
  t(3, 1) = ReportPeriodTitle();
}

bool AnySubstituteCode() {
  for (long i = g.SubstituteCode.LBound(); i <= g.SubstituteCode.UBound(); ++i)
    if (!g.SubstituteCode(i).empty()) return true;
  return false;
}

void WriteHeadings(const Build& b) {
  IpicReportTable& t = Table();
  t(4, 4) = "CURRENT";
  t(4, 8) = "INDEX";
  t(4, 11) = g.HarmonicMean() != 0 ? "HARMONIC" : " ARITHMETIC";
  t(5, 3) = CStr(g.SubstituteBlsWeightsYear() > 0 ? g.SubstituteBlsWeightsYear() : g.BlsWeightsYear());
  t(5, 4) = "YEAR";
  t(5, 5) = "YEAR-END";
  t(5, 6) = "% OF";
  t(5, 7) = g.RunFlags(10) != 0 ? "INDEx" : "INDEX";
  t(5, 8) = "CATEGORY";
  t(5, 9) = "BLS";
  t(5, 11) = "DOLLARS";
  if (g.CpiInUse != 0)
    t(6, 1) = "-------------------CPI CATEGORY------------------";
  else if (g.PpiInUse != 0)
    t(6, 1) = "-------------------PPI CATEGORY------------------";
  t(6, 2) = " CATEGORY ";
  t(6, 3) = "BLS";
  t(6, 4) = "INFLATION";
  t(6, 5) = "   INVENTORY   ";
  t(6, 6) = g.BlsWeightsPoolTotal() == 0 ? "TOTAL" : " POOL ";
  t(6, 7) = "CATEGORY";
  t(6, 8) = "LINE";
  t(6, 9) = "WEIGHTED";
  t(6, 11) = "WEIGHTED";
  t(7, 1) = g.IncludePpiMissingIndexes() != 0 && AnySubstituteCode() ? "------------------- NAME -------------------"
                                                      : "--------------------NAME--------------------";
  t(7, 2) = "NUMBER";
  t(7, 3) = "WEIGHT";
  t(7, 4) = "INDEX";
  t(7, 5) = "BALANCE";
  t(7, 6) = "INV.";
  t(7, 7) = "TOTAL";
  t(7, 8) = "NUMBER";
  t(7, 9) = "EXTENSION";
  t(7, 11) = "EXTENSION";
  t(4, 10) = "CATEGORY";
  t(5, 10) = "INDEX";
  t(6, 10) = "FROM";
  t(7, 10) = "REPORT 24";
  if (b.dual && g.RunFlags(11) != 0) Twin()(5, 7) = "INDEx";
}

void OpenPool(Build& b, Integer p) {
  b.percentBase = g.BlsWeightsPoolTotal() == 0 ? g.GrandTotalFifo : g.PoolFifoTotal(p);
  b.poolSum = 0;
  b.inflatorPoolSum = 0;
  b.remainingSeen = 0;
  b.inflatorRemainingSeen = 0;
  ++b.R;
  Table()(b.R, 1) = "POOL NUMBER:" + CStr(p) + " " + ReportedPoolName(p);
  b.poolFirstLineRow = b.R + 1;
}

bool Listed(Integer p, Integer r) {
  return g.IpicRowPool(p, r) == p && !Trim(g.CategoryCode(r)).empty() && g.RowInPool(p, r) != 0;
}

// Appends "*" when the row, or the nearest row above whose code its code contains, is
// marked not present on the sheet.
void NotPresentMark(Build& b, Integer p, Integer r, bool nonEmptyAncestor) {
  String& cell = Table()(b.R, 3);
  bool star = g.RowPresentInPool(p, r) == -1;
  if (!star) {
    const String& code = g.CategoryCode(r);
    for (long s = r - 1; s >= g.FirstCategoryRow; --s) {
      const String& above = g.CategoryCode(s);
      if (nonEmptyAncestor && Trim(above).empty()) continue;
      if (Contains(code, above) && g.RowPresentInPool(p, s) == -1) {
        star = true;
        break;
      }
    }
  }
  if (star) {
    cell += "*";
    b.notPresentStar = 1;
  }
}

void PresenceText(Build& b, Integer p, Integer r) {
  const bool bare = g.RowTenPctState(p, r) == 0 && g.RowIndexUse(p, r) == 0 && !HasDollars(p, r) &&
                    g.RollUpMarks(p, r).empty() && g.RolledUpFifo(p, r) == 0;
  if (!bare) return;
  IpicReportTable& t = Table();
  const String& code = g.CategoryCode(r);
  const long last = g.CategoryRowIndex;
  if (g.CategoryListNumber(r) != 0 && TenPct(p) > 0) {
    if (g.LineFifo(p, r) == PresenceEpsilon) {
      t(b.R, 3) = "      Present in Inventory";
      if (g.RowPresentInPool(p, r) == 1) {
        t(b.R, 3) += "#";
        b.presentHash = 1;
      } else if (g.RowPresentInPool(p, r) == 2) {
        t(b.R, 3) += "X";
        b.presentX = 1;
      }
      return;
    }
    bool dollarsBelow = false;
    for (long s = r + 1; s <= last && Contains(g.CategoryCode(s), code); ++s)
      if (HasDollars(p, s)) {
        dollarsBelow = true;
        break;
      }
    if (!dollarsBelow) t(b.R, 3) = "      Not Present in Inventory";
    NotPresentMark(b, p, r, true);
    return;
  }
  if (g.LineFifo(p, r) != 0 || g.CategoryListNumber(r) != 0) return;
  bool member = false;
  for (long s = r + 1; s <= last && (Trim(g.CategoryCode(s)).empty() || g.CategoryLevel(s) > g.CategoryLevel(r)); ++s)
    if (g.RowInPool(p, s) != 0) {
      member = true;
      break;
    }
  if (member) return;
  t(b.R, 3) = "      Not Present in Inventory";
  NotPresentMark(b, p, r, false);
}

void LineHead(Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  ++b.R;
  t(b.R, 1) = g.CategoryName(r);
  if (g.CategoryLinesPresent > 0 && g.CategoryLinesUsed > 0)
    for (long k = 1; k <= 10; ++k)
      if (g.CategoryCode(r) == g.CategoryCodeLines(k)) g.CategoryCode(r) = g.CategoryNameLines(k);
  t(b.R, 2) = MarkedCode(p, r, b.report25, b.marks);
  PresenceText(b, p, r);
}

// A line the 10% method left outside the index categories: its own index used, or a line
// whose roll-up reference decides what it shows.
void OtherLine(Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  const long R = b.R;
  const Single pci1 = g.PoolCategoryIndex(p, 1, r), pci2 = g.PoolCategoryIndex(p, 2, r);
  const Single ci1 = g.CategoryIndex(1, r), ci2 = g.CategoryIndex(2, r);
  const Single ici1 = b.dual ? g.InflatorCategoryIndex(1, r) : Single{0};
  const Single ici2 = b.dual ? g.InflatorCategoryIndex(2, r) : Single{0};
  const Double fifo = g.LineFifo(p, r);
  const String& marks = g.RollUpMarks(p, r);
  if (g.RowIndexUse(p, r) != 0) {
    const bool own = ci1 > 0 && pci1 > 0;
    const bool ownInflator = b.dual && ici1 > 0 && pci1 > 0;
    if (own) b.lineRatio = LineRatio(pci2, pci1, ci2, ci1);
    if (ownInflator) ti(R, 4) = ReportText(LineRatio(pci2, pci1, ici2, ici1));
    t(R, 5) = ReportText(fifo);
    b.poolSum += g.RolledUpFifo(p, r);
    if (b.dual) b.inflatorPoolSum += g.InflatorRolledUpFifo(p, r);
    if (b.percentBase != 0) t(R, 6) = ReportPercent(fifo, b.percentBase);
    if (!Trim(g.MissingIndexMarks(r)).empty() && g.IncludePpiMissingIndexes() == 0) {
      if (g.CategoryIndexFlags(1, r) > 0) {
        t(R, 7) = " Index & dollars not used because of missing index";
        return;
      }
      if (b.dual) ti(R, 8) = "><";
    }
    t(R, 4) = ReportText(b.lineRatio);
    t(R, 7) = ReportText(fifo);
    t(R, 8) = marks;
    if (g.IncludePpiMissingIndexes() != 0) {
      if (!g.SubstituteCode(r).empty()) t(R, 8) = marks + " ><";
      if (b.dual && !g.InflatorSubstituteCode(r).empty()) ti(R, 8) = marks + " ><";
    }
    if (own) {
      t(R, 10) = ReportText(LineRatio(pci2, pci1, ci2, ci1));
      const Double ratio = LineRatioDouble(pci2, pci1, ci2, ci1);
      if (!b.harmonic) {
        t(R, 11) = ReportText(ratio * fifo);
      } else if (ratio != 0) {  // a current index of 0 leaves no harmonic amount
        const Double amount = fifo / ratio;
        t(R, 11) = fifo < 1 ? Format(amount, "###.000###)") : ReportText(amount);
      }
    }
    if (ownInflator) {
      ti(R, 10) = ReportText(LineRatio(pci2, pci1, ici2, ici1));
      const Double ratio = LineRatioDouble(pci2, pci1, ici2, ici1);
      if (!b.harmonic)
        ti(R, 11) = ReportText(ratio * fifo);
      else
        ti(R, 11) = ratio != 0 ? ReportText(fifo / ratio) : String(" ");
    }
    return;
  }
  const bool weighted = !marks.empty() && !Contains(marks, "$");
  // A weighted line without an index of its own (deflator or inflator months) shows no
  // index of 0 nor a weighted extension of it, and one without a BLS weight no weight of 0:
  // it adds nothing to its line.
  const bool index = ci1 != 0 && ci2 != 0 && pci1 != 0;
  const bool inflatorIndex = ici1 != 0 && ici2 != 0 && pci1 != 0;
  if (weighted) {
    if (TenPct(p) > 0) {
      if (g.CategoryWeight(r) != 0) {
        t(R, 3) = Format(g.CategoryWeight(r), "##.000");
        if (g.CategoryIndexFlags(5, r) == 1) {
          t(R, 3) += "&";
          b.marks.otherYearWeight = 1;
        }
      }
      if (g.RowPresentInPool(p, r) == 2) t(R, 5) = "x";
    }
    b.lineRatio = index ? LineRatio(pci2, pci1, ci2, ci1) : Single{0};
    if (index) t(R, 4) = ReportText(b.lineRatio);
    if (b.dual) ti(R, 4) = inflatorIndex ? ReportText(LineRatio(pci2, pci1, ici2, ici1)) : String(" ");
  }
  if (HasDollars(p, r)) {
    t(R, 5) = ReportText(fifo);
    if (b.percentBase != 0) t(R, 6) = ReportPercent(fifo, b.percentBase);
  }
  if (marks.empty()) {
    // Dollars the 10% method rolled up into a less detailed line without giving the row a
    // reference: the row names that line as a rolled-up row does ("1132$"); priced with its
    // index for want of one of its own, it carries the "><" its footnote explains (the line
    // tail marks it, whichever missing-index choice is made).
    if (const long line = LineHoldingRow(p, r); line != 0) {
      t(R, 8) = DisplayCode(static_cast<Integer>(line)) + "$";
      g.RunFlags(9) = 1;
    }
    return;
  }
  t(R, 8) = marks;
  if (g.IncludePpiMissingIndexes() != 0) {
    if (!g.SubstituteCode(r).empty() && g.CategoryWeight(r) != 0 && !t(R, 4).empty()) t(R, 8) = marks + " ><";
    if (b.dual && !g.InflatorSubstituteCode(r).empty() && g.CategoryWeight(r) != 0) ti(R, 8) = marks + " ><";
  }
  if (weighted) {
    if (index) t(R, 9) = Format(static_cast<Single>(b.lineRatio * g.CategoryWeight(r)), "0.000000");
    if (b.dual)
      ti(R, 9) = inflatorIndex
                     ? Format(static_cast<Single>(LineRatio(pci2, pci1, ici2, ici1) * g.CategoryWeight(r)), "0.000000")
                     : String(" ");
  }
}

// The "]" mark: a line with roll-ups that is an index category although its dollars are
// below a tenth of the base.
bool BelowTenth(const Build& b, Integer p, Integer r) {
  return g.RowTenPctState(p, r) > 0 && g.RowTenPctFlag(p, r) > 0 && b.percentBase != 0 &&
         g.RolledUpFifo(p, r) / b.percentBase < 0.1;
}

// A line the 10% method made an index category of the pool, with its second "[" row.
void IndexCategoryLine(Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  const Single pci1 = g.PoolCategoryIndex(p, 1, r), pci2 = g.PoolCategoryIndex(p, 2, r);
  const Single ci1 = g.CategoryIndex(1, r), ci2 = g.CategoryIndex(2, r);
  const Single ici1 = b.dual ? g.InflatorCategoryIndex(1, r) : Single{0};
  const Single ici2 = b.dual ? g.InflatorCategoryIndex(2, r) : Single{0};
  const Double fifo = g.LineFifo(p, r);
  const Double rolled = g.RolledUpFifo(p, r);
  const Double indexFifo = g.LineIndexFifo(p, r);
  const Integer state = g.RowTenPctState(p, r);
  long R = b.R;
  const bool gate = indexFifo != 0 && rolled != 0 && std::fabs(rolled / indexFifo) >= 0.01 &&
                    std::fabs(rolled / indexFifo) <= 100;
  // A line of its own whose code has no index was priced from the categories rolled up to
  // it: it shows their weight sum and weighted relative as a line with roll-ups does.
  const bool fromMembers = state < 0 && !(ci1 > 0 && ci2 > 0) && g.LineWeightSum(p, r) > 0;
  if (gate) {
    if (state < 0 && !fromMembers) {
      b.lineRatio = LineRatio(pci2, pci1, ci2, ci1);
      t(R, 4) = ReportText(b.lineRatio);
      if (t(R, 8).empty() && Contains(t(R, 2), "^")) t(R, 8) = DisplayCode(r);
      if (b.dual) ti(R, 4) = ReportText(LineRatio(pci2, pci1, ici2, ici1));
    } else {
      if (TenPct(g.IpicRowPool(p, r)) > 0) {
        t(R, 3) = Format(g.LineWeightSum(p, r), "##.000") + "=Wts Sum";
        if (b.dual) ti(R, 3) = Format(g.InflatorLineWeightSum(p, r), "#0.000") + "=Wts Sum";
      }
      if (g.LineWeightSum(p, r) > 0)
        b.lineRatio = static_cast<Single>(g.LineWeightedRelative(p, r) / g.LineWeightSum(p, r));
    }
    // The share beside the row's own balance is of that balance: the dollars rolled up to
    // the line show their shares on their own rows, so a pool's shares add to its whole.
    if (g.RowTenPctFlag(p, r) == 0 && HasDollars(p, r)) {
      t(R, 5) = ReportText(fifo);
      t(R, 6) = ReportPercent(fifo, b.percentBase);
    }
    if (BelowTenth(b, p, r)) {
      g.RunFlags(15) = 1;
      g.BracketMarkedRow(r) = 1;
    }
    t(R, 7) = ReportText(rolled);
    b.poolSum += rolled;
    if (g.TenPctMarkA(p, r) != 0) t(R, 8) = "@";
    if (b.dual) {
      ti(R, 7) = ReportText(g.InflatorRolledUpFifo(p, r));
      b.inflatorPoolSum += g.InflatorRolledUpFifo(p, r);
      if (g.TenPctMarkB(p, r) != 0) ti(R, 8) = "@";
    }
    if (ParseNumber(t(R, 3)) > 0) t(R, 9) = Format(g.LineWeightedRelative(p, r), "0.000000");
    if (b.dual) ti(R, 9) = Format(g.InflatorLineWeightedRelative(p, r), "0.000000");
    t(R, 10) = ReportText(b.lineRatio);
    if (b.dual && g.InflatorLineWeightSum(p, r) > 0)
      ti(R, 10) = ReportText(g.InflatorLineWeightedRelative(p, r) / g.InflatorLineWeightSum(p, r));
    t(R, 11) = ReportText(indexFifo);
    if (b.dual) ti(R, 11) = ReportText(g.InflatorLineIndexFifo(p, r));
  } else if (g.RowTenPctFlag(p, r) == 0 && HasDollars(p, r)) {
    // A line left out of the index still holds inventory: its balance and its share stay on
    // the sheet, so the lines add up to the pool's total and a projection from the sheet
    // keeps the line.
    t(R, 5) = ReportText(fifo);
    if (b.percentBase != 0) t(R, 6) = ReportPercent(fifo, b.percentBase);
  }
  if (!(g.RowTenPctFlag(p, r) != 0 && g.TenPercentPools(0) > 0)) return;
  R = ++b.R;
  t(R, 1) = t.Get(R - 1, 1);
  t(R, 2) = t(R - 1, 2) + "[";
  if (BelowTenth(b, p, r)) {
    g.RunFlags(15) = 1;
    if (!Contains(t(R - 1, 2), "]")) t(R - 1, 2) += "]";
  }
  b.lineRatio = LineRatio(pci2, pci1, ci2, ci1);
  t(R, 4) = ReportText(b.lineRatio);
  t(R, 10) = t.Get(R, 4);
  if (b.dual) {
    ti(R, 4) = ReportText(LineRatio(pci2, pci1, ici2, ici1));
    ti(R, 10) = ti.Get(R, 4);
  }
  t(R, 5) = ReportText(fifo);
  // Dollars the run left out of the pool's index are no part of its priced total; the
  // line tail says why in their cell.
  if (LeftOutReason(p, r).empty()) b.poolSum += fifo;
  t(R, 6) = ReportPercent(fifo, b.percentBase);
  t(R, 7) = ReportText(fifo);
  t(R, 8) = g.RollUpMarks(p, r);
  if (b.dual) {
    ti(R, 7) = ReportText(fifo);
    b.inflatorPoolSum += fifo;
    if (g.TenPctMarkB(p, r) != 0) ti(R, 8) = "@";
  }
  const Double ratio = LineRatioDouble(pci2, pci1, ci2, ci1);
  if (!b.harmonic)
    t(R, 11) = ReportText(ratio * fifo);
  else if (ratio != 0)
    t(R, 11) = ReportText(fifo / ratio);
  if (b.dual) {
    const Double iratio = LineRatioDouble(pci2, pci1, ici2, ici1);
    if (!b.harmonic)
      ti(R, 11) = ReportText(iratio * fifo);
    else
      ti(R, 11) = iratio != 0 ? ReportText(fifo / iratio) : String(" ");
  }
}

}  // namespace
}  // namespace report23

void BuildReport23(const String& blsFolderText) {
  using namespace report23;
  Build b;
  b.dual = RunsInflatorIndex(g.LayerPricingMethod);
  b.harmonic = g.HarmonicMean() != 0;
  IpicTrapPlace place;
  (void)RunUnderIpicTrap("BuildReport23", place, [&] {
    g.BracketMarkedRow.ReDim(g.FirstCategoryRow, g.CategoryRowIndex);
    PreliminaryPasses();
    b.report25 = ReadReport25Codes();
    WriteTitle();
    WriteHeadings(b);
    b.R = 7;
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      g.PoolIndex = p;
      place.pool = p;
      place.row = 0;
      if (g.PoolInRun(p) == 0 || g.PoolFifoTotal(p) == 0) continue;
      OpenPool(b, p);
      for (Integer r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
        place.row = r;
        IpicRunHooks().Pump();
        b.lineRatio = 0;
        if (!Listed(p, r)) continue;
        LineHead(b, p, r);
        if (g.RowTenPctState(p, r) != 0)
          IndexCategoryLine(b, p, r);
        else
          OtherLine(b, p, r);
        LineTail(b, p, r);
      }
      place.row = 0;
      ClosePool(b, p);
    }
    g.PoolIndex = static_cast<Integer>(g.IpicPoolCount + 1);
    place.pool = 0;
    FinishReport(b, blsFolderText);
  });
}

}  // namespace tw
