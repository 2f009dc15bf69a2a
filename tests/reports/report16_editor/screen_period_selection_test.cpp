// The period selection screen frm16Year: its list, its texts, the choice of the period,
// the report it opens and its rebase mode.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <memory>
#include <vector>

#include "editor_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

using editor_test::CompanyShape;
using editor_test::EditorTest;

// The fixture replaces the report screens with recorders. A test opens the period selection
// through its menu target, works it by its controls, and then reads g and opened_ to see what the
// click did. No report is built here.
class PeriodSelectionTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    main_ = std::make_unique<MDIForm1>();
    ClearMenuTargets();
    // The targets are cleared first, so only what is registered from here on can answer. The
    // period selection and the rebase are real, and the three reports below only note that they
    // were asked for.
    RegisterPeriodSelectionScreens();
    // The recorder copies t but holds this by pointer, so it may not outlive the fixture; TearDown
    // clears the targets for that reason.
    for (MenuTarget t : {MenuTarget::Report16, MenuTarget::Report17, MenuTarget::Report16a}) {
      RegisterMenuTarget(t, [this, t] { opened_.push_back(t); });
    }
    // Period 3, DEC2023, is the last one closed. Every default and every expected text below
    // follows from these three names.
    Company({.periods = 3});
    g.PeriodName(1) = "DEC2021";
    g.PeriodName(2) = "DEC2022";
    g.PeriodName(3) = "DEC2023";
  }
  // The screens stand in the main window's area, so they are unloaded while main_ still exists.
  // The recorders go before the fixture they point to, and the base class is taken down last.
  void TearDown() override {
    Forms::UnloadAll();
    ClearMenuTargets();
    main_.reset();
    EditorTest::TearDown();
  }
  // The selector must stand in g before the target opens, because the screen takes its captions
  // and its report from it. It has to be set for each opening, since Command1_Click puts it back
  // to 0. The result is null when no screen was loaded, and the pointer is not to be used once the
  // screen has been unloaded.
  frm16Year* Open(Integer selector) {
    g.ReportSelector = selector;
    OpenMenuTarget(MenuTarget::Report16PeriodSelection);
    return Forms::Find<frm16Year>();
  }

  std::unique_ptr<MDIForm1> main_;
  // The report targets in the order they were opened. Tests that loop over cases clear it at the
  // start of each one.
  std::vector<MenuTarget> opened_;
};

// The main window's caption names the report the period selection opens.
TEST_F(PeriodSelectionTest, TheMainWindowCaptionNamesTheReportSelected) {
  // The UNICAP variant shares the caption of Report 16; only 17 and 16a have their own.
  const std::pair<Integer, const char*> cases[] = {{HistoryReport16, "REPORT 16 PERIOD SELECTION"},
                                                   {HistoryReport16Unicap, "REPORT 16 PERIOD SELECTION"},
                                                   {HistoryReport17, "REPORT 17 PERIOD SELECTION"},
                                                   {HistoryReport16a, "REPORT 16a PERIOD SELECTION"}};
  for (const auto& [selector, caption] : cases) {
    ASSERT_NE(Open(selector), nullptr);
    EXPECT_EQ(main_->Caption(), caption) << selector;
    // Without the unload, the next selector would meet a screen still loaded from the case before.
    Forms::UnloadAll();
  }
}

// The list runs backwards: with three periods, item 0 is period 3, item 1 is period 2 and item 2
// is period 1. Only the last period closed carries the suffix in brackets, so the text of an item
// is not always the bare period name.
TEST_F(PeriodSelectionTest, ListsTheClosedPeriodsLatestFirst) {
  frm16Year* screen = Open(HistoryReport16);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Combo1->count(), 3);
  EXPECT_EQ(screen->ComboText(), "DEC2023 (last period closed)");
  EXPECT_EQ(screen->Combo1->itemText(1).toStdString(), "DEC2022");
  EXPECT_EQ(screen->Combo1->itemText(2).toStdString(), "DEC2021");
  EXPECT_EQ(main_->Caption(), "REPORT 16 PERIOD SELECTION");
  // The leading space belongs to the screen's own caption; the main window's caption has none.
  EXPECT_EQ(screen->Caption(), " Report 16 Period Selection");
  EXPECT_EQ(screen->Command1Caption(), "View Report 16");
  EXPECT_EQ(screen->LabelText(4), "This period will be DEC2023, the last period closed unless a different period is "
                                  "specified. ");
  EXPECT_EQ(screen->LabelText(6), "If you press the Enter key without specifying a period, Report 16 will be "
                                  "displayed showing the layers remaining as of DEC2023.");
}

