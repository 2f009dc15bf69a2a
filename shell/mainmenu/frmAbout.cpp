/*
 * Builds a small fixed window of labels, a read-only folder field and two buttons, and remembers
 * where to go when it is left. ShowAboutBox puts the caller's way back in a single slot outside
 * the form, then gets and shows the box. Form_Load fills the version and folder from the shared
 * state. Command1_Click unloads the box, empties the slot and runs what it held, or opens the main
 * menu when it held nothing.
 */
#include "shell/mainmenu/frmAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

#include "core/state/shared_state.h"
#include "platform/ui/events.h"
#include "platform/ui/qt_text.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/program_style.h"

namespace tw {

frmAbout::frmAbout() {
  setObjectName(QStringLiteral("frmAbout"));
  SetControlBox(false);
  ApplyProgramBackground(this);
  setFixedSize(560, 330);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 18, 12, 10);
  outer->setSpacing(8);
  lblTitle = new QLabel(QStringLiteral("Tarnwick"), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont = lblTitle->font();
  // Sizes are relative to the inherited font, so a 9 point default gives a 25 point title and,
  // below, an 11 point description.
  titleFont.setPointSize(titleFont.pointSize() + 16);
  titleFont.setBold(true);
  lblTitle->setFont(titleFont);
  lblDescription = new QLabel(QStringLiteral("   LIFO Calculation and Reporting System"), this);
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  QFont descriptionFont = lblDescription->font();
  descriptionFont.setPointSize(descriptionFont.pointSize() + 2);
  lblDescription->setFont(descriptionFont);
  Label4 = new QLabel(this);
  Label4->setObjectName(QStringLiteral("Label4"));
  lblNotice = new QLabel(
      QStringLiteral("Dollar-value LIFO inventory calculations and reports.\n"
                     "This program and its documentation are protected by copyright.\n"
                     "Unauthorised copying or distribution is not permitted."),
      this);
  lblNotice->setObjectName(QStringLiteral("lblNotice"));
  lblFolder = new QLabel(QStringLiteral("Program file(tarnwick) folder:"), this);
  lblFolder->setObjectName(QStringLiteral("lblFolder"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setDefault(true);
  Command2 = new QPushButton(this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setFixedSize(8, 8);
  Command2->setFlat(true);

  outer->addWidget(lblTitle);
  outer->addWidget(lblDescription);
  outer->addWidget(Label4);
  outer->addSpacing(6);
  outer->addWidget(lblNotice);
  // Spare height collects here, which keeps the folder field and buttons at the bottom edge.
  outer->addStretch(1);
  outer->addWidget(lblFolder);
  outer->addWidget(Text1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addSpacing(12);
  buttons->addWidget(Command2, 0, Qt::AlignBottom);
  // The row was made without a parent; adding it hands its ownership to the outer layout.
  outer->addLayout(buttons);

  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
}

void frmAbout::Form_Load() {
  SetCaption("About Tarnwick");
  // The built-in version stands in while the shared state holds none.
  Label4->setText(ToQString("Version " + (g.ProgramVersion.empty() ? String(kProgramVersion) : g.ProgramVersion)));
  Text1->setText(ToQString(g.HoldSysInfoProg));
}

namespace {
// One slot serves every showing of the box; an empty function means the main menu.
std::function<void()>& AboutReturn() {
  static std::function<void()> returnTo;
  return returnTo;
}
}  // namespace

void frmAbout::Command1_Click() {
  Forms::Unload(this);
  // The slot is emptied before the call, so a way back runs once and is not left for a later
  // showing.
  if (auto returnTo = std::exchange(AboutReturn(), nullptr)) {
    returnTo();
    return;
  }
  ReturnToMainMenu();
}

// Any nonzero value goes back to 0.
void frmAbout::Command2_Click() { g.Report18aTrimSheets = g.Report18aTrimSheets == 0 ? 1 : 0; }

void ShowAboutBox(std::function<void()> returnTo) {
  // Replaces whatever an earlier call left, also when the new value is null.
  AboutReturn() = std::move(returnTo);
  frmAbout* box = Forms::Get<frmAbout>();
  if (!box->IsLoaded()) return;
  box->Show();
  PlaceOverScreensArea(box, 3);
}

}  // namespace tw
