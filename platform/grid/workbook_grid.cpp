// The workbook grid: construction, reset and the sheets of a book.
// The other concerns of WorkbookGrid live in workbook_grid_*.cpp beside this file.
#include "platform/grid/workbook_grid.h"

#include <algorithm>

#include "platform/grid/number_format.h"
#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// The list outlives every book: a book kept in a static of its own (a cache of sheets) is
// destroyed at exit after any static made later, and takes itself off the list then.
std::set<const WorkbookGrid*>& grid_detail::LiveBooks() {
  static auto* books = new std::set<const WorkbookGrid*>;
  return *books;
}

// ---------------------------------------------------------------------------------------
// WorkbookGrid: construction, sheets

WorkbookGrid::WorkbookGrid() {
  Reset();
  // Runs last, so a book joins the list only once it has a sheet and a default style.
  LiveBooks().insert(this);
}

WorkbookGrid::~WorkbookGrid() { LiveBooks().erase(this); }

// Event handlers, column rules, the shown-only flag and the last user change stay as they were.
void WorkbookGrid::Reset() {
  sheets_.clear();
  sheets_.push_back(std::make_unique<GridSheet>());
  sheets_.back()->name_ = "Sheet1";
  sheets_.back()->selected_ = true;
  current_ = 1;
  // Styles, pictures and the index are rebuilt together because a style id is a position in the
  // first two. The old sheets are already gone, so no cell keeps an id from the old table.
  styles_.assign(1, GridStyle{});
  pictures_.assign(1, CachedNumberPicture(styles_[0].number_format));
  style_index_.clear();
  style_index_.emplace(StyleKey(styles_[0]), 0);
  sheet_tabs_mode_ = 2;
  show_col_heading_ = true;
  show_row_heading_ = true;
  corner_heading_text_.clear();
  col_heading_height_ = 255;
  row_heading_width_ = 600;
  screen_grid_color_ = 0xC0C0C0;
  enter_moves_down_ = true;
  grid_options_.clear();
  print_job_name_.clear();
  modified_ = false;
  scroll_request_ = false;
  recalc_pending_ = false;
  // The revision counts on instead of restarting, so a view holding an older number sees the
  // change.
  Touch();
}

// Unchecked: relies on current_ staying within 1..NumSheets(), which every method that removes
// sheets must restore.
GridSheet& WorkbookGrid::Cur() { return *sheets_[static_cast<size_t>(current_ - 1)]; }
const GridSheet& WorkbookGrid::Cur() const { return *sheets_[static_cast<size_t>(current_ - 1)]; }

void WorkbookGrid::CheckSheet(Long sheet) const {
  if (sheet < 1 || sheet > NumSheets()) RaiseError(kGridErrInvalidArgument, "Invalid sheet number.");
}

GridSheet& WorkbookGrid::SheetAt(Long sheet) {
  CheckSheet(sheet);
  return *sheets_[static_cast<size_t>(sheet - 1)];
}

const GridSheet& WorkbookGrid::SheetData(Long sheet) const {
  CheckSheet(sheet);
  return *sheets_[static_cast<size_t>(sheet - 1)];
}

// Tests the fixed limits of the grid, not the sheet's shown MaxRow and MaxCol.
void WorkbookGrid::CheckCell(Long row, Long col) const {
  if (row < 1 || row > kMaxGridRows || col < 1 || col > kMaxGridCols) BadReference();
}

void WorkbookGrid::Touch() { ++revision_; }

// A write made while a handler runs moves the revision but requests no recalculation event, which
// prevents re-entry.
void WorkbookGrid::ContentChanged() {
  ++revision_;
  if (event_depth_ == 0) recalc_pending_ = true;
}

namespace {
// Names are compared without regard to case. With "Sheet1" and "sheet3" present and start 3,
// "Sheet3" counts as used and the result is "Sheet4".
String UniqueSheetName(const std::vector<std::unique_ptr<GridSheet>>& sheets, Long start) {
  for (Long k = start;; ++k) {
    String name = "Sheet" + std::to_string(k);
    bool used = false;
    for (auto& s : sheets) if (Upper(s->Name()) == Upper(name)) used = true;
    if (!used) return name;
  }
}
}  // namespace

void WorkbookGrid::SetNumSheets(Long count) {
  if (count < 1 || count > 256) BadArgument();
  while (NumSheets() < count) {
    auto s = std::make_unique<GridSheet>();
    s->name_ = UniqueSheetName(sheets_, NumSheets() + 1);
    sheets_.push_back(std::move(s));
  }
  while (NumSheets() > count) sheets_.pop_back();
  // If the current sheet was cut off, the last remaining one becomes current.
  if (current_ > count) current_ = count;
  ContentChanged();
}

void WorkbookGrid::SetSheet(Long sheet) {
  CheckSheet(sheet);
  if (current_ != sheet) {
    current_ = sheet;
    Touch();
  }
}

String WorkbookGrid::SheetName(Long sheet) const { return SheetData(sheet).name_; }

void WorkbookGrid::SetSheetName(Long sheet, const String& name) {
  if (name.empty()) BadArgument();
  SheetAt(sheet).name_ = name;
  Touch();
}

// A position of NumSheets() + 1 appends.
void WorkbookGrid::AddSheets(Long position, Long count) {
  if (position < 1 || position > NumSheets() + 1 || count < 1 || NumSheets() + count > 256) BadArgument();
  for (Long i = 0; i < count; ++i) {
    auto s = std::make_unique<GridSheet>();
    s->name_ = UniqueSheetName(sheets_, NumSheets() + 1);
    // Adding i keeps the new sheets in the order they were named.
    sheets_.insert(sheets_.begin() + (position - 1 + i), std::move(s));
  }
  // Keeps the same sheet current: with sheet 3 current, two sheets added at position 2 make it 5.
  if (current_ >= position) current_ += count;
  ContentChanged();
}

void WorkbookGrid::RemoveSheets(Long first, Long count) {
  // Refusing to remove as many sheets as exist keeps at least one in the book.
  if (first < 1 || count < 1 || first + count - 1 > NumSheets() || count >= NumSheets()) BadArgument();
  sheets_.erase(sheets_.begin() + (first - 1), sheets_.begin() + (first - 1 + count));
  // Removing sheets 2 and 3 of 5 turns current 4 into 2, the same sheet. If the current sheet was
  // itself removed, the one now at `first` takes over, or the last: removing 4 and 5 of 5 gives
  // min(4, 3) = 3.
  if (current_ >= first + count) current_ -= count;
  else if (current_ >= first) current_ = std::min(first, NumSheets());
  ContentChanged();
}

bool WorkbookGrid::SheetIsSelected(Long sheet) const { return SheetData(sheet).selected_; }

// Changes this sheet's flag alone; the current sheet and the other flags stay.
void WorkbookGrid::SetSheetIsSelected(Long sheet, bool selected) {
  SheetAt(sheet).selected_ = selected;
  Touch();
}

}  // namespace tw
