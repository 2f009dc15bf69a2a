// One writer per folder: an exclusive advisory lock (flock) on a folder itself, so that no
// lock file is left behind. The system releases it when the process ends, however it ends.
//
// The lock is re-entrant inside the process: a second FolderLock on a folder this process
// already holds shares the first one's lock, and the folder is released when the last of
// them goes. Another process asking for the folder meanwhile is refused at once (nothing
// waits). Not for use from more than one thread.
#pragma once
#include <memory>

#include "platform/basic/types.h"

namespace tw {

class FolderLock {
 public:
  // Takes the lock of `folder`; nullptr when another process holds it. Raises BasicError
  // when the folder cannot be opened (76 when it does not exist; 75 naming the folder on the
  // way that could not be passed and why).
  static std::unique_ptr<FolderLock> TryAcquire(const String& folder);
  // True while this process holds the lock of `folder`.
  static bool HeldHere(const String& folder);

  // The folder locked, open (reached from the root without following a link when the lock
  // was taken): a change writes in it. Valid while the lock lives.
  int Descriptor() const;

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

}  // namespace tw
