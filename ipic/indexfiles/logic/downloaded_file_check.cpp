#include "ipic/indexfiles/logic/downloaded_file_check.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <set>
#include <vector>

#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/indexfiles/logic/ppi_category_revisions.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

String Line(std::size_t zeroBased) { return "line " + std::to_string(zeroBased + 1); }

bool StartsWith(const String& upperName, const char* prefix) { return upperName.rfind(prefix, 0) == 0; }

std::size_t RightTrimmedLength(const String& line) {
  std::size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return end;
}

// The year of an index file's name ("INDX2025.PPI" 2025, "INDX95.CPI" 1995), 0 when none.
Integer NameYear(const String& upperName) {
  long v = 0;
  std::size_t n = 0;
  for (std::size_t i = 4; i < upperName.size() && std::isdigit(static_cast<unsigned char>(upperName[i])); ++i, ++n) {
    v = v * 10 + (upperName[i] - '0');
  }
  if (n == 2) return static_cast<Integer>(1900 + v);
  return n == 4 ? static_cast<Integer>(v) : 0;
}

// Every line ends in CR LF: no LF without its CR, no CR without its LF, and the last line
// ended too.
String LineEndFault(const std::string& bytes) {
  std::size_t line = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return Line(line) + " does not end in CR LF";
      ++i;
      ++line;
    } else if (c == '\n') {
      return Line(line) + " does not end in CR LF";
    }
  }
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
    return Line(line) + " is cut short: it does not end in CR LF";
  }
  return String();
}

String IndexFileFault(const std::vector<String>& lines, const String& fileName, const String& upperName) {
  if (lines.size() < 2 || !LineHasMarker(lines[1], "COMMCODE")) return "line 2 is not the header with COMMCODE";
  const BlsIndexFile file = BlsIndexFile::FromLines(lines, fileName);
  const std::vector<BlsPeriodLabel>& labels = file.Labels();
  if (labels.empty()) return "its header (line 2) holds no month";
  const Integer year = NameYear(upperName);
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (year != 0 && labels[k].year != year) return "its header (line 2) holds " + labels[k].text + ", not a month of " + std::to_string(year);
    if (k > 0 && labels[k].month <= labels[k - 1].month) return "its header (line 2) holds the months out of order";
  }
  const std::size_t width = static_cast<std::size_t>(file.CodeWidth());
  const std::size_t reach = labels.back().column + 8;  // the last month's value window
  const bool cpi = file.Kind() == BlsKind::Cpi;
  std::size_t bodyLines = 0;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (cpi && LineHasMarker(line, "NEW CPI")) {
      if (i + 1 >= lines.size() || !LineHasMarker(lines[i + 1], "COMMCODE")) {
        return Line(i + 1) + " is not the header of the NEW CPI section";
      }
      ++i;
      continue;
    }
    const std::size_t length = RightTrimmedLength(line);
    if (length == 0) continue;
    if (Trim(line.substr(0, width)).empty()) return Line(i) + " has no code";
    if (length > reach) return Line(i) + " is wider than the months of the header";
    ++bodyLines;
  }
  if (bodyLines == 0) return "it holds no index line";
  return String();
}

String WeightsFault(const std::vector<String>& lines, const String& fileName) {
  if (lines.size() < 2 || !LineHasMarker(lines[1], "COMMCODE")) return "line 2 is not the header with COMMCODE";
  const BlsWeightsFile file = BlsWeightsFile::FromLines(lines, fileName);
  for (CpiSeries series : {CpiSeries::Old, CpiSeries::New}) {
    if (series == CpiSeries::New && !file.HasNewSeries()) break;
    const BlsWeightsTable& table = file.Table(series);
    const char* which = series == CpiSeries::New ? "the NEW CPI section's header" : "its header (line 2)";
    if (table.labels.empty()) return String(which) + " holds no year";
    if (table.lines.empty()) return String(series == CpiSeries::New ? "the NEW CPI section" : "it") + " holds no weight line";
    const std::size_t reach = table.labels.back().column + 6;
    for (const String& line : table.lines) {
      if (line.size() > reach) {
        // The body lines are kept trimmed; find the line of the file to name it.
        for (std::size_t i = 2; i < lines.size(); ++i) {
          if (UCase(Trim(lines[i])) == line) return Line(i) + " is wider than the years of the header";
        }
        return "a weight line is wider than the years of the header";
      }
    }
  }
  return String();
}

