// The history editor as a user sees it after correcting a row: set TW_SHOTS_DIR to a
// folder to get the screenshot (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see real
// fonts); otherwise skipped. HarborHardware's pool 1: the 2011 cost 1,377,250 corrected to
// 1,400,000 and calculated; the 2011 and 2012 indexes stay as stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/ui/qt_dialogs.h"

#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "core/helpers/report_totals.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

// The history editor as the main menu's Input/Edit Historical Data button opens it.
frmRpt16* OpenHistoryEditorFromTheMainMenu() {
  RegisterReport16Screens();
  RegisterPeriodSelectionScreens();
  frmMAIN* menu = Forms::Show<frmMAIN>();
  if (menu == nullptr) return nullptr;
  menu->Command16_Click();
  return Forms::Find<frmRpt16>();
}

// The row of the period labelled `label` on the current sheet; 0 when none is.
Long RowOfPeriod(WorkbookGrid& book, const char* label) {
  for (Long r = 7; r <= book.MaxRow(); ++r) {
    if (book.TextRC(r, 1) == label) return r;
  }
  return 0;
}

using test_support::AnswerNextQuestion;

// The menu a key opened: the event of a menu being shown is waited for (bounded, for a key
// that opens nothing), never a time. nullptr when none opened.
QMenu* WaitForPopupMenu() {
  struct MenuShown : QObject {
    QEventLoop loop;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched) != nullptr)
        QTimer::singleShot(0, &loop, &QEventLoop::quit);  // once the showing has finished
      return false;
    }
  } shown;
  qApp->installEventFilter(&shown);
  if (QApplication::activePopupWidget() == nullptr) {
    QTimer::singleShot(10000, &shown.loop, &QEventLoop::quit);  // the bound only
    shown.loop.exec();
  }
  qApp->removeEventFilter(&shown);
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// HarborHardware's history editor opened from the main menu, on a program folder of its own
// whose pictures go to TW_SHOTS_DIR; skipped without that folder.
class HistoryEditorLook : public ::testing::Test {
 protected:
  void SetUp() override {
    shots = std::getenv("TW_SHOTS_DIR");
    if (shots == nullptr || *shots == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    look_.emplace(shots, Company(), DateSerial(2023, 3, 1) + 0.5);
    ASSERT_TRUE(look_->CompanyRead());
    BeforeOpening();
    report = OpenHistoryEditorFromTheMainMenu();
    ASSERT_NE(report, nullptr);
  }
  bool Shot(const std::string& picture) { return look_->Shot(picture); }
  virtual const char* Company() const { return "HarborHardware"; }
  // What the company's setup is changed to before the screen opens.
  virtual void BeforeOpening() {}

  // The sheet of the pool numbered `pool` chosen as the user would.
  void ChoosePoolSheet(const char* pool) {
    WorkbookGrid& book = report->Book();
    Long sheet = 0;
    for (Long s = 1; s <= book.NumSheets(); ++s)
      if (book.SheetName(s) == pool) sheet = s;
    ASSERT_GT(sheet, 0);
    book.UserSelectSheet(sheet);
  }

  // From here to the end of the test, the questions come up on the screen as the user meets
  // them; AnswerNext pictures and answers the next one and notes it in `asked`.
  void QuestionsOnTheScreen() { onScreen_.emplace(&real_); }
  void AnswerNext(const std::string& picture, QMessageBox::StandardButton button) {
    AnswerNextQuestion(shots, asked, picture, button);
  }

  const char* shots = nullptr;
  frmRpt16* report = nullptr;
  std::vector<std::string> asked;

 private:
  std::optional<test_support::SampleCompanyLook> look_;
  QtDialogService real_;
  std::optional<test_support::ScopedDialogsAndFolder> onScreen_;
};

TEST_F(HistoryEditorLook, CorrectedRowOfASampleCompany) {
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  const Long row = RowOfPeriod(book, "12/31/2011");
  ASSERT_GT(row, 0);
  const double index2011 = book.NumberRC(row, MapCol(ColCurYrDeflatorIndex));
  const double index2012 = book.NumberRC(row + 1, MapCol(ColCurYrDeflatorIndex));
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurrentYearCost), "1400000"));
  ASSERT_TRUE(report->Calculate->isEnabled());
  report->Calculate->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_NEAR(book.NumberRC(row, MapCol(ColCurYrDeflatorIndex)), index2011, 1e-6);
  EXPECT_NEAR(book.NumberRC(row + 1, MapCol(ColCurYrDeflatorIndex)), index2012, 1e-6);
  EXPECT_NEAR(book.NumberRC(row, MapCol(ColCurrentYearCost)), 1400000, 1e-6);
  // The rounded-figures note under the calculated table stands outside its frame: no line
  // runs down through it.
  const Long note = book.MaxRow();
  ASSERT_EQ(book.TextRC(note, 1), kRoundedFiguresNote);
  for (Long c = 1; c < book.MaxCol(); ++c) EXPECT_EQ(book.CellStyle(note, c).border_right.style, 0) << c;
  EXPECT_TRUE(Shot("history-editor-corrected-row.png"));
}

