#include "core/files/company_transaction.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "core/files/company_setup.h"
#include "core/files/files_internal.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"

namespace tw {

using files_detail::Trace;

namespace {

constexpr const char* kJournalTitle = "Tarnwick company transaction";
constexpr const char* kCommittedKey = "committed:";
constexpr const char* kFileKey = "file:";
constexpr const char* kLeftKey = "left:";
constexpr const char* kKeptKey = "kept:";

String WithoutTrailingSeparator(String folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

// What a journal read from disk may cost: a change names a handful of files.
constexpr std::size_t kJournalMaxBytes = 1 << 20;
// What the copy of a file of another folder may cost (an inputs file is at most 1 MiB).
constexpr std::size_t kOutsideCopyMaxBytes = 2u << 20;
// What the copy of a file of the company folder may cost (far more than any company has).
constexpr std::size_t kCompanyCopyMaxBytes = 256u << 20;

std::vector<String> SplitAt(const String& text, char at);

bool InFolder(const String& folder, const String& path) {
  return SamePath(ParentPath(path), folder.empty() ? String(".") : folder);
}

// A file's name as the journal keeps it: its bare name when it lies in the company
// folder, its path from the company folder ("sub/in/x.prn") when it lies below it (so that
// a folder moved after a crash still recovers, or names what it cannot), else its whole path.
String JournalName(const String& folder, const String& path) {
  if (InFolder(folder, path)) return BaseName(path);
  const String native = ToNativePath(path);
  if (native.empty()) return path;
  const String below = FolderBelowCompany(folder, ParentPath(native));
  return below.empty() ? native : NormalizeSeparators(below) + "/" + BaseName(native);
}

// A path from the company folder down to a file of a folder below it, as JournalName
// gives it: "/" separators, no root, drive, empty, "." or ".." part.
bool IsPathBelow(const String& path) {
  if (path.empty() || path[0] == '/' || path.find_first_of("\\:") != String::npos || path.find('/') == String::npos) {
    return false;
  }
  for (const String& part : SplitAt(path, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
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

// --- What proves a file of another folder the change's own --------------------------------
//
// The journal, a file of the company folder, may come from anybody, and so may the company's
// setup; neither can vouch for a file of another folder. What does is what the change
// leaves there itself: the copy it takes begins with a line naming the change (a random
// token kept in the journal) and the company folder that made it (its identity on this
// machine, which another folder cannot have), and the journal records the copy's size and
// hash once it is whole, and before each write of the file the size and hash of what is
// written. A recovery puts the file back only when the copy is such a copy of this folder's
// change, reached without a link of any kind, and the file holds what the change wrote; it
// removes only that copy and the temporary file named with the token. Anything else is left.

constexpr const char* kCopyTitle = "Tarnwick copy ";

// "<size>:<hash>" of some bytes (FNV-1a, 64 bits): tells the change's own bytes from others'.
String Proof(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::to_string(bytes.size()) + ":" + hex;
}

bool IsProof(const String& text) {
  const auto colon = text.find(':');
  if (colon == String::npos || colon == 0 || text.size() - colon - 1 != 16) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == colon) continue;
    if (!(c >= '0' && c <= '9') && !(i > colon && c >= 'a' && c <= 'f')) return false;
  }
  return true;
}

// The token of a change: 16 hexadecimal digits.
String NewToken() {
  std::random_device random;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%08x%08x", random(), random());
  return hex;
}

bool IsToken(const String& text) {
  return text.size() == 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The first line of the copy a change takes of a file of another folder.
std::string CopyTitle(const String& token, const String& folderIdentity) {
  return String(kCopyTitle) + token + " for the company folder " + folderIdentity + "\r\n";
}

// The temporary file through which the change writes (or puts back) a file of another
// folder: named with the change's token, so that a recovery knows it as the change's own.
String TemporaryName(const String& path, const String& token) {
  return "." + BaseName(path).substr(0, 60) + ".tw-" + token;
}

// A temporary name in the company folder that a recovery removes as a stray one:
// ".<name>.tw-XXXXXX".
String StrayTemporaryName(const String& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  String temporary = "." + name.substr(0, 60) + ".tw-";
  for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
  return temporary;
}

// Puts `before` back as the content of `name` in the folder held, unless it holds it already:
// written to `temporary` and renamed over it, no link followed. Raises when it cannot.
void PutBackContent(const HeldFolder& dir, const String& name, const std::string& before, const String& temporary) {
  const std::optional<std::string> now = dir.ReadOwned(name, before.size());
  // The file keeps its permissions, as with every save of it.
  if (!now || *now != before) dir.Replace(name, before, temporary);
}

// How a file of the company folder was put back.
enum class PutBack {
  kDone,             // as it was before the change (a file the change made removed)
  kFileNotOwn,       // left as it is: another user's file is there
  kCopyNotTrusted,   // left as it is: its copy is another user's, or another user may write it
};

// Puts the file `name` of the company folder held back as it was before the change, from its
// copy `copyName` ("" for a file the change made, which is removed): the one way a rollback
// and a recovery put a file of the folder back. A copy is used only when it is trusted
// (HeldEntry::trusted), and a file is replaced or removed only when it is the running user's
// own; anything else is left as it is (told by the result). A copy already gone means the
// file was put back by an earlier attempt. Raises when the file could not be put back.
PutBack PutBackOwnFile(const HeldFolder& held, const String& name, const String& copyName, const String& shownFile,
                       const String& shownCopy) {
  const HeldEntry file = held.Look(name);
  if (file.exists && !file.owned) return PutBack::kFileNotOwn;
  if (!copyName.empty()) {
    const HeldEntry copy = held.Look(copyName);
    if (copy.exists && !copy.trusted) return PutBack::kCopyNotTrusted;
    if (copy.exists) {
      const std::optional<std::string> before = held.ReadTrusted(copyName, kCompanyCopyMaxBytes);
      if (!before) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + shownCopy);
      PutBackContent(held, name, *before, StrayTemporaryName(name));
    }
  } else if (file.exists && !held.RemoveOwned(name)) {
    RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + shownFile);
  }
  return PutBack::kDone;
}

// True when the file `name` of the folder held holds exactly what the change's own copy
// `copy` (trusted) holds, so the change did not write it; or when that copy is gone, which
// only an earlier recovery that was done with the file does.
bool UntouchedByTheChange(const HeldFolder& held, const String& name, const String& copy) {
  if (copy.empty()) return false;
  const String copyName = BaseName(copy);
  const HeldEntry copyEntry = held.Look(copyName);
  if (!copyEntry.exists) return true;
  if (!copyEntry.trusted) return false;
  const std::optional<std::string> before = held.ReadTrusted(copyName, kCompanyCopyMaxBytes);
  if (!before) return false;
  const std::optional<std::string> now = held.ReadRegular(name, before->size());
  return now && *now == *before;
}

// One file of a journal: the file and its copy ("" when the change created the file).
struct JournalFile {
  String path;
  String copy;           // "" for a file the change made
  bool outside = false;  // a file kept outside the company folder
  String below;          // outside: its folder's path from the company folder, when below it
  String token;          // outside: the change's token ("" in a journal of an older version)
  String copyProof;      // outside: the whole copy's proof, once taken
  std::vector<String> written;  // outside: the proofs of what the change wrote to the file
  String entry;          // the line's text after "file:"
  size_t line = 0;       // its line number in the journal
};

std::vector<String> SplitAt(const String& text, char at) {
  std::vector<String> parts;
  size_t from = 0;
  for (;;) {
    const size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == String::npos ? String::npos : to - from));
    if (to == String::npos) return parts;
    from = to + 1;
  }
}

// The journal's line of a file: "<name>|<copy>", for a file of another folder followed by
// "|<token>|<copy's proof>|<proofs written, comma-separated>".
String JournalLine(const String& name, bool copied, const String& token, const String& copyProof,
                   const std::vector<String>& written) {
  String line = name + "|" + (copied ? name + kTransactionBackupSuffix : String());
  if (token.empty()) return line;
  line += "|" + token + "|" + copyProof + "|";
  for (size_t i = 0; i < written.size(); ++i) line += (i ? "," : "") + written[i];
  return line;
}

// The file a journal line "file:<name>|<copy>[|<token>|<proof>|<proofs>]" names, checked: a
// journal names only files of the company folder, each with no copy or with its own copy
// "<name>.twbak", and files outside it (an inputs file kept in another folder) only by their
// whole path and with their own copy beside them. Anything else is a reason to refuse the
// journal (the text returned).
String CheckJournalFile(const String& folder, const String& rest, JournalFile& out) {
  const std::vector<String> fields = SplitAt(rest, '|');
  if (fields.size() != 2 && fields.size() != 5) return "is not of the form file:<name>|<copy>";
  String name = fields[0];
  const String& copy = fields[1];
  if (!copy.empty() && copy != name + kTransactionBackupSuffix) {
    return "names a copy that is not the file's own (" + copy + ")";
  }
  // A file of a folder below the company folder, named from it: as a file outside it, but
  // reached from the company folder (never from the root).
  const bool below = fields.size() == 5 && IsPathBelow(name);
  if (!IsBareStoredName(name)) {
    if (!below && (!IsPlainAbsolutePath(name) || ToNativePath(name).empty())) {
      return "names a file by a path that is not the whole path of a file (" + name + ")";
    }
    if (below || !InFolder(folder, name)) {
      // A file the change makes there is named with its token only (written through a
      // temporary file named with it).
      if (copy.empty() && (fields.size() != 5 || !fields[3].empty())) {
        return "names a file outside the company folder without its copy (" + name + ")";
      }
      out.path = below ? JoinPath(folder, name) : ToNativePath(name);
      out.below = below ? ParentPath(name) : String();
      out.copy = copy.empty() ? String() : out.path + kTransactionBackupSuffix;
      out.outside = true;
      if (fields.size() == 5) {
        out.token = fields[2];
        out.copyProof = fields[3];
        if (!fields[4].empty()) out.written = SplitAt(fields[4], ',');
        const bool proofs = std::all_of(out.written.begin(), out.written.end(), IsProof);
        if (!IsToken(out.token) || (!out.copyProof.empty() && !IsProof(out.copyProof)) || !proofs) {
          return "names a file outside the company folder with a token or proof that is not one (" + name + ")";
        }
      }
      return String();
    }
    name = BaseName(name);
  }
  if (fields.size() != 2) return "is not of the form file:<name>|<copy>";
  if (NamesEqualNoCase(name, kTransactionJournalName)) return "names the journal itself";
  out.path = JoinPath(folder, name);
  out.copy = copy.empty() ? String() : out.path + kTransactionBackupSuffix;
  out.outside = false;
  return String();
}

// The journal's text: its title, the committed mark and one line per file; then the files
// a recovery left as they were, to be told.
std::string JournalText(bool committed, const std::vector<String>& entries, const std::vector<String>& left = {},
                        const std::vector<String>& kept = {}) {
  std::string text = String(kJournalTitle) + "\r\n" + kCommittedKey + (committed ? "1" : "0") + "\r\n";
  for (const String& entry : entries) text += kFileKey + entry + "\r\n";
  for (const String& path : left) text += kLeftKey + path + "\r\n";
  for (const String& path : kept) text += kKeptKey + path + "\r\n";
  return text;
}

// A copy of a change (".twbak", and the numbered ones of older versions).
bool IsCopyName(const String& name) {
  const String upper = UCase(name);
  const auto bak = upper.rfind(".TWBAK");
  if (bak == String::npos) return false;
  bool digits = true;
  for (size_t i = bak + 6; i < upper.size(); ++i) digits = digits && upper[i] >= '0' && upper[i] <= '9';
  return digits;
}

bool IsStrayName(const String& name) {
  if (IsCopyName(name)) return true;
  // Temporary files of an atomic replace: ".<name>.tw-XXXXXX".
  const String upper = UCase(name);
  const auto tmp = upper.rfind(".TW-");
  return !name.empty() && name[0] == '.' && tmp != String::npos && upper.size() - (tmp + 4) == 6;
}

// A journal read and checked whole: nothing is put back, removed or copied before.
struct Journal {
  bool committed = false;
  std::vector<JournalFile> files;
  // Written by a recovery that went on: files of other folders it left as they were
  // ("left:") and, with them, files of the folder it left as the change had left them
  // ("kept:"), to be told by the recovery that finishes.
  std::vector<String> left;
  std::vector<String> kept;
};

// Reads the journal of `folder`; the reason to refuse it ("" when it can be used).
String ReadJournal(const String& folder, const String& journalPath, const HeldFolder& held, Journal& journal) {
  try {
    // Read from the folder held, as the trusted file it was found to be.
    const std::optional<std::string> read = held.ReadTrusted(BaseName(journalPath), kJournalMaxBytes);
    if (!read) {
      (void)held.Read(BaseName(journalPath), kJournalMaxBytes, journalPath);  // raises what keeps it from being read
      return "it was replaced while it was read";
    }
    const std::string& bytes = *read;
    RefuseNonText(bytes, journalPath);
    const std::vector<String> lines = SplitLines(bytes);
    if (lines.empty() || lines[0] != kJournalTitle) return "line 1 is not the journal's title";
    for (size_t i = 1; i < lines.size(); ++i) {
      const String& line = lines[i];
      const String where = "line " + std::to_string(i + 1) + " ";
      if (line.rfind(kCommittedKey, 0) == 0) {
        journal.committed = line.substr(std::string(kCommittedKey).size()) == "1";
      } else if (line.rfind(kFileKey, 0) == 0) {
        JournalFile f;
        f.entry = line.substr(std::string(kFileKey).size());
        f.line = i + 1;
        const String why = CheckJournalFile(folder, f.entry, f);
        if (!why.empty()) return where + why;
        journal.files.push_back(f);
      } else if (line.rfind(kLeftKey, 0) == 0 && line.size() > std::string(kLeftKey).size()) {
        journal.left.push_back(line.substr(std::string(kLeftKey).size()));
      } else if (line.rfind(kKeptKey, 0) == 0 && line.size() > std::string(kKeptKey).size()) {
        journal.kept.push_back(line.substr(std::string(kKeptKey).size()));
      } else if (!Trim(line).empty()) {
        return where + "is not a line of a journal";
      }
    }
  } catch (const std::exception& e) {
    return files_detail::ErrorDescription(e);
  }
  return String();
}

// The files of the company folder, or their copies, that keep a change a not-committed
// journal names from being put back whole: the user's own copy that is not trusted (another
// user may have changed it), or another user's file that no longer holds what its copy holds.
// A file the change would have made that is not the running user's was never made by it and
// blocks nothing. Empty for a committed journal (nothing is put back).
std::vector<String> BlockedOwnFiles(const HeldFolder& held, const Journal& journal) {
  std::vector<String> blocked;
  if (journal.committed) return blocked;
  for (const JournalFile& f : journal.files) {
    if (f.outside) continue;
    const String name = BaseName(f.path);
    const String copyName = f.copy.empty() ? String() : BaseName(f.copy);
    if (!copyName.empty()) {
      // The user's own copy that another user may have changed. (Another user's file at the
      // copy's name is no copy of the change: the change's own copy is gone, as it is once
      // its file was put back; that file is left and told.)
      const HeldEntry copy = held.Look(copyName);
      if (copy.exists && copy.owned && !copy.trusted) {
        blocked.push_back(f.copy);
        continue;
      }
    }
    const HeldEntry file = held.Look(name);
    if (!file.exists || file.owned || copyName.empty()) continue;
    if (!UntouchedByTheChange(held, name, copyName)) blocked.push_back(f.path);
  }
  return blocked;
}

// The files a journal names, as a message shows them: at most 20 and a count of the rest.
String ListShown(const std::vector<String>& files) {
  constexpr size_t kShown = 20;
  String text;
  for (size_t i = 0; i < files.size() && i < kShown; ++i) text += (i ? ", " : "") + files[i];
  if (files.size() > kShown) text += " and " + std::to_string(files.size() - kShown) + " more";
  return text;
}

// What every message of a company that can only be looked at ends with.
constexpr const char* kOnlyLookedAt =
    " Until then the company can be looked at here, but nothing in it can be changed, and its figures may still be "
    "put back as they were before that change.";

// Why the company in `folder` can only be looked at while the journal `journalPath` (the
// entry `journal` of the folder held) stands, and the way out: a change begun by another user
// was interrupted, and that user's opening of the company finishes it; or the running user's
// own journal may have been changed by another user, and is used once they vouch for it. Names
// its owner and the files it names (read only to be shown).
String StandingChangeMessage(const String& folder, const String& journalPath, const HeldFolder& held,
                             const HeldEntry& journal) {
  constexpr size_t kShownPathMax = 1024;
  std::vector<String> files;
  if (const std::optional<std::string> bytes = held.ReadRegular(BaseName(journalPath), kJournalMaxBytes)) {
    for (const String& line : SplitLines(*bytes)) {
      if (line.rfind(kFileKey, 0) != 0) continue;
      JournalFile f;
      if (!CheckJournalFile(folder, line.substr(std::string(kFileKey).size()), f).empty()) continue;
      if (f.path.size() > kShownPathMax) continue;  // no file of a company has such a name
      if (std::find(files.begin(), files.end(), f.path) == files.end()) files.push_back(f.path);
    }
  }
  const bool another = journal.user != RunningUser();
  const String owner = TheUser(journal.user);
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  String text = "The company folder " + shown + " holds a change that was interrupted, but its journal " + journalShown +
                (another ? " belongs to " + owner + ", so it is not used here"
                         : " may have been changed by another user (another user may write it), so it is not used");
  text += files.empty() ? String(".") : "; it names " + ListShown(files) + ".";
  if (another) {
    text += " That change is put back or finished whole when " + owner + " opens the company." + kOnlyLookedAt +
            " If " + owner + " cannot open it, an administrator can make you the owner of the journal and of the "
            "company's files and copies (chown), and your next opening finishes the change.";
  } else {
    text += String(kOnlyLookedAt) + " When you know that no other user changed it, make the journal writable by you "
            "only (chmod go-w " + journalShown + "), or ask an administrator to, and open the company again: the "
            "change is then put back or finished whole.";
  }
  return text;
}

// Why the running user's own interrupted change in `folder` is not put back: the files of
// the company the journal names, or their copies, listed in `blocked`, belong to another user
// or may have been changed by one, and putting back the others only would leave the company
// half changed. Nothing was put back or removed; the way out.
String BlockedChangeMessage(const String& folder, const String& journalPath, const std::vector<String>& blocked) {
  const String shown = WithoutTrailingSeparator(folder);
  return "The company folder " + shown + " holds a change of yours that was interrupted (its journal " +
         JoinPath(shown, BaseName(journalPath)) + "), but these of its files or copies belong to another user or may "
         "have been changed by one: " + ListShown(blocked) + ". So that the company is never left half changed, "
         "nothing was put back and nothing was removed." + kOnlyLookedAt + " When you know that no other user "
         "changed them, make the copies writable by you only (chmod go-w), or ask an administrator to make you their "
         "owner (chown), and open the company again: the change is then put back whole.";
}

// The copies of a change that lie in the folder held (whoever's), as a message shows them.
std::vector<String> ChangeCopiesIn(const String& folder, const HeldFolder& held) {
  std::vector<String> copies;
  for (const String& name : held.Names()) {
    if (IsCopyName(name)) copies.push_back(JoinPath(WithoutTrailingSeparator(folder), name));
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

// Why `entry`, at the journal's name `name` in the folder held, is surely no journal of a
// change ("" when it may be one): anything but a regular file, or a file that does not begin
// with a journal's title. A journal is only ever put at its name whole (written under a
// temporary name and renamed over it), so every journal begins with its title. What cannot be
// looked at or read may be one.
String NoJournalBecause(const HeldFolder& held, const String& name, const HeldEntry& entry) {
  if (!entry.regular) {
    if (S_ISDIR(entry.mode)) return "it is a folder";
    if (S_ISLNK(entry.mode)) return "it is a link";
    return entry.mode == 0 ? String() : String("it is not a file");
  }
  const std::string title = kJournalTitle;
  const std::optional<std::string> start = held.ReadRegularStart(name, title.size() + 2);
  if (!start) return String();
  if (start->empty()) return "it is empty";
  if (*start == title || start->rfind(title + "\r\n", 0) == 0 || start->rfind(title + "\n", 0) == 0) return String();
  return "its first line is not a journal's title";
}

// Why the company in `folder` can only be looked at while `entry`, surely no journal (`why`),
// lies at the journal's name `journalPath` with no copy of a change beside it, and the way
// out: no change of the company is unfinished, so once it is removed or renamed the company is
// as it was and can be changed. It is never removed here: it may be somebody's file.
String NoJournalMessage(const String& folder, const String& journalPath, const HeldEntry& entry, const String& why) {
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  const bool another = entry.user != RunningUser();
  const String owner = TheUser(entry.user);
  return "The company folder " + shown + " holds " + journalShown + ", named as a change's journal, but it is no "
         "journal (" + why + ")" + (another ? ", it belongs to " + owner : String()) + ", and no copy of a change "
         "lies beside it: no change of the company is left unfinished. So that nothing is lost, it was left as it is."
         " Until it is removed or given another name, the company can be looked at here, but nothing in it can be "
         "changed. When you know that it holds nothing you need, remove it or give it another name" +
         (another ? " (or ask " + owner + " or an administrator to)" : String()) +
         ", and open the company again: the company is then as it was, and can be changed.";
}

// Why the interrupted change in `folder` whose journal `journalPath` cannot be used (`why`)
// is not put back or finished, and the way out that gives the company back whole as it was
// before the change: the copies beside it (`copies`) hold what the change replaced.
String DamagedJournalMessage(const String& folder, const String& journalPath, const String& why,
                             const std::vector<String>& copies) {
  const String shown = WithoutTrailingSeparator(folder);
  const String journalShown = JoinPath(shown, BaseName(journalPath));
  String text = "The company folder " + shown + " holds a change that was interrupted, but its journal " +
                journalShown + " cannot be used: " + why + ". So that nothing of that change is lost, nothing was "
                "put back and nothing was removed.";
  if (copies.empty()) {
    return text + " No copy of a change lies beside it, so none of the company's files waits to be put back: when "
                  "you know that no other user is changing the company, remove the journal or give it another "
                  "name, and open the company again.";
  }
  return text + " Beside it lie the copies the change took, each of the file of its name without \"" +
         kTransactionBackupSuffix + "\" as it was before the change: " + ListShown(copies) +
         ". To have the company back whole as it was before the change, restore the company folder from a backup "
         "taken before it; or copy each of these copies over its file, remove the journal, and open the company "
         "again (the copies are then removed).";
}

// What stands at the journal's name of a company folder held, and what the company can be
// while it stands.
struct StandingJournal {
  enum class Kind {
    kNone,       // nothing: the company can be changed
    kOwn,        // the running user's journal, read (`journal`): the next opening finishes it
    kLookOnly,   // the company can only be looked at (`reason`), until the way out it names is taken
    kDamaged,    // the running user's journal, which cannot be used (`reason`): not opened
  };
  Kind kind = Kind::kNone;
  String path;       // the journal's path
  HeldEntry entry;   // what lies there
  Journal journal;   // kOwn, and a change of the user's own blocked (kLookOnly)
  String reason;     // kLookOnly, kDamaged: why, and the way out
  String notice;     // kLookOnly, kDamaged: what the main menu and the reports say on their face
};

// The one reading of what stands at the journal's name in the company folder `folder` held
// as `held`: for the recovery at opening and for every change's check.
StandingJournal StandingJournalIn(const String& folder, const HeldFolder& held) {
  StandingJournal s;
  const String found = held.FindNoCase(kTransactionJournalName);
  if (found.empty()) return s;
  s.entry = held.Look(found);
  if (!s.entry.exists) return s;
  s.path = JoinPath(folder, found);
  const String unfinished = " is interrupted and not finished: the figures shown may still be put back as they were "
                            "before it, and nothing can be changed until ";
  const String damaged = "LOOK ONLY: a change of this company is interrupted and its journal cannot be used: the "
                         "figures shown may be those of a change half made, and nothing can be changed until the "
                         "company is put back from its copies or a backup.";
  s.kind = StandingJournal::Kind::kLookOnly;
  if (const String noJournal = NoJournalBecause(held, found, s.entry); !noJournal.empty()) {
    const std::vector<String> copies = ChangeCopiesIn(folder, held);
    if (copies.empty()) {
      s.reason = NoJournalMessage(folder, s.path, s.entry, noJournal);
      s.notice = "LOOK ONLY: " + JoinPath(WithoutTrailingSeparator(folder), found) +
                 " is named as a change's journal but is no journal: nothing can be changed until it is removed or "
                 "given another name.";
      return s;
    }
    if (!s.entry.trusted) {
      s.reason = DamagedJournalMessage(folder, s.path, noJournal, copies);
      s.notice = damaged;
      return s;
    }
  }
  if (!s.entry.trusted) {
    s.reason = StandingChangeMessage(folder, s.path, held, s.entry);
    s.notice = s.entry.user != RunningUser()
                   ? "LOOK ONLY: a change of this company by " + TheUser(s.entry.user) + unfinished +
                         TheUser(s.entry.user) + " opens the company."
                   : "LOOK ONLY: a change of this company of yours" + unfinished +
                         "you make its journal writable by you only.";
    return s;
  }
  // The running user's own journal is finished by the company's next opening here, unless
  // it cannot be used or put back whole.
  if (const String refused = ReadJournal(folder, s.path, held, s.journal); !refused.empty()) {
    s.kind = StandingJournal::Kind::kDamaged;
    s.reason = DamagedJournalMessage(folder, s.path, refused, ChangeCopiesIn(folder, held));
    s.notice = damaged;
    return s;
  }
  const std::vector<String> blocked = BlockedOwnFiles(held, s.journal);
  if (blocked.empty()) {
    s.kind = StandingJournal::Kind::kOwn;
    return s;
  }
  s.reason = BlockedChangeMessage(folder, s.path, blocked);
  s.notice = "LOOK ONLY: a change of this company of yours" + unfinished + "you make its copies writable by you only.";
  return s;
}

// How a recovery finished a file of another folder.
enum class Finished {
  kDone,      // as the change's end (committed) or start (not committed) wants it, nothing of ours left
  kLeft,      // not shown to be the change's own, or not reachable safely: nothing touched
  kCopyLeft,  // as the change wants it, but its copy or temporary file could not be removed
};

// Finishes what the change recorded in `f`, a file of another folder. The folder is reached
// from the root one folder at a time without following a link, and held: every read, write,
// rename and removal is made in the folder held, so a folder on the way renamed or replaced
// by a link meanwhile steers nothing. A copy, temporary file or file is trusted only when it
// is a regular file with one name that the running user owns and no other user may write;
// the copy must be this folder's copy of this change (its first line) and whole (its proof),
// and the file, to be put back, must be the running user's own (whatever its mode) and hold
// what the change wrote. Raises only when the file could not be put back.
Finished FinishOutsideFileIn(const JournalFile& f, bool committed, const String& folderIdentity, const HeldFolder& dir);

Finished FinishOutsideFile(const JournalFile& f, bool committed, const String& folderIdentity,
                           const HeldFolder& company) {
  if (f.token.empty() || folderIdentity.empty()) return Finished::kLeft;  // a journal without proof
  HeldFolder dir;
  // A folder below the company folder is reached from the company folder held.
  switch (f.below.empty() ? dir.OpenWithoutLinks(ParentPath(f.path)) : dir.OpenBelow(company, f.below, ParentPath(f.path))) {
    case HeldFolder::Reach::kMissing: return Finished::kDone;  // nothing of ours can be there
    case HeldFolder::Reach::kRefused: return Finished::kLeft;
    case HeldFolder::Reach::kOpened: break;
  }
  return FinishOutsideFileIn(f, committed, folderIdentity, dir);
}

// The same in the folder `dir` of the file, held: the one way a recovery and a rollback put
// a file of another folder back (or finish it).
Finished FinishOutsideFileIn(const JournalFile& f, bool committed, const String& folderIdentity, const HeldFolder& dir) {
  if (f.token.empty() || folderIdentity.empty()) return Finished::kLeft;  // a journal without proof
  const String name = BaseName(f.path);
  const String temporary = TemporaryName(f.path, f.token);
  if (f.copy.empty()) {
    // A file the change made: the file stays as it is (a recovery removes nothing else of
    // another folder); the temporary file named with the change's token goes when it is the
    // running user's own (it is removed, not read).
    return dir.RemoveOwned(temporary) ? Finished::kDone : Finished::kCopyLeft;
  }
  const String copyName = BaseName(f.copy);
  const String copyTemporary = TemporaryName(f.copy, f.token);
  const std::string title = CopyTitle(f.token, folderIdentity);
  // A copy the change was killed while writing, under its temporary name: its own when it
  // begins with the change's first line (or is cut short within it). Anything else at that
  // name stays, and nothing is written through it.
  bool temporariesGone = true;
  if (dir.Look(copyTemporary).exists) {
    const std::optional<std::string> half = dir.ReadTrusted(copyTemporary, kOutsideCopyMaxBytes + title.size());
    const bool ours = half && (half->size() < title.size() ? title.compare(0, half->size(), *half) == 0
                                                           : half->compare(0, title.size(), title) == 0);
    temporariesGone = ours && dir.RemoveTrusted(copyTemporary);
  }
  const HeldEntry copyEntry = dir.Look(copyName);
  if (!copyEntry.exists) {
    // Never put in place (killed while it was written), or already done with: the file
    // was not written by the change.
    return temporariesGone ? Finished::kDone : Finished::kCopyLeft;
  }
  if (!copyEntry.trusted) return Finished::kLeft;
  const std::optional<std::string> copy = dir.ReadTrusted(copyName, kOutsideCopyMaxBytes);
  if (!copy) return Finished::kLeft;  // a copy this process cannot read proves nothing
  if (copy->compare(0, title.size(), title) != 0) return Finished::kLeft;  // another's copy
  // The copy is this change's: so is the temporary file named with its token, when ours
  // (removed, not read, whoever else may write it).
  temporariesGone = dir.RemoveOwned(temporary) && temporariesGone;
  if (!f.copyProof.empty()) {
    if (Proof(*copy) != f.copyProof) return Finished::kLeft;
    if (!committed) {
      // The running user's own file, whatever its mode (a group that may write it, a file
      // creation mask of 000): the trusted copy and journal prove what this change wrote to
      // it, and only that is put back.
      const std::string before = copy->substr(title.size());
      const std::optional<std::string> now = dir.ReadOwned(name, kOutsideCopyMaxBytes);
      if (!now) {
        // Another user's file (a colleague saved it last) that still holds what the copy
        // holds was never written by the change (what it writes is the running user's):
        // only the change's copy and temporary file go. Anything else is left.
        const std::optional<std::string> theirs = dir.ReadRegular(name, kOutsideCopyMaxBytes);
        if (!theirs || *theirs != before || dir.Look(name).owned) return Finished::kLeft;
      } else if (*now != before) {
        // Put back only what this change wrote there.
        if (std::find(f.written.begin(), f.written.end(), Proof(*now)) == f.written.end()) return Finished::kLeft;
        if (!temporariesGone) return Finished::kLeft;
        PutBackContent(dir, name, before, temporary);
        Trace(" Company transaction: put back " + f.path);
      }
    }
  }
  // (Without the copy's proof the change was killed while the copy was put in place: the
  // file itself was not written yet.)
  if (!temporariesGone || !dir.RemoveTrusted(copyName)) return Finished::kCopyLeft;
  return Finished::kDone;
}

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

// Why the company's lock could not be taken, naming the folder.
String CompanyLockMessage(const String& folder, const std::exception& e) {
  return "The company folder " + WithoutTrailingSeparator(folder) +
         " could not be locked for the change, so nothing was changed: " + files_detail::ErrorClause(e) + ".";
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
  const String key = FolderKey(folder);
  for (const auto& [k, lock] : OpenWriteLocks()) {
    if (k == key) return lock->Folder().Identity();
  }
  return String();
}

// The folder a write lock of this process holds for the path `folder`, nullptr when none does.
const HeldFolder* HeldFolderOfLock(const String& folder) {
  const String key = FolderKey(folder);
  for (const auto& [k, lock] : OpenWriteLocks()) {
    if (k == key) return &lock->Folder();
  }
  return nullptr;
}

// Takes the lock of a company folder for a write; the outermost lock of this process
// first checks that no other user's interrupted change stands in the folder (nothing runs
// on top of it, and its journal is never replaced or removed) and that the folder is still
// what this process read.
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
  if (locked.empty() || locked != FolderIdentity(folder) || (!changing.empty() && changing != locked) ||
      (outermost && CompanyChangedOnDisk(folder))) {
    throw CompanyChangedError(CompanyOf(folder) + ": " + kCompanyChangedMessage);
  }
  return std::make_unique<CompanyWriteLock>(std::move(lock), folder, outermost);
}

}  // namespace

namespace {
// What stands at the journal's name of the company in `folder` (StandingJournalIn): in the
// folder a change of this process holds, else in the folder as its path names it now, looked
// at once. Nothing, when the folder cannot be looked at.
StandingJournal StandingJournalOf(const String& folder) {
  const String f = folder.empty() ? String(".") : folder;
  try {
    if (const HeldFolder* changing = HeldFolderOfLock(f)) return StandingJournalIn(f, *changing);
    HeldFolder held;
    const String native = ResolveExistingPath(f);
    if (held.OpenAsGiven(native.empty() ? f : native) != HeldFolder::Reach::kOpened) return StandingJournal();
    return StandingJournalIn(f, held);
  } catch (const std::exception& e) {
    Trace(String(" Company journal not looked at: ") + e.what());
    return StandingJournal();
  }
}
}  // namespace

String CompanyReadOnlyReason(const String& folder) { return StandingJournalOf(folder).reason; }

String CompanyReadOnlyNotice(const String& folder) { return StandingJournalOf(folder).notice; }

CompanyDiskState::CompanyDiskState(const String& folder) : key_(FolderKey(folder)) {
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

void ForgetCompanyOnDisk(const String& folder) { RememberedStates().erase(FolderKey(folder)); }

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

namespace {
// The transactions open in this process, innermost last: a write of a file of another
// folder records what it writes in the journal of the one that protects the file.
std::vector<CompanyTransaction*>& OpenTransactions() {
  static std::vector<CompanyTransaction*> open;
  return open;
}
}  // namespace

CompanyTransaction::CompanyTransaction(bool withHistoryBatch, const String& folder)
    : folder_(folder.empty() ? g.DiskDriveDefault : folder) {
  try {
    lock_ = AcquireForWrite(folder_);
  } catch (const CompanyBusyError&) {
    throw;
  } catch (const std::exception& e) {
    throw CompanyLockError(CompanyLockMessage(folder_.empty() ? String(".") : folder_, e));
  }
  if (withHistoryBatch) history_.emplace();
  OpenTransactions().push_back(this);
}

CompanyTransaction::~CompanyTransaction() {
  std::erase(OpenTransactions(), this);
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
    bool outside = !InFolder(folder_, path);
    HeldEntry there;
    if (outside) {
      // Its folder is held from now to the end of the change, resolved once, here: from the
      // company folder held when it lies below it (no link followed), else from the root,
      // following a link only where nobody else could have put it there (the one rule for
      // links). Everything of the file is read, written and removed in it.
      const String native = ToNativePath(path);
      auto held = std::make_shared<HeldFolder>();
      const String parent = native.empty() ? String() : ParentPath(native);
      const String below = parent.empty() ? String() : FolderBelowCompany(folder_, parent);
      String resolved;
      HeldFolder::Reach reach = HeldFolder::Reach::kRefused;
      if (!parent.empty()) {
        reach = below.empty() ? held->OpenFollowingSafeLinks(parent, &resolved) : held->OpenBelow(Own(), below, parent);
      }
      if (reach == HeldFolder::Reach::kMissing) {
        RaiseError(kErrPathNotFound, ErrorText(kErrPathNotFound) + ": " + path);
      }
      if (reach != HeldFolder::Reach::kOpened) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + path + " is not written: " +
                                           (parent.empty() ? String("it names no folder of this machine")
                                                           : held->Refusal()));
      }
      if (held->Identity() == Own().Identity()) {
        // The company folder itself, reached through a link: a file of the folder.
        outside = false;
      } else {
        entry.held = std::move(held);
        entry.heldName = BaseName(native);
        entry.journalName = JournalName(folder_, below.empty() ? JoinPath(resolved, entry.heldName) : native);
        there = entry.held->Look(entry.heldName);
      }
    }
    entry.outside = outside;
    if (!outside) {
      // Named as the folder held spells it.
      const String found = Own().FindNoCase(BaseName(path));
      entry.ownName = found.empty() ? BaseName(path) : found;
      there = Own().Look(entry.ownName);
      // A folder at its name is no file of the company (the write refuses it).
      if (there.exists && !there.regular && !FileExists(path)) there = HeldEntry();
    }
    if (there.exists) {
      entry.backup = path + kTransactionBackupSuffix;
      if (outside) {
        // A file outside the folder is named in the journal, with the change's token,
        // before its copy is taken (a copy left there by an earlier change goes first).
        if (token_.empty()) token_ = NewToken();
        const String copyName = entry.heldName + kTransactionBackupSuffix;
        // Only a copy of the user's own goes; anything else there (another user's copy, of a
        // change of theirs) stays, and the file is not written.
        const HeldEntry stale = entry.held->Look(copyName);
        if (stale.exists && !stale.owned) {
          RaiseError(kErrPathFileAccess,
                     ErrorText(kErrPathFileAccess) + ": " + entry.backup +
                         (stale.regular ? " belongs to " + TheUser(stale.user) : String(" is not a file")) +
                         ", so it is left as it is and " + path + " is not written");
        }
        if (stale.exists) entry.held->Remove(copyName, entry.backup);
        entry.copied = false;
        copyAfterJournal.push_back(entries_.size());
      } else {
        // Through a temporary name, writable by no other user whatever the user's file
        // creation mask: a recovery trusts no other copy. Read in the folder held (a link
        // to a file of the folder is read as its file).
        const String copyName = entry.ownName + kTransactionBackupSuffix;
        const std::string bytes =
            there.regular ? Own().Read(entry.ownName, kCompanyCopyMaxBytes, path) : ReadFileBytes(path);
        Own().WriteReplacing(copyName, bytes, StrayTemporaryName(copyName));
      }
    } else if (outside) {
      // A file made outside the folder is removed by a rollback of this process. The journal
      // names it with the change's token, through which it is written: a recovery removes
      // the temporary file so named, but not the file (nothing else outside the folder).
      if (token_.empty()) token_ = NewToken();
    }
    entries_.push_back(entry);
    added = true;
  }
  if (added) WriteJournal(false);
  if (copyAfterJournal.empty()) return;
  const String identity = Own().Identity();
  for (const size_t i : copyAfterJournal) {
    Entry& e = entries_[i];
    // Beginning with the line that tells a recovery it is this change's copy, written
    // through a temporary file named with the token and renamed, so that a kill leaves no
    // part of a copy at its name; writable by no other user, as a recovery trusts no
    // other copy.
    const std::string copy = CopyTitle(token_, identity) + e.held->Read(e.heldName, kOutsideCopyMaxBytes, e.name);
    const String copyName = e.heldName + kTransactionBackupSuffix;
    e.held->WriteReplacing(copyName, copy, TemporaryName(copyName, token_));
    e.copyProof = Proof(copy);
    e.copied = true;
  }
  WriteJournal(false);
}

