// Pictures of figures typed with real keys under the X server, for looking at by eye, with
// what each shows asserted: the history editors' Calculate on a figure typed into a computed
// column (HarborHardware, pool 1), a UNICAP rate typed on the rates screen and read back after
// Exit and Save (LakesideStores), and the pool cost complements screen taking or refusing a
// complement, opened on a workbook of the program's folder; and, under custom layer prices,
// a LIFO cost complement typed into Report 16's editor and saved, read back against the
// same entry closed. Every message box is the real one, pictured as it shows and answered. Taken only when TW_SHOTS_DIR names the folder to
// write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input/logic/cell_entry_reading.h"
#include "input/logic/poolcc_sheet.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/history_rules.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/pool_history.h"
#include "tests/xcb/click_cell.h"
#include "tests/support/run_until_idle.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The real message boxes, each pictured (the whole screen) as it shows, its title and text
// noted, and answered with the button `answers` gives for a title containing the key (OK or
// the box's default button otherwise). A file dialog is not expected here.
class PicturedBoxes : public QtDialogService {
 public:
  struct Box {
    String title, text;
  };
  std::vector<Box> boxes;
  std::map<String, int> answers;
  std::string picture;  // the next box's picture's name, without ".png"; "" takes none

  // The text of the one box noted since `from` whose title is `title` (a failure and ""
  // when there is not exactly one).
  String OneSince(size_t from, const String& title) const {
    std::vector<String> found;
    for (size_t i = from; i < boxes.size(); ++i)
      if (boxes[i].title == title) found.push_back(boxes[i].text);
    if (found.size() != 1) {
      ADD_FAILURE() << found.size() << " boxes titled " << title << " among " << boxes.size() - from;
      return String();
    }
    return found[0];
  }

  void SetShots(const fs::path& shots) { shots_ = shots; }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    // The box runs its own event loop: it is met there, as the user meets it.
    QTimer::singleShot(0, [this] { Meet(); });
    return QtDialogService::DoMsgBox(prompt, buttons, title);
  }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    ADD_FAILURE() << "a file dialog was not expected: " << request.title;
    return FileDialogResult::Cancelled();
  }

 private:
  void Meet() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      QTimer::singleShot(10, [this] { Meet(); });  // not up yet: looked for on the next turn
      return;
    }
    if (!QTest::qWaitForWindowExposed(box)) ADD_FAILURE() << "a message box was never shown";
    test_support::RunUntilIdle();
    const String title = FromQString(box->windowTitle());
    boxes.push_back({title, FromQString(box->text())});
    if (!picture.empty()) {
      const std::string name = picture + ".png";
      picture.clear();
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((shots_ / name).string()));
    }
    QAbstractButton* button = box->defaultButton();
    for (const auto& [key, answer] : answers)
      if (title.find(key) != String::npos) button = box->button(StandardButtonOf(answer));
    if (button != nullptr) {
      button->click();
    } else {
      box->accept();
    }
  }

  fs::path shots_;
};

// Types `text` into the window as a keyboard does: Shift goes down before a shifted symbol
// and up after it.
void TypeKeys(QWindow* w, const char* text) {
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    const bool shifted = (c >= 'A' && c <= 'Z') || std::strchr("()$%+!&*", c) != nullptr;
    if (shifted) QTest::keyPress(w, Qt::Key_Shift);
    QTest::keyClick(w, c, shifted ? Qt::ShiftModifier : Qt::NoModifier);
    if (shifted) QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier);
  }
}

