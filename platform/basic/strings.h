// String functions of the runtime, 1-based like the runtime's. Text is CP1252 bytes,
// one byte per character. Also includes the CP1252 <-> UTF-8 converters.
//
// Arguments out of range raise error 5 (invalid procedure call) as the runtime does:
// a start position below 1, a negative length.
#pragma once
#include <string_view>

#include "platform/basic/encoding.h"
#include "platform/basic/types.h"

namespace tw {

enum CompareMethod : int {
  kBinaryCompare = 0,  // byte by byte
  kTextCompare = 1,    // letters compared without regard to case (CP1252 letters too)
};

Long Len(std::string_view s);

// Mid(s, start[, length]): the characters from position start (1-based). A start past
// the end gives ""; start < 1 or length < 0 raises 5.
String Mid(std::string_view s, Long start);
String Mid(std::string_view s, Long start, Long length);
// The Mid statement: Mid(target, start[, length]) = replacement. Replaces characters
// of target from start with the first characters of replacement; the length of target
// never changes. start < 1 or start > Len(target) raises 5.
void MidAssign(String& target, Long start, std::string_view replacement);
void MidAssign(String& target, Long start, Long length, std::string_view replacement);

String Left(std::string_view s, Long length);   // length < 0 raises 5
String Right(std::string_view s, Long length);  // length < 0 raises 5

// InStr([start,] s, find[, compare]): position (1-based) of the first occurrence of
// find in s at or after start; 0 when none, when s is empty or when start is past the
// end of s. An empty find gives start. start < 1 raises 5.
Long InStr(std::string_view s, std::string_view find);
Long InStr(Long start, std::string_view s, std::string_view find, CompareMethod compare = kBinaryCompare);
// InStrRev(s, find[, start[, compare]]): position of the last occurrence that ends at
// or before start (-1 = the end of s); 0 when none or when start is past the end of
// s; an empty find gives start. start of 0 or below -1 raises 5.
Long InStrRev(std::string_view s, std::string_view find, Long start = -1, CompareMethod compare = kBinaryCompare);

// Trim functions remove blanks (the space character only, as the runtime does).
String Trim(std::string_view s);
String LTrim(std::string_view s);
String RTrim(std::string_view s);

// Upper and lower case: ASCII letters and the CP1252 letters (à-þ <-> À-Þ, š/Š, œ/Œ,
// ž/Ž, ÿ/Ÿ); ß, µ and the other bytes are unchanged.
String UCase(std::string_view s);
String LCase(std::string_view s);
char UCaseChar(char c);
char LCaseChar(char c);

String Space(Long n);                 // n blanks; n < 0 raises 5
String StringOf(Long n, char ch);     // String(n, ch): n copies of ch; n < 0 raises 5
String StringOf(Long n, std::string_view s);  // String(n, s): n copies of the first character of s (empty s raises 5)
String Chr(Long code);                // one character 0..255; other codes raise 5
Integer Asc(std::string_view s);      // code of the first character 0..255; empty text raises 5

// Replace(expression, find, replacement[, start[, count[, compare]]]): the text from
// start on with up to count (-1 = all) occurrences of find replaced, scanning left to
// right without overlap. The characters before start are not returned (as the
// runtime does). An empty find returns the text from start unchanged.
String Replace(std::string_view expression, std::string_view find, std::string_view replacement,
               Long start = 1, Long count = -1, CompareMethod compare = kBinaryCompare);

// StrComp: -1, 0 or 1. Binary compares bytes as unsigned; text compares after UCase.
Integer StrComp(std::string_view a, std::string_view b, CompareMethod compare = kBinaryCompare);

// A fixed-length text of n characters: a shorter text padded with blanks on the right,
// a longer one cut to n (assignment to a "String * n" variable).
String FixedLength(std::string_view s, Long n);

}  // namespace tw
