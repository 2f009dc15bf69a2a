// UNICAP rates and pool cost complements entered on their screens over one table of
// entries, by the three roads a user has: typed into the grid, pasted with Edit > Paste and
// pasted with Ctrl+V in the grid. Each entry is either kept as the cell's rule read it (on
// screen, in the workbook saved and as the loader reads that workbook back) or refused
// naming the pool, the cell keeping the figure it held. A pool cost complements workbook
// taken from the current folder is named before its figures become the company's own, and
// the IPIC run's loader refuses a cell that is no cost complement, naming file and cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/helpers/number_helpers.h"
#include "input/frmPoolCC.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/ucc_sheet.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"

namespace tw::input_test {
namespace {

constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();

// One entry and what each screen's cell keeps of it: the number, 0 for a cleared cell, or
// kRefused (the cell keeps the figure it held), and the words of a refusal, the same on both
// screens.
struct Entry {
  const char* text;
  double rate;        // a UNICAP rate: a fraction from 0 to 1
  double complement;  // a cost complement: from 0 to 1.5
  const char* refusal;
};
constexpr const char* kNotANumber = " is not a number;";
constexpr const char* kNotTaken = " cannot be taken;";
const Entry kEntries[] = {
    {"", 0, 0, ""},
    {"0", 0, 0, ""},
    {"-0.05", kRefused, kRefused, kNotTaken},
    {"99,999,999,999,999", kRefused, kRefused, " is too large to be kept;"},
    {"abc", kRefused, kRefused, kNotANumber},
    {"(3%)", kRefused, kRefused, kNotTaken},
    {"3.6", kRefused, kRefused, kNotTaken},
    {"2187x", kRefused, kRefused, kNotANumber},
    {"$+0.05", 0.05, 0.05, ""},
    {"60%", kRefused, kRefused, kNotTaken},
    {"5%", kRefused, kRefused, kNotTaken},
    {"(0.6)", kRefused, kRefused, kNotTaken},
    {".6", 0.6, 0.6, ""},
    {".", 0, 0, ""},
    {"1.2", kRefused, 1.2, kNotTaken},
    {"1e1", kRefused, kRefused, kNotANumber},
};
constexpr Long kCases = static_cast<Long>(std::size(kEntries));

// The roads, one pool column each.
enum class Road { kTyped, kMenuPaste, kKeyPaste };
constexpr Road kRoads[] = {Road::kTyped, Road::kMenuPaste, Road::kKeyPaste};

class RateCellsEntriesTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    SetRefreshUnicapButtons([] {});
    SetShowIpicMenu([] {});
    Company c;
    c.unicap = UnicapMultipleRates;
    c.pools = {{"Hardware", 1, 1000, 0.6, 0.8}, {"Paint", 1, 2000, 0.5, 0.7}, {"Lumber", 1, 3000, 0.55, 0.75}};
    Create(c);
    // Started from a folder of its own, not the company's.
    elsewhere_ = test_support::FreshTempFolder("tw_input_elsewhere_");
    SetCurrentDirectory(elsewhere_.string());
  }
  void TearDown() override {
    Forms::UnloadAll();
    QApplication::processEvents();
    SetRefreshUnicapButtons(nullptr);
    SetShowIpicMenu(nullptr);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(elsewhere_, ec);
    CompanyTest::TearDown();
  }

  // Enters `text` into (row, col) of `view` by `road`; `paste` is the screen's Edit > Paste.
  // A refusal is expected naming `pool`.
  void Enter(GridView* view, const std::function<void()>& paste, Long row, Long col, Road road, const String& text,
             bool refused, const String& pool, const String& words = String()) {
    WorkbookGrid& book = view->Book();
    ScriptedDialogs dialogs;
    if (refused) {
      dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("\"" + text + "\" for " + pool), vbOK,
                           vbOKOnly + vbExclamation);
    }
    book.SetSelection(row, col, row, col);
    book.PlaceActiveCell(row, col);
    view->Sync();
    switch (road) {
      case Road::kTyped:
        if (text.empty()) {
          QTest::keyClick(view, Qt::Key_F2);
          ASSERT_TRUE(view->IsEditing());
          view->Editor()->clear();
        } else {
          QTest::keyClicks(view, ToQString(text));
        }
        ASSERT_TRUE(view->IsEditing());
        QTest::keyClick(view, Qt::Key_Return);
        break;
      case Road::kMenuPaste:
        CurrentGridClipboard().SetText(text + "\r\n");
        paste();
        break;
      case Road::kKeyPaste:
        CurrentGridClipboard().SetText(text + "\r\n");
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    dialogs.Verify();
    // The refusal's words: what is wrong with the entry, as the other screen says it too.
    if (refused && !words.empty()) {
      ASSERT_FALSE(dialogs.Shown().empty());
      EXPECT_NE(dialogs.Shown().back().text.find(words), String::npos) << dialogs.Shown().back().text;
    }
  }

