// Screen 3 as a screen: its load from the chosen inputs file, its buttons and menus.
#include <gtest/gtest.h>

#include "core/engine/period_close.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/files/lifo_inputs.h"
#include "core/helpers/number_helpers.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "platform/print/print_layout.h"
#include "platform/print/printing.h"
#include "platform/grid/print_journal.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_page.h"
#include "input/input_screens.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/qt_text.h"
#include "tests/support/scoped_dialogs_and_folder.h"

#include <QFontMetricsF>

namespace tw::input_test {
namespace {

class frmScreen3Test : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    SetShowMainMenu([this] { ++mainMenuShown_; });
  }
  void TearDown() override {
    Forms::UnloadAll();
    QApplication::processEvents();
    SetShowMainMenu(nullptr);
    CompanyTest::TearDown();
  }
  void MakeCompany(bool retail = false) {
    Company c;
    c.basis = retail ? RetailMethod : CostMethod;
    c.pools = {{"Hardware", 1, 1000, 0.6, 0.8}, {"Paint", 1, 2000, 0.5, 0.7}, {"Lumber", 1, 3000, 0.55, 0.75}};
    Create(c);
    WriteInputs("current.prn", {{1, {1100, 1.05, 1, 0.6, 0.8}}, {2, {2100, 1.02, 1, 0.5, 0.7}},
                                {3, {2900, 1.03, 1, 0.55, 0.75}}});
    g.DataModified = 0;
  }
  frmScreen3* Open() {
    dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
    return ShowScreen3();
  }

  ScriptedDialogs dialogs_;
  int mainMenuShown_ = 0;
};

// Report 3 printed (Print, to a PDF file) in the cost, retail and dual-index layouts, with
// long pool names: the printer cuts no text short (its own account), and the page text holds
// every pool name and the LIFO EXPENSE heading whole.
TEST_F(frmScreen3Test, PrintedReport3ShowsEveryNameAndHeadingWhole) {
  struct Layout {
    int basis, method;
  } layouts[] = {{CostMethod, SingleIndex}, {RetailMethod, SingleIndex}, {CostMethod, DualIndex}};
  const std::vector<String> names = {"OUTDOOR POWER EQUIPMENT", "PLUMBING AND HEATING SUPPLIES", "PAINT"};
  // TW_SHOTS_DIR=<folder> keeps the PDF files there.
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : Folder());
  for (const Layout& l : layouts) {
    SCOPED_TRACE(::testing::Message() << "basis " << l.basis << " method " << l.method);
    Company c;
    c.basis = l.basis;
    c.method = l.method;
    for (size_t k = 0; k < names.size(); ++k) c.pools.push_back({names[k], 1, 1000.0 * static_cast<double>(k + 1), 0.6, 0.8});
    Create(c);
    WriteInputs("current.prn", {{1, {1100, 1.05, 1.01, 0.6, 0.8}}, {2, {2100, 0.98, 1.01, 0.5, 0.7}},
                                {3, {2900, 1.03, 1.01, 0.55, 0.75}}});
    g.DataModified = 0;
    frmScreen3* s = Open();
    ASSERT_NE(s, nullptr);
    g.ReportFilePrefix = "layout" + std::to_string(l.basis) + std::to_string(l.method) + "-";
    ScopedPrintJournal journal;
    s->Command2_Click();
    ASSERT_EQ(journal.Size(), 1u);
    if (const auto text = test_support::CheckedPageText(journal.Since(0).at(0))) {
      for (const String& name : names) EXPECT_NE(text->find(name), std::string::npos) << name;
      EXPECT_NE(text->find("EXPENSE"), std::string::npos);
      // An index below 1 is printed with its leading zero, as beside 1.000000.
      EXPECT_NE(text->find("0.980000"), std::string::npos);
      EXPECT_FALSE(std::regex_search(*text, std::regex("(^|[^0-9])\\.[0-9]{6}"))) << *text;
    }
    g.ReportFilePrefix.clear();
    Forms::UnloadAll();
    QApplication::processEvents();
  }
  ResetPrinterChoice();
}

// The note on a pool the inputs file has no line for is printed whole with Report 3, in the
// cost and retail layouts and with the last-year columns hidden: the printer cuts nothing
// short and the page holds the note's last words; on screen every line of it stays within
// the columns shown, measured in the sheet's font.
TEST_F(frmScreen3Test, TheNoteOnAPoolWithoutALineIsWholeOnScreenAndOnThePage) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  SetPdfPrintFolder(shots != nullptr ? String(shots) : Folder());
  struct Case {
    bool retail;
    bool hideLastYear;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "retail " << c.retail << " hidden " << c.hideLastYear);
    Company co;
    co.basis = c.retail ? RetailMethod : CostMethod;
    co.pools = {{"Hardware", 1, 1000, 0.6, 0.8}, {"PLUMBING, HEATING AND AIR CONDITIONING SUPPLIES", 1, 2000, 0.5, 0.7}};
    Create(co);
    WriteInputs("current.prn", {{1, {1100, 1.05, 1, 0.6, 0.8}}, {2, {2100, 1.02, 1, 0.5, 0.7}}});
    std::string kept;
    for (const String& line : ReadTextLines(Path("current.prn")))
      if (line.rfind("2 ", 0) != 0) kept += line + "\r\n";
    WriteBytes("current.prn", kept);
    g.DataModified = 0;
    frmScreen3* s = Open();
    ASSERT_NE(s, nullptr);
    if (c.hideLastYear) s->Hide_LY_Cols_Click();
    WorkbookGrid& book = s->Book();
    const GridStyle& base = book.StyleById(0);
    QFont font(ToQString(base.font_name));
    font.setPointSizeF(std::max(1.0, base.font_size));
    const QFontMetricsF metrics(font);
    double shown = 0;  // the columns shown from the pool names on, in the font's digit widths
    for (Long col = 2; col <= book.MaxCol(); ++col)
      if (!book.ColHiddenAt(col)) shown += book.ColWidth(col) / 256.0;
    Long row = 0;
    String last;
    for (Long r = 10; r <= book.MaxRow(); ++r) {
      const String text = book.TextRC(r, 2);
      if (text.find("no line in the LIFO inputs file") != String::npos) row = r;
      if (row == 0 || text.empty()) continue;
      last = text;
      EXPECT_LT(metrics.horizontalAdvance(ToQString(text)) / metrics.horizontalAdvance(QLatin1Char('0')), shown - 1)
          << text;
    }
    ASSERT_NE(row, 0);
    g.ReportFilePrefix = "note" + std::to_string(c.retail) + std::to_string(c.hideLastYear) + "-";
    if (shots != nullptr) {
      s->resize(1500, 700);
      s->Grid()->Sync();
      QApplication::processEvents();
      s->grab().save(QString::fromStdString(std::string(shots) + "/" + g.ReportFilePrefix + "screen.png"));
    }
    ScopedPrintJournal journal;
    s->Command2_Click();
    ASSERT_EQ(journal.Size(), 1u);
    if (const auto text = test_support::CheckedPageText(journal.Since(0).at(0))) {
      EXPECT_NE(text->find("writes them into the file."), std::string::npos) << *text;
      EXPECT_NE(text->find("Pool 2 (PLUMBING"), std::string::npos) << *text;
    }
    EXPECT_NE(last.find("file."), String::npos) << last;
    g.ReportFilePrefix.clear();
    Forms::UnloadAll();
    QApplication::processEvents();
  }
  ResetPrinterChoice();
}

