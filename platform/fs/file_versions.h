// What this process's own reads and writes found of a file: the file the road opened, as the
// descriptor it read or wrote through gave it, and a digest of the bytes. A screen's stamp of
// the files its figures come from is taken from them, never from a second look by the path,
// which may find a file another program put there in between.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/basic/types.h"
#include "platform/fs/path.h"

namespace tw {

// FNV-1a (64 bits) of some bytes: tells one content from another. Bytes written in pieces
// are digested piece by piece, each from the digest of those before (`from`).
inline constexpr std::uint64_t kEmptyDigest = 14695981039346656037ull;
std::uint64_t BytesDigest(std::string_view bytes, std::uint64_t from = kEmptyDigest);

// One read or write of a whole file by this process.
struct FileVersion {
  String path;               // the file as the road named it
  FileStamp stamp;           // the file opened, as its descriptor gave it before the read (or
                             // the file put in place); `exists` false when nothing was there
  std::uint64_t digest = 0;  // BytesDigest of the bytes read or put in place
  bool putInPlace = false;   // written, or found holding what was to be written; not only read
};

// A file as a road knows it: its identity and, where the road read or wrote it whole, the
// digest of its bytes. Another file at its name, or the same file written again, holding the
// same bytes is the same to that road: nothing of what it read or wrote changed.
struct KnownFile {
  FileStamp stamp;
  bool bytesKnown = false;
  std::uint64_t digest = 0;
  bool operator==(const KnownFile&) const = default;
};
// The file `version` found, its bytes known.
KnownFile KnownFileOf(const FileVersion& version);
// True when the file at `path` is what `known` says, by the one rule every check of a stamp
// takes: the file standing now (`now`, its identity looked at now) is that file unchanged,
// or holds the same bytes (read now, when `known` holds their digest and the sizes agree).
bool StillHolds(const KnownFile& known, const FileStamp& now, const String& path);

// While one lives, every whole read of a regular file (ReadFileBytes and a folder held's
// reads) and every file put in place (AtomicWriteFile, a folder held's Replace and Create,
// anything NewFile puts in place) is noted in it. A file put in place is looked at again
// through its folder after the rename: when the file standing is not the one written, or its
// bytes are not those written (a program that takes no lock wrote there at once), the
// version noted is the file as it was written before the rename, so that a later look finds
// it changed. With none alive nothing is noted and nothing costs more.
class FileVersionsSeen {
 public:
  FileVersionsSeen();
  ~FileVersionsSeen();
  FileVersionsSeen(const FileVersionsSeen&) = delete;
  FileVersionsSeen& operator=(const FileVersionsSeen&) = delete;

  // The latest version noted of the file at `path` (the same file however its folder is
  // spelt; a name of the folder in any case), only one put in place with `putInPlaceOnly`;
  // nullptr when none was.
  const FileVersion* Latest(const String& path, bool putInPlaceOnly = false) const;
  // The file at `path` as the road that read it while this lived knows it: the latest version
  // when every version seen of it since the road last put it in place holds the same bytes,
  // else the first of them (the file changed between two looks, so what was read may be
  // either: a later check finds it changed). nullptr when it was not seen.
  const FileVersion* AsRead(const String& path) const;
  const std::vector<FileVersion>& All() const { return seen_; }
  // A change undone put files back by ways that note nothing: what was put in place is
  // forgotten, and Undone() tells it.
  void ChangeUndone();
  bool Undone() const { return undone_; }

 private:
  friend void NoteFileVersion(const FileVersion& version);
  // The key of seen_[i]'s path (the file however its folder is spelt), made when first asked.
  const String& Key(std::size_t i) const;
  std::vector<FileVersion> seen_;
  mutable std::vector<String> keys_;
  bool undone_ = false;
};

// Notes `version` in every FileVersionsSeen alive.
void NoteFileVersion(const FileVersion& version);
// True while a FileVersionsSeen lives (a caller spares the work of a version nobody keeps).
bool FileVersionsNoted();
// A change was undone: every FileVersionsSeen alive is told (ChangeUndone).
void NoteChangeUndone();

// The version a read by this process finds of the file at `path` now (ReadFileBytes, within
// `maxBytes`): `exists` false when no regular file is there or it could not be read whole.
// Noted as a read in every FileVersionsSeen alive.
FileVersion ReadFileVersion(const String& path, std::size_t maxBytes);

// For tests: called after each whole read of a regular file by this process, with the file as
// the read named it, so that a test can change the file between a read and what follows it.
// An empty function removes it.
void SetFileReadHookForTests(std::function<void(const String& path)> hook);

}  // namespace tw
