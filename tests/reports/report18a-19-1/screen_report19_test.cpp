// The Report 19 screen, offscreen, with scripted dialogs and a recording printer, opened
// through the main menu's button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/print_journal.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/menu_targets.h"
#include "input/logic/rate_table_loader.h"
#include "shell/logic/report_buttons.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

struct PrintCall {
  String job;
  bool showDialog;
  String range;
  String footer;
};

class Report19ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      prints.push_back({book.PrintJobName(), showDialog, book.PrintRangeText(), book.PageFooterText()});
      return String();
    });
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   histco::GrowingPool("GROWING", 1, 3, 500)};
    histco::WriteCompany(dir.path() + "/", shape);
    histco::WriteInputs(dir.path() + "/act12_04.prn", {{1, 1200, 1.0}, {2, 700, 1.02}});
    RegisterReport18a19And1Screens();
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  // A copy of the sample company `name` opened in place of the example company; the main
  // menu is shown again by the test.
  void OpenSampleCopy(const std::string& name) {
    const std::string folder = dir.path() + "/data/" + name + "/";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + name, folder,
                          std::filesystem::copy_options::recursive);
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder));
  }
  frmRpt19* Open() {
    menu->Command15_Click();
    return Forms::Find<frmRpt19>();
  }
  testing::TempDir prog;
  testing::TempDir dir;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
  std::vector<PrintCall> prints;
};

TEST_F(Report19ScreenTest, FormListsAndRun) {
  ASSERT_TRUE(menu->Command15->isEnabled());
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 19 (LIFO Provision Breakdown)");
  EXPECT_TRUE(screen->Grid()->isHidden());
  EXPECT_TRUE(screen->Command3->isHidden());
  // With an inputs file: five year options; the From/To lists start on the unclosed period.
  ASSERT_EQ(screen->List2->count(), 5);
  EXPECT_EQ(FromQString(screen->List2->item(3)->text()), "Unclosed year=12/31/2004");
  EXPECT_EQ(FromQString(screen->List3->item(0)->text()), "12/31/2004");
  EXPECT_EQ(FromQString(screen->List3->currentItem()->text()), "12/31/2003");
  EXPECT_EQ(screen->List1->count(), 3);
  EXPECT_TRUE(screen->Frame3->isHidden());
  // Every entry of the pool and year lists shows whole: none scrolls sideways.
  QApplication::processEvents();
  for (QListWidget* list : {screen->List1, screen->List2, screen->List3, screen->List4}) {
    if (list->isHidden()) continue;
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0)) << list->objectName().toStdString();
  }
  // "All years closed" with all pools offers the row order.
  screen->List2->setCurrentRow(1);
  screen->List2_Click();
  EXPECT_FALSE(screen->Frame3->isHidden());
  screen->List1->setCurrentRow(1);
  screen->List1_Click();
  EXPECT_TRUE(screen->Frame3->isHidden());
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  EXPECT_FALSE(screen->Command3->isHidden());
  EXPECT_TRUE(screen->Frame1->isHidden());
  WorkbookGrid& book = screen->Book();
  EXPECT_EQ(book.TextRC(3, 1), "Pool:1    SHRINKING");
  EXPECT_NEAR(book.NumberRC(12, 4), -1.818, 0.001);
  EXPECT_EQ(screen->Report19Options, (std::vector<String>{"1", "1", "1", "3"}));
}

TEST_F(Report19ScreenTest, AutomatedPrintingOrderRunsWithoutDialogs) {
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "ACME-";
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->Command1_Click();
  screen->Command3_Click();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "ACME-Report19");
  EXPECT_FALSE(prints[0].showDialog);
  EXPECT_EQ(prints[0].footer, "");
  // All closed years, one row per year: rows 10 to 12, the total and the footnote row.
  EXPECT_EQ(screen->Book().TextRC(12, 1), "12/31/2003");
  screen->Command4_Click();
  EXPECT_EQ(Forms::Find<frmRpt19>(), nullptr);
}

