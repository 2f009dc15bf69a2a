#include "platform/grid/view/grid_view.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QFontMetricsF>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <memory>
#include <vector>

#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_axis.h"
#include "platform/print/printing.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

class GridViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<GridView>();
    view->resize(900, 600);
    view->show();
    QApplication::setActiveWindow(view.get());
    view->setFocus();
    auto& ev = Book().Events();
    ev.click = [this](Long r, Long c) { clicks.push_back({r, c}); };
    ev.double_click = [this](Long r, Long c) { double_clicks.push_back({r, c}); };
    ev.edited = [this] { ++edited; };
    ev.end_recalc = [this] { ++recalcs; };
    ev.sheet_changed = [this] { ++sheet_changes; };
    view->Sync();
  }
  void TearDown() override { view.reset(); }

  WorkbookGrid& Book() { return view->Book(); }
  QWidget* Port() { return view->viewport(); }
  QPoint At(Long r, Long c) {
    view->Sync();
    return view->CellRect(r, c).center();
  }
  void Click(Long r, Long c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseClick(Port(), Qt::LeftButton, mods, At(r, c));
  }
  void DoubleClick(Long r, Long c) {
    QTest::mouseClick(Port(), Qt::LeftButton, Qt::NoModifier, At(r, c));
    QTest::mouseDClick(Port(), Qt::LeftButton, Qt::NoModifier, At(r, c));
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(view.get(), static_cast<Qt::Key>(key), mods);
  }
  void Type(const char* text) { QTest::keyClicks(view.get(), QString::fromLatin1(text)); }
  std::pair<Long, Long> Active() {
    Long r = 0, c = 0;
    Book().ReadActiveCell(r, c);
    return {r, c};
  }

  std::unique_ptr<GridView> view;
  std::vector<std::pair<Long, Long>> clicks, double_clicks;
  int edited = 0, recalcs = 0, sheet_changes = 0;
};

// ---- Editing ----

TEST_F(GridViewTest, TypingEditsTheActiveCellThroughTheUserEdit) {
  Click(2, 2);
  Type("1234.5");
  ASSERT_TRUE(view->IsEditing());
  EXPECT_EQ(view->Editor()->text(), QStringLiteral("1234.5"));
  EXPECT_EQ(edited, 0);
  Key(Qt::Key_Return);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().CellTypeRC(2, 2), GridCellType::kNumber);
  EXPECT_DOUBLE_EQ(Book().NumberRC(2, 2), 1234.5);
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(recalcs, 1);
  EXPECT_TRUE(Book().Modified());
  EXPECT_EQ(Active(), std::make_pair(Long{3}, Long{2}));  // Enter moves down
  test_support::RunUntilIdle();  // the edit's recalculation was delivered already: nothing more arrives
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(recalcs, 1);
}

TEST_F(GridViewTest, F2EditsTheEntryEscDropsItTabEndsIt) {
  Book().SetEntryRC(1, 1, "abc");
  view->Sync();
  Click(1, 1);
  Key(Qt::Key_F2);
  ASSERT_TRUE(view->IsEditing());
  EXPECT_EQ(view->Editor()->text(), QStringLiteral("abc"));
  Type("d");
  Key(Qt::Key_Escape);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().EntryRC(1, 1), "abc");
  EXPECT_EQ(edited, 0);
  EXPECT_FALSE(Book().Modified());

  Key(Qt::Key_F2);
  Type("x");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Book().EntryRC(1, 1), "abcx");
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(Active(), std::make_pair(Long{1}, Long{2}));
}

// A key the editor does not take goes back up to the view; the view must not hand it to
// the editor again (that loop used to overflow the stack on Shift alone).
TEST_F(GridViewTest, ModifierKeysAloneDuringAnEntryAreHarmless) {
  for (QWidget* target : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(view->Editor())}) {
    Click(1, 1);
    Type("1");
    ASSERT_TRUE(view->IsEditing());
    QWidget* to = target ? target : view.get();
    for (Qt::Key k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_CapsLock}) {
      QTest::keyPress(to, k);
      QTest::keyRelease(to, k);
    }
    QTest::keyClick(to, 'A', Qt::ShiftModifier);
    QTest::keyClicks(to, QStringLiteral("b(1,000)$5%"));
    EXPECT_TRUE(view->IsEditing());
    EXPECT_EQ(view->Editor()->text(), QStringLiteral("1Ab(1,000)$5%"));
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(Book().EntryRC(1, 1), "1Ab(1,000)$5%");
    Book().SetEntryRC(1, 1, "");
    view->Sync();
  }
}

// Ctrl+C and Ctrl+V inside an entry copy and paste the entry's text, not cells.
TEST_F(GridViewTest, CopyAndPasteInsideAnEntryWorkOnItsText) {
  Book().SetEntryRC(2, 2, "other");
  view->Sync();
  Click(1, 1);
  Type("Pool");
  ASSERT_TRUE(view->IsEditing());
  view->Editor()->selectAll();
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Pool"));
  view->Editor()->end(false);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(view->IsEditing());
  EXPECT_EQ(view->Editor()->text(), QStringLiteral("PoolPool"));
  Key(Qt::Key_Return);
  EXPECT_EQ(Book().EntryRC(1, 1), "PoolPool");
  EXPECT_EQ(Book().EntryRC(2, 2), "other");
}

TEST_F(GridViewTest, ClickingElsewhereEndsTheEntryOnce) {
  Click(1, 1);
  Type("Caf");
  view->Editor()->insert(QString::fromUtf8("\xC3\xA9"));        // "é"
  Click(5, 3);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().EntryRC(1, 1), "Caf\xE9");  // CP1252 inside the program
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(Active(), std::make_pair(Long{5}, Long{3}));
}

