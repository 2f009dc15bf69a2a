// The data input screen's menus, spinners, sheet change and Print through the real screen
// (offscreen): the menu bar's entries, Delete Sheet answered No and Yes, Save File, the
// Excel copy read back by openpyxl, Save LOG File, File > Exit, the zoom, year and settings
// spinners, and a data sheet printed as Report 22 into a PDF file read back with poppler.
// Set TW_IPIC_DATA_MENU_SHOTS to a folder for screenshots of the screen with its menus and
// of the printed pages (run under xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "datainput_test_support.h"
#include "ipic/datainput/frmIpicData.h"
#include "platform/gridio/workbook_data.h"
#include "platform/gridio/workbook_io.h"
#include "ipic/datainput/logic/report22_print.h"
#include "ipic/datainput/logic/screen_commands.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/spin_button.h"
#include "shell/logic/menu_targets.h"
#include "tests/support/command_output.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

using test_support::HaveTool;
using test_support::PdfPageCount;
using test_support::PdfText;
using test_support::RunCommand;
using testing_datainput::DataInputTest;

class DataInputMenusTest : public DataInputTest {
 protected:
  void SetUp() override {
    DataInputTest::SetUp();
    RegisterIpicDataInputScreens();
  }
  void TearDown() override {
    ResetPrinterChoice();
    DataInputTest::TearDown();
  }

  // A data input workbook of two sheets, "DIS" with `rows` category rows from row 8 and a
  // grand total, and "Notes", loaded as the remembered file.
  frmIpicData* OpenWorkbook(Long rows = 20) {
    WorkbookGrid book;
    book.SetNumSheets(2);
    book.SetSheetName(1, "DIS");
    book.SetSheetName(2, "Notes");
    book.SetSheet(2);
    book.SetTextRC(1, 1, "Notes on the inventory count");
    book.SetTextRC(6, 1, "CATEGORY");
    book.SetSheet(1);
    book.SetTextRC(1, 1, "HARBOR HARDWARE - IPIC DATA INPUT SHEET");
    book.SetTextRC(2, 1, "For period ended:");
    book.SetTextRC(2, 3, "12/31/2023");
    book.SetTextRC(6, 1, "CATEGORY NUMBER");
    book.SetTextRC(6, 2, "POOL");
    book.SetTextRC(6, 3, "FIFO $");
    for (Long i = 0; i < rows; ++i) {
      book.SetTextRC(8 + i, 1, "01" + std::to_string(20 + i % 70));
      book.SetNumberRC(8 + i, 2, 1);
      book.SetNumberRC(8 + i, 3, 1000.0 + static_cast<double>(i));
    }
    book.SetTextRC(9 + rows, 1, "GRAND TOTAL");
    book.SetColWidth(1, 18 * 256);
    book.SetColWidth(3, 14 * 256);
    WriteWorkbook(book, InCompany("IPICDataInput2023.xlsx"));
    WriteCategoryList({"0121"});
    g.LastIpicDataFile() = InCompany("IPICDataInput2023.xlsx");
    g.HoldIpicButton = 1;
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput));
    frmIpicData* screen = Forms::Find<frmIpicData>();
    if (screen != nullptr) {
      EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    }
    return screen;
  }

  static QAction* Entry(QWidget* screen, const char* name) {
    QAction* a = screen->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
};

