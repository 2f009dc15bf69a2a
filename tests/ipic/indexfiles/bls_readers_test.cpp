/*
 * Checks the readers of BLS price data: index files, weights files and category lists for both PPI
 * and CPI. Most parser tests build a small text with fixed columns and hand its lines straight to
 * a reader, so expected values can be traced to the text. Others load the real fixtures and pin
 * known values, or damage a copy of one and require that opening it and checking it as a download
 * agree. The index readers find a value by the column of its month's header label, which is why so
 * many cases turn on headers, field widths and blanks. Each test builds its own input and shares
 * no state with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bls_sample_files.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/downloaded_file_check.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/error.h"
#include "platform/fs/fs.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

using test_support::MonthLabels;
using test_support::SampleCpiIndex;
using test_support::SamplePpiIndex;
using test_support::SampleRow;
using test_support::SampleTable;

std::string Fixture(const char* name) { return std::string(TW_FIXTURES_DIR) + "/bls/" + name; }

// Cuts the text with the plain splitter, so a test using it gives its lines to a parser directly,
// without going through SplitBlsLines or ReadBlsLines.
std::vector<String> Lines(const std::string& text) { return SplitLines(text); }

// A year of twelve values with only January and December chosen: eleven copies of 100.0, the first
// overwritten, then December appended. The filler lets a test tell a first or last column read
// correctly from one read a column off.
std::vector<std::string> Twelve(const char* first, const char* december) {
  std::vector<std::string> v(11, "100.0");
  v[0] = first;
  v.push_back(december);
  return v;
}

// Blanks are skipped even between digits, so " 12 9.4" gives 129.4, and reading stops at the first
// character that cannot continue the number, so "1.2.3" gives 1.2. Text with no leading number
// gives 0 and not an error. This leniency belongs to the bare conversion: a field "12 9.4" inside
// a file is refused, as a later test shows.
TEST(BlsFieldNumber, LenientLeadingNumber) {
  struct Case {
    const char* field;
    double value;
  } cases[] = {{"129.4  ", 129.4}, {" 12 9.4", 129.4}, {"-3.5x", -3.5}, {"", 0}, {"ABC", 0},
               {"1.2.3", 1.2},     {"  .5", 0.5},      {"+7", 7}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(BlsFieldNumber(c.field), c.value) << c.field;
}

// The code takes 12 columns and a blank follows, so January starts at 0-based column 13. A label
// of seven characters and its blank make eight columns a month, which puts December at 13 + 8 * 11
// = 101. The second code fills the whole code width, to show that it does not run into the first
// value.
TEST(BlsIndexFile, PpiYearWithTwelveLabelsEightColumnsApart) {
  const std::string text = SamplePpiIndex(2012, 12, {{"0111", Twelve("101.5", "127.2")},
                                                     {"011102030405", Twelve("99.9", "88.8")}});
  const BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), "indx2012.ppi");
  EXPECT_EQ(f.CodeWidth(), 12);
  EXPECT_EQ(f.EarliestPeriod(), "JAN2012");
  EXPECT_EQ(f.LatestPeriod(), "DEC2012");
  EXPECT_EQ(f.LatestLabel(), "DEC2012");
  ASSERT_TRUE(f.ColumnOf("DEC2012").has_value());
  EXPECT_EQ(*f.ColumnOf("DEC2012"), 13u + 8u * 11u);
  EXPECT_EQ(f.ValueWindow(IndexValueReader::Calculation, "DEC2012"), 7u);
  BlsIndexValue v = f.Read("0111", "DEC2012");
  EXPECT_TRUE(v.found);
  EXPECT_DOUBLE_EQ(v.value, 127.2);
  EXPECT_FALSE(v.corrupt);
  EXPECT_DOUBLE_EQ(f.Read("011102030405", "JAN2012").value, 99.9);
  // 0112 differs from 0111 only in its last digit, so a lookup that settled for a near code would
  // be caught here.
  EXPECT_FALSE(f.Read("0112", "JAN2012").found);
  // A month the header does not hold reads nothing.
  const std::string ten = SamplePpiIndex(2012, 10, {{"0111", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}});
  // Ten labels run from January to October, so the latest period has to come from the header and
  // not from the file's year. A month without a column is told apart from a code without a line by
  // monthMissing.
  const BlsIndexFile partial = BlsIndexFile::FromLines(Lines(ten), "indx2012.ppi");
  BlsIndexValue missing = partial.Read("0111", "NOV2012");
  EXPECT_TRUE(missing.monthMissing);
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(partial.LatestPeriod(), "OCT2012");
}

// A leading blank in a field marks the value as corrupt but does not stop it from being used: "
// 95.5" is flagged and still read as 95.5. The line for 0112 holds the same number without the
// blank, so the flag must come from the position and not from the value.
TEST(BlsIndexFile, RightJustifiedValueIsCorruptReportedOnceAndStillUsed) {
  std::vector<std::string> values = Twelve("100.0", " 95.5");  // December's field begins with a blank
  const std::string text = SamplePpiIndex(2012, 12, {{"0111", values}, {"0112", Twelve("100.0", "95.5")}});
  const BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), "indx2012.ppi");
  DialogScript script;
  // The script expects one box although the value is read and reported twice below.
  script.ExpectMsgBox("INDEX FILE CORRUPT!", TextMatch::Contains("There is a problem with the 0111 PPI code for DEC2012 !"),
                      vbOK, vbOKOnly);
  IndexCorruptReporter reporter;
  // The second pass repeats the same reads, so the file goes on flagging the value each time while
  // the reporter remembers what it has already shown. Passing it a clean value adds nothing to its
  // count.
  for (int pass = 0; pass < 2; ++pass) {
    BlsIndexValue v = f.Read("0111", "DEC2012");
    EXPECT_TRUE(v.corrupt);
    EXPECT_DOUBLE_EQ(v.value, 95.5);
    reporter.Report(v, "DEC2012");
    BlsIndexValue clean = f.Read("0112", "DEC2012");
    EXPECT_FALSE(clean.corrupt);
    reporter.Report(clean, "DEC2012");
  }
  EXPECT_EQ(reporter.Count(), 1u);
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  // Before 2000 a leading blank is no fault.
  const std::string old = SamplePpiIndex(1995, 12, {{"0111", values}}, true);
  EXPECT_FALSE(BlsIndexFile::FromLines(Lines(old), "indx95.ppi").Read("0111", "DEC95").corrupt);
}

// The value is longer than the window on purpose: the first six characters of "123.456" are
// "123.45", so the last digit is lost. A window of seven would give 123.456 and fail. The labels
// keep their two-digit year, while FileYear gives the full 1995.
TEST(BlsIndexFile, TwoDigitYearFileReadsSixCharacters) {
  std::vector<std::string> values(12, "123.456");
  const std::string text = SamplePpiIndex(1995, 12, {{"0111", values}}, true);
  const BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), "indx95.ppi");
  EXPECT_EQ(f.EarliestPeriod(), "JAN95");
  EXPECT_EQ(f.LatestLabel(), "DEC95");
  EXPECT_EQ(f.FileYear(), 1995);
  EXPECT_EQ(f.ValueWindow(IndexValueReader::Calculation, "JAN95"), 6u);
  EXPECT_DOUBLE_EQ(f.Read("0111", "JAN95").value, 123.45);
}

// The calculation and the history builder may read different numbers of characters from the same
// field, so a long value can differ between them: with six characters 250.255 becomes 250.25, with
// eight it stays whole. For the CPI years tried here the calculation's window is 8 throughout,
// while the history builder's is 6 for 1997 and 2005 and 8 for 2008. Widening one reader to match
// the other would change its results.
TEST(BlsIndexFile, ValueWindowsOfBothReaders) {
  struct Case {
    const char* name;
    int year;
    bool cpi;
    std::size_t calculation;
    std::size_t history;
  } cases[] = {{"indx2012.ppi", 2012, false, 7, 6}, {"indx95.ppi", 1995, false, 6, 6},
               {"indx2008.cpi", 2008, true, 8, 8},  {"indx2005.cpi", 2005, true, 8, 6},
               {"indx97.cpi", 1997, true, 8, 6}};
  for (const Case& c : cases) {
    const std::string text = c.cpi ? SampleCpiIndex(c.year, 12, {{"SA0", std::vector<std::string>(12, "1.5")}}, {})
                                   : SamplePpiIndex(c.year, 12, {{"01", std::vector<std::string>(12, "1.5")}}, c.year < 2000);
    const BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), c.name);
    const String label = f.EarliestPeriod();
    EXPECT_EQ(f.ValueWindow(IndexValueReader::Calculation, label), c.calculation) << c.name;
    EXPECT_EQ(f.ValueWindow(IndexValueReader::HistoryBuilder, label), c.history) << c.name;
  }
}

// The sample puts SEFA01 in both sections with different values, SAF only in the old one and SA0
// only in the new one. Each read below therefore shows which section answered.
TEST(BlsIndexFile, CpiOldSeriesStopsAtNewCpiNewSeriesUsesFirstHeaderColumns) {
  const std::string text = SampleCpiIndex(2016, 12, {{"SEFA01", std::vector<std::string>(12, "240.100")},
                                                     {"SAF", std::vector<std::string>(12, "200.000")}},
                                          {{"SA0", std::vector<std::string>(12, "241.500")},
                                           {"SEFA01", std::vector<std::string>(12, "250.250")}});
  BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), "indx2016.cpi");
  EXPECT_TRUE(f.HasNewSeries());
  EXPECT_EQ(f.CodeWidth(), 8);
  EXPECT_DOUBLE_EQ(f.Read("SEFA01", "MAR2016", CpiSeries::Old).value, 240.1);
  EXPECT_FALSE(f.Read("SA0", "MAR2016", CpiSeries::Old).found);  // old series stops at NEW CPI
  EXPECT_DOUBLE_EQ(f.Read("SA0", "MAR2016", CpiSeries::New).value, 241.5);
  EXPECT_DOUBLE_EQ(f.Read("SEFA01", "MAR2016", CpiSeries::New).value, 250.25);  // the new code wins
  EXPECT_DOUBLE_EQ(f.Read("SAF", "MAR2016", CpiSeries::New).value, 200.0);      // both sections compared
  EXPECT_EQ(f.LatestLabel(CpiSeries::New), "DEC2016");
  // Codes lists just the codes of the new section. SAF is left out, although a new-series Read
  // finds it by falling back to the old section.
  EXPECT_EQ(f.Codes(CpiSeries::New), (std::vector<String>{"SA0", "SEFA01"}));
}

// The third text holds a month label, but on a line without the COMMCODE marker, so it is not
// taken as a header. With no header there are no labels, the latest period is an empty string and
// a read reports the month as missing without throwing.
TEST(BlsIndexFile, FilesWithoutHeaderHaveNoLabels) {
  for (const char* text : {"", "TITLE ONLY\r\n", "TITLE\r\nNO MARKER HERE JAN2012\r\n0111 100\r\n"}) {
    const BlsIndexFile f = BlsIndexFile::FromLines(Lines(text), "indx2012.ppi");
    EXPECT_TRUE(f.Labels().empty());
    EXPECT_EQ(f.LatestPeriod(), "");
    EXPECT_TRUE(f.Read("0111", "JAN2012").monthMissing);
  }
}

TEST(CategoryList, CpiRowsListsLevelsAndSections) {
  // Fields are found by column, counted from 0: row number at 0, code at 4, list number at 13,
  // level at 15, recoding at 17 and name at 41. Padding the recoding to 23 characters, with one
  // blank after it, is what brings the name to 41.
  std::string row12 = "12  SEFA01   1 2 " + test_support::PadTo("3+4", 23) + " Flour & prepared flour mixes";
  const std::string text = "CPI CATEGORY LIST MORVAL\r\nROW CODE     L V RECODING NAME\r\n" + row12 +
                           "\r\nFOOTNOTE 12 letters first\r\n\r\nNEW CPI INDEX - NEW ITEMS\r\n"
                           "101 SAF      0 0                         FOOD & BEVERAGES\r\n";
  const CpiCategoryList list = ReadCpiCategoryList(Lines(text));
  EXPECT_TRUE(list.customerList);
  // One row is expected, so the footnote line is passed over even though it has a number in it.
  // Stopping here also keeps the [0] below from reading an empty list.
  ASSERT_EQ(list.oldSeries.size(), 1u);
  const CpiCategoryRow& r = list.oldSeries[0];
  EXPECT_EQ(r.row, 12);
  EXPECT_EQ(r.code, "SEFA01");
  EXPECT_EQ(r.listNumber, 1);
  EXPECT_EQ(r.level, 2);
  EXPECT_EQ(r.recoding, "3+4");
  EXPECT_EQ(r.name, "Flour & prepared flour mixes");
  // The row after the NEW CPI line goes to the new list and not to the end of the old one.
  ASSERT_EQ(list.newSeries.size(), 1u);
  EXPECT_EQ(list.newSeries[0].row, 101);
  EXPECT_EQ(list.newSeries[0].listNumber, 0);
  EXPECT_EQ(list.newSeries[0].name, "FOOD & BEVERAGES");
  EXPECT_FALSE(ReadCpiCategoryList(Lines("CPI LIST\r\nHEADER\r\n")).customerList);
}

TEST(CategoryList, PpiSections) {
  std::string text = "PPI LIST\r\nCOMMCODE____ COMMODITY NAME\r\n01           Farm products\r\n"
                     "011102       Other fruits\r\n\r\nTABLE 5 CATEGORIES\r\n";
  // Eleven entries are written, codes 1010 to 1020, one more than the ten the reader is expected
  // to keep.
  for (int i = 0; i < 11; ++i) text += "10" + std::to_string(10 + i) + "         Table entry " + std::to_string(i) + "\r\n";
  text += "DISCONTINUED PPI CATEGORIES (OLD CODE / DATE / REPLACEMENT)\r\n"
          "01110209      4/2017  011102 011103\r\n"
          "RECODED PPI CATEGORIES\r\n"
          "02220000     12/2016  0222\r\n";
  const PpiCategoryList list = ReadPpiCategoryList(Lines(text));
  EXPECT_EQ(list.codeWidth, 12);
  ASSERT_EQ(list.mainList.size(), 2u);
  EXPECT_EQ(list.mainList[1].code, "011102");
  EXPECT_EQ(list.mainList[1].name, "Other fruits");
  // The eleventh entry, 1020, is dropped, and the DISCONTINUED section after it must still be
  // found.
  EXPECT_EQ(list.table5.size(), 10u);
  EXPECT_EQ(list.table5[0].code, "1010");
  ASSERT_EQ(list.discontinued.size(), 1u);
  EXPECT_EQ(list.discontinued[0].code, "01110209");
  // The date is right-aligned in its columns, so "4/2017" has one blank more before it than
  // "12/2016". The blank is trimmed away.
  EXPECT_EQ(list.discontinued[0].date, "4/2017");
  // A code can be replaced by several others. They stay together as one text, separated by a
  // blank, and are not split into a list.
  EXPECT_EQ(list.discontinued[0].replacement, "011102 011103");
  ASSERT_EQ(list.recoded.size(), 1u);
  EXPECT_EQ(list.recoded[0].date, "12/2016");
  EXPECT_EQ(list.recoded[0].replacement, "0222");
  // This list gathers the old codes of both sections, discontinued first and recoded after, while
  // the detailed entries are kept apart.
  EXPECT_EQ(list.discontinuedCodes, (std::vector<String>{"01110209", "02220000"}));
  EXPECT_FALSE(list.olderList);

  // "DISCONTIN" without "/": an older list; its entries are not taken by the data screen,
  // the calculation still reads the codes.
  const std::string older = "PPI LIST\r\nCOMMCODE____ NAME\r\n01           Farm\r\nDISCONTINUED CODES\r\n"
                            "01110209      4/2017  011102\r\n";
  const PpiCategoryList o = ReadPpiCategoryList(Lines(older));
  EXPECT_TRUE(o.olderList);
  EXPECT_TRUE(o.discontinued.empty());
  EXPECT_EQ(o.discontinuedCodes, (std::vector<String>{"01110209"}));
}

// The rows leave a different year blank for each code, so one file covers a blank with a column to
// its right and a blank in the last column.
TEST(BlsWeightsFile, ColumnChoiceAndBlankWeights) {
  const std::string text = "WEIGHTS (SAMPLE)\r\n" +
                           SampleTable("COMMCODE____", {" DEC10", " DEC11", " DEC12"},
                                       {{"00000000", {" 100.0", " 100.0", " 100.0"}},
                                        {"0111", {" 1.500", "", " 1.7500"}},  // the next field used to its end
                                        {"0112", {" 2.000", " 2.100", ""}}},
                                       13);
  const BlsWeightsFile f = BlsWeightsFile::FromLines(Lines(text), "blswts.ppi");
  EXPECT_EQ(f.CodeWidth(), 12);
  struct Case {
    int wanted;
    int year;
    bool exact;
  } cases[] = {{2014, 2012, false}, {2008, 2010, false}, {2011, 2011, true}, {2012, 2012, true}};
  // A year outside the columns gets the nearest end: 2014 takes 2012 and 2008 takes 2010, both
  // marked as not exact. A year that has its own column is exact.
  for (const Case& c : cases) {
    const BlsWeightsColumn col = f.ChooseColumn(c.wanted);
    EXPECT_EQ(col.year, c.year) << c.wanted;
    EXPECT_EQ(col.exact, c.exact) << c.wanted;
  }
  // 0111 has no weight for 2011, so the value of the next column, 1.75 for 2012, is used and
  // marked as coming from another year. 0112 has its own 2.1 for 2011 and carries no mark.
  const BlsWeightsColumn dec11 = f.ChooseColumn(2011);
  BlsWeight w = f.WeightOf("0111", dec11);
  EXPECT_TRUE(w.fromOtherYear);
  EXPECT_DOUBLE_EQ(w.value, 1.75);
  w = f.WeightOf("0112", dec11);
  EXPECT_FALSE(w.fromOtherYear);
  EXPECT_DOUBLE_EQ(w.value, 2.1);
  // A blank last column has nothing to its right: no weight, no flag.
  w = f.WeightOf("0112", f.ChooseColumn(2012));
  EXPECT_DOUBLE_EQ(w.value, 0);
  EXPECT_FALSE(w.fromOtherYear);
  EXPECT_DOUBLE_EQ(f.AllItemsWeight("00000000", f.ChooseColumn(2011)), 100.0);
  EXPECT_FALSE(f.WeightOf("0999", dec11).found);
}

// The real BLS files of the test data, a few values each checked against their sources.
TEST(BlsRealFiles, EveryFileReads) {
  // The exact values catch a column or code mix-up that the made-up samples might share with the
  // reader, and the counts further down catch a section that ends too early or runs on into the
  // next.
  const BlsIndexFile p15 = BlsIndexFile::Load(Fixture("indx2015.ppi"));
  EXPECT_DOUBLE_EQ(p15.Read("011102", "JAN2015").value, 109.3);
  EXPECT_DOUBLE_EQ(p15.Read("011102", "DEC2015").value, 119.8);
  const BlsIndexFile p16 = BlsIndexFile::Load(Fixture("indx2016.ppi"));
  EXPECT_EQ(p16.CodeWidth(), 12);
  EXPECT_DOUBLE_EQ(p16.Read("011102", "JAN2016").value, 129.4);
  EXPECT_DOUBLE_EQ(p16.Read("011301", "DEC2016").value, 191.3);
  EXPECT_EQ(p16.Codes().size(), 260u);
  const BlsIndexFile p17 = BlsIndexFile::Load(Fixture("indx2017.ppi"));
  EXPECT_EQ(p17.LatestPeriod(), "OCT2017");
  EXPECT_DOUBLE_EQ(p17.Read("011102", "APR2017").value, 155.9);
  // The file ends in October 2017, so November is a missing month and not a value of 0.
  EXPECT_TRUE(p17.Read("011102", "NOV2017").monthMissing);

  const BlsIndexFile c15 = BlsIndexFile::Load(Fixture("indx2015.cpi"));
  EXPECT_DOUBLE_EQ(c15.Read("SEFA01", "JAN2015", CpiSeries::Old).value, 250.05);
  EXPECT_DOUBLE_EQ(c15.Read("SA0", "DEC2015", CpiSeries::New).value, 236.525);
  const BlsIndexFile c16 = BlsIndexFile::Load(Fixture("indx2016.cpi"));
  EXPECT_DOUBLE_EQ(c16.Read("SEFA01", "DEC2016", CpiSeries::Old).value, 238.413);
  const BlsIndexFile c17 = BlsIndexFile::Load(Fixture("indx2017.cpi"));
  EXPECT_TRUE(c17.HasNewSeries());
  EXPECT_DOUBLE_EQ(c17.Read("SA0", "JAN2017", CpiSeries::New).value, 242.839);
  EXPECT_DOUBLE_EQ(c17.Read("SEFA01", "OCT2017", CpiSeries::Old).value, 237.751);
  EXPECT_EQ(c17.LatestLabel(CpiSeries::New), "OCT2017");

  const PpiCategoryList pl = ReadPpiCategoryList(ReadBlsLines(Fixture("catname.ppi")));
  EXPECT_EQ(pl.codeWidth, 12);
  EXPECT_EQ(pl.mainList.size(), 419u);
  EXPECT_EQ(pl.mainList[0].code, "01");
  EXPECT_EQ(pl.mainList[0].name, "Farm products");
  EXPECT_EQ(pl.table5.size(), 10u);
  EXPECT_EQ(pl.table5[0].name, "Iron ores");
  EXPECT_EQ(pl.discontinued.size(), 37u);
  EXPECT_EQ(pl.discontinued[0].code, "01110209");
  EXPECT_EQ(pl.discontinued[0].date, "4/2017");
  EXPECT_EQ(pl.discontinued[0].replacement, "011102");
  EXPECT_TRUE(pl.recoded.empty());

  const CpiCategoryList cl = ReadCpiCategoryList(ReadBlsLines(Fixture("catname.cpi")));
  // Checked with ASSERT because front and back must not be called on an empty list.
  ASSERT_FALSE(cl.oldSeries.empty());
  EXPECT_EQ(cl.oldSeries.front().row, 1);
  EXPECT_EQ(cl.oldSeries.front().name, "FOOD & BEVERAGES");
  EXPECT_EQ(cl.oldSeries.back().row, 89);
  ASSERT_FALSE(cl.newSeries.empty());
  // New-series rows are numbered from 101, above the last old row, 89, so a row number alone tells
  // the two sections apart in this list.
  EXPECT_EQ(cl.newSeries.front().row, 101);
  EXPECT_EQ(cl.newSeries.front().recoding, "102");
  EXPECT_EQ(cl.newSeries.back().row, 295);

  const BlsWeightsFile wp = BlsWeightsFile::Load(Fixture("blswts.ppi"));
  const BlsWeightsColumn dec15 = wp.ChooseColumn(2015);
  EXPECT_TRUE(dec15.exact);
  EXPECT_DOUBLE_EQ(wp.WeightOf("011102", dec15).value, 1.35);
  EXPECT_DOUBLE_EQ(wp.AllItemsWeight("00000000", dec15), 100.0);
  // The last column is 2016, so a later year falls back to it.
  EXPECT_EQ(wp.ChooseColumn(2020).year, 2016);
  const BlsWeightsFile wc = BlsWeightsFile::Load(Fixture("blswts.cpi"));
  EXPECT_TRUE(wc.HasNewSeries());
  EXPECT_DOUBLE_EQ(wc.WeightOf("SEFA01", wc.ChooseColumn(2016)).value, 0.039);
  EXPECT_DOUBLE_EQ(wc.WeightOf("SAF", wc.ChooseColumn(2014, CpiSeries::New), CpiSeries::New).value, 15.16);
}

// One value field of a real file spelt in turn as each text below, read by every reader of a
// value (an index file's old and new sections, a weights file's weight and its all-items
// line) both as the program opens the file and as the check of a downloaded file reads it: a
// number or a missing value is taken, a field mixing digits with other characters refuses
// the file whole, naming the file, the line and the text.
TEST(BlsValueFields, DamagedFieldRefusesTheFileNamingFileLineAndText) {
  // A field without any digit, such as "", "-" or "-.", counts as a missing value and reads as 0.
  // Once a digit is present, any character that does not fit a number refuses the file, including
  // the letter O in "1O5.2" and the comma in "1,234.5".
  struct Spelling {
    const char* text;
    bool taken;
    double value;
  } const spellings[] = {
      {"105.2", true, 105.2},   {" .5", true, 0.5},       {"", true, 0},           {"-", true, 0},
      {"1O5.2", false, 0},      {"1,234.5", false, 0},    {"105.2x", false, 0},    {"12 9.4", false, 0},
      {"1.2.3", false, 0},      {"+7", true, 7},          {"10-5", false, 0},      {"-.", true, 0},
  };
  enum class Reads { Index, NewCpi, Weight, AllItems };
  // One place where a value is read: the fixture, the line and columns to overwrite, and the
  // reader to use. Column and width must match the fixture's layout, or the damage lands beside
  // the field being read.
  struct Road {
    const char* file;
    const char* lineStart;  // the line, found after `after`
    const char* after;
    std::size_t column;     // 0-based column of the field
    std::size_t width;      // characters replaced
    Reads reads;
    const char* code;
    const char* label;      // the index month ("" for a weights file: its year 2016 is read)
  } const roads[] = {
      {"indx2016.ppi", "011303 ", "", 13, 7, Reads::Index, "011303", "JAN2016"},
      {"indx2016.cpi", "SA0 ", "NEW CPI", 9, 8, Reads::NewCpi, "SA0", "JAN2016"},
      {"blswts.ppi", "011102 ", "", 30, 5, Reads::Weight, "011102", ""},
      {"blswts.cpi", "SA0 ", "", 26, 5, Reads::AllItems, "SA0", ""},
  };
  const testing::TempDir temp;
  for (const Road& road : roads) {
    const std::string real = ReadFileBytes(Fixture(road.file));
    // An empty text is found at position 0, so those searches start at the top of the file. For
    // the CPI index, starting at NEW CPI picks the SA0 line of the new section.
    const std::size_t section = real.find(road.after);
    // Searching with the line break in front matches the code only at the start of a line, and the
    // + 2 steps over the CR LF. The fixtures must therefore keep their CR LF line ends.
    const std::size_t lineAt = real.find(std::string("\r\n") + road.lineStart, section) + 2;
    // Line numbers count from 1, so the number is the line feeds before the line plus one.
    const std::size_t lineNumber = static_cast<std::size_t>(std::count(real.begin(), real.begin() + lineAt, '\n')) + 1;
    // The copy keeps the real file's name, which the refusal has to mention, and sits in the
    // temporary folder so the fixture is never written to.
    const String path = (std::filesystem::path(temp.path()) / road.file).string();
    for (const Spelling& s : spellings) {
      SCOPED_TRACE(std::string(road.file) + " \"" + s.text + "\"");
      std::string bytes = real;
      std::string field = s.text;
      // Short texts are filled with blanks, so no old digit survives and the columns to the right
      // stay in place: " .5" in a field of seven gets four blanks. A text longer than the field is
      // not cut, and pushes the rest of its line to the right.
      if (field.size() < road.width) field.resize(road.width, ' ');
      bytes.replace(lineAt + road.column, road.width, field);
      {
        // The inner block closes the stream before the file is opened for reading, so its buffer
        // is on disk by then. Binary mode keeps the CR LF pairs as they are.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
      }
      // The check gets the bytes and the bare name, and returns its finding as a text, empty when
      // there is none. The readers below throw instead, and the two must agree for each spelling.
      const String fault = DownloadedFileFault(bytes, road.file);
      try {
        double value = 0;
        const Integer year = 2016;
        switch (road.reads) {
          case Reads::Index:
            value = BlsIndexFile::Load(path).Read(road.code, road.label).value;
            break;
          case Reads::NewCpi:
            value = BlsIndexFile::Load(path).Read(road.code, road.label, CpiSeries::New).value;
            break;
          case Reads::Weight: {
            const BlsWeightsFile w = BlsWeightsFile::Load(path);
            value = w.WeightOf(road.code, w.ChooseColumn(year)).value;
            break;
          }
          case Reads::AllItems: {
            const BlsWeightsFile w = BlsWeightsFile::Load(path);
            value = w.AllItemsWeight(road.code, w.ChooseColumn(year));
            break;
          }
        }
        // Reached only when the reader accepted the file, so a spelling marked as refused fails
        // here and the message shows what it was read as.
        EXPECT_TRUE(s.taken) << "a damaged field was read as " << value;
        EXPECT_DOUBLE_EQ(value, s.value);
        EXPECT_EQ(fault, "");
      } catch (const BasicError& e) {
        EXPECT_FALSE(s.taken) << e.Description();
        EXPECT_EQ(e.Number(), kDamagedBlsFileError);
        // Only the first five characters are compared, because the weights fields are five columns
        // wide and cannot show all of a longer text: "1,234.5" is looked for as "1,234". The
        // closing quote is left out for the same reason.
        const std::string named = "line " + std::to_string(lineNumber) + " holds \"" + std::string(s.text).substr(0, 5);
        for (const std::string& text : {std::string(e.Description()), std::string(fault)}) {
          EXPECT_NE(text.find(road.file), std::string::npos) << text;
          EXPECT_NE(text.find(named), std::string::npos) << text;
        }
        // Only the error from opening the file can name the full path, since the check was given
        // no folder.
        EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
      }
    }
  }
}

// A marker is found anywhere in a line in any case of its letters, and only there: an
// accented letter is no ASCII letter, and a marker of the Western European set is compared
// in that set's capitals.
TEST(BlsMarkers, FoundInAnyCaseAndOnlyThere) {
  // The line is raised to capitals but the marker is not, so a marker has to be passed in
  // capitals: "new cpi" is not found even in an identical line. In the Western European set byte
  // E9 becomes C9, which matches the accented capital but never a plain E. An empty marker is
  // found in any line.
  struct Case {
    const char* line;
    const char* marker;
    bool found;
  } const cases[] = {
      {"NEW CPI SERIES", "NEW CPI", true},      {"The new Cpi series", "NEW CPI", true},
      {"commcode____ jan2016", "COMMCODE", true}, {"COMMCOD JAN2016", "COMMCODE", false},
      {"DISCONTINUED", "DISCONTIN", true},      {"caf\xE9", "CAFE", false},
      {"caf\xE9", "CAF\xC9", true},             {"", "NEW CPI", false},
      {"any line", "", true},                   {"new cpi", "new cpi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.marker);
    EXPECT_EQ(LineHasMarker(c.line, c.marker), c.found);
  }
}

// A page header repeated among the codes of an index file is no line of values: the file
// reads, and a damaged value on a code line after it still refuses the file, naming its line.
TEST(BlsValueFields, RepeatedHeaderAmongTheCodesIsNoLineOfValues) {
  struct Case {
    const char* value;  // FEB2016 of the code line after the repeated header
    const char* refusal;  // "" when the file reads
  } const cases[] = {{"104.0", ""}, {"1O4.0", "line 5 holds \"1O4.0\" as the value for FEB2016"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string text = std::string("PPI INDEXES\r\nCOMMCODE____ JAN2016 FEB2016\r\n011303       101.5   102.5\r\n") +
                             "COMMCODE____ JAN2016 FEB2016\r\n011304       103.0   " + c.value + "\r\n";
    try {
      const BlsIndexFile f = BlsIndexFile::FromLines(SplitLines(text), "indx2016.ppi");
      // Getting past FromLines is right only for the sound file: the refusal has to come while the
      // lines are taken in, before a value is asked for.
      EXPECT_EQ(std::string(c.refusal), "");
      EXPECT_DOUBLE_EQ(f.Read("011303", "FEB2016").value, 102.5);
      EXPECT_DOUBLE_EQ(f.Read("011304", "FEB2016").value, 104.0);
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kDamagedBlsFileError);
      EXPECT_NE(std::string(c.refusal), "");
      EXPECT_NE(e.Description().find(c.refusal), std::string::npos) << e.Description();
    }
  }
}

// A CPI category list's row number, list number and level: a number (or a blank) is taken,
// a damaged one refuses the list naming the line and the text, where the calculation's start
// and the check of a downloaded list read it.
TEST(BlsValueFields, DamagedCategoryRowNumbersRefuseTheList) {
  // Columns are counted from 0 here but from 1 in the messages, so column 13 is reported as column
  // 14 and 15 as 16. The row number may stand anywhere in its four columns, and is quoted without
  // its blanks.
  struct Case {
    std::size_t column;
    const char* text;
    const char* fault;  // "" when taken
  } const cases[] = {
      {0, "6   ", ""},
      {0, "  6 ", ""},
      {0, "6O  ", "line 8 holds the row number \"6O\", which is not a number"},
      {0, "6,0 ", "line 8 holds the row number \"6,0\", which is not a number"},
      {13, "3", ""},
      {13, "O", "line 8 holds the list number \"O\" in column 14, which is not a digit"},
      {15, "x", "line 8 holds the level \"x\" in column 16, which is not a digit"},
  };
  const std::string real = ReadFileBytes(Fixture("catname.cpi"));
  const std::size_t lineAt = real.find("\r\n6   SEFA01") + 2;  // line 8
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string bytes = real;
    // Each text is as long as the characters it replaces, so the rest of the line stays in its
    // columns and only the one field is damaged.
    bytes.replace(lineAt + c.column, std::string(c.text).size(), c.text);
    // Both give the fault as a text, and it must be the same word for word, with no file name in
    // it.
    EXPECT_EQ(CpiCategoryRowsFault(SplitLines(bytes)), c.fault);
    EXPECT_EQ(DownloadedFileFault(bytes, "catname.cpi"), c.fault);
  }
}

TEST(BlsRealFiles, OversizedFileIsRefusedWhole) {
  // One byte over the limit, the smallest size that must be refused.
  const std::string big(kMaxBlsFileBytes + 1, 'x');
  try {
    SplitBlsLines(big, "indx2012.ppi");
    FAIL() << "no error";
  } catch (const BasicError& e) {
    EXPECT_NE(std::string(e.what()).find("indx2012.ppi"), std::string::npos);
  }
}

// Damaged files are refused whole, naming the file and the line, by every way a BLS file is
// read: the lines of a file, an index file and a weights file.
TEST(BlsHostileFiles, RefusedWholeNamingFileAndLine) {
  // The loop runs up to and including the limit, so the header holds one label too many.
  std::string manyLabels = "PPI\r\nCOMMCODE____";
  for (std::size_t i = 0; i <= kMaxBlsHeaderLabels; ++i) manyLabels += " JAN2016";
  manyLabels += "\r\n01           100.0\r\n";
  std::string manyYears = "CPI WEIGHTS\r\nCOMMCODE  DEC14\r\nSA0       100.0\r\nNEW CPI\r\nCOMMCODE ";
  for (std::size_t i = 0; i <= kMaxBlsHeaderLabels; ++i) manyYears += " 2014";
  manyYears += "\r\n";
  // A byte order mark, then each character followed by a zero byte, as in little-endian UTF-16.
  // The braces matter: they make a string of the two characters, where parentheses would mean a
  // repeat count and a character.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("PPI\r\nCOMMCODE____ JAN2012\r\n")) utf16 += std::string{c, '\0'};
  enum class Reader { Lines, Index, Weights };
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    Reader reader;
    const char* line;
  };
  const Case cases[] = {
      {"NULs for blanks", "indx2012.ppi",
       std::string("PPI\r\nCOMMCODE____\0JAN2012\r\n01\0\0\0100.0\r\n", 32), Reader::Index, "line 2 "},
      {"UTF-16 with a mark", "indx2012.ppi", utf16, Reader::Index, "line 1 "},
      {"binary bytes", "catname.ppi", "PPI\r\nCOMMCODE____ NAME\r\n01\x01\x02\x03 Farm\r\n", Reader::Lines, "line 3 "},
      {"only NULs", "dates.bls", std::string(512, '\0'), Reader::Lines, "line 1 "},
      {"a header of too many labels", "indx2016.ppi", manyLabels, Reader::Index, "line 2,"},
      {"a new-series header of too many years", "blswts.cpi", manyYears, Reader::Weights, "line 5,"},
  };
  const testing::TempDir temp;
  const std::filesystem::path folder = temp.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = (folder / c.file).string();
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    try {
      switch (c.reader) {
        case Reader::Lines:
          ReadBlsLines(path);
          break;
        case Reader::Index:
          BlsIndexFile::Load(path);
          break;
        case Reader::Weights:
          BlsWeightsFile::Load(path);
          break;
      }
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kDamagedBlsFileError);
      EXPECT_NE(e.Description().find(path), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find(c.line), std::string::npos) << e.Description();
    }
  }
  // A header at the bound still reads.
  std::string atBound = "PPI\r\nCOMMCODE____";
  // Counting from 1 and stopping before the limit writes one label fewer than the constant, which
  // is the number expected below.
  for (std::size_t i = 1; i < kMaxBlsHeaderLabels; ++i) atBound += " JAN2016";
  EXPECT_EQ(BlsIndexFile::FromLines(Lines(atBound), "indx2016.ppi").Labels().size(), kMaxBlsHeaderLabels - 1);
}

}  // namespace
}  // namespace tw
