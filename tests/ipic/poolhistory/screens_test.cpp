// The pool number screen and the index history screen as the IPIC menu opens them,
// offscreen with the scripted dialog service answering: captions, the controls the loads
// set, the sheet-changed event, the save and its return to the menu, the print to PDF, the
// history built and saved and the history buttons after leaving it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "core/files/ipic_info.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "ipic/menu/frmPPIHistory.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "poolhistory_test_support.h"

namespace tw {
namespace {

using test_support::PoolHistoryTest;
using test_support::SamplePpiIndex;

String Caption(const QPushButton* button) { return FromQString(button->text()); }
String Text(const QLabel* label) { return FromQString(label->text()); }

class IpicScreensTest : public PoolHistoryTest {
 protected:
  void SetUp() override {
    PoolHistoryTest::SetUp();
    frame_ = std::make_unique<MDIForm1>();
    frame_->resize(1200, 800);
    RegisterIpicMenuScreens();
    RegisterIpicPoolNumberAndHistoryScreens();
    g.DisableWebDownloads = 1;
    g.PriorCalendarYear = "2025";
  }
  void TearDown() override {
    Forms::UnloadAll();
    ResetPrinterChoice();
    frame_.reset();
    PoolHistoryTest::TearDown();
  }
  frmIpicMenu* OpenMenu() {
    frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  std::unique_ptr<MDIForm1> frame_;
};

TEST_F(IpicScreensTest, PoolNumbersFromTheMenuSavedBackToTheMenu) {
  PutBls("indx2016.cpi", "CPI\r\nCOMMCODE JAN2016\r\n");
  PutBls("indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n");
  frmIpicMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command4->isEnabled());
  EXPECT_TRUE(menu->Command8->isEnabled());
  EXPECT_TRUE(menu->Command9->isEnabled());
  menu->Command4->click();
  frmIpicPoolNo* screen = Forms::Find<frmIpicPoolNo>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(MainWindowCaption(), "IPIC POOL NUMBER MAINTENANCE FOR            ACME SUPPLY");
  EXPECT_EQ(screen->Caption(), "");
  EXPECT_EQ(Caption(screen->Command1), "Save");
  EXPECT_TRUE(screen->Command2->isHidden());
  EXPECT_EQ(Text(screen->Label1), kPoolNumberLabel1);
  EXPECT_FALSE(screen->Label2->isHidden());
  // Label2 belongs to the "CPI" sheet only.
  screen->Book().UserSelectSheet(3);
  EXPECT_TRUE(screen->Label2->isHidden());
  screen->Book().UserSelectSheet(1);
  EXPECT_FALSE(screen->Label2->isHidden());
  // A refused cell keeps the screen; a good one saves and returns to the menu.
  screen->Book().SetEntryRC(2, 2, "x");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL NUMBERS NOT SAVED", TextMatch::Contains("of sheet \"CPI\""), vbOK);
    screen->Command1->click();
  }
  ASSERT_NE(Forms::Find<frmIpicPoolNo>(), nullptr);
  screen->Book().SetEntryRC(2, 2, "5");
  // Save File writes and stays (the rows left at 0 are named first, and saved so).
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL NUMBERS CHANGED ON SAVE", TextMatch::Contains("Sheet \"CPI\", row 1 "), vbYes);
    screen->Save_File_Click();
  }
  ASSERT_EQ(Forms::Find<frmIpicPoolNo>(), screen);
  EXPECT_TRUE(FileThere(InCompany("ipicinfw.dat")));
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("POOL NUMBERS CHANGED ON SAVE", TextMatch::Any(), vbYes);
  screen->Command1->click();
  EXPECT_EQ(Forms::Find<frmIpicPoolNo>(), nullptr);
  EXPECT_NE(Forms::Find<frmIpicMenu>(), nullptr);
  EXPECT_EQ(g.CategoryPoolNumber(0, 2), 5);
  EXPECT_TRUE(FileThere(InCompany("ipicinfw.dat")));
}

