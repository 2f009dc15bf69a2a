/*
 * Turns a list of item sizes into running offsets, and from them answers where an item lies and
 * which item lies at a pixel. Build fills the offsets and the list of visible unfrozen items; the
 * other methods work from these two. The scroll position is an index into that list, so a hidden
 * item can't become the top one. Offsets never decrease, which is what lets the lookups use binary
 * search. After a size changes, Build must run again.
 */
#include "platform/grid/view/grid_axis.h"

#include <algorithm>

namespace tw {

void GridAxis::Build(const std::vector<int>& sizes, Long frozen, int heading_extent) {
  // The top item is remembered by its number, since hiding or freezing items shifts the scroll
  // indexes. It must be read before the old list is cleared below.
  const Long top_before = scroll_items_.empty() ? 0 : Top();
  count_ = static_cast<Long>(sizes.size());
  frozen_ = std::clamp<Long>(frozen, 0, count_);
  heading_ = std::max(0, heading_extent);
  // Slot 0 is padding and the last slot holds the total: sizes 10, 0, 20 give 0, 0, 10, 10, 30.
  offsets_.assign(static_cast<size_t>(count_) + 2, 0);
  scroll_items_.clear();
  int at = 0;
  for (Long i = 1; i <= count_; ++i) {
    offsets_[static_cast<size_t>(i)] = at;
    const int size = std::max(0, sizes[static_cast<size_t>(i - 1)]);
    if (i > frozen_ && size > 0) scroll_items_.push_back(i);
    at += size;
  }
  offsets_[static_cast<size_t>(count_) + 1] = at;
  scroll_index_ = top_before > 0 ? ScrollIndexOf(top_before) : 0;
  SetScrollIndex(scroll_index_);
}

int GridAxis::Size(Long item) const {
  if (item < 1 || item > count_) return 0;
  return offsets_[static_cast<size_t>(item) + 1] - offsets_[static_cast<size_t>(item)];
}

int GridAxis::Offset(Long item) const {
  item = std::clamp<Long>(item, 1, count_ + 1);
  return offsets_[static_cast<size_t>(item)];
}

void GridAxis::SetScrollIndex(int index) {
  const int last = std::max(0, static_cast<int>(scroll_items_.size()) - 1);
  scroll_index_ = std::clamp(index, 0, last);
}

Long GridAxis::Top() const {
  if (scroll_items_.empty()) return count_ + 1;
  return scroll_items_[static_cast<size_t>(scroll_index_)];
}

int GridAxis::MaxScrollIndex(int extent) const {
  if (scroll_items_.empty()) return 0;
  const int avail = extent - heading_ - FrozenExtent();
  const int last = static_cast<int>(scroll_items_.size()) - 1;
  if (avail <= 0) return last;
  // With a total of 100 and 30 pixels available this is 70: from the first item starting at 70 or
  // later, all the rest fits.
  const int want = Total() - avail;  // the first shown item must start at or after this
  auto it = std::lower_bound(scroll_items_.begin(), scroll_items_.end(), want,
                             [this](Long item, int v) { return Offset(item) < v; });
  return std::min(last, static_cast<int>(it - scroll_items_.begin()));
}

int GridAxis::ScrollIndexOf(Long item) const {
  auto it = std::lower_bound(scroll_items_.begin(), scroll_items_.end(), item);
  const int last = std::max(0, static_cast<int>(scroll_items_.size()) - 1);
  return std::min(last, static_cast<int>(it - scroll_items_.begin()));
}

void GridAxis::Reveal(Long item, int extent) {
  if (item <= frozen_ || item > count_ || Size(item) == 0 || scroll_items_.empty()) return;
  const int own_index = ScrollIndexOf(item);
  if (item < Top()) {
    scroll_index_ = own_index;
    return;
  }
  const int avail = extent - heading_ - FrozenExtent();
  const int end = Offset(item + 1);
  if (end - Offset(Top()) <= avail) return;
  // Looks for the earliest top item that lets this one end inside the view. The limit to own_index
  // matters for an item larger than the room: it is then shown from its start instead of being
  // scrolled past.
  auto it = std::lower_bound(scroll_items_.begin(), scroll_items_.end(), end - avail,
                             [this](Long i, int v) { return Offset(i) < v; });
  scroll_index_ = std::min(own_index, static_cast<int>(it - scroll_items_.begin()));
  SetScrollIndex(scroll_index_);
}

int GridAxis::Position(Long item) const {
  if (item < 1 || item > count_ || Size(item) == 0) return -1;
  if (item <= frozen_) return heading_ + Offset(item);
  const Long top = Top();
  if (top > count_ || item < top) return -1;
  return heading_ + FrozenExtent() + Offset(item) - Offset(top);
}

int GridAxis::PaneStart(Long item) const { return item <= frozen_ ? heading_ : heading_ + FrozenExtent(); }

Long GridAxis::PaneFirst(Long item) const { return item <= frozen_ ? 1 : Top(); }

int GridAxis::PanePosition(Long item) const {
  return PaneStart(item) + Offset(item) - Offset(PaneFirst(item));
}

Long GridAxis::SearchItem(int offset, Long first, Long last) const {
  auto begin = offsets_.begin() + first;
  auto end = offsets_.begin() + last + 1;
  // upper_bound steps past equal offsets, so a hidden item, which starts where the next one does,
  // is not returned: with sizes 10, 0, 20, pixel 10 gives item 3, not 2.
  auto it = std::upper_bound(begin, end, offset);
  Long item = static_cast<Long>(it - offsets_.begin()) - 1;
  return std::max(first, item);
}

Long GridAxis::ItemAt(int pos) const {
  if (pos < heading_) return 0;
  const int p = pos - heading_;
  if (p < FrozenExtent()) return SearchItem(p, 1, frozen_);
  const Long top = Top();
  if (top > count_) return count_ + 1;
  const int q = p - FrozenExtent() + Offset(top);
  if (q >= Total()) return count_ + 1;
  return SearchItem(q, top, count_);
}

Long GridAxis::LastShown(int extent) const {
  const Long top = Top();
  if (top > count_ || extent - 1 < heading_ + FrozenExtent()) return top - 1;
  const Long item = ItemAt(extent - 1);
  return item > count_ ? count_ : item;
}

int GridAxis::WholeScrolledItems(int extent) const {
  const int avail = extent - heading_ - FrozenExtent();
  const Long top = Top();
  if (top > count_) return 0;
  int n = 0;
  for (size_t k = static_cast<size_t>(scroll_index_); k < scroll_items_.size(); ++k) {
    if (Offset(scroll_items_[k] + 1) - Offset(top) > avail) break;
    ++n;
  }
  return std::max(1, n);
}

Long GridAxis::NextVisible(Long item, int step) const {
  // The sign of step is the direction; it must not be 0, or the loop would stay on a hidden item.
  for (Long i = item + step; i >= 1 && i <= count_; i += step)
    if (Size(i) > 0) return i;
  return item;
}

Long GridAxis::FirstVisibleFrom(Long item) const {
  for (Long i = std::max<Long>(1, item); i <= count_; ++i)
    if (Size(i) > 0) return i;
  return count_ + 1;
}

}  // namespace tw
