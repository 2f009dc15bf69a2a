// frmRpt18S: Report 18c, the consolidated Report 18 (WithUnicap "T" for the With-UNICAP
// variant), built by its load over the companies and periods the consolidation selection
// chose. The frame (ReportFormFrame) gives it zoom, the Edit menu, Save as Excel (the
// dialog opens in the folder holding the companies) and Help; "Print Report" prints the
// sheet shown; "Main Menu" makes the company the user started from current again.
#pragma once
#include "reports/report16/report_form_frame.h"
#include "reports/report18/logic/report18c_build.h"

class QResizeEvent;

namespace tw {

class frmRpt18S : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt18S();

  void Form_Load() override;

  WorkbookGrid& F1Book1() { return Book(); }
  const Report18cBuildResult& LastBuild() const { return build_; }

  // "Print Report": the sheet shown, as the job ReportFilePrefix & "Report18S".
  void Command2_Click();
  // "Main Menu": the kept company paths back, that company read again, the main menu shown
  // maximised.
  void Command1_Click();
  void Form_Resize();

  void PrintAllSheets() override { Command2_Click(); }

  QPushButton* Command2 = nullptr;  // "Print Report"
  QPushButton* Command1 = nullptr;  // "Main Menu"

 protected:
  ReportFormFrame* LoadAgain() override;
  ReportWriteResult WriteWorkbookFile(const String& path) override;
  String SaveDialogFolder() const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Report18cBuildResult build_;
};

// Shows Report 18c anew (its load builds the report): Continue of the period screen.
void OpenReport18cScreen();

}  // namespace tw
