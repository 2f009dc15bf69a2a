/*
 * Shows the IPIC settings of the open company, lets the user change them, and saves them, uses
 * them for the next calculation only, or drops them. Values travel in an IpicSettingsForm:
 * ShowForm puts one on the controls, ReadForm takes one off, and the rules that change it are
 * functions outside this class. Form_Load keeps a snapshot in loaded_ and a file stamp in
 * loadedFrom_; the first tells whether anything changed, the second goes to CompanySave on both
 * saving exits. leaving_ marks an exit already decided, so that unloading asks nothing more.
 */
#include "ipic/menu/frmIpicInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/menu/frmBLS.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/screen_leaving.h"
#include "platform/fs/path.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/basic/encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "shell/logic/leave_company.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"

namespace tw {

// The IPIC settings screen as its refused save names it.
constexpr const char* kIpicSettingsScreenName = "The IPIC settings screen";
namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const String& text) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  // By default a QLabel guesses whether its text is rich text. Plain text is set so that a caption
  // holding markup characters is shown as written.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, bool editable, const std::vector<String>& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(editable);
  // Without NoInsert, pressing Enter in an editable box would add the typed text to its list.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // A box one types into holds what was typed, for the field's rule to read on the exits:
  // no completion to an entry of the list ("JU" is no JUne, "8" no "80%-Old Regs.").
  if (editable) combo->setCompleter(nullptr);
  for (const String& item : items) combo->addItem(ToQString(item));
  return combo;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name) {
  auto* check = new QCheckBox(parent);
  check->setObjectName(QString::fromLatin1(name));
  return check;
}

QListWidget* MakeList(QWidget* parent, const char* name, const std::vector<String>& items) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (const String& item : items) list->addItem(ToQString(item));
  list->setMaximumHeight(44);
  return list;
}

void SetItems(QComboBox* combo, const std::vector<String>& items) {
  // clear() also drops the selection and an editable box's text, so the text has to be set after
  // the items, as ShowForm does.
  combo->clear();
  for (const String& item : items) combo->addItem(ToQString(item));
}

// A drop-down list selects the item of that text (none when it has no such item); an
// editable combo shows the text, selecting the item when there is one.
void SetComboText(QComboBox* combo, const String& text) {
  const QString q = ToQString(text);
  // Both flags together ask for the whole text in the same case; MatchFixedString alone would
  // ignore case. With no match the index is -1, which leaves nothing selected.
  const int index = combo->findText(q, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(index);
  // The text is set after the index, because changing the index overwrites the edit field. A typed
  // value that is no item, such as a factor of the user's own, is so kept.
  if (combo->isEditable()) combo->setEditText(q);
}

String ComboText(const QComboBox* combo) { return FromQString(combo->currentText()); }

void SetListText(QListWidget* list, const String& text) {
  const auto found = list->findItems(ToQString(text), Qt::MatchExactly);
  // The first item wins if two have the same text. With no match the current item and the
  // selection are both cleared, so ListText then gives an empty text.
  list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
  if (found.isEmpty()) list->clearSelection();
}

String ListText(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  // A list can have a current item that is not selected, since the current item also follows the
  // keyboard focus. Only a selected one counts as chosen.
  return item && item->isSelected() ? FromQString(item->text()) : String();
}

void SetShown(std::initializer_list<QWidget*> widgets, bool shown) {
  for (QWidget* w : widgets) w->setVisible(shown);
}

}  // namespace

frmIpicInfo::frmIpicInfo() {
  setObjectName(QStringLiteral("frmIpicInfo"));
  SetWindowState(WindowState::Maximized);
  // The constructor only builds and connects. The company's values, the stamp and the snapshot
  // come in Form_Load, so nothing here may rely on them.
  BuildControls();
  ConnectEvents();
  HelpFile = AddMenuBarCommand(this, "&Help", [this] { HelpFile_Click(); });
}

