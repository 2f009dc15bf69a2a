// Where the reports print a company's totals, for the tests that follow one figure from the
// screen to the page: the column of a Report 18 figure, the totals line of one period's
// Report 18 sheet, and Report 19 run over every pool for a span of periods.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18_columns.h"
#include "reports/report18a-19-1/logic/report19_run.h"

namespace tw::app_test {

// The column of `which` on Report 18's finished sheets of the open company (0 where they
// have none), with or without the prior year's reserve column.
inline Long Report18ColumnOf(Report18Column which, bool priorReserveColumn) {
  const std::vector<Report18Column> cols = Report18FinishedColumns(CurrentReport18Variant(), priorReserveColumn);
  for (size_t k = 0; k < cols.size(); ++k)
    if (cols[k] == which) return static_cast<Long>(k + 1);
  return 0;
}

// The first column whose cell on `row` reads `text` (0 where none does).
inline Long ColumnHeaded(const WorkbookGrid& grid, Long row, const String& text) {
  for (Long c = 1; c <= grid.MaxCol(); ++c)
    if (Trim(grid.TextRC(row, c)) == text) return c;
  return 0;
}

// Report 18 of the open company built into `book`, the sheet of `period` (closed, or the
// projection of the period under way) selected: its totals row, 0 (a failure) where no
// sheet is of that period.
inline Long Report18TotalsRow(WorkbookGrid& book, Integer period) {
  const Report18BuildResult r = BuildReport18Workbook(book);
  EXPECT_TRUE(r.completed) << r.failure;
  for (Long s = 1; s <= static_cast<Long>(r.rows.size()); ++s) {
    const Report18SheetRows& rows = r.rows[static_cast<size_t>(s - 1)];
    if (rows.period != period) continue;
    book.SetSheet(s);
    return rows.totalsRow;
  }
  ADD_FAILURE() << "Report 18 has no sheet for period " << period;
  return 0;
}

// Report 19 of the open company, every pool on a line of its own, for periods `first` to
// `last`, run into `book` with its first sheet selected: a message from it fails the test.
inline void RunReport19OfEveryPool(WorkbookGrid& book, Integer first, Integer last) {
  Report19Parameters p;
  p.firstPool = 1;
  p.lastPool = g.PoolCount;
  p.firstPeriod = first;
  p.lastPeriod = last;
  p.rowsFor = "P";
  Report19Hooks hooks;
  hooks.message = [](const String& text) { ADD_FAILURE() << text; };
  const Report19RunResult r = RunReport19(book, p, hooks);
  EXPECT_TRUE(r.completed) << r.failure;
  book.SetSheet(1);
}

// Report 19 of the open company, every pool on a line of its own, for the period under way
// (PeriodsClosed + 1), run into `book`, its messages told to `tell`.
inline Report19RunResult RunReport19OfPeriodUnderWay(WorkbookGrid& book, const std::function<void(const String&)>& tell) {
  Report19Parameters p;
  p.firstPool = 1;
  p.lastPool = g.PoolCount;
  p.firstPeriod = p.lastPeriod = static_cast<Integer>(g.PeriodsClosed + 1);
  p.rowsFor = "P";
  Report19Hooks hooks;
  hooks.message = tell;
  return RunReport19(book, p, hooks);
}

}  // namespace tw::app_test
