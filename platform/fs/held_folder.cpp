#include "platform/fs/held_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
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

// A name of an entry of the folder itself: no separator, not "." or "..".
bool IsEntryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

uid_t RunningUser() { return ::geteuid(); }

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
    : fd_(std::exchange(other.fd_, -1)), shown_(std::move(other.shown_)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    shown_ = std::move(other.shown_);
  }
  return *this;
}

HeldFolder::~HeldFolder() { Close(); }

void HeldFolder::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

// Walks down from the open folder `fd` (taken over: closed, or handed on as `*held`) through
// the folders `relative` names, one step at a time, never following a link and never going up.
HeldFolder::Reach WalkDown(int fd, const std::string& relative, int* held) {
  size_t from = 0;
  while (from < relative.size()) {
    size_t to = relative.find('/', from);
    if (to == std::string::npos) to = relative.size();
    const std::string part = relative.substr(from, to - from);
    from = to + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      ::close(fd);
      return HeldFolder::Reach::kRefused;
    }
    const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int err = errno;
    ::close(fd);
    if (next < 0) return err == ENOENT ? HeldFolder::Reach::kMissing : HeldFolder::Reach::kRefused;
    fd = next;
  }
  *held = fd;
  return HeldFolder::Reach::kOpened;
}

}  // namespace

HeldFolder::Reach HeldFolder::OpenWithoutLinks(const String& folder) {
  Close();
  shown_ = folder;
  const std::string path = ToUtf8(folder);
  if (path.empty() || path[0] != '/') return Reach::kRefused;
  const int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Reach::kRefused;
  return WalkDown(fd, path.substr(1), &fd_);
}

HeldFolder::Reach HeldFolder::OpenAsGiven(const String& folder) {
  Close();
  shown_ = folder;
  const std::string path = ToUtf8(folder.empty() ? String(".") : folder);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Reach::kMissing : Reach::kRefused;
  fd_ = fd;
  return Reach::kOpened;
}

HeldFolder::Reach HeldFolder::OpenBelow(const HeldFolder& from, const String& below, const String& shown) {
  Close();
  shown_ = shown;
  if (!from.IsOpen()) return Reach::kRefused;
  const std::string path = ToUtf8(NormalizeSeparators(below));
  if (!path.empty() && path[0] == '/') return Reach::kRefused;
  const int fd = ::fcntl(from.fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Reach::kRefused;
  return WalkDown(fd, path, &fd_);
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

String HeldFolder::PathOf(const String& name) const {
  if (shown_.empty()) return name;
  return shown_.back() == '/' ? shown_ + name : shown_ + "/" + name;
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
  e.device = static_cast<std::uint64_t>(st.st_dev);
  e.inode = static_cast<std::uint64_t>(st.st_ino);
  e.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return e;
}

String HeldFolder::FindNoCase(const String& name) const {
  if (fd_ < 0 || name.empty()) return String();
  if (Look(name).exists) return name;
  const int fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return String();
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return String();
  }
  String found;
  const auto fold = [](const String& text) {
    String folded = text;
    for (char& c : folded) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return folded;
  };
  const String wanted = fold(name);
  while (const dirent* entry = ::readdir(dir)) {
    const String onDisk = FromNative(entry->d_name);
    if (fold(onDisk) == wanted) {
      found = onDisk;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::optional<std::string> HeldFolder::ReadTrusted(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes, [](const struct stat& st, const struct stat& folder) { return TrustedStat(st, folder); });
}

std::optional<std::string> HeldFolder::ReadOwned(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes,
                [](const struct stat& st, const struct stat&) { return S_ISREG(st.st_mode) && st.st_uid == RunningUser(); });
}

std::optional<std::string> HeldFolder::ReadRegular(const String& name, std::size_t maxBytes) const {
  return ReadIf(name, maxBytes, [](const struct stat& st, const struct stat&) { return S_ISREG(st.st_mode); });
}

std::optional<std::string> HeldFolder::ReadIf(const String& name, std::size_t maxBytes,
                                              bool (*allowed)(const struct stat&, const struct stat&)) const {
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n)) return std::nullopt;
  // Not blocking: a pipe put at the name is refused below, not waited on.
  const int fd = ::openat(fd_, n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  struct stat folder {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && ::fstat(fd_, &folder) == 0 && allowed(st, folder) && static_cast<std::size_t>(st.st_size) <= maxBytes) {
    std::string data;
    char buffer[65536];
    bool ok = true;
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        ok = false;
        break;
      }
      if (got == 0) break;
      data.append(buffer, static_cast<std::size_t>(got));
      if (data.size() > maxBytes) {
        ok = false;
        break;
      }
    }
    if (ok) bytes = std::move(data);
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
  if (fd < 0) Raise(errno == ENOENT ? 53 : errno == ELOOP || errno == ENXIO ? kErrPathFileAccess : ErrorFromErrno(errno), shown);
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
  std::string data;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      ::close(fd);
      Raise(ErrorFromErrno(err), shown);
    }
    if (got == 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
    if (maxBytes > 0 && data.size() > maxBytes) {
      ::close(fd);
      RaiseTooLarge(shown, data.size(), maxBytes);
    }
  }
  ::close(fd);
  return data;
}

void HeldFolder::Replace(const String& name, const std::string& bytes, const String& tempName,
                         const String& shownAs) const {
  const String shown = shownAs.empty() ? PathOf(name) : shownAs;
  const std::string n = ToUtf8(name);
  if (fd_ < 0 || !IsEntryName(n) || (!tempName.empty() && !IsEntryName(ToUtf8(tempName)))) {
    Raise(kErrPathFileAccess, shown);
  }
  NewFile temp = NewFile::InFolder(fd_, ToUtf8(shown_), n, shown, ToUtf8(tempName));
  temp.Write(bytes);
  struct stat old {};
  if (::fstatat(fd_, n.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(temp.Descriptor(), old.st_mode & 07777) != 0) {
    Raise(ErrorFromErrno(errno), shown);
  }
  BeforeFileChange("replace", shown);
  temp.PutInPlaceOf(n);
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
  std::string key;
  const HeldFolder* held;
};

std::vector<HeldUse>& HeldUses() {
  static std::vector<HeldUse> uses;
  return uses;
}

// A folder's path as the uses are keyed: its text, "." and ".." applied, without a final
// separator, without regard to case (the program names files in any case).
std::string UseKey(const stdfs::path& folder) {
  std::string text = folder.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  for (char& c : text) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

FilesThroughHeldFolder::FilesThroughHeldFolder(const String& folder, const HeldFolder& held) {
  const Resolved r = Resolve(folder.empty() ? String(".") : folder);
  key_ = UseKey(r.mappable ? r.native : stdfs::path(ToUtf8(folder)));
  HeldUses().push_back({key_, &held});
}

FilesThroughHeldFolder::~FilesThroughHeldFolder() {
  auto& uses = HeldUses();
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    if (it->key == key_) {
      uses.erase(std::next(it).base());
      return;
    }
  }
}

namespace fs_detail {

const HeldFolder* HeldFolderOf(const stdfs::path& file) {
  const auto& uses = HeldUses();
  if (uses.empty()) return nullptr;
  const std::string key = UseKey(file.parent_path());
  for (auto it = uses.rbegin(); it != uses.rend(); ++it) {
    if (it->key == key && it->held->IsOpen()) return it->held;
  }
  return nullptr;
}

}  // namespace fs_detail

}  // namespace tw
