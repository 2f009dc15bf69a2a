#include "platform/fs/path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/textfile.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/error_of.h"

namespace tw {
namespace {

using test_support::ErrorOf;
using testing::TempDir;

class PathTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearDriveMap(); }
  TempDir dir;
};

TEST_F(PathTest, LookupIgnoresCaseOfEverySpelling) {
  dir.Write("Coinfow.Dat", "x");
  for (const char* name : {"Coinfow.Dat", "coinfow.dat", "COINFOW.DAT", "cOiNfOw.DaT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FindEntryNoCase(dir.path(), name), "Coinfow.Dat");
    EXPECT_TRUE(FileExists(dir / name));
    EXPECT_FALSE(FolderExists(dir / name));
  }
  EXPECT_EQ(FindEntryNoCase(dir.path(), "coinfow.da"), "");
  EXPECT_EQ(FindEntryNoCase(dir / "missing", "coinfow.dat"), "");
}

TEST_F(PathTest, TwoSpellingsPreferTheExactOne) {
  dir.Write("bhist.dat", "lower");
  dir.Write("BHIST.DAT", "upper");
  EXPECT_EQ(FindEntryNoCase(dir.path(), "bhist.dat"), "bhist.dat");
  EXPECT_EQ(FindEntryNoCase(dir.path(), "BHIST.DAT"), "BHIST.DAT");
  EXPECT_EQ(ReadFileBytes(dir / "bhist.dat"), "lower");
  EXPECT_EQ(ReadFileBytes(dir / "BHIST.DAT"), "upper");
  // No exact spelling: the same choice every time (first in byte order).
  EXPECT_EQ(FindEntryNoCase(dir.path(), "Bhist.Dat"), "BHIST.DAT");
  // A write goes to the existing file of the exact spelling, never a third one.
  AtomicWriteFile(dir / "bhist.dat", "new");
  EXPECT_EQ(dir.Read("bhist.dat"), "new");
  EXPECT_EQ(dir.Read("BHIST.DAT"), "upper");
  EXPECT_EQ(dir.Names().size(), 2u);
}

// The choice keeps the name asked for itself: one built for the call (a temporary) is gone
// by the time the folder's names are offered, and the refusal still names it.
TEST(NoCaseChoice, KeepsTheNameAskedForOfATemporary) {
  fs_detail::NoCaseChoice choice(String("bhist") + ".dat");
  EXPECT_TRUE(choice.Offer("Bhist.dat"));
  EXPECT_FALSE(choice.Offer("bhist.dax"));
  EXPECT_TRUE(choice.Offer("BHIST.DAT"));  // first in byte order
  EXPECT_FALSE(choice.Offer("BhIST.DAT"));
  EXPECT_EQ(choice.Found(), "BHIST.DAT");
  choice.CannotList("/office/acme", EACCES);
  EXPECT_NE(choice.Unlisted().find("(permission denied), so bhist.dat, not there as spelt,"), String::npos)
      << choice.Unlisted();
}

TEST_F(PathTest, WholePathResolvesComponentByComponent) {
  dir.Write("Data/Acme Co/Coinfow.dat", "x");
  const std::string want = dir.path() + "/Data/Acme Co/Coinfow.dat";
  EXPECT_EQ(ResolveExistingPath(dir.path() + "\\DATA\\ACME CO\\COINFOW.DAT"), want);
  EXPECT_EQ(ResolveExistingPath(dir.path() + "/data//acme co/./x/../coinfow.dat"), want);
  EXPECT_EQ(ResolveExistingPath(dir.path() + "\\DATA\\OTHER\\COINFOW.DAT"), "");
  EXPECT_TRUE(FolderExists(dir.path() + "\\data\\ACME CO\\"));
  // A name that does not exist keeps its spelling after the resolved folders.
  EXPECT_EQ(ToNativePath(dir.path() + "\\DATA\\acme co\\New.prn"), dir.path() + "/Data/Acme Co/New.prn");
}

TEST_F(PathTest, StoredPathsMapThroughDrivesOrFallBackToTheCompanyFolder) {
  dir.Write("cdrive/DATA/ACME/act12_09.prn", "inputs");
  dir.Write("company/ACT11_09.PRN", "old inputs");
  const std::string company = dir / "company";
  const std::string cdrive = dir / "cdrive";
  MapDrive("C:", cdrive);
  MapDrive("\\\\server\\share", cdrive + "/DATA");
  struct Case {
    const char* stored;
    std::string want;
  } cases[] = {
      // mapped drive, file there (any case)
      {"C:\\DATA\\ACME\\act12_09.prn", cdrive + "/DATA/ACME/act12_09.prn"},
      {"c:\\data\\acme\\ACT12_09.PRN", cdrive + "/DATA/ACME/act12_09.prn"},
      {"\\\\SERVER\\Share\\acme\\act12_09.prn", cdrive + "/DATA/ACME/act12_09.prn"},
      // mapped drive, file missing there but present in the company folder
      {"C:\\DATA\\ACME\\act11_09.prn", company + "/ACT11_09.PRN"},
      // unmapped drive: the company folder's copy
      {"D:\\OLD\\ACME\\act11_09.prn", company + "/ACT11_09.PRN"},
      // a new file whose mapped folder exists goes there
      {"C:\\DATA\\ACME\\act13_09.prn", cdrive + "/DATA/ACME/act13_09.prn"},
      // a new file elsewhere goes to the company folder
      {"D:\\OLD\\ACME\\act13_09.prn", company + "/act13_09.prn"},
      {"C:\\NOWHERE\\act13_09.prn", company + "/act13_09.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ResolveStoredPath(c.stored, company), c.want);
  }
  EXPECT_EQ(ToNativePath("C:\\DATA\\ACME\\act12_09.prn"), cdrive + "/DATA/ACME/act12_09.prn");
  EXPECT_EQ(ToNativePath("D:\\OLD\\x.prn"), "");
  EXPECT_EQ(ToNativePath(""), "");
  EXPECT_EQ(ReadFileBytes("C:\\DATA\\ACME\\ACT12_09.PRN"), "inputs");
  EXPECT_EQ(ErrorOf([] { ReadFileBytes("D:\\OLD\\x.prn"); }), 76);
  // ".." never climbs above a mapped drive's root.
  EXPECT_EQ(ToNativePath("C:\\..\\..\\DATA"), cdrive + "/DATA");
  UnmapDrive("c");
  EXPECT_EQ(ToNativePath("C:\\DATA"), "");
}

// A read of a stored name may take the company folder's file of its base name (a company
// folder moved from where the name puts it); a write never does: it goes where the name puts
// it, into a new file there, and a name of no folder of this machine is refused, named.
TEST_F(PathTest, AWriteGoesWhereTheNamePutsItNeverToTheCompanyFolderFileOfItsName) {
  dir.Write("company/inputs12_31_2016.prn", "own figures");
  dir.Write("company/act12_15.prn", "archive");
  dir.Write("out/Kept.prn", "outside");
  std::filesystem::create_directories(dir / "company/sub");
  const std::string company = dir / "company";
  const std::string out = dir / "out";
  struct Case {
    std::string stored;
    std::string read;   // where a read takes it
    std::string write;  // where a write puts it
  } cases[] = {
      {out + "/inputs12_31_2016.prn", company + "/inputs12_31_2016.prn", out + "/inputs12_31_2016.prn"},
      {out + "/ACT12_15.PRN", company + "/act12_15.prn", out + "/ACT12_15.PRN"},
      {out + "/KEPT.PRN", out + "/Kept.prn", out + "/Kept.prn"},  // the one file, in any case
      {"inputs12_31_2016.prn", company + "/inputs12_31_2016.prn", company + "/inputs12_31_2016.prn"},
      {"sub\\act12_15.prn", company + "/act12_15.prn", company + "/sub/act12_15.prn"},
      {(dir / "gone/act12_15.prn"), company + "/act12_15.prn", dir / "gone/act12_15.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(CompanyFileOfStoredName(c.stored, company, false), c.read);
    EXPECT_EQ(CompanyFileOfStoredName(c.stored, company, true), c.write);
    EXPECT_EQ(StoredPathAsNamed(c.stored, company + "/"), c.write);
  }
  EXPECT_EQ(CompanyFileOfStoredName("D:\\OLD\\act12_15.prn", company, false), company + "/act12_15.prn");
  EXPECT_EQ(ErrorOf([&] { CompanyFileOfStoredName("D:\\OLD\\act12_15.prn", company, true); }), 76);
  EXPECT_EQ(StoredPathAsNamed("D:\\OLD\\act12_15.prn", company), "");
  EXPECT_EQ(StoredPathAsNamed("", company), "");
}

TEST_F(PathTest, AStoredNameWithoutAFolderIsAFileOfTheCompanyFolder) {
  dir.Write("prog/inputs12_31_2016.prn", "other figures");
  dir.Write("prog/act12_16.prn", "other figures");
  dir.Write("company/Inputs12_31_2016.PRN", "own figures");
  const std::string company = dir / "company";
  CurrentDirectoryGuard back;
  SetCurrentDirectory(dir / "prog");
  struct Case {
    const char* stored;
    std::string want;
  } cases[] = {
      // found in the company folder (any case), never in the current directory
      {"inputs12_31_2016.prn", company + "/Inputs12_31_2016.PRN"},
      // not there yet: a new file goes to the company folder, although the current
      // directory holds one of that name
      {"act12_16.prn", company + "/act12_16.prn"},
      {"bat12_16.prn", company + "/bat12_16.prn"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ResolveStoredPath(c.stored, company), c.want);
    EXPECT_EQ(ResolveStoredPath(c.stored, company + "/"), c.want);
  }
  EXPECT_EQ(ReadFileBytes(ResolveStoredPath("inputs12_31_2016.prn", company)), "own figures");
  EXPECT_EQ(ResolveStoredPath("", company), "");
  // An absolute path with a folder is used as it stands.
  EXPECT_EQ(ResolveStoredPath(dir / "prog/act12_16.prn", company), dir / "prog/act12_16.prn");

  // A relative path with a folder is taken from the company folder too, never from the
  // current directory (which holds files of the same relative names).
  dir.Write("prog/sub/sub/x.prn", "other figures");
  dir.Write("prog/beside.prn", "other figures");
  dir.Write("company/Sub/X.prn", "own figures");
  dir.Write("beside.prn", "own figures");
  SetCurrentDirectory(dir / "prog/sub");
  const Case relative[] = {
      {"sub\\x.prn", company + "/Sub/X.prn"},
      {"SUB/x.prn", company + "/Sub/X.prn"},
      {"..\\beside.prn", dir / "beside.prn"},
      {".\\sub\\new.prn", company + "/Sub/new.prn"},  // a new file where its folder is
      {"gone\\act12_16.prn", company + "/act12_16.prn"},  // no such folder: the company folder's file
  };
  for (const auto& c : relative) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ResolveStoredPath(c.stored, company), c.want);
    EXPECT_EQ(ResolveStoredPath(c.stored, company + "/"), c.want);
  }
}

// What a company file stores for a chosen file: a file of the company folder by its bare
// name (however the folder is spelled or reached), any other file by its path as chosen.
TEST_F(PathTest, AFileOfTheCompanyFolderIsStoredByItsName) {
  dir.Write("data/Acme/x.prn", "own");
  dir.Write("data/AcmeCopy/x.prn", "the copy's");
  dir.Write("data/Acme/sub/y.prn", "below");
  std::filesystem::create_symlink(dir / "data/Acme", dir / "linked");
  const std::string company = dir / "data/Acme";
  struct Case {
    std::string chosen;
    std::string stored;
  } cases[] = {
      {company + "/x.prn", "x.prn"},
      {dir / "data/ACME/new.prn", "new.prn"},                 // another spelling, a file not there yet
      {dir / "linked/x.prn", "x.prn"},                        // the folder reached through a link
      {dir / "data/Acme/sub/../x.prn", "x.prn"},
      {"x.prn", "x.prn"},                                     // a bare name already
      {"..\\Acme\\x.prn", "x.prn"},                          // relative, into the folder itself
      {dir / "data/AcmeCopy/x.prn", dir / "data/AcmeCopy/x.prn"},  // another company's folder
      {company + "/sub/y.prn", company + "/sub/y.prn"},       // a folder below it
      {"sub\\y.prn", "sub\\y.prn"},
      {"D:\\OLD\\ACME\\x.prn", "D:\\OLD\\ACME\\x.prn"},      // an unmapped drive
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(StoredPathInFolder(c.chosen, company), c.stored);
    EXPECT_EQ(StoredPathInFolder(c.chosen, company + "/"), c.stored);
  }
  // A folder that is not on this machine is compared by its text.
  EXPECT_EQ(StoredPathInFolder("C:\\DATA\\ACME\\x.prn", "c:/data/acme/"), "x.prn");
  EXPECT_EQ(StoredPathInFolder("C:\\DATA\\ACME2\\x.prn", "C:\\DATA\\ACME\\"), "C:\\DATA\\ACME2\\x.prn");
}

TEST_F(PathTest, RelativePathsUseTheCurrentDirectory) {
  dir.Write("prog/TWSysInf.dat", "x");
  SetCurrentDirectory(dir / "PROG");
  EXPECT_EQ(CurrentDirectory(), dir / "prog");
  EXPECT_TRUE(FileExists("twsysinf.dat"));
  EXPECT_EQ(ResolveExistingPath("..\\PROG\\TWSYSINF.DAT"), dir / "prog/TWSysInf.dat");
  EXPECT_EQ(ErrorOf([&] { SetCurrentDirectory(dir / "nowhere"); }), 76);
}

TEST_F(PathTest, CurrentDirectoryGuardPutsTheFolderBack) {
  dir.Write("prog/x", "x");
  dir.Write("data/y", "y");
  SetCurrentDirectory(dir / "prog");
  {
    CurrentDirectoryGuard guard;
    SetCurrentDirectory(dir / "data");
    EXPECT_EQ(CurrentDirectory(), dir / "data");
  }
  EXPECT_EQ(CurrentDirectory(), dir / "prog");
  // A folder that is gone by then leaves the current directory where it is.
  dir.Write("gone/z", "z");
  SetCurrentDirectory(dir / "gone");
  {
    CurrentDirectoryGuard guard;
    SetCurrentDirectory(dir / "data");
    std::filesystem::remove_all(dir / "gone");
  }
  EXPECT_EQ(CurrentDirectory(), dir / "data");
}

TEST_F(PathTest, JoinBaseAndParentAcceptEitherSeparator) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  } joins[] = {
      // the parts as they stand, one separator between them
      {"C:\\DATA\\ACME\\", "bhist.dat", "C:\\DATA\\ACME\\bhist.dat"},
      {"C:\\DATA\\ACME", "bhist.dat", "C:\\DATA\\ACME\\bhist.dat"},
      {"/home/u/data/", "\\bls\\x.cpi", "/home/u/data/bls\\x.cpi"},
      {"/home/u/data", "sub/x.cpi", "/home/u/data/sub/x.cpi"},
      {"/home/u/x\\y", "coinfow.dat", "/home/u/x\\y/coinfow.dat"},
      {"", "x.dat", "x.dat"},
      {"\\\\server\\share", "a", "\\\\server\\share\\a"},
  };
  for (const auto& c : joins) EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder;
  EXPECT_EQ(BaseName("C:\\DATA\\ACME\\act12_09.prn"), "act12_09.prn");
  EXPECT_EQ(BaseName("C:act12_09.prn"), "act12_09.prn");
  EXPECT_EQ(BaseName("/a/b/"), "b");
  EXPECT_EQ(ParentPath("C:\\DATA\\ACME\\act12_09.prn"), "C:\\DATA\\ACME");
  EXPECT_EQ(ParentPath("/home/u/x\\y/coinfow.dat"), "/home/u/x\\y");
  EXPECT_EQ(ParentPath("/home/u//coinfow.dat"), "/home/u");
  EXPECT_EQ(ParentPath("/x"), "/");
  EXPECT_EQ(ParentPath("x"), "");
  // Joined and parent paths name the same files as before.
  dir.Write("DATA/ACME/bhist.dat", "h");
  EXPECT_EQ(ResolveExistingPath(JoinPath(dir.path() + "\\data\\acme", "BHIST.DAT")), dir / "DATA/ACME/bhist.dat");
  EXPECT_EQ(ResolveExistingPath(ParentPath(dir.path() + "\\data\\acme\\x.prn")), dir / "DATA/ACME");
}

