#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "platform/grid/number_format.h"

namespace tw {

namespace {

constexpr Long kTwipsPerChar = 105;  // one character of the default font (7 pixels at 96 dpi)

[[noreturn]] void BadReference() { RaiseError(kGridErrInvalidReference, "Invalid cell reference."); }
[[noreturn]] void BadArgument() { RaiseError(kGridErrInvalidArgument, "Invalid argument."); }
[[noreturn]] void LockedCells() { RaiseError(kGridErrLocked, "Locked cells cannot be changed."); }

String Trim(const String& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

String Upper(String s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number spelled as a spreadsheet reads it: optional sign, digits with optional
// thousands commas (groups of three), optional decimals, optional exponent. With
// `allow_money`, a "$" may precede the digits and brackets may mark a negative. Returns
// the number of decimals typed through `decimals`.
bool ParsePlainNumber(const String& raw, double& value, bool allow_money, int* decimals = nullptr) {
  String s = Trim(raw);
  if (s.empty()) return false;
  bool negative = false;
  size_t i = 0;
  bool bracket = false;
  if (allow_money && s.front() == '(' && s.back() == ')') {
    bracket = true;
    s = Trim(s.substr(1, s.size() - 2));
    if (s.empty()) return false;
  }
  if (s[i] == '+' || s[i] == '-') { negative = s[i] == '-'; ++i; }
  if (allow_money && i < s.size() && s[i] == '$') ++i;
  if (!bracket && allow_money && i < s.size() && (s[i] == '+' || s[i] == '-') && i > 0 && s[i - 1] == '$') {
    return false;
  }
  String digits;
  size_t int_start = i;
  size_t group_len = 0;
  bool saw_comma = false;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ',')) {
    if (s[i] == ',') {
      if (i == int_start || (saw_comma && group_len != 3)) return false;
      saw_comma = true;
      group_len = 0;
    } else {
      digits += s[i];
      ++group_len;
    }
    ++i;
  }
  if (saw_comma && group_len != 3) return false;
  int frac = 0;
  if (i < s.size() && s[i] == '.') {
    digits += '.';
    ++i;
    while (i < s.size() && IsDigit(s[i])) { digits += s[i++]; ++frac; }
  }
  bool any_digit = false;
  for (char c : digits) if (IsDigit(c)) any_digit = true;
  if (!any_digit) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    String e = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) e += s[j++];
    if (j >= s.size() || !IsDigit(s[j])) return false;
    while (j < s.size() && IsDigit(s[j])) e += s[j++];
    digits += e;
    i = j;
  }
  if (i != s.size()) return false;
  char* end = nullptr;
  double v = std::strtod(digits.c_str(), &end);
  if (!std::isfinite(v)) return false;
  value = (negative != bracket) ? -v : v;
  if (bracket && negative) return false;
  if (decimals) *decimals = frac;
  return true;
}

// A date typed as m/d/yyyy, m/d/yy, m-d-yyyy or m/yyyy.
bool ParseDateEntry(const String& raw, double& serial) {
  String s = Trim(raw);
  char sep = 0;
  std::vector<int> parts;
  String cur;
  for (char c : s) {
    if (IsDigit(c)) { cur += c; continue; }
    if ((c == '/' || c == '-') && !cur.empty() && (sep == 0 || sep == c)) {
      sep = c;
      if (cur.size() > 4) return false;
      parts.push_back(std::atoi(cur.c_str()));
      cur.clear();
      continue;
    }
    return false;
  }
  if (cur.empty() || cur.size() > 4 || sep == 0) return false;
  parts.push_back(std::atoi(cur.c_str()));
  int m = 0, d = 1, y = 0;
  if (parts.size() == 3) {
    m = parts[0]; d = parts[1]; y = parts[2];
  } else if (parts.size() == 2 && s.size() - s.find(sep) - 1 == 4) {
    m = parts[0]; y = parts[1];
  } else {
    return false;
  }
  if (y < 100) y += (y < 30) ? 2000 : 1900;
  if (m < 1 || m > 12 || y < 1900 || y > 9999) return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d < 1 || d > kDays[m - 1]) return false;
  if (m == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return false;
  serial = GridDateSerial(y, m, d);
  return true;
}

// The interning key of a style: every field's bytes, the texts with their lengths (a
// style is interned for every formatted cell a workbook export writes, so the key is
// built without streams).
String StyleKey(const GridStyle& s) {
  String k;
  k.reserve(s.number_format.size() + s.font_name.size() + 96);
  auto text = [&k](const String& t) {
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
  for (const GridBorderEdge* e : {&s.border_left, &s.border_right, &s.border_top, &s.border_bottom}) {
    bytes(e->style);
    bytes(e->color);
  }
  return k;
}

// The process-wide in-process clipboard and the one in use.
class InProcessClipboard : public GridClipboard {
 public:
  void SetText(const String& text) override { text_ = text; }
  String Text() const override { return text_; }

 private:
  String text_;
};

std::mutex& ClipboardMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<GridClipboard>& ClipboardSlot() {
  static std::shared_ptr<GridClipboard> slot = std::make_shared<InProcessClipboard>();
  return slot;
}

std::set<const WorkbookGrid*>& LiveBooks() {
  static std::set<const WorkbookGrid*> books;
  return books;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// References

String GridColumnLetters(Long col) {
  String out;
  while (col > 0) {
    Long r = (col - 1) % 26;
    out.insert(out.begin(), static_cast<char>('A' + r));
    col = (col - 1) / 26;
  }
  return out;
}

namespace {
// Parses one side of a reference: "$A$1", "A1", "A" (a column) or "1" (a row). A cell
// address gives both; row 0 or letters past the sheet are refused.
bool ParseRefPart(const String& p, Long& row, Long& col) {
  row = 0;
  col = 0;
  size_t i = 0;
  if (i < p.size() && p[i] == '$') ++i;
  const size_t letters_start = i;
  while (i < p.size() && std::isalpha(static_cast<unsigned char>(p[i]))) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(p[i])) - 'A' + 1);
    if (col > kMaxGridCols) return false;
    ++i;
  }
  const bool has_letters = i > letters_start;
  if (i < p.size() && p[i] == '$') {
    if (!has_letters) return false;
    ++i;
  }
  const size_t digits_start = i;
  while (i < p.size() && IsDigit(p[i])) {
    row = row * 10 + (p[i] - '0');
    if (row > kMaxGridRows) return false;
    ++i;
  }
  const bool has_digits = i > digits_start;
  if (i != p.size() || (!has_letters && !has_digits)) return false;
  if (has_digits && row == 0) return false;
  return true;
}
}  // namespace

std::vector<GridRange> ParseGridReference(const String& text) {
  std::vector<GridRange> out;
  String t = text;
  // A sheet-qualified reference ("Sheet1!A1:B2") names a range of that sheet; the sheet
  // part is not kept.
  size_t bang = t.rfind('!');
  if (bang != String::npos) t = t.substr(bang + 1);
  std::vector<String> pieces;
  String cur;
  for (char c : t) {
    if (c == ',') { pieces.push_back(cur); cur.clear(); }
    else if (c != ' ') cur += c;
  }
  pieces.push_back(cur);
  for (auto& piece : pieces) {
    if (piece.empty()) BadReference();
    size_t colon = piece.find(':');
    String a = piece.substr(0, colon);
    String b = colon == String::npos ? a : piece.substr(colon + 1);
    Long r1, c1, r2, c2;
    if (!ParseRefPart(a, r1, c1) || !ParseRefPart(b, r2, c2)) BadReference();
    GridRange g;
    const bool pair = colon != String::npos;
    if (pair && r1 == 0 && r2 == 0 && c1 > 0 && c2 > 0) {
      g = {-1, std::min(c1, c2), -1, std::max(c1, c2)};
    } else if (pair && c1 == 0 && c2 == 0 && r1 > 0 && r2 > 0) {
      g = {std::min(r1, r2), -1, std::max(r1, r2), -1};
    } else if (r1 > 0 && r2 > 0 && c1 > 0 && c2 > 0) {
      g = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    } else {
      BadReference();
    }
    out.push_back(g);
  }
  return out;
}

String GridRangeText(const GridRange& r) {
  if (r.WholeColumns() && r.WholeRows()) return "A:" + GridColumnLetters(kMaxGridCols);
  if (r.WholeColumns()) return GridColumnLetters(r.col1) + ":" + GridColumnLetters(r.col2);
  if (r.WholeRows()) return std::to_string(r.row1) + ":" + std::to_string(r.row2);
  String a = GridColumnLetters(r.col1) + std::to_string(r.row1);
  if (r.row1 == r.row2 && r.col1 == r.col2) return a;
  return a + ":" + GridColumnLetters(r.col2) + std::to_string(r.row2);
}

