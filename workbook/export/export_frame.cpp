/*
 * Carries out the shared steps of copying a grid to a spreadsheet: number settings, font, column
 * widths and print titles. The helpers work through the caller's trap, so their failures gather in
 * one record that can be merged with another. A column width passes from grid twips, through a
 * 64-bit sum, to capped characters.
 */
#include "workbook/export/export_frame.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/column_width.h"
#include "platform/gridio/excel_file_grid.h"

namespace tw {

namespace {
constexpr double kMaxExportWidth = 255.0;  // characters
}  // namespace

void ExportFormatResult::Add(const ExportFormatResult& other) {
  // Must run before the counts are added: afterwards the total would no longer be 0 and the other
  // record's first error would be lost.
  if (failures == 0 && other.failures > 0) firstError = other.firstError;
  failures += other.failures;
  notes.insert(notes.end(), other.notes.begin(), other.notes.end());
}

bool ExportTrap::operator()(const std::function<void()>& step) {
  String error;
  if (RunCatchingError(step, error)) return true;
  if (result_.failures == 0) result_.firstError = error;
  ++result_.failures;
  return false;
}

void PutNumberSettings(ExportTrap& trap, ExcelFileGrid& t, Integer leadingZero, Integer decimals) {
  // Each setting has its own trap call, so one that fails does not stop the rest.
  trap([&] { t.SetTypeNumberDecimal("."); });
  trap([&] { t.SetTypeNumberLeadingZero(leadingZero); });
  trap([&] { t.SetTypeNumberNegStyle(2); });
  trap([&] { t.SetTypeNumberSeparator(","); });
  trap([&] { t.SetTypeNumberDecPlaces(decimals); });
  trap([&] { t.SetTypeNumberShowSep(true); });
}

void PutArial10(ExportTrap& trap, ExcelFileGrid& t) {
  trap([&] { t.SetFontName("Arial"); });
  trap([&] { t.SetFontSize(10); });
}

double ExportWidthFromTwips(double twips) {
  // Written as a negated test so that NaN also gives 0.
  if (!(twips > 0)) return 0.0;
  return std::min(twips / GridTwipsPerCharacter(), kMaxExportWidth);
}

void PutColumnWidthTwips(ExportTrap& trap, ExcelFileGrid& target, Long col, std::int64_t twips) {
  if (twips <= 0) return;
  trap([&] { target.SetColumnWidth(col, ExportWidthFromTwips(static_cast<double>(twips))); });
}

void CopyColumnWidth(ExportTrap& trap, const WorkbookGrid& grid, ExcelFileGrid& target, Long col, Long adjustTwips) {
  std::int64_t twips = 0;
  // With a grid width of 1000 and an adjustment of -1200, twips becomes -200 and the target column
  // is left alone.
  if (!trap([&] { twips = static_cast<std::int64_t>(grid.ColWidthTwips(col)) + adjustTwips; })) return;
  PutColumnWidthTwips(trap, target, col, twips);
}

void PutReport16PrintTitles(ExportTrap& trap, WorkbookGrid& grid, ExcelFileGrid& target) {
  // The selection comes first because the next step makes the titles from it; it is not restored
  // afterwards.
  trap([&] { grid.SetSelection(4, -1, 7, -1); });
  trap([&] { grid.UseSelectionAsRepeatTitles(); });
  trap([&] { target.SetPrintTitleRows(4, 7); });
  trap([&] { grid.SetShowColHeading(false); });
  trap([&] { grid.SetShowRowHeading(false); });
}

}  // namespace tw
