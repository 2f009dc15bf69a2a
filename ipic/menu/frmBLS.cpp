/*
 * Builds the download choice screen in code and runs the download picked on it. The button
 * handlers all go to Choose, which applies the choice, asks the IPIC menu's index-file service to
 * download unless nothing was wanted, closes the screen and brings the IPIC menu back.
 * ShowDownloadText can be called while that download is still running inside Choose, so the screen
 * has to stay usable until the service returns.
 */
#include "ipic/menu/frmBLS.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/log/problem_log.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"

namespace tw {

frmBLS::frmBLS() {
  setObjectName(QStringLiteral("frmBLS"));
  SetWindowState(WindowState::Maximized);
  SetCaption(kDownloadChoiceCaption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 30, 40, 30);
  layout->setSpacing(12);
  Label1 = new QLabel(ToQString(kDownloadChoiceLabel1), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
  layout->addWidget(Label1);
  // Makes one button and adds it to the layout at once, so the order of the calls below is the
  // order on the screen. The window owns the button as its parent.
  const auto button = [this, layout](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(36);
    b->setMaximumWidth(520);
    b->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    layout->addWidget(b);
    return b;
  };
  Command1 = button("Command1", kDownloadCpiOnly);
  Command2 = button("Command2", kDownloadPpiOnly);
  Command3 = button("Command3", kDownloadBoth);
  Command4 = button("Command4", kDownloadNothing);
  Label2 = new QLabel(QString::fromLatin1(kDownloadChoiceLabel2), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->setMaximumWidth(520);
  layout->addWidget(Label2);
  layout->addWidget(Text1);
  layout->addStretch(1);
  // Both stay hidden until ShowDownloadText has something to show.
  Label2->hide();
  Text1->hide();
  connect(Command1, &QPushButton::clicked, this, Guarded([this] { Command1_Click(); }));
  connect(Command2, &QPushButton::clicked, this, Guarded([this] { Command2_Click(); }));
  connect(Command3, &QPushButton::clicked, this, Guarded([this] { Command3_Click(); }));
  connect(Command4, &QPushButton::clicked, this, Guarded([this] { Command4_Click(); }));
}

void frmBLS::Choose(IndexDownloadChoice choice) {
  // sender() is null when a handler is called from code and not by a click; the trace then carries
  // an empty name.
  LogTrace(" frmBLS download choice: " + FromQString(sender() ? sender()->objectName() : QString()));
  // A QPointer turns null when its widget is deleted. After the download no member may be touched
  // without testing it.
  QPointer<frmBLS> guard(this);
  // The choice is applied before the service is asked, because DownloadOnRequest is given no
  // argument that would tell it what to fetch.
  ChooseIndexDownload(choice);
  if (choice != IndexDownloadChoice::Nothing) {
    // Each press may download again; a list with nothing to fetch is said so.
    if (IndexFileService* service = IpicMenuIndexFiles()) {
      service->DownloadOnRequest();
    } else {
      MsgBox("Nothing was downloaded: the IPIC menu, which downloads the index files, is not open.", vbOKOnly,
             String());
    }
  }
  // The download lets events through: the screen may have been closed meanwhile.
  if (guard && guard->IsLoaded()) Forms::Unload(guard.data());
  // The user goes on from the IPIC menu, which now lists what the folder holds.
  ShowIpicMenuAgain();
}

void frmBLS::Command1_Click() {
  SetMainWindowCaption(kDownloadChoiceMainCaption);
  SetCaption("");
  Choose(IndexDownloadChoice::CpiOnly);
}

void frmBLS::Command2_Click() { Choose(IndexDownloadChoice::PpiOnly); }
void frmBLS::Command3_Click() { Choose(IndexDownloadChoice::Both); }
void frmBLS::Command4_Click() { Choose(IndexDownloadChoice::Nothing); }

void frmBLS::ShowDownloadText(const String& text) {
  Label2->show();
  Text1->show();
  Text1->setText(ToQString(text));
  // repaint() draws at once, where the update that setText asks for waits for the event loop,
  // which a running download may be holding up.
  Text1->repaint();
}

frmBLS* ShowIndexDownloadChoice() {
  frmBLS* screen = Forms::Get<frmBLS>();
  // A screen that is not loaded after Get is not shown, so a caller has to expect nullptr.
  if (!screen->IsLoaded()) return nullptr;
  screen->SetWindowState(WindowState::Maximized);
  screen->Show();
  return screen;
}

}  // namespace tw
