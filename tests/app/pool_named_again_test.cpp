// A pool taken out of HarborHardware in Company Setup and named again, driven as a user does
// it: its name cleared, Main Menu, Yes; its name typed back, Main Menu; then the main menu's
// Close. The pool named again takes back the history its records keep (the question names
// them) and the close books it from that history; No saves nothing and leaves every stored
// record as it is. A pool named in that row by another road (the setup file written without
// the records given back) is refused by the close, which never writes a new pool's base period
// over the records of the pool taken out. Before, the pool named again was a new pool of the
// period under way, and the close wrote its base period over its 12/31/2008 record.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "app_test_support.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "core/state/taken_out_pools.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_load.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/heading_widths.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report18/logic/report18_build.h"
#include "reports/report18a-19-1/logic/report18a_build.h"
#include "reports/report18a-19-1/logic/report19_run.h"
#include "reports/report18a-19-1/logic/report1_matrix.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/app/printed_totals.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class PoolNamedAgainTest : public app_test::SampleCompaniesTest {
 protected:
  // bhist.dat after the 12/31/2016 close of the company as shipped (no pool taken out), in a
  // copy of its own: what the close of the pool named again with its history stores.
  std::string ClosedAsShipped() {
    return app_test::HarborHardwareClosedAsShipped(root_ / "reference" / "HarborHardware");
  }
  fs::path Company() const { return root_ / "data" / "HarborHardware"; }
  std::string Bytes(const char* name) const { return test_support::RawFileBytes(Company() / name); }
  // Pool 2's block of bhist.dat (50 records of 148 bytes).
  std::string Pool2Block() const { return Bytes("bhist.dat").substr(50 * kLayerHistoryRecordSize, 50 * kLayerHistoryRecordSize); }

  // HarborHardware's main menu, opened from the company selection.
  frmMAIN* OpenMainMenu() { return app_test::OpenMainMenuOf("HarborHardware"); }
  // Close 12/31/2016 on the main menu, Yes: its usual question only.
  void CloseOnTheMainMenu() {
    frmMAIN* menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    menu->Command9_Click();
    dialogs.Verify();
  }
  // Company Setup from the main menu, its pool 2 named `name` on the pools sheet.
  FrmCoInfoA* SetupNamingPool2(frmMAIN* menu, const char* name) {
    menu->Command3_Click();
    FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
    EXPECT_NE(setup, nullptr);
    if (setup == nullptr) return nullptr;
    setup->Book().SetSheet(kPoolsSheet);
    EXPECT_TRUE(setup->Book().UserEdit(2, 1, name));
    return setup;
  }
  // Pool 2 taken out in Company Setup: its name cleared, Main Menu, Yes.
  void TakeOutPool2(frmMAIN* menu) {
    FrmCoInfoA* setup = SetupNamingPool2(menu, "");
    ASSERT_NE(setup, nullptr);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains("The name of pool 2 - PLUMBING has been cleared."),
                         vbYes);
    setup->cmdContinuea_Click();
    dialogs.Verify();
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    ASSERT_TRUE(Trim(g.PoolName(2)).empty());
  }
  // Pool 2 taken out, 12/31/2016 closed without it (its line booked nowhere), PLUMBING named
  // again in Company Setup (Yes), and the 12/31/2017 inputs saved current: pool 2 at 850,000
  // and 1.02. The close of 12/31/2017 is then refused: 12/31/2016 holds none of pool 2's figures.
  void NameAgainAfterAPeriodClosedWithout(frmMAIN* menu) {
    TakeOutPool2(menu);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      dialogs.ExpectMsgBox(kLinesNotNamedTitle, TextMatch::Any(), vbYes);
      menu->Command9_Click();
      dialogs.Verify();
    }
    ASSERT_EQ(g.PeriodsClosed, 9);
    FrmCoInfoA* setup = SetupNamingPool2(menu, "PLUMBING");
    ASSERT_NE(setup, nullptr);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kPoolLeavingTitle,
                           TextMatch::Contains("The periods closed since, 12/31/2016, hold none of its figures: enter "
                                               "them with Input/Edit Historical Data before the next close."),
                           vbYes);
      // The main menu's totals then read pool 2 with its 12/31/2016 record empty, and say so.
      dialogs.ExpectMsgBox("Layer History Imbalance Warning!", TextMatch::Contains("for pool number 2"), vbOK);
      setup->cmdContinuea_Click();
      dialogs.Verify();
    }
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    const double fifo[] = {0, 1800000, 850000, 1250000, 390000, 280000};
    const double index[] = {0, 1.01, 1.02, 1.015, 1.012, 1.011};
    for (Integer p = 1; p <= 5; ++p) {
      g.InputFifo(p) = fifo[p];
      g.InputCurrentIndex(p) = index[p];
    }
    ASSERT_TRUE(SaveLifoInputsFileAndSetup((Company() / "inputs12_31_2017.prn").string()).ok);
  }
};

