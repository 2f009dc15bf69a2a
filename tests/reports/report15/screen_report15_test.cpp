// The Report 15 screen and its period selection, offscreen, with scripted dialogs and a
// recording printer: the roads from the main menu, the history editor on Report 15's
// sheets and the screen's commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <array>
#include <iterator>
#include <set>

#include "company_builder.h"
#include "tests/support/open_company_copy.h"
#include "core/files/history_gaps.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/helpers/report_totals.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/print_journal.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report15/logic/report15_columns.h"
#include "platform/grid/view/grid_view.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_recalc.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/frmRpt16.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/test_files.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

struct PrintCall {
  String job;
  bool showDialog;
  Long sheet;
  String range;
};

class Report15ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder("tw_r15_", {"prog", "co", "co16"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    ClearMenuTargets();
    RegisterReport15Screens();
    RegisterReport16Screens();
    frame_ = std::make_unique<MDIForm1>();
    ReportFormFrame::SetPrinter([this](const WorkbookGrid& book, bool showDialog, bool) {
      prints.push_back({book.PrintJobName(), showDialog, book.Sheet(), book.PrintRangeText()});
      return String();
    });
  }
  void TearDown() override {
    SetHistoryEngineHook(nullptr);
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame_.reset();
    ReportFormFrame::SetPrinter(nullptr);
    ClearMenuTargets();
    CloseProblemLog();
    test_support::LeaveAndRemove(savedCwd_, root_);
    ResetSharedState();
  }
  String Folder(const char* name = "co") const { return (root_ / name).string() + "/"; }
  // Two growing pools (pool 2 a period later) of a cost company, layer pricing method 1.
  void Company(int periods = 4) {
    histco::CompanyShape shape;
    shape.name = "HARBOR HARDWARE";
    shape.periodsClosed = periods;
    shape.pools = {histco::GrowingPool("TOOLS", 1, periods, 5000), histco::GrowingPool("PAINT", 2, periods - 1, 3000)};
    histco::WriteCompany(Folder(), shape);
  }
  // Report 15 as the period screen opens it (nothing recorded as edited yet).
  frmrpt15* OpenThroughPeriodScreen(const String& choice = String()) {
    g.ReportSelector = HistoryReport16;
    g.Report15SelectedPeriod = 0;
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
    frm15Year* screen = Forms::Find<frm15Year>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    if (!choice.empty()) screen->SetComboText(choice);
    screen->Command1_Click();
    return Forms::Find<frmrpt15>();
  }
  // Report 15 of a fresh copy of the sample company HarborHardware in `folder`, opened from
  // the main menu through the period screen (nullptr, with a failure, where a step fails).
  frmrpt15* OpenSampleReport15(const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder);
    EXPECT_TRUE(test_support::OpenCompanyFolder(folder + "/", "look"));
    frmMAIN* menu = Forms::Show<frmMAIN>();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return nullptr;
    menu->Command30_Click();
    frm15Year* year = Forms::Find<frm15Year>();
    EXPECT_NE(year, nullptr);
    if (year == nullptr) return nullptr;
    year->Command1_Click();
    return Forms::Find<frmrpt15>();
  }
  static std::vector<char> Bytes(const String& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path root_;
  std::filesystem::path savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
  std::vector<PrintCall> prints;
};

TEST_F(Report15ScreenTest, PeriodScreenTextsAndTheReportItOpens) {
  Company();
  g.ReportSelector = HistoryReport16;
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
  frm15Year* year = Forms::Find<frm15Year>();
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(frame_->Caption(), "REPORT 15 PERIOD SELECTION");
  EXPECT_EQ(year->Caption(), " Report 15 Period Selection");
  EXPECT_EQ(year->Command1Caption(), "View Report 15");
  ASSERT_EQ(year->Combo1->count(), 4);
  EXPECT_EQ(FromQString(year->Combo1->itemText(0)), "12/31/2004 (last period closed)");
  EXPECT_EQ(FromQString(year->Combo1->itemText(1)), "12/31/2003");
  EXPECT_EQ(year->ComboText(), "12/31/2004 (last period closed)");
  EXPECT_EQ(year->LabelText(2), "Report 15 displays each pool's LIFO history with a row for each year the pool has "
                                "been on LIFO. ");
  EXPECT_EQ(year->LabelText(6), "If you press the Enter key without specifying a period, Report 15 will be displayed "
                                "showing the layers remaining as of 12/31/2004.");
  // The company's one years option comes before Report 15 too, and says so.
  EXPECT_EQ(year->LabelText(7), "If you do not want this year selection option to appear before displaying Reports 15, "
                                "16 and 17, go to Company Setup and select No at \"Show option to display Rpts. 16 and "
                                "17 layers as of year selected:\".");

  year->SetComboText("12/31/2003");
  year->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frm15Year>());
  frmrpt15* report = Forms::Find<frmrpt15>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(g.Report15SelectedPeriod, 3);
  EXPECT_EQ(g.ReportSelector, 0);
  EXPECT_EQ(g.BuilderWriting, 0);
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(frame_->Caption(), "Report 15(Pool Histories)");
  EXPECT_EQ(report->Book().ZoomPercent(), 85);
  EXPECT_EQ(FromQString(report->Text1->text()), "Zoom 85 %");
  EXPECT_EQ(report->Book().SheetTabsMode(), 2);
  report->Book().SetSheet(1);
  EXPECT_EQ(report->Book().TextRC(9, 1), "12/31/2003");
  // No later period below the totals row: only the line that says the rounded layers do
  // not add to the totals.
  EXPECT_EQ(report->Book().TextRC(11, 1), kRoundedFiguresNote);
  // An earlier period: the history editor is not offered on it.
  EXPECT_FALSE(report->EditHD->menuAction()->isVisible());
  EXPECT_FALSE(report->Calculate->isVisible());
  EXPECT_FALSE(report->SaveNewData->isVisible());

  // Nothing chosen: the last closed period, and the editor offered.
  report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(g.Report15SelectedPeriod, 4);
  EXPECT_TRUE(report->EditHD->menuAction()->isVisible());
}

