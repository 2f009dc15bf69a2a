/*
 * Runs IndexFileService::CheckIndexFiles over small index folders built in a temporary tree and
 * checks what the survey leaves behind: the rows of the recording screen's grid, the folder table,
 * download list and counts in the shared state g, and the message boxes shown. The survey tests
 * put their files first, queue the boxes they expect on a DialogScript, and only then call the
 * service. Whether files are due depends on today's date, so the fixture fixes the clock, and some
 * tests lay a second fixed clock over it. The later tests build on a fixture whose PPI files are
 * one month behind the release schedule. A separate test checks the names the survey probes for.
 */
#include <gtest/gtest.h>

#include "index_files_support.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

using test_support::BlsFolders;
using test_support::CpiIndexThrough;
using test_support::PpiIndexThrough;
using test_support::RecordingIndexScreen;
using test_support::Schedule;
using test_support::ScheduleLine;

// The tests match this title exactly but mostly leave the text open, because the text names the
// surveyed folder.
const char* kDisabledTitle = "More recent PPI or CPI index files are now available but automatic downloads are disabled!";

// A schedule whose only line is still ahead on the tests' days.
std::string FutureSchedule() { return Schedule({ScheduleLine("Jan", 2030, "02-09-2030", "02-10-2030")}); }

// Members are built in the order declared, so the order matters: service is constructed from
// screen and inet and has to come after both. Where a test declares a second BlsFolders, the
// survey works on that one's folders and no longer on those of f.
class IndexSurvey : public ::testing::Test {
 protected:
  BlsFolders f;
  RecordingIndexScreen screen;
  Inet inet;
  IndexFileService service{screen, inet};
  // 11 December 2025 is also the PPI release date on the November line of the DueTest schedule, so
  // a release dated today is tested as already out.
  ScopedFixedClock clock{DateSerial(2025, 12, 11)};
  String Bls() const { return g.HoldSysInfoProg + "\\bls\\"; }
  // The folder as the list shows it: this system's separators.
  String ShownBls() const { return g.HoldSysInfoProg + "/bls/"; }
};

// The baseline in which nothing is due: both types have their 2024 file, and the only line of the
// schedule lies in 2030. Row 1 is the folder, then come the CPI files, dates.bls, the PPI files
// and the schedule heading.
TEST_F(IndexSurvey, OneFolderHoldingBothTypes) {
  f.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));
  f.Put("prog/bls/indx2025.cpi", CpiIndexThrough(2025, 11));
  f.Put("prog/bls/catname.cpi", "CPI LIST\r\n");
  f.Put("prog/bls/indx2024.ppi", PpiIndexThrough(2024, 12));
  f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 11));
  f.Put("prog/bls/blswts.ppi", "W\r\nCOMMCODE____  DEC24\r\n");
  f.Put("prog/bls/dates.bls", FutureSchedule());
  DialogScript script;  // nothing due: no message
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(screen.Column(1, 9),
            (std::vector<String>{ShownBls(), "indx2025.cpi", "indx2024.cpi", "catname.cpi", "dates.bls", "indx2025.ppi",
                                 "indx2024.ppi", "blswts.ppi", "SCHEDULE OF FUTURE CPI & PPI FILES RELEASE DATES:"}));
  // Row 1 is the folder, so row 2 is indx2025.cpi; column 2 holds the earliest period and column 3
  // the latest.
  EXPECT_EQ(screen.grid.TextRC(2, 2), "JAN2025");
  EXPECT_EQ(screen.grid.TextRC(2, 3), "NOV2025");
  EXPECT_EQ(screen.grid.TextRC(8, 3), "");  // weights: no periods
  // Entry (0, 0) is the index folder with its backslashes as stored, not as shown. Entry (1, 2) is
  // the latest CPI period and (2, 2) the latest PPI period as year and month, so NOV2025 becomes
  // 202511; (0, 1) is today's date.
  EXPECT_EQ(g.IndexFolderTable(0, 0), Bls());
  EXPECT_EQ(g.IndexFolderTable(1, 2), "202511");
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202511");
  EXPECT_EQ(g.IndexFolderTable(0, 1), "20251211");
  EXPECT_EQ(g.CpiDrugIndexState, -1);
  EXPECT_TRUE(screen.command8);
  // Nothing due: the download list holds only the folder.
  EXPECT_EQ(g.IndexFileList.LBound(), -1);
  // Slot -1 carries the folder and slots 0 to 10 the file names to fetch, so a survey with nothing
  // due leaves those eleven empty.
  EXPECT_EQ(g.IndexFileList(-1), Bls());
  for (long i = 0; i <= 10; ++i) EXPECT_EQ(g.IndexFileList(i), "") << i;
}

