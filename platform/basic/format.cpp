/*
 * Turns numbers, dates and text into strings as a picture such as "#,##0.00" or "dd.mm.yyyy"
 * directs. The Format overloads first deal with an empty picture and the named formats. Numbers
 * then become decimal digits, and FormatDecimal picks a section by sign and hands it to
 * RenderNumber, FormatDateSection or LiteralSection; a date goes straight to FormatDateSection
 * unless its first section is no date picture, in which case its serial is formatted as a number.
 * Parsed pictures are kept per thread in PictureParts. TenDecimalsText stands apart and uses no
 * picture.
 */
#include "platform/basic/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/numtext.h"
#include "platform/basic/strings.h"
#include "platform/basic/ten_decimals.h"

namespace tw {

namespace {

// ---------------------------------------------------------------------------
// Pictures: sections and classification.

// Splits at ";" outside quotes and escapes; the sections keep their quotes.
std::vector<String> SplitSections(const String& picture) {
  // Starts with one empty section, so the result is never empty and callers may read element 0
  // unchecked.
  std::vector<String> out(1);
  bool quoted = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    char c = picture[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '\\' && i + 1 < picture.size()) {
      // The backslash is kept along with the character it protects, because the section is parsed
      // again later; "\;" therefore neither splits here nor loses its escape.
      out.back().push_back(c);
      c = picture[++i];
    } else if (!quoted && c == ';') {
      out.emplace_back();
      continue;
    }
    out.back().push_back(c);
  }
  if (out.size() > 4) out.resize(4);
  return out;
}

enum class PictureKind { kNumber, kDate, kLiteral };

// "a" and "p" are missing on purpose of the date parser: they mean something only inside an AM/PM
// form, which ParseDateSection tests for before it asks here.
bool IsDateLetter(char c) {
  switch (LCaseChar(c)) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c': case 't':
      return true;
    default:
      return false;
  }
}

PictureKind Classify(const String& picture) {
  bool quoted = false, date = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    char c = picture[i];
    if (c == '"') { quoted = !quoted; continue; }
    if (quoted) continue;
    if (c == '\\') { ++i; continue; }
    // A single unquoted placeholder decides at once, whatever date letters came before it: "d0" is
    // a number picture, "dd.mm" a date picture.
    if (c == '#' || c == '0') return PictureKind::kNumber;
    if (IsDateLetter(c) || c == 'a' || c == 'A' || c == 'p' || c == 'P') date = true;
  }
  return date ? PictureKind::kDate : PictureKind::kLiteral;
}

// ---------------------------------------------------------------------------
// Number pictures.

enum class TokKind { kZero, kHash, kPoint, kComma, kPercent, kLiteral };

struct NumTok {
  TokKind kind;
  String text;  // literal text
};

std::vector<NumTok> ParseNumberSection(const String& sec) {
  std::vector<NumTok> toks;
  bool seenPoint = false;
  auto literal = [&](const String& t) {
    // Neighbouring literals are joined into one token, so a run of plain characters costs one
    // entry.
    if (!toks.empty() && toks.back().kind == TokKind::kLiteral) toks.back().text += t;
    else toks.push_back({TokKind::kLiteral, t});
  };
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    if (c == '"') {
      size_t j = sec.find('"', i + 1);
      // An unclosed quote runs to the end of the section.
      if (j == String::npos) j = sec.size();
      literal(sec.substr(i + 1, j - i - 1));
      i = j;
    } else if (c == '\\') {
      if (i + 1 < sec.size()) literal(String(1, sec[++i]));
    } else if (c == '0') {
      toks.push_back({TokKind::kZero, ""});
    } else if (c == '#') {
      toks.push_back({TokKind::kHash, ""});
    } else if (c == '.' && !seenPoint) {
      // Only the first point separates whole part and decimals. Later points, and commas after the
      // first point, fall through to literal() and are printed as they stand.
      seenPoint = true;
      toks.push_back({TokKind::kPoint, ""});
    } else if (c == ',' && !seenPoint) {
      toks.push_back({TokKind::kComma, ""});
    } else if (c == '%') {
      toks.push_back({TokKind::kPercent, ""});
    } else {
      literal(String(1, c));
    }
  }
  return toks;
}

