#include "platform/fs/held_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/basic/encoding.h"
#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/new_file.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {

using namespace fs_detail;

namespace {

// True when the system lets nobody give a file a second name without being able to read and
// write it (fs.protected_hardlinks): a second name then gives nobody a right the file's mode
// does not name.
bool SecondNamesGiveNoRight() {
  static const bool protectedLinks = [] {
    const int fd = ::open("/proc/sys/fs/protected_hardlinks", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char c = 0;
    const bool on = ::read(fd, &c, 1) == 1 && c == '1';
    ::close(fd);
    return on;
  }();
  return protectedLinks;
}

// The running user's own regular file whose content only those could have set who may
// replace it in its folder `folder` anyway. Another user allowed to write the file (its group,
// or anybody) is no one the content is taken from, unless the folder lets that user replace
// any entry of it (the same group may write a folder that is not sticky, or anybody may):
// then the file is no less the running user's than one only they may write. So a mode an
// administrator grants the whole tree (a group that may write the office's folder and its
// files), or a second name given by a backup, changes no file's trust.
bool TrustedStat(const struct stat& st, const struct stat& folder) {
  if (!S_ISREG(st.st_mode) || st.st_uid != RunningUser()) return false;
  if (st.st_nlink != 1 && !SecondNamesGiveNoRight()) return false;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  if (!S_ISDIR(folder.st_mode) || (folder.st_mode & S_ISVTX) != 0) return false;
  const bool anybodyMayReplace = (folder.st_mode & S_IWOTH) != 0;
  if ((st.st_mode & S_IWOTH) != 0 && !anybodyMayReplace) return false;
  const bool groupMayReplace = anybodyMayReplace || ((folder.st_mode & S_IWGRP) != 0 && folder.st_gid == st.st_gid);
  return (st.st_mode & S_IWGRP) == 0 || groupMayReplace;
}

// A user whose links and folders a link may be followed in: the running user or root.
bool LinkMaker(uid_t user) { return user == RunningUser() || user == 0; }

// A name of an entry of the folder itself: no separator, not "." or "..".
bool IsEntryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

namespace fs_detail {

bool FollowableLink(const struct stat& link, const struct stat& folder) {
  if (!S_ISLNK(link.st_mode) || !S_ISDIR(folder.st_mode)) return false;
  if (!LinkMaker(link.st_uid) || !LinkMaker(folder.st_uid)) return false;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (folder.st_mode & S_ISVTX) != 0;
}

String UnfollowedLink(const String& at, const struct stat& link) {
  if (!LinkMaker(link.st_uid)) return at + " is a link of " + TheUser(link.st_uid) + ", so it is not followed";
  return at + " is a link in a folder another user may change, so it is not followed";
}

String LinkRefusal(const stdfs::path& link, const String& shown) {
  struct stat st {};
  struct stat folder {};
  if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return String();
  const stdfs::path parent = link.parent_path().empty() ? stdfs::path(".") : link.parent_path();
  if (::stat(parent.c_str(), &folder) == 0 && FollowableLink(st, folder)) return String();
  return UnfollowedLink(shown, st);
}

}  // namespace fs_detail

uid_t RunningUser() { return ::geteuid(); }

String LinkAtKeptFileRefusal(const String& shown, uid_t linkOwner, bool forWrite) {
  return ErrorText(kErrPathFileAccess) + ": " + shown + " is a link" +
         (LinkMaker(linkOwner) ? String() : " of " + TheUser(linkOwner)) + ", and a file kept there is " +
         (forWrite ? "written only as the file itself, never through a link, so nothing is written to it"
                   : "read only as the file itself, never through a link, so it is not read");
}

String UserName(uid_t user) {
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return Utf8ToCp1252(found->pw_name);
  }
  return "user " + std::to_string(user);
}

String TheUser(uid_t user) {
  const String name = UserName(user);
  return name == "user " + std::to_string(user) ? "the user with id " + std::to_string(user) : "the user " + name;
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      shown_(std::move(other.shown_)),
      refusal_(std::move(other.refusal_)),
      denied_(other.denied_) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    shown_ = std::move(other.shown_);
    refusal_ = std::move(other.refusal_);
    denied_ = other.denied_;
  }
  return *this;
}

