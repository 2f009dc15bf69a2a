// A print into a file, by whichever road names it (the PDF folder, the program's print dialog,
// a control's print dialog): the file's place judged as the writer judges it, and the one
// question before a file already at its name, in any letter case, is replaced. The name a
// print dialog's user typed is taken as typed (print_dialog_file.h).
//
// Its own small library (tw_print_file, no Qt), so that automated printing's logic and the
// control libraries' print dialog take the same road as the program's printer.
#pragma once
#include <memory>

#include "platform/basic/types.h"

namespace tw {

class HeldFolder;

// ---- Replacing a PDF file of an earlier print ----
// A print into a PDF file that is already there replaces it only after a question through
// the dialog service (No, the default, keeps it and prints nothing). Outside a batch each
// such file is asked about on its own. Within a ScopedPdfReplaceBatch (automated
// printing's run) the first such file asks once for the whole batch, and the answer holds
// for every later file of the batch; the batch's journal then names what was replaced.
class ScopedPdfReplaceBatch {
 public:
  explicit ScopedPdfReplaceBatch(const String& title);
  ~ScopedPdfReplaceBatch();
  ScopedPdfReplaceBatch(const ScopedPdfReplaceBatch&) = delete;
  ScopedPdfReplaceBatch& operator=(const ScopedPdfReplaceBatch&) = delete;
};

// True when a print may replace the file `name` that `folder` already holds (asked as
// above).
bool MayReplacePdfFile(const String& folder, const String& name);

// Why a print made nothing when the user kept the earlier file `name`.
String KeptPdfFileText(const String& name);

// Raised when the user kept the earlier file `name` (as the folder spells it) that a print
// would have replaced.
struct PdfFileKept {
  String name;
};

// ---- The file a print goes into ----
// The PDF file a print dialog's answer `typed` names: an absolute path as it stands; a
// relative one (a bare name, "sub\x.pdf", "..\x.pdf") in `proposed_folder`, the folder the
// dialog proposed its file in. Raises 75 naming `typed` when it is relative and no folder was
// proposed (`proposed_folder` empty or missing): nothing tells which folder it means.
String PdfFileOfAnswer(const String& typed, const String& proposed_folder);

// The folder `folder` opened as the file layer opens a folder named by the program (a link on
// the way followed only where nobody else could have put it there). Raises 76 when it is not
// there, 75 naming it when it may not be opened.
std::shared_ptr<HeldFolder> OpenPdfFolder(const String& folder);

// Judges the PDF file `target`, a file of the folder held `folder`, before anything is drawn
// or written into it. An entry at its name in any letter case is the file the writer would
// replace ("REPORT3.PDF" typed beside Report3.pdf replaces Report3.pdf), so it is judged as it
// lies on disk and named so: a link out of its folder or one another user could have put
// there, a folder, a pipe or a device raise 75 naming it; a file is replaced only after the
// question (MayReplacePdfFile, asked about it), and PdfFileKept is raised when the user keeps
// it. Returns the file the print goes into: `target`, or the earlier file of another letter
// case it replaces.
String JudgePdfFile(const HeldFolder& folder, const String& target, bool& replaced);

}  // namespace tw
