// Report 23: the tail of every line, the close of every pool and the end of the report.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/helpers/number_helpers.h"
#include "core/files/ipic_info.h"
#include "ipic/computations/report23_build.h"
#include "ipic/computations/report_text.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw::report23 {
namespace {

// The note of a line whose index or weight the pool index leaves out; "" when none.
// `indexFlag` is the index state of the deflator or of the inflator months.
bool LeftOutNote(Integer indexFlag, Integer weightFlag, String& note, bool& weightCase) {
  if (!(indexFlag >= 10 || weightFlag >= 10)) return false;
  note = " Index & weight not used because ";
  weightCase = indexFlag < 10;
  if (!weightCase) {
    note += "of missing index";  // under substitution: nor one for a less detailed category
  } else if (weightFlag == 10) {
    note += "BLS Weight is zero";
  } else if (weightFlag == 20) {
    note += "of missing BLS Weight";
  }
  return true;
}

Double ColumnSum(const IpicReportTable& t, long from, long to, long column) {
  Double sum = 0;
  for (long k = from; k <= to; ++k) sum += ParseNumber(t(k, column));
  return sum;
}

void CheckPoolTie(const Build& b, Integer p, long R) {
  const IpicReportTable& t = Table();
  const Double a = ParseNumber(t(R, 7));
  const Double fifo = ParseNumber(t(R, 5));
  const Double leftOut = g.PoolIndexCategoryTotal(p);
  if (std::fabs(a - fifo) > 1.5 &&
      (std::fabs(b.poolSum + leftOut - g.PoolFifoTotal(p)) > 1.5 || std::fabs(fifo - leftOut - a) > 1.5)) {
    IpicRunHooks().Beep();
    IpicRunHooks().Message("The Report 23 column totals for FIFO $s and Index Category Totals of pool " + CStr(p) +
                               " do not tie but should." + g.CrLf + g.CrLf +
                               "Please report this problem to Tarnwick support.",
                           0, "IMBALANCE IN TARNWICK REPORT 23");
  }
  if (std::fabs(b.poolSum - g.PoolFifoTotal(p)) > 1.5) {
    IpicRunHooks().Beep();
    IpicRunHooks().Beep();
  }
}

void SummationFootnote(IpicReportTable& t, long firstRow) {
  t(firstRow, 1) =
      "@The summation of $s for the 10% test excludes $s for those categories for which the index & BLS Weights are "
      "not used because of missing indexes or weights so that the";
  t(firstRow + 1, 1) =
      "weighted average pool indexes are calculated using only $s for categories for which indexes & weights are "
      "available. As a result, there may be some Index Category Total";
  t(firstRow + 2, 1) =
      "column $s(other than for the Sum of Remaining Items) which are less than 10% of total inventory. This is proper "
      "since the Index Categories determined by the 10% test";
  t(firstRow + 3, 1) = "should be the same whether or not there are missing indexes or weights.";
}

bool AnyCode(const BArray<String>& codes) {
  for (long i = codes.LBound(); i <= codes.UBound(); ++i)
    if (!codes(i).empty()) return true;
  return false;
}

void GrandTotals(Build& b) {
  IpicReportTable& t = Table();
  if (g.GrandTotalFifo != g.TotalPoolFifo) {
    ++b.R;
    t(b.R, 1) = "TOTAL IPIC INVENTORY DOLLARS";
    t(b.R, 5) = ReportText(g.TotalPoolFifo);
    t(b.R, 6) = ReportPercent(g.TotalPoolFifo, g.GrandTotalFifo);
  }
  ++b.R;
  t(b.R, 1) = "GRAND TOTAL INVENTORY DOLLARS";
  t(b.R, 5) = ReportText(g.GrandTotalFifo);
  if (g.BlsWeightsPoolTotal() == 0) t(b.R, 6) = "100.00%";
}

void InflationNote(Build& b) {
  String family = " PPI";
  if (g.CpiInUse != 0) {
    family = " CPI";
    if (g.IndexYear >= 1998) family = g.NewCpiSeries != 0 ? " CPI(New Series)" : " CPI(Old Series)";
  }
  String w1, w2;
  if (g.PpiInUse != 0) {
    w1 = IndexTypeWord(g.CurrentYearIndexType());
    w2 = IndexTypeWord(g.PriorYearIndexType());
  }
  const String tail = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 0
                          ? " indexes and adjusted by Cost Complements as shown on Report 24."
                          : " indexes as shown on Report 24.";
  auto note = [&](const String& month, Integer year, const String& priorMonth, Integer priorYear) {
    return "Inflation rates are " + IndexMonthWords(month, year, family + " " + w1) + " indexes divided by " +
           IndexMonthWords(priorMonth, priorYear, w2) + tail;
  };
  ++b.R;
  Table()(b.R, 1) = note(g.IndexMonth(), g.IndexYear, g.PriorYearIndexMonth(), g.PriorIndexYear);
  if (b.dual) Twin()(b.R, 1) = note(g.InflatorIndexMonth(), g.InflatorIndexYear, g.InflatorPriorYearIndexMonth(), g.InflatorPriorIndexYear);
}

void Footnotes(Build& b) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  auto line = [&](const String& text) { t(++b.R, 1) = text; };
  if (g.RunFlags(9) != 0) {
    line("A $ sign following Index Category Line Number column references indicates to which 10% category these "
         "dollars are rolled up to however");
    const String second =
        "an index for a less detailed category is used because all items comprising such category are included in "
        "inventory";
    if (g.PoolCostCompsAfterIndex() != 0 || g.CostComplementsRequired() != 1) {
      line(second + ".");
    } else {
      line(second + " and all");
      line("categories have the same cost complement.");
    }
  }
  if (b.presentX == 1)
    line("X Category specified as Present in Data Input File. Others labeled Not Present or Present are based on where "
         "$s are entered.");
  if (b.notPresentStar == 1)
    line("* Category specified as Not Present in Data Input File. Others labeled Not Present or Present are based on "
         "where $s are entered.");
  if (b.presentHash == 1) line("# Category specified as Present in Data Input File.");
  CloseIpicReferenceFile(g.FileNumber);
  const bool summation = g.RunFlags(10) != 0 && g.IncludePpiMissingIndexes() == 0;
  if (summation) {
    SummationFootnote(t, b.R + 1);
    b.R += 4;
  }
  if (b.dual && g.RunFlags(11) != 0 && g.IncludePpiMissingIndexes() == 0) {
    // The twin's own copy shares the deflator's four rows when both have it.
    if (summation) {
      SummationFootnote(ti, b.R - 3);
    } else {
      SummationFootnote(ti, b.R + 1);
      b.R += 4;
    }
  }
  {
    const bool substituting = g.IncludePpiMissingIndexes() != 0;
    const bool deflator = (substituting && AnyCode(g.SubstituteCode)) || b.derivedSubstitution;
    const bool inflator = b.dual && substituting && AnyCode(g.InflatorSubstituteCode);
    if (deflator || inflator) {
      ++b.R;
      for (IpicReportTable* table : {deflator ? &t : nullptr, inflator ? &ti : nullptr}) {
        if (table == nullptr) continue;
        (*table)(b.R, 1) =
            ">< No index published for this category. Indexes(this year & last) for the next less detailed category "
            "containing this category were used.";
        (*table)(b.R + 1, 1) =
            "Report 24 indicates which index(this or prior year) was missing and the commodity code of the category "
            "whose index was used.";
      }
      b.R += inflator ? 2 : 1;
      // Under the exclusion the user chose, say why these dollars were priced all the same.
      if (!substituting && b.derivedSubstitution)
        for (const String& text : TenPercentParentIndexNotes("marked ><")) line(text);
    }
  }
  const String base = g.BlsWeightsPoolTotal() == 1 ? "the pool total" : "total inventory";
  if (g.RunFlags(13) != 0) {
    line("~ This category is treated as an index category and no BLS Weights for this category are rolled up to a less "
         "detailed category to avoid double counting");
    line(" BLS Weights because the BLS Weights for this category includes BLS Weights for less detailed category(s) "
         "which are (> 10%) index categories.");
  }
  if (g.RunFlags(14) != 0) {
    line("[ A second row for this category is printed because there are two index categories for this BLS commodity, "
         "one which is a 10% category");
    line("(the more detailed FIFO $s that roll up to this category are greater than 10% of " + base +
         ") and the other for reasons described in the");
    line("~ footnote above.");
  }
  if (g.RunFlags(15) != 0) {
    const String family = g.CpiInUse != 0 ? " CPI " : " PPI ";
    line("]The row above that with the [ tickmark is treated as an index category even though the FIFO $s rolled up to "
         "this category are less");
    line("than 10% of " + base +
         " because either those FIFO $s combined with the FIFO $s on the row with the [ tickmark are 10% or more of");
    line(base + " or because this category is the least detailed category within this" + family + "General Category.");
  }
  if (g.RunFlags(16) != 0) {
    line("! The BLS Weight for this category is zero, so this is treated as an index category and so the weighting "
         "factor is this category's FIFO $s.");
    line("This treatment is prescribed by IRS Reg. Sec. 1-472.8(e)(3)(iii)(D)(5)(D)(ii).");
  }
  WriteCodeMarkNotes(t, b.R, b.marks);
  if (b.marks.recoded > 0) g.RecodedNoteRow = b.marks.recoded;
}