TEST_F(GridViewTest, LockedCellsOfALockedSheetCannotBeEdited) {
  Book().SetTextRC(1, 1, "keep");
  Book().SetSelection(1, 2, 1, 2);
  Book().ProtectSelection(false, false);  // B1 open for input
  Book().SetSheetLocked(true);
  Book().SetModified(false);
  view->Sync();

  Click(1, 1);
  Type("5");
  EXPECT_FALSE(view->IsEditing());
  Key(Qt::Key_F2);
  EXPECT_FALSE(view->IsEditing());
  DoubleClick(1, 1);
  EXPECT_FALSE(view->IsEditing());
  Key(Qt::Key_Delete);
  EXPECT_EQ(Book().TextRC(1, 1), "keep");
  EXPECT_EQ(edited, 0);
  EXPECT_FALSE(Book().Modified());

  Click(1, 2);
  Type("7");
  ASSERT_TRUE(view->IsEditing());
  Key(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Book().NumberRC(1, 2), 7.0);
  EXPECT_EQ(edited, 1);

  // Unlocking the sheet makes every cell editable again.
  Book().SetSheetLocked(false);
  Click(1, 1);
  Type("9");
  Key(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(Book().NumberRC(1, 1), 9.0);
  EXPECT_EQ(edited, 2);
}

// In a book whose screen declared its columns' rules, a column without one takes no entry:
// keys typed there are refused when the entry ends, in the box a paste there gets (the grid's
// one refusal, naming the whole entry), and F2 and a double click open none; a declared column
// takes the entry its rule keeps; the view's paste, the one road of Ctrl+V and an Edit menu,
// goes through the same rules.
TEST_F(GridViewTest, AColumnWithoutARuleInABookWithRulesOpensNoEntry) {
  Book().SetColumnRule(2, GridTextRule());
  Book().SetTextRC(1, 3, "keep");
  view->Sync();
  Click(1, 3);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kGridEntryRefusedTitle,
                         "The entry \"5%\" in cell C1 is not taken: its column takes no typed or pasted entry. The "
                         "cell keeps its value.",
                         vbOK, vbOKOnly + vbExclamation);
    Type("5%");
    Key(Qt::Key_Return);
    dialogs.Verify();
  }
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().TextRC(1, 3), "keep");
  EXPECT_EQ(edited, 0);
  Key(Qt::Key_F2);
  EXPECT_FALSE(view->IsEditing());
  DoubleClick(1, 3);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().TextRC(1, 3), "keep");

  Click(1, 2);
  Type("0110");
  ASSERT_TRUE(view->IsEditing());
  Key(Qt::Key_Return);
  EXPECT_EQ(Book().CellTypeRC(1, 2), GridCellType::kText);
  EXPECT_EQ(Book().TextRC(1, 2), "0110");
  EXPECT_EQ(edited, 1);

  CurrentGridClipboard().SetText("12-2015\r\n");
  Book().SetSelection(2, 2, 2, 2);
  EXPECT_TRUE(view->Paste());
  EXPECT_EQ(Book().TextRC(2, 2), "12-2015");
  Key(Qt::Key_V, Qt::ControlModifier);  // the same road
  EXPECT_EQ(Book().CellTypeRC(2, 2), GridCellType::kText);
  EXPECT_EQ(edited, 3);
}

// On a locked sheet Tab and Enter go only to cells that take input: Tab along the row and
// on to the next rows, Enter down the column and on to the next column, both round the
// sheet; with or without an entry. A locked sheet with no open cell is moved over cell by
// cell.
TEST_F(GridViewTest, OnALockedSheetTabAndEnterNeverStopOnALockedCell) {
  for (const auto& [r, c] : {std::pair<Long, Long>{2, 2}, {2, 4}, {4, 2}, {4, 4}}) {
    Book().SetSelection(r, c, r, c);
    Book().ProtectSelection(false, false);
  }
  Book().SetTextRC(6, 6, "the used area ends here");
  Book().SetSheetLocked(true);
  view->Sync();
  struct Case {
    Long row, col;
    const char* typed;  // "" moves without an entry
    int key;
    Qt::KeyboardModifiers mods;
    Long toRow, toCol;
  } cases[] = {
      {2, 2, "", Qt::Key_Tab, Qt::NoModifier, 2, 4},       {2, 4, "", Qt::Key_Tab, Qt::NoModifier, 4, 2},
      {4, 4, "", Qt::Key_Tab, Qt::NoModifier, 2, 2},       {2, 2, "", Qt::Key_Tab, Qt::ShiftModifier, 4, 4},
      {2, 2, "", Qt::Key_Return, Qt::NoModifier, 4, 2},    {4, 2, "", Qt::Key_Return, Qt::NoModifier, 2, 4},
      {4, 4, "", Qt::Key_Return, Qt::NoModifier, 2, 2},    {2, 2, "", Qt::Key_Return, Qt::ShiftModifier, 4, 4},
      {2, 4, "5", Qt::Key_Tab, Qt::NoModifier, 4, 2},      {4, 4, "6", Qt::Key_Tab, Qt::NoModifier, 2, 2},
      {4, 2, "7", Qt::Key_Return, Qt::NoModifier, 2, 4},   {4, 4, "8", Qt::Key_Return, Qt::NoModifier, 2, 2},
      {2, 2, "9", Qt::Key_Return, Qt::NoModifier, 4, 2},   {5, 5, "", Qt::Key_Tab, Qt::NoModifier, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col << " '" << c.typed << "' key " << c.key);
    Book().PlaceActiveCell(c.row, c.col);
    view->Sync();
    if (*c.typed) Type(c.typed);
    Key(c.key, c.mods);
    EXPECT_EQ(Active(), std::make_pair(c.toRow, c.toCol));
    if (*c.typed) {
      EXPECT_DOUBLE_EQ(Book().NumberRC(c.row, c.col), std::atof(c.typed));
    }
  }
  // Nothing open: Tab and Enter step one cell, as on an open sheet.
  for (const auto& [r, c] : {std::pair<Long, Long>{2, 2}, {2, 4}, {4, 2}, {4, 4}}) {
    Book().SetSheetLocked(false);
    Book().SetSelection(r, c, r, c);
    Book().ProtectSelection(true, false);
  }
  Book().SetSheetLocked(true);
  Book().PlaceActiveCell(5, 5);
  view->Sync();
  Key(Qt::Key_Tab);
  EXPECT_EQ(Active(), std::make_pair(Long{5}, Long{6}));
  Key(Qt::Key_Return);
  EXPECT_EQ(Active(), std::make_pair(Long{6}, Long{6}));
}

