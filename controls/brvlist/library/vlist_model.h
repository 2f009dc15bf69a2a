// The virtual list's state and rules without any window: item texts from the cache, the
// bound cursor or the container (QueryItem), columns and their widths, the list area and
// the rows that fit, the selection in the three MultiSelect modes, the keyboard and the
// mouse, and the two scroll bars' values. The control's window (VListWindow) paints from
// it and feeds it sizes, fonts and input; the view hooks tell the window what to repaint.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "controls/com/data_cursor.h"
#include "controls/com/object.h"

namespace tw::brvlist {

struct Area {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
};

// The item cache: oldest first, at most `max` entries (-1 no limit, 0 nothing kept).
class ItemTextCache {
 public:
  const std::string* Lookup(long index) const;
  void Store(long index, const std::string& text);
  void SetMaxCount(long n);
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }
  long MaxCount() const { return max_; }

 private:
  std::deque<std::pair<long, std::string>> entries_;
  long max_ = 500;
};

// Splits an item text into columns at the delimiter (an empty delimiter: one column).
std::vector<std::string> SplitColumns(const std::string& text, const std::string& delim);
// "5;;7" -> 5, 0, 7: each field's leading integer (0 when none), cut to 16 bits.
std::vector<int16_t> ParseColWidths(const std::string& text);

class VListModel {
 public:
  // What the window does for the model.
  struct View {
    std::function<void(long item, bool selected)> redrawItem;
    std::function<void(bool erase)> invalidateList;
    std::function<void()> toggleFocusRect;
    std::function<void()> repaint;
    std::function<bool()> hasFocus;
    // Raises QueryItem(item, text by reference).
    std::function<void(long item, std::string& text)> queryItem;
    // The vertical bar's visibility changed (the window moves the bars).
    std::function<void()> barsChanged;
  };
  // Selection flags of a mouse or key event.
  static constexpr int kShift = 4, kCtrl = 8;

  VListModel();
  ~VListModel();
  View view;

  // ---- Geometry (set by the window) ----
  int width = 0, height = 0;     // the control's window
  int rowHeight = 13;            // the list font's character height
  int avgCharWidth = 6;          // the unit of the column widths
  int scrollBarWidth = 16, scrollBarHeight = 16;
  bool barsExist = false;        // created at the first run-mode paint
  bool vertBarVisible = true;
  int vertThumb = 0, horzThumb = 0;
  Area ListArea() const;
  Area HeadingArea() const;
  int VisibleRows() const;

  // ---- Properties ----
  std::string colWidths;
  int16_t valueCol = -1;
  std::string colDelim = "\t";
  uint32_t shadowColor = 0;
  long listCount = 0;
  long listIndex = -1;
  long topIndex = 0;
  long caret = 0;
  long cacheSize = 1000;
  int16_t borderEffect = 0;
  int16_t multiSelect = 0;
  bool hScroll = false;
  std::string listDataFields;
  std::vector<int16_t> columnWidthList;
  std::vector<std::string> headingList;
  std::map<long, uint32_t> selectionSet;
  std::map<long, int32_t> itemData;
  int horzOffset = 0;
  int maxRowWidth = 0;
  ItemTextCache cache;

  // ---- Texts and columns ----
  std::string GetItemText(long index);
  std::vector<std::string> GetItemColumns(long index);
  // The width of a column in AvgCharWidth units (the negative-column error is the caller's).
  int16_t ColWidth(int column) const;
  void SetColWidth(int column, int16_t value);
  void RebuildColumnWidths() { columnWidthList = ParseColWidths(colWidths); }
  // Value and List: the item's ValueCol column, or all joined by ColDelim.
  std::string ValueOf(long index);

  // ---- Binding ----
  bool Bound() const { return static_cast<bool>(source_); }
  com::Unknown* Source() const { return source_.get(); }
  // Takes the new source (null unbinds), binds, recounts and applies ListDataFields.
  void SetSource(com::Unknown* source);
  // ListDataFields put; with no source or no window only stored.
  void ApplyListDataFields(const std::string& text, bool hasWindow);
  void OnDataEvent(uint32_t flags, bool hasWindow);
  const std::vector<std::string>& CursorColumnNames() const { return columnNames_; }
  const std::vector<size_t>& DisplayedColumns() const { return displayed_; }
  // Called by the sink (through the window's posted message).
  std::function<void(uint32_t flags)> postDataEvent;

  // ---- Selection ----
  bool IsItemSelected(long i) const;
  void SetItemState(long i, bool selected, bool repaint);
  void SetTentativeState(long i, bool selected, bool repaint);
  void RestoreItemState(long i, bool repaint);
  void DeselectAll(bool repaint);
  void SelectItem(long i, int flags);
  void ExtendRange(long i, bool ctrl);
  long HitTest(int x, int y) const;

  // ---- Scrolling ----
  long MaxTop() const;
  int MaxOffset() const;
  void ScrollTo(long t);
  void UpdateVertThumb();
  void SetHorzOffset(int o);
  void UpdateHorzThumb();
  enum class Scroll { LineUp, LineDown, PageUp, PageDown, Track, Top, Bottom };
  void VertScroll(Scroll what, int position = 0);
  void HorzScroll(Scroll what, int position = 0);

  // ---- Input ----
  // Arrow and page keys; true when the list consumed the key. `click` is set when the
  // selection moved and Click is to be raised.
  enum class Key { Up, Down, PageUp, PageDown, Other };
  bool KeyDown(Key key, int flags, bool* click);
  // False when the press was on no item (MouseDown is then not raised).
  bool MousePress(int x, int y, int flags);
  void MouseMove(int x, int y, int flags);
  void MouseRelease(int x, int y);

  // ---- Puts with rules ----
  void PutListCount(long count);  // after the store
  void PutListIndex(long v);
  void PutTopIndex(long v);
  // False when no item matches (nothing changes then).
  bool PutValue(const std::string& text);
  void Clear();

  // Notices the model raises (DISPIDs); the control forwards them to the container.
  std::function<void(std::initializer_list<int>)> notify;

 private:
  void Notify(std::initializer_list<int> ids) {
    if (notify) notify(ids);
  }
  void Redraw(long i, bool selected) {
    if (view.redrawItem) view.redrawItem(i, selected);
  }
  void Invalidate(bool erase) {
    if (view.invalidateList) view.invalidateList(erase);
  }
  void FocusRect() {
    if (view.toggleFocusRect && view.hasFocus && view.hasFocus()) view.toggleFocusRect();
  }
  void UnbindCursor();
  void FetchColumnMetadata(com::Cursor& cursor);
  void RefreshRowCount();
  bool FetchCursorRow(long index, std::string* text);

  long current_ = 0;
  long anchor_ = -1;
  long rangeLow_ = 0, rangeHigh_ = 0;
  bool ctrlDragActive_ = false;
  long pendingDeselect_ = -1;

  com::ComPtr<com::Unknown> source_;
  std::vector<std::string> columnNames_;
  std::vector<com::ColumnId> columnIds_;
  std::vector<int32_t> columnSizes_;
  std::vector<size_t> displayed_;
  com::ComPtr<com::ConnectionPoint> connection_;
  uint32_t cookie_ = 0;
  long boundDispid_ = -1;
  class Sink;
  Sink* sink_ = nullptr;

 public:
  long Anchor() const { return anchor_; }
  long BoundDispid() const { return boundDispid_; }
};

}  // namespace tw::brvlist
