// The recovery at a company's opening: finishes or puts back the change a killed process
// left in the folder, tells what it left as it is, and removes stray files of ours.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <tuple>

#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"

namespace tw {

using files_detail::Trace;
using namespace transaction_detail;

namespace {

// Puts the files a journal names back (not committed) or finishes the change (committed):
// the files of other folders first, each only when the journal proves it the change's own
// (FinishOutsideFile; the others are added to `left`), then the journal written again
// without them (naming what was left, so that a recovery killed afterwards still tells it),
// then the folder's own files; the caller removes the journal once it has told what was
// left. A file of another folder the change
// may have written but which is left as it is keeps the folder's own files as the change
// left them too (added to `kept`): the company and that file are never half put back. False,
// with the files not put back in `notRestored`, when a file could not be put back; the
// journal then stays for the next attempt. So it does, with nothing put back or removed,
// when the folder at the path of a file of another folder is not the one the change wrote in
// (not the one the journal names, or the copy the journal proves taken is not beside the
// file: `copiesNotFound`, each "<file> (its copy <copy>)").
bool PutBackJournalFiles(const String& folder, const String& journalPath, const HeldFolder& held, const Journal& journal,
                         std::vector<String>& left, std::vector<String>& kept, std::vector<String>& distrusted,
                         String& notRestored, std::vector<String>& copiesNotFound) {
  const bool committed = journal.committed;
  auto failed = [&notRestored](const String& path, const std::exception& e) {
    notRestored += (notRestored.empty() ? "" : ", ") + path;
    Trace(" Company transaction: could not put back " + path + ": " + e.what());
  };
  Trace(committed ? " Company transaction committed in " + folder + ": removing its copies"
                  : " Company transaction interrupted in " + folder + ": putting the files back");
  left = journal.left;
  kept = journal.kept;
  const String identity = held.Identity();
  std::vector<String> newlyLeft;
  bool keepOwnFiles = false;
  bool anyOutside = false;
  for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) {
    if (!it->outside) continue;
    anyOutside = true;
    try {
      const Finished finished = FinishOutsideFile(*it, committed, identity, held);
      if (finished == Finished::kCopyMissing) {
        copiesNotFound.insert(copiesNotFound.begin(),
                              it->path + (it->copy.empty() ? String(" (a file the change made)")
                                                           : " (its copy " + it->copy + ")"));
        continue;
      }
      if (finished != Finished::kDone) newlyLeft.insert(newlyLeft.begin(), it->path);
      if (finished == Finished::kLeft && !committed && !it->copy.empty() && !it->written.empty()) keepOwnFiles = true;
    } catch (const std::exception& e) {
      failed(it->path, e);
    }
  }
  if (!notRestored.empty() || !copiesNotFound.empty()) return false;
  left.insert(left.end(), newlyLeft.begin(), newlyLeft.end());
  std::vector<String> insideEntries;
  std::vector<JournalFile> inside;
  for (const JournalFile& f : journal.files) {
    if (f.outside) continue;
    if (keepOwnFiles) {
      kept.push_back(f.path);
    } else {
      insideEntries.push_back(f.entry);
      inside.push_back(f);
    }
  }
  // The setup put back below may no longer name the file of another folder: a recovery
  // killed after this point goes on without it.
  if (anyOutside) {
    const String journalName = BaseName(journalPath);
    held.WriteReplacing(journalName, JournalText(committed, insideEntries, left, kept), StrayTemporaryName(journalName));
  }
  // The folder's own files, in the folder held: a copy is used only when it is trusted
  // (HeldEntry::trusted), and a file is replaced or removed only when it is the running
  // user's own. Anything else is left as it is (added to `distrusted`).
  auto distrust = [&distrusted](const String& path) {
    if (std::find(distrusted.begin(), distrusted.end(), path) == distrusted.end()) distrusted.push_back(path);
  };
  for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
    if (committed) continue;
    try {
      switch (PutBackOwnFile(held, BaseName(it->path), it->copy.empty() ? String() : BaseName(it->copy), it->path,
                             it->copy)) {
        case PutBack::kDone: break;
        case PutBack::kFileNotOwn:
          // Another user's file (a colleague saved it last in a shared folder): the change
          // never wrote it when it holds what its trusted copy holds, and then there is
          // nothing to put back or to tell. Anything else is left as it is and told.
          if (!UntouchedByTheChange(held, BaseName(it->path), it->copy)) distrust(it->path);
          break;
        case PutBack::kCopyNotTrusted: distrust(it->copy); break;
      }
    } catch (const std::exception& e) {
      failed(it->path, e);
    }
  }
  if (!notRestored.empty()) return false;
  for (const JournalFile& f : journal.files) {
    if (f.outside || f.copy.empty() || std::find(distrusted.begin(), distrusted.end(), f.copy) != distrusted.end()) {
      continue;
    }
    // A committed change's copies are its own and of no further use, whoever may write them.
    if (!(committed ? held.RemoveOwned(BaseName(f.copy)) : held.RemoveTrusted(BaseName(f.copy)))) distrust(f.copy);
  }
  return true;  // the journal goes once what was left has been told
}

