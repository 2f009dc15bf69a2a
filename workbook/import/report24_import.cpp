// Report 24 (with and without BLS weights) rebuilt from a saved reports workbook.
#include <algorithm>
#include <array>

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

// Rebuilds a saved report cell by cell from a spreadsheet-file grid in a workbook grid, for two
// layouts chosen by one flag. Both entry points share one routine, which reads the extents,
// prepares the headings and sheet size, then walks each row from left to right. A filter decides
// whether a cell is copied as it stands, and from row 8 down the first seven columns get further
// formatting by column. Two flags carried from cell to cell cut the rows after the table down to
// column 1, and the page layout comes last.
constexpr std::array<Long, 10> kReport24Widths = {8000, 1600, 1000, 1200, 1200, 2500, 950, 1500, 1500, 1500};
constexpr std::array<Long, 10> kWeighted24Widths = {6100, 1600, 1000, 1000, 1200, 1500, 2500, 1000, 1500, 1500};

// The notes line below the table ("IPIC data ...") ends every later row after column 1.
bool NotesBegin(ImportFrame& f, Long r, Long c) { return f.GridText(r, c).rfind("IPIC data", 0) == 0; }

// The content of the cursor cell as a number: a number cell's number, a text converted.
bool ContentNumber(ImportFrame& f, Long r, Long c, double& number) {
  return f.Step([&] {
    SpreadCellValue content;
    f.src.ReadCellText(c, r, content);
    number = content.IsNumber() ? content.number : CDbl(content.text);
  });
}

ImportResult Report24(ExcelFileGrid& src, WorkbookGrid& grid, bool weighted) {
  ImportFrame f(src, grid);
  f.ReadExtents();
  if (weighted) {
    f.CentreRows(4, 1, 7, 11);
  } else {
    f.CentreRows(4, 2, 7, 11);
  }
  f.HeadingBand(7, 11);
  f.SheetSize(8, weighted ? 8 : 7);
  bool grandTotal = false;
  bool notes = false;
  const Long widthRow = weighted ? 7 : 8;
  const Long shift = weighted ? 1 : 0;  // the weighted layout has one more column before the indexes
  for (Long r = 1; r <= f.usedRows; ++r) {
    for (Long c = 1; c <= f.usedCols; ++c) {
      // Widths are set during a single row's pass, so a sheet with fewer used rows than widthRow
      // gets none. The limit of 10 keeps c - 1 inside the ten-entry tables.
      if (r == widthRow && c <= 10)
        f.Width(c, weighted ? kWeighted24Widths[static_cast<size_t>(c - 1)] : kReport24Widths[static_cast<size_t>(c - 1)]);
      f.At(r, c);
      // The result decides only the plain copy below; the writes made in here happen either way.
      // Row 1's extra cell is written directly because the last test rejects columns after the
      // first in rows 1 to 3. The row 5 captions return false so that the source value doesn't
      // overwrite them. With weights, shift is 1 and "INDEXES-" lands in column 5 instead of 4.
      const bool copy = [&] {
        if (grandTotal && c > 1) return false;
        if (r == 1 && c == 4 + shift) f.PutText(r, c, f.Value());
        if (r == 5 && c == 3 + shift) {
          f.PutText(r, c, "-BLS");
          f.FormatCell(r, c, kHAlignRight);
          return false;
        }
        if (r == 5 && c == 4 + shift) {
          f.PutText(r, c, "INDEXES-");
          f.FormatCell(r, c, kHAlignLeft);
          return false;
        }
        if (weighted && r == 6 && c == 1) {
          // The flags go as a pair: a CPI report is not also a PPI report.
          const bool cpi = f.Value().find("CPI") != String::npos;
          // Set at row 6, before the index columns of rows 8 and below choose their number format
          // from it.
          g.CpiInUse = cpi ? 1 : 0;
          g.PpiInUse = cpi ? 0 : 1;
        }
        return !(r < 4 && c > 1);
      }();
      if (copy) {
        const String value = f.Value();
        f.PutText(r, c, value);
        if (r > 7 && c <= 7) {
          const bool empty = value.empty();
          const bool isText = c >= 3 && c <= 6 && f.IsText(r, c);
          if (c == 1) {
            // Raised while column 1 is handled, so it already stops the copy at column 2 of this
            // same row.
            if (f.GridTextContains(r, 1, "GRAND TOTAL")) grandTotal = true;
            f.PutText(r, 1, value);
            f.FormatCell(r, 1, kHAlignLeft);
          } else if (c == 2 || c == 7) {
            if (!empty) {
              f.PutText(r, c, value);
              f.FormatCell(r, c, kHAlignLeft);
            }
          } else if (!weighted) {
            // Empty and zero cells keep the plain copy made above, without number format or
            // alignment.
            if ((c == 3 || c == 4) && !empty && !f.ValueIsZero()) {
              f.FormatCell(r, c, kHAlignRight);
              if (!isText) {
                f.NumberFormat("#,###.0");
                f.PutNumber(r, c, LeadingNumber(value));
              } else {
                f.PutText(r, c, value);
              }
            } else if (c == 5 && !empty) {
              if (!isText) f.PutText(r, 5, f.Text());
              f.FormatCell(r, 5, kHAlignRight);
              f.NumberFormat("###.0");
            } else if (c == 6) {
              f.NumberOrText(r, 6, value, isText, "#,###,###,###", kHAlignLeft);
            }
          } else {
            if (c == 3) {
              if (!empty && isText) f.PutText(r, 3, value);
              f.FormatCell(r, 3, isText ? kHAlignLeft : kHAlignRight);
              if (!empty && !isText) {
                double number = 0;
                if (f.ValueNumber(number) && number != 0) {
                  f.NumberFormat("##.000");
                  f.PutNumber(r, 3, number);
                }
              }
            } else if (c == 4 || c == 5) {
              if (!f.Text().empty()) {
                double number = 0;
                // When the conversion fails, the copied text stays and still gets the alignment
                // and format.
                if (ContentNumber(f, r, c, number)) f.PutNumber(r, c, number);
                f.FormatCell(r, c, kHAlignRight);
                f.NumberFormat(g.CpiInUse == 1 ? "###.000" : "###.0");
              }
            } else if (c == 6) {
              f.NumberOrText(r, 6, value, isText, "#.000000", kHAlignRight);
              if (!isText && empty) f.FormatCell(r, 6, kHAlignRight);
            }
          }
        }
      }
      // Tested after the copy, so the notes cell itself is written before its row is cut short.
      if (NotesBegin(f, r, c)) notes = true;
      if (notes) break;
    }
  }
  if (weighted) {
    f.PagedLayout(1.0, 1.0, 0.4, 8);
    f.Step([&] { grid.Refresh(); });
  } else {
    f.PagedLayout(0.5, 0.9, 0.4, 7);
  }
  return f.Finish();
}

}  // namespace

ImportResult ImportReport24(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report24(fpSpread1, F1Book1, false);
}

// Unlike the unweighted import, this one can also change the shared CPI and PPI flags.
ImportResult ImportReport24BlsWeights(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report24(fpSpread1, F1Book1, true);
}

}  // namespace tw
