#include "platform/fs/textfile.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/fs/record.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;
using testing::TempDir;

std::string HighBytes() {
  std::string s;
  for (int c = 0x80; c <= 0xFF; ++c) s += static_cast<char>(c);
  return s;
}

TEST(SplitLines, CrLfLfAndLoneCr) {
  struct Case {
    std::string bytes;
    std::vector<String> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n\nc", {"a", "b", "", "c"}},
      {"", {}},
      {"\r\n", {""}},
      {"x\r\n\r\n", {"x", ""}},
      {"one line", {"one line"}},
      {"a\r", {"a"}},
      {"\n\n\r", {"", "", ""}},
      {"tab\tand  blanks  \r\n", {"tab\tand  blanks  "}},
  };
  for (const auto& c : cases) {
    const std::vector<String> lines = SplitLines(c.bytes);
    EXPECT_EQ(lines, c.lines) << c.bytes;
    EXPECT_EQ(lines.capacity(), c.lines.size()) << c.bytes << ": the list is made at its size";
  }
}

// Where bytes that should be text are not: the line counted as SplitLines counts lines.
TEST(FindNonText, LineAndWhatOfTheFirstDamage) {
  struct Case {
    std::string bytes;
    std::size_t line;
    const char* what;
  };
  const Case cases[] = {
      {"plain\r\ntext\tand\fform feed\x1A", 0, ""},
      {"caf\xE9 \x80\xFF CP1252", 0, ""},
      {std::string("a\r\nb\rc\nd\0", 9), 4, "holds NUL bytes"},
      {std::string(3, '\0'), 1, "holds NUL bytes"},
      {"one\n\ntwo\x07", 3, "holds binary bytes (character 7)"},
      {"\xFF\xFEt\0", 1, "starts with a UTF-16 byte-order mark"},
      {"\xFE\xFF\0t", 1, "starts with a UTF-16 byte-order mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const NonTextPlace place = FindNonText(c.bytes);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.what, c.what);
    EXPECT_EQ(FirstNulLineNumber(c.bytes), c.bytes.find('\0') == std::string::npos ? 0 : c.line);
  }
  EXPECT_EQ(ErrorOf([] { RefuseNonText(std::string("x\n\0", 3), "/a/b.txt"); }), kErrPathFileAccess);
}

TEST(TextFileReader, LineInputAndEof) {
  auto r = TextFileReader::FromBytes("first\r\nsecond\nthird", "t.txt");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.LineInput(), "first");
  EXPECT_EQ(r.LineInput(), "second");
  EXPECT_FALSE(r.Eof());
  EXPECT_EQ(r.LineInput(), "third");
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(ErrorOf([&] { r.LineInput(); }), 62);
  auto empty = TextFileReader::FromBytes("");
  EXPECT_TRUE(empty.Eof());
  // The terminator of the last line leaves nothing to read.
  auto one = TextFileReader::FromBytes("x\r\n");
  EXPECT_EQ(one.LineInput(), "x");
  EXPECT_TRUE(one.Eof());
}

TEST(TextFileReader, InputItemSplitsAtCommasAndRemovesQuotes) {
  auto r = TextFileReader::FromBytes(
      "ENABLE REPORT 26 FOR ALL COMPANIES = NO\r\n"
      "  a, b ,c\r\n"
      "\"quoted, with comma\" , next\r\n"
      "\r\n"
      "IPICCheckBox1 = YES");
  std::vector<String> items;
  while (!r.Eof()) items.push_back(r.InputItem());
  EXPECT_EQ(items, (std::vector<String>{"ENABLE REPORT 26 FOR ALL COMPANIES = NO", "a", "b ", "c",
                                        "quoted, with comma", "next", "", "IPICCheckBox1 = YES"}));
  EXPECT_EQ(ErrorOf([&] { r.InputItem(); }), 62);
}

class TextFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(TextFileTest, Cp1252BytesRoundTripUnchanged) {
  const std::string high = HighBytes();
  {
    TextFileWriter w(dir / "labels.txt");
    w.WriteLine(high);
    w.WriteLine("Caf\xE9 \x80 100");
    w.Commit();
  }
  EXPECT_EQ(dir.Read("labels.txt"), high + "\r\nCaf\xE9 \x80 100\r\n");
  EXPECT_EQ(ReadTextLines(dir / "LABELS.TXT"), (std::vector<String>{high, "Caf\xE9 \x80 100"}));
  AtomicWriteFile(dir / "raw.bin", high);
  EXPECT_EQ(ReadFileBytes(dir / "raw.bin"), high);
}

