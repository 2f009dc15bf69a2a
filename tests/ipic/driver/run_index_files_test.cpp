// The index files of a run: where each is found, what the readers take from it (value
// windows, group filter, CPI series, recoded PPI categories, damaged lines) and the index
// phase's checks and marks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "driver_test_support.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using test_support::IpicDriverTest;

// One line of an index file: the code in `codeWidth` columns, then one field per month of
// `fieldWidth` columns, each value text starting at its field's first column.
std::string IndexLine(const std::string& code, const std::vector<std::string>& fields, std::size_t codeWidth = 12,
                      std::size_t fieldWidth = 9) {
  std::string line = code;
  // Pads a short code with blanks but also cuts a longer one, so a code must fit codeWidth or it
  // is written as a different code.
  line.resize(codeWidth, ' ');
  for (const std::string& f : fields) {
    // The blank separates the field from the column before it. With the default widths the first
    // text begins in column 14 (12 for the code, 1 blank), and texts over 8 characters are cut by
    // the resize to 9.
    std::string field = " " + f;
    field.resize(fieldWidth, ' ');
    line += field;
  }
  return line;
}

// An index file: a title, the header (code column then the labels, aligned like the values)
// and the data lines.
std::vector<std::string> IndexFile(const std::vector<std::string>& labels,
                                   const std::vector<std::pair<std::string, std::vector<std::string>>>& rows,
                                   const std::string& commcode = "COMMCODE____") {
  // The header word's length sets the code width of the whole file: "COMMCODE" gives 8 columns,
  // "COMMCODE____" gives 12. Labels and values go through the same IndexLine call, so each value
  // stands under its month.
  std::vector<std::string> lines{"BLS INDEXES", IndexLine(commcode, labels, commcode.size())};
  for (const auto& [code, values] : rows) lines.push_back(IndexLine(code, values, commcode.size()));
  return lines;
}

// Fixture for the index readers. A test chooses PpiRun or CpiRun, builds its categories with Rows
// and writes the files, then calls either OpenIndexFile for one file, after setting IndexFileYear,
// IndexMonthLabel and IndexTypeSlot itself, or LoadIndexes for the whole phase, which needs only
// the years and months.
class IndexReading : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    g.IndexYear = 2016;
    g.PriorIndexYear = 2015;
    g.IncludePpiMissingIndexes() = 1;
    run.CompanyPoolCount = g.PoolCount;
  }
  // Category rows 1..n with their codes (and levels).
  void Rows(const std::vector<std::string>& codes, const std::vector<Integer>& levels = {}) {
    const long n = static_cast<long>(codes.size());
    // Categories start at row 1; row 0 exists in the tables but holds no category. Codes and
    // levels come from 0-based vectors, hence the r - 1 below.
    g.FirstCategoryRow = 1;
    g.CategoryRowIndex = static_cast<Integer>(n);
    g.CategoryCode.ReDim(0, n);
    g.CategoryLevel.ReDim(0, n);
    g.CategoryWeight.ReDim(0, n);
    for (long r = 1; r <= n; ++r) {
      g.CategoryCode(r) = codes[static_cast<std::size_t>(r - 1)];
      // Without levels every row gets level 1. When levels are given there must be one for each
      // code, since the vector is read without a bounds check.
      g.CategoryLevel(r) = levels.empty() ? 1 : levels[static_cast<std::size_t>(r - 1)];
    }
    // The first subscript is the year slot: 1 for the prior index year, 2 for the current one. The
    // inflator table has the same layout.
    g.CategoryIndex.ReDim(1, 2, 0, n);
    g.InflatorCategoryIndex.ReDim(1, 2, 0, n);
    g.CategoryIndexFlags.ReDim(1, 5, 1, n);
    g.IpicPoolCount = 2;
    g.LineFifo.ReDim(0, 2, 0, n);
    g.IpicRowPool.ReDim(0, 2, 0, n);
  }
  void PpiRun() {
    g.PpiInUse = 1;
    g.PpiCodesFound = 1;
    // Each group is marked present with its own number; a test takes a group off the sheet by
    // setting its entry back to 0.
    for (Integer gr = 1; gr <= kPpiGroupCount; ++gr) g.PpiGroupPresent(gr) = gr;
  }
  void CpiRun(bool newSeries) {
    g.CpiInUse = 1;
    g.NewCpiSeries = newSeries ? 1 : 0;
  }
  Single Index(long slot, long row) const { return g.CategoryIndex(slot, row); }
  IpicRunContext run;
};