// ---------------------------------------------------------------------------------------
// Clipboard

GridClipboard& CurrentGridClipboard() {
  std::lock_guard<std::mutex> lock(ClipboardMutex());
  return *ClipboardSlot();
}

void SetGridClipboard(std::shared_ptr<GridClipboard> clipboard) {
  std::lock_guard<std::mutex> lock(ClipboardMutex());
  ClipboardSlot() = clipboard ? std::move(clipboard) : std::make_shared<InProcessClipboard>();
}

// ---------------------------------------------------------------------------------------
// GridSheet

GridSheet::GridSheet() = default;

Long GridSheet::LastUsedRow() const {
  for (size_t r = rows_.size(); r > 0; --r) {
    for (const auto& c : rows_[r - 1]) {
      if (c.HasValue()) return static_cast<Long>(r);
    }
  }
  return 0;
}

Long GridSheet::LastUsedCol() const {
  Long best = 0;
  for (const auto& row : rows_) {
    for (size_t c = row.size(); c > static_cast<size_t>(best); --c) {
      if (row[c - 1].HasValue()) { best = static_cast<Long>(c); break; }
    }
  }
  return best;
}

Long GridSheet::LastFormattedRow() const {
  Long best = 0;
  for (size_t r = rows_.size(); r > 0; --r) {
    for (const auto& c : rows_[r - 1]) {
      if (c.HasValue() || c.style != kInheritStyle) { best = static_cast<Long>(r); break; }
    }
    if (best) break;
  }
  if (!row_styles_.empty()) best = std::max(best, row_styles_.rbegin()->first);
  return best;
}

Long GridSheet::LastFormattedCol() const {
  Long best = 0;
  for (const auto& row : rows_) {
    for (size_t c = row.size(); c > static_cast<size_t>(best); --c) {
      if (row[c - 1].HasValue() || row[c - 1].style != kInheritStyle) { best = static_cast<Long>(c); break; }
    }
  }
  if (!col_styles_.empty()) best = std::max(best, col_styles_.rbegin()->first);
  return best;
}

const GridCell* GridSheet::Cell(Long row, Long col) const {
  if (row < 1 || col < 1 || static_cast<size_t>(row) > rows_.size()) return nullptr;
  const Row& r = rows_[static_cast<size_t>(row - 1)];
  if (static_cast<size_t>(col) > r.size()) return nullptr;
  return &r[static_cast<size_t>(col - 1)];
}

GridCell* GridSheet::CellMutable(Long row, Long col) {
  return const_cast<GridCell*>(static_cast<const GridSheet*>(this)->Cell(row, col));
}

GridCell* GridSheet::CellForWrite(Long row, Long col) {
  if (static_cast<size_t>(row) > rows_.size()) rows_.resize(static_cast<size_t>(row));
  Row& r = rows_[static_cast<size_t>(row - 1)];
  if (static_cast<size_t>(col) > r.size()) r.resize(static_cast<size_t>(col));
  return &r[static_cast<size_t>(col - 1)];
}

void GridSheet::ClearValue(Long row, Long col) {
  if (GridCell* c = CellMutable(row, col)) {
    c->type = GridCellType::kEmpty;
    c->formula = false;
    c->text.clear();
    c->number = 0;
    TrimRow(row);
  }
}

void GridSheet::TrimRow(Long row) {
  if (row < 1 || static_cast<size_t>(row) > rows_.size()) return;
  Row& r = rows_[static_cast<size_t>(row - 1)];
  while (!r.empty() && !r.back().HasValue() && r.back().style == kInheritStyle) r.pop_back();
  while (!rows_.empty() && rows_.back().empty()) rows_.pop_back();
}

void GridSheet::ForEachCell(const std::function<void(Long, Long, const GridCell&)>& fn) const {
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Row& row = rows_[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const GridCell& cell = row[c];
      if (cell.HasValue() || cell.style != kInheritStyle) fn(static_cast<Long>(r + 1), static_cast<Long>(c + 1), cell);
    }
  }
}

std::uint32_t GridSheet::RowStyleId(Long row) const {
  auto it = row_styles_.find(row);
  return it == row_styles_.end() ? kInheritStyle : it->second;
}

std::uint32_t GridSheet::ColStyleId(Long col) const {
  auto it = col_styles_.find(col);
  return it == col_styles_.end() ? kInheritStyle : it->second;
}

std::uint32_t GridSheet::EffectiveStyleId(Long row, Long col) const {
  if (const GridCell* c = Cell(row, col); c && c->style != kInheritStyle) return c->style;
  if (!row_styles_.empty()) {
    auto it = row_styles_.find(row);
    if (it != row_styles_.end()) return it->second;
  }
  if (!col_styles_.empty()) {
    auto it = col_styles_.find(col);
    if (it != col_styles_.end()) return it->second;
  }
  return sheet_style_ == kInheritStyle ? 0 : sheet_style_;
}

Long GridSheet::ColWidth(Long col) const {
  auto it = col_widths_.find(col);
  return it == col_widths_.end() ? default_col_width_ : it->second;
}

Long GridSheet::RowHeight(Long row) const {
  auto it = row_heights_.find(row);
  return it == row_heights_.end() ? default_row_height_ : it->second;
}

const String& GridSheet::ColHeadingText(Long col) const {
  static const String kEmpty;
  auto it = col_heading_texts_.find(col);
  return it == col_heading_texts_.end() ? kEmpty : it->second;
}

const String& GridSheet::RowHeadingText(Long row) const {
  static const String kEmpty;
  auto it = row_heading_texts_.find(row);
  return it == row_heading_texts_.end() ? kEmpty : it->second;
}

// ---------------------------------------------------------------------------------------
// WorkbookGrid: construction, sheets

struct WorkbookGrid::Clip {
  String text;  // what was put on the clipboard
  Long rows = 0, cols = 0;
  std::vector<GridCell> cells;     // rows x cols, values
  std::vector<GridStyle> styles;   // rows x cols, effective formats
};

WorkbookGrid::WorkbookGrid() {
  Reset();
  LiveBooks().insert(this);
}

WorkbookGrid::~WorkbookGrid() { LiveBooks().erase(this); }

void WorkbookGrid::Reset() {
  sheets_.clear();
  sheets_.push_back(std::make_unique<GridSheet>());
  sheets_.back()->name_ = "Sheet1";
  sheets_.back()->selected_ = true;
  current_ = 1;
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
  Touch();
}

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

void WorkbookGrid::CheckCell(Long row, Long col) const {
  if (row < 1 || row > kMaxGridRows || col < 1 || col > kMaxGridCols) BadReference();
}

void WorkbookGrid::Touch() { ++revision_; }

void WorkbookGrid::ContentChanged() {
  ++revision_;
  if (event_depth_ == 0) recalc_pending_ = true;
}

