#include "core/files/company_transaction.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "core/files/company_setup.h"
#include "core/files/files_internal.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"

namespace tw {

using files_detail::Trace;

namespace {

constexpr const char* kJournalTitle = "Tarnwick company transaction";
constexpr const char* kCommittedKey = "committed:";
constexpr const char* kFileKey = "file:";

String WithoutTrailingSeparator(String folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// What a journal read from disk may cost: a change names a handful of files.
constexpr std::size_t kJournalMaxBytes = 1 << 20;

// The same folder however it is spelt (relative, other case, trailing separator).
bool SameFolder(const String& a, const String& b) {
  const String na = ToNativePath(WithoutTrailingSeparator(a.empty() ? String(".") : a));
  const String nb = ToNativePath(WithoutTrailingSeparator(b.empty() ? String(".") : b));
  return !na.empty() && NamesEqualNoCase(WithoutTrailingSeparator(na), WithoutTrailingSeparator(nb));
}

bool InFolder(const String& folder, const String& path) { return SameFolder(ParentPath(path), folder); }

// A file's name as the journal keeps it: its bare name when it lies in the company
// folder (so that a folder moved after a crash still recovers), else its whole path.
String JournalName(const String& folder, const String& path) {
  if (InFolder(folder, path)) return BaseName(path);
  const String native = ToNativePath(path);
  return native.empty() ? path : native;
}

// A name of a file of the folder itself: no separator, no drive, not "." or "..".
bool IsBareName(const String& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == String::npos;
}

// An absolute path without "." or ".." components (the whole path a journal keeps of a
// file outside the company folder).
bool IsPlainAbsolutePath(const String& path) {
  const String n = NormalizeSeparators(path);
  if (n.empty() || n[0] != '/') return false;
  size_t from = 0;
  while (from <= n.size()) {
    const size_t to = std::min(n.find('/', from), n.size());
    const String part = n.substr(from, to - from);
    if (part == "." || part == "..") return false;
    from = to + 1;
  }
  return true;
}

// One file of a journal: the file and its copy ("" when the change created the file).
struct JournalFile {
  String path;
  String copy;
  bool outside = false;  // a file kept outside the company folder
  String entry;          // the line's text after "file:"
  size_t line = 0;       // its line number in the journal
};

// The file a journal line "file:<name>|<copy>" names, checked: a journal names only files
// of the company folder, each with no copy or with its own copy "<name>.twbak", and files
// outside it (an inputs file the setup names with a folder) only by their whole path and
// with their own copy beside them. Anything else is a reason to refuse the journal (the
// text returned); a journal is a file of the folder and may have been made by anybody.
String CheckJournalFile(const String& folder, const String& rest, JournalFile& out) {
  const auto bar = rest.find('|');
  if (bar == String::npos) return "is not of the form file:<name>|<copy>";
  String name = rest.substr(0, bar);
  const String copy = rest.substr(bar + 1);
  if (!copy.empty() && copy != name + kTransactionBackupSuffix) {
    return "names a copy that is not the file's own (" + copy + ")";
  }
  if (!IsBareName(name)) {
    if (!IsPlainAbsolutePath(name) || ToNativePath(name).empty()) {
      return "names a file by a path that is not the whole path of a file (" + name + ")";
    }
    if (!InFolder(folder, name)) {
      if (copy.empty()) return "names a file outside the company folder without its copy (" + name + ")";
      out.path = ToNativePath(name);
      out.copy = out.path + kTransactionBackupSuffix;
      out.outside = true;
      return String();
    }
    name = BaseName(name);
  }
  if (NamesEqualNoCase(name, kTransactionJournalName)) return "names the journal itself";
  out.path = JoinPath(folder, name);
  out.copy = copy.empty() ? String() : out.path + kTransactionBackupSuffix;
  out.outside = false;
  return String();
}

// The inputs files the company's setup names, before and after the change a journal
// records: what coinfow.dat names now, and what the copy of it the journal names holds.
// Only such a file of another folder may be put back by a recovery: anything else a
// journal names outside the folder would let a file planted in the folder change or remove
// another's files. A setup that cannot be read names nothing.
std::vector<String> InputsFilesTheSetupNames(const String& folder, const std::vector<JournalFile>& files) {
  std::vector<String> setups;
  const String found = FindEntryNoCase(folder, kCompanySetupFileName);
  setups.push_back(JoinPath(folder, found.empty() ? String(kCompanySetupFileName) : found));
  for (const JournalFile& f : files) {
    if (!f.outside && !f.copy.empty() && NamesEqualNoCase(BaseName(f.path), kCompanySetupFileName)) {
      setups.push_back(f.copy);
    }
  }
  std::vector<String> named;
  for (const String& setup : setups) {
    try {
      if (!FileExists(setup)) continue;
      const String stored = CompanySetupInputsFile(ReadFileBytes(setup, kCompanySetupFileMaxBytes), setup);
      const String path = stored.empty() ? String() : ResolveStoredPath(stored, folder);
      const String native = path.empty() ? String() : ToNativePath(path);
      if (!native.empty()) named.push_back(native);
    } catch (const std::exception& e) {
      Trace(" Company transaction: " + setup + " names no inputs file: " + files_detail::ErrorDescription(e));
    }
  }
  return named;
}

// The journal's text: its title, the committed mark and one line per file.
std::string JournalText(bool committed, const std::vector<String>& entries) {
  std::string text = String(kJournalTitle) + "\r\n" + kCommittedKey + (committed ? "1" : "0") + "\r\n";
  for (const String& entry : entries) text += kFileKey + entry + "\r\n";
  return text;
}

bool IsStrayName(const String& name) {
  const String upper = UCase(name);
  // Copies of a change (".twbak", and the numbered ones of older versions).
  const auto bak = upper.rfind(".TWBAK");
  if (bak != String::npos) {
    bool digits = true;
    for (size_t i = bak + 6; i < upper.size(); ++i) digits = digits && upper[i] >= '0' && upper[i] <= '9';
    if (digits) return true;
  }
  // Temporary files of an atomic replace: ".<name>.tw-XXXXXX".
  const auto tmp = upper.rfind(".TW-");
  return !name.empty() && name[0] == '.' && tmp != String::npos && upper.size() - (tmp + 4) == 6;
}

// The temporary files an atomic replace of `base`, or of its copy, leaves beside it when
// killed: ".<start of the name>.tw-XXXXXX".
bool IsTemporaryOf(const String& name, const String& base) {
  if (!IsStrayName(name) || name.size() < 11 || name.compare(name.size() - 10, 4, ".tw-") != 0) return false;
  const String stem = name.substr(1, name.size() - 11);
  for (const String& of : {base, base + kTransactionBackupSuffix}) {
    if (stem == of.substr(0, std::min<size_t>(of.size(), 60))) return true;
  }
  return false;
}

// Removes what a killed change of a file outside the company folder left beside it: its
// copy and the temporary files of its replace and of its copy. Never the file itself.
// Raises when one cannot be removed (the journal must then keep naming the file).
void RemoveLeftoversBeside(const JournalFile& f) {
  const String dir = ParentPath(f.path);
  const String base = BaseName(f.path);
  if (FileExists(f.copy)) RemoveFile(f.copy);
  if (!FolderExists(dir)) return;
  for (const FolderEntry& e : ListFolder(dir, EntryKind::kFiles)) {
    if (!IsTemporaryOf(e.name, base)) continue;
    RemoveFile(JoinPath(dir, e.name));
    Trace(" Stray file removed: " + JoinPath(dir, e.name));
  }
}

// The folder as the remembered states are keyed: the same folder however it is spelt.
String FolderKey(const String& folder) {
  const String resolved = ResolveExistingPath(folder.empty() ? String(".") : folder);
  return UCase(NormalizeSeparators(WithoutTrailingSeparator(resolved.empty() ? folder : resolved)));
}

std::map<String, std::vector<FileStamp>>& RememberedStates() { return g.CompanyFilesSeen; }

String CompanyOf(const String& folder) {
  return Trim(g.CompanyName).empty() ? WithoutTrailingSeparator(folder) : Trim(g.CompanyName);
}

// Takes the lock of a company folder for a write; the outermost lock of this process
// first checks that the folder is still what this process read.
std::unique_ptr<CompanyWriteLock> AcquireForWrite(const String& folder) {
  const bool outermost = !FolderLock::HeldHere(folder);
  std::unique_ptr<FolderLock> lock = FolderLock::TryAcquire(folder);
  if (!lock) throw CompanyBusyError(CompanyOf(folder) + ": " + kCompanyBusyMessage);
  if (outermost && CompanyChangedOnDisk(folder)) {
    throw CompanyChangedError(CompanyOf(folder) + ": " + kCompanyChangedMessage);
  }
  return std::make_unique<CompanyWriteLock>(std::move(lock), folder, outermost);
}

}  // namespace

CompanyDiskState::CompanyDiskState(const String& folder) : key_(FolderKey(folder)) {
  for (const char* name : {kCompanySetupFileName, kLayerHistoryFileName, kBhistFileName, kBhist1FileName}) {
    const String found = FindEntryNoCase(folder, name);
    files_.push_back(found.empty() ? FileStamp() : StampOfFile(JoinPath(folder, found)));
  }
}

void CompanyDiskState::Remember() const { RememberedStates()[key_] = files_; }

void RememberCompanyOnDisk(const String& folder) { CompanyDiskState(folder).Remember(); }

void ForgetCompanyOnDisk(const String& folder) { RememberedStates().erase(FolderKey(folder)); }

bool CompanyChangedOnDisk(const String& folder) {
  const CompanyDiskState now(folder);
  const auto& states = RememberedStates();
  const auto it = states.find(FolderKey(folder));
  return it != states.end() && it->second != now.Files();
}

CompanyWriteLock::CompanyWriteLock(std::unique_ptr<FolderLock> lock, String folder, bool outermost)
    : lock_(std::move(lock)), folder_(std::move(folder)), outermost_(outermost) {}

CompanyWriteLock::~CompanyWriteLock() {
  // Whatever changed while the lock was held is this process's own doing.
  if (!outermost_) return;
  try {
    if (RememberedStates().count(FolderKey(folder_)) > 0) RememberCompanyOnDisk(folder_);
  } catch (const std::exception& e) {
    Trace(String(" Company state not remembered: ") + e.what());
  }
}

std::unique_ptr<CompanyWriteLock> LockCompanyForWrite(const String& folder) {
  const String f = folder.empty() ? String(".") : folder;
  try {
    if (!FolderExists(f)) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  try {
    return AcquireForWrite(f);
  } catch (const CompanyBusyError&) {
    throw;
  } catch (const std::exception&) {
    return nullptr;
  }
}

CompanyTransaction::CompanyTransaction(bool withHistoryBatch, const String& folder)
    : folder_(folder.empty() ? g.DiskDriveDefault : folder) {
  lock_ = AcquireForWrite(folder_);
  if (withHistoryBatch) history_.emplace();
}

CompanyTransaction::~CompanyTransaction() {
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
    const bool outside = !InFolder(folder_, path);
    entry.outside = outside;
    if (FileExists(path)) {
      entry.backup = path + kTransactionBackupSuffix;
      if (outside) {
        // A file outside the folder is named in the journal before its copy is taken, so
        // that the recovery knows where a killed copy leaves its temporary file; a copy
        // left there by an earlier change goes first (the recovery would put it back).
        if (FileExists(entry.backup)) RemoveFile(entry.backup);
        entry.copied = false;
        copyAfterJournal.push_back(entries_.size());
      } else {
        CopyFileAtomic(path, entry.backup);
      }
    } else if (outside) {
      // A file made outside the folder is removed by a rollback of this process, but is
      // not named in the journal: a recovery removes nothing outside the folder.
      entry.journaled = false;
    }
    entries_.push_back(entry);
    added = true;
  }
  if (added) WriteJournal(false);
  for (const size_t i : copyAfterJournal) {
    CopyFileAtomic(entries_[i].name, entries_[i].backup);
    entries_[i].copied = true;
  }
}

void CompanyTransaction::ProtectCompanyFiles() {
  std::vector<String> paths;
  for (const char* name : {kLayerHistoryFileName, kBhistFileName, kBhist1FileName, kCompanySetupFileName}) {
    const String found = FindEntryNoCase(folder_, name);
    paths.push_back(JoinPath(folder_, found.empty() ? String(name) : found));
  }
  Protect(paths);
}

void CompanyTransaction::WriteJournal(bool committed) {
  std::vector<String> lines;
  for (const Entry& e : entries_) {
    if (!e.journaled) continue;
    const String name = JournalName(folder_, e.name);
    lines.push_back(name + "|" + (e.backup.empty() ? String() : name + kTransactionBackupSuffix));
  }
  AtomicWriteFile(JoinPath(folder_, kTransactionJournalName), JournalText(committed, lines));
  journalWritten_ = true;
}

void CompanyTransaction::RemoveCopies() {
  for (const Entry& e : entries_) {
    if (e.backup.empty()) continue;
    try {
      if (FileExists(e.backup)) RemoveFile(e.backup);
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
  if (journalWritten_) WriteJournal(true);  // the commit point
  state_ = State::kCommitted;
  RemoveCopies();
  try {
    if (journalWritten_) RemoveFile(JoinPath(folder_, kTransactionJournalName));
  } catch (const std::exception& e) {
    Trace(String(" Company transaction: journal not removed: ") + e.what());
  }
  lock_.reset();
}

bool CompanyTransaction::Rollback() {
  if (state_ != State::kOpen) return true;
  history_.reset();
  bool ok = true;
  auto putBack = [&ok](const Entry& e) {
    try {
      if (!e.backup.empty()) {
        if (!e.copied) return;  // its copy was never taken, so it was never written
        if (!FileExists(e.name) || ReadFileBytes(e.name) != ReadFileBytes(e.backup)) {
          CopyFileAtomic(e.backup, e.name);
        }
      } else if (FileExists(e.name)) {
        RemoveFile(e.name);
      }
    } catch (const std::exception& ex) {
      ok = false;
      Trace(" Company transaction: could not put back " + e.name + ": " + ex.what());
    }
  };
  // A file of another folder first, then the journal without it, as the recovery does: the
  // setup put back afterwards may no longer name it.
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
        if (!e.backup.empty() && FileExists(e.backup)) RemoveFile(e.backup);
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
    try {
      if (journalWritten_) RemoveFile(JoinPath(folder_, kTransactionJournalName));
    } catch (const std::exception& e) {
      Trace(String(" Company transaction: journal not removed: ") + e.what());
    }
  }
  state_ = State::kRolledBack;
  if (restore_) restore_();
  lock_.reset();
  return ok;
}

FileResult RecoverCompanyFolder(const String& folder) {
  FileResult result;
  try {
    if (folder.empty() || !FolderExists(folder) || FolderLock::HeldHere(folder)) return result;
    std::vector<FolderEntry> entries = ListFolder(folder, EntryKind::kFiles);
    bool anything = false;
    for (const FolderEntry& e : entries) {
      anything = anything || NamesEqualNoCase(e.name, kTransactionJournalName) || IsStrayName(e.name);
    }
    if (!anything) return result;
    auto lock = FolderLock::TryAcquire(folder);
    if (!lock) return result;  // another process is changing the company: its files are live

    const String journalPath = JoinPath(folder, kTransactionJournalName);
    result.file = journalPath;
    if (PathExists(journalPath)) {
      // Nothing is put back, removed or copied until the whole journal has been checked.
      bool committed = false;
      std::vector<JournalFile> files;
      String refused;
      try {
        const std::string bytes = ReadFileBytes(journalPath, kJournalMaxBytes);
        RefuseNonText(bytes, journalPath);
        const std::vector<String> lines = SplitLines(bytes);
        if (lines.empty() || lines[0] != kJournalTitle) refused = "line 1 is not the journal's title";
        for (size_t i = 1; refused.empty() && i < lines.size(); ++i) {
          const String& line = lines[i];
          const String where = "line " + std::to_string(i + 1) + " ";
          if (line.rfind(kCommittedKey, 0) == 0) {
            committed = line.substr(std::string(kCommittedKey).size()) == "1";
          } else if (line.rfind(kFileKey, 0) == 0) {
            JournalFile f;
            f.entry = line.substr(std::string(kFileKey).size());
            f.line = i + 1;
            const String why = CheckJournalFile(folder, f.entry, f);
            if (!why.empty()) refused = where + why;
            files.push_back(f);
          } else if (!Trim(line).empty()) {
            refused = where + "is not a line of a journal";
          }
        }
      } catch (const std::exception& e) {
        refused = files_detail::ErrorDescription(e);
      }
      const bool anyOutside = std::any_of(files.begin(), files.end(), [](const JournalFile& f) { return f.outside; });
      if (refused.empty() && anyOutside) {
        const std::vector<String> named = InputsFilesTheSetupNames(folder, files);
        for (const JournalFile& f : files) {
          if (!f.outside) continue;
          if (std::none_of(named.begin(), named.end(), [&f](const String& n) { return NamesEqualNoCase(n, f.path); })) {
            refused = "line " + std::to_string(f.line) +
                      " names a file outside the company folder that is not the inputs file its setup names (" +
                      f.path + ")";
            break;
          }
        }
      }
      if (!refused.empty()) {
        files_detail::Fail(result,
                           "The company folder " + folder + " holds a change that was interrupted, but its journal " +
                               journalPath + " cannot be used: " + refused +
                               ". The files were left as they are.",
                           "Company Files");
        return result;
      }
      String notRestored;
      auto putBack = [&notRestored](const JournalFile& f) {
        try {
          if (!f.copy.empty()) {
            // A copy already removed means its file was put back by an earlier attempt
            // (or, outside the folder, that the change was killed before taking it).
            if (FileExists(f.copy) && (!FileExists(f.path) || ReadFileBytes(f.path) != ReadFileBytes(f.copy))) {
              CopyFileAtomic(f.copy, f.path);
            }
          } else if (FileExists(f.path)) {
            RemoveFile(f.path);
          }
        } catch (const std::exception& e) {
          notRestored += (notRestored.empty() ? "" : ", ") + f.path;
          Trace(" Company transaction: could not put back " + f.path + ": " + e.what());
        }
      };
      auto failNotRestored = [&] {
        files_detail::Fail(result,
                           "A change of the company in " + folder +
                               " was interrupted and these files could not be put back as they were: " + notRestored +
                               ". They will be put back the next time the company is opened.",
                           "Company Files");
      };
      Trace(committed ? " Company transaction committed in " + folder + ": removing its copies"
                      : " Company transaction interrupted in " + folder + ": putting the files back");
      // The inputs file of another folder first: put back, what the change left beside it
      // removed, and the journal written again without it. The setup put back afterwards
      // names the file of before the change, so a recovery killed after that point must not
      // need the setup to name this one.
      std::vector<String> insideEntries;
      for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (it->outside && !committed) putBack(*it);
      }
      if (!notRestored.empty()) {
        failNotRestored();
        return result;
      }
      for (const JournalFile& f : files) {
        if (f.outside) {
          RemoveLeftoversBeside(f);
        } else {
          insideEntries.push_back(f.entry);
        }
      }
      if (anyOutside) AtomicWriteFile(journalPath, JournalText(committed, insideEntries));
      for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (!it->outside && !committed) putBack(*it);
      }
      if (!notRestored.empty()) {
        failNotRestored();
        return result;
      }
      for (const JournalFile& f : files) {
        if (!f.outside && !f.copy.empty() && FileExists(f.copy)) RemoveFile(f.copy);
      }
      RemoveFile(journalPath);
    }
    for (const FolderEntry& e : ListFolder(folder, EntryKind::kFiles)) {
      if (!IsStrayName(e.name)) continue;
      try {
        RemoveFile(JoinPath(folder, e.name));
        Trace(" Stray file removed: " + JoinPath(folder, e.name));
      } catch (const std::exception& ex) {
        Trace(" Stray file not removed: " + JoinPath(folder, e.name) + " " + ex.what());
      }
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
