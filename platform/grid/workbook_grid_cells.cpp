// Cell values of the workbook grid: text, numbers, typed entries (numbers, dates,
// formulas, percentages) and their display.
#include "platform/grid/workbook_grid.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/grid/number_format.h"

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

namespace {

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

}  // namespace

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

}  // namespace tw

namespace tw {

using namespace grid_detail;

String GridEntryOfNumber(double value) {
  // Written out without an exponent, as a user types it (2000000, 0.0000001).
  char buffer[512];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value == 0.0 ? 0.0 : value, std::chars_format::fixed);
  if (result.ec != std::errc()) return std::to_string(value);
  return String(buffer, result.ptr);
}

bool GridSpellsNumber(const String& text) {
  String s = Trim(text);
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = Trim(s.substr(1, s.size() - 2));
  if (!s.empty() && s.back() == '%') s = Trim(s.substr(0, s.size() - 1));
  size_t i = 0;
  bool dollar = false, sign = false;
  if (i < s.size() && s[i] == '$') { dollar = true; ++i; }
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) { sign = true; ++i; }
  if (sign && !dollar && i < s.size() && s[i] == '$') ++i;
  bool digit = false;
  while (i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digit))) {
    if (IsDigit(s[i])) digit = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) { digit = true; ++i; }
  }
  return digit && i == s.size();
}

void WorkbookGrid::SetColumnRule(Long col, GridFieldRule rule, const void* owner) {
  if (col < 1 || col > kMaxGridCols) BadReference();
  if (rule) column_rules_[col] = OwnedRule{std::move(rule), owner};
  else column_rules_.erase(col);
}

void WorkbookGrid::ClearColumnRules(const void* owner) {
  std::erase_if(column_rules_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

GridEntryVerdict WorkbookGrid::JudgeUserEntry(Long row, Long col, const String& entry) const {
  CheckCell(row, col);
  if (const auto it = column_rules_.find(col); it != column_rules_.end() && !shown_only_) {
    GridEntryVerdict verdict = it->second.rule(row, col, entry);
    if (verdict.number && !std::isfinite(*verdict.number))
      return GridEntryVerdict::Refuse("The entry \"" + entry + "\" in cell " + GridColumnLetters(col) +
                                      std::to_string(row) + " is too large to be kept; the cell keeps its value.");
    return verdict;
  }
  if (!JudgesEntries()) return GridEntryVerdict::TakenAsTyped();
  // A book whose screen declares the rules of the columns it takes entries in: a column it
  // declared none for takes none, whatever the entry spells (nor does any column of a grid
  // that is only shown).
  return GridEntryVerdict::Refuse("The entry \"" + entry + "\" in cell " + GridColumnLetters(col) + std::to_string(row) +
                                  " is not taken: its column takes no typed or pasted entry. The cell keeps its value.");
}

GridFieldRule GridTextRule() {
  return [](Long, Long, const String&) { return GridEntryVerdict::KeptAsText(); };
}

void WorkbookGrid::StoreVerdict(GridSheet& s, Long row, Long col, const String& entry, const GridEntryVerdict& verdict) {
  if (verdict.text && !entry.empty()) {
    // The entry as typed, read as nothing else.
    GridCell* c = s.CellForWrite(row, col);
    c->type = GridCellType::kText;
    c->formula = false;
    c->number = 0;
    c->text = entry;
    Widen(s, row, col);
    return;
  }
  if (!verdict.number) {
    StoreEntryAs(s, row, col, entry, true);
    return;
  }
  // The number the rule took, with the entry as typed (EntryRC gives it back, as for any
  // typed number): every reader of the cell's number reads the rule's.
  GridCell* c = s.CellForWrite(row, col);
  c->type = GridCellType::kNumber;
  c->formula = false;
  c->number = *verdict.number == 0.0 ? 0.0 : *verdict.number;
  c->text = Trim(entry).empty() ? GridEntryOfNumber(c->number) : entry;
  Widen(s, row, col);
}

}  // namespace tw