// Exit (and the close box) with a pool number typed but not saved asks first: Yes saves and
// goes back to the IPIC menu, No goes back without saving, Cancel stays with the entry. With
// nothing typed, Exit asks nothing.
TEST_F(IpicScreensTest, PoolNumbersExitAsksBeforeDroppingChanges) {
  frame_->show();  // the screens' activation as the user sees it
  PutBls("indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n");
  struct Case {
    const char* name;
    int answer;
    bool closeBox;
    bool left, saved;
  };
  const Case cases[] = {
      {"yes", vbYes, false, true, true},
      {"no", vbNo, false, true, false},
      {"cancel", vbCancel, false, false, false},
      {"close box, cancel", vbCancel, true, false, false},
      {"close box, yes", vbYes, true, true, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    for (int list = 0; list <= 2; ++list) {
      for (int k = 1; k <= 15; ++k) g.CategoryPoolNumber(list, k) = 0;  // a save fills every row in
    }
    frmIpicMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->Command4->click();
    frmIpicPoolNo* screen = Forms::Find<frmIpicPoolNo>();
    ASSERT_NE(screen, nullptr) << c.name;
    ASSERT_EQ(screen->Book().TextRC(10, 1), "METALS & METAL PRODUCTS(10)");
    ASSERT_TRUE(screen->Book().UserEdit(10, 2, "1"));  // typed by the user
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("POOL NUMBERS NOT SAVED", TextMatch::Contains("not saved"), c.answer, vbYesNoCancel + vbExclamation);
      if (c.answer == vbYes) dialogs.ExpectMsgBox("POOL NUMBERS CHANGED ON SAVE", TextMatch::Any(), vbYes);
      if (c.closeBox) {
        screen->close();
        QApplication::processEvents();
      } else {
        screen->Exit_Click();
      }
      dialogs.Verify();
    }
    EXPECT_EQ(Forms::Find<frmIpicPoolNo>() == nullptr, c.left) << c.name;
    EXPECT_EQ(FileThere(InCompany("ipicinfw.dat")), c.saved) << c.name;
    EXPECT_EQ(g.CategoryPoolNumber(2, 10), c.saved ? 1 : 0) << c.name;
    if (c.left) {
      EXPECT_EQ(Forms::ActiveForm(), menu) << c.name;
    } else {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("POOL NUMBERS NOT SAVED", TextMatch::Any(), vbNo);
      screen->Exit_Click();
      EXPECT_EQ(Forms::Find<frmIpicPoolNo>(), nullptr) << c.name;
    }
  }
  // Nothing typed: nothing asked.
  OpenMenu()->Command4->click();
  ScriptedDialogs dialogs;
  Forms::Find<frmIpicPoolNo>()->Exit_Click();
  EXPECT_EQ(Forms::Find<frmIpicPoolNo>(), nullptr);
}

// A pool number typed, pasted with Ctrl+V in the grid or pasted with Edit > Paste is taken by
// one rule: a whole number from 0 to 150 written in digits, or refused naming the cell and its
// category, the cell keeping the number it held; the settings file stores what the cell took
// ("2.6" was once stored as pool 3, "-0.4" as 0). The category names take no entry.
TEST_F(IpicScreensTest, PoolNumbersTypedOrPastedAreWholeNumbersInDigits) {
  frame_->show();
  PutBls("indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n");
  constexpr Integer kHeld = 9;
  constexpr Integer kRefused = -1;
  const struct {
    const char* entry;
    Integer kept;
  } cases[] = {{"3", 3},         {" 12 ", 12},      {"0", 0},          {"007", 7},       {"2.6", kRefused},
               {"0.6", kRefused}, {"-0.4", kRefused}, {"$3", kRefused}, {"1e0", kRefused}, {"3%", kRefused},
               {"151", kRefused}, {"x", kRefused}};
  enum class Road { kTyped, kKeyPaste, kMenuPaste };
  for (const Road road : {Road::kTyped, Road::kKeyPaste, Road::kMenuPaste}) {
    SCOPED_TRACE(road == Road::kTyped ? "typed" : road == Road::kKeyPaste ? "Ctrl+V" : "Edit > Paste");
    std::filesystem::remove(InCompany("ipicinfw.dat"));
    OpenMenu()->Command4->click();
    frmIpicPoolNo* screen = Forms::Find<frmIpicPoolNo>();
    ASSERT_NE(screen, nullptr);
    WorkbookGrid& book = screen->Book();
    GridView* view = screen->Grid();
    view->setFocus();
    for (Long row = 1; row <= 15; ++row) book.SetNumberRC(row, 2, kHeld);  // what the cells held
    Long row = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.entry);
      ++row;
      ScriptedDialogs dialogs;
      if (c.kept == kRefused) {
        dialogs.ExpectMsgBox(kGridEntryRefusedTitle,
                             TextMatch::Contains("\"" + String(c.entry) + "\" in cell B" + CStr(row) + ", row " +
                                                 CStr(row) + " (" + book.TextRC(row, 1) +
                                                 "), is not a whole number from 0 to 150"),
                             vbOK);
      }
      book.SetSelection(row, 2, row, 2);
      book.PlaceActiveCell(row, 2);
      view->Sync();
      if (road == Road::kTyped) {
        QTest::keyClicks(view, QString::fromLatin1(c.entry));
        QTest::keyClick(view, Qt::Key_Return);
      } else {
        CurrentGridClipboard().SetText(String(c.entry) + "\r\n");
        if (road == Road::kKeyPaste) QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        else screen->Paste_Click();
      }
      dialogs.Verify();
      EXPECT_EQ(book.CellTypeRC(row, 2), GridCellType::kNumber);
      EXPECT_EQ(book.NumberRC(row, 2), c.kept == kRefused ? kHeld : c.kept);
    }
    // A category name takes nothing.
    {
      ScriptedDialogs dialogs;
      CurrentGridClipboard().SetText("FOOD\r\n");
      dialogs.ExpectMsgBox(kGridEntryRefusedTitle, TextMatch::Contains("\"FOOD\" in cell A1 is not taken: its column takes no typed or pasted entry"), vbOK);
      book.SetSelection(1, 1, 1, 1);
      screen->Paste_Click();
      dialogs.Verify();
      EXPECT_EQ(book.TextRC(1, 1), "FARM PRODUCTS(01)");
    }
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL NUMBERS CHANGED ON SAVE", TextMatch::Any(), vbYes);  // the row typed 0
    screen->Save_File_Click();
    dialogs.Verify();
    ASSERT_TRUE(FileThere(InCompany("ipicinfw.dat")));
    for (int k = 1; k <= 15; ++k) g.CategoryPoolNumber(2, k) = 0;
    ASSERT_TRUE(GetIpicInfo().ok);  // the file as the next opening reads it
    row = 0;
    for (const auto& c : cases) {
      ++row;
      if (c.kept == 0) continue;  // stored as the list's largest number, as the question said
      EXPECT_EQ(g.CategoryPoolNumber(2, row), c.kept == kRefused ? kHeld : c.kept) << c.entry;
    }
    Forms::UnloadAll();
  }
}

