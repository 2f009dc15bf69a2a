/*
 * Builds the LIFO reserve workbook into the form's grid at load and keeps the build's result, on
 * which the other actions depend. Printing takes each sheet's row count from that result, and a
 * workbook file is written only when the result says the build completed, so Form_Load has to come
 * first. In automated printing, build and print set-up messages go to the log and no box is shown.
 */
#include "reports/report18a-19-1/frmrpt18a.h"

#include <QResizeEvent>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/main_menu_link.h"
#include "shell/logic/report_buttons.h"

namespace tw {

frmrpt18a::frmrpt18a() : ReportFormFrame("18a", false) {
  // Both pointers are aliases of buttons the frame holds, so the new object names land on the
  // frame's own buttons.
  Command2 = PrintAllButton;
  Command1 = MainMenuButton;
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Grid()->setObjectName(QStringLiteral("tblRpt18a"));
  AddFrameTailMenus();
  Book().Events().sheet_changed = nullptr;
}

void frmrpt18a::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  // The builder keeps only a reference to these hooks; a local is enough because the build ends
  // within this call.
  Report18aBuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  hooks.zoomText = [this](const String& text) { Text1->setText(ToQString(text)); };
  hooks.events = [] { DoEvents(); };
  hooks.message = [](const String& text) {
    // Automated printing never waits for a message: the problem log keeps it.
    if (g.AutoPrintMode == 1) {
      LogTrace(" Report 18a (automated printing): " + text);
      return;
    }
    MsgBox(text, vbOKOnly + vbExclamation, "Report 18a");
  };
  // Most build errors come back as a result with `completed` false, not as an exception.
  build_ = BuildReport18aWorkbook(Book(), hooks);
}

void frmrpt18a::Command2_Click() {
  try {
    // The longest selected sheet sets the page count: 130 rows give 130 / 60 + 0.5 = 2.67, rounded
    // to 3 pages.
    Report18aPrintSetup(Book(), build_.sheetRows);
  } catch (const BasicError& e) {
    LogTrace(" Report 18a print set-up: " + e.Description());
    if (g.AutoPrintMode != 1) {
      MsgBox("Report 18a could not be printed:" + g.CrLf + e.Description(), vbOKOnly + vbExclamation, "Report 18a");
    }
    // Going on would print with a page set-up applied only in part.
    return;
  }
  PrintRanges(JobName(Catalog().printJobAll), 7, 2);
}

void frmrpt18a::Command1_Click() { ReturnToMainMenu(); }

void frmrpt18a::Form_Resize() { Book().SetFocus(); }

void frmrpt18a::resizeEvent(QResizeEvent* event) {
  ReportFormFrame::resizeEvent(event);
  Form_Resize();
}

ReportFormFrame* frmrpt18a::LoadAgain() {
  Forms::Unload<frmrpt18a>();
  // The caller must go on with the form returned here, not with the one just unloaded.
  return Forms::Show<frmrpt18a>();
}

ReportWriteResult frmrpt18a::WriteWorkbookFile(const String& path) {
  // `completed` is set after the last sheet, so a build that stopped midway or had nothing to show
  // leaves no file.
  if (!build_.completed) {
    ReportWriteResult r;
    r.error = "Report 18a could not be built completely for the workbook; " + path + " was not written.";
    return r;
  }
  return ReportFormFrame::WriteWorkbookFile(path);
}

void frmrpt18a::AfterExportRebuild() { Book().SetSheetTabsMode(2); }

void OpenReport18aScreen() {
  if (frmrpt18a* screen = ShowReportScreenAnew<frmrpt18a>()) FinishReportGrid(screen->tblRpt18a());
}

}  // namespace tw