// The due message comes before the multiple-folders message, and the script expects them in that
// order. The 2024 PPI file in the company folder does not satisfy the due test, which looks in the
// index folder.
TEST_F(IndexSurvey, TwoFoldersGiveTwoRowsAndTheMultipleFoldersMessage) {
  f.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));
  f.Put("prog/bls/dates.bls", FutureSchedule());
  f.Put("data/ACME/indx2024.ppi", PpiIndexThrough(2024, 12));
  g.GlobalDisableDownloads = 1;
  DialogScript script;
  // The index folder holds no PPI file of last year: PPI is due.
  script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
  script.ExpectMsgBox("MULTIPLE FOLDERS WITH .PPI OR .CPI FILES!",
                      "This program may not work properly when more than one folder contains .ppi or .cpi files. "
                      "Delete the folder and or files with the older file dates before continuing.",
                      vbOK, vbOKOnly);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(screen.Column(1, 5), (std::vector<String>{ShownBls(), "indx2024.cpi", "dates.bls", g.DiskDriveDefault,
                                                      "indx2024.ppi"}));
  // The first folder found stays the index folder even though the second one is listed too.
  EXPECT_EQ(g.IndexFolderTable(0, 0), Bls());
}

// The data root here is the program folder with a blank on each side. Once these are trimmed both
// settings name one folder, so its files are listed once. No PPI file exists anywhere, and a type
// without files is not reported as due while an index folder exists.
TEST_F(IndexSurvey, DataRootEqualToProgramFolderButForCaseIsSearchedOnce) {
  f.Put("prog/indx2024.cpi", CpiIndexThrough(2024, 12));
  f.Put("prog/dates.bls", FutureSchedule());
  g.HoldSysInfoData = " " + g.HoldSysInfoProg + " ";
  DialogScript script;
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());  // no multiple-folders message
  EXPECT_EQ(screen.Column(1, 4), (std::vector<String>{g.HoldSysInfoProg + "/", "indx2024.cpi", "dates.bls",
                                                      "SCHEDULE OF FUTURE CPI FILES RELEASE DATES:"}));
  EXPECT_FALSE(screen.command8);  // no PPI file
}

// Files are listed in the order their names are probed, two-digit years first, which puts
// indx97.cpi above indx2024.cpi. A CPI file holding both an old and a new series takes two rows,
// one for each.
TEST_F(IndexSurvey, PeriodsOfOldAndNewCpiSeriesAndLatestPeriods) {
  f.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));
  f.Put("prog/bls/indx2005.cpi", test_support::SampleCpiIndex(2005, 12, {{"SA0", {"1"}}}, {}, false));
  f.Put("prog/bls/indx97.cpi", test_support::SampleCpiIndex(1997, 6, {{"SA0", {"1"}}}, {{"SA0", {"2"}}}));
  f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 12));
  // Listed after indx2025.ppi: a latest label JUN2025 leaves DEC2025 in place.
  f.Put("prog/bls/indx2024Final.ppi", test_support::SamplePpiIndex(2025, 6, {{"01", {"1"}}}));
  f.Put("prog/bls/indx2024.ppi", PpiIndexThrough(2024, 12));
  f.Put("prog/bls/dates.bls", FutureSchedule());
  DialogScript script;
  service.CheckIndexFiles();
  EXPECT_EQ(screen.Column(1, 6), (std::vector<String>{ShownBls(), "indx97.cpi", "indx97.cpi", "indx2024.cpi",
                                                      "indx2005.cpi", "dates.bls"}));
  EXPECT_EQ(screen.grid.TextRC(2, 3), "JUN97");
  EXPECT_EQ(screen.grid.TextRC(3, 2), "JAN97");  // the new series' row
  EXPECT_EQ(screen.grid.TextRC(5, 2), "");       // 2005 without NEW CPI: no periods
  EXPECT_EQ(screen.grid.TextRC(5, 3), "");
  EXPECT_EQ(g.IndexFolderTable(1, 2), "202412");
  // The latest period is the greatest one found, not that of the last file listed:
  // indx2024Final.ppi ends in June 2025 and does not replace December 2025.
  EXPECT_EQ(g.IndexFolderTable(2, 2), "202512");

  BlsFolders other;
  other.Put("prog/bls/indx95.ppi", test_support::SamplePpiIndex(1995, 12, {{"01", {"1"}}}, true));
  other.Put("prog/bls/dates.bls", FutureSchedule());
  DialogScript script2;
  script2.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);  // no indx2024.ppi: due
  g.GlobalDisableDownloads = 1;
  service.CheckIndexFiles();
  // The period is kept with a four-digit year although the file name indx95.ppi has only two
  // digits.
  EXPECT_EQ(g.IndexFolderTable(2, 2), "199512");
}

