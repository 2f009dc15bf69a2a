/*
 * Checks the system information file and the start-up that depends on it. The file has three
 * header lines, the third naming the data folder, and then one remembered folder per line. The
 * writer takes its content from the shared state g, and the reader puts the data folder and the
 * list back there, finding the file through HoldSysInfoProg; a test that calls the reader directly
 * must set that first, while StartUp sets it itself. A data folder that is missing is replaced by
 * the current directory in the plain reader, but StartUp leaves it empty and asks for it on the
 * data-path screen.
 */
#include "core/startup/sysinfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "tests/support/other_user.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh program folder that is the current directory.
class SysInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(::testing::TempDir()) / (std::string("tw_sysinfo_") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "prog");
    fs::current_path(root_ / "prog");
    prog_ = CurrentDirectory();
    ResetSharedState();
    // Drive mappings outlive a test unless cleared, and would send another test's "C:" paths to a
    // folder that has been removed.
    ClearDriveMap();
  }
  void TearDown() override {
    // One test here opens the log; it is closed before its folder is deleted.
    CloseProblemLog();
    ResetSharedState();
    ClearDriveMap();
    fs::current_path(previous_);
    fs::remove_all(root_);
  }
  // Writes the bytes untranslated, so a test decides line ends and where the file breaks off. The
  // stream is a temporary, closed at the end of the statement, so the content is on disk before
  // the code under test reads it. Another name gives the file a different spelling.
  void WriteRaw(const std::string& bytes, const std::string& name = kSysInfoFileName) {
    std::ofstream(fs::path(prog_) / name, std::ios::binary) << bytes;
  }
  static std::string Header(const std::string& dataFolder) {
    return "010File named twsysinf.dat\r\n020Where Program files stored:C:\\TW\r\n"
           "030Where Data files stored:" + dataFolder + "\r\n";
  }
  // Makes the folder beside prog, with any parents, and returns its full path. A name such as
  // "prog/DECOY" puts it inside the program folder instead.
  std::string Folder(const std::string& name) {
    fs::create_directories(root_ / name);
    return (root_ / name).string();
  }
  fs::path previous_, root_;
  String prog_;
};

TEST_F(SysInfoTest, WriterTrimsAndSkipsBlankAndRepeatedFolders) {
  g.HoldSysInfoProg = prog_;
  g.HoldSysInfoData = "D:\\Data";
  g.DataFolderList(1) = "D:\\Data";
  // Equal to entry 1 once trimmed and compared without case, so it is dropped and the first
  // spelling stays.
  g.DataFolderList(2) = "d:\\DATA ";
  // A blank entry is passed over and does not end the list: entry 4 is still written.
  g.DataFolderList(3) = "";
  g.DataFolderList(4) = "E:\\X";
  g.DataFolderList(5) = "  e:\\x";
  WriteSysInfoFile();
  EXPECT_EQ(g.ErrorFlag, 0);
  EXPECT_EQ(ReadFileBytes(JoinPath(prog_, "TWSysInf.dat")),
            "010File named twsysinf.dat\r\n"
            "020Where Program files stored:" + prog_ + "\r\n"
            "030Where Data files stored:D:\\Data\r\n"
            "D:\\Data\r\n"
            "E:\\X\r\n");
}

TEST_F(SysInfoTest, WriterWithEmptyListWritesOnlyTheHeader) {
  g.HoldSysInfoProg = prog_;
  g.HoldSysInfoData = prog_;
  WriteSysInfoFile();
  EXPECT_EQ(ReadTextLines(JoinPath(prog_, "TWSysInf.dat")).size(), 3u);
}