HeldFolder::~HeldFolder() { Close(); }

void HeldFolder::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  denied_ = false;
}

namespace {

// Which links a walk down to a folder follows.
enum class Links {
  kNone,        // none: a link on the way refuses the walk
  kPlacedSafe,  // a link nobody else could have put there (FollowableLink)
};

// What a walk down to a folder reached.
struct Walk {
  HeldFolder::Reach reach = HeldFolder::Reach::kRefused;
  int fd = -1;           // the folder reached, open for reading
  std::string resolved;  // its path, no link on it
  String why;            // why it was not reached
  bool denied = false;   // because the user may not pass or open a folder on the way
};

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  size_t from = 0;
  while (from <= path.size()) {
    size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    std::string part = path.substr(from, to - from);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    from = to + 1;
  }
  return parts;
}

// Walks down from the open folder `start` (taken over), whose path is `base` ("" for the
// root), through the folders `relative` names, one step at a time. Every folder on the way
// is only passed through (O_PATH: the right to pass it is all it takes, not the right to
// list it); the last one is opened for reading. A link on the way is followed only as
// `links` allows; ".." only when links are followed (it then goes up the folders reached).
Walk WalkDown(int start, const std::string& base, const std::string& relative, Links links) {
  Walk w;
  std::vector<int> fds{start};
  std::vector<std::string> names;
  std::string prefix = base;
  const auto here = [&] {
    std::string path = prefix;
    for (const std::string& n : names) path += "/" + n;
    return path.empty() ? std::string("/") : path;
  };
  const auto inHere = [&](const std::string& name) {
    const std::string h = here();
    return h == "/" ? "/" + name : h + "/" + name;
  };
  const auto closeAll = [&] {
    for (const int fd : fds) ::close(fd);
    fds.clear();
  };
  const auto refuse = [&](const String& why) {
    closeAll();
    w.reach = HeldFolder::Reach::kRefused;
    w.why = why;
    return w;
  };
  const auto denied = [](const std::string& folder) {
    return TheUser(RunningUser()) + " may not pass through or open the folder " + FromNative(folder) +
           " (permission denied)";
  };
  std::vector<std::string> todo = PathParts(relative);
  std::reverse(todo.begin(), todo.end());  // taken from the back
  int followed = 0;
  while (!todo.empty()) {
    const std::string part = todo.back();
    todo.pop_back();
    if (part == "..") {
      if (links == Links::kNone) return refuse(FromNative(inHere(part)) + " goes up a folder, so it is not followed");
      if (!names.empty()) {
        ::close(fds.back());
        fds.pop_back();
        names.pop_back();
      }
      continue;
    }
    const std::string at = inHere(part);
    // As a folder first (which mounts a folder mounted on demand, as any open does).
    const int next = ::openat(fds.back(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      int err = errno;
      if (err == ENOTDIR || err == ELOOP) {
        // A link, or no folder: the entry itself is looked at.
        const int entry = ::openat(fds.back(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (entry >= 0 && ::fstat(entry, &st) == 0 && S_ISLNK(st.st_mode)) {
          if (links == Links::kNone) {
            ::close(entry);
            return refuse(FromNative(at) + " is a link, so it is not followed");
          }
          struct stat folder {};
          if (::fstat(fds.back(), &folder) != 0 || !FollowableLink(st, folder)) {
            ::close(entry);
            return refuse(UnfollowedLink(FromNative(at), st));
          }
          char target[PATH_MAX];
          const ssize_t got = ::readlinkat(entry, "", target, sizeof target);
          ::close(entry);
          if (got <= 0 || static_cast<size_t>(got) >= sizeof target || ++followed > 40) {
            return refuse(FromNative(at) + " is a link that cannot be followed");
          }
          const std::string to(target, static_cast<size_t>(got));
          if (to[0] == '/') {
            closeAll();
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0) return refuse("the root folder cannot be opened");
            fds.push_back(root);
            names.clear();
            prefix.clear();
          }
          std::vector<std::string> more = PathParts(to);
          todo.insert(todo.end(), more.rbegin(), more.rend());
          continue;
        }
        if (entry < 0) err = errno;
        if (entry >= 0) ::close(entry);
        if (entry >= 0 || err == ENOTDIR) return refuse(FromNative(at) + " is not a folder");
      }
      if (err == ENOENT) {
        closeAll();
        w.reach = HeldFolder::Reach::kMissing;
        w.why = FromNative(at) + " does not exist";
        return w;
      }
      if (err == EACCES) {
        w.denied = true;
        return refuse(denied(here()));
      }
      return refuse(FromNative(at) + " cannot be opened (" + ErrorText(ErrorFromErrno(err)) + ")");
    }
    fds.push_back(next);
    names.push_back(part);
  }
  // The folder reached, opened for reading as itself (not looked up again by name).
  const int fd = ::openat(fds.back(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int err = errno;
  const std::string reached = here();
  if (fd < 0) {
    w.denied = err == EACCES;
    return refuse(err == EACCES ? denied(reached)
                                : FromNative(reached) + " cannot be opened (" + ErrorText(ErrorFromErrno(err)) + ")");
  }
  closeAll();
  w.reach = HeldFolder::Reach::kOpened;
  w.fd = fd;
  w.resolved = reached;
  return w;
}

}  // namespace

HeldFolder::Reach HeldFolder::Take(Reach reach, int fd, const String& why, bool denied) {
  fd_ = fd;
  refusal_ = why;
  denied_ = denied;
  return reach;
}

namespace {
// The walk from "/" down to `folder`, which must be a whole path.
Walk WalkFromRoot(const String& folder, Links links) {
  Walk w;
  const std::string path = ToUtf8(folder);
  if (path.empty() || path[0] != '/') {
    w.why = folder + " is not a whole path";
    return w;
  }
  const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    w.why = "the root folder cannot be opened";
    return w;
  }
  return WalkDown(fd, std::string(), path.substr(1), links);
}
}  // namespace

HeldFolder::Reach HeldFolder::OpenWithoutLinks(const String& folder) {
  Close();
  shown_ = folder;
  const Walk w = WalkFromRoot(folder, Links::kNone);
  return Take(w.reach, w.fd, w.why, w.denied);
}

HeldFolder::Reach HeldFolder::OpenFollowingSafeLinks(const String& folder, String* resolved) {
  Close();
  shown_ = folder;
  if (resolved != nullptr) resolved->clear();
  const Walk w = WalkFromRoot(folder, Links::kPlacedSafe);
  if (resolved != nullptr && w.reach == Reach::kOpened) *resolved = FromNative(w.resolved);
  return Take(w.reach, w.fd, w.why, w.denied);
}

namespace {
// A whole path of this machine with nothing to map: "/" first (not "//", a share), no "\\",
// no "." or ".." folder.
bool PlainWholePath(const String& path) {
  if (path.empty() || path[0] != '/' || (path.size() > 1 && path[1] == '/')) return false;
  if (path.find('\\') != String::npos) return false;
  for (std::size_t from = 1; from <= path.size();) {
    std::size_t to = path.find('/', from);
    if (to == String::npos) to = path.size();
    const String part = path.substr(from, to - from);
    if (part == "." || part == "..") return false;
    from = to + 1;
  }
  return true;
}
}  // namespace

HeldFolder::Reach HeldFolder::OpenNamed(const String& folder, String* resolved) {
  const String f = folder.empty() ? String(".") : folder;
  // A whole path spelt as it lies on disk (the open company's folder as the program keeps
  // it) is walked once, as it stands: where every folder on the way is there as spelt, the
  // case rule maps the name to itself, so the walk reaches what mapping it first would reach.
  // Any other outcome (another case, a link the walk refuses, a folder missing) is left to
  // the mapping below and its walk.
  if (PlainWholePath(f)) {
    const Reach reach = OpenFollowingSafeLinks(f, resolved);
    shown_ = f;
    if (reach == Reach::kOpened) return reach;
  }
  const Resolved r = Resolve(f);
  if (!r.mappable) {
    Close();
    shown_ = f;
    refusal_ = f + " names no folder of this machine";
    return Reach::kMissing;
  }
  std::error_code ec;
  const stdfs::path absolute = stdfs::absolute(r.native, ec);
  const Reach reach = OpenFollowingSafeLinks(FromNative((ec ? r.native : absolute).string()), resolved);
  shown_ = f;
  return reach;
}

HeldFolder::Reach HeldFolder::OpenBelow(const HeldFolder& from, const String& below, const String& shown) {
  Close();
  shown_ = shown;
  const std::string path = ToUtf8(NormalizeSeparators(below));
  if (!from.IsOpen() || (!path.empty() && path[0] == '/')) {
    refusal_ = shown + " is not a folder below " + from.shown_;
    return Reach::kRefused;
  }
  const int fd = ::fcntl(from.fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    refusal_ = from.shown_ + " cannot be held again";
    return Reach::kRefused;
  }
  std::string base = ToUtf8(from.shown_);
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") base.clear();
  const Walk w = WalkDown(fd, base, path, Links::kNone);
  return Take(w.reach, w.fd, w.why, w.denied);
}

HeldFolder HeldFolder::Duplicate(int descriptor, const String& shown) {
  HeldFolder held;
  held.shown_ = shown;
  held.fd_ = descriptor < 0 ? -1 : ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  return held;
}

String HeldFolder::Identity() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return String();
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

String HeldFolder::BirthTime() const {
  struct statx stx {};
  if (fd_ < 0 || ::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &stx) != 0 ||
      (stx.stx_mask & STATX_BTIME) == 0) {
    return String();
  }
  std::string nanoseconds = std::to_string(stx.stx_btime.tv_nsec);
  nanoseconds.insert(0, 9 - std::min<std::size_t>(9, nanoseconds.size()), '0');
  return std::to_string(static_cast<long long>(stx.stx_btime.tv_sec)) + "." + nanoseconds;
}

String HeldFolder::PathOf(const String& name) const {
  if (shown_.empty()) return name;
  return shown_.back() == '/' ? shown_ + name : shown_ + "/" + name;
}

FileStamp HeldFolder::StampOf(const String& name) const {
  const std::string n = ToUtf8(name);
  struct stat st {};
  if (fd_ < 0 || !IsEntryName(n) || ::fstatat(fd_, n.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return {};
  return StampOfStat(st);
}

HeldEntry HeldFolder::Look(const String& name) const {
  HeldEntry e;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) return e;
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // Anything but a missing entry counts as something there that cannot be looked at.
    e.exists = errno != ENOENT;
    return e;
  }
  e.exists = true;
  e.regular = S_ISREG(st.st_mode);
  e.owned = e.regular && st.st_uid == RunningUser();
  struct stat folder {};
  e.trusted = ::fstat(fd_, &folder) == 0 && TrustedStat(st, folder);
  e.user = st.st_uid;
  e.mode = static_cast<std::uint32_t>(st.st_mode);
  e.device = static_cast<std::uint64_t>(st.st_dev);
  e.inode = static_cast<std::uint64_t>(st.st_ino);
  e.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return e;
}

template <typename Each>
int HeldFolder::ForEachNativeName(Each each) const {
  if (fd_ < 0) return EBADF;
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int err = errno;
    ::close(fd);
    return err;
  }
  int err = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      err = errno;  // 0 at the end of the folder
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && !each(name)) break;
  }
  ::closedir(dir);
  return err;
}

