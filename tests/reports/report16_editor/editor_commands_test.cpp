// The editing commands of the Report 16 screen without the screen: saving, the questions
// around unsaved history, edit and view modes, the grid's events, Paste and Alt. Display.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "platform/basic/format.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/fs.h"
#include "reports/report16/editor/alt_display.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/editor/report16_editor.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using editor_test::CompanyShape;
using editor_test::EditorTest;

constexpr int kOverwriteStyle = vbYesNo + vbQuestion + vbDefaultButton2;
constexpr int kLeaveSheetStyle = vbYesNoCancel + vbQuestion;
const char* const kOverwriteText =
    "Saving will overwrite existing history file.\r\n\r\nAre you sure you want to overwrite existing history file?";

class CommandsTest : public EditorTest {
 protected:
  // Three pools on sheets 1 to 3 and "Combined"; pool 3 waits for new history. `files`
  // sets up the company's files before the editor is made: the editor holds the company as
  // it was then, and refuses to save over files changed after it.
  void ThreePools(const std::function<void()>& files = {}) {
    Company({.periods = 3, .bases = {1, 1, 1}});
    Sheets();
    g.ResizeSheetArrays(grid_.NumSheets());
    g.SheetHasNewHistory(3) = 1;
    g.LastActiveSheet = 1;
    g.ReportSelector = 1;
    g.BuilderWriting = 0;
    if (files) files();
    editor_ = std::make_unique<Report16Editor>(grid_);
    editor_->screen3ButtonChanged = [this](const String& caption) { screen3Caption_ = caption; };
    savedHistoryShown_.clear();
    editor_->showSavedHistory = [this](Long sheet) { savedHistoryShown_.push_back(sheet); };
  }
  // Pool `sheet` typed and calculated on its sheet.
  void CalculateSheet(Long sheet) {
    grid_.SetSheet(sheet);
    Type(7, ColCurrentYearCost, "1000");
    Type(8, ColCurrentYearCost, "1100");
    Type(8, ColCurYrDeflatorIndex, "1.1");
    editor_->Calculate_Click();
    ASSERT_TRUE(editor_->UnsavedHistory());
  }
  String Bhist() const { return Path(kBhistFileName); }

  std::unique_ptr<Report16Editor> editor_;
  String screen3Caption_;
  std::vector<Long> savedHistoryShown_;  // the sheets the editor had show their saved history
};

TEST_F(CommandsTest, NewHistoryOrNoHistoryFileIsSavedWithoutAQuestion) {
  for (bool historyFile : {false, true}) {
    ThreePools([&] {
      std::filesystem::remove(Bhist());
      if (historyFile) AtomicWriteFile(Bhist(), std::string());
    });
    const Long sheet = historyFile ? 3 : 1;  // with a history file, a sheet of new history
    CalculateSheet(sheet);
    ScriptedDialogs dialogs;  // no dialog expected
    EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Saved) << historyFile;
    EXPECT_TRUE(FileExists(Bhist()));
    EXPECT_EQ(screen3Caption_, "Enter Values For DEC2004 (Screen 3)");
    EXPECT_FALSE(editor_->Menus().saveNewData);
    EXPECT_TRUE(editor_->Menus().displayLcc);
    EXPECT_EQ(g.SelectedPeriod, 0);
    EXPECT_EQ(g.SheetHasNewHistory(3), historyFile ? 0 : 1);  // only the saved pool's mark goes
    g.CurrentPool = static_cast<Integer>(sheet);
    EXPECT_TRUE(GetLapse().ok);
    EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 1100) << historyFile;
  }
}

TEST_F(CommandsTest, OverwriteQuestionTitlesAndNoWritesNothingButKeepsTheCalculation) {
  struct Case {
    Integer lastActiveSheet;
    const char* title;
  } cases[] = {{2, "Pool 2 history already exists!"}, {1, "History file already exists!"}};
  // A history file of one whole record (no record of pool 2 yet): it exists, so the
  // save asks before overwriting it.
  const std::string existing(148, 'x');
  for (const Case& c : cases) {
    ThreePools([&] { AtomicWriteFile(Bhist(), existing); });
    CalculateSheet(2);
    g.LastActiveSheet = c.lastActiveSheet;
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(c.title, kOverwriteText, vbNo, kOverwriteStyle);
      EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Declined);
    }
    EXPECT_EQ(ReadFileBytes(Bhist()), existing);
    // The calculation waits to be saved, or given up when the screen is left.
    EXPECT_TRUE(editor_->Menus().saveNewData);
    EXPECT_TRUE(editor_->UnsavedHistory());
    EXPECT_EQ(editor_->PendingPool(), 2);
  }
}

