// frmrpt18a: the Report 18a screen, the calculation of the LIFO reserve by year (WithUnicap
// "T" for the With-UNICAP variant), built by its load. The frame gives it zoom, Save as
// Excel, the Edit menu and Help; "Print Report" prints the current sheet.
#pragma once
#include "reports/report16/report_form_frame.h"
#include "reports/report18a-19-1/logic/report18a_build.h"

class QResizeEvent;

namespace tw {

class frmrpt18a : public ReportFormFrame {
  Q_OBJECT
 public:
  frmrpt18a();

  void Form_Load() override;

  WorkbookGrid& tblRpt18a() { return Book(); }
  const Report18aBuildResult& LastBuild() const { return build_; }

  // "Main Menu" (public): WithUnicap cleared, the main menu minimised in automated printing
  // and maximised otherwise, the screen unloaded.
  void Command1_Click();
  // "Print Report" (public): the current sheet as the job ReportFilePrefix & "Report18a";
  // no print dialog in automated printing.
  void Command2_Click();
  void Form_Resize();

  void PrintAllSheets() override { Command2_Click(); }

  QPushButton* Command1 = nullptr;  // "Main Menu"
  QPushButton* Command2 = nullptr;  // "Print Report"

 protected:
  ReportFormFrame* LoadAgain() override;
  ReportWriteResult WriteWorkbookFile(const String& path) override;
  void AfterExportRebuild() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Report18aBuildResult build_;
};

// Shows the Report 18a screen anew (its load builds the workbook); a build with nothing to
// show closes it again.
void OpenReport18aScreen();

}  // namespace tw
