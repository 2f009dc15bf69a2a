#include "platform/fs/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/new_file.h"

namespace tw {
namespace fs_detail {

namespace {

// Writes every byte, retrying after interruptions; false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::function<void()>& FileSizeTakenHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<void()>& ReadNativeCheckedHook() {
  static std::function<void()> hook;
  return hook;
}

OpenFileRead ReadOpenFile(int fd, std::size_t size, std::size_t limit, bool stopAtLimit) {
  OpenFileRead read;
  if (stopAtLimit && size > limit) size = limit;
  if (FileSizeTakenHook()) FileSizeTakenHook()();
  std::string& bytes = read.bytes;
  std::size_t got = 0;
  // Reads into `to`, made at `size`, up to its end or the file's; the bytes read are kept.
  const auto fill = [&](char* to, std::size_t) {
    while (got < size) {
      const ssize_t n = ::read(fd, to + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read.error = errno;
        break;
      }
      if (n == 0) break;  // cut short since its size was taken
      got += static_cast<std::size_t>(n);
    }
    return got;
  };
#if defined(__cpp_lib_string_resize_and_overwrite)
  // Where the library offers it (a later standard than the one the program is built to), the
  // file's bytes are the text's first writing: its memory is not cleared before.
  bytes.resize_and_overwrite(size, fill);
#else
  bytes.resize(size);
  bytes.resize(fill(bytes.data(), size));
#endif
  if (read.error != 0 || got < size) return read;
  // Whatever was appended meanwhile (and, for a file that gives no size, everything): read
  // beside the text, which grows only when there is more.
  char more[65536];
  for (;;) {
    std::size_t want = sizeof more;
    if (stopAtLimit) {
      if (got >= limit) break;
      want = std::min(want, limit - got);
    }
    const ssize_t n = ::read(fd, more, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.error = errno;
      break;
    }
    if (n == 0) break;
    bytes.append(more, static_cast<std::size_t>(n));
    got += static_cast<std::size_t>(n);
    if (!stopAtLimit && got > limit) {
      read.tooLarge = true;
      break;
    }
  }
  return read;
}

std::string ReadNative(const stdfs::path& native, const String& name, std::size_t maxBytes) {
  if (const HeldFolder* held = HeldFolderOf(native, name)) {
    return held->Read(FromNative(native.filename().string()), maxBytes, name);
  }
  if (ReadNativeCheckedHook()) ReadNativeCheckedHook()();
  // Opened without waiting, so that a pipe in the place of a file cannot hold the program;
  // and not through a link: `native` is the file its rule checked (FileInItsFolder), so a
  // link put at its name since then is refused, not followed.
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) {
    throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + name +
                                             " is a link put there after it was checked, so it is not read");
  }
  if (fd < 0) Raise(ErrorFromErrno(errno), name);
  auto fail = [&](int err) {
    ::close(fd);
    Raise(err == EISDIR ? 75 : ErrorFromErrno(err), name);
  };

  // The size the file has now is read in one piece; the file may still grow or shrink
  // while it is read, so the read goes on to the real end of the file either way.
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail(errno);
  if (S_ISDIR(st.st_mode)) fail(EISDIR);
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + name +
                                             " is not a regular file, so it is not read");
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
  std::size_t expected = 0;
  if (st.st_size > 0) expected = static_cast<std::size_t>(st.st_size);
  if (maxBytes > 0 && expected > maxBytes) {
    ::close(fd);
    RaiseTooLarge(name, expected, maxBytes);
  }
  OpenFileRead read = ReadOpenFile(fd, expected, maxBytes > 0 ? maxBytes : SIZE_MAX);
  if (read.error != 0) fail(read.error);
  ::close(fd);
  if (read.tooLarge) RaiseTooLarge(name, read.bytes.size(), maxBytes);  // grew while being read
  NoteRead(name, st, read.bytes);
  return std::move(read.bytes);
}

bool& FlushToDisk() {
  static bool flush = true;
  return flush;
}

FileChangeHook& ChangeHook() {
  static FileChangeHook hook;
  return hook;
}

void BeforeFileChange(const char* what, const String& path) {
  if (ChangeHook()) ChangeHook()(what, path);
}

