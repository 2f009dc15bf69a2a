// MDIForm1: the program's main window, a frame whose MDI area holds the screens.
//
// Its caption starts as "Tarnwick" and the screens set it to their titles; Caption()
// is what was set, whatever the title bar adds for a maximised child screen. It opens
// maximised; its load handler (the program's start-up sequence, installed by the
// program with SetLoadHandler) runs once, from the event loop, right after the window
// first shows. The menus of the active child screen show in its menu bar.
#pragma once
#include <QMainWindow>
#include <functional>

#include "platform/basic/types.h"
#include "platform/ui/forms.h"

class QMdiArea;

namespace tw {

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  MDIForm1();
  ~MDIForm1() override;

  // The main window while one exists, else nullptr.
  static MDIForm1* Instance();
  // The load handler: runs once, inside the event loop, after the first Show.
  static void SetLoadHandler(std::function<void()> handler);

  // Shows the window maximised; the first call also schedules the load handler.
  void Show();
  void SetCaption(const String& caption);
  String Caption() const;
  void SetWindowState(WindowState state);
  WindowState GetWindowState() const;
  QMdiArea* Area() const { return area_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The close box: while a screen with an exit of its own is active, that screen's close
  // box runs (Form_CloseBox) and the program goes on. Otherwise leaving the program asks
  // every screen first, as Exit Program does (EndScreensBeforeProgramEnds): a screen that
  // keeps unsaved entries (its Form_Unload cancelled) keeps the program open.
  void closeEvent(QCloseEvent* event) override;

 private:
  // Shows the active screen's menus and the caption (with the screen's in brackets
  // while a maximised child screen with a caption is active).
  void Refresh(Form* active);

  QMdiArea* area_ = nullptr;
  String caption_ = "Tarnwick";
  bool loadScheduled_ = false;
};

// Sets the main window's caption (nothing when there is no main window, as in tests).
void SetMainWindowCaption(const String& caption);
// The main window's caption ("" without a main window).
String MainWindowCaption();

}  // namespace tw
