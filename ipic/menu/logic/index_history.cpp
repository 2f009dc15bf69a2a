/*
 * Builds a sheet of monthly index values from one category list and a run of yearly index files.
 * BuildIndexHistory drives it: it reads the list, reads each year's file it finds into an
 * IndexHistoryValues, and has FillIndexHistorySheet write titles, categories and month columns.
 * Entry i of the list, block i of twelve values within a year and sheet row 5 + i are the same
 * category, so the list must keep its order throughout. The folder, the file being read and the
 * code width are also left in shared state.
 */
#include "ipic/menu/logic/index_history.h"

#include <chrono>
#include <cmath>

#include "core/files/bls_folders.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "workbook/import/import_frame.h"

namespace tw {
namespace {

constexpr const char* kNotBuiltTitle = "INDEX HISTORY NOT BUILT";
constexpr Integer kLastYearLookedAt = 2040;
// Rows 1 and 2 hold the title and the periods, rows 3 and 4 the headings; columns 1 and 2 hold the
// code and the name.
constexpr Long kFirstCategoryRow = 5;
constexpr Long kFirstMonthCol = 3;

// s[from, from + length) with `from` 0-based, clipped to the text.
std::string_view Window(std::string_view s, std::size_t from, std::size_t length) {
  // substr throws when the start lies past the end, so a short line gives an empty field here
  // instead.
  if (from >= s.size()) return std::string_view();
  return s.substr(from, length);
}

// Cuts spaces only; tabs stay. The result points into the caller's text and is valid only as long
// as that text.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Runs `yield` at most once per interval of the clock.
class Throttle {
 public:
  // Keeps a reference, so the view must outlive the throttle.
  explicit Throttle(const IndexHistoryView& view) : view_(view) {}
  void operator()() {
    if (!view_.yield) return;
    const double now = Now();
    // The first call yields at once, because started_ is still false.
    if (started_ && now - last_ < view_.yieldInterval) return;
    started_ = true;
    last_ = now;
    view_.yield();
  }

 private:
  double Now() const {
    if (view_.clock) return view_.clock();
    // Counted in seconds, so yieldInterval is in seconds too when the view brings no clock.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  const IndexHistoryView& view_;
  bool started_ = false;
  double last_ = 0;
};

// Characters read for one value: CPI 2006 gives 7, CPI 2007 gives 8, PPI 2007 gives 7, and 1999
// gives 6 for both types.
Integer ValueWidth(Integer year, IndexHistoryType type) {
  if (type == IndexHistoryType::Cpi && year >= 2007) return 8;
  return year < 2000 ? 6 : 7;
}

String IndexFileName(Integer year, IndexHistoryType type) {
  const String extension = "." + IndexHistoryExtension(type);
  return year < 2000 ? TwoDigitIndexFileName(year, extension) : FourDigitIndexFileName(year, String(), extension);
}

void NotBuilt(const String& text) {
  LogTrace(" frmPPIHistory: " + text);
  MsgBox(text, vbOKOnly + vbExclamation, kNotBuiltTitle);
}

Integer FirstYearLookedAt() {
  String prior = Trim(g.PriorCalendarYear);
  if (prior.empty()) prior = CStr(static_cast<Long>(Year(Date())) - 1);
  // 224 months are about 18.67 years: a prior year of 2023 gives 2004.33 and so 2004.
  return CInt(Val(prior) - 224.0 / 12.0);
}

}  // namespace

String IndexHistoryExtension(IndexHistoryType type) { return type == IndexHistoryType::Cpi ? "cpi" : "ppi"; }

String IndexHistoryTitle(IndexHistoryType type) {
  return type == IndexHistoryType::Cpi ? "CPI TABLE 3 INDEX HISTORY" : "PPI TABLE 9 PRELIMINARY INDEX HISTORY";
}

// CPI wins if its state is 2; everything else, including neither state being 2, gives PPI.
IndexHistoryType WantedIndexHistoryType() {
  return g.CpiHistoryState == 2 ? IndexHistoryType::Cpi : IndexHistoryType::Ppi;
}

// Rounds to three decimals or to one. With one decimal 123.46 scales to 1234.6, becomes 1235 and
// returns 123.5. The rounding works on the absolute value and puts the sign back, so -123.46 gives
// -123.5.
Double HistoryCellValue(Double value, bool threeDecimals) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return value;
  const double scale = threeDecimals ? 1000.0 : 10.0;
  const double scaled = std::fabs(value) * scale;
  const double fraction = scaled - std::floor(scaled);
  // A value such as 123.45 has no exact binary form, so its scaled fraction may fall on either
  // side of the half; within this margin the arithmetic is not relied on.
  if (std::fabs(fraction - 0.5) > 1e-6) {
    const double rounded = std::floor(scaled + 0.5) / scale;
    return value < 0 ? -rounded : rounded;
  }
  // Near a half the decimal text decides, as the format shows it.
  return Val(Format(value, threeDecimals ? "###.0##" : "###.0"));
}

HistoryCategoryList ReadHistoryCategories(const std::vector<String>& lines, IndexHistoryType type) {
  HistoryCategoryList list;
  // The second line is the header that gives the code width, so without it nothing can be read.
  if (lines.size() < 2) return list;
  list.codeWidth = CodeWidthOfHeader(lines[1]);
  const std::size_t width = static_cast<std::size_t>(list.codeWidth);
  bool newCpi = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = TrimBlanks(lines[i]);
    if (type == IndexHistoryType::Ppi) {
      // The marker ends the PPI list: no line after it is looked at.
      if (LineHasMarker(line, "DISCON")) break;
      if (!(LeadingNumber(Window(line, 0, 2)) > 0)) continue;
      // Positions count from the trimmed line. With a code width of 10 the code is characters 0 to
      // 9, character 10 is skipped and the name starts at 11.
      list.categories.push_back(HistoryCategory{String(TrimBlanks(Window(line, 0, width))),
                                                line.size() > width + 2 ? String(line.substr(width + 1)) : String()});
    } else {
      if (!newCpi) newCpi = LineHasMarker(line, "NEW CPI INDEX");
      // Lines ahead of the marker are passed over, and after it only those whose leading number is
      // 101 or more count.
      if (!newCpi || !(LeadingNumber(Window(line, 0, 3)) > 100)) continue;
      // The CPI list has fixed positions and does not use codeWidth: the code is within characters
      // 4 to 11, the name from 41.
      list.categories.push_back(HistoryCategory{String(TrimBlanks(Window(line, 4, 8))),
                                                line.size() > 42 ? String(line.substr(41)) : String()});
    }
  }
  return list;
}

