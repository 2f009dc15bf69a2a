// The two sheets of the company setup screen's grid: the pools sheet (one row per pool
// number with the pool's name and BLS group) and the periods sheet (one row per period
// with its label, and one column per named pool in which a check mark shows the pool's
// base period). Built from the shared company settings, edited by the user, and read back
// by the screen's "Main Menu", which applies what was read only after every check passed.
//
// The check mark is the character "R" in the font "Wingdings 2" (the grid's own way of
// holding it); the screen's grid view draws it as a check mark glyph.
#pragma once
#include <vector>

#include "platform/basic/barray.h"
#include "platform/basic/types.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

inline constexpr Long kPoolsSheet = 1;
inline constexpr Long kPeriodsSheet = 2;
inline constexpr Long kPoolsSheetRows = 150;    // every pool number 1..150
inline constexpr Long kPeriodsSheetRows = 100;  // every period 1..100
inline constexpr const char* kBaseMark = "R";
inline constexpr const char* kBaseMarkFont = "Wingdings 2";
inline constexpr const char* kClearedMark = " ";
inline constexpr GridColor kLabelHighlightColor = 250;  // red 250, green 0, blue 0

// The grid part of the setup screen's load: both sheets (the periods sheet through
// BuildPeriodsSheet), ending with the pools sheet current. Every column of the book is a
// text column (GridTextRule): a typed or pasted pool name, BLS group or period label is kept
// as it was typed ("0110" stays "0110"). Every named pool 1..150 is
// listed with its name trimmed. The BLS group column is shown only for a new company
// (CompanyName blank). `periodsClosed` marks the row heading of the last closed period.
void BuildPoolsSheet(WorkbookGrid& book, Integer periodsClosed);

// Why `entry`, typed, pasted, written by the calendar or left by a Delete or a Cut in the
// label cell of row `row` of the periods sheet, cannot be taken ("" when it can): the label
// of a closed period (1 to `periodsClosed`) and of the company's first period is not emptied,
// naming the cell (an empty label would be saved as "Period 3", or the first period's as
// another date); and a closed period's label names one period: a label another period holds
// in `labels` (the sheet's labels, element k for period k) is refused for a closed period, and
// a closed period's label for any other period, naming both (SamePeriodLabel: "1-31-2014" is
// the label "1/31/2014"). Any other text is a label ("Period 1", "FY 2014", "2014").
String PeriodLabelEntryProblem(Long row, const String& entry, Integer periodsClosed,
                               const std::vector<String>& labels = {});
// The labels the periods sheet holds (its current sheet), trimmed: element k for period k
// (element 0 empty).
std::vector<String> PeriodsSheetLabels(const WorkbookGrid& book);
// The first two periods whose labels in `labels` (element k for period k) name one period
// while one of them is closed, as the refusal PeriodLabelEntryProblem gives for the later of
// them; "" when none do.
String PeriodLabelsClashProblem(const std::vector<String>& labels, Integer periodsClosed);

// Why a paste of `clipboardText` at the selection of the setup grid's current sheet cannot be
// taken ("" when it can): a paste lands only in the columns the sheet shows, or nowhere (a
// block that reaches a hidden column, such as a cost company's BLS group, or beyond the
// sheet's last column or row is refused whole, naming them); on the periods sheet the labels
// it leaves name each closed period once (PeriodLabelsClashProblem: a block pasting one label
// into two rows is refused whole too).
String SetupSheetPasteProblem(const WorkbookGrid& book, const String& clipboardText);

// Builds the periods sheet from the pools sheet as it stands (pool names and numbers) and
// leaves it current. The pool columns are cleared and rebuilt: a pool that already had a
// column keeps the marks it had (found by the pool number in the column heading, so naming
// a pool between others moves nothing to the wrong pool); a pool without one gets its
// stored base period. Label cells left empty get the stored labels (trimmed); labels typed
// into the sheet stay. BuilderWriting is 1 while it runs and 0 after; NamedPoolCount := the
// number of named pools. A failure of the grid sets ErrorFlag := 1, leaves BuilderWriting
// 1 and returns false.
bool BuildPeriodsSheet(WorkbookGrid& book, Integer periodsClosed);