// ---- Click and double-click ----

TEST_F(GridViewTest, ClickAndDoubleClickRaiseOnceWithTheCell) {
  Click(4, 3);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(Long{4}, Long{3}));
  EXPECT_EQ(Active(), std::make_pair(Long{4}, Long{3}));
  EXPECT_TRUE(double_clicks.empty());

  // What a widget receives of a double-click: press, release, double-click, release.
  clicks.clear();
  DoubleClick(6, 2);
  EXPECT_EQ(clicks.size(), 1u);
  ASSERT_EQ(double_clicks.size(), 1u);
  EXPECT_EQ(double_clicks[0], std::make_pair(Long{6}, Long{2}));
  // The handler changed nothing: the double-click edits the cell.
  EXPECT_TRUE(view->IsEditing());
  Key(Qt::Key_Escape);
}

TEST_F(GridViewTest, ADoubleClickTheScreenActsOnDoesNotStartAnEntry) {
  // As the periods sheet does: a double-click toggles a mark in the cell.
  Book().Events().double_click = [this](Long r, Long c) {
    double_clicks.push_back({r, c});
    Book().SetTextRC(r, c, Book().TextRC(r, c) == "R" ? " " : "R");
  };
  DoubleClick(3, 2);
  EXPECT_EQ(double_clicks.size(), 1u);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(Book().TextRC(3, 2), "R");
  EXPECT_EQ(edited, 0);  // a program write is no user edit
}

// ---- Layout ----

TEST_F(GridViewTest, HiddenRowsAndColumnsTakeNoRoomAndAreSkipped) {
  Book().SetRowHiddenAt(3, true);
  Book().SetColHiddenAt(2, true);
  view->Sync();
  EXPECT_EQ(view->RowHeightPixels(3), 0);
  EXPECT_EQ(view->ColWidthPixels(2), 0);
  EXPECT_TRUE(view->CellRect(3, 1).isEmpty());
  EXPECT_TRUE(view->CellRect(1, 2).isEmpty());
  EXPECT_EQ(view->CellRect(4, 1).top(), view->CellRect(2, 1).bottom() + 1);
  EXPECT_EQ(view->CellRect(1, 3).left(), view->CellRect(1, 1).right() + 1);
  Long r = 0, c = 0;
  view->CellAt(view->CellRect(4, 3).topLeft(), r, c);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(c, 3);

  Click(2, 1);
  Key(Qt::Key_Down);
  EXPECT_EQ(Active(), std::make_pair(Long{4}, Long{1}));
  Key(Qt::Key_Right);
  EXPECT_EQ(Active(), std::make_pair(Long{4}, Long{3}));
  Key(Qt::Key_Left);
  Key(Qt::Key_Up);
  EXPECT_EQ(Active(), std::make_pair(Long{2}, Long{1}));
}

TEST_F(GridViewTest, FrozenRowsAndColumnsStayWhileTheRestScrolls) {
  Book().SetMaxRow(300);
  Book().SetMaxCol(60);
  Book().SetFrozenRowCount(2);
  Book().SetFrozenColCount(1);
  view->Sync();
  const QRect r1 = view->CellRect(1, 1), r2 = view->CellRect(2, 2);
  ASSERT_FALSE(r1.isEmpty());
  view->verticalScrollBar()->setValue(50);
  view->ColumnScrollBar()->setValue(10);
  EXPECT_EQ(view->TopRow(), 53);
  EXPECT_EQ(view->LeftCol(), 12);
  EXPECT_EQ(view->CellRect(1, 1), r1);
  EXPECT_EQ(view->CellRect(2, 1).top(), r2.top());
  EXPECT_TRUE(view->CellRect(3, 2).isEmpty());   // scrolled away
  EXPECT_EQ(view->CellRect(53, 12).top(), r2.bottom() + 1);
  EXPECT_EQ(view->CellRect(53, 12).left(), r1.right() + 1);
  Click(53, 12);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], std::make_pair(Long{53}, Long{12}));

  // Ctrl+Home goes to the first cell below and right of the frozen panes.
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Active(), std::make_pair(Long{3}, Long{2}));
  EXPECT_EQ(view->TopRow(), 3);
}

// Dark (text) pixels of the viewport inside row `row`, from x1 to x2 (both included).
int DarkPixels(const QImage& img, const QRect& row, int x1, int x2) {
  int n = 0;
  for (int y = row.top(); y < row.bottom(); ++y)
    for (int x = std::max(0, x1); x <= std::min(img.width() - 1, x2); ++x)
      if (qGray(img.pixel(x, y)) < 100) ++n;
  return n;
}

