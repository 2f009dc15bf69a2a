// The Report 19 formatter on a hand-laid sheet and on Report 19 and Report 19c grids built
// by the Report 19 run over company folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/strings.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/workbook/export/export_checks.h"
#include "workbook/export/report19_export.h"

namespace tw {
namespace {

using namespace exportcheck;

TEST(Report19Export, Report26LayoutWithoutEmptyingRows) {
  WorkbookGrid g;
  Report26Sheet(g);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport19(g, t).ok());
  CheckCells(t, 1,
             {
                 {1, 1, kT, V::kText, 0, "ACME HARDWARE", nullptr, -1, 1},
                 {5, 3, kN, V::kNumber, 5, nullptr, "#,##0", 2, 0},  // kept: no row is emptied
                 {6, 4, kP, V::kNumber, 0.237, nullptr, "0.0%", 2, 0},
                 {7, 3, kN, V::kNumber, 7, nullptr, "#,##0", 2, 0},
                 {9, 4, kN, V::kNumber, 0, nullptr, "#,##0.0", -1, 0},
                 {10, 3, kN, V::kNumber, 9, nullptr, "#,##0", -1, 0},
                 {10, 4, kN, V::kNumber, -0.1, nullptr, "#,##0.0", -1, 0},
                 {11, 3, kN, V::kText, 0, "AMOUNT", "#,##0", -1, 0},
                 {12, 3, kN, V::kEmpty, 0, nullptr, "#,##0", -1, 0},  // the row after: empty, not 0
             });
}

class Report19ExportTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return DateSerial(2025, 3, 14) + 0.5; }); }
  void TearDown() override {
    SetClock(nullptr);
    ResetSharedState();
  }
  String Write(const char* name, const char* company) {
    const String folder = dir.path() + "/" + name + "/";
    std::filesystem::create_directories(folder);
    histco::CompanyShape shape;
    shape.name = company;
    shape.periodsClosed = 3;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   histco::PoolHistory{"GROWING", 1, {500, 600, 700}, {1.0, 1.1, 1.1}}};
    histco::WriteCompany(folder, shape);
    return folder;
  }
  // Every used cell of the grid's current sheet reaches the component as the grid holds
  // it: a number as that number, a text as that text, an empty cell empty.
  void ExpectEveryCellKept(WorkbookGrid& book, ExcelFileGrid& t) {
    for (Long r = 1; r <= book.LastUsedRow() + 1; ++r) {
      for (Long c = 1; c <= book.LastCol(); ++c) {
        SCOPED_TRACE("cell (" + std::to_string(r) + ", " + std::to_string(c) + ")");
        SpreadCellValue v;
        const bool held = t.ReadCellText(c, r, v);
        switch (book.CellTypeRC(r, c)) {
          case GridCellType::kEmpty: EXPECT_FALSE(held); break;
          case GridCellType::kNumber:
            if (r <= 4 || c <= 2) {
              EXPECT_EQ(v.text, book.TextRC(r, c));
            } else {
              EXPECT_TRUE(v.IsNumber());
              EXPECT_EQ(v.number, book.NumberRC(r, c));
            }
            break;
          case GridCellType::kText:
            // A text stays that text: nothing reads a heading or a note as a figure.
            EXPECT_FALSE(v.IsNumber()) << book.TextRC(r, c);
            EXPECT_EQ(v.text, book.TextRC(r, c));
            break;
        }
      }
    }
  }
  testing::TempDir dir;
  WorkbookGrid book;
};

TEST_F(Report19ExportTest, Report19Grid) {
  Write("co", "EXAMPLE CO");  // written and loaded
  Report19Selection s;
  s.yearOption = 1;
  s.rowsForPools = true;
  const Report19Parameters p = Report19ParametersOf(s, g.PeriodsClosed, false, g.PoolCount, false, false);
  ASSERT_TRUE(RunReport19(book, p).completed);
  ExcelFileGrid t;
  const ExportFormatResult r = ExportReport19(book, t);
  ASSERT_TRUE(r.ok()) << r.firstError;
  ExpectEveryCellKept(book, t);
  // The headings of rows 7 to 9 keep their words; amounts are numbers; titles bold.
  CheckCells(t, 1,
             {
                 {1, 1, kT, V::kText, 0, "EXAMPLE CO", nullptr, -1, 1},
                 {8, 3, kN, V::kText, 0, "INFLATION", nullptr, 2, 0},
                 {9, 1, kT, V::kText, 0, "NO.", nullptr, -1, 0},
                 {10, 2, kT, V::kText, 0, "SHRINKING", nullptr, -1, 0},
             });
  t.SetRow(10);
  t.SetCol(3);
  EXPECT_EQ(t.CellType(), kN);
  EXPECT_EQ(t.FontName(), "Arial");
}

// Notes typed over the figures of a Report 19 sheet reach the workbook as typed: "00417" is
// no 417, "8.5%" no 0.085, "7,531" no 7531, "$(12)" no -12.
TEST_F(Report19ExportTest, NotesTypedOnTheSheetStayTexts) {
  Write("co", "EXAMPLE CO");
  Report19Selection sel;
  sel.yearOption = 1;
  sel.rowsForPools = true;
  const Report19Parameters p = Report19ParametersOf(sel, g.PeriodsClosed, false, g.PoolCount, false, false);
  ASSERT_TRUE(RunReport19(book, p).completed);
  const char* notes[] = {"00417", "8.5%", "7,531", "$(12)"};
  for (Long c = 3; c <= 6; ++c) book.SetTextRC(10, c, notes[c - 3]);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport19(book, t).ok());
  ExpectEveryCellKept(book, t);
  for (Long c = 3; c <= 6; ++c) {
    SpreadCellValue v;
    ASSERT_TRUE(t.ReadCellText(c, 10, v));
    EXPECT_FALSE(v.IsNumber()) << notes[c - 3];
    EXPECT_EQ(v.text, notes[c - 3]);
  }
}

TEST_F(Report19ExportTest, Report19cGrid) {
  const String home = Write("home", "HOME CO");
  const String a = Write("a", "ALPHA CO");
  const String c = Write("c", "CHARLIE CO");
  g.ConsolCompanyPaths(0) = a;
  g.ConsolPeriodIndex(0) = 3;
  g.ConsolCompanyPaths(1) = c;
  g.ConsolPeriodIndex(1) = 3;
  g.ConsolSavedCompany(1) = home;
  g.ConsolSavedCompany(2) = "2";
  g.ConsolidatedReport19 = 1;
  g.DiskDriveDefault = c;
  Report19Parameters p;
  p.firstPool = 1;
  p.rowsFor = "P";
  ASSERT_TRUE(RunReport19(book, p).completed);
  for (Long sheet = 1; sheet <= 2; ++sheet) {
    SCOPED_TRACE(sheet);
    book.SetSheet(sheet);
    ExcelFileGrid t;
    ASSERT_TRUE(ExportReport19(book, t).ok());
    ExpectEveryCellKept(book, t);
    CheckCells(t, 1, {{2, 1, kT, V::kText, 0, "BREAKDOWN OF LIFO EXPENSE COMPONENTS    REPORT 19c ", nullptr, -1, 1}});
  }
  book.SetSheet(1);
  ExcelFileGrid t;
  ASSERT_TRUE(ExportReport19(book, t).ok());
  CheckCells(t, 1,
             {
                 {10, 1, kT, V::kText, 0, "ALPHA CO 12/31/2003", nullptr, -1, 0},
                 {13, 2, kT, V::kText, 0, "  TOTAL", nullptr, -1, 0},
             });
}

}  // namespace
}  // namespace tw
