/*
 * Turns the text of BLS index files, weights files and category lists into tables that are looked
 * up by code and period. Bytes pass a size check and a text check before they are split into
 * lines; a header line then fixes the columns, and each code line is filed under its code, in
 * capitals and without trailing blanks. Damaged values are refused while an index or weights file
 * is loaded, because the number reader used by the later lookups is lenient and would turn them
 * into plausible figures. Lookups cut a window out of the stored line at the column of the
 * period's label. A CPI file can hold a second section for the new series, with its own codes and
 * labels.
 */
#include "ipic/indexfiles/logic/bls_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw {

namespace {

// Kept in calendar order and in capitals: LabelMonth compares capitals and returns the position
// plus one.
constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

String Upper(std::string_view s) { return UCase(s); }

// Blanks in front are kept, because codes are cut by column and a shifted code must not pass for
// one in its place.
String RightTrimmed(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  return String(s.substr(0, end));
}

// The text without the blanks around it, as a view of the same bytes.
std::string_view TrimmedView(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

String Trimmed(std::string_view s) { return String(TrimmedView(s)); }

// s[pos, pos + len), clipped to the line.
std::string_view Window(std::string_view s, std::size_t pos, std::size_t len) {
  // substr throws when it starts beyond the end of the text, so a line too short to reach the
  // column gives an empty field instead.
  if (pos >= s.size()) return std::string_view();
  return s.substr(pos, len);
}

bool BeginsWithDigit(std::string_view s) {
  return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0]));
}

// The text is a view into the line it was cut from, so that line must outlive the token. The
// column is the byte offset at which the piece starts.
struct Token {
  std::string_view text;
  std::size_t column;
};

// The blank-separated pieces of a line, at most `limit` of them.
std::vector<Token> Tokens(std::string_view line, std::size_t limit = String::npos) {
  std::vector<Token> out;
  std::size_t i = 0;
  // The walk ends as soon as the limit is reached, which keeps the cost of a very long line within
  // the limit.
  while (i < line.size() && out.size() < limit) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out.push_back(Token{line.substr(b, i - b), b});
  }
  return out;
}

// The pieces of a header line; a header of more than kMaxBlsHeaderLabels pieces refuses the
// file (a damaged file, however long the line, costs no more than the bound).
std::vector<Token> HeaderTokens(std::string_view header, const String& fileName, std::size_t lineNumber) {
  // One piece more than allowed is asked for, which is enough to see that the bound is exceeded
  // without reading the rest of the line.
  std::vector<Token> tokens = Tokens(header, kMaxBlsHeaderLabels + 1);
  if (tokens.size() > kMaxBlsHeaderLabels) {
    RaiseError(kDamagedBlsFileError, "The file " + fileName + " is damaged: its header, line " +
                                         std::to_string(lineNumber) + ", holds more than " +
                                         std::to_string(kMaxBlsHeaderLabels) +
                                         " labels, far more than a BLS reference file has; it was not read.");
  }
  return tokens;
}

// Number of digits in the text.
std::size_t DigitCount(std::string_view s) {
  std::size_t n = 0;
  // The digits need not stand together. The cast keeps isdigit defined for bytes above 127, which
  // may be negative as char.
  for (char c : s) n += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
  return n;
}

// Year digits in a file name "indx2016.ppi" / "indx95.cpi": 4, 2 or 0.
std::size_t NameYearDigits(const String& fileName) {
  const String base = Upper(BaseName(fileName));
  if (base.rfind("INDX", 0) != 0) return 0;
  std::size_t n = 0;
  for (std::size_t i = 4; i < base.size() && std::isdigit(static_cast<unsigned char>(base[i])); ++i) ++n;
  return n;
}

}  // namespace

// The wide layout is recognised by four or more underscores directly after COMMCODE, in capitals
// or not; any other header, an empty one included, means narrow codes.
Integer CodeWidthOfHeader(std::string_view line) {
  return Upper(line).find("COMMCODE____") != String::npos ? kWideCodeWidth : kNarrowCodeWidth;
}

