#include "platform/fs/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/fs/fs_internal.h"
#include "platform/fs/held_folder.h"

namespace tw {
namespace fs_detail {

namespace {

// Unicode code points of CP1252 bytes 0x80 to 0x9F (the undefined ones map to themselves).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int Cp1252FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] == cp) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The drive map: folded key ("C:", "//SERVER/SHARE") → local folder (CP1252).
std::mutex& DriveMutex() {
  static std::mutex m;
  return m;
}
std::map<String, String>& DriveMap() {
  static std::map<String, String> map;
  return map;
}

String Fold(const String& s) {
  String out(s);
  for (char& c : out) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  return out;
}

bool IsDriveLetterPath(const String& s) {
  return s.size() >= 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// Key of the drive map for a drive or share text.
String DriveKey(const String& drive) {
  String s = NormalizeSeparators(drive);
  while (s.size() > 2 && s.back() == '/') s.pop_back();
  if (s.size() == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) s += ':';
  if (s.size() == 3 && IsDriveLetterPath(s) && s[2] == '/') s.pop_back();
  return Fold(s);
}

// A drive may only be mapped to a folder of this machine (not to another drive or share).
bool IsLocalFolderText(const String& local) {
  String n = NormalizeSeparators(local);
  return !n.empty() && !IsDriveLetterPath(n) && !(n.size() >= 2 && n[0] == '/' && n[1] == '/');
}

// One component of a path as it was written, and whether a lone "\\" stands before it (a
// separator from Windows, or a character of a name such as "x\\y", which is legal here).
struct Component {
  String name;
  bool afterBackslash = false;
};

// The components of `raw` from `from` on: runs of "/" and "\\" separate them.
std::vector<Component> SplitComponents(const String& raw, std::size_t from) {
  std::vector<Component> parts;
  Component cur;
  std::size_t run = 0;
  bool runAllBackslash = true;
  for (std::size_t i = from; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '/' || c == '\\') {
      if (!cur.name.empty()) parts.push_back(cur);
      cur = Component();
      ++run;
      runAllBackslash = runAllBackslash && c == '\\';
      continue;
    }
    if (cur.name.empty()) cur.afterBackslash = !parts.empty() && run == 1 && runAllBackslash;
    run = 0;
    runAllBackslash = true;
    cur.name += c;
  }
  if (!cur.name.empty()) parts.push_back(cur);
  return parts;
}

// Where in `raw` the character at `index` of NormalizeSeparators(raw) came from.
std::size_t RawIndex(const String& raw, std::size_t index) {
  std::size_t n = 0;  // characters of the normalised text so far
  char last = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i] == '\\' ? '/' : raw[i];
    if (c == '/' && n > 0 && last == '/' && !(n == 1 && i == 1)) continue;
    if (n == index) return i;
    ++n;
    last = c;
  }
  return raw.size();
}

bool IsDirectory(const stdfs::path& p) {
  std::error_code ec;
  return stdfs::is_directory(p, ec);
}

// The on-disk name of `component` inside the folder `dir`, as NoCaseChoice takes it. Empty
// when there is none; then, when the folder could not be listed, `unlisted` (when given) says
// why (NoCaseChoice::Unlisted).
// `status` (when given) receives the found entry's status, links followed.
std::string LookupComponent(const stdfs::path& dir, const String& component, String* unlisted = nullptr,
                            stdfs::file_status* status = nullptr) {
  std::string exact = ToUtf8(component);
  std::error_code statusError;
  const stdfs::file_status exactStatus = stdfs::status(dir / exact, statusError);
  if (stdfs::exists(exactStatus)) {
    if (status != nullptr) *status = exactStatus;
    return exact;
  }
  NoCaseChoice choice(component);
  std::error_code ec;
  stdfs::directory_iterator it(dir, ec);
  if (ec) {
    choice.CannotList(FromNative(dir.string()), ec.value());
    if (unlisted != nullptr) *unlisted = choice.Unlisted();
    return {};
  }
  std::string found;
  for (const auto& entry : it) {
    const std::string& full = entry.path().native();
    const std::string_view name = std::string_view(full).substr(full.find_last_of('/') + 1);
    // A name of plain ASCII reads as itself, so one of another length is not the one asked for.
    if (name.size() != component.size() &&
        std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      continue;
    }
    std::string onDisk(name);
    if (choice.Offer(FromNative(onDisk))) found = std::move(onDisk);
  }
  if (status != nullptr && !found.empty()) *status = stdfs::status(dir / found, statusError);
  return found;
}

}  // namespace

