/*
 * Builds small folder trees below the test data folder, runs SearchCompanyFolders over them and
 * compares the ordered list of companies with the one expected. Some tests pass that list on to
 * StoreFoundCompanies and read it back by index from the shared arrays of g, or turn the result
 * into the message a user would see. Two tests hand the search their own FolderLister instead of
 * the disk listing, one to make folders fail and one to supply a tree too large to create.
 */
#include "shell/logic/company_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files/company_setup.h"
#include "platform/basic/error.h"
#include "shell_test_support.h"

namespace tw {
namespace {

using testing_shell::ShellTest;
using Paths = std::vector<String>;

class CompanySearchTest : public ShellTest {
 protected:
  // An empty `relative` puts the setup file in the data folder itself. The tests call this for
  // folders not made beforehand, so WriteText has to create the missing parents.
  void Setup(const String& relative, const String& fileName = "coinfow.dat") const {
    WriteText(InData(relative.empty() ? fileName : relative + "/" + fileName), "Company name:X\r\n");
  }
  void Folder(const String& relative) const { std::filesystem::create_directories(root_ / "data" / relative); }
};

TEST_F(CompanySearchTest, AFolderComesBeforeTheFoldersBelowIt) {
  Setup("B");
  Setup("A/X");
  Setup("A");
  Folder("C/empty");
  Setup("a2", "COINFOW.DAT");  // any case; sorted by name without regard to case
  const CompanySearchResult result = SearchCompanyFolders(Data());
  // A's whole subtree comes before its next sibling. A plain byte order would put B before a2,
  // since capitals sort ahead of small letters.
  EXPECT_EQ(result.companies, (Paths{InData("A"), InData("A/X"), InData("a2"), InData("B")}));
  EXPECT_EQ(result.topFolder, Data());
  // Counts the direct subfolders A, a2, B and C. C counts although it holds no company, while A/X
  // and C/empty lie a level too deep.
  EXPECT_EQ(result.topSubFolderCount, 4);
  EXPECT_FALSE(result.tooManySubFolders);

  StoreFoundCompanies(result.companies);
  EXPECT_EQ(g.HoldFoundPath(0), InData("A"));
  EXPECT_EQ(g.HoldFoundFiles(1), InData("A/X"));
  EXPECT_EQ(g.HoldFoundPath(3), InData("B"));
  // The entry after the last company must be empty, because readers of the list take an empty path
  // as its end.
  EXPECT_EQ(g.HoldFoundPath(4), "");
}

TEST_F(CompanySearchTest, AFolderNamedWithABackslashIsThatCompanyWhenOpenedAndSaved) {
  // Legal here: a company folder "x\\y" beside a company folder "y" inside a folder "x".
  MakeCompany("x\\y", "LITERAL CO", "12/31/2001");
  MakeCompany("x/y", "NESTED CO", "12/31/2002");
  const CompanySearchResult result = SearchCompanyFolders(Data());
  // The two paths differ only in one separator character, so code that treats a backslash as a
  // separator here would merge them into one folder.
  ASSERT_EQ(result.companies, (Paths{InData("x/y"), InData("x\\y")}));
  for (const auto& [found, name] : {std::pair<String, String>{InData("x\\y"), "LITERAL CO"},
                                    std::pair<String, String>{InData("x/y"), "NESTED CO"}}) {
    SCOPED_TRACE(found);
    // The setup file is read from and written to the folder in DiskDriveDefault, so it has to be
    // set before both calls.
    g.DiskDriveDefault = WithTrailingSeparator(found);
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(g.CompanyName, name);
    g.CompanyName = name + " SAVED";
    ASSERT_TRUE(WriteCompanySetup().ok);
  }
  // Checked in a second loop, after both saves: had the two names led to one folder, the later
  // save would have overwritten the earlier one.
  for (const auto& [found, name] : {std::pair<String, String>{InData("x\\y"), "LITERAL CO SAVED"},
                                    std::pair<String, String>{InData("x/y"), "NESTED CO SAVED"}}) {
    EXPECT_NE(ReadText(found + "/coinfow.dat").find("Company name:" + name + "\r\n"), std::string::npos) << found;
  }
}

TEST_F(CompanySearchTest, TheDataFolderItselfIsEntryZero) {
  Setup("");
  Setup("Sub");
  // The slash added to the argument must not reach the results: entry zero is the plain data
  // folder path.
  EXPECT_EQ(SearchCompanyFolders(Data() + "/").companies, (Paths{Data(), InData("Sub")}));
}

TEST_F(CompanySearchTest, TwoSpellingsOfTheSetupFileGiveOneEntryAndLaterCompaniesStay) {
  Setup("A", "coinfow.dat");
  // On a case-sensitive file system this is a second file in A, and both names match the setup
  // file. A must still be listed once, and B must not be lost.
  Setup("A", "CoinfoW.DAT");
  Setup("B");
  EXPECT_EQ(SearchCompanyFolders(Data()).companies, (Paths{InData("A"), InData("B")}));
}

TEST_F(CompanySearchTest, StoreLeavesNothingOfAnEarlierSearch) {
  // Six old entries are overwritten by a list of two, so entries 2 to 5 would show stale companies
  // if the store did not blank them.
  for (long i = 0; i <= 5; ++i) {
    g.HoldFoundFiles(i) = "old";
    g.HoldFoundPath(i) = "old";
  }
  StoreFoundCompanies({"/x/A", "/x/B"});
  EXPECT_EQ(g.HoldFoundPath(1), "/x/B");
  EXPECT_EQ(g.HoldFoundPath(2), "");
  EXPECT_EQ(g.HoldFoundFiles(5), "");

  g.HoldFoundPath(0) = "keep";
  // Clearing starts at entry 1 and leaves entry 0 as it was.
  ClearFoundCompanyEntries();
  EXPECT_EQ(g.HoldFoundPath(0), "keep");
  EXPECT_EQ(g.HoldFoundPath(1), "");
}

TEST_F(CompanySearchTest, MoreThan200SubFoldersAreReportedAndOnly200Searched) {
  for (int i = 1; i <= 201; ++i) {
    char name[16];
    // Zero padding makes name order equal number order, so F201 is the folder that falls past the
    // limit of 200.
    std::snprintf(name, sizeof name, "F%03d", i);
    Folder(name);
  }
  Setup("F200");
  Setup("F201");
  Setup("");
  const CompanySearchResult result = SearchCompanyFolders(Data());
  EXPECT_TRUE(result.tooManySubFolders);
  EXPECT_EQ(result.topSubFolderCount, 201);
  // The data folder is listed besides the 200 subfolders and takes none of their places. F200 is
  // the last one searched, and F201 is left out although it holds a setup file.
  EXPECT_EQ(result.companies, (Paths{Data(), InData("F200")}));
  const String message = TooManySubFoldersMessage(result);
  // rfind with position 0 can match only at the start, so this tests how the message begins and
  // leaves its ending open.
  EXPECT_EQ(message.rfind("You have selected a folder that has more than 200 sub-folders!  Please use browse to reduce "
                          "the selection. 201  " + Data(),
                          0),
            0u);

  std::filesystem::remove_all(root_ / "data" / "F201");
  EXPECT_FALSE(SearchCompanyFolders(Data()).tooManySubFolders);  // 200 exactly: searched as usual
}

// Folders that cannot be listed (B, D) are skipped and named, and the search goes on. One that
// shows the setup file as the program spells it (D, as a folder that may be passed but not
// listed does) is listed all the same. (A setup file spelt otherwise in such a folder, which
// cannot be looked for there, is walked as another user in tests/app/unlisted_folder_roads_test.cpp.)
TEST_F(CompanySearchTest, AnUnreadableFolderIsSkippedAndNamedAndTheSearchGoesOn) {
  Setup("A");
  Setup("B/inner");
  Setup("C");
  Setup("D");
  const std::vector<String> bad = {InData("B"), InData("D")};
  // Throws for B and D as a folder without list permission would, and reads the disk for the
  // others. This works whatever rights the user running the tests has.
  FolderLister lister = [&](const String& folder) -> std::vector<FolderEntry> {
    if (std::find(bad.begin(), bad.end(), folder) != bad.end()) throw BasicError(70, "Permission denied: " + folder);
    return ListFolder(folder, EntryKind::kAny);
  };
  const CompanySearchResult result = SearchCompanyFolders(Data(), nullptr, lister);
  // B/inner is missing because B could not be listed. D appears both here and among the skipped
  // folders, since its setup file is found by name but its subfolders stay unknown.
  EXPECT_EQ(result.companies, (Paths{InData("A"), InData("C"), InData("D")}));
  ASSERT_EQ(result.skipped.size(), 2u);
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(result.skipped[i], bad[i] + " (Permission denied: " + bad[i] + ")");
  EXPECT_EQ(SkippedFoldersMessage(result),
            "These folders could not be searched, so companies in them or below them may be missing from the list "
            "(one of them is listed when its setup file is named coinfow.dat):\r\n- " +
                result.skipped[0] + "\r\n- " + result.skipped[1]);
  // Nothing found: the question names what was not searched rather than say there is nothing.
  EXPECT_EQ(NoCompanyFilesMessage("/d", {"/d/x (Permission denied: /d/x)"}),
            "No Company Information Files(CoInfow.Dat) were found in or beneath the /d Directory, but these folders "
            "could not be searched, and may hold companies:\r\n- /d/x (Permission denied: /d/x)\r\n\r\n"
            "Click Yes to set up a new company, or No to select another directory.");
  // Past ten folders, the rest are counted.
  CompanySearchResult many;
  // Twelve entries, /d/0 to /d/11: the message names the first ten, up to /d/9, and counts the
  // other two.
  for (int i = 0; i < 12; ++i) many.skipped.push_back("/d/" + std::to_string(i));
  EXPECT_NE(SkippedFoldersMessage(many).find("\r\n- /d/9\r\n- and 2 more"), String::npos);
  EXPECT_EQ(SkippedFoldersMessage(CompanySearchResult{}), "");
}

TEST_F(CompanySearchTest, AFolderReachedAgainThroughALinkIsNotSearchedTwice) {
  Setup("A");
  // The link leads from inside A back to the data folder. A search that did not remember where it
  // had been would go on to A/loop/A, A/loop/A/loop and so forth.
  std::filesystem::create_directory_symlink(root_ / "data", root_ / "data" / "A" / "loop");
  EXPECT_EQ(SearchCompanyFolders(Data()).companies, (Paths{InData("A")}));
}

TEST_F(CompanySearchTest, TheSearchStopsAtTheListsCapacity) {
  // Listing stands in for 10 folders of 160 company folders each, so the test needs no
  // such tree on disk.
  FolderLister lister = [&](const String& folder) -> std::vector<FolderEntry> {
    std::vector<FolderEntry> entries;
    char name[16];
    // The lister answers by level: the data folder holds G0 to G9, each of these holds C000 to
    // C159, and any other folder holds just a setup file.
    if (folder == Data()) {
      for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "G%d", i);
        entries.push_back({name, true});
      }
    } else if (BaseName(folder)[0] == 'G') {
      for (int i = 0; i < 160; ++i) {
        std::snprintf(name, sizeof name, "C%03d", i);
        entries.push_back({name, true});
      }
    } else {
      entries.push_back({"coinfow.dat", false});
    }
    return entries;
  };
  int yields = 0;
  const CompanySearchResult result = SearchCompanyFolders(Data(), [&] { ++yields; }, lister);
  EXPECT_TRUE(result.capped);
  // The tree offers 1600 companies, but the list holds entries 0 to 1500. G0 to G8 fill 9 x 160 =
  // 1440 of them, which leaves 61 for G9: C000 to C060.
  ASSERT_EQ(result.companies.size(), 1501u);
  EXPECT_EQ(result.companies.front(), InData("G0/C000"));
  EXPECT_EQ(result.companies.back(), InData("G9/C060"));
  // The callback has to run at least once for each company found, so a long search keeps giving
  // control back to its caller.
  EXPECT_GE(yields, 1501);

