// The pool history workbook (PoolHistoryForm's build) as one report configures it. Reports
// 16 and 15 share the build, the sheet fill, the totals row and the history editor; what
// differs between them is held here, so each report is a configuration of the same code:
// its titles, the period it is built for, its sheet set, the places of two heading cells,
// its heading texts, its sheet rules and the steps it adds at the end of each pool sheet.
#pragma once
#include <functional>

#include "platform/basic/types.h"
#include "reports/report16/logic/report16_columns.h"

namespace tw {

class WorkbookGrid;

// How the fill and the totals treat a sheet (Report 16's rules by default).
struct PoolSheetRules {
  // The LIFO inventory column adds the pool's UNICAP layers (base period through the row's
  // period) in the UNICAP variant.
  bool lifoInventoryWithUnicap = true;
  // The last of several sheets is the all-pool sheet (its period rows start at period 1
  // and its balance message speaks of the grand total).
  bool lastSheetCombined = true;
  // The balance message ends with " for pool number " and the pool.
  bool balanceMessageNamesPool = true;
};

// The pool sheet the build has just filled and totalled.
struct PoolSheetDone {
  Long sheet = 0;
  Integer pool = 0;         // 0 for the all-pool sheet
  bool newHistory = false;  // the pool had no usable history (the entry note stands in MaxRow)
  Integer closed = 0;       // the period the report shows (0: the last closed one)
  Report16Variant variant;
};

struct PoolHistoryBuildConfig {
  String reportName = "Report 16";  // in messages and trace lines
  String title;                     // row 2
  String titleUnicap;               // row 2 in the UNICAP variant
  // The period the report is built for (0: the last closed one); the build corrects it.
  std::function<Integer&()> selectedPeriod;
  bool combinedSheet = true;        // a last "Combined" sheet when there is more than one pool
  Long poolNameColumn = 2;          // row 3: the pool's name
  Long dataPathColumn = 5;          // row 3: "Data path:" & the company folder
  bool smallLongDataPath = true;    // a data path longer than 85 characters in 9 points
  // The three heading rows of a shown column.
  std::function<Report16Heading(Report16Column, const Report16Variant&)> heading;
  PoolSheetRules sheetRules;
  // After the totals, the paper and the export headings of each sheet, before the sheet's
  // closing format (Report 16: the inventory without UNICAP column).
  std::function<void(WorkbookGrid&, const PoolSheetDone&)> finishSheet;
};

// Report 16's configuration.
PoolHistoryBuildConfig Report16BuildConfig();

// The note of a workbook without a reportable pool: one sheet holding it in row 7.
inline constexpr const char* kNoReportablePoolNote =
    "No pool is reportable for this period: no pool has a name and a base period up to the period chosen.";
// The note for the workbook without a reportable pool: kNoReportablePoolNote, or, when named
// pools have their base period in the period after the one shown, where their base data go.
String NoReportablePoolNote();
String NoReportablePoolNote(Integer closed);  // for a report of period `closed`

}  // namespace tw