bool NoCaseChoice::Offer(const String& onDisk) {
  if (!NamesEqualNoCase(onDisk, wanted_) || (!found_.empty() && !(onDisk < found_))) return false;
  found_ = onDisk;
  return true;
}

void NoCaseChoice::CannotList(const String& folder, int err) {
  unlisted_ = "the folder " + folder + " cannot be listed by " + TheUser(RunningUser()) + " (" +
              (err == EACCES ? String("permission denied") : ErrorText(ErrorFromErrno(err))) + "), so " + wanted_ +
              ", not there as spelt, cannot be looked for in another case";
}

unsigned char FoldByte(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

std::string ToUtf8(const String& cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (char ch : cp1252) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else if (c < 0xA0) AppendUtf8(out, kHighControls[c - 0x80]);
    else AppendUtf8(out, c);
  }
  return out;
}

String FromNative(const std::string& bytes) {
  String out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = 0;
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else return bytes;  // not UTF-8: the name is taken byte for byte
    if (i + len > bytes.size()) return bytes;
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return bytes;
      cp = (cp << 6) | (cc & 0x3F);
    }
    int b = Cp1252FromCodePoint(cp);
    if (b < 0) return bytes;  // outside CP1252: keep the bytes
    out += static_cast<char>(b);
    i += len;
  }
  return out;
}

namespace {
// The local folder a mapped drive or share (`key`, folded) stands for, resolved; false when
// it is not mapped to a usable local folder.
bool ResolveMappedRoot(const String& key, Resolved& root) {
  String local;
  {
    std::lock_guard<std::mutex> lock(DriveMutex());
    auto it = DriveMap().find(key);
    if (it == DriveMap().end()) return false;
    local = it->second;
  }
  if (!IsLocalFolderText(local)) return false;
  root = Resolve(local);
  return root.mappable;
}
}  // namespace

Resolved Resolve(const String& path) {
  Resolved r;
  if (path.empty()) return r;
  String s = NormalizeSeparators(path);
  stdfs::path base;
  String display;
  std::size_t restFrom = 0;
  bool fixedRoot = false;  // a mapped drive or share: ".." stops at its root
  if (s.size() >= 2 && s[0] == '/' && s[1] == '/') {
    // UNC: //server/share/...
    std::size_t p1 = s.find('/', 2);
    std::size_t p2 = p1 == String::npos ? String::npos : s.find('/', p1 + 1);
    Resolved root;
    if (!ResolveMappedRoot(Fold(s.substr(0, p2)), root)) return r;
    base = root.native;
    display = root.display;
    restFrom = p2 == String::npos ? s.size() : p2;
    fixedRoot = true;
  } else if (IsDriveLetterPath(s)) {
    Resolved root;
    if (!ResolveMappedRoot(Fold(s.substr(0, 2)), root)) return r;
    base = root.native;
    display = root.display;
    restFrom = 2;
    fixedRoot = true;
  } else if (s[0] == '/') {
    base = "/";
    display = "/";
    restFrom = 1;
  } else {
    std::error_code ec;
    base = stdfs::current_path(ec);
    if (ec) return r;
    display = FromNative(base.string());
  }
  r.mappable = true;

  // "." and ".." are applied to the text first, as Windows does.
  std::vector<Component> parts;
  for (Component& part : SplitComponents(path, RawIndex(path, restFrom))) {
    if (part.name == ".") continue;
    if (part.name == "..") {
      if (!parts.empty()) {
        parts.pop_back();
      } else if (!fixedRoot && base.has_relative_path()) {  // above the starting folder
        base = base.parent_path();
        display = FromNative(base.string());
      }
      continue;
    }
    parts.push_back(std::move(part));
  }
  // One status per name on the way: whether it is there, and whether it is a folder the
  // next name is looked for in.
  std::error_code statusError;
  stdfs::file_status curStatus = stdfs::status(base, statusError);
  bool found = stdfs::exists(curStatus);
  bool parentFound = found;
  stdfs::path cur = base;
  std::size_t from = 0;
  // Where the folders on the way are spelt as on disk (the usual case), one status of the
  // folder they make answers for each of them: each is there, as spelt, and a folder. A
  // name after a "\\" is left to the walk, which looks first for the name holding it.
  if (parts.size() >= 2 && found && stdfs::is_directory(curStatus) &&
      std::none_of(parts.begin(), parts.end(), [](const Component& c) { return c.afterBackslash; })) {
    stdfs::path folder = base;
    String folderDisplay = display;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
      const std::string onDisk = ToUtf8(parts[k].name);
      folder /= onDisk;
      if (folderDisplay.empty() || folderDisplay.back() != '/') folderDisplay += '/';
      folderDisplay += FromNative(onDisk);
    }
    const stdfs::file_status folderStatus = stdfs::status(folder, statusError);
    if (stdfs::is_directory(folderStatus)) {
      cur = std::move(folder);
      display = std::move(folderDisplay);
      curStatus = folderStatus;
      from = parts.size() - 1;
    }
  }
  for (std::size_t k = from; k < parts.size(); ++k) {
    parentFound = found && stdfs::is_directory(curStatus);
    String part = parts[k].name;
    std::string onDisk;
    // A name holding "\\" that exists as it stands is that entry, not folders of its pieces.
    if (parentFound) {
      std::size_t last = k;
      while (last + 1 < parts.size() && parts[last + 1].afterBackslash) ++last;
      for (std::size_t j = last; j > k && onDisk.empty(); --j) {
        String whole = part;
        for (std::size_t m = k + 1; m <= j; ++m) whole += "\\" + parts[m].name;
        const stdfs::file_status wholeStatus = stdfs::status(cur / ToUtf8(whole), statusError);
        if (stdfs::exists(wholeStatus)) {
          onDisk = ToUtf8(whole);
          curStatus = wholeStatus;
          k = j;
        }
      }
    }
    if (parentFound && onDisk.empty()) onDisk = LookupComponent(cur, part, &r.unlisted, &curStatus);
    if (onDisk.empty()) {
      found = false;
      cur /= ToUtf8(part);
      if (display.empty() || display.back() != '/') display += '/';
      display += part;
    } else {
      cur /= onDisk;
      if (display.empty() || display.back() != '/') display += '/';
      display += FromNative(onDisk);
    }
  }
  r.exists = found;
  r.isFolder = found && stdfs::is_directory(curStatus);
  r.parentExists = parentFound;
  r.native = cur;
  r.display = display;
  return r;
}

