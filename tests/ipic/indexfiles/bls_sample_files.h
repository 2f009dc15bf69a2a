// A small generator of BLS reference files in the program's layouts, with made-up codes,
// names and values, for fixtures of edge cases. Lines end in CR LF.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace tw::test_support {

// Pads `text` with blanks to `width` (never cuts).
inline std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Places `value` into `line` starting at 0-based `column`, widening the line with blanks.
inline void PutAt(std::string& line, std::size_t column, const std::string& value) {
  if (line.size() < column) line.append(column - line.size(), ' ');
  line.replace(column, std::min(value.size(), line.size() - column), value);
  if (line.size() < column + value.size()) line.append(value.substr(line.size() - column));
}

struct SampleRow {
  std::string code;
  std::vector<std::string> values;  // one per label; "" leaves the field blank
};

// An index (or weights) table: a header "codeHeading" + labels 8 columns apart starting
// at 0-based column `firstColumn`, and one line per row, each value beginning in its
// label's column.
inline std::string SampleTable(const std::string& codeHeading, const std::vector<std::string>& labels,
                               const std::vector<SampleRow>& rows, std::size_t firstColumn) {
  std::string header = codeHeading;
  for (std::size_t k = 0; k < labels.size(); ++k) PutAt(header, firstColumn + 8 * k, labels[k]);
  std::string out = header + "\r\n";
  for (const SampleRow& row : rows) {
    std::string line = row.code;
    for (std::size_t k = 0; k < row.values.size(); ++k) {
      if (!row.values[k].empty()) PutAt(line, firstColumn + 8 * k, row.values[k]);
    }
    out += line + "\r\n";
  }
  return out;
}

// Month labels "JAN2012" ... for months first..last of a year; two-digit years give "JAN95".
inline std::vector<std::string> MonthLabels(int year, int first = 1, int last = 12, bool twoDigits = false) {
  static const char* m[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) {
    out.push_back(std::string(m[i - 1]) + (twoDigits ? std::to_string(year % 100) : std::to_string(year)));
  }
  return out;
}

// A PPI index file of one year: title, "COMMCODE____" header with the months, rows.
inline std::string SamplePpiIndex(int year, int lastMonth, const std::vector<SampleRow>& rows,
                                  bool twoDigits = false) {
  return "PRODUCER PRICE INDEXES " + std::to_string(year) + " (SAMPLE)\r\n" +
         SampleTable("COMMCODE____", MonthLabels(year, 1, lastMonth, twoDigits), rows, 13);
}

// A CPI index file with an old-series section, a "NEW CPI" line and a new-series section.
inline std::string SampleCpiIndex(int year, int lastMonth, const std::vector<SampleRow>& oldRows,
                                  const std::vector<SampleRow>& newRows, bool withNewSeries = true) {
  const std::vector<std::string> labels = MonthLabels(year, 1, lastMonth, year < 2000);
  std::string out = "CONSUMER PRICE INDEX " + std::to_string(year) + " (SAMPLE)\r\n" +
                    SampleTable("COMMCODE", labels, oldRows, 9);
  if (withNewSeries) out += "NEW CPI SERIES (SAMPLE)\r\n" + SampleTable("COMMCODE", labels, newRows, 9);
  return out;
}

// A release schedule line: label columns 1-14, PPI date 15-25, CPI date 27-37.
inline std::string ScheduleLine(const std::string& month, int year, const std::string& ppiDate,
                                const std::string& cpiDate) {
  std::string line = PadTo(month, 9) + std::to_string(year);
  line = PadTo(line, 14) + PadTo(ppiDate, 11) + " " + cpiDate;
  return line;
}

}  // namespace tw::test_support
