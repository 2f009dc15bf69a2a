// Report 18c over the three demo companies (cost and retail, thousands rounding in one),
// reached from the main menu through the tree and the periods, printed to PDF, saved as a
// workbook and left for the main menu of the company the user started from.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <vector>

#include "core/files/company_setup.h"
#include "core/helpers/report_totals.h"
#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/print_journal.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18/frmConslist.h"
#include "reports/report18/frmRpt18S.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/printed_geometry.h"

namespace tw {
namespace {

using test_support::RunCommand;

// The folder of the companies, below a folder of a long name, as a practice's folders are, so
// that the report's data folder line leaves the units note beside it little room.
const std::string kClients = "Year-end LIFO work of the practice/CLIENTS";

class Report18cScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* names[] = {"HarborHardware", "LakesideStores", "PrairieEquipment"};
    for (long i = 0; i < 3; ++i) {
      const std::string folder = dir.path() + "/" + kClients + "/" + names[i];
      std::filesystem::create_directories(folder);
      std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + names[i], folder,
                            std::filesystem::copy_options::recursive);
      g.HoldFoundPath(i) = folder;
      g.CompanyListName(i) = names[i];
      g.CompanyListPeriod(i) = "last";
    }
    home = dir.path() + "/" + kClients + "/HarborHardware/";
    g.DiskDriveDefault = home;
    g.WherePath = home;
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    homeWhereFile = g.WhereFile;
    g.HoldSysInfoData = dir.path() + "/" + kClients;
    g.HoldSysInfoProg = dir.path();
    g.PrintDataPath = 1;
    RegisterConsolidationScreens();
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReportFormFrame::SetPrinter(nullptr);
    ResetPrinterChoice();
    frm18SYr::SetReport18cOpener(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  // Main menu button (Command22, or Command26 With UNICAP), the folder of the three
  // companies, their last closed periods, Continue.
  frmRpt18S* Open(bool unicap) {
    if (unicap) {
      menu->Command26_Click();
    } else {
      menu->Command22_Click();
    }
    frm18sl* tree = Forms::Find<frm18sl>();
    if (!tree) return nullptr;
    const auto& items = tree->TreeItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].text == "CLIENTS") tree->SelectTreeItem(static_cast<int>(i));
    tree->Command1_Click();
    frm18SYr* periods = Forms::Find<frm18SYr>();
    if (!periods || !periods->Command1->isEnabled()) return nullptr;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INCONSISTENT ROUNDING FORMAT", TextMatch::Contains("PRAIRIE FARM EQUIPMENT"), vbOK);
    periods->Command1_Click();
    return Forms::Find<frmRpt18S>();
  }
  void ExpectHomeCurrent() {
    EXPECT_EQ(g.CompanyName, "HARBOR HARDWARE SUPPLY CO.");
    EXPECT_EQ(g.DiskDriveDefault, home);
    EXPECT_EQ(g.WhereFile, homeWhereFile);
    EXPECT_EQ(g.WherePath, home);
    EXPECT_EQ(g.Report18UnicapFlag, 0);
  }

  testing::TempDir dir;
  String home;
  String homeWhereFile;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
};

