#include "ipic/datainput/logic/sheet_entries.h"

#include "platform/basic/strings.h"

namespace tw {

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Digits with thousands commas, a point and decimals, a leading minus, and no leading zero
// before other digits ("0.6" is plain, "0110" and "05" are not).
bool WrittenPlainly(const String& t) {
  std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  const std::size_t first = i;
  while (i < t.size() && (IsDigitChar(t[i]) || (t[i] == ',' && i > first))) ++i;
  const std::size_t wholeEnd = i;
  if (wholeEnd == first) return false;
  if (t[first] == '0' && wholeEnd - first > 1) return false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    const std::size_t decimals = i;
    while (i < t.size() && IsDigitChar(t[i])) ++i;
    if (i == decimals) return false;
  }
  return i == t.size();
}

}  // namespace

GridEntryVerdict JudgeDataSheetEntry(const String& entry) {
  const String t = Trim(entry);
  if (t.empty()) return GridEntryVerdict::TakenAsTyped();
  // A number written plainly: the grid's reading of it is the number as written.
  if (WrittenPlainly(t)) return GridEntryVerdict::TakenAsTyped();
  return GridEntryVerdict::KeptAsText();
}

void DeclareDataSheetRules(WorkbookGrid& grid, const void* owner) {
  grid.ClearColumnRules(owner);
  for (Long col = 1; col <= kMaxGridCols; ++col)
    grid.SetColumnRule(col, [](Long, Long, const String& entry) { return JudgeDataSheetEntry(entry); }, owner);
}

}  // namespace tw
