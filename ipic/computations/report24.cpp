#include "ipic/computations/report24.h"

#include <cmath>

#include "core/state/layer_pricing.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/computations/automatic_pools.h"
#include "ipic/computations/report_common.h"
#include "ipic/computations/report_text.h"
#include "ipic/computations/run_hooks.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

constexpr const char* kMissingIndexesNote =
    "There were missing indexes for one or more category. See Reports 23 & 24 for details";

struct Build {
  bool dual = false;
  Integer W = 8;  // the index-use column: 12 in the cost layout, else 8
  bool costLayout = false;
  long R = 0;
  CodeMarkFindings marks;
  Report25Codes report25;
  Integer cpiSeriesNote = 0, inflatorCpiSeriesNote = 0;
  bool parentIndexRows = false;  // a row names the less detailed line whose index priced it
};

IpicReportTable& Table() { return g.Report24Table; }
IpicReportTable& Twin() { return g.Report24ITable; }

bool Contains(const String& text, const String& part) { return text.find(part) != String::npos; }

bool AnyCode(const BArray<String>& codes) {
  for (long i = codes.LBound(); i <= codes.UBound(); ++i)
    if (!codes(i).empty()) return true;
  return false;
}

void ClearColumns(IpicReportTable& t, long row, long from, long to) {
  for (long c = from; c <= to; ++c)
    if (t.InBounds(row, c)) t(row, c).clear();
}

void WriteTitle() {
  IpicReportTable& t = Table();
  t(1, 1) = g.CompanyName;
  t(1, 5) = ReportDateText();
  t(2, 1) = "DETAIL OF IPIC LIFO INFLATION INDEXES     REPORT 24 ";
  t(3, 1) = ReportPeriodTitle();
}

void WriteReport24Headings(Build& b) {
  IpicReportTable& t = Table();
  const Integer y = g.SubstituteBlsWeightsYear() > 0 ? g.SubstituteBlsWeightsYear() : g.BlsWeightsYear();
  if (g.CpiInUse != 0)
    t(6, 1) = "-------------------CPI CATEGORY------------------";
  else if (g.PpiInUse != 0)
    t(6, 1) = "-------------------PPI CATEGORY------------------";
  t(7, 1) = g.IncludePpiMissingIndexes() != 0 && AnyCode(g.SubstituteCode) ? "---------------------- NAME -----------------------"
                                                            : "-----------------------NAME------------------------";
  t(6, 2) = " CATEGORY ";
  t(7, 2) = "NUMBER";
  t(5, 3) = CStr(y);
  t(6, 3) = "BLS";
  t(7, 3) = "WEIGHT";
  if (g.PpiInUse != 0) {
    t(4, 4) = IndexTypeWord(g.CurrentYearIndexType());
    t(4, 5) = IndexTypeWord(g.PriorYearIndexType());
  }
  t(6, 4) = MonthAbbreviation(g.IndexMonth());
  t(7, 4) = CStr(g.IndexYear);
  t(6, 5) = MonthAbbreviation(g.PriorYearIndexMonth());
  t(7, 5) = CStr(g.PriorIndexYear);
  t(4, 6) = "CUR YEAR";
  t(5, 6) = "INFLATION";
  t(6, 6) = "INDEX";
  t(7, 6) = "To Report 23";
  if (b.costLayout) {
    t(5, 7) = "----COST COMPLEMENTS----";
    t(6, 7) = "THIS";
    t(7, 7) = "YEAR";
    t(6, 8) = "LAST";
    t(7, 8) = "YEAR";
    t(6, 9) = "THIS";
    t(7, 9) = "/LAST";
    t(6, 10) = "--COST INFLATION--";
    t(7, 10) = "100%";
    t(7, 11) = g.InflationFactorText;
  } else {
    t(6, 7) = g.InflationFactorText;
    t(7, 7) = "ALLOWED";
  }
  if (b.dual) {
    IpicReportTable& ti = Twin();
    ti(6, 4) = MonthAbbreviation(g.InflatorIndexMonth());
    ti(6, 5) = MonthAbbreviation(g.InflatorPriorYearIndexMonth());
    ti(7, 4) = CStr(g.InflatorIndexYear);
    ti(7, 5) = CStr(g.InflatorPriorIndexYear);
  }
  b.R = 7;
}

