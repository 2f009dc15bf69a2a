// The control registry: our text file "controls.reg" in the user's configuration folder.
// It holds one section per type library (name, version, library file, help folder), per
// control class (ProgID, coclass name, type name, library, type library, toolbox bitmap,
// misc status, insertable flag) and per property page:
//
//   [TypeLib {6B1D4A10-...}]
//   Name=BRDialogLib
//   Version=4.0
//   Path=/opt/tw/lib/libbrdialog.so
//   HelpDir=/opt/tw/lib/Help
//
// Sections keep their order, so registering a library and unregistering it again gives
// back the same file. The file is written atomically; a damaged file (a line that is no
// section header nor Key=value, a bad identifier, a section without its required keys,
// more than 1 MiB) is refused whole with a message naming the file and line.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls/com/guid.h"

namespace tw::com {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user's configuration folder: $TW_CONFIG_DIR, else $XDG_CONFIG_HOME/tarnwick, else
// ~/.config/tarnwick. Not created here.
std::string ConfigFolder();
// ConfigFolder() + "/controls.reg".
std::string DefaultRegistryPath();

struct RegistryRow {
  enum class Kind { TypeLib, Class, Page };
  Kind kind = Kind::Class;
  Guid id;
  std::vector<std::pair<std::string, std::string>> values;  // in file order

  std::string Get(const std::string& key) const;  // "" when missing (key without case)
  void Set(const std::string& key, const std::string& value);
};

class Registry {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;

  // Reads the file; a missing file is an empty registry. Raises RegistryError when the
  // file is damaged or cannot be read.
  static Registry Load(const std::string& path);
  // Writes it atomically (a temporary file in the same folder renamed over the old one);
  // creates the folder when missing. Raises RegistryError on failure (the old file stays).
  void Save(const std::string& path) const;
  std::string ToText() const;
  static Registry FromText(const std::string& text, const std::string& name);

  const std::vector<RegistryRow>& Rows() const { return rows_; }
  const RegistryRow* Find(RegistryRow::Kind kind, const Guid& id) const;
  // A class or page by ProgID, or a class by "TypeLibName.CoClassName"; case-insensitive.
  const RegistryRow* FindByName(const std::string& name) const;
  // Replaces the row of that kind and identifier, or appends it.
  void Put(RegistryRow row);
  // False when there was none.
  bool Remove(RegistryRow::Kind kind, const Guid& id);

 private:
  std::vector<RegistryRow> rows_;
};

}  // namespace tw::com