// The lenient reader: it drops blanks even between digits, takes a sign, digits and one point, and
// stops at the first character that fits none of these. "1 2.5x" gives 12.5. It cannot tell a
// damaged field from a good one, which is the work of BlsValueField.
Double BlsFieldNumber(std::string_view field) {
  String kept;
  kept.reserve(field.size());
  for (char c : field) {
    if (c != ' ' && c != '\t') kept.push_back(c);
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < kept.size() && (kept[i] == '-' || kept[i] == '+')) {
    negative = kept[i] == '-';
    ++i;
  }
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  bool point = false;
  bool digits = false;
  for (; i < kept.size(); ++i) {
    const char c = kept[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      if (point) {
        // Each digit after the point counts a tenth of the one before it: for "103.25" the whole
        // is 103 and the fraction grows from 0.2 to 0.25.
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // A lone sign or point also counts as no number, and the caller sees the same 0 as for a field
  // that says zero.
  if (!digits) return 0;
  const double v = whole + fraction;
  return negative ? -v : v;
}

namespace {

// Whether a value field is damaged (see BlsValueField): one pass over its bytes, blanks
// around it aside, with nothing copied; no number is made of it.
bool DamagedValueField(std::string_view field) {
  const char* const s = field.data();
  const std::size_t n = field.size();
  std::size_t i = 0;
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  // The sign must touch its number: in "- 5" the number loop finds nothing after the sign, and the
  // later digit makes the field damaged, although BlsFieldNumber would read -5.
  if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
  bool digit = false;
  int points = 0;
  for (; i < n; ++i) {  // the number: digits and points
    if (s[i] >= '0' && s[i] <= '9') {
      digit = true;
    } else if (s[i] == '.') {
      ++points;
    } else {
      break;
    }
  }
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  // The field ended with the number: "12.5" passes and "1.2.3" is damaged, while points without a
  // digit count as a missing value.
  if (i == n) return digit && points > 1;
  // Anything after the number and its blanks is no part of one: damaged when the field holds
  // a digit anywhere (a field without any digit is a missing value).
  if (digit) return true;
  // "N/A" passes as missing, whereas "N/A 5" is damaged, since the lenient reader would give 0 and
  // lose the 5.
  for (; i < n; ++i) {
    if (s[i] >= '0' && s[i] <= '9') return true;
  }
  return false;
}

// Where a code line's values lie: each label's column and the width the calculation reads.
using ValueFields = std::vector<std::pair<std::size_t, std::size_t>>;

// Answers without building a message or naming the period, so it can be run on each code line; the
// RefuseDamagedValues call that follows a hit finds out which field it was.
bool HasDamagedValue(std::string_view line, const ValueFields& fields) {
  for (const auto& [column, width] : fields) {
    if (DamagedValueField(Window(line, column, width))) return true;
  }
  return false;
}

// Refuses the file when a value field is damaged; `what` and `label` say whose value the
// field holds ("the value for " and "JAN2016"). The message is made only for a refusal.
void RefuseDamagedValueField(std::string_view field, const String& fileName, std::size_t lineNumber,
                             const char* what, const String& label) {
  if (!DamagedValueField(field)) return;
  String text = Trimmed(field);
  // The quoted text is cut to 24 characters, so a piece of a damaged line cannot swell the
  // message.
  if (text.size() > 24) text = text.substr(0, 24) + "...";
  RaiseError(kDamagedBlsFileError, "The file " + fileName + " is damaged: line " + std::to_string(lineNumber) +
                                       " holds \"" + text + "\" as " + what + label +
                                       ", which is not a number; it was not read.");
}

}  // namespace

// Keeps apart two cases that BlsFieldNumber merges: no value for a damaged field, and 0 for a
// missing one.
std::optional<Double> BlsValueField(std::string_view field) {
  if (DamagedValueField(field)) return std::nullopt;
  return BlsFieldNumber(field);  // 0 for a field without any digit
}

bool LineHasMarker(std::string_view line, std::string_view marker) {
  // Compared a character at a time in capitals, without a capitalised copy of the line: a
  // damaged file's line of many megabytes costs one pass. The markers are in capitals.
  // UCaseChar(a) == b without a call for each character of the line: no character but 'a'
  // to 'z' has a capital in ASCII, and no capital is a small letter.
  const auto sameInCapitals = [](char a, char b) {
    if (static_cast<unsigned char>(b) >= 0x80) return UCaseChar(a) == b;
    // The line's character is compared as a capital, so a small letter in the marker can match
    // nothing.
    if (b >= 'a' && b <= 'z') return false;
    return a == b || (b >= 'A' && b <= 'Z' && a == b + ('a' - 'A'));
  };
  // An empty marker is found in any line; the test also has to come before marker[0] is read.
  if (marker.empty()) return true;
  if (line.size() < marker.size()) return false;
  const char first = marker[0];
  if (static_cast<unsigned char>(first) >= 0x80 || (first >= 'a' && first <= 'z')) {
    return std::search(line.begin(), line.end(), marker.begin(), marker.end(), sameInCapitals) != line.end();
  }
  // The places the marker could begin at: its first character, or that letter small, each
  // found by memchr; the rest of the marker is compared at each of them.
  const char small = first >= 'A' && first <= 'Z' ? static_cast<char>(first + ('a' - 'A')) : first;
  // With a line of 10 characters and a marker of 8, the marker can begin at offsets 0 to 2, so the
  // end is offset 3. Because no candidate lies beyond it, at[k] stays inside the line.
  const char* const end = line.data() + (line.size() - marker.size()) + 1;  // past the last place
  const auto next = [end](const char* from, char c) {
    return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
  };
  const char* capital = next(line.data(), first);
  // A first character that is no letter has no small form, and the second search is left out.
  const char* lower = small != first ? next(line.data(), small) : nullptr;
  while (capital != nullptr || lower != nullptr) {
    // The nearer of the two candidates is tried first, and only the search it came from moves on,
    // so no place is skipped or tried twice.
    const bool atCapital = lower == nullptr || (capital != nullptr && capital < lower);
    const char* const at = atCapital ? capital : lower;
    std::size_t k = 1;
    while (k < marker.size() && sameInCapitals(at[k], marker[k])) ++k;
    if (k == marker.size()) return true;
    if (atCapital) {
      capital = next(at + 1, first);
    } else {
      lower = next(at + 1, small);
    }
  }
  return false;
}

// Looks at the first three characters alone, in capitals or not: "Jan2016" gives 1 and "DEC95"
// gives 12. A word that merely starts like a month passes too, which is why HeaderLabels also asks
// for a digit.
Integer LabelMonth(std::string_view label) {
  if (label.size() < 3) return 0;
  const String head = Upper(label.substr(0, 3));
  for (int m = 0; m < 12; ++m) {
    if (head == kMonths[m]) return static_cast<Integer>(m + 1);
  }
  return 0;
}

// Takes the first four digits wherever they stand; one or two digits count from 1900. "JAN2016"
// gives 2016, "JAN95" gives 1995, and a label without digits gives 0.
Integer LabelYear(std::string_view label) {
  long v = 0;
  std::size_t n = 0;
  for (char c : label) {
    if (std::isdigit(static_cast<unsigned char>(c)) && n < 4) {
      v = v * 10 + (c - '0');
      ++n;
    }
  }
  if (n == 0) return 0;
  if (n <= 2) v += 1900;
  return static_cast<Integer>(v);
}

void RefuseBlsBytesNotText(const std::string& bytes, const String& name) {
  const NonTextPlace damage = FindNonText(bytes);
  // A line number of 0 means that nothing but text was found.
  if (damage.line != 0) {
    RaiseError(kDamagedBlsFileError, "The file " + name + " is damaged or not a text file: line " +
                                         std::to_string(damage.line) + " " + damage.what + "; it was not read.");
  }
}

std::vector<String> SplitBlsLines(const std::string& bytes, const String& name) {
  // The size is checked before the bytes are scanned and split, so an oversized file is refused
  // before that work is done.
  if (bytes.size() > kMaxBlsFileBytes) {
    RaiseError(7, "The file " + name + " is larger than a BLS reference file can be; it was not read.");
  }
  RefuseBlsBytesNotText(bytes, name);
  std::vector<String> lines = SplitLines(bytes);
  if (lines.size() > kMaxBlsLines) {
    RaiseError(7, "The file " + name + " has more lines than a BLS reference file can have; it was not read.");
  }
  return lines;
}

std::vector<String> ReadBlsLines(const String& path) {
  // The length on disk is checked before the file is read into memory, and SplitBlsLines checks
  // the bytes actually read. A missing file passes this test and is left to ReadFileBytes.
  if (FileExists(path) && FileLength(path) > static_cast<std::int64_t>(kMaxBlsFileBytes)) {
    RaiseError(7, "The file " + path + " is larger than a BLS reference file can be; it was not read.");
  }
  return SplitBlsLines(ReadFileBytes(path), path);
}

// The ending alone decides: a name that does not end in ".cpi", in either case, counts as PPI.
BlsKind BlsKindOfName(const String& fileName) {
  const String u = Upper(fileName);
  return u.size() >= 4 && u.compare(u.size() - 4, 4, ".CPI") == 0 ? BlsKind::Cpi : BlsKind::Ppi;
}

// ---- Index files ---------------------------------------------------------------------

BlsIndexFile BlsIndexFile::Load(const String& path) { return FromLines(ReadBlsLines(path), path); }

// The name and the kind have to be set before Index runs: the kind decides the value widths and
// whether a new series is looked for, and the name goes into its error messages.
BlsIndexFile BlsIndexFile::FromLines(std::vector<String> lines, const String& fileName) {
  BlsIndexFile f;
  f.name_ = fileName;
  f.kind_ = BlsKindOfName(fileName);
  f.lines_ = std::move(lines);
  f.Index();
  return f;
}

void BlsIndexFile::Index() {
  // A header line equal to the number of lines means that none was found; the file then has no
  // labels and no codes, and Codes returns an empty list.
  header_line_ = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (LineHasMarker(lines_[i], "COMMCODE")) {
      header_line_ = i;
      break;
    }
  }
  if (header_line_ == lines_.size()) return;
  // The label bound before any work on the whole line (capitals do not change where the
  // blanks are): a damaged header costs no more than the bound, however long it is.
  (void)HeaderTokens(lines_[header_line_], name_, header_line_ + 1);
  header_ = Upper(lines_[header_line_]);
  code_width_ = CodeWidthOfHeader(header_);
  labels_ = HeaderLabels(header_line_);
  if (!labels_.empty()) file_year_ = labels_.front().year;

  const std::size_t width = static_cast<std::size_t>(code_width_);
  // The columns and widths are worked out once for each header, not again for each line of codes.
  const auto valueFields = [this](const std::vector<BlsPeriodLabel>& labels) {
    ValueFields fields;
    for (const BlsPeriodLabel& label : labels)
      fields.emplace_back(label.column, ValueWindow(IndexValueReader::Calculation, label.text));
    return fields;
  };
  const ValueFields oldFields = valueFields(labels_);
  std::size_t i = header_line_ + 1;
  for (; i < lines_.size(); ++i) {
    const String& line = lines_[i];
    if (kind_ == BlsKind::Cpi && LineHasMarker(line, "NEW CPI")) {
      // The marker always lies below the header, so line index 0 is free to mean that the file has
      // no new series.
      new_series_line_ = i;
      break;
    }
    // Read and MonthsHeld build their keys in the same way, in capitals and without trailing
    // blanks; a change here has to be made there too.
    String code = Upper(RightTrimmed(Window(line, 0, width)));
    if (code.empty()) continue;
    // A repeated header line among the codes is no line of values: looked for only on a line
    // whose values refuse it, so that the fields are the one pass made over a sound line.
    if (HasDamagedValue(line, oldFields) && !LineHasMarker(line, "COMMCODE")) RefuseDamagedValues(i, labels_);
    // When a code appears twice in a section, its last line is the one looked up.
    old_codes_[code] = i;
  }
  if (new_series_line_ == 0) return;
  // Until the new series shows a header of its own, its lines are checked against the labels and
  // columns of the first header.
  new_labels_ = labels_;
  ValueFields newFields = oldFields;
  bool ownHeader = false;
  for (++i; i < lines_.size(); ++i) {
    const String& line = lines_[i];
    if (LineHasMarker(line, "COMMCODE")) {  // the new series' own header
      // The first header of the section sets its labels; repeated ones further down are passed
      // over.
      if (!ownHeader) {
        new_labels_ = HeaderLabels(i);
        newFields = valueFields(new_labels_);
      }
      ownHeader = true;
      continue;
    }
    String code = Upper(RightTrimmed(Window(line, 0, width)));
    if (code.empty()) continue;
    if (HasDamagedValue(line, newFields)) RefuseDamagedValues(i, new_labels_);
    new_codes_[code] = i;
  }
}

// Runs after HasDamagedValue has found a fault and goes through the fields again to name the
// period. The first damaged field raises the error, with the line counted from 1.
void BlsIndexFile::RefuseDamagedValues(std::size_t lineIndex, const std::vector<BlsPeriodLabel>& labels) const {
  const String& line = lines_[lineIndex];
  for (const BlsPeriodLabel& label : labels) {
    RefuseDamagedValueField(Window(line, label.column, ValueWindow(IndexValueReader::Calculation, label.text)),
                            name_, lineIndex + 1, "the value for ", label.text);
  }
}

std::vector<BlsPeriodLabel> BlsIndexFile::HeaderLabels(std::size_t lineIndex) const {
  std::vector<BlsPeriodLabel> labels;
  // The first header's bound refuses a damaged file before this (Index); the new series'
  // header is read within the same bound without refusing a file the calculation reads.
  const String header = Upper(lines_[lineIndex]);
  for (const Token& t : Tokens(header, kMaxBlsHeaderLabels)) {
    const Integer month = LabelMonth(t.text);
    const std::size_t digits = DigitCount(t.text);
    // A piece is a period only with both a month and a digit: "COMMCODE" falls out, while
    // "JAN2016" becomes month 1 of 2016. Its column is kept because the values below start under
    // their label.
    if (month == 0 || digits == 0) continue;
    BlsPeriodLabel label;
    label.text = String(t.text);
    label.month = month;
    label.year = LabelYear(t.text);
    label.column = t.column;
    label.fourDigitYear = digits >= 4;
    labels.push_back(label);
  }
  return labels;
}

// A file without a new series answers with the labels of its one section.
const std::vector<BlsPeriodLabel>& BlsIndexFile::SectionLabels(CpiSeries series) const {
  return series == CpiSeries::New && new_series_line_ != 0 ? new_labels_ : labels_;
}

// Lists the periods for which the code has a value above 0, in header order; blank and zero fields
// are left out. Unlike Read, it does not turn to the old series when the new one lacks the code.
std::vector<BlsPeriodLabel> BlsIndexFile::MonthsHeld(std::string_view code, CpiSeries series) const {
  std::vector<BlsPeriodLabel> held;
  const auto& codes = series == CpiSeries::New ? new_codes_ : old_codes_;
  if (series == CpiSeries::New && new_series_line_ == 0) return held;
  const auto it = codes.find(Upper(RightTrimmed(code)));
  if (it == codes.end()) return held;
  const String& line = lines_[it->second];
  for (const BlsPeriodLabel& label : SectionLabels(series)) {
    if (BlsFieldNumber(Window(line, label.column, ValueWindow(IndexValueReader::Calculation, label.text))) > 0) {
      held.push_back(label);
    }
  }
  return held;
}

// Decides by the first characters. A code that starts with a digit is PPI if it holds a digit
// other than zero, so "01" counts and "00" does not. A code that starts with SA, SE or SS is CPI
// if the rest is made of permitted characters, so "SA-1" is refused for its hyphen.
CategoryCodeForm CategoryCodeFormOf(const String& code) {
  if (code.empty()) return CategoryCodeForm::None;
  if (code[0] >= '0' && code[0] <= '9')
    return code.find_first_of("123456789") != String::npos ? CategoryCodeForm::Ppi : CategoryCodeForm::None;
  const String head = UCase(Left(code, 2));
  if (head != "SA" && head != "SE" && head != "SS") return CategoryCodeForm::None;
  // Letters and digits, and the marks a code cell may carry ("SAF11^").
  const bool codeCharacters = std::all_of(code.begin(), code.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '^' ||
           ch == '@' || ch == '#';
  });
  return codeCharacters ? CategoryCodeForm::Cpi : CategoryCodeForm::None;
}

bool HasCategoryCodeForm(const String& code) { return CategoryCodeFormOf(code) != CategoryCodeForm::None; }

// A sheet of no known kind accepts both forms of code, while a known kind accepts its own form
// alone.
bool IsCodeOfSheetKind(const String& code, CategoryCodeForm sheetKind) {
  const CategoryCodeForm form = CategoryCodeFormOf(code);
  return form != CategoryCodeForm::None && (sheetKind == CategoryCodeForm::None || form == sheetKind);
}

// The first label in the header, not the result of comparing dates, so the answer depends on the
// header running from old to new. LatestPeriod relies on the same order.
String BlsIndexFile::EarliestPeriod() const { return labels_.empty() ? String() : labels_.front().text; }
String BlsIndexFile::LatestPeriod() const { return labels_.empty() ? String() : labels_.back().text; }

// Takes the tail of the header text as it stands instead of a parsed label. For the new series it
// uses the first header below the marker, and the result is empty when there is none.
String BlsIndexFile::LatestLabel(CpiSeries series) const {
  String header = header_;
  if (series == CpiSeries::New) {
    header.clear();
    if (new_series_line_ != 0) {
      for (std::size_t i = new_series_line_ + 1; i < lines_.size(); ++i) {
        if (LineHasMarker(lines_[i], "COMMCODE")) {
          header = Upper(lines_[i]);
          break;
        }
      }
    }
  }
  // Trailing blanks have to go first, or they would fill the tail that is cut next.
  header = RightTrimmed(header);
  // The file name tells how long the last label is: two year digits mean five characters such as
  // "JAN95", anything else means seven such as "JAN2016".
  const std::size_t n = NameYearDigits(name_) == 2 ? 5 : 7;
  return header.size() <= n ? header : header.substr(header.size() - n);
}

std::optional<std::size_t> BlsIndexFile::ColumnOf(std::string_view label) const {
  if (label.empty()) return std::nullopt;
  const std::size_t at = header_.find(Upper(label));
  // The label is searched for as plain text, so its first occurrence in the header counts. Read
  // reports a label that is not there as a missing month.
  if (at == String::npos) return std::nullopt;
  return at;
}

// The width depends on who reads. The history builder takes 8 characters from CPI files that start
// in 2007 or later and 6 otherwise; the calculation takes 8 from CPI files, and from PPI files 7
// under "JAN2016" but 6 under "JAN95". The damage check at loading uses the calculation's widths.
std::size_t BlsIndexFile::ValueWindow(IndexValueReader reader, std::string_view label) const {
  if (reader == IndexValueReader::HistoryBuilder) {
    return kind_ == BlsKind::Cpi && file_year_ >= 2007 ? 8 : 6;
  }
  if (kind_ == BlsKind::Cpi) return 8;
  return DigitCount(label) >= 4 ? 7 : 6;
}

// There are three outcomes: the month is missing from the header, the month is there but the code
// is not found, or the line is found and its value read. The month is tested first, so a missing
// month says nothing about the code.
BlsIndexValue BlsIndexFile::Read(std::string_view code, std::string_view label, CpiSeries series,
                                 IndexValueReader reader) const {
  BlsIndexValue out;
  const std::optional<std::size_t> column = ColumnOf(label);
  if (!column) {
    out.monthMissing = true;
    return out;
  }
  const String key = Upper(RightTrimmed(code));
  std::size_t lineIndex = 0;
  bool hit = false;
  if (series == CpiSeries::New) {
    auto it = new_codes_.find(key);
    if (it != new_codes_.end()) {
      lineIndex = it->second;
      hit = true;
    }
  }
  // A code that the new series does not list is looked up in the old one, so a request for the new
  // series can return an old line.
  if (!hit) {
    auto it = old_codes_.find(key);
    if (it != old_codes_.end()) {
      lineIndex = it->second;
      hit = true;
    }
  }
  if (!hit) return out;
  out.found = true;
  out.line = lines_[lineIndex];
  out.lineNumber = lineIndex + 1;
  const std::string_view field = Window(out.line, *column, ValueWindow(reader, label));
  out.value = BlsFieldNumber(field);
  // In PPI files from 2000 on, a value is expected to start right under its label; a positive
  // value with a blank in front of it has slipped to the right and is flagged. It is still
  // returned, and IndexCorruptReporter tells the user.
  out.corrupt = kind_ == BlsKind::Ppi && file_year_ >= 2000 && out.value > 0 && !field.empty() &&
                field[0] == ' ';
  return out;
}

// Gives the codes in file order with duplicates kept, unlike the lookup maps. A request for the
// new series in a file without one returns the old series' codes.
std::vector<String> BlsIndexFile::Codes(CpiSeries series) const {
  std::vector<String> out;
  if (header_line_ >= lines_.size()) return out;
  const std::size_t width = static_cast<std::size_t>(code_width_);
  std::size_t begin = header_line_ + 1;
  std::size_t end = new_series_line_ != 0 ? new_series_line_ : lines_.size();
  if (series == CpiSeries::New && new_series_line_ != 0) {
    begin = new_series_line_ + 1;
    end = lines_.size();
  }
  for (std::size_t i = begin; i < end; ++i) {
    if (LineHasMarker(lines_[i], "COMMCODE")) continue;
    String code = Upper(RightTrimmed(Window(lines_[i], 0, width)));
    if (!code.empty()) out.push_back(code);
  }
  return out;
}

void IndexCorruptReporter::Report(const BlsIndexValue& value, std::string_view label) {
  // A line is reported once, whichever of its periods is read first. Sound values leave before the
  // insert and so do not use up their line's one message.
  if (!value.corrupt || !reported_.insert(value.lineNumber).second) return;
  const String text = "There is a problem with the " + Trimmed(Window(value.line, 0, 12)) + " PPI code for " +
                      String(label) + " !" + "\r\n\r\n" +
                      "Do not use any report created with this file until you have contacted Tarnwick, Inc.";
  MsgBox(text, vbOKOnly, "INDEX FILE CORRUPT!");
}

// ---- Category lists ------------------------------------------------------------------

CpiCategoryList ReadCpiCategoryList(const std::vector<String>& lines) {
  CpiCategoryList list;
  // The first line is searched for the customer marker, the second is the header, and rows start
  // on the third.
  if (!lines.empty()) list.customerList = LineHasMarker(lines[0], "MORVAL");
  if (lines.size() > 1) list.header = lines[1];
  bool inNew = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "NEW CPI INDEX")) {
      inNew = true;
      list.hasNewSeriesMarker = true;
      continue;
    }
    const Double row = BlsFieldNumber(Window(line, 0, 4));
    // A title or blank line reads as 0 and is skipped here, and a number above 32767 is refused
    // before the narrowing cast.
    if (!(row >= 1) || row > 32767) continue;
    CpiCategoryRow r;
    r.row = static_cast<Integer>(row);
    // The fields lie at fixed columns with a separating column between them; CpiCategoryRowsFault
    // checks the same positions and has to change with them.
    r.code = Upper(RightTrimmed(Window(line, 4, 8)));
    r.listNumber = static_cast<Integer>(BlsFieldNumber(Window(line, 13, 1)));
    r.level = static_cast<Integer>(BlsFieldNumber(Window(line, 15, 1)));
    r.recoding = RightTrimmed(Window(line, 17, 23));
    r.name = RightTrimmed(Window(line, 41, 85));
    // Counted from 1, so that CpiCategoryRowsFault can find the raw line again and quote its
    // number.
    r.lineNumber = i + 1;
    (inNew ? list.newSeries : list.oldSeries).push_back(std::move(r));
  }
  return list;
}

