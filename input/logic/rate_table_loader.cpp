#include "input/logic/rate_table_loader.h"

#include <exception>
#include <vector>

#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/logic/poolcc_sheet.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/kestrix/kestrix.h"
#include "workbook/import/unicap_rates_import.h"

namespace tw {
namespace {

constexpr const char* kDots1 = "...................................... ";
constexpr const char* kDots2 = ".........................................  ";

String CurrentDirectoryText() {
  try {
    return CurrentDirectory();
  } catch (const std::exception&) {
    return String();
  }
}

void Tell(const String& text, const String& title) {
  LogTrace(" " + title + ": " + text);
  if (g.SkipPrintDialog != 1.0f) MsgBox(text, vbOKOnly + vbExclamation, title);
}

// A workbook refused: the report that was to take its table is not built (while reports are
// printed automatically, the run names it as not printed and the log says why).
void Refuse(RateTableLoadResult& result, const String& text, const String& title) {
  result.failed = true;
  result.refusal = text;
  Tell(text, title);
}

// A cell's refusal as the workbook's refusal names it: the words of an entry refused at the
// screen, less what they say of the cell keeping its value (no cell is edited here).
String AsStored(String problem) {
  for (const char* kept : {"; the cell keeps its value.", " The cell keeps its value."}) {
    const size_t at = problem.find(kept);
    if (at != String::npos) problem.replace(at, std::char_traits<char>::length(kept), kept[0] == ';' ? "." : "");
  }
  return problem;
}

constexpr const char* kNoUnicapReport = " No report with UNICAP costs is made until the workbook is corrected.";

void ReportWarnings(const RateTableLoadResult& result, const String& title) {
  if (result.warnings.empty()) return;
  String text = "These columns were passed over:";
  for (const String& w : result.warnings) text += "\r\n" + w;
  Tell(text, title);
}

void LoadUnicapRates(RateTableLoadResult& result) {
  const String path = UccRatesPath();
  ExcelFileGrid spread;
  WorkbookGrid book;
  const bool read = spread.ImportWorkbook(path);
  LogTrace("  ");
  LogTrace("  ");
  LogTrace(" UCCFileRead = " + path);
  LogTrace(" holdfpspreadreadresult = " + CStr(read));
  LogTrace("  ");
  LogTrace(kDots1);
  LogTrace(" call FPUCCXLPFileTemp");
  LogTrace(kDots2);
  if (read) FPUCCXLPFileTemp(spread, book);
  LogTrace(kDots1);
  LogTrace(" Back from FPUCCXLPFileTemp, Unicap = " + CStr(g.UnicapMode));
  LogTrace(kDots2);
  if (!read) {
    Refuse(result,
           "The UNICAP rates workbook " + path + " could not be read: " + spread.LastError() +
               " The UNICAP rates were not loaded." + kNoUnicapReport,
           "UNICAP RATES");
    return;
  }

  // Every rate the reports take is read before the table changes, by the rule a typed rate
  // meets: one it refuses (stored as a number or as text) refuses the workbook, naming the
  // cell and what it holds.
  std::vector<String> refused;
  // Pool headings that name no one pool ("?", "2.6", "Pool 2, 3"), or a pool an earlier
  // column heads (whose rates would be taken from one column and shown from the other),
  // refuse the workbook too.
  std::vector<String> headings;
  const auto rateAt = [&](Long r, Long c) -> Double {
    const CellEntryReading read = ReadUccRateCell(book, r, c);
    if (!read.problem.empty()) refused.push_back("Cell " + GridColumnLetters(c) + CStr(r) + ": " + AsStored(read.problem));
    return read.number.value_or(0);
  };
  const auto before = g.PoolUnicapRate;  // the table as it was, kept when the workbook is refused
  // A load that fails half way leaves the table as it was, never half filled.
  struct KeepUnlessLoaded {
    const BArray2<Double>& before;
    bool loaded = false;
    ~KeepUnlessLoaded() {
      if (!loaded) g.PoolUnicapRate = before;
    }
  } keep{before};
  g.ResizePoolUnicapRate();
  const Long maxRow = book.MaxRow();
  const long periods = g.PoolUnicapRate.UBound(2);
  const long pools = g.PoolUnicapRate.UBound(1);
  if (g.UnicapMode == UnicapMultipleRates) {
    const Long lastCol = std::min<Long>(book.MaxCol(), g.PoolCount + 1);
    for (Long c = 1; c <= lastCol; ++c) {
      const String heading = book.TextRC(4, c);
      const PoolHeading read = ReadPoolHeading(heading, pools);
      if (read.above) {
        result.warnings.push_back("column " + GridColumnLetters(c) + " (\"" + Trim(heading) + "\"): no such pool");
        continue;
      }
      if (const String why = PoolHeadingProblem(book, 4, c, heading, pools); !why.empty()) {
        headings.push_back("Cell " + GridColumnLetters(c) + "4: \"" + Trim(heading) + "\": " + why);
        continue;
      }
      if (read.pool == 0) continue;  // the period labels and the one rate's heading
      const auto pool = static_cast<Integer>(read.pool);
      for (Long r = 5; r <= maxRow && r - 4 <= periods; ++r) g.PoolUnicapRate(pool, r - 4) = rateAt(r, c);
    }
  } else {
    for (Long r = 5; r <= maxRow && r - 4 <= periods; ++r) {
      const Double rate = rateAt(r, 2);
      for (Integer n = 1; n <= g.PoolCount && n <= pools; ++n) {
        if (!Trim(g.PoolName(n)).empty()) g.PoolUnicapRate(n, r - 4) = rate;
      }
    }
  }
  if (!refused.empty() || !headings.empty()) {
    String text = "The UNICAP rates workbook " + path;
    if (!headings.empty()) {
      text += String(" heads columns with a text that names no one pool or a pool an earlier column heads") +
              (refused.empty() ? "." : ", and");
    }
    if (!refused.empty()) text += " holds rates that are no UNICAP rate.";
    text += " The UNICAP rates were not loaded.";
    text += kNoUnicapReport;
    if (!headings.empty()) text += String(" ") + kPoolHeadingRule;
    for (const String& h : headings) text += "\r\n\r\n" + h;
    for (const String& r : refused) text += "\r\n\r\n" + r;
    Refuse(result, text, "UNICAP RATES");
    return;
  }
  keep.loaded = true;
  result.loaded = true;
  ReportWarnings(result, "UNICAP RATES");
}

// A cost complement cell of the workbook as a cost complement's one rule reads it on a
// file's road (a FIFO cost complement, from 0 to 1.5): a number cell its number, a text
// cell its text, an empty cell 0. Refused, why, naming the workbook and the cell.
struct ComplementCell {
  Single value = 0;
  String problem;
};
ComplementCell ReadComplementCell(const WorkbookGrid& book, Long row, Long col) {
  const GridCellType type = book.CellTypeRC(row, col);
  if (type == GridCellType::kEmpty) return {};
  const InputsFieldReading read =
      type == GridCellType::kNumber
          ? JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kFile, book.NumberRC(row, col))
          : ReadInputsField(InputsField::kFifoCostComplement, InputsRoad::kFile, book.EntryRC(row, col));
  if (read.Taken()) return {CSng(read.value), String()};
  const String shown = type == GridCellType::kNumber ? Format(book.NumberRC(row, col)) : book.EntryRC(row, col);
  return {0, "The pool cost complements workbook " + g.RateTableFile + " holds \"" + shown + "\" in cell " +
                 GridColumnLetters(col) + CStr(row) + " (" + Trim(book.TextRC(5, col)) + ", period " +
                 Trim(book.TextRC(row, 1)) + "), which is no cost complement. " + read.rule +
                 " The pool cost complements were not loaded."};
}

bool LoadPoolCostComplements(RateTableLoadResult& result) {
  WorkbookGrid book;
  try {
    Integer fileType = g.ReadFileType;
    ReadWorkbook(book, g.RateTableFile, fileType);
    g.ReadFileType = fileType;
  } catch (const BasicError& e) {
    result.failed = true;
    const String detail =
        dynamic_cast<const WorkbookFileError*>(&e) ? dynamic_cast<const WorkbookFileError&>(e).Detail() : e.Description();
    Tell("The pool cost complements workbook " + g.RateTableFile + " could not be read: " + detail +
             ". The pool cost complements were not loaded.",
         "POOL COST COMPLEMENTS");
    return false;
  }
  book.SetMaxCol(kPoolCCMaxCol);
  book.SetMaxRow(kPoolCCMaxRow);
  if (const Long h = TransposedPoolCCHeadingRow(book)) {
    if (const String refused = ConvertTransposedPoolCC(book, h, g.RateTableFile, kPoolCCLoaderValueFormat);
        !refused.empty()) {
      result.failed = true;
      Tell(refused + " The pool cost complements were not loaded.", "POOL COST COMPLEMENTS");
      return false;
    }
  }

  const Long now = g.IpicPeriod + 5;
  const Long before = g.IpicPeriod + 4;
  // Every complement the run takes is read by the rule before the table changes: one that
  // is no cost complement refuses the workbook, naming the cell.
  struct Taken {
    Integer pool;
    Single now, before;
  };
  std::vector<Taken> taken;
  for (Long c = 2; c <= book.MaxCol(); ++c) {
    const String heading = book.TextRC(5, c);
    if (Trim(heading).empty()) continue;
    const PoolHeading read = ReadPoolHeading(heading, g.PoolCount);
    if (read.above) {
      result.warnings.push_back("column " + GridColumnLetters(c) + " (\"" + Trim(heading) + "\"): no such pool");
      continue;
    }
    if (const String why = PoolHeadingProblem(book, 5, c, heading, g.PoolCount); !why.empty()) {
      result.failed = true;
      Tell("The pool cost complements workbook " + g.RateTableFile + " heads column " + GridColumnLetters(c) +
               " with \"" + Trim(heading) + "\" in cell " + GridColumnLetters(c) + "5, which " +
               (read.refused ? String("names no one pool.") : "names a pool another column heads: " + why) + " " +
               kPoolHeadingRule + " The pool cost complements were not loaded.",
           "POOL COST COMPLEMENTS");
      return false;
    }
    if (read.pool == 0) continue;  // "Rate", "Period": no pool's column
    const ComplementCell cellNow = ReadComplementCell(book, now, c);
    // Period 0 has no row: the row above period 1 holds the headings.
    const ComplementCell cellBefore = before >= 6 ? ReadComplementCell(book, before, c) : ComplementCell{};
    for (const ComplementCell* cell : {&cellNow, &cellBefore}) {
      if (cell->problem.empty()) continue;
      result.failed = true;
      Tell(cell->problem, "POOL COST COMPLEMENTS");
      return false;
    }
    taken.push_back({static_cast<Integer>(read.pool), cellNow.value, cellBefore.value});
  }
  g.ResizePoolCostComplement(g.PoolCount);
  for (const Taken& t : taken) {
    g.PoolCostComplement(t.pool, 1) = t.now;
    g.PoolCostComplement(t.pool, 2) = t.before;
  }
  result.loaded = true;
  ReportWarnings(result, "POOL COST COMPLEMENTS");
  return true;
}

}  // namespace

