/*
 * Judges what a rate sheet's cell may hold: each rule turns an entry into a CellEntryReading, and
 * VerdictOfReading turns that into the answer the grid acts on. DeclareSheetRule joins the two for
 * the columns of a sheet. Pool headings are read by ReadPoolHeading; PoolHeadingProblem then
 * compares a heading with the columns before it, and ReadPoolHeadingEntry adds the columns after
 * it and the values below. These functions report problems as text and write no cell value
 * themselves.
 */
#include "input/logic/cell_entry_reading.h"

#include "core/files/lifo_inputs.h"
#include "core/state/program_state.h"
#include "platform/basic/strings.h"

namespace tw {

String PeriodOfRow(const WorkbookGrid& grid, Long row) {
  const String label = Trim(grid.TextRC(row, 1));
  return label.empty() ? "row " + std::to_string(row) : "period " + label;
}

CellEntryReading ReadStoredValueCell(const WorkbookGrid& grid, Long row, Long col,
                                     const std::function<CellEntryReading(const String& text)>& typed,
                                     const std::function<CellEntryReading(Double number)>& number) {
  switch (grid.CellTypeRC(row, col)) {
    case GridCellType::kText:
      return typed(grid.TextRC(row, col));
    case GridCellType::kNumber:
      return number(grid.NumberRC(row, col));
    default:
      return {};
  }
}

const char* const kPoolHeadingRule =
    "A pool's column is headed Pool and the pool's number in digits, such as Pool 3, and no two columns head the "
    "same pool.";

PoolHeading ReadPoolHeading(const String& heading, long poolCount) {
  PoolHeading read;
  String t = Trim(heading);
  // The sheets' own headings of the period labels and of the one rate of every pool.
  if (t.empty() || UCase(t) == "PERIOD" || UCase(t) == "RATE") return read;
  if (t.size() >= 4 && UCase(t.substr(0, 4)) == "POOL") t = Trim(t.substr(4));
  // With the prefix cut off, only digits may remain, and not zeros alone: "Pool 03" leaves "03"
  // and passes, "Pool 2, 3" leaves "2, 3" and is refused for its comma.
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos || t.find_first_not_of('0') == String::npos) {
    read.refused = true;  // "Pool", "?", "３", "Pool 0", "2.6"
    return read;
  }
  read.pool = PoolOfPoolNumber(t, poolCount);
  // The text is a whole number above zero by now, so 0 is taken to mean a pool past poolCount:
  // with 5 pools, "Pool 7" sets `above`.
  read.above = read.pool == 0;
  return read;
}

String PoolHeadingProblem(const WorkbookGrid& grid, Long row, Long col, const String& heading, long poolCount) {
  const PoolHeading read = ReadPoolHeading(heading, poolCount);
  if (read.refused) return "it names no one pool.";
  if (read.above) return "the company has no such pool (it has " + std::to_string(poolCount) + ").";
  // Without this return a blank heading would clash with any earlier blank one, as both read as
  // pool 0.
  if (read.pool == 0) return String();
  for (Long c = 2; c < col; ++c) {
    if (ReadPoolHeading(grid.TextRC(row, c), poolCount).pool == read.pool) {
      return "cell " + GridColumnLetters(c) + std::to_string(row) + " already heads pool " + std::to_string(read.pool) +
             "'s column.";
    }
  }
  return String();
}

CellEntryReading ReadPoolHeadingEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry,
                                      Long firstValueRow, long poolCount) {
  CellEntryReading reading;
  const String cell = GridColumnLetters(col) + std::to_string(row);
  const PoolHeading read = ReadPoolHeading(entry, poolCount);
  // This looks only at columns left of `col`, so the loop below covers the right; `col` itself is
  // skipped.
  String why = PoolHeadingProblem(grid, row, col, entry, poolCount);
  // A pool named by another column, before or after this one.
  for (Long c = col + 1; why.empty() && read.pool > 0 && c <= grid.MaxCol(); ++c) {
    if (ReadPoolHeading(grid.TextRC(row, c), poolCount).pool == read.pool) {
      why = "cell " + GridColumnLetters(c) + std::to_string(row) + " already heads pool " + std::to_string(read.pool) +
            "'s column.";
    }
  }
  // No pool over values: they would belong to none.
  for (Long r = firstValueRow; why.empty() && read.pool == 0 && r <= grid.MaxRow(); ++r) {
    // Refused and too-high headings have set `why` already, so only a blank, "Period" or "Rate"
    // gets here.
    if (!Trim(grid.TextRC(r, col)).empty()) {
      why = "it names no pool, and the figures below it, such as cell " + GridColumnLetters(col) + std::to_string(r) +
            ", would belong to none.";
    }
  }
  if (!why.empty()) {
    reading.problem = "The heading \"" + entry + "\" in cell " + cell + " is not taken: " + why + " " +
                      kPoolHeadingRule + " The cell keeps its value.";
  } else {
    reading.text = true;
  }
  return reading;
}

GridEntryVerdict VerdictOfReading(const CellEntryReading& reading) {
  if (!reading.problem.empty()) return GridEntryVerdict::Refuse(reading.problem);
  if (reading.text) return GridEntryVerdict::KeptAsText();
  // Tests whether a number is present, not its value, so a 0 that was read is kept as 0.
  if (reading.number) return GridEntryVerdict::TakenAs(*reading.number);
  return GridEntryVerdict::TakenAsTyped();
}

void DeclareSheetRule(WorkbookGrid& grid, const CellEntryReader& read, const void* owner) {
  grid.ClearColumnRules(owner);
  // Runs to kMaxGridCols, not the sheet's MaxCol, so raising MaxCol later leaves no column without
  // the rule.
  for (Long col = 1; col <= kMaxGridCols; ++col)
    grid.SetColumnRule(
        col, [read](Long row, Long c, const String& entry) { return VerdictOfReading(read(row, c, entry)); }, owner);
}

}  // namespace tw
