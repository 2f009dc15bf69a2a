// frmrpt15: the Report 15 screen, the LIFO reserve by layer schedule: the pool history
// screen (PoolHistoryForm) in Report 15's configuration, built for the period in
// Report15SelectedPeriod (0: the last closed one). Every sheet is a pool sheet; five
// columns of its own follow the history columns (reports/report15/logic). Saved as Excel
// by the grid's own writer.
//
// frm15Year: the period selection before Report 15 (PeriodSelectionForm with Report 15's
// texts and Report15SelectedPeriod).
#pragma once
#include "reports/report16/pool_history_form.h"
#include "reports/report16/yearselect/frm16Year.h"

namespace tw {

class frmrpt15 : public PoolHistoryForm {
  Q_OBJECT
 public:
  frmrpt15();

  WorkbookGrid& tblRpt15() { return Book(); }

 protected:
  ReportFormFrame* LoadAgain() override;
};

// Report 15's configuration of the pool history screen.
PoolHistoryFormConfig Report15FormConfig();

class frm15Year : public PeriodSelectionForm {
  Q_OBJECT
 public:
  frm15Year();
};

// The texts of the Report 15 period selection for a ReportSelector: 1 and 2 Report 15,
// 3 Report 17, 4 Report 16a; other values none.
PeriodSelectionTexts Report15PeriodSelectionTexts(Integer reportSelector);
PeriodSelectionVariant Report15PeriodSelectionVariant();

inline constexpr const char* kReport15PeriodSelectionMainCaption = "REPORT 15 PERIOD SELECTION";

// Shows Report 15 anew at zoom 85 with its sheet tabs and the focus.
void OpenReport15Screen();

// Opens the report of ReportSelector after the Report 15 period selection: 1 Report 15,
// 2 Report 15 With UNICAP (the UNICAP rates loaded first), 3 Report 17, 4 Report 16a,
// others nothing.
void OpenReportAfterReport15PeriodSelection(Integer reportSelector);

// Registers Report 15 (MenuTarget::Report15) and its period selection
// (MenuTarget::Report15PeriodSelection) with the main menu.
void RegisterReport15Screens();

}  // namespace tw
