// frmRpt18: the Report 18 screen, all pools by year: one sheet per period, the latest
// first, built by its load from the shared state (WithUnicap "T" for the With-UNICAP
// variant). The frame (ReportFormFrame) gives it zoom, the return to the main menu, the
// Edit menu, Save as Excel and Help; the screen prints its current sheet.
#pragma once
#include "reports/report16/report_form_frame.h"
#include "reports/report18/logic/report18_build.h"

class QResizeEvent;

namespace tw {

class frmRpt18 : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt18();

  void Form_Load() override;

  WorkbookGrid& tblRpt18() { return Book(); }
  const Report18BuildResult& LastBuild() const { return build_; }

  // "Print Report" (public: automated printing presses it): the current sheet, rows 1 to
  // MaxRow and columns 1 to MaxCol, as the job ReportFilePrefix & "Report18"; no print
  // dialog in automated printing; then cell (8, 3) is selected.
  void Command2_Click();
  // "Main Menu" (public): WithUnicap cleared, the main menu minimised in automated printing
  // and maximised otherwise, the screen unloaded.
  void Command1_Click();
  // The grid gets the focus.
  void Form_Resize();

  void PrintAllSheets() override { Command2_Click(); }

  QPushButton* Command2 = nullptr;  // "Print Report"
  QPushButton* Command1 = nullptr;  // "Main Menu"

 protected:
  ReportFormFrame* LoadAgain() override;
  ReportWriteResult WriteWorkbookFile(const String& path) override;
  void AfterExportRebuild() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Report18BuildResult build_;
};

// Shows the Report 18 screen anew (its load builds the workbook), then finishes its grid
// for the user (FinishReportGrid). A build with nothing to show closes the screen again.
// The opener of the main menu's Report 18 buttons.
void OpenReport18Screen();

// Registers OpenReport18Screen as the main menu's way to Report 18 (MenuTarget::Report18).
void RegisterReport18Screens();

}  // namespace tw
