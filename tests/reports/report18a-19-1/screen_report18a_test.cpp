// The Report 18a screen on the report frame, offscreen, opened through the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/print_journal.h"
#include "platform/print/print_layout.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/reports/report18a-19-1/report18a_companies.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"
#include "tests/support/printed_sentence.h"
#include "tests/support/history_company.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_company.h"

namespace tw {
namespace {

class Report18aScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      jobs.push_back(book.PrintJobName());
      dialogs.push_back(showDialog);
      return String();
    });
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.unicapMode = UnicapMultipleRates;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   histco::GrowingPool("GROWING", 1, 3, 500)};
    histco::WriteCompany(dir.path() + "/", shape);
    histco::WriteInputs(dir.path() + "/act12_04.prn", {{1, 1200, 1.0}, {2, 700, 1.02}});
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {
      g.ResizePoolUnicapRate();
      for (Integer p = 1; p <= 2; ++p)
        for (Integer k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.02 * p;
    });
    RegisterReport18a19And1Screens();
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  // Prints go to PDF files from here on: into TW_SHOTS_DIR when it names a folder (to keep
  // them), else into the company's folder.
  void PrintToPdfFiles() {
    ReportFormFrame::SetPrinter(nullptr);
    const char* shots = std::getenv("TW_SHOTS_DIR");
    SetPdfPrintFolder(shots != nullptr ? String(shots) : String(dir.path()));
  }

  // Report 18a opened from the main menu and printed to PDF files, without the print dialog,
  // under the file prefix `prefix`; `printed` gets what the print journal recorded.
  void PrintReport18aToPdf(const String& prefix, std::vector<PrintRecord>& printed) {
    PrintToPdfFiles();
    menu->Command34_Click();
    frmrpt18a* screen = Forms::Find<frmrpt18a>();
    ASSERT_NE(screen, nullptr);
    g.SkipPrintDialog = 1.0f;
    g.ReportFilePrefix = prefix;
    ScopedPrintJournal journal;
    screen->Command2_Click();
    printed = journal.Since(0);
  }

  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  testing::TempDir prog;
  testing::TempDir dir;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
  std::vector<String> jobs;
  std::vector<bool> dialogs;
};

TEST_F(Report18aScreenTest, OpensOnTheLatestClosedSheetAndPrintsInBatch) {
  ASSERT_TRUE(menu->Command34->isEnabled());
  menu->Command34_Click();
  frmrpt18a* screen = Forms::Find<frmrpt18a>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 18a (Year Histories)");
  EXPECT_EQ(screen->tblRpt18a().NumSheets(), 4);
  EXPECT_EQ(screen->tblRpt18a().Sheet(), 2);
  EXPECT_TRUE(menu->txtStatus->isHidden());
  EXPECT_EQ(FromQString(screen->Command2->text()), "Print Report");
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "ACME-";
  screen->Command2_Click();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], "ACME-Report18a");
  EXPECT_FALSE(dialogs[0]);
  screen->Command1_Click();
  EXPECT_EQ(Forms::Find<frmrpt18a>(), nullptr);
}

// Printed (to PDF files), Report 18a shows every pool's number and long name whole over its
// column: the printer cuts no text short (its own account) and the page text holds the names.
TEST_F(Report18aScreenTest, PrintedSheetsShowEveryPoolNameWhole) {
  histco::CompanyShape shape;
  shape.name = "EXAMPLE CO";
  shape.periodsClosed = 3;
  shape.pools = {histco::PoolHistory{"OUTDOOR POWER EQUIPMENT", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                 histco::GrowingPool("PLUMBING AND HEATING SUPPLIES", 1, 3, 500),
                 histco::GrowingPool("PAINT", 1, 3, 300)};
  histco::WriteCompany(dir.path() + "/", shape);
  histco::WriteInputs(dir.path() + "/act12_04.prn", {{1, 1200, 1.0}, {2, 700, 1.02}, {3, 400, 1.01}});
  std::vector<PrintRecord> printed;
  ASSERT_NO_FATAL_FAILURE(PrintReport18aToPdf("LONG-", printed));
  ASSERT_GE(printed.size(), 1u);
  for (const PrintRecord& record : printed) {
    const auto text = test_support::CheckedPageText(record);
    if (!text) continue;
    for (const char* name : {"OUTDOOR POWER EQUIPMENT", "PLUMBING AND HEATING SUPPLIES", "PAINT"})
      EXPECT_NE(text->find(name), std::string::npos) << name;
  }
  g.ReportFilePrefix.clear();
  ResetPrinterChoice();
}

// Printed With UNICAP (to PDF files), the narrow spacer row before the UNICAP items carries
// no row number: nothing prints over the number of the expense row above it, in the cost
// method (21 over 20) and the retail method (24 over 23).
TEST_F(Report18aScreenTest, WithUnicapPrintsNoNumberOnTheSpacerRow) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  PrintToPdfFiles();
  g.SkipPrintDialog = 1.0f;
  for (const bool retail : {false, true}) {
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.retail = retail;
    shape.unicapMode = UnicapMultipleRates;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   histco::GrowingPool("GROWING", 1, 3, 500)};
    histco::WriteCompany(dir.path() + "/", shape);
    g.ReportFilePrefix = retail ? "RETAIL-" : "COST-";
    menu->Command18_Click();
    frmrpt18a* screen = Forms::Find<frmrpt18a>();
    ASSERT_NE(screen, nullptr);
    const Long spacer = retail ? 24 : 21;
    EXPECT_EQ(screen->tblRpt18a().RowHeightAt(spacer), 80);
    EXPECT_EQ(screen->tblRpt18a().TextRC(spacer, 2), "");
    ScopedPrintJournal journal;
    screen->Command2_Click();
    ASSERT_EQ(journal.Size(), 1u);
    const PrintRecord printed = journal.Since(0).at(0);
    ASSERT_TRUE(test_support::CheckedPageText(printed).has_value());
    size_t expenseRows = 0;
    for (const test_support::PrintedWord& w : test_support::PdfWords(printed.pdf_file)) {
      if (w.text == std::to_string(spacer - 1)) ++expenseRows;
    }
    EXPECT_GE(expenseRows, 1u);
    for (const std::string& overlap : test_support::OverlappingWords(printed.pdf_file))
      ADD_FAILURE() << (retail ? "retail " : "cost ") << overlap;
    screen->Command1_Click();
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
  }
  g.ReportFilePrefix.clear();
  ResetPrinterChoice();
}