TEST_F(PathTest, AFolderNamedWithABackslashIsThatFolder) {
  // Legal here: a folder "x\y" beside a folder "x" holding "y".
  dir.Write("data/x\\y/coinfow.dat", "literal");
  dir.Write("data/x/y/coinfow.dat", "nested");
  const std::string data = dir / "data";
  struct Case {
    std::string path;
    const char* bytes;
  } cases[] = {
      {data + "/x\\y/coinfow.dat", "literal"},
      {data + "/x\\y\\coinfow.dat", "literal"},  // the company folder with "\" after it
      {data + "/X\\Y\\coinfow.dat", "nested"},   // not as it stands: "\" separates
      {data + "/x/y/coinfow.dat", "nested"},
      {data + "\\x\\y\\COINFOW.DAT", "literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ReadFileBytes(c.path), c.bytes);
    EXPECT_EQ(ReadFileBytes(ResolveExistingPath(c.path)), c.bytes);
  }
  EXPECT_EQ(ResolveExistingPath(data + "/x\\y\\coinfow.dat"), data + "/x\\y/coinfow.dat");
  EXPECT_EQ(ReadFileBytes(JoinPath(data + "/x\\y", "coinfow.dat")), "literal");
  EXPECT_TRUE(FolderExists(ParentPath(data + "/x\\y/coinfow.dat")));
  EXPECT_EQ(ResolveStoredPath("inputs.prn", data + "/x\\y/"), data + "/x\\y/inputs.prn");
  // A new file goes into the folder the path names.
  AtomicWriteFile(data + "/x\\y/new.prn", "new");
  EXPECT_EQ(dir.Read("data/x\\y/new.prn"), "new");
  EXPECT_FALSE(std::filesystem::exists(data + "/x/y/new.prn"));
  // Without the folder "x\y" the same text names x/y.
  std::filesystem::remove_all(data + "/x\\y");
  EXPECT_EQ(ReadFileBytes(data + "/x\\y\\coinfow.dat"), "nested");
}

TEST(Wildcard, MatchesWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "bhist.dat", true},      {"*.*", "README", true},
      {"*.cpi", "CU2023.CPI", true},   {"*.cpi", "cu2023.cpi.bak", false},
      {"*.ppi", "x.cpi", false},       {"i*.xlp", "I2023Reports.XLP", true},
      {"i*.xlp", "ai2023.xlp", false}, {"*final.ppi", "Table6FINAL.ppi", true},
      {"a?c.dat", "ABC.DAT", true},    {"a?c.dat", "ac.dat", false},
      {"abc.*", "abc", true},          {"*", "", true},
      {"\xE9t\xE9.txt", "\xC9T\xC9.TXT", true},  // CP1252 é / É
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  EXPECT_TRUE(NamesEqualNoCase("\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"));  // š œ ž ÿ
  EXPECT_FALSE(NamesEqualNoCase("\xF7", "\xD7"));  // ÷ and × are not a case pair
}

