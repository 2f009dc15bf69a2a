// The BLS reference files as the IPIC road reads them: the category lists (catname.cpi,
// catname.ppi), the weights files (blswts.cpi, blswts.ppi) and the yearly index files
// (indx<yyyy>.cpi/.ppi, indx<yy>.cpi/.ppi, indx<yyyy>Final.ppi). These readers are the one
// parser of each layout; the screens and the calculation add their own passes on top.
//
// Common rules:
//   - line 1 is a title, line 2 the column header, the body follows;
//   - the code stands in the first CodeWidth characters: 12 when the header, upper-cased,
//     holds "COMMCODE____", otherwise 8;
//   - markers ("NEW CPI", "DISCONTIN", "TABLE 5 CATEGORIES", "RECODED PPI CATEGORIES")
//     are found anywhere in a line, without regard to case;
//   - a value field (an index value, a weight, a category row's numbers) holds a number or
//     nothing: a field that mixes digits with other characters ("1O5.2", "1,234.5",
//     "105.2x") refuses the file whole, naming the file, the line and the text
//     (kDamagedBlsFileError); a blank field, or one without any digit, is a missing value;
//   - a field that only tells one kind of line from another (a release schedule's year, a
//     category entry's leading number) reads leniently (BlsFieldNumber).
// Every reader bounds what a file may cost (kMaxBlsFileBytes, kMaxBlsLines,
// kMaxBlsHeaderLabels) and refuses a file beyond them whole with a BasicError naming the
// file (the text says what was refused); a file that is not text (NUL bytes, binary bytes,
// a UTF-16 mark) or a header beyond its bound is refused naming the file and the line
// (kDamagedBlsFileError).
#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

inline constexpr Integer kWideCodeWidth = 12;   // "COMMCODE____" files
inline constexpr Integer kNarrowCodeWidth = 8;
inline constexpr std::size_t kMaxBlsFileBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxBlsLines = 1000000;
// Labels (blank-separated pieces) a header line may hold: a year's index file has 13 or so,
// a weights file one per year; far more is a damaged file.
inline constexpr std::size_t kMaxBlsHeaderLabels = 2000;
// The error number of a BLS file refused as damaged ("Invalid file format"): bytes that are
// not text (NUL, binary, UTF-16), a header beyond its bound, a line that cannot be what its
// place holds. The text names the file and the line.
inline constexpr int kDamagedBlsFileError = 321;

// 12 when the line, upper-cased, contains "COMMCODE____", otherwise 8.
Integer CodeWidthOfHeader(std::string_view line);

// The lenient number of a field: blanks anywhere are skipped, then an optional sign,
// digits and one decimal point are taken up to the first other character; an empty or
// non-numeric field is 0.
Double BlsFieldNumber(std::string_view field);

// The number a value field holds: blanks around it, then an optional sign, digits and at most
// one decimal point ("129.4", " .5", "-3"). A field without any digit (blank, or a missing
// value mark such as "-" or "NA") holds 0, a missing value. None for a damaged field: digits
// together with any other character ("1O5.2", "1,234.5", "105.2x", "12 9.4", "1.2.3").
std::optional<Double> BlsValueField(std::string_view field);

// True when the line, upper-cased, contains `marker` (given in capitals).
bool LineHasMarker(std::string_view line, std::string_view marker);

// Month 1..12 of a period label's first three letters ("DEC2016", "jan95"), 0 when none.
Integer LabelMonth(std::string_view label);
// Year of a period label: four digits as they stand, two digits 19yy ("JAN95" -> 1995).
// 0 when the label holds no digits.
Integer LabelYear(std::string_view label);

// The lines of a BLS file, read within the bounds above (53/76 when it cannot be read; a
// BasicError 7 naming the file when it is larger than the bounds; kDamagedBlsFileError
// naming the file and the line when it is not text).
std::vector<String> ReadBlsLines(const String& path);
// Raises kDamagedBlsFileError naming the file and the line when the bytes are not text.
void RefuseBlsBytesNotText(const std::string& bytes, const String& name);
std::vector<String> SplitBlsLines(const std::string& bytes, const String& name);

