// The clipboard of the workbook grid: the process-wide clipboard, copy, cut and paste.
#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <mutex>

#include "platform/grid/number_format.h"
#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

namespace {

// The process-wide in-process clipboard and the one in use.
class InProcessClipboard : public GridClipboard {
 public:
  void SetText(const String& text) override { text_ = text; }
  String Text() const override { return text_; }

 private:
  String text_;
};

// Guards the slot below. As a function-local static it is built on first use, so it does not
// depend on the initialization order of other globals.
std::mutex& ClipboardMutex() {
  static std::mutex m;
  return m;
}
// Starts out with an in-process clipboard and is never set to null, which CurrentGridClipboard
// relies on when it dereferences it. Callers hold ClipboardMutex while they touch it.
std::shared_ptr<GridClipboard>& ClipboardSlot() {
  static std::shared_ptr<GridClipboard> slot = std::make_shared<InProcessClipboard>();
  return slot;
}

}  // namespace

// One rich copy. Both vectors run row by row, so the cell at zero-based (i, j) is element i * cols
// + j in each.
struct WorkbookGrid::Clip {
  String text;  // what was put on the clipboard
  Long rows = 0, cols = 0;
  std::vector<GridCell> cells;     // rows x cols, values
  std::vector<GridStyle> styles;   // rows x cols, effective formats
};

// ---------------------------------------------------------------------------------------
// Clipboard

GridClipboard& CurrentGridClipboard() {
  std::lock_guard<std::mutex> lock(ClipboardMutex());
  return *ClipboardSlot();
}

void SetGridClipboard(std::shared_ptr<GridClipboard> clipboard) {
  std::lock_guard<std::mutex> lock(ClipboardMutex());
  // A null argument puts back a new, empty in-process clipboard, so the slot stays filled.
  ClipboardSlot() = clipboard ? std::move(clipboard) : std::make_shared<InProcessClipboard>();
}

// The block a copy takes: the first selected range, whole rows or columns bounded by the
// used area.
GridRange grid_detail::CopyBlock(const GridSheet& s) {
  GridRange r = s.SelectionRanges().front();
  // The lower bound of 1 keeps the block at least one row high on a sheet with no used rows.
  if (r.WholeColumns()) { r.row1 = 1; r.row2 = std::max<Long>(1, s.LastUsedRow()); }
  if (r.WholeRows()) { r.col1 = 1; r.col2 = std::max<Long>(1, s.LastUsedCol()); }
  // Callers loop from row1 to row2 and take row2 - row1 + 1 as the height, so the corners must be
  // in ascending order.
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return r;
}

GridRange WorkbookGrid::SelectionCopyBlock() const { return CopyBlock(Cur()); }

// Tabs end cells; CR, LF or CRLF ends a row. "a\tb\r\nc" gives {a, b} and {c}: rows may differ in
// length, and empty text gives no rows.
std::vector<std::vector<String>> SplitClipboardText(const String& text) {
  std::vector<std::vector<String>> rows;
  std::vector<String> row;
  String cell;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') { row.push_back(cell); cell.clear(); }
    else if (c == '\r' || c == '\n') {
      // Takes CRLF as one break; counted twice, it would add a row with one empty cell after each
      // line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(cell);
      cell.clear();
      rows.push_back(row);
      row.clear();
    } else {
      cell += c;
    }
  }
  // Keeps a last row that has no line break. After a closing break both are empty, so no extra row
  // appears.
  if (!cell.empty() || !row.empty()) { row.push_back(cell); rows.push_back(row); }
  return rows;
}

