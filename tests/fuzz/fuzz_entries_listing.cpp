#include "fuzz_entries_listing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/fs/fs_internal.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

constexpr std::size_t kMostNames = 64;

const ProcessScratchFolder& Scratch() {
  static const ProcessScratchFolder scratch("listing");
  return scratch;
}

// The lines of `bytes` that can name an entry of a folder (a line's "\r" dropped; not empty,
// "." or "..", no "/" or NUL, at most 255 bytes), at most kMostNames of them.
std::vector<std::string> EntryNames(const std::string& bytes) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from < bytes.size() && names.size() < kMostNames) {
    const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    std::string line = bytes.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line == "." || line == ".." || line.size() > 255 ||
        line.find_first_of(std::string("/\0", 2)) != std::string::npos)
      continue;
    names.push_back(line);
  }
  return names;
}

void Make(const std::filesystem::path& folder, const std::string& name) {
  const int fd = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

// The spellings of `name` among the folder's entries as a plain walk finds them, sorted.
std::vector<String> Walked(const std::filesystem::path& folder, const String& name) {
  std::vector<String> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const String onDisk = fs_detail::FromNative(entry.path().filename().string());
    if (NamesEqualNoCase(onDisk, name)) found.push_back(onDisk);
  }
  std::sort(found.begin(), found.end());
  return found;
}

void SameAsWalked(const HeldFolder& held, const std::filesystem::path& folder, const String& name) {
  std::vector<String> spellings = held.SpellingsOf(name);
  std::sort(spellings.begin(), spellings.end());
  if (spellings != Walked(folder, name)) std::abort();
}

}  // namespace

void FolderListing(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  for (const struct inotify_event& notice : fs_detail::NoticesIn(bytes.data(), bytes.size())) {
    if (at > bytes.size() || bytes.size() - at < sizeof notice) std::abort();
    at += sizeof notice + notice.len;
  }

  const std::vector<std::string> names = EntryNames(bytes);
  if (names.empty()) return;
  const std::filesystem::path folder = Scratch().Path() / "folder";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  for (std::size_t i = 1; i < names.size(); ++i) Make(folder, names[i]);
  HeldFolder held;
  if (held.OpenNamed(fs_detail::FromNative(folder.string())) != HeldFolder::Reach::kOpened) return;
  const String asked = fs_detail::FromNative(names[0]);
  SameAsWalked(held, folder, asked);
  SameAsWalked(held, folder, asked);  // as the listing kept it
  // The folder changes: the name made as asked, the first file made removed.
  Make(folder, names[0]);
  if (names.size() > 1) ::unlink((folder / names[1]).c_str());
  SameAsWalked(held, folder, asked);
}

}  // namespace tw::fuzz
