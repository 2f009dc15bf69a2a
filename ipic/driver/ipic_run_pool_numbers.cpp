// Phase 5: the pool number table checked against the company's pools, and every input
// sheet line matched to its category row and pool with its dollars and presence marks. A
// line with dollars under a code the category list lacks, or put into a pool the company
// does not have, stops the run, named.
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

// The presence mark of a dollar cell, as the data input's Start reads it (ReadDollarCell).
Integer PresenceMarkOf(const String& cell) { return ReadDollarCell(cell).mark; }

bool CheckPoolNumberConsistency(IpicRunContext& run) {
  Host().Message("There are pool number assignments in the IPIC POOL NUMBER ASSIGNMENTS Screen that are higher than "
                 "the highest pool number entered in the COMPANY SETUP Screen." + kRunCrLf + kRunCrLf +
                     "Click OK to go to the IPIC POOL NUMBER ASSIGNMENTS Screen to make sure no pool number "
                     "assignments are higher than the highest pool number.",
                 vbOKOnly, "INCONSISTENT POOL NUMBERS!");
  return EndRun(run, IpicRunPoolNumbersNeeded);
}

// Records one matched sheet line in pool `pool` (0 = the all-lines pool). `placeholderCell`:
// the line's first $ cell holds the token ".001" the run wrote. Returns the token amount
// put in the line's FIFO dollars (0 when none).
Double RecordLine(Integer pool, long row, long sheetRow, const String& first, const String& second, bool ownPool,
                  bool placeholderCell) {
  Double placeholder = 0;
  const bool firstEmpty = first.empty();
  if (ownPool) g.IpicRowPool(pool, row) = pool;
  Integer mark = PresenceMarkOf(first);
  if (mark != 0) g.RowPresentInPool(pool, row) = mark;
  if (g.SecondDollarColumn != 0 && firstEmpty) {
    mark = PresenceMarkOf(second);
    if (mark != 0) g.RowPresentInPool(pool, row) = mark;
  }
  if (DollarValue(first) != 0) {
    const Double amount = SheetAmount(first, sheetRow);
    g.LineFifo(pool, row) += amount;
    if (placeholderCell) placeholder = amount;
  }
  if (g.SecondDollarColumn != 0 && DollarValue(second) != 0) {
    g.LineSecondFifo(pool, row) += SheetAmount(second, sheetRow);
    if (ownPool && DollarValue(first) == 0 && g.LineFifo(pool, row) == 0) {
      g.LineFifo(pool, row) = 0.001;
      placeholder = 0.001;
    }
  }
  return placeholder;
}

// A sheet line with dollars that no pool of the company could take: its code is not in the
// category list, or it names a pool the company does not have.
struct UnlistedLine {
  long sheetRow = 0;
  String code;
  String pool;  // the POOL cell as typed ("" without a POOL column)
  Double dollars = 0;
};

// Every dollar of the sheet is on the reports or the run does not go on: the lines whose
// codes the category list does not hold are named (row, code, pool, dollars); the caller
// ends the run before anything of it is saved.
void TellUnlistedLines(const std::vector<UnlistedLine>& lines) {
  const String list = g.CpiInUse != 0 ? "catname.cpi" : "catname.ppi";
  String rows;
  for (const UnlistedLine& l : lines) {
    rows += kRunBreak + "Row " + CStr(static_cast<Long>(l.sheetRow)) + ": " + l.code;
    if (!Trim(l.pool).empty()) rows += ", pool " + Trim(l.pool);
    rows += ", $" + Format(l.dollars, "#,##0.00");
  }
  Host().Message("These rows of the IPIC data input sheet hold FIFO dollars under a code that the category list (" +
                     list + ") does not hold, so no pool and no report could take their dollars:" + rows + kRunBreak +
                     kRunBreak +
                     "Nothing of this run was saved. Correct the codes (or move the dollars to a listed category) in "
                     "the IPIC data input sheet and run the calculation again.",
                 vbOKOnly, "CATEGORY CODES NOT IN THE LIST");
}

// The pool a sheet line names that the company does not have, as the sheet gives it ("" when
// it names one of the company's pools 1 to its count, or none): its POOL cell when not blank
// and it puts the line in none of them (ReadSheetLinePoolCell: 7 of a company with five
// pools, -2, 0 or a text: such a line would be taken by another pool than the one typed, or
// by none), or without a POOL column the sheet's one pool number
// of row 4. A blank POOL cell leaves the line to its category's pool. With automatic pooling
// the run's own pooling places every line, so no sheet pool counts.
String PoolTheCompanyLacks(const IpicRunContext& run, long sheetRow) {
  if (g.AutoPoolNumbers() != 0) return String();
  if (g.SheetHasPoolColumn != 0) {
    const String text = SheetCell(sheetRow, 2);
    const SheetLinePoolCell cell = ReadSheetLinePoolCell(text);
    if (cell.kind == SheetLinePoolCell::Kind::Blank) return String();
    return cell.PoolAmong(1, run.CompanyPoolCount) != 0 ? String() : Trim(text);
  }
  if (g.SheetPoolNumber != 0 && (g.SheetPoolNumber < 1 || g.SheetPoolNumber > run.CompanyPoolCount))
    return CStr(g.SheetPoolNumber);
  return String();
}

