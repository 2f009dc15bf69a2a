// What a listing of a folder found of a name's spellings, kept until the folder's entries change.
//
// A look at a name's spellings walks the whole folder, and a company folder keeps every
// period's inputs file and printed reports: thousands of entries, walked on every read of
// the current inputs file. A folder of a file system on this machine's own disks changes only
// through this machine's kernel, which tells a watcher (inotify) of every entry made, removed
// or renamed in it, whoever makes the change, before the call that made it returns. So a
// listing of such a folder stays true until the kernel tells of a change to it, and is kept
// till then. A folder of any other file system (a network share, which other machines
// change unseen; a user-space one; an overlay, whose folders below change unseen by a watch
// of the overlay's folder) is listed every time. A queue of notices that overflowed may have
// lost the notice that a folder watched was removed, and a folder made since may have its
// device and inode: every folder kept is forgotten with its watch.
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/fs_internal.h"

namespace tw::fs_detail {
namespace {

constexpr std::size_t kFoldersKept = 8;
constexpr std::size_t kNamesKeptPerFolder = 16;
// A notice and the longest name it may carry.
constexpr std::size_t kLargestNotice = sizeof(struct inotify_event) + NAME_MAX + 1;
// The changes of a folder's entries: one made, removed or renamed in or out; the folder
// itself removed (its watch then ends, IN_IGNORED).
constexpr std::uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                        IN_ONLYDIR;

// Whether the file system of the folder open at `fd` is one ListingKeptOnFileSystem keeps.
bool ChangedOnlyHere(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  return ListingKeptOnFileSystem(static_cast<std::uint32_t>(fs.f_type));
}

// Set in a child forked from this process (which may have forked while another thread held
// the listings' lock): the child lists every time.
bool& ForkedChild() {
  static bool forked = false;
  return forked;
}

struct KeptFolder {
  dev_t device = 0;
  ino_t inode = 0;
  int watch = -1;
  std::uint64_t used = 0;
  std::vector<std::pair<String, std::vector<String>>> spellings;  // name asked → its spellings
};

class Listings {
 public:
  // The spellings kept for `name` in the folder `st` describes, or nullptr. The kernel's
  // notices are taken first.
  const std::vector<String>* Kept(const struct stat& st, const String& name) {
    if (!Usable()) return nullptr;
    TakeNotices();
    KeptFolder* folder = Find(st);
    if (folder == nullptr) return nullptr;
    folder->used = ++clock_;
    for (const auto& [asked, spellings] : folder->spellings) {
      if (asked == name) return &spellings;
    }
    return nullptr;
  }

  // Watches the folder open at `fd` (described by `st`) for changes of its entries, before it
  // is listed: false when it cannot be watched (then its listing is not kept).
  bool Watch(int fd, const struct stat& st) {
    if (!Usable()) return false;
    if (Find(st) != nullptr) return true;
    if (!ChangedOnlyHere(fd)) return false;
    // The folder this process holds itself, not whatever its path names now.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int watch = ::inotify_add_watch(notices_, self.c_str(), kEntryChanges);
    if (watch < 0) return false;
    // A watch of a folder gone and forgotten, its number given again: that folder's listings go.
    folders_.erase(std::remove_if(folders_.begin(), folders_.end(),
                                  [watch](const KeptFolder& f) { return f.watch == watch; }),
                   folders_.end());
    if (folders_.size() >= kFoldersKept) {
      const auto oldest = std::min_element(folders_.begin(), folders_.end(),
                                           [](const KeptFolder& a, const KeptFolder& b) { return a.used < b.used; });
      ::inotify_rm_watch(notices_, oldest->watch);
      folders_.erase(oldest);
    }
    KeptFolder folder;
    folder.device = st.st_dev;
    folder.inode = st.st_ino;
    folder.watch = watch;
    folder.used = ++clock_;
    folders_.push_back(std::move(folder));
    return true;
  }

  // Keeps what a listing of the folder `st` describes, watched before it was listed, found
  // of `name`. A change told since is taken at the next look, which forgets it.
  void Keep(const struct stat& st, const String& name, const std::vector<String>& spellings) {
    KeptFolder* folder = Find(st);
    if (folder == nullptr) return;
    if (folder->spellings.size() >= kNamesKeptPerFolder) folder->spellings.clear();
    folder->spellings.emplace_back(name, spellings);
  }

