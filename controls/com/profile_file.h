// Profile files: text files of [section] lines and key=value lines, read and written
// whole. Sections and keys keep their order; names compare without regard to case; a
// ";" line is a comment. A file larger than 1 MiB or with a line that is no [section],
// key=value, comment or blank line is refused whole (ProfileFileError naming the file and
// line). Writes are atomic (a temporary file renamed over the old one).
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tw::com {

class ProfileFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ProfileFile {
 public:
  static ProfileFile Load(const std::string& path);  // a missing file is empty
  void Save(const std::string& path) const;          // ProfileFileError on failure; the old file stays

  std::string Get(const std::string& section, const std::string& key, const std::string& def = "") const;
  bool Has(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  std::vector<std::pair<std::string, std::string>> Entries(const std::string& section) const;
  void ReplaceSection(const std::string& section, std::vector<std::pair<std::string, std::string>> entries);
  // Deletes the section with all its keys; false when there was none.
  bool RemoveSection(const std::string& section);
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

}  // namespace tw::com
