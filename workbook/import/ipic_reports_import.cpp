/*
 * Loads a saved workbook into the source component and rebuilds its sheets, one after another, in
 * the grid. ImportIpicReportsWorkbook moves both sides to the same sheet number, names the grid
 * sheet and picks a formatter by that name and, for some reports, by a global setting or a heading
 * cell. The formatters work through an ImportFrame, whose source cursor and grid selection are
 * shared state: At comes before a read, FormatCell before NumberFormat. KeepFileNumberFormats then
 * goes over the finished sheet, so it has to run before either side moves on.
 */
#include "workbook/import/ipic_reports_import.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

constexpr std::array<Long, 10> kReport25Widths = {6000, 1500, 6000, 1500, 1200, 1557, 950, 1500, 1500, 1500};
constexpr std::array<Long, 10> kReport26Widths = {400, 5500, 1550, 1100, 1200, 1557, 950, 1500, 1500, 1500};

// Column 6 of Reports 25 and 26: a text right-aligned, a number with separators.
void AmountColumn(ImportFrame& f, Long r, const String& value) {
  f.NumberOrText(r, 6, value, f.IsText(r, 6), "#,###,###,###", kHAlignRight);
}

// A number keeps the format the file holds for it, which is the format the run showed it
// in (an index its six decimals): after a formatter has rebuilt a sheet, every number
// cell of the file with a format of its own ("General" is none) gets that format in the
// grid, also where the formatter wrote the number as its plain text ("1"). The
// formatter's own pictures stand only for files that hold no format.
void KeepFileNumberFormats(const ExcelFileGrid& src, WorkbookGrid& grid) {
  // Walks the file's cells, not the grid's, and looks at the same row and column of the grid's
  // current sheet. Both sides must still stand on the sheet just rebuilt, and a cell the formatter
  // left empty is not filled from the file.
  const WorkbookGrid& book = src.Book();
  const GridSheet& data = book.SheetData(src.ActiveSheetNumber());
  const Long sheet = grid.Sheet();
  // The grid's styles with a file's format put in, each made once.
  std::map<std::pair<std::uint32_t, String>, std::uint32_t> made;
  data.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (cell.type != GridCellType::kNumber) return;
    const String& format = book.StyleById(data.EffectiveStyleId(r, c)).number_format;
    if (format.empty() || format == "General") return;
    try {
      if (grid.CellTypeRC(r, c) == GridCellType::kText) {
        // A text becomes a number again only when it reads as exactly the file's number: "1" over
        // a file value of 1 can then take a six-decimal format, while a label, or a rounded "1.23"
        // over 1.234, stays as written.
        const String text = Trim(grid.TextRC(r, c));
        if (!IsNumeric(text) || Val(text) != cell.number) return;
        grid.SetNumberRC(r, c, cell.number);
      } else if (grid.CellTypeRC(r, c) != GridCellType::kNumber) {
        return;
      }
      const std::uint32_t id = grid.CurrentSheetData().EffectiveStyleId(r, c);
      if (grid.StyleById(id).number_format == format) return;
      auto [it, fresh] = made.try_emplace({id, format}, 0);
      if (fresh) {
        // The copy starts from the cell's effective style, so the alignment and bold set by the
        // formatter survive and only the number format differs.
        GridStyle style = grid.StyleById(id);
        style.number_format = format;
        it->second = grid.InternStyle(style);
      }
      grid.SetCellStyleId(sheet, r, c, it->second);
    } catch (const BasicError& e) {
      LogTrace(" Import of " + book.SheetName(src.ActiveSheetNumber()) + ": row " + std::to_string(r) + ", column " +
               std::to_string(c) + ": the number format " + format + " was not kept: " + e.Description());
    }
  });
}

}  // namespace

bool IsReportName(const String& name, const char* report) { return name == report || name == String(report) + " "; }

