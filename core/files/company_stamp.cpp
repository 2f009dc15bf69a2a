// The stamp of the open company a screen took its figures from, its check at the screen's
// save, and the changes noted since.
#include "core/files/company_stamp.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// The changes noted, each with its number; only the latest are kept for the words.
struct NotedChanges {
  std::uint64_t count = 0;
  std::deque<std::pair<std::uint64_t, String>> latest;
};

constexpr std::size_t kChangesNamed = 8;

// The largest own file a stamp reads for its bytes' digest (a workbook of the company's).
constexpr std::size_t kOwnFileMaxBytes = 64u << 20;

NotedChanges& Noted() {
  static NotedChanges noted;
  return noted;
}

bool SameCompanyFolder(const String& a, const String& b) {
  if (Trim(a).empty() || Trim(b).empty()) return Trim(a) == Trim(b);
  return a == b || SamePath(a, b);
}

String CompanyFolderOf(const String& folder) { return folder.empty() ? String(".") : folder; }

// A file of the stamp as a refusal names it: a file of the company folder by its own name,
// another by its path.
String NameOfOwnFile(const String& folder, const String& path) {
  const String parent = ParentPath(path);
  if (parent.empty() || SamePath(parent, CompanyFolderOf(folder))) return BaseName(path);
  return path;
}

}  // namespace

String CompanyFilesChangedSince(const CompanyStamp& stamp, const CompanyDiskState* now) {
  std::vector<String> changed;
  std::optional<CompanyDiskState> looked;
  if (now == nullptr) now = &looked.emplace(CompanyFolderOf(stamp.folder));
  // A file the stamp holds whose bytes the program came to know since (a read of it whole, the
  // same file) is known with them.
  std::vector<KnownFile> was = stamp.company;
  const std::vector<KnownFile> remembered = CompanyFilesAsRead(CompanyFolderOf(stamp.folder));
  for (std::size_t i = 0; i < was.size() && i < remembered.size(); ++i)
    if (!was[i].bytesKnown && remembered[i].bytesKnown && remembered[i].stamp == was[i].stamp) was[i] = remembered[i];
  for (const std::size_t i : CompanyFilesChanged(was, *now)) changed.push_back(CompanyDiskStateName(i));
  for (const StampedFile& file : stamp.own)
    if (!StillHolds(file.known, StampOfFile(file.path), file.path)) changed.push_back(NameOfOwnFile(stamp.folder, file.path));
  String words;
  for (std::size_t i = 0; i < changed.size(); ++i)
    words += (i == 0 ? String() : i + 1 == changed.size() ? String(" and ") : String(", ")) + changed[i];
  return words;
}

namespace {

// The changes noted since `stamp`, in the order they were made ("" none).
String NotedSince(const CompanyStamp& stamp) {
  const NotedChanges& noted = Noted();
  if (noted.count <= stamp.changes) return String();
  String words;
  std::uint64_t named = 0;
  for (const auto& [number, what] : noted.latest) {
    if (number <= stamp.changes) continue;
    words += words.empty() ? what : ", then " + what;
    ++named;
  }
  const std::uint64_t since = noted.count - stamp.changes;
  if (since > named) words = (words.empty() ? String() : words + ", ") + "among " + std::to_string(since) + " changes";
  return words;
}

// The save under way (innermost first).
CompanySave*& OpenSave() {
  static CompanySave* open = nullptr;
  return open;
}

}  // namespace

CompanyStamp TakeCompanyStamp(const std::vector<String>& ownFiles) {
  CompanyStamp stamp{g.DiskDriveDefault, Noted().count, CompanyFilesAsRead(CompanyFolderOf(g.DiskDriveDefault)), {}};
  for (const String& path : ownFiles) {
    if (Trim(path).empty()) continue;
    // Read before the screen reads it (a file it then reads is held as that read found it): the
    // file opened, with its bytes' digest; one that cannot be read whole as it is looked at.
    const FileVersion read = ReadFileVersion(path, kOwnFileMaxBytes);
    stamp.own.push_back({path, read.stamp.exists ? KnownFileOf(read) : KnownFile{StampOfFile(path), false, 0}});
  }
  return stamp;
}

namespace {

// The file at `path` of `stamp`, added when the stamp holds none.
StampedFile& OwnFile(CompanyStamp& stamp, const String& path) {
  for (StampedFile& file : stamp.own)
    if (file.path == path) return file;
  return stamp.own.emplace_back(StampedFile{path, {}});
}

}  // namespace

void TakeFilesAsRead(CompanyStamp& stamp, const FileVersionsSeen& read, const std::vector<String>& alsoOwn) {
  // A company file the screen read whole as the stamp holds it: its bytes are known too.
  for (std::size_t i = 0; i < stamp.company.size(); ++i) {
    const FileVersion* found = read.AsRead(JoinPath(CompanyFolderOf(stamp.folder), CompanyDiskStateName(i)));
    if (found != nullptr && found->stamp == stamp.company[i].stamp) stamp.company[i] = KnownFileOf(*found);
  }
  for (StampedFile& file : stamp.own)
    if (const FileVersion* found = read.AsRead(file.path)) file.known = KnownFileOf(*found);
  for (const String& path : alsoOwn) {
    if (Trim(path).empty()) continue;
    if (std::any_of(stamp.own.begin(), stamp.own.end(), [&path](const StampedFile& f) { return f.path == path; }))
      continue;  // held already, as read above
    const FileVersion* found = read.AsRead(path);
    stamp.own.push_back({path, found != nullptr ? KnownFileOf(*found) : KnownFile()});
  }
}

