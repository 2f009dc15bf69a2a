// frmRpt16a: the Report 16a screen (the layer history proof), on the shared report frame.
// Its load builds the workbook (BuildReport16aWorkbook).
#pragma once
#include "reports/report16/report_form_frame.h"
#include "reports/report16a-17/logic/report16a_build.h"

class QResizeEvent;

namespace tw {

class frmRpt16a : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt16a();

  void Form_Load() override;
  void Form_Activate() override;

  WorkbookGrid& tblRpt16a() { return Book(); }
  const Report16aBuildResult& LastBuild() const { return build_; }

  // "Print Selected Sheet(s)": a page break before the first row whose label holds
  // "UNICAP rate" (a label the user typed), the current sheet's used area fitted on one page
  // as print range, the selected sheets printed as ReportFilePrefix & "Report16aSelPools";
  // then cell (5, MaxCol) is selected.
  void Command1_Click();
  // "Print all Pools" (public): every sheet selected and printed as ReportFilePrefix &
  // "Report16a"; no print dialog in automated printing.
  void Command3_Click();
  // "Main Menu" (public): WithUnicap cleared, the main menu minimised in automated printing
  // and maximised otherwise, the screen unloaded.
  void Command2_Click();
  void Form_Resize();

  void PrintAllSheets() override { Command3_Click(); }

  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command2 = nullptr;

 protected:
  ReportFormFrame* LoadAgain() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Report16aBuildResult build_;
};

void OpenReport16aScreen();

// Registers the openers of both screens (MenuTarget::Report17, MenuTarget::Report16a).
void RegisterReport16a17Screens();

}  // namespace tw
