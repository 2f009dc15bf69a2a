// Running a part of a test as another local user, to show what that user can do to files
// the company's user keeps in folders they share. Needs root (the tests skip otherwise); the
// child takes the ids themselves, so no account is added to the machine.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/fs/held_folder.h"

namespace tw::testsupport {

// The first id from 4242 up that no account and no group of this machine has (asked of the
// user and group databases when the tests start), so that the other user is nobody the
// machine knows, not even "nobody".
inline uid_t UnusedUserAndGroupId() {
  for (uid_t id = 4242; id < 4242 + 100000; ++id) {
    if (::getpwuid(id) == nullptr && ::getgrgid(static_cast<gid_t>(id)) == nullptr) return id;
  }
  return 4242;
}

// An unused user and group.
inline const uid_t kOtherUser = UnusedUserAndGroupId();

// The words of a folder the other user may pass but not list, as every refusal gives them; and
// of a name that therefore cannot be looked for there.
inline std::string UnlistableByOtherUser(const std::string& folder) {
  return "the folder " + folder + " cannot be listed by " + TheUser(kOtherUser) + " (permission denied)";
}
inline std::string CannotBeLookedForByOtherUser(const std::string& folder, const std::string& name) {
  return UnlistableByOtherUser(folder) + ", so " + name + ", not there as spelt, cannot be looked for in another case";
}

// Runs `act` as kOtherUser in a child process; fails the test when the child could not
// become that user or `act` raised.
inline void AsOtherUser(const std::function<void()>& act) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Without the running user's supplementary groups: the other user is in none of them.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
        ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
      ::_exit(2);
    }
    try {
      act();
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's part failed";
}

// The whole test process (every thread of it) acting as kOtherUser while one lives, and root
// again once it goes: for screens the other user is shown, which a child process cannot show
// (it would share the parent's connection to the display). Needs root; Acting() says whether
// the process became the other user.
class ActingAsOtherUser {
 public:
  ActingAsOtherUser() {
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
    if (count > 0 && ::getgroups(count, groups_.data()) != count) return;
    // The saved ids stay root's, so that the destructor may become root again.
    acting_ = ::setgroups(0, nullptr) == 0 && ::setresgid(kOtherUser, kOtherUser, 0) == 0 &&
              ::setresuid(kOtherUser, kOtherUser, 0) == 0;
  }
  ~ActingAsOtherUser() {
    if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0)
      ADD_FAILURE() << "the test process could not become root again";
  }
  ActingAsOtherUser(const ActingAsOtherUser&) = delete;
  ActingAsOtherUser& operator=(const ActingAsOtherUser&) = delete;
  bool Acting() const { return acting_ && ::geteuid() == kOtherUser; }

 private:
  std::vector<gid_t> groups_;
  bool acting_ = false;
};

}  // namespace tw::testsupport
