#include "shell/logic/problem_log_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/basic/dates.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "shell_test_support.h"

namespace tw {
namespace {

using testing_shell::ShellTest;

TEST(ProblemLogCopyName, Table) {
  struct Case {
    String company;
    Integer second, minute;
    int attempt;
    String expected;
  };
  const std::vector<Case> cases = {
      {"Acme", 5, 42, 1, "TWSLogFileAcme-0542.txt"},
      {"Acme", 54, 2, 1, "TWSLogFileAcme-5402.txt"},  // apart from the one above
      {"", 0, 0, 1, "TWSLogFile-0000.txt"},
      {"A/B\\C:D*E?F\"G<H>I|J", 1, 2, 1, "TWSLogFileA_B_C_D_E_F_G_H_I_J-0102.txt"},
      {" Ctl\x01\tCo. ", 9, 59, 1, "TWSLogFileCtl__Co-0959.txt"},
      {"Acme", 5, 42, 3, "TWSLogFileAcme-0542-3.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProblemLogCopyName(c.company, c.second, c.minute, c.attempt), c.expected) << c.company;
}

class ProblemLogSaveTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(OpenProblemLogForOutput());
    g.CompanyName = "Acme/West";
    g.ComputerName = "PC1";
  }
  String Log() const { return InProg("TWSLogFile.txt"); }
};

TEST_F(ProblemLogSaveTest, SaveCopiesWithDescriptionAndRestartsTheLiveLog) {
  ScopedFixedClock clock(DateSerial(2024, 3, 15) + 0.5 + (42 * 60 + 5) / 86400.0);  // 12:42:05
  LogTrace(" WherePath =  /data/acme/");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Contains("problem"), "Report 16 totals are wrong");
    // The user is told where the copy went.
    dialogs.ExpectMsgBox("Tarnwick Problem Log",
                         "The problem log was saved as " + InProg("TWSLogFileAcme_West-0542.txt") + "." + g.CrLf +
                             "A new log has been started.",
                         vbOK, vbOKOnly + vbInformation);
    const ProblemLogSaveResult result = SaveProblemLog();
    ASSERT_TRUE(result.saved) << result.message;
    EXPECT_EQ(result.copyPath, InProg("TWSLogFileAcme_West-0542.txt"));
    // The description is asked for in a box of several lines.
    ASSERT_FALSE(dialogs.Shown().empty());
    EXPECT_TRUE(dialogs.Shown().front().multiLine);
  }
  const std::vector<String> copy = Lines(InProg("TWSLogFileAcme_West-0542.txt"));
  const String stamp = LogTimeText();
  ASSERT_EQ(copy.size(), 6u);
  EXPECT_EQ(copy[0], " WherePath =  /data/acme/");
  EXPECT_EQ(copy[1], "  ");
  EXPECT_EQ(copy[2], "^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  Report 16 totals are wrong   " + stamp);
  EXPECT_EQ(copy[3], "  ");
  EXPECT_EQ(copy[4], "+++++++++++++++ LOG FILE SAVED IN frmMain ++++++++++++++++Acme/West  Computer Name = PC1   " + stamp);
  EXPECT_EQ(copy[5], "  ");
  // The live log starts again with the saved line and goes on.
  LogTrace("next");
  EXPECT_EQ(Lines(Log()),
            (std::vector<String>{"+++++++++++++++ LOG FILE SAVED IN frmMain ++++++++++++++++Acme/West  Computer Name = PC1   " + stamp,
                                 "next"}));
}

TEST_F(ProblemLogSaveTest, ASecondSaveInTheSameSecondNeverOverwrites) {
  ScopedFixedClock clock(DateSerial(2024, 3, 15) + (42 * 60 + 5) / 86400.0);
  const ProblemLogSaveResult first = SaveProblemLogCopy("first");
  const ProblemLogSaveResult second = SaveProblemLogCopy("second");
  ASSERT_TRUE(first.saved && second.saved);
  EXPECT_EQ(first.copyPath, InProg("TWSLogFileAcme_West-0542.txt"));
  EXPECT_EQ(second.copyPath, InProg("TWSLogFileAcme_West-0542-2.txt"));
  EXPECT_NE(ReadText(first.copyPath).find("=  first"), std::string::npos);
  EXPECT_NE(ReadText(second.copyPath).find("=  second"), std::string::npos);
  EXPECT_EQ(ReadText(second.copyPath).find("=  first"), std::string::npos);
}