namespace {

// Each row number of a recoding text in turn, as ReadCategoryRecoding reads it; false (after
// the rows before it) at the first piece that is no row number.
template <typename Visit>
bool VisitRecodingRows(std::string_view text, Visit row) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t start = 0;
  while (!text.empty()) {
    const std::size_t plus = text.find('+', start);
    const std::size_t end = plus == std::string_view::npos ? text.size() : plus;
    // An empty piece, as in "12++45" or after the last plus of "12+", is refused. The limit of
    // five digits keeps the number at 99999 or less, so it cannot overflow before the range check.
    if (end == start || end - start > 5) return false;
    long number = 0;
    for (std::size_t i = start; i < end; ++i) {
      const char c = text[i];
      if (c < '0' || c > '9') return false;
      number = number * 10 + (c - '0');
    }
    if (number < 1 || number > 32767) return false;
    // The row is handed over at once, before the later pieces are checked, so a caller must not
    // trust what it gathered until the result is true.
    row(static_cast<Integer>(number));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return true;
}

}  // namespace

// Text that cannot be read gives no value, while blank text gives an empty list: "12+45" yields 12
// and 45, and "12+x" yields nothing at all.
std::optional<std::vector<Integer>> ReadCategoryRecoding(const String& text) {
  std::vector<Integer> rows;
  if (!VisitRecodingRows(text, [&rows](Integer r) { rows.push_back(r); })) return std::nullopt;
  return rows;
}