TEST_F(Report15ScreenTest, PeriodScreenModes) {
  Company();
  struct Case {
    Integer selector;
    const char* button;
    bool report16aOpened;
  };
  int report16a = 0;
  RegisterMenuTarget(MenuTarget::Report16a, [&report16a] { ++report16a; });
  for (const Case c : {Case{HistoryReport16a, "View Report 16a", true}, Case{9, "View Report 16", false}}) {
    g.ReportSelector = c.selector;
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
    frm15Year* year = Forms::Find<frm15Year>();
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->Command1Caption(), c.button);
    const int before = report16a;
    year->Command1_Click();
    EXPECT_EQ(report16a - before, c.report16aOpened ? 1 : 0);
    EXPECT_EQ(g.ReportSelector, 0);
    EXPECT_FALSE(Forms::IsLoaded<frmrpt15>());
  }

  // The With-UNICAP view: rates loaded by the UNICAP request, the UNICAP title, no editor.
  g.ReportSelector = HistoryReport16Unicap;
  g.Report15SelectedPeriod = 0;
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
  Forms::Find<frm15Year>()->Command1_Click();
  frmrpt15* report = Forms::Find<frmrpt15>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(String(g.WithUnicap), "T");
  EXPECT_EQ(g.RateTableRequest, 16);
  EXPECT_EQ(g.BuilderWriting, 0);
  EXPECT_EQ(report->Book().TextRC(2, 1), kReport15TitleUnicap);
  EXPECT_FALSE(report->EditHD->menuAction()->isVisible());
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), kReport15UnicapEditRefusal, vbOK, vbOKOnly);
  report->Editor().EditDataMode_Click();
  EXPECT_FALSE(report->EditDataMode->isChecked());

  // Rebase mode: its texts; No changes nothing and ends the mode.
  g.RebaseMode = 1;
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
  frm15Year* year = Forms::Find<frm15Year>();
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->Command1Caption(), "UPDATE BASE YEAR");
  EXPECT_EQ(year->Caption(), "UPDATE BASE YEAR FOR ALL POOLS");
  EXPECT_EQ(g.Report15SelectedPeriod, 4);
  const auto history = Bytes(Folder() + kLayerHistoryFileName);
  dialogs.ExpectMsgBox("ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?", TextMatch::Contains("12/31/2003"), vbNo);
  year->SetComboText("12/31/2003");
  year->Command1_Click();
  EXPECT_EQ(g.RebaseMode, 0);
  EXPECT_EQ(g.Report15SelectedPeriod, 0);
  EXPECT_FALSE(Forms::IsLoaded<frm15Year>());
  EXPECT_EQ(Bytes(Folder() + kLayerHistoryFileName), history);
  // "Return to Main Menu" clears a pending rebase.
  g.RebaseMode = 1;
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::Report15PeriodSelection));
  Forms::Find<frm15Year>()->Command2_Click();
  EXPECT_EQ(g.RebaseMode, 0);
  EXPECT_FALSE(Forms::IsLoaded<frm15Year>());
}

TEST_F(Report15ScreenTest, EditorEnablingLeavingAndOverwriteQuestions) {
  Company();
  // The company keeps layerhistory.dat only, read so before the screen opens: its saves
  // refuse company files changed since the program read them.
  std::filesystem::remove(Folder() + "bhist.dat");
  ASSERT_TRUE(ReadCompanySetup().ok);
  frmrpt15* report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  ScriptedDialogs dialogs;
  report->EditDataMode->trigger();
  ASSERT_TRUE(report->EditDataMode->isChecked());
  // The first edit enables Calculate.
  ASSERT_TRUE(book.UserEdit(8, 2, "5600"));
  EXPECT_TRUE(report->Calculate->isEnabled());
  ASSERT_TRUE(book.UserEdit(8, 3, "1.05"));
  ASSERT_TRUE(report->Calculate->isEnabled());
  report->Calculate->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_FALSE(report->DisplayLcc->isEnabled());
  // The five columns follow the recalculated sheet: no zero total beside it.
  const Long total = 11;  // pool 1: periods 1 to 4 in rows 7 to 10
  // The total is the exact sum of the FIFO layers above it, rounded once by its cell.
  Double exact = 0;
  for (Long r = 7; r < total; ++r) exact += book.NumberRC(r, 14);
  EXPECT_NEAR(book.NumberRC(total, 14), exact, 1e-6);
  EXPECT_NEAR(book.NumberRC(total, 14), book.NumberRC(total, 12) * book.NumberRC(10, 4), 2.0);
  EXPECT_GT(book.NumberRC(total, 14), 0);

  // Leaving the sheet asks; No writes nothing.
  const auto history = Bytes(Folder() + kLayerHistoryFileName);
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       "Tarnwick pool history data is saved to file one pool at a time.\r\n\r\nDo you want to save "
                       "modified data for pool 1 before leaving sheet for this pool?",
                       vbNo, vbYesNoCancel + vbQuestion);
  book.UserSelectSheet(2);
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_EQ(Bytes(Folder() + kLayerHistoryFileName), history);

  // On pool 2's sheet: the company keeps layerhistory.dat only, which is the file written,
  // so overwriting it is asked first; No writes nothing and keeps the calculation to be saved.
  ASSERT_TRUE(book.UserEdit(8, 2, "3500"));
  ASSERT_TRUE(book.UserEdit(8, 3, "1.02"));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  dialogs.ExpectMsgBox("Pool 2 history already exists!",
                       "Saving will overwrite existing history file.\r\n\r\nAre you sure you want to overwrite "
                       "existing history file?",
                       vbNo, vbYesNo + vbQuestion + vbDefaultButton2);
  report->SaveNewData->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_EQ(book.NumberRC(8, 2), 3500);
  EXPECT_EQ(Bytes(Folder() + kLayerHistoryFileName), history);
  // The small button saves the calculation kept, asking the same question.
  dialogs.ExpectMsgBox("Pool 2 history already exists!", TextMatch::Contains("overwrite existing history file?"), vbNo);
  report->Command5->click();
  EXPECT_EQ(Bytes(Folder() + kLayerHistoryFileName), history);
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  // Leaving the sheet gives the kept calculation up on No.
  dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Any(), vbNo);
  book.UserSelectSheet(1);
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  // The small button saves nothing without a calculation.
  report->Command5->click();
  EXPECT_EQ(Bytes(Folder() + kLayerHistoryFileName), history);
}

TEST_F(Report15ScreenTest, AltDisplayMainMenuQuestionAndPrinting) {
  Company();
  frmrpt15* report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  const Long inflator = MapCol(ColCumInflatorIndex);
  report->DisplayLcc->trigger();
  book.SetSheet(2);
  EXPECT_EQ(book.TextRC(6, inflator), "  INDEX~");
  report->DisplayLcc->trigger();
  EXPECT_EQ(book.TextRC(6, inflator), "  INDEX");

  // Print Selected Sheet(s): the print area of the current sheet reaches the longest.
  g.SheetLastRow(1) = 20;
  g.SheetLastRow(2) = 35;
  book.UserSelectSheet(1);
  book.UserSelectSheet(2, true);
  book.SetSheet(1);
  report->Command1->click();
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].job, "Report15SelectedPools");
  EXPECT_EQ(prints[0].range, "A1:R35");
  // Print all Pools: sheet 1 current at the end, with the dialog even when it is skipped.
  g.SkipPrintDialog = 1.0f;
  book.SetSheet(2);
  report->Command4->click();
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[1].job, "Report15");
  EXPECT_TRUE(prints[1].showDialog);
  EXPECT_EQ(prints[1].sheet, 1);
  EXPECT_EQ(book.Selection(), "B7");
  g.SkipPrintDialog = 0;

  // Main Menu with unsaved results asks; No leaves the screen.
  report->Editor().Menus().saveNewData = true;
  report->Editor().Edited();  // an entry typed on the pool's sheet and not saved
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains(" not saved in "), vbNo,
                       vbYesNoCancel + vbQuestion);
  report->Command2->click();
  EXPECT_FALSE(Forms::IsLoaded<frmrpt15>());
  EXPECT_EQ(g.SelectedPeriod, 0);
}

