// Shared by the file layer's sources only: name encoding, path resolution, errors.
#pragma once
#include <sys/inotify.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/basic/types.h"
#include "platform/fs/path.h"

namespace tw {
class HeldFolder;
}

namespace tw::fs_detail {

namespace stdfs = std::filesystem;

// CP1252 text → UTF-8 bytes for the file system (bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D,
// which CP1252 leaves undefined, become U+0081 ... as Windows maps them).
std::string ToUtf8(const String& cp1252);
// A name from the file system → CP1252: UTF-8 that CP1252 can represent is converted;
// anything else (not UTF-8, or characters outside CP1252) is kept byte for byte.
String FromNative(const std::string& bytes);
// Case folding of one CP1252 byte (to upper case).
unsigned char FoldByte(unsigned char c);

// The one rule for a name looked up without regard to case, in every lookup (a folder or
// file of a path, a name in a folder held): its exact spelling when the folder has it, else,
// of the entries equal to it without regard to case, the first in byte order, whatever order
// the folder lists them in (so that every lookup of a folder holding "BHIST.DAT" and
// "Bhist.dat" takes the same one). The exact spelling is looked for first; then the folder's
// names are offered one by one, in one pass, and the one taken is Found ("" when none).
// A folder that cannot be listed (one the user may pass through but not read, 0711) is no
// proof that the name is missing: CannotList records why it could not be looked for there,
// naming the folder (shown as `folder`; `err` the errno of the listing), and Unlisted gives
// that reason ("" when the folder was listed).
class NoCaseChoice {
 public:
  explicit NoCaseChoice(const String& wanted) : wanted_(wanted) {}
  // True when `onDisk` is the name taken so far.
  bool Offer(const String& onDisk);
  const String& Found() const { return found_; }
  void CannotList(const String& folder, int err);
  const String& Unlisted() const { return unlisted_; }