// The period selection, and the rebase it becomes, stands over the screens' area as the
// program's dialogs do: a window of the main window that carries its caption in its title
// bar, at its own size, centred; never untitled at the screen's corner.
TEST_F(PeriodSelectionTest, StandsTitledAndCentredOverTheScreensArea) {
  main_->resize(1280, 900);
  // Qt calls a child widget visible only while its ancestors are, so isVisible below needs the
  // main window shown.
  main_->show();
  for (const Integer rebase : {0, 1}) {
    SCOPED_TRACE(rebase);
    frm16Year* screen = nullptr;
    // The rebase has a menu target of its own but loads the same form class, so both rounds find a
    // frm16Year.
    if (rebase == 1) {
      OpenMenuTarget(MenuTarget::Rebase);
      screen = Forms::Find<frm16Year>();
    } else {
      screen = Open(HistoryReport16);
    }
    ASSERT_NE(screen, nullptr);
    QMdiSubWindow* frame = screen->SubWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->parentWidget(), nullptr);
    EXPECT_EQ(FromQString(frame->windowTitle()), rebase == 1 ? String(kRebaseWindowCaption)
                                                             : String(" Report 16 Period Selection"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    // The frame's x and y count from its parent's corner, so the parent's own rectangle is the
    // right one to compare with.
    const QRect area = frame->parentWidget()->rect();
    EXPECT_LT(frame->width(), area.width());
    // Positions are whole pixels, so a centre can be half a pixel off: a frame 400 wide in an area
    // 1001 wide lies at 300 or 301, with its centre at 500 or 501 against 500.5.
    EXPECT_NEAR(frame->x() + frame->width() / 2.0, area.width() / 2.0, 1.0);
    EXPECT_NEAR(frame->y() + frame->height() / 2.0, area.height() / 2.0, 1.0);
    // Leaving by the return button unloads the screen and clears the rebase mode, so the next
    // round starts fresh.
    screen->Command2_Click();
  }
}

TEST_F(PeriodSelectionTest, ReportNumberAndCaptionsFollowTheReportAsked) {
  struct Case {
    Integer selector;
    const char* number;
    const char* caption;
  } cases[] = {{HistoryReport16Unicap, "16", " Report 16 Period Selection"},
               {HistoryReport17, "17", " Report 17 Period Selection"},
               {HistoryReport16a, "16a", " Report 16a Period Selection"}};
  for (const Case& c : cases) {
    // Nothing closes the screen between the cases, so its texts have to follow the selector at
    // each opening and not only at the first.
    frm16Year* screen = Open(c.selector);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Caption(), c.caption);
    EXPECT_EQ(screen->Command1Caption(), String("View Report ") + c.number);
    EXPECT_EQ(screen->LabelText(2), String("Report ") + c.number +
                                        " displays each pool's LIFO history with a row for each year the pool has "
                                        "been on LIFO. ");
  }
}

// The period whose name begins the text wins, so "DEC2022 x" gives 2 and the suffix of the last
// period does no harm. A text that fits no period keeps an earlier choice (1 stays 1), and with no
// earlier choice (0) it falls back to the last period closed, 3. A text that fits replaces the
// earlier choice: DEC2021 turns 3 into 1.
TEST_F(PeriodSelectionTest, TheChosenTextSelectsThePeriodItBeginsWith) {
  struct Case {
    const char* text;
    Integer before;
    Integer selected;
  } cases[] = {{"DEC2022 x", 0, 2}, {"DEC2023 (last period closed)", 0, 3}, {"nothing", 1, 1}, {"nothing", 0, 3},
               {"DEC2021", 3, 1}};
  for (const Case& c : cases) {
    opened_.clear();
    frm16Year* screen = Open(HistoryReport16);
    ASSERT_NE(screen, nullptr);
    // Set after the opening, so that the click meets exactly this earlier choice whatever the
    // opening did to it.
    g.SelectedPeriod = c.before;
    screen->SetComboText(c.text);
    screen->Command1_Click();
    EXPECT_EQ(g.SelectedPeriod, c.selected) << c.text;
    EXPECT_EQ(opened_, std::vector<MenuTarget>{MenuTarget::Report16}) << c.text;
    EXPECT_EQ(g.ReportSelector, 0);
    EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
  }
}

