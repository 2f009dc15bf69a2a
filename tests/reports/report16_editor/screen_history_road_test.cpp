// The roads through the screens: the main menu's Report 16 button through the period
// selection, and "Input/Edit Historical Data" for a new company whose history is typed,
// calculated and saved on the Report 16 screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <filesystem>

#include "company_builder.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/pool_history_config.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/screen_test_end.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

class HistoryRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = test_support::FreshTempFolder("tw_r16road_", {"prog", "co"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    SetFileMessageSink([](const String& message, const String& title) { ADD_FAILURE() << title << ": " << message; });
    SetFileBeepSink([] {});
    ClearMenuTargets();
    RegisterReport16Screens();
    RegisterPeriodSelectionScreens();
    frame_ = std::make_unique<MDIForm1>();
  }
  void TearDown() override { test_support::EndScreenTest(frame_, savedCwd_, root_); }
  String Folder() const { return (root_ / "co").string() + "/"; }
  // The main menu's Input/Edit Historical Data button: the Report 16 screen it opens (null
  // when the menu or the screen is missing).
  frmRpt16* OpenHistoryFromTheMenu() {
    frmMAIN* menu = Forms::Show<frmMAIN>();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return nullptr;
    menu->Command16_Click();
    return Forms::Find<frmRpt16>();
  }

  // A new company: one pool based in period 1, three closed periods, an empty history file.
  void NewCompany() {
    engine_test::CompanyShape shape;
    shape.labels = {"DEC2021", "DEC2022", "DEC2023", "DEC2024"};
    shape.pools = {{"HARDWARE", 2, 0}};  // written without history
    engine_test::CreateCompany(Folder(), shape);
    g.PoolBasePeriod(1) = 1;
    g.PeriodsClosed = 3;
    EXPECT_TRUE(WriteCompanySetup().ok);
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    g.WherePath = Folder();
  }

  std::filesystem::path root_;
  std::filesystem::path savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
};

TEST_F(HistoryRoadTest, ReportSixteenButtonGoesThroughThePeriodSelectionToZoom85) {
  NewCompany();
  ScriptedDialogs dialogs;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command5->isEnabled());
  g.ReportZoom = 120;
  menu->Command5_Click();
  frm16Year* selection = Forms::Find<frm16Year>();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->ComboText(), "DEC2023 (last period closed)");
  selection->SetComboText("DEC2022");
  selection->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
  frmRpt16* report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->Book().ZoomPercent(), 85);
  EXPECT_EQ(g.ReportZoom, 85);
  EXPECT_EQ(FromQString(report->Text1->text()), "Zoom 85 %");
  EXPECT_EQ(g.SelectedPeriod, 2);
  EXPECT_EQ(g.BuilderWriting, 0);
  EXPECT_EQ(g.ReportSelector, 0);
}

TEST_F(HistoryRoadTest, NewCompanyHistoryIsTypedCalculatedAndSaved) {
  NewCompany();
  ScriptedDialogs dialogs;
  frame_->show();
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command16_Click();  // Input/Edit Historical Data
  frmRpt16* report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->EditDataMode->isChecked());
  // Typing goes into the grid at once: it has the focus (not the zoom box), on the base
  // period's first entry.
  QApplication::processEvents();
  EXPECT_EQ(report->focusWidget(), report->Grid());
  EXPECT_NE(report->focusWidget(), report->Text1);
  {
    Long row = 0, col = 0;
    report->Book().ReadActiveCell(row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 2);
  }
  WorkbookGrid& book = report->Book();
  const char* typed[][3] = {{"7", "2", "1000"}, {"7", "3", "1"},   {"8", "2", "1320"},
                            {"8", "3", "1.1"},  {"9", "2", "1200"}, {"9", "3", "1.05"}};
  for (const auto& cell : typed) ASSERT_TRUE(book.UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));
  ASSERT_TRUE(report->Calculate->isEnabled());
  report->Calculate->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_FALSE(report->Calculate->isEnabled());
  EXPECT_FALSE(report->DisplayLcc->isEnabled());
  EXPECT_TRUE(report->Command5->isEnabled());
  report->Command5->click();  // the small save button, in Edit Data Mode
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_EQ(FromQString(menu->Command11->text()), "Enter Values For DEC2024 (Screen 3)");
  EXPECT_TRUE(menu->Command11->isVisibleTo(menu));

  // "Save Log File" (Ctrl+L; Ctrl+A selects all in the grid) saves a copy of the problem
  // log beside it and says where.
  ASSERT_NE(report->WriteLogFile, nullptr);
  EXPECT_EQ(report->WriteLogFile->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
  ASSERT_TRUE(OpenProblemLogForOutput());
  dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "typed history");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  report->WriteLogFile->trigger();
  EXPECT_FALSE(FindMatches((root_ / "prog").string(), "TWSLogFile*-*.txt").empty());

  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.LifoInventory(1), 1000);
  EXPECT_NEAR(g.InventoryAtBase(2), 1200, 1e-9);
  EXPECT_NEAR(g.LifoInventory(2), 1000 + 200 * 1.1, 1e-6);
}

