#include "input/logic/cell_entry_reading.h"

#include "platform/basic/strings.h"

namespace tw {

String PeriodOfRow(const WorkbookGrid& grid, Long row) {
  const String label = Trim(grid.TextRC(row, 1));
  return label.empty() ? "row " + std::to_string(row) : "period " + label;
}

String WritePasteByRule(WorkbookGrid& grid, const std::vector<GridEntry>& entries, const CellEntryReader& read) {
  std::vector<CellEntryReading> readings;
  readings.reserve(entries.size());
  bool refused = false;
  for (const GridEntry& e : entries) {
    readings.push_back(read(e.row, e.col, e.entry));
    refused = refused || !readings.back().problem.empty();
  }
  if (refused) {
    size_t k = 0;  // PasteRefusal asks for each entry once, in order
    return PasteRefusal(entries, [&](Long, Long, const String&) { return readings[k++].problem; });
  }
  for (size_t k = 0; k < entries.size(); ++k) {
    const GridEntry& e = entries[k];
    if (readings[k].number) {
      grid.SetNumberRC(e.row, e.col, *readings[k].number);
    } else {
      grid.SetEntryRC(e.row, e.col, e.entry);
    }
  }
  return String();
}

}  // namespace tw
