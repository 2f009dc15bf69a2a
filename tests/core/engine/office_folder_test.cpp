// A small office shares a company folder: a folder of the office's group that the group may
// write and whose new files take that group (setgid, 2775), company files the group may
// write (0664), members whose file creation mask is 002. A member's own close killed at any
// step is put back whole by that member's next opening, naming no file a colleague saved
// last. A colleague's close killed at any step leaves the company to be looked at only:
// every change is refused, naming the colleague, until the colleague's own opening finishes
// it; nothing runs on top of it and its journal stays as it is.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/kill_test.h"

namespace tw {
namespace {

// Answers every box with its first button and keeps what each one said.
class RecordingDialogs : public test_support::FirstButtonDialogs {
 public:
  std::vector<String> shown;  // "title: text"

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    shown.push_back(title + ": " + prompt);
    return FirstButtonDialogs::DoMsgBox(prompt, buttons, title);
  }
};

class OfficeFolderTest : public test_support::CompanyFolderTest {
 protected:
  OfficeFolderTest() : CompanyFolderTest("tw_office_") {}

  // The office's group and a colleague in it: ids no account or group of this machine has.
  // A process running as root may take any ids, so nothing is added to the machine and
  // nothing is left on it whichever way the run ends.
  static void SetUpTestSuite() {
    if (::geteuid() != 0) return;
    for (uid_t id = 4242; id < 4242 + 1000 && !ready_; ++id) {
      if (::getpwuid(id) == nullptr && ::getgrgid(static_cast<gid_t>(id + 58)) == nullptr) {
        uid_ = id;
        gid_ = static_cast<gid_t>(id + 58);
        ready_ = true;
      }
    }
  }

  void SetUp() override {
    CompanyFolderTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "an office of local users needs the tests to run as root";
    if (!ready_) GTEST_SKIP() << "no free ids for the office's group and colleague";
    SetFlushToDisk(false);  // the kills here are process deaths, not power cuts
    mask_ = ::umask(002);
    ASSERT_EQ(::chown(folder_.c_str(), 0, gid_), 0);
    ASSERT_EQ(::chmod(folder_.c_str(), 02775), 0);
    std::map<String, std::string> company;
    const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      company[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    }
    PutCompany(company);
    sample_ = company;
  }
  void TearDown() override {
    if (mask_) ::umask(*mask_);
    SetFlushToDisk(true);
    CompanyFolderTest::TearDown();
  }

  // The company's files as the colleague saved them last: theirs, 0664, the office's group.
  void PutCompany(const std::map<String, std::string>& files) const {
    test_support::RestoreFolder(folder_, files);
    for (const auto& [name, bytes] : files) {
      const auto path = folder_ / name;
      ASSERT_EQ(::chown(path.c_str(), uid_, gid_), 0);
      ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    }
  }

  void Load() {
    ResetSharedState();
    g.DiskDriveDefault = Folder();
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    EXPECT_TRUE(read.ok) << read.message;
  }
  // A quiet close, as the batch or a member who answers Yes makes it.
  void Close() {
    Load();
    g.QuietMode = 1;
    ClosePeriod();
  }

  // Takes the colleague's user and group in a child process before it acts: false where
  // they could not be taken.
  bool BecomeColleague() const {
    const gid_t groups[] = {gid_};
    return ::setgroups(1, groups) == 0 && ::setresgid(gid_, gid_, gid_) == 0 && ::setresuid(uid_, uid_, uid_) == 0;
  }

  // Runs `act` in a child process, as the colleague (the office's group, mask 002) or as the
  // running user, killed just before its `killAt`-th file change (never when 0): the number
  // of file changes it made when it ended by itself, -1 when it was killed.
  int InChild(const std::function<void()>& act, int killAt, bool asColleague) const {
    if (!asColleague) return test_support::RunChangeKilledAt(killAt, act);
    return test_support::RunChangeKilledAt(killAt, act, [this] { return BecomeColleague(); });
  }

