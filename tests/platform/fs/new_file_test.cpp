// A new file beside others is made exclusively and never through a link, and the test
// of a file reached without any link tells a symbolic or hard link from the file itself.
#include "platform/fs/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/basic/error.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NewFileTest, NothingFoundAtANameIsWrittenThrough) {
  testing::TempDir dir;
  const fs::path root(dir.path());
  dir.Write("other/secret.txt", "another folder's file");
  dir.Write("made/target.txt", "old");
  fs::create_symlink(root / "other/secret.txt", root / "made/link.txt");
  fs::create_hard_link(root / "other/secret.txt", root / "made/hard.txt");

  // A name of its own beside the target, put in place of it.
  {
    NewFile temp = NewFile::Beside(root / "made/target.txt", "target.txt");
    EXPECT_EQ(temp.Path().parent_path(), root / "made");
    EXPECT_EQ(temp.Path().filename().string().rfind(".target.txt.tw-", 0), 0u);
    temp.Write("new");
    temp.PutInPlaceOf(root / "made/target.txt");
  }
  EXPECT_EQ(Read(root / "made/target.txt"), "new");
  // A given name where a link lies is refused, and what the link leads to is untouched.
  EXPECT_THROW(NewFile::Beside(root / "made/target.txt", "link.txt", "link.txt"), BasicError);
  EXPECT_THROW(NewFile::At(root / "made/link.txt", "link.txt"), BasicError);
  // A file left at the name is removed, not emptied: its other name keeps its bytes.
  {
    NewFile file = NewFile::At(root / "made/hard.txt", "hard.txt");
    file.Write("downloaded");
    file.Close();
  }
  EXPECT_EQ(Read(root / "made/hard.txt"), "downloaded");
  EXPECT_EQ(Read(root / "other/secret.txt"), "another folder's file");
  // Dropped unless put in place: nothing of it stays.
  { NewFile dropped = NewFile::Beside(root / "made/target.txt", "target.txt"); }
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(root / "made")) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0u);
  // A new file in place that is already there is refused.
  EXPECT_THROW(WriteNewFile((root / "made/target.txt").string(), "x"), BasicError);
  EXPECT_EQ(Read(root / "made/target.txt"), "new");
}