TEST_F(Report15ScreenTest, SaveAsExcelProposesTheReportFifteenWorkbook) {
  Company();
  frmrpt15* report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  g.ReportFilePrefix = "HH-";
  const String target = Folder() + "HH-Report15.xlsx";
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("Save Report 15 To Excel", target);
  report->SaveAsExcel->trigger();
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "HH-Report15.xlsx");
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(g.SavingAsExcel, 0);
  frmrpt15* again = Forms::Find<frmrpt15>();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->Book().ShowColHeading());
}

TEST_F(Report15ScreenTest, SaveLogFileKeepsACopyAndRestartsTheLog) {
  Company();
  frmrpt15* report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(OpenProblemLogForOutput());
  ScriptedDialogs dialogs;
  dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "totals look odd");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  report->WriteLogFile->trigger();
  const std::vector<String> copies = FindMatches((root_ / "prog").string(), "TWSLogFile*-*.txt");
  ASSERT_EQ(copies.size(), 1u);
  std::ifstream copy((root_ / "prog" / copies[0]).string());
  const std::string text{std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  totals look odd   "), std::string::npos);
  EXPECT_NE(text.find("LOG FILE SAVED IN frmrpt15"), std::string::npos);
  CloseProblemLog();
  std::ifstream live(ProblemLogPath());
  const std::string restarted{std::istreambuf_iterator<char>(live), std::istreambuf_iterator<char>()};
  EXPECT_EQ(restarted.find("PROBLEM ENCOUNTERED"), std::string::npos);
}

// The history editor's mends hold on Report 15 as on Report 16: Calculate neither reads nor
// sets the user's report period (PeriodOverride), whatever it holds, the save that leaving a sheet starts saves the pool left and clears
// only that sheet's new-history mark, and Save as Excel offers Save New Data first.
TEST_F(Report15ScreenTest, SharedEditorMendsHoldOnReportFifteen) {
  histco::CompanyShape shape;
  shape.name = "HARBOR HARDWARE";
  shape.periodsClosed = 4;
  shape.pools = {histco::GrowingPool("TOOLS", 1, 4, 5000), histco::PoolHistory{"NEW A", 1, {}, {}},
                 histco::PoolHistory{"NEW B", 1, {}, {}}};
  histco::WriteCompany(Folder(), shape);
  frmrpt15* report = nullptr;
  {
    // Pools without history beside one with history (added after it, the file ending where
    // pool 1 ends): the screen says so as it opens, as the main menu does.
    ScriptedDialogs warning;
    warning.ExpectMsgBox(kHistoryToEnterTitle, HistoryToEnterText({2, 3}), vbOK, vbOKOnly + vbInformation);
    report = OpenThroughPeriodScreen();
  }
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  ASSERT_EQ(book.NumSheets(), 3);
  const String historyFile = Folder() + kLayerHistoryFileName;
  auto typeNewHistory = [&] {
    const char* typed[][2] = {{"1000", "1"}, {"1100", "1.05"}, {"1150", "1.02"}, {"1300", "1.03"}};
    for (Long r = 0; r < 4; ++r) {
      ASSERT_TRUE(book.UserEdit(7 + r, 2, typed[r][0]));
      ASSERT_TRUE(book.UserEdit(7 + r, 3, typed[r][1]));
    }
  };
  auto calculate = [&](Integer leftOver) {
    g.PeriodOverride = leftOver;  // whatever the user chose for the reports
    ASSERT_TRUE(report->Calculate->isEnabled());
    report->Calculate->trigger();
    EXPECT_EQ(g.PeriodOverride, leftOver);
  };
  ScriptedDialogs dialogs;
  report->EditDataMode->trigger();

  // Pool 1: calculated, then its sheet left with Yes: saved over its stored history.
  ASSERT_TRUE(book.UserEdit(8, 2, "5600"));
  ASSERT_TRUE(book.UserEdit(8, 3, "1.05"));
  calculate(3);
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  const auto before = Bytes(historyFile);
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains("Do you want to save modified data for pool 1 before leaving sheet"), vbYes,
                       vbYesNoCancel + vbQuestion);
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       "Saving will overwrite existing history file.\r\n\r\nAre you sure you want to overwrite "
                       "existing history file?",
                       vbYes, vbYesNo + vbQuestion + vbDefaultButton2);
  book.UserSelectSheet(2);
  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_NE(Bytes(historyFile), before);
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 5600);

  // Pool 2, new history: saved by leaving its sheet without the overwrite question; only
  // its own mark goes, pool 3's sheet still waits for its first history.
  typeNewHistory();
  calculate(4);
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains("Do you want to save modified data for pool 2 before leaving sheet"), vbYes,
                       vbYesNoCancel + vbQuestion);
  book.UserSelectSheet(3);
  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_EQ(g.SheetHasNewHistory(2), 0);
  EXPECT_EQ(g.SheetHasNewHistory(3), 1);
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(4), 1300);

  // Pool 3: an engine step that fails ends Calculate with its message, which still
  // leaves nothing to save.
  typeNewHistory();
  const auto saved = Bytes(historyFile);
  SetHistoryEngineHook([](const char* call, Integer) {
    if (std::string(call) == "ComputePoolLayers") RaiseError(kErrOverflow, "Overflow");
  });
  dialogs.ExpectMsgBox("HISTORY NOT CALCULATED", TextMatch::Contains("could not be calculated"), vbOK);
  calculate(5);
  SetHistoryEngineHook(nullptr);
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  calculate(5);
  ASSERT_TRUE(report->SaveNewData->isEnabled());

  // Save as Excel with the calculation unsaved: Save New Data is offered first; No keeps
  // the history waiting and writes no workbook; Yes saves, then asks for the workbook.
  const String workbook = Folder() + "Report15.xlsx";
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains("The recalculated history of pool 3 has not been saved yet."), vbNo);
  report->SaveAsExcel->trigger();
  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_FALSE(std::filesystem::exists(workbook));
  EXPECT_EQ(Bytes(historyFile), saved);
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Any(), vbYes);
  dialogs.ExpectSaveFile("Save Report 15 To Excel", workbook);
  report->SaveAsExcel->trigger();
  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_TRUE(std::filesystem::exists(workbook));
  g.CurrentPool = 3;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(1), 1000);
  EXPECT_EQ(g.PeriodOverride, 5);  // the user's, untouched
}

