/*
 * Works out item texts, selection, scrolling and data binding for a list that keeps no items of
 * its own. GetItemText feeds the column and value methods: it tries the cache, then the bound
 * cursor or the queryItem hook, and stores the answer. ListArea and VisibleRows turn the geometry
 * fields into the limits that scrolling and hit testing use. Presses, drags and arrow keys change
 * selectionSet together with the shared caret and anchor. ScrollTo and SetHorzOffset do nothing
 * until barsExist is set. SetSource has to come before ApplyListDataFields, because field names
 * are resolved against the column metadata it reads.
 */
#include "controls/brvlist/library/vlist_model.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "controls/com/ids.h"

namespace tw::brvlist {

// ---- Cache ------------------------------------------------------------------------------------

const std::string* ItemTextCache::Lookup(long index) const {
  // A linear search from the oldest entry. The pointer refers into the deque, so it must be used
  // before the next Store, SetMaxCount or Clear.
  for (const auto& [i, text] : entries_)
    if (i == index) return &text;
  return nullptr;
}

// Adds without looking for an existing entry of the same index; Lookup would keep returning the
// older one. GetItemText therefore stores only after a miss.
void ItemTextCache::Store(long index, const std::string& text) {
  if (max_ == 0) return;
  // The oldest stored text goes first; a Lookup hit does not renew an entry.
  if (max_ > 0 && static_cast<long>(entries_.size()) >= max_) entries_.pop_front();
  entries_.emplace_back(index, text);
}

void ItemTextCache::SetMaxCount(long n) {
  // Below -1 has no meaning: no limit, as -1.
  if (n < -1) n = -1;
  // A lower limit trims at once, oldest first: 0 empties the cache, while -1 skips the trimming
  // because every size is above it.
  if (n != -1)
    while (static_cast<long>(entries_.size()) > n) entries_.pop_front();
  max_ = n;
}

// With a tab as delimiter, "a", tab, tab, "b" gives "a", "", "b". A delimiter at the very end adds
// no empty last column, since the loop stops when nothing is left. An empty text has no columns at
// all, not one empty column.
std::vector<std::string> SplitColumns(const std::string& text, const std::string& delim) {
  std::vector<std::string> columns;
  if (text.empty()) return columns;
  if (delim.empty()) return {text};
  std::string rest = text;
  while (!rest.empty()) {
    const size_t at = rest.find(delim);
    if (at == std::string::npos) {
      columns.push_back(rest);
      break;
    }
    columns.push_back(rest.substr(0, at));
    rest = rest.substr(at + 1);
  }
  return columns;
}

// Unlike SplitColumns, a trailing separator does count: "5;" gives 5 and 0. A field of -1 is kept
// as -1, which ColWidth reads as "no width set".
std::vector<int16_t> ParseColWidths(const std::string& text) {
  std::vector<int16_t> widths;
  if (text.empty()) return widths;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(';', start);
    const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    widths.push_back(static_cast<int16_t>(std::strtol(field.c_str(), nullptr, 10)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return widths;
}

// ---- The notification sink -------------------------------------------------------------------

class VListModel::Sink final : public com::RefCounted<com::NotifyDBEvents> {
 public:
  explicit Sink(VListModel* model) : RefCounted({com::kIidNotifyDBEvents}), model_(model) {}
  // The connection point may hold a reference that outlives the model, so the model cuts the back
  // pointer before it drops its own reference.
  void Detach() { model_ = nullptr; }
  com::HResult OKToDo(uint32_t) override { return com::kOk; }
  com::HResult Cancelled(uint32_t) override { return com::kOk; }
  com::HResult SyncBefore(uint32_t) override { return com::kOk; }
  com::HResult AboutToDo(uint32_t) override { return com::kOk; }
  com::HResult FailedToDo(uint32_t) override { return com::kOk; }
  com::HResult SyncAfter(uint32_t) override { return com::kOk; }
  com::HResult DidEvent(uint32_t flags) override {
    // Events are handed on only while the binding stands; UnbindCursor sets boundDispid_ to -1,
    // which silences the sink. The work itself is left to whoever handles postDataEvent, which
    // leads to OnDataEvent.
    if (model_ && model_->boundDispid_ == 1 && model_->postDataEvent) model_->postDataEvent(flags);
    return com::kOk;
  }

 private:
  VListModel* model_;
};

VListModel::VListModel() : sink_(new Sink(this)) {}

// The order matters: Unadvise runs while the sink is still held, then the sink loses its model,
// and only then is the model's reference released.
VListModel::~VListModel() {
  UnbindCursor();
  sink_->Detach();
  sink_->Release();
}

// ---- Geometry ---------------------------------------------------------------------------------

Area VListModel::ListArea() const {
  // Bars and headings come off first, the border effect after that. A 200 by 100 window with no
  // headings, no horizontal bar and effect 0 gives 196 by 96, or 180 by 96 with a visible 16 pixel
  // vertical bar.
  const int w = width - (barsExist && vertBarVisible ? scrollBarWidth : 0);
  const int h = height - (hScroll ? scrollBarHeight : 0) - (headingList.empty() ? 0 : rowHeight);
  Area a;
  switch (borderEffect) {
    case 1: a = {3, 2, w - 6, h - 6}; break;
    case 2: a = {3, 2, w - 5, h - 4}; break;
    case 3: a = {2, 1, w - 6, h - 6}; break;
    case 4: a = {4, 3, w - 8, h - 8}; break;
    default: a = {1, 2, w - 4, h - 4}; break;  // 0, and values without an effect of their own
  }
  if (!headingList.empty()) a.top += rowHeight;
  a.width = std::max(0, a.width);
  a.height = std::max(0, a.height);
  return a;
}

// One row directly above the list area. It is meaningful only with headings present, as only then
// does ListArea move its top down by a row.
Area VListModel::HeadingArea() const {
  const Area a = ListArea();
  return {a.left - 1, a.top - rowHeight, a.width + 1, rowHeight};
}

// Counts the full rows plus one for a row cut off at the bottom: a height of 96 with rows of 13
// gives 7 + 1 = 8. The paging and limit formulas subtract that extra row again.
int VListModel::VisibleRows() const { return ListArea().height / std::max(1, rowHeight) + 1; }

// ---- Texts ------------------------------------------------------------------------------------

std::string VListModel::GetItemText(long index) {
  if (const std::string* hit = cache.Lookup(index)) return *hit;
  std::string text;
  if (Bound()) {
    // A failed fetch is not cached, so the next request for this item asks the cursor again.
    if (!FetchCursorRow(index, &text)) return std::string();
  } else {
    if (index < 0 || index >= listCount) return std::string();
    if (view.queryItem) view.queryItem(index, text);
  }
  cache.Store(index, text);
  return text;
}

std::vector<std::string> VListModel::GetItemColumns(long index) {
  if (index < 0 || index >= listCount) return {};
  return SplitColumns(GetItemText(index), colDelim);
}

int16_t VListModel::ColWidth(int column) const {
  // The first source with an answer wins: a set width, then the low 16 bits of the cursor column's
  // size if not negative, then the defaults 255 or 10.
  if (column < static_cast<int>(columnWidthList.size()) && columnWidthList[static_cast<size_t>(column)] != -1)
    return columnWidthList[static_cast<size_t>(column)];
  if (Bound() && column < static_cast<int>(columnSizes_.size())) {
    const auto size = static_cast<int16_t>(columnSizes_[static_cast<size_t>(column)] & 0xFFFF);
    if (size >= 0) return size;
  }
  if (column == 0 && columnWidthList.empty()) return 255;
  return 10;
}

void VListModel::SetColWidth(int column, int16_t value) {
  if (value < -1) value = -1;
  // Columns skipped over are filled with -1 and so stay unset: setting column 2 to 20 on an empty
  // list gives -1, -1, 20. The list is then no longer empty, so an unbound column 0 gets 10
  // instead of 255.
  if (column >= static_cast<int>(columnWidthList.size())) columnWidthList.resize(static_cast<size_t>(column) + 1, -1);
  columnWidthList[static_cast<size_t>(column)] = value;
  Invalidate(false);
}

// An index outside the list, or a ValueCol the item has no column for, gives an empty text.
std::string VListModel::ValueOf(long index) {
  if (index < 0) return std::string();
  const std::vector<std::string> columns = GetItemColumns(index);
  if (valueCol == -1) {
    std::string joined;
    for (size_t k = 0; k < columns.size(); ++k) joined += (k ? colDelim : std::string()) + columns[k];
    return joined;
  }
  if (valueCol < 0 || valueCol >= static_cast<int>(columns.size())) return std::string();
  return columns[static_cast<size_t>(valueCol)];
}

// ---- Binding ----------------------------------------------------------------------------------

void VListModel::UnbindCursor() {
  if (connection_) {
    // A zero cookie means Advise never succeeded, so there is nothing to take back. Unadvise needs
    // the connection point and so comes before the Reset.
    if (cookie_ != 0) connection_->Unadvise(cookie_);
    cookie_ = 0;
    connection_.Reset();
  }
  boundDispid_ = -1;
}

void VListModel::SetSource(com::Unknown* source) {
  source_ = com::ComPtr<com::Unknown>(source);
  if (!source) {
    UnbindCursor();
    return;
  }
  com::ComPtr<com::Cursor> cursor;
  if (com::Succeeded(source->QueryInterface(com::kIidCursor, cursor.PutVoid())) && cursor) {
    // Bind: advise our sink on the cursor's connection point.
    if (connection_) UnbindCursor();
    com::ComPtr<com::ConnectionPointContainer> points;
    if (com::Succeeded(cursor->QueryInterface(com::kIidConnectionPointContainer, points.PutVoid())) && points) {
      com::ComPtr<com::ConnectionPoint> point;
      if (com::Succeeded(points->FindConnectionPoint(com::kIidNotifyDBEvents, reinterpret_cast<com::ConnectionPoint**>(point.PutVoid()))) &&
          point) {
        connection_ = point;
        // Only a successful Advise marks the model as bound and loads the column metadata.
        // Otherwise the half-made connection is dropped below, but the rows are still counted.
        if (com::Succeeded(point->Advise(sink_, &cookie_))) {
          boundDispid_ = 1;
          FetchColumnMetadata(*cursor);
        }
      }
    }
    if (boundDispid_ == -1) UnbindCursor();
    RefreshRowCount();
  }
}

// Fills three parallel arrays indexed by the column's position in the source. A column that is not
// bindable or cannot be read keeps its place with an empty name and a null id, so later columns do
// not shift.
void VListModel::FetchColumnMetadata(com::Cursor& cursor) {
  com::Cursor* raw = nullptr;
  uint32_t n = 0;
  if (com::Failed(cursor.GetColumnsCursor(&raw, &n)) || !raw) return;
  // The call hands over a reference; Adopt takes it without adding another.
  com::ComPtr<com::Cursor> columns = com::ComPtr<com::Cursor>::Adopt(raw);
  // A source claiming far more columns than any table has is not believed.
  n = std::min<uint32_t>(n, 4096);
  columnNames_.assign(n, std::string());
  columnIds_.assign(n, com::NullColumnId());
  columnSizes_.assign(n, 0);
  const std::vector<com::ColumnId> bind = {com::MetadataColumn(com::kMetaName), com::MetadataColumn(com::kMetaColumnId),
                                           com::MetadataColumn(com::kMetaWidth), com::MetadataColumn(com::kMetaBindable)};
  if (com::Failed(columns->SetBindings(bind))) return;
  for (uint32_t i = 0; i < n; ++i) {
    std::vector<std::vector<com::Variant>> rows;
    if (com::Failed(columns->GetNextRows(0, 1, &rows)) || rows.size() != 1 || rows[0].size() != 4) continue;
    const auto& r = rows[0];
    try {
      if (!r[3].ToBool()) continue;
      com::ColumnId id;
      if (!com::ParseColumnIdText(r[1].ToText(), &id)) continue;
      columnNames_[i] = r[0].ToText().substr(0, 128);
      columnIds_[i] = id;
      columnSizes_[i] = r[2].ToLong();
    } catch (const std::exception&) {
      // A conversion may throw after the name or id was already stored, so all three entries go
      // back to the placeholder.
      columnNames_[i].clear();
      columnIds_[i] = com::NullColumnId();
      columnSizes_[i] = 0;
    }
  }
}

// If the source cannot scroll or gives no count, listCount keeps its former value.
void VListModel::RefreshRowCount() {
  if (!source_) return;
  com::ComPtr<com::CursorScroll> scroll;
  if (com::Failed(source_->QueryInterface(com::kIidCursorScroll, scroll.PutVoid())) || !scroll) return;
  com::ComPtr<com::CursorScroll> clone;
  // A clone is moved to the end, so that the source's own cursor keeps its position.
  if (com::Succeeded(scroll->Clone(com::kIidCursorScroll, clone.PutVoid())) && clone)
    clone->Move(com::Bookmark::End, 0, 0, nullptr);
  int64_t count = -1;
  bool full = false;
  if (com::Succeeded(scroll->GetApproximateCount(&count, &full)) && count >= 0) {
    // long has 32 bits on Windows, so a larger count is capped before the cast.
    listCount = static_cast<long>(std::min<int64_t>(count, 0x7FFFFFFF));
    UpdateVertThumb();
  }
}

// Reads one row through a fresh clone and joins its displayed columns into one text that
// SplitColumns can take apart again. False means no text, also when no columns have been chosen
// yet.
bool VListModel::FetchCursorRow(long index, std::string* text) {
  if (displayed_.empty() || index < 0 || !source_) return false;
  com::ComPtr<com::CursorScroll> scroll;
  if (com::Failed(source_->QueryInterface(com::kIidCursorScroll, scroll.PutVoid())) || !scroll) return false;
  com::ComPtr<com::CursorMove> clone;
  if (com::Failed(scroll->Clone(com::kIidCursorMove, clone.PutVoid())) || !clone) return false;
  std::vector<com::ColumnId> bind;
  for (size_t c : displayed_) bind.push_back(columnIds_[c]);
  if (com::Failed(clone->SetBindings(bind))) return false;
  std::vector<std::vector<com::Variant>> rows;
  // The beginning bookmark stands before the first row, so item 0 is at offset 1.
  if (com::Failed(clone->Move(com::Bookmark::Beginning, index + 1, 1, &rows)) || rows.empty()) return false;
  const std::string sep = colDelim.empty() ? std::string() : colDelim.substr(0, 1);
  std::string out;
  for (size_t j = 0; j < displayed_.size(); ++j) {
    std::string value;
    // A value missing from the row still adds an empty column, which keeps the later ones in
    // position.
    if (j < rows[0].size()) {
      const com::Variant& v = rows[0][j].Deref();
      if (v.type() == com::Variant::Type::Text) value = v.ToText();
      else if (!v.IsEmpty()) value = v.Describe();
    }
    out += (j ? sep : std::string()) + value.substr(0, 255);
  }
  *text = out;
  return true;
}

// Turns the field list into column positions in displayed_, in the order written. Separators in a
// row count as one. A name is tried first, ignoring case; only if none matches is a token of
// digits taken as a zero-based position. "Name;2" thus shows the column called Name, then the
// third column, unless some column is itself named "2".
void VListModel::ApplyListDataFields(const std::string& text, bool hasWindow) {
  listDataFields = text;
  if (!source_ || !hasWindow) return;
  displayed_.clear();
  if (text.empty()) {
    for (size_t c = 0; c < columnIds_.size(); ++c)
      if (!(columnIds_[c] == com::NullColumnId())) displayed_.push_back(c);
  } else {
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ',' || text[i] == ';')) ++i;
      size_t j = i;
      while (j < text.size() && text[j] != ',' && text[j] != ';') ++j;
      const std::string token = text.substr(i, j - i);
      i = j;
      if (token.empty()) continue;
      bool found = false;
      for (size_t c = 0; c < columnNames_.size() && !found; ++c) {
        const std::string& name = columnNames_[c];
        if (name.size() == token.size() &&
            std::equal(name.begin(), name.end(), token.begin(), [](char a, char b) {
              return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
          displayed_.push_back(c);
          found = true;
        }
      }
      // At most nine digits are accepted, which keeps stoul within range.
      if (!found && std::all_of(token.begin(), token.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
          token.size() < 10) {
        const size_t value = std::stoul(token);
        if (value < columnNames_.size()) displayed_.push_back(value);
      }
    }
  }
  // Cached texts were joined from the former columns and would otherwise still be shown.
  cache.Clear();
  if (view.repaint) view.repaint();
  Notify({-1});
}

void VListModel::OnDataEvent(uint32_t flags, bool hasWindow) {
  // The event arrives by a posted message, so the source may be gone by now.
  if (!source_) return;
  if (flags & (0x02 | 0x04 | 0x20 | 0x40)) {
    cache.Clear();
    RefreshRowCount();
    if (view.repaint) view.repaint();
  }
  // Both branches can run for one event. Here the columns themselves are read again, so displayed_
  // has to be rebuilt from the stored field list.
  if (flags & (0x08 | 0x10 | 0x80)) {
    com::ComPtr<com::Cursor> cursor;
    if (com::Succeeded(source_->QueryInterface(com::kIidCursor, cursor.PutVoid())) && cursor)
      FetchColumnMetadata(*cursor);
    cache.Clear();
    if (view.repaint) view.repaint();
    ApplyListDataFields(listDataFields, hasWindow);
  }
}

// ---- Selection --------------------------------------------------------------------------------

bool VListModel::IsItemSelected(long i) const {
  // Bit 1 is the committed state. Bit 4 says that a tentative state applies, and bit 2 then holds
  // it. An entry of 5 is thus committed but shown as unselected, and 6 is selected only
  // tentatively.
  const auto it = selectionSet.find(i);
  if (it == selectionSet.end()) return false;
  return (it->second & 4) ? (it->second & 2) != 0 : (it->second & 1) != 0;
}

// Overwrites any tentative bits as well. An unselected item has no entry at all.
void VListModel::SetItemState(long i, bool selected, bool repaint) {
  if (selected) selectionSet[i] = 1;
  else selectionSet.erase(i);
  if (repaint) Redraw(i, selected);
}

// The committed bit survives, so RestoreItemState can go back to it: 1 made tentatively unselected
// becomes 5, and restoring gives 1 again.
void VListModel::SetTentativeState(long i, bool selected, bool repaint) {
  uint32_t& e = selectionSet[i];
  e = (selected ? (e | 2) : (e & ~2u)) | 4;
  if (repaint) Redraw(i, (e & 2) != 0);
}

void VListModel::RestoreItemState(long i, bool repaint) {
  const auto it = selectionSet.find(i);
  if (it == selectionSet.end()) return;
  const bool committed = (it->second & 1) != 0;
  if (committed) it->second = 1;
  else selectionSet.erase(it);
  if (repaint) Redraw(i, committed);
}

void VListModel::DeselectAll(bool repaint) {
  // The indices are copied first because SetItemState erases entries, which would break a loop
  // over the map itself.
  std::vector<long> items;
  for (const auto& [i, flags] : selectionSet) items.push_back(i);
  for (long i : items) SetItemState(i, false, repaint);
}

void VListModel::SelectItem(long i, int flags) {
  current_ = i;
  FocusRect();
  const bool shift = (flags & kShift) != 0, ctrl = (flags & kCtrl) != 0;
  switch (multiSelect) {
    case 1:
      SetItemState(i, !IsItemSelected(i), true);
      caret = anchor_ = i;
      break;
    case 2:
      ctrlDragActive_ = ctrl;
      // Without an anchor there is nothing to extend from, and Shift acts like a plain press.
      if (shift && anchor_ != -1) {
        ExtendRange(i, false);
        return;  // it draws the focus rectangle itself
      }
      if (ctrl) {
        SetItemState(i, !IsItemSelected(i), true);
        anchor_ = caret = rangeLow_ = rangeHigh_ = i;
      } else {
        DeselectAll(true);
        SetItemState(i, true, true);
        caret = rangeLow_ = rangeHigh_ = anchor_ = i;
      }
      break;
    default:
      if (anchor_ != -1) SetItemState(anchor_, false, true);
      SetItemState(i, true, true);
      anchor_ = caret = i;
      break;
  }
  FocusRect();
}

// Moves the far end of the range to i while the anchor stays, giving entered items the anchor's
// state and touching only those between the old and new ends. With anchor 5, going to 8 enters 5
// to 8; going on to 3 leaves 8, 7 and 6 and enters 5, 4 and 3. With ctrl the changes are tentative
// and items left behind regain their committed state; without it they are deselected. The caller
// has already toggled the focus rectangle once, so this toggles it only once.
void VListModel::ExtendRange(long i, bool ctrl) {
  const bool s = IsItemSelected(anchor_);
  auto leave = [&](long item) { ctrl ? RestoreItemState(item, true) : SetItemState(item, false, true); };
  auto enter = [&](long item) { ctrl ? SetTentativeState(item, s, true) : SetItemState(item, s, true); };
  if (i == anchor_) {
    while (rangeLow_ < anchor_) leave(rangeLow_++);
    while (rangeHigh_ > anchor_) leave(rangeHigh_--);
  } else {
    const long lo = std::min(anchor_, i), hi = std::max(anchor_, i);
    while (rangeLow_ > lo) enter(rangeLow_--);
    while (rangeLow_ < lo) leave(rangeLow_++);
    while (rangeHigh_ > hi) leave(rangeHigh_--);
    while (rangeHigh_ < hi) enter(rangeHigh_++);
    enter(i);
    ctrl ? SetTentativeState(anchor_, s, true) : SetItemState(anchor_, s, true);
  }
  caret = i;
  Notify({17});
  FocusRect();
}

// Only y counts. With a top of 2, rows of 13 and topIndex 10, y = 30 gives 28 / 13 + 10 = 12, or
// -1 if the list has only 12 items.
long VListModel::HitTest(int, int y) const {
  const Area a = ListArea();
  const int dy = y - a.top;
  if (dy < 0 || dy >= a.height) return -1;
  const long item = dy / std::max(1, rowHeight) + topIndex;
  return item < listCount ? item : -1;
}

// ---- Scrolling --------------------------------------------------------------------------------

long VListModel::MaxTop() const { return std::max(0L, listCount - VisibleRows() + 1); }

int VListModel::MaxOffset() const { return std::max(0, maxRowWidth - ListArea().width); }

void VListModel::ScrollTo(long t) {
  if (!barsExist) return;
  topIndex = t < 0 ? 0 : std::min(t, MaxTop());
  UpdateVertThumb();
  Invalidate(false);
}

// Also pulls topIndex back into range after the list or window has changed. The thumb runs from 0
// to 100: 20 items and 8 visible rows leave a span of 13, so topIndex 6 gives 46 and 13 gives 100.
void VListModel::UpdateVertThumb() {
  topIndex = std::clamp(topIndex, 0L, MaxTop());
  const long span = listCount - VisibleRows() + 1;
  vertThumb = span <= 0 ? 0 : static_cast<int>(static_cast<int64_t>(topIndex) * 100 / span);
}

void VListModel::SetHorzOffset(int o) {
  if (!barsExist) return;
  const int before = horzOffset;
  horzOffset = o < 0 ? 0 : std::min(o, MaxOffset());
  UpdateHorzThumb();
  if (horzOffset != before) Invalidate(false);
}

void VListModel::UpdateHorzThumb() {
  // The clamp must come first: a nonzero offset then proves MaxOffset is above zero, and the
  // division is sound.
  horzOffset = std::clamp(horzOffset, 0, MaxOffset());
  horzThumb = horzOffset != 0 ? horzOffset * 100 / MaxOffset() : 0;
}

void VListModel::VertScroll(Scroll what, int position) {
  // A page is one less than VisibleRows, leaving out the cut-off row. Track reverses the thumb
  // formula: position 50 over a span of 13 scrolls to 6. ScrollTo clamps every target.
  const long rows = VisibleRows();
  switch (what) {
    case Scroll::LineUp: ScrollTo(topIndex - 1); break;
    case Scroll::LineDown: ScrollTo(topIndex + 1); break;
    case Scroll::PageUp: ScrollTo(topIndex - rows + 1); break;
    case Scroll::PageDown: ScrollTo(topIndex + rows - 1); break;
    case Scroll::Track: ScrollTo(static_cast<long>(static_cast<int64_t>(position) * (listCount - rows + 1) / 100)); break;
    case Scroll::Top: ScrollTo(0); break;
    case Scroll::Bottom: ScrollTo(listCount - rows + 1); break;
  }
}

void VListModel::HorzScroll(Scroll what, int position) {
  const int w = ListArea().width;
  switch (what) {
    case Scroll::LineUp: SetHorzOffset(horzOffset - avgCharWidth); break;
    case Scroll::LineDown: SetHorzOffset(horzOffset + avgCharWidth); break;
    case Scroll::PageUp: SetHorzOffset(horzOffset - w); break;
    case Scroll::PageDown: SetHorzOffset(horzOffset + w); break;
    case Scroll::Track: SetHorzOffset(position * (maxRowWidth - w) / 100); break;
    case Scroll::Top: SetHorzOffset(0); break;
    case Scroll::Bottom: SetHorzOffset(maxRowWidth - w); break;
  }
}

// ---- Input ------------------------------------------------------------------------------------

bool VListModel::KeyDown(Key key, int flags, bool* click) {
  *click = false;
  const long rows = VisibleRows();
  switch (key) {
    case Key::PageUp: ScrollTo(topIndex - rows + 1); return false;
    case Key::PageDown: ScrollTo(topIndex + rows - 1); return false;
    case Key::Up:
      // At either end the key is consumed without a click. An empty list stops here too, with
      // caret at 0 and the last index at -1.
      if (caret == 0) return true;
      --caret;
      if (caret < topIndex) {
        --topIndex;
        UpdateVertThumb();
        Invalidate(false);
      }
      break;
    case Key::Down:
      if (caret >= listCount - 1) return true;
      ++caret;
      if (caret > topIndex + rows - 1) {
        ++topIndex;
        UpdateVertThumb();
        Invalidate(false);
      }
      break;
    default: return false;
  }
  SelectItem(caret, flags);
  listIndex = caret;
  Notify({17, 7, -1});
  *click = true;
  return true;
}

bool VListModel::MousePress(int x, int y, int flags) {
  const long i = HitTest(x, y);
  if (i == -1) return false;
  // Outside extended mode, pressing an already selected item changes nothing yet. It is
  // remembered, and MouseRelease deselects it only if the button comes up over the same item.
  if (!IsItemSelected(i) || multiSelect == 2) SelectItem(i, flags);
  else pendingDeselect_ = i;
  return true;
}

void VListModel::MouseMove(int x, int y, int flags) {
  const long i = HitTest(x, y);
  // Moves within the caret's item are ignored, so each step of a drag is handled once.
  if (i == -1 || i == caret) return;
  FocusRect();
  switch (multiSelect) {
    case 1: caret = i; break;
    case 2: ExtendRange(i, (flags & kCtrl) != 0); return;
    default:
      SetItemState(current_, false, true);
      SetItemState(i, true, true);
      current_ = caret = anchor_ = i;
      break;
  }
  FocusRect();
}

void VListModel::MouseRelease(int x, int y) {
  const long i = HitTest(x, y);
  if (ctrlDragActive_) {
    for (auto it = selectionSet.begin(); it != selectionSet.end();)
      if (it->second & 1) ++it;
      else it = selectionSet.erase(it);
    ctrlDragActive_ = false;
  }
  // A release over no item records nothing.
  if (i == -1) {
    pendingDeselect_ = -1;
    return;
  }
  listIndex = i;
  if (multiSelect == 2) {
    // Extended: the committed selection (Shift ranges, Ctrl toggles) stays; the released
    // item becomes ListIndex and the caret.
    pendingDeselect_ = -1;
  } else {
    if (multiSelect == 0) DeselectAll(true);
    SetItemState(listIndex, pendingDeselect_ != listIndex, true);
    pendingDeselect_ = -1;
  }
  caret = listIndex;
  FocusRect();
  Notify({17, 7, -1});
}

// ---- Puts ---------------------------------------------------------------------------------------

void VListModel::PutListCount(long count) {
  listCount = count;
  if (!barsExist) return;
  const long rows = VisibleRows();
  // The first index below the fully shown rows. With 8 visible rows and topIndex 13 this is 20; if
  // the count drops to 15, the list scrolls to 8 and keeps its bar.
  const long e = topIndex + rows - 1;
  const bool before = vertBarVisible;
  if (listCount >= e) {
    vertBarVisible = true;
    UpdateVertThumb();
  } else if (listCount - rows + 1 < 0) {
    ScrollTo(0);
    vertBarVisible = false;
  } else {
    ScrollTo(listCount - rows + 1);
    vertBarVisible = true;
  }
  if (before != vertBarVisible && view.barsChanged) view.barsChanged();
  Invalidate(true);
}

void VListModel::PutListIndex(long v) {
  if (multiSelect == 0) {
    const long rows = VisibleRows();
    if (topIndex > v) topIndex = v;
    else if (topIndex + rows < v) topIndex = v - rows + 2;
    listIndex = v;
    ScrollTo(topIndex);
    Notify({-1});
  }
  Notify({7, 17});
}

void VListModel::PutTopIndex(long v) {
  ScrollTo(v);
  Notify({-1});
  Invalidate(false);
}

// Compares item by item and stops at the first match. Each text not in the cache costs a cursor
// read or a QueryItem event, so a long list can be slow.
bool VListModel::PutValue(const std::string& text) {
  for (long j = 0; j < listCount; ++j) {
    const std::vector<std::string> columns = GetItemColumns(j);
    std::string candidate;
    if (valueCol == -1) {
      for (size_t k = 0; k < columns.size(); ++k) candidate += (k ? colDelim : std::string()) + columns[k];
    } else if (valueCol >= 0 && valueCol < static_cast<int>(columns.size())) {
      candidate = columns[static_cast<size_t>(valueCol)];
    } else {
      // An item without the chosen column never matches, not even an empty search text. That
      // differs from comparing with ValueOf, which returns an empty text here.
      continue;
    }
    if (candidate == text) {
      // PutListIndex leaves selectionSet alone; SelectItem is what selects the item.
      PutListIndex(j);
      SelectItem(j, 0);
      return true;
    }
  }
  return false;
}

void VListModel::Clear() {
  cache.Clear();
  // Without an anchor, the next single selection has no former item to deselect, and Shift starts
  // a new range. The item count and the selection set are not touched here.
  anchor_ = -1;
  topIndex = 0;
  caret = 0;
}

}  // namespace tw::brvlist
