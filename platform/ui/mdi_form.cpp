#include "platform/ui/mdi_form.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/open_entry.h"
#include "platform/ui/qt_text.h"

namespace tw {

namespace {
MDIForm1* g_instance = nullptr;

std::function<void()>& LoadHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

MDIForm1::MDIForm1() {
  InstallQtRuntime();
  setObjectName(QStringLiteral("MDIForm1"));
  setWindowTitle(QStringLiteral("Tarnwick"));
  area_ = new QMdiArea(this);
  area_->setObjectName(QStringLiteral("MDIClient"));
  area_->setBackground(QColor(0x80, 0x80, 0x80));  // the application workspace grey
  setCentralWidget(area_);
  menuBar()->setNativeMenuBar(false);
  menuBar()->hide();
  connect(area_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* w) { Forms::SubWindowActivated(w); });
  Forms::SetMdiArea(area_);
  area_->viewport()->installEventFilter(this);
  Forms::SetFrameListener([this](Form* form) { Refresh(form); });
  g_instance = this;
}

MDIForm1::~MDIForm1() {
  Forms::SetFrameListener(nullptr);
  // The screens go with the frame; none of their unload handlers runs.
  Forms::UnloadAll();
  Forms::SetMdiArea(nullptr);
  if (g_instance == this) g_instance = nullptr;
}

MDIForm1* MDIForm1::Instance() { return g_instance; }

void MDIForm1::closeEvent(QCloseEvent* event) {
  // On a screen with an exit of its own the close box does what that exit does, and the
  // program goes on.
  QPointer<Form> active = Forms::ActiveForm();
  if (active && active->IsLoaded() && active->Visible() && !active->CloseBoxEndsProgram()) {
    event->ignore();
    RunEventHandler([active] {
      if (active && active->IsLoaded()) EndOpenEntries(active);
      if (active && active->IsLoaded()) active->Form_CloseBox();
    });
    return;
  }
  // Every screen is asked first, as its own close button would ask it, and leaves; the
  // program's own screens go with the window.
  bool cancelled = true;
  RunEventHandler([&cancelled] { cancelled = !EndScreensBeforeProgramEnds(); });
  if (cancelled) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void MDIForm1::SetLoadHandler(std::function<void()> handler) { LoadHandler() = std::move(handler); }

void MDIForm1::Show() {
  // Without a window manager "maximised" means nothing: start with the screen's size.
  if (!loadScheduled_)
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  showMaximized();
  if (loadScheduled_) return;
  loadScheduled_ = true;
  QTimer::singleShot(0, this, [] {
    if (auto& handler = LoadHandler()) RunEventHandler(handler);
  });
}

void MDIForm1::SetCaption(const String& caption) {
  caption_ = caption;
  Refresh(Forms::ActiveForm());
}

String MDIForm1::Caption() const { return caption_; }

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Resize) Forms::FitMaximized();
  return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::SetWindowState(WindowState state) {
  switch (state) {
    case WindowState::Maximized: showMaximized(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Normal: showNormal(); break;
  }
}

WindowState MDIForm1::GetWindowState() const {
  if (windowState() & Qt::WindowMinimized) return WindowState::Minimized;
  if (windowState() & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void MDIForm1::Refresh(Form* active) {
  bool child = active && active->SubWindow() && active->SubWindow()->mdiArea() == area_;
  QMenuBar* bar = menuBar();
  QList<QAction*> wanted;
  if (child)
    for (QMenu* menu : active->Menus()) wanted.push_back(menu->menuAction());
  // The bar is rebuilt only when the menus it should show differ from those it shows: each
  // menu put on the bar is measured and laid out again.
  const QList<QAction*> shown = bar->actions();
  if (!std::equal(shown.begin(), shown.end(), wanted.begin(), wanted.end())) {
    bar->clear();
    for (QAction* menu : wanted) bar->addAction(menu);
  }
  bar->setVisible(!wanted.isEmpty());

  QString title = ToQString(caption_);
  if (child && active->GetWindowState() == WindowState::Maximized && !active->windowTitle().isEmpty())
    title += QStringLiteral(" - [") + active->windowTitle() + QLatin1Char(']');
  setWindowTitle(title);
}

void SetMainWindowCaption(const String& caption) {
  if (MDIForm1* main = MDIForm1::Instance()) main->SetCaption(caption);
}

String MainWindowCaption() {
  MDIForm1* main = MDIForm1::Instance();
  return main ? main->Caption() : String();
}

}  // namespace tw
