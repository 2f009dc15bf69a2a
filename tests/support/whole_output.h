// A whole-output test turns what a builder or writer produced into one text and keeps that
// text as a file beside the test (its expected output). Each run compares the text with the
// file; a difference fails naming the file and showing the first lines that differ, so the
// failure says what changed. After a change made on purpose, run the test once with
// TW_UPDATE_WHOLE_OUTPUT=1 to write the files anew and review them with `git diff`.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tw::testsupport {

inline std::vector<std::string> WholeOutputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty when the texts are equal; else the first differing line with a few lines after it,
// numbered, expected ("-") above what was produced ("+").
inline std::string FirstDifferingLines(const std::string& expected, const std::string& actual, size_t shown = 6) {
  if (expected == actual) return {};
  const std::vector<std::string> want = WholeOutputLines(expected);
  const std::vector<std::string> got = WholeOutputLines(actual);
  size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  std::ostringstream out;
  out << "first difference at line " << first + 1 << " (expected " << want.size() << " lines, got " << got.size()
      << ")\n";
  for (size_t i = first; i < first + shown && i < want.size(); ++i) out << "- " << i + 1 << ": " << want[i] << "\n";
  for (size_t i = first; i < first + shown && i < got.size(); ++i) out << "+ " << i + 1 << ": " << got[i] << "\n";
  if (first >= want.size() && first >= got.size()) out << "(the texts differ only in their last line's end)\n";
  return out.str();
}

// Compares `actual` with the file `relativePath` of the source tree.
inline ::testing::AssertionResult MatchesWholeOutput(const std::string& actual, const std::string& relativePath) {
  const std::string path = std::string(TW_SOURCE_DIR) + "/" + relativePath;
  if (const char* update = std::getenv("TW_UPDATE_WHOLE_OUTPUT"); update && *update) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure() << relativePath
                                         << " is missing: run the test with TW_UPDATE_WHOLE_OUTPUT=1 to write it";
  }
  std::ostringstream expected;
  expected << in.rdbuf();
  const std::string differences = FirstDifferingLines(expected.str(), actual);
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the output differs from " << relativePath << ": " << differences;
}

}  // namespace tw::testsupport