// The routes of the history editor, on both pool history reports (one editor serves
// them): a reloaded screen (Save as Excel's rebuild) counts typed entries as the first
// opening does; leaving a sheet with an entry asks Yes, No or Cancel, No showing the saved
// history again and Cancel keeping the user on the sheet with the entry; whatever follows
// (Main Menu, Save as Excel, Print Selected Sheet(s)) asks while an entry waits, an
// overwrite declined keeps the user on the sheet with the calculation, and no
// print puts an entry beside figures worked out without it.
TEST_F(Report15ScreenTest, HistoryEditorRoutesOnBothReports) {
  enum class Then { MainMenu, SaveAsExcel, Print };
  struct Case {
    const char* name;
    int report;        // 15 or 16
    bool exportFirst;  // Save as Excel first (the screen rebuilt, View Only), then Edit Data Mode
    bool altDisplay;   // the sheets in the alternate display before the entry
    int leave;         // the answer when the user goes to sheet 2 (0: the user stays on sheet 1)
    int overwrite;     // the answer to the overwrite question a Yes leads to (0: none)
    Then then;
    int thenAnswer;    // the answer to the question `then` asks (0: it asks none)
    bool typedShown;   // sheet 1 shows the typed cost at the end (else the sheet as built)
    bool saved;        // the history file holds the typed cost
  } cases[] = {
      {"16, export reload, main menu asks, cancel", 16, true, false, 0, 0, Then::MainMenu, vbCancel, true, false},
      {"15, export reload, save as Excel asks, no", 15, true, false, 0, 0, Then::SaveAsExcel, vbNo, true, false},
      {"16, export reload, print asks, yes", 16, true, false, 0, 0, Then::Print, vbYes, true, false},
      {"16, sheet 2 no, main menu asks nothing", 16, false, false, vbNo, 0, Then::MainMenu, 0, false, false},
      {"15, sheet 2 no, print asks nothing", 15, false, false, vbNo, 0, Then::Print, 0, false, false},
      {"16, alternate display, sheet 2 no, print", 16, false, true, vbNo, 0, Then::Print, 0, false, false},
      {"16, sheet 2 cancel, main menu asks, cancel", 16, false, false, vbCancel, 0, Then::MainMenu, vbCancel, true,
       false},
      {"15, sheet 2 cancel, print asks, no", 15, false, false, vbCancel, 0, Then::Print, vbNo, true, false},
      {"16, sheet 2 yes, save as Excel asks nothing", 16, false, false, vbYes, vbYes, Then::SaveAsExcel, 0, true,
       true},
      {"16, sheet 2 yes, overwrite no, print", 16, false, false, vbYes, vbNo, Then::Print, 0, true, false},
  };
  auto sheetTexts = [](const WorkbookGrid& book) {
    std::vector<String> texts;
    for (Long r = 1; r <= book.MaxRow(); ++r)
      for (Long c = 1; c <= book.MaxCol(); ++c) texts.push_back(book.TextRC(r, c));
    return texts;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms::UnloadAll();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    ResetSharedState();
    Company();
    g.WherePath = Folder();
    PoolHistoryForm* report = nullptr;
    if (c.report == 15) {
      report = OpenThroughPeriodScreen();
    } else {
      OpenReport16Screen();
      report = Forms::Find<frmRpt16>();
    }
    ASSERT_NE(report, nullptr);
    ScriptedDialogs dialogs;
    const String workbook = Folder() + "Report" + std::to_string(c.report) + ".xlsx";
    if (c.exportFirst) {
      dialogs.ExpectSaveFile(TextMatch::Any(), workbook);
      report->SaveAsExcel->trigger();
      report = c.report == 15 ? static_cast<PoolHistoryForm*>(Forms::Find<frmrpt15>())
                              : static_cast<PoolHistoryForm*>(Forms::Find<frmRpt16>());
      ASSERT_NE(report, nullptr);
      EXPECT_TRUE(report->ViewOnlyMode->isChecked());
      std::filesystem::remove(workbook);
    }
    if (c.altDisplay) report->DisplayLcc->trigger();
    WorkbookGrid& book = report->Book();
    book.UserSelectSheet(1);
    const std::vector<String> built = sheetTexts(book);
    const Long cost = 2, lifo = MapCol(ColLifoInventory), reserve = MapCol(ColLifoReserve);
    const double savedCost = book.NumberRC(8, cost);
    const double typed = savedCost + 1000;
    report->EditDataMode->trigger();
    ASSERT_TRUE(book.UserEdit(8, cost, CStr(typed)));
    EXPECT_EQ(report->Editor().TypedSheets(), std::set<Long>{1});  // the entry counts
    EXPECT_TRUE(report->Calculate->isEnabled());

    if (c.leave != 0) {
      dialogs.ExpectMsgBox("History data has been changed but not saved!",
                           TextMatch::Contains("for pool 1 before leaving sheet"), c.leave,
                           vbYesNoCancel + vbQuestion);
      if (c.overwrite != 0)
        dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("overwrite existing history file"), c.overwrite,
                             vbYesNo + vbQuestion + vbDefaultButton2);
      book.UserSelectSheet(2);
      EXPECT_EQ(dialogs.Remaining(), 0u);
      // Cancel, or the overwrite declined, keeps the user on the sheet with the work.
      const bool stayed = c.leave == vbCancel || c.overwrite == vbNo;
      EXPECT_EQ(book.Sheet(), stayed ? 1 : 2);
      EXPECT_EQ(g.LastActiveSheet, book.Sheet());
      book.UserSelectSheet(1);  // back (after Cancel the user is there already): nothing to ask
      EXPECT_EQ(report->Calculate->isEnabled(), c.leave == vbCancel);
    }

    // What is printed: the cost of the entry's row beside the figures worked out from it.
    std::vector<std::array<double, 3>> printed;
    ReportFormFrame::SetPrinter([&](const WorkbookGrid& b, bool, bool) {
      printed.push_back({b.NumberRC(8, cost), b.NumberRC(8, lifo), b.NumberRC(8, reserve)});
      return String();
    });
    switch (c.then) {
      case Then::MainMenu:
        if (c.thenAnswer != 0)
          dialogs.ExpectMsgBox("History data has been changed but not saved!",
                               TextMatch::Contains(" not saved in "), c.thenAnswer,
                               vbYesNoCancel + vbQuestion);
        report->Command2->click();
        break;
      case Then::SaveAsExcel:
        if (c.thenAnswer != 0)
          dialogs.ExpectMsgBox("History data has been changed but not saved!",
                               TextMatch::Contains("The entries typed for pool 1 have not been calculated and saved"),
                               c.thenAnswer);
        else
          dialogs.ExpectSaveFile(TextMatch::Any(), workbook);
        report->SaveAsExcel->trigger();
        break;
      case Then::Print:
        if (c.thenAnswer != 0)
          dialogs.ExpectMsgBox(kEntriesNotCalculatedTitle,
                               TextMatch::Contains("The entries typed for pool 1 have not been calculated"),
                               c.thenAnswer, vbYesNo + vbQuestion);
        report->Command1->click();
        break;
    }
    EXPECT_EQ(dialogs.Remaining(), 0u);
    const bool closed = c.then == Then::MainMenu && c.thenAnswer == 0;
    ASSERT_EQ(Forms::IsLoaded<frmrpt15>() || Forms::IsLoaded<frmRpt16>(), !closed);
    EXPECT_EQ(std::filesystem::exists(workbook), c.then == Then::SaveAsExcel && c.thenAnswer == 0);
    const bool printAsked = c.then == Then::Print;
    EXPECT_EQ(printed.size(), printAsked && c.thenAnswer != vbNo ? 1u : 0u);
    for (const auto& [pCost, pLifo, pReserve] : printed) {
      EXPECT_DOUBLE_EQ(pCost, c.typedShown ? typed : savedCost);
      EXPECT_NEAR(pCost - pLifo, pReserve, 0.5);  // the reserve is the printed cost's
    }
    if (!closed) {
      report = c.report == 15 ? static_cast<PoolHistoryForm*>(Forms::Find<frmrpt15>())
                              : static_cast<PoolHistoryForm*>(Forms::Find<frmRpt16>());
      WorkbookGrid& now = report->Book();
      now.SetSheet(1);
      if (c.typedShown) {
        EXPECT_DOUBLE_EQ(now.NumberRC(8, cost), typed);
      } else {
        EXPECT_EQ(sheetTexts(now), built);  // the sheet as built, from the saved history
      }
    }
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), c.saved ? typed : savedCost);
    ReportFormFrame::SetPrinter(nullptr);
  }
}

