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

std::string KeyOf(const String& folder) {
  fs_detail::Resolved r = fs_detail::Resolve(folder);
  if (r.mappable && !r.exists) {
    // Not found may be not passed: a folder on the way the user may not pass through hides
    // what lies below it. Named with that reason, not as missing.
    HeldFolder probe;
    if (probe.OpenWithoutLinks(fs_detail::FromNative(r.native.string())) == HeldFolder::Reach::kRefused &&
        probe.Denied()) {
      throw BasicError(75, ErrorText(75) + ": " + folder + ": " + probe.Refusal());
    }
  }
  if (!r.mappable || !r.exists) fs_detail::Raise(76, folder);
  std::error_code ec;
  auto canonical = fs_detail::stdfs::weakly_canonical(r.native, ec);
  return (ec ? r.native : canonical).string();
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const String& folder) {
  const std::string key = KeyOf(folder);
  auto found = HeldFolders().find(key);
  if (found != HeldFolders().end()) {
    ++found->second.users;
    return std::unique_ptr<FolderLock>(new FolderLock(key));
  }
  // The folder as the disk has it, reached from the root without following a link: the
  // folder locked is the one a change holds and writes in (Descriptor).
  HeldFolder held;
  switch (held.OpenWithoutLinks(fs_detail::FromNative(key))) {
    case HeldFolder::Reach::kOpened: break;
    case HeldFolder::Reach::kMissing: fs_detail::Raise(76, folder);
    case HeldFolder::Reach::kRefused:
      // Named with the reason: a folder on the way that may not be passed is no link.
      throw BasicError(75, ErrorText(75) + ": " + folder + ": " + held.Refusal());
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
    return HeldFolders().count(KeyOf(folder)) > 0;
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
