// Putting a file back as it was before a change, or finishing it: a file of the company
// folder, and a file of another folder reached without a link and shown to be the change's own.
#include <algorithm>
#include <optional>
#include <string>

#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "platform/basic/error.h"
#include "platform/fs/fs.h"

namespace tw::transaction_detail {

using files_detail::Trace;

void PutBackContent(const HeldFolder& dir, const String& name, const std::string& before, const String& temporary) {
  const std::optional<std::string> now = dir.ReadOwned(name, before.size());
  // The file keeps its permissions, as with every save of it.
  if (!now || *now != before) dir.Replace(name, before, temporary);
}

PutBack PutBackOwnFile(const HeldFolder& held, const String& name, const String& copyName, const String& shownFile,
                       const String& shownCopy) {
  const HeldEntry file = held.Look(name);
  if (file.exists && !file.owned) return PutBack::kFileNotOwn;
  if (!copyName.empty()) {
    const HeldEntry copy = held.Look(copyName);
    if (copy.exists && !copy.trusted) return PutBack::kCopyNotTrusted;
    if (copy.exists) {
      const std::optional<std::string> before = held.ReadTrusted(copyName, kCompanyCopyMaxBytes);
      if (!before) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + shownCopy);
      PutBackContent(held, name, *before, StrayTemporaryName(name));
    }
  } else if (file.exists && !held.RemoveOwned(name)) {
    RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + shownFile);
  }
  return PutBack::kDone;
}

bool UntouchedByTheChange(const HeldFolder& held, const String& name, const String& copy) {
  if (copy.empty()) return false;
  const String copyName = BaseName(copy);
  const HeldEntry copyEntry = held.Look(copyName);
  if (!copyEntry.exists) return true;
  if (!copyEntry.trusted) return false;
  const std::optional<std::string> before = held.ReadTrusted(copyName, kCompanyCopyMaxBytes);
  if (!before) return false;
  const std::optional<std::string> now = held.ReadRegular(name, before->size());
  return now && *now == *before;
}

Finished FinishOutsideFile(const JournalFile& f, bool committed, const String& folderIdentity,
                           const HeldFolder& company) {
  if (f.token.empty() || folderIdentity.empty()) return Finished::kLeft;  // a journal without proof
  HeldFolder dir;
  // A folder below the company folder is reached from the company folder held.
  switch (f.below.empty() ? dir.OpenWithoutLinks(ParentPath(f.path)) : dir.OpenBelow(company, f.below, ParentPath(f.path))) {
    case HeldFolder::Reach::kMissing:
      // Nothing of ours can be there; but a copy the journal proves taken, or one the change
      // may have been putting in place in the folder the journal names, lies where the folder
      // went, with what the change wrote beside it. So may the temporary file of a file the
      // change was making and had not yet put in place (not committed), as where another
      // folder stands at the path (FinishOutsideFileIn).
      if (!f.folderIdentity.empty() && (!f.copy.empty() || !committed)) return Finished::kCopyMissing;
      return !f.copyProof.empty() && !(committed && f.written.empty()) ? Finished::kCopyMissing : Finished::kDone;
    case HeldFolder::Reach::kRefused: return Finished::kLeft;
    case HeldFolder::Reach::kOpened: break;
  }
  return FinishOutsideFileIn(f, committed, folderIdentity, dir);
}

