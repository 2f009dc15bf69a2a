/*
 * Converts text between CP1252 bytes and UTF-8, and prepares text for quoting in messages.
 * NextCodePoint decodes and checks one UTF-8 sequence and ToCp1252 finds its byte; Utf8ToCp1252
 * and QuotedInCp1252 loop over these two and differ in what they put for a character without a
 * byte. The other direction goes through AppendUtf8, with kHigh supplying the characters of 0x80
 * to 0x9F. Nothing is remembered between calls.
 */
#include "platform/basic/encoding.h"

#include <cstdint>
#include <cstdio>

namespace tw {

namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the undefined bytes keep their
// C1 control code point so that nothing is lost.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Writes at most three bytes, so `cp` must stay below 0x10000; kHigh and the single bytes passed
// here do. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A result of '?' is ambiguous: it stands for "no such byte" and for a real question mark, so a
// caller that cares must look at `cp` as well.
int ToCp1252(std::uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return 0x80 + i;
  }
  return '?';
}

// The character of valid UTF-8 starting at utf8[i] (`cp`) and its length in bytes; 0 for
// an invalid or cut-off sequence.
size_t NextCodePoint(std::string_view utf8, size_t i, std::uint32_t& cp) {
  // Needs i < utf8.size(). After a return of 0, `cp` may hold a half-built value and must not be
  // used.
  const auto b = static_cast<unsigned char>(utf8[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  size_t len = 0;
  std::uint32_t min = 0;
  if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
  else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
  else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
  if (len == 0 || i + len > utf8.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(utf8[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  // `min` rejects a character written in more bytes than it needs: C0 80 decodes to 0, which is
  // below 0x80. Surrogates and values above U+10FFFF are not characters either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  const size_t n = cp1252.size();
  for (size_t i = 0; i < n;) {
    size_t ascii = i;  // a run of ASCII goes over as it is
    while (ascii < n && static_cast<unsigned char>(cp1252[ascii]) < 0x80) ++ascii;
    out.append(cp1252.data() + i, ascii - i);
    if (ascii == n) break;
    const auto b = static_cast<unsigned char>(cp1252[ascii]);
    AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
    i = ascii + 1;
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    std::uint32_t cp = 0;
    const size_t len = NextCodePoint(utf8, i, cp);
    if (len == 0) {
      // Skip the lead byte and any continuation bytes that follow it.
      out.push_back('?');
      ++i;
      while (i < n && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
      continue;
    }
    out.push_back(static_cast<char>(ToCp1252(cp)));
    i += len;
  }
  return out;
}

// The round trip shows any loss: a character without a byte, or a broken sequence, comes back as
// "?" and differs from the input, while a real "?" comes back equal.
bool Cp1252CanHold(std::string_view utf8) { return Cp1252ToUtf8(Utf8ToCp1252(utf8)) == utf8; }

std::string QuotedInCp1252(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    std::uint32_t cp = 0;
    const size_t len = NextCodePoint(utf8, i, cp);
    if (len == 0) {
      out += '?';
      // Moves on by one byte only, so each byte of a broken sequence gives its own "?", unlike
      // Utf8ToCp1252, which gives one for the whole sequence.
      ++i;
      continue;
    }
    const int held = ToCp1252(cp);
    if (held != '?' || cp == '?') {
      out.push_back(static_cast<char>(held));
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(cp));
      out += code;
    }
    i += len;
  }
  return out;
}

std::string QuotedFileText(std::string_view cp1252) {
  bool beyondAscii = false;
  for (size_t i = 0; i < cp1252.size();) {
    std::uint32_t cp = 0;
    const size_t len = NextCodePoint(cp1252, i, cp);
    // One invalid sequence settles that the text is not UTF-8. A lone E9 before an ASCII letter
    // ends here, while C3 A9 passes and is quoted as the single byte E9.
    if (len == 0) return std::string(cp1252);
    beyondAscii = beyondAscii || len > 1;
    i += len;
  }
  return beyondAscii ? QuotedInCp1252(cp1252) : std::string(cp1252);
}

}  // namespace tw
