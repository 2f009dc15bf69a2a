// brvlist's list box, in-process: its properties and errors, the item cache and QueryItem,
// columns, layout, scrolling, selection by keys and mouse, binding to a data cursor, the
// property page, and the library created through the registry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>

#include "controls/brvlist/library/module.h"
#include "controls/brvlist/library/vlist_ctrl.h"
#include "controls/brvlist/library/vlist_page.h"
#include "controls/brvlist/library/vlist_window.h"
#include "controls/brvlist/memory_table.h"
#include "controls/com/ids.h"
#include "controls/com/loader.h"
#include "tests/controls/control_test_support.h"

namespace tw::brvlist {
namespace {

using com::GetProperty;
using com::PutProperty;
using L = CBRVListCtrl;

using control_test::ErrorOf;

// A container: user mode, QueryItem answered from a table of texts, events counted.
class ListSite : public com::Site {
 public:
  bool userMode = true;
  std::vector<std::string> items;
  std::vector<long> queried;
  std::vector<int> events;
  std::vector<long> pressed;  // the KeyAscii of each KeyPress
  std::function<void(long, std::string&)> answer;
  bool UserMode() const override { return userMode; }
  std::string DisplayName() const override { return "BRVList1"; }
  void OnChanged(com::DispId) override {}
  void OnEvent(int number, std::vector<Variant>& args) override {
    events.push_back(number);
    if (number == kEventKeyPress) pressed.push_back(args[0].Deref().ToLong());
    if (number != kEventQueryItem) return;
    const long item = args[0].ToLong();
    queried.push_back(item);
    std::string text = item < static_cast<long>(items.size()) ? items[static_cast<size_t>(item)] : std::string();
    if (answer) answer(item, text);
    args[1].Deref() = Variant(text);
  }
  int Count(int event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

struct Fixture {
  ListSite site;
  com::ComPtr<L> list = com::ComPtr<L>::Adopt(new L(BRVListModule()));
  QWidget parent;
  VListWindow* window = nullptr;
  Fixture(int w = 100, int h = 60) {
    list->Reset();
    list->SetSite(&site);
    window = static_cast<VListWindow*>(list->Window(&parent));
    window->resize(w, h);
    window->EnsureBars();
  }
  ~Fixture() { list->SetSite(nullptr); }
  VListModel& M() { return list->Model(); }
};

TEST(VList, NewListAndPropertyErrors) {
  Fixture f;
  EXPECT_EQ(GetProperty(*f.list, L::kColDelim).ToText(), "\t");
  EXPECT_EQ(GetProperty(*f.list, L::kCacheSize).ToLong(), 1000);
  EXPECT_EQ(f.M().cache.MaxCount(), 1000);
  EXPECT_EQ(GetProperty(*f.list, L::kValueCol).ToShort(), -1);
  EXPECT_EQ(GetProperty(*f.list, L::kDispIdBorderStyle).ToShort(), 1);
  EXPECT_EQ(GetProperty(*f.list, L::kListIndex).ToLong(), -1);
  std::string text;
  // Design mode: ListIndex and TopIndex refuse; ListCount, ColWidths and CacheSize answer.
  f.site.userMode = false;
  EXPECT_EQ(ErrorOf([&] { GetProperty(*f.list, L::kListIndex); }, &text), 8000);
  EXPECT_EQ(text, "Property can only be set at runtime.");
  EXPECT_EQ(ErrorOf([&] { GetProperty(*f.list, L::kTopIndex); }), 8000);
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 0);
  EXPECT_EQ(GetProperty(*f.list, L::kColWidths).ToText(), "");
  f.site.userMode = true;
  PutProperty(*f.list, L::kListCount, int32_t{5});
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kListCount, int32_t{-1}); }, &text), 8001);
  EXPECT_EQ(text, "Invalid property value.");
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 5);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kListIndex, int32_t{-1}); }), 381);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kColWidth, int16_t{3}, {Variant(int16_t{-1})}); }), 8001);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kColumnHeadings, "x", {Variant(int16_t{-1})}); }), 381);
  EXPECT_NE(ErrorOf([&] { PutProperty(*f.list, L::kSelCount, int32_t{1}); }), 0);
  // Puts of the wrong type change nothing.
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kListCount, "many"); }), 13);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kColDelim, int16_t{9}); }), 13);
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kCacheSize, 1e12); }), 6);
  EXPECT_EQ(GetProperty(*f.list, L::kCacheSize).ToLong(), 1000);
  PutProperty(*f.list, L::kMultiSelect, int16_t{1});
  EXPECT_EQ(ErrorOf([&] { PutProperty(*f.list, L::kValue, "B"); }), 380);
  // Clear keeps ItemData and Selected.
  PutProperty(*f.list, L::kItemData, int32_t{77}, {Variant(int32_t{3})});
  PutProperty(*f.list, L::kSelected, true, {Variant(int32_t{3})});
  com::CallMethod(*f.list, L::kClear);
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 0);
  EXPECT_EQ(GetProperty(*f.list, L::kItemData, {Variant(int32_t{3})}).ToLong(), 77);
  EXPECT_TRUE(GetProperty(*f.list, L::kSelected, {Variant(int32_t{3})}).ToBool());
  // Headings grow with empty entries.
  PutProperty(*f.list, L::kColumnHeadings, "City", {Variant(int16_t{2})});
  EXPECT_EQ(f.M().headingList, (std::vector<std::string>{"", "", "City"}));
  EXPECT_EQ(GetProperty(*f.list, L::kColumnHeadings, {Variant(int16_t{7})}).ToText(), "");
}

