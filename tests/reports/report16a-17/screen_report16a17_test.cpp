// The Report 17 and 16a screens on the report frame, offscreen, with scripted dialogs and a
// recording printer, opened through the main menu's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/print_journal.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/print_layout.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "reports/report16a-17/frmRpt17.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"

namespace tw {
namespace {

using test_support::RunCommand;

// What the recording printer keeps of one print request. It is copied at the moment of the call,
// so a test can still read it after the report has been unloaded.
struct PrintCall {
  String job;
  bool showDialog;
  // Sheet numbers count from 1, in ascending order.
  std::vector<Long> selected;
};

// Runs the real main menu and report forms on a small company written to a temporary folder. The
// tests open reports through the menu's buttons; a print ends up in `prints`, unless a test drops
// the recording printer to print to PDF. Much of the state is process-wide (the shared state g,
// the printer, the menu targets, the loaded forms), so SetUp builds it and TearDown clears it for
// each test.
class Report16a17ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The working directory moves to a temporary folder apart from the company's data, so relative
    // paths do not reach the source tree.
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    // The lambda holds this fixture's address, so TearDown has to take it out again before the
    // fixture is destroyed.
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      PrintCall call{book.PrintJobName(), showDialog, {}};
      for (Long s = 1; s <= book.NumSheets(); ++s)
        if (book.SheetIsSelected(s)) call.selected.push_back(s);
      prints.push_back(call);
      return String();
    });
    company.name = "ACME HARDWARE";
    company.periodsClosed = 4;
    company.retail = true;
    company.unicapMode = UnicapMultipleRates;
    // The second argument is the pool's base period and the third its number of periods, so both
    // pools run up to the last closed period: 1 + 4 - 1 = 4 and 2 + 3 - 1 = 4.
    company.pools = {histco::GrowingPool("HAND TOOLS", 1, 4, 5000), histco::GrowingPool("PAINT", 2, 3, 3000)};
    histco::WriteCompany(dir.path() + "/", company);
    g.YearsOptionOff = 1;  // the reports open at once, without the period selection
    // The UNICAP rates loader is replaced by set rates, so the With-UNICAP reports need no rates
    // file: pool 1 gets 0.02 and pool 2 gets 0.04 for k from 1 to 5. The table is sized before it
    // is filled.
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {
      g.ResizePoolUnicapRate();
      for (Integer p = 1; p <= 2; ++p)
        for (Integer k = 1; k <= 5; ++k) g.PoolUnicapRate(p, k) = 0.02 * p;
    });
    // The screens are registered before the main menu is shown, as the tests reach the reports by
    // clicking its buttons.
    RegisterReport16a17Screens();
    RegisterPeriodSelectionScreens();
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  // Forms go first, while the state they may use is still there; the printer, the menu targets and
  // the shared state follow. Anything left behind would carry over into the next test of the same
  // process.
  void TearDown() override {
    Forms::UnloadAll();
    // No event loop runs between tests, so deletions that Qt has deferred are delivered by hand
    // here, before the fixture's own members are destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  // Clicks the menu button for Report 17, Command24 with UNICAP costs and Command2 without, and
  // looks the form up among the loaded ones. The result is null if the click opened nothing, so
  // callers assert it before use.
  frmRpt17* Open17(bool unicap) {
    if (unicap) {
      menu->Command24_Click();
    } else {
      menu->Command2_Click();
    }
    return Forms::Find<frmRpt17>();
  }
  // The same for Report 16a: Command33 opens it with UNICAP costs and Command32 without.
  frmRpt16a* Open16a(bool unicap) {
    if (unicap) {
      menu->Command33_Click();
    } else {
      menu->Command32_Click();
    }
    return Forms::Find<frmRpt16a>();
  }

  testing::TempDir prog;
  // Holds the company's data and also receives the PDFs and workbooks the tests write. Members are
  // destroyed in reverse order, so the frame below goes before either folder.
  testing::TempDir dir;
  MDIForm1 frame;
  // Refers to a loaded form, so it is stale after Forms::UnloadAll; tests that unload the forms
  // and go on show the menu again and store the new pointer.
  frmMAIN* menu = nullptr;
  std::vector<PrintCall> prints;
  histco::CompanyShape company;  // the company of every test
};