// A file that must not stand yet is put in place only where nothing stands at its name: what
// another program puts there before the check or at the last moment (the same name or the
// name in other letter case) stays as it is, the write raises 58, and no temporary file is
// left; with nothing there it is written whole.
TEST(NewFileTest, ANewFileNeverReplacesOnePutAtItsName) {
  struct Case {
    const char* what;
    const char* theirs;  // the name another program writes, "" for none
    bool lastMoment;     // just before the new file is put in place, else before the write
  };
  const Case cases[] = {
      {"nothing there", "", false},
      {"a file there before", "new.dat", false},
      {"the name in other case there before", "NEW.DAT", false},
      {"a file put there at the last moment", "new.dat", true},
      {"the name in other case put there at the last moment", "New.Dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const fs::path root(dir.path());
    const String target = (root / "new.dat").string();
    const bool theirs = *c.theirs != 0;
    if (theirs && !c.lastMoment) dir.Write(c.theirs, "theirs");
    SetFileChangeHook([&](const char*, const String&) {
      if (theirs && c.lastMoment) dir.Write(c.theirs, "theirs");
    });
    int raised = 0;
    try {
      AtomicWriteNewFile(target, "ours");
    } catch (const BasicError& e) {
      raised = e.Number();
    }
    SetFileChangeHook(nullptr);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
    if (!theirs) {
      EXPECT_EQ(raised, 0);
      EXPECT_EQ(names, std::vector<std::string>{"new.dat"});
      EXPECT_EQ(Read(root / "new.dat"), "ours");
    } else {
      EXPECT_EQ(raised, 58);
      EXPECT_EQ(names, std::vector<std::string>{c.theirs});
      EXPECT_EQ(Read(root / c.theirs), "theirs");
    }
  }
}

// A file system without the one-step rename that replaces nothing, or without hard links
// too (a share), takes other ways to the same end: on every way the file is written whole
// where nothing stands, and what another program puts at the name (before the write, or in
// other letter case at the last moment, or in place of the empty file that holds the name
// while the rename fails) stays as it is; nothing of ours is left.
TEST(NewFileTest, EveryWayOfPuttingANewFileInPlaceKeepsWhatOthersPutThere) {
  struct Way {
    const char* what;
    bool noRenameNoReplace;
    bool noHardLinks;
    const char* step;  // where the name is taken on that way
  };
  const Way ways[] = {
      {"the one-step rename", false, false, "rename"},
      {"a second name", true, false, "link"},
      {"an empty file holding the name", true, true, "placeholder"},
  };
  enum class Theirs { kNone, kBefore, kOtherCaseAtTheLastMoment, kInPlaceOfTheEmptyFile };
  struct Case {
    const char* what;
    Theirs theirs;
    const char* name;  // the name their file has
  };
  const Case cases[] = {
      {"nothing there", Theirs::kNone, ""},
      {"a file there before", Theirs::kBefore, "new.dat"},
      {"the name in other case put there at the last moment", Theirs::kOtherCaseAtTheLastMoment, "NEW.dat"},
      {"a file put in place of the empty file while the rename fails", Theirs::kInPlaceOfTheEmptyFile, "new.dat"},
  };
  for (const Way& way : ways) {
    for (const Case& c : cases) {
      if (c.theirs == Theirs::kInPlaceOfTheEmptyFile && std::string(way.step) != "placeholder") continue;
      SCOPED_TRACE(std::string(way.what) + ", " + c.what);
      testing::TempDir dir;
      const fs::path root(dir.path());
      if (c.theirs == Theirs::kBefore) dir.Write(c.name, "theirs");
      std::vector<std::string> steps;
      fs::path movedAway;
      SetNewFilePlacementForTests({way.noRenameNoReplace, way.noHardLinks, [&](const char* how) {
                                     steps.push_back(how);
                                     if (c.theirs == Theirs::kOtherCaseAtTheLastMoment) dir.Write(c.name, "theirs");
                                     if (c.theirs != Theirs::kInPlaceOfTheEmptyFile) return;
                                     // Their file renamed over the empty one, and our file gone from its
                                     // temporary name, so that the rename fails.
                                     dir.Write("theirs.tmp", "theirs");
                                     fs::rename(root / "theirs.tmp", root / "new.dat");
                                     for (const auto& e : fs::directory_iterator(root)) {
                                       if (e.path().filename().string().rfind(".new.dat.tw-", 0) == 0) {
                                         movedAway = root / "away";
                                         fs::create_directory(movedAway);
                                         fs::rename(e.path(), movedAway / "ours");
                                       }
                                     }
                                   }});
      int raised = 0;
      try {
        AtomicWriteNewFile((root / "new.dat").string(), "ours");
      } catch (const BasicError& e) {
        raised = e.Number();
      }
      SetNewFilePlacementForTests({});
      if (!movedAway.empty()) fs::remove_all(movedAway);
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
      if (c.theirs == Theirs::kBefore) {
        EXPECT_TRUE(steps.empty());  // refused before any way is taken
      } else {
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), way.step);
      }
      if (c.theirs == Theirs::kNone) {
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(names, std::vector<std::string>{"new.dat"});
        EXPECT_EQ(Read(root / "new.dat"), "ours");
      } else {
        EXPECT_NE(raised, 0);
        EXPECT_EQ(names, std::vector<std::string>{c.name});
        EXPECT_EQ(Read(root / c.name), "theirs");
      }
    }
  }
}