TEST_F(GridViewTest, FrozenColumnTextRunsOverTheFrozenLineOnlyWhenScrolledLeft) {
  Book().SetMaxRow(40);
  Book().SetMaxCol(30);
  Book().SetFrozenRowCount(2);
  Book().SetFrozenColCount(1);
  struct Case {
    Long row;
    bool number;     // a number never runs over its neighbours (it shows "#" when too wide)
    bool overflows;  // when scrolled fully left
  } cases[] = {{1, false, true}, {2, true, false}, {4, false, true}};
  for (const Case& c : cases) {
    if (c.number) Book().SetNumberRC(c.row, 1, 123456789012345.0);
    else Book().SetTextRC(c.row, 1, "HARBOR HARDWARE SUPPLY COMPANY - ALL YEARS BY POOL");
  }
  Book().PlaceActiveCell(20, 8);  // keep the active cell's frame away from the rows looked at
  view->Sync();
  const int line = view->CellRect(1, 1).right();  // the frozen line
  for (int scroll : {0, 3, 0}) {
    view->ColumnScrollBar()->setValue(scroll);
    view->Sync();
    ASSERT_EQ(view->LeftCol(), 2 + scroll);
    const QImage img = Port()->grab().toImage();
    const QRect right_cell = view->CellRect(1, view->LeftCol());
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "row " << c.row << " scroll " << scroll);
      const QRect row = view->CellRect(c.row, 1);
      ASSERT_FALSE(row.isEmpty());
      EXPECT_GT(DarkPixels(img, row, row.left() + 1, line - 1), 0);  // its own cell shows it
      const int beyond = DarkPixels(img, row, line + 1, right_cell.right() - 1);
      if (c.overflows && scroll == 0) EXPECT_GT(beyond, 0);
      else EXPECT_EQ(beyond, 0);
      // The frozen line is drawn through the row, except through a text running over it.
      int linePixels = 0;
      for (int y = row.top() + 1; y < row.bottom() - 1; ++y)
        if (img.pixelColor(line, y) == QColor(0x60, 0x60, 0x60)) ++linePixels;
      if (c.overflows && scroll == 0) EXPECT_LT(linePixels, (row.height() - 3) / 2);
      else EXPECT_EQ(linePixels, row.height() - 3);
    }
  }
}

TEST_F(GridViewTest, ZoomScalesWidthsAndHeights) {
  view->Sync();
  const int w = view->ColWidthPixels(1), h = view->RowHeightPixels(1);
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 8);
  Book().SetZoomPercent(200);
  view->Sync();
  EXPECT_NEAR(view->ColWidthPixels(1), 2 * w, 1);
  EXPECT_NEAR(view->RowHeightPixels(1), 2 * h, 1);
  Book().SetZoomPercent(50);
  view->Sync();
  EXPECT_NEAR(view->ColWidthPixels(1), w / 2, 1);
}

TEST_F(GridViewTest, WidthsAndHeightsFollowTheSheet) {
  view->Sync();
  const int nine_chars = view->ColWidthPixels(1);  // the default width is 9 characters
  Book().SetColWidth(2, 18 * 256);
  Book().SetRowHeightAt(2, 510);  // twice the default height
  view->Sync();
  EXPECT_NEAR(view->ColWidthPixels(2), 2 * nine_chars, 1);
  EXPECT_NEAR(view->RowHeightPixels(2), 2 * view->RowHeightPixels(1), 1);
  Book().SetShowColHeading(false);
  Book().SetShowRowHeading(false);
  view->Sync();
  EXPECT_EQ(view->CellRect(1, 1).topLeft(), QPoint(0, 0));
}

TEST_F(GridViewTest, ScrollToActiveCellBringsItIntoView) {
  Book().SetMaxRow(1000);
  Book().PlaceActiveCell(700, 1);
  Book().ScrollToActiveCell();
  view->Sync();
  const QRect r = view->CellRect(700, 1);
  ASSERT_FALSE(r.isEmpty());
  EXPECT_LE(r.bottom(), view->viewport()->height());
  EXPECT_GT(view->TopRow(), 600);
}

TEST(GridViewLoad, ScrollToActiveCellAskedBeforeTheViewIsShownAppliesWhenShown) {
  // As a screen's load does: fill, place the active cell, scroll, and only then show.
  GridView view;
  view.Book().SetMaxRow(1000);
  view.Book().PlaceActiveCell(800, 1);
  view.Book().ScrollToActiveCell();
  view.Sync();
  view.resize(700, 400);
  view.show();
  const QRect r = view.CellRect(800, 1);
  ASSERT_FALSE(r.isEmpty());
  EXPECT_LE(r.bottom(), view.viewport()->height());
}

TEST(GridViewAlign, GeneralPutsNumbersRightAndTextLeft) {
  GridCell number, text;
  number.type = GridCellType::kNumber;
  text.type = GridCellType::kText;
  GridStyle general, left, center;
  left.h_align = kHAlignLeft;
  center.h_align = kHAlignCenter;
  struct Case {
    const GridCell* cell;
    const GridStyle* style;
    int want;
  } cases[] = {{&number, &general, kHAlignRight}, {&text, &general, kHAlignLeft},
               {nullptr, &general, kHAlignLeft},  {&number, &left, kHAlignLeft},
               {&text, &center, kHAlignCenter}};
  for (const Case& c : cases) EXPECT_EQ(GridView::EffectiveHAlign(c.cell, *c.style), c.want);
}

// ---- Selection and keyboard ----