TEST_F(PathTest, ListingsAreSortedWithoutRegardToCase) {
  dir.Write("b.cpi", "");
  dir.Write("A.CPI", "");
  dir.Write("c.ppi", "");
  dir.Write("Sub/x", "");
  auto all = ListFolder(dir.path());
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "A.CPI");
  EXPECT_EQ(all[1].name, "b.cpi");
  EXPECT_EQ(all[2].name, "c.ppi");
  EXPECT_EQ(all[3].name, "Sub");
  EXPECT_TRUE(all[3].isFolder);
  EXPECT_EQ(ListFolder(dir.path(), EntryKind::kFolders).size(), 1u);
  EXPECT_EQ(FindMatches(dir.path(), "*.CPI"), (std::vector<String>{"A.CPI", "b.cpi"}));
  EXPECT_TRUE(AnyMatch(dir.path(), "*.ppi"));
  EXPECT_FALSE(AnyMatch(dir.path(), "*.xlp"));
  EXPECT_FALSE(AnyMatch(dir.path(), "sub", EntryKind::kFiles));
  EXPECT_EQ(ErrorOf([&] { ListFolder(dir / "missing"); }), 76);
}

TEST_F(PathTest, Cp1252NamesAreStoredAsUtf8AndFoundInAnyCase) {
  AtomicWriteFile(dir / "Caf\xE9.txt", "x");                      // "Café.txt" in CP1252
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Caf\xC3\xA9.txt"}));  // UTF-8 on disk
  EXPECT_EQ(FindEntryNoCase(dir.path(), "CAF\xC9.TXT"), "Caf\xE9.txt");
  EXPECT_EQ(ListFolder(dir.path())[0].name, "Caf\xE9.txt");
  // A name copied byte for byte from Windows (not UTF-8) is still found.
  dir.Write("Na\xEFve.dat", "y");
  EXPECT_TRUE(FileExists(dir / "NA\xCFVE.DAT"));
}

