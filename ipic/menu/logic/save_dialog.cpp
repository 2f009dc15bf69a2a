#include "ipic/menu/logic/save_dialog.h"

#include <cstdlib>

#include "controls/brdialog/file_dialog.h"
#include "core/files/look_only.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"

namespace tw {

namespace {

// The folder of the last workbook these saves wrote in this run of the program.
String& LastSavedFolder() {
  static String folder;
  return folder;
}

// `folder` is the open company's folder or a folder below it.
bool CompanyFolderOrBelow(const String& folder) {
  if (Trim(g.DiskDriveDefault).empty() || Trim(folder).empty()) return false;
  return SamePath(folder, g.DiskDriveDefault) || !FolderBelowCompany(g.DiskDriveDefault, folder).empty();
}

// The user's documents folder, else the home folder ("" when there is none).
String UserDocumentsFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return String();
  const String documents = JoinPath(home, "Documents");
  return FolderExists(documents) ? documents : String(home);
}

// A dialog about to start in the folder of a company that can only be looked at starts
// outside it instead: in the folder of the file it proposes when that lies outside (the
// user's own earlier choice), else where the last of these saves wrote, else in the user's
// documents folder. The proposed file keeps its name. Any other dialog is left as it is.
void StartOutsideLookOnlyCompany(FileDialog& dialog) {
  const String start = FileExists(dialog.InitialDir) ? ParentPath(dialog.InitialDir) : dialog.InitialDir;
  const bool named = !Trim(dialog.FileName).empty() && !IsBareStoredName(dialog.FileName);
  const String namedFolder = named ? ParentPath(ToNativePath(dialog.FileName)) : String();
  const bool startInside = CompanyFolderOrBelow(start);
  const bool nameInside = named && CompanyFolderOrBelow(namedFolder);
  if (!startInside && !nameInside) return;
  if (OpenCompanyReadOnlyReason().empty()) return;
  String outside;
  for (const String& folder : {named && !nameInside ? namedFolder : String(), LastSavedFolder(), UserDocumentsFolder()}) {
    if (!folder.empty() && FolderExists(folder) && !CompanyFolderOrBelow(folder)) {
      outside = folder;
      break;
    }
  }
  dialog.InitialDir = outside;
  if (named) dialog.FileName = BaseName(ToNativePath(dialog.FileName));
}

}  // namespace

String LookOnlyCompanyFolderRefusal(const String& file, const String& what) {
  if (Trim(file).empty()) return String();
  const String folder = ParentPath(ToNativePath(file));
  if (!CompanyFolderOrBelow(folder)) return String();
  const String reason = OpenCompanyReadOnlyReason();
  if (reason.empty()) return String();
  return what + " was not saved to " + file + ": that is the folder of this company, which can only be looked at, " +
         "so nothing is written there. Save it in a folder outside the company's." + "\r\n\r\n" + reason;
}

bool WriteGridThroughSaveDialog(const WorkbookGrid& grid, FileDialog& dialog, const String& title, const String& what) {
  StartOutsideLookOnlyCompany(dialog);
  try {
    dialog.SetAction(2);
  } catch (const BasicError& e) {
    if (e.Number() == kErrCancel) return false;
    MsgBox("The file dialog could not be shown: " + e.Description(), vbOKOnly + vbExclamation, title);
    return false;
  }
  // A company that can only be looked at keeps its folder as it is.
  if (const String refused = LookOnlyCompanyFolderRefusal(dialog.FileName, what); !refused.empty()) {
    MsgBox(refused, vbOKOnly + vbExclamation, title);
    return false;
  }
  try {
    WriteWorkbook(grid, dialog.FileName,
                  g.SaveFileType == kFileTypeExcel95 ? kWorkbookTypeExcel5 : kWorkbookTypeDefault);
    LastSavedFolder() = ParentPath(ToNativePath(dialog.FileName));
    return true;
  } catch (const BasicError& e) {
    const auto* file = dynamic_cast<const WorkbookFileError*>(&e);
    MsgBox(what + " could not be saved to " + dialog.FileName + ": " + (file != nullptr ? file->Detail() : e.Description()) +
               ".",
           vbOKOnly + vbExclamation, title);
    return false;
  }
}

}  // namespace tw