  // The files the company's journal names, as the program shows them.
  std::vector<String> JournalFiles() const {
    std::vector<String> files;
    for (const String& line : ReadTextLines(Path(kTransactionJournalName))) {
      if (line.rfind("file:", 0) == 0) files.push_back(JoinPath(Folder(), line.substr(5, line.find('|') - 5)));
    }
    return files;
  }

  // Close, unclose and every save of the open company are refused with `reason`: close and
  // unclose before any question.
  void RefusesEveryChange(const String& reason) {
    RecordingDialogs dialogs;
    DialogService* previous = SetDialogService(&dialogs);
    g.ErrorFlag = 0;
    ClosePeriod();
    EXPECT_EQ(g.ErrorFlag, 1);
    g.ErrorFlag = 0;
    UnclosePeriod();
    EXPECT_EQ(g.ErrorFlag, 1);
    SetDialogService(previous);
    EXPECT_EQ(dialogs.shown,
              (std::vector<String>{"CLOSE PERIOD END: " + reason, "UNCLOSE PERIOD END: " + reason}));
    fileMessages_.clear();
    EXPECT_FALSE(SaveLifoInputsFileAndSetup(Path("act12_30.prn")).ok);
    EXPECT_FALSE(WriteLifoInputsFile().ok);
    EXPECT_FALSE(WriteCompanySetup().ok);
    EXPECT_FALSE(WriteIpicInfo().ok);
    ASSERT_EQ(fileMessages_.size(), 4u);
    for (const String& told : fileMessages_) EXPECT_NE(told.find(reason), String::npos) << told;
    EXPECT_THROW((void)LockCompanyForWrite(Folder()), CompanyReadOnlyError);
  }

  static uid_t OwnerOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  }

  static inline gid_t gid_ = 0;
  static inline uid_t uid_ = 0;
  static inline bool ready_ = false;
  std::optional<mode_t> mask_;
  std::map<String, std::string> sample_;
};

// A company folder the members may write and pass through but not list (02730) holds no
// interrupted change: a member opens it.
TEST_F(OfficeFolderTest, AFolderTheMembersMayWriteButNotListOpens) {
  ASSERT_EQ(::chmod(folder_.c_str(), 02730), 0);
  const int made = InChild(
      [this] {
        ResetSharedState();
        g.DiskDriveDefault = Folder();
        g.HoldGetCoinfoWhereFrom = "test";
        const FileResult read = ReadCompanySetup();
        if (!read.ok) {
          std::fprintf(stderr, "%s\n", read.message.c_str());
          ::_exit(3);
        }
      },
      0, true);
  EXPECT_GE(made, 0) << "the member could not open the company";
}

// The member's own close killed at any step: the next opening puts the company back whole or
// finishes the close, leaves nothing of the change, and names none of the files the colleague
// saved last (the close never wrote those it had not reached).
TEST_F(OfficeFolderTest, AMembersOwnKilledCloseIsPutBackWholeNamingNoColleaguesFile) {
  const auto before = Snapshot();
  const int steps = InChild([this] { Close(); }, 0, false);
  ASSERT_GT(steps, 0);
  const auto after = Snapshot();
  ASSERT_NE(after, before);
  int undone = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    PutCompany(sample_);
    ASSERT_EQ(InChild([this] { Close(); }, kill, false), -1);
    fileMessages_.clear();
    Load();
    EXPECT_EQ(fileMessages_, std::vector<String>());
    const auto now = Snapshot();
    EXPECT_TRUE(now == before || now == after) << "neither as before nor as after the close";
    undone += now == before ? 1 : 0;
    // Files of the company the close did not reach are still the colleague's, with their mode.
    if (now == before) {
      for (const auto& [name, bytes] : now) {
        struct stat st {};
        ASSERT_EQ(::stat((folder_ / name).c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, gid_) << name;
        if (st.st_uid == uid_) {
          EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
        }
      }
    }
  }
  EXPECT_GT(undone, 0);
}

