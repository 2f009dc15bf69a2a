// The check every printed-report test makes of one print: no print error, no text the page
// cut short (the printer's own account), and the page text read back through pdftotext.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/grid/print_journal.h"
#include "tests/support/command_output.h"

namespace tw::test_support {

// The printed page text (`pdftotext -layout`), or nothing when pdftotext is not installed;
// a print error or a cut text is a test failure.
inline std::optional<std::string> CheckedPageText(const PrintRecord& printed) {
  EXPECT_EQ(printed.error, "");
  for (const String& cut : printed.cut_texts) ADD_FAILURE() << "cuts " << cut;
  if (!HaveTool("pdftotext")) return std::nullopt;
  return PdfText(printed.pdf_file);
}

}  // namespace tw::test_support