// HarborHardware's every closed year by pool, printed to a PDF file: the TOTAL is the
// exact sum of the pools' expenses rounded once (898,469), not the sum of the rounded rows
// printed above it (898,470); the one line under the table that says so is printed whole
// within the printable width, over no other word.
TEST_F(Report19ScreenTest, APrintedTotalIsTheExactSumAndItsNoteLiesWithinThePage) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy("HarborHardware"));
  menu = Forms::Show<frmMAIN>();
  ReportFormFrame::SetPrinter(nullptr);
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : String(prog.path()));
  g.SkipPrintDialog = 1.0f;
  // The report's date, top right, at a morning hour.
  const ScopedFixedClock clock(DateSerial(2026, 3, 14) + 9.5 / 24);
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->List2->setCurrentRow(1);  // all years closed
  screen->List2_Click();
  ASSERT_FALSE(screen->Frame3->isHidden());
  screen->List5->setCurrentRow(1);  // rows for pools
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  Long total = 0, note = 0;
  for (Long r = 10; r <= book.MaxRow(); ++r) {
    if (Trim(book.TextRC(r, 2)) == "TOTAL") total = r;
    if (book.TextRC(r, 1) == kRoundedFiguresNote) note = r;
  }
  ASSERT_GT(total, 10);
  Long expense = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c)
    if (Trim(book.TextRC(9, c)) == "EXPENSE") expense = c;
  ASSERT_GT(expense, 0);
  Double exact = 0, printed = 0;
  for (Long r = 10; r < total; ++r) {
    exact += book.NumberRC(r, expense);
    printed += RoundedAsShown(book.NumberRC(r, expense));
  }
  EXPECT_NEAR(book.NumberRC(total, expense), exact, 1e-6);
  const String shownTotal = book.DisplayText(1, total, expense);
  EXPECT_EQ(shownTotal, Format(exact, "#,##0"));
  EXPECT_NE(printed, RoundedAsShown(exact));  // the fixture's rounding shows
  ASSERT_GT(note, total);

  ScopedPrintJournal journal;
  screen->Command3_Click();
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord record = journal.Since(0).at(0);
  for (const std::string& outside : test_support::WordsOutsidePrintedArea(record.pdf_file, book, {1}))
    ADD_FAILURE() << outside;
  for (const std::string& overlap : test_support::OverlappingWords(record.pdf_file)) ADD_FAILURE() << overlap;
  bool notePrinted = false, totalPrinted = false;
  for (const test_support::PrintedWord& w : test_support::PdfWords(record.pdf_file)) {
    if (w.text == "unrounded") notePrinted = true;
    if (w.text == shownTotal) totalPrinted = true;
  }
  EXPECT_TRUE(notePrinted);
  EXPECT_TRUE(totalPrinted);
  ResetPrinterChoice();
}