  std::mutex& Mutex() { return mutex_; }

 private:
  // A process forked from the one that made the watch shares its notices: it neither reads
  // them (they are the other process's) nor keeps anything.
  bool Usable() {
    if (!started_) {
      started_ = true;
      notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      if (notices_ >= 0 && ::pthread_atfork(nullptr, nullptr, [] { ForkedChild() = true; }) != 0) {
        ::close(notices_);
        notices_ = -1;
      }
    }
    return notices_ >= 0 && !ForkedChild();
  }

  KeptFolder* Find(const struct stat& st) {
    for (KeptFolder& folder : folders_) {
      if (folder.device == st.st_dev && folder.inode == st.st_ino) return &folder;
    }
    return nullptr;
  }

  // Every notice the kernel has for the watches: the listings of a folder changed go, a
  // folder whose watch ended is forgotten, and a queue that overflowed forgets every listing.
  void TakeNotices() {
    alignas(struct inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t got = ::read(notices_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && errno == EAGAIN) return;
      if (got <= 0) {
        ForgetAll();  // notices that cannot be read: nothing kept can be trusted
        ::close(notices_);
        notices_ = -1;
        return;
      }
      for (const struct inotify_event& told : NoticesIn(buffer, static_cast<std::size_t>(got))) {
        const struct inotify_event* notice = &told;
        if ((notice->mask & IN_Q_OVERFLOW) != 0) {
          // Notices were lost, the end of a watch among them maybe: a folder kept may be gone
          // and another made with its device and inode, which no watch follows.
          ForgetAll();
        } else {
          for (auto it = folders_.begin(); it != folders_.end(); ++it) {
            if (it->watch != notice->wd) continue;
            if ((notice->mask & IN_IGNORED) != 0) {
              folders_.erase(it);
            } else {
              it->spellings.clear();
            }
            break;
          }
        }
      }
      // A read takes every notice that fits: room left for the largest one means none was
      // waiting then (one queued since is taken at the next look, as after an empty read).
      if (static_cast<std::size_t>(got) + kLargestNotice <= sizeof buffer) return;
    }
  }

  void ForgetAll() {
    for (const KeptFolder& folder : folders_) ::inotify_rm_watch(notices_, folder.watch);
    folders_.clear();
  }

  std::mutex mutex_;
  bool started_ = false;
  int notices_ = -1;
  std::uint64_t clock_ = 0;
  std::vector<KeptFolder> folders_;
};

Listings& TheListings() {
  // Never destroyed: a read at the process's end still finds it.
  static Listings* const listings = new Listings;
  return *listings;
}

}  // namespace

bool ListingKeptOnFileSystem(std::uint32_t type) {
  switch (type) {
    case 0xEF53u:      // ext2, ext3, ext4
    case 0x58465342u:  // xfs
    case 0x9123683Eu:  // btrfs
    case 0x01021994u:  // tmpfs
      return true;
    default:
      return false;
  }
}

std::vector<struct inotify_event> NoticesIn(const char* buffer, std::size_t size) {
  std::vector<struct inotify_event> notices;
  for (std::size_t at = 0; at <= size && size - at >= sizeof(struct inotify_event);) {
    struct inotify_event notice {};
    std::memcpy(&notice, buffer + at, sizeof notice);
    notices.push_back(notice);
    at += sizeof notice + notice.len;
  }
  return notices;
}

std::vector<String> SpellingsListedOrKept(int fd, const String& name,
                                          const std::function<bool(std::vector<String>&)>& list) {
  std::vector<String> spellings;
  struct stat st {};
  if (ForkedChild() || fd < 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) {
    list(spellings);
    return spellings;
  }
  Listings& listings = TheListings();
  const std::lock_guard<std::mutex> lock(listings.Mutex());
  if (const std::vector<String>* kept = listings.Kept(st, name)) return *kept;
  const bool watched = listings.Watch(fd, st);
  if (list(spellings) && watched) listings.Keep(st, name, spellings);
  return spellings;
}

}  // namespace tw::fs_detail
