// Writing the Report 16 workbook through the formatters, and reading the file back with
// independent readers (openpyxl; LibreOffice when it is installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/basic/dates.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/support/history_company.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_export.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/text_digest.h"
#include "tests/support/whole_output.h"

namespace tw {
namespace {

bool HavePython() {
  return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0;
}

// Runs a Python check; returns its output (exit status in `status`).
std::string RunPython(const std::string& script, const std::string& args, int& status) {
  testing::TempDir dir;
  const std::string file = dir / "check.py";
  std::ofstream(file) << script;
  const std::string cmd = "/usr/bin/python3 " + file + " " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  status = p ? pclose(p) : -1;
  return out;
}

class ExportTest : public ::testing::Test {
 protected:
  // Builds the export view of a company of two pools.
  // Without `reportable`, the one pool has its base period after the last closed one.
  void BuildCompany(bool retail, bool unicap, int method = SingleIndex, bool reportable = true) {
    histco::CompanyShape shape;
    shape.periodsClosed = 4;
    shape.retail = retail;
    shape.method = method;
    shape.unicapMode = unicap ? UnicapOneRate : UnicapNone;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, 4, 125000.5), histco::GrowingPool("PAINT", 2, 3, 98000.25)};
    if (!reportable) shape.pools = {histco::PoolHistory{"NEW", 5, {}, {}}};
    histco::WriteCompany(dir.path() + "/", shape);
    g.WithUnicap = unicap ? "T" : " ";
    for (int p = 1; p <= 2; ++p)
      for (int k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.04;
    g.SavingAsExcel = 1;
    built = BuildReport16Workbook(book);
    ASSERT_TRUE(built.completed);
    g.SavingAsExcel = 0;
  }
  testing::TempDir dir;
  WorkbookGrid book;
  Report16BuildResult built;  // the last build, with the layout it gave the sheets
};

const char* kOpenpyxlCheck = R"PY(
import sys, openpyxl
path, w1, w2, w1b, w2b = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
wb = openpyxl.load_workbook(path)
fail = []
def check(cond, what):
    if not cond: fail.append(what)
check(wb.sheetnames == ['1', '2', 'Combined'], 'sheets %r' % wb.sheetnames)
for i, ws in enumerate(wb.worksheets):
    name = ws.title
    check(ws['A2'].font.b, name + ' title bold')
    check(ws['A2'].value.startswith('LIFO INVENTORY HISTORY SCHEDULE'), name + ' title')
    check(ws['I6'].value.strip() == 'INVENTORY', name + ' heading %r' % ws['I6'].value)
    check(ws['I6'].alignment.horizontal == 'center', name + ' heading centred')
    check(not ws['I6'].font.b, name + ' heading not bold')
    check(ws['A7'].data_type == 's', name + ' period label is text')
    for col in 'BCDEFGHIJKLM':
        if name == 'Combined' and col == 'C':
            continue  # the combined sheet has no current-year deflator in its first row
        c = ws[col + '7']
        check(isinstance(c.value, (int, float)), name + ' %s7 is a number: %r' % (col, c.value))
    for col in ('DG' if name == 'Combined' else 'CDG'):
        check(ws[col + '7'].number_format == '#,##0.000000', name + ' %s7 six decimals %r' % (col, ws[col + '7'].number_format))
    for col in 'BEFHIJKLM':
        check(ws[col + '7'].number_format == '#,##0', name + ' %s7 no decimals %r' % (col, ws[col + '7'].number_format))
    wa = ws.column_dimensions['A'].width
    wb_ = ws.column_dimensions['B'].width
    ea, eb = (w1, w2) if i == 0 else (w1b, w2b)
    check(abs(wa - ea) < 0.01 and abs(wb_ - eb) < 0.01, name + ' widths %r %r' % (wa, wb_))
    check(ws.print_title_rows in ('4:7', '$4:$7'), name + ' print titles %r' % ws.print_title_rows)
print('\n'.join(fail) if fail else 'OK')
sys.exit(1 if fail else 0)
)PY";

