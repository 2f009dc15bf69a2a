/*
 * Turns the text of data sheet cells into small typed results, so that callers branch on a kind
 * instead of parsing again. Each reader starts from a result that means empty and changes it only
 * once a form is recognised; text that fits no form gets a kind of its own rather than an error.
 * Dollar cells go through a stricter number test than pool cells, which take exponents. The row 4
 * pool reader builds on the line pool reader, and the sheet's kind comes from a scan down the code
 * cells.
 */
#include "ipic/indexfiles/logic/data_sheet_cells.h"

#include <cctype>
#include <cmath>

#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool IsMarkCharacter(char ch) { return ch == '*' || ch == '#' || ch == '~' || ch == 'x' || ch == 'X'; }

Integer MarkOf(const String& text) {
  Integer mark = 0;
  if (text.find('*') != String::npos) mark = -1;
  if (text.find('#') != String::npos) mark = 1;
  if (text.find_first_of("xX") != String::npos) mark = 2;
  if (text.find('~') != String::npos) mark = -2;
  return mark;
}

bool HasDigit(const String& text) { return text.find_first_of("0123456789") != String::npos; }

// The amount a text writes, as dollars are written: no exponent ("1e5" reads as 15 to the
// lenient number reader and as 100,000 to a reader that takes exponents, so it is no amount
// of dollars), no hexadecimal or octal form ("&H10").
bool ReadsAsAmount(const String& text, Double& value) {
  if (text.find_first_of("eEdD&") != String::npos) return false;
  return TryParseNumeric(text, value) && std::isfinite(value);
}

}  // namespace

DollarCell ReadDollarCell(const String& text) {
  DollarCell cell;
  const String t = Trim(text);
  if (t.empty()) return cell;
  cell.mark = MarkOf(t);
  Double v = 0;
  // An unmarked amount is tried first; a marked cell skips this and is parsed below without its
  // mark characters.
  if (cell.mark == 0 && ReadsAsAmount(t, v)) {
    cell.kind = DollarCell::Kind::Amount;
    cell.amount = v;
    return cell;
  }
  // A zero as an accounting format shows it ("$ -", "-"): no dollars.
  if (t.find_first_not_of("$- ") == String::npos) {
    cell.kind = DollarCell::Kind::Amount;
    return cell;
  }
  String rest;
  for (const char ch : t)
    if (!IsMarkCharacter(ch) && ch != ' ') rest += ch;
  // For "47600 x" the rest is "47600", giving a Mark with amount 47600. "Tax" leaves "Ta", so it
  // ends as Text but still carries mark 2: test the kind before relying on the mark.
  if (cell.mark != 0 && (rest.empty() || ReadsAsAmount(rest, v))) {
    cell.kind = DollarCell::Kind::Mark;
    cell.amount = rest.empty() ? 0 : v;
    return cell;
  }
  cell.kind = DollarCell::Kind::Text;
  return cell;
}

String PresenceMarkText(Integer mark) {
  switch (mark) {
    case -1: return "*";
    case 1: return "#";
    case 2: return "X";
    case -2: return "~";
    default: return String();
  }
}

Double DollarsOf(const String& text) {
  const DollarCell cell = ReadDollarCell(text);
  return cell.HoldsDollars() ? cell.amount : 0;
}

String SheetCodeText(const String& text) {
  constexpr const char* kAround = " \t\xA0";
  const std::size_t first = text.find_first_not_of(kAround);
  if (first == String::npos) return String();
  return text.substr(first, text.find_last_not_of(kAround) - first + 1);
}

SheetLinePoolCell ReadSheetLinePoolCell(const String& text) {
  SheetLinePoolCell cell;
  const String t = Trim(text);
  if (t.empty()) return cell;
  Double v = 0;
  if (TryParseNumeric(t, v) && std::isfinite(v)) {
    cell.kind = SheetLinePoolCell::Kind::Number;
    cell.number = v;
  } else {
    cell.kind = SheetLinePoolCell::Kind::Text;
  }
  return cell;
}

Integer SheetLinePoolCell::PoolAmong(Integer first, Integer last) const {
  // The range is tested before rounding, so among pools 1 to 3 both 0.6 and 3.4 give 0, although
  // they would round to 1 and 3. It also keeps the cast below within Integer.
  if (kind != Kind::Number || number < first || number > last) return 0;
  return static_cast<Integer>(std::nearbyint(number));
}

bool SheetLinePoolCell::TakeNumber(Double& value) const {
  if (kind != Kind::Number) return false;
  value = number;
  return true;
}

SheetPoolNumberCell ReadSheetPoolNumberCell(const String& text, bool numberExpected) {
  SheetPoolNumberCell cell;
  const String t = Trim(text);
  if (!HasDigit(t)) {
    if (numberExpected && !t.empty()) cell.kind = SheetPoolNumberCell::Kind::Unreadable;
    return cell;
  }
  // The label before the number ("POOL", "Pool #", "POOL NUMBER:").
  std::size_t at = 0;
  // "Pool #3" stops at the "3". A minus sign is not skipped, so "POOL -1" is read as -1 and
  // refused below.
  while (at < t.size() && (std::isalpha(static_cast<unsigned char>(t[at])) || t[at] == ' ' || t[at] == ':' ||
                           t[at] == '#'))
    ++at;
  // The number after it, read as a line's POOL cell is read.
  Double v = 0;
  // Wholeness and range are settled here, which makes the later cast to Integer exact.
  if (!ReadSheetLinePoolCell(t.substr(at)).TakeNumber(v) || std::floor(v) != v || v < 1 || v > 32767) {
    cell.kind = SheetPoolNumberCell::Kind::Unreadable;
    return cell;
  }
  cell.kind = SheetPoolNumberCell::Kind::Pool;
  cell.pool = static_cast<Integer>(v);
  return cell;
}

SheetKindLine SheetKindOf(const std::function<String(Long)>& codeOfRow, Long lastRow) {
  SheetKindLine kind;
  for (Long r = 5; r <= lastRow; ++r) {
    const String code = Trim(codeOfRow(r));
    const CategoryCodeForm form = CategoryCodeFormOf(code);
    if (form == CategoryCodeForm::None) continue;
    kind.form = form;
    kind.row = r;
    kind.code = code;
    // The first match decides; later codes of another form are not looked at.
    break;
  }
  return kind;
}

}  // namespace tw