TEST_F(SysInfoTest, ReaderSkipsLinesHoldingTheDataMarkerInAnyCase) {
  const std::string data = Folder("data");
  // The marker is found anywhere in a line, so both the path containing "030where" and the second
  // data line are dropped. They use up no place in the list: F:\Two becomes entry 2, with its
  // trailing blank trimmed.
  WriteRaw(Header(data) + "F:\\One\r\n  x:\\030where\\y \r\n030WHERE Data files stored:Q\r\nF:\\Two \r\n");
  g.HoldSysInfoProg = prog_;
  ReadSysInfoFile();
  EXPECT_EQ(g.HoldSysInfoData, data);
  EXPECT_EQ(g.DataFolderList(1), "F:\\One");
  EXPECT_EQ(g.DataFolderList(2), "F:\\Two");
  EXPECT_EQ(g.DataFolderList(3), "");
  EXPECT_TRUE(NamesEqualNoCase(BaseName(g.WhereFile), "TWSysInf.dat"));
}

TEST_F(SysInfoTest, ReaderTakesOnlyTheFirstSixtyRememberedLines) {
  std::string text = Header(Folder("data"));
  // Ten lines more than the list takes; the surplus is ignored without an error.
  for (int i = 1; i <= 70; ++i) text += "G:\\F" + std::to_string(i) + "\r\n";
  WriteRaw(text);
  g.HoldSysInfoProg = prog_;
  ReadSysInfoFile();
  EXPECT_EQ(g.DataFolderList(1), "G:\\F1");
  EXPECT_EQ(g.DataFolderList(60), "G:\\F60");
}

TEST_F(SysInfoTest, ShortAndMalformedFiles) {
  struct Case {
    const char* name;
    std::string content;
    bool dataFolderChanged;
  };
  const std::string data = Folder("data");
  const std::string kept = Folder("kept");
  const std::vector<Case> cases = {
      {"header only", Header(data), true},
      {"ends after line 2", "010File named twsysinf.dat\r\n020Where Program files stored:x\r\n", false},
      {"line 3 without marker", "010\r\n020\r\nData files stored:" + data + "\r\nH:\\A\r\n", false},
      {"LF line ends", "010\n020\n030Where Data files stored:" + data + "\n", true},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.content);
    g.HoldSysInfoProg = prog_;
    g.HoldSysInfoData = kept;
    // Planted so that an emptied list can be told from one that was left alone.
    g.DataFolderList(1) = "stale";
    ReadSysInfoFile();
    EXPECT_EQ(g.HoldSysInfoData, c.dataFolderChanged ? data : kept);
    EXPECT_EQ(g.DataFolderList(1), "");  // list emptied whenever the file was read
  }
}

TEST_F(SysInfoTest, MissingOrBlankDataFolderFallsBackToTheCurrentDirectory) {
  for (const std::string& folder : std::vector<std::string>{(root_ / "gone").string(), "   ", ""}) {
    SCOPED_TRACE(folder);
    WriteRaw(Header(folder));
    g.HoldSysInfoProg = prog_;
    ReadSysInfoFile();
    // SetUp made prog_ the current directory, so that is where the fallback leads for a missing, a
    // blank and an empty name.
    EXPECT_EQ(g.HoldSysInfoData, prog_);
  }
}

TEST_F(SysInfoTest, MissingFileChangesNothingButTheFallback) {
  g.HoldSysInfoProg = prog_;
  g.DataFolderList(1) = "kept";
  g.HoldSysInfoData = Folder("data");
  ReadSysInfoFile();
  // An absent file leaves the list as it was, unlike an empty file, which clears it.
  EXPECT_EQ(g.DataFolderList(1), "kept");
  EXPECT_EQ(g.HoldSysInfoData, (root_ / "data").string());
}

TEST_F(SysInfoTest, DataFolderKeepsItsCaseAndIsFoundWithoutRegardToCase) {
  fs::create_directories(root_ / "drive_c" / "client data");
  // On disk the folder is "client data" in lower case. A lookup that minded case would take it as
  // missing and put the current directory in its place.
  MapDrive("C:", (root_ / "drive_c").string());
  WriteRaw(Header("C:\\Client Data") + "C:\\Client Data\r\n");
  g.HoldSysInfoProg = prog_;
  ReadSysInfoFile();
  EXPECT_EQ(g.HoldSysInfoData, "C:\\Client Data");
  EXPECT_EQ(g.DataFolderList(1), "C:\\Client Data");
}

