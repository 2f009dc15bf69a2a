// The data input sheet of a projection, built from the Report 23 sheet of an IPIC reports
// workbook: the name of last closed year's reports workbook (with the year and period of
// the projection), and the import of its Report 23 sheet by the spreadsheet import
// formatters, which register here.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

class ExcelFileGrid;
class WorkbookGrid;

// Last closed year's IPIC reports workbook into LastIpicDataFile: YearEndMonthNumber from YearEndMonth (the last month
// named wins, 1 when none), IpicPeriodName, IpicYear, IpicPeriodTitle and IpicPeriod from
// the last closed period's label; the company folder & "IPICRpts" & month & year & ".xlp",
// or the workbook the IPIC menu found when LastYearReportsFound is 1.
void LastYearReportsWorkbookName();

// Builds the data input sheet in `target` from the active sheet of `source`, a Report 23
// sheet: the layout with BLS weights ("WEIGHT" at row 7, column 3) or the other one.
using DataInputSheetImporter = std::function<void(ExcelFileGrid& source, WorkbookGrid& target)>;

// The spreadsheet import formatters register their two builders here (an empty function
// removes one). Until both are registered the projection loads are not offered.
void SetDataInputSheetImporters(DataInputSheetImporter weighted, DataInputSheetImporter plain);
bool DataInputSheetImportersRegistered();

// Imports every sheet named "Report 23" or "Report 23 " of the component into the grid (a
// later one over an earlier), through the registered builder of its layout; the sheets and
// their layouts are found as the import formatters' own projection finds them. False when the workbook has no such sheet (the grid keeps
// what it held).
bool ImportProjectionReport23(ExcelFileGrid& source, WorkbookGrid& target);

}  // namespace tw