// The colleague's close killed at any step that leaves its journal: the company opens to be
// looked at only, told naming the colleague, the journal and the files it names; close,
// unclose and every save are refused with that text and change nothing, the journal
// included; the colleague's own opening then finishes the change and the company can be
// changed here again.
TEST_F(OfficeFolderTest, AColleaguesInterruptedCloseLeavesTheCompanyToBeLookedAtUntilTheyOpenIt) {
  const auto before = Snapshot();
  const int steps = InChild([this] { Close(); }, 0, true);
  ASSERT_GT(steps, 0);
  const auto after = Snapshot();
  ASSERT_NE(after, before);
  int standing = 0;
  for (int kill = 1; kill <= steps; ++kill) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    PutCompany(sample_);
    ASSERT_EQ(InChild([this] { Close(); }, kill, true), -1);
    const auto killed = Snapshot();
    const auto journal = folder_ / kTransactionJournalName;
    fileMessages_.clear();
    Load();
    if (!std::filesystem::exists(journal)) {
      // Killed as it took its first copies: nothing of the company was changed, and the
      // copies are the colleague's to remove.
      EXPECT_EQ(fileMessages_, std::vector<String>());
      EXPECT_EQ(CompanyReadOnlyReason(Folder()), String());
      for (const auto& [name, bytes] : Snapshot()) {
        if (before.count(name) != 0) {
          EXPECT_EQ(bytes, before.at(name)) << name;
        } else {
          EXPECT_TRUE(name.ends_with(".twbak") || name.find(".tw-") != String::npos) << name;
        }
      }
      continue;
    }
    ++standing;
    EXPECT_EQ(Snapshot(), killed);
    const String reason = CompanyReadOnlyReason(Folder());
    ASSERT_EQ(fileMessages_, std::vector<String>{"Company Files: " + reason});
    // A colleague without a name on this machine is named by their id, once.
    const String colleague = "the user with id " + std::to_string(uid_);
    EXPECT_NE(reason.find("belongs to " + colleague + ", so it is not used here"), String::npos) << reason;
    EXPECT_EQ(reason.find("user user"), String::npos) << reason;
    EXPECT_NE(reason.find("its journal " + Path(kTransactionJournalName)), String::npos) << reason;
    EXPECT_NE(reason.find("That change is put back or finished whole when " + colleague + " opens the company."),
              String::npos)
        << reason;
    // The way out when the colleague cannot open it.
    EXPECT_NE(reason.find("an administrator can make you the owner of the journal and of the company's files and "
                          "copies (chown)"),
              String::npos)
        << reason;
    const std::vector<String> named = JournalFiles();
    EXPECT_FALSE(named.empty());
    for (const String& file : named) EXPECT_NE(reason.find(file), String::npos) << file << " in " << reason;

    EXPECT_THROW(CompanyTransaction(false, Folder()), CompanyReadOnlyError);
    if (standing == 1 || kill == steps) {
      // What the screens and reports read is read: every pool's history.
      for (Integer p = 1; p <= g.PoolCount; ++p) EXPECT_TRUE(GetLapse(p, g.PeriodsClosed).ok) << "pool " << p;
      RefusesEveryChange(reason);
    }
    EXPECT_EQ(Snapshot(), killed);
    EXPECT_EQ(OwnerOf(journal), uid_);

    // The way out: the colleague's opening finishes it; or, where the colleague cannot open
    // it, an administrator makes this user the owner of the journal, the files and the
    // copies, and this user's opening finishes it. Then the company can be changed again.
    if (standing % 2 == 1) {
      ASSERT_GE(InChild([this] { Load(); }, 0, true), 0);
    } else {
      for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
      }
      fileMessages_.clear();
      Load();
      EXPECT_EQ(fileMessages_, std::vector<String>());
    }
    const auto finished = Snapshot();
    EXPECT_TRUE(finished == before || finished == after) << "neither as before nor as after the close";
    fileMessages_.clear();
    Load();
    EXPECT_EQ(fileMessages_, std::vector<String>());
    EXPECT_EQ(CompanyReadOnlyReason(Folder()), String());
  }
  EXPECT_GT(standing, 0);
}