void WorkbookGrid::CopyToClipboard() {
  const GridSheet& s = Cur();
  GridRange b = CopyBlock(s);
  auto clip = std::make_unique<Clip>();
  clip->rows = b.row2 - b.row1 + 1;
  clip->cols = b.col2 - b.col1 + 1;
  String text;
  for (Long r = b.row1; r <= b.row2; ++r) {
    for (Long c = b.col1; c <= b.col2; ++c) {
      if (c > b.col1) text += '\t';
      text += Display(s, r, c);
      const GridCell* cell = s.Cell(r, c);
      // A cell that is not stored still gets a blank element, or the row-by-row indexing would
      // shift.
      clip->cells.push_back(cell ? *cell : GridCell{});
      clip->styles.push_back(StyleById(s.EffectiveStyleId(r, c)));
    }
    text += "\r\n";
  }
  // The same string goes to the clip and to the clipboard; a paste compares the two to learn
  // whether the clipboard still holds this copy.
  clip->text = text;
  CurrentGridClipboard().SetText(text);
  // Every grid of the process pastes with formats what any of them copied last.
  SharedClip() = std::shared_ptr<Clip>(clip.release());
}

bool WorkbookGrid::AnyLocked(const GridRange& block) const {
  const GridSheet& s = Cur();
  if (!s.locked_) return false;
  for (Long r = block.row1; r <= block.row2; ++r)
    for (Long c = block.col1; c <= block.col2; ++c)
      if (StyleById(s.EffectiveStyleId(r, c)).locked) return true;
  return false;
}

void WorkbookGrid::CutToClipboard() {
  GridRange b = CopyBlock(Cur());
  // Tested before the clipboard or any cell is changed.
  if (AnyLocked(b)) LockedCells();
  CopyToClipboard();
  ClearCells(b.row1, b.col1, b.row2, b.col2, kClearValues);
}

// Row 0 means the top left of the selection. With user false, a pasted text "5%" is stored as the
// number 0.05 instead of staying text.
void WorkbookGrid::PasteFromClipboard() { PasteAt(0, 0, false); }

void WorkbookGrid::PasteAt(Long row, Long col, bool user) {
  GridSheet& s = Cur();
  if (row == 0) {
    GridRange b = CopyBlock(s);
    row = b.row1;
    col = b.col1;
  }
  String text = CurrentGridClipboard().Text();
  std::shared_ptr<Clip> clip = SharedClip();
  // On a match the copied cells are used instead of their displayed text, so 1.2345 shown as
  // "1.23" pastes as 1.2345.
  const bool rich = clip && clip->text == text;
  Long nrows, ncols;
  std::vector<std::vector<String>> parsed;
  if (rich) {
    nrows = clip->rows;
    ncols = clip->cols;
  } else {
    parsed = SplitClipboardText(text);
    nrows = static_cast<Long>(parsed.size());
    ncols = 0;
    // The widest row sets the width; shorter rows are filled up below with empty entries, which
    // clear the cells they land on.
    for (auto& r : parsed) ncols = std::max<Long>(ncols, static_cast<Long>(r.size()));
  }
  if (nrows == 0 || ncols == 0) return;
  // A paste does not enlarge the sheet. Five rows pasted at row 9 of a 10-row sheet end at min(13,
  // 10) = 10, so two are written and three dropped.
  const Long last_row = std::min<Long>(row + nrows - 1, s.max_row_);
  const Long last_col = std::min<Long>(col + ncols - 1, s.max_col_);
  if (last_row < row || last_col < col) return;
  // The whole target is tested before the first write, so the paste is not left half done.
  if (AnyLocked({row, col, last_row, last_col})) LockedCells();
  for (Long r = row; r <= last_row; ++r) {
    for (Long c = col; c <= last_col; ++c) {
      const Long i = r - row, j = c - col;
      if (rich) {
        GridCell cell = clip->cells[static_cast<size_t>(i * ncols + j)];
        // The clip is shared between grids and style ids index a grid's own table, so the copied
        // style is interned here to get an id valid in this grid.
        cell.style = InternStyle(clip->styles[static_cast<size_t>(i * ncols + j)]);
        *s.CellForWrite(r, c) = cell;
      } else {
        const auto& prow = parsed[static_cast<size_t>(i)];
        String v = static_cast<size_t>(j) < prow.size() ? prow[static_cast<size_t>(j)] : String();
        StoreEntryAs(s, r, c, v, user);
      }
    }
  }
  for (Long r = last_row; r >= row; --r) s.TrimRow(r);
  if (user) last_user_change_ = GridRange{row, col, last_row, last_col};
  ContentChanged();
}

