/*
 * Fills a two-sheet setup workbook from the shared state and turns what the user leaves there back
 * into values. On the pools sheet the row number is the pool number; on the periods sheet each row
 * is a period, column 1 holds its label, and the columns after it hold one base-period mark column
 * per named pool, matched by heading. The Build functions go from the state to the cells, the Read
 * functions from the cells to value structs, and the Apply functions from those structs to the
 * state. The checks that compare a struct with the state must run before Apply overwrites it.
 */
#include "shell/logic/pools_periods_sheets.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "core/state/taken_out_pools.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

// Restores the current sheet when it goes out of scope.
class KeepSheet {
 public:
  explicit KeepSheet(WorkbookGrid& book) : book_(book), sheet_(book.Sheet()) {}
  ~KeepSheet() {
    // SetSheet may throw, and an exception leaving a destructor would end the program, so a failed
    // restore is dropped.
    try {
      book_.SetSheet(sheet_);
    } catch (const std::exception&) {
    }
  }
  // A copy would put the sheet back a second time, at the end of its own life.
  KeepSheet(const KeepSheet&) = delete;
  KeepSheet& operator=(const KeepSheet&) = delete;

 private:
  // Held by reference, so the workbook has to outlive the guard.
  WorkbookGrid& book_;
  Long sheet_;
};

// One row of the pools sheet with a non-blank name; the pool number is the row, not the position
// in the list.
struct NamedPool {
  Integer pool;
  String name;
};

// The named rows of the pools sheet, in pool order.
std::vector<NamedPool> NamedPoolsOnSheet(WorkbookGrid& book) {
  KeepSheet keep(book);
  book.SetSheet(kPoolsSheet);
  std::vector<NamedPool> named;
  for (Long r = 1; r <= kPoolsSheetRows; ++r) {
    // Gaps are allowed: with rows 1 and 4 named, the list holds pools 1 and 4 at positions 0 and
    // 1. A name of blanks counts as none.
    const String name = Trim(book.TextRC(r, 1));
    if (!name.empty()) named.push_back({static_cast<Integer>(r), name});
  }
  return named;
}

// Reads back the number BuildPeriodsSheet wrote as the column's heading. A heading that starts
// with no number gives 0, which the callers leave out by their range tests.
Integer ColumnPool(const WorkbookGrid& book, Long col) { return static_cast<Integer>(CLng(Val(book.ColHeadingText(col)))); }

// Works on the current sheet, so the pools sheet has to be selected first.
void SizePoolsSheet(WorkbookGrid& book) {
  book.SetColWidth(1, 12000);
  book.SetColWidth(2, 4500);
  book.SetGridOptionI(true);
  book.SetMaxRow(kPoolsSheetRows);
  book.SetSheetTabsMode(0);
  book.SetMaxCol(2);
  book.SizeRows(1, kPoolsSheetRows, 250, true);
}

}  // namespace

// BuildPoolsSheet applies these twice: once while filling the pools sheet, and again after
// BuildPeriodsSheet has applied the headings of the other sheet.
void ApplyPoolsSheetHeadings(WorkbookGrid& book) {
  book.SetCornerHeadingText("Pool");
  book.SetColHeadingHeight(500);
  book.SetRowHeadingWidth(1200);
}

void ApplyPeriodsSheetHeadings(WorkbookGrid& book) {
  book.SetCornerHeadingText("Period");
  book.SetRowHeadingWidth(2048);
  book.SetColHeadingHeight(360);
}

// Sets the entry rules first, then fills the pools sheet from the shared state, then has
// BuildPeriodsSheet derive the mark columns from the names just written. It ends on the pools
// sheet with the modified flag cleared, since filling the sheets is no edit.
void BuildPoolsSheet(WorkbookGrid& book, Integer periodsClosed) {
  // Every column of both sheets keeps what is typed or pasted as it was typed: a pool name
  // "0110" or "12-2015", a BLS group "0120", a period label; nothing reads a number there.
  // On the periods sheet a closed period's label, and the first period's, is not emptied
  // (typed, Delete, Cut or pasted empty alike).
  book.ClearColumnRules(&kBaseMark);
  // One label column plus a mark column for each possible pool gives kMaxPools + 1. Column 1 is
  // set again just below, with the label check.
  for (Long c = 1; c <= kMaxPools + 1; ++c) book.SetColumnRule(c, GridTextRule(), &kBaseMark);
  // The rule holds a reference to the workbook and reads g.PeriodsClosed when an entry is judged,
  // not the periodsClosed passed in here, so it follows a later close without being set again.
  book.SetColumnRule(
      1,
      [&book](Long row, Long, const String& entry) {
        // The rule covers column 1 of both sheets; on the pools sheet that column is the pool
        // name, which has no label to protect.
        if (book.Sheet() != kPeriodsSheet) return GridEntryVerdict::KeptAsText();
        // (A label cell that holds none loses nothing when emptied.)
        if (Trim(entry).empty() && Trim(book.TextRC(row, 1)).empty()) return GridEntryVerdict::KeptAsText();
        // An empty problem text means the entry is accepted; any other text becomes the refusal
        // shown for the cell.
        String problem = PeriodLabelEntryProblem(row, entry, g.PeriodsClosed, PeriodsSheetLabels(book));
        return problem.empty() ? GridEntryVerdict::KeptAsText() : GridEntryVerdict::Refuse(std::move(problem));
      },
      &kBaseMark);
  // Both sheets have to exist before either is made current.
  book.SetNumSheets(2);
  book.SetSheet(kPeriodsSheet);
  book.SetMaxRow(70);
  book.SetSheet(kPoolsSheet);
  ApplyPoolsSheetHeadings(book);
  book.SetColHeadingText(1, "Pool Name");
  book.SetColHeadingText(2, "BLS Group");
  SizePoolsSheet(book);
  for (Long p = 1; p <= kMaxPools; ++p) {
    const String name = Trim(g.PoolName(p));
    // An unnamed pool leaves its row blank, and a BLS group still held for it in the shared state
    // is not shown.
    if (name.empty()) continue;
    book.SetTextRC(p, 1, name);
    book.SetTextRC(p, 2, Trim(g.PoolBlsGroup(p)));
  }
  book.SetSelection(1, 2, kPoolsSheetRows, 2);
  book.SetSelectionFontName("Arial");
  // A BLS group is text kept as typed ("0120"): shown as text is, not as a number.
  book.AlignSelection(kHAlignGeneral, false, kVAlignCenter, 0);
  // The BLS column starts out visible only while the company has no name; ShowBlsGroupColumn
  // changes it afterwards.
  book.SetColHiddenAt(2, !Trim(g.CompanyName).empty());
  g.NamedPoolCount = 0;  // the periods sheet has no pool column yet
  // With the count at 0, the build finds no old mark columns to carry over and takes each mark
  // from g.PoolBasePeriod.
  BuildPeriodsSheet(book, periodsClosed);
  book.SetSheet(kPoolsSheet);
  ApplyPoolsSheetHeadings(book);
  book.PlaceActiveCell(1, 1);
  book.SetModified(false);
}

