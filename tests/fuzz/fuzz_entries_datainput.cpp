#include "tests/fuzz/fuzz_entries_datainput.h"

#include <cstdlib>
#include <set>
#include <vector>
#include <string>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/category_revisions.h"
#include "ipic/datainput/logic/sheet_period.h"
#include "platform/basic/error.h"

namespace tw::fuzz {

void SheetPeriodText(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  g.YearEndMonthNumber() = static_cast<Integer>(data[0] % 16);
  g.SheetDateParts.ReDim(0, 3);
  g.PeriodDateParts.ReDim(0, 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int pass = 0; pass < 2; ++pass) {
    g.IpicPeriodName = text;
    CheckSheetPeriod();
    ShiftEarlyJanuaryDate();
    // What is stored is in range: a month 1..12, a day 1..31 (0 until one is found).
    if (g.SheetDateParts(1) < 0 || g.SheetDateParts(1) > 12 || g.SheetDateParts(2) < 0 || g.SheetDateParts(2) > 31)
      std::abort();
  }
}

void CategoryRevisionsText(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const RevisionMonths months{static_cast<Integer>(2000 + data[0] % 30), static_cast<Integer>(data[1] % 14),
                              static_cast<Integer>(2000 + data[0] % 29), static_cast<Integer>(data[1] % 13)};
  std::vector<String> lines;
  String line;
  for (std::size_t i = 2; i < size; ++i) {
    const char ch = static_cast<char>(data[i]);
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  lines.push_back(line);
  CategoryRevisions list;
  try {
    list = ParseCategoryRevisions(lines);
  } catch (const BasicError& e) {
    // A damaged list is refused whole, naming its line; nothing else may escape.
    if (e.Number() != kDamagedBlsFileError || e.Description().find("line ") == std::string::npos) std::abort();
    return;
  }
  // A calculation input of the main codes and the revised codes, with dollars.
  const std::size_t rows = list.mainCodes.size() + list.entries.size();
  g.SheetHasPoolColumn = 0;
  g.SecondDollarColumn = 0;
  g.InputSheet.ReDim(0, static_cast<long>(7 + rows), 0, 4);
  long r = 8;
  for (const String& code : list.mainCodes) {
    g.InputSheet(r, 1) = code;
    g.InputSheet(r++, 2) = "100";
  }
  for (const CategoryRevision& e : list.entries) {
    g.InputSheet(r, 1) = e.code;
    g.InputSheet(r++, 2) = "X";
  }
  ReassignDiscontinuedCategories(list, months);
  // One row per category, each within the arrays.
  if (g.Report25RowCount < 0 || g.Report25RowCount > g.DiscontinuedCode.UBound()) std::abort();
  std::set<String> seen;
  for (long k = 1; k <= g.Report25RowCount; ++k)
    if (!seen.insert(g.DiscontinuedCode(k)).second) std::abort();
}

}  // namespace tw::fuzz