void AtomicWriteNative(const stdfs::path& native, const std::string& bytes, const String& name,
                       const std::string& tempName, int newFileMode) {
  // The temporary name starts with a dot and holds part of the target's name, so a stray
  // one (after a power cut) is recognisable and never matches the program's patterns.
  if (const HeldFolder* held = HeldFolderOf(native, name)) {
    held->Replace(FromNative(native.filename().string()), bytes, FromNative(tempName), name, newFileMode);
    return;
  }
  NewFile temp = NewFile::Beside(native, name, tempName);
  temp.Write(bytes);
  struct stat old {};
  // As a file written in a folder held: its permissions kept, never the set-user or
  // set-group bit.
  const bool there = ::stat(native.c_str(), &old) == 0;
  const int mode = there ? static_cast<int>(old.st_mode & 07777 & ~(S_ISUID | S_ISGID)) : newFileMode;
  if (mode >= 0 && ::fchmod(temp.Descriptor(), static_cast<mode_t>(mode) & 0777) != 0) {
    Raise(ErrorFromErrno(errno), name);
  }
  BeforeFileChange("replace", name);
  temp.PutInPlaceOf(native);
}

void AtomicWriteNewNative(const stdfs::path& native, const std::string& bytes, const String& name) {
  if (const HeldFolder* held = HeldFolderOf(native, name)) {
    held->Create(FromNative(native.filename().string()), bytes, String(), name);
    return;
  }
  NewFile temp = NewFile::Beside(native, name);
  temp.Write(bytes);
  BeforeFileChange("replace", name);
  temp.PutInPlaceOfNothing(native);
}

}  // namespace fs_detail

using namespace fs_detail;

void SetFileChangeHook(FileChangeHook hook) { ChangeHook() = std::move(hook); }
void SetFlushToDisk(bool flush) { FlushToDisk() = flush; }

std::string ReadFileBytes(const String& path) { return ReadNative(ExistingFileForRead(path), path); }

std::string ReadFileBytes(const String& path, std::size_t maxBytes) {
  return ReadNative(ExistingFileForRead(path), path, maxBytes);
}

void RaiseTooLarge(const String& path, std::uint64_t size, std::uint64_t maxBytes) {
  throw BasicError(kErrPathFileAccess, "File too large: " + path + " holds " + std::to_string(size) +
                                           " bytes, more than the " + std::to_string(maxBytes) +
                                           " bytes such a file can need");
}

std::vector<String> SplitLines(const std::string& bytes) {
  // The lines are counted first, so that the list is made once at its size: a file of many
  // short lines costs one String per line and no regrowth.
  std::size_t count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++count;
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++count;
  std::vector<String> lines;
  lines.reserve(count);
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(bytes, start, i - start);
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines.emplace_back(bytes, start, bytes.size() - start);
  return lines;
}

std::vector<String> ReadTextLines(const String& path) { return SplitLines(ReadFileBytes(path)); }

namespace {
// The line (from 1) that the byte at `index` belongs to.
std::size_t LineOfByte(std::string_view bytes, std::size_t index) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < index; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}
}  // namespace

NonTextPlace FindNonText(std::string_view bytes) {
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return {1, "starts with a UTF-16 byte-order mark"};
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A) continue;
    if (c == 0) return {LineOfByte(bytes, i), "holds NUL bytes"};
    return {LineOfByte(bytes, i), "holds binary bytes (character " + std::to_string(c) + ")"};
  }
  return {};
}

void RefuseNonText(const std::string& bytes, const String& path) {
  const NonTextPlace damage = FindNonText(bytes);
  if (damage.line == 0) return;
  throw BasicError(kErrPathFileAccess, "File damaged: " + path + " line " + std::to_string(damage.line) + " " +
                                           damage.what + ", so it is not a text file");
}

std::size_t FirstNulLineNumber(const std::string& bytes) {
  const std::size_t nul = bytes.find('\0');
  return nul == std::string::npos ? 0 : LineOfByte(bytes, nul);
}

void AtomicWriteFile(const String& path, const std::string& bytes) {
  AtomicWriteNative(FileForWrite(path), bytes, path);
}