// The company's pools in words, for the message below.
String CompanyPoolsText(Integer count) {
  if (count < 1) return "it has no pools";
  if (count == 1) return "its one pool is pool 1";
  return "its pools are 1 to " + CStr(count);
}

// Dollars put into a pool the company does not have would be on no LIFO pool: the lines are
// named (row, code, pool, dollars); the caller ends the run before anything of it is saved.
void TellLinesOfNoCompanyPool(const IpicRunContext& run, const std::vector<UnlistedLine>& lines) {
  String rows;
  for (const UnlistedLine& l : lines) {
    rows += kRunBreak + "Row " + CStr(static_cast<Long>(l.sheetRow)) + ": " + l.code + ", pool " + Trim(l.pool) +
            ", $" + Format(l.dollars, "#,##0.00");
  }
  Host().Message("These rows of the IPIC data input sheet put FIFO dollars into a pool the company does not have (" +
                     CompanyPoolsText(run.CompanyPoolCount) +
                     "), so no pool of the company and no LIFO inputs could take their dollars:" + rows + kRunBreak +
                     kRunBreak +
                     "Nothing of this run was saved. Correct the pool numbers in the IPIC data input sheet (or add "
                     "the pool in the COMPANY SETUP Screen) and run the calculation again.",
                 vbOKOnly, kNoCompanyPoolTitle);
}

}  // namespace

