// frmRpt16: the Report 16 screen, the LIFO history of every pool, one sheet per pool and
// a "Combined" sheet, built by its load for the period in SelectedPeriod (0: the last
// closed one), with or without UNICAP (WithUnicap). The frame (ReportFormFrame) gives it
// zoom, printing, the return to the main menu, the Edit menu, Save as Excel and Help; the
// history editor (Report16Editor) gives it the editing menus.
#pragma once
#include <memory>

#include "platform/gridio/excel_file_grid.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/report_form_frame.h"

namespace tw {

class Report16Editor;

class frmRpt16 : public ReportFormFrame {
  Q_OBJECT
 public:
  frmRpt16();
  ~frmRpt16() override;

  void Form_Load() override;
  void Paste_Click() override;

  WorkbookGrid& tblRpt16() { return Book(); }
  Report16Editor& Editor() { return *editor_; }
  const Report16BuildResult& LastBuild() const { return build_; }
  // Shows the editor's menu states on the menus.
  void ShowEditMenus();

  // ---- Controls (the frame's buttons under this screen's names) ----
  QPushButton* Command1 = nullptr;  // "Print Selected Sheet(s)" ("Print" with one pool)
  QPushButton* Command4 = nullptr;  // "Print all Pools"
  QPushButton* Command2 = nullptr;  // "Main Menu"
  QPushButton* Command5 = nullptr;  // the small unlabelled Save New Data button
  QMenu* EditHD = nullptr;          // "&Historical Data Edit"
  QAction* EditDataMode = nullptr;
  QAction* ViewOnlyMode = nullptr;
  QAction* Calculate = nullptr;
  QAction* SaveNewData = nullptr;
  QAction* DisplayLcc = nullptr;    // "&Alt. Display"
  QMenu* savelogfile = nullptr;     // "&Save Log File"
  QAction* WriteLogFile = nullptr;  // "Save Log File" (Ctrl+A)
  // The hidden spreadsheet-file component the export fills.
  ExcelFileGrid fpSpread1;

 protected:
  ReportFormFrame* LoadAgain() override;
  ReportWriteResult WriteWorkbookFile(const String& path) override;
  bool ReadyForExport() override;
  void AfterExportRebuild() override;
  bool KeepScreenOnReturn() override;
  void RefreshMainMenuOnReturn() override;
  void SheetChangedAfterZoom() override;

 private:
  std::unique_ptr<Report16Editor> editor_;
  Report16BuildResult build_;
};

// Shows the Report 16 screen anew (its load builds the workbook), then gives its grid the
// report zoom of 85 % (ReportZoom and the zoom box follow what the grid accepted), shows
// the sheet tabs and gives the grid the focus; opened for editing (ReportSelector 5 before
// the show) it ticks Edit Data Mode. The opener of the main menu's Report 16 buttons and
// of the period selection.
void OpenReport16Screen();

// Report 16 for the last closed period without the main menu's checks: WithUnicap,
// ReportSelector (1, or 2 with UNICAP, whose rates are loaded first) and SelectedPeriod 0,
// then OpenReport16Screen and IpicYear 0.
void ShowReport16(bool withUnicap);

// Registers OpenReport16Screen as the main menu's way to Report 16 (MenuTarget::Report16).
void RegisterReport16Screens();

}  // namespace tw