namespace {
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

void WorkbookGrid::AddSheets(Long position, Long count) {
  if (position < 1 || position > NumSheets() + 1 || count < 1 || NumSheets() + count > 256) BadArgument();
  for (Long i = 0; i < count; ++i) {
    auto s = std::make_unique<GridSheet>();
    s->name_ = UniqueSheetName(sheets_, NumSheets() + 1);
    sheets_.insert(sheets_.begin() + (position - 1 + i), std::move(s));
  }
  if (current_ >= position) current_ += count;
  ContentChanged();
}

void WorkbookGrid::RemoveSheets(Long first, Long count) {
  if (first < 1 || count < 1 || first + count - 1 > NumSheets() || count >= NumSheets()) BadArgument();
  sheets_.erase(sheets_.begin() + (first - 1), sheets_.begin() + (first - 1 + count));
  if (current_ >= first + count) current_ -= count;
  else if (current_ >= first) current_ = std::min(first, NumSheets());
  ContentChanged();
}

bool WorkbookGrid::SheetIsSelected(Long sheet) const { return SheetData(sheet).selected_; }

void WorkbookGrid::SetSheetIsSelected(Long sheet, bool selected) {
  SheetAt(sheet).selected_ = selected;
  Touch();
}

// ---------------------------------------------------------------------------------------
// Styles

std::uint32_t WorkbookGrid::InternStyle(const GridStyle& style) {
  String key = StyleKey(style);
  auto it = style_index_.find(key);
  if (it != style_index_.end()) return it->second;
  auto id = static_cast<std::uint32_t>(styles_.size());
  styles_.push_back(style);
  pictures_.push_back(CachedNumberPicture(style.number_format));
  style_index_.emplace(std::move(key), id);
  return id;
}

const GridStyle& WorkbookGrid::StyleById(std::uint32_t id) const {
  if (id >= styles_.size()) return styles_[0];
  return styles_[id];
}

const GridStyle& WorkbookGrid::CellStyle(Long row, Long col) const {
  return StyleById(Cur().EffectiveStyleId(row, col));
}

void WorkbookGrid::SetCellStyleId(Long sheet, Long row, Long col, std::uint32_t style) {
  CheckCell(row, col);
  if (style != kInheritStyle && style >= styles_.size()) BadArgument();
  SheetAt(sheet).CellForWrite(row, col)->style = style;
  Touch();
}

void WorkbookGrid::SetRowStyleId(Long sheet, Long row, std::uint32_t style) {
  CheckCell(row, 1);
  GridSheet& s = SheetAt(sheet);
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
  if (range.row1 > range.row2 && range.row2 != -1) std::swap(range.row1, range.row2);
  if (range.col1 > range.col2 && range.col2 != -1) std::swap(range.col1, range.col2);
  // A block reaching over the whole sheet's width or height counts as whole rows/columns.
  if (!range.WholeRows() && !range.WholeColumns()) {
    bool all_cols = range.col1 <= 1 && range.col2 >= s.max_col_;
    bool all_rows = range.row1 <= 1 && range.row2 >= s.max_row_;
    if (all_cols && all_rows) range = {-1, -1, -1, -1};
    else if (all_cols) range = {range.row1, -1, range.row2, -1};
    else if (all_rows) range = {-1, range.col1, -1, range.col2};
  }
  auto derive = [&](std::uint32_t base) {
    GridStyle st = StyleById(base == kInheritStyle ? 0 : base);
    change(st);
    return InternStyle(st);
  };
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
      for (auto& cell : s.rows_[r]) if (cell.style != kInheritStyle) cell.style = mapped(cell.style);
    }
  } else if (whole_cols) {
    for (Long c = range.col1; c <= range.col2; ++c) {
      CheckCell(1, c);
      // Cells of formatted rows in this column keep their row's look plus the change.
      for (auto& [r, id] : s.row_styles_) {
        GridCell* cell = s.CellForWrite(r, c);
        if (cell->style == kInheritStyle) cell->style = mapped(id);
        else cell->style = mapped(cell->style);
      }
      for (size_t r = 0; r < s.rows_.size(); ++r) {
        if (s.row_styles_.count(static_cast<Long>(r + 1))) continue;
        auto& row = s.rows_[r];
        if (static_cast<size_t>(c) <= row.size()) {
          GridCell& cell = row[static_cast<size_t>(c - 1)];
          if (cell.style != kInheritStyle) cell.style = mapped(cell.style);
        }
      }
      auto it = s.col_styles_.find(c);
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
    CheckCell(range.row1, range.col1);
    CheckCell(range.row2, range.col2);
    for (Long r = range.row1; r <= range.row2; ++r) {
      for (Long c = range.col1; c <= range.col2; ++c) {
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
  for (const auto& r : s.selection_) ApplyToRange(s, r, change);
}

// ---------------------------------------------------------------------------------------
// Cells

void WorkbookGrid::Widen(GridSheet& s, Long row, Long col) {
  if (row > s.max_row_) s.max_row_ = row;
  if (col > s.max_col_) s.max_col_ = col;
}

String WorkbookGrid::Display(const GridSheet& s, Long row, Long col) const {
  const GridCell* c = s.Cell(row, col);
  if (!c || c->type == GridCellType::kEmpty) return String();
  std::uint32_t id = s.EffectiveStyleId(row, col);
  const NumberPicture& pic = *pictures_[id < pictures_.size() ? id : 0];
  if (c->type == GridCellType::kNumber) return pic.Format(c->number);
  if (c->formula) return c->text;
  return pic.FormatText(c->text);
}

String WorkbookGrid::DisplayText(Long sheet, Long row, Long col) const {
  CheckCell(row, col);
  return Display(SheetData(sheet), row, col);
}

String WorkbookGrid::TextRC(Long row, Long col) const {
  CheckCell(row, col);
  return Display(Cur(), row, col);
}

void WorkbookGrid::SetTextRC(Long row, Long col, const String& text) {
  CheckCell(row, col);
  GridSheet& s = Cur();
  if (text.empty()) {
    s.ClearValue(row, col);
  } else {
    GridCell* c = s.CellForWrite(row, col);
    c->type = GridCellType::kText;
    c->formula = false;
    c->text = text;
    c->number = 0;
    Widen(s, row, col);
  }
  ContentChanged();
}

// The number a cell reads as: a number cell its number; a text cell the number its whole
// text spells ("12.5", " -3", "1,234.5"; blanks around it allowed), which is how a text
// that reads as a number is held as that number (rate tables and report cells written as
// text are read back with NumberRC); any other text ("n/a", "5%", "12/31/2009") and an
// empty cell read 0. A formula cell reads 0 (formulas are kept, not evaluated).
double WorkbookGrid::NumberRC(Long row, Long col) const {
  CheckCell(row, col);
  const GridCell* c = Cur().Cell(row, col);
  if (!c) return 0.0;
  if (c->type == GridCellType::kNumber) return c->number;
  if (c->type == GridCellType::kText && !c->formula) {
    double v = 0;
    if (ParsePlainNumber(c->text, v, false)) return v;
  }
  return 0.0;
}

void WorkbookGrid::SetNumberRC(Long row, Long col, double value) {
  CheckCell(row, col);
  if (!std::isfinite(value)) RaiseError(kErrOverflow);
  GridSheet& s = Cur();
  GridCell* c = s.CellForWrite(row, col);
  c->type = GridCellType::kNumber;
  c->formula = false;
  c->number = value == 0.0 ? 0.0 : value;  // no negative zero
  c->text.clear();
  Widen(s, row, col);
  ContentChanged();
}

String WorkbookGrid::EntryRC(Long row, Long col) const {
  CheckCell(row, col);
  const GridCell* c = Cur().Cell(row, col);
  if (!c || c->type == GridCellType::kEmpty) return String();
  if (c->type == GridCellType::kText || !c->text.empty()) return c->text;
  const GridStyle& st = StyleById(Cur().EffectiveStyleId(row, col));
  const NumberPicture& pic = *CachedNumberPicture(st.number_format);
  if (pic.IsDate()) {
    int y, m, d;
    GridSerialToDate(c->number, y, m, d);
    String out = std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y);
    return out;
  }
  if (pic.IsPercent()) return NumberEntryText(c->number * 100.0) + "%";
  return NumberEntryText(c->number);
}

// Stores `entry` as a typed entry: a number text becomes a number ("$1,234", "(12)"), a
// date m/d/yyyy a date serial (shown "m/d/yyyy" unless the cell already shows dates), "=..."
// a formula kept as typed, "'..." the text after the apostrophe, anything else text. A
// percentage ("5.123%") becomes its number / 100 with a percent format when the cell has
// none, except when the `user` typed it: typed percentages stay text, so that the input
// screens read the text with its "%" and the number 0 (a typed "-3%" index becomes 0.97
// there, where a number -0.03 would be taken for a negative index).
void WorkbookGrid::StoreEntryAs(GridSheet& s, Long row, Long col, const String& entry, bool user) {
  if (entry.empty()) {
    s.ClearValue(row, col);
    return;
  }
  GridCell* c = s.CellForWrite(row, col);
  c->formula = false;
  c->number = 0;
  c->text.clear();
  if (entry[0] == '=' && entry.size() > 1) {
    c->type = GridCellType::kText;
    c->formula = true;
    c->text = entry;
    Widen(s, row, col);
    return;
  }
  if (entry[0] == '\'') {
    c->type = GridCellType::kText;
    c->text = entry.substr(1);
    if (c->text.empty()) c->type = GridCellType::kEmpty;
    Widen(s, row, col);
    return;
  }
  double v = 0;
  String t = Trim(entry);
  auto general = [&]() {
    std::uint32_t id = s.EffectiveStyleId(row, col);
    const GridStyle& st = StyleById(id);
    return st.number_format.empty() || Upper(st.number_format) == "GENERAL";
  };
  auto set_format = [&](const String& fmt) {
    GridStyle st = StyleById(s.EffectiveStyleId(row, col));
    st.number_format = fmt;
    c->style = InternStyle(st);
  };
  if (ParsePlainNumber(t, v, true)) {
    c->type = GridCellType::kNumber;
    c->number = v == 0.0 ? 0.0 : v;
    c->text = entry;
  } else if (!user && t.size() > 1 && t.back() == '%') {
    int decimals = 0;
    if (ParsePlainNumber(t.substr(0, t.size() - 1), v, false, &decimals)) {
      c->type = GridCellType::kNumber;
      c->number = v / 100.0;
      c->text = entry;
      if (general()) set_format(decimals > 0 ? "0." + String(static_cast<size_t>(decimals), '0') + "%" : "0%");
    } else {
      c->type = GridCellType::kText;
      c->text = entry;
    }
  } else if (ParseDateEntry(t, v)) {
    c->type = GridCellType::kNumber;
    c->number = v;
    c->text = entry;
    if (!CachedNumberPicture(StyleById(s.EffectiveStyleId(row, col)).number_format)->IsDate()) set_format("m/d/yyyy");
  } else {
    c->type = GridCellType::kText;
    c->text = entry;
  }
  Widen(s, row, col);
}

void WorkbookGrid::SetEntryRC(Long row, Long col, const String& entry) {
  CheckCell(row, col);
  StoreEntryAs(Cur(), row, col, entry, false);
  ContentChanged();
}

GridCellType WorkbookGrid::CellTypeRC(Long row, Long col) const {
  CheckCell(row, col);
  const GridCell* c = Cur().Cell(row, col);
  return c ? c->type : GridCellType::kEmpty;
}

String WorkbookGrid::ActiveCellText() const {
  const GridSheet& s = Cur();
  return Display(s, s.active_row_, s.active_col_);
}

void WorkbookGrid::SetActiveCellText(const String& text) {
  const GridSheet& s = Cur();
  SetTextRC(s.active_row_, s.active_col_, text);
}

Long WorkbookGrid::MaxRow() const { return Cur().max_row_; }
void WorkbookGrid::SetMaxRow(Long rows) {
  if (rows < 1 || rows > kMaxGridRows) BadReference();
  Cur().max_row_ = rows;
  Touch();
}
Long WorkbookGrid::MaxCol() const { return Cur().max_col_; }
void WorkbookGrid::SetMaxCol(Long cols) {
  if (cols < 1 || cols > kMaxGridCols) BadReference();
  Cur().max_col_ = cols;
  Touch();
}
Long WorkbookGrid::LastUsedRow() const { return Cur().LastUsedRow(); }
Long WorkbookGrid::LastCol() const { return Cur().LastUsedCol(); }

void WorkbookGrid::LoadCell(Long sheet, Long row, Long col, const GridCell& cell) {
  CheckCell(row, col);
  if (cell.style != kInheritStyle && cell.style >= styles_.size()) BadArgument();
  GridSheet& s = SheetAt(sheet);
  *s.CellForWrite(row, col) = cell;
  s.TrimRow(row);
  Touch();
}

// ---------------------------------------------------------------------------------------
// Selection

void WorkbookGrid::SetSelection(Long row1, Long col1, Long row2, Long col2) {
  bool whole_cols = row1 == -1 && row2 == -1;
  bool whole_rows = col1 == -1 && col2 == -1;
  if (!whole_cols) { CheckCell(row1, 1); CheckCell(row2, 1); }
  if (!whole_rows) { CheckCell(1, col1); CheckCell(1, col2); }
  GridRange r{row1, col1, row2, col2};
  if (!whole_cols && r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (!whole_rows && r.col1 > r.col2) std::swap(r.col1, r.col2);
  GridSheet& s = Cur();
  s.selection_.assign(1, r);
  s.active_row_ = whole_cols ? 1 : r.row1;
  s.active_col_ = whole_rows ? 1 : r.col1;
  Touch();
}

String WorkbookGrid::Selection() const {
  String out;
  for (const auto& r : Cur().selection_) {
    GridRange n = r;
    if (!n.WholeColumns()) { if (n.row1 > n.row2) std::swap(n.row1, n.row2); }
    if (!n.WholeRows()) { if (n.col1 > n.col2) std::swap(n.col1, n.col2); }
    if (!out.empty()) out += ",";
    out += GridRangeText(n);
  }
  return out;
}

void WorkbookGrid::SetSelection(const String& reference) {
  auto ranges = ParseGridReference(reference);
  GridSheet& s = Cur();
  s.selection_ = ranges;
  const GridRange& f = ranges.front();
  s.active_row_ = f.WholeColumns() ? 1 : f.row1;
  s.active_col_ = f.WholeRows() ? 1 : f.col1;
  Touch();
}

void WorkbookGrid::RangeCommandA(Long row1, Long col1, Long row2, Long col2) {
  GridSheet& s = Cur();
  auto keep = s.selection_;
  Long ar = s.active_row_, ac = s.active_col_;
  SetSelection(row1, col1, row2, col2);
  GridRange added = s.selection_.front();
  s.selection_ = keep;
  s.selection_.push_back(added);
  s.active_row_ = ar;
  s.active_col_ = ac;
}

const std::vector<GridRange>& WorkbookGrid::SelectionRanges() const { return Cur().selection_; }

Long WorkbookGrid::SelectionFirstRow() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeColumns() ? 1 : std::min(r.row1, r.row2);
}
Long WorkbookGrid::SelectionFirstCol() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeRows() ? 1 : std::min(r.col1, r.col2);
}
Long WorkbookGrid::SelectionLastRow() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeColumns() ? Cur().max_row_ : std::max(r.row1, r.row2);
}
Long WorkbookGrid::SelectionLastCol() const {
  const GridRange& r = Cur().selection_.front();
  return r.WholeRows() ? Cur().max_col_ : std::max(r.col1, r.col2);
}

