// The Report 16 column map, the heading texts, widths, formats and the report catalog.
#include <gtest/gtest.h>

#include <cctype>

#include "core/helpers/number_helpers.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/logic/report_catalog.h"

namespace tw {
namespace {

// One expected layout: a variant of the report and where each of its 23 logical columns must land.
// The variant's three flags are, in order, retail, UNICAP and layer pricing method 5.
struct VariantColumns {
  const char* name;
  Report16Variant variant;
  // From element 1 on, a 0 means the variant does not show that column, and the later ones move
  // left. In R-4 column 7 is 0, so column 8 lands in grid column 7.
  std::array<int, 24> grid;  // element k: grid column of logical column k (element 0 unused)
  // Equals the number of nonzero elements in the grid array: C-4 has zeros for 10 of the 23
  // columns, which leaves 13.
  int shown;
};

// The grid column of every logical column in the eight variants (R retail, C cost; U with
// UNICAP; 5 layer pricing method 5, 4 below 5).
const VariantColumns kTable[] = {
    {"R-5", {true, false, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0}, 19},
    {"R-4", {true, false, false}, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0}, 18},
    {"RU5", {true, true, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 23},
    {"RU4", {true, true, false}, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}, 22},
    {"C-5", {false, false, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 10, 0, 0, 11, 12, 13, 0, 14, 0, 0}, 14},
    {"C-4", {false, false, false}, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 0, 0, 0, 0, 9, 0, 0, 10, 11, 12, 0, 13, 0, 0}, 13},
    {"CU5", {false, true, true}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10, 11, 12, 0, 0, 13, 14, 15, 0, 16, 17, 18}, 18},
    {"CU4", {false, true, false}, {0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 0, 0, 9, 10, 11, 0, 0, 12, 13, 14, 0, 15, 16, 17}, 17},
};

// Checks the map column by column against the table, then checks the shown count, which comes from
// a separate function and has to agree with the map.
TEST(Report16Columns, MapAndShownColumnsFollowTheTable) {
  for (const VariantColumns& v : kTable) {
    const Report16Map map = BuildReport16ColumnMap(v.variant);
    for (int k = 1; k <= 23; ++k) EXPECT_EQ(map(k), v.grid[static_cast<size_t>(k)]) << v.name << " column " << k;
    EXPECT_EQ(Report16ShownColumns(v.variant), v.shown) << v.name;
    // The shown columns are 1..n without gaps.
    std::vector<int> used;
    for (int k = 1; k <= 23; ++k) if (map(k) != 0) used.push_back(map(k));
    // Once sorted, element i must be i + 1, so a repeated grid column fails just as a gap does:
    // {1, 2, 2} gives 2 where 3 is due.
    std::sort(used.begin(), used.end());
    for (size_t i = 0; i < used.size(); ++i) EXPECT_EQ(used[i], static_cast<int>(i + 1)) << v.name;
  }
}

