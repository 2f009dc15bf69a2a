// The permissions a new PDF file takes from the company: only in the company's own folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screen_registry.h"
#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/fs/path.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

// A PDF printed into the company folder (or a folder below it) takes the setup file's read and
// write permissions, as the company's files are shared; one printed anywhere else (the user's
// own folder, a folder beside the company's whose name begins as its does) takes those of any
// new file of the user, whatever the setup file's are (a setup of 666 gives no PDF in the
// user's home 666).
TEST(PdfPermissions, OnlyAPdfOfTheCompanyFolderTakesTheSetupFilesPermissions) {
  testing::TempDir root;
  const std::filesystem::path base(root.path());
  std::filesystem::create_directories(base / "Co" / "pdfs");
  std::filesystem::create_directories(base / "Co2");
  std::filesystem::create_directories(base / "home");
  const String setup = JoinPath((base / "Co").string() + "/", kCompanySetupFileName);
  struct Case {
    const char* what;
    String company;  // the open company's folder ("" none)
    std::filesystem::path pdf;
    bool likeSetup;
  };
  const Case cases[] = {
      {"the company folder", (base / "Co").string() + "/", base / "Co" / "Report3.pdf", true},
      {"a folder below it", (base / "Co").string() + "/", base / "Co" / "pdfs" / "Report3.pdf", true},
      {"the user's home", (base / "Co").string() + "/", base / "home" / "Report3.pdf", false},
      {"a folder beside it, its name beginning alike", (base / "Co").string() + "/", base / "Co2" / "Report3.pdf",
       false},
      {"the root folder", (base / "Co").string() + "/", std::filesystem::path("/Report3.pdf"), false},
      {"no company open", String(), base / "Co" / "Report3.pdf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetSharedState();
    g.DiskDriveDefault = c.company;
    const String like = PdfPermissionsLike(c.pdf.string());
    if (c.likeSetup) {
      EXPECT_TRUE(SamePath(like, setup)) << like;
    } else {
      EXPECT_EQ(like, String());
    }
  }
  ResetSharedState();
}

}  // namespace
}  // namespace tw
