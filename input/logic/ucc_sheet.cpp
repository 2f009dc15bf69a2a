#include "input/logic/ucc_sheet.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/files/company_transaction.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/heading_widths.h"
#include "platform/gridio/workbook_io.h"
#include "workbook/export/unicap_rates_export.h"
#include "workbook/import/unicap_rates_import.h"

namespace tw {
namespace {

constexpr const char* kNotSavedTitle = "UNICAP RATES NOT SAVED";

bool Blank(const String& text) { return Trim(text).empty(); }

String CompanyFile(const String& name) {
  const String found = FindEntryNoCase(g.DiskDriveDefault, name);
  return JoinPath(g.DiskDriveDefault, found.empty() ? name : found);
}

Long NamedPoolCount() {
  Long n = 0;
  for (Integer p = 1; p <= g.PoolCount; ++p) {
    if (!Blank(g.PoolName(p))) ++n;
  }
  return n;
}

Integer WorkbookFileType() { return g.SaveFileType == kFileTypeExcel95 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault; }

void PlaceCursorOnOpenPeriod(WorkbookGrid& grid) {
  const Long row = std::min<Long>(g.PeriodsClosed + 5, grid.MaxRow());
  grid.SetSelection(row, 2, row, 2);
  grid.PlaceActiveCell(row, 2);
  grid.ScrollToActiveCell();
}

// A rate cell as stored (a number, or a text of an older or a foreign workbook) read by the
// rate's rule (ReadUccRateCell): taken, the cell keeps the number read; refused, the cell
// keeps what it holds and `refused` gets the cell and why.
void ReadStoredRate(WorkbookGrid& grid, Long row, Long col, std::vector<String>& refused) {
  if (row < 5 || col < 2) return;
  const CellEntryReading read = ReadUccRateCell(grid, row, col);
  if (!read.problem.empty()) {
    refused.push_back("Cell " + GridColumnLetters(col) + CStr(row) + ": " + read.problem);
  } else if (read.number && grid.CellTypeRC(row, col) == GridCellType::kText) {
    grid.SetNumberRC(row, col, *read.number);
  }
}

// Whose rates a column holds, as the sheet's messages name it: the pool heading it with its
// name ("Pool 2 (MEATS)"), or the one rate of every pool.
String RateColumnOwner(const WorkbookGrid& grid, Long col) {
  const String heading = Trim(grid.TextRC(4, col));
  const String name = Trim(grid.TextRC(3, col));
  if (heading.empty() || heading == "Rate") return "the rate of every pool";
  return heading + (name.empty() ? String() : " (" + name + ")");
}

// Where a rate stands, as a refusal names it: the pool (or the one rate of every pool) and
// the period.
String RatePlace(const WorkbookGrid& grid, Long row, Long col) {
  return "for " + RateColumnOwner(grid, col) + ", " + PeriodOfRow(grid, row);
}

// The first selected block's rows or columns, a whole row or column reaching across the sheet.
struct SelectedLines {
  Long first = 0, last = 0;
};
SelectedLines SelectedLinesOf(const WorkbookGrid& grid, bool columns) {
  const std::vector<GridRange>& ranges = grid.SelectionRanges();
  if (ranges.empty()) return {};
  const GridRange& range = ranges.front();
  const Long a = columns ? range.col1 : range.row1;
  const Long b = columns ? range.col2 : range.row2;
  const Long max = columns ? grid.MaxCol() : grid.MaxRow();
  // A whole row selected takes every column, and a whole column every row.
  if (a < 1) return {1, max};
  SelectedLines lines{std::min(a, b), std::min(std::max(a, b), max)};
  if (lines.last < lines.first) lines.last = lines.first;
  return lines;
}

// The periods of the rows from `first` to `last` holding a value in column `col`: "period X",
// "periods X to Y", or "" when none does.
String PeriodsWithRates(const WorkbookGrid& grid, Long col, Long first, Long last) {
  Long from = 0, to = 0;
  for (Long r = first; r <= last; ++r) {
    const GridCell* cell = grid.CurrentSheetData().Cell(r, col);
    if (cell == nullptr || !cell->HasValue()) continue;
    if (from == 0) from = r;
    to = r;
  }
  if (from == 0) return String();
  const auto label = [&](Long r) {
    const String l = Trim(grid.TextRC(r, 1));
    return l.empty() ? "row " + std::to_string(r) : l;
  };
  return from == to ? PeriodOfRow(grid, from) : "periods " + label(from) + " to " + label(to);
}

// Why an entry in the sheet's own cells (the titles and pools' names of rows 1 to 3, "Period"
// and the period labels of column A) is refused: the screen writes them from the company
// setup at every opening, and what is typed over them would be saved as the sheet's. An entry
// the cell holds already is taken. "" for any other cell.
String OwnCellProblem(const WorkbookGrid& grid, Long row, Long col, const String& entry) {
  if (!(row <= 3 || col == 1)) return String();
  if (Trim(entry) == Trim(grid.TextRC(row, col))) return String();
  const String cell = GridColumnLetters(col) + std::to_string(row);
  const String what =
      row <= 3 ? String("rows 1 to 3 hold the sheet's titles and the pools' names, which the screen writes from the "
                        "company setup")
               : row == 4 ? String("column A heads the periods' labels")
                          : "column A holds the label of " + PeriodOfRow(grid, row) +
                                ", as the company setup names the period (a period's rates are found by its row)";
  const String said = Trim(entry).empty() ? "Cell " + cell + " is not emptied: "
                                          : "The entry \"" + entry + "\" in cell " + cell + " is not taken: ";
  return said + what + ". The cell keeps its value.";
}

constexpr const char* kRateTakes = "A UNICAP rate is typed as a fraction from 0 to 1: 0.045 for a rate of 4.5 percent.";

// Puts back a cell as the workbook held it: a number, or a text.
void PutStoredCell(WorkbookGrid& grid, Long row, Long col, const GridCell& cell) {
  if (cell.type == GridCellType::kNumber) {
    grid.SetNumberRC(row, col, cell.number);
  } else {
    grid.SetTextRC(row, col, cell.text);
  }
}

// A column of the sheet as the workbook held it: its heading, pool name and every cell
// below, put back as they were.
struct KeptColumn {
  String heading, name;
  std::vector<std::pair<Long, GridCell>> cells;
};

String RefusedRatesText(const std::vector<String>& refused) {
  String text;
  for (const String& r : refused) text += "\r\n\r\n" + r;
  return text;
}

}  // namespace

String UccRatesPath() { return CompanyFile(kUccRatesFileName); }
String UccRatesBackupPath() { return CompanyFile(kUccRatesBackupName); }

bool OpenUccSheet(WorkbookGrid& grid, ExcelFileGrid& spread) {
  bool ok = true;
  // The text rates of the workbook the rule refuses: shown as written, and named.
  std::vector<String> refused;
  // The pool headings of the workbook that name no one pool ("2.6"): their columns are left.
  std::vector<String> headings;
  try {
    const String path = UccRatesPath();
    const FileLookup look = LookForFile(path);
    if (look.is == FileIs::kNotToBeLookedFor) {
      // It may be there in another case: no rates of the company setup stand in for it.
      ok = false;
      MsgBox("The UNICAP rates workbook " + path + " cannot be read: " + look.refusal +
                 ". The screen shows no rates.",
             vbOKOnly + vbExclamation, "UNICAP RATES");
    } else if (look.is == FileIs::kThere) {
      if (spread.ImportWorkbook(path)) {
        ImportUnicapRates(spread, grid);
      } else {
        ok = false;
        MsgBox("The UNICAP rates workbook " + path + " could not be read: " + spread.LastError() +
                   " The screen shows no rates; saving would replace the workbook.",
               vbOKOnly + vbExclamation, "UNICAP RATES");
      }
    } else {
      for (long i = g.PeriodUnicapRate.LBound(); i <= g.PeriodUnicapRate.UBound(); ++i) {
        if (g.PeriodUnicapRate(i) > 0) grid.SetNumberRC(i + 4, 2, g.PeriodUnicapRate(i));
      }
    }

    grid.SetSheetName(grid.Sheet(), kUccRatesSheetName);
    grid.SetTextRC(1, 1, g.CompanyName);
    grid.SetTextRC(2, 1, "UNICAP RATES SCREEN");
    grid.SetSelection(1, 1, 4, grid.MaxCol());
    grid.SetSelectionFontBold(true);
    grid.SetShowColHeading(false);
    grid.SetShowRowHeading(false);

    // Rates per pool, and for a company without a UNICAP mode yet the same: its pools are
    // shown whatever mode it takes later (the one-rate layout keeps column B).
    const bool perPool = g.UnicapMode != UnicapOneRate;
    grid.SetMaxRow(g.PeriodName.UBound() + 4);
    grid.SetMaxCol(perPool ? 101 : 5);
    grid.SetFrozenRowCount(4);
    grid.SetGridOptionI(true);
    grid.SetSheetTabsMode(0);
    const Long maxRow = grid.MaxRow();
    grid.SetSelection(5, 2, maxRow, grid.MaxCol());
    grid.SetNumberFormat("#.00000000");
    for (Long c = 1; c <= grid.MaxCol(); ++c) grid.SetColWidth(c, 2500);
    grid.SetColWidth(1, 2600);
    for (Long p = 1; p <= kMaxPeriods; ++p) grid.SetTextRC(p + 4, 1, g.PeriodName(p));

    if (g.UnicapMode == UnicapOneRate) {
      for (Long r = 3; r <= maxRow; ++r) {
        for (Long c = 3; c <= grid.MaxCol(); ++c) {
          if (!Blank(grid.TextRC(r, c))) grid.SetTextRC(r, c, "");
        }
      }
      grid.SetTextRC(3, 2, "");
      grid.SetEntryRC(4, 2, "Rate");
      for (Long r = 5; r <= maxRow; ++r) ReadStoredRate(grid, r, 2, refused);
    }
    grid.SetEntryRC(4, 1, "Period");

    if (perPool) {
      Long highest = 0;
      for (Long c = grid.MaxCol(); c >= 2; --c) {
        if (!Blank(grid.TextRC(4, c))) {
          highest = c;
          break;
        }
      }
      g.ResizePoolUnicapRate();
      // A rate the rule refuses goes with its pool's column as the workbook holds it.
      std::map<std::pair<Integer, Long>, GridCell> heldAsStored;
      // The columns whose heading names no one pool, a pool the company lacks or a pool an
      // earlier column heads: shown as they are after the pools' columns, so that no save
      // drops their rates.
      std::vector<KeptColumn> kept;
      for (Long c = 2; c <= highest; ++c) {
        const String text = grid.TextRC(4, c);
        if (String why = PoolHeadingProblem(grid, 4, c, text, g.PoolCount); !why.empty()) {
          headings.push_back("Cell " + GridColumnLetters(c) + "4: \"" + Trim(text) + "\": " + why);
          KeptColumn column{text, grid.TextRC(3, c), {}};
          for (Long r = 5; r <= maxRow; ++r) {
            if (const GridCell* cell = grid.CurrentSheetData().Cell(r, c); cell != nullptr && cell->HasValue()) {
              column.cells.emplace_back(r, *cell);
            }
          }
          kept.push_back(std::move(column));
          continue;
        }
        const PoolHeading heading = ReadPoolHeading(text, g.PoolCount);
        if (heading.pool < 1) continue;
        const Integer n = static_cast<Integer>(heading.pool);
        for (Long r = 5; r <= maxRow && r - 4 <= kMaxPeriods; ++r) {
          if (!Blank(g.PoolName(n))) {
            const size_t before = refused.size();
            ReadStoredRate(grid, r, c, refused);
            if (refused.size() != before) {
              heldAsStored.emplace(std::pair{n, r}, *grid.CurrentSheetData().Cell(r, c));
              continue;
            }
          }
          g.PoolUnicapRate(n, r - 4) = grid.NumberRC(r, c);
        }
      }
      Long c = 1;
      for (Integer n = 1; n <= g.PoolCount; ++n) {
        if (Blank(g.PoolName(n))) continue;
        ++c;
        grid.SetTextRC(4, c, "Pool " + std::to_string(n));
        grid.SetTextRC(3, c, Trim(g.PoolName(n)));
        if (highest > 0) {
          for (Long r = 5; r <= maxRow && r - 4 <= kMaxPeriods; ++r) {
            const Double rate = g.PoolUnicapRate(n, r - 4);
            const auto held = heldAsStored.find({n, r});
            if (held != heldAsStored.end()) {
              PutStoredCell(grid, r, c, held->second);
            } else if (rate != 0) {
              grid.SetNumberRC(r, c, rate);
            } else {
              grid.SetTextRC(r, c, String());
            }
          }
        }
      }
      // The columns kept as they are, and nothing of the workbook beyond them.
      const Long lastShown = c + static_cast<Long>(kept.size());
      for (Long k = c + 1; k <= std::max(highest, lastShown); ++k) {
        for (Long r = 3; r <= maxRow; ++r) grid.SetTextRC(r, k, String());
      }
      for (const KeptColumn& column : kept) {
        ++c;
        grid.SetTextRC(4, c, column.heading);
        grid.SetTextRC(3, c, column.name);
        for (const auto& [r, cell] : column.cells) PutStoredCell(grid, r, c, cell);
      }
      grid.SetMaxCol(std::max<Long>(c, 5));
      // The pool names over the rate columns show whole ("HARDWARE", not "HARDWAR").
      WidenColumnsToTheirHeadings(grid, 3, 3, grid.MaxCol());
      WidenLastColumnForRunOnTexts(grid, 3, 3, grid.MaxCol());
    }
    grid.SetRowHeightAt(4, 254);
    PlaceCursorOnOpenPeriod(grid);
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    LogTrace(" frmUCC load: " + e.Description());
    ok = false;
  }
  if (!headings.empty()) {
    MsgBox("The UNICAP rates workbook " + UccRatesPath() +
               " heads columns with a text that names no one pool, a pool the company lacks or a pool an earlier "
               "column heads. Those columns are shown as they are after the pools' columns; Exit and Save saves the "
               "rates once each heading is corrected or its column deleted. " +
               kPoolHeadingRule + RefusedRatesText(headings),
           vbOKOnly + vbExclamation, "UNICAP RATES");
  }
  if (!refused.empty()) {
    MsgBox("The UNICAP rates workbook " + UccRatesPath() +
               " holds rates that are no UNICAP rate. They are shown as the workbook holds them; Exit and Save "
               "saves the rates once each is corrected." +
               RefusedRatesText(refused),
           vbOKOnly + vbExclamation, "UNICAP RATES");
  }
  return ok;
}

CellEntryReading ReadUccRateEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry) {
  // The titles, the pools' names and the labels column are the screen's own.
  if (row <= 3 || col == 1) {
    if (String problem = OwnCellProblem(grid, row, col, entry); !problem.empty()) return {std::move(problem), {}};
    return {String(), {}, true};
  }
  // Row 4 heads the pools' columns: the rates loader reads from it the pool of each column.
  if (row == 4 && col >= 2) {
    if (g.UnicapMode != UnicapOneRate) return ReadPoolHeadingEntry(grid, row, col, entry, 5, g.PoolCount);
    // One rate for every pool: the loader reads column B whatever heads it.
    if (!ReadPoolHeading(entry, g.PoolCount).refused) return {String(), {}, true};
    return {"The heading \"" + entry + "\" in cell " + GridColumnLetters(col) +
                "4 is not taken: it names no one pool. " + kPoolHeadingRule + " The cell keeps its value.",
            {}};
  }
  if (Trim(entry).empty()) return {};
  const String place = RatePlace(grid, row, col);
  // Read once, by the reading of the other rate and complement cells (a lone "." is 0 there
  // too); a percentage is read only to be refused in the rate's own words.
  const NumberEntry n = ReadInputsNumber(entry, true);
  if (n.number && n.percent) return {EntryNotTaken(entry, place, kRateTakes), {}};
  if (String problem = NumberEntryProblemAt(n, entry, place, false, kRateTakes); !problem.empty()) {
    return {std::move(problem), {}};
  }
  if (!(n.value >= 0 && n.value <= 1)) return {EntryNotTaken(entry, place, kRateTakes), {}};
  return {String(), n.value + 0.0};  // no negative zero
}