// The headings of each sheet (corner text, heading sizes are the book's, so they are set
// again whenever a sheet is shown).
void ApplyPoolsSheetHeadings(WorkbookGrid& book);
void ApplyPeriodsSheetHeadings(WorkbookGrid& book);

// The row heading "n *" of the last closed period moves from `before` to `now` (0: none).
// The current sheet stays current.
void MarkLastClosedPeriodRow(WorkbookGrid& book, Integer before, Integer now);

// Shows or hides the pools sheet's BLS group column; the current sheet stays current.
void ShowBlsGroupColumn(WorkbookGrid& book, bool show);

// What the pools sheet holds.
struct PoolsSheetValues {
  BArray<String> names{1, kPoolsSheetRows};      // trimmed; "" for a row without a name
  BArray<String> blsGroups{1, kPoolsSheetRows};  // trimmed (rows with a name)
  Integer poolCount = 0;                         // highest named pool number, 0 when none
};
PoolsSheetValues ReadPoolsSheet(WorkbookGrid& book);
// PoolName, PoolBlsGroup (named pools), PoolCount and the unnamed pools of the shared state.
// A named pool without a base period (a pool just added, its mark not set) gets the period
// after the last closed one, the period it starts in. Apply the periods sheet first.
void ApplyPoolsSheetValues(const PoolsSheetValues& values);

// ---- A pool that leaves with its layer history ------------------------------------------

// A pool of the company (as the shared state names it) that the pools sheet leaves without a
// name while its layer history holds closed periods: without a name it is no pool of the
// company any more, and its LIFO inventory leaves the company's totals.
struct PoolLeavingWithHistory {
  Integer pool = 0;
  String name;               // the name the company knows it by
  bool historyRead = true;   // false: its history could not be read (it may hold layers)
  Double lifoInventory = 0;  // of the last closed period
};
// The pools `values` leaves unnamed whose base period is closed and whose history holds a
// FIFO or a LIFO inventory in a closed period, or cannot be read; in pool order. Loads each
// such pool's history (the history arrays are left holding the last one); shows nothing.
std::vector<PoolLeavingWithHistory> PoolsLeavingWithHistory(const PoolsSheetValues& values);
inline constexpr const char* kPoolLeavingTitle = "POOL WITH LAYER HISTORY";
// The question before such a pool goes (Yes removes it, No keeps it, Cancel saves nothing).
// Removed, it is kept among the pools taken out with their history (TakenOutPools).
String PoolLeavingQuestion(const PoolLeavingWithHistory& pool);
// The pool kept: its name and BLS group as the company has them go back into `values`.
void KeepPoolInSheetValues(PoolsSheetValues& values, Integer pool);

// ---- A pool named in a row whose records a pool taken out left -------------------------

// A pool number the pools sheet names while the company names none there, whose block of the
// layer history file still holds the records of a pool taken out of the company: a close of
// the pool as a new one would write its base period over them.
struct PoolNamedOverRecords {
  Integer pool = 0;
  String name;             // as typed
  String earlierName;      // the name the pool had when it was taken out ("": not kept)
  bool baseKept = false;   // the base period is the one the pool had (else worked out)
  Integer basePeriod = 0;  // the period the records are read from
  Integer lastStored = 0;  // the last period they hold (read from basePeriod)
};
struct PeriodsSheetValues;
// In pool order. The base period is the one kept when the pool was taken out
// (TakenOutPools); for a pool taken out before they were kept, the base period the periods
// sheet marks when it is a closed period, else the one that ends its records at the last
// closed period. Reads the history files; shows nothing.
std::vector<PoolNamedOverRecords> PoolsNamedOverRecords(const PoolsSheetValues& pools,
                                                         const PeriodsSheetValues& periods);
// The question before such a pool is saved: it names the stored periods (and the earlier
// name when another is typed). Yes names the pool with those records (GivePoolItsRecords),
// No saves nothing.
String PoolNamedOverRecordsQuestion(const PoolNamedOverRecords& pool);
// The pool's base period in `periods` becomes the one its records start at.
void GivePoolItsRecords(PeriodsSheetValues& periods, const PoolNamedOverRecords& pool);

