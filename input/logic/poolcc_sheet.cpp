#include "input/logic/poolcc_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "core/files/company_transaction.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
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

namespace tw {
namespace {

// The value of a piece of text: its leading number, blanks skipped, rounded to an Integer.
Integer PieceValue(std::string_view text) { return CInt(Val(text)); }

Integer CenturyRule(long year) {
  if (year < 100) year += year < 40 ? 2000 : 1900;
  if (year < 1940) year += 100;
  return CheckInteger(year);
}

bool Blank(const String& text) { return Trim(text).empty(); }

void WriteHeadings(WorkbookGrid& grid) {
  grid.SetEntryRC(5, 1, "Period");
  Long c = 1;
  for (Integer n = 1; n <= g.PoolCount; ++n) {
    if (Blank(g.PoolName(n))) continue;
    ++c;
    grid.SetEntryRC(4, c, g.PoolName(n));
    grid.SetEntryRC(5, c, "Pool " + std::to_string(n));
  }
}

void WriteLabel(WorkbookGrid& grid, Long period) {
  const Long row = period + 5;
  grid.SetEntryRC(row, 1, g.PeriodName(period));
  const String entry = grid.EntryRC(row, 1);
  if (entry.find('/') != String::npos || entry.find('-') != String::npos) {
    grid.SetSelection(row, 1, row, 1);
    grid.SetNumberFormat("m/d/yyyy");
  }
}

String Upper(const String& s) { return UCase(s); }

// The headings of row 5 (columns 2 on) the pool heading's rule refuses among the others
// (PoolHeadingProblem: no one pool, a pool the company lacks, a pool an earlier column
// heads), each as "Cell C5: "?": why".
std::vector<String> RefusedPoolCCHeadings(const WorkbookGrid& grid) {
  std::vector<String> refused;
  for (Long c = 2; c <= grid.MaxCol(); ++c) {
    const String heading = grid.TextRC(5, c);
    if (const String why = PoolHeadingProblem(grid, 5, c, heading, g.PoolCount); !why.empty())
      refused.push_back("Cell " + GridColumnLetters(c) + "5: \"" + Trim(heading) + "\": " + why);
  }
  return refused;
}

// The complements of the sheet (rows 6 on, columns 2 on) as a typed one is read
// (ReadPoolCCCell), each refused as "Cell B11: why"; with `store` (the grid itself), a text
// the rule takes keeps the number it read.
std::vector<String> RefusedPoolCCValues(const WorkbookGrid& grid, WorkbookGrid* store) {
  std::vector<String> refused;
  std::vector<std::pair<std::pair<Long, Long>, Double>> taken;
  grid.CurrentSheetData().ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (r < 6 || c < 2 || r > grid.MaxRow() || c > grid.MaxCol() || !cell.HasValue()) return;
    const CellEntryReading read = ReadPoolCCCell(grid, r, c);
    if (!read.problem.empty()) {
      refused.push_back("Cell " + GridColumnLetters(c) + CStr(r) + ": " + read.problem);
    } else if (read.number && cell.type == GridCellType::kText) {
      taken.push_back({{r, c}, *read.number});
    }
  });
  if (store != nullptr) {
    for (const auto& [at, number] : taken) store->SetNumberRC(at.first, at.second, number);
  }
  return refused;
}

String CellsText(const std::vector<String>& cells) {
  String text;
  for (const String& cell : cells) text += "\r\n\r\n" + cell;
  return text;
}

}  // namespace

