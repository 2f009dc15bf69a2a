#include "reports/report16a-17/logic/build_common.h"

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/logic/report16_sheets.h"

namespace tw {

void TellBuildFailure(const String& text) {
  LogTrace(" " + text);
  if (g.AutoPrintMode == 1) return;
  MsgBox(text, vbOKOnly);
}

String BuildFailureText(const std::exception& e) {
  const BasicError* basic = dynamic_cast<const BasicError*>(&e);
  return "Error " + (basic ? basic->Description() : String(e.what()));
}

void CentreAndShowLastColumn(WorkbookGrid& book) {
  book.RangeCommandC(4, 2, book.MaxRow(), book.MaxCol(), true);
  book.SetSelection(5, book.MaxCol(), 5, book.MaxCol());
  book.PlaceActiveCell(5, book.MaxCol());
  book.ScrollToActiveCell();
}

String ReportHeaderDate() { return GeneralDateText(Now() + static_cast<double>(g.ReportDateOffsetDays)); }

bool NamedReportedPool(Integer pool) { return ReportablePool(pool, kMaxPeriods + 1); }

Long VisibleColumnNumber(const WorkbookGrid& book, Long count, Long lastCol) {
  Long seen = 0, last = 1;
  for (Long c = 1; c <= lastCol; ++c) {
    if (book.ColHiddenAt(c)) continue;
    last = c;
    if (++seen == count) return c;
  }
  return last;
}

}  // namespace tw
