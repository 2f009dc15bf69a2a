// The index month and file choice, the category list's first pass and bounds, the PPI
// code tree, and the category rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "driver_test_support.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/fs/path.h"

namespace tw {
namespace {

using test_support::CpiLine;
using test_support::IpicDriverTest;
using test_support::PpiLine;

TEST(IndexFileNames, FinalOnlyForPpiRuns) {
  EXPECT_EQ(FourDigitIndexFileName(2016, "Final", ".ppi"), "indx2016Final.ppi");
  EXPECT_EQ(FourDigitIndexFileName(2016, "Final", ".cpi"), "indx2016.cpi");
  EXPECT_EQ(FourDigitIndexFileName(2016, "final", ".ppi"), "indx2016.ppi");
  EXPECT_EQ(FourDigitIndexFileName(2016, "Preliminary", ".ppi"), "indx2016.ppi");
  EXPECT_EQ(TwoDigitIndexFileName(1998, ".cpi"), "indx98.cpi");
  // With the first argument 1, turning the other two from 0 to 1 changes .cpi into .ppi. With the
  // first argument 0 there is no extension, even though the second is 1.
  EXPECT_EQ(IndexFileExtension(1, 0, 0), ".cpi");
  EXPECT_EQ(IndexFileExtension(1, 1, 1), ".ppi");
  EXPECT_EQ(IndexFileExtension(0, 1, 0), "");
  // The last argument is the number of year digits in the label: 4 gives DEC2016 and 2 gives
  // DEC98. Leading blanks are dropped and the month is cut to three letters, so a full month name
  // and its abbreviation lead to the same label.
  EXPECT_EQ(IndexMonthLabelOf("  DECEMBER", 2016, 4), "DEC2016");
  EXPECT_EQ(IndexMonthLabelOf("DEC", 1998, 2), "DEC98");
}

// A CPI index file whose header runs from January to `lastMonth`.
std::vector<std::string> CpiIndexFile(int year, int lastMonth) {
  // The table has twelve entries, so lastMonth has to stay within 0 to 12. With 6 the header runs
  // from JAN to JUN, and any later month counts as not published.
  static const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::string header = "COMMCODE";
  for (int m = 0; m < lastMonth; ++m) header += " " + std::string(months[m]) + std::to_string(year);
  // The same header stands before and after the NEW CPI SERIES line, with 100.0 for SA0 in the
  // first part and 101.0 in the second, so each series has a header and a value of its own.
  return {"CPI-U " + std::to_string(year), header, "SA0      100.0", "NEW CPI SERIES", header, "SA0      101.0"};
}

// Sets up a CPI run of the new series for index year 2016 against 2015. The tests write small
// index files, script the user's answers in host_, call SelectIndexFiles directly and then read
// back the months, years and status it left in g.
class IndexMonthChoice : public IpicDriverTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first so that the values assigned below are the ones in force
    // when a test body starts.
    IpicDriverTest::SetUp();
    g.CpiInUse = 1;
    g.NewCpiSeries = 1;
    g.IndexYear = 2016;
    g.PriorIndexYear = 2015;
    // These keep the index months as set-up leaves them. The inflator test hands them to
    // RestoreIndexMonths after its run has changed the current ones.
    g.SavedIndexMonth = g.IndexMonth();
    g.SavedPriorIndexMonth = g.PriorYearIndexMonth();
    run.SavedIndexYear = 2016;
    // The snapshot of the settings is taken after the assignments above, so whatever it carries of
    // them is already in place.
    run.SettingsAtStart = IpicSettingsAtStart{IpicSettings(g), g.TenPercentPools, g.CategoryPoolNumber};
    run.CompanyPoolCount = g.PoolCount;
  }
  IpicRunContext run;
};

// The file holds all twelve months of 2016, so the index month is found and the choice goes
// through with neither a message nor a box. No answer is scripted, because none should be asked
// for.
TEST_F(IndexMonthChoice, MonthInTheFileAsksNothing) {
  PutLines("indx2016.cpi", CpiIndexFile(2016, 12), "prog/bls");
  g.CurrentYearIndexType() = "Final";  // no Final file for CPI: the year's own file is the one
  EXPECT_TRUE(SelectIndexFiles(run));
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(g.IndexYear, 2016);
  EXPECT_EQ(g.IndexMonthLabel, "DEC2016");
  // The name is searched rather than compared whole because it carries the folder in which the
  // file was found.
  EXPECT_NE(g.IndexFileName.find("indx2016.cpi"), String::npos);
}