Integer PeriodLabelYear(const String& s) {
  char sep = 0;
  if (s.find('-') != String::npos) {
    sep = '-';
  } else if (s.find('/') != String::npos) {
    sep = '/';
  }
  if (sep == 0) {
    const String tail = s.size() >= 2 ? s.substr(s.size() - 2) : s;
    return CenturyRule(static_cast<long>(std::llround(ParseNumber(tail))));
  }
  const size_t f = s.find(sep) + 1;   // 1-based positions
  const size_t l = s.rfind(sep) + 1;
  Integer month = 0;
  if (f >= 3) {
    month = PieceValue(std::string_view(s).substr(f - 3, 2));
  } else if (f == 2) {
    month = PieceValue(std::string_view(s).substr(0, 1));
  }
  Integer year = CenturyRule(PieceValue(std::string_view(s).substr(l)));
  const Integer day = l > f ? PieceValue(std::string_view(s).substr(f, l - f - 1)) : Integer{0};
  if (month == 1 && day >= 1 && day <= 12) year = CheckInteger(static_cast<long>(year) - 1);
  return year;
}

Long TransposedPoolCCHeadingRow(const WorkbookGrid& grid) {
  if (Upper(grid.TextRC(5, 1)).find("POOL") != String::npos) return 5;
  if (Upper(grid.TextRC(4, 1)).find("POOL") != String::npos) return 4;
  return 0;
}

namespace {

// The pool a row of a transposed sheet names in column A: a whole number, as a number cell
// or in digits alone (PoolOfPoolNumber); `pool` -1 for a row that names no pool of the
// company (empty, a label, a pool it lacks), passed over. A number that is not whole
// ("2.6", 2.6) or a text spelt as another number ("$3", "1e0") is refused: it names no one
// pool, and no pool's figures are taken from it.
struct TransposedPoolRow {
  Long pool = -1;
  String problem;
};
TransposedPoolRow TransposedRowPool(const WorkbookGrid& grid, Long r, const String& file) {
  TransposedPoolRow row;
  const String cell = "A" + CStr(r);
  if (grid.CellTypeRC(r, 1) == GridCellType::kNumber) {
    const double number = grid.NumberRC(r, 1);
    if (number != std::floor(number)) {
      row.problem = "The pool cost complements workbook " + file + " names pool \"" + grid.TextRC(r, 1) + "\" in cell " +
                    cell + ", which is no whole number: no pool's cost complements are taken from it.";
    } else if (number >= 0 && number <= g.PoolCount) {
      row.pool = static_cast<Long>(number);
    }
    return row;
  }
  const String text = Trim(grid.TextRC(r, 1));
  if (text.empty()) return row;
  if (text.find_first_not_of('0') == String::npos) {
    row.pool = 0;
  } else if (const long pool = PoolOfPoolNumber(text, g.PoolCount); pool > 0) {
    row.pool = pool;
  } else if (text.find_first_not_of("0123456789") != String::npos && GridSpellsNumber(text)) {
    row.problem = "The pool cost complements workbook " + file + " names pool \"" + text + "\" in cell " + cell +
                  ", which is no pool number (a whole number in digits): no pool's cost complements are taken "
                  "from it.";
  }
  return row;
}

}  // namespace