TEST_F(DataInputMenusTest, MenuBarEntries) {
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  QStringList titles;
  for (QMenu* menu : screen->Menus()) titles << menu->title();
  EXPECT_EQ(titles.join(QStringLiteral("|")).toStdString(),
            "&File|&Edit|&Insert|&Delete|Save IPIC Data Input Sheet as &Excel File|&Help");
  struct Case {
    const char* name;
    const char* caption;
    QKeySequence key;
  };
  const std::vector<Case> cases = {
      {"Save_File", "&Save File", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"Save_File_As", "S&ave LOG File ", QKeySequence(Qt::CTRL | Qt::Key_L)},  // Ctrl+A selects all
      {"Open", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"PrintSel", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"PageSetup", "Page &Setup", QKeySequence()},
      {"Exit", "E&xit", QKeySequence()},
      {"Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"Insert_Rows_or_Columns", "&Rows or Columns", QKeySequence()},
      {"Insert_Sheet", "&Sheet", QKeySequence()},
      {"Delete_Column", "Delete &Column", QKeySequence()},
      {"Delete_Row", "Delete &Row", QKeySequence()},
      {"Delete_Sheet", "Delete &Sheet", QKeySequence()},
      {"DeleteFolderNames", "Delete &Folder &Names &on &Reports", QKeySequence()},
  };
  for (const Case& c : cases) {
    QAction* a = Entry(screen, c.name);
    if (a == nullptr) continue;
    EXPECT_EQ(a->text().toStdString(), c.caption) << c.name;
    EXPECT_EQ(a->shortcut(), c.key) << c.name;
    EXPECT_TRUE(a->isEnabled()) << c.name;
  }
  EXPECT_TRUE(screen->Command5->isEnabled());

  // Insert Sheet adds one at the end; Delete Folder Names on Reports clears the flag.
  Entry(screen, "Insert_Sheet")->trigger();
  EXPECT_EQ(screen->Grid().NumSheets(), 3);
  EXPECT_EQ(screen->Grid().Sheet(), 1);
  g.PrintDataPath = 1;
  Entry(screen, "DeleteFolderNames")->trigger();
  EXPECT_EQ(g.PrintDataPath, 0);
  // Delete Row takes the selected rows out.
  screen->Grid().SetSelection(8, 1, 9, 1);
  Entry(screen, "Delete_Row")->trigger();
  EXPECT_EQ(screen->Grid().TextRC(8, 1), "0122");
}

TEST_F(DataInputMenusTest, DeleteSheetAsksFirst) {
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& grid = screen->Grid();
  grid.SetSheet(2);
  dialogs.ExpectMsgBox("Delete Sheet", TextMatch::Exactly("Are you sure you want to delete this sheet?"), vbNo,
                       vbYesNo + vbDefaultButton2);
  Entry(screen, "Delete_Sheet")->trigger();
  EXPECT_EQ(grid.NumSheets(), 2);
  EXPECT_EQ(grid.SheetName(2), "Notes");
  dialogs.ExpectMsgBox("Delete Sheet", TextMatch::Any(), vbYes);
  Entry(screen, "Delete_Sheet")->trigger();
  EXPECT_EQ(grid.NumSheets(), 1);
  EXPECT_EQ(grid.SheetName(1), "DIS");
}

TEST_F(DataInputMenusTest, SaveFileSaysNoAndExcelCopyHoldsEverySheet) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 missing";
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  dialogs.ExpectMsgBox("CANNOT SAVE FILE FROM Tarnwick SOFTWARE!", TextMatch::Contains("Excel input files"), vbOK);
  Entry(screen, "Save_File")->trigger();

  g.ReportFilePrefix = "ABC";
  const String before = CurrentDirectory();
  // The user keeps the old type in the name: the copy is written as .xlsx.
  dialogs.ExpectSaveFile(kDataInputExcelTitle, InCompany("copy.xls"));
  Entry(screen, "SaveasExcelFile")->trigger();
  ASSERT_FALSE(dialogs.Shown().empty());
  const FileDialogRequest& asked = dialogs.Shown().back().fileRequest;
  EXPECT_EQ(asked.fileName, "ABCIPICDataInput.xlsx");
  EXPECT_EQ(asked.initialDir, g.DiskDriveDefault);
  EXPECT_EQ(CurrentDirectory(), before);
  ASSERT_TRUE(FileThere(InCompany("copy.xlsx")));
  const std::string out = RunCommand("/usr/bin/python3 -c \"import openpyxl; b = openpyxl.load_workbook('" +
                                     InCompany("copy.xlsx") + "'); print(b.sheetnames, b['DIS']['A8'].value)\"");
  EXPECT_EQ(out, "['DIS', 'Notes'] 0120\n");

  // A cancel writes nothing and says nothing.
  dialogs.ExpectSaveFileCancel(kDataInputExcelTitle);
  Entry(screen, "SaveasExcelFile")->trigger();
}

