#include "workbook/export/unicap_rates_export.h"

#include <exception>
#include <functional>

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

// One statement under the formatter's error trap: a failure shows its text (OK button, no
// title of its own) and the copy goes on. Returns false when the statement failed.
bool Trap(const std::function<void()>& statement) {
  try {
    statement();
    return true;
  } catch (const BasicError& e) {
    MsgBox(e.Description(), vbOKOnly, String());
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    MsgBox(e.what(), vbOKOnly, String());
  }
  return false;
}

constexpr Long kTitleRows = 4;
constexpr double kRateColumnWidth = 12.0;
constexpr Integer kRateDecimals = 12;

}  // namespace

void ExportUnicapRates(WorkbookGrid& F1Book1, ExcelFileGrid& fpSpread1) {
  Long lastRow = 0;
  Trap([&] { fpSpread1.SetMaxCols(F1Book1.MaxCol()); });
  Trap([&] { F1Book1.SetShowColHeading(true); });
  Trap([&] { F1Book1.SetShowRowHeading(true); });
  Trap([&] { lastRow = F1Book1.LastUsedRow() + 1; });
  Trap([&] { fpSpread1.SetMaxRows(lastRow); });

  for (Long r = 1; r <= lastRow; ++r) {
    Long lastCol = 0;
    Trap([&] { lastCol = F1Book1.MaxCol(); });
    for (Long c = 1; c <= lastCol; ++c) {
      Trap([&] { fpSpread1.SetRow(r); });
      Trap([&] { fpSpread1.SetCol(c); });
      Trap([&] { fpSpread1.SetFontBold(r <= kTitleRows); });
      if (r <= kTitleRows || c == 1) {
        // Titles, headings and period labels: static text as the grid shows it.
        Trap([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        Trap([&] { fpSpread1.SetValue(F1Book1.TextRC(r, c)); });
        continue;
      }
      Trap([&] { fpSpread1.SetFontName("Arial"); });
      Trap([&] { fpSpread1.SetFontSize(10); });
      Trap([&] { fpSpread1.SetColumnWidth(c, kRateColumnWidth); });
      Trap([&] { fpSpread1.SetTypeHAlign(1); });
      Trap([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeNumber); });
      Trap([&] { fpSpread1.SetTypeNumberDecimal("."); });
      Trap([&] { fpSpread1.SetTypeNumberLeadingZero(1); });
      Trap([&] { fpSpread1.SetTypeNumberNegStyle(2); });
      Trap([&] { fpSpread1.SetTypeNumberSeparator(","); });
      Trap([&] { fpSpread1.SetTypeNumberDecPlaces(kRateDecimals); });
      Trap([&] { fpSpread1.SetTypeNumberShowSep(true); });
      // A failing read of the number counts as 0: the cell becomes an empty text cell.
      bool zero = true;
      Trap([&] { zero = F1Book1.NumberRC(r, c) == 0; });
      if (zero) {
        Trap([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
        Trap([&] { fpSpread1.SetValue(String()); });
      } else {
        Trap([&] { fpSpread1.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        Trap([&] { fpSpread1.SetValue(F1Book1.NumberRC(r, c)); });
      }
    }
  }
}

}  // namespace tw
