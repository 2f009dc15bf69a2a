#include "controls/brdialog/filter_text.h"

namespace tw {

std::vector<FileFilter> ParseFilterText(const String& filter) {
  std::vector<FileFilter> list;
  if (filter.empty()) {
    list.push_back({"All files (*.*)", ""});
    return list;
  }
  // The last character separates the pieces; the list ends at the first empty piece
  // (a text ending in its separator twice ends there).
  const char sep = filter.back();
  std::vector<String> pieces;
  size_t start = 0;
  while (start < filter.size()) {
    size_t end = filter.find(sep, start);
    if (end == String::npos) end = filter.size();
    if (end == start) break;
    pieces.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < pieces.size(); i += 2)
    list.push_back({pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : String()});
  return list;
}

}  // namespace tw
