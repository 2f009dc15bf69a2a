#include "workbook/import/unicap_rates_import.h"

#include <exception>
#include <functional>

#include "core/log/problem_log.h"
#include "platform/basic/convert.h"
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
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    MsgBox(e.Description(), vbOKOnly, String());
  } catch (const std::exception& e) {
    MsgBox(e.what(), vbOKOnly, String());
  }
  return false;
}

enum class Twin { kScreen, kLoader };

constexpr Long kFirstRateRow = 5;
constexpr Long kLabelColumnTwips = 400;
constexpr Long kRateColumnTwips = 1025;

// Selects the single cell, makes it the active cell and aligns it.
void FormatCell(WorkbookGrid& grid, Long row, Long col, int horizontal) {
  Trap([&] { grid.SetSelection(row, col, row, col); });
  Trap([&] { grid.PlaceActiveCell(row, col); });
  Trap([&] { grid.AlignSelection(horizontal, false, kVAlignBottom, 0); });
}

void Copy(ExcelFileGrid& spread, WorkbookGrid& grid, Twin twin) {
  Long usedRows = 0;
  Long usedCols = 0;
  Trap([&] { usedRows = spread.UsedRowCount(); });
  Trap([&] { usedCols = spread.UsedColCount(); });

  Trap([&] { grid.SetSelection(1, 1, 4, usedCols); });
  Trap([&] { grid.SetSelectionFontBold(true); });
  Trap([&] { grid.SetMaxRow(usedRows + 1); });
  Trap([&] { grid.SetMaxCol(usedCols); });

  for (Long row = 1; row <= usedRows; ++row) {
    for (Long col = 1; col <= usedCols; ++col) {
      if (row == 4) Trap([&] { grid.SetColWidthTwips(col, col == 1 ? kLabelColumnTwips : kRateColumnTwips); });
      Trap([&] { spread.SetRow(row); });
      Trap([&] { spread.SetCol(col); });
      if (row < 3 && col == 1) {
        Trap([&] { grid.SetTextRC(row, col, spread.Text()); });
        break;
      }
      if (row < 3) continue;
      // Row 3 holds the pool names: the screen keeps all of them, the loader ignores them.
      if (row == 3 && col > 2 && twin == Twin::kLoader) continue;

      // Plain copy.
      if (twin == Twin::kLoader) {
        Trap([&] { grid.SetTextRC(row, col, spread.Text()); });
      } else {
        Trap([&] {
          const String text = spread.Text();
          // A stored text that begins with "=" is a text, never a formula to evaluate.
          if (!text.empty() && text.front() == '=') {
            grid.SetTextRC(row, col, text);
          } else {
            grid.SetEntryRC(row, col, text);
          }
        });
      }
      if (row < kFirstRateRow) continue;

      if (col == 1) {
        SpreadCellValue content;
        bool isText = false;
        Trap([&] { isText = spread.ReadCellText(col, row, content) && content.IsText(); });
        if (isText) {
          Trap([&] { grid.SetTextRC(row, col, spread.Text()); });
          FormatCell(grid, row, col, kHAlignLeft);
        }
        continue;
      }

      bool empty = true;
      Trap([&] { empty = spread.Value().empty(); });
      if (empty) continue;
      if (twin == Twin::kLoader) {
        FormatCell(grid, row, col, kHAlignRight);
        Trap([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        Trap([&] { spread.SetTypeNumberDecPlaces(12); });
        Trap([&] { grid.SetNumberFormat("#.0###########"); });
        Trap([&] { grid.SetTextRC(row, col, spread.Text()); });
      } else {
        Trap([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        Trap([&] { spread.SetTypeNumberDecPlaces(12); });
        FormatCell(grid, row, col, kHAlignRight);
        Trap([&] { grid.SetNumberFormat("#.00000000##"); });
        Trap([&] {
          // The stored number itself, at full precision; a text rate converts as typed.
          SpreadCellValue content;
          double rate = 0;
          if (spread.ReadCellText(col, row, content) && content.IsNumber()) {
            rate = content.number;
          } else {
            rate = CDbl(spread.Value());
          }
          grid.SetNumberRC(row, col, rate);
        });
      }
    }
  }

  Trap([&] { grid.SetSelection(1, 1, usedRows, usedCols); });
  Trap([&] { grid.UseSelectionAsPrintRange(); });
  Trap([&] { grid.SetRepeatTitlesText("a1:d4"); });
  Trap([&] { grid.SetLandscapePages(false); });
  Trap([&] { grid.SetPageOptionA(true); });
  Trap([&] { grid.SetPageMarginTop(1); });
  Trap([&] { grid.FitPrintToPages(400, true, 1, 1); });
}

}  // namespace

void ImportUnicapRates(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  Copy(fpSpread1, F1Book1, Twin::kScreen);
}

void FPUCCXLPFileTemp(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  Copy(fpSpread1, F1Book1, Twin::kLoader);
  LogTrace("...................................... ");
  LogTrace(" Leaving FPUCCXLPFileTemp");
  LogTrace(".........................................  ");
}

}  // namespace tw