TEST_F(frmScreen3Test, OpensOnTheChosenFile) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  WorkbookGrid& book = s->Book();
  EXPECT_EQ(s->Button(3)->text(), QStringLiteral("Close 12/31/2009"));
  EXPECT_EQ(s->ZoomText(), "Zoom 115 %");
  EXPECT_EQ(book.ZoomPercent(), 115);
  EXPECT_FALSE(s->ConstantCostFifoMenu()->menuAction()->isVisible());
  EXPECT_TRUE(s->Action("Show_LYSel")->isChecked());
  EXPECT_FALSE(s->Action("Hide_LY_Cols")->isChecked());
  Long r = 0, c = 0;
  book.ReadActiveCell(r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 4);
  EXPECT_EQ(book.NumberRC(7, 4), 1100);
  EXPECT_EQ(book.TextRC(3, 2), "DATA FILE NAME:current.prn");  // a file of the company folder, by its name
  EXPECT_EQ(g.Screen3Loaded, 1);
  EXPECT_EQ(g.DataModified, 0);
  EXPECT_EQ(g.Screen3LoadGaveUp, 0);
  EXPECT_FALSE(book.RecalcPending());
}

// Entries refused where they are typed, on Screen 3 and on the UNICAP rates screen: no
// number, too large to keep, a negative FIFO inventory, a rate outside 0% to 100%. The
// message names the pool and the column as the screen labels them, the cell keeps its
// value and nothing counts as edited. Numbers in their written forms are taken.
TEST_F(frmScreen3Test, TypedEntriesThatCannotBeTakenAreRefusedAndTheCellKeepsItsValue) {
  MakeCompany();
  g.UnicapMode = UnicapMultipleRates;
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  const String fifo = "for pool 1 (Hardware), FIFO $ 12/31/2009";
  const Long open = g.PeriodsClosed + 5;  // the rates sheet's row of the next period
  struct Case {
    bool rates;  // the UNICAP rates screen, else Screen 3
    Long row, col;
    const char* entry;
    String place;  // named by the message when refused, else "" (taken)
    double taken;  // the cell's number when taken
  } cases[] = {
      {false, 7, 4, "abc", fifo, 0},
      {false, 7, 4, "99999999999999999999", fifo, 0},
      {false, 7, 4, "(1,000)", fifo, 0},
      {false, 7, 4, "-0.5", fifo, 0},
      {false, 9, 6, "1.2.3", "for pool 2 (Paint), INDEX 12/31/2009", 0},
      {false, 11, 6, "1.0x", "for pool 3 (Lumber), INDEX 12/31/2009", 0},
      {false, 9, 4, "2,500", "", 2500},
      {false, 11, 4, "$3,000", "", 3000},
      {false, 7, 4, "0", "", 0},
      {true, open, 2, "abc", "for Pool 1 (Hardware), period 12/31/2009", 0},
      {true, open, 3, "(1,000)", "for Pool 2 (Paint), period 12/31/2009", 0},
      {true, open, 3, "-0.01", "for Pool 2 (Paint), period 12/31/2009", 0},
      {true, open, 4, "1.5", "for Pool 3 (Lumber), period 12/31/2009", 0},
      {true, open, 4, "101%", "for Pool 3 (Lumber), period 12/31/2009", 0},
      {true, open, 4, "4.5%", "for Pool 3 (Lumber), period 12/31/2009", 0},
      {true, open, 2, "0.045", "", 0.045},
      {true, open, 3, "1", "", 1},
      {true, open, 4, "0", "", 0},
  };
  frmUCC* u = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    if (c.rates && u == nullptr) {
      u = ShowUnicapRates();
      ASSERT_NE(u, nullptr);
      ASSERT_EQ(u->Book().TextRC(4, 3), "Pool 2");
      ASSERT_EQ(u->Book().TextRC(open, 1), "12/31/2009");
    }
    GridView* view = c.rates ? u->Grid() : s->Grid();
    WorkbookGrid& book = c.rates ? u->Book() : s->Book();
    const bool refused = !c.place.empty();
    const double before = book.NumberRC(c.row, c.col);
    const String entryBefore = book.EntryRC(c.row, c.col);
    g.DataModified = 0;
    book.PlaceActiveCell(c.row, c.col);
    view->Sync();
    if (refused) dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(c.place), vbOK, vbOKOnly + vbExclamation);
    QTest::keyClicks(view, QString::fromLatin1(c.entry));
    ASSERT_TRUE(view->IsEditing());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->IsEditing());
    dialogs_.Verify();
    if (refused) {
      // The advice names only what the cell takes: no negative form for a FIFO or a rate, no
      // percentage for a rate.
      const String advice = dialogs_.Shown().back().text.substr(dialogs_.Shown().back().text.find("\r\n"));
      EXPECT_EQ(advice.find("(12)"), String::npos) << advice;
      if (c.rates) {
        EXPECT_EQ(advice.find('%'), String::npos) << advice;
      }
      EXPECT_EQ(book.EntryRC(c.row, c.col), entryBefore);
      EXPECT_EQ(book.NumberRC(c.row, c.col), before);
      if (!c.rates) {
        EXPECT_EQ(g.DataModified, 0);
      }
    } else {
      EXPECT_DOUBLE_EQ(book.NumberRC(c.row, c.col), c.taken);
      if (!c.rates) {
        EXPECT_EQ(g.DataModified, 1);
      }
    }
  }
}

// Tab from the FIFO cell goes on to the next cell that takes input, the next period's
// index, past the locked last-year index: the index typed next is taken.
TEST_F(frmScreen3Test, TabFromTheFifoCellGoesToTheNextInputCell) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  GridView* view = s->Grid();
  WorkbookGrid& book = s->Book();
  book.PlaceActiveCell(7, 4);
  view->Sync();
  QTest::keyClicks(view, QStringLiteral("1200"));
  QTest::keyClick(view, Qt::Key_Tab);
  Long r = 0, c = 0;
  book.ReadActiveCell(r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 6);
  QTest::keyClicks(view, QStringLiteral("1.07"));
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 4), 1200);
  EXPECT_DOUBLE_EQ(book.NumberRC(7, 6), 1.07);
  // Shift+Tab goes back past the locked column too; Tab without an entry moves alike.
  book.PlaceActiveCell(7, 6);
  view->Sync();
  QTest::keyClick(view, Qt::Key_Backtab);
  book.ReadActiveCell(r, c);
  EXPECT_EQ(c, 4);
  QTest::keyClick(view, Qt::Key_Tab);
  book.ReadActiveCell(r, c);
  EXPECT_EQ(c, 6);
}