namespace {

// The refusal of `label` for period `row` whose label is `held` now, because period `other`
// holds `otherLabel`, which names the same period.
String LabelClashText(Long row, const String& label, const String& held, Long other, const String& otherLabel,
                      Integer periodsClosed) {
  // LabelClash calls this only when one of the two periods is closed. With 5 closed, row 3 against
  // 8 names period 3, and row 8 against 3 names period 3 too; when both are closed, the row being
  // judged is named.
  const Long closed = row <= periodsClosed ? row : other;
  return "The label \"" + label + "\" for period " + CStr(row) +
         (held.empty() || held == label ? String() : " (now " + held + ")") + " in row " + CStr(row) +
         " of the Period Labels is the label of period " + CStr(other) + " (" + otherLabel + ") in row " +
         CStr(other) + ": period " + CStr(closed) +
         " is closed, and a closed period's label names one period (its figures in the layer history, its sheet of "
         "Report 18, its inputs file, the main menu). Type a label no other period has.";
}

// The refusal of `label` (not empty) for period `row`, whose label is `held` now, beside the
// other periods' `labels`: the first period before or after it whose label names the same
// period while one of the two is closed ("" when none).
String LabelClash(Long row, const String& label, const String& held, Integer periodsClosed,
                  const std::vector<String>& labels) {
  // Element 0 of labels is a filler so that an index equals its row; the last row is therefore
  // size - 1. An empty vector gives -1 and nothing is compared.
  const Long last = std::min<Long>(kPeriodsSheetRows, static_cast<Long>(labels.size()) - 1);
  for (Long k = 1; k <= last; ++k) {
    // Two open periods may share a label. With 5 closed, rows 6 and 7 are not compared, while rows
    // 6 and 4 are.
    if (k == row || !(row <= periodsClosed || k <= periodsClosed)) continue;
    const String& other = labels[static_cast<size_t>(k)];
    if (SamePeriodLabel(label, other)) return LabelClashText(row, label, held, k, other, periodsClosed);
  }
  return String();
}

}  // namespace

// Reads column 1 of the current sheet, so the periods sheet must be selected. The result has one
// element more than the rows, with index 0 left empty.
std::vector<String> PeriodsSheetLabels(const WorkbookGrid& book) {
  std::vector<String> labels(static_cast<size_t>(kPeriodsSheetRows + 1));
  for (Long r = 1; r <= kPeriodsSheetRows; ++r) labels[static_cast<size_t>(r)] = Trim(book.EntryRC(r, 1));
  return labels;
}

// Checks a whole set of labels instead of one entry, and returns the first clash found going down
// the rows.
String PeriodLabelsClashProblem(const std::vector<String>& labels, Integer periodsClosed) {
  const Long last = std::min<Long>(kPeriodsSheetRows, static_cast<Long>(labels.size()) - 1);
  // Starts at 2 because period 1 has no period before it.
  for (Long row = 2; row <= last; ++row) {
    const String& label = labels[static_cast<size_t>(row)];
    if (label.empty()) continue;
    // Against the periods before it only: the later of the two is named first.
    const std::vector<String> before(labels.begin(), labels.begin() + row);
    // The held label is passed empty, so the message leaves out its "(now ...)" part. If rows 2
    // and 5 clash, row 5 is tested against elements 0 to 4 and is the one asked to change.
    if (String clash = LabelClash(row, label, String(), periodsClosed, before); !clash.empty()) return clash;
  }
  return String();
}