// Save New Data writes the history the editor calculated, never what the shared history
// arrays hold: with nothing calculated waiting it writes nothing, and a calculation saved after
// the arrays were cleared and refilled with another pool's figures is stored as calculated.
TEST_F(CommandsTest, SaveNewDataWritesTheCalculatedHistoryNotTheSharedArrays) {
  const std::string existing;  // a history file without records yet
  ThreePools([&] { AtomicWriteFile(Bhist(), existing); });
  g.CurrentPool = 1;
  g.CurrentYearCost(1) = 5000;
  EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Failed);  // no question: nothing to save
  EXPECT_EQ(ReadFileBytes(Bhist()), existing);

  CalculateSheet(3);  // pool 3: new history, saved without a question
  g.ResizePeriodHistoryArrays(g.PeriodsClosed);
  g.CurrentPool = 2;
  g.CurrentYearCost(1) = 5000;
  g.LifoInventory(2) = 7000;
  EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  g.CurrentPool = 3;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(1), 1000);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 1100);
  EXPECT_NEAR(g.CumulativeIndex(2), 1.1, 1e-6);
  EXPECT_DOUBLE_EQ(g.LifoInventory(2), grid_.NumberRC(8, MapCol(ColLifoInventory)));
}

TEST_F(CommandsTest, AFailedWriteIsReportedAndTheHistoryStillWaits) {
  ThreePools();
  CalculateSheet(1);
  std::filesystem::create_directories(Bhist());  // a folder where the history file goes
  EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Failed);
  ASSERT_EQ(fileMessages_.size(), 1u);
  EXPECT_NE(fileMessages_[0].find("could not be written"), std::string::npos) << fileMessages_[0];
  EXPECT_TRUE(editor_->Menus().saveNewData);
  EXPECT_TRUE(editor_->UnsavedHistory());
  EXPECT_TRUE(screen3Caption_.empty());
}

// A pool whose history runs past period 50 lies in bhist.dat and bhist1.dat: when the
// second cannot be replaced, the first is put back, so the files never disagree.
TEST_F(CommandsTest, HistoryInBothFilesIsSavedWholeOrNotAtAll) {
  Company({.periods = 55, .bases = {1}});
  Sheets();
  g.ResizeSheetArrays(grid_.NumSheets());
  g.LastActiveSheet = 1;
  g.ReportSelector = 1;
  const std::string bhist;  // no pool has stored history yet
  const std::string bhist1(148, 'b');
  AtomicWriteFile(Bhist(), bhist);
  AtomicWriteFile(Path(kBhist1FileName), bhist1);
  SetReadOnly(Path(kBhist1FileName), true);
  editor_ = std::make_unique<Report16Editor>(grid_);
  CalculateSheet(1);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbYes);  // overwrite the history file
    EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Failed);
  }
  EXPECT_EQ(ReadFileBytes(Bhist()), bhist);
  EXPECT_EQ(ReadFileBytes(Path(kBhist1FileName)), bhist1);
  EXPECT_EQ(Snapshot().size(), 2u);  // no copy or journal left behind
  EXPECT_TRUE(editor_->Menus().saveNewData);

  // Made writable again, the file is not as the editor loaded it: the editor is made anew
  // and calculates again.
  SetReadOnly(Path(kBhist1FileName), false);
  editor_ = std::make_unique<Report16Editor>(grid_);
  CalculateSheet(1);
  fileMessages_.clear();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbYes);
    EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Saved);
  }
  EXPECT_NE(ReadFileBytes(Bhist()), bhist);
  EXPECT_NE(ReadFileBytes(Path(kBhist1FileName)), bhist1);
}

TEST_F(CommandsTest, LeavingTheSheetAsksOnceAndYesSavesThatPoolsSheet) {
  ThreePools([&] { AtomicWriteFile(Bhist(), std::string()); });
  CalculateSheet(3);  // pool 3: new history
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!",
                         "Tarnwick pool history data is saved to file one pool at a time.\r\n\r\nDo you want to save "
                         "modified data for pool 1 before leaving sheet for this pool?",
                         vbYes, kLeaveSheetStyle);
    grid_.SetSheet(2);  // the user moved to sheet 2; the last active sheet was 1
    editor_->SheetChanged();
    grid_.SetSheet(1);
    editor_->SheetChanged();  // nothing waits any more: no second question
  }
  EXPECT_EQ(g.SheetHasNewHistory(3), 0);  // the saved pool's sheet, not the sheet shown
  EXPECT_FALSE(editor_->Menus().saveNewData);
  EXPECT_FALSE(editor_->Menus().calculate);
  EXPECT_EQ(g.LastActiveSheet, 1);
  g.CurrentPool = 3;
  EXPECT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(2), 1100);
}

