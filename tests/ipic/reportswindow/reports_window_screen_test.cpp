// The IPIC reports window on screen: its openers, the close of the period with the inputs
// it handed over, Screen 3, the zoom, Save as Excel. Set TW_IPIC_REPORTS_SHOTS to a folder
// for screenshots of Report 23S with its index block and of Report 23 (run under xvfb-run
// with QT_QPA_PLATFORM=xcb for real fonts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/engine/period_close.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/report_form_frame.h"
#include "shell/logic/auto_print.h"
#include "shell/logic/menu_targets.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/support/company_folder_test.h"

namespace tw {
namespace {

class ReportsWindowTest : public test_support::CompanyFolderTest {
 protected:
  ReportsWindowTest() : CompanyFolderTest("tw_ipicrptswin_") {}
  void SetUp() override {
    CompanyFolderTest::SetUp();
    ClearMenuTargets();
    RegisterIpicReportsScreens();
  }
  void TearDown() override {
    Forms::UnloadAll();
    ClearMenuTargets();
    ClearAutoPrintHandlers();
    ReportFormFrame::SetPrinter(nullptr);
    CompanyFolderTest::TearDown();
  }
  void MakeRun(bool block) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.Multiply80PercentCumulative() = block ? 1 : 0;
  }
  ScriptedDialogs dialogs_;
};

TEST_F(ReportsWindowTest, RunOpenerRendersAndShowsTheCloseButtons) {
  MakeRun(true);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Command3->text(), QStringLiteral("Close 12/31/2004"));
  EXPECT_FALSE(window->Command3->isHidden());
  EXPECT_FALSE(window->Command5->isHidden());
  EXPECT_TRUE(window->Command1->isEnabled());
  EXPECT_EQ(g.IpicYear, 2004);
  EXPECT_TRUE(FileExists(Folder() + "IPICRpts122004.xlp"));
  // The zoom steps by 5 and remembers the zoom before the step.
  window->F1Book1().SetZoomPercent(100);
  for (int i = 0; i < 10; ++i) window->SpinButton1_SpinDown();
  EXPECT_EQ(window->F1Book1().ZoomPercent(), 50);
  EXPECT_EQ(g.PreviousZoom, 55);
  // A second run opens a new window.
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  EXPECT_NE(Forms::Find<frmIpicRpts>(), nullptr);
}

TEST_F(ReportsWindowTest, ViewOnlyOpenHidesTheCloseButtonsAndCancelUnloads) {
  MakeRun(false);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  Forms::UnloadAll();
  g.IpicYear = 0;
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  dialogs_.ExpectOpenFile("Select Desired Year's Reports", Folder() + "IPICRpts122004.xlp");
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Command3->isHidden());
  EXPECT_TRUE(window->Command5->isHidden());
  EXPECT_EQ(window->F1Book1().SheetName(1), "Report 23S");
  Forms::UnloadAll();
  dialogs_.ExpectOpenFileCancel("Select Desired Year's Reports");
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.IpicYear, IpicRunAbandoned);  // the opener of the menus sets it back to 0
  dialogs_.Verify();
}

TEST_F(ReportsWindowTest, CloseFromTheWindowEqualsACloseFromScreen3WithTheSameInputs) {
  // The company closed through the window.
  MakeRun(true);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  const String inputs = g.CurrentInputsFile;
  const std::string handedOver = rwtest::FileBytes(inputs);
  window->Command3_Click();
  QApplication::processEvents();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.QuietMode, 0);
  EXPECT_EQ(g.CurrentInputsFile, inputs);
  const std::string closedByWindow = rwtest::FileBytes(Folder() + "layerhistory.dat");

  // The same company closed as Screen 3 closes it, from the same inputs file.
  const String other = Folder() + "other/";
  std::filesystem::create_directories(other);
  rwtest::WriteTwoPoolCompany(other);
  {
    std::ofstream out(other + "act12_04.prn", std::ios::binary);
    out << handedOver;
  }
  g.CurrentInputsFile = other + "act12_04.prn";
  g.QuietMode = 1;
  ClosePeriod();
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(rwtest::FileBytes(other + "layerhistory.dat"), closedByWindow);
}

