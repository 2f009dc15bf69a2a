// frmMAIN, the main menu: the hub while a company is open. It shows the company, its
// folder and its last closed period, one button per report (with "With UNICAP" twins
// beside the history reports), the yearly data input, the year-end close and unclose, the
// IPIC road, the company setup, the UNICAP rates and the switch to another company, and a
// menu bar (data path, FIFO pools, automated printing, problem log, help, about, exit).
//
// The report and input screens belong to other parts of the program; a button whose screen
// has not registered its opener (shell/logic/menu_targets.h) stays disabled. Close and
// unclose, the company setup, the company switch, the data path, the about box and the
// problem log work here.
#pragma once
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/brdialog/file_dialog.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/ui/forms.h"
#include "shell/logic/main_menu_captions.h"

namespace tw {

class GridView;

class frmMAIN : public Form {
  Q_OBJECT
 public:
  frmMAIN();

  // MainMenuLoad: once, when the screen is created.
  void Form_Load() override;
  // The close box ends the program, as the exit does.
  bool CloseBoxEndsProgram() const override { return true; }
  // MainMenuActivate: each time the screen becomes the active window.
  void Form_Activate() override;

  // The captions after the periods or the setup changed (close, unclose, company setup,
  // an IPIC run): the same texts the load writes.
  void RefreshMainMenuCaptions();
  // Step 1: the "With UNICAP" buttons; step 2 (the history editors' return, `bothSteps`):
  // the Screen 3 button when the company has a history.
  void RefreshMainMenuButtons(bool bothSteps = false);
  // The FIFO-pool menu: shown when a pool name holds "~", with the check mark on the
  // entry ExcludeFifoPools chooses; hidden otherwise.
  void RefreshFifoPoolsMenu();
  // The projection frame and the Report 1 button (hidden for a retail company).
  void RefreshProjection();
  // Enables each button and menu entry whose screen is available.
  void RefreshAvailability();
  // While the company can only be looked at (another user's change of it stands unfinished):
  // the notice on the menu's face says whose change and that its figures may be undone, and
  // the close and unclose are shown as unavailable. Undone once the change is finished.
  void RefreshLookOnly();
  // The hidden status line the report screens write their progress into.
  void SetStatusText(const String& text);

  // ---- Buttons ----
  void Command1_Click();   // Report 18
  void Command2_Click();   // Report 17
  void Command3_Click();   // company setup
  void Command5_Click();   // Report 16
  void Command6_Click();   // company selection
  void Command7_Click();   // UNICAP rates
  void Command8_Click();   // Exit Program
  void Command9_Click();   // close the next period
  void Command10_Click();  // unclose the last period
  void Command11_Click();  // Screen 3
  void Command12_Click();  // Report 1
  void Command15_Click();  // Report 19
  void Command16_Click();  // Input/Edit Historical Data
  void Command18_Click();  // Report 18a With UNICAP
  void Command20_Click();  // IPIC
  void Command22_Click();  // Report 18c
  void Command23_Click();  // Report 16 With UNICAP
  void Command24_Click();  // Report 17 With UNICAP
  void Command25_Click();  // Report 18 With UNICAP
  void Command26_Click();  // Report 18c With UNICAP
  void Command28_Click();  // shows or hides the spreadsheet-file component's sheets
  void Command29_Click();  // consolidated Report 19
  void Command30_Click();  // Report 15
  void Command31_Click();  // IPIC reports
  void Command32_Click();  // Report 16a
  void Command33_Click();  // Report 16a With UNICAP
  void Command34_Click();  // Report 18a
  // Opens Report 16 at once for the last closed period.
  void SkipYearSel();

  // ---- Menu bar ----
  void frmSysInfo1_Click();
  void ExFIFO_Click();
  void InFIFO_Click();
  void AutoPrintReports_Click();
  void WriteLogFile_Click();
  void ExitSystem_Click();
  void Help_File_Click();
  void About_Box_Click();

  // ---- Controls (names as the screen uses them) ----
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* txtStatus = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  QGroupBox* Frame1 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QGroupBox* Frame3 = nullptr;
  QGroupBox* Frame4 = nullptr;
  QGroupBox* Frame5 = nullptr;
  QGroupBox* Frame6 = nullptr;
  QGroupBox* Frame8 = nullptr;
  QGroupBox* Frame9 = nullptr;
  QLabel* Label1 = nullptr;  // IPIC settings panel
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command9 = nullptr;
  QPushButton* Command10 = nullptr;
  QPushButton* Command11 = nullptr;
  QPushButton* Command12 = nullptr;
  QPushButton* Command15 = nullptr;
  QPushButton* Command16 = nullptr;
  QPushButton* Command18 = nullptr;
  QPushButton* Command20 = nullptr;
  QPushButton* Command22 = nullptr;
  QPushButton* Command23 = nullptr;
  QPushButton* Command24 = nullptr;
  QPushButton* Command25 = nullptr;
  QPushButton* Command26 = nullptr;
  QPushButton* Command28 = nullptr;
  QPushButton* Command29 = nullptr;
  QPushButton* Command30 = nullptr;
  QPushButton* Command31 = nullptr;
  QPushButton* Command32 = nullptr;
  QPushButton* Command33 = nullptr;
  QPushButton* Command34 = nullptr;
  QAction* frmSysInfo1 = nullptr;
  QMenu* FIFOPools = nullptr;
  QAction* ExFIFO = nullptr;
  QAction* InFIFO = nullptr;
  QAction* AutoPrintReports = nullptr;
  QMenu* savelogfile = nullptr;
  QAction* WriteLogFile = nullptr;
  QAction* ExitSystem = nullptr;
  QAction* Help_File = nullptr;
  QAction* About_Box = nullptr;
  // The hidden spreadsheet-file component (last year's IPIC reports workbook is read here).
  ExcelFileGrid fpSpread1;
  // The file-dialog control; only its FileName is read, at load.
  FileDialog FileDialog1;
  // The view Command28 shows of the component's sheets.
  GridView* fpSpread1View = nullptr;

 private:
  // The constructor's steps, in the order it takes them.
  void BuildCompanyHeader(QVBoxLayout* outer);
  void BuildHistoryReports(QVBoxLayout* left);
  void BuildIpicPanel(QVBoxLayout* left);
  void BuildCommandFrames(QVBoxLayout* right);
  void BuildStatusAndSpreadView(QVBoxLayout* outer);
  void BuildMenuBar();
  void ConnectButtons();

  void ApplyPeriodCaptions(const MainMenuCaptions& c);
  void TraceEvent(const String& banner);
  void ApplyPanel();
};

// Shows the main menu maximised, loading it first when it is not loaded (nothing when its
// load gives up): where the about box and the company setup screen return.
void ReturnToMainMenu();

}  // namespace tw
