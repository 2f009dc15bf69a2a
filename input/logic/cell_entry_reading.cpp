#include "input/logic/cell_entry_reading.h"

#include "platform/basic/strings.h"

namespace tw {

String PeriodOfRow(const WorkbookGrid& grid, Long row) {
  const String label = Trim(grid.TextRC(row, 1));
  return label.empty() ? "row " + std::to_string(row) : "period " + label;
}

GridEntryVerdict VerdictOfReading(const CellEntryReading& reading) {
  if (!reading.problem.empty()) return GridEntryVerdict::Refuse(reading.problem);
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