// Save New Data on a pool's sheet brings the Combined sheet's figures up to date at once.
TEST_F(HistoryRoadTest, TheCombinedSheetFollowsSavedHistory) {
  engine_test::CompanyShape shape;
  shape.labels = {"DEC2021", "DEC2022"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PAINT", 1, 2000}};
  engine_test::CreateCompany(Folder(), shape);
  g.WherePath = Folder();
  ASSERT_EQ(g.PeriodsClosed, 1);
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  ASSERT_EQ(book.NumSheets(), 3);
  book.SetSheet(3);
  EXPECT_EQ(book.NumberRC(7, 2), 3000);
  book.UserSelectSheet(1);
  ASSERT_TRUE(book.UserEdit(7, 2, "1500"));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"), TextMatch::Any(), vbYes);
  report->SaveNewData->trigger();
  EXPECT_EQ(book.Sheet(), 1);  // the user stays where he was
  book.SetSheet(3);
  EXPECT_EQ(book.NumberRC(7, 2), 3500);
}

// Main Menu with calculated history not saved: Yes and the overwrite question's Yes save it
// and return to the main menu, as the help says; the overwrite declined keeps the screen
// with the work (Cancel likewise), and a second Main Menu then asks again.
TEST_F(HistoryRoadTest, MainMenuYesSavesTheHistoryAndReturnsToTheMainMenu) {
  engine_test::CompanyShape shape;
  shape.labels = {"DEC2021", "DEC2022"};
  shape.pools = {{"HARDWARE", 1, 1000}};
  engine_test::CreateCompany(Folder(), shape);
  g.WherePath = Folder();
  frame_->show();
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(report->Book().UserEdit(7, 2, "1500"));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  const String bhist = Folder() + "bhist.dat";
  const std::string before = ReadFileBytes(bhist);
  struct Step {
    int save;       // the answer to "save modified data before exiting screen?"
    int overwrite;  // the answer to the overwrite question (0: not asked)
    bool returned;
  };
  for (const Step& step : {Step{vbCancel, 0, false}, Step{vbYes, vbNo, false}, Step{vbYes, vbYes, true}}) {
    SCOPED_TRACE(step.save * 10 + step.overwrite);
    if (!report->SaveNewData->isEnabled()) {  // a declined overwrite gave the work up: calculated again
      ASSERT_TRUE(report->Book().UserEdit(7, 2, "1500"));
      report->Calculate->trigger();
      ASSERT_TRUE(report->SaveNewData->isEnabled());
    }
    dialogs.ExpectMsgBox(kUnsavedHistoryTitle, "Do you want to save modified data before exiting screen?", step.save,
                         vbYesNoCancel + vbQuestion);
    if (step.overwrite != 0)
      dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"),
                           TextMatch::Contains("overwrite existing history file?"), step.overwrite);
    report->Command2->click();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_EQ(Forms::IsLoaded<frmRpt16>(), !step.returned);
    EXPECT_EQ(ReadFileBytes(bhist) == before, !step.returned);
    if (!step.returned) report = Forms::Find<frmRpt16>();
    ASSERT_TRUE(step.returned || report != nullptr);
  }
  frmMAIN* menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(1), 1500);
}

// A pool's history that fails to load while the Combined sheet is refreshed: the failure
// is raised, and the sheet, the current pool and the running mark (which stops edits from
// counting) are as before.
TEST_F(HistoryRoadTest, AFailedCombinedRefreshLeavesTheScreensStateAsItWas) {
  engine_test::CompanyShape shape;
  shape.labels = {"DEC2021", "DEC2022"};
  shape.pools = {{"HARDWARE", 1, 1000}, {"PAINT", 1, 2000}};
  engine_test::CreateCompany(Folder(), shape);
  g.WherePath = Folder();
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  ASSERT_EQ(book.NumSheets(), 3);
  book.SetSheetName(2, "999");  // no pool number the history can hold
  book.SetSheet(1);
  g.CurrentPool = 1;
  const Integer mark = g.BuilderWriting;
  ASSERT_EQ(mark, 0);
  SetFileMessageSink([](const String&, const String&) {});  // the load's own message
  EXPECT_THROW(RefreshCombinedSheet(book, Report16BuildConfig()), BasicError);
  EXPECT_EQ(g.BuilderWriting, mark);
  EXPECT_EQ(g.CurrentPool, 1);
  EXPECT_EQ(book.Sheet(), 1);
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.LifoInventory(1), 1000);  // pool 1's history is the one loaded
}