// The whole text has to be readable before it names a row: "12+x" does not name row 12. No list is
// built, which suits the recoding walk of the weights phase, where row after row is asked.
bool RecodingNamesRow(const String& text, long row) {
  bool named = false;
  const bool reads = VisitRecodingRows(text, [&](Integer r) { named = named || r == row; });
  return reads && named;
}

// Returns a description of the first fault found, or an empty text when there is none. The number
// fields are checked on the raw lines first, because ReadCpiCategoryList would quietly turn a bad
// digit into 0; the recodings are checked afterwards on the rows it returns.
String CpiCategoryRowsFault(const std::vector<String>& lines) {
  // The numbers of each row as ReadCpiCategoryList takes them.
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "NEW CPI INDEX")) continue;
    const String where = "line " + std::to_string(i + 1);
    const std::string_view rowField = Window(line, 0, 4);
    if (!BlsValueField(rowField)) {
      return where + " holds the row number \"" + Trimmed(rowField) + "\", which is not a number";
    }
    const Double row = BlsFieldNumber(rowField);
    // The same test as in ReadCpiCategoryList: a line it would not take as a row is not checked
    // any further.
    if (!(row >= 1) || row > 32767) continue;
    for (const auto& [column, name] : {std::pair<std::size_t, const char*>{13, "list number"}, {15, "level"}}) {
      // A line that ends before the column counts as blank there, which is accepted and read as 0.
      const char c = column < line.size() ? line[column] : ' ';
      if (c != ' ' && !std::isdigit(static_cast<unsigned char>(c))) {
        return where + " holds the " + name + " \"" + String(1, c) + "\" in column " + std::to_string(column + 1) +
               ", which is not a digit";
      }
    }
  }
  const CpiCategoryList list = ReadCpiCategoryList(lines);
  for (const std::vector<CpiCategoryRow>* series : {&list.oldSeries, &list.newSeries}) {
    for (const CpiCategoryRow& row : *series) {
      const String& line = lines[row.lineNumber - 1];
      const auto blank = [&line](std::size_t zeroBased) { return zeroBased >= line.size() || line[zeroBased] == ' '; };
      const String where = "line " + std::to_string(row.lineNumber);
      // The columns on either side of the recoding have to be blank. If "123" ended one column too
      // far to the right, the window would cut it to "12" and name the wrong row without any sign
      // of it.
      if (!blank(16) || !blank(40)) {
        // The quoted piece is widened in both directions to the nearest blanks, so the message
        // shows the whole text that runs over.
        std::size_t from = blank(16) ? 17 : 16, end = std::min<std::size_t>(41, line.size());
        while (from > 0 && line[from - 1] != ' ') --from;
        while (end < line.size() && line[end] != ' ') ++end;
        return where + " holds the recoding \"" + Trimmed(Window(line, from, end - from)) +
               "\", which runs past its columns 18 to 40";
      }
      if (!ReadCategoryRecoding(row.recoding)) {
        return where + " holds the recoding \"" + row.recoding + "\", which is no rows joined by \"+\"";
      }
    }
  }
  return String();
}

