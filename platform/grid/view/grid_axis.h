// Pixel geometry of one axis (the rows or the columns) of the sheet a grid view shows:
// the size of every item, the frozen items that never scroll, the heading before them,
// and the first scrolled item. Items count from 1; a hidden item has size 0.
//
// Along the axis the view shows, in order: the heading (HeadingExtent pixels), the
// frozen items 1..Frozen() one after another, then the scrolled items from Top() on.
#pragma once

#include <vector>

#include "platform/basic/types.h"

namespace tw {

class GridAxis {
 public:
  // sizes[i - 1] is the size of item i in pixels (0 = hidden). The frozen count is
  // clamped to the item count. The scroll position is kept as far as it still fits.
  void Build(const std::vector<int>& sizes, Long frozen, int heading_extent);

  Long Count() const { return count_; }
  Long Frozen() const { return frozen_; }
  int HeadingExtent() const { return heading_; }
  int Size(Long item) const;                 // 0 for hidden or out of range
  int Offset(Long item) const;               // from the start of item 1 (item Count()+1: the total)
  int FrozenExtent() const { return Offset(frozen_ + 1); }
  int Total() const { return Offset(count_ + 1); }

  // ---- Scrolling: the scrolled part shows the visible items after the frozen ones,
  // from the ScrollIndex()-th of them (0-based) on.
  const std::vector<Long>& ScrollItems() const { return scroll_items_; }
  int ScrollIndex() const { return scroll_index_; }
  void SetScrollIndex(int index);            // clamped to 0..ScrollItems().size()-1
  Long Top() const;                          // the first scrolled item shown (Count()+1 when none)
  // The largest scroll index that still fills `extent` pixels of view (the whole view
  // along the axis, heading and frozen items included) with items.
  int MaxScrollIndex(int extent) const;
  // Scroll index whose first item is `item` or the next visible one after it.
  int ScrollIndexOf(Long item) const;
  // Scrolls as little as needed for a scrolled item to lie wholly in `extent` (as far as
  // it fits); frozen, hidden and unknown items leave the scroll position alone.
  void Reveal(Long item, int extent);

  // ---- View coordinates (0 = the view's start edge).
  // Start of the item in the view, or -1 when the item is not in the shown part
  // (hidden, or a scrolled item before Top()). Items after the view's end get their
  // position beyond it.
  int Position(Long item) const;
  // Start of the pane an item belongs to and that pane's first shown item: frozen items
  // lie in the frozen pane (start HeadingExtent, first item 1), the others in the
  // scrolled pane (start HeadingExtent + FrozenExtent, first item Top()).
  int PaneStart(Long item) const;
  Long PaneFirst(Long item) const;
  // Position of any item relative to its pane's first item, also for items before it
  // (negative): for drawing pieces that reach in from outside the view.
  int PanePosition(Long item) const;
  // The item at view coordinate `pos`: 0 in the heading, Count()+1 past the last item,
  // otherwise a visible item (never a hidden one).
  Long ItemAt(int pos) const;
  // The last item whose start lies before `extent` in the scrolled pane (Top()-1 when none).
  Long LastShown(int extent) const;
  // Number of scrolled items wholly inside `extent` (at least 1 when any is shown).
  int WholeScrolledItems(int extent) const;

  // The visible item after / before `item` (stepping over hidden ones), or `item` itself
  // when there is none in that direction.
  Long NextVisible(Long item, int step) const;
  Long FirstVisibleFrom(Long item) const;  // first visible item >= item (Count()+1 when none)

 private:
  Long SearchItem(int offset, Long first, Long last) const;

  Long count_ = 0;
  Long frozen_ = 0;
  int heading_ = 0;
  std::vector<int> offsets_{0, 0};  // offsets_[i] = start of item i; [count_+1] = total
  std::vector<Long> scroll_items_;  // visible items after the frozen ones
  int scroll_index_ = 0;
};

}  // namespace tw
