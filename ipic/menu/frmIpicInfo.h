// frmIpicInfo, the IPIC method settings screen: the company's choices for the IPIC
// calculation (months, index types, the 10% method and BLS weights, the inflation factor,
// cost complements, the dollar weighting method and a few switches), one row per setting,
// and three exits: save, leave without saving, and use for the next calculation only. What
// the controls show and what the exits do is in ipic/menu/logic/ipic_settings.h; the
// screen copies that form into its controls and back.
#pragma once
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/files/company_stamp.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "platform/ui/forms.h"

class QGridLayout;

namespace tw {

class frmIpicInfo : public Form {
  Q_OBJECT
 public:
  frmIpicInfo();

  void Form_Load() override;
  void Form_Unload(Integer& cancel) override;
  void Form_CloseBox() override;
  String LeavingName() const override;
  bool AskToBeLeft() override;

  void Command1_Click();  // Exit and Save Settings
  void Command2_Click();  // Exit and Don't Save Settings
  void Command3_Click();  // Exit and Use These Settings for Next Calculation but Don't Save Settings
  void Check3_Click();
  void Combo3_Click();
  void Combo5_Click();
  void HelpFile_Click();

  // The controls' values and visibility as a form, and back.
  IpicSettingsForm ReadForm() const;
  void ShowForm(const IpicSettingsForm& form);

  QPushButton* Command1 = nullptr;
  QPushButton* Command2 = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label13 = nullptr, *Label28 = nullptr, *Label29 = nullptr;
  QLabel *Label4 = nullptr, *Label5 = nullptr, *Label25 = nullptr, *Label6 = nullptr, *Label21 = nullptr;
  QLabel *Label22 = nullptr, *Label16 = nullptr, *Label7 = nullptr, *Label17 = nullptr, *Label19 = nullptr;
  QLabel *Label10 = nullptr, *Label18 = nullptr, *Label11 = nullptr, *Label8 = nullptr, *Label14 = nullptr;
  QLabel *Label15 = nullptr, *Label3 = nullptr, *Label23 = nullptr, *Label27 = nullptr, *Label9 = nullptr;
  QLabel *Label20 = nullptr, *Label12 = nullptr, *Label26 = nullptr, *Label24 = nullptr, *Label30 = nullptr;
  QLabel* Label31 = nullptr;  // beside Combo5: which factors it takes
  QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo4 = nullptr, *Combo9 = nullptr, *Combo10 = nullptr;
  QComboBox *Combo3 = nullptr, *Combo5 = nullptr, *Combo8 = nullptr, *Combo6 = nullptr, *Combo7 = nullptr;
  QLineEdit *Text2 = nullptr, *Text1 = nullptr;
  QCheckBox *Check3 = nullptr, *Check6 = nullptr, *Check8 = nullptr, *Check4 = nullptr, *Check5 = nullptr;
  QCheckBox *Check1 = nullptr, *Check9 = nullptr, *Check12 = nullptr, *Check2 = nullptr, *Check7 = nullptr;
  QCheckBox *Check11 = nullptr, *Check10 = nullptr;
  QListWidget *List2 = nullptr, *List1 = nullptr, *List3 = nullptr;
  QAction* HelpFile = nullptr;
  QLabel* LookOnlyNotice = nullptr;  // shown while the company can only be looked at
  // Shown while lines of the settings file its read refused stand in place of choices.
  QLabel* RefusedLinesNote = nullptr;

 private:
  void BuildControls();
  void ConnectEvents();
  void ShowVisibility(const IpicSettingsForm& form);
  // Leaves the screen: unloads it and shows the IPIC menu when it is open (else the main
  // menu beneath).
  void Leave();
  // An exit that writes the settings file, asked for: true when it may write. While the
  // company can only be looked at, the screen is left without a word when nothing was
  // changed, and the change is refused under `title` (the screen stays) when something was.
  bool MayWriteSettings(const char* title);

  IpicSettingsForm loaded_;  // the form as the load showed it
  CompanyStamp loadedFrom_;  // the company the settings were loaded from
  QGridLayout* grid_ = nullptr;
  int row_ = 0;
  bool leaving_ = false;
};

// Shows the settings screen maximised (its load reads the settings file afresh).
frmIpicInfo* ShowIpicMethodSettings();

// Registers the settings screen and the download choice as the IPIC road opens them, and
// the end of a temporary use of the settings as a step of leaving the company.
void RegisterIpicSettingsScreens();

}  // namespace tw
