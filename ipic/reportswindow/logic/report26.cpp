// Report 26: what the IPIC pooling method's 5% rule makes of the run's current-year cost,
// beside the company's existing pools; an exception whose pools match the existing ones
// becomes the proof of the 5% method.
#include <array>
#include <cmath>
#include <vector>

#include "core/files/options_report26.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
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
  const bool cpi = g.IndexKindLabel != "PPI";
  const int groups = cpi ? 8 : 15;
  auto label = [&](int k) { return String(cpi ? kCpiGroups[static_cast<size_t>(k - 1)] : kPpiGroups[static_cast<size_t>(k - 1)]); };
  auto groupCost = [](int k) { return g.GeneralCategoryTotals.Get(k); };

  const Long sheet = grid_.NumSheets() + 1;
  grid_.SetNumSheets(sheet);
  grid_.SetSheet(sheet);
  grid_.SetSheetName(sheet, "Report 26");
  grid_.SetMaxCol(7);
  grid_.SetTextRC(1, 1, g.CompanyName);
  grid_.SetTextRC(1, 4, CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)));
  static const char* const kTitles[] = {"", "IPIC POOLING METHOD EXCEPTION REPORT                REPORT 26",
                                        "IPIC POOLING METHOD 5% METHOD PROOF                 REPORT 26",
                                        "PRO FORMA POOLS THAT WOULD RESULT FROM USING THE IPIC POOLING METHOD        REPORT 26"};
  grid_.SetTextRC(2, 1, kTitles[g.Report26Kind <= 3 ? g.Report26Kind : 3]);
  grid_.SetTextRC(3, 1, "FOR PERIOD ENDED " + g.IpicPeriodTitle);
  grid_.SetTextRC(5, 1, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:");
  grid_.SetSelection(1, 1, 3, 1);
  grid_.SetSelectionFontBold(true);

  // A share of a total; a zero total leaves the share empty.
  auto share = [&](Long r, Long c, Double part, Double whole) {
    if (whole != 0) {
      grid_.SetNumberRC(r, c, part / whole);
    } else {
      grid_.SetTextRC(r, c, "");
    }
  };
  auto putRow = [&](Long r, Long number, const String& name, Double cost, Double total) {
    grid_.SetNumberRC(r, 1, static_cast<double>(number));
    grid_.SetTextRC(r, 2, name);
    grid_.SetNumberRC(r, 3, cost);
    share(r, 4, cost, total);
  };
  auto totalRow = [&](Long r, Double total) {
    grid_.SetTextRC(r, 2, "  Total");
    grid_.SetNumberRC(r, 3, total);
    share(r, 4, total, total);
  };

  // Section 1: the existing pools as Report 23S lists them.
  grid_.SetSheet(kSheet23S);
  Long totals = 0;
  for (Long r = 8; r <= grid_.MaxRow() && totals == 0; ++r) {
    if (InStr(grid_.TextRC(r, 2), "Total/Averages") > 0) totals = r;
  }
  grid_.SetSheet(sheet);
  std::vector<Double> poolCost(static_cast<size_t>(kMaxPools + 1), 0.0);
  Long existing = 0;
  if (totals >= 8) {
    grid_.RangeCommandG(sheet, 8, 1, totals, 3, grid_.BookHandle(), kSheet23S, 8, 1, totals, 3);
    const Double total = grid_.NumberRC(totals, 3);
    for (Long r = 8; r <= totals; ++r) {
      share(r, 4, grid_.NumberRC(r, 3), total);
      grid_.SetSelection(r, 4, r, 4);
      grid_.SetNumberFormat("#.0%");
      const double pool = std::nearbyint(grid_.NumberRC(r, 1));
      if (pool >= 0 && pool <= kMaxPools) poolCost[static_cast<size_t>(pool)] = grid_.NumberRC(r, 3);
    }
    existing = totals - 8;
  }
  grid_.RemoveCells(6, -1, 7, -1, kShiftRows);
  Long row = existing + 9;

  auto sectionTotal = [&] {
    Double s = 0;
    for (int k = 1; k <= groups; ++k) s += groupCost(k);
    return s;
  };
  const String groupHeading = cpi ? "CPI MAJOR GROUP" : "PPI 2-DIGIT CODES";
  auto heading = [&](const String& title) {
    grid_.SetTextRC(row, 1, title);
    ++row;
    grid_.SetTextRC(row, 1, "NO");
    grid_.SetTextRC(row, 2, groupHeading);
  };

  // Section 2: every group.
  heading(cpi ? "CURRENT-YEAR COST FOR EACH CPI MAJOR GROUP:" : "CURRENT-YEAR COST FOR EACH PPI 2-DIGIT CODES:");
  Double s = sectionTotal();
  for (int k = 1; k <= groups; ++k) putRow(++row, k, label(k), groupCost(k), s);
  totalRow(++row, s);
  row += 3;

  // Section 3: the pools of the 5% rule, the groups below 5% in one all-other pool.
  heading(cpi ? "LIFO POOLS FOR EACH CPI MAJOR GROUP WITH > 5% OF TOTAL CURRENT-YEAR COST:"
              : "LIFO POOLS FOR EACH PPI 2-DIGIT CODE WITH > 5% OF TOTAL CURRENT-YEAR COST:");
  s = sectionTotal();
  const Double bar = 0.05 * s;
  Double allOther = 0;
  Long pools = 0;
  for (int k = 1; k <= groups; ++k) {
    if (bar > groupCost(k)) {
      allOther += groupCost(k);
      continue;
    }
    putRow(++row, ++pools, label(k), groupCost(k), s);
  }
  if (allOther != 0) putRow(++row, pools + 1, "All other(< 5%) pool", allOther, s);
  totalRow(++row, s);

  // Section 4: the all-other pool below 5% combined with the largest pool.
  if (bar > allOther) {
    row += 3;
    grid_.SetTextRC(row, 1, cpi ? "LIFO POOLS FOR EACH CPI MAJOR GROUP WITH > 5% OF TOTAL CURRENT-YEAR COST & ALL OTHER "
                                  "POOL COMBINED WITH LARGEST POOL:"
                                : "LIFO POOLS FOR EACH PPI 2-DIGIT CODE WITH > 5% OF TOTAL CURRENT-YEAR COST & ALL OTHER "
                                  "POOL COMBINED WITH LARGEST POOL:");
    grid_.SetSelection(row, 1, row, 1);
    grid_.SetSelectionFontSize(8.5);
    ++row;
    grid_.SetTextRC(row, 1, "NO");
    grid_.SetTextRC(row, 2, groupHeading);
    s = 0;
    int largest = 0;
    Double largestCost = 0;
    for (int k = 1; k <= groups; ++k) {
      s += groupCost(k);
      if (groupCost(k) > largestCost) {
        largestCost = groupCost(k);
        largest = k;
      }
    }
    pools = 0;
    for (int k = 1; k <= groups; ++k) {
      if (0.05 * s > groupCost(k)) continue;
      if (k == largest) {
        putRow(++row, ++pools, label(k) + " & All other(< 5%)", allOther + groupCost(k), s);
      } else {
        putRow(++row, ++pools, label(k), groupCost(k), s);
      }
    }
    totalRow(++row, s);
  }

  // An exception whose pro forma pools all match existing pools is the proof of the 5% method.
  if (g.Report26Kind == 1) {
    Long found = 0;
    for (Long r = row - 1; r >= 1 && grid_.NumberRC(r, 1) >= 1; --r) ++found;
    if (found == existing && existing > 0) {
      bool all = true;
      const Long bound = std::max<Long>(g.PoolCount, existing);
      for (Long r = row - 1; r >= 1 && grid_.NumberRC(r, 1) >= 1 && all; --r) {
        bool matched = false;
        for (Long j = 1; j <= bound && j <= kMaxPools && !matched; ++j) {
          matched = std::fabs(poolCost[static_cast<size_t>(j)] - grid_.NumberRC(r, 3)) < 1;
        }
        all = matched;
      }
      if (all) {
        g.Report26Kind = 2;
        grid_.SetTextRC(2, 1, kTitles[2]);
      }
    }
  }

  grid_.SetColWidth(1, 1000);
  grid_.SetColWidth(2, 15000);
  grid_.SetColWidth(3, 5000);
  const Long last = grid_.LastUsedRow();
  if (last >= 8) {
    grid_.SetSelection(8, 3, last, 3);
    grid_.SetNumberFormat("#,###");
    grid_.SetSelection(8, 4, last, 4);
    grid_.SetNumberFormat("#.0%");
  }
  grid_.SetSelection(6, 1, row + 1, 1);
  grid_.AlignSelection(kHAlignLeft, false, kVAlignBottom, 0);
  // The long titles run on to the last column in use, which gets the room they need (a print
  // ends at the last column holding a value).
  WidenLastColumnForRunOnTexts(grid_, 1, row + 1, grid_.LastCol());
  grid_.SetSelection(1, 1, row + 1, grid_.MaxCol());
  grid_.UseSelectionAsPrintRange();
  grid_.SetPageMarginTop(1);
  grid_.SetPageMarginBottom(1);
  grid_.SetPageMarginLeft(1.2);
  grid_.SetShowColHeading(false);
  grid_.SetShowRowHeading(false);
  grid_.SetPageHeaderText("");
  grid_.SetLandscapePages(false);
  grid_.FitPrintToPages(400, true, 1, 1);
  grid_.SetSelection(3, 6, 3, 6);
}

}  // namespace tw