TEST_F(CommandsTest, NoToTheSheetQuestionGivesUpTheSave) {
  ThreePools();
  CalculateSheet(1);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Contains("pool 1 before"), vbNo);
    grid_.SetSheet(2);
    editor_->SheetChanged();
    grid_.SetSheet(3);
    editor_->SheetChanged();
  }
  EXPECT_FALSE(FileExists(Bhist()));
  EXPECT_FALSE(editor_->UnsavedHistory());
  EXPECT_EQ(g.SelectedPeriod, 0);
}

TEST_F(CommandsTest, EditsKeepTheNewHistoryMarksAndEnableCalculateAtTheFirstEntry) {
  ThreePools();
  editor_->EditDataMode_Click();
  grid_.SetSheet(2);
  editor_->SheetChanged();
  ASSERT_TRUE(grid_.UserEdit(7, 2, "5"));
  editor_->Edited();
  EXPECT_TRUE(editor_->Menus().calculate);  // one entry is enough to calculate the sheet
  EXPECT_EQ(g.ReportSelector, 2);
  EXPECT_EQ(g.SheetHasNewHistory(3), 1);    // the marks of the build stay
  EXPECT_FALSE(grid_.Modified());
  // Leaving the sheet asks about its entries and takes Calculate away; the next entry on
  // the new sheet gives it back.
  grid_.SetSheet(1);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kUnsavedHistoryTitle, TextMatch::Contains("for pool 2 before leaving"), vbNo,
                         kLeaveSheetStyle);
    editor_->SheetChanged();
  }
  EXPECT_FALSE(editor_->Menus().calculate);
  EXPECT_FALSE(editor_->UnsavedWork());
  editor_->Edited();
  EXPECT_TRUE(editor_->Menus().calculate);

  // An edit on a sheet of new history switches to edit mode by itself.
  editor_->ViewOnlyMode_Click();
  EXPECT_FALSE(editor_->Menus().calculate);
  grid_.SetSheet(3);
  editor_->Edited();
  EXPECT_TRUE(editor_->Menus().editDataMode);
  EXPECT_FALSE(editor_->Menus().viewOnlyMode);
}

// Only a builder writing its own sheet keeps an edit from counting: the IPIC run's year and
// status, Screen 3's gave-up load and a declined cost complements file do not.
TEST_F(CommandsTest, OnlyTheBuildersMarkKeepsAnEditFromCounting) {
  struct Case {
    Integer year, status, screen3GaveUp, poolCCDeclined, builderWriting;
    bool counts;
  };
  for (const Case& c : {Case{2016, IpicRunAbandoned, 1, 1, 0, true}, Case{0, IpicRunNoEarlyEnd, 0, 0, 1, false}}) {
    ThreePools();
    editor_->ViewOnlyMode_Click();
    g.IpicYear = c.year;
    g.IpicStatus = c.status;
    g.Screen3LoadGaveUp = c.screen3GaveUp;
    g.PoolCCDeclined = c.poolCCDeclined;
    g.BuilderWriting = c.builderWriting;
    grid_.SetSheet(3);  // a sheet of new history
    editor_->Edited();
    EXPECT_EQ(editor_->Menus().editDataMode, c.counts) << c.builderWriting;
    EXPECT_EQ(editor_->Menus().viewOnlyMode, !c.counts) << c.builderWriting;
  }
}

TEST_F(CommandsTest, EditModeIsRefusedInTheUnicapVariantAndSaveButtonNeedsIt) {
  ThreePools();
  g.WithUnicap = "T";
  const Report16EditMenus before = editor_->Menus();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(ApplicationTitle(), "Cannot edit historical data in Report 16 with UNICAP. Go to Report 16 without UNICAP to "
                             "edit historical LIFO data.",
                         vbOK, vbOKOnly);
    editor_->EditDataMode_Click();
  }
  EXPECT_EQ(editor_->Menus(), before);
  g.WithUnicap = " ";

  CalculateSheet(1);
  editor_->Command5_Click();  // View Only Mode: nothing
  EXPECT_FALSE(FileExists(Bhist()));
  editor_->EditDataMode_Click();
  editor_->Menus().saveNewData = true;
  editor_->Command5_Click();  // Edit Data Mode: saves (no history file: no question)
  EXPECT_TRUE(FileExists(Bhist()));
}

