// A folder held open, and the files in it reached only through it.
//
// Code that must not be steered by another user who can rename folders on the way (the
// recovery of an interrupted change reaching a file of another folder) opens the folder
// once and then reads, writes, renames and removes its entries relative to what it holds:
// a folder renamed or replaced by a link afterwards changes nothing of what it reaches.
// Entries are named by their name in the folder (CP1252, no separator); no call follows
// a link at that name.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/types.h"
#include "platform/fs/path.h"

namespace tw {

class NewFile;

// The user whose files the program trusts (the effective user of the process).
uid_t RunningUser();
// The login name of `user` as this machine knows it, or "user <number>" when it has none.
String UserName(uid_t user);
// `user` as a message names them: "the user <login name>", or "the user with id <number>"
// when the machine knows no name for that id.
String TheUser(uid_t user);
// Why a file kept in a folder is not read (`forWrite` false) or written through the link at
// its name, `shown`, that `linkOwner` made: such a file is read and written only as the file
// itself, never through a link (whoever made it). The whole message, error text first.
String LinkAtKeptFileRefusal(const String& shown, uid_t linkOwner, bool forWrite);

// What lies at an entry of a held folder, not following a link.
struct HeldEntry {
  bool exists = false;
  bool regular = false;   // a regular file (not a link, folder, pipe or device)
  bool owned = false;     // a regular file owned by the running user (whoever else may write it)
  bool trusted = false;   // a regular file owned by the running user whose content only
                          // those could have set who may replace it in the folder anyway:
                          // writable by no other user, or only by users the folder lets
                          // replace any of its entries (its group, when the folder is that
                          // group's to write and not sticky); with one name, unless the
                          // system lets nobody link a file they may not read and write
  uid_t user = 0;         // its owner
  std::uint32_t mode = 0;  // its type and permissions (st_mode)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t changedNs = 0;  // when its inode last changed (nanoseconds since the epoch)
};

class HeldFolder {
 public:
  enum class Reach { kOpened, kMissing, kRefused };

  HeldFolder() = default;
  HeldFolder(HeldFolder&& other) noexcept;
  HeldFolder& operator=(HeldFolder&& other) noexcept;
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;
  ~HeldFolder();

  // Opens the absolute folder `folder` (a path of this machine, "/" separators) from the
  // root, one folder at a time, following no link: kMissing when a folder on the way does
  // not exist, kRefused when one is a link or not a folder (or cannot be opened). A folder
  // on the way is only passed through, so a user who may pass it but not list it (0711)
  // reaches the folder as its owner does; the folder itself is opened for reading.
  Reach OpenWithoutLinks(const String& folder);
  // Opens the absolute folder `folder` from the root, one folder at a time, following a link
  // on the way only where nobody else could have put it there (the one rule for links,
  // FollowableLink in fs_internal.h): kRefused naming any other link. `*resolved` gets the
  // path of the folder opened, without any link on it. Folders on the way need only be
  // passable (as for OpenWithoutLinks).
  Reach OpenFollowingSafeLinks(const String& folder, String* resolved);
  // Opens `folder` as the program names it (either separator, a drive mapped, any case, a
  // relative path taken from the current folder) as OpenFollowingSafeLinks opens it: a link on
  // the way is followed only by the one rule for links.
  Reach OpenNamed(const String& folder, String* resolved = nullptr);
  // Opens the folder `below` (a relative path, "/" or "\" separators, no "..") of the folder
  // held `from`, one folder at a time, following no link; shown as `shown`.
  Reach OpenBelow(const HeldFolder& from, const String& below, const String& shown);
  // Holds the folder open as `descriptor` too (duplicated), shown as `shown`.
  static HeldFolder Duplicate(int descriptor, const String& shown);
  // "<device>:<inode>" of the folder held (as FolderIdentity gives it), "" when none is.
  String Identity() const;
  // When the folder held was made, as "<seconds>.<nanoseconds, 9 digits>" since 1970, where
  // the file system keeps it (ext4, xfs, btrfs, tmpfs do); "" where it does not. A folder
  // removed and made again under the same inode is told apart by it.
  String BirthTime() const;
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }
  const String& Shown() const { return shown_; }
  // Why the last Open… did not open the folder ("" when it did), naming the folder on the
  // way and the reason: "/a/b is a link, so it is not followed", "the user … may not pass
  // through or open the folder /a (permission denied)", "/a/b does not exist".
  const String& Refusal() const { return refusal_; }
  // True when the last Open… was refused because the user may not pass through or open a
  // folder on the way (not because of a link or a missing folder).
  bool Denied() const { return denied_; }
  // The folder and a name in it, as a message shows them.
  String PathOf(const String& name) const;

