#include "workbook/import/unicap_rates_import.h"

#include "core/log/problem_log.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "workbook/import/import_frame.h"

namespace tw {
namespace {

enum class Twin { kScreen, kLoader };

constexpr Long kFirstRateRow = 5;
constexpr Long kLabelColumnTwips = 400;
constexpr Long kRateColumnTwips = 1025;

void Copy(ExcelFileGrid& spread, WorkbookGrid& grid, Twin twin) {
  ImportFrame f(spread, grid, ImportFrame::OnFailure::kMessageBox);
  f.ReadExtents();
  const Long usedRows = f.usedRows;
  const Long usedCols = f.usedCols;
  f.HeadingBand(4, usedCols);
  f.SheetSize(0, 0);

  for (Long row = 1; row <= usedRows; ++row) {
    for (Long col = 1; col <= usedCols; ++col) {
      if (row == 4) f.Width(col, col == 1 ? kLabelColumnTwips : kRateColumnTwips);
      f.At(row, col);
      if (row < 3 && col == 1) {
        f.PutText(row, col, f.Text());
        break;
      }
      if (row < 3) continue;
      // Row 3 holds the pool names: the screen keeps all of them, the loader ignores them.
      if (row == 3 && col > 2 && twin == Twin::kLoader) continue;

      // Plain copy.
      if (twin == Twin::kLoader) {
        f.PutText(row, col, f.Text());
      } else {
        f.Step([&] {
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
        if (f.IsText(row, col)) {
          f.PutText(row, col, f.Text());
          f.FormatCell(row, col, kHAlignLeft);
        }
        continue;
      }

      if (f.Value().empty()) continue;
      if (twin == Twin::kLoader) {
        f.FormatCell(row, col, kHAlignRight);
        f.Step([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        f.Step([&] { spread.SetTypeNumberDecPlaces(12); });
        f.NumberFormat("#.0###########");
      } else {
        f.Step([&] { spread.SetCellType(ExcelFileGrid::kCellTypeNumber); });
        f.Step([&] { spread.SetTypeNumberDecPlaces(12); });
        f.FormatCell(row, col, kHAlignRight);
        f.NumberFormat("#.00000000##");
      }
      f.Step([&] {
        // The stored number itself, at full precision. A text rate (an older or a foreign
        // workbook's) is kept as written: the rates screen and the loader read it by the
        // rate's rule, which names one it refuses.
        SpreadCellValue content;
        if (spread.ReadCellText(col, row, content) && content.IsNumber()) {
          grid.SetNumberRC(row, col, content.number);
        } else {
          grid.SetTextRC(row, col, spread.Value());
        }
      });
    }
  }

  f.OnePageLayout("a1:d4", 0);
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