template <typename Each>
int HeldFolder::ForEachName(Each each) const {
  return ForEachNativeName([&each](std::string_view name) { return each(FromNative(std::string(name))); });
}

String HeldFolder::FindNoCase(const String& name) const {
  if (fd_ < 0 || name.empty()) return String();
  if (Look(name).exists) return name;
  // Not there as spelt: its other spellings as the folder's kept listing has them (the folder
  // walked once until its entries change), so that a name the folder lacks costs the same
  // however many entries the folder holds.
  NoCaseChoice choice(name);
  int err = 0;
  for (const String& onDisk : ListedSpellingsOf(name, false, &err)) choice.Offer(onDisk);
  if (err != 0) {
    choice.CannotList(shown_, err);
    throw BasicError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + PathOf(name) + ": " + choice.Unlisted());
  }
  return choice.Found();
}

std::vector<String> HeldFolder::Names() const {
  std::vector<String> names;
  ForEachName([&names](const String& name) {
    names.push_back(name);
    return true;
  });
  return names;
}

namespace {
// Calls `each` with the name of every entry of the folder open at `fd`, read from its start on
// that descriptor itself (a folder held open for reading needs no descriptor of its own for a
// listing). False when it cannot be read so (a descriptor open only to be passed through, or
// a read that failed): `each` may then have been called for some entries.
template <typename Each>
bool ListOpenFolder(int fd, Each each) {
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return false;
  alignas(8) char buffer[32768];
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") each(name);
      at += entry->d_reclen;
    }
  }
}
}  // namespace

