// File and folder names as a Windows program sees them, on this machine.
//
// Company folders come from Windows: names are compared without regard to case,
// stored paths use "\" and may start with a drive letter ("C:\DATA\ACME\bhist.dat").
// Every function here accepts such paths as well as native ones:
//   - "\" and "/" are both separators;
//   - each component is looked up in its folder without regard to case (CP1252 case
//     rules, as Windows compares names); when two entries differ only by case the exact
//     spelling wins;
//   - a leading drive letter ("C:") or UNC prefix ("\\server\share") is replaced by the
//     local folder registered for it with MapDrive; without a registration such a path
//     cannot be resolved (it does not exist, and opening it raises error 76);
//   - a relative path is taken from the current directory;
//   - a name holding "\" (legal here) is that entry when it exists as it stands: "\" is
//     taken for a separator only where the path does not exist as it stands.
// Paths passed in and returned are CP1252 text (tw::String), like all text of the
// program; on disk, names are stored as UTF-8 (a name that is not valid UTF-8 is taken
// byte for byte). Returned paths use "/" separators and the spelling found on disk.
//
// Errors are tw::BasicError with the runtime's file error numbers and a description
// naming the file, e.g. "File not found: C:\DATA\ACME\bhist.dat".
#pragma once
#include <cstdint>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// --- Names ---------------------------------------------------------------------------

// Case-insensitive comparison of CP1252 names (a-z, accented letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ).
bool NamesEqualNoCase(const String& a, const String& b);
// <0, 0, >0 comparing the case-folded names (for sorting folder listings).
int CompareNamesNoCase(const String& a, const String& b);
// Simple wildcard match of a name, without regard to case: "*" any run of characters,
// "?" one character; a pattern ending in ".*" also matches the name without extension
// ("*.*" matches every name, as on Windows).
bool WildcardMatch(const String& pattern, const String& name);
// True when the text holds "*" or "?".
bool HasWildcard(const String& text);

// --- Drive letters ---------------------------------------------------------------------

// Registers the local folder that stands for a drive ("C:", "c", "C:\") or a UNC share
// ("\\server\share"). Later registrations of the same drive replace earlier ones.
void MapDrive(const String& drive, const String& localFolder);
void UnmapDrive(const String& drive);
void ClearDriveMap();

// --- Paths -----------------------------------------------------------------------------

// "\" → "/", doubled separators collapsed (a leading "//" of a UNC path kept).
String NormalizeSeparators(const String& path);
// Joins a folder and a name with exactly one separator; either separator accepted in
// both parts, which are kept as they stand (a folder of this machine may hold "\" in its
// name). An empty folder gives the name alone.
String JoinPath(const String& folder, const String& name);
// The last component of a path ("C:\DATA\ACME\act12_09.prn" → "act12_09.prn").
String BaseName(const String& path);
// Everything before the last component, as it stands, without the trailing separator
// ("" when none).
String ParentPath(const String& path);