TEST_F(PathTest, FileOperationsRaiseTheRuntimeNumbers) {
  dir.Write("a.dat", "A");
  dir.Write("b.dat", "B");
  EXPECT_EQ(FileLength(dir / "A.DAT"), 1);
  EXPECT_EQ(ErrorOf([&] { FileLength(dir / "none.dat"); }), 53);
  EXPECT_EQ(ErrorOf([&] { RemoveFile(dir / "none.dat"); }), 53);
  EXPECT_EQ(ErrorOf([&] { RemoveFile(dir / "nodir/none.dat"); }), 76);
  EXPECT_EQ(ErrorOf([&] { RenameFile(dir / "a.dat", dir / "B.DAT"); }), 58);
  EXPECT_EQ(ErrorOf([&] { RenameFile(dir / "none.dat", dir / "c.dat"); }), 53);
  EXPECT_EQ(ErrorOf([&] { MakeFolder(dir / "A.dat"); }), 75);
  EXPECT_EQ(ErrorOf([&] { ReadFileBytes(""); }), 52);
  try {
    RemoveFile(dir.path() + "\\None.dat");
    FAIL();
  } catch (const BasicError& e) {
    EXPECT_EQ(std::string(e.what()), "File not found: " + dir.path() + "\\None.dat");
  }
  // A change of case is a rename of the same file.
  RenameFile(dir / "a.dat", dir / "A.DAT");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A.DAT", "b.dat"}));
  RenameFile(dir / "b.DAT", dir / "c.dat");
  RemoveFile(dir / "C.DAT");
  MakeFolder(dir / "bls");
  EXPECT_TRUE(FolderExists(dir / "BLS"));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A.DAT", "bls"}));
}