// The file ends in June while both settings ask for December. Answer "0" moves only the index
// month to JUN, "1" moves the prior month there too, and "2" and "3" leave both at DECEMBER and
// abandon the run.
TEST_F(IndexMonthChoice, LatestMonthOfferedWhenTheMonthIsNotPublished) {
  // The months here are the settings expected after the call. The status does double duty: it also
  // decides the expected return value and which of the closing checks apply.
  struct Case {
    const char* answer;
    const char* index;
    const char* prior;
    Integer status;
  };
  for (const Case& c : {Case{"0", "JUN", "DECEMBER", IpicRunNoEarlyEnd}, Case{"1", "JUN", "JUN", IpicRunNoEarlyEnd},
                        Case{"2", "DECEMBER", "DECEMBER", IpicRunAbandoned},
                        Case{"3", "DECEMBER", "DECEMBER", IpicRunAbandoned}}) {
    // Every pass writes its whole starting state again, because the case before it may have
    // replaced the months, the status and the cost complement settings.
    PutLines("indx2016.cpi", CpiIndexFile(2016, 6), "prog/bls");
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.IpicYear = 2016;
    g.IpicStatus = IpicRunNoEarlyEnd;
    // Cleared so that the 1 expected after a run that goes on can come only from this pass's call.
    g.RunFlags(12) = 0;
    g.CostCompsApplied = 1;
    g.CostComplementsRequired() = 1;
    host_.messages.clear();
    host_.boxes.clear();
    host_.screens.clear();
    // Two queues feed the two questions: vbYes answers the cost complement message, and the case's
    // answer picks the button of the index month box.
    host_.answers = {vbYes};
    host_.boxAnswers = {c.answer};
    EXPECT_EQ(SelectIndexFiles(run), c.status == IpicRunNoEarlyEnd) << c.answer;
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].title, "Apply Cost Complements?");
    EXPECT_EQ(host_.messages[0].buttons, 260);
    ASSERT_EQ(host_.boxes.size(), 1u);
    const CustomMsgBoxRequest& box = host_.boxes[0];
    // The file named with one separator throughout (the search order joins "\\bls\\").
    EXPECT_EQ(box.title, "Indexes not found in " + NormalizeSeparators(g.IndexFileName));
    EXPECT_EQ(box.title.find('\\'), String::npos) << box.title;
    EXPECT_NE(box.title.find("/bls/indx2016.cpi"), String::npos) << box.title;
    EXPECT_EQ(box.prompt, "The current year appropriate index month selected is DECEMBER.\r\n\r\n The DECEMBER 2016 "
                          "indexes were not found.\r\n\r\n");
    // The first button spans from the prior index month to the latest published one, DEC2015 to
    // JUN2016, which is why answer "0" keeps DECEMBER as the prior month. The second covers the
    // twelve months up to JUN2016, so answer "1" sets both months to JUN.
    EXPECT_EQ(box.button1, "Use indexes from DEC2015 to JUN2016.");
    EXPECT_EQ(box.button2, "Use the latest 12 months ended JUN2016 indexes.");
    EXPECT_EQ(box.button3, " Cancel");
    EXPECT_EQ(box.titleColor, "128000000");
    EXPECT_EQ(box.icon, 5);
    EXPECT_EQ(g.IpicStatus, c.status);
    EXPECT_EQ(g.IpicYear, 2016);  // a cancelled run keeps its year
    EXPECT_EQ(g.IndexMonth(), c.index);
    EXPECT_EQ(g.PriorYearIndexMonth(), c.prior);
    if (c.status == IpicRunNoEarlyEnd) {
      EXPECT_EQ(g.RunFlags(12), 1);
      EXPECT_TRUE(host_.screens.empty());
    } else {
      // An abandoned run leaves through these three steps in this order: the reports are unloaded,
      // the data closed, and then the menu is shown.
      EXPECT_EQ(host_.screens, (std::vector<std::string>{"unload reports", "close data", "menu"}));
    }
  }
}

// Answering no turns the cost complement setting from 1 to 2, clears the applied flag and sets the
// declined flag. The box is answered with "0" so that the run goes on and the refusal can be seen
// on a live run.
TEST_F(IndexMonthChoice, DecliningCostComplementsIsKeptForTheRun) {
  PutLines("indx2016.cpi", CpiIndexFile(2016, 6), "prog/bls");
  g.CostCompsApplied = 1;
  g.CostComplementsRequired() = 1;
  host_.answers = {vbNo};
  host_.boxAnswers = {"0"};
  EXPECT_TRUE(SelectIndexFiles(run));
  EXPECT_EQ(g.CostComplementsRequired(), 2);
  EXPECT_EQ(g.CostCompsApplied, 0);
  EXPECT_EQ(g.CostCompsDeclined, 1);
}