TEST_F(CommandsTest, PasteOnANewHistorySheetSwitchesToEditMode) {
  ThreePools();
  grid_.SetSheet(3);
  grid_.SetSelection(7, 2, 7, 2);
  CurrentGridClipboard().SetText("1234");
  editor_->Paste_Click();
  EXPECT_TRUE(editor_->Menus().editDataMode);
  EXPECT_TRUE(editor_->Menus().calculate);
  EXPECT_DOUBLE_EQ(grid_.NumberRC(7, 2), 1234);
  // A pasted percentage is the index the column's rule reads, kept as that number with the
  // entry as pasted.
  grid_.SetSelection(8, 3, 8, 3);
  CurrentGridClipboard().SetText("5%");
  editor_->Paste_Click();
  EXPECT_DOUBLE_EQ(grid_.NumberRC(8, 3), 1.05);
  EXPECT_EQ(grid_.EntryRC(8, 3), "5%");
  HistoryEditRun run = NewHistoryEditRun(3);
  GridHistoryEditSheet sheet(grid_);
  ApplyHistoryRowRules(sheet, run, 8, {"R1", "R2"});
  EXPECT_DOUBLE_EQ(grid_.NumberRC(8, 3), 1.05);
}

// A screen built for an earlier period or With UNICAP hides the editor: neither a paste
// nor typing on a sheet of new history brings Calculate back, so history is never
// calculated from such a view.
TEST_F(CommandsTest, HiddenEditingStaysHiddenOnNewHistorySheets) {
  ThreePools();
  editor_->HideEditMenus();
  grid_.SetSheet(3);
  grid_.SetSelection(7, 2, 7, 2);
  CurrentGridClipboard().SetText("1234");
  editor_->Paste_Click();
  for (const char* typed : {"1100", "1200"}) {
    Type(8, ColCurrentYearCost, typed);
    editor_->Edited();
  }
  const Report16EditMenus& m = editor_->Menus();
  EXPECT_FALSE(m.editHdVisible);
  EXPECT_FALSE(m.editDataMode);
  EXPECT_TRUE(m.viewOnlyMode);
  EXPECT_FALSE(m.calculate);
  EXPECT_FALSE(m.saveNewData);
}

TEST_F(CommandsTest, ExportAndReturnOfferToSaveTheCalculatedHistoryFirst) {
  ThreePools();
  EXPECT_TRUE(editor_->ReadyForExport());  // nothing waits
  CalculateSheet(1);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!",
                         TextMatch::Contains("The recalculated history of pool 1 has not been saved yet."), vbNo);
    EXPECT_FALSE(editor_->ReadyForExport());
  }
  EXPECT_TRUE(editor_->UnsavedHistory());  // still waiting, still on the sheet
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!", TextMatch::Any(), vbYes);
    EXPECT_TRUE(editor_->ReadyForExport());
  }
  EXPECT_TRUE(FileExists(Bhist()));
  EXPECT_FALSE(editor_->UnsavedHistory());

  CalculateSheet(2);
  {
    // Cancel: the screen stays, the calculated history still waits.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!",
                         TextMatch::Contains(" not saved in "), vbCancel,
                         vbYesNoCancel + vbQuestion);
    EXPECT_TRUE(editor_->KeepScreenForUnsavedHistory());
  }
  EXPECT_TRUE(editor_->Menus().saveNewData);
  EXPECT_TRUE(editor_->UnsavedHistory());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("History data has been changed but not saved!",
                         TextMatch::Contains(" not saved in "), vbNo, vbYesNoCancel + vbQuestion);
    EXPECT_FALSE(editor_->KeepScreenForUnsavedHistory());
  }
  EXPECT_FALSE(editor_->Menus().saveNewData);
}