bool PoolShown(Integer p) {
  if (g.PoolInRun(p) == 0) return false;
  if (g.SecondDollarColumn != 0) return g.PoolFifoTotal(p) != 0 && g.PoolSecondFifoTotal(p) != 0;
  return g.PoolFifoTotal(p) != 0;
}

bool Listed(Integer p, Integer r) {
  return g.IpicRowPool(p, r) == p && !g.CategoryCode(r).empty() && g.RowInPool(p, r) != 0;
}

// Whether the row's own index takes part in the pool index.
bool TakesPart(Integer p, Integer r) {
  const String& marks = g.RollUpMarks(p, r);
  if (Contains(marks, "$")) return false;
  return g.RowIndexUse(p, r) != 0 || !marks.empty() || g.RowTenPctState(p, r) < 0;
}

// Whether the row's dollars in the pool were priced with a substitute index (of the
// inflator months with `inflator`). The substitute codes exist only with the substitute
// choice.
bool Substituted(Integer p, Integer r, bool inflator) {
  if (g.IncludePpiMissingIndexes() == 0) return false;
  const String& code = inflator ? g.InflatorSubstituteCode(r) : g.SubstituteCode(r);
  return !code.empty() && std::abs(g.LineFifo(p, r)) > PresenceEpsilon;
}

// The index-use text of a row that takes part, from the index state of the deflator (or
// inflator) months, the weight state, the row's missing-index marks and substitute code.
String IndexUseText(Integer p, Integer r, Integer indexFlag, const String& marks, const String& substitute) {
  const Integer weightFlag = g.CategoryIndexFlags(2, r);
  String u;
  if (indexFlag < 10 && weightFlag < 10)
    u = "INDEX USED";
  else if (weightFlag >= 10)
    u = "INDEX NOT USED";
  if (g.RowIndexUse(p, r) != 0 && indexFlag > 0) u = "INDEX NOT USED";
  if (g.MissingIndexInUse != 0) u += "  " + marks;
  if (g.IncludePpiMissingIndexes() != 0 && !substitute.empty()) u = "INDEX USED(" + substitute + ") " + marks;
  return u;
}

// A row whose index was missing loses the missing index's cells, and its values with them.
void MissingIndexCleanUp(const Build& b, IpicReportTable& t, long R, String u, bool takesPart) {
  if (u.empty() || Contains(u, "INDEX USED")) return;
  if (Contains(u, "T")) {
    u = Trim(u);
    if (!(Contains(u, "NOT") && !Contains(Right(u, 3), "T"))) ClearColumns(t, R, 4, 4);
  }
  if (Contains(u, "P")) ClearColumns(t, R, 5, 5);
  if (t.Get(R, 4).empty() || t.Get(R, 5).empty()) {
    ClearColumns(t, R, 6, b.W - 1);
    if (takesPart) t(R, b.W) = "MISSING INDEX";
  }
}

void IndexColumns(const Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  const long R = b.R;
  const Single now = g.CategoryIndex(2, r), before = g.CategoryIndex(1, r);
  if (!(now > 0 && before > 0)) return;
  const Single factor = g.InflationFactor;
  t(R, 4) = ReportText(now);
  t(R, 5) = ReportText(before);
  Single iratio = 0;
  bool inflatorRatio = false;
  if (b.dual) {
    const Single inow = g.InflatorCategoryIndex(2, r), ibefore = g.InflatorCategoryIndex(1, r);
    ti(R, 4) = ReportText(inow);
    ti(R, 5) = ReportText(ibefore);
    if (ibefore != 0) {
      iratio = inow / ibefore;
      inflatorRatio = true;
      ti(R, 6) = ReportText(iratio);
    }
  }
  const Single ratio = now / before;
  t(R, 6) = ReportText(ratio);
  auto allowed = [&](Single index) {
    const Single bb = index - 1;
    const Single c = bb * factor;
    const Single a = c + 1;
    return index == 0 ? Single{0} : a;
  };
  if (!b.costLayout) {
    t(R, 7) = ReportText(allowed(ratio));
    if (inflatorRatio) {
      const Double v = ParseNumber(ti.Get(R, 6));
      ti(R, 7) = ReportText((v - 1) * static_cast<Double>(factor) + 1);
    }
    return;
  }
  const Single pciNow = g.PoolCategoryIndex(p, 2, r), pciBefore = g.PoolCategoryIndex(p, 1, r);
  if (pciNow == 0 || pciBefore == 0) return;
  const Single cratio = pciBefore > 0 ? pciNow / pciBefore : Single{1};
  t(R, 7) = ReportText(pciNow);
  t(R, 8) = ReportText(pciBefore);
  t(R, 9) = ReportText(cratio);
  const Single product = ratio * cratio;
  t(R, 10) = ReportText(product);
  t(R, 11) = ReportText(allowed(product));
  if (inflatorRatio) {
    const Single iproduct = iratio * cratio;
    ti(R, 10) = ReportText(iproduct);
    const Double v = ParseNumber(ReportText(static_cast<Single>(iproduct - 1)));
    ti(R, 11) = ReportText(v * static_cast<Double>(factor) + 1);
  }
}