CellEntryReading ReadUccRateCell(const WorkbookGrid& grid, Long row, Long col) {
  return ReadStoredValueCell(
      grid, row, col, [&](const String& text) { return ReadUccRateEntry(grid, row, col, text); },
      [&](Double value) -> CellEntryReading {
        // A number the workbook stores meets the rule a typed rate meets: a fraction from 0 to 1.
        if (value >= 0 && value <= 1) return {String(), value + 0.0};
        return {EntryNotTaken(Format(value), RatePlace(grid, row, col), kRateTakes), {}};
      });
}

UccDeletion PlanUccRowDeletion(const WorkbookGrid& grid) {
  UccDeletion plan;
  if (grid.SelectionRanges().empty()) return plan;
  const SelectedLines rows = SelectedLinesOf(grid, false);
  plan.first = rows.first;
  plan.last = rows.last;
  if (plan.first < 5) {
    plan.refusal = "Row " + std::to_string(plan.first) +
                   " holds the sheet's titles or the pools' headings, which stay where they are. Nothing was deleted.";
    return plan;
  }
  const String periods = plan.first == plan.last
                             ? PeriodOfRow(grid, plan.first)
                             : PeriodOfRow(grid, plan.first) + " to " + PeriodOfRow(grid, plan.last);
  plan.question = "Delete Row clears the UNICAP rates of " + periods +
                  ". The rows stay where they are, so that every other period keeps its own rates. Clear these "
                  "rates?";
  return plan;
}

