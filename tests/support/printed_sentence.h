// The check that a report's first sheet, printed to a PDF file by the screen's own Print,
// carries a sentence whole, with every word inside the printed area.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "core/state/shared_state.h"
#include "platform/grid/print_journal.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/printed_page.h"

namespace tw::test_support {

// Selects the book's first sheet alone, prints it by `print` (the screen's Print command)
// and expects `said` among the page's words, however pdftotext breaks the lines.
inline void ExpectFirstSheetPrintsSentence(WorkbookGrid& book, const std::function<void()>& print,
                                           const String& said) {
  book.SetSheet(1);
  for (Long k = 1; k <= book.NumSheets(); ++k) book.SetSheetIsSelected(k, k == 1);
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "LEFTOUT-";
  ScopedPrintJournal journal;
  print();
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord printed = journal.Since(0).at(0);
  const auto text = CheckedPageText(printed);
  ASSERT_TRUE(text.has_value());
  String words;  // the page's words, one blank between them
  for (const char ch : *text) {
    const bool blank = ch == ' ' || ch == '\n' || ch == '\r' || ch == '\f';
    if (!blank) words += ch;
    else if (!words.empty() && words.back() != ' ') words += ' ';
  }
  EXPECT_NE(words.find(said), String::npos) << words;
  for (const std::string& outside : WordsOutsidePrintedArea(printed.pdf_file, book, {1})) ADD_FAILURE() << outside;
  g.ReportFilePrefix.clear();
  ResetPrinterChoice();
}

}  // namespace tw::test_support
