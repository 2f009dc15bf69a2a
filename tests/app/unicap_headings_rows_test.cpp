// The UNICAP rates of a sample company (LakesideStores, rates per pool) against every door a
// heading or a rate comes in by: typed into the rates screen, pasted there, or held by the
// workbook as text or as a number. Each heading or rate is either taken as the rule reads it
// or refused naming the cell; a refused one changes nothing the screen shows, the workbook
// keeps or Report 18 With UNICAP books. Delete Row keeps each period's rates with its period.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "app_test_support.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/ucc_sheet.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_dialogs.h"
#include "tests/support/grid_dialog_driver.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18/logic/report18c_build.h"
#include "shell/logic/report_buttons.h"
#include "tests/app/printed_totals.h"
#include "tests/support/one_company_consolidation.h"
#include "tests/support/open_company_copy.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using DriveGridDialogs = test_support::ScopedGridDialogDriver;

// The doors a heading or a rate comes in by.
enum class Door { kTyped, kPasted, kWorkbookText, kWorkbookNumber };

class UnicapHeadingsRowsTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    SetRefreshUnicapButtons([] {});
  }
  void TearDown() override {
    Forms::UnloadAll();
    QApplication::processEvents();
    SetRefreshUnicapButtons(nullptr);
    ProgramScreensTest::TearDown();
  }

  // A fresh copy of the sample company, opened.
  void FreshCompany() {
    folder_ = (root_ / ("data/c" + std::to_string(++copies_))).string() + "/";
    fs::create_directories(folder_);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder_, fs::copy_options::recursive);
    Reopen();
  }
  void Reopen() {
    ASSERT_TRUE(test_support::OpenCompanyFolder(folder_));
    SetCurrentDirectory((root_ / "prog").string());
  }
  String Workbook() const { return folder_ + "uccrates.xlp"; }
  // The workbook as stored, read by the program's own reader.
  void ReadBack(WorkbookGrid& book) const {
    Integer type = 0;
    ReadWorkbook(book, Workbook(), type);
  }
  static Integer PeriodLabelled(const String& label) {
    for (Integer p = 1; p <= g.PeriodName.UBound(); ++p)
      if (Trim(g.PeriodName(p)) == label) return p;
    return 0;
  }

  // Report 18 With UNICAP at `period`: the UNICAP costs applied of each pool, with its total
  // as pool 0. A refusal of the rates loader is expected when `refusal` is given: the report
  // is then not built (no figures).
  std::map<Integer, double> Report18(Integer period, const String& refusal = String()) {
    std::map<Integer, double> figures;
    Reopen();
    ScriptedDialogs dialogs;
    if (!refusal.empty()) dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(refusal), vbOK);
    g.WithUnicap = "T";
    const bool built = Report18Step(true);
    EXPECT_EQ(built, refusal.empty());
    dialogs.Verify();
    if (!built) {
      Report18Finished();
      g.WithUnicap = "";
      return figures;
    }
    WorkbookGrid book;
    const Long totals = app_test::Report18TotalsRow(book, period);
    const Long col = app_test::Report18ColumnOf(R18UnicapCostsApplied, period > 1);
    EXPECT_NE(col, 0);
    for (Long row = 8; row < totals; ++row)
      if (book.NumberRC(row, 1) > 0) figures[static_cast<Integer>(book.NumberRC(row, 1))] = book.NumberRC(row, col);
    if (totals > 0) figures[0] = book.NumberRC(totals, col);
    Report18Finished();
    g.WithUnicap = "";
    return figures;
  }

  // Enters `text` into (row, col) of the rates screen as typed or pasted; a refusal naming
  // `refusal` is expected when it is given.
  void Enter(frmUCC* u, Door door, Long row, Long col, const String& text, const String& refusal) {
    ScriptedDialogs dialogs;
    if (!refusal.empty()) dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(refusal), vbOK);
    u->Book().SetSelection(row, col, row, col);
    u->Book().PlaceActiveCell(row, col);
    u->Grid()->Sync();
    if (door == Door::kTyped) {
      QTest::keyClicks(u->Grid(), ToQString(text));
      QTest::keyClick(u->Grid(), Qt::Key_Return);
    } else {
      CurrentGridClipboard().SetText(text + "\r\n");
      u->Paste_Click();
    }
    dialogs.Verify();
  }

  // Writes `text` (door kWorkbookText) or `number` into (row, col) of the stored workbook.
  void Store(Door door, Long row, Long col, const String& text, double number) {
    WorkbookGrid book;
    ReadBack(book);
    if (door == Door::kWorkbookNumber) {
      book.SetNumberRC(row, col, number);
    } else {
      book.SetTextRC(row, col, text);
    }
    WriteWorkbook(book, Workbook());
  }

  // Exit and Save refused naming `named`, the workbook as it was on disk (`onDisk`); then
  // Exit and Don't Save leaves the screen.
  void SaveRefusedThenLeave(frmUCC* u, const String& named, const std::string& onDisk) {
    ScriptedDialogs save;
    save.ExpectMsgBox("UNICAP RATES NOT SAVED", TextMatch::Contains(named), vbOK);
    u->Command1_Click();
    save.Verify();
    EXPECT_EQ(ReadFileBytes(Workbook()), onDisk);
    ScriptedDialogs drop;
    drop.ExpectMsgBox("Exit without saving file", TextMatch::Any(), vbYes);
    u->Command2_Click();
    drop.Verify();
    ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  }

  std::string folder_;
  int copies_ = 0;
};