// The index-use text of a row priced through a less detailed line (LineHoldingRow); false
// for any other row.
bool ThroughLineText(Integer p, Integer r, String& u) {
  if (g.PpiInUse == 0 || std::abs(g.LineFifo(p, r)) <= PresenceEpsilon) return false;
  const long line = LineHoldingRow(p, r);
  if (line == 0) return false;
  const bool own = g.CategoryIndexFlags(1, r) == 0 && g.CategoryIndexFlags(2, r) == 0 && g.CategoryIndex(1, r) > 0 &&
                   g.CategoryIndex(2, r) > 0 && Trim(g.MissingIndexMarks(r)).empty();
  const bool lineOwn = g.CategoryIndexFlags(1, line) == 0 && g.CategoryIndex(1, line) > 0 && g.CategoryIndex(2, line) > 0;
  if (own && !lineOwn && g.LineWeightSum(p, line) > 0) {
    u = IndexUseText(p, r, g.CategoryIndexFlags(1, r), g.MissingIndexMarks(r), String());
    return true;
  }
  // A row without an index of its own priced with the line's index, under either
  // missing-index choice: the exclusion does not reach dollars rolled up to a line.
  if (!own && PricedWithLessDetailedIndex(p, r)) {
    u = "INDEX USED(" + Trim(g.CategoryCode(line)) + ") " + OwnMissingMarks(r);
    return true;
  }
  return false;
}

