/*
 * Sizes the tables of Reports 23S, 23 and 24 and supplies the texts, ratios and row lookups that
 * report builders share. The run state g is the common input, and a table has to be sized before
 * it is filled. LineHoldingRow finds the line a category row is rolled up to, and
 * PricedWithLessDetailedIndex builds on it to tell whether another category's index priced the
 * row. Code marks need a fixed order: ReadReport25Codes first, MarkedCode for the rows while it
 * gathers findings, then WriteCodeMarkNotes to explain the marks found.
 */
#include "ipic/computations/report_common.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/files/ipic_info.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {

// Counts a category once for a pool of the run when IpicRowPool assigns it there, whether or not
// it has dollars, so the result is an upper estimate of the category rows printed.
Integer DetailReportRowCount() {
  long n = 0;
  for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
    if (g.PoolInRun.Get(p) == 0) continue;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r)
      if (g.IpicRowPool.Get(p, r) == p) ++n;
  }
  // The extra 5% and 20 rows leave room for headings, pool titles, blank rows and notes: 200
  // category rows give 210 + 20 = 230.
  const Single rows = static_cast<Single>(static_cast<Single>(n) * 1.05f) + 20.0f;
  return static_cast<Integer>(std::nearbyint(rows));
}

void SizeReport23STables() {
  const Integer layout = g.CostLifoButRetail();
  const long columns = layout == 0 ? 7 : (layout == 1 ? 13 : 14);
  g.Report23STable.ReDim(0, 60, 0, columns);
  if (RunsInflatorIndex(g.LayerPricingMethod)) g.Report23SITable.ReDim(0, 60, 0, columns);
}

void SizeReport23Tables() {
  const Integer rows = DetailReportRowCount();
  g.Report23Table.ReDim(0, rows, 0, 11);
  if (RunsInflatorIndex(g.LayerPricingMethod)) g.Report23ITable.ReDim(0, rows, 0, 11);
}

void SizeReport24Tables() {
  const Integer rows = DetailReportRowCount();
  // This condition must stay the same as the one BuildReport24 uses for its layout, because the
  // index-use text goes into the last column, 12 or 8.
  const long columns = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 0 ? 12 : 8;
  g.Report24Table.ReDim(0, rows, 0, columns);
  if (RunsInflatorIndex(g.LayerPricingMethod)) g.Report24ITable.ReDim(0, rows, 0, columns);
}

// Falls back to the neutral factor 1 when the second complement is not positive or the quotient is
// 0, so multiplying by it never wipes out an amount. Complements 0.66 and 0.60 give 1.1.
Double CostComplementFactor(Integer p) {
  const Double cc1 = g.PoolCostComplement(p, 1);
  const Double cc2 = g.PoolCostComplement(p, 2);
  const Double f = cc2 > 0 ? cc1 / cc2 : 1;
  return f == 0 ? 1 : f;
}

String MonthAbbreviation(const String& month) { return UCase(Left(month, 3)); }

// Month "March", year 2020 and words " CPI  Final" give "MAR 2020 CPI Final".
String IndexMonthWords(const String& month, Integer year, const String& words) {
  String text = MonthAbbreviation(month) + " " + CStr(year);
  const String rest = Trim(words);
  // Words of their own, one blank apart ("CPI" and an empty type leave no second blank).
  size_t at = 0;
  while (at < rest.size()) {
    const size_t blank = rest.find(' ', at);
    const size_t end = blank == String::npos ? rest.size() : blank;
    // Of two adjacent blanks the second gives end == at, an empty word, which is skipped.
    if (end > at) text += " " + rest.substr(at, end - at);
    at = end + 1;
  }
  return text;
}

String ReportPeriodTitle() { return "FOR PERIOD ENDED " + UCase(Trim(g.IpicPeriodTitle)); }

// The comparison is exact, so an empty setting or "final" in lower case also reads "Prelim".
String IndexTypeWord(const String& setting) { return setting == "Final" ? "Final" : "Prelim"; }

// A base of 0 gives an empty cell instead of a division by zero; 25 of 200 gives "12.50%".
String ReportPercent(Double part, Double base) {
  if (base == 0) return String();
  return Format(part / base * 100, "##0.00") + "%";
}

