// A change that spans several files of a company folder, made as one transaction: a
// close, an unclose, the base-year rebase, the move of the history to layerhistory.dat,
// and any later save of several company files.
//
//   CompanyTransaction t;            // takes the company's lock (one writer per company)
//   t.Protect({bhist.dat, coinfow.dat});  // before a file is written or created
//   ... write the files through the usual writers (each an atomic replace) ...
//   t.Commit();                      // the commit point; the copies are removed
//   // without Commit (a failure, an exception) the destructor rolls everything back
//
// How it survives being killed (an undo journal): Protect copies each file first (as
// "<name>.twbak", flushed) and then records it in the journal "tarnwick.twjournal" of the
// folder (replaced atomically, flushed), before the first write reaches the file. Commit
// marks the journal committed, removes the copies, then the journal. Reading a company
// (RecoverCompanyFolder, called by ReadCompanySetup) finishes what a killed process left:
//   - a journal not marked committed: every file is put back from its copy (a file the
//     change created is removed), so the company is exactly as before the change;
//   - a committed journal: the change is complete; only the copies are removed;
//   - stray files of ours in the folder (copies without a journal, temporary files of an
//     atomic replace, ".<name>.tw-XXXXXX") are removed.
// The journal names files of the folder by their bare names. A file kept in another
// folder (an inputs file the setup names with its folder) is named by its whole path, with
// a token of the change (its folder resolved once when it is protected, following a link
// only where it is the running user's own or root's, and held from then to the commit: the
// whole path names that folder without any link; another user's link is refused, named; and
// where this process read the file or saved it before, only that same folder, so that a folder
// another user renamed to its name is refused, named: FolderOfFileMoved); its copy beside it
// begins with a line naming the token and this
// company folder's identity, the journal names that folder's identity (device and inode)
// from the start and records the copy's size and hash once it is whole and, before each write, the size and hash of what is written (AtomicWriteCompanyFile), and
// the file is written through a temporary file named with the token (the copy too, then
// renamed, so that a kill leaves no part of a copy at its name). A recovery reaches such a
// file from the root one folder at a time without following a link and works only in the
// folder it holds (HeldFolder), and only when that is the folder the journal names (another
// folder moved or renamed to its path since is not touched: the file and its copy are named
// and the journal stays until the folder is back, or until the user, asked at the opening,
// has the change finished without it: the folder's own files put back (or kept, when the
// change was complete), nothing at that path touched, and what the file should hold told;
// a journal of an older version names no
// folder, and the folder at the path is taken); it trusts the journal, the copy, a temporary file and the
// file only when the running user owns them and no other user may write them. It puts the
// file back, or removes its copy and temporary file, only when all of that proves it this
// folder's own change; the journal and the setup are files of the folder, may come from
// anybody, and vouch for no file of another folder. Any other file of another folder is left
// as it is and the user is told once, naming the journal and the file; when that file may
// hold what the change wrote, the folder's own files are left as the change left them too
// (never half put back). Another user's journal is not used at all (told once in the run),
// and the company can then only be looked at (CompanyReadOnlyReason). A file of the folder
// that another user saved last and the change never wrote (it holds what the copy holds) is
// neither put back nor named.
// What was left is written into the journal before the folder's own files are put back, and
// the journal goes only after the user was told. A file the change makes in another folder is
// named with the token only and written through a temporary file named with it: a recovery
// removes that temporary file, never the file; only a rollback of the same process removes
// it. A journal naming anything else (a file elsewhere without its own copy or token, a copy
// not the file's own, a relative path), or too large to be one, is refused whole: nothing is put back, copied or removed. A rollback or
// recovery finishes the file of the other folder first and writes the journal again
// without it before it puts the setup back. The folder's own files are put back and removed
// in the company folder held the same way: from a copy only when it is trusted (written so
// whatever the user's file creation mask), over or of a file only when it is the running
// user's own; another user's copy or file is left as it is and told once. Trusted means the
// running user's own file that nobody may write who could not replace it in its folder
// anyway (HeldEntry::trusted): a mode an administrator gives the whole office folder, or a
// backup's second name, changes no trust. A change is put back whole or not at all: when
// the user's own copy may have been changed by another user, or another user's file no
// longer holds what its copy holds, nothing is put back or removed, and the company can only
// be looked at (CompanyReadOnlyReason names the way out) until the user vouches for them. A
// rollback, like a recovery, leaves another user's file that holds what its copy holds (the
// change never wrote it), so a member's failed change of a colleague's company leaves
// nothing behind. A recovery never removes a copy it did not put back; a copy of the user's
// own that no journal names and that holds other than its file is named and removed only when
// the user, asked, answers Yes, and so is what such a change left beside the inputs files the
// setup names (TellChangeWithoutJournal).
// A folder whose lock another process holds is left alone (its change is still running).
//
// The transaction also owns what a change keeps in memory: a LayerHistoryBatch (the
// history files read once and written once) and a restore function for the shared state,
// run by Rollback.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "platform/basic/types.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/path.h"

