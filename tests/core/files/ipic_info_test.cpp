#include "core/files/ipic_info.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "files_test_support.h"

namespace tw {
namespace {

using testing_files::CompanyFolderTest;

class IpicInfoTest : public CompanyFolderTest {
 protected:
  void SetUp() override {
    CompanyFolderTest::SetUp();
    g.CompanyName = "Acme Supply";
    g.PoolCount = 12;
    for (Integer p = 1; p <= 12; ++p) g.PoolName(p) = "Pool " + std::to_string(p);
  }
  // The value written at column 60 of the line that begins with `key`.
  String ValueOf(const String& key) {
    for (const auto& line : Lines("ipicinfw.dat"))
      if (line.rfind(key, 0) == 0) return line.size() >= 60 ? line.substr(59) : String("<short:") + line + ">";
    return "<missing>";
  }
  bool HasLine(const String& text) {
    auto lines = Lines("ipicinfw.dat");
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  void Settings(const std::string& lines) { WriteBytes("ipicinfw.dat", "File named x\r\n\r\n" + lines); }
};

TEST_F(IpicInfoTest, DefaultsWithoutAFile) {
  FileResult r = GetIpicInfo();
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.missing);
  EXPECT_EQ(g.Multiply80PercentCumulative(), 1);
  EXPECT_EQ(g.HarmonicMean(), 1);
  EXPECT_EQ(g.IncludePpiMissingIndexes(), 1);
  EXPECT_EQ(g.BlsWeightsPoolTotal(), 1);
  // The 10% method off for every pool, as the reports say and the file is written.
  for (long p = 0; p <= g.TenPercentPools.UBound(); ++p) EXPECT_EQ(g.TenPercentPools(p), 0) << p;
  EXPECT_EQ(g.YearEndMonth(), "");
  EXPECT_EQ(g.IpicCompanyName(), "Acme Supply");
  EXPECT_EQ(g.IpicPoolName(12), "Pool 12");

  ASSERT_TRUE(WriteIpicInfo().ok);
  auto lines = Lines("ipicinfw.dat");
  EXPECT_EQ(lines[2].substr(0, 26), "MONTH OF COMPANY YEAR-END:");
  EXPECT_EQ(lines[2].substr(26, 33), std::string(33, ' '));
  EXPECT_EQ(lines[2].substr(59), "DECEMBER");
  EXPECT_EQ(ValueOf("INDEX MONTH:"), "DECEMBER");
  EXPECT_EQ(ValueOf("BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):"), "OFF");
  EXPECT_EQ(ValueOf("MULTIPLY 80% TIMES CUMULATIVE INDEX:"), "Y");
  EXPECT_EQ(ValueOf("WEIGHTED HARMONIC MEAN METHOD USED?:"), "Y");
  EXPECT_EQ(g.YearEndMonth(), "DECEMBER");
}

TEST_F(IpicInfoTest, BlsWeightsOption) {
  struct Case {
    const char* value;
    Integer mode, opt2;
    std::vector<int> listed;
    const char* written;
  };
  const Case cases[] = {
      {"3,5", 2, 1, {3, 5}, "3,5"},
      {"ON-POOL TOTAL", 1, 1, {}, "ON-POOL TOTAL"},
      {"ON-TOTAL INV.", 1, 0, {}, "ON-TOTAL INV."},
      {"OFF", 0, 0, {}, "OFF"},
      {"'4 ; 12/7", 2, 1, {4, 7, 12}, "4,7,12"},
      {"3 5", 2, 1, {3, 5}, "3,5"},
      {"5, 3, 3", 2, 1, {3, 5}, "3,5"},
      {"", 0, 1, {}, "OFF"},  // an empty line: off for every pool
  };
  for (const auto& c : cases) {
    Settings(std::string("BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        ") + c.value + "\r\n");
    ASSERT_TRUE(GetIpicInfo().ok);
    EXPECT_EQ(g.TenPercentPools(0), c.mode) << c.value;
    EXPECT_EQ(g.BlsWeightsPoolTotal(), c.opt2) << c.value;
    for (int p : c.listed) EXPECT_EQ(g.TenPercentPools(p), p) << c.value;
    if (c.mode == 2) {
      EXPECT_EQ(g.TenPercentPools(1), 0) << c.value;
    }
    if (c.mode == 0) {
      for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) EXPECT_EQ(g.TenPercentPools(p), 0) << c.value << p;
    }
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_EQ(ValueOf("BLS WEIGHTS OPTION"), c.written) << c.value;
  }
}

// A company with all 150 pools keeps every pool's 10% method setting through a write and
// a read; the file's layout is the same as for 100 pools.
TEST_F(IpicInfoTest, AHundredAndFiftyPoolsRoundTrip) {
  g.PoolCount = 150;
  for (Integer p = 1; p <= 150; ++p) g.PoolName(p) = "Pool " + std::to_string(p);
  Settings("BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        3,101,150\r\n");
  ASSERT_TRUE(GetIpicInfo().ok);
  ASSERT_EQ(g.TenPercentPools.UBound(), 150);
  EXPECT_EQ(g.IpicPoolName(150), "Pool 150");
  EXPECT_GE(g.IpicCategoryValue.UBound(), 150);
  EXPECT_EQ(g.TenPercentPools(101), 101);
  EXPECT_EQ(g.TenPercentPools(150), 150);
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(ValueOf("BLS WEIGHTS OPTION"), "3,101,150");
  g.TenPercentPools(150) = 0;
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.TenPercentPools(150), 150);
  EXPECT_EQ(g.TenPercentPools(0), 2);
}

