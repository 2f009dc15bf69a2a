#include "core/helpers/number_helpers.h"

#include <charconv>
#include <cmath>

#include "platform/basic/format.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

Double ParseNumber(const String& text) {
  // Steps 1 and 2: keep the characters that can make a number.
  String kept;
  bool minus_on = true;
  bool point_on = true;
  for (char c : text) {
    if (c == '-' && minus_on) {
      kept += c;
      minus_on = false;
    } else if (c == '.' && point_on) {
      kept += c;
      point_on = false;
    } else if (c >= '0' && c <= '9') {
      kept += c;
      minus_on = false;
    }
  }
  // Step 3: read -digits.digits from the start, stopping at the first character that does
  // not continue the shape.
  size_t i = 0;
  String shape;
  if (i < kept.size() && kept[i] == '-') shape += kept[i++];
  bool any_digit = false;
  while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') { shape += kept[i++]; any_digit = true; }
  if (i < kept.size() && kept[i] == '.') {
    shape += kept[i++];
    while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') { shape += kept[i++]; any_digit = true; }
  }
  if (!any_digit) return 0.0;
  // std::from_chars reads "." whatever the locale, and takes no leading "+" or blanks.
  const char* first = shape.data();
  const char* last = shape.data() + shape.size();
  bool negative = false;
  if (*first == '-') { negative = true; ++first; }
  String body(first, last);
  if (body.front() == '.') body.insert(body.begin(), '0');
  if (body.back() == '.') body.pop_back();
  double v = 0.0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  if (res.ec != std::errc()) return 0.0;  // out of range: no number
  if (v == 0.0) return 0.0;
  return negative ? -v : v;
}

String FormatDecimals(Double value, Integer decimals) {
  if (decimals < 0) decimals = 0;
  // Step 1: k digits before the point, at least 1.
  const double magnitude = std::fabs(value) + 0.000001;
  int k = 1;
  while (k < 400 && std::pow(10.0, k) <= magnitude) ++k;
  // Step 2: the picture (k + 1 optional digits, the point, n optional decimals).
  String picture(static_cast<size_t>(k) + 1, '#');
  if (decimals != 0) { picture += '.'; picture.append(static_cast<size_t>(decimals), '#'); }
  // Step 3: write the value with it; a negative value gets a plain "-" (the picture's "+"
  // literal is left out so that the text reads back as the negative value everywhere).
  String text = Format(static_cast<Double>(value), picture);
  // Step 4: no leading blanks.
  size_t start = text.find_first_not_of(' ');
  text = start == String::npos ? String() : text.substr(start);
  // A text without any digit ("", ".", "-", "-.": a value that rounds to 0) is written
  // "0", so that every reader gets 0 back instead of an empty or unreadable text.
  if (text.find_first_of("0123456789") == String::npos) return "0";
  return text;
}

void FormatGridColumn(WorkbookGrid& book, Long sheet, Integer column, const String& /*unused*/,
                      const String& number_format, Long width) {
  const Long old_sheet = book.Sheet();
  const String old_selection = book.Selection();
  book.SetSheet(sheet);
  const String target_selection = book.Selection();
  book.SetColWidth(column, width);
  book.SetSelection(-1, column, -1, column);
  book.SetNumberFormat(number_format);
  // The target sheet keeps the selection it had; then the book's own sheet and selection.
  book.SetSelection(target_selection);
  book.SetSheet(old_sheet);
  book.SetSelection(old_selection);
}

void FormatGridRow(WorkbookGrid& book, Long sheet, Long row, const String& /*unused*/,
                   const String& number_format) {
  const Long old_sheet = book.Sheet();
  const String old_selection = book.Selection();
  book.SetSheet(sheet);
  const String target_selection = book.Selection();
  book.SetSelection(row, -1, row, -1);
  book.SetNumberFormat(number_format);
  book.SetSelection(target_selection);
  book.SetSheet(old_sheet);
  book.SetSelection(old_selection);
}

}  // namespace tw