// While the company can only be looked at, the copy's dialog starts in the user's documents
// folder, not in the company's, and proposes the same name.
TEST_F(DataInputMenusTest, TheExcelCopyOfACompanyThatCanOnlyBeLookedAtIsOfferedOutsideIt) {
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  const std::filesystem::path home = root_ / "home";
  std::filesystem::create_directories(home / "Documents");
  const test_support::UserHomeFolder homeFolder(home);
  std::filesystem::create_directories(InCompany(kTransactionJournalName));
  g.ReportFilePrefix = "ABC";
  dialogs.ExpectSaveFileCancel(kDataInputExcelTitle);
  Entry(screen, "SaveasExcelFile")->trigger();
  ASSERT_FALSE(dialogs.Shown().empty());
  EXPECT_EQ(dialogs.Shown().back().fileRequest.initialDir, (home / "Documents").string());
  EXPECT_EQ(dialogs.Shown().back().fileRequest.fileName, "ABCIPICDataInput.xlsx");
  std::filesystem::remove(InCompany(kTransactionJournalName));
}

TEST_F(DataInputMenusTest, SaveLogFileUsesTheScreensTexts) {
  ASSERT_TRUE(OpenProblemLogForOutput());
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Exactly(kDataInputLogPrompt), "Totals do not tie");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  Entry(screen, "Save_File_As")->trigger();
  int copies = 0;
  for (const auto& e : std::filesystem::directory_iterator(Prog())) {
    const std::string name = e.path().filename().string();
    if (name.rfind("TWSLogFileHARBOR HARDWARE-", 0) == 0) {
      ++copies;
      EXPECT_NE(Bytes(e.path().string()).find("PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  Totals do not tie"),
                std::string::npos);
    }
  }
  EXPECT_EQ(copies, 1);
  CloseProblemLog();
  const std::string restarted = Bytes(InProg("TWSLogFile.txt"));
  EXPECT_EQ(restarted.rfind("+++++++++++++++ LOG FILE SAVED IN frmIpicData ++++++++++++++++HARBOR HARDWARE", 0), 0u)
      << restarted;
}

TEST_F(DataInputMenusTest, ExitAndOpenLeaveTheScreen) {
  for (const char* entry : {"Exit", "Open"}) {
    ScriptedDialogs dialogs;
    frmIpicData* screen = OpenWorkbook();
    ASSERT_NE(screen, nullptr);
    Entry(screen, entry)->trigger();
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr) << entry;
  }
}

// What is typed, pasted with Ctrl+V in the grid or pasted with Edit > Paste into the sheet is
// kept alike: a number written plainly as that number, anything else as it was typed, for the
// sheet's readers to read by their own rules. Edit > Paste once stored "5%" as the number 0.05
// (booked as $0.05) where typing kept the text, and a code typed "0110" was read as "110".
TEST_F(DataInputMenusTest, TypedAndPastedEntriesAreKeptAlike) {
  const struct {
    const char* entry;
    bool number;  // kept as the number it writes
    double value;
  } cases[] = {{"0110", false, 0},   {"5%", false, 0},     {"12-2015", false, 0}, {"1e3", false, 0},
               {"$47,600", false, 0}, {"47600x", false, 0}, {"~", false, 0},       {"47,600", true, 47600},
               {"2.6", true, 2.6},    {"-12.5", true, -12.5}, {"0.5", true, 0.5}};
  enum class Road { kTyped, kKeyPaste, kMenuPaste };
  for (const Road road : {Road::kTyped, Road::kKeyPaste, Road::kMenuPaste}) {
    SCOPED_TRACE(road == Road::kTyped ? "typed" : road == Road::kKeyPaste ? "Ctrl+V" : "Edit > Paste");
    ScriptedDialogs dialogs;
    frmIpicData* screen = OpenWorkbook();
    ASSERT_NE(screen, nullptr);
    WorkbookGrid& grid = screen->Grid();
    GridView* view = screen->F1Book1;
    view->setFocus();
    Long row = 7;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.entry);
      ++row;
      for (const Long col : {1L, 3L}) {  // a code and a dollar cell
        grid.SetSelection(row, col, row, col);
        grid.PlaceActiveCell(row, col);
        view->Sync();
        if (road == Road::kTyped) {
          QTest::keyClicks(view, QString::fromLatin1(c.entry));
          QTest::keyClick(view, Qt::Key_Return);
        } else {
          CurrentGridClipboard().SetText(String(c.entry) + "\r\n");
          if (road == Road::kKeyPaste) QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
          else Entry(screen, "Paste")->trigger();
        }
        EXPECT_EQ(grid.CellTypeRC(row, col), c.number ? GridCellType::kNumber : GridCellType::kText) << col;
        if (c.number) {
          EXPECT_EQ(grid.NumberRC(row, col), c.value) << col;
        } else {
          EXPECT_EQ(grid.TextRC(row, col), c.entry) << col;
        }
      }
    }
    EXPECT_TRUE(grid.Modified());
    dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Any(), vbNo);
    Entry(screen, "Exit")->trigger();
    ASSERT_EQ(Forms::Find<frmIpicData>(), nullptr);
  }
}