// The close's refusal of 12/31/2016 empty for pool 2, as each projection of 12/31/2017 says it.
constexpr const char* kPool2PeriodsWithoutRecords =
    "The layer history file holds none of the figures of this pool for periods closed after its base period:\r\n\r\n"
    "Pool 2 - PLUMBING: 12/31/2016";

// The table: how the pool was taken out (Company Setup, which keeps its base period and name;
// or a setup file of an older version, which kept neither), the name typed back and the answer.
TEST_F(PoolNamedAgainTest, APoolNamedAgainTakesBackItsHistoryOrNothingIsWritten) {
  struct Case {
    const char* what;
    bool bySetupScreen;  // else by an older setup file: no base period or name kept
    const char* typed;
    int answer;
    const char* named;  // what the question says of the records
  };
  const Case cases[] = {
      {"same name, Yes", true, "PLUMBING", vbYes,
       "Pool 2 was taken out of the company as PLUMBING; the layer history file keeps its records of 12/31/2008 "
       "through 12/31/2015 (base period 12/31/2008)."},
      {"another name, Yes", true, "PIPES & FITTINGS", vbYes,
       "(base period 12/31/2008). It is now named PIPES & FITTINGS."},
      {"same name, No", true, "PLUMBING", vbNo, "its records of 12/31/2008 through 12/31/2015"},
      {"older setup file, Yes", false, "PLUMBING", vbYes,
       "The layer history file keeps records for pool 2 of a pool taken out of the company before; the company "
       "setup no longer names it or its base period. Named PLUMBING, the pool reads them as 12/31/2008 through "
       "12/31/2015 (base period 12/31/2008"},
      {"older setup file, No", false, "PLUMBING", vbNo, "reads them as 12/31/2008 through 12/31/2015"},
  };
  const std::string closedAsShipped = ClosedAsShipped();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Company());
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", Company(), fs::copy_options::recursive);
    const std::string history = Pool2Block();
    frmMAIN* menu = OpenMainMenu();
    ASSERT_NE(menu, nullptr);
    if (c.bySetupScreen) {
      TakeOutPool2(menu);
      EXPECT_NE(Bytes("coinfow.dat").find("\r\nPool taken out with its layer history:2,1,PLUMBING\r\n"),
                std::string::npos);
    } else {
      g.PoolName(2) = "";
      ASSERT_TRUE(WriteCompanySetup().ok);
      ASSERT_TRUE(ReadCompanySetup().ok);
      ASSERT_TRUE(TakenOutPools().empty());
    }
    const std::string takenOut = Bytes("coinfow.dat");
    EXPECT_EQ(takenOut.find("2   PLUMBING"), std::string::npos);

    FrmCoInfoA* setup = SetupNamingPool2(menu, c.typed);
    ASSERT_NE(setup, nullptr);
    {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains(c.named), c.answer,
                           vbYesNo + vbExclamation + vbDefaultButton2);
      setup->cmdContinuea_Click();
      dialogs.Verify();
    }
    if (c.answer == vbNo) {
      // Nothing written; the screen stays with the name typed. Left without saving, the close
      // passes the pool over and its records stay as they are, byte for byte.
      ASSERT_TRUE(Forms::IsLoaded<FrmCoInfoA>());
      EXPECT_EQ(Bytes("coinfow.dat"), takenOut);
      {
        ScriptedDialogs dialogs;
        dialogs.ExpectMsgBox("COMPANY SETUP NOT SAVED", TextMatch::Any(), vbYes);
        setup->Form_CloseBox();
      }
      menu = Forms::Find<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      // The inputs file's line for pool 2, which the setup does not name: booked nowhere.
      dialogs.ExpectMsgBox(kLinesNotNamedTitle, TextMatch::Contains("\r\nPool 2: FIFO 820,400"), vbYes);
      menu->Command9_Click();
      dialogs.Verify();
      EXPECT_EQ(g.PeriodsClosed, 9);
      EXPECT_TRUE(Pool2Block() == history) << "pool 2's records changed";
      continue;
    }
    ASSERT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
    const std::string named = Bytes("coinfow.dat");
    EXPECT_NE(named.find(String("\r\n2   ") + c.typed), std::string::npos) << named;
    EXPECT_NE(named.find("Base period for pools:1,2,3,4\r\n"), std::string::npos) << named;
    EXPECT_EQ(named.find("Pool taken out"), std::string::npos);
    EXPECT_EQ(named.find("Base period for pools:2\r\n"), std::string::npos);
    EXPECT_TRUE(Pool2Block() == history) << "pool 2's records changed";

    // The close books pool 2 from its history, as the close of the company as shipped does:
    // the history file is that close's byte for byte (12/31/2016 computed on the stored
    // periods: 820,400 at 1.024, by hand 19,155.59 of expense).
    CloseOnTheMainMenu();
    ASSERT_EQ(g.PeriodsClosed, 9);
    EXPECT_TRUE(Bytes("bhist.dat") == closedAsShipped) << "the close stored another history";
    g.CurrentPool = 2;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CurrentYearCost(1), 640000);
    EXPECT_EQ(g.CurrentYearCost(9), 820400);
    EXPECT_NEAR(g.LifoExpense(9), 19155.59, 0.005);
  }
}