  // What lies at `name` (never raises).
  HeldEntry Look(const String& name) const;
  // The identity of the regular file at `name`, a link there followed as a look by its path
  // follows it (StampOfFile); `exists` false for anything else (never raises).
  FileStamp StampOf(const String& name) const;
  // The name of the entry of the folder held that is `name` without regard to case (as the
  // folder spells it), by the one rule every lookup takes (NoCaseChoice in fs_internal.h),
  // "" when there is none. Raises 75 when `name` is not there as spelt and the folder cannot
  // be listed (NoCaseChoice::Unlisted): it is then not known to be missing.
  String FindNoCase(const String& name) const;
  // The names of the entries of the folder held, as the folder spells them (never raises).
  std::vector<String> Names() const;
  // The names of the folder's entries that equal `name` but for letter case (`name` among them
  // when it is there), in the order listed; none when the folder cannot be listed.
  std::vector<String> SpellingsOf(const String& name) const;
  // The bytes of the trusted regular file at `name` (HeldEntry::trusted, checked on the
  // file opened), at most `maxBytes`; nullopt when it is missing, not trusted, or cannot be read.
  std::optional<std::string> ReadTrusted(const String& name, std::size_t maxBytes) const;
  // The bytes of the running user's own regular file at `name` (HeldEntry::owned), whoever
  // else may write it; as ReadTrusted otherwise.
  std::optional<std::string> ReadOwned(const String& name, std::size_t maxBytes) const;
  // The bytes of the regular file at `name`, whoever owns it: only to be shown or compared,
  // never to decide what is written. As ReadTrusted otherwise.
  std::optional<std::string> ReadRegular(const String& name, std::size_t maxBytes) const;
  // The first `bytes` bytes (fewer when it is shorter) of the regular file at `name`, whoever
  // owns it and however large it is: only to be shown or compared. nullopt as ReadRegular.
  std::optional<std::string> ReadRegularStart(const String& name, std::size_t bytes) const;
  // `shown` below names the file in messages and to the file-change hook (PathOf(name) when
  // empty).
  // The bytes of the regular file at `name` (whoever owns it), at most `maxBytes` (0: no
  // limit). Raises BasicError naming the file when it is missing (53), a link or anything
  // but a regular file (75), too large, or cannot be read.
  std::string Read(const String& name, std::size_t maxBytes, const String& shown = String()) const;
  // As Read, but a link at `name` is followed where the one rule for links lets it
  // (FollowableLink) to a file of this same folder, named by its bare name, which is read (a
  // link to a link is not followed); any other link raises 75 naming `shown` and why.
  std::string ReadFollowingLinkInFolder(const String& name, std::size_t maxBytes, const String& shown = String()) const;
  // Writes `bytes` as the new content of `name` as every writer of the program does (the file
  // keeps its permissions; a new one gets those NewFile gives a file of its folder, or the
  // permission bits `newFileMode` when it is not negative): a new file `tempName` (".<name>.tw-XXXXXX" when
  // empty; made exclusively, no link followed) renamed over `name`. Raises BasicError naming the
  // file on failure (the temporary file removed).
  void Replace(const String& name, const std::string& bytes, const String& tempName = String(),
               const String& shown = String(), int newFileMode = -1) const;
  // As Replace, for a file that must not stand yet: put in place only where nothing stands at
  // `name` (a file another program put there meanwhile stays as it is): 58 naming it then.
  void Create(const String& name, const std::string& bytes, const String& tempName = String(),
              const String& shown = String()) const;
  // Makes the file at `name` writable by its owner (`writable`) or by nobody: only the
  // running user's own regular file, reached without following a link at the name. Raises
  // BasicError naming the file when it is missing (53), a link or anything but a regular
  // file (75), another user's (70), or its permissions cannot be changed.
  void SetWritable(const String& name, bool writable, const String& shown = String()) const;
  // Removes the file at `name` (not following a link). Raises BasicError naming it: 53 when
  // missing, 75 when it is a folder.
  void Remove(const String& name, const String& shown = String()) const;
  // Removes the file at `name`, or at the one entry that is `name` in another letter case
  // (FindNoCase), not following a link: true when one was removed, false when none is there.
  // Raises as Remove does otherwise (75 a folder), and as FindNoCase does.
  bool RemoveAnyCase(const String& name, const String& shown = String()) const;
  // Removes the folder at `name` when it is empty (as rmdir does): never a file, a link or a
  // folder holding anything, which stay as they are. True when it was removed (never raises).
  bool RemoveEmptyFolder(const String& name) const;
  // Writes `bytes` as the new content of `name`: a new file `tempName` (made exclusively,
  // no link followed, writable by its owner only and never by another user) renamed over
  // `name`. Raises BasicError naming the file on failure (the temporary file removed).
  void WriteReplacing(const String& name, const std::string& bytes, const String& tempName) const;
  // Removes `name` when it is a trusted file; true when it is gone (or was never there),
  // false when something else lies there (left as it is) or it could not be removed.
  bool RemoveTrusted(const String& name) const;
  // Removes `name` when it is a regular file of the running user (HeldEntry::owned): a file
  // of its own that is removed, not read. As RemoveTrusted otherwise.
  bool RemoveOwned(const String& name) const;

