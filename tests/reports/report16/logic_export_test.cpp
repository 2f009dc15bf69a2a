// Writing the Report 16 workbook through the formatters, and reading the file back with
// independent readers (openpyxl; LibreOffice when it is installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/support/history_company.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_export.h"
#include "tests/platform/fs/temp_dir.h"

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
  void BuildCompany(bool retail, bool unicap, int method = SingleIndex) {
    histco::CompanyShape shape;
    shape.periodsClosed = 4;
    shape.retail = retail;
    shape.method = method;
    shape.unicapMode = unicap ? UnicapOneRate : UnicapNone;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, 4, 125000.5), histco::GrowingPool("PAINT", 2, 3, 98000.25)};
    histco::WriteCompany(dir.path() + "/", shape);
    g.WithUnicap = unicap ? "T" : " ";
    for (int p = 1; p <= 2; ++p)
      for (int k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.04;
    g.SavingAsExcel = 1;
    ASSERT_TRUE(BuildReport16Workbook(book).completed);
    g.SavingAsExcel = 0;
  }
  testing::TempDir dir;
  WorkbookGrid book;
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
  const Report16ExportResult r = WriteReport16Workbook(book, spread, path);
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
    const Report16ExportResult r = WriteReport16Workbook(book, spread, path);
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

TEST_F(ExportTest, FailedWriteIsReported) {
  BuildCompany(false, false);
  ExcelFileGrid spread;
  const Report16ExportResult r = WriteReport16Workbook(book, spread, dir.path() + "/no such folder/Report16.xlsx");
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
  ASSERT_TRUE(WriteReport16Workbook(book, spread, path).written);
  ASSERT_TRUE(ConvertToCsvInLibreOffice(dir.path(), {"Report16.xlsx"}));
  std::ifstream csv(dir.path() + "/Report16.csv");
  std::string first;
  std::getline(csv, first);
  EXPECT_NE(first.find("HISTORY TEST COMPANY"), std::string::npos) << first;
}

}  // namespace
}  // namespace tw