// A pool named in the row of a pool taken out by a road that does not give it the records back
// (here the setup file written with it as a pool of the period under way, as automatic pooling
// names a pool): the close refuses, naming both, and writes nothing; Company Setup then names
// it again with its history and the close goes through.
TEST_F(PoolNamedAgainTest, TheCloseNeverWritesANewPoolOverTheRecordsOfAPoolTakenOut) {
  frmMAIN* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  TakeOutPool2(menu);
  g.PoolName(2) = "FIXTURES";
  g.PoolCount = 5;
  g.PoolBasePeriod(2) = 9;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  const std::string history = Bytes("bhist.dat");
  const std::string setupFile = Bytes("coinfow.dat");
  {
    ScriptedDialogs dialogs;  // refused before the close's question
    dialogs.ExpectMsgBox("CLOSE PERIOD END",
                         "Pool 2 - FIXTURES has the base period 12/31/2016, but the layer history file keeps the "
                         "records of the pool 2 taken out of the company as PLUMBING, from its base period "
                         "12/31/2008: the close would write the pool's periods over them, so the 12/31/2016 period "
                         "was not closed.\r\n\r\nName pool 2 in the Pool Maintenance Screen again, which gives it "
                         "that history back, or add the new pool in a row whose number holds no records.",
                         vbOK, vbOKOnly + vbExclamation);
    menu->Command9_Click();
    dialogs.Verify();
  }
  EXPECT_EQ(g.PeriodsClosed, 8);
  EXPECT_TRUE(Bytes("bhist.dat") == history) << "bhist.dat changed";
  EXPECT_EQ(Bytes("coinfow.dat"), setupFile);

  // Company Setup, saved as it stands: it asks about the records and Yes gives them back.
  menu->Command3_Click();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kPoolLeavingTitle, TextMatch::Contains("It is now named FIXTURES."), vbYes);
    setup->cmdContinuea_Click();
    dialogs.Verify();
  }
  EXPECT_EQ(g.PoolBasePeriod(2), 1);
  EXPECT_TRUE(TakenOutPools().empty());
  CloseOnTheMainMenu();
  EXPECT_EQ(g.PeriodsClosed, 9);
  EXPECT_TRUE(Bytes("bhist.dat") == ClosedAsShipped()) << "the close stored another history";
}

