// The company's write lock, and what this process remembers of a company's files on disk so
// that a change made from a stale view is refused.
#include <algorithm>
#include <iterator>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "core/files/outside_folder.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"

namespace tw {

using files_detail::Trace;

namespace transaction_detail {

namespace {

// The folder as the remembered states are keyed: the same folder however it is spelt.
String FolderKey(const String& folder) {
  const String resolved = ResolveExistingPath(folder.empty() ? String(".") : folder);
  return UCase(NormalizeSeparators(WithoutTrailingSeparator(resolved.empty() ? folder : resolved)));
}

std::map<String, std::vector<FileStamp>>& RememberedStates() { return g.CompanyFilesSeen; }

// A folder's identity ("<device>:<inode>", FolderIdentity) as a stamp.
FileStamp FolderStamp(const String& identity) {
  FileStamp stamp;
  const auto colon = identity.find(':');
  if (colon == String::npos) return stamp;
  stamp.exists = true;
  stamp.device = std::stoull(identity.substr(0, colon));
  stamp.inode = std::stoull(identity.substr(colon + 1));
  return stamp;
}

String CompanyOf(const String& folder) {
  return Trim(g.CompanyName).empty() ? WithoutTrailingSeparator(folder) : Trim(g.CompanyName);
}

// The company write locks alive in this process, by the key of their folder's path.
std::vector<std::pair<String, const CompanyWriteLock*>>& OpenWriteLocks() {
  static std::vector<std::pair<String, const CompanyWriteLock*>> open;
  return open;
}

// The folder a change of this process holds for the path `folder`, "" when none does.
String HeldIdentityOf(const String& folder) {
  if (OpenWriteLocks().empty()) return String();  // no change: the path need not be looked up
  const String key = FolderKey(folder);
  for (const auto& [k, lock] : OpenWriteLocks()) {
    if (k == key) return lock->Folder().Identity();
  }
  return String();
}

}  // namespace

String CompanyLockMessage(const String& folder, const std::exception& e) {
  return "The company folder " + WithoutTrailingSeparator(folder) +
         " could not be locked for the change, so nothing was changed: " + files_detail::ErrorClause(e) + ".";
}

const HeldFolder* HeldFolderOfLock(const String& folder) {
  if (OpenWriteLocks().empty()) return nullptr;  // no change: the path need not be looked up
  const String key = FolderKey(folder);
  for (const auto& [k, lock] : OpenWriteLocks()) {
    if (k == key) return &lock->Folder();
  }
  return nullptr;
}

std::unique_ptr<CompanyWriteLock> AcquireForWrite(const String& folder) {
  const bool outermost = !FolderLock::HeldHere(folder);
  std::unique_ptr<FolderLock> lock = FolderLock::TryAcquire(folder);
  if (!lock) throw CompanyBusyError(CompanyOf(folder) + ": " + kCompanyBusyMessage);
  const HeldFolder held = HeldFolder::Duplicate(lock->Descriptor(), WithoutTrailingSeparator(folder));
  if (outermost) {
    const String reason = StandingJournalIn(folder, held).reason;
    if (!reason.empty()) throw CompanyReadOnlyError(reason);
  }
  // The folder locked, which the change holds, is the one checked: the one the path names
  // now, and the one this process read.
  // A write inside a change of the same folder writes in the folder the change holds.
  const String locked = held.Identity();
  const String changing = HeldIdentityOf(folder);
  // A screen's save refuses here, under the lock and before anything is written, when the
  // company changed since the screen loaded it: first, so that its refusal names the screen
  // and the file that changed rather than only that the company changed.
  CompanySave::CheckUnderLock(CompanyOf(folder), outermost);
  if (locked.empty() || locked != FolderIdentity(folder) || (!changing.empty() && changing != locked) ||
      (outermost && CompanyChangedOnDisk(folder))) {
    throw CompanyChangedError(CompanyOf(folder) + ": " + kCompanyChangedMessage);
  }
  return std::make_unique<CompanyWriteLock>(std::move(lock), folder, outermost);
}

}  // namespace transaction_detail

using namespace transaction_detail;

CompanyDiskState::CompanyDiskState(const String& folder) : key_(FolderKey(folder)) {
  // The names in CompanyDiskStateName's order.
  for (const char* name : {kCompanySetupFileName, kLayerHistoryFileName, kBhistFileName, kBhist1FileName}) {
    const String found = FindEntryNoCase(folder, name);
    files_.push_back(found.empty() ? FileStamp() : StampOfFile(JoinPath(folder, found)));
  }
  // And which folder it is: another one put at its path (with copies of the same files) is
  // not the folder read.
  files_.push_back(FolderStamp(FolderIdentity(folder)));
}

void CompanyDiskState::Remember() const {
  // Read while a change holds the folder: only what the folder held shows is remembered.
  const String changing = HeldIdentityOf(key_);
  if (!changing.empty() && FolderStamp(changing) != files_.back()) return;
  RememberedStates()[key_] = files_;
}

void RememberCompanyOnDisk(const String& folder) { CompanyDiskState(folder).Remember(); }

void ForgetCompanyOnDisk(const String& folder) {
  RememberedStates().erase(FolderKey(folder));
  ForgetFoldersOfFiles(folder);
}

bool RememberNewCompanyFolder(const String& folder) {
  ForgetCompanyOnDisk(folder);
  RememberCompanyOnDisk(folder);
  return CompanySeenWithoutSetupFile(folder);
}

bool CompanySeenWithoutSetupFile(const String& folder) {
  const auto& states = RememberedStates();
  const auto it = states.find(FolderKey(folder));
  // The setup file's stamp comes first (CompanyDiskState).
  return it != states.end() && !it->second.empty() && !it->second.front().exists;
}

std::vector<FileStamp> CompanyFilesAsRead(const String& folder) {
  const auto& states = RememberedStates();
  const auto it = states.find(FolderKey(folder));
  return it != states.end() ? it->second : CompanyDiskState(folder).Files();
}

String CompanyDiskStateName(std::size_t index) {
  const char* names[] = {kCompanySetupFileName, kLayerHistoryFileName, kBhistFileName, kBhist1FileName};
  return index < std::size(names) ? String(names[index]) : String("the company folder");
}

bool CompanyChangedOnDisk(const String& folder) {
  const CompanyDiskState now(folder);
  const auto& states = RememberedStates();
  const auto it = states.find(FolderKey(folder));
  return it != states.end() && it->second != now.Files();
}

CompanyWriteLock::CompanyWriteLock(std::unique_ptr<FolderLock> lock, String folder, bool outermost)
    : lock_(std::move(lock)), folder_(std::move(folder)), outermost_(outermost) {
  held_ = std::make_unique<HeldFolder>(HeldFolder::Duplicate(lock_->Descriptor(), WithoutTrailingSeparator(folder_)));
  through_ = std::make_unique<FilesThroughHeldFolder>(folder_, *held_);
  OpenWriteLocks().emplace_back(FolderKey(folder_), this);
}

CompanyWriteLock::~CompanyWriteLock() {
  std::erase_if(OpenWriteLocks(), [this](const auto& open) { return open.second == this; });
  through_.reset();
  // Whatever changed while the lock was held is this process's own doing.
  if (!outermost_) return;
  try {
    // Only while the path still names the folder held: what lies at it otherwise is not
    // what this process wrote.
    if (RememberedStates().count(FolderKey(folder_)) > 0 && held_->Identity() == FolderIdentity(folder_)) {
      RememberCompanyOnDisk(folder_);
    }
    // A screen's save that wrote under it: its stamp is the disk as the save left it.
    CompanySave::LockReleased();
  } catch (const std::exception& e) {
    Trace(String(" Company state not remembered: ") + e.what());
  }
}

std::unique_ptr<CompanyWriteLock> LockCompanyForWrite(const String& folder) {
  const String f = folder.empty() ? String(".") : folder;
  try {
    return AcquireForWrite(f);
  } catch (const CompanyBusyError&) {
    throw;
  } catch (const std::exception& e) {
    // No write goes on without the lock.
    throw CompanyLockError(CompanyLockMessage(f, e));
  }
}

}  // namespace tw