// An inflation factor the regulations do not use (above 0% and at most 100%) is refused by
// the read, naming the file and the line; the rest of the file is read, and the factor's text
// stays as the file has it, also through a write, so that nothing the user saved is lost.
TEST_F(IpicInfoTest, InflationFactorOutsideTheRegulationsIsRefusedNamingFileAndLine) {
  struct Case {
    const char* value;
    bool taken;
    const char* inForce;  // the text in force after the read
    Single factor;        // the factor it stands for
  };
  const Case cases[] = {
      {"100%", true, "100%", 1.0f},  {"80", true, "80", 0.8f},    {"90%", true, "90%", 0.9f},
      {"", true, "100%", 1.0f},      {"0", false, "0", 0.0f},
      {"101%", false, "101%", 1.01f}, {"20000", false, "20000", 200.0f}, {"100000", false, "100000", 1000.0f},
      // With "%" the number is a percentage whatever its size; without it, 1 or less is the factor.
      {"1%", true, "1%", 0.01f},      {"0.5%", true, "0.5%", 0.005f}, {"1", true, "1", 1.0f},
      {"0.8", true, "0.8", 0.8f},     {"100 %", true, "100 %", 1.0f}, {"100", true, "100", 1.0f},
      // Digits, a decimal point and "%" only: no other text stands for a factor.
      {"1e2", false, "1e2", 0.0f},    {"0,8", false, "0,8", 0.0f},    {"2,5", false, "2,5", 0.0f},
      {"5x", false, "5x", 0.0f},      {"-5", false, "-5", 0.0f},      {"80%%", false, "80%%", 0.0f},
      {"1.2.3", false, "1.2.3", 0.0f}, {"$80", false, "$80", 0.0f},   {"%", false, "%", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    messages_.clear();
    Settings(std::string("MONTH OF COMPANY YEAR-END:                                 JUNE\r\n") +
             "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):            " + c.value + "\r\n"
             "COST COMPLEMENTS REQUIRED(Y/N)?:                           Y\r\n");
    const FileResult read = GetIpicInfo();
    EXPECT_EQ(read.ok, c.taken);
    EXPECT_EQ(g.InflationFactorPercent(), c.inForce);
    EXPECT_FLOAT_EQ(InflationFactorOfPercent(g.InflationFactorPercent()), c.factor);
    EXPECT_EQ(InflationFactorAllowed(c.factor), c.taken);
    // The lines around it are read all the same.
    EXPECT_EQ(g.YearEndMonth(), "JUNE");
    EXPECT_EQ(g.CostComplementsRequired(), 1);
    if (c.taken) {
      EXPECT_TRUE(messages_.empty());
    } else {
      ASSERT_EQ(messages_.size(), 1u);
      EXPECT_NE(messages_[0].find(Path("ipicinfw.dat") + ", line 4:"), String::npos) << messages_[0];
      // A number outside the range, or a text that is no factor in digits at all.
      const std::string quoted = "\"" + std::string(c.value) + "\" is not ";
      EXPECT_TRUE(messages_[0].find(quoted + "one the regulations use") != String::npos ||
                  messages_[0].find(quoted + "a factor the program reads") != String::npos)
          << messages_[0];
    }
    ASSERT_TRUE(WriteIpicInfo().ok);
    if (*c.value != 0) {
      EXPECT_EQ(ValueOf("INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):"), c.value);
    }
  }
}

TEST_F(IpicInfoTest, CategoryTablesAndNewCpiFill) {
  WriteBytes("indx2010.cpi", "x");
  WriteBytes("indx2010.ppi", "x");
  std::string text = "POOL NUMBERS FOR CPI GENERAL CATEGORIES:\r\n";
  for (int c = 1; c <= 11; ++c) text += std::to_string(c) + (c < 10 ? "  " : " ") + (c == 11 ? "4" : "0") + "\r\n";
  text += "\r\nPOOL NUMBERS FOR NEW CPI GENERAL CATEGORIES:\r\n";
  for (int c = 1; c <= 12; ++c) text += std::to_string(c) + (c < 10 ? "  " : " ") + "0\r\n";
  text += "\r\nPOOL NUMBERS FOR PPI GENERAL CATEGORIES:\r\n1  3\r\n2  7\r\n3  0\r\n";
  Settings(text);
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.CategoryPoolNumber(1, 11), 4);
  for (int k : {8, 9, 12}) EXPECT_EQ(g.CategoryPoolNumber(0, k), 4) << k;
  EXPECT_EQ(g.CategoryPoolNumber(0, 1), 0);
  EXPECT_EQ(g.CategoryPoolNumber(2, 2), 7);
  EXPECT_EQ(g.PoolNumbersAssigned, 1);

  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_TRUE(HasLine("1  4"));   // CPI category 1 takes the largest pool number, 4
  EXPECT_TRUE(HasLine("10 4"));
  EXPECT_TRUE(HasLine("3  7"));   // PPI category 3: 0 becomes 7
  EXPECT_EQ(g.CategoryPoolNumber(2, 3), 7);
  EXPECT_EQ(g.CategoryPoolNumber(2, 15), 7);
}