// Below row 6 a row goes past column 1 only when its column 2 holds a value. Two flags stay set
// once raised: from such a row with "GRAND TOTAL" in column 1, and after a cell that starts with
// "IPIC data", nothing but column 1 is taken over.
ImportResult ImportReport25(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  ImportFrame f(fpSpread1, F1Book1);
  f.ReadExtents();
  bool grandTotal = false;
  bool notes = false;
  f.HeadingBand(6, 11);
  f.CentreRows(5, 1, 6, 11);
  f.SheetSize(8, 8);
  for (Long r = 1; r <= f.usedRows; ++r) {
    for (Long c = 1; c <= f.usedCols; ++c) {
      if (r == 6 && c <= 10) f.Width(c, kReport25Widths[static_cast<size_t>(c - 1)]);
      f.At(r, c);
      bool endRow = false;
      if (!(c > 1 && grandTotal)) {
        if (r == 1 && c == 4) f.PutText(r, c, f.Value());
        if (!(r < 4 && c > 1)) {
          String value = f.Value();
          f.PutText(r, c, value);
          if (r > 6) {
            // Looks ahead to column 2 to tell a data row, then puts the cursor back on column c,
            // because the later Text calls read whatever cell the cursor is on. A row without that
            // value ends with its column 1 already written.
            f.At(r, 2);
            const bool dataRow = !f.Value().empty();
            f.At(r, c);
            if (!dataRow) {
              endRow = true;
            } else {
              const bool empty = value.empty();
              switch (c) {
                case 1:
                  if (f.GridTextContains(r, 1, "GRAND TOTAL")) grandTotal = true;
                  f.PutText(r, 1, value);
                  f.FormatCell(r, 1, kHAlignLeft);
                  {
                    // The font size acts on the selection, which FormatCell has just set to this
                    // one cell, so it has to follow that call.
                    const bool combined = f.GridTextContains(r, 1, "COMBINED");
                    f.Step([&] { F1Book1.SetSelectionFontSize(combined ? 8 : 9); });
                  }
                  break;
                case 2:
                case 4:
                  if (!empty) {
                    f.PutText(r, c, f.Text());
                    f.FormatCell(r, c, kHAlignLeft);
                  }
                  break;
                case 3:
                  if (!empty) f.PutText(r, 3, value);
                  break;
                case 5:
                  if (!empty) {
                    if (!f.IsText(r, 5)) f.PutText(r, 5, f.Text());
                    f.FormatCell(r, 5, kHAlignLeft);
                  }
                  break;
                case 6:
                  AmountColumn(f, r, value);
                  break;
                case 7:
                  if (!empty) {
                    f.PutText(r, 7, value);
                    f.FormatCell(r, 7, kHAlignLeft);
                  }
                  break;
                default:
                  break;
              }
            }
          }
        }
      }
      if (endRow) break;
      if (f.GridText(r, c).rfind("IPIC data", 0) == 0) notes = true;
      if (notes) break;
    }
  }
  f.OnePageLayout("a4:d7");
  // Runs after OnePageLayout because it replaces the print area set there with one a row longer:
  // 40 used rows print as rows 1 to 41, capped at kMaxGridRows. An empty sheet still selects one
  // column.
  if (g.Report26Kind > 0) {
    f.Step([&] {
      F1Book1.SetSelection(1, 1, std::min(f.usedRows + 1, kMaxGridRows), std::max<Long>(f.usedCols, 1));
    });
    f.Step([&] { F1Book1.UseSelectionAsPrintRange(); });
    f.Step([&] { F1Book1.SetPageFooterText(""); });
  }
  return f.Finish();
}

