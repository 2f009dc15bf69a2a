// A company folder's lock held by another process: a child that takes the folder's lock
// and keeps it until the object goes, as another copy of the program changing the company
// would.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/basic/types.h"
#include "platform/fs/folder_lock.h"

namespace tw::test_support {

class LockHeldElsewhere {
 public:
  explicit LockHeldElsewhere(const String& folder) {
    if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      auto lock = FolderLock::TryAcquire(folder);
      char c = lock ? 'y' : 'n';
      (void)!::write(toParent_[1], &c, 1);
      (void)!::read(toChild_[0], &c, 1);  // holds the company until the parent is done
      ::_exit(0);
    }
    char held = 0;
    held_ = child_ > 0 && ::read(toParent_[0], &held, 1) == 1 && held == 'y';
  }
  ~LockHeldElsewhere() {
    if (child_ <= 0) return;
    char done = 'x';
    (void)!::write(toChild_[1], &done, 1);
    int status = 0;
    ::waitpid(child_, &status, 0);
    for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]}) ::close(fd);
  }
  LockHeldElsewhere(const LockHeldElsewhere&) = delete;
  LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
  bool Held() const { return held_; }

 private:
  int toChild_[2] = {-1, -1};
  int toParent_[2] = {-1, -1};
  pid_t child_ = -1;
  bool held_ = false;
};

}  // namespace tw::test_support
