// The Report 16 screen and the report frame, offscreen, with scripted dialogs and a
// recording printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "platform/print/printing.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "tests/support/history_company.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/frmRpt16.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"

namespace tw {
namespace {

// Runs the Report 16 screen offscreen: each test writes a small company to a temporary folder,
// opens the screen and calls the handlers behind its buttons and menus. The fixture puts a
// recorder in place of the printer, and it copies the workbook's print state into a PrintCall
// while the print is under way, so a test can check job, range and sheets afterwards. Screen, menu
// and report frame share the global g, the loaded forms and the printer hook, which TearDown puts
// back. A company has to be written before the screen is opened, and values set in g count only
// from the next action that reads them.
struct PrintCall {
  String job;
  bool showDialog;
  bool selection;
  Long sheet;
  String range;
  // One-based numbers of the sheets selected at the moment of printing, in ascending order.
  std::vector<Long> selected;
};

class Report16ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    // The recorder captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool selection) {
      PrintCall call{book.PrintJobName(), showDialog, selection, book.Sheet(), book.PrintRangeText(), {}};
      for (Long s = 1; s <= book.NumSheets(); ++s)
        if (book.SheetIsSelected(s)) call.selected.push_back(s);
      prints.push_back(call);
      return String();
    });
  }
  // Unloads the forms first, while the printer hook, menu targets and shared state they may use
  // are still in place, and resets those afterwards.
  void TearDown() override {
    Forms::UnloadAll();
    // No event loop runs between tests, so objects handed to deleteLater would outlive the test;
    // this call destroys them now. The null receiver means the pending deletions of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  // Pool p starts from 5,000 x p. Pool 2 has its base in period 2 and so one period fewer: with
  // the default 4 periods, pool 1 covers periods 1 to 4 from 5,000 and pool 2 covers periods 2 to
  // 4 from 10,000.
  void Company(int pools, int periods = 4) {
    histco::CompanyShape shape;
    shape.name = "ACME HARDWARE";
    shape.periodsClosed = periods;
    for (int p = 1; p <= pools; ++p)
      shape.pools.push_back(histco::GrowingPool("POOL " + std::to_string(p), p == 2 ? 2 : 1, p == 2 ? periods - 1 : periods,
                                                5000.0 * p));
    histco::WriteCompany(dir.path() + "/", shape);
  }
  // Gives null when no Report 16 form is loaded afterwards, so tests assert on it first. The form
  // belongs to Forms, and the pointer must not be used once the screen has been unloaded or
  // rebuilt.
  frmRpt16* Open() {
    OpenReport16Screen();
    return Forms::Find<frmRpt16>();
  }
  static String Text(const QLineEdit* e) { return FromQString(e->text()); }

  testing::TempDir prog;
  testing::TempDir dir;
  std::vector<PrintCall> prints;
};

TEST_F(Report16ScreenTest, OpensAtReportZoomWithTabs) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  // One sheet for each of the two pools, then the combined sheet.
  EXPECT_EQ(screen->Book().NumSheets(), 3);
  EXPECT_EQ(screen->Book().ZoomPercent(), 85);
  EXPECT_EQ(g.ReportZoom, 85);
  EXPECT_EQ(Text(screen->Text1), "Zoom 85 %");
  EXPECT_EQ(screen->Book().SheetTabsMode(), 2);
  EXPECT_FALSE(screen->Command4->isHidden());
  EXPECT_EQ(FromQString(screen->Command1->text()), "Print Selected Sheet(s)");
  EXPECT_TRUE(screen->LastBuild().completed);
}

