// frmRpt16: the Report 16 screen, the LIFO history of every pool, one sheet per pool and
// a "Combined" sheet, built by its load for the period in SelectedPeriod (0: the last
// closed one), with or without UNICAP (WithUnicap): the pool history screen
// (PoolHistoryForm) in Report 16's configuration, saved as Excel through the export
// formatters.
#pragma once
#include "platform/gridio/excel_file_grid.h"
#include "reports/report16/pool_history_form.h"

namespace tw {

class frmRpt16 : public PoolHistoryForm {
  Q_OBJECT
 public:
  frmRpt16();

  WorkbookGrid& tblRpt16() { return Book(); }
  // The hidden spreadsheet-file component the export fills.
  ExcelFileGrid fpSpread1;

 protected:
  ReportFormFrame* LoadAgain() override;
  ReportWriteResult WriteWorkbookFile(const String& path) override;
};

// Report 16's configuration of the pool history screen.
PoolHistoryFormConfig Report16FormConfig();

// Shows the Report 16 screen anew (its load builds the workbook), then gives its grid the
// report zoom of 85 % (ReportZoom and the zoom box follow what the grid accepted), shows
// the sheet tabs and gives the grid the focus; opened for editing (ReportSelector 5 before
// the show) it ticks Edit Data Mode. The opener of the main menu's Report 16 buttons and
// of the period selection.
void OpenReport16Screen();

// Report 16 for the last closed period without the main menu's checks: WithUnicap,
// ReportSelector (1, or 2 with UNICAP, whose rates are loaded first) and SelectedPeriod 0,
// then OpenReport16Screen.
void ShowReport16(bool withUnicap);

// Registers OpenReport16Screen as the main menu's way to Report 16 (MenuTarget::Report16).
void RegisterReport16Screens();

}  // namespace tw
