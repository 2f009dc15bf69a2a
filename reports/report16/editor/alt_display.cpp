#include "reports/report16/editor/alt_display.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_calculate.h"

namespace tw {
namespace {

// Grid column of a logical column on a finished sheet: in the With-UNICAP variant the
// inserted "W/O UNICAP" column stands in front of the UNICAP rate, so the rate and every
// later column sit one grid column to the right of their map entry.
Long SheetColumn(const Report16Map& map, Report16Column c, bool unicap) {
  const Long col = c <= ColChangeAtBase ? static_cast<Long>(c) : map.Get(c);
  if (col <= 0) return 0;
  return unicap && c >= ColUnicapRate ? col + 1 : col;
}

void LoadPool(Integer pool) {
  g.CurrentPool = pool;
  const FileResult loaded = GetLapse();
  if (!loaded.ok) RaiseError(kErrPathFileAccess, loaded.message);
}

void ToggleSheet(WorkbookGrid& grid, const Report16Map& map, Long s, bool toAlternate) {
  const bool retail = g.RetailOrCost == RetailMethod;
  const bool unicap = g.WithUnicap == "T";
  grid.SetSheet(s);
  const Double pool = Val(grid.SheetName(s));
  if (!(pool >= 1 && pool <= kMaxPools)) RaiseError(kErrSubscript, "sheet \"" + grid.SheetName(s) + "\" names no pool");
  LoadPool(static_cast<Integer>(pool));

  const Long c6 = SheetColumn(map, ColChangeAtBase, unicap);
  const Long c8 = SheetColumn(map, ColCumInflatorIndex, unicap);
  const Long c9 = SheetColumn(map, ColLayerChange, unicap);
  const Long c10 = SheetColumn(map, ColLifoCostComp, unicap);
  const Long c11 = SheetColumn(map, ColLayerChangeAtCost, unicap);
  const Long c12 = SheetColumn(map, ColUnicapRate, unicap);
  const Long c13 = SheetColumn(map, ColUnicapCostsApplied, unicap);

  // The period rows of the sheet.
  std::vector<std::pair<Long, Integer>> rows;
  for (Long r = 7; r <= grid.MaxRow(); ++r) {
    const Integer k = PeriodOfRowLabel(grid.TextRC(r, 1));
    if (k > 0) rows.emplace_back(r, k);
  }

  for (const auto& [r, k] : rows) {
    if (toAlternate) {
      grid.SetNumberRC(r, c8, g.InflatorIndex(k));
    } else if (grid.NumberRC(r, c6) < 0) {
      grid.SetNumberRC(r, c8, grid.NumberRC(r, c9) / grid.NumberRC(r, c6));
    }
  }
  grid.SetTextRC(6, c8, toAlternate ? "  INDEX~" : "  INDEX");
  if (retail && c10 > 0) grid.SetTextRC(6, c10, toAlternate ? "   COMP.~" : "   COMP.");
  if (unicap && c12 > 0) grid.SetTextRC(6, c12, toAlternate ? "   RATE~" : "   RATE");

  if (retail && c10 > 0) {
    LoadPool(static_cast<Integer>(pool));
    for (const auto& [r, k] : rows) {
      if (toAlternate) {
        grid.SetNumberRC(r, c10, g.LifoCostComplement(k));
      } else if (grid.NumberRC(r, c9) < 0) {
        grid.SetNumberRC(r, c10, grid.NumberRC(r, c11) / grid.NumberRC(r, c9));
      }
    }
  }
  if (unicap && c12 > 0) {
    // The divisor of a decrement row's rate is its layer at cost (the priced layer in the
    // cost method), as for the totals row.
    const Long atCost = retail ? c11 : c9;
    for (const auto& [r, k] : rows) {
      if (toAlternate) {
        grid.SetNumberRC(r, c12, g.PoolUnicapRate.Get(g.CurrentPool, k));
      } else if (grid.NumberRC(r, atCost) < 0) {
        grid.SetNumberRC(r, c12, grid.NumberRC(r, c13) / grid.NumberRC(r, atCost));
      }
    }
  }
  // A stored index or complement too small for six decimals shows its digits, its column
  // widened to them.
  for (const Long c : {c8, c10, c12}) {
    if (c <= 0 || rows.empty()) continue;
    for (const auto& [r, k] : rows) ShowIndexFigureDigits(grid, r, c);
    grid.RangeCommandC(rows.front().first, c, rows.back().first, c, true);
  }
}

}  // namespace

Integer PeriodOfRowLabel(const String& label) {
  if (label.empty()) return 0;
  for (Integer k = 1; k <= kMaxPeriods; ++k) {
    if (g.PeriodName(k) == label) return k;
  }
  return 0;
}

void ShowAltDisplayOnRebuiltSheet(WorkbookGrid& grid, Long sheet) {
  ShowAltDisplayOnRebuiltSheet(grid, sheet, Report16ColumnMap);
}

void ShowAltDisplayOnRebuiltSheet(WorkbookGrid& grid, Long sheet, const Report16Map& map) {
  if (g.AltDisplay != 1 || grid.SheetName(sheet) == kCombinedSheetName || g.SheetHasNewHistory.Get(sheet) != 0) return;
  const Long current = grid.Sheet();
  try {
    ToggleSheet(grid, map, sheet, true);
  } catch (...) {
    grid.SetSheet(current);
    throw;
  }
  grid.SetSheet(current);
}

bool ToggleAltDisplay(WorkbookGrid& grid) { return ToggleAltDisplay(grid, Report16ColumnMap); }

bool ToggleAltDisplay(WorkbookGrid& grid, const Report16Map& map) {
  const Long s0 = grid.Sheet();
  // Every pool sheet, the last one included: the all-pool sheet is known by its name.
  const Long poolSheets = grid.NumSheets();
  const bool toAlternate = g.AltDisplay == 0;
  Long s = 0;
  try {
    for (s = 1; s <= poolSheets; ++s) {
      if (grid.SheetName(s) == kCombinedSheetName) continue;
      if (g.SheetHasNewHistory.Get(s) != 0) continue;
      ToggleSheet(grid, map, s, toAlternate);
    }
  } catch (const std::runtime_error& e) {
    const String text = "The alternate display could not be switched on sheet " + grid.SheetName(s) + ": " + e.what();
    LogTrace(" Report 16 Alt. Display: " + text);
    MsgBox(text, vbOKOnly + vbExclamation, kAltDisplayFailedTitle);
    return false;
  }
  g.AltDisplay = static_cast<Integer>(1 - g.AltDisplay);
  grid.SetSheet(s0);
  return true;
}

}  // namespace tw
