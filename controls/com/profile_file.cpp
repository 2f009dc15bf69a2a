#include "controls/com/profile_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "controls/com/ini_text.h"
#include "platform/basic/error.h"
#include "platform/fs/textfile.h"

namespace tw::com {

namespace {
using ini::ForEachLineView;
using ini::SameText;
constexpr size_t kMaxBytes = 1 << 20;

// Names as the loader indexes them: equal but for the case of ASCII letters.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
struct NameHash {
  size_t operator()(std::string_view name) const {
    size_t h = 14695981039346656037ull;  // FNV-1a over the lowered name
    for (char c : name) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ull;
    return h;
  }
};
struct NameEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
  }
};
using NameIndex = std::unordered_map<std::string_view, size_t, NameHash, NameEqual>;
// The keys of all sections by name: an open-addressed table of places (section, entry),
// twice as many slots as the file has lines, so a key costs one slot and no node of its own.
class KeyIndex {
 public:
  struct Place {
    std::uint32_t section = kFree;
    std::uint32_t entry = 0;
  };
  explicit KeyIndex(size_t lines) {
    size_t slots = 16;
    while (slots < 2 * lines) slots *= 2;
    places_.resize(slots);
  }
  // The place of the key in the section, or where the key is put when the section has none.
  template <class Sections>
  Place& Find(const Sections& sections, size_t section, std::string_view key) {
    const size_t mask = places_.size() - 1;
    for (size_t at = Mix(NameHash()(key) + section) & mask;; at = (at + 1) & mask) {
      Place& place = places_[at];
      if (place.section == kFree) return place;
      if (place.section == section && NameEqual()(sections[section].entries[place.entry].first, key)) return place;
    }
  }
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

 private:
  // Spreads every bit of the hash over the low bits the table uses.
  static size_t Mix(std::uint64_t h) {
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<size_t>(h ^ (h >> 33));
  }
  std::vector<Place> places_;
};
}  // namespace

ProfileFile ProfileFile::Load(const std::string& path) {
  namespace stdfs = std::filesystem;
  std::error_code ec;
  ProfileFile ini;
  if (!stdfs::exists(path, ec)) return ini;
  const auto size = stdfs::file_size(path, ec);
  if (ec) throw ProfileFileError("The profile " + path + " cannot be read.");
  if (size > kMaxBytes) throw ProfileFileError("The profile " + path + " is larger than 1 MiB and was not read.");
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file that cannot be read is no empty profile: a later save would replace it.
  if (!in.is_open() || in.bad()) throw ProfileFileError("The profile " + path + " cannot be read.");
  text.resize(static_cast<size_t>(in.gcount()));
  // Names are indexed while loading (a section or key met again is found at once), so any
  // file within the bound loads in linear time: a name met again goes where Set puts it,
  // the first section of that name and the key's first place in it. The index holds views
  // into the file's text, which outlives it, so a key costs its entry and one slot.
  NameIndex sectionAt;
  KeyIndex keyAt(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t target = 0;
  ForEachLineView(text, [&](std::string_view line, size_t lineNo) {
    const auto damaged = [&] {
      return ProfileFileError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
    };
    if (FindNonText(line).line != 0) throw damaged();  // NUL, binary bytes, a UTF-16 mark
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) throw damaged();
      const std::string_view name = line.substr(1, line.size() - 2);
      target = sectionAt.emplace(name, ini.sections_.size()).first->second;
      ini.sections_.push_back({std::string(name), {}});
      return;
    }
    std::string_view key, value;
    if (!ini::SplitKeyValue(line, key, value) || ini.sections_.empty()) throw damaged();
    auto& entries = ini.sections_[target].entries;
    KeyIndex::Place& place = keyAt.Find(ini.sections_, target, key);
    if (place.section == KeyIndex::kFree) {
      place = {static_cast<std::uint32_t>(target), static_cast<std::uint32_t>(entries.size())};
      entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(value));
    } else {
      entries[place.entry].second = std::string(value);
    }
  });
  return ini;
}

std::string ProfileFile::ToText() const {
  std::string out;
  for (const Section& s : sections_) {
    if (!out.empty()) out += "\r\n";
    out += "[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.entries) out += k + "=" + v + "\r\n";
  }
  return out;
}

void ProfileFile::Save(const std::string& path) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  try {
    AtomicWriteFile(path, ToText());
  } catch (const BasicError& e) {
    throw ProfileFileError("The profile " + path + " cannot be written: " + e.Description() + ".");
  }
}

ProfileFile::Section* ProfileFile::Find(const std::string& name) {
  for (Section& s : sections_)
    if (SameText(s.name, name)) return &s;
  return nullptr;
}
const ProfileFile::Section* ProfileFile::Find(const std::string& name) const {
  for (const Section& s : sections_)
    if (SameText(s.name, name)) return &s;
  return nullptr;
}

std::string ProfileFile::Get(const std::string& section, const std::string& key, const std::string& def) const {
  if (const Section* s = Find(section))
    for (const auto& [k, v] : s->entries)
      if (SameText(k, key)) return v;
  return def;
}

bool ProfileFile::Has(const std::string& section, const std::string& key) const {
  if (const Section* s = Find(section))
    for (const auto& kv : s->entries)
      if (SameText(kv.first, key)) return true;
  return false;
}

void ProfileFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& [k, v] : s->entries)
    if (SameText(k, key)) {
      v = value;
      return;
    }
  s->entries.emplace_back(key, value);
}

std::vector<std::pair<std::string, std::string>> ProfileFile::Entries(const std::string& section) const {
  const Section* s = Find(section);
  return s ? s->entries : std::vector<std::pair<std::string, std::string>>{};
}

bool ProfileFile::RemoveSection(const std::string& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it)
    if (SameText(it->name, section)) {
      sections_.erase(it);
      return true;
    }
  return false;
}

void ProfileFile::ReplaceSection(const std::string& section, std::vector<std::pair<std::string, std::string>> entries) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  s->entries = std::move(entries);
}

}  // namespace tw::com
