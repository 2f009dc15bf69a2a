// Reports 23S and 23 (with and without BLS weights) rebuilt from a saved reports workbook.
#include <algorithm>
#include <array>

#include "core/state/shared_state.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

constexpr std::array<Long, 10> kCost23SWidths = {600, 5200, 1500, 1100, 1100, 1100, 1300, 1300, 1300, 1300};
constexpr std::array<Long, 10> kRetail23SWidths = {700, 3500, 1600, 1600, 1100, 1100, 1500, 1500, 1500, 1500};
constexpr std::array<Long, 7> kReport23Widths = {8000, 1500, 1300, 950, 1200, 1300, 950};
// Without BLS weights, the layout of a run that left dollars out: its INDEX CATEGORY TOTAL
// column (5) kept before the category index.
constexpr std::array<Long, 8> kReport23TotalsWidths = {8000, 1500, 1300, 950, 1300, 1200, 1300, 950};
constexpr std::array<Long, 11> kWeighted23Widths = {8000, 1500, 1500, 1100, 1300, 950, 1500, 1500, 1500, 1200, 1200};

// Writes a cell first as text and then, where the component calls it a number, again as a number,
// so a conversion that fails leaves the text standing. The retail flag picks the widths, takes
// over a title cell in column 6 as well, and starts from Text instead of Value.
ImportResult Report23S(ExcelFileGrid& src, WorkbookGrid& grid, bool retail) {
  ImportFrame f(src, grid);
  f.ReadExtents();
  f.HeadingBand(7, 11);
  f.CentreRows(5, 1, 7, 11);
  f.SheetSize(10, 10);
  // Starts one past the last row, so nothing is held back until "Total/Averages" turns up in
  // column 2. Found in row 30 of 40, it lets row 30 finish whole, and rows 31 to 40 give column 1
  // only.
  Long totalsRow = f.usedRows + 1;
  const auto& widths = retail ? kRetail23SWidths : kCost23SWidths;
  bool savedRuler = false;
  for (const Long r : {6L, 7L}) {
    if (r > f.usedRows) continue;
    f.At(r, 1);
    if (f.Value().find("-POOL-") != String::npos) savedRuler = true;
  }
  for (Long r = 1; r <= f.usedRows; ++r) {
    for (Long c = 1; c <= f.usedCols; ++c) {
      f.At(r, c);
      // Below the totals line only column 1 (the notes) is taken over.
      if (r > totalsRow && c > 1) continue;
      if (r == 1 && (c == 5 || (retail && c == 6))) f.PutText(r, c, f.Value());
      if (r < 4 && c > 1) continue;
      // A sheet the program saved heads its pool columns with one "---POOL---" ruler above
      // "NO." and "NAME" (row 6, or 7 in the retail layouts): taken over as saved. Only a
      // sheet without that ruler gets the fixed headings.
      if (r == 6 && (c == 1 || c == 2) && !savedRuler) {
        f.PutText(6, c, c == 1 ? "POOL" : "   POOL");
        continue;
      }
      if (r == 8 && c <= 10) f.Width(c, widths[static_cast<size_t>(c - 1)]);
      const String value = f.Value();
      f.PutText(r, c, retail ? f.Text() : value);
      Long type = 0;
      f.Step([&] { type = src.CellType(); });
      if (type == ExcelFileGrid::kCellTypeNumber && !value.empty()) {
        // A count that cannot be read stays -1, for which DecimalPlacesFormat gives no format. Six
        // decimals are formatted for cost only: a cost number with six gets "#,##0.000000", a
        // retail number with six gets nothing.
        Integer places = -1;
        f.Step([&] { places = src.TypeNumberDecPlaces(); });
        const String format = DecimalPlacesFormat(places, !retail);
        double number = 0;
        if (retail) {
          if (f.ValueNumber(number)) f.PutNumber(r, c, number);
          f.FormatCell(r, c, kHAlignRight);
          if (!format.empty()) f.NumberFormat(format);
        } else {
          f.FormatCell(r, c, kHAlignRight);
          // A cost index of 1 ends as text here, but ImportIpicReportsWorkbook runs
          // KeepFileNumberFormats afterwards, which makes it a number again when that text reads
          // as 1 and the file holds a format for the cell.
          const bool converted = f.ValueNumber(number);
          if (converted) f.PutNumber(r, c, number);
          if (!format.empty()) f.NumberFormat(format);
          // An index of exactly 1 shows as its value text.
          if (converted && number == 1.0) f.PutText(r, c, value);
        }
      }
      if (c == 2 && f.GridTextContains(r, 2, "Total/Averages")) totalsRow = r;
    }
  }
  f.OnePageLayout("", 1);
  return f.Finish();
}

