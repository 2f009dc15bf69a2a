// The Report 18 screen on the report frame, offscreen, with scripted dialogs and a
// recording printer, opened through the main menu's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/gridio/workbook_io.h"
#include "core/files/company_setup.h"
#include "input/logic/rate_table_loader.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/print_journal.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/frmRpt18.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"
#include "tests/support/printed_sentence.h"
#include "tests/support/history_company.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

struct PrintCall {
  String job;
  bool showDialog;
  Long sheet;
  String range;
  std::vector<Long> selected;
};

class Report18ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(prog.path() + "/prog");
    std::filesystem::current_path(prog.path() + "/prog");
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      PrintCall call{book.PrintJobName(), showDialog, book.Sheet(), book.PrintRangeText(), {}};
      for (Long s = 1; s <= book.NumSheets(); ++s)
        if (book.SheetIsSelected(s)) call.selected.push_back(s);
      prints.push_back(call);
      return String();
    });
    histco::CompanyShape shape;
    shape.name = "ACME HARDWARE";
    shape.periodsClosed = 3;
    shape.retail = true;
    shape.unicapMode = UnicapMultipleRates;
    shape.pools = {histco::GrowingPool("HAND TOOLS", 1, 3, 5000), histco::GrowingPool("PAINT", 2, 2, 3000)};
    histco::WriteCompany(dir.path() + "/", shape);
    histco::WriteInputs(dir.path() + "/act12_04.prn", {{1, 6500, 1.03}, {2, 3500, 1.02}});
    // The UNICAP rates loader of the input screens, as the With-UNICAP button runs it.
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {
      g.ResizePoolUnicapRate();
      for (Integer p = 1; p <= 2; ++p)
        for (Integer k = 1; k <= 4; ++k) g.PoolUnicapRate(p, k) = 0.02 * p;
    });
    RegisterReport18Screens();
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    SetReport18StepHook(nullptr);
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  frmRpt18* Open(bool unicap) {
    if (unicap) {
      menu->Command25_Click();
    } else {
      menu->Command1_Click();
    }
    return Forms::Find<frmRpt18>();
  }

  // What the report says of the inputs line of pool 3, which the setup does not name.
  static constexpr const char* kLineLeftOut =
      "has a line for pool 3 (FIFO 5,000), which is not in the company setup: it is left out of the projection of "
      "the period under way.";
  // Report 18 opened, printing to PDF files, after the box that tells the line left out.
  frmRpt18* OpenTellingTheLineLeftOut() {
    ReportFormFrame::SetPrinter(nullptr);
    const char* shots = std::getenv("TW_SHOTS_DIR");  // keeps the PDF file there
    SetPdfPrintFolder(shots != nullptr ? String(shots) : String(dir.path()));
    ScriptedDialogs script;
    script.ExpectMsgBox("Report 18", TextMatch::Contains(kLineLeftOut), vbOK);
    frmRpt18* screen = Open(false);
    script.Verify();
    return screen;
  }

  testing::TempDir prog;
  testing::TempDir dir;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
  std::vector<PrintCall> prints;
};

TEST_F(Report18ScreenTest, MainMenuButtonsOpenTheReport) {
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command1->isEnabled());
  EXPECT_TRUE(menu->Command25->isEnabled());
  frmRpt18* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(frame.Caption(), "REPORT 18 (Year Histories)");
  EXPECT_EQ(screen->tblRpt18().NumSheets(), 4);
  EXPECT_EQ(screen->tblRpt18().Sheet(), 2);
  EXPECT_EQ(screen->tblRpt18().SheetTabsMode(), 2);
  EXPECT_TRUE(screen->tblRpt18().GridOptionI());
  EXPECT_TRUE(menu->txtStatus->isHidden());
  EXPECT_EQ(FromQString(screen->Text1->text()), "Zoom 100 %");
  EXPECT_EQ(g.ReportZoom, 90);  // retail, plain: remembered for the next screen
  EXPECT_EQ(FromQString(screen->Command2->text()), "Print Report");
  EXPECT_EQ(FromQString(screen->Command1->text()), "Main Menu");
  EXPECT_EQ(FromQString(screen->SaveAsExcel->text()), "Save Report 18 as E&xcel File");

  // With UNICAP: the build runs with Report18UnicapFlag 1, which is 0 again afterwards.
  std::vector<Integer> flags;
  SetReport18StepHook([&](Integer, Integer, const String& step) {
    if (step == "laying out the sheet") flags.push_back(g.Report18UnicapFlag);
  });
  screen = Open(true);
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.front(), 1);
  EXPECT_EQ(g.Report18UnicapFlag, 0);
  screen->tblRpt18().SetSheet(2);
  EXPECT_EQ(screen->tblRpt18().TextRC(2, 1), "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS  REPORT 18 ");
  EXPECT_EQ(screen->tblRpt18().MaxCol(), 15);  // retail, one index, both UNICAP columns
}

