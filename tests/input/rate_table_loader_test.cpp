// The hidden rate-table loader: the UNICAP rates and the pool cost complements it brings
// into the shared state, and its trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/log/problem_log.h"
#include "input/logic/poolcc_sheet.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/ucc_sheet.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/gridio/workbook_io.h"

namespace tw::input_test {
namespace {

class RateTableLoaderTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Company c;
    c.unicap = UnicapMultipleRates;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}, {"Three", 1, 3000}, {"Four", 1, 4000}};
    Create(c);
    g.WithUnicap = "T";
    g.RateTableRequest = 16;
  }
  void TearDown() override {
    CloseProblemLog();
    CompanyTest::TearDown();
  }
  // A rates workbook: row-4 headings from column B, rates of periods 1.. from row 5.
  void WriteRates(const std::vector<String>& headings, const std::vector<std::vector<double>>& rates) {
    WorkbookGrid book;
    book.SetTextRC(1, 1, "TEST COMPANY");
    book.SetTextRC(2, 1, "UNICAP RATES SCREEN");
    book.SetTextRC(4, 1, "Period");
    for (size_t c = 0; c < headings.size(); ++c) book.SetTextRC(4, static_cast<Long>(c + 2), headings[c]);
    for (long p = 1; p <= 100; ++p) book.SetTextRC(p + 4, 1, g.PeriodName(p));
    for (size_t c = 0; c < rates.size(); ++c) {
      for (size_t p = 0; p < rates[c].size(); ++p) {
        if (rates[c][p] != 0) book.SetNumberRC(static_cast<Long>(p + 5), static_cast<Long>(c + 2), rates[c][p]);
      }
    }
    WriteWorkbook(book, Path("uccrates.xlp"));
  }
  std::vector<String> TraceLines() {
    CloseProblemLog();
    std::vector<String> lines = ReadTextLines(Path(kProblemLogFileName));
    return lines;
  }
  void OpenLog() {
    SetCurrentDirectory(Folder());
    ASSERT_TRUE(OpenProblemLogForOutput());
  }
  ScriptedDialogs dialogs_;
};

TEST_F(RateTableLoaderTest, PerPoolRatesFollowTheirHeadings) {
  WriteRates({"Pool 1", "Pool 4", "Pool 2", "Pool 3", "Pool 3"},
             {{0.01, 0.02}, {0.04, 0.05}, {0.03, 0}, {0.07}, {0.09}});
  g.PoolUnicapRate(2, 2) = 0.5;   // an earlier load's rate: a blank cell now gives 0
  g.PoolUnicapRate(4, 50) = 0.6;  // anything the workbook does not reach is cleared too
  const RateTableLoadResult r = HiddenRateTableLoader();
  EXPECT_TRUE(r.loaded);
  EXPECT_TRUE(r.warnings.empty());
  EXPECT_EQ(g.PoolUnicapRate(1, 1), 0.01);
  EXPECT_EQ(g.PoolUnicapRate(1, 2), 0.02);
  EXPECT_EQ(g.PoolUnicapRate(4, 1), 0.04);
  EXPECT_EQ(g.PoolUnicapRate(2, 1), 0.03);
  EXPECT_EQ(g.PoolUnicapRate(2, 2), 0);
  EXPECT_EQ(g.PoolUnicapRate(4, 50), 0);
  EXPECT_EQ(g.PoolUnicapRate(3, 1), 0.07);  // column F lies beyond PoolCount + 1: not read
}

TEST_F(RateTableLoaderTest, AHeadingBeyondThePoolsIsPassedOverWithAWarning) {
  WriteRates({"Pool 1", "Pool 151", "Pool 2"}, {{0.01}, {0.05}, {0.03}});
  dialogs_.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("column C (\"Pool 151\")"), vbOK);
  const RateTableLoadResult r = HiddenRateTableLoader();
  ASSERT_EQ(r.warnings.size(), 1u);
  EXPECT_EQ(g.PoolUnicapRate(1, 1), 0.01);
  EXPECT_EQ(g.PoolUnicapRate(2, 1), 0.03);
}

