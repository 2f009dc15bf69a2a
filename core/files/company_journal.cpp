// The undo journal of a company change: its lines, how it names a file, what proves a
// copy or a write the change's own, the names of its copies and temporary files, and its reading.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "core/files/company_transaction_internal.h"
#include "core/files/files_internal.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/fs.h"

namespace tw::transaction_detail {

namespace {

std::vector<String> SplitAt(const String& text, char at);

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

}  // namespace

String WithoutTrailingSeparator(String folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

bool InFolder(const String& folder, const String& path) {
  return SamePath(ParentPath(path), folder.empty() ? String(".") : folder);
}

String JournalName(const String& folder, const String& path) {
  if (InFolder(folder, path)) return BaseName(path);
  const String native = ToNativePath(path);
  if (native.empty()) return path;
  const String below = FolderBelowCompany(folder, ParentPath(native));
  return below.empty() ? native : NormalizeSeparators(below) + "/" + BaseName(native);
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

namespace {

constexpr const char* kCopyTitle = "Tarnwick copy ";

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

bool IsToken(const String& text) {
  return text.size() == 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "<device>:<inode>", as HeldFolder::Identity gives it.
bool IsFolderIdentity(const String& text) {
  const auto colon = text.find(':');
  if (colon == String::npos || colon == 0 || colon + 1 == text.size() || text.size() > 41) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i != colon && !(text[i] >= '0' && text[i] <= '9')) return false;
  }
  return true;
}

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

}  // namespace

String Proof(const std::string& bytes) {
  const std::uint64_t h = BytesDigest(bytes);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::to_string(bytes.size()) + ":" + hex;
}

String NewToken() {
  std::random_device random;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%08x%08x", random(), random());
  return hex;
}

std::string CopyTitle(const String& token, const String& folderIdentity) {
  return String(kCopyTitle) + token + " for the company folder " + folderIdentity + "\r\n";
}

String CopyTokenFor(const std::string& copy, const String& folderIdentity) {
  const size_t start = std::char_traits<char>::length(kCopyTitle);
  if (copy.compare(0, start, kCopyTitle) != 0 || copy.size() < start + 16) return String();
  const String token = copy.substr(start, 16);
  if (!IsToken(token)) return String();
  const std::string title = CopyTitle(token, folderIdentity);
  return copy.compare(0, title.size(), title) == 0 ? token : String();
}

bool IsTemporaryOfFile(const String& name, const String& fileName) {
  const String start = "." + fileName.substr(0, 60) + ".tw-";
  return name.size() == start.size() + 16 && name.compare(0, start.size(), start) == 0 &&
         IsToken(name.substr(start.size()));
}

String TemporaryName(const String& path, const String& token) {
  return "." + BaseName(path).substr(0, 60) + ".tw-" + token;
}

String StrayTemporaryName(const String& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  String temporary = "." + name.substr(0, 60) + ".tw-";
  for (int i = 0; i < 6; ++i) temporary += kLetters[random() % (sizeof kLetters - 1)];
  return temporary;
}

String JournalLine(const String& name, bool copied, const String& token, const String& copyProof,
                   const std::vector<String>& written, const String& folderIdentity) {
  String line = name + "|" + (copied ? name + kTransactionBackupSuffix : String());
  if (token.empty()) return line;
  line += "|" + token + "|" + copyProof + "|";
  for (size_t i = 0; i < written.size(); ++i) line += (i ? "," : "") + written[i];
  if (!folderIdentity.empty()) line += "|" + folderIdentity;
  return line;
}

String CheckJournalFile(const String& folder, const String& rest, JournalFile& out) {
  const std::vector<String> fields = SplitAt(rest, '|');
  if (fields.size() != 2 && fields.size() != 5 && fields.size() != 6) return "is not of the form file:<name>|<copy>";
  String name = fields[0];
  const String& copy = fields[1];
  if (!copy.empty() && copy != name + kTransactionBackupSuffix) {
    return "names a copy that is not the file's own (" + copy + ")";
  }
  // A file of a folder below the company folder, named from it: as a file outside it, but
  // reached from the company folder (never from the root).
  const bool below = fields.size() >= 5 && IsPathBelow(name);
  if (!IsBareStoredName(name)) {
    if (!below && (!IsPlainAbsolutePath(name) || ToNativePath(name).empty())) {
      return "names a file by a path that is not the whole path of a file (" + name + ")";
    }
    if (below || !InFolder(folder, name)) {
      // A file the change makes there is named with its token only (written through a
      // temporary file named with it).
      if (copy.empty() && (fields.size() < 5 || !fields[3].empty())) {
        return "names a file outside the company folder without its copy (" + name + ")";
      }
      out.path = below ? JoinPath(folder, name) : ToNativePath(name);
      out.below = below ? ParentPath(name) : String();
      out.copy = copy.empty() ? String() : out.path + kTransactionBackupSuffix;
      out.outside = true;
      if (fields.size() >= 5) {
        out.token = fields[2];
        out.copyProof = fields[3];
        if (!fields[4].empty()) out.written = SplitAt(fields[4], ',');
        const bool proofs = std::all_of(out.written.begin(), out.written.end(), IsProof);
        if (!IsToken(out.token) || (!out.copyProof.empty() && !IsProof(out.copyProof)) || !proofs) {
          return "names a file outside the company folder with a token or proof that is not one (" + name + ")";
        }
        // The identity of the folder the change wrote in (written since this version; a line
        // of an older version has none).
        if (fields.size() == 6) {
          out.folderIdentity = fields[5];
          if (!IsFolderIdentity(out.folderIdentity)) {
            return "names a file outside the company folder with a folder identity that is not one (" + name + ")";
          }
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

std::string JournalText(bool committed, const std::vector<String>& entries, const std::vector<String>& left,
                        const std::vector<String>& kept, const std::vector<String>& without) {
  std::string text = String(kJournalTitle) + "\r\n" + kCommittedKey + (committed ? "1" : "0") + "\r\n";
  for (const String& entry : entries) text += kFileKey + entry + "\r\n";
  for (const String& path : left) text += kLeftKey + path + "\r\n";
  for (const String& path : kept) text += kKeptKey + path + "\r\n";
  for (const String& told : without) text += kWithoutKey + told + "\r\n";
  return text;
}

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
      } else if (line.rfind(kWithoutKey, 0) == 0 && line.size() > std::string(kWithoutKey).size()) {
        journal.without.push_back(line.substr(std::string(kWithoutKey).size()));
      } else if (!Trim(line).empty()) {
        return where + "is not a line of a journal";
      }
    }
  } catch (const std::exception& e) {
    return files_detail::ErrorDescription(e);
  }
  return String();
}

}  // namespace tw::transaction_detail