// A heading that names no pool, or a pool another column heads, over pool 4's column (E4):
// refused typed and pasted naming the cell, the screen, the workbook saved and Report 18 at
// 1/31/2016 keeping pool 4's rates; held by the workbook, refused at load naming the workbook
// and the cell on the screen and by the reports' loader, no save dropping the column's rates.
TEST_F(UnicapHeadingsRowsTest, AHeadingNamesOnePoolOrIsRefusedByEveryDoor) {
  struct Case {
    Door door;
    const char* heading;
    const char* why;
    const char* shown = nullptr;  // as the screen shows a heading the workbook holds, when not as stored
  };
  const Case cases[] = {
      {Door::kTyped, "?", "it names no one pool"},
      {Door::kTyped, "Pool", "it names no one pool"},
      {Door::kPasted, "\xEF\xBC\x93", "it names no one pool"},  // a full-width 3
      {Door::kTyped, "Pool 2", "cell C4 already heads pool 2's column"},
      {Door::kPasted, "03", "cell D4 already heads pool 3's column"},
      {Door::kTyped, "Pool 9", "the company has no such pool"},
      {Door::kWorkbookText, "?", "it names no one pool"},
      {Door::kWorkbookText, "Pool 2", "cell C4 already heads pool 2's column"},
      {Door::kWorkbookText, "03", "cell D4 already heads pool 3's column", "3"},
  };
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  ASSERT_NE(period, 0);
  const std::map<Integer, double> before = Report18(period);
  ASSERT_EQ(before.count(4), 1u);
  EXPECT_NEAR(before.at(4), 22914, 0.5);
  EXPECT_NEAR(before.at(2), 37537, 0.5);
  EXPECT_NEAR(before.at(3), 66115, 0.5);
  WorkbookGrid stored;
  ReadBack(stored);
  ASSERT_EQ(Trim(stored.TextRC(4, 5)), "Pool 4");
  Long rates = 0;
  for (Long r = 5; r <= stored.MaxRow(); ++r) rates += stored.NumberRC(r, 5) != 0 ? 1 : 0;
  ASSERT_EQ(rates, 7);

  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.heading << "\" door " << static_cast<int>(c.door));
    FreshCompany();
    const String shown = c.shown != nullptr ? c.shown : c.heading;
    const String cell = c.door == Door::kWorkbookText ? "Cell E4: \"" + shown + "\": " : "cell E4";
    const String loaded = "Cell E4: \"" + String(c.heading) + "\": ";
    if (c.door == Door::kWorkbookText) {
      Store(c.door, 4, 5, c.heading, 0);
      {
        ScriptedDialogs load;
        load.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(cell + c.why), vbOK);
        frmUCC* u = ShowUnicapRates();
        ASSERT_NE(u, nullptr);
        load.Verify();
        // Pool 4's column, and the workbook's column E as it is after the pools' columns.
        const Long kept = u->Book().MaxCol();
        EXPECT_EQ(u->Book().TextRC(4, 5), "Pool 4");
        EXPECT_EQ(u->Book().TextRC(4, kept), shown);
        for (Long r = 5; r <= stored.MaxRow(); ++r) EXPECT_EQ(u->Book().NumberRC(r, kept), stored.NumberRC(r, 5));
        // Exit and Save, a rate typed: refused naming the heading, the workbook as it was.
        const std::string onDisk = ReadFileBytes(Workbook());
        ASSERT_TRUE(u->Book().UserEdit(5, 2, "0.01"));
        u->F1Book1_Edited();
        SaveRefusedThenLeave(u, "Cell " + GridColumnLetters(kept) + "4", onDisk);
      }
      // The workbook refused: no report is built of rates it does not hold.
      EXPECT_TRUE(Report18(period, loaded + c.why).empty());
      continue;
    }
    frmUCC* u = ShowUnicapRates();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->Book().TextRC(4, 5), "Pool 4");
    Enter(u, c.door, 4, 5, c.heading, cell);
    if (!testing::Test::HasFailure()) {
      EXPECT_NE(u->Book().TextRC(4, 5).find("Pool 4"), String::npos);
    }
    // A rate typed so that Exit and Save writes the workbook: pool 4 keeps its column.
    ASSERT_TRUE(u->Book().UserEdit(5, 2, CStr(u->Book().NumberRC(5, 2))));
    u->F1Book1_Edited();
    u->Command1_Click();
    ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
    WorkbookGrid saved;
    ReadBack(saved);
    EXPECT_EQ(Trim(saved.TextRC(4, 5)), "Pool 4");
    for (Long r = 5; r <= stored.MaxRow(); ++r) EXPECT_EQ(saved.NumberRC(r, 5), stored.NumberRC(r, 5)) << "row " << r;
    const std::map<Integer, double> after = Report18(period);
    EXPECT_EQ(after, before);
  }
}