// A pool named again after a period was closed without it: the close refuses while the closed
// period holds none of its figures, naming the pool and the period and what to do, before its
// question and with every file as it was. Once the period is entered on the pool's sheet of
// Input/Edit Historical Data, the close books the pool from it. Before, the close wrote the empty
// 12/31/2016 record as a liquidation (FIFO 0, expense -168,800.56) and 2017 as a new base layer.
TEST_F(PoolNamedAgainTest, TheCloseRefusesWhileAClosedPeriodOfAPoolNamedAgainHoldsNoneOfItsFigures) {
  frmMAIN* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  // The 12/31/2017 inputs, current: pool 2 at 850,000 and 1.02.
  NameAgainAfterAPeriodClosedWithout(menu);
  if (HasFatalFailure()) return;
  // Pool 2's records as stored: 12/31/2008 through 12/31/2015, the last the one the periods
  // after it are worked out from by hand below.
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  ASSERT_EQ(g.CurrentYearCost(8), 798150);
  ASSERT_EQ(g.CurrentYearCost(9), 0);
  const double cumulative8 = g.CumulativeIndex(8), lifo8 = g.LifoInventory(8), base8 = g.InventoryAtBase(8),
               reserve8 = g.LifoReserve(8);
  const auto before = test_support::FolderSnapshot(Company());
  {
    ScriptedDialogs dialogs;  // refused before the close's question
    dialogs.ExpectMsgBox("CLOSE PERIOD END",
                         "The layer history file holds none of the figures of this pool for periods closed after its "
                         "base period:\r\n\r\nPool 2 - PLUMBING: 12/31/2016\r\n\r\nThe close would read it as "
                         "liquidated in those periods, so the 12/31/2017 period was not closed. Enter the figures "
                         "with Input/Edit Historical Data, then close again.",
                         vbOK, vbOKOnly + vbExclamation);
    // The main menu shown again reads pool 2 as it stands.
    dialogs.ExpectMsgBox("Layer History Imbalance Warning!", TextMatch::Contains("for pool number 2"), vbOK);
    menu->Command9_Click();
    dialogs.Verify();
  }
  EXPECT_EQ(g.PeriodsClosed, 9);
  EXPECT_TRUE(test_support::FolderSnapshot(Company()) == before) << "the refused close changed the folder";

  // 12/31/2016 typed on pool 2's sheet of Input/Edit Historical Data (its ninth period, row 15),
  // calculated and saved.
  {
    // The sheet of pool 2 shows 12/31/2016 empty: the editor warns that its layers do not add up.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Tarnwick", TextMatch::Contains("by $629,349 for pool number 2"), vbOK);
    dialogs.ExpectMsgBox("Tarnwick", TextMatch::Contains("grand total"), vbOK);
    menu->Command16_Click();
  }
  frmRpt16* history = Forms::Find<frmRpt16>();
  ASSERT_NE(history, nullptr);
  WorkbookGrid& book = history->Book();
  Long sheet = 0;
  for (Long k = 1; k <= book.NumSheets(); ++k)
    if (book.SheetName(k) == "2") sheet = k;
  ASSERT_NE(sheet, 0);
  book.SetSheet(sheet);
  ASSERT_TRUE(book.UserEdit(15, 2, "820400"));
  ASSERT_TRUE(book.UserEdit(15, 3, "1.024"));
  {
    ScriptedDialogs dialogs;
    history->Calculate->trigger();
    ASSERT_TRUE(history->SaveNewData->isEnabled());
    dialogs.ExpectMsgBox("History file already exists!", TextMatch::Any(), vbYes);
    history->Command5->click();
    dialogs.Verify();
  }
  Forms::Unload(history);
  // By hand from the 12/31/2015 record: the cumulative index times the period's (kept as
  // singles), the inventory at base the FIFO over it, a layer added at the new cumulative index.
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  const double cumulative9 = single(cumulative8 * single(1.024));
  const double base9 = 820400 / cumulative9;
  const double lifo9 = lifo8 + (base9 - base8) * cumulative9;
  const double reserve9 = 820400 - lifo9;
  const double cumulative10 = single(cumulative9 * single(1.02));
  const double lifo10 = lifo9 + (850000 / cumulative10 - base9) * cumulative10;
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(9), 820400);
  EXPECT_NEAR(g.LifoExpense(9), reserve9 - reserve8, 0.1);  // 19,155.6

  menu = Forms::Find<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  {
    ScriptedDialogs dialogs;  // the usual question only
    dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
    menu->Command9_Click();
    dialogs.Verify();
  }
  ASSERT_EQ(g.PeriodsClosed, 10);
  g.CurrentPool = 2;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_EQ(g.CurrentYearCost(9), 820400);
  EXPECT_NEAR(g.LifoExpense(9), reserve9 - reserve8, 0.1);
  EXPECT_EQ(g.CurrentYearCost(10), 850000);
  EXPECT_NEAR(g.LifoInventory(10), lifo10, 0.1);                      // 645,635.8
  EXPECT_NEAR(g.LifoExpense(10), (850000 - lifo10) - reserve9, 0.1);  // 16,408.0
  EXPECT_EQ(g.PoolBasePeriod(2), 1);
}