TEST_F(SysInfoTest, ProgramFolderIsMadeCurrentWhenItExists) {
  const std::string data = Folder("data");
  struct Case {
    std::string program;  // HoldSysInfoProg
    std::string current;  // the current directory afterwards
  };
  const std::vector<Case> cases = {
      {prog_, prog_},                     // back from the data folder
      {"", data},                         // blank: stays
      {(root_ / "gone").string(), data},  // missing: stays, nothing raised
  };
  for (const Case& c : cases) {
    // Each round starts away from prog_, so staying put and moving give different results.
    SetCurrentDirectory(data);
    g.HoldSysInfoProg = c.program;
    MakeProgramFolderCurrent();
    EXPECT_EQ(CurrentDirectory(), c.current) << c.program;
  }
}

TEST_F(SysInfoTest, RoundTrip) {
  const std::string data = Folder("Data One");
  g.HoldSysInfoProg = prog_;
  g.HoldSysInfoData = data;
  // Fills all 60 places with different names, since the writer would drop a repeat.
  for (int j = 1; j <= 60; ++j) g.DataFolderList(j) = "K:\\Folder " + std::to_string(j);
  WriteSysInfoFile();
  // Wipes the state so that the values checked below can only come from the file. The program
  // folder has to be set again, as the reader finds the file by it.
  ResetSharedState();
  g.HoldSysInfoProg = prog_;
  ReadSysInfoFile();
  EXPECT_EQ(g.HoldSysInfoData, data);
  for (int j = 1; j <= 60; ++j) EXPECT_EQ(g.DataFolderList(j), "K:\\Folder " + std::to_string(j));
}

TEST_F(SysInfoTest, WriterFailureSetsErrorFlagAndKeepsTheOldFile) {
  g.HoldSysInfoProg = (root_ / "no such folder").string();
  g.HoldSysInfoData = "D:\\Data";
  // The folder does not exist, so the file cannot be created; the caller learns this from
  // ErrorFlag and not from an exception.
  EXPECT_NO_THROW(WriteSysInfoFile());
  EXPECT_EQ(g.ErrorFlag, 1);

  const std::string old = Header("D:\\Old");
  WriteRaw(old);
  // Takes away write permission, so that the existing file must not be replaced.
  fs::permissions(fs::path(prog_) / "TWSysInf.dat", fs::perms::owner_read | fs::perms::group_read);
  // The first failure left the flag at 1, which would make the second check pass by itself.
  g.ErrorFlag = 0;
  g.HoldSysInfoProg = prog_;
  EXPECT_NO_THROW(WriteSysInfoFile());
  EXPECT_EQ(g.ErrorFlag, 1);
  // Byte for byte the old content: a failed write may not have emptied or shortened the file
  // first.
  EXPECT_EQ(ReadFileBytes(JoinPath(prog_, "TWSysInf.dat")), old);
}

TEST_F(SysInfoTest, WriterReplacesAFileSpelledInAnotherCase) {
  WriteRaw(Header("D:\\Old"), "twsysinf.dat");
  g.HoldSysInfoProg = prog_;
  g.HoldSysInfoData = "D:\\New";
  WriteSysInfoFile();
  EXPECT_EQ(g.ErrorFlag, 0);
  int count = 0;
  for (const auto& e : fs::directory_iterator(prog_)) {
    count += NamesEqualNoCase(e.path().filename().string(), "TWSysInf.dat") ? 1 : 0;
  }
  // One file in all: the old spelling was replaced or reused, not joined by a second file.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(ReadTextLines(JoinPath(prog_, "TWSysInf.dat"))[2], "030Where Data files stored:D:\\New");
}

TEST_F(SysInfoTest, StartUpWithoutFileShowsTheDataPathScreen) {
  EXPECT_EQ(StartUp(), FirstScreen::kDataPathScreen);
  EXPECT_EQ(g.HoldSysInfoProg, prog_);
  // The path is set even though no file is there.
  EXPECT_EQ(g.WhereFile, JoinPath(prog_, "TWSysInf.dat"));
  EXPECT_TRUE(g.HoldSysInfoData.empty());
}

