// The transaction of a company change: the files it protects, its journal, its commit and
// its rollback, and the writes of company files that go through it.
#include "core/files/company_transaction.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/files/company_setup.h"
#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "core/files/outside_folder.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"

namespace tw {

using files_detail::Trace;
using namespace transaction_detail;

namespace {
// The transactions open in this process, innermost last: a write of a file of another
// folder records what it writes in the journal of the one that protects the file.
std::vector<CompanyTransaction*>& OpenTransactions() {
  static std::vector<CompanyTransaction*> open;
  return open;
}
}  // namespace

CompanyTransaction::CompanyTransaction(bool withHistoryBatch, const String& folder)
    : folder_(folder.empty() ? g.DiskDriveDefault : folder) {
  try {
    lock_ = AcquireForWrite(folder_);
  } catch (const CompanyBusyError&) {
    throw;
  } catch (const std::exception& e) {
    throw CompanyLockError(CompanyLockMessage(folder_.empty() ? String(".") : folder_, e));
  }
  if (withHistoryBatch) history_.emplace();
  OpenTransactions().push_back(this);
}

CompanyTransaction::~CompanyTransaction() {
  std::erase(OpenTransactions(), this);
  if (state_ != State::kOpen) return;
  try {
    Rollback();
  } catch (const std::exception& e) {
    Trace(String(" Company transaction: rollback failed: ") + e.what());
  }
}

void CompanyTransaction::Protect(const std::vector<String>& paths) {
  bool added = false;
  std::vector<size_t> copyAfterJournal;
  for (const String& path : paths) {
    bool known = false;
    for (const Entry& e : entries_) known = known || NamesEqualNoCase(e.name, path);
    if (known) continue;
    Entry entry;
    entry.name = path;
    bool outside = !InFolder(folder_, path);
    HeldEntry there;
    if (outside) {
      // Its folder is held from now to the end of the change, resolved once, here, as its read
      // reaches it (OpenFolderOfCompanyFile): from the company folder held when it lies below
      // it (no link followed), else from the root, following a link only where nobody else
      // could have put it there (the one rule for links). Everything of the file is read,
      // written and removed in it.
      const String native = ToNativePath(path);
      auto held = std::make_shared<HeldFolder>();
      const FolderOfFile at = OpenFolderOfCompanyFile(folder_, Own(), native, *held);
      const String& below = at.below;
      const String& resolved = at.resolved;
      if (at.reach == HeldFolder::Reach::kMissing) {
        RaiseError(kErrPathNotFound, ErrorText(kErrPathNotFound) + ": " + path);
      }
      if (at.reach != HeldFolder::Reach::kOpened) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + " is not written: " +
                                           (held->Refusal().empty() ? String("it names no folder of this machine")
                                                                    : held->Refusal()));
      }
      if (held->Identity() == Own().Identity()) {
        // The company folder itself, reached through a link: a file of the folder.
        outside = false;
      } else {
        // Only into the folder the file was read from (or last saved in): a folder another
        // user renamed to its name meanwhile is none of the change's.
        const String moved = FolderOfFileMoved(folder_, path, *held);
        if (!moved.empty()) {
          RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + " is not written: " + moved);
        }
        entry.folderIdentity = held->Identity();
        entry.held = std::move(held);
        entry.heldName = BaseName(native);
        entry.journalName = JournalName(folder_, below.empty() ? JoinPath(resolved, entry.heldName) : native);
        there = entry.held->Look(entry.heldName);
      }
    }
    entry.outside = outside;
    if (!outside) {
      // Named as the folder held spells it.
      const String found = Own().FindNoCase(BaseName(path));
      entry.ownName = found.empty() ? BaseName(path) : found;
      there = Own().Look(entry.ownName);
      // A folder at its name is no file of the company (the write refuses it).
      if (there.exists && !there.regular && !FileExists(path)) there = HeldEntry();
    }
    if (there.exists) {
      entry.backup = path + kTransactionBackupSuffix;
      if (outside) {
        // A file outside the folder is named in the journal, with the change's token,
        // before its copy is taken (a copy left there by an earlier change goes first).
        if (token_.empty()) token_ = NewToken();
        const String copyName = entry.heldName + kTransactionBackupSuffix;
        // Only a copy of the user's own goes; anything else there (another user's copy, of a
        // change of theirs) stays, and the file is not written.
        const HeldEntry stale = entry.held->Look(copyName);
        if (stale.exists && !stale.owned) {
          RaiseError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + entry.backup +
                         (stale.regular ? " belongs to " + TheUser(stale.user) : String(" is not a file")) +
                         ", so it is left as it is and " + path + " is not written");
        }
        if (stale.exists) entry.held->Remove(copyName, entry.backup);
        entry.copied = false;
        copyAfterJournal.push_back(entries_.size());
      } else {
        // Through a temporary name, writable by no other user whatever the user's file
        // creation mask: a recovery trusts no other copy. Read in the folder held (a link
        // to a file of the folder is read as its file).
        const String copyName = entry.ownName + kTransactionBackupSuffix;
        const std::string bytes =
            there.regular ? Own().Read(entry.ownName, kCompanyCopyMaxBytes, path) : ReadFileBytes(path);
        Own().WriteReplacing(copyName, bytes, StrayTemporaryName(copyName));
      }
    } else if (outside) {
      // A file made outside the folder is removed by a rollback of this process. The journal
      // names it with the change's token, through which it is written: a recovery removes
      // the temporary file so named, but not the file (nothing else outside the folder).
      if (token_.empty()) token_ = NewToken();
    }
    entries_.push_back(entry);
    added = true;
  }
  if (added) WriteJournal(false);
  if (copyAfterJournal.empty()) return;
  const String identity = Own().Identity();
  for (const size_t i : copyAfterJournal) {
    Entry& e = entries_[i];
    // Beginning with the line that tells a recovery it is this change's copy, written
    // through a temporary file named with the token and renamed, so that a kill leaves no
    // part of a copy at its name; writable by no other user, as a recovery trusts no
    // other copy.
    // The copy is taken for a write: a link at the name is refused as that write.
    const HeldEntry at = e.held->Look(e.heldName);
    if (at.exists && S_ISLNK(at.mode)) throw BasicError(kErrPathFileAccess, LinkAtKeptFileRefusal(e.name, at.user, true));
    const std::string copy = CopyTitle(token_, identity) + e.held->Read(e.heldName, kOutsideCopyMaxBytes, e.name);
    const String copyName = e.heldName + kTransactionBackupSuffix;
    e.held->WriteReplacing(copyName, copy, TemporaryName(copyName, token_));
    e.copyProof = Proof(copy);
    e.copied = true;
  }
  WriteJournal(false);
}