TEST_F(IndexReading, FirstFolderOfTheSearchOrderWins) {
  struct Case {
    std::vector<std::string> folders;  // where the file is put, in this order
    std::string winner;                // the folder whose copy is read
  };
  // In each case with two folders the winner is listed last, so a search that stopped at the
  // folder written first would fail.
  const std::vector<Case> cases = {
      {{"prog/bls", "data/ACME"}, "data/ACME"},
      {{"prog", "prog/bls"}, "prog/bls"},
      {{"data", "prog"}, "prog"},
      {{"data", "data/bls"}, "data/bls"},
      {{"data"}, "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.winner);
    // Copies from the case before must go first: the data/ACME copy of the first case would
    // otherwise win the second one too.
    for (const char* f : {"data/ACME", "prog/bls", "prog", "data/bls", "data"}) {
      std::filesystem::remove(root_ / f / "indx2016.cpi");
    }
    std::filesystem::create_directories(root_ / "data/bls");
    for (const std::string& f : c.folders) {
      // Only the expected winner's copy holds 111.0, so the value read tells which folder was
      // used.
      const std::string value = f == c.winner ? "111.0" : "999.0";
      PutLines("indx2016.cpi", IndexFile({"DEC2016"}, {{"SA0", {value}}}, "COMMCODE"), f);
    }
    CpiRun(false);
    Rows({"SA0"});
    // With year "2" and slot 2 the file sought is the one of IndexYear, indx2016.cpi, and its
    // value lands in slot 2 of CategoryIndex.
    g.IndexFileYear = "2";
    g.IndexMonthLabel = "DEC2016";
    g.IndexTypeSlot = 2;
    ASSERT_TRUE(OpenIndexFile(run));
    EXPECT_FLOAT_EQ(Index(2, 1), 111.0f);
  }
}

TEST_F(IndexReading, CurrentFolderIsNotSearched) {
  CpiRun(false);
  Rows({"SA0"});
  std::filesystem::create_directories(root_ / "cwd");
  PutLines("indx2016.cpi", IndexFile({"DEC2016"}, {{"SA0", {"111.0"}}}, "COMMCODE"), "cwd");
  // Made before the working folder changes, because the current path belongs to the whole process
  // and would otherwise carry over into later tests.
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(root_ / "cwd");
  g.IndexFileYear = "2";
  g.IndexMonthLabel = "DEC2016";
  g.IndexTypeSlot = 2;
  const bool goesOn = OpenIndexFile(run);
  EXPECT_FALSE(goesOn);
  EXPECT_EQ(host_.Titles(), (std::vector<std::string>{"MISSING INDEX FILE"}));
}

TEST_F(IndexReading, TwoDigitFileReadWithTheShortLabelAndSixCharacters) {
  PpiRun();
  Rows({"0111"});
  // "1234567" would read 1234567 through a 7-character window; the 6-character window
  // of a two-digit file stops at "123456".
  PutLines("indx96.ppi", IndexFile({"DEC96"}, {{"0111", {"1234567"}}}), "data");
  g.IndexFileYear = "2";
  // IndexYear is still 2016 from SetUp, so the 96 in the name of the file found comes from this
  // label.
  g.IndexMonthLabel = "DEC1996";
  g.IndexTypeSlot = 2;
  // Calling OpenIndexFile directly for a PPI file means sizing the marks and the raw table by
  // hand; the tests that go through LoadIndexes do not have to.
  g.MissingIndexMarks.ReDim(1, 1);
  run.RawCategoryIndex.ReDim(1, 2, 1, 1);
  ASSERT_TRUE(OpenIndexFile(run));
  // The reader rewrites the shared label to the short form that the two-digit file's header uses,
  // so a caller can't count on the label staying as it was set.
  EXPECT_EQ(g.IndexMonthLabel, "DEC96");
  EXPECT_FLOAT_EQ(run.RawCategoryIndex(2, 1), 123456.0f);
  EXPECT_EQ(g.MissingIndexMarks(1), "T");  // above 2000: not taken
}

TEST_F(IndexReading, FinalFileOnlyForTheExactSetting) {
  PpiRun();
  Rows({"0111"});
  PutLines("indx2016final.ppi", IndexFile({"DEC2016"}, {{"0111", {"150.0"}}}), "prog/bls");
  PutLines("indx2016.ppi", IndexFile({"DEC2016"}, {{"0111", {"140.0"}}}), "prog/bls");
  g.MissingIndexMarks.ReDim(1, 1);
  run.RawCategoryIndex.ReDim(1, 2, 1, 1);
  // The setting is compared with its case: "Final" reads indx2016final.ppi (150), while "final"
  // falls to the plain file (140) although both files are there.
  for (const auto& [setting, expected] : {std::pair<const char*, float>{"Final", 150.0f}, {"final", 140.0f}}) {
    g.CurrentYearIndexType() = setting;
    g.IndexFileYear = "2";
    // Set again on each pass, since OpenIndexFile may change the label.
    g.IndexMonthLabel = "DEC2016";
    g.IndexTypeSlot = 2;
    ASSERT_TRUE(OpenIndexFile(run));
    EXPECT_FLOAT_EQ(Index(2, 1), expected) << setting;
  }
}

TEST_F(IndexReading, MissingFileEndsTheRunWithItsMessage) {
  CpiRun(true);
  Rows({"SA0"});
  g.IndexFileYear = "2";
  g.IndexMonthLabel = "DEC2016";
  g.IndexTypeSlot = 2;
  EXPECT_FALSE(OpenIndexFile(run));
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  // An assertion that ends the test, because messages[0] below must exist.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "MISSING INDEX FILE");
  EXPECT_EQ(host_.messages[0].buttons, vbOKOnly);
  // The folders looked in are named as this system writes paths.
  const std::string root = root_.string();
  // The prompt names the five folders in search order, so a change to that order changes this text
  // as well.
  EXPECT_EQ(host_.messages[0].prompt,
            "The indx2016.cpi index file cannot be found in " + root + "/data/ACME, " + root + "/prog/bls, " + root +
                "/prog, " + root + "/data/bls, " + root +
                "/data.\n\r\n\rSelect OK to go to IPIC Menu.\n\r\n\r"
                "Obtain this file from Tarnwick, Inc. & place file in proper directory.");
}

TEST_F(IndexReading, MissingFileEndsTheWholeRunAtTheIndexPhase) {
  CpiRun(true);
  Rows({"SA0"});
  EXPECT_FALSE(LoadIndexes(run));
  EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
  // The 2015 file is absent too, yet there is one message: the phase stops at the first file it
  // cannot find.
  EXPECT_EQ(host_.Titles(), (std::vector<std::string>{"MISSING INDEX FILE"}));
}

TEST_F(IndexReading, PpiValuesInsideTheRangeAreTakenOthersMarked) {
  PpiRun();
  Rows({"0111", "0112", "0113", "0114", "0115", "0116"});
  // The NOV2016 column holds 1 in every row, a value inside the range. Reading the wrong month
  // would therefore show up as an index of 1 instead of the values expected below.
  PutLines("indx2016.ppi", IndexFile({"NOV2016", "DEC2016"},
                                     {{"0111", {"1", "2000"}},
                                      {"0112", {"1", "2000.5"}},
                                      {"0113", {"1", "0"}},
                                      {"0114", {"1", "-5"}},
                                      {"0115", {"1", "0"}},
                                      {"0116", {"1", "2500"}}}));
  PutLines("indx2015.ppi", IndexFile({"DEC2015"}, {{"0111", {"100"}},
                                                   {"0112", {"100"}},
                                                   {"0113", {"100"}},
                                                   {"0114", {"100"}},
                                                   {"0115", {"0"}},
                                                   {"0116", {"100"}}}));
  ASSERT_TRUE(LoadIndexes(run));
  // 2000 is the highest PPI value taken; 2000.5 in the next row is already refused, as are 0 and
  // negative values.
  EXPECT_FLOAT_EQ(Index(2, 1), 2000.0f);
  EXPECT_EQ(g.MissingIndexMarks(1), "");
  EXPECT_EQ(g.CategoryIndexFlags(1, 1), 0);
  struct Expect {
    long row;
    const char* marks;
    Integer flag;
  };
  // Flag 1 means that only the current index is missing, flag 3 that both years are. "TT" is one T
  // from the reader for the refused value and one from the index phase; with both years missing
  // the mark is "T4CP4C" instead.
  for (const Expect& e : {Expect{2, "TT", 1}, Expect{3, "TT", 1}, Expect{4, "TT", 1}, Expect{5, "T4CP4C", 3},
                          Expect{6, "TT", 1}}) {
    SCOPED_TRACE(e.row);
    EXPECT_FLOAT_EQ(Index(2, e.row), 0.0f);
    EXPECT_EQ(g.MissingIndexMarks(e.row), e.marks);
    EXPECT_EQ(g.CategoryIndexFlags(1, e.row), e.flag);
  }
  // The raw table keeps the value as read, even though the range check left CategoryIndex at 0.
  EXPECT_FLOAT_EQ(run.RawCategoryIndex(2, 6), 2500.0f);
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(host_.meter, (std::vector<Integer>{50}));
}

TEST_F(IndexReading, MonthAbsentFromTheHeaderReadsNothingAndAsksNothing) {
  PpiRun();
  Rows({"0111"});
  PutLines("indx2016.ppi", IndexFile({"NOV2016"}, {{"0111", {"120"}}}));
  PutLines("indx2015.ppi", IndexFile({"DEC2015"}, {{"0111", {"100"}}}));
  g.CurrentMonthMissing = 0;
  ASSERT_TRUE(LoadIndexes(run));
  // The missing month is reported through this field alone: the run goes on, no box is shown and
  // November's 120 is not used in its place.
  EXPECT_EQ(g.CurrentMonthMissing, 2);
  EXPECT_EQ(g.PriorMonthMissing, 0);
  EXPECT_FLOAT_EQ(Index(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(Index(1, 1), 100.0f);
  // A single T, from the index phase: with no column for the month the reader had no value to
  // refuse.
  EXPECT_EQ(g.MissingIndexMarks(1), "T");
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(IndexReading, CodesFoundWhereverTheyStandFirstRowOfACodeOnlyGroupsOnTheSheetOnly) {
  PpiRun();
  // Takes group 03 off the sheet, so the lines of 0311 are passed over although both years hold
  // good values.
  g.PpiGroupPresent(3) = 0;
  // 35 lines between the two codes, the later code's line first: a look-back over the last
  // rows matched would miss the earlier row.
  std::vector<std::pair<std::string, std::vector<std::string>>> cur{{"0299", {"150"}}};
  // Gives codes 0210 to 0244, none of them on the sheet and none equal to 0299.
  for (int i = 0; i < 35; ++i) cur.push_back({"02" + std::to_string(10 + i), {"101"}});
  cur.push_back({"0111", {"120"}});
  cur.push_back({"0311", {"130"}});
  PutLines("indx2016.ppi", IndexFile({"DEC2016"}, cur, "COMMCODE"));
  PutLines("indx2015.ppi", IndexFile({"DEC2015"}, {{"0299", {"140"}}, {"0111", {"110"}}, {"0311", {"120"}}}, "COMMCODE"));
  Rows({"0111", "0299", "0111", "0311"});
  ASSERT_TRUE(LoadIndexes(run));
  EXPECT_EQ(g.CodeWidth == 8 || g.CodeWidth == 0, true);
  EXPECT_FLOAT_EQ(Index(2, 1), 120.0f);
  EXPECT_FLOAT_EQ(Index(1, 1), 110.0f);
  EXPECT_FLOAT_EQ(Index(2, 2), 150.0f);
  EXPECT_FLOAT_EQ(Index(1, 2), 140.0f);
  EXPECT_FLOAT_EQ(Index(2, 3), 0.0f);   // the second row of a code takes nothing
  EXPECT_EQ(g.MissingIndexMarks(3), "T4CP4C");
  EXPECT_FLOAT_EQ(Index(2, 4), 0.0f);   // group 03 is not on the sheet
  EXPECT_EQ(g.MissingIndexMarks(4), "T4CP4C");
}

TEST_F(IndexReading, CpiValuesStoredAsReadInTheirSeries) {
  // Eight-character value windows; the old series stops at "NEW CPI", the new series
  // takes only the codes after it.
  std::vector<std::string> cur = {"CPI-U 2016", "COMMCODE DEC2016 ", "SA0      12345678", "SEFV     0",
                                  "SAH      200.5", "new cpi series", "COMMCODE DEC2016 ", "SA0      240.0",
                                  "SEFV     250.0"};
  std::vector<std::string> prior = {"CPI-U 2015", "COMMCODE DEC2015 ", "SA0      230.0", "SEFV     0",
                                    "SAH      190.0", "NEW CPI SERIES", "COMMCODE DEC2015 ", "SA0      235.0",
                                    "SEFV     245.0"};
  PutLines("indx2016.cpi", cur);
  PutLines("indx2015.cpi", prior);
  struct Case {
    bool newSeries;
    float sa0, sefv, sah;
  };
  // The old series takes SA0's 12345678, far above the PPI limit of 2000, which does not apply to
  // CPI values; a float holds this number exactly. SAH stands only before the break, so the new
  // series leaves it at 0. The current file's break line is in lower case and is recognised all
  // the same.
  for (const Case& c : {Case{false, 12345678.0f, 0.0f, 200.5f}, Case{true, 240.0f, 250.0f, 0.0f}}) {
    SCOPED_TRACE(c.newSeries);
    CpiRun(c.newSeries);
    Rows({"SA0", "SEFV", "SAH"});
    ASSERT_TRUE(LoadIndexes(run));
    EXPECT_FLOAT_EQ(Index(2, 1), c.sa0);
    EXPECT_FLOAT_EQ(Index(2, 2), c.sefv);
    EXPECT_FLOAT_EQ(Index(2, 3), c.sah);
  }
  // The old series' 0 is stored; the index phase marks it, the reader does not.
  CpiRun(false);
  Rows({"SEFV"});
  ASSERT_TRUE(LoadIndexes(run));
  EXPECT_EQ(g.MissingIndexMarks(1), "T4CP4C");
}

TEST_F(IndexReading, RecodedOldCodesFillTheirNewCodesRows) {
  PpiRun();
  // RecodedCode and RecodedNewCode run in parallel: entry 1 sends the values of the old code 0121
  // to the row of 012101.
  g.RecodedCode(1) = "0121";
  g.RecodedNewCode(1) = "012101";
  g.RecodedCode(2) = "0131";
  g.RecodedNewCode(2) = "013101";
  PutLines("indx2016.ppi", IndexFile({"DEC2016"}, {{"0121", {"125"}}, {"0131", {"0"}}, {"012101", {"0"}}}));
  PutLines("indx2015.ppi", IndexFile({"DEC2015"}, {{"0121", {"115"}}, {"0131", {"105"}}}));
  Rows({"012101", "013101"});
  ASSERT_TRUE(LoadIndexes(run));
  // The number of the last entry in use; the recoded index tables below are filled by the same
  // entry numbers.
  EXPECT_EQ(run.LastRecodedEntry, 2);
  EXPECT_FLOAT_EQ(g.RecodedIndexCurrent(1), 125.0f);
  EXPECT_FLOAT_EQ(g.RecodedIndexPrior(1), 115.0f);
  EXPECT_FLOAT_EQ(Index(2, 1), 125.0f);  // its line read 0: the old code's value
  EXPECT_FLOAT_EQ(Index(1, 1), 115.0f);  // no line at all: the fill-in
  // The refused 0 on 012101's own line leaves no T behind, because the old code's 125 replaced it.
  EXPECT_EQ(g.MissingIndexMarks(1), "");
  EXPECT_FLOAT_EQ(Index(2, 2), 0.0f);    // the old code's value is 0
  EXPECT_FLOAT_EQ(Index(1, 2), 105.0f);
  // Only the current year is missing, and 013101 has no line of its own that could be refused, so
  // there is one T and not two.
  EXPECT_EQ(g.MissingIndexMarks(2), "T");
}

TEST_F(IndexReading, DamagedPreTwoThousandLinesWarnOnceAndKeepTheirValues) {
  PpiRun();
  g.IndexYear = 1999;
  g.PriorIndexYear = 1998;
  // The header puts DEC1999 in column 14. The values of 0111 and 0112 begin in column 15, which
  // counts as damage; 140.0 of 0113 begins in column 14 as it should.
  std::vector<std::string> cur = {"PPI 1999", "COMMCODE____ DEC1999", "0111          120.0", "0112          130.0",
                                  "0113         140.0"};
  // The value fields of 0111 and 0112 begin with a blank (column 14 is the label's).
  PutLines("indx1999.ppi", cur);
  // The prior year is found under its two-digit name, while the current year's file has four
  // digits. IndexLine sets its values in the label's column, so this file adds no damaged lines.
  PutLines("indx98.ppi", IndexFile({"DEC98"}, {{"0111", {"100"}}, {"0112", {"100"}}, {"0113", {"100"}}}));
  Rows({"0111", "0112", "0113"});
  ASSERT_TRUE(LoadIndexes(run));
  // Two lines are damaged but only the first, 0111, brings up the box; DamagedLinesFound still
  // counts both.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].title, "INDEX FILE CORRUPT!");
  // rfind from position 0 compares only the start of the prompt, leaving the contact details after
  // it unchecked.
  EXPECT_EQ(host_.messages[0].prompt.rfind("There is a problem with the 0111 PPI code for DEC1999 !\n\r\n\r"
                                           "PLEASE DO NOT USE ANY REPORTS CREATED, until you have contacted "
                                           "Tarnwick, Inc. at ", 0),
            0u);
  EXPECT_EQ(run.DamagedLinesFound, 2);
  EXPECT_FLOAT_EQ(Index(2, 1), 120.0f);
  EXPECT_FLOAT_EQ(Index(2, 2), 130.0f);
  EXPECT_FLOAT_EQ(Index(2, 3), 140.0f);
  // The warning does not end the run: no early-end status is set and IpicYear keeps its value.
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, 2016);
}

TEST_F(IndexReading, HierarchyQuestionForEqualWeightsInAPool) {
  PpiRun();
  g.Check23Totals = 1;
  PutLines("indx2016.ppi", IndexFile({"DEC2016"}, {{"0111", {"120"}}}));
  PutLines("indx2015.ppi", IndexFile({"DEC2015"}, {{"0111", {"110"}}}));
  struct Case {
    float weight1, weight2, weight3;
    Integer check;
    std::vector<int> answers;
    std::size_t questions;
  };
  // Three nested codes make three pairs (1-2, 1-3, 2-3), so three Yes answers lead to three
  // questions, while one No skips the rest. Weights of 0, differing weights, or Check23Totals at 0
  // lead to none.
  for (const Case& c : {Case{5, 5, 5, 1, {vbYes, vbYes, vbYes}, 3}, Case{5, 5, 5, 1, {vbNo}, 1}, Case{0, 0, 0, 1, {}, 0},
                        Case{5, 4, 3, 1, {}, 0}, Case{5, 5, 5, 0, {}, 0}}) {
    // The host lives through all cases, so the boxes recorded for the case before must be cleared
    // or the count below would include them.
    host_.messages.clear();
    host_.answers.assign(c.answers.begin(), c.answers.end());
    g.Check23Totals = c.check;
    Rows({"0111", "011101", "0111015"});
    g.CategoryWeight(1) = c.weight1;
    g.CategoryWeight(2) = c.weight2;
    g.CategoryWeight(3) = c.weight3;
    // All three rows get dollars in pool 1, since the question concerns codes that share a pool.
    for (long r = 1; r <= 3; ++r) {
      g.IpicRowPool(1, r) = 1;
      g.LineFifo(1, r) = 100;
    }
    run.FirstRunPool = 1;
    ASSERT_TRUE(LoadIndexes(run));
    ASSERT_EQ(host_.messages.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(host_.messages[0].title, "IMPROPER ASSIGNMENT OF PPI CODES");
      EXPECT_EQ(host_.messages[0].buttons, vbYesNo);
      // The first question is about rows 1 and 2, the less detailed code being named first.
      EXPECT_EQ(host_.messages[0].prompt,
                "0111 is a less detailed PPI code. 011101 is a more detailed PPI code which is subsumed by the less "
                "detailed category and their BLS Weights are the same.\n\rClick on Yes to continue this check and No "
                "to skip\n\r\n\r");
    }
  }
}

TEST_F(IndexReading, SeriesBreakOf1998TakesTheLessDetailedRowsIndexes) {
  g.IndexYear = 1998;
  g.PriorIndexYear = 1997;
  g.IndexMonth() = "DEC";
  g.PriorYearIndexMonth() = "DEC";
  CpiRun(false);
  PutLines("indx1998.cpi", {"CPI", "COMMCODE DEC1998", "SA0      163.9", "SAF      161.0"});
  PutLines("indx1997.cpi", {"CPI", "COMMCODE DEC1997", "SA0      161.3", "SAF      158.0", "SAF11    150.0"});
  // The levels count here: they rank SAF above SAF11 and SAF11 above SAF111, and the fill looks
  // for a less detailed row.
  Rows({"SA0", "SAF", "SAF11", "SAF111"}, {1, 2, 3, 4});
  ASSERT_TRUE(LoadIndexes(run));
  // SAF11 has no 1998 index: both years come from SAF, its code is appended.
  EXPECT_FLOAT_EQ(Index(2, 3), 161.0f);
  // SAF11's own 1997 index of 150 is given up as well. Keeping it would set SAF's 161 against
  // another category's base, 161 / 150 instead of 161 / 158.
  EXPECT_FLOAT_EQ(Index(1, 3), 158.0f);
  EXPECT_EQ(g.MissingIndexMarks(3), "SAF");
  // SAF111 takes the nearest less detailed row with a 1998 index: SAF11 as filled.
  EXPECT_FLOAT_EQ(Index(2, 4), 161.0f);
  // The mark names SAF, where the values came from, and not SAF11, the row they were copied
  // through. This relies on SAF11 being filled before SAF111.
  EXPECT_EQ(g.MissingIndexMarks(4), "SAF");
}

TEST_F(IndexReading, NewSeriesBreakFillsThePriorYearAndTheInflatorMonths) {
  CpiRun(true);
  // Pricing method 5 brings in the inflator months, which have their own years, month settings and
  // tables.
  g.LayerPricingMethod = 5;
  g.IndexYear = 1998;
  g.PriorIndexYear = 1997;
  g.InflatorIndexYear = 1998;
  g.InflatorPriorIndexYear = 1997;
  g.IndexMonth() = "DEC";
  g.PriorYearIndexMonth() = "DEC";
  g.InflatorIndexMonth() = "JUN";
  g.InflatorPriorYearIndexMonth() = "JUN";
  // The values of 1.0 before the break belong to the old series; one of them in a result would
  // mean that the wrong part of the file was read.
  PutLines("indx1998.cpi", {"CPI", "COMMCODE JUN1998 DEC1998", "SAF      1.0     1.0", "NEW CPI SERIES",
                            "COMMCODE JUN1998 DEC1998", "SAF      150.0   160.0", "SAF11    151.0   161.0"});
  PutLines("indx1997.cpi", {"CPI", "COMMCODE JUN1997 DEC1997", "SAF11    1.0     1.0", "NEW CPI SERIES",
                            "COMMCODE JUN1997 DEC1997", "SAF      140.0   145.0"});
  Rows({"SAF", "SAF11"}, {2, 3});
  ASSERT_TRUE(LoadIndexes(run));
  // SAF11 has 161 for December 1998 but no new-series index for 1997, so its own value yields to
  // SAF's pair, 160 / 145. The June pair is replaced in the same way, 150 / 140.
  EXPECT_FLOAT_EQ(Index(2, 2), 160.0f);  // both years from SAF
  EXPECT_FLOAT_EQ(Index(1, 2), 145.0f);
  EXPECT_EQ(g.MissingIndexMarks(2), "SAF");
  EXPECT_FLOAT_EQ(g.InflatorCategoryIndex(2, 2), 150.0f);
  EXPECT_FLOAT_EQ(g.InflatorCategoryIndex(1, 2), 140.0f);
  EXPECT_EQ(g.InflatorMissingIndexMarks(2), "SAF");
  // Once filled, the row no longer counts as missing: flag 1 belongs to the regular index and flag
  // 4 to the inflator's.
  EXPECT_EQ(g.CategoryIndexFlags(1, 2), 0);
  EXPECT_EQ(g.CategoryIndexFlags(4, 2), 0);
}

TEST_F(IndexReading, InflatorMonthsReadIntoTheirOwnTables) {
  PpiRun();
  g.LayerPricingMethod = 5;
  // The setting is "JUNE" while the files' headers say JUN2016 and JUN2015, so the label must be
  // built from the first three letters.
  g.InflatorIndexMonth() = "JUNE";
  g.InflatorPriorYearIndexMonth() = "JUNE";
  g.InflatorIndexYear = 2016;
  g.InflatorPriorIndexYear = 2015;
  // Applies to both of the prior year's months: December gives 111 and not 110, June gives 108
  // where the plain file has 0.
  g.PriorYearIndexType() = "Final";
  PutLines("indx2016.ppi", IndexFile({"JUN2016", "DEC2016"}, {{"0111", {"118", "120"}}, {"0112", {"0", "130"}}}));
  PutLines("indx2015.ppi", IndexFile({"JUN2015", "DEC2015"}, {{"0111", {"0", "110"}}, {"0112", {"0", "125"}}}));
  PutLines("indx2015final.ppi", IndexFile({"JUN2015", "DEC2015"}, {{"0111", {"108", "111"}}, {"0112", {"0", "126"}}}));
  Rows({"0111", "0112"});
  ASSERT_TRUE(LoadIndexes(run));
  EXPECT_FLOAT_EQ(Index(1, 1), 111.0f);  // the prior year's Final file
  EXPECT_FLOAT_EQ(g.InflatorCategoryIndex(2, 1), 118.0f);
  EXPECT_FLOAT_EQ(g.InflatorCategoryIndex(1, 1), 108.0f);
  EXPECT_EQ(g.InflatorMissingIndexMarks(1), "");
  // The inflator marks have their own form: both years missing is "T P" here, where the regular
  // marks say "T4CP4C".
  EXPECT_EQ(g.InflatorMissingIndexMarks(2), "T P");
  EXPECT_EQ(g.CategoryIndexFlags(4, 2), 3);
  // The two kinds are judged apart: 0112 lacks its June indexes only, so its December mark and
  // flag stay clear.
  EXPECT_EQ(g.MissingIndexMarks(2), "");
  EXPECT_EQ(g.CategoryIndexFlags(1, 2), 0);
}

}  // namespace
}  // namespace tw