// ---- Index files ---------------------------------------------------------------------

enum class BlsKind { Cpi, Ppi };
// The kind from a file name's extension (".cpi" is CPI, everything else PPI).
BlsKind BlsKindOfName(const String& fileName);

// Which reader takes a value: the calculation, or the index history builder.
enum class IndexValueReader { Calculation, HistoryBuilder };
// Which part of a CPI index file: the old series stops at the "NEW CPI" line; the new series
// compares the codes of both sections, a code of the new section winning.
enum class CpiSeries { Old, New };

struct BlsPeriodLabel {
  String text;            // "DEC2016", as in the header (upper-cased)
  Integer month = 0;      // 1..12
  Integer year = 0;       // 1995, 2016
  std::size_t column = 0; // 0-based column of the label's first character
  bool fourDigitYear = true;
};

struct BlsIndexValue {
  bool monthMissing = false;  // the month's label is not in the header: nothing read
  bool found = false;         // the code has a line
  Double value = 0;
  bool corrupt = false;       // PPI file of 2000 or later: a positive value whose field begins with a blank
  String line;                // the line the value came from
  std::size_t lineNumber = 0; // 1-based
};

class BlsIndexFile {
 public:
  // Reads the file (name tells the kind and whether the year has four digits). A code line
  // whose value window under a month of its section holds a damaged field (BlsValueField)
  // refuses the file with kDamagedBlsFileError naming the file, the line and the text.
  static BlsIndexFile Load(const String& path);
  static BlsIndexFile FromLines(std::vector<String> lines, const String& fileName);

  const String& FileName() const { return name_; }
  BlsKind Kind() const { return kind_; }
  Integer CodeWidth() const { return code_width_; }
  // The header line (upper-cased): the first line that contains "COMMCODE" ("" when none).
  const String& HeaderLine() const { return header_; }
  const std::vector<BlsPeriodLabel>& Labels() const { return labels_; }
  // The first and last period label of the header ("" when none).
  String EarliestPeriod() const;
  String LatestPeriod() const;
  // The latest label as the calculation's index selection takes it: the last 7 (four-digit
  // year) or 5 characters of the header, trailing blanks removed; for the new CPI series
  // from the header after the "NEW CPI" line.
  String LatestLabel(CpiSeries series = CpiSeries::Old) const;
  bool HasNewSeries() const { return new_series_line_ != 0; }
  // The year of the file: from its labels (0 when none).
  Integer FileYear() const { return file_year_; }
  // The 0-based column of a label in the header, none when the month is not in the file.
  std::optional<std::size_t> ColumnOf(std::string_view label) const;
  // The width of the value window the reader takes from the label's column.
  std::size_t ValueWindow(IndexValueReader reader, std::string_view label) const;
  // The value of one code for one month ("DEC2016"). The file is indexed once; each call
  // is a look-up.
  BlsIndexValue Read(std::string_view code, std::string_view label, CpiSeries series = CpiSeries::Old,
                     IndexValueReader reader = IndexValueReader::Calculation) const;
  // The codes of the body lines, in file order (the section of the series).
  std::vector<String> Codes(CpiSeries series = CpiSeries::Old) const;
  // The labels of one section's own header: for the new CPI series the header after the
  // "NEW CPI" line (the file's first header when that section has none of its own); for
  // the first section (or a file of one section) the same as Labels().
  const std::vector<BlsPeriodLabel>& SectionLabels(CpiSeries series) const;
  // The labels of the section's own header for which the code's line in that section (and
  // only there) holds a value above 0, read in the label's column of that header; none when
  // the section has no line of the code.
  std::vector<BlsPeriodLabel> MonthsHeld(std::string_view code, CpiSeries series) const;
  const std::vector<String>& Lines() const { return lines_; }

