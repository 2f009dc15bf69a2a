/*
 * Reads, searches, edits and writes the control registry as text. Load checks the file's size and
 * hands its content to FromText, which builds rows in file order; ToText turns them back into text
 * and Save puts that in place of the old file. Changes stay in memory until Save runs. Lookups
 * walk the rows from the front and return pointers into the vector, which must not be kept across
 * Put or Remove.
 */
#include "controls/com/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "controls/com/ini_text.h"
#include "platform/fs/new_file.h"

namespace tw::com {

namespace stdfs = std::filesystem;

namespace {
using ini::SameText;

const char* KindName(RegistryRow::Kind k) {
  switch (k) {
    case RegistryRow::Kind::TypeLib: return "TypeLib";
    case RegistryRow::Kind::Class: return "Class";
    case RegistryRow::Kind::Page: return "Page";
  }
  return "Class";
}
}  // namespace

// An empty variable counts as unset. TW_CONFIG_DIR is the folder itself, while the other two get a
// subfolder added; with none set, the current folder is used.
std::string ConfigFolder() {
  if (const char* d = std::getenv("TW_CONFIG_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/tarnwick";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/tarnwick";
  return ".";
}

std::string DefaultRegistryPath() { return ConfigFolder() + "/controls.reg"; }

// A key that occurs twice in a section stays twice in values; the first one wins here, and Set
// changes that same one.
std::string RegistryRow::Get(const std::string& key) const {
  for (const auto& [k, v] : values)
    if (SameText(k, key)) return v;
  return std::string();
}

void RegistryRow::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : values)
    if (SameText(k, key)) {
      v = value;
      return;
    }
  values.emplace_back(key, value);
}

Registry Registry::FromText(const std::string& text, const std::string& name) {
  Registry reg;
  auto fail = [&](size_t line, const std::string& why) -> void {
    throw RegistryError("The control registry " + name + " is damaged at line " + std::to_string(line) + ": " +
                        why + ".");
  };
  // A row can be checked only when its section is complete: at the next header, or after the last
  // line. The message therefore names rowLine, the line of the row's own header.
  auto check = [&](const RegistryRow& row, size_t line) {
    const char* required[] = {"Name", "Path"};
    if (row.kind == RegistryRow::Kind::TypeLib) {
      for (const char* k : required)
        if (row.Get(k).empty()) fail(line, std::string("type library without ") + k);
    } else if (row.Get("Library").empty()) {
      fail(line, std::string(KindName(row.kind)) + " without Library");
    }
  };
  size_t rowLine = 0;
  RegistryRow* current = nullptr;
  ini::ForEachLine(text, [&](const std::string& line, size_t lineNo) {
    if (line[0] == '[') {
      if (current) check(*current, rowLine);
      const size_t space = line.find(' ');
      if (line.back() != ']' || space == std::string::npos) fail(lineNo, "a section header must read [Kind {identifier}]");
      const std::string kind = line.substr(1, space - 1);
      // For "[Page {X}]" the space is at 5, so the kind is the 4 characters from 1 and the
      // identifier the 3 from 6 (10 - 5 - 2). The final bracket lies after the space, so this
      // length cannot drop below zero.
      const auto id = Guid::Parse(line.substr(space + 1, line.size() - space - 2));
      if (!id) fail(lineNo, "\"" + line + "\" has no valid identifier");
      RegistryRow row;
      if (kind == "TypeLib") row.kind = RegistryRow::Kind::TypeLib;
      else if (kind == "Class") row.kind = RegistryRow::Kind::Class;
      else if (kind == "Page") row.kind = RegistryRow::Kind::Page;
      else fail(lineNo, "unknown section kind \"" + kind + "\"");
      row.id = *id;
      // Only the pair of kind and identifier must be unique; a class and a page may share an
      // identifier.
      if (reg.Find(row.kind, row.id)) fail(lineNo, "the section " + line + " appears twice");
      reg.rows_.push_back(std::move(row));
      // push_back may move the rows in memory, so current is taken anew right after it; no row is
      // added again before the next header.
      current = &reg.rows_.back();
      rowLine = lineNo;
      return;
    }
    std::string_view key, value;
    if (!ini::SplitKeyValue(line, key, value)) fail(lineNo, "expected Key=value");
    if (!current) fail(lineNo, "a value before the first section");
    current->values.emplace_back(std::string(key), std::string(value));
  });
  if (current) check(*current, rowLine);
  return reg;
}

Registry Registry::Load(const std::string& path) {
  std::error_code ec;
  if (!stdfs::exists(path, ec)) return Registry();
  if (stdfs::is_directory(path, ec)) throw RegistryError("The control registry " + path + " is a folder.");
  const auto size = stdfs::file_size(path, ec);
  if (ec) throw RegistryError("The control registry " + path + " cannot be read: " + ec.message() + ".");
  // Tested before the read, so an oversized file is not pulled into memory; exactly 1048576 bytes
  // still passes.
  if (size > kMaxBytes)
    throw RegistryError("The control registry " + path + " is larger than " + std::to_string(kMaxBytes) +
                        " bytes and was not read.");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RegistryError("The control registry " + path + " cannot be read.");
  std::ostringstream buf;
  buf << in.rdbuf();
  return FromText(buf.str(), path);
}

std::string Registry::ToText() const {
  std::string out = "; Tarnwick control registry: type libraries, control classes and property pages\n";
  for (const RegistryRow& row : rows_) {
    out += "\n[" + std::string(KindName(row.kind)) + " " + row.id.ToString() + "]\n";
    for (const auto& [k, v] : row.values) out += k + "=" + v + "\n";
  }
  return out;
}

void Registry::Save(const std::string& path) const {
  const stdfs::path target(path);
  const stdfs::path folder = target.has_parent_path() ? target.parent_path() : stdfs::path(".");
  std::error_code ec;
  stdfs::create_directories(folder, ec);
  // The temporary file is made anew beside the registry (NewFile: never through a link
  // or another file found at a name) and renamed over it.
  try {
    NewFile temp = NewFile::Beside(target, path);
    temp.Write(ToText());
    temp.PutInPlaceOf(target);
  } catch (const std::exception& e) {
    throw RegistryError("The control registry " + path + " cannot be written: " + e.what() + ".");
  }
}

const RegistryRow* Registry::Find(RegistryRow::Kind kind, const Guid& id) const {
  for (const RegistryRow& row : rows_)
    if (row.kind == kind && row.id == id) return &row;
  return nullptr;
}

// A ProgID match in any row wins over a library and coclass match. Failing that,
// "BRDialogLib.Foo.1" splits at its first dot into "BRDialogLib" and "Foo.1".
const RegistryRow* Registry::FindByName(const std::string& name) const {
  for (const RegistryRow& row : rows_)
    if (row.kind != RegistryRow::Kind::TypeLib && SameText(row.Get("ProgID"), name)) return &row;
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return nullptr;
  const std::string lib = name.substr(0, dot), coclass = name.substr(dot + 1);
  for (const RegistryRow& row : rows_) {
    if (row.kind != RegistryRow::Kind::Class || !SameText(row.Get("Name"), coclass)) continue;
    // A class refers to its library by identifier, so the library's name comes from a second
    // lookup. A class whose identifier does not parse, or whose library has no row, is passed over
    // and the search goes on.
    const auto libid = Guid::Parse(row.Get("TypeLib"));
    const RegistryRow* tl = libid ? Find(RegistryRow::Kind::TypeLib, *libid) : nullptr;
    if (tl && SameText(tl->Get("Name"), lib)) return &row;
  }
  return nullptr;
}

// A replaced row keeps its place but loses all its old values; nothing is merged. Required keys
// are checked only in FromText, so the caller must supply them or the saved file will be refused
// on the next load.
void Registry::Put(RegistryRow row) {
  for (RegistryRow& r : rows_)
    if (r.kind == row.kind && r.id == row.id) {
      r = std::move(row);
      return;
    }
  rows_.push_back(std::move(row));
}

bool Registry::Remove(RegistryRow::Kind kind, const Guid& id) {
  for (auto it = rows_.begin(); it != rows_.end(); ++it)
    if (it->kind == kind && it->id == id) {
      rows_.erase(it);
      return true;
    }
  return false;
}

}  // namespace tw::com