void CompanyTransaction::ProtectCompanyFiles() {
  std::vector<String> paths;
  for (const char* name : {kLayerHistoryFileName, kBhistFileName, kBhist1FileName, kCompanySetupFileName}) {
    // Found in the folder held, as the folder spells them.
    const String found = Own().FindNoCase(name);
    paths.push_back(JoinPath(folder_, found.empty() ? String(name) : found));
  }
  Protect(paths);
}

const HeldFolder& CompanyTransaction::Own() const { return lock_->Folder(); }

void CompanyTransaction::RefuseMovedFolders() const {
  auto refuse = [](const String& folder) {
    RaiseError(kErrPathFileAccess, "the folder " + folder +
                                       " was moved or replaced by another user or program while the change was made");
  };
  if (Own().Identity() != FolderIdentity(folder_)) refuse(WithoutTrailingSeparator(folder_));
  for (const Entry& e : entries_) {
    if (!e.outside || !e.held) continue;
    const String native = ToNativePath(e.name);
    if (native.empty() || e.held->Identity() != FolderIdentity(ParentPath(native))) refuse(ParentPath(e.name));
  }
}

CompanyTransaction::Entry* CompanyTransaction::OutsideEntry(const String& path) {
  if (state_ != State::kOpen) return nullptr;
  for (Entry& e : entries_) {
    if (e.outside && e.journaled && e.copied && SamePath(e.name, path)) return &e;
  }
  return nullptr;
}