// Without the index year's file last year's stands in, and the question is always asked.
// The first answer prices the period's own months, from the prior index month (where the
// last close's indexes ended) to the latest month: only the index year moves back. Where
// the latest month is not after that start (a December period whose year has no file yet)
// the box says so and offers only the latest 12 months, as its first button; its second is
// the cancel.
TEST_F(IndexMonthChoice, LastYearsFileStandsInAndTheQuestionIsAlwaysAsked) {
  // The button texts and toldNoStart describe the box, and the remaining fields the settings
  // afterwards. The abandoned cases expect the months and years they began with.
  struct Case {
    const char* prior;  // the prior year index month of the settings
    int lastMonth;      // of indx2015.cpi
    const char* answer;
    const char* button1;
    const char* button2;
    const char* button3;
    bool toldNoStart;
    const char* index;
    const char* priorAfter;
    Integer year, priorYear;
    Integer status;
  };
  // The two June cases differ only in the answer. "0" keeps JUNE and prior year 2015, a span from
  // JUN2015 to DEC2015, while "1" sets DEC and prior year 2014, the full year ended DEC2015. With
  // a December prior month that full year is what the first button gives, so answer "1" is already
  // the cancel.
  const Case cases[] = {
      {"JUNE", 12, "0", "Use indexes from JUN2015 to DEC2015.", "Use the latest 12 months ended DEC2015 indexes.",
       " Cancel", false, "DEC", "JUNE", 2015, 2015, IpicRunNoEarlyEnd},
      {"JUNE", 12, "1", "Use indexes from JUN2015 to DEC2015.", "Use the latest 12 months ended DEC2015 indexes.",
       " Cancel", false, "DEC", "DEC", 2015, 2014, IpicRunNoEarlyEnd},
      {"DECEMBER", 12, "0", "Use the latest 12 months ended DEC2015 indexes.", " Cancel", "", true, "DEC", "DEC", 2015,
       2014, IpicRunNoEarlyEnd},
      {"DECEMBER", 10, "0", "Use the latest 12 months ended OCT2015 indexes.", " Cancel", "", true, "OCT", "OCT", 2015,
       2014, IpicRunNoEarlyEnd},
      {"DECEMBER", 12, "1", "Use the latest 12 months ended DEC2015 indexes.", " Cancel", "", true, "DECEMBER",
       "DECEMBER", 2016, 2015, IpicRunAbandoned},
      {"DECEMBER", 12, "3", "Use the latest 12 months ended DEC2015 indexes.", " Cancel", "", true, "DECEMBER",
       "DECEMBER", 2016, 2015, IpicRunAbandoned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prior) + " " + std::to_string(c.lastMonth) + " answer " + c.answer);
    // Just the 2015 file is written, so the index year's own file stays missing in every pass.
    // Rewriting it each time lets the October case shorten it to ten months and the next case
    // restore twelve.
    PutLines("indx2015.cpi", CpiIndexFile(2015, c.lastMonth), "prog/bls");
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = c.prior;
    // Both years are set again because an accepted answer moves the index year to 2015 and may
    // move the prior year to 2014.
    g.IndexYear = 2016;
    g.PriorIndexYear = 2015;
    g.IpicStatus = IpicRunNoEarlyEnd;
    host_.boxes.clear();
    host_.boxAnswers = {c.answer};
    EXPECT_EQ(SelectIndexFiles(run), c.status == IpicRunNoEarlyEnd);
    EXPECT_EQ(g.IpicStatus, c.status);
    ASSERT_EQ(host_.boxes.size(), 1u);
    const CustomMsgBoxRequest& box = host_.boxes[0];
    EXPECT_EQ(box.button1, c.button1);
    EXPECT_EQ(box.button2, c.button2);
    EXPECT_EQ(box.button3, c.button3);
    const String latest = c.lastMonth == 12 ? "DEC2015" : "OCT2015";
    // The presence of the sentence is compared with the flag, so the June cases also prove that it
    // is absent when the period has a usable start.
    EXPECT_EQ(box.prompt.find(" The latest indexes, " + latest + ", are not after DEC2015 (the prior index month), "
                              "where this period's indexes start: only the latest 12 months can be priced.") !=
                  String::npos,
              c.toldNoStart)
        << box.prompt;
    EXPECT_EQ(g.IndexMonth(), c.index);
    EXPECT_EQ(g.PriorYearIndexMonth(), c.priorAfter);
    EXPECT_EQ(g.IndexYear, c.year);
    EXPECT_EQ(g.PriorIndexYear, c.priorYear);
  }
}

