/*
 * Turns the lines of the PPI category list into two things: the TABLE 5 pairs kept in shared
 * state, and an in-memory set of main-section codes. The table reader opens the path it finds
 * itself, while the code look-up goes through the reference opener and picks up the open file by
 * g.FileNumber. Both leave the list's code width in g.CodeWidth, which is shared, so the last list
 * read decides it.
 */
#include "ipic/datainput/logic/category_codes.h"

#include "core/files/bls_folders.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool BeginsWithDigit1To9(const String& line) { return !line.empty() && line[0] >= '1' && line[0] <= '9'; }

}  // namespace

void ReadTable5CategoryNames() {
  const String path = FindBlsReferenceFile("catname.ppi").path;
  if (path.empty()) return;
  const std::vector<String> lines = ReadBlsLines(path);
  g.CodeWidth = lines.size() >= 2 ? CodeWidthOfHeader(lines[1]) : kNarrowCodeWidth;
  const Long width = g.CodeWidth;
  std::vector<std::pair<String, String>> entries;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    String line = lines[i];
    if (LineHasMarker(line, "TABLE 5 CATEGORIES")) {
      while (i + 1 < lines.size() && BeginsWithDigit1To9(lines[i + 1])) {
        line = lines[++i];
        String name;
        // With a width of 8 the code is characters 1 to 8 and the name starts at character 10. A
        // line of 9 characters or fewer keeps its code with an empty name.
        if (Len(line) > width + 1) name = Mid(line, width + 2);
        entries.emplace_back(Trim(Left(line, width)), name);
      }
      // The line that ended the run of entries is taken up here, so that the DISCONTIN test below
      // sees it too.
      line = i + 1 < lines.size() ? lines[i + 1] : String();
      if (i + 1 < lines.size()) ++i;
    }
    if (LineHasMarker(line, "DISCONTIN")) break;
  }
  if (entries.empty()) return;
  // Every entry is kept; the entries of an earlier list beyond this one's are not.
  const long upper = std::max<long>(10, static_cast<long>(entries.size()));
  g.CategoryCodeLines.ReDim(0, upper);
  g.CategoryNameLines.ReDim(0, upper);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    g.CategoryCodeLines(static_cast<long>(k + 1)) = entries[k].first;
    g.CategoryNameLines(static_cast<long>(k + 1)) = entries[k].second;
  }
  g.CategoryLinesPresent = 1;
}

PpiMainSection ReadPpiMainSection(const std::vector<String>& lines) {
  PpiMainSection section;
  if (lines.size() >= 2) section.codeWidth = CodeWidthOfHeader(lines[1]);
  const Long width = section.codeWidth;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    section.codes.insert(Trim(Left(lines[i], width)));
    if (LineHasMarker(lines[i], "DISCONTIN") || LineHasMarker(lines[i], "TABLE 5 CATEGORIES")) break;
  }
  return section;
}

std::optional<std::vector<String>> ReadIpicCategoryListLines(Integer cpiInUse, Integer ppiInUse) {
  OpenIpicReferenceFile(kIpicCategoryList, cpiInUse, ppiInUse);
  TextFileReader* stream = IpicReferenceStream(g.FileNumber);
  if (stream == nullptr) return std::nullopt;
  // Kept in a local so that both closes name the file opened here, whatever happens to
  // g.FileNumber during the read.
  const Integer number = g.FileNumber;
  std::vector<String> lines;
  try {
    lines = stream->RemainingLines();
  } catch (...) {
    CloseIpicReferenceFile(number);
    throw;
  }
  CloseIpicReferenceFile(number);
  return lines;
}

std::vector<String> ReadPpiCategoryListLines() {
  std::optional<std::vector<String>> lines = ReadIpicCategoryListLines(0, 1);
  if (!lines) throw StartAlreadyReported{};
  return std::move(*lines);
}

void PpiCodeLookup::Load() {
  g.CpiInUse = 0;
  g.PpiInUse = 1;
  std::vector<String> lines;
  try {
    lines = ReadPpiCategoryListLines();
  } catch (...) {
    // loaded_ is still false at this point, so the next look-up tries to read the list again.
    g.PpiInUse = 0;
    throw;
  }
  section_ = ReadPpiMainSection(lines);
  loaded_ = true;
}

bool PpiCodeLookup::Contains(const String& code) {
  if (!loaded_) Load();
  g.CodeWidth = section_.codeWidth;
  g.CpiInUse = 0;
  g.PpiInUse = 0;
  return section_.codes.count(code) != 0;
}

}  // namespace tw