bool CheckPoolNumbers(IpicRunContext& run) {
  Host().PercentValue(25);
  const Integer series = PoolNumberSeries();
  if (g.AutoPoolNumbers() == 0 && g.PpiInUse == 1 && g.SheetHasPoolColumn == 0 && g.PoolCount == 1 &&
      ExistQuietly(g.DiskDriveDefault + "bhist.dat")) {
    for (Integer c = 1; c <= kGeneralCategoryCount; ++c) g.CategoryPoolNumber(2, c) = 1;
  }
  // The table is checked against the pools of the company setup (as the message says),
  // not against PoolCount, which automatic pooling has set to 0 for the run: otherwise any
  // saved pool number would stop every automatically pooled run.
  for (Integer c = 1; c <= kGeneralCategoryCount; ++c) {
    if (g.CategoryPoolNumber(series, c) > run.CompanyPoolCount) return CheckPoolNumberConsistency(run);
  }

  // The first category row of each code.
  std::unordered_map<String, long> rowOfCode;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) rowOfCode.emplace(g.CategoryCode(r), r);
  const long h = g.SheetHasPoolColumn;
  const bool costColumns = g.CostComplementsRequired() != 0 && g.CostLifoButRetail() == 0 && g.InputSheet.UBound(2) >= 4 &&
                           g.SecondDollarColumn == 0;
  // A sheet-wide pool number puts every line into that pool.
  const Integer sheetPool =
      h == 0 && g.SheetPoolNumber >= run.FirstRunPool && g.SheetPoolNumber <= g.IpicPoolCount ? g.SheetPoolNumber : 0;
  std::vector<UnlistedLine> unlisted;
  std::vector<UnlistedLine> noCompanyPool;
  Integer pool = 0;
  Integer lastSheetPool = 0;
  Integer category = 0;
  long lastLine = 0;
  for (long x = g.InputSheet.UBound(1); x >= run.FirstSheetRow && x >= 1 && lastLine == 0; --x) {
    if (!Trim(SheetCell(x, 1)).empty()) lastLine = x;
  }
  // The sheet rows of each calculation input row the Start merged from consecutive rows.
  std::multimap<long, IpicMergedSheetRow> mergedRows;
  for (const IpicMergedSheetRow& m : g.MergedSheetRows) mergedRows.emplace(m.inputRow, m);
  for (long x = run.FirstSheetRow; x >= 1 && x <= lastLine; ++x) {
    const String codeCell = Trim(SheetCell(x, 1));
    if (codeCell.empty()) continue;
    Host().Pump();
    auto match = rowOfCode.find(UCase(codeCell));
    if (match == rowOfCode.end()) {
      const String first = SheetCell(x, 2 + h);
      const String second = g.SecondDollarColumn != 0 ? SheetCell(x, 3 + h) : String();
      Double dollars = DollarValue(first) != 0 ? SheetAmount(first, x) : 0;
      if (dollars == 0 && g.SecondDollarColumn != 0 && DollarValue(second) != 0) dollars = SheetAmount(second, x);
      if (dollars != 0 && HasCategoryCodeForm(codeCell)) unlisted.push_back({x, codeCell, h == 1 ? SheetCell(x, 2) : String(), dollars});
      continue;
    }
    const long row = match->second;
    GeneralCategoryOfRow(g.CpiInUse, g.PpiInUse, static_cast<Integer>(row), category, g.CategoryCode);
    const Integer categoryPool = CategoryPool(series, category);
    if (h == 1) {
      const SheetLinePoolCell poolCell = ReadSheetLinePoolCell(SheetCell(x, 2));
      if (const Integer named = poolCell.PoolAmong(run.FirstRunPool, g.IpicPoolCount); named != 0) {
        pool = named;
        lastSheetPool = pool;
      } else if (categoryPool >= run.FirstRunPool && categoryPool <= g.IpicPoolCount) {
        pool = categoryPool;
      } else if (lastSheetPool >= run.FirstRunPool && lastSheetPool <= g.IpicPoolCount) {
        pool = poolCell.kind == SheetLinePoolCell::Kind::Blank ? lastSheetPool : 0;
      }
    } else if (sheetPool != 0) {
      pool = sheetPool;
    } else if (categoryPool != 0 && categoryPool <= g.IpicPoolCount) {
      pool = categoryPool;
    }
    const String first = SheetCell(x, 2 + h);
    const String second = g.SecondDollarColumn != 0 ? SheetCell(x, 3 + h) : String();
    if (const String lacking = PoolTheCompanyLacks(run, x); !lacking.empty()) {
      Double dollars = DollarValue(first) != 0 ? SheetAmount(first, x) : 0;
      if (dollars == 0 && g.SecondDollarColumn != 0 && DollarValue(second) != 0) dollars = SheetAmount(second, x);
      if (dollars != 0) noCompanyPool.push_back({x, codeCell, lacking, dollars});
    }
    const bool placeholderCell = run.PlaceholderSheetRows.count(x) != 0;
    // A line with cost dollars but no retail dollars counts in its pool with its cost alone;
    // the run names it, since its cost then weighs in the pool's cost complement.
    if (g.SecondDollarColumn == 1 && DollarValue(second) != 0 && (placeholderCell || DollarValue(first) == 0))
      g.CostOnlySheetLines.push_back({static_cast<Long>(x), codeCell, row, SheetAmount(second, x)});
    // The line's sheet rows with their own dollars, for the messages that name a category's
    // dollars by sheet row: the rows the Start merged into it, else its own row (a token the
    // run wrote for a line of cost dollars alone is none of its dollars).
    if (const auto merged = mergedRows.equal_range(x); merged.first != merged.second) {
      for (auto m = merged.first; m != merged.second; ++m)
        g.SheetLineDollars.push_back({m->second.sheetRow, pool, row, placeholderCell ? 0 : m->second.dollars});
    } else {
      const Double lineDollars = DollarValue(first) != 0 && !placeholderCell ? SheetAmount(first, x) : 0;
      g.SheetLineDollars.push_back({static_cast<Long>(x), pool, row, lineDollars});
    }
    if (pool != 0) {
      run.PlaceholderFifo[{pool, row}] += RecordLine(pool, row, x, first, second, true, placeholderCell);
      if (DollarValue(first) != 0 || (g.SecondDollarColumn != 0 && DollarValue(second) != 0))
        run.SheetPoolRows[pool].insert(row);
    }
    run.PlaceholderFifo[{0, row}] += RecordLine(0, row, x, first, second, false, placeholderCell);
    if (costColumns) {
      const String current = SheetCell(x, 3 + h);
      const String prior = SheetCell(x, 4 + h);
      if (DollarValue(current) > 0) {
        const Single value = static_cast<Single>(SheetAmount(current, x));
        g.PoolCategoryIndex(pool, g.CurrentYearSlot, row) = value;
        g.PoolCategoryIndex(0, g.CurrentYearSlot, row) = value;
      }
      if (DollarValue(prior) > 0) {
        const Single value = static_cast<Single>(SheetAmount(prior, x));
        g.PoolCategoryIndex(pool, g.CurrentYearSlot - 1, row) = value;
        g.PoolCategoryIndex(0, g.CurrentYearSlot - 1, row) = value;
      }
    }
  }

  // Both kinds are told before the run ends, so that one correction of the sheet does; the
  // user is left on the data input screen with the sheet as typed to make it.
  if (!unlisted.empty()) TellUnlistedLines(unlisted);
  if (!noCompanyPool.empty()) TellLinesOfNoCompanyPool(run, noCompanyPool);
  if (!unlisted.empty() || !noCompanyPool.empty()) return EndRun(run, IpicRunSheetToCorrect);

  // Marks of rows that hold dollars in a named pool are cleared ("~" stays).
  const Integer lastPool = std::min(g.PoolCount, g.IpicPoolCount);
  for (Integer p = 1; p <= lastPool; ++p) {
    if (g.PoolName(p).empty()) continue;
    for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
      const Integer mark = g.RowPresentInPool(p, r);
      if (g.LineFifo(p, r) != 0 && (mark == -1 || mark == 1 || mark == 2)) g.RowPresentInPool(p, r) = 0;
    }
  }
  return true;
}

}  // namespace tw