// `entries` under the note's heading, a few to a printed line (at most `perLine`, none wider
// than the report's other notes), so that many entries keep to a few lines.
void EntriesAFewToALine(Build& b, const std::vector<String>& entries, std::size_t perLine) {
  IpicReportTable& t = Table();
  constexpr std::size_t kLineWidth = 140;
  String line;
  std::size_t onLine = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const String entry = entries[i] + (i + 1 < entries.size() ? ";" : ".");
    if (onLine > 0 && (onLine == perLine || line.size() + 3 + entry.size() > kLineWidth)) {
      t(++b.R, 1) = line;
      line.clear();
      onLine = 0;
    }
    line += (onLine > 0 ? "   " : "") + entry;
    ++onLine;
  }
  t(++b.R, 1) = line;
}

// The lines of the data input sheet the Start took as totals of the category lines above them
// and left out of the pools, each "Row 24: GRAND TOTAL, $2,195,800.00", a few to a printed
// line so that a sheet with a total per pool keeps to a few lines. A code cell too long for a
// line is cut (never inside a character) so that its line stays inside the page.
void SheetTotalsNote(Build& b) {
  if (g.SheetTotalLines.empty()) return;
  constexpr std::size_t kCodeWidth = 40;
  Table()(++b.R, 1) = "These rows of the data input sheet are totals of the category lines above them; their dollars "
                      "are not counted again:";
  std::vector<String> entries;
  for (const IpicSheetTotalLine& total : g.SheetTotalLines) {
    String code = total.code.empty() ? String("(no code)") : total.code;
    if (code.size() > kCodeWidth) {
      std::size_t cut = kCodeWidth - 3;
      while (cut > 0 && (static_cast<unsigned char>(code[cut]) & 0xC0) == 0x80) --cut;
      code = RTrim(code.substr(0, cut)) + "...";
    }
    entries.push_back("Row " + CStr(total.row) + ": " + code + ", " + total.dollars);
  }
  EntriesAFewToALine(b, entries, 4);
}