bool IsPlaceholder(const NumTok& t) { return t.kind == TokKind::kZero || t.kind == TokKind::kHash; }

// Lays out the absolute value `d` by the section's tokens.
String RenderNumber(numtext::Decimal d, const std::vector<NumTok>& toks, bool minus) {
  // Without a point this stays toks.size(), so the tests "i < pointAt" below count every
  // placeholder to the whole part.
  size_t pointAt = toks.size();
  for (size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].kind == TokKind::kPoint) { pointAt = i; break; }
  }
  // Roles of the commas of the whole part: grouping between placeholders, scaling
  // after the last placeholder, literal before the first.
  enum class CommaRole { kGroup, kScale, kLiteral };
  std::vector<CommaRole> commaRole(toks.size(), CommaRole::kLiteral);
  // toks.size() here means that the whole part has no placeholder.
  size_t firstPh = toks.size(), lastPh = toks.size();
  for (size_t i = 0; i < pointAt; ++i) {
    if (IsPlaceholder(toks[i])) {
      if (firstPh == toks.size()) firstPh = i;
      lastPh = i;
    }
  }
  bool group = false;
  int scale = 0, percent = 0;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].kind == TokKind::kPercent) ++percent;
    if (toks[i].kind != TokKind::kComma || i > pointAt) continue;
    if (firstPh == toks.size() || i < firstPh) continue;
    // In "#,##0," the first comma lies between placeholders and groups; the second follows the
    // last one and divides by a thousand, so 1234567 comes out as "1,235".
    if (i < lastPh) {
      commaRole[i] = CommaRole::kGroup;
      group = true;
    } else {
      commaRole[i] = CommaRole::kScale;
      ++scale;
    }
  }
  // d.point counts the digits before the decimal point, so moving it multiplies or divides by
  // powers of ten without touching the digits: 0.125 has digits "125" and point 0, and one "%"
  // makes that point 2, or 12.5. Zero has no digits and nothing to move.
  if (!d.digits.empty()) d.point += 2 * percent - 3 * scale;

  // minInt counts the whole placeholders from the first "0" on, requiredFrac the decimals up to
  // the last "0". "#0.0#" thus prints at least one whole digit and one decimal.
  size_t intPh = 0, fracPh = 0, minInt = 0, requiredFrac = 0;
  bool seenZero = false;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (!IsPlaceholder(toks[i])) continue;
    if (i < pointAt) {
      ++intPh;
      if (toks[i].kind == TokKind::kZero) seenZero = true;
      if (seenZero) ++minInt;
    } else {
      ++fracPh;
      if (toks[i].kind == TokKind::kZero) requiredFrac = fracPh;
    }
  }
  // Must follow the shift above: 0.1234 under "0%" is rounded as 12.34 to 12, whereas rounding
  // first would leave 0.
  numtext::RoundHalfAway(d, static_cast<int>(fracPh));

  const int n = static_cast<int>(d.digits.size());
  String whole;
  if (n > 0 && d.point > 0) {
    // The digits may end before the point does: 1200 as "12" with point 4 takes both digits and
    // then two zeros.
    whole = d.digits.substr(0, static_cast<size_t>(std::min(d.point, n)));
    if (d.point > n) whole.append(static_cast<size_t>(d.point - n), '0');
  }
  // Pads only up to the first "0" of the picture. With "#.##" nothing is added, and 0.5 prints as
  // ".5".
  if (whole.size() < minInt) whole.insert(0, minInt - whole.size(), '0');
  String frac;
  for (size_t j = 0; j < fracPh; ++j) {
    // For a value below 0.1 the index starts negative, which yields the zeros after the point:
    // 0.005 has digits "5" and point -2, so the decimals are 0, 0, 5.
    int idx = d.point + static_cast<int>(j);
    frac.push_back(idx >= 0 && idx < n ? d.digits[static_cast<size_t>(idx)] : '0');
  }
  while (frac.size() > requiredFrac && frac.back() == '0') frac.pop_back();

  // The whole digits as units, each with the grouping comma that follows it.
  std::vector<String> units;
  for (size_t i = 0; i < whole.size(); ++i) {
    String u(1, whole[i]);
    // A comma follows a digit when a multiple of three digits remains to its right. Kept in the
    // same unit as its digit, it moves along when the digits are dealt out: 1234567 gives "1,",
    // "2", "3", "4,", "5", "6", "7".
    size_t fromRight = whole.size() - 1 - i;
    if (group && fromRight > 0 && fromRight % 3 == 0) u.push_back(',');
    units.push_back(u);
  }
  // Right to left over the placeholders; the first takes all remaining digits.
  std::vector<String> assigned(intPh);
  // 12345 under "00-00" gives 5, 4 and 3 to the last three placeholders and "12" to the first,
  // printing "123-45". Placeholders for which no digit is left stay empty.
  size_t next = units.size();
  for (size_t k = intPh; k-- > 0;) {
    if (k == 0) {
      String all;
      for (size_t u = 0; u < next; ++u) all += units[u];
      assigned[0] = all;
      next = 0;
    } else if (next > 0) {
      assigned[k] = units[--next];
    }
  }
  String leftover;  // whole digits of a picture without whole-part placeholders
  // Under ".00" the value 12.5 has no placeholder for its "12"; it is kept here and written just
  // before the point.
  if (intPh == 0) {
    for (const String& u : units) leftover += u;
  }

  // The caller settled the sign before rounding, so -0.001 under "0.00" prints as "-0.00".
  String out = minus ? "-" : "";
  size_t ph = 0, fj = 0;
  for (size_t i = 0; i < toks.size(); ++i) {
    const NumTok& t = toks[i];
    switch (t.kind) {
      case TokKind::kLiteral: out += t.text; break;
      case TokKind::kPercent: out += '%'; break;
      case TokKind::kComma:
        // Grouping commas are already inside the assigned digits and scaling commas have moved the
        // point, so neither is printed here.
        if (commaRole[i] == CommaRole::kLiteral) out += ',';
        break;
      case TokKind::kPoint:
        out += leftover;
        leftover.clear();
        out += '.';
        break;
      case TokKind::kZero:
      case TokKind::kHash:
        if (i < pointAt) {
          out += assigned[ph++];
        } else {
          if (fj < frac.size()) out += frac[fj];
          ++fj;
        }
        break;
    }
  }
  out += leftover;
  return out;
}

