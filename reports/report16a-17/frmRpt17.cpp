/*
 * Shows the Report 17 workbook in the shared report frame, prints it and leads back to the main
 * menu. Form_Load builds the workbook and keeps the result, which also decides whether both print
 * buttons are offered. The handlers work on the frame's one workbook and pass the job name and the
 * cell to select afterwards to PrintRanges. Resizing and activating both bring the window back to
 * its maximised state.
 */
#include "reports/report16a-17/frmRpt17.h"

#include <QResizeEvent>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/main_menu_link.h"

namespace tw {

frmRpt17::frmRpt17() : ReportFormFrame("17", true) {
  Command1 = PrintSelectedButton;
  Command3 = PrintAllButton;
  Command2 = MainMenuButton;
  Command1->setObjectName(QStringLiteral("Command1"));
  Command3->setObjectName(QStringLiteral("Command3"));
  Command2->setObjectName(QStringLiteral("Command2"));
  // The frame's buttons call its roles; Report 17 prints and returns in its own way.
  QObject::disconnect(Command1, &QPushButton::clicked, nullptr, nullptr);
  QObject::disconnect(Command2, &QPushButton::clicked, nullptr, nullptr);
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  Grid()->setObjectName(QStringLiteral("tblRpt17"));
  AddFrameTailMenus();
}

void frmRpt17::Form_Load() {
  SetMainWindowCaption(kReport17MainWindowCaption);
  SetCaption(String());
  SetWindowState(WindowState::Maximized);
  Report17BuildHooks hooks;
  hooks.status = [](bool visible, const String& text) { ShowMainMenuStatus(visible, text); };
  build_ = BuildReport17Workbook(Book(), hooks);
  // Hiding takes the button out of view only; Command3_Click still works when PrintAllSheets or
  // automated printing calls it.
  if (build_.hidePrintAll) {
    Command3->hide();
    Command1->setText(QStringLiteral("Print"));
  }
  Text1->setText(ToQString(ZoomText(g.ReportZoom)));
}

void frmRpt17::Form_Activate() {
  SetWindowState(WindowState::Maximized);
  SetMainWindowCaption(kReport17MainWindowCaption);
}

void frmRpt17::Command1_Click() {
  WorkbookGrid& book = Book();
  try {
    book.SetSelection(1, 1, book.MaxRow(), book.MaxCol());
    book.UseSelectionAsPrintRange();
  } catch (const BasicError& e) {
    // The error ends the handler here, before PrintRanges, so no sheet is printed with an unset
    // range.
    LogTrace(" Report 17 print range: " + e.Description());
    return;
  }
  PrintRanges(JobName(Catalog().printJobSelected), 5, book.MaxCol());
}

void frmRpt17::Command3_Click() {
  WorkbookGrid& book = Book();
  for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, true);
  Long row = 0, col = 0;
  // Read before printing, so that the cursor can be put back where the user had it; values below 1
  // become 1.
  book.ReadActiveCell(row, col);
  PrintRanges(JobName(Catalog().printJobAll), row < 1 ? 1 : row, col < 1 ? 1 : col);
}

void frmRpt17::Command2_Click() {
  g.WithUnicap = "";
  ShowMainMenuWindow(false);
  // The unload comes last, after the main menu is shown, so that no later step touches a screen
  // already closed.
  Forms::Unload(this);
}

void frmRpt17::Form_Resize() {
  // Setting the state can itself raise another resize. The test lets that second pass go straight
  // on to the focus instead of setting the state again.
  if (GetWindowState() != WindowState::Maximized) SetWindowState(WindowState::Maximized);
  Book().SetFocus();
}

void frmRpt17::resizeEvent(QResizeEvent* event) {
  ReportFormFrame::resizeEvent(event);
  Form_Resize();
}

ReportFormFrame* frmRpt17::LoadAgain() {
  Forms::Unload<frmRpt17>();
  return Forms::Show<frmRpt17>();
}

void frmRpt17::AfterExportRebuild() { SetWindowState(WindowState::Maximized); }

void OpenReport17Screen() {
  // A null pointer means that no screen stayed open, and then there is no grid to focus.
  if (frmRpt17* screen = ShowReportScreenAnew<frmRpt17>()) screen->Book().SetFocus();
}

}  // namespace tw