// When a code occurs twice, its values go to the first entry. The later entry still has its block,
// which stays zero, so the blocks keep matching the list.
IndexHistoryValues::IndexHistoryValues(const std::vector<HistoryCategory>& categories) : count_(categories.size()) {
  codes_.reserve(categories.size());
  for (std::size_t i = 0; i < categories.size(); ++i) codes_.emplace(categories[i].code, i);  // the first one stays
}

// Call it in ascending order of year: the first call sets the first year, and each call moves the
// last year and month. A file with fewer than two lines still becomes the last year, with month 0,
// and so gets no columns.
void IndexHistoryValues::ReadIndexFile(const std::vector<String>& lines, Integer year, IndexHistoryType type,
                                       const std::function<void()>& yield) {
  if (first_year_ == 0) first_year_ = year;
  last_year_ = year;
  last_month_ = 0;
  if (lines.size() < 2) return;
  code_width_ = CodeWidthOfHeader(lines[1]);
  const String header = UCase(lines[1]);
  std::size_t column[13] = {};  // 1-based character position of each month's name, 0 absent
  for (Integer m = 1; m <= 12; ++m) {
    const std::size_t at = header.find(UCase(MonthName(m)));
    if (at == String::npos) continue;
    column[m] = at + 1;
    // Months are tried in ascending order, so this ends as the latest month the header names, even
    // when an earlier one is absent.
    last_month_ = m;
  }
  const std::size_t width = static_cast<std::size_t>(code_width_);
  const std::size_t valueWidth = static_cast<std::size_t>(ValueWidth(year, type));
  const bool threeDecimals = type == IndexHistoryType::Cpi && year >= 2007;
  std::vector<Double>* values = nullptr;
  String code;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    code.assign(TrimBlanks(Window(line, 0, width)));
    const auto hit = codes_.find(code);
    // Lines whose code is not in the list are ignored. If a code comes twice in a file, later
    // positive values replace earlier ones.
    if (hit != codes_.end()) {
      for (Integer m = 1; m <= 12; ++m) {
        if (column[m] == 0) continue;
        const std::string_view field = TrimBlanks(Window(line, column[m] - 1, valueWidth));
        if (field.empty()) continue;
        const Double v = LeadingNumber(field);
        // Only positive values are stored, which lets 0 mean "no value" in Value and on the sheet.
        if (!(v > 0)) continue;
        // The year's block is made at its first value, so a year without values takes no room and
        // Value answers 0 for it.
        if (values == nullptr) {
          values = &years_[year];
          values->assign(count_ * 12, 0.0);
        }
        (*values)[hit->second * 12 + static_cast<std::size_t>(m - 1)] = HistoryCellValue(v, threeDecimals);
        any_value_ = true;
      }
    }
    if (yield) yield();
  }
}

