// The roads through the screens: the main menu's Report 16 button through the period
// selection, and "Input/Edit Historical Data" for a new company whose history is typed,
// calculated and saved on the Report 16 screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "company_builder.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/history_calculate.h"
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
  // A new company's history is still to be entered: the main menu says so once.
  dialogs.ExpectMsgBox("LAYER HISTORY TO BE ENTERED", TextMatch::Contains("pool 1 is still to be entered"), vbOK);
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
  // Alt+S is Save New Data's alone (a key two menus share chooses one, then the other).
  std::vector<std::string> altS;
  for (const QMenu* m : report->Menus()) {
    if (QKeySequence::mnemonic(m->title()) == QKeySequence(Qt::ALT | Qt::Key_S)) altS.push_back(FromQString(m->title()));
  }
  EXPECT_EQ(altS, std::vector<std::string>{"&Save New Data"});
  // Every menu of the screen has an Alt key of its own: Alt+E is the Edit menu's, Alt+H
  // Help's, Alt+D Historical Data Edit's, Alt+X Save as Excel's.
  std::map<int, std::vector<std::string>> byKey;
  for (const QMenu* m : report->Menus()) {
    const QKeySequence key = QKeySequence::mnemonic(m->title());
    EXPECT_FALSE(key.isEmpty()) << FromQString(m->title());
    byKey[key.isEmpty() ? 0 : key[0].toCombined()].push_back(FromQString(m->title()));
  }
  for (const auto& [key, titles] : byKey) EXPECT_EQ(titles.size(), 1u) << titles.front() << " shares its key";
  EXPECT_EQ(byKey[QKeyCombination(Qt::ALT, Qt::Key_D).toCombined()], std::vector<std::string>{"Historical &Data Edit"});
  EXPECT_EQ(byKey[QKeyCombination(Qt::ALT, Qt::Key_X).toCombined()],
            std::vector<std::string>{"Save Report 16 as E&xcel File"});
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
// and keep the screen, showing what was saved, and Main Menu again returns to the main menu
// without a question; the overwrite declined keeps the screen with the calculation and the
// entries on it (Cancel likewise), and a second Main Menu then asks again.
TEST_F(HistoryRoadTest, MainMenuYesSavesTheHistoryAndKeepsTheScreen) {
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
    bool saved;
  };
  for (const Step& step : {Step{vbCancel, 0, false}, Step{vbYes, vbNo, false}, Step{vbYes, vbYes, true}}) {
    SCOPED_TRACE(step.save * 10 + step.overwrite);
    // Whatever was answered, the calculation waits on the screen to be saved.
    ASSERT_TRUE(report->SaveNewData->isEnabled());
    EXPECT_EQ(report->Book().NumberRC(7, 2), 1500);
    dialogs.ExpectMsgBox(kUnsavedHistoryTitle, TextMatch::Contains(" not saved in "), step.save,
                         vbYesNoCancel + vbQuestion);
    if (step.overwrite != 0)
      dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"),
                           TextMatch::Contains("overwrite existing history file?"), step.overwrite);
    report->Command2->click();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_TRUE(Forms::IsLoaded<frmRpt16>());
    EXPECT_EQ(ReadFileBytes(bhist) == before, !step.saved);
    report = Forms::Find<frmRpt16>();
    ASSERT_NE(report, nullptr);
  }
  // Saved, the screen shows it; Main Menu now returns without a question.
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_EQ(report->Book().NumberRC(7, 2), 1500);
  report->Command2->click();
  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_FALSE(Forms::IsLoaded<frmRpt16>());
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

// Indexes keep the one display the report gives them ("0.950000") through Calculate.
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
  EXPECT_EQ(before, "0.950000");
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

