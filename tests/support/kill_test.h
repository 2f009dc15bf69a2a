// A change of a company folder killed at every moment: the change runs in a child process
// that kills itself (SIGKILL, as a power cut or the task manager would end it) just
// before its i-th change on disk (a file replaced or removed), for every i in turn. After
// each, the test process reads the company as the program does (ReadCompanySetup), and
// every file of the folder must equal, byte for byte, either the state before the change
// or the state after an uninterrupted one, with no extra file.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/test_files.h"

namespace tw::test_support {

// Runs `change` in a child process that kills itself (SIGKILL) just before its `kill`-th
// change on disk (never when `kill` is 0), every question answered with its first button.
// `start`, where given, runs first in the child (to take another user's ids, say); the
// child goes no further when it returns false. The number of changes on disk it made when
// it ended by itself; -1 when it was killed; -2 when it could not start, run or failed.
inline int RunChangeKilledAt(int kill, const std::function<void()>& change,
                             const std::function<bool()>& start = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -2;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return -2;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    if (start && !start()) ::_exit(2);
    FirstButtonDialogs answers;
    SetDialogService(&answers);
    int seen = 0;
    SetFileChangeHook([&seen, kill](const char*, const String&) {
      if (++seen == kill) ::raise(SIGKILL);
    });
    change();
    (void)!::write(pipeFds[1], &seen, sizeof seen);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  int made = -1;
  if (::read(pipeFds[0], &made, sizeof made) != static_cast<ssize_t>(sizeof made)) made = -1;
  ::close(pipeFds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -2;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? made : -2;
}

struct KillRunSummary {
  int steps = 0;         // changes on disk of an uninterrupted run
  int endedBefore = 0;   // kills after which the company was as before
  int endedAfter = 0;    // kills after which the change was complete
};

// `prepare` loads the company into the shared state (and sets what the change needs);
// `change` makes the change. Both run in the test process for the uninterrupted run and
// `change` in a child for every kill. `beside` are other folders the change writes in (a
// file the company keeps outside its folder): they are held to the same rule. Files for
// which `apart` holds are written by the change on their own, after the set (a reports
// workbook): they are left out of the comparison.
inline KillRunSummary ExpectChangeSurvivesKills(const std::filesystem::path& folder,
                                                const std::function<void()>& prepare,
                                                const std::function<void()>& change,
                                                const std::vector<std::filesystem::path>& beside = {},
                                                const std::function<bool(const String&)>& apart = {}) {
  KillRunSummary summary;
  FirstButtonDialogs answers;
  DialogService* previous = SetDialogService(&answers);
  SetFlushToDisk(false);  // the kills below are process deaths, not power cuts
  // Every file of the folders, those beside named "<folder>/<file>".
  const auto Snapshot = [&beside](const std::filesystem::path& main) {
    auto files = test_support::FolderSnapshot(main);
    for (const auto& other : beside)
      for (const auto& [name, bytes] : test_support::FolderSnapshot(other))
        files[other.filename().string() + "/" + name] = bytes;
    return files;
  };
  const auto Restore = [&beside](const std::filesystem::path& main, const std::map<String, std::string>& files) {
    std::map<String, std::string> own;
    for (const auto& [name, bytes] : files)
      if (name.find('/') == String::npos) own[name] = bytes;
    test_support::RestoreFolder(main, own);
    for (const auto& other : beside) {
      std::map<String, std::string> theirs;
      const String prefix = other.filename().string() + "/";
      for (const auto& [name, bytes] : files)
        if (name.rfind(prefix, 0) == 0) theirs[name.substr(prefix.size())] = bytes;
      test_support::RestoreFolder(other, theirs);
    }
  };
  const auto Compared = [&apart](std::map<String, std::string> files) {
    if (apart) std::erase_if(files, [&apart](const auto& file) { return apart(file.first); });
    return files;
  };
  const auto before = Snapshot(folder);
  prepare();
  int count = 0;
  SetFileChangeHook([&count](const char*, const String&) { ++count; });
  change();
  SetFileChangeHook(nullptr);
  const auto after = Compared(Snapshot(folder));
  summary.steps = count;
  EXPECT_GT(count, 0);
  EXPECT_NE(after, Compared(before)) << "the uninterrupted change changed nothing";

  for (int kill = 1; kill <= count; ++kill) {
    SCOPED_TRACE("killed before change " + std::to_string(kill) + " of " + std::to_string(count));
    Restore(folder, before);
    prepare();
    EXPECT_EQ(RunChangeKilledAt(kill, change), -1) << "the child was not killed";

    ResetSharedState();
    g.DiskDriveDefault = folder.string() + "/";
    g.HoldGetCoinfoWhereFrom = "test";
    const FileResult read = ReadCompanySetup();
    EXPECT_TRUE(read.ok) << read.message;
    const auto now = Compared(Snapshot(folder));
    if (now == Compared(before)) {
      ++summary.endedBefore;
    } else if (now == after) {
      ++summary.endedAfter;
    } else {
      std::string differs;
      for (const auto& [name, bytes] : now) {
        const bool inBefore = before.count(name) > 0 && before.at(name) == bytes;
        const bool inAfter = after.count(name) > 0 && after.at(name) == bytes;
        if (!inBefore || !inAfter) differs += " " + name + (inBefore ? "(=before)" : inAfter ? "(=after)" : "(neither)");
      }
      for (const auto& [name, bytes] : before)
        if (now.count(name) == 0) differs += " missing:" + name;
      ADD_FAILURE() << "the folder is neither as before nor as after the change:" << differs;
    }
  }
  SetDialogService(previous);
  SetFlushToDisk(true);
  return summary;
}

}  // namespace tw::test_support