TEST_F(ReportsWindowTest, CloseLeavesItsTraceInTheProblemLog) {
  MakeRun(false);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);  // the problem log is kept in the current folder
  ASSERT_TRUE(OpenProblemLogForOutput());
  const String logPath = ProblemLogPath();
  g.HoldSysInfoData = "D:\\data";
  window->Command3_Click();
  CloseProblemLog();
  const std::string log = rwtest::FileBytes(logPath);
  std::filesystem::current_path(cwd);
  size_t at = 0;
  for (const char* line : {"+++++++++++++++ frmRpt16 loaded in frmIPICRpts command 3  ++++++++++++++++   TEST HARDWARE CO  Computer Name = ",
                           " HoldSysInfoData = D:\\data", " CurDir = ", " DiskDriveDefault = ", " WherePathHold = ",
                           " OrigDiskDriveDefault = ", " IpicYear =  2004"}) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.QuietMode, 0);
}

TEST_F(ReportsWindowTest, CloseWithoutHistoryClosesNothing) {
  MakeRun(false);
  std::filesystem::remove(Path("bhist.dat"));
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Command3->isHidden());  // no history: the button is not offered
}

TEST_F(ReportsWindowTest, SaveAsExcelWritesEverySheetAndCancelWritesNothing) {
  MakeRun(true);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  dialogs_.ExpectSaveFileCancel("Save IPIC Reports To Excel");
  window->SaveasExcelFile_Click();
  EXPECT_FALSE(FileExists(Folder() + "IPICReports.xlsx"));
  dialogs_.ExpectSaveFile("Save IPIC Reports To Excel", Folder() + "IPICReports.xlsx");
  g.noPages23 = 3;
  window->SaveasExcelFile_Click();
  dialogs_.Verify();
  // Reports 23 and 24 print as many pages tall as Report 23 needs, Report 23S on one page.
  const WorkbookGrid& book = window->F1Book1();
  EXPECT_EQ(book.PrintSettings(2).fit_pages_tall, 3);
  EXPECT_EQ(book.PrintSettings(3).fit_pages_tall, 3);
  EXPECT_EQ(book.PrintSettings(1).fit_pages_tall, 1);
  EXPECT_TRUE(book.PrintSettings(1).landscape);
  EXPECT_EQ(book.Sheet(), 1);
  ASSERT_TRUE(FileExists(Folder() + "IPICReports.xlsx"));
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Folder() + "IPICReports.xlsx", type);
  EXPECT_EQ(back.NumSheets(), 3);
  const std::string check = "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
                            "print(wb.sheetnames); assert wb.sheetnames==['Report 23S','Report 23','Report 24']; "
                            "assert wb['Report 23S']['C8'].value==1234567\" " +
                            Folder() + "IPICReports.xlsx";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(ReportsWindowTest, PrintAllSheetsToPdfGivesOneFilePerSheet) {
  MakeRun(true);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  std::vector<String> jobs;
  ReportFormFrame::SetPrinter([&](const WorkbookGrid& grid, bool, bool) {
    jobs.push_back(grid.EffectivePrintJobName());
    return String();
  });
  g.SkipPrintDialog = 1.0f;
  window->Command4_Click();
  EXPECT_EQ(jobs, (std::vector<String>{"Report23S", "Report23", "Report24"}));
}

TEST_F(ReportsWindowTest, AutomatedPrintingOpensTheLastWorkbookPrintsAndLeavesWithoutDialogs) {
  MakeRun(false);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  Forms::UnloadAll();
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  g.IpicYear = 0;
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  std::vector<String> jobs;
  ReportFormFrame::SetPrinter([&](const WorkbookGrid& grid, bool showDialog, bool) {
    EXPECT_FALSE(showDialog);
    jobs.push_back(grid.EffectivePrintJobName());
    return String();
  });
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));  // no file dialog: the script has none
  const AutoPrintHandlers* handlers = AutoPrintHandlersFor("IPIC");
  ASSERT_NE(handlers, nullptr);
  ASSERT_TRUE(handlers->screenOpen());
  handlers->commands.at("Command4")();
  QApplication::processEvents();
  handlers->commands.at("Command2")();
  QApplication::processEvents();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(jobs, (std::vector<String>{"Report23S", "Report23", "Report24"}));
  g.AutoPrintMode = 0;
  g.SkipPrintDialog = 0;
}

