#include "platform/fs/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/basic/error.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/path.h"

namespace tw {

using namespace fs_detail;

namespace {

// True when the folder open as `folder` holds an entry whose name is `name` in other letter
// case (a listing that fails finds none).
bool OtherSpellingIn(int folder, const std::string& name) {
  const int fd = ::dup(folder);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  ::rewinddir(dir);
  bool found = false;
  while (const dirent* e = ::readdir(dir)) {
    const std::string other = e->d_name;
    if (other != name && NamesEqualNoCase(FromNative(other), FromNative(name))) found = true;
  }
  ::closedir(dir);
  return found;
}

// Removes `name` from the folder open as `folder` when a look finds it still the file `mine`
// (device and inode): whatever another program put at the name before that look stays. The
// look and the removal are two calls (the system has none that removes a name only while it
// is a given file), so a file put at the name between them would go in its place.
void RemoveIfStill(int folder, const std::string& name, const struct stat& mine) {
  struct stat now {};
  if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (now.st_dev != mine.st_dev || now.st_ino != mine.st_ino) return;
  ::unlinkat(folder, name.c_str(), 0);
}

NewFilePlacementForTests& Placement() {
  static NewFilePlacementForTests placement;
  return placement;
}

void BeforeTakingName(const char* how) {
  if (Placement().beforeTakingName) Placement().beforeTakingName(how);
}

// The permissions of a file made anew in the folder open as `folder`: where the folder holds
// the file kFolderPermissionsFile (a regular file, as spelt), its read and write permissions
// (its owner's always), so that a folder an office shares keeps every new file as shared as
// its company's own files; elsewhere those of any new file of the user.
mode_t NewFileMode(int folder) {
  struct stat like {};
  if (::fstatat(folder, kFolderPermissionsFile, &like, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(like.st_mode)) {
    return static_cast<mode_t>((like.st_mode & 0666) | S_IRUSR | S_IWUSR);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

NewFile::NewFile(int fd, int folder, std::string name, std::filesystem::path path, String shown)
    : fd_(fd), folder_(folder), name_(std::move(name)), path_(std::move(path)), shown_(std::move(shown)) {}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::exchange(other.folder_, -1)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)),
      shown_(std::move(other.shown_)),
      digest_(other.digest_),
      written_(other.written_) {}

NewFile::~NewFile() {
  Drop();
  if (folder_ >= 0) ::close(folder_);
}

void SetNewFilePlacementForTests(NewFilePlacementForTests placement) { Placement() = std::move(placement); }

void NewFile::Drop() {
  if (fd_ < 0) return;
  struct stat mine {};
  const bool known = ::fstat(fd_, &mine) == 0;
  ::close(fd_);
  // Only this file: another put at its name meanwhile is not ours to remove.
  if (known) RemoveIfStill(folder_, name_, mine);
  fd_ = -1;
}

NewFile NewFile::InFolder(int folder, const std::filesystem::path& shownFolder, const std::string& stem,
                          const String& shown, const std::string& name) {
  const int dir = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (dir < 0) Raise(ErrorFromErrno(errno), shown);
  std::string made = name;
  int fd = -1;
  if (name.empty()) {
    // As mkstemp picks a name, but in the folder held: made exclusively, a link at the
    // name it picks is refused, not followed.
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
      made = "." + stem.substr(0, 60) + ".tw-";
      for (int i = 0; i < 6; ++i) made += kLetters[random() % (sizeof kLetters - 1)];
      fd = ::openat(dir, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
  } else {
    fd = ::openat(dir, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) {
    const int err = errno;
    ::close(dir);
    Raise(ErrorFromErrno(err), shown);
  }
  NewFile file(fd, dir, made, shownFolder / made, shown);
  if (::fchmod(fd, NewFileMode(dir)) != 0) {
    const int err = errno;
    file.Drop();
    Raise(ErrorFromErrno(err), shown);
  }
  return file;
}

namespace {
// The folder of `target` (a path of this machine), opened as given.
int OpenFolderOf(const std::filesystem::path& target, const String& shown) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Raise(ErrorFromErrno(errno), shown);
  return fd;
}
}  // namespace

NewFile NewFile::Beside(const std::filesystem::path& target, const String& shown, const std::string& name) {
  const int dir = OpenFolderOf(target, shown);
  try {
    NewFile file = InFolder(dir, target.parent_path(), target.filename().string(), shown, name);
    ::close(dir);
    return file;
  } catch (...) {
    ::close(dir);
    throw;
  }
}

NewFile NewFile::At(const std::filesystem::path& path, const String& shown) {
  const int dir = OpenFolderOf(path, shown);
  const std::string name = path.filename().string();
  try {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!S_ISREG(st.st_mode)) Raise(kErrPathFileAccess, shown);
      if (::unlinkat(dir, name.c_str(), 0) != 0) Raise(ErrorFromErrno(errno), shown);
    }
    NewFile file = InFolder(dir, path.parent_path(), name, shown, name);
    ::close(dir);
    return file;
  } catch (...) {
    ::close(dir);
    throw;
  }
}

void NewFile::Write(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Drop();
      Raise(ErrorFromErrno(err), shown_);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  digest_ = BytesDigest(bytes, digest_);
  written_ += bytes.size();
}

void NewFile::NotePlaced(const std::string& to, const struct stat& made) {
  if (Placement().afterPutInPlace) Placement().afterPutInPlace(to);
  if (!FileVersionsNoted()) return;
  // Taken as written only while the file standing is the one written, holding the bytes
  // written, and nothing changed it while it was read back.
  FileVersion version{shown_, StampOfStat(made), digest_, true};
  const int fd = ::openat(folder_, to.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    struct stat before {};
    struct stat after {};
    if (::fstat(fd, &before) == 0 && S_ISREG(before.st_mode) && before.st_dev == made.st_dev &&
        before.st_ino == made.st_ino && before.st_size == made.st_size) {
      const auto size = static_cast<std::size_t>(before.st_size);
      const OpenFileRead back = ReadOpenFile(fd, size, size);
      if (back.error == 0 && !back.tooLarge && back.bytes.size() == written_ && BytesDigest(back.bytes) == digest_ &&
          ::fstat(fd, &after) == 0 && StampOfStat(after) == StampOfStat(before)) {
        version.stamp = StampOfStat(before);
      }
    }
    ::close(fd);
  }
  NoteFileVersion(version);
}

void NewFile::PutInPlaceOf(const std::filesystem::path& target) {
  const auto fail = [this](int err) {
    Drop();
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  };
  if (FlushToDisk() && ::fsync(fd_) != 0) fail(errno);
  struct stat made {};
  if (::fstat(fd_, &made) != 0) fail(errno);
  const int fd = std::exchange(fd_, -1);
  const auto removed = [&](int err) {
    RemoveIfStill(folder_, name_, made);
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  };
  if (::close(fd) != 0) removed(errno);
  // Renamed and, when that fails, removed in the folder it was made in.
  if (::renameat(folder_, name_.c_str(), folder_, target.filename().c_str()) != 0) removed(errno);
  // Make the rename itself durable.
  if (FlushToDisk()) ::fsync(folder_);
  NotePlaced(target.filename().string(), made);
}

void NewFile::PutInPlaceOfNothing(const std::filesystem::path& target) {
  const auto fail = [this](int err) {
    Drop();
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  };
  if (FlushToDisk() && ::fsync(fd_) != 0) fail(errno);
  struct stat made {};
  if (::fstat(fd_, &made) != 0) fail(errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    const int err = errno;
    RemoveIfStill(folder_, name_, made);
    Raise(ErrorFromErrno(err), shown_);
  }
  const std::string to = target.filename().string();
  const NewFilePlacementForTests& placement = Placement();
  const auto unsupported = [](int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == EPERM; };
  // One step that fails on anything at the name; a file system without it gets a second
  // name for the file (which fails the same way), then the temporary name goes.
  int rc = -1;
  errno = EINVAL;
  if (!placement.noRenameNoReplace) {
    BeforeTakingName("rename");
    rc = ::renameat2(folder_, name_.c_str(), folder_, to.c_str(), RENAME_NOREPLACE);
  }
  if (rc != 0 && unsupported(errno)) {
    errno = EPERM;
    if (!placement.noHardLinks) {
      BeforeTakingName("link");
      rc = ::linkat(folder_, name_.c_str(), folder_, to.c_str(), 0);
    }
    if (rc == 0) RemoveIfStill(folder_, name_, made);
  }
  if (rc != 0 && unsupported(errno)) {
    // A share without either (no hard links): the name is taken first by an empty file made
    // exclusively, which this file then replaces only while it is still that empty file.
    const int held = ::openat(folder_, to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat mine {};
    rc = held < 0 ? -1 : ::fstat(held, &mine);
    const int err = errno;
    if (held >= 0) ::close(held);
    errno = err;
    if (rc == 0) {
      struct stat now {};
      if (::fstatat(folder_, to.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_dev != mine.st_dev ||
          now.st_ino != mine.st_ino || now.st_size != 0) {
        rc = -1;
        errno = EEXIST;  // another file was put in its place: it stays
      } else {
        BeforeTakingName("placeholder");
        if ((rc = ::renameat(folder_, name_.c_str(), folder_, to.c_str())) != 0) {
          const int failed = errno;
          RemoveIfStill(folder_, to, mine);  // the empty file of ours, and nothing put in its place
          errno = failed;
        }
      }
    }
  }
  if (rc != 0) {
    const int err = errno;
    RemoveIfStill(folder_, name_, made);
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  }
  // The name in other letter case, put there meanwhile, is that file too for a reader who
  // looks names up regardless of case: this one goes again (when a look finds it still this file).
  if (OtherSpellingIn(folder_, to)) {
    RemoveIfStill(folder_, to, made);
    Raise(58, shown_);
  }
  if (FlushToDisk()) ::fsync(folder_);
  NotePlaced(to, made);
}

void NewFile::Close() {
  if (FlushToDisk() && ::fsync(fd_) != 0) {
    const int err = errno;
    Drop();
    Raise(ErrorFromErrno(err), shown_);
  }
  struct stat made {};
  const bool known = ::fstat(fd_, &made) == 0;
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    const int err = errno;
    if (known) RemoveIfStill(folder_, name_, made);
    Raise(ErrorFromErrno(err), shown_);
  }
}

int NewFile::Release() { return std::exchange(fd_, -1); }

}  // namespace tw
