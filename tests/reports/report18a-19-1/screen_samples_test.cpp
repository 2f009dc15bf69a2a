// Reports 18a, 19, 19c and 1 on the sample companies: opened through the main menu,
// printed to PDF files in automated printing (no dialog), saved as workbooks that an
// independent reader opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/command_output.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

using test_support::RunCommand;
std::string Run(const std::string& command) { return RunCommand(command); }
bool Have(const char* tool) { return test_support::HaveTool(tool); }
int Pages(const std::string& pdf) { return test_support::PdfPageCount(pdf); }
std::string Text(const std::string& pdf) { return test_support::PdfText(pdf); }
// Reading a single page lets a test tie a footer to the page it must stand on; Text above runs
// over the whole document and could not tell the pages apart.
std::string PageText(const std::string& pdf, int page) { return test_support::PdfText(pdf, page); }

// The sheet names of a workbook as openpyxl reads them, or "ERROR ...".
std::string SheetNames(const std::string& xlsx) {
  // The path travels as sys.argv[1] inside single quotes, so a folder name with spaces stays one
  // argument. 2>&1 puts a Python traceback into the returned text, where a failed comparison shows
  // it.
  return Run("/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); print('|'.join(wb.sheetnames))\" '" +
             xlsx + "' 2>&1");
}

// Opens a sample company as the company selection does (its inputs file in the copy).
void OpenSample(const std::string& folder) {
  // A failed ASSERT in a helper leaves only the helper. The failure is recorded, but the calling
  // test carries on with whatever company state is then in place.
  ASSERT_TRUE(test_support::OpenCompanyCopy(folder, "sample"));
}

// Works on copies of the sample companies in a temporary folder, so a test may write beside them
// without touching the source tree. The frame is declared after the folder and is therefore
// destroyed before it.
class SampleCompaniesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp passes over the test body, but TearDown still runs, so TearDown has to work
    // when no menu target was registered and no form was opened.
    if (!Have("pdfinfo") || !Have("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::filesystem::create_directories(data.path() + "/pdf");
    std::filesystem::current_path(data.path());
    for (const char* c : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
      // Without the recursive option, copy takes the files directly inside a company's folder and
      // leaves out its subfolders. A sample that gains a subfolder needs the option here.
      std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + c, data.path() + "/" + c);
    }
    // An empty action fills this target, so reaching it from the menu does nothing in these tests.
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {});
    RegisterReport18a19And1Screens();
    frame.showMaximized();
  }
  void TearDown() override {
    Forms::UnloadAll();
    // Qt deletes objects passed to deleteLater only when their DeferredDelete event is delivered.
    // Sending those events here finishes such deletions while the frame still exists and before
    // the shared state is reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetPrinterChoice();
    ClearMenuTargets();
    ResetSharedState();
  }
  testing::TempDir data;
  MDIForm1 frame;
};

