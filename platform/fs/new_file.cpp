#include "platform/fs/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"

namespace tw {

using namespace fs_detail;

namespace {

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

NewFile::NewFile(int fd, std::filesystem::path path, String shown)
    : fd_(fd), path_(std::move(path)), shown_(std::move(shown)) {}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), shown_(std::move(other.shown_)) {}

NewFile::~NewFile() { Drop(); }

void NewFile::Drop() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
  fd_ = -1;
}

NewFile NewFile::Beside(const std::filesystem::path& target, const String& shown, const std::string& name) {
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  int fd = -1;
  std::string made;
  if (name.empty()) {
    // mkstemp creates exclusively: a link at the name it picks is refused, not followed.
    made = (dir / ("." + target.filename().string().substr(0, 60) + ".tw-XXXXXX")).string();
    fd = ::mkstemp(made.data());
    if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  } else {
    made = (dir / name).string();
    fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) Raise(ErrorFromErrno(errno), shown);
  NewFile file(fd, made, shown);
  if (::fchmod(fd, NewFileMode()) != 0) {
    const int err = errno;
    file.Drop();
    Raise(ErrorFromErrno(err), shown);
  }
  return file;
}

NewFile NewFile::At(const std::filesystem::path& path, const String& shown) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) Raise(kErrPathFileAccess, shown);
    if (::unlink(path.c_str()) != 0) Raise(ErrorFromErrno(errno), shown);
  }
  return Beside(path, shown, path.filename().string());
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
}

void NewFile::PutInPlaceOf(const std::filesystem::path& target) {
  const auto fail = [this](int err) {
    Drop();
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  };
  if (FlushToDisk() && ::fsync(fd_) != 0) fail(errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // so that Drop removes the file
    fail(errno);
  }
  if (::rename(path_.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(path_.c_str());
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), shown_);
  }
  // Make the rename itself durable.
  std::filesystem::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const int dfd = FlushToDisk() ? ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void NewFile::Close() {
  if (FlushToDisk() && ::fsync(fd_) != 0) {
    const int err = errno;
    Drop();
    Raise(ErrorFromErrno(err), shown_);
  }
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(path_.c_str());
    Raise(ErrorFromErrno(err), shown_);
  }
}

int NewFile::Release() { return std::exchange(fd_, -1); }

}  // namespace tw
