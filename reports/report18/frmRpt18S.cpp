#include "reports/report18/frmRpt18S.h"

#include <QResizeEvent>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/logic/report_buttons.h"
#include "shell/screens/main_menu_route.h"

namespace tw {

namespace {
// Set by the opening of the report, cleared by the load it starts: the rebuilds of the
// same report (Save as Excel builds it once for the workbook and once for the screen)
// do not repeat the message about companies converted to dollars.
bool& FirstBuildOfOpening() {
  static bool first = false;
  return first;
}
}  // namespace

frmRpt18S::frmRpt18S() : ReportFormFrame("18c", false) {
  Command2 = PrintAllButton;
  Command1 = MainMenuButton;
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1->setObjectName(QStringLiteral("Command1"));
  Grid()->setObjectName(QStringLiteral("F1Book1"));
  // The return of this report restores the company the consolidation began with.
  QObject::disconnect(Command1, &QPushButton::clicked, nullptr, nullptr);
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  AddFrameTailMenus();
}

void frmRpt18S::Form_Load() {
  SetMainWindowCaption(Catalog().mainWindowTitle);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  Report18cHooks hooks;
  hooks.loadUnicapRates = [] { LoadUnicapRates(); };
  hooks.events = [] { DoEvents(); };
  build_ = BuildReport18cWorkbook(Book(), hooks);
  if (FirstBuildOfOpening()) {
    FirstBuildOfOpening() = false;
    if (const String units = Report18cUnitsMessage(build_); !units.empty())
      MsgBox(units, vbOKOnly + vbExclamation, "INCONSISTENT ROUNDING FORMAT");
  }
  Text1->setText(ToQString(ZoomText(g.ReportZoom)));
  Book().SetSelection(8, 6, 8, 6);
}

void frmRpt18S::Command2_Click() {
  try {
    PrepareReport18cPrint(Book());
  } catch (const BasicError& e) {
    LogTrace(" Report 18c print settings: " + e.Description());
    return;
  }
  PrintRanges(Book().PrintJobName(), 8, 6);
}

void frmRpt18S::Command1_Click() {
  (void)RestoreConsolidationHome("frmRpt18S-1");
  Forms::Unload(this);
  ShowMainMenu();
}

void frmRpt18S::Form_Resize() { Book().SetFocus(); }

void frmRpt18S::resizeEvent(QResizeEvent* event) {
  ReportFormFrame::resizeEvent(event);
  Form_Resize();
}

ReportFormFrame* frmRpt18S::LoadAgain() {
  // Rebuilt as the With-UNICAP button built it; the build sets the flag back to 0.
  if (g.WithUnicap == "T") g.Report18UnicapFlag = 1;
  Forms::Unload<frmRpt18S>();
  return Forms::Show<frmRpt18S>();
}

ReportWriteResult frmRpt18S::WriteWorkbookFile(const String& path) {
  if (!build_.completed) {
    ReportWriteResult r;
    r.error = "Report 18c could not be built completely for the workbook; " + path + " was not written.";
    return r;
  }
  ReportWriteResult r = ReportFormFrame::WriteWorkbookFile(path);
  LogTrace(" Report 18c saved as Excel: " + (r.written ? r.path : "failed, " + r.error));
  return r;
}

String frmRpt18S::SaveDialogFolder() const { return g.ConsolDataFolder; }

void OpenReport18cScreen() {
  Forms::Unload<frmRpt18S>();
  FirstBuildOfOpening() = true;
  frmRpt18S* screen = Forms::Show<frmRpt18S>();
  FirstBuildOfOpening() = false;
  if (screen) {
    screen->SetWindowState(WindowState::Maximized);
    screen->F1Book1().SetFocus();
  }
}

}  // namespace tw