PpiCategoryList ReadPpiCategoryList(const std::vector<String>& lines) {
  PpiCategoryList list;
  if (lines.size() > 1) list.header = lines[1];
  list.codeWidth = CodeWidthOfHeader(list.header);
  const std::size_t width = static_cast<std::size_t>(list.codeWidth);
  // Headings switch the section, and a line is then read by the rules of the section it stands in.
  // Main holds until the first heading.
  enum class Section { Main, Table5, Ignored, Discontinued, Recoded } section = Section::Main;
  bool table5Open = false;
  auto changed = [&](const String& line) {
    PpiChangedEntry e;
    e.code = Upper(Trimmed(Window(line, 0, width)));
    // The date takes 7 characters after one separating column, and the replacement starts after
    // one more and runs to the end of the line.
    e.date = Trimmed(Window(line, width + 1, 7));
    e.replacement = Trimmed(Window(line, width + 9, String::npos));
    return e;
  };
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    const String upper = Upper(line);
    if (upper.find("DISCONTIN") != String::npos) {
      // A heading without a slash marks an older list; the entries below it are still read, but
      // their details are dropped at the end.
      if (upper.find('/') == String::npos) list.olderList = true;
      section = Section::Discontinued;
      continue;
    }
    if (upper.find("RECODED PPI CATEGORIES") != String::npos) {
      section = Section::Recoded;
      continue;
    }
    if (upper.find("TABLE 5 CATEGORIES") != String::npos) {
      section = Section::Table5;
      table5Open = true;
      continue;
    }
    switch (section) {
      case Section::Main:
        // Titles and blank lines have no positive number in their first four characters and are
        // left out.
        if (BlsFieldNumber(Window(line, 0, 4)) > 0) {
          list.mainList.push_back(PpiCategoryEntry{Upper(RightTrimmed(Window(line, 0, width))),
                                                   RightTrimmed(Window(line, width + 1, String::npos))});
        }
        break;
      case Section::Table5:
        // The table ends at the first line that does not begin with a digit, or after ten entries;
        // what follows is ignored until another heading comes.
        if (table5Open && BeginsWithDigit(line) && list.table5.size() < 10) {
          list.table5.push_back(PpiCategoryEntry{Upper(RightTrimmed(Window(line, 0, width))),
                                                 RightTrimmed(Window(line, width + 1, String::npos))});
        } else {
          table5Open = false;
          section = Section::Ignored;
        }
        break;
      case Section::Ignored:
        break;
      case Section::Discontinued:
      case Section::Recoded:
        if (BeginsWithDigit(line)) {
          PpiChangedEntry e = changed(line);
          // The code is copied into the common list before the entry is moved into its own.
          list.discontinuedCodes.push_back(e.code);
          (section == Section::Discontinued ? list.discontinued : list.recoded).push_back(std::move(e));
        }
        break;
    }
  }
  // An older list loses its dates and replacements but keeps discontinuedCodes, so its codes are
  // still known as changed.
  if (list.olderList) {
    list.discontinued.clear();
    list.recoded.clear();
  }
  return list;
}