// Gives the text of a section without placeholders or date letters, dropping the quotes and the
// escaping backslashes. An unclosed quote runs to the end, and a backslash at the very end is
// dropped.
String LiteralSection(const String& sec) {
  String out;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    if (c == '"') {
      size_t j = sec.find('"', i + 1);
      if (j == String::npos) j = sec.size();
      out += sec.substr(i + 1, j - i - 1);
      i = j;
    } else if (c == '\\') {
      if (i + 1 < sec.size()) out += sec[++i];
    } else {
      out += c;
    }
  }
  return out;
}

// Declared ahead because FormatDecimal, which comes first, sends numbers with a date picture
// there.
String FormatDateSection(const DateTime& value, const String& sec);

// A picture taken apart once: its sections, what each is, and a number section's tokens.
struct ParsedPicture {
  // The three vectors run in parallel: kinds[i] and tokens[i] belong to sections[i].
  std::vector<String> sections;
  std::vector<PictureKind> kinds;
  std::vector<std::vector<NumTok>> tokens;  // empty for a section that is no number section
};

// The pictures a program formats with are few and formatted with many times (a report's
// every amount): each is taken apart once per thread and kept.
const ParsedPicture& PictureParts(const String& picture) {
  // One map per thread, so no lock is needed.
  thread_local std::unordered_map<String, ParsedPicture> parsed;
  auto found = parsed.find(picture);
  if (found != parsed.end()) return found->second;
  // Clearing destroys the stored entries, so a reference returned earlier holds only until this
  // thread asks for another new picture. Plain insertion does not move entries of an
  // unordered_map.
  if (parsed.size() >= 256) parsed.clear();  // a program that makes up pictures as it goes
  ParsedPicture parts;
  parts.sections = SplitSections(picture);
  for (const String& section : parts.sections) {
    parts.kinds.push_back(Classify(section));
    parts.tokens.push_back(parts.kinds.back() == PictureKind::kNumber ? ParseNumberSection(section)
                                                                       : std::vector<NumTok>());
  }
  return parsed.emplace(picture, std::move(parts)).first->second;
}

