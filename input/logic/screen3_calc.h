// CalcScreen3: the calculation of Screen 3 over its grid (a WorkbookGrid model; no window
// needed). One pass reads every pool row's inputs, normalises them in the grid (a negative
// index gets + 2 once, never below 0, "5%" becomes 1.05, a retail LIFO cost complement of
// 0 becomes 0.5, the
// FIFO cost complement and the cost FIFO follow each other), computes each pool's LIFO
// expense and inventory for the next period through the LIFO engine, splits the expense
// into its provision components on the pool's provision row, and writes the totals, the
// headings, the erosion note and the print layout of the sheet (Report 3).
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/report_totals.h"
#include "input/logic/pool_history_cache.h"
#include "core/state/pool_history_state.h"
#include "input/logic/screen3_layout.h"
#include "platform/basic/barray.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// What Screen 3 keeps between passes: the layer history of every pool (read once), the
// last-year columns' view, and the provision components of the last pass.
struct Screen3Session {
  PoolHistoryCache history;
  Screen3Layout layout;
  bool hideLastYearColumns = false;  // "&Hide L/Y Cols" ticked (else "&Show L/Y Cols")
  // Components 0..5 of each pool of the last pass, [pool 0..PoolCount, component];
  // pool 0 holds the all-pool totals.
  BArray2<Double> provisionComponents;
  long passes = 0;  // completed passes
  bool edited = false;   // the user edited a cell since the load (ActiveCell(0) is that row)
  bool changed = false;  // inputs changed since the inputs file was last written
  // The pools whose LIFO result could not be computed in the last load or pass, with the
  // reason; their rows carry kPoolNotComputedMark.
  std::map<Integer, String> notComputed;
  // Each pool's current index as the inputs file the load read writes it (empty when the
  // load read none): a pool without FIFO shows it as it was saved.
  IndexesAsWritten indexAsWritten;
  // The pools with layer history that the inputs file the load read has no line for: they
  // show the last closed period's inputs, seeded before the read, which the sheet's note
  // says; and the pools new for the period it has no line for, which show no inputs (a close
  // would store their base period on none; flagged kNoInputsMark, and noted). Each holds its
  // row's input cells as the first pass left them (empty until then); a pool leaves the note
  // once one of them changes.
  std::map<Integer, std::vector<Double>> lastPeriodInputs;
  // How many digit widths a text takes in the sheet's font (the window measures it); when
  // not given, Screen3TextDigits estimates it. The note on pools without a line is broken
  // into lines that fit the sheet's width by it.
  std::function<double(const String&)> textDigits;
  // The pools' inputs as the last pass read them from the sheet, with the lines of pools not
  // named the load kept: the screen's own copy, which its saves put back into the shared
  // inputs before they write (a read of the company meanwhile clears those).
  PoolInputsCopy shownInputs;
  // What the close of the period under way says of the records the history file stores, as
  // the load found it (StoredRecordsFindingOfClose): the pools it names get no figure here
  // (their LIFO result cells empty, kPoolNotComputedMark) and the sheet's note says it.
  StoredRecordsFinding closeRefused;
};

// A text's width in digit widths of the sheet's font, estimated without a font: a capital
// letter, "%", "&", "@", "M" or "W" as 1.3 digits, every other character as one (no wider
// than a digit in the sheet's font), so that a line measured so is never wider than shown.
double Screen3TextDigits(const String& text);

// `note` broken at its blanks into lines of at most `digits` digit widths each (by
// `measure`); a word longer than a line stands alone on its line.
std::vector<String> Screen3NoteLines(const String& note, double digits,
                                     const std::function<double(const String&)>& measure);

// The mark in the erosion-flag column of a pool whose LIFO result could not be computed:
// its expense and inventory are not a result (the reason is in the problem log).
inline constexpr const char* kPoolNotComputedMark = "ERR";

// Marks row `r` of pool `p` as not computed: kPoolNotComputedMark in column `flagCol`, the
// reason in the problem log and in `notComputed` (when given).
void MarkPoolNotComputed(WorkbookGrid& grid, Long r, Long flagCol, Integer p, const String& reason,
                         std::map<Integer, String>* notComputed);

// Whether pool p's layers erode in the period under way, the "E" of its flag column:
// `lastYearFifo` (its FIFO of the last closed period) at this period's current index, as
// the calculation takes it, above this period's FIFO (the inputs of the shared state). A
// pool new this period has no layer yet, and one the last closed period liquidated (its
// loaded history holds nothing at base and no LIFO inventory then) none left: neither
// erodes. The one rule of the load, the fill after an inputs read and the calculation.
bool PoolLayersErode(Integer p, bool isNew, Double lastYearFifo);
// The text of the flag column for it: "E" or " ".
inline const char* ErosionFlagText(bool erodes) { return erodes ? "E" : " "; }
// The flag of a pool new for the period that the inputs file has no line for (the note below
// the totals says so): a close would store its base period on no inputs.
inline constexpr const char* kNoInputsMark = "N";

// The LIFO expense and inventory totals of the totals row (L.T, columns L.c and L.c + 1),
// each the exact sum of the pools' amounts, and under them the rounded-figures note (row
// L.RoundedFiguresNoteRow()) when the pools' rounded figures do not add to them, else that
// row cleared: the one totalling rule of the calculation and the fill after an inputs read.
void WriteScreen3LifoTotals(WorkbookGrid& grid, const Screen3Layout& L, const ShownTotal& expense,
                            const ShownTotal& inventory);

