// What the export formatters share: each copies one sheet of a report grid that is on
// screen into the hidden spreadsheet-file component, cell by cell, giving every cell a
// type (static text or number), number settings, an alignment and a font, and every
// column a width; the calling screen then writes the component's sheets as a workbook.
//
// Failures. Every step of a formatter runs under an ExportTrap: a step that fails is
// recorded and the copy goes on with the next step, so one bad cell costs one cell. The
// formatter hands the record to its caller (ExportFormatResult), which tells the user
// once what went wrong instead of one message box per failed cell.
//
// Column widths. The component takes widths in characters. A formatter that copies the
// grid's own widths reads them in twips and converts them with ExportWidthFromTwips; a
// twips figure is never handed on as if it were characters.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class ExcelFileGrid;
class WorkbookGrid;

struct ExportFormatResult {
  Long failures = 0;  // steps that failed (the copy went on after each)
  String firstError;  // the text of the first failure
  // Lines for the problem log: what the copy had to change (a text cut to what a cell
  // keeps); not failures.
  std::vector<String> notes;
  bool ok() const { return failures == 0; }
  void Add(const ExportFormatResult& other);
};

class ExportTrap {
 public:
  // Runs one step; false when it failed (recorded). Dialog-service failures pass through.
  bool operator()(const std::function<void()>& step);
  const ExportFormatResult& Result() const { return result_; }
  void Note(const String& line) { result_.notes.push_back(line); }

 private:
  ExportFormatResult result_;
};

// The six number settings of a number cell, always in this order: decimal symbol ".",
// leading-zero code, negative style 2, thousands separator ",", the decimals, separator
// shown.
void PutNumberSettings(ExportTrap& trap, ExcelFileGrid& target, Integer leadingZero, Integer decimals);

// Font "Arial", 10 points on the component's current cell (or block).
void PutArial10(ExportTrap& trap, ExcelFileGrid& target);

// A grid width in twips as the component's characters, at most 255 (the widest column a
// sheet has); 0 for a width of 0 twips or less.
double ExportWidthFromTwips(double twips);
// Column `col` of the target `twips` wide (the rule of CopyColumnWidth): 0 or less
// leaves the width as it is.
void PutColumnWidthTwips(ExportTrap& trap, ExcelFileGrid& target, Long col, std::int64_t twips);
// Column `col` of the target as wide as column `col` of the grid's current sheet, plus
// `adjustTwips` (the IPIC and Report 19 layouts widen or narrow some columns), added in
// whole numbers that cannot overflow. A width that comes to 0 twips or less leaves the
// target's width as it is, so a column is never hidden by an adjustment.
void CopyColumnWidth(ExportTrap& trap, const WorkbookGrid& grid, ExcelFileGrid& target, Long col,
                     Long adjustTwips = 0);

// The print titles of the Report 16 layouts: rows 4 to 7 repeated on every printed page,
// on the grid's current sheet and on the target's active sheet; the grid's heading bars
// hidden.
void PutReport16PrintTitles(ExportTrap& trap, WorkbookGrid& grid, ExcelFileGrid& target);

}  // namespace tw