TEST_F(TextFileTest, WriterWithoutCommitLeavesTheOldFile) {
  dir.Write("coinfow.dat", "old content\r\n");
  {
    TextFileWriter w(dir / "COINFOW.DAT");
    w.WriteLine("half of a new file");
  }  // destroyed without Commit, as when an error leaves the writing procedure
  EXPECT_EQ(dir.Read("coinfow.dat"), "old content\r\n");
  {
    TextFileWriter w(dir / "new.dat");
    w.WriteLine("never committed");
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"coinfow.dat"}));
  TextFileWriter w(dir / "coinfow.dat");
  w.WriteLine("new");
  w.Commit();
  EXPECT_EQ(dir.Read("coinfow.dat"), "new\r\n");
  EXPECT_EQ(ErrorOf([&] { w.Commit(); }), 52);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"coinfow.dat"}));
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string old(1000, 'o');
  dir.Write("bhist.dat", old);
  // Let the process write at most 4 KB per file: a bigger write fails like a full disk.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  int err = ErrorOf([&] { AtomicWriteFile(dir / "bhist.dat", std::string(100000, 'n')); });
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(err, 61);
  EXPECT_EQ(dir.Read("bhist.dat"), old);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bhist.dat"}));
}

TEST_F(TextFileTest, OpeningErrorsNameTheFile) {
  dir.Write("sub/x.txt", "x");
  struct Case {
    std::function<void()> f;
    int number;
  } cases[] = {
      {[&] { TextFileWriter w(dir / "missing/x.txt"); }, 76},
      {[&] { AtomicWriteFile(dir / "missing/x.txt", "x"); }, 76},
      {[&] { TextFileWriter w(dir / "SUB"); }, 75},
      {[&] { AtomicWriteFile(dir / "sub", "x"); }, 75},
      {[&] { ReadFileBytes(dir / "sub"); }, 75},
      {[&] { ReadFileBytes(dir / "sub/none.txt"); }, 53},
      {[&] { TextFileReader r(dir / "none/none.txt"); }, 76},
      {[&] { AppendLine(dir / "missing/log.txt", "x"); }, 76},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.f), c.number);
  try {
    ReadFileBytes(dir.path() + "\\sub\\none.txt");
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found: " + dir.path() + "\\sub\\none.txt");
  }
  EXPECT_EQ(dir.Names("sub"), (std::vector<std::string>{"x.txt"}));
}