// Under the dual index method an inflator month the files do not hold either is taken to
// the latest month as the answer takes the deflator's (its own prior month on the first
// answer, the latest 12 months on the second), and put back after the run with the index
// months; an inflator month the file holds stays as it is.
TEST_F(IndexMonthChoice, AnInflatorMonthMissingTooTakesTheAnswerAndComesBackAfterTheRun) {
  // The month and year fields are the inflator's settings expected after the choice, and told says
  // whether the box mentions the inflator.
  struct Case {
    const char* answer;
    const char* inflatorMonth;
    const char* month, *priorMonth;
    Integer year, priorYear;
    bool told;
  };
  // The file ends in June, so SEPTEMBER is missing and MARCH is held. SEPTEMBER becomes JUN on
  // either answer, its prior month follows only on "1", and MARCH stays put even though the
  // deflator's December is moved.
  for (const Case& c : {Case{"0", "SEPTEMBER", "JUN", "SEPTEMBER", 2016, 2015, true},
                        Case{"1", "SEPTEMBER", "JUN", "JUN", 2016, 2015, true},
                        Case{"1", "MARCH", "MARCH", "MARCH", 2016, 2015, false}}) {
    SCOPED_TRACE(std::string(c.answer) + " " + c.inflatorMonth);
    PutLines("indx2016.cpi", CpiIndexFile(2016, 6), "prog/bls");
    // Method 5 is the dual index method, under which the inflator has index months and years of
    // its own.
    g.LayerPricingMethod = 5;
    g.IndexMonth() = "DECEMBER";
    g.PriorYearIndexMonth() = "DECEMBER";
    g.InflatorIndexMonth() = c.inflatorMonth;
    g.InflatorPriorYearIndexMonth() = c.inflatorMonth;
    g.InflatorIndexYear = 2016;
    g.InflatorPriorIndexYear = 2015;
    g.IpicStatus = IpicRunNoEarlyEnd;
    host_.boxes.clear();
    host_.boxAnswers = {c.answer};
    ASSERT_TRUE(SelectIndexFiles(run));
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].prompt.find("The inflator's SEPTEMBER 2016 indexes were not found either: its indexes "
                                         "are taken to JUN2016 too") != String::npos,
              c.told)
        << host_.boxes[0].prompt;
    EXPECT_EQ(g.InflatorIndexMonth(), c.month);
    EXPECT_EQ(g.InflatorPriorYearIndexMonth(), c.priorMonth);
    EXPECT_EQ(g.InflatorIndexYear, c.year);
    EXPECT_EQ(g.InflatorPriorIndexYear, c.priorYear);
    // The call is handed the deflator's saved months alone, yet it has to bring back the
    // inflator's as well. The saved inflator months must be empty afterwards, so that nothing is
    // left over for a later restore.
    RestoreIndexMonths(g.SavedIndexMonth, g.SavedPriorIndexMonth);
    EXPECT_EQ(g.InflatorIndexMonth(), c.inflatorMonth);
    EXPECT_EQ(g.InflatorPriorYearIndexMonth(), c.inflatorMonth);
    EXPECT_TRUE(g.SavedInflatorIndexMonth.empty() && g.SavedInflatorPriorIndexMonth.empty());
  }
}

// The file lies in prog itself, not in prog/bls as in the other tests, while the folder table
// names a different folder. Choosing the index files must leave that copy in place.
TEST_F(IndexMonthChoice, CopyInTheProgramFolderIsNeverDeleted) {
  PutLines("indx2016.cpi", CpiIndexFile(2016, 12), "prog");
  g.IndexFolderTable(0, 0) = "C:\\TARNWICK\\BLS";
  EXPECT_TRUE(SelectIndexFiles(run));
  EXPECT_TRUE(std::filesystem::exists(root_ / "prog/indx2016.cpi"));
}

// No index file at all is not an early end at this step: the call still returns true, asks nothing
// and leaves the file name empty.
TEST_F(IndexMonthChoice, NoIndexFileAnywhereAsksNothing) {
  EXPECT_TRUE(SelectIndexFiles(run));
  EXPECT_TRUE(host_.boxes.empty());
  EXPECT_EQ(g.IndexFileName, "");
}