namespace tw {

class FolderLock;
class CompanyWriteLock;
class HeldFolder;
class FilesThroughHeldFolder;

inline constexpr const char* kTransactionJournalName = "tarnwick.twjournal";
inline constexpr const char* kTransactionBackupSuffix = ".twbak";
inline constexpr const char* kCompanyBusyMessage =
    "This company is being changed by another user or program. Try again when it has finished.";

inline constexpr const char* kCompanyChangedMessage =
    "This company was changed by another user or program after it was opened here, so nothing was changed.";

// Raised by a CompanyTransaction that cannot take the company's lock.
class CompanyBusyError : public std::exception {
 public:
  explicit CompanyBusyError(String message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  String message_;
};

// Raised instead when the lock is free but the company's files are no longer those this
// process read ("<company>: " + kCompanyChangedMessage): another program closed, unclosed
// or saved it meanwhile, and a change made from what was read would undo that.
class CompanyChangedError : public CompanyBusyError {
 public:
  using CompanyBusyError::CompanyBusyError;
};

// Raised instead when another user's interrupted change stands in the company folder (the
// text of CompanyReadOnlyReason): the company can only be looked at until that user's
// opening of the company finishes the change.
class CompanyReadOnlyError : public CompanyBusyError {
 public:
  using CompanyBusyError::CompanyBusyError;
};

// Raised instead when the company's lock cannot be taken at all (the folder is missing, or
// a folder on the way to it may not be passed or is a link): names the folder and the
// reason. Nothing is written without the lock.
class CompanyLockError : public CompanyBusyError {
 public:
  using CompanyBusyError::CompanyBusyError;
};

// Why the company in `folder` can be looked at but not changed ("" when it can be changed):
// its journal is another user's, so a change of that user was interrupted there and that
// user's opening of the company finishes it; or the running user's own journal, or a copy or
// file it names, may have been changed by another user, so it is not used until the user
// vouches for it. The text names the journal, its owner, the files it names, and the way out
// (who finishes the change, and what the user or an administrator can do). While it stands,
// every change of the company is refused from its start (the company's write lock raises
// CompanyReadOnlyError): nothing runs on top of that change, and its journal is neither
// replaced nor removed.
String CompanyReadOnlyReason(const String& folder);
// While the company can only be looked at, the line the main menu and every report shown
// carry on their face: whose change stands unfinished, that the figures shown may still be
// put back as they were before it, and until when nothing can be changed ("" otherwise).
String CompanyReadOnlyNotice(const String& folder);

// What this process last saw of a company's files (coinfow.dat and the history files):
// ReadCompanySetup remembers it (the setup file as the read read it, the others as they
// stood before it); a write of this process under the company's lock brings it up to date
// when the lock is released, with each file as the write put it in place (not as a look by
// its path finds it then). The first write lock on a remembered folder compares it with the
// disk and refuses the write with CompanyChangedError when they differ (a file holding the
// same bytes as the one remembered is no change). A folder never read is not checked.
void RememberCompanyOnDisk(const String& folder);
// Drops what this process saw of a folder: a company is being made there anew.
void ForgetCompanyOnDisk(const String& folder);
// The folder just chosen for a new company: what it holds now (no setup file) and which
// folder it is are remembered in place of anything seen there before, so that the first
// write lock on its path refuses (CompanyChangedError) when another folder was moved or
// renamed to that path meanwhile, or a setup file was made in it. False when the folder
// holds a setup file already (no new company is made over it).
bool RememberNewCompanyFolder(const String& folder);
// True when this process last saw `folder` without a setup file (the folder chosen for a
// new company, RememberNewCompanyFolder): its first save makes the setup file anew.
bool CompanySeenWithoutSetupFile(const String& folder);
// The company's files now: coinfow.dat, layerhistory.dat, bhist.dat, bhist1.dat (each as the
// folder spells it, found from its kept listing, so that a name the folder lacks costs no walk
// of the folder) and the folder itself. Taken before a read, remembered once it succeeded.
class CompanyDiskState {
 public:
  // The folder opened by its path.
  explicit CompanyDiskState(const String& folder);
  // The folder held `held` (the company's lock's), named `folder`.
  CompanyDiskState(const String& folder, const HeldFolder& held);
  void Remember() const;
  std::vector<FileStamp> Files() const;
  const std::vector<KnownFile>& Known() const { return files_; }
  // The folder as the remembered states are keyed.
  const String& Key() const { return key_; }
  // The path of the `index`-th file as the folder spells it (the name as the program spells
  // it when absent; "" for the folder itself).
  String PathOf(std::size_t index) const;
  // The `index`-th file as a read of this process read it (`version`).
  void TakeRead(std::size_t index, const FileVersion& version);