// The window's close button or leaving the program with calculated history unsaved:
// Yes saves it and lets the screen go, No lets it go unsaved, Cancel and a failed save
// keep it.
TEST_F(CommandsTest, ClosingWithUnsavedHistoryOffersToSaveItFirst) {
  struct Case {
    const char* name;
    int answer;
    bool writable;
    bool mayClose;
    bool saved;
  } cases[] = {{"yes", vbYes, true, true, true},
               {"no", vbNo, true, true, false},
               {"cancel", vbCancel, true, false, false},
               {"yes, save fails", vbYes, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreePools([&] {
      AtomicWriteFile(Bhist(), std::string());
      if (!c.writable) SetReadOnly(Bhist(), true);  // the history file cannot be replaced
    });
    EXPECT_TRUE(editor_->MayCloseWithUnsavedHistory());  // nothing waits: no question
    CalculateSheet(3);
    fileMessages_.clear();
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("History data has been changed but not saved!",
                           TextMatch::Contains(" not saved in "), c.answer,
                           vbYesNoCancel + vbQuestion);
      EXPECT_EQ(editor_->MayCloseWithUnsavedHistory(), c.mayClose);
    }
    EXPECT_EQ(editor_->UnsavedHistory(), !c.mayClose);
    if (c.writable) {
      EXPECT_EQ(ReadFileBytes(Bhist()).empty(), !c.saved);
    }
    SetReadOnly(Bhist(), false);
    std::filesystem::remove_all(Bhist());
  }
}

