#include "input/logic/cell_entry_reading.h"

#include "core/files/lifo_inputs.h"
#include "core/state/program_state.h"
#include "platform/basic/strings.h"

namespace tw {

String PeriodOfRow(const WorkbookGrid& grid, Long row) {
  const String label = Trim(grid.TextRC(row, 1));
  return label.empty() ? "row " + std::to_string(row) : "period " + label;
}

const char* const kPoolHeadingRule =
    "A pool's column is headed Pool and the pool's number in digits, such as Pool 3; a heading without a digit "
    "names no pool.";

PoolHeading ReadPoolHeading(const String& heading, long poolCount) {
  PoolHeading read;
  String t = Trim(heading);
  if (t.find_first_of("0123456789") == String::npos) return read;  // "Rate", "Period", ""
  if (t.size() >= 4 && UCase(t.substr(0, 4)) == "POOL") t = Trim(t.substr(4));
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos) {
    read.refused = true;
    return read;
  }
  if (t.find_first_not_of('0') == String::npos) return read;  // pool 0: none
  read.pool = PoolOfPoolNumber(t, poolCount);
  read.above = read.pool == 0;
  return read;
}

CellEntryReading ReadPoolHeadingEntry(Long row, Long col, const String& entry) {
  CellEntryReading reading;
  if (ReadPoolHeading(entry, kMaxPools).refused) {
    reading.problem = "The heading \"" + entry + "\" in cell " + GridColumnLetters(col) + std::to_string(row) +
                      " is not taken: it names no one pool. " + kPoolHeadingRule + " The cell keeps its value.";
  } else {
    reading.text = true;
  }
  return reading;
}

GridEntryVerdict VerdictOfReading(const CellEntryReading& reading) {
  if (!reading.problem.empty()) return GridEntryVerdict::Refuse(reading.problem);
  if (reading.text) return GridEntryVerdict::KeptAsText();
  if (reading.number) return GridEntryVerdict::TakenAs(*reading.number);
  return GridEntryVerdict::TakenAsTyped();
}

void DeclareSheetRule(WorkbookGrid& grid, const CellEntryReader& read, const void* owner) {
  grid.ClearColumnRules(owner);
  for (Long col = 1; col <= kMaxGridCols; ++col)
    grid.SetColumnRule(
        col, [read](Long row, Long c, const String& entry) { return VerdictOfReading(read(row, c, entry)); }, owner);
}

}  // namespace tw
