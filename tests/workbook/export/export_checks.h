// Checks of a formatted component sheet, cell by cell, and the small report sheets the
// formatter tests share.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/grid/workbook_grid.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw::exportcheck {

constexpr Long kT = 5, kN = 13, kP = 14;  // static text, number, percent

// What one cell of the component must hold. type -1, format nullptr, align -1, bold -1:
// not checked.
struct Cell {
  enum class Kind { kEmpty, kNumber, kText };
  Long r, c;
  Long type;
  Kind kind;
  double number;
  const char* text;
  const char* format;
  int align;  // 0 left (or not set), 1 right, 2 centre
  int bold;
};
using V = Cell::Kind;

inline void CheckCells(ExcelFileGrid& t, Long sheet, std::initializer_list<Cell> cells) {
  t.SetActiveSheetNumber(sheet);
  for (const Cell& e : cells) {
    SCOPED_TRACE("cell (" + std::to_string(e.r) + ", " + std::to_string(e.c) + ")");
    t.SetRow(e.r);
    t.SetCol(e.c);
    if (e.type >= 0) {
      EXPECT_EQ(t.CellType(), e.type);
    }
    SpreadCellValue v;
    const bool held = t.ReadCellText(e.c, e.r, v);
    switch (e.kind) {
      case V::kEmpty: EXPECT_FALSE(held) << (v.IsText() ? v.text : std::to_string(v.number)); break;
      case V::kNumber:
        EXPECT_TRUE(v.IsNumber()) << v.text;
        EXPECT_NEAR(v.number, e.number, 1e-9);
        break;
      case V::kText:
        EXPECT_TRUE(v.IsText()) << v.number;
        EXPECT_EQ(v.text, e.text);
        break;
    }
    const WorkbookGrid& b = t.Book();
    const GridStyle& style = b.StyleById(b.SheetData(sheet).EffectiveStyleId(e.r, e.c));
    if (e.format) {
      EXPECT_EQ(style.number_format, e.format);
    }
    if (e.align >= 0) {
      EXPECT_EQ(t.TypeHAlign(), e.align);
    }
    if (e.bold >= 0) {
      EXPECT_EQ(style.bold, e.bold == 1);
    }
  }
}

// A width in twips as the component's characters.
inline double WidthOf(Long twips) { return static_cast<double>(twips) / GridTwipsPerCharacter(); }

inline void Titles(WorkbookGrid& g, const char* report) {
  g.SetTextRC(1, 1, "ACME HARDWARE");
  g.SetTextRC(2, 1, report);
  g.SetTextRC(3, 1, "FOR THE YEAR ENDED 12/31/2008");
}

inline void Headings(WorkbookGrid& g, Long first, Long last, Long cols) {
  for (Long r = first; r <= last; ++r)
    for (Long c = 1; c <= cols; ++c) g.SetTextRC(r, c, "H" + std::to_string(r) + "." + std::to_string(c));
}

// Column c is 1200 + 100 c twips wide.
inline void Widths(WorkbookGrid& g, Long cols) {
  for (Long c = 1; c <= cols; ++c) g.SetColWidthTwips(c, 1200 + 100 * c);
}

inline void NumberWithFormat(WorkbookGrid& g, Long r, Long c, double v, const char* format) {
  g.SetNumberRC(r, c, v);
  g.SetSelection(r, c, r, c);
  g.SetNumberFormat(format);
}

// Report 26's sheet: section headings, pool lines, a note in capitals, lines without
// labels, a text in an amount column.
inline void Report26Sheet(WorkbookGrid& g) {
  Titles(g, "IPIC POOLING METHOD    REPORT 26");
  g.SetTextRC(5, 1, "CURRENT-YEAR COST FOR EXISTING LIFO POOLS:");
  g.SetNumberRC(5, 3, 5);
  g.SetTextRC(6, 1, "HARDWARE");
  g.SetNumberRC(6, 3, 1000);
  NumberWithFormat(g, 6, 4, 0.237, "#.0%");
  g.SetNumberRC(6, 5, 3);
  g.SetTextRC(7, 1, "NOTE: SHARES OVER 5%");
  g.SetNumberRC(7, 3, 7);
  g.SetTextRC(8, 1, "No pools");
  g.SetNumberRC(8, 3, 8);
  g.SetTextRC(9, 2, "Pool 3");
  g.SetNumberRC(9, 3, 700);
  g.SetNumberRC(9, 4, 0);
  g.SetNumberRC(10, 3, 9);
  g.SetNumberRC(10, 4, -0.1);
  g.SetTextRC(11, 1, "HEADED");
  g.SetTextRC(11, 3, "AMOUNT");
  Widths(g, 5);
}

}  // namespace tw::exportcheck
