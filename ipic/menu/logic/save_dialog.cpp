/*
 * Takes a grid from the Save As dialog to a workbook on disk in a fixed order: starting folder,
 * dialog, check of the chosen path, write; each early stop returns false, so true means the write
 * went through.
 */
#include "ipic/menu/logic/save_dialog.h"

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

bool WriteGridThroughSaveDialog(const WorkbookGrid& grid, FileDialog& dialog, const String& title, const String& what) {
  // Has to run before the dialog is shown, since it can change the folder and file name the dialog
  // starts with.
  StartSaveOutsideLookOnlyCompany(dialog.InitialDir, dialog.FileName);
  try {
    dialog.SetAction(2);
  } catch (const BasicError& e) {
    // A cancel arrives as an error too; without this test it would show the failure message below.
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
    // Reached only when the write did not throw, so a failed save leaves the remembered folder
    // alone.
    RememberSaveDialogFolder(dialog.FileName);
    return true;
  } catch (const BasicError& e) {
    // The pointer cast gives null for other errors, which then fall back to their general
    // description.
    const auto* file = dynamic_cast<const WorkbookFileError*>(&e);
    MsgBox(what + " could not be saved to " + dialog.FileName + ": " + (file != nullptr ? file->Detail() : e.Description()) +
               ".",
           vbOKOnly + vbExclamation, title);
    return false;
  }
}

}  // namespace tw
