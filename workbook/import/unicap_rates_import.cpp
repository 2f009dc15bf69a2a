#include "workbook/import/unicap_rates_import.h"

#include <exception>
#include <functional>

#include "core/log/problem_log.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"

namespace tw {
namespace {

enum class Twin { kScreen, kLoader };

constexpr Long kFirstRateRow = 5;
constexpr Long kLabelColumnTwips = 400;
constexpr Long kRateColumnTwips = 1025;

// Selects the single cell, makes it the active cell and aligns it.
void FormatCell(WorkbookGrid& grid, Long row, Long col, int horizontal) {
  TrapAndGoOn([&] { grid.SetSelection(row, col, row, col); });
  TrapAndGoOn([&] { grid.PlaceActiveCell(row, col); });
  TrapAndGoOn([&] { grid.AlignSelection(horizontal, false, kVAlignBottom, 0); });
}

void Copy(ExcelFileGrid& spread, WorkbookGrid& grid, Twin twin) {
  Long usedRows = 0;
  Long usedCols = 0;
  TrapAndGoOn([&] { usedRows = spread.UsedRowCount(); });
  TrapAndGoOn([&] { usedCols = spread.UsedColCount(); });

  TrapAndGoOn([&] { grid.SetSelection(1, 1, 4, usedCols); });
  TrapAndGoOn([&] { grid.SetSelectionFontBold(true); });
  TrapAndGoOn([&] { grid.SetMaxRow(usedRows + 1); });
  TrapAndGoOn([&] { grid.SetMaxCol(usedCols); });

  for (Long row = 1; row <= usedRows; ++row) {
    for (Long col = 1; col <= usedCols; ++col) {
      if (row == 4) TrapAndGoOn([&] { grid.SetColWidthTwips(col, col == 1 ? kLabelColumnTwips : kRateColumnTwips); });
      TrapAndGoOn([&] { spread.SetRow(row); });
      TrapAndGoOn([&] { spread.SetCol(col); });
      if (row < 3 && col == 1) {
        TrapAndGoOn([&] { grid.SetTextRC(row, col, spread.Text()); });
        break;
      }
      if (row < 3) continue;
      // Row 3 holds the pool names: the screen keeps all of them, the loader ignores them.
      if (row == 3 && col > 2 && twin == Twin::kLoader) continue;

      // Plain copy.
      if (twin == Twin::kLoader) {
        TrapAndGoOn([&] { grid.SetTextRC(row, col, spread.Text()); });
      } else {
        TrapAndGoOn([&] {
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
        TrapAndGoOn([&] { isText = spread.ReadCellText(col, row, content) && content.IsText(); });
        if (isText) {
          TrapAndGoOn([&] { grid.SetTextRC(row, col, spread.Text()); });
          FormatCell(grid, row, col, kHAlignLeft);
        }
        continue;
      }

      bool empty = true;
      TrapAndGoOn([&] { empty = spread.Value().empty(); });
      if (empty) continue;
      if (twin == Twin::kLoader) {
        FormatCell(grid, row, col, kHAlignRight);
        TrapAndGoOn([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        TrapAndGoOn([&] { spread.SetTypeNumberDecPlaces(12); });
        TrapAndGoOn([&] { grid.SetNumberFormat("#.0###########"); });
        TrapAndGoOn([&] { grid.SetTextRC(row, col, spread.Text()); });
      } else {
        TrapAndGoOn([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        TrapAndGoOn([&] { spread.SetTypeNumberDecPlaces(12); });
        FormatCell(grid, row, col, kHAlignRight);
        TrapAndGoOn([&] { grid.SetNumberFormat("#.00000000##"); });
        TrapAndGoOn([&] {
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

  TrapAndGoOn([&] { grid.SetSelection(1, 1, usedRows, usedCols); });
  TrapAndGoOn([&] { grid.UseSelectionAsPrintRange(); });
  TrapAndGoOn([&] { grid.SetRepeatTitlesText("a1:d4"); });
  TrapAndGoOn([&] { grid.SetLandscapePages(false); });
  TrapAndGoOn([&] { grid.SetPageOptionA(true); });
  TrapAndGoOn([&] { grid.SetPageMarginTop(1); });
  TrapAndGoOn([&] { grid.FitPrintToPages(400, true, 1, 1); });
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