void AtomicWriteCompanyFile(const String& path, const std::string& bytes) {
  for (auto it = OpenTransactions().rbegin(); it != OpenTransactions().rend(); ++it) {
    if ((*it)->WriteOutsideFile(path, bytes)) return;
  }
  AtomicWriteFile(path, bytes);
}

void WriteCompanyFileAsChange(const String& folder, const String& path, const std::string& bytes) {
  const String f = folder.empty() ? g.DiskDriveDefault : folder;
  if (InFolder(f, path)) {
    // A read-only file is made writable first; under the caller's lock, in the folder held.
    if (FileExists(path) && IsReadOnly(path)) SetReadOnly(path, false);
    AtomicWriteCompanyFile(path, bytes);
    return;
  }
  for (auto it = OpenTransactions().rbegin(); it != OpenTransactions().rend(); ++it) {
    if ((*it)->state_ != CompanyTransaction::State::kOpen || !SamePath((*it)->folder_, f)) continue;
    (*it)->Protect(path);
    (*it)->MakeOutsideFileWritable(path);
    AtomicWriteCompanyFile(path, bytes);
    return;
  }
  CompanyTransaction tx(false, f);
  tx.Protect(path);
  tx.MakeOutsideFileWritable(path);
  AtomicWriteCompanyFile(path, bytes);
  tx.Commit();
}

