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
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"

namespace tw {

using files_detail::Trace;
using namespace transaction_detail;

namespace {

// "<size> bytes" of a proof "<size>:<hash>".
String ProofSize(const String& proof) { return proof.substr(0, proof.find(':')) + " bytes"; }

// What the file of another folder `f` should hold, wherever its folder is now, once the change
// the journal names was finished without it (`committed`: the change was complete), and what
// of the change may lie beside it: told to the user, who alone can reach that folder now.
// The temporary file in which the change wrote the new content of the file of another folder
// `f` before putting it in place: where the change was interrupted before that, what it
// wrote (figures typed, say) lives there alone, a hidden file beside the file.
String OutsideTemporary(const JournalFile& f) { return JoinPath(ParentPath(f.path), TemporaryName(f.path, f.token)); }

String WithoutFileText(const JournalFile& f, bool committed) {
  if (f.copy.empty()) {
    const String temporary = OutsideTemporary(f);
    if (!committed || f.written.empty()) {
      return f.path + " was being made by the change, which was not complete: it was not there before the change, "
                      "so it and " + temporary + ", where they lie, can be removed";
    }
    return f.path + " was made by the change, which was complete: it should hold what the change wrote (" +
           ProofSize(f.written.back()) + "); " + temporary + ", where it lies beside it, can be removed";
  }
  if (f.written.empty()) {
    return f.path + " was not written by the change, so it holds what it held before; its copy " + f.copy +
           ", where it lies beside it, can be removed";
  }
  if (committed) {
    return f.path + " should hold what the change wrote (" + ProofSize(f.written.back()) + "); its copy " + f.copy +
           " holds it as it was before the change and can be removed";
  }
  return f.path + " should hold what it held before the change, which its copy " + f.copy +
         " holds below its first line: copy that over it, then remove the copy; what the change was writing to it, "
         "if it was not yet put in place, is in " + OutsideTemporary(f) + ", where it lies beside it";
}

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
// With `finishWithout` (the user asked for it, the folder cannot come back) such a file is
// neither put back nor blocks the rest: it is added to `without`, told with what it should
// hold (WithoutFileText), and the change is finished in the company folder and in every
// other folder that is where the change wrote in.
bool PutBackJournalFiles(const String& folder, const String& journalPath, const HeldFolder& held, const Journal& journal,
                         bool finishWithout, std::vector<String>& left, std::vector<String>& kept,
                         std::vector<String>& without, std::vector<String>& distrusted, String& notRestored,
                         std::vector<String>& copiesNotFound) {
  const bool committed = journal.committed;
  auto failed = [&notRestored](const String& path, const std::exception& e) {
    notRestored += (notRestored.empty() ? "" : ", ") + path;
    Trace(" Company transaction: could not put back " + path + ": " + e.what());
  };
  Trace(committed ? " Company transaction committed in " + folder + ": removing its copies"
                  : " Company transaction interrupted in " + folder + ": putting the files back");
  left = journal.left;
  kept = journal.kept;
  without = journal.without;
  const String identity = held.Identity();
  std::vector<String> newlyLeft;
  std::vector<String> newlyWithout;
  bool keepOwnFiles = false;
  bool anyOutside = false;
  for (auto it = journal.files.rbegin(); it != journal.files.rend(); ++it) {
    if (!it->outside) continue;
    anyOutside = true;
    try {
      const Finished finished = FinishOutsideFile(*it, committed, identity, held);
      if (finished == Finished::kCopyMissing && finishWithout) {
        newlyWithout.insert(newlyWithout.begin(), WithoutFileText(*it, committed));
        continue;
      }
      if (finished == Finished::kCopyMissing) {
        // What the change wrote before putting it in place lies in its temporary file there.
        copiesNotFound.insert(copiesNotFound.begin(),
                              it->path + (it->copy.empty() ? String(" (a file the change made")
                                                           : " (its copy " + it->copy) +
                                  "; what the change was writing, if not yet put in place, in " +
                                  OutsideTemporary(*it) + ")");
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
  without.insert(without.end(), newlyWithout.begin(), newlyWithout.end());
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
    held.WriteReplacing(journalName, JournalText(committed, insideEntries, left, kept, without),
                        StrayTemporaryName(journalName));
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

// Asks whether the interrupted change in `folder`, whose journal names files of other folders
// whose folder is not where the change wrote them (`copiesNotFound`, each "<file> (its copy
// <copy>)"), is to be finished without them: true when the user answers Yes. Otherwise the
// result fails naming the files, both ways out and what each does (shown when nobody was
// asked: no user interface), and nothing is put back or removed.
bool FinishWithoutFolders(FileResult& result, const String& folder, const String& journalPath, bool committed,
                          const std::vector<String>& copiesNotFound) {
  String files;
  for (const String& f : copiesNotFound) files += (files.empty() ? "" : ", ") + f;
  const String found =
      "A change of the company in " + folder + " was interrupted, and its journal " + journalPath +
      " names files of other folders whose folder is not the one the change wrote in, or whose copies, taken by the "
      "change, are not beside them: " + files + ". The folder at such a path was moved, renamed or removed since, "
      "and the file the change wrote lies where that folder is now, if anywhere, with its copy.";
  const String back =
      "If the folder can come back, put it back where it was and open the company again: the change is then finished "
      "there (the file put back as it was before the change, or, where the change was complete, its copy removed).";
  const String without =
      String(committed ? "the change was complete, so the company's own files keep it and their copies are removed"
                       : "the company's own files are put back as they were before the change") +
      ", the journal is removed, nothing at those files' paths is touched, and you are told what each of them "
      "should hold.";
  int answer = vbNo;
  bool asked = false;
  try {
    answer = MsgBox(found + " So that nothing is lost, nothing was put back or removed yet.\n\n" + back +
                        "\n\nIf it cannot come back, the change can be finished without those files: " + without +
                        "\n\nFinish the change without those files now? (No leaves everything as it is.)",
                    vbYesNo | vbExclamation | vbDefaultButton2, "Company Files");
    asked = true;
  } catch (const NoDialogServiceError&) {
    // Nobody to ask (a batch without dialogs): nothing is finished without the user.
  }
  if (answer == vbYes) return true;
  const String refused = found + " So that nothing is lost, nothing was put back or removed, and the journal stays. " +
                         back + " If it cannot come back, open the company again and answer Yes when asked to finish "
                         "the change without those files: " + without;
  if (asked) {
    // The user has read it all and chosen: told in the log and the result, not again.
    result.ok = false;
    result.message = refused;
    g.ErrorFlag = 1;
    Trace(" Company Files: " + refused);
  } else {
    files_detail::Fail(result, refused, "Company Files");
  }
  return false;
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
// Beside such copies, where no journal stood (`journalStood` false: removed by hand, say), the
// temporary files of ours stay too (`unnamedTemporaries`), to be told with them: they are what
// that change was writing, and nothing of it goes without a word. (Those of a change a journal
// stood for are its own leftovers, and go.)
struct StrayFilesLeft {
  std::vector<String> unnamedCopies;
  std::vector<String> unnamedTemporaries;
};
StrayFilesLeft RemoveStrayFiles(const String& folder, const HeldFolder& held, const std::vector<String>& kept,
                                const std::vector<String>& named, bool journalStood) {
  std::vector<String> unnamedCopies;
  std::vector<String> temporaries;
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
    if (!IsCopyName(name) && entry.owned) {
      temporaries.push_back(name);  // removed below unless an unnamed copy stands
      continue;
    }
    if (held.RemoveOwned(name)) {
      Trace(" Stray file removed: " + JoinPath(folder, name));
    } else {
      Trace(" Stray file not removed: " + JoinPath(folder, name));
    }
  }
  StrayFilesLeft left;
  std::sort(unnamedCopies.begin(), unnamedCopies.end());
  left.unnamedCopies = unnamedCopies;
  for (const String& name : temporaries) {
    if (!journalStood && !unnamedCopies.empty()) {
      left.unnamedTemporaries.push_back(JoinPath(folder, name));
    } else if (held.RemoveOwned(name)) {
      Trace(" Stray file removed: " + JoinPath(folder, name));
    } else {
      Trace(" Stray file not removed: " + JoinPath(folder, name));
    }
  }
  std::sort(left.unnamedTemporaries.begin(), left.unnamedTemporaries.end());
  return left;
}

// Tells the copies of the company's files no journal names (`unnamed`, the running user's own,
// each holding other than its file: its change's journal removed by hand, say) and asks
// whether to remove them: each may be all that is left of its file as it was before that
// change, so nothing goes unless the user answers Yes; then they are removed (in the folder
// held, only while still the user's own) and named no more. Without anybody to ask they are
// only told, as every opening tells them until they are put back or removed.
void RemoveUnnamedCopiesWhenAsked(FileResult& result, const String& folder, const HeldFolder& held,
                                  const StrayFilesLeft& stray) {
  const std::vector<String>& unnamed = stray.unnamedCopies;
  String copies;
  for (const String& f : unnamed) copies += (copies.empty() ? "" : ", ") + f;
  String temporaries;
  for (const String& f : stray.unnamedTemporaries) temporaries += (temporaries.empty() ? "" : ", ") + f;
  const String found = "The company folder " + folder + " holds copies of its files that no journal of a change names: " +
                       copies + ". They were left as they are: each may be all that is left of its file as it was "
                       "before a change that was interrupted." +
                       (temporaries.empty() ? String()
                                            : " So were the temporary files that change was writing, which hold what "
                                              "it had written of its files: " + temporaries + ".");
  int answer = vbNo;
  try {
    answer = MsgBox(found + " To have a file back as it was, put its copy over it by hand.\n\nIf the company's files "
                            "are as they should be, the copies" +
                        String(temporaries.empty() ? "" : " and the temporary files") +
                        " can be removed now, and they are named no more.\n\n"
                        "Remove these copies now? (No leaves them as they are, to be named again at the next "
                        "opening.)",
                    vbYesNo | vbQuestion | vbDefaultButton2, "Company Files");
  } catch (const NoDialogServiceError&) {
    files_detail::Tell(result, found + " Put one back over its file, or remove it, by hand.", "Company Files");
    return;
  }
  if (answer != vbYes) {
    files_detail::Note(result, found);
    return;
  }
  String kept;
  std::vector<String> all = unnamed;
  all.insert(all.end(), stray.unnamedTemporaries.begin(), stray.unnamedTemporaries.end());
  for (const String& f : all) {
    if (held.RemoveOwned(BaseName(f))) {
      Trace(" Copy no journal names removed, as asked: " + f);
    } else {
      kept += (kept.empty() ? "" : ", ") + f;
    }
  }
  if (!kept.empty()) {
    files_detail::Tell(result, "These copies could not be removed, and were left as they are: " + kept + ".",
                       "Company Files");
  }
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
      std::vector<String> without;
      std::vector<String> distrusted;
      String notRestored;
      std::vector<String> copiesNotFound;
      bool recovered = PutBackJournalFiles(folder, journalPath, held, journal, false, left, kept, without, distrusted,
                                           notRestored, copiesNotFound);
      if (!recovered && notRestored.empty() && !copiesNotFound.empty()) {
        // Where the folder cannot come back (removed, or restored as another folder), the user
        // may have the change finished without its files: nothing else ever finishes it.
        if (!FinishWithoutFolders(result, folder, journalPath, journal.committed, copiesNotFound)) return result;
        left.clear();
        kept.clear();
        without.clear();
        distrusted.clear();
        copiesNotFound.clear();
        recovered = PutBackJournalFiles(folder, journalPath, held, journal, true, left, kept, without, distrusted,
                                        notRestored, copiesNotFound);
      }
      if (!recovered) {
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
      if (!left.empty() || !kept.empty() || !distrusted.empty() || !without.empty()) {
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
        if (!without.empty()) {
          String each;
          for (const String& w : without) each += (each.empty() ? "" : "; ") + w;
          told += String(" As you asked, the change was finished without the files of other folders whose folder is "
                         "not where the change wrote them, and nothing of those folders was touched") +
                  (journal.committed ? ": the change was complete, and the company's own files keep it."
                   : kept.empty()    ? ": the company's own files were put back as they were before the change."
                                     : ".") +
                  " Wherever their folder is now, " + each + ".";
        }
        files_detail::Tell(result, told, "Company Files");
      }
      // Only now: a recovery killed before this tells at the next opening.
      if (!held.RemoveTrusted(BaseName(journalPath))) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + journalPath);
      }
    }
    const StrayFilesLeft stray =
        RemoveStrayFiles(folder, held, distrustedCopies, namedCopies, standing.kind != StandingJournal::Kind::kNone);
    if (!stray.unnamedCopies.empty()) RemoveUnnamedCopiesWhenAsked(result, folder, held, stray);
  } catch (const std::exception& e) {
    files_detail::Fail(result,
                       "An interrupted change of the company in " + folder +
                           " could not be finished: " + files_detail::ErrorDescription(e) + ".",
                       "Company Files");
  }
  return result;
}

}  // namespace tw
