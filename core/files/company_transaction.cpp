#include "core/files/company_transaction.h"

#include <exception>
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

// A file's name as the journal keeps it: its bare name when it lies in the company
// folder (so that a folder moved after a crash still recovers), else its whole path.
String JournalName(const String& folder, const String& path) {
  if (NamesEqualNoCase(NormalizeSeparators(WithoutTrailingSeparator(ParentPath(path))),
                       NormalizeSeparators(WithoutTrailingSeparator(folder)))) {
    return BaseName(path);
  }
  return path;
}

String FullPath(const String& folder, const String& name) {
  return name.find('/') == String::npos && name.find('\\') == String::npos ? JoinPath(folder, name) : name;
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
  for (const String& path : paths) {
    bool known = false;
    for (const Entry& e : entries_) known = known || NamesEqualNoCase(e.name, path);
    if (known) continue;
    Entry entry;
    entry.name = path;
    if (FileExists(path)) {
      entry.backup = path + kTransactionBackupSuffix;
      CopyFileAtomic(path, entry.backup);
    }
    entries_.push_back(entry);
    added = true;
  }
  if (added) WriteJournal(false);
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
  std::string text = String(kJournalTitle) + "\r\n" + kCommittedKey + (committed ? "1" : "0") + "\r\n";
  for (const Entry& e : entries_) {
    text += kFileKey + JournalName(folder_, e.name) + "|" +
            (e.backup.empty() ? String() : JournalName(folder_, e.backup)) + "\r\n";
  }
  AtomicWriteFile(JoinPath(folder_, kTransactionJournalName), text);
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
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    try {
      if (!it->backup.empty()) {
        if (!FileExists(it->name) || ReadFileBytes(it->name) != ReadFileBytes(it->backup)) {
          CopyFileAtomic(it->backup, it->name);
        }
      } else if (FileExists(it->name)) {
        RemoveFile(it->name);
      }
    } catch (const std::exception& e) {
      ok = false;
      Trace(" Company transaction: could not put back " + it->name + ": " + e.what());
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
    if (FileExists(journalPath)) {
      const std::vector<String> lines = ReadTextLines(journalPath);
      bool committed = false;
      bool valid = !lines.empty() && lines[0] == kJournalTitle;
      std::vector<std::pair<String, String>> files;  // file, copy ("" when it did not exist)
      for (size_t i = 1; valid && i < lines.size(); ++i) {
        const String& line = lines[i];
        if (line.rfind(kCommittedKey, 0) == 0) {
          committed = line.substr(std::string(kCommittedKey).size()) == "1";
        } else if (line.rfind(kFileKey, 0) == 0) {
          const String rest = line.substr(std::string(kFileKey).size());
          const auto bar = rest.find('|');
          if (bar == String::npos) {
            valid = false;
            break;
          }
          const String copy = rest.substr(bar + 1);
          files.emplace_back(FullPath(folder, rest.substr(0, bar)), copy.empty() ? String() : FullPath(folder, copy));
        } else if (!Trim(line).empty()) {
          valid = false;
        }
      }
      if (!valid) {
        files_detail::Fail(result,
                           "The company folder " + folder + " holds a change that was interrupted, but its journal " +
                               journalPath + " cannot be read. The files were left as they are.",
                           "Company Files");
        return result;
      }
      String notRestored;
      if (!committed) {
        Trace(" Company transaction interrupted in " + folder + ": putting the files back");
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
          const auto& [path, copy] = *it;
          try {
            if (!copy.empty()) {
              // A copy already removed means its file was put back by an earlier attempt.
              if (FileExists(copy) && (!FileExists(path) || ReadFileBytes(path) != ReadFileBytes(copy))) {
                CopyFileAtomic(copy, path);
              }
            } else if (FileExists(path)) {
              RemoveFile(path);
            }
          } catch (const std::exception& e) {
            notRestored += (notRestored.empty() ? "" : ", ") + path;
            Trace(" Company transaction: could not put back " + path + ": " + e.what());
          }
        }
      } else {
        Trace(" Company transaction committed in " + folder + ": removing its copies");
      }
      if (!notRestored.empty()) {
        files_detail::Fail(result,
                           "A change of the company in " + folder +
                               " was interrupted and these files could not be put back as they were: " + notRestored +
                               ". They will be put back the next time the company is opened.",
                           "Company Files");
        return result;
      }
      for (const auto& [path, copy] : files) {
        if (!copy.empty() && FileExists(copy)) RemoveFile(copy);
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
