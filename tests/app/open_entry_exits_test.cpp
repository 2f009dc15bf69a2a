// Every way out of a screen with a grid ends the entry still open in a cell first, as Enter
// ends it: taken by the column's rule (and then asked about as an unsaved change, or saved
// with the rest) or refused in the rule's words. The roads: the screen's own close box, the
// main window's close box, File > Exit and File > Save File, on the UNICAP rates screen,
// Screen 3, the pool cost complements screen and the IPIC pool numbers screen; the buttons,
// close boxes and menu commands of the company setup, Report 16's Edit Data Mode, Report 15's
// editor and the IPIC data input screen. A change of company leaves the screens of the
// company before it: one kept hidden with its changes unsaved is asked about, and the next
// company never finds its sheet.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <functional>

#include "app_test_support.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input/logic/poolcc_sheet.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/support/history_company.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

constexpr const char* kExitQuestionTitle = "Exit without saving file";

// The ways out, and File > Save File.
enum class Road { kOwnCloseBox, kMainCloseBox, kFileExit, kFileSaveFile };

const char* RoadName(Road road) {
  switch (road) {
    case Road::kOwnCloseBox: return "the screen's close box";
    case Road::kMainCloseBox: return "the main window's close box";
    case Road::kFileExit: return "File > Exit";
    case Road::kFileSaveFile: return "File > Save File";
  }
  return "";
}

// The entry of the screen's File menu with this caption.
QAction* FileMenuEntry(Form* screen, const char* caption) {
  for (QMenu* menu : screen->Menus()) {
    if (menu->title() != QStringLiteral("&File")) continue;
    for (QAction* action : menu->actions())
      if (action->text() == QString::fromLatin1(caption)) return action;
  }
  return nullptr;
}

class OpenEntryExitsTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    histco::CompanyShape shape;
    shape.periodsClosed = 3;
    shape.unicapMode = UnicapOneRate;
    shape.pools = {histco::GrowingPool("HARDWARE", 1, 3, 1000), histco::GrowingPool("PAINT", 1, 3, 2000)};
    std::filesystem::create_directories(root_ / "co");
    histco::WriteCompany(Company(), shape);
    histco::WriteInputs(Company() + "current.prn", {{1, 1500, 1.1}, {2, 2500, 1.2}});
    g.HoldSysInfoProg = (root_ / "prog").string();  // the company's writer reset the state
    frame_->show();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }

 public:
  String Company() const { return (root_ / "co").string() + "/"; }
};

// A screen with a grid, the cell typed into and what is typed there.
struct GridScreen {
  const char* name;
  std::function<Form*(OpenEntryExitsTest&)> open;  // from the main menu
  Long row, col;
  const char* taken;     // an entry the cell's rule takes ...
  double takenAs;        // ... as this figure
  const char* refused;   // one it refuses
  double held;           // what the company's file holds for the cell
  const char* heldText;  // the same typed
  bool exitSaves;        // File > Exit saves (else it asks about unsaved changes)
  // The question about unsaved changes, the answer that keeps the screen and the one that
  // lets it go without saving.
  const char* question = kExitQuestionTitle;
  int keep = vbNo;
  int leave = vbYes;
};

GridView* GridOf(Form* screen) { return screen->findChild<GridView*>(QStringLiteral("F1Book1")); }

// The figure the cell shows when the screen is opened again from the company's files.
double SavedFigure(OpenEntryExitsTest& t, const GridScreen& s) {
  Form* screen = s.open(t);
  if (screen == nullptr) return -1;
  const double figure = GridOf(screen)->Book().NumberRC(s.row, s.col);
  Forms::Unload(screen);
  return figure;
}

