// A file made anew beside others, the one way the program makes a file it then puts in
// place (the atomic replace's temporary file, a PDF, the control registry, a download).
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/basic/types.h"
#include "platform/fs/file_versions.h"

namespace tw {

// The file whose read and write permissions every file made anew in its folder takes: the
// company's setup file, so that a company folder an office shares (its files written by the
// group) keeps each new file the program writes there as the company's own files are kept.
inline constexpr const char* kFolderPermissionsFile = "coinfow.dat";

// Created exclusively and without following a link (O_CREAT | O_EXCL | O_NOFOLLOW), so
// that whatever lies at its name (a link, a pipe, a device, another's file) is never
// opened or written through, with the permissions of any new file of the user (in a folder
// holding kFolderPermissionsFile, that file's read and write permissions). Dropped
// (closed and removed) when it goes unless put in place or kept. Failures raise BasicError
// naming `shown`, the file as the user knows it. The folder it is made in is held open from
// then on: it is put in place and removed in that folder, whatever is renamed or put at the
// folder's path meanwhile.
class NewFile {
 public:
  // A new file in the folder of `target` (a path of this machine): under `name` when
  // given, else under a name of its own, ".<start of target's name>.tw-XXXXXX".
  static NewFile Beside(const std::filesystem::path& target, const String& shown, const std::string& name = {});
  // A new file at `path` itself. A regular file left at that name (by an earlier run) is
  // removed first, never emptied, since another name may be a hard link to it; anything
  // else there (a link, a folder, a pipe) is refused.
  static NewFile At(const std::filesystem::path& path, const String& shown);
  // A new file in the folder open as `folder` (a descriptor, duplicated), under `name` when
  // given, else under ".<start of stem>.tw-XXXXXX"; `shownFolder` is its path for Path().
  static NewFile InFolder(int folder, const std::filesystem::path& shownFolder, const std::string& stem,
                          const String& shown, const std::string& name = {});

  NewFile(NewFile&& other) noexcept;
  NewFile& operator=(NewFile&&) = delete;
  NewFile(const NewFile&) = delete;
  ~NewFile();

  int Descriptor() const { return fd_; }
  const std::filesystem::path& Path() const { return path_; }
  // Writes every byte at the end of the file.
  void Write(const std::string& bytes);
  // Flushes it to disk (unless flushing is off for tests), closes it and renames it over
  // `target` in the same folder (the folder it was made in: only its name counts), the
  // rename made durable; dropped when that fails.
  void PutInPlaceOf(const std::filesystem::path& target);
  // As PutInPlaceOf, but only where nothing stands at `target`'s name: whatever another
  // program put there meanwhile is never replaced; raises 58 naming it (this file dropped).
  void PutInPlaceOfNothing(const std::filesystem::path& target);
  // Flushes it to disk (as PutInPlaceOf) and closes it where it is, under its own name.
  void Close();
  // Hands the open descriptor over (the caller closes it); the file stays where it is.
  int Release();

 private:
  NewFile(int fd, int folder, std::string name, std::filesystem::path path, String shown);
  void Drop();
  // Notes the file put in place at `to` (written as `made` gives it) where versions of files
  // are kept (FileVersionsSeen), looked at again through its folder.
  void NotePlaced(const std::string& to, const struct stat& made);

  int fd_ = -1;
  int folder_ = -1;   // the folder it was made in, held open
  std::string name_;  // its name there
  std::filesystem::path path_;
  String shown_;
  std::uint64_t digest_ = kEmptyDigest;  // of every byte written (BytesDigest)
  std::size_t written_ = 0;
};

// For tests: walks the ways PutInPlaceOfNothing takes on a file system that lacks the one-step
// rename that replaces nothing (`noRenameNoReplace`) and hard links too (`noHardLinks`), as a
// share may; `beforeTakingName` is called just before the name is taken, with how: "rename"
// (the one step), "link" (the second name) or "placeholder" (the rename over the empty file
// that holds the name, once it was found still there). An empty struct ends it.
struct NewFilePlacementForTests {
  bool noRenameNoReplace = false;
  bool noHardLinks = false;
  std::function<void(const char* how)> beforeTakingName;
  // Called with the name a file was just put in place at (the rename made), before anything
  // looks at it again: where another program writes at once.
  std::function<void(const std::string& name)> afterPutInPlace;
};
void SetNewFilePlacementForTests(NewFilePlacementForTests placement);

}  // namespace tw
