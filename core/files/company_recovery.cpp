// The recovery at a company's opening: finishes or puts back the change a killed process
// left in the folder, tells what it left as it is, and removes stray files of ours.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "core/files/company_setup.h"
#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "core/files/outside_folder.h"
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

// Goes through the stray files of ours in the folder held: only the running user's own are
// ever removed (another user's stay). A copy the recovery did not put back (`kept`) stays: it
// may be all that is left of a file. A copy of the user's own that the journal just finished
// did not name (`named`: the copies of the files it names, or left as the change left them)
// is added to `found`: to `unnamedCopies` when it holds other than its file (its journal
// removed by hand, say: it may be all that is left of the file as it was before a change),
// else to `sameCopies`; the temporary files of ours are added to `temporaries`. Where a
// journal stood (`journalStood`) the copies that hold what their files hold and the temporary
// files are its change's leftovers and go at once; otherwise nothing of them goes here: what
// the change left may lie beside the inputs files the setup names too, and it is told together
// (TellChangeWithoutJournal). The copies a journal named go.
void GoThroughStrayFiles(const String& folder, const HeldFolder& held, const std::vector<String>& kept,
                         const std::vector<String>& named, bool journalStood, ChangeWithoutJournal& found) {
  const auto among = [](const std::vector<String>& paths, const String& name) {
    return std::any_of(paths.begin(), paths.end(),
                       [&](const String& path) { return NamesEqualNoCase(BaseName(path), name); });
  };
  const auto remove = [&](const String& name) {
    Trace((held.RemoveOwned(name) ? " Stray file removed: " : " Stray file not removed: ") + JoinPath(folder, name));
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
        found.unnamedCopies.push_back(JoinPath(folder, name));
      } else if (journalStood) {
        remove(name);
      } else {
        found.sameCopies.push_back(JoinPath(folder, name));
      }
      continue;
    }
    if (!IsCopyName(name) && entry.owned) {
      if (journalStood) {
        remove(name);
      } else {
        found.temporaries.push_back(JoinPath(folder, name));
      }
      continue;
    }
    remove(name);
  }
  std::sort(found.unnamedCopies.begin(), found.unnamedCopies.end());
  std::sort(found.sameCopies.begin(), found.sameCopies.end());
  std::sort(found.temporaries.begin(), found.temporaries.end());
}

// What an interrupted change left beside an inputs file kept in another folder: the folder,
// held as a change reaches it, and the entries found there.
struct LeftBeside {
  String file;                  // the inputs file's path
  std::shared_ptr<HeldFolder> dir;
  String copy;                  // its copy's name there, "" when none of this company stands
  bool copyHoldsFile = false;   // the copy holds, below its first line, what the file holds now
  std::vector<String> temporaries;  // names there
};

// Looks beside each inputs file of another folder in `inputsFiles` for what a change of the
// company folder held as `held` left there: a copy of the user's own, titled for this company
// folder, and (where such a copy stands or `lookForTemporaries`) the user's own temporary
// files named for the file. Only in the folder a change of the company reaches the file in
// (never through another user's link), and never in the company folder itself.
std::vector<LeftBeside> LookBesideInputsFiles(const String& folder, const HeldFolder& held,
                                              const std::vector<String>& inputsFiles, bool lookForTemporaries) {
  std::vector<LeftBeside> found;
  const String identity = held.Identity();
  std::vector<String> seen;
  for (const String& path : inputsFiles) {
    if (path.empty() || InFolder(folder, path)) continue;
    const String native = ToNativePath(path);
    if (native.empty()) continue;
    if (std::any_of(seen.begin(), seen.end(), [&](const String& p) { return SamePath(p, native); })) continue;
    seen.push_back(native);
    try {
      LeftBeside left;
      left.file = path;
      left.dir = std::make_shared<HeldFolder>();
      if (OpenFolderOfCompanyFile(folder, held, native, *left.dir).reach != HeldFolder::Reach::kOpened) continue;
      if (left.dir->Identity() == identity) continue;  // the company folder itself, reached through a link
      const String name = BaseName(native);
      const String copyName = name + kTransactionBackupSuffix;
      if (left.dir->Look(copyName).trusted) {
        const auto copy = left.dir->ReadTrusted(copyName, kOutsideCopyMaxBytes + 200);
        const String token = copy ? CopyTokenFor(*copy, identity) : String();
        if (!token.empty()) {
          left.copy = copyName;
          const size_t title = CopyTitle(token, identity).size();
          const auto now = left.dir->ReadRegular(name, kOutsideCopyMaxBytes);
          left.copyHoldsFile = now && copy->compare(title, String::npos, *now) == 0;
        }
      }
      // A copy this company's change was still writing (killed before it was put at its
      // name) tells of that change as the copy itself would.
      const std::vector<String> names = left.dir->Names();
      const bool copyBegun = std::any_of(names.begin(), names.end(), [&](const String& entry) {
        if (!IsTemporaryOfFile(entry, copyName) || !left.dir->Look(entry).trusted) return false;
        const auto begun = left.dir->ReadTrusted(entry, kOutsideCopyMaxBytes + 200);
        return begun && !CopyTokenFor(*begun, identity).empty();
      });
      if (!left.copy.empty() || lookForTemporaries || copyBegun) {
        for (const String& entry : names) {
          if (!IsTemporaryOfFile(entry, name) && !IsTemporaryOfFile(entry, copyName)) continue;
          // The user's own (removed, not read, whoever else may write it).
          if (left.dir->Look(entry).owned) left.temporaries.push_back(entry);
        }
        std::sort(left.temporaries.begin(), left.temporaries.end());
      }
      if (!left.copy.empty() || !left.temporaries.empty()) found.push_back(std::move(left));
    } catch (const std::exception& e) {
      Trace(" Not looked beside " + path + ": " + files_detail::ErrorDescription(e));
    }
  }
  return found;
}