// Printed (to PDF files), the sheet of a retail period shows the indexes of a pool whose
// base layer stands at a LIFO cost complement of 0 (no LIFO inventory, its inventory at base
// kept: 1.061193 in rows 8 and 10), and "n/a" for a pool liquidated by a negative FIFO.
TEST_F(Report18aScreenTest, PrintedSheetShowsTheIndexesOfAPoolWithoutLifoCost) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed sheet";
  ASSERT_NO_FATAL_FAILURE(report18a_test::CloseRetailCompanyWithoutLifoCost(dir.path() + "/", "EXAMPLE CO"));
  std::vector<PrintRecord> printed;
  ASSERT_NO_FATAL_FAILURE(PrintReport18aToPdf("NOCOST-", printed));
  ASSERT_GE(printed.size(), 1u);
  const auto text = test_support::CheckedPageText(printed.at(0));
  ASSERT_TRUE(text.has_value());
  size_t shown = 0;
  for (size_t at = text->find("1.061193"); at != std::string::npos; at = text->find("1.061193", at + 1)) ++shown;
  EXPECT_EQ(shown, 3u) << *text;  // rows 8 and 10, and the average of row 8 on the totals
  EXPECT_NE(text->find("n/a"), std::string::npos);
  g.ReportFilePrefix.clear();
  ResetPrinterChoice();
}

// A line of the inputs file for a pool the company setup does not name (pool 3 of a company of
// 2 pools): Report 18a says on opening that its projection leaves the line out, and prints it
// under the projected sheet's table, every word inside the printed area.
TEST_F(Report18aScreenTest, TheProjectedSheetPrintsTheLineItLeavesOut) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed sheet";
  std::ofstream(dir.path() + "/act12_04.prn", std::ios::binary | std::ios::app)
      << "3   5,000.             1.05        \r\n";
  const String said = "has a line for pool 3 (FIFO 5,000), which is not in the company setup: it is left out of the "
                      "projection of the period under way.";
  PrintToPdfFiles();
  {
    ScriptedDialogs script;
    script.ExpectMsgBox("Report 18a", TextMatch::Contains(said), vbOK);
    menu->Command34_Click();
    script.Verify();
  }
  frmrpt18a* screen = Forms::Find<frmrpt18a>();
  ASSERT_NE(screen, nullptr);
  test_support::ExpectFirstSheetPrintsSentence(
      screen->tblRpt18a(), [&] { screen->Command2_Click(); }, said);
}

TEST_F(Report18aScreenTest, WithUnicapAndSaveAsExcel) {
  menu->Command18_Click();
  frmrpt18a* screen = Forms::Find<frmrpt18a>();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->tblRpt18a();
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(26, 1), "Current year LIFO inventory plus UNICAP");
  EXPECT_EQ(book.RowHeightAt(21), 80);
  const String target = dir.path() + "/saved.xlsx";
  {
    ScriptedDialogs script;
    script.ExpectSaveFile("Save Report 18a To Excel", target);
    screen->SaveasExcelFile_Click();
  }
  EXPECT_TRUE(std::filesystem::exists(target));
  screen = Forms::Find<frmrpt18a>();
  ASSERT_NE(screen, nullptr);
  screen->Command1_Click();
  EXPECT_NE(g.WithUnicap, "T");
}