std::vector<String> HeldFolder::SpellingsOf(const String& name) const {
  int err = 0;
  return ListedSpellingsOf(name, true, &err);
}

std::vector<String> HeldFolder::ListedSpellingsOf(const String& name, bool throughHeld, int* err) const {
  *err = 0;
  std::vector<String> spellings;
  // An entry is converted only where it may be the name: a native name of plain ASCII is its
  // own conversion, so one of another length is not.
  const auto offer = [&](std::string_view native) {
    if (native.size() < name.size()) return true;
    if (native.size() > name.size() &&
        std::all_of(native.begin(), native.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return true;
    const String onDisk = FromNative(std::string(native));
    if (NamesEqualNoCase(onDisk, name)) spellings.push_back(onDisk);
    return true;
  };
  return SpellingsListedOrKept(fd_, name, [&](std::vector<String>& found) {
    if (throughHeld && ListOpenFolder(fd_, offer)) {
      found = std::move(spellings);
      return true;
    }
    spellings.clear();
    *err = ForEachNativeName(offer);
    found = std::move(spellings);
    return *err == 0;
  });
}

namespace {
bool OwnStat(const struct stat& st, const struct stat&) { return S_ISREG(st.st_mode) && st.st_uid == RunningUser(); }
bool RegularStat(const struct stat& st, const struct stat&) { return S_ISREG(st.st_mode); }
}  // namespace

std::optional<std::string> HeldFolder::ReadTrusted(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes, TrustedStat);
}

std::optional<std::string> HeldFolder::ReadOwned(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes, OwnStat);
}

