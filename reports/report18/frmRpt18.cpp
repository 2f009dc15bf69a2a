/*
 * Shows Report 18 inside the common report frame: loading the form builds the workbook, and
 * printing and export then work on that build. build_ keeps the outcome, and a build that did not
 * complete is not written to a file. The registration at the end ties the screen to the main menu
 * and to automated printing, which uses the same Command methods as the buttons.
 */
#include "reports/report18/frmRpt18.h"

#include <QResizeEvent>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "platform/basic/runtime.h"
#include "reports/report16/main_menu_link.h"
#include "reports/report16/auto_print_link.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {

// Both pointers refer to buttons the frame has already made; they are only given this screen's
// object names.
frmRpt18::frmRpt18() : ReportFormFrame("18", false) {
  Command2 = PrintAllButton;
  Command1 = MainMenuButton;
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Grid()->setObjectName(QStringLiteral("tblRpt18"));
  AddFrameTailMenus();
  // Each sheet keeps the zoom it was built with: the screen does not follow sheet changes.
  Book().Events().sheet_changed = nullptr;
}

void frmRpt18::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);

  // The build reaches the screen through these callbacks: status text, zoom text and a turn for
  // waiting events.
  Report18BuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  hooks.zoomText = [this](const String& text) { Text1->setText(ToQString(text)); };
  hooks.events = [] { DoEvents(); };
  build_ = BuildReport18Workbook(Book(), hooks);
}

// The whole sheet shown is selected and made the print range. If that fails, the error is logged
// and nothing is printed.
void frmRpt18::Command2_Click() {
  WorkbookGrid& book = Book();
  try {
    book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
    book.UseSelectionAsPrintRange();
  } catch (const BasicError& e) {
    LogTrace(" Report 18 print range: " + e.Description());
    return;
  }
  PrintRanges(JobName(Catalog().printJobAll), 8, 3);
}

void frmRpt18::Command1_Click() { ReturnToMainMenu(); }

void frmRpt18::Form_Resize() { Book().SetFocus(); }

void frmRpt18::resizeEvent(QResizeEvent* event) {
  ReportFormFrame::resizeEvent(event);
  Form_Resize();
}

// The flag must be set before Show, since the load it starts runs the build. This object is
// unloaded on the way, so callers must go on with the screen returned.
ReportFormFrame* frmRpt18::LoadAgain() {
  // The With-UNICAP variant is rebuilt as the With-UNICAP button built it; the flag goes
  // back to 0 afterwards, so that no later report runs with it.
  if (g.WithUnicap == "T") g.Report18UnicapFlag = 1;
  Forms::Unload<frmRpt18>();
  frmRpt18* screen = Forms::Show<frmRpt18>();
  g.Report18UnicapFlag = 0;
  return screen;
}

// An incomplete build gives back an error text instead of leaving a partial workbook on disk.
ReportWriteResult frmRpt18::WriteWorkbookFile(const String& path) {
  if (!build_.completed) {
    ReportWriteResult r;
    r.error = "Report 18 could not be built completely for the workbook; " + path + " was not written.";
    return r;
  }
  ReportWriteResult r = ReportFormFrame::WriteWorkbookFile(path);
  LogTrace(" Report 18 saved as Excel: " + (r.written ? r.path : "failed, " + r.error));
  return r;
}

void frmRpt18::AfterExportRebuild() { Book().SetSheetTabsMode(2); }

// ---- Opening ------------------------------------------------------------------------------------

void OpenReport18Screen() {
  // No screen comes back when there was nothing to show, and the finishing step is then skipped.
  if (frmRpt18* screen = ShowReportScreenAnew<frmRpt18>()) FinishReportGrid(screen->tblRpt18());
}

void RegisterReport18Screens() {
  RegisterMenuTarget(MenuTarget::Report18, [] { OpenReport18Screen(); });
  AutoPrintHandlers handlers = AutoPrintHandlersOf<frmRpt18>({{"Command2", &frmRpt18::Command2_Click},
                                                              {"Command1", &frmRpt18::Command1_Click}});
  // The screen is looked up at each call and not captured, because it may have been unloaded or
  // rebuilt since registration.
  handlers.selectSheets = [] {
    if (frmRpt18* screen = Forms::Find<frmRpt18>()) SelectReport18AutoPrintSheets(screen->Book());
  };
  handlers.release = [] { Forms::Unload<frmRpt18>(); };
  RegisterAutoPrintHandlers("18", std::move(handlers));
}

}  // namespace tw