String CategoryListFault(const std::vector<String>& lines, const String& fileName, bool cpi) {
  if (lines.size() < 2 || Trim(lines[1]).empty()) return "line 2 is not its header";
  if (cpi) {
    const CpiCategoryList list = ReadCpiCategoryList(lines);
    if (list.oldSeries.empty() && list.newSeries.empty()) return "it holds no category";
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (RightTrimmedLength(lines[i]) > 126) return Line(i) + " is wider than a category's name may reach";
    }
    // Its rows as the IPIC calculation reads them: a list the Start would refuse never
    // replaces one it takes.
    return CpiCategoryRowsFault(lines);
  }
  const PpiCategoryList list = ReadPpiCategoryList(lines);
  if (list.codeWidth != kWideCodeWidth) return "its header (line 2) has no COMMCODE____";
  if (list.mainList.empty()) return "it holds no category";
  // Its revisions as the IPIC calculation's Start reads them: a list the Start would refuse
  // never replaces one it takes.
  try {
    ParseCategoryRevisions(lines, fileName);
  } catch (const DamagedCategoryListError& e) {
    return e.LineFault();
  }
  return String();
}

// "mm-dd-yyyy" (a blank may stand for the leading zero of the month or the day), or blank.
bool ReleaseDateReads(const String& field) {
  if (Trim(field).empty()) return true;
  if (field.size() != 10 || field[2] != '-' || field[5] != '-') return false;
  const auto digit = [&](std::size_t i, bool blankAllowed) {
    return std::isdigit(static_cast<unsigned char>(field[i])) || (blankAllowed && field[i] == ' ');
  };
  for (std::size_t i : {1, 4, 6, 7, 8, 9}) {
    if (!digit(i, false)) return false;
  }
  if (!digit(0, true) || !digit(3, true)) return false;
  const auto value = [&](std::size_t i) { return field[i] == ' ' ? 0 : field[i] - '0'; };
  const int month = value(0) * 10 + value(1);
  const int day = value(3) * 10 + value(4);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

String Field(const String& line, std::size_t from, std::size_t to) {
  if (from > line.size()) return String();
  return line.substr(from - 1, to - from + 1);
}

// A schedule line's index month as the messages name it ("MAR 2025").
String ScheduleMonthText(const String& line) { return UCase(Field(line, 1, 3)) + " " + Trim(Field(line, 10, 13)); }

bool IndexFileYear(double year) { return year >= kFirstIndexFileYear && year <= kLastIndexFileYear; }

// A release date's year (columns 7 to 10 of the field) an index file can hold; a blank date
// has none.
bool ReleaseYearHeld(const String& field) {
  return Trim(field).empty() || IndexFileYear(BlsFieldNumber(field.substr(6, 4)));
}

String ScheduleFault(const std::vector<String>& lines) {
  std::size_t scheduleLines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const String& line = lines[i];
    const double year = BlsFieldNumber(Field(line, 10, 13));
    if (year <= 0) continue;
    ++scheduleLines;
    if (LabelMonth(line) == 0) return Line(i) + " names no month";
    // The download asks for the index files of the years the schedule names.
    if (!IndexFileYear(year) || Trim(Field(line, 10, 13)).size() != 4) {
      return Line(i) + " names the year " + Trim(Field(line, 10, 13)) + ", which no index file holds";
    }
    if (!ReleaseDateReads(Field(line, 15, 24)) || !ReleaseDateReads(Field(line, 27, 36)) ||
        RightTrimmedLength(line) > 37) {
      return Line(i) + " does not hold its release dates in their columns";
    }
    if (!ReleaseYearHeld(Field(line, 15, 24)) || !ReleaseYearHeld(Field(line, 27, 36))) {
      return Line(i) + " holds a release date whose year no index file holds";
    }
  }
  if (scheduleLines == 0) return "it holds no release date";
  return String();
}

// ---- What an arrived file lacks of the kept one -------------------------------------------

