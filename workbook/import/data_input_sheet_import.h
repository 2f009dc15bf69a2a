// Projecting a new IPIC data input sheet from the "Report 23" sheet of an earlier IPIC
// reports workbook: one output row per inventory line, from row 8 on, with the BLS
// category number (column 1), the pool number (2), the year-end balance (3, "#,###.00",
// right-aligned, or a marker text) and the category description (4), under the titles
// "IPIC DATA INPUT SHEET FOR " + the report's row 1, "FOR YEAR ENDED: " + the label of the
// next period to close, the IPIC data file LastIpicDataFile, and the headings of rows 5 to 7.
//
//   - A "POOL NUMBER:" line sets the pool of the lines after it: the whole number after
//     the colon ("POOL NUMBER: 123" is 123; one that is no number keeps the last pool,
//     with a line in the problem log).
//   - A category number loses one trailing marker (^ > # [ ] @).
//   - The grand total ("GRAND TOTAL" in column 1) writes its balance in column 3 and its
//     label in column 4, and ends the sheet. Its balance is read by our own rule: blanks,
//     "$" and "," passed over, "-" or brackets for a negative; a total that reads as no
//     number gives one message naming the row, and the total is left out.
//   - A line without a balance is dropped and leaves nothing behind.
//
// Weighted layout (row 7, column 3 reads "WEIGHT"): the balance is column 5; an "x" or
// "X" there keeps the line with that letter; a weight or balance ending in X, x or *
// keeps the whole category number and shows the mark; "SUM OF REMAINING ITEMS" lines are
// left out. Plain layout: the balance is column 3, left out when column 5 holds a text.
#pragma once

#include <functional>

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/import/import_frame.h"

namespace tw {

ImportResult ImportIpicDataInputSheetWeighted(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);
ImportResult ImportIpicDataInputSheet(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1);

// Every sheet of fpSpread1 named "Report 23" or "Report 23 ", in order, made the active sheet
// with the cursor on row 7, column 3, and handed to `project` with its layout: weighted when
// that cell reads "WEIGHT". False when the workbook has no such sheet.
bool ForEachReport23Sheet(ExcelFileGrid& fpSpread1, const std::function<void(bool weighted)>& project);

// The data input screen's projection: every sheet of the workbook fpSpread1 holds named
// "Report 23" or "Report 23 " is projected into F1Book1's current sheet, by the weighted
// member when its row 7, column 3 reads "WEIGHT", else by the plain one. False when the
// workbook has no such sheet (the grid keeps what it held).
bool ProjectFromReport23Sheets(ExcelFileGrid& fpSpread1, WorkbookGrid& F1Book1, ImportResult* result = nullptr);

// The grand total's balance as the projection reads it; false for a text that reads as
// no number.
bool GrandTotalAmount(const String& text, double& amount);

}  // namespace tw