TEST_F(ProblemLogSaveTest, AScreenSavesWithItsOwnPromptAndBanner) {
  ScopedFixedClock clock(DateSerial(2024, 3, 15) + (42 * 60 + 5) / 86400.0);
  const String banner = ProblemLogSavedBanner("frmIpicMenu");
  EXPECT_EQ(banner, "+++++++++++++++ LOG FILE SAVED IN frmIpicMenu ++++++++++++++++");
  ScriptedDialogs dialogs;
  // Cancel changes nothing: no copy, the live log as it was.
  const std::vector<String> live = Lines(Log());
  dialogs.ExpectInputBoxCancel("Tarnwick Problem Log", "Describe it here:");
  EXPECT_FALSE(SaveProblemLog("Describe it here:", banner).saved);
  EXPECT_EQ(dialogs.Shown().size(), 1u);  // no message either
  EXPECT_EQ(Lines(Log()), live);
  EXPECT_FALSE(std::filesystem::exists(root_ / "prog" / "TWSLogFileAcme_West-0542.txt"));

  dialogs.ExpectInputBox("Tarnwick Problem Log", "Describe it here:", "");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("The problem log was saved as "), vbOK);
  const ProblemLogSaveResult result = SaveProblemLog("Describe it here:", banner);
  ASSERT_TRUE(result.saved) << result.message;
  const String stamp = LogTimeText();
  const String bannerLine = banner + "Acme/West  Computer Name = PC1   " + stamp;
  // An empty entry logs the empty description like any other.
  const std::vector<String> copy = Lines(result.copyPath);
  ASSERT_EQ(copy.size(), 5u);
  EXPECT_EQ(copy[1], "^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =     " + stamp);
  EXPECT_EQ(copy[3], bannerLine);
  EXPECT_EQ(Lines(Log()), std::vector<String>{bannerLine});
}

TEST_F(ProblemLogSaveTest, FailedCopyShowsAMessageAndKeepsTheLiveLog) {
  LogTrace("before the save");
  ScriptedDialogs dialogs;
  dialogs.ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "");
  const ProblemLogSaveResult result = SaveProblemLogCopy("", [](const String&, const String&) {
    throw BasicError(61, "Disk full");
  });
  EXPECT_FALSE(result.saved);
  EXPECT_NE(result.message.find("Disk full"), String::npos);
  const std::vector<String> live = Lines(Log());
  ASSERT_GE(live.size(), 3u);
  EXPECT_EQ(live[0], "before the save");
  EXPECT_NE(live.back().find("Problem log not saved"), String::npos);
  EXPECT_TRUE(ProblemLogIsOpen());
  // The menu command shows the reason (here with the default copy, into a folder that is gone).
  std::filesystem::remove_all(root_ / "prog");
  dialogs.ExpectMsgBox("Tarnwick Problem Log", TextMatch::Contains("nothing to save"), vbOK);
  EXPECT_FALSE(SaveProblemLog().saved);
  std::filesystem::create_directories(root_ / "prog");
}

