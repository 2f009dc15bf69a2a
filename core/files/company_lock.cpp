// The company's write lock, and what this process remembers of a company's files on disk so
// that a change made from a stale view is refused.
#include <algorithm>
#include <iterator>
#include <exception>
#include <map>
#include <optional>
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

std::map<String, std::vector<KnownFile>>& RememberedStates() { return g.CompanyFilesSeen; }

constexpr const char* kCompanyFileNames[] = {kCompanySetupFileName, kLayerHistoryFileName, kBhistFileName,
                                             kBhist1FileName};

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
  // One look at the company's files, in the folder locked, for both checks below.
  std::optional<CompanyDiskState> now;
  if (outermost) now.emplace(folder, held);
  // A screen's save refuses here, under the lock and before anything is written, when the
  // company changed since the screen loaded it: first, so that its refusal names the screen
  // and the file that changed rather than only that the company changed.
  CompanySave::CheckUnderLock(CompanyOf(folder), outermost, now ? &*now : nullptr);
  if (locked.empty() || locked != FolderIdentity(folder) || (!changing.empty() && changing != locked) ||
      (now && CompanyChangedOnDisk(*now))) {
    throw CompanyChangedError(CompanyOf(folder) + ": " + kCompanyChangedMessage);
  }
  return std::make_unique<CompanyWriteLock>(std::move(lock), folder, outermost);
}

}  // namespace transaction_detail

using namespace transaction_detail;

namespace {

// The entry of the folder held that is `name` without regard to case, by the one rule of
// every lookup (its exact spelling, else the first in byte order), from the folder's kept
// listing; "" when there is none.
String EntryOf(const HeldFolder& held, const String& name) {
  const std::vector<String> spellings = held.SpellingsOf(name);
  if (spellings.empty()) return held.StampOf(name).exists ? name : String();  // a folder not listable
  if (std::find(spellings.begin(), spellings.end(), name) != spellings.end()) return name;
  return *std::min_element(spellings.begin(), spellings.end());
}

}  // namespace

CompanyDiskState::CompanyDiskState(const String& folder) : folder_(folder), key_(FolderKey(folder)) {
  HeldFolder held;
  if (held.OpenNamed(folder) == HeldFolder::Reach::kOpened) {
    Take(held);
  } else {
    files_.assign(std::size(kCompanyFileNames) + 1, KnownFile());
    names_.assign(std::size(kCompanyFileNames), String());
  }
}

CompanyDiskState::CompanyDiskState(const String& folder, const HeldFolder& held)
    : folder_(folder), key_(FolderKey(folder)) {
  Take(held);
}

void CompanyDiskState::Take(const HeldFolder& held) {
  // The names in CompanyDiskStateName's order.
  for (const char* name : kCompanyFileNames) {
    const String found = EntryOf(held, name);
    names_.push_back(found);
    files_.push_back({found.empty() ? FileStamp() : held.StampOf(found), false, 0});
  }
  // And which folder it is: another one put at its path (with copies of the same files) is
  // not the folder read.
  files_.push_back({FolderStamp(held.Identity()), false, 0});
}

std::vector<FileStamp> CompanyDiskState::Files() const {
  std::vector<FileStamp> stamps;
  for (const KnownFile& file : files_) stamps.push_back(file.stamp);
  return stamps;
}

String CompanyDiskState::PathOf(std::size_t index) const {
  if (index >= names_.size()) return String();
  return JoinPath(folder_, names_[index].empty() ? String(kCompanyFileNames[index]) : names_[index]);
}

void CompanyDiskState::TakeRead(std::size_t index, const FileVersion& version) {
  if (index < names_.size()) files_[index] = KnownFileOf(version);
}

void CompanyDiskState::Remember() const {
  // Read while a change holds the folder: only what the folder held shows is remembered.
  const String changing = HeldIdentityOf(key_);
  if (!changing.empty() && FolderStamp(changing) != files_.back().stamp) return;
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
  return it != states.end() && !it->second.empty() && !it->second.front().stamp.exists;
}

