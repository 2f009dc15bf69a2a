// Report 26: what the IPIC pooling method's 5% rule makes of the run's current-year cost,
// beside the company's existing pools; an exception whose pools match the existing ones
// becomes the proof of the 5% method.
#include <array>
#include <cmath>
#include <vector>

#include "core/files/options_report26.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/extra_sheets.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

constexpr std::array<const char*, 8> kCpiGroups{"Food & beverages",   "Household", "Apparel",
                                                "Transportation",     "Medical",   "Recreation",
                                                "Education & communication", "Other goods & services"};
constexpr std::array<const char*, 15> kPpiGroups{
    "Farm products(01)",           "Processed food(02)",         "Textile products & apparel(03)",
    "Leather products(04)",        "Fuels(05)",                  "Chemical & allied products(06)",
    "Rubber & plastic products(07)", "Lumber & wood products(08)", "Paper products(09)",
    "Metal & metal products(10)",  "Machinery & equipment(11)",  "Furniture & household durables(12)",
    "Nonmetallic mineral products(13)", "Transportation equipment(14)", "Miscellaneous products(15)"};

constexpr std::array<const char*, 4> kTitles{
    "", "IPIC POOLING METHOD EXCEPTION REPORT                REPORT 26",
    "IPIC POOLING METHOD 5% METHOD PROOF                 REPORT 26",
    "PRO FORMA POOLS THAT WOULD RESULT FROM USING THE IPIC POOLING METHOD        REPORT 26"};

// The title of a Report 26 of kind `kind` (1 exception, 2 proof of the 5% method, 3 and up
// pro forma pools).
String Report26Title(Integer kind) { return kTitles[static_cast<size_t>(kind <= 3 ? kind : 3)]; }

// The groups of the run's index: the CPI's 8 major groups or the PPI's 15 two-digit codes,
// each with its current-year cost.
struct Groups {
  bool cpi = true;
  int Count() const { return cpi ? 8 : 15; }
  String Label(int k) const {
    return String(cpi ? kCpiGroups[static_cast<size_t>(k - 1)] : kPpiGroups[static_cast<size_t>(k - 1)]);
  }
  static Double Cost(int k) { return g.GeneralCategoryTotals.Get(k); }
  // The exact sum of the groups' costs, by the one totalling rule.
  ShownTotal Total() const {
    ShownTotal s;
    for (int k = 1; k <= Count(); ++k) s.Add(Cost(k));
    return s;
  }
};

// A share of a total; a zero total leaves the share empty.
void WriteShare(WorkbookGrid& grid, Long r, Long c, Double part, Double whole) {
  if (whole != 0) {
    grid.SetNumberRC(r, c, part / whole);
  } else {
    grid.SetTextRC(r, c, "");
  }
}

// The existing pools as Report 23S lists them: the current-year cost of each by its number,
// and how many there are.
struct ExistingPools {
  std::vector<Double> cost = std::vector<Double>(static_cast<size_t>(kMaxPools + 1), 0.0);
  Long count = 0;
};

// Section 1: Report 23S's pool rows and totals row copied from row 6 on, each with its share
// of the total cost.
ExistingPools CopyExistingPools(WorkbookGrid& grid, Long sheet) {
  grid.SetSheet(kSheet23S);
  Long totals = 0;
  for (Long r = 8; r <= grid.MaxRow() && totals == 0; ++r) {
    if (InStr(grid.TextRC(r, 2), "Total/Averages") > 0) totals = r;
  }
  grid.SetSheet(sheet);
  ExistingPools pools;
  if (totals >= 8) {
    grid.RangeCommandG(sheet, 8, 1, totals, 3, grid.BookHandle(), kSheet23S, 8, 1, totals, 3);
    const Double total = grid.NumberRC(totals, 3);
    for (Long r = 8; r <= totals; ++r) {
      WriteShare(grid, r, 4, grid.NumberRC(r, 3), total);
      grid.SetSelection(r, 4, r, 4);
      grid.SetNumberFormat("#.0%");
      const double pool = std::nearbyint(grid.NumberRC(r, 1));
      if (pool >= 0 && pool <= kMaxPools) pools.cost[static_cast<size_t>(pool)] = grid.NumberRC(r, 3);
    }
    pools.count = totals - 8;
  }
  grid.RemoveCells(6, -1, 7, -1, kShiftRows);
  return pools;
}

// The sections of groups and pro forma pools as they are written below the existing pools.
struct PoolSectionWriter {
  WorkbookGrid& grid;
  const Groups& groups;
  Long row = 0;
  ShownTotal section{};          // the rows of the section under way
  bool roundedFiguresOff = false;  // some section's rows as shown do not add to its total

