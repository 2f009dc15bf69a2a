#include "shell/cosetup/FrmCoInfoA.h"

#include <optional>

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <exception>

#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction.h"
#include "core/files/file_result.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "core/state/taken_out_pools.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/screen_leaving.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/kestrix/kestrix.h"
#include "platform/ui/events.h"
#include "platform/ui/look_only_notice.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/menu_command.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/show_help.h"
#include "shell/cosetup/company_setup_hooks.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/options_file.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/program_style.h"

namespace tw {
namespace {

constexpr const char* kPoolsTitle = "COMPANY SETUP, METHODS SETTINGS & POOLS MAINTENANCE";
constexpr const char* kPeriodsTitle = "COMPANY SETUP, METHODS SETTINGS & PERIODS MAINTENANCE";
constexpr const char* kToPeriods = "Go to Period Maintenance";
constexpr const char* kToPools = "Go to Pool Maintenance";
constexpr const char* kPoolsTable = "POOLS MAINTENANCE TABLE";
constexpr const char* kPeriodsTable = "PERIODS MAINTENANCE TABLE";
constexpr const char* kLabelHint = "Double Click on the Period Label Column to select date from Calendar";
constexpr const char* kPoolHint = "Double Click on the Pool Number Columns to specify base periods";
constexpr const char* kCalendarHint = "Double Click on the Day on the Calendar to set the Period Label";

constexpr const char* kNotSavedTitle = "COMPANY SETUP NOT SAVED";
constexpr const char* kSetupScreenName = "Company Setup";

constexpr const char* kWhite = "rgb(255, 255, 255)";
constexpr const char* kYellow = "rgb(255, 255, 0)";
constexpr const char* kRed = "rgb(255, 0, 0)";

// The main menu again (loaded first for a new company), through the hook its folder
// registers; nothing while none is registered.
void ShowMainMenuAgain() {
  if (const auto show = CurrentCompanySetupHooks().show_main_menu) show();
}

QLabel* CaptionBox(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setStyleSheet(
      QStringLiteral("QLabel { background-color: rgb(0, 113, 249); color: white; font-weight: bold;"
                     " padding: 3px 6px; border: 1px solid rgb(0, 70, 170); }"));
  label->setMinimumHeight(26);
  return label;
}

QComboBox* ListField(QWidget* parent, const char* name, const std::vector<SetupItem>& items) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  for (const SetupItem& item : items) combo->addItem(ToQString(item.text), static_cast<int>(item.value));
  return combo;
}

QLineEdit* HintBox(QWidget* parent, const char* name, const char* text) {
  auto* hint = new QLineEdit(QString::fromLatin1(text), parent);
  hint->setObjectName(QString::fromLatin1(name));
  hint->setReadOnly(true);
  hint->setFocusPolicy(Qt::NoFocus);
  hint->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 225); color: black; }"));
  return hint;
}

}  // namespace