// Walks as ImportReport25 does, but the headings end at row 4 and the column rules cover columns 1
// to 7 below it. The order from left to right matters: column 1 or 2 can end the row, and column 4
// looks at what columns 1 and 3 have put in the grid.
ImportResult ImportReport26(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  ImportFrame f(fpSpread1, F1Book1);
  f.ReadExtents();
  bool grandTotal = false;
  f.HeadingBand(4, 11);
  f.SheetSize(8, 9);
  for (Long r = 1; r <= f.usedRows; ++r) {
    for (Long c = 1; c <= f.usedCols; ++c) {
      if (r == 4 && c <= 10) f.Width(c, kReport26Widths[static_cast<size_t>(c - 1)]);
      f.At(r, c);
      if (c > 1 && grandTotal) continue;
      if (r == 1 && c == 4) f.PutText(r, c, f.Text());
      if (r < 4 && c > 1) continue;
      const String text = f.Text();
      if (!text.empty()) f.PutText(r, c, text);
      if (r <= 4 || c > 7) continue;
      const String value = f.Value();
      bool endRow = false;
      switch (c) {
        case 1:
          if (f.GridTextContains(r, 1, "GRAND TOTAL")) grandTotal = true;
          if (f.IsText(r, 1)) {
            f.PutText(r, 1, text);
            f.FormatCell(r, 1, kHAlignLeft);
            if (value.find(':') != String::npos) endRow = true;
          } else {
            double number = 0;
            if (f.ValueNumber(number)) f.PutNumber(r, 1, number);
            f.FormatCell(r, 1, kHAlignLeft);
            f.NumberFormat("###");
          }
          break;
        case 2: {
          SpreadCellValue content;
          // ReadCellText takes the column before the row, unlike the frame's calls. An empty
          // column 2 ends the row, so columns 3 to 7 are not visited.
          f.Step([&] { fpSpread1.ReadCellText(2, r, content); });
          if (content.kind == SpreadCellValue::Kind::kEmpty || (content.IsText() && content.text.empty())) {
            endRow = true;
          } else {
            f.PutText(r, 2, text);
            f.FormatCell(r, 2, kHAlignLeft);
          }
          break;
        }
        case 3:
          if (!value.empty()) {
            f.FormatCell(r, 3, kHAlignRight);
            f.PutText(r, 3, text);
          }
          // Has to follow the write above. The blank is also what column 4 tests, so that a "0"
          // beside an emptied column 3 is blanked too.
          if (value == "0") f.PutText(r, 3, "");
          break;
        case 4:
          if (text.empty()) {
            f.PutText(r, 4, "");
          } else {
            double number = 0;
            if (f.ValueNumber(number)) f.PutNumber(r, 4, number);
          }
          f.FormatCell(r, 4, kHAlignRight);
          f.NumberFormat("###.0%");
          // A value of "0" is first written as a number and formatted, then blanked if column 3 is
          // empty; "0.0" goes the same way only when column 1 reads "NO". A "0" beside a filled
          // column 3 stays.
          if ((value == "0" && f.GridText(r, 3).empty()) || (value == "0.0" && f.GridText(r, 1) == "NO"))
            f.PutText(r, 4, "");
          break;
        case 5:
          if (!value.empty()) {
            if (!f.IsText(r, 5)) f.PutText(r, 5, text);
            f.FormatCell(r, 5, kHAlignRight);
          }
          break;
        case 6:
          AmountColumn(f, r, value);
          break;
        default:  // 7
          if (!value.empty()) {
            f.PutText(r, 7, value);
            f.FormatCell(r, 7, kHAlignLeft);
          }
          break;
      }
      if (endRow) break;
    }
  }
  f.OnePageLayout("a1:d4", 0);
  return f.Finish();
}

// Visits the cells the file holds and reads them from the sheet data, so the source cursor plays
// no part. Cells outside the used extent, and types other than text and number, are passed over.
ImportResult ImportPlainSheet(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  ImportFrame f(fpSpread1, F1Book1);
  f.ReadExtents();
  f.SheetSize(1, 1);
  Long sheet = 1;
  f.Step([&] { sheet = fpSpread1.ActiveSheetNumber(); });
  const WorkbookGrid& book = fpSpread1.Book();
  const GridSheet& data = book.SheetData(sheet);
  for (const auto& [col, width] : data.ColWidths())
    if (col <= f.usedCols) f.Step([&, col = col, width = width] { F1Book1.SetColWidth(col, width); });
  data.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (r > f.usedRows || c > f.usedCols) return;
    if (cell.type == GridCellType::kText) {
      f.PutText(r, c, cell.text);
    } else if (cell.type == GridCellType::kNumber) {
      f.PutNumber(r, c, cell.number);
      const GridStyle& style = book.StyleById(data.EffectiveStyleId(r, c));
      if (!style.number_format.empty() && style.number_format != "General") {
        f.Step([&] { F1Book1.SetSelection(r, c, r, c); });
        f.NumberFormat(style.number_format);
      }
    }
  });
  f.Step([&] { F1Book1.SetSelection(1, 1, 1, 1); });
  return f.Finish();
}

