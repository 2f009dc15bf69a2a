// The columns of the report sheets fitted to the options of the run: at a factor of 100%
// the columns that would repeat a value at the factor go (and the index block of Report
// 23S keeps three re-headed columns, with the pools' cost FIFO dollars for a retail run
// with a second dollar column); without BLS weights the weight columns of Reports 23 and
// 24 go (Report 23's INDEX CATEGORY TOTAL with them unless the run left dollars out) and
// the roll-up marks of Report 23 stay in a narrow last column. Each step treats a sheet
// and its dual-index twin alike.
#include <cmath>
#include <functional>

#include "core/state/shared_state.h"
#include "core/files/ipic_info.h"
#include "ipic/computations/report_common.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

// Runs `work` on sheet `first` and, in the six-sheet workbook, on its twin first + 3.
void ForPair(WorkbookGrid& grid, Long first, const std::function<void(Long sheet)>& work) {
  for (const Long sheet : {first, first + 3}) {
    if (sheet > grid.NumSheets()) break;
    grid.SetSheet(sheet);
    work(sheet);
    if (grid.NumSheets() == 3) break;
  }
}

void RemoveColumns(WorkbookGrid& grid, Long first, Long last) {
  grid.SetSelection(7, first, 7, last);
  grid.RemoveSelectedLines(kShiftColumns);
}

void WidenBy1Point5(WorkbookGrid& grid, Long col) {
  grid.SetColWidth(col, static_cast<Long>(std::nearbyint(static_cast<double>(grid.ColWidth(col)) * 1.5)));
}

// Whether the run left dollars of some pool out of the pool's index: Report 23's INDEX
// CATEGORY TOTAL column then differs from the inventory balance (the priced dollars of the
// pool totals, the left-out dollars of each pool, each left-out line's reason).
bool RunLeftDollarsOut() {
  for (Integer p = 1; p <= g.IpicPoolCount; ++p)
    if (g.PoolInRun.Get(p) != 0 && PoolLeftDollarsOut(p)) return true;
  return false;
}

}  // namespace