// An index typed into the history editor is read as Screen 3 reads an entered index: a
// negative index counts as the index + 2 and a percentage as 1 plus it, and Calculate says
// what it took; an index that comes to 0 or out of range, or one marked "W", is refused
// where it is typed with the entry quoted. The current-year index -2 liquidates the pool
// only after a question that names the pool, the period and what goes; No leaves the sheet
// as typed and nothing is saved. What is saved is what the report shows when built again.
TEST_F(HistoryRoadTest, TypedIndexesAreReadAsScreenThreeReadsThemAndNoLayerGoesUnasked) {
  struct Case {
    const char* entry;
    const char* refusal;    // a text of the refusal at typing ("" when taken)
    const char* reading;    // a text of Calculate's message on the index taken ("" none)
    int liquidation;        // the answer to the liquidation question (0: not asked)
    double taken;           // the current-year index stored for DEC2023
  } cases[] = {
      // Refused entries and a declined liquidation change nothing: one screen serves them.
      {"-3", "It counts as -1.000000 (a negative index counts as the index + 2)", "", 0, 0},
      {"0", "An index of 0 is no index", "", 0, 0},
      {"1.05W", "A \"W\" marks a cumulative inflator index", "", 0, 0},
      {"-2", "", "", vbNo, 0},
      {"-2", "", "", vbYes, 0},
      {"-0.03", "", "DEC2023, CUR. YR. DEFLATOR INDEX: typed -0.03, taken as 1.970000", 0, 1.97},
      // (5%, the 1.05 the row shows, would be the figure retyped as shown: nothing to say.)
      {"4%", "", "typed 4%, taken as 1.040000", 0, 1.04},
      {"-2.5%", "", "typed -2.5%, taken as 0.975000", 0, 0.975},
  };
  const String place = "for pool 1 (HARDWARE), period DEC2023, CUR. YR. DEFLATOR INDEX";
  frmRpt16* report = nullptr;
  Double storedLifo = 0;
  std::string storedBytes;
  const String bhist = Folder() + "bhist.dat";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.liquidation));
    ScriptedDialogs dialogs;
    if (report == nullptr) {
      Forms::UnloadAll();
      std::filesystem::remove_all(root_ / "co");
      std::filesystem::create_directories(root_ / "co");
      NewCompany();
      report = OpenHistoryFromTheMenu();
      ASSERT_NE(report, nullptr);
      WorkbookGrid& book = report->Book();
      // The stored history: DEC2023's index 1.05 leaves both layers standing.
      const char* history[][3] = {{"7", "2", "1000"}, {"7", "3", "1"},   {"8", "2", "1320"},
                                  {"8", "3", "1.1"},  {"9", "2", "1200"}, {"9", "3", "1.05"}};
      for (const auto& cell : history) ASSERT_TRUE(book.UserEdit(std::stol(cell[0]), std::stol(cell[1]), cell[2]));
      report->Calculate->trigger();
      report->Command5->click();
      g.CurrentPool = 1;
      ASSERT_TRUE(GetLapse().ok);
      storedLifo = g.LifoInventory(3);
      ASSERT_NEAR(storedLifo, 1000 + (1200 / 1.155 - 1000) * 1.1, 1e-3);
      storedBytes = ReadFileBytes(bhist);
    }
    WorkbookGrid& book = report->Book();

    // The entry typed as a user types it, through the sheet's entry check.
    const String before = book.EntryRC(9, 3);
    book.PlaceActiveCell(9, 3);
    report->Grid()->Sync();
    if (*c.refusal != '\0') {
      dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("The entry \"" + String(c.entry) + "\" " + place),
                           vbOK);
    }
    QTest::keyClicks(report->Grid(), QString::fromLatin1(c.entry));
    QTest::keyClick(report->Grid(), Qt::Key_Return);
    if (*c.refusal != '\0') {
      EXPECT_EQ(dialogs.Remaining(), 0u);
      EXPECT_EQ(book.EntryRC(9, 3), before);
      EXPECT_EQ(ReadFileBytes(bhist), storedBytes);
      continue;
    }
    ASSERT_EQ(book.EntryRC(9, 3), c.entry);
    ASSERT_TRUE(report->Calculate->isEnabled());
    if (*c.reading != '\0') dialogs.ExpectMsgBox(kTypedIndexesTakenTitle, TextMatch::Contains(c.reading), vbOK);
    if (c.liquidation != 0) {
      dialogs.ExpectMsgBox(kLiquidationQuestionTitle,
                           TextMatch::Contains("Pool 1 (HARDWARE): the history as typed liquidates the pool.\r\n\r\n"
                                               "DEC2023: the current-year index -2 liquidates the pool; every layer "
                                               "standing at DEC2022 goes (LIFO inventory 1,220, 1,200 at base prices)"),
                           c.liquidation);
    }
    report->Calculate->trigger();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    if (c.liquidation == vbNo) {
      // Nothing calculated: the sheet is as typed, nothing can be saved.
      EXPECT_EQ(book.EntryRC(9, 3), "-2");
      EXPECT_EQ(book.NumberRC(9, 2), 1200);
      EXPECT_FALSE(report->SaveNewData->isEnabled());
      EXPECT_TRUE(report->Calculate->isEnabled());
      EXPECT_EQ(ReadFileBytes(bhist), storedBytes);
      continue;
    }
    ASSERT_TRUE(report->SaveNewData->isEnabled());
    const Long lifoCol = Report16ColumnMap(ColLifoInventory);
    const Double shownLifo = book.NumberRC(9, lifoCol);
    dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"), TextMatch::Any(), vbYes);
    report->SaveNewData->trigger();
    EXPECT_EQ(dialogs.Remaining(), 0u);

    // Stored: by hand, DEC2023's inventory at base is 1,200 / (1.1 x the index taken); a
    // decrement erodes DEC2022's layer (priced 1.1) first, then the base layer.
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    if (c.liquidation == vbYes) {
      EXPECT_EQ(g.LifoInventory(3), 0);
      EXPECT_EQ(g.InventoryAtBase(3), 0);
      EXPECT_NEAR(g.LifoReserve(3), 1200, 1e-6);
    } else {
      const Double atBase = 1200 / (1.1 * c.taken);
      const Double lifo = atBase >= 1000 ? 1000 + (atBase - 1000) * 1.1 : atBase;
      EXPECT_NEAR(g.CurrentYearIndex(3), c.taken, 1e-6);
      EXPECT_NEAR(g.InventoryAtBase(3), atBase, 1e-3);
      EXPECT_NEAR(g.LifoInventory(3), lifo, 1e-3);
      EXPECT_GT(g.LifoInventory(3), 0);
    }
    // The report built again from the saved history shows what Calculate showed.
    Forms::UnloadAll();
    report = OpenHistoryFromTheMenu();
    ASSERT_NE(report, nullptr);
    EXPECT_NEAR(report->Book().NumberRC(9, lifoCol), shownLifo, 1e-3);
    EXPECT_NEAR(report->Book().NumberRC(9, lifoCol), g.LifoInventory(3), 1e-3);
    if (c.liquidation == 0) {
      EXPECT_NEAR(report->Book().NumberRC(9, 3), c.taken, 1e-6);
    }
    report = nullptr;  // the next case starts from the stored history again
  }
}