// A filled entry is refused only for a clash, an empty one only for a closed period or period 1. A
// row outside the sheet gives no problem.
String PeriodLabelEntryProblem(Long row, const String& entry, Integer periodsClosed, const std::vector<String>& labels) {
  if (row < 1 || row > kPeriodsSheetRows) return String();
  if (const String label = Trim(entry); !label.empty()) {
    const Long last = static_cast<Long>(labels.size()) - 1;
    // A labels vector that ends before this row is read as holding no label for it.
    const String clash =
        LabelClash(row, label, row <= last ? labels[static_cast<size_t>(row)] : String(), periodsClosed, labels);
    return clash.empty() ? String() : clash + " The cell keeps its label.";
  }
  // With 4 periods closed, emptying row 3 is refused and emptying row 5 is allowed; row 1 is
  // refused even when nothing is closed.
  const bool closed = row <= periodsClosed;
  if (!closed && row != 1) return String();
  // The message quotes the label in the shared state, which can differ from one typed on the sheet
  // since.
  const String label = Trim(g.PeriodName.Get(row));
  String why = "The label of period " + CStr(row) + (label.empty() ? String() : " (" + label + ")") +
               " in row " + CStr(row) + " of the Period Labels cannot be emptied: ";
  why += closed ? "the period is closed, and its label names its figures in the layer history, the reports and the "
                  "main menu; a label left empty would be saved as \"Period " + CStr(row) + "\"."
                : "it is the company's first period, whose label heads its history on the main menu; a label left "
                  "empty would be saved as another date.";
  return why + " Type another label to rename the period; the cell keeps its label.";
}

namespace {

// Why the pools sheet's BLS group column is hidden, as the paste's refusal says it: a cost
// company has none; a retail company's is hidden until Retail is chosen in the Retail or Cost
// box (it is hidden at the load of every company already set up).
String BlsGroupHiddenWhy() {
  return g.RetailOrCost == 1 ? String(" (it shows once Retail is chosen in the Retail or Cost box)")
                             : String(" (a cost company has no BLS group)");
}

}  // namespace

// Judges the whole block without writing anything, so a paste can be turned down as a unit instead
// of landing in part. The shape is tested first, and the labels only when the shape fits. An empty
// result means no objection.
String SetupSheetPasteProblem(const WorkbookGrid& book, const String& clipboardText) {
  const std::vector<std::vector<String>> rows = SplitClipboardText(clipboardText);
  Long cols = 0;
  // Rows can differ in length, and the widest one sets the block's width: rows of 2 and 3 cells
  // count as 3 columns.
  for (const auto& r : rows) cols = std::max<Long>(cols, static_cast<Long>(r.size()));
  if (rows.empty() || cols == 0) return String();
  const GridRange at = book.SelectionCopyBlock();
  // The last row and column are inclusive: 3 rows pasted at row 5 end at row 7.
  const Long lastRow = at.row1 + static_cast<Long>(rows.size()) - 1;
  const Long lastCol = at.col1 + cols - 1;
  const String sheet = book.Sheet() == kPoolsSheet ? String("pools sheet") : String("periods sheet");
  const String block = "the block of " + CStr(static_cast<long>(rows.size())) + " row(s) by " + CStr(cols) +
                       " column(s) pasted at " + GridColumnLetters(at.col1) + CStr(at.row1);
  std::vector<String> out;
  if (lastCol > book.MaxCol())
    out.push_back("it reaches column " + GridColumnLetters(lastCol) + ", and the " + sheet + " has " +
                  CStr(book.MaxCol()) + " column(s)");
  if (lastRow > book.MaxRow())
    out.push_back("it reaches row " + CStr(lastRow) + ", and the " + sheet + " has " + CStr(book.MaxRow()) + " rows");
  // Stops at the sheet's last column; columns past it were already reported by the width test
  // above.
  for (Long c = at.col1; c <= std::min(lastCol, book.MaxCol()); ++c) {
    if (!book.ColHiddenAt(c)) continue;
    const String heading = Trim(book.ColHeadingText(c));
    out.push_back("column " + GridColumnLetters(c) + (heading.empty() ? String() : " (" + heading + ")") +
                  " is hidden" + (book.Sheet() == kPoolsSheet && c == 2 ? BlsGroupHiddenWhy() : String()));
  }
  if (out.empty()) {
    // The labels the paste leaves: each closed period's names it alone.
    if (book.Sheet() != kPeriodsSheet || at.col1 != 1) return String();
    // Two copies are kept: held is what the cells show now, for the message, and labels is the
    // sheet as it would be after the paste. Overlaying all pasted rows before testing lets a paste
    // exchange two labels, since only the outcome is judged.
    const std::vector<String> held = PeriodsSheetLabels(book);
    std::vector<String> labels = held;
    for (size_t k = 0; k < rows.size(); ++k) {
      const Long r = at.row1 + static_cast<Long>(k);
      // The block starts in column 1, so the first cell of each row is its label. A row without
      // cells leaves the label there in place.
      if (r <= kPeriodsSheetRows && !rows[k].empty()) labels[static_cast<size_t>(r)] = Trim(rows[k][0]);
    }
    for (size_t k = 0; k < rows.size(); ++k) {
      const Long r = at.row1 + static_cast<Long>(k);
      if (r > kPeriodsSheetRows) break;
      const String& label = labels[static_cast<size_t>(r)];
      if (label.empty()) continue;  // (an empty label is the cell's rule's)
      // Compares with rows before and after, pasted or not, because a pasted label can clash with
      // one the block does not touch.
      if (const String clash = LabelClash(r, label, held[static_cast<size_t>(r)], g.PeriodsClosed, labels);
          !clash.empty())
        return "Nothing was pasted: " + block + " would leave two periods with one label. " + clash;
    }
    return String();
  }
  String text = "Nothing was pasted: " + block + " would not land only in the columns shown: ";
  for (size_t k = 0; k < out.size(); ++k) text += (k == 0 ? "" : "; ") + out[k];
  return text + ". Copy only as many columns as the sheet shows from the cell pasted at.";
}

