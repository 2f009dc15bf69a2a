/*
 * Works out which IPIC reports workbook belongs to the last closed year, and turns Report 23
 * sheets into the data input sheet. The name, year and period go into the shared state g. The
 * building itself is done by two registered functions held in function-local statics, so
 * SetDataInputSheetImporters has to run before ImportProjectionReport23 meets a Report 23 sheet.
 */
#include "ipic/datainput/logic/projection.h"

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/sheet_period.h"
#include "ipic/menu/logic/ipic_menu_hooks.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/gridio/excel_file_grid.h"
#include "workbook/import/data_input_sheet_import.h"

namespace tw {

namespace {

DataInputSheetImporter& Weighted() {
  static DataInputSheetImporter importer;
  return importer;
}

DataInputSheetImporter& Plain() {
  static DataInputSheetImporter importer;
  return importer;
}

// The year a label stands for: its last four characters, one less under the January rule;
// `fallback` for a label shorter than four characters.
Integer LabelYearOf(const String& label, Integer fallback) {
  if (Len(label) < 4) return fallback;
  // With a December year end, "1/2016" gives 2016 - 1 = 2015, while "12/2015" stays 2015.
  return static_cast<Integer>(CInt(LeadingNumber(Right(label, 4))) - (JanuaryLabel(label) ? 1 : 0));
}

}  // namespace

void LastYearReportsWorkbookName() {
  Integer month = LastMonthIn(g.YearEndMonth());
  g.YearEndMonthNumber() = month > 0 ? month : 1;
  // A PeriodsClosed outside the array gives an empty label; v is then 0, and IpicYear,
  // IpicPeriodTitle and IpicPeriod keep their earlier values.
  g.IpicPeriodName = g.PeriodName.InBounds(g.PeriodsClosed) ? g.PeriodName(g.PeriodsClosed) : String();
  Integer y = 0;
  const String& name = g.IpicPeriodName;
  const Double v = Len(name) >= 4 ? LeadingNumber(Right(name, 4)) : 0;
  if (v > 1937 && v < 2080) {
    g.IpicYear = LabelYearOf(name, 0);
    g.IpicPeriodTitle = Left(g.YearEndMonth(), 3) + ", " + CStr(g.IpicYear);
    // Counting down makes the highest period of that year win; a label under four characters takes
    // the y of the label above it.
    for (Integer k = static_cast<Integer>(g.PeriodName.UBound()); k >= 1; --k) {
      y = LabelYearOf(g.PeriodName(k), y);
      if (y > 1937 && y < 2080 && y == g.IpicYear) {
        g.IpicPeriod = k;
        break;
      }
    }
  }
  g.LastIpicDataFile() = g.DiskDriveDefault + "IPICRpts" + CStr(g.YearEndMonthNumber()) + CStr(y) + ".xlp";
  if (g.LastYearReportsFound == 1) g.LastIpicDataFile() = g.IpicReportsFile;
}

void SetDataInputSheetImporters(DataInputSheetImporter weighted, DataInputSheetImporter plain) {
  Weighted() = std::move(weighted);
  Plain() = std::move(plain);
  // The IPIC menu offers the projection loads by asking through its hook.
  RegisterIpicMenuHooks({.projection_available = &DataInputSheetImportersRegistered});
}

bool DataInputSheetImportersRegistered() { return Weighted() && Plain(); }

bool ImportProjectionReport23(ExcelFileGrid& source, WorkbookGrid& target) {
  return ForEachReport23Sheet(source, [&](bool weighted) {
    DataInputSheetImporter& importer = weighted ? Weighted() : Plain();
    // Calling an empty std::function would throw std::bad_function_call instead of this message.
    if (!importer) RaiseError(5, "The projection from a Report 23 sheet is not available.");
    importer(source, target);
  });
}

}  // namespace tw