// Column 6 of the Report 23 layouts (`col` of the sheet): emptied when it holds an empty
// text or a zero.
void ClearZeroColumn6(ImportFrame& f, Long r, Long col, bool isText, const String& value) {
  // A text that is not empty stays, and ValueIsZero is not asked about it, since that would record
  // a failure for a text that is no number. ValueIsZero reads the cursor cell, so the caller must
  // have the cursor on this row and column.
  if (isText || value.empty()) {
    if (value.empty()) f.PutText(r, col, "");
    return;
  }
  if (f.ValueIsZero()) f.PutText(r, col, "");
}

// Report 23 with or without BLS weights.
ImportResult Report23(ExcelFileGrid& src, WorkbookGrid& grid, bool weighted) {
  ImportFrame f(src, grid);
  f.ReadExtents();
  Long lastFull = f.usedRows;
  if (weighted) f.Step([&] { src.SetMaxCols(f.usedCols); });
  // Without BLS weights a run that left dollars out kept its INDEX CATEGORY TOTAL column,
  // headed "TOTAL" in row 7 of column 5: the later columns are read one place right.
  bool totals = false;
  if (!weighted && f.usedRows >= 7 && f.usedCols >= 5) {
    f.At(7, 5);
    totals = f.Text() == "TOTAL";
  }
  f.HeadingBand(7, 11);
  f.CentreRows(4, 1, 7, 11);
  if (!weighted) f.PutText(3, 1, g.LastIpicDataFile());
  // Three layouts share the loop: 11 columns with weights, 8 with the kept totals column, 7
  // without it. The count also bounds the width tables and the column rules, so roles 8 to 11
  // arise only with weights.
  const Long columns = weighted ? 11 : (totals ? 8 : 7);
  f.SheetSize(columns, columns);
  for (Long r = 1; r <= f.usedRows; ++r) {
    for (Long c = 1; c <= f.usedCols; ++c) {
      // The column of the layout without the kept totals column that `c` is read as.
      const Long role = totals && c >= 5 ? (c == 5 ? 0 : c - 1) : c;
      if (r > lastFull && c > 1) continue;
      if (r == 8 && c <= columns)
        f.Width(c, weighted ? kWeighted23Widths[static_cast<size_t>(c - 1)]
                   : totals ? kReport23TotalsWidths[static_cast<size_t>(c - 1)]
                            : kReport23Widths[static_cast<size_t>(c - 1)]);
      f.At(r, c);
      if (weighted && lastFull == 1 && c > 1) continue;
      const Long titleCell = weighted ? 5 : 3;
      if (r == 1 && c == titleCell) f.PutText(r, c, f.Text());
      bool endRow = false;
      if (!(r < 4 && c > 1)) {
        f.PutText(r, c, f.Text());
        // Rows up to 7 get their text alone; the alignments below would undo the centring
        // CentreRows gave the headings.
        if (r > 7 && c <= columns) {
          const String value = f.Value();
          const bool empty = value.empty();
          // With the kept totals column, column 5 has role 0 and columns 6, 7 and 8 have roles 5,
          // 6 and 7, so one set of rules serves both layouts. Rules for a shifted column write to
          // c, not to the role number, to reach the real column.
          switch (role) {
            case 0:  // the kept INDEX CATEGORY TOTAL: priced dollars, or a left-out line's reason
              if (!empty) {
                const bool text = f.IsText(r, c);
                double number = 0;
                if (!text && f.ValueNumber(number)) {
                  f.PutNumber(r, c, number);
                } else {
                  f.PutText(r, c, f.Text());
                }
                f.FormatCell(r, c, text ? kHAlignLeft : kHAlignRight);
              }
              break;
            case 1:
              // A plain "GRAND TOTAL" in row 50 sets this to 1, so the rest of row 50 is skipped
              // and later rows give column 1 only. If the text is "GRAND TOTAL INVENTORY DOLLARS",
              // the check at the end of the loop body sets it to 50 before column 2 is reached,
              // and row 50 is taken whole.
              if (f.GridTextContains(r, 1, "GRAND TOTAL")) lastFull = 1;
              f.PutText(r, 1, value);
              f.FormatCell(r, 1, kHAlignLeft);
              break;
            case 2:
              f.PutText(r, 2, value);
              if (!empty) f.FormatCell(r, 2, kHAlignLeft);
              break;
            case 3:
              if (empty) break;
              if (f.IsText(r, 3)) {
                f.PutText(r, 3, value);
                // The category presence lines end after column 3.
                if (weighted && value.find("Present") != String::npos) endRow = true;
              } else if (f.ValueIsZero()) {
                f.PutText(r, 3, "");
              } else {
                f.FormatCell(r, 3, kHAlignRight);
                // With weights the cell is set to 12 decimals and read again, and this second
                // reading is what gets written. LeadingNumber does not fail: a value such as
                // "1234.5*", already recorded as a failure by the zero test, is written as 1234.5.
                String full = value;
                if (weighted) {
                  f.Step([&] { src.SetTypeNumberDecPlaces(12); });
                  full = f.Value();
                }
                f.NumberFormat("#,###");
                f.PutNumber(r, 3, LeadingNumber(full));
              }
              break;
            case 4:
              if (weighted && empty) {
                f.PutText(r, 4, "");
              } else if (!empty) {
                f.PutText(r, 4, f.Text());
                f.FormatCell(r, 4, kHAlignRight);
                if (!weighted) f.NumberFormat("###.##%");
              }
              break;
            case 5:
              if (!empty) {
                if (weighted) {
                  // The six settings share one step, so one that fails leaves out those after it,
                  // and the cell's text is still written.
                  f.Step([&] {
                    src.SetTypeNumberDecimal(".");
                    src.SetTypeNumberLeadingZero(1);
                    src.SetTypeNumberNegStyle(2);
                    src.SetTypeNumberSeparator(",");
                    src.SetTypeNumberDecPlaces(0);
                    src.SetTypeNumberShowSep(true);
                  });
                  f.PutText(r, c, f.Text());
                }
                f.FormatCell(r, c, kHAlignRight);
              }
              // Compares the text, not the number: exactly "0.000000" is blanked, while "0" stays.
              // The value is read afresh because the settings above may have changed it.
              if (f.Value() == "0.000000") f.PutText(r, c, "");
              break;
            case 6: {
              const bool isText = f.IsText(r, c);
              if (!empty) {
                if (weighted) {
                  f.PutText(r, c, value);
                  f.FormatCell(r, c, kHAlignRight);
                  f.NumberFormat("#,###,###,###");
                } else {
                  f.FormatCell(r, c, kHAlignRight);
                  f.PutText(r, c, f.Text());
                }
              }
              ClearZeroColumn6(f, r, c, isText, value);
              break;
            }
            case 7:
              if (!empty) {
                f.PutText(r, c, f.Text());
                f.FormatCell(r, c, weighted ? kHAlignRight : kHAlignLeft);
              }
              break;
            case 8:
              if (!empty) {
                f.PutText(r, 8, f.Text());
                f.FormatCell(r, 8, kHAlignLeft);
              }
              break;
            case 9:
              // Waits for column 9 because it overwrites column 8, which that column's own rule
              // has handled by then. The test relies on column 1 being in the grid already.
              if (f.GridTextContains(r, 1, "Totals/Weighted")) {
                f.PutText(r, 8, "Pool");
                f.FormatCell(r, 8, kHAlignRight);
                f.PutText(r, 9, "Index==>");
                f.FormatCell(r, 9, kHAlignLeft);
              } else if (!empty) {
                f.PutText(r, 9, f.Text());
                f.FormatCell(r, 9, kHAlignRight);
              }
              break;
            default:  // 10 and 11
              if (!empty) {
                f.PutText(r, c, f.Text());
                f.FormatCell(r, c, kHAlignRight);
              }
              break;
          }
        }
      }
      if (endRow) break;
      if (c == 1 && f.GridTextContains(r, 1, "GRAND TOTAL INVENTORY DOLLARS")) lastFull = r;
    }
  }
  if (weighted) {
    f.PagedLayout(1.0, 1.0, 0.4, 6);
  } else {
    // Done in two halves because PagedFooter adds page numbers only when noPages23 is above 1, so
    // the count has to be set before it. Through ImportIpicReportsWorkbook it is already at least
    // 1; the fallback serves a direct call that finds 0.
    f.PagedSetup(1.0, 1.0, 0.4);
    PageCountLogLine(3, true);
    if (g.noPages23 == 0) g.noPages23 = Report23PageCount(f.usedRows);
    PageCountLogLine(3, true);
    f.PagedFooter();
    f.Step([&] { grid.Refresh(); });
  }
  return f.Finish();
}

}  // namespace

Integer Report23PageCount(Long usedRows) {
  // 65 rows give 1 page, 66 give 66 / 65 + 1 = 2, and 130 give 3. The cap is applied before the
  // cast to Integer.
  return static_cast<Integer>(usedRows > 65 ? std::min<Long>(usedRows / 65 + 1, 32767) : 1);
}

ImportResult ImportReport23SCost(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report23S(fpSpread1, F1Book1, false);
}

ImportResult ImportReport23SRetail(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report23S(fpSpread1, F1Book1, true);
}

ImportResult ImportReport23(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report23(fpSpread1, F1Book1, false);
}

ImportResult ImportReport23BlsWeights(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Report23(fpSpread1, F1Book1, true);
}

}  // namespace tw
