// Pictures of entries the grids keep as typed or refuse, as a user meets them under the real X
// server: the IPIC pool numbers screen refusing "2.6" typed, pasted with Ctrl+V and with
// Edit > Paste; a new company's pools sheet keeping the pool name "0110" and the BLS group
// "0120" through the save and the next opening; the batch workbook keeping "0110" in a column
// its run reads and refusing an entry in one it does not; the consolidation periods taking no
// entry. Keys and clicks go through the X server; every message box is pictured as it shows
// and answered. Taken only when TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/basic/strings.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/frm18SYr.h"
#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/test_files.h"
#include "tests/xcb/click_cell.h"
#include "tests/xcb/pictured_boxes_look.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::BoxSeen;
using test_support::Click;
using test_support::ClickFromLoop;
using test_support::TypeKeys;

class TypedEntriesShots : public test_support::PicturedBoxesLook {
 protected:
  // The ways a user puts an entry into a cell.
  enum class Door { kTyped, kKeyPaste, kMenuPaste };
  static const char* DoorName(Door d) {
    return d == Door::kTyped ? "typed" : d == Door::kKeyPaste ? "ctrl-v" : "edit-paste";
  }
  // `entry` put into the cell of `view` by `door`: clicked, then typed and ended by Enter, or
  // pasted with Ctrl+V, or with the screen's Edit > Paste.
  static void Enter(Form* form, GridView* view, Long row, Long col, const char* entry, Door door) {
    QWindow* w = nullptr;
    test_support::ClickCellToType(view, row, col, &w);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    if (door == Door::kTyped) {
      TypeKeys(w, entry);
      QTest::keyClick(w, Qt::Key_Return);
      return;
    }
    CurrentGridClipboard().SetText(String(entry) + "\r\n");
    if (door == Door::kKeyPaste) {
      QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
      return;
    }
    QAction* paste = nullptr;
    for (QMenu* menu : form->Menus())
      if (menu->title() == QStringLiteral("&Edit"))
        for (QAction* a : menu->actions())
          if (a->text() == QStringLiteral("&Paste")) paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
  }
};

// The IPIC pool numbers screen from the IPIC menu: "2.6" typed, pasted with Ctrl+V and pasted
// with Edit > Paste into pool number cell B1 is refused in one box naming the entry, the cell
// and its category, and the cell keeps the number it held.
TEST_F(TypedEntriesShots, PoolNumbersRefuseTwoPointSixByEveryDoor) {
  ASSERT_NO_FATAL_FAILURE(Open("HarborHardware", DateSerial(2017, 2, 1)));
  frmMAIN* main = ShowMainMenu();
  ASSERT_NE(main, nullptr);
  frmIpicMenu* ipic = PressIpic(main);
  ASSERT_NE(ipic, nullptr);
  Click(ipic->Command4);  // IPIC POOLING METHOD POOL NUMBER ASSIGNMENTS
  frmIpicPoolNo* screen = Forms::Find<frmIpicPoolNo>();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->Book();
  const String held = book.TextRC(1, 2);
  const String category = book.TextRC(1, 1);
  for (const Door door : {Door::kTyped, Door::kKeyPaste, Door::kMenuPaste}) {
    SCOPED_TRACE(DoorName(door));
    const std::string picture = std::string("pool-numbers-2-6-") + DoorName(door);
    Name(picture);
    const std::size_t from = Said();
    ASSERT_NO_FATAL_FAILURE(Enter(screen, screen->Grid(), 1, 2, "2.6", door));
    const BoxSeen box = OneBoxTitled(kGridEntryRefusedTitle, from);
    EXPECT_NE(box.text.find("The pool number \"2.6\" in cell B1, row 1 (" + category +
                            ") of sheet \"CPI\", is not a whole number from 0 to 150 written in digits; the cell "
                            "keeps its value."),
              String::npos)
        << box.text;
    EXPECT_EQ(Said(), from + 1);
    EXPECT_FALSE(screen->Grid()->IsEditing());
    EXPECT_EQ(book.TextRC(1, 2), held);
    EXPECT_TRUE(look_->Shot(picture + "-after.png"));
  }
}