// Delete Row on the 1/31/2013 row: a question names the period; No leaves every rate, Yes
// clears that period's rates and no other period's move, on screen, in the workbook saved and
// in Report 18 at 1/31/2016 (before, every later period took the next period's rates). The
// titles and headings are not deleted.
TEST_F(UnicapHeadingsRowsTest, DeleteRowClearsThePeriodsRatesAndMovesNoOther) {
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  const Integer cleared = PeriodLabelled("1/31/2013");
  ASSERT_TRUE(period != 0 && cleared != 0);
  const std::map<Integer, double> before = Report18(period);
  WorkbookGrid stored;
  ReadBack(stored);
  const Long row = cleared + 4;
  ASSERT_EQ(Trim(stored.TextRC(row, 1)), "1/31/2013");

  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  const Long lastCol = u->Book().MaxCol();
  const auto rowsAsStored = [&](const WorkbookGrid& book, bool clearedRow) {
    for (Long r = 5; r <= stored.MaxRow(); ++r) {
      for (Long c = 2; c <= lastCol; ++c) {
        const double expected = clearedRow && r == row ? 0 : stored.NumberRC(r, c);
        EXPECT_EQ(book.NumberRC(r, c), expected) << GridColumnLetters(c) << r;
      }
    }
  };
  const auto deleteRow = [&](Long r, const char* title, const String& said, int answer) {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(title, TextMatch::Contains(said), answer);
    u->Book().SetSelection(r, 1, r, 3);
    u->Book().PlaceActiveCell(r, 1);
    u->Delete_Row_Click();
    dialogs.Verify();
  };
  deleteRow(row, kUccDeleteRowTitle, "the UNICAP rates of period 1/31/2013", vbNo);
  rowsAsStored(u->Book(), false);
  EXPECT_FALSE(u->Dirty());
  deleteRow(3, kGridEntryRefusedTitle, "Row 3 holds the sheet's titles or the pools' headings", vbOK);
  rowsAsStored(u->Book(), false);
  deleteRow(row, kUccDeleteRowTitle, "the UNICAP rates of period 1/31/2013", vbYes);
  rowsAsStored(u->Book(), true);
  EXPECT_EQ(Trim(u->Book().TextRC(row, 1)), "1/31/2013");
  EXPECT_TRUE(u->Dirty());
  u->Command1_Click();
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  WorkbookGrid saved;
  ReadBack(saved);
  rowsAsStored(saved, true);
  for (Long r = 5; r <= stored.MaxRow(); ++r) EXPECT_EQ(Trim(saved.TextRC(r, 1)), Trim(stored.TextRC(r, 1)));
  // Pools 3 and 4 lose the UNICAP layers of 1/31/2013, and no other figure moves; with the
  // rows moved, pool 4 took 2017's rate for 1/31/2016 and the total was 176,163.
  const std::map<Integer, double> after = Report18(period);
  const std::map<Integer, double> expected = {
      {0, 175755.70}, {1, before.at(1)}, {2, before.at(2)}, {3, 65984.46}, {4, 22866.44}};
  ASSERT_EQ(after.size(), expected.size());
  for (const auto& [pool, figure] : expected) EXPECT_NEAR(after.at(pool), figure, 0.005) << "pool " << pool;
}

