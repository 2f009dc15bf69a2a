#include "platform/ui/forms.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <map>

#include "platform/basic/dialogs.h"
#include "platform/basic/screen_leaving.h"
#include "platform/ui/events.h"
#include "platform/ui/open_entry.h"
#include "platform/ui/qt_text.h"

namespace tw {

namespace {

struct Registry {
  std::map<std::type_index, Form*> loaded;
  QPointer<QMdiArea> area;
  QPointer<Form> active;
};

Registry& Reg() {
  static Registry registry;
  return registry;
}

std::function<void(Form*)>& FrameListener() {
  static std::function<void(Form*)> listener;
  return listener;
}

// `handBack`: the screen is being unloaded (not destroyed), so the main window's screen
// beneath it may take the activation back.
void Forget(Form* form, bool handBack = false) {
  auto& loaded = Reg().loaded;
  for (auto it = loaded.begin(); it != loaded.end();) {
    if (it->second == form)
      it = loaded.erase(it);
    else
      ++it;
  }
  if (Reg().active == form) {
    Reg().active = nullptr;
    if (auto& listener = FrameListener()) listener(nullptr);
    // A screen in a window of its own (the period selection) hands the activation back
    // to the main window's screen, which the main window kept active beneath it: that
    // screen's menus and caption come back. (A child screen shown as a dialog hands it
    // back once its frame is hidden: Forms::Unload.)
    if (handBack && !form->SubWindow() && form->HandsBackOnUnload() && Reg().area) {
      if (QMdiSubWindow* beneath = Reg().area->activeSubWindow()) {
        auto* next = qobject_cast<Form*>(beneath->widget());
        if (next && next != form && next->IsLoaded()) RunEventHandler([next] { Forms::Activate(next); });
      }
    }
  }
}

Qt::WindowFlags FrameFlags(bool child, bool controlBox) {
  Qt::WindowFlags flags = child ? Qt::SubWindow : Qt::Window;
  if (!controlBox) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  return flags;
}

}  // namespace

// ---- Form ----

Form::Form(QWidget* parent) : QWidget(parent) { InstallQtRuntime(); }

Form::~Form() {
  Forget(this);
  if (modalLoop_) modalLoop_->quit();
}

QWidget* Form::Frame() const {
  return subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : const_cast<Form*>(this);
}

void Form::Show(int mode) {
  if (!loaded_) return;
  if (mode == vbModal) {
    // A modal screen is always a window of its own.
    if (subWindow_) {
      subWindow_->hide();
      setParent(nullptr);
      subWindow_->deleteLater();
      subWindow_ = nullptr;
    }
    // Owned by the main window, so that it stays in front of it.
    QWidget* owner = Owner();
    if (parentWidget() != owner) setParent(owner);
    setWindowFlags(FrameFlags(false, controlBox_) | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    ApplyWindowState();
    raise();
    activateWindow();
    QPointer<Form> self(this);
    Forms::Activate(this);
    if (!self || !self->loaded_ || !isVisible()) return;
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    if (!self) return;
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return;
  }
  QMdiArea* area = Forms::MdiArea();
  if (IsMdiChild() && area) {
    if (!subWindow_) {
      subWindow_ = area->addSubWindow(this, FrameFlags(true, controlBox_));
      subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ApplyWindowState();
    area->setActiveSubWindow(subWindow_);
  } else {
    if (!isWindow() || (parentWidget() != Owner() && !IsMdiChild())) {
      setParent(Owner());
      setWindowFlags(FrameFlags(false, controlBox_));
    }
    ApplyWindowState();
    raise();
    activateWindow();
  }
  Forms::Activate(this);
}

void PlaceOverScreensArea(Form* form, int fromTop) {
  QMdiSubWindow* frame = form != nullptr ? form->SubWindow() : nullptr;
  if (frame == nullptr || frame->parentWidget() == nullptr) return;
  const QRect area = frame->parentWidget()->rect();
  frame->move(std::max(0, (area.width() - frame->width()) / 2),
              std::max(0, (area.height() - frame->height()) / std::max(1, fromTop)));
}

QWidget* Form::Owner() {
  QMdiArea* area = Forms::MdiArea();
  return area ? area->window() : nullptr;
}

void Form::Hide() {
  Frame()->hide();
  if (Reg().active == this) {
    Reg().active = nullptr;
    if (auto& listener = FrameListener()) listener(nullptr);
  }
  if (modalLoop_) modalLoop_->quit();
}

bool Form::Visible() const { return Frame()->isVisible(); }

void Form::SetCaption(const String& caption) {
  setWindowTitle(ToQString(caption));
  Forms::NotifyChanged(this);
}

String Form::Caption() const { return FromQString(windowTitle()); }

void Form::SetWindowState(WindowState state) {
  state_ = state;
  if (Frame()->isVisible()) ApplyWindowState();
}

WindowState Form::GetWindowState() const {
  QWidget* frame = Frame();
  if (!frame->isVisible() || subWindow_) return state_;
  Qt::WindowStates s = frame->windowState();
  if (s & Qt::WindowMinimized) return WindowState::Minimized;
  if (s & Qt::WindowMaximized) return WindowState::Maximized;
  return WindowState::Normal;
}

void Form::SetSubWindowFlags() {
  Qt::WindowFlags flags = state_ == WindowState::Maximized ? Qt::SubWindow | Qt::FramelessWindowHint
                                                           : FrameFlags(true, controlBox_);
  if (subWindow_->windowFlags() != flags) subWindow_->setWindowFlags(flags);
}

void Form::ApplyWindowState() {
  if (subWindow_) {
    // A maximised child fills the MDI area, without a frame or title bar of its own.
    SetSubWindowFlags();
    if (state_ == WindowState::Maximized) {
      subWindow_->showNormal();
      if (QMdiArea* area = subWindow_->mdiArea()) subWindow_->setGeometry(area->viewport()->rect());
    } else if (state_ == WindowState::Minimized) {
      subWindow_->showMinimized();
    } else {
      subWindow_->showNormal();
    }
    Forms::NotifyChanged(this);
    return;
  }
  switch (state_) {
    case WindowState::Maximized: showMaximized(); break;
    case WindowState::Minimized: showMinimized(); break;
    case WindowState::Normal: showNormal(); break;
  }
}

void Form::SetControlBox(bool on) {
  controlBox_ = on;
  if (subWindow_) {
    bool visible = subWindow_->isVisible();
    SetSubWindowFlags();
    if (visible) ApplyWindowState();
  } else if (isWindow()) {
    bool visible = isVisible();
    setWindowFlags(FrameFlags(false, on) | (windowFlags() & Qt::Dialog));
    if (visible) ApplyWindowState();
  }
}

void Form::SetHourglass(bool on) {
  if (on)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

QMenu* Form::AddMenu(const String& title) {
  auto* menu = new QMenu(ToQString(title), this);
  menus_.append(menu);
  Forms::NotifyChanged(this);
  return menu;
}

void Form::Form_CloseBox() { Forms::Unload(this); }

void Form::closeEvent(QCloseEvent* event) {
  // The window's close button does what the screen's exit does (its Form_Unload may
  // refuse); on a screen that ends the program it closes the main window.
  event->ignore();
  if (!loaded_ || unloading_) return;
  if (CloseBoxEndsProgram()) {
    if (QWidget* main = Owner()) {
      main->close();
      return;
    }
  }
  RunEventHandler([this] {
    // The entry typed into a cell counts: ended first, then the screen's exit asks.
    QPointer<Form> self(this);
    EndOpenEntries(this);
    if (self && self->loaded_ && !self->unloading_) Form_CloseBox();
  });
}

void Form::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !subWindow_ && isWindow() && isActiveWindow() && loaded_)
    RunEventHandler([this] { Forms::Activate(this); });
}

// ---- Forms ----

Form* Forms::Find(std::type_index type) {
  auto& loaded = Reg().loaded;
  auto it = loaded.find(type);
  return it == loaded.end() ? nullptr : it->second;
}

Form* Forms::Load(std::type_index type, const std::function<Form*()>& create) {
  Form* form = create();
  Reg().loaded[type] = form;
  form->loaded_ = true;
  QPointer<Form> guard(form);
  try {
    form->Form_Load();
  } catch (...) {
    // A load that fails leaves the screen unloaded.
    if (guard && guard->loaded_) {
      guard->loaded_ = false;
      guard->unloading_ = true;
      Forget(guard);
      guard->Frame()->hide();
      guard->Frame()->deleteLater();
    }
    throw;
  }
  return form;
}

bool Forms::Unload(Form* form) {
  if (!form || !form->loaded_ || form->unloading_) return true;
  // An entry still open in a cell is ended before the screen is asked (its Form_Unload sees
  // it among the unsaved changes); what it set off may have unloaded the screen already.
  QPointer<Form> alive(form);
  EndOpenEntries(form);
  if (!alive || !form->loaded_ || form->unloading_) return true;
  Integer cancel = 0;
  form->unloading_ = true;  // no second unload from inside Form_Unload
  try {
    form->Form_Unload(cancel);
  } catch (...) {
    form->unloading_ = false;
    throw;
  }
  if (cancel != 0) {
    form->unloading_ = false;
    return false;
  }
  // A child screen shown over another as a dialog gives the activation back to the one
  // beneath it (the topmost other frame), whatever the screens' area would activate next.
  QPointer<QMdiSubWindow> beneath;
  if (form->SubWindow() && form->HandsBackOnUnload() && Reg().active == form && Reg().area) {
    const QList<QMdiSubWindow*> windows = Reg().area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.rbegin(); it != windows.rend() && !beneath; ++it)
      if (*it != form->SubWindow() && (*it)->isVisible()) beneath = *it;
  }
  form->loaded_ = false;
  Forget(form, true);
  if (form->modalLoop_) form->modalLoop_->quit();
  QWidget* frame = form->Frame();
  frame->hide();
  frame->deleteLater();  // the handler that unloaded it may still be running
  if (beneath) {
    auto* next = qobject_cast<Form*>(beneath->widget());
    if (next && next->IsLoaded()) {
      Reg().area->setActiveSubWindow(beneath);
      RunEventHandler([next] { Forms::Activate(next); });
    }
  }
  return true;
}

void Forms::UnloadAll() {
  std::vector<QPointer<Form>> forms;
  for (auto& [type, form] : Reg().loaded) forms.emplace_back(form);
  Reg().loaded.clear();
  Reg().active = nullptr;
  for (auto& form : forms) {
    if (!form) continue;
    form->loaded_ = false;
    form->unloading_ = true;
    if (form->modalLoop_) form->modalLoop_->quit();
    QWidget* frame = form->Frame();
    frame->hide();
    delete frame;
  }
}

bool Forms::UnloadWorkScreens(const std::vector<const Form*>& staying, QPointer<Form>* kept) {
  std::vector<QPointer<Form>> forms;
  for (auto& [type, form] : Reg().loaded)
    if (!form->CloseBoxEndsProgram() && std::find(staying.begin(), staying.end(), form) == staying.end())
      forms.emplace_back(form);
  return AskThenUnload(forms, kept);
}

bool Forms::AskThenUnload(const std::vector<QPointer<Form>>& forms, QPointer<Form>* kept) {
  // Whatever happens, no answer outlives this road: a screen left loaded asks anew next time.
  struct Answers {
    const std::vector<QPointer<Form>>& forms;
    ~Answers() {
      for (const QPointer<Form>& form : forms)
        if (form) form->leaveAgreed_ = false;
    }
  } answers{forms};
  for (const QPointer<Form>& form : forms) {
    if (!form || !form->loaded_ || form->unloading_) continue;
    // Its entry still open in a cell is part of what it is asked about.
    EndOpenEntries(form);
    if (!form || !form->loaded_ || form->unloading_) continue;
    if (!form->AskToBeLeft()) {
      if (kept) *kept = form;
      return false;
    }
    form->leaveAgreed_ = true;
  }
  for (const QPointer<Form>& form : forms) {
    if (form && form->loaded_ && !Unload(form)) {
      if (kept) *kept = form;
      return false;
    }
  }
  return true;
}

bool Form::LeaveAgreed() {
  if (leaveAgreed_) {
    leaveAgreed_ = false;
    return true;
  }
  return AskToBeLeft();
}

namespace {

// The refusal of `road` because `kept` stayed open with entries not saved.
void RefuseRoadForKeptScreen(const String& road, const String& title, const Form* kept) {
  const String screen = kept ? kept->LeavingName() : String("a screen of the company");
  MsgBox("Nothing was changed: " + road + " was not started, because " + screen + " was kept open with " +
             "entries not saved, and " + road + " would change what that screen was loaded from.\r\n\r\n" +
             "Save the entries or leave that screen, then try again.",
         vbOKOnly + vbExclamation, title);
}

}  // namespace

bool EndCompanyScreensFor(const String& road, const String& title, const std::vector<const Form*>& staying) {
  QPointer<Form> kept;
  {
    const EndingScreensFor ending(road);
    if (Forms::UnloadWorkScreens(staying, &kept)) return true;
  }
  RefuseRoadForKeptScreen(road, title, kept);
  return false;
}

bool EndScreensBeforeProgramEnds() {
  QPointer<Form> kept;
  {
    const EndingScreensFor ending("leaving the program");
    if (Forms::UnloadWorkScreens({}, &kept)) return true;
  }
  // The screen kept with its entries is the one the user goes on with.
  if (kept && kept->IsLoaded() && kept->Visible()) kept->Show();
  return false;
}

bool EndScreensFor(const String& road, const String& title, const std::vector<Form*>& screens) {
  std::vector<QPointer<Form>> ending(screens.begin(), screens.end());
  QPointer<Form> kept;
  {
    const EndingScreensFor named(road);
    Forms::AskThenUnload(ending, &kept);
  }
  if (!kept) return true;
  RefuseRoadForKeptScreen(road, title, kept);
  return false;
}

bool WriteCompanyFilesBy(const String& road, const String& title, const std::vector<const Form*>& staying,
                         const std::function<bool()>& write, const std::function<void(const String&)>& note) {
  return WriteAfterOtherScreensEnd(
      road, [&] { return EndCompanyScreensFor(road, title, staying); }, write, note);
}

std::vector<Form*> Forms::Loaded() {
  std::vector<Form*> forms;
  for (auto& [type, form] : Reg().loaded) forms.push_back(form);
  return forms;
}

void Forms::SetMdiArea(QMdiArea* area) { Reg().area = area; }
QMdiArea* Forms::MdiArea() { return Reg().area; }
Form* Forms::ActiveForm() { return Reg().active; }

void Forms::SetFrameListener(std::function<void(Form*)> listener) { FrameListener() = std::move(listener); }


void Forms::NotifyChanged(Form* form) {
  if (form && form == Reg().active)
    if (auto& listener = FrameListener()) listener(form);
}

void Forms::FitMaximized() {
  QMdiArea* area = MdiArea();
  if (!area) return;
  for (auto& [type, form] : Reg().loaded)
    if (form->subWindow_ && form->state_ == WindowState::Maximized && form->subWindow_->isVisible())
      form->subWindow_->setGeometry(area->viewport()->rect());
}

void Forms::Activate(Form* form) {
  if (!form || !form->loaded_ || Reg().active == form || !form->Frame()->isVisible()) return;
  Reg().active = form;
  if (auto& listener = FrameListener()) listener(form);
  form->Form_Activate();
}

void Forms::SubWindowActivated(QMdiSubWindow* window) {
  if (!window) return;  // the frame lost focus to another program: nothing changes
  if (auto* form = qobject_cast<Form*>(window->widget())) RunEventHandler([form] { Activate(form); });
}

}  // namespace tw