// The first few names of a list and how many more: "0111, 0112, 0113, 0121, 0122 and 157 more".
String NamedFew(const std::vector<String>& names) {
  constexpr std::size_t kNamed = 5;
  String named;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) named += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kNamed) named += " and " + std::to_string(names.size() - kNamed) + " more";
  return named;
}

// One series' lacking labels: "0111 (OCT2017)", "0111 (AUG2017 and 1 more month)".
String SeriesLacking(const String& code, const std::vector<String>& lacked, const char* unit) {
  String text = code + " (" + lacked.front();
  if (lacked.size() > 1) {
    text += " and " + std::to_string(lacked.size() - 1) + " more " + unit + (lacked.size() == 2 ? "" : "s");
  }
  return text + ")";
}

// "- the months MAR2017 (your file holds them; the arrived file's header skips them)\r\n":
// labels of the kept file's header, up to the arrived header's last, that the arrived header
// lacks. Those after its last are told apart.
String SkippedLabelsLine(const std::vector<String>& skipped, const char* what, const String& where) {
  if (skipped.empty()) return String();
  return "- the " + String(what) + " " + NamedFew(skipped) + where +
         " (your file holds them; the arrived file's header skips them)\r\n";
}

// "- 162 of the 260 codes of your file: 0111, 0112, 0113, 0121, 0122 and 157 more\r\n" for
// the codes of `kept` that `arrived` does not hold; "" when it holds them all.
String LackedCodesLine(const std::vector<String>& kept, const std::vector<String>& arrived, const String& what,
                       const String& where) {
  std::set<String> have;
  for (const String& c : arrived) have.insert(UCase(Trim(c)));
  std::set<String> keptSet;
  std::vector<String> lacked;
  for (const String& c : kept) {
    const String code = UCase(Trim(c));
    if (code.empty() || !keptSet.insert(code).second) continue;
    if (have.count(code) == 0) lacked.push_back(code);
  }
  if (lacked.empty()) return String();
  return "- " + std::to_string(lacked.size()) + " of the " + std::to_string(keptSet.size()) + " " + what + where +
         ": " + NamedFew(lacked) + "\r\n";
}

// Year and month as one number, for comparing the last periods of two files.
long PeriodNumber(Integer year, Integer month) { return static_cast<long>(year) * 12 + month; }

// The months of one series the arrived file does not hold of those the kept one does, among
// the months both sections' headers hold (a month the arrived header lacks is told for the
// whole section): "0111 (OCT2017)", "0111 (AUG2017 and 1 more month)".
String LackedMonthsOf(const BlsIndexFile& kept, const BlsIndexFile& arrived, const String& code, CpiSeries series) {
  std::set<String> arrivedHeader, arrivedHeld;
  for (const BlsPeriodLabel& l : arrived.SectionLabels(series)) arrivedHeader.insert(l.text);
  for (const BlsPeriodLabel& l : arrived.MonthsHeld(code, series)) arrivedHeld.insert(l.text);
  std::vector<String> lacked;
  for (const BlsPeriodLabel& l : kept.MonthsHeld(code, series)) {
    if (arrivedHeader.count(l.text) != 0 && arrivedHeld.count(l.text) == 0) lacked.push_back(l.text);
  }
  if (lacked.empty()) return String();
  return SeriesLacking(code, lacked, "month");
}