// On paper: an entry typed on Report 16 and given up when the user went to another sheet
// is not printed beside the saved figures; the printed row holds the saved cost with the
// reserve worked out from it, every word within the page.
TEST_F(Report15ScreenTest, APrintedSheetHoldsNoEntryGivenUp) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  Company();
  g.WherePath = Folder();
  OpenReport16Screen();
  frmRpt16* report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  const Long lifo = MapCol(ColLifoInventory), reserve = MapCol(ColLifoReserve);
  const double savedCost = book.NumberRC(8, 2);
  const String saved = Format(savedCost, "#,###,###,##0");
  const String savedReserve = Format(book.NumberRC(8, reserve), "#,###,###,##0");
  ASSERT_NEAR(savedCost - book.NumberRC(8, lifo), book.NumberRC(8, reserve), 0.5);
  const String typed = Format(savedCost + 1000, "#,###,###,##0");
  ScriptedDialogs dialogs;
  report->EditDataMode->trigger();
  ASSERT_TRUE(book.UserEdit(8, 2, CStr(savedCost + 1000)));
  dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Any(), vbNo);
  book.UserSelectSheet(2);
  book.UserSelectSheet(1);

  const std::string out = (root_ / "pdf").string();
  std::filesystem::create_directories(out);
  ReportFormFrame::SetPrinter(nullptr);
  SetPdfPrintFolder(out);
  ScopedPrintJournal journal;
  report->Command1->click();  // Print Selected Sheet(s): no question, nothing waits
  ResetPrinterChoice();
  EXPECT_EQ(dialogs.Remaining(), 0u);
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord printed = journal.Since(0).at(0);
  EXPECT_EQ(printed.error, "");
  for (const String& word : test_support::WordsOutsidePrintedArea(printed.pdf_file, book, {1}))
    ADD_FAILURE() << word;
  const std::string text = test_support::PdfText(printed.pdf_file);
  const String label = Trim(g.PeriodName(2));
  const size_t at = text.find(label);
  ASSERT_NE(at, std::string::npos) << text;
  const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  EXPECT_NE(line.find(saved), std::string::npos) << line;
  EXPECT_NE(line.find(savedReserve), std::string::npos) << line;
  EXPECT_EQ(text.find(typed), std::string::npos) << text;
}

// History typed on a new pool's Report 15 sheet is stored exactly as the same entry made
// on Report 16, and a rebuilt Report 15 shows the five columns of it.
TEST_F(Report15ScreenTest, TypedHistoryIsStoredAsReportSixteenStoresIt) {
  auto newCompany = [this](const char* folder) {
    engine_test::CompanyShape shape;
    shape.labels = {"DEC2021", "DEC2022", "DEC2023", "DEC2024"};
    shape.pools = {{"HARDWARE", 2, 0}};
    engine_test::CreateCompany(Folder(folder), shape);
    g.PoolBasePeriod(1) = 1;
    g.PeriodsClosed = 3;
    EXPECT_TRUE(WriteCompanySetup().ok);
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    g.WherePath = Folder(folder);
    g.NoHistoryFileFlag = 1;
  };
  auto type = [](PoolHistoryForm* report) {
    WorkbookGrid& book = report->Book();
    report->EditDataMode->trigger();
    const char* typed[][3] = {{"7", "2", "1000"}, {"7", "3", "1"},   {"8", "2", "1320"},
                              {"8", "3", "1.1"},  {"9", "2", "1200"}, {"9", "3", "1.05"}};
    for (const auto& cell : typed) ASSERT_TRUE(book.UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));
    ASSERT_TRUE(report->Calculate->isEnabled());
    report->Calculate->trigger();
    ASSERT_TRUE(report->SaveNewData->isEnabled());
    report->SaveNewData->trigger();
    EXPECT_FALSE(report->SaveNewData->isEnabled());
  };
  ScriptedDialogs dialogs;
  newCompany("co");
  frmrpt15* r15 = OpenThroughPeriodScreen();
  ASSERT_NE(r15, nullptr);
  type(r15);
  r15->Command2->click();

  newCompany("co16");
  g.SelectedPeriod = 0;
  OpenReport16Screen();
  frmRpt16* r16 = Forms::Find<frmRpt16>();
  ASSERT_NE(r16, nullptr);
  type(r16);
  r16->Command2->click();

  for (const char* file : {"layerhistory.dat", "bhist.dat", "bhist1.dat"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(std::filesystem::exists(Folder("co") + file), std::filesystem::exists(Folder("co16") + file));
    EXPECT_EQ(Bytes(Folder("co") + file), Bytes(Folder("co16") + file));
  }

  // Report 15 built again from the saved history.
  g.DiskDriveDefault = Folder("co");
  g.WherePath = Folder("co");
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.NoHistoryFileFlag = 0;
  r15 = OpenThroughPeriodScreen();
  ASSERT_NE(r15, nullptr);
  WorkbookGrid& book = r15->Book();
  const double idx = book.NumberRC(9, 4);
  EXPECT_NEAR(idx, 1.05 * 1.1, 1e-6);
  EXPECT_NEAR(book.NumberRC(8, 14), book.NumberRC(8, 12) * idx, 1e-6);  // the 1,320 layer at today's prices
  EXPECT_NEAR(book.NumberRC(7, 14), 1000 * idx, 1e-3);
}

