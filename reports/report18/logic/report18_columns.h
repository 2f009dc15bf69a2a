// Report18Columns: the column set of a Report 18 sheet. Every sheet is first built with
// the same 15 columns (grid columns 1 to 15 in the order of the enumeration); the final
// column pass then reshapes them for the company: the current-year inflator index moves
// in front of the cumulative inflator (layer pricing method 5) or goes, the UNICAP
// columns stay only in the With-UNICAP variant (the rate only with a rate per pool), the
// cost complement columns only under the retail method, and every sheet but that of
// period 1 gets the prior period's LIFO reserve right after the LIFO reserve.
#pragma once
#include <array>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

enum Report18Column : Integer {
  R18PoolNumber = 1,
  R18PoolName = 2,
  R18CurrentYearCost = 3,
  R18CurYrDeflatorIndex = 4,
  R18CumDeflatorIndex = 5,
  R18CumInflatorIndex = 6,
  R18LifoInventory = 7,
  R18LifoReserve = 8,
  R18LifoExpense = 9,
  R18CostFifoInventory = 10,
  R18LifoCostComp = 11,
  R18FifoCostComp = 12,
  R18UnicapCostsApplied = 13,
  R18UnicapRate = 14,
  R18CurYrInflatorIndex = 15,
  R18PriorLifoReserve = 16,  // inserted by the final pass; not a first-pass grid column
};

inline constexpr Integer kReport18FirstPassColumns = 15;

// What decides the finished columns of a sheet.
struct Report18Variant {
  bool retail = false;       // RetailOrCost 1
  bool method5 = false;      // LayerPricingMethod 5 (a separate current-year inflator index)
  bool unicap = false;       // WithUnicap "T"
  Integer unicapMode = 0;    // UnicapMode 0, 1, 2
};

// The variant of the open company and report (shared state).
Report18Variant CurrentReport18Variant();

// Heading texts of rows 5, 6 and 7 of a column on the sheet of `label` (its period) and,
// for the prior reserve column, `priorLabel` (the period before).
struct Report18Heading {
  std::array<String, 3> rows;
};
Report18Heading Report18HeadingOf(Report18Column column, bool retail, const String& label,
                                  const String& priorLabel = String());

// Number format and width of a first-pass column; columns 1 and 2 have no number format.
// Report 18's widths are twips (1600 for an amount column holds "999,999,999"); in
// characters of 1/256 they would be too narrow for the amounts, which would show as "#".
String Report18ColumnFormat(Report18Column column);
Long Report18ColumnWidth(Report18Column column);

// The columns of a finished sheet in grid order (`priorColumn`: every sheet but period 1's).
std::vector<Report18Column> Report18FinishedColumns(const Report18Variant& variant, bool priorColumn);

// The zoom remembered after the build for the next screen: 90 / 80 / 75 retail (plain, With
// UNICAP at one rate, other With UNICAP), 115 / 105 / 95 at cost; a pool name column wider
// than 3000 twips lowers it in proportion 12400 / (width + 10000).
Integer Report18RememberedZoom(const Report18Variant& variant, Long nameColumnWidth);

// The title in cell (2, 1): plain, With UNICAP, or plain with a UNICAP rates workbook in the
// company folder ("EXCLUDING UNICAP COSTS").
String Report18Title(bool unicap, bool ratesWorkbookPresent);

}  // namespace tw