// Entries typed and pasted into Screen 3 are taken as shown or refused by name, never
// bent or dropped. An index is taken above 0 to 10, after the one-time adjustment of a
// negative number (+ 2) or a percentage (1 plus it), which a later pass never repeats, or as
// the liquidating index -2; one of 0 is refused; a paste fills only cells the user could type into (the cost layout:
// FIFO 4, L/Y INDEX 5, INDEX 6, LIFO EXPENSE 7, LIFO INVENTORY 8) or is refused whole.
TEST_F(frmScreen3Test, TypedAndPastedEntriesAreTakenAsShownOrRefusedByName) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  GridView* view = s->Grid();
  WorkbookGrid& book = s->Book();
  const String index1 = "for pool 1 (Hardware), INDEX 12/31/2009";
  struct Typed {
    Long row, col;
    const char* entry;
    String refusedNaming;  // "" when taken
    const char* says;      // what the refusal says the cell takes
    double shown;          // the cell's number when taken
  } typed[] = {
      {7, 6, "99999", index1, "above 0 and at most 10", 0},
      {7, 6, "-1000", index1, "above 0 and at most 10", 0},
      {7, 6, "-150%", index1, "As a change, -150% would give the index -0.5", 0},
      {7, 6, "10.5", index1, "above 0 and at most 10", 0},
      {7, 6, "0", index1, "An index of 0 is not taken", 0},
      {7, 6, "-100%", index1, "As a change, -100% would give the index 0", 0},
      {7, 6, "abc", index1, "such as 5% or -3%", 0},
      {7, 4, "(12)", "for pool 1 (Hardware), FIFO $ 12/31/2009", "0 or more", 0},
      {7, 4, "1.2.3", "for pool 1 (Hardware), FIFO $ 12/31/2009", "0 or more", 0},
      {7, 6, "10", "", nullptr, 10},
      {7, 6, "-0.05", "", nullptr, 1.95},
      {7, 6, "-3%", "", nullptr, 0.97},
      {9, 6, "-2", "", nullptr, -2},
      {9, 6, "1.04", "", nullptr, 1.04},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.entry);
    const double before = book.NumberRC(t.row, t.col);
    book.PlaceActiveCell(t.row, t.col);
    view->Sync();
    if (!t.refusedNaming.empty()) {
      dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(t.refusedNaming), vbOK, vbOKOnly + vbExclamation);
    }
    QTest::keyClicks(view, QString::fromLatin1(t.entry));
    QTest::keyClick(view, Qt::Key_Return);
    dialogs_.Verify();
    if (t.refusedNaming.empty()) {
      EXPECT_NEAR(book.NumberRC(t.row, t.col), t.shown, 1e-12);
      continue;
    }
    EXPECT_EQ(book.NumberRC(t.row, t.col), before);
    const String text = dialogs_.Shown().back().text;
    EXPECT_NE(text.find(t.says), String::npos) << text;
    EXPECT_EQ(text.find("(12)", text.find("\r\n")), String::npos) << "offers what a FIFO cell refuses: " << text;
  }
  // The one-time adjustment: -0.05 is shown and taken as 1.95 through later passes; the
  // liquidating index -2 liquidates pool 2 and stays -2.
  for (const char* again : {"2901", "2902", "2903", "2904", "2905"}) ASSERT_TRUE(book.UserEdit(11, 4, again));
  EXPECT_NEAR(book.NumberRC(7, 6), 0.97, 1e-12);
  ASSERT_TRUE(book.UserEdit(7, 6, "-0.05"));
  for (const char* again : {"2906", "2907", "2908"}) ASSERT_TRUE(book.UserEdit(11, 4, again));
  EXPECT_NEAR(book.NumberRC(7, 6), 1.95, 1e-12);
  EXPECT_NEAR(g.InputCurrentIndex(1), 1.95, 1e-12);
  ASSERT_TRUE(book.UserEdit(9, 6, "-2"));
  ASSERT_TRUE(book.UserEdit(11, 4, "2909"));
  EXPECT_EQ(book.NumberRC(9, 6), -2);
  EXPECT_EQ(book.NumberRC(9, 8), 0);  // LIFO inventory: the pool is liquidated

  // Pasted rows of 1 to 4 values at the FIFO cell, and a column running past the last pool.
  struct Pasted {
    Long col;
    const char* clip;
    std::vector<const char*> named;  // the refused cells; none: taken
  } pasted[] = {
      {4, "820400", {}},
      {4, "820400\t1.03", {"for pool 1 (Hardware), INDEX 12/31/2008 takes no entry"}},
      {4, "820400\t1.03\t1.04", {"one cell", "INDEX 12/31/2008"}},
      {4, "820400\t1.03\t1.04\t7", {"2 cells", "INDEX 12/31/2008", "LIFO EXPENSE"}},
      {6, "1.03\t5", {"LIFO EXPENSE"}},
      {6, "1.03\r\n99999\r\n", {"\"99999\" for pool 2 (Paint), INDEX 12/31/2009"}},
      {4, "1\r\n2\r\n3\r\n4\r\n", {"\"4\" would go below the last pool"}},
      {6, "1.01\r\n1.02\r\n1.03\r\n", {}},
  };
  for (const Pasted& p : pasted) {
    SCOPED_TRACE(p.clip);
    std::vector<String> before;
    for (Long r = 7; r <= 13; ++r)
      for (Long c = 3; c <= 9; ++c) before.push_back(book.EntryRC(r, c) + "|" + book.TextRC(r, c));
    CurrentGridClipboard().SetText(p.clip);
    book.PlaceActiveCell(7, p.col);
    if (!p.named.empty()) dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Any(), vbOK);
    s->Paste_Click();
    dialogs_.Verify();
    if (p.named.empty()) continue;
    const String text = dialogs_.Shown().back().text;
    for (const char* part : p.named) EXPECT_NE(text.find(part), String::npos) << part << " in " << text;
    std::vector<String> after;
    for (Long r = 7; r <= 13; ++r)
      for (Long c = 3; c <= 9; ++c) after.push_back(book.EntryRC(r, c) + "|" + book.TextRC(r, c));
    EXPECT_EQ(after, before) << "a refused paste wrote a cell";
  }
  EXPECT_EQ(book.NumberRC(7, 4), 820400);
  EXPECT_NEAR(book.NumberRC(11, 6), 1.03, 1e-12);
}