// The member's own close killed at any step, and then the journal and copies given modes or
// names an administrator or a backup gives a whole tree: the journal stays the member's to
// finish. Where the group may replace every file of the folder anyway (the office's folder),
// a group that may write the journal and copies changes nothing, and neither do second names:
// the next opening puts the company back or finishes it whole, leaving nothing. Where the
// folder is not the group's to write, the company can only be looked at, nothing put back or
// removed, with a message that names the way out; taking that way out (first the journal
// only, then its copies too) gives the company back whole.
TEST_F(OfficeFolderTest, AMembersOwnJournalGivenToTheGroupOrASecondNameIsStillFinishedWhole) {
  const auto before = Snapshot();
  const int steps = InChild([this] { Close(); }, 0, false);
  ASSERT_GT(steps, 0);
  const auto after = Snapshot();
  const auto other = std::filesystem::path(folder_.string() + "-backup");
  enum class Given { kGroupWritable, kSecondNames, kGroupWritableInAFolderNotTheGroups };
  auto isOurs = [](const std::string& name) {
    return name == kTransactionJournalName || name.ends_with(kTransactionBackupSuffix);
  };
  auto whole = [&](const char* when) {
    const auto now = Snapshot();
    EXPECT_TRUE(now == before || now == after) << when << ": neither as before nor as after the close";
    EXPECT_EQ(CompanyReadOnlyReason(Folder()), String()) << when;
  };
  for (const Given given : {Given::kGroupWritable, Given::kSecondNames, Given::kGroupWritableInAFolderNotTheGroups}) {
    // Halfway through the close; the way out also after the commit mark.
    const std::vector<int> kills = given == Given::kGroupWritableInAFolderNotTheGroups
                                       ? std::vector<int>{steps / 2, steps - 1}
                                       : std::vector<int>{steps / 2};
    for (const int kill : kills) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(given)) + ", killed before file change " +
                   std::to_string(kill) + " of " + std::to_string(steps));
      ASSERT_EQ(::chmod(folder_.c_str(), 02775), 0);
      PutCompany(sample_);
      ASSERT_EQ(InChild([this] { Close(); }, kill, false), -1);
      std::vector<std::filesystem::path> ours;
      for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        if (isOurs(entry.path().filename().string())) ours.push_back(entry.path());
      }
      switch (given) {
        case Given::kGroupWritable:  // chmod -R g+w
          for (const auto& path : ours) ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
          break;
        case Given::kSecondNames:  // cp -al of the folder
          std::filesystem::create_directory(other);
          for (const auto& path : ours) std::filesystem::create_hard_link(path, other / path.filename());
          break;
        case Given::kGroupWritableInAFolderNotTheGroups:
          ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
          for (const auto& path : ours) ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
          break;
      }
      const auto killed = Snapshot();
      ASSERT_EQ(killed.count(kTransactionJournalName), 1u) << "the kill leaves the close's journal";
      // A journal marked committed needs nothing of its copies: the close is finished.
      const bool committed = killed.count(kTransactionJournalName) != 0 &&
                             killed.at(kTransactionJournalName).find("committed:1") != std::string::npos;
      fileMessages_.clear();
      Load();
      std::filesystem::remove_all(other);
      if (given != Given::kGroupWritableInAFolderNotTheGroups || killed.count(kTransactionJournalName) == 0) {
        EXPECT_EQ(fileMessages_, std::vector<String>());
        whole("at the next opening");
        continue;
      }
      // Looked at only: the journal is not used, and the message names the way out.
      const String journal = Path(kTransactionJournalName);
      String reason = CompanyReadOnlyReason(Folder());
      ASSERT_EQ(fileMessages_, std::vector<String>{"Company Files: " + reason});
      EXPECT_NE(reason.find("may have been changed by another user"), String::npos) << reason;
      EXPECT_NE(reason.find("chmod go-w " + journal), String::npos) << reason;
      EXPECT_NE(reason.find("can be looked at here, but nothing in it can be changed"), String::npos) << reason;
      EXPECT_EQ(Snapshot(), killed);
      RefusesEveryChange(reason);
      EXPECT_EQ(Snapshot(), killed);
      // The journal alone made the user's only: its copies still may have been changed, so
      // nothing is put back and no copy removed; the message names them and the way out. (A
      // journal marked committed needs nothing of its copies: the close is finished.)
      ASSERT_EQ(::chmod(journal.c_str(), 0644), 0);
      fileMessages_.clear();
      Load();
      reason = CompanyReadOnlyReason(Folder());
      bool copies = false;
      for (const auto& path : ours) copies = copies || path.string().ends_with(kTransactionBackupSuffix);
      if (copies && !committed) {
        ASSERT_EQ(fileMessages_, std::vector<String>{"Company Files: " + reason});
        EXPECT_NE(reason.find("nothing was put back and nothing was removed"), String::npos) << reason;
        EXPECT_NE(reason.find("make the copies writable by you only (chmod go-w)"), String::npos) << reason;
        for (const auto& path : ours) {
          if (path.string().ends_with(kTransactionBackupSuffix)) {
            EXPECT_NE(reason.find(path.string()), String::npos) << reason;
          }
        }
        EXPECT_EQ(Snapshot(), killed);
        for (const auto& path : ours) ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        fileMessages_.clear();
        Load();
      }
      EXPECT_EQ(fileMessages_, std::vector<String>());
      whole("once the user vouched for the journal and its copies");
      for (const auto& [name, bytes] : Snapshot()) EXPECT_FALSE(isOurs(name)) << name;
    }
  }
}