// LakesideStores' Report 19 with UNICAP for pool 1, every year, printed to a PDF file: each
// row shows its UNICAP effect, so that its printed parts add to the expense it prints, and
// every word lies within the printed area, over no other word.
TEST_F(Report19ScreenTest, WithUnicapEveryPrintedRowAddsToItsExpense) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy("LakesideStores"));
  ASSERT_EQ(g.UnicapMode, UnicapMultipleRates);
  menu = Forms::Show<frmMAIN>();
  ReportFormFrame::SetPrinter(nullptr);
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : String(prog.path()));
  g.SkipPrintDialog = 1.0f;
  const ScopedFixedClock clock(DateSerial(2026, 3, 14) + 9.5 / 24);
  // The company's UNICAP rates, read as the main menu's With-UNICAP reports read them.
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
  LoadUnicapRates();
  g.WithUnicap = "T";
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->List1->setCurrentRow(1);  // pool 1
  screen->List2->setCurrentRow(4);  // every year, the one under way too
  screen->List2_Click();
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  Long unicap = 0, expense = 0, quantity = 0, retailTotal = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) {
    if (Trim(book.TextRC(8, c)) == "UNICAP") unicap = c;
    if (Trim(book.TextRC(9, c)) == "EXPENSE") expense = c;
    if (Trim(book.TextRC(8, c)) == "QUANTITY") quantity = c;
    if (Trim(book.TextRC(9, c)) == "TOTAL") retailTotal = c;
  }
  ASSERT_GT(unicap, 0);
  ASSERT_GT(quantity, 0);  // a retail company: the cost complements' parts add to their total
  ASSERT_GT(retailTotal, quantity);
  ASSERT_EQ(expense, unicap + 1);
  // Each row's parts (the cost complements' parts, not their total) add to its expense; the
  // rows checked, and the UNICAP effect they show.
  const auto rowsAddUp = [&](const WorkbookGrid& sheet, double& unicapShown) {
    int checked = 0;
    for (Long r = 10; r <= sheet.MaxRow(); ++r) {
      if (sheet.CellTypeRC(r, expense) != GridCellType::kNumber) continue;
      double sum = 0;
      for (Long c = 3; c <= unicap; ++c) {
        if (c < quantity || c >= retailTotal) sum += sheet.NumberRC(r, c);
      }
      EXPECT_NEAR(sum, sheet.NumberRC(r, expense), 1e-6) << "row " << r << " " << sheet.TextRC(r, 1);
      unicapShown += std::fabs(sheet.NumberRC(r, unicap));
      ++checked;
    }
    return checked;
  };
  double unicapSeen = 0;
  EXPECT_GE(rowsAddUp(book, unicapSeen), 3);
  EXPECT_GT(unicapSeen, 1);

  ScopedPrintJournal journal;
  screen->Command3_Click();
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord record = journal.Since(0).at(0);
  for (const std::string& outside : test_support::WordsOutsidePrintedArea(record.pdf_file, book, {1}))
    ADD_FAILURE() << outside;
  for (const std::string& overlap : test_support::OverlappingWords(record.pdf_file)) ADD_FAILURE() << overlap;
  bool unicapPrinted = false;
  for (const test_support::PrintedWord& w : test_support::PdfWords(record.pdf_file)) {
    if (w.text == "UNICAP") unicapPrinted = true;
  }
  EXPECT_TRUE(unicapPrinted);
  screen->Command4_Click();

  // Once the period is closed, its row (the stored expense, the UNICAP layer the With-UNICAP
  // reports recompute) adds up as well.
  g.WithUnicap = "";
  g.QuietMode = 1;
  ClosePeriod();
  g.QuietMode = 0;
  ASSERT_EQ(g.ErrorFlag, 0);
  ASSERT_TRUE(test_support::OpenCompanyFolder(dir.path() + "/data/LakesideStores/"));
  menu = Forms::Show<frmMAIN>();
  LoadUnicapRates();
  screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->List1->setCurrentRow(1);
  screen->List2->setCurrentRow(1);  // every closed year
  screen->List2_Click();
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& closed = screen->Book();
  double unicapClosed = 0;
  EXPECT_GE(rowsAddUp(closed, unicapClosed), 3);
  const std::string closedFolder = (shots != nullptr ? std::string(shots) : prog.path()) + "/closed";
  std::filesystem::create_directories(closedFolder);
  SetPdfPrintFolder(closedFolder);
  screen->Command3_Click();
  ASSERT_EQ(journal.Size(), 2u);
  const PrintRecord closedRecord = journal.Since(1).at(0);
  for (const std::string& outside : test_support::WordsOutsidePrintedArea(closedRecord.pdf_file, closed, {1}))
    ADD_FAILURE() << outside;
  for (const std::string& overlap : test_support::OverlappingWords(closedRecord.pdf_file)) ADD_FAILURE() << overlap;
  g.WithUnicap = "";
  ResetPrinterChoice();
}

// A run stopped by a refused inputs file (a colleague's file of its name in other letter
// case beside it) says why in one box, and the sheet it left, headings without figures, is
// neither printed nor saved: each says so in the run's words, and nothing is written.
TEST_F(Report19ScreenTest, AStoppedRunSaysWhyOnceAndItsSheetIsNeitherPrintedNorSaved) {
  ASSERT_NO_FATAL_FAILURE(OpenSampleCopy("HarborHardware"));
  const std::string folder = dir.path() + "/data/HarborHardware";
  menu = Forms::Show<frmMAIN>();
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  std::filesystem::copy_file(folder + "/inputs12_31_2016.prn", folder + "/INPUTS12_31_2016.PRN");
  const auto before = test_support::FolderSnapshot(folder);
  screen->List2->setCurrentRow(3);  // the period under way, 12/31/2016
  screen->List2_Click();
  const String why = "holds more than one file named inputs12_31_2016.prn";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("Report 19 stopped: "), vbOK);
    screen->Command1_Click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(why), String::npos) << dialogs.Shown()[0].text;
  }
  ASSERT_FALSE(screen->LastRun().completed);
  struct Road {
    const char* what;
    std::function<void()> take;
  };
  const Road roads[] = {{"printed", [&] { screen->Command3_Click(); }},
                        {"saved", [&] { screen->SaveasExcelFile_Click(); }}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    ScriptedDialogs dialogs;  // no file dialog either
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(String("The sheet is not ") + road.what), vbOK);
    road.take();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_NE(dialogs.Shown()[0].text.find(why), String::npos) << dialogs.Shown()[0].text;
  }
  EXPECT_TRUE(prints.empty());
  EXPECT_EQ(test_support::FolderSnapshot(folder), before);
}