  std::filesystem::path elsewhere_;
};

// The UNICAP rates of pools 1 to 3 (one road each) for periods 1 to 13 (one entry each),
// over rates of 0.0399 saved before: shown, saved by Exit and Save, read back by the
// With-UNICAP reports' loader and by the screen opened again.
TEST_F(RateCellsEntriesTest, UnicapRatesKeepTheRulesFigureOrTheRateTheyHeld) {
  constexpr double kHeld = 0.0399;
  frmUCC* u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->Book().TextRC(4, 4), "Pool 3");
  for (Long k = 0; k < kCases; ++k) {
    for (Long c = 2; c <= 4; ++c) u->Book().SetNumberRC(5 + k, c, kHeld);
  }
  u->Command1_Click();  // Exit and Save
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());
  u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);

  for (Long k = 0; k < kCases; ++k) {
    const Entry& e = kEntries[k];
    SCOPED_TRACE(::testing::Message() << "\"" << e.text << "\"");
    for (size_t r = 0; r < std::size(kRoads); ++r) {
      const Long col = 2 + static_cast<Long>(r);
      Enter(u->Grid(), [u] { u->Paste_Click(); }, 5 + k, col, kRoads[r], e.text, std::isnan(e.rate),
            "Pool " + std::to_string(r + 1), std::isnan(e.rate) ? e.refusal : "");
    }
  }
  auto expected = [](const Entry& e) { return std::isnan(e.rate) ? kHeld : e.rate; };
  for (Long k = 0; k < kCases; ++k) {
    SCOPED_TRACE(::testing::Message() << "\"" << kEntries[k].text << "\" on screen");
    for (Long c = 2; c <= 4; ++c) {
      EXPECT_EQ(u->Book().NumberRC(5 + k, c), expected(kEntries[k])) << "column " << c;
      // No text is left for a writer to drop: a cell holds its number or nothing.
      EXPECT_NE(u->Book().CellTypeRC(5 + k, c), GridCellType::kText) << "column " << c;
    }
  }
  EXPECT_TRUE(u->Dirty());
  u->Command1_Click();
  ASSERT_FALSE(Forms::IsLoaded<frmUCC>());

  g.WithUnicap = "T";
  g.RateTableRequest = 16;
  ASSERT_TRUE(HiddenRateTableLoader().loaded);
  u = ShowUnicapRates();
  ASSERT_NE(u, nullptr);
  for (Long k = 0; k < kCases; ++k) {
    SCOPED_TRACE(::testing::Message() << "\"" << kEntries[k].text << "\" read back");
    for (Integer pool = 1; pool <= 3; ++pool) {
      EXPECT_EQ(g.PoolUnicapRate(pool, 1 + k), expected(kEntries[k])) << "pool " << pool;
      EXPECT_EQ(u->Book().NumberRC(5 + k, 1 + pool), expected(kEntries[k])) << "pool " << pool;
    }
  }
}