// The codes of the data input sheet the Start read as a shorter code of the category list,
// named as typed, a few to a printed line: "Row 12: 0110 read as 01 (Farm products)".
void ShortenedCodesNote(Build& b) {
  if (g.ShortenedSheetCodes.empty()) return;
  Table()(++b.R, 1) = "These codes of the data input sheet are in no line of the category list; each was read as the "
                      "listed code it begins with:";
  std::vector<String> entries;
  for (const IpicShortenedCode& s : g.ShortenedSheetCodes) {
    String name;
    // The run's category rows start where its list sizes them (a PPI run at row 1001).
    for (long r = g.CategoryCode.LBound(); r <= g.CategoryCode.UBound(); ++r)
      if (Trim(g.CategoryCode(r)) == s.code) {
        name = Trim(g.CategoryName(r));
        break;
      }
    entries.push_back("Row " + CStr(s.row) + ": " + s.typed + " read as " + s.code +
                      (name.empty() ? String() : " (" + name + ")"));
  }
  EntriesAFewToALine(b, entries, 3);
}

// The category lines of a retail and cost sheet with cost dollars but no retail dollars, one
// to a printed line: each counts in its pool with its cost alone, so that its cost weighs in
// the pool's cost complement (the cost over the retail of the pool's lines).
void CostOnlyLinesNote(Build& b) {
  if (g.CostOnlySheetLines.empty()) return;
  IpicReportTable& t = Table();
  t(++b.R, 1) = "These rows of the data input sheet hold cost dollars but no retail dollars; their cost is in their "
                "pool's cost complement:";
  for (std::size_t i = 0; i < g.CostOnlySheetLines.size(); ++i)
    t(++b.R, 1) = CostOnlyLineText(g.CostOnlySheetLines[i]) + (i + 1 < g.CostOnlySheetLines.size() ? ";" : ".");
}