std::optional<std::string> HeldFolder::ReadRegular(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes, RegularStat);
}

std::optional<std::string> HeldFolder::ReadRegularStart(const String& name, std::size_t bytes) const {
  return ReadIf(name, bytes, RegularStat, true);
}

std::optional<std::string> HeldFolder::ReadIf(const String& name, std::size_t maxBytes,
                                              bool (*allowed)(const struct stat&, const struct stat&),
                                              bool startOnly) const {
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) return std::nullopt;
  // Not blocking: a pipe put at the name is refused below, not waited on.
  const int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  struct stat folder {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && ::fstat(fd_, &folder) == 0 && allowed(st, folder) &&
      (startOnly || static_cast<std::size_t>(st.st_size) <= maxBytes)) {
    OpenFileRead read = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size), maxBytes, startOnly);
    if (read.error == 0 && !read.tooLarge) bytes = std::move(read.bytes);
    if (bytes && !startOnly) NoteRead(PathOf(name), st, *bytes);
  }
  ::close(fd);
  return bytes;
}

std::string HeldFolder::Read(const String& name, std::size_t maxBytes, const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) Raise(kErrPathFileAccess, shown);
  // Not blocking: a pipe put at the name is refused below, not waited on.
  const int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // A link at the name is never followed by a read in a folder held (whoever made it):
    // the file read is the one the folder holds under that name, so that what is read,
    // copied and put back is that file and no other the link may lead to now.
    struct stat link {};
    if (err == ELOOP && ::fstatat(fd_, n.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      throw BasicError(kErrPathFileAccess, LinkAtKeptFileRefusal(shown, link.st_uid, false));
    }
    Raise(err == ENOENT ? 53 : err == ELOOP || err == ENXIO ? kErrPathFileAccess : ErrorFromErrno(err), shown);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw BasicError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + shown + " is not a regular file, so it is not read");
  }
  if (maxBytes > 0 && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    RaiseTooLarge(shown, static_cast<std::uint64_t>(st.st_size), maxBytes);
  }
  OpenFileRead read = ReadOpenFile(fd, static_cast<std::size_t>(st.st_size), maxBytes > 0 ? maxBytes : SIZE_MAX);
  ::close(fd);
  if (read.error != 0) Raise(ErrorFromErrno(read.error), shown);
  if (read.tooLarge) RaiseTooLarge(shown, read.bytes.size(), maxBytes);
  NoteRead(shown, st, read.bytes);
  return std::move(read.bytes);
}