TEST_F(ExportTest, RegularWorkbookReadsBackInOpenpyxl) {
  BuildCompany(false, false);
  ExcelFileGrid spread;
  const String path = dir.path() + "/Report16.xlsx";
  const Report16ExportResult r = WriteReport16Workbook(book, spread, path, built.layout);
  ASSERT_TRUE(r.written) << r.error;
  EXPECT_FALSE(r.byGrid);
  EXPECT_EQ(r.formatFailures, 0) << r.firstFormatError;
  EXPECT_EQ(r.path, path);
  if (!HavePython()) GTEST_SKIP() << "python3-openpyxl is not installed";
  auto excel = [](double chars) { return std::to_string(GridWidthToExcelWidth(ComponentWidthToGridWidth(chars))); };
  int status = 0;
  const std::string out =
      RunPython(kOpenpyxlCheck, path + " " + excel(14) + " " + excel(11) + " " + excel(12) + " " + excel(9.5), status);
  EXPECT_EQ(status, 0) << out;
}

// A pool liquidated to nothing keeps zeros in its inventory at base and in the totals: the
// workbook holds them as numbers, as every other figure, never as the text "0" (read back by
// openpyxl: no cell of the figures' rows holds a text that reads as a number).
TEST_F(ExportTest, ZerosOfALiquidatedPoolAreWrittenAsNumbers) {
  histco::CompanyShape shape;
  shape.periodsClosed = 4;
  shape.pools = {histco::GrowingPool("HARDWARE", 1, 4, 125000.5),
                 histco::PoolHistory{"PLUMBING", 1, {820400, 900000, 0, 0}, {1, 1.02, 1.05, 1.08}}};
  histco::WriteCompany(dir.path() + "/", shape);
  g.SavingAsExcel = 1;
  built = BuildReport16Workbook(book);
  g.SavingAsExcel = 0;
  ASSERT_TRUE(built.completed);
  ExcelFileGrid spread;
  const String path = dir.path() + "/Report16.xlsx";
  const Report16ExportResult r = WriteReport16Workbook(book, spread, path, built.layout);
  ASSERT_TRUE(r.written) << r.error;
  ASSERT_FALSE(r.byGrid);
  if (!HavePython()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const char* check = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
fail = []
zeros = 0
for ws in wb.worksheets:
    for row in ws.iter_rows(min_row=7, min_col=2, max_col=13):
        for c in row:
            if isinstance(c.value, str):
                t = c.value.replace(',', '').strip()
                try:
                    float(t)
                    fail.append('%s!%s holds the text %r' % (ws.title, c.coordinate, c.value))
                except ValueError:
                    pass
            elif ws.title == '2' and c.column == 5 and c.row in (9, 10):
                zeros += 1 if c.value == 0 else 0
if zeros != 2:
    fail.append('pool 2 inventory at base of 2003 and 2004: %d zeros as numbers' % zeros)
print('; '.join(fail) if fail else 'OK')
sys.exit(1 if fail else 0)
)PY";
  int status = 0;
  const std::string out = RunPython(check, path, status);
  EXPECT_EQ(status, 0) << out;
}

