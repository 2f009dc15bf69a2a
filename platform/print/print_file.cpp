/*
 * Settles which PDF file a print goes into and whether an earlier one may be replaced. A typed
 * name becomes a path, the folder is opened and held, and the target is then judged against that
 * held folder. The replace question draws on one shared batch: while it stands, its first answer
 * also serves the files that follow. Refusals are raised as errors and a kept file is thrown as
 * PdfFileKept, so a normal return from the judging means the print may go on.
 */
#include "platform/print/print_file.h"

#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"

namespace tw {

// ---- Replacing a PDF file of an earlier print ----

namespace {
// The batch under way: its title, and the answer its one question gave (0 until asked).
struct ReplaceBatch {
  String title;
  int answer = 0;
};
ReplaceBatch* g_batch = nullptr;
int g_batchKeepers = 0;
}  // namespace

// A batch inside a batch is part of it: one question, one answer.
ScopedPdfReplaceBatch::ScopedPdfReplaceBatch(const String& title) {
  // Only the outermost keeper makes the batch, so a nested title is dropped and the inner
  // destructor leaves the answer standing.
  if (g_batchKeepers++ == 0) g_batch = new ReplaceBatch{title, 0};
}

ScopedPdfReplaceBatch::~ScopedPdfReplaceBatch() {
  if (--g_batchKeepers == 0) {
    delete g_batch;
    g_batch = nullptr;
  }
}

bool MayReplacePdfFile(const String& folder, const String& name) {
  const int ask = vbYesNo + vbQuestion + vbDefaultButton2;
  if (g_batch == nullptr) {
    return MsgBox("The folder " + folder + " already holds " + name + " from an earlier print.\r\n\r\n" +
                      "Replace it with this print?",
                  ask, "Replace " + name + "?") == vbYes;
  }
  // vbYes is 6 and vbNo is 7, so either answer ends the asking.
  if (g_batch->answer == 0) {
    g_batch->answer =
        MsgBox("The folder " + folder + " already holds " + name + " from an earlier print.\r\n\r\n" +
                   "Yes: replace it, and every other file of this run that is already there (the run names "
                   "them when it ends).\r\n" +
                   "No: keep the earlier files as they are; the prints that would replace them are not made.",
               ask, g_batch->title.empty() ? String("Replace Earlier PDF Files?") : g_batch->title);
  }
  return g_batch->answer == vbYes;
}

String KeptPdfFileText(const String& name) {
  return name + " was there from an earlier print and was kept (not replaced)";
}

// ---- The file a print goes into ----

String PdfFileOfAnswer(const String& typed, const String& proposed_folder) {
  // Empty text comes back empty instead of raising; AskPrintDialog checks for a missing name
  // before calling.
  if (typed.empty() || IsAbsoluteStoredPath(typed)) return typed;
  if (proposed_folder.empty() || !FolderExists(proposed_folder)) {
    RaiseError(kErrPathFileAccess, "The PDF file " + typed +
                                       " is named without its folder, and the print dialog proposed no folder to "
                                       "take it in, so nothing is written: give the whole path of the file.");
  }
  return JoinPath(proposed_folder, typed);
}

std::shared_ptr<HeldFolder> OpenPdfFolder(const String& folder) {
  auto held = std::make_shared<HeldFolder>();
  switch (held->OpenNamed(folder)) {
    case HeldFolder::Reach::kOpened: return held;
    // No break is needed, as RaiseError leaves by throwing.
    case HeldFolder::Reach::kMissing: RaiseError(kErrPathNotFound, "Path not found: " + folder);
    case HeldFolder::Reach::kRefused: break;
  }
  RaiseError(kErrPathFileAccess, "No PDF file is written into the folder " + folder + ": " + held->Refusal());
}

String JudgePdfFile(const HeldFolder& folder, const String& target, bool& replaced) {
  replaced = false;
  const String earlier = folder.FindNoCase(BaseName(target));
  const String file = earlier.empty() ? target : JoinPath(ParentPath(target), earlier);
  (void)WritablePath(file);  // a refusal names the entry as it lies on disk
  if (earlier.empty()) return target;
  // Thrown as its own type, so PrintWorkbook records a kept file without rethrowing it as a
  // BasicError.
  if (!MayReplacePdfFile(NormalizeSeparators(ParentPath(target)), earlier)) throw PdfFileKept{earlier};
  // Set only after consent, so it stays false when the file is kept.
  replaced = true;
  return file;
}

}  // namespace tw