[[noreturn]] void Raise(int number, const String& path) {
  throw BasicError(number, ErrorText(number) + ": " + path);
}

[[noreturn]] void RaiseNotFound(const Resolved& r, int number, const String& path) {
  if (!r.unlisted.empty()) {
    throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + ": " + r.unlisted);
  }
  Raise(number, path);
}

int ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case EISDIR: return 75;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return 61;
    case EIO: return 57;
    case ENAMETOOLONG:
    case EINVAL: return 52;
    case EEXIST:
    case ENOTEMPTY: return 58;
    default: return 75;
  }
}

namespace {
// `path` naming its last entry as the folder holds it (`native`, found without regard to
// case): "REPORT3.PDF" for a typed "Report3.pdf", in the folder as the path gives it. What a
// refusal of that entry names.
String EntryAsOnDisk(const stdfs::path& native, const String& path) {
  const String onDisk = FromNative(native.filename().string());
  return onDisk.empty() || BaseName(path) == onDisk ? path : JoinPath(ParentPath(path), onDisk);
}
[[noreturn]] void RaiseRefused(const String& path, const char* why, FileUse use) {
  throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + " " + why +
                                           (use == FileUse::kRead ? ", so it is not read"
                                                                  : ", so nothing is written to it"));
}
}  // namespace

stdfs::path ExistingFileForRead(const String& path) {
  if (path.empty()) Raise(52, path);
  Resolved r = Resolve(path);
  if (!r.mappable) Raise(76, path);
  if (!r.exists) RaiseNotFound(r, r.parentExists ? 53 : 76, path);
  if (IsDirectory(r.native)) RaiseRefused(EntryAsOnDisk(r.native, path), "is a folder, not a file", FileUse::kRead);
  return FileInItsFolder(r.native, path, FileUse::kRead);
}