// What the arrived file lacks of one section of the kept one: the months after the arrived
// section's last, the months within its months that its header skips, and the months of
// series both files hold.
// `section` names the section in a file of two ("first section"), "" in a file of one.
String IndexSectionLacks(const BlsIndexFile& kept, const BlsIndexFile& arrived, CpiSeries series,
                         const String& section) {
  String out;
  const std::vector<BlsPeriodLabel>& keptLabels = kept.SectionLabels(series);
  const std::vector<BlsPeriodLabel>& arrivedLabels = arrived.SectionLabels(series);
  if (keptLabels.empty()) return out;
  const BlsPeriodLabel& keptLast = keptLabels.back();
  const bool noMonth = arrivedLabels.empty();
  if (noMonth ||
      PeriodNumber(arrivedLabels.back().year, arrivedLabels.back().month) < PeriodNumber(keptLast.year, keptLast.month)) {
    out += "- the months after " + (noMonth ? String("its start") : arrivedLabels.back().text) +
           (section.empty() ? String() : " in your file's " + section) + " (your file runs to " + keptLast.text + ")\r\n";
  }
  if (!noMonth) {
    const long arrivedLast = PeriodNumber(arrivedLabels.back().year, arrivedLabels.back().month);
    std::set<String> arrivedHeader;
    for (const BlsPeriodLabel& l : arrivedLabels) arrivedHeader.insert(l.text);
    std::vector<String> skipped;
    for (const BlsPeriodLabel& l : keptLabels) {
      if (PeriodNumber(l.year, l.month) <= arrivedLast && arrivedHeader.count(l.text) == 0) skipped.push_back(l.text);
    }
    out += SkippedLabelsLine(skipped, "months", section.empty() ? String() : " of your file's " + section);
  }
  const std::vector<String> arrivedCodes = arrived.Codes(series);
  const std::set<String> arrivedSet(arrivedCodes.begin(), arrivedCodes.end());
  std::set<String> seen;
  std::size_t seriesCount = 0;
  std::vector<String> lacking;
  for (const String& code : kept.Codes(series)) {
    if (!seen.insert(code).second) continue;
    ++seriesCount;
    if (arrivedSet.count(code) == 0) continue;  // told with the codes
    String lacked = LackedMonthsOf(kept, arrived, code, series);
    if (!lacked.empty()) lacking.push_back(std::move(lacked));
  }
  if (lacking.empty()) return out;
  out += "- months of " + std::to_string(lacking.size()) + " of the " + std::to_string(seriesCount) + " series" +
         (section.empty() ? String(" of your file") : " of your file's " + section) + ": " + NamedFew(lacking) + "\r\n";
  return out;
}

String IndexFileLacks(const std::vector<String>& keptLines, const std::vector<String>& arrivedLines,
                      const String& fileName) {
  const BlsIndexFile kept = BlsIndexFile::FromLines(keptLines, fileName);
  const BlsIndexFile arrived = BlsIndexFile::FromLines(arrivedLines, fileName);
  if (kept.Labels().empty()) return String();
  String out;
  const bool twoSections = kept.Kind() == BlsKind::Cpi && kept.HasNewSeries();
  if (twoSections && !arrived.HasNewSeries()) {
    out += "- the NEW CPI series section (" + std::to_string(kept.Codes(CpiSeries::New).size()) +
           " codes in your file)\r\n";
  }
  const String first = twoSections ? " of your file's first section" : " of your file";
  out += LackedCodesLine(kept.Codes(CpiSeries::Old), arrived.Codes(CpiSeries::Old), "codes", first);
  out += IndexSectionLacks(kept, arrived, CpiSeries::Old, twoSections ? "first section" : "");
  if (twoSections && arrived.HasNewSeries()) {
    out += LackedCodesLine(kept.Codes(CpiSeries::New), arrived.Codes(CpiSeries::New), "codes",
                           " of your file's NEW CPI series section");
    out += IndexSectionLacks(kept, arrived, CpiSeries::New, "NEW CPI series section");
  }
  return out;
}

std::vector<String> WeightCodes(const BlsWeightsTable& table) {
  std::vector<String> codes;
  for (const auto& [code, at] : table.codes) codes.push_back(code);
  std::sort(codes.begin(), codes.end());
  return codes;
}

const BlsWeightsLabel* WeightsLabelOf(const BlsWeightsTable& table, const String& text) {
  for (const BlsWeightsLabel& l : table.labels) {
    if (l.text == text) return &l;
  }
  return nullptr;
}

// Whether a weights line holds a weight in the six columns under the label.
bool WeightHeld(const String& line, const BlsWeightsLabel& label) {
  return label.column < line.size() && !Trim(line.substr(label.column, 6)).empty();
}

