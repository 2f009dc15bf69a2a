#include "controls/brdialog/file_dialog.h"

#include "platform/basic/error.h"
#include "platform/fs/path.h"

namespace tw {

std::vector<FileFilter> ParseFilterText(const String& filter) {
  std::vector<FileFilter> list;
  if (filter.empty()) {
    list.push_back({"All files (*.*)", ""});
    return list;
  }
  // The last character separates the pieces; the list ends at the first empty piece
  // (a text ending in its separator twice ends there).
  const char sep = filter.back();
  std::vector<String> pieces;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find(sep, start);
    if (end == String::npos) end = filter.size();
    if (end == start) break;
    pieces.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < pieces.size(); i += 2)
    list.push_back({pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : String()});
  return list;
}

FileDialogRequest FileDialog::BuildRequest(FileDialogKind kind) const {
  FileDialogRequest r;
  r.kind = kind;
  r.title = DlgTitle;
  // The folder to start in; a full file path (as left by an earlier OK) means its folder.
  r.initialDir = InitialDir;
  if (!InitialDir.empty() && FileExists(InitialDir)) r.initialDir = ParentPath(InitialDir);
  r.filters = ParseFilterText(Filter);
  r.filterIndex = FilterIndex;
  const size_t maxName = static_cast<size_t>(MaxFileSize < kMinFileSize ? kMinFileSize : MaxFileSize) - 1;
  // A path stored on another machine ("C:\DATA\ACME\x.prn") is proposed as the file it
  // names here (the same name in the starting folder when the drive is not mapped).
  String proposed = FileName;
  if (proposed.find('\\') != String::npos || (proposed.size() >= 2 && proposed[1] == ':')) {
    const String local = ResolveStoredPath(proposed, r.initialDir);
    if (!local.empty()) proposed = local;
  }
  r.fileName = proposed.size() > maxName ? proposed.substr(0, maxName) : proposed;
  r.defaultExt = DefaultExt;
  r.flags = Flags & kFlagsMask;
  return r;
}

void FileDialog::SetAction(Integer action) {
  if (action != 1 && action != 2) RaiseError(kErrInvalidProperty);
  const FileDialogKind kind = action == 1 ? FileDialogKind::Open : FileDialogKind::Save;
  // These are written before the dialog runs and keep their values whatever its outcome.
  if (DlgTitle.empty()) DlgTitle = action == 1 ? "File Open" : "Save As";
  if (MaxFileSize < kMinFileSize) MaxFileSize = kMinFileSize;
  Flags &= kFlagsMask;

  const FileDialogResult result = Dialogs().FileDialog(BuildRequest(kind));
  if (result.cancelled) RaiseError(kErrCancel, "Cancel was selected");
  FileName = result.path;
  FileTitle = BaseName(result.path);
  InitialDir = result.path;
}

}  // namespace tw