// Rebuilds the mark columns after pool names change, without losing marks already set: it gathers
// them by pool number, clears the columns, and writes them back under the new layout. On failure
// it logs, sets g.ErrorFlag to 1 and returns false. It leaves the periods sheet current.
bool BuildPeriodsSheet(WorkbookGrid& book, Integer periodsClosed) {
  // Has to be in place before the first write, so that the cells filled here are not taken for
  // user edits.
  BuilderWritesScope builderWrites;
  try {
    const std::vector<NamedPool> named = NamedPoolsOnSheet(book);
    book.SetSheet(kPeriodsSheet);

    // The marks each pool has in the sheet now, by pool number.
    std::map<Integer, std::vector<Long>> marks;
    // Uses the pool count of the previous build, so it has to be read before g.NamedPoolCount is
    // replaced below. With 3 pools then, the old marks are in columns 2 to 4.
    const Long oldCols = std::min<Long>(book.MaxCol(), g.NamedPoolCount + 1);
    for (Long c = 2; c <= oldCols; ++c) {
      const Integer pool = ColumnPool(book, c);
      if (pool < 1) continue;
      // The lookup creates an entry even when the column has no mark. A pool whose mark the user
      // removed thus stays unmarked, instead of getting its stored base period back below.
      std::vector<Long>& rows = marks[pool];
      for (Long r = 1; r <= kPeriodsSheetRows; ++r)
        if (book.EntryRC(r, c) == kBaseMark) rows.push_back(r);
    }
    const Long n = static_cast<Long>(named.size());
    g.NamedPoolCount = static_cast<Integer>(n);
    // Clears to the wider of the two layouts: going from 5 named pools to 3, columns 2 to 6 are
    // cleared, so no mark or heading of a dropped pool remains.
    const Long clearTo = std::max<Long>(oldCols, n + 1);
    if (clearTo >= 2) {
      book.ClearCells(1, 2, kPeriodsSheetRows, clearTo, kClearAll);
      for (Long c = 2; c <= clearTo; ++c) book.SetColHeadingText(c, "");
    }
    book.SetMaxCol(n + 1);
    book.SetMaxRow(kPeriodsSheetRows);

    for (Long r = 1; r <= kPeriodsSheetRows; ++r) {
      const String stored = Trim(g.PeriodName.Get(r));
      // Only a blank label cell is filled from the stored name; a label typed but not yet saved
      // survives the rebuild.
      if (book.EntryRC(r, 1).empty() && !stored.empty()) {
        book.SetSelection(r, 1, r, 1);
        book.SetActiveCellText(stored);
      }
      // The asterisk shows the last closed period; MarkLastClosedPeriodRow moves it after a close.
      if (r == periodsClosed) book.SetRowHeadingText(r, CStr(r) + " *");
    }

    Long c = 1;
    // Columns close up over unnamed pools: pools 1, 4 and 7 take columns 2, 3 and 4, and the
    // heading alone tells which pool a column belongs to.
    for (const NamedPool& pool : named) {
      ++c;
      book.SetColHeadingText(c, CStr(pool.pool));
      auto it = marks.find(pool.pool);
      if (it != marks.end()) {
        for (Long r : it->second) book.SetTextRC(r, c, kBaseMark);
      } else {
        // Reached by a pool that had no column in the previous build. A stored base period outside
        // the sheet, such as 0, leaves the column unmarked.
        const Integer base = g.PoolBasePeriod(pool.pool);
        if (base >= 1 && base <= kPeriodsSheetRows) book.SetTextRC(base, c, kBaseMark);
      }
      book.SetColWidth(c, 768);
    }
    // Without named pools the range would run from column 2 back to column 1.
    if (n > 0) {
      book.SetSelection(1, 2, kPeriodsSheetRows, n + 1);
      book.SetSelectionFontName(kBaseMarkFont);
      book.SetSelectionFontSize(12);
      book.AlignSelection(kHAlignCenter, false, kVAlignCenter, 0);
    }

    ApplyPeriodsSheetHeadings(book);
    book.SetColHeadingText(1, "Period Labels");
    book.SetColWidth(1, 4060);
    book.SetGridOptionI(true);
    book.SetSheetTabsMode(0);
    book.SizeRows(1, kPeriodsSheetRows, 275, true);
    // Scrolls to the top first and then to the period after the last closed one: with 4 closed,
    // row 5 becomes active. When the last row is closed too, the cell stays on that row.
    if (periodsClosed > 0) {
      book.PlaceActiveCell(1, 1);
      book.ScrollToActiveCell();
      book.PlaceActiveCell(std::min<Long>(periodsClosed + 1, kPeriodsSheetRows), 1);
      book.ScrollToActiveCell();
    } else {
      book.PlaceActiveCell(1, 1);
    }
  } catch (const std::exception& e) {
    LogTrace(" BuildPeriodsSheet failed: " + String(e.what()));
    g.ErrorFlag = 1;
    builderWrites.KeepMark();  // a sheet left half built: its writes still are no edits
    return false;
  }
  builderWrites.ClearMark();
  book.SetModified(false);
  return true;
}

