// The Report 1 screen, offscreen, opened through the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>

#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/print_journal.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/history_company.h"
#include "tests/support/printed_page.h"

namespace tw {
namespace {

// Opens the Report 1 screen from the main menu over small companies written to a temporary folder,
// then checks its boxes, matrix, prints and saved workbook. SetUp replaces the printer with a
// recorder and registers the screens. Each test then writes its company files before it shows the
// main menu, and Command12_Click brings up frmRpt1. The screens and the tests share the global
// state g, so TearDown resets it along with the printer and the menu targets.
class Report1ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    // The recorder keeps the job name and the dialog flag and returns an empty string. It captures
    // the fixture, so TearDown must remove it before the fixture is destroyed.
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      jobs.emplace_back(book.PrintJobName(), showDialog);
      return String();
    });
    // This state is reached without a screen object and so outlives any one screen. Clearing it
    // keeps values typed in one test out of the next.
    frmRpt1::Report1Edited() = {};
    RegisterReport18a19And1Screens();
    frame.showMaximized();
  }
  // Writes a two-pool company and shows the menu over it. roundToThousands is 0 for a company kept
  // in dollars and -3 for one kept in thousands.
  void Company(bool retail, int roundToThousands = 0) {
    histco::CompanyShape shape;
    shape.name = "EXAMPLE CO";
    shape.periodsClosed = 3;
    shape.retail = retail;
    shape.roundToThousands = roundToThousands;
    // Two pools let a test leave one and come back to the other. This one has three levels and
    // three indexes, matching the three closed periods.
    shape.pools = {histco::PoolHistory{"SHRINKING", 1, {1000, 1210, 1080}, {1.0, 1.1, 1.1}},
                   histco::GrowingPool("GROWING", 1, 3, 500000)};
    histco::WriteCompany(dir.path() + "/", shape);
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    // No event loop runs here, so deferred deletions must be delivered by hand. They go before the
    // resets below, while the state the forms use is still in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  testing::TempDir prog;
  testing::TempDir dir;
  MDIForm1 frame;
  // Not owned here: the pointer is stale once Forms::UnloadAll has run.
  frmMAIN* menu = nullptr;
  std::vector<std::pair<String, bool>> jobs;
};

TEST_F(Report1ScreenTest, TypedValuesStayForThePoolAndGoWithAnother) {
  Company(false);
  ASSERT_FALSE(menu->Command12->isHidden());
  menu->Command12_Click();
  frmRpt1* screen = Forms::Find<frmRpt1>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 1 (Range of Inv. Levels and Indexes for One Pool)");
  ASSERT_TRUE(screen->LastMatrix().ok) << screen->LastMatrix().message;
  EXPECT_EQ(FromQString(screen->Text3->text()), ".97");
  screen->Text3->setText(QStringLiteral("1.02"));
  screen->Command1_Click();
  // The f suffix matters: 1.02 as a double differs from its single-precision value, and the
  // comparison is exact.
  EXPECT_EQ(screen->LastMatrix().index[0], 1.02f);
  // The same pool again keeps the typed value.
  screen->List1->setCurrentRow(0);
  screen->List1_Click();
  EXPECT_EQ(FromQString(screen->Text3->text()), "1.02");
  // Another pool starts from the defaults.
  screen->List1->setCurrentRow(1);
  screen->List1_Click();
  EXPECT_EQ(FromQString(screen->Text3->text()), ".97");
  // List rows count from 0 and pools from 1, so row 1 is pool 2.
  EXPECT_EQ(g.CurrentPool, 2);
  // A letter in a box: a message, the matrix stays as it was.
  screen->Text2->setText(QStringLiteral("abc"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Report 1", TextMatch::Contains("not a number"), vbOK);
    screen->Command1_Click();
  }
  // Automated printing: no dialog, the job named.
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  screen->Command2_Click();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].first, "Report1");
  EXPECT_FALSE(jobs[0].second);
  screen->Command3_Click();
  EXPECT_EQ(Forms::Find<frmRpt1>(), nullptr);
}