// Formats a number given as its decimal digits (sign in d.negative).
String FormatDecimal(const numtext::Decimal& value, double asDouble, const String& picture) {
  const ParsedPicture& parts = PictureParts(picture);
  const std::vector<String>& sections = parts.sections;
  // No digits means zero, which never counts as negative, even with the sign flag set.
  const bool negative = value.negative && !value.digits.empty();
  const bool zero = value.digits.empty();
  std::size_t at = 0;
  bool minus = negative;
  // A second section shows the sign in its own way, so no minus is added: -5 under "0;(0)" gives
  // "(5)". If that section is empty, as in "0;", the first one is used with a minus. An empty
  // third section likewise sends zero to the first.
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    at = 1;
    minus = false;
  } else if (zero && sections.size() >= 3 && !sections[2].empty()) {
    at = 2;
  }
  numtext::Decimal abs = value;
  abs.negative = false;
  switch (parts.kinds[at]) {
    case PictureKind::kNumber: return RenderNumber(abs, parts.tokens[at], minus);
    // Takes the signed original rather than `abs`, because a negative serial is a different date
    // from its positive counterpart.
    case PictureKind::kDate: return FormatDateSection(CDate(asDouble), sections[at]);
    case PictureKind::kLiteral: break;
  }
  String out = minus ? "-" : "";
  out += LiteralSection(sections[at]);
  return out;
}

// ---------------------------------------------------------------------------
// Date pictures.

String Num2(long v) {
  // Pads to at least two digits; longer numbers are not cut.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02ld", v);
  return buf;
}

struct DateTok {
  enum Kind { kLiteral, kDay, kMonth, kYear, kHour, kMinute, kSecond, kAmPm, kWeekday, kWeek, kQuarter,
              kGeneral, kLongTime } kind;
  int width = 0;
  String text;  // literal text, or the AM/PM form
};

// Returns false when the text ends before `word` does, so the caller need not check the remaining
// length.
bool StartsWithNoCase(const String& s, size_t i, const char* word) {
  for (size_t k = 0; word[k]; ++k) {
    if (i + k >= s.size() || UCaseChar(s[i + k]) != UCaseChar(word[k])) return false;
  }
  return true;
}

