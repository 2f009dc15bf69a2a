// Helpers the rooms of a company change share (the journal, its standing, putting files
// back, the lock, the transaction, the recovery): not for other folders.
#pragma once
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/files/company_transaction.h"
#include "platform/basic/types.h"
#include "platform/fs/held_folder.h"

namespace tw::transaction_detail {

// --- The journal's format (company_journal.cpp) ---------------------------------------------

inline constexpr const char* kJournalTitle = "Tarnwick company transaction";
inline constexpr const char* kCommittedKey = "committed:";
inline constexpr const char* kFileKey = "file:";
inline constexpr const char* kLeftKey = "left:";
inline constexpr const char* kKeptKey = "kept:";
inline constexpr const char* kWithoutKey = "without:";

// What a journal read from disk may cost: a change names a handful of files.
inline constexpr std::size_t kJournalMaxBytes = 1 << 20;
// What the copy of a file of another folder may cost (an inputs file is at most 1 MiB).
inline constexpr std::size_t kOutsideCopyMaxBytes = 2u << 20;
// What the copy of a file of the company folder may cost (far more than any company has).
inline constexpr std::size_t kCompanyCopyMaxBytes = 256u << 20;

// `folder` without the separators it may end with (a root stays as it is).
String WithoutTrailingSeparator(String folder);
// True when `path` names a file of `folder` itself (of the current folder when `folder` is
// empty), not of a folder below it.
bool InFolder(const String& folder, const String& path);
// A file's name as the journal keeps it: its bare name when it lies in the company
// folder, its path from the company folder ("sub/in/x.prn") when it lies below it (so that
// a folder moved after a crash still recovers, or names what it cannot), else its whole path.
String JournalName(const String& folder, const String& path);
// "<size>:<hash>" of some bytes (FNV-1a, 64 bits): tells the change's own bytes from others'.
String Proof(const std::string& bytes);
// The token of a change: 16 hexadecimal digits.
String NewToken();
// The first line of the copy a change takes of a file of another folder.
std::string CopyTitle(const String& token, const String& folderIdentity);
// The token of the change whose copy of a file of another folder `copy` (its bytes) is, when
// its first line names the company folder of identity `folderIdentity`; "" otherwise.
String CopyTokenFor(const std::string& copy, const String& folderIdentity);
// True when `name` is a temporary file named with a change's token for the file `fileName`
// of the same folder (TemporaryName), whichever change's.
bool IsTemporaryOfFile(const String& name, const String& fileName);
// The temporary file through which the change writes (or puts back) a file of another
// folder: named with the change's token, so that a recovery knows it as the change's own.
String TemporaryName(const String& path, const String& token);
// A temporary name in the company folder that a recovery removes as a stray one:
// ".<name>.tw-XXXXXX".
String StrayTemporaryName(const String& name);

// One file of a journal: the file and its copy ("" when the change created the file).
struct JournalFile {
  String path;
  String copy;           // "" for a file the change made
  bool outside = false;  // a file kept outside the company folder
  String below;          // outside: its folder's path from the company folder, when below it
  String token;          // outside: the change's token ("" in a journal of an older version)
  String copyProof;      // outside: the whole copy's proof, once taken
  std::vector<String> written;  // outside: the proofs of what the change wrote to the file
  String folderIdentity;  // outside: "<device>:<inode>" of the folder the change wrote the file
                          // in ("" in a journal of an older version)
  String entry;          // the line's text after "file:"
  size_t line = 0;       // its line number in the journal
};

// The journal's line of a file: "<name>|<copy>", for a file of another folder followed by
// "|<token>|<copy's proof>|<proofs written, comma-separated>|<its folder's identity>".
String JournalLine(const String& name, bool copied, const String& token, const String& copyProof,
                   const std::vector<String>& written, const String& folderIdentity);
// The file a journal line "file:<name>|<copy>[|<token>|<proof>|<proofs>[|<folder>]]" names
// (a line of an older version names no folder identity), checked: a
// journal names only files of the company folder, each with no copy or with its own copy
// "<name>.twbak", and files outside it (an inputs file kept in another folder) only by their
// whole path and with their own copy beside them. Anything else is a reason to refuse the
// journal (the text returned).
String CheckJournalFile(const String& folder, const String& rest, JournalFile& out);
// The journal's text: its title, the committed mark and one line per file; then the files
// a recovery left as they were, and the files of other folders it was asked to finish the
// change without (each with what it should hold), to be told.
std::string JournalText(bool committed, const std::vector<String>& entries, const std::vector<String>& left = {},
                        const std::vector<String>& kept = {}, const std::vector<String>& without = {});
// A copy of a change (".twbak", and the numbered ones of older versions).
bool IsCopyName(const String& name);
// A copy of a change, or the temporary file of an atomic replace (".<name>.tw-XXXXXX").
bool IsStrayName(const String& name);

// A journal read and checked whole: nothing is put back, removed or copied before.
struct Journal {
  bool committed = false;
  std::vector<JournalFile> files;
  // Written by a recovery that went on: files of other folders it left as they were
  // ("left:") and, with them, files of the folder it left as the change had left them
  // ("kept:"), to be told by the recovery that finishes.
  std::vector<String> left;
  std::vector<String> kept;
  // Files of other folders whose folder was not where the change wrote them, which the user
  // asked the recovery to finish the change without ("without:"), each told with what it
  // should hold.
  std::vector<String> without;
};

// Reads the journal of `folder`; the reason to refuse it ("" when it can be used).
String ReadJournal(const String& folder, const String& journalPath, const HeldFolder& held, Journal& journal);

// --- What stands at the journal's name (company_journal_standing.cpp) ------------------------

// What stands at the journal's name of a company folder held, and what the company can be
// while it stands.
struct StandingJournal {
  enum class Kind {
    kNone,       // nothing: the company can be changed
    kOwn,        // the running user's journal, read (`journal`): the next opening finishes it
    kLookOnly,   // the company can only be looked at (`reason`), until the way out it names is taken
    kDamaged,    // the running user's journal, which cannot be used (`reason`): not opened
  };
  Kind kind = Kind::kNone;
  String path;       // the journal's path
  HeldEntry entry;   // what lies there
  Journal journal;   // kOwn, and a change of the user's own blocked (kLookOnly)
  String reason;     // kLookOnly, kDamaged: why, and the way out
  String notice;     // kLookOnly, kDamaged: what the main menu and the reports say on their face
};

// The one reading of what stands at the journal's name in the company folder `folder` held
// as `held`: for the recovery at opening and for every change's check.
StandingJournal StandingJournalIn(const String& folder, const HeldFolder& held);

// --- Putting a file back (company_put_back.cpp) ----------------------------------------------

// Puts `before` back as the content of `name` in the folder held, unless it holds it already:
// written to `temporary` and renamed over it, no link followed. Raises when it cannot.
void PutBackContent(const HeldFolder& dir, const String& name, const std::string& before, const String& temporary);

// How a file of the company folder was put back.
enum class PutBack {
  kDone,             // as it was before the change (a file the change made removed)
  kFileNotOwn,       // left as it is: another user's file is there
  kCopyNotTrusted,   // left as it is: its copy is another user's, or another user may write it
};

// Puts the file `name` of the company folder held back as it was before the change, from its
// copy `copyName` ("" for a file the change made, which is removed): the one way a rollback
// and a recovery put a file of the folder back. A copy is used only when it is trusted
// (HeldEntry::trusted), and a file is replaced or removed only when it is the running user's
// own; anything else is left as it is (told by the result). A copy already gone means the
// file was put back by an earlier attempt. Raises when the file could not be put back.
PutBack PutBackOwnFile(const HeldFolder& held, const String& name, const String& copyName, const String& shownFile,
                       const String& shownCopy);
// True when the file `name` of the folder held holds exactly what the change's own copy
// `copy` (trusted) holds, so the change did not write it; or when that copy is gone, which
// only an earlier recovery that was done with the file does.
bool UntouchedByTheChange(const HeldFolder& held, const String& name, const String& copy);

// How a recovery finished a file of another folder.
enum class Finished {
  kDone,      // as the change's end (committed) or start (not committed) wants it, nothing of ours left
  kLeft,      // not shown to be the change's own, or not reachable safely: nothing touched
  kCopyLeft,  // as the change wants it, but its copy or temporary file could not be removed
  kCopyMissing,  // not finished: the folder at the file's path is not the one the change wrote
                 // in (none there, or another than the journal names with nothing of the change
                 // in it, or the copy the journal proves taken is not beside the file): moved or
                 // renamed since; nothing touched
};

// Finishes what the change recorded in `f`, a file of another folder. The folder is reached
// from the root one folder at a time without following a link, and held: every read, write,
// rename and removal is made in the folder held, so a folder on the way renamed or replaced
// by a link meanwhile steers nothing. A copy, temporary file or file is trusted only when it
// is a regular file with one name that the running user owns and no other user may write;
// the copy must be this folder's copy of this change (its first line) and whole (its proof),
// and the file, to be put back, must be the running user's own (whatever its mode) and hold
// what the change wrote. Where the journal names the identity of the folder the change wrote
// in and no folder is at the path, or one that is not that one and holds neither the copy
// nor its temporary file, the change may have left its copy where that folder is now: nothing
// is touched and the file with its copy is named (kCopyMissing). Raises only when the file
// could not be put back.
Finished FinishOutsideFile(const JournalFile& f, bool committed, const String& folderIdentity,
                           const HeldFolder& company);
// The same in the folder `dir` of the file, held: the one way a recovery and a rollback put
// a file of another folder back (or finish it).
Finished FinishOutsideFileIn(const JournalFile& f, bool committed, const String& folderIdentity, const HeldFolder& dir);

// --- The company's lock (company_lock.cpp) ---------------------------------------------------

// Why the company's lock could not be taken, naming the folder.
String CompanyLockMessage(const String& folder, const std::exception& e);
// The folder a write lock of this process holds for the path `folder`, nullptr when none does.
const HeldFolder* HeldFolderOfLock(const String& folder);
// Takes the lock of a company folder for a write; the outermost lock of this process
// first checks that no other user's interrupted change stands in the folder (nothing runs
// on top of it, and its journal is never replaced or removed) and that the folder is still
// what this process read.
std::unique_ptr<CompanyWriteLock> AcquireForWrite(const String& folder);

}  // namespace tw::transaction_detail