// A sample company read from a copy, the program folder current, the main window shown and
// the real message boxes pictured.
class TypedFiguresShots : public ::testing::Test {
 protected:
  void Open(const char* company, DateTime today) {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    shots_ = dir;
    look_.emplace(dir, company, today);
    ASSERT_TRUE(look_->CompanyRead());
    boxes_.SetShots(shots_);
    restore_.emplace(&boxes_);
    RegisterProgramScreens();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&look_->Frame()));
  }
  void TearDown() override {
    Forms::UnloadAll();
    restore_.reset();
    look_.reset();
  }

  frmMAIN* MainMenu() {
    frmMAIN* menu = Forms::Find<frmMAIN>();
    if (menu == nullptr) menu = Forms::Show<frmMAIN>();
    test_support::RunUntilIdle();
    return menu;
  }
  // A click of the mouse on a button, as the user presses it.
  static void Press(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << FromQString(button->text());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A click on an entry of the main window's menu bar (the active screen's menus).
  void ClickMenuBar(QAction* action) {
    test_support::RunUntilIdle();
    QMenuBar* bar = look_->Frame().menuBar();
    const QRect at = bar->actionGeometry(action);
    ASSERT_FALSE(at.isEmpty()) << FromQString(action->text()) << " is not on the menu bar";
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at.center());
  }

  // Clicks the cell of `view` (scrolled to it first, as the user scrolls), types `text` with
  // the keys and ends the entry with Enter. The entry as the editor held it before Enter is
  // checked, and pictured as `typing` when one is named.
  void TypeIntoCell(GridView* view, Long row, Long col, const char* text, const std::string& typing = "") {
    SCOPED_TRACE(std::string("typing \"") + text + "\"");
    QPointer<GridView> alive(view);
    WorkbookGrid& book = view->Book();
    book.PlaceActiveCell(row, col);
    book.ScrollToActiveCell();
    view->Sync();
    test_support::RunUntilIdle();
    QWindow* w = nullptr;
    test_support::ClickCellToType(view, row, col, &w);
    ASSERT_FALSE(HasFatalFailure());
    TypeKeys(w, text);
    ASSERT_TRUE(alive);
    ASSERT_TRUE(view->IsEditing());
    EXPECT_EQ(view->Editor()->text(), QString::fromLatin1(text));
    if (!typing.empty()) {
      EXPECT_TRUE(Shot(typing));
    }
    QTest::keyClick(w, Qt::Key_Return);
    ASSERT_TRUE(alive);
    test_support::RunUntilIdle();
  }

  bool Shot(const std::string& name) { return look_->Shot(name); }
  static Long RowOf(const WorkbookGrid& book, Long col, Long from, const String& label) {
    for (Long r = from; r <= book.MaxRow(); ++r)
      if (Trim(book.TextRC(r, col)) == label) return r;
    ADD_FAILURE() << "no row labelled " << label;
    return from;
  }
  static Long ColumnOf(const WorkbookGrid& book, Long row, const String& heading) {
    for (Long c = 2; c <= book.MaxCol(); ++c)
      if (Trim(book.TextRC(row, c)) == heading) return c;
    ADD_FAILURE() << "no column headed " << heading;
    return 2;
  }
  static std::string Bytes(const String& file) { return ReadFileBytes(g.DiskDriveDefault + file); }

  // The company of `folder` (with its closing separator) read afresh into an emptied shared
  // state, the program and data folders kept.
  static void ReadCompanyAgain(const String& folder) {
    const String prog = g.HoldSysInfoProg;
    const String data = g.HoldSysInfoData;
    ResetSharedState();
    g.HoldSysInfoProg = prog;
    g.HoldSysInfoData = data;
    g.WherePath = g.DiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "look";
    ASSERT_TRUE(ReadCompanySetup().ok);
  }
  // Every figure of pool `pool`'s history as read from the company's files, in the order of
  // the record.
  static std::vector<double> PoolHistory(Integer pool) {
    g.CurrentPool = pool;
    EXPECT_TRUE(GetLapse().ok);
    return test_support::PoolHistoryFigures(pool);
  }

  fs::path shots_;
  std::optional<test_support::SampleCompanyLook> look_;
  PicturedBoxes boxes_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
};