 private:
  void Index();
  // Refuses the file when the line's value under one of the labels is damaged.
  void RefuseDamagedValues(std::size_t lineIndex, const std::vector<BlsPeriodLabel>& labels) const;
  std::vector<BlsPeriodLabel> HeaderLabels(std::size_t lineIndex) const;
  String name_;
  BlsKind kind_ = BlsKind::Ppi;
  std::vector<String> lines_;
  String header_;
  std::size_t header_line_ = 0;       // 0-based index into lines_, lines_.size() when none
  std::size_t new_series_line_ = 0;   // 0-based index of the "NEW CPI" line, 0 when none
  Integer code_width_ = kNarrowCodeWidth;
  Integer file_year_ = 0;
  std::vector<BlsPeriodLabel> labels_;
  std::vector<BlsPeriodLabel> new_labels_;  // the new CPI section's own header
  std::unordered_map<String, std::size_t> old_codes_;  // code -> line index (old series / whole file)
  std::unordered_map<String, std::size_t> new_codes_;  // code -> line index (new section)
};

// The message box of a corrupt PPI value ("INDEX FILE CORRUPT!"), shown once per line for
// as long as the reporter lives. The value itself stays in use.
class IndexCorruptReporter {
 public:
  // Shows the box when the value is corrupt and its line was not reported yet.
  void Report(const BlsIndexValue& value, std::string_view label);
  std::size_t Count() const { return reported_.size(); }

 private:
  std::set<std::size_t> reported_;
};

// ---- Category lists ------------------------------------------------------------------

// The form of a category code, as a data sheet's code cell holds it (trimmed): a PPI code
// begins with a digit and holds one other than 0 ("0121"; "0" and "0000" are no code), a
// CPI code begins with "SA", "SE" or "SS" (any case) and holds letters and digits only,
// with the marks "^", "@" and "#" a code cell may carry ("SAF11", "SEFV01", "SAF11^"). Other texts ("S1215", a GRAND TOTAL, a note such as "see note") are
// no category codes.
enum class CategoryCodeForm { None, Ppi, Cpi };
CategoryCodeForm CategoryCodeFormOf(const String& code);
bool HasCategoryCodeForm(const String& code);
// A code of the sheet's kind: a category code of the form `sheetKind`, the form of the
// sheet's first code (a CPI code on a PPI sheet is none); any category code while the kind is
// not known yet (None).
bool IsCodeOfSheetKind(const String& code, CategoryCodeForm sheetKind);

struct CpiCategoryRow {
  Integer row = 0;         // columns 1-4
  String code;             // columns 5-12, trailing blanks removed, upper-cased
  Integer listNumber = 0;  // column 14; 0 marks a heading line
  Integer level = 0;       // column 16
  String recoding;         // columns 18-40, trailing blanks removed
  String name;             // columns 42-126, trailing blanks removed
  std::size_t lineNumber = 0;
};

struct CpiCategoryList {
  bool customerList = false;  // line 1 holds "MORVAL"
  String header;              // line 2
  std::vector<CpiCategoryRow> oldSeries;  // rows before the "NEW CPI INDEX" line
  std::vector<CpiCategoryRow> newSeries;  // rows after it
  bool hasNewSeriesMarker = false;
};
CpiCategoryList ReadCpiCategoryList(const std::vector<String>& lines);

// The rows a category's recoding text names, in its order: row numbers (1 to 32767, in at
// most 5 digits) joined by "+" ("104+114+134"), blanks around it aside; an empty text names
// none. None for any other text: a blank, a sign, a letter or a "/" inside
// ("104+1D3112/2009+154"), a "+" at an end or doubled. The IPIC calculation reads a category's sub-items by it (the CPI list's texts and
// those it joins for the PPI rows).
std::optional<std::vector<Integer>> ReadCategoryRecoding(const String& text);
// Whether a recoding text that reads (ReadCategoryRecoding) names `row`: the row's number
// itself, never a number that only holds its digits (14 is not in "114+140").
bool RecodingNamesRow(const String& text, long row);

