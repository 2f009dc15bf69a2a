/*
 * Builds a data input sheet in the grid from a report sheet in the component. The sheets are found
 * by name, row 7 tells which of two layouts each has, and both layouts run through Project.
 * Project walks the source rows once, carrying the current pool number and the next output row. A
 * line is written to that output row first and judged afterwards: the row number moves on if
 * column 3 shows something, otherwise the row is cleared and used again.
 */
#include "workbook/import/data_input_sheet_import.h"

#include <algorithm>
#include <cmath>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "workbook/import/ipic_reports_import.h"

namespace tw {
namespace {

// The empty test must come first, as back() on an empty string is undefined.
bool EndsWithMark(const String& text) {
  if (text.empty()) return false;
  const char last = text.back();
  return last == 'X' || last == 'x' || last == '*';
}

// The whole number after the first colon of a "POOL NUMBER:" line; false when none
// follows.
bool PoolNumberAfterColon(const String& text, Long& pool) {
  // Reading stops at the first character that is no digit or after nine digits, which keeps the
  // value within 32 bits: "POOL NUMBER: 12A" gives 12. `pool` is left alone when the result is
  // false.
  size_t i = text.find(':');
  if (i == String::npos) return false;
  ++i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  size_t digits = 0;
  Long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 9) {
    value = value * 10 + (text[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0) return false;
  pool = value;
  return true;
}

ImportResult Project(ExcelFileGrid& src, WorkbookGrid& grid, bool weighted) {
  ImportFrame f(src, grid);
  f.ReadExtents();
  f.Step([&] { grid.SetMaxRow(std::min(f.usedRows + 1, kMaxGridRows)); });
  f.At(1, 1);
  f.PutText(1, 1, "IPIC DATA INPUT SHEET FOR " + f.Text());
  f.Step([&] { grid.SetTextRC(2, 1, "FOR YEAR ENDED: " + g.PeriodName(g.PeriodsClosed + 1)); });
  f.PutText(3, 1, g.LastIpicDataFile());
  f.CentreRows(5, 1, 7, 4);
  const char* headings[3][4] = {{"BLS", "POOL", "YEAR END", ""},
                                {"CATEGORY ", "NUMBER", "INVENTORY", ""},
                                {"NUMBER", "ASSIGNMENT", "BALANCE", "CATEGORY DESCRIPTION"}};
  for (Long r = 5; r <= 7; ++r)
    for (Long c = 1; c <= 4; ++c)
      if (*headings[r - 5][c - 1]) f.PutText(r, c, headings[r - 5][c - 1]);
  for (Long c = 1; c <= 3; ++c) f.Width(c, 1500);
  f.Width(4, 2500);

  const Long dollarsCol = weighted ? 5 : 3;
  // Without BLS weights a run that left dollars out kept its INDEX CATEGORY TOTAL column
  // (5, "TOTAL" in row 7): the category index stands in column 6 then, and a left-out
  // line's reason in column 5 is no caption row.
  f.At(7, 5);
  const Long indexCol = !weighted && f.Text() == "TOTAL" ? 6 : 5;
  Long outRow = 8;
  Long poolNo = 0;
  auto formatAmount = [&](Long row) {
    f.FormatCell(row, 3, kHAlignRight);
    f.NumberFormat("#,###.00");
  };
  // The value of (r, c) read at full precision.
  auto fullValue = [&](Long r, Long c) {
    // Moves the source cursor to the cell and raises its decimals to 12 before reading, so the
    // value isn't taken with the fewer decimals of the sheet's own format. The cursor stays on
    // that cell.
    f.At(r, c);
    f.Step([&] { src.SetTypeNumberDecPlaces(12); });
    return f.Value();
  };

  for (Long r = 8; r <= f.usedRows; ++r) {
    f.At(r, 1);
    const String line = f.Text();
    if (line.find("GRAND TOTAL") != String::npos) {
      double amount = 0;
      const String value = fullValue(r, dollarsCol);
      // Empties the output row first, so that a total left out leaves nothing of an earlier line
      // behind.
      for (Long c = 1; c <= 4; ++c) f.PutText(outRow, c, "");
      if (GrandTotalAmount(value, amount)) {
        formatAmount(outRow);
        f.PutNumber(outRow, 3, amount);
        f.PutText(outRow, 4, line);
        ++outRow;
      } else {
        MsgBox("The grand total in row " + std::to_string(r) + " of the sheet \"" + src.SheetName() +
                   "\" is not a number (\"" + value + "\"); it is left out of the data input sheet.",
               vbOKOnly + vbExclamation, String());
      }
      break;  // everything below the grand total is left out
    }
    bool keep = true;
    if (weighted && line.find("SUM OF REMAINING ITEMS") != String::npos) keep = false;
    if (keep && line.find("POOL NUMBER:") != String::npos) {
      Long pool = 0;
      if (PoolNumberAfterColon(line, pool)) {
        poolNo = pool;
      } else {
        LogTrace(" Import of " + src.SheetName() + ": row " + std::to_string(r) + ": no pool number in \"" + line +
                 "\"; the lines below keep pool " + std::to_string(poolNo));
      }
      keep = false;
    }
    if (keep) {
      f.At(r, 2);
      const String whole = f.Text();
      String code = whole;
      // Takes off one marker at most: "1101>" becomes "1101", and "12]]" becomes "12]". The uncut
      // text stays in `whole` for lines whose weight or balance carries a mark.
      if (!code.empty() && String("^>#[]@").find(code.back()) != String::npos) code.pop_back();
      if (weighted) {
        f.At(r, 3);
        const String weight = f.Text();
        if (EndsWithMark(weight)) {
          code = whole;
          // A weight such as "0.5X" puts just the "X" in column 3. When column 5 is empty, that
          // letter is what keeps the line from being dropped below.
          f.PutText(outRow, 3, String(1, weight.back()));
        }
        f.At(r, 5);
        const String mark = f.Text();
        if (EndsWithMark(mark)) {
          code = whole;
          f.Step([&] { src.SetCellType(ExcelFileGrid::kCellTypeStaticText); });
          f.PutText(outRow, 3, mark);
        }
      }
      f.PutText(outRow, 1, code);
      // A line without a category number gets no pool number either.
      f.PutText(outRow, 2, code.empty() ? String() : std::to_string(poolNo));
      if (weighted) {
        f.At(r, 5);
        const String value = f.Value();
        if (value == "x" || value == "X") {
          f.PutText(outRow, 3, f.Text());
        } else if (!value.empty()) {
          const String full = fullValue(r, 5);
          formatAmount(outRow);
          f.PutNumber(outRow, 3, LeadingNumber(full));
        }
      } else {
        f.At(r, 3);
        // With no value, or with a text in the index column, column 3 stays empty and the line is
        // dropped at the end of the round.
        if (!f.Value().empty() && !f.IsText(r, indexCol)) {
          const String full = fullValue(r, 3);
          formatAmount(outRow);
          f.PutNumber(outRow, 3, LeadingNumber(full));
        }
      }
      f.PutText(outRow, 4, line);
    }
    // End of the line: a line without a balance is dropped, its output row cleared.
    const String shown = f.GridText(outRow, 3);
    if (shown.empty()) {
      // The next line reuses this output row, so a leftover here would mix into it.
      for (Long c = 1; c <= 4; ++c) f.PutText(outRow, c, "");
    } else if (weighted && (shown == "x" || shown == "X")) {
      ++outRow;
    } else {
      // The number format applies to the selection, so the cell must be selected first.
      f.Step([&] { grid.SetSelection(outRow, 3, outRow, 3); });
      f.Step([&] { grid.PlaceActiveCell(outRow, 3); });
      f.NumberFormat("#,###.00");
      ++outRow;
    }
    if (outRow > kMaxGridRows) break;
  }
  // Comes after the last row is written, because the page count is worked out from the grid's last
  // used row.
  f.PagedLayout(1.0, 1.0, 0.4, weighted ? 4 : 5);
  f.Step([&] { grid.Refresh(); });
  return f.Finish();
}

}  // namespace

bool GrandTotalAmount(const String& text, double& amount) {
  // A trailing minus counts as a leading one; a percentage is no amount.
  String s;
  for (char c : text)
    if (c != ' ' && c != '\t') s.push_back(c);
  if (s.find('%') != String::npos) return false;
  // With blanks gone, "1,250.00 -" has become "1,250.00-" and turns into "-1,250.00" here. A lone
  // "-" is too short to be turned round, and a text that already starts with a minus is left as it
  // is.
  if (s.size() >= 2 && s.back() == '-' && s.front() != '-') s = "-" + s.substr(0, s.size() - 1);
  double value = 0;
  if (!TextShowsNumber(s, value) || !std::isfinite(value)) return false;
  amount = value;
  return true;
}

ImportResult ImportIpicDataInputSheetWeighted(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Project(fpSpread1, F1Book1, true);
}

ImportResult ImportIpicDataInputSheet(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1) {
  return Project(fpSpread1, F1Book1, false);
}

// Moves the component's active sheet and cursor as it goes and doesn't put them back. The calls
// made here aren't trapped, so an error in one reaches the caller.
bool ForEachReport23Sheet(ExcelFileGrid& fpSpread1, const std::function<void(bool weighted)>& project) {
  bool found = false;
  for (Long s = 1; s <= fpSpread1.SheetCount(); ++s) {
    fpSpread1.SetActiveSheetNumber(s);
    if (!IsReportName(fpSpread1.SheetName(), "Report 23")) continue;
    found = true;
    fpSpread1.SetRow(7);
    fpSpread1.SetCol(3);
    project(fpSpread1.Text() == "WEIGHT");
  }
  return found;
}

bool ProjectFromReport23Sheets(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1, ImportResult* result) {
  return ForEachReport23Sheet(fpSpread1, [&](bool weighted) {
    const ImportResult r = weighted ? ImportIpicDataInputSheetWeighted(fpSpread1, F1Book1)
                                    : ImportIpicDataInputSheet(fpSpread1, F1Book1);
    if (result) result->Add(r);
  });
}

}  // namespace tw
