// FrmCoInfoA, the company setup screen: the company's name, valuation basis, layer pricing
// method, UNICAP mode, rounding and report options, and on the two sheets of its grid the
// pools and the period labels with each pool's base period. "Main Menu" checks every entry,
// then puts them into the company settings, writes coinfow.dat, reads it back and brings
// the main menu up to date; nothing is written before. A refused entry or a failed write
// leaves the screen open with everything the user typed. While the company can only be
// looked at, the screen carries the notice, takes no entry, and "Main Menu" leaves without
// writing (a change made all the same is refused, with the reason).
#pragma once
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "core/files/company_stamp.h"
#include "platform/ui/forms.h"
#include "shell/cosetup/check_mark_grid_view.h"
#include "platform/ui/spin_button.h"
#include "shell/logic/company_setup_fields.h"
#include "shell/logic/pools_periods_sheets.h"

namespace tw {

class FrmCoInfoA : public Form {
  Q_OBJECT
 public:
  FrmCoInfoA();

  void Form_Load() override;
  void Form_CloseBox() override;
  // The main window's caption names the sheet shown (after a screen on top gave it up).
  void Form_Activate() override;
  // Leaving by the window's close button or with the program: entries changed since the
  // screen was loaded are not dropped without asking.
  void Form_Unload(Integer& cancel) override;
  String LeavingName() const override;
  bool AskToBeLeft() override;
  // True when an entry differs from what the screen loaded.
  bool EntriesChanged();
  // The rebase chosen on this screen rewrote the history: the screen's stamp is the company
  // as the rebase left it.
  void RebasedHere() { loadedFrom_ = TakeCompanyStamp(); }
  // True when the screen may go: nothing changed, saved, or the user lets the changes go.
  bool MayLeave();

  // "Main Menu": checks, saves and closes.
  void cmdContinuea_Click();
  // Focus colouring of the fields (CiInf60, 61, 65, 66, 67, 68, 69, 70).
  void Field_GotFocus(QWidget* field);
  void Field_LostFocus(QWidget* field);
  // The check of the number of closed periods when CiInf61 loses the focus.
  void CiInf61_LostFocus();
  // Retail or Cost: the BLS group column shows for "Retail".
  void CiInf68_Click();
  // Switches the grid between the pools sheet and the periods sheet.
  void Command3_Click();
  // Grid events.
  void F1Book1_Click(Long row, Long col);
  void F1Book1_DblClick(Long row, Long col);
  void F1Book1_EndEdit();
  // Calendar mode.
  void Command2_Click();  // "Finish"
  void Calendar1_DblClick(const QDate& date);
  void SpinButton1_SpinDown();
  void SpinButton1_SpinUp();
  void SpinButton2_SpinDown();
  void SpinButton2_SpinUp();
  // "Rebase" (shown once the rebase of the history is available).
  void Command4_Click();
  // Menus.
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  void mnuIpicSettings_Click();
  void EnableReport26forallcompaniesOn_Click();
  void EnableReport26forallcompaniesOff_Click();
  void mnuHelp_Click();

  // The fields as values, and putting values into them (tests and the handlers).
  CompanySetupFields Fields() const;
  void SetFields(const CompanySetupFields& fields);
  bool PeriodsSheetShown() const;
  bool CalendarModeOn() const;
  WorkbookGrid& Book() { return F1Book1->Book(); }

  // ---- Controls ----
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  QLineEdit* CiInf60 = nullptr;
  QComboBox* CiInf68 = nullptr;
  QComboBox* CiInf65 = nullptr;
  QComboBox* CiInf67 = nullptr;
  QComboBox* CiInf70 = nullptr;
  QLineEdit* CiInf61 = nullptr;
  QComboBox* CiInf69 = nullptr;
  QComboBox* CiInf66 = nullptr;
  QComboBox* List2 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* lblCiInf61 = nullptr;
  QLabel* lblCiInf66 = nullptr;
  QPushButton* cmdContinuea = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Text3 = nullptr;
  QLineEdit* Text4 = nullptr;
  CheckMarkGridView* F1Book1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QCalendarWidget* Calendar1 = nullptr;
  SpinButton* SpinButton1 = nullptr;
  SpinButton* SpinButton2 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command4 = nullptr;
  QAction* mnuCut = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;
  QAction* mnuIpicSettings = nullptr;
  QAction* EnableReport26forallcompaniesOn = nullptr;
  QAction* EnableReport26forallcompaniesOff = nullptr;
  QAction* mnuHelp = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's steps, in the order it takes them.
  void BuildFieldsAndMainMenuButton(QVBoxLayout* outer);
  void BuildSheetBar(QVBoxLayout* outer);
  void BuildGridAndCalendar(QVBoxLayout* outer);
  void BuildNotes(QVBoxLayout* outer);
  void BuildMenus();
  void ConnectEvents();

  // The notice, and the entries closed to changes, while the company can only be looked at.
  void ShowReadOnly();
  // Back to where the screen was opened from, nothing written.
  void LeaveWithoutSaving();
  void ShowCalendarMode(bool on);
  void ShowSheetTexts();
  void ShowPoolsSheetTexts();
  void ReadReport26Switch();
  void SetReport26Checks();
  void SetFieldColours(QWidget* field, const char* background);
  String FieldText(QWidget* field) const;
  void MoveCalendarMonth(int months);

  // Row and column of the label cell last highlighted in calendar mode.
  Long lastLabelRow_ = 0;
  Long lastLabelCol_ = 0;
  // The number of closed periods the periods sheet marks ("7 *").
  Integer markedPeriodsClosed_ = 0;
  // What the screen showed when it was loaded, and whether "Main Menu" has saved.
  CompanySetupFields loadedFields_;
  CompanyStamp loadedFrom_;  // the company the screen was loaded from
  PoolsSheetValues loadedPools_;
  PeriodsSheetValues loadedPeriods_;
  bool leaving_ = false;
  std::vector<QWidget*> focusFields_;
};

// Shows the company setup screen (the main menu's "Company Setup, Methods Settings, Pools
// and Periods").
void ShowCompanySetup();

// Sets up a new company in DiskDriveDefault (company selection's "CREATE NEW Tarnwick
// COMPANY DATA FILES"): nothing of a company opened before is carried over (its pools,
// labels and methods are cleared), NewCompanyFlag is set, and the company setup screen
// opens; its "Main Menu" saves the new company and opens the main menu.
void ShowCompanySetupForNewCompany();

}  // namespace tw
