/*
 * Shows the Report 16a workbook in the shared report frame and prints its sheets. Opening the
 * screen unloads an earlier one first, so that Form_Load builds the workbook again from the
 * current shared state. The print handlers prepare the sheets and leave the printing itself to the
 * frame's PrintRanges. The registration at the end ties this screen and the Report 17 screen to
 * the main menu and to automated printing, and has to run before either is opened that way.
 */
#include "reports/report16a-17/frmRpt16a.h"

#include <QResizeEvent>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/main_menu_link.h"
#include "reports/report16a-17/frmRpt17.h"
#include "reports/report16/auto_print_link.h"
#include "shell/logic/menu_targets.h"

namespace tw {

frmRpt16a::frmRpt16a() : ReportFormFrame("16a", true) {
  Command1 = PrintSelectedButton;
  Command3 = PrintAllButton;
  Command2 = MainMenuButton;
  Command1->setObjectName(QStringLiteral("Command1"));
  Command3->setObjectName(QStringLiteral("Command3"));
  Command2->setObjectName(QStringLiteral("Command2"));
  // The frame's own connection goes before the new one is made, or one click would run both
  // actions. Command2 and Command3 keep their frame connections.
  QObject::disconnect(Command1, &QPushButton::clicked, nullptr, nullptr);
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  Grid()->setObjectName(QStringLiteral("tblRpt16a"));
  AddFrameTailMenus();
}

void frmRpt16a::Form_Load() {
  SetMainWindowCaption(kReport16aMainWindowCaption);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  Report16aBuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  build_ = BuildReport16aWorkbook(Book(), hooks);
  Text1->setText(ToQString(ZoomText(g.ReportZoom)));
}

void frmRpt16a::Form_Activate() {
  SetMainWindowCaption(kReport16aMainWindowCaption);
  SetWindowState(WindowState::Maximized);
}

void frmRpt16a::Command1_Click() {
  WorkbookGrid& book = Book();
  try {
    for (Long r = 1; r <= book.MaxRow(); ++r) {
      // The text may stand anywhere in the label. The search ends at the first hit, so at most one
      // page break is added for each press.
      if (InStr(book.TextRC(r, 1), "UNICAP rate") > 0) {
        book.AddRowPageBreak(r);
        break;
      }
    }
    book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
    book.UseSelectionAsPrintRange();
    book.FitPrintToPages(400, true, 1, 1);
  } catch (const BasicError& e) {
    // A failure while preparing the range is only logged, and the return keeps the sheet from
    // being printed with a half-set range.
    LogTrace(" Report 16a print range: " + e.Description());
    return;
  }
  PrintRanges(JobName(Catalog().printJobSelected), 5, book.MaxCol());
}

void frmRpt16a::Command3_Click() {
  WorkbookGrid& book = Book();
  for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, true);
  Long row = 0, col = 0;
  book.ReadActiveCell(row, col);
  // The active cell is handed on as the cell to select, with a row or column below 1 raised to 1:
  // (0, 3) becomes (1, 3).
  PrintRanges(JobName(Catalog().printJobAll), row < 1 ? 1 : row, col < 1 ? 1 : col);
}

void frmRpt16a::Command2_Click() { ReturnToMainMenu(); }

void frmRpt16a::Form_Resize() { Book().SetFocus(); }

void frmRpt16a::resizeEvent(QResizeEvent* event) {
  ReportFormFrame::resizeEvent(event);
  Form_Resize();
}

// Without the unload, Show could bring back the loaded screen with its old workbook. Callers go on
// with the returned pointer, not with this object.
ReportFormFrame* frmRpt16a::LoadAgain() {
  Forms::Unload<frmRpt16a>();
  return Forms::Show<frmRpt16a>();
}

void OpenReport16aScreen() {
  Forms::Unload<frmRpt16a>();
  frmRpt16a* screen = Forms::Show<frmRpt16a>();
  if (!screen) return;
  screen->Book().SetFocus();
}

void RegisterReport16a17Screens() {
  RegisterMenuTarget(MenuTarget::Report17, [] { OpenReport17Screen(); });
  RegisterMenuTarget(MenuTarget::Report16a, [] { OpenReport16aScreen(); });
  // The strings are the keys by which automated printing finds a report and its buttons; they must
  // stay the same when a handler is renamed.
  RegisterAutoPrintHandlers("17", AutoPrintHandlersOf<frmRpt17>({{"Command3", &frmRpt17::Command3_Click},
                                                                 {"Command2", &frmRpt17::Command2_Click}}));
  RegisterAutoPrintHandlers("16a", AutoPrintHandlersOf<frmRpt16a>({{"Command3", &frmRpt16a::Command3_Click},
                                                                   {"Command2", &frmRpt16a::Command2_Click}}));
}

}  // namespace tw
