// The Save As step the IPIC screens share for their workbook copies.
#pragma once
#include "core/files/look_only.h"
#include "platform/basic/types.h"

namespace tw {

class FileDialog;
class WorkbookGrid;

// Shows the dialog (set up by the caller) as a Save As dialog and writes the grid as a
// workbook where the user chose, of the company's workbook type. A cancel writes nothing and
// says nothing; a dialog that cannot be shown or a failed write shows a message titled
// `title`, the write's beginning with `what` ("The pool numbers") and naming the file.
// True when written. While the open company can only be looked at, nothing is written in its
// folder or a folder below it: the save is refused, naming why (LookOnlyCompanyFolderRefusal),
// and the dialog does not start there either (StartSaveOutsideLookOnlyCompany).
bool WriteGridThroughSaveDialog(const WorkbookGrid& grid, FileDialog& dialog, const String& title, const String& what);

}  // namespace tw
