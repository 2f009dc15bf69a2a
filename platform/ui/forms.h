// Screens and the forms registry.
//
// Every screen is a class derived from Form. A screen exists once at most: it is created
// and loaded on first use (Forms::Get<frmX>(), which runs Form_Load), shown with Show,
// hidden with Hide, and destroyed with Unload, after which the next use creates a new
// instance with fresh state. Unloading a screen that is not loaded has no effect.
//
//   Forms::Show<frmMAIN>();                 // load when needed, then show
//   Forms::Get<frmMAIN>()->RefreshCaptions();
//   Forms::Unload<frmCopyR>();
//   if (Forms::IsLoaded<frmRpt16>()) ...
//
// Screens are child windows of the main window's MDI area unless they say otherwise
// (IsMdiChild). A maximised child screen fills the MDI area without a title bar of its
// own; the main window's caption then shows the screen's caption in brackets after its
// own, unless the screen's caption is empty. A modal Show runs its own event loop and
// returns when the screen is hidden or unloaded (a modal screen is always a window of
// its own).
#pragma once
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <typeindex>
#include <vector>

#include "platform/basic/types.h"

class QMdiArea;
class QMenu;
class QEventLoop;

namespace tw {

enum FormShowMode : int { vbModeless = 0, vbModal = 1 };
enum class WindowState : int { Normal = 0, Minimized = 1, Maximized = 2 };

class Form : public QWidget {
  Q_OBJECT
 public:
  explicit Form(QWidget* parent = nullptr);
  ~Form() override;

  // ---- Event hooks ----
  // Runs once per instance, when the registry creates it (before it is shown).
  virtual void Form_Load() {}
  // Runs each time the screen becomes the active screen (shown, or switched back to).
  virtual void Form_Activate() {}
  // Runs when the screen is unloaded (Unload or the window's close button), after the
  // entry open in a cell of it was ended (EndOpenEntries). Setting cancel to a non-zero
  // value keeps the screen loaded.
  virtual void Form_Unload(Integer& cancel) {}
  // The window's close box: the screen's own, or the main window's while this screen is
  // the active one. By default the screen is unloaded (its Form_Unload may ask); a screen
  // whose exit command leads somewhere (the main menu, a list) runs that command instead.
  virtual void Form_CloseBox();
  // True for the screens whose close box ends the program (the main menu, the company
  // selection, the data-path and start screens): the main window's close then asks every
  // screen before the program ends.
  virtual bool CloseBoxEndsProgram() const { return false; }
  // A child window of the main window (true) or a window of its own (false).
  virtual bool IsMdiChild() const { return true; }
  // A screen shown over another as a dialog: when it unloads, the screen beneath becomes
  // the active one again (its menus and caption come back). Every window of its own does.
  virtual bool HandsBackOnUnload() const { return !IsMdiChild(); }
  // The screen as a sentence names it when it was kept open against a road ("Screen 3",
  // "the UNICAP rates screen"): the screens that hold entries to save name themselves.
  virtual String LeavingName() const { return "a screen of the company"; }
  // The screen's own question before it is left with what it holds unsaved (as its exit
  // asks it): true when there is nothing to ask, or the user lets the entries go. A road that
  // ends several screens asks each of them first and ends them only once every one agreed,
  // so that no screen's entries go for a road another screen then keeps from running.
  virtual bool AskToBeLeft() { return true; }

  // ---- Runtime members ----
  void Show(int mode = vbModeless);
  void Hide();
  bool IsLoaded() const { return loaded_; }
  bool Visible() const;
  void SetCaption(const String& caption);
  String Caption() const;
  void SetWindowState(WindowState state);
  WindowState GetWindowState() const;
  // A screen without control box has no system menu and no close, minimise or
  // maximise button.
  void SetControlBox(bool on);
  // The screen's own pointer: hourglass over this screen, or the default.
  void SetHourglass(bool on);
  // Adds a menu to the screen's menu bar; the main window shows the menus of the active
  // child window ("&Edit", "&Help").
  QMenu* AddMenu(const String& title);
  const QList<QMenu*>& Menus() const { return menus_; }
  // The sub-window that frames the screen in the MDI area (nullptr when it has none).
  QMdiSubWindow* SubWindow() const { return subWindow_; }

 protected:
  // Form_Unload's question: the answer this screen already gave to the road that ends it
  // (AskToBeLeft, asked before any screen was ended), else the question asked now.
  bool LeaveAgreed();

  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class Forms;
  void ApplyWindowState();
  void SetSubWindowFlags();
  QWidget* Frame() const;  // the window that is shown: the sub-window or the form itself
  static QWidget* Owner();  // the main window that owns top-level screens (may be none)

