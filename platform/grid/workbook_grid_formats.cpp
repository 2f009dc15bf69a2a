// Formats of the workbook grid: the interned style table and the formatting of the
// selection (number format, font, alignment, fill, borders, protection).
#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <cstdint>

#include "platform/grid/number_format.h"

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// The interning key of a style: every field's bytes, the texts with their lengths (a
// style is interned for every formatted cell a workbook export writes, so the key is
// built without streams).
String grid_detail::StyleKey(const GridStyle& s) {
  // A field added to GridStyle must be added here too. Otherwise two styles that differ in that
  // field alone get the same key, and InternStyle hands the second one the first one's id.
  String k;
  k.reserve(s.number_format.size() + s.font_name.size() + 96);
  auto text = [&k](const String& t) {
    // The length goes before the text so that neighbouring texts cannot run together: "ab" then
    // "c" would otherwise give the same bytes as "a" then "bc".
    const auto n = static_cast<std::uint32_t>(t.size());
    k.append(reinterpret_cast<const char*>(&n), sizeof n);
    k += t;
  };
  auto bytes = [&k](const auto& v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
  text(s.number_format);
  text(s.font_name);
  bytes(s.font_size);
  const char flags[] = {static_cast<char>(s.bold), static_cast<char>(s.italic), static_cast<char>(s.underline),
                        static_cast<char>(s.word_wrap), static_cast<char>(s.locked), static_cast<char>(s.hidden)};
  k.append(flags, sizeof flags);
  for (int v : {static_cast<int>(s.font_color), s.h_align, s.v_align, s.orientation, s.fill_pattern,
                static_cast<int>(s.fill_fore), static_cast<int>(s.fill_back)})
    bytes(v);
  // Each edge is appended field by field, not as a whole struct, so that any padding bytes stay
  // out of the key; they could differ between equal styles.
  for (const GridBorderEdge* e : {&s.border_left, &s.border_right, &s.border_top, &s.border_bottom}) {
    bytes(e->style);
    bytes(e->color);
  }
  return k;
}

// ---------------------------------------------------------------------------------------
// Styles

std::uint32_t WorkbookGrid::InternStyle(const GridStyle& style) {
  String key = StyleKey(style);
  auto it = style_index_.find(key);
  if (it != style_index_.end()) return it->second;
  // Taken before the push: the current size is the index the new style is about to get.
  auto id = static_cast<std::uint32_t>(styles_.size());
  styles_.push_back(style);
  // pictures_ runs parallel to styles_: the same id indexes both, so whatever adds to one must add
  // to the other.
  pictures_.push_back(CachedNumberPicture(style.number_format));
  style_index_.emplace(std::move(key), id);
  return id;
}

// An id outside the table falls back to style 0, so the table must hold at least that default
// entry before the first call.
const GridStyle& WorkbookGrid::StyleById(std::uint32_t id) const {
  if (id >= styles_.size()) return styles_[0];
  return styles_[id];
}

const GridStyle& WorkbookGrid::CellStyle(Long row, Long col) const {
  return StyleById(Cur().EffectiveStyleId(row, col));
}

void WorkbookGrid::SetCellStyleId(Long sheet, Long row, Long col, std::uint32_t style) {
  CheckCell(row, col);
  // kInheritStyle is let through although it is no index into the table: it marks a cell that has
  // no style of its own and takes its look from its row, column or sheet.
  if (style != kInheritStyle && style >= styles_.size()) BadArgument();
  SheetAt(sheet).CellForWrite(row, col)->style = style;
  Touch();
}

void WorkbookGrid::SetRowStyleId(Long sheet, Long row, std::uint32_t style) {
  CheckCell(row, 1);
  GridSheet& s = SheetAt(sheet);
  // A row without a style has no entry at all, rather than an entry holding kInheritStyle.
  // ApplyToRange relies on this when it takes the ids in this map as bases.
  if (style == kInheritStyle) s.row_styles_.erase(row);
  else if (style < styles_.size()) s.row_styles_[row] = style;
  else BadArgument();
  Touch();
}

void WorkbookGrid::SetColStyleId(Long sheet, Long col, std::uint32_t style) {
  CheckCell(1, col);
  GridSheet& s = SheetAt(sheet);
  if (style == kInheritStyle) s.col_styles_.erase(col);
  else if (style < styles_.size()) s.col_styles_[col] = style;
  else BadArgument();
  Touch();
}

GridRange WorkbookGrid::Normalized(const GridRange& r, const GridSheet& s) const {
  GridRange n = r;
  // Turns the -1 marks into real bounds and puts the corners in order. On a sheet of 1000 rows,
  // {-1, 3, -1, 2} becomes {1, 2, 1000, 3}.
  if (n.WholeColumns()) { n.row1 = 1; n.row2 = s.max_row_; }
  if (n.WholeRows()) { n.col1 = 1; n.col2 = s.max_col_; }
  if (n.row1 > n.row2) std::swap(n.row1, n.row2);
  if (n.col1 > n.col2) std::swap(n.col1, n.col2);
  return n;
}

// Applies `change` (GridStyle&) to every cell of `range`, whole rows and columns through
// their row and column formats (and every stored cell of them), so that cells written
// later in those rows or columns show the format too.
template <typename Fn>
void WorkbookGrid::ApplyToRange(GridSheet& s, const GridRange& in, Fn&& change) {
  GridRange range = in;
  // An end of -1 is a mark, not a small number, so it is not swapped to the front.
  if (range.row1 > range.row2 && range.row2 != -1) std::swap(range.row1, range.row2);
  if (range.col1 > range.col2 && range.col2 != -1) std::swap(range.col1, range.col2);
  // A block reaching over the whole sheet's width or height counts as whole rows/columns.
  if (!range.WholeRows() && !range.WholeColumns()) {
    bool all_cols = range.col1 <= 1 && range.col2 >= s.max_col_;
    bool all_rows = range.row1 <= 1 && range.row2 >= s.max_row_;
    // On a sheet of 10 columns, rows 2 to 3 over columns 1 to 10 become {2, -1, 3, -1}. The change
    // then goes into two row formats instead of a stored style for each of the 20 cells.
    if (all_cols && all_rows) range = {-1, -1, -1, -1};
    else if (all_cols) range = {range.row1, -1, range.row2, -1};
    else if (all_rows) range = {-1, range.col1, -1, range.col2};
  }
  auto derive = [&](std::uint32_t base) {
    // Works on a copy, because the interned style is shared by every cell with that id. An
    // inherited base starts from style 0.
    GridStyle st = StyleById(base == kInheritStyle ? 0 : base);
    change(st);
    return InternStyle(st);
  };
  // Each distinct base is changed and interned once per call, however many cells share it. This
  // holds only while `change` depends on nothing but the style it is given.
  std::map<std::uint32_t, std::uint32_t> memo;  // base id -> changed id
  auto mapped = [&](std::uint32_t base) {
    auto it = memo.find(base);
    if (it != memo.end()) return it->second;
    std::uint32_t id = derive(base);
    memo.emplace(base, id);
    return id;
  };
  const bool whole_rows = range.WholeRows();
  const bool whole_cols = range.WholeColumns();
  if (whole_rows && whole_cols) {
    s.sheet_style_ = mapped(s.sheet_style_);
    for (auto& [r, id] : s.row_styles_) id = mapped(id);
    for (auto& [c, id] : s.col_styles_) id = mapped(id);
    for (size_t r = 0; r < s.rows_.size(); ++r) {
      // Cells that inherit are left alone: they pick up the change from the row, column or sheet
      // style altered above. Giving them an id here would cut them off from later changes to
      // those.
      for (auto& cell : s.rows_[r]) if (cell.style != kInheritStyle) cell.style = mapped(cell.style);
    }
  } else if (whole_cols) {
    for (Long c = range.col1; c <= range.col2; ++c) {
      CheckCell(1, c);
      // Cells of formatted rows in this column keep their row's look plus the change.
      for (auto& [r, id] : s.row_styles_) {
        // The crossing cell gets a style of its own, built from the row's style if it had none,
        // because the new column format is not merged with the row's.
        GridCell* cell = s.CellForWrite(r, c);
        if (cell->style == kInheritStyle) cell->style = mapped(id);
        else cell->style = mapped(cell->style);
      }
      for (size_t r = 0; r < s.rows_.size(); ++r) {
        // The loop above has already changed this column's cell in formatted rows; without the
        // skip it would be mapped a second time.
        if (s.row_styles_.count(static_cast<Long>(r + 1))) continue;
        auto& row = s.rows_[r];
        // Stored rows differ in length, and a short one may not reach this column. Column 3 sits
        // at index 2, so the row needs at least three cells.
        if (static_cast<size_t>(c) <= row.size()) {
          GridCell& cell = row[static_cast<size_t>(c - 1)];
          if (cell.style != kInheritStyle) cell.style = mapped(cell.style);
        }
      }
      auto it = s.col_styles_.find(c);
      // A column without a format of its own starts from the sheet's style, so the rest of that
      // look is kept under the new entry.
      std::uint32_t base = it != s.col_styles_.end() ? it->second : s.sheet_style_;
      s.col_styles_[c] = mapped(base);
    }
  } else if (whole_rows) {
    for (Long r = range.row1; r <= range.row2; ++r) {
      CheckCell(r, 1);
      for (auto& [c, id] : s.col_styles_) {
        GridCell* cell = s.CellForWrite(r, c);
        if (cell->style == kInheritStyle) {
          auto rit = s.row_styles_.find(r);
          // A row's format wins over a column's where they cross. It is read before the row's own
          // entry is changed at the end of this pass; afterwards the cell would take the change
          // twice.
          cell->style = mapped(rit != s.row_styles_.end() ? rit->second : id);
        } else {
          cell->style = mapped(cell->style);
        }
      }
      if (static_cast<size_t>(r) <= s.rows_.size()) {
        for (size_t c = 0; c < s.rows_[static_cast<size_t>(r - 1)].size(); ++c) {
          if (s.col_styles_.count(static_cast<Long>(c + 1))) continue;
          GridCell& cell = s.rows_[static_cast<size_t>(r - 1)][c];
          if (cell.style != kInheritStyle) cell.style = mapped(cell.style);
        }
      }
      auto it = s.row_styles_.find(r);
      std::uint32_t base = it != s.row_styles_.end() ? it->second : s.sheet_style_;
      s.row_styles_[r] = mapped(base);
    }
  } else {
    // The corners are in order by now, so checking these two covers every cell between them before
    // anything is written.
    CheckCell(range.row1, range.col1);
    CheckCell(range.row2, range.col2);
    for (Long r = range.row1; r <= range.row2; ++r) {
      for (Long c = range.col1; c <= range.col2; ++c) {
        // The cell's visible style, wherever it comes from, becomes the base, so a bold row stays
        // bold in a cell that is only given a new colour.
        std::uint32_t base = s.EffectiveStyleId(r, c);
        s.CellForWrite(r, c)->style = mapped(base);
      }
    }
  }
  Touch();
}

template <typename Fn>
void WorkbookGrid::ApplyToSelection(Fn&& change) {
  GridSheet& s = Cur();
  // `change` is passed on as it is, not forwarded, because each selected range uses it again.
  // Where ranges overlap it runs twice on a cell, so it should set values rather than add to them.
  for (const auto& r : s.selection_) ApplyToRange(s, r, change);
}

// ---------------------------------------------------------------------------------------
// Formats

const GridStyle& WorkbookGrid::ActiveCellStyle() const {
  // The getters below read the active cell alone while the setters write the whole selection, so a
  // mixed selection reports just the active cell's format.
  const GridSheet& s = Cur();
  return StyleById(s.EffectiveStyleId(s.active_row_, s.active_col_));
}

String WorkbookGrid::NumberFormat() const { return ActiveCellStyle().number_format; }

void WorkbookGrid::SetNumberFormat(const String& format) {
  String f = format.empty() ? String("General") : format;
  ApplyToSelection([&](GridStyle& st) { st.number_format = f; });
}

String WorkbookGrid::SelectionFontName() const { return ActiveCellStyle().font_name; }
void WorkbookGrid::SetSelectionFontName(const String& name) {
  ApplyToSelection([&](GridStyle& st) { st.font_name = name; });
}
double WorkbookGrid::SelectionFontSize() const { return ActiveCellStyle().font_size; }
void WorkbookGrid::SetSelectionFontSize(double points) {
  // Written as a negated test so that NaN, which fails every comparison, is refused as well. 409
  // is still accepted, 0 is not.
  if (!(points > 0 && points <= 409)) BadArgument();
  ApplyToSelection([&](GridStyle& st) { st.font_size = points; });
}
bool WorkbookGrid::SelectionFontBold() const { return ActiveCellStyle().bold; }
void WorkbookGrid::SetSelectionFontBold(bool bold) {
  ApplyToSelection([&](GridStyle& st) { st.bold = bold; });
}
bool WorkbookGrid::SelectionFontItalic() const { return ActiveCellStyle().italic; }
void WorkbookGrid::SetSelectionFontItalic(bool italic) {
  ApplyToSelection([&](GridStyle& st) { st.italic = italic; });
}
bool WorkbookGrid::SelectionFontUnderline() const { return ActiveCellStyle().underline; }
void WorkbookGrid::SetSelectionFontUnderline(bool underline) {
  ApplyToSelection([&](GridStyle& st) { st.underline = underline; });
}
void WorkbookGrid::SetSelectionFontColor(GridColor color) {
  ApplyToSelection([&](GridStyle& st) { st.font_color = color; });
}

void WorkbookGrid::AlignSelection(int horizontal, bool word_wrap, int vertical, int orientation) {
  ApplyToSelection([&](GridStyle& st) {
    // An alignment outside its range leaves each cell's own one in place: horizontal 0 changes
    // nothing there. Word wrap and orientation are set in every case.
    if (horizontal >= 1 && horizontal <= 7) st.h_align = horizontal;
    st.word_wrap = word_wrap;
    if (vertical >= 1 && vertical <= 3) st.v_align = vertical;
    st.orientation = orientation;
  });
}

void WorkbookGrid::FillSelection(int pattern, GridColor fore, GridColor back) {
  ApplyToSelection([&](GridStyle& st) {
    st.fill_pattern = pattern;
    st.fill_fore = fore;
    st.fill_back = back;
  });
}

void WorkbookGrid::DrawSelectionBorder(int outline, int left, int right, int top, int bottom, int shade,
                                       GridColor c_outline, GridColor c_left, GridColor c_right,
                                       GridColor c_top, GridColor c_bottom) {
  (void)shade;  // the shade flag has no look of its own here
  GridSheet& s = Cur();
  for (const auto& sel : s.selection_) {
    // Inner edges of every cell.
    if (left >= 0 || right >= 0 || top >= 0 || bottom >= 0) {
      ApplyToRange(s, sel, [&](GridStyle& st) {
        // A negative style means "leave this edge as it is".
        if (left >= 0) st.border_left = {left, c_left};
        if (right >= 0) st.border_right = {right, c_right};
        if (top >= 0) st.border_top = {top, c_top};
        if (bottom >= 0) st.border_bottom = {bottom, c_bottom};
      });
    }
    if (outline >= 0) {
      // Runs after the per-cell edges so that the outline wins on the outer sides. With left 1 and
      // outline 2 on B2:D4, every cell first gets left edge 1, then column B's becomes 2 while C
      // and D keep 1.
      GridRange n = Normalized(sel, s);
      GridBorderEdge e{outline, c_outline};
      // Asks `sel`, not `n`, since normalizing has replaced the -1 marks. If both kinds hold,
      // neither branch below draws an edge.
      if (sel.WholeColumns() || sel.WholeRows()) {
        // The outline of whole rows or columns: their outer sides only.
        if (!sel.WholeRows()) {
          ApplyToRange(s, {-1, n.col1, -1, n.col1}, [&](GridStyle& st) { st.border_left = e; });
          ApplyToRange(s, {-1, n.col2, -1, n.col2}, [&](GridStyle& st) { st.border_right = e; });
        }
        if (!sel.WholeColumns()) {
          ApplyToRange(s, {n.row1, -1, n.row1, -1}, [&](GridStyle& st) { st.border_top = e; });
          ApplyToRange(s, {n.row2, -1, n.row2, -1}, [&](GridStyle& st) { st.border_bottom = e; });
        }
      } else {
        // Four strips, each setting a single edge, so a corner cell collects two of them and a
        // one-cell selection all four.
        ApplyToRange(s, {n.row1, n.col1, n.row2, n.col1}, [&](GridStyle& st) { st.border_left = e; });
        ApplyToRange(s, {n.row1, n.col2, n.row2, n.col2}, [&](GridStyle& st) { st.border_right = e; });
        ApplyToRange(s, {n.row1, n.col1, n.row1, n.col2}, [&](GridStyle& st) { st.border_top = e; });
        ApplyToRange(s, {n.row2, n.col1, n.row2, n.col2}, [&](GridStyle& st) { st.border_bottom = e; });
      }
    }
  }
}

void WorkbookGrid::ProtectSelection(bool locked, bool hidden) {
  ApplyToSelection([&](GridStyle& st) {
    // The locked flag alone stops no typing: UserEdit refuses a cell only when its sheet is locked
    // too.
    st.locked = locked;
    st.hidden = hidden;
  });
}

}  // namespace tw