// A dialog script that also tells each message box's title as it is shown, to look at the
// screen behind it.
class WatchedDialogs : public ScriptedDialogs {
 public:
  std::function<void(const String& title)> shown;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    if (shown) shown(title);
    return ScriptedDialogs::DoMsgBox(prompt, buttons, title);
  }
};

// A new company's pool typed into Report 15 and calculated: its layer columns are whole,
// formatted and totalled before the message about the typed indexes is shown, and no
// figure stands below the totals row. DEC2021 1,000 at 1; DEC2022 1,320 at 1.1 (1,200 at
// base); DEC2023 1,386 at 5% (cumulative 1.155, 1,200 at base): each layer at 1.155.
TEST_F(Report15ScreenTest, ANewPoolsLayerColumnsAreCompleteBeforeTheCalculationsMessage) {
  engine_test::CompanyShape shape;
  shape.labels = {"DEC2021", "DEC2022", "DEC2023", "DEC2024"};
  shape.pools = {{"HARDWARE", 2, 0}};
  engine_test::CreateCompany(Folder(), shape);
  g.PoolBasePeriod(1) = 1;
  g.PeriodsClosed = 3;
  ASSERT_TRUE(WriteCompanySetup().ok);
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.WherePath = Folder();
  g.NoHistoryFileFlag = 1;
  // TW_REPORT15_SHOTS=<folder> keeps a screenshot of the calculated sheet there.
  const char* shots = std::getenv("TW_REPORT15_SHOTS");
  if (shots != nullptr) {
    frame_->resize(1500, 900);
    frame_->showMaximized();
  }
  WatchedDialogs dialogs;
  frmrpt15* report = OpenThroughPeriodScreen();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  const Long first = Report15FirstExtraColumn(CurrentReport16Variant());
  const Long fifoLayer = first + ColFifoLayer;
  // Before anything is typed the rows are blank: no FIFO layer, not even 0.
  for (Long r = 7; r <= std::max<Long>(book.MaxRow(), 10); ++r) EXPECT_EQ(book.TextRC(r, fifoLayer), "") << r;
  // The note that asks for the history stands outside the table's frame: no line runs
  // through its words nor round its row.
  {
    Long note = 0;
    for (Long r = 7; r <= book.MaxRow(); ++r)
      if (book.TextRC(r, 1) == kNewHistoryNote) note = r;
    ASSERT_GT(note, 7);
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      const GridStyle& st = book.CellStyle(note, c);
      EXPECT_EQ(st.border_left.style, 0) << "column " << c;
      EXPECT_EQ(st.border_right.style, 0) << "column " << c;
      EXPECT_EQ(st.border_bottom.style, 0) << "column " << c;
    }
    if (shots != nullptr) {
      tw::test_support::RunUntilIdle();
      EXPECT_TRUE(frame_->grab().save(QString::fromStdString(std::string(shots) + "/report15-new-pool-as-built.png")));
    }
  }
  report->EditDataMode->trigger();
  const char* typed[][3] = {{"7", "2", "1000"}, {"7", "3", "1"},   {"8", "2", "1320"},
                            {"8", "3", "1.1"},  {"9", "2", "1386"}, {"9", "3", "5%"}};
  for (const auto& cell : typed) ASSERT_TRUE(book.UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));

  const Long difference = first + ColLayerInflationDiff;
  const Long reserve = first + ColReserveForLayer;
  const Long toErode = first + ColFifoToErodeLayer;
  // The texts of the layer columns on the period rows and the totals row (10).
  auto texts = [&] {
    std::vector<String> t;
    for (Long r = 7; r <= 10; ++r)
      for (Long c : {fifoLayer, difference, reserve, toErode}) t.push_back(book.TextRC(r, c));
    return t;
  };
  std::vector<String> behindTheMessage;
  dialogs.shown = [&](const String& title) {
    if (title == kTypedIndexesTakenTitle) behindTheMessage = texts();
  };
  dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains("taken as 1.050000"), vbOK);
  report->Calculate->trigger();
  dialogs.shown = nullptr;
  // Layers at base 1,000, 200 and 0; the DEC2023 index 1.155.
  const std::vector<String> expected = {"1,155", "0.155000", "155", "1,155",  // DEC2021
                                        "231",   "0.055000", "11",  "1,386",  // DEC2022 (1.1 its price)
                                        "0",     "",        "",    "",       // DEC2023 (no layer)
                                        "1,386", "",        "166", ""};      // totals
  EXPECT_EQ(behindTheMessage, expected);
  EXPECT_EQ(texts(), expected);
  for (Long r = 11; r <= book.LastUsedRow() + 10; ++r) {
    for (Long c = first; c < first + kReport15ExtraColumnCount; ++c) EXPECT_EQ(book.TextRC(r, c), "") << r << "," << c;
  }
  // The calculation leaves every added column as wide as its heading needs: each line of
  // the heading, in the sheet's font in bold, fits the column (on screen and so on the page).
  const GridStyle& style = book.StyleById(0);
  QFont font(QString::fromStdString(style.font_name));
  font.setPointSizeF(style.font_size);
  const double character = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
  font.setBold(true);
  const QFontMetricsF bold(font);
  for (Long c = first; c < first + kReport15ExtraColumnCount; ++c) {
    if (c == first + ColCumInvAtBase) continue;  // hidden
    const double width = book.ColWidth(c) / 256.0 * character;
    for (Long r = 3; r <= 6; ++r) {
      const String line = Trim(book.TextRC(r, c));
      EXPECT_LE(bold.horizontalAdvance(QString::fromStdString(line)), width) << "column " << c << " \"" << line << "\"";
    }
  }
  if (shots != nullptr) {
    tw::test_support::RunUntilIdle();
    EXPECT_TRUE(frame_->grab().save(QString::fromStdString(std::string(shots) + "/report15-new-pool.png")));
    ReportFormFrame::SetPrinter(nullptr);
    SetPdfPrintFolder(shots);
    g.ReportFilePrefix = "newpool-";
    report->Command4->click();
    ResetPrinterChoice();
    g.ReportFilePrefix.clear();
  }
}

// The rounded-figures note under HarborHardware's pool 1 table stands outside the table's
// frame, as built and after Calculate: no edge of any cell of its row is drawn (no line runs
// through its words nor round its row), and the frame closes under the totals row.
TEST_F(Report15ScreenTest, TheRoundedFiguresNoteStandsOutsideTheFrame) {
  frmrpt15* report = OpenSampleReport15((root_ / "HarborHardware").string());
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  auto expectOutsideFrame = [&book](const char* when) {
    Long note = 0;
    for (Long r = 7; r <= book.MaxRow(); ++r)
      if (book.TextRC(r, 1) == kRoundedFiguresNote) note = r;
    ASSERT_GT(note, 8) << when;
    for (Long c = 1; c <= book.MaxCol(); ++c) {
      const GridStyle& st = book.CellStyle(note, c);
      EXPECT_EQ(st.border_left.style, 0) << when << " column " << c;
      EXPECT_EQ(st.border_right.style, 0) << when << " column " << c;
      EXPECT_EQ(st.border_bottom.style, 0) << when << " column " << c;
      EXPECT_NE(book.CellStyle(note - 1, c).border_bottom.style, 0) << when << " column " << c;
    }
  };
  expectOutsideFrame("as built");
  report->EditDataMode->trigger();
  WatchedDialogs dialogs;
  report->Calculate->trigger();
  expectOutsideFrame("after Calculate");
}