TEST(VList, CacheQueryItemAndColumns) {
  Fixture f;
  f.site.items = {"a\tb\t", "a\t\tb", "zero"};
  PutProperty(*f.list, L::kListCount, int32_t{3});
  EXPECT_EQ(f.M().GetItemColumns(0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(f.M().GetItemColumns(1), (std::vector<std::string>{"a", "", "b"}));
  // Never asked beyond the count.
  f.site.queried.clear();
  EXPECT_TRUE(f.M().GetItemColumns(3).empty());
  EXPECT_TRUE(f.site.queried.empty());
  // CacheSize 2: item 0's entry is reused for item 2; item 0 is asked again.
  PutProperty(*f.list, L::kCacheSize, int32_t{2});
  com::CallMethod(*f.list, L::kClear);
  PutProperty(*f.list, L::kListCount, int32_t{3});
  for (long i : {0L, 1L, 2L, 0L}) f.M().GetItemText(i);
  EXPECT_EQ(f.site.queried, (std::vector<long>{0, 1, 2, 0}));
  // A handler that fails or answers far too much gives an empty or a cut text.
  PutProperty(*f.list, L::kCacheSize, int32_t{0});
  f.site.answer = [](long item, std::string& text) {
    if (item == 0) throw std::runtime_error("handler failed");
    text = std::string(100000, 'x');
  };
  EXPECT_EQ(f.M().GetItemText(0), "");
  EXPECT_EQ(f.M().GetItemText(1).size(), L::kMaxItemText);
  // An empty delimiter: the whole text is one column; Value joins with it.
  f.site.answer = nullptr;
  PutProperty(*f.list, L::kColDelim, "");
  EXPECT_EQ(f.M().GetItemColumns(0), (std::vector<std::string>{"a\tb\t"}));
}

TEST(VList, ColumnWidthsAndArchive) {
  Fixture f;
  PutProperty(*f.list, L::kColWidths, "5;;7");
  EXPECT_EQ(f.M().columnWidthList, (std::vector<int16_t>{5, 0, 7}));
  PutProperty(*f.list, L::kColWidths, "");
  EXPECT_EQ(GetProperty(*f.list, L::kColWidth, {Variant(int16_t{0})}).ToShort(), 255);
  EXPECT_EQ(GetProperty(*f.list, L::kColWidth, {Variant(int16_t{4})}).ToShort(), 10);
  PutProperty(*f.list, L::kColWidth, int16_t{20}, {Variant(int16_t{1})});
  EXPECT_EQ(GetProperty(*f.list, L::kColWidth, {Variant(int16_t{0})}).ToShort(), 10);
  // The width set through ColWidth survives the archive though ColWidths does not name it.
  com::PropertyBag bag;
  f.list->Exchange(bag, false);
  auto loaded = com::ComPtr<L>::Adopt(new L(BRVListModule()));
  loaded->Exchange(bag, true);
  EXPECT_EQ(GetProperty(*loaded, L::kColWidth, {Variant(int16_t{1})}).ToShort(), 20);
  EXPECT_EQ(GetProperty(*loaded, L::kColWidths).ToText(), "");
  // Neither MousePointer, MouseIcon nor ToolTip is kept.
  EXPECT_FALSE(bag.Has("MousePointer"));
  EXPECT_FALSE(bag.Has("ToolTip"));
}

TEST(VList, LayoutAndScrolling) {
  // BorderEffect 4, 100 x 60, a 13-pixel row, no bars: area 92 x 52 at (4, 3), 5 rows.
  VListModel m;
  m.width = 100;
  m.height = 60;
  m.rowHeight = 13;
  m.borderEffect = 4;
  const Area a = m.ListArea();
  EXPECT_EQ(a.left, 4);
  EXPECT_EQ(a.top, 3);
  EXPECT_EQ(a.width, 92);
  EXPECT_EQ(a.height, 52);
  EXPECT_EQ(m.VisibleRows(), 5);
  m.headingList = {"A"};
  EXPECT_EQ(m.ListArea().top, 16);
  EXPECT_EQ(m.VisibleRows(), 4);

  // 100 items in 11 rows.
  VListModel s;
  s.width = 100;
  s.rowHeight = 10;
  s.height = 104;  // area 100 high: 11 rows
  s.barsExist = true;
  s.vertBarVisible = false;
  ASSERT_EQ(s.VisibleRows(), 11);
  s.listCount = 100;
  s.VertScroll(VListModel::Scroll::Bottom);
  EXPECT_EQ(s.topIndex, 90);
  s.VertScroll(VListModel::Scroll::Track, 50);
  EXPECT_EQ(s.topIndex, 45);
  s.PutTopIndex(-5);
  EXPECT_EQ(s.topIndex, 0);
  s.PutTopIndex(1000);
  EXPECT_EQ(s.topIndex, 90);
  EXPECT_EQ(s.vertThumb, 100);
  s.PutTopIndex(0);
  s.PutListIndex(40);
  EXPECT_EQ(s.topIndex, 31);
  EXPECT_EQ(s.listIndex, 40);
  // Horizontal: 600 wide rows in a 200-pixel area.
  s.width = 204;
  s.maxRowWidth = 600;
  ASSERT_EQ(s.ListArea().width, 200);
  s.HorzScroll(VListModel::Scroll::Bottom);
  EXPECT_EQ(s.horzOffset, 400);
  s.HorzScroll(VListModel::Scroll::Track, 50);
  EXPECT_EQ(s.horzOffset, 200);
  s.maxRowWidth = 150;
  s.HorzScroll(VListModel::Scroll::PageDown);
  EXPECT_EQ(s.horzOffset, 0);
  // The count: 10 (one below the rows) keeps the bar, 3 hides it.
  s.PutListCount(10);
  EXPECT_TRUE(s.vertBarVisible);
  EXPECT_EQ(s.vertThumb, 0);
  s.PutListCount(3);
  EXPECT_FALSE(s.vertBarVisible);
  EXPECT_EQ(s.topIndex, 0);
  // A count far beyond any screen: scrolling stays in range.
  s.PutListCount(0x7FFFFFFF);
  s.VertScroll(VListModel::Scroll::Bottom);
  EXPECT_EQ(s.topIndex, 0x7FFFFFFF - 10);
  EXPECT_EQ(s.vertThumb, 100);
}

// Selection in the three modes, by mouse and keys.
TEST(VList, SelectionByMouseAndKeys) {
  VListModel m;
  m.width = 100;
  m.height = 104;
  m.rowHeight = 10;
  m.barsExist = true;
  m.listCount = 20;
  auto y = [&](long item) { return m.ListArea().top + static_cast<int>(item) * 10 + 2; };
  // None: a click on the selected item deselects it on release; ListIndex becomes it.
  m.MousePress(5, y(2), 0);
  m.MouseRelease(5, y(2));
  EXPECT_TRUE(m.IsItemSelected(2));
  EXPECT_EQ(m.listIndex, 2);
  m.MousePress(5, y(2), 0);
  m.MouseRelease(5, y(2));
  EXPECT_FALSE(m.IsItemSelected(2));
  EXPECT_EQ(m.listIndex, 2);
  // A release over no item records nothing.
  m.MousePress(5, y(4), 0);
  m.MouseRelease(5, 1000);
  EXPECT_EQ(m.listIndex, 2);
  EXPECT_EQ(m.selectionSet.count(-1), 0u);
  // Simple: each click toggles; press on a selected item, release on another keeps both.
  m.DeselectAll(false);
  m.multiSelect = 1;
  for (long i : {1L, 3L}) {
    m.MousePress(5, y(i), 0);
    m.MouseRelease(5, y(i));
  }
  EXPECT_TRUE(m.IsItemSelected(1));
  EXPECT_TRUE(m.IsItemSelected(3));
  m.MousePress(5, y(3), 0);
  m.MouseRelease(5, y(3));
  EXPECT_FALSE(m.IsItemSelected(3));
  m.MousePress(5, y(1), 0);
  m.MouseRelease(5, y(5));
  EXPECT_TRUE(m.IsItemSelected(1));
  EXPECT_TRUE(m.IsItemSelected(5));
  // Extended: a Shift range and a Ctrl toggle stay after the release.
  m.DeselectAll(false);
  m.multiSelect = 2;
  m.MousePress(5, y(2), 0);
  m.MouseRelease(5, y(2));
  m.MousePress(5, y(5), VListModel::kShift);
  m.MouseRelease(5, y(5));
  m.MousePress(5, y(8), VListModel::kCtrl);
  m.MouseRelease(5, y(8));
  for (long i = 0; i < 10; ++i) EXPECT_EQ(m.IsItemSelected(i), (i >= 2 && i <= 5) || i == 8) << i;
  EXPECT_EQ(m.listIndex, 8);
  EXPECT_EQ(m.caret, 8);
  // Keys: Up at item 0 moves nothing and raises no Click; Page Down moves the top only.
  m.multiSelect = 0;
  m.caret = 0;
  bool click = true;
  EXPECT_TRUE(m.KeyDown(VListModel::Key::Up, 0, &click));
  EXPECT_FALSE(click);
  EXPECT_TRUE(m.KeyDown(VListModel::Key::Down, 0, &click));
  EXPECT_TRUE(click);
  EXPECT_EQ(m.listIndex, 1);
  EXPECT_FALSE(m.KeyDown(VListModel::Key::PageDown, 0, &click));
  EXPECT_EQ(m.topIndex, 10);  // VisibleRows - 1
  EXPECT_EQ(m.caret, 1);
}

TEST(VList, ValueFindsTheFirstMatchAndAnUnmatchedValueChangesNothing) {
  Fixture f;
  f.site.items = {"A", "B", "B"};
  PutProperty(*f.list, L::kListCount, int32_t{3});
  PutProperty(*f.list, L::kValue, "B");
  EXPECT_EQ(GetProperty(*f.list, L::kListIndex).ToLong(), 1);
  EXPECT_TRUE(GetProperty(*f.list, L::kSelected, {Variant(int32_t{1})}).ToBool());
  EXPECT_EQ(GetProperty(*f.list, L::kValue).ToText(), "B");
  const auto before = f.M().selectionSet;
  PutProperty(*f.list, L::kValue, "nothing like it");
  EXPECT_EQ(GetProperty(*f.list, L::kListIndex).ToLong(), 1);
  EXPECT_EQ(f.M().selectionSet, before);
  EXPECT_EQ(GetProperty(*f.list, L::kList, {Variant(int32_t{2})}).ToText(), "B");
  EXPECT_EQ(GetProperty(*f.list, L::kList, {Variant(int32_t{-1})}).ToText(), "");
}

TEST(VList, WindowKeysRaiseClickAndKeyDown) {
  Fixture f(120, 80);
  f.site.items = {"one", "two", "three"};
  PutProperty(*f.list, L::kListCount, int32_t{3});
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(f.window, &up);
  EXPECT_EQ(f.site.Count(kEventClick), 0);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(f.window, &down);
  EXPECT_EQ(f.site.Count(kEventClick), 1);
  EXPECT_EQ(GetProperty(*f.list, L::kListIndex).ToLong(), 1);
  QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(f.window, &pageDown);
  EXPECT_EQ(f.site.Count(kEventKeyDown), 1);
  // A paint asks only for the visible rows.
  f.site.queried.clear();
  f.window->grab();
  EXPECT_LE(f.site.queried.size(), 3u);
}

// KeyDown and KeyUp report each key's virtual-key code: modifiers, editing and function
// keys, letters and digits whatever Shift does, the number pad's own codes, punctuation by
// its key; a key the table does not know reports 0.
TEST(VList, KeyEventsReportTheVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    int16_t code;
  };
  const Case cases[] = {
      {Qt::Key_Shift, Qt::ShiftModifier, 16}, {Qt::Key_Control, Qt::ControlModifier, 17},
      {Qt::Key_Alt, Qt::AltModifier, 18},     {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Insert, Qt::NoModifier, 45},   {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_F1, Qt::NoModifier, 112},      {Qt::Key_F12, Qt::NoModifier, 123},
      {Qt::Key_Space, Qt::NoModifier, 32},    {Qt::Key_PageUp, Qt::NoModifier, 33},
      {Qt::Key_Down, Qt::NoModifier, 40},     {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_Escape, Qt::NoModifier, 27},   {Qt::Key_A, Qt::NoModifier, 65},
      {Qt::Key_A, Qt::ShiftModifier, 65},     {Qt::Key_5, Qt::NoModifier, 53},
      {Qt::Key_Percent, Qt::ShiftModifier, 53}, {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Plus, Qt::KeypadModifier, 0x6B}, {Qt::Key_Semicolon, Qt::NoModifier, 0xBA},
      {Qt::Key_Colon, Qt::ShiftModifier, 0xBA}, {Qt::Key_Comma, Qt::NoModifier, 0xBC},
      {Qt::Key_CapsLock, Qt::NoModifier, 20}, {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers);
    EXPECT_EQ(VListKeyCode(&e), c.code) << QKeySequence(c.key).toString().toStdString();
  }
}

// KeyDown reaches the container for every key the list does not use, KeyPress only after
// a key that types a character: Delete (which the window system gives the text DEL) and
// F1 type none; Ctrl+Backspace types DEL.
TEST(VList, KeyPressFollowsOnlyKeysThatTypeACharacter) {
  Fixture f;
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    std::vector<long> pressed;
  };
  const Case cases[] = {
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", {}},          {Qt::Key_F1, Qt::NoModifier, "", {}},
      {Qt::Key_A, Qt::NoModifier, "a", {97}},                {Qt::Key_Backspace, Qt::NoModifier, "\b", {8}},
      {Qt::Key_Backspace, Qt::ControlModifier, "\x7f", {127}}, {Qt::Key_Escape, Qt::NoModifier, "\x1b", {27}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    f.site.events.clear();
    f.site.pressed.clear();
    QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
    QApplication::sendEvent(f.window, &e);
    EXPECT_EQ(f.site.Count(kEventKeyDown), 1);
    EXPECT_EQ(f.site.pressed, c.pressed);
  }
}

TEST(VList, BoundToACursor) {
  MemoryTable table({"Id", "Name", "City"}, {4, 20, 12});
  table.AddRow({Variant(int32_t{1}), Variant("Ann"), Variant("Oslo")});
  table.AddRow({Variant(int32_t{2}), Variant("Bob"), Variant("Rome")});
  Fixture f;
  com::Dispatch* source = table.NewSource();
  PutProperty(*f.list, L::kListDataFields, "Name;2");
  PutProperty(*f.list, L::kListDataSource, source);
  EXPECT_EQ(table.Sinks(), 1u);
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 2);
  EXPECT_EQ(f.M().GetItemText(1), "Bob\tRome");
  EXPECT_TRUE(f.site.queried.empty());  // never QueryItem while bound
  EXPECT_EQ(GetProperty(*f.list, L::kColWidth, {Variant(int16_t{1})}).ToShort(), 20);
  PutProperty(*f.list, L::kListDataFields, "x");
  EXPECT_TRUE(f.M().DisplayedColumns().empty());
  EXPECT_EQ(f.M().GetItemText(0), "");
  PutProperty(*f.list, L::kListDataFields, "");
  EXPECT_EQ(f.M().DisplayedColumns().size(), 3u);
  // An empty delimiter joins the bound columns with nothing.
  PutProperty(*f.list, L::kColDelim, "");
  EXPECT_EQ(f.M().GetItemText(1), "2BobRome");
  PutProperty(*f.list, L::kColDelim, "\t");
  f.M().cache.Clear();
  // A set-of-rows event: the cache emptied, the rows counted again (once the posted call runs).
  EXPECT_EQ(f.M().GetItemText(0), "1\tAnn\tOslo");
  table.AddRow({Variant(int32_t{3}), Variant("Cid"), Variant("Bern")});
  table.Notify(com::kSetOfRowsChanged);
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 3);
  EXPECT_EQ(f.M().cache.Count(), 0u);
  // A provider that fails every call: empty rows, nothing else changes.
  table.SetFailing(true);
  f.M().cache.Clear();
  EXPECT_EQ(f.M().GetItemText(0), "");
  table.Notify(com::kSetOfRowsChanged);
  QCoreApplication::processEvents();
  EXPECT_EQ(GetProperty(*f.list, L::kListCount).ToLong(), 3);
  table.SetFailing(false);
  // Unbinding unadvises.
  PutProperty(*f.list, L::kListDataSource, Variant());
  EXPECT_EQ(table.Sinks(), 0u);
  source->Release();
}