TEST_F(IpicInfoTest, SettingsReadBackAfterAWrite) {
  Settings(
      "MONTH OF COMPANY YEAR-END:                                 JUNE\r\n"
      "INDEX MONTH:\r\n"
      "PRIOR YEAR INDEX MONTH:\r\n"
      "COST COMPLEMENTS REQUIRED(Y/N)?:                           Y\r\n"
      "WEIGHTED HARMONIC MEAN METHOD USED?:                       N\r\n"
      "DISABLE AUTOMATIC WEB DOWNLOADS(N/Y)?:                     Y\r\n"
      "DISABLE AUTOMATIC PPI CATEGORIES REASSIGNMENT?:            Y\r\n"
      "PRINT CATEGORY LINES OPTION(MAX. or MIN.):                 MINIMUM\r\n"
      "Use Spread 8 To Write .xls file?:                          N\r\n"
      "LAST DATA FILE SAVED:     C:\\DATA\\ACME\\IPICDATA.XLS\r\n"
      "Report 26 enabled?:                                        Y\r\n");
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.YearEndMonth(), "JUNE");
  EXPECT_EQ(g.IndexMonth(), "JUNE");
  EXPECT_EQ(g.PriorYearIndexMonth(), "JUNE");
  EXPECT_EQ(g.CostComplementsRequired(), 1);
  EXPECT_EQ(g.HarmonicMean(), 0);
  EXPECT_EQ(g.MinimumCategoryLines(), 1);
  EXPECT_EQ(g.UseSpread8ForXls(), 1);  // on whatever the file's line says
  EXPECT_EQ(g.UseSpread8, 1);
  EXPECT_EQ(g.DisableWebDownloads, 1);
  EXPECT_EQ(g.DisablePpiReassignment, 1);
  EXPECT_EQ(g.Report26Enabled, 1);
  EXPECT_EQ(g.LastIpicDataFile(), "C:\\DATA\\ACME\\IPICDATA.XLS");

  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(ValueOf("DISABLE AUTOMATIC PPI CATEGORIES REASSIGNMENT?:"), "Y");
  EXPECT_TRUE(HasLine("LAST DATA FILE SAVED:     C:\\DATA\\ACME\\IPICDATA.XLS"));
  EXPECT_EQ(ValueOf("Use Spread 8 To Write .xls file?:"), "N");  // the file's line as it stands
  EXPECT_EQ(ValueOf("PRINT CATEGORY LINES OPTION(MAX. or MIN.):"), "MINIMUM");
  g.DisablePpiReassignment = 0;
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.DisablePpiReassignment, 1);
  EXPECT_EQ(g.CostComplementsRequired(), 1);
}

TEST_F(IpicInfoTest, OlderFileIsReadAndTheNewOneWritten) {
  WriteBytes("ipicinfo.dat", "x\r\nMONTH OF COMPANY YEAR-END:  MARCH\r\n");
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.YearEndMonth(), "MARCH");
  EXPECT_EQ(g.HarmonicMean(), 0);  // a settings file exists: no harmonic default
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(ValueOf("MONTH OF COMPANY YEAR-END:"), "MARCH");
  EXPECT_EQ(Bytes("ipicinfo.dat"), "x\r\nMONTH OF COMPANY YEAR-END:  MARCH\r\n");
}

TEST_F(IpicInfoTest, TooManyLinesAndBadCategoryRowsAreIgnored) {
  WriteBytes("a.cpi", "x");
  std::string text = "POOL NUMBERS FOR CPI GENERAL CATEGORIES:\r\n1  2\r\n16 9\r\n2  3\r\n";
  for (int i = 0; i < 200; ++i) text += "REMARK " + std::to_string(i) + "\r\n";
  text += "MONTH OF COMPANY YEAR-END:  MAY\r\n";
  Settings(text);
  FileResult r = GetIpicInfo();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(g.CategoryPoolNumber(1, 1), 2);
  EXPECT_EQ(g.CategoryPoolNumber(1, 2), 3);
  // Line 201 and after are not read: no year-end month, which is December, as the file is written.
  EXPECT_EQ(g.YearEndMonth(), "DECEMBER");
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_NE(r.notes[0].find("outside categories 1 to 15"), std::string::npos);
  EXPECT_NE(r.notes[1].find("after the first 200"), std::string::npos);
}

TEST_F(IpicInfoTest, DataFileNameEndingCaseInsensitive) {
  struct Case {
    const char* s9;
    const char* saved;
    const char* written;  // "" = no line
  };
  const Case cases[] = {
      {"C:\\A\\DATA.XLS", "", "C:\\A\\DATA.XLS"},
      {"C:\\A\\data.xlsx", "", "C:\\A\\data.xlsx"},
      {"C:\\A\\data.xlp", "", ""},
      {"C:\\A\\data.XLP", "C:\\A\\earlier.xls", "C:\\A\\earlier.xls"},
      {"C:\\A\\data.txt", "", ""},
      {"", "C:\\A\\saved.xls", "C:\\A\\saved.xls"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(GetIpicInfo().ok);
    g.LastIpicDataFile() = c.s9;
    g.SavedIpicDataFile = c.saved;
    ASSERT_TRUE(WriteIpicInfo().ok);
    String expected = std::string(c.written).empty() ? String() : String("LAST DATA FILE SAVED:     ") + c.written;
    bool found = false;
    for (const auto& line : Lines("ipicinfw.dat"))
      if (line.rfind("LAST DATA FILE SAVED:", 0) == 0) {
        found = true;
        EXPECT_EQ(line, expected) << c.s9;
      }
    EXPECT_EQ(found, !expected.empty()) << c.s9;
  }
}


// The remembered data workbook is named as the company keeps its files: one of the company
// folder by its bare name (whatever whole path the dialog gave), any other by its path. A
// settings file written before, naming by a whole path a workbook of the folder it was
// written in, reads the copy's own workbook once the folder is copied; a name with a line
// break is refused and the file keeps its contents.
TEST_F(IpicInfoTest, TheLastDataWorkbookOfTheCompanyFolderIsStoredByItsName) {
  struct Written {
    String chosen;
    const char* stored;
  };
  const String outside = (folder_.parent_path() / "elsewhere" / "IPICData.xlsx").string();
  const Written writes[] = {{Path("IPICData2016.xlsx"), "IPICData2016.xlsx"},
                            {"IPICData2016.xlsx", "IPICData2016.xlsx"},
                            {outside, ""},
                            {"C:\\A\\DATA.XLS", "C:\\A\\DATA.XLS"}};
  for (const Written& w : writes) {
    SCOPED_TRACE(w.chosen);
    const String stored = *w.stored ? String(w.stored) : w.chosen;
    g.LastIpicDataFile() = w.chosen;
    g.SavedIpicDataFile.clear();
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_TRUE(HasLine("LAST DATA FILE SAVED:     " + stored));
    g.LastIpicDataFile().clear();
    ASSERT_TRUE(GetIpicInfo().ok);
    EXPECT_EQ(g.LastIpicDataFile(), stored);
  }

  // Written in another folder (the original of this copy), naming its workbooks by whole paths.
  const String original = (folder_.parent_path() / "original").string();
  WriteBytes("IPICData2016.xlsx", "x");
  auto writtenIn = [&](const String& workbook) {
    WriteBytes("ipicinfw.dat", "File named " + original + "/ipicinfw.dat containing IPIC setup data for Tarnwick "
                               "for Windows for Acme Supply\r\n\r\nLAST DATA FILE SAVED:     " + workbook + "\r\n");
    g.LastIpicDataFile().clear();
    EXPECT_TRUE(GetIpicInfo().ok);
    return g.LastIpicDataFile();
  };
  EXPECT_EQ(writtenIn(original + "/IPICData2016.xlsx"), "IPICData2016.xlsx");  // the copy's own
  EXPECT_EQ(writtenIn(original + "/gone.xlsx"), original + "/gone.xlsx");      // not in the copy
  EXPECT_EQ(writtenIn(outside), outside);

  const std::string before = Bytes("ipicinfw.dat");
  g.LastIpicDataFile() = Path("IPIC\r\nData.xlsx");
  messages_.clear();
  const FileResult refused = WriteIpicInfo();
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("IPIC<CR><LF>Data.xlsx"), String::npos) << refused.message;
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(Bytes("ipicinfw.dat"), before);
}

