// The window's close box: on a screen with an exit of its own it does what that exit does
// (asking first where there are unsaved entries) and the program goes on; on the main menu
// and the company selection it ends the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <functional>

#include "app_test_support.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "reports/report16a-17/frmRpt17.h"
#include "reports/report18/frmConslist.h"
#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/mainmenu/frmAbout.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "shell/screens/frmCoSelect.h"
#include "tests/support/history_company.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

class CloseBoxTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    histco::CompanyShape shape;
    shape.periodsClosed = 3;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, 3, 1000), histco::GrowingPool("PAINT", 1, 3, 2000)};
    std::filesystem::create_directories(root_ / "co");
    histco::WriteCompany(Company(), shape);
    histco::WriteInputs(Company() + "current.prn", {{1, 1500, 1.1}, {2, 2500, 1.2}});
    g.HoldSysInfoProg = (root_ / "prog").string();  // the company's writer reset the state
    frame_->show();
    menu_ = Forms::Show<frmMAIN>();
    ASSERT_NE(menu_, nullptr);
  }

 public:
  String Company() const { return (root_ / "co").string() + "/"; }
  frmScreen3* OpenScreen3(ScriptedDialogs& dialogs) {
    dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", Company() + "current.prn");
    menu_->Command11_Click();
    return Forms::Find<frmScreen3>();
  }

  frmMAIN* menu_ = nullptr;
};

struct CloseBoxCase {
  const char* screen;
  // Opens the screen from the main menu and returns it.
  std::function<Form*(CloseBoxTest&, ScriptedDialogs&)> open;
  // The screen the exit leads to, found after the close (nullptr: the screen beneath).
  std::function<Form*()> landing;
};

// Every screen is closed with the main window's close box and, opened again, with its own:
// the program stays, the screen is gone, and the screen its exit leads to is the active one.
TEST_F(CloseBoxTest, TheCloseBoxDoesWhatTheScreensExitDoes) {
  const auto mainMenu = [] { return static_cast<Form*>(Forms::Find<frmMAIN>()); };
  const std::vector<CloseBoxCase> cases = {
      {"company setup",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         t.menu_->Command3_Click();
         return static_cast<Form*>(Forms::Find<FrmCoInfoA>());
       },
       mainMenu},
      {"Screen 3", [](CloseBoxTest& t, ScriptedDialogs& d) { return static_cast<Form*>(t.OpenScreen3(d)); },
       mainMenu},
      {"Report 16 period selection",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         t.menu_->Command5_Click();
         return static_cast<Form*>(Forms::Find<frm16Year>());
       },
       mainMenu},
      {"Report 17",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         g.YearsOptionOff = 1;  // straight to the report
         t.menu_->Command2_Click();
         g.YearsOptionOff = 0;
         return static_cast<Form*>(Forms::Find<frmRpt17>());
       },
       mainMenu},
      {"automated printing",
       [](CloseBoxTest&, ScriptedDialogs&) { return static_cast<Form*>(Forms::Show<frmSelectAppPrinter>()); },
       mainMenu},
      {"consolidation list",
       [](CloseBoxTest&, ScriptedDialogs&) { return static_cast<Form*>(Forms::Show<frmConslist>()); }, nullptr},
      {"batch", [](CloseBoxTest&, ScriptedDialogs&) { return static_cast<Form*>(Forms::Show<frmFlem>()); },
       nullptr},
      {"about box",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         t.menu_->About_Box_Click();
         return static_cast<Form*>(Forms::Find<frmAbout>());
       },
       mainMenu},
  };
  for (const CloseBoxCase& c : cases) {
    for (const bool ownCloseBox : {false, true}) {
      SCOPED_TRACE(std::string(c.screen) + (ownCloseBox ? ", its own close box" : ", the main window's close box"));
      ScriptedDialogs dialogs;
      Form* screen = c.open(*this, dialogs);
      ASSERT_NE(screen, nullptr);
      ASSERT_TRUE(screen->IsLoaded());
      ASSERT_EQ(Forms::ActiveForm(), screen);
      const std::type_index type = typeid(*screen);
      if (ownCloseBox) {
        screen->close();
      } else {
        EXPECT_FALSE(frame_->close());  // the program goes on
      }
      QApplication::processEvents();
      EXPECT_TRUE(frame_->isVisible());
      EXPECT_TRUE(Forms::IsLoaded<frmMAIN>());
      bool stillLoaded = false;
      for (Form* f : Forms::Loaded()) stillLoaded = stillLoaded || std::type_index(typeid(*f)) == type;
      EXPECT_FALSE(stillLoaded);
      if (c.landing) {
        EXPECT_EQ(Forms::ActiveForm(), c.landing());
      }
      // Whatever the exit left up is put away before the next screen.
      Forms::Unload<frmCoSelect>();
      menu_ = Forms::Show<frmMAIN>();
      ASSERT_NE(menu_, nullptr);
    }
  }
}

