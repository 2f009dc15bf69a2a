#include "ipic/computations/report_text.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"

#include <string>

namespace tw {

namespace {

// The runtime's exponent form ("1.5E-07", "1.234568E+07") written out in plain decimals
// with the same digits, so that every reader of the tables, ParseNumber among them, gets
// the value back. Other texts are returned as they are.
String PlainDecimals(const String& text) {
  const auto e = text.find('E');
  if (e == String::npos) return text;
  const bool negative = !text.empty() && text[0] == '-';
  String digits;
  long point = -1;  // digits before the decimal point in the mantissa
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] == '.')
      point = static_cast<long>(digits.size());
    else
      digits += text[i];
  }
  if (point < 0) point = static_cast<long>(digits.size());
  const long exponent = std::stol(text.substr(e + 1));
  long whole = point + exponent;  // digits before the point of the plain text
  String out;
  if (whole <= 0) {
    out = "0." + String(static_cast<std::size_t>(-whole), '0') + digits;
  } else if (whole >= static_cast<long>(digits.size())) {
    out = digits + String(static_cast<std::size_t>(whole - static_cast<long>(digits.size())), '0');
  } else {
    out = digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
  }
  while (out.find('.') != String::npos && (out.back() == '0' || out.back() == '.')) out.pop_back();
  return negative ? "-" + out : out;
}

}  // namespace

String ReportText(Single value) { return PlainDecimals(CStr(value)); }
String ReportText(Double value) { return PlainDecimals(CStr(value)); }

String ReportPicture(const String& cellText, const String& picture) {
  if (cellText.empty()) return String();
  return Format(cellText, picture);
}

Double ReportRounded(Double value, Integer decimals) { return ParseNumber(FormatDecimals(value, decimals)); }

String ReportDateText() { return CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)); }

}  // namespace tw
