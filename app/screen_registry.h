// Connects the screens of the different parts of the program: what each main-menu button
// opens, and where the input screens return to.
#pragma once

#include "platform/basic/types.h"

namespace tw {

void RegisterProgramScreens();

// The file whose read and write permissions a new PDF file `pdf` takes (the print rule's
// permissionsLike): the open company's setup file when the PDF lies in the company folder or
// a folder below it, so that it is shared as the company's own files are; "" elsewhere (the
// user's own folders, an office's other folders), where it gets those of any new file of the
// user.
String PdfPermissionsLike(const String& pdf);

}  // namespace tw
