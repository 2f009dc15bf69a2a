// The print journal: while one is kept, every print of a workbook grid is recorded with
// its print-job name, the PDF file it wrote ("" for a printer) and, when it printed
// nothing, why. Automated printing keeps one to tell its user afterwards what each report
// really printed. The printer (platform/print) records; nothing else writes to it.
//
// The question before a print replaces a PDF file of an earlier print, which automated
// printing asks once for its whole run, is platform/print/print_file.h's.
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

}  // namespace tw