// Headings are compared with their padding spaces, so a change of one blank fails.
TEST(Report16Columns, HeadingTextsAreExact) {
  const Report16Variant cost{false, false, false}, retail{true, false, false}, unicap{false, true, false};
  struct Case {
    Report16Column k;
    Report16Variant v;
    const char* r4;
    const char* r5;
    const char* r6;
  };
  // A column whose wording depends on the variant has a row for each wording. ColLifoReserve, for
  // example, starts one row lower without UNICAP, because the "W/O UNICAP" line falls away.
  const Case cases[] = {
      {ColPeriod, cost, " ", " ", "PERIOD"},
      {ColCurrentYearCost, retail, " RETAIL  ", "CURRENT", "YEAR COST"},
      {ColCurYrDeflatorIndex, cost, " CUR. YR. ", " DEFLATOR ", "  INDEX"},
      {ColCumDeflatorIndex, cost, " CUMLTV.", " DEFLATOR ", " INDEX"},
      {ColInventoryAtBase, cost, " INVENTORY ", "  AT BASE ", "  PRICES"},
      {ColChangeAtBase, cost, "  INC(DEC) ", "  AT BASE ", "  PRICES"},
      {ColCurYrInflatorIndex, cost, " CUR. YR.", " INFLATOR ", "  INDEX"},
      {ColCumInflatorIndex, cost, " CUMLTV.", " INFLATOR ", "  INDEX"},
      {ColLayerChange, cost, " ", "   PRICED ", "  INC(DEC)"},
      {ColLayerChange, retail, " ", " INC(DEC) ", " AT RETAIL "},
      {ColLifoCostComp, retail, "  LIFO ", "  COST", "  COMP"},
      {ColLayerChangeAtCost, retail, " ", "  INC(DEC)", "  AT COST"},
      {ColUnicapRate, unicap, " ", "  UNICAP ", "   RATE"},
      {ColUnicapCostsApplied, unicap, "  UNICAP ", "   COSTS", "  APPLIED"},
      {ColLifoInventory, unicap, "    LIFO     ", " INVENTORY ", "PLUS UNICAP"},
      {ColLifoInventory, cost, "             ", "    LIFO     ", " INVENTORY "},
      {ColCostFifoInventory, retail, "   COST    ", "   FIFO    ", " INVENTORY "},
      {ColFifoCostComp, retail, "  FIFO ", "  COST", "  COMP"},
      {ColLifoReserve, unicap, "  LIFO", "  RESERVE  ", "W/O UNICAP"},
      {ColLifoReserve, cost, " ", "  LIFO", "  RESERVE  "},
      {ColLifoExpense, unicap, " ", "  LIFO", "  EXPENSE  "},
      {ColLayerAtBase, cost, " ", "  LAYER", "  AT BASE "},
      {ColLayerAtRetail, retail, " ", "  LAYER", " AT RETAIL "},
      {ColLayerAtCost, unicap, "LAYER AT ", "COST BEFORE", " UNICAP  "},
      {ColLayerAtCost, cost, "", " LAYER AT ", "  COST  "},
      {ColUnicapLayer, unicap, "  UNICAP ", "  COSTS", " APPLIED"},
      {ColLayerWithUnicap, unicap, "    LAYER ", "  INCLUDING", "   UNICAP"},
  };
  for (const Case& c : cases) {
    const Report16Heading h = Report16HeadingOf(c.k, c.v);
    // Must hold even where the first text is blank or empty, as for ColLayerAtCost at cost: the
    // flag cannot be derived from the text.
    EXPECT_TRUE(h.row4Written);
    EXPECT_EQ(h.rows[0], c.r4) << "column " << c.k;
    EXPECT_EQ(h.rows[1], c.r5) << "column " << c.k;
    EXPECT_EQ(h.rows[2], c.r6) << "column " << c.k;
  }
  // The exception to the flag: at cost this heading leaves its first row unwritten, whereas at
  // retail the same row reads " RETAIL  ".
  const Report16Heading costYear = Report16HeadingOf(ColCurrentYearCost, cost);
  EXPECT_FALSE(costYear.row4Written);
  EXPECT_EQ(costYear.rows[1], "CURRENT");
  // This heading takes neither column nor variant. It shares its first two lines with
  // ColLifoInventory under UNICAP; only the third tells "W/O UNICAP" from "PLUS UNICAP".
  const Report16Heading inserted = Report16InsertedHeading();
  EXPECT_EQ(inserted.rows[0], "    LIFO     ");
  EXPECT_EQ(inserted.rows[1], " INVENTORY ");
  EXPECT_EQ(inserted.rows[2], "W/O UNICAP");
}