// Report 16 opened for editing from the main menu on the stored layer history, one entry
// typed into pool 1's sheet, Calculate and Save New Data clicked on the menu bar, the report
// closed. A figure of a computed column the close works out for itself (a priced increase of
// 0.6 on the base row or a later one, an inventory at base of "." or 0) is listed as not
// taken, quoting it as typed, the row's LIFO inventory unchanged, and the history saved is the
// one stored; an inventory at base of 1,000,000 is taken, and its spellings save one history.
// The periods before the row keep their records but what stands of their layers.
TEST_F(TypedFiguresShots, HistoryEditorComputedFiguresTyped) {
  Open("HarborHardware", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  const std::string stored = Bytes("bhist.dat");
  struct Case {
    const char* shot;
    const char* period;
    Report16Column column;
    const char* typed;
    const char* calculated;  // what Calculate says it took instead; nullptr: taken
    const char* sameAs;      // the shot of a case whose saved history this one's equals; nullptr: the stored
  };
  const Case cases[] = {
      {"r16-base-priced-change-0.6", "12/31/2008", ColLayerChange, "0.6", "1,250,000", nullptr},
      {"r16-later-priced-change-0.6", "12/31/2010", ColLayerChange, "0.6", "60,769", nullptr},
      {"r16-inventory-at-base-dollar-plus", "12/31/2010", ColInventoryAtBase, "$+1000000", nullptr, ""},
      {"r16-inventory-at-base-plain", "12/31/2010", ColInventoryAtBase, "1000000", nullptr,
       "r16-inventory-at-base-dollar-plus"},
      {"r16-inventory-at-base-dot", "12/31/2012", ColInventoryAtBase, ".", "1,322,821", nullptr},
      {"r16-inventory-at-base-zero", "12/31/2012", ColInventoryAtBase, "0", "1,322,821", nullptr},
  };
  std::map<std::string, std::string> saved;  // by shot
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    if (Bytes("bhist.dat") != stored) {
      // The stored history put back, and the company opened again over it.
      AtomicWriteFile(g.DiskDriveDefault + "bhist.dat", stored);
      g.HoldGetCoinfoWhereFrom = "look";
      ASSERT_TRUE(ReadCompanySetup().ok);
    }
    Press(MainMenu()->Command16);  // Input/Edit Historical Data
    frmRpt16* report = Forms::Find<frmRpt16>();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->EditDataMode->isChecked());
    WorkbookGrid& book = report->Book();
    ASSERT_EQ(book.Sheet(), 1);
    const Long row = RowOf(book, 1, 7, c.period);
    const Long col = MapCol(c.column);
    const Long lifo = MapCol(ColLifoInventory);
    const String lifoBefore = book.TextRC(row, lifo);
    TypeIntoCell(report->Grid(), row, col, c.typed, std::string(c.shot) + "-typing.png");
    if (c.typed == std::string(".")) {
      EXPECT_EQ(book.NumberRC(row, col), 0);  // the column's rule reads "." as 0
      EXPECT_EQ(Trim(book.TextRC(row, col)), "0");
      EXPECT_TRUE(Shot(std::string(c.shot) + "-typed.png"));
    }

    const size_t before = boxes_.boxes.size();
    boxes_.picture = std::string(c.shot) + "-calculate-box";
    boxes_.answers[kLiquidationQuestionTitle] = vbYes;
    ClickMenuBar(report->Calculate);
    test_support::RunUntilIdle();
    ASSERT_TRUE(report->Editor().UnsavedHistory());
    if (c.calculated != nullptr) {
      const String said = boxes_.OneSince(before, kTypedFiguresReplacedTitle);
      EXPECT_NE(said.find(String(c.period) + ", " + HistoryColumnHeading(c.column) + ": typed " + c.typed +
                          ", calculated " + c.calculated),
                String::npos)
          << said;
      EXPECT_EQ(Trim(book.TextRC(row, col)), c.calculated);
      EXPECT_EQ(book.TextRC(row, lifo), lifoBefore);
    } else {
      for (size_t i = before; i < boxes_.boxes.size(); ++i)
        EXPECT_NE(boxes_.boxes[i].title, kTypedFiguresReplacedTitle) << boxes_.boxes[i].text;
      // Taken, it works the row's index out anew over the one the row showed: said.
      const String said = boxes_.OneSince(before, kFiguresFilledInTitle);
      EXPECT_NE(said.find(String(c.period) + ", " + HistoryColumnHeading(ColCurYrDeflatorIndex) +
                          ": showed 1.018000, worked out anew from the " + HistoryColumnHeading(c.column) + " typed " +
                          c.typed),
                String::npos)
          << said;
    }
    EXPECT_TRUE(Shot(std::string(c.shot) + "-calculated.png"));

    boxes_.picture.clear();
    boxes_.answers["already exists!"] = vbYes;  // the history saved over the stored one
    ClickMenuBar(report->SaveNewData);
    test_support::RunUntilIdle();
    EXPECT_FALSE(report->Editor().UnsavedHistory());
    Press(report->Command2);  // Main Menu
    test_support::RunUntilIdle();
    ASSERT_EQ(Forms::Find<frmRpt16>(), nullptr);

    const std::string now = Bytes("bhist.dat");
    saved[c.shot] = now;
    if (c.sameAs == nullptr) {
      EXPECT_TRUE(now == stored) << "the history saved is not the one stored";
    } else if (*c.sameAs == '\0') {
      EXPECT_FALSE(now == stored) << "the entry changed nothing";
    } else {
      EXPECT_TRUE(now == saved[c.sameAs]) << "spelt otherwise, the same figure saves another history";
    }
    // The periods before the row (the base period's on row 7) keep their inputs and figures;
    // only what stands of their layers follows a decrement taken from them.
    const Integer base = g.PoolBasePeriod(1);
    for (Long r = 7; r < row; ++r) {
      const long record = HistoryRecordNumber(HistoryFile::kBhist, 1, base, base + (r - 7));
      ASSERT_GT(record, 0);
      const size_t at = static_cast<size_t>(record - 1) * kLayerHistoryRecordSize;
      const size_t figures = static_cast<size_t>(LayerField::RemainingLayerAtBase);
      ASSERT_GE(now.size(), at + figures);
      EXPECT_TRUE(now.compare(at, figures, stored, at, figures) == 0) << "the record of row " << r << " changed";
    }
  }
}

