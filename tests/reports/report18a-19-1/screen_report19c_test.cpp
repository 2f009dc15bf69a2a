// Consolidated Report 19 as a user reaches it: the main menu's "Consol. Rpt. 19", the
// folder tree and the periods of the consolidation selection, then the Report 19 screen,
// over copies of the three sample companies. Every way back leaves the company the
// consolidation began with current.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <string>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/print_journal.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/report18a_19_1_screens.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"

namespace tw {
namespace {

const char* const kSamples[] = {"HarborHardware", "LakesideStores", "PrairieEquipment"};

class ConsolidatedReport19Test : public ::testing::Test {
 protected:
  void SetUp() override {
    samples = data.path() + "/SAMPLES/";
    std::filesystem::create_directories(data.path() + "/prog");
    std::filesystem::create_directories(samples);
    std::filesystem::current_path(data.path() + "/prog");
    for (long i = 0; i < 3; ++i) {
      std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + kSamples[i], samples + kSamples[i]);
    }
    // HarborHardware is open, as the company selection leaves it; the start-up search
    // found the three companies.
    harbor = samples + "HarborHardware/";
    g.WherePath = g.DiskDriveDefault = harbor;
    g.WhereFile = harbor + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "sample";
    ASSERT_TRUE(ReadCompanySetup().ok);
    harborName = g.CompanyName;
    harborClosed = g.PeriodsClosed;
    g.HoldSysInfoData = data.path();
    g.HoldSysInfoProg = data.path() + "/prog";
    for (long i = 0; i < 3; ++i) {
      g.HoldFoundPath(i) = samples + kSamples[i];
      g.CompanyListName(i) = kSamples[i];
      g.CompanyListPeriod(i) = "12/31/2003";
    }
    RegisterConsolidationScreens();
    RegisterReport18a19And1Screens();
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {});
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegisterMainMenuHooks({});
    ClearMenuTargets();
    ResetSharedState();
  }
  // LakesideStores' setup naming `inputsFile` (gone: its inputs refused), HarborHardware open,
  // and the Report 19 screen through the selection, each company at its period under way.
  // `lakesideName`: LakesideStores' company name.
  frmRpt19* OpenWithLakesideInputsGone(const String& inputsFile, String& lakesideName) {
    const String lakeside = samples + "LakesideStores/";
    g.WherePath = g.DiskDriveDefault = lakeside;
    g.WhereFile = lakeside + "coinfow.dat";
    if (!ReadCompanySetup().ok) return nullptr;
    lakesideName = Trim(g.CompanyName);
    g.CurrentInputsFile = inputsFile;  // saved there once, gone since
    if (!WriteCompanySetup().ok) return nullptr;
    g.WherePath = g.DiskDriveDefault = harbor;
    g.WhereFile = harbor + "coinfow.dat";
    if (!ReadCompanySetup().ok) return nullptr;
    frmRpt19* screen = OpenThroughTheSelection();
    if (screen == nullptr) return nullptr;
    for (long k = 0; k < 3; ++k) {
      g.DiskDriveDefault = g.ConsolCompanyPaths(k);
      g.HoldGetCoinfoWhereFrom = "test";
      if (!ReadCompanySetup().ok) return nullptr;
      g.ConsolPeriodIndex(k) = static_cast<Integer>(g.PeriodsClosed + 1);
    }
    return screen;
  }

  // "Consol. Rpt. 19", the folder of the three companies, Continue: the Report 19 screen.
  frmRpt19* OpenThroughTheSelection() {
    EXPECT_TRUE(menu->Command29->isEnabled());
    menu->Command29_Click();
    frm18sl* tree = Forms::Find<frm18sl>();
    EXPECT_NE(tree, nullptr);
    if (tree == nullptr) return nullptr;
    int folder = -1;
    for (size_t i = 0; i < tree->TreeItems().size(); ++i) {
      if (tree->TreeItems()[i].text.rfind("SAMPLES", 0) == 0) folder = static_cast<int>(i);
    }
    EXPECT_TRUE(tree->SelectTreeItem(folder));
    tree->Command1_Click();
    frm18SYr* periods = Forms::Find<frm18SYr>();
    EXPECT_NE(periods, nullptr);
    if (periods == nullptr) return nullptr;
    EXPECT_EQ(FromQString(periods->Label1->text()), "Run Consolidated Report 19 for:");
    periods->Command1_Click();
    EXPECT_FALSE(Forms::IsLoaded<frm18SYr>());
    return Forms::Find<frmRpt19>();
  }
  void ExpectHarborCurrent() {
    EXPECT_EQ(g.DiskDriveDefault, harbor);
    EXPECT_EQ(g.WherePath, harbor);
    EXPECT_EQ(g.CompanyName, harborName);
    EXPECT_EQ(g.PeriodsClosed, harborClosed);
  }