Double IndexHistoryValues::Value(std::size_t category, Integer year, Integer month) const {
  const auto it = years_.find(year);
  if (it == years_.end() || category >= count_ || month < 1 || month > 12) return 0;
  // Twelve slots per category: category 3 in May is slot 3 * 12 + 4 = 40.
  return it->second[category * 12 + static_cast<std::size_t>(month - 1)];
}

String FillIndexHistorySheet(WorkbookGrid& grid, IndexHistoryType type, const std::vector<HistoryCategory>& categories,
                             const IndexHistoryValues& values) {
  grid.SetColWidth(1, 2800);
  grid.SetColWidth(2, 11000);
  grid.SetTextRC(3, 1, "CATEGORY");
  grid.SetTextRC(4, 1, "NUMBER");
  grid.SetTextRC(3, 2, "CATEGORY");
  grid.SetTextRC(4, 2, "NAME");
  // These stand when no file gave a value: the sheet then ends at the headings and no number
  // format is set.
  Long lastRow = 4;
  Long lastCol = 2;
  if (values.AnyValue()) {
    for (std::size_t i = 0; i < categories.size(); ++i) {
      const Long row = kFirstCategoryRow + static_cast<Long>(i);
      grid.SetTextRC(row, 1, categories[i].code);
      grid.SetTextRC(row, 2, categories[i].name);
    }
    lastRow = kFirstCategoryRow + static_cast<Long>(categories.size()) - 1;
    Long col = kFirstMonthCol;
    for (Integer year = values.FirstYear(); year <= values.LastYear(); ++year) {
      // Only the last year stops early. A year in between without a file still gets twelve columns
      // with empty cells, so the months run on without a gap.
      const Integer months = year == values.LastYear() ? values.LastMonth() : 12;
      const String yearText = CStr(year);
      for (Integer m = 1; m <= months; ++m, ++col) {
        grid.SetColWidth(col, type == IndexHistoryType::Cpi && year >= 2007 ? 2000 : 1500);
        grid.SetTextRC(3, col, MonthName(m));
        grid.SetTextRC(4, col, yearText);
        for (std::size_t i = 0; i < categories.size(); ++i) {
          const Double v = values.Value(i, year, m);
          if (v > 0) grid.SetNumberRC(kFirstCategoryRow + static_cast<Long>(i), col, v);
        }
        lastCol = col;
      }
    }
  }
  String first;
  String last;
  // Reads the month headings back from the grid, so it must come after they are written.
  IndexHistoryPeriodLabels(grid, first, last);
  if (lastCol >= kFirstMonthCol) {
    grid.SetMaxCol(lastCol);
    grid.SetSelection(3, kFirstMonthCol, lastRow, lastCol);
    grid.SetNumberFormat(kIndexHistoryNumberFormat);
  }
  grid.SetMaxRow(lastRow);
  const String periods = first + " through " + last;
  grid.SetTextRC(1, 1, IndexHistoryTitle(type));
  grid.SetTextRC(2, 1, periods);
  return periods;
}

