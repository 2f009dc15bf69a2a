// Where the words of a printed PDF file lie, against the page layout the printer worked
// from. pdftotext extracts a text the page clipped as a whole, so a cut text cannot be seen
// in the extracted words; it shows in their boxes (`pdftotext -bbox-layout`): a word that
// reaches past the right edge of the printed cells, or past the printable width, was cut.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/grid/workbook_grid.h"
#include "platform/print/print_layout.h"
#include "platform/print/printing.h"
#include "tests/support/command_output.h"

namespace tw::test_support {

struct PrintedWord {
  size_t page = 0;  // from 0
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
};

// The words of every page of `pdf`, with their boxes in points from the page's top left.
// The checks of one printed file (WordsOutsidePrintedArea, OverlappingWords, a test's own)
// share one run of pdftotext: the words of the file last read are kept while it is the same
// file (device, inode, size and time of change).
inline std::vector<PrintedWord> PdfWords(const std::string& pdf) {
  struct stat st {};
  const bool known = ::stat(pdf.c_str(), &st) == 0;
  const std::string stamp = !known ? std::string()
                                   : pdf + "|" + std::to_string(st.st_dev) + "|" + std::to_string(st.st_ino) + "|" +
                                         std::to_string(st.st_size) + "|" + std::to_string(st.st_mtim.tv_sec) + "." +
                                         std::to_string(st.st_mtim.tv_nsec);
  static std::string lastStamp;
  static std::vector<PrintedWord> lastWords;
  if (known && stamp == lastStamp) return lastWords;
  const std::string xml = RunCommand("pdftotext -bbox-layout '" + pdf + "' -");
  std::vector<PrintedWord> words;
  auto attr = [](const std::string& tag, const char* name) {
    const std::string key = std::string(name) + "=\"";
    const size_t at = tag.find(key);
    return at == std::string::npos ? 0.0 : std::atof(tag.c_str() + at + key.size());
  };
  size_t page = 0;
  bool seenPage = false;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (xml.compare(at, 6, "<page ") == 0) {
      if (seenPage) ++page;
      seenPage = true;
    } else if (xml.compare(at, 6, "<word ") == 0) {
      const size_t close = xml.find('>', at);
      const size_t end = xml.find("</word>", close);
      if (close == std::string::npos || end == std::string::npos) break;
      const std::string tag = xml.substr(at, close - at);
      words.push_back({page, attr(tag, "xMin"), attr(tag, "yMin"), attr(tag, "xMax"), attr(tag, "yMax"),
                       xml.substr(close + 1, end - close - 1)});
    }
  }
  lastStamp = known ? stamp : std::string();
  lastWords = words;
  return words;
}

// The printable area of each printed page and the right edge of the cells on it, in the
// order the printer renders `sheets` of `grid` (SheetsToPrint for a print of the grid).
struct PrintedArea {
  double left = 0, right = 0, top = 0, bottom = 0;  // inside the margins
  double cellsRight = 0;                           // right edge of the page's last column
};

inline std::vector<PrintedArea> PrintedAreas(const WorkbookGrid& grid, const std::vector<Long>& sheets) {
  std::vector<PrintedArea> areas;
  for (Long s : sheets) {
    const SheetPrintLayout L = LayoutSheetForPrint(grid, s);
    for (const PrintPage& page : L.pages) {
      PrintedArea a;
      a.left = L.margin_left;
      a.right = L.paper_width - L.margin_right;
      a.top = L.margin_top;
      a.bottom = L.paper_height - L.margin_bottom;
      double width = 0;
      for (Long c : page.cols) width += PrintColumnWidth(grid.SheetData(s), c);
      a.cellsRight = std::min(a.right, L.margin_left + width * L.scale);
      areas.push_back(a);
    }
  }
  return areas;
}

