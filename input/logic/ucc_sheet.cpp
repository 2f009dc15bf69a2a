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

// Whether (row, col) is a rate cell holding a text: one of an older or a foreign workbook,
// which the import keeps as written for the rate's rule to read.
bool WrittenRate(const WorkbookGrid& grid, Long row, Long col) {
  return row >= 5 && col >= 2 && grid.CellTypeRC(row, col) == GridCellType::kText && !Blank(grid.TextRC(row, col));
}

// A text rate read by the rate's rule (ReadUccRateEntry): taken, the cell keeps the number
// read; refused, the cell keeps what was written and `refused` gets the cell and why.
void ReadWrittenRate(WorkbookGrid& grid, Long row, Long col, std::vector<String>& refused) {
  if (!WrittenRate(grid, row, col)) return;
  const CellEntryReading read = ReadUccRateEntry(grid, row, col, grid.TextRC(row, col));
  if (read.number) {
    grid.SetNumberRC(row, col, *read.number);
  } else if (!read.problem.empty()) {
    refused.push_back("Cell " + GridColumnLetters(col) + CStr(row) + ": " + read.problem);
  }
}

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

    const Long named = NamedPoolCount();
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
      for (Long r = 5; r <= maxRow; ++r) ReadWrittenRate(grid, r, 2, refused);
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
      // A text rate the rule refuses goes with its pool's column as written.
      std::map<std::pair<Integer, Long>, String> written;
      if (highest > 0) {
        for (Long c = 2; c <= highest; ++c) {
          const PoolHeading heading = ReadPoolHeading(grid.TextRC(4, c), g.PoolCount);
          if (heading.refused) {
            headings.push_back("Cell " + GridColumnLetters(c) + "4: \"" + Trim(grid.TextRC(4, c)) + "\"");
            continue;
          }
          if (heading.pool < 1) continue;
          const Integer n = static_cast<Integer>(heading.pool);
          for (Long r = 5; r <= maxRow && r - 4 <= kMaxPeriods; ++r) {
            if (!Blank(g.PoolName(n))) ReadWrittenRate(grid, r, c, refused);
            if (g.PoolUnicapRate(n, r - 4) != 0) continue;
            if (WrittenRate(grid, r, c)) {
              written.try_emplace({n, r}, grid.TextRC(r, c));
            } else {
              g.PoolUnicapRate(n, r - 4) = grid.NumberRC(r, c);
            }
          }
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
            const auto kept = written.find({n, r});
            if (rate != 0) {
              grid.SetNumberRC(r, c, rate);
            } else {
              grid.SetTextRC(r, c, kept != written.end() ? kept->second : String());
            }
          }
        }
      }
      grid.SetMaxCol(std::max<Long>(named + 1, 5));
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
               " heads columns with a text that names no one pool. Their rates are not shown, and Exit and Save "
               "leaves them out of the workbook. " + kPoolHeadingRule + RefusedRatesText(headings),
           vbOKOnly + vbExclamation, "UNICAP RATES");
  }
  if (!refused.empty()) {
    MsgBox("The UNICAP rates workbook " + UccRatesPath() +
               " holds rates written as text that are no UNICAP rate. They are shown as written; Exit and Save "
               "saves the rates once each is corrected." +
               RefusedRatesText(refused),
           vbOKOnly + vbExclamation, "UNICAP RATES");
  }
  return ok;
}

CellEntryReading ReadUccRateEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry) {
  // Row 4 heads the pools' columns: the rates loader reads from it the pool of each column.
  if (row == 4) return ReadPoolHeadingEntry(row, col, entry);
  if (row < 5 || col < 2 || Trim(entry).empty()) return {};
  const String heading = Trim(grid.TextRC(4, col));
  const String name = Trim(grid.TextRC(3, col));
  String place = "for ";
  if (heading.empty() || heading == "Rate") {
    place += "the rate of every pool";
  } else {
    place += heading + (name.empty() ? String() : " (" + name + ")");
  }
  place += ", " + PeriodOfRow(grid, row);
  constexpr const char* kRateTakes =
      "A UNICAP rate is typed as a fraction from 0 to 1: 0.045 for a rate of 4.5 percent.";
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
  // A rate cell still holding a text the rule refuses (kept as the workbook wrote it) would be
  // saved as no rate: the rates are not saved until it is corrected. A text the rule takes
  // is kept as the number it read, which is what the workbook stores.
  std::vector<String> refused;
  for (Long r = 5; r <= grid.MaxRow(); ++r) {
    for (Long c = 2; c <= grid.MaxCol(); ++c) ReadWrittenRate(grid, r, c, refused);
  }
  if (!refused.empty()) {
    MsgBox("These rates are written as text that is no UNICAP rate. The UNICAP rates were not saved; correct the "
           "cells and save again." +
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
