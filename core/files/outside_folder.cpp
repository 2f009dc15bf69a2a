// Files a company names outside its folder: whether one may be read or written at all, and
// the folder each is read from and written in.
#include "core/files/outside_folder.h"

#include <exception>
#include <utility>

#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

String WithoutFinalSeparator(String folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The company folder as the remembered folders are keyed: the same folder however it is spelt.
String CompanyKey(const String& companyFolder) {
  const String f = companyFolder.empty() ? String(".") : companyFolder;
  const String resolved = ResolveExistingPath(f);
  return UCase(WithoutFinalSeparator(NormalizeSeparators(resolved.empty() ? f : resolved))) + "\n";
}

// The folder of the file `path` of the company in `companyFolder` as the remembered folders
// are keyed: the company, then the folder's path as named (links not followed: a link renamed
// away is another folder), in upper case.
String FolderKeyOfFile(const String& companyFolder, const String& path) {
  const String folder = WithoutFinalSeparator(NormalizeSeparators(ParentPath(ToNativePath(path))));
  return folder.empty() ? String() : CompanyKey(companyFolder) + UCase(folder);
}

// A folder as it is remembered: "<device>:<inode>" (":<inode>" for one the setup file keeps,
// its device number not kept, which a share may be given anew at each mount), then "@" and
// the time it was made when that is known.
constexpr char kMadeMark = '@';

String RememberedFolder(const String& identity, const String& made) {
  return made.empty() ? identity : identity + kMadeMark + made;
}

String RememberedFolderOf(const HeldFolder& held) {
  const String identity = held.Identity();
  return identity.empty() ? String() : RememberedFolder(identity, held.BirthTime());
}

// A remembered folder's "<device>:<inode>" and the time it was made ("" when not known).
std::pair<String, String> PartsOfRemembered(const String& remembered) {
  const size_t mark = remembered.find(kMadeMark);
  if (mark == String::npos) return {remembered, String()};
  return {remembered.substr(0, mark), remembered.substr(mark + 1)};
}

String InodeOfIdentity(const String& identity) {
  const size_t colon = identity.find(':');
  return colon == String::npos ? String() : identity.substr(colon + 1);
}

void RememberFolderOfFile(const String& companyFolder, const String& path, const HeldFolder& held) {
  const String key = FolderKeyOfFile(companyFolder, path);
  const String remembered = RememberedFolderOf(held);
  if (!key.empty() && !remembered.empty()) g.FoldersOfFilesSeen[key] = remembered;
}

// Whether a folder as RememberedFolderOf gives it (`now`) is the one remembered: the same
// "<device>:<inode>", or, for one the setup file keeps, the same inode; and, when the times both
// were made are known, the same time (a folder removed and made again may be given the inode of
// the one removed).
bool IsRememberedAs(const String& remembered, const String& now) {
  const auto [rememberedIdentity, rememberedMade] = PartsOfRemembered(remembered);
  const auto [identity, made] = PartsOfRemembered(now);
  if (!rememberedMade.empty() && !made.empty() && made != rememberedMade) return false;
  if (rememberedIdentity == identity) return true;
  if (rememberedIdentity.empty() || rememberedIdentity[0] != ':') return false;
  const size_t colon = identity.find(':');
  return colon != String::npos && identity.substr(colon) == rememberedIdentity;
}

// Whether the folder held is the one remembered (IsRememberedAs).
bool IsFolderRemembered(const String& remembered, const HeldFolder& held) {
  return IsRememberedAs(remembered, RememberedFolderOf(held));
}

// Why the folder of `path` is not the one remembered, naming it, for a write or a read.
String FolderNoLongerItText(const String& path, bool read) {
  return "the folder " + ParentPath(path) +
         " is not the folder the file was read from or last saved in: another user or program moved or renamed "
         "a folder there since, so " + String(read ? "nothing is read from it" : "nothing is written into it") +
         " (load the file again to work with the folder now at that name)";
}

// The folder of the company file `path` opened as a change of the company reaches it, when it
// is another than the company folder itself; false otherwise (not opened, or the company
// folder, which the company's own stamp guards).
bool OpenOutsideFolderOfFile(const String& companyFolder, const String& path, HeldFolder& held) {
  const String native = ToNativePath(path);
  HeldFolder company;
  company.OpenNamed(companyFolder);
  if (OpenFolderOfCompanyFile(companyFolder, company, native, held).reach != HeldFolder::Reach::kOpened) return false;
  return company.Identity().empty() || held.Identity() != company.Identity();
}

}  // namespace