// Leaving with a changed sheet: Yes saves it first (a cancelled save keeps the screen).
TEST_F(DataInputMenusTest, ExitWithAChangedSheetOffersToSaveIt) {
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  screen->Grid().SetTextRC(9, 1, "0121");
  screen->Grid().SetModified(true);
  dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Contains("save it as an Excel file"), vbYes);
  dialogs.ExpectSaveFileCancel(kDataInputExcelTitle);
  Entry(screen, "Exit")->trigger();
  ASSERT_EQ(Forms::Find<frmIpicData>(), screen);
  dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Any(), vbYes);
  dialogs.ExpectSaveFile(kDataInputExcelTitle, InCompany("kept.xlsx"));
  Entry(screen, "Exit")->trigger();
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  ASSERT_TRUE(FileThere(InCompany("kept.xlsx")));
  WorkbookGrid kept;
  LoadWorkbookIntoGrid(ReadWorkbookFile(InCompany("kept.xlsx")), kept);
  EXPECT_EQ(kept.TextRC(9, 1), "0121");
}

// Every change of the sheet that no file holds makes leaving ask, not only a typed one:
// the year arrows and Lookup Category Names (names written, codes repaired) as well.
// Cancel stays on the screen.
TEST_F(DataInputMenusTest, LeavingAsksAboutEveryChangeOfTheSheet) {
  struct Change {
    const char* what;
    std::function<void(frmIpicData&)> make;
  };
  const std::vector<Change> changes = {
      {"typed", [](frmIpicData& s) { s.Grid().UserEdit(9, 1, "0121", true); }},
      {"year arrow", [](frmIpicData& s) { s.SpinButton3->Up()->click(); }},
      {"Lookup Category Names", [](frmIpicData& s) { s.Command6->click(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    ScriptedDialogs dialogs;
    frmIpicData* screen = OpenWorkbook();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Grid().Modified());
    c.make(*screen);
    dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Contains("save it as an Excel file"), vbCancel);
    Entry(screen, "Exit")->trigger();
    dialogs.Verify();
    ASSERT_EQ(Forms::Find<frmIpicData>(), screen);
    dialogs.ExpectMsgBox("IPIC DATA INPUT SHEET NOT SAVED", TextMatch::Any(), vbNo);
    Entry(screen, "Exit")->trigger();
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  }
}

TEST_F(DataInputMenusTest, SpinnersAndSheetChange) {
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& grid = screen->Grid();

  // Zoom: 100 -> 95 -> 100 -> 105, the box following; PreviousZoom the one before.
  grid.SetZoomPercent(100);
  screen->SpinButton2->Down()->click();
  EXPECT_EQ(FromQString(screen->Text3->text()), "Zoom 95 %");
  EXPECT_EQ(g.PreviousZoom, 100);
  screen->SpinButton2->Up()->click();
  screen->SpinButton2->Up()->click();
  EXPECT_EQ(FromQString(screen->Text3->text()), "Zoom 105 %");
  EXPECT_EQ(grid.ZoomPercent(), 105);

  // Year: the period stands in C2 (A2 holds the caption, B2 nothing): the arrows move it.
  screen->SpinButton3->Up()->click();
  EXPECT_EQ(grid.TextRC(2, 3), "12/31/2024");
  screen->SpinButton3->Down()->click();
  screen->SpinButton3->Down()->click();
  EXPECT_EQ(grid.TextRC(2, 3), "12/31/2022");
  EXPECT_EQ(grid.TextRC(2, 1), "For period ended:");

  // The small spinner reads the settings again only when the year-end month is empty.
  g.YearEndMonth() = "JUNE";
  ASSERT_TRUE(WriteIpicInfo().ok);
  g.YearEndMonth() = "DECEMBER";
  screen->SpinButton1->Up()->click();
  EXPECT_EQ(g.YearEndMonth(), "DECEMBER");
  g.YearEndMonth() = " ";
  screen->SpinButton1->Down()->click();
  EXPECT_EQ(g.YearEndMonth(), "JUNE");

  // Selecting the Notes sheet (CATEGORY in A6) makes it the data sheet.
  grid.SetFrozenRowCount(2);
  grid.UserSelectSheet(2);
  EXPECT_EQ(g.InputSheetNumber, 2);
  EXPECT_EQ(g.IpicDataSheetName(), "Notes");
  EXPECT_EQ(grid.RowHeadingWidth(), 1000);
  EXPECT_EQ(grid.FrozenRowCount(), 0);
  EXPECT_EQ(grid.Selection(), "B8");
  grid.SetSelection(1, 1, 1, 1);
  EXPECT_TRUE(grid.SelectionFontBold());
}

TEST_F(DataInputMenusTest, PrintsTheDataSheetAsReport22) {
  if (!HaveTool("pdfinfo") || !HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
  ScopedFixedClock clock(DateSerial(2024, 2, 1) + TimeSerial(9, 30, 5).serial);
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook(100);  // codes in rows 8 to 107, the total in 109: to row 111
  ASSERT_NE(screen, nullptr);
  const std::string pdfs = Company() + "/pdf";
  std::filesystem::create_directories(pdfs);
  dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
  dialogs.ExpectOpenFile("Folder for the PDF files", pdfs);
  ASSERT_TRUE(PrinterSetupDialog(Company()));
  g.ReportFilePrefix = "HH ";
  Entry(screen, "PrintSel")->trigger();
  const std::string pdf = pdfs + "/HH Report22.pdf";
  ASSERT_TRUE(FileThere(pdf));
  EXPECT_EQ(PdfPageCount(pdf), 2);
  const std::string first = PdfText(pdf, 1);
  const std::string second = PdfText(pdf, 2);
  // pdftotext gives the header's double blanks as one.
  EXPECT_NE(first.find("Tarnwick IPIC Data Input File(Report 22) 02-01-2024 09:30:05"), std::string::npos) << first;
  EXPECT_NE(first.find("HARBOR HARDWARE - IPIC DATA INPUT SHEET"), std::string::npos);
  EXPECT_NE(first.find("Page 1 of 2"), std::string::npos) << first;
  EXPECT_NE(second.find("Page 2 of 2"), std::string::npos) << second;
  EXPECT_NE(second.find("DIS"), std::string::npos) << "the footer names the sheet: " << second;
  EXPECT_NE(second.find("CATEGORY NUMBER"), std::string::npos) << "the heading rows repeat: " << second;
  EXPECT_NE(second.find("GRAND TOTAL"), std::string::npos);
  EXPECT_EQ(screen->Grid().PrintRangeText(), "a1:C111");
  EXPECT_EQ(screen->Grid().RepeatTitlesText(), "a7:iv5");
  EXPECT_TRUE(screen->Command5->isEnabled() && screen->Command4->isEnabled());

  if (const char* shots = std::getenv("TW_IPIC_DATA_MENU_SHOTS")) {
    std::filesystem::create_directories(shots);
    RunCommand("pdftoppm -png -r 60 '" + pdf + "' '" + std::string(shots) + "/report22'");
  }
}

TEST_F(DataInputMenusTest, Screenshots) {
  const char* shots = std::getenv("TW_IPIC_DATA_MENU_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_DATA_MENU_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  MDIForm1 frame;
  frame.resize(1400, 800);
  frame.show();
  ScriptedDialogs dialogs;
  frmIpicData* screen = OpenWorkbook(30);
  ASSERT_NE(screen, nullptr);
  screen->SpinButton2->Down()->click();
  QApplication::processEvents();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/data-input-menus.png")));
  for (QMenu* menu : screen->Menus()) {
    if (menu->actions().isEmpty()) continue;
    menu->adjustSize();
    const QString name = menu->title().remove(QLatin1Char('&'));
    EXPECT_TRUE(menu->grab().save(QString::fromStdString(out + "/menu-") + name + QStringLiteral(".png")));
  }
}

}  // namespace
}  // namespace tw