// A new company set up with keys: the pool name "0110" and the BLS group "0120" typed into its
// pools sheet are kept as typed, in the setup file the Main Menu button saves and on the pools
// sheet of the company setup opened again from the main menu.
TEST_F(TypedEntriesShots, ANewCompanysPoolsSheetKeepsWhatWasTyped) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2017, 3, 1)));
  const fs::path folder = fs::path(g.HoldSysInfoData) / "NEWCO";
  fs::create_directories(folder);
  g.DiskDriveDefault = g.WherePath = folder.string() + "/";
  g.CompanyName.clear();
  g.PeriodsClosed = 0;
  ShowCompanySetupForNewCompany();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  QWindow* w = setup->window()->windowHandle();
  QTest::mouseClick(setup->CiInf60, Qt::LeftButton, Qt::NoModifier, setup->CiInf60->rect().center());
  TypeKeys(w, "Zero Lead Supply");
  QTest::mouseClick(setup->CiInf61, Qt::LeftButton, Qt::NoModifier, setup->CiInf61->rect().center());
  TypeKeys(w, "1");
  QTest::keyClick(w, Qt::Key_Tab);
  GridView* view = setup->findChild<GridView*>();
  ASSERT_NE(view, nullptr);
  WorkbookGrid& sheets = setup->Book();
  struct Typed {
    Long row, col;
    const char* entry;
  };
  for (const Typed& t : {Typed{1, 1, "0110"}, Typed{1, 2, "0120"}, Typed{2, 1, "Hardware"}}) {
    SCOPED_TRACE(t.entry);
    QWindow* cellWindow = nullptr;
    test_support::ClickCellToType(view, t.row, t.col, &cellWindow);
    ASSERT_FALSE(HasFatalFailure());
    TypeKeys(cellWindow, t.entry);
    QTest::keyClick(cellWindow, Qt::Key_Return);
    EXPECT_EQ(sheets.TextRC(t.row, t.col), t.entry);
    // Shown as text is, at the left of its cell, the BLS group "0120" too.
    EXPECT_EQ(GridView::EffectiveHAlign(sheets.CurrentSheetData().Cell(t.row, t.col), sheets.CellStyle(t.row, t.col)), kHAlignLeft);
  }
  EXPECT_TRUE(look_->Shot("new-company-pools-typed.png"));
  Click(setup->Command3);  // on to the periods sheet
  ASSERT_EQ(sheets.Sheet(), kPeriodsSheet);
  for (const Typed& t : {Typed{1, 1, "12/31/2023"}, Typed{2, 1, "12/31/2024"}}) {
    QWindow* cellWindow = nullptr;
    test_support::ClickCellToType(view, t.row, t.col, &cellWindow);
    ASSERT_FALSE(HasFatalFailure());
    TypeKeys(cellWindow, t.entry);
    QTest::keyClick(cellWindow, Qt::Key_Return);
  }
  for (const Long col : {2, 3}) {  // period 1 the base period of both pools
    view->Sync();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(1, col).center());
  }
  EXPECT_TRUE(look_->Shot("new-company-periods-typed.png"));
  Name("new-company-saved");
  const std::size_t from = Said();
  ClickFromLoop(setup->cmdContinuea);  // Main Menu: the setup saved
  for (std::size_t i = from; i < Said(); ++i) ADD_FAILURE() << "a box: " << said_[i].title << ": " << said_[i].text;
  frmMAIN* main = Forms::Find<frmMAIN>();
  ASSERT_NE(main, nullptr);
  const std::string saved = ReadFileBytes((folder / "coinfow.dat").string());
  // Pool 1's line: its name, then its BLS group in the group's columns.
  const std::size_t pool1 = saved.find("\r\n1   0110 ");
  ASSERT_NE(pool1, std::string::npos) << saved;
  const std::string line = saved.substr(pool1 + 2, saved.find("\r\n", pool1 + 2) - pool1 - 2);
  EXPECT_EQ(RTrim(line).substr(RTrim(line).size() - 5), " 0120") << line;
  ASSERT_TRUE(ReadCompanySetup().ok);  // the next opening's read
  EXPECT_EQ(RTrim(g.PoolName(1)), "0110");
  ClickFromLoop(main->Command3);  // Company Setup again
  setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->Book().TextRC(1, 1), "0110");
  EXPECT_TRUE(look_->Shot("new-company-pools-reopened.png"));
}