// The twin takes every cell it did not set from the deflator table; a cell set to one
// blank ends empty.
void CompleteTwin() {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  const long rows = std::max(t.UBound(1), ti.UBound(1));
  for (long k = 1; k <= rows; ++k)
    for (long c = 1; c <= 11; ++c) {
      if (ti(k, c).empty()) ti(k, c) = t.Get(k, c);
      if (ti(k, c) == " ") ti(k, c).clear();
    }
  t(2, 1) = "DETAIL OF IPIC LIFO DEFLATOR INDEX CALCULATIONS BY POOL   REPORT 23 ";
  ti(2, 1) = "DETAIL OF IPIC LIFO INFLATOR INDEX CALCULATIONS BY POOL   REPORT 23-I ";
}

// Every line with dollars that were priced with a substitute index carries the "><" the
// substitution footnote explains, also a line whose dollars are rolled up to another line
// (its reference ends with "$") or an index category line; a line left out keeps its reason.
void AppendSubstitutionMark(String& cell, const String& marks) {
  if (Contains(cell, "><")) return;
  const String base = cell.empty() ? marks : cell;
  cell = base.empty() ? String("><") : base + " ><";
}

void SubstitutionMark(Build& b, Integer p, Integer r) {
  if (!HasDollars(p, r) || !LeftOutReason(p, r).empty()) return;
  const String& marks = g.RollUpMarks(p, r);
  const long R = b.R;
  // A row without an index of its own whose dollars the 10% method rolled up to a line
  // priced by that line's own index took the line's index (the reference names it), under
  // either missing-index choice: the exclusion does not reach dollars rolled up to a line.
  if (PricedWithLessDetailedIndex(p, r) && LineHoldingRow(p, r) != 0) {
    if (Table()(R, 8).empty()) Table()(R, 8) = DisplayCode(static_cast<Integer>(LineHoldingRow(p, r))) + "$";
    AppendSubstitutionMark(Table()(R, 8), marks);
    b.derivedSubstitution = true;
  }
  if (g.IncludePpiMissingIndexes() == 0) return;
  if (!g.SubstituteCode(r).empty() && g.CategoryIndexFlags(1, r) < 10 && g.CategoryIndexFlags(2, r) < 10)
    AppendSubstitutionMark(Table()(R, 8), marks);
  if (b.dual && !g.InflatorSubstituteCode(r).empty() && g.CategoryIndexFlags(4, r) < 10 &&
      g.CategoryIndexFlags(2, r) < 10 && Twin()(R, 8) != " ")
    AppendSubstitutionMark(Twin()(R, 8), marks);
}

