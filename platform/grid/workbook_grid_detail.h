// Helpers shared by the workbook grid's source files (workbook_grid*.cpp, grid_*.cpp);
// not part of the grid's interface.
#pragma once

#include <cctype>
#include <set>

#include "platform/grid/workbook_grid.h"

namespace tw::grid_detail {

[[noreturn]] inline void BadReference() { RaiseError(kGridErrInvalidReference, "Invalid cell reference."); }
[[noreturn]] inline void BadArgument() { RaiseError(kGridErrInvalidArgument, "Invalid argument."); }
[[noreturn]] inline void LockedCells() { RaiseError(kGridErrLocked, "Locked cells cannot be changed."); }

inline String Trim(const String& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

inline String Upper(String s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The key under which a style is interned in the book's style table.
String StyleKey(const GridStyle& s);

// Every live book, so that a book handle from another book can be checked.
std::set<const WorkbookGrid*>& LiveBooks();

// The block a copy takes: the first selected range, whole rows or columns bounded by the
// used area.
GridRange CopyBlock(const GridSheet& s);

}  // namespace tw::grid_detail