  testing::TempDir data;
  String samples;
  String harbor;
  String harborName;
  Integer harborClosed = 0;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
};

TEST_F(ConsolidatedReport19Test, RunsOverTheSampleCompaniesAndSavesAboveTheCompanyFolder) {
  frmRpt19* screen = OpenThroughTheSelection();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Consolidated());
  EXPECT_EQ(g.ConsolidatedReport19, 1);
  EXPECT_EQ(MainWindowCaption(), "REPORT 19 (LIFO Provision Breakdown)");
  EXPECT_TRUE(screen->Frame2->isHidden());  // the periods were chosen on the selection
  // The main menu is closed while the consolidation runs: its status line is followed
  // through the hooks it leaves.
  std::vector<String> statuses;
  MainMenuHooks hooks;
  hooks.show_status = [&statuses](bool visible, const String& text) {
    if (visible) statuses.push_back(text);
  };
  RegisterMainMenuHooks(hooks);
  {
    ScriptedDialogs noDialogs;  // every sample company has data for its period
    screen->Command1_Click();
  }
  RegisterMainMenuHooks({});
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.SheetName(2), "Company Totals Only");
  book.SetSheet(2);
  for (Long row = 10; row <= 12; ++row) EXPECT_FALSE(book.TextRC(row, 1).empty()) << row;
  EXPECT_EQ(book.TextRC(13, 1), "GRAND TOTAL");
  double sum = 0;
  for (Long row = 10; row <= 12; ++row) sum += book.NumberRC(row, 11);
  EXPECT_NEAR(book.NumberRC(13, 11), sum, 0.01);
  // The company the consolidation began with is current, and the status line says so.
  ExpectHarborCurrent();
  EXPECT_EQ(g.ConsolidatedReport19, 1);
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "Data Path = " + harbor);

  // Save as Excel proposes Report19c.xlsx in the folder above the company folder.
  const String target = samples + "Report19c.xlsx";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Consolidated Report 19 To Excel", target);
    screen->SaveasExcelFile_Click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "Report19c.xlsx");
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, samples);
  }
  EXPECT_TRUE(std::filesystem::exists(target));

  screen->Command4_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt19>());
  EXPECT_EQ(g.ConsolidatedReport19, 0);
  ExpectHarborCurrent();
  // The main menu is back, for the company the consolidation began with.
  frmMAIN* back = Forms::Find<frmMAIN>();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Command29->isEnabled());
}

// A listed company whose current inputs file is refused (saved in a folder outside its own, gone
// from there, its own folder holding a file of that name), run for its period under way: the
// consolidation leaves it out and names it, on the sheet and on the printed page, and the other
// companies and the grand total are whole, every figure printed readable (no "####").
TEST_F(ConsolidatedReport19Test, ACompanyWhoseInputsFileIsRefusedIsLeftOutNamedAndPrinted) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  const String outside = data.path() + "/outside/";
  std::filesystem::create_directories(outside);
  String lakesideName;
  frmRpt19* screen = OpenWithLakesideInputsGone(outside + "inputs1_31_2017.prn", lakesideName);
  ASSERT_NE(screen, nullptr);
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(data.path() + "/prog");
  g.SkipPrintDialog = 1.0f;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(lakesideName + " is not included in totals: The LIFO "
                                                               "inputs file " + outside + "inputs1_31_2017.prn could "
                                                               "not be read: it does not exist"),
                         vbOK);
    screen->Command1_Click();
    dialogs.Verify();
  }
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(12, 1), "GRAND TOTAL");
  EXPECT_NEAR(book.NumberRC(12, 11), book.NumberRC(10, 11) + book.NumberRC(11, 11), 0.01);
  book.SetSheet(1);

  ScopedPrintJournal journal;
  screen->Command3_Click();
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord record = journal.Since(0).at(0);
  const std::optional<std::string> page = test_support::CheckedPageText(record);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->find('#'), std::string::npos) << *page;
  EXPECT_NE(page->find("GRAND TOTAL"), std::string::npos) << *page;
  EXPECT_NE(page->find("is not included in totals"), std::string::npos) << *page;
  EXPECT_NE(page->find("Its LIFO inputs file cannot be read"), std::string::npos) << *page;
  ResetPrinterChoice();
  screen->Command4_Click();
  ExpectHarborCurrent();
}