 private:
  void Take(const HeldFolder& held);
  String folder_;
  String key_;
  std::vector<KnownFile> files_;
  std::vector<String> names_;
};
// True when the folder was read by this process and its files have changed since; with
// `now`, as that look found them.
bool CompanyChangedOnDisk(const String& folder);
bool CompanyChangedOnDisk(const CompanyDiskState& now);
// The files of `was` (in CompanyDiskState's order) that are not as `now` finds them, by the
// one rule (StillHolds: another file of the same bytes is no change), by index.
std::vector<std::size_t> CompanyFilesChanged(const std::vector<KnownFile>& was, const CompanyDiskState& now);
// The company's files as this process last read them (CompanyDiskState's, remembered by
// ReadCompanySetup and a write's release of the lock), or as they are now when it never
// read the folder. A screen's stamp holds them (TakeCompanyStamp).
std::vector<KnownFile> CompanyFilesAsRead(const String& folder);
// A read of this process read a company file whole (`version`): where the folder's remembered
// state holds that very file (the same identity) without its bytes' digest, it holds the digest
// from now on, so that another file of the same bytes put there later is no change.
void KnowCompanyFileBytes(const FileVersion& version);
// True when a whole read of the company file at `path` would tell KnowCompanyFileBytes
// something: the folder's remembered state holds a file at that name without its bytes. A
// read of a company this process never read (a report's of the companies it consolidates)
// digests nothing for it.
bool CompanyFileBytesWanted(const String& path);
// The name of the `index`-th stamp of CompanyDiskState ("coinfow.dat", ..., and the last
// "the company folder" itself), as a refused save names what changed.
String CompanyDiskStateName(std::size_t index);

// True when the file at `path` holds `bytes` already, read as every read of it reads it. A
// save leaves such a file as it stands rather than put another file of the same bytes in its
// place, which every other program that tells a file by its identity would take for a change;
// it is noted as the file the save put in place (FileVersionsSeen).
bool CompanyFileHoldsAlready(const String& path, const std::string& bytes);

class CompanyTransaction {
 public:
  // Begins a change of the company in `folder` (DiskDriveDefault when empty): takes the
  // company's lock, or raises CompanyBusyError ("<company>: " + kCompanyBusyMessage) when
  // another process is changing it, CompanyChangedError when another process changed it
  // after this one read it, CompanyLockError when the lock cannot be taken otherwise. With
  // `withHistoryBatch` a LayerHistoryBatch is opened.
  explicit CompanyTransaction(bool withHistoryBatch = false, const String& folder = String());
  ~CompanyTransaction();  // rolls back unless committed
  CompanyTransaction(const CompanyTransaction&) = delete;
  CompanyTransaction& operator=(const CompanyTransaction&) = delete;

  // Records files about to be written or created (once each): a copy of each existing
  // one is taken and the journal updated before this returns. Raises on failure (nothing
  // has been written then).
  void Protect(const std::vector<String>& paths);
  void Protect(const String& path) { Protect(std::vector<String>{path}); }
  // The three history files and coinfow.dat.
  void ProtectCompanyFiles();
  // Forgets a file of the company folder protected as one the change makes (none stood at its
  // name) that the change did not make after all: another program put a file at its name
  // first. Neither the rollback nor a recovery then removes what stands there. Raises when
  // the journal cannot be written again (the file is then still named in it).
  void ForgetMadeFile(const String& path);

  // The history batch opened with the transaction (nullptr without one).
  LayerHistoryBatch* History() { return history_ ? &*history_ : nullptr; }
  // Drops the history batch (what it had not committed is discarded).
  void CloseHistory() { history_.reset(); }

  // Run by Rollback after the files are back (restores the shared state).
  void OnRollback(std::function<void()> restore) { restore_ = std::move(restore); }