TEST_F(ExportTest, LayoutsChooseTheirFormatterOrTheGrid) {
  struct Case {
    bool retail, unicap;
    int method;
    bool byGrid;
    const char* col9;
  };
  const Case cases[] = {
      {true, false, SingleIndex, false, "  COMP"},
      {false, true, SingleIndex, false, "W/O UNICAP"},
      {true, true, SingleIndex, true, "  COMP"},       // retail With UNICAP: the grid writes it
      {false, false, DualIndex, true, "  INC(DEC)"},   // the current-year inflator index is shown
  };
  for (const Case& c : cases) {
    WorkbookGrid fresh;
    book.Reset();
    BuildCompany(c.retail, c.unicap, c.method);
    book.SetSheet(1);
    ASSERT_EQ(book.TextRC(6, 9), c.col9);
    ExcelFileGrid spread;
    const String path = dir.path() + "/out.xlsx";
    const Report16ExportResult r = WriteReport16Workbook(book, spread, path, built.layout);
    ASSERT_TRUE(r.written) << r.error;
    EXPECT_EQ(r.byGrid, c.byGrid) << c.col9;
    // Whichever wrote it, the file reads back with every sheet.
    WorkbookGrid back;
    Integer type = 0;
    ReadWorkbook(back, path, type);
    EXPECT_EQ(back.NumSheets(), 3);
    EXPECT_EQ(back.SheetName(3), "Combined");
    if (!c.byGrid) {
      // The number cells hold numbers.
      EXPECT_EQ(back.SheetData(1).Cell(7, 2)->type, GridCellType::kNumber);
    }
  }
}

// What a workbook read back holds, as text: each sheet's name, size, column widths,
// frozen panes and print settings, its column and row formats, and every cell's value and
// format within its used and formatted area.
std::string StyleText(const WorkbookGrid& book, std::uint32_t id) {
  const GridStyle& f = book.StyleById(id);
  std::ostringstream out;
  out << "[" << f.number_format << "|" << f.font_name << " " << f.font_size << " b" << f.bold << " h" << f.h_align
      << " v" << f.v_align << " fill" << f.fill_pattern << "/" << f.fill_fore << "/" << f.fill_back << " edges"
      << f.border_left.style << f.border_right.style << f.border_top.style << f.border_bottom.style << "]";
  return out.str();
}

std::string WorkbookContentText(const WorkbookGrid& book) {
  std::ostringstream out;
  out.precision(17);
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    const GridSheet& sheet = book.SheetData(s);
    const GridPrintSettings& print = sheet.Print();
    out << "sheet " << sheet.Name() << " " << sheet.MaxRow() << "x" << sheet.MaxCol() << " frozen "
        << sheet.FrozenRowCount() << "," << sheet.FrozenColCount() << " titles " << print.repeat_titles << " range "
        << print.print_range << " landscape " << print.landscape << " paper " << print.paper_size << "\n";
    for (const auto& [col, width] : sheet.ColWidths()) out << " width " << col << " " << width << "\n";
    for (const auto& [col, id] : sheet.ColStyles()) out << " column " << col << " " << StyleText(book, id) << "\n";
    for (const auto& [row, id] : sheet.RowStyles()) out << " row " << row << " " << StyleText(book, id) << "\n";
    const Long rows = std::max(sheet.LastUsedRow(), sheet.LastFormattedRow());
    const Long cols = std::max(sheet.LastUsedCol(), sheet.LastFormattedCol());
    for (Long r = 1; r <= rows; ++r) {
      for (Long c = 1; c <= cols; ++c) {
        out << r << "," << c << " " << StyleText(book, sheet.EffectiveStyleId(r, c));
        if (const GridCell* cell = sheet.Cell(r, c)) {
          if (cell->type == GridCellType::kNumber) out << " n " << cell->number;
          if (cell->type == GridCellType::kText) out << " t \"" << cell->text << "\"";
        }
        out << "\n";
      }
    }
  }
  return out.str();
}