// The cost complements of pools 1 to 3 (one road each) for periods 1 to 13 (one entry
// each), over complements of 0.5 saved before: shown, saved by Exit and Save, read back by
// the IPIC run's loader for each period and by the screen opened again.
TEST_F(RateCellsEntriesTest, PoolCostComplementsKeepTheRulesFigureOrTheComplementTheyHeld) {
  constexpr double kHeld = 0.5;
  {
    ScriptedDialogs missing;
    missing.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
    frmPoolCC* s = ShowPoolCostComplements();
    ASSERT_NE(s, nullptr);
    for (Long k = 0; k < kCases; ++k) {
      for (Long c = 2; c <= 4; ++c) s->Book().SetNumberRC(6 + k, c, kHeld);
    }
    s->Command2_Click();  // Exit and Save
  }
  ASSERT_FALSE(Forms::IsLoaded<frmPoolCC>());
  ASSERT_TRUE(Exists("poolcc.xlp"));
  frmPoolCC* s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Book().TextRC(5, 4), "Pool 3");

  for (Long k = 0; k < kCases; ++k) {
    const Entry& e = kEntries[k];
    SCOPED_TRACE(::testing::Message() << "\"" << e.text << "\"");
    for (size_t r = 0; r < std::size(kRoads); ++r) {
      const Long col = 2 + static_cast<Long>(r);
      Enter(s->Grid(), [s] { s->Paste_Click(); }, 6 + k, col, kRoads[r], e.text, std::isnan(e.complement),
            "Pool " + std::to_string(r + 1), std::isnan(e.complement) ? e.refusal : "");
    }
  }
  auto expected = [](const Entry& e) { return std::isnan(e.complement) ? kHeld : e.complement; };
  for (Long k = 0; k < kCases; ++k) {
    SCOPED_TRACE(::testing::Message() << "\"" << kEntries[k].text << "\" on screen");
    for (Long c = 2; c <= 4; ++c) {
      EXPECT_EQ(s->Book().NumberRC(6 + k, c), expected(kEntries[k])) << "column " << c;
      EXPECT_NE(s->Book().CellTypeRC(6 + k, c), GridCellType::kText) << "column " << c;
    }
  }
  EXPECT_TRUE(s->Dirty());
  s->Command2_Click();
  ASSERT_FALSE(Forms::IsLoaded<frmPoolCC>());

  g.RateTableRequest = 3;
  g.RateTableFile = Path("poolcc.xlp");
  for (Long k = 0; k < kCases; ++k) {
    SCOPED_TRACE(::testing::Message() << "\"" << kEntries[k].text << "\" read by the run");
    g.IpicPeriod = static_cast<Integer>(1 + k);
    ASSERT_TRUE(HiddenRateTableLoader().loaded);
    for (Integer pool = 1; pool <= 3; ++pool) {
      EXPECT_EQ(g.PoolCostComplement(pool, 1), static_cast<Single>(expected(kEntries[k]))) << "pool " << pool;
    }
  }
  s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  for (Long k = 0; k < kCases; ++k) {
    SCOPED_TRACE(::testing::Message() << "\"" << kEntries[k].text << "\" opened again");
    for (Long c = 2; c <= 4; ++c) EXPECT_EQ(s->Book().NumberRC(6 + k, c), expected(kEntries[k])) << "column " << c;
  }
}

// A cost complement typed, pasted into one cell or pasted as a block shows alike, in the
// sheet's format and whole (a number too wide for its column would show as "#" signs).
TEST_F(RateCellsEntriesTest, PoolCostComplementsShowAlikeAndWholeByEveryRoad) {
  frmPoolCC* s = nullptr;
  {
    ScriptedDialogs missing;
    missing.ExpectMsgBox("MISSING FILE", TextMatch::Any(), vbYes);
    s = ShowPoolCostComplements();
  }
  ASSERT_NE(s, nullptr);
  WorkbookGrid& book = s->Book();
  const char* entries[] = {"1", "1.5", "0.85", ".6"};
  const String shown[] = {"1.00000000", "1.50000000", ".85000000", ".60000000"};
  for (Long k = 0; k < 4; ++k) {
    for (size_t r = 0; r < std::size(kRoads); ++r) {
      Enter(s->Grid(), [s] { s->Paste_Click(); }, 6 + k, 2 + static_cast<Long>(r), kRoads[r], entries[k], false, "");
    }
  }
  // A block of two rows by three pools, pasted with Edit > Paste.
  CurrentGridClipboard().SetText("1\t1.5\t0.85\r\n.6\t1\t1.5\r\n");
  book.SetSelection(12, 2, 12, 2);
  book.PlaceActiveCell(12, 2);
  s->Grid()->Sync();
  s->Paste_Click();
  const std::pair<Long, Long> block[] = {{12, 0}, {12, 1}, {12, 2}, {13, 3}, {13, 0}, {13, 1}};
  auto fits = [&](Long row, Long col) {
    const String text = book.DisplayText(book.Sheet(), row, col);
    const GridStyle& st = book.StyleById(book.CurrentSheetData().EffectiveStyleId(row, col));
    QFont font(ToQString(st.font_name));
    font.setPointSizeF(st.font_size);
    font.setBold(st.bold);
    const int room = s->Grid()->ColWidthPixels(col) - 2 * 2 - 1;
    return QFontMetrics(font).horizontalAdvance(ToQString(text)) <= room;
  };
  for (Long k = 0; k < 4; ++k) {
    SCOPED_TRACE(entries[k]);
    for (Long col = 2; col <= 4; ++col) {
      EXPECT_EQ(book.DisplayText(book.Sheet(), 6 + k, col), shown[k]) << "column " << col;
      EXPECT_TRUE(fits(6 + k, col)) << "column " << col;
    }
  }
  for (size_t i = 0; i < std::size(block); ++i) {
    const Long row = block[i].first;
    const Long col = 2 + static_cast<Long>(i % 3);
    SCOPED_TRACE(::testing::Message() << "block row " << row << " column " << col);
    EXPECT_EQ(book.DisplayText(book.Sheet(), row, col), shown[block[i].second]);
    EXPECT_TRUE(fits(row, col));
  }
}