// A weighted line of the remaining items with dollars but no index of its own (deflator or
// inflator months): its dollars are priced with the remaining items' index, so the line shows
// no index of 0 nor a weighted extension of it, and says in the extension's place how its
// dollars were priced (a cell with room on the printed page: the mark stands right of the
// reason's cell). A line already carrying its reason is left as it is.
bool RemainingWithoutIndex(Integer p, Integer r, long kind, const BArray2<Single>& index) {
  const String& marks = g.RollUpMarks(p, r);
  if (!HasDollars(p, r) || !LeftOutReason(p, r).empty() || !Contains(UCase(marks), "REMAINING") || Contains(marks, "$"))
    return false;
  return g.CategoryIndexFlags(kind, r) != 0 || !(index(1, r) > 0) || !(index(2, r) > 0) ||
         !(g.PoolCategoryIndex(p, 1, r) != 0);
}

void PricedWithRemainingItems(const Build& b, Integer p, Integer r) {
  const long R = b.R;
  IpicReportTable& t = Table();
  const bool deflator = RemainingWithoutIndex(p, r, 1, g.CategoryIndex) && t(R, 7).empty();
  if (deflator) {
    t(R, 4).clear();
    t(R, 9) = PricedWithRemainingText();
  }
  if (!b.dual) return;
  IpicReportTable& ti = Twin();
  if (RemainingWithoutIndex(p, r, 4, g.InflatorCategoryIndex) && (ti(R, 7).empty() || ti(R, 7) == " ")) {
    ti(R, 4) = " ";
    ti(R, 9) = PricedWithRemainingText();
  }
}

}  // namespace

String PoolIndexText(Single index) { return index != 0 ? ReportText(index) : String("no index"); }

String PricedWithRemainingText() { return " Dollars priced with the remaining items' index: no index"; }

String LeftOutText(const String& reason) { return " Dollars left out of the pool index: " + reason; }

void LineTail(Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  const long R = b.R;
  String note;
  bool weightCase = false;
  const bool flagged =
      HasDollars(p, r) && LeftOutNote(g.CategoryIndexFlags(1, r), g.CategoryIndexFlags(2, r), note, weightCase);
  // Every line whose dollars the run left out of the pool's index says why, in one wording
  // whatever road left them out, in the cell its priced dollars would stand in. The cells
  // right of it (reference, weighted extension, category index, weighted dollars) have
  // nothing to show for dollars that were not priced: they stay empty, and the reason reads
  // whole across them on screen and on paper.
  const String reason = HasDollars(p, r) ? LeftOutReason(p, r) : String();
  if (!reason.empty()) {
    if (weightCase) t(R, 3).clear();
    t(R, 7) = LeftOutText(reason);
    for (const long c : {4L, 8L, 9L, 10L, 11L}) t(R, c).clear();
  } else if (flagged) {
    if (weightCase) t(R, 3).clear();
    t(R, 7) = note;
    t(R, 4).clear();
    t(R, 8).clear();
    t(R, 9).clear();
  }
  if (b.dual && HasDollars(p, r) &&
      LeftOutNote(g.CategoryIndexFlags(4, r), g.CategoryIndexFlags(2, r), note, weightCase)) {
    IpicReportTable& ti = Twin();
    if (weightCase) ti(R, 3).clear();
    ti(R, 7) = note;
    ti(R, 4) = " ";
    ti(R, 8) = " ";
    ti(R, 9) = " ";
  }
  PricedWithRemainingItems(b, p, r);
  const bool remaining = Contains(UCase(g.RollUpMarks(p, r)), "REMAINING");
  if (remaining && g.TenPctMarkA(p, r) == 1) b.remainingSeen = 1;
  if (b.dual && remaining && g.TenPctMarkB(p, r) == 1) b.inflatorRemainingSeen = 1;
  if (g.TenPercentPools(0) == 0 && Contains(t(R, 3), "Present")) t(R, 3).clear();
  if (!g.RollUpMarks(p, r).empty() && g.IncludePpiMissingIndexes() != 0 && !g.SubstituteCode(r).empty() && !t(R, 4).empty() &&
      !Contains(t(R, 8), "><"))
    t(R, 8) += "><";
  SubstitutionMark(b, p, r);
  if (g.CategoryLinesUsed != 0 && reason.empty()) t(R, 8) = DisplayCode(r);
}