// Passing from 4 to 5 empties the heading of row 4 and writes "5 *" on row 5. A value outside the
// sheet, such as 0 when nothing is closed, is skipped.
void MarkLastClosedPeriodRow(WorkbookGrid& book, Integer before, Integer now) {
  KeepSheet keep(book);
  book.SetSheet(kPeriodsSheet);
  if (before >= 1 && before <= kPeriodsSheetRows && before != now) book.SetRowHeadingText(before, "");
  if (now >= 1 && now <= kPeriodsSheetRows) book.SetRowHeadingText(now, CStr(now) + " *");
}

// Changes visibility only; ReadPoolsSheet reads column 2 whether it is shown or hidden.
void ShowBlsGroupColumn(WorkbookGrid& book, bool show) {
  KeepSheet keep(book);
  book.SetSheet(kPoolsSheet);
  book.SetColHiddenAt(2, !show);
}

PoolsSheetValues ReadPoolsSheet(WorkbookGrid& book) {
  KeepSheet keep(book);
  book.SetSheet(kPoolsSheet);
  PoolsSheetValues values;
  for (Long r = 1; r <= kPoolsSheetRows; ++r) {
    const String name = Trim(book.TextRC(r, 1));
    // A BLS group beside a blank name is not read.
    if (name.empty()) continue;
    values.names(r) = name;
    values.blsGroups(r) = Trim(book.TextRC(r, 2));
    // This ends as the highest named row, not the number of names: rows 1, 2 and 5 give 5.
    values.poolCount = static_cast<Integer>(r);
  }
  return values;
}

// Overwrites the shared pool names, so PoolsLeavingWithHistory, PoolsNamedOverRecords and
// PoolsBaseMovedOverRecords, which need the earlier names, have to run before it.
void ApplyPoolsSheetValues(const PoolsSheetValues& values) {
  g.UnnamedPools.Clear();
  g.UnnamedPoolCount = 0;
  for (Long r = 1; r <= kPoolsSheetRows; ++r) {
    g.PoolName(r) = values.names(r);
    if (!values.names(r).empty()) {
      g.PoolBlsGroup(r) = values.blsGroups(r);
      // A pool without a base period mark (a pool just added) starts in the period under way.
      StartNewPoolInPeriodUnderWay(static_cast<Integer>(r));
    } else if (r <= values.poolCount) {
      // Lists the gaps below the highest named row, counted from 1: with rows 1, 2 and 5 named it
      // holds 3 and 4. Blank rows past poolCount are not gaps.
      g.UnnamedPools(++g.UnnamedPoolCount) = static_cast<Integer>(r);
    }
  }
  g.PoolCount = values.poolCount;
}

// Finds pools that have a name in the shared state but none in the values, and that hold figures
// in a closed period. Each one found is meant to be put to the user through PoolLeavingQuestion.
std::vector<PoolLeavingWithHistory> PoolsLeavingWithHistory(const PoolsSheetValues& values) {
  std::vector<PoolLeavingWithHistory> leaving;
  const Integer closed = g.PeriodsClosed;
  PoolHistoryLoads loads;  // the readers' messages held back: the question says it instead
  for (Long p = 1; p <= kPoolsSheetRows && p <= g.PoolName.UBound(); ++p) {
    const String name = Trim(g.PoolName(p));
    if (name.empty() || !values.names(p).empty()) continue;
    const Integer base = g.PoolBasePeriod.Get(p);
    if (base < 1 || base > closed) continue;  // a pool of the period under way has no history yet
    PoolLeavingWithHistory pool;
    pool.pool = static_cast<Integer>(p);
    pool.name = name;
    // The figures tested below are read from the shared arrays after this load, so they have to be
    // used before the next pool is loaded.
    pool.historyRead = loads.Load(static_cast<Integer>(p));
    // A history that could not be read counts as held, so the pool is still asked about and does
    // not leave unnoticed.
    bool held = !pool.historyRead;
    for (Integer k = base; k <= closed && !held; ++k)
      held = g.CurrentYearCost.Get(k) != 0 || g.LifoInventory.Get(k) != 0;
    // A pool whose closed periods are zero in both cost and LIFO inventory leaves without a
    // question.
    if (!held) continue;
    if (pool.historyRead) pool.lifoInventory = g.LifoInventory.Get(closed);
    leaving.push_back(pool);
  }
  return leaving;
}

String PoolLeavingQuestion(const PoolLeavingWithHistory& pool) {
  const String gap = g.CrLf + g.CrLf;
  const String number = CStr(pool.pool);
  const String last = Trim(g.PeriodName.Get(g.PeriodsClosed));
  String text = "The name of pool " + number + " - " + pool.name + " has been cleared. ";
  text += pool.historyRead ? "Its layer history runs to " + last + ", with a LIFO inventory of " +
                                 Format(pool.lifoInventory, "$#,##0") + "."
                           : String("It has layer history, which could not be read.");
  text += gap + "Without a name it is no longer a pool of the company: it and its base period leave the "
                "reports and the company's LIFO totals (its records stay in the layer history file, and pool " + number +
          " named again takes them back).";
  text += gap + "Do you want to remove pool " + number + "?" + gap + "Yes removes it. No keeps pool " + number +
          " with its name and saves the other changes. Cancel returns to the setup screen without saving.";
  return text;
}