// Each menu of the screen opens at its own Alt key, at the first press: Alt+E the Edit menu,
// Alt+D Historical Data Edit, Alt+L Save Log File (Alt+H is Help's, Alt+X Save as Excel's).
TEST_F(HistoryEditorLook, EachMenuOpensAtItsOwnAltKey) {
  struct Press {
    Qt::Key key;
    const char* menu;
    const char* picture;
  };
  const Press presses[] = {{Qt::Key_E, "&Edit", "history-editor-alt-e.png"},
                           {Qt::Key_D, "Historical &Data Edit", "history-editor-alt-d.png"},
                           {Qt::Key_L, "Save &Log File", "history-editor-alt-l.png"}};
  for (const Press& press : presses) {
    report->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(report->window()));
    QTest::keyClick(report->Grid(), press.key, Qt::AltModifier);
    auto* menu = WaitForPopupMenu();
    ASSERT_NE(menu, nullptr) << press.menu;
    EXPECT_EQ(FromQString(menu->title()), press.menu);
    EXPECT_TRUE(Shot(press.picture));
    menu->close();
    QApplication::processEvents();
  }
}

// The questions of the history editor as a user meets them: 2015's cost of pool 1 typed
// as 1,700,000 after a Calculate and not calculated since. The Main Menu and the window's
// close box ask (each picture taken, Cancel chosen); Save New Data asks only whether to
// replace the stored history (Yes) and saves the calculated 1,700,000.
TEST_F(HistoryEditorLook, QuestionsAboutTypedEntriesNotSaved) {
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  const Long row = RowOfPeriod(book, "12/31/2015");
  ASSERT_GT(row, 0);
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurrentYearCost), "1688000"));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurrentYearCost), "1700000"));

  QuestionsOnTheScreen();
  AnswerNext("history-editor-main-menu-question.png", QMessageBox::Cancel);
  report->Command2->click();
  ASSERT_NE(Forms::Find<frmRpt16>(), nullptr);
  AnswerNext("history-editor-close-box-question.png", QMessageBox::Cancel);
  report->close();
  ASSERT_NE(Forms::Find<frmRpt16>(), nullptr);
  AnswerNext("history-editor-save-new-data.png", QMessageBox::Yes);
  report->SaveNewData->trigger();
  ASSERT_EQ(asked.size(), 3u);
  for (const std::string& question : asked) std::cout << question << "\n";
  EXPECT_NE(asked[0].find("Do you want to save modified data before exiting screen?"), std::string::npos);
  EXPECT_NE(asked[1].find("Do you want to save modified data before exiting screen?"), std::string::npos);
  EXPECT_NE(asked[2].find("overwrite existing history file"), std::string::npos);
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_DOUBLE_EQ(g.CurrentYearCost(8), 1700000);
  EXPECT_TRUE(Shot("history-editor-saved.png"));
}

// The history editor after Save as Excel has rebuilt it, and after the user left a sheet
// with an entry: HarborHardware's pool 1, 2015's cost typed as 1,750,000 on the rebuilt
// screen (Calculate offered), then pool 2's tab chosen: the question (Yes, No, Cancel) is
// pictured, Cancel keeps the entry on the sheet, No shows the saved 2015 figures again.
TEST_F(HistoryEditorLook, AfterTheExportAndAfterLeavingTheSheet) {
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFile(TextMatch::Any(), std::string(shots) + "/history-editor-export.xlsx");
    report->SaveAsExcel->trigger();
  }
  report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(1);
  const Long row = RowOfPeriod(book, "12/31/2015");
  ASSERT_GT(row, 0);
  const double saved = book.NumberRC(row, MapCol(ColCurrentYearCost));
  report->EditDataMode->trigger();
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurrentYearCost), "1750000"));
  EXPECT_TRUE(report->Calculate->isEnabled());
  EXPECT_TRUE(Shot("history-editor-after-export-typed.png"));

  QuestionsOnTheScreen();
  AnswerNext("history-editor-leave-sheet-question.png", QMessageBox::Cancel);
  book.UserSelectSheet(2);
  EXPECT_EQ(book.Sheet(), 1);
  EXPECT_DOUBLE_EQ(book.NumberRC(row, MapCol(ColCurrentYearCost)), 1750000);
  EXPECT_TRUE(Shot("history-editor-leave-sheet-cancel.png"));
  AnswerNext("history-editor-leave-sheet-question-again.png", QMessageBox::No);
  book.UserSelectSheet(2);
  book.UserSelectSheet(1);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_DOUBLE_EQ(book.NumberRC(row, MapCol(ColCurrentYearCost)), saved);
  EXPECT_FALSE(report->Calculate->isEnabled());
  EXPECT_TRUE(Shot("history-editor-leave-sheet-no.png"));
}

