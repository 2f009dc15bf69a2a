// The forms registry: load on first use, show, hide, unload, activation, modal shows.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"

namespace tw {
namespace {

// Drives the Forms registry and the MDIForm1 main window with small screens that log their load,
// activate and unload handlers here, so a test can compare the exact order of events. Get loads a
// screen without showing it, Show also displays and activates it, and Unload lets the screen
// refuse before its instance is dropped. The registry and this log are shared by the tests, so the
// fixture clears the log first and unloads the screens afterwards. Objects are deleted later
// through the event queue, which is why tests call Flush.
std::vector<std::string> g_events;

class frmAlpha : public Form {
 public:
  frmAlpha() { SetWindowState(WindowState::Maximized); }
  void Form_Load() override { g_events.push_back("alpha load"); }
  void Form_Activate() override { g_events.push_back("alpha activate"); }
  // A nonzero cancel refuses the unload and keeps the screen loaded; the event is logged either
  // way.
  void Form_Unload(Integer& cancel) override {
    g_events.push_back("alpha unload");
    cancel = refuse ? 1 : 0;
  }
  bool refuse = false;
  // Marks one instance: a test sets 42 and expects 0 after a reload, which proves a new object was
  // made.
  int data = 0;
};

class frmBeta : public Form {
 public:
  void Form_Load() override { g_events.push_back("beta load"); }
  void Form_Activate() override { g_events.push_back("beta activate"); }
};

// A screen whose load hands over to another screen and unloads itself.
class frmHandsOver : public Form {
 public:
  // Runs inside Show<frmHandsOver>, so the screen is unloaded before that outer call has finished
  // with it.
  void Form_Load() override {
    Forms::Show<frmBeta>();
    Forms::Unload<frmHandsOver>();
  }
};

class frmFailsToLoad : public Form {
 public:
  void Form_Load() override { throw std::runtime_error("load failed"); }
};

class frmDialog : public Form {
 public:
  // Makes the screen a window of its own, with no subwindow in the MDI area.
  bool IsMdiChild() const override { return false; }
  void Form_Load() override { g_events.push_back("dialog load"); }
  void Form_Activate() override { g_events.push_back("dialog activate"); }
};

// Outside a running event loop processEvents leaves deferred deletes queued, so the second call
// delivers them explicitly.
void Flush() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    Forms::SetMdiArea(&area_);
    area_.resize(800, 600);
    area_.show();
    // Passes activation changes in the area on to the registry, as switching subwindows is noticed
    // by Qt first. Qt sends a null pointer when no subwindow is active.
    QObject::connect(&area_, &QMdiArea::subWindowActivated, [](QMdiSubWindow* w) { Forms::SubWindowActivated(w); });
  }
  // Screens are unloaded while the area is still registered, and Flush deletes them while area_
  // still exists.
  void TearDown() override {
    Forms::UnloadAll();
    Forms::SetMdiArea(nullptr);
    Flush();
  }
  QMdiArea area_;
};

TEST_F(FormsTest, LoadsOnFirstUseOnceAndUnloadGivesAFreshInstance) {
  EXPECT_FALSE(Forms::IsLoaded<frmAlpha>());
  // Find looks a screen up without loading it, unlike Get on the next line.
  EXPECT_EQ(Forms::Find<frmAlpha>(), nullptr);
  frmAlpha* a = Forms::Get<frmAlpha>();
  a->data = 42;
  EXPECT_EQ(Forms::Get<frmAlpha>(), a);
  EXPECT_TRUE(Forms::IsLoaded<frmAlpha>());
  EXPECT_FALSE(a->Visible());  // loading does not show
  EXPECT_EQ(g_events, (std::vector<std::string>{"alpha load"}));

  // A QPointer becomes null when its object is deleted, so it can be tested after Flush, when the
  // plain pointer a would dangle.
  QPointer<frmAlpha> old(a);
  EXPECT_TRUE(Forms::Unload<frmAlpha>());
  EXPECT_FALSE(Forms::IsLoaded<frmAlpha>());
  EXPECT_TRUE(Forms::Unload<frmAlpha>());  // unloading an unloaded screen: no effect
  Flush();
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(Forms::Get<frmAlpha>()->data, 0);
  EXPECT_EQ(g_events, (std::vector<std::string>{"alpha load", "alpha unload", "alpha load"}));
}

