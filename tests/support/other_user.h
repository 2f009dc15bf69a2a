// Running a part of a test as another local user, to show what that user can do to files
// the company's user keeps in folders they share. Needs root (the tests skip otherwise); the
// child takes the ids themselves, so no account is added to the machine.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tw::testsupport {

// An unused user and group.
inline constexpr uid_t kOtherUser = 65534;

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

}  // namespace tw::testsupport