// Save New Data and every way out of the editor, for each state of the sheet: Save New
// Data saves what the sheet shows (entries typed since the last Calculate are calculated
// first), and every way out asks while calculated history or typed entries are not saved.
// Main Menu's Yes saves and keeps the screen, the close box's lets it go.
TEST_F(CommandsTest, SaveNewDataAndEveryWayOutKeepWhatTheSheetShowsOrAsk) {
  enum class State { Nothing, TypedOnly, CalculatedThenTyped, Calculated };
  enum class Way { Save, MainMenu, CloseBox, Export, OtherSheet };
  struct Case {
    const char* name;
    State state;
    Way way;
    int answer;   // the answer to the question (0: no question expected)
    bool saved;   // the history file holds what the sheet shows
    bool stays;   // the screen (or sheet) stays
  } cases[] = {
      {"save, calculated then typed", State::CalculatedThenTyped, Way::Save, 0, true, true},
      {"save, calculated", State::Calculated, Way::Save, 0, true, true},
      {"main menu, typed, yes", State::TypedOnly, Way::MainMenu, vbYes, true, true},
      {"main menu, typed, no", State::TypedOnly, Way::MainMenu, vbNo, false, false},
      {"main menu, typed, cancel", State::TypedOnly, Way::MainMenu, vbCancel, false, true},
      {"main menu, calculated then typed, yes", State::CalculatedThenTyped, Way::MainMenu, vbYes, true, true},
      {"main menu, calculated, no", State::Calculated, Way::MainMenu, vbNo, false, false},
      {"main menu, nothing", State::Nothing, Way::MainMenu, 0, false, false},
      {"close box, typed, yes", State::TypedOnly, Way::CloseBox, vbYes, true, false},
      {"close box, typed, no", State::TypedOnly, Way::CloseBox, vbNo, false, false},
      {"close box, calculated then typed, cancel", State::CalculatedThenTyped, Way::CloseBox, vbCancel, false, true},
      {"close box, calculated then typed, yes", State::CalculatedThenTyped, Way::CloseBox, vbYes, true, false},
      {"close box, nothing", State::Nothing, Way::CloseBox, 0, false, false},
      {"export, typed, yes", State::TypedOnly, Way::Export, vbYes, true, false},
      {"export, calculated then typed, no", State::CalculatedThenTyped, Way::Export, vbNo, false, true},
      {"other sheet, typed, yes", State::TypedOnly, Way::OtherSheet, vbYes, true, false},
      {"other sheet, typed, no", State::TypedOnly, Way::OtherSheet, vbNo, false, false},
      {"other sheet, calculated, no", State::Calculated, Way::OtherSheet, vbNo, false, false},
      {"other sheet, calculated then typed, yes", State::CalculatedThenTyped, Way::OtherSheet, vbYes, true, false},
      {"other sheet, typed, cancel", State::TypedOnly, Way::OtherSheet, vbCancel, false, true},
      {"other sheet, calculated then typed, cancel", State::CalculatedThenTyped, Way::OtherSheet, vbCancel, false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreePools([&] { std::filesystem::remove(Bhist()); });  // no history file yet: the save asks nothing itself
    editor_->EditDataMode_Click();
    if (c.state == State::CalculatedThenTyped || c.state == State::Calculated) CalculateSheet(1);
    if (c.state == State::TypedOnly) {
      Type(7, ColCurrentYearCost, "1000");
      Type(8, ColCurrentYearCost, "1700");
      Type(8, ColCurYrDeflatorIndex, "1.1");
      editor_->Edited();
    }
    if (c.state == State::CalculatedThenTyped) {
      Type(8, ColCurrentYearCost, "1700");  // the sheet shows 1,700 now, the calculation 1,100
      editor_->Edited();
    }
    EXPECT_EQ(editor_->UnsavedWork(), c.state != State::Nothing);
    bool stays = true;
    {
      ScriptedDialogs dialogs;
      if (c.answer != 0) dialogs.ExpectMsgBox(kUnsavedHistoryTitle, TextMatch::Any(), c.answer);
      switch (c.way) {
        case Way::Save:
          EXPECT_EQ(editor_->SaveNewData_Click(), SaveNewDataOutcome::Saved);
          break;
        case Way::MainMenu:
          stays = editor_->KeepScreenForUnsavedHistory();
          break;
        case Way::CloseBox:
          stays = !editor_->MayCloseWithUnsavedHistory();
          break;
        case Way::Export:
          stays = !editor_->ReadyForExport();
          break;
        case Way::OtherSheet:
          grid_.SetSheet(2);
          editor_->SheetChanged();
          stays = grid_.Sheet() == 1;  // Cancel takes the user back to the sheet
          EXPECT_EQ(g.LastActiveSheet, stays ? 1 : 2);
          break;
      }
    }
    EXPECT_EQ(stays, c.stays);
    // Work given up on leaving its sheet leaves the sheet showing the saved history again.
    EXPECT_EQ(savedHistoryShown_, (c.way == Way::OtherSheet && c.answer == vbNo ? std::vector<Long>{1}
                                                                                   : std::vector<Long>{}));
    EXPECT_EQ(FileExists(Bhist()), c.saved);
    // Nothing unsaved is left behind unless the user chose to stay with it.
    EXPECT_EQ(editor_->UnsavedWork(), !c.saved && c.stays && c.state != State::Nothing);
    if (!c.saved) continue;
    // The file holds what the sheet shows, the typed cost and the figures worked out from it.
    grid_.SetSheet(1);
    EXPECT_DOUBLE_EQ(N(8, ColCurrentYearCost), c.state == State::Calculated ? 1100 : 1700);
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    for (Long r : {7, 8}) {
      const Integer p = static_cast<Integer>(r - 6);
      EXPECT_NEAR(g.CurrentYearCost(p), N(r, ColCurrentYearCost), 5e-4) << r;
      EXPECT_NEAR(g.InventoryAtBase(p), N(r, ColInventoryAtBase), 5e-4) << r;
      EXPECT_NEAR(g.LifoInventory(p), N(r, ColLifoInventory), 5e-4) << r;
      EXPECT_NEAR(g.LifoExpense(p), N(r, ColLifoExpense), 5e-4) << r;
    }
  }
}

// A figure typed into a computed column that Calculate works out otherwise is named in a
// message with the figure calculated instead; one typed as the calculation gives it is
// taken without a word.
TEST_F(CommandsTest, TypedComputedFiguresTheCalculationReplacesAreNamed) {
  ThreePools();
  editor_->EditDataMode_Click();
  CalculateSheet(1);
  const double lifo = N(8, ColLifoInventory);
  Type(8, ColLifoInventory, "1400");
  Type(8, ColLayerChange, "-70");
  editor_->Edited();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kTypedFiguresReplacedTitle, TextMatch::Any(), vbOK, vbOKOnly + vbInformation);
    editor_->Calculate_Click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const String& text = dialogs.Shown()[0].text;
    EXPECT_NE(text.find("Pool 1: Calculate works the computed columns out"), String::npos) << text;
    // Quoted as typed.
    EXPECT_NE(text.find("DEC2002, " + HistoryColumnHeading(ColLifoInventory) + ": typed 1400, calculated " +
                        Format(lifo, "#,##0")),
              String::npos)
        << text;
    EXPECT_NE(text.find("DEC2002, " + HistoryColumnHeading(ColLayerChange) + ": typed -70, calculated "),
              String::npos)
        << text;
  }
  EXPECT_TRUE(editor_->UnsavedHistory());
  EXPECT_DOUBLE_EQ(N(8, ColLifoInventory), lifo);
  // Typed as calculated: taken, no message.
  Type(8, ColLifoInventory, Format(lifo, "0.000"));
  editor_->Edited();
  {
    ScriptedDialogs dialogs;
    editor_->Calculate_Click();
  }
  EXPECT_TRUE(editor_->UnsavedHistory());
}