TEST(VList, PageRefusesTwoCharacterDelimiterAndWritesByName) {
  Fixture f;
  auto page = com::ComPtr<CBrvlistPropPage>::Adopt(new CBrvlistPropPage(BRVListModule()));
  page->SetObjects({f.list.get()});
  page->Load();
  EXPECT_EQ(page->Value(CBrvlistPropPage::kBorderEffect), "0");
  EXPECT_EQ(page->Value(CBrvlistPropPage::kColDelim), "\t");
  EXPECT_EQ(page->Value(CBrvlistPropPage::kValueCol), "-1");
  page->SetValue(CBrvlistPropPage::kColDelim, ";;");
  std::string message;
  EXPECT_FALSE(page->Apply(&message));
  EXPECT_EQ(message, "ColDelim: Please enter no more than 1 characters.");  // the field named
  page->SetValue(CBrvlistPropPage::kColDelim, "");
  page->SetValue(CBrvlistPropPage::kColWidths, "10;20");
  page->SetValue(CBrvlistPropPage::kBorderEffect, "4");
  ASSERT_TRUE(page->Apply(&message)) << message;
  EXPECT_EQ(GetProperty(*f.list, L::kColDelim).ToText(), "");
  EXPECT_EQ(f.M().columnWidthList, (std::vector<int16_t>{10, 20}));
  EXPECT_EQ(GetProperty(*f.list, L::kBorderEffect).ToShort(), 4);
  page->SetValue(CBrvlistPropPage::kValueCol, "one");
  EXPECT_FALSE(page->Apply(&message));
  EXPECT_EQ(message, "ValueCol: Please enter an integer.");
}