  bool loaded_ = false;
  bool unloading_ = false;
  bool leaveAgreed_ = false;  // AskToBeLeft answered yes for the road ending it now
  bool controlBox_ = true;
  WindowState state_ = WindowState::Normal;
  QPointer<QMdiSubWindow> subWindow_;
  QEventLoop* modalLoop_ = nullptr;
  QList<QMenu*> menus_;
};

// Before `road` ("the close of 12/31/2016") changes the open company's files or period, every
// screen of the company but `staying` (those the road runs on) is ended as its own exit ends it,
// asking about entries not saved and naming the road (RoadEndingScreens). True when none is
// left; false when the user kept one: the road is refused, told under `title`, and nothing has
// been changed.
bool EndCompanyScreensFor(const String& road, const String& title, const std::vector<const Form*>& staying = {});

// Before the program ends (Exit Program, the main window's close box where it ends the
// program): every screen a company is worked on in, shown or hidden, is ended as its own exit
// ends it, asking about entries not saved and naming leaving the program as the road
// (RoadEndingScreens). True when none is left; false when the user kept one: that screen is
// shown in front, and the program goes on.
bool EndScreensBeforeProgramEnds();

// `screens` ended for `road` as EndCompanyScreensFor ends the company's screens (each asked
// under the road's words; one kept refuses the road, named, under `title`).
bool EndScreensFor(const String& road, const String& title, const std::vector<Form*>& screens);

// Every write of the company's files by a screen goes this way (WriteAfterOtherScreensEnd,
// platform/basic/screen_leaving.h): the company's other screens are ended for `road` ("the
// UNICAP rates' save") as EndCompanyScreensFor ends them (`staying`: the saving screen and the
// screens it runs on), `write` writes, and a write made is noted by `note` (NoteCompanyChange,
// which this layer does not reach) so that a screen loaded before refuses its save. True when
// written; false when a screen was kept (nothing written) or the write failed.
bool WriteCompanyFilesBy(const String& road, const String& title, const std::vector<const Form*>& staying,
                         const std::function<bool()>& write, const std::function<void(const String&)>& note);

// Places a child screen shown at its own size (not maximised) over the screens' area, the
// way the program's dialogs stand over the screen they were opened from: centred across,
// and down by 1/`fromTop` of the room left (2: centred). Nothing for a screen without a
// sub-window.
void PlaceOverScreensArea(Form* form, int fromTop = 2);

class Forms {
 public:
  // The loaded instance, loading it (construction + Form_Load) when needed. When its
  // Form_Load unloads it again, the instance returned is no longer loaded and will be
  // destroyed once control returns to the event loop: check IsLoaded before keeping it.
  template <class T>
  static T* Get() {
    if (Form* f = Find(typeid(T))) return static_cast<T*>(f);
    return static_cast<T*>(Load(typeid(T), [] { return new T(); }));
  }
  // The loaded instance, or nullptr; never loads.
  template <class T>
  static T* Find() {
    return static_cast<T*>(Find(typeid(T)));
  }
  template <class T>
  static bool IsLoaded() {
    return Find(typeid(T)) != nullptr;
  }
  // Loads when needed and shows. Returns the screen, or nullptr when its load unloaded
  // it (nothing is shown then). After a modal show the screen may be gone: use Find.
  template <class T>
  static T* Show(int mode = vbModeless) {
    T* f = Get<T>();
    if (!f->IsLoaded()) return nullptr;
    QPointer<T> guard(f);
    f->Show(mode);
    return guard && guard->IsLoaded() ? guard.data() : nullptr;
  }
  // Unloads the screen when it is loaded, after the entry open in a cell of it is ended
  // (EndOpenEntries). False when its Form_Unload cancelled.
  template <class T>
  static bool Unload() {
    Form* f = Find(typeid(T));
    return f ? Unload(f) : true;
  }
  static bool Unload(Form* form);
  // Unloads every loaded screen whose close box does not end the program (the screens a
  // company is worked on in, shown or hidden), each as Unload does: its open entry ended,
  // its Form_Unload run. Every screen is asked first (AskToBeLeft) and none is unloaded
  // unless all agreed. False, at the first screen kept, when one refused (`kept`, when
  // given, is then that screen). `staying`: the screens the road that asks runs on, left
  // loaded.
  static bool UnloadWorkScreens(const std::vector<const Form*>& staying = {}, QPointer<Form>* kept = nullptr);
  // Unloads every loaded screen without asking them (Form_Unload does not run).
  static void UnloadAll();
  static std::vector<Form*> Loaded();
  // Asks each of `forms` (AskToBeLeft, after its open entry is ended) and then unloads them
  // all; asks no further once one is kept (`kept`), and then unloads none.
  static bool AskThenUnload(const std::vector<QPointer<Form>>& forms, QPointer<Form>* kept);

  // The MDI area child screens are placed in (the main window's); none: top-level windows.
  static void SetMdiArea(QMdiArea* area);
  static QMdiArea* MdiArea();
  // The screen that is active (the last one Form_Activate ran for).
  static Form* ActiveForm();
  // Called when a screen becomes active: runs its Form_Activate unless it is the active
  // screen already.
  static void Activate(Form* form);
  // Called by the main window when its MDI area activates a sub-window.
  static void SubWindowActivated(QMdiSubWindow* window);
  // The main window's listener: told when the active screen changes and when the active
  // screen's caption, window state or menus change (it shows that screen's menus and
  // its caption). Called with the active screen, or nullptr when there is none.
  static void SetFrameListener(std::function<void(Form*)> listener);
  // Tells the frame listener that `form` changed, when it is the active screen.
  static void NotifyChanged(Form* form);
  // Fits the maximised child screens to the MDI area again (after it was resized).
  static void FitMaximized();

 private:
  static Form* Find(std::type_index type);
  static Form* Load(std::type_index type, const std::function<Form*()>& create);
};

}  // namespace tw