// Opens one report of each kind from the menu, checks caption, sheet count and button texts, then
// leaves through Command2 and checks what state the main menu is left in.
TEST_F(Report16a17ScreenTest, MainMenuButtonsOpenBothReports) {
  ASSERT_NE(menu, nullptr);
  for (QPushButton* b : {menu->Command2, menu->Command24, menu->Command32, menu->Command33}) {
    EXPECT_TRUE(b->isEnabled()) << FromQString(b->objectName());
  }
  frmRpt17* r17 = Open17(true);
  ASSERT_NE(r17, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 17 (Pool Histories)");
  // Two pools give three sheets, one per pool and one for all pools combined. Report 16a has no
  // combined sheet, hence the 2 further down.
  EXPECT_EQ(r17->tblRpt17().NumSheets(), 3);
  EXPECT_EQ(r17->tblRpt17().TextRC(2, 1), "LIFO HISTORY WITH UNICAP COSTS    REPORT 17 ");
  EXPECT_EQ(FromQString(r17->Command1->text()), "Print Selected Sheet(s)");
  EXPECT_FALSE(r17->Command3->isHidden());
  EXPECT_EQ(FromQString(r17->SaveAsExcel->text()), "Save Report 17 to E&xcel File");
  EXPECT_TRUE(menu->txtStatus->isHidden());
  // Main Menu: WithUnicap cleared, the main menu maximised also while printing automatically.
  g.SkipPrintDialog = 1.0f;
  r17->Command2_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt17>());
  EXPECT_NE(String(g.WithUnicap), "T");
  EXPECT_EQ(menu->GetWindowState(), WindowState::Maximized);

  // SkipPrintDialog is still 1 from the Report 17 part, so this report is also opened and left in
  // automatic printing mode.
  frmRpt16a* r16a = Open16a(false);
  ASSERT_NE(r16a, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 16a(LIFO Layer History Proof)");
  EXPECT_EQ(r16a->tblRpt16a().NumSheets(), 2);
  // Main Menu of 16a leaves the main menu minimised while printing automatically.
  r16a->Command2_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt16a>());
  EXPECT_EQ(menu->GetWindowState(), WindowState::Minimized);
}