TEST_F(GridViewTest, SelectionByHeadingsDragAndShiftArrows) {
  view->Sync();
  const QRect c3 = view->CellRect(1, 3), r5 = view->CellRect(5, 1);
  QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(c3.center().x(), 2));
  EXPECT_EQ(Book().Selection(), "C:C");
  QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(2, r5.center().y()));
  EXPECT_EQ(Book().Selection(), "5:5");
  QTest::mouseClick(Port(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(Book().SelectionRanges().front(), (GridRange{-1, -1, -1, -1}));
  EXPECT_TRUE(clicks.empty());  // headings are no cell clicks

  Click(1, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Book().Selection(), "A1:B2");
  Key(Qt::Key_Left, Qt::ShiftModifier);  // the anchor stays at A1
  EXPECT_EQ(Book().Selection(), "A1:A2");

  QTest::mousePress(Port(), Qt::LeftButton, {}, At(2, 2));
  QTest::mouseMove(Port(), At(4, 4));
  QTest::mouseRelease(Port(), Qt::LeftButton, {}, At(4, 4));
  EXPECT_EQ(Book().Selection(), "B2:D4");

  Click(6, 6);
  Click(8, 7, Qt::ShiftModifier);
  EXPECT_EQ(Book().Selection(), "F6:G8");
}

TEST_F(GridViewTest, KeyboardMovesTheActiveCell) {
  Book().SetTextRC(2, 8, "last");
  Book().SetTextRC(9, 1, "x");
  view->Sync();
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    Long row, col;
  } cases[] = {
      {Qt::Key_Up, Qt::NoModifier, 4, 5},       {Qt::Key_Down, Qt::NoModifier, 6, 5},
      {Qt::Key_Left, Qt::NoModifier, 5, 4},     {Qt::Key_Right, Qt::NoModifier, 5, 6},
      {Qt::Key_Tab, Qt::NoModifier, 5, 6},      {Qt::Key_Tab, Qt::ShiftModifier, 5, 4},
      {Qt::Key_Return, Qt::NoModifier, 6, 5},   {Qt::Key_Return, Qt::ShiftModifier, 4, 5},
      {Qt::Key_Home, Qt::NoModifier, 5, 1},     {Qt::Key_Home, Qt::ControlModifier, 1, 1},
      {Qt::Key_End, Qt::NoModifier, 5, 8},      {Qt::Key_End, Qt::ControlModifier, 9, 8},
  };
  for (const Case& c : cases) {
    Book().PlaceActiveCell(5, 5);
    view->Sync();
    Key(c.key, c.mods);
    EXPECT_EQ(Active(), std::make_pair(c.row, c.col)) << "key " << c.key;
  }
  Book().PlaceActiveCell(1, 1);
  view->Sync();
  Key(Qt::Key_Up);
  Key(Qt::Key_Left);
  EXPECT_EQ(Active(), std::make_pair(Long{1}, Long{1}));  // stays at the edge

  Key(Qt::Key_PageDown);
  const Long after_page = Active().first;
  EXPECT_GT(after_page, 10);
  EXPECT_GE(view->TopRow(), 2);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Active().first, 1);
  EXPECT_TRUE(clicks.empty());  // keys raise no click
}

// ---- Sheets ----

TEST_F(GridViewTest, TabsSwitchSheetsAndSelectSheetsForPrinting) {
  Book().SetNumSheets(3);
  Book().SetSheetName(1, "Pool 1");
  Book().SetSheetName(2, "Pool 2");
  Book().SetSheetName(3, "Combined");
  view->Sync();
  QTabBar* tabs = view->SheetTabs();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Combined"));
  EXPECT_FALSE(tabs->isHidden());

  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(Book().Sheet(), 2);
  EXPECT_EQ(sheet_changes, 1);
  EXPECT_FALSE(Book().SheetIsSelected(1));
  EXPECT_TRUE(Book().SheetIsSelected(2));

  QTest::mouseClick(tabs, Qt::LeftButton, Qt::ControlModifier, tabs->tabRect(2).center());
  EXPECT_EQ(Book().Sheet(), 3);
  EXPECT_EQ(sheet_changes, 2);
  EXPECT_TRUE(Book().SheetIsSelected(2));
  EXPECT_TRUE(Book().SheetIsSelected(3));
  EXPECT_FALSE(Book().SheetIsSelected(1));

  QTest::mouseClick(tabs, Qt::LeftButton, Qt::ShiftModifier, tabs->tabRect(0).center());
  EXPECT_EQ(Book().Sheet(), 3);
  EXPECT_EQ(sheet_changes, 2);
  for (Long s = 1; s <= 3; ++s) EXPECT_TRUE(Book().SheetIsSelected(s)) << s;

  // A program change of sheet moves the tab and raises nothing.
  Book().SetSheet(1);
  view->Sync();
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(sheet_changes, 2);

  Book().SetSheetTabsMode(0);
  view->Sync();
  EXPECT_TRUE(tabs->isHidden());
}

TEST_F(GridViewTest, EachSheetShowsItsOwnCellsAndKeepsItsScrollPosition) {
  Book().SetNumSheets(2);
  Book().SetMaxRow(400);
  Book().SetTextRC(1, 1, "one");
  Book().SetSheet(2);
  Book().SetTextRC(1, 1, "two");
  Book().SetSheet(1);
  view->Sync();
  view->verticalScrollBar()->setValue(100);
  QTabBar* tabs = view->SheetTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(Book().TextRC(1, 1), "two");
  EXPECT_EQ(view->TopRow(), 1);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(view->TopRow(), 101);
}

TEST_F(GridViewTest, AnEntryOpenWhenTheTabChangesIsEndedOnItsOwnSheet) {
  Book().SetNumSheets(2);
  view->Sync();
  Click(1, 1);
  Type("42");
  QTabBar* tabs = view->SheetTabs();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(Book().Sheet(), 2);
  EXPECT_EQ(Book().TextRC(1, 1), "");
  Book().SetSheet(1);
  EXPECT_DOUBLE_EQ(Book().NumberRC(1, 1), 42.0);
  EXPECT_EQ(edited, 1);
}

// ---- Clipboard ----