// A rate of pool 4 for 1/31/2016 by every door: one the typed rule refuses is refused typed,
// pasted, and held by the workbook as a number or as text (at load naming the workbook and
// the cell, on the screen and by the reports' loader, and Exit and Save keeps no such rate);
// one it takes is the rate the screen shows, the workbook keeps and Report 18 books.
TEST_F(UnicapHeadingsRowsTest, ARateIsTakenByTheTypedRuleByEveryDoor) {
  struct Case {
    Door door;
    const char* text;
    double number;     // a workbook number's, or the number the screen shows of a text
    double rate;       // the rate taken; < 0 refused
    double report18;   // pool 4's UNICAP costs applied at 1/31/2016, for a rate taken
  };
  const Case cases[] = {
      {Door::kTyped, "2.6", 0, -1, 0},          {Door::kPasted, "-0.5", 0, -1, 0},
      {Door::kTyped, "10", 0, -1, 0},           {Door::kWorkbookNumber, "2.6", 2.6, -1, 0},
      {Door::kWorkbookNumber, "-0.5", -0.5, -1, 0}, {Door::kWorkbookNumber, "10", 10, -1, 0},
      {Door::kWorkbookText, "2.6", 2.6, -1, 0}, {Door::kWorkbookNumber, "0.05", 0.05, 0.05, 22924.99},
      {Door::kPasted, "0.05", 0, 0.05, 22924.99},
  };
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  ASSERT_NE(period, 0);
  const Long row = period + 4;
  const std::map<Integer, double> before = Report18(period);
  WorkbookGrid stored;
  ReadBack(stored);
  const double held = stored.NumberRC(row, 5);
  ASSERT_GT(held, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" door " << static_cast<int>(c.door));
    FreshCompany();
    const bool refused = c.rate < 0;
    const String cell = "Cell E" + std::to_string(row) + ": The entry \"" + c.text + "\"";
    const bool stores = c.door == Door::kWorkbookNumber || c.door == Door::kWorkbookText;
    if (stores) Store(c.door, row, 5, c.text, c.number);
    frmUCC* u = nullptr;
    {
      ScriptedDialogs load;
      if (stores && refused) load.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(cell), vbOK);
      u = ShowUnicapRates();
      ASSERT_NE(u, nullptr);
      load.Verify();
    }
    if (!stores) Enter(u, c.door, row, 5, c.text, refused ? "\"" + String(c.text) + "\" for Pool 4" : String());
    EXPECT_EQ(u->Book().NumberRC(row, 5), refused ? (stores ? c.number : held) : c.rate);
    // Exit and Save with a rate typed elsewhere: a rate refused at load stops it, naming the cell.
    const std::string onDisk = ReadFileBytes(Workbook());
    ASSERT_TRUE(u->Book().UserEdit(5, 2, CStr(u->Book().NumberRC(5, 2))));
    u->F1Book1_Edited();
    if (stores && refused) {
      SaveRefusedThenLeave(u, cell, onDisk);
      EXPECT_TRUE(Report18(period, cell).empty());
      continue;
    }
    u->Command1_Click();
    ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
    WorkbookGrid saved;
    ReadBack(saved);
    EXPECT_EQ(saved.NumberRC(row, 5), refused ? held : c.rate);
    const std::map<Integer, double> after = Report18(period);
    if (refused) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_NEAR(after.at(4), c.report18, 0.005);
    }
  }
}