// Runs both reports through printing the selected sheets, printing all, and printing all
// automatically. Each case checks the job name, whether the print dialog is asked for, and which
// sheets are selected.
TEST_F(Report16a17ScreenTest, PrintCommandsAndJobNames) {
  // The prefix goes straight in front of the report's name: "ACME-" and "Report17" give the job
  // "ACME-Report17".
  g.ReportFilePrefix = "ACME-";
  struct Case {
    bool report17;
    bool automated;
    bool selected;
    const char* job;
    bool dialog;
  };
  // Printing selected sheets adds "SelPools" to the job name. Automatic printing keeps the name of
  // the print-all job and differs in asking for no dialog.
  const Case cases[] = {{true, false, true, "ACME-Report17SelPools", true},
                        {true, false, false, "ACME-Report17", true},
                        {true, true, false, "ACME-Report17", false},
                        {false, false, true, "ACME-Report16aSelPools", true},
                        {false, false, false, "ACME-Report16a", true},
                        {false, true, false, "ACME-Report16a", false}};
  for (const Case& c : cases) {
    g.SkipPrintDialog = c.automated ? 1.0f : 0.0f;
    // Cleared before the report opens, so the check for exactly one print also catches a print set
    // off by the opening itself.
    prints.clear();
    WorkbookGrid* book = nullptr;
    if (c.report17) {
      frmRpt17* s = Open17(false);
      ASSERT_NE(s, nullptr);
      book = &s->tblRpt17();
      // Command1 prints the selected sheets and Command3 prints them all.
      c.selected ? s->Command1_Click() : s->Command3_Click();
    } else {
      frmRpt16a* s = Open16a(false);
      ASSERT_NE(s, nullptr);
      book = &s->tblRpt16a();
      c.selected ? s->Command1_Click() : s->Command3_Click();
    }
    ASSERT_EQ(prints.size(), 1u) << c.job;
    EXPECT_EQ(prints[0].job, c.job);
    EXPECT_EQ(prints[0].showDialog, c.dialog) << c.job;
    if (!c.selected) {
      EXPECT_EQ(prints[0].selected.size(), static_cast<size_t>(book->NumSheets())) << c.job;
      // The sheets must still be selected in the book after the print, not just at the moment the
      // printer was called.
      for (Long s = 1; s <= book->NumSheets(); ++s) EXPECT_TRUE(book->SheetIsSelected(s));
    } else {
      // Printing selected sheets leaves the cell cursor in row 5 of the last column; with 7
      // columns the selection would read "G5".
      EXPECT_EQ(book->Selection(), GridColumnLetters(book->MaxCol()) + "5");
    }
    // The next case starts from a newly opened report, so the selection and print settings of this
    // one cannot leak into it.
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
}

// Command1 works out the row page breaks anew from the labels in column 1. A With-UNICAP report as
// built gets none; a label typed into row 20 that starts with "UNICAP rate" gives a break at row
// 20.
TEST_F(Report16a17ScreenTest, PrintSelectedBreaksOnlyAtATypedUnicapRateLabel) {
  frmRpt16a* s = Open16a(true);
  ASSERT_NE(s, nullptr);
  WorkbookGrid& book = s->tblRpt16a();
  s->Command1_Click();
  EXPECT_TRUE(book.PrintSettings(1).row_page_breaks.empty());  // "UNICAP ratio" is no such label
  book.SetTextRC(20, 1, "UNICAP rate 2%");
  s->Command1_Click();
  // Compares the whole set, so a second break anywhere else on the sheet would fail as well.
  EXPECT_EQ(book.PrintSettings(1).row_page_breaks, std::set<Long>{20});
}

// Zooming out goes down by 5 points, from 100 to 95, and keeps the old value in PreviousZoom. The
// grid, the shared state and the text box have to agree after each change.
TEST_F(Report16a17ScreenTest, ZoomAndSheetChange) {
  frmRpt17* s = Open17(false);
  ASSERT_NE(s, nullptr);
  g.ReportZoom = 100;
  s->ZoomOut();
  EXPECT_EQ(s->tblRpt17().ZoomPercent(), 95);
  EXPECT_EQ(FromQString(s->Text1->text()), "Zoom 95 %");
  EXPECT_EQ(g.PreviousZoom, 100);
  EXPECT_EQ(g.ReportZoom, 95);
  // With a stored zoom of 0, changing the sheet falls back to 100 percent instead of showing the
  // sheet at no size.
  g.ReportZoom = 0;
  s->tblRpt17().UserSelectSheet(2);
  EXPECT_EQ(g.ReportZoom, 100);
  EXPECT_EQ(s->tblRpt17().ZoomPercent(), 100);
  EXPECT_EQ(FromQString(s->Text1->text()), "Zoom 100 %");
}

// Takes each report through three saves in a row: a cancelled one, a good one that is read back,
// and one that fails with a message. SavingAsExcel must be back at 0 after the cancelled and the
// failed save.
TEST_F(Report16a17ScreenTest, SaveAsExcelWritesAndCancelWritesNothing) {
  struct Case {
    bool report17;
    const char* title;
    const char* file;
  };
  const Case cases[] = {{true, "Save Report 17 To Excel", "ACME-Report17.xlsx"},
                        {false, "Save Report 16a To Excel", "ACME-Report16a.xlsx"}};
  g.ReportFilePrefix = "ACME-";
  for (const Case& c : cases) {
    // The two forms are different pointer types, so one side of the conditional is cast to the
    // shared base for the expression to have a common type.
    ReportFormFrame* screen = c.report17 ? static_cast<ReportFormFrame*>(Open17(false)) : Open16a(false);
    ASSERT_NE(screen, nullptr);
    // Kept to show that a cancelled save leaves the working directory where it was.
    const auto before = std::filesystem::current_path();
    {
      // The inner block ends this script before the next one is set up, so each save meets just
      // the dialogs written for it.
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFileCancel(c.title);
      screen->SaveasExcelFile_Click();
      ASSERT_EQ(dialogs.Shown().size(), 1u);
      EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, c.file);
    }
    EXPECT_EQ(g.SavingAsExcel, 0);
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/" + c.file));
    // Saving builds the report anew, so the form is looked up again rather than used through the
    // pointer from before the save.
    screen = c.report17 ? static_cast<ReportFormFrame*>(Forms::Find<frmRpt17>()) : Forms::Find<frmRpt16a>();
    ASSERT_NE(screen, nullptr);  // rebuilt for the screen
    EXPECT_FALSE(screen->Book().ShowColHeading());

    const String target = dir.path() + "/" + c.file;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile(c.title, target);
      screen->SaveasExcelFile_Click();
    }
    ASSERT_TRUE(std::filesystem::exists(target));
    // Reading the file back shows that it is a real workbook: the first sheet is named "1", and a
    // figure in row 7, column 2 is stored as a number, not as text.
    WorkbookGrid back;
    Integer type = 0;
    ReadWorkbook(back, target, type);
    EXPECT_EQ(back.SheetName(1), "1");
    EXPECT_EQ(back.CellTypeRC(7, 2), GridCellType::kNumber);

    // A write that fails is told.
    screen = c.report17 ? static_cast<ReportFormFrame*>(Forms::Find<frmRpt17>()) : Forms::Find<frmRpt16a>();
    ScriptedDialogs dialogs;
    // The folder "missing folder" is never created, so the write cannot succeed; the message has
    // to name the path that failed.
    dialogs.ExpectSaveFile(c.title, dir.path() + "/missing folder/x.xlsx");
    dialogs.ExpectMsgBox(c.title, TextMatch::Contains("missing folder"), vbOK);
    screen->SaveasExcelFile_Click();
    EXPECT_EQ(g.SavingAsExcel, 0);
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
}

