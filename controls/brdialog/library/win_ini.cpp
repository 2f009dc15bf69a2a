#include "controls/brdialog/library/win_ini.h"

#include <QPrinterInfo>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/com/registry.h"
#include "platform/fs/textfile.h"
#include "platform/basic/error.h"

namespace tw::brdialog {

namespace {
bool Same(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}
constexpr size_t kMaxBytes = 1 << 20;
}  // namespace

std::string WinIni::DefaultPath() { return com::ConfigFolder() + "/win.ini"; }

WinIni WinIni::Load(const std::string& path) {
  namespace stdfs = std::filesystem;
  std::error_code ec;
  WinIni ini;
  if (!stdfs::exists(path, ec)) return ini;
  const auto size = stdfs::file_size(path, ec);
  if (ec) throw WinIniError("The profile " + path + " cannot be read.");
  if (size > kMaxBytes) throw WinIniError("The profile " + path + " is larger than 1 MiB and was not read.");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  size_t start = 0, lineNo = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3)
        throw WinIniError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
      ini.sections_.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0 || ini.sections_.empty())
      throw WinIniError("The profile " + path + " is damaged at line " + std::to_string(lineNo) + ".");
    ini.Set(ini.sections_.back().name, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
  return ini;
}

std::string WinIni::ToText() const {
  std::string out;
  for (const Section& s : sections_) {
    if (!out.empty()) out += "\r\n";
    out += "[" + s.name + "]\r\n";
    for (const auto& [k, v] : s.entries) out += k + "=" + v + "\r\n";
  }
  return out;
}

void WinIni::Save(const std::string& path) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  try {
    AtomicWriteFile(path, ToText());
  } catch (const BasicError& e) {
    throw WinIniError("The profile " + path + " cannot be written: " + e.Description() + ".");
  }
}

WinIni::Section* WinIni::Find(const std::string& name) {
  for (Section& s : sections_)
    if (Same(s.name, name)) return &s;
  return nullptr;
}
const WinIni::Section* WinIni::Find(const std::string& name) const {
  for (const Section& s : sections_)
    if (Same(s.name, name)) return &s;
  return nullptr;
}

std::string WinIni::Get(const std::string& section, const std::string& key, const std::string& def) const {
  if (const Section* s = Find(section))
    for (const auto& [k, v] : s->entries)
      if (Same(k, key)) return v;
  return def;
}

bool WinIni::Has(const std::string& section, const std::string& key) const {
  if (const Section* s = Find(section))
    for (const auto& kv : s->entries)
      if (Same(kv.first, key)) return true;
  return false;
}

void WinIni::Set(const std::string& section, const std::string& key, const std::string& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  for (auto& [k, v] : s->entries)
    if (Same(k, key)) {
      v = value;
      return;
    }
  s->entries.emplace_back(key, value);
}

std::vector<std::pair<std::string, std::string>> WinIni::Entries(const std::string& section) const {
  const Section* s = Find(section);
  return s ? s->entries : std::vector<std::pair<std::string, std::string>>{};
}

void WinIni::ReplaceSection(const std::string& section, std::vector<std::pair<std::string, std::string>> entries) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({section, {}});
    s = &sections_.back();
  }
  s->entries = std::move(entries);
}

bool SplitDeviceEntry(const std::string& value, PrinterNames* names) {
  const size_t comma = value.find(',');
  if (comma == std::string::npos) return false;
  PrinterNames n;
  n.device = value.substr(0, comma);
  std::vector<std::string> rest;
  std::string piece;
  for (size_t i = comma + 1; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == ',' || value[i] == ' ') {
      if (!piece.empty()) rest.push_back(piece);
      piece.clear();
    } else {
      piece += value[i];
    }
  }
  if (n.device.empty() || rest.size() < 2) return false;
  n.driver = rest[0];
  n.port = rest[1];
  if (names) *names = n;
  return true;
}

void RefreshPrinters(WinIni& ini, bool newFile) {
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (printers.isEmpty()) return;
  std::vector<std::pair<std::string, std::string>> devices;
  for (const QPrinterInfo& p : printers) devices.emplace_back(p.printerName().toStdString(), "CUPS,local");
  ini.ReplaceSection("devices", devices);
  if (newFile) {
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) ini.Set("windows", "device", def.printerName().toStdString() + ",CUPS,local");
  }
}

}  // namespace tw::brdialog