String OutsideFolderRefusal(const String& companyFolder, const String& path) {
  const String native = ToNativePath(path);
  const String parent = native.empty() ? String() : ParentPath(native);
  if (parent.empty() || SamePath(parent, companyFolder.empty() ? String(".") : companyFolder)) return String();
  if (!FolderBelowCompany(companyFolder, parent).empty()) return String();
  HeldFolder held;
  String resolved;
  return held.OpenFollowingSafeLinks(parent, &resolved) == HeldFolder::Reach::kRefused ? held.Refusal() : String();
}

FolderOfFile OpenFolderOfCompanyFile(const String& companyFolder, const HeldFolder& company, const String& native,
                                     HeldFolder& held) {
  FolderOfFile at;
  const String parent = native.empty() ? String() : ParentPath(native);
  if (parent.empty()) {
    held = HeldFolder();
    return at;
  }
  at.below = FolderBelowCompany(companyFolder, parent);
  at.reach = at.below.empty() ? held.OpenNamed(parent, &at.resolved) : held.OpenBelow(company, at.below, parent);
  return at;
}

std::string ReadCompanyFileInItsFolder(const String& companyFolder, const String& path, std::size_t maxBytes,
                                       std::vector<String>* spellings) {
  const String native = ToNativePath(path);
  HeldFolder company;
  company.OpenNamed(companyFolder);
  HeldFolder held;
  const FolderOfFile at = OpenFolderOfCompanyFile(companyFolder, company, native, held);
  if (at.reach == HeldFolder::Reach::kRefused) {
    RaiseError(kErrPathFileAccess,
               ErrorText(kErrPathFileAccess) + ": " + path + " is not read: " +
                   (held.Refusal().empty() ? String("it names no folder of this machine") : held.Refusal()));
  }
  if (at.reach == HeldFolder::Reach::kMissing) {
    // A folder spelt in another case behind one that cannot be listed is not known missing.
    const String why = LookupRefusal(path);
    if (!why.empty()) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + ": " + why);
    RaiseError(kErrPathNotFound, ErrorText(kErrPathNotFound) + ": " + path);
  }
  // The folder reached is the one a save of the file writes in, whether the file is there or
  // not; one another than the folder remembered for it (by this process or the setup file) is
  // not read.
  // The company folder itself is guarded by the company's own stamp: nothing is remembered
  // for it.
  if (company.Identity().empty() || held.Identity() != company.Identity()) {
    const String key = FolderKeyOfFile(companyFolder, path);
    const String now = RememberedFolderOf(held);
    const auto seen = g.FoldersOfFilesSeen.find(key);
    if (seen != g.FoldersOfFilesSeen.end() && !IsRememberedAs(seen->second, now)) {
      const String reason = FolderNoLongerItText(path, true);
      throw FolderNoLongerItError(ErrorText(kErrPathFileAccess) + ": " + path + " is not read: " + reason, reason);
    }
    if (!key.empty() && !now.empty()) g.FoldersOfFilesSeen[key] = now;
  }
  const String name = held.FindNoCase(BaseName(native));
  if (name.empty()) RaiseError(kErrFileNotFound, ErrorText(kErrFileNotFound) + ": " + path);
  if (spellings) *spellings = held.SpellingsOf(name);
  // A file of the company folder itself follows a link at its name by the rule every file of
  // the folder does. A file of any other folder (below the company folder too) is read as a
  // change copies and writes it: the file itself, never through a link at its name, whoever
  // made the link; so the read takes nothing the save would refuse.
  if (!company.Identity().empty() && held.Identity() == company.Identity()) {
    return held.ReadFollowingLinkInFolder(name, maxBytes, path);
  }
  return held.Read(name, maxBytes, path);
}

void RememberFolderOfCompanyFile(const String& companyFolder, const String& path) {
  try {
    const String native = ToNativePath(path);
    HeldFolder company;
    company.OpenNamed(companyFolder);
    HeldFolder held;
    // A folder remembered otherwise stays remembered: the save refuses the one now there.
    if (OpenFolderOfCompanyFile(companyFolder, company, native, held).reach == HeldFolder::Reach::kOpened &&
        g.FoldersOfFilesSeen.count(FolderKeyOfFile(companyFolder, path)) == 0) {
      RememberFolderOfFile(companyFolder, path, held);
    }
  } catch (const std::exception&) {
    // A folder that cannot be reached is remembered by none: the save reaches it itself or refuses.
  }
}