UccDeletion PlanUccColumnDeletion(const WorkbookGrid& grid) {
  UccDeletion plan;
  if (grid.SelectionRanges().empty()) return plan;
  const SelectedLines cols = SelectedLinesOf(grid, true);
  plan.firstCol = cols.first;
  plan.lastCol = cols.last;
  if (plan.firstCol < 2) {
    plan.refusal =
        "Column A holds the sheet's titles and the periods' labels, which stay where they are. Nothing was deleted.";
    return plan;
  }
  plan.first = 5;
  plan.last = grid.MaxRow();
  // Each column's rates, named by whose they are and the periods they are for.
  String cleared;
  for (Long c = plan.firstCol; c <= plan.lastCol; ++c) {
    const String heading = Trim(grid.TextRC(4, c));
    const bool headsNoPool = g.UnicapMode != UnicapOneRate && !heading.empty() &&
                             !PoolHeadingProblem(grid, 4, c, grid.TextRC(4, c), g.PoolCount).empty();
    const String periods = PeriodsWithRates(grid, c, plan.first, plan.last);
    if (headsNoPool) plan.headingsCleared.push_back(c);
    if (periods.empty() && !headsNoPool) continue;
    String what;
    if (headsNoPool) {
      what = "column " + GridColumnLetters(c) + ", headed \"" + heading + "\", which heads no pool of the company's: " +
             (periods.empty() ? String("its heading") : "its rates for " + periods + " and its heading");
    } else {
      what = "the UNICAP rates of " + RateColumnOwner(grid, c) + " for " + periods;
    }
    cleared += (cleared.empty() ? "" : "; ") + what;
  }
  if (cleared.empty()) {
    plan.refusal = "Column " + GridColumnLetters(plan.firstCol) +
                   (plan.lastCol > plan.firstCol ? " to " + GridColumnLetters(plan.lastCol) + " hold" : " holds") +
                   " no UNICAP rate. Nothing was deleted.";
    return plan;
  }
  plan.question = "Delete Column clears " + cleared +
                  ". The columns stay where they are, with the pools' headings, the titles and the periods' labels, "
                  "so that every other pool keeps its own rates. Clear these rates?";
  return plan;
}