// A pool heading is read by the one rule of a pool number written as text, in the loader and
// on the rates screens alike: "Pool 2" and "2" name pool 2; a heading that names no one pool
// ("2.6", "Pool 2, 3", "1e0", "3x", "12-2015", "?", "Pool", "Pool 0") is refused naming the
// workbook and the cell
// (no pool's rates booked from it), and refused typed or pasted on the screen naming the cell.
TEST_F(RateTableLoaderTest, APoolHeadingNamesAPoolByThePoolNumbersRuleOrIsRefused) {
  struct Case {
    const char* heading;
    Integer pool;  // the pool its rates go to; 0 refused
  };
  const Case cases[] = {{"Pool 2", 2}, {" 2 ", 2}, {"pool 02", 2}, {"2.6", 0}, {"Pool 2, 3", 0},
                        {"1e0", 0},    {"3x", 0},  {"12-2015", 0}, {"Pool -1", 0}, {"?", 0},
                        {"Pool", 0},   {"\xEF\xBC\x93", 0},  // a full-width 3
                        {"Pool 0", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.heading);
    // The UNICAP rates workbook.
    for (Integer p = 1; p <= 4; ++p) g.PoolUnicapRate(p, 1) = 0.9;
    WriteRates({"Pool 1", k.heading}, {{0.01}, {0.05}});
    if (k.pool == 0) {
      dialogs_.ExpectMsgBox("UNICAP RATES",
                            TextMatch::Contains("Cell C4: \"" + Trim(String(k.heading)) + "\""), vbOK);
    }
    const RateTableLoadResult rates = HiddenRateTableLoader();
    EXPECT_EQ(rates.loaded, k.pool != 0);
    EXPECT_EQ(rates.failed, k.pool == 0);
    for (Integer p = 1; p <= 4; ++p) {
      const double kept = k.pool == 0 ? 0.9 : p == 1 ? 0.01 : p == k.pool ? 0.05 : 0;
      EXPECT_EQ(g.PoolUnicapRate(p, 1), kept) << "pool " << p;
    }
    // The pool cost complements workbook.
    WorkbookGrid book;
    book.SetTextRC(5, 1, "Period");
    book.SetTextRC(5, 2, k.heading);
    book.SetNumberRC(15, 2, 0.6);
    WriteWorkbook(book, Path("poolcc.xlp"));
    g.RateTableRequest = 3;
    g.RateTableFile = Path("poolcc.xlp");
    g.IpicPeriod = 10;
    if (k.pool == 0) {
      const String named = "\"" + Trim(String(k.heading)) + "\" in cell B5, which names no one pool";
      dialogs_.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains(named), vbOK);
    }
    const RateTableLoadResult complements = HiddenRateTableLoader();
    g.RateTableRequest = 16;
    EXPECT_EQ(complements.loaded, k.pool != 0);
    if (k.pool != 0) {
      EXPECT_FLOAT_EQ(g.PoolCostComplement(k.pool, 1), 0.6f);
    }
    // Typed on the screens: the same reading.
    WorkbookGrid sheet;
    const CellEntryReading ucc = ReadUccRateEntry(sheet, 4, 3, k.heading);
    const CellEntryReading cc = ReadPoolCCEntry(sheet, 5, 2, k.heading);
    if (k.pool == 0) {
      EXPECT_NE(ucc.problem.find("The heading \"" + String(k.heading) + "\" in cell C4 is not taken"), String::npos)
          << ucc.problem;
      EXPECT_NE(cc.problem.find("in cell B5 is not taken: it names no one pool"), String::npos) << cc.problem;
    } else {
      EXPECT_TRUE(ucc.text && ucc.problem.empty());
      EXPECT_TRUE(cc.text && cc.problem.empty());
    }
  }
}