// A problem log that cannot be written (a folder holds its name, as a folder the user may
// not write would refuse it) is told once a run: by the start screen, or else before the
// typing. What the user types is never thrown away: saved in a file of the user's choice,
// or shown to be copied.
TEST_F(ProblemLogSaveTest, AnUnwritableLogIsToldOnceAndTheTypedNoteIsKept) {
  const String title = kProblemLogTitle;
  const String note = "Report 16 totals are wrong\r\nfor pool 2";
  std::filesystem::create_directories(root_ / "notes");
  const String elsewhere = (root_ / "notes" / "problem.txt").string();
  // A new run on a program folder whose log cannot be written: nothing told yet.
  const auto newRun = [&] {
    std::filesystem::remove_all(Log().c_str());
    ASSERT_TRUE(OpenProblemLogForOutput());
    CloseProblemLog();
    std::filesystem::remove(Log().c_str());
    std::filesystem::create_directories(Log().c_str());
    ASSERT_FALSE(OpenProblemLogForOutput());
  };
  enum class Answer { kSaveElsewhere, kShowIt, kSaveCancelled };
  struct Case {
    const char* name;
    bool toldAtStart;
    Answer answer;
  };
  const Case cases[] = {
      {"told at start, saved elsewhere", true, Answer::kSaveElsewhere},
      {"told before the typing, shown", false, Answer::kShowIt},
      {"the save dialog cancelled, shown", false, Answer::kSaveCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    newRun();
    std::filesystem::remove(elsewhere.c_str());
    const String why = ProblemLogOpenFailure();
    EXPECT_EQ(why.rfind("The problem log " + Log() + " cannot be written: ", 0), 0u) << why;
    ScriptedDialogs dialogs;
    if (c.toldAtStart) {
      EXPECT_EQ(TakeProblemLogFailureToTell(), why);  // as the start screen takes it
    } else {
      dialogs.ExpectMsgBox(title, TextMatch::Contains(why), vbOK, vbOKOnly + vbExclamation);
    }
    dialogs.ExpectInputBox(title, TextMatch::Contains("beside the file you save this description in"), note);
    dialogs.ExpectMsgBox(title, TextMatch::Contains("What you typed is kept."),
                         c.answer == Answer::kShowIt ? vbNo : vbYes, vbYesNo + vbExclamation);
    if (c.answer == Answer::kSaveElsewhere) {
      dialogs.ExpectSaveFile(kProblemDescriptionSaveTitle, elsewhere);
      dialogs.ExpectMsgBox(title, TextMatch::Contains("saved as " + elsewhere), vbOK);
    } else {
      if (c.answer == Answer::kSaveCancelled) dialogs.ExpectSaveFileCancel(kProblemDescriptionSaveTitle);
      dialogs.ExpectMsgBox(title, TextMatch::Contains(note), vbOK);
    }
    const ProblemLogSaveResult result = SaveProblemLog();
    EXPECT_FALSE(result.saved);
    const bool saved = c.answer == Answer::kSaveElsewhere;
    EXPECT_EQ(result.keptIn, saved ? elsewhere : String());
    EXPECT_EQ(result.shown, !saved);
    if (saved) EXPECT_NE(ReadText(elsewhere).find("PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  " + note), std::string::npos);
    else EXPECT_FALSE(std::filesystem::exists(elsewhere.c_str()));
    // Told once: the next Save Log File of the run asks for the description at once.
    dialogs.ExpectInputBoxCancel(title, TextMatch::Any());
    EXPECT_FALSE(SaveProblemLog().saved);
    EXPECT_EQ(dialogs.Remaining(), 0u);
  }
  std::filesystem::remove_all(Log().c_str());
}

// A log that is not text is refused whole, naming its line, and nothing is copied; the live
// log goes on as it was.
TEST_F(ProblemLogSaveTest, ALogOfNulBytesIsNotCopied) {
  LogTrace("first line");
  AppendBytes(Log(), std::string("bad") + std::string(3, '\0') + "\r\n");
  const ProblemLogSaveResult result = SaveProblemLogCopy("described");
  EXPECT_FALSE(result.saved);
  EXPECT_NE(result.message.find(Log()), String::npos) << result.message;
  EXPECT_NE(result.message.find("line 2 holds NUL"), String::npos) << result.message;
  EXPECT_TRUE(result.copyPath.empty());
  for (const auto& entry : std::filesystem::directory_iterator(root_ / "prog"))
    EXPECT_EQ(entry.path().filename().string().rfind("TWSLogFileAcme", 0), std::string::npos) << entry.path();
  EXPECT_EQ(Lines(Log())[0], "first line");
}

}  // namespace
}  // namespace tw