FrmCoInfoA::FrmCoInfoA() {
  setObjectName(QStringLiteral("FrmCoInfoA"));
  SetWindowState(WindowState::Maximized);
  ApplyProgramBackground(this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(14, 10, 14, 8);
  outer->setSpacing(8);

  LookOnlyNotice = MakeLookOnlyNotice(this);
  outer->addWidget(LookOnlyNotice);
  BuildFieldsAndMainMenuButton(outer);
  BuildSheetBar(outer);
  BuildGridAndCalendar(outer);
  BuildNotes(outer);
  BuildMenus();
  ConnectEvents();
  // While the company can only be looked at, the grid takes no entry.
  F1Book1->SetEntryCheck([](Long, Long, const String&) { return !RefusedAsReadOnly(kEntryRefusedTitle); });
  // A paste lands only in the columns the sheet shows (not in a hidden BLS group column, nor
  // cut short at the sheet's edge), or nowhere, said.
  F1Book1->SetPasteCheck([this](const std::vector<GridEntry>&) {
    if (RefusedAsReadOnly(kEntryRefusedTitle)) return false;
    if (const String why = SetupSheetPasteProblem(Book(), CurrentGridClipboard().Text()); !why.empty()) {
      MsgBox(why, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
      return false;
    }
    return true;
  });
  focusFields_ = {CiInf60, CiInf61, CiInf65, CiInf66, CiInf67, CiInf68, CiInf69, CiInf70};
  for (QWidget* field : focusFields_) field->installEventFilter(this);
}

// The fields, each beside its caption, and the Main Menu button.
void FrmCoInfoA::BuildFieldsAndMainMenuButton(QVBoxLayout* outer) {
  QFont fieldFont = font();
  fieldFont.setBold(true);

  CiInf60 = new QLineEdit(this);
  CiInf60->setObjectName(QStringLiteral("CiInf60"));
  CiInf68 = ListField(this, "CiInf68", RetailOrCostItems());
  CiInf65 = ListField(this, "CiInf65", LayerPricingItems());
  CiInf67 = ListField(this, "CiInf67", UnicapModeItems());
  CiInf70 = ListField(this, "CiInf70", PrecisionItems());
  CiInf61 = new QLineEdit(this);
  CiInf61->setObjectName(QStringLiteral("CiInf61"));
  CiInf61->setMaxLength(6);
  CiInf69 = ListField(this, "CiInf69", RoundThousandsItems());
  CiInf66 = ListField(this, "CiInf66", AddbackItems());
  List2 = ListField(this, "List2", LegalSizeItems());
  Combo1 = ListField(this, "Combo1", YearsOptionItems());
  for (QWidget* field : std::initializer_list<QWidget*>{CiInf60, CiInf68, CiInf65, CiInf67, CiInf70, CiInf61, CiInf69,
                                                        CiInf66, List2, Combo1}) {
    field->setFont(fieldFont);
    field->setMinimumHeight(26);
  }
  lblCiInf61 = CaptionBox(this, "lblCiInf61", "Number of LIFO periods(including base) closed:");
  lblCiInf66 = CaptionBox(this, "lblCiInf66", "Add back negative reserves for book LIFO:");

  auto* fields = new QGridLayout();
  fields->setHorizontalSpacing(8);
  fields->setVerticalSpacing(6);
  fields->addWidget(CaptionBox(this, "lblCiInf60", "Company Name:"), 0, 0);
  fields->addWidget(CiInf60, 0, 1, 1, 3);
  fields->addWidget(CaptionBox(this, "lblCiInf68", "Retail or Cost LIFO:"), 1, 0);
  fields->addWidget(CiInf68, 1, 1);
  fields->addWidget(CaptionBox(this, "lblCiInf65", "Layer Pricing Index Method:"), 1, 2);
  fields->addWidget(CiInf65, 1, 3);
  fields->addWidget(CaptionBox(this, "lblCiInf67", "UNICAP Mode:"), 2, 0);
  fields->addWidget(CiInf67, 2, 1);
  fields->addWidget(CaptionBox(this, "lblCiInf70", "Cumulative index rounding precision:"), 2, 2);
  fields->addWidget(CiInf70, 2, 3);
  fields->addWidget(lblCiInf61, 3, 0);
  fields->addWidget(CiInf61, 3, 1);
  fields->addWidget(CaptionBox(this, "lblCiInf69", "LIFO history data rounded to 000's:"), 3, 2);
  fields->addWidget(CiInf69, 3, 3);
  fields->addWidget(lblCiInf66, 4, 0);
  fields->addWidget(CiInf66, 4, 1);
  fields->addWidget(CaptionBox(this, "lblList2", "Use Legal Size Paper?:"), 4, 2);
  fields->addWidget(List2, 4, 3);
  fields->addWidget(
      CaptionBox(this, "lblCombo1", "Show option to display Rpts. 16 and 17 layers as of year selected:"), 5, 0, 1, 3);
  fields->addWidget(Combo1, 5, 3);
  fields->setColumnStretch(0, 3);
  fields->setColumnStretch(1, 3);
  fields->setColumnStretch(2, 3);
  fields->setColumnStretch(3, 4);

  cmdContinuea = new QPushButton(QStringLiteral("Main Menu"), this);
  cmdContinuea->setObjectName(QStringLiteral("cmdContinuea"));
  cmdContinuea->setMinimumSize(130, 40);
  QFont buttonFont = cmdContinuea->font();
  buttonFont.setBold(true);
  cmdContinuea->setFont(buttonFont);
  auto* top = new QHBoxLayout();
  top->addLayout(fields, 1);
  top->addSpacing(12);
  top->addWidget(cmdContinuea, 0, Qt::AlignTop);
  outer->addLayout(top);

}

// Above the grid: the sheet switch, the sheet's name and the hints.
void FrmCoInfoA::BuildSheetBar(QVBoxLayout* outer) {
  Command3 = new QPushButton(QString::fromLatin1(kToPeriods), this);
  Command3->setObjectName(QStringLiteral("Command3"));
  Command3->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(192, 255, 192); color: black;"
                                         " font-weight: bold; padding: 4px 12px; border: 1px solid rgb(90, 140, 90);"
                                         " border-radius: 3px; }"
                                         "QPushButton:pressed { background-color: rgb(160, 225, 160); }"));
  Label3 = new QLabel(QString::fromLatin1(kPoolsTable), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  QFont tableFont = Label3->font();
  tableFont.setBold(true);
  tableFont.setPointSize(tableFont.pointSize() + 2);
  Label3->setFont(tableFont);
  Label3->setStyleSheet(QStringLiteral("color: white;"));
  Text3 = HintBox(this, "Text3", kLabelHint);
  Text4 = HintBox(this, "Text4", kPoolHint);
  auto* sheetBar = new QHBoxLayout();
  sheetBar->addWidget(Command3);
  sheetBar->addSpacing(12);
  sheetBar->addWidget(Label3);
  sheetBar->addSpacing(12);
  auto* hints = new QVBoxLayout();
  hints->setSpacing(2);
  hints->addWidget(Text3);
  hints->addWidget(Text4);
  sheetBar->addLayout(hints, 1);
  outer->addLayout(sheetBar);

}

// The grid, with the calendar beside it in calendar mode.
void FrmCoInfoA::BuildGridAndCalendar(QVBoxLayout* outer) {
  F1Book1 = new CheckMarkGridView(this);
  F1Book1->setObjectName(QStringLiteral("F1Book1"));
  Calendar1 = new QCalendarWidget(this);
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setGridVisible(true);
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  SpinButton1 = new SpinButton(QStringLiteral("Month"), this);
  SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
  SpinButton2 = new SpinButton(QStringLiteral("Year"), this);
  SpinButton2->setObjectName(QStringLiteral("SpinButton2"));
  Command2 = new QPushButton(QStringLiteral("Finish"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  auto* calendarPanel = new QVBoxLayout();
  calendarPanel->addWidget(Calendar1);
  auto* spins = new QHBoxLayout();
  spins->addWidget(SpinButton1);
  spins->addSpacing(10);
  spins->addWidget(SpinButton2);
  spins->addStretch(1);
  spins->addWidget(Command2);
  calendarPanel->addLayout(spins);
  calendarPanel->addStretch(1);
  auto* gridRow = new QHBoxLayout();
  gridRow->addWidget(F1Book1, 1);
  gridRow->addLayout(calendarPanel);
  outer->addLayout(gridRow, 1);

}

// Below the grid: the notes and the Rebase button.
void FrmCoInfoA::BuildNotes(QVBoxLayout* outer) {
  Label1 = new QLabel(QStringLiteral("* Last period closed"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(QStringLiteral("Check marks in Pool no. columns indicate base period"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Command4 = new QPushButton(QStringLiteral("Rebase"), this);
  Command4->setObjectName(QStringLiteral("Command4"));
  Command4->setFixedHeight(20);
  QFont smallFont = Command4->font();
  smallFont.setPointSize(std::max(6, smallFont.pointSize() - 2));
  Command4->setFont(smallFont);
  auto* notes = new QHBoxLayout();
  notes->addWidget(Label1);
  notes->addSpacing(24);
  notes->addWidget(Label2);
  notes->addStretch(1);
  notes->addWidget(Command4);
  outer->addLayout(notes);

}

void FrmCoInfoA::BuildMenus() {
  // Every menu command ends the entry open in a cell first (taken or refused), as every
  // way out of the screen does: the command, a question about unsaved changes included,
  // sees what was typed.
  QMenu* edit = AddMenu("&Edit");
  mnuCut = AddMenuEntry(edit, "Cu&t", [this] { mnuCut_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
  mnuCopy = AddMenuEntry(edit, "&Copy", [this] { mnuCopy_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
  mnuPaste = AddMenuEntry(edit, "&Paste", [this] { mnuPaste_Click(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
  mnuIpicSettings = AddMenuEntry(edit, "&IPIC Method Settings", [this] { mnuIpicSettings_Click(); });
  QMenu* report26 = AddMenu("IPIC Pooling Method Analysis");
  EnableReport26forallcompaniesOn = AddMenuEntry(report26, "Create IPIC Pooling Method Report 26 for all companies",
                                                 [this] { EnableReport26forallcompaniesOn_Click(); });
  EnableReport26forallcompaniesOff = AddMenuEntry(
      report26, "Create Report 26 only for companies with Report 26 On option in IPIC Method Settings screen",
      [this] { EnableReport26forallcompaniesOff_Click(); });
  EnableReport26forallcompaniesOn->setCheckable(true);
  EnableReport26forallcompaniesOff->setCheckable(true);
  mnuHelp = AddMenuBarCommand(this, "&Help", [this] { mnuHelp_Click(); });

}

// The buttons, menus, fields, calendar, spin buttons and grid events to their handlers.
void FrmCoInfoA::ConnectEvents() {
  connect(cmdContinuea, &QPushButton::clicked, this, Guarded([this] { cmdContinuea_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
  connect(CiInf68, QOverload<int>::of(&QComboBox::activated), this, Guarded([this] { CiInf68_Click(); }));
  connect(Calendar1, &QCalendarWidget::activated, this,
          [this](const QDate& date) { RunEventHandler([this, date] { Calendar1_DblClick(date); }); });
  connect(SpinButton1, &SpinButton::SpinUp, this, Guarded([this] { SpinButton1_SpinUp(); }));
  connect(SpinButton1, &SpinButton::SpinDown, this, Guarded([this] { SpinButton1_SpinDown(); }));
  connect(SpinButton2, &SpinButton::SpinUp, this, Guarded([this] { SpinButton2_SpinUp(); }));
  connect(SpinButton2, &SpinButton::SpinDown, this, Guarded([this] { SpinButton2_SpinDown(); }));

  GridEvents& events = F1Book1->Book().Events();
  events.click = [this](Long row, Long col) { RunEventHandler([=, this] { F1Book1_Click(row, col); }); };
  events.double_click = [this](Long row, Long col) { RunEventHandler([=, this] { F1Book1_DblClick(row, col); }); };
  events.edited = [this] { RunEventHandler([this] { F1Book1_EndEdit(); }); };
}

// ---- Loading --------------------------------------------------------------------------------

void FrmCoInfoA::Form_Load() {
  loadedFrom_ = TakeCompanyStamp();
  SetMainWindowCaption(kPoolsTitle);
  SetCaption("");
  Command3->setText(QString::fromLatin1(kToPeriods));
  Label3->setText(QString::fromLatin1(kPoolsTable));
  ReadReport26Switch();
  const bool history = g.PeriodsClosed > 0 && FileMayExist(g.DiskDriveDefault + "bhist.dat");
  SetFields(LoadCompanySetupFields(history));
  for (QWidget* field : focusFields_) SetFieldColours(field, kWhite);
  markedPeriodsClosed_ = g.PeriodsClosed;
  BuildPoolsSheet(F1Book1->Book(), g.PeriodsClosed);
  ShowCalendarMode(false);
  Text3->hide();
  Text4->hide();
  Label1->hide();
  Label2->hide();
  mnuIpicSettings->setEnabled(MenuTargetAvailable(MenuTarget::IpicMethodSettings));
  Command4->setEnabled(MenuTargetAvailable(MenuTarget::Rebase));
  cmdContinuea->setEnabled(static_cast<bool>(CurrentCompanySetupHooks().show_main_menu));
  ShowReadOnly();
  loadedFields_ = Fields();
  loadedPools_ = ReadPoolsSheet(F1Book1->Book());
  loadedPeriods_ = ReadPeriodsSheet(F1Book1->Book());
  LogTrace(" ........................ FrmCoInfoA Load: " + g.CompanyName + " ..................... ");
}

void FrmCoInfoA::ShowReadOnly() {
  const String notice = OpenCompanyReadOnlyNotice();
  ShowLookOnlyNotice(LookOnlyNotice, notice);
  const bool readOnly = !notice.empty();
  // The entries can be looked at but not changed; Main Menu leaves as the close box does.
  CiInf60->setReadOnly(readOnly);
  CiInf61->setReadOnly(readOnly);
  for (QComboBox* list : {CiInf68, CiInf65, CiInf67, CiInf70, CiInf69, CiInf66, List2, Combo1}) list->setEnabled(!readOnly);
  mnuCut->setEnabled(!readOnly);
  mnuPaste->setEnabled(!readOnly);
  if (readOnly) Command4->setEnabled(false);
  Command4->setToolTip(readOnly ? ToQString(notice) : QStringLiteral("Rebase every pool's history to a chosen period"));
}

bool FrmCoInfoA::EntriesChanged() {
  WorkbookGrid& book = F1Book1->Book();
  return !(Fields() == loadedFields_) || !SameSheetValues(ReadPoolsSheet(book), loadedPools_) ||
         !SameSheetValues(ReadPeriodsSheet(book), loadedPeriods_);
}

bool FrmCoInfoA::MayLeave() {
  if (leaving_ || !EntriesChanged()) return true;
  // Named with its file, and after the road that ends the screen when one does.
  const String unsaved = "The company setup has changes that have not been saved in " +
                         JoinPath(g.DiskDriveDefault, kCompanySetupFileName) + ".";
  return MsgBox(ScreenLeavingQuestion(unsaved, "Do you want to leave without saving them?"),
                vbYesNo + vbDefaultButton2 + vbExclamation, kNotSavedTitle) == vbYes;
}

String FrmCoInfoA::LeavingName() const { return "the company setup screen"; }

// The close box leaves without saving (asking when entries changed): a new company goes
// back to the company selection it came from, an open company to the main menu.
void FrmCoInfoA::Form_CloseBox() {
  if (!MayLeave()) return;
  LeaveWithoutSaving();
}

void FrmCoInfoA::LeaveWithoutSaving() {
  leaving_ = true;
  Forms::Unload(this);
  if (frmCoSelect* selection = Forms::Find<frmCoSelect>(); selection && g.NewCompanyFlag != 0) {
    selection->Show();
    return;
  }
  ShowMainMenuAgain();
}

bool FrmCoInfoA::AskToBeLeft() { return MayLeave(); }

void FrmCoInfoA::Form_Unload(Integer& cancel) {
  if (!LeaveAgreed()) cancel = 1;
}

void FrmCoInfoA::ReadReport26Switch() {
  g.GlobalReport26 = 0;
  try {
    const String path = OptionsFilePath();
    if (FileMayExist(path)) g.GlobalReport26 = OptionsFileAsksForReport26(path) ? 1 : 0;
  } catch (const std::exception& e) {
    LogTrace(" FrmCoInfoA: options file not read: " + String(e.what()));
  }
  SetReport26Checks();
}

void FrmCoInfoA::SetReport26Checks() {
  EnableReport26forallcompaniesOn->setChecked(g.GlobalReport26 == 1);
  EnableReport26forallcompaniesOff->setChecked(g.GlobalReport26 != 1);
}

CompanySetupFields FrmCoInfoA::Fields() const {
  CompanySetupFields f;
  f.companyName = FromQString(CiInf60->text());
  f.retailOrCost = CiInf68->currentIndex();
  f.layerPricing = CiInf65->currentIndex();
  f.unicapMode = CiInf67->currentIndex();
  f.precision = CiInf70->currentIndex();
  f.periodsClosedText = FromQString(CiInf61->text());
  f.periodsClosedShown = !CiInf61->isHidden();
  f.roundThousands = CiInf69->currentIndex();
  f.addback = CiInf66->currentIndex();
  f.addbackShown = !CiInf66->isHidden();
  f.legalSize = List2->currentIndex();
  f.yearsOption = Combo1->currentIndex();
  return f;
}

void FrmCoInfoA::SetFields(const CompanySetupFields& f) {
  CiInf60->setText(ToQString(f.companyName));
  CiInf68->setCurrentIndex(f.retailOrCost);
  CiInf65->setCurrentIndex(f.layerPricing);
  CiInf67->setCurrentIndex(f.unicapMode);
  CiInf70->setCurrentIndex(f.precision);
  CiInf61->setText(ToQString(f.periodsClosedText));
  CiInf61->setVisible(f.periodsClosedShown);
  lblCiInf61->setVisible(f.periodsClosedShown);
  CiInf69->setCurrentIndex(f.roundThousands);
  CiInf66->setCurrentIndex(f.addback);
  CiInf66->setVisible(f.addbackShown);
  lblCiInf66->setVisible(f.addbackShown);
  List2->setCurrentIndex(f.legalSize);
  Combo1->setCurrentIndex(f.yearsOption);
}

// ---- Focus colouring ---------------------------------------------------------------------------

bool FrmCoInfoA::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A list's own drop-down and a message box of this program do not move the focus.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      auto* field = qobject_cast<QWidget*>(watched);
      if (event->type() == QEvent::FocusIn) {
        RunEventHandler([this, field] { Field_GotFocus(field); });
      } else {
        RunEventHandler([this, field] {
          Field_LostFocus(field);
          if (field == CiInf61 && IsLoaded()) CiInf61_LostFocus();
        });
      }
    }
  }
  return Form::eventFilter(watched, event);
}

String FrmCoInfoA::FieldText(QWidget* field) const {
  if (auto* edit = qobject_cast<QLineEdit*>(field)) return FromQString(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(field)) return FromQString(combo->currentText());
  return String();
}

void FrmCoInfoA::SetFieldColours(QWidget* field, const char* background) {
  const QString type = qobject_cast<QComboBox*>(field) ? QStringLiteral("QComboBox") : QStringLiteral("QLineEdit");
  field->setStyleSheet(QStringLiteral("%1 { background-color: %2; color: black; }").arg(type, QLatin1String(background)));
  field->setProperty("twBackground", QString::fromLatin1(background));
}

void FrmCoInfoA::Field_GotFocus(QWidget* field) {
  SetFieldColours(field, kYellow);
  g.FieldTextOnFocus = FieldText(field);
}

void FrmCoInfoA::Field_LostFocus(QWidget* field) {
  SetFieldColours(field, FieldText(field) != g.FieldTextOnFocus ? kRed : kWhite);
}

void FrmCoInfoA::CiInf61_LostFocus() {
  const String text = FromQString(CiInf61->text());
  const std::optional<Integer> entry = PeriodsClosedEntry(text);
  if (!entry) {
    MsgBox(InvalidPeriodsClosedMessage(text), vbOKOnly);
    CiInf61->setFocus();
    return;
  }
  MarkLastClosedPeriodRow(F1Book1->Book(), markedPeriodsClosed_, *entry);
  markedPeriodsClosed_ = *entry;
  if (PeriodsSheetShown()) {
    Label1->show();
    Label2->show();
  }
}

void FrmCoInfoA::CiInf68_Click() {
  ShowBlsGroupColumn(F1Book1->Book(), InStr(UCase(FromQString(CiInf68->currentText())), "R") > 0);
}

// ---- The sheets ------------------------------------------------------------------------------------

bool FrmCoInfoA::PeriodsSheetShown() const { return F1Book1->Book().Sheet() == kPeriodsSheet; }

bool FrmCoInfoA::CalendarModeOn() const { return !Calendar1->isHidden(); }

void FrmCoInfoA::ShowCalendarMode(bool on) {
  Calendar1->setVisible(on);
  SpinButton1->setVisible(on);
  SpinButton2->setVisible(on);
  Command2->setVisible(on);
}

void FrmCoInfoA::Form_Activate() { SetMainWindowCaption(PeriodsSheetShown() ? kPeriodsTitle : kPoolsTitle); }

void FrmCoInfoA::ShowPoolsSheetTexts() {
  Command3->setText(QString::fromLatin1(kToPeriods));
  SetMainWindowCaption(kPoolsTitle);
  Label3->setText(QString::fromLatin1(kPoolsTable));
}

void FrmCoInfoA::Command3_Click() {
  WorkbookGrid& book = F1Book1->Book();
  if (!PeriodsSheetShown()) {
    BuildPeriodsSheet(book, markedPeriodsClosed_);
    Command3->setText(QString::fromLatin1(kToPools));
    SetMainWindowCaption(kPeriodsTitle);
    Label3->setText(QString::fromLatin1(kPeriodsTable));
    Text3->show();
    Text4->show();
    Label1->setVisible(markedPeriodsClosed_ > 0);
    Label2->show();
  } else {
    ShowPoolsSheetTexts();
    book.SetSheet(kPoolsSheet);
    ApplyPoolsSheetHeadings(book);
    Text3->hide();
    Text4->hide();
    Label1->hide();
    Label2->hide();
  }
  Command3->show();
  ShowCalendarMode(false);
  F1Book1->Sync();
  F1Book1->setFocus();
}

void FrmCoInfoA::F1Book1_Click(Long row, Long col) {
  if (PeriodsSheetShown()) {
    Text3->show();
    Text4->show();
  } else {
    ShowPoolsSheetTexts();
  }
  Command3->show();
  if (CalendarModeOn() && col == 1) HighlightLabelCell(F1Book1->Book(), row, col, lastLabelRow_, lastLabelCol_);
}

void FrmCoInfoA::F1Book1_DblClick(Long row, Long col) {
  WorkbookGrid& book = F1Book1->Book();
  if (!PeriodsSheetShown()) return;
  if (RefusedAsReadOnly(kEntryRefusedTitle)) return;
  if (col == 1) {
    HighlightLabelCell(book, row, col, lastLabelRow_, lastLabelCol_);
    ShowCalendarMode(true);
    const String label = Trim(book.EntryRC(row, 1));
    DateTime date;
    if (Date2Num(label) > 0 && TryParseDate(label, date)) Calendar1->setSelectedDate(QDate(Year(date), Month(date), Day(date)));
    Text3->setText(QString::fromLatin1(kCalendarHint));
    Text3->show();
    QFont days(QStringLiteral("Times New Roman"), 12);
    days.setItalic(true);
    Calendar1->setFont(days);
    QTextCharFormat header;
    QFont headerFont(QStringLiteral("Times New Roman"), 14);
    headerFont.setBold(true);
    header.setFont(headerFont);
    Calendar1->setHeaderTextFormat(header);
  } else if (col >= 2) {
    TogglePoolMark(book, row, col);
  }
}

void FrmCoInfoA::F1Book1_EndEdit() { EndOfSheetEdit(F1Book1->Book()); }

void FrmCoInfoA::Command2_Click() {
  ClearLabelHighlights(F1Book1->Book());
  lastLabelRow_ = 0;
  lastLabelCol_ = 0;
  ShowCalendarMode(false);
  Text3->setText(QString::fromLatin1(kLabelHint));
  Text4->setText(QString::fromLatin1(kPoolHint));
}

void FrmCoInfoA::Calendar1_DblClick(const QDate& date) {
  if (!PeriodsSheetShown()) return;
  // The calendar's label is judged as a typed one: a refused one is said, and the cell keeps its label.
  if (const String why = WriteCalendarLabel(F1Book1->Book(), DateSerial(date.year(), date.month(), date.day()));
      !why.empty())
    MsgBox(why, vbOKOnly + vbExclamation, kGridEntryRefusedTitle);
}

void FrmCoInfoA::MoveCalendarMonth(int months) {
  QDate date = Calendar1->selectedDate();
  if (!date.isValid()) date = QDate::currentDate();
  Calendar1->setSelectedDate(date.addMonths(months));
}

void FrmCoInfoA::SpinButton1_SpinDown() { MoveCalendarMonth(-1); }
void FrmCoInfoA::SpinButton1_SpinUp() { MoveCalendarMonth(1); }
void FrmCoInfoA::SpinButton2_SpinDown() { MoveCalendarMonth(-12); }
void FrmCoInfoA::SpinButton2_SpinUp() { MoveCalendarMonth(12); }

// ---- Main Menu -----------------------------------------------------------------------------------------

void FrmCoInfoA::cmdContinuea_Click() {
  // A company that can only be looked at: nothing changed leaves for the main menu unsaved;
  // a change is refused before any check or question.
  const ReadOnlySave readOnly = SaveWhileReadOnly(EntriesChanged(), kNotSavedTitle);
  if (readOnly == ReadOnlySave::Unneeded) LeaveWithoutSaving();
  if (readOnly != ReadOnlySave::Allowed) return;
  // The save of a company's setup is refused over a company changed since the screen loaded
  // it; a new company's first one is guarded by the check of its folder as it was chosen.
  std::optional<CompanySave> save;
  if (!CompanySeenWithoutSetupFile(g.DiskDriveDefault)) {
    save.emplace(loadedFrom_, kSetupScreenName, kNotSavedTitle);
    if (save->Refused()) return;
  }
  WorkbookGrid& book = F1Book1->Book();
  const CompanySetupFields fields = Fields();

  // Every entry is checked before anything is taken.
  if (fields.periodsClosedShown && !Trim(fields.periodsClosedText).empty() &&
      !PeriodsClosedEntry(fields.periodsClosedText)) {
    MsgBox(InvalidPeriodsClosedMessage(fields.periodsClosedText), vbOKOnly);
    CiInf61->setFocus();
    return;
  }
  PeriodsSheetValues periods = ReadPeriodsSheet(book);
  if (periods.poolWithSeveralMarks != 0) {
    MsgBox("Multiple Base periods for Pool " + CStr(periods.poolWithSeveralMarks) + " Please Correct.", vbOKOnly);
    return;
  }
  // Each closed period's label names it alone, whichever road brought the labels to the sheet.
  {
    std::vector<String> labels(static_cast<size_t>(kPeriodsSheetRows + 1));
    for (Long r = 1; r <= kPeriodsSheetRows; ++r) labels[static_cast<size_t>(r)] = periods.labels(r);
    if (const String clash = PeriodLabelsClashProblem(labels, g.PeriodsClosed); !clash.empty()) {
      LogTrace(" FrmCoInfoA Main Menu: two periods with one label; nothing saved");
      MsgBox(clash + g.CrLf + g.CrLf + "Nothing has been saved.", vbOKOnly + vbExclamation, kNotSavedTitle);
      return;
    }
  }
  PoolsSheetValues pools = ReadPoolsSheet(book);
  // A cleared name takes the pool out of the company: one with layer history goes only
  // when the user says so, and is kept with its base period and name (its records stay).
  std::vector<TakenOutPool> takenOut;
  for (const PoolLeavingWithHistory& leaving : PoolsLeavingWithHistory(pools)) {
    const int answer =
        MsgBox(PoolLeavingQuestion(leaving), vbYesNoCancel + vbExclamation + vbDefaultButton2, kPoolLeavingTitle);
    if (answer == vbYes) {
      takenOut.push_back({leaving.pool, g.PoolBasePeriod(leaving.pool), leaving.name});
      continue;
    }
    if (answer != vbNo) {
      LogTrace(" FrmCoInfoA Main Menu: pool " + CStr(leaving.pool) + " with history kept; nothing saved");
      return;  // Cancel (or the box closed): nothing is taken or written
    }
    KeepPoolInSheetValues(pools, leaving.pool);
  }
  // A name typed in a row whose records a pool taken out left: the pool takes them back as
  // its history, or nothing is saved (a new pool there would be closed over them).
  std::vector<Integer> namedAgain;
  for (const PoolNamedOverRecords& named : PoolsNamedOverRecords(pools, periods)) {
    if (MsgBox(PoolNamedOverRecordsQuestion(named), vbYesNo + vbExclamation + vbDefaultButton2, kPoolLeavingTitle) !=
        vbYes) {
      LogTrace(" FrmCoInfoA Main Menu: pool " + CStr(named.pool) + " over stored records not named; nothing saved");
      return;
    }
    GivePoolItsRecords(periods, named);
    namedAgain.push_back(named.pool);
  }
  // A base-period mark moved away from the records of the pool's closed periods: the pool keeps
  // its base period and records, or nothing is saved (a close would write over them).
  for (const PoolBaseMovedOverRecords& moved : PoolsBaseMovedOverRecords(pools, periods)) {
    if (MsgBox(PoolBaseMovedQuestion(moved), vbYesNo + vbExclamation + vbDefaultButton2, kPoolLeavingTitle) != vbYes) {
      LogTrace(" FrmCoInfoA Main Menu: base period of pool " + CStr(moved.pool) + " moved over its records; nothing saved");
      return;
    }
    KeepPoolBasePeriod(periods, moved);
  }
  if (pools.poolCount == 0) {
    const String question = "Pool names and base years must be entered before entering LIFO historical data." +
                            g.CrLf + g.CrLf + "These need not be entered to run IPIC index calculations." + g.CrLf +
                            g.CrLf + "Do you want to enter these now?";
    if (MsgBox(question, vbYesNo + vbCritical, "ENTER POOL DATA") == vbYes) return;
  }

  // The save changes what every other screen of the company was loaded from: they go first,
  // and the change is noted once made.
  const bool written = WriteCompanyFilesBy(
      kSetupSaveWords, kNotSavedTitle, {this},
      [&] {
        // Everything is taken, then written; a failed write puts the company back as it was
        // (the writer has shown why) and the screen stays with what the user typed.
        const CompanySetupSnapshot before;
        for (const TakenOutPool& taken : takenOut) KeepTakenOutPool(taken);
        for (Integer pool : namedAgain) ForgetTakenOutPool(pool);
        ApplyCompanySetupValues(CompanySetupValuesFromFields(fields));
        ApplyPeriodsSheetValues(periods);
        ApplyPoolsSheetValues(pools);
        // A folder without a setup file gets its first one as the new company's creation: the
        // folder chosen for a new company as it was seen at its choice (the save then writes
        // only into that folder and never over a setup file), else as it is now.
        const bool creating = CompanySeenWithoutSetupFile(g.DiskDriveDefault) ||
                              FindEntryNoCase(g.DiskDriveDefault, kCompanySetupFileName).empty();
        const FileResult result = creating ? CreateCompanySetup() : WriteCompanySetup();
        if (!result.ok) {
          before.Restore();
          LogTrace(" FrmCoInfoA Main Menu: coinfow.dat not written; the screen stays open");
        }
        return result.ok;
      },
      NoteCompanyChange);
  if (!written) return;
  g.HoldGetCoinfoWhereFrom = "frmCoInfoA-1";
  if (!ReadCompanySetup().ok) LogTrace(" FrmCoInfoA Main Menu: coinfow.dat written but not read back");

  if (const auto refresh = CurrentMainMenuHooks().refresh_after_company_setup) refresh();
  leaving_ = true;
  Forms::Unload(this);
  // A new company came from the company selection, which the main menu replaces.
  if (g.NewCompanyFlag != 0) Forms::Unload<frmCoSelect>();
  ShowMainMenuAgain();
}

// ---- Other buttons and menus ----------------------------------------------------------------------------

void FrmCoInfoA::Command4_Click() {
  g.RebaseMode = 1;
  if (!OpenMenuTarget(MenuTarget::Rebase)) g.ErrorFlag = 1;
}

void FrmCoInfoA::mnuCut_Click() {
  // The grid's own cut, as Ctrl+X cuts: each cell emptied by its column's rule (the entry
  // check refuses it in a company that can only be looked at).
  F1Book1->Cut();
  F1Book1->setFocus();
}

void FrmCoInfoA::mnuCopy_Click() {
  F1Book1->Book().CopyToClipboard();
  F1Book1->setFocus();
}

void FrmCoInfoA::mnuPaste_Click() {
  // The grid's own paste, as Ctrl+V pastes: each cell judged by its column's rule (the paste
  // check refuses it in a company that can only be looked at).
  F1Book1->Paste();
  F1Book1->setFocus();
}

void FrmCoInfoA::mnuIpicSettings_Click() {
  if (!MayLeave()) return;
  if (!OpenMenuTarget(MenuTarget::IpicMethodSettings)) return;
  leaving_ = true;
  Forms::Unload(this);
}

void FrmCoInfoA::EnableReport26forallcompaniesOn_Click() {
  const FileResult result = SetGlobalReport26(true);
  SetReport26Checks();
  if (!result.ok) MsgBox(result.message, vbOKOnly + vbExclamation);
}

void FrmCoInfoA::EnableReport26forallcompaniesOff_Click() {
  const FileResult result = SetGlobalReport26(false);
  SetReport26Checks();
  if (!result.ok) MsgBox(result.message, vbOKOnly + vbExclamation);
}

void FrmCoInfoA::mnuHelp_Click() { ShowHelp(); }

// ---- Entry points ------------------------------------------------------------------------------------------

void ShowCompanySetup() {
  FrmCoInfoA* setup = Forms::Get<FrmCoInfoA>();
  if (!setup->IsLoaded()) return;
  setup->SetWindowState(WindowState::Maximized);
  setup->Show();
}

void ShowCompanySetupForNewCompany() {
  Forms::Unload<FrmCoInfoA>();
  ClearCompanyForNewSetup();
  g.NewCompanyFlag = 1;
  LogValue(" New company setup in ", g.DiskDriveDefault);
  ShowCompanySetup();
}

}  // namespace tw