// A list longer than the window keeps its rows' height (shrunk rows clipped their text).
TEST_F(IndexSurvey, LongListsKeepTheirRowHeight) {
  // Covers both sides of the list length at which rows might start to shrink: 14 files plus the
  // folder row make 15 rows, and 15 files make 16.
  for (int rowsWanted : {15, 16}) {
    BlsFolders local;
    RecordingIndexScreen s;
    IndexFileService svc(s, inet);
    // The folder row plus rowsWanted - 1 file rows.
    for (int i = 0; i < rowsWanted - 1; ++i) local.Put("prog/bls/indx" + std::to_string(2010 + i) + ".cpi", "T\r\n");
    g.GlobalDisableDownloads = 1;
    DialogScript script;
    script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
    svc.CheckIndexFiles();
    // The expected height is read from a fresh grid, so the test does not depend on a particular
    // default.
    const Long normal = WorkbookGrid().RowHeightAt(1);  // the height of a row no one set
    EXPECT_EQ(s.grid.RowHeightAt(1), normal) << rowsWanted;
    EXPECT_EQ(s.grid.RowHeightAt(rowsWanted), normal) << rowsWanted;
    // Row 200 lies far below the list, so this also catches a change to the height of the whole
    // grid.
    EXPECT_EQ(s.grid.RowHeightAt(200), normal) << rowsWanted;
  }
}

// The index year changes between 20 and 21 January: on 20 January 2025 the first CPI file to fetch
// is still that of 2024, a day later it is that of 2025. PriorCalendarYear is 2024 on both days,
// so it follows the calendar and not the index year.
TEST_F(IndexSurvey, TodayFixesTheIndexYears) {
  struct Case {
    int month, day;
    const char* entry1;
  } cases[] = {{1, 20, "indx2024.cpi"}, {1, 21, "indx2025.cpi"}};
  for (const Case& c : cases) {
    // This clock takes the place of the fixture's until the end of the loop pass.
    ScopedFixedClock day(DateSerial(2025, c.month, c.day));
    f.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));  // no dates.bls: due with the index year
    g.GlobalDisableDownloads = 1;
    DialogScript script;
    script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
    service.CheckIndexFiles();
    EXPECT_EQ(g.IndexFileList(1), c.entry1);
    EXPECT_EQ(g.PriorCalendarYear, "2024");
  }
}