// The sample companies: Report 15 is offered to HarborHardware (layer pricing method 1)
// and not to PrairieEquipment (method 2); it prints to PDF and saves a workbook that
// openpyxl reads. TW_REPORT15_SHOTS=<folder> keeps a screenshot, the PDF and the workbook
// there (run under xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts).
TEST_F(Report15ScreenTest, SampleCompanies) {
  const char* shots = std::getenv("TW_REPORT15_SHOTS");
  const std::string out = shots != nullptr ? std::string(shots) : (root_ / "out").string();
  std::filesystem::create_directories(out);
  frame_->resize(1500, 900);
  frame_->showMaximized();
  for (const char* company : {"HarborHardware", "PrairieEquipment"}) {
    SCOPED_TRACE(company);
    const std::string folder = (root_ / company).string();
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, folder);
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder + "/", "look"));
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    const bool offered = g.LayerPricingMethod == SingleIndex;
    EXPECT_EQ(String(company) == "HarborHardware", offered);
    EXPECT_EQ(menu->Command30->isVisibleTo(menu), offered);
    if (!offered) {
      Forms::UnloadAll();
      continue;
    }
    EXPECT_TRUE(menu->Command30->isEnabled());
    menu->Command30_Click();
    frm15Year* year = Forms::Find<frm15Year>();
    ASSERT_NE(year, nullptr);
    year->Command1_Click();
    frmrpt15* report = Forms::Find<frmrpt15>();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->LastBuild().completed) << report->LastBuild().failure;
    if (shots != nullptr) {
      tw::test_support::RunUntilIdle();
      EXPECT_TRUE(frame_->grab().save(QString::fromStdString(out + "/report15-harbor.png")));
    }
    ReportFormFrame::SetPrinter(nullptr);
    SetPdfPrintFolder(out);
    g.ReportFilePrefix = "harbor-";
    report->Command4->click();
    ResetPrinterChoice();
    const std::vector<String> pdfs = FindMatches(out, "harbor-Report15*.pdf");
    ASSERT_FALSE(pdfs.empty());
    if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
      // Every pool printed, from the last sheet back, each page headed by the report's title.
      std::string text;
      FILE* p = popen(("pdftotext -layout '" + out + "/" + pdfs[0] + "' -").c_str(), "r");
      char buf[4096];
      while (p != nullptr && fgets(buf, sizeof buf, p) != nullptr) text += buf;
      if (p != nullptr) pclose(p);
      size_t titles = 0;
      for (size_t at = text.find("REPORT 15"); at != std::string::npos; at = text.find("REPORT 15", at + 1)) ++titles;
      EXPECT_EQ(titles, static_cast<size_t>(report->Book().NumSheets()));
      EXPECT_NE(text.find("LIFO Reserve by Layer Schedule"), std::string::npos);
      EXPECT_NE(text.find("FIFO BALANCE"), std::string::npos);
    }
    const std::string xlsx = out + "/harbor-Report15.xlsx";
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile("Save Report 15 To Excel", xlsx);
    report->SaveAsExcel->trigger();
    ASSERT_TRUE(std::filesystem::exists(xlsx));
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
      const std::string cmd = "/usr/bin/python3 -c \"import sys, openpyxl; ws = openpyxl.load_workbook(sys.argv[1])"
                              ".worksheets[0]; print(ws.cell(2, 1).value); print(ws.cell(6, 18).value)\" " + xlsx;
      std::string text;
      FILE* p = popen(cmd.c_str(), "r");
      char buf[256];
      while (p != nullptr && fgets(buf, sizeof buf, p) != nullptr) text += buf;
      ASSERT_EQ(pclose(p), 0) << text;
      EXPECT_EQ(text, std::string(kReport15Title) + "\n THIS LAYER\n");
    }
    g.ReportFilePrefix.clear();
    Forms::UnloadAll();
  }
}

