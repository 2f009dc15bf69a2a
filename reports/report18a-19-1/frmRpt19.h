// frmRpt19: the Report 19 screen, the breakdown of the LIFO expense into its components,
// for the current company or, with ConsolidatedReport19 set, for the companies listed by
// the consolidation selection (Report 19c). The form shows the pool, year and row-order
// choices; "Run Report 19" builds the sheet; Print, Save as Excel and Main Menu follow.
#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "controls/brmeter/meter.h"
#include "reports/report16/report_form_frame.h"
#include "reports/report18a-19-1/logic/report19_run.h"

namespace tw {

class frmRpt19 : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt19();

  void Form_Load() override;

  // "Run Report 19" (public: automated printing presses it).
  void Command1_Click();
  // "Main Menu" before a run.
  void Command2_Click();
  // "Print" (public): the detail sheet, as the job ReportFilePrefix & "Report19" (Report 19c:
  // "Report19C"); no print dialog in automated printing.
  void Command3_Click();
  // "Main Menu" after a run (public).
  void Command4_Click();
  // The Save-as-Excel menu: the grid's workbook, one file, the one the user names.
  void SaveasExcelFile_Click();

  void List1_Click();
  void List2_Click();
  void List3_Click();
  void List4_Click();

  void PrintAllSheets() override { Command3_Click(); }

  const Report19RunResult& LastRun() const { return run_; }
  bool Consolidated() const { return consolidated_; }

  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QListWidget* List1 = nullptr;
  QListWidget* List2 = nullptr;
  QListWidget* List3 = nullptr;
  QListWidget* List4 = nullptr;
  QListWidget* List5 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;  // "Run Report 19"
  QPushButton* Command2 = nullptr;  // "Main Menu" (before a run)
  QPushButton* Command3 = nullptr;  // "Print"
  QPushButton* Command4 = nullptr;  // "Main Menu" (after a run)
  BRMeter* BRMeter1 = nullptr;  // brmeter's meter, shown while Report 19c runs
  // The selection of the last run as text: first and last pool, first and last period.
  std::vector<String> Report19Options;

 protected:
  ReportFormFrame* LoadAgain() override;

 private:
  void ApplyShowRowsForRule();
  Report19Selection Selection() const;
  Report19Hooks Hooks();
  void Leave();
  // True, the user told why (`what` "printed" or "saved"), when the last run stopped: the
  // sheet it left is not finished, so it is neither printed nor saved.
  bool StoppedRunRefuses(const String& what);

  bool consolidated_ = false;
  Report19RunResult run_;
};

// Shows the Report 19 screen anew (Report 19c when ConsolidatedReport19 is set).
void OpenReport19Screen();

}  // namespace tw