std::vector<DateTok> ParseDateSection(const String& sec) {
  std::vector<DateTok> toks;
  auto literal = [&](const String& t) {
    if (!toks.empty() && toks.back().kind == DateTok::kLiteral) toks.back().text += t;
    else toks.push_back({DateTok::kLiteral, 0, t});
  };
  size_t i = 0;
  while (i < sec.size()) {
    char c = sec[i];
    char lc = LCaseChar(c);
    if (c == '"') {
      size_t j = sec.find('"', i + 1);
      if (j == String::npos) j = sec.size();
      literal(sec.substr(i + 1, j - i - 1));
      i = j + 1;
      continue;
    }
    if (c == '\\') {
      // A backslash at the very end has nothing to protect and adds nothing; stepping two places
      // then simply ends the loop.
      if (i + 1 < sec.size()) literal(String(1, sec[i + 1]));
      i += 2;
      continue;
    }
    if (StartsWithNoCase(sec, i, "AM/PM")) {
      // The AM/PM forms must be tried before the date letters, or the "m" in them would be read as
      // a month. The case of the first letter alone chooses between lower and upper case output.
      toks.push_back({DateTok::kAmPm, 0, sec.substr(i, 1) == "a" ? "am/pm" : "AM/PM"});
      i += 5;
      continue;
    }
    if (StartsWithNoCase(sec, i, "A/P")) {
      toks.push_back({DateTok::kAmPm, 0, c == 'a' ? "a/p" : "A/P"});
      i += 3;
      continue;
    }
    if (StartsWithNoCase(sec, i, "AMPM")) {
      toks.push_back({DateTok::kAmPm, 0, "AM/PM"});
      i += 4;
      continue;
    }
    if (IsDateLetter(c)) {
      // A run of the same letter in either case is one token, and its length selects the form:
      // "dddd" becomes one kDay of width 4.
      size_t j = i;
      while (j < sec.size() && LCaseChar(sec[j]) == lc) ++j;
      int w = static_cast<int>(j - i);
      switch (lc) {
        case 'd': toks.push_back({DateTok::kDay, w, ""}); break;
        case 'm': toks.push_back({DateTok::kMonth, w, ""}); break;
        case 'y': toks.push_back({DateTok::kYear, w, ""}); break;
        case 'h': toks.push_back({DateTok::kHour, w, ""}); break;
        case 'n': toks.push_back({DateTok::kMinute, w, ""}); break;
        case 's': toks.push_back({DateTok::kSecond, w, ""}); break;
        case 'w': toks.push_back({w >= 2 ? DateTok::kWeek : DateTok::kWeekday, w, ""}); break;
        case 'q': toks.push_back({DateTok::kQuarter, w, ""}); break;
        case 'c': toks.push_back({DateTok::kGeneral, w, ""}); break;
        case 't':
          // Only exactly five of them mean the long time; a run of any other length is printed as
          // text.
          if (w == 5) toks.push_back({DateTok::kLongTime, w, ""});
          else literal(sec.substr(i, j - i));
          break;
      }
      i = j;
      continue;
    }
    literal(String(1, c));
    ++i;
  }
  // "m" and "mm" mean minutes right after an hour or right before a second.
  for (size_t k = 0; k < toks.size(); ++k) {
    // Three or more letters ask for a month name and can never be minutes.
    if (toks[k].kind != DateTok::kMonth || toks[k].width > 2) continue;
    bool minute = false;
    for (size_t b = k; b-- > 0;) {
      // Literals are passed over and the nearest real token decides: in "hh:mm" it is the hour, in
      // "mm:ss" the second, while "dd.mm" stays a month. An AM/PM mark between hour and "mm" also
      // keeps it a month.
      if (toks[b].kind == DateTok::kLiteral) continue;
      minute = toks[b].kind == DateTok::kHour;
      break;
    }
    for (size_t a = k + 1; !minute && a < toks.size(); ++a) {
      if (toks[a].kind == DateTok::kLiteral) continue;
      minute = toks[a].kind == DateTok::kSecond;
      break;
    }
    if (minute) toks[k].kind = DateTok::kMinute;
  }
  return toks;
}

