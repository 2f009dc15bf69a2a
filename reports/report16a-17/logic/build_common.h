// What the Report 16a and 17 builds share beyond the layer matrices.
#pragma once
#include <exception>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// Shows the text of a failed build in an OK box with the application's title, or, while
// reports are printed automatically (AutoPrintMode 1), writes it to the problem log only,
// so that the printing never waits.
void TellBuildFailure(const String& text);
// "Error " and the description of what ended a build (a runtime error's own text).
String BuildFailureText(const std::exception& e);
// The finished workbook's view: rows 4 on of every column centred, the cursor on row 5 of
// the last column, scrolled to it.
void CentreAndShowLastColumn(WorkbookGrid& book);

// The header date: today's date and time plus ReportDateOffsetDays, in the general date form.
String ReportHeaderDate();

// Whether pool p is named and not a FIFO pool left out (its base period not considered).
bool NamedReportedPool(Integer pool);

// The pools a report shows sheets for: every reportable pool (NamedReportedPool) based by
// period `pc`, in pool order; when none is, the last pool number alone if it is reportable
// (whatever its base period).
struct ReportedPools {
  std::vector<Integer> pools;
  Integer lastReportable = 1;   // the last reportable pool number (1 when none is)
  bool noneQualifies = false;   // no pool is based by `pc`
};
ReportedPools ChooseReportedPools(Integer pc);

// Loads pool p's layer history for period `pc` (PoolIndex becomes p) and, when the report
// shows another period than the company's closed one (`savedClosed`) or the UNICAP variant,
// recomputes the pool's layers for it. A history that could not be read whole is written to
// the problem log under `report`: the sheet shows what could be read. `step` names each
// stage to the report's own step hook.
void LoadReportPoolLayers(Integer p, Integer pc, Integer savedClosed, bool unicap, const char* report,
                          void (*step)(Integer, const char*));

// Counting the visible columns from column 1, the one at which the count reaches `count`;
// the last visible column up to `lastCol` when fewer are visible (1 when none is).
Long VisibleColumnNumber(const WorkbookGrid& book, Long count, Long lastCol);

// A header text (the date, the data path, the thousands note) put into row `row` of the
// current sheet over the table, whose last column is `lastCol`: into the `count`th column in
// view (the last one in view when fewer are), or further right while the text at column 1 of
// the row (the company's name, the title) runs on to it. Where the row has not the room for
// both, the column before the text's is widened; where the text would run on past the
// table, its last column is. Returns the column used.
Long PutHeaderText(WorkbookGrid& book, Long row, Long count, Long lastCol, const String& text);

inline constexpr const char* kRoundedThousandsNote = "Dollar balances rounded to thousands";

// The line under a sheet whose rounded figures do not add to its totals: after an empty row,
// left-aligned, running on over the empty cells, inside the print range.
void NoteRoundedFigures(WorkbookGrid& book);

}  // namespace tw