void frmIpicInfo::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  LookOnlyNotice = MakeLookOnlyNotice(this);
  outer->addWidget(LookOnlyNotice);
  auto* buttons = new QHBoxLayout();
  Command1 = new QPushButton(QStringLiteral("Exit and Save Settings"), this);
  Command2 = new QPushButton(QStringLiteral("Exit and Don't Save Settings"), this);
  Command3 = new QPushButton(QStringLiteral("Exit and Use These Settings for Next Calculation but Don't Save Settings"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3->setObjectName(QStringLiteral("Command3"));
  for (QPushButton* b : {Command1, Command2, Command3}) {
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; padding: 6px 12px; }"));
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  outer->addLayout(buttons);
  RefusedLinesNote = MakeLabel(this, "RefusedLinesNote", "");
  RefusedLinesNote->setStyleSheet(
      QStringLiteral("QLabel { color: #7a0000; background: #fff2cc; border: 1px solid #c00000; padding: 4px; }"));
  RefusedLinesNote->hide();
  outer->addWidget(RefusedLinesNote);
  // Column 0 holds the labels, column 1 the controls and column 2 the notes. Column 3 stays empty
  // and takes the spare width.
  grid_ = new QGridLayout();
  grid_->setHorizontalSpacing(12);
  grid_->setVerticalSpacing(4);
  grid_->setColumnMinimumWidth(0, 400);
  grid_->setColumnStretch(3, 1);  // the rows keep to the left; notes stand beside their control
  outer->addLayout(grid_);
  outer->addStretch(1);

  const std::vector<String> months = IpicSettingsMonthItems();
  // One row per setting, in the order they stand on the screen: label, control, note.
  const auto row = [this](QLabel* label, QWidget* control, QWidget* note = nullptr) {
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(control, row_, 1, Qt::AlignLeft | Qt::AlignVCenter);
    if (note) grid_->addWidget(note, row_, 2, Qt::AlignLeft | Qt::AlignVCenter);
    ++row_;
  };
  Label1 = MakeLabel(this, "Label1", "Month of company year end");
  Combo1 = MakeCombo(this, "Combo1", false, months);
  row(Label1, Combo1);
  Label2 = MakeLabel(this, "Label2", "Current year appropriate index month");
  Combo2 = MakeCombo(this, "Combo2", false, months);
  row(Label2, Combo2);
  Label13 = MakeLabel(this, "Label13", "Prior year appropriate index month");
  Combo4 = MakeCombo(this, "Combo4", true, months);
  row(Label13, Combo4);
  Label28 = MakeLabel(this, "Label28", "Current Year Indexes (Prelim/Final) to Use");
  Combo9 = MakeCombo(this, "Combo9", false, IpicSettingsIndexTypeItems());
  row(Label28, Combo9);
  Label29 = MakeLabel(this, "Label29", "Prior Year Indexes (Prelim/Final) to Use");
  Combo10 = MakeCombo(this, "Combo10", false, IpicSettingsIndexTypeItems());
  row(Label29, Combo10);
  Label4 = MakeLabel(this, "Label4", "10% method and BLS Weights option");
  Combo3 = MakeCombo(this, "Combo3", true, IpicSettingsTenPercentItems());
  Combo3->setMinimumWidth(560);
  row(Label4, Combo3);
  Label5 = MakeLabel(this, "Label5", kInflationFactorLabel);
  // The list starts empty: the items come with the form in ShowForm. Combo6 and Combo7 are filled
  // there too.
  Combo5 = MakeCombo(this, "Combo5", true, {});
  Label31 = MakeLabel(this, "Label31", kInflationFactorNote);
  row(Label5, Combo5, Label31);
  Label25 = MakeLabel(this, "Label25", kTenPercentPoolListLabel);
  Text2 = new QLineEdit(this);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setMinimumWidth(300);
  row(Label25, Text2);
  Label6 = MakeLabel(this, "Label6", "Cost complements required?(old Regs.)");
  Check3 = MakeCheck(this, "Check3");
  row(Label6, Check3);
  Label21 = MakeLabel(this, "Label21", "Disable automatic Web PPI and CPI file downloads for this company");
  Check6 = MakeCheck(this, "Check6");
  row(Label21, Check6);
  Label22 = MakeLabel(this, "Label22", "Disable automatic reassignment of discontinued PPI categories");
  Check8 = MakeCheck(this, "Check8");
  row(Label22, Check8);
  Label16 = MakeLabel(this, "Label16", "Index 80% convention");
  Combo8 = MakeCombo(this, "Combo8", true, IpicSettingsConventionItems());
  row(Label16, Combo8);
  Label7 = MakeLabel(this, "Label7", "Apply pool cost comps. after pool index calc.?");
  Check4 = MakeCheck(this, "Check4");
  Label17 = MakeLabel(this, "Label17", "Note:This requires Cost Complements to be calculated at pool level");
  row(Label7, Check4, Label17);
  Label19 = MakeLabel(this, "Label19", "Dollar Weighting Method");
  List2 = MakeList(this, "List2", IpicSettingsWeightingItems());
  List2->setMinimumWidth(380);
  row(Label19, List2);
  Label10 = MakeLabel(this, "Label10", "Total inventory $s(if applicable)");
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Label18 = MakeLabel(this, "Label18", "Enter $s here only when IPIC $s not 100% of total inventory for 10% test");
  row(Label10, Text1, Label18);
  Label11 = MakeLabel(this, "Label11", "Which year's BLS Weights?");
  List1 = MakeList(this, "List1", IpicSettingsBlsWeightsItems());
  List1->setMinimumWidth(380);
  row(Label11, List1);
  Label8 = MakeLabel(this, "Label8", kCostLifoRetailCaption);
  Check5 = MakeCheck(this, "Check5");
  row(Label8, Check5);
  // The captions of this row and the next come from the form, through ShowVisibility.
  Label14 = MakeLabel(this, "Label14", "");
  Combo6 = MakeCombo(this, "Combo6", true, {});
  row(Label14, Combo6);
  Label15 = MakeLabel(this, "Label15", "");
  Combo7 = MakeCombo(this, "Combo7", true, {});
  row(Label15, Combo7);
  Label3 = MakeLabel(this, "Label3", "Pool numbers already assigned?");
  Check1 = MakeCheck(this, "Check1");
  row(Label3, Check1);
  Label23 = MakeLabel(this, "Label23", "Hybrid IPIC pooling method used?");
  Check9 = MakeCheck(this, "Check9");
  row(Label23, Check9);
  Label27 = MakeLabel(this, "Label27", "Enable Report 26 for this company?");
  Check12 = MakeCheck(this, "Check12");
  row(Label27, Check12);
  Label9 = MakeLabel(this, "Label9", "Minimize lines of IPIC documentation(PPI only)?");
  Check2 = MakeCheck(this, "Check2");
  row(Label9, Check2);
  Label20 = MakeLabel(this, "Label20", "Missing PPI Index Option");
  List3 = MakeList(this, "List3", IpicSettingsMissingIndexItems());
  List3->setMinimumWidth(380);
  Label30 = MakeLabel(this, "Label30", kMissingPpiTenPercentNote);
  row(Label20, List3, Label30);
  Label12 = MakeLabel(this, "Label12", kUnroundedCaption);
  Check7 = MakeCheck(this, "Check7");
  row(Label12, Check7);
  Label26 = MakeLabel(this, "Label26", "Use Spread 8 to write .xlp File?");
  Check11 = MakeCheck(this, "Check11");
  row(Label26, Check11);
  Label24 = MakeLabel(this, "Label24", "supersededRun IPIC pooling method 5% test?");
  Check10 = MakeCheck(this, "Check10");
  row(Label24, Check10);
  // The rows of settings the screen carries without showing them.
  SetShown({Label22, Check8, Label8, Check5, Label9, Check2, Label26, Check11, Label24, Check10}, false);
}

void frmIpicInfo::ConnectEvents() {
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  // clicked and activated come from the user's action. setChecked and setCurrentIndex do not emit
  // them, so filling the screen in ShowForm does not set off these rules.
  connect(Check3, &QCheckBox::clicked, this, Guarded([this] { Check3_Click(); }));
  connect(Combo3, QOverload<int>::of(&QComboBox::activated), this, Guarded([this] { Combo3_Click(); }));
  connect(Combo5, QOverload<int>::of(&QComboBox::activated), this, Guarded([this] { Combo5_Click(); }));
}

// ---- The form and the controls ------------------------------------------------------------

void frmIpicInfo::ShowVisibility(const IpicSettingsForm& f) {
  // Only captions and visibility are set here, never a value, so the event handlers can call this
  // without losing what the user has typed or chosen.
  Label2->setText(ToQString(f.label2));
  Label13->setText(ToQString(f.label13));
  Label14->setText(ToQString(f.label14));
  Label15->setText(ToQString(f.label15));
  Label8->setText(ToQString(f.label8));
  Label12->setText(ToQString(f.label12));
  // A row's label, control and note are switched together. ReadForm learns whether a group is
  // shown from one control of it, so a control left out of its group here would go out of step
  // with the flag.
  SetShown({Label14, Combo6, Label15, Combo7}, f.inflatorShown);
  SetShown({Label28, Combo9, Label29, Combo10}, f.indexTypesShown);
  SetShown({Label25, Text2}, f.text2Shown);
  SetShown({Label16, Combo8}, f.combo8Shown);
  SetShown({Label7, Check4, Label17}, f.check4Shown);
  SetShown({Label21, Check6}, f.check6Shown);
  SetShown({Label10, Text1, Label18}, f.text1Shown);
  SetShown({Label11, List1}, f.list1Shown);
  SetShown({Label27, Check12}, f.check12Shown);
  SetShown({Label12, Check7}, f.check7Shown);
}

void frmIpicInfo::ShowForm(const IpicSettingsForm& f) {
  SetComboText(Combo1, f.combo1);
  SetComboText(Combo2, f.combo2);
  SetComboText(Combo4, f.combo4);
  // The month lists are offered only when the inflator rows are shown. The boxes are editable, so
  // SetComboText still puts the form's text in them when the list is empty, and ReadForm gets it
  // back.
  const std::vector<String> inflatorItems = f.inflatorShown ? IpicSettingsMonthItems() : std::vector<String>{};
  SetItems(Combo6, inflatorItems);
  SetItems(Combo7, inflatorItems);
  SetComboText(Combo6, f.combo6);
  SetComboText(Combo7, f.combo7);
  SetComboText(Combo9, f.combo9);
  SetComboText(Combo10, f.combo10);
  SetComboText(Combo3, f.combo3);
  Text2->setText(ToQString(f.text2));
  // The items go in first: filling them afterwards would wipe the factor just shown.
  SetItems(Combo5, f.combo5Items);
  SetComboText(Combo5, f.combo5);
  SetComboText(Combo8, f.combo8);
  Check3->setChecked(f.check3);
  Check4->setChecked(f.check4);
  Check5->setChecked(f.check5);
  Check6->setChecked(f.check6);
  Check8->setChecked(f.check8);
  SetListText(List2, f.list2);
  Text1->setText(ToQString(f.text1));
  SetListText(List1, f.list1);
  Check1->setChecked(f.check1);
  Check9->setChecked(f.check9);
  Check12->setChecked(f.check12);
  Check2->setChecked(f.check2);
  SetListText(List3, f.list3);
  Check7->setChecked(f.check7);
  Check11->setChecked(f.check11);
  Check10->setChecked(f.check10);
  ShowVisibility(f);
}

// The reverse of ShowForm, also reading the controls that are hidden. It serves as the snapshot
// taken at loading, as the state compared with it, and as the data handed to the save. A new
// setting needs its line in both methods, or a change to it goes unnoticed and unsaved.
IpicSettingsForm frmIpicInfo::ReadForm() const {
  IpicSettingsForm f;
  f.label2 = FromQString(Label2->text());
  f.label13 = FromQString(Label13->text());
  f.label14 = FromQString(Label14->text());
  f.label15 = FromQString(Label15->text());
  f.label8 = FromQString(Label8->text());
  f.label12 = FromQString(Label12->text());
  f.combo1 = ComboText(Combo1);
  f.combo2 = ComboText(Combo2);
  f.combo4 = ComboText(Combo4);
  // isHidden() tells whether the control itself was hidden. isVisible() would not do: it is also
  // false while the window around the control is not yet shown, as can be the case when Form_Load
  // takes its snapshot.
  f.inflatorShown = !Combo6->isHidden();
  f.combo6 = ComboText(Combo6);
  f.combo7 = ComboText(Combo7);
  f.indexTypesShown = !Combo9->isHidden();
  f.combo9 = ComboText(Combo9);
  f.combo10 = ComboText(Combo10);
  f.combo3 = ComboText(Combo3);
  f.text2Shown = !Text2->isHidden();
  f.text2 = FromQString(Text2->text());
  for (int i = 0; i < Combo5->count(); ++i) f.combo5Items.push_back(FromQString(Combo5->itemText(i)));
  // A factor typed with characters the program cannot keep (a full-width digit) is taken as
  // the user typed it, each such character by its Unicode number, never as a "?": the
  // factor's rule refuses it, quoting it so, and nothing is saved.
  const QString factor = Combo5->currentText();
  f.combo5 = FitsProgramText(factor) ? FromQString(factor) : String(QuotedInCp1252(factor.toStdString()));
  f.combo8Shown = !Combo8->isHidden();
  f.combo8 = ComboText(Combo8);
  f.check3 = Check3->isChecked();
  f.check4Shown = !Check4->isHidden();
  f.check4 = Check4->isChecked();
  // Check5 stands on a row that BuildControls hides, as do Check2, Check8, Check10 and Check11.
  // Reading them all the same hands their loaded values on to the save, where they would otherwise
  // fall back to the form's defaults.
  f.check5 = Check5->isChecked();
  f.check6Shown = !Check6->isHidden();
  f.check6 = Check6->isChecked();
  f.check8 = Check8->isChecked();
  f.list2 = ListText(List2);
  f.text1Shown = !Text1->isHidden();
  f.text1 = FromQString(Text1->text());
  f.list1Shown = !List1->isHidden();
  f.list1 = ListText(List1);
  f.check1 = Check1->isChecked();
  f.check9 = Check9->isChecked();
  f.check12Shown = !Check12->isHidden();
  f.check12 = Check12->isChecked();
  f.check2 = Check2->isChecked();
  f.list3 = ListText(List3);
  f.check7Shown = !Check7->isHidden();
  f.check7 = Check7->isChecked();
  f.check11 = Check11->isChecked();
  f.check10 = Check10->isChecked();
  return f;
}

// ---- Events -------------------------------------------------------------------------------

void frmIpicInfo::Form_Load() {
  SetMainWindowCaption(IpicSettingsMainCaption());
  SetCaption("");
  ShowLookOnlyNotice(LookOnlyNotice, OpenCompanyReadOnlyNotice());
  // The stamp is taken before the settings are read, and the files that the reading touches are
  // added to it afterwards. Both saving exits pass it to CompanySave, which can refuse the save.
  loadedFrom_ = TakeCompanyStamp({IpicInfoFilePath()});
  {
    // This object has to exist before LoadIpicSettingsForm reads and until TakeFilesAsRead has
    // used it. The block ends it straight after.
    const FileVersionsSeen read;
    ShowForm(LoadIpicSettingsForm());
    TakeFilesAsRead(loadedFrom_, read);
  }
  // The snapshot is read back from the controls and not kept from the loaded form, because a
  // control may not show a value as it was stored. A month that is not in Combo1's list, for
  // instance, reads back as an empty text; compared with the stored text, an untouched screen
  // would look changed.
  loaded_ = ReadForm();
  const String refused = IpicSettingsRefusedLinesNote();
  RefusedLinesNote->setText(ToQString(refused));
  RefusedLinesNote->setVisible(!refused.empty());
}

namespace {
// The IPIC menu when it is open, else the main menu beneath.
void ShowMenuBeneath() {
  if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) {
    menu->SetWindowState(WindowState::Maximized);
    menu->Show();
  } else if (const auto& show = CurrentMainMenuHooks().show_window) {
    show(false);
  }
}
}  // namespace