// Where a printed pool summary's NO. column lies, in points from the page's left: its
// heading "NO.", the first pool number under it (the first word below the heading that
// starts where the heading starts) and the word right of that number on its line (the pool's
// name). Zeros for what the first page does not hold.
struct PrintedNumberColumn {
  double heading = 0, number = 0, name = 0;
  // How far the pool's name stands from its number: about 18 points when the column is as
  // narrow as its numbers need; 0 when either is missing.
  double NumberToName() const { return number > 0 && name > 0 ? name - number : 0; }
};

inline PrintedNumberColumn NumberColumnOf(const std::vector<PrintedWord>& words) {
  constexpr double kTolerance = 1.0;  // points
  PrintedNumberColumn column;
  const PrintedWord* heading = nullptr;
  for (const PrintedWord& w : words)
    if (heading == nullptr && w.page == 0 && w.text == "NO.") heading = &w;
  if (heading == nullptr) return column;
  column.heading = heading->xMin;
  const PrintedWord* number = nullptr;
  for (const PrintedWord& w : words) {
    if (w.page != 0 || w.yMin <= heading->yMax - kTolerance || std::abs(w.xMin - heading->xMin) > kTolerance) continue;
    if (number == nullptr || w.yMin < number->yMin) number = &w;
  }
  if (number == nullptr) return column;
  column.number = number->xMin;
  const PrintedWord* name = nullptr;
  for (const PrintedWord& w : words) {
    if (w.page != 0 || std::abs(w.yMin - number->yMin) > kTolerance || w.xMin <= number->xMax) continue;
    if (name == nullptr || w.xMin < name->xMin) name = &w;
  }
  if (name != nullptr) column.name = name->xMin;
  return column;
}

// The words that lie outside their page's printable width, or (within the page's cell area,
// between the top and bottom margins) reach past the right edge of its cells; each as
// "page <n>: <word> (<xMin>..<xMax>, edge <edge>)". Also a line when the file's page count
// differs from the layout's.
inline std::vector<std::string> WordsOutsidePrintedArea(const std::string& pdf, const WorkbookGrid& grid,
                                                        const std::vector<Long>& sheets) {
  constexpr double kTolerance = 1.0;  // points
  const std::vector<PrintedArea> areas = PrintedAreas(grid, sheets);
  std::vector<std::string> outside;
  const std::vector<PrintedWord> words = PdfWords(pdf);
  size_t pages = 0;
  for (const PrintedWord& w : words) pages = std::max(pages, w.page + 1);
  if (pages > areas.size()) outside.push_back("the file has more pages than the layout");
  for (const PrintedWord& w : words) {
    if (w.page >= areas.size()) continue;
    const PrintedArea& a = areas[w.page];
    const double middle = (w.yMin + w.yMax) / 2;
    const double edge = middle > a.top && middle < a.bottom ? a.cellsRight : a.right;
    if (w.xMax > edge + kTolerance || w.xMin < a.left - kTolerance) {
      outside.push_back("page " + std::to_string(w.page + 1) + ": " + w.text + " (" + std::to_string(w.xMin) + ".." +
                        std::to_string(w.xMax) + ", edge " + std::to_string(edge) + ")");
    }
  }
  return outside;
}

// The words of `pdf` that lie over another word of their page (each pair once, as
// "page <n>: <word> over <word>"): a text a neighbouring cell cuts short is clipped on the
// page, but its whole word box stays in the file and reaches into the neighbour's. Boxes
// count as overlapping when they share more than a point across and most of a line's height.
inline std::vector<std::string> OverlappingWords(const std::string& pdf) {
  constexpr double kAcross = 1.0;  // points
  const std::vector<PrintedWord> words = PdfWords(pdf);
  std::vector<std::string> overlaps;
  for (size_t i = 0; i < words.size(); ++i) {
    for (size_t j = i + 1; j < words.size(); ++j) {
      const PrintedWord& a = words[i];
      const PrintedWord& b = words[j];
      if (a.page != b.page) continue;
      const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
      const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
      const double line = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
      if (across > kAcross && down > line / 2)
        overlaps.push_back("page " + std::to_string(a.page + 1) + ": " + a.text + " over " + b.text);
    }
  }
  return overlaps;
}

}  // namespace tw::test_support
