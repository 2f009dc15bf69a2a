// frmFlem, the multi-company batch screen ("Read Multiple Folder Excel LIFO Data Input
// File"): runs one job over every company folder below a folder the user chooses:
//  - projections: writes a new LIFO inputs file into each company from one batch input
//    workbook and makes it the company's current inputs file;
//  - calculate and close: the same, then closes each company's next period quietly;
//  - unclose: uncloses each company's last closed period, after checking that the
//    companies end in the same year.
// A progress meter shows the company being processed, and the run can be stopped between
// companies. Every run ends with a summary listing each company and what became of it.
// Calculate-and-close and unclose end on the start screen, which searches the company
// folders again.
//
// Opened from the company selection screen with ShowMultiFolderBatch().
#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "controls/brdialog/file_dialog.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "shell/batch/batch_run.h"

namespace tw {

class DirListBox;
class GridView;

class frmFlem : public Form {
  Q_OBJECT
 public:
  frmFlem();
  ~frmFlem() override;

  // Defaults: the inputs file name from the companies' last year, the folder list at the
  // top data folder.
  void Form_Load() override;
  void Form_CloseBox() override;

  void Command3_Click();  // "Read Data File and Run Projections-Don't Close Year-End"
  void Command4_Click();  // "Read Data File, Calculate and Close Year-End"
  void Command5_Click();  // "Unclose Last Year-End": chooses the unclose job
  void Command1_Click();  // "Select Excel Data File"
  void Command6_Click();  // "Unclose Last Year-End": runs the unclose job
  void Command7_Click();  // "Run Calculations"
  void Command8_Click();  // "Run Consolidated Report 18"
  void Command2_Click();  // "Exit"
  void Dir1_Change();
  // Edit menu: the grid's clipboard.
  void EditCut_Click();
  void EditCopy_Click();
  void EditPaste_Click();

  // Modes 3 and 4: loads the batch input workbook into the grid; mode 5: runs the unclose.
  void LoadBatchFileOrUncloseAll();
  // Modes 3 and 4: runs projections or calculate and close.
  void RunBatchCalculations();

  // The summary of the last run (for the screen's callers and tests).
  const BatchSummary& LastSummary() const { return summary_; }

  // The consolidation selection screen registers how it is opened; without it "Run
  // Consolidated Report 18" stays disabled.
  static void SetConsolidationSelectionOpener(std::function<void()> opener);

  // Controls.
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* Combo1 = nullptr;
  DirListBox* Dir1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  WorkbookGrid F1Book1;
  GridView* F1Book1View = nullptr;
  FileDialog FileDialog1;
  // The progress meter of a run and its stop button.
  QProgressBar* Meter = nullptr;
  QLabel* MeterLabel = nullptr;
  QPushButton* cmdStop = nullptr;

 private:
  // The constructor's steps, in the order it takes them.
  void BuildJobButtons(QVBoxLayout* outer);
  void BuildFolderChoice(QVBoxLayout* outer);
  void BuildGridAndRunButtons(QVBoxLayout* outer);
  void BuildMeter(QVBoxLayout* outer);
  void ConnectButtons();
  void BuildMenus();

  class ScreenProgress;
  void UncloseAll();
  void Finish(const BatchSummary& summary);
  void EndOnStartScreen();
  void ShowMeter(bool on);
  // Commands 3 and 4: the folder and the batch file's controls shown for running `mode`,
  // the file name suggested with `prefix`.
  void ChooseRunMode(const char* prefix, Integer mode);
  // Runs the batch over the companies of `folder` with the meter and the stop button shown
  // and the rest of the program's input held off, then reports the summary.
  void RunWithMeter(const String& folder, const std::function<BatchSummary(BatchProgress*)>& run);

  BatchSummary summary_;
  bool stopRequested_ = false;
};

// Shows the batch screen as the company selection screen opens it: on the choice of job,
// with the name box, the folder list, the grid and "Select Excel Data File" hidden.
// Returns the screen (nullptr when it could not be loaded).
frmFlem* ShowMultiFolderBatch();

}  // namespace tw