// The close box leaves as "Exit and Don't Save Settings" does.
void frmIpicInfo::Form_CloseBox() { Leave(); }

// Starts in lower case to fit inside a sentence; kIpicSettingsScreenName is the wording that can
// open one.
String frmIpicInfo::LeavingName() const { return "the IPIC settings screen"; }

// Ended otherwise (another road: a company change, a close, another screen's save; the
// program's end): settings chosen and not saved are asked about first, as every screen asks.
bool frmIpicInfo::AskToBeLeft() {
  // An exit already decided asks nothing. The comparison is by value, so a setting changed and
  // then put back does not bring up the question either.
  if (leaving_ || ReadForm() == loaded_) return true;
  const String unsaved = "The IPIC settings screen holds settings not saved in " +
                         JoinPath(g.DiskDriveDefault, kIpicInfoFileName) + ".";
  // The second button, No, is the default, so pressing Enter keeps the screen and its choices.
  // Only Yes lets it go.
  return MsgBox(ScreenLeavingQuestion(unsaved, "Are you sure you want to Exit without saving the settings?"),
                vbYesNo + vbDefaultButton2 + vbExclamation, kIpicSettingsNotSavedTitle) == vbYes;
}

void frmIpicInfo::Form_Unload(Integer& cancel) {
  // Leave has set the flag and shows the menu itself, so there is nothing to ask or show here.
  if (leaving_) return;
  if (!LeaveAgreed()) {
    // A cancel other than 0 keeps the screen loaded. leaving_ stays false, so the next attempt to
    // close it asks again.
    cancel = 1;
    return;
  }
  // Set before the menu is shown, so that a further request to leave finds the exit decided and
  // does not repeat the question.
  leaving_ = true;
  ShowMenuBeneath();
}