// Each index a user can type or an inputs file can hold, with a FIFO above 0 and of 0, has
// one reading from what is typed or read to what Screen 3 shows, what File > Save writes,
// what the saved file shows when Screen 3 opens on it again and what Close books. A typed 0
// is refused (the one text naming the pool; nothing counts as typed and the cell keeps its
// index), as a pasted 0 would be: an inputs file reads 0 as 1. A cleared cell and an index
// of 0 in the file are 1, "2%" in the file is 1.02 as typed; the liquidating index -2 stays
// -2 and liquidates the pool (its FIFO becomes its reserve); -0.5 is 1.5. A pool without FIFO keeps the index typed or
// saved for it, shown again from the file, and is calculated and closed liquidated at an
// index of 1. Pools 1 to 10 are typed, pools 11 to 20 read from the file; the program runs
// from a folder of its own.
TEST_F(frmScreen3Test, EachIndexIsShownSavedLoadedAndClosedAlike) {
  struct Case {
    const char* index;  // typed ("" clears the cell) or the file's text
    bool fifo;          // a FIFO of 1,200, else 0
    double shown;       // the index shown, saved, shown again and closed
    bool refused;       // a typed entry refused: the cell keeps the file's 1.03
  };
  const Case typed[] = {
      {"0", true, 1.03, true}, {"1", true, 1, false},   {"-0.5", true, 1.5, false}, {"-2", true, -2, false},
      {"", true, 1, false},    {"0", false, 1.03, true}, {"1", false, 1, false},    {"-0.5", false, 1.5, false},
      {"-2", false, -2, false}, {"", false, 1, false},
  };
  const Case filed[] = {
      {"0", true, 1, false},   {"1.", true, 1, false},  {"-0.5", true, 1.5, false}, {"-2.", true, -2, false},
      {"2%", true, 1.02, false}, {"0", false, 1, false},  {"1.", false, 1, false},    {"-0.5", false, 1.5, false},
      {"-2.", false, -2, false}, {"2%", false, 1.02, false},
  };
  constexpr int kPools = 20;
  Company c;
  for (int p = 1; p <= kPools; ++p) c.pools.push_back({"Pool " + std::to_string(p), 1, 1000});
  Create(c);
  std::map<int, Input> closing;
  for (int p = 1; p <= kPools; ++p) closing[p] = {1100, 1.05};
  CloseWith(closing);  // each pool's reserve is 50
  auto caseOf = [&](int p) -> const Case& { return p <= 10 ? typed[p - 1] : filed[p - 11]; };
  std::string file =
      "File named current.prn containing LIFO input data for Tarnwick for Windows for X\r\n\r\n"
      "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n";
  for (int p = 1; p <= kPools; ++p) {
    const Case& k = caseOf(p);
    file += std::to_string(p) + "   " + (p <= 10 ? std::string("1200.   1.03")
                                                  : std::string(k.fifo ? "1200." : ".") + "   " + k.index) + "\r\n";
  }
  WriteBytes("current.prn", file);
  g.CurrentInputsFile = "current.prn";
  g.DataModified = 0;
  std::filesystem::create_directories(folder_ / "prog");
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(folder_ / "prog");

  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  GridView* view = s->Grid();
  WorkbookGrid& book = s->Book();
  const Screen3Layout L = s->Session().layout;
  ASSERT_EQ(L.n(), kPools);
  auto type = [&](Long row, Long col, const char* entry) {
    book.PlaceActiveCell(row, col);
    view->Sync();
    if (*entry == '\0') {
      QTest::keyClick(view, Qt::Key_Delete);
    } else {
      QTest::keyClicks(view, QString::fromLatin1(entry));
      QTest::keyClick(view, Qt::Key_Return);
    }
  };
  for (int p = 1; p <= 10; ++p) {
    const Case& k = typed[p - 1];
    SCOPED_TRACE("pool " + std::to_string(p) + " typed \"" + k.index + "\"");
    const Long r = L.PoolRow(p);
    if (!k.fifo) type(r, 4, "0");
    if (k.refused) {
      const String place = "for pool " + std::to_string(p) + " (Pool " + std::to_string(p) + "), INDEX 12/31/2010";
      dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(place), vbOK, vbOKOnly + vbExclamation);
    }
    type(r, 6, k.index);
    dialogs_.Verify();
    if (k.refused) {
      EXPECT_NE(dialogs_.Shown().back().text.find(kZeroIndexRule), String::npos) << dialogs_.Shown().back().text;
      if (k.fifo) {
        EXPECT_EQ(g.DataModified, 0);  // nothing typed counts
      }
      // A pasted 0 meets the same check and the same text.
      EXPECT_EQ(Screen3PasteProblem(L, r, 6, k.index), Screen3EntryProblem(L, r, 6, k.index));
    }
  }
  // What the screen shows: the index, and the pool's LIFO inventory and expense.
  struct Shown {
    double index, lifo, expense;
  };
  auto shownNow = [&](WorkbookGrid& grid) {
    std::vector<Shown> shown;
    for (int p = 1; p <= kPools; ++p) {
      const Long r = L.PoolRow(p);
      shown.push_back({grid.NumberRC(r, 6), grid.NumberRC(r, L.c + 1), grid.NumberRC(r, L.c)});
    }
    return shown;
  };
  const std::vector<Shown> shown = shownNow(book);
  double lowest = 10, highest = 0;
  for (int p = 1; p <= kPools; ++p) {
    const Case& k = caseOf(p);
    SCOPED_TRACE("pool " + std::to_string(p) + " \"" + k.index + "\"");
    const Shown& v = shown[static_cast<size_t>(p - 1)];
    EXPECT_NEAR(v.index, k.shown, 1e-12);
    const bool liquidated = !k.fifo || k.shown == kLiquidatingIndex;
    if (liquidated) {
      // The reserve becomes the FIFO left (at cost), the last one of 50 goes.
      EXPECT_EQ(v.lifo, 0);
      EXPECT_NEAR(v.expense, (k.fifo ? 1200 : 0) - 50, 1e-6);
    } else {
      EXPECT_GT(v.lifo, 0);
      lowest = std::min(lowest, v.index);
      highest = std::max(highest, v.index);
    }
  }
  // The totals row's index averages the pools with an index, each FIFO with its own deflated one.
  EXPECT_GE(book.NumberRC(L.T, 6), lowest);
  EXPECT_LE(book.NumberRC(L.T, 6), highest);

  s->Save_File_Click();
  const std::vector<String> lines = ReadTextLines(Path("current.prn"));
  for (int p = 1; p <= kPools; ++p) {
    SCOPED_TRACE("pool " + std::to_string(p));
    const String prefix = std::to_string(p) + " ";
    const auto line =
        std::find_if(lines.begin(), lines.end(), [&](const String& l) { return l.rfind(prefix, 0) == 0; });
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(Trim(line->substr(23)), FormatLifoIndex(caseOf(p).shown)) << *line;
  }

  Forms::UnloadAll();
  QApplication::processEvents();
  frmScreen3* again = Open();
  ASSERT_NE(again, nullptr);
  const std::vector<Shown> reloaded = shownNow(again->Book());
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE("pool " + std::to_string(i + 1) + " opened again");
    EXPECT_NEAR(reloaded[i].index, shown[i].index, 1e-12);
    EXPECT_NEAR(reloaded[i].lifo, shown[i].lifo, 1e-6);
    EXPECT_NEAR(reloaded[i].expense, shown[i].expense, 1e-6);
  }

  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  // The pools without FIFO whose index the file keeps are closed at 1, which the close says.
  dialogs_.ExpectMsgBox(kIndexNotTakenTitle, TextMatch::Contains("\r\nPool 6 - Pool 6: index 1.030000\r\n"), vbYes);
  again->Command3_Click();
  ASSERT_EQ(g.PeriodsClosed, 3);
  for (int p = 1; p <= kPools; ++p) {
    SCOPED_TRACE("pool " + std::to_string(p) + " closed");
    const Shown& v = shown[static_cast<size_t>(p - 1)];
    ASSERT_TRUE(GetLapse(static_cast<Integer>(p), 3).ok);
    EXPECT_NEAR(g.LifoInventory(3), v.lifo, 0.005);
    EXPECT_NEAR(g.LifoExpense(3), v.expense, 0.005);
    if (!caseOf(p).fifo) {
      EXPECT_NEAR(g.CurrentYearIndex(3), 1, 1e-6);  // no FIFO: liquidated at an index of 1
    } else if (v.index != kLiquidatingIndex) {
      EXPECT_NEAR(g.CurrentYearIndex(3), v.index, 1e-6);
    }
  }
}