// Whether a temporary file of the copy a change takes of an inputs file of another folder
// stands beside one of `inputsFiles` (a copy killed before it was put at its name): looked
// for by listing the file's folder, as a first look before the folder is held.
bool CopyBegunBesideInputsFiles(const String& folder, const std::vector<String>& inputsFiles) {
  for (const String& path : inputsFiles) {
    if (path.empty() || InFolder(folder, path)) continue;
    const String native = ToNativePath(path);
    if (native.empty()) continue;
    const std::filesystem::path file(native);
    const String copyName = file.filename().string() + kTransactionBackupSuffix;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
      if (IsTemporaryOfFile(it->path().filename().string(), copyName)) return true;
    }
  }
  return false;
}

String ListOf(const std::vector<String>& paths) {
  String list;
  for (const String& f : paths) list += (list.empty() ? "" : ", ") + f;
  return list;
}

// Tells what a change no journal names left (`found` in the company folder held, `beside` the
// inputs files of other folders), the copies that hold what their files hold having gone (or,
// `sameCopiesKept`, staying with the rest), with `setupCopyUnread` (why the copy of the setup
// among them was not taken for the inputs files it names, "" when it was or none stands) and
// `history` (what the layer history holds beyond the setup, "" when nothing), and asks whether
// to remove the rest: each copy may be all that is left of its file as it was before that
// change, so nothing goes unless the user answers Yes; then they are removed (each in its
// folder held, only while still the user's own) and named no more. Without anybody to ask
// they are only told, as every opening tells them until they are put back or removed.
void AskAboutLeftovers(FileResult& result, const String& folder, const HeldFolder& held,
                       const ChangeWithoutJournal& found, bool sameCopiesKept, const std::vector<LeftBeside>& beside,
                       const String& setupCopyUnread, const String& history) {
  String told;
  if (!found.unnamedCopies.empty()) {
    told = "The company folder " + folder + " holds copies of its files that no journal of a change names: " +
           ListOf(found.unnamedCopies) + ". They were left as they are: each may be all that is left of its file as "
           "it was before a change that was interrupted.";
  } else {
    told = "A change of the company in " + folder + " was interrupted, and no journal of it names what it left.";
  }
  if (!found.temporaries.empty()) {
    // "So were" follows only the copies' "They were left as they are".
    told += String(found.unnamedCopies.empty() ? " It left the temporary files it was writing, which hold what it "
                                                 "had written of its files, and they were left as they are: "
                                               : " So were the temporary files that change was writing, which hold "
                                                 "what it had written of its files: ") +
            ListOf(found.temporaries) + ".";
  }
  if (!setupCopyUnread.empty()) told += " " + setupCopyUnread;
  for (const LeftBeside& b : beside) {
    told += " Beside its inputs file " + b.file + ", in another folder, it left ";
    if (!b.copy.empty()) {
      told += b.dir->PathOf(b.copy) + ", the copy of " + BaseName(b.file) + " as it was before that change (below "
              "the copy's first line), which " +
              (b.copyHoldsFile ? "holds what the file holds now" : "holds other than the file holds now") +
              String(b.temporaries.empty() ? "." : ", and ");
    }
    if (!b.temporaries.empty()) {
      std::vector<String> paths;
      for (const String& t : b.temporaries) paths.push_back(b.dir->PathOf(t));
      told += ListOf(paths) + ", which hold" + String(paths.size() == 1 ? "s" : "") +
              " what that change was writing there and had not put in place.";
    }
    if (!b.copy.empty() && !b.copyHoldsFile) {
      told += " To have " + BaseName(b.file) + " back as it was, copy what " + b.copy +
              " holds below its first line over it.";
    }
  }
  if (!found.sameCopies.empty() && sameCopiesKept) {
    told += " It also left copies that hold what their files hold, so nothing of those files is lost: " +
            ListOf(found.sameCopies) + ".";
  } else if (!found.sameCopies.empty()) {
    told += " These copies held what their files hold, so nothing was lost, and were removed: " +
            ListOf(found.sameCopies) + ".";
  }
  if (!history.empty()) told += " " + history;
  bool anyCopy = !found.unnamedCopies.empty();
  bool anyTemporary = !found.temporaries.empty();
  for (const LeftBeside& b : beside) {
    anyCopy = anyCopy || !b.copy.empty();
    anyTemporary = anyTemporary || !b.temporaries.empty();
  }
  const String what = !anyCopy ? String(sameCopiesKept ? "the temporary files and those copies" : "the temporary files")
                               : anyTemporary ? String("the copies and the temporary files") : String("the copies");
  int answer = vbNo;
  try {
    answer = MsgBox(told + (found.unnamedCopies.empty() ? String() : " To have a file back as it was, put its copy "
                                                                     "over it by hand.") +
                        "\n\nIf the company's files are as they should be, " + what +
                        " can be removed now, and they are named no more.\n\nRemove " +
                        (anyCopy ? "these copies" : "these temporary files") +
                        " now? (No leaves them as they are, to be named again at the next opening.)",
                    vbYesNo | vbQuestion | vbDefaultButton2, "Company Files");
  } catch (const NoDialogServiceError&) {
    files_detail::Tell(result, told + " Put a copy back over its file, or remove it, by hand.", "Company Files");
    return;
  }
  if (answer != vbYes) {
    files_detail::Note(result, told);
    return;
  }
  std::vector<String> notRemoved;
  const auto removeIn = [&](const HeldFolder& dir, const String& name, bool copy) {
    if (copy ? dir.RemoveTrusted(name) : dir.RemoveOwned(name)) {
      Trace(" Left by a change no journal names, removed as asked: " + dir.PathOf(name));
    } else {
      notRemoved.push_back(dir.PathOf(name));
    }
  };
  for (const String& f : found.unnamedCopies) removeIn(held, BaseName(f), false);
  for (const String& f : found.temporaries) removeIn(held, BaseName(f), false);
  if (sameCopiesKept) {
    for (const String& f : found.sameCopies) removeIn(held, BaseName(f), false);
  }
  for (const LeftBeside& b : beside) {
    if (!b.copy.empty()) removeIn(*b.dir, b.copy, true);
    for (const String& t : b.temporaries) removeIn(*b.dir, t, false);
  }
  if (!notRemoved.empty()) {
    files_detail::Tell(result, "These files could not be removed, and were left as they are: " + ListOf(notRemoved) + ".",
                       "Company Files");
  }
}

}  // namespace

