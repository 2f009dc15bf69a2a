// The file-type list of a file dialog from the control's Filter text.
#pragma once
#include <vector>

#include "platform/basic/dialogs.h"

namespace tw {

// The last character of the text is its separator ("Excel files(.xls)|*.xls|ALL FILES|*.*||"
// uses "|"); the pieces between separators are description and pattern, pair by pair,
// up to the first empty piece. A description without a pattern lists every file. An
// empty text gives the single entry "All files (*.*)" listing every file. A text without
// its closing separator is split at its last character, as the control always did.
std::vector<FileFilter> ParseFilterText(const String& filter);

}  // namespace tw