TEST_F(Report18cScreenTest, ThreeCompaniesPrintedSavedAndBackToTheMainMenu) {
  frmRpt18S* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->LastBuild().completed) << screen->LastBuild().failure;
  EXPECT_EQ(MainWindowCaption(), "CONSOLIDATED REPORT 18");
  ExpectHomeCurrent();  // the build made the first company current again
  WorkbookGrid& book = screen->F1Book1();
  ASSERT_EQ(book.NumSheets(), 2);
  book.SetSheet(1);
  // The unit note stands right of the data folder's text, which it never cuts short.
  Long note = 4;
  while (note < book.MaxCol() && book.TextRC(4, note).empty()) ++note;
  EXPECT_EQ(book.TextRC(4, note),
            "Dollar balances in dollars (kept in thousands and shown here in dollars: PRAIRIE FARM EQUIPMENT)");
  EXPECT_EQ(book.TextRC(5, 3), "RETAIL");
  EXPECT_EQ(FromQString(screen->SaveAsExcel->text()), "Save Report 18s as E&xcel File");
  // The grand line's cost complements are those of the one retail company: the cost
  // companies' 1 is not averaged in. The same figures print and go into the workbook.
  Long lifoCc = 0, fifoCc = 0, lakesideTotal = 0, grand = 0;
  for (Long c = 1; c <= book.MaxCol(); ++c) {
    if (Trim(book.TextRC(7, c)) != "COMP.") continue;
    (Trim(book.TextRC(5, c)) == "LIFO" ? lifoCc : fifoCc) = c;
  }
  bool inLakeside = false;
  for (Long row = 8; row < 8 + static_cast<Long>(screen->LastBuild().kinds.size()); ++row) {
    const Report18cRowKind kind = screen->LastBuild().KindOf(row);
    if (book.TextRC(row, 1).find("LAKESIDE") == 0) inLakeside = true;
    if (kind == Report18cRowKind::kCompanyTotal && inLakeside && lakesideTotal == 0) lakesideTotal = row;
    if (kind == Report18cRowKind::kGrandTotal) grand = row;
  }
  ASSERT_TRUE(lifoCc && fifoCc && lakesideTotal && grand);
  EXPECT_EQ(book.TextRC(grand, lifoCc), book.TextRC(lakesideTotal, lifoCc));
  EXPECT_EQ(book.TextRC(grand, fifoCc), book.TextRC(lakesideTotal, fifoCc));
  EXPECT_LT(book.NumberRC(grand, lifoCc), 0.9);
  const String grandComplements = book.TextRC(grand, lifoCc) + " " + book.TextRC(grand, fifoCc);
  // Under the grand lines of both sheets, the note on what those complements average.
  std::vector<Long> noteRows;
  for (Long row = 8; row < 8 + static_cast<Long>(screen->LastBuild().kinds.size()); ++row) {
    if (screen->LastBuild().KindOf(row) == Report18cRowKind::kCostComplementsNote) noteRows.push_back(row);
  }
  ASSERT_EQ(noteRows.size(), std::size(kReport18cCostComplementNotes));
  for (size_t i = 0; i < noteRows.size(); ++i) EXPECT_EQ(book.TextRC(noteRows[i], 1), kReport18cCostComplementNotes[i]);
  book.SetSheet(2);
  Long totalsOnlyNote = 0;
  for (Long row = book.MaxRow(); row >= 8; --row)
    if (book.TextRC(row, 1) == kReport18cCostComplementNotes[0]) totalsOnlyNote = row;
  ASSERT_GT(totalsOnlyNote, 0);
  // (below the grand line, or below the note on rounded figures under it)
  const Long aboveNote = totalsOnlyNote - (book.TextRC(totalsOnlyNote - 1, 1) == kRoundedFiguresNote ? 2 : 1);
  EXPECT_EQ(book.TextRC(aboveNote, 1), "  Grand total");
  EXPECT_EQ(book.TextRC(totalsOnlyNote + 2, 1), kReport18cCostComplementNotes[2]);
  book.SetSheet(1);

  // Print to PDF: the sheet shown, as Report18S, each of the two sheets: every text whole
  // (none cut by a neighbour, none past the printed cells or the printable width), the
  // converted company named in the units note.
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const String pdfDir = dir.path() + "/pdf";
    std::filesystem::create_directories(pdfDir);
    SetPdfPrintFolder(pdfDir);
    for (Long sheet : {Long{1}, Long{2}}) {
      book.UserSelectSheet(sheet);
      ScopedPrintJournal journal;
      const std::string pdf = pdfDir + "/Report18S.pdf";
      std::filesystem::remove(pdf);  // each sheet printed anew, nothing to replace
      screen->Command2_Click();
      ASSERT_TRUE(std::filesystem::exists(pdf));
      if (const char* keep = std::getenv("TW_REPORT18C_PRINT_SHOTS"))
        std::filesystem::copy_file(pdf, std::string(keep) + "/Report18c-sheet" + std::to_string(sheet) + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
      ASSERT_EQ(journal.Size(), 1u) << sheet;
      const PrintRecord printed = journal.Since(0).at(0);
      for (const String& cut : printed.cut_texts) ADD_FAILURE() << "sheet " << sheet << " cuts " << cut;
      for (const std::string& word : test_support::WordsOutsidePrintedArea(pdf, book, SheetsToPrint(book)))
        ADD_FAILURE() << "sheet " << sheet << " " << word;
      const std::string text = RunCommand("pdftotext -layout '" + pdf + "' -");
      EXPECT_NE(text.find("CONSOLIDATED REPORT 18"), std::string::npos);
      EXPECT_NE(text.find("REPORT 18c"), std::string::npos);
      EXPECT_NE(text.find("LAKESIDE DEPARTMENT STORES"), std::string::npos);
      EXPECT_NE(text.find("shown here in dollars: PRAIRIE FARM EQUIPMENT)"), std::string::npos) << text;
      // The cost complements print as the screen shows them, never as "#######".
      EXPECT_EQ(text.find("###"), std::string::npos) << text;
      if (sheet == 1) {
        EXPECT_NE(text.find("1.000000"), std::string::npos);
      }
      // The grand line prints the complements the screen shows.
      const size_t grandLine = text.find("Grand total");
      ASSERT_NE(grandLine, std::string::npos) << sheet;
      const std::string grandText = text.substr(grandLine, text.find('\n', grandLine) - grandLine);
      EXPECT_NE(grandText.find(grandComplements), std::string::npos) << sheet << ": " << grandText;
      for (const char* note : kReport18cCostComplementNotes)
        EXPECT_NE(text.find(Trim(note)), std::string::npos) << sheet << ": " << note;
    }
    book.UserSelectSheet(1);
  }

  // Save as Excel: proposed in the folder of the companies; the workbook holds both sheets.
  const String target = dir.path() + "/Report18c.xlsx";
  {
    ScriptedDialogs dialogs;
    // The rebuilds (the workbook's, then the screen's) do not repeat the message about the
    // companies converted to dollars: the opening showed it once.
    dialogs.ExpectSaveFile("Save Report 18c To Excel", target);
    screen->SaveasExcelFile_Click();
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.initialDir, dir.path() + "/" + kClients + "/");
    EXPECT_EQ(dialogs.Shown()[0].fileRequest.fileName, "Report18c.xlsx");
  }
  ASSERT_TRUE(FileExists(target));
  ExpectHomeCurrent();
  EXPECT_EQ(g.WhereFileHold, homeWhereFile);  // the rebuilds kept the first hold
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0) {
    const std::string out = RunCommand("/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
                                "print(wb.sheetnames); print(wb['Pool Detail']['A1'].value); "
                                "ws = wb['Pool Detail']; print('%.6f %.6f' % (ws.cell(" + std::to_string(grand) + ", " +
                                std::to_string(lifoCc) + ").value, ws.cell(" + std::to_string(grand) + ", " +
                                std::to_string(fifoCc) + ").value)); "
                                "print(ws.cell(" + std::to_string(noteRows[0]) + ", 1).value); "
                                "print(ws.cell(" + std::to_string(noteRows[2]) + ", 1).value); "
                                "print(wb['Company Totals Only'].cell(" + std::to_string(totalsOnlyNote) + ", 1).value)\" '" +
                                target + "'");
    EXPECT_NE(out.find("['Pool Detail', 'Company Totals Only']"), std::string::npos) << out;
    EXPECT_NE(out.find(grandComplements), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(kReport18cCostComplementNotes[0]) + "\n" + kReport18cCostComplementNotes[2] + "\n" +
                       kReport18cCostComplementNotes[0] + "\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("CONSOLIDATED REPORT 18"), std::string::npos) << out;
  }

  screen = Forms::Find<frmRpt18S>();
  ASSERT_NE(screen, nullptr);
  screen->Command1_Click();  // Main Menu
  EXPECT_FALSE(Forms::IsLoaded<frmRpt18S>());
  frmMAIN* again = Forms::Find<frmMAIN>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWindowState(), WindowState::Maximized);
  ExpectHomeCurrent();
  EXPECT_EQ(g.PeriodsClosed, 8);
}

