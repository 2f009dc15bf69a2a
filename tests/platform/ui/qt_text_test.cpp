/*
 * Runs ToQStringLines over texts mixing CR and LF and expects one \n for each break.
 */
#include <gtest/gtest.h>

#include "platform/ui/qt_text.h"

namespace tw {
namespace {

TEST(QtText, EveryLineBreakFormIsOneBreak) {
  struct Case {
    const char* text;
    const char* lines;
  };
  // Pairs count from the left: \n\r\n\r is two breaks, where matching its inner \r\n first would
  // give three.
  for (const Case& c : {Case{"a\r\nb", "a\nb"}, Case{"a\n\rb", "a\nb"}, Case{"a\nb", "a\nb"}, Case{"a\rb", "a\nb"},
                        Case{"a\n\r\n\rb", "a\n\nb"}, Case{"a\r\n\r\nb", "a\n\nb"}, Case{"a\n\nb", "a\n\nb"},
                        Case{"a\r\rb", "a\n\nb"}, Case{"end\n\r", "end\n"}}) {
    EXPECT_EQ(ToQStringLines(c.text).toStdString(), c.lines) << c.text;
  }
}

}  // namespace
}  // namespace tw