// A remove takes only a file: an empty folder another program put at the name after the
// look for the file (just before the remove) stays, and the remove names it as a folder.
TEST_F(PathTest, ARemoveLeavesAnEmptyFolderPutAtTheNameMeanwhile) {
  dir.Write("gone.dat", "x");
  SetFileChangeHook([&](const char* what, const String& path) {
    if (String(what) != "remove") return;
    std::filesystem::remove(std::string(path));
    std::filesystem::create_directory(std::string(path));
  });
  try {
    RemoveFile(dir / "gone.dat");
    ADD_FAILURE() << "the folder was removed";
  } catch (const BasicError& e) {
    EXPECT_EQ(e.Number(), 75);
    EXPECT_NE(std::string(e.what()).find("is a folder, not a file, so it is not removed"), std::string::npos) << e.what();
  }
  SetFileChangeHook(nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "gone.dat"));
}

TEST_F(PathTest, CopyIsCompleteAndLeavesTheTargetOnFailure) {
  dir.Write("bhist.dat", std::string("\x00\x01\xFF", 3));
  CopyFileAtomic(dir / "BHIST.DAT", dir / "bhistb4rebase.bak");
  EXPECT_EQ(dir.Read("bhistb4rebase.bak"), std::string("\x00\x01\xFF", 3));
  dir.Write("keep.bak", "old");
  EXPECT_EQ(ErrorOf([&] { CopyFileAtomic(dir / "none.dat", dir / "keep.bak"); }), 53);
  EXPECT_EQ(dir.Read("keep.bak"), "old");
}

