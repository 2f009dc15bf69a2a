/*
 * Checks how OpenIpicReferenceFile picks a category list or weights file: it builds the name from
 * the kind and the two type flags, walks an ordered list of folders and opens the first match
 * under a new file number. Results come back through the shared state g, chiefly FileNumber,
 * CodeWidth and IpicStatus, so the tests set these to known values before a call. Refused and
 * missing files are checked by their message box, the status and the number of files left open.
 * The last test checks the folder order itself and when two roots count as one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/bls_folders.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/dialog_script.h"
#include "platform/basic/strings.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::FreshTempFolder;
using test_support::WriteTextFile;

// The heading on the second line decides the format: COMMCODE____ is 12 characters long, which is
// the value CodeWidth takes.
const char* kNewPpiList = "PPI LIST\r\nCOMMCODE____ COMMODITY NAME\r\n01           Farm products\r\n";
// Here the heading is COMMCODE alone, 8 characters, which marks the old format.
const char* kOldPpiList = "PPI LIST\r\nCOMMCODE COMMODITY NAME\r\n01       Farm products\r\n";

// Gives each test its own folder tree and a fresh shared state. The program, data and company
// folders are separate, so the place a file was opened from shows which step of the search found
// it.
class ReferenceOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    root_ = FreshTempFolder("tw_opener_", {"prog/bls", "data/bls", "data/ACME"});
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    // The company folder needs its trailing separator because file names are appended to it
    // directly; the two roots above are stored without one.
    g.DiskDriveDefault = (root_ / "data/ACME").string() + "\\";
    g.ProgramVersion = "5.4.14";
  }
  // Closes the files from the highest number down, keeping FileNumber in step, before the folders
  // they lie in are removed and the state is reset.
  void TearDown() override {
    while (OpenIpicReferenceFileCount() > 0) CloseIpicReferenceFile(g.FileNumber--);
    fs::remove_all(root_);
    ResetSharedState();
  }
  void Put(const std::string& relative, const std::string& text) { WriteTextFile(root_ / relative, text); }
  // Stored paths may mix backslashes and slashes, so both sides of a comparison go through
  // NormalizeSeparators.
  String OpenedPath() const { return NormalizeSeparators(IpicReferenceFilePath(g.FileNumber)); }
  String Native(const std::string& relative) const { return NormalizeSeparators((root_ / relative).string()); }
  fs::path root_;
};

// The same file lies in the company folder and in the program's bls folder; the company folder
// comes first in the order.
TEST_F(ReferenceOpener, FirstPlaceOfTheSearchOrderWins) {
  Put("data/ACME/catname.ppi", kNewPpiList);
  Put("prog/bls/catname.ppi", kNewPpiList);
  OpenIpicReferenceFile(kIpicCategoryList, 0, 1);
  EXPECT_EQ(OpenedPath(), Native("data/ACME/catname.ppi"));
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  TextFileReader* in = IpicReferenceStream(g.FileNumber);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->LineInput(), "PPI LIST");  // handed over at line 1
}

// When both flags are set the PPI name is used, and a CPI flag of 2 counts just as 1 does.
TEST_F(ReferenceOpener, NameFollowsKindAndFlags) {
  Put("prog/bls/blswts.cpi", "CPI WEIGHTS\r\nCOMMCODE  DEC14\r\n");
  Put("data/bls/catname.ppi", kNewPpiList);
  Put("data/catname.cpi", "CPI LIST\r\n");
  struct Case {
    Integer kind, cpi, ppi;
    const char* opened;
  } cases[] = {{kIpicBlsWeights, 2, 0, "prog/bls/blswts.cpi"},
               {kIpicCategoryList, 1, 1, "data/bls/catname.ppi"},
               {kIpicCategoryList, 1, 0, "data/catname.cpi"}};
  for (const Case& c : cases) {
    // 99 is a marker: if it is still there after the call, the format check did not run.
    g.CodeWidth = 99;
    OpenIpicReferenceFile(c.kind, c.cpi, c.ppi);
    EXPECT_EQ(OpenedPath(), Native(c.opened));
    // The format check runs for the PPI name only; a CPI file is opened unread.
    EXPECT_EQ(g.CodeWidth, c.ppi != 0 ? 12 : 99) << c.opened;
  }
  EXPECT_EQ(OpenIpicReferenceFileCount(), 3);  // earlier numbers stay open
}

TEST_F(ReferenceOpener, OldFormatOrEmptyPpiFileIsRefusedAndHidesLaterPlaces) {
  Put("prog/bls/catname.ppi", kNewPpiList);  // a later place: hidden by the old file
  for (const char* text : {kOldPpiList, "", "ONE LINE ONLY\r\n", "TITLE\r\nCOMMCODE\r\nCOMMCODE____\r\n"}) {
    Put("data/ACME/catname.ppi", text);
    g.IpicYear = 2016;
    g.IpicStatus = IpicRunNoEarlyEnd;
    g.FileNumber = 0;
    DialogScript script;
    script.ExpectMsgBox("INCOMPATIBLE .PPI FILE FORMAT",
                        "Tarnwick Version 5 & later can only read the >8 digit PPI code files & the file named \r\n\r\n" +
                            g.DiskDriveDefault + "catname.ppi\r\n\r\nis the old 8 digit format. Select OK & download "
                            "the newer >8 digit files before continuing.",
                        vbOK, vbOKOnly);
    OpenIpicReferenceFile(kIpicCategoryList, 0, 1);
    script.Verify();
    EXPECT_TRUE(script.Failures().empty()) << text;
    EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
    EXPECT_EQ(g.CodeWidth, 8);
    EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
  }
}

// The second case sets neither flag, so the name is empty and the message is shown without one.
TEST_F(ReferenceOpener, MissingFileMessageAndStatus) {
  g.HoldSysInfoData = " " + UCase(g.HoldSysInfoProg) + " ";  // data root is the program folder
  struct Case {
    Integer cpi, ppi;
    const char* name;
  } cases[] = {{0, 1, "catname.ppi"}, {0, 0, ""}};
  for (const Case& c : cases) {
    // A file the caller still holds under FileNumber is closed by the missing-file path.
    Put("prog/blswts.cpi", "W\r\n");
    OpenIpicReferenceFile(kIpicBlsWeights, 1, 0);
    ASSERT_EQ(OpenIpicReferenceFileCount(), 1);
    // The file goes from the disk while its number is still open, so the count can only fall from
    // 1 to 0 if the missing-file path closes it.
    fs::remove(root_ / "prog/blswts.cpi");
    g.IpicYear = 2016;
    g.IpicStatus = IpicRunNoEarlyEnd;
    DialogScript script;
    script.ExpectMsgBox("MISSING Tarnwick IPIC FILE",
                        "The " + std::string(c.name) +
                            " file cannot be found.\r\n\r\nSelect OK to go to IPIC Menu.\r\n\r\n"
                            "Obtain this file from Tarnwick, Inc. & place file in proper directory.",
                        vbOK, vbOKOnly);
    OpenIpicReferenceFile(kIpicCategoryList, c.cpi, c.ppi);
    script.Verify();
    EXPECT_TRUE(script.Failures().empty());
    EXPECT_EQ(g.IpicStatus, IpicRunReferenceFileMissing);
    EXPECT_EQ(OpenIpicReferenceFileCount(), 0);
  }
}

TEST_F(ReferenceOpener, SearchOrderIsTheOneOfTheReferenceFileChecks) {
  const std::vector<String> order = BlsFolderSearchOrder();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0], g.DiskDriveDefault);
  EXPECT_EQ(order[1], g.HoldSysInfoProg + "\\bls\\");
  EXPECT_EQ(order[4], g.HoldSysInfoData + "\\");
  EXPECT_FALSE(CpiReferenceFileFound());
  Put("data/bls/indx2016.cpi", "x");
  EXPECT_TRUE(CpiReferenceFileFound());
  EXPECT_FALSE(PpiReferenceFileFound());
  // The result is the folder joined with the pattern as given, not the name of the file that
  // matched.
  EXPECT_EQ(NormalizeSeparators(FindInBlsFolders("*.cpi")), Native("data/bls/*.cpi"));
  // The data root equal to the program folder but for case and blanks: searched once.
  g.HoldSysInfoData = "  " + UCase(g.HoldSysInfoProg) + " ";
  // With true, a data root equal to the program folder drops out, leaving the company folder, the
  // program's bls folder and the program folder. With false all five places are kept.
  EXPECT_EQ(BlsFolderSearchOrder(true).size(), 3u);
  EXPECT_EQ(BlsFolderSearchOrder(false).size(), 5u);
  // The same folder by another spelling: a trailing separator, or a link to it.
  const String program = g.HoldSysInfoProg;
  g.HoldSysInfoData = program + "/";
  EXPECT_EQ(BlsFolderSearchOrder(true).size(), 3u);
  // The spelling differs completely here, so the two roots can only be recognised as one by the
  // folder they lead to.
  fs::create_directory_symlink(program, root_ / "linked");
  g.HoldSysInfoData = (root_ / "linked").string();
  EXPECT_EQ(BlsFolderSearchOrder(true).size(), 3u);
  // Unknown folders are not tried (nothing is looked for at a drive root).
  g.HoldSysInfoProg.clear();
  g.HoldSysInfoData.clear();
  // Only the company folder is left once both roots are empty.
  EXPECT_EQ(BlsFolderSearchOrder().size(), 1u);
}

}  // namespace
}  // namespace tw