// Report 15's editor once: Edit Data Mode ticked on its menu, a priced increase of 0.6 typed
// on the base row and Calculate clicked: listed as not taken, quoting it as typed.
TEST_F(TypedFiguresShots, Report15EditorComputedFigureTyped) {
  Open("HarborHardware", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  g.ReportSelector = 1;
  g.Report15SelectedPeriod = 0;
  OpenReport15Screen();
  frmrpt15* report = Forms::Find<frmrpt15>();
  ASSERT_NE(report, nullptr);
  ClickMenuBar(report->EditHD->menuAction());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(report->EditHD));
  QTest::mouseClick(report->EditHD, Qt::LeftButton, Qt::NoModifier,
                    report->EditHD->actionGeometry(report->EditDataMode).center());
  test_support::RunUntilIdle();
  ASSERT_TRUE(report->EditDataMode->isChecked());
  WorkbookGrid& book = report->Book();
  const Long row = RowOf(book, 1, 7, "12/31/2008");
  const Long col = MapCol(ColLayerChange);
  const String lifoBefore = book.TextRC(row, MapCol(ColLifoInventory));
  TypeIntoCell(report->Grid(), row, col, "0.6");
  const size_t before = boxes_.boxes.size();
  boxes_.picture = "r15-base-priced-change-0.6-calculate-box";
  ClickMenuBar(report->Calculate);
  test_support::RunUntilIdle();
  const String said = boxes_.OneSince(before, kTypedFiguresReplacedTitle);
  EXPECT_NE(said.find("12/31/2008, " + HistoryColumnHeading(ColLayerChange) + ": typed 0.6, calculated 1,250,000"),
            String::npos)
      << said;
  EXPECT_EQ(book.TextRC(row, MapCol(ColLifoInventory)), lifoBefore);
  EXPECT_TRUE(Shot("r15-base-priced-change-0.6-calculated.png"));
  // Left without saving: the question answered Yes, nothing is written.
  const std::string stored = Bytes("bhist.dat");
  boxes_.answers["NOT SAVED"] = vbYes;
  Press(report->Command2);
  test_support::RunUntilIdle();
  EXPECT_TRUE(Bytes("bhist.dat") == stored);
}