// Finds names given to pool numbers whose block in the layer history file already has records, and
// works out which periods those records stand for. For a pool known as taken out the base period
// is on record; otherwise it is worked out from the mark or from the number of records.
std::vector<PoolNamedOverRecords> PoolsNamedOverRecords(const PoolsSheetValues& pools,
                                                         const PeriodsSheetValues& periods) {
  std::vector<PoolNamedOverRecords> found;
  const Integer closed = g.PeriodsClosed;
  const String folder = CompanyFolderOfFiles();
  for (Long r = 1; r <= kPoolsSheetRows; ++r) {
    const auto p = static_cast<Integer>(r);
    if (pools.names(r).empty()) continue;
    const TakenOutPool* taken = TakenOutPoolOf(p);
    // A pool the company names keeps its history, unless another road named it over the
    // records of a pool taken out (a close refuses it then).
    if (!Trim(g.PoolName.Get(r)).empty() && !(taken && g.PoolBasePeriod.Get(r) != taken->basePeriod)) continue;
    PoolNamedOverRecords named;
    named.pool = p;
    named.name = pools.names(r);
    if (taken) {
      named.earlierName = taken->name;
      named.baseKept = true;
      named.basePeriod = taken->basePeriod;
    }
    // The records the pool's block holds, counted from its first.
    const std::vector<bool> held =
        StoredHistoryPeriods(folder, {{static_cast<long>(p), named.baseKept ? named.basePeriod : 1L}});
    Integer last = 0;
    for (Integer k = kPeriodsSheetRows; k >= 1 && last == 0; --k)
      if (held[static_cast<size_t>(k)]) last = k;
    if (last == 0) continue;  // nothing stored: a new pool
    if (!named.baseKept) {
      Integer marked = 0;
      for (const PeriodsSheetValues::Base& b : periods.basePeriods)
        if (b.pool == p) marked = b.period;
      const Integer count = last;  // read from period 1, the records are periods 1 .. count
      // A mark on a closed period decides; otherwise the records are taken to end at the last
      // closed period. With 10 closed and 4 records, no mark gives base 10 - 4 + 1 = 7, and a mark
      // at 3 gives base 3. With 12 records the result would be -1, so it is raised to 1.
      named.basePeriod = marked >= 1 && marked <= closed ? marked
                                                         : static_cast<Integer>(std::max<long>(1, closed - count + 1));
      // Turns the count into the last period from the new base: base 3 with 4 records ends at 3 +
      // 4 - 1 = 6.
      last = static_cast<Integer>(std::min<long>(kPeriodsSheetRows, named.basePeriod + count - 1));
    }
    named.lastStored = last;
    found.push_back(named);
  }
  return found;
}

String PoolNamedOverRecordsQuestion(const PoolNamedOverRecords& pool) {
  const String gap = g.CrLf + g.CrLf;
  const String number = CStr(pool.pool);
  auto label = [](Integer k) { return Trim(g.PeriodName.Get(k)); };
  const Integer closed = g.PeriodsClosed;
  // Stored records may run past the last closed period; the text names closed periods only.
  const Integer last = std::min(pool.lastStored, closed);
  const String stored = pool.basePeriod >= last ? label(pool.basePeriod) : label(pool.basePeriod) + " through " + label(last);
  String text;
  if (pool.baseKept) {
    text = "Pool " + number + " was taken out of the company as " + pool.earlierName +
           "; the layer history file keeps its records of " + stored + " (base period " + label(pool.basePeriod) + ").";
    // Letter case is ignored, so a name retyped in other case is not announced as a new one.
    if (UCase(Trim(pool.earlierName)) != UCase(pool.name)) text += " It is now named " + pool.name + ".";
  } else {
    text = "The layer history file keeps records for pool " + number +
           " of a pool taken out of the company before; the company setup no longer names it or its base period. "
           "Named " + pool.name + ", the pool reads them as " + stored + " (base period " + label(pool.basePeriod) +
           "; mark another closed period on the periods sheet to read them from there).";
  }
  // Names the closed periods without records: with 10 closed, a last record at 6 gives 7 through
  // 10, and one at 9 gives 10 alone.
  if (last < closed) {
    text += " The periods closed since, " +
            (last + 1 == closed ? label(closed) : label(last + 1) + " through " + label(closed)) +
            ", hold none of its figures: enter them with Input/Edit Historical Data before the next close.";
  }
  text += gap + "Yes names pool " + number + " with that history: its base period is " + label(pool.basePeriod) +
          " and its layers count in the company's LIFO totals again." + gap +
          "No returns to the setup screen without saving: nothing is written and the records stay as they are. A "
          "new pool is added in a row whose number holds no records, so that no close writes over them.";
  return text;
}

namespace {

// Pool `pool`'s base period in `periods` becomes `period`.
void SetSheetBasePeriod(PeriodsSheetValues& periods, Integer pool, Integer period) {
  // Changes the pool's entry if it has one and adds one otherwise, so the list does not get a
  // second entry for the pool.
  for (PeriodsSheetValues::Base& b : periods.basePeriods) {
    if (b.pool != pool) continue;
    b.period = period;
    return;
  }
  periods.basePeriods.push_back({pool, period});
}

}  // namespace