// Maps a stored path to this machine: separators normalised, drive letter mapped, and
// every component that exists replaced by its spelling on disk (components that do not
// exist are kept as given). Returns "" when the path cannot be mapped (empty, or a
// drive/share without registration).
String ToNativePath(const String& stored);
// A stored name of a file of the company folder itself: not empty, no folder, no drive,
// not "." or "..".
bool IsBareStoredName(const String& stored);
// Where a path read from a company file (e.g. the last LIFO inputs file saved) lies: the
// rule CompanyFileOfStoredName applies, the call of every read, existence test and write of
// such a file (this alone only where a name is shown or compared). A name without a folder
// names a file of companyFolder (never of the current directory); so does a relative path
// with a folder, taken from companyFolder ("..\x.prn" lies beside it). A path with a folder
// (an absolute one as it stands): the mapped path when it exists; otherwise the same base
// name in companyFolder when that exists; otherwise the mapped path when its folder exists
// (where a new file would go) or it could not be looked for (LookupRefusal); otherwise the
// base name in companyFolder. "" only when nothing can be formed.
String ResolveStoredPath(const String& stored, const String& companyFolder);
// Where a stored path puts its file, whether it is there or not: a bare name or a relative
// path from companyFolder, an absolute one as it stands (mapped, with the spelling on disk of
// what exists). Never the company folder's file of the same base name in place of a file
// missing where the path puts it. "" when it cannot be mapped (a drive or share without
// registration).
String StoredPathAsNamed(const String& stored, const String& companyFolder);
// A company file named by a stored name, for a read (`forWrite` false) or a write, refused
// (raises 75 naming it) when a folder on its way below the company folder is a link out of
// it (RefuseFolderLinksOutOf). A read takes it where ResolveStoredPath puts it (the company
// folder's file of its base name serves the read of a company folder moved from where the
// name puts it); a write goes where the name puts it (StoredPathAsNamed), never to another
// file, and one that names no folder of this machine is refused (raises 76 naming it). ""
// when nothing can be formed. The one call for every file a company file names.
String CompanyFileOfStoredName(const String& stored, const String& companyFolder, bool forWrite);
// The same file or folder: as the disk has them where both exist (links followed, hard
// links and other spellings alike), else by the whole path without regard to case or
// separator ("C:\DATA\ACME" is "c:/data/acme/").
bool SamePath(const String& a, const String& b);
// The name a company file stores for a file chosen at `path` (a file dialog's full path,
// or a path read from a company file): a file of `companyFolder` itself by its bare name, so
// that the folder, copied or moved elsewhere, names its own file (ResolveStoredPath takes a
// bare name from the company folder whatever the current directory); any other file by its
// path as it stands. A relative path is taken from companyFolder, as ResolveStoredPath takes
// it. The folders are compared as the disk has them (spelling, links) where both exist here,
// otherwise by their text without regard to case or separator ("C:\DATA\ACME" is
// "c:/data/acme/").
String StoredPathInFolder(const String& path, const String& companyFolder);
// True for a stored path that stands as it is: one starting at a root ("\" or "/"), a drive
// letter or a share. Every other stored path is taken from a folder (ResolveStoredPath).
bool IsAbsoluteStoredPath(const String& stored);
// The on-disk path of an existing file or folder, or "" when it does not exist.
String ResolveExistingPath(const String& path);
// Why `path` could not be looked for ("" when it could): a folder on its way cannot be listed
// (0711) and a name of the path is not there as spelt, so it may be there in another case.
// FileExists says false then, but a read raises this reason (75) naming the folder, as does a
// write into a folder of such a name (a new file is still made, as spelt, where it may be).
String LookupRefusal(const String& path);
// FileExists, or `path` could not be looked for (LookupRefusal): what a reader reads rather
// than take the file for missing, so that the read says why it could not.
bool FileMayExist(const String& path);
// The three answers of a look for a file by the one case rule: it is there (FileExists), it
// is not, or it cannot be looked for, a folder on its way not being listable while the name
// is not there as spelt (`refusal` then says so, naming the folder: LookupRefusal). Every
// road that would tell the user that a file does not exist, or act on its absence (offer to
// make it, hide what needs it), asks this and tells the refusal where it could not look.
enum class FileIs { kThere, kNotThere, kNotToBeLookedFor };
struct FileLookup {
  FileIs is = FileIs::kNotThere;
  String refusal;  // why it could not be looked for ("" otherwise)
};
FileLookup LookForFile(const String& path);
// Where a file that is to be (re)written lies on disk, checked as every writer of the
// program checks it (76 folder missing; 75 a folder, a read-only file, anything that is not
// a regular file, or a link out of its own folder, naming the file); a link to a file of
// its own folder gives that file. For code that puts a file in place by its own rename.
String WritablePath(const String& path);
// The same rule for the folders of a path that lie inside a company folder (a stored path
// with folders, "sub\x.prn"): each is followed only when it stays inside companyFolder and
// the one rule for links lets it be followed ("<path> is not read: <why>", FollowableLink). A
// folder of `path` below companyFolder that is a link out of it raises 75 naming `path`
// ("<path> lies in <folder>, a link to a folder outside its company folder, so it is not
// read" / "so nothing is written to it"). A path that does not lie below companyFolder (an
// absolute one elsewhere, "..\x.prn") is left alone.
void RefuseFolderLinksOutOf(const String& companyFolder, const String& path, bool forWrite);
// What tells one folder from every other on this machine while it exists ("<device>:<inode>",
// a moved folder keeps it); "" when it does not exist.
String FolderIdentity(const String& folder);
// Finds `name` inside `folder` without regard to case, by the one rule every lookup takes
// (its exact spelling, else the first in byte order); returns the name as spelled on
// disk, or "" when the folder holds no such entry (or the folder does not exist).
String FindEntryNoCase(const String& folder, const String& name);

// --- Existence and listing ---------------------------------------------------------------

// Something other than a folder is at that name (a pipe or a device too, which every read and
// write then refuses naming it; a dangling link is no file).
bool FileExists(const String& path);
bool FolderExists(const String& path);  // a folder of that name exists
bool PathExists(const String& path);    // either

enum class EntryKind { kAny, kFiles, kFolders };
struct FolderEntry {
  String name;  // as spelled on disk (CP1252)
  bool isFolder = false;
};
// Entries of a folder ("." and ".." left out), sorted without regard to case.
// Raises 76 when the folder does not exist.
std::vector<FolderEntry> ListFolder(const String& folder, EntryKind kind = EntryKind::kAny);
// Names of the entries of `folder` matching the wildcard pattern, sorted without regard
// to case; empty when the folder does not exist.
std::vector<String> FindMatches(const String& folder, const String& pattern,
                                EntryKind kind = EntryKind::kFiles);
// True when some entry of `folder` matches the pattern.
bool AnyMatch(const String& folder, const String& pattern, EntryKind kind = EntryKind::kFiles);

// --- File operations (each raises BasicError on failure) ------------------------------------

// Size in bytes of an existing file (53 when missing).
std::int64_t FileLength(const String& path);
// What tells one version of a file from another: which file it is (a replace by rename
// makes a new one), its size, the time of its last change of contents and the time of its
// last change of any kind (the status change time, which a write sets and nobody can put
// back, so a rewrite of the same size whose modification time was set back is seen too).
// `exists` is false for a missing file or one that cannot be looked at; this never raises.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const String& path);
// Copies a file byte for byte; the target is written through a temporary file and renamed,
// so it is either the old file or the complete copy. 53 when the source is missing.
void CopyFileAtomic(const String& source, const String& target);
// Deletes a file (53 when missing, 75 when it is a folder).
void RemoveFile(const String& path);
// Renames or moves a file or folder (53 when the source is missing, 58 when the target
// already exists under any spelling other than the source's own).
void RenameFile(const String& from, const String& to);
// Creates a folder (75 when it already exists, 76 when its parent does not).
void MakeFolder(const String& path);
// The read-only attribute: a file is read-only when it carries no write permission.
bool IsReadOnly(const String& path);
void SetReadOnly(const String& path, bool readOnly);
// The process's current directory (CP1252, "/" separators) and changing it (76 when the
// folder does not exist).
String CurrentDirectory();
void SetCurrentDirectory(const String& path);

// Puts the current directory back, when it goes out of scope, to what it was when it was
// made (a dialog or a search on the way may change it). Nothing is raised: a directory that
// cannot be read or entered again is left as it is.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard();
  ~CurrentDirectoryGuard();
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  String saved_;
};

}  // namespace tw
