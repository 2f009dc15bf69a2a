// The file dialog control (FileDialog1 on a screen): the program sets its properties,
// puts 1 (Open) or 2 (Save As) into Action, and reads FileName afterwards.
//
// The dialog itself is shown through the dialog service (platform/ui/dialogs.h), so
// tests answer it with a script. A cancelled dialog raises error 32755 "Cancel was
// selected", which the callers' error traps take as "nothing chosen"; the properties
// then keep their values.
#pragma once
#include <vector>

#include "platform/basic/types.h"
#include "platform/ui/dialogs.h"

namespace tw {

// Turns a filter text into the dialog's file-type list. The last character of the text
// is its separator ("Excel files(.xls)|*.xls|ALL FILES|*.*||" uses "|"); the pieces
// between separators are description and pattern, pair by pair, up to the first empty
// piece. A description without a pattern lists every file. An empty text gives the
// single entry "All files (*.*)" listing every file.
std::vector<FileFilter> ParseFilterText(const String& filter);

class FileDialog {
 public:
  // Option bits kept in Flags; all others are cleared when a dialog runs.
  static constexpr long kFlagsMask = 0xFA1F;
  static constexpr Integer kMinFileSize = 256;

  String DefaultExt = "*.*";  // extension added to a typed name without one
  String DlgTitle;            // empty: "File Open" (Action 1) or "Save As" (Action 2)
  String FileName = "*.*";    // proposed name in; full path of the chosen file out
  String FileTitle;           // out: the chosen file's name without its folder
  String Filter;              // "Description|pattern|Description|pattern||"
  Integer FilterIndex = 0;    // first entry shown (1-based; 0 = the first)
  Long Flags = 0;             // standard file-dialog option bits (FileDialogFlags)
  String InitialDir;          // folder to start in (a file path: its folder)
  Integer MaxFileSize = kMinFileSize;  // longest name the dialog takes (at least 256)

  // Action put: 1 shows the Open dialog, 2 the Save As dialog; any other value raises
  // error 380 and shows nothing. OK sets FileName (full path), FileTitle and
  // InitialDir (the same full path). Cancel raises 32755 and changes none of them.
  void SetAction(Integer action);
  // Action get: always 0.
  Integer Action() const { return 0; }

  // The request the next Action put would hand to the dialog service (kind given).
  FileDialogRequest BuildRequest(FileDialogKind kind) const;
};

}  // namespace tw