// Provision components (see ProvisionComponentsOf).
enum ProvisionComponent : int {
  kProvisionWhole = 0,       // the pool's LIFO expense
  kProvisionLayer = 1,       // what components 2 to 5 leave unexplained
  kProvisionIndex = 2,       // change of the index
  kProvisionLayerPrice = 3,  // layer pricing (method 5)
  kProvisionLifoCc = 4,      // LIFO cost complement (retail)
  kProvisionFifoCc = 5,      // FIFO cost complement (retail)
};

// One pass over the grid. Rows whose column 1 holds no pool number (provision rows) are
// passed over; a row that cannot be calculated is left as it stands and the pass goes on.
void CalcScreen3(WorkbookGrid& grid, Screen3Session& session);

// The grid's cells-edited event: the edited cell into ActiveCell (element 0 its row,
// element 2 its column, element 1 the row the cursor comes back on: two rows further when
// Enter moves down, so on the next pool's row; after the last pool the row itself, the
// grid's Enter going on from there) and the data marked as changed.
void Screen3CellsEdited(WorkbookGrid& grid, Screen3Session& session);

// Why an entry typed into a pool row's FIFO, index or cost complement cell cannot be
// taken, or "" when it can (other cells take any entry): no number, a negative FIFO or
// cost FIFO inventory, an index of 0 (kZeroIndexRule: every road reads 0 as 1; the current
// index -2 liquidates the pool), or an index that, adjusted as the calculation adjusts it,
// lies outside 0 to kLargestIndex (IndexTakenInRange). The message names the pool and the
// column as the headings label them, and says what the cell takes. Index cells take a
// percentage. The one check of an entry into a cell, typed or pasted.
String Screen3EntryProblem(const Screen3Layout& layout, Long row, Long col, const String& entry);

// An entry typed or pasted into a pool row's input cell as the field's one rule reads it
// (ReadInputsField): why it is refused (Screen3EntryProblem, "" when taken), and the number
// the cell keeps, the one the rule read: an index in percent as 1 plus it ("(3%)" is 0.97),
// a negative index as written (the calculation shows it + 2, -2 liquidating the pool). None
// for an empty entry, which clears the cell, and for a cell that takes no input.
struct Screen3EntryReading {
  String problem;
  std::optional<Double> number;
};
Screen3EntryReading ReadScreen3Entry(const Screen3Layout& layout, Long row, Long col, const String& entry);

// Each input column of the pool rows takes an entry by its field's one rule (ReadScreen3Entry
// on the session's layout as it stands when the entry is judged): the cell keeps the number
// the rule read, or the entry is refused naming the pool and the column. Every change of
// such a cell, typed, pasted, emptied or written by a command, is judged so. Rules `owner`
// set before are replaced.
void DeclareScreen3Rules(WorkbookGrid& grid, const Screen3Session& session, const void* owner);

// The same for a pasted entry, which may also fall on a cell that takes no entry (a locked
// last-year figure, a result, the totals): such a cell is named as refused.
String Screen3PasteProblem(const Screen3Layout& layout, Long row, Long col, const String& entry);

// Why `entry` (read as `value` by its field's rule) in an input cell of a retail pool's row
// cannot be taken for the FIFO cost complement the calculation then works out from the cost
// FIFO ("" when it can): a FIFO inventory under Constant Cost FIFO > Cost FIFO $ Constant
// (the cost FIFO held, the complement becomes the cost FIFO over the new FIFO), or a cost
// FIFO typed (the complement becomes it over the row's FIFO). The complement passes its
// field's rule (0 to 1.5) as a typed one does, or the entry is refused naming the pool and
// the complement it would give. Part of each such column's rule (DeclareScreen3Rules), so a
// paste, Global Var > Copy and Mult x L/Y are judged by it too (every pool, or none).
String HeldCostFifoProblem(const WorkbookGrid& grid, const Screen3Layout& layout, Long row, Long col,
                           const String& entry, Double value);

// The headings of column `col` in rows 5 and 6 ("FIFO $" over the next period's label ...);
// empty texts for a column without a heading.
std::pair<String, String> Screen3ColumnHeading(const Screen3Layout& layout, Long col);

// The heading rows 4 to 6 (and the "*" that marks the quantity held constant).
void WriteScreen3Headings(WorkbookGrid& grid, const Screen3Layout& layout);

// Report 3's page setup for the sheet's last row L = T + 4: portrait above 50 rows, one
// page wide and L \ 80 + 1 pages tall above 80 rows (with the page footer and rows 5 and 6
// repeated), the print range A1 to the flag column of row L.
void SetScreen3PrintLayout(WorkbookGrid& grid, const Screen3Layout& layout);

// Hides or shows the last-year columns as the session's view says.
void ApplyLastYearColumns(WorkbookGrid& grid, const Screen3Session& session);

// Pool p's LIFO expense and LIFO inventory for the period under way from its inputs (the
// engine on its history; a pool new this period: its FIFO at the LIFO cost complement,
// no expense at cost), left in the engine's results and written to columns c and c + 1
// of row r. The outcome says whether the engine gave the pool a result.
EngineOutcome ComputePoolProvision(WorkbookGrid& grid, PoolHistoryCache& history, Integer p, Long r, Long c,
                                   bool isNew, bool retail);

// The components of pool `pool`'s expense from the engine's inputs and results of the
// shared state and the pool's history at PeriodsClosed (as the history cache left it).
// Without a layer pricing index (`layerIndexGiven` false) there is no layer pricing
// component and the layer component takes up its share. A pool that starts the period
// without a LIFO inventory (the last closed period liquidated it) is split as Reports 18a
// and 19 split such a period: nothing was there to inflate or erode.
void ProvisionComponentsOf(bool newPool, bool layerIndexGiven, Double (&out)[6]);

}  // namespace tw