String ConvertTransposedPoolCC(WorkbookGrid& grid, Long h, const String& file, const String& valueFormat) {
  const Long K = grid.MaxCol();
  const Long R = grid.MaxRow();
  // Every figure is read by its rule before the table or the sheet changes.
  BArray2<Single> table(0, g.PoolCount, 0, kMaxPeriods);

  std::array<Integer, kMaxPeriods + 1> periodYear{};
  for (Long p = 1; p <= kMaxPeriods; ++p) periodYear[static_cast<size_t>(p)] = PeriodLabelYear(Trim(g.PeriodName(p)));
  std::vector<Long> rowPool(static_cast<size_t>(R + 1), -1);
  for (Long r = h + 1; r <= R; ++r) {
    const TransposedPoolRow row = TransposedRowPool(grid, r, file);
    if (!row.problem.empty()) return row.problem;
    if (row.pool < 0 && !Trim(grid.TextRC(r, 1)).empty())
      LogTrace(" ConvertTransposedPoolCC: row " + std::to_string(r) + " names no pool of the company; passed over");
    rowPool[static_cast<size_t>(r)] = row.pool;
  }
  for (Long c = 2; c <= K; ++c) {
    const String heading = Trim(grid.EntryRC(h, c));
    if (heading.empty()) continue;
    const Integer year = PeriodLabelYear(heading);
    for (Long p = 1; p <= kMaxPeriods; ++p) {
      if (periodYear[static_cast<size_t>(p)] != year) continue;
      for (Long r = h + 1; r <= R; ++r) {
        const Long pool = rowPool[static_cast<size_t>(r)];
        if (pool < 0) continue;
        // The complement by the cost complement's rule on the file road, as the current
        // layout's cells are read: a text is read, never taken as 0.
        const GridCellType type = grid.CellTypeRC(r, c);
        if (type == GridCellType::kEmpty || (type == GridCellType::kText && Trim(grid.EntryRC(r, c)).empty())) {
          table(pool, p) = 0;
          continue;
        }
        const InputsFieldReading read =
            type == GridCellType::kNumber
                ? JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kFile, grid.NumberRC(r, c))
                : ReadInputsField(InputsField::kFifoCostComplement, InputsRoad::kFile, grid.EntryRC(r, c));
        if (!read.Taken()) {
          const String shown = type == GridCellType::kNumber ? Format(grid.NumberRC(r, c)) : grid.EntryRC(r, c);
          return "The pool cost complements workbook " + file + " holds \"" + shown + "\" in cell " +
                 GridColumnLetters(c) + CStr(r) + " (pool " + CStr(pool) + ", " + heading +
                 "), which is no cost complement. " + read.rule;
        }
        table(pool, p) = static_cast<Single>(read.value);
      }
    }
  }
  g.PoolCostComplement = table;

  for (Long r = h; r <= R; ++r) {
    for (Long c = 1; c <= K; ++c) grid.SetTextRC(r, c, " ");
  }
  WriteHeadings(grid);
  for (Long p = 1; p <= kMaxPeriods; ++p) {
    WriteLabel(grid, p);
    Long c = 1;
    for (Integer n = 1; n <= g.PoolCount; ++n) {
      if (Blank(g.PoolName(n))) continue;
      ++c;
      const Long row = p + 5;
      grid.SetEntryRC(row, c, CStr(g.PoolCostComplement(n, p)));
      if (grid.NumberRC(row, c) != 0) {
        grid.SetSelection(row, c, row, c);
        grid.SetNumberFormat(valueFormat);
      } else {
        grid.SetTextRC(row, c, "");
      }
    }
  }
  return String();
}

void BuildNewPoolCCSheet(WorkbookGrid& grid) {
  WriteHeadings(grid);
  for (Long p = 1; p <= kMaxPeriods; ++p) WriteLabel(grid, p);
}

String PoolCCTargetOf(const String& companyFolder) { return JoinPath(RTrim(companyFolder), kPoolCCFileName); }