// A selected row keeps the highlight across the whole list width; rows after the last item
// are painted empty in the unselected colours.
TEST(VList, RowsPaintSelectionAcrossTheWidthAndEmptyRowsAfterTheLast) {
  Fixture f(200, 100);
  f.site.items = {"a", "b"};
  PutProperty(*f.list, com::kDispIdBackColor, int32_t{0xFFFFFF});
  PutProperty(*f.list, com::kDispIdForeColor, int32_t{0});
  PutProperty(*f.list, L::kColWidths, "3");
  PutProperty(*f.list, L::kListCount, int32_t{2});
  PutProperty(*f.list, L::kSelected, true, {Variant(int32_t{1})});
  const QImage img = f.window->grab().toImage();
  const Area a = f.M().ListArea();
  const int row = f.M().rowHeight;
  const QRgb highlight = f.window->palette().color(QPalette::Highlight).rgb();
  for (int x : {a.left, a.left + a.width / 2, a.Right() - 1})
    EXPECT_EQ(img.pixel(x, a.top + row + row / 2) | 0xFF000000u, highlight | 0xFF000000u) << x;
  for (int x : {a.left, a.Right() - 1}) EXPECT_EQ(img.pixel(x, a.top + 3 * row + row / 2), qRgb(255, 255, 255)) << x;
}