// The three sample companies at their periods under way, one of them left out (its inputs
// file refused), printed from the Detail sheet and from "Company Totals Only" and saved: every
// printed word is higher than the report printed it before its columns were widened to hold
// their centred headings (3.9 points), inside its page and its cells and over no other word;
// each sheet names the company left out, on the screen, on its printed page and in the saved
// workbook.
TEST_F(ConsolidatedReport19Test, PrintsLegiblyAndNamesTheCompanyLeftOutOnEverySheet) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  String lakesideName;
  frmRpt19* screen = OpenWithLakesideInputsGone(data.path() + "/outside/inputs1_31_2017.prn", lakesideName);
  ASSERT_NE(screen, nullptr);
  ReportFormFrame::SetPrinter(nullptr);
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : data.path() + "/prog");
  g.SkipPrintDialog = 1.0f;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(lakesideName + " is not included in totals"), vbOK);
    screen->Command1_Click();
  }
  ASSERT_TRUE(screen->LastRun().completed) << screen->LastRun().failure;
  WorkbookGrid& book = screen->Book();
  const String leftOut = lakesideName + " is not included in totals";
  for (Long sheet : {1, 2}) {
    SCOPED_TRACE(sheet);
    book.SetSheet(sheet);
    String shown;
    for (Long row = 10; row <= book.MaxRow(); ++row) shown += book.TextRC(row, 1) + " ";
    EXPECT_NE(shown.find(leftOut), String::npos) << shown;
    ScopedPrintJournal journal;
    book.UserSelectSheet(sheet);  // the sheet's tab, then Print
    screen->Command3_Click();
    ASSERT_EQ(journal.Size(), 1u);
    const PrintRecord record = journal.Since(0).at(0);
    const std::optional<std::string> page = test_support::CheckedPageText(record);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->find('#'), std::string::npos) << *page;
    EXPECT_NE(page->find("GRAND TOTAL"), std::string::npos) << *page;
    EXPECT_NE(page->find("is not included in totals"), std::string::npos) << *page;
    for (const std::string& outside : test_support::WordsOutsidePrintedArea(record.pdf_file, book, {sheet}))
      ADD_FAILURE() << outside;
    for (const std::string& overlap : test_support::OverlappingWords(record.pdf_file)) ADD_FAILURE() << overlap;
    // The words' height: 3.9 points before the columns were widened to their headings, 3.75
    // after; 5.9 on the detail sheet now (5.2 on the totals), its blank columns gone.
    for (const test_support::PrintedWord& w : test_support::PdfWords(record.pdf_file))
      EXPECT_GE(w.yMax - w.yMin, 5.0) << w.text;
    // Kept under the sheet's number: the next print is a file of its own.
    const String pdf = record.pdf_file;
    std::filesystem::rename(pdf, pdf.substr(0, pdf.size() - 4) + "-" + std::to_string(sheet) + ".pdf");
  }
  book.SetSheet(1);
  ResetPrinterChoice();
  // The saved workbook: each sheet names the company left out under its grand total.
  const String target = samples + "Report19c.xlsx";
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Consolidated Report 19 To Excel", target);
    screen->SaveasExcelFile_Click();
  }
  WorkbookGrid saved;
  Integer type = 0;
  ReadWorkbook(saved, target, type);
  ASSERT_EQ(saved.NumSheets(), 2);
  for (Long sheet : {1, 2}) {
    SCOPED_TRACE(sheet);
    saved.SetSheet(sheet);
    Long grand = 0, named = 0;
    for (Long row = 10; row <= saved.MaxRow(); ++row) {
      if (Trim(saved.TextRC(row, sheet == 1 ? 2 : 1)) == "GRAND TOTAL") grand = row;
      if (saved.TextRC(row, 1).find(leftOut) != String::npos) named = row;
    }
    EXPECT_GT(grand, 0);
    EXPECT_GT(named, grand);
  }
  screen->Command4_Click();
  ExpectHarborCurrent();
}

// Main Menu before a run: the selection made another company current (the last one it
// read); leaving puts the company of before back.
TEST_F(ConsolidatedReport19Test, MainMenuBeforeARunPutsTheCompanyBack) {
  frmRpt19* screen = OpenThroughTheSelection();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(g.DiskDriveDefault, harbor);
  EXPECT_FALSE(screen->Command2->isHidden());
  screen->Command2_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmRpt19>());
  EXPECT_EQ(g.ConsolidatedReport19, 0);
  ExpectHarborCurrent();
  EXPECT_TRUE(Forms::IsLoaded<frmMAIN>());
}

}  // namespace
}  // namespace tw