TEST_F(Report18cScreenTest, WithUnicapOneSheetAndTheFlagIsClearedAfterEveryBuild) {
  frmRpt18S* screen = Open(true);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->LastBuild().completed) << screen->LastBuild().failure;
  EXPECT_EQ(screen->F1Book1().NumSheets(), 1);
  EXPECT_EQ(screen->F1Book1().TextRC(2, 1), "ACTUAL YEAR-END LIFO SUMMARY WITH UNICAP COSTS    REPORT 18c");
  ExpectHomeCurrent();
  {
    // A cancelled save rebuilds twice and writes nothing, and says nothing.
    ScriptedDialogs dialogs;
    dialogs.ExpectSaveFileCancel("Save Report 18c To Excel");
    screen->SaveasExcelFile_Click();
  }
  EXPECT_EQ(g.Report18UnicapFlag, 0);
  EXPECT_FALSE(FileExists(dir.path() + "/" + kClients + "/Report18c.xlsx"));
  ExpectHomeCurrent();
}


// Pictures of the four screens along the way: TW_CONSOL_SHOTS=<folder> (under Xvfb).
TEST_F(Report18cScreenTest, Look) {
  const char* shots = std::getenv("TW_CONSOL_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_CONSOL_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  auto snap = [&](const char* name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/" + name + ".png")));
  };
  menu->Command22_Click();
  frm18sl* tree = Forms::Find<frm18sl>();
  ASSERT_NE(tree, nullptr);
  snap("1-frm18sl-tree");
  tree->Command2_Click();
  frmConslist* list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  list->Book().UserEdit(1, 1, dir.path() + "/" + kClients + "/HarborHardware");
  list->Book().UserEdit(2, 1, dir.path() + "/" + kClients + "/PrairieEquipment\\");
  list->Book().UserEdit(3, 1, dir.path() + "/" + kClients + "/Nowhere");
  list->Command3_Click();
  snap("2-frmConslist-saved-list");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbYes);
    list->Command2_Click();
  }
  for (const auto& item : tree->TreeItems())
    if (item.text == "CLIENTS") tree->SelectTreeItem(static_cast<int>(&item - &tree->TreeItems()[0]));
  tree->Command1_Click();
  frm18SYr* periods = Forms::Find<frm18SYr>();
  ASSERT_NE(periods, nullptr);
  snap("3-frm18SYr-periods");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("INCONSISTENT ROUNDING FORMAT", TextMatch::Any(), vbOK);
    periods->Command1_Click();
  }
  ASSERT_NE(Forms::Find<frmRpt18S>(), nullptr);
  snap("4-frmRpt18S-pool-detail");
  Forms::Find<frmRpt18S>()->F1Book1().UserSelectSheet(2);
  snap("5-frmRpt18S-company-totals");
  SetPdfPrintFolder(out);
  Forms::Find<frmRpt18S>()->F1Book1().UserSelectSheet(1);
  Forms::Find<frmRpt18S>()->Command2_Click();
}

}  // namespace
}  // namespace tw
