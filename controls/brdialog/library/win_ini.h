// Our WIN.INI: the file "win.ini" in the user's configuration folder, read and written
// as the print and font dialogs' profile ([windows] device=, [devices]). Sections and
// keys keep their order; keys compare without regard to case. A file larger than
// 1 MiB or with a line that is no [section], key=value, ";" comment or blank line is
// refused whole (WinIniError naming the file and line). Writes are atomic.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tw::brdialog {

class WinIniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WinIni {
 public:
  static std::string DefaultPath();  // ConfigFolder() + "/win.ini"
  static WinIni Load(const std::string& path);  // a missing file is empty
  void Save(const std::string& path) const;     // WinIniError on failure; the old file stays

  std::string Get(const std::string& section, const std::string& key, const std::string& def = "") const;
  bool Has(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;
  void ReplaceSection(const std::string& section, std::vector<std::pair<std::string, std::string>> entries);
  std::string ToText() const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  Section* Find(const std::string& name);
  const Section* Find(const std::string& name) const;
  std::vector<Section> sections_;
};

// The default printer as WIN.INI names it ([windows] device=): device name up to the
// first ",", then driver and port, each delimited by "," or " " (empty pieces skipped).
struct PrinterNames {
  std::string device, driver, port;
};
// False unless all three parts are there.
bool SplitDeviceEntry(const std::string& value, PrinterNames* names);

// Makes [devices] list the system's printers (when it has any) and, for a new file,
// [windows] device= name the system's default printer.
void RefreshPrinters(WinIni& ini, bool newFile);

}  // namespace tw::brdialog