void NoteCompanyChange(const String& what) {
  NotedChanges& noted = Noted();
  const std::uint64_t before = noted.count;
  ++noted.count;
  noted.latest.emplace_back(noted.count, what);
  while (noted.latest.size() > kChangesNamed) noted.latest.pop_front();
  CompanySave::ChangeNoted(before, noted.count);
}

String CloseWords(Integer period) { return "the close of " + Trim(g.PeriodName.Get(period)); }
String UncloseWords(Integer period) { return "the unclose of " + Trim(g.PeriodName.Get(period)); }
String RebaseWords(Integer period) { return "the rebase of the history to " + Trim(g.PeriodName.Get(period)); }

String CompanyChangedSince(const CompanyStamp& stamp, const CompanyDiskState* now) {
  if (!SameCompanyFolder(stamp.folder, g.DiskDriveDefault))
    return "another company was opened (" + g.DiskDriveDefault + ", where it was loaded from " + stamp.folder + ")";
  // The disk decides; the changes noted only name what this program did meanwhile.
  const String files = CompanyFilesChangedSince(stamp, now);
  if (files.empty()) return String();
  const String noted = NotedSince(stamp);
  return noted.empty() ? "a change of " + files + " on disk (by another program or user, or another screen)"
                       : noted + " (a change of " + files + ")";
}

String LoadedBeforeText(const String& screen, const String& changed) {
  // A screen named "The UNICAP rates screen" at the start of a sentence is "the UNICAP rates
  // screen" inside one.
  const String inSentence = screen.rfind("The ", 0) == 0 ? "t" + screen.substr(1) : screen;
  return screen + " was loaded before " + changed + ", so its figures are not those of the company now." + g.CrLf +
         g.CrLf + "Nothing was saved. Leave " + inSentence +
         " and open it again to enter the figures for the company as it is now.";
}

CompanySave::CompanySave(CompanyStamp& stamp, const String& screen, const String& title, bool checkNow)
    : stamp_(stamp), screen_(screen) {
  if (checkNow) {
    const String changed = CompanyChangedSince(stamp_);
    refused_ = !changed.empty();
    if (refused_) MsgBox(LoadedBeforeText(screen_, changed), vbOKOnly + vbExclamation, title);
  }
  previous_ = OpenSave();
  OpenSave() = this;
}

CompanySave::~CompanySave() { OpenSave() = previous_; }

void CompanySave::TakeFileSaved(const String& path) {
  if (Trim(path).empty()) return;
  const FileVersion* put = seen_.Latest(path, true);
  OwnFile(stamp_, path).known = put != nullptr ? KnownFileOf(*put) : KnownFile{StampOfFile(path), false, 0};
}

void CompanySave::CheckUnderLock(const String& company, bool outermost, const CompanyDiskState* now) {
  CompanySave* save = OpenSave();
  // Each outermost lock of the save is checked (the stamp follows what the save wrote under
  // the one before, LockReleased); one taken inside another was checked with it.
  if (save == nullptr || (save->checked_ && !outermost)) return;
  // Refused once: every later write of the save is refused the same way.
  const String changed =
      save->refused_ ? String("a change it was refused for") : CompanyChangedSince(save->stamp_, now);
  if (!changed.empty()) {
    save->refused_ = true;
    throw CompanyChangedError(company + ": " + LoadedBeforeText(save->screen_, changed));
  }
  save->checked_ = true;
}

void CompanySave::ChangeNoted(std::uint64_t before, std::uint64_t after) {
  CompanySave* save = OpenSave();
  // Its stamp followed what it put in place when its lock was released, with nothing noted
  // since: the change noted now is its own.
  if (save != nullptr && save->checked_ && !save->refused_ && save->stamp_.changes == before)
    save->stamp_.changes = after;
}

void CompanySave::LockReleased() {
  CompanySave* save = OpenSave();
  if (save == nullptr || !save->checked_ || save->refused_) return;
  CompanyStamp& stamp = save->stamp_;
  // The company's files as the lock remembered them as it went: what the save put in place.
  stamp.company = CompanyFilesAsRead(CompanyFolderOf(stamp.folder));
  stamp.changes = Noted().count;
  TakeFilesPutInPlace(stamp, save->seen_);
}

void TakeFilesPutInPlace(CompanyStamp& stamp, const FileVersionsSeen& seen) {
  for (StampedFile& file : stamp.own) {
    if (seen.Undone()) {
      // A change undone put its files back by ways that note nothing: as they stand now.
      file.known = {StampOfFile(file.path), false, 0};
    } else if (const FileVersion* put = seen.Latest(file.path, true)) {
      file.known = KnownFileOf(*put);
    }
  }
}

}  // namespace tw