// The formatting-range puts change one corner of the first selected range. A whole-row or
// whole-column range first becomes the block it covers.
GridRange& WorkbookGrid::SingleBlockSelection() {
  GridSheet& s = Cur();
  s.selection_.resize(1);
  GridRange& r = s.selection_[0];
  if (r.WholeColumns()) { r.row1 = 1; r.row2 = s.max_row_; }
  if (r.WholeRows()) { r.col1 = 1; r.col2 = s.max_col_; }
  return r;
}

void WorkbookGrid::SetSelectionFirstRow(Long row) {
  CheckCell(row, 1);
  SingleBlockSelection().row1 = row;
  Touch();
}
void WorkbookGrid::SetSelectionFirstCol(Long col) {
  CheckCell(1, col);
  SingleBlockSelection().col1 = col;
  Touch();
}
void WorkbookGrid::SetSelectionLastRow(Long row) {
  CheckCell(row, 1);
  SingleBlockSelection().row2 = row;
  Touch();
}
void WorkbookGrid::SetSelectionLastCol(Long col) {
  CheckCell(1, col);
  SingleBlockSelection().col2 = col;
  Touch();
}

void WorkbookGrid::ReadActiveCell(Long& row, Long& col) const {
  row = Cur().active_row_;
  col = Cur().active_col_;
}

void WorkbookGrid::PlaceActiveCell(Long row, Long col) {
  CheckCell(row, col);
  GridSheet& s = Cur();
  s.active_row_ = row;
  s.active_col_ = col;
  s.selection_.assign(1, GridRange{row, col, row, col});
  Touch();
}

bool WorkbookGrid::TakeScrollRequest() {
  bool r = scroll_request_;
  scroll_request_ = false;
  return r;
}

// ---------------------------------------------------------------------------------------
// Formats

const GridStyle& WorkbookGrid::ActiveCellStyle() const {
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
        if (left >= 0) st.border_left = {left, c_left};
        if (right >= 0) st.border_right = {right, c_right};
        if (top >= 0) st.border_top = {top, c_top};
        if (bottom >= 0) st.border_bottom = {bottom, c_bottom};
      });
    }
    if (outline >= 0) {
      GridRange n = Normalized(sel, s);
      GridBorderEdge e{outline, c_outline};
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
    st.locked = locked;
    st.hidden = hidden;
  });
}

// ---------------------------------------------------------------------------------------
// Structure