void CompanyTransaction::ProtectCompanyFiles() {
  std::vector<String> paths;
  for (const char* name : {kLayerHistoryFileName, kBhistFileName, kBhist1FileName, kCompanySetupFileName}) {
    // Found in the folder held, as the folder spells them.
    const String found = Own().FindNoCase(name);
    paths.push_back(JoinPath(folder_, found.empty() ? String(name) : found));
  }
  Protect(paths);
}

void CompanyTransaction::ForgetMadeFile(const String& path) {
  const auto made = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.outside && e.backup.empty() && NamesEqualNoCase(BaseName(e.name), BaseName(path));
  });
  if (made == entries_.end()) return;
  entries_.erase(made);
  if (journalWritten_) WriteJournal(false);
}

const HeldFolder& CompanyTransaction::Own() const { return lock_->Folder(); }

void CompanyTransaction::RefuseMovedFolders() const {
  auto refuse = [](const String& folder) {
    RaiseError(kErrPathFileAccess, "the folder " + folder +
                                       " was moved or replaced by another user or program while the change was made");
  };
  if (Own().Identity() != FolderIdentity(folder_)) refuse(WithoutTrailingSeparator(folder_));
  for (const Entry& e : entries_) {
    if (!e.outside || !e.held) continue;
    const String native = ToNativePath(e.name);
    if (native.empty() || e.held->Identity() != FolderIdentity(ParentPath(native))) refuse(ParentPath(e.name));
  }
}

CompanyTransaction::Entry* CompanyTransaction::OutsideEntry(const String& path) {
  if (state_ != State::kOpen) return nullptr;
  for (Entry& e : entries_) {
    if (e.outside && e.journaled && e.copied && SamePath(e.name, path)) return &e;
  }
  return nullptr;
}

void AtomicWriteCompanyFile(const String& path, const std::string& bytes) {
  for (auto it = OpenTransactions().rbegin(); it != OpenTransactions().rend(); ++it) {
    if ((*it)->WriteOutsideFile(path, bytes)) return;
  }
  AtomicWriteFile(path, bytes);
}

CompanyTransaction* ProtectInOpenChange(const String& folder, const String& path) {
  const String f = folder.empty() ? g.DiskDriveDefault : folder;
  for (auto it = OpenTransactions().rbegin(); it != OpenTransactions().rend(); ++it) {
    if ((*it)->state_ != CompanyTransaction::State::kOpen || !SamePath((*it)->folder_, f)) continue;
    (*it)->Protect(path);
    return *it;
  }
  return nullptr;
}

