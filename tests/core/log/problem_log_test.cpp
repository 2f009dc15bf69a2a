/*
 * Checks the problem log by the bytes it leaves on disk, the folder it lies in and its behaviour
 * when it cannot be written. Each test starts in a fresh current folder with shared state reset
 * and the log closed, so it has to open the log before a line can reach the file. The clock stands
 * still for the life of the fixture, so stamped lines can be compared byte for byte.
 */
#include "core/log/problem_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class ProblemLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) / (std::string("tw_log_") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "prog");
    fs::current_path(root_ / "prog");
    // Read back after the change, so that expected paths have the form the program itself sees.
    prog_ = CurrentDirectory();
    ResetSharedState();
    CloseProblemLog();
  }
  void TearDown() override {
    CloseProblemLog();
    ResetSharedState();
    // Leave root_ before removing it, as the current folder lies inside it.
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  std::string LogBytes() { return ReadFileBytes(JoinPath(prog_, kProblemLogFileName)); }

  // 14:07:09 on the 24-hour clock, which the log writes as 2:07:09 PM.
  ScopedFixedClock clock_{DateSerial(2024, 3, 5) + TimeSerial(14, 7, 9).serial};
  fs::path previous_, root_;
  String prog_;
};

TEST_F(ProblemLogTest, FirstStartScreenLoadEmptiesTheLogAndRescansAppend) {
  std::ofstream(fs::path(prog_) / kProblemLogFileName, std::ios::binary) << "left from the last run\r\n";
  g.CompanyName = "ACME";
  g.ComputerName = "PC1";
  OpenProblemLogAtStartScreenLoad();
  EXPECT_GT(g.LogFileNumber, 0);
  // This call must add to the log: if it emptied the file and wrote its own banner, the SYSTEM
  // STARTED line would be lost.
  OpenProblemLogAtStartScreenLoad();
  EXPECT_EQ(LogBytes(),
            "+++++++++++++++ SYSTEM STARTED Timer ++++++++++++++++ACME  Computer Name = PC1"
            "   3/5/2024 2:07:09 PM\r\n"
            "+++++++++++++++ Main Form Load Timer ++++++++++++++++   ACME  Computer Name = PC1"
            "   3/5/2024 2:07:09 PM\r\n");
}

TEST_F(ProblemLogTest, LineKinds) {
  ASSERT_TRUE(OpenProblemLogForOutput());
  LogValue(" HoldSysInfoData = ", String("C:\\Data"));
  LogValue(" PeriodsClosed = ", Integer{12});
  LogValue(" Rate = ", 0.25);
  LogValue(" Negative = ", Long{-3});
  // Without an argument the separator is two blanks; the next call asks for one.
  LogSeparator();
  LogSeparator(1);
  // A banner gets three blanks before its stamp, whereas LogStamped puts the stamp straight after
  // the text.
  LogBanner(".................. Getcoinfodatname Before Processing..............................");
  LogStamped("x  ");
  LogTrace("plain");
  EXPECT_EQ(LogBytes(),
            " HoldSysInfoData = C:\\Data\r\n"
            " PeriodsClosed = 12\r\n"
            " Rate = 0.25\r\n"
            " Negative = -3\r\n"
            "  \r\n"
            " \r\n"
            ".................. Getcoinfodatname Before Processing.............................."
            "   3/5/2024 2:07:09 PM\r\n"
            "x  3/5/2024 2:07:09 PM\r\n"
            "plain\r\n");
}

TEST_F(ProblemLogTest, LogStaysInTheFolderItWasOpenedIn) {
  ASSERT_TRUE(OpenProblemLogForOutput());
  fs::create_directories(root_ / "elsewhere");
  // Were the name resolved again at each write, the next line would land in this folder.
  fs::current_path(root_ / "elsewhere");
  LogTrace("after a folder change");
  EXPECT_EQ(LogBytes(), "after a folder change\r\n");
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / kProblemLogFileName));
}

TEST_F(ProblemLogTest, FailedWritesNeverRaise) {
  // Not open: the line is dropped.
  EXPECT_NO_THROW(LogTrace("dropped"));
  EXPECT_FALSE(fs::exists(fs::path(prog_) / kProblemLogFileName));

  // Open, then the file is replaced by a folder: appending fails silently.
  ASSERT_TRUE(OpenProblemLogForOutput());
  fs::remove(fs::path(prog_) / kProblemLogFileName);
  // A folder under the log's name cannot be opened for appending. It stays there, so the later
  // attempts to open the log fail too.
  fs::create_directories(fs::path(prog_) / kProblemLogFileName);
  EXPECT_NO_THROW(LogTrace("lost"));
  EXPECT_NO_THROW(LogBanner("lost"));
  CloseProblemLog();

  // The log cannot be created: opening reports false and leaves it closed.
  EXPECT_FALSE(OpenProblemLogForOutput());
  EXPECT_EQ(g.LogFileNumber, 0);
  EXPECT_FALSE(ProblemLogIsOpen());
  EXPECT_NO_THROW(OpenProblemLogAtStartScreenLoad());
  EXPECT_NO_THROW(LogTrace("dropped"));
}

TEST_F(ProblemLogTest, ALogSpelledInAnotherCaseIsTheSameFile) {
  std::ofstream(fs::path(prog_) / "twslogfile.TXT", std::ios::binary) << "old\r\n";
  ASSERT_TRUE(OpenProblemLogForOutput());
  LogTrace("new");
  int count = 0;
  for (const auto& e : fs::directory_iterator(prog_)) {
    // Compared without regard to case, since a case-sensitive disk could hold both spellings side
    // by side.
    count += NamesEqualNoCase(e.path().filename().string(), kProblemLogFileName) ? 1 : 0;
  }
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadFileBytes(JoinPath(prog_, "twslogfile.TXT")), "new\r\n");
}

TEST_F(ProblemLogTest, RestartEmptiesTheSameFileWhereverTheCurrentFolderIs) {
  EXPECT_FALSE(RestartProblemLog());  // not open
  ASSERT_TRUE(OpenProblemLogForOutput());
  LogTrace("before");
  fs::create_directories(root_ / "elsewhere");
  fs::current_path(root_ / "elsewhere");
  // Called from another folder, so the file to empty must be the one opened, not one looked up
  // here.
  ASSERT_TRUE(RestartProblemLog());
  LogTrace("after");
  EXPECT_EQ(LogBytes(), "after\r\n");
  EXPECT_FALSE(fs::exists(root_ / "elsewhere" / kProblemLogFileName));
}

}  // namespace
}  // namespace tw
