// PoolHistoryForm: the screen of the pool history workbooks (Reports 16 and 15). Its load
// builds one sheet per reportable pool for the report's chosen period (the Qt-free build
// of logic/report16_build.h, configured by PoolHistoryBuildConfig); the frame
// (ReportFormFrame) gives it zoom, printing, the return to the main menu, the Edit menu,
// Save as Excel and Help; the history editor (Report16Editor, configured by
// HistoryEditorConfig) gives it the editing menus. Each report is one configuration of
// this class: frmRpt16 and frmrpt15 only name themselves and pass their configuration.
#pragma once
#include <memory>

#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/report_form_frame.h"

namespace tw {

struct PoolHistoryFormConfig {
  String report;                 // the catalog key: "16", "15"
  PoolHistoryBuildConfig build;  // the workbook
  HistoryEditorConfig editor;    // the history editor
  // Print all Pools sets the print areas from the last sheet to the first, so that sheet 1
  // is current when it prints, and always shows the print dialog.
  bool printAllFromLastSheet = false;
};

class PoolHistoryForm : public ReportFormFrame {
  Q_OBJECT
 public:
  explicit PoolHistoryForm(PoolHistoryFormConfig config);
  ~PoolHistoryForm() override;

  void Form_Load() override;
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;
  void Paste_Click() override;
  // Why the screen takes no entry now ("" when it does): a company that can only be looked
  // at, or View Only Mode. What a cell takes is then its column's rule's (the editor's).
  String EntryRefusal(Long row, Long col, const String& entry);
  // Whether the screen takes a paste now (EntryRefusal shown when not); the grid then judges
  // each cell by its column's rule, and pastes all of it or nothing.
  bool PasteTaken(const std::vector<GridEntry>& entries);
  void PrintAllSheets() override;

  Report16Editor& Editor() { return *editor_; }
  const Report16BuildResult& LastBuild() const { return build_; }
  const PoolHistoryFormConfig& Config() const { return config_; }
  // Shows the editor's menu states on the menus.
  void ShowEditMenus();

  // ---- Controls (the frame's buttons under the screens' names) ----
  QPushButton* Command1 = nullptr;  // "Print Selected Sheet(s)" ("Print" with one pool)
  QPushButton* Command4 = nullptr;  // "Print all Pools"
  QPushButton* Command2 = nullptr;  // "Main Menu"
  QPushButton* Command5 = nullptr;  // the small unlabelled Save New Data button
  QMenu* EditHD = nullptr;          // "Historical &Data Edit" (Alt+H is Help's)
  QAction* EditDataMode = nullptr;
  QAction* ViewOnlyMode = nullptr;
  QAction* Calculate = nullptr;
  QAction* SaveNewData = nullptr;
  QAction* DisplayLcc = nullptr;    // "&Alt. Display"
  QMenu* savelogfile = nullptr;     // "&Save Log File"
  QAction* WriteLogFile = nullptr;  // "Save Log File" (Ctrl+L)

 protected:
  bool ReadyForExport() override;
  bool ReadyForPrint(bool allSheets) override;
  void AfterExportRebuild() override;
  bool KeepScreenOnReturn() override;
  void RefreshMainMenuOnReturn() override;
  void SheetChangedAfterZoom() override;

 public:
  const Report16BuildResult& BuildResult() const { return build_; }

 private:
  PoolHistoryFormConfig config_;
  std::unique_ptr<Report16Editor> editor_;
  Report16BuildResult build_;
};

// Shows a pool history screen anew (its load builds the workbook), then gives its grid the
// report zoom of 85 % (ReportZoom and the zoom box follow what the grid accepted), shows
// the sheet tabs and gives the grid the focus; opened for editing (ReportSelector 5 before
// the show) it ticks Edit Data Mode. `show` unloads and shows the screen. Every pool history
// screen open (`reportName`'s included) is ended first for "the opening of <reportName>",
// each asking about what it holds unsaved; one kept refuses the opening, and nothing opens.
void OpenPoolHistoryScreen(const String& reportName, const std::function<PoolHistoryForm*()>& show);

// The title of the warning about pools without history in an existing history file.
inline constexpr const char* kIncompleteHistoryTitle = "LAYER HISTORY INCOMPLETE";

}  // namespace tw