RateTableLoadResult HiddenRateTableLoader() {
  RateTableLoadResult result;
  LogStamped("+++++++++++++++ frmTemp Load Used to get UccRates for UCC Reports ++++++++++++++++   " + g.CompanyName +
             "  " + "Computer Name = " + g.ComputerName + "  TWS Ver = " + "tarnwickversion = " + " ");
  LogTrace(" HoldSysInfoData = " + g.HoldSysInfoData);
  LogTrace(" CurDir = " + CurrentDirectoryText());
  LogTrace(" DiskDriveDefault = " + g.DiskDriveDefault);
  LogTrace(" S$(9)= " + g.LastIpicDataFile());
  LogTrace("  ");
  g.UnicapRatesRefusal.clear();
  try {
    // A workbook that cannot be looked for (a folder that cannot be listed) is read, and the
    // read says why, rather than the report going on without the rates.
    const String rates = UccRatesPath();
    if (g.WithUnicap == "T" && g.RateTableRequest == 16 && (PathExists(rates) || FileMayExist(rates)))
      LoadUnicapRates(result);
    LogTrace(kDots1);
    LogTrace(" Check TempRpt " + CStr(g.RateTableRequest));
    LogTrace(kDots2);
    if (g.RateTableRequest == 3 && !LoadPoolCostComplements(result)) return result;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const std::exception& e) {
    result.failed = true;
    if (g.WithUnicap == "T" && g.RateTableRequest == 16 && result.refusal.empty()) {
      result.refusal = "The UNICAP rates could not be loaded: " + String(e.what()) + "." + kNoUnicapReport;
      Tell(result.refusal, "UNICAP RATES");
    }
    g.UnicapRatesRefusal = result.refusal;
    LogTrace(" frmTemp load ended: " + String(e.what()));
    return result;
  }
  g.UnicapRatesRefusal = result.refusal;
  LogTrace(" ");
  LogTrace(".................... Exit TempRpt ...................... ");
  LogTrace("  ");
  return result;
}

}  // namespace tw