TEST_F(GridViewTest, CopyAndPasteGoThroughTheSystemClipboard) {
  Book().SetNumberRC(1, 1, 1234.5);
  Book().SetTextRC(1, 2, "Caf\xE9");
  view->Sync();
  Click(1, 1);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("1234.5\tCaf\xC3\xA9\r\n"));
  EXPECT_EQ(edited, 0);

  // Text another program put on the clipboard.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("5\t6\n7\tna\xC3\xAFve\n"));
  Click(3, 3);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Book().NumberRC(3, 3), 5.0);
  EXPECT_DOUBLE_EQ(Book().NumberRC(3, 4), 6.0);
  EXPECT_DOUBLE_EQ(Book().NumberRC(4, 3), 7.0);
  EXPECT_EQ(Book().TextRC(4, 4), "na\xEFve");
  EXPECT_EQ(edited, 1);
  EXPECT_TRUE(Book().Modified());

  Click(3, 3);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Book().CellTypeRC(3, 3), GridCellType::kEmpty);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5\r\n"));
  EXPECT_EQ(edited, 2);

  // A locked sheet refuses the paste and nothing is raised.
  Book().SetSheetLocked(true);
  view->Sync();
  Click(3, 3);
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Book().CellTypeRC(3, 3), GridCellType::kEmpty);
  EXPECT_EQ(edited, 2);
}

// ---- Following program changes ----

TEST_F(GridViewTest, ProgramWritesAreShownAndTheirRecalcDeliveredWhenIdle) {
  Book().SetNumberRC(1, 1, 3);
  Book().SetNumberRC(2, 1, 4);
  EXPECT_TRUE(Book().RecalcPending());
  test_support::RunUntilIdle();
  EXPECT_EQ(recalcs, 1);
  EXPECT_FALSE(Book().RecalcPending());
  test_support::RunUntilIdle();
  EXPECT_EQ(recalcs, 1);
  EXPECT_EQ(edited, 0);
}

TEST_F(GridViewTest, ShowsAnotherBookAndGoesBack) {
  WorkbookGrid other;
  other.SetNumSheets(4);
  view->SetBook(&other);
  EXPECT_EQ(&view->Book(), &other);
  EXPECT_EQ(view->SheetTabs()->count(), 4);
  view->SetBook(nullptr);
  EXPECT_EQ(view->SheetTabs()->count(), 1);
}

// ---- Axis geometry ----

// ---- Sizing by the heading borders ----

class GridViewSizingTest : public GridViewTest {
 protected:
  // A point on column `col`'s right border in the column headings (dx beside it).
  QPoint ColBorder(Long col, int dx = 0) {
    view->Sync();
    const QRect r = view->CellRect(1, col);
    return QPoint(r.x() + r.width() - 1 + dx, r.y() / 2);
  }
  QPoint RowBorder(Long row, int dy = 0) {
    view->Sync();
    const QRect r = view->CellRect(row, 1);
    return QPoint(r.x() / 2, r.y() + r.height() - 1 + dy);
  }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Port(), Qt::LeftButton, {}, from);
    QTest::mouseMove(Port(), (from + to) / 2);
    QTest::mouseMove(Port(), to);
    QTest::mouseRelease(Port(), Qt::LeftButton, {}, to);
    view->Sync();
  }
  // Drags column `col` to `pixels` wide.
  void DragColumnTo(Long col, int pixels) {
    const QPoint from = ColBorder(col);
    Drag(from, from + QPoint(pixels - view->ColWidthPixels(col), 0));
  }
  // Twips of a width in pixels, from the default font's character width.
  Long TwipsOf(int pixels) {
    const double char_w = QFontMetricsF(QFont("Arial", 10)).horizontalAdvance(QLatin1Char('0'));
    return std::lround(pixels / char_w * 105.0);
  }
};

TEST_F(GridViewSizingTest, DraggingAColumnBorderSetsTheWidthInTheBook) {
  Book().SetTextRC(1, 2, "entry");
  Book().SetSheetLocked(true);  // a size is no cell content: allowed on a locked sheet
  Book().SetModified(false);
  DragColumnTo(2, 100);
  EXPECT_EQ(view->ColWidthPixels(2), 100);
  DragColumnTo(2, 160);
  EXPECT_EQ(view->ColWidthPixels(2), 160);
  EXPECT_NEAR(Book().ColWidthTwips(2), TwipsOf(160), 1);
  EXPECT_EQ(edited, 0);
  EXPECT_EQ(recalcs, 0);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(Book().Modified());
  EXPECT_EQ(Book().Selection(), "A1");  // the press on the border selected nothing

  // Never narrower than can still be grabbed, however far the drag goes (past the left
  // edge of the view too).
  Drag(ColBorder(2), QPoint(-300, ColBorder(2).y()));
  EXPECT_EQ(view->ColWidthPixels(2), GridView::kMinDragPixels);
  EXPECT_GT(Book().ColWidthTwips(2), 0);
  DragColumnTo(2, 50);
  EXPECT_EQ(view->ColWidthPixels(2), 50);
}

TEST_F(GridViewSizingTest, HiddenColumnsStayHiddenAndRowsSizeToo) {
  Book().SetColHiddenAt(3, true);
  view->Sync();
  // The border between B and D belongs to B: D's left edge grabs it too.
  EXPECT_EQ(view->ColBorderAt(ColBorder(2)), 2);
  const QRect d = view->CellRect(1, 4);
  EXPECT_EQ(view->ColBorderAt(QPoint(d.x() + 1, d.y() / 2)), 2);
  EXPECT_EQ(view->ColBorderAt(At(1, 2)), 0);  // a cell, not a heading
  DragColumnTo(2, 120);
  EXPECT_EQ(view->ColWidthPixels(2), 120);
  EXPECT_TRUE(Book().ColHiddenAt(3));
  EXPECT_EQ(view->ColWidthPixels(3), 0);

  const int before = view->RowHeightPixels(2);
  Drag(RowBorder(2), RowBorder(2, 25));
  EXPECT_EQ(view->RowHeightPixels(2), before + 25);
  const double points = (before + 25) * 72.0 / view->logicalDpiY();
  EXPECT_NEAR(Book().RowHeightAt(2), points * 20.0, 1.0);
  Drag(RowBorder(2), RowBorder(2, -500));
  EXPECT_EQ(view->RowHeightPixels(2), GridView::kMinDragPixels);
  EXPECT_EQ(edited, 0);
}