std::string HeldFolder::ReadFollowingLinkInFolder(const String& name, std::size_t maxBytes,
                                                  const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) Raise(kErrPathFileAccess, shown);
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
    return Read(name, maxBytes, shown);
  }
  const auto refuse = [&](const String& why) {
    throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + why + ", so it is not read");
  };
  // What it leads to is looked at first (stat opens nothing): a pipe or a device is no file.
  struct stat led {};
  if (::fstatat(fd_, n.c_str(), &led, 0) == 0 && !S_ISREG(led.st_mode) && !S_ISDIR(led.st_mode)) {
    refuse(shown + " is not a regular file");
  }
  struct stat folder {};
  if (::fstat(fd_, &folder) != 0 || !FollowableLink(st, folder)) {
    String why = UnfollowedLink(shown, st);
    const String tail = ", so it is not followed";
    if (why.ends_with(tail)) why.resize(why.size() - tail.size());
    refuse(why);
  }
  char target[PATH_MAX];
  const ssize_t got = ::readlinkat(fd_, n.c_str(), target, sizeof target);
  const bool whole = got > 0 && static_cast<std::size_t>(got) < sizeof target;
  const std::string to = whole ? std::string(target, static_cast<std::size_t>(got)) : std::string();
  if (!IsEntryName(to)) refuse(shown + " is a link to a file outside its folder");
  // The file it names, not followed any further (a link to a link is refused by Read).
  return Read(FromNative(to), maxBytes, shown);
}

NewFile HeldFolder::WrittenTemporary(const String& name, const std::string& bytes, const String& tempName,
                                     const String& shown) const {
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n) || (!tempName.empty() && !IsEntryName(ToUtf8(tempName)))) {
    Raise(kErrPathFileAccess, shown);
  }
  NewFile temp = NewFile::InFolder(fd_, ToUtf8(shown_), n, shown, ToUtf8(tempName));
  temp.Write(bytes);
  return temp;
}

void HeldFolder::Replace(const String& name, const std::string& bytes, const String& tempName,
                         const String& shownAs, int newFileMode) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  NewFile temp = WrittenTemporary(name, bytes, tempName, shown);
  // The file keeps its permissions, but never the set-user or set-group bit: a file the
  // program writes is data, never a program run as its owner.
  struct stat old {};
  const bool there = ::fstatat(fd_, n.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
  const int mode = there ? static_cast<int>(old.st_mode & 07777 & ~(S_ISUID | S_ISGID)) : newFileMode;
  if (mode >= 0 && ::fchmod(temp.Descriptor(), static_cast<mode_t>(mode) & 0777) != 0) {
    Raise(ErrorFromErrno(errno), shown);
  }
  BeforeFileChange("replace", shown);
  temp.PutInPlaceOf(n);
}