void frmIpicInfo::Leave() {
  // The flag has to be set before Unload, which runs Form_Unload: without it the user would be
  // asked about unsaved settings after choosing an exit. ShowMenuBeneath is a free function that
  // uses no member, so it can run even if unloading has deleted the screen.
  leaving_ = true;
  Forms::Unload(this);
  ShowMenuBeneath();
}

// True means only that the caller may go on to its save. On false the caller has to return at once
// and use no member, because in the Unneeded case the screen has already been left.
bool frmIpicInfo::MayWriteSettings(const char* title) {
  // The first argument tells whether the screen differs from its snapshot, so that a read-only
  // company with nothing changed can simply be left.
  switch (SaveWhileReadOnly(!(ReadForm() == loaded_), title)) {
    case ReadOnlySave::Allowed:
      return true;
    case ReadOnlySave::Unneeded:
      Leave();
      return false;
    case ReadOnlySave::Refused:
      return false;
  }
  // Reached only for a value outside the three cases, which then counts as no permission.
  return false;
}

void frmIpicInfo::Command1_Click() {
  if (!MayWriteSettings(kIpicSettingsNotSavedTitle)) return;
  // A refused factor or a failed write has been told, and a screen kept open refuses the save
  // (the company's other screens go first, the IPIC menu beneath staying); the choices stay
  // on screen.
  {
    // The guard lives for this block only and is gone before the menu is updated and the screen
    // left. Its refusal is tested first, so a refused save writes nothing. The form is read inside
    // the callback, that is, at the moment of writing.
    const CompanySave save(loadedFrom_, kIpicSettingsScreenName, kIpicSettingsNotSavedTitle);
    if (save.Refused() ||
        !WriteCompanyFilesBy(
            kIpicSettingsSaveWords, kIpicSettingsNotSavedTitle, {this, Forms::Find<frmIpicMenu>()},
            [this] { return SaveIpicSettingsForm(ReadForm()); }, NoteCompanyChange))
      return;
  }
  // The IPIC menu's cost-complements button follows the setting; a menu that is not open
  // sets it from the file when it loads.
  if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) {
    // Read after the save has succeeded, so that the button follows the settings now in force and
    // not those from before.
    const bool costComplements = g.CostComplementsRequired() != 0;
    menu->Command5->setVisible(costComplements);
    menu->Command5->setText(costComplements ? QString::fromLatin1(kIpicMenuCommand5Caption) : QString());
  }
  Leave();
}