// Notes typed on a report's sheets ("8.5%" over an empty cell, "00417" over a figure, on two
// sheets) are on the screen after Save as Excel, which builds the report anew, as typed: no
// note is lost without a word, none becomes a figure.
TEST_F(Report16a17ScreenTest, SaveAsExcelKeepsTheNotesTypedOnTheScreen) {
  g.ReportFilePrefix = "ACME-";
  for (const bool report17 : {true, false}) {
    SCOPED_TRACE(report17 ? "Report 17" : "Report 16a");
    ReportFormFrame* screen = report17 ? static_cast<ReportFormFrame*>(Open17(false)) : Open16a(false);
    ASSERT_NE(screen, nullptr);
    WorkbookGrid& book = screen->Book();
    // The third note goes on sheet 2, so the report needs at least two sheets.
    ASSERT_GE(book.NumSheets(), 2);
    struct Note {
      Long sheet, row, col;
      const char* text;
    };
    // MaxRow and the cell calls work on the current sheet, so sheet 1 is chosen before its last
    // row is read.
    book.SetSheet(1);
    const Long lastRow = book.MaxRow();
    // Each text could be damaged by being taken for a figure: "8.5%" could turn into 0.085 and
    // "00417" into 417, losing its zeros. The third note is plain words with a number in them, on
    // another sheet.
    const Note notes[] = {{1, lastRow, 1, "8.5%"}, {1, 7, 2, "00417"}, {2, 2, 1, "checked 7,531"}};
    for (const Note& n : notes) {
      book.SetSheet(n.sheet);
      // UserEdit takes the path of a user's typing, not that of the report builder, which is what
      // marks the text as a note to be kept.
      ASSERT_TRUE(book.UserEdit(n.row, n.col, n.text)) << n.text;
    }
    book.SetSheet(1);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile(screen->Catalog().saveDialogTitle, dir.path() + "/notes.xlsx");
      screen->SaveasExcelFile_Click();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() + "/notes.xlsx"));
    screen = report17 ? static_cast<ReportFormFrame*>(Forms::Find<frmRpt17>()) : Forms::Find<frmRpt16a>();
    ASSERT_NE(screen, nullptr);
    WorkbookGrid& rebuilt = screen->Book();
    for (const Note& n : notes) {
      rebuilt.SetSheet(n.sheet);
      EXPECT_EQ(rebuilt.TextRC(n.row, n.col), n.text);
      // The text alone would not tell a figure shown in the same way from a note, so the cell type
      // is checked too.
      EXPECT_EQ(rebuilt.CellTypeRC(n.row, n.col), GridCellType::kText) << n.text;
    }
    // Removed so that in the second pass the check that the file exists cannot be met by the first
    // report's file.
    std::filesystem::remove(dir.path() + "/notes.xlsx");
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
}

// Both reports print every pool sheet to a PDF named by the job, and their saved workbooks
// read back in an independent reader.
TEST_F(Report16a17ScreenTest, PrintToPdfAndWorkbookReadElsewhere) {
  // Without the recording printer the reports go through the real printing code, which writes PDFs
  // into the folder set on the next line.
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  g.SkipPrintDialog = 1.0f;
  struct Case {
    bool report17;
    const char* job;
    const char* sheets;
  };
  // The With-UNICAP reports print under names of their own.
  const Case cases[] = {{true, "Report17WithUNICAP", "['1', '2', 'Combined']"},
                        {false, "Report16aWithUNICAP", "['1', '2']"}};
  // The data path on every page, a long one: it prints whole.
  const String folder = dir.path() + "/Clients of the practice/ACME Hardware and Building Supply Company/";
  // The company is written once more into the long folder, whose path is then expected on the
  // printed pages.
  std::filesystem::create_directories(folder);
  histco::WriteCompany(folder, company);
  g.YearsOptionOff = 1;
  g.SkipPrintDialog = 1.0f;
  g.PrintDataPath = 1;
  for (const Case& c : cases) {
    ReportFormFrame* screen = c.report17 ? static_cast<ReportFormFrame*>(Open17(true)) : Open16a(true);
    ASSERT_NE(screen, nullptr);
    // Started just before printing, so the journal holds this one job.
    ScopedPrintJournal journal;
    screen->PrintAllSheets();
    const std::string pdf = dir.path() + "/" + c.job + ".pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    // Set TW_REPORT17_PRINT_SHOTS to an existing folder to keep copies of the PDFs for looking at;
    // the temporary folder does not outlast the test.
    if (const char* keep = std::getenv("TW_REPORT17_PRINT_SHOTS"))
      std::filesystem::copy_file(pdf, std::string(keep) + "/" + c.job + ".pdf",
                                 std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(journal.Size(), 1u);
    const std::optional<std::string> pageText = test_support::CheckedPageText(journal.Since(0).at(0));
    std::vector<Long> sheets;
    for (Long s = 1; s <= screen->Book().NumSheets(); ++s) sheets.push_back(s);
    for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, screen->Book(), sheets))
      ADD_FAILURE() << c.job << " " << word;
    if (c.report17 && pageText) {
      // "Data path:" and the folder are one word on the page (no blank between them).
      size_t found = 0;
      // Counts the places where the full path stands unbroken, moving one character on after each
      // hit. Three are expected, for the two pool sheets and the combined one.
      for (size_t at = pageText->find("Data path:" + folder); at != std::string::npos;
           at = pageText->find("Data path:" + folder, at + 1))
        ++found;
      EXPECT_EQ(found, 3u) << *pageText;
    }
    const std::string info = RunCommand("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find(std::string("Title:           ") + c.job), std::string::npos) << info;
    const size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // "Pages:" is 6 characters long, so the number starts after them, and stoi skips the blanks in
    // between. A sheet may take more than one page, so the number of sheets is a lower bound.
    EXPECT_GE(std::stoi(info.substr(at + 6)), c.report17 ? 3 : 2);
    const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find(c.report17 ? "All Pools Combined" : "CALCULATION DETAIL"), std::string::npos);

    const String file = dir.path() + "/" + c.job + ".xlsx";
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectSaveFile(screen->Catalog().saveDialogTitle, file);
      screen->SaveasExcelFile_Click();
    }
    // The check with openpyxl runs just where Python has that module; elsewhere the rest of the
    // test still counts.
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
      const std::string out = RunCommand(
          "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
          "print(wb.sheetnames); print(wb['1']['A2'].value)\" '" + file + "'");
      // The expected text is a list as Python prints it, so the names, their order and their
      // number are compared at once.
      EXPECT_NE(out.find(c.sheets), std::string::npos) << out;
      EXPECT_NE(out.find(c.report17 ? "REPORT 17" : "REPORT 16a"), std::string::npos) << out;
    }
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
  ResetPrinterChoice();
}