// Nothing typed on the Combined sheet is taken (it could never be calculated or saved):
// the entry is refused with the sheet's own message, and a way out has nothing to ask.
TEST_F(CommandsTest, AnEntryOnTheCombinedSheetIsRefused) {
  ThreePools();
  grid_.SetSheet(4);
  EXPECT_EQ(HistoryEntryProblem(grid_, 8, 2, "5"), kCannotEditCombinedText);
  grid_.SetSheet(1);
  EXPECT_EQ(HistoryEntryProblem(grid_, 8, 2, "5"), "");
}

// A base period's index typed as a percentage is checked against the cost and inventory
// at base beside it as the index it stands for: "5%" (1.05) is refused beside 1,000 and
// 1,000, "0%" (1.00) is taken.
TEST_F(CommandsTest, ABasePeriodIndexTypedAsAPercentageIsCheckedAsItsIndex) {
  for (const char* typed : {"5%", "0%"}) {
    SCOPED_TRACE(typed);
    ThreePools();
    editor_->EditDataMode_Click();
    Type(7, ColCurrentYearCost, "1000");
    Type(7, ColCurYrDeflatorIndex, typed);
    Type(7, ColInventoryAtBase, "1000");
    editor_->Edited();
    const bool refused = std::string(typed) == "5%";
    {
      ScriptedDialogs dialogs;
      if (refused) {
        dialogs.ExpectMsgBox(kCalculateFailedTitle, TextMatch::Contains("the index 1.050000 of the base period DEC2001"),
                             vbOK);
      } else {
        // Calculate says how it took the percentage.
        dialogs.ExpectMsgBox(kTypedIndexesTakenTitle,
                             TextMatch::Contains("DEC2001, CUR. YR. DEFLATOR INDEX: typed 0%, taken as 1.000000"), vbOK);
      }
      editor_->Calculate_Click();
    }
    EXPECT_EQ(editor_->UnsavedHistory(), !refused);
  }
}

TEST_F(CommandsTest, SaveLogFileCopiesTheLogUnderAFreeNameAndOnlyThenEmptiesIt) {
  ThreePools();
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(folder_);
  ASSERT_TRUE(OpenProblemLogForOutput());
  LogTrace(" before the problem");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Contains("Enter the problem you have identified."),
                           "totals do not add up");
    dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
    EXPECT_TRUE(editor_->WriteLogFile_Click());
  }
  const std::vector<String> copies = FindMatches(Folder(), "TWSLogFileEDITOR TEST-*.txt");
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = ReadFileBytes(Path(copies[0]));
  EXPECT_NE(copy.find(" before the problem"), std::string::npos);
  EXPECT_NE(copy.find("PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  totals do not add up"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("TWSLogFile.txt")).find(" before the problem"), std::string::npos);

  // Without a log to copy, the log is left alone and the user is told.
  CloseProblemLog();
  std::filesystem::remove(Path("TWSLogFile.txt"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "again");
    dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("nothing to save"), vbNo);
    // What was typed is not thrown away: it is shown to copy.
    dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("again"), vbOK);
    EXPECT_FALSE(editor_->WriteLogFile_Click());
  }
}

class AltDisplayTest : public EditorTest {};

