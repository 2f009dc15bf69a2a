#include "controls/com/profile_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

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
  ForEachLine(text, [&](const std::string& line, size_t lineNo) {
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3)
        throw ProfileFileError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
      ini.sections_.push_back({line.substr(1, line.size() - 2), {}});
      return;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || ini.sections_.empty())
      throw ProfileFileError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
    ini.Set(ini.sections_.back().name, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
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