// Insert on the first, a middle and the last period's row, by each of the dialog's choices:
// an insert that would move a period's row (its label or rates) to another period, or a rate
// to another pool's column, is refused naming the cell and where it would land, and the sheet
// stays as it was (before, every later period took the rates of the period before it). Cells
// opened under the rates of the sheet's last period move nothing: the insert is made, and the
// workbook saved keeps every rate and gives Report 18 at 1/31/2016 the same figures.
TEST_F(UnicapHeadingsRowsTest, InsertMovesNoRateToAnotherPeriodOrPool) {
  struct Case {
    const char* period;  // the selected row's period; "" for row 5, the first period's
    Long col;
    InsertShift shift;
    const char* refusal;  // "" when the insert is made
  };
  const Case cases[] = {
      {"", 1, InsertShift::kEntireRow, "cell A5, the label of period 1/31/2011, to cell A6, period 1/31/2012."},
      {"", 2, InsertShift::kCellsDown, "cell B5, the rate for Pool 1"},
      {"1/31/2013", 3, InsertShift::kEntireRow, "cell A7, the label of period 1/31/2013, to cell A8, period 1/31/2014."},
      {"1/31/2013", 3, InsertShift::kCellsDown, "cell C7, the rate for Pool 2 (MEATS & BAKED SWEETS), period "
                                                "1/31/2013, to cell C8, period 1/31/2014."},
      {"1/31/2013", 3, InsertShift::kCellsRight, "cell C7, the rate for Pool 2 (MEATS & BAKED SWEETS), period "
                                                 "1/31/2013, to cell D7."},
      {"1/31/2013", 1, InsertShift::kEntireColumn, "cell A5, the label of period 1/31/2011, to cell B5."},
      {"1/31/2017", 5, InsertShift::kCellsDown, "cell E11, the rate for Pool 4"},
      {nullptr, 1, InsertShift::kEntireRow, "cell A104, the label of period 1/31/2110, to cell A105, row 105."},
      {nullptr, 3, InsertShift::kCellsDown, ""},
  };
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  ASSERT_NE(period, 0);
  const std::map<Integer, double> before = Report18(period);
  WorkbookGrid stored;
  ReadBack(stored);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.period ? c.period : "last row") << " column " << c.col << " choice "
                                      << static_cast<int>(c.shift));
    FreshCompany();
    const Integer p = c.period == nullptr ? g.PeriodName.UBound() : *c.period == 0 ? 1 : PeriodLabelled(c.period);
    ASSERT_NE(p, 0);
    const Long row = p + 4;
    frmUCC* u = ShowUnicapRates();
    ASSERT_NE(u, nullptr);
    const Long lastCol = u->Book().MaxCol();
    std::map<std::pair<Long, Long>, String> shown;
    for (Long r = 1; r <= u->Book().MaxRow(); ++r)
      for (Long k = 1; k <= lastCol; ++k) shown[{r, k}] = u->Book().TextRC(r, k);
    u->Book().SetSelection(row, c.col, row, c.col);
    u->Book().PlaceActiveCell(row, c.col);
    const bool refused = *c.refusal != 0;
    bool accepted = false;
    {
      ScriptedDialogs dialogs;
      if (refused) dialogs.ExpectMsgBox(kUccInsertTitle, TextMatch::Contains(c.refusal), vbOK);
      DriveGridDialogs drive([&](QDialog& d) {
        auto& insert = dynamic_cast<InsertCellsDialog&>(d);
        insert.SetChoice(c.shift);
        insert.accept();
        accepted = d.result() == QDialog::Accepted;
        if (!accepted) insert.reject();
      });
      u->Insert_Click();
      dialogs.Verify();
    }
    EXPECT_EQ(accepted, !refused);
    if (refused) {
      for (const auto& [at, text] : shown) EXPECT_EQ(u->Book().TextRC(at.first, at.second), text) << at.first << "," << at.second;
      EXPECT_FALSE(u->Dirty());
      u->Command2_Click();
      ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
      continue;
    }
    EXPECT_TRUE(u->Dirty());
    u->Command1_Click();
    ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
    WorkbookGrid saved;
    ReadBack(saved);
    for (Long r = 5; r <= stored.MaxRow(); ++r) {
      for (Long k = 1; k <= lastCol; ++k) EXPECT_EQ(saved.TextRC(r, k), stored.TextRC(r, k)) << GridColumnLetters(k) << r;
    }
    EXPECT_EQ(Report18(period), before);
  }
}

// The cells of the saved workbook's sheet as python3-openpyxl reads them, each as Python's
// repr of its value ("None" for an empty cell), by "A1"; empty when openpyxl is missing.
std::map<std::string, std::string> OpenpyxlCells(const std::string& workbook, const std::string& scratch,
                                                 const std::vector<std::string>& cells) {
  std::map<std::string, std::string> read;
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) return read;
  // openpyxl goes by the name's ending: a copy named .xlsx.
  fs::copy_file(workbook, scratch, fs::copy_options::overwrite_existing);
  std::string list;
  for (const std::string& c : cells) list += (list.empty() ? "'" : ",'") + c + "'";
  const std::string cmd = "/usr/bin/python3 -c \"import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1]).active; "
                          "[print(c, repr(ws[c].value if ws[c].value != '' else None)) for c in [" +
                          list + "]]\" '" + scratch + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) {
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const size_t space = line.find(' ');
    if (space != std::string::npos) read[line.substr(0, space)] = line.substr(space + 1);
  }
  if (p) pclose(p);
  fs::remove(scratch);
  return read;
}