TEST_F(GridViewSizingTest, TheCursorShowsABorderThatCanBeDragged) {
  QTest::mouseMove(Port(), ColBorder(2));
  EXPECT_EQ(Port()->cursor().shape(), Qt::SplitHCursor);
  QTest::mouseMove(Port(), RowBorder(3));
  EXPECT_EQ(Port()->cursor().shape(), Qt::SplitVCursor);
  QTest::mouseMove(Port(), At(3, 3));
  EXPECT_EQ(Port()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GridViewSizingTest, DoubleClickOnAColumnBorderFitsTheColumn) {
  Book().SetNumberRC(2, 2, 1234567.89);
  Book().SetSelection(2, 2, 2, 2);
  Book().SetNumberFormat("#,##0.00");
  Book().SetSelectionFontName("Arial");
  Book().SetSelectionFontSize(10);
  Book().SetColWidth(2, 5 * 256);
  view->Sync();
  ASSERT_EQ(Book().TextRC(2, 2), "1,234,567.89");
  const Long narrow = Book().ColWidth(2);
  QTest::mouseDClick(Port(), Qt::LeftButton, {}, ColBorder(2));
  view->Sync();
  EXPECT_GT(Book().ColWidth(2), narrow);
  const int text_w = QFontMetrics(QFont("Arial", 10)).horizontalAdvance("1,234,567.89");
  EXPECT_GE(view->ColWidthPixels(2), text_w);
  EXPECT_TRUE(double_clicks.empty());  // a border is no cell
  EXPECT_FALSE(view->IsEditing());
}

// The width dragged is the width printed: the column after it moves right on the page.
TEST_F(GridViewSizingTest, APrintedPageShowsTheDraggedWidth) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "poppler-utils missing";
  QTemporaryDir dir;
  SetPdfPrintFolder(dir.path().toStdString());
  Book().SetTextRC(1, 1, "LEFT");
  Book().SetTextRC(1, 3, "MARK");
  Book().SetPrintJobName("widths");
  auto mark_x = [&] {
    QFile::remove(dir.filePath(QStringLiteral("widths.pdf")));  // each print anew, nothing to replace
    const String pdf = PrintWorkbook(Book(), false, false);
    FILE* p = ::popen(("pdftotext -bbox '" + pdf + "' -").c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) ::pclose(p);
    std::smatch m;
    const std::regex word("<word xMin=\"([0-9.]+)\"[^>]*>MARK</word>");
    return std::regex_search(out, m, word) ? std::stod(m[1]) : -1.0;
  };
  DragColumnTo(2, 100);
  const Long narrow = Book().ColWidthTwips(2);
  const double before = mark_x();
  DragColumnTo(2, 160);
  const double after = mark_x();
  ResetPrinterChoice();
  ASSERT_GT(before, 0);
  EXPECT_NEAR(after - before, (Book().ColWidthTwips(2) - narrow) / 20.0, 1.5);
  EXPECT_GT(after - before, 30);
}

// ---- Several ranges and jumps ----

TEST_F(GridViewTest, CtrlClickAddsRangesAndShiftStretchesTheLast) {
  Click(2, 2);
  Click(4, 4, Qt::ControlModifier);
  EXPECT_EQ(Book().Selection(), "B2,D4");
  EXPECT_EQ(Active(), std::make_pair(Long{2}, Long{2}));  // the model's rule: it stays
  QTest::mousePress(Port(), Qt::LeftButton, Qt::ControlModifier, At(6, 2));
  QTest::mouseMove(Port(), At(7, 3));
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::ControlModifier, At(7, 3));
  EXPECT_EQ(Book().Selection(), "B2,D4,B6:C7");
  Click(8, 5, Qt::ShiftModifier);
  EXPECT_EQ(Book().Selection(), "B2,D4,B6:E8");
  EXPECT_EQ(clicks.size(), 1u);  // only the plain click

  // Every range is drawn: the added ones are tinted like the first.
  QImage shot = Port()->grab().toImage();
  const QColor plain = shot.pixelColor(view->CellRect(10, 10).center());
  for (auto [r, c] : {std::pair<Long, Long>{4, 4}, {7, 3}}) {
    EXPECT_NE(shot.pixelColor(view->CellRect(r, c).center()), plain) << r << "," << c;
  }
  Click(3, 3);
  EXPECT_EQ(Book().Selection(), "C3");
}

TEST_F(GridViewTest, CtrlArrowsJumpToTheEdgesOfTheData) {
  for (Long r = 1; r <= 5; ++r) Book().SetNumberRC(r, 1, static_cast<double>(r));
  Book().SetNumberRC(9, 1, 9);
  view->Sync();
  const Long max_row = Book().MaxRow();
  Book().PlaceActiveCell(1, 1);
  for (Long expected : {Long{5}, Long{9}, max_row}) {
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Active(), std::make_pair(expected, Long{1}));
  }
  Key(Qt::Key_Down, Qt::ControlModifier);  // at the last row: stays
  EXPECT_EQ(Active(), std::make_pair(max_row, Long{1}));
  for (Long expected : {Long{9}, Long{5}, Long{1}, Long{1}}) {
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Active(), std::make_pair(expected, Long{1}));
  }
  // Along a row, and with Shift the selection stretches to the edge.
  Book().SetTextRC(1, 4, "x");
  Book().PlaceActiveCell(1, 1);
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Active(), std::make_pair(Long{1}, Long{4}));
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Active(), std::make_pair(Long{1}, Book().MaxCol()));
  Book().PlaceActiveCell(1, 1);
  Key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Book().Selection(), "A1:A5");
  EXPECT_TRUE(clicks.empty());  // as an arrow key: no click
}

