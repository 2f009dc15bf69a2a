#include "platform/fs/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/held_folder.h"

namespace tw {
namespace {

struct Held {
  int fd = -1;
  int users = 0;
};

// The folders this process holds, by their path on disk.
std::map<std::string, Held>& HeldFolders() {
  static std::map<std::string, Held> held;
  return held;
}

// The folder as the disk has it, reached from the root following a link only where the one
// rule for links lets it (HeldFolder::OpenFollowingSafeLinks), held open in `held`; its path
// without any link is the key. Raises 76 when it does not exist, 75 naming the link refused
// or the folder on the way that may not be passed (not found may be not passed: a folder the
// user may not pass through hides what lies below it).
std::string KeyOf(const String& folder, HeldFolder& held) {
  const fs_detail::Resolved r = fs_detail::Resolve(folder);
  if (!r.mappable) fs_detail::Raise(76, folder);
  std::error_code ec;
  const auto absolute = fs_detail::stdfs::absolute(r.native, ec);
  String resolved;
  switch (held.OpenFollowingSafeLinks(fs_detail::FromNative((ec ? r.native : absolute).string()), &resolved)) {
    case HeldFolder::Reach::kOpened: break;
    case HeldFolder::Reach::kMissing: fs_detail::RaiseNotFound(r, 76, folder);
    case HeldFolder::Reach::kRefused: throw BasicError(75, ErrorText(75) + ": " + folder + ": " + held.Refusal());
  }
  return fs_detail::ToUtf8(resolved);
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const String& folder) {
  // The folder locked is the one reached here, which a change holds and writes in
  // (Descriptor).
  HeldFolder held;
  const std::string key = KeyOf(folder, held);
  auto found = HeldFolders().find(key);
  if (found != HeldFolders().end()) {
    ++found->second.users;
    return std::unique_ptr<FolderLock>(new FolderLock(key));
  }
  int fd = ::fcntl(held.Descriptor(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) fs_detail::Raise(fs_detail::ErrorFromErrno(errno), folder);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return nullptr;
    fs_detail::Raise(fs_detail::ErrorFromErrno(err), folder);
  }
  HeldFolders()[key] = Held{fd, 1};
  return std::unique_ptr<FolderLock>(new FolderLock(key));
}

int FolderLock::Descriptor() const {
  const auto found = HeldFolders().find(key_);
  return found == HeldFolders().end() ? -1 : found->second.fd;
}

bool FolderLock::HeldHere(const String& folder) {
  try {
    HeldFolder held;
    return HeldFolders().count(KeyOf(folder, held)) > 0;
  } catch (const std::exception&) {
    return false;
  }
}

FolderLock::~FolderLock() {
  auto found = HeldFolders().find(key_);
  if (found == HeldFolders().end()) return;
  if (--found->second.users > 0) return;
  ::flock(found->second.fd, LOCK_UN);
  ::close(found->second.fd);
  HeldFolders().erase(found);
}

}  // namespace tw