// HarborHardware's pool 4, 2015's current-year index cleared and calculated: the row shows
// the index its cost and inventory at base give (1.027), says so and keeps its figures.
TEST_F(HistoryEditorLook, AClearedIndexIsWorkedOutFromTheRow) {
  ASSERT_NO_FATAL_FAILURE(ChoosePoolSheet("4"));
  WorkbookGrid& book = report->Book();
  const Long row = RowOfPeriod(book, "12/31/2015");
  ASSERT_GT(row, 0);
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurYrDeflatorIndex), ""));
  EXPECT_TRUE(Shot("history-editor-index-cleared.png"));
  QuestionsOnTheScreen();
  AnswerNext("history-editor-index-cleared-message.png", QMessageBox::Ok);
  report->Calculate->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("12/31/2015, CUR. YR. DEFLATOR INDEX: cleared, worked out from the row's cost and "
                          "inventory at base as 1.027000"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(book.TextRC(row, MapCol(ColCurYrDeflatorIndex)), "1.027000");
  EXPECT_EQ(book.TextRC(row, MapCol(ColLifoReserve)), "62,074");
  EXPECT_TRUE(Shot("history-editor-index-cleared-calculated.png"));
}

// A typed index as the user is told of it: HarborHardware's pool 4, 2015's current-year
// index typed -0.03 and calculated (the message says it counts as 1.97), then -2 (the
// question names the pool, the period and the layers that would go; No keeps the entry).
TEST_F(HistoryEditorLook, TypedIndexReadingAndTheLiquidationQuestion) {
  ASSERT_NO_FATAL_FAILURE(ChoosePoolSheet("4"));
  WorkbookGrid& book = report->Book();
  const Long row = RowOfPeriod(book, "12/31/2015");
  ASSERT_GT(row, 0);
  QuestionsOnTheScreen();
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurYrDeflatorIndex), "-0.03"));
  ASSERT_TRUE(report->Calculate->isEnabled());
  AnswerNext("history-editor-typed-index-taken.png", QMessageBox::Ok);
  report->Calculate->trigger();
  EXPECT_TRUE(Shot("history-editor-typed-index-calculated.png"));
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurYrDeflatorIndex), "-2"));
  AnswerNext("history-editor-liquidation-question.png", QMessageBox::No);
  report->Calculate->trigger();
  ASSERT_EQ(asked.size(), 2u);
  for (const std::string& question : asked) std::cout << question << "\n";
  EXPECT_NE(asked[0].find("typed -0.03, taken as 1.970000"), std::string::npos);
  EXPECT_NE(asked[1].find("12/31/2015: the current-year index -2 liquidates the pool"), std::string::npos);
  EXPECT_EQ(book.EntryRC(row, MapCol(ColCurYrDeflatorIndex)), "-2");
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_TRUE(Shot("history-editor-liquidation-declined.png"));
}

// LakesideStores' history editor (retail, layer pricing method 5).
class LakesideHistoryEditorLook : public HistoryEditorLook {
 protected:
  const char* Company() const override { return "LakesideStores"; }
};

// Pool 1's LIFO cost complement of 1/31/2016 typed as 0.00000002 and calculated: the sheet
// shows the digits taken (0.00000002), not 0.000000, beside the layer at cost worked out
// from it.
TEST_F(LakesideHistoryEditorLook, AComplementTooSmallForSixDecimalsShowsItsDigits) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(1);
  const Long row = RowOfPeriod(book, "1/31/2016");
  ASSERT_GT(row, 0);
  const Long col = MapCol(ColLifoCostComp);
  ASSERT_TRUE(book.UserEdit(row, col, "0.00000002"));
  report->Calculate->trigger();
  ASSERT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_EQ(Trim(book.TextRC(row, col)), "0.00000002");
  book.PlaceActiveCell(row, col);
  report->Grid()->Sync();
  EXPECT_TRUE(Shot("history-editor-small-complement-digits.png"));
}