std::string Fnv1aHex(const std::string& text) {
  const std::uint64_t h = testsupport::TextDigest(text);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Every layout a build gives its sheets (the layer methods below and at 5, cost or retail,
// with or without UNICAP) and the workbook without a reportable pool is written as pinned:
// which formatter (or the grid) wrote it, and the file's sheets, cells and formats as read
// back. A layout sent to another formatter, or to none, changes its digest.
TEST_F(ExportTest, EveryLayoutWritesItsPinnedWorkbook) {
  struct Case {
    const char* name;
    bool retail, unicap;
    int method;
    bool reportable;
    const char* digest;
  };
  const Case cases[] = {
      {"cost", false, false, SingleIndex, true, "62923bc2a39cf6d1"},
      {"cost UNICAP", false, true, SingleIndex, true, "b9aa0c49a1622238"},
      {"retail", true, false, SingleIndex, true, "5da6d0f40d00a280"},
      {"retail UNICAP", true, true, SingleIndex, true, "6389f03525dacfa3"},
      {"cost method 5", false, false, DualIndex, true, "76f9e5942eee7d7c"},
      {"cost UNICAP method 5", false, true, DualIndex, true, "d145876675ec6bc0"},
      {"retail method 5", true, false, DualIndex, true, "6bd706c2d9163ca9"},
      {"retail UNICAP method 5", true, true, DualIndex, true, "89d4085334c03e70"},
      {"no reportable pool", false, false, SingleIndex, false, "8f996e0b1cf3f1e2"},
  };
  const ScopedFixedClock clock(DateSerial(2024, 12, 31));
  int index = 0;
  for (const Case& c : cases) {
    ++index;
    book.Reset();
    BuildCompany(c.retail, c.unicap, c.method, c.reportable);
    ExcelFileGrid spread;
    const String path = dir.path() + "/pinned.xlsx";
    const Report16ExportResult r = WriteReport16Workbook(book, spread, path, built.layout);
    ASSERT_TRUE(r.written) << c.name << ": " << r.error;
    WorkbookGrid back;
    Integer type = 0;
    ReadWorkbook(back, path, type);
    const std::string content = "by grid " + std::to_string(r.byGrid) + " format failures " +
                                std::to_string(r.formatFailures) + "\n" + WorkbookContentText(back);
    EXPECT_EQ(Fnv1aHex(content), c.digest) << c.name << " (" << content.size() << " characters)";
    EXPECT_TRUE(testsupport::MatchesWholeOutput(
        content, "tests/reports/report16/whole_output/export_" + std::to_string(index) + ".txt"))
        << c.name;
  }
}

TEST_F(ExportTest, FailedWriteIsReported) {
  BuildCompany(false, false);
  ExcelFileGrid spread;
  const Report16ExportResult r =
      WriteReport16Workbook(book, spread, dir.path() + "/no such folder/Report16.xlsx", built.layout);
  EXPECT_FALSE(r.written);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/no such folder"));
}

// Converts workbooks in `folder` to CSV files beside them with one LibreOffice start: the
// start is what costs (half a minute or more the first time, when the user profile is
// made). The profile is kept beside the test program, so later runs reuse it. A check
// with several workbooks passes them all here rather than starting LibreOffice per file.
bool ConvertToCsvInLibreOffice(const std::string& folder, const std::vector<std::string>& workbooks) {
  const std::string profile = "file://" + (std::filesystem::current_path() / "lo-profile").string();
  std::string cmd = "cd '" + folder + "' && HOME='" + folder + "' soffice -env:UserInstallation=" + profile +
                    " --headless --convert-to csv";
  for (const std::string& w : workbooks) cmd += " '" + w + "'";
  cmd += " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

TEST_F(ExportTest, OpensInLibreOffice) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "LibreOffice is not installed";
  BuildCompany(false, false);
  ExcelFileGrid spread;
  const String path = dir.path() + "/Report16.xlsx";
  ASSERT_TRUE(WriteReport16Workbook(book, spread, path, built.layout).written);
  ASSERT_TRUE(ConvertToCsvInLibreOffice(dir.path(), {"Report16.xlsx"}));
  std::ifstream csv(dir.path() + "/Report16.csv");
  std::string first;
  std::getline(csv, first);
  EXPECT_NE(first.find("HISTORY TEST COMPANY"), std::string::npos) << first;
}

}  // namespace
}  // namespace tw
