/*
 * Drives the file dialog control through its dispatch properties. A put to Action creates the
 * control on first use and keeps it for later calls, copies the program's fields into it, and
 * starts the dialog by putting kAction last, once the other settings are in place.
 */
#include "controls/brdialog/file_dialog.h"

#include "controls/com/ids.h"
#include "controls/com/loader.h"

namespace tw {

using com::GetProperty;
using com::PutProperty;
using com::Variant;

void FileDialog::SetAction(Integer action) {
  if (!control_) control_ = com::CreateControl(com::kClsidFileDialog, "libbrdialog.so");
  com::Control& c = *control_;
  PutProperty(c, kDefaultExt, Variant(DefaultExt));
  PutProperty(c, kDlgTitle, Variant(DlgTitle));
  PutProperty(c, kFileName, Variant(FileName));
  PutProperty(c, kFilter, Variant(Filter));
  PutProperty(c, kFilterIndex, Variant(int16_t{FilterIndex}));
  PutProperty(c, kFlags, Variant(int32_t(Flags)));
  PutProperty(c, kInitialDir, Variant(InitialDir));
  PutProperty(c, kMaxFileSize, Variant(int16_t{MaxFileSize}));
  // What the control adjusts before its dialog runs is read back whatever the outcome.
  auto readAdjusted = [&] {
    Flags = GetProperty(c, kFlags).ToLong();
    MaxFileSize = GetProperty(c, kMaxFileSize).ToShort();
    DlgTitle = GetProperty(c, kDlgTitle).ToText();
  };
  try {
    PutProperty(c, kAction, Variant(int16_t{action}));
  } catch (const com::AutomationError&) {
    readAdjusted();
    throw;
  }
  readAdjusted();
  // Reached only when the Action put raised no error; a rethrow above leaves these three fields as
  // the program set them.
  FileName = GetProperty(c, kFileName).ToText();
  FileTitle = GetProperty(c, kFileTitle).ToText();
  InitialDir = GetProperty(c, kInitialDir).ToText();
}

}  // namespace tw