void CategoryRow(Build& b, Integer p, Integer r) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  const long R = ++b.R;
  t(R, 1) = g.CategoryName(r);
  t(R, 2) = MarkedCode(p, r, b.report25, b.marks);
  if (g.TenPercentPools.Get(p) > 0) {
    // A category the weights file gives no weight (a blank field, no line) shows none: a
    // weight of 0 would read as one the BLS published.
    const Single weight = g.CategoryWeight(r);
    if (weight > 0) {
      t(R, 3) = Format(weight, "##.000");
      if (g.CategoryIndexFlags(5, r) == 1) {
        t(R, 3) += "&";
        b.marks.otherYearWeight = 1;
      }
    } else if (weight < 0) {
      t(R, 3) = Format(weight, "0");
    }
  }
  const bool part = TakesPart(p, r);
  // A row whose dollars were priced with a substitute index names the code whose index was
  // used, also when its dollars are rolled up to another line.
  const bool substituted = Substituted(p, r, false);
  const bool inflatorSubstituted = b.dual && Substituted(p, r, true);
  String u, ui;
  if (part || substituted || inflatorSubstituted) {
    u = IndexUseText(p, r, g.CategoryIndexFlags(1, r), g.MissingIndexMarks(r),
                     g.IncludePpiMissingIndexes() != 0 ? g.SubstituteCode(r) : String());
    if (b.dual)
      ui = IndexUseText(p, r, g.CategoryIndexFlags(4, r), g.InflatorMissingIndexMarks(r),
                        g.IncludePpiMissingIndexes() != 0 ? g.InflatorSubstituteCode(r) : String());
  }
  if (!part && !substituted) u = g.MissingIndexMarks(r);
  if (!part && !inflatorSubstituted && b.dual) ui = g.InflatorMissingIndexMarks(r);
  // A PPI row whose dollars the run priced through a less detailed line says whose index
  // that was: its own, when the line (without one of its own) was priced from the rows
  // rolled up to it; the line's, under the substitute choice, for a row without an index.
  const bool throughLine = !part && !substituted && ThroughLineText(p, r, u);
  if (throughLine && Contains(u, "INDEX USED(")) b.parentIndexRows = true;
  IndexColumns(b, p, r);
  if (part || substituted || throughLine) t(R, b.W) = u;
  MissingIndexCleanUp(b, t, R, u, part);
  if (b.dual) {
    if (part || inflatorSubstituted) ti(R, b.W) = ui;
    if (!part && substituted && !inflatorSubstituted) ti(R, b.W) = " ";  // stays empty: not the deflator's code
    MissingIndexCleanUp(b, ti, R, ui, part);
  }
  // A category of the run without an index is marked, never left blank.
  if (part && !(g.CategoryIndex(2, r) > 0 && g.CategoryIndex(1, r) > 0) && Contains(t.Get(R, b.W), "INDEX USED") &&
      !(g.IncludePpiMissingIndexes() != 0 && !g.SubstituteCode(r).empty())) {
    ClearColumns(t, R, 4, b.W - 1);
    t(R, b.W) = "MISSING INDEX";
  }
  if (g.CpiInUse != 0 && t.Get(R, b.W).size() > 11) {
    if (Contains(t(R, b.W), "INDEX USED"))
      b.cpiSeriesNote = 1;
    else if (t(R, b.W) == "MISSING INDEX")
      ClearColumns(t, R, 4, b.W - 1);
    else
      ClearColumns(t, R, 4, b.W);
  }
  if (HasLayerPricingIndex(g.LayerPricingMethod) && g.NewCpiSeries != 0 && !g.InflatorMissingIndexMarks(r).empty()) {
    if (Contains(t.Get(R, b.W), "INDEX USED")) {
      b.inflatorCpiSeriesNote = 1;
      ti(R, b.W) = "INDEX USED " + g.InflatorMissingIndexMarks(r);
    } else {
      ClearColumns(ti, R, 4, b.W);
    }
  }
}

void WriteNotes(Build& b) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  auto line = [&](const String& text) { t(++b.R, 1) = text; };
  // Without a pool section the data-file line still stands one empty row below the
  // headings, never on the heading row itself.
  if (b.R < 9) b.R = 9;
  t(b.R, 1) = DataFileLine();
  bool number = false, notFlag = false;
  for (long i = 9; i <= t.UBound(1); ++i) {
    const String use = t.Get(i, b.W);
    if (ParseNumber(use) == 0) continue;
    number = true;
    if (Contains(use, "NOT")) {
      notFlag = true;
      break;
    }
  }
  if (number && g.PpiInUse != 0 && g.IncludePpiMissingIndexes() == 0) {
    line("One or more indexes was missing from index files.");
    // Report 23S's note that indexes were missing is taken back; only that note, never
    // another line that happens to mention "missing".
    if (!notFlag)
      for (long i = 10; i <= g.Report23STable.UBound(1); ++i)
        if (g.Report23STable.Get(i, 1) == kMissingIndexesNote) {
          g.Report23STable(i, 1).clear();
          break;
        }
  }
  {
    const bool substituting = g.IncludePpiMissingIndexes() != 0;
    const bool sub = (substituting && AnyCode(g.SubstituteCode)) || b.parentIndexRows;
    const bool isub = substituting && HasLayerPricingIndex(g.LayerPricingMethod) && AnyCode(g.InflatorSubstituteCode);
    if (sub || isub) {
      const long first = b.R + 1;
      const char* notes[] = {
          "No index published for categories above with PPI Code in parenthesis in rightmost column. Indexes(this "
          "year & last)",
          "for the next less detailed category(indicated in parenthesis) containing this category were used. The "
          "letter T in the",
          "rightmost column indicates this year's index was missing and the letter P indicates the prior year's index "
          "was missing.",
      };
      // Both tables carry the three lines on the same rows, and the notes below follow them.
      for (long k = 0; k < 3; ++k) {
        if (sub) t(first + k, 1) = notes[k];
        if (isub) ti(first + k, 1) = notes[k];
      }
      b.R = first + 2;
      if (!substituting && b.parentIndexRows)
        for (const String& text : TenPercentParentIndexNotes("with its PPI Code in parenthesis")) line(text);
    }
  }
  const long s0 = b.R;
  if (b.cpiSeriesNote != 0) {
    line(g.NewCpiSeries != 0 ? "One or more 1997 indexes are missing because certain 1998 CPI index series indexes are "
                               "not available before 1998. These"
                             : "One or more 1998 indexes are missing because certain pre-1998 CPI index series indexes "
                               "are not available after 1997. These");
    line("missing indexes for both " + CStr(g.IndexYear) + " and " + CStr(g.PriorIndexYear) +
         " were replaced by the indexes of the next less detailed index containing the missing index ");
    line("category. Indexes actually used in the IPIC calculation are designated as such in the rightmost column. For "
         "indexes used which");
    line("were missing originally, the rightmost column note also indicates which categories' indexes were "
         "substituted.");
  }
  if (HasLayerPricingIndex(g.LayerPricingMethod) && b.inflatorCpiSeriesNote != 0 && g.NewCpiSeries != 0) {
    ti(s0 + 1, 1) = "One or more 1997 indexes are missing because certain 1998 CPI index series indexes are not "
                    "available before 1998. These";
    ti(s0 + 2, 1) = "missing indexes for both periods were replaced by the indexes of the next less detailed index "
                    "containing the missing index ";
    ti(s0 + 3, 1) = "category. Indexes actually used in the IPIC calculation are designated as such in the rightmost "
                    "column. For indexes used which";
    ti(s0 + 4, 1) = "were missing originally, the rightmost column note also indicates which categories' indexes were "
                    "substituted.";
    b.R = s0 + 4;
  }
  WriteCodeMarkNotes(t, b.R, b.marks);
}