TEST_F(Report18ScreenTest, PrintReportPrintsTheCurrentSheet) {
  frmRpt18* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->tblRpt18();
  g.ReportFilePrefix = "ACME-";
  screen->Command2_Click();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "ACME-Report18");
  EXPECT_TRUE(prints[0].showDialog);
  EXPECT_EQ(prints[0].sheet, 2);
  EXPECT_EQ(prints[0].selected, std::vector<Long>{2});  // the sheet shown, alone
  EXPECT_EQ(prints[0].range, "A1:" + GridColumnLetters(book.MaxCol()) + CStr(book.MaxRow()));
  EXPECT_EQ(book.Selection(), "C8");
  // Automated printing: no dialog; then Main Menu leaves the main menu minimised.
  g.SkipPrintDialog = 1.0f;
  g.WithUnicap = "T";
  screen->Command2_Click();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_FALSE(prints[1].showDialog);
  screen->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt18>());
  EXPECT_EQ(String(g.WithUnicap), " ");
  EXPECT_EQ(menu->GetWindowState(), WindowState::Minimized);
}

// A line of the inputs file for a pool the company setup does not name (pool 3 of a company of
// 2 pools): Report 18 says on opening that its projection leaves the line out, and prints it
// under the projected sheet's table, every word inside the printed area and none cut short.
TEST_F(Report18ScreenTest, TheProjectedSheetPrintsTheLineItLeavesOut) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed sheet";
  std::ofstream(dir.path() + "/act12_04.prn", std::ios::binary | std::ios::app)
      << "3   5,000.             1.05        0.6         3,000          \r\n";
  frmRpt18* screen = OpenTellingTheLineLeftOut();
  ASSERT_NE(screen, nullptr);
  test_support::ExpectFirstSheetPrintsSentence(
      screen->Book(), [&] { screen->Command2_Click(); }, kLineLeftOut);
}

// The same on the narrowest sheet, a cost company's without UNICAP: the note is written in
// lines as wide as the sheet's columns, as Report 18a writes it, so that no word of it runs
// past the page ("...left out of the projecti" before).
TEST_F(Report18ScreenTest, TheNarrowCostSheetPrintsTheLineItLeavesOutWhole) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed sheet";
  histco::CompanyShape shape;
  shape.name = "ACME HARDWARE";
  shape.periodsClosed = 3;
  shape.pools = {histco::GrowingPool("HAND TOOLS", 1, 3, 5000), histco::GrowingPool("PAINT", 2, 2, 3000)};
  histco::WriteCompany(dir.path() + "/", shape);
  histco::WriteInputs(dir.path() + "/act12_04.prn", {{1, 6500, 1.03}, {2, 3500, 1.02}});
  std::ofstream(dir.path() + "/act12_04.prn", std::ios::binary | std::ios::app)
      << "3   5,000.             1.05        \r\n";
  frmRpt18* screen = OpenTellingTheLineLeftOut();
  ASSERT_NE(screen, nullptr);
  // On the screen: the note's lines lie within the sheet's columns.
  WorkbookGrid& book = screen->Book();
  book.SetSheet(1);
  Long room = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) room += book.ColHiddenAt(c) ? 0 : book.ColWidth(c);
  Long noteRows = 0;
  for (Long r = 8; r <= book.MaxRow(); ++r) {
    const String text = book.TextRC(r, 1);
    if (noteRows == 0 && text.find("The LIFO inputs file") != 0) continue;
    if (text.empty()) break;
    ++noteRows;
    EXPECT_LE(GenerousTextWidth(text, book.CellStyle(r, 1).font_size, book.CellStyle(r, 1).bold), room) << text;
  }
  EXPECT_GT(noteRows, 1);
  test_support::ExpectFirstSheetPrintsSentence(
      book, [&] { screen->Command2_Click(); }, kLineLeftOut);
}