TEST_F(SysInfoTest, StartUpWithUnreadableFileShowsTheDataPathScreen) {
  fs::create_directories(fs::path(prog_) / "TWSysInf.dat");  // exists, but cannot be read
  EXPECT_EQ(StartUp(), FirstScreen::kDataPathScreen);
  EXPECT_TRUE(g.HoldSysInfoData.empty());
}

// A file that does not say where the data is (random bytes, cut short, line 3 without the
// data folder) is not used: start-up asks for the data folder, and says which file, which
// line and what it does instead, instead of taking the program folder as the data folder.
TEST_F(SysInfoTest, StartUpToldOfADamagedFileNamingItAndTheLine) {
  struct Case {
    const char* name;
    std::string content;
    // The text expected straight after the file's path in the message.
    std::string says;  // "" for a sound file
  };
  std::string random;
  // A generator with a fixed start value, so each run gets the same 300 bytes. Unsigned arithmetic
  // wraps on overflow, which the language defines, and bits 16 to 23 of each value make one byte.
  for (unsigned v = 12345, i = 0; i < 300; ++i) {
    v = v * 1103515245u + 12345u;
    random += static_cast<char>((v >> 16) & 0xFF);
  }
  const std::string data = Folder("data");
  const std::vector<Case> cases = {
      {"random bytes", random, " is damaged: line "},
      {"empty", "", " is damaged: it is empty."},
      {"ends after line 2", "010File named twsysinf.dat\r\n020Where Program files stored:x\r\n",
       " is damaged: it ends after line 2"},
      {"line 3 without the data folder", "010\r\n020\r\nData files stored:" + data + "\r\n",
       " is damaged: line 3 does not name the data folder"},
      {"line 3 cut inside its data line", "010\r\n020\r\n030Where Data files \r\nM:\\One\r\n",
       " is damaged: line 3 is cut short before the data folder (it reads \"030Where Data files \""},
      {"line 3 naming no folder", Header("  ") + "M:\\One\r\n",
       " is damaged: line 3 names no data folder after \"030Where Data files stored:\"."},
      {"line 3 cut at a folder that exists", "010\r\n020\r\n030Where Data files stored:" + data,
       " is damaged: line 3 is cut short: it has no line end (it reads \"030Where Data files stored:" + data +
           "\")."},
      {"last remembered folder cut", Header(data) + "M:\\One\r\nM:\\Tw", " is damaged: line 5 is cut short"},
      {"sound", Header(data), ""},
      {"sound with LF line ends", "010\n020\n030Where Data files stored:" + data + "\nM:\\One\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.content);
    // Clears what the previous round left, so that a data folder found below can only come from
    // this round's file.
    ResetSharedState();
    String problem;
    const FirstScreen first = StartUp(&problem);
    if (c.says.empty()) {
      EXPECT_EQ(first, FirstScreen::kStartScreen);
      EXPECT_TRUE(problem.empty()) << problem;
      EXPECT_EQ(g.HoldSysInfoData, data);
      continue;
    }
    EXPECT_EQ(first, FirstScreen::kDataPathScreen);
    EXPECT_TRUE(g.HoldSysInfoData.empty()) << g.HoldSysInfoData;  // never the program folder unasked
    // rfind with position 0 matches only at the very start, so the message must begin with the
    // file's path and the reason.
    EXPECT_EQ(problem.rfind("The system information file " + JoinPath(prog_, "TWSysInf.dat") + c.says, 0), 0u)
        << problem;
    EXPECT_NE(problem.find("name the folder that holds the company folders"), String::npos) << problem;
    // The data-path screen shows nothing of the damaged file.
    EXPECT_FALSE(LoadSysinfoComboBox().fromFile);
  }
}

TEST_F(SysInfoTest, StartUpReadsTheFileAndShowsTheStartScreen) {
  const std::string data = Folder("data");
  // The name's spelling differs from the usual one, so start-up must find the file without regard
  // to case.
  WriteRaw(Header(data) + "M:\\One\r\n", "twsysinf.DAT");
  EXPECT_EQ(StartUp(), FirstScreen::kStartScreen);
  EXPECT_EQ(g.HoldSysInfoProg, prog_);
  EXPECT_EQ(g.HoldSysInfoData, data);
  EXPECT_EQ(g.DataFolderList(1), "M:\\One");

  // With this state set, no first screen is chosen, although the same sound file is still there.
  g.StartupState = 7;
  EXPECT_EQ(StartUp(), FirstScreen::kNone);
}

// A data folder that is not there (deleted, moved, or a network drive not connected) is
// never replaced by the program folder at start-up: the user is told which folder the file
// names and asked for the data folder, with the file's folders shown; nothing is written.
TEST_F(SysInfoTest, StartUpToldOfADataFolderThatIsNotThere) {
  const std::string data = Folder("data");
  // The first folder did exist and is deleted below; the second lies on a drive that has no
  // mapping.
  const std::vector<std::string> gone = {data, "Z:\\Clients\\Data"};
  for (const std::string& folder : gone) {
    SCOPED_TRACE(folder);
    WriteRaw(Header(folder) + "M:\\One\r\nN:\\Two\r\n");
    fs::remove_all(root_ / "data");
    // Kept to show at the end that neither start-up nor filling the screen rewrote the file.
    const std::string file = ReadFileBytes(JoinPath(prog_, kSysInfoFileName));
    ResetSharedState();
    String problem;
    EXPECT_EQ(StartUp(&problem), FirstScreen::kDataPathScreen);
    EXPECT_TRUE(g.HoldSysInfoData.empty()) << g.HoldSysInfoData;  // never the program folder
    EXPECT_EQ(problem.rfind("The system information file " + JoinPath(prog_, "TWSysInf.dat") +
                                " names the data folder " + folder + ", which is not there.",
                            0),
              0u)
        << problem;
    EXPECT_NE(problem.find("nothing was written"), String::npos) << problem;
    // The data-path screen shows the folder as the file names it, and the remembered ones.
    const SysinfoComboBoxContent c = LoadSysinfoComboBox();
    EXPECT_TRUE(c.fromFile);
    EXPECT_EQ(c.comboText, folder);
    EXPECT_EQ(c.dataFolderText, folder);
    // M:\One is missing because the list starts after the first remembered folder.
    EXPECT_EQ(c.folderList, (std::vector<String>{"N:\\Two"}));
    // Showing the folder on the screen must not take it over as the data folder.
    EXPECT_TRUE(g.HoldSysInfoData.empty()) << g.HoldSysInfoData;
    EXPECT_EQ(ReadFileBytes(JoinPath(prog_, kSysInfoFileName)), file);
    // The information file is still the only entry in the program folder, so nothing was created
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(prog_), fs::directory_iterator()), 1);
  }
}