// The batch workbook's grid (Run Projections) and the consolidation periods: "0110" typed or
// pasted into the batch's folder suffix column is kept as typed; "5%" in its column the run
// never reads, and any entry in the consolidation periods, is refused in a box naming the cell
// and why, typed or pasted alike, the cell keeping what it held.
TEST_F(TypedEntriesShots, TheBatchAndTheConsolidationPeriodsTakeOnlyWhatTheyRead) {
  ASSERT_NO_FATAL_FAILURE(Open("LakesideStores", DateSerial(2018, 6, 1)));
  struct Entry {
    Long row, col;
    const char* entry;
    const char* refusal;  // "" kept as typed
  };
  struct Screen {
    const char* name;
    std::function<Form*()> open;
    std::function<GridView*(Form*)> view;
    std::vector<Entry> entries;
  };
  const Screen screens[] = {
      {"batch",
       [] {
         frmFlem* batch = Forms::Show<frmFlem>();
         if (batch != nullptr) Click(batch->Command3);  // Run Projections: the workbook's grid
         return static_cast<Form*>(batch);
       },
       [](Form* f) { return static_cast<frmFlem*>(f)->F1Book1View; },
       {{4, 1, "0110", ""}, {4, 5, "5%", "its column takes no typed or pasted entry"}}},
      {"consolidation-periods", [] { return static_cast<Form*>(Forms::Show<frm18SYr>()); },
       [](Form* f) { return static_cast<frm18SYr*>(f)->F1Book1; },
       {{1, 6, "12/31/2016", "the periods are chosen with the year options"}}},
  };
  for (const Screen& screen : screens) {
    Form* form = screen.open();
    ASSERT_NE(form, nullptr);
    GridView* view = screen.view(form);
    ASSERT_NE(view, nullptr);
    WorkbookGrid& book = view->Book();
    for (const Door door : {Door::kTyped, Door::kKeyPaste, Door::kMenuPaste}) {
      for (const Entry& e : screen.entries) {
        SCOPED_TRACE(std::string(screen.name) + ", " + DoorName(door) + ", " + e.entry);
        const std::string picture = std::string(screen.name) + "-" + GridColumnLetters(e.col) +
                                    std::to_string(e.row) + "-" + DoorName(door);
        const String held = book.EntryRC(e.row, e.col);
        Name(picture);
        const std::size_t from = Said();
        ASSERT_NO_FATAL_FAILURE(Enter(form, view, e.row, e.col, e.entry, door));
        EXPECT_FALSE(view->IsEditing());
        if (*e.refusal == '\0') {
          EXPECT_EQ(Said(), from);
          EXPECT_EQ(book.TextRC(e.row, e.col), e.entry);
          continue;
        }
        EXPECT_EQ(book.EntryRC(e.row, e.col), held);
        // Told by every door in the same words, a column that takes no entry at all included.
        EXPECT_EQ(Said(), from + 1);
        const BoxSeen box = OneBoxTitled(kGridEntryRefusedTitle, from);
        EXPECT_NE(box.text.find("The entry \"" + std::string(e.entry) + "\" in cell " + GridColumnLetters(e.col) +
                                std::to_string(e.row) + " is not taken"),
                  String::npos)
            << box.text;
        EXPECT_NE(box.text.find(e.refusal), String::npos) << box.text;
      }
    }
    EXPECT_TRUE(look_->Shot(std::string(screen.name) + "-after-entries.png"));
    Forms::UnloadAll();
  }
}

}  // namespace
}  // namespace tw