void AtomicWriteFile(const String& path, const std::string& bytes, const String& tempName) {
  AtomicWriteNative(FileForWrite(path), bytes, path, ToUtf8(tempName));
}

void AtomicWriteFileLike(const String& path, const std::string& bytes, const String& like) {
  int mode = -1;
  if (!like.empty()) {
    const Resolved r = Resolve(like);
    struct stat st {};
    if (r.mappable && r.exists && ::stat(r.native.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      mode = static_cast<int>((st.st_mode & 0666) | S_IRUSR | S_IWUSR);
    }
  }
  AtomicWriteNative(FileForWrite(path), bytes, path, {}, mode);
}

void AtomicWriteNewFile(const String& path, const std::string& bytes) {
  if (path.empty()) Raise(52, path);
  const Resolved r = Resolve(path);
  if (!r.mappable || !r.parentExists) Raise(76, path);
  if (r.exists) Raise(58, path);
  AtomicWriteNewNative(r.native, bytes, path);
}

void WriteNewFile(const String& path, const std::string& bytes) {
  if (path.empty()) Raise(52, path);
  const Resolved r = Resolve(path);
  if (!r.mappable || !r.parentExists) Raise(76, path);
  if (r.exists) Raise(58, path);
  NewFile file = NewFile::Beside(r.native, path, r.native.filename().string());
  file.Write(bytes);
  file.Close();
}

void AppendBytes(const String& path, const std::string& bytes) {
  stdfs::path native = FileForWrite(path);
  // Never through a link put at the name after the check, and only into a regular file (a
  // pipe or a device put there is neither waited on nor written).
  int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) Raise(errno == ELOOP || errno == ENXIO ? kErrPathFileAccess : ErrorFromErrno(errno), path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Raise(kErrPathFileAccess, path);
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    int err = errno;
    ::close(fd);
    Raise(ErrorFromErrno(err), path);
  }
  if (::close(fd) != 0) Raise(ErrorFromErrno(errno), path);
}

void AppendLine(const String& path, const String& line) { AppendBytes(path, line + "\r\n"); }

// --- TextFileReader --------------------------------------------------------------------

TextFileReader::TextFileReader(const String& path) : data_(ReadFileBytes(path)), name_(path) {}

TextFileReader TextFileReader::FromBytes(std::string bytes, String name) {
  TextFileReader r;
  r.data_ = std::move(bytes);
  r.name_ = std::move(name);
  return r;
}

bool TextFileReader::AtLineEnd() const {
  return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n');
}

void TextFileReader::SkipLineEnd() {
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

String TextFileReader::LineInput() {
  if (Eof()) throw BasicError(62, ErrorText(62) + ": " + name_);
  std::size_t end = data_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = data_.size();
  String line = data_.substr(pos_, end - pos_);
  pos_ = end;
  SkipLineEnd();
  return line;
}

String TextFileReader::InputItem() {
  if (Eof()) throw BasicError(62, ErrorText(62) + ": " + name_);
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
  String item;
  if (pos_ < data_.size() && data_[pos_] == '"') {
    ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !AtLineEnd()) item += data_[pos_++];
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    // Anything between the closing quote and the next comma or line end is passed over.
    while (pos_ < data_.size() && data_[pos_] != ',' && !AtLineEnd()) ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && !AtLineEnd()) item += data_[pos_++];
  }
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  else SkipLineEnd();
  return item;
}

std::vector<String> TextFileReader::RemainingLines() {
  std::vector<String> lines;
  while (!Eof()) lines.push_back(LineInput());
  return lines;
}

// --- TextFileWriter --------------------------------------------------------------------

TextFileWriter::TextFileWriter(const String& path) : path_(path) {
  FileForWrite(path);  // raises what opening for output would
}

void TextFileWriter::Write(const String& text) {
  if (committed_) Raise(52, path_);
  buffer_ += text;
}

void TextFileWriter::WriteLine(const String& line) {
  if (committed_) Raise(52, path_);
  buffer_ += line;
  buffer_ += "\r\n";
}

void TextFileWriter::Commit() {
  if (committed_) Raise(52, path_);
  AtomicWriteFile(path_, buffer_);
  committed_ = true;
}

}  // namespace tw