TEST_F(Report16ScreenTest, ZoomSteps) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Set behind the screen's back, which still shows 85. ZoomOut starts from the shared value, so
  // the step of 5 gives 95 and not 80.
  g.ReportZoom = 100;
  screen->ZoomOut();
  EXPECT_EQ(g.ReportZoom, 95);
  EXPECT_EQ(Text(screen->Text1), "Zoom 95 %");
  screen->ZoomIn();
  EXPECT_EQ(Text(screen->Text1), "Zoom 100 %");
  // A sheet change applies the shared zoom; 0 counts as 100.
  g.ReportZoom = 0;
  screen->Book().UserSelectSheet(2);
  EXPECT_EQ(g.ReportZoom, 100);
  EXPECT_EQ(screen->Book().ZoomPercent(), 100);
  EXPECT_EQ(Text(screen->Text1), "Zoom 100 %");
}

// With a single pool there is nothing to choose between, so the second print button is hidden and
// the first is captioned plainly.
TEST_F(Report16ScreenTest, OnePoolPrintsWithOneButton) {
  Company(1);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Command4->isHidden());
  EXPECT_EQ(FromQString(screen->Command1->text()), "Print");
}

TEST_F(Report16ScreenTest, PrintSelectedUsesTheLongestSelectedSheet) {
  Company(3);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  g.ReportFilePrefix = "ACME-";
  WorkbookGrid& book = screen->Book();
  book.UserSelectSheet(2);         // pool 2 starts a period later: the shorter sheet
  // The second argument adds the sheet to the selection instead of replacing it. With three pools,
  // sheet 4 is the combined one.
  book.UserSelectSheet(4, true);   // and the combined sheet
  const Long longest = std::max(g.SheetLastRow(2), g.SheetLastRow(4));
  // Makes sure the two lengths differ; otherwise a range wrongly taken from the shorter sheet
  // would pass the check below.
  ASSERT_GT(g.SheetLastRow(4), g.SheetLastRow(2));
  screen->PrintSelectedSheets();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "ACME-Report16SelectedPools");
  EXPECT_TRUE(prints[0].showDialog);
  EXPECT_FALSE(prints[0].selection);
  // One range serves all selected sheets, so it has to reach the last row of the longest: with a
  // last column H and last rows 11 and 12 it would be A1:H12.
  EXPECT_EQ(prints[0].range, "A1:" + GridColumnLetters(book.MaxCol()) + std::to_string(longest));
  EXPECT_EQ(book.Selection(), "B7");

  // In automated printing no dialog is asked for.
  g.SkipPrintDialog = 1.0f;
  screen->PrintSelectedSheets();
  // The recorder keeps adding to prints, so index 1 is the second print. Both flags are now the
  // reverse of the first call's.
  EXPECT_FALSE(prints[1].showDialog);
  EXPECT_TRUE(prints[1].selection);
}

TEST_F(Report16ScreenTest, PrintAllSelectsEveryTab) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  g.ReportFilePrefix = "ACME-";
  screen->PrintAllSheets();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "ACME-Report16");
  EXPECT_EQ(prints[0].selected, (std::vector<Long>{1, 2, 3}));
  EXPECT_EQ(prints[0].sheet, 3);  // the last sheet stays current
  EXPECT_TRUE(prints[0].showDialog);
  g.SkipPrintDialog = 1.0f;
  screen->PrintAllSheets();
  EXPECT_FALSE(prints[1].showDialog);  // automated printing: no dialog here either
}