// Delete Column and Delete Row by the cell they are given: a pool's column (or several) has
// its rates cleared only after a question naming each pool and the periods it holds rates
// for, and No leaves every rate; column A (the periods' labels) and its titles are refused,
// naming why; Delete Row still asks naming the period. After Yes and Exit and Save, the saved
// workbook (read by the program's reader and by openpyxl) keeps its titles, headings, pools'
// names and period labels where they were, the cleared pools' rates are empty and every other
// rate is as it was; Report 18 With UNICAP at 1/31/2016 books 0 for the cleared pools and
// every other pool's figure as before (before, Delete Column on C7 moved pool 3's rates under
// pool 2's heading and lost pool 2's: 175,934 came to 138,397; on A7 the titles and labels
// were lost and pool 1's rates stood in column A as text: 89,029).
TEST_F(UnicapHeadingsRowsTest, DeleteColumnClearsAPoolsRatesOnlyAfterAQuestion) {
  struct Case {
    const char* what;
    Long row1, col1, row2, col2;
    bool column;             // Delete Column; else Delete Row
    const char* title;       // the box
    const char* said;        // in its words
    int answer;
    std::vector<Long> cleared;  // the columns whose rates go (Delete Column), or the row (Delete Row)
  };
  const Case cases[] = {
      {"pool 2's rate C7, Yes", 7, 3, 7, 3, true, kUccDeleteColumnTitle,
       "Delete Column clears the UNICAP rates of Pool 2 (MEATS & BAKED SWEETS) for periods 1/31/2011 to 1/31/2017. "
       "The columns stay where they are",
       vbYes, {3}},
      {"pool 2's rate C7, No", 7, 3, 7, 3, true, kUccDeleteColumnTitle, "Pool 2 (MEATS & BAKED SWEETS)", vbNo, {}},
      {"the label A7", 7, 1, 7, 1, true, kGridEntryRefusedTitle,
       "Column A holds the sheet's titles and the periods' labels, which stay where they are. Nothing was deleted.",
       vbOK, {}},
      {"the title A1", 1, 1, 1, 1, true, kGridEntryRefusedTitle, "Column A holds the sheet's titles", vbOK, {}},
      {"A7 to C7", 7, 1, 7, 3, true, kGridEntryRefusedTitle, "Column A holds the sheet's titles", vbOK, {}},
      {"B1 over pool 1's column, Yes", 1, 2, 1, 2, true, kUccDeleteColumnTitle,
       "the UNICAP rates of Pool 1 (CEREALS & BREAD) for periods 1/31/2011 to 1/31/2017", vbYes, {2}},
      {"C7 to D7, Yes", 7, 3, 7, 4, true, kUccDeleteColumnTitle,
       "Pool 2 (MEATS & BAKED SWEETS) for periods 1/31/2011 to 1/31/2017; the UNICAP rates of Pool 3 (DAIRY & FRUIT) "
       "for periods 1/31/2011 to 1/31/2017",
       vbYes, {3, 4}},
      {"F7, no pool's column", 7, 6, 7, 6, true, kGridEntryRefusedTitle, "Column F holds no UNICAP rate. Nothing was deleted.",
       vbOK, {}},
      {"Delete Row on C7, Yes", 7, 3, 7, 3, false, kUccDeleteRowTitle, "the UNICAP rates of period 1/31/2013", vbYes, {7}},
  };
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  ASSERT_NE(period, 0);
  const std::map<Integer, double> before = Report18(period);
  ASSERT_EQ(before.size(), 5u);
  EXPECT_NEAR(before.at(0), 175934, 0.5);
  EXPECT_NEAR(before.at(1), 49368, 0.5);
  EXPECT_NEAR(before.at(2), 37537, 0.5);
  WorkbookGrid stored;
  ReadBack(stored);
  ASSERT_EQ(Trim(stored.TextRC(7, 1)), "1/31/2013");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshCompany();
    const std::string onDisk = ReadFileBytes(Workbook());
    frmUCC* u = ShowUnicapRates();
    ASSERT_NE(u, nullptr);
    const Long lastCol = u->Book().MaxCol();
    std::map<std::pair<Long, Long>, String> shown;
    for (Long r = 1; r <= u->Book().MaxRow(); ++r)
      for (Long k = 1; k <= lastCol; ++k) shown[{r, k}] = u->Book().TextRC(r, k);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(c.title, TextMatch::Contains(c.said), c.answer);
      u->Book().PlaceActiveCell(c.row1, c.col1);
      u->Book().SetSelection(c.row1, c.col1, c.row2, c.col2);
      if (c.column) {
        u->Delete_Column_Click();
      } else {
        u->Delete_Row_Click();
      }
      dialogs.Verify();
    }
    const bool rowCleared = !c.column && !c.cleared.empty();
    const auto clearedAt = [&](Long r, Long k) {
      if (r < 5 || k < 2) return false;
      if (rowCleared) return r == c.cleared.front();
      return std::find(c.cleared.begin(), c.cleared.end(), k) != c.cleared.end();
    };
    // On the screen: only the rates named go; every title, heading, name and label stays.
    for (const auto& [at, text] : shown) {
      EXPECT_EQ(u->Book().TextRC(at.first, at.second), clearedAt(at.first, at.second) ? String() : text)
          << GridColumnLetters(at.second) << at.first;
    }
    EXPECT_EQ(u->Dirty(), !c.cleared.empty());
    if (c.cleared.empty()) {
      u->Command2_Click();
      ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
      EXPECT_EQ(ReadFileBytes(Workbook()), onDisk);
      continue;
    }
    u->Command1_Click();
    ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
    WorkbookGrid saved;
    ReadBack(saved);
    for (Long r = 1; r <= stored.MaxRow(); ++r) {
      for (Long k = 1; k <= 5; ++k) {
        if (r >= 5 && k >= 2) {
          EXPECT_EQ(saved.NumberRC(r, k), clearedAt(r, k) ? 0 : stored.NumberRC(r, k)) << GridColumnLetters(k) << r;
        } else {
          EXPECT_EQ(Trim(saved.TextRC(r, k)), Trim(stored.TextRC(r, k))) << GridColumnLetters(k) << r;
        }
      }
    }
    // Read by another program too (once: it is slow to start).
    const std::map<std::string, std::string> read =
        c.cleared == std::vector<Long>{3} && c.column
            ? OpenpyxlCells(Workbook(), (root_ / "read.xlsx").string(),
                            {"A1", "A2", "A4", "A7", "B3", "C3", "B4", "C4", "D4", "B7", "C7", "D7"})
            : std::map<std::string, std::string>{};
    if (!read.empty()) {
      EXPECT_EQ(read.at("A1"), "'LAKESIDE DEPARTMENT STORES, INC.'");
      EXPECT_EQ(read.at("A2"), "'UNICAP RATES SCREEN'");
      EXPECT_EQ(read.at("A4"), "'Period'");
      EXPECT_EQ(read.at("A7"), "'1/31/2013'");
      EXPECT_EQ(read.at("B3"), "'CEREALS & BREAD'");
      EXPECT_EQ(read.at("C3"), "'MEATS & BAKED SWEETS'");
      EXPECT_EQ(read.at("B4"), "'Pool 1'");
      EXPECT_EQ(read.at("C4"), "'Pool 2'");
      EXPECT_EQ(read.at("D4"), "'Pool 3'");
      EXPECT_EQ(read.at("B7"), clearedAt(7, 2) ? "None" : "0.0351");
      EXPECT_EQ(read.at("C7"), clearedAt(7, 3) ? "None" : "0.0386");
      EXPECT_EQ(read.at("D7"), clearedAt(7, 4) ? "None" : "0.0421");
    }
    if (rowCleared) continue;  // Delete Row's figures: DeleteRowClearsThePeriodsRatesAndMovesNoOther
    // Report 18 With UNICAP: the cleared pools book no UNICAP costs, every other as before.
    const std::map<Integer, double> after = Report18(period);
    ASSERT_EQ(after.size(), before.size());
    double total = before.at(0);
    for (Integer pool = 1; pool <= 4; ++pool) {
      const bool gone = clearedAt(5, pool + 1);
      if (gone) total -= before.at(pool);
      EXPECT_NEAR(after.at(pool), gone ? 0 : before.at(pool), 0.005) << "pool " << pool;
    }
    EXPECT_NEAR(after.at(0), total, 0.01);
  }
}