// ---- Weights files -------------------------------------------------------------------

namespace {

// Two digits are split at 40: "DEC95" gives 1995 and "DEC05" gives 2005. Four digits are taken as
// they are, and any other count gives 0. LabelYear, used for index files, follows a different
// rule.
Integer WeightsLabelYear(std::string_view label) {
  const std::size_t digits = DigitCount(label);
  long v = 0;
  for (char c : label) {
    if (std::isdigit(static_cast<unsigned char>(c))) v = v * 10 + (c - '0');
  }
  if (digits == 4) return static_cast<Integer>(v);
  if (digits == 2) return static_cast<Integer>(v < 40 ? 2000 + v : 1900 + v);
  return 0;
}

void ReadWeightsHeader(BlsWeightsTable& table, const String& line, const String& fileName, std::size_t lineNumber) {
  // The header is trimmed in the same way as the body lines in FromLines, so the label columns and
  // the weights below them are measured from the same start.
  table.header = Upper(Trimmed(line));
  const std::vector<Token> tokens = HeaderTokens(table.header, fileName, lineNumber);
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    const std::string_view t = tokens[k].text;
    const std::size_t digits = DigitCount(t);
    const bool year4 = t.size() == 4 && digits == 4;
    const bool dec = t.size() == 5 && t.substr(0, 3) == "DEC" && digits == 2;
    // A piece is a label if it is a bare four-digit year such as "2016" or a December label such
    // as "DEC95"; other pieces are passed over.
    if (!year4 && !dec) continue;
    table.labels.push_back(BlsWeightsLabel{String(t), WeightsLabelYear(t), tokens[k].column});
  }
}

