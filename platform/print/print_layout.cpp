/*
 * Turns a grid sheet into pages measured in points. The print area is found, hidden rows and
 * columns are dropped, and Split cuts what is left into runs of columns and runs of rows; each
 * pairing of the two is a page. Scaling divides the printable room and leaves the cell sizes
 * alone, so sizes are measured once and the cutting can be repeated at smaller scales until a
 * wanted page count is met.
 */
#include "platform/print/print_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "platform/gridio/column_width.h"

namespace tw {

namespace {

constexpr double kPointsPerInch = 72.0;
// At 0.98 a step, shrinking from 1.0 to the 0.1 floor takes about 114 steps, so the floor is
// reached before this cap.
constexpr int kMaxFitSteps = 200;

// Inclusive bounds counted from 1; the defaults end before they start, which means no rows and no
// columns.
struct Area {
  Long row1 = 1, row2 = 0, col1 = 1, col2 = 0;
};

// Starts from the used area and applies only the first range of the text. A range of whole columns
// replaces the column bounds and keeps the used rows, so it does not run to the grid's last row;
// whole rows work the other way round.
Area PrintArea(const GridSheet& s) {
  Area a;
  a.row2 = s.LastFormattedRow();
  a.col2 = s.LastFormattedCol();
  const String& text = s.Print().print_range;
  if (text.empty()) return a;
  try {
    std::vector<GridRange> ranges = ParseGridReference(text);
    if (ranges.empty()) return a;
    const GridRange& r = ranges.front();
    if (!r.WholeColumns()) {
      a.row1 = std::max<Long>(1, r.row1);
      a.row2 = std::min(kMaxGridRows, r.row2);
    }
    if (!r.WholeRows()) {
      a.col1 = std::max<Long>(1, r.col1);
      a.col2 = std::min(kMaxGridCols, r.col2);
    }
  } catch (const BasicError&) {
    // An unreadable print area prints the used area.
  }
  return a;
}

// Splits `items` (with their sizes) into runs that each fit `room`; a run holds at least
// one item. A run that starts with item i has reserve(i) of its room taken already (the
// repeated rows); `breaks_before` starts a new run at those items.
std::vector<std::vector<Long>> Split(const std::vector<Long>& items, const std::vector<double>& sizes, double room,
                                     const std::set<Long>& breaks_before,
                                     const std::function<double(size_t)>& reserve) {
  std::vector<std::vector<Long>> runs;
  std::vector<Long> run;
  double used = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    // With room 100 and sizes 40, 50 and 30, the first run stops at 90 because the third item
    // would make 120. The 1e-9 keeps rounding in the sums from pushing out an item that just fits.
    if (!run.empty() && (breaks_before.count(items[i]) || used + sizes[i] > room + 1e-9)) {
      runs.push_back(std::move(run));
      run.clear();
    }
    // Assigned, not added, so the closed run's total is dropped here too.
    if (run.empty()) used = reserve(i);
    run.push_back(items[i]);
    used += sizes[i];
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

}  // namespace

double PrintColumnWidth(const GridSheet& sheet, Long col) {
  // Widths are in 1/256 of a character and 20 twips make a point: at 100 twips a character, 2560
  // would be 10 characters, 1000 twips, 50 points.
  return sheet.ColWidth(col) / 256.0 * GridTwipsPerCharacter() / 20.0;
}

double PrintRowHeight(const GridSheet& sheet, Long row) { return sheet.RowHeight(row) / 20.0; }

SheetPrintLayout LayoutSheetForPrint(const WorkbookGrid& grid, Long sheet_no) {
  const GridSheet& s = grid.SheetData(sheet_no);
  const GridPrintSettings& p = s.Print();
  SheetPrintLayout L;
  L.legal = p.paper_size == 5;
  L.landscape = p.landscape;
  double w = 8.5 * kPointsPerInch, h = (L.legal ? 14.0 : 11.0) * kPointsPerInch;
  if (L.landscape) std::swap(w, h);
  L.paper_width = w;
  L.paper_height = h;
  // Falls back when the value is negative or twice it reaches the shorter side: on a 612 point
  // side, 4 inches (576 doubled) is kept and 4.25 is not. Opposite margins therefore leave some
  // printable room, which the fitting relies on.
  auto margin = [&](double inches, double fallback) {
    return inches >= 0 && inches * kPointsPerInch * 2 < std::min(w, h) ? inches * kPointsPerInch : fallback;
  };
  L.margin_left = margin(p.margin_left, 54);
  L.margin_right = margin(p.margin_right, 54);
  L.margin_top = margin(p.margin_top, 72);
  L.margin_bottom = margin(p.margin_bottom, 72);
  L.header_margin = margin(p.header_margin, 36);
  L.footer_margin = margin(p.footer_margin, 36);

  // The visible rows and columns of the area, and the repeated rows.
  Area a = PrintArea(s);
  std::vector<Long> rows, cols;
  for (Long r = a.row1; r <= a.row2; ++r)
    if (!s.RowHidden(r)) rows.push_back(r);
  for (Long c = a.col1; c <= a.col2; ++c)
    if (!s.ColHidden(c)) cols.push_back(c);
  Long title_last = 0;
  if (!p.repeat_titles.empty()) {
    try {
      std::vector<GridRange> t = ParseGridReference(p.repeat_titles);
      if (!t.empty() && !t.front().WholeColumns()) {
        // Counts hidden title rows as well, since it marks where the titles end, not what is
        // drawn.
        title_last = std::min(kMaxGridRows, t.front().row2);
        for (Long r = std::max<Long>(1, t.front().row1); r <= title_last; ++r)
          if (!s.RowHidden(r)) L.title_rows.push_back(r);
      }
    } catch (const BasicError&) {
    }
  }
  std::vector<double> widths, heights;
  for (Long c : cols) widths.push_back(PrintColumnWidth(s, c));
  for (Long r : rows) heights.push_back(PrintRowHeight(s, r));
  double titles_height = 0;
  for (Long r : L.title_rows) titles_height += PrintRowHeight(s, r);
  // A page gets the repeated rows when its first row comes after them.
  auto titles_for = [&](size_t i) { return !L.title_rows.empty() && rows[i] > title_last ? titles_height : 0.0; };
  auto nothing = [](size_t) { return 0.0; };

  auto paginate = [&](double scale, std::vector<std::vector<Long>>& across, std::vector<std::vector<Long>>& down) {
    // Cell sizes are at 100%, so the room grows as the scale falls: 504 points at 0.5 hold 1008
    // points of cells. Title heights are unscaled for the same reason.
    across = Split(cols, widths, L.PrintableWidth() / scale, {}, nothing);
    down = Split(rows, heights, L.PrintableHeight() / scale, p.row_page_breaks, titles_for);
  };

  std::vector<std::vector<Long>> across, down;
  if (p.fit_to_pages) {
    double total_w = 0, total_h = 0;
    for (double x : widths) total_w += x;
    for (double y : heights) total_h += y;
    double scale = 1.0;
    // One page of 504 points for 1008 points of columns gives 0.5. The smaller of both factors
    // wins, and starting from 1.0 means fitting never enlarges. A count of 0 or less leaves that
    // direction free.
    if (p.fit_pages_wide > 0 && total_w > 0) scale = std::min(scale, p.fit_pages_wide * L.PrintableWidth() / total_w);
    if (p.fit_pages_tall > 0 && total_h > 0) scale = std::min(scale, p.fit_pages_tall * L.PrintableHeight() / total_h);
    // The floor outranks the page count: at 0.1 shrinking stops, even with more pages than asked
    // for.
    scale = std::max(scale, 0.1);
    paginate(scale, across, down);
    // Pages break at whole rows and columns: shrink a little until the count is met.
    for (int step = 0; step < kMaxFitSteps && scale > 0.1; ++step) {
      bool wide_ok = p.fit_pages_wide <= 0 || static_cast<int>(across.size()) <= p.fit_pages_wide;
      bool tall_ok = p.fit_pages_tall <= 0 || static_cast<int>(down.size()) <= p.fit_pages_tall;
      if (wide_ok && tall_ok) break;
      scale = std::max(0.1, scale * 0.98);
      paginate(scale, across, down);
    }
    L.scale = scale;
  } else {
    L.scale = std::clamp(p.fit_scale, 10, 400) / 100.0;
    paginate(L.scale, across, down);
  }

  // One empty run keeps the loops below producing pages when a direction has nothing visible.
  if (across.empty()) across.emplace_back();
  if (down.empty()) down.emplace_back();
  L.pages_across = static_cast<int>(across.size());
  L.pages_down = static_cast<int>(down.size());
  // Columns are the outer loop, so 2 across and 3 down gives all three pages of the first column
  // run before the second.
  for (size_t x = 0; x < across.size(); ++x) {
    for (size_t y = 0; y < down.size(); ++y) {
      PrintPage page;
      page.cols = across[x];
      page.rows = down[y];
      // Must match the test in titles_for, or titles would be drawn on a page that kept no room
      // for them.
      page.with_titles = !L.title_rows.empty() && !page.rows.empty() && page.rows.front() > title_last;
      page.across = static_cast<int>(x + 1);
      page.down = static_cast<int>(y + 1);
      L.pages.push_back(std::move(page));
    }
  }
  return L;
}

}  // namespace tw