// A company without poolcc.xlp opens the current folder's: the screen names that file
// before anything is saved, and Exit and Save keeps its figures as the company's own. That
// workbook has no period labels, so an entry refused there is named by its row.
TEST_F(RateCellsEntriesTest, ACurrentFolderWorkbookIsNamedBeforeItBecomesTheCompanys) {
  WorkbookGrid decoy;
  decoy.SetTextRC(5, 1, "Period");
  for (Long c = 2; c <= 4; ++c) {
    decoy.SetTextRC(5, c, "Pool " + std::to_string(c - 1));
    for (Long r = 6; r <= 10; ++r) decoy.SetNumberRC(r, c, 0.111);
  }
  const String decoyPath = JoinPath(elsewhere_.string(), "poolcc.xlp");
  WriteWorkbook(decoy, decoyPath);
  ASSERT_FALSE(Exists("poolcc.xlp"));
  frmPoolCC* s = nullptr;
  {
    ScriptedDialogs named;
    named.ExpectMsgBox("POOL COST COMPLEMENTS FROM ANOTHER FOLDER", TextMatch::Contains(decoyPath), vbOK);
    s = ShowPoolCostComplements();
    named.Verify();
  }
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Book().NumberRC(6, 2), 0.111);
  EXPECT_FALSE(Exists("poolcc.xlp"));  // nothing is the company's until it is saved
  // The workbook has no period labels: a refusal names the cell's row instead.
  {
    ScriptedDialogs refused;
    refused.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("\"60%\" for Pool 1, row 6 cannot be taken"), vbOK);
    s->Book().PlaceActiveCell(6, 2);
    s->Grid()->Sync();
    QTest::keyClicks(s->Grid(), QStringLiteral("60%"));
    QTest::keyClick(s->Grid(), Qt::Key_Return);
    refused.Verify();
  }
  EXPECT_EQ(s->Book().NumberRC(6, 2), 0.111);
  s->Command2_Click();
  EXPECT_TRUE(Exists("poolcc.xlp"));
  // Opened again, the company's own file is taken without a word.
  s = ShowPoolCostComplements();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Book().NumberRC(6, 2), 0.111);
}

// The IPIC run's loader reads each complement it takes by the cost complement's rule: a
// workbook holding one that is none (saved before the screen had its rule, or made
// elsewhere) is refused, naming the file and the cell, and the table keeps what it held.
TEST_F(RateCellsEntriesTest, TheRunsLoaderRefusesACellThatIsNoCostComplement) {
  struct Case {
    const char* text;  // the cell's text; nullptr: the number -0.6
    const char* shown;
  } cases[] = {{"60%", "\"60%\""}, {nullptr, "\"-0.6\""}, {"abc", "\"abc\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    WorkbookGrid book;
    book.SetTextRC(5, 1, "Period");
    book.SetTextRC(5, 2, "Pool 1");
    book.SetTextRC(5, 3, "Pool 2");
    book.SetNumberRC(6, 2, 0.61);
    book.SetNumberRC(7, 2, 0.62);
    book.SetNumberRC(6, 3, 0.71);
    if (c.text != nullptr) {
      book.SetTextRC(7, 3, c.text);
    } else {
      book.SetNumberRC(7, 3, -0.6);
    }
    WriteWorkbook(book, Path("poolcc.xlp"));
    g.RateTableRequest = 3;
    g.RateTableFile = Path("poolcc.xlp");
    g.IpicPeriod = 2;
    g.ResizePoolCostComplement(g.PoolCount);
    g.PoolCostComplement(1, 1) = 0.25f;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains(Path("poolcc.xlp")), vbOK);
    const RateTableLoadResult result = HiddenRateTableLoader();
    dialogs.Verify();
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.loaded);
    const String told = dialogs.Shown().at(0).text;
    EXPECT_NE(told.find("cell C7 (Pool 2"), String::npos) << told;
    EXPECT_NE(told.find(c.shown), String::npos) << told;
    EXPECT_EQ(g.PoolCostComplement(1, 1), 0.25f);
  }
}