// A file a colleague leaves at the name of a change's journal that is no journal (notes of
// theirs): this user may only look at the company, told that it is no journal, whose it is,
// that no change is unfinished, and to remove it or give it another name (or ask its owner or
// an administrator to); the colleague's own opening tells them the same way out. Nothing is
// removed or changed. Taking that way out, the colleague or this user, gives the company back
// as it was, and a close goes on.
TEST_F(OfficeFolderTest, AFileAColleagueLeavesAtTheJournalsNameNamesItsWayOutToEveryone) {
  const auto before = Snapshot();
  const auto journal = folder_ / kTransactionJournalName;
  const String colleague = "the user with id " + std::to_string(uid_);
  for (const bool colleagueRemovesIt : {true, false}) {
    SCOPED_TRACE(colleagueRemovesIt ? "the colleague removes it" : "this user removes it");
    PutCompany(sample_);
    ASSERT_EQ(InChild([&] { test_support::WriteTextFile(journal, "Things to ask the client\r\n"); }, 0, true), 0);
    ASSERT_EQ(OwnerOf(journal), uid_);
    const auto standing = Snapshot();
    fileMessages_.clear();
    Load();
    const String reason = CompanyReadOnlyReason(Folder());
    ASSERT_EQ(fileMessages_, std::vector<String>{"Company Files: " + reason});
    EXPECT_NE(reason.find(journal.string() + ", named as a change's journal, but it is no journal (its first line "
                          "is not a journal's title), it belongs to " + colleague +
                          ", and no copy of a change lies beside it: no change of the company is left unfinished."),
              String::npos)
        << reason;
    EXPECT_NE(reason.find("remove it or give it another name (or ask " + colleague + " or an administrator to)"),
              String::npos)
        << reason;
    EXPECT_EQ(CompanyReadOnlyNotice(Folder()).rfind("LOOK ONLY: " + journal.string(), 0), 0u);
    RefusesEveryChange(reason);
    EXPECT_EQ(Snapshot(), standing);
    // The colleague's own opening names their way out, and changes nothing.
    ASSERT_GE(InChild(
                  [this] {
                    Load();
                    const String theirs = CompanyReadOnlyReason(Folder());
                    if (theirs.find("it is no journal (its first line is not a journal's title), and no copy") ==
                            String::npos ||
                        theirs.find("remove it or give it another name, and open the company again") == String::npos) {
                      ::_exit(3);
                    }
                  },
                  0, true),
              0);
    EXPECT_EQ(Snapshot(), standing);
    // The way out.
    if (colleagueRemovesIt) {
      ASSERT_GE(InChild([&] { std::filesystem::remove(journal); }, 0, true), 0);
    } else {
      ASSERT_TRUE(std::filesystem::remove(journal));
    }
    EXPECT_EQ(Snapshot(), before);
    fileMessages_.clear();
    const Integer closed = g.PeriodsClosed;
    Close();
    EXPECT_EQ(fileMessages_, std::vector<String>());
    EXPECT_EQ(g.PeriodsClosed, closed + 1);
    EXPECT_EQ(CompanyReadOnlyReason(Folder()), String());
    for (const auto& [name, bytes] : Snapshot()) {
      EXPECT_FALSE(name == kTransactionJournalName || name.ends_with(kTransactionBackupSuffix)) << name;
    }
  }
}