void HeldFolder::Create(const String& name, const std::string& bytes, const String& tempName,
                        const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  NewFile temp = WrittenTemporary(name, bytes, tempName, shown);
  BeforeFileChange("replace", shown);
  temp.PutInPlaceOfNothing(n);
}

void HeldFolder::SetWritable(const String& name, bool writable, const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) Raise(kErrPathFileAccess, shown);
  // The entry itself, not what a link at its name leads to.
  const int fd = ::openat(fd_, n.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) Raise(errno == ENOENT ? 53 : ErrorFromErrno(errno), shown);
  struct stat st {};
  const auto fail = [&](int number, const String& text) {
    ::close(fd);
    throw BasicError(number, ErrorText(number) + ": " + shown + text);
  };
  if (::fstat(fd, &st) != 0) fail(ErrorFromErrno(errno), String());
  if (!S_ISREG(st.st_mode)) fail(kErrPathFileAccess, " is not a regular file, so its permissions are not changed");
  if (st.st_uid != RunningUser()) {
    fail(70, " belongs to " + TheUser(st.st_uid) + ", so its permissions are not changed");
  }
  const mode_t mode = writable ? (st.st_mode & 07777) | S_IWUSR : st.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH);
  // Changed through the descriptor of the entry looked at (the kernel's name of it), so that
  // nothing put at its name meanwhile is changed instead.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  int rc = ::chmod(self.c_str(), mode);
  int err = errno;
  if (rc != 0 && err == ENOENT) {
    // Without /proc: through the file opened for reading, when it is still the one looked at.
    const int file = ::openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat now {};
    rc = -1;
    err = file < 0 ? errno : EAGAIN;
    if (file >= 0 && ::fstat(file, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
      rc = ::fchmod(file, mode);
      err = errno;
    }
    if (file >= 0) ::close(file);
  }
  if (rc != 0) fail(ErrorFromErrno(err), String());
  ::close(fd);
}

void HeldFolder::Remove(const String& name, const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) Raise(kErrPathFileAccess, shown);
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) Raise(errno == ENOENT ? 53 : ErrorFromErrno(errno), shown);
  if (S_ISDIR(st.st_mode)) {
    throw BasicError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + shown + " is a folder, not a file, so it is not removed");
  }
  BeforeFileChange("remove", shown);
  if (::unlinkat(fd_, n.c_str(), 0) != 0) Raise(ErrorFromErrno(errno), shown);
}

bool HeldFolder::RemoveAnyCase(const String& name, const String& shown) const {
  const String found = FindNoCase(name);
  if (found.empty()) return false;
  Remove(found, shown);
  return true;
}

bool HeldFolder::RemoveEmptyFolder(const String& name) const {
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) return false;
  struct stat st {};
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) return false;
  BeforeFileChange("remove", PathOf(name));
  return ::unlinkat(fd_, n.c_str(), AT_REMOVEDIR) == 0;
}