// The block labels print inside their cell: "LIFO LAYERS AT COST:" ends before the grid line
// at the right of the label column, on every printed page of both reports, and nothing
// prints over anything else.
TEST_F(Report16a17ScreenTest, BlockLabelsPrintInsideTheLabelColumn) {
  // The word positions come from pdftotext, so without it there is nothing to measure and the test
  // is skipped.
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  g.SkipPrintDialog = 1.0f;
  // The company is rewritten as one at cost, without retail or UNICAP, before the reports are
  // opened.
  company.retail = false;
  company.unicapMode = UnicapNone;
  histco::WriteCompany(dir.path() + "/", company);
  g.YearsOptionOff = 1;
  for (const bool report17 : {true, false}) {
    ReportFormFrame* screen = report17 ? static_cast<ReportFormFrame*>(Open17(false)) : Open16a(false);
    ASSERT_NE(screen, nullptr);
    screen->PrintAllSheets();
    const std::string job = report17 ? "Report17" : "Report16a";
    const std::string pdf = dir.path() + "/" + job + ".pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    if (const char* keep = std::getenv("TW_REPORT17_PRINT_SHOTS"))
      std::filesystem::copy_file(pdf, std::string(keep) + "/" + job + "-cost.pdf",
                                 std::filesystem::copy_options::overwrite_existing);
    const WorkbookGrid& book = screen->Book();
    // The right edge of the label column on each printed page (the pages in print order).
    std::vector<double> labelRight;
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      const SheetPrintLayout L = LayoutSheetForPrint(book, s);
      for (const PrintPage& page : L.pages) {
        const bool labels = !page.cols.empty() && page.cols.front() == 1;
        // The edge in page units is the left margin plus the scaled width of column 1: a margin of
        // 36, a width of 120 and a scale of 0.8 give 36 + 96 = 132. A page that does not begin
        // with column 1 gets -1, which keeps the vector in step with the page numbers.
        labelRight.push_back(labels ? L.margin_left + PrintColumnWidth(book.SheetData(s), 1) * L.scale : -1);
      }
    }
    size_t seen = 0;
    for (const test_support::PrintedWord& w : test_support::PdfWords(pdf)) {
      // "COST:" is the last word of the label, so its right end is the label's right end. The page
      // number is checked against the vector's size before it is used as an index.
      if (w.text != "COST:" || w.page >= labelRight.size() || labelRight[w.page] < 0) continue;
      ++seen;
      EXPECT_LE(w.xMax, labelRight[w.page]) << job << " page " << w.page + 1 << ": \"LIFO LAYERS AT COST:\" ends at "
                                            << w.xMax << ", the label column at " << labelRight[w.page];
    }
    // Guards against passing because no label was found on the pages at all.
    EXPECT_GE(seen, 2u) << job;
    for (const std::string& overlap : test_support::OverlappingWords(pdf)) ADD_FAILURE() << job << " " << overlap;
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
  ResetPrinterChoice();
}

