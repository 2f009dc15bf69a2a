#include "shell/logic/data_path.h"

#include <vector>

#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool IsDataFolderRoot(const String& folder) {
  if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, ":\\") == 0) return true;
  if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, ":/") == 0) return true;
  return !folder.empty() && folder.find_first_not_of("/\\") == String::npos;
}

String NormalizeDataFolder(const String& typed) {
  String folder = Trim(typed);
  if (!folder.empty() && folder.back() == ':') folder += '\\';
  if (IsDataFolderRoot(folder)) return folder;
  while (folder.size() > 1 && IsSeparator(folder.back()) && !IsDataFolderRoot(folder)) {
    folder.pop_back();
    if (IsDataFolderRoot(folder)) break;
  }
  return folder;
}

DataFolderCheck CheckDataFolder(const String& folder) {
  DataFolderCheck check;
  if (IsDataFolderRoot(folder)) {
    if (!Exist(folder + "*.*")) {
      check.exists = false;
      check.message = "Path does not exist!";
    }
    return check;
  }
  // A file of that name is no folder that is missing: it is told as start-up tells it; so is
  // one that cannot be looked for (behind a folder that cannot be listed).
  if (folder.empty() || (!Exist(folder + "\\*.*") && !ExistQuietly(folder) && LookupRefusal(folder).empty())) {
    check.exists = false;
    check.message = "Folder " + folder + " does not exist!  Please select another folder";
    check.title = "Folder Not Found";
    return check;
  }
  // A folder that is there but cannot be searched: a relative one (taken from the program
  // folder) or one the user may not list.
  if (const String fault = DataFolderFault(folder); !fault.empty()) {
    check.exists = false;
    check.message = "Folder " + folder + " " + fault + ".  Please select another folder";
    check.title = "Folder Cannot Be Searched";
  }
  return check;
}

void RememberDataFolder(const String& folder) {
  const String entry = Trim(folder);
  const String key = UCase(entry);
  std::vector<String> kept;
  for (long j = 1; j <= kMaxDataFolders; ++j) {
    const String& old = g.DataFolderList(j);
    if (UCase(Trim(old)) == key) continue;
    kept.push_back(old);
  }
  g.DataFolderList(1) = entry;
  for (long j = 2; j <= kMaxDataFolders; ++j) {
    const std::size_t from = static_cast<std::size_t>(j - 2);
    g.DataFolderList(j) = from < kept.size() ? kept[from] : String();
  }
}

}  // namespace tw