// Refuses the file when a body line's weight under one of the table's years is damaged: the
// window WeightOf reads and, on an all-items line, the piece AllItemsWeight takes.
void RefuseDamagedWeights(const BlsWeightsTable& table, std::string_view line, std::string_view code,
                          const String& fileName, std::size_t lineNumber) {
  for (const BlsWeightsLabel& label : table.labels) {
    RefuseDamagedValueField(Window(line, label.column, 6), fileName, lineNumber, "the weight for ", label.text);
  }
  // Lines for SA0, or for codes that start with 00, are also read piece by piece by
  // AllItemsWeight, so those pieces are checked as well as the windows.
  if (code != "SA0" && code.rfind("00", 0) != 0) return;
  // The code and one piece for each label: the limit keeps labels[k - 1] in range on a line with
  // more pieces.
  const std::vector<Token> tokens = Tokens(line, table.labels.size() + 1);
  for (std::size_t k = 1; k < tokens.size(); ++k) {
    RefuseDamagedValueField(tokens[k].text, fileName, lineNumber, "the weight for ", table.labels[k - 1].text);
  }
}

}  // namespace

BlsWeightsFile BlsWeightsFile::Load(const String& path) { return FromLines(ReadBlsLines(path), path); }

BlsWeightsFile BlsWeightsFile::FromLines(const std::vector<String>& lines, const String& fileName) {
  BlsWeightsFile f;
  // The header is the second line, so a shorter file yields empty tables, for which ChooseColumn
  // returns a column that is not valid.
  if (lines.size() < 2) return f;
  ReadWeightsHeader(f.old_, lines[1], fileName, 2);
  // The width found in the first header also serves the new series' lines.
  f.code_width_ = CodeWidthOfHeader(f.old_.header);
  const std::size_t width = static_cast<std::size_t>(f.code_width_);
  BlsWeightsTable* table = &f.old_;
  bool awaitingHeader = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String line = Upper(Trimmed(lines[i]));
    // The marker is looked for until the new table is in use, and only in a CPI file. The line
    // right after it is taken as the new header whatever it holds.
    if (table == &f.old_ && BlsKindOfName(fileName) == BlsKind::Cpi && line.find("NEW CPI") != String::npos) {
      f.has_new_series_ = true;
      table = &f.new_;
      awaitingHeader = true;
      continue;
    }
    if (awaitingHeader) {
      awaitingHeader = false;
      ReadWeightsHeader(*table, line, fileName, i + 1);
      continue;
    }
    if (line.empty()) continue;
    const String code = RightTrimmed(Window(line, 0, width));
    RefuseDamagedWeights(*table, TrimmedView(lines[i]), code, fileName, i + 1);  // the text as the file spells it
    table->lines.push_back(line);
    // The map holds the line's position in the table, and the last line of a repeated code wins.
    if (!code.empty()) table->codes[code] = table->lines.size() - 1;
  }
  return f;
}