FileResult RecoverCompanyFolder(const String& folder) {
  ChangeWithoutJournal found;
  FileResult result = RecoverCompanyFolder(folder, found);
  if (!result.ok) return result;
  const FileResult told = TellChangeWithoutJournal(folder, found, {}, nullptr, nullptr);
  result.notes.insert(result.notes.end(), told.notes.begin(), told.notes.end());
  return result;
}

FileResult RecoverCompanyFolder(const String& folder, ChangeWithoutJournal& found) {
  found = ChangeWithoutJournal();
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
    const bool journalStood = standing.kind != StandingJournal::Kind::kNone;
    GoThroughStrayFiles(folder, held, distrustedCopies, namedCopies, journalStood, found);
    if (journalStood) {
      // What the change that journal named left was finished and told; a copy it did not name
      // is told now (its own change's journal was removed by hand, say).
      found.journalStood = true;
      if (!found.unnamedCopies.empty()) AskAboutLeftovers(result, folder, held, found, false, {}, String(), String());
      found.unnamedCopies.clear();
    }
  } catch (const std::exception& e) {
    files_detail::Fail(result,
                       "An interrupted change of the company in " + folder +
                           " could not be finished: " + files_detail::ErrorDescription(e) + ".",
                       "Company Files");
  }
  return result;
}

