// The versions of files this process's own reads and writes found (file_versions.h).
#include "platform/fs/file_versions.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/fs/fs_internal.h"
#include "platform/fs/textfile.h"

namespace tw {

namespace {

// The FileVersionsSeen objects now living, not owned: each adds its own address when constructed
// and removes it when destroyed. That is why the class cannot be copied.
std::vector<FileVersionsSeen*>& Alive() {
  static std::vector<FileVersionsSeen*> alive;
  return alive;
}

// The file's folder as the disk spells it, and its name: the same file whichever way its
// folder is named ("C:\DATA\ACME\x.prn", "/data/acme/./x.prn").
String VersionKey(const String& path) {
  const String parent = ParentPath(path);
  // An empty parent means the current folder. If the folder cannot be resolved, its spelling as
  // given is used. The file's own name is not resolved, so it need not exist.
  const String folder = ResolveExistingPath(parent.empty() ? String(".") : parent);
  return NormalizeSeparators(folder.empty() ? parent : folder) + "/" + BaseName(path);
}

std::function<void(const String&)>& ReadHook() {
  static std::function<void(const String&)> hook;
  return hook;
}

}  // namespace

void SetFileReadHookForTests(std::function<void(const String& path)> hook) { ReadHook() = std::move(hook); }

std::uint64_t BytesDigest(std::string_view bytes, std::uint64_t from) {
  std::uint64_t h = from;
  for (const char c : bytes) {
    // The xor comes before the multiplication, as FNV-1a has it. The product wraps modulo 2^64,
    // which unsigned arithmetic allows.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

FileVersionsSeen::FileVersionsSeen() { Alive().push_back(this); }

FileVersionsSeen::~FileVersionsSeen() { std::erase(Alive(), this); }

// `keys_` runs parallel to `seen_` and is filled on demand, so noting a version costs no folder
// lookup. An empty key means not yet made.
const String& FileVersionsSeen::Key(std::size_t i) const {
  if (keys_.size() < seen_.size()) keys_.resize(seen_.size());
  if (keys_[i].empty()) keys_[i] = VersionKey(seen_[i].path);
  return keys_[i];
}

const FileVersion* FileVersionsSeen::Latest(const String& path, bool putInPlaceOnly) const {
  if (seen_.empty() || path.empty()) return nullptr;
  const String key = VersionKey(path);
  // Newest first, so the first match is the latest. The pointer leads into `seen_` and may dangle
  // once another version is noted or a change is undone.
  for (std::size_t i = seen_.size(); i-- > 0;) {
    if (putInPlaceOnly && !seen_[i].putInPlace) continue;
    if (NamesEqualNoCase(Key(i), key)) return &seen_[i];
  }
  return nullptr;
}

// Walks from oldest to newest, keeping the first and latest version since the file was last put in
// place. Reads of contents A, B, A return the first A, because one difference settles it. If the
// road then puts C in place and reads C again, the count starts anew and that last read is
// returned.
const FileVersion* FileVersionsSeen::AsRead(const String& path) const {
  if (seen_.empty() || path.empty()) return nullptr;
  const String key = VersionKey(path);
  const FileVersion* first = nullptr;
  const FileVersion* latest = nullptr;
  bool oneContent = true;
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    const FileVersion& v = seen_[i];
    if (!NamesEqualNoCase(Key(i), key)) continue;
    // What the road put in place it knows whatever it read before.
    if (v.putInPlace) {
      first = nullptr;
      latest = nullptr;
      oneContent = true;
    }
    if (first == nullptr) first = &v;
    if (latest != nullptr && (latest->digest != v.digest || latest->stamp.exists != v.stamp.exists)) oneContent = false;
    latest = &v;
  }
  return oneContent ? latest : first;
}

void FileVersionsSeen::ChangeUndone() {
  std::erase_if(seen_, [](const FileVersion& v) { return v.putInPlace; });
  // Erasing shifts the indices, so kept keys would belong to the wrong versions. Versions that
  // were only read remain.
  keys_.clear();
  undone_ = true;
}

void NoteFileVersion(const FileVersion& version) {
  for (FileVersionsSeen* seen : Alive()) seen->seen_.push_back(version);
}

bool FileVersionsNoted() { return !Alive().empty(); }

void NoteChangeUndone() {
  for (FileVersionsSeen* seen : Alive()) seen->ChangeUndone();
}

FileVersion ReadFileVersion(const String& path, std::size_t maxBytes) {
  // Must live before the read starts: it registers itself, and the note made during ReadFileBytes
  // lands in it. The result is returned as a copy because this list ends with the function.
  const FileVersionsSeen read;
  try {
    ReadFileBytes(path, maxBytes);
  } catch (const std::exception&) {
    FileVersion none;
    none.path = path;
    return none;
  }
  const FileVersion* found = read.Latest(path);
  if (found != nullptr) return *found;
  FileVersion none;
  none.path = path;
  return none;
}

KnownFile KnownFileOf(const FileVersion& version) {
  // Without a file the digest is set to 0, so that two absent files with equal stamps compare
  // equal.
  return {version.stamp, version.stamp.exists, version.stamp.exists ? version.digest : 0};
}

bool StillHolds(const KnownFile& known, const FileStamp& now, const String& path) {
  if (now == known.stamp) return true;
  // Cheap checks come first, and the file is read only when its bytes could still match. A file
  // replaced by an identical copy has another stamp but the same size, and the digest then
  // decides.
  if (!known.bytesKnown || !known.stamp.exists || !now.exists || now.size != known.stamp.size) return false;
  const FileVersion read = ReadFileVersion(path, static_cast<std::size_t>(known.stamp.size));
  // Existence and size are checked again on what was read, since the file may have changed after
  // `now` was taken.
  return read.stamp.exists && read.digest == known.digest && read.stamp.size == known.stamp.size;
}

namespace fs_detail {

FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds are joined into one count, so two changes within the same second can
  // still be told apart.
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  stamp.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return stamp;
}

void NoteRead(const String& path, const struct stat& opened, const std::string& bytes) {
  // The digest is computed only when some FileVersionsSeen is alive to keep it. The note comes
  // before the test hook, so a file changed by the hook does not alter what was noted of this
  // read.
  if (FileVersionsNoted()) NoteFileVersion({path, StampOfStat(opened), BytesDigest(bytes), false});
  if (ReadHook()) ReadHook()(path);
}

}  // namespace fs_detail

}  // namespace tw