String WeightsLacks(const std::vector<String>& keptLines, const std::vector<String>& arrivedLines,
                    const String& fileName) {
  const BlsWeightsFile kept = BlsWeightsFile::FromLines(keptLines, fileName);
  const BlsWeightsFile arrived = BlsWeightsFile::FromLines(arrivedLines, fileName);
  String out;
  for (CpiSeries series : {CpiSeries::Old, CpiSeries::New}) {
    const bool isNew = series == CpiSeries::New;
    if (isNew && !kept.HasNewSeries()) break;
    const BlsWeightsTable& k = kept.Table(series);
    if (isNew && !arrived.HasNewSeries()) {
      out += "- the NEW CPI series section (" + std::to_string(k.codes.size()) + " codes in your file)\r\n";
      break;
    }
    const BlsWeightsTable& a = arrived.Table(series);
    out += LackedCodesLine(WeightCodes(k), WeightCodes(a), "codes",
                           isNew ? " of your file's NEW CPI series section" : " of your file");
    if (!k.labels.empty() && (a.labels.empty() || a.labels.back().year < k.labels.back().year)) {
      out += "- the years after " + (a.labels.empty() ? String("its start") : a.labels.back().text) +
             (isNew ? " in the NEW CPI series section" : "") + " (your file runs to " + k.labels.back().text + ")\r\n";
    }
    if (a.labels.empty()) continue;
    // Years within the arrived header's that it skips, and the weights of codes both files
    // hold for a year both headers hold.
    std::vector<String> skipped;
    for (const BlsWeightsLabel& l : k.labels) {
      if (l.year <= a.labels.back().year && !WeightsLabelOf(a, l.text)) skipped.push_back(l.text);
    }
    out += SkippedLabelsLine(skipped, "years", isNew ? " of your file's NEW CPI series section" : String());
    std::vector<String> lacking;
    for (const String& code : WeightCodes(k)) {
      const auto at = a.codes.find(code);
      if (at == a.codes.end()) continue;  // told with the codes
      std::vector<String> lacked;
      for (const BlsWeightsLabel& l : k.labels) {
        const BlsWeightsLabel* arrivedLabel = WeightsLabelOf(a, l.text);
        if (arrivedLabel == nullptr) continue;  // told with the years
        if (WeightHeld(k.lines[k.codes.at(code)], l) && !WeightHeld(a.lines[at->second], *arrivedLabel)) {
          lacked.push_back(l.text);
        }
      }
      if (!lacked.empty()) lacking.push_back(SeriesLacking(code, lacked, "year"));
    }
    if (!lacking.empty()) {
      out += "- weights of " + std::to_string(lacking.size()) + " of the " + std::to_string(k.codes.size()) +
             " codes" + (isNew ? " of your file's NEW CPI series section" : " of your file") + ": " +
             NamedFew(lacking) + "\r\n";
    }
  }
  return out;
}

// The entries of one section of a list by their codes, each with its values in the order of
// the section's value names; a code the section holds twice has the values of each line.
struct ListSection {
  std::vector<String> valueNames;  // "names", "recoding texts" ...
  std::vector<std::pair<String, std::vector<String>>> entries;
  std::vector<String> Codes() const {
    std::vector<String> codes;
    for (const auto& [code, values] : entries) codes.push_back(code);
    return codes;
  }
};

// "- the names of 1 of the 419 categories of your file: 0111\r\n": for each value of a
// section's entries, the codes whose value the kept file holds (not blank) and the arrived
// file holds on none of the code's lines, among the codes both hold. A value changed to
// another text is the list's own revision, no loss.
String LackedValuesLines(const ListSection& kept, const ListSection& arrived, const String& what,
                         const String& where) {
  // For each code, which of its values some line of the code holds.
  const auto heldValues = [](const ListSection& section) {
    std::map<String, std::vector<bool>> held;
    for (const auto& [code, values] : section.entries) {
      if (Trim(code).empty()) continue;
      std::vector<bool>& h = held[code];
      h.resize(std::max(h.size(), section.valueNames.size()), false);
      for (std::size_t k = 0; k < values.size() && k < h.size(); ++k) h[k] = h[k] || !Trim(values[k]).empty();
    }
    return held;
  };
  const std::map<String, std::vector<bool>> keptHeld = heldValues(kept);
  const std::map<String, std::vector<bool>> arrivedHeld = heldValues(arrived);
  String out;
  for (std::size_t k = 0; k < kept.valueNames.size(); ++k) {
    std::vector<String> lacked;
    for (const auto& [code, held] : keptHeld) {
      const auto at = arrivedHeld.find(code);
      if (at == arrivedHeld.end() || !held[k]) continue;  // a code it lacks is told with the codes
      if (k >= at->second.size() || !at->second[k]) lacked.push_back(code);
    }
    if (lacked.empty()) continue;
    out += "- the " + kept.valueNames[k] + " of " + std::to_string(lacked.size()) + " of the " +
           std::to_string(keptHeld.size()) + " " + what + where + ": " + NamedFew(lacked) + "\r\n";
  }
  return out;
}