// Each step is rounded to Single, unlike LineRatioDouble, so the two can differ in the last
// digits. A result of 0 means that a prior value was 0 and no ratio exists. Pool values 110 and
// 100 with indexes 210 and 200 give 1.1 * 1.05 = 1.155.
Single LineRatio(Single poolNow, Single poolBefore, Single now, Single before) {
  if (poolBefore == 0 || before == 0) return 0;
  const Single pool = poolNow / poolBefore;
  const Single index = now / before;
  return pool * index;
}

Double LineRatioDouble(Single poolNow, Single poolBefore, Single now, Single before) {
  if (poolBefore == 0 || before == 0) return 0;
  return (static_cast<Double>(poolNow) / poolBefore) * (static_cast<Double>(now) / before);
}

namespace {

// The absolute value lets negative dollars count as present too.
bool RowHasDollars(Integer p, long r) { return std::abs(g.LineFifo.Get(p, r)) > PresenceEpsilon; }

// A line of the pool: an index category of the 10% method, or a row using its own index.
bool IsPoolLine(Integer p, long r) { return g.RowTenPctState.Get(p, r) != 0 || g.RowIndexUse.Get(p, r) != 0; }

bool HasOwnIndex(long r) {
  return Trim(g.MissingIndexMarks.Get(r)).empty() && g.CategoryIndex.Get(1, r) > 0 && g.CategoryIndex.Get(2, r) > 0;
}

}  // namespace

// An empty result means the dollars were not left out, which PricedWithLessDetailedIndex relies
// on; the first matching entry wins.
String LeftOutReason(Integer p, long r) {
  for (const IpicLeftOutDollars& d : g.IpicLeftOut)
    if (d.pool == p && d.row == r) return d.reason;
  return String();
}

// Half a cent is the threshold, so rounding residue does not count as dollars left out.
bool PoolLeftDollarsOut(Integer p) { return std::fabs(g.PoolIndexCategoryTotal.Get(p)) >= 0.005; }

// Returns the row of the line holding row r's dollars, or 0 when r is itself a line or none is
// found. Both searches run upwards from r, so a line must stand above the rows rolled up to it.
long LineHoldingRow(Integer p, long r) {
  if (IsPoolLine(p, r)) return 0;
  const String marks = g.RollUpMarks.Get(p, r);
  const String code = Trim(g.CategoryCode.Get(r));
  const size_t dollar = marks.find('$');
  if (dollar != String::npos) {
    // The text before "$" names the line: marks "011$" look for the row of this pool with code
    // "011" exactly.
    const String line = marks.substr(0, dollar);
    for (long q = r - 1; q >= g.FirstCategoryRow; --q)
      if (g.IpicRowPool.Get(p, q) == p && Trim(g.CategoryCode.Get(q)) == line) return q;
    return 0;
  }
  // Without a "$" mark the line is found by code prefix, and only for an unmarked row with
  // dollars. For code "0112" the nearest pool line above with code "011" or "01" is taken.
  if (!marks.empty() || code.empty() || !RowHasDollars(p, r)) return 0;
  for (long q = r - 1; q >= g.FirstCategoryRow; --q) {
    const String less = Trim(g.CategoryCode.Get(q));
    // An empty code has to be skipped because it would count as a prefix of every code.
    if (less.empty() || g.IpicRowPool.Get(p, q) != p || code.compare(0, less.size(), less) != 0) continue;
    if (IsPoolLine(p, q)) return q;
  }
  return 0;
}

// T stands for this year's index (position 2) and P for the prior year's (position 1); with both
// at 0 the text is "TP".
String OwnMissingMarks(long r) {
  return String(g.CategoryIndex.Get(2, r) == 0 ? "T" : "") + (g.CategoryIndex.Get(1, r) == 0 ? "P" : "");
}

