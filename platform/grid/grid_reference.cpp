// Cell references as text: column letters, "A1:B2,C3" lists and the text of a range.
#include "platform/grid/workbook_grid.h"

#include "platform/grid/workbook_grid_detail.h"

namespace tw {

using namespace grid_detail;

// ---------------------------------------------------------------------------------------
// References

String GridColumnLetters(Long col) {
  String out;
  while (col > 0) {
    Long r = (col - 1) % 26;
    out.insert(out.begin(), static_cast<char>('A' + r));
    col = (col - 1) / 26;
  }
  return out;
}

namespace {
// Parses one side of a reference: "$A$1", "A1", "A" (a column) or "1" (a row). A cell
// address gives both; row 0 or letters past the sheet are refused.
bool ParseRefPart(const String& p, Long& row, Long& col) {
  row = 0;
  col = 0;
  size_t i = 0;
  if (i < p.size() && p[i] == '$') ++i;
  const size_t letters_start = i;
  while (i < p.size() && std::isalpha(static_cast<unsigned char>(p[i]))) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(p[i])) - 'A' + 1);
    if (col > kMaxGridCols) return false;
    ++i;
  }
  const bool has_letters = i > letters_start;
  if (i < p.size() && p[i] == '$') {
    if (!has_letters) return false;
    ++i;
  }
  const size_t digits_start = i;
  while (i < p.size() && IsDigit(p[i])) {
    row = row * 10 + (p[i] - '0');
    if (row > kMaxGridRows) return false;
    ++i;
  }
  const bool has_digits = i > digits_start;
  if (i != p.size() || (!has_letters && !has_digits)) return false;
  if (has_digits && row == 0) return false;
  return true;
}
}  // namespace

std::vector<GridRange> ParseGridReference(const String& text) {
  std::vector<GridRange> out;
  String t = text;
  // A sheet-qualified reference ("Sheet1!A1:B2") names a range of that sheet; the sheet
  // part is not kept.
  size_t bang = t.rfind('!');
  if (bang != String::npos) t = t.substr(bang + 1);
  std::vector<String> pieces;
  String cur;
  for (char c : t) {
    if (c == ',') { pieces.push_back(cur); cur.clear(); }
    else if (c != ' ') cur += c;
  }
  pieces.push_back(cur);
  for (auto& piece : pieces) {
    if (piece.empty()) BadReference();
    size_t colon = piece.find(':');
    String a = piece.substr(0, colon);
    String b = colon == String::npos ? a : piece.substr(colon + 1);
    Long r1, c1, r2, c2;
    if (!ParseRefPart(a, r1, c1) || !ParseRefPart(b, r2, c2)) BadReference();
    GridRange g;
    const bool pair = colon != String::npos;
    if (pair && r1 == 0 && r2 == 0 && c1 > 0 && c2 > 0) {
      g = {-1, std::min(c1, c2), -1, std::max(c1, c2)};
    } else if (pair && c1 == 0 && c2 == 0 && r1 > 0 && r2 > 0) {
      g = {std::min(r1, r2), -1, std::max(r1, r2), -1};
    } else if (r1 > 0 && r2 > 0 && c1 > 0 && c2 > 0) {
      g = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    } else {
      BadReference();
    }
    out.push_back(g);
  }
  return out;
}

String GridRangeText(const GridRange& r) {
  if (r.WholeColumns() && r.WholeRows()) return "A:" + GridColumnLetters(kMaxGridCols);
  if (r.WholeColumns()) return GridColumnLetters(r.col1) + ":" + GridColumnLetters(r.col2);
  if (r.WholeRows()) return std::to_string(r.row1) + ":" + std::to_string(r.row2);
  String a = GridColumnLetters(r.col1) + std::to_string(r.row1);
  if (r.row1 == r.row2 && r.col1 == r.col2) return a;
  return a + ":" + GridColumnLetters(r.col2) + std::to_string(r.row2);
}

}  // namespace tw