// The titles, the pools' names and the labels column take only what the screen writes there:
// typed or pasted, anything else is refused naming the cell (before, "5" typed in A5 was saved
// as the date 1/5/1900 and "5" in B1 was saved as the sheet's title); what the cell holds is
// taken. Exit and Save then writes the labels and titles as they were.
TEST_F(UnicapHeadingsRowsTest, TheTitlesAndLabelsTakeOnlyWhatTheScreenWrites) {
  struct Case {
    Door door;
    Long row, col;
    const char* text;
    const char* refusal;  // "" when taken
  };
  const Case cases[] = {
      {Door::kTyped, 5, 1, "5", "The entry \"5\" in cell A5 is not taken: column A holds the label of period 1/31/2011"},
      {Door::kPasted, 6, 1, "1/31/2013", "in cell A6 is not taken: column A holds the label of period 1/31/2012"},
      {Door::kTyped, 1, 2, "5", "The entry \"5\" in cell B1 is not taken: rows 1 to 3 hold the sheet's titles"},
      {Door::kPasted, 1, 1, "ACME", "in cell A1 is not taken: rows 1 to 3"},
      {Door::kTyped, 3, 3, "MEATS", "in cell C3 is not taken: rows 1 to 3"},
      {Door::kTyped, 4, 1, "Year", "in cell A4 is not taken: column A heads the periods' labels"},
      {Door::kPasted, 5, 1, "1/31/2011", ""},
  };
  FreshCompany();
  WorkbookGrid stored;
  ReadBack(stored);
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "\"" << c.text << "\" in " << GridColumnLetters(c.col) << c.row);
    const String held = u->Book().TextRC(c.row, c.col);
    Enter(u, c.door, c.row, c.col, c.text, c.refusal);
    EXPECT_EQ(u->Book().TextRC(c.row, c.col), held);
  }
  ASSERT_TRUE(u->Book().UserEdit(5, 2, CStr(u->Book().NumberRC(5, 2))));
  u->F1Book1_Edited();
  u->Command1_Click();
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  WorkbookGrid saved;
  ReadBack(saved);
  for (Long r = 1; r <= stored.MaxRow(); ++r) EXPECT_EQ(Trim(saved.TextRC(r, 1)), Trim(stored.TextRC(r, 1))) << "A" << r;
  for (Long k = 1; k <= 5; ++k) EXPECT_EQ(Trim(saved.TextRC(1, k)), Trim(stored.TextRC(1, k)));
  EXPECT_EQ(saved.CellTypeRC(5, 1), GridCellType::kText);
}