TEST_F(IndexSurvey, ScheduleRows) {
  const std::string line = "Nov      2025 12-11-2025  12-10-2025";
  // Pins the helper to the literal layout, in which the PPI date stands before the CPI date; the
  // cell checks below rely on that order.
  ASSERT_EQ(line, ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"));
  for (bool withPpi : {true, false}) {
    BlsFolders local;
    RecordingIndexScreen s;
    IndexFileService svc(s, inet);
    local.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));
    local.Put("prog/bls/indx2025.cpi", CpiIndexThrough(2025, 12));
    if (withPpi) {
      local.Put("prog/bls/indx2024.ppi", PpiIndexThrough(2024, 12));
      local.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 12));
    }
    local.Put("prog/bls/dates.bls", Schedule({line}));
    DialogScript script;
    svc.CheckIndexFiles();
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    // The row of the schedule heading. With PPI it is 1 folder row, 4 index files and dates.bls,
    // so the heading is row 7; without PPI it is 1 + 2 + 1 rows, so the heading is row 5.
    const long r = withPpi ? 7 : 5;
    if (withPpi) {
      EXPECT_EQ(s.grid.TextRC(r, 1), "SCHEDULE OF FUTURE CPI & PPI FILES RELEASE DATES:");
      EXPECT_EQ(s.Column(1, r + 2).back(), "Nov      2025");
      EXPECT_EQ(s.grid.TextRC(r + 1, 2), "PPI");
      EXPECT_EQ(s.grid.TextRC(r + 1, 3), "CPI");
      EXPECT_EQ(s.grid.TextRC(r + 2, 2), "12-11-2025");
      EXPECT_EQ(s.grid.TextRC(r + 2, 3), "12-10-2025");
    } else {
      // With CPI alone there is no row of PPI and CPI captions: the schedule line follows the
      // heading directly, and its CPI date moves from column 3 to column 2.
      EXPECT_EQ(s.grid.TextRC(r, 1), "SCHEDULE OF FUTURE CPI FILES RELEASE DATES:");
      EXPECT_EQ(s.grid.TextRC(r + 1, 1), "Nov      2025");
      EXPECT_EQ(s.grid.TextRC(r + 1, 2), "12-10-2025");
      EXPECT_EQ(s.grid.TextRC(r + 1, 3), "");
    }
  }
}

// No index file is put into the program's folders, so the search goes on to the data root and
// settles on its bls folder. The test reads the sample files in the source tree and depends on
// both types ending in October 2017.
TEST_F(IndexSurvey, SampleDataBlsFolderIsTheIndexFolder) {
  ScopedFixedClock day(DateSerial(2017, 11, 1));  // October's indexes are the newest released
  g.HoldSysInfoData = String(TW_SOURCE_DIR) + "/sample-data";
  DialogScript script;
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(g.IndexFolderTable(0, 0), g.HoldSysInfoData + "\\bls\\");  // what the run and download take
  EXPECT_EQ(g.IndexFolderTable(1, 2), "201710");
  EXPECT_EQ(g.IndexFolderTable(2, 2), "201710");
  // The list shows the folder with this system's separators.
  EXPECT_EQ(screen.grid.TextRC(1, 1), g.HoldSysInfoData + "/bls/");
  EXPECT_EQ(screen.grid.TextRC(2, 1), "indx2017.cpi");
  EXPECT_EQ(screen.grid.TextRC(2, 2), "JAN2017");
  EXPECT_EQ(g.IndexFileList(0), "");  // nothing due
}

// A directory named like an index file is found by its name but cannot be read as one. It sets
// ErrorFlag and keeps its row in the list, yet adds no period, so the latest CPI period comes from
// the 2024 file.
TEST_F(IndexSurvey, AnUnreadableFileIsLoggedAndTheSurveyGoesOn) {
  std::filesystem::create_directories(f.root / "prog/bls/indx2025.cpi");  // a folder where a file should be
  f.Put("prog/bls/indx2024.cpi", CpiIndexThrough(2024, 12));
  f.Put("prog/bls/dates.bls", FutureSchedule());
  DialogScript script;
  service.CheckIndexFiles();
  EXPECT_EQ(g.ErrorFlag, 1);
  EXPECT_EQ(screen.Column(1, 4), (std::vector<String>{ShownBls(), "indx2025.cpi", "indx2024.cpi", "dates.bls"}));
  EXPECT_EQ(g.IndexFolderTable(1, 2), "202412");
}

// Twenty names come before the newest four-digit year, and each four-digit year has a plain and a
// Final name. Going from 2030 to 2035 adds five years, hence ten names.
TEST(ProbedNames, ReachTheLaterOf2030AndNextYear) {
  const std::vector<String> now = ProbedIndexFileNames("ppi", 2025);
  EXPECT_EQ(now.front(), "indx99.ppi");
  EXPECT_EQ(now[20], "indx2030.ppi");
  EXPECT_EQ(now[21], "indx2030Final.ppi");
  EXPECT_EQ(now.back(), "dates.bls");
  const std::vector<String> later = ProbedIndexFileNames("cpi", 2034);
  EXPECT_EQ(later[20], "indx2035.cpi");
  EXPECT_EQ(later.size(), now.size() + 10);
}

