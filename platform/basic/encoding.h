// CP1252 ("Windows Western") <-> UTF-8, for the places where program text meets Qt or a
// workbook file. Inside the program text stays CP1252 bytes.
#pragma once
#include <string>
#include <string_view>

namespace tw {

// Every CP1252 byte becomes its Unicode character in UTF-8. The five bytes that
// CP1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 ... U+009D,
// so the conversion never loses a byte.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Each Unicode character that CP1252 can hold becomes its byte; any other character
// and every invalid UTF-8 sequence becomes "?". U+0081, U+008D, U+008F, U+0090 and
// U+009D come back as their bytes, so Utf8ToCp1252(Cp1252ToUtf8(s)) == s.
std::string Utf8ToCp1252(std::string_view utf8);

// Whether CP1252 holds every character of `utf8` (valid UTF-8 throughout), so that
// Utf8ToCp1252 changes nothing of it: a text for which this is false must be refused
// where it would be kept, never stored with its "?".
bool Cp1252CanHold(std::string_view utf8);

// `utf8` as a message in program text quotes it: each character CP1252 holds as its byte,
// any other as its Unicode number in angle brackets ("８0", a full-width 8, is "<U+FF18>0"),
// so that no character is quoted as "?" or as another one.
std::string QuotedInCp1252(std::string_view utf8);

// A text read from a file kept in CP1252 as a message quotes it: one whose bytes are UTF-8
// holding a character beyond ASCII (typed into the file by an editor that saves UTF-8) by
// its characters (QuotedInCp1252), any other as it stands.
std::string QuotedFileText(std::string_view cp1252);

}  // namespace tw
