// A company folder a small office shares: the office's group may write it and its new files
// take that group (setgid, 2775), the company's files are the group's to write (0664), and the
// member at work makes new files of their own 0644 (a mask of 022). Every file each road writes
// in the folder, made anew or replaced, keeps the company's sharing: the setup file's read and
// write permissions, so that a colleague in the group may write it in turn.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "input/logic/poolcc_sheet.h"
#include "input/logic/ucc_sheet.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"

namespace tw::input_test {
namespace {

class SharedFolderModesTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "an office of local users needs the tests to run as root";
    // The office's group and a colleague in it: ids no account or group of this machine has.
    for (uid_t id = 4242; id < 4242 + 1000 && colleague_ == 0; ++id) {
      if (::getpwuid(id) == nullptr && ::getgrgid(static_cast<gid_t>(id + 58)) == nullptr) {
        colleague_ = id;
        group_ = static_cast<gid_t>(id + 58);
      }
    }
    if (colleague_ == 0) GTEST_SKIP() << "no free ids for the office's group and colleague";
    mask_ = ::umask(022);
  }
  void TearDown() override {
    if (colleague_ != 0) ::umask(mask_);
    CompanyTest::TearDown();
  }

  // The folder and every file in it as the office keeps them.
  void Share() const {
    ASSERT_EQ(::chown(folder_.c_str(), 0, group_), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02775), 0);
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      ASSERT_EQ(::chown(entry.path().c_str(), colleague_, group_), 0);
      ASSERT_EQ(::chmod(entry.path().c_str(), 0664), 0);
    }
  }

  // Each file of the folder by name: its inode and time of change.
  std::map<std::string, std::pair<ino_t, timespec>> Files() const {
    std::map<std::string, std::pair<ino_t, timespec>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      struct stat st {};
      if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
        files[entry.path().filename().string()] = {st.st_ino, st.st_ctim};
    }
    return files;
  }

  // Whether the colleague (the office's group only) may open the file for writing.
  bool ColleagueMayWrite(const std::filesystem::path& file) const {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      const gid_t groups[] = {group_};
      if (::setgroups(1, groups) != 0 || ::setresgid(group_, group_, group_) != 0 ||
          ::setresuid(colleague_, colleague_, colleague_) != 0)
        ::_exit(2);
      const int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
      ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  uid_t colleague_ = 0;
  gid_t group_ = 0;
  mode_t mask_ = 022;
};

// The roads, each in a company of its own: the close (the closed period's inputs archive, the
// history and the setup), Screen 3's save under a new name, the UNICAP rates saves (the
// workbook, its backup copy), the pool cost complements, a report's workbook and its PDF saved
// in the company folder, and the setup's save. Each must write at least one file.
TEST_F(SharedFolderModesTest, EveryFileARoadWritesInTheCompanyFolderKeepsTheSetupFilesPermissions) {
  struct Road {
    const char* what;
    std::function<void()> run;
  };
  WorkbookGrid report;
  report.SetTextRC(1, 1, "REPORT");
  report.SetNumberRC(2, 1, 1234);
  const Road roads[] = {
      {"the close",
       [] {
         g.QuietMode = 1;
         ClosePeriod();
         EXPECT_EQ(g.PeriodsClosed, 2);
       }},
      {"Screen 3's save under a new name",
       [this] { EXPECT_TRUE(SaveLifoInputsFileAndSetup(Path("inputs2009b.prn")).ok); }},
      {"the UNICAP rates saved",
       [] {
         WorkbookGrid ucc;
         ExcelFileGrid spread;
         ASSERT_TRUE(OpenUccSheet(ucc, spread));
         ucc.SetNumberRC(5, 2, 0.04);
         EXPECT_EQ(SaveUccRatesWorkbook(ucc, spread), UccSaveStatus::kSaved);
         ucc.SetNumberRC(5, 2, 0.05);
         EXPECT_TRUE(SaveUccSheetAsShown(ucc));
       }},
      {"the pool cost complements saved",
       [this] {
         WorkbookGrid poolcc;
         poolcc.SetTextRC(5, 1, "Period");
         EXPECT_TRUE(SavePoolCCSheet(poolcc, Path("poolcc.xlp")));
       }},
      {"a report's workbook saved in the company folder",
       [&] { EXPECT_FALSE(WriteWorkbook(report, Path("Report19.xlsx")).empty()); }},
      {"a report printed to a PDF file in the company folder",
       [&] {
         SetPdfPrintFolder(Folder());
         report.SetPrintJobName("Report19");
         EXPECT_FALSE(PrintWorkbook(report, false, false).empty());
         ResetPrinterChoice();
       }},
      {"the setup saved",
       [] {
         // A save that changes the setup (one that would write the same bytes leaves the file).
         g.CompanyName = g.CompanyName + " CO";
         EXPECT_TRUE(WriteCompanySetup().ok);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    Company c;
    c.unicap = UnicapOneRate;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
    Create(c);
    WriteInputs("inputs12_31_2009.prn", {{1, {1100, 1.05}}, {2, {2100, 1.05}}});
    Share();
    // Opened as the colleague left it.
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult opened = ReadCompanySetup();
    ASSERT_TRUE(opened.ok) << opened.message;
    const auto before = Files();
    ScriptedDialogs dialogs;
    road.run();
    int written = 0;
    for (const auto& [name, was] : Files()) {
      const auto old = before.find(name);
      if (old != before.end() && old->second.first == was.first && old->second.second.tv_sec == was.second.tv_sec &&
          old->second.second.tv_nsec == was.second.tv_nsec)
        continue;
      ++written;
      struct stat st {};
      ASSERT_EQ(::lstat(Path(name).c_str(), &st), 0) << name;
      EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
      EXPECT_EQ(st.st_gid, group_) << name;
      EXPECT_TRUE(ColleagueMayWrite(Path(name))) << name;
    }
    EXPECT_GT(written, 0);
  }
}

}  // namespace
}  // namespace tw::input_test