TEST_F(FormsTest, ShowPutsChildScreensMaximisedIntoTheMdiAreaAndActivates) {
  frmAlpha* a = Forms::Show<frmAlpha>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->SubWindow(), nullptr);
  EXPECT_EQ(a->SubWindow()->mdiArea(), &area_);
  EXPECT_TRUE(a->Visible());
  EXPECT_EQ(a->GetWindowState(), WindowState::Maximized);
  EXPECT_EQ(a->SubWindow()->geometry(), area_.viewport()->rect());  // fills the area
  EXPECT_TRUE(a->SubWindow()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(Forms::ActiveForm(), a);

  Forms::Show<frmBeta>();
  Forms::Show<frmBeta>();  // already active: no second activation
  a->Show();               // switching back activates again
  EXPECT_EQ(g_events, (std::vector<std::string>{"alpha load", "alpha activate", "beta load", "beta activate",
                                                "alpha activate"}));
  a->Hide();
  EXPECT_FALSE(a->Visible());
  EXPECT_TRUE(a->IsLoaded());
}

TEST_F(FormsTest, UnloadCanBeRefusedAndTheCloseButtonUnloads) {
  frmAlpha* a = Forms::Show<frmAlpha>();
  a->refuse = true;
  EXPECT_FALSE(Forms::Unload<frmAlpha>());
  // Closing the window takes the same path as Unload, so Form_Unload can refuse it and the screen
  // stays loaded and visible.
  a->SubWindow()->close();
  EXPECT_TRUE(Forms::IsLoaded<frmAlpha>());
  EXPECT_TRUE(a->Visible());
  a->refuse = false;
  a->SubWindow()->close();
  EXPECT_FALSE(Forms::IsLoaded<frmAlpha>());

  frmDialog* d = Forms::Show<frmDialog>();  // a window of its own
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->isWindow());
  EXPECT_EQ(d->SubWindow(), nullptr);
  d->close();
  EXPECT_FALSE(Forms::IsLoaded<frmDialog>());
}

TEST_F(FormsTest, ALoadThatUnloadsItselfShowsNothing) {
  // Show returns null when the load removed its own screen, so callers must test the result before
  // using it.
  EXPECT_EQ(Forms::Show<frmHandsOver>(), nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmHandsOver>());
  EXPECT_TRUE(Forms::IsLoaded<frmBeta>());
  EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmBeta>());
  EXPECT_TRUE(Forms::Unload<frmHandsOver>());  // again: no effect
}

TEST_F(FormsTest, AFailedLoadLeavesTheScreenUnloaded) {
  EXPECT_THROW(Forms::Get<frmFailsToLoad>(), std::runtime_error);
  EXPECT_FALSE(Forms::IsLoaded<frmFailsToLoad>());
  // The exception reaches the caller and no half-loaded entry stays behind in the registry.
  EXPECT_TRUE(Forms::Loaded().empty());
}

TEST_F(FormsTest, ModalShowWaitsUntilTheScreenIsHiddenOrUnloaded) {
  // Must be queued before the modal Show, which blocks in its own event loop; the timer is what
  // ends it.
  QTimer::singleShot(0, [] {
    g_events.push_back("timer");
    Forms::Get<frmDialog>()->Hide();
  });
  frmDialog* d = Forms::Show<frmDialog>(vbModal);
  EXPECT_EQ(g_events, (std::vector<std::string>{"dialog load", "dialog activate", "timer"}));
  ASSERT_NE(d, nullptr);  // hidden, still loaded
  EXPECT_EQ(d->SubWindow(), nullptr);
  EXPECT_FALSE(d->Visible());

  QTimer::singleShot(0, [] { Forms::Unload<frmDialog>(); });
  // The screen is still loaded from the first show. This time it is unloaded while modal, so there
  // is no instance left to return.
  EXPECT_EQ(Forms::Show<frmDialog>(vbModal), nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmDialog>());
}

