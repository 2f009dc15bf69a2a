// The IPIC reports workbook of the benchmarks, at the size of a dual-index run: Reports 23S
// and 23S-I of 150 pools, Reports 23 and 23-I of 5,000 rows by 11 columns (BLS weights),
// Reports 24 and 24-I of 1,500 rows by 12 columns, Report 25 of 200 rows and Report 26.
#pragma once
#include <string>

#include "bench/bench_support.h"
#include "platform/grid/workbook_grid.h"

namespace tw::bench {

using tw::Long;

// Works through the selection of the current sheet, and leaves these cells selected. Rows r1 to r2
// are both included.
inline void Format(tw::WorkbookGrid& g, Long r1, Long c, Long r2, const char* picture) {
  g.SetSelection(r1, c, r2, c);
  g.SetNumberFormat(picture);
}

// Fills the current sheet's three title rows, then headings from headingFirst down to row 7.
// Reports whose data starts above row 8 must call this first and write over the headings they do
// not want.
inline void Titles(tw::WorkbookGrid& g, Long headingFirst, Long cols) {
  g.SetTextRC(1, 1, "ACME HARDWARE");
  g.SetTextRC(2, 1, "IPIC LIFO INDEX CALCULATION");
  g.SetTextRC(3, 1, "FOR THE YEAR ENDED 12/31/2008");
  for (Long r = headingFirst; r <= 7; ++r)
    for (Long c = 1; c <= cols; ++c) g.SetTextRC(r, c, "HEAD " + std::to_string(c));
  for (Long c = 1; c <= cols; ++c) g.SetColWidthTwips(c, 1100 + 60 * c);
}

inline void Report23S(tw::WorkbookGrid& g) {
  Titles(g, 5, 10);
  // Pools 1 to 150 take rows 8 to 157, and row 158 is the total line. Only its label is written,
  // but the number formats below reach it too.
  const Long last = 8 + 150;
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, std::to_string(r - 7));
    g.SetTextRC(r, 2, "POOL " + std::to_string(r - 7));
    // Columns 4 to 6 hold index-like values, 1.008 in row 8 up to 1.157 in row 157; the others
    // hold amounts, 9,876 in row 8.
    for (Long c = 3; c <= 10; ++c) g.SetNumberRC(r, c, (c == 4 || c == 5 || c == 6) ? 1.0 + r / 1000.0 : r * 1234.5);
  }
  for (Long c = 3; c <= 10; ++c) Format(g, 8, c, last, c == 4 || c == 5 || c == 6 ? "0.000000" : "#,##0");
  g.SetTextRC(last, 2, "  Total/Averages");
  g.SetTextRC(last + 1, 1, "Notes: FIFO pools are not indexed.");
}

inline void Report23(tw::WorkbookGrid& g) {
  Titles(g, 4, 11);
  // One past the last data row: 5,000 rows fill 8 to 5007, and 300 in a smoke run fill 8 to 307.
  const Long last = 8 + tw::bench::FixtureSize(5000, 300);
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, "CATEGORY " + std::to_string(r));
    g.SetTextRC(r, 2, std::to_string(1000 + r));
    // Stored as text although it looks like a number, as are columns 2, 6 and 8; the number
    // formats below therefore leave these columns out.
    g.SetTextRC(r, 3, "0.1234");
    g.SetNumberRC(r, 4, 1.0 + r / 100000.0);
    g.SetNumberRC(r, 5, r * 321.0);
    g.SetTextRC(r, 6, "1.25%");
    g.SetNumberRC(r, 7, r * 17.0);
    g.SetTextRC(r, 8, std::to_string(r % 40));
    g.SetNumberRC(r, 9, 0.25 + r / 1e6);
    g.SetNumberRC(r, 10, 1.05 + r / 1e6);
    g.SetNumberRC(r, 11, r * 19.0);
  }
  for (Long c : {4L, 9L, 10L}) Format(g, 8, c, last, "0.000000");
  for (Long c : {5L, 7L, 11L}) Format(g, 8, c, last, "#,##0");
}

inline void Report24(tw::WorkbookGrid& g) {
  Titles(g, 4, 12);
  // Blanks the "HEAD 12" that Titles has just written in the lowest heading row.
  g.SetTextRC(7, 12, "");
  const Long last = 8 + tw::bench::FixtureSize(1500, 100);
  for (Long r = 8; r < last; ++r) {
    g.SetTextRC(r, 1, "CATEGORY " + std::to_string(r));
    g.SetTextRC(r, 2, std::to_string(1000 + r));
    g.SetTextRC(r, 3, "0.1234");
    for (Long c = 4; c <= 11; ++c) g.SetNumberRC(r, c, 100.0 + (r + c) / 10.0);
    g.SetTextRC(r, 12, "CPI used");
  }
  for (Long c = 4; c <= 11; ++c) Format(g, 8, c, last, c <= 5 ? "0.000" : "0.000000");
}

inline void Report25(tw::WorkbookGrid& g) {
  Titles(g, 5, 6);
  // Data starts in row 7, so it replaces the last heading row in all six columns.
  for (Long r = 7; r < 7 + 200; ++r) {
    for (Long c = 1; c <= 5; ++c) g.SetTextRC(r, c, "CELL " + std::to_string(r * c));
    g.SetNumberRC(r, 6, r * 1000.0);
  }
  Format(g, 7, 6, 207, "#,###");
}

inline void Report26(tw::WorkbookGrid& g) {
  Titles(g, 4, 4);
  // Replaces one heading cell. The groups from row 6 then cover headings in columns 1, 3 and 4,
  // while column 2 keeps its own down to row 7.
  g.SetTextRC(5, 1, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:");
  for (Long r = 6; r < 6 + 60; ++r) {
    g.SetTextRC(r, 1, "GROUP " + std::to_string(r));
    g.SetNumberRC(r, 3, r * 5000.0);
    // A fraction that the percent format multiplies by 100: row 6 holds 0.006, or 0.6%, and row 65
    // holds 6.5%.
    g.SetNumberRC(r, 4, r / 1000.0);
  }
  Format(g, 6, 4, 66, "#.0%");
}

inline void DualIndexWorkbook(tw::WorkbookGrid& g) {
  const char* names[] = {"Report 23S", "Report 23", "Report 24", "Report 23S-I",
                         "Report 23-I", "Report 24-I", "Report 25", "Report 26"};
  g.SetNumSheets(8);
  for (Long s = 1; s <= 8; ++s) {
    g.SetSheetName(s, names[s - 1]);
    // The report functions write to whichever sheet is current, so each sheet is selected before
    // it is filled. Sheets 4 to 6 get the same contents as 1 to 3 under their "-I" names.
    g.SetSheet(s);
    switch (s) {
      case 1:
      case 4: Report23S(g); break;
      case 2:
      case 5: Report23(g); break;
      case 3:
      case 6: Report24(g); break;
      case 7: Report25(g); break;
      default: Report26(g); break;
    }
  }
  // Leaves the first sheet current, not the last one filled.
  g.SetSheet(1);
}

}  // namespace tw::bench