// A data line naming a file, a folder the user may not list, or a relative folder ("." would
// be the program folder, whatever decoys it holds) is told as a folder that is not there:
// which folder and why, the data-path screen showing it as named; nothing is searched.
TEST_F(SysInfoTest, StartUpToldOfADataFolderThatCannotBeSearched) {
  // Creates data and data/bls, then names a file inside; the data line will point at that file and
  // not at a folder.
  const std::string file = Folder("data/bls") + "/dates.bls";
  std::ofstream(file, std::ios::binary) << "CPI AND PPI INDEX FILE RELEASE DATES\r\n";
  const std::string closed = Folder("closed");
  Folder("prog/DECOY");
  struct Case {
    std::string folder;
    std::string says;
  };
  // These are beginnings of the reason, not whole messages. The unreadable folder's text stops at
  // the open bracket, so the wording inside it is left free.
  const std::vector<Case> cases = {
      {file, "is not a folder but a file"},
      {closed, "cannot be read ("},
      {".", "is a relative folder: it would be taken from the folder the program was started in (" + prog_ + ")"},
      {"data", "is a relative folder"},
  };
  // "" when start-up told it as it should, else what went wrong.
  const auto told = [&](const Case& c) -> std::string {
    ResetSharedState();
    String problem;
    if (StartUp(&problem) != FirstScreen::kDataPathScreen) return "not the data-path screen";
    if (!g.HoldSysInfoData.empty()) return "data folder " + g.HoldSysInfoData;
    const String start = "The system information file " + JoinPath(prog_, "TWSysInf.dat") + " names the data folder " +
                         c.folder + ", which " + c.says;
    if (problem.rfind(start, 0) != 0 || problem.find("nothing was written") == String::npos) return problem;
    const SysinfoComboBoxContent shown = LoadSysinfoComboBox();
    // When only the folder list differs, the text returned is still the combo text, so a failure
    // message may show the right folder.
    if (shown.comboText != c.folder || shown.folderList != std::vector<String>{"N:\\Two"}) return shown.comboText;
    if (!g.HoldSysInfoData.empty()) return "data folder " + g.HoldSysInfoData + " after the screen's fill";
    return std::string();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    WriteRaw(Header(c.folder) + "M:\\One\r\nN:\\Two\r\n");
    if (c.folder != closed) {
      EXPECT_EQ(told(c), "");
      continue;
    }
    // Mode 0 keeps out everyone but root. The folder gets 0755 back after the check, so that
    // TearDown can list and remove it.
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
    if (::geteuid() != 0) {
      EXPECT_EQ(told(c), "");
    } else {
      // Root lists every folder: the user the folder keeps out is another one.
      testsupport::AsOtherUser([&] {
        // The check returns its finding as text, which lets it run here as well; an exception then
        // carries the finding out of the call.
        const std::string why = told(c);
        if (!why.empty()) throw std::runtime_error(why);
      });
    }
    ::chmod(closed.c_str(), 0755);
  }
}