// The current inputs file in two spellings (act12_04.prn and ACT12_04.PRN beside it): the
// projection is refused, and the sheet shown in its place, the last closed period's, says so
// where it is printed (automated printing too): the period under way is left out, and why,
// every word inside the printed area.
TEST_F(Report18ScreenTest, TheProjectionRefusedForTwoSpellingsIsSaidOnThePrintedSheet) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) reads the printed sheet";
  std::filesystem::copy_file(dir.path() + "/act12_04.prn", dir.path() + "/ACT12_04.PRN");
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(String(dir.path()));
  ScriptedDialogs script;
  script.ExpectMsgBox("Report 18", TextMatch::Contains("Report 18 shows the closed periods only"), vbOK);
  frmRpt18* screen = Open(false);
  script.Verify();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->tblRpt18().NumSheets(), 3);
  EXPECT_EQ(screen->tblRpt18().Sheet(), 1);
  test_support::ExpectFirstSheetPrintsSentence(
      screen->Book(), [&] { screen->Command2_Click(); },
      "The 12/31/2004 period, not yet closed, is left out of this report (no projected balances): The LIFO "
      "inputs file");
  std::filesystem::create_directories(prog.path() + "/again");
  SetPdfPrintFolder(String(prog.path() + "/again"));
  test_support::ExpectFirstSheetPrintsSentence(
      screen->Book(), [&] { screen->Command2_Click(); },
      "holds more than one file named act12_04.prn, the name spelt in other letter case: ACT12_04.PRN, "
      "act12_04.prn.");
}

TEST_F(Report18ScreenTest, PrintFailureIsTold) {
  frmRpt18* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  ReportFormFrame::SetPrinter([](const WorkbookGrid&, bool, bool) -> String { RaiseError(482, "no printer"); });
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("Report18 could not be printed"), vbOK);
  screen->Command2_Click();
}

TEST_F(Report18ScreenTest, SaveAsExcelWritesTheExportViewAndRebuilds) {
  frmRpt18* screen = Open(true);
  ASSERT_NE(screen, nullptr);
  g.ReportFilePrefix = "ACME-";
  std::vector<std::pair<Integer, Integer>> builds;  // SavingAsExcel, Report18UnicapFlag
  SetReport18StepHook([&](Integer period, Integer, const String& step) {
    if (step == "laying out the sheet" && period == 4) builds.emplace_back(g.SavingAsExcel, g.Report18UnicapFlag);
  });
  const String target = dir.path() + "/ACME-Report18.xlsx";
  // What the user sees before the save: the caption and the sheet's zoom.
  screen->ZoomOut();
  const String caption = frame.Caption();
  const int zoom = screen->tblRpt18().ZoomPercent();
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save Report 18 To Excel", target);
  screen->SaveasExcelFile_Click();
  QApplication::processEvents();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "ACME-Report18.xlsx");
  EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, g.DiskDriveDefault);
  ASSERT_TRUE(std::filesystem::exists(target));
  // Both rebuilds ran as the With-UNICAP variant, and the flag is 0 after each.
  ASSERT_EQ(builds.size(), 2u);
  EXPECT_EQ(builds[0], std::make_pair(Integer{1}, Integer{1}));
  EXPECT_EQ(builds[1], std::make_pair(Integer{0}, Integer{1}));
  EXPECT_EQ(g.Report18UnicapFlag, 0);
  EXPECT_EQ(g.SavingAsExcel, 0);
  frmRpt18* again = Forms::Find<frmRpt18>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->tblRpt18().ShowColHeading());
  EXPECT_EQ(again->tblRpt18().SheetTabsMode(), 2);
  // The screen comes back as it was: its caption (not the main menu's) and its zoom.
  EXPECT_EQ(frame.Caption(), caption);
  EXPECT_NE(frame.Caption().find("REPORT 18"), String::npos);
  EXPECT_EQ(again->tblRpt18().ZoomPercent(), zoom);
  EXPECT_EQ(g.ReportZoom, zoom);
  EXPECT_EQ(FromQString(again->Text1->text()), ReportFormFrame::ZoomText(static_cast<Integer>(zoom)));
  // One sheet per period, numbers as numbers.
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, target, type);
  ASSERT_EQ(back.NumSheets(), 4);
  EXPECT_EQ(back.SheetName(2), "12-31-2003");
  back.SetSheet(2);
  EXPECT_EQ(back.CellTypeRC(8, 3), GridCellType::kNumber);
}

TEST_F(Report18ScreenTest, SaveAsExcelCancelWritesNothingAndFailureNamesTheFile) {
  frmRpt18* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  const auto before = std::filesystem::current_path();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFileCancel("Save Report 18 To Excel");
    screen->SaveasExcelFile_Click();
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Report18.xlsx"));
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  screen = Forms::Find<frmRpt18>();
  ASSERT_NE(screen, nullptr);
  const String bad = dir.path() + "/missing folder/Report18.xlsx";
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save Report 18 To Excel", bad);
  dialogs.ExpectMsgBox("Save Report 18 To Excel", TextMatch::Contains("missing folder"), vbOK);
  screen->SaveasExcelFile_Click();
  EXPECT_EQ(g.SavingAsExcel, 0);
  EXPECT_NE(Forms::Find<frmRpt18>(), nullptr);
}

