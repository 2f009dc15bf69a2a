/*
 * Turns the bytes of a workbook file into WorkbookData and puts that into a grid. The first bytes
 * choose between the xlsx and the xls reader; other content is refused with a WorkbookFileError.
 * Loading follows a fixed order: checks, saving the screen's view settings, reset, the sheets one
 * by one, then the selection. Since the file is read and its cells are checked before the reset, a
 * damaged or oversized workbook leaves the grid as it was.
 */
#include "platform/gridio/workbook_io.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/fs/textfile.h"
#include "platform/gridio/xlsx_reader.h"

namespace tw {

// Looks at the first eight bytes at most. A ZIP container counts as xlsx whether it starts with a
// file entry (PK 3 4) or, having no entries, with the end record (PK 5 6); whether it holds a
// workbook is for the xlsx reader to find out. Content too short for a signature is kOther.
WorkbookFormat DetectWorkbookFormat(std::string_view bytes) {
  if (bytes.empty()) return WorkbookFormat::kEmpty;
  if (bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' &&
      ((bytes[2] == 3 && bytes[3] == 4) || (bytes[2] == 5 && bytes[3] == 6)))
    return WorkbookFormat::kXlsx;
  static const unsigned char kOle2[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kOle2, 8) == 0) return WorkbookFormat::kXls;
  return WorkbookFormat::kOther;
}

WorkbookData ReadWorkbookBytes(const std::string& bytes, const String& name) {
  switch (DetectWorkbookFormat(bytes)) {
    case WorkbookFormat::kXlsx: return gridio_detail::ReadXlsx(bytes, name);
    case WorkbookFormat::kXls: return gridio_detail::ReadXls(bytes, name);
    case WorkbookFormat::kEmpty: throw WorkbookFileError(name + " is empty; it is not an Excel workbook.");
    case WorkbookFormat::kOther: break;
  }
  throw WorkbookFileError(name + " is not an Excel workbook.");
}

WorkbookData ReadWorkbookFile(const String& path) {
  return ReadWorkbookBytes(ReadFileBytes(path, kMaxWorkbookFileBytes), path);
}

namespace {

// Settings that a file may hold out of the grid's range are left at their defaults
// rather than failing the whole workbook.
template <typename Fn>
void Optional(Fn&& fn) {
  try {
    fn();
  } catch (const BasicError&) {
  }
}

}  // namespace