// The sample retail company LakesideStores: after Calculate every period row of a pool
// shows its layer at retail and its cumulative index as the report built again from the
// saved history shows them (none left blank).
TEST_F(HistoryRoadTest, ACalculatedRetailSheetShowsWhatTheRebuiltReportShows) {
  const std::string folder = (root_ / "LakesideStores").string();
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder);
  g.WherePath = g.DiskDriveDefault = folder + "/";
  g.WhereFile = folder + "/coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "look";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_EQ(g.RetailOrCost, RetailMethod);
  ScriptedDialogs dialogs;
  frmRpt16* report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  const Long retailCol = Report16ColumnMap(ColLayerAtRetail);
  ASSERT_GT(retailCol, 0);
  const Long last = Long{g.PeriodsClosed} - g.PoolBasePeriod(1) + 7;
  ASSERT_GT(last, 8);
  // The last period's FIFO typed again as it stands: the whole sheet is calculated.
  ASSERT_TRUE(book.UserEdit(last, 2, Format(book.NumberRC(last, 2), "0.00")));
  ASSERT_TRUE(report->Calculate->isEnabled());
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  std::vector<Double> atRetail, cumIndex;
  for (Long r = 7; r <= last; ++r) {
    EXPECT_NE(Trim(book.TextRC(r, retailCol)), "") << "row " << r;
    atRetail.push_back(book.NumberRC(r, retailCol));
    cumIndex.push_back(book.NumberRC(r, 4));
  }
  dialogs.ExpectMsgBox(TextMatch::Contains("history already exists"), TextMatch::Any(), vbYes);
  report->SaveNewData->trigger();
  Forms::UnloadAll();
  report = OpenHistoryFromTheMenu();
  ASSERT_NE(report, nullptr);
  report->Book().SetSheet(1);
  for (Long r = 7; r <= last; ++r) {
    EXPECT_EQ(report->Book().NumberRC(r, retailCol), atRetail[static_cast<size_t>(r - 7)]) << "row " << r;
    EXPECT_EQ(report->Book().NumberRC(r, 4), cumIndex[static_cast<size_t>(r - 7)]) << "row " << r;
  }
}

}  // namespace
}  // namespace tw