TEST(Report16Columns, WidthsAndFormatsReachTheGrid) {
  WorkbookGrid book;
  // The logical number serves directly as the grid column here, with no variant map in between, so
  // all the columns can be checked on one sheet.
  for (int k = 2; k <= 23; ++k) {
    const auto c = static_cast<Report16Column>(k);
    FormatGridColumn(book, 1, static_cast<Integer>(k), "", Report16ColumnFormat(c), Report16ColumnWidth(c));
  }
  // The loop starts at 2, so the period column's width is checked on the function alone.
  EXPECT_EQ(Report16ColumnWidth(ColPeriod), 2800);
  // This list and the one below together cover columns 2 to 23 once each; a new column has to join
  // one of them.
  for (int k : {3, 4, 7, 8, 10, 12, 16}) {
    EXPECT_EQ(book.ColWidth(k), 2400) << k;
    EXPECT_EQ(Report16ColumnFormat(static_cast<Report16Column>(k)), "0.000000");
  }
  for (int k : {2, 5, 6, 9, 11, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23}) {
    EXPECT_EQ(book.ColWidth(k), 3100) << k;
    EXPECT_EQ(Report16ColumnFormat(static_cast<Report16Column>(k)), "#,###,###,##0");
  }
  // The cells are given bare numbers, so the texts expected below come from the column formats:
  // six decimals in column 3, whole numbers with separators in column 5, where 1234567.891 rounds
  // up.
  book.SetNumberRC(7, 3, 1.1);
  book.SetNumberRC(7, 5, 1234567.891);
  EXPECT_EQ(book.TextRC(7, 3), "1.100000");
  EXPECT_EQ(book.TextRC(7, 5), "1,234,568");
}

TEST(ReportCatalog, Report16Row) {
  const ReportCatalogEntry& r16 = ReportCatalogFor("16");
  EXPECT_EQ(r16.screen, "frmRpt16");
  EXPECT_EQ(r16.mainWindowTitle, "REPORT 16(Pool Histories)");
  EXPECT_EQ(r16.sheetTitle, "LIFO INVENTORY HISTORY SCHEDULE     REPORT 16");
  // The trailing space is part of the expected title.
  EXPECT_EQ(r16.sheetTitleUnicap, "LIFO HISTORY WITH UNICAP COSTS     REPORT 16 ");
  EXPECT_EQ(r16.printJobAll, "Report16");
  EXPECT_EQ(r16.printJobSelected, "Report16SelectedPools");
  EXPECT_EQ(r16.exportFile, "Report16.xlsx");
  EXPECT_EQ(r16.saveDialogTitle, "Save Report 16 To Excel");
  EXPECT_EQ(r16.autoPrintButtons, (std::vector<String>{"Command4", "Command2"}));
  // Adding or removing a catalog entry means changing this count.
  EXPECT_EQ(ReportCatalog().size(), 10u);
  EXPECT_EQ(ReportCatalogFor("18c").saveDialogTitle, "Save Report 18c To Excel");
  // The key keeps its small "c" while the print job has a capital one, so the job name is not
  // simply "Report" plus the key.
  EXPECT_EQ(ReportCatalogFor("19c").printJobAll, "Report19C");
  // An unknown report number must throw rather than yield some default entry.
  EXPECT_THROW(ReportCatalogFor("99"), BasicError);
}

// Every report screen of the frame has the "&Edit" and "&Help" menus: the Save as Excel
// menu's Alt key is neither E nor H, so that each key opens its own menu at once.
TEST(ReportCatalog, SaveMenuKeyIsNotEditsNorHelps) {
  for (const ReportCatalogEntry& e : ReportCatalog()) {
    const size_t amp = e.saveMenuCaption.find('&');
    // Has to stop the test: npos + 1 wraps round to 0, and the caption's first letter would then
    // be checked as if it were the key.
    ASSERT_NE(amp, String::npos) << e.saveMenuCaption;
    // With "&" as the last character there is no key, and the terminating null would pass both
    // comparisons below.
    ASSERT_LT(amp + 1, e.saveMenuCaption.size()) << e.saveMenuCaption;
    // Upper-casing makes "&e" and "&E" count as the same key; the cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(e.saveMenuCaption[amp + 1])));
    EXPECT_NE(key, 'E') << e.saveMenuCaption;
    EXPECT_NE(key, 'H') << e.saveMenuCaption;
  }
  // The mark stands before the "x", so the key is X although the word begins with E.
  EXPECT_EQ(ReportCatalogFor("16").saveMenuCaption, "Save Report 16 as E&xcel File");
}

}  // namespace
}  // namespace tw