// Works out, without writing, what a paste at the selection would put in each cell. Its block and
// clipping must stay in step with PasteAt.
std::vector<GridEntry> WorkbookGrid::PasteEntries() const {
  const GridSheet& s = Cur();
  const GridRange b = CopyBlock(s);
  const String text = CurrentGridClipboard().Text();
  const std::shared_ptr<Clip> clip = SharedClip();
  const bool rich = clip && clip->text == text;
  const std::vector<std::vector<String>> parsed = rich ? std::vector<std::vector<String>>() : SplitClipboardText(text);
  Long nrows = rich ? clip->rows : static_cast<Long>(parsed.size());
  Long ncols = rich ? clip->cols : 0;
  // For a rich copy parsed is empty, so ncols keeps the clip's width.
  for (const auto& r : parsed) ncols = std::max<Long>(ncols, static_cast<Long>(r.size()));
  std::vector<GridEntry> entries;
  const Long lastRow = std::min<Long>(b.row1 + nrows - 1, s.max_row_);
  const Long lastCol = std::min<Long>(b.col1 + ncols - 1, s.max_col_);
  for (Long r = b.row1; r <= lastRow; ++r) {
    for (Long c = b.col1; c <= lastCol; ++c) {
      const size_t i = static_cast<size_t>(r - b.row1), j = static_cast<size_t>(c - b.col1);
      String entry;
      if (rich) {
        const GridCell& cell = clip->cells[i * static_cast<size_t>(ncols) + j];
        const GridStyle& style = clip->styles[i * static_cast<size_t>(ncols) + j];
        // A number stored without typed text is spelled from its value: 0.05 under a percent
        // format gives "5%". A typed number keeps its own spelling through the next branch.
        if (cell.type == GridCellType::kNumber && cell.text.empty()) {
          entry = CachedNumberPicture(style.number_format)->IsPercent() ? NumberEntryText(cell.number * 100.0) + "%"
                                                                        : NumberEntryText(cell.number);
        } else if (cell.HasValue()) {
          entry = cell.text;
        }
      } else if (j < parsed[i].size()) {
        entry = parsed[i][j];
      }
      // Blank entries are listed too, since a paste clears those cells.
      entries.push_back({r, c, entry});
    }
  }
  return entries;
}

String PasteRefusal(const std::vector<GridEntry>& entries,
                    const std::function<String(Long row, Long col, const String& entry)>& problemOf) {
  return CellsRefusal("Nothing was pasted", "cannot take what was pasted", entries, problemOf);
}

// Returns an empty string when problemOf objects to nothing. With 12 problems the heading counts
// 12 cells, ten are spelled out and the end reads "... and 2 more."
String CellsRefusal(const String& nothing, const String& cannot, const std::vector<GridEntry>& entries,
                    const std::function<String(Long row, Long col, const String& entry)>& problemOf) {
  constexpr size_t kNamedAtMost = 10;  // a longer list ends with how many more there are
  std::vector<String> problems;
  for (const GridEntry& e : entries) {
    String problem = problemOf(e.row, e.col, e.entry);
    if (!problem.empty()) problems.push_back(std::move(problem));
  }
  if (problems.empty()) return String();
  String message = problems.size() == 1 ? nothing + ": one cell " + cannot + "."
                                        : nothing + ": " + std::to_string(problems.size()) + " cells " + cannot + ".";
  for (size_t k = 0; k < problems.size() && k < kNamedAtMost; ++k) message += "\n\n" + problems[k];
  if (problems.size() > kNamedAtMost)
    message += "\n\n... and " + std::to_string(problems.size() - kNamedAtMost) + " more.";
  return message;
}

// Null until the first copy in the process, hence the null tests before its text is compared.
std::shared_ptr<WorkbookGrid::Clip>& WorkbookGrid::SharedClip() {
  static std::shared_ptr<Clip> clip;
  return clip;
}

}  // namespace tw
