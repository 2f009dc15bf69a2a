// The index history workbooks (frmPPIHistory without windows): every category of the BLS
// category list with its monthly index for each month from about twenty years back to the
// latest month on file, for the PPI ("PPI TABLE 9 PRELIMINARY INDEX HISTORY") or the CPI
// ("CPI TABLE 3 INDEX HISTORY"), on one sheet, and its save as a workbook.
//
// The files are read with the BLS line reader (ReadBlsLines: bounded, the whole file read
// and closed at once). Index lines are matched to categories through a map of the codes
// (the first category of a code gets the values; a repeated code's row stays empty).
#pragma once
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class FileDialog;
class WorkbookGrid;

enum class IndexHistoryType { Ppi, Cpi };

// The extension of the files of a type: "ppi" or "cpi".
String IndexHistoryExtension(IndexHistoryType type);
// Row 1 of the sheet.
String IndexHistoryTitle(IndexHistoryType type);
// The type the build is for: CPI when CpiHistoryState is 2, else PPI.
IndexHistoryType WantedIndexHistoryType();

inline constexpr const char* kIndexHistoryMainCaption = "PRELIMINARY INDEX HISTORY";
inline constexpr const char* kIndexHistoryNumberFormat = "###.0##";

// The value a history cell keeps: the number rounded as "###.0" shows it (one decimal),
// or as "###.0##" shows it (up to three) for CPI values from 2007.
Double HistoryCellValue(Double value, bool threeDecimals);

struct HistoryCategory {
  String code;
  String name;
};

struct HistoryCategoryList {
  Integer codeWidth = 8;  // from line 2
  std::vector<HistoryCategory> categories;
};

// The categories of a category list's lines (line 1 skipped, the code width from line 2).
// PPI: the list ends at a line holding "DISCON"; a line whose first two characters read as
// a number above 0 is a category (code: the first CodeWidth characters, trimmed; name: from
// character CodeWidth + 2). CPI: from the line holding "NEW CPI INDEX" on, a line whose
// first three characters read as a number above 100 (code: characters 5 to 12, trimmed;
// name: from character 42). Every line is trimmed first.
HistoryCategoryList ReadHistoryCategories(const std::vector<String>& lines, IndexHistoryType type);

// The values of one build, per category and month of the years with a file.
class IndexHistoryValues {
 public:
  explicit IndexHistoryValues(const std::vector<HistoryCategory>& categories);

  // Reads one yearly index file's lines: line 2 gives the code width and the column of each
  // month's name (MonthName, case ignored); every further line's code (the first CodeWidth
  // characters, trimmed, case counts) is looked up, and each month's field of the value
  // width (6 before 2000, 7 from 2000, 8 for the CPI from 2007), trimmed, is kept when it
  // reads as a number above 0. `yield` runs after each line (it throttles itself).
  void ReadIndexFile(const std::vector<String>& lines, Integer year, IndexHistoryType type,
                     const std::function<void()>& yield = nullptr);

  Integer FirstYear() const { return first_year_; }  // 0 until a file was read
  Integer LastYear() const { return last_year_; }
  Integer LastMonth() const { return last_month_; }  // the highest month of the last file read
  Integer CodeWidth() const { return code_width_; }
  bool AnyValue() const { return any_value_; }
  // The kept value (0 for none).
  Double Value(std::size_t category, Integer year, Integer month) const;
  std::size_t CategoryCount() const { return count_; }

 private:
  std::size_t count_ = 0;
  std::unordered_map<String, std::size_t> codes_;  // code -> first category of that code
  std::map<Integer, std::vector<Double>> years_;   // year -> [category * 12 + month - 1]
  Integer first_year_ = 0;
  Integer last_year_ = 0;
  Integer last_month_ = 0;
  Integer code_width_ = 8;
  bool any_value_ = false;
};

// Fills the sheet (rows 3 and 4 the headings, a row per category from row 5, a column per
// month from the first year's January to the last file's last month, a year between without
// a file keeping its twelve empty columns), cuts it to the last month column and category
// row, gives the values "###.0##", and writes the title and the period line. Returns the
// period line ("Jan2006 through Mar2025"; " through " when no value was found).
String FillIndexHistorySheet(WorkbookGrid& grid, IndexHistoryType type, const std::vector<HistoryCategory>& categories,
                             const IndexHistoryValues& values);

// What the screen needs of itself while the history builds.
struct IndexHistoryView {
  std::function<void()> yield;   // one pass of the message loop
  std::function<double()> clock;  // seconds; empty: the steady clock
  double yieldInterval = 0.05;    // at most one yield per this many seconds
};

struct IndexHistoryBuild {
  bool built = false;    // the sheet holds the history (perhaps without any value)
  bool anyValue = false;
  IndexHistoryType type = IndexHistoryType::Ppi;
  String periods;        // row 2
};

// The build: the category list from the BLS folders (HistoryFilesFolder := its folder), the
// yearly files of that folder from PriorCalendarYear - 19 to 2040, then the sheet. A list
// that cannot be found or read, an index file that cannot be read and a sheet that cannot
// hold the history end the build with a message naming the file; no value at all leaves
// the title rows and a message. A folder that cannot be listed gives the years whose files
// are spelt as the program names them, and a message naming the folder.
IndexHistoryBuild BuildIndexHistory(WorkbookGrid& grid, IndexHistoryType type, const IndexHistoryView& view = {});

// The period labels of the sheet: the month name of row 3 and the year of row 4 in the
// first and in the last month column ("" when there is none).
void IndexHistoryPeriodLabels(const WorkbookGrid& grid, String& first, String& last);

// The save: the top 4 rows and left 2 columns frozen, the dialog "SAVE INDEXES HISTORY FILE"
// in HistoryFilesFolder; at the first save after a build (its state 2, set back to 1) it
// proposes the first label & "To" & the last label & "PPITable9PreliminaryIndexHistory.xlsx"
// (or "CPITable3IndexHistory.xlsx"). A cancel writes nothing and says nothing; a failed
// write shows a message. True when written.
bool SaveIndexHistory(WorkbookGrid& grid, IndexHistoryType type, FileDialog& dialog);

}  // namespace tw