namespace {
// Stored extent used to bound whole-row/column operations.
Long StoredRows(const GridSheet& s) { return std::max<Long>(s.LastFormattedRow(), s.MaxRow()); }
Long StoredCols(const GridSheet& s) { return std::max<Long>(s.LastFormattedCol(), s.MaxCol()); }

template <typename K, typename V>
void ShiftKeys(std::map<K, V>& m, K from, K by, K limit) {
  // Moves keys >= from by `by` (negative: the keys from..from-by-1 are dropped first).
  std::map<K, V> out;
  for (auto& [k, v] : m) {
    if (k < from) { out.emplace(k, v); continue; }
    if (by < 0 && k < from - by) continue;
    K nk = k + by;
    if (nk >= 1 && nk <= limit) out.emplace(nk, v);
  }
  m.swap(out);
}
template <typename K>
void ShiftKeys(std::set<K>& m, K from, K by, K limit) {
  std::set<K> out;
  for (K k : m) {
    if (k < from) { out.insert(k); continue; }
    if (by < 0 && k < from - by) continue;
    K nk = k + by;
    if (nk >= 1 && nk <= limit) out.insert(nk);
  }
  m.swap(out);
}
}  // namespace

void GridSheet::ShiftColumnSettings(Long from, Long by) {
  ShiftKeys(col_styles_, from, by, kMaxGridCols);
  ShiftKeys(col_widths_, from, by, kMaxGridCols);
  ShiftKeys(hidden_cols_, from, by, kMaxGridCols);
  ShiftKeys(col_heading_texts_, from, by, kMaxGridCols);
}

void GridSheet::ShiftRowSettings(Long from, Long by) {
  ShiftKeys(row_styles_, from, by, kMaxGridRows);
  ShiftKeys(row_heights_, from, by, kMaxGridRows);
  ShiftKeys(hidden_rows_, from, by, kMaxGridRows);
  ShiftKeys(row_heading_texts_, from, by, kMaxGridRows);
  ShiftKeys(print_.row_page_breaks, from, by, kMaxGridRows);
}

void WorkbookGrid::ClearCells(Long row1, Long col1, Long row2, Long col2, int what) {
  GridSheet& s = Cur();
  const bool whole_cols = row1 == -1 && row2 == -1;
  const bool whole_rows = col1 == -1 && col2 == -1;
  Long r1 = whole_cols ? 1 : std::min(row1, row2), r2 = whole_cols ? StoredRows(s) : std::max(row1, row2);
  Long c1 = whole_rows ? 1 : std::min(col1, col2), c2 = whole_rows ? StoredCols(s) : std::max(col1, col2);
  CheckCell(r1, c1);
  CheckCell(std::min(r2, kMaxGridRows), std::min(c2, kMaxGridCols));
  const bool values = what != kClearFormats;
  const bool formats = what == kClearAll || what == kClearFormats;
  const Long last_row = std::min<Long>(r2, static_cast<Long>(s.rows_.size()));
  for (Long r = r1; r <= last_row; ++r) {
    auto& row = s.rows_[static_cast<size_t>(r - 1)];
    const Long last_col = std::min<Long>(c2, static_cast<Long>(row.size()));
    for (Long c = c1; c <= last_col; ++c) {
      GridCell& cell = row[static_cast<size_t>(c - 1)];
      if (values) {
        cell.type = GridCellType::kEmpty;
        cell.formula = false;
        cell.text.clear();
        cell.number = 0;
      }
      if (formats) cell.style = kInheritStyle;
    }
  }
  if (formats) {
    if (whole_rows && whole_cols) {
      s.row_styles_.clear();
      s.col_styles_.clear();
      s.sheet_style_ = kInheritStyle;
    } else if (whole_rows) {
      for (Long r = r1; r <= r2; ++r) s.row_styles_.erase(r);
    } else if (whole_cols) {
      for (Long c = c1; c <= c2; ++c) s.col_styles_.erase(c);
    } else if (!s.row_styles_.empty() || !s.col_styles_.empty() || s.sheet_style_ != kInheritStyle) {
      // Cells of a formatted row or column lose their format explicitly.
      for (Long r = r1; r <= std::min(r2, s.max_row_); ++r)
        for (Long c = c1; c <= std::min(c2, s.max_col_); ++c)
          if (s.EffectiveStyleId(r, c) != 0) s.CellForWrite(r, c)->style = 0;
    }
  }
  for (Long r = std::min<Long>(last_row, static_cast<Long>(s.rows_.size())); r >= r1; --r) s.TrimRow(r);
  ContentChanged();
}

void WorkbookGrid::RangeCommandB(int what) {
  GridSheet& s = Cur();
  auto sel = s.selection_;
  for (const auto& r : sel) ClearCells(r.row1, r.col1, r.row2, r.col2, what);
}

// Cells of rows r1..r2 from column c on move right by n (n < 0: columns c..c-n-1 are
// removed and the cells right of them move left).
namespace {
void ShiftRowCells(GridSheet::Row& row, Long c, Long n) {
  if (static_cast<size_t>(c) > row.size()) return;
  auto at = row.begin() + (c - 1);
  if (n > 0) {
    row.insert(at, static_cast<size_t>(n), GridCell{});
    if (row.size() > static_cast<size_t>(kMaxGridCols)) row.resize(static_cast<size_t>(kMaxGridCols));
  } else {
    auto end = row.size() - static_cast<size_t>(c - 1) < static_cast<size_t>(-n) ? row.end() : at + (-n);
    row.erase(at, end);
  }
}
}  // namespace

void WorkbookGrid::CheckShiftBlock(Long& row1, Long& col1, Long& row2, Long& col2, bool& whole_cols,
                                   bool& whole_rows) const {
  whole_cols = row1 == -1 && row2 == -1;
  whole_rows = col1 == -1 && col2 == -1;
  if (!whole_cols) { CheckCell(row1, 1); CheckCell(row2, 1); if (row1 > row2) std::swap(row1, row2); }
  if (!whole_rows) { CheckCell(1, col1); CheckCell(1, col2); if (col1 > col2) std::swap(col1, col2); }
}

void WorkbookGrid::ShiftSideways(GridSheet& s, Long row1, Long row2, Long col, Long n, bool whole_cols, Long& r1,
                                 Long& r2) {
  r1 = whole_cols ? 1 : row1;
  r2 = whole_cols ? static_cast<Long>(s.rows_.size()) : std::min<Long>(row2, static_cast<Long>(s.rows_.size()));
  for (Long r = r1; r <= r2; ++r) ShiftRowCells(s.rows_[static_cast<size_t>(r - 1)], col, n);
  if (whole_cols) s.ShiftColumnSettings(col, n);
}

void WorkbookGrid::InsertCells(Long row1, Long col1, Long row2, Long col2, int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  bool whole_cols = false;
  bool whole_rows = false;
  CheckShiftBlock(row1, col1, row2, col2, whole_cols, whole_rows);
  if (mode == kShiftColumns || mode == kShiftHorizontal) {
    if (whole_rows) BadArgument();
    Long r1 = 0;
    Long r2 = 0;
    ShiftSideways(s, row1, row2, col1, col2 - col1 + 1, whole_cols, r1, r2);
  } else if (mode == kShiftRows || mode == kShiftVertical) {
    if (whole_cols) BadArgument();
    const Long n = row2 - row1 + 1;
    if (whole_rows) {
      if (static_cast<size_t>(row1) <= s.rows_.size()) {
        s.rows_.insert(s.rows_.begin() + (row1 - 1), static_cast<size_t>(n), GridSheet::Row{});
        if (s.rows_.size() > static_cast<size_t>(kMaxGridRows)) s.rows_.resize(static_cast<size_t>(kMaxGridRows));
      }
      s.ShiftRowSettings(row1, n);
    } else {
      // Cells of columns col1..col2 from row1 down move down by n.
      Long last = static_cast<Long>(s.rows_.size());
      if (row1 <= last) {
        Long new_last = std::min<Long>(last + n, kMaxGridRows);
        if (static_cast<size_t>(new_last) > s.rows_.size()) s.rows_.resize(static_cast<size_t>(new_last));
        for (Long r = new_last; r >= row1; --r) {
          for (Long c = col1; c <= col2; ++c) {
            const GridCell* src = r - n >= row1 ? s.Cell(r - n, c) : nullptr;
            GridCell moved = src ? *src : GridCell{};
            if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(r, c)) *s.CellForWrite(r, c) = moved;
          }
        }
        for (Long r = static_cast<Long>(s.rows_.size()); r >= row1; --r) s.TrimRow(r);
      }
    }
  } else {
    BadArgument();
  }
  for (Long r = static_cast<Long>(s.rows_.size()); r >= 1 && s.rows_.back().empty(); --r) s.rows_.pop_back();
  ContentChanged();
}