void frmIpicInfo::Command2_Click() { Leave(); }

// Passes the same permission and stamp checks as Command1_Click, but hands the form to the next
// calculation and does not write it with WriteCompanyFilesBy. The menu's cost-complements button
// is not updated here. The leave-company step registered below ends the temporary settings.
void frmIpicInfo::Command3_Click() {
  if (!MayWriteSettings(kIpicSettingsNotSavedTitle)) return;
  {
    const CompanySave save(loadedFrom_, kIpicSettingsScreenName, kIpicSettingsNotSavedTitle);
    // If either check fails the screen stays open with the choices on it, and only a success goes
    // on to Leave.
    if (save.Refused() || !UseIpicSettingsForNextCalculation(ReadForm())) return;
  }
  Leave();
}

// The rule works on a copy of the whole form, and then Check4, Check5 and the visibility are put
// back. If ApplyCostComplementsCheck is made to change another value, that value needs its own
// line here, or the screen will not show it and the save will not see it.
void frmIpicInfo::Check3_Click() {
  IpicSettingsForm f = ReadForm();
  ApplyCostComplementsCheck(f);
  Check4->setChecked(f.check4);
  Check5->setChecked(f.check5);
  ShowVisibility(f);
}

// Only visibility and captions go back to the screen. A value that the rule changed in f would be
// lost, since the next ReadForm starts from the controls again.
void frmIpicInfo::Combo3_Click() {
  IpicSettingsForm f = ReadForm();
  ApplyTenPercentVisibility(f, true);
  ShowVisibility(f);
}

