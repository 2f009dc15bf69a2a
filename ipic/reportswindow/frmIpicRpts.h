// frmIpicRpts, the IPIC reports window: the reports workbook of an IPIC run (Reports 23S,
// 23, 24, their dual-index twins) built by its load from the shared state and saved in the
// company folder, or a saved reports workbook opened for viewing (IpicRunViewOnly). From it
// the user prints one sheet or all sheets, saves the reports as an Excel file, closes the
// period with the LIFO inputs the load handed over, or goes on to Screen 3. The load and
// every step without windows are in ipic/reportswindow/logic.
#pragma once
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <set>

#include "ipic/reportswindow/logic/page_setup.h"
#include "ipic/reportswindow/logic/reports_load.h"
#include "platform/ui/forms.h"

class QAction;

namespace tw {

class GridView;
class SpinButton;
class WorkbookGrid;

class frmIpicRpts : public Form {
  Q_OBJECT
 public:
  frmIpicRpts();
  ~frmIpicRpts() override;

  void Form_Load() override;
  // The main window's caption is the window's own again whenever it becomes active (a dialog
  // of the load over the IPIC menu gave the caption back to the menu).
  void Form_Activate() override;

  WorkbookGrid& F1Book1();
  GridView* Grid() const { return grid_; }
  const IpicReportsLoad* LastLoad() const { return load_.get(); }
  // True when the load ended without a workbook to show (the opener unloads the window).
  bool LoadAbandoned() const { return abandoned_; }

  // ---- Buttons and menus ----
  void Command1_Click();  // "Print Sheet"
  void Command4_Click();  // "Print all Sheets" (public: automated printing presses it)
  // "Exit" (public: automated printing presses it): the window goes, and the IPIC menu is
  // shown when it is open, else the main menu.
  void Command2_Click();
  void Command3_Click();  // "Close <period>": closes the period with the handed-over inputs
  void Command5_Click();  // "Go to Screen 3"
  void SaveasExcelFile_Click();
  void PageSetup_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void HelpFile_Click();
  void SpinButton1_SpinDown();
  void SpinButton1_SpinUp();

  QLabel* Label1 = nullptr;
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  SpinButton* SpinButton1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command5 = nullptr;

 private:
  void StepZoom(int step);
  KeptPageSetup KeptPages() const;
  void EnableButtons(bool on);

  GridView* grid_ = nullptr;
  std::unique_ptr<IpicReportsLoad> load_;
  bool abandoned_ = false;
  String frameCaption_;  // the main window's caption the load set
  std::set<Long> keptPageSetup_;  // sheets whose page the user set up (Page Setup)

  friend class IpicReportsWindowHost;
};

// Shows a new reports window for viewing a saved workbook (IpicRunViewOnly 1): a window still
// loaded from an earlier run or view goes first, so the view runs its own load (no Close, no
// Go to Screen 3). The window is unloaded again when its load ended without a workbook. The
// opener of MenuTarget::IpicReports.
void OpenIpicReportsForViewing();
// Releases any reports window and shows a new one for the run that has just finished
// (IpicRunViewOnly 0: its load renders the run's reports). The opener of MenuTarget::IpicReportsOfRun.
void OpenIpicReportsOfRun();

// Registers both openers and the handlers automated printing presses ("Print all Sheets",
// then "Exit").
void RegisterIpicReportsScreens();

}  // namespace tw