// Unsaved entries are asked about first: No keeps the screen with its entry, Yes leaves
// for the main menu without writing.
TEST_F(CloseBoxTest, UnsavedEntriesAreAskedAboutFirst) {
  struct Case {
    const char* screen;
    std::function<Form*(CloseBoxTest&, ScriptedDialogs&)> openAndType;
    const char* questionTitle;
  };
  const std::vector<Case> cases = {
      {"company setup",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         t.menu_->Command3_Click();
         FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
         if (setup) setup->CiInf60->setText(QStringLiteral("NOT SAVED"));
         return static_cast<Form*>(setup);
       },
       "COMPANY SETUP NOT SAVED"},
      {"Screen 3",
       [](CloseBoxTest& t, ScriptedDialogs& d) {
         frmScreen3* s = t.OpenScreen3(d);
         if (s) {
           EXPECT_TRUE(s->Book().UserEdit(9, 4, "2222"));
         }
         return static_cast<Form*>(s);
       },
       "Exit without saving file"},
  };
  auto filesOfTheCompany = [this] {
    return std::make_pair(ReadFileBytes(Company() + "coinfow.dat", 1 << 20),
                          ReadFileBytes(Company() + "current.prn", 1 << 20));
  };
  const auto before = filesOfTheCompany();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    ScriptedDialogs dialogs;
    Form* screen = c.openAndType(*this, dialogs);
    ASSERT_NE(screen, nullptr);
    dialogs.ExpectMsgBox(c.questionTitle, TextMatch::Any(), vbNo);
    EXPECT_FALSE(frame_->close());
    QApplication::processEvents();
    EXPECT_TRUE(screen->IsLoaded());
    EXPECT_EQ(Forms::ActiveForm(), screen);
    dialogs.ExpectMsgBox(c.questionTitle, TextMatch::Any(), vbYes);
    EXPECT_FALSE(frame_->close());
    QApplication::processEvents();
    EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmMAIN>());
    EXPECT_TRUE(frame_->isVisible());
    menu_ = Forms::Find<frmMAIN>();
    ASSERT_NE(menu_, nullptr);
    EXPECT_EQ(dialogs.Remaining(), 0u);
  }
  EXPECT_TRUE(filesOfTheCompany() == before);  // the setup and the inputs as they were
}

