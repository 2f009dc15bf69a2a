/*
 * Binds Report 16 to the shared pool history form: the constructor hands over the configuration,
 * and the overrides supply reloading and the Excel export. Both ways in end at OpenReport16Screen:
 * the menu target calls it directly, ShowReport16 only after setting the shared state that the
 * build reads.
 */
#include "reports/report16/frmRpt16.h"

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "platform/basic/convert.h"
#include "platform/ui/forms.h"
#include "reports/report16/logic/report16_export.h"
#include "reports/report16/auto_print_link.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {

PoolHistoryFormConfig Report16FormConfig() {
  PoolHistoryFormConfig c;
  c.report = "16";
  c.build = Report16BuildConfig();
  c.editor = HistoryEditorConfig{};
  return c;
}

frmRpt16::frmRpt16() : PoolHistoryForm(Report16FormConfig()) {}

ReportFormFrame* frmRpt16::LoadAgain() {
  // Nothing of this object is used after Unload, since it may be the form being unloaded.
  Forms::Unload<frmRpt16>();
  return Forms::Show<frmRpt16>();
}

ReportWriteResult frmRpt16::WriteWorkbookFile(const String& path) {
  const Report16ExportResult r = WriteReport16Workbook(Book(), fpSpread1, path, BuildResult().layout);
  ReportWriteResult out;
  out.written = r.written;
  out.path = r.path;
  out.error = r.error;
  // Failed formatting steps leave written true and only add a warning, quoting the first failure.
  if (r.written && r.formatFailures > 0) {
    out.warning = "Report 16 was saved as " + r.path + ", but " + CStr(r.formatFailures) +
                  " formatting steps failed; the first: " + r.firstFormatError;
  }
  LogTrace(" Report 16 saved as Excel: " + (r.written ? r.path : "failed, " + r.error));
  return out;
}

// ---- Opening ------------------------------------------------------------------------------------

void OpenReport16Screen() {
  OpenPoolHistoryScreen("Report 16", []() -> PoolHistoryForm* {
    Forms::Unload<frmRpt16>();
    return Forms::Show<frmRpt16>();
  });
}

void ShowReport16(bool withUnicap) {
  g.WithUnicap = withUnicap ? "T" : "";
  g.ReportSelector = withUnicap ? HistoryReport16Unicap : HistoryReport16;
  // The build overwrites 0 with the last closed period, so it is set anew for each opening.
  g.SelectedPeriod = 0;
  if (withUnicap) {
    g.RateTableRequest = 16;
    // On failure the globals set above keep their new values, though no screen opens.
    if (HiddenRateTableLoader().failed) return;  // told; no report of rates no workbook holds
  }
  OpenReport16Screen();
}

void RegisterReport16Screens() {
  RegisterMenuTarget(MenuTarget::Report16, [] { OpenReport16Screen(); });
  RegisterAutoPrintHandlers("16", AutoPrintHandlersOf<frmRpt16>({{"Command4", &frmRpt16::PrintAllSheets},
                                                                 {"Command2", &frmRpt16::ReturnToMainMenu}}));
}

}  // namespace tw