void WorkbookGrid::RemoveCells(Long row1, Long col1, Long row2, Long col2, int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  bool whole_cols = false;
  bool whole_rows = false;
  CheckShiftBlock(row1, col1, row2, col2, whole_cols, whole_rows);
  if (mode == kShiftColumns || mode == kShiftHorizontal) {
    if (whole_rows) BadArgument();
    Long r1 = 0;
    Long r2 = 0;
    ShiftSideways(s, row1, row2, col1, -(col2 - col1 + 1), whole_cols, r1, r2);
    for (Long r = r2; r >= r1; --r) s.TrimRow(r);
  } else if (mode == kShiftRows || mode == kShiftVertical) {
    if (whole_cols) BadArgument();
    const Long n = row2 - row1 + 1;
    if (whole_rows) {
      if (static_cast<size_t>(row1) <= s.rows_.size()) {
        auto first = s.rows_.begin() + (row1 - 1);
        auto last = static_cast<size_t>(row2) >= s.rows_.size() ? s.rows_.end() : s.rows_.begin() + row2;
        s.rows_.erase(first, last);
      }
      s.ShiftRowSettings(row1, -n);
    } else {
      Long last = static_cast<Long>(s.rows_.size());
      for (Long r = row1; r <= last; ++r) {
        for (Long c = col1; c <= col2; ++c) {
          const GridCell* src = r + n <= last ? s.Cell(r + n, c) : nullptr;
          GridCell moved = src ? *src : GridCell{};
          if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(r, c)) *s.CellForWrite(r, c) = moved;
        }
      }
      for (Long r = last; r >= row1; --r) s.TrimRow(r);
    }
  } else {
    BadArgument();
  }
  while (!s.rows_.empty() && s.rows_.back().empty()) s.rows_.pop_back();
  ContentChanged();
}

void WorkbookGrid::RemoveSelectedLines(int shift) {
  GridSheet& s = Cur();
  const int mode = shift & 0xF;
  GridRange r = Normalized(s.selection_.front(), s);
  if (mode == kShiftRows) RemoveCells(r.row1, -1, r.row2, -1, kShiftRows);
  else if (mode == kShiftColumns) RemoveCells(-1, r.col1, -1, r.col2, kShiftColumns);
  else BadArgument();
}

void WorkbookGrid::ShiftCells(Long row1, Long col1, Long row2, Long col2, Long row_offset, Long col_offset) {
  GridSheet& s = Cur();
  if (row1 == -1 && row2 == -1) { row1 = 1; row2 = std::max<Long>(1, static_cast<Long>(s.rows_.size())); }
  if (col1 == -1 && col2 == -1) { col1 = 1; col2 = std::max<Long>(1, s.LastFormattedCol()); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  CheckCell(row1 + row_offset, col1 + col_offset);
  CheckCell(row2 + row_offset, col2 + col_offset);
  const Long nr = row2 - row1 + 1, nc = col2 - col1 + 1;
  std::vector<GridCell> block(static_cast<size_t>(nr * nc));
  for (Long r = 0; r < nr; ++r)
    for (Long c = 0; c < nc; ++c)
      if (const GridCell* src = s.Cell(row1 + r, col1 + c)) block[static_cast<size_t>(r * nc + c)] = *src;
  // Empty the old place, then fill the new one.
  for (Long r = row1; r <= row2; ++r)
    for (Long c = col1; c <= col2; ++c)
      if (GridCell* cell = s.CellMutable(r, c)) *cell = GridCell{};
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      const GridCell& moved = block[static_cast<size_t>(r * nc + c)];
      Long dr = row1 + row_offset + r, dc = col1 + col_offset + c;
      if (moved.HasValue() || moved.style != kInheritStyle || s.Cell(dr, dc)) *s.CellForWrite(dr, dc) = moved;
    }
  }
  for (Long r = static_cast<Long>(s.rows_.size()); r >= 1; --r) s.TrimRow(r);
  ContentChanged();
}

GridBookHandle WorkbookGrid::BookHandle() const { return reinterpret_cast<GridBookHandle>(this); }

WorkbookGrid* WorkbookGrid::FromHandle(GridBookHandle handle) {
  auto* p = reinterpret_cast<const WorkbookGrid*>(handle);
  return LiveBooks().count(p) ? const_cast<WorkbookGrid*>(p) : nullptr;
}

void WorkbookGrid::CopyCellsFrom(Long dest_sheet, Long dr1, Long dc1, Long dr2, Long dc2, GridBookHandle source,
                                 Long src_sheet, Long sr1, Long sc1, Long sr2, Long sc2) {
  WorkbookGrid* src_book = FromHandle(source);
  if (!src_book) BadArgument();
  const GridSheet& ss = src_book->SheetData(src_sheet);
  GridSheet& ds = SheetAt(dest_sheet);
  if (sr1 > sr2) std::swap(sr1, sr2);
  if (sc1 > sc2) std::swap(sc1, sc2);
  if (dr1 > dr2) std::swap(dr1, dr2);
  if (dc1 > dc2) std::swap(dc1, dc2);
  CheckCell(sr1, sc1);
  CheckCell(sr2, sc2);
  CheckCell(dr1, dc1);
  CheckCell(dr2, dc2);
  const Long nr = sr2 - sr1 + 1, nc = sc2 - sc1 + 1;
  // Take the source first: the two blocks may overlap.
  std::vector<GridCell> cells(static_cast<size_t>(nr * nc));
  std::vector<GridStyle> looks(static_cast<size_t>(nr * nc));
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      const size_t i = static_cast<size_t>(r * nc + c);
      if (const GridCell* cell = ss.Cell(sr1 + r, sc1 + c)) cells[i] = *cell;
      looks[i] = src_book->StyleById(ss.EffectiveStyleId(sr1 + r, sc1 + c));
    }
  }
  for (Long r = dr1; r <= dr2; ++r) {
    for (Long c = dc1; c <= dc2; ++c) {
      const size_t i = static_cast<size_t>(((r - dr1) % nr) * nc + (c - dc1) % nc);
      GridCell cell = cells[i];
      cell.style = InternStyle(looks[i]);
      *ds.CellForWrite(r, c) = cell;
    }
  }
  Widen(ds, dr2, dc2);
  for (Long r = dr2; r >= dr1; --r) ds.TrimRow(r);
  ContentChanged();
}

void WorkbookGrid::RangeCommandD(Long row1, Long col1, Long row2, Long col2, bool by_rows, Long key1, Long key2,
                                 Long key3) {
  (void)by_rows;
  GridSheet& s = Cur();
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  const Long nr = row2 - row1 + 1, nc = col2 - col1 + 1;
  std::vector<std::vector<GridCell>> rows(static_cast<size_t>(nr), std::vector<GridCell>(static_cast<size_t>(nc)));
  for (Long r = 0; r < nr; ++r)
    for (Long c = 0; c < nc; ++c)
      if (const GridCell* cell = s.Cell(row1 + r, col1 + c)) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = *cell;
  std::vector<Long> keys;
  for (Long k : {key1, key2, key3}) if (k != 0) keys.push_back(k);
  auto rank = [](const GridCell& c) { return c.type == GridCellType::kNumber ? 0 : c.type == GridCellType::kText ? 1 : 2; };
  std::vector<size_t> order(static_cast<size_t>(nr));
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    for (Long k : keys) {
      Long col = std::labs(k);
      if (col < col1 || col > col2) continue;
      const GridCell& x = rows[a][static_cast<size_t>(col - col1)];
      const GridCell& y = rows[b][static_cast<size_t>(col - col1)];
      int rx = rank(x), ry = rank(y);
      int cmp = 0;
      if (rx != ry) cmp = rx < ry ? -1 : 1;
      else if (rx == 0) cmp = x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
      else if (rx == 1) { String ux = Upper(x.text), uy = Upper(y.text); cmp = ux < uy ? -1 : ux > uy ? 1 : 0; }
      if (cmp != 0) {
        if (rx == 2 || ry == 2) return cmp < 0;  // empty cells last either way
        return k > 0 ? cmp < 0 : cmp > 0;
      }
    }
    return false;
  });
  for (Long r = 0; r < nr; ++r) {
    for (Long c = 0; c < nc; ++c) {
      const GridCell& cell = rows[order[static_cast<size_t>(r)]][static_cast<size_t>(c)];
      if (cell.HasValue() || cell.style != kInheritStyle || s.Cell(row1 + r, col1 + c)) *s.CellForWrite(row1 + r, col1 + c) = cell;
    }
  }
  for (Long r = row2; r >= row1; --r) s.TrimRow(r);
  ContentChanged();
}