TEST_F(IpicScreensTest, FinalIndexesWithoutFinalFilesLeaveAnEmptyScreen) {
  PutBls("indx2016.ppi", "PPI\r\nCOMMCODE____ JAN2016\r\n");
  g.CurrentYearIndexType() = "Final";
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), kNoFinalPpiFilesText, vbOK);
  frmIpicPoolNo* screen = ShowIpicPoolNumbers();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), PoolNumberLoadEnd::NoFinalFiles);
  EXPECT_EQ(Caption(screen->Command1), "Exit and Save");
  EXPECT_EQ(Caption(screen->Command2), "Exit and Don't Save");
  EXPECT_FALSE(screen->Command2->isHidden());
  EXPECT_EQ(Text(screen->Label1), "Label1");
  EXPECT_EQ(screen->Book().LastUsedRow(), 0);
  EXPECT_EQ(MainWindowCaption(), "IPIC POOL NUMBER MAINTENANCE");
}

TEST_F(IpicScreensTest, PoolNumbersPrintToPdfWithoutTheMajorGroups) {
  PutBls("indx2016.cpi", "CPI\r\nCOMMCODE JAN2016\r\n");
  frmIpicPoolNo* screen = ShowIpicPoolNumbers();
  ASSERT_NE(screen, nullptr);
  const std::filesystem::path pdfs = root_ / "pdf";
  std::filesystem::create_directories(pdfs);
  SetPdfPrintFolder(pdfs.string());
  g.ReportFilePrefix = "ACME";
  screen->PrintSel_Click();
  const std::filesystem::path pdf = pdfs / "ACMEReportPoolNoMaint.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  std::string text;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr) text += buf;
    if (pclose(p) != 0) GTEST_SKIP() << "pdftotext is not installed";
  }
  EXPECT_NE(text.find("FOOD & BEVERAGES"), std::string::npos) << text;
  EXPECT_EQ(text.find("OTHER GOODS"), std::string::npos) << text;
  // A print that cannot be written is reported.
  SetPdfPrintFolder(pdfs.string());
  std::filesystem::remove_all(pdfs);
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("IPIC POOL NUMBERS NOT PRINTED", TextMatch::Contains("could not be printed"), vbOK);
  screen->PrintSel_Click();
}

TEST_F(IpicScreensTest, PpiHistoryFromTheMenuSavedAndBuiltAgainAfterExit) {
  frame_->show();  // the screens' activation as the user sees it
  PutBls("catname.ppi", "PPI\r\nCOMMCODE____ NAME\r\n01           Farm products\r\n");
  PutBls("indx2016.ppi", SamplePpiIndex(2016, 3, {{"01", {"98.76", "99.0", "100.0"}}}));
  frmIpicMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(g.PpiHistoryState, 1);
  menu->Command8->click();
  frmPPIHistory* screen = Forms::Find<frmPPIHistory>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(g.PpiHistoryState, 2);
  EXPECT_EQ(MainWindowCaption(), "PRELIMINARY INDEX HISTORY");
  EXPECT_EQ(Caption(screen->Command2), "Save File");
  EXPECT_EQ(Caption(screen->Command4), "Exit");
  EXPECT_EQ(screen->Book().TextRC(2, 1), "Jan2016 through Mar2016");
  EXPECT_DOUBLE_EQ(screen->Book().NumberRC(5, 3), 98.8);
  // Leaving without a save: the button builds the history again.
  screen->Command4->click();
  EXPECT_EQ(Forms::Find<frmPPIHistory>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), menu);  // back on the IPIC menu
  EXPECT_EQ(g.PpiHistoryState, 1);
  menu->Command8->click();
  screen = Forms::Find<frmPPIHistory>();
  ASSERT_NE(screen, nullptr);
  const String saved = Out("ppi.xlsx");
  ScriptedDialogs dialogs;
  dialogs.ExpectSaveFile("SAVE INDEXES HISTORY FILE", saved);
  screen->Command2->click();
  EXPECT_TRUE(FileThere(saved));
  EXPECT_EQ(g.PpiHistoryState, 1);
  EXPECT_EQ(dialogs.Shown().at(0).fileRequest.fileName, "Jan2016ToMar2016PPITable9PreliminaryIndexHistory.xlsx");
}

}  // namespace
}  // namespace tw