// A pool two columns head ("Pool 2" twice, "03" beside "Pool 3") would have its rates taken
// from one column by the loader and shown from the other by the screen: the workbook is
// refused naming the second cell, on both workbooks, and the table keeps what it held. Typed
// or pasted, such a heading is refused naming the cell, as is a heading naming no pool over
// a column of figures.
TEST_F(RateTableLoaderTest, APoolTwoColumnsHeadIsRefusedNamingTheCell) {
  struct Case {
    const char* heading;  // of column E (pool 4's), beside "Pool 1", "Pool 2", "Pool 3"
    const char* named;    // the column already heading its pool
  };
  const Case cases[] = {{"Pool 2", "C"}, {"03", "D"}, {" pool 1", "B"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.heading);
    const String why = String("cell ") + k.named;
    g.RateTableRequest = 16;
    for (Integer p = 1; p <= 4; ++p) g.PoolUnicapRate(p, 1) = 0.9;
    WriteRates({"Pool 1", "Pool 2", "Pool 3", k.heading}, {{0.01}, {0.02}, {0.03}, {0.04}});
    dialogs_.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("Cell E4: \"" + Trim(String(k.heading)) + "\": " + why),
                          vbOK);
    const RateTableLoadResult rates = HiddenRateTableLoader();
    EXPECT_TRUE(rates.failed);
    for (Integer p = 1; p <= 4; ++p) EXPECT_EQ(g.PoolUnicapRate(p, 1), 0.9) << "pool " << p;

    WorkbookGrid book;
    book.SetTextRC(5, 1, "Period");
    const char* headings[] = {"Pool 1", "Pool 2", "Pool 3", k.heading};
    for (Long c = 2; c <= 5; ++c) {
      book.SetTextRC(5, c, headings[c - 2]);
      book.SetNumberRC(15, c, 0.1 * static_cast<double>(c));
    }
    WriteWorkbook(book, Path("poolcc.xlp"));
    g.RateTableRequest = 3;
    g.RateTableFile = Path("poolcc.xlp");
    g.IpicPeriod = 10;
    g.ResizePoolCostComplement(g.PoolCount);
    g.PoolCostComplement(4, 1) = 0.25f;
    dialogs_.ExpectMsgBox("POOL COST COMPLEMENTS", TextMatch::Contains("in cell E5, which names a pool another column heads: " + why),
                          vbOK);
    EXPECT_FALSE(HiddenRateTableLoader().loaded);
    EXPECT_EQ(g.PoolCostComplement(4, 1), 0.25f);

    // Typed or pasted over pool 4's heading on either screen.
    WorkbookGrid ucc;
    WorkbookGrid cc;
    for (Long c = 2; c <= 5; ++c) {
      ucc.SetTextRC(4, c, "Pool " + std::to_string(c - 1));
      cc.SetTextRC(5, c, "Pool " + std::to_string(c - 1));
    }
    EXPECT_NE(ReadUccRateEntry(ucc, 4, 5, k.heading).problem.find(why + "4 already heads pool"), String::npos);
    EXPECT_NE(ReadPoolCCEntry(cc, 5, 5, k.heading).problem.find(why + "5 already heads pool"), String::npos);
    // Typed over its own column, the same pool's heading is taken.
    EXPECT_TRUE(ReadUccRateEntry(ucc, 4, 5, "Pool 4").text);
  }
  // No pool over a column of figures: they would belong to none.
  WorkbookGrid ucc;
  ucc.SetTextRC(4, 2, "Pool 1");
  ucc.SetNumberRC(9, 2, 0.05);
  EXPECT_NE(ReadUccRateEntry(ucc, 4, 2, "").problem.find("such as cell B9, would belong to none"), String::npos);
  EXPECT_NE(ReadUccRateEntry(ucc, 4, 2, "Rate").problem.find("such as cell B9"), String::npos);
  EXPECT_TRUE(ReadUccRateEntry(ucc, 4, 3, "").text);  // over an empty column
}