// ---- The due test and the download list ----

class DueTest : public IndexSurvey {
 protected:
  // The newest PPI month on disk is 202510, while the schedule releases November on the fixture's
  // own day, so PPI is due unless a test changes the files or the day. No CPI file is put here,
  // which keeps CPI out of the download list.
  void SetUp() override {
    f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 10));  // latest 202510
    f.Put("prog/bls/indx2024.ppi", PpiIndexThrough(2024, 12));
    f.Put("prog/bls/dates.bls", Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                                          ScheduleLine("Nov", 2025, "12-11-2025", "12-10-2025"),
                                          ScheduleLine("Dec", 2025, "01-14-2026", "01-13-2026")}));
    g.GlobalDisableDownloads = 1;
  }
  // Slot 0 is dates.bls, slots 1 to 5 are the CPI files and slots 6 to 10 the PPI files. A type
  // that is not due leaves its five slots empty.
  std::vector<String> List() const {
    std::vector<String> v;
    for (long i = 0; i <= 10; ++i) v.push_back(g.IndexFileList(i));
    return v;
  }
};

// 202510 on disk is behind the released 202511. The list then asks for three years counting back
// from the released month's year, 2025 to 2023, and for the category list and the weights.
TEST_F(DueTest, PpiBehindTheReleasedMonthIsDue) {
  DialogScript script;
  script.ExpectMsgBox(kDisabledTitle,
                      TextMatch::Contains("than the files in your " + ShownBls() + " folder however the ability"), vbOK,
                      vbOKOnly);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(List(), (std::vector<String>{"dates.bls", "", "", "", "", "", "indx2025.ppi", "indx2024.ppi",
                                         "indx2023.ppi", "catname.ppi", "blswts.ppi"}));
  EXPECT_EQ(g.StaleIndexFileCount(1), 1);
  EXPECT_EQ(g.PpiFilesFound, 1);
}

// One day earlier the November line is not yet released, so October is the newest release and the
// files on disk already reach it.
TEST_F(DueTest, ReleaseTomorrowIsNotDue) {
  ScopedFixedClock day(DateSerial(2025, 12, 10));
  DialogScript script;
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(g.IndexFileList(0), "");
  EXPECT_EQ(g.StaleIndexFileCount(1), 0);
}

// The 2025 file runs to December, ahead of the schedule, so the missing 2024 file alone makes PPI
// due. The list still starts with the year 2025.
TEST_F(DueTest, MissingPriorYearFileMakesTheTypeDue) {
  f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 12));
  std::filesystem::remove(f.root / "prog/bls/indx2024.ppi");
  DialogScript script;
  script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
  service.CheckIndexFiles();
  EXPECT_EQ(g.IndexFileList(6), "indx2025.ppi");
}

// Releases are judged by type: the CPI date on the November line has passed, but that says nothing
// about PPI.
TEST_F(DueTest, BlankReleaseDateIsNoRelease) {
  // The November line has no PPI date: October stays the newest PPI release.
  f.Put("prog/bls/dates.bls", Schedule({ScheduleLine("Oct", 2025, "11-13-2025", "11-14-2025"),
                                        ScheduleLine("Nov", 2025, "", "12-10-2025")}));
  DialogScript script;
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_EQ(g.IndexFileList(0), "");
  // No released line at all: due only by a missing prior-year file, with the current index year.
  f.Put("prog/bls/dates.bls", Schedule({ScheduleLine("Dec", 2025, "01-14-2026", "")}));
  std::filesystem::remove(f.root / "prog/bls/indx2024.ppi");
  DialogScript script2;
  script2.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
  service.CheckIndexFiles();
  EXPECT_EQ(g.IndexFileList(6), "indx2025.ppi");
}