// An export view that could not be built completely is not saved as if it were whole.
TEST_F(Report18ScreenTest, IncompleteExportBuildIsNotSaved) {
  frmRpt18* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  SetReport18StepHook([](Integer period, Integer pool, const String& step) {
    if (g.SavingAsExcel == 1 && period == 3 && pool == 1 && step == "loading the layer history") {
      RaiseError(53, "File not found");
    }
  });
  const String target = dir.path() + "/Report18.xlsx";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Report 18", TextMatch::Contains("sheet 12/31/2003 (sheet 2), pool 1 (loading the layer history)"),
                       vbOK);
  dialogs.ExpectSaveFile("Save Report 18 To Excel", target);
  dialogs.ExpectMsgBox("Save Report 18 To Excel", TextMatch::Contains(target + " was not written"), vbOK);
  screen->SaveasExcelFile_Click();
  EXPECT_FALSE(std::filesystem::exists(target));
  ASSERT_NE(Forms::Find<frmRpt18>(), nullptr);
  EXPECT_TRUE(Forms::Find<frmRpt18>()->LastBuild().completed);  // the screen view again, whole
}

// Printed from the sample companies (Print on the screen, to PDF files), Report 18 shows every
// text whole: the printer cuts none short (its own account), and the page text holds every
// pool's name as the sheet does.
TEST(Report18Print, SampleCompaniesPrintEveryTextWhole) {
  testing::TempDir data;
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
  RegisterReport18Screens();
  // TW_SHOTS_DIR=<folder> keeps the PDF files there.
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : String(data.path()));
  for (const char* company : {"HarborHardware", "LakesideStores"}) {
    SCOPED_TRACE(company);
    const std::string folder = data.path() + "/" + company;
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, folder);
    ASSERT_TRUE(test_support::OpenCompanyCopy(folder, "print"));
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command1_Click();
    frmRpt18* screen = Forms::Find<frmRpt18>();
    ASSERT_NE(screen, nullptr);
    g.ReportFilePrefix = std::string(company) + "-";
    ScopedPrintJournal journal;
    screen->Command2_Click();
    ASSERT_EQ(journal.Size(), 1u);
    if (const auto text = test_support::CheckedPageText(journal.Since(0).at(0))) {
      EXPECT_EQ(text->find("###"), std::string::npos) << *text;  // every number shown, marked ones too
      WorkbookGrid& book = screen->Book();
      for (Long r = 8; r <= book.MaxRow(); ++r) {
        if (book.CellTypeRC(r, 1) != GridCellType::kNumber) continue;
        const String name = Trim(book.TextRC(r, 2));
        EXPECT_NE(text->find(name), std::string::npos) << name;
      }
    }
    g.ReportFilePrefix.clear();
    screen->Command1_Click();
    Forms::UnloadAll();
  }
  ResetPrinterChoice();
  ClearMenuTargets();
  ResetSharedState();
}

// The report on the sample companies as a user sees it: set TW_REPORT18_SHOTS to a folder
// to get a screenshot, the printed PDF and the saved workbook of each (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts).
TEST(Report18Look, SampleCompanies) {
  const char* shots = std::getenv("TW_REPORT18_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_REPORT18_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir data;
  struct Look {
    const char* company;
    bool unicap;
    Integer excludeFifo;
    const char* tag;
  };
  const Look looks[] = {{"HarborHardware", false, 0, "harbor"},
                        {"PrairieEquipment", false, 0, "prairie"},
                        {"PrairieEquipment", false, 1, "prairie-nofifo"},
                        {"LakesideStores", true, 0, "lakeside-unicap"}};
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
  RegisterReport18Screens();
  for (const Look& look : looks) {
    const std::string folder = data.path() + "/" + look.tag;
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + look.company, folder);
    ASSERT_TRUE(test_support::OpenCompanyCopy(folder, "look"));
    g.ExcludeFifoPools = look.excludeFifo;
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    if (look.unicap) {
      menu->Command25_Click();
    } else {
      menu->Command1_Click();
    }
    frmRpt18* screen = Forms::Find<frmRpt18>();
    ASSERT_NE(screen, nullptr) << look.company;
    test_support::RunUntilIdle();
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/" + look.tag + ".png")));
    SetPdfPrintFolder(out);
    g.ReportFilePrefix = std::string(look.tag) + "-";
    screen->Command2_Click();
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Report 18 To Excel", out + "/" + look.tag + "-Report18.xlsx");
    screen->SaveasExcelFile_Click();
    ResetPrinterChoice();
    g.ReportFilePrefix.clear();
    Forms::Find<frmRpt18>()->Command1_Click();
    Forms::UnloadAll();
  }
  ClearMenuTargets();
  ResetSharedState();
}

}  // namespace
}  // namespace tw