// Tab and Enter never stop on a locked cell: Tab at a row's last input cell goes on to the
// next pool's first, and from the last pool to the first; Enter goes down the column and
// from the last pool to the first pool of the next input column. What is typed stays.
// Delete, Ctrl+X and Edit > Cut over two pools' FIFO cells (the hidden provision row between
// them locked): the two FIFO cells the user sees are emptied, with no box naming the provision
// cell the user does not see, which keeps what it holds.
TEST_F(frmScreen3Test, DeleteAndCutOverTwoPoolsEmptyTheCellsShownAndNameNoHiddenCell) {
  MakeCompany();
  std::filesystem::create_directories(folder_ / "prog");
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(folder_ / "prog");
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  dialogs_.Verify();
  GridView* view = s->Grid();
  WorkbookGrid& book = s->Book();
  const Screen3Layout L = s->Session().layout;
  const Long first = L.PoolRow(1), second = L.PoolRow(2);
  ASSERT_TRUE(book.RowHiddenAt(first + 1));
  for (const char* how : {"Delete", "Ctrl+X", "Edit > Cut"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(book.UserEdit(first, 4, "1100"));
    ASSERT_TRUE(book.UserEdit(second, 4, "2100"));
    const String provision = book.TextRC(first + 1, 4);
    book.SetSelection(first, 4, second, 4);
    view->Sync();
    const std::string door = how;
    if (door == "Delete") QTest::keyClick(view, Qt::Key_Delete);
    if (door == "Ctrl+X") QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    if (door == "Edit > Cut") s->Cut_Click();
    dialogs_.Verify();  // no box
    EXPECT_EQ(book.TextRC(first, 4), "");
    EXPECT_EQ(book.TextRC(second, 4), "");
    EXPECT_EQ(book.TextRC(first + 1, 4), provision);
  }
}

TEST_F(frmScreen3Test, TabAndEnterNeverStopOnALockedCell) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  GridView* view = s->Grid();
  WorkbookGrid& book = s->Book();
  struct Case {
    Long row, col;
    const char* typed;  // "" moves without an entry
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Long toRow, toCol;
  } cases[] = {
      {7, 6, "1.04", Qt::Key_Tab, Qt::NoModifier, 9, 4},
      {11, 6, "1.03", Qt::Key_Tab, Qt::NoModifier, 7, 4},
      {11, 6, "", Qt::Key_Tab, Qt::NoModifier, 7, 4},
      {9, 4, "", Qt::Key_Backtab, Qt::ShiftModifier, 7, 6},
      {7, 4, "", Qt::Key_Backtab, Qt::ShiftModifier, 11, 6},
      {7, 4, "1150", Qt::Key_Return, Qt::NoModifier, 9, 4},
      {11, 4, "2950", Qt::Key_Return, Qt::NoModifier, 7, 6},
      {11, 6, "1.01", Qt::Key_Return, Qt::NoModifier, 7, 4},
      {11, 4, "", Qt::Key_Return, Qt::NoModifier, 7, 6},
      {7, 6, "", Qt::Key_Return, Qt::ShiftModifier, 11, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col << " " << c.typed << " key " << c.key);
    book.PlaceActiveCell(c.row, c.col);
    view->Sync();
    if (*c.typed) QTest::keyClicks(view, QString::fromLatin1(c.typed));
    QTest::keyClick(view, c.key, c.mods);
    EXPECT_FALSE(view->IsEditing());
    Long r = 0, col = 0;
    book.ReadActiveCell(r, col);
    EXPECT_EQ(r, c.toRow);
    EXPECT_EQ(col, c.toCol);
    EXPECT_FALSE(book.CellStyle(r, col).locked);
    if (*c.typed) {
      EXPECT_DOUBLE_EQ(book.NumberRC(c.row, c.col), std::atof(c.typed));
    }
    // What is typed next lands where the cursor stands.
    QTest::keyClicks(view, QStringLiteral("7"));
    EXPECT_TRUE(view->IsEditing());
    QTest::keyClick(view, Qt::Key_Escape);
  }
  // The provision and totals rows take no entry: the calculation writes them.
  const Long T = s->Session().layout.T;
  for (Long col : s->Session().layout.InputColumns()) {
    EXPECT_TRUE(book.CellStyle(8, col).locked);
    EXPECT_TRUE(book.CellStyle(T, col).locked);
  }
}

TEST_F(frmScreen3Test, RetailOpensWithTheLastYearColumnsHidden) {
  MakeCompany(true);
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->ConstantCostFifoMenu()->menuAction()->isVisible());
  EXPECT_TRUE(s->Action("Hide_LY_Cols")->isChecked());
  EXPECT_TRUE(s->Book().ColHiddenAt(3));
  s->Show_LYSel_Click();
  EXPECT_FALSE(s->Book().ColHiddenAt(3));
  EXPECT_TRUE(s->Action("Show_LYSel")->isChecked());
}

TEST_F(frmScreen3Test, CancellingTheFileDialogClosesTheScreen) {
  MakeCompany();
  dialogs_.ExpectOpenFileCancel("LOAD LIFO DATA FILE");
  EXPECT_EQ(ShowScreen3(), nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(g.Screen3LoadGaveUp, 1);
}

// A text file that is no inputs file is refused naming it: the screen does not open on it,
// so nothing is saved over the file.
TEST_F(frmScreen3Test, ATextFileThatIsNoInputsFileIsRefusedAndKept) {
  MakeCompany();
  const std::string notes = "Meeting notes\r\n1. Count the stock\r\n2. Call the auditor\r\n";
  WriteBytes("notes.txt", notes);
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "notes.txt");
  messages_.clear();
  EXPECT_EQ(ShowScreen3(), nullptr);
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("notes.txt could not be read: it has no heading"), String::npos) << messages_[0];
  EXPECT_EQ(Bytes("notes.txt"), notes);
}

TEST_F(frmScreen3Test, ExitAndSaveWritesOnlyAfterAnEdit) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  const std::string before = Bytes("current.prn");
  s->Command5_Click();  // nothing edited: no dialog, nothing written
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(mainMenuShown_, 1);
  EXPECT_EQ(Bytes("current.prn"), before);

  QApplication::processEvents();
  s = Open();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Book().UserEdit(9, 4, "2222"));
  dialogs_.ExpectSaveFile("SAVE LIFO CURRENT DATA FILE", Folder() + "current.prn");
  s->Command5_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_NE(Bytes("current.prn").find("2,222"), std::string::npos);
}

// "Exit and Don't Save" asks only when something was typed (the load itself changes
// nothing), and then with No as the default.
TEST_F(frmScreen3Test, ExitWithoutSavingAsksOnlyAfterAnEntryWithNoAsTheDefault) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  QApplication::processEvents();  // whatever the grid does once it is idle
  s->Command4_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(mainMenuShown_, 1);
  EXPECT_EQ(dialogs_.Shown().size(), 1u);  // the inputs file's choice only

  s = Open();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Book().UserEdit(9, 4, "2222"));
  dialogs_.ExpectMsgBox("Exit without saving file",
                        "Screen 3 (12/31/2009) holds entries not saved in current.prn.\r\n\r\n"
                        "Are you sure you want to Exit without saving file?",
                        vbNo,
                        vbYesNo + vbDefaultButton2);
  s->Command4_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmScreen3>());
  dialogs_.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbYes);
  s->Command4_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(mainMenuShown_, 2);

  // Nothing dropped is left waiting: after the period is closed from current.prn, the screen
  // opened again asks for the next period's file, and never takes the closed one's as it.
  QApplication::processEvents();
  g.QuietMode = 1;
  ClosePeriod();
  ASSERT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2009");
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "inputs12_31_2010.prn");
  s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Book().TextRC(3, 2), "DATA FILE NAME:inputs12_31_2010.prn");
  EXPECT_NE(s->Book().TextRC(2, 2).find("12/31/2010"), String::npos);
}

