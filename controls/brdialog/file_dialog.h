// The file dialog of a screen (FileDialog1): the program sets its properties, puts 1
// (Open) or 2 (Save As) into Action, and reads FileName afterwards.
//
// The control itself is brdialog's FileDialog: on the first Action the wrapper creates
// it by class identifier (registry -> libbrdialog.so -> class factory), then drives it
// by DISPID only. Its dialog goes through the program's dialog service, so tests answer
// it with a script. A cancelled dialog raises error 32755 "Cancel was selected", which
// the callers' error traps take as "nothing chosen"; the properties then keep their values.
#pragma once
#include <vector>

#include "controls/brdialog/filter_text.h"
#include "controls/com/control.h"
#include "platform/basic/types.h"

namespace tw {

class FileDialog {
 public:
  // Option bits kept in Flags; all others are cleared when a dialog runs.
  static constexpr long kFlagsMask = 0xFA1F;
  static constexpr Integer kMinFileSize = 256;

  // DISPIDs of the control's dispatch interface (positions in its table).
  enum DispId : int {
    kDefaultExt = 3,
    kDlgTitle = 4,
    kFileName = 5,
    kFileTitle = 6,
    kFilter = 7,
    kFilterIndex = 8,
    kFlags = 9,
    kInitialDir = 10,
    kMaxFileSize = 11,
    kAction = 14,
  };

  String DefaultExt = "*.*";  // extension added to a typed name without one
  String DlgTitle;            // empty: "File Open" (Action 1) or "Save As" (Action 2)
  String FileName = "*.*";    // proposed name in; full path of the chosen file out
  String FileTitle;           // out: the chosen file's name without its folder
  String Filter;              // "Description|pattern|Description|pattern||"
  Integer FilterIndex = 0;    // first entry shown (1-based; 0 = the first)
  Long Flags = 0;             // standard file-dialog option bits
  String InitialDir;          // folder to start in (a file path: its folder)
  Integer MaxFileSize = kMinFileSize;  // longest name the dialog takes (at least 256)

  // Action put: 1 shows the Open dialog, 2 the Save As dialog; any other value raises
  // error 380 and shows nothing. OK sets FileName (full path), FileTitle and
  // InitialDir (the same full path). Cancel raises 32755 and changes none of them.
  // A control that cannot be created raises 429 with a message naming the library.
  void SetAction(Integer action);
  // Action get: always 0.
  Integer Action() const { return 0; }

 private:
  com::ComPtr<com::Control> control_;
};

}  // namespace tw