// The mouse through the window: a click on an item raises MouseDown, MouseUp and Click and
// makes it ListIndex; a press below the last item raises no MouseDown.
TEST(VList, WindowMouseRaisesStockEvents) {
  Fixture f(200, 100);
  f.site.items = {"a", "b", "c"};
  PutProperty(*f.list, L::kListCount, int32_t{3});
  const Area a = f.M().ListArea();
  const QPointF onItem2(a.left + 5, a.top + 2 * f.M().rowHeight + 2);
  QMouseEvent press(QEvent::MouseButtonPress, onItem2, f.window->mapToGlobal(onItem2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, onItem2, f.window->mapToGlobal(onItem2), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(f.window, &press);
  QApplication::sendEvent(f.window, &release);
  EXPECT_EQ(f.site.Count(kEventMouseDown), 1);
  EXPECT_EQ(f.site.Count(kEventMouseUp), 1);
  EXPECT_EQ(f.site.Count(kEventClick), 1);
  EXPECT_EQ(GetProperty(*f.list, L::kListIndex).ToLong(), 2);
  EXPECT_EQ(GetProperty(*f.list, L::kValue).ToText(), "c");
  const QPointF below(a.left + 5, a.top + 5 * f.M().rowHeight + 2);
  QMouseEvent pressBelow(QEvent::MouseButtonPress, below, f.window->mapToGlobal(below), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.window, &pressBelow);
  EXPECT_EQ(f.site.Count(kEventMouseDown), 1);
}

// A registry of the test's own: other test programs register their controls in theirs at
// the same time.
class VListRegistry : public control_test::ConfigFolderTest {
 protected:
  VListRegistry() : ConfigFolderTest("vlist_registry") {}
};

TEST_F(VListRegistry, CreatedThroughTheRegistry) {
  com::ComPtr<com::Control> c = com::CreateControl(com::kClsidBRVList, "libbrvlist.so");
  ASSERT_TRUE(c);
  EXPECT_EQ(GetProperty(*c, L::kCacheSize).ToLong(), 1000);
  const com::Registry reg = com::Registry::Load(com::DefaultRegistryPath());
  EXPECT_NE(reg.FindByName("BRVListLib.BRVList"), nullptr);
  EXPECT_NE(reg.FindByName("BRVLIST.BrvlistPropPage.1"), nullptr);
}

}  // namespace
}  // namespace tw::brvlist