bool PricedWithLessDetailedIndex(Integer p, long r) {
  if (!RowHasDollars(p, r) || !LeftOutReason(p, r).empty()) return false;
  // The substitute code is tested before the row's own index, so under the substitute choice it
  // settles the answer alone.
  if (g.IncludePpiMissingIndexes() != 0 && !g.SubstituteCode.Get(r).empty()) return true;
  if (HasOwnIndex(r)) return false;
  // A line priced by its own index (a line without one is priced from other rows' indexes).
  const long line = LineHoldingRow(p, r);
  return line != 0 && HasOwnIndex(line) && g.CategoryIndexFlags.Get(1, line) == 0;
}

std::vector<String> TenPercentParentIndexNotes(const String& which) {
  return {"With the 10% method the missing index option \"Exclude category from pool index calculation\" does not "
          "reach a category " + which + ":",
          "its dollars are rolled up to the 10% line it names and priced with that line's indexes(this year & last)."};
}

// Adds what was typed on the sheet when a code was shortened: "0112 (typed 011203 on row 14)".
// Without a shortened entry among the lines considered, the plain code is returned.
String SheetCodeAsTyped(Integer p, long r) {
  const String code = Trim(g.CategoryCode(r));
  const auto typedOn = [](Long sheetRow) -> const IpicShortenedCode* {
    for (const IpicShortenedCode& s : g.ShortenedSheetCodes)
      if (s.row == sheetRow) return &s;
    return nullptr;
  };
  // The sheet lines of the row in the pool that hold its dollars (all of them when none does).
  std::vector<const IpicSheetLineDollars*> lines, holding;
  for (const IpicSheetLineDollars& l : g.SheetLineDollars) {
    if (l.pool != p || l.row != r) continue;
    lines.push_back(&l);
    if (l.dollars != 0) holding.push_back(&l);
  }
  // Lines without dollars matter only when no line of this row and pool has dollars.
  if (!holding.empty()) lines = holding;
  // none_of is also true for an empty list, so past this point there is at least one line, and a
  // single line is certain to have a typed entry to dereference.
  if (std::none_of(lines.begin(), lines.end(), [&](const IpicSheetLineDollars* l) { return typedOn(l->sheetRow); }))
    return code;
  if (lines.size() == 1) {
    const IpicShortenedCode& s = *typedOn(lines[0]->sheetRow);
    return code + " (typed " + s.typed + " on row " + CStr(s.row) + ")";
  }
  // Each row with its own typing and its own dollars.
  String rows;
  // Two lines give, for example, "0112 (typed 011203 on row 14: 1,200.00; row 20: 300.00)".
  for (const IpicSheetLineDollars* l : lines) {
    const IpicShortenedCode* s = typedOn(l->sheetRow);
    rows += (rows.empty() ? "" : "; ") + (s ? "typed " + s->typed + " on row " : String("row ")) + CStr(l->sheetRow) +
            ": " + Format(l->dollars, "#,##0.00");
  }
  return code + " (" + rows + ")";
}

String DisplayCode(Integer r) {
  return g.BracketMarkedRow.Get(r) != 0 ? g.CategoryCode(r) + "]" : g.CategoryCode(r);
}

Report25Codes ReadReport25Codes() {
  Report25Codes lists;
  lists.any = g.Report25RowCount > 0;
  if (!lists.any) return lists;
  // The arrays are parallel: index k addresses the same reassignment in each. A ManualReassignment
  // of 0 lists the replacement code, a positive one the discontinued code, and a negative one
  // neither.
  for (long k = 1; k <= g.ReplacementCategoryCode.UBound(); ++k) {
    if (g.ManualReassignment(k) == 0) lists.replaced.insert(g.ReplacementCategoryCode(k));
    if (g.ManualReassignment(k) > 0) lists.discontinued.insert(g.DiscontinuedCode(k));
  }
  for (long k = 1; k <= g.RecodedNewCode.UBound(); ++k) lists.recoded.insert(g.RecodedNewCode(k));
  return lists;
}

