// frmIpicMenu, the IPIC menu: the hub of the IPIC road. On the left the load buttons of
// the IPIC data input workbook, the reports, settings, pool-number and cost-complement
// buttons, the index-history buttons, the web download, the return and the file and
// folder labels; on the right the list of the BLS files found with their periods and the
// release schedule (filled by the index-file survey). Its steps without windows are in
// ipic/menu/logic/ipic_menu.h.
//
// Buttons whose screens belong to other parts of the program stay disabled until those
// screens register (shell/logic/menu_targets.h).
#pragma once
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/files/company_stamp.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/inet/inet.h"
#include "platform/ui/forms.h"

namespace tw {

class GridView;
class WorkbookGrid;

class frmIpicMenu : public Form, public IndexFilesScreen {
  Q_OBJECT
 public:
  frmIpicMenu();
  ~frmIpicMenu() override;

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(Integer& cancel) override;

  // ---- Buttons and menus ----
  void Command1_Click();   // Load Last EXCEL Data Input File
  void Command11_Click();  // Load Different EXCEL Data Input File
  void Command13_Click();  // projection from last year's Report 23
  void Command12_Click();  // Load Different Report 23 for Projection
  void Command2_Click();   // view IPIC reports calculated earlier
  void Command3_Click();   // IPIC METHODS SETTINGS
  void Command4_Click();   // pool number assignments
  void Command5_Click();   // pool cost complements
  void Command6_Click();   // RETURN TO MAIN MENU
  void Command7_Click();   // web download
  void Command8_Click();   // PPI index history
  void Command9_Click();   // CPI index history
  void Label1_Click();     // the audit box
  void Inet1_StateChanged(Integer state);
  void ChangeTopLevel_Click();
  void HelpFile_Click();
  void savelogfile_Click();

  // The survey (after the menu is shown) and the download.
  // The survey tells that newer files cannot be downloaded once per visit of the company.
  void CheckIndexFiles();
  IndexFileService& IndexFiles() { return indexFiles_; }
  // Enables the buttons whose screens have registered.
  void RefreshAvailability();

  // ---- IndexFilesScreen ----
  WorkbookGrid& FileGrid() override;
  void SetCommand7Visible(bool visible) override;
  void SetCommand8Visible(bool visible) override;
  void ShowDownloadProgress(const String& label6, const String& label7, const String& label8,
                            const String& text2) override;
  void SetDownloadText(const String& text2) override;
  void HideDownloadProgress() override;
  void ShowBlsDownloadText(const String& text1) override;
  void DoEvents() override;

  // ---- Controls (names as the screen uses them) ----
  QGroupBox* Frame1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command11 = nullptr;
  QPushButton* Command13 = nullptr;
  QPushButton* Command12 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* Command4 = nullptr;
  QPushButton* Command6 = nullptr;
  QPushButton* Command5 = nullptr;
  QPushButton* Command7 = nullptr;
  QPushButton* Command8 = nullptr;
  QPushButton* Command9 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  GridView* F1Book1 = nullptr;
  QAction* ChangeTopLevel = nullptr;
  QAction* HelpFile = nullptr;
  QAction* savelogfile = nullptr;
  Inet Inet1;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void ConnectEvents();
  void PlaceControls();
  IpicLoadStepsView LoadView();
  CompanyStamp loadedFrom_;  // the company the settings were loaded from

  IndexFileService indexFiles_;
};

// Opens the IPIC menu as the main menu's IPIC button asks: loads it (again, when it is still
// loaded from an earlier visit, so that it shows the open company), shows it maximised, runs the
// index-file survey, and when automatic downloads are allowed and no index folder was
// found, names the program's "bls" folder as the index folder and offers the download
// choice.
frmIpicMenu* ShowIpicMenu();

// Shows the IPIC menu again as a screen over it leaves: maximised, with the default
// pointer (nothing when the menu is not loaded).
void ShowIpicMenuAgain();

// Registers the IPIC menu's opener and the hooks through which other screens show it again.
void RegisterIpicMenuScreens();

}  // namespace tw