TEST_F(GridViewTest, CtrlArrowsStepOverHiddenRowsAndStayOnEmptySheets) {
  // A1:A2 and A4:A5 filled, row 3 hidden: one block as the screen shows it.
  for (Long r : {1, 2, 4, 5}) Book().SetNumberRC(r, 1, 1);
  Book().SetRowHiddenAt(3, true);
  Book().SetTextRC(7, 2, "hidden");  // a filled cell in a hidden row is no stop
  Book().SetRowHiddenAt(7, true);
  Book().SetTextRC(12, 2, "shown");
  view->Sync();
  Book().PlaceActiveCell(1, 1);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Active(), std::make_pair(Long{5}, Long{1}));
  Book().PlaceActiveCell(1, 2);
  Key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(Active(), std::make_pair(Long{12}, Long{2}));

  // An empty sheet: to its edges; a sheet whose rows are all hidden: no move.
  WorkbookGrid empty;
  empty.SetMaxRow(40);
  view->SetBook(&empty);
  Key(Qt::Key_Down, Qt::ControlModifier);
  Long r = 0, c = 0;
  empty.ReadActiveCell(r, c);
  EXPECT_EQ(r, 40);
  Key(Qt::Key_Right, Qt::ControlModifier);
  empty.ReadActiveCell(r, c);
  EXPECT_EQ(c, empty.MaxCol());
  for (Long row = 1; row <= 40; ++row) empty.SetRowHiddenAt(row, true);
  empty.PlaceActiveCell(1, 1);
  view->Sync();
  Key(Qt::Key_Down, Qt::ControlModifier);
  Key(Qt::Key_Up, Qt::ControlModifier);
  empty.ReadActiveCell(r, c);
  EXPECT_EQ(r, 1);
  view->SetBook(nullptr);
}

// ---- Turned texts ----

// The box of the dark pixels inside a rectangle of an image.
QRect InkBox(const QImage& image, const QRect& area) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 110) box |= QRect(x, y, 1, 1);
  return box;
}

TEST_F(GridViewTest, TurnedTextsAreDrawnInTheirOrientation) {
  Book().SetRowHeightAt(2, 1600);  // 80 points
  for (Long c = 1; c <= 4; ++c) Book().SetColWidth(c, 12 * 256);
  const char* texts[] = {"LEVEL TEXT", "STACKED", "UPWARDS", "DOWNWARDS"};
  for (int o = 0; o <= 3; ++o) {
    Book().SetTextRC(2, o + 1, texts[o]);
    Book().SetSelection(2, o + 1, 2, o + 1);
    Book().AlignSelection(kHAlignCenter, false, kVAlignBottom, o);
  }
  Book().PlaceActiveCell(10, 10);
  view->Sync();
  const QImage shot = Port()->grab().toImage();
  std::vector<QRect> ink;
  for (Long c = 1; c <= 4; ++c) {
    const QRect cell = view->CellRect(2, c).adjusted(2, 2, -3, -3);
    ink.push_back(InkBox(shot, cell));
    ASSERT_FALSE(ink.back().isEmpty()) << texts[c - 1];
  }
  EXPECT_GT(ink[0].width(), ink[0].height());  // level
  for (int o = 1; o <= 3; ++o) EXPECT_GT(ink[o].height(), 2 * ink[o].width()) << texts[o];  // tall and narrow
  // Bottom-aligned turned text ends at the cell's bottom, well below its top.
  for (int o = 2; o <= 3; ++o) {
    EXPECT_GT(ink[o].top(), view->CellRect(2, o + 1).top() + 10) << texts[o];
    EXPECT_GT(ink[o].bottom(), view->CellRect(2, o + 1).bottom() - 10) << texts[o];
  }
  // Upwards and downwards differ (one is the other turned over).
  const QImage up = shot.copy(ink[2]), down = shot.copy(ink[3]);
  EXPECT_NE(up, down);
}

TEST(GridAxis, PositionsHitsAndScrolling) {
  GridAxis axis;
  // Items 1..10 of 10 pixels, item 4 hidden, 2 frozen, a heading of 5.
  std::vector<int> sizes(10, 10);
  sizes[3] = 0;
  axis.Build(sizes, 2, 5);
  EXPECT_EQ(axis.Position(1), 5);
  EXPECT_EQ(axis.Position(3), 25);
  EXPECT_EQ(axis.Position(4), -1);
  EXPECT_EQ(axis.Position(5), 35);
  EXPECT_EQ(axis.ItemAt(4), 0);
  EXPECT_EQ(axis.ItemAt(34), 3);
  EXPECT_EQ(axis.ItemAt(35), 5);   // never the hidden item
  EXPECT_EQ(axis.ItemAt(500), 11);
  axis.SetScrollIndex(2);           // scrolled items 3, 5, 6, ... -> top is 6
  EXPECT_EQ(axis.Top(), 6);
  EXPECT_EQ(axis.Position(1), 5);   // frozen items stay
  EXPECT_EQ(axis.Position(5), -1);
  EXPECT_EQ(axis.Position(6), 25);
  EXPECT_EQ(axis.ItemAt(25), 6);
  EXPECT_EQ(axis.PanePosition(5), 15);
  // A view of 55 pixels shows heading + 2 frozen + 3 scrolled items.
  EXPECT_EQ(axis.MaxScrollIndex(55), 4);  // items 8, 9, 10 fill the rest
  axis.SetScrollIndex(0);
  axis.Reveal(10, 55);
  EXPECT_EQ(axis.Top(), 8);
  axis.Reveal(3, 55);
  EXPECT_EQ(axis.Top(), 3);
  EXPECT_EQ(axis.NextVisible(3, 1), 5);
  EXPECT_EQ(axis.NextVisible(5, -1), 3);
  EXPECT_EQ(axis.NextVisible(10, 1), 10);
}

}  // namespace
}  // namespace tw