void ClosePool(Build& b, Integer p) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  if (g.PoolIndexFifo(p) != 0) {
    const long R = ++b.R;
    t(R, 1) = "SUM OF REMAINING ITEMS";
    if (TenPct(p) > 0) {
      t(R, 3) = Format(g.PoolWeightSum(p), "#0.000");
      if (b.dual) ti(R, 3) = Format(g.InflatorPoolWeightSum(p), "#0.000");
    }
    // No share here: the remaining items show theirs on their own rows.
    t(R, 7) = ReportText(g.PoolIndexFifo(p));
    b.poolSum += g.PoolIndexFifo(p);
    if (b.remainingSeen != 0) t(R, 8) = "@";
    t(R, 9) = Format(g.PoolWeightedRelative(p), "#.######");
    t(R, 10) = g.PoolWeightSum(p) > 0 ? ReportText(g.PoolWeightedRelative(p) / g.PoolWeightSum(p)) : String("DIVby0");
    t(R, 11) = ReportText(g.PoolIpicDollars(p));
    if (b.dual) {
      ti(R, 7) = ReportText(g.InflatorPoolIndexFifo(p));
      b.inflatorPoolSum += g.InflatorPoolIndexFifo(p);
      if (b.inflatorRemainingSeen != 0) ti(R, 8) = "@";
      ti(R, 9) = Format(g.InflatorPoolWeightedRelative(p), "#.######");
      ti(R, 10) = g.InflatorPoolWeightSum(p) > 0
                      ? ReportText(g.InflatorPoolWeightedRelative(p) / g.InflatorPoolWeightSum(p))
                      : String("DIVby0");
      ti(R, 11) = ReportText(g.InflatorPoolIpicDollars(p));
    }
  }
  const long R = ++b.R;
  t(R, 1) = "Pool " + CStr(p) + " Totals/Weighted average pool index";
  t(R, 5) = ReportText(g.PoolFifoTotal(p));
  if (g.BlsWeightsPoolTotal() == 1) {
    t(R, 6) = "100.00%";
    if (b.dual) ti(R, 6) = "100.00%";
  } else {
    t(R, 6) = ReportPercent(b.poolSum, g.GrandTotalFifo);
    if (b.dual) ti(R, 6) = g.GrandTotalFifo != 0 ? ReportPercent(b.inflatorPoolSum, g.GrandTotalFifo) : String(" ");
  }
  t(R, 7) = ReportText(b.poolSum);
  if (g.TenPercentPools(0) > 0) {
    CheckPoolTie(b, p, R);
    if (b.dual) ti(R, 7) = ReportText(b.inflatorPoolSum);
  }
  t(R, 8) = (g.CostComplementsRequired() & g.PoolCostCompsAfterIndex()) != 0 ? "    Retail Index at 100%==>" : "               Pool index==>";
  const Single index = g.PoolIpicIndex(2, p);
  const Single inflatorIndex = g.InflatorPoolIpicIndex(2, p);
  // A pool the run gave no index (nothing of it priced) shows none, never an index of 0
  // (which reads as a liquidation) nor weighted dollars of 0.
  t(R, 10) = PoolIndexText(index);
  if (g.TenPercentPools(0) == 0) t(R + 1, 10) = "  Pool index";
  if (b.dual) ti(R, 10) = PoolIndexText(inflatorIndex);
  if (index != 0) t(R, 11) = ReportText(ColumnSum(t, b.poolFirstLineRow, R - 1, 11));
  if (b.dual) ti(R, 11) = inflatorIndex != 0 ? ReportText(ColumnSum(ti, b.poolFirstLineRow, R - 1, 11)) : String(" ");
  const long below = ++b.R;
  const Single factor = g.InflationFactor;
  if (g.Multiply80PercentCumulative() == 0 && (g.CostComplementsRequired() & g.PoolCostCompsAfterIndex()) == 0 && !InflationFactorIsFull(g.InflationFactorPercent())) {
    t(below, 8) = "            Index at   " + g.InflationFactorText + "==>";
    // A pool without an index has none at the factor either, never 1 - F.
    t(below, 10) = PoolIndexText(index != 0 ? static_cast<Single>((index - 1) * factor + 1) : Single{0});
    if (b.dual)
      ti(below, 10) =
          PoolIndexText(inflatorIndex != 0 ? static_cast<Single>((inflatorIndex - 1) * factor + 1) : Single{0});
  }
  if ((g.PoolCostCompsAfterIndex() & g.CostComplementsRequired() & g.CostCompsApplied) != 0) {
    t(below, 1) = "Pool Cost Complements:";
    t(below, 2) = "This Year=";
    t(below, 3) = Format(g.PoolCostComplement(p, 1), "#.######");
    t(below, 4) = "Last Year=";
    t(below, 5) = Format(g.PoolCostComplement(p, 2), "#.######");
    t(below, 6) = "Ratio =";
    const Double ratio = CostComplementFactor(p);
    t(below, 7) = Format(ratio, "#.######");
    t(below, 8) = "     Cost index at 100%==>";
    t(below, 10) = index != 0 ? Format(index * ratio, "#.######") : PoolIndexText(0);
    if (b.dual) ti(below, 10) = inflatorIndex != 0 ? Format(inflatorIndex * ratio, "#.######") : PoolIndexText(0);
    ++b.R;
  }
  // The pool's FIFO in two figures: the priced dollars of the totals row (column 7) and,
  // below, the dollars left out of its index, each line of them with its reason.
  if (PoolLeftDollarsOut(p)) {
    const Double leftOut = g.PoolIndexCategoryTotal(p);
    const long L = ++b.R;
    t(L, 1) = "Pool " + CStr(p) + " dollars left out of the pool index (reasons on their lines)";
    t(L, 7) = ReportText(leftOut);
    if (g.BlsWeightsPoolTotal() == 0 && g.GrandTotalFifo != 0) t(L, 6) = ReportPercent(leftOut, g.GrandTotalFifo);
  }
}

void FinishReport(Build& b, const String& blsFolderText) {
  IpicReportTable& t = Table();
  GrandTotals(b);
  InflationNote(b);
  ++b.R;
  t(b.R, 1) = DataFileLine();
  Footnotes(b);
  SheetTotalsNote(b);
  ShortenedCodesNote(b);
  CostOnlyLinesNote(b);
  if (b.dual) CompleteTwin();
  if (g.PrintDataPath == 1) {
    // Folders with this system's separators (a stored "\" shown as "/").
    t(b.R + 1, 1) = "Company data folder= " + NormalizeSeparators(g.DiskDriveDefault);
    t(b.R + 2, 1) = "TARNWICK software version used: " + g.ProgramVersion +
                    ".  Program file path= " + NormalizeSeparators(g.HoldSysInfoProg);
    t(b.R + 3, 1) = "BLS folder= " + NormalizeSeparators(blsFolderText) + (g.CustomerCategoryList != 0 ? "a" : "");
    b.R += 3;
  }
}

}  // namespace tw::report23