// Pool 2's current-year inflator index of 1/31/2014 cleared and calculated: the row gives
// no index, so the stored 1.016800 is kept and the message says so; the layer stays 21,146
// at retail and 12,772 at cost.
TEST_F(LakesideHistoryEditorLook, AClearedInflatorIndexKeepsTheStoredOne) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(2);
  const Long row = RowOfPeriod(book, "1/31/2014");
  ASSERT_GT(row, 0);
  QuestionsOnTheScreen();
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurYrInflatorIndex), ""));
  EXPECT_TRUE(Shot("history-editor-inflator-cleared.png"));
  AnswerNext("history-editor-inflator-cleared-message.png", QMessageBox::Ok);
  report->Calculate->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("the stored index 1.016800 is kept"), std::string::npos) << asked[0];
  EXPECT_EQ(book.TextRC(row, MapCol(ColCurYrInflatorIndex)), "1.016800");
  EXPECT_EQ(book.TextRC(row, MapCol(ColLayerChange)), "21,146");
  EXPECT_EQ(book.TextRC(row, MapCol(ColLayerChangeAtCost)), "12,772");
  EXPECT_TRUE(Shot("history-editor-inflator-cleared-calculated.png"));
}

// Pool 3's current-year inflator index of the decrement 1/31/2015 typed 1.03 and calculated:
// the sheet keeps 1.030000 where the stored 1.023200 stood, and Save New Data is offered.
TEST_F(LakesideHistoryEditorLook, ATypedInflatorIndexIsKept) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(3);
  const Long row = RowOfPeriod(book, "1/31/2015");
  ASSERT_GT(row, 0);
  ASSERT_EQ(Trim(book.TextRC(row, MapCol(ColCurYrInflatorIndex))), "1.023200");
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurYrInflatorIndex), "1.03"));
  report->Calculate->trigger();
  EXPECT_EQ(Trim(book.TextRC(row, MapCol(ColCurYrInflatorIndex))), "1.030000");
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_TRUE(Shot("history-editor-inflator-typed-calculated.png"));
}

// Pool 2's LIFO cost complement of 1/31/2014 as the user enters it: -0.3 typed and 11
// pasted are refused where they are entered, naming the pool, the period and the column
// with the field's rule, and the cell keeps what it showed; cleared and calculated, the
// message says it was taken as the .5 a close takes; the overwrite question of Save New
// Data answered No keeps the calculation on the screen, and Main Menu then asks whether to
// save it (Cancel stays).
TEST_F(LakesideHistoryEditorLook, ARefusedComplementAndTheOverwriteDeclined) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(2);
  const Long row = RowOfPeriod(book, "1/31/2014");
  ASSERT_GT(row, 0);
  const Long col = MapCol(ColLifoCostComp);
  const String shown = book.TextRC(row, col);
  GridView* view = report->Grid();
  QuestionsOnTheScreen();
  book.PlaceActiveCell(row, col);
  view->Sync();
  AnswerNext("history-editor-complement-typed-refused.png", QMessageBox::Ok);
  QTest::keyClicks(view, QStringLiteral("-0.3"));
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(book.TextRC(row, col), shown);
  book.PlaceActiveCell(row, col);
  view->Sync();
  QGuiApplication::clipboard()->setText(QStringLiteral("11"));
  AnswerNext("history-editor-complement-pasted-refused.png", QMessageBox::Ok);
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(book.TextRC(row, col), shown);
  EXPECT_FALSE(report->Calculate->isEnabled());
  EXPECT_TRUE(Shot("history-editor-complement-kept.png"));
  ASSERT_EQ(asked.size(), 2u);
  for (const std::string& question : asked) {
    EXPECT_NE(question.find("for pool 2 (" + Trim(g.PoolName(2)) + "), period 1/31/2014, "), std::string::npos)
        << question;
    EXPECT_NE(question.find("a number above 0 and at most 1.5"), std::string::npos) << question;
  }

  ASSERT_TRUE(book.UserEdit(row, col, ""));
  AnswerNext("history-editor-complement-cleared-message.png", QMessageBox::Ok);
  report->Calculate->trigger();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_NE(asked[2].find("1/31/2014, " + HistoryColumnHeading(ColLifoCostComp) + ": cleared, taken as 0.500000"),
            std::string::npos)
      << asked[2];
  EXPECT_EQ(book.TextRC(row, col), "0.500000");
  AnswerNext("history-editor-overwrite-question.png", QMessageBox::No);
  report->SaveNewData->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_EQ(book.TextRC(row, col), "0.500000");
  EXPECT_TRUE(Shot("history-editor-overwrite-declined.png"));
  AnswerNext("history-editor-main-menu-after-declined.png", QMessageBox::Cancel);
  report->Command2->click();
  ASSERT_EQ(asked.size(), 5u);
  for (const std::string& question : asked) std::cout << question << "\n";
  EXPECT_NE(asked[4].find("Do you want to save modified data before exiting screen?"), std::string::npos);
  EXPECT_NE(Forms::Find<frmRpt16>(), nullptr);
}

