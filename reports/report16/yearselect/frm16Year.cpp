/*
 * Lets the user pick a period, then either opens the report named by g.ReportSelector or moves the
 * company's base year, as g.RebaseMode says. Both globals must be set before the form is shown,
 * because Form_Load chooses its texts by them and Command1Steps acts on them. A
 * PeriodSelectionVariant supplies the texts, the variable that takes the choice and the function
 * that opens the report; frm16Year is the form with Report 16's variant.
 */
#include "reports/report16/yearselect/frm16Year.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/files/company_stamp.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/ui/events.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/rebase/base_year_rebase.h"
#include "reports/report16/yearselect/report16_opener.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/report_buttons.h"

namespace tw {
namespace {

// Plain text format makes characters such as "<" in a label appear as written instead of being
// read as markup.
QLabel* TextLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Reads nothing from the shared state: the design captions stand until Form_Load replaces them.
PeriodSelectionForm::PeriodSelectionForm(PeriodSelectionVariant variant) : variant_(std::move(variant)) {
  setObjectName(ToQString(variant_.screenName));
  SetCaption(variant_.designCaption);
  resize(640, 420);

  Label1 = TextLabel(this, "Label1");
  Label1->setText(QStringLiteral("For Period Ended:"));
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setEditable(true);
  // The user may type a period instead of picking one; NoInsert keeps such text from joining the
  // list.
  Combo1->setInsertPolicy(QComboBox::NoInsert);
  Combo1->setMinimumWidth(260);
  Command1 = new QPushButton(ToQString(variant_.designButtonCaption), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setDefault(true);
  Command2 = new QPushButton(QStringLiteral("Return to Main Menu"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  // Names for at most six labels; Labels must not grow beyond that without more names here.
  static const char* const kLabelNames[] = {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7"};
  for (size_t i = 0; i < Labels.size(); ++i) Labels[i] = TextLabel(this, kLabelNames[i]);

  auto* layout = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  choice->addWidget(Label1);
  choice->addWidget(Combo1, 1);
  layout->addLayout(choice);
  for (QLabel* label : Labels) layout->addWidget(label);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  layout->addLayout(buttons);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  // Enter in the combo box's text views the report, as the default button does.
  if (QLineEdit* edit = Combo1->lineEdit()) {
    connect(edit, &QLineEdit::returnPressed, this, Guarded([this] { Command1_Click(); }));
  }
}

String PeriodSelectionForm::ComboText() const { return FromQString(Combo1->currentText()); }
void PeriodSelectionForm::SetComboText(const String& text) { Combo1->setEditText(ToQString(text)); }
// `n` is the number in the label's name: 2 reads Labels[0] and 7 reads Labels[5]. A number with no
// label makes at() throw std::out_of_range.
String PeriodSelectionForm::LabelText(int n) const { return FromQString(Labels.at(static_cast<size_t>(n - 2))->text()); }
String PeriodSelectionForm::Command1Caption() const { return FromQString(Command1->text()); }

// Fills the period list in every mode, then sets the texts for a rebase or for viewing a report.
// With a nonzero RebaseMode that is not an allowed rebase, the button and labels stay as
// constructed.
void PeriodSelectionForm::Form_Load() {
  SetMainWindowCaption(PeriodSelectionMainCaption(variant_.mainCaption, g.RebaseMode == 1 && variant_.rebaseAllowed,
                                                  variant_.texts(g.ReportSelector)));
  SetCaption(String());
  Combo1->clear();
  for (const String& entry : PeriodSelectionEntries()) Combo1->addItem(ToQString(entry));
  SetComboText(Combo1->count() > 0 ? FromQString(Combo1->itemText(0)) : String());

  if (g.RebaseMode == 1 && variant_.rebaseAllowed) {
    // selectedPeriod() returns a reference, so this writes the shared variable itself;
    // Command1Steps later hands that value to MatchSelectedPeriod along with the combo's text.
    variant_.selectedPeriod() = g.PeriodsClosed;
    Command1->setText(QString::fromLatin1(kRebaseButtonCaption));
    SetCaption(kRebaseWindowCaption);
    Labels[0]->setText(ToQString(PeriodSelectionRebaseLabel()));
    for (size_t i = 1; i < Labels.size(); ++i) Labels[i]->hide();
    return;
  }
  if (g.RebaseMode != 0) return;
  const PeriodSelectionTexts texts = variant_.texts(g.ReportSelector);
  // Has to yield at least as many texts as there are labels, since labels[i] is not range-checked.
  const std::vector<String> labels = PeriodSelectionViewLabels(texts.reportNumber, variant_.yearsOptionReports);
  for (size_t i = 0; i < Labels.size(); ++i) Labels[i]->setText(ToQString(labels[i]));
  // For a report the variant does not know, the button keeps its design caption and the window
  // caption stays empty.
  if (texts.known) {
    Command1->setText(ToQString(texts.command1Caption));
    SetCaption(texts.windowCaption);
  }
}

// A runtime error in the steps ends here as g.ErrorFlag 1 and a line in the problem log, with no
// message to the user.
void PeriodSelectionForm::Command1_Click() {
  try {
    Command1Steps();
  } catch (const std::runtime_error& e) {
    g.ErrorFlag = 1;
    LogTrace(" " + (variant_.traceName.empty() ? variant_.screenName : variant_.traceName) +
             " Command1 Click failed: " + e.what());
  }
}

void PeriodSelectionForm::Command1Steps() {
  // The screen may unload itself below: work on copies from here on.
  const PeriodSelectionVariant variant = variant_;
  const String trace = variant.traceName.empty() ? variant.screenName : variant.traceName;
  TracePeriodSelection(trace, true);
  // Refers to the shared variable, not to a member of the form, so it stays valid after the form
  // is unloaded.
  Integer& selected = variant.selectedPeriod();
  selected = MatchSelectedPeriod(ComboText(), selected);

  if (g.RebaseMode == 1 && variant.rebaseAllowed) {
    // The rebase rewrites the history every other screen of the company was loaded from:
    // they go first, but for the company setup it was chosen on.
    if (!EndCompanyScreensFor(RebaseWords(selected), kRebaseWindowCaption, {this, Forms::Find<FrmCoInfoA>()})) return;
    const RebaseResult result = UpdateBaseYear(selected);
    if (result.outcome == RebaseOutcome::Refused || result.outcome == RebaseOutcome::Failed) {
      g.ErrorFlag = 1;  // the screen stays open for another choice
      return;
    }
    // Looked up only now and tested, because the company setup need not be open.
    if (FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>()) setup->RebasedHere();
    g.RebaseMode = 0;
    selected = 0;
    Forms::Unload(this);
    TracePeriodSelection(trace, false);
    return;
  }
  // Only mode 0 closes the form before the report opens. A mode 1 that the variant does not allow
  // also gets this far, and then the form stays open behind the report.
  if (g.RebaseMode == 0) {
    LogTrace(" ");
    LogTrace(" ........................ " + trace +
             "  Check RebaseNow if = 0 then Unload From..................... " + CStr(g.RebaseMode));
    LogTrace("  ");
    Forms::Unload(this);
    LogTrace(" ");
    LogTrace(" ........................ " + trace + " Click Select Case Lastsheet ..................... ");
    LogTrace("  ");
  }
  // Runs on the local copy, as the form may be gone. The selector is cleared only after the call,
  // which needs its value.
  variant.openReport(g.ReportSelector);
  g.ReportSelector = 0;
  TracePeriodSelection(trace, false);
}

void PeriodSelectionForm::Form_CloseBox() { Command2_Click(); }

// Clearing the mode matters for the next opening: the Report 16 menu target shows the form without
// setting RebaseMode, so a leftover 1 would turn it into a rebase.
void PeriodSelectionForm::Command2_Click() {
  g.RebaseMode = 0;
  Forms::Unload(this);
}

PeriodSelectionVariant Report16PeriodSelectionVariant() {
  PeriodSelectionVariant v;
  v.screenName = "frm16Year";
  v.designCaption = "Report 16 Period Selection";
  v.designButtonCaption = "View Report 16";
  v.rebaseAllowed = true;
  v.texts = Report16PeriodSelectionTexts;
  // The return type is spelled out because a lambda would otherwise return a copy, and assignments
  // to the period would not reach g.SelectedPeriod.
  v.selectedPeriod = []() -> Integer& { return g.SelectedPeriod; };
  v.openReport = OpenReportAfterPeriodSelection;
  return v;
}

frm16Year::frm16Year() : PeriodSelectionForm(Report16PeriodSelectionVariant()) {}

// Runs after the selection form has closed in view mode, so a selector that matches no case, or
// rates that fail to load, leave no report opened.
void OpenReportAfterPeriodSelection(Integer reportSelector) {
  switch (reportSelector) {
    case HistoryReport16:
      OpenReport16AtReportZoom();
      break;
    case HistoryReport16Unicap:
      // WithUnicap "T", RateTableRequest 16, the hidden loader; a refused workbook makes no report.
      if (LoadUnicapRates()) OpenReport16AtReportZoom();
      break;
    case HistoryReport17:
      OpenMenuTarget(MenuTarget::Report17);
      break;
    case HistoryReport16a:
      OpenMenuTarget(MenuTarget::Report16a);
      break;
    default:
      break;  // editing the history never passes through here; nothing else opens
  }
}

void RegisterPeriodSelectionScreens() {
  // Unloading first makes Form_Load run again, so the texts follow the present RebaseMode and
  // ReportSelector.
  auto show = [] {
    // A screen left open from an earlier choice is loaded anew for this one.
    Forms::Unload<frm16Year>();
    PlaceOverScreensArea(Forms::Show<frm16Year>());
  };
  RegisterMenuTarget(MenuTarget::Report16PeriodSelection, show);
  // The mode is set before the form is shown because Form_Load reads it. `show` is captured by
  // copy, as the local is gone by the time the menu calls this.
  RegisterMenuTarget(MenuTarget::Rebase, [show] {
    g.RebaseMode = 1;
    show();
  });
}

}  // namespace tw