// Report 15's editor reads a typed index by the history editor's one rule, on the sample
// company HarborHardware (pool 1, 12/31/2015): 3.4% counts as 1.034 and gives the figures
// worked out by hand for 1.034; -1.034 counts as 0.966 (the index + 2), is said so, and
// gives the figures of 0.966, with no layer removed without a question; 0 and text are
// refused with the entry quoted, text in the FIFO column named by Report 15's own heading.
// The hand figures come from a LIFO layer stack kept here from the sheet's own layers
// (increments priced at their cumulative inflator index, decrements taken from the
// latest layer). After Calculate the layer reserve columns equal those of the report
// built again from the saved history, and each total is the sum of the figures above it.
TEST_F(Report15ScreenTest, TypedIndexesOfTheSampleCompanyAreReadByTheHistoryEditorsRule) {
  const std::string folder = (root_ / "HarborHardware").string();
  struct Case {
    const char* entry;
    Long col;               // 2 FIFO inventory, 3 current-year index
    const char* refusal;    // a text of the refusal ("" when taken)
    double taken;           // the index taken
    const char* reading;    // a text of Calculate's message on the index ("" none)
  } cases[] = {
      // 3.4% is the 1.034 the row shows: the figure retyped as shown, nothing to say.
      {"3.4%", 3, "", 1.034, ""},
      {"-1.034", 3, "", 0.966, "typed -1.034, taken as 0.966000 (a negative index counts as the index + 2)"},
      {"0", 3, "An index of 0 is no index", 0, ""},
      {"abc", 3, "CUR. YR. DEFLATOR INDEX is not a number", 0, ""},
      {"abc", 2, "FIFO INVENTORY is not a number", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " in column " + std::to_string(c.col));
    Forms::UnloadAll();
    frmrpt15* report = OpenSampleReport15(folder);
    ASSERT_NE(report, nullptr);
    WorkbookGrid& book = report->Book();
    book.SetSheet(1);
    ASSERT_EQ(book.SheetName(1), "1");
    Long row = 0;
    for (Long r = 7; r <= book.MaxRow() && row == 0; ++r)
      if (Trim(book.TextRC(r, 1)) == "12/31/2015") row = r;
    ASSERT_GT(row, 7);
    const auto col = [](Report16Column k) { return Report16ColumnMap(k); };
    const Long fifoCol = 2, baseCol = 5, changeCol = 6, infCol = col(ColCumInflatorIndex);
    const Long lifoCol = col(ColLifoInventory), reserveCol = col(ColLifoReserve), expenseCol = col(ColLifoExpense);
    const Long extra = Report15FirstExtraColumn(CurrentReport16Variant());
    const Double fifo = book.NumberRC(row, fifoCol);
    const Double priorCum = book.NumberRC(row - 1, 4);
    const Double priorBase = book.NumberRC(row - 1, baseCol);
    const Double priorReserve = book.NumberRC(row - 1, reserveCol);
    // The layers standing at the period before, from the sheet's own changes and prices.
    std::vector<std::pair<Double, Double>> layers;  // at base, price
    for (Long r = 7; r < row; ++r) {
      Double d = book.NumberRC(r, changeCol);
      if (d > 0) layers.push_back({d, book.NumberRC(r, infCol)});
      while (d < 0 && !layers.empty()) {
        const Double take = std::min(-d, layers.back().first);
        layers.back().first -= take;
        d += take;
        if (layers.back().first <= 1e-9) layers.pop_back();
      }
    }
    const std::vector<char> storedBytes = Bytes(folder + "/bhist.dat");

    report->EditDataMode->trigger();
    ScriptedDialogs dialogs;
    const String heading = c.col == 2 ? "FIFO INVENTORY" : "CUR. YR. DEFLATOR INDEX";
    if (*c.refusal != '\0') {
      dialogs.ExpectMsgBox(kEntryRefusedTitle,
                           TextMatch::Contains("The entry \"" + String(c.entry) +
                                               "\" for pool 1 (" + Trim(g.PoolName(1)) + "), period 12/31/2015, " +
                                               heading),
                           vbOK);
    }
    const String before = book.EntryRC(row, c.col);
    book.PlaceActiveCell(row, c.col);
    report->Grid()->Sync();
    QTest::keyClicks(report->Grid(), QString::fromLatin1(c.entry));
    QTest::keyClick(report->Grid(), Qt::Key_Return);
    EXPECT_EQ(dialogs.Remaining(), 0u);
    if (*c.refusal != '\0') {
      ASSERT_FALSE(dialogs.Shown().empty());
      EXPECT_NE(dialogs.Shown().back().text.find(c.refusal), std::string::npos) << dialogs.Shown().back().text;
      EXPECT_EQ(book.EntryRC(row, c.col), before);
      EXPECT_FALSE(report->Calculate->isEnabled());
      EXPECT_EQ(Bytes(folder + "/bhist.dat"), storedBytes);
      continue;
    }
    // Calculate, through the history editor's rules.
    if (!report->Calculate->isEnabled()) {
      ASSERT_TRUE(book.UserEdit(row, c.col, c.entry));
    }
    ASSERT_TRUE(report->Calculate->isEnabled());
    if (*c.reading != '\0') dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains(c.reading), vbOK);
    report->Calculate->trigger();
    ASSERT_TRUE(report->SaveNewData->isEnabled());
    EXPECT_EQ(dialogs.Remaining(), 0u);

    // By hand: the inventory at base is the FIFO over the cumulative index; its change
    // from the period before is a new layer at that index, or comes off the latest layers.
    const Double cum = priorCum * c.taken;
    const Double atBase = fifo / cum;
    Double d = atBase - priorBase;
    if (d > 0) layers.push_back({d, cum});
    while (d < 0 && !layers.empty()) {
      const Double take = std::min(-d, layers.back().first);
      layers.back().first -= take;
      d += take;
      if (layers.back().first <= 1e-9) layers.pop_back();
    }
    Double lifo = 0;
    for (const auto& layer : layers) lifo += layer.first * layer.second;
    EXPECT_GT(lifo, 0);
    EXPECT_NEAR(book.NumberRC(row, 3), c.taken, 1e-6);
    EXPECT_NEAR(book.NumberRC(row, baseCol), atBase, 1.0);
    EXPECT_NEAR(book.NumberRC(row, lifoCol), lifo, 1.0);
    EXPECT_NEAR(book.NumberRC(row, reserveCol), fifo - lifo, 1.0);
    EXPECT_NEAR(book.NumberRC(row, expenseCol), fifo - lifo - priorReserve, 1.0);
    if (c.taken == 1.034) {
      // The figures worked out by hand for 1.034.
      EXPECT_EQ(Format(book.NumberRC(row, baseCol), "#,##0"), "1,309,110");
      EXPECT_EQ(Format(book.NumberRC(row, lifoCol), "#,##0"), "1,311,756");
      EXPECT_EQ(Format(book.NumberRC(row, reserveCol), "#,##0"), "376,244");
      EXPECT_EQ(Format(book.NumberRC(row, expenseCol), "#,##0"), "49,979");
    }
    // The layer reserve columns as Calculate left them.
    const Long totals = Long{g.PeriodsClosed} - g.PoolBasePeriod(1) + 8;
    std::vector<Double> calculated;
    for (Long r = 7; r <= totals; ++r)
      for (Long k = 0; k < kReport15ExtraColumnCount; ++k) calculated.push_back(book.NumberRC(r, extra + k));
    bool printedAddUp = true;
    for (Report15ExtraColumn k : {ColFifoLayer, ColReserveForLayer}) {
      Double exact = 0, printed = 0;
      for (Long r = 7; r < totals; ++r) {
        exact += book.NumberRC(r, extra + k);
        printed += RoundedAsShown(book.NumberRC(r, extra + k));
      }
      EXPECT_NEAR(book.NumberRC(totals, extra + k), exact, 1e-6) << "column " << k;
      if (RoundedAsShown(exact) != printed) printedAddUp = false;
    }
    // Where the printed layers do not add to a printed total, the line under the table says so.
    if (!printedAddUp) {
      bool noted = false;
      for (Long r = totals + 1; r <= book.MaxRow(); ++r) noted = noted || book.TextRC(r, 1) == kRoundedFiguresNote;
      EXPECT_TRUE(noted);
    }

    dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"), TextMatch::Any(), vbYes);
    report->SaveNewData->trigger();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    const Integer p = g.PoolBasePeriod(1) + static_cast<Integer>(row - 7);
    EXPECT_NEAR(g.CurrentYearIndex(p), c.taken, 1e-6);
    EXPECT_NEAR(g.LifoInventory(p), lifo, 1.0);

    // Report 15 built again from the saved history shows the same figures.
    report->Command2->click();
    frmMAIN* menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command30_Click();
    frm15Year* year = Forms::Find<frm15Year>();
    ASSERT_NE(year, nullptr);
    year->Command1_Click();
    report = Forms::Find<frmrpt15>();
    ASSERT_NE(report, nullptr);
    WorkbookGrid& rebuilt = report->Book();
    rebuilt.SetSheet(1);
    EXPECT_NEAR(rebuilt.NumberRC(row, lifoCol), lifo, 1.0);
    size_t at = 0;
    for (Long r = 7; r <= totals; ++r) {
      for (Long k = 0; k < kReport15ExtraColumnCount; ++k) {
        EXPECT_NEAR(rebuilt.NumberRC(r, extra + k), calculated[at++], 1e-6) << "row " << r << " column " << k;
      }
    }
  }
}

}  // namespace
}  // namespace tw