 private:
  // Calls `each` with the name of every entry of the folder held, as the folder spells it,
  // until it returns false (never raises). The errno of a listing that failed, else 0.
  template <typename Each>
  int ForEachName(Each each) const;
  // The same with each name as the folder stores it (std::string_view), unconverted.
  template <typename Each>
  int ForEachNativeName(Each each) const;
  // SpellingsOf, with the errno of a listing that failed in `err` (else 0); listed, where no
  // listing is kept, through the descriptor held (`throughHeld`), or only as the folder may be
  // listed now (opened anew), so that a folder that can no longer be listed says so.
  std::vector<String> ListedSpellingsOf(const String& name, bool throughHeld, int* err) const;
  // `startOnly`: the first `maxBytes` bytes of a file of any size, else the file whole when
  // it is at most `maxBytes`.
  std::optional<std::string> ReadIf(const String& name, std::size_t maxBytes,
                                    bool (*allowed)(const struct stat&, const struct stat&),
                                    bool startOnly = false) const;
  void Close();
  Reach Take(Reach reach, int fd, const String& why, bool denied);
  // The new file of Replace and Create: `bytes` written to a temporary file `tempName` made
  // for `name`, checked as both check their names (75 naming `shown` otherwise).
  NewFile WrittenTemporary(const String& name, const std::string& bytes, const String& tempName,
                           const String& shown) const;
  int fd_ = -1;
  String shown_;
  String refusal_;
  bool denied_ = false;
};

// The folders of `folder` below `companyFolder` as the disk has them now, both reached as
// OpenFollowingSafeLinks reaches them ("kept/in" for "sub\in" where sub is such a link to
// kept): the way to reach it from the company folder held one folder at a time without
// following a link. "" when it does not lie below the company folder (or is the folder
// itself, is missing, or either is reached only through a link that rule refuses).
String FolderBelowCompany(const String& companyFolder, const String& folder);

// While one lives, the file layer reaches the files of `folder` (opened as `held`) only
// through the folder held: what AtomicWriteFile, RecordFile, ReadFileBytes, CopyFileAtomic,
// SetReadOnly and RemoveFile do by its path to a file whose folder is `held` is done in
// `held`, so that the folder renamed, or replaced by a link, meanwhile steers none of it.
// A path's folder is `held` when it is spelt as `folder` is (as given, or as the disk spelt
// it when this began), or when the folder it names now is `held` itself (its device and
// inode): never by a spelling that only differs in case, which on a disk that tells case
// apart is another folder. For a change that must write every file of a folder where it
// began. The latest one of a folder counts; not for use from more than one thread.
class FilesThroughHeldFolder {
 public:
  FilesThroughHeldFolder(const String& folder, const HeldFolder& held);
  ~FilesThroughHeldFolder();
  FilesThroughHeldFolder(const FilesThroughHeldFolder&) = delete;
  FilesThroughHeldFolder& operator=(const FilesThroughHeldFolder&) = delete;
};

}  // namespace tw