// ---------------------------------------------------------------------------------------
// Layout

Long WorkbookGrid::ColWidth(Long col) const {
  CheckCell(1, col);
  return Cur().ColWidth(col);
}
void WorkbookGrid::SetColWidth(Long col, Long width) {
  CheckCell(1, col);
  if (width < 0 || width > 255 * 256) BadArgument();
  Cur().col_widths_[col] = width;
  Touch();
}
Long WorkbookGrid::DefaultColWidth() const { return Cur().default_col_width_; }
void WorkbookGrid::SetDefaultColWidth(Long width) {
  if (width < 0 || width > 255 * 256) BadArgument();
  Cur().default_col_width_ = width;
  Touch();
}
Long WorkbookGrid::ColWidthTwips(Long col) const {
  return static_cast<Long>(std::lround(static_cast<double>(ColWidth(col)) * kTwipsPerChar / 256.0));
}
void WorkbookGrid::SetColWidthTwips(Long col, Long twips) {
  if (twips < 0) BadArgument();
  SetColWidth(col, static_cast<Long>(std::lround(static_cast<double>(twips) * 256.0 / kTwipsPerChar)));
}
void WorkbookGrid::SizeColumns(Long col1, Long col2, Long width, bool) {
  if (col1 > col2) std::swap(col1, col2);
  for (Long c = col1; c <= col2; ++c) SetColWidth(c, width);
}
void WorkbookGrid::RangeCommandF(Long col1, Long col2, Long twips, bool) {
  if (col1 > col2) std::swap(col1, col2);
  for (Long c = col1; c <= col2; ++c) SetColWidthTwips(c, twips);
}
void WorkbookGrid::SizeRows(Long row1, Long row2, Long height_twips, bool) {
  if (row1 > row2) std::swap(row1, row2);
  for (Long r = row1; r <= row2; ++r) SetRowHeightAt(r, height_twips);
}

void WorkbookGrid::RangeCommandC(Long row1, Long col1, Long row2, Long col2, bool) {
  GridSheet& s = Cur();
  if (row1 == -1 && row2 == -1) { row1 = 1; row2 = std::max<Long>(1, s.LastUsedRow()); }
  if (col1 == -1 && col2 == -1) { col1 = 1; col2 = std::max<Long>(1, s.LastUsedCol()); }
  if (row1 > row2) std::swap(row1, row2);
  if (col1 > col2) std::swap(col1, col2);
  CheckCell(row1, col1);
  CheckCell(row2, col2);
  for (Long c = col1; c <= col2; ++c) {
    double best = 0;
    for (Long r = row1; r <= std::min<Long>(row2, static_cast<Long>(s.rows_.size())); ++r) {
      const GridCell* cell = s.Cell(r, c);
      if (!cell || !cell->HasValue()) continue;
      const GridStyle& st = StyleById(s.EffectiveStyleId(r, c));
      double chars = static_cast<double>(Display(s, r, c).size()) * st.font_size / 10.0 * (st.bold ? 1.1 : 1.0);
      best = std::max(best, chars);
    }
    if (best <= 0) continue;
    Long want = static_cast<Long>(std::ceil((best + 1.0) * 256.0));
    want = std::min<Long>(want, 255 * 256);
    if (want > s.ColWidth(c)) s.col_widths_[c] = want;
  }
  Touch();
}

Long WorkbookGrid::RowHeightAt(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHeight(row);
}
void WorkbookGrid::SetRowHeightAt(Long row, Long twips) {
  CheckCell(row, 1);
  if (twips < 0 || twips > 8192) BadArgument();
  Cur().row_heights_[row] = twips;
  Touch();
}
bool WorkbookGrid::ColHiddenAt(Long col) const {
  CheckCell(1, col);
  return Cur().ColHidden(col);
}
void WorkbookGrid::SetColHiddenAt(Long col, bool hidden) {
  CheckCell(1, col);
  if (hidden) Cur().hidden_cols_.insert(col);
  else Cur().hidden_cols_.erase(col);
  Touch();
}
bool WorkbookGrid::RowHiddenAt(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHidden(row);
}
void WorkbookGrid::SetRowHiddenAt(Long row, bool hidden) {
  CheckCell(row, 1);
  if (hidden) Cur().hidden_rows_.insert(row);
  else Cur().hidden_rows_.erase(row);
  Touch();
}
Long WorkbookGrid::FrozenRowCount() const { return Cur().frozen_rows_; }
void WorkbookGrid::SetFrozenRowCount(Long rows) {
  if (rows < 0 || rows > kMaxGridRows) BadArgument();
  Cur().frozen_rows_ = rows;
  Touch();
}
Long WorkbookGrid::FrozenColCount() const { return Cur().frozen_cols_; }
void WorkbookGrid::SetFrozenColCount(Long cols) {
  if (cols < 0 || cols > kMaxGridCols) BadArgument();
  Cur().frozen_cols_ = cols;
  Touch();
}
String WorkbookGrid::ColHeadingText(Long col) const {
  CheckCell(1, col);
  return Cur().ColHeadingText(col);
}
void WorkbookGrid::SetColHeadingText(Long col, const String& text) {
  CheckCell(1, col);
  if (text.empty()) Cur().col_heading_texts_.erase(col);
  else Cur().col_heading_texts_[col] = text;
  Touch();
}
String WorkbookGrid::RowHeadingText(Long row) const {
  CheckCell(row, 1);
  return Cur().RowHeadingText(row);
}
void WorkbookGrid::SetRowHeadingText(Long row, const String& text) {
  CheckCell(row, 1);
  if (text.empty()) Cur().row_heading_texts_.erase(row);
  else Cur().row_heading_texts_[row] = text;
  Touch();
}
int WorkbookGrid::ZoomPercent() const { return Cur().zoom_; }
void WorkbookGrid::SetZoomPercent(int percent) {
  Cur().zoom_ = std::clamp(percent, 10, 400);
  Touch();
}
bool WorkbookGrid::SheetLocked() const { return Cur().locked_; }
void WorkbookGrid::SetSheetLocked(bool locked) {
  Cur().locked_ = locked;
  Touch();
}
bool WorkbookGrid::GridOption(char letter) const {
  auto it = grid_options_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  return it != grid_options_.end() && it->second;
}
void WorkbookGrid::SetGridOption(char letter, bool on) {
  grid_options_[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] = on;
  Touch();
}

// ---------------------------------------------------------------------------------------
// Print settings

String WorkbookGrid::PageHeaderText() const { return Cur().print_.header_text; }
void WorkbookGrid::SetPageHeaderText(const String& text) { Cur().print_.header_text = text; }
String WorkbookGrid::PageFooterText() const { return Cur().print_.footer_text; }
void WorkbookGrid::SetPageFooterText(const String& text) { Cur().print_.footer_text = text; }

namespace {
double CheckMargin(double inches) {
  if (!(inches >= 0 && inches <= 20)) BadArgument();
  return inches;
}
}  // namespace

double WorkbookGrid::PageMarginLeft() const { return Cur().print_.margin_left; }
void WorkbookGrid::SetPageMarginLeft(double inches) { Cur().print_.margin_left = CheckMargin(inches); }
double WorkbookGrid::PageMarginRight() const { return Cur().print_.margin_right; }
void WorkbookGrid::SetPageMarginRight(double inches) { Cur().print_.margin_right = CheckMargin(inches); }
double WorkbookGrid::PageMarginTop() const { return Cur().print_.margin_top; }
void WorkbookGrid::SetPageMarginTop(double inches) { Cur().print_.margin_top = CheckMargin(inches); }
double WorkbookGrid::PageMarginBottom() const { return Cur().print_.margin_bottom; }
void WorkbookGrid::SetPageMarginBottom(double inches) { Cur().print_.margin_bottom = CheckMargin(inches); }
double WorkbookGrid::HeaderMargin() const { return Cur().print_.header_margin; }
void WorkbookGrid::SetHeaderMargin(double inches) { Cur().print_.header_margin = CheckMargin(inches); }
double WorkbookGrid::FooterMargin() const { return Cur().print_.footer_margin; }
void WorkbookGrid::SetFooterMargin(double inches) { Cur().print_.footer_margin = CheckMargin(inches); }