// What keeps the IPIC calculation from reading the rows of a CPI category list (its lines,
// two heading lines first), naming the line: a row number (columns 1-4) that mixes digits
// with other characters ("1O5"), a list number or level (columns 14, 16) that is neither a
// digit nor blank, a recoding text that names no rows (ReadCategoryRecoding), or one that
// runs past its columns 18 to 40 (column 17 or 41 not blank). "" when every row reads.
String CpiCategoryRowsFault(const std::vector<String>& lines);

struct PpiCategoryEntry {
  String code;  // trailing blanks removed, upper-cased
  String name;  // from column CodeWidth + 2, trailing blanks removed
};
struct PpiChangedEntry {
  String code;         // columns 1..CodeWidth, trimmed, upper-cased
  String date;         // 7 characters from column CodeWidth + 2, trimmed
  String replacement;  // from column CodeWidth + 10, trimmed
};

struct PpiCategoryList {
  Integer codeWidth = kNarrowCodeWidth;  // from line 2
  String header;
  std::vector<PpiCategoryEntry> mainList;
  std::vector<PpiCategoryEntry> table5;        // at most 10
  std::vector<PpiChangedEntry> discontinued;   // empty for an older list
  std::vector<PpiChangedEntry> recoded;        // empty for an older list
  // Some line holds "DISCONTIN" without "/": the data screen ignores the discontinued and
  // recoded entries (the vectors above are then empty).
  bool olderList = false;
  // What the calculation takes as discontinued codes: every line after the discontinued
  // heading that begins with a number, its code field trimmed and upper-cased (the recoded
  // entries included), also for an older list.
  std::vector<String> discontinuedCodes;
};
PpiCategoryList ReadPpiCategoryList(const std::vector<String>& lines);

// ---- Weights files -------------------------------------------------------------------

struct BlsWeightsLabel {
  String text;            // "DEC12" or "2012"
  Integer year = 0;       // 2012
  std::size_t column = 0; // 0-based column in the trimmed, upper-cased line
};

struct BlsWeightsTable {
  String header;  // trimmed, upper-cased
  std::vector<BlsWeightsLabel> labels;
  std::vector<String> lines;                            // body lines, trimmed, upper-cased
  std::unordered_map<String, std::size_t> codes;        // code -> index into lines
};

struct BlsWeightsColumn {
  std::size_t column = 0;  // 0-based
  Integer year = 0;        // the year of the column taken
  std::size_t labelIndex = 0;
  bool exact = false;      // the wanted year's own label
  bool valid = false;      // false when the table has no label at all
};

struct BlsWeight {
  bool found = false;          // the code has a line
  Double value = 0;
  bool fromOtherYear = false;  // the field was blank and the next column's value was taken
};

class BlsWeightsFile {
 public:
  // A body line whose weight window under a year of its table, or, on an all-items line
  // ("SA0", a code beginning "00"), whose piece in a year's place holds a damaged field
  // (BlsValueField) refuses the file with kDamagedBlsFileError naming the file, the line and
  // the text.
  static BlsWeightsFile Load(const String& path);
  static BlsWeightsFile FromLines(const std::vector<String>& lines, const String& fileName);

  Integer CodeWidth() const { return code_width_; }
  const BlsWeightsTable& Table(CpiSeries series = CpiSeries::Old) const;
  bool HasNewSeries() const { return has_new_series_; }
  // The column for a wanted year: its own label when there is one; otherwise the last
  // column when the year is at least the first column's, else the first column.
  BlsWeightsColumn ChooseColumn(Integer year, CpiSeries series = CpiSeries::Old) const;
  BlsWeight WeightOf(std::string_view code, const BlsWeightsColumn& column,
                     CpiSeries series = CpiSeries::Old) const;
  // The all-items line ("SA0", a code beginning "00") split into blank-separated tokens:
  // the token in the place of the column's label.
  Double AllItemsWeight(std::string_view code, const BlsWeightsColumn& column,
                        CpiSeries series = CpiSeries::Old) const;

 private:
  Integer code_width_ = kNarrowCodeWidth;
  BlsWeightsTable old_;
  BlsWeightsTable new_;
  bool has_new_series_ = false;
};

}  // namespace tw