// The UNICAP rates screen from the main menu: pool 1's rate of 1/31/2017 typed "$+0.05" is
// kept as 0.05, a percentage is refused naming the pool and the period, the cell keeping
// 0.05; after Exit and Save the workbook holds 0.05 and the screen opened again shows it.
TEST_F(TypedFiguresShots, UnicapRateTypedKeptThroughSaveAndReopen) {
  Open("LakesideStores", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  Press(MainMenu()->Command7);  // UNICAP Rates
  frmUCC* screen = Forms::Find<frmUCC>();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->Book();
  const Long row = RowOf(book, 1, 5, "1/31/2017");
  const Long col = ColumnOf(book, 4, "Pool 1");
  ASSERT_NE(book.NumberRC(row, col), 0.05);  // the rate stored is another
  TypeIntoCell(screen->Grid(), row, col, "$+0.05");
  EXPECT_EQ(book.NumberRC(row, col), 0.05);
  EXPECT_NE(book.CellTypeRC(row, col), GridCellType::kText);
  const String shown = Trim(book.TextRC(row, col));
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(Shot("ucc-rate-dollar-plus-typed.png"));

  const size_t before = boxes_.boxes.size();
  boxes_.picture = "ucc-rate-percent-refused-box";
  TypeIntoCell(screen->Grid(), row, col, "5%");
  const String said = boxes_.OneSince(before, kEntryRefusedTitle);
  EXPECT_NE(said.find("\"5%\""), String::npos) << said;
  EXPECT_NE(said.find("Pool 1"), String::npos) << said;
  EXPECT_NE(said.find("1/31/2017"), String::npos) << said;
  EXPECT_EQ(book.NumberRC(row, col), 0.05);

  boxes_.picture.clear();
  Press(screen->Button(1));  // Exit and Save
  test_support::RunUntilIdle();
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  WorkbookGrid file;
  Integer type = 0;
  ReadWorkbook(file, g.DiskDriveDefault + "uccrates.xlp", type);
  EXPECT_EQ(file.NumberRC(row, col), 0.05);

  Press(MainMenu()->Command7);
  screen = Forms::Find<frmUCC>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Book().NumberRC(row, col), 0.05);
  EXPECT_EQ(Trim(screen->Book().TextRC(row, col)), shown);
  screen->Book().PlaceActiveCell(row, col);
  screen->Book().ScrollToActiveCell();
  EXPECT_TRUE(Shot("ucc-rate-reopened.png"));
}