// ---- The category list's first pass, bounds and pools ----

class CategoryListPass : public IpicDriverTest {
 protected:
  // LoadCategoryList works on a context that PrepareRun has filled and a sheet that ScanInputSheet
  // has read, so the order matters. The ASSERT here leaves just this helper when it fails; the
  // calling test goes on.
  void Prepare() {
    PrepareRun(run);
    ASSERT_TRUE(ScanInputSheet(run));
  }
  IpicRunContext run;
};

// Both sheets give rows 101 to 400, but the number of pools follows the code on the sheet: SA0
// gives 11 and SEFA01 gives 12.
TEST_F(CategoryListPass, CpiBoundsAndPools) {
  struct Case {
    const char* code;
    Integer pools;
  };
  for (const Case& c : {Case{"SA0", 11}, Case{"SEFA01", 12}}) {
    g.IpicYear = 1998;
    g.IndexMonth() = "JUNE";
    g.PriorYearIndexMonth() = "JUNE";
    SetSheet({{c.code, "100"}});
    Prepare();
    ASSERT_TRUE(LoadCategoryList(run));
    EXPECT_EQ(g.FirstCategoryRow, 101);
    EXPECT_EQ(g.CategoryRowIndex, 400);
    EXPECT_EQ(g.IpicPoolCount, c.pools);
    EXPECT_EQ(run.FirstRunPool, 1);
  }
}

// With a layer history file present, SA0 runs the company's 3 pools instead of the 11 it gives
// without one. Pool 1 has an empty name, so the run starts at pool 2.
TEST_F(CategoryListPass, CompanyWithLayerHistoryRunsItsOwnPools) {
  test_support::WriteTextFile(root_ / "data/ACME/bhist.dat", "");  // a layer history, no pool's records yet
  g.PoolCount = 3;
  g.PoolName(1) = "";
  g.PoolName(2) = "RAW";
  g.PoolName(3) = "FINISHED";
  g.IpicYear = 1998;
  g.IndexMonth() = "JUNE";
  g.PriorYearIndexMonth() = "JUNE";
  SetSheet({{"SA0", "100"}});
  Prepare();
  ASSERT_TRUE(LoadCategoryList(run));
  EXPECT_EQ(g.IpicPoolCount, 3);
  EXPECT_EQ(run.FirstRunPool, 2);
}