// Like Combo3_Click, this passes on only what ShowVisibility sets. The factor itself stays as the
// user left it and is judged on the saving exits.
void frmIpicInfo::Combo5_Click() {
  IpicSettingsForm f = ReadForm();
  ApplyInflationVisibility(f);
  ShowVisibility(f);
}

void frmIpicInfo::HelpFile_Click() { ShowHelp(); }

// ---- Opening ------------------------------------------------------------------------------

frmIpicInfo* ShowIpicMethodSettings() {
  frmIpicInfo* screen = Forms::Get<frmIpicInfo>();
  // The form may not have stayed loaded, so this is tested before it is shown, and callers can get
  // nullptr.
  if (!screen->IsLoaded()) return nullptr;
  screen->SetWindowState(WindowState::Maximized);
  screen->Show();
  return screen;
}

// Has to run before the menu entries for these two screens can open anything. The targets are
// registered first and the menu refreshed last, because an IPIC menu that is already open would
// otherwise look for its settings screen too early.
void RegisterIpicSettingsScreens() {
  RegisterMenuTarget(MenuTarget::IpicMethodSettings, [] { ShowIpicMethodSettings(); });
  RegisterMenuTarget(MenuTarget::IpicDownloadChoice, [] { ShowIndexDownloadChoice(); });
  // Temporary settings belong to the company they were chosen for, so they end when it is left.
  // The step ignores the result of ending them.
  RegisterLeaveCompanyStep("IPIC temporary settings", [] { (void)EndTemporaryIpicSettings(); });
  // The IPIC menu enables its settings button for the screen registered now.
  if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) menu->RefreshAvailability();
}

}  // namespace tw