// A rates workbook refused after a good load (pool 4's heading "Pool 4.0"): every With-UNICAP
// report's road stops, naming the workbook's cell, and builds nothing; Report 18c leaves the
// company out saying why. Before, Report 18 said the rates were not loaded and still showed
// pool 4 at the rate of the earlier load (22,925 at 1/31/2016), one no file held any more.
TEST_F(UnicapHeadingsRowsTest, ARefusedRatesWorkbookMakesNoWithUnicapReport) {
  FreshCompany();
  const Integer period = PeriodLabelled("1/31/2016");
  ASSERT_NE(period, 0);
  const std::map<Integer, double> good = Report18(period);
  ASSERT_EQ(good.count(4), 1u);
  EXPECT_NEAR(good.at(4), 22914, 0.5);
  Store(Door::kWorkbookText, 4, 5, "Pool 4.0", 0);
  const String said = "Cell E4: \"Pool 4.0\": it names no one pool.";
  struct Road {
    const char* name;
    std::function<bool()> builds;  // true when the road goes on to build its report
  };
  const Road roads[] = {
      {"Report 18", [] { return Report18Step(true); }},
      {"Report 18a", [] { return Report18aStep(true); }},
      {"Report 16a", [] { return Report16aStep(true) != ReportRoute::Stop; }},
      {"Report 17", [] { return Report17Step(true) != ReportRoute::Stop; }},
      {"Report 16 at once", [] {
         g.YearsOptionOff = 1;
         const bool on = Report16UnicapStep() != ReportRoute::Stop;
         g.YearsOptionOff = 0;
         return on;
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Reopen();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("No report with UNICAP costs is made"), vbOK);
    EXPECT_FALSE(road.builds());
    dialogs.Verify();
    EXPECT_NE(dialogs.Shown().back().text.find(said), String::npos) << dialogs.Shown().back().text;
    EXPECT_NE(g.UnicapRatesRefusal.find(said), String::npos);
    Report18Finished();
    g.WithUnicap = "";
  }
  // Report 18c With UNICAP of the company at 1/31/2016.
  Reopen();
  g.Report18UnicapFlag = 1;
  g.WithUnicap = "T";
  test_support::ChooseOneCompanyAt(folder_, period);
  Report18cHooks hooks;
  hooks.loadUnicapRates = [] { LoadUnicapRates(); };
  WorkbookGrid book;
  Report18cBuildResult r;
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(said), vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("left out of Report 18c"), vbOK);
    r = BuildReport18cWorkbook(book, hooks);
    dialogs.Verify();
  }
  ASSERT_EQ(r.leftOut.size(), 1u);
  EXPECT_NE(r.leftOut.front().find("its UNICAP rates were not loaded: The UNICAP rates workbook"), String::npos)
      << r.leftOut.front();
  g.Report18UnicapFlag = 0;
  g.WithUnicap = "";
  // The workbook corrected: the report is built again with its rates.
  Store(Door::kWorkbookText, 4, 5, "Pool 4", 0);
  EXPECT_EQ(Report18(period), good);
  // A rate the typed rule refuses, stored as a number or as text: the report's refusal names the
  // cell and what it holds, and says nothing of a cell keeping its value (the report edits none).
  for (const Door door : {Door::kWorkbookNumber, Door::kWorkbookText}) {
    SCOPED_TRACE(door == Door::kWorkbookNumber ? "a number" : "a text");
    Store(door, 7, 5, "160%", 1.6);
    Reopen();
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("No report with UNICAP costs is made"), vbOK);
    EXPECT_FALSE(Report18Step(true));
    dialogs.Verify();
    const String& told = dialogs.Shown().back().text;
    EXPECT_NE(told.find(door == Door::kWorkbookNumber ? "Cell E7: The entry \"1.6\"" : "Cell E7: The entry \"160%\""),
              String::npos)
        << told;
    EXPECT_EQ(told.find("keeps its value"), String::npos) << told;
    Report18Finished();
    g.WithUnicap = "";
  }
}

}  // namespace
}  // namespace tw