Finished FinishOutsideFileIn(const JournalFile& f, bool committed, const String& folderIdentity, const HeldFolder& dir) {
  if (f.token.empty() || folderIdentity.empty()) return Finished::kLeft;  // a journal without proof
  const String name = BaseName(f.path);
  const String temporary = TemporaryName(f.path, f.token);
  // A folder at the file's path that is not the one the journal names: moved or renamed there
  // since. Whatever it holds (a file of the same bytes too) proves nothing of the change.
  // Such a folder is never the one the change wrote in, whatever it holds: put back there from
  // a copy of that folder, it holds the change's copy and temporary files as they were copied,
  // while the change's own lie where the folder it wrote in went. Nothing there is put back
  // or removed.
  const bool elsewhere = !f.folderIdentity.empty() && dir.Identity() != f.folderIdentity;
  const String copyName = f.copy.empty() ? String() : BaseName(f.copy);
  const std::string title = CopyTitle(f.token, folderIdentity);
  if (elsewhere) {
    // Only a copy titled with this change's token for another company folder (the company
    // folder copied whole with it, to another file system) is left as it is, told.
    if (!copyName.empty() && dir.Look(copyName).trusted) {
      const std::optional<std::string> copy = dir.ReadTrusted(copyName, kOutsideCopyMaxBytes);
      const std::string anyFolder = CopyTitle(f.token, String());
      const std::string changeTitle = anyFolder.substr(0, anyFolder.size() - 2);  // up to the folder's identity
      if (copy && copy->compare(0, title.size(), title) != 0 && copy->compare(0, changeTitle.size(), changeTitle) == 0) {
        return Finished::kLeft;
      }
    }
    return Finished::kCopyMissing;
  }
  if (f.copy.empty()) {
    // A file the change made: the file stays as it is (a recovery removes nothing else of
    // another folder); the temporary file named with the change's token goes when it is the
    // running user's own (it is removed, not read).
    return dir.RemoveOwned(temporary) ? Finished::kDone : Finished::kCopyLeft;
  }
  const String copyTemporary = TemporaryName(f.copy, f.token);
  // A copy the change was killed while writing, under its temporary name: its own when it
  // begins with the change's first line (or is cut short within it). Anything else at that
  // name stays, and nothing is written through it.
  bool temporariesGone = true;
  const bool copyTemporaryStood = dir.Look(copyTemporary).exists;
  if (copyTemporaryStood) {
    const std::optional<std::string> half = dir.ReadTrusted(copyTemporary, kOutsideCopyMaxBytes + title.size());
    const bool ours = half && (half->size() < title.size() ? title.compare(0, half->size(), *half) == 0
                                                           : half->compare(0, title.size(), title) == 0);
    temporariesGone = ours && dir.RemoveTrusted(copyTemporary);
  }
  const HeldEntry copyEntry = dir.Look(copyName);
  if (!copyEntry.exists) {
    // Never put in place (killed while it was written: the journal holds no proof of it),
    // or already done with by an earlier recovery: the file then holds again what the copy
    // held (not committed) or what the change wrote (committed). A copy the journal proves
    // taken that is not there otherwise was finished by nobody: the folder at the file's
    // path is not the one the change wrote in (moved or renamed since), and nothing of it is
    // touched here.
    const bool proven = !f.copyProof.empty() && !(committed && f.written.empty());
    if (proven) {
      const std::optional<std::string> now = dir.ReadRegular(name, kOutsideCopyMaxBytes);
      const bool done = now && (committed ? std::find(f.written.begin(), f.written.end(), Proof(*now)) != f.written.end()
                                          : Proof(title + *now) == f.copyProof);
      if (!done) return Finished::kCopyMissing;
    }
    return temporariesGone ? Finished::kDone : Finished::kCopyLeft;
  }
  // A copy not shown to be this change's proves nothing, and is left as it is.
  const Finished notOurs = Finished::kLeft;
  if (!copyEntry.trusted) return notOurs;
  const std::optional<std::string> copy = dir.ReadTrusted(copyName, kOutsideCopyMaxBytes);
  if (!copy) return notOurs;  // a copy this process cannot read proves nothing
  if (copy->compare(0, title.size(), title) != 0) return notOurs;  // another's copy
  // The copy is this change's: so is the temporary file named with its token, when ours
  // (removed, not read, whoever else may write it).
  temporariesGone = dir.RemoveOwned(temporary) && temporariesGone;
  if (!f.copyProof.empty()) {
    if (Proof(*copy) != f.copyProof) return notOurs;
    if (!committed) {
      // The running user's own file, whatever its mode (a group that may write it, a file
      // creation mask of 000): the trusted copy and journal prove what this change wrote to
      // it, and only that is put back.
      const std::string before = copy->substr(title.size());
      const std::optional<std::string> now = dir.ReadOwned(name, kOutsideCopyMaxBytes);
      if (!now) {
        // Another user's file (a colleague saved it last) that still holds what the copy
        // holds was never written by the change (what it writes is the running user's):
        // only the change's copy and temporary file go. Anything else is left.
        const std::optional<std::string> theirs = dir.ReadRegular(name, kOutsideCopyMaxBytes);
        if (!theirs || *theirs != before || dir.Look(name).owned) return Finished::kLeft;
      } else if (*now != before) {
        // Put back only what this change wrote there.
        if (std::find(f.written.begin(), f.written.end(), Proof(*now)) == f.written.end()) return Finished::kLeft;
        if (!temporariesGone) return Finished::kLeft;
        PutBackContent(dir, name, before, temporary);
        Trace(" Company transaction: put back " + f.path);
      }
    }
  }
  // (Without the copy's proof the change was killed while the copy was put in place: the
  // file itself was not written yet.)
  if (!temporariesGone || !dir.RemoveTrusted(copyName)) return Finished::kCopyLeft;
  return Finished::kDone;
}

}  // namespace tw::transaction_detail