void CompanyTransaction::MakeOutsideFileWritable(const String& path) {
  Entry* e = OutsideEntry(path);
  if (e == nullptr) return;
  const HeldEntry there = e->held->Look(e->heldName);
  if (there.regular && (there.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) e->held->SetWritable(e->heldName, true, path);
}

bool CompanyTransaction::WriteOutsideFile(const String& path, const std::string& bytes) {
  Entry* e = OutsideEntry(path);
  if (e == nullptr) return false;
  // What is written is in the journal before it reaches the file.
  const String proof = Proof(bytes);
  if (std::find(e->written.begin(), e->written.end(), proof) == e->written.end()) {
    e->written.push_back(proof);
    WriteJournal(false);
  }
  e->held->Replace(e->heldName, bytes, TemporaryName(path, token_), path);
  return true;
}

void CompanyTransaction::WriteJournal(bool committed) {
  std::vector<String> lines;
  for (const Entry& e : entries_) {
    if (!e.journaled) continue;
    const String name = e.outside ? e.journalName : e.ownName;
    lines.push_back(JournalLine(name, !e.backup.empty(), e.outside ? token_ : String(), e.copyProof, e.written));
  }
  // Writable by no other user whatever the user's file creation mask: a recovery trusts
  // no other journal.
  Own().WriteReplacing(kTransactionJournalName, JournalText(committed, lines), StrayTemporaryName(kTransactionJournalName));
  journalWritten_ = true;
}

void CompanyTransaction::RemoveCopies() {
  for (const Entry& e : entries_) {
    if (e.backup.empty()) continue;
    try {
      const bool removed = e.outside ? e.held->RemoveTrusted(e.heldName + kTransactionBackupSuffix)
                                     : Own().RemoveTrusted(e.ownName + kTransactionBackupSuffix);
      if (!removed) Trace(" Company transaction: copy not removed: " + e.backup);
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
  RefuseMovedFolders();
  if (journalWritten_) WriteJournal(true);  // the commit point
  state_ = State::kCommitted;
  RemoveCopies();
  if (journalWritten_ && !Own().RemoveTrusted(kTransactionJournalName)) {
    Trace(" Company transaction: journal not removed: " + JoinPath(folder_, kTransactionJournalName));
  }
  lock_.reset();
}

bool CompanyTransaction::Rollback() {
  if (state_ != State::kOpen) return true;
  history_.reset();
  bool ok = true;
  auto putBack = [this, &ok](const Entry& e) {
    try {
      if (!e.backup.empty()) {
        if (!e.copied) return;  // its copy was never taken, so it was never written
        if (e.outside) {
          // In the folder held since the file was protected, as a recovery puts it back: from
          // the change's own trusted copy, over the running user's own file, and only when
          // the file holds what the copy or this change wrote. Anything else is left, with
          // the journal, for the recovery to tell.
          JournalFile f;
          f.path = e.held->PathOf(e.heldName);
          f.copy = f.path + kTransactionBackupSuffix;
          f.outside = true;
          f.token = token_;
          f.copyProof = e.copyProof;
          f.written = e.written;
          if (FinishOutsideFileIn(f, false, Own().Identity(), *e.held) != Finished::kDone) {
            RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name +
                                               " holds what this change did not write, or it or its copy is not the "
                                               "user's own, so it was left as it is");
          }
          return;
        }
      } else if (e.outside) {
        // Made by this change, in the folder held since it was protected: removed only when
        // it is the running user's own and holds what the change wrote.
        const HeldEntry made = e.held->Look(e.heldName);
        if (!made.exists) return;
        const std::optional<std::string> now = e.held->ReadOwned(e.heldName, kOutsideCopyMaxBytes);
        if (!now || std::find(e.written.begin(), e.written.end(), Proof(*now)) == e.written.end()) return;
        if (!e.held->RemoveOwned(e.heldName)) RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name);
        return;
      }
      // A file of the company folder, in the folder held, as a recovery puts it back. What is
      // not a file at the name of one the change would have made (a folder) is not its own.
      const HeldEntry now = Own().Look(e.ownName);
      if (e.backup.empty() && now.exists && !now.regular) return;
      const String copyName = e.backup.empty() ? String() : e.ownName + kTransactionBackupSuffix;
      const PutBack done = PutBackOwnFile(Own(), e.ownName, copyName, e.name, e.backup);
      // Another user's file (a colleague saved it last) that still holds what its copy holds
      // was never written by the change: there is nothing to put back.
      if (done == PutBack::kFileNotOwn && UntouchedByTheChange(Own(), e.ownName, copyName)) return;
      if (done != PutBack::kDone) {
        RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.name +
                                           " or its copy belongs to another user or may be changed by one");
      }
    } catch (const std::exception& ex) {
      ok = false;
      Trace(" Company transaction: could not put back " + e.name + ": " + ex.what());
    }
  };
  // A file of another folder first, then the journal without it, as the recovery does.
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
        if (!e.backup.empty() && e.held && !e.held->RemoveTrusted(e.heldName + kTransactionBackupSuffix)) {
          RaiseError(kErrPathFileAccess, ErrorText(kErrPathFileAccess) + ": " + e.backup);
        }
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
    if (journalWritten_ && !Own().RemoveTrusted(kTransactionJournalName)) {
      Trace(" Company transaction: journal not removed: " + JoinPath(folder_, kTransactionJournalName));
    }
  }
  state_ = State::kRolledBack;
  if (restore_) restore_();
  lock_.reset();
  return ok;
}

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
// journal then stays for the next attempt.
bool PutBackJournalFiles(const String& folder, const String& journalPath, const HeldFolder& held, const Journal& journal,
                         std::vector<String>& left, std::vector<String>& kept, std::vector<String>& distrusted,
                         String& notRestored) {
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
      if (finished != Finished::kDone) newlyLeft.insert(newlyLeft.begin(), it->path);
      if (finished == Finished::kLeft && !committed && !it->copy.empty() && !it->written.empty()) keepOwnFiles = true;
    } catch (const std::exception& e) {
      failed(it->path, e);
    }
  }
  if (!notRestored.empty()) return false;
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
      if (!PutBackJournalFiles(folder, journalPath, held, journal, left, kept, distrusted, notRestored)) {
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