// A file copied from another folder keeps its title line (and is not written at all) while
// the write would put the same settings below it; any other difference writes the file
// whole, titled with its own path.
TEST_F(IpicInfoTest, WriteWhenChangedLeavesAFileThatHoldsTheSettings) {
  ASSERT_TRUE(WriteIpicInfo().ok);
  const std::string own = Bytes("ipicinfw.dat");
  const std::string body = own.substr(own.find("\r\n"));
  const std::string copied = "File named C:\\Acme\\ipicinfw.dat containing IPIC setup data for Tarnwick for Windows "
                             "for Acme Supply" + body;
  std::string lf = copied;
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  struct Case {
    const char* name;
    std::string held;
    String indexMonth;   // set after the read ("" keeps the file's)
    std::string after;   // "" for the file as the writer writes it
  };
  const std::vector<Case> cases = {
      {"the same settings", copied, "", copied},
      {"the same settings, lines ending in LF", lf, "", ""},
      {"another index month", copied, "NOVEMBER", ""},
  };
  for (const Case& c : cases) {
    WriteBytes("ipicinfw.dat", c.held);
    ASSERT_TRUE(GetIpicInfo().ok) << c.name;
    if (!c.indexMonth.empty()) g.IndexMonth() = c.indexMonth;
    messages_.clear();
    EXPECT_TRUE(WriteIpicInfoWhenChanged().ok) << c.name;
    EXPECT_TRUE(messages_.empty()) << c.name;
    const std::string written = Bytes("ipicinfw.dat");
    if (!c.after.empty()) {
      EXPECT_EQ(written, c.after) << c.name;
    } else {
      EXPECT_EQ(written.substr(0, written.find("\r\n")), own.substr(0, own.find("\r\n"))) << c.name;
      EXPECT_EQ(ValueOf("INDEX MONTH:"), c.indexMonth.empty() ? String("DECEMBER") : c.indexMonth) << c.name;
    }
  }
}

// A value of the pools list, the pool number rows or the 10% test total that the settings
// screens' rules refuse is refused by the read too, naming the file, the line and the value:
// never read another way ("3.6" as pool 4, "1e6" as 16). The setting keeps no value the run
// could take, the run is refused with the same words while it stands, and every write keeps
// the file's line as it is, until the setting is chosen anew.
TEST_F(IpicInfoTest, ValuesTheScreensRulesRefuseAreRefusedNamingFileLineAndValue) {
  WriteBytes("indx2010.ppi", "x");
  const std::string bls = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        ";
  const std::string total = "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):" + std::string(6, ' ');
  const std::string table = "POOL NUMBERS FOR PPI GENERAL CATEGORIES:\r\n1  3\r\n";
  struct Case {
    std::string lines;  // line 3 on is the value's line
    const char* value;  // as the message quotes it
    bool run;           // the run is refused while it stands
  };
  const std::vector<Case> cases = {
      {bls + "3.6", "3.6", true},
      {bls + "3.0", "3.0", true},
      {bls + "2x, 3.6", "2x", true},
      {bls + "1e0", "1e0", true},
      {bls + "-1, 3, 5", "-1", true},
      {bls + "0", "0", true},
      {bls + "13", "13", true},  // of 12 pools
      {bls + "3,,5", "3,,5", true},
      {bls + "MAYBE", "MAYBE", true},
      {bls + "ON/OFF", "ON/OFF", true},
      {table + "2  3 5", "2  3 5", true},
      {table + "2  2x", "2  2x", true},
      {table + "2  151", "2  151", true},
      {total + "1e6", "1e6", false},
      {total + "12-5", "12-5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const long line = c.lines.find("\r\n") == std::string::npos ? 3 : 5;
    const std::string valueLine = c.lines.substr(c.lines.rfind('\n') + 1);
    Settings(c.lines + "\r\nMONTH OF COMPANY YEAR-END:                                 JUNE\r\n");
    messages_.clear();
    const FileResult read = GetIpicInfo();
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(g.YearEndMonth(), "JUNE");  // the rest of the file is read
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(Path("ipicinfw.dat") + ", line " + std::to_string(line) + ","), String::npos)
        << messages_[0];
    EXPECT_NE(messages_[0].find("\"" + std::string(c.value) + "\""), String::npos) << messages_[0];
    // No reading of its own: no pool under the 10% method, no pool number for the category.
    for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) EXPECT_EQ(g.TenPercentPools(p), 0) << p;
    EXPECT_EQ(g.CategoryPoolNumber(2, 2), 0);
    if (line == 5) { EXPECT_EQ(g.CategoryPoolNumber(2, 1), 3); }
    const String refusal = IpicSettingsRefusal();
    if (c.run) {
      EXPECT_NE(refusal.find(Path("ipicinfw.dat")), String::npos) << refusal;
      EXPECT_NE(refusal.find("Line " + std::to_string(line) + ": "), String::npos) << refusal;
      EXPECT_NE(refusal.find("\"" + std::string(c.value) + "\""), String::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, "");  // the total is refused where it is entered (the screens' boxes)
    }
    // Written back, the file keeps the line as it stands (and so the next read refuses it again).
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_TRUE(HasLine(valueLine)) << Bytes("ipicinfw.dat");
    EXPECT_FALSE(IpicInfoDifferenceFromFile().differs);
  }

  // Chosen anew, the settings are written as chosen and the run takes them.
  Settings(bls + "3.6\r\n" + table + "2  3 5\r\n");
  ASSERT_FALSE(GetIpicInfo().ok);
  EXPECT_EQ(RefusedTenPercentOptionText(), "3.6");
  g.TenPercentPools(0) = 2;  // the settings screen's pools list 3
  g.TenPercentPools(3) = 3;
  EXPECT_EQ(RefusedTenPercentOptionText(), "");
  EXPECT_NE(IpicSettingsRefusal().find("\"2  3 5\""), String::npos);
  g.CategoryPoolNumber(2, 2) = 5;  // the pool numbers screen's save
  ForgetRefusedPoolNumberRows();
  EXPECT_EQ(IpicSettingsRefusal(), "");
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(ValueOf("BLS WEIGHTS OPTION"), "3");
  EXPECT_TRUE(HasLine("2  5"));
  messages_.clear();
  EXPECT_TRUE(GetIpicInfo().ok);
  EXPECT_TRUE(messages_.empty());
}