  StoreFoundCompanies(result.companies);
  EXPECT_EQ(g.HoldFoundPath(1500), InData("G9/C060"));
}

TEST_F(CompanySearchTest, MissingFolderFindsNothingAndMessagesNameTheFolder) {
  // A folder that does not exist gives an empty result with no top folder, not an error the caller
  // has to catch.
  const CompanySearchResult result = SearchCompanyFolders(InData("nope"));
  EXPECT_TRUE(result.companies.empty());
  EXPECT_EQ(result.topFolder, "");
  EXPECT_EQ(NoCompanyFilesMessage("/d"),
            "No Company Information Files(CoInfow.Dat) exist in or beneath the /d Directory.\r\n\r\n"
            "Click Yes to set up a new company, or No to select another directory.");
  EXPECT_NE(CompanyListFullMessage("/d").find("1501"), String::npos);
}

// The separator added follows the style of the path: a slash for /data/ACME, a backslash after a
// drive letter. A path that already ends in one, such as a root, stays unchanged.
TEST(WithTrailingSeparator, Table) {
  EXPECT_EQ(WithTrailingSeparator("/data/ACME"), "/data/ACME/");
  EXPECT_EQ(WithTrailingSeparator("/"), "/");
  EXPECT_EQ(WithTrailingSeparator("C:\\DATA\\ACME"), "C:\\DATA\\ACME\\");
  EXPECT_EQ(WithTrailingSeparator("C:"), "C:\\");
  EXPECT_EQ(WithTrailingSeparator("C:\\"), "C:\\");
}

}  // namespace
}  // namespace tw
