/*
 * Answers whether a path or file pattern exists on disk, cuts delimited text into fields, and
 * turns date texts into day numbers. The functions keep no state between calls: a caller walking
 * through fields holds the position, or the shrinking text and its flag, and passes it back each
 * time. Date2Num cuts its text into runs of digits or letters, picks day, month and year by their
 * order, and lets one final range check reject whatever the small parsers marked invalid. Bad
 * input mostly comes back as false, 0 or an empty string rather than as an exception.
 */
#include "platform/kestrix/kestrix.h"

#include <cctype>
#include <exception>
#include <vector>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/fs/path.h"

namespace tw {

// --- Exist ---------------------------------------------------------------------------------

bool Exist(const String& path) {
  if (path.empty()) return false;
  // The path as it stands: a "\\" may be a character of a folder's name here.
  const String& n = path;
  if (n.back() == '/' || n.back() == '\\') return FolderExists(n);
  String folder;
  String last;
  std::size_t slash = n.find_last_of("/\\");
  if (slash != String::npos) {
    // A slash at index 0 must give "/" here: an empty folder would be looked up as "." further
    // down.
    folder = slash == 0 ? String("/") : n.substr(0, slash);
    last = n.substr(slash + 1);
  } else if (n.size() >= 2 && n[1] == ':' && std::isalpha(static_cast<unsigned char>(n[0]))) {
    folder = n.substr(0, 2);  // "C:*.cpi": the drive's folder
    last = n.substr(2);
  } else {
    last = n;
  }
  // Only the last component is tested for wildcards, so one in a folder's name is never expanded.
  if (!HasWildcard(last)) return PathExists(n);
  if (!FolderExists(folder.empty() ? String(".") : folder)) return false;
  // Every folder holds something that "*.*" matches (its own "." entry), so the pattern
  // that matches everything tells that the folder exists.
  if (last == "*.*" || last == "*") return true;
  return AnyMatch(folder, last, EntryKind::kFiles);
}

bool ExistQuietly(const String& path) {
  try {
    return Exist(path);
  } catch (const std::exception&) {
    return false;
  }
}

// --- ParseString ---------------------------------------------------------------------------

String ParseString(Long& position, const String& text, const String& delimiters) {
  // Checked before the subtraction below, which would wrap around for a position of 0.
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) {
    position = 0;
    return String();
  }
  std::size_t start = static_cast<std::size_t>(position) - 1;
  std::size_t k = text.find_first_of(delimiters, start);
  // With "12+13" and "+", position 1 finds k = 2, returns "12" and moves to 4; the next call finds
  // no separator, returns "13" and sets 0.
  if (k == String::npos) {
    position = 0;
    return text.substr(start);
  }
  // The next field starts after the separator (1-based: k + 2); a separator that ends the
  // text ends the fields.
  position = k + 1 >= text.size() ? 0 : static_cast<Long>(k + 2);
  return text.substr(start, k - start);
}

String ParseString(Integer& position, const String& text, const String& delimiters) {
  Long p = position;
  String field = ParseString(p, text, delimiters);
  // Raised before position is assigned, so the caller's value stays unchanged. A separator at
  // index 32766 with text after it would need position 32768.
  if (p > 32767) RaiseError(kErrOverflow);
  position = static_cast<Integer>(p);
  return field;
}

// The flag is only ever cleared here, so the caller must set it non-zero before the loop. With
// delimiters ", " the text "a, b" yields "a", then an empty field between comma and blank, then
// "b".
String ParseString(String& text, const String& delimiters, Integer& moreFlag) {
  std::size_t k = text.find_first_of(delimiters);
  if (k == String::npos) {
    String field;
    field.swap(text);
    moreFlag = 0;
    return field;
  }
  String field = text.substr(0, k);
  text.erase(0, k + 1);
  if (text.empty()) moreFlag = 0;
  return field;
}

// --- MonthName, Date2Num -----------------------------------------------------------------

namespace {

const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kFullMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                     "MAY",     "JUNE",     "JULY",      "AUGUST",
                                     "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// Month number of a word: the full English name or any start of it of at least three
// letters ("Dec", "Sept"), in any case; 0 otherwise.
int MonthOfWord(const String& word) {
  // Two letters could be ambiguous: "JU" would stop at June and never reach July.
  if (word.size() < 3) return 0;
  String up;
  for (char c : word) up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int m = 0; m < 12; ++m) {
    String full = kFullMonths[m];
    if (up.size() <= full.size() && full.compare(0, up.size(), up) == 0) return m + 1;
  }
  return 0;
}

struct Token {
  bool number = false;
  String text;
};

// A year of 1, 2 or 4 digits; 2-digit years follow the runtime's window. -1 when invalid.
long YearOf(const Token& t) {
  // The length limit also keeps std::stol within range. "29" becomes 2029 and "30" becomes 1930.
  if (!t.number || t.text.size() == 3 || t.text.size() > 4) return -1;
  long y = std::stol(t.text);
  if (t.text.size() <= 2) y += y < 30 ? 2000 : 1900;
  return y;
}

long NumberOf(const Token& t) {
  // The -1 falls outside the month and day ranges, so Date2Num's final check turns it into 0.
  if (!t.number || t.text.size() > 2) return -1;
  return std::stol(t.text);
}

}  // namespace

String MonthName(long month) {
  if (month < 1 || month > 12) return String();
  return kShortMonths[month - 1];
}

Long Date2Num(const String& text) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c) || std::isalpha(c)) {
      bool digit = std::isdigit(c) != 0;
      Token t{digit, String()};
      while (i < text.size()) {
        unsigned char d = static_cast<unsigned char>(text[i]);
        // A change between digits and letters ends a token even without a separator, so
        // "31Dec2023" splits into three.
        if (digit ? !std::isdigit(d) : !std::isalpha(d)) break;
        t.text += text[i++];
      }
      tokens.push_back(t);
    } else if (c == '/' || c == '-' || c == '.' || c == ',' || c == ' ' || c == '\t') {
      ++i;
    } else {
      return 0;
    }
  }
  if (tokens.size() != 3) return 0;
  long y = -1, m = -1, d = -1;
  if (tokens[0].number && tokens[1].number && tokens[2].number) {
    // Four digits in front decide for year first; otherwise the month is read before the day, so
    // "5/6/2023" is 6 May.
    if (tokens[0].text.size() == 4) {  // yyyy-m-d
      y = YearOf(tokens[0]);
      m = NumberOf(tokens[1]);
      d = NumberOf(tokens[2]);
    } else {  // m/d/yyyy
      m = NumberOf(tokens[0]);
      d = NumberOf(tokens[1]);
      y = YearOf(tokens[2]);
    }
  } else if (!tokens[0].number && tokens[1].number && tokens[2].number) {  // Dec 31, 2023
    m = MonthOfWord(tokens[0].text);
    d = NumberOf(tokens[1]);
    y = YearOf(tokens[2]);
  } else if (tokens[0].number && !tokens[1].number && tokens[2].number) {  // 31-Dec-2023
    d = NumberOf(tokens[0]);
    m = MonthOfWord(tokens[1].text);
    y = YearOf(tokens[2]);
  } else {
    return 0;
  }
  // The month is checked before DaysInMonth is called with it.
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return 0;
  // The runtime's date serial: day 0 is 30 December 1899.
  return static_cast<Long>(DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30));
}

// --- Compact, KXTrim -----------------------------------------------------------------------

String Compact(const String& text) {
  String out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

String KXTrim(const String& text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  // For a text of nothing but blanks b has reached e, and the result is empty.
  return text.substr(b, e - b);
}

}  // namespace tw