// What the rules take is read as the screens read it: a pools list by the pools list's rule,
// a row of pool numbers by its two numbers whatever blanks stand between them, and the 10%
// test total as an amount (one of 1 or less is no total).
TEST_F(IpicInfoTest, PoolNumberRowsAndTheTenPercentTotalAreReadByTheirRules) {
  WriteBytes("indx2010.ppi", "x");
  Settings("POOL NUMBERS FOR PPI GENERAL CATEGORIES:\r\n1 5\r\n2\t7\r\n 3  12\r\n4\r\n");
  ASSERT_TRUE(GetIpicInfo().ok);
  EXPECT_EQ(g.CategoryPoolNumber(2, 1), 5);  // "1 5": category 1, pool 5 (never category 15)
  EXPECT_EQ(g.CategoryPoolNumber(2, 15), 0);
  EXPECT_EQ(g.CategoryPoolNumber(2, 2), 7);
  EXPECT_EQ(g.CategoryPoolNumber(2, 3), 12);
  EXPECT_EQ(g.CategoryPoolNumber(2, 4), 0);

  struct Total {
    const char* value;
    const char* setting;  // what the setting keeps
    Double amount;        // what the screens show it as
  };
  const Total totals[] = {{"1,234,567", "1,234,567", 1234567}, {"$1,234,567", "$1,234,567", 1234567},
                          {"1234567.4", "1234567.4", 1234567.4}, {"1", "", 0}, {"0", "", 0}, {"", "", 0}};
  for (const Total& t : totals) {
    SCOPED_TRACE(t.value);
    Settings(std::string("TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):") + t.value + "\r\n");
    ASSERT_TRUE(GetIpicInfo().ok);
    EXPECT_EQ(g.TenPercentTestTotal(), t.setting);
    const TenPercentTestTotalReading reading = ReadTenPercentTestTotal(g.TenPercentTestTotal());
    EXPECT_EQ(reading.problem, "");
    EXPECT_DOUBLE_EQ(reading.value, t.amount);
  }
}