// The right edge of the table on each printed page of a Report 16a workbook, in print order:
// its last column is the right-hand one, headed "(Decrease)".
std::vector<double> Report16aTableRight(const WorkbookGrid& book) {
  std::vector<double> right;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    const SheetPrintLayout layout = LayoutSheetForPrint(book, s);
    Long last = 0;
    for (Long c = 1; c <= book.SheetData(s).MaxCol() && last == 0; ++c) {
      for (Long r = 1; r <= 8; ++r) {
        if (book.DisplayText(s, r, c) == "(Decrease)") last = c;
      }
    }
    for (const PrintPage& page : layout.pages) {
      double width = 0;
      for (const Long c : page.cols) {
        // Columns to the right of the table do not count: with "(Decrease)" in column 5, a page of
        // columns 1 to 6 is measured over 1 to 5.
        if (c <= last) width += PrintColumnWidth(book.SheetData(s), c);
      }
      // A sheet without the heading still adds an entry, -1, so the pages after it keep their
      // places.
      right.push_back(last > 0 ? layout.margin_left + width * layout.scale : -1);
    }
  }
  return right;
}

// A Report 16a sheet of few layer columns (the periods before the pool's base period out of
// view) prints whole: the date beside the company's name and clear of it, the detail title
// within the printable width, and no word over another, for pools of two and three layer
// columns, with the report period (columns 5 and 7) on either side of six.
TEST_F(Report16a17ScreenTest, Report16aPagesOfFewLayerColumnsPrintWhole) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  g.SkipPrintDialog = 1.0f;
  // Day numbers carry the time as a fraction, so + 0.5 is noon. The set date makes the printed
  // date recognisable by "/2025" whenever the test runs.
  const ScopedFixedClock clock{DateSerial(2025, 12, 15) + 0.5};
  for (const int closed : {4, 8}) {
    SCOPED_TRACE(closed);
    histco::CompanyShape shape;
    // A long name leaves the date little room, and its last word "CO." marks where the name ends
    // on the page.
    shape.name = "HARBOR HARDWARE AND BUILDING SUPPLY CO.";
    shape.periodsClosed = closed;
    // Both pools end at the last closed period: with 4 closed they are based in periods 3 and 2,
    // with 8 closed in periods 7 and 6.
    shape.pools = {histco::GrowingPool("TWO LAYERS", closed - 1, 2, 5000),
                   histco::GrowingPool("THREE LAYERS", closed - 2, 3, 3000)};
    histco::WriteCompany(dir.path() + "/", shape);
    g.YearsOptionOff = 1;
    frmRpt16a* screen = Open16a(false);
    ASSERT_NE(screen, nullptr);
    const WorkbookGrid& book = screen->Book();
    ASSERT_EQ(book.NumSheets(), 2);
    screen->PrintAllSheets();
    const std::string pdf = dir.path() + "/Report16a.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    if (const char* keep = std::getenv("TW_REPORT17_PRINT_SHOTS"))
      std::filesystem::copy_file(pdf, std::string(keep) + "/Report16a-few-" + std::to_string(closed) + ".pdf",
                                 std::filesystem::copy_options::overwrite_existing);
    for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, book, {1, 2})) ADD_FAILURE() << word;
    for (const std::string& overlap : test_support::OverlappingWords(pdf)) ADD_FAILURE() << overlap;
    // Each page carries the company's whole name, the date and the whole detail title, the
    // date to the right of the name on its line.
    std::map<size_t, double> nameRight, dateLeft, dateRight;
    std::map<size_t, int> titleEnds;
    for (const test_support::PrintedWord& w : test_support::PdfWords(pdf)) {
      if (w.text == "CO.") nameRight[w.page] = w.xMax;
      if (w.text.find("/2025") != std::string::npos) {  // the periods end by 2008
        dateLeft[w.page] = w.xMin;
        dateRight[w.page] = w.xMax;
      }
      if (w.text == "DETAIL") ++titleEnds[w.page];
    }
    const std::vector<double> tableRight = Report16aTableRight(book);
    // Each of the two sheets has to fit on one page, so there are two table edges and two company
    // names.
    ASSERT_EQ(tableRight.size(), 2u);
    ASSERT_EQ(nameRight.size(), 2u);
    for (const auto& [page, right] : nameRight) {
      // Checked before the map is indexed, as operator[] would quietly add a 0 for a page without
      // a date.
      ASSERT_EQ(dateLeft.count(page), 1u) << "page " << page + 1;
      EXPECT_GT(dateLeft[page], right) << "page " << page + 1;
      // One unit of slack allows for rounding between the computed layout and the positions read
      // from the PDF.
      EXPECT_LE(dateRight[page], tableRight.at(page) + 1) << "page " << page + 1 << ": the date beyond the table";
      EXPECT_EQ(titleEnds[page], 1) << "page " << page + 1;
    }
    // Both passes print to the same file name, so the old PDF must be gone for the next pass to
    // prove that it printed.
    std::filesystem::remove(pdf);
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
  ResetPrinterChoice();
}