String FormatDateSection(const DateTime& value, const String& sec) {
  std::vector<DateTok> toks = ParseDateSection(sec);
  // Found out before any output, since an AM/PM mark turns every hour of the section to the
  // 12-hour clock, including one written ahead of the mark.
  bool twelve = false;
  for (const DateTok& t : toks) twelve = twelve || t.kind == DateTok::kAmPm;
  const long y = Year(value), mo = Month(value), d = Day(value);
  const long h = Hour(value), mi = Minute(value), s = Second(value);
  String out;
  for (const DateTok& t : toks) {
    switch (t.kind) {
      case DateTok::kLiteral: out += t.text; break;
      case DateTok::kDay:
        // Widths 1 and 2 give the day number, 3 and 4 the short and full weekday name, 5 the short
        // date, and 6 or more the weekday, month name, day and year together.
        if (t.width == 1) out += std::to_string(d);
        else if (t.width == 2) out += Num2(d);
        else if (t.width == 3) out += WeekdayNameOf(Weekday(value), true);
        else if (t.width == 4) out += WeekdayNameOf(Weekday(value));
        else if (t.width == 5) out += ShortDateText(value);
        else out += WeekdayNameOf(Weekday(value)) + ", " + MonthNameOf(static_cast<Integer>(mo)) + " " + Num2(d) +
                    ", " + std::to_string(y);
        break;
      case DateTok::kMonth:
        // Width 3 gives the short month name, larger widths the full one.
        if (t.width == 1) out += std::to_string(mo);
        else if (t.width == 2) out += Num2(mo);
        else out += MonthNameOf(static_cast<Integer>(mo), t.width == 3);
        break;
      case DateTok::kYear:
        if (t.width == 1) {
          // A single "y" is the day of the year: 1 February lies 31 days after 1 January and gives
          // 32.
          out += std::to_string(static_cast<long>((DatePart(value) - DateSerial(static_cast<Long>(y), 1, 1))) + 1);
        } else if (t.width <= 3) {
          // Two or three letters give the last two digits, zero-padded: 2005 becomes "05".
          out += Num2(y % 100);
        } else {
          out += std::to_string(y);
        }
        break;
      case DateTok::kHour: {
        // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
        long hh = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
        out += t.width == 1 ? std::to_string(hh) : Num2(hh);
        break;
      }
      case DateTok::kMinute: out += t.width == 1 ? std::to_string(mi) : Num2(mi); break;
      case DateTok::kSecond: out += t.width == 1 ? std::to_string(s) : Num2(s); break;
      case DateTok::kAmPm: {
        bool pm = h >= 12;
        if (t.text == "AM/PM") out += pm ? "PM" : "AM";
        else if (t.text == "am/pm") out += pm ? "pm" : "am";
        else if (t.text == "A/P") out += pm ? "P" : "A";
        else out += pm ? "p" : "a";
        break;
      }
      case DateTok::kWeekday: out += std::to_string(Weekday(value)); break;
      case DateTok::kWeek: {
        // Weeks begin on Sunday; serial 1 (31 December 1899) was a Sunday.
        auto week = [](double serial) { return static_cast<long>(std::floor((std::trunc(serial) - 1) / 7)); };
        // Serials 1 to 7 share one week number and 8 starts the next. Subtracting the week of 1
        // January and adding 1 puts that day in week 1, however few days remain until the first
        // Sunday.
        out += std::to_string(week(value.serial) - week(DateSerial(static_cast<Long>(y), 1, 1).serial) + 1);
        break;
      }
      // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
      case DateTok::kQuarter: out += std::to_string((mo - 1) / 3 + 1); break;
      case DateTok::kGeneral: out += GeneralDateText(value); break;
      case DateTok::kLongTime: out += LongTimeText(value); break;
    }
  }
  return out;
}