// A link to a file of its own folder is read and written through (the file replaced, the
// link kept); a link out of the folder, a dangling one, a pipe or a link to a pipe is
// refused by every writer and every reader with a message naming it: nothing is written
// through it, nothing is read from it, and a pipe is refused at once (nobody ever writes
// into it here).
TEST_F(TextFileTest, LinksOutOfTheFolderAndPipesAreNeitherWrittenNorReadNorWaitedFor) {
  namespace stdfs = std::filesystem;
  dir.Write("co/inputs.prn", "inside");
  dir.Write("outside/victim.prn", "victim");
  ASSERT_EQ(::mkfifo((dir / "outside/pipe").c_str(), 0600), 0);
  stdfs::create_symlink("inputs.prn", dir / "co/same.prn");
  stdfs::create_symlink(dir / "outside/victim.prn", dir / "co/act12_16.prn");
  stdfs::create_symlink("../outside/victim.prn", dir / "co/relative.prn");
  stdfs::create_symlink(dir / "outside/none.prn", dir / "co/dangling.prn");
  stdfs::create_symlink(dir / "outside/pipe", dir / "co/piped.ini");
  ASSERT_EQ(::mkfifo((dir / "co/fifo.dat").c_str(), 0600), 0);
  stdfs::create_symlink("fifo.dat", dir / "co/tarnwick.ini");

  EXPECT_EQ(ReadFileBytes(dir / "co/same.prn"), "inside");
  EXPECT_EQ(RecordFile(dir / "co/same.prn", 2).Get(1), "in");
  AtomicWriteFile(dir / "co/same.prn", "through the link");
  EXPECT_EQ(dir.Read("co/inputs.prn"), "through the link");
  EXPECT_TRUE(stdfs::is_symlink(dir / "co/same.prn"));

  struct Case {
    const char* name;
    const char* says;
  } cases[] = {{"act12_16.prn", "is a link to a file outside its folder"},
               {"relative.prn", "is a link to a file outside its folder"},
               {"dangling.prn", "is a link to a file outside its folder"},
               {"piped.ini", "is not a regular file"},
               {"tarnwick.ini", "is not a regular file"},
               {"fifo.dat", "is not a regular file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string("co/") + c.name);
    const std::function<void()> writes[] = {
        [&] { AtomicWriteFile(path, "new"); },
        [&] {
          TextFileWriter w(path);
          w.WriteLine("new");
          w.Commit();
        },
        [&] { AppendLine(path, "new"); },
        [&] { CopyFileAtomic(dir / "co/inputs.prn", path); },
    };
    for (const auto& write : writes) {
      try {
        write();
        ADD_FAILURE() << "written";
      } catch (const BasicError& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_NE(std::string(e.what()).find(path + " " + c.says + ", so nothing is written to it"),
                  std::string::npos)
            << e.what();
      }
    }
    const std::function<void()> reads[] = {
        [&] { ReadFileBytes(path); },
        [&] { ReadFileBytes(path, 1000); },
        [&] { TextFileReader r(path); },
        [&] { RecordFile r(path, 10); },
        [&] { FileLength(path); },
        [&] { CopyFileAtomic(path, dir / "co/copy.prn"); },
    };
    for (const auto& read : reads) {
      try {
        read();
        ADD_FAILURE() << "read";
      } catch (const BasicError& e) {
        EXPECT_EQ(e.Number(), 75);
        EXPECT_NE(std::string(e.what()).find(path + " " + c.says + ", so it is not read"), std::string::npos)
            << e.what();
      }
    }
    EXPECT_TRUE(stdfs::is_symlink(path) || stdfs::is_fifo(path));
  }
  EXPECT_EQ(dir.Read("outside/victim.prn"), "victim");
  EXPECT_TRUE(stdfs::is_fifo(dir / "outside/pipe"));
  EXPECT_FALSE(stdfs::exists(dir / "outside/none.prn"));
  EXPECT_EQ(dir.Names("outside"), (std::vector<std::string>{"pipe", "victim.prn"}));
  EXPECT_EQ(dir.Names("co"), (std::vector<std::string>{"act12_16.prn", "dangling.prn", "fifo.dat", "inputs.prn",
                                                       "piped.ini", "relative.prn", "same.prn", "tarnwick.ini"}));
}

TEST_F(TextFileTest, AppendLineAddsCrLfLines) {
  AppendLine(dir / "TWSLogFile.txt", "first");
  AppendLine(dir / "twslogfile.txt", "second");
  EXPECT_EQ(dir.Read("TWSLogFile.txt"), "first\r\nsecond\r\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"TWSLogFile.txt"}));
}

TEST_F(TextFileTest, ReplacedFileKeepsItsPermissions) {
  dir.Write("tarnwick.ini", "old");
  std::filesystem::permissions(dir / "tarnwick.ini", std::filesystem::perms(0640));
  AtomicWriteFile(dir / "tarnwick.ini", "new");
  EXPECT_EQ(std::filesystem::status(dir / "tarnwick.ini").permissions(), std::filesystem::perms(0640));
}

// The roads a whole file is read by: by its path; by its path while a change holds its
// folder (the company files in a close); and by the folder held itself (a change's copies).
struct WholeReadRoad {
  const char* name;
  std::function<std::string(const std::string& folder, const std::string& file)> read;
};
const WholeReadRoad kWholeReadRoads[] = {
    {"by its path", [](const std::string& folder, const std::string& file) { return ReadFileBytes(folder + "/" + file); }},
    {"by its path, its folder held",
     [](const std::string& folder, const std::string& file) {
       HeldFolder held;
       if (held.OpenWithoutLinks(folder) != HeldFolder::Reach::kOpened) return std::string("<folder not held>");
       const FilesThroughHeldFolder through(folder, held);
       return ReadFileBytes(folder + "/" + file);
     }},
    {"by the folder held",
     [](const std::string& folder, const std::string& file) {
       HeldFolder held;
       if (held.OpenWithoutLinks(folder) != HeldFolder::Reach::kOpened) return std::string("<folder not held>");
       return held.ReadOwned(file, 10'000'000).value_or("<not read>");
     }},
};

// Whole files of sizes around the read's own pieces, on every road. The text is made at the
// file's size at once: a file of megabytes (a company's history) is never copied piece by
// piece into a text that grows, which costs a fresh page of memory for every page moved.
TEST_F(TextFileTest, ReadFileBytesGivesEveryByteOfFilesOfAnySize) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                           std::size_t{65537}, std::size_t{3'300'000}}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131u) ^ (i >> 9));
    dir.Write("bhist.dat", bytes);
    for (const WholeReadRoad& road : kWholeReadRoads) {
      const std::string read = road.read(dir.path(), "bhist.dat");
      EXPECT_EQ(read, bytes) << road.name << ", " << size;
      if (size > 15) {
        EXPECT_EQ(read.capacity(), size) << road.name << ", " << size;
      }
    }
  }
}

