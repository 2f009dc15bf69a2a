/*
 * Sets up the shared pool history and period selection screens for Report 15 and ties them to the
 * main menu. The period selection stores its choice in g.Report15SelectedPeriod and then calls
 * OpenReportAfterReport15PeriodSelection; the report's build configuration reads the same
 * variable. RegisterReport15Screens must run before the menu targets for these two screens can be
 * used.
 */
#include "reports/report15/frmrpt15.h"

#include "core/state/shared_state.h"
#include "platform/ui/forms.h"
#include "reports/report15/logic/report15_columns.h"
#include "reports/report16/yearselect/period_selection.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {

PoolHistoryFormConfig Report15FormConfig() {
  PoolHistoryFormConfig c;
  c.report = "15";
  c.build = Report15BuildConfig();
  c.editor.reportName = "Report 15";
  c.editor.screenName = "frmrpt15";
  c.editor.unicapEditRefusal = kReport15UnicapEditRefusal;
  c.editor.sheetRules = Report15SheetRules();
  // The build adds the five layer reserve columns once; this hook refills them after a
  // calculation, since they depend on the history figures.
  c.editor.afterCalculate = RecomputeLayerReserveColumns;
  c.printAllFromLastSheet = true;
  return c;
}

frmrpt15::frmrpt15() : PoolHistoryForm(Report15FormConfig()) {}

// The object running this is itself a frmrpt15, so nothing after the unload touches its members;
// callers go on with the returned frame.
ReportFormFrame* frmrpt15::LoadAgain() {
  Forms::Unload<frmrpt15>();
  return Forms::Show<frmrpt15>();
}

// ---- Period selection ---------------------------------------------------------------------------

PeriodSelectionTexts Report15PeriodSelectionTexts(Integer reportSelector) {
  // The selector values named for Report 16 stand for Report 15 here, plain and with UNICAP;
  // OpenReportAfterReport15PeriodSelection reads them the same way, and the two must agree.
  if (reportSelector == HistoryReport16 || reportSelector == HistoryReport16Unicap) {
    PeriodSelectionTexts t;
    t.known = true;
    t.reportNumber = "15";
    t.command1Caption = "View Report 15";
    t.windowCaption = " Report 15 Period Selection";
    return t;
  }
  if (reportSelector == HistoryReport17 || reportSelector == HistoryReport16a) {
    return Report16PeriodSelectionTexts(reportSelector);
  }
  return PeriodSelectionTexts{};
}

PeriodSelectionVariant Report15PeriodSelectionVariant() {
  PeriodSelectionVariant v;
  v.screenName = "frm15Year";
  v.traceName = "frm15year";
  v.mainCaption = kReport15PeriodSelectionMainCaption;
  v.designCaption = "Report 16 Period Selection";
  v.designButtonCaption = "View Report 16";
  v.rebaseAllowed = true;
  v.texts = Report15PeriodSelectionTexts;
  // The one years option of the company setup comes before Report 15 as well.
  v.yearsOptionReports = "Reports 15, 16 and 17";
  // Returned by reference, so the shared form can change the stored period as well as read it.
  v.selectedPeriod = []() -> Integer& { return g.Report15SelectedPeriod; };
  v.openReport = OpenReportAfterReport15PeriodSelection;
  return v;
}

frm15Year::frm15Year() : PeriodSelectionForm(Report15PeriodSelectionVariant()) {}

void OpenReport15Screen() {
  OpenPoolHistoryScreen("Report 15", []() -> PoolHistoryForm* {
    Forms::Unload<frmrpt15>();
    return Forms::Show<frmrpt15>();
  });
}

void OpenReportAfterReport15PeriodSelection(Integer reportSelector) {
  switch (reportSelector) {
    case HistoryReport16:
      OpenReport15Screen();
      break;
    case HistoryReport16Unicap:
      // The rates of the UNICAP view are loaded as every UNICAP report loads them.
      if (LoadUnicapRates()) OpenReport15Screen();  // a refused workbook makes no report
      break;
    case HistoryReport17:
      // Reports 17 and 16a open through the menu registry, so this code needs none of their screen
      // headers.
      OpenMenuTarget(MenuTarget::Report17);
      break;
    case HistoryReport16a:
      OpenMenuTarget(MenuTarget::Report16a);
      break;
    default:
      break;
  }
}

void RegisterReport15Screens() {
  RegisterMenuTarget(MenuTarget::Report15, [] { OpenReport15Screen(); });
  RegisterMenuTarget(MenuTarget::Report15PeriodSelection, [] {
    // An earlier selection screen is unloaded first, so it opens afresh each time.
    Forms::Unload<frm15Year>();
    PlaceOverScreensArea(Forms::Show<frm15Year>());
  });
}

}  // namespace tw