std::vector<KnownFile> CompanyFilesAsRead(const String& folder) {
  const auto& states = RememberedStates();
  const auto it = states.find(FolderKey(folder));
  return it != states.end() ? it->second : CompanyDiskState(folder).Known();
}

bool CompanyFileBytesWanted(const String& path) {
  if (RememberedStates().empty()) return false;
  const auto it = RememberedStates().find(FolderKey(ParentPath(path)));
  if (it == RememberedStates().end()) return false;
  for (std::size_t i = 0; i < std::size(kCompanyFileNames) && i < it->second.size(); ++i) {
    const KnownFile& known = it->second[i];
    if (NamesEqualNoCase(BaseName(path), kCompanyFileNames[i]) && known.stamp.exists && !known.bytesKnown) return true;
  }
  return false;
}

void KnowCompanyFileBytes(const FileVersion& version) {
  if (!version.stamp.exists || RememberedStates().empty()) return;
  const auto it = RememberedStates().find(FolderKey(ParentPath(version.path)));
  if (it == RememberedStates().end()) return;
  for (std::size_t i = 0; i < std::size(kCompanyFileNames) && i < it->second.size(); ++i) {
    KnownFile& known = it->second[i];
    if (NamesEqualNoCase(BaseName(version.path), kCompanyFileNames[i]) && known.stamp == version.stamp)
      known = KnownFileOf(version);
  }
}

String CompanyDiskStateName(std::size_t index) {
  return index < std::size(kCompanyFileNames) ? String(kCompanyFileNames[index]) : String("the company folder");
}

std::vector<std::size_t> CompanyFilesChanged(const std::vector<KnownFile>& was, const CompanyDiskState& now) {
  std::vector<std::size_t> changed;
  const std::vector<KnownFile>& files = now.Known();
  for (std::size_t i = 0; i < was.size(); ++i)
    if (i >= files.size() || !StillHolds(was[i], files[i].stamp, now.PathOf(i))) changed.push_back(i);
  return changed;
}

bool CompanyChangedOnDisk(const CompanyDiskState& now) {
  const auto& states = RememberedStates();
  const auto it = states.find(now.Key());
  return it != states.end() && !CompanyFilesChanged(it->second, now).empty();
}

bool CompanyChangedOnDisk(const String& folder) {
  if (RememberedStates().count(FolderKey(folder)) == 0) return false;  // never read: nothing to look at
  return CompanyChangedOnDisk(CompanyDiskState(folder));
}

namespace {

// The folder's remembered state once a change of this process under its lock ends: each file
// the change put in place as it put it there; the others as remembered (a change made by
// another program meanwhile stays a change). A change undone put its files back by ways that
// note nothing: the folder is remembered as it stands then.
void RememberWhatWasPutInPlace(const String& folder, const FileVersionsSeen& written) {
  if (written.Undone()) {
    RememberCompanyOnDisk(folder);
    return;
  }
  std::vector<KnownFile>& remembered = RememberedStates()[FolderKey(folder)];
  for (std::size_t i = 0; i < std::size(kCompanyFileNames) && i < remembered.size(); ++i) {
    if (const FileVersion* put = written.Latest(JoinPath(folder, kCompanyFileNames[i]), true))
      remembered[i] = KnownFileOf(*put);
  }
}

}  // namespace

CompanyWriteLock::CompanyWriteLock(std::unique_ptr<FolderLock> lock, String folder, bool outermost)
    : lock_(std::move(lock)), folder_(std::move(folder)), outermost_(outermost) {
  held_ = std::make_unique<HeldFolder>(HeldFolder::Duplicate(lock_->Descriptor(), WithoutTrailingSeparator(folder_)));
  through_ = std::make_unique<FilesThroughHeldFolder>(folder_, *held_);
  OpenWriteLocks().emplace_back(FolderKey(folder_), this);
  if (outermost_) written_ = std::make_unique<FileVersionsSeen>();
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
      RememberWhatWasPutInPlace(folder_, *written_);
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