void IpicReportsLoad::AdjustReportColumns() {
  const bool fullFactor = InflationFactorIsFull(g.InflationFactorPercent());
  bool report24Changed = false;
  bool report23Changed = false;

  if (IndexBlockShown == 0 && fullFactor) {
    ForPair(grid_, kSheet23S, [&](Long) { RemoveColumns(grid_, 5, 5); });
  }

  if (FullFactorNoProForma != 0) {
    ForPair(grid_, kSheet23S, [&](Long sheet) {
      RemoveColumns(grid_, 8, 9);
      RemoveColumns(grid_, 6, 6);
      RemoveColumns(grid_, 4, 4);
      for (Long c = 4; c <= 6; ++c) grid_.SetTextRC(4, c, "");
      grid_.SetTextRC(5, 4, "Cumulative");
      grid_.SetTextRC(5, 5, "Cumulative");
      grid_.SetTextRC(5, 6, "Current");
      grid_.SetSelection(5, 4, 5, 5);
      grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
      grid_.SetTextRC(6, 4, "   Index   ");
      grid_.SetTextRC(6, 5, "   Index   ");
      grid_.SetTextRC(6, 6, "Year Index ");
      grid_.SetSelection(5, 6, 5, 6);
      grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
      grid_.SetTextRC(1, 5, CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)));
      if (sheet == kSheet23S && g.SecondDollarColumn > 0) AddCostDollarsColumn();
      WidenBy1Point5(grid_, 2);
    });
  }

  if (fullFactor) {
    const Long col = g.CostComplementsRequired() == 1 && g.PoolCostCompsAfterIndex() == 0 ? 11 : 7;
    ForPair(grid_, kSheet24, [&](Long) {
      RemoveColumns(grid_, col, col);
      grid_.SetMaxCol(grid_.MaxCol() - 1);
    });
    report24Changed = true;
  }

  if (g.TenPercentPools(0) == 0) {
    // The INDEX CATEGORY TOTAL column (7) repeats the balance only while every dollar is
    // priced: when the run left dollars out it stays, with the reason of every left-out
    // line and each pool's priced and left-out dollars.
    const bool keepTotals = RunLeftDollarsOut();
    ForPair(grid_, kSheet23, [&](Long) {
      bool markerColumn = false;
      const Long maxRow = grid_.MaxRow();
      for (Long i = 8; i <= maxRow; ++i) {
        if (InStr(grid_.TextRC(i, 8), "><") == 0) continue;
        if (!markerColumn) {
          grid_.SetMaxCol(grid_.MaxCol() + 1);
          grid_.SetColWidth(grid_.MaxCol(), 1000);
          markerColumn = true;
        }
        grid_.SetTextRC(i, grid_.MaxCol(), "><");
      }
      RemoveColumns(grid_, keepTotals ? 8 : 7, 9);
      RemoveColumns(grid_, 3, 4);
      grid_.SetMaxCol(grid_.MaxCol() - (keepTotals ? 4 : 5));
    });
    report23Changed = true;
    ForPair(grid_, kSheet24, [&](Long) {
      RemoveColumns(grid_, 3, 3);
      grid_.SetMaxCol(grid_.MaxCol() - 1);
    });
    report24Changed = true;
  }

  if (report24Changed) ForPair(grid_, kSheet24, [&](Long) { WidenBy1Point5(grid_, 1); });
  if (report23Changed) ForPair(grid_, kSheet23, [&](Long) { WidenBy1Point5(grid_, 1); });
  // The longest category names of Report 24 (the whole category tree of the 10% layout)
  // would stop at the code beside them, on screen and in print: column 1, as widened,
  // holds them whole.
  ForPair(grid_, kSheet24, [&](Long) {
    if (grid_.MaxRow() >= 8) WidenColumnsToTheirHeadings(grid_, 8, grid_.MaxRow(), 1);
  });
  // Report 23S (and 23S-I) as its columns end: the pool names and the ruler over them whole.
  ForPair(grid_, kSheet23S, [&](Long) { FitSummaryPoolColumns(grid_); });
}

void IpicReportsLoad::AddCostDollarsColumn() {
  grid_.InsertCells(-1, 4, -1, 4, kShiftColumns);
  grid_.SetTextRC(5, 4, "COST");
  grid_.SetTextRC(6, 4, "FIFO");
  grid_.SetTextRC(7, 4, "DOLLARS");
  grid_.SetSelection(5, 4, 5, 4);
  grid_.AlignSelection(kHAlignCenter, false, kVAlignBottom, 0);
  Long row = 7;
  Double all = 0;
  Double nonLifo = 0;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    const Integer inRun = g.PoolInRun.Get(p);
    const Integer used = g.SheetPoolUsed.Get(p);
    if (inRun == 0 && used == 0) continue;
    if (g.PoolFifoTotal.Get(p) == 0 && g.PoolSecondFifoTotal.Get(p) == 0 && used == 0) continue;
    ++row;
    const Double cost = g.PoolSecondFifoTotal.Get(p);
    grid_.SetNumberRC(row, 4, cost);
    all += cost;
    const String name = g.PoolName(p);
    if (g.AutoPoolNumbers() == 0 && (InStr(name, "~") > 0 || Trim(name).empty())) nonLifo += cost;
  }
  ++row;
  const bool thousands = (g.RoundToThousands & g.UnroundedForIpic()) != 0;
  grid_.SetNumberRC(row, 4, thousands ? all / 1000 : all);
  if (nonLifo != 0) {
    grid_.SetNumberRC(row + 1, 4, thousands ? (all - nonLifo) / 1000 : all - nonLifo);
    grid_.SetSelection(row + 1, 4, row + 1, 4);
    grid_.SetNumberFormat("#,###");
  }
  for (Long c = 4; c <= 6; ++c) {
    if (InStr(UCase(grid_.TextRC(5, c)), "CUM") > 0) grid_.SetTextRC(row, c, "");
  }
}

}  // namespace tw
