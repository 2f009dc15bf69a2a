/*
 * Writes each fuzz input to a real file, loads it with one of the two INI-style readers, and
 * requires whatever was accepted to read back as the same text. A refusal is as good an end as an
 * acceptance, but its message is checked as well. A broken promise ends in std::abort, which a
 * fuzzer reports as a crash.
 */
#include "fuzz_entries_com.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "controls/com/profile_file.h"
#include "controls/com/registry.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;

std::string AsBytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The folder is made on the first call and shared by both entries, so each later input overwrites
// the same few names.
const fs::path& ScratchFolder() {
  static const ProcessScratchFolder scratch("com");
  return scratch.Path();
}

// The stream is closed when the function returns, so the bytes are on file before the caller loads
// the path. Binary mode keeps line ends as they were given.
std::string Put(const std::string& name, const std::string& bytes) {
  const fs::path path = ScratchFolder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return path.string();
}

// A refusal names the file and the line, or says why the whole file was not read.
void CheckRefusal(const std::string& message, const std::string& path) {
  if (message.find(path) == std::string::npos) std::abort();
  if (message.find("line ") == std::string::npos && message.find("not read") == std::string::npos &&
      message.find("cannot be read") == std::string::npos)
    std::abort();
}

}  // namespace

void ProfileFileText(const std::uint8_t* data, std::size_t size) {
  const std::string path = Put("profile.ini", AsBytes(data, size));
  try {
    const com::ProfileFile ini = com::ProfileFile::Load(path);
    // What was taken is saved and read back the same.
    const std::string again = ScratchFolder() / "again.ini";
    ini.Save(again);
    // The two loads are compared with each other rather than with the input, so the saved form may
    // differ from the bytes that came in.
    if (com::ProfileFile::Load(again).ToText() != ini.ToText()) std::abort();
  } catch (const com::ProfileFileError& e) {
    CheckRefusal(e.what(), path);
  }
}

void ControlRegistryText(const std::uint8_t* data, std::size_t size) {
  const std::string path = Put("controls.reg", AsBytes(data, size));
  try {
    const com::Registry reg = com::Registry::Load(path);
    const std::string text = reg.ToText();
    if (com::Registry::FromText(text, "again").ToText() != text) std::abort();
    for (const com::RegistryRow& row : reg.Rows()) {
      // Rows and Find must agree: a row that is listed but not found by its own kind and id would
      // be unreachable for a caller.
      if (reg.Find(row.kind, row.id) == nullptr) std::abort();
    }
  } catch (const com::RegistryError& e) {
    CheckRefusal(e.what(), path);
  }
}

}  // namespace tw::fuzz
