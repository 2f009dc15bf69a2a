/*
 * Implements the find and replace control around a modeless dialog. An Action put of 1 or 2 calls
 * Show, which builds a FindDialogBox and has the dialog service show it; the put then returns
 * while the box stays open. Button presses come back through OnFindReplace and closing through
 * OnDialogTerm, and both pass events to the control's site. The control and the box point at each
 * other, so whichever side ends first must cut the link. The fields active_ and box_ tell whether
 * a dialog is open and of which kind.
 */
#include "controls/brdialog/library/find_dialog_ctrl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/basic/dialogs.h"
#include "platform/ui/qt_text.h"

namespace tw::brdialog {

// These bits serve two directions: some set up the dialog (the No, Hide and ShowHelp ones), others
// report the button pressed, and kFrDown, kFrWholeWord and kFrMatchCase do both.
constexpr long kFrDown = 0x1, kFrWholeWord = 0x2, kFrMatchCase = 0x4, kFrFindNext = 0x8, kFrReplace = 0x10,
               kFrReplaceAll = 0x20, kFrShowHelp = 0x80, kFrNoUpDown = 0x400, kFrNoMatchCase = 0x800,
               kFrNoWholeWord = 0x1000, kFrHideUpDown = 0x4000, kFrHideMatchCase = 0x8000, kFrHideWholeWord = 0x10000;

// The modeless dialog: its buttons report to the control, which raises the events.
class FindDialogBox : public QDialog {
 public:
  FindDialogBox(QWidget* parent, CBRFindDialogCtrl* control, bool replace, long flags, const std::string& find,
                const std::string& replaceText)
      : QDialog(parent, Qt::Dialog), control_(control) {
    setObjectName(QStringLiteral("BRFindDialogBox"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    grid->addWidget(findLabel, 0, 0);
    findEdit_ = new QLineEdit(ToQString(find), this);
    findLabel->setBuddy(findEdit_);
    findEdit_->setObjectName(QStringLiteral("findWhat"));
    // Show cuts the initial text to the same limit, so the field can hold what it is given.
    findEdit_->setMaxLength(static_cast<int>(CBRFindDialogCtrl::kMaxText));
    grid->addWidget(findEdit_, 0, 1);
    if (replace) {
      auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
      grid->addWidget(replaceLabel, 1, 0);
      replaceEdit_ = new QLineEdit(ToQString(replaceText), this);
      replaceLabel->setBuddy(replaceEdit_);
      replaceEdit_->setObjectName(QStringLiteral("replaceWith"));
      replaceEdit_->setMaxLength(static_cast<int>(CBRFindDialogCtrl::kMaxText));
      grid->addWidget(replaceEdit_, 1, 1);
    }
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWord_->setObjectName(QStringLiteral("wholeWord"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCase_->setObjectName(QStringLiteral("matchCase"));
    wholeWord_->setChecked(flags & kFrWholeWord);
    matchCase_->setChecked(flags & kFrMatchCase);
    // Disabling and hiding are separate: a disabled box keeps its check mark, and Press still
    // reports it. The same goes for a hidden one.
    wholeWord_->setEnabled(!(flags & kFrNoWholeWord));
    matchCase_->setEnabled(!(flags & kFrNoMatchCase));
    wholeWord_->setVisible(!(flags & kFrHideWholeWord));
    matchCase_->setVisible(!(flags & kFrHideMatchCase));
    grid->addWidget(wholeWord_, 2, 0, 1, 2);
    grid->addWidget(matchCase_, 3, 0, 1, 2);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    auto* dirLayout = new QHBoxLayout(direction);
    up_ = new QRadioButton(QStringLiteral("&Up"), direction);
    down_ = new QRadioButton(QStringLiteral("&Down"), direction);
    down_->setObjectName(QStringLiteral("down"));
    up_->setObjectName(QStringLiteral("up"));
    dirLayout->addWidget(up_);
    dirLayout->addWidget(down_);
    (flags & kFrDown ? down_ : up_)->setChecked(true);
    direction->setEnabled(!(flags & kFrNoUpDown));
    // The direction group is hidden in a Replace dialog, yet its buttons exist and Press still
    // reads down_ there.
    direction->setVisible(!replace && !(flags & kFrHideUpDown));
    grid->addWidget(direction, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout();
    // Each button's lambda holds its own copy of bit, so a single Press serves them all. The
    // captured this is the box, which is also the connection's context object, so the connection
    // ends with the box.
    auto add = [&](const char* name, const QString& text, long bit) {
      auto* b = new QPushButton(text, this);
      b->setObjectName(QString::fromLatin1(name));
      buttons->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, this, [this, bit] { Press(bit); });
      return b;
    };
    add("findNext", QStringLiteral("&Find Next"), kFrFindNext)->setDefault(true);
    if (replace) {
      add("replace", QStringLiteral("&Replace"), kFrReplace);
      add("replaceAll", QStringLiteral("Replace &All"), kFrReplaceAll);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Cancel goes through close() so that closeEvent tells the control that the dialog has ended.
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(cancel);
    if (flags & kFrShowHelp) {
      auto* help = new QPushButton(QStringLiteral("&Help"), this);
      help->setObjectName(QStringLiteral("help"));
      QObject::connect(help, &QPushButton::clicked, this, [this] {
        if (control_) control_->FireHelp();
      });
      buttons->addWidget(help);
    }
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
  }
  // Called by the control before it deletes the box, so that the box no longer calls back into it.
  void Detach() { control_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    // The pointer is cleared before the call, so a second close event cannot report the end twice.
    // After Detach it is already null and nothing is reported.
    if (CBRFindDialogCtrl* c = std::exchange(control_, nullptr)) c->OnDialogTerm();
  }
  // The Escape key arrives here, and the stock reject() would not go through this closeEvent.
  // closeEvent in turn does not call QDialog's own handler, which calls reject() and would lead
  // back here.
  void reject() override { close(); }

 private:
  void Press(long bit) {
    // Starts with the bit of the pressed button and adds the current choices. Find Next with Down
    // and Match case gives 0x8 + 0x1 + 0x4 = 0xD.
    long flags = bit;
    if (down_->isChecked()) flags |= kFrDown;
    if (wholeWord_->isChecked()) flags |= kFrWholeWord;
    if (matchCase_->isChecked()) flags |= kFrMatchCase;
    const QString find = findEdit_->text();
    // A Find dialog has no replace field, so replaceEdit_ is null and the text stays empty.
    const QString replaceText = replaceEdit_ ? replaceEdit_->text() : QString();
    if (!FitsProgramText(find) || !FitsProgramText(replaceText)) {
      // The program would search for another text ("?" for what it cannot hold).
      MsgBox("Please enter only characters of the Western European character set (Windows-1252).", vbOKOnly + vbExclamation,
             FromQString(windowTitle()));
      return;
    }
    // The box stays open after a press, so the user can go on searching; control_ is null once the
    // link is cut.
    if (control_) control_->OnFindReplace(flags, FromQString(find), FromQString(replaceText));
  }

  CBRFindDialogCtrl* control_;
  QLineEdit* findEdit_ = nullptr;
  QLineEdit* replaceEdit_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
};

CBRFindDialogCtrl::CBRFindDialogCtrl(com::Module& module)
    : DialogControl(module, DialogControlInfo{com::kClsidFindDialog,
                                              com::kIidDFindDialog,
                                              com::kIidDFindDialogEvents,
                                              {com::kClsidFindDialogPropPage, com::kClsidStockColorPage},
                                              "About BRDialog Find/Replace Dialog Custom Control",
                                              3,
                                              130,
                                              423,
                                              CentreRule::ClientSize,
                                              'R'}) {
  AddFlags();
  AddStoredText("FindWhat", findWhat_);
  AddStoredText("ReplaceWith", replaceWith_);
  AddLeftTop();
  AddAction([this](int16_t a) {
    // Other values are ignored without an error and open nothing.
    if (a == 1 || a == 2) Show(a);
  });
  AddDialogSizes([] { return 130; }, [] { return 423; });
  AddStock();
}

// An open box is detached before it is deleted, so nothing in its teardown can reach a control
// that is half destroyed.
CBRFindDialogCtrl::~CBRFindDialogCtrl() {
  if (box_) {
    box_->Detach();
    delete box_;
  }
}

QDialog* CBRFindDialogCtrl::OpenDialog() const { return box_; }

void CBRFindDialogCtrl::ExchangeOwn(com::PropertyExchange& px) {
  px.Text("FindWhat", findWhat_, "");
  px.Text("ReplaceWith", replaceWith_, "");
}

void CBRFindDialogCtrl::Show(int which) {
  // One control runs one dialog at a time. active_ holds the kind of the open one, 1 for Find and
  // 2 for Replace, and goes back to 0 on closing or on a failed opening.
  if (active_ != 0) com::ThrowAutomation(32764, "Dialog is already active");
  const bool replace = which == 2;
  QWidget* parent = window_ ? window_.data() : OwnerWindow();
  box_ = new FindDialogBox(parent, this, replace, flags_, findWhat_.substr(0, kMaxText),
                           replace ? replaceWith_.substr(0, kMaxText) : std::string());
  active_ = which;
  KeepPlaced(box_, this, CentreRule::ClientSize);
  ControlDialogRequest request;
  request.kind = replace ? "Replace" : "Find";
  request.title = replace ? "Replace" : "Find";
  request.values = {{"FindWhat", findWhat_.substr(0, kMaxText)}, {"Flags", std::to_string(flags_)}};
  if (replace) request.values["ReplaceWith"] = replaceWith_.substr(0, kMaxText);
  FindDialogBox* box = box_;
  // show() returns at once, so true means that the dialog was opened, not that the user has
  // finished. The texts and choices arrive later through OnFindReplace.
  request.show = [box](std::map<String, String>&) {
    box->show();
    return true;
  };
  const ControlDialogResult result = Dialogs().ControlDialog(request);
  if (!result.ok) {
    // The dialog did not open: nothing stays active, so later Action puts work.
    active_ = 0;
    // Detached first, so that deleting the box does not report a closing for a dialog that never
    // opened.
    box_->Detach();
    delete std::exchange(box_, nullptr);
    com::ThrowAutomation(CommDlgErrorNumber(0), CommDlgErrorText(0));
  }
}

void CBRFindDialogCtrl::OnFindReplace(long flags, const std::string& findText, const std::string& replaceText) {
  // Without a site there is nobody to receive the event.
  if (!site_) return;
  // Copies: whatever a handler writes into them is discarded.
  Variant find(findText), replace(replaceText), bits(static_cast<int16_t>(flags & 0x3F));
  // The kind of dialog picks the event: Find sends event 2 with text and bits, Replace sends event
  // 4 with the replacement between them. The bits are cut to the low six, which cover the choices
  // and the three action buttons, 0x1 to 0x20.
  if (active_ == 1) {
    std::vector<Variant> args{Variant::RefTo(&find), Variant::RefTo(&bits)};
    site_->OnEvent(2, args);
  } else if (active_ == 2) {
    std::vector<Variant> args{Variant::RefTo(&find), Variant::RefTo(&replace), Variant::RefTo(&bits)};
    site_->OnEvent(4, args);
  }
}

void CBRFindDialogCtrl::OnDialogTerm() {
  // The state is reset before the event goes out, so a handler may open a new dialog at once.
  active_ = 0;
  // This runs inside the box's own closeEvent, so deletion has to wait until control is back in
  // the event loop.
  if (box_) std::exchange(box_, nullptr)->deleteLater();
  std::vector<Variant> none;
  if (site_) site_->OnEvent(1, none);
}

void CBRFindDialogCtrl::AfterLeftTop() {
  // With no dialog open there is nothing to move.
  if (!box_ || active_ == 0) return;
  // The position is worked out from fixed sizes for each kind, 423 by 130 for Find and 413 by 182
  // for Replace, not from the widget's actual size.
  const int cx = active_ == 1 ? 423 : 413, cy = active_ == 1 ? 130 : 182;
  // Stands in when the box has no screen.
  QRect desk(0, 0, 1024, 768);
  if (QScreen* s = box_->screen()) desk = s->geometry();
  int x = 0, y = 0;
  // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the outer edge:
  // a screen 1024 wide at 0 has right() 1023 and edge 1024.
  PositionDialog(dialogLeft_, dialogTop_, Box{0, 0, cx, cy}, Box{desk.left(), desk.top(), desk.right() + 1, desk.bottom() + 1},
                 CentreRule::ClientSize, CurrentMetrics(), &x, &y);
  box_->move(x, y);
}

}  // namespace tw::brdialog