  // `title` on the current row; the row below it, which becomes the current row, heads the
  // numbers and the groups.
  void Heading(const String& title) {
    grid.SetTextRC(row, 1, title);
    ++row;
    grid.SetTextRC(row, 1, "NO");
    grid.SetTextRC(row, 2, groups.cpi ? "CPI MAJOR GROUP" : "PPI 2-DIGIT CODES");
    section = ShownTotal();
  }
  // The next row: the pool's number, its name, its cost and share of `total`.
  void PoolRow(Long number, const String& name, Double cost, Double total) {
    ++row;
    grid.SetNumberRC(row, 1, static_cast<double>(number));
    grid.SetTextRC(row, 2, name);
    grid.SetNumberRC(row, 3, cost);
    WriteShare(grid, row, 4, cost, total);
    section.Add(cost);
  }
  // The section's total: the exact sum of its rows' costs (every group's cost once).
  void TotalRow() {
    ++row;
    grid.SetTextRC(row, 2, "  Total");
    grid.SetNumberRC(row, 3, section.Exact());
    WriteShare(grid, row, 4, section.Exact(), section.Exact());
    if (!section.RowsAddUp()) roundedFiguresOff = true;
  }
};

// Section 2: every group's cost.
void WriteEveryGroup(PoolSectionWriter& w) {
  const Groups& groups = w.groups;
  w.Heading(groups.cpi ? "CURRENT-YEAR COST FOR EACH CPI MAJOR GROUP:" : "CURRENT-YEAR COST FOR EACH PPI 2-DIGIT CODES:");
  const Double s = groups.Total().Exact();
  for (int k = 1; k <= groups.Count(); ++k) w.PoolRow(k, groups.Label(k), Groups::Cost(k), s);
  w.TotalRow();
  w.row += 3;
}

// The 5% rule: a group below 5% of the total cost goes into the all-other pool.
struct FivePercentSplit {
  Double bar = 0;       // 5% of the total cost
  Double allOther = 0;  // the cost of the groups below it
};

// Section 3: a pool for each group of 5% or more, the others in one all-other pool.
FivePercentSplit WriteFivePercentPools(PoolSectionWriter& w) {
  const Groups& groups = w.groups;
  w.Heading(groups.cpi ? "LIFO POOLS FOR EACH CPI MAJOR GROUP WITH > 5% OF TOTAL CURRENT-YEAR COST:"
                       : "LIFO POOLS FOR EACH PPI 2-DIGIT CODE WITH > 5% OF TOTAL CURRENT-YEAR COST:");
  const Double s = groups.Total().Exact();
  FivePercentSplit split;
  split.bar = 0.05 * s;
  Long pools = 0;
  for (int k = 1; k <= groups.Count(); ++k) {
    if (split.bar > Groups::Cost(k)) {
      split.allOther += Groups::Cost(k);
      continue;
    }
    w.PoolRow(++pools, groups.Label(k), Groups::Cost(k), s);
  }
  if (split.allOther != 0) w.PoolRow(pools + 1, "All other(< 5%) pool", split.allOther, s);
  w.TotalRow();
  return split;
}

// The group of the largest cost (the first of equals); 0 when no group has a cost above 0.
int LargestGroup(const Groups& groups) {
  int largest = 0;
  Double largestCost = 0;
  for (int k = 1; k <= groups.Count(); ++k) {
    if (Groups::Cost(k) > largestCost) {
      largestCost = Groups::Cost(k);
      largest = k;
    }
  }
  return largest;
}

// Section 4: an all-other pool below 5% combined with the largest pool.
void WriteAllOtherWithLargest(PoolSectionWriter& w, Double allOther) {
  const Groups& groups = w.groups;
  w.row += 3;
  w.Heading(groups.cpi ? "LIFO POOLS FOR EACH CPI MAJOR GROUP WITH > 5% OF TOTAL CURRENT-YEAR COST & ALL OTHER "
                         "POOL COMBINED WITH LARGEST POOL:"
                       : "LIFO POOLS FOR EACH PPI 2-DIGIT CODE WITH > 5% OF TOTAL CURRENT-YEAR COST & ALL OTHER "
                         "POOL COMBINED WITH LARGEST POOL:");
  w.grid.SetSelection(w.row - 1, 1, w.row - 1, 1);
  w.grid.SetSelectionFontSize(8.5);
  const Double s = groups.Total().Exact();
  const int largest = LargestGroup(groups);
  Long pools = 0;
  for (int k = 1; k <= groups.Count(); ++k) {
    if (0.05 * s > Groups::Cost(k)) continue;
    if (k == largest) {
      w.PoolRow(++pools, groups.Label(k) + " & All other(< 5%)", allOther + Groups::Cost(k), s);
    } else {
      w.PoolRow(++pools, groups.Label(k), Groups::Cost(k), s);
    }
  }
  w.TotalRow();
}