TEST_F(SampleCompaniesTest, AutomatedPrintingAndWorkbooks) {
  const std::string pdf = data.path() + "/pdf";
  // report1 tells whether the company's menu shows Command12, the way into Report 1. The one
  // sample without it also serves for the workbook check below.
  struct Sample {
    const char* folder;
    const char* tag;
    bool report1;
  };
  for (const Sample& s : {Sample{"HarborHardware", "harbor-", true}, Sample{"LakesideStores", "lakeside-", false},
                          Sample{"PrairieEquipment", "prairie-", true}}) {
    SCOPED_TRACE(s.folder);
    OpenSample(data.path() + "/" + s.folder);
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Command12->isHidden(), !s.report1);
    // All three samples print into one folder, and the prefix keeps their files apart: "harbor-"
    // gives harbor-Report18a.pdf, "prairie-" gives prairie-Report18a.pdf.
    SetPdfPrintFolder(pdf);
    g.AutoPrintMode = 1;
    g.SkipPrintDialog = 1.0f;
    g.ReportFilePrefix = s.tag;
    {
    ScriptedDialogs noDialogs;  // the automated order asks nothing
    // The automated order of each report: its main-menu button, print, return.
    menu->Command34_Click();
    ASSERT_NE(Forms::Find<frmrpt18a>(), nullptr);
    // The print has to come before Command1, which returns to the menu. Find is called anew for
    // each press, so no pointer to a screen is kept across its return.
    Forms::Find<frmrpt18a>()->Command2_Click();
    Forms::Find<frmrpt18a>()->Command1_Click();
    menu->Command15_Click();
    ASSERT_NE(Forms::Find<frmRpt19>(), nullptr);
    // Report 19 takes one press more than Report 18a: Command1 runs the report, Command3 prints
    // the result and Command4 returns.
    Forms::Find<frmRpt19>()->Command1_Click();
    Forms::Find<frmRpt19>()->Command3_Click();
    Forms::Find<frmRpt19>()->Command4_Click();
    if (s.report1) {
      menu->Command12_Click();
      ASSERT_NE(Forms::Find<frmRpt1>(), nullptr);
      Forms::Find<frmRpt1>()->Command2_Click();
      Forms::Find<frmRpt1>()->Command3_Click();
    }
    }
    // Both flags go back to 0 so that the workbook save below runs as it does for a user, with its
    // file dialog answered by the script.
    g.AutoPrintMode = 0;
    g.SkipPrintDialog = 0;
    const std::string r18a = pdf + "/" + s.tag + "Report18a.pdf";
    ASSERT_TRUE(std::filesystem::exists(r18a));
    EXPECT_GE(Pages(r18a), 1);
    EXPECT_NE(Text(r18a).find("CALCULATION OF LIFO RESERVE"), std::string::npos);
    const std::string r19 = pdf + "/" + s.tag + "Report19.pdf";
    ASSERT_TRUE(std::filesystem::exists(r19));
    EXPECT_EQ(Pages(r19), 1);
    EXPECT_NE(Text(r19).find("BREAKDOWN OF LIFO EXPENSE COMPONENTS"), std::string::npos);
    // Comparing with the flag checks both directions: the file must exist for harbor- and
    // prairie-, and must be absent for lakeside-.
    EXPECT_EQ(std::filesystem::exists(pdf + "/" + s.tag + "Report1.pdf"), s.report1);
    if (s.report1) {
      EXPECT_NE(Text(pdf + "/" + s.tag + "Report1.pdf").find("LIFO PROJECTION REPORT"), std::string::npos);
    }

    // Save as Excel of Report 18a (once): a workbook of one sheet per period.
    if (!s.report1) {
      menu->Command34_Click();
      const std::string xlsx = data.path() + "/" + s.tag + "Report18a.xlsx";
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectSaveFile("Save Report 18a To Excel", xlsx);
        Forms::Find<frmrpt18a>()->SaveasExcelFile_Click();
      }
      // Sheets run from the newest period to the oldest. The names use dashes because Excel allows
      // no slash in a sheet name, and the final line break comes from Python's print.
      EXPECT_EQ(SheetNames(xlsx), "1-31-2017|1-31-2016|1-31-2015|1-31-2014|1-31-2013|1-31-2012|1-31-2011\n");
      Forms::Find<frmrpt18a>()->Command1_Click();
    }
    // Printer choice, prefix and open forms would otherwise carry over into the next sample of the
    // loop.
    ResetPrinterChoice();
    g.ReportFilePrefix.clear();
    Forms::UnloadAll();
  }
}