PoolCCOpenResult OpenPoolCCSheet(WorkbookGrid& grid) {
  PoolCCOpenResult result;
  result.target = PoolCCTargetOf(g.DiskDriveDefault);
  try {
    // The company's workbook, else one in the current directory. One that cannot be looked
    // for (a folder that cannot be listed) may be there: no other file stands in for it, and
    // no new one is offered.
    String source;
    const FileLookup own = LookForFile(result.target);
    if (own.is == FileIs::kNotToBeLookedFor) {
      MsgBox("The pool cost complements file " + result.target + " cannot be read: " + own.refusal +
                 ". Nothing is opened and no file is made.",
             vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS");
      g.PoolCCDeclined = 1;  // the screen closes, as when no new file is wanted
      result.status = PoolCCOpenStatus::kDeclined;
      return result;
    }
    const String companyFile = ResolveExistingPath(result.target);
    if (!companyFile.empty() && own.is == FileIs::kThere) {
      source = companyFile;
    } else {
      const String here = ResolveExistingPath(JoinPath(CurrentDirectory(), kPoolCCFileName));
      if (!here.empty() && FileExists(here)) source = here;
    }
    if (source.empty()) {
      // A company that can only be looked at gets no new file: it is refused before the question.
      const String question = "Pool cost complements file(poolcc.xlp) not found.\n\rSelect Yes to Create file.";
      if (RefusedAsReadOnly("MISSING FILE") || MsgBox(question, vbYesNo + vbDefaultButton2, "MISSING FILE") != vbYes) {
        g.PoolCCDeclined = 1;
        result.status = PoolCCOpenStatus::kDeclined;
        return result;
      }
    }

    grid.SetMaxCol(kPoolCCMaxCol);
    grid.SetMaxRow(kPoolCCMaxRow);
    if (!source.empty()) {
      Integer fileType = g.ReadFileType;
      ReadWorkbook(grid, source, fileType);
      g.ReadFileType = fileType;
      if (const Long h = TransposedPoolCCHeadingRow(grid)) {
        grid.SetMaxCol(71);
        grid.SetMaxRow(kPoolCCMaxRow);
        if (const String refused = ConvertTransposedPoolCC(grid, h, source, kPoolCCValueFormat); !refused.empty()) {
          // Nothing is shown of a workbook the screen could only save back with figures lost.
          MsgBox(refused + " Nothing is opened; correct the workbook, or move it aside to start a new one.",
                 vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS");
          g.PoolCCDeclined = 1;
          result.status = PoolCCOpenStatus::kDeclined;
          return result;
        }
      }
      // A heading or a complement the typed rule refuses is named now, before anything is
      // typed under it; the sheet shows it as stored, and no save takes it.
      if (const std::vector<String> headings = RefusedPoolCCHeadings(grid); !headings.empty()) {
        MsgBox("The pool cost complements workbook " + source +
                   " heads columns with a text that names no one pool, a pool the company lacks or a pool an earlier "
                   "column heads; the IPIC run takes no cost complement from the workbook until each heading is "
                   "corrected, and Exit and Save saves the sheet once each is. " +
                   kPoolHeadingRule + CellsText(headings),
               vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS");
      }
      if (const std::vector<String> values = RefusedPoolCCValues(grid, &grid); !values.empty()) {
        MsgBox("The pool cost complements workbook " + source +
                   " holds figures that are no cost complement. They are shown as the workbook holds them; Exit and "
                   "Save saves the sheet once each is corrected." +
                   CellsText(values),
               vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS");
      }
      result.status = PoolCCOpenStatus::kOpened;
    } else {
      BuildNewPoolCCSheet(grid);
      result.status = PoolCCOpenStatus::kNewSheet;
    }
    result.source = source;
    g.RateTableFile = source;
    if (!source.empty() && !SamePath(source, companyFile)) {
      // Figures of another folder are named before they are saved as the company's own.
      MsgBox("The company has no pool cost complements file of its own (" + result.target +
                 "). The figures shown come from " + source +
                 ", in the current folder. Exit and Save keeps them as the company's own poolcc.xlp.",
             vbOKOnly + vbInformation, "POOL COST COMPLEMENTS FROM ANOTHER FOLDER");
    }

    grid.SetMaxCol(kPoolCCMaxCol);
    grid.SetMaxRow(kPoolCCMaxRow);
    grid.SetNumSheets(1);
    grid.SetSheetTabsMode(0);
    grid.SetGridOptionI(true);
    grid.SetShowColHeading(false);
    grid.SetShowRowHeading(false);
    grid.SetSelection(1, -1, 3, -1);
    grid.SetSelectionFontBold(true);
    grid.SetTextRC(1, 1, g.CompanyName);
    grid.SetTextRC(2, 1, "DATA INPUT SCREEN FOR COST COMPLEMENTS BY POOL");
    if (g.PrintDataPath == 1) grid.SetTextRC(3, 1, "Data path:" + g.DiskDriveDefault);
    grid.SetFrozenRowCount(5);
    grid.SetFrozenColCount(1);
    for (Long c = 6; c <= 8; ++c) {
      if (!Blank(grid.EntryRC(1, c))) grid.SetTextRC(1, c, "");
    }
    grid.SetColWidth(1, 3000);
    grid.SetSelection(6, 1, grid.MaxRow(), 1);
    grid.AlignSelection(kHAlignRight, false, kVAlignBottom, 0);
    grid.RangeCommandC(5, 2, grid.MaxRow(), grid.MaxCol(), true);
    // The pool names over the columns show and print whole ("CEREALS & BREAD", not "CEREALS").
    WidenColumnsToTheirHeadings(grid, 4, 5, grid.MaxCol());
    WidenPoolCCValueColumns(grid);
    grid.PlaceActiveCell(6, 2);
    grid.PlaceActiveCell(grid.MaxRow(), 2);
    grid.PlaceActiveCell(std::min<Long>(g.PeriodsClosed + 8, grid.MaxRow()), 2);
    grid.ScrollToActiveCell();
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    LogTrace(" frmPoolCC load: " + e.Description());
    result.status = PoolCCOpenStatus::kFailed;
  }
  return result;
}

namespace {
// Where a complement stands, as a refusal names it: the pool heading its column (with its
// name) and the period.
String PoolCCPlace(const WorkbookGrid& grid, Long row, Long col) {
  const String heading = Trim(grid.TextRC(5, col));
  const String name = Trim(grid.TextRC(4, col));
  return "for " + (heading.empty() ? "column " + GridColumnLetters(col) : heading) +
         (name.empty() ? String() : " (" + name + ")") + ", " + PeriodOfRow(grid, row);
}
}  // namespace

CellEntryReading ReadPoolCCEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry) {
  // Row 5 heads the pools' columns: the loader reads from it the pool of each column.
  if (row == 5 && col >= 2) return ReadPoolHeadingEntry(grid, row, col, entry, 6, g.PoolCount);
  if (row < 6 || col < 2) return {};
  EnteredInputsField read = ReadEnteredInputsField(InputsField::kFifoCostComplement, entry, PoolCCPlace(grid, row, col));
  if (!read.problem.empty()) return {std::move(read.problem), {}};
  if (Trim(entry).empty()) return {};
  return {String(), read.reading.value + 0.0};  // no negative zero
}

CellEntryReading ReadPoolCCCell(const WorkbookGrid& grid, Long row, Long col) {
  return ReadStoredValueCell(
      grid, row, col, [&](const String& text) { return ReadPoolCCEntry(grid, row, col, text); },
      [&](Double value) -> CellEntryReading {
        // The number by the rule a typed complement's number meets.
        const InputsFieldReading read = JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kEntered, value);
        if (read.Taken()) return {String(), value + 0.0};
        return {EntryNotTaken(Format(value), PoolCCPlace(grid, row, col), read.rule), {}};
      });
}

void PoolCCCellEdited(WorkbookGrid& grid) {
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  g.ActiveCell(1) = row;
  g.ActiveCell(2) = col;
  // Every complement shows in the sheet's format, a block pasted as a cell typed: the
  // cells of the value area that show another format are the ones the edit or paste set.
  const GridSheet& sheet = grid.SheetData(grid.Sheet());
  std::vector<std::pair<Long, Long>> unformatted;
  sheet.ForEachCell([&](Long r, Long c, const GridCell& cell) {
    if (r < 6 || c < 2 || r > grid.MaxRow() || c > grid.MaxCol()) return;
    if (cell.type != GridCellType::kNumber || grid.NumberRC(r, c) == 0) return;
    if (grid.StyleById(sheet.EffectiveStyleId(r, c)).number_format == kPoolCCValueFormat) return;
    unformatted.emplace_back(r, c);
  });
  if (unformatted.empty()) return;
  const String selection = grid.Selection();
  for (const auto& [r, c] : unformatted) {
    grid.SetSelection(r, c, r, c);
    grid.SetNumberFormat(kPoolCCValueFormat);
  }
  grid.SetSelection(selection);
  WidenPoolCCValueColumns(grid);
}

void WidenPoolCCValueColumns(WorkbookGrid& grid) {
  const GridSheet& sheet = grid.SheetData(grid.Sheet());
  for (Long c = 2; c <= grid.MaxCol(); ++c) {
    if (Trim(grid.TextRC(5, c)).empty()) continue;
    const GridStyle& st = grid.StyleById(sheet.EffectiveStyleId(6, c));
    // The widest complement the rule takes, in the sheet's format: 1.50000000.
    const Long needed = GenerousTextWidth(Format(kLargestCostComplement, kPoolCCValueFormat), st.font_size, st.bold);
    if (grid.ColWidth(c) < needed) grid.SetColWidth(c, needed);
  }
}

void SetupPoolCCPrint(WorkbookGrid& grid) {
  const Long maxRow = grid.MaxRow();
  const Long maxCol = grid.MaxCol();
  Long lastRow = 0;
  for (Long r = maxRow; r >= 1 && lastRow == 0; --r) {
    for (Long c = maxCol; c >= 2; --c) {
      if (!Blank(grid.TextRC(r, c))) {
        lastRow = r;
        break;
      }
    }
  }
  Long lastCol = 0;
  for (Long c = maxCol; c >= 1 && lastCol == 0; --c) {
    for (Long r = maxRow; r >= 1; --r) {
      if (!Blank(grid.TextRC(r, c))) {
        lastCol = c;
        break;
      }
    }
  }
  const Long width = lastCol + 2;
  grid.SetPageMarginTop(0.5);
  grid.SetPageMarginBottom(0.5);
  grid.SetPageMarginLeft(0.5);
  grid.SetPageMarginRight(0.5);
  grid.SetFooterMargin(0.3);
  grid.SetPageFooterText(g.PrintDataPath == 1 ? "&L" + String("Data path:") + g.DiskDriveDefault : String());
  grid.SetLandscapePages(width > 10 && width > lastRow);
  grid.SetSelection(1, 1, lastRow, width);
  grid.UseSelectionAsPrintRange();
  grid.SetPageHeaderText("");
  grid.SetPageOptionA(true);
  if (width > 7 && lastRow > 55) grid.FitPrintToPages(400, true, 1, 1);
  GridPageSetup setup = grid.PageSetupObject();
  setup.PaperSizeCode = g.LegalSizePaper != 0 ? 5 : 1;
  grid.ApplyPageSetup(setup);
  grid.SetPrintJobName(g.ReportFilePrefix + "ReportA");
}

bool SavePoolCCSheet(const WorkbookGrid& grid, const String& target) {
  // A heading or a complement still holding what the typed rule refuses (shown as the
  // workbook held it) is not saved as taken: nothing is saved until each is corrected.
  std::vector<String> refused = RefusedPoolCCHeadings(grid);
  for (String& cell : RefusedPoolCCValues(grid, nullptr)) refused.push_back(std::move(cell));
  if (!refused.empty()) {
    MsgBox("These cells hold what no pool cost complements sheet keeps. The pool cost complements were not saved; "
           "correct the cells and save again." +
               CellsText(refused),
           vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS NOT SAVED");
    return false;
  }
  try {
    const auto lock = LockCompanyForWrite(ParentPath(target));
    WriteWorkbook(grid, target, g.SaveFileType == kFileTypeExcel95 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault);
    return true;
  } catch (const CompanyBusyError& e) {
    MsgBox(String(e.what()) + " The pool cost complements were not saved; the screen stays open.",
           vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS NOT SAVED");
    return false;
  } catch (const BasicError& e) {
    const String detail = dynamic_cast<const WorkbookFileError*>(&e) ? dynamic_cast<const WorkbookFileError&>(e).Detail()
                                                                     : e.Description();
    MsgBox("The pool cost complements could not be saved to " + target + ": " + detail +
               ". The file keeps its previous contents and the screen stays open.",
           vbOKOnly + vbExclamation, "POOL COST COMPLEMENTS NOT SAVED");
    return false;
  }
}

}  // namespace tw