// Typed inputs are not dropped by File > Exit or the window's close button: both ask,
// No keeps the screen with the typed figure, Yes leaves without writing.
TEST_F(frmScreen3Test, ExitMenuAndCloseButtonAskBeforeDroppingTypedInputs) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  const std::string before = Bytes("current.prn");
  ASSERT_TRUE(s->Book().UserEdit(9, 4, "2222"));
  dialogs_.ExpectMsgBox("Exit without saving file",
                        "Screen 3 (12/31/2009) holds entries not saved in current.prn.\r\n\r\n"
                        "Are you sure you want to Exit without saving file?",
                        vbNo,
                        vbYesNo + vbDefaultButton2);
  s->Exit_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmScreen3>());
  dialogs_.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbNo, vbYesNo + vbDefaultButton2);
  s->close();
  QApplication::processEvents();
  EXPECT_TRUE(Forms::IsLoaded<frmScreen3>());
  EXPECT_NE(s->Book().TextRC(9, 4).find("2"), String::npos);
  dialogs_.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbYes);
  s->close();
  QApplication::processEvents();
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(Bytes("current.prn"), before);
  EXPECT_EQ(g.DataModified, 0);  // the next load asks for its file again
}

TEST_F(frmScreen3Test, SaveFileWritesAfterEveryEdit) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Book().UserEdit(7, 4, "1500"));
  EXPECT_FALSE(s->Book().Modified());  // the recalculation cleared the grid's own mark
  s->Save_File_Click();
  EXPECT_NE(Bytes("current.prn").find("1,500"), std::string::npos);
}

TEST_F(frmScreen3Test, FifoCcConstantMovesTheMarkAndIsSavedWithTheFile) {
  MakeCompany(true);
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  const Long fcc = s->Session().layout.c0 + 3;
  s->Cost_FIFO_Constant_Click();
  EXPECT_EQ(s->Book().TextRC(5, fcc + 1), "*COST FIFO");
  EXPECT_TRUE(s->Action("Cost_FIFO_Constant")->isChecked());
  s->FIFO_CC_Constant_Click();
  EXPECT_EQ(s->Book().TextRC(5, fcc), "*FIFO CC");
  EXPECT_EQ(s->Book().TextRC(5, fcc + 1), "COST FIFO");
  EXPECT_TRUE(s->Action("FIFO_CC_Constant")->isChecked());
  EXPECT_FALSE(s->Action("Cost_FIFO_Constant")->isChecked());
  s->Save_File_Click();
  EXPECT_NE(Bytes("current.prn").find("FIFO CC=Constant"), std::string::npos);
}

TEST_F(frmScreen3Test, PasteFromTheClipboardSpreadsAndRecalculates) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  const long passes = s->Session().passes;
  CurrentGridClipboard().SetText("1200\r\n2200\r\n3200\r\n");
  s->Book().PlaceActiveCell(7, 4);
  s->Paste_Click();
  EXPECT_EQ(s->Book().NumberRC(7, 4), 1200);
  EXPECT_EQ(s->Book().NumberRC(9, 4), 2200);
  EXPECT_EQ(s->Book().NumberRC(11, 4), 3200);
  EXPECT_EQ(g.InputFifo(3), 3200);
  EXPECT_EQ(s->Session().passes, passes + 1);
  EXPECT_EQ(g.DataModified, 1);
}

// Copy takes the cells the user selected and sees: the hidden provision rows (and, in the
// retail method, the hidden last-year columns) are not copied. A paste of N values fills
// exactly the N shown cells they land on, or is refused whole, naming the cells and the
// values as the user saw them, and then nothing changes. Pools 1 to 3 on rows 7, 9, 11,
// their provision rows 8, 10, 12, the totals on 13.
TEST_F(frmScreen3Test, CopyTakesTheShownCellsAndAPasteFillsOnlyTheCellsItNames) {
  struct Cell {
    Long row, col;
  };
  struct Case {
    const char* what;
    bool retail;
    bool provisionShown;
    Cell from, to;                           // the selected block
    std::vector<std::vector<Cell>> copied;   // the cells on the clipboard, row by row
    Cell at;                                 // where it is pasted
    bool asCopied;                           // Paste from this Screen, else Edit > Paste
    std::vector<std::pair<Cell, Cell>> filled;  // target <- source (its shown value)
    std::vector<const char*> refusal;        // parts of the refusal; none: taken
    std::vector<Cell> refusedValues;         // cells whose shown value the refusal names
  } cases[] = {
      {"two pools' FIFO onto the next two pools", false, false, {7, 4}, {9, 4}, {{{7, 4}}, {{9, 4}}}, {9, 4}, false,
       {{{9, 4}, {7, 4}}, {{11, 4}, {9, 4}}}, {}, {}},
      {"a pool's index and the totals' onto the first pool", false, false, {11, 6}, {13, 6},
       {{{11, 6}}, {{13, 6}}}, {7, 6}, false, {{{7, 6}, {11, 6}}, {{9, 6}, {13, 6}}}, {}, {}},
      {"two values onto the last pool", false, false, {7, 4}, {9, 4}, {{{7, 4}}, {{9, 4}}}, {11, 4}, false, {},
       {"one cell", "would go below the last pool"}, {{9, 4}}},
      {"a shown provision row is copied, and refused where it lands", false, true, {7, 4}, {9, 4},
       {{{7, 4}}, {{8, 4}}, {{9, 4}}}, {7, 4}, true, {}, {"one cell", "the provision breakdown of pool 1 (Hardware)"},
       {{8, 4}}},
      {"a shown last-year column refuses its value", false, false, {7, 4}, {7, 6}, {{{7, 4}, {7, 5}, {7, 6}}}, {9, 4},
       true, {}, {"one cell", "for pool 2 (Paint), INDEX 12/31/2008 takes no entry"}, {{7, 5}}},
      {"retail: the hidden last-year columns are left out both ways", true, false, {7, 3}, {9, 8},
       {{{7, 4}, {7, 6}, {7, 8}}, {{9, 4}, {9, 6}, {9, 8}}}, {9, 4}, true,
       {{{9, 4}, {7, 4}}, {{9, 6}, {7, 6}}, {{9, 8}, {7, 8}}, {{11, 4}, {9, 4}}, {{11, 6}, {9, 6}}, {{11, 8}, {9, 8}}},
       {}, {}},
  };
  auto shownNumber = [](const String& shown) {
    String digits;
    for (char ch : shown)
      if (ch != ',') digits += ch;
    return std::stod(digits);
  };
  // Each case reads what the sheet shows when it starts, so one screen serves every case
  // of a layout.
  frmScreen3* s = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (s == nullptr || s->Session().layout.retail != c.retail) {
      Forms::UnloadAll();
      MakeCompany(c.retail);
      s = Open();
    }
    ASSERT_NE(s, nullptr);
    WorkbookGrid& book = s->Book();
    const Screen3Layout& L = s->Session().layout;
    ASSERT_EQ(L.T, 13);
    if (c.provisionShown) {
      s->ShowAllPools_Click();
    } else {
      s->HideAllPools_Click();
    }
    EXPECT_EQ(book.RowHiddenAt(8), !c.provisionShown);

    // What the user sees in the selected block, and nothing else, is copied.
    CurrentGridClipboard().SetText("left over");
    book.SetSelection(c.from.row, c.from.col, c.to.row, c.to.col);
    s->Copy_Click();
    String seen;
    for (const auto& row : c.copied) {
      for (size_t k = 0; k < row.size(); ++k) seen += (k ? "\t" : "") + book.TextRC(row[k].row, row[k].col);
      seen += "\r\n";
    }
    EXPECT_EQ(CurrentGridClipboard().Text(), seen);

    // The pool rows' last-year cells and the inputs that follow no other (the FIFO cost
    // complement and the cost FIFO follow the FIFO), before the paste.
    std::vector<Long> columns = L.LastYearColumns();
    for (Long col : {Long{4}, Long{6}}) columns.push_back(col);
    if (L.retail) columns.push_back(L.c0 + 1);
    auto poolCells = [&] {
      std::map<std::pair<Long, Long>, String> cells;
      for (Long r = 7; r < L.T; r += 2)
        for (Long col : columns) cells[{r, col}] = book.EntryRC(r, col) + "|" + book.TextRC(r, col);
      return cells;
    };
    auto expected = poolCells();
    for (const auto& [target, source] : c.filled) expected.erase({target.row, target.col});
    std::vector<std::pair<Cell, double>> filled;
    for (const auto& [target, source] : c.filled)
      filled.push_back({target, shownNumber(book.TextRC(source.row, source.col))});
    std::vector<String> refusedValues;
    for (const Cell& v : c.refusedValues) refusedValues.push_back("\"" + book.TextRC(v.row, v.col) + "\"");
    const bool hidden8 = book.RowHiddenAt(8);
    const Integer modified = g.DataModified;

    book.PlaceActiveCell(c.at.row, c.at.col);
    if (!c.refusal.empty()) dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Any(), vbOK);
    if (c.asCopied) {
      s->PasteScreen_Click();
    } else {
      s->Paste_Click();
    }
    dialogs_.Verify();
    auto after = poolCells();
    for (const auto& [target, value] : filled) {
      EXPECT_NEAR(book.NumberRC(target.row, target.col), value, 1e-9) << target.row << "," << target.col;
      after.erase({target.row, target.col});
    }
    EXPECT_EQ(after, expected) << "a cell the paste does not name changed";
    EXPECT_EQ(book.RowHiddenAt(8), hidden8);
    EXPECT_EQ(g.DataModified, c.refusal.empty() ? 1 : modified);
    if (c.refusal.empty()) continue;
    const String text = dialogs_.Shown().back().text;
    for (const char* part : c.refusal) EXPECT_NE(text.find(part), String::npos) << part << " in " << text;
    for (const String& value : refusedValues) EXPECT_NE(text.find(value), String::npos) << value << " in " << text;
  }

  // Two selected blocks are not copied: the user is told, the clipboard keeps what it had.
  ASSERT_NE(s, nullptr);
  CurrentGridClipboard().SetText("kept");
  s->Book().SetSelection(7, 4, 7, 4);
  s->Book().RangeCommandA(11, 4, 11, 4);
  dialogs_.ExpectMsgBox(kScreen3CopyTitle, TextMatch::Contains("one block"), vbOK);
  s->Copy_Click();
  dialogs_.Verify();
  EXPECT_EQ(CurrentGridClipboard().Text(), "kept");
}