// Every page of the sample company LakesideStores' Report 16a carries the date over the
// table: it ends by the table's right edge, clear of the company's name.
TEST_F(Report16a17ScreenTest, Report16aDatesEndOverTheTableOnEverySamplePage) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  const ScopedFixedClock clock{DateSerial(2025, 12, 15) + 0.5};
  const std::string folder = dir.path() + "/LakesideStores";
  // The test works on a copy, so opening and printing leave the sample data in the source tree
  // unchanged.
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder);
  // SetUp's menu belongs to the first company, so the forms are unloaded before another company is
  // opened and the menu is shown again afterwards.
  Forms::UnloadAll();
  ASSERT_TRUE(test_support::OpenCompanyFolder(folder + "/", "look"));
  g.YearsOptionOff = 1;
  g.SkipPrintDialog = 1.0f;
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  menu = Forms::Show<frmMAIN>();
  frmRpt16a* screen = Open16a(false);
  ASSERT_NE(screen, nullptr);
  const WorkbookGrid& book = screen->Book();
  screen->PrintAllSheets();
  const std::string pdf = dir.path() + "/Report16a.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  if (const char* keep = std::getenv("TW_REPORT17_PRINT_SHOTS"))
    std::filesystem::copy_file(pdf, std::string(keep) + "/Report16a-lakeside.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  const std::vector<double> tableRight = Report16aTableRight(book);
  std::vector<Long> sheets;
  for (Long s = 1; s <= book.NumSheets(); ++s) sheets.push_back(s);
  for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, book, sheets)) ADD_FAILURE() << word;
  for (const std::string& overlap : test_support::OverlappingWords(pdf)) ADD_FAILURE() << overlap;
  std::map<size_t, double> dateRight;
  for (const test_support::PrintedWord& w : test_support::PdfWords(pdf)) {
    // Keeps the rightmost match on a page, so if several words contain "/2025" the one closest to
    // the table's edge decides.
    if (w.text.find("/2025") != std::string::npos) dateRight[w.page] = std::max(dateRight[w.page], w.xMax);
  }
  size_t seen = 0;
  for (size_t page = 0; page < tableRight.size(); ++page) {
    // Pages with no table edge or no date are passed over here; the count after the loop makes
    // sure that at least as many pages as there are sheets were really compared.
    if (tableRight[page] < 0 || dateRight.count(page) == 0) continue;
    ++seen;
    EXPECT_LE(dateRight[page], tableRight[page] + 1) << "page " << page + 1 << ": the date beyond the table";
  }
  EXPECT_GE(seen, static_cast<size_t>(book.NumSheets()));
  std::filesystem::remove(pdf);
  ResetPrinterChoice();
}

// A Report 17 sheet of one period in view (a pool based in the last period) prints whole:
// on every page the date stands right of the company's name and the data path right of the
// title, each whole on its line, and no word prints over another.
TEST_F(Report16a17ScreenTest, Report17PagesOfOnePeriodPrintTheirHeaderWhole) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(dir.path());
  g.SkipPrintDialog = 1.0f;
  const ScopedFixedClock clock{DateSerial(2025, 12, 15) + 0.5};
  histco::CompanyShape shape;
  shape.name = "LAKESIDE STORES CO.";
  shape.periodsClosed = 5;
  // NEW POOL is based in period 5 of 5, so its sheet has a single period in view and is the narrow
  // one under test.
  shape.pools = {histco::GrowingPool("HOUSEWARES", 1, 5, 5000), histco::GrowingPool("NEW POOL", 5, 1, 3000)};
  histco::WriteCompany(dir.path() + "/", shape);
  g.YearsOptionOff = 1;
  g.PrintDataPath = 1;
  frmRpt17* screen = Open17(false);
  ASSERT_NE(screen, nullptr);
  const WorkbookGrid& book = screen->Book();
  // One sheet for each of the two pools and the combined sheet.
  ASSERT_EQ(book.NumSheets(), 3);
  screen->PrintAllSheets();
  const std::string pdf = dir.path() + "/Report17.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
  if (const char* keep = std::getenv("TW_REPORT17_PRINT_SHOTS"))
    std::filesystem::copy_file(pdf, std::string(keep) + "/Report17-one-period.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, book, {1, 2, 3})) ADD_FAILURE() << word;
  for (const std::string& overlap : test_support::OverlappingWords(pdf)) ADD_FAILURE() << overlap;
  std::map<size_t, double> nameRight, dateLeft, titleRight, pathLeft;
  size_t pages = 0;
  std::string before;
  for (const test_support::PrintedWord& w : test_support::PdfWords(pdf)) {
    pages = std::max(pages, w.page + 1);
    if (w.text == "CO.") nameRight[w.page] = w.xMax;
    if (w.text.find("/2025") != std::string::npos) dateLeft[w.page] = w.xMin;  // the periods end by 2005
    // The title's end is split into two words, so "17" counts when the word before it was
    // "REPORT"; a 17 elsewhere on the page is not taken for the title.
    if (before == "REPORT" && w.text == "17") titleRight[w.page] = w.xMax;
    before = w.text;
    // The word goes on into the folder without a blank, so it is matched by how it begins, not as
    // a whole.
    if (w.text.rfind("path:", 0) == 0) pathLeft[w.page] = w.xMin;
  }
  ASSERT_GE(pages, 3u);
  // Goes by the PDF's own page count, so a page missing one of the four header parts fails instead
  // of being left out.
  for (size_t page = 0; page < pages; ++page) {
    ASSERT_EQ(nameRight.count(page), 1u) << "page " << page + 1;
    ASSERT_EQ(dateLeft.count(page), 1u) << "page " << page + 1 << ": no date";
    EXPECT_GT(dateLeft[page], nameRight[page]) << "page " << page + 1;
    ASSERT_EQ(titleRight.count(page), 1u) << "page " << page + 1;
    ASSERT_EQ(pathLeft.count(page), 1u) << "page " << page + 1 << ": no data path";
    EXPECT_GT(pathLeft[page], titleRight[page]) << "page " << page + 1;
  }
  std::filesystem::remove(pdf);
  ResetPrinterChoice();
}