// What the arrived section lacks of the kept one: its codes, then the values of the codes
// both hold.
String SectionLacks(const ListSection& kept, const ListSection& arrived, const String& what, const String& where) {
  return LackedCodesLine(kept.Codes(), arrived.Codes(), what, where) + LackedValuesLines(kept, arrived, what, where);
}

// The sections of a CPI category list: the rows before the NEW CPI INDEX line and those after
// it, each row's list number and level (columns 14 and 16, as written), recoding text and name.
ListSection CpiSection(const std::vector<CpiCategoryRow>& rows, const std::vector<String>& lines) {
  ListSection section;
  section.valueNames = {"list numbers", "levels", "recoding texts", "names"};
  for (const CpiCategoryRow& r : rows) {
    const String& line = lines[r.lineNumber - 1];
    section.entries.push_back({r.code, {Field(line, 14, 14), Field(line, 16, 16), r.recoding, r.name}});
  }
  return section;
}

String CpiCategoryListLacks(const std::vector<String>& keptLines, const std::vector<String>& arrivedLines) {
  const CpiCategoryList k = ReadCpiCategoryList(keptLines);
  const CpiCategoryList a = ReadCpiCategoryList(arrivedLines);
  const bool twoSections = k.hasNewSeriesMarker;
  String out = SectionLacks(CpiSection(k.oldSeries, keptLines), CpiSection(a.oldSeries, arrivedLines), "categories",
                            twoSections ? " of your file's first section" : " of your file");
  if (!twoSections) return out;
  if (!a.hasNewSeriesMarker) {
    return out + "- the NEW CPI INDEX section (" + std::to_string(k.newSeries.size()) + " categories in your file)\r\n";
  }
  return out + SectionLacks(CpiSection(k.newSeries, keptLines), CpiSection(a.newSeries, arrivedLines), "categories",
                            " of your file's NEW CPI INDEX section");
}

ListSection PpiNamedSection(const std::vector<PpiCategoryEntry>& entries) {
  ListSection section;
  section.valueNames = {"names"};
  for (const PpiCategoryEntry& e : entries) section.entries.push_back({e.code, {e.name}});
  return section;
}

// A revision section (discontinued or recoded): each entry's month and its replacement. An
// older list, whose revisions the data screen does not read, gives the codes the
// calculation takes as discontinued.
ListSection PpiRevisionSection(const PpiCategoryList& list, bool recoded) {
  ListSection section;
  if (list.olderList) {
    if (!recoded) {
      for (const String& code : list.discontinuedCodes) section.entries.push_back({code, {}});
    }
    return section;
  }
  section.valueNames = {"months", recoded ? "new codes" : "replacement codes"};
  for (const PpiChangedEntry& e : recoded ? list.recoded : list.discontinued) {
    section.entries.push_back({e.code, {e.date, e.replacement}});
  }
  return section;
}

String PpiCategoryListLacks(const std::vector<String>& keptLines, const std::vector<String>& arrivedLines) {
  const PpiCategoryList k = ReadPpiCategoryList(keptLines);
  const PpiCategoryList a = ReadPpiCategoryList(arrivedLines);
  String out = SectionLacks(PpiNamedSection(k.mainList), PpiNamedSection(a.mainList), "categories", " of your file");
  out += SectionLacks(PpiNamedSection(k.table5), PpiNamedSection(a.table5), "categories",
                      " of your file's TABLE 5 section");
  out += SectionLacks(PpiRevisionSection(k, false), PpiRevisionSection(a, false), "entries",
                      " of your file's discontinued section");
  out += SectionLacks(PpiRevisionSection(k, true), PpiRevisionSection(a, true), "entries",
                      " of your file's recoded section");
  return out;
}