// Carries out a Yes to PoolNamedOverRecordsQuestion. It changes the values alone; the shared state
// follows with ApplyPeriodsSheetValues.
void GivePoolItsRecords(PeriodsSheetValues& periods, const PoolNamedOverRecords& pool) {
  SetSheetBasePeriod(periods, pool.pool, pool.basePeriod);
}

// Compares the base periods read from the sheet with those in the shared state, and reports a pool
// only if its mark moved and records are stored from the old base.
std::vector<PoolBaseMovedOverRecords> PoolsBaseMovedOverRecords(const PoolsSheetValues& pools,
                                                                 const PeriodsSheetValues& periods) {
  std::vector<PoolBaseMovedOverRecords> found;
  const Integer closed = g.PeriodsClosed;
  const String folder = CompanyFolderOfFiles();
  for (const PeriodsSheetValues::Base& b : periods.basePeriods) {
    const Integer p = b.pool;
    if (p < 1 || p > kPoolsSheetRows || pools.names(p).empty()) continue;
    // A pool named again over the records of a pool taken out is asked about as such.
    if (Trim(g.PoolName.Get(p)).empty() || TakenOutPoolOf(p) != nullptr) continue;
    const Integer base = g.PoolBasePeriod.Get(p);
    if (base < 1 || base > closed) continue;  // no closed period of its own yet
    // The period the pool would start in with this mark. Where it differs from the mark itself,
    // the entry added below is flagged as cleared.
    const Integer marked = StartingBasePeriod(b.period);
    if (marked == base) continue;
    // Read from the old base period, because that is where the stored block starts.
    const std::vector<bool> held = StoredHistoryPeriods(folder, {{static_cast<long>(p), static_cast<long>(base)}});
    Integer last = 0;
    // Searches down from the last closed period: with base 3, 8 closed and records through 6, last
    // becomes 6.
    for (Integer k = closed; k >= base && last == 0; --k)
      if (held[static_cast<size_t>(k)]) last = k;
    if (last == 0) continue;  // nothing stored: the mark moves no record
    found.push_back({p, pools.names(p), base, marked, last, marked != b.period});
  }
  return found;
}

String PoolBaseMovedQuestion(const PoolBaseMovedOverRecords& pool) {
  const String gap = g.CrLf + g.CrLf;
  const String number = CStr(pool.pool);
  auto label = [](Integer k) { return Trim(g.PeriodName.Get(k)); };
  const String base = label(pool.basePeriod);
  const String stored = pool.basePeriod >= pool.lastStored ? base : base + " through " + label(pool.lastStored);
  String text = "The base-period mark of pool " + number + " - " + pool.name + " has been ";
  if (pool.cleared)
    text += "cleared: without a mark the pool starts in " + label(pool.marked) + ", the period under way";
  else
    text += "moved to " + label(pool.marked) + (pool.marked == g.PeriodsClosed + 1 ? ", the period under way" : "");
  text += " (its base period is " + base + "). The layer history file keeps the pool's records of " + stored +
          ", stored from that base period: read from " + label(pool.marked) +
          " they would be taken for other periods, and the next close would write the pool's periods over them.";
  text += gap + "Do you want to keep the base period of pool " + number + " at " + base + "?";
  text += gap + "Yes keeps it, with the pool's records, and saves the other changes. No returns to the setup "
                "screen without saving: nothing is written and the records stay as they are.";
  text += gap + "A new pool is added in a row whose number holds no records; Rebase restates the index base of "
                "every pool without moving a base period.";
  return text;
}

// Carries out a Yes to PoolBaseMovedQuestion by putting the earlier base period back into the
// values; the sheet's cells are not touched.
void KeepPoolBasePeriod(PeriodsSheetValues& periods, const PoolBaseMovedOverRecords& pool) {
  SetSheetBasePeriod(periods, pool.pool, pool.basePeriod);
}

// Takes the name and BLS group back from the shared state, so it has to run before
// ApplyPoolsSheetValues. If pool 5 was cleared and the count had dropped to 3, the count goes back
// to 5.
void KeepPoolInSheetValues(PoolsSheetValues& values, Integer pool) {
  values.names(pool) = Trim(g.PoolName(pool));
  values.blsGroups(pool) = Trim(g.PoolBlsGroup(pool));
  if (pool > values.poolCount) values.poolCount = pool;
}

PeriodsSheetValues ReadPeriodsSheet(WorkbookGrid& book) {
  KeepSheet keep(book);
  book.SetSheet(kPeriodsSheet);
  PeriodsSheetValues values;
  // Covers the columns of the last BuildPeriodsSheet; a pool named since then has no column and
  // gets no entry until the sheet is rebuilt.
  for (Long k = 1; k <= g.NamedPoolCount; ++k) {
    const Integer pool = ColumnPool(book, k + 1);
    Integer base = 0;
    int count = 0;
    for (Long r = 1; r <= kPeriodsSheetRows; ++r) {
      if (book.EntryRC(r, k + 1) != kBaseMark) continue;
      base = static_cast<Integer>(r);
      ++count;
    }
    // Two marks in a column leave the base period undecided. Reading stops here with the labels
    // not yet read, so a caller has to test poolWithSeveralMarks before using or applying the
    // values.
    if (count > 1) {
      values.poolWithSeveralMarks = pool;
      return values;
    }
    // An unmarked pool is recorded with base period 0, so a removed mark reaches the shared state
    // as well.
    if (pool >= 1 && pool <= kMaxPools) values.basePeriods.push_back({pool, base});
  }
  for (Long r = 1; r <= kPeriodsSheetRows; ++r) values.labels(r) = Trim(book.EntryRC(r, 1));
  return values;
}

