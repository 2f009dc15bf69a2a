/*
 * Tests the handling of a data folder a user types: NormalizeDataFolder tidies the text,
 * CheckDataFolder says whether the folder can be used and supplies the message and title if not,
 * and RememberDataFolder puts it at the top of the list of recent folders in g. The checks use the
 * test data folder, reached by its own path and through a mapped drive letter.
 */
#include "shell/logic/data_path.h"

#include <gtest/gtest.h>

#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "shell_test_support.h"

namespace tw {
namespace {

using testing_shell::ShellTest;

TEST(NormalizeDataFolder, Table) {
  // Trailing separators go, except where they make the root: D: gains one and / keeps its own.
  // Outer blanks are dropped, but letter case stays as typed.
  const std::vector<std::pair<String, String>> cases = {
      {"D:", "D:\\"},         {"D:\\Data\\", "D:\\Data"}, {"D:\\", "D:\\"},     {"  d:\\x  ", "d:\\x"},
      {"/srv/data/", "/srv/data"}, {"/srv/data//", "/srv/data"}, {"/", "/"},   {"", ""},
  };
  for (const auto& [typed, expected] : cases) EXPECT_EQ(NormalizeDataFolder(typed), expected) << typed;
}

class DataPathTest : public ShellTest {};

TEST_F(DataPathTest, ExistenceCheckWithMappedDrivesAndThisMachinesPaths) {
  MapDrive("D:", Data());
  EXPECT_TRUE(CheckDataFolder("D:\\").exists);
  // The drive was mapped as D: and is found as d:, so its letter case does not matter.
  EXPECT_TRUE(CheckDataFolder(NormalizeDataFolder("d:")).exists);
  EXPECT_TRUE(CheckDataFolder(Data()).exists);
  EXPECT_TRUE(CheckDataFolder("/").exists);

  const DataFolderCheck missing = CheckDataFolder(InData("X"));
  EXPECT_FALSE(missing.exists);
  EXPECT_EQ(missing.message, "Folder " + InData("X") + " does not exist!  Please select another folder");
  EXPECT_EQ(missing.title, "Folder Not Found");

  // A folder that is there but would be taken from the program folder.
  const DataFolderCheck relative = CheckDataFolder(".");
  // `exists` is false here although the folder is on the disk, so callers must read it as usable,
  // not merely present.
  EXPECT_FALSE(relative.exists);
  EXPECT_EQ(relative.message.rfind("Folder . is a relative folder: it would be taken from the folder the program", 0), 0u)
      << relative.message;
  EXPECT_EQ(relative.title, "Folder Cannot Be Searched");

  // A file where the folder is looked for is told as start-up tells it, not as missing.
  AtomicWriteFile(InData("notes.txt"), std::string("x"));
  const DataFolderCheck file = CheckDataFolder(InData("notes.txt"));
  EXPECT_FALSE(file.exists);
  EXPECT_EQ(file.message, "Folder " + InData("notes.txt") + " is not a folder but a file.  Please select another folder");
  EXPECT_EQ(file.title, "Folder Cannot Be Searched");

  // No drive Q: is mapped. A missing drive root gets a short message that does not name the
  // folder.
  const DataFolderCheck root = CheckDataFolder("Q:\\");
  EXPECT_FALSE(root.exists);
  EXPECT_EQ(root.message, "Path does not exist!");
  UnmapDrive("D:");
}

TEST_F(DataPathTest, RememberMovesToTheTopOnceAndKeepsTheOthers) {
  for (long j = 1; j <= kMaxDataFolders; ++j) g.DataFolderList(j) = "F" + std::to_string(j);
  // Blanks are trimmed and F3 is matched without regard to case, but the new spelling is kept. F1
  // and F2 move down to fill place 3, and F4 onwards stay put.
  RememberDataFolder(" f3 ");
  EXPECT_EQ(g.DataFolderList(1), "f3");
  EXPECT_EQ(g.DataFolderList(2), "F1");
  EXPECT_EQ(g.DataFolderList(3), "F2");
  EXPECT_EQ(g.DataFolderList(4), "F4");
  EXPECT_EQ(g.DataFolderList(60), "F60");  // nothing dropped: the folder was there already

  RememberDataFolder("NEW");
  EXPECT_EQ(g.DataFolderList(1), "NEW");
  EXPECT_EQ(g.DataFolderList(2), "f3");
  EXPECT_EQ(g.DataFolderList(60), "F59");  // a new folder pushes the 60th out
}

}  // namespace
}  // namespace tw