// True the first time a journal not used (another user's) is met in this process (a
// journal made anew at a number its file system gives again is another one).
bool ToldOnce(const HeldEntry& journal) {
  static std::set<std::tuple<std::uint64_t, std::uint64_t, std::int64_t>> told;
  return told.emplace(journal.device, journal.inode, journal.changedNs).second;
}

// Removes the stray files of ours in the folder held: only the running user's own (another
// user's stay). A copy the recovery did not put back (`kept`) stays: it may be all that is
// left of a file. So does a copy of the user's own that the journal just finished did not
// name (`named`: the copies of the files it names, or left as the change left them) and that
// holds other than its file (its journal removed by hand, say): it may be all that is left of
// the file as it was before a change; such copies are returned, to be told. A copy that holds
// what its file holds (a change ended before its journal named it) loses nothing and goes.
std::vector<String> RemoveStrayFiles(const String& folder, const HeldFolder& held, const std::vector<String>& kept,
                                     const std::vector<String>& named) {
  std::vector<String> unnamedCopies;
  const auto among = [](const std::vector<String>& paths, const String& name) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const String& path) { return NamesEqualNoCase(BaseName(path), name); });
  };
  for (const String& name : held.Names()) {
    if (!IsStrayName(name)) continue;
    const HeldEntry entry = held.Look(name);
    if (!entry.regular) continue;
    if (among(kept, name)) continue;
    if (IsCopyName(name) && entry.owned && !among(named, name)) {
      const String file = name.substr(0, UCase(name).rfind(UCase(kTransactionBackupSuffix)));
      const auto copy = held.ReadRegular(name, kCompanyCopyMaxBytes);
      const auto now = held.ReadRegular(file, kCompanyCopyMaxBytes);
      if (!copy || !now || *copy != *now) {
        unnamedCopies.push_back(JoinPath(folder, name));
        continue;
      }
    }
    if (held.RemoveOwned(name)) {
      Trace(" Stray file removed: " + JoinPath(folder, name));
    } else {
      Trace(" Stray file not removed: " + JoinPath(folder, name));
    }
  }
  std::sort(unnamedCopies.begin(), unnamedCopies.end());
  return unnamedCopies;
}

}  // namespace