// The note under a sheet whose rounded rows do not add to its totals prints whole and
// left-aligned within the page, for a pool whose base period is not the first (its period
// column is right-aligned): layers of 1,000.4, 100.4 and 100.4 show 1,000, 100 and 100, and
// 1,201 in total. Each word of the note lies on the page, in the order of the text.
TEST_F(Report16ScreenTest, TheRoundedFiguresNotePrintsWholeWithinThePage) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  histco::CompanyShape shape;
  shape.name = "ACME HARDWARE";
  shape.periodsClosed = 4;
  shape.pools = {histco::GrowingPool("POOL 1", 1, 4, 5000),
                 histco::PoolHistory{"LATER POOL", 2, {1000.4, 1100.8, 1201.2}, {1.0, 1.0, 1.0}}};
  histco::WriteCompany(dir.path() + "/", shape);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->Book();
  book.UserSelectSheet(2);
  // Stays 0 when no row holds the note; rows are searched from 7 down.
  Long note = 0;
  for (Long r = 7; r <= book.MaxRow(); ++r) {
    if (book.TextRC(r, 1) == kRoundedFiguresNote) note = r;
  }
  ASSERT_GT(note, 0) << "no note under the later pool's sheet";
  EXPECT_EQ(book.CellStyle(note, 1).h_align, kHAlignLeft);
  // Takes the recorder out so that this print really produces a PDF, in the folder set next.
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  g.SkipPrintDialog = 1.0f;
  screen->PrintSelectedSheets();
  // The file is named after the print job. This test sets no ReportFilePrefix, so no company
  // prefix stands in front.
  const std::string pdf = dir.path() + "/Report16SelectedPools.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, book, {2})) ADD_FAILURE() << word;
  const std::vector<test_support::PrintedArea> areas = test_support::PrintedAreas(book, {2});
  ASSERT_FALSE(areas.empty());
  // The note's words, found by its first word and read along its line.
  std::vector<test_support::PrintedWord> line;
  const std::vector<test_support::PrintedWord> words = test_support::PdfWords(pdf);
  // Relies on "Totals" occurring once in the PDF: line is not emptied between matches, so a second
  // occurrence would add its words and fail the comparison below.
  for (const test_support::PrintedWord& first : words) {
    if (first.text != "Totals") continue;
    for (const test_support::PrintedWord& w : words) {
      // Same line means the same page and tops less than 1 unit apart. The 0.5 allows for rounding
      // in the coordinates and keeps the first word itself in.
      if (w.page == first.page && std::abs(w.yMin - first.yMin) < 1 && w.xMin >= first.xMin - 0.5) line.push_back(w);
    }
  }
  // Reading order comes from the left edges, not from the order in which the words were extracted.
  std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
  String read;
  for (const test_support::PrintedWord& w : line) read += (read.empty() ? "" : " ") + w.text;
  EXPECT_EQ(read, kRoundedFiguresNote);
  ASSERT_FALSE(line.empty());
  EXPECT_GE(line.front().xMin, areas[0].left - 0.5) << "the note's first word left of the page's margin";
  EXPECT_LE(line.back().xMax, areas[0].right + 0.5);
  std::filesystem::remove(pdf);
  // TearDown does not undo the PDF folder, so the printer choice is put back here for later tests.
  ResetPrinterChoice();
}

TEST_F(Report16ScreenTest, PrintFailureIsTold) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Replaces the recorder with a printer that raises an error. PrintAllSheets has to turn it into
  // a message box, not let it escape to the caller. The return type is spelled out because the
  // body returns nothing to deduce it from.
  ReportFormFrame::SetPrinter([](const WorkbookGrid&, bool, bool) -> String { RaiseError(482, "no printer"); });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("no printer"), vbOK);
  screen->PrintAllSheets();
}

TEST_F(Report16ScreenTest, ReturnWithUnsavedHistoryAsksFirst) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  screen->EditDataMode->trigger();
  // A marker value: leaving the screen sets the field to a blank, which the last check can see
  // only if it held something else.
  g.WithUnicap = "T";
  screen->Editor().Menus().saveNewData = true;
  screen->Book().SetSheet(1);
  screen->Editor().Edited();  // an entry typed on the pool's sheet and not saved
  ASSERT_TRUE(screen->Editor().UnsavedWork());
  ScriptedDialogs dialogs;
  // Cancel stays on the screen with the history still waiting; No leaves it.
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains(" not saved in "), vbCancel,
                       vbYesNoCancel + vbQuestion);
  screen->ReturnToMainMenu();
  EXPECT_TRUE(Forms::IsLoaded<frmRpt16>());
  EXPECT_TRUE(screen->Editor().Menus().saveNewData);
  // Scripted only after the Cancel round, so the question must come up a second time: Cancel may
  // not clear the unsaved state.
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains(" not saved in "), vbNo,
                       vbYesNoCancel + vbQuestion);
  screen->ReturnToMainMenu();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt16>());
  EXPECT_EQ(String(g.WithUnicap), " ");
}