TEST_F(RateTableLoaderTest, OneRateGoesToEveryNamedPool) {
  g.UnicapMode = UnicapOneRate;
  g.PoolName(3) = "";
  WriteRates({"Rate"}, {{0.011, 0.012, 0.013}});
  HiddenRateTableLoader();
  for (Integer p : {1, 2, 4}) {
    EXPECT_EQ(g.PoolUnicapRate(p, 1), 0.011) << p;
    EXPECT_EQ(g.PoolUnicapRate(p, 3), 0.013) << p;
  }
  EXPECT_EQ(g.PoolUnicapRate(3, 1), 0);
}

TEST_F(RateTableLoaderTest, FullPrecisionRatesSurviveTheTrip) {
  WriteRates({"Pool 1"}, {{0.052345678901}});
  HiddenRateTableLoader();
  EXPECT_NEAR(g.PoolUnicapRate(1, 1), 0.052345678901, 1e-13);
}

TEST_F(RateTableLoaderTest, TraceOfAFullUnicapLoad) {
  WriteRates({"Pool 1"}, {{0.01}});
  OpenLog();
  HiddenRateTableLoader();
  const std::vector<String> lines = TraceLines();
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0].rfind("+++++++++++++++ frmTemp Load Used to get UccRates for UCC Reports ++++++++++++++++   "
                           "TEST COMPANY  Computer Name = ",
                           0),
            0u);
  EXPECT_EQ(lines[1], " HoldSysInfoData = ");
  EXPECT_EQ(lines[4], " S$(9)= ");
  EXPECT_EQ(lines[8], " UCCFileRead = " + Folder() + "uccrates.xlp");
  EXPECT_EQ(lines[9], " holdfpspreadreadresult = True");
  EXPECT_EQ(lines[12], " call FPUCCXLPFileTemp");
  EXPECT_EQ(lines[15], " Leaving FPUCCXLPFileTemp");
  EXPECT_EQ(lines[18], " Back from FPUCCXLPFileTemp, Unicap = 2");
  EXPECT_EQ(lines[21], " Check TempRpt 16");
  EXPECT_EQ(lines[23], " ");
  EXPECT_EQ(lines[24], ".................... Exit TempRpt ...................... ");
  EXPECT_EQ(lines[25], "  ");
}

TEST_F(RateTableLoaderTest, OtherRequestsLoadNothing) {
  WriteRates({"Pool 1"}, {{0.01}});
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    g.WithUnicap = k == 0 ? "" : "T";
    g.RateTableRequest = k == 0 ? 16 : 15;
    OpenLog();
    HiddenRateTableLoader();
    const std::vector<String> lines = TraceLines();
    EXPECT_EQ(g.PoolUnicapRate(1, 1), 0);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5], "  ");
    EXPECT_EQ(lines[6], "...................................... ");
    EXPECT_EQ(lines[7], k == 0 ? " Check TempRpt 16" : " Check TempRpt 15");
    EXPECT_EQ(lines[10], ".................... Exit TempRpt ...................... ");
  }
}

TEST_F(RateTableLoaderTest, AnUnreadableWorkbookIsReportedAndChangesNothing) {
  WriteBytes("uccrates.xlp", "not a workbook");
  g.PoolUnicapRate(1, 1) = 0.3;
  dialogs_.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("could not be read"), vbOK);
  const RateTableLoadResult r = HiddenRateTableLoader();
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(g.PoolUnicapRate(1, 1), 0.3);
}