// Indexes keep the one display the report gives them (".950000") through Calculate.
TEST_F(HistoryRoadTest, IndexesKeepOneDisplayThroughCalculate) {
  NewCompany();
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  const char* typed[][3] = {{"7", "2", "1000"}, {"7", "3", "1"},    {"8", "2", "1320"},
                            {"8", "3", "1.1"},  {"9", "2", "1200"}, {"9", "3", "0.95"}};
  for (const auto& cell : typed) ASSERT_TRUE(book.UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));
  const String before = book.DisplayText(book.Sheet(), 9, 3);
  EXPECT_EQ(before, ".950000");
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_EQ(book.DisplayText(book.Sheet(), 9, 3), before);
}

// In the history editor an entry that is no number, or a negative FIFO inventory, is
// refused where it is typed (the message names the pool, the period and the column as the
// sheet labels them, the cell keeps its value, Calculate stays off); in View Only Mode no
// entry is taken at all.
TEST_F(HistoryRoadTest, TypedEntriesAreCheckedAndViewOnlyModeTakesNone) {
  NewCompany();
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  GridView* view = report->Grid();
  WorkbookGrid& book = report->Book();
  auto type = [&](Long row, Long col, const char* entry) {
    book.PlaceActiveCell(row, col);
    view->Sync();
    QTest::keyClicks(view, QString::fromLatin1(entry));
    QTest::keyClick(view, Qt::Key_Return);
  };
  const String cost = "for pool 1 (HARDWARE), period DEC2021, CURRENT YEAR COST";
  const String index = "for pool 1 (HARDWARE), period DEC2021, CUR. YR. DEFLATOR INDEX";
  struct Case {
    Long row, col;
    const char* entry;
    String place;  // named when refused, "" when taken
  } cases[] = {
      {7, 2, "abc", cost},  {7, 3, "99999999999999999999", index}, {7, 2, "1.0.0", cost},
      {7, 2, "(1,000)", cost}, {7, 2, "-5", cost},
      {7, 2, "1,000", ""},  {7, 3, "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const String before = book.EntryRC(c.row, c.col);
    if (!c.place.empty()) {
      dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(c.place), vbOK);
      type(c.row, c.col, c.entry);
      EXPECT_EQ(book.EntryRC(c.row, c.col), before);
      EXPECT_FALSE(report->Calculate->isEnabled());
    } else {
      type(c.row, c.col, c.entry);
      EXPECT_NE(book.EntryRC(c.row, c.col), before);
    }
  }
  EXPECT_EQ(book.NumberRC(7, 2), 1000);

  report->ViewOnlyMode->trigger();
  ASSERT_TRUE(report->ViewOnlyMode->isChecked());
  dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("View Only Mode"), vbOK);
  type(8, 2, "1320");
  EXPECT_EQ(book.EntryRC(8, 2), "");
}

// Save as Excel right after Calculate offers to save the new history first, then exports
// the whole report (every period), rebuilt from the saved history.
TEST_F(HistoryRoadTest, SaveAsExcelAfterCalculateSavesFirstAndExportsEveryPeriod) {
  NewCompany();
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  const char* typed[][3] = {{"7", "2", "1000"}, {"7", "3", "1"}, {"8", "2", "1320"}, {"8", "3", "1.1"}};
  for (const auto& cell : typed) ASSERT_TRUE(report->Book().UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());

  // No: nothing is exported and the calculated history still waits.
  dialogs.ExpectMsgBox("History data has been changed but not saved!",
                       TextMatch::Contains("The recalculated history of pool 1 has not been saved yet."), vbNo);
  report->SaveasExcelFile_Click();
  report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->SaveNewData->isEnabled());

  const String path = (root_ / "co" / "Report16.xlsx").string();
  dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Any(), vbYes);
  dialogs.ExpectSaveFile("Save Report 16 To Excel", path);
  report->SaveasExcelFile_Click();
  EXPECT_TRUE(FileExists(path));
  report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  EXPECT_EQ(book.TextRC(9, 1), "DEC2023");  // all three periods, not one
  EXPECT_NEAR(book.NumberRC(8, MapCol(ColLifoInventory)), 1220, 1e-6);
  EXPECT_EQ(g.SavingAsExcel, 0);
}

}  // namespace
}  // namespace tw