TEST_F(SampleCompaniesTest, ConsolidatedReport19OverTheThreeCompanies) {
  const std::string harbor = data.path() + "/HarborHardware/";
  OpenSample(data.path() + "/HarborHardware");
  g.ConsolidatedReport19 = 1;
  g.ConsolSavedCompany(1) = harbor;
  g.ConsolSavedCompany(2) = "2";
  const char* companies[] = {"HarborHardware", "LakesideStores", "PrairieEquipment"};
  for (Integer k = 0; k < 3; ++k) {
    g.ConsolCompanyPaths(k) = data.path() + "/" + companies[k] + "/";
    // ReadCompanySetup works on the company the shared state points to, so the paths must be set
    // before each call. PeriodsClosed then holds that company's count, which makes its latest
    // closed period the one consolidated.
    g.WherePath = g.DiskDriveDefault = g.ConsolCompanyPaths(k);
    g.HoldGetCoinfoWhereFrom = "sample";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.ConsolPeriodIndex(k) = g.PeriodsClosed;
  }
  ScriptedDialogs noDialogs;
  frmRpt19* screen = Forms::Show<frmRpt19>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Consolidated());
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  // TextRC takes only a row and a column and reads the current sheet, so the sheet has to be
  // chosen first.
  book.SetSheet(2);
  EXPECT_EQ(book.SheetName(2), "Company Totals Only");
  EXPECT_EQ(book.TextRC(13, 1), "GRAND TOTAL");
  // The loop above left the shared state on PrairieEquipment, the third company. Finding Harbor's
  // path and name here shows that the run went back to the company saved in ConsolSavedCompany(1).
  EXPECT_EQ(g.DiskDriveDefault, harbor);
  EXPECT_EQ(g.CompanyName, "HARBOR HARDWARE SUPPLY CO.");
  // The print job of the consolidated report, and the workbook in the folder above.
  SetPdfPrintFolder(data.path() + "/pdf");
  g.SkipPrintDialog = 1.0f;
  screen->Command3_Click();
  EXPECT_TRUE(std::filesystem::exists(data.path() + "/pdf/Report19C.pdf"));
  screen->Command4_Click();
  // Leaving the screen has to clear the mode, or the next Report 19 would open as a consolidated
  // one.
  EXPECT_EQ(g.ConsolidatedReport19, 0);
}