// The number of pages of a PDF file and its text, read with poppler.
int PdfPages(const String& pdf) {
  const std::string out = pdf + ".info";
  const std::string cmd = "pdfinfo '" + pdf + "' > '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

std::string PdfText(const String& pdf) {
  const std::string out = pdf + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return std::string();
  return rwtest::FileBytes(out);
}

TEST_F(ReportsWindowTest, PrintAllSheetsToPdfFilesNamedByTheirJobs) {
  MakeRun(true);
  // A Report 23 of 130 rows: three pages tall, the paged footer.
  for (long r = 13; r <= 130; ++r) g.Report23Table(r, 1) = "Footnote line " + std::to_string(r);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g.noPages23, 3);
  const String pdfs = Folder() + "pdf";
  std::filesystem::create_directories(pdfs);
  SetPdfPrintFolder(pdfs);
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "HW ";
  window->Command4_Click();
  ResetPrinterChoice();
  EXPECT_EQ(PdfPages(pdfs + "/HW Report23S.pdf"), 1);
  const int pages23 = PdfPages(pdfs + "/HW Report23.pdf");
  EXPECT_GE(pages23, 2);
  EXPECT_LE(pages23, 3);
  const std::string text23 = PdfText(pdfs + "/HW Report23.pdf");
  EXPECT_NE(text23.find("Page 1 of"), std::string::npos) << text23.substr(text23.size() > 600 ? text23.size() - 600 : 0);
  EXPECT_EQ(PdfPages(pdfs + "/HW Report24.pdf"), 1);
  EXPECT_NE(PdfText(pdfs + "/HW Report23S.pdf").find("HARDWARE"), std::string::npos);
}

TEST_F(ReportsWindowTest, Screenshots) {
  const char* shots = std::getenv("TW_IPIC_REPORTS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_REPORTS_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  MakeRun(true);
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  frmIpicRpts* window = Forms::Find<frmIpicRpts>();
  ASSERT_NE(window, nullptr);
  auto settle = [] {
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
  };
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report23s-index-block.png")));
  window->F1Book1().SetSheet(2);
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report23.png")));
  window->F1Book1().SetSheet(3);
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report24.png")));
}

// The same reports viewed from the saved workbook through the import formatters (the
// spreadsheet-file option on), beside the rendered ones, in both layouts.
TEST_F(ReportsWindowTest, ViewedScreenshots) {
  const char* shots = std::getenv("TW_IPIC_REPORTS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_REPORTS_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  auto settle = [] {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  for (Integer weights : {1, 0}) {
    const std::string layout = weights != 0 ? "weights" : "plain";
    MakeRun(false);
    g.TenPercentPools(0) = weights;
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
    frmIpicRpts* rendered = Forms::Find<frmIpicRpts>();
    ASSERT_NE(rendered, nullptr);
    for (Long sheet : {2, 3}) {
      rendered->F1Book1().SetSheet(sheet);
      settle();
      EXPECT_TRUE(frame.grab().save(
          QString::fromStdString(out + "/rendered-report2" + std::to_string(sheet + 1) + "-" + layout + ".png")));
    }
    Forms::UnloadAll();
    g.UseSpread8 = 1;
    g.TenPercentPools(0) = 0;
    g.IpicYear = 0;
    g.PeriodsClosed = 4;
    g.PeriodName(4) = "12/31/2004";
    dialogs_.ExpectOpenFile("Select Desired Year's Reports", Folder() + "IPICRpts122004.xlp");
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));
    frmIpicRpts* viewed = Forms::Find<frmIpicRpts>();
    ASSERT_NE(viewed, nullptr);
    for (Long sheet : {2, 3}) {
      viewed->F1Book1().SetSheet(sheet);
      settle();
      EXPECT_TRUE(frame.grab().save(
          QString::fromStdString(out + "/viewed-report2" + std::to_string(sheet + 1) + "-" + layout + ".png")));
    }
    Forms::UnloadAll();
    g.UseSpread8 = 0;
    g.PeriodsClosed = 3;
  }
}

}  // namespace
}  // namespace tw