 private:
  String wanted_;  // a copy: the name asked for may be a temporary of the caller
  String found_;
  String unlisted_;
};

struct Resolved {
  bool mappable = false;      // a root could be found (drive mapped, etc.)
  bool exists = false;        // every component exists
  bool parentExists = false;  // every component but the last exists and is a folder
  bool isFolder = false;      // it exists and is a folder (links followed)
  stdfs::path native;         // the path on disk (existing spelling, then as given)
  String display;             // the same in CP1252 with "/" separators
  // Why a name of the path could not be looked for (NoCaseChoice::Unlisted): a folder on the
  // way could not be listed. The path is then not known to be missing. "" otherwise.
  String unlisted;
};
Resolved Resolve(const String& path);

[[noreturn]] void Raise(int number, const String& path);
// Raises for `path`, resolved as `r`, not found: `number` (53, 76) when it is missing, but
// 75 with the reason when a folder on the way could not be listed (Resolved::unlisted), so
// that nothing is said missing that could not be looked for.
[[noreturn]] void RaiseNotFound(const Resolved& r, int number, const String& path);
int ErrorFromErrno(int err);

// Resolves an existing file for reading: 52 empty path, 76 folder missing or unmappable,
// 53 file missing, 75 a folder, or what FileInItsFolder refuses.
stdfs::path ExistingFileForRead(const String& path);
// The one rule for the file a company or program file's path names, for reading and for
// writing: a symbolic link is followed only to a file of the link's own folder (that file
// is returned); a link out of the folder, a dangling one, or anything in the place of the
// file that is not a regular file (a device, a pipe) raises 75 naming `path`, its last name
// as the folder spells it (a device or pipe is never opened); a read-only file raises 75
// for writing. `native` exists.
enum class FileUse { kRead, kWrite };
stdfs::path FileInItsFolder(const stdfs::path& native, const String& path, FileUse use);
// Resolves a file to be (re)written: 52 empty path, 76 folder missing or unmappable,
// 75 a folder or a read-only file, or anything else that is not a regular file (a device,
// a pipe), or a symbolic link to a file outside the link's own folder; a link to a file of
// its own folder is followed to that file.
stdfs::path FileForWrite(const String& path);
// Whole content of a native file: as many bytes as it holds when opened, read in one
// piece, then whatever was appended while it was read. Anything but a regular file (a
// pipe, a device) raises 75 at once, without waiting for a writer. With maxBytes above 0 a larger
// file raises "File too large" (before it is read when its size says so).
std::string ReadNative(const stdfs::path& native, const String& name, std::size_t maxBytes = 0);
// What ReadOpenFile read of a file.
struct OpenFileRead {
  std::string bytes;
  int error = 0;          // the errno of a read that failed (bytes then incomplete)
  bool tooLarge = false;  // it grew past the limit while it was read (bytes then incomplete)
};
// The bytes of the regular file open at `fd`, from its start: the `size` bytes its status
// gave, read into a text made at that size at once (a file of megabytes is neither copied
// as its text grows nor spread over fresh pages twice), then whatever was appended while it
// was read; a file cut short meanwhile gives what it still held. At most `limit` bytes: a
// file that grows past them is `tooLarge`, or with `stopAtLimit` is read up to them only.
// Every whole read of a file goes through it: ReadNative and the reads of a folder held.
OpenFileRead ReadOpenFile(int fd, std::size_t size, std::size_t limit, bool stopAtLimit = false);
// For tests: called by ReadOpenFile once its caller has taken the file's size, before reading.
std::function<void()>& FileSizeTakenHook();
// For tests: called by ReadNative with the file its rule checked, before it opens it.
std::function<void()>& ReadNativeCheckedHook();
// Runs the file-change hook of the tests (textfile.h) before a file is replaced or removed.
void BeforeFileChange(const char* what, const String& path);
// Writes bytes to a native path through a temporary file in the same folder (NewFile),
// under `tempName` when given, else under a name of its own. A file made anew gets the
// permission bits `newFileMode` when it is not negative (else those of any new file).
void AtomicWriteNative(const stdfs::path& native, const std::string& bytes, const String& name,
                       const std::string& tempName = {}, int newFileMode = -1);
// The folder held through which the file at `file` (a path of this machine; `given`, the
// path as the program named it, or "") is reached while a FilesThroughHeldFolder of its
// folder lives; nullptr otherwise.
const HeldFolder* HeldFolderOf(const stdfs::path& file, const String& given);
// The one rule for following a link to a folder, wherever a folder is reached (the company
// folder, a folder below it, a folder kept elsewhere): a link is followed only where nobody
// else could have put it there. It must be the running user's or root's, and lie in a folder
// of the running user's or root's that no other user may write, or that is sticky (where
// nobody may rename or remove another's entry). `link` and `folder` are what lstat gives of
// the link and stat of the folder it lies in.
bool FollowableLink(const struct stat& link, const struct stat& folder);
// Why the link `link` (shown as `at`), which FollowableLink refuses, is not followed.
String UnfollowedLink(const String& at, const struct stat& link);
// "" when the entry at `link` (a path of this machine) is no link or may be followed by
// FollowableLink; else why it is not followed, naming it as `shown`.
String LinkRefusal(const stdfs::path& link, const String& shown);
// The spellings of `name` in the folder open at `fd` (HeldFolder::SpellingsOf): as a
// listing of that folder found them, kept while the kernel tells of no change to the folder's
// entries (folder_listings.cpp), else as `list` finds them now. `list` fills its argument and
// returns false when it could not list the whole folder (what it found is then not kept).
std::vector<String> SpellingsListedOrKept(int fd, const String& name,
                                          const std::function<bool(std::vector<String>&)>& list);
// Whether a listing of a folder of the file system of type `type` (statfs's f_type) is kept
// until the kernel tells of a change: only on file systems whose folders change through this
// machine's kernel alone (ext2-4, xfs, btrfs, tmpfs). A network share, a user-space file
// system and an overlay (its lower and upper folders change unseen by a watch of its own
// folder) are listed at every look.
bool ListingKeptOnFileSystem(std::uint32_t type);
// The notices a read of the kernel's folder watches (inotify) gave as `buffer`, `size` bytes,
// in order, each without its name: every one whose header the bytes hold, the next one after
// the name its header gives the length of (folder_listings.cpp takes them by it).
std::vector<struct inotify_event> NoticesIn(const char* buffer, std::size_t size);
// The identity of the file whose status is `st` (FileStamp).
FileStamp StampOfStat(const struct stat& st);
// Notes a whole read of the file `path`, opened as `opened` (its status before the read),
// that read `bytes`, in every FileVersionsSeen alive (file_versions.h).
void NoteRead(const String& path, const struct stat& opened, const std::string& bytes);
// False while the tests have turned flushing to disk off (SetFlushToDisk).
bool& FlushToDisk();

}  // namespace tw::fs_detail
