/*
 * Carries out the 1-based text functions on byte strings, turning positions into 0-based offsets
 * and back. Arguments are checked as signed Longs before they are cast to size_t, because a
 * negative number would become a huge offset after the cast. The searches and StrComp share one
 * way of ignoring case, which is to compare upper-cased copies. Results are new strings, except
 * that MidAssign changes its target in place.
 */
#include "platform/basic/strings.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tw {

namespace {

[[noreturn]] void InvalidCall() { RaiseError(5); }

// UCase maps one byte to one byte, so an offset found in the upper-cased copy is valid in the
// original text. Text comparison copies both arguments at each call.
size_t Find(std::string_view s, std::string_view find, size_t from, CompareMethod compare) {
  if (compare == kTextCompare) return UCase(s).find(UCase(find), from);
  return s.find(find, from);
}

size_t FindLast(std::string_view s, std::string_view find, size_t before, CompareMethod compare) {
  if (compare == kTextCompare) return UCase(s).rfind(UCase(find), before);
  return s.rfind(find, before);
}

}  // namespace

Long Len(std::string_view s) { return static_cast<Long>(s.size()); }

String Mid(std::string_view s, Long start) {
  if (start < 1) InvalidCall();
  if (static_cast<size_t>(start) > s.size()) return String();
  return String(s.substr(static_cast<size_t>(start - 1)));
}

String Mid(std::string_view s, Long start, Long length) {
  if (start < 1 || length < 0) InvalidCall();
  if (static_cast<size_t>(start) > s.size()) return String();
  // substr cuts a length that runs past the end, so Mid("abc", 2, 10) is "bc".
  return String(s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length)));
}

void MidAssign(String& target, Long start, std::string_view replacement) {
  MidAssign(target, start, static_cast<Long>(replacement.size()), replacement);
}

void MidAssign(String& target, Long start, Long length, std::string_view replacement) {
  if (start < 1 || static_cast<size_t>(start) > target.size() || length < 0) InvalidCall();
  size_t pos = static_cast<size_t>(start - 1);
  // The smallest of the three lengths is replaced by exactly as many characters, which keeps the
  // target's length: start 3 in "abcd" with "xyz" gives "abxy".
  size_t n = std::min({static_cast<size_t>(length), replacement.size(), target.size() - pos});
  target.replace(pos, n, replacement.substr(0, n));
}

String Left(std::string_view s, Long length) {
  if (length < 0) InvalidCall();
  return String(s.substr(0, static_cast<size_t>(length)));
}

String Right(std::string_view s, Long length) {
  if (length < 0) InvalidCall();
  // Capped at the text's length, since the subtraction below would otherwise wrap around.
  size_t n = std::min(static_cast<size_t>(length), s.size());
  return String(s.substr(s.size() - n));
}

Long InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

Long InStr(Long start, std::string_view s, std::string_view find, CompareMethod compare) {
  if (start < 1) InvalidCall();
  // Tested before the empty `find`, so an empty text gives 0 even when `find` is empty too.
  if (s.empty() || static_cast<size_t>(start) > s.size()) return 0;
  if (find.empty()) return start;
  size_t p = Find(s, find, static_cast<size_t>(start - 1), compare);
  return p == std::string_view::npos ? 0 : static_cast<Long>(p + 1);
}

Long InStrRev(std::string_view s, std::string_view find, Long start, CompareMethod compare) {
  if (start == 0 || start < -1) InvalidCall();
  // For an empty text this makes start 0, and both an empty and a longer `find` then give 0.
  if (start == -1) start = static_cast<Long>(s.size());
  if (static_cast<size_t>(start) > s.size()) return 0;
  if (find.empty()) return start;
  if (find.size() > static_cast<size_t>(start)) return 0;
  // rfind limits where a match begins, while `start` limits where it ends, hence the subtraction:
  // "bc" in "abcabc" with start 5 searches back from offset 3 and gives 2. The length check above
  // keeps the subtraction from wrapping.
  size_t p = FindLast(s, find, static_cast<size_t>(start) - find.size(), compare);
  return p == std::string_view::npos ? 0 : static_cast<Long>(p + 1);
}

String LTrim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? String() : String(s.substr(b));
}

String RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? String() : String(s.substr(0, e + 1));
}

String Trim(std::string_view s) { return LTrim(RTrim(s)); }

char UCaseChar(char c) {
  // Unsigned, because the comparisons with codes above 127 would fail where char is signed.
  auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // 0xF7 is the division sign and has no upper case. 0xFF stays out of the range because
  // subtracting 0x20 would give 0xDF, the sharp s; its capital is 0x9F, in the switch.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // œ
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0xFF: return static_cast<char>(0x9F);  // ÿ
    default: return c;
  }
}

char LCaseChar(char c) {
  auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  // The mirror of UCaseChar's range; 0xD7 is the multiplication sign and stays as it is.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

String UCase(std::string_view s) {
  String out(s);
  for (char& c : out) c = UCaseChar(c);
  return out;
}

String LCase(std::string_view s) {
  String out(s);
  for (char& c : out) c = LCaseChar(c);
  return out;
}

String Space(Long n) { return StringOf(n, ' '); }

String StringOf(Long n, char ch) {
  if (n < 0) InvalidCall();
  return String(static_cast<size_t>(n), ch);
}

String StringOf(Long n, std::string_view s) {
  if (s.empty()) InvalidCall();
  return StringOf(n, s[0]);
}

String Chr(Long code) {
  if (code < 0 || code > 255) InvalidCall();
  return String(1, static_cast<char>(static_cast<unsigned char>(code)));
}

Integer Asc(std::string_view s) {
  if (s.empty()) InvalidCall();
  // Passing through unsigned char keeps codes above 127 positive.
  return static_cast<Integer>(static_cast<unsigned char>(s[0]));
}

String Replace(std::string_view expression, std::string_view find, std::string_view replacement,
               Long start, Long count, CompareMethod compare) {
  if (start < 1 || count < -1) InvalidCall();
  if (static_cast<size_t>(start) > expression.size()) return String();
  std::string_view rest = expression.substr(static_cast<size_t>(start - 1));
  if (find.empty() || count == 0) return String(rest);
  String out;
  size_t pos = 0;
  Long done = 0;
  while (count == -1 || done < count) {
    // The search goes through the source and not through `out`, so inserted text is not searched
    // again, even when it contains `find`. Moving past the whole match rules out overlap: "aaa"
    // with "aa" replaced by "b" gives "ba".
    size_t p = Find(rest, find, pos, compare);
    if (p == std::string_view::npos) break;
    out.append(rest.substr(pos, p - pos));
    out.append(replacement);
    pos = p + find.size();
    ++done;
  }
  out.append(rest.substr(pos));
  return out;
}

Integer StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
  // Both compare calls order bytes as unsigned, and a text that is the beginning of the other
  // sorts first. The size of the result is not fixed, so it is reduced to its sign below.
  int r = compare == kTextCompare ? UCase(a).compare(UCase(b)) : a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

String FixedLength(std::string_view s, Long n) {
  if (n < 0) InvalidCall();
  String out(s.substr(0, static_cast<size_t>(n)));
  out.resize(static_cast<size_t>(n), ' ');
  return out;
}

}  // namespace tw