// Adds the two heading lines so that a test lists just its codes. The COMMCODE____ heading is
// twelve characters long, matching the code width of 12 expected from these lists.
std::vector<std::string> PpiList(const std::vector<std::string>& body) {
  std::vector<std::string> lines{"PPI COMMODITY CATEGORIES", "COMMCODE____ COMMODITY NAME"};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

TEST_F(CategoryListPass, DiscontinuedCodesUsedOnTheSheetAndThoseInsideThem) {
  PutLines("catname.ppi", PpiList({PpiLine("01", "Farm products"), PpiLine("013", "Grains"), PpiLine("0131", "Wheat"),
                                   PpiLine("0132", "Corn"), PpiLine("02", "Processed foods"), PpiLine("0211", "Cereal"),
                                   "DISCONTINUED PPI/CATEGORIES", PpiLine("01", "Farm products"), PpiLine("013", "Grains"),
                                   PpiLine("0131", "Wheat"), PpiLine("0132", "Corn")}));
  // Group 01 has no dollars on the sheet: only the codes the sheet uses keep it in the tree.
  // The index files publish none of the discontinued codes.
  PutLines("indx2016.ppi", {"PPI 2016", "COMMCODE____ DEC2016"});
  PutLines("indx2015.ppi", {"PPI 2015", "COMMCODE____ DEC2015"});
  // The blanks around 0131 must be trimmed. Sheet lines start at row 5, so this second line is
  // read back from row 6.
  SetSheet({{"0211", "1000"}, {" 0131 ", "x"}});
  Prepare();
  ASSERT_TRUE(LoadCategoryList(run));
  EXPECT_EQ(g.InputSheet(6, 1), "0131");
  EXPECT_EQ(g.CodeWidth, 12);
  // Six is the number of code lines ahead of the discontinued heading; the four repeated below it
  // are not counted.
  EXPECT_EQ(run.CategoryLineCount, 6);
  EXPECT_EQ(g.FirstCategoryRow, 1);
  EXPECT_EQ(g.IpicPoolCount, 15);
  // The code list can hold empty entries, so the codes left in it are gathered in order before
  // they are compared.
  std::vector<String> kept;
  for (const String& c : run.PpiCodeList) {
    if (!c.empty()) kept.push_back(c);
  }
  EXPECT_EQ(kept, (std::vector<String>{"01", "013", "0131", "02", "0211"}));
}

// The sheet names 051102 and 0511. Their parents 05 and 051 stay, as do the neighbours 051101 and
// 0512 and the descendant 0511021. The neighbour's own child 051201 goes, and so does the whole of
// group 06.
TEST_F(CategoryListPass, TreeKeepsNeighboursAndDescendantsOfSheetCodes) {
  PutLines("catname.ppi", PpiList({PpiLine("05", "Fuels"), PpiLine("051", "Coal"), PpiLine("0511", "Coal a"),
                                   PpiLine("051101", "A"), PpiLine("051102", "B"), PpiLine("0511021", "C"),
                                   PpiLine("0512", "Coal b"), PpiLine("051201", "E"), PpiLine("06", "Chemicals"),
                                   PpiLine("0611", "Not on the sheet")}));
  SetSheet({{"051102", "500"}, {"0511", "*"}});
  Prepare();
  ASSERT_TRUE(LoadCategoryList(run));
  std::vector<String> kept;
  for (const String& c : run.PpiCodeList) {
    if (!c.empty()) kept.push_back(c);
  }
  EXPECT_EQ(kept, (std::vector<String>{"05", "051", "0511", "051101", "051102", "0511021", "0512"}));
  EXPECT_EQ(run.PpiCodeCount, 7);
}

// 0511019 begins with 051101 and so is a detail of it. Marked "X", it takes 051101 off the sheet,
// and the tree ends at 0511. With an empty marker 051101 counts, and it stays together with its
// neighbour 051102.
TEST_F(CategoryListPass, SheetCodeFollowedByAPresentMarkerOfItsDetailIsNotOnTheSheet) {
  PutLines("catname.ppi", PpiList({PpiLine("05", "Fuels"), PpiLine("051", "Coal"), PpiLine("0511", "Coal a"),
                                   PpiLine("051101", "A"), PpiLine("051102", "B")}));
  for (const char* marker : {"X", ""}) {
    SetSheet({{"051101", "5000"}, {"0511019", marker}});
    Prepare();
    ASSERT_TRUE(LoadCategoryList(run));
    std::vector<String> kept;
    for (const String& c : run.PpiCodeList) {
      if (!c.empty()) kept.push_back(c);
    }
    if (std::string(marker) == "X") {
      EXPECT_EQ(kept, (std::vector<String>{"05", "051", "0511"}));
    } else {
      EXPECT_EQ(kept, (std::vector<String>{"05", "051", "0511", "051101", "051102"}));
    }
  }
}

// Neither discontinued code is on the sheet; both are neighbours of 0211. 0212 has an index in
// both years and stays, while 0213 lacks the prior one and is dropped.
TEST_F(CategoryListPass, DiscontinuedCodeKeptOnlyWhileBothIndexesArePublished) {
  PutLines("catname.ppi", PpiList({PpiLine("02", "Processed foods"), PpiLine("0211", "Cereal"), PpiLine("0212", "Bread"),
                                   PpiLine("0213", "Flour"), "DISCONTINUED PPI/CATEGORIES", PpiLine("0212", "Bread"),
                                   PpiLine("0213", "Flour")}));
  SetSheet({{"0211", "1000"}});
  Prepare();
  // Replacing the step that opens an index file lets the test decide which indexes are published
  // without writing any file. The mode check shows that the call comes from the code list pass.
  run.OpenIndexFile = [](IpicRunContext& r) {
    EXPECT_EQ(r.CodeListMode, 1);
    // The year slot arrives as text. Slot 2 is the current index and slot 1 the prior one. The
    // second subscript below counts the discontinued codes, 1 for 0212 and 2 for 0213, and is not
    // a category row.
    const long slot = std::atol(g.IndexFileYear.c_str());
    g.CategoryIndex(slot, 1) = 120;                 // 0212 both years
    g.CategoryIndex(slot, 2) = slot == 2 ? 130 : 0; // 0213 no prior index
    return true;
  };
  ASSERT_TRUE(LoadCategoryList(run));
  std::vector<String> kept;
  for (const String& c : run.PpiCodeList) {
    if (!c.empty()) kept.push_back(c);
  }
  EXPECT_EQ(kept, (std::vector<String>{"02", "0211", "0212"}));
  EXPECT_EQ(run.PpiCodeCount, 3);
}

}  // namespace
}  // namespace tw