TEST_F(frmScreen3Test, CloseYearClosesAndReturnsToTheMainMenu) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  // One question, the close's own.
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes, vbYesNo + vbDefaultButton2);
  s->Command3_Click();
  EXPECT_EQ(g.PeriodsClosed, 2);
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  EXPECT_EQ(mainMenuShown_, 1);
}

// Screen 3 opened on the new period's own inputs file, which does not exist yet, nothing
// typed: Close saves what the screen shows first and closes the period on it.
TEST_F(frmScreen3Test, CloseFromAScreenNeverSavedSavesFirstAndClosesOnItsFigures) {
  Company c;
  c.pools = {{"Hardware", 1, 1000}, {"Paint", 1, 2000}};
  Create(c);
  g.DataModified = 0;
  const String periodFile = Folder() + "inputs12_31_2009.prn";
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", periodFile);
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(Exists("inputs12_31_2009.prn"));
  const Screen3Layout L = s->Session().layout;
  const double inventory[] = {s->Book().NumberRC(7, L.c + 1), s->Book().NumberRC(9, L.c + 1)};
  dialogs_.ExpectSaveFile("SAVE LIFO CURRENT DATA FILE", periodFile);
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  s->Command3_Click();
  dialogs_.Verify();
  ASSERT_EQ(g.PeriodsClosed, 2);
  EXPECT_TRUE(Exists("inputs12_31_2009.prn"));
  EXPECT_EQ(mainMenuShown_, 1);
  for (Integer p : {1, 2}) {
    ASSERT_TRUE(GetLapse(p, 2).ok);
    EXPECT_NEAR(g.LifoInventory(2), inventory[p - 1], 0.005) << p;
  }
}

// The file chosen is shown; the setup file is not written by the choice: left with "Exit and
// Don't Save", the company's setup file is byte for byte what it was (before, it named the
// file only looked at as the last data file saved).
TEST_F(frmScreen3Test, LoadDifferentFileReloadsWithTheChosenFile) {
  MakeCompany();
  WriteInputs("other.prn", {{1, {4444, 1}}, {2, {5555, 1}}, {3, {6666, 1}}});
  g.CurrentInputsFile = "current.prn";
  ASSERT_TRUE(WriteCompanySetup().ok);
  const std::string setup = Bytes("coinfow.dat");
  g.DataModified = 0;
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "other.prn");
  s->Command1_Click();
  frmScreen3* reloaded = Forms::Find<frmScreen3>();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_NE(reloaded, s);
  EXPECT_EQ(reloaded->Book().NumberRC(7, 4), 4444);
  EXPECT_EQ(Bytes("coinfow.dat"), setup);
  reloaded->Command4_Click();  // Exit and Don't Save: nothing typed, nothing asked
  dialogs_.Verify();
  EXPECT_EQ(Forms::Find<frmScreen3>(), nullptr);
  EXPECT_EQ(Bytes("coinfow.dat"), setup);
}

// "Load Different File" with an entry typed asks as every question that can lose typed
// entries does: Yes saves the entry, then another file is chosen; No chooses another file
// without it; Cancel stays on the screen with the entry, and no file dialog comes.
TEST_F(frmScreen3Test, LoadDifferentFileWithAnEntryTypedOffersCancel) {
  struct Case {
    const char* name;
    int answer;
    bool saved;
    bool reloaded;
  } cases[] = {{"cancel", vbCancel, false, false}, {"no", vbNo, false, true}, {"yes", vbYes, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Forms::UnloadAll();
    QApplication::processEvents();
    MakeCompany();
    WriteInputs("other.prn", {{1, {4444, 1}}, {2, {5555, 1}}, {3, {6666, 1}}});
    g.CurrentInputsFile = "current.prn";
    ASSERT_TRUE(WriteCompanySetup().ok);
    frmScreen3* s = Open();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->Book().UserEdit(9, 4, "2222"));
    dialogs_.ExpectMsgBox("SAVE THIS FILE?", "Do you want to save this file before loading another?", c.answer,
                          vbYesNoCancel + vbQuestion);
    if (c.saved) dialogs_.ExpectSaveFile("SAVE LIFO CURRENT DATA FILE", Folder() + "current.prn");
    if (c.reloaded) dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "other.prn");
    s->Command1_Click();
    EXPECT_EQ(dialogs_.Remaining(), 0u);
    frmScreen3* now = Forms::Find<frmScreen3>();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now != s, c.reloaded);
    EXPECT_EQ(Bytes("current.prn").find("2,222") != std::string::npos, c.saved);
    EXPECT_EQ(now->Book().NumberRC(c.reloaded ? 7 : 9, 4), c.reloaded ? 4444 : 2222);
    // The setup file names the file saved, never the one only chosen.
    EXPECT_EQ(Bytes("coinfow.dat").find("SAVED:     other.prn"), std::string::npos);
    EXPECT_NE(Bytes("coinfow.dat").find("SAVED:     current.prn"), std::string::npos);
  }
}