// Exit Program on the main menu (its button, its menu entry, or the main window's close box
// there), with Screen 3 or the UNICAP rates screen open behind it (Ctrl+Tab went back to the
// main menu): with nothing typed the program ends at once, asking nothing; with an entry not
// saved the screen asks first, naming itself, its file and that the program is being left.
// No keeps the screen, its entry and the program; Yes ends the program, and no file of the
// company was written. Before, Exit Program ended the program at once, the entry gone unasked.
TEST_F(CloseBoxTest, ExitProgramAsksEveryScreenHoldingEntriesAndEndsAtOnceWithoutThem) {
  enum class Door { kButton, kMenu, kCloseBox };
  struct Screen {
    const char* what;
    std::function<Form*(CloseBoxTest&, ScriptedDialogs&)> open;
    std::function<void(Form*)> type;
    std::function<String()> says;  // the screen and the file its entries are not saved in
  };
  const std::vector<Screen> screens = {
      {"Screen 3", [](CloseBoxTest& t, ScriptedDialogs& d) { return static_cast<Form*>(t.OpenScreen3(d)); },
       [](Form* s) { EXPECT_TRUE(static_cast<frmScreen3*>(s)->Book().UserEdit(9, 4, "3100000")); },
       [] { return "Screen 3 (" + g.PeriodName(g.PeriodsClosed + 1) + ") holds entries not saved in current.prn."; }},
      {"the UNICAP rates screen",
       [](CloseBoxTest& t, ScriptedDialogs&) {
         t.menu_->Command7_Click();
         return static_cast<Form*>(Forms::Find<frmUCC>());
       },
       [](Form* s) {
         GridView* view = static_cast<frmUCC*>(s)->Grid();
         view->Book().SetSelection(8, 2, 8, 2);
         view->Book().PlaceActiveCell(8, 2);
         view->Sync();
         QTest::keyClicks(view, QStringLiteral(".06"));
         QTest::keyClick(view, Qt::Key_Return);
         EXPECT_TRUE(static_cast<frmUCC*>(s)->Dirty());
       },
       [] { return "The UNICAP rates screen holds rates not saved in " + UccRatesPath() + "."; }},
  };
  const auto companyFiles = [this] { return test_support::FolderSnapshot(root_ / "co"); };
  for (const Door door : {Door::kButton, Door::kMenu, Door::kCloseBox}) {
    for (const Screen& screen : screens) {
      for (const bool typed : {false, true}) {
        SCOPED_TRACE(std::string(screen.what) + (typed ? ", an entry typed" : ", nothing typed") + ", door " +
                     std::to_string(static_cast<int>(door)));
        ScriptedDialogs dialogs;
        QPointer<Form> open = screen.open(*this, dialogs);
        ASSERT_TRUE(open && open->IsLoaded());
        const auto before = companyFiles();
        if (typed) screen.type(open);
        const String question = typed ? screen.says() : String();
        // Ctrl+Tab: the main menu in front, the screen open behind it.
        frame_->Area()->setActiveSubWindow(menu_->SubWindow());
        QApplication::processEvents();
        ASSERT_EQ(Forms::ActiveForm(), menu_);
        const auto exit = [&] {
          switch (door) {
            case Door::kButton: menu_->Command8->click(); break;
            case Door::kMenu: menu_->ExitSystem->trigger(); break;
            case Door::kCloseBox: frame_->close(); break;
          }
          QApplication::processEvents();
        };
        if (typed) {
          dialogs.ExpectMsgBox("Exit without saving file",
                               TextMatch::Contains("Before leaving the program, every open screen of the company is "
                                                   "left.\r\n\r\n" + question),
                               vbNo);
          exit();
          EXPECT_EQ(dialogs.Remaining(), 0u);
          EXPECT_TRUE(frame_->isVisible());  // the program goes on
          ASSERT_TRUE(open && open->IsLoaded());
          EXPECT_EQ(Forms::ActiveForm(), open.data());  // with the screen kept in front
          if (auto* s3 = qobject_cast<frmScreen3*>(open.data())) {
            EXPECT_EQ(s3->Book().NumberRC(9, 4), 3100000);
          } else if (auto* ucc = qobject_cast<frmUCC*>(open.data())) {
            EXPECT_TRUE(ucc->Dirty());
            EXPECT_DOUBLE_EQ(ucc->Book().NumberRC(8, 2), 0.06);
          }
          frame_->Area()->setActiveSubWindow(menu_->SubWindow());
          QApplication::processEvents();
          dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Contains(question), vbYes);
        }
        exit();
        EXPECT_EQ(dialogs.Remaining(), 0u);
        EXPECT_FALSE(frame_->isVisible());  // the program ended
        EXPECT_FALSE(open && open->IsLoaded());
        EXPECT_TRUE(companyFiles() == before);
        // The program started again for the next door.
        Forms::UnloadAll();
        QApplication::processEvents();
        frame_->show();
        menu_ = Forms::Show<frmMAIN>();
        ASSERT_NE(menu_, nullptr);
      }
    }
  }
}