TEST_F(AltDisplayTest, TogglesEveryPoolSheetAndNeverTouchesCombined) {
  Company({.periods = 2, .bases = {1, 1, 1}, .retail = true, .unicap = true});
  Sheets();
  g.ResizeSheetArrays(grid_.NumSheets());
  g.SheetHasNewHistory(2) = 1;
  // Pool 1's stored history.
  g.CurrentPool = 1;
  g.InflatorIndex(1) = 1.0f;
  g.InflatorIndex(2) = 1.07f;
  g.LifoCostComplement(2) = 0.61f;
  ASSERT_TRUE(WriteLayerHistory().ok);
  g.PoolUnicapRate(1, 2) = 0.04;
  // The sheets after the build's column insertion: the UNICAP rate column stands one
  // grid column right of its map entry.
  const Long rate = Report16ColumnMap(ColUnicapRate) + 1;
  for (Long s = 1; s <= 4; ++s) {
    grid_.SetSheet(s);
    grid_.SetNumberRC(8, Report16ColumnMap(ColCumInflatorIndex), 9);
    grid_.SetTextRC(6, rate, "   RATE");
  }
  grid_.SetSheet(4);
  const std::uint64_t combined = grid_.Revision();
  grid_.SetSheet(4);

  ASSERT_TRUE(ToggleAltDisplay(grid_));
  EXPECT_EQ(g.AltDisplay, 1);
  EXPECT_EQ(grid_.Sheet(), 4);
  grid_.SetSheet(1);
  EXPECT_FLOAT_EQ(static_cast<float>(N(8, ColCumInflatorIndex)), 1.07f);
  EXPECT_FLOAT_EQ(static_cast<float>(N(8, ColLifoCostComp)), 0.61f);
  EXPECT_DOUBLE_EQ(grid_.NumberRC(8, rate), 0.04);
  EXPECT_EQ(T(6, ColCumInflatorIndex), "  INDEX~");
  EXPECT_EQ(T(6, ColLifoCostComp), "   COMP.~");
  EXPECT_EQ(grid_.TextRC(6, rate), "   RATE~");
  grid_.SetSheet(2);  // waiting for new history: untouched
  EXPECT_EQ(N(8, ColCumInflatorIndex), 9);
  EXPECT_EQ(T(6, ColCumInflatorIndex), "  INDEX");
  grid_.SetSheet(4);
  EXPECT_EQ(T(6, ColCumInflatorIndex), "  INDEX");
  EXPECT_EQ(N(8, ColCumInflatorIndex), 9);

  // And back: increments keep the stored value, headings lose their "~".
  ASSERT_TRUE(ToggleAltDisplay(grid_));
  EXPECT_EQ(g.AltDisplay, 0);
  grid_.SetSheet(1);
  EXPECT_EQ(T(6, ColCumInflatorIndex), "  INDEX");
  EXPECT_EQ(T(6, ColLifoCostComp), "   COMP.");
  EXPECT_EQ(grid_.TextRC(6, rate), "   RATE");
  EXPECT_FLOAT_EQ(static_cast<float>(N(8, ColCumInflatorIndex)), 1.07f);
  (void)combined;
}

TEST_F(AltDisplayTest, BackToNormalRecomputesDecrementRowsFromTheSheet) {
  Company({.periods = 2});
  Sheets();
  g.ResizeSheetArrays(1);
  grid_.SetNumberRC(8, 6, -50);                                 // change at base
  grid_.SetNumberRC(8, Report16ColumnMap(ColLayerChange), -60);  // priced decrement
  g.AltDisplay = 1;
  ASSERT_TRUE(ToggleAltDisplay(grid_));
  EXPECT_DOUBLE_EQ(N(8, ColCumInflatorIndex), 1.2);
  // A row whose label is no period is left alone.
  EXPECT_EQ(PeriodOfRowLabel("DEC2099"), 0);
  EXPECT_EQ(PeriodOfRowLabel(""), 0);
  EXPECT_EQ(PeriodOfRowLabel("DEC2002"), 2);
}

// A pasted index goes through the same reading as a typed one when Calculate takes it: a
// pasted 0 stops the command with the cell and the entry named (never calculated as 1), a
// pasted -0.03 is calculated as 1.97 and Calculate says so.
TEST_F(CommandsTest, APastedIndexIsReadAsATypedOne) {
  struct Case {
    const char* pasted;
    bool calculated;
    const char* says;
  } cases[] = {
      {"0", false, "The entry \"0\" for pool 1 (POOL 1), period DEC2002, CUR. YR. DEFLATOR INDEX cannot be taken"},
      {"-0.03", true, "DEC2002, CUR. YR. DEFLATOR INDEX: typed -0.03, taken as 1.970000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    ThreePools();
    editor_->EditDataMode_Click();
    Type(7, ColCurrentYearCost, "1000");
    Type(8, ColCurrentYearCost, "1100");
    Type(9, ColCurrentYearCost, "1100");
    Type(9, ColCurYrDeflatorIndex, "1");
    grid_.SetSelection(8, MapCol(ColCurYrDeflatorIndex), 8, MapCol(ColCurYrDeflatorIndex));
    CurrentGridClipboard().SetText(c.pasted);
    if (!c.calculated) {
      // Refused where it is pasted, as where it is typed: the cell keeps its value.
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(c.says), vbOK);
      editor_->Paste_Click();
      EXPECT_EQ(grid_.EntryRC(8, MapCol(ColCurYrDeflatorIndex)), "");
      continue;
    }
    editor_->Paste_Click();
    ASSERT_TRUE(editor_->Menus().calculate);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(c.calculated ? kTypedIndexesTakenTitle : kCalculateFailedTitle, TextMatch::Contains(c.says),
                           vbOK);
      editor_->Calculate_Click();
    }
    EXPECT_TRUE(editor_->UnsavedHistory());
    EXPECT_NEAR(N(8, ColCurYrDeflatorIndex), 1.97, 1e-9);
  }
}

}  // namespace
}  // namespace tw