// The schedule's index months ("MAR 2025"), each with its PPI and CPI release dates.
ListSection ScheduleSection(const std::vector<String>& lines) {
  ListSection section;
  section.valueNames = {"PPI release dates", "CPI release dates"};
  for (const String& line : lines) {
    const double year = BlsFieldNumber(Field(line, 10, 13));
    if (year <= 0 || LabelMonth(line) == 0) continue;
    section.entries.push_back({ScheduleMonthText(line), {Field(line, 15, 24), Field(line, 27, 36)}});
  }
  return section;
}

// The index months the schedule names, each with its text ("MAR 2025").
std::map<long, String> ScheduleMonths(const std::vector<String>& lines) {
  std::map<long, String> months;
  for (const String& line : lines) {
    const double year = BlsFieldNumber(Field(line, 10, 13));
    const Integer month = LabelMonth(line);
    if (year <= 0 || month == 0) continue;
    months.emplace(PeriodNumber(static_cast<Integer>(year), month), ScheduleMonthText(line));
  }
  return months;
}

String ScheduleLacks(const std::vector<String>& keptLines, const std::vector<String>& arrivedLines) {
  const std::map<long, String> kept = ScheduleMonths(keptLines);
  const std::map<long, String> arrived = ScheduleMonths(arrivedLines);
  if (kept.empty()) return String();
  const long arrivedLast = arrived.empty() ? 0 : arrived.rbegin()->first;
  String out;
  if (arrivedLast < kept.rbegin()->first) {
    out += "- the index months after " + (arrived.empty() ? String("its start") : arrived.rbegin()->second) +
           " (your file runs to " + kept.rbegin()->second + ")\r\n";
  }
  std::vector<String> skipped;
  for (const auto& [at, text] : kept) {
    if (at <= arrivedLast && arrived.count(at) == 0) skipped.push_back(text);
  }
  if (!skipped.empty()) {
    out += "- the index months " + NamedFew(skipped) + " (your file holds them; the arrived file skips them)\r\n";
  }
  return out + LackedValuesLines(ScheduleSection(keptLines), ScheduleSection(arrivedLines), "index months",
                                 " of your file");
}

}  // namespace

String DownloadedFileLacks(const std::string& keptBytes, const std::string& arrivedBytes, const String& fileName) {
  const String upper = UCase(fileName);
  try {
    const std::vector<String> kept = SplitBlsLines(keptBytes, fileName);
    const std::vector<String> arrived = SplitBlsLines(arrivedBytes, fileName);
    if (upper == "DATES.BLS") return ScheduleLacks(kept, arrived);
    if (StartsWith(upper, "INDX")) return IndexFileLacks(kept, arrived, fileName);
    if (StartsWith(upper, "BLSWTS")) return WeightsLacks(kept, arrived, fileName);
    if (StartsWith(upper, "CATNAME")) {
      return BlsKindOfName(fileName) == BlsKind::Cpi ? CpiCategoryListLacks(kept, arrived)
                                                     : PpiCategoryListLacks(kept, arrived);
    }
  } catch (const std::exception&) {
    // A kept file the readers refuse holds nothing they could lose.
  }
  return String();
}

String DownloadedFileFault(const std::string& bytes, const String& fileName) {
  if (bytes.empty()) return "it is empty";
  if (String fault = LineEndFault(bytes); !fault.empty()) return fault;
  const String upper = UCase(fileName);
  try {
    const std::vector<String> lines = SplitBlsLines(bytes, fileName);
    if (upper == "DATES.BLS") return ScheduleFault(lines);
    if (StartsWith(upper, "INDX")) return IndexFileFault(lines, fileName, upper);
    if (StartsWith(upper, "BLSWTS")) return WeightsFault(lines, fileName);
    if (StartsWith(upper, "CATNAME")) return CategoryListFault(lines, fileName, BlsKindOfName(fileName) == BlsKind::Cpi);
  } catch (const std::exception& e) {
    return e.what();
  }
  return String();
}

}  // namespace tw