stdfs::path FileInItsFolder(const stdfs::path& native, const String& path, FileUse use) {
  const String shown = EntryAsOnDisk(native, path);  // what a refusal names
  stdfs::path target = native;
  std::error_code ec;
  // What the name leads to is looked at first (stat opens nothing, so a pipe is not waited
  // on): a pipe, a device or a socket, or a link to one, is no file of the company.
  struct stat led {};
  if (::stat(native.c_str(), &led) == 0 && !S_ISREG(led.st_mode) && !S_ISDIR(led.st_mode)) {
    RaiseRefused(shown, "is not a regular file", use);
  }
  if (stdfs::is_symlink(target, ec)) {
    // A link is followed only where nobody else could have put it there (the one rule for
    // links), and only to a file of its own folder. A link out of the folder (or one that
    // cannot be followed) would make one folder's file read or change another's.
    struct stat link {};
    struct stat in {};
    const stdfs::path parent = target.parent_path().empty() ? stdfs::path(".") : target.parent_path();
    if (::lstat(target.c_str(), &link) != 0 || ::stat(parent.c_str(), &in) != 0 || !FollowableLink(link, in)) {
      throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + UnfollowedLink(shown, link));
    }
    std::error_code rec;
    const stdfs::path folder = stdfs::canonical(target.parent_path().empty() ? stdfs::path(".")
                                                                              : target.parent_path(),
                                                rec);
    stdfs::path named = target;  // followed link by link, so that a dangling one counts too
    for (int hops = 0; !rec && hops < 40 && stdfs::is_symlink(named, rec); ++hops) {
      const stdfs::path next = stdfs::read_symlink(named, rec);
      named = next.is_absolute() ? next : named.parent_path() / next;
    }
    const stdfs::path real = rec ? stdfs::path() : stdfs::weakly_canonical(named, rec);
    if (rec || stdfs::is_symlink(real, rec) || real.parent_path() != folder) {
      RaiseRefused(shown, "is a link to a file outside its folder", use);
    }
    target = real;
  }
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) RaiseRefused(shown, "is a folder, not a file", use);
    // A device, a pipe or a socket in the place of a file is neither opened nor replaced.
    if (!S_ISREG(st.st_mode)) RaiseRefused(shown, "is not a regular file", use);
    if (use == FileUse::kWrite && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Raise(75, shown);
  } else if (use == FileUse::kRead) {
    Raise(ErrorFromErrno(errno), shown);
  }
  return target;
}

stdfs::path FileForWrite(const String& path) {
  if (path.empty()) Raise(52, path);
  Resolved r = Resolve(path);
  if (!r.mappable) Raise(76, path);
  if (!r.exists && !r.parentExists) RaiseNotFound(r, 76, path);
  if (r.native.filename().empty()) Raise(52, path);
  return r.exists ? FileInItsFolder(r.native, path, FileUse::kWrite) : r.native;
}

}  // namespace fs_detail

using namespace fs_detail;

// --- Names ---------------------------------------------------------------------------