  // The commit point: marks the journal committed, then removes the copies and the
  // journal. Raises when the mark cannot be written (the transaction is still open and
  // rolls back). A copy or the journal that cannot be removed afterwards is left for the
  // next read of the company and does not fail the commit.
  void Commit();
  // Puts every protected file back as it was, then runs the restore function. True when
  // every file was put back; otherwise the journal and copies stay, for the next read of
  // the company to finish the undo. A second call does nothing.
  bool Rollback();
  bool Committed() const { return state_ == State::kCommitted; }

 private:
  enum class State { kOpen, kCommitted, kRolledBack };
  struct Entry {
    String name;            // as given
    String backup;          // the copy's path, "" when the file did not exist
    bool copied = true;     // false until the copy of a file outside the folder is taken
    bool journaled = true;  // false for a file made in another folder not held
    bool outside = false;   // a file of another folder
    String copyProof;       // outside: size and hash of its whole copy
    std::vector<String> written;  // outside: size and hash of each content written to it
    // outside: its folder, held from the moment it is protected, and the file's name there;
    // the copy is made, and the file put back or removed by a rollback, only in that folder.
    std::shared_ptr<HeldFolder> held;
    String heldName;
    // outside: the identity of that folder, in the journal so that a recovery tells it from
    // another folder moved or renamed to its path since.
    String folderIdentity;
    // outside: the file's path as the journal names it (JournalName of the folder held's
    // path, resolved once when it was protected, without any link).
    String journalName;
    // inside: its name in the company folder held, as the folder spells it.
    String ownName;
  };
  friend void AtomicWriteCompanyFile(const String& path, const std::string& bytes);
  friend void WriteCompanyFileAsChange(const String& folder, const String& path, const std::string& bytes);
  friend CompanyTransaction& ChangeWritingFile(const String& folder, const String& path,
                                               std::unique_ptr<CompanyTransaction>& made);
  friend CompanyTransaction* ProtectInOpenChange(const String& folder, const String& path);
  // The company folder, held since the lock was taken.
  const HeldFolder& Own() const;
  // Raises unless every folder the change holds is still the one its path names: a folder
  // renamed or replaced meanwhile would show the user files the change never wrote.
  void RefuseMovedFolders() const;
  Entry* OutsideEntry(const String& path);
  // Makes the protected file of another folder at `path` writable by its owner when it is
  // read-only (as a save of a file of the folder does): in its folder held, only the
  // running user's own file, never through a link at its name.
  void MakeOutsideFileWritable(const String& path);
  // Writes a file of another folder this transaction protects (false when it protects none
  // at `path`): the journal records what is written first.
  bool WriteOutsideFile(const String& path, const std::string& bytes);
  void WriteJournal(bool committed);
  void RemoveCopies();

  String folder_;
  std::unique_ptr<CompanyWriteLock> lock_;
  std::optional<LayerHistoryBatch> history_;
  std::vector<Entry> entries_;
  std::function<void()> restore_;
  bool journalWritten_ = false;
  String token_;  // names this change in the copies and temporary files of other folders
  State state_ = State::kOpen;
};

// Writes `bytes` as the new content of the company file `path` (AtomicWriteFile). A file of
// another folder that an open transaction protects is written as its recovery needs it: its
// journal records what is written first, and the temporary file is named for the change.
void AtomicWriteCompanyFile(const String& path, const std::string& bytes);

// Writes `bytes` as the new content of `path`, a file the company in `folder` names: a file
// of another folder as part of a change of the company (the one open for that folder, or
// one made for this write), so that a kill leaves nothing beside it that the company's next
// opening does not finish; a file of the folder itself as AtomicWriteCompanyFile does.
void WriteCompanyFileAsChange(const String& folder, const String& path, const std::string& bytes);

// The change of the company in `folder` (DiskDriveDefault when empty) that a write of `path`
// is part of, `path` protected in it: the change open for that folder, or, when none is, one
// made for this write and left in `made`, for the caller to commit once the file is written
// (undone when it goes uncommitted). Raises as the constructor and Protect do.
CompanyTransaction& ChangeWritingFile(const String& folder, const String& path,
                                      std::unique_ptr<CompanyTransaction>& made);
// The change of the company in `folder` (DiskDriveDefault when empty) open in this process,
// `path` protected in it; nullptr when none is open (nothing is protected then). Raises as
// Protect does.
CompanyTransaction* ProtectInOpenChange(const String& folder, const String& path);

// The company's lock held for one write of its files (re-entrant inside the process).
// While it lives the company folder locked is held open, and every file of the folder the
// program reads, writes or removes by its path is reached through the folder held
// (FilesThroughHeldFolder): the folder renamed, or replaced by a link, meanwhile steers
// nothing. The outermost one notes the files put in place while it lives (FileVersionsSeen)
// and brings the remembered state of the folder up to date with them when it goes, before the
// lock is released.
class CompanyWriteLock {
 public:
  CompanyWriteLock(std::unique_ptr<FolderLock> lock, String folder, bool outermost);
  ~CompanyWriteLock();
  CompanyWriteLock(const CompanyWriteLock&) = delete;
  CompanyWriteLock& operator=(const CompanyWriteLock&) = delete;
  // The folder locked, held open.
  const HeldFolder& Folder() const { return *held_; }