// A road that ends every screen of the company asks each of them before it ends any: with
// Screen 3 and the UNICAP rates screen both holding entries, a Yes for the first screen asked
// and a No for the second keeps both, each with its entry, and the road does not run (the
// program goes on; the close is refused and closes nothing). Before, the screen answered Yes
// was ended at once and its entries were gone though the road then did not run.
TEST_F(CloseBoxTest, EveryScreenIsAskedBeforeAnyIsEndedAndOneKeptKeepsThemAll) {
  struct Road {
    const char* what;
    std::function<void(frmMAIN*)> press;
    const char* refusalTitle;  // "": the road says nothing more (the program goes on)
  };
  const std::vector<Road> roads = {
      {"Exit Program", [](frmMAIN* m) { m->Command8->click(); }, ""},
      {"the close", [](frmMAIN* m) { m->Command9_Click(); }, "CLOSE PERIOD END"},
  };
  const auto companyFiles = [this] { return test_support::FolderSnapshot(root_ / "co"); };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    ScriptedDialogs dialogs;
    QPointer<frmScreen3> screen3 = OpenScreen3(dialogs);
    ASSERT_TRUE(screen3 && screen3->IsLoaded());
    ASSERT_TRUE(screen3->Book().UserEdit(9, 4, "3100000"));
    frame_->Area()->setActiveSubWindow(menu_->SubWindow());
    QApplication::processEvents();
    menu_->Command7_Click();
    QPointer<frmUCC> ucc = Forms::Find<frmUCC>();
    ASSERT_TRUE(ucc && ucc->IsLoaded());
    GridView* view = ucc->Grid();
    view->Book().SetSelection(8, 2, 8, 2);
    view->Book().PlaceActiveCell(8, 2);
    view->Sync();
    QTest::keyClicks(view, QStringLiteral(".06"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(ucc->Dirty());
    frame_->Area()->setActiveSubWindow(menu_->SubWindow());
    QApplication::processEvents();
    const auto before = companyFiles();
    const Integer closed = g.PeriodsClosed;

    // Whichever screen is asked first is let go, the second is kept.
    dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Contains("holds "), vbYes);
    dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Contains("holds "), vbNo);
    if (*road.refusalTitle != '\0')
      dialogs.ExpectMsgBox(road.refusalTitle, TextMatch::Contains("was kept open with entries not saved"), vbOK);
    road.press(menu_);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_TRUE(frame_->isVisible());
    ASSERT_TRUE(screen3 && screen3->IsLoaded());
    ASSERT_TRUE(ucc && ucc->IsLoaded());
    EXPECT_EQ(screen3->Book().NumberRC(9, 4), 3100000);
    EXPECT_TRUE(ucc->Dirty());
    EXPECT_DOUBLE_EQ(ucc->Book().NumberRC(8, 2), 0.06);
    EXPECT_EQ(g.PeriodsClosed, closed);
    EXPECT_TRUE(companyFiles() == before);

    // Asked again, each asks anew: Yes for both ends them (and, for Exit Program, the program).
    frame_->Area()->setActiveSubWindow(menu_->SubWindow());
    QApplication::processEvents();
    dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Contains("holds "), vbYes);
    dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Contains("holds "), vbYes);
    menu_->Command8->click();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_FALSE(screen3 && screen3->IsLoaded());
    EXPECT_FALSE(ucc && ucc->IsLoaded());
    EXPECT_FALSE(frame_->isVisible());
    Forms::UnloadAll();
    QApplication::processEvents();
    frame_->show();
    menu_ = Forms::Show<frmMAIN>();
    ASSERT_NE(menu_, nullptr);
  }
}

// On the main menu and the company selection the close box ends the program.
TEST_F(CloseBoxTest, OnTheMainMenuAndTheCompanySelectionTheProgramEnds) {
  ScriptedDialogs dialogs;
  EXPECT_TRUE(frame_->close());
  EXPECT_FALSE(frame_->isVisible());

  frame_->show();
  Forms::Unload<frmMAIN>();
  frmCoSelect* selection = Forms::Show<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  EXPECT_TRUE(frame_->close());
  EXPECT_FALSE(frame_->isVisible());
}

}  // namespace
}  // namespace tw
