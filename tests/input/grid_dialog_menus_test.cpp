// The input screens' menu entries that open the grid's own dialogs: "Page &Setup" on
// Screen 3, the UNICAP rates screen and the pool cost complements screen, and "&Insert"
// on the UNICAP rates screen. The dialogs are driven without a modal loop. Pasting into the
// UNICAP rates and into Screen 3 checks every cell as typing does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <utility>

#include "core/helpers/number_helpers.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"

namespace tw::input_test {
namespace {

class GridDialogMenusTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    SetShowMainMenu([] {});
    Company c;
    c.pools = {{"Hardware", 1, 1000, 0.6, 0.8}, {"Paint", 1, 2000, 0.5, 0.7}};
    Create(c);
    WriteInputs("current.prn", {{1, {1100, 1.05, 1, 0.6, 0.8}}, {2, {2100, 1.02, 1, 0.5, 0.7}}});
    SetCurrentDirectory(Folder());
    g.DataModified = 0;
  }
  void TearDown() override {
    SetGridDialogDriver(nullptr);
    Forms::UnloadAll();
    QApplication::processEvents();
    SetShowMainMenu(nullptr);
    SetRefreshUnicapButtons(nullptr);
    CompanyTest::TearDown();
  }

  static QAction* Entry(QWidget* screen, const char* name) {
    QAction* a = screen->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }

  // Chooses "Page &Setup" on `screen`; the dialog (over the screen) turns the page to
  // landscape, sets a header and is accepted.
  void SetUpPageThroughTheMenu(QWidget* screen, WorkbookGrid& book) {
    QAction* entry = Entry(screen, "PageSetup");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isEnabled());
    book.SetLandscapePages(false);
    int opened = 0;
    SetGridDialogDriver([&](QDialog& d) {
      ++opened;
      EXPECT_EQ(d.parentWidget(), screen);
      d.findChild<QRadioButton*>(QStringLiteral("Landscape"))->setChecked(true);
      d.findChild<QLineEdit*>(QStringLiteral("Header"))->setText(QStringLiteral("&A"));
      d.accept();
    });
    entry->trigger();
    SetGridDialogDriver(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(book.LandscapePages());
    EXPECT_EQ(book.PageHeaderText(), "&A");
  }

  ScriptedDialogs dialogs_;
};

TEST_F(GridDialogMenusTest, Screen3PageSetupOpensTheGridsDialog) {
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  SetUpPageThroughTheMenu(s, s->Book());
}

TEST_F(GridDialogMenusTest, UnicapRatesPageSetupAndInsert) {
  g.UnicapMode = UnicapOneRate;
  SetRefreshUnicapButtons([] {});
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  SetUpPageThroughTheMenu(u, u->Book());
  EXPECT_FALSE(u->Dirty());  // page settings are not typed values

  WorkbookGrid& book = u->Book();
  book.SetEntryRC(6, 2, "0.045");
  QAction* insert = Entry(u, "Insert");
  ASSERT_NE(insert, nullptr);
  EXPECT_TRUE(insert->isEnabled());
  book.SetSelection(6, 2, 6, 2);
  SetGridDialogDriver([](QDialog& d) { d.reject(); });
  insert->trigger();
  EXPECT_EQ(book.NumberRC(6, 2), 0.045);
  EXPECT_FALSE(u->Dirty());
  SetGridDialogDriver([](QDialog& d) {
    d.findChild<QRadioButton*>(QStringLiteral("ShiftCellsDown"))->setChecked(true);
    d.accept();
  });
  {
    // The rate would move to the next period's row: refused, naming the cell.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Insert", TextMatch::Contains("Insert would move cell B6"), vbOK);
    insert->trigger();
  }
  EXPECT_EQ(book.NumberRC(6, 2), 0.045);
  EXPECT_EQ(book.TextRC(7, 2), "");
  EXPECT_FALSE(u->Dirty());
  // Cells opened where nothing moves: inserted.
  book.SetSelection(6, 3, 6, 3);
  insert->trigger();
  EXPECT_EQ(book.NumberRC(6, 2), 0.045);
  EXPECT_NE(book.TextRC(6, 1), "");  // the period labels stay
  EXPECT_TRUE(u->Dirty());
}

// Pasting into the UNICAP rates and into Screen 3 ("Paste from this Screen") checks every
// cell as typing does: one refused cell stops the whole paste, one message names them all.
TEST_F(GridDialogMenusTest, PastedRatesAndInputsPassTheTypedEntryChecks) {
  g.UnicapMode = UnicapOneRate;
  SetRefreshUnicapButtons([] {});
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  WorkbookGrid& rates = u->Book();
  const String before5 = rates.EntryRC(5, 2), before6 = rates.EntryRC(6, 2), before7 = rates.EntryRC(7, 2);
  CurrentGridClipboard().SetText("0.05\r\n1.5\r\nx\r\n");
  rates.SetSelection(5, 2, 5, 2);
  {
    ScriptedDialogs refused;
    refused.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("2 cells cannot take what was pasted"), vbOK);
    u->Paste_Click();
    ASSERT_EQ(refused.Shown().size(), 1u);
    EXPECT_NE(refused.Shown()[0].text.find("\"1.5\""), String::npos);
    EXPECT_NE(refused.Shown()[0].text.find("\"x\""), String::npos);
  }
  EXPECT_EQ(rates.EntryRC(5, 2), before5);
  EXPECT_EQ(rates.EntryRC(6, 2), before6);
  EXPECT_EQ(rates.EntryRC(7, 2), before7);
  EXPECT_FALSE(u->Dirty());
  CurrentGridClipboard().SetText("0.05\r\n0.04\r\n");
  u->Paste_Click();
  EXPECT_EQ(rates.NumberRC(5, 2), 0.05);
  EXPECT_EQ(rates.NumberRC(6, 2), 0.04);
  EXPECT_TRUE(u->Dirty());
  Forms::UnloadAll();

  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  const double fifo1 = s->Book().NumberRC(7, 4), fifo2 = s->Book().NumberRC(9, 4);
  CurrentGridClipboard().SetText("-5\r\n");
  s->Book().PlaceActiveCell(7, 4);
  {
    ScriptedDialogs refused;
    refused.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("one cell cannot take what was pasted"), vbOK);
    s->PasteScreen_Click();
  }
  EXPECT_EQ(s->Book().NumberRC(7, 4), fifo1);
  EXPECT_EQ(s->Book().NumberRC(9, 4), fifo2);
  CurrentGridClipboard().SetText("abc\r\n");
  s->Book().PlaceActiveCell(9, 4);
  {
    ScriptedDialogs refused;
    refused.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("\"abc\" for pool 2"), vbOK);
    s->Paste_Click();
  }
  EXPECT_EQ(s->Book().NumberRC(9, 4), fifo2);
  EXPECT_EQ(g.DataModified, 0);
}

TEST_F(GridDialogMenusTest, PoolCostComplementsPageSetupOpensTheGridsDialog) {
  dialogs_.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
  frmPoolCC* s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  SetUpPageThroughTheMenu(s, s->Book());
}

}  // namespace
}  // namespace tw::input_test