// A read that raises a BasicError is answered by the option, as if the row were missing. The check
// moves the source cursor, so a formatter has to place it again with At before reading.
bool SheetHasBlsWeights(ExcelFileGrid& fpSpread1) {
  try {
    if (fpSpread1.UsedRowCount() >= 7) {
      fpSpread1.SetRow(7);
      fpSpread1.SetCol(3);
      return fpSpread1.Text() == "WEIGHT";
    }
  } catch (const BasicError&) {
  }
  return g.TenPercentPools(0) != 0;
}

IpicReportsImport ImportIpicReportsWorkbook(const String& fileName, ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  IpicReportsImport out;
  if (!fpSpread1.ImportWorkbook(fileName, String())) {
    out.message = fpSpread1.LastError();
    if (out.message.find(fileName) == String::npos) out.message = fileName + ": " + out.message;
    return out;
  }
  out.read = true;
  const Long sheets = fpSpread1.SheetCount();

  // The page count of this workbook's Report 23, before any formatter reads it.
  Integer pages = 1;
  for (Long i = 1; i <= sheets; ++i) {
    fpSpread1.SetActiveSheetNumber(i);
    if (IsReportName(fpSpread1.SheetName(), "Report 23")) {
      pages = Report23PageCount(fpSpread1.UsedRowCount());
      break;
    }
  }
  g.noPages23 = pages;

  F1Book1.SetNumSheets(sheets);
  for (Long i = 1; i <= sheets; ++i) {
    fpSpread1.SetActiveSheetNumber(i);
    F1Book1.SetSheet(i);
    // A naming error lands in the message only for the moment: it is cleared after the loop, so a
    // workbook that was read returns no message. The formatter is chosen by the name the grid
    // gives back, not by the file's.
    RunCatchingError([&] { F1Book1.SetSheetName(i, fpSpread1.SheetName()); }, out.message);
    const String name = F1Book1.SheetName(i);
    ImportResult r;
    // A basis other than 1 or 2 fits neither branch, and this name does not equal "Report 23", so
    // such a sheet ends in the plain copy.
    if (IsReportName(name, "Report 23S") && g.RetailOrCost == 2) {
      r = ImportReport23SCost(fpSpread1, F1Book1);
    } else if (IsReportName(name, "Report 23S") && g.RetailOrCost == 1) {
      r = ImportReport23SRetail(fpSpread1, F1Book1);
    } else if (IsReportName(name, "Report 23")) {
      r = SheetHasBlsWeights(fpSpread1) ? ImportReport23BlsWeights(fpSpread1, F1Book1)
                                        : ImportReport23(fpSpread1, F1Book1);
    } else if (IsReportName(name, "Report 24")) {
      r = SheetHasBlsWeights(fpSpread1) ? ImportReport24BlsWeights(fpSpread1, F1Book1)
                                        : ImportReport24(fpSpread1, F1Book1);
    } else if (name == "Report 25") {
      r = ImportReport25(fpSpread1, F1Book1);
    } else if (name == "Report 26") {
      r = ImportReport26(fpSpread1, F1Book1);
    } else {
      r = ImportPlainSheet(fpSpread1, F1Book1);
    }
    out.cells.Add(r);
    KeepFileNumberFormats(fpSpread1, F1Book1);
  }
  out.message.clear();
  return out;
}

}  // namespace tw