// A pool named again after a period was closed without it, 12/31/2016 holding none of its
// figures: every projection of 12/31/2017 says what the close says of pool 2, in the close's
// words, and books no figure for it. Screen 3 shows pool 2's inputs with no LIFO expense or
// inventory (marked, the close's refusal in its note) and the other pools calculated, its
// totals theirs; Reports 18, 18a and 19 project nothing of the period, saying why; Report 1
// says it of pool 2 and projects pool 1. Before, each projected pool 2 as if liquidated in
// 12/31/2016: an expense of 0 and a LIFO inventory of 850,000.
TEST_F(PoolNamedAgainTest, EveryProjectionSaysWhatTheCloseSaysOfAPoolNamedAgain) {
  frmMAIN* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  NameAgainAfterAPeriodClosedWithout(menu);
  if (HasFatalFailure()) return;
  const std::string before = Bytes("bhist.dat");
  const String refused = "The close of the 12/31/2017 period is refused as the layer history file stands, and no "
                         "figure of it is projected for the pool it names:\r\n\r\n" +
                         String(kPool2PeriodsWithoutRecords);
  enum class Road { kScreen3, kReport18, kReport18a, kReport19, kReport1 };
  for (const Road road : {Road::kScreen3, Road::kReport18, Road::kReport18a, Road::kReport19, Road::kReport1}) {
    SCOPED_TRACE("road " + std::to_string(static_cast<int>(road)));
    ASSERT_TRUE(ReadCompanySetup().ok);
    DialogScript dialogs([](const std::string&) {});
    String said;
    const auto tell = [&said](const String& text) { said += text + "\n"; };
    WorkbookGrid book;
    switch (road) {
      case Road::kScreen3: {
        ASSERT_TRUE(ReadLifoInputsFile().ok);
        Screen3Session session;
        ASSERT_EQ(BuildScreen3Sheet(book, session), Screen3LoadStatus::kLoaded);
        const Screen3Layout& L = session.layout;
        const Long r2 = L.PoolRow(2);
        EXPECT_EQ(book.TextRC(r2, L.c), "");
        EXPECT_EQ(book.TextRC(r2, L.c + 1), "");
        EXPECT_EQ(book.TextRC(r2, L.flag), kPoolNotComputedMark);
        EXPECT_GE(book.ColWidth(L.flag), GenerousTextWidth(kPoolNotComputedMark, 10, false));  // read whole
        EXPECT_EQ(book.NumberRC(r2, 4), 850000);  // its inputs as entered
        Double lifo = 0;
        for (Integer p : {1, 3, 4, 5}) {
          EXPECT_GT(book.NumberRC(L.PoolRow(p), L.c + 1), 0) << "pool " << p;
          lifo += book.NumberRC(L.PoolRow(p), L.c + 1);
        }
        EXPECT_NEAR(book.NumberRC(L.T, L.c + 1), lifo, 0.005);
        for (Long r = L.T + 1; r <= book.MaxRow(); ++r) said += book.TextRC(r, 2) + " ";
        // The note as the sheet shows it, in lines: the close's words, its line breaks as blanks.
        EXPECT_NE(said.find("Pool 2 - PLUMBING: 12/31/2016"), String::npos) << said;
        EXPECT_NE(said.find("The close of the 12/31/2017 period is refused"), String::npos) << said;
        // The mark of pool 2's row told, the close's words not repeated for it.
        EXPECT_NE(said.find("ERR-No LIFO expense or inventory is computed for this pool. "), String::npos) << said;
        said.clear();
        break;
      }
      case Road::kReport18: {
        const Report18BuildResult r = BuildReport18Workbook(book);
        EXPECT_TRUE(r.completed) << r.failure;
        EXPECT_FALSE(r.projected);
        break;
      }
      case Road::kReport18a: {
        Report18aBuildHooks hooks;
        hooks.message = tell;
        const Report18aBuildResult r = BuildReport18aWorkbook(book, hooks);
        EXPECT_TRUE(r.completed) << r.failure;
        EXPECT_FALSE(r.projected);
        break;
      }
      case Road::kReport19: {
        const Report19RunResult r = app_test::RunReport19OfPeriodUnderWay(book, tell);
        EXPECT_FALSE(r.completed);
        said += r.failure;
        break;
      }
      case Road::kReport1: {
        const Report1Matrix m2 = CalcReport1Matrix(2, Report1Entries{});
        EXPECT_FALSE(m2.ok);
        said += m2.message;
        const Report1Matrix m1 = CalcReport1Matrix(1, Report1Entries{});
        EXPECT_TRUE(m1.ok) << m1.message;
        break;
      }
    }
    if (road == Road::kReport18) {
      // Its sheet says it in rows a reader (and the printed page) takes whole: the close's
      // lines each on rows of their own, no cell holding a line break.
      String rows;
      for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
        book.SetSheet(sheet);
        for (Long r = 1; r <= book.MaxRow(); ++r) {
          const String text = book.TextRC(r, 1);
          EXPECT_EQ(text.find_first_of("\r\n"), String::npos) << "sheet " << sheet << ", row " << r << ": " << text;
          rows += text + "|";
        }
      }
      EXPECT_NE(rows.find("|Pool 2 - PLUMBING: 12/31/2016|"), String::npos) << rows;
    }
    if (road != Road::kScreen3) {
      for (const ShownDialog& box : dialogs.Shown()) said += box.text + "\n";
      EXPECT_NE(said.find(refused), String::npos) << said;
    }
    EXPECT_TRUE(Bytes("bhist.dat") == before) << "a projection changed the history";
  }
}

}  // namespace
}  // namespace tw