// Every choice line of the settings screen is read by the choice's rule: what it takes is the
// setting the screen shows and the file is written with, the next read taking the same; an
// empty value is the reading of a missing line; anything else is refused naming the file, the
// line and the text, the setting left at that reading, the line kept by the write, and the run
// refused where it uses the setting.
TEST_F(IpicInfoTest, ChoiceLinesAreReadByTheScreensRules) {
  g.RoundToThousands = -3;          // the unrounded dollars line is read
  WriteBytes("indx2010.ppi", "x");  // and the PPI missing index line written
  using Get = String (*)();
  struct Field {
    const char* key;
    Get setting;  // the setting as the writer writes it
    bool run;     // the run is refused while a refused value stands
  };
  const Field cost{"COST COMPLEMENTS REQUIRED(Y/N)?:", [] { return String(g.CostComplementsRequired() ? "Y" : "N"); }, true};
  const Field harmonic{"WEIGHTED HARMONIC MEAN METHOD USED?:", [] { return String(g.HarmonicMean() ? "Y" : "N"); }, true};
  const Field times80{"MULTIPLY 80% TIMES CUMULATIVE INDEX:",
                      [] { return String(g.Multiply80PercentCumulative() ? "Y" : "N"); }, true};
  const Field unrounded{"UNROUNDED $s USED FOR IPIC CALCULATIONS(N/Y)?:",
                        [] { return String(g.UnroundedForIpic() ? "Y" : "N"); }, true};
  const Field report26{"Report 26 enabled?:", [] { return String(g.Report26Enabled ? "Y" : "N"); }, true};
  const Field web{"DISABLE AUTOMATIC WEB DOWNLOADS(N/Y)?:", [] { return String(g.DisableWebDownloads ? "Y" : "N"); },
                  false};
  const Field after{"APPLY POOL COST COMPS. BEFORE/AFTER INDEX CALC(B/A)?:",
                    [] { return String(g.PoolCostCompsAfterIndex() ? "A" : "B"); }, true};
  const Field month{"INDEX MONTH:", [] { return g.IndexMonth(); }, true};
  const Field yearEnd{"MONTH OF COMPANY YEAR-END:", [] { return g.YearEndMonth(); }, true};
  const Field type{"CURRENT YEAR INDEX TYPE (PRELIM/FINAL):", [] { return g.CurrentYearIndexType(); }, true};
  const Field missing{"PPI MISSING INDEX OPTION:", [] { return String(g.IncludePpiMissingIndexes() ? "" : "Exclude"); },
                      true};
  const Field lines{"PRINT CATEGORY LINES OPTION(MAX. or MIN.):",
                    [] { return String(g.MinimumCategoryLines() ? "MINIMUM" : "MAXIMUM"); }, false};
  struct Case {
    const Field* field;
    const char* value;
    const char* taken;  // the setting; nullptr: refused (the setting is the empty line's reading)
  };
  const std::vector<Case> cases = {
      {&cost, "Y", "Y"},          {&cost, "YES", "Y"},      {&cost, "y", "Y"},          {&cost, " N ", "N"},
      {&cost, "no", "N"},         {&cost, "", "N"},         {&cost, "MAYBE", nullptr},  {&cost, "1", nullptr},
      {&cost, "TRUE", nullptr},   {&harmonic, "Y", "Y"},    {&harmonic, "", "N"},       {&harmonic, "NEVER", nullptr},
      {&times80, "Y", "Y"},       {&times80, "yes", "Y"},   {&times80, "OK", nullptr},  {&unrounded, "Y", "Y"},
      {&unrounded, "x", nullptr}, {&report26, "Y", "Y"},    {&report26, "YY", nullptr}, {&web, "Y", "Y"},
      {&web, "N", "N"},           {&web, "SOMETIMES", nullptr},
      {&after, "A", "A"},         {&after, "after", "A"},   {&after, "B", "B"},         {&after, "", "B"},
      {&after, "AB", nullptr},    {&month, "JUNE", "JUNE"}, {&month, "june", "JUNE"},   {&month, " Jun ", "JUNE"},
      {&month, "", "MARCH"},      {&month, "13", nullptr},  {&month, "JU", nullptr},   {&month, "ma", nullptr},
      {&month, "Dec", "DECEMBER"}, {&month, "une", "JUNE"}, {&yearEnd, "", "DECEMBER"},
      {&yearEnd, "OCTOBER", "OCTOBER"},                     {&yearEnd, "Q4", nullptr},
      {&type, "Final", "Final"},  {&type, "FINAL", "Final"}, {&type, "prelim", "Preliminary"},
      {&type, "Preliminary", "Preliminary"},                {&type, "", ""},            {&type, " final indexes", "Final"},
      {&type, "xyz", nullptr},
      {&missing, "Exclude", "Exclude"},                     {&missing, "EXCLUDE", "Exclude"},
      {&missing, "", ""},         {&missing, "Include", nullptr},
      {&lines, "MINIMUM", "MINIMUM"}, {&lines, "min", "MINIMUM"}, {&lines, "MAXIMUM", "MAXIMUM"},
      {&lines, "", "MAXIMUM"},    {&lines, "MEDIUM", nullptr},
  };
  for (const Case& c : cases) {
    const std::string line = std::string(c.field->key) + "  " + c.value;
    SCOPED_TRACE(line);
    // The index month follows the year-end month, given before it (line 3); the value is line 4.
    const bool ownYearEnd = c.field == &yearEnd;
    Settings((ownYearEnd ? std::string() : "MONTH OF COMPANY YEAR-END:  MARCH\r\n") + line + "\r\n");
    const std::string lineNumber = ownYearEnd ? "3" : "4";
    messages_.clear();
    const FileResult read = GetIpicInfo();
    if (c.taken) {
      EXPECT_TRUE(read.ok) << read.message;
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(c.field->setting(), c.taken);
      EXPECT_EQ(IpicSettingsRefusal(), "");
      // Written and read again: the same setting.
      ASSERT_TRUE(WriteIpicInfo().ok);
      ASSERT_TRUE(GetIpicInfo().ok);
      EXPECT_EQ(c.field->setting(), c.taken) << Bytes("ipicinfw.dat");
      continue;
    }
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find(Path("ipicinfw.dat") + ", line " + lineNumber + ","), String::npos) << messages_[0];
    EXPECT_NE(messages_[0].find(std::string("\"") + c.value + "\" is refused"), String::npos) << messages_[0];
    // The setting is what an empty line gives.
    const String refusedReading = c.field->setting();
    Settings((ownYearEnd ? std::string() : "MONTH OF COMPANY YEAR-END:  MARCH\r\n") + c.field->key + "\r\n");
    ASSERT_TRUE(GetIpicInfo().ok);
    EXPECT_EQ(refusedReading, c.field->setting());
    // The refused file again: the write keeps its line, the next read refuses it once more.
    Settings((ownYearEnd ? std::string() : "MONTH OF COMPANY YEAR-END:  MARCH\r\n") + line + "\r\n");
    messages_.clear();
    ASSERT_FALSE(GetIpicInfo().ok);
    const String refusal = IpicSettingsRefusal();
    if (c.field->run) {
      EXPECT_NE(refusal.find("Line " + lineNumber + ": "), String::npos) << refusal;
      EXPECT_NE(refusal.find(std::string("\"") + c.value + "\""), String::npos) << refusal;
    } else {
      EXPECT_EQ(refusal, "");
    }
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_TRUE(HasLine(line)) << Bytes("ipicinfw.dat");
    EXPECT_FALSE(IpicInfoDifferenceFromFile().differs);
    EXPECT_FALSE(GetIpicInfo().ok);
    EXPECT_EQ(c.field->setting(), refusedReading);
    // Chosen anew on the settings screen: the refusal no longer stands, the file takes the choice.
    ForgetRefusedIpicChoices();
    EXPECT_EQ(IpicSettingsRefusal(), "");
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_FALSE(HasLine(line)) << Bytes("ipicinfw.dat");
    messages_.clear();
    EXPECT_TRUE(GetIpicInfo().ok) << messages_.size();
  }
}

