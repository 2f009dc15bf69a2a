// The print journal: while one is kept, every print of a workbook grid is recorded with
// its print-job name, the PDF file it wrote ("" for a printer) and, when it printed
// nothing, why. Automated printing keeps one to tell its user afterwards what each report
// really printed. The printer (platform/print) records; nothing else writes to it.
//
// The question before a print replaces a PDF file of an earlier print lives here too, so
// that automated printing can ask it once for its whole run.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct PrintRecord {
  String job;
  String pdf_file;
  String error;  // "" when the print was made
  // The texts the pages cut short (no room to show them whole), each as
  // "<sheet name>!R<row>C<col>: <text>".
  std::vector<String> cut_texts;
  bool replaced = false;  // pdf_file was there from an earlier print and was replaced
  bool kept = false;      // nothing printed: the user kept the earlier file of that name
};

class ScopedPrintJournal {
 public:
  ScopedPrintJournal();
  ~ScopedPrintJournal();
  ScopedPrintJournal(const ScopedPrintJournal&) = delete;
  ScopedPrintJournal& operator=(const ScopedPrintJournal&) = delete;
  // How many prints are recorded so far, and those recorded since an earlier Size().
  size_t Size() const;
  std::vector<PrintRecord> Since(size_t from) const;
};

// Records a print while a journal is kept (nothing otherwise).
void RecordPrint(const PrintRecord& record);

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

}  // namespace tw