// A file that changes between taking its size and reading it: what was appended is read
// too; a file cut short gives what it still holds. On every road.
TEST_F(TextFileTest, ReadFileBytesFollowsAFileThatGrowsOrShrinksWhileRead) {
  struct HookReset {
    ~HookReset() { fs_detail::FileSizeTakenHook() = nullptr; }
  } reset;
  const std::string path = dir / "bhist.dat";
  struct Case {
    std::size_t size;
    std::string appended;
    std::size_t cutTo;  // npos: not cut
  } cases[] = {
      {100'000, std::string(70'000, 'x'), std::string::npos},
      {65536, "tail", std::string::npos},
      {0, "all of it", std::string::npos},
      {200'000, "", 1000},
      {5, "", 0},
  };
  for (const WholeReadRoad& road : kWholeReadRoads) {
    for (const Case& c : cases) {
      const std::string original(c.size, 'a');
      dir.Write("bhist.dat", original);
      fs_detail::FileSizeTakenHook() = [&] {
        if (c.cutTo != std::string::npos) std::filesystem::resize_file(path, c.cutTo);
        std::ofstream(path, std::ios::binary | std::ios::app) << c.appended;
      };
      const std::string expected =
          c.cutTo != std::string::npos ? original.substr(0, c.cutTo) + c.appended : original + c.appended;
      EXPECT_EQ(road.read(dir.path(), "bhist.dat"), expected) << road.name << ", " << c.size;
      fs_detail::FileSizeTakenHook() = nullptr;
    }
  }
}

// A link put at a file's name between the check of its rule and the open (to a file of the
// same folder, or out of it) is not followed: the read is refused, naming the file, and gives
// nothing of what the link leads to.
TEST_F(TextFileTest, ALinkPutAtTheNameAfterTheCheckIsNotFollowed) {
  namespace stdfs = std::filesystem;
  struct HookReset {
    ~HookReset() { fs_detail::ReadNativeCheckedHook() = nullptr; }
  } reset;
  dir.Write("outside/victim.prn", "victim");
  for (const std::string& target : {std::string("other.prn"), std::string(dir / "outside/victim.prn")}) {
    SCOPED_TRACE(target);
    dir.Write("co/inputs.prn", "checked");
    dir.Write("co/other.prn", "other");
    const std::string path = dir / "co/inputs.prn";
    fs_detail::ReadNativeCheckedHook() = [&] {
      stdfs::create_symlink(target, dir / "co/swap.prn");
      stdfs::rename(dir / "co/swap.prn", path);
    };
    try {
      (void)ReadFileBytes(path);
      ADD_FAILURE() << "read through the link";
    } catch (const BasicError& e) {
      EXPECT_EQ(e.Number(), kErrPathFileAccess);
      EXPECT_NE(String(e.what()).find(path + " is a link put there after it was checked, so it is not read"),
                String::npos)
          << e.what();
    }
    fs_detail::ReadNativeCheckedHook() = nullptr;
    stdfs::remove(path);
  }
}

}  // namespace
}  // namespace tw