TEST_F(Report16ScreenTest, SaveAsExcelWritesTheWorkbookAndRebuilds) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  g.ReportFilePrefix = "ACME-";
  const String target = dir.path() + "/ACME-Report16.xlsx";
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save Report 16 To Excel", target);
  screen->SaveasExcelFile_Click();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "ACME-Report16.xlsx");
  EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, g.DiskDriveDefault);
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(g.SavingAsExcel, 0);
  frmRpt16* again = Forms::Find<frmRpt16>();
  ASSERT_NE(again, nullptr);
  // Saving rebuilds the screen as a new form. The old pointer is only compared here and must not
  // be dereferenced.
  EXPECT_NE(again, screen);
  EXPECT_FALSE(again->Book().ShowColHeading());  // the screen view again
  EXPECT_EQ(again->Book().SheetTabsMode(), 2);
}

TEST_F(Report16ScreenTest, SaveAsExcelCancelWritesNothing) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  // Taken after the screen has opened, so files written by opening it do not count as a
  // difference.
  const auto before = dir.Names();
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFileCancel("Save Report 16 To Excel");
  screen->SaveasExcelFile_Click();
  EXPECT_EQ(dir.Names(), before);
  EXPECT_EQ(g.SavingAsExcel, 0);
  EXPECT_NE(Forms::Find<frmRpt16>(), nullptr);
}

TEST_F(Report16ScreenTest, SaveAsExcelFailureIsTold) {
  Company(2);
  frmRpt16* screen = Open();
  ASSERT_NE(screen, nullptr);
  ScriptedDialogs dialogs;
  // The folder is never created, so the write fails after the user has already chosen a name.
  dialogs.ExpectSaveFile("Save Report 16 To Excel", dir.path() + "/missing folder/Report16.xlsx");
  dialogs.ExpectMsgBox("Save Report 16 To Excel", TextMatch::Contains("could not be saved"), vbOK);
  screen->SaveasExcelFile_Click();
  // The saving flag has to drop back on failure too, as it does after a save or a cancel.
  EXPECT_EQ(g.SavingAsExcel, 0);
  EXPECT_NE(Forms::Find<frmRpt16>(), nullptr);
}

// The main menu's Report 16 button, through the registered opener.
TEST_F(Report16ScreenTest, MainMenuButtonOpensTheReportAndTheReturnRefreshesTheMenu) {
  Company(2);
  g.YearsOptionOff = 1;  // no period choice: the report opens at once
  MDIForm1 frame;
  frame.showMaximized();
  // The menu button reaches the report through this registration, so it has to come before the
  // click.
  RegisterReport16Screens();
  ScriptedDialogs dialogs;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command5_Click();
  frmRpt16* screen = Forms::Find<frmRpt16>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 16(Pool Histories)");
  EXPECT_EQ(g.BuilderWriting, 0);
  EXPECT_TRUE(menu->txtStatus->isHidden());
  // Input/Edit Historical Data opens it in Edit Data Mode.
  menu->Command16_Click();
  // Looked up again, since opening in the other mode may have replaced the form.
  screen = Forms::Find<frmRpt16>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->EditDataMode->isChecked());
  EXPECT_FALSE(screen->ViewOnlyMode->isChecked());
  // Automated printing: the main menu is minimised on return.
  g.SkipPrintDialog = 1.0f;
  // Hidden first, so that the last check proves the return shows it again.
  menu->Command11->hide();
  screen->ReturnToMainMenu();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt16>());
  EXPECT_EQ(menu->GetWindowState(), WindowState::Minimized);
  EXPECT_FALSE(menu->Command11->isHidden());  // the Screen 3 button shown again
}

}  // namespace
}  // namespace tw
