// String, date and file helpers that the program's procedures call by name.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// True when the path names an existing file or folder, or, when its last component holds a
// wildcard ("*.cpi", "i*.xlp", "*final.ppi"), when some file of that folder matches it. The
// patterns "*.*" and "*" are true whenever the folder exists, even when it is empty.
// "\" and "/" both separate; names are compared without regard to case; a name without a
// folder is looked up in the current directory; drive letters as MapDrive registered them.
bool Exist(const String& path);
// Exist, with a look-up that fails (a folder that cannot be read, a name the file system
// refuses) taken as "not there" instead of raising.
bool ExistQuietly(const String& path);

// Next field of `text` from `position` (1-based, passed by reference): the text up to,
// not including, the next character that is one of `delimiters` (each character of
// `delimiters` is a separator of its own), or up to the end. The position moves past that
// separator, or becomes 0 after the last field. Two separators in a row give an empty
// field; a separator at the very end of the text ends the fields (no empty field after
// it). A position below 1 or beyond the text returns "" and becomes 0.
//   pos = 1; do { f = ParseString(pos, "12+13", "+"); ... } while (pos != 0);  → "12", "13"
String ParseString(Long& position, const String& text, const String& delimiters);
String ParseString(Integer& position, const String& text, const String& delimiters);
// The same split in the consuming form: returns the next field of `text`, removes it and its
// separator from `text`, and sets `moreFlag` to 0 once the last field has been returned
// (text then empty). An empty text returns "" and clears the flag.
//   flag = 1; while (flag) { f = ParseString(list, ", ", flag); ... }
String ParseString(String& text, const String& delimiters, Integer& moreFlag);

// Three-letter English month name, "Jan" to "Dec", for 1 to 12; "" for any other number.
// Its upper-case form equals the first three letters of a period label ("DEC2023") and
// occurs in that month's full name and in no other.
String MonthName(long month);

// Day number of a date text; the difference of two day numbers is the number of days
// between the dates. Above 0 exactly when the text is a date from 1 Jan 1900 to
// 31 Dec 9999; 0 otherwise. The scale is the runtime's date serial (1 Jan 1900 = 2,
// 31 Dec 2023 = 45291), so the result needs a Long: do not store it in an Integer.
// Accepted (leading and trailing blanks ignored, month names in any case):
//   "m/d/yyyy", "m-d-yyyy", "m.d.yyyy" (two-digit years: 00-29 → 20xx, 30-99 → 19xx),
//   "yyyy-m-d", "yyyy/m/d",
//   "Dec 31, 2023", "December 31 2023", "31-Dec-2023", "31 December 2023".
Long Date2Num(const String& text);

// The text without any blank (a text shorter than its argument means the argument holds
// blanks).
String Compact(const String& text);

// The text without leading and trailing blanks, tabs and NUL characters (the padding of
// fixed-length fields).
String KXTrim(const String& text);

}  // namespace tw
