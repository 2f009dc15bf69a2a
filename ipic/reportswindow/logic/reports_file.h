// The IPIC reports workbook file: one run's reports in the company folder under a name
// made of the year-end month m, the run's year y, a single pool p or the index kind k:
//   IPICRpts<m><y>.xlp, IPICRpts<m><y><k>.xlp (hybrid pooling), i<m><y><p>.xlp (one
//   pool below 10), ip<y><p>.xlp (one pool from 10 up)
// Every name begins with "i", so "i*.xlp" finds every reports workbook of a company. The
// file is our xlsx workbook (read by content, whatever the extension).
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The file name (no folder) for the run: month YearEndMonthNumber, year IpicYear, SheetPoolNumber,
// hybrid pooling HybridPooling and the index kind label.
String IpicReportsFileName(Integer month, Integer year, Integer sheetPool, bool hybrid, const String& kindLabel);

// The view-only dialog's proposal: the last closed period's workbook
// "IPICRpts" & month & the last four characters of its label & ".xlp".
String LastClosedReportsFileName(Integer month, const String& lastClosedLabel);

// Writes the workbook to `path` so that the old file is never lost: the new file is
// written beside it and put in its place in one step (a read-only old file is replaced
// too); only then are the older copies "IPICRpts<m><y>-1.xlp" to "-10.xlp" in `folder`
// removed. A failure raises an error naming the file; the old workbook is then as it was.
void SaveIpicReportsWorkbook(const WorkbookGrid& grid, const String& folder, const String& fileName,
                             Integer month, Integer year);

// The same through the spreadsheet-file component, when the IPIC setting to write the
// workbooks with it is on: every sheet goes through its export formatter (the company's
// valuation basis, BLS-weights switch and index kind choose them) into the files `fileNames`
// in `folder`, in order; then the older copies are removed. A failed write raises an error
// naming the file (the workbook saved before is kept); steps of the formatters that failed
// are told once, in `failures` (empty when none), and the lines for the problem log are
// written to it.
void SaveIpicReportsWorkbookThroughComponent(WorkbookGrid& grid, const String& folder,
                                             const std::vector<String>& fileNames, Integer month, Integer year,
                                             String& failures);

}  // namespace tw