// The rates workbook saved again by a program that keeps no formula's value (python3-openpyxl):
// a rate typed as a plain number ("=0.02") is that rate; any other formula is named by its
// sheet, cell and formula, and no rate changes.
TEST_F(RateTableLoaderTest, AFormulaSavedWithoutItsValueIsItsNumberOrNamed) {
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openpyxl";
  WriteRates({"Pool 1", "Pool 2"}, {{0.01}, {0.03}});
  const auto saveAgain = [&](const std::string& cells) {
    const std::filesystem::path xlsx = std::filesystem::path(Path("rates.xlsx"));
    std::filesystem::copy_file(std::filesystem::path(Path("uccrates.xlp")), xlsx,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string script = "import openpyxl; wb = openpyxl.load_workbook('" + xlsx.string() +
                               "'); ws = wb.active; " + cells + "; wb.save('" + xlsx.string() + "')";
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"" + script + "\"").c_str()), 0);
    std::filesystem::rename(xlsx, std::filesystem::path(Path("uccrates.xlp")));
  };
  ASSERT_NO_FATAL_FAILURE(saveAgain("ws['B5'] = '=0.02'"));
  RateTableLoadResult r = HiddenRateTableLoader();
  EXPECT_TRUE(r.loaded);
  EXPECT_EQ(g.PoolUnicapRate(1, 1), 0.02);
  EXPECT_EQ(g.PoolUnicapRate(2, 1), 0.03);
  ASSERT_NO_FATAL_FAILURE(saveAgain("ws['C5'] = '=B5*2'"));
  dialogs_.ExpectMsgBox("UNICAP RATES", TextMatch::Contains("holds the formula =B5*2 without its value"), vbOK);
  r = HiddenRateTableLoader();
  EXPECT_TRUE(r.failed);
  EXPECT_NE(dialogs_.Shown().back().text.find("cell C5 of the sheet \""), String::npos);
  EXPECT_EQ(g.PoolUnicapRate(1, 1), 0.02);
  EXPECT_EQ(g.PoolUnicapRate(2, 1), 0.03);
}

TEST_F(RateTableLoaderTest, PoolCostComplementsOfTheIpicPeriodAndTheOneBefore) {
  WorkbookGrid book;
  book.SetTextRC(5, 1, "Period");
  book.SetTextRC(5, 2, "Pool 1");
  book.SetTextRC(5, 3, "Pool 3");
  for (long p = 1; p <= 100; ++p) {
    book.SetNumberRC(p + 5, 2, 0.5 + p / 1000.0);
    book.SetNumberRC(p + 5, 3, 0.7 + p / 1000.0);
  }
  WriteWorkbook(book, Path("poolcc.xlp"));
  g.RateTableRequest = 3;
  g.RateTableFile = Path("poolcc.xlp");
  for (Integer period : {10, 100}) {
    SCOPED_TRACE(period);
    g.IpicPeriod = period;
    ASSERT_TRUE(HiddenRateTableLoader().loaded);
    EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 1), static_cast<float>(0.5 + period / 1000.0));
    EXPECT_FLOAT_EQ(g.PoolCostComplement(1, 2), static_cast<float>(0.5 + (period - 1) / 1000.0));
    EXPECT_FLOAT_EQ(g.PoolCostComplement(3, 1), static_cast<float>(0.7 + period / 1000.0));
    EXPECT_EQ(g.PoolCostComplement(2, 1), 0);
    EXPECT_EQ(g.PoolCostComplement.UBound(1), 4);
  }
}

TEST_F(RateTableLoaderTest, ATransposedCostComplementWorkbookIsConvertedFirst) {
  WorkbookGrid book;
  book.SetTextRC(4, 1, "POOL");
  book.SetEntryRC(4, 2, "12/31/2008");
  book.SetEntryRC(4, 3, "12/31/2009");
  book.SetNumberRC(5, 1, 2);
  book.SetNumberRC(5, 2, 0.61);
  book.SetNumberRC(5, 3, 0.62);
  book.SetNumberRC(6, 1, 4);
  book.SetNumberRC(6, 3, 0.82);
  WriteWorkbook(book, Path("poolcc.xlp"));
  g.RateTableRequest = 3;
  g.RateTableFile = Path("poolcc.xlp");
  g.IpicPeriod = 2;
  ASSERT_TRUE(HiddenRateTableLoader().loaded);
  EXPECT_FLOAT_EQ(g.PoolCostComplement(2, 1), 0.62f);
  EXPECT_FLOAT_EQ(g.PoolCostComplement(2, 2), 0.61f);
  EXPECT_FLOAT_EQ(g.PoolCostComplement(4, 1), 0.82f);
  EXPECT_EQ(g.PoolCostComplement(4, 2), 0);
}

}  // namespace
}  // namespace tw::input_test