String FolderOfFileMoved(const String& companyFolder, const String& path, const HeldFolder& held) {
  const auto seen = g.FoldersOfFilesSeen.find(FolderKeyOfFile(companyFolder, path));
  if (seen != g.FoldersOfFilesSeen.end() && !IsFolderRemembered(seen->second, held))
    return FolderNoLongerItText(path, false);
  RememberFolderOfFile(companyFolder, path, held);
  return String();
}

String FolderOfCompanyFileNoLongerIt(const String& companyFolder, const String& path) {
  try {
    const auto seen = g.FoldersOfFilesSeen.find(FolderKeyOfFile(companyFolder, path));
    if (seen == g.FoldersOfFilesSeen.end()) return String();
    HeldFolder held;
    if (!OpenOutsideFolderOfFile(companyFolder, path, held)) return String();
    return IsFolderRemembered(seen->second, held) ? String() : FolderNoLongerItText(path, true);
  } catch (const std::exception&) {
    return String();  // not opened: the read or the write opens it itself, or refuses
  }
}

bool FolderOfCompanyFileRemembered(const String& companyFolder, const String& path) {
  const String key = FolderKeyOfFile(companyFolder, path);
  return !key.empty() && g.FoldersOfFilesSeen.count(key) != 0;
}

KeptFolder FolderOfCompanyFileToKeep(const String& companyFolder, const String& path) {
  try {
    const String key = FolderKeyOfFile(companyFolder, path);
    if (key.empty()) return KeptFolder{};
    HeldFolder held;
    if (!OpenOutsideFolderOfFile(companyFolder, path, held)) return KeptFolder{};
    const auto seen = g.FoldersOfFilesSeen.find(key);
    const auto [identity, made] = PartsOfRemembered(seen != g.FoldersOfFilesSeen.end() ? seen->second
                                                                                        : RememberedFolderOf(held));
    const String inode = InodeOfIdentity(identity);
    return inode.empty() ? KeptFolder{} : KeptFolder{inode, made};
  } catch (const std::exception&) {
    return KeptFolder{};
  }
}

void RememberKeptFolderOfCompanyFile(const String& companyFolder, const String& path, const KeptFolder& kept) {
  const String key = FolderKeyOfFile(companyFolder, path);
  if (key.empty() || kept.inode.empty()) return;
  // This process's own sight of the same folder (its device too) stays.
  const auto seen = g.FoldersOfFilesSeen.find(key);
  if (seen != g.FoldersOfFilesSeen.end()) {
    const auto [identity, made] = PartsOfRemembered(seen->second);
    if (InodeOfIdentity(identity) == kept.inode && (made.empty() || kept.made.empty() || made == kept.made)) return;
  }
  g.FoldersOfFilesSeen[key] = RememberedFolder(":" + kept.inode, kept.made);
}

void TakeFolderNowAtItsName(const String& companyFolder, const String& path) {
  const String key = FolderKeyOfFile(companyFolder, path);
  if (!key.empty()) g.FoldersOfFilesSeen.erase(key);
}

AnsweredFolder::AnsweredFolder(const String& companyFolder, const String& path) {
  try {
    const String native = ToNativePath(path);
    HeldFolder company;
    company.OpenNamed(companyFolder);
    HeldFolder held;
    if (OpenFolderOfCompanyFile(companyFolder, company, native, held).reach != HeldFolder::Reach::kOpened) return;
    // The company folder itself: a file of the folder, which the company's own stamp guards.
    if (!company.Identity().empty() && held.Identity() == company.Identity()) return;
    const String key = FolderKeyOfFile(companyFolder, path);
    const bool seen = g.FoldersOfFilesSeen.count(key) != 0;
    refusal_ = FolderOfFileMoved(companyFolder, path, held);
    if (!seen && refusal_.empty() && g.FoldersOfFilesSeen.count(key) != 0) {
      key_ = key;
      identity_ = RememberedFolderOf(held);
    }
  } catch (const std::exception&) {
    // Not opened: the save opens it itself, or refuses.
  }
}

AnsweredFolder::~AnsweredFolder() {
  if (keep_ || key_.empty()) return;
  const auto held = g.FoldersOfFilesSeen.find(key_);
  if (held != g.FoldersOfFilesSeen.end() && held->second == identity_) g.FoldersOfFilesSeen.erase(held);
}

void ForgetFoldersOfFiles(const String& companyFolder) {
  const String company = CompanyKey(companyFolder);
  std::erase_if(g.FoldersOfFilesSeen, [&company](const auto& seen) { return seen.first.starts_with(company); });
}

}  // namespace tw