// The cost LIFO but retail and Spread 8 lines decide nothing, as companies' stored files have
// always been read: whatever the line says, the cost LIFO but retail option is off and the
// Spread 8 option on after the read, nothing is refused, and a write puts the line back as
// the file holds it, byte for byte. Without the line, no cost LIFO line is written and the
// Spread 8 line is "Y".
TEST_F(IpicInfoTest, CostLifoAndSpread8LinesDecideNothingAndAreWrittenBackAsTheyStand) {
  const char* kCostLifo = "COST LIFO BUT RETAIL $s USED FOR IPIC CALC?:";
  const char* kSpread8 = "Use Spread 8 To Write .xls file?:";
  for (const char* value : {"Y", "N", "", "maybe", "YES", "  y  "}) {
    for (const char* key : {kCostLifo, kSpread8}) {
      const std::string line = std::string(key) + "               " + value;
      SCOPED_TRACE(line);
      Settings("COST COMPLEMENTS REQUIRED(Y/N)?:                           N\r\n" + line + "\r\n");
      messages_.clear();
      ASSERT_TRUE(GetIpicInfo().ok);
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(g.CostLifoButRetail(), 0);
      EXPECT_EQ(g.UseSpread8ForXls(), 1);
      EXPECT_EQ(g.UseSpread8, 1);
      EXPECT_EQ(IpicSettingsRefusal(), "");
      ASSERT_TRUE(WriteIpicInfo().ok);
      EXPECT_TRUE(HasLine(line)) << Bytes("ipicinfw.dat");
      EXPECT_FALSE(IpicInfoDifferenceFromFile().differs);
      if (key == kCostLifo) {
        EXPECT_EQ(ValueOf(kSpread8), "Y");
      }
    }
  }
  // No line of either: no cost LIFO line, whatever the option holds in memory.
  Settings("COST COMPLEMENTS REQUIRED(Y/N)?:                           N\r\n");
  ASSERT_TRUE(GetIpicInfo().ok);
  g.CostLifoButRetail() = 1;
  ASSERT_TRUE(WriteIpicInfo().ok);
  EXPECT_EQ(ValueOf(kCostLifo), "<missing>");
  EXPECT_EQ(ValueOf(kSpread8), "Y");
}