void ClearUccRates(WorkbookGrid& grid, Long first, Long last) {
  UccDeletion plan;
  plan.first = first;
  plan.last = last;
  ClearUccRates(grid, plan);
}

void ClearUccRates(WorkbookGrid& grid, const UccDeletion& plan) {
  const Long lastCol = plan.lastCol > 0 ? std::min(plan.lastCol, grid.MaxCol()) : grid.MaxCol();
  if (plan.first <= plan.last && plan.firstCol <= lastCol) {
    grid.ClearCells(plan.first, plan.firstCol, plan.last, lastCol, kClearValues);
  }
  for (Long c : plan.headingsCleared) grid.ClearCells(3, c, 4, c, kClearValues);
}

String UccInsertRefusal(const WorkbookGrid& grid, Long row1, Long col1, Long row2, Long col2, int shift) {
  const int mode = shift & 0xF;
  const bool wholeRows = col1 < 1;
  const bool wholeCols = row1 < 1;
  const bool down = mode == kShiftRows || mode == kShiftVertical;
  const Long by = down ? row2 - row1 + 1 : col2 - col1 + 1;
  // With rates per pool an entire column carries its heading, and so its pool, with it.
  const bool columnsKeepTheirPool = g.UnicapMode != UnicapOneRate && mode == kShiftColumns;
  Long atRow = 0, atCol = 0;
  grid.CurrentSheetData().ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (r < 5 || !cell.HasValue()) return;
    const bool moves = down ? r >= row1 && (wholeRows || (c >= col1 && c <= col2))
                            : c >= col1 && (wholeCols || (r >= row1 && r <= row2));
    if (!moves || (columnsKeepTheirPool && c >= 2)) return;
    if (atRow == 0 || r < atRow || (r == atRow && c < atCol)) {
      atRow = r;
      atCol = c;
    }
  });
  if (atRow == 0) return String();
  const Long toRow = down ? atRow + by : atRow;
  const Long toCol = down ? atCol : atCol + by;
  const String what = atCol == 1 ? "the label of " + PeriodOfRow(grid, atRow) : "the rate " + RatePlace(grid, atRow, atCol);
  return "Insert would move cell " + GridColumnLetters(atCol) + CStr(atRow) + ", " + what + ", to cell " +
         GridColumnLetters(toCol) + CStr(toRow) + (down ? ", " + PeriodOfRow(grid, toRow) : String()) +
         ". A period's UNICAP rates are found by the period's row and each rate's pool by its column, so no insert "
         "moves a period's row or a rate to another column. Nothing was inserted.";
}