// The UNICAP rates screen from the main menu, a rate typed and left open in its cell: the main
// window's close box ends the entry first and asks about it (No keeps the screen with the rate),
// and File > Exit clicked on the menu bar (the menu takes the focus from the open cell) saves it
// with the rest, as Enter would have ended it.
TEST_F(TypedFiguresShots, UnicapRateLeftOpenInItsCellIsEndedByTheExits) {
  Open("LakesideStores", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  Press(MainMenu()->Command7);  // UNICAP Rates
  frmUCC* screen = Forms::Find<frmUCC>();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& book = screen->Book();
  const Long row = RowOf(book, 1, 5, "1/31/2017");
  const Long col = ColumnOf(book, 4, "Pool 1");
  const auto typeLeftOpen = [&](const char* text) {
    book.PlaceActiveCell(row, col);
    book.ScrollToActiveCell();
    screen->Grid()->Sync();
    test_support::RunUntilIdle();
    QWindow* w = nullptr;
    test_support::ClickCellToType(screen->Grid(), row, col, &w);
    ASSERT_FALSE(HasFatalFailure());
    TypeKeys(w, text);
    ASSERT_TRUE(screen->Grid()->IsEditing());
  };

  typeLeftOpen("0.08");
  EXPECT_TRUE(Shot("ucc-rate-left-open.png"));
  size_t before = boxes_.boxes.size();
  boxes_.answers["Exit without saving file"] = vbNo;
  boxes_.picture = "ucc-rate-left-open-close-box-question";
  EXPECT_FALSE(look_->Frame().close());
  test_support::RunUntilIdle();
  boxes_.OneSince(before, "Exit without saving file");
  ASSERT_TRUE(Forms::IsLoaded<frmUCC>());
  EXPECT_FALSE(screen->Grid()->IsEditing());
  EXPECT_EQ(book.NumberRC(row, col), 0.08);

  typeLeftOpen("0.09");
  before = boxes_.boxes.size();
  QAction* fileMenu = nullptr;
  QAction* exit = nullptr;
  for (QMenu* menu : screen->Menus()) {
    if (menu->title() != QStringLiteral("&File")) continue;
    fileMenu = menu->menuAction();
    for (QAction* a : menu->actions())
      if (a->text() == QStringLiteral("E&xit")) exit = a;
  }
  ASSERT_NE(fileMenu, nullptr);
  ASSERT_NE(exit, nullptr);
  ClickMenuBar(fileMenu);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
  EXPECT_TRUE(screen->Grid()->IsEditing());  // the menu keeps the entry open
  EXPECT_TRUE(Shot("ucc-rate-left-open-file-menu.png"));
  QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(exit).center());
  test_support::RunUntilIdle();
  EXPECT_EQ(boxes_.boxes.size(), before);  // Exit and Save asks nothing
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  WorkbookGrid file;
  Integer type = 0;
  ReadWorkbook(file, g.DiskDriveDefault + "uccrates.xlp", type);
  EXPECT_EQ(file.NumberRC(row, col), 0.09);
}

// The pool cost complements screen, the company without poolcc.xlp and one in the program's
// folder: the screen names that workbook as it opens, before anything is the company's. Pool
// 1's complement of 1/31/2017 typed: a percentage, a bracketed figure or one above 1.5 is
// refused with the FIFO cost complement's rule, the cell keeping what it held; ".6" and
// "$0.6" are 0.6, which Exit and Save keeps in the company's own workbook.
TEST_F(TypedFiguresShots, PoolCostComplementsTyped) {
  Open("LakesideStores", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  SetShowIpicMenu([] {});
  WorkbookGrid theirs;  // as the screen saves one: the company's periods and pools
  BuildNewPoolCCSheet(theirs);
  for (Long r = 6; r <= 12; ++r) theirs.SetNumberRC(r, 2, 0.111);
  const String theirFile = JoinPath(g.HoldSysInfoProg, "poolcc.xlp");
  WriteWorkbook(theirs, theirFile);
  const String ours = g.DiskDriveDefault + "poolcc.xlp";
  ASSERT_FALSE(fs::exists(fs::path(ours)));

  boxes_.picture = "poolcc-from-program-folder-box";
  frmPoolCC* screen = ShowPoolCostComplements();
  ASSERT_NE(screen, nullptr);
  test_support::RunUntilIdle();
  const String named = boxes_.OneSince(0, "POOL COST COMPLEMENTS FROM ANOTHER FOLDER");
  EXPECT_NE(named.find(theirFile), String::npos) << named;
  EXPECT_FALSE(fs::exists(fs::path(ours)));
  EXPECT_TRUE(Shot("poolcc-opened.png"));

  WorkbookGrid& book = screen->Book();
  const Long row = RowOf(book, 1, 6, "1/31/2017");
  const Long col = ColumnOf(book, 5, "Pool 1");
  const double held = book.NumberRC(row, col);
  struct Entry {
    const char* typed;
    const char* shot;  // of the refusal; nullptr: taken as 0.6
  };
  const Entry entries[] = {{"60%", "poolcc-percent-refused-box"},
                           {"(0.6)", "poolcc-bracketed-refused-box"},
                           {"3.6", "poolcc-above-rule-refused-box"},
                           {".6", nullptr},
                           {"$0.6", nullptr}};
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.typed);
    const size_t before = boxes_.boxes.size();
    boxes_.picture = e.shot != nullptr ? e.shot : "";
    if (e.shot == nullptr) book.SetNumberRC(row, col, held);  // the entry finds the cell as opened
    TypeIntoCell(screen->Grid(), row, col, e.typed);
    if (e.shot != nullptr) {
      const String said = boxes_.OneSince(before, kEntryRefusedTitle);
      EXPECT_NE(said.find(String("\"") + e.typed + "\""), String::npos) << said;
      EXPECT_NE(said.find("Pool 1"), String::npos) << said;
      EXPECT_NE(said.find("1/31/2017"), String::npos) << said;
      EXPECT_NE(said.find("A FIFO cost complement is the cost of the inventory over its retail value"), String::npos)
          << said;
      EXPECT_EQ(book.NumberRC(row, col), held);
    } else {
      EXPECT_EQ(boxes_.boxes.size(), before);
      EXPECT_EQ(book.NumberRC(row, col), 0.6);
    }
  }
  EXPECT_TRUE(Shot("poolcc-dollar-taken.png"));

  boxes_.picture.clear();
  Press(screen->Button(2));  // Exit and Save
  test_support::RunUntilIdle();
  ASSERT_FALSE(Forms::IsLoaded<frmPoolCC>());
  WorkbookGrid file;
  Integer type = 0;
  ReadWorkbook(file, ours, type);
  EXPECT_EQ(file.NumberRC(row, col), 0.6);
  // Opened again, the company's own workbook is taken without a word.
  const size_t before = boxes_.boxes.size();
  screen = ShowPoolCostComplements();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(boxes_.boxes.size(), before);
  EXPECT_EQ(screen->Book().NumberRC(row, col), 0.6);
  SetShowIpicMenu(nullptr);
}