void CompleteTwin(const Build& b) {
  IpicReportTable& t = Table();
  IpicReportTable& ti = Twin();
  for (long i = 1; i <= t.UBound(1); ++i)
    for (long j = 1; j <= b.W; ++j)
      if (ti.Get(i, j) == " ")
        ti(i, j).clear();
      else if (ti.Get(i, j).empty() && !t.Get(i, j).empty())
        ti(i, j) = t.Get(i, j);
  t(2, 1) = "DETAIL OF IPIC LIFO DEFLATOR INDEXES        REPORT 24 ";
  ti(2, 1) = "DETAIL OF IPIC LIFO INFLATOR INDEXES         REPORT 24-I ";
}

}  // namespace

void BuildReport24() {
  Build b;
  b.dual = RunsInflatorIndex(g.LayerPricingMethod);
  b.costLayout = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 0;
  b.W = b.costLayout ? 12 : 8;
  Integer pool = 0, row = 0;
  try {
    b.report25 = ReadReport25Codes();
    WriteTitle();
    WriteReport24Headings(b);
    for (Integer p = 1; p <= g.IpicPoolCount; ++p) {
      pool = p;
      row = 0;
      if (!PoolShown(p)) continue;
      Table()(++b.R, 1) = "POOL NUMBER:" + CStr(p) + " " + ReportedPoolName(p);
      for (Integer r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
        row = r;
        IpicRunHooks().Pump();
        if (Listed(p, r)) CategoryRow(b, p, r);
      }
      b.R += 2;
    }
    pool = 0;
    row = 0;
    WriteNotes(b);
    if (b.dual) CompleteTwin(b);
  } catch (const BasicError& e) {
    g.IpicRunErrors.push_back(IpicRunError{"BuildReport24", pool, row, e.Number(), e.Description(), ""});
    LogTrace("BuildReport24 stopped at pool " + CStr(pool) + ", row " + CStr(row) + ": error " + CStr(e.Number()) +
             " " + e.Description());
    g.MessageText = "An error occurred in IPIC Report 24.";
    IpicRunHooks().Message(g.MessageText, vbOKOnly, "REPORT 24 ERROR");
    g.IpicStatus = IpicRunReferenceFileMissing;
  }
}

}  // namespace tw