TEST_F(Report1ScreenTest, APoolAddedForThePeriodShowsItsOwnTitleAndBalances) {
  histco::CompanyShape shape;
  shape.name = "EXAMPLE CO";
  shape.periodsClosed = 3;
  // ADDED starts in period 4 while only 3 are closed, so it has no past levels or indexes and both
  // its lists are empty.
  shape.pools = {histco::GrowingPool("GROWING", 1, 3, 500000), histco::PoolHistory{"ADDED", 4, {}, {}}};
  histco::WriteCompany(dir.path() + "/", shape);
  histco::WriteInputs(dir.path() + "/inputs2004.prn", {{1, 560000, 1.03}, {2, 400000, 1.0}});
  menu = Forms::Show<frmMAIN>();
  menu->Command12_Click();
  frmRpt1* screen = Forms::Find<frmRpt1>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->List1->count(), 2);
  // Pool 1's text is kept to show that the label changes with the pool. It must not be empty, or
  // the blank expected later for pool 2 would prove nothing.
  const QString poolOneFifo = screen->Label2->text();
  EXPECT_FALSE(poolOneFifo.isEmpty());
  screen->List1->setCurrentRow(1);
  {
    ScriptedDialogs none;  // no message: the pool is projected, not refused
    screen->List1_Click();
  }
  ASSERT_TRUE(screen->LastMatrix().ok) << screen->LastMatrix().message;
  EXPECT_EQ(g.CurrentPool, 2);
  EXPECT_NE(screen->Label2->text(), poolOneFifo);
  EXPECT_EQ(screen->Label2->text(), QString());  // no balance nor index of a last year
  EXPECT_EQ(screen->Label8->text(), QString());
  EXPECT_EQ(screen->Book().TextRC(3, 1), "PROJECTION FOR:12/31/2004    For Pool 2  ADDED");
  EXPECT_EQ(FromQString(screen->Text1->text()), "200,000");
  // Row 27 holds the 400000 given to pool 2 in inputs2004.prn, twice the 200,000 shown in Text1.
  EXPECT_EQ(screen->Book().NumberRC(7 + 20, 1), 400000);  // the pool's FIFO, booked at base
  EXPECT_EQ(screen->Book().NumberRC(7 + 20, 2), 0);
}

TEST_F(Report1ScreenTest, RetailCompaniesHaveNoReport1) {
  Company(true);
  EXPECT_TRUE(menu->Command12->isHidden());
}

// Checks only that the file exists and that the screen stays open after saving. The contents of a
// saved workbook are read back in the next test.
TEST_F(Report1ScreenTest, SaveWritesTheMatrix) {
  Company(false);
  menu->Command12_Click();
  frmRpt1* screen = Forms::Find<frmRpt1>();
  ASSERT_NE(screen, nullptr);
  const String target = dir.path() + "/r1.xlsx";
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save Report 1 To Excel", target);
  screen->SaveasExcelFile_Click();
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_NE(Forms::Find<frmRpt1>(), nullptr);
}

// A company kept in thousands: Report 1 says so on the screen, in the printed PDF and in the
// saved workbook, in the words of Reports 16, 18 and 19; a company kept in dollars does not.
TEST_F(Report1ScreenTest, ACompanyKeptInThousandsIsLabelledOnScreenPrintedAndSaved) {
  const String label = "Dollar balances rounded to thousands";
  // Both scales go through the same steps, so the label is shown to depend on the scale alone.
  // Negating the scale gives the file names r1-3.xlsx and r1-0.xlsx.
  for (const int scale : {-3, 0}) {
    SCOPED_TRACE(scale);
    Company(false, scale);
    menu->Command12_Click();
    frmRpt1* screen = Forms::Find<frmRpt1>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->LastMatrix().ok) << screen->LastMatrix().message;
    EXPECT_EQ(screen->Book().TextRC(4, 1), scale == -3 ? label : String());
    // Saved as a workbook.
    const String target = dir.path() + "/r1-" + std::to_string(-scale) + ".xlsx";
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile("Save Report 1 To Excel", target);
      screen->SaveasExcelFile_Click();
    }
    // A separate grid is filled from the file, so the check covers what was saved and not what the
    // screen still holds.
    WorkbookGrid back;
    Integer type = 0;
    ReadWorkbook(back, target, type);
    back.SetSheet(1);
    EXPECT_EQ(back.TextRC(4, 1), scale == -3 ? label : String());
    // Printed to a PDF file.
    if (test_support::HaveTool("pdftotext")) {
      // Takes out the recorder from SetUp, which would otherwise receive the job and leave no PDF
      // to read. Without pdftotext only this block is left out; the screen and workbook checks
      // still run.
      ReportFormFrame::SetPrinter(nullptr);
      SetPdfPrintFolder(dir.path());
      g.SkipPrintDialog = 1.0f;
      // The prefix is T3- on the first pass and T0- on the second, as both print to the same
      // folder.
      g.ReportFilePrefix = "T" + std::to_string(-scale) + "-";
      ScopedPrintJournal journal;
      screen->Command2_Click();
      ASSERT_EQ(journal.Size(), 1u);
      const auto text = test_support::CheckedPageText(journal.Since(0).at(0));
      ASSERT_TRUE(text.has_value());
      // Compares two truth values, so the test fails both when the label is missing at -3 and when
      // it appears at 0.
      EXPECT_EQ(text->find(label) != std::string::npos, scale == -3) << *text;
      g.ReportFilePrefix.clear();
      ResetPrinterChoice();
    }
    screen->Command3_Click();
    ASSERT_EQ(Forms::Find<frmRpt1>(), nullptr);
    // The menu is still loaded after the report closes. It is unloaded and its deletion delivered
    // here, so the next pass opens a new menu over the rewritten company.
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace tw