// The folder a new file was made in is where it is put in place or removed, whatever was
// put at the folder's path meanwhile: a rename that fails there leaves no temporary file
// in the folder renamed away, and nothing is made or removed at the folder's path.
TEST(NewFileTest, AFolderRenamedMeanwhileKeepsItsNewFileAndALeftOneGoes) {
  testing::TempDir dir;
  const fs::path root(dir.path());
  dir.Write("made/target.txt", "old");
  dir.Write("elsewhere/target.txt", "another folder's file");
  const auto ourFiles = [](const fs::path& folder) {
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder)) entries += e.path().filename().string()[0] == '.';
    return entries;
  };
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the rename fails" : "the rename succeeds");
    fs::remove_all(root / "moved");
    fs::create_directories(root / "made");
    dir.Write("made/target.txt", "old");
    NewFile temp = NewFile::Beside(root / "made/target.txt", "target.txt");
    temp.Write("new");
    fs::rename(root / "made", root / "moved");
    fs::create_directory_symlink(root / "elsewhere", root / "made");
    if (fails) {
      // A folder in the target's place: the rename cannot replace it.
      fs::remove(root / "moved/target.txt");
      fs::create_directories(root / "moved/target.txt/x");
      EXPECT_THROW(temp.PutInPlaceOf(root / "made/target.txt"), BasicError);
    } else {
      temp.PutInPlaceOf(root / "made/target.txt");
      EXPECT_EQ(Read(root / "moved/target.txt"), "new");
    }
    EXPECT_EQ(ourFiles(root / "moved"), 0u);
    EXPECT_EQ(ourFiles(root / "elsewhere"), 0u);
    EXPECT_EQ(Read(root / "elsewhere/target.txt"), "another folder's file");
    fs::remove(root / "made");
  }
}

TEST(NewFileTest, AFileReachedThroughALinkedFolderIsTheSameFile) {
  testing::TempDir dir;
  const fs::path root(dir.path());
  dir.Write("shared/plain.prn", "x");
  dir.Write("shared/twice.prn", "x");
  fs::create_directory_symlink(root / "shared", root / "sub");
  EXPECT_TRUE(SamePath((root / "sub/plain.prn").string(), (root / "shared/plain.prn").string()));
  EXPECT_TRUE(SamePath((root / "SHARED").string() + "\\", (root / "shared").string()));
  EXPECT_FALSE(SamePath((root / "shared/twice.prn").string(), (root / "shared/plain.prn").string()));
  EXPECT_NE(FolderIdentity((root / "sub").string()), "");
  EXPECT_EQ(FolderIdentity((root / "sub").string()), FolderIdentity((root / "shared").string()));
  for (const char* bare : {"act12_09.prn", "x y.prn"}) EXPECT_TRUE(IsBareStoredName(bare)) << bare;
  for (const char* notBare : {"", ".", "..", "sub\\x.prn", "../x.prn", "C:x.prn", "/x.prn"}) {
    EXPECT_FALSE(IsBareStoredName(notBare)) << notBare;
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// What a write notes of the file it put in place, and what a look then finds: another program
// that writes at once after the rename (in place, its size kept and its modification time put
// back; or a file of its own renamed over) leaves the file noted as written, which the look
// finds changed; one that writes the same bytes, or nothing, leaves it unchanged to the look.
TEST(NewFileTest, AWriteNotesTheFileItPutInPlaceNotWhatAnotherPutThereAtOnce) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> atOnce;  // just after the rename
    bool changed;                                          // what a look at the file finds
  };
  const auto inPlace = [](const std::string& bytes) {
    return [bytes](const std::string& path) {
      struct stat before {};
      ASSERT_EQ(::stat(path.c_str(), &before), 0);
      const int fd = ::open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      ::close(fd);
      const timespec times[2] = {before.st_atim, before.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
  };
  const auto renamedOver = [](const std::string& bytes) {
    return [bytes](const std::string& path) {
      std::ofstream(path + ".other", std::ios::binary) << bytes;
      ASSERT_EQ(::rename((path + ".other").c_str(), path.c_str()), 0);
    };
  };
  const std::vector<Case> cases = {
      {"nothing", nullptr, false},
      {"another's bytes in place", inPlace("NEW!"), true},
      {"another file renamed over", renamedOver("NEW!"), true},
      {"the same bytes in place", inPlace("new!"), false},
      {"the same bytes renamed over", renamedOver("new!"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    dir.Write("target.txt", "old");
    const std::string path = dir / "target.txt";
    NewFilePlacementForTests placement;
    placement.afterPutInPlace = [&](const std::string& name) {
      if (c.atOnce && name == "target.txt") c.atOnce(path);
    };
    SetNewFilePlacementForTests(placement);
    FileVersionsSeen seen;
    AtomicWriteFile(path, "new!");
    SetNewFilePlacementForTests({});
    const FileVersion* written = seen.Latest(path, true);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->digest, BytesDigest("new!"));
    EXPECT_EQ(StillHolds(KnownFileOf(*written), StampOfFile(path), path), !c.changed);
  }
}

}  // namespace
}  // namespace tw