// A selector that stands for none of the reports opens nothing, yet the click still resets the
// selector and closes the screen.
TEST_F(PeriodSelectionTest, OpensTheReportAskedAndNothingForOtherModes) {
  struct Case {
    Integer selector;
    std::vector<MenuTarget> opened;
  } cases[] = {{HistoryReport17, {MenuTarget::Report17}},
               {HistoryReport16a, {MenuTarget::Report16a}},
               {0, {}},
               {HistoryEdit, {}}};
  for (const Case& c : cases) {
    opened_.clear();
    frm16Year* screen = Open(c.selector);
    ASSERT_NE(screen, nullptr);
    screen->Command1_Click();
    EXPECT_EQ(opened_, c.opened) << c.selector;
    EXPECT_EQ(g.ReportSelector, 0);
    EXPECT_FALSE(Forms::IsLoaded<frm16Year>()) << c.selector;
  }
  // With UNICAP: the flag is set and the rates are loaded.
  opened_.clear();
  // This variant opens the same target as plain Report 16. The difference travels in g: WithUnicap
  // is "T" and the rate table request is 16.
  Open(HistoryReport16Unicap)->Command1_Click();
  EXPECT_EQ(opened_, std::vector<MenuTarget>{MenuTarget::Report16});
  EXPECT_EQ(g.WithUnicap, "T");
  EXPECT_EQ(g.RateTableRequest, 16);
}

TEST_F(PeriodSelectionTest, ReturnLeavesEverythingAsItWas) {
  frm16Year* screen = Open(HistoryReport16);
  // Set by hand after a normal opening, so that the 0 expected below can only come from the return
  // button.
  g.RebaseMode = 1;
  screen->Command2_Click();
  EXPECT_EQ(g.RebaseMode, 0);
  EXPECT_TRUE(opened_.empty());
  EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
}

TEST_F(PeriodSelectionTest, RebaseModeShowsItsTextsAndNoCloses) {
  ASSERT_TRUE(MenuTargetAvailable(MenuTarget::Rebase));
  OpenMenuTarget(MenuTarget::Rebase);
  frm16Year* screen = Forms::Find<frm16Year>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(g.RebaseMode, 1);
  // The rebase starts out with the last period closed already selected.
  EXPECT_EQ(g.SelectedPeriod, 3);
  EXPECT_EQ(screen->Command1Caption(), "UPDATE BASE YEAR");
  EXPECT_EQ(screen->Caption(), "UPDATE BASE YEAR FOR ALL POOLS");
  EXPECT_EQ(main_->Caption(), "UPDATE BASE YEAR FOR ALL POOLS");
  EXPECT_EQ(screen->LabelText(2), "If a year other than DEC2023 is to be the new base year, select the year above.");
  // The labels are numbered from 2, so label n is at index n - 2: label 3 at 1, label 7 at 5.
  // isHidden tells whether the label itself was hidden; isVisible would be false here anyway,
  // because the main window is never shown.
  for (int n = 3; n <= 7; ++n) EXPECT_TRUE(screen->Labels[static_cast<size_t>(n - 2)]->isHidden()) << n;
  screen->SetComboText("DEC2022");
  {
    ScriptedDialogs dialogs;
    // The question has to name DEC2022, the period just chosen in the list, and not the DEC2023
    // selected at the opening.
    dialogs.ExpectMsgBox("ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?",
                         TextMatch::Contains("cumulative deflator indexes for DEC2022 will be set to 1.000."), vbNo);
    screen->Command1_Click();
  }
  // Answering No ends the rebase: the mode and the selected period return to 0 and the screen
  // closes.
  EXPECT_EQ(g.RebaseMode, 0);
  EXPECT_EQ(g.SelectedPeriod, 0);
  EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
  EXPECT_TRUE(opened_.empty());
}

TEST_F(PeriodSelectionTest, ARefusedRebaseKeepsTheScreenOpen) {
  OpenMenuTarget(MenuTarget::Rebase);
  frm16Year* screen = Forms::Find<frm16Year>();
  ASSERT_NE(screen, nullptr);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?", TextMatch::Any(), vbYes);
    // The company set up here has no history file, so the update is refused after the user has
    // said Yes.
    dialogs.ExpectMsgBox("BASE YEAR NOT UPDATED", TextMatch::Contains("holds no history file"), vbOK);
    screen->Command1_Click();
  }
  EXPECT_EQ(g.ErrorFlag, 1);
  // Unlike a No to the question, a refusal leaves the rebase mode on and the screen loaded, with
  // the error flag raised.
  EXPECT_EQ(g.RebaseMode, 1);
  EXPECT_TRUE(Forms::IsLoaded<frm16Year>());
}

}  // namespace
}  // namespace tw