// With a single pool there is no combined sheet, and printing the selected sheet is the same as
// printing all. The print-all button is therefore hidden and the other one reads just "Print".
TEST_F(Report16a17ScreenTest, OnePoolHidesPrintAll) {
  histco::CompanyShape shape;
  shape.periodsClosed = 3;
  shape.pools = {histco::GrowingPool("ONLY", 1, 3, 5000)};
  histco::WriteCompany(dir.path() + "/", shape);
  g.YearsOptionOff = 1;
  frmRpt17* s = Open17(false);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->Command3->isHidden());
  EXPECT_EQ(FromQString(s->Command1->text()), "Print");
  EXPECT_EQ(s->tblRpt17().NumSheets(), 1);
}

// Report 16a frames its table up to the increase column and nothing right of it (the price
// rows' frames once ran on over the empty columns to the sheet's last).
TEST_F(Report16a17ScreenTest, Report16aFramesNothingRightOfTheIncreaseColumn) {
  for (bool unicap : {false, true}) {
    frmRpt16a* screen = Open16a(unicap);
    ASSERT_NE(screen, nullptr);
    WorkbookGrid& book = screen->Book();
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      Long increase = 0;
      // Searches row 4 from the right, so the rightmost "Increase" heading is the one found; 0
      // means there is none.
      for (Long c = book.MaxCol(); c >= 2 && increase == 0; --c)
        if (Trim(book.TextRC(4, c)) == "Increase") increase = c;
      ASSERT_GT(increase, 0) << s;
      // There must be at least one column beyond the increase column, or the loop over the columns
      // to its right would check nothing.
      ASSERT_LT(increase, book.MaxCol()) << s;
      // The table ends at its last "Layer remaining" row; the rounded-figures note may
      // stand under it, outside the frame.
      Long tableEnd = 0;
      // Each match overwrites the one before, so the last "Layer remaining" row stays. The leading
      // blank is part of the label.
      for (Long r = 1; r <= book.MaxRow(); ++r)
        if (book.TextRC(r, 1) == " Layer remaining") tableEnd = r;
      ASSERT_GT(tableEnd, 0) << s;
      for (Long r = 1; r <= book.MaxRow(); ++r) {
        for (Long c = increase + 1; c <= book.MaxCol(); ++c) {
          const GridStyle& st = book.CellStyle(r, c);
          // A style of 0 means no line, so a sum of 0 shows that the top, bottom and right borders
          // are all absent.
          EXPECT_EQ(st.border_top.style + st.border_bottom.style + st.border_right.style, 0)
              << "unicap " << unicap << " sheet " << s << " R" << r << "C" << c;
        }
        if (r <= tableEnd) {
          // Rows above 7 are tested through row 7, the first one read for itself: r = 3 looks at
          // row 7, r = 9 at row 9. This shows that the frame's right side is really there, so the
          // test cannot pass on a sheet without frames.
          EXPECT_GT(book.CellStyle(r >= 7 ? r : 7, increase).border_right.style, 0) << s;
        }
      }
    }
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
  }
}

}  // namespace
}  // namespace tw
