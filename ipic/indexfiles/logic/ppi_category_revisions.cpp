/*
 * Reads a PPI category list into its main codes with names and its later revision entries, and
 * answers name lookups by code. Parsing first looks for the old form, then takes the column width
 * from the header and walks the lines once, switching from main entries to revisions at a marker
 * line. A revision whose columns or date do not hold up throws, so the caller gets no partial
 * list. The small helpers check columns and word the fault that the error quotes.
 */
#include "ipic/indexfiles/logic/ppi_category_revisions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ipic/indexfiles/logic/bls_files.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// An entry starts with a number above zero in its first two columns; headings and blank lines give
// 0 and are skipped.
bool IsEntryLine(const String& line) { return Val(Trim(Left(line, 2))) > 0; }

bool AllDigits(const String& text) {
  if (text.empty()) return false;
  for (const char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A column past the end of the line counts as blank, so a short line without a date or replacement
// passes the column checks.
bool BlankAt(const String& line, std::size_t zeroBased) { return zeroBased >= line.size() || line[zeroBased] == ' '; }

// The text of a line from a 0-based column up to the first blank after `to` (or the line's
// end): a date field and what runs on from it, as a message quotes them.
// The month, day and year of `text` written as a whole date m/d/yyyy ("02/30/2009"), each
// part digits only; false for any other text.
bool WholeDateParts(const String& text, int& month, int& day, int& year) {
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int part = 0;
  for (const char ch : text) {
    if (ch == '/') {
      // The count is tested before the next digit is stored, which keeps part within the
      // three-element arrays.
      if (++part > 2) return false;
    } else if (ch >= '0' && ch <= '9') {
      // At most four digits per part also keeps the int from overflowing on a long run of digits.
      if (++digits[part] > 4) return false;
      parts[part] = parts[part] * 10 + (ch - '0');
    } else {
      return false;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] != 4) return false;
  month = parts[0];
  day = parts[1];
  year = parts[2];
  return true;
}

// Why `text` is a whole date that does not exist ("" when it is none, or one that exists):
// "02/30/2009" names a day February 2009 does not have.
String DateThatDoesNotExist(const String& text) {
  int month = 0, day = 0, year = 0;
  if (!WholeDateParts(text, month, day, year)) return String();
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return "a date that does not exist: there is no month " + std::to_string(month);
  // By this rule 2000 is a leap year and 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day >= 1 && day <= days[month - 1]) return String();
  return "a date that does not exist: " + String(kMonths[month - 1]) + " " + std::to_string(year) + " has no day " +
         std::to_string(day);
}

String RunOnText(const String& line, std::size_t from, std::size_t to) {
  std::size_t end = std::min(to, line.size());
  while (end < line.size() && line[end] != ' ') ++end;
  return from < line.size() ? Trim(line.substr(from, end - from)) : String();
}

}  // namespace

// Takes "2009" or "3/2009". A full date such as "03/20/2009" is refused, because the text after
// its first slash, "20/2009", is not four characters long. A year alone leaves the month at its
// default.
std::optional<RevisionDate> ReadRevisionDate(const String& d) {
  const String date = Trim(d);
  const Long slash = InStr(date, "/");
  const String yearText = slash > 0 ? Mid(date, slash + 1) : date;
  if (yearText.size() != 4 || !AllDigits(yearText)) return std::nullopt;
  RevisionDate read;
  read.year = static_cast<Integer>(std::stoi(yearText));
  if (slash > 0) {
    const String monthText = Left(date, slash - 1);
    // An empty month, as in "/2009", fails AllDigits, so stoi below only sees one or two digits.
    if (monthText.size() > 2 || !AllDigits(monthText)) return std::nullopt;
    const int month = std::stoi(monthText);
    if (month < 1 || month > 12) return std::nullopt;
    read.month = static_cast<Integer>(month);
  }
  return read;
}

// The line's fault is also kept apart from the full message, so it can be used without the file
// name and the closing sentence.
DamagedCategoryListError::DamagedCategoryListError(const String& fileName, const String& lineFault, const String& kind)
    : BasicError(kDamagedBlsFileError,
                 "The " + kind + " category list " + fileName + " is damaged: " + lineFault + ". The list was not used."),
      lineFault_(lineFault) {}

// A code may be listed more than once; this gives the name at its first place in the main list and
// LastName the one at its last. An unknown code gives an empty string.
String CategoryRevisions::FirstName(const String& code) const {
  const auto it = firstMain.find(code);
  return it == firstMain.end() ? String() : mainNames[it->second];
}

String CategoryRevisions::LastName(const String& code) const {
  const auto it = lastMain.find(code);
  return it == lastMain.end() ? String() : mainNames[it->second];
}

CategoryRevisions ParseCategoryRevisions(const std::vector<String>& lines, const String& fileName) {
  CategoryRevisions list;
  // A marker line without a slash means the old form, which returns with no codes read. This pass
  // must finish before the main loop, which would read such a file by the wrong columns and might
  // throw. Both loops start at index 2, after the two header lines.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (LineHasMarker(lines[i], "DISCONTIN") && InStr(lines[i], "/") == 0) {
      list.oldForm = true;
      return list;
    }
  }
  if (lines.size() >= 2) list.codeWidth = CodeWidthOfHeader(lines[1]);
  const Long w = list.codeWidth;
  bool revisions = false, recoded = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "DISCONTIN")) revisions = true;
    if (LineHasMarker(line, "RECODED PPI CATEGORIES")) recoded = true;
    if (!IsEntryLine(line)) continue;
    const String code = Trim(Left(line, w));
    if (!revisions) {
      list.mainCodes.push_back(code);
      // A name is pushed for every code, empty when the line ends early, because the maps' indexes
      // into mainCodes are used on mainNames.
      list.mainNames.push_back(Len(line) > w + 1 ? Trim(Mid(line, w + 2)) : String());
      const std::size_t index = list.mainCodes.size() - 1;
      // emplace keeps the first index of a repeated code, while the assignment below overwrites it
      // with the latest.
      list.firstMain.emplace(code, index);
      list.lastMain[code] = index;
    } else {
      CategoryRevision e;
      e.code = code;
      // With a code width of 8, the date takes columns 10 to 16, column 17 is blank and the
      // replacement starts at column 18.
      e.date = Trim(Mid(line, w + 2, 7));
      e.replacement = Trim(Mid(line, w + 10));
      e.recoded = recoded;
      const String where = "line " + std::to_string(i + 1);
      const auto field = static_cast<std::size_t>(w);  // the 0-based column of the blank before the date
      if (!BlankAt(line, field)) {
        throw DamagedCategoryListError(fileName, where + " has its code \"" + RunOnText(line, 0, field) +
                                                     "\" run into the date's columns " + std::to_string(w + 2) +
                                                     " to " + std::to_string(w + 8));
      }
      // Must come before the date is read: "03/20091" cut to seven characters would pass as
      // "03/2009". A longer text such as "02/30/2009" also lands here and is quoted whole.
      if (!BlankAt(line, field + 8)) {
        const String written = RunOnText(line, field, field + 8);
        const String missing = DateThatDoesNotExist(written);
        if (!missing.empty())
          throw DamagedCategoryListError(fileName, where + " dates a revision \"" + written + "\", " + missing);
        throw DamagedCategoryListError(fileName, where + " dates a revision \"" + written +
                                                     "\", which runs past the date's columns " + std::to_string(w + 2) +
                                                     " to " + std::to_string(w + 8));
      }
      // A revision without a date is accepted; only a written one must be readable.
      if (!e.date.empty() && !ReadRevisionDate(e.date)) {
        throw DamagedCategoryListError(fileName, where + " dates a revision \"" + e.date +
                                                     "\", which is no month and year");
      }
      list.entries.push_back(e);
    }
  }
  return list;
}

}  // namespace tw
