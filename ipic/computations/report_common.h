// What the IPIC report builders (Reports 23S, 23 and 24) share: the pool cost-complement
// factor, the category code of a line with its tick marks, the data-file line and the
// notes that explain the code marks, the guarded ratios and percentages of the detail
// reports, and the sizing of the report tables that the driver does before each builder.
#pragma once
#include <unordered_set>
#include <vector>

#include "core/state/ipic_report_table.h"
#include "platform/basic/types.h"

namespace tw {

// ---- Sizing (the driver's, before each builder; every cell empty) ----
// Rows of the detail tables (Reports 23 and 24): n x 1.05 + 20 in single precision,
// rounded half to even, n the (pool, row) pairs of the run's pools that belong to the
// pool. The tables grow when a report needs more.
Integer DetailReportRowCount();
// Report23STable (and its twin under the dual index method): rows 0..60, columns 0..7, 13
// or 14 by the layout (option 9).
void SizeReport23STables();
// Report23Table (and Report23ITable under the dual index method): 0..N by 0..11.
void SizeReport23Tables();
// Report24Table (and Report24ITable): 0..N by 0..12 with cost complements applied before
// the index calculation (options 6 = 1 and 8 = 0), else 0..8.
void SizeReport24Tables();

// ---- Values ----
// The pool's cost-complement factor: this year's over last year's cost complement when
// last year's is above 0, else 1; a factor of exactly 0 is 1 as well.
Double CostComplementFactor(Integer p);
// The first three characters of a month name, in upper case (a month chosen on the settings
// screen reads "December", one read from the settings file "DECEMBER").
String MonthAbbreviation(const String& month);
// "JAN 2017 CPI Final": the month's abbreviation, the year and the words after them (the
// index family and type, either may be empty), one blank between each two and none after.
String IndexMonthWords(const String& month, Integer year, const String& words);
// Row 3 of the IPIC reports: "FOR PERIOD ENDED " and the run's period title, in upper case
// whichever way the month was written.
String ReportPeriodTitle();
// "Final" when the setting is exactly "Final", else "Prelim".
String IndexTypeWord(const String& setting);
// part / base x 100 laid out "##0.00" followed by "%"; "" when base is 0.
String ReportPercent(Double part, Double base);
// The index ratio of a category line, (pool index now / before) x (index now / before):
// in single precision, or afresh in double precision. 0 when a prior value is 0.
Single LineRatio(Single poolNow, Single poolBefore, Single now, Single before);
Double LineRatioDouble(Single poolNow, Single poolBefore, Single now, Single before);

// ---- Dollars left out of the pools' indexes ----
// Why the run left the dollars of row r out of pool p's index (the pool loop's reason:
// "no index", "no BLS weight", ...); "" when it priced them.
String LeftOutReason(Integer p, long r);
// Whether the run left a cent or more of pool p's dollars out of its index (its left-out
// total, PoolIndexCategoryTotal): Report 23 then shows the pool's priced and left-out
// dollars apart, in its INDEX CATEGORY TOTAL column.
bool PoolLeftDollarsOut(Integer p);

// ---- Rows priced through a line ----
// The row of the pool's line whose dollars hold row r's in pool p, when r is no line of
// its own: the line its roll-up reference names ("1074$"), or, for a row with dollars and
// no reference, the nearest less detailed line of the pool (an index category of the 10%
// method, or a line using its own index) whose code begins r's. 0 when none.
long LineHoldingRow(Integer p, long r);
// The missing-index marks of a row without an index of its own: "T" this year's, "P" the
// prior year's.
String OwnMissingMarks(long r);
// Whether row r has dollars in pool p that the run priced with the index of a less
// detailed category: substituted for its missing index, or rolled up into a line priced
// by that category's own index while the row has none of its own. A row the run left out
// is not.
bool PricedWithLessDetailedIndex(Integer p, long r);

// The note of Reports 23 and 24 under the exclusion choice for the rows above: the choice
// does not reach a category without an index whose dollars the 10% method rolled up to a
// line priced by its own index; those dollars took that line's index. `which` names how
// the report marks such a row ("marked ><").
std::vector<String> TenPercentParentIndexNotes(const String& which);

// ---- Codes and their marks ----
// The row's code as the reports show it: with "]" after it once Report 23 marked the row.
String DisplayCode(Integer r);

// What the code column of the detail reports met, for their notes.
struct CodeMarkFindings {
  Integer caret = 0;        // a code written with "^"
  Integer replaced = 0;     // codes that replace a discontinued category ("@")
  Integer discontinued = 0; // discontinued codes reassigned by hand ("#")
  Integer recoded = 0;      // recoded replacements (">")
  Integer otherYearWeight = 0;  // a weight taken from the following year ("&")
};
// The codes of the Report 25 lists, read once per build: replacements made automatically,
// discontinued codes reassigned by hand, and the new codes of recoded categories.
struct Report25Codes {
  bool any = false;  // Report25RowCount above 0
  std::unordered_set<String> replaced, discontinued, recoded;
};
Report25Codes ReadReport25Codes();

// The code column of category row r in pool p: the displayed code, "^" after it when the
// row stands for a single more detailed category that is not listed, or one Report 25 mark
// in its place (">" recoded and replaced, "#" discontinued, "@" replaced). The lists are
// searched with the code itself, without a display mark.
String MarkedCode(Integer p, Integer r, const Report25Codes& lists, CodeMarkFindings& found);

// The code of category row r of pool p as the run's messages name it, by the data input
// sheet's lines that hold its dollars in the pool (SheetLineDollars): the code alone when each
// of them was typed as the code; "01 (typed 0110 on row 12)" for one line the Start read as a
// shorter listed code (ShortenedSheetCodes); for several lines, one of them typed otherwise,
// each line with its own typing and its own dollars, "01 (row 9: 412,500.00; typed 0110 on
// row 12: 96,250.00)".
String SheetCodeAsTyped(Integer p, long r);

// The line naming the IPIC data file (when the data path is printed) and its sheet.
String DataFileLine();

// ---- Lines with cost dollars but no retail dollars (a retail and cost sheet) ----
struct IpicCostOnlyLine;
// The pools of the run that hold the line's cost dollars, in pool order.
std::vector<Integer> PoolsOfCostOnlyLine(const IpicCostOnlyLine& line);
// The line as the run names it: "Row 18: SEFM02, pool 4, $176,900.00 cost".
String CostOnlyLineText(const IpicCostOnlyLine& line);

// The notes that explain the code marks, in their fixed order ("@", "#", ">", "&", "^"),
// each on the rows after `row`; `row` ends on the last row written.
void WriteCodeMarkNotes(IpicReportTable& t, long& row, const CodeMarkFindings& found);

}  // namespace tw
