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

// Where a rate stands, as a refusal names it: the pool (or the one rate of every pool) and
// the period.
String RatePlace(const WorkbookGrid& grid, Long row, Long col) {
  const String heading = Trim(grid.TextRC(4, col));
  const String name = Trim(grid.TextRC(3, col));
  String place = "for ";
  if (heading.empty() || heading == "Rate") {
    place += "the rate of every pool";
  } else {
    place += heading + (name.empty() ? String() : " (" + name + ")");
  }
  return place + ", " + PeriodOfRow(grid, row);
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
  // Row 4 heads the pools' columns: the rates loader reads from it the pool of each column.
  if (row == 4 && col >= 2) {
    if (g.UnicapMode != UnicapOneRate) return ReadPoolHeadingEntry(grid, row, col, entry, 5, g.PoolCount);
    // One rate for every pool: the loader reads column B whatever heads it.
    if (!ReadPoolHeading(entry, g.PoolCount).refused) return {String(), {}, true};
    return {"The heading \"" + entry + "\" in cell " + GridColumnLetters(col) +
                "4 is not taken: it names no one pool. " + kPoolHeadingRule + " The cell keeps its value.",
            {}};
  }
  if (row == 4) return {String(), {}, true};
  if (row < 5 || col < 2 || Trim(entry).empty()) return {};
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
  switch (grid.CellTypeRC(row, col)) {
    case GridCellType::kText:
      return ReadUccRateEntry(grid, row, col, grid.TextRC(row, col));
    case GridCellType::kNumber: {
      // A number the workbook stores meets the rule a typed rate meets: a fraction from 0 to 1.
      const Double value = grid.NumberRC(row, col);
      if (value >= 0 && value <= 1) return {String(), value + 0.0};
      return {EntryNotTaken(Format(value), RatePlace(grid, row, col), kRateTakes), {}};
    }
    default:
      return {};
  }
}

UccRowDeletion PlanUccRowDeletion(const WorkbookGrid& grid) {
  UccRowDeletion plan;
  const std::vector<GridRange>& ranges = grid.SelectionRanges();
  if (ranges.empty()) return plan;
  const GridRange& range = ranges.front();
  // A whole-column selection takes every row.
  plan.first = range.row1 < 1 ? 1 : std::min(range.row1, range.row2);
  plan.last = range.row1 < 1 ? grid.MaxRow() : std::min(std::max(range.row1, range.row2), grid.MaxRow());
  if (plan.first < 5) {
    plan.refusal = "Row " + std::to_string(plan.first) +
                   " holds the sheet's titles or the pools' headings, which stay where they are. Nothing was deleted.";
    return plan;
  }
  if (plan.last < plan.first) plan.last = plan.first;
  const String periods = plan.first == plan.last
                             ? PeriodOfRow(grid, plan.first)
                             : PeriodOfRow(grid, plan.first) + " to " + PeriodOfRow(grid, plan.last);
  plan.question = "Delete Row clears the UNICAP rates of " + periods +
                  ". The rows stay where they are, so that every other period keeps its own rates. Clear these "
                  "rates?";
  return plan;
}

void ClearUccRates(WorkbookGrid& grid, Long first, Long last) {
  if (first <= last && grid.MaxCol() >= 2) grid.ClearCells(first, 2, last, grid.MaxCol(), kClearValues);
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
