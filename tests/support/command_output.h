// What tests ask of other programs: run a command and take what it prints, find out
// whether a tool is installed, and read a printed PDF back through poppler (pdfinfo,
// pdftotext), so that a test checks the pages a user would get.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw::test_support {

// What the command printed on its standard output; `status` (when given) gets its exit
// status as pclose gives it (-1 when it could not be started).
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int code = ::pclose(p);
  if (status) *status = code;
  return out;
}

inline bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The number of pages of a PDF file (0 when it cannot be read).
inline int PdfPageCount(const std::string& pdf) {
  const std::string info = RunCommand("pdfinfo '" + pdf + "'");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// The text of a PDF file in its layout, or of one page of it (1-based).
inline std::string PdfText(const std::string& pdf, int page = 0) {
  const std::string pages = page > 0 ? "-f " + std::to_string(page) + " -l " + std::to_string(page) + " " : "";
  return RunCommand("pdftotext -layout " + pages + "'" + pdf + "' -");
}

}  // namespace tw::test_support