bool UccSheetIsBlank(const WorkbookGrid& grid) {
  Double sum = 0;
  const GridSheet& sheet = grid.CurrentSheetData();
  const Long maxRow = grid.MaxRow();
  const Long maxCol = grid.MaxCol();
  sheet.ForEachCell([&](Long r, Long c, const GridCell&) {
    if (r >= 1 && r <= maxRow && c >= 2 && c <= maxCol) sum += grid.NumberRC(r, c);
  });
  return sum == 0;
}

UccSaveStatus SaveUccRatesWorkbook(WorkbookGrid& grid, ExcelFileGrid& spread) {
  // A rate cell still holding what the rule refuses (kept as the workbook held it) would be
  // saved as another rate or none, and a column whose heading names no one pool (or a pool
  // another column heads) would give its rates to no pool or the wrong one: the rates are
  // not saved until each is corrected. A text the rule takes is kept as the number it read,
  // which is what the workbook stores.
  std::vector<String> refused;
  if (g.UnicapMode != UnicapOneRate) {
    for (Long c = 2; c <= grid.MaxCol(); ++c) {
      const String heading = grid.TextRC(4, c);
      if (const String why = PoolHeadingProblem(grid, 4, c, heading, g.PoolCount); !why.empty()) {
        refused.push_back("Cell " + GridColumnLetters(c) + "4: the heading \"" + Trim(heading) + "\": " + why + " " +
                          kPoolHeadingRule);
      }
    }
  }
  for (Long r = 5; r <= grid.MaxRow(); ++r) {
    for (Long c = 2; c <= grid.MaxCol(); ++c) ReadStoredRate(grid, r, c, refused);
  }
  if (!refused.empty()) {
    MsgBox("These cells hold what no UNICAP rates sheet keeps. The UNICAP rates were not saved; correct the "
           "cells (or delete a column that heads no pool) and save again." +
               RefusedRatesText(refused),
           vbOKOnly + vbExclamation, kNotSavedTitle);
    return UccSaveStatus::kFailed;
  }
  if (UccSheetIsBlank(grid)) {
    if (MsgBox("Click Yes to save blank sheet.", vbYesNo + vbDefaultButton2, "BLANK SHEET TO BE SAVED!") != vbYes) {
      return UccSaveStatus::kDeclinedBlank;
    }
  }
  const String path = UccRatesPath();
  // The backup copy and the workbook are written under the company's lock, as every write
  // of a company file is.
  std::unique_ptr<CompanyWriteLock> lock;
  try {
    lock = LockCompanyForWrite(ParentPath(path));
    if (FileExists(path)) CopyFileAtomic(path, UccRatesBackupPath());
  } catch (const CompanyBusyError& e) {
    MsgBox(String(e.what()) + " The UNICAP rates were not saved; the screen stays open.", vbOKOnly + vbExclamation,
           kNotSavedTitle);
    return UccSaveStatus::kFailed;
  } catch (const BasicError& e) {
    MsgBox("The backup copy " + UccRatesBackupPath() + " could not be made: " + e.Description() +
               ". The UNICAP rates were not saved; the screen stays open.",
           vbOKOnly + vbExclamation, kNotSavedTitle);
    return UccSaveStatus::kFailed;
  }
  ExportUnicapRates(grid, spread);
  // The workbook's sheet is named for what it holds (not "Sheet1").
  spread.SetSheetName(kUccRatesSheetName);
  spread.SetSpreadOption97(false);
  if (!spread.ExportWorkbook(path, String(), 0)) {
    MsgBox("The UNICAP rates could not be saved to " + path + ": " + spread.LastError() +
               " The file keeps its previous contents and the screen stays open.",
           vbOKOnly + vbExclamation, kNotSavedTitle);
    return UccSaveStatus::kFailed;
  }
  return UccSaveStatus::kSaved;
}

