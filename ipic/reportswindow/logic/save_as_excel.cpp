#include "ipic/reportswindow/logic/save_as_excel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/reportswindow/logic/page_setup.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace tw {

void ApplySaveAsExcelLayouts(WorkbookGrid& grid, const KeptPageSetup& kept) {
  auto keeps = [&](Long sheet) { return kept && kept(sheet); };
  if (!keeps(grid.Sheet())) {
    grid.SetPageMarginLeft(1.2);
    grid.SetPageMarginRight(0.5);
    grid.SetPageMarginBottom(0.9);
    grid.SetFooterMargin(0.4);
    grid.SetPageHeaderText("");
  }
  for (Long k = 1; k <= grid.NumSheets() && k <= 6; ++k) {
    // A sheet whose page the user set up is saved with that page setup, as it prints.
    if (keeps(k)) continue;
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

bool FigureOfText(const String& text, Double& value, String& picture) {
  String t = Trim(text);
  const bool percent = !t.empty() && t.back() == '%';
  if (percent) t.pop_back();
  const bool negative = !t.empty() && t.front() == '-';
  if (negative) t.erase(0, 1);
  if (t.empty()) return false;
  bool commas = false, point = false;
  int digits = 0, decimals = 0;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      ++digits;
      if (point) ++decimals;
    } else if (c == ',' && !point && digits > 0) {
      commas = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0 || t.back() == ',' || (point && decimals == 0)) return false;
  // A leading zero before another digit makes a code ("0120"), not a number.
  if (t.size() > 1 && t[0] == '0' && t[1] != '.') return false;
  String plain;
  for (char c : t)
    if (c != ',') plain += c;
  value = Val(plain) * (negative ? -1.0 : 1.0) / (percent ? 100.0 : 1.0);
  picture = commas ? "#,##0" : "0";
  if (decimals > 0) picture += "." + String(static_cast<size_t>(decimals), '0');
  if (percent) picture += "%";
  return true;
}

namespace {

// A cell of the grid written as a number for the workbook, with what it held before.
struct HeldText {
  Long sheet, row, col;
  GridCell cell;
};

// The first column of a report sheet whose figures held as text are written as numbers: the
// pool numbers of Reports 23S and 23S-I from column 1 (their pool names, column 2, are
// text); Reports 23 and 23-I from column 3 (the percentages of the pool's inventory, the
// weights; category names and codes stand in columns 1 and 2, the line numbers are codes too); Reports 24
// and 24-I from column 3 (the BLS weights). 0: none.
Long FirstFigureColumn(const String& sheetName) {
  const String name = Trim(sheetName);
  if (name == "Report 23S" || name == "Report 23S-I") return 1;
  if (name == "Report 23" || name == "Report 23-I" || name == "Report 24" || name == "Report 24-I") return 3;
  return 0;
}

// The figures Reports 23S and 23 (and their twins) hold as text in their data rows, put as
// numbers with the picture that shows them as they read.
std::vector<HeldText> PutFiguresAsNumbers(WorkbookGrid& grid) {
  std::vector<HeldText> held;
  for (Long s = 1; s <= grid.NumSheets(); ++s) {
    const Long first = FirstFigureColumn(grid.SheetName(s));
    if (first == 0) continue;
    const GridSheet& sheet = grid.SheetData(s);
    const Long lastRow = sheet.LastUsedRow();
    const Long lastCol = sheet.LastUsedCol();
    // A column of category codes (headed "NUMBER": Report 23's INDEX CATEGORY LINE NUMBER,
    // wherever the layout put it) holds codes, "1074" as "1132$" and "062": all text.
    std::vector<bool> codes(static_cast<size_t>(lastCol + 1), false);
    for (Long c = first; c <= lastCol; ++c) {
      const GridCell* heading = sheet.Cell(7, c);
      codes[static_cast<size_t>(c)] = heading != nullptr && heading->type == GridCellType::kText &&
                                      Trim(heading->text) == "NUMBER";
    }
    for (Long r = 8; r <= lastRow; ++r) {
      for (Long c = first; c <= lastCol; ++c) {
        if ((first == 1 && c == 2) || codes[static_cast<size_t>(c)]) continue;
        const GridCell* cell = sheet.Cell(r, c);
        Double value = 0;
        String picture;
        if (cell == nullptr || cell->type != GridCellType::kText || !FigureOfText(cell->text, value, picture)) continue;
        held.push_back({s, r, c, *cell});
        GridStyle style = grid.StyleById(sheet.EffectiveStyleId(r, c));
        style.number_format = picture;
        GridCell number;
        number.type = GridCellType::kNumber;
        number.number = value;
        number.style = grid.InternStyle(style);
        grid.LoadCell(s, r, c, number);
      }
    }
  }
  return held;
}

}  // namespace

String WriteReportsAsExcel(WorkbookGrid& grid, const String& path) {
  // The workbook gets the figures as numbers; the screen keeps showing the report as it was.
  const std::vector<HeldText> held = PutFiguresAsNumbers(grid);
  String error;
  try {
    WriteWorkbook(grid, path, g.SaveFileType == kFileTypeExcel95 ? kFileTypeExcel95 : kWorkbookTypeDefault);
  } catch (const BasicError& e) {
    error = "The IPIC reports could not be saved to " + path + ": " + e.Description();
  }
  for (const HeldText& h : held) grid.LoadCell(h.sheet, h.row, h.col, h.cell);
  return error;
}

}  // namespace tw