void LoadWorkbookIntoGrid(WorkbookData data, WorkbookGrid& grid) {
  // Everything that could fail is checked before the grid is touched.
  if (data.sheets.empty() || data.sheets.size() > 256) RaiseError(kGridErrInvalidArgument, "Invalid argument.");
  // Column and row styles are not checked here: the style lambda below turns an unknown index into
  // kInheritStyle, while an unknown index on a cell refuses the workbook.
  for (const auto& sheet : data.sheets) {
    if (sheet.last_row > kMaxGridRows || sheet.last_col > kMaxGridCols)
      RaiseError(kGridErrInvalidReference, "Invalid cell reference.");
    for (const auto& cell : sheet.cells)
      if (cell.row < 1 || cell.row > kMaxGridRows || cell.col < 1 || cell.col > kMaxGridCols ||
          (cell.style != kInheritStyle && cell.style >= data.styles.size()))
        RaiseError(kGridErrInvalidReference, "Invalid cell reference.");
  }

  // The screen's own view settings are not part of the file: they stay as they were.
  const bool col_heading = grid.ShowColHeading(), row_heading = grid.ShowRowHeading();
  const int tabs = grid.SheetTabsMode();
  const Long heading_height = grid.ColHeadingHeight(), heading_width = grid.RowHeadingWidth();
  const GridColor grid_color = grid.ScreenGridColor();
  const bool enter_moves_down = grid.GridFlagF();
  const String job_name = grid.PrintJobName();
  const char option_letters[] = {'A', 'B', 'C', 'D', 'E', 'G', 'I'};
  bool options[sizeof option_letters];
  for (size_t i = 0; i < sizeof option_letters; ++i) options[i] = grid.GridOption(option_letters[i]);

  // Reset drops the view settings too, so they are read before this line and put back after it.
  grid.Reset();
  grid.SetShowColHeading(col_heading);
  grid.SetShowRowHeading(row_heading);
  grid.SetSheetTabsMode(tabs);
  grid.SetColHeadingHeight(heading_height);
  grid.SetRowHeadingWidth(heading_width);
  grid.SetScreenGridColor(grid_color);
  grid.SetGridFlagF(enter_moves_down);
  grid.SetPrintJobName(job_name);
  for (size_t i = 0; i < sizeof option_letters; ++i)
    if (options[i]) grid.SetGridOption(option_letters[i], true);
  grid.SetNumSheets(static_cast<Long>(data.sheets.size()));
  std::unordered_map<std::uint32_t, std::uint32_t> style_ids;
  // Maps an index into data.styles to the grid's own style id. Each style is interned at its first
  // use and then taken from style_ids, so a thousand cells sharing one format cost one InternStyle
  // call.
  auto style = [&](std::uint32_t index) -> std::uint32_t {
    if (index == kInheritStyle || index >= data.styles.size()) return kInheritStyle;
    auto it = style_ids.find(index);
    if (it != style_ids.end()) return it->second;
    std::uint32_t id = grid.InternStyle(data.styles[index]);
    style_ids.emplace(index, id);
    return id;
  };

  for (size_t i = 0; i < data.sheets.size(); ++i) {
    WorkbookSheetData& sheet = data.sheets[i];
    const Long k = static_cast<Long>(i + 1);
    // Many setters below, such as SetMaxRow, SetColWidth and the print settings, take no sheet
    // number and work on the current sheet, so it must be made current first.
    grid.SetSheet(k);
    Optional([&] { grid.SetSheetName(k, sheet.name); });
    // The extent is only ever widened here, and before the cells are loaded.
    if (sheet.last_row > grid.MaxRow()) grid.SetMaxRow(sheet.last_row);
    if (sheet.last_col > grid.MaxCol()) grid.SetMaxCol(sheet.last_col);
    for (const auto& c : sheet.cells) {
      GridCell cell;
      cell.type = c.type;
      cell.number = c.number;
      cell.text = c.text;
      cell.style = style(c.style);
      grid.LoadCell(k, c.row, c.col, cell);
    }
    // The sheet's cells as read are given back once the grid holds them: the grid's cells of
    // the sheets after it take their room rather than new memory.
    std::vector<WorkbookCellData>().swap(sheet.cells);
    // Widths are in 1/256 character, so the upper bound is 255 characters: a width of 300
    // characters (76800) becomes 65280.
    for (const auto& [col, w] : sheet.col_widths)
      if (col >= 1 && col <= kMaxGridCols) grid.SetColWidth(col, std::clamp<Long>(w, 0, 255 * 256));
    for (const auto& [col, st] : sheet.col_styles)
      if (col >= 1 && col <= kMaxGridCols) grid.SetColStyleId(k, col, style(st));
    for (const auto& [row, st] : sheet.row_styles)
      if (row >= 1 && row <= kMaxGridRows) grid.SetRowStyleId(k, row, style(st));
    for (const auto& entry : sheet.row_heights) {
      const Long row = entry.first;
      const Long h = entry.second;
      if (row >= 1 && row <= kMaxGridRows) Optional([&] { grid.SetRowHeightAt(row, h); });
    }
    for (Long col : sheet.hidden_cols)
      if (col >= 1 && col <= kMaxGridCols) grid.SetColHiddenAt(col, true);
    for (Long row : sheet.hidden_rows)
      if (row >= 1 && row <= kMaxGridRows) grid.SetRowHiddenAt(row, true);
    // Each setting has its own Optional, so that one refused value does not keep the settings
    // after it from being applied.
    Optional([&] { grid.SetFrozenRowCount(sheet.frozen_rows); });
    Optional([&] { grid.SetFrozenColCount(sheet.frozen_cols); });
    Optional([&] { grid.SetZoomPercent(sheet.zoom); });

    const GridPrintSettings& p = sheet.print;
    Optional([&] { grid.SetPageHeaderText(p.header_text); });
    Optional([&] { grid.SetPageFooterText(p.footer_text); });
    Optional([&] { grid.SetPageMarginLeft(p.margin_left); });
    Optional([&] { grid.SetPageMarginRight(p.margin_right); });
    Optional([&] { grid.SetPageMarginTop(p.margin_top); });
    Optional([&] { grid.SetPageMarginBottom(p.margin_bottom); });
    Optional([&] { grid.SetHeaderMargin(p.header_margin); });
    Optional([&] { grid.SetFooterMargin(p.footer_margin); });
    Optional([&] { grid.SetPrintRangeText(p.print_range); });
    Optional([&] { grid.SetRepeatTitlesText(p.repeat_titles); });
    Optional([&] { grid.SetLandscapePages(p.landscape); });
    Optional([&] { grid.SetPaperSize(p.paper_size); });
    Optional([&] { grid.FitPrintToPages(p.fit_scale, p.fit_to_pages, p.fit_pages_tall, p.fit_pages_wide); });
    for (Long row : p.row_page_breaks) Optional([&] { grid.AddRowPageBreak(row); });
  }
  for (size_t i = 0; i < data.sheets.size(); ++i)
    grid.SetSheetIsSelected(static_cast<Long>(i + 1), data.sheets[i].selected);
  // An active sheet outside the workbook falls back to the first: 5 in a workbook of three sheets
  // gives 1.
  const Long active = data.active_sheet >= 1 && data.active_sheet <= grid.NumSheets() ? data.active_sheet : 1;
  grid.SetSheet(active);
  // The active sheet is selected even when the file did not mark it so.
  grid.SetSheetIsSelected(active, true);
  grid.SetModified(false);
}

// The bytes are read here rather than through ReadWorkbookFile because the file type has to be
// told from them as well; WorkbookData does not carry it. fileType is set last and keeps its old
// value when reading or loading raises an error.
void ReadWorkbook(WorkbookGrid& grid, const String& path, Integer& fileType) {
  const std::string bytes = ReadFileBytes(path, kMaxWorkbookFileBytes);
  const WorkbookFormat format = DetectWorkbookFormat(bytes);
  WorkbookData data = ReadWorkbookBytes(bytes, path);
  LoadWorkbookIntoGrid(std::move(data), grid);
  fileType = format == WorkbookFormat::kXls ? kWorkbookTypeExcel5 : kWorkbookTypeDefault;
}

}  // namespace tw