CompanyTransaction& ChangeWritingFile(const String& folder, const String& path,
                                      std::unique_ptr<CompanyTransaction>& made) {
  if (CompanyTransaction* open = ProtectInOpenChange(folder, path)) return *open;
  const String f = folder.empty() ? g.DiskDriveDefault : folder;
  made = std::make_unique<CompanyTransaction>(false, f);
  made->Protect(path);
  return *made;
}

bool CompanyFileHoldsAlready(const String& path, const std::string& bytes) {
  try {
    if (!FileExists(path)) return false;
    const FileVersionsSeen read;
    // A larger file raises: it is not the same.
    if (ReadFileBytes(path, bytes.size()) != bytes) return false;
    const FileVersion* found = read.Latest(path);
    if (found == nullptr) return false;
    FileVersion kept = *found;
    kept.putInPlace = true;
    NoteFileVersion(kept);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void WriteCompanyFileAsChange(const String& folder, const String& path, const std::string& bytes) {
  const String f = folder.empty() ? g.DiskDriveDefault : folder;
  if (InFolder(f, path)) {
    if (CompanyFileHoldsAlready(path, bytes)) return;
    // A read-only file is made writable first; under the caller's lock, in the folder held.
    if (FileExists(path) && IsReadOnly(path)) SetReadOnly(path, false);
    AtomicWriteCompanyFile(path, bytes);
    return;
  }
  std::unique_ptr<CompanyTransaction> made;
  ChangeWritingFile(f, path, made).MakeOutsideFileWritable(path);
  AtomicWriteCompanyFile(path, bytes);
  if (made) made->Commit();
}

void CompanyTransaction::MakeOutsideFileWritable(const String& path) {
  Entry* e = OutsideEntry(path);
  if (e == nullptr) return;
  const HeldEntry there = e->held->Look(e->heldName);
  if (there.regular && (there.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) e->held->SetWritable(e->heldName, true, path);
}

bool CompanyTransaction::WriteOutsideFile(const String& path, const std::string& bytes) {
  Entry* e = OutsideEntry(path);
  if (e == nullptr) return false;
  // What is written is in the journal before it reaches the file.
  const String proof = Proof(bytes);
  if (std::find(e->written.begin(), e->written.end(), proof) == e->written.end()) {
    e->written.push_back(proof);
    WriteJournal(false);
  }
  e->held->Replace(e->heldName, bytes, TemporaryName(path, token_), path);
  return true;
}

void CompanyTransaction::WriteJournal(bool committed) {
  std::vector<String> lines;
  for (const Entry& e : entries_) {
    if (!e.journaled) continue;
    const String name = e.outside ? e.journalName : e.ownName;
    lines.push_back(JournalLine(name, !e.backup.empty(), e.outside ? token_ : String(), e.copyProof, e.written,
                                e.outside ? e.folderIdentity : String()));
  }
  // Writable by no other user whatever the user's file creation mask: a recovery trusts
  // no other journal.
  Own().WriteReplacing(kTransactionJournalName, JournalText(committed, lines), StrayTemporaryName(kTransactionJournalName));
  journalWritten_ = true;
}

void CompanyTransaction::RemoveCopies() {
  for (const Entry& e : entries_) {
    if (e.backup.empty()) continue;
    try {
      const bool removed = e.outside ? e.held->RemoveTrusted(e.heldName + kTransactionBackupSuffix)
                                     : Own().RemoveTrusted(e.ownName + kTransactionBackupSuffix);
      if (!removed) Trace(" Company transaction: copy not removed: " + e.backup);
    } catch (const std::exception& ex) {
      Trace(" Company transaction: copy not removed: " + e.backup + " " + ex.what());
    }
  }
}

void CompanyTransaction::Commit() {
  if (state_ != State::kOpen) return;
  if (history_) {
    if (history_->Pending()) {
      const FileResult saved = history_->Commit();
      if (!saved.ok) throw std::runtime_error(saved.message);
    }
    history_.reset();
  }
  RefuseMovedFolders();
  // A second setup file put beside the company's since the setup was written (its name in
  // other letter case): the change that writes the setup is not kept, as its write would not
  // have been made had the file stood before it.
  const bool writesSetup = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.outside && NamesEqualNoCase(BaseName(e.name), kCompanySetupFileName);
  });
  if (writesSetup) {
    if (const String both = SetupFileSpellingsText(folder_, Own().SpellingsOf(kCompanySetupFileName));
        !both.empty()) {
      RaiseError(kErrPathFileAccess, both + " Another program may read another of them, so the change was not kept: "
                                            "keep the one that is the company's setup and remove or rename the "
                                            "others, then make the change again");
    }
  }
  if (journalWritten_) WriteJournal(true);  // the commit point
  state_ = State::kCommitted;
  RemoveCopies();
  if (journalWritten_ && !Own().RemoveTrusted(kTransactionJournalName)) {
    Trace(" Company transaction: journal not removed: " + JoinPath(folder_, kTransactionJournalName));
  }
  lock_.reset();
}

bool CompanyTransaction::Rollback() {
  if (state_ != State::kOpen) return true;
  // Its files are put back by renames that note nothing: what it put in place is not what
  // stands (the lock remembers the folder as it is left).
  NoteChangeUndone();
  history_.reset();
  bool ok = true;
  auto putBack = [this, &ok](const Entry& e) {
    try {
      if (!e.backup.empty()) {
        if (!e.copied) return;  // its copy was never taken, so it was never written
        if (e.outside) {
          // In the folder held since the file was protected, as a recovery puts it back: from
          // the change's own trusted copy, over the running user's own file, and only when
          // the file holds what the copy or this change wrote. Anything else is left, with
          // the journal, for the recovery to tell.
          JournalFile f;
          f.path = e.held->PathOf(e.heldName);
          f.copy = f.path + kTransactionBackupSuffix;
          f.outside = true;
          f.token = token_;
          f.copyProof = e.copyProof;
          f.written = e.written;
          f.folderIdentity = e.folderIdentity;
          if (FinishOutsideFileIn(f, false, Own().Identity(), *e.held) != Finished::kDone) {
            RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name +
                                               " holds what this change did not write, or it or its copy is not the "
                                               "user's own, so it was left as it is");
          }
          return;
        }
      } else if (e.outside) {
        // Made by this change, in the folder held since it was protected: removed only when
        // it is the running user's own and holds what the change wrote.
        const HeldEntry made = e.held->Look(e.heldName);
        if (!made.exists) return;
        const std::optional<std::string> now = e.held->ReadOwned(e.heldName, kOutsideCopyMaxBytes);
        if (!now || std::find(e.written.begin(), e.written.end(), Proof(*now)) == e.written.end()) return;
        if (!e.held->RemoveOwned(e.heldName)) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name);
        return;
      }
      // A file of the company folder, in the folder held, as a recovery puts it back. What is
      // not a file at the name of one the change would have made (a folder) is not its own.
      const HeldEntry now = Own().Look(e.ownName);
      if (e.backup.empty() && now.exists && !now.regular) return;
      const String copyName = e.backup.empty() ? String() : e.ownName + kTransactionBackupSuffix;
      const PutBack done = PutBackOwnFile(Own(), e.ownName, copyName, e.name, e.backup);
      // Another user's file (a colleague saved it last) that still holds what its copy holds
      // was never written by the change: there is nothing to put back.
      if (done == PutBack::kFileNotOwn && UntouchedByTheChange(Own(), e.ownName, copyName)) return;
      if (done != PutBack::kDone) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name +
                                           " or its copy belongs to another user or may be changed by one");
      }
    } catch (const std::exception& ex) {
      ok = false;
      Trace(" Company transaction: could not put back " + e.name + ": " + ex.what());
    }
  };
  // A file of another folder first, then the journal without it, as the recovery does.
  bool outsideJournaled = false;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (!it->outside) continue;
    putBack(*it);
    outsideJournaled = outsideJournaled || it->journaled;
  }
  if (ok && outsideJournaled && journalWritten_) {
    try {
      for (Entry& e : entries_) {
        if (!e.outside) continue;
        if (!e.backup.empty() && e.held && !e.held->RemoveTrusted(e.heldName + kTransactionBackupSuffix)) {
          RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.backup);
        }
        e.journaled = false;
      }
      WriteJournal(false);
    } catch (const std::exception& ex) {
      ok = false;
      Trace(String(" Company transaction: journal not written again: ") + ex.what());
    }
  }
  if (ok) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (!it->outside) putBack(*it);
    }
  }
  if (ok) {
    RemoveCopies();
    if (journalWritten_ && !Own().RemoveTrusted(kTransactionJournalName)) {
      Trace(" Company transaction: journal not removed: " + JoinPath(folder_, kTransactionJournalName));
    }
  }
  state_ = State::kRolledBack;
  if (restore_) restore_();
  lock_.reset();
  return ok;
}

}  // namespace tw