FileResult TellChangeWithoutJournal(
    const String& folder, const ChangeWithoutJournal& found, const std::vector<String>& inputsFiles,
    const std::function<String()>& historyAhead,
    const std::function<InputsFilesNamed(const std::string& bytes, const String& file)>& inputsFilesOfSetup) {
  FileResult result;
  if (found.journalStood) return result;
  const bool inside = !found.unnamedCopies.empty() || !found.sameCopies.empty() || !found.temporaries.empty();
  // Without anything of a change in the company folder, only a copy beside an inputs file
  // kept elsewhere can tell of one: looked at by its name (no listing) before anything else.
  if (!inside) {
    bool copyStands = false;
    for (const String& path : inputsFiles) {
      if (path.empty() || InFolder(folder, path)) continue;
      const String native = ToNativePath(path);
      std::error_code ec;
      copyStands = copyStands ||
                   (!native.empty() && std::filesystem::symlink_status(native + kTransactionBackupSuffix, ec).type() ==
                                           std::filesystem::file_type::regular);
    }
    if (!copyStands && !CopyBegunBesideInputsFiles(folder, inputsFiles)) return result;
  }
  try {
    if (folder.empty() || FolderLock::HeldHere(folder)) return result;
    auto lock = FolderLock::TryAcquire(folder);
    if (!lock) return result;  // another process is changing the company: what lies there is live
    const HeldFolder held = HeldFolder::Duplicate(lock->Descriptor(), WithoutTrailingSeparator(folder));
    if (!held.IsOpen()) return result;
    // A journal put there since stands for its change: the next opening finishes it.
    if (StandingJournalIn(folder, held).kind != StandingJournal::Kind::kNone) return result;
    // Only what is still there as it was found, and the user's own.
    ChangeWithoutJournal now;
    now.unnamedCopies = found.unnamedCopies;
    for (const String& f : found.sameCopies) {
      if (held.Look(BaseName(f)).owned) now.sameCopies.push_back(f);
    }
    for (const String& f : found.temporaries) {
      if (held.Look(BaseName(f)).owned) now.temporaries.push_back(f);
    }
    // The setup as that change found it, where its copy stands and holds other than the setup:
    // the change may have named other inputs files (a save to another folder, killed once the
    // setup was replaced), beside which only this copy tells to look.
    std::vector<String> lookBeside = inputsFiles;
    String setupCopyUnread;
    const String setupCopyName = String(kCompanySetupFileName) + kTransactionBackupSuffix;
    for (const String& f : now.unnamedCopies) {
      const String name = BaseName(f);
      if (!inputsFilesOfSetup || !NamesEqualNoCase(name, setupCopyName)) continue;
      InputsFilesNamed before;
      if (!held.Look(name).trusted) {
        before.problem = "it may have been written by another user";
      } else if (const auto bytes = held.ReadTrusted(name, kCompanySetupFileMaxBytes)) {
        try {
          before = inputsFilesOfSetup(*bytes, f);
        } catch (const std::exception& e) {
          before.problem = files_detail::ErrorDescription(e);
        }
      } else {
        before.problem = "it is larger than a setup file may be, or could not be read";
      }
      if (before.problem.empty()) {
        lookBeside.insert(lookBeside.end(), before.paths.begin(), before.paths.end());
      } else {
        setupCopyUnread = f + " was not read as the company's setup (" + before.problem +
                          "), so what that change may have left beside the inputs files it names was not looked for.";
      }
    }
    const std::vector<LeftBeside> beside = LookBesideInputsFiles(folder, held, lookBeside, inside);
    const bool anyCopy = !now.unnamedCopies.empty() ||
                         std::any_of(beside.begin(), beside.end(), [](const LeftBeside& b) { return !b.copy.empty(); });
    // The copies that hold what their files hold lose nothing and go; but where they alone tell
    // of the change whose temporary files lie beside an inputs file of another folder (which
    // are looked for only where the company folder tells of a change), they stay with them.
    const bool sameCopiesKept =
        now.unnamedCopies.empty() && now.temporaries.empty() &&
        std::any_of(beside.begin(), beside.end(), [](const LeftBeside& b) { return b.copy.empty(); });
    if (!sameCopiesKept) {
      std::vector<String> gone;
      for (const String& f : now.sameCopies) {
        if (held.RemoveOwned(BaseName(f))) {
          Trace(" Stray file removed: " + f);
          gone.push_back(f);
        }
      }
      now.sameCopies = gone;
    }
    if (!anyCopy && beside.empty()) {
      // Nothing of a file as it was before a change is left anywhere, and nothing beside an
      // inputs file of another folder: nothing is lost, and the temporary files go as stray
      // files do.
      for (const String& f : now.temporaries) {
        Trace((held.RemoveOwned(BaseName(f)) ? " Stray file removed: " : " Stray file not removed: ") + f);
      }
      return result;
    }
    AskAboutLeftovers(result, folder, held, now, sameCopiesKept, beside, setupCopyUnread,
                      historyAhead ? historyAhead() : String());
  } catch (const std::exception& e) {
    Trace(" What a change left was not looked at in " + folder + ": " + files_detail::ErrorDescription(e));
  }
  return result;
}

}  // namespace tw
