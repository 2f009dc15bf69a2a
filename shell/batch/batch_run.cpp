#include "shell/batch/batch_run.h"

#include <set>
#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/textfile.h"
#include "platform/grid/number_format.h"
#include "platform/grid/workbook_grid.h"
#include "shell/logic/company_search.h"

namespace tw {

namespace {

// ---- Workbook cells ----

// The number a cell holds: a number cell, or a text that spells a number. Empty cells
// and other texts hold none.
bool CellNumber(const WorkbookGrid& grid, Long row, Long col, Double& value) {
  switch (grid.CellTypeRC(row, col)) {
    case GridCellType::kNumber:
      value = grid.NumberRC(row, col);
      return true;
    case GridCellType::kText:
      return TryParseNumeric(Trim(grid.TextRC(row, col)), value);
    default:
      return false;
  }
}

// A row's pool cell (column 2). `number`: the cell holds a number, or a text written as
// one; `pool`: the pool it names, 0 when none. A number cell names the pool of its whole
// number from 1 to kMaxPools; a text names a pool only in digits alone (the blanks around
// it aside), by the one rule of a pool number written as text (PoolOfPoolNumber): "1e0",
// "&H2", "3.6" or "151" are numbers that name no pool. A text that is no number (a total,
// a note) names none. `held`: a number cell's number, for the row's refusal.
struct PoolCell {
  bool number = false;
  Integer pool = 0;
  Double held = 0;
};

PoolCell ReadPoolCell(const WorkbookGrid& grid, Long row) {
  PoolCell cell;
  if (grid.CellTypeRC(row, 2) == GridCellType::kText) {
    cell.pool = static_cast<Integer>(PoolOfPoolNumber(Trim(grid.TextRC(row, 2)), kMaxPools));
    Double spelt = 0;
    cell.number = cell.pool > 0 || CellNumber(grid, row, 2, spelt);
    return cell;
  }
  cell.number = CellNumber(grid, row, 2, cell.held);
  if (cell.number && cell.held >= 1 && cell.held <= kMaxPools && cell.held == std::floor(cell.held))
    cell.pool = static_cast<Integer>(cell.held);
  return cell;
}

// A batch row's cell as `field` entered for the period: the entry it shows, read as the same
// entry typed on Screen 3. A text cell is its text ("2%" as an index of 1.02). A number cell
// is the text the grid shows for it under its format: "(3%)" is the change -3%, an index of
// 0.97, where its number -0.03 alone would be a negative index (1.97); "3.6%" is 1.036;
// "$1,988,400.00" is 1,988,400. Under the General format the grid shows the number itself,
// as far as the column fits it, so the cell is its whole number. A number cell whose format
// shows less or other than it holds (1.0365 shown "1.04", 1,234,567.89 shown "$1,234,568", an
// amount in thousands) shows no one figure: `holds` then gives what it holds, and the cell
// is refused. An empty cell or other text is no number.
struct BatchCell {
  InputsFieldReading reading;
  String shown;  // what the grid shows, without the blanks around it
  String holds;  // not empty: the cell's format shows other than this entry it holds
};

BatchCell ReadBatchCell(const WorkbookGrid& grid, Long row, Long col, InputsField field) {
  BatchCell cell;
  cell.shown = Trim(grid.TextRC(row, col));
  switch (grid.CellTypeRC(row, col)) {
    case GridCellType::kNumber: {
      const String entry = grid.EntryRC(row, col);
      const InputsFieldReading held = ReadInputsField(field, InputsRoad::kEntered, entry);
      const GridStyle& style = grid.StyleById(grid.CurrentSheetData().EffectiveStyleId(row, col));
      if (CachedNumberPicture(style.number_format)->IsGeneral()) {
        cell.reading = held;
        return cell;
      }
      cell.reading = ReadInputsField(field, InputsRoad::kEntered, cell.shown);
      // An index shown as a percentage of 50% or more either way is refused in the index rule's
      // own words (both readings of it named), whatever the cell holds.
      if (cell.reading.verdict == InputsVerdict::kPercentage) return cell;
      if (cell.reading.verdict != held.verdict || cell.reading.value != held.value) cell.holds = Trim(entry);
      return cell;
    }
    case GridCellType::kText:
      if (!cell.shown.empty()) {
        cell.reading = ReadInputsField(field, InputsRoad::kEntered, cell.shown);
        return cell;
      }
      break;
    default:
      break;
  }
  cell.reading.verdict = InputsVerdict::kNoNumber;
  return cell;
}

bool CellEmpty(const WorkbookGrid& grid, Long row, Long col) {
  return grid.CellTypeRC(row, col) == GridCellType::kEmpty || Trim(grid.TextRC(row, col)).empty();
}

// ---- Paths ----

std::vector<String> FolderNames(const String& path) {
  std::vector<String> names;
  String name;
  for (char c : NormalizeSeparators(path)) {
    if (c == '/') {
      if (!name.empty()) names.push_back(name);
      name.clear();
    } else {
      name += c;
    }
  }
  if (!name.empty()) names.push_back(name);
  return names;
}

String WithoutTrailingSeparators(String path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// ---- Messages of close and unclose ----

// Passes every dialog on to the installed service and keeps the message boxes' texts, so
// that the summary can say why a close or unclose did not happen.
class RecordingDialogs : public InterposedDialogs {
 public:
  // The last message shown: its title and its first line.
  String LastMessage() const { return last_; }

 protected:
  void OnMsgBox(const String& prompt, int buttons, const String& title, int answer) override {
    String first = prompt.substr(0, prompt.find_first_of("\r\n"));
    last_ = title + ": " + Trim(first);
  }

 private:
  String last_;
};

String ErrorText(const std::exception& e) {
  if (auto* be = dynamic_cast<const BasicError*>(&e)) return be->Description();
  return e.what();
}

// An amount as the summary names it: 1,200,078 or 1,234.56.
String Amount(Double value) { return Format(value, value == std::floor(value) ? "#,##0" : "#,##0.00"); }

String PoolList(const std::vector<Integer>& pools) {
  String text;
  for (size_t i = 0; i < pools.size(); ++i) text += (i ? ", " : "") + CStr(pools[i]);
  return text;
}

// What the result line says of the lines of the inputs file for pools the company setup does
// not name (LinesOfPoolsNotNamed), which a close books nothing of: kept in the new file of a
// projection, not booked by a close.
String LinesNotNamedNote(const std::vector<LineOfPoolNotNamed>& lines, bool closed) {
  if (lines.empty()) return String();
  const bool one = lines.size() == 1;
  return "; the line" + String(one ? "" : "s") + " for " + PoolsOfLinesNotNamed(lines) +
         (closed ? " not booked" : " kept, which a close does not book") + ": the company setup does not name " +
         (one ? "that pool" : "those pools");
}

// The pool numbers of a list of pools with an index each, and their indexes written
// "1.050000, 1.020000 and 1.018000", as a result line names them.
std::pair<std::vector<Integer>, String> PoolsAndIndexes(const std::vector<std::pair<Integer, Double>>& pools) {
  std::vector<Integer> numbers;
  String indexes;
  for (size_t k = 0; k < pools.size(); ++k) {
    numbers.push_back(pools[k].first);
    if (k > 0) indexes += k + 1 == pools.size() ? " and " : ", ";
    indexes += Format(pools[k].second, "0.000000");
  }
  return {numbers, indexes};
}

// What the result line of a close says of the pools closed at an index of 1 although their
// inputs gave another (no FIFO: closed liquidated), as the close's question says it when
// it is asked: "; pool 3 had no FIFO: closed liquidated at an index of 1, its index
// 1.050000 not stored"; and the result line of a projection, in the same words, of the pools
// the close of its file will close so: "; pool 3 has no FIFO: a close closes it liquidated
// at an index of 1, its index 1.050000 not stored".
String IndexesNotStoredNote(const std::vector<std::pair<Integer, Double>>& pools, bool closed) {
  if (pools.empty()) return String();
  const auto [numbers, indexes] = PoolsAndIndexes(pools);
  const bool one = pools.size() == 1;
  const String liquidated = closed ? String("had no FIFO: closed liquidated")
                                   : String(one ? "has no FIFO: a close closes it liquidated"
                                                : "have no FIFO: a close closes them liquidated");
  return "; pool" + String(one ? " " : "s ") + PoolList(numbers) + " " + liquidated + " at an index of 1, " +
         (one ? "its index " : "their indexes ") + indexes + " not stored";
}

String PeriodLabel(long period) { return period >= 0 && period <= kMaxPeriods ? g.PeriodName(period) : String(); }

String LastLabel() { return Trim(PeriodLabel(g.PeriodsClosed)); }

BatchCompanyResult NewResult(Integer index) {
  BatchCompanyResult r;
  r.index = index;
  r.folder = g.HoldFoundPath(index);
  return r;
}

void Trace(const BatchCompanyResult& r) {
  LogTrace(" frmFlem " + r.folder + " = " + BatchOutcomeName(r.outcome) + (r.detail.empty() ? "" : " - " + r.detail));
}

// Reads the company's setup file; false (and the result filled) when it cannot be read.
bool ReadCompany(BatchCompanyResult& r, const char* whereFrom) {
  g.DiskDriveDefault = WithTrailingSeparator(r.folder);
  g.HoldGetCoinfoWhereFrom = whereFrom;
  const FileResult read = ReadCompanySetup();
  if (!read.ok || read.missing) {
    r.outcome = BatchOutcome::kFailed;
    r.detail = read.missing ? "its company setup file coinfow.dat is missing"
                            : "its company setup file could not be read: " + read.message;
    return false;
  }
  r.company = Trim(g.CompanyName);
  return true;
}

// One company of a projections or calculate-and-close run.
void ProcessInputsCompany(Integer mode, BatchCompanyResult& r, const std::vector<BatchInputRow>& rows,
                          const String& fileBase) {
  if (!ReadCompany(r, "frmFlem-3")) return;

  // Each pool takes the first row with the company's folder suffix and its number. A company
  // no row is for has nothing to do: its inputs file is not even read.
  const Integer pools = g.PoolCount;
  std::vector<std::pair<Integer, const BatchInputRow*>> taken;
  for (Integer p = 1; p <= pools && g.InputFifo.InBounds(p); ++p) {
    const String name = Trim(g.PoolName(p));
    if (name.empty() || name[0] == '~') continue;
    for (size_t i = 0; i < rows.size(); ++i) {
      const BatchInputRow& row = rows[i];
      if (row.pool != p || !PathEndsWithFolderSuffix(r.folder, row.suffix)) continue;
      taken.emplace_back(p, &row);
      r.rowsTaken.push_back(i);
      break;
    }
  }
  // The rows with the company's folder suffix that none of its pools took, and why.
  for (size_t i = 0; i < rows.size(); ++i) {
    const BatchInputRow& row = rows[i];
    if (!PathEndsWithFolderSuffix(r.folder, row.suffix)) continue;
    if (std::find(r.rowsTaken.begin(), r.rowsTaken.end(), i) != r.rowsTaken.end()) continue;
    const bool pool = row.pool >= 1 && row.pool <= pools && g.InputFifo.InBounds(row.pool);
    const String name = pool ? Trim(g.PoolName(row.pool)) : String();
    String why;
    if (name.empty()) {
      why = "the company has no pool " + CStr(row.pool);
    } else if (name[0] == '~') {
      why = "its pool " + CStr(row.pool) + " (" + name + ") is one the batch never changes";
    } else {
      why = "its pool " + CStr(row.pool) + " took the row above it for the pool";
      for (const auto& [p, above] : taken)
        if (p == row.pool) why = "its pool " + CStr(row.pool) + " took row " + CStr(above->sheetRow) + " above it";
    }
    r.rowsLeft.emplace_back(i, why);
  }
  if (taken.empty()) {
    r.outcome = BatchOutcome::kSkipped;
    r.detail = pools == 0            ? "the company has no pools"
               : r.rowsLeft.empty() ? "no row of the batch workbook is for this company"
                                     : "no row of the batch workbook is for a pool of this company";
    r.nothingToDo = true;
    return;
  }

  // The company's current inputs; a pool without a line keeps the marker.
  const Double marker = std::numeric_limits<Double>::quiet_NaN();
  for (Integer p = 1; p <= pools && g.InputFifo.InBounds(p); ++p) g.InputFifo(p) = marker;
  IndexesAsWritten asWritten;
  const FileResult inputs = ReadLifoInputsFile(&asWritten);
  if (!inputs.ok && !inputs.missing) {
    r.outcome = BatchOutcome::kFailed;
    r.detail = inputs.message;  // names the file, the line and why
    return;
  }
  // A pool the new file carries over keeps the index its line gave, as a save on Screen 3
  // keeps it: the close then says of a pool without FIFO what it says of the file read.
  for (Integer p = 1; p <= pools && g.InputFifo.InBounds(p); ++p) g.InputCurrentIndex(p) = IndexAsSaved(p, asWritten);
  for (const auto& [p, row] : taken) {
    g.InputFifo(p) = row->fifo;
    g.InputCurrentIndex(p) = row->index;
    g.CurrentFifo = row->fifo;
    g.CurrentIndexInput = row->index;
  }

  // Pools with neither a row nor a line in the current inputs file have no inputs.
  std::vector<Integer> withoutInputs;
  std::vector<Integer> wouldClose;
  for (Integer p = 1; p <= pools && g.InputFifo.InBounds(p); ++p) {
    if (!std::isnan(g.InputFifo(p))) continue;
    ClearPoolInputs(p);
    if (Trim(g.PoolName(p)).empty()) continue;
    withoutInputs.push_back(p);
    // By the close's own rule: the close asks the same of such a pool on every other road.
    if (CloseClosesPool(p, g.PeriodsClosed, {})) wouldClose.push_back(p);
  }
  if (mode == kBatchCalculateAndClose && !wouldClose.empty()) {
    r.outcome = BatchOutcome::kSkipped;
    r.detail = PoolsClosedOnNoInputsText(
        wouldClose, "no row of the batch workbook and no line in its current LIFO inputs file");
    return;
  }

  // The new inputs file, named after the period it holds the inputs of; the setup file
  // names it by its bare name, as every file of the company folder. The batch never writes
  // over a file the company already holds.
  const String fileName = BatchInputsFileName(fileBase, PeriodLabel(g.PeriodsClosed + 1));
  const String target = g.DiskDriveDefault + fileName;
  if (!ResolveExistingPath(target).empty()) {
    r.outcome = BatchOutcome::kSkipped;
    r.detail = "its folder already holds a file " + InputsFileNameAsSpelt(fileName) +
               ", which the batch does not write over (give the batch another file name)";
    return;
  }
  // The new inputs file and the setup file that names it: both saved, or neither.
  const FileResult saved = SaveLifoInputsFileAndSetup(target);
  if (!saved.ok) {
    r.outcome = BatchOutcome::kFailed;
    r.detail = "the LIFO inputs file " + fileName + " and the company setup file naming it were not saved: " +
               saved.message;
    return;
  }
  String note;
  if (!withoutInputs.empty())
    note = "; pool" + String(withoutInputs.size() > 1 ? "s " : " ") + PoolList(withoutInputs) + " had no inputs (0)";

  if (mode != kBatchCalculateAndClose) {
    r.outcome = BatchOutcome::kProjected;
    // The pools the close of the file written will close liquidated, as that close finds them.
    IndexesAsWritten inFile;
    for (Integer p = 1; p <= pools && g.InputFifo.InBounds(p); ++p)
      if (asWritten.count(p) > 0) inFile[p] = g.InputCurrentIndex(p);
    for (const auto& [p, row] : taken) inFile[p] = g.InputCurrentIndex(p);
    r.detail = "LIFO inputs file " + fileName + " written" + note +
               IndexesNotStoredNote(IndexesACloseDoesNotStore(g.PeriodsClosed, {}, inFile), false) +
               LinesNotNamedNote(LinesOfPoolsNotNamed(), false);
    return;
  }

  const Integer before = g.PeriodsClosed;
  const String closing = before + 1 <= kMaxPeriods ? Trim(g.PeriodName(before + 1)) : String();
  RecordingDialogs messages;
  g.ErrorFlag = 0;
  g.QuietMode = 1;
  ClosePeriod();
  g.QuietMode = 0;
  if (g.PeriodsClosed == before + 1 && g.ErrorFlag == 0) {
    r.outcome = BatchOutcome::kClosed;
    r.detail = "closed " + closing + " from " + fileName + note + IndexesNotStoredNote(IndexesNotStoredByLastClose(), true) +
               LinesNotNamedNote(LinesNotBookedByLastClose(), true);
  } else {
    r.outcome = BatchOutcome::kFailed;
    r.detail = "LIFO inputs file " + fileName + " written, the period was not closed" +
               (messages.LastMessage().empty() ? String() : " (" + messages.LastMessage() + ")");
  }
}

// The pools whose layer pricing index the unclose could not give back into the unclosed
// period's inputs file, with the index that file states instead.
String LayerIndexesNotGivenBackNote(const std::vector<std::pair<Integer, Double>>& pools) {
  if (pools.empty()) return String();
  const auto [numbers, indexes] = PoolsAndIndexes(pools);
  const bool one = pools.size() == 1;
  return "; the layer pricing index of pool" + String(one ? " " : "s ") + PoolList(numbers) +
         " could not be given back (the history keeps none), the inputs file states " + indexes;
}

void ProcessUncloseCompany(BatchCompanyResult& r) {
  if (!ReadCompany(r, "frmFlem-1")) return;
  const Integer before = g.PeriodsClosed;
  const String label = LastLabel();
  RecordingDialogs messages;
  g.ErrorFlag = 0;
  g.QuietMode = 1;
  UnclosePeriod();
  g.QuietMode = 0;
  if (g.PeriodsClosed == before - 1 && g.ErrorFlag == 0) {
    r.outcome = BatchOutcome::kUnclosed;
    r.detail = "unclosed " + label + LayerIndexesNotGivenBackNote(LayerPricingIndexesNotGivenBackByLastUnclose());
  } else {
    r.outcome = BatchOutcome::kFailed;
    r.detail = label + " was not unclosed" +
               (messages.LastMessage().empty() ? String() : " (" + messages.LastMessage() + ")");
  }
}

// While the run works on a company, a message box with only an OK button (a file that cannot
// be read, a close's warning) is not shown: its text is kept, once, for that company's lines
// of the summary, and the box answered OK. Questions are asked as always.
class GatheredMessages : public InterposedDialogs {
 public:
  void GatherFor(std::vector<String>* messages) { messages_ = messages; }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    if (messages_ == nullptr || MsgBoxButtonSet(buttons) != vbOKOnly)
      return InterposedDialogs::DoMsgBox(prompt, buttons, title);
    String text;
    for (const String& line : SplitLines(prompt))
      if (!Trim(line).empty()) text += (text.empty() ? "" : " ") + Trim(line);
    const String gathered = Trim(title).empty() ? text : Trim(title) + ": " + text;
    if (std::find(messages_->begin(), messages_->end(), gathered) == messages_->end()) messages_->push_back(gathered);
    LogTrace(" frmFlem message gathered for the summary: " + gathered);
    return vbOK;
  }

 private:
  std::vector<String>* messages_ = nullptr;
};

// Runs `work` for each company, catching what one company's failure raises.
template <typename Work>
BatchSummary RunOver(Integer mode, const std::vector<Integer>& companies, BatchProgress* progress, Work work) {
  GatheredMessages gathered;
  BatchSummary summary;
  summary.mode = mode;
  const int total = static_cast<int>(companies.size());
  for (int i = 0; i < total; ++i) {
    BatchCompanyResult r = NewResult(companies[static_cast<size_t>(i)]);
    if (summary.stopped) {
      r.outcome = BatchOutcome::kNotProcessed;
      r.detail = "the run was stopped before this company";
      summary.companies.push_back(r);
      continue;
    }
    if (progress) progress->Starting(i + 1, total, r.folder);
    gathered.GatherFor(&r.messages);
    try {
      work(r);
    } catch (const NoDialogServiceError&) {
      g.QuietMode = 0;
      throw;
    } catch (const std::exception& e) {
      g.QuietMode = 0;
      r.outcome = BatchOutcome::kFailed;
      r.detail = ErrorText(e);
    }
    gathered.GatherFor(nullptr);
    Trace(r);
    summary.companies.push_back(r);
    if (progress && i + 1 < total && progress->StopRequested()) summary.stopped = true;
  }
  return summary;
}

// Every row that no company projected or closed, with its company and why: a row a company's
// pool took counts where that company was projected or closed; any other is listed, naming
// each company with its folder suffix and what kept the row out, or that no company of the
// run has that suffix.
std::vector<BatchRowNotUsed> RowsNotUsed(const std::vector<BatchCompanyResult>& companies,
                                         const std::vector<BatchInputRow>& rows) {
  std::vector<BatchRowNotUsed> notUsed;
  for (size_t i = 0; i < rows.size(); ++i) {
    const BatchInputRow& row = rows[i];
    bool used = false;
    String why;
    for (const BatchCompanyResult& c : companies) {
      if (!PathEndsWithFolderSuffix(c.folder, row.suffix)) continue;
      const bool took = std::find(c.rowsTaken.begin(), c.rowsTaken.end(), i) != c.rowsTaken.end();
      if (took && (c.outcome == BatchOutcome::kClosed || c.outcome == BatchOutcome::kProjected)) {
        used = true;
        break;
      }
      // The company's line says why it was not done.
      String because = c.outcome == BatchOutcome::kFailed ? String("the company failed")
                                                           : String("the company was ") + BatchOutcomeName(c.outcome);
      because += " (see its line above)";
      for (const auto& [place, left] : c.rowsLeft)
        if (place == i) because = left;
      why += (why.empty() ? "" : "; ") + c.folder + (c.company.empty() ? String() : " (" + c.company + ")") + ": " +
             because;
    }
    if (used) continue;
    if (why.empty())
      why = "no company folder of the run ends in " + row.suffix +
            " (a folder that does not exist, lies outside the folder chosen, or holds no company of the company list)";
    notUsed.push_back({row.sheetRow, row.suffix, row.pool, row.fifo, why});
  }
  return notUsed;
}

}  // namespace

// ---- The batch input workbook ----

void DeclareBatchColumnRules(WorkbookGrid& grid, const void* owner) {
  grid.ClearColumnRules(owner);
  for (Long col = 1; col <= 4; ++col) grid.SetColumnRule(col, GridTextRule(), owner);
}

BatchInputRows ReadBatchInputRows(const WorkbookGrid& grid) {
  BatchInputRows out;
  const Long last = grid.LastUsedRow();
  Double value = 0;
  for (Long row = 4; row <= last; ++row) {
    if (CellNumber(grid, row, 2, value) && value > 0) {
      out.firstRow = row;
      break;
    }
  }
  if (out.firstRow == 0) return out;
  for (Long row = last; row >= out.firstRow; --row) {
    if (!CellEmpty(grid, row, 1)) {
      out.lastRow = row;
      break;
    }
  }
  // The FIFO a passed-over row shows, for the summary (0 when it shows none).
  const auto shownFifo = [&grid](Long row) {
    Double fifo = 0;
    return CellNumber(grid, row, 3, fifo) && std::isfinite(fifo) ? fifo : 0.0;
  };
  const String poolRule = "a pool number is a whole number from 1 to " + CStr(static_cast<Long>(kMaxPools));
  // Every row from row 4 down to the sheet's last. Above the first data row only headings are
  // passed over without a word: a row there that gives a FIFO or an index as a number is no
  // heading. Below the last row with a folder name, a row with a FIFO or an index is named as
  // such a row higher up is.
  for (Long row = 4; row <= last; ++row) {
    Double figure = 0;
    const bool figures = row >= out.firstRow ? !CellEmpty(grid, row, 3) || !CellEmpty(grid, row, 4)
                                             : CellNumber(grid, row, 3, figure) || CellNumber(grid, row, 4, figure);
    if (CellEmpty(grid, row, 1)) {
      if (figures) out.passedOver.push_back({row, String(), 0, shownFifo(row), "column 1 holds no folder name"});
      continue;
    }
    if (row < out.firstRow && !figures) continue;
    // The pool number: a whole number from 1 to kMaxPools, as a number cell or a text in
    // digits alone. A row without a number there (a total, a note) is passed over; a row whose
    // number is no pool number (1.4, 0.5, 0, 151, "1e0") is refused, rather than taken for a
    // pool it does not name.
    const PoolCell pool = ReadPoolCell(grid, row);
    const String suffix = Trim(grid.TextRC(row, 1));
    const String poolShown = Trim(grid.TextRC(row, 2));
    if (!pool.number) {
      if (figures) {
        out.passedOver.push_back({row, suffix, 0, shownFifo(row),
                                  poolShown.empty() ? String("column 2 holds no pool number")
                                                    : "column 2 shows " + poolShown + ", no pool number: " + poolRule});
      }
      continue;
    }
    if (pool.pool == 0) {
      if (figures) {
        out.problems.push_back("Row " + CStr(row) + " (" + suffix + "): column 2 shows " +
                               (poolShown.empty() ? CStr(pool.held) : poolShown) + ", no pool number: " + poolRule + ".");
      }
      continue;
    }
    BatchInputRow r;
    r.sheetRow = row;
    r.suffix = suffix;
    r.pool = pool.pool;
    // Each value as the field's one rule reads the entry the cell shows, as on Screen 3: a
    // FIFO inventory of 0 or more, an index that comes to 0 refused (the inputs file would
    // close it at 1); a cell that holds no number, an empty one too, gives nothing.
    const BatchCell fifoCell = ReadBatchCell(grid, row, 3, InputsField::kFifo);
    const BatchCell indexCell = ReadBatchCell(grid, row, 4, InputsField::kCurrentIndex);
    const InputsFieldReading& fifo = fifoCell.reading;
    const InputsFieldReading& index = indexCell.reading;
    const String at = "Row " + CStr(row) + " (" + r.suffix + ", pool " + CStr(r.pool) + "): ";
    auto shows = [](const BatchCell& cell) { return cell.shown.empty() ? String() : " " + cell.shown; };
    const bool fifoOk = fifo.verdict != InputsVerdict::kNoNumber;
    const bool indexOk = index.verdict != InputsVerdict::kNoNumber;
    if (!fifoOk || !indexOk) {
      String what = !fifoOk && !indexOk ? "the FIFO inventory (column 3)" + shows(fifoCell) +
                                              " and the current index (column 4)" + shows(indexCell) + " are"
                    : !fifoOk          ? "the FIFO inventory (column 3)" + shows(fifoCell) + " is"
                                       : "the current index (column 4)" + shows(indexCell) + " is";
      out.problems.push_back(at + what + " not a number.");
      continue;
    }
    const BatchCell* hiding = !fifoCell.holds.empty() ? &fifoCell : !indexCell.holds.empty() ? &indexCell : nullptr;
    if (hiding != nullptr) {
      out.problems.push_back(at + (hiding == &fifoCell ? "the FIFO inventory (column 3)" : "the current index (column 4)") +
                             " shows " + (hiding->shown.empty() ? String("nothing") : hiding->shown) + " but holds " + hiding->holds +
                             ". A cell is read as the entry it shows: give it a format that shows what it holds, or "
                             "enter the figure it shows.");
      continue;
    }
    if (!fifo.Taken()) {
      out.problems.push_back(at + "the FIFO inventory (column 3) " + fifoCell.shown + " is not taken. " + fifo.rule);
      continue;
    }
    if (!index.Taken()) {
      out.problems.push_back(at + "the current index (column 4) " + indexCell.shown +
                             (index.verdict == InputsVerdict::kOutOfRange ? " is no index from -2 to 10. " : " is not taken. ") +
                             index.rule);
      continue;
    }
    r.fifo = fifo.value;
    r.index = index.value;
    out.rows.push_back(r);
  }
  out.tooMany = out.rows.size() + out.problems.size() > static_cast<size_t>(kMaxBatchRows);
  return out;
}

// ---- Companies and names ----

bool PathInFolder(const String& path, const String& folder) {
  const String f = WithoutTrailingSeparators(NormalizeSeparators(Trim(folder)));
  const String p = WithoutTrailingSeparators(NormalizeSeparators(Trim(path)));
  if (f.empty() || p.size() < f.size()) return false;
  if (!NamesEqualNoCase(p.substr(0, f.size()), f)) return false;
  if (p.size() == f.size()) return true;
  return f.back() == '/' || p[f.size()] == '/';
}

bool PathEndsWithFolderSuffix(const String& path, const String& suffix) {
  const std::vector<String> want = FolderNames(Trim(suffix));
  const std::vector<String> have = FolderNames(path);
  if (want.empty() || want.size() > have.size()) return false;
  const size_t offset = have.size() - want.size();
  for (size_t i = 0; i < want.size(); ++i)
    if (!NamesEqualNoCase(have[offset + i], want[i])) return false;
  return true;
}

std::vector<Integer> CompaniesInFolder(const String& folder) {
  std::vector<Integer> companies;
  for (Integer i = 0; i <= kMaxFoundCompanies; ++i) {
    const String& path = g.HoldFoundPath(i);
    if (path.empty()) break;
    if (PathInFolder(path, folder)) companies.push_back(i);
  }
  return companies;
}

String BatchInputsFileBase(const String& nameBoxText) {
  const String text = Trim(nameBoxText);
  const size_t point = text.find('.');
  if (point == String::npos || point == 0) return text;
  return text.substr(0, point);
}

String BatchInputsFileProblem(const String& base) {
  if (Trim(base).empty()) return "Enter the name of the LIFO inputs file to write into each company folder.";
  if (base.find_first_of("\\/:*?\"<>|") != String::npos)
    return "The file name " + base + " holds a character a file name cannot hold (\\ / : * ? \" < > |).";
  return String();
}

String BatchInputsFileName(const String& fileBase, const String& periodLabel) {
  // The period part of the name Screen 3 gives a period's own inputs file
  // ("inputs12_31_2010.prn" -> "12_31_2010", "inputs2021.prn" -> "2021"). The file is the
  // user's and the close writes its archive of the period beside it, so it never takes the
  // name the close gives that archive (act12_10.prn, act2021.prn): "act" and 2021 give
  // act_2021.prn.
  const String own = PeriodInputsFileName(String(), periodLabel);
  const String key = own.substr(6, own.size() - 10);
  const String name = fileBase + key + ".prn";
  if (NamesEqualNoCase(name, LifoInputsFileNameForLabel(String(), periodLabel))) return fileBase + "_" + key + ".prn";
  return name;
}

Integer LabelTwoDigitYear(const String& label) {
  const Double v = Val(Right(Trim(label), 2));
  return v > -100 && v < 100 ? static_cast<Integer>(v) : Integer{0};
}

Integer DisplayYear(Integer twoDigitYear) {
  return static_cast<Integer>(twoDigitYear < 40 ? 2000 + twoDigitYear : 1900 + twoDigitYear);
}

UncloseYearCheck CheckUncloseYears(const std::vector<Integer>& companies) {
  UncloseYearCheck check;
  for (Integer i : companies) {
    const Integer year = LabelTwoDigitYear(g.CompanyListPeriod(i));
    if (check.reference == 0) {
      check.reference = year;
    } else if (year != check.reference) {
      check.agree = false;
    }
  }
  return check;
}

// ---- Running ----

const char* BatchOutcomeName(BatchOutcome outcome) {
  switch (outcome) {
    case BatchOutcome::kClosed: return "closed";
    case BatchOutcome::kProjected: return "projected";
    case BatchOutcome::kUnclosed: return "unclosed";
    case BatchOutcome::kSkipped: return "skipped";
    case BatchOutcome::kFailed: return "failed";
    case BatchOutcome::kNotProcessed: return "not processed";
  }
  return "";
}

int BatchSummary::Count(BatchOutcome outcome) const {
  return static_cast<int>(std::count_if(companies.begin(), companies.end(),
                                        [outcome](const BatchCompanyResult& r) { return r.outcome == outcome; }));
}

bool BatchSummary::AllDoneAsAsked() const {
  if (stopped || !rowsNotUsed.empty()) return false;
  return std::all_of(companies.begin(), companies.end(), [](const BatchCompanyResult& r) {
    return r.outcome == BatchOutcome::kClosed || r.outcome == BatchOutcome::kProjected ||
           r.outcome == BatchOutcome::kUnclosed || (r.outcome == BatchOutcome::kSkipped && r.nothingToDo);
  });
}

bool BatchSummary::Changed() const {
  return Count(BatchOutcome::kClosed) > 0 || Count(BatchOutcome::kUnclosed) > 0;
}

String BatchSummary::Text(size_t maxLines) const {
  const char* job = mode == kBatchCalculateAndClose ? "Calculate and close"
                    : mode == kBatchUnclose         ? "Unclose last year-ends"
                                                    : "Projections";
  String text = String(job) + " for the companies in " + folder + ":\r\n";
  String counts;
  for (BatchOutcome o : {BatchOutcome::kClosed, BatchOutcome::kProjected, BatchOutcome::kUnclosed,
                         BatchOutcome::kSkipped, BatchOutcome::kFailed, BatchOutcome::kNotProcessed}) {
    if (const int n = Count(o)) counts += (counts.empty() ? "" : ", ") + CStr(n) + " " + BatchOutcomeName(o);
  }
  text += (counts.empty() ? String("no company") : counts);
  if (!rowsNotUsed.empty())
    text += "; " + CStr(static_cast<Long>(rowsNotUsed.size())) + " row" + (rowsNotUsed.size() > 1 ? "s" : "") +
            " of the batch workbook not used";
  if (!rowsPassedOver.empty())
    text += "; " + CStr(static_cast<Long>(rowsPassedOver.size())) + " row" + (rowsPassedOver.size() > 1 ? "s" : "") +
            " passed over";
  text += ".\r\n";
  if (stopped) text += "The run was stopped before every company was processed.\r\n";
  text += "\r\n";
  size_t shown = 0;
  for (const BatchCompanyResult& r : companies) {
    if (maxLines > 0 && shown == maxLines) {
      text += "... and " + CStr(static_cast<Long>(companies.size() - shown)) +
              " more (every company is listed in the problem log).\r\n";
      break;
    }
    text += r.folder + (r.company.empty() ? String() : " (" + r.company + ")") + ": " + BatchOutcomeName(r.outcome) +
            (r.detail.empty() ? String() : " - " + r.detail) + "\r\n";
    for (const String& message : r.messages) {
      // A message the line says already (the reader's refusal in a failed company's line) once.
      const size_t colon = message.find(": ");
      const String said = colon == String::npos ? message : message.substr(colon + 2);
      if (r.detail.find(said) == String::npos) text += "    " + message + "\r\n";
    }
    ++shown;
  }
  // A list of rows, `maxLines` of them at most, the rest counted.
  const auto listRows = [&](const std::vector<BatchRowNotUsed>& rows, const String& heading,
                            const std::function<String(const BatchRowNotUsed&)>& lineOf) {
    if (rows.empty()) return;
    text += "\r\n" + heading + ":\r\n";
    for (size_t k = 0; k < rows.size(); ++k) {
      if (maxLines > 0 && k == maxLines) {
        text += "... and " + CStr(static_cast<Long>(rows.size() - k)) +
                " more (every row is listed in the problem log).\r\n";
        break;
      }
      text += "Row " + CStr(rows[k].sheetRow) + " (" + lineOf(rows[k]) + "): " + rows[k].why + "\r\n";
    }
  };
  listRows(rowsPassedOver,
           "Rows of the batch workbook passed over (without a folder name in column 1 or a pool number in column 2: "
           "a total or a note is one)",
           [](const BatchRowNotUsed& row) {
             return (row.suffix.empty() ? String("no folder name") : row.suffix) +
                    (row.fifo != 0 ? ", FIFO " + Amount(row.fifo) : String());
           });
  Double fifo = 0;
  for (const BatchRowNotUsed& row : rowsNotUsed) fifo += row.fifo;
  listRows(rowsNotUsed, "Rows of the batch workbook not used (FIFO inventories of " + Amount(fifo) + ")",
           [](const BatchRowNotUsed& row) {
             return row.suffix + ", pool " + CStr(row.pool) + ", FIFO " + Amount(row.fifo);
           });
  return text;
}

BatchSummary RunBatchInputs(Integer mode, const std::vector<Integer>& companies,
                            const std::vector<BatchInputRow>& rows, const String& fileBase,
                            BatchProgress* progress) {
  BatchSummary summary = RunOver(mode, companies, progress,
                                 [&](BatchCompanyResult& r) { ProcessInputsCompany(mode, r, rows, fileBase); });
  summary.rowsNotUsed = RowsNotUsed(summary.companies, rows);
  return summary;
}

BatchSummary RunBatchUnclose(const std::vector<Integer>& companies, Integer referenceYear, BatchProgress* progress) {
  return RunOver(kBatchUnclose, companies, progress, [&](BatchCompanyResult& r) {
    const String label = Trim(g.CompanyListPeriod(r.index));
    if (LabelTwoDigitYear(label) != referenceYear) {
      r.outcome = BatchOutcome::kSkipped;
      r.detail = "its last year-end " + label + " is not in " + CStr(DisplayYear(referenceYear));
      r.nothingToDo = true;
      return;
    }
    ProcessUncloseCompany(r);
  });
}

}  // namespace tw