TEST_F(FormsTest, CaptionRoundTripsCp1252) {
  frmBeta* b = Forms::Get<frmBeta>();
  // In CP1252 the bytes E9, 93 and 94 are é and the two curly quotes; Latin-1 would turn 93 and 94
  // into control characters.
  b->SetCaption("Caf\xE9 \x93Report\x94");
  EXPECT_EQ(b->windowTitle(), QString::fromUtf8("Caf\u00E9 \u201CReport\u201D"));
  EXPECT_EQ(b->Caption(), "Caf\xE9 \x93Report\x94");
}

class frmWithMenu : public Form {
 public:
  void Form_Load() override {
    AddMenu("&Edit")->addAction("Copy");
    SetCaption("Data path");
    SetWindowState(WindowState::Maximized);
  }
};

TEST(MDIForm1Test, StartsAsTarnwickRunsItsLoadOnceAndShowsTheActiveScreensMenus) {
  int loads = 0;
  MDIForm1::SetLoadHandler([&loads] { ++loads; });
  {
    MDIForm1 main;
    EXPECT_EQ(MDIForm1::Instance(), &main);
    EXPECT_EQ(main.Caption(), "Tarnwick");
    main.Show();
    // The second Show must not queue the load handler again: loads is 1 after Flush, not 2.
    main.Show();
    EXPECT_EQ(main.GetWindowState(), WindowState::Maximized);
    EXPECT_EQ(loads, 0);  // runs from the event loop
    Flush();
    EXPECT_EQ(loads, 1);

    EXPECT_TRUE(main.menuBar()->isHidden());
    frmWithMenu* m = Forms::Show<frmWithMenu>();
    ASSERT_EQ(main.menuBar()->actions().size(), 1);
    EXPECT_EQ(main.menuBar()->actions()[0]->text(), "&Edit");
    // a maximised child's caption shows in brackets; Caption() stays what was set
    EXPECT_EQ(main.windowTitle(), "Tarnwick - [Data path]");
    EXPECT_EQ(main.Caption(), "Tarnwick");
    // With the child's caption empty the bracketed part disappears, leaving the main caption
    // alone.
    m->SetCaption("");
    main.SetCaption("MAIN MENU");
    EXPECT_EQ(main.windowTitle(), "MAIN MENU");
    EXPECT_EQ(main.Caption(), "MAIN MENU");

    Forms::Show<frmBeta>();  // not maximised, no menus
    EXPECT_TRUE(main.menuBar()->actions().isEmpty());
    Forms::Get<frmBeta>()->SetCaption("Beta");
    EXPECT_EQ(main.windowTitle(), "MAIN MENU");
    EXPECT_TRUE(main.menuBar()->isHidden());

    Forms::Show<frmWithMenu>();  // active again: its menus are back, once
    ASSERT_EQ(main.menuBar()->actions().size(), 1);
    // Comparing pointers shows that the bar holds the screen's own menu action, not a copy.
    EXPECT_EQ(main.menuBar()->actions()[0], m->Menus().front()->menuAction());
    EXPECT_FALSE(main.menuBar()->isHidden());
    m->SetCaption("Data path");  // the same menus: the bar keeps them
    ASSERT_EQ(main.menuBar()->actions().size(), 1);
    EXPECT_EQ(main.menuBar()->actions()[0]->text(), "&Edit");
  }
  EXPECT_EQ(MDIForm1::Instance(), nullptr);
  EXPECT_TRUE(Forms::Loaded().empty());
  // The handler is static and captures loads by reference, so it must be cleared before loads goes
  // out of scope.
  MDIForm1::SetLoadHandler(nullptr);
  Flush();
}

}  // namespace
}  // namespace tw