void ApplyPeriodsSheetValues(const PeriodsSheetValues& values) {
  for (const PeriodsSheetValues::Base& b : values.basePeriods) g.PoolBasePeriod(b.pool) = b.period;
  for (Long r = 1; r <= kPeriodsSheetRows; ++r) g.PeriodName(r) = values.labels(r);
}

// Keeps one mark per column: with a mark in row 3, toggling row 6 clears row 3 and marks row 6;
// toggling row 6 again leaves the column without a mark. Column 1 is ignored because it holds
// labels.
void TogglePoolMark(WorkbookGrid& book, Long row, Long col) {
  if (col < 2 || row < 1) return;
  if (book.EntryRC(row, col) != kBaseMark) {
    for (Long r = 1; r <= book.MaxRow(); ++r)
      if (r != row && !Trim(book.TextRC(r, col)).empty()) book.SetTextRC(r, col, kClearedMark);
    book.SetTextRC(row, col, kBaseMark);
  } else {
    book.SetTextRC(row, col, kClearedMark);
  }
}

// The caller keeps lastRow and lastCol between calls; they tell which cell to turn white again and
// are updated at the end.
void HighlightLabelCell(WorkbookGrid& book, Long row, Long col, Long& lastRow, Long& lastCol) {
  book.SetSelection(row, col, row, col);
  book.FillSelection(4, kLabelHighlightColor, kLabelHighlightColor);
  // Only an earlier cell in the label column and still on the sheet is repainted. The same cell is
  // left out, or the highlight just painted would be wiped.
  if (lastCol == 1 && lastRow >= 1 && lastRow <= book.MaxRow() && !(lastRow == row && lastCol == col)) {
    book.SetSelection(lastRow, 1, lastRow, 1);
    book.FillSelection(0, 0, kColorWhite);
    // Repainting moved the selection to the old cell, so it is put back on the new one.
    book.SetSelection(row, col, row, col);
  }
  lastRow = row;
  lastCol = col;
}

// Repaints the whole current sheet, so it needs no record of which cell was highlighted.
void ClearLabelHighlights(WorkbookGrid& book) {
  book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
  book.FillSelection(0, 0, kColorWhite);
  book.PlaceActiveCell(1, 1);
}

// After an edit on the periods sheet, writes the active label back without surrounding blanks;
// mark columns and the pools sheet are left as entered.
void EndOfSheetEdit(WorkbookGrid& book) {
  if (book.Sheet() == kPeriodsSheet) {
    Long row = 0;
    Long col = 0;
    book.ReadActiveCell(row, col);
    if (col == 1 && row >= 1) {
      const String entry = Trim(book.EntryRC(row, 1));
      book.SetSelection(row, 1, row, 1);
      book.SetActiveCellText(entry);
    }
  }
  // Comes after the label is rewritten, so the flag ends cleared of that write too; while a
  // builder is writing, the flag is left alone.
  if (g.BuilderWriting == 0) book.SetModified(false);
}

String WriteCalendarLabel(WorkbookGrid& book, const DateTime& date) {
  const Long row = book.SelectionFirstRow();
  if (row < 1) return String();
  const String label = ShortDateText(date);
  // A picked date passes the same judgement as a typed label, so it cannot give a closed period's
  // label to another period. A refusal returns its text and leaves the cell as it was.
  if (const GridEntryVerdict verdict = book.JudgeUserEntry(row, 1, label); verdict.Refused()) return verdict.problem;
  book.SetTextRC(row, 1, label);
  return String();
}

// The mark's text alone is not enough: the cell must also have the mark font that
// BuildPeriodsSheet gives the pool columns.
bool IsBaseMarkCell(const WorkbookGrid& book, Long row, Long col) {
  if (col < 2 || book.Sheet() != kPeriodsSheet) return false;
  if (book.TextRC(row, col) != kBaseMark) return false;
  return book.CellStyle(row, col).font_name == kBaseMarkFont;
}

bool SameSheetValues(const PoolsSheetValues& a, const PoolsSheetValues& b) {
  if (a.poolCount != b.poolCount) return false;
  for (Long r = 1; r <= kPoolsSheetRows; ++r) {
    if (a.names(r) != b.names(r) || a.blsGroups(r) != b.blsGroups(r)) return false;
  }
  return true;
}

// Two readings that stopped at different pools with several marks count as different, even if the
// rest of their values agree.
bool SameSheetValues(const PeriodsSheetValues& a, const PeriodsSheetValues& b) {
  if (a.basePeriods != b.basePeriods || a.poolWithSeveralMarks != b.poolWithSeveralMarks) return false;
  for (Long r = 0; r <= kPeriodsSheetRows; ++r) {
    if (a.labels(r) != b.labels(r)) return false;
  }
  return true;
}

}  // namespace tw