// The pro forma pools of the last section, the rows above its totals row `totalRow`: as many
// as the existing pools, each with the cost of one of them (within 1).
bool ProFormaPoolsMatchExisting(const WorkbookGrid& grid, Long totalRow, const ExistingPools& existing) {
  Long found = 0;
  for (Long r = totalRow - 1; r >= 1 && grid.NumberRC(r, 1) >= 1; --r) ++found;
  if (found != existing.count || existing.count <= 0) return false;
  bool all = true;
  const Long bound = std::max<Long>(g.PoolCount, existing.count);
  for (Long r = totalRow - 1; r >= 1 && grid.NumberRC(r, 1) >= 1 && all; --r) {
    bool matched = false;
    for (Long j = 1; j <= bound && j <= kMaxPools && !matched; ++j) {
      matched = std::fabs(existing.cost[static_cast<size_t>(j)] - grid.NumberRC(r, 3)) < 1;
    }
    all = matched;
  }
  return all;
}

// The columns' widths and formats from row 8 down to the last row in use; column 1 aligned
// left in rows 6 to `lastRow`; the last column wide enough for the long titles.
void FormatColumns(WorkbookGrid& grid, Long lastRow) {
  grid.SetColWidth(1, 1000);
  grid.SetColWidth(2, 15000);
  grid.SetColWidth(3, 5000);
  const Long last = grid.LastUsedRow();
  if (last >= 8) {
    grid.SetSelection(8, 3, last, 3);
    grid.SetNumberFormat("#,###");
    grid.SetSelection(8, 4, last, 4);
    grid.SetNumberFormat("#.0%");
  }
  grid.SetSelection(6, 1, lastRow, 1);
  grid.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  // The long titles run on to the last column in use, which gets the room they need (a print
  // ends at the last column holding a value).
  WidenLastColumnForRunOnTexts(grid, 1, lastRow, grid.LastCol());
}

// Rows 1 to `lastRow` printed portrait on one page, without headings or page header.
void SetUpPage(WorkbookGrid& grid, Long lastRow) {
  grid.SetSelection(1, 1, lastRow, grid.MaxCol());
  grid.UseSelectionAsPrintRange();
  grid.SetPageMarginTop(1);
  grid.SetPageMarginBottom(1);
  grid.SetPageMarginLeft(1.2);
  grid.SetShowColHeading(false);
  grid.SetShowRowHeading(false);
  grid.SetPageHeaderText("");
  grid.SetLandscapePages(false);
  grid.FitPrintToPages(400, true, 1, 1);
}

}  // namespace

bool Report26SwitchedOn() {
  // The options file of the program folder counts only with its gate file beside it.
  if (OptionsGateFileExists()) {
    try {
      if (OptionsFileAsksForReport26(OptionsFilePath())) return true;
    } catch (const BasicError& e) {
      // A file that cannot be read whole switches nothing on; the company's own switch holds.
      LogTrace(" The options file could not be read: " + e.Description());
    }
  }
  return g.Report26Enabled == 1 || g.GlobalReport26 == 1;
}

void IpicReportsLoad::FillReport26Sheet() {
  if (!Report26SwitchedOn() || g.Report26Kind < 1) return;
  const Groups groups{g.IndexKindLabel != "PPI"};
  const Long sheet = grid_.NumSheets() + 1;
  StartExtraSheet(grid_, sheet, "Report 26", 7, Report26Title(g.Report26Kind));
  grid_.SetTextRC(5, 1, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:");
  grid_.SetSelection(1, 1, 3, 1);
  grid_.SetSelectionFontBold(true);

  const ExistingPools existing = CopyExistingPools(grid_, sheet);
  PoolSectionWriter w{grid_, groups, existing.count + 9, ShownTotal{}, false};
  WriteEveryGroup(w);
  const FivePercentSplit split = WriteFivePercentPools(w);
  if (split.bar > split.allOther) WriteAllOtherWithLargest(w, split.allOther);
  // An exception whose pro forma pools all match existing pools is the proof of the 5% method.
  if (g.Report26Kind == 1 && ProFormaPoolsMatchExisting(grid_, w.row, existing)) {
    g.Report26Kind = 2;
    grid_.SetTextRC(2, 1, Report26Title(2));
  }

  if (w.roundedFiguresOff) {
    w.row += 2;
    grid_.SetTextRC(w.row, 1, kRoundedFiguresNote);
  }
  FormatColumns(grid_, w.row + 1);
  SetUpPage(grid_, w.row + 1);
  grid_.SetSelection(3, 6, 3, 6);
}

}  // namespace tw