TEST_F(PathTest, ReadOnlyAttribute) {
  dir.Write("coinfow.dat", "old");
  EXPECT_FALSE(IsReadOnly(dir / "COINFOW.DAT"));
  SetReadOnly(dir / "coinfow.dat", true);
  EXPECT_TRUE(IsReadOnly(dir / "coinfow.dat"));
  EXPECT_EQ(ErrorOf([&] { AtomicWriteFile(dir / "coinfow.dat", "new"); }), 75);
  EXPECT_EQ(dir.Read("coinfow.dat"), "old");
  SetReadOnly(dir / "coinfow.dat", false);
  AtomicWriteFile(dir / "coinfow.dat", "new");
  EXPECT_EQ(dir.Read("coinfow.dat"), "new");
  EXPECT_EQ(ErrorOf([&] { IsReadOnly(dir / "none"); }), 53);
}

// A refusal of what lies at a file's name names the entry as the folder spells it: typed
// "Report3.pdf" where the folder holds REPORT3.PDF, the message says REPORT3.PDF, for a read
// and for a write alike, so that the user finds the entry the program refused.
TEST_F(PathTest, ARefusalNamesTheEntryAsTheFolderHoldsIt) {
  namespace stdfs = std::filesystem;
  dir.Write("outside/victim.pdf", "victim");
  dir.Write("co/kept.pdf", "kept");
  struct Case {
    const char* folder;
    std::function<void(const std::string& at)> plant;  // puts the entry REPORT3.PDF there
    const char* says;
    bool readRefused;  // a read-only file is read; only its write is refused
  };
  const Case cases[] = {
      {"co", [&](const std::string& at) { stdfs::create_symlink(dir / "outside/victim.pdf", at); },
       "is a link to a file outside its folder", true},
      {"co", [&](const std::string& at) { stdfs::create_symlink(dir / "outside/none.pdf", at); },
       "is a link to a file outside its folder", true},
      {"co", [](const std::string& at) { stdfs::create_directory(at); }, "is a folder, not a file", true},
      {"co", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "is not a regular file", true},
      {"open", [](const std::string& at) { stdfs::create_symlink("kept.pdf", at); },
       "is a link in a folder another user may change", true},
      {"co", [](const std::string& at) { std::ofstream(at) << "old"; stdfs::permissions(at, stdfs::perms::owner_read); },
       nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says ? c.says : "read-only");
    for (const char* entry : {"co", "open"}) stdfs::remove_all(dir / entry);
    dir.Write(std::string(c.folder) + "/kept.pdf", "kept");
    if (std::string(c.folder) == "open") stdfs::permissions(dir / "open", stdfs::perms::all);  // no sticky bit
    c.plant(dir / (std::string(c.folder) + "/REPORT3.PDF"));
    const std::string typed = dir / (std::string(c.folder) + "/Report3.pdf");
    const std::string onDisk = dir / (std::string(c.folder) + "/REPORT3.PDF");
    const auto refusal = [](const std::function<void()>& use) {
      try {
        use();
      } catch (const BasicError& e) {
        return std::string(e.what());
      }
      return std::string();
    };
    const std::string written = refusal([&] { AtomicWriteFile(typed, "new"); });
    const std::string read = refusal([&] { (void)ReadFileBytes(typed); });
    const std::string want = c.says ? onDisk + " " + c.says : "Path/File access error: " + onDisk;
    EXPECT_NE(written.find(want), std::string::npos) << written;
    EXPECT_EQ(written.find("Report3.pdf"), std::string::npos) << written;
    if (c.readRefused) {
      EXPECT_NE(read.find(want), std::string::npos) << read;
      EXPECT_EQ(read.find("Report3.pdf"), std::string::npos) << read;
    } else {
      EXPECT_EQ(read, "");
    }
    // Typed as the folder spells it, the entry is named as typed.
    const std::string exact = refusal([&] { AtomicWriteFile(onDisk, "new"); });
    EXPECT_NE(exact.find(want), std::string::npos) << exact;
    EXPECT_EQ(ReadFileBytes(dir / (std::string(c.folder) + "/kept.pdf")), "kept");
  }
  for (const char* entry : {"co", "open"}) stdfs::remove_all(dir / entry);
  EXPECT_EQ(dir.Read("outside/victim.pdf"), "victim");
}

}  // namespace
}  // namespace tw