bool SaveUccSheetAsShown(const WorkbookGrid& grid) {
  const String path = UccRatesPath();
  try {
    const auto lock = LockCompanyForWrite(ParentPath(path));
    WriteWorkbook(grid, path, WorkbookFileType());
    return true;
  } catch (const CompanyBusyError& e) {
    MsgBox(String(e.what()) + " The UNICAP rates were not saved; the screen stays open.", vbOKOnly + vbExclamation,
           kNotSavedTitle);
    return false;
  } catch (const BasicError& e) {
    MsgBox("The UNICAP rates could not be saved to " + path + ": " + e.Description() +
               ". The file keeps its previous contents and the screen stays open.",
           vbOKOnly + vbExclamation, kNotSavedTitle);
    return false;
  }
}

bool WithUnicapButtonsVisible() {
  try {
    // A file that could not be looked for (a folder that cannot be listed) may be there: the
    // buttons stay, and the read says why it cannot be made.
    return FileMayExist(UccRatesPath()) &&
           FileMayExist(CompanyFileOfStoredName(g.WherePath + "Bhist.dat", g.DiskDriveDefault, false));
  } catch (const std::exception&) {
    return false;
  }
}

void SetupUccPrint(WorkbookGrid& grid) {
  const Long named = NamedPoolCount();
  const Long d = UCase(grid.TextRC(3, 1)).find("DATA PATH") != String::npos ? 1 : 0;
  Long width = 0;
  if (g.UnicapMode == UnicapMultipleRates) {
    width = named + 1;
  } else {
    width = grid.MaxCol() < 10 ? grid.MaxCol() : 6;
    if (width == 6) {
      Long a = 0;
      for (Long row : {4 + d, 3 + d}) {
        for (Long c = grid.MaxCol(); c >= 2; --c) {
          if (!Blank(grid.TextRC(row, c))) {
            a = c;
            break;
          }
        }
        if (a > 0) break;
      }
      if (a > 6) width = a;
    }
  }
  if (width < 5) width = 5;

  const Long top = std::min<Long>(g.PeriodName.UBound() + 4, grid.MaxRow());
  Long last = 0;
  for (Long c = 2; c <= width; ++c) {
    for (Long r = top; r >= 5; --r) {
      if (grid.NumberRC(r, c) > 0) {
        last = std::max(last, r);
        break;
      }
    }
  }
  last += 2;
  if (last < 5) last = grid.MaxRow();

  grid.SetPageOptionB(false);
  grid.SetPageOptionE(false);
  grid.SetPageMarginLeft(0.5);
  grid.SetPageMarginRight(0.5);
  grid.SetPageMarginTop(0.5);
  grid.SetPageMarginBottom(0.5);
  grid.SetFooterMargin(0.3);
  grid.SetPageFooterText(g.PrintDataPath == 1 ? "&L" + String("Data path:") + g.DiskDriveDefault : String());
  grid.SetPageHeaderText("");
  grid.SetLandscapePages(width > 15 && width > g.PeriodsClosed);
  grid.SetSelection(1, 1, last, width);
  grid.UseSelectionAsPrintRange();
  grid.FitPrintToPages(400, true, 1, 1);
  PlaceCursorOnOpenPeriod(grid);
  GridPageSetup setup = grid.PageSetupObject();
  setup.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  grid.ApplyPageSetup(setup);
  grid.SetPrintJobName(g.ReportFilePrefix + "ReportUNICAPRates");
}

}  // namespace tw