String WorkbookGrid::PrintRangeText() const { return Cur().print_.print_range; }
void WorkbookGrid::SetPrintRangeText(const String& reference) {
  if (!reference.empty()) ParseGridReference(reference);  // raises on a bad reference
  Cur().print_.print_range = reference;
}
String WorkbookGrid::RepeatTitlesText() const { return Cur().print_.repeat_titles; }
void WorkbookGrid::SetRepeatTitlesText(const String& reference) {
  if (!reference.empty()) ParseGridReference(reference);
  Cur().print_.repeat_titles = reference;
}
void WorkbookGrid::UseSelectionAsPrintRange() { Cur().print_.print_range = Selection(); }
void WorkbookGrid::UseSelectionAsRepeatTitles() {
  const GridSheet& s = Cur();
  const GridRange& r = s.selection_.front();
  Long r1 = r.WholeColumns() ? 1 : std::min(r.row1, r.row2);
  Long r2 = r.WholeColumns() ? s.max_row_ : std::max(r.row1, r.row2);
  Cur().print_.repeat_titles = GridRangeText({r1, -1, r2, -1});
}
bool WorkbookGrid::LandscapePages() const { return Cur().print_.landscape; }
void WorkbookGrid::SetLandscapePages(bool landscape) { Cur().print_.landscape = landscape; }
void WorkbookGrid::FitPrintToPages(int scale, bool fit, int pages_tall, int pages_wide) {
  auto& p = Cur().print_;
  p.fit_scale = scale;
  p.fit_to_pages = fit;
  p.fit_pages_tall = pages_tall;
  p.fit_pages_wide = pages_wide;
}
void WorkbookGrid::AddRowPageBreak(Long row) {
  CheckCell(row, 1);
  Cur().print_.row_page_breaks.insert(row);
}
bool WorkbookGrid::PageOption(char letter) const {
  auto& m = Cur().print_.page_options;
  auto it = m.find(std::toupper(static_cast<unsigned char>(letter)) - 'A');
  return it != m.end() && it->second;
}
void WorkbookGrid::SetPageOption(char letter, bool on) {
  Cur().print_.page_options[std::toupper(static_cast<unsigned char>(letter)) - 'A'] = on;
}
GridPageSetup WorkbookGrid::PageSetupObject() const { return GridPageSetup{Cur().print_.paper_size}; }
void WorkbookGrid::ApplyPageSetup(const GridPageSetup& setup) { Cur().print_.paper_size = setup.PaperSizeCode; }
int WorkbookGrid::PaperSize() const { return Cur().print_.paper_size; }
void WorkbookGrid::SetPaperSize(int code) { Cur().print_.paper_size = code; }

// ---------------------------------------------------------------------------------------
// Clipboard

namespace {
// The block a copy takes: the first selected range, whole rows or columns bounded by the
// used area.
GridRange CopyBlock(const GridSheet& s) {
  GridRange r = s.SelectionRanges().front();
  if (r.WholeColumns()) { r.row1 = 1; r.row2 = std::max<Long>(1, s.LastUsedRow()); }
  if (r.WholeRows()) { r.col1 = 1; r.col2 = std::max<Long>(1, s.LastUsedCol()); }
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return r;
}

std::vector<std::vector<String>> SplitClipboardText(const String& text) {
  std::vector<std::vector<String>> rows;
  std::vector<String> row;
  String cell;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\t') { row.push_back(cell); cell.clear(); }
    else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(cell);
      cell.clear();
      rows.push_back(row);
      row.clear();
    } else {
      cell += c;
    }
  }
  if (!cell.empty() || !row.empty()) { row.push_back(cell); rows.push_back(row); }
  return rows;
}
}  // namespace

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
      clip->cells.push_back(cell ? *cell : GridCell{});
      clip->styles.push_back(StyleById(s.EffectiveStyleId(r, c)));
    }
    text += "\r\n";
  }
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
  if (AnyLocked(b)) LockedCells();
  CopyToClipboard();
  ClearCells(b.row1, b.col1, b.row2, b.col2, kClearValues);
}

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
    for (auto& r : parsed) ncols = std::max<Long>(ncols, static_cast<Long>(r.size()));
  }
  if (nrows == 0 || ncols == 0) return;
  const Long last_row = std::min<Long>(row + nrows - 1, s.max_row_);
  const Long last_col = std::min<Long>(col + ncols - 1, s.max_col_);
  if (last_row < row || last_col < col) return;
  if (AnyLocked({row, col, last_row, last_col})) LockedCells();
  for (Long r = row; r <= last_row; ++r) {
    for (Long c = col; c <= last_col; ++c) {
      const Long i = r - row, j = c - col;
      if (rich) {
        GridCell cell = clip->cells[static_cast<size_t>(i * ncols + j)];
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
  ContentChanged();
}

// ---------------------------------------------------------------------------------------
// Events and user actions

void WorkbookGrid::Raise(const std::function<void()>& handler) {
  if (!handler || event_depth_ > 0) return;
  // A copy: the handler may replace itself (or the other handlers) while it runs.
  const std::function<void()> fn = handler;
  struct Depth {
    int& d;
    explicit Depth(int& x) : d(x) { ++d; }
    ~Depth() { --d; }
  } depth(event_depth_);
  fn();
}

void WorkbookGrid::EndUserChange() {
  modified_ = true;
  ++revision_;
  if (event_depth_ > 0) return;
  recalc_pending_ = false;
  Raise(events_.edited);
  recalc_pending_ = false;
  Raise(events_.end_recalc);
  recalc_pending_ = false;
}

bool WorkbookGrid::UserEdit(Long row, Long col, const String& text, bool ended_by_enter) {
  CheckCell(row, col);
  GridSheet& s = Cur();
  if (s.locked_ && StyleById(s.EffectiveStyleId(row, col)).locked) return false;
  s.active_row_ = row;
  s.active_col_ = col;
  s.selection_.assign(1, GridRange{row, col, row, col});
  StoreEntryAs(s, row, col, text, true);
  const Long sheet_before = current_;
  EndUserChange();
  if (ended_by_enter && enter_moves_down_ && current_ == sheet_before) {
    GridSheet& now = Cur();
    if (now.active_row_ == row && now.active_col_ == col && row < now.max_row_) {
      now.active_row_ = row + 1;
      now.selection_.assign(1, GridRange{row + 1, col, row + 1, col});
    }
  }
  Touch();
  return true;
}

void WorkbookGrid::UserClick(Long row, Long col) {
  PlaceActiveCell(row, col);
  if (auto h = events_.click) Raise([h, row, col] { h(row, col); });
}

void WorkbookGrid::UserDoubleClick(Long row, Long col) {
  CheckCell(row, col);
  if (auto h = events_.double_click) Raise([h, row, col] { h(row, col); });
}

void WorkbookGrid::UserSelectSheet(Long sheet, bool extend) {
  CheckSheet(sheet);
  if (!extend) {
    for (auto& s : sheets_) s->selected_ = false;
  }
  sheets_[static_cast<size_t>(sheet - 1)]->selected_ = true;
  Touch();
  if (sheet == current_) return;
  current_ = sheet;
  Raise(events_.sheet_changed);
}

bool WorkbookGrid::UserPaste() {
  try {
    PasteAt(0, 0, true);
  } catch (const BasicError& e) {
    if (e.Number() == kGridErrLocked) return false;
    throw;
  }
  EndUserChange();
  return true;
}

bool WorkbookGrid::UserCut() {
  try {
    CutToClipboard();
  } catch (const BasicError& e) {
    if (e.Number() == kGridErrLocked) return false;
    throw;
  }
  EndUserChange();
  return true;
}

bool WorkbookGrid::UserClear() {
  GridRange b = CopyBlock(Cur());
  if (AnyLocked(b)) return false;
  ClearCells(b.row1, b.col1, b.row2, b.col2, kClearValues);
  EndUserChange();
  return true;
}

bool WorkbookGrid::ProcessPendingRecalc() {
  if (!recalc_pending_ || event_depth_ > 0) return false;
  recalc_pending_ = false;
  if (!events_.end_recalc) return false;
  Raise(events_.end_recalc);
  recalc_pending_ = false;
  return true;
}

std::shared_ptr<WorkbookGrid::Clip>& WorkbookGrid::SharedClip() {
  static std::shared_ptr<Clip> clip;
  return clip;
}

}  // namespace tw
