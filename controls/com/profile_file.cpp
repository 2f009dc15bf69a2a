#include "controls/com/profile_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "controls/com/ini_text.h"
#include "platform/basic/error.h"
#include "platform/fs/textfile.h"

namespace tw::com {

namespace {
using ini::ForEachLine;
using ini::SameText;
using ini::Trim;
constexpr size_t kMaxBytes = 1 << 20;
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
  std::ostringstream buf;
  if (in) buf << in.rdbuf();
  // A file that cannot be read is no empty profile: a later save would replace it.
  if (!in.is_open() || in.bad()) throw ProfileFileError("The profile " + path + " cannot be read.");
  const std::string text = buf.str();
  // Names are indexed while loading (a section or key met again is found at once), so any
  // file within the bound loads in linear time: a name met again goes where Set puts it,
  // the first section of that name and the key's first place in it.
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  std::unordered_map<std::string, size_t> sectionAt;
  std::vector<std::unordered_map<std::string, size_t>> keyAt;
  size_t target = 0;
  ForEachLine(text, [&](const std::string& line, size_t lineNo) {
    const auto damaged = [&] {
      return ProfileFileError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
    };
    if (FindNonText(line).line != 0) throw damaged();  // NUL, binary bytes, a UTF-16 mark
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) throw damaged();
      ini.sections_.push_back({line.substr(1, line.size() - 2), {}});
      keyAt.emplace_back();
      target = sectionAt.emplace(lower(ini.sections_.back().name), ini.sections_.size() - 1).first->second;
      return;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || ini.sections_.empty()) throw damaged();
    std::string key = Trim(line.substr(0, eq));
    std::string value = Trim(line.substr(eq + 1));
    auto& entries = ini.sections_[target].entries;
    const auto [at, fresh] = keyAt[target].emplace(lower(key), entries.size());
    if (fresh) {
      entries.emplace_back(std::move(key), std::move(value));
    } else {
      entries[at->second].second = std::move(value);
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