bool NamesEqualNoCase(const String& a, const String& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int CompareNamesNoCase(const String& a, const String& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = FoldByte(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldByte(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

namespace {
bool GlobMatch(const String& pattern, const String& name) {
  std::size_t p = 0, n = 0, starP = String::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldByte(static_cast<unsigned char>(pattern[p])) ==
                                         FoldByte(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != String::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

bool WildcardMatch(const String& pattern, const String& name) {
  if (GlobMatch(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return GlobMatch(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool HasWildcard(const String& text) { return text.find_first_of("*?") != String::npos; }

// --- Drive letters ---------------------------------------------------------------------

void MapDrive(const String& drive, const String& localFolder) {
  std::lock_guard<std::mutex> lock(DriveMutex());
  DriveMap()[DriveKey(drive)] = localFolder;
}

void UnmapDrive(const String& drive) {
  std::lock_guard<std::mutex> lock(DriveMutex());
  DriveMap().erase(DriveKey(drive));
}

void ClearDriveMap() {
  std::lock_guard<std::mutex> lock(DriveMutex());
  DriveMap().clear();
}

// --- Paths -----------------------------------------------------------------------------

String NormalizeSeparators(const String& path) {
  String out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i] == '\\' ? '/' : path[i];
    if (c == '/' && !out.empty() && out.back() == '/' && !(out.size() == 1 && i == 1)) continue;
    out += c;
  }
  return out;
}

String JoinPath(const String& folder, const String& name) {
  // Both parts as they stand: a "\\" may be a character of a name here ("x\\y").
  if (folder.empty()) return name;
  std::size_t start = 0;
  while (start < name.size() && (name[start] == '/' || name[start] == '\\')) ++start;
  String f = folder;
  if (f.back() != '/' && f.back() != '\\') {
    const bool windowsStyle = f.find('\\') != String::npos && f.find('/') == String::npos;
    f += windowsStyle ? '\\' : '/';
  }
  return f + name.substr(start);
}

String BaseName(const String& path) {
  String s = NormalizeSeparators(path);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  std::size_t slash = s.find_last_of('/');
  String base = slash == String::npos ? s : s.substr(slash + 1);
  if (slash == String::npos && IsDriveLetterPath(base)) base = base.substr(2);
  return base;
}

String ParentPath(const String& path) {
  // The folder part as it stands (see JoinPath).
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  String s = path;
  while (s.size() > 1 && separator(s.back())) s.pop_back();
  std::size_t slash = s.find_last_of("/\\");
  if (slash == String::npos) return IsDriveLetterPath(s) ? s.substr(0, 2) : String();
  while (slash > 0 && separator(s[slash - 1])) --slash;
  if (slash == 0) return "/";
  return s.substr(0, slash);
}

String ToNativePath(const String& stored) {
  Resolved r = Resolve(stored);
  return r.mappable ? r.display : String();
}

bool IsBareStoredName(const String& stored) {
  return !stored.empty() && stored != "." && stored != ".." && stored.find_first_of("\\/:") == String::npos;
}

String ResolveStoredPath(const String& stored, const String& companyFolder) {
  if (stored.empty()) return String();
  // A name without a folder is a file of the company folder, whatever the current directory.
  if (IsBareStoredName(stored)) {
    Resolved own = Resolve(companyFolder.empty() ? stored : JoinPath(companyFolder, stored));
    return own.mappable ? own.display : String();
  }
  // A relative path with a folder ("sub\\x.prn", "..\\x.prn") is taken from the company
  // folder too; only an absolute one (a root, a drive letter or a share) stands as it is.
  const bool relative = !IsAbsoluteStoredPath(stored);
  Resolved mapped = Resolve(relative && !companyFolder.empty() ? JoinPath(companyFolder, stored) : stored);
  if (mapped.mappable && mapped.exists) return mapped.display;
  String base = BaseName(stored);
  Resolved fallback;
  if (!companyFolder.empty() && !base.empty()) fallback = Resolve(JoinPath(companyFolder, base));
  if (fallback.mappable && fallback.exists) return fallback.display;
  // A path that could not be looked for (a folder on its way cannot be listed) stays the one
  // stored, so that its read names why, rather than a missing file of the company folder.
  if (mapped.mappable && (mapped.parentExists || !mapped.unlisted.empty())) return mapped.display;
  if (fallback.mappable) return fallback.display;
  return mapped.mappable ? mapped.display : String();
}

bool SamePath(const String& a, const String& b) {
  if (a.empty() || b.empty()) return false;
  const Resolved ra = Resolve(a);
  const Resolved rb = Resolve(b);
  if (ra.mappable && rb.mappable && ra.exists && rb.exists) {
    std::error_code ec;
    return stdfs::equivalent(ra.native, rb.native, ec) && !ec;
  }
  auto text = [](const Resolved& r, const String& given) {
    String s = Fold(NormalizeSeparators(r.mappable ? r.display : given));
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  return text(ra, a) == text(rb, b);
}

String StoredPathInFolder(const String& path, const String& companyFolder) {
  if (IsBareStoredName(path)) return path;
  const String base = BaseName(path);
  if (companyFolder.empty() || base.empty()) return path;
  const String parent = ParentPath(path);
  const String folder = IsAbsoluteStoredPath(path) ? parent : JoinPath(companyFolder, parent);
  return SamePath(folder, companyFolder) ? base : path;
}

bool IsAbsoluteStoredPath(const String& stored) {
  return IsDriveLetterPath(stored) || (!stored.empty() && (stored[0] == '/' || stored[0] == '\\'));
}

String LookupRefusal(const String& path) { return path.empty() ? String() : Resolve(path).unlisted; }

String ResolveExistingPath(const String& path) {
  Resolved r = Resolve(path);
  return r.mappable && r.exists ? r.display : String();
}

String WritablePath(const String& path) { return FromNative(FileForWrite(path).string()); }

String StoredPathAsNamed(const String& stored, const String& companyFolder) {
  if (stored.empty()) return String();
  // A bare name, or a relative path with a folder, from the company folder; an absolute one
  // as it stands.
  const bool relative = !IsAbsoluteStoredPath(stored);
  const Resolved named = Resolve(relative && !companyFolder.empty() ? JoinPath(companyFolder, stored) : stored);
  return named.mappable ? named.display : String();
}

String CompanyFileOfStoredName(const String& stored, const String& companyFolder, bool forWrite) {
  const String path = forWrite ? StoredPathAsNamed(stored, companyFolder) : ResolveStoredPath(stored, companyFolder);
  if (forWrite && path.empty() && !stored.empty()) {
    throw BasicError(kErrPathNotFound, ErrorText(kErrPathNotFound) + ": " + stored +
                                           " names no folder of this machine, so nothing is written to it");
  }
  if (!path.empty()) RefuseFolderLinksOutOf(companyFolder, path, forWrite);
  return path;
}

void RefuseFolderLinksOutOf(const String& companyFolder, const String& path, bool forWrite) {
  const Resolved company = Resolve(companyFolder.empty() ? String(".") : companyFolder);
  const Resolved file = Resolve(path);
  if (!company.isFolder || !file.mappable) return;
  // The folders of the path below the company folder, as the path names them.
  const stdfs::path below = file.native.parent_path().lexically_normal().lexically_relative(
      company.native.lexically_normal());
  if (below.empty() || *below.begin() == "..") return;
  std::error_code ec;
  const stdfs::path inside = stdfs::canonical(company.native, ec);
  if (ec) return;
  stdfs::path folder = company.native;
  String shown = company.display;
  for (const stdfs::path& part : below) {
    if (part == ".") continue;
    folder /= part;
    shown = JoinPath(shown, FromNative(part.string()));
    if (!stdfs::is_symlink(folder, ec)) {
      if (!stdfs::exists(folder, ec)) return;  // nothing further down exists to be reached
      continue;
    }
    const String refused = LinkRefusal(folder, shown);
    if (!refused.empty()) {
      throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path +
                                               (forWrite ? " is not written: " : " is not read: ") + refused);
    }
    const stdfs::path real = stdfs::weakly_canonical(folder, ec);
    const stdfs::path rel = ec ? stdfs::path("..") : real.lexically_relative(inside);
    if (rel.empty() || *rel.begin() == "..") {
      throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + " lies in " + shown +
                                               ", a link to a folder outside its company folder" +
                                               (forWrite ? ", so nothing is written to it" : ", so it is not read"));
    }
  }
}

String FolderBelowCompany(const String& companyFolder, const String& folder) {
  // Both as the one rule for links reaches them (without any link on their paths).
  const auto reached = [](const String& path) {
    const Resolved r = Resolve(path.empty() ? String(".") : path);
    if (!r.exists) return stdfs::path();
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(r.native, ec);
    HeldFolder held;
    String resolved;
    if (ec || held.OpenFollowingSafeLinks(FromNative(absolute.string()), &resolved) != HeldFolder::Reach::kOpened) {
      return stdfs::path();
    }
    return stdfs::path(ToUtf8(resolved));
  };
  const stdfs::path top = reached(companyFolder);
  if (top.empty()) return String();
  const stdfs::path real = reached(folder);
  if (real.empty()) return String();
  const stdfs::path rel = real.lexically_relative(top);
  if (rel.empty() || rel == "." || *rel.begin() == "..") return String();
  return FromNative(rel.string());
}

String FolderIdentity(const String& folder) {
  const Resolved r = Resolve(folder.empty() ? String(".") : folder);
  struct stat st {};
  if (!r.exists || ::stat(r.native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return String();
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

String FindEntryNoCase(const String& folder, const String& name) {
  if (name.empty()) return {};
  Resolved r = Resolve(folder.empty() ? String(".") : folder);
  if (!r.isFolder) return {};
  std::string onDisk = LookupComponent(r.native, name);
  return onDisk.empty() ? String() : FromNative(onDisk);
}

// --- Existence and listing ---------------------------------------------------------------

// Anything but a folder counts: a pipe or a device in the place of a file is no missing file,
// and the read or write that follows refuses it, naming it.
bool FileExists(const String& path) { return LookForFile(path).is == FileIs::kThere; }

bool FolderExists(const String& path) {
  Resolved r = Resolve(path);
  return r.isFolder;
}

bool PathExists(const String& path) { return Resolve(path).exists; }

bool FileMayExist(const String& path) { return LookForFile(path).is != FileIs::kNotThere; }

FileLookup LookForFile(const String& path) {
  FileLookup look;
  if (path.empty()) return look;
  const Resolved r = Resolve(path);
  if (r.exists) {
    struct stat st {};
    if (::stat(r.native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) look.is = FileIs::kThere;
  } else if (!r.unlisted.empty()) {
    look.is = FileIs::kNotToBeLookedFor;
    look.refusal = r.unlisted;
  }
  return look;
}

namespace {
bool KindMatches(const stdfs::directory_entry& entry, EntryKind kind) {
  if (kind == EntryKind::kAny) return true;
  std::error_code ec;
  bool dir = entry.is_directory(ec);
  return kind == EntryKind::kFolders ? dir : !dir;
}

bool LessNoCase(const String& a, const String& b) {
  int c = CompareNamesNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}
}  // namespace

std::vector<FolderEntry> ListFolder(const String& folder, EntryKind kind) {
  Resolved r = Resolve(folder.empty() ? String(".") : folder);
  if (!r.exists) RaiseNotFound(r, 76, folder);
  if (!IsDirectory(r.native)) Raise(76, folder);
  std::vector<FolderEntry> out;
  std::error_code ec;
  stdfs::directory_iterator it(r.native, ec);
  if (ec) Raise(ErrorFromErrno(ec.value()) == 53 ? 76 : ErrorFromErrno(ec.value()), folder);
  for (const auto& entry : it) {
    if (!KindMatches(entry, kind)) continue;
    std::error_code dec;
    out.push_back({FromNative(entry.path().filename().string()), entry.is_directory(dec)});
  }
  std::sort(out.begin(), out.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return LessNoCase(a.name, b.name); });
  return out;
}

std::vector<String> FindMatches(const String& folder, const String& pattern, EntryKind kind) {
  std::vector<String> out;
  Resolved r = Resolve(folder.empty() ? String(".") : folder);
  if (!r.isFolder) return out;
  std::error_code ec;
  stdfs::directory_iterator it(r.native, ec);
  if (ec) return out;
  for (const auto& entry : it) {
    String name = FromNative(entry.path().filename().string());
    if (WildcardMatch(pattern, name) && KindMatches(entry, kind)) out.push_back(name);
  }
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

bool AnyMatch(const String& folder, const String& pattern, EntryKind kind) {
  Resolved r = Resolve(folder.empty() ? String(".") : folder);
  if (!r.isFolder) return false;
  std::error_code ec;
  stdfs::directory_iterator it(r.native, ec);
  if (ec) return false;
  for (const auto& entry : it) {
    if (WildcardMatch(pattern, FromNative(entry.path().filename().string())) &&
        KindMatches(entry, kind))
      return true;
  }
  return false;
}

// --- File operations -----------------------------------------------------------------------

std::int64_t FileLength(const String& path) {
  stdfs::path native = ExistingFileForRead(path);
  std::error_code ec;
  auto size = stdfs::file_size(native, ec);
  if (ec) Raise(ErrorFromErrno(ec.value()), path);
  return static_cast<std::int64_t>(size);
}

FileStamp StampOfFile(const String& path) {
  FileStamp stamp;
  try {
    if (path.empty()) return stamp;
    Resolved r = Resolve(path);
    if (!r.mappable || !r.exists) return stamp;
    struct stat st {};
    if (::stat(r.native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp = StampOfStat(st);
  } catch (const std::exception&) {
    stamp = FileStamp();
  }
  return stamp;
}

void CopyFileAtomic(const String& source, const String& target) {
  stdfs::path from = ExistingFileForRead(source);
  std::string bytes = ReadNative(from, source);
  stdfs::path to = FileForWrite(target);
  AtomicWriteNative(to, bytes, target);
}

void RemoveFile(const String& path) {
  if (path.empty()) Raise(52, path);
  Resolved r = Resolve(path);
  if (!r.mappable) Raise(76, path);
  if (!r.exists) RaiseNotFound(r, r.parentExists ? 53 : 76, path);
  if (IsDirectory(r.native)) {
    throw BasicError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + path + " is a folder, not a file, so it is not removed");
  }
  if (const HeldFolder* held = HeldFolderOf(r.native, path)) {
    held->Remove(FromNative(r.native.filename().string()), path);
    return;
  }
  BeforeFileChange("remove", path);
  // Only a file goes: unlink never removes a folder, so an empty folder another program put at
  // the name since the look above stays (and is named).
  if (::unlink(r.native.c_str()) != 0) {
    const int error = errno;
    if (error == EISDIR || error == EPERM) {
      struct stat st {};
      if (::lstat(r.native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw BasicError(kErrPathFileAccess,
                         ErrorText(kErrPathFileAccess) + ": " + path + " is a folder, not a file, so it is not removed");
      }
    }
    Raise(ErrorFromErrno(error), path);
  }
}

void RenameFile(const String& from, const String& to) {
  if (from.empty()) Raise(52, from);
  if (to.empty()) Raise(52, to);
  Resolved src = Resolve(from);
  if (!src.mappable) Raise(76, from);
  if (!src.exists) RaiseNotFound(src, src.parentExists ? 53 : 76, from);
  Resolved dst = Resolve(to);
  if (!dst.mappable) Raise(76, to);
  if (!dst.exists && !dst.parentExists) RaiseNotFound(dst, 76, to);
  stdfs::path target = dst.native;
  if (dst.exists) {
    std::error_code ec;
    if (!stdfs::equivalent(src.native, dst.native, ec)) Raise(58, to);
    // Same entry under another spelling: a change of case only. Use the spelling asked for.
    target = dst.native.parent_path() / ToUtf8(BaseName(to));
  }
  std::error_code ec;
  stdfs::rename(src.native, target, ec);
  if (ec) Raise(ErrorFromErrno(ec.value()), from);
}

void MakeFolder(const String& path) {
  if (path.empty()) Raise(52, path);
  Resolved r = Resolve(path);
  if (!r.mappable) Raise(76, path);
  if (r.exists) Raise(75, path);
  if (!r.parentExists) Raise(76, path);
  std::error_code ec;
  stdfs::create_directory(r.native, ec);
  if (ec) Raise(ErrorFromErrno(ec.value()), path);
}

bool IsReadOnly(const String& path) {
  Resolved r = Resolve(path);
  if (!r.exists) RaiseNotFound(r, r.mappable && r.parentExists ? 53 : 76, path);
  struct stat st {};
  if (::stat(r.native.c_str(), &st) != 0) Raise(ErrorFromErrno(errno), path);
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Makes the running user's own file read-only (no write permission) or writable by its
// owner. A link is followed only to a file of its own folder; another user's file, a link
// out of the folder or anything but a regular file raises (70, 75) and changes nothing.
void SetReadOnly(const String& path, bool readOnly) {
  Resolved r = Resolve(path);
  if (!r.exists) RaiseNotFound(r, r.mappable && r.parentExists ? 53 : 76, path);
  // A link is followed only to a file of its own folder, as for a read or a write; what lies
  // at the name is then changed only when it is the running user's own regular file, never
  // what a link put there meanwhile leads to; in a folder held, through the folder held.
  const stdfs::path target = FileInItsFolder(r.native, path, FileUse::kRead);
  const String name = FromNative(target.filename().string());
  if (const HeldFolder* held = HeldFolderOf(target, path)) {
    held->SetWritable(name, !readOnly, path);
    return;
  }
  // Its folder reached by the one rule for links, and the entry changed in it.
  HeldFolder folder;
  const stdfs::path parent = target.parent_path().empty() ? stdfs::path(".") : target.parent_path();
  switch (folder.OpenNamed(FromNative(parent.string()))) {
    case HeldFolder::Reach::kOpened: break;
    case HeldFolder::Reach::kMissing: Raise(76, path);
    case HeldFolder::Reach::kRefused:
      throw BasicError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + ": " + folder.Refusal());
  }
  folder.SetWritable(name, !readOnly, path);
}

String CurrentDirectory() {
  std::error_code ec;
  stdfs::path p = stdfs::current_path(ec);
  if (ec) Raise(76, ".");
  return FromNative(p.string());
}

void SetCurrentDirectory(const String& path) {
  Resolved r = Resolve(path);
  if (!r.exists) RaiseNotFound(r, 76, path);
  if (!IsDirectory(r.native)) Raise(76, path);
  std::error_code ec;
  stdfs::current_path(r.native, ec);
  if (ec) Raise(ErrorFromErrno(ec.value()) == 53 ? 76 : ErrorFromErrno(ec.value()), path);
}

CurrentDirectoryGuard::CurrentDirectoryGuard() {
  try {
    saved_ = CurrentDirectory();
  } catch (const std::exception&) {
    saved_.clear();
  }
}

CurrentDirectoryGuard::~CurrentDirectoryGuard() {
  try {
    if (!saved_.empty()) SetCurrentDirectory(saved_);
  } catch (const std::exception&) {
    // Stays where it is.
  }
}

}  // namespace tw