// The page footers of a report longer than a page, read back from the printed PDF:
// Report 19 over 75 closed years (two pages, the heading rows repeated) and a Report 18a
// sheet whose decrement erodes fifty layers.
TEST_F(SampleCompaniesTest, MultiPageFootersInPrintedPdfs) {
  const std::string pdf = data.path() + "/pdf";
  const std::string folder = data.path() + "/LongHistory";
  std::filesystem::create_directories(folder);
  histco::CompanyShape shape;
  shape.name = "LONG HISTORY CO";
  shape.periodsClosed = 75;
  shape.firstYear = 1940;
  histco::PoolHistory tools{"TOOLS", 1, {}, {}};
  for (int k = 0; k < 75; ++k) {
    // The amounts climb by 100 a year from 1000 to 8300 at k = 73, then drop to 400, less than the
    // very first year, while the index goes on rising to 1.74.
    tools.fifo.push_back(k < 74 ? 1000.0 + 100.0 * k : 400.0);  // the last year takes back 50-odd layers
    tools.index.push_back(1.0 + 0.01 * k);
  }
  shape.pools = {tools};
  histco::WriteCompany(folder + "/", shape);
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  SetPdfPrintFolder(pdf);
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "long-";
  g.Report18aTrimSheets = 1;
  ScriptedDialogs noDialogs;

  // Report 19, every closed year by year: rows 10 to 84 and the total, two pages tall.
  menu->Command15_Click();
  frmRpt19* r19 = Forms::Find<frmRpt19>();
  ASSERT_NE(r19, nullptr);
  r19->Command1_Click();
  ASSERT_TRUE(r19->LastRun().completed) << r19->LastRun().failure;
  // Row 9 is the heading row just above the first year in row 10. Its text is read before Command4
  // leaves the screen, and must not be empty, since find succeeds on any page for an empty string.
  const String heading = Trim(r19->Book().TextRC(9, 3));
  ASSERT_FALSE(heading.empty());
  r19->Command3_Click();
  r19->Command4_Click();
  const std::string r19pdf = pdf + "/long-Report19.pdf";
  ASSERT_EQ(Pages(r19pdf), 2);
  const std::string page1 = PageText(r19pdf, 1);
  const std::string page2 = PageText(r19pdf, 2);
  EXPECT_NE(page1.find("Page 1 of 2"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Page 2 of 2"), std::string::npos) << page2;
  EXPECT_NE(page2.find(heading), std::string::npos) << "the heading rows repeat on page 2";

  // Report 18a: the latest sheet holds the decrement detail of every eroded layer.
  menu->Command34_Click();
  frmrpt18a* r18a = Forms::Find<frmrpt18a>();
  ASSERT_NE(r18a, nullptr);
  ASSERT_GT(r18a->tblRpt18a().NumSheets(), 1);
  // Sheet 1 is the latest period. Its name is needed for the footers below and is fetched while
  // the screen is still open.
  const String latest = r18a->tblRpt18a().SheetName(1);
  r18a->Command2_Click();
  r18a->Command1_Click();
  const std::string r18apdf = pdf + "/long-Report18a.pdf";
  ASSERT_TRUE(std::filesystem::exists(r18apdf));
  const int pages = Pages(r18apdf);
  EXPECT_GE(pages, 2);
  for (int k = 1; k <= pages; ++k) {
    // The footer's blanks are the layout's; pdftotext spaces the words as they stand.
    std::string page = PageText(r18apdf, k);
    // Squeezes each run of blanks to one, so "Page   2 of 3" matches "Page 2 of 3". Line breaks
    // stay, so the footer must still come out on a single line.
    page.erase(std::unique(page.begin(), page.end(), [](char a, char b) { return a == ' ' && b == ' '; }), page.end());
    // Every page must carry the latest sheet's name, and the total must equal the page count of
    // the whole file, so pages of another period in this job would fail the check.
    const std::string footer = "Report 18a for " + latest + " Page " + std::to_string(k) + " of " + std::to_string(pages);
    EXPECT_NE(page.find(footer), std::string::npos) << footer << "\n" << page;
  }
  g.AutoPrintMode = 0;
  g.SkipPrintDialog = 0;
  g.Report18aTrimSheets = 0;
  g.ReportFilePrefix.clear();
}

// The reports as a user sees them: set TW_REPORT18A_SHOTS to a folder for screenshots
// (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts).
TEST(Report18aLook, Screenshots) {
  const char* shots = std::getenv("TW_REPORT18A_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_REPORT18A_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir dir;
  histco::CompanyShape shape;
  shape.name = "EXAMPLE HARDWARE CO";
  shape.periodsClosed = 6;
  // FASTENERS falls from 1250 to 1100 in the sixth and last year although its index rises from 1.2
  // to 1.22, which gives the latest sheet a decrement to picture.
  shape.pools = {histco::PoolHistory{"FASTENERS", 1, {1000, 1210, 1080, 1300, 1250, 1100}, {1.0, 1.1, 1.1, 1.15, 1.2, 1.22}},
                 histco::GrowingPool("HAND TOOLS", 1, 6, 5000), histco::GrowingPool("PAINT AND SUNDRIES", 2, 5, 3000)};
  histco::WriteCompany(dir.path() + "/", shape);
  MDIForm1 frame;
  frame.resize(1500, 950);
  frame.showMaximized();
  RegisterReport18a19And1Screens();
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  // Clicks leave layout and paint work queued. Draining it before each grab keeps a half-drawn
  // window out of the picture.
  auto settle = [] {
    tw::test_support::RunUntilIdle();
  };
  menu->Command34_Click();
  frmrpt18a* r18a = Forms::Find<frmrpt18a>();
  ASSERT_NE(r18a, nullptr);
  r18a->tblRpt18a().SetSheet(1);
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report18a-decrement-detail.png")));
  // Moving the active cell to row 30 and scrolling to it brings the lower part of the same sheet
  // into view for the second picture.
  r18a->tblRpt18a().SetSelection(30, 1, 30, 1);
  r18a->tblRpt18a().PlaceActiveCell(30, 1);
  r18a->tblRpt18a().ScrollToActiveCell();
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report18a-proof.png")));
  r18a->Command1_Click();
  menu->Command15_Click();
  frmRpt19* r19 = Forms::Find<frmRpt19>();
  ASSERT_NE(r19, nullptr);
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report19-form.png")));
  r19->List2->setCurrentRow(1);
  // Choosing a row from code sends no click in Qt, so the handler is called by hand. Rows count
  // from 0, so this is the second entry.
  r19->List2_Click();
  r19->Command1_Click();
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report19-by-year.png")));
  r19->Command4_Click();
  menu->Command12_Click();
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/report1.png")));
  // This test stands outside the fixture and has to undo its forms, menu targets and shared state
  // itself.
  Forms::UnloadAll();
  ClearMenuTargets();
  ResetSharedState();
}

}  // namespace
}  // namespace tw