void HeldFolder::WriteReplacing(const String& name, const std::string& bytes, const String& tempName) const {
  const String shown = PathOf(name);
  const std::string n = ToUtf8(name);
  const std::string t = ToUtf8(tempName);
  if (fd_ < 0 || !IsEntryName(n) || !IsEntryName(t)) Raise(kErrPathFileAccess, shown);
  // The new file keeps the old one's permissions, but never lets another user write it.
  mode_t mode = 0;
  struct stat old {};
  if (::fstatat(fd_, n.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  mode &= static_cast<mode_t>(~(S_IWGRP | S_IWOTH | S_ISUID | S_ISGID));
  const int fd = ::openat(fd_, t.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Raise(ErrorFromErrno(errno), shown);
  const auto fail = [&](int err, bool closed) {
    if (!closed) ::close(fd);
    ::unlinkat(fd_, t.c_str(), 0);
    Raise(ErrorFromErrno(err), shown);
  };
  if (::fchmod(fd, mode) != 0) fail(errno, false);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno, false);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (FlushToDisk() && ::fsync(fd) != 0) fail(errno, false);
  if (::close(fd) != 0) fail(errno, true);
  try {
    BeforeFileChange("replace", shown);
  } catch (...) {
    ::unlinkat(fd_, t.c_str(), 0);  // a write stopped here leaves nothing
    throw;
  }
  if (::renameat(fd_, t.c_str(), fd_, n.c_str()) != 0) fail(errno, true);
  if (FlushToDisk()) ::fsync(fd_);
}

namespace {
bool RemoveIf(const HeldFolder& dir, const String& name, bool HeldEntry::*allowed) {
  const HeldEntry e = dir.Look(name);
  if (!e.exists) return dir.IsOpen();
  if (!(e.*allowed)) return false;
  BeforeFileChange("remove", dir.PathOf(name));
  return ::unlinkat(dir.Descriptor(), ToUtf8(name).c_str(), 0) == 0 || errno == ENOENT;
}
}  // namespace

bool HeldFolder::RemoveTrusted(const String& name) const { return RemoveIf(*this, name, &HeldEntry::trusted); }

bool HeldFolder::RemoveOwned(const String& name) const { return RemoveIf(*this, name, &HeldEntry::owned); }

// --- The folders the file layer reaches through a folder held ------------------------------

namespace {

struct HeldUse {
  const FilesThroughHeldFolder* owner;
  std::string given;   // the folder as the program spelt it
  std::string native;  // the folder as the disk spelt it when the use began
  dev_t device;        // the folder held
  ino_t inode;
  const HeldFolder* held;
};

std::vector<HeldUse>& HeldUses() {
  static std::vector<HeldUse> uses;
  return uses;
}

// A folder's path as the uses compare it: "." and ".." applied to its text, without a final
// separator, spelt as it is (case counts: on a disk that tells case apart "/x/acme" is not
// "/x/Acme").
std::string FolderText(const std::string& folder) {
  std::string text = stdfs::path(folder.empty() ? std::string(".") : folder).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The folder of the file `path` as the program spelt it.
std::string GivenFolderOf(const String& path) {
  const std::string text = ToUtf8(NormalizeSeparators(path));
  const size_t slash = text.rfind('/');
  if (slash == std::string::npos) return FolderText(".");
  return FolderText(slash == 0 ? std::string("/") : text.substr(0, slash));
}

}  // namespace

FilesThroughHeldFolder::FilesThroughHeldFolder(const String& folder, const HeldFolder& held) {
  const String f = folder.empty() ? String(".") : folder;
  HeldUse use{this, FolderText(ToUtf8(NormalizeSeparators(f))), std::string(), 0, 0, &held};
  const Resolved r = Resolve(f);
  use.native = r.mappable ? FolderText(r.native.string()) : use.given;
  struct stat st {};
  if (held.IsOpen() && ::fstat(held.Descriptor(), &st) == 0) {
    use.device = st.st_dev;
    use.inode = st.st_ino;
  }
  HeldUses().push_back(std::move(use));
}

FilesThroughHeldFolder::~FilesThroughHeldFolder() {
  std::erase_if(HeldUses(), [this](const HeldUse& use) { return use.owner == this; });
}

namespace fs_detail {

const HeldFolder* HeldFolderOf(const stdfs::path& file, const String& given) {
  const auto& uses = HeldUses();
  if (uses.empty()) return nullptr;
  const std::string givenFolder = given.empty() ? std::string() : GivenFolderOf(given);
  const std::string nativeFolder = FolderText(file.parent_path().string());
  // What the path's folder is now, looked at once and only when its spelling names no
  // folder held.
  int looked = 0;  // 0 not yet, 1 a folder, -1 none
  struct stat st {};
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    if (!it->held->IsOpen()) continue;
    if ((!givenFolder.empty() && it->given == givenFolder) || it->native == nativeFolder) return it->held;
  }
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    if (!it->held->IsOpen()) continue;
    if (looked == 0) {
      looked = ::stat(nativeFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : -1;
    }
    if (looked < 0) return nullptr;
    if (st.st_dev == it->device && st.st_ino == it->inode) return it->held;
  }
  return nullptr;
}

}  // namespace fs_detail

}  // namespace tw