TEST_F(OpenEntryExitsTest, EveryExitEndsTheOpenEntryBeforeItAsksOrSaves) {
  const std::vector<GridScreen> screens = {
      {"the UNICAP rates screen",
       [](OpenEntryExitsTest&) -> Form* {
         Forms::Show<frmMAIN>()->Command7_Click();
         return Forms::Find<frmUCC>();
       },
       8, 2, "0.08", 0.08, "abc", 0.0399, "0.0399", true},
      {"Screen 3",
       [](OpenEntryExitsTest& t) -> Form* {
         ScriptedDialogs dialogs;
         dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", t.Company() + "current.prn");
         Forms::Show<frmMAIN>()->Command11_Click();
         return Forms::Find<frmScreen3>();
       },
       9, 4, "2,222", 2222, "22x", 2500, "2500", false},
      {"the pool cost complements screen",
       [](OpenEntryExitsTest& t) -> Form* {
         // The company's first opening offers a new sheet.
         ScriptedDialogs dialogs;
         if (!std::filesystem::exists(t.Company() + kPoolCCFileName))
           dialogs.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
         return ShowPoolCostComplements();
       },
       7, 3, "0.95", 0.95, "9x5", 0.9, "0.9", false},
      {"the IPIC pool numbers screen", [](OpenEntryExitsTest&) -> Form* { return ShowIpicPoolNumbers(); },
       10, 2, "2", 2, "2.6", 1, "1", false, kNotSavedPoolNumbersTitle, vbCancel, vbNo},
  };
  // The company's PPI categories each in pool 1, its BLS folder holding a PPI file.
  test_support::WriteTextFile(root_ / "prog" / "bls" / "indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n");
  g.DisableWebDownloads = 1;
  for (int list = 0; list <= 2; ++list)
    for (int k = 1; k <= 15; ++k) g.CategoryPoolNumber(list, k) = 1;
  // What each screen's file holds before, typed and saved as a user does.
  for (const GridScreen& s : screens) {
    ScriptedDialogs none;
    Form* screen = s.open(*this);
    ASSERT_NE(screen, nullptr) << s.name;
    GridView* view = GridOf(screen);
    ASSERT_NE(view, nullptr) << s.name;
    view->Book().SetSelection(s.row, s.col, s.row, s.col);
    view->Book().PlaceActiveCell(s.row, s.col);
    view->Sync();
    QTest::keyClicks(view, ToQString(s.heldText));
    QTest::keyClick(view, Qt::Key_Return);
    FileMenuEntry(screen, "&Save File")->trigger();
    Forms::Unload(screen);
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
  for (const GridScreen& s : screens) {
    {
      ScriptedDialogs none;
      ASSERT_EQ(SavedFigure(*this, s), s.held) << s.name;
    }
    for (const Road road : {Road::kOwnCloseBox, Road::kMainCloseBox, Road::kFileExit, Road::kFileSaveFile}) {
      for (const bool taken : {true, false}) {
        const String entry = taken ? s.taken : s.refused;
        SCOPED_TRACE(std::string(s.name) + ", " + RoadName(road) + ", \"" + entry + "\" typed");
        ScriptedDialogs dialogs;
        Form* screen = s.open(*this);
        ASSERT_NE(screen, nullptr);
        QPointer<Form> alive(screen);
        GridView* view = GridOf(screen);
        ASSERT_NE(view, nullptr);
        view->Book().SetSelection(s.row, s.col, s.row, s.col);
        view->Book().PlaceActiveCell(s.row, s.col);
        view->Sync();
        QTest::keyClicks(view, ToQString(entry));
        ASSERT_TRUE(view->IsEditing());  // typed, not ended
        if (!taken) dialogs.ExpectMsgBox(kGridEntryRefusedTitle, TextMatch::Contains(entry), vbOK);
        // A close, or File > Exit that does not save, asks about the entry taken: the keeping answer
        // holds the screen with it.
        const bool asks = taken && road != Road::kFileSaveFile && (road != Road::kFileExit || !s.exitSaves);
        if (asks) dialogs.ExpectMsgBox(s.question, TextMatch::Any(), s.keep);
        const auto take = [&] {
          switch (road) {
            case Road::kOwnCloseBox: screen->close(); break;
            case Road::kMainCloseBox: EXPECT_FALSE(frame_->close()); break;
            case Road::kFileExit: FileMenuEntry(screen, "E&xit")->trigger(); break;
            case Road::kFileSaveFile: FileMenuEntry(screen, "&Save File")->trigger(); break;
          }
          QApplication::processEvents();
        };
        take();
        EXPECT_EQ(dialogs.Remaining(), 0u);
        if (asks) {
          ASSERT_TRUE(alive && screen->IsLoaded());
          EXPECT_FALSE(view->IsEditing());
          EXPECT_EQ(view->Book().NumberRC(s.row, s.col), s.takenAs);
          // The leaving answer lets the screen go, and the file keeps what it held.
          dialogs.ExpectMsgBox(s.question, TextMatch::Any(), s.leave);
          take();
          EXPECT_EQ(dialogs.Remaining(), 0u);
          EXPECT_FALSE(alive && screen->IsLoaded());
          EXPECT_EQ(SavedFigure(*this, s), s.held);
        } else if (road == Road::kFileExit || road == Road::kFileSaveFile) {
          // Saved with the entry taken, or without the entry refused.
          if (alive && screen->IsLoaded()) Forms::Unload(screen);
          EXPECT_EQ(SavedFigure(*this, s), taken ? s.takenAs : s.held);
        } else {
          EXPECT_FALSE(alive && screen->IsLoaded());  // nothing unsaved: the screen goes
        }
        dialogs.Verify();
        // The file as it was for the next road.
        if (taken && !asks) {
          Form* again = s.open(*this);
          ASSERT_NE(again, nullptr);
          GridView* v = GridOf(again);
          v->Book().SetSelection(s.row, s.col, s.row, s.col);
          v->Book().PlaceActiveCell(s.row, s.col);
          v->Sync();
          QTest::keyClicks(v, ToQString(s.heldText));
          QTest::keyClick(v, Qt::Key_Return);
          FileMenuEntry(again, "&Save File")->trigger();
          Forms::Unload(again);
          ASSERT_EQ(SavedFigure(*this, s), s.held);
        }
        ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
      }
    }
  }
}


// The cell of a screen typed into: sheet, row, column.
struct UserCellOf {
  Long sheet = 1, row = 0, col = 0;
};

// A way out of a screen (or a command that reads its sheet), taken as a user takes it.
struct ScreenExit {
  const char* name;
  std::function<void(Form*)> take;
  const char* question;  // asked about an entry taken ("" nothing asked: the road saves it)
  int keep;              // the answer that keeps the screen with the entry
  int leave;             // the answer that lets it go, the files as they were
  // A command that stays on the screen: the entry is ended before it acts, nothing is asked,
  // and the screen's first exit then asks about an entry taken.
  bool staysOnScreen = false;
};

// A screen whose open entry its exits end: how it is opened from the main menu, its grid,
// the cell typed into, an entry its rule takes and one it refuses ("" none), and its exits.
struct EntryScreen {
  const char* name;
  std::function<Form*()> open;
  std::function<GridView*(Form*)> view;
  std::function<UserCellOf(WorkbookGrid&)> cell;
  const char* taken;
  const char* takenAs;  // the cell's entry once taken
  const char* refused;
  std::vector<ScreenExit> exits;
};

// A button pressed with the mouse, as a user presses it.
void Press(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The row of the period labelled `period` on the sheet shown.
Long PeriodRow(const WorkbookGrid& book, const String& period) {
  for (Long r = 7; r <= book.MaxRow(); ++r)
    if (Trim(book.TextRC(r, 1)) == period) return r;
  return 0;
}

// The entry a cell holds, as its figure for a number.
String HeldEntry(const WorkbookGrid& book, const UserCellOf& cell) {
  if (book.CellTypeRC(cell.row, cell.col) == GridCellType::kNumber) return GridEntryOfNumber(book.NumberRC(cell.row, cell.col));
  return book.TextRC(cell.row, cell.col);
}

// The company setup's sheets, Report 16's Edit Data Mode, Report 15's editor and the IPIC
// data input sheet, by each of their ways out: an entry typed and left open in a cell is
// taken (the question about unsaved changes then asks about it, and the keeping answer shows
// it in the cell) or refused in its rule's words before anything is asked or saved; the
// company setup's Main Menu saves it with the rest.
TEST(OpenEntryExitsOfEditorsTest, EveryExitEndsTheOpenEntryBeforeItAsksOrSaves) {
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  MDIForm1& frame = look.Frame();
  const auto menu = [] { return Forms::Show<frmMAIN>(); };
  const auto closeBox = ScreenExit{"the screen's close box", [](Form* s) { s->close(); }, "", 0, 0};
  const auto mainCloseBox = [&frame](const char* question, int keep, int leave) {
    return ScreenExit{"the main window's close box", [&frame](Form*) { EXPECT_FALSE(frame.close()); }, question, keep,
                      leave};
  };
  const auto asking = [](ScreenExit e, const char* question, int keep, int leave) {
    e.question = question;
    e.keep = keep;
    e.leave = leave;
    return e;
  };
  const auto historyCell = [](WorkbookGrid& book) {
    book.UserSelectSheet(2);
    return UserCellOf{2, PeriodRow(book, "1/31/2014"), MapCol(ColCurrentYearCost)};
  };
  const auto historyExits = [&] {
    return std::vector<ScreenExit>{
        {"Main Menu", [](Form* s) { Press(static_cast<PoolHistoryForm*>(s)->MainMenuButton); }, kUnsavedHistoryTitle,
         vbCancel, vbNo},
        asking(closeBox, kUnsavedHistoryTitle, vbCancel, vbNo),
        mainCloseBox(kUnsavedHistoryTitle, vbCancel, vbNo),
        {"Historical Data Edit > View Only Mode",
         [](Form* s) { static_cast<PoolHistoryForm*>(s)->ViewOnlyMode->trigger(); }, "", 0, 0, true},
    };
  };
  const EntryScreen screens[] = {
      {"the company setup",
       [&] {
         test_support::RecordingDialogs any;
         menu()->Command3_Click();
         return static_cast<Form*>(Forms::Find<FrmCoInfoA>());
       },
       [](Form* s) { return static_cast<FrmCoInfoA*>(s)->F1Book1; },
       [](WorkbookGrid&) { return UserCellOf{kPoolsSheet, 1, 1}; },
       "0110 TOOLS", "0110 TOOLS", "",
       {asking(closeBox, "COMPANY SETUP NOT SAVED", vbNo, vbYes),
        mainCloseBox("COMPANY SETUP NOT SAVED", vbNo, vbYes),
        {"Edit > IPIC Method Settings", [](Form* s) { static_cast<FrmCoInfoA*>(s)->mnuIpicSettings->trigger(); },
         "COMPANY SETUP NOT SAVED", vbNo, vbYes},
        // Last: it saves the entry.
        {"Main Menu", [](Form* s) { Press(static_cast<FrmCoInfoA*>(s)->cmdContinuea); }, "", 0, 0}}},
      {"Report 16's Edit Data Mode",
       [&] {
         test_support::RecordingDialogs any;
         menu()->Command16_Click();  // Input/Edit Historical Data
         return static_cast<Form*>(Forms::Find<frmRpt16>());
       },
       [](Form* s) { return static_cast<PoolHistoryForm*>(s)->Grid(); }, historyCell, "2,222", "2222", "22x",
       historyExits()},
      {"Report 15's editor",
       [&]() -> Form* {
         test_support::RecordingDialogs any;
         menu()->Command30_Click();
         frm15Year* year = Forms::Find<frm15Year>();
         if (year == nullptr) return nullptr;
         year->Command1_Click();
         frmrpt15* report = Forms::Find<frmrpt15>();
         if (report != nullptr) report->EditDataMode->trigger();
         return report;
       },
       [](Form* s) { return static_cast<PoolHistoryForm*>(s)->Grid(); }, historyCell, "2,222", "2222", "22x",
       historyExits()},
      {"the IPIC data input screen",
       [&] {
         test_support::RecordingDialogs any;
         any.file = folder + "IPICDataInput2017.xlsx";
         menu();
         return static_cast<Form*>(static_cast<frmIpicData*>(app_test::ShowIpicDataInputToLoad()));
       },
       [](Form* s) { return static_cast<frmIpicData*>(s)->F1Book1; },
       [](WorkbookGrid&) { return UserCellOf{1, 9, 3}; }, "4321", "4321", "",
       {{"Exit", [](Form* s) { Press(static_cast<frmIpicData*>(s)->Command4); }, "IPIC DATA INPUT SHEET NOT SAVED",
         vbCancel, vbNo},
        {"Load Different File", [](Form* s) { Press(static_cast<frmIpicData*>(s)->Command1); },
         "IPIC DATA INPUT SHEET NOT SAVED", vbCancel, vbNo},
        {"File > Exit", [](Form* s) { FileMenuEntry(s, "E&xit")->trigger(); }, "IPIC DATA INPUT SHEET NOT SAVED",
         vbCancel, vbNo},
        {"File > Open", [](Form* s) { FileMenuEntry(s, "&Open")->trigger(); }, "IPIC DATA INPUT SHEET NOT SAVED",
         vbCancel, vbNo},
        asking(closeBox, "IPIC DATA INPUT SHEET NOT SAVED", vbCancel, vbNo),
        mainCloseBox("IPIC DATA INPUT SHEET NOT SAVED", vbCancel, vbNo)}},
  };

  for (const EntryScreen& s : screens) {
    // What the company's files hold for the cell, as the screen shows it.
    String held;
    {
      Form* screen = s.open();
      ASSERT_NE(screen, nullptr) << s.name;
      WorkbookGrid& book = s.view(screen)->Book();
      const UserCellOf cell = s.cell(book);
      ASSERT_GT(cell.row, 0) << s.name;
      held = HeldEntry(book, cell);
      ASSERT_NE(held, s.takenAs) << s.name;
      test_support::RecordingDialogs any;
      Forms::UnloadAll();
    }
    const auto shownOnReopening = [&] {
      Form* again = s.open();
      if (again == nullptr) return String("(not opened)");
      WorkbookGrid& book = s.view(again)->Book();
      const String shown = HeldEntry(book, s.cell(book));
      test_support::RecordingDialogs any;
      Forms::UnloadAll();
      return shown;
    };
    for (const ScreenExit& exit : s.exits) {
      for (const bool taken : {false, true}) {
        const String entry = taken ? s.taken : s.refused;
        if (entry.empty()) continue;
        SCOPED_TRACE(std::string(s.name) + ", " + exit.name + ", \"" + entry + "\" typed");
        Form* screen = s.open();
        ASSERT_NE(screen, nullptr);
        QPointer<Form> alive(screen);
        GridView* view = s.view(screen);
        ASSERT_NE(view, nullptr);
        WorkbookGrid& book = view->Book();
        const UserCellOf cell = s.cell(book);
        book.SetSelection(cell.row, cell.col, cell.row, cell.col);
        book.PlaceActiveCell(cell.row, cell.col);
        view->Sync();
        view->setFocus();
        QTest::keyClicks(view, ToQString(entry));
        ASSERT_TRUE(view->IsEditing());  // typed, not ended
        ScriptedDialogs dialogs;
        if (!taken) dialogs.ExpectMsgBox(kGridEntryRefusedTitle, TextMatch::Contains(entry), vbOK);
        const bool asks = taken && *exit.question != '\0' && !exit.staysOnScreen;
        if (asks) dialogs.ExpectMsgBox(exit.question, TextMatch::Any(), exit.keep);
        exit.take(screen);
        QApplication::processEvents();
        EXPECT_EQ(dialogs.Remaining(), 0u);
        if (asks) {
          // The keeping answer holds the screen with the entry taken.
          ASSERT_TRUE(alive && screen->IsLoaded());
          EXPECT_FALSE(view->IsEditing());
          EXPECT_EQ(HeldEntry(book, cell), s.takenAs);
          // The leaving answer lets it go, and the files keep what they held.
          dialogs.ExpectMsgBox(exit.question, TextMatch::Any(), exit.leave);
          exit.take(screen);
          QApplication::processEvents();
          EXPECT_EQ(dialogs.Remaining(), 0u);
          EXPECT_FALSE(alive && screen->IsLoaded());
        } else if (exit.staysOnScreen) {
          ASSERT_TRUE(alive && screen->IsLoaded());
          EXPECT_FALSE(view->IsEditing());
          EXPECT_EQ(HeldEntry(book, cell), taken ? s.takenAs : held);
          if (taken) {
            const ScreenExit& out = s.exits.front();
            dialogs.ExpectMsgBox(out.question, TextMatch::Any(), out.leave);
            out.take(screen);
            QApplication::processEvents();
            EXPECT_EQ(dialogs.Remaining(), 0u);
          }
        }
        dialogs.Verify();
        {
          test_support::RecordingDialogs any;
          Forms::UnloadAll();
        }
        // Saved with the entry taken; else the files as they were.
        EXPECT_EQ(shownOnReopening(), taken && !asks && !exit.staysOnScreen ? s.takenAs : held);
      }
    }
  }
}

// The UNICAP rates screen of LakesideStores left hidden by File > Save File, or by No to the
// blank sheet's question with its rates deleted and unsaved, and the main menu's "Select
// different company": the unsaved sheet is asked about (No keeps the company and its main
// menu, Yes lets the sheet go, the file as it was); HarborHardware's UNICAP rates screen then
// shows HarborHardware's sheet, never the one of the company before.
class CompanyChangeExitsTest : public app_test::SampleCompaniesTest {
 protected:
  // The company selection, once the start screen's search has handed over.
  frmCoSelect* List() {
    if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
    QApplication::processEvents();
    return Forms::Find<frmCoSelect>();
  }
  frmMAIN* Open(frmCoSelect* list, const String& folder) {
    for (std::size_t i = 0; i < list->TreeItems().size(); ++i)
      if (list->TreeItems()[i].text.rfind(folder + " - ", 0) == 0) list->SelectTreeItem(static_cast<int>(i));
    list->Command1_Click();
    return Forms::Find<frmMAIN>();
  }
  std::string Rates(const char* company) const {
    return ReadFileBytes((root_ / "data" / company / "uccrates.xlp").string(), 1 << 24);
  }
};

TEST_F(CompanyChangeExitsTest, TheScreensOfTheCompanyBeforeGoFirst) {
  Forms::Get<frmCopyR>();  // the start screen, which searches the data folder
  for (const bool unsaved : {false, true}) {
    SCOPED_TRACE(unsaved ? "rates deleted, not saved" : "a rate saved by File > Save File");
    ScriptedDialogs dialogs;
    frmCoSelect* list = List();
    ASSERT_NE(list, nullptr);
    frmMAIN* menu = Open(list, "LakesideStores");
    ASSERT_NE(menu, nullptr);
    const String lakeside = g.CompanyName;
    menu->Command7_Click();  // UNICAP Rates
    frmUCC* ucc = Forms::Find<frmUCC>();
    ASSERT_NE(ucc, nullptr);
    GridView* view = ucc->Grid();
    WorkbookGrid& book = view->Book();
    const std::string before = Rates("LakesideStores");
    if (unsaved) {
      book.SetSelection(5, 2, book.MaxRow(), book.MaxCol());
      view->Sync();
      QTest::keyClick(view, Qt::Key_Delete);
      ASSERT_TRUE(ucc->Dirty());
      dialogs.ExpectMsgBox("BLANK SHEET TO BE SAVED!", TextMatch::Any(), vbNo);
      ucc->Command1_Click();  // Exit and Save, the blank sheet not saved
    } else {
      book.SetSelection(9, 2, 9, 2);
      book.PlaceActiveCell(9, 2);
      view->Sync();
      QTest::keyClicks(view, QStringLiteral("0.08"));
      QTest::keyClick(view, Qt::Key_Return);
      FileMenuEntry(ucc, "&Save File")->trigger();
    }
    ASSERT_TRUE(Forms::IsLoaded<frmUCC>());
    ASSERT_FALSE(ucc->Visible());
    if (unsaved) {
      dialogs.ExpectMsgBox(kExitQuestionTitle, TextMatch::Any(), vbNo);
      dialogs.ExpectMsgBox("COMPANY SELECTION", TextMatch::Contains("the change to another company was not started"),
                           vbOK);
      menu->Command6_Click();  // Select different company
      EXPECT_EQ(dialogs.Remaining(), 0u);
      EXPECT_EQ(Forms::Find<frmMAIN>(), menu);  // the company and its main menu stay
      EXPECT_TRUE(Forms::IsLoaded<frmUCC>());
      EXPECT_EQ(g.CompanyName, lakeside);
      dialogs.ExpectMsgBox(kExitQuestionTitle, TextMatch::Any(), vbYes);
    }
    menu->Command6_Click();
    EXPECT_EQ(dialogs.Remaining(), 0u);
    EXPECT_FALSE(Forms::IsLoaded<frmUCC>());
    EXPECT_EQ(Rates("LakesideStores") == before, unsaved);
    list = Forms::Find<frmCoSelect>();
    ASSERT_NE(list, nullptr);
    menu = Open(list, "HarborHardware");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(g.CompanyName, lakeside);
    menu->Command7_Click();
    ucc = Forms::Find<frmUCC>();
    ASSERT_NE(ucc, nullptr);
    EXPECT_EQ(ucc->Caption(), "UNICAP RATES SCREEN FOR " + g.CompanyName);
    EXPECT_EQ(ucc->Book().NumberRC(9, 2), 0);  // HarborHardware has no UNICAP rates
    ucc->Command2_Click();                      // Exit and Don't Save
    dialogs.Verify();
    menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    menu->Command6_Click();
  }
}

}  // namespace
}  // namespace tw