FileResult RecoverCompanyFolder(const String& folder) {
  FileResult result;
  try {
    if (folder.empty() || !FolderExists(folder) || FolderLock::HeldHere(folder)) return result;
    bool anything = false;
    // Whatever lies at the journal's name (a folder there too is told), and stray files.
    try {
      for (const FolderEntry& e : ListFolder(folder, EntryKind::kAny)) {
        anything = anything || NamesEqualNoCase(e.name, kTransactionJournalName) || (!e.isFolder && IsStrayName(e.name));
      }
    } catch (const BasicError&) {
      // A folder the user may write and pass through but not list (02730): only the journal's
      // own name can be looked at, and no stray file can be found to be removed.
      anything = PathExists(JoinPath(folder, kTransactionJournalName));
    }
    if (!anything) return result;
    auto lock = FolderLock::TryAcquire(folder);
    if (!lock) return result;  // another process is changing the company: its files are live

    // Everything below is found, read, written and removed in the folder held: the folder
    // locked.
    const HeldFolder held = HeldFolder::Duplicate(lock->Descriptor(), WithoutTrailingSeparator(folder));
    const bool opened = held.IsOpen();
    if (!opened) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + folder);
    const StandingJournal standing = StandingJournalIn(folder, held);
    const String journalPath = standing.path.empty() ? JoinPath(folder, kTransactionJournalName) : standing.path;
    result.file = journalPath;
    std::vector<String> distrustedCopies;
    std::vector<String> namedCopies;
    if (standing.kind != StandingJournal::Kind::kNone) {
      switch (standing.kind) {
        case StandingJournal::Kind::kLookOnly:
          // Nothing of it is used and nothing of ours is removed (the copies may be another
          // user's, or all that is left of a file); the company opens to be looked at only
          // (CompanyReadOnlyReason), and this is told once.
          if (ToldOnce(standing.entry)) files_detail::Tell(result, standing.reason, "Company Files");
          return result;
        case StandingJournal::Kind::kDamaged:
          files_detail::Fail(result, standing.reason, "Company Files");
          return result;
        case StandingJournal::Kind::kNone:
        case StandingJournal::Kind::kOwn: break;
      }
      const Journal& journal = standing.journal;
      std::vector<String> left;
      std::vector<String> kept;
      std::vector<String> distrusted;
      String notRestored;
      std::vector<String> copiesNotFound;
      if (!PutBackJournalFiles(folder, journalPath, held, journal, left, kept, distrusted, notRestored,
                               copiesNotFound)) {
        if (!copiesNotFound.empty()) {
          String files;
          for (const String& f : copiesNotFound) files += (files.empty() ? "" : ", ") + f;
          files_detail::Fail(result,
                             "A change of the company in " + folder + " was interrupted, and its journal " +
                                 journalPath + " names files of other folders whose folder is not the one the change "
                                 "wrote in, or whose copies, taken by the change, are not beside them: " + files +
                                 ". The folder at such a path was moved or renamed since, and the file the change "
                                 "wrote lies where that folder is now, with its copy. So that nothing is lost, nothing was put back or "
                                 "removed, and the journal stays. Put the folder back where it was and open the "
                                 "company again: the change is then finished there (the file put back as it was "
                                 "before the change, or, where the change was complete, its copy removed).",
                             "Company Files");
          return result;
        }
        files_detail::Fail(result,
                           "A change of the company in " + folder +
                               " was interrupted and these files could not be put back as they were: " + notRestored +
                               ". They will be put back the next time the company is opened.",
                           "Company Files");
        return result;
      }
      distrustedCopies = distrusted;
      for (const JournalFile& f : journal.files) {
        if (!f.outside) namedCopies.push_back(f.path + kTransactionBackupSuffix);
      }
      for (const String& f : journal.kept) namedCopies.push_back(f + kTransactionBackupSuffix);
      if (!left.empty() || !kept.empty() || !distrusted.empty()) {
        auto list = [](const std::vector<String>& paths) {
          String files;
          for (const String& f : paths) files += (files.empty() ? "" : ", ") + f;
          return files;
        };
        String told = "The company folder " + folder + " held a change that was interrupted.";
        if (!left.empty() || !kept.empty()) {
          told += " Its journal " + journalPath + " names files of other folders that it cannot show to be its own change: " +
                  list(left) + ". They were left as they are.";
        }
        if (!kept.empty()) {
          told += " So that the company stays together with them, its own files were also left as the change left "
                  "them: " + list(kept) + ".";
        }
        if (!distrusted.empty()) {
          told += " These files of the company, or copies of them, belong to another user or may be changed by one, "
                  "so they were neither used nor changed: " + list(distrusted) + ".";
        }
        files_detail::Tell(result, told, "Company Files");
      }
      // Only now: a recovery killed before this tells at the next opening.
      if (!held.RemoveTrusted(BaseName(journalPath))) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + journalPath);
      }
    }
    const std::vector<String> unnamed = RemoveStrayFiles(folder, held, distrustedCopies, namedCopies);
    if (!unnamed.empty()) {
      String copies;
      for (const String& f : unnamed) copies += (copies.empty() ? "" : ", ") + f;
      files_detail::Tell(result,
                         "The company folder " + folder + " holds copies of its files that no journal of a change names: " +
                             copies + ". They were left as they are: each may be all that is left of its file as it "
                             "was before a change that was interrupted. Put one back over its file, or remove it, by "
                             "hand.",
                         "Company Files");
    }
  } catch (const std::exception& e) {
    files_detail::Fail(result,
                       "An interrupted change of the company in " + folder +
                           " could not be finished: " + files_detail::ErrorDescription(e) + ".",
                       "Company Files");
  }
  return result;
}

}  // namespace tw