// With 2001 as the index year the three years are 2001, 2000 and 1999, and the last is asked for
// as indx99.cpi, the form used for file names before 2000.
TEST_F(DueTest, CpiDownloadYearsBefore2000HaveTwoDigits) {
  ScopedFixedClock day(DateSerial(2001, 6, 1));
  BlsFolders local;
  local.Put("prog/bls/indx2000.cpi", CpiIndexThrough(2000, 12));  // no dates.bls: due with 2001
  g.GlobalDisableDownloads = 1;
  DialogScript script;
  script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
  service.CheckIndexFiles();
  EXPECT_EQ(List(), (std::vector<String>{"dates.bls", "indx2001.cpi", "indx2000.cpi", "indx99.cpi", "catname.cpi",
                                         "blswts.cpi", "", "", "", "", ""}));
}

TEST_F(DueTest, EmptyScheduleEndsTheCall) {
  f.Put("prog/bls/dates.bls", "");
  f.Put("data/bls/indx2023.ppi", PpiIndexThrough(2023, 12));  // a second folder: its message never comes
  DialogScript script;
  script.ExpectMsgBox("Invalid Dates.bls File!",
                      "Invalid or Corrupt Dates.bls file.  Contact Tarnwick at 1-800-555-0199.", vbOK, vbOKOnly);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  // A completed survey turns this list into the download list, which starts at -1. A lower bound
  // of 0 shows that the call ended before that step.
  EXPECT_EQ(g.IndexFileList.LBound(), 0);  // still the found-file list
  EXPECT_FALSE(g.IndexFileList(1).empty());
}

TEST_F(DueTest, ScheduleThatIsNotTextIsRefusedNamingItsLine) {
  // The zero bytes are built by count because a string literal converted to std::string would stop
  // at the first one. They stand in the second line, which is the line the message has to name.
  f.Put("prog/bls/dates.bls", "RELEASE DATES\r\nDec 2025" + std::string(3, '\0') + "01-14-2026\r\n");
  DialogScript script;
  script.ExpectMsgBox("Invalid Dates.bls File!", TextMatch::Contains("dates.bls is damaged or not a text file: line 2 "),
                      vbOK, vbOKOnly);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
}

// The new BlsFolders is empty, so there is no index folder at all. Unlike a folder holding one
// type only, this asks for both types, and slot -1 stays empty because there is no folder to name.
TEST_F(DueTest, NoIndexFolderAsksForBothTypesWithoutMakingAFolder) {
  BlsFolders local;
  DialogScript script;
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  // The folder is made by the download when a file arrives for it, not by the survey.
  EXPECT_FALSE(local.Has("prog/bls"));
  EXPECT_EQ(g.IndexFileList(-1), "");
  EXPECT_EQ(g.IndexFileList(1), "indx2025.cpi");
  EXPECT_EQ(g.IndexFileList(6), "indx2025.ppi");
}

TEST_F(DueTest, AStaleCountWithoutADownloadOfTheFileIsNoFileUpdateError) {
  // A second due finding in one press does not show that the server's file is old: only a
  // download that brought the file and left the type behind does (the download tests).
  g.StaleIndexFileCount(1) = 1;  // the call before found PPI due
  // Set beforehand so that the test can see whether the survey hides the button again.
  screen.command7 = true;
  DialogScript script;
  script.ExpectMsgBox(kDisabledTitle, TextMatch::Any(), vbOK);
  service.CheckIndexFiles();
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
  EXPECT_TRUE(screen.command7);
  EXPECT_EQ(g.IndexFilesUpdated, 0);
  // The count goes from 1 to 2 because PPI is found due again, while IndexFilesUpdated stays 0:
  // repeated findings alone do not mark an error.
  EXPECT_EQ(g.StaleIndexFileCount(1), 2);
  EXPECT_EQ(g.IndexFileList(6), "indx2025.ppi");  // the download list

  // Once the files are current the count alone brings no error.
  f.Put("prog/bls/indx2025.ppi", PpiIndexThrough(2025, 11));
  g.IndexFilesUpdated = 0;
  DialogScript quiet;
  // The PPI file now reaches November, the newest released month, so this survey shows no box even
  // though the count still stands from the call before.
  service.CheckIndexFiles();
  quiet.Verify();
  EXPECT_TRUE(quiet.Failures().empty());
  EXPECT_EQ(g.IndexFilesUpdated, 0);
}

}  // namespace
}  // namespace tw
