// frmRpt17: the Report 17 screen (pool histories with layer blocks), on the shared report
// frame. Its load builds the workbook (BuildReport17Workbook); a company of one pool hides
// "Print all Pools" and calls the other button "Print".
#pragma once
#include "reports/report16/report_form_frame.h"
#include "reports/report16a-17/logic/report17_build.h"

class QResizeEvent;

namespace tw {

class frmRpt17 : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt17();

  void Form_Load() override;
  void Form_Activate() override;

  WorkbookGrid& tblRpt17() { return Book(); }
  const Report17BuildResult& LastBuild() const { return build_; }

  // "Print Selected Sheet(s)": the current sheet's used area as print range, the sheets
  // selected in the grid printed as ReportFilePrefix & "Report17SelPools"; then cell
  // (5, MaxCol) is selected.
  void Command1_Click();
  // "Print all Pools" (public: automated printing presses it): every sheet selected and
  // printed as ReportFilePrefix & "Report17"; no print dialog in automated printing.
  void Command3_Click();
  // "Main Menu" (public): WithUnicap cleared, the main menu maximised, the screen unloaded.
  void Command2_Click();
  void Form_Resize();

  void PrintAllSheets() override { Command3_Click(); }

  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  ReportFormFrame* LoadAgain() override;
  void AfterExportRebuild() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Report17BuildResult build_;
};

// Shows the Report 17 screen anew (its load builds the workbook). A build with nothing to
// show closes the screen again.
void OpenReport17Screen();

}  // namespace tw
