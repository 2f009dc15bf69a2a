#include "ipic/reportswindow/logic/save_as_excel.h"

#include <algorithm>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace tw {

void ApplySaveAsExcelLayouts(WorkbookGrid& grid) {
  grid.SetPageMarginLeft(1.2);
  grid.SetPageMarginRight(0.5);
  grid.SetPageMarginBottom(0.9);
  grid.SetFooterMargin(0.4);
  grid.SetPageHeaderText("");
  for (Long k = 1; k <= grid.NumSheets() && k <= 6; ++k) {
    grid.SetSheet(k);
    const Long r = std::max<Long>(grid.LastUsedRow(), 1);
    const Long c = std::max<Long>(grid.LastCol(), 1);
    grid.SetSelection(1, 1, r, c);
    grid.UseSelectionAsPrintRange();
    if (k == 1 || k == 4 || k == 5) {
      grid.SetRepeatTitlesText("");
      grid.SetLandscapePages(k == 1);
      grid.SetPageOptionA(true);
      grid.SetPageMarginTop(1);
      grid.FitPrintToPages(400, true, 1, 1);
      if (k != 1 && g.Report26Kind > 0) {
        grid.SetSelection(1, 1, r + 1, c);
        grid.UseSelectionAsPrintRange();
        grid.SetPageFooterText("");
      }
    } else {
      grid.FitPrintToPages(400, true, std::max<int>(g.noPages23, 1), 1);
      grid.SetPageMarginTop(0.5);
      grid.SetPageMarginBottom(0.9);
      grid.SetFooterMargin(0.4);
      if (k == 2) {
        LogTrace("+++++++ 2 ++++++++ noPages23 in frmIPICRpts ++++++++++++++++   " + Str(g.noPages23) + "  " +
                 LogTimeText());
      }
      grid.SetPageFooterText(g.noPages23 > 1 ? kPageFooterPaged : "");
      grid.SetPageHeaderText("");
      grid.SetLandscapePages(false);
      grid.SetSelection(4, -1, 7, -1);
      grid.UseSelectionAsRepeatTitles();
    }
  }
  grid.SetSheet(1);
  grid.SetSelection(8, 3, 8, 3);
}

String WriteReportsAsExcel(const WorkbookGrid& grid, const String& path) {
  try {
    WriteWorkbook(grid, path, g.SaveFileType == kFileTypeExcel95 ? kFileTypeExcel95 : kWorkbookTypeDefault);
    return String();
  } catch (const BasicError& e) {
    return "The IPIC reports could not be saved to " + path + ": " + e.Description();
  }
}

}  // namespace tw