// A colleague's change that fails on this user's company (the disk full at any of its
// writes before its commit mark) is rolled back whole by the colleague's own program: the files the change never
// wrote are this user's and hold what their copies hold, so nothing blocks the rollback and
// nothing of the change is left: no journal that would keep the office from the company.
TEST_F(OfficeFolderTest, AColleaguesFailedCloseLeavesNothingBehind) {
  // The company saved last by this user (as the member the colleague works beside).
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    ASSERT_EQ(::chown(entry.path().c_str(), ::geteuid(), gid_), 0);
  }
  const auto before = Snapshot();
  // The close as the colleague with the disk full at its `failAt`-th write (never when 0):
  // the number of writes it made.
  auto closeAsColleague = [this](int failAt) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (!BecomeColleague()) ::_exit(255);
      test_support::FirstButtonDialogs answers;
      SetDialogService(&answers);
      int writes = 0;
      SetFileChangeHook([&writes, failAt](const char* what, const String&) {
        if (std::string(what) == "replace" && ++writes == failAt) RaiseError(61, "Disk full");
      });
      Close();
      ::_exit(writes);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
  };
  const int steps = closeAsColleague(0);
  ASSERT_GT(steps, 0);
  ASSERT_LT(steps, 255);
  for (int failAt = 1; failAt <= steps; failAt += 4) {
    SCOPED_TRACE("the disk full at write " + std::to_string(failAt) + " of " + std::to_string(steps));
    PutCompany(sample_);
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      ASSERT_EQ(::chown(entry.path().c_str(), ::geteuid(), gid_), 0);
    }
    ASSERT_LT(closeAsColleague(failAt), 255);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(CompanyReadOnlyReason(Folder()), String());
  }
}

// This user's save of an inputs file kept in another folder of the office, which a colleague
// saved last, killed at any step: the next opening leaves the file as before or as saved and
// no copy or temporary file of the change beside it, and tells nothing.
TEST_F(OfficeFolderTest, AKilledSaveOfAColleaguesInputsFileLeavesNoCopy) {
  const std::filesystem::path inputs = folder_.string() + "-inputs";
  struct Removed {
    std::filesystem::path path;
    ~Removed() { std::filesystem::remove_all(path); }
  } removed{inputs};
  std::filesystem::create_directory(inputs);
  ASSERT_EQ(::chown(inputs.c_str(), 0, gid_), 0);
  ASSERT_EQ(::chmod(inputs.c_str(), 02775), 0);
  const auto file = inputs / "v.prn";
  const std::string old = sample_.at("act1_16.prn");
  auto putInputs = [&] {
    test_support::RestoreFolder(inputs, {{"v.prn", old}});
    ASSERT_EQ(::chown(file.c_str(), uid_, gid_), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  };
  auto save = [this, &file] {
    Load();
    (void)SaveLifoInputsFileAndSetup(file.string());
  };
  putInputs();
  const int steps = InChild(save, 0, false);
  ASSERT_GT(steps, 0);
  const auto saved = test_support::FolderSnapshot(inputs);
  for (int kill = 1; kill <= steps; kill += kill + 3 < steps ? 3 : 1) {
    SCOPED_TRACE("killed before file change " + std::to_string(kill) + " of " + std::to_string(steps));
    PutCompany(sample_);
    putInputs();
    ASSERT_EQ(InChild(save, kill, false), -1);
    fileMessages_.clear();
    Load();
    EXPECT_EQ(fileMessages_, std::vector<String>());
    const auto now = test_support::FolderSnapshot(inputs);
    EXPECT_TRUE(now == (std::map<String, std::string>{{"v.prn", old}}) || now == saved)
        << "neither as before nor as saved";
  }
}

}  // namespace
}  // namespace tw