// Every kind of line the writer writes is read back by its own rule into the setting it came
// from, so that a write, a read and a write again give the same file byte for byte, with and
// without the BLS reference files the program looks for: the PPI missing index option, the
// category lines, cost LIFO but retail and Spread 8 lines included. The pool numbers tables
// are kept as set or read whether or not those files stand: a file written beside them and
// read and written again once they were moved away is the same file (it lost its tables).
TEST_F(IpicInfoTest, WriteReadWriteIsTheSameFileByteForByte) {
  struct State {
    const char* name;
    void (*set)();
  };
  const State states[] = {
      {"the defaults", [] {}},
      {"every line written",
       [] {
         g.LayerPricingMethod = 5;  // inflator months
         g.RoundToThousands = -3;   // the unrounded dollars line
         g.YearEndMonth() = "JUNE";
         g.IndexMonth() = "MAY";
         g.PriorYearIndexMonth() = "APRIL";
         g.InflatorIndexMonth() = "MARCH";
         g.InflatorPriorYearIndexMonth() = "FEBRUARY";
         g.CurrentYearIndexType() = "Final";
         g.PriorYearIndexType() = "Preliminary";
         g.AutoPoolNumbers() = 1;
         g.TenPercentPools(0) = 2;
         g.TenPercentPools(3) = 3;
         g.TenPercentPools(7) = 7;
         g.InflationFactorPercent() = "80%";
         g.Multiply80PercentCumulative() = 1;
         g.CostComplementsRequired() = 1;
         g.PoolCostCompsAfterIndex() = 1;
         g.RecentBlsWeights() = 1;
         g.HarmonicMean() = 0;
         g.IncludePpiMissingIndexes() = 0;
         g.TenPercentTestTotal() = "1,234,567";
         g.MinimumCategoryLines() = 1;
         g.CostLifoButRetail() = 1;
         g.UnroundedForIpic() = 1;
         g.DisableWebDownloads = 1;
         g.DisablePpiReassignment = 1;
         g.HybridPooling() = 1;
         g.FivePercentTest() = 1;
         g.UseSpread8ForXls() = 0;
         g.UseSpread8 = 1;
         g.LastIpicDataFile() = "IPICData2019.xlsx";
         g.Report26Enabled = 1;
         for (int c = 1; c <= 11; ++c) g.CategoryPoolNumber(1, c) = static_cast<Integer>(c % 4 + 1);
         for (int c = 1; c <= 12; ++c) g.CategoryPoolNumber(0, c) = static_cast<Integer>(c % 3 + 1);
         for (int c = 1; c <= 15; ++c) g.CategoryPoolNumber(2, c) = static_cast<Integer>(c % 5 + 1);
       }},
      {"the 10% method on the total", [] {
         g.TenPercentPools(0) = 1;
         for (long p = 1; p <= g.TenPercentPools.UBound(); ++p) g.TenPercentPools(p) = 1;
         g.BlsWeightsPoolTotal() = 0;
         g.IncludePpiMissingIndexes() = 0;
       }},
  };
  for (const bool referenceFiles : {false, true}) {
    if (referenceFiles) {
      WriteBytes("indx2019.cpi", "x");
      WriteBytes("indx2019.ppi", "x");
    }
    for (const State& state : states) {
      SCOPED_TRACE(std::string(state.name) + (referenceFiles ? ", with .cpi and .ppi files" : ", without them"));
      std::filesystem::remove(Path("ipicinfw.dat"));
      ASSERT_TRUE(GetIpicInfo().ok);
      g.LayerPricingMethod = 1;
      g.RoundToThousands = 0;
      state.set();
      const Integer excluded = g.IncludePpiMissingIndexes() == 0;
      const bool poolNumbersSet = g.CategoryPoolNumber(2, 1) != 0;
      ASSERT_TRUE(WriteIpicInfo().ok);
      const std::string written = Bytes("ipicinfw.dat");
      for (const char* heading : {"POOL NUMBERS FOR CPI GENERAL CATEGORIES:", "POOL NUMBERS FOR NEW CPI GENERAL CATEGORIES:",
                                  "POOL NUMBERS FOR PPI GENERAL CATEGORIES:"})
        EXPECT_EQ(HasLine(heading), referenceFiles || poolNumbersSet) << heading;
      // The missing index option the user chose is kept whether or not a .ppi file stands.
      EXPECT_EQ(ValueOf("PPI MISSING INDEX OPTION:"), excluded ? String("Exclude") : String("<missing>"));
      messages_.clear();
      ASSERT_TRUE(GetIpicInfo().ok) << (messages_.empty() ? String() : messages_[0]);
      EXPECT_EQ(g.IncludePpiMissingIndexes(), excluded ? 0 : 1);
      ASSERT_TRUE(WriteIpicInfo().ok);
      EXPECT_EQ(Bytes("ipicinfw.dat"), written);
      EXPECT_FALSE(IpicInfoDifferenceFromFile().differs);
      if (referenceFiles) {
        // The reference files moved away for a while: the tables stay, rows of 0 included.
        std::filesystem::rename(Path("indx2019.cpi"), Path("indx2019.cpi.away"));
        std::filesystem::rename(Path("indx2019.ppi"), Path("indx2019.ppi.away"));
        ASSERT_FALSE(CpiReferenceFileFound() || PpiReferenceFileFound());
        ASSERT_TRUE(GetIpicInfo().ok);
        EXPECT_EQ(g.CategoryPoolNumber(2, 15), poolNumbersSet ? 1 : 0);
        ASSERT_TRUE(WriteIpicInfo().ok);
        EXPECT_EQ(Bytes("ipicinfw.dat"), written);
        EXPECT_FALSE(IpicInfoDifferenceFromFile().differs);
        std::filesystem::rename(Path("indx2019.cpi.away"), Path("indx2019.cpi"));
        std::filesystem::rename(Path("indx2019.ppi.away"), Path("indx2019.ppi"));
      }
    }
  }
}

// A key written on more than one line is decided by its last line, as every line of the file
// is: what that line says is the setting, the write keeps it, and a refusal of an earlier line
// of the key no longer stands. The cost LIFO but retail and Spread 8 lines decide nothing: the
// write keeps the key's last line as it stands.
TEST_F(IpicInfoTest, TheLastLineOfAKeyDecidesItsSetting) {
  struct Case {
    std::string lines;
    const char* key;
    const char* written;  // the value the write keeps
    bool read;            // the read takes the file
    std::string kept;     // with `written` nullptr: the line the write keeps ("": the file's last)
  };
  const std::string minLines = "PRINT CATEGORY LINES OPTION(MAX. or MIN.):  ";
  const std::string retail = "COST LIFO BUT RETAIL $s USED FOR IPIC CALC?:  ";
  const std::string spread8 = "Use Spread 8 To Write .xls file?:  ";
  const std::string prior = "PRIOR YEAR INDEX MONTH:  ";
  const std::vector<Case> cases = {
      {minLines + "MINIMUM\r\n" + minLines + "MAXIMUM", "PRINT CATEGORY LINES", "<missing>", true, ""},
      {minLines + "MAXIMUM\r\n" + minLines + "MINIMUM", "PRINT CATEGORY LINES", "MINIMUM", true, ""},
      {retail + "X\r\n" + retail + "Y", "COST LIFO BUT RETAIL", nullptr, true, retail + "Y"},
      {retail + "Y\r\n" + retail + "X", "COST LIFO BUT RETAIL", nullptr, true, retail + "X"},
      {spread8 + "N\r\nREMARK\r\n", "Use Spread 8", nullptr, true, spread8 + "N"},
      {spread8 + "Y\r\n" + spread8 + "N", "Use Spread 8", nullptr, true, spread8 + "N"},
      {prior + "JU\r\n" + prior + "July", "PRIOR YEAR INDEX MONTH:", "JULY", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Settings(c.lines + "\r\n");
    messages_.clear();
    EXPECT_EQ(GetIpicInfo().ok, c.read);
    EXPECT_EQ(messages_.size(), c.read ? 0u : 1u);
    ASSERT_TRUE(WriteIpicInfo().ok);
    if (c.written) {
      EXPECT_EQ(ValueOf(c.key), c.written) << Bytes("ipicinfw.dat");
    } else {
      EXPECT_TRUE(HasLine(c.kept.empty() ? Trim(c.lines.substr(c.lines.rfind('\n') + 1)) : String(c.kept)))
          << Bytes("ipicinfw.dat");
    }
    const std::string written = Bytes("ipicinfw.dat");
    (void)GetIpicInfo();
    ASSERT_TRUE(WriteIpicInfo().ok);
    EXPECT_EQ(Bytes("ipicinfw.dat"), written);
  }
}

}  // namespace
}  // namespace tw