// A UNICAP rates workbook that holds its rates as text (saved by an older program, or made
// elsewhere), one entry of the table a period in pool 1's column: every road reads each by the
// rate's rule. The rates screen shows the rule's figure, or the text as written and names it
// (file, cell, what was written), and Exit and Save refuses to drop it; the With-UNICAP
// reports' loader takes the same figures, or refuses the workbook naming the same cells and
// keeps the table it held.
TEST_F(RateCellsEntriesTest, UnicapRatesWrittenAsTextAreReadByTheRatesRule) {
  constexpr double kStored = 0.0399;  // pool 2's rates, stored as numbers
  const String path = Path("uccrates.xlp");
  const auto write = [&](bool withRefused) {
    WorkbookGrid book;
    book.SetTextRC(1, 1, "ACME");
    book.SetTextRC(2, 1, "UNICAP RATES SCREEN");
    book.SetTextRC(4, 1, "Period");
    for (Long c = 2; c <= 4; ++c) book.SetTextRC(4, c, "Pool " + std::to_string(c - 1));
    for (Long k = 0; k < kCases; ++k) {
      book.SetTextRC(5 + k, 1, "12/31/" + std::to_string(2000 + k));
      if (withRefused || !std::isnan(kEntries[k].rate)) book.SetTextRC(5 + k, 2, kEntries[k].text);
      book.SetNumberRC(5 + k, 3, kStored);
    }
    WriteWorkbook(book, path);
  };
  const auto cellNamed = [](Long k) {
    return "Cell B" + std::to_string(5 + k) + ": The entry \"" + String(kEntries[k].text) + "\"";
  };
  g.WithUnicap = "T";
  g.RateTableRequest = 16;

  write(true);
  const std::string onDisk = ReadFileBytes(path);
  {
    WorkbookGrid grid;
    ExcelFileGrid spread;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(path), vbOK, vbOKOnly + vbExclamation);
    ASSERT_TRUE(OpenUccSheet(grid, spread));
    dialogs.Verify();
    const String told = dialogs.Shown().at(0).text;
    for (Long k = 0; k < kCases; ++k) {
      const Entry& e = kEntries[k];
      SCOPED_TRACE(::testing::Message() << "\"" << e.text << "\" on screen");
      if (std::isnan(e.rate)) {
        EXPECT_EQ(grid.CellTypeRC(5 + k, 2), GridCellType::kText);
        EXPECT_EQ(grid.TextRC(5 + k, 2), e.text);
        EXPECT_NE(told.find(cellNamed(k)), String::npos) << told;
      } else {
        EXPECT_NE(grid.CellTypeRC(5 + k, 2), GridCellType::kText);
        EXPECT_EQ(grid.NumberRC(5 + k, 2), e.rate);
        EXPECT_EQ(told.find(cellNamed(k)), String::npos) << told;
      }
      EXPECT_EQ(grid.NumberRC(5 + k, 3), kStored);
    }
    ScriptedDialogs save;
    save.ExpectMsgBox("UNICAP RATES NOT SAVED", TextMatch::Contains(cellNamed(2)), vbOK);
    EXPECT_EQ(SaveUccRatesWorkbook(grid, spread), UccSaveStatus::kFailed);
    save.Verify();
    EXPECT_EQ(ReadFileBytes(path), onDisk);  // nothing written over what was written
  }
  {
    g.ResizePoolUnicapRate();
    g.PoolUnicapRate(2, 1) = 0.25;
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("UNICAP RATES", TextMatch::Contains(path), vbOK);
    const RateTableLoadResult result = HiddenRateTableLoader();
    dialogs.Verify();
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(g.PoolUnicapRate(2, 1), 0.25);
    const String told = dialogs.Shown().at(0).text;
    for (Long k = 0; k < kCases; ++k) {
      SCOPED_TRACE(kEntries[k].text);
      EXPECT_EQ(told.find(cellNamed(k)) != String::npos, std::isnan(kEntries[k].rate)) << told;
    }
  }

  // Without the refused texts, both roads take the same figure of each.
  write(false);
  {
    ScriptedDialogs quiet;
    ASSERT_TRUE(HiddenRateTableLoader().loaded);
    WorkbookGrid grid;
    ExcelFileGrid spread;
    ASSERT_TRUE(OpenUccSheet(grid, spread));
    for (Long k = 0; k < kCases; ++k) {
      const Entry& e = kEntries[k];
      SCOPED_TRACE(::testing::Message() << "\"" << e.text << "\" read");
      const double expected = std::isnan(e.rate) ? 0 : e.rate;
      EXPECT_EQ(grid.NumberRC(5 + k, 2), expected);
      EXPECT_NE(grid.CellTypeRC(5 + k, 2), GridCellType::kText);
      EXPECT_EQ(g.PoolUnicapRate(1, 1 + k), expected);
      EXPECT_EQ(g.PoolUnicapRate(2, 1 + k), kStored);
    }
  }
}

}  // namespace
}  // namespace tw::input_test