// LakesideStores under custom layer prices (layer pricing method 4).
class CustomPricesHistoryEditorLook : public LakesideHistoryEditorLook {
 protected:
  void BeforeOpening() override {
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
  }
};

// Pool 4's LIFO cost complement of 1/31/2016 typed 0 and calculated: the message says it was
// taken as the 0.526 the pool's history stores for 1/31/2015, as a close takes it (not the
// ratio of the layers the sheet shows above, 0.522520), the layer at cost follows, and Save
// New Data (Alt+S) stores it.
TEST_F(CustomPricesHistoryEditorLook, AComplementOfZeroTakesTheLatestStoredOne) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(4);
  const Long row = RowOfPeriod(book, "1/31/2016");
  ASSERT_GT(row, 0);
  const Long col = MapCol(ColLifoCostComp);
  EXPECT_EQ(Trim(book.TextRC(row - 1, col)), "0.522520");
  QuestionsOnTheScreen();
  ASSERT_TRUE(book.UserEdit(row, col, "0"));
  EXPECT_TRUE(Shot("history-editor-custom-complement-typed.png"));
  AnswerNext("history-editor-custom-complement-message.png", QMessageBox::Ok);
  report->Calculate->trigger();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("1/31/2016, " + HistoryColumnHeading(ColLifoCostComp) + ": typed 0, taken as 0.526000"),
            std::string::npos)
      << asked[0];
  EXPECT_EQ(Trim(book.TextRC(row, col)), "0.526000");
  EXPECT_TRUE(Shot("history-editor-custom-complement-calculated.png"));
  // Alt+S is Save New Data (the log's menu is Alt+L).
  AnswerNext("history-editor-custom-complement-overwrite.png", QMessageBox::Yes);
  report->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(report->window()));
  QTest::keyClick(report->Grid(), Qt::Key_S, Qt::AltModifier);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[1].find("overwrite existing history file?"), std::string::npos) << asked[1];
  EXPECT_FALSE(report->SaveNewData->isEnabled());
  EXPECT_TRUE(Shot("history-editor-custom-complement-saved.png"));
  g.CurrentPool = 4;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.LifoCostComplement(g.PeriodsClosed), 0.526f);
  EXPECT_NEAR(g.LayerChangeAtCost(g.PeriodsClosed), 13570.60, 0.005);
}

// HarborHardware under custom layer prices (layer pricing method 4).
class HarborCustomPricesHistoryEditorLook : public HistoryEditorLook {
 protected:
  void BeforeOpening() override {
    g.LayerPricingMethod = DualCustom;
    ASSERT_TRUE(WriteCompanySetup().ok);
  }
};

// Pool 1, 12/31/2012: a cumulative deflator index of 0.000000004, which the history would keep
// as none, is refused where it is typed and the cell keeps its index; the layer's price
// typed as 0.97 without its "W" is taken and priced: the sheet shows 0.970000 after Calculate.
TEST_F(HarborCustomPricesHistoryEditorLook, ATooSmallIndexIsRefusedAndAPriceWithoutItsWIsTaken) {
  WorkbookGrid& book = report->Book();
  book.UserSelectSheet(1);
  const Long row = RowOfPeriod(book, "12/31/2012");
  ASSERT_GT(row, 0);
  GridView* view = report->Grid();
  const Long cumulative = MapCol(ColCumDeflatorIndex);
  const String shown = book.TextRC(row, cumulative);
  QuestionsOnTheScreen();
  book.PlaceActiveCell(row, cumulative);
  view->Sync();
  AnswerNext("history-editor-small-index-refused.png", QMessageBox::Ok);
  QTest::keyClicks(view, QStringLiteral("0.000000004"));
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("the smallest kept being 0.000000011"), std::string::npos) << asked[0];
  EXPECT_EQ(book.TextRC(row, cumulative), shown);

  const Long price = MapCol(ColCumInflatorIndex);
  EXPECT_EQ(Trim(book.TextRC(row, price)), "1.100527");
  ASSERT_TRUE(book.UserEdit(row, price, "0.97"));
  report->Calculate->trigger();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(Trim(book.TextRC(row, price)), "0.970000");
  EXPECT_TRUE(Shot("history-editor-custom-price-without-w-calculated.png"));
}

}  // namespace
}  // namespace tw