IndexHistoryBuild BuildIndexHistory(WorkbookGrid& grid, IndexHistoryType type, const IndexHistoryView& view) {
  IndexHistoryBuild build;
  build.type = type;
  Throttle throttle(view);
  const std::function<void()> yield = [&throttle] { throttle(); };
  const String listName = "catname." + IndexHistoryExtension(type);
  const String listPath = FindBlsReferenceFile(listName, true).path;
  LogTrace(" frmPPIHistory: building the " + UCase(IndexHistoryExtension(type)) + " history from " + listPath);
  if (listPath.empty()) {
    NotBuilt("The index history cannot be built: the category list " + listName +
             " is in none of the folders where the BLS files are kept.");
    return build;
  }
  // Cuts the list's name off by its length and keeps the separator, since file names are appended
  // directly below.
  g.HistoryFilesFolder = listPath.substr(0, listPath.size() - listName.size());
  // Names the file in hand for the error message; it is cleared after the last read so that a
  // later failure is not blamed on a file.
  String reading = listPath;
  try {
    HistoryCategoryList list = ReadHistoryCategories(ReadBlsLines(listPath), type);
    g.CodeWidth = list.codeWidth;
    // Categories start at row 5, so a sheet of 100 rows would hold 96 of them.
    if (static_cast<Long>(list.categories.size()) > kMaxGridRows - kFirstCategoryRow + 1) {
      NotBuilt("The index history cannot be built: the category list " + listPath + " holds " +
               CStr(static_cast<Long>(list.categories.size())) + " categories, more than one sheet has rows for.");
      return build;
    }
    IndexHistoryValues values(list.categories);
    // The first year whose file could not be looked for (the folder cannot be listed and the
    // name is not there as spelt): the sheet is built from the years found, and says so.
    String notLookedFor;
    for (Integer year = FirstYearLookedAt(); year <= kLastYearLookedAt; ++year) {
      reading = g.HistoryFilesFolder + IndexFileName(year, type);
      if (!ExistQuietly(reading)) {
        if (notLookedFor.empty()) notLookedFor = LookupRefusal(reading);
        continue;
      }
      g.WorkFile = reading;
      values.ReadIndexFile(ReadBlsLines(reading), year, type, yield);
      g.CodeWidth = values.CodeWidth();
    }
    reading.clear();
    if (values.AnyValue()) {
      // The same count of columns as FillIndexHistorySheet writes: 2005 to March 2007 is 2 * 12 +
      // 3 = 27 months, in columns 3 to 29. It is checked before the grid is touched.
      const Long months = (values.LastYear() - values.FirstYear()) * 12L + values.LastMonth();
      if (months + kFirstMonthCol - 1 > kMaxGridCols) {
        NotBuilt("The index history cannot be built: the index files in " + g.HistoryFilesFolder + " from " +
                 CStr(values.FirstYear()) + " to " + CStr(values.LastYear()) + " hold " + CStr(months) +
                 " months, more than one sheet has columns for.");
        return build;
      }
    }
    build.periods = FillIndexHistorySheet(grid, type, list.categories, values);
    build.built = true;
    build.anyValue = values.AnyValue();
    if (!notLookedFor.empty()) {
      MsgBox("The index history holds the years whose index files were found in " + g.HistoryFilesFolder +
                 " by the names the program gives them. It may lack others: " + notLookedFor +
                 ", nor can any other year's file spelt otherwise.",
             vbOKOnly + vbExclamation, IndexHistoryTitle(type));
    }
    if (!build.anyValue) {
      MsgBox("No index values were found for the categories of " + listPath + " in the index files of " +
                 g.HistoryFilesFolder + ". The sheet holds the title rows only.",
             vbOKOnly + vbInformation, IndexHistoryTitle(type));
    }
  } catch (const NoDialogServiceError&) {
    // Passed on to the caller, because the handler below reports by a message box itself.
    throw;
  } catch (const BasicError& e) {
    NotBuilt("The index history cannot be built" + (reading.empty() ? String() : ": " + reading + " could not be read") +
             ": " + e.Description());
    // built may already be true if the error came after the sheet was filled.
    build.built = false;
  }
  return build;
}

void IndexHistoryPeriodLabels(const WorkbookGrid& grid, String& first, String& last) {
  first.clear();
  last.clear();
  Long lastCol = 0;
  // Searches from the right for the last filled month heading, as MaxCol may lie beyond it.
  for (Long c = grid.MaxCol(); c >= kFirstMonthCol; --c) {
    if (!grid.TextRC(3, c).empty()) {
      lastCol = c;
      break;
    }
  }
  // Without a month heading both labels stay empty.
  if (lastCol == 0) return;
  first = grid.TextRC(3, kFirstMonthCol) + grid.TextRC(4, kFirstMonthCol);
  last = grid.TextRC(3, lastCol) + grid.TextRC(4, lastCol);
}

}  // namespace tw