// LakesideStores under custom layer prices (method 4), Report 16 opened for editing from the
// main menu, pool 4's tab clicked and a LIFO cost complement of 0.5 typed on its base row or
// on a later row, then Calculate and Save New Data clicked on the menu bar. The period's
// layer is priced at the complement typed, the LIFO inventory is the sum of the standing
// layers (no word of layers that do not add up, on the sheet or in a box) and the history
// is saved; read back, the pool's history is the one the same complement gives closed:
// from the row's period on over the stored history, or after the base period over the base
// period as saved.
TEST_F(TypedFiguresShots, UnderCustomPricesATypedComplementPricesItsLayerAsACloseDoes) {
  Open("LakesideStores", DateSerial(2017, 3, 1));
  if (HasFatalFailure() || IsSkipped()) return;
  g.LayerPricingMethod = DualCustom;
  ASSERT_TRUE(WriteCompanySetup().ok);
  const String company = g.DiskDriveDefault;
  const fs::path companyDir(company);
  const fs::path storedDir = fs::path(g.HoldSysInfoData) / "stored";
  const fs::path closedDir = fs::path(g.HoldSysInfoData) / "closed";
  fs::copy(companyDir, storedDir);
  ReadCompanyAgain(company);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(g.LayerPricingMethod, DualCustom);
  const Integer pool = 4;
  struct Case {
    const char* shot;
    const char* period;
    const char* typed;
    double complement;  // the same entered in the period's inputs and closed
  };
  const Case cases[] = {
      {"m4-pool4-base-complement-0.5", "1/31/2011", "0.5", 0.5},
      {"m4-pool4-middle-complement-0.5", "1/31/2013", "0.5", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    // The stored company, read again.
    fs::remove_all(companyDir);
    fs::copy(storedDir, companyDir);
    ReadCompanyAgain(company);
    ASSERT_FALSE(HasFatalFailure());

    Press(MainMenu()->Command16);  // Input/Edit Historical Data
    frmRpt16* report = Forms::Find<frmRpt16>();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(report->EditDataMode->isChecked());
    WorkbookGrid& book = report->Book();
    QTabBar* tabs = report->Grid()->SheetTabs();
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (Trim(FromQString(tabs->tabText(i))) == CStr(pool)) tab = i;
    ASSERT_GE(tab, 0) << "no tab of pool " << pool;
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(tab).center());
    test_support::RunUntilIdle();
    ASSERT_EQ(book.Sheet(), tab + 1);
    const Long row = RowOf(book, 1, 7, c.period);
    TypeIntoCell(report->Grid(), row, MapCol(ColLifoCostComp), c.typed, std::string(c.shot) + "-typing.png");

    size_t before = boxes_.boxes.size();
    boxes_.picture = std::string(c.shot) + "-calculate-box";
    ClickMenuBar(report->Calculate);
    test_support::RunUntilIdle();
    ASSERT_TRUE(report->Editor().UnsavedHistory());
    for (size_t i = before; i < boxes_.boxes.size(); ++i)
      ADD_FAILURE() << "Calculate said: " << boxes_.boxes[i].title << ": " << boxes_.boxes[i].text;
    // The last period's LIFO inventory and the total of the standing layers at cost agree.
    const Long last = RowOf(book, 1, 7, g.PeriodName(g.PeriodsClosed));
    const Long layerAtCost = MapCol(ColLayerAtCost);
    EXPECT_NEAR(book.NumberRC(last, MapCol(ColLifoInventory)), book.NumberRC(last + 1, layerAtCost), 1.5);
    for (Long r = 7; r <= book.MaxRow(); ++r)
      EXPECT_EQ(book.TextRC(r, 1).find("sum of the LIFO layers"), String::npos) << book.TextRC(r, 1);
    book.PlaceActiveCell(row, MapCol(ColLayerChangeAtCost));
    book.ScrollToActiveCell();
    EXPECT_TRUE(Shot(std::string(c.shot) + "-calculated.png"));

    before = boxes_.boxes.size();
    boxes_.picture = std::string(c.shot) + "-save-box";
    boxes_.answers["already exists!"] = vbYes;  // the history saved over the stored one
    ClickMenuBar(report->SaveNewData);
    test_support::RunUntilIdle();
    EXPECT_NE(boxes_.OneSince(before, "Pool 4 history already exists!").find("overwrite"), String::npos);
    for (size_t i = before; i < boxes_.boxes.size(); ++i)
      EXPECT_NE(boxes_.boxes[i].title, kHistoryNotSavedTitle) << boxes_.boxes[i].text;
    EXPECT_FALSE(report->Editor().UnsavedHistory());
    EXPECT_TRUE(Shot(std::string(c.shot) + "-saved.png"));
    boxes_.picture.clear();
    Press(report->Command2);  // Main Menu
    test_support::RunUntilIdle();
    ASSERT_EQ(Forms::Find<frmRpt16>(), nullptr);

    // Read back: the period's layer at the complement typed, the standing layers adding up
    // to the last LIFO inventory.
    ReadCompanyAgain(company);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<double> typed = PoolHistory(pool);
    const Integer base = g.PoolBasePeriod(pool);
    const Integer p = test_support::ExpectLayerPricedAtComplement(pool, c.period, c.complement);
    ASSERT_GT(p, 0);

    // The same complement closed, in a folder of its own.
    const Integer from = p == base ? base + 1 : p;
    fs::remove_all(closedDir);
    fs::copy(p == base ? companyDir : storedDir, closedDir);
    const String closed = closedDir.string() + "/";
    ReadCompanyAgain(closed);
    ASSERT_FALSE(HasFatalFailure());
    test_support::CloseAgainWithComplement(from, p, pool, c.complement);
    ASSERT_FALSE(HasFatalFailure());
    ReadCompanyAgain(closed);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<double> closedHistory = PoolHistory(pool);
    ASSERT_EQ(typed.size(), closedHistory.size());
    for (size_t i = 0; i < typed.size(); ++i)
      EXPECT_EQ(typed[i], closedHistory[i]) << "period " << (i / 15) << " field " << (i % 15);
    ReadCompanyAgain(company);
    ASSERT_FALSE(HasFatalFailure());
  }
}

}  // namespace
}  // namespace tw
