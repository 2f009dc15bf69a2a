// The data-path screen's handling of a typed top-level data folder: normalising it,
// checking that it exists, and remembering it at the top of the data folders used before.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// The typed folder as it is kept: trimmed; a bare drive gets its root ("D:" → "D:\");
// trailing separators are removed except from a root ("D:\Data\" → "D:\Data",
// "/srv/data/" → "/srv/data"; "D:\" and "/" stay).
String NormalizeDataFolder(const String& typed);
// True for a root as NormalizeDataFolder leaves it ("D:\", "/").
bool IsDataFolderRoot(const String& folder);

// The check before a folder is taken: "" when it exists, else the message to show -
// "Folder X does not exist!  Please select another folder" (title "Folder Not Found"),
// or "Path does not exist!" for a root (default title). A folder that exists but cannot be
// searched (relative, a file, or not to be listed: DataFolderFault) is refused too, saying
// why as start-up says it (title "Folder Cannot Be Searched").
struct DataFolderCheck {
  bool exists = true;
  String message;
  String title;
};
DataFolderCheck CheckDataFolder(const String& folder);

// Puts `folder` at entry 1 of DataFolderList; the entries before it move down one place.
// An earlier entry naming the same folder (without regard to case and surrounding
// blanks) is taken out first, so the list holds each folder once and a re-confirmed
// folder does not push the 60th remembered folder out; otherwise the 60th drops out.
void RememberDataFolder(const String& folder);

}  // namespace tw
