#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/state/shared_state.h"
#include "ipic/computations/bls_weights.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "ipic_test_support.h"

namespace tw {
namespace {

using test_support::WeightsLine;

// A weights line with left-aligned fields (year-label files).
std::string YearLine(const std::string& code, int codeWidth, const std::vector<std::string>& fields) {
  std::string line = code;
  line.resize(static_cast<std::size_t>(codeWidth), ' ');
  line += ' ';
  for (const std::string& f : fields) {
    std::string cell = f;
    cell.resize(8, ' ');
    line += cell;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

class BlsWeights : public test_support::IpicRunTest {
 protected:
  // Opens the company's weights file as the driver does and reads it.
  void Read(Integer cpi, Integer ppi, Integer ppiCodes = 1) {
    OpenIpicReferenceFile(kIpicBlsWeights, cpi, ppi);
    ASSERT_NE(IpicReferenceStream(g.FileNumber), nullptr);
    ReadBlsWeights(g, 2, cpi, ppi, ppiCodes, g.FirstCategoryRow, g.CategoryRowIndex, g.CategoryWeight,
                   g.CategoryCode);
    CloseIpicReferenceFile(g.FileNumber);
  }
  // CPI rows 101.. with the given codes, all in use.
  void CpiRows(const std::vector<std::string>& codes) {
    SizeRows(101, 100 + static_cast<Integer>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const Integer row = 101 + static_cast<Integer>(i);
      g.CategoryCode(row) = codes[i];
      g.RowInPool(0, row) = 1;
    }
  }
  // PPI rows 1001.. with the given codes, all in use, every group of them on the sheet.
  void PpiRows(const std::vector<std::string>& codes) {
    SizeRows(1001, 1000 + static_cast<Integer>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const Integer row = 1001 + static_cast<Integer>(i);
      g.CategoryCode(row) = codes[i];
      g.RowInPool(0, row) = 1;
      const int group = std::atoi(codes[i].substr(0, 2).c_str());
      if (group >= 1 && group <= 15) g.PpiGroupPresent(group) = group;
    }
  }
};

TEST_F(BlsWeights, ColumnOfTheWantedYear) {
  struct Case {
    const char* what;
    std::vector<std::string> header;  // labels
    bool december;                    // right-justified DECyy labels, else left-aligned years
    Integer wanted;
    Single weight;
    Integer usedYear;  // SubstituteBlsWeightsYear afterwards (77 = unchanged)
  };
  const Case cases[] = {
      {"year found", {"2016", "2017", "2018"}, false, 2018, 3.0f, 77},
      {"after the last year", {"2016", "2017", "2018"}, false, 2020, 3.0f, 2018},
      {"before the first year", {"2016", "2017", "2018"}, false, 2010, 1.0f, 2016},
      {"december found", {"DEC16", "DEC17"}, true, 2017, 2.0f, 77},
      {"after the last december", {"DEC16", "DEC17"}, true, 2019, 2.0f, 2017},
      {"after the last of three", {"DEC10", "DEC11", "DEC12"}, true, 2014, 3.0f, 2012},
      {"before the first december", {"DEC16", "DEC17"}, true, 2014, 1.0f, 2016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CpiRows({"SAF"});
    std::vector<std::string> values;
    for (std::size_t i = 0; i < c.header.size(); ++i) values.push_back(std::to_string(i + 1) + ".0");
    const std::string header = c.december ? WeightsLine("COMMCODE", 8, c.header) : YearLine("COMMCODE", 8, c.header);
    const std::string line = c.december ? WeightsLine("SAF", 8, values) : YearLine("SAF", 8, values);
    PutLines("blswts.cpi", {"CPI WEIGHTS", header, line});
    g.BlsWeightsYear() = c.wanted;
    g.SubstituteBlsWeightsYear() = 77;
    Read(1, 0);
    EXPECT_EQ(g.CategoryWeight(101), c.weight);
    EXPECT_EQ(g.SubstituteBlsWeightsYear(), c.usedYear);
    EXPECT_EQ(g.ErrorFlag, 0);
  }
}

TEST_F(BlsWeights, BlankWeightTakesTheNextColumn) {
  CpiRows({"SAF", "SAG"});
  PutLines("blswts.cpi", {"CPI WEIGHTS", WeightsLine("COMMCODE", 8, {"DEC14", "DEC15", "DEC16"}),
                          WeightsLine("SAF", 8, {"", "2.5", "3.5"}), WeightsLine("SAG", 8, {"1.25", "", "3.5"})});
  g.BlsWeightsYear() = 2014;
  Read(1, 0);
  EXPECT_EQ(g.CategoryWeight(101), 2.5f);
  EXPECT_EQ(g.CategoryIndexFlags(5, 101), 1);
  EXPECT_EQ(g.CategoryWeight(102), 1.25f);
  EXPECT_EQ(g.CategoryIndexFlags(5, 102), 0);
}

TEST_F(BlsWeights, RowsNotInUseKeepNothing) {
  CpiRows({"SAF", "SAF"});
  g.RowInPool(0, 101) = 0;
  PutLines("blswts.cpi", {"CPI WEIGHTS", WeightsLine("COMMCODE", 8, {"DEC14"}), WeightsLine("SAF", 8, {"4.0"}),
                          WeightsLine("SAF", 8, {"5.0"})});
  g.BlsWeightsYear() = 2014;
  Read(1, 0);
  EXPECT_EQ(g.CategoryWeight(101), 0.0f);
  EXPECT_EQ(g.CategoryIndexFlags(2, 101), 0);
  EXPECT_EQ(g.CategoryWeight(102), 5.0f);  // the first row in use takes every line of its code
}

TEST_F(BlsWeights, OldAndNewCpiSections) {
  const std::vector<std::string> file = {
      "CPI WEIGHTS", YearLine("COMMCODE", 8, {"2016", "2017"}), YearLine("SAF", 8, {"1.0", "2.0"}),
      "NEW CPI SERIES WEIGHTS", YearLine("COMMCODE", 8, {"2017", "2018"}), YearLine("SAF", 8, {"7.0", "8.0"}),
      YearLine("SEFV", 8, {"6.0", "9.0"})};
  struct Case {
    const char* what;
    Integer cpiInUse;
    Integer newSeries;
    Single saf;
    Single sefv;
  };
  const Case cases[] = {
      {"old series stops at NEW CPI", 1, 0, 2.0f, 0.0f},
      {"pooled CPI reads on", 2, 0, 8.0f, 9.0f},  // the old header's column 2 holds 8.0 and 9.0 there
      {"new series reads from line 1 with the new header", 1, 1, 7.0f, 6.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CpiRows({"SAF", "SEFV"});
    PutLines("blswts.cpi", file);
    g.NewCpiSeries = c.newSeries;
    g.BlsWeightsYear() = 2017;
    Read(c.cpiInUse, 0);
    EXPECT_EQ(g.CategoryWeight(101), c.saf);
    EXPECT_EQ(g.CategoryWeight(102), c.sefv);
    EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
  }
}

TEST_F(BlsWeights, PpiMarksAndGroups) {
  PpiRows({"011101", "022", "0412", "0530"});
  g.PpiGroupPresent(4) = 0;  // group 04 not on the sheet
  g.BlsWeightsYear() = 2014;
  PutLines("blswts.ppi", {"PPI WEIGHTS", WeightsLine("COMMCODE____", 12, {"DEC14", "DEC15"}),
                          WeightsLine("99", 12, {"1.0"}),  // no such group: skipped, the reading goes on
                          WeightsLine("011101", 12, {"1.5", "1.6"}),
                          WeightsLine("022", 12, {""}),  // present, blank, no next column
                          WeightsLine("0412", 12, {"4.4"})});
  Read(0, 1);
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(g.CategoryWeight(1001), 1.5f);
  EXPECT_EQ(g.CategoryIndexFlags(2, 1001), 0);
  EXPECT_EQ(g.CategoryWeight(1002), 0.0f);
  EXPECT_EQ(g.CategoryIndexFlags(2, 1002), 1);  // its line was found
  EXPECT_EQ(g.CategoryWeight(1003), 0.0f);      // group 04 skipped
  EXPECT_EQ(g.CategoryIndexFlags(2, 1003), 2);  // so no line carried its code
  EXPECT_EQ(g.CategoryIndexFlags(2, 1004), 2);  // absent from the file
}

TEST_F(BlsWeights, PpiRecodedOldCodeGivesItsWeightToTheNewCode) {
  PpiRows({"0312", "0313"});
  g.RecodedCode(1) = "0301";
  g.RecodedNewCode(1) = "0312";
  PutLines("blswts.ppi", {"PPI WEIGHTS", WeightsLine("COMMCODE____", 12, {"DEC14"}),
                          WeightsLine("0301", 12, {"5.5"})});
  g.BlsWeightsYear() = 2014;
  Read(0, 1);
  EXPECT_EQ(g.RecodedWeight(1), 5.5f);
  EXPECT_EQ(g.CategoryWeight(1001), 5.5f);
  EXPECT_EQ(g.CategoryIndexFlags(2, 1001), 0);
  EXPECT_EQ(g.CategoryIndexFlags(2, 1002), 2);
}

TEST_F(BlsWeights, PpiWithoutCodesOnTheSheetReadsNothing) {
  PpiRows({"011101"});
  PutLines("blswts.ppi", {"PPI WEIGHTS", WeightsLine("COMMCODE____", 12, {"DEC14"}), WeightsLine("011101", 12, {"1.5"})});
  g.BlsWeightsYear() = 2014;
  Read(0, 1, 0);
  EXPECT_EQ(g.CategoryWeight(1001), 0.0f);
  EXPECT_EQ(g.CategoryIndexFlags(2, 1001), 2);
}

TEST(BlsWeightsYear, TwoDigitLabelsWiden) {
  const struct {
    Integer in;
    Integer out;
  } cases[] = {{0, 2000}, {16, 2016}, {39, 2039}, {40, 1940}, {41, 1941}, {99, 1999}, {2012, 2012}};
  for (const auto& c : cases) EXPECT_EQ(WidenWeightLabelYear(c.in), c.out) << c.in;
}

TEST_F(BlsWeights, AFailureIsRecordedAndKeepsWhatWasRead) {
  CpiRows({"SAF", "SAG"});
  PutLines("blswts.cpi", {"CPI WEIGHTS", WeightsLine("COMMCODE", 8, {"DEC14"}), WeightsLine("SAF", 8, {"2.0"}),
                          WeightsLine("SAG", 8, {"9E99"})});  // no weight a BLS file writes
  g.BlsWeightsYear() = 2014;
  Read(1, 0);
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(g.CategoryWeight(101), 2.0f);
  ASSERT_EQ(g.IpicRunErrors.size(), 1u);
  EXPECT_EQ(g.IpicRunErrors[0].procedure, "ReadBlsWeights");
  EXPECT_EQ(g.IpicRunErrors[0].row, 102);
  EXPECT_EQ(g.IpicRunErrors[0].detail, "SAG");
  EXPECT_EQ(g.IpicRunErrors[0].number, kDamagedBlsFileError);
}

// A weight field that mixes digits with other characters (a thousands comma, a letter O for a
// zero, a blank inside) refuses the file, naming it, the line and the text as written, under
// the wanted year's column or the next one a blank field takes; never read as its leading
// digits (1,234 was once a weight of 1). A field without digits is a missing weight.
TEST_F(BlsWeights, AWeightFieldMixingDigitsWithOtherCharactersRefusesTheFile) {
  struct Case {
    std::vector<std::string> fields;  // SAF's, under DEC14 and DEC15
    const char* refused;              // "" read; else the text named
    const char* label;
    Single weight;
  };
  const Case cases[] = {
      {{"1,234", "2.0"}, "1,234", "DEC14", 0},
      {{"1O.5", "2.0"}, "1O.5", "DEC14", 0},
      {{"12 9", "2.0"}, "12 9", "DEC14", 0},
      {{"", "2,5"}, "2,5", "DEC15", 0},
      {{"-", "2.0"}, "", "", 0},
      {{"14.12", "2.0"}, "", "", 14.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields[0] + " | " + c.fields[1]);
    g.IpicRunErrors.clear();
    g.ErrorFlag = 0;
    CpiRows({"SAF"});
    PutLines("blswts.cpi",
             {"CPI WEIGHTS", WeightsLine("COMMCODE", 8, {"DEC14", "DEC15"}), WeightsLine("SAF", 8, c.fields)});
    g.BlsWeightsYear() = 2014;
    Read(1, 0);
    EXPECT_EQ(g.CategoryWeight(101), c.weight);
    if (*c.refused == '\0') {
      EXPECT_TRUE(g.IpicRunErrors.empty()) << g.IpicRunErrors[0].text;
      continue;
    }
    ASSERT_EQ(g.IpicRunErrors.size(), 1u);
    EXPECT_EQ(g.IpicRunErrors[0].number, kDamagedBlsFileError);
    const std::string file = (root_ / "data/ACME/blswts.cpi").string();
    EXPECT_EQ(g.IpicRunErrors[0].text, "The file " + file + " is damaged: line 3 holds \"" + c.refused +
                                           "\" as the weight for " + c.label + ", which is not a number; it was not read.");
  }
}

TEST_F(BlsWeights, DamagedFilesNeverCrash) {
  const std::vector<std::vector<std::string>> files = {
      {},
      {"ONLY A TITLE"},
      {"TITLE", "COMMCODE"},
      {"TITLE", "COMMCODE  DECAB   DECCD", "SAF       1.0"},
      {"TITLE", "COMMCODE  DEC14", "S", "SAF"},
      {"TITLE", "COMMCODE  DEC14", std::string(10000, 'X'), "SAF" + std::string(10000, ' ') + "1"},
  };
  for (const auto& f : files) {
    CpiRows({"SAF"});
    PutLines("blswts.cpi", f);
    g.BlsWeightsYear() = 2014;
    Read(1, 0);
    EXPECT_EQ(g.CategoryWeight(101), 0.0f);
  }
}

// The shipped weights files: 5-character weights right-justified under right-justified
// DECyy labels.
TEST_F(BlsWeights, RealFiles) {
  const std::filesystem::path fixtures = std::filesystem::path(TW_FIXTURES_DIR) / "bls";
  std::filesystem::copy_file(fixtures / "blswts.ppi", root_ / "data/ACME/blswts.ppi");
  std::filesystem::copy_file(fixtures / "blswts.cpi", root_ / "data/ACME/blswts.cpi");

  PpiRows({"01", "0113", "012201", "0223", "0261"});
  g.BlsWeightsYear() = 2015;
  Read(0, 1);
  EXPECT_EQ(g.CategoryWeight(1001), 9.524f);
  EXPECT_EQ(g.CategoryWeight(1002), 1.5f);
  EXPECT_EQ(g.CategoryWeight(1003), 0.397f);
  EXPECT_EQ(g.CategoryIndexFlags(5, 1003), 0);
  // DEC15 blank, DEC16 present: the weight 5 characters wide ends one short of the whole
  // next field, and is still taken.
  EXPECT_EQ(g.CategoryWeight(1004), 0.065f);
  EXPECT_EQ(g.CategoryIndexFlags(5, 1004), 1);
  EXPECT_EQ(g.CategoryWeight(1005), 0.15f);
  EXPECT_EQ(g.CategoryIndexFlags(5, 1005), 1);

  CpiRows({"SA0", "SAF", "SEFV01"});
  g.BlsWeightsYear() = 2016;
  Read(1, 0);
  EXPECT_EQ(g.CategoryWeight(101), 100.0f);
  EXPECT_EQ(g.CategoryWeight(102), 15.16f);
  EXPECT_EQ(g.CategoryWeight(103), 3.176f);
  EXPECT_EQ(g.ErrorFlag, 0);
}

}  // namespace
}  // namespace tw