// Screen 3 opened on the period under way's own file, which is not saved yet, and left
// without saving, by each way out: the setup file written afterwards (as Company Setup's
// Main Menu writes it) names the file it named before, never the one that does not exist.
TEST_F(frmScreen3Test, LeftUnsavedTheSetupNamesOnlyASavedFile) {
  for (const char* way : {"exit and don't save", "close box", "file exit"}) {
    SCOPED_TRACE(way);
    Forms::UnloadAll();
    QApplication::processEvents();
    MakeCompany();
    g.CurrentInputsFile = "current.prn";
    ASSERT_TRUE(WriteCompanySetup().ok);
    const String own = NextPeriodInputsFile();  // the whole path
    const String ownName = own.substr(own.find_last_of("/\\") + 1);
    ASSERT_FALSE(Exists(ownName));
    dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", own);
    frmScreen3* s = ShowScreen3();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Book().TextRC(3, 2), "DATA FILE NAME:" + ownName);
    if (String(way) == "close box") {
      s->Form_CloseBox();
    } else if (String(way) == "file exit") {
      s->Exit_Click();
    } else {
      s->Command4_Click();
    }
    QApplication::processEvents();
    EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
    EXPECT_EQ(g.CurrentInputsFile, "current.prn");
    ASSERT_TRUE(WriteCompanySetup().ok);
    const std::string setup = Bytes("coinfow.dat");
    EXPECT_NE(setup.find("LAST CURRENT DATA FILE SAVED:     current.prn"), std::string::npos) << setup;
    EXPECT_EQ(setup.find(ownName), std::string::npos) << setup;
  }
  // Saved, the own file is the current one.
  const String own = NextPeriodInputsFile();
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", own);
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->Book().UserEdit(9, 4, "2222"));
  dialogs_.ExpectSaveFile("SAVE LIFO CURRENT DATA FILE", own);
  s->Command5_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmScreen3>());
  const String ownName = own.substr(own.find_last_of("/\\") + 1);
  EXPECT_NE(Bytes("coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     " + ownName), std::string::npos);
  EXPECT_EQ(g.CurrentInputsFile, ownName);
}

}  // namespace
}  // namespace tw::input_test

namespace tw::input_test {
namespace {

TEST_F(frmScreen3Test, Report3PrintsToPdfTwoPagesTallForThirtyFivePools) {
  Company c;
  for (int p = 1; p <= 35; ++p) c.pools.push_back({"Pool " + std::to_string(p), 1, 1000.0 * p});
  Create(c);
  std::map<int, Input> in;
  for (int p = 1; p <= 35; ++p) in[p] = {1100.0 * p, 1.02};
  WriteInputs("current.prn", in);
  g.DataModified = 0;
  g.ReportFilePrefix = "Acme";
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  std::filesystem::create_directories(folder_ / "pdf");
  SetPdfPrintFolder(Path("pdf"));
  s->ShowAllPools_Click();  // every provision row printed: 81 rows
  s->Command2_Click();
  ResetPrinterChoice();
  EXPECT_TRUE(Exists("pdf/AcmeReport3.pdf"));
  const SheetPrintLayout layout = LayoutSheetForPrint(s->Book(), 1);
  EXPECT_EQ(layout.pages_down, 2);
  EXPECT_EQ(layout.pages_across, 1);
  EXPECT_FALSE(layout.landscape);
  EXPECT_EQ(s->Book().PageFooterText(), "&A     Page &P of &N");
  EXPECT_EQ(s->Book().PrintJobName(), "AcmeReport3");
}

// The pool-name column is as wide as the longest name needs, in the font the sheet is
// shown and printed in, so "OUTDOOR POWER EQUIPMENT" is not cut.
TEST_F(frmScreen3Test, ThePoolNameColumnFitsTheLongestName) {
  Company c;
  c.pools = {{"Hardware", 1, 1000}, {"OUTDOOR POWER EQUIPMENT", 1, 2000}, {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 1, 500}};
  Create(c);
  WriteInputs("current.prn", {{1, {1100, 1.05, 1}}, {2, {2100, 1.02, 1}}, {3, {600, 1.01, 1}}});
  g.DataModified = 0;
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  WorkbookGrid& book = s->Book();
  const GridStyle& base = book.StyleById(0);
  QFont font(QString::fromStdString(base.font_name));
  font.setPointSizeF(base.font_size);
  font.setBold(true);
  const QFontMetricsF metrics(font);
  const double column = book.ColWidth(2) / 256.0 * metrics.horizontalAdvance(QLatin1Char('0'));
  for (const char* name : {"OUTDOOR POWER EQUIPMENT", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"})
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(name)), column) << name;
}

TEST_F(frmScreen3Test, TheZoomSpinMovesByFive) {
  MakeCompany();
  frmScreen3* s = Open();
  ASSERT_NE(s, nullptr);
  s->SpinButton1_SpinUp();
  EXPECT_EQ(s->ZoomText(), "Zoom 120 %");
  EXPECT_EQ(g.PreviousZoom, 115);
  s->SpinButton1_SpinDown();
  s->SpinButton1_SpinDown();
  EXPECT_EQ(s->ZoomText(), "Zoom 110 %");
}

TEST_F(frmScreen3Test, TheUnicapRatesOfACompanyWithoutRatesShowItsPools) {
  MakeCompany();
  g.UnicapMode = UnicapNone;
  ASSERT_FALSE(Exists("uccrates.xlp"));
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  const WorkbookGrid& book = u->Book();
  const std::vector<String> headings{book.TextRC(4, 2), book.TextRC(4, 3), book.TextRC(4, 4)};
  const std::vector<String> names{book.TextRC(3, 2), book.TextRC(3, 3), book.TextRC(3, 4)};
  EXPECT_EQ(headings, (std::vector<String>{"Pool 1", "Pool 2", "Pool 3"}));
  EXPECT_EQ(names, (std::vector<String>{"Hardware", "Paint", "Lumber"}));
}

TEST_F(frmScreen3Test, TheUnicapRatesScreenAsksBeforeDroppingTypedRates) {
  MakeCompany();
  g.UnicapMode = UnicapOneRate;
  int refreshed = 0;
  SetRefreshUnicapButtons([&refreshed] { ++refreshed; });
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Book().TextRC(4, 2), "Rate");
  ASSERT_TRUE(u->Book().UserEdit(6, 2, "0.045"));
  dialogs_.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbNo, vbYesNo + vbDefaultButton2);
  u->Command2_Click();
  EXPECT_TRUE(Forms::IsLoaded<frmUCC>());
  u->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmUCC>());
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(Exists("uccrates.xlp"));
  SetRefreshUnicapButtons(nullptr);
}

}  // namespace
}  // namespace tw::input_test