// Named formats; false when the picture is not one of them.
bool NamedFormat(const String& picture, double number, const DateTime* date, String& out) {
  // Only "General Date" and "Short Date" are named here: any other picture is let through
  // without building its lower-case copy.
  const std::size_t first = picture.find_first_not_of(' ');
  if (first == String::npos || (LCaseChar(picture[first]) != 'g' && LCaseChar(picture[first]) != 's')) return false;
  String p = LCase(Trim(picture));
  // Runs only once a name has matched, so a number is not converted to a date for other pictures.
  // A given date is used directly, not rebuilt from its serial.
  auto asDate = [&]() { return date ? *date : CDate(number); };
  if (p == "general date") {
    out = GeneralDateText(asDate());
  } else if (p == "short date") {
    out = ShortDateText(asDate());
  } else {
    return false;
  }
  return true;
}

}  // namespace

String Format(Double value, const String& picture) {
  if (picture.empty()) return CStr(value);
  String named;
  if (NamedFormat(picture, value, nullptr, named)) return named;
  // Fifteen digits keep binary noise out of the result: 0.1 + 0.2 is formatted as 0.3.
  return FormatDecimal(numtext::FromDouble(value, 15), value, picture);
}

String Format(Single value, const String& picture) {
  if (picture.empty()) return CStr(value);
  String named;
  if (NamedFormat(picture, value, nullptr, named)) return named;
  // A Single carries about seven digits; widened to double, 0.1 reads 0.100000001490116, and
  // asking for more digits would print that tail.
  return FormatDecimal(numtext::FromDouble(static_cast<double>(value), 7), value, picture);
}

String Format(const DateTime& value, const String& picture) {
  if (picture.empty()) return GeneralDateText(value);
  String named;
  if (NamedFormat(picture, value.serial, &value, named)) return named;
  std::vector<String> sections = SplitSections(picture);
  // The first section alone decides. If it is no date picture, the serial goes through the number
  // path, where the other sections count too.
  if (Classify(sections[0]) == PictureKind::kDate) return FormatDateSection(value, sections[0]);
  return Format(value.serial, picture);
}

String Format(const String& text, const String& picture) {
  if (text.empty()) return String();
  Double number = 0;
  // The number test comes first, so text that reads both as a number and as a date is formatted as
  // a number. Text that is neither comes back unchanged, whatever the picture.
  if (TryParseNumeric(text, number)) return Format(number, picture);
  DateTime date;
  if (TryParseDate(text, date)) return Format(date, picture);
  return text;
}

String TenDecimalsText(Double value) {
  // A whole number of at most fifteen digits is its own fifteen-digit text.
  if (value > -1e15 && value < 1e15 && value == std::trunc(value)) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
    // to_chars writes no terminating zero, so the end comes from written.ptr.
    return String(digits, written.ptr);
  }
  numtext::Decimal d = numtext::FromDouble(value, 15);
  const bool minus = d.negative && !d.digits.empty();  // the sign before rounding
  numtext::RoundHalfAway(d, 10);
  // d.digits has no leading and no trailing zeros, and at most ten digits after the point.
  const int n = static_cast<int>(d.digits.size());
  String out;
  // Beyond the digits themselves, 14 leaves room for a sign, a leading zero, the point and ten
  // decimals.
  out.reserve(static_cast<std::size_t>(std::max(n, d.point)) + 14);
  if (minus) out += '-';
  if (n > 0 && d.point > 0) {
    out.append(d.digits, 0, static_cast<std::size_t>(std::min(d.point, n)));
    if (d.point > n) out.append(static_cast<std::size_t>(d.point - n), '0');
  } else {
    out += '0';
  }
  if (n > d.point) {
    out += '.';
    // Zeros between the point and the first digit are not part of d.digits: 0.05 is "5" with point
    // -1, so "0", ".", "0" and "5" are joined. For 12.5 the digits from index 2 on follow the
    // point.
    if (d.point < 0) out.append(static_cast<std::size_t>(-d.point), '0');
    out.append(d.digits, static_cast<std::size_t>(std::max(d.point, 0)), String::npos);
  }
  return out;
}

String Format(Double value) { return CStr(value); }
String Format(Single value) { return CStr(value); }
String Format(const DateTime& value) { return GeneralDateText(value); }

}  // namespace tw