String MarkedCode(Integer p, Integer r, const Report25Codes& lists, CodeMarkFindings& found) {
  const String& code = g.CategoryCode(r);
  // The lists are searched with the bare code, since the "]" added for display would prevent a
  // match.
  const String shown = DisplayCode(r);
  String cell = shown;
  if (g.RowCompanyPool.Get(p, r) != 0) {
    cell = shown + "^";
    found.caret = 1;
  }
  if (!lists.any) return cell;
  const bool replaced = lists.replaced.count(code) != 0;
  const bool discontinued = lists.discontinued.count(code) != 0;
  const bool recoded = lists.recoded.count(code) != 0;
  if (replaced) ++found.replaced;
  if (discontinued) ++found.discontinued;
  if (recoded) {
    if (replaced) {
      // The later marks are built from shown, not cell, so they replace "^" and a cell carries one
      // mark at most. Recoded needs replaced as well to earn ">", and it returns before "@" or "#"
      // can be set.
      cell = shown + ">";
      ++found.recoded;
    }
    return cell;
  }
  if (replaced) cell = shown + "@";
  // Comes after "@" so that "#" wins for a code on both lists.
  if (discontinued) cell = shown + "#";
  return cell;
}

String DataFileLine() {
  String line;
  if (g.PrintDataPath == 1) line = "IPIC data file used for calculations:" + IpicDataFileShown();
  if (!g.IpicDataSheetName().empty()) line += "-" + g.IpicDataSheetName();
  return line;
}

// On entry row is the last row used; it is advanced before each write and ends on the last note,
// so the caller can continue from it. All five notes together need eight free rows.
void WriteCodeMarkNotes(IpicReportTable& t, long& row, const CodeMarkFindings& found) {
  auto line = [&](const String& text) { t(++row, 1) = text; };
  if (found.replaced != 0)
    line("@ This category replaced the category these FIFO $s were originally assigned to because that category has "
         "been discontinued. See Report 25 for details.");
  if (found.discontinued > 0) {
    line("# This category has been discontinued after " + g.PriorYearIndexMonth() + " " + CStr(g.PriorIndexYear) +
         ". The FIFO $s that would otherwise be assigned to this category should be assigned");
    line("to a valid category shown on Report 25, but not until next year.");
  }
  if (found.recoded > 0)
    line("> This category replaced the category these FIFO $s were originally assigned to because that category has "
         "been recoded. See Report 25 for details.");
  if (found.otherYearWeight != 0) {
    // The same choice of year as in the weight heading of Report 24; with 2018 there, the note
    // names the 2019 weight as the one used.
    const Integer y = g.SubstituteBlsWeightsYear() > 0 ? g.SubstituteBlsWeightsYear() : g.BlsWeightsYear();
    const String next = CStr(static_cast<long>(y) + 1);
    line("& There was no BLS Weight published for this category until " + next + ", so the " + next +
         " BLS Weight was used instead of the " + CStr(y) + " BLS Weight");
    line("that would otherwise be used as per the IRS Regs.");
  }
  if (found.caret != 0) {
    line("^This category subsumes a more detailed PPI category but it is not listed because there is a single such "
         "category and");
    line("the inflation rate is identical to this category's and no $s were assigned to it.");
  }
}

std::vector<Integer> PoolsOfCostOnlyLine(const IpicCostOnlyLine& line) {
  std::vector<Integer> pools;
  // A category row outside the array yields no pools, and the loop also stops at the array's last
  // pool, so Get stays within bounds.
  if (!g.LineSecondFifo.InBounds(0, line.categoryRow)) return pools;
  for (Integer p = 1; p <= g.IpicPoolCount && p <= g.LineSecondFifo.UBound(1); ++p)
    if (g.PoolInRun.Get(p) != 0 && g.LineSecondFifo.Get(p, line.categoryRow) != 0) pools.push_back(p);
  return pools;
}

// Gives, for example, "Row 14: 0112, pool 1 and 3, $1,200.00 cost"; the pool part drops out when
// no pool holds the line, and a negative cost appears in parentheses.
String CostOnlyLineText(const IpicCostOnlyLine& line) {
  String text = "Row " + CStr(line.row) + ": " + line.code;
  const std::vector<Integer> pools = PoolsOfCostOnlyLine(line);
  for (std::size_t k = 0; k < pools.size(); ++k)
    text += (k == 0 ? ", pool " : " and ") + CStr(pools[k]);
  return text + ", $" + Format(line.cost, "#,##0.00;(#,##0.00)") + " cost";
}

}  // namespace tw