TEST_F(Report19ScreenTest, SaveWritesOneWorkbookAndFailuresAreTold) {
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->Command1_Click();
  const String before = CurrentDirectory();
  const String target = dir.path() + "/out/Report19.xlsx";
  std::filesystem::create_directories(dir.path() + "/out");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Report 19 To Excel", target);
    screen->SaveasExcelFile_Click();
  }
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/out"),
                          std::filesystem::directory_iterator{}),
            1);
  EXPECT_EQ(CurrentDirectory(), before);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFileCancel("Save Report 19 To Excel");
    screen->SaveasExcelFile_Click();
  }
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Report 19 To Excel", dir.path() + "/missing folder/Report19.xlsx");
    dialogs.ExpectMsgBox("Save Report 19 To Excel", TextMatch::Contains("missing folder"), vbOK);
    screen->SaveasExcelFile_Click();
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Report 19c shows brmeter's meter over the company loop: a message shown in the middle of
// the run finds it visible at the first company's share; it ends at 100 and hidden.
class MeterWatchingDialogs : public DialogService {
 public:
  std::function<void()> onMessage;
  std::vector<String> messages;

 protected:
  int DoMsgBox(const String& prompt, int, const String&) override {
    messages.push_back(prompt);
    if (onMessage) onMessage();
    return vbOK;
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

TEST_F(Report19ScreenTest, ConsolidatedRunAdvancesTheMeter) {
  testing::TempDir second, third;
  histco::CompanyShape shape;
  shape.name = "SECOND CO";
  shape.periodsClosed = 2;
  shape.pools = {histco::GrowingPool("ONLY", 1, 2, 300)};
  histco::WriteCompany(second.path() + "/", shape);
  shape.name = "THIRD CO";
  histco::WriteCompany(third.path() + "/", shape);
  g.ConsolCompanyPaths.Clear();
  g.ConsolPeriodIndex.Clear();
  g.ConsolCompanyPaths(0) = dir.path() + "/";
  g.ConsolCompanyPaths(1) = second.path() + "/";
  g.ConsolCompanyPaths(2) = third.path() + "/";
  g.ConsolPeriodIndex(0) = 1;
  g.ConsolPeriodIndex(1) = 9;  // no data: told, skipped, the meter stays
  g.ConsolPeriodIndex(2) = 2;
  g.ConsolidatedReport19 = 1;
  frmRpt19* screen = Open();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Consolidated());
  EXPECT_TRUE(screen->BRMeter1->isHidden());

  MeterWatchingDialogs dialogs;
  const tw::test_support::ScopedDialogsAndFolder restore(&dialogs);
  bool visible = false;
  Integer percent = -1;
  dialogs.onMessage = [&] {
    visible = screen->BRMeter1->isVisible();
    percent = screen->BRMeter1->PercentValue();
    // Under Xvfb, TW_SHOT_DIR keeps a picture of the screen in the middle of the run.
    if (const char* shots = std::getenv("TW_SHOT_DIR"))
      screen->window()->grab().save(QString::fromUtf8(shots) + QStringLiteral("/report19c-meter-mid-run.png"));
  };
  screen->Command1_Click();
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("No data exists for this period for SECOND CO"), String::npos);
  EXPECT_TRUE(visible);
  EXPECT_EQ(percent, 33);
  ASSERT_NE(screen->BRMeter1->Control(), nullptr);
  EXPECT_EQ(screen->BRMeter1->PercentValue(), 100);
  EXPECT_TRUE(screen->BRMeter1->isHidden());
}

}  // namespace
}  // namespace tw