 private:
  std::unique_ptr<FolderLock> lock_;
  String folder_;
  bool outermost_;
  std::unique_ptr<HeldFolder> held_;
  std::unique_ptr<FilesThroughHeldFolder> through_;
  std::unique_ptr<FileVersionsSeen> written_;  // the outermost one's
};

// The company's lock for one write of its files (released when the returned object goes).
// Raises CompanyBusyError when another process is changing the company,
// CompanyChangedError when another process has changed it since this one read it, and
// CompanyLockError when the lock cannot be taken for any other reason: never returns
// without the lock, so that no write goes on unlocked.
std::unique_ptr<CompanyWriteLock> LockCompanyForWrite(const String& folder);

// Finishes or undoes a change a killed process left in `folder` (see above) and removes
// stray files of ours. Does nothing while this or another process holds the company's
// lock. The result fails (with a message naming the files) when a file could not be put back, or
// a file of another folder lies in no folder the change wrote in and the user, asked, did not have
// the change finished without it; the journal then stays for the next attempt. Files of other
// folders the journal cannot prove its change's own are left as they are and told once (a note of
// the result, which does not fail: the company's own files were recovered), and the journal goes.
FileResult RecoverCompanyFolder(const String& folder);

// What the recovery at an opening found in the company folder where no journal stood (one
// removed by hand, say): the copies of the user's own no journal names that hold other than
// their files, those that hold what their files hold, and the temporary files of ours. None
// of them is removed or told yet: that waits for the setup to be read, so that what the change
// may have left beside the inputs files the setup names is told with them
// (TellChangeWithoutJournal).
struct ChangeWithoutJournal {
  bool journalStood = false;  // a journal stood: its recovery told and removed what it left
  std::vector<String> unnamedCopies;
  std::vector<String> sameCopies;
  std::vector<String> temporaries;
};
// As RecoverCompanyFolder, with what stands in the company folder of a change no journal
// names left in `found` for TellChangeWithoutJournal.
FileResult RecoverCompanyFolder(const String& folder, ChangeWithoutJournal& found);
// The inputs files of other folders a setup file's bytes name (their paths), or why the setup
// reader refuses those bytes.
struct InputsFilesNamed {
  std::vector<String> paths;
  String problem;  // "" when the bytes were read whole
};
// Once the setup of the company in `folder` was read after RecoverCompanyFolder(folder,
// found): where no journal stood, names what an interrupted change whose journal is gone left
// in the company folder (`found`) and beside the inputs files the setup names in other folders
// (`inputsFiles`, their paths), and, where the company folder holds the user's own trusted copy
// of the setup that holds other than the setup (the setup as it was before that change, which
// may have named other inputs files: a save to another folder), beside those its bytes name
// (`inputsFilesOfSetup`, the setup reader's; a copy it refuses is named with why, and nothing
// it names is looked at): there only a copy of the user's own titled for this company
// folder, and the temporary files of ours named for the file (looked for when such a copy, or
// anything in `found`, stands), each in its folder reached as a change reaches it. With them it
// tells `historyAhead()` (what the layer history holds beyond the setup's closed periods, ""
// when nothing), and asks whether to remove them: nothing goes unless the user answers Yes (No
// is the default; nobody to ask is No). The copies that hold what their files hold go, told
// as gone where anything is told. Where nothing of the change is left but those and temporary
// files in the company folder, these go without a word, as nothing is lost.
// Does nothing while another process holds the company's lock or a journal stands.
FileResult TellChangeWithoutJournal(
    const String& folder, const ChangeWithoutJournal& found, const std::vector<String>& inputsFiles,
    const std::function<String()>& historyAhead,
    const std::function<InputsFilesNamed(const std::string& bytes, const String& file)>& inputsFilesOfSetup);

}  // namespace tw