// The sample company HARBOR HARDWARE with PLUMBING (pool 2) liquidated in 12/31/2016 by the
// index -2, printed (to PDF files) as the period under way, plain and With UNICAP (the rows
// of its closed sheet are the logic tests'): every printed word lies within the printable
// width and within its own cells (no source text cut at the pools' figures, no label run on
// across the grid line into the "Row" column), no word lies over another, and every page
// repeats the pools' names.
TEST_F(Report18aScreenTest, APrintedLiquidationSheetShowsEveryTextWithinItsCellsOnEveryPage) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  testing::TempDir company;
  const std::string folder = company.path() + "/data/HarborHardware/";
  std::filesystem::create_directories(folder);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder,
                        std::filesystem::copy_options::recursive);
  Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  // UNICAP costs kept by pool, for the With UNICAP variant: the main menu offers it with a
  // rates workbook in the folder (the fixture loads the rates).
  std::filesystem::copy_file(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores/uccrates.xlp",
                             folder + "uccrates.xlp");
  g.UnicapMode = UnicapMultipleRates;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  g.InputCurrentIndex(2) = -2;
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(g.CurrentInputsFile).ok);
  ReportFormFrame::SetPrinter(nullptr);
  testing::TempDir pdfs;
  const char* shots = std::getenv("TW_SHOTS_DIR");
  const String pdfFolder = shots != nullptr ? String(shots) : String(pdfs.path());
  ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  {
    for (const bool unicap : {false, true}) {
      SCOPED_TRACE(unicap ? "With UNICAP" : "plain");
      menu = Forms::Show<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      SetPdfPrintFolder(pdfFolder);
      g.SkipPrintDialog = 1.0f;
      g.ReportFilePrefix = "PROJECTED-";
      g.Report18aTrimSheets = 1;  // the five latest sheets are enough here
      if (unicap) {
        ASSERT_FALSE(menu->Command18->isHidden());
        menu->Command18_Click();
      } else {
        menu->Command34_Click();
      }
      frmrpt18a* screen = Forms::Find<frmrpt18a>();
      ASSERT_NE(screen, nullptr);
      WorkbookGrid& book = screen->tblRpt18a();
      // The sheet of 12/31/2016, the period under way.
      book.SetSheet(1);
      for (Long k = 1; k <= book.NumSheets(); ++k) book.SetSheetIsSelected(k, k == 1);
      ASSERT_EQ(book.SheetName(1), "12-31-2016");
      ASSERT_EQ(book.TextRC(6, 5), "PLUMBING");
      ScopedPrintJournal journal;
      screen->Command2_Click();
      ASSERT_EQ(journal.Size(), 1u);
      const PrintRecord printed = journal.Since(0).at(0);
      ASSERT_TRUE(test_support::CheckedPageText(printed).has_value());
      const std::vector<Long> sheets{1};
      for (const std::string& outside : test_support::WordsOutsidePrintedArea(printed.pdf_file, book, sheets))
        ADD_FAILURE() << outside;
      for (const std::string& overlap : test_support::OverlappingWords(printed.pdf_file)) ADD_FAILURE() << overlap;
      // Below the title lines and the pools' headings (rows 1 to 6, repeated on every page),
      // the labels stay left of the "Row" column; every page names the pools.
      const SheetPrintLayout layout = LayoutSheetForPrint(book, 1);
      const double labelsRight = layout.margin_left + PrintColumnWidth(book.SheetData(1), 1) * layout.scale;
      double headingsBottom = layout.margin_top;
      for (Long r = 1; r <= 6; ++r) headingsBottom += PrintRowHeight(book.SheetData(1), r) * layout.scale;
      std::vector<bool> poolNamed(layout.pages.size(), false);
      // The rounded-figures note under the table runs on over the empty cells beside it.
      std::map<size_t, double> noteLine;
      for (const test_support::PrintedWord& w : test_support::PdfWords(printed.pdf_file))
        if (w.text == "unrounded") noteLine[w.page] = w.yMin;
      auto inNote = [&](const test_support::PrintedWord& w) {
        return noteLine.count(w.page) > 0 && std::abs(noteLine[w.page] - w.yMin) < 1;
      };
      for (const test_support::PrintedWord& w : test_support::PdfWords(printed.pdf_file)) {
        if (inNote(w)) continue;
        if (w.yMin > headingsBottom && w.xMin < labelsRight - 1 && w.xMax > labelsRight + 1)
          ADD_FAILURE() << "page " << w.page + 1 << ": " << w.text << " runs over the labels' right edge";
        if (w.text == "PLUMBING" && w.page < poolNamed.size()) poolNamed[w.page] = true;
      }
      for (size_t k = 0; k < poolNamed.size(); ++k) EXPECT_TRUE(poolNamed[k]) << "page " << k + 1;
      screen->Command1_Click();
      Forms::UnloadAll();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  g.ReportFilePrefix.clear();
  ResetPrinterChoice();
}

}  // namespace
}  // namespace tw