const BlsWeightsTable& BlsWeightsFile::Table(CpiSeries series) const {
  return series == CpiSeries::New && has_new_series_ ? new_ : old_;
}

// Looks for the year's own label and, failing that, settles for one at the edge. With DEC95 and
// DEC97, the year 1997 is exact, 1996 takes DEC97 and 1990 takes DEC95. A table without labels
// leaves the column not valid, and the weight lookups then find nothing.
BlsWeightsColumn BlsWeightsFile::ChooseColumn(Integer year, CpiSeries series) const {
  const BlsWeightsTable& t = Table(series);
  BlsWeightsColumn c;
  if (t.labels.empty()) return c;
  c.valid = true;
  String wanted;
  if (t.header.find("DEC") != String::npos) {
    // Adding 100 before the second remainder keeps the result between 0 and 99 even for a negative
    // year, so that each half is a single digit: 2005 becomes "DEC05".
    const Integer yy = static_cast<Integer>(((year % 100) + 100) % 100);
    wanted = String("DEC") + static_cast<char>('0' + yy / 10) + static_cast<char>('0' + yy % 10);
  } else {
    wanted = std::to_string(year);
  }
  for (std::size_t k = 0; k < t.labels.size(); ++k) {
    if (t.labels[k].text == wanted) {
      c.column = t.labels[k].column;
      c.year = t.labels[k].year;
      c.labelIndex = k;
      c.exact = true;
      return c;
    }
  }
  // A year before the first label takes the first column; any other year without a label takes the
  // last, even when it falls in a gap between labels.
  const std::size_t k = year >= t.labels.front().year ? t.labels.size() - 1 : 0;
  c.column = t.labels[k].column;
  c.year = t.labels[k].year;
  c.labelIndex = k;
  return c;
}

BlsWeight BlsWeightsFile::WeightOf(std::string_view code, const BlsWeightsColumn& column, CpiSeries series) const {
  BlsWeight w;
  const BlsWeightsTable& t = Table(series);
  auto it = t.codes.find(Upper(RightTrimmed(code)));
  if (it == t.codes.end() || !column.valid) return w;
  w.found = true;
  const String& line = t.lines[it->second];
  const std::string_view field = Window(line, column.column, 6);
  // A blank weight is replaced by the one 8 columns to the right, and the result is flagged as
  // another year's. This needs a line that holds the whole 6-character window; a shorter one is
  // reported as found with weight 0.
  if (Trimmed(field).empty()) {
    if (line.size() >= column.column + 1 + 13) {
      w.value = BlsFieldNumber(Window(line, column.column + 8, 6));
      w.fromOtherYear = true;
    }
    return w;
  }
  w.value = BlsFieldNumber(field);
  return w;
}

Double BlsWeightsFile::AllItemsWeight(std::string_view code, const BlsWeightsColumn& column, CpiSeries series) const {
  const BlsWeightsTable& t = Table(series);
  auto it = t.codes.find(Upper(RightTrimmed(code)));
  if (it == t.codes.end() || !column.valid) return 0;
  // Piece 0 is the code, so the weight under label 0 is piece 1. Counting pieces finds the weight
  // even when it does not stand exactly under its label, which WeightOf depends on.
  const std::size_t k = column.labelIndex + 1;
  const std::vector<Token> tokens = Tokens(t.lines[it->second], k + 1);
  return k < tokens.size() ? BlsFieldNumber(tokens[k].text) : 0;
}

}  // namespace tw