TEST_F(SysInfoTest, LoadSysinfoComboBoxListsRememberedFoldersAfterTheFirst) {
  const std::string data = Folder("data");
  // The first remembered folder repeats the data folder and is left out of the list; the blank
  // line between the other two adds no entry.
  WriteRaw(Header(data) + data + "\r\nN:\\Two\r\n\r\nN:\\Three\r\n");
  // Opened before start-up, because the log's last line is checked below and lines written to a
  // closed log are dropped.
  ASSERT_TRUE(OpenProblemLogForOutput());
  StartUp();
  // The screen must work out the file's path for itself; relying on WhereFile would lead it to a
  // file that does not exist.
  g.WhereFile = JoinPath(prog_, "somewhere else.dat");  // left by another procedure
  const SysinfoComboBoxContent c = LoadSysinfoComboBox();
  EXPECT_TRUE(c.fromFile);
  EXPECT_EQ(c.programFolderText, prog_);
  EXPECT_EQ(c.dataFolderText, data);
  EXPECT_EQ(c.folderList, (std::vector<String>{"N:\\Two", "N:\\Three"}));
  EXPECT_EQ(c.comboText, data);
  const auto log = ReadTextLines(JoinPath(prog_, "TWSLogFile.txt"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), " LoadSysinfoComboBox = " + data);
}

TEST_F(SysInfoTest, LoadSysinfoComboBoxWithoutFile) {
  StartUp();
  // Without a file the combo text comes from HoldSysInfoData. Blanks alone count as nothing, while
  // a typed folder is shown as it stands, whether or not it exists.
  g.HoldSysInfoData = "  ";
  SysinfoComboBoxContent c = LoadSysinfoComboBox();
  EXPECT_FALSE(c.fromFile);
  EXPECT_TRUE(c.folderList.empty());
  EXPECT_EQ(c.comboText, "");
  g.HoldSysInfoData = "P:\\Typed";
  c = LoadSysinfoComboBox();
  EXPECT_EQ(c.comboText, "P:\\Typed");
}

}  // namespace
}  // namespace tw
