/*
 * Copies the rates grid into the component in one pass over rows and columns, setting position,
 * type and format before each value. Each call has its own trap, so one failing setting doesn't
 * keep the value from being written. The component's cursor is the shared state: the settings
 * after SetRow and SetCol apply to that cell.
 */
#include "workbook/export/unicap_rates_export.h"

#include <exception>
#include <functional>

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

constexpr Long kTitleRows = 4;
constexpr double kRateColumnWidth = 12.0;
// With 12 decimals a rate of 0.0123 is shown as 0.012300000000.
constexpr Integer kRateDecimals = 12;

}  // namespace

void ExportUnicapRates(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1) {
  Long lastRow = 0;
  TrapAndGoOn([&] { fpSpread1.SetMaxCols(F1Book1.MaxCol()); });
  TrapAndGoOn([&] { F1Book1.SetShowColHeading(true); });
  TrapAndGoOn([&] { F1Book1.SetShowRowHeading(true); });
  TrapAndGoOn([&] { lastRow = F1Book1.LastUsedRow() + 1; });
  TrapAndGoOn([&] { fpSpread1.SetMaxRows(lastRow); });

  for (Long r = 1; r <= lastRow; ++r) {
    Long lastCol = 0;
    // Starts from 0 in each row: if the column count can't be read, that row is skipped rather
    // than copied with an old count.
    TrapAndGoOn([&] { lastCol = F1Book1.MaxCol(); });
    for (Long c = 1; c <= lastCol; ++c) {
      TrapAndGoOn([&] { fpSpread1.SetRow(r); });
      TrapAndGoOn([&] { fpSpread1.SetCol(c); });
      TrapAndGoOn([&] { fpSpread1.SetFontBold(r <= kTitleRows); });
      if (r <= kTitleRows || c == 1) {
        // Titles, headings and period labels: static text as the grid shows it.
        TrapAndGoOn([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        TrapAndGoOn([&] { fpSpread1.SetValue(F1Book1.TextRC(r, c)); });
        continue;
      }
      TrapAndGoOn([&] { fpSpread1.SetFontName("Arial"); });
      TrapAndGoOn([&] { fpSpread1.SetFontSize(10); });
      TrapAndGoOn([&] { fpSpread1.SetColumnWidth(c, kRateColumnWidth); });
      TrapAndGoOn([&] { fpSpread1.SetTypeHAlign(1); });
      TrapAndGoOn([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeNumber); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberDecimal("."); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberLeadingZero(1); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberNegStyle(2); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberSeparator(","); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberDecPlaces(kRateDecimals); });
      TrapAndGoOn([&] { fpSpread1.SetTypeNumberShowSep(true); });
      // A failing read of the number counts as 0: the cell becomes an empty text cell.
      bool zero = true;
      // The number is read here just to choose the cell's type, and again below to write it. The
      // test is for exactly 0, so a tiny rate such as 0.000000000001 stays a number.
      TrapAndGoOn([&] { zero = F1Book1.NumberRC(r, c) == 0; });
      if (zero) {
        // Replaces the number type put above, so the cell holds an empty text and not a figure.
        TrapAndGoOn([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        TrapAndGoOn([&] { fpSpread1.SetValue(String()); });
      } else {
        TrapAndGoOn([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        TrapAndGoOn([&] { fpSpread1.SetValue(F1Book1.NumberRC(r, c)); });
      }
    }
  }
}

}  // namespace tw
