// frmIpicData, the IPIC DATA INPUT SCREEN: the period's IPIC data input workbook in the
// grid F1Book1, loaded as the IPIC menu's load button chose (the steps without windows are
// in ipic/datainput/logic), and the Start command that checks the sheet and builds the
// calculation input from it. Exit and the window's close box lead back to the IPIC menu.
//
// The Start runs the IPIC calculation with the meter showing its progress and goes on to
// the reports window, the pool numbers or back to the IPIC menu by the run's status.
// Print prints the data sheet as Report 22. While a load, a Start, a look-up or a print
// runs, the screen's commands are disabled (and during the calculation its close box
// waits). The menus hold the grid's editing commands, the Excel copy of the workbook and
// the problem log; three spinners step the settings, the zoom and the sheet's year.
#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/files/company_stamp.h"
#include "controls/brdialog/file_dialog.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/start_command.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/ui/forms.h"

namespace tw {

class BRMeter;
class GridView;
class SpinButton;

class frmIpicData : public Form, public DataInputScreen {
  Q_OBJECT
 public:
  frmIpicData();
  ~frmIpicData() override;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;
  // Every write of the company's files from the screen (the load's, the 10% test total's)
  // ends the company's other screens first, the IPIC menu beneath staying, and notes it.
  bool WriteCompanyFiles(const String& road, const std::function<bool()>& write) override;

  void Command1_Click();  // Load Different File: as Exit
  void Command3_Click();  // Start IPIC Index Calculation (the run and what follows it)
  void Command4_Click();  // Exit
  void Command5_Click();  // Print: the data sheet as Report 22
  void Command6_Click();  // Lookup Category Names
  void Command7_Click();  // the tie button: the grand total from the active cell, then Start
  void Text1_Change();    // the 10% test's total
  void Check1_Click();    // the grand-total check

  // ---- Spinners, grid event, menus ----
  void SpinButton1_Spin();  // either arrow: the IPIC settings read again without a year-end
  void SpinButton2_SpinDown();
  void SpinButton2_SpinUp();
  void SpinButton3_SpinDown();
  void SpinButton3_SpinUp();
  void F1Book1_SheetChanged();
  void Save_File_Click();
  void Save_File_As_Click();  // Save LOG File
  void Open_Click();
  void PrintSel_Click();
  void PageSetup_Click();
  void Exit_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void Insert_Rows_or_Columns_Click();
  void Insert_Sheet_Click();
  void Delete_Column_Click();
  void Delete_Row_Click();
  // Delete Row or Column (kShiftRows, kShiftColumns) by the columns' rules; a refusal is told.
  void DeleteSelectedLines(int shift);
  void Delete_Sheet_Click();
  void DeleteFolderNames_Click();
  void SaveasExcelFile_Click();
  void HelpFile_Click();

  // The screen closes when its load failed (the close flag) and the IPIC menu comes back.
  void CloseAfterFailedLoad();
  // What the last Start left (tests).
  const StartContext& LastStart() const { return lastStart_; }
  StartOutcome LastStartOutcome() const { return lastOutcome_; }
  DataInputLoadEnd LoadEnd() const { return loadEnd_; }
  // Where the last Start that reached the calculation went.
  RunRoute LastRoute() const { return lastRoute_; }
  bool Running() const { return running_; }

  // ---- What the calculation's host does with the screen ----
  // The meter's value (0 to 100); a meter that cannot be shown is hidden, never an error.
  void SetMeterPercent(Integer percent);
  void HideMeter();
  // The screen unloaded by the run (or its route) and the IPIC menu shown again.
  void CloseForRun();

  // ---- DataInputScreen ----
  WorkbookGrid& Grid() override;
  ExcelFileGrid& Spread() override { return fpSpread1; }
  String ShowOpenDialog(const DataInputDialogRequest& request) override;
  void SetMainCaption(const String& caption) override;
  void SetCommand3Caption(const String& caption) override;
  void SetCommand7Visible(bool visible) override;
  void SetCheck1(Integer value) override;
  void ShowTenPercentTotal(bool visible, const String& text) override;
  String TenPercentText() override;
  // The 10% test's total box holds a total whose save was refused (shown marked as not taken).
  bool TenPercentTotalRefused() const;
  void SetLabel2(const String& text) override;
  void SetPeriodLabels(bool shown, const String& label6, const String& label7) override;
  void SetStatus(bool visible, const String& text) override;
  void SetZoomText(const String& text) override;
  void SetHourglass(bool on) override;
  void RefreshMainMenuCaptions() override;

  // ---- Controls (names as the screen uses them) ----
  GridView* F1Book1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command7 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  QLineEdit* Text5 = nullptr;
  QLineEdit* Text6 = nullptr;
  QLineEdit* Text7 = nullptr;
  BRMeter* BRMeter1 = nullptr;  // the meter, shown while the calculation runs
  SpinButton* SpinButton1 = nullptr;
  SpinButton* SpinButton2 = nullptr;  // zoom, beside Text3
  SpinButton* SpinButton3 = nullptr;  // the sheet's year, right of the period captions
  ExcelFileGrid fpSpread1;
  FileDialog FileDialog1;

 private:
  void BuildControls();
  void BuildMenus();
  void ConnectEvents();
  // Disables the commands while a load or Start runs; puts them back afterwards.
  void SetCommandsEnabled(bool enabled);
  // Start, the tie button, Print and Lookup Category Names, off while a Start runs.
  void SetStartEnabled(bool enabled);
  void ExitToIpicMenu();
  CompanyStamp loadedFrom_;  // the company the sheet and the settings were loaded from
  // The workbook on the screen as its load remembered it (LastIpicDataFile then): the run
  // calculates it, so the inputs file is named after it and the reports name it, whatever a
  // read of the settings since has put in its place.
  String loadedWorkbook_;
  String refusedTenPercentText_;  // the 10% box's text whose save was refused ("" none)
  void MarkTenPercentTotal();
  // Unloads the screen as leaving it (no IPIC menu shown from its unload) and shows the
  // IPIC menu again.
  void LeaveForIpicMenu();
  // Runs a step on the meter; a failure hides the meter and is logged.
  void WithMeter(const std::function<void()>& step);

  StartContext lastStart_;
  StartOutcome lastOutcome_ = StartOutcome::Stopped;
  DataInputLoadEnd loadEnd_ = DataInputLoadEnd::Failed;
  bool exiting_ = false;
  bool running_ = false;  // the calculation is running
  RunRoute lastRoute_ = RunRoute::IpicMenu;
  float lastRepaint_ = -1;
};

// Shows the data input screen as the IPIC menu's load buttons do, and afterwards clears the
// grid's changed flag, remembers its current sheet as the data sheet and gives it the
// focus; a load that failed closes the screen again.
void ShowIpicDataInput();

// Registers the data input screen's opener (the IPIC menu's load buttons).
void RegisterIpicDataInputScreens();

}  // namespace tw
