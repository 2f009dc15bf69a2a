/*
 * Reads and writes one section of a profile file through a copy held in memory. The read methods
 * answer from file_ as it was last loaded, each with its own rule for long, empty and out-of-range
 * text. The write methods load the file afresh, change the copy and save it.
 */
#include "controls/brmeter/library/ini_defaults.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "controls/com/registry.h"

namespace tw::brmeter {

IniDefaults::IniDefaults(std::string fileName, std::string section)
    : fileName_(std::move(fileName)), section_(std::move(section)) {
  Reload();
}

std::string IniDefaults::Path() const { return com::ConfigFolder() + "/" + fileName_; }

void IniDefaults::Reload() {
  try {
    file_ = com::ProfileFile::Load(Path());
  } catch (const com::ProfileFileError&) {
    file_ = com::ProfileFile();
  }
}

// Tells an absent key from one with empty text, which ReadInt answers with 0 and the other readers
// treat as absent.
bool IniDefaults::Raw(const char* key, std::string* text) const {
  if (!file_.Has(section_, key)) return false;
  *text = file_.Get(section_, key);
  return true;
}

int IniDefaults::ReadInt(const char* key, int def) const {
  std::string text;
  if (!Raw(key, &text)) return def;
  // The leading number; a number beyond the integer range is no number the meter can use.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  if (errno == ERANGE || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
  return static_cast<int>(v);
}

long IniDefaults::ReadLong(const char* key, long def) const {
  std::string text;
  if (!Raw(key, &text) || text.empty()) return def;
  text = text.substr(0, 19);
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  // The upper bound is the unsigned one, so a colour stored as 2147483663 passes although it
  // exceeds a signed 32-bit integer.
  if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<uint32_t>::max()) return def;
  return static_cast<long>(v);
}

double IniDefaults::ReadDouble(const char* key, float def) const {
  std::string text;
  if (!Raw(key, &text) || text.empty()) return def;
  text = text.substr(0, 16);
  const double v = std::strtod(text.c_str(), nullptr);
  // Text such as "inf" gives 0, not the default.
  return std::isfinite(v) ? v : 0.0;
}

size_t IniDefaults::ReadString(const char* key, std::string& value) const {
  std::string text;
  if (!Raw(key, &text) || text.empty()) return 0;
  value = text.substr(0, 255);
  return value.size();
}

bool IniDefaults::Save() {
  try {
    file_.Save(Path());
    return true;
  } catch (const com::ProfileFileError&) {
    // Drops the edits that did not reach the file, so later reads match what is stored.
    Reload();
    return false;
  }
}

bool IniDefaults::WriteAll(std::initializer_list<std::pair<const char*, std::string>> entries) {
  // Starts from the file's present content, so keys changed there since the last read are not
  // written back with old values.
  Reload();
  for (const auto& [key, value] : entries) {
    // A line break would end the value early and make the rest a damaged line.
    std::string clean = value;
    for (char& c : clean)
      if (c == '\r' || c == '\n') c = ' ';
    file_.Set(section_, key, clean);
  }
  return Save();
}

bool IniDefaults::WriteInt(const char* key, long value) { return WriteAll({{key, std::to_string(value)}}); }

std::string IniDefaults::FloatText(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  std::string text = buf;
  // Exponents, "inf" and "nan" stay as printed: 8 becomes "8.", while 1e+10 gets no point.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".";
  return text;
}

bool IniDefaults::WriteFloat(const char* key, float value) { return WriteAll({{key, FloatText(value)}}); }

bool IniDefaults::WriteString(const char* key, const std::string& value) { return WriteAll({{key, value}}); }

bool IniDefaults::ClearSection() {
  Reload();
  file_.RemoveSection(section_);
  return Save();
}

}  // namespace tw::brmeter