// ---- A pool's base-period mark moved away from its records ------------------------------

// A pool the company names whose base-period mark the periods sheet moves to another period
// (or clears, which starts the pool in the period under way) while the layer history holds
// records of its closed periods, stored from its base period: read from another base period
// they would be taken for other periods, and a close would write the pool's periods over them.
struct PoolBaseMovedOverRecords {
  Integer pool = 0;
  String name;             // as the pools sheet names it
  Integer basePeriod = 0;  // the base period its records are stored from
  Integer marked = 0;      // the base period the periods sheet gives it
  Integer lastStored = 0;  // the last closed period its records hold
  bool cleared = false;    // its column holds no mark (marked: the period under way)
};
// In the order of the periods sheet's pool columns. Reads the history files; shows nothing.
std::vector<PoolBaseMovedOverRecords> PoolsBaseMovedOverRecords(const PoolsSheetValues& pools,
                                                                 const PeriodsSheetValues& periods);
// The question before such a pool is saved: it names the stored periods, the base period they
// are stored from and the one marked. Yes keeps the pool's base period (KeepPoolBasePeriod),
// No saves nothing.
String PoolBaseMovedQuestion(const PoolBaseMovedOverRecords& pool);
// The pool's base period in `periods` goes back to the one its records are stored from.
void KeepPoolBasePeriod(PeriodsSheetValues& periods, const PoolBaseMovedOverRecords& pool);

// What the periods sheet holds.
struct PeriodsSheetValues {
  struct Base {
    Integer pool = 0;
    Integer period = 0;  // 0: the pool's column holds no mark
    bool operator==(const Base&) const = default;
  };
  std::vector<Base> basePeriods;                // one per pool column, in column order
  BArray<String> labels{0, kPeriodsSheetRows};  // labels 1..100, trimmed
  Integer poolWithSeveralMarks = 0;             // the first pool column holding more than one mark
};
// Reads the base-period marks of every pool column (all 100 rows) and the labels. With a
// column holding several marks it stops there (poolWithSeveralMarks is that pool).
PeriodsSheetValues ReadPeriodsSheet(WorkbookGrid& book);
// True when the two sheets' readings hold the same pools, groups, labels and marks.
bool SameSheetValues(const PoolsSheetValues& a, const PoolsSheetValues& b);
bool SameSheetValues(const PeriodsSheetValues& a, const PeriodsSheetValues& b);
// PoolBasePeriod of each pool read and PeriodName 1..100 of the shared state.
void ApplyPeriodsSheetValues(const PeriodsSheetValues& values);

// ---- Edits on the periods sheet ---------------------------------------------------------

// Double-click on a pool column's cell: the mark moves to this row (the column's other
// non-blank cells become a blank), or, on the mark itself, is cleared.
void TogglePoolMark(WorkbookGrid& book, Long row, Long col);

// Calendar mode's highlight of the label cell last clicked: the clicked cell gets the red
// fill, the one highlighted before loses it. `lastRow` / `lastCol` remember that cell.
void HighlightLabelCell(WorkbookGrid& book, Long row, Long col, Long& lastRow, Long& lastCol);
// "Finish": every highlight of the current sheet goes; the active cell is (1, 1).
void ClearLabelHighlights(WorkbookGrid& book);
// The end of a cell edit: on the periods sheet, a label (column 1) is written back as text
// without leading and trailing blanks, so a label typed in the form of a date stays
// exactly the characters typed. Modified := False when no build is running (BuilderWriting 0).
void EndOfSheetEdit(WorkbookGrid& book);
// The calendar's date as the label of the first row of the selection (short date form),
// judged as a typed label is (PeriodLabelEntryProblem): "" when written, else the refusal,
// and the cell keeps its label.
String WriteCalendarLabel(WorkbookGrid& book, const DateTime& date);

// True when the cell is a pool column's cell holding the base-period mark (for drawing).
bool IsBaseMarkCell(const WorkbookGrid& book, Long row, Long col);

}  // namespace tw
