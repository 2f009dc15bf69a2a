// Phase 4: the run's category rows (codes, names, levels, list numbers, recoding texts)
// from the category list, and the per-row and per-pool tables sized over them.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/state/layer_pricing.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

// Gives each category row its code, name, level, list number and recoding text, then sizes the
// index and pool tables to match. LoadCategoryNames drives it: it fixes the row range, creates the
// row tables, reads the category list and hands the lines to the PPI or the CPI filler. The CPI
// filler puts a line at the row number the line carries; the PPI filler numbers rows itself from
// 1001. SizeRunTables has to come last, because the PPI filler may lower g.CategoryRowIndex.
constexpr Integer kFirstSpecialRow = 300;
constexpr Integer kPpiFirstRow = 1001;

void SkipRow(const String& what, std::size_t lineNumber, long row) {
  LogTrace("IPIC run: category list line " + std::to_string(lineNumber) + " (" + what + ") names row " +
           std::to_string(row) + ", outside the rows " + std::to_string(g.FirstCategoryRow) + " to " +
           std::to_string(g.CategoryRowIndex) + "; the line is left out.");
}

void CreateRowTables(Integer first, Integer last) {
  g.CategoryListNumber.ReDim(first, last);
  g.RowRecoding.ReDim(first, last);
  g.CategoryCode.ReDim(first, last);
  g.CategoryName.ReDim(first, last);
  g.CategoryLevel.ReDim(first, last);
}

// Overwrites rows 256 to 259 and the recoding text of row 255, so the caller first checks that 255
// and 259 are in bounds. The names here carry their own dashes, one for level 1 and two for level
// 2.
void SetMedicalCareRows() {
  struct MedicalRow {
    Integer row;
    const char* code;
    Integer list;
    Integer level;
    const char* recoding;
    const char* name;
  };
  static constexpr MedicalRow kRows[] = {
      {256, "SEMF", 0, 1, "257+258", "-Medicinal drugs"},
      {257, "SEMF01", 2, 2, "", "--Prescription drugs"},
      {258, "SEMF02", 2, 2, "", "--Nonprescription drugs"},
      {259, "SEMG", 1, 1, "", "-Medical equipment & supplies"},
  };
  g.RowRecoding(255) = "256+259";
  for (const MedicalRow& m : kRows) {
    g.CategoryCode(m.row) = m.code;
    g.CategoryListNumber(m.row) = m.list;
    g.CategoryLevel(m.row) = m.level;
    g.RowRecoding(m.row) = m.recoding;
    g.CategoryName(m.row) = m.name;
  }
}

void SizeRunTables() {
  const long first = g.FirstCategoryRow;
  const long last = g.CategoryRowIndex;
  const long pools = g.IpicPoolCount;
  g.CategoryIndex.ReDim(g.CurrentYearSlot - 1, g.CurrentYearSlot, first - 1, last);
  if (RunsInflatorIndex(g.LayerPricingMethod)) g.InflatorCategoryIndex.ReDim(g.CurrentYearSlot - 1, g.CurrentYearSlot, first - 1, last);
  g.PoolCategoryIndex.ReDim(0, pools, g.CurrentYearSlot - 1, g.CurrentYearSlot, first - 1, last);
  g.LineFifo.ReDim(0, pools, first, last);
  g.LineSecondFifo.ReDim(0, pools, first, last);
  g.RowPresentInPool.ReDim(0, pools, first, last);
  g.IpicRowPool.ReDim(1, pools, first, last);
}

}  // namespace

void FillCpiCategoryRows(IpicRunContext& run, const std::vector<String>& lines) {
  (void)run;
  // With the old series, reading starts at once and ends at the NEW CPI marker; with the new
  // series, lines are passed over until that marker.
  bool inSection = g.NewCpiSeries == 0;
  Integer special = kFirstSpecialRow - 1;
  if (!lines.empty() && InStr(UCase(lines[0]), "MORVAL") > 0) g.CustomerCategoryList = 1;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "NEW CPI")) {
      if (g.NewCpiSeries == 0) break;
      inSection = true;
    }
    const Double number = CellNumber(Left(line, 4));
    if (!(number > 0) || !inSection) continue;
    const Double rounded = std::nearbyint(number);
    // The range is tested while the number is still a Double, so the cast to long below cannot
    // overflow.
    if (rounded < g.FirstCategoryRow || rounded > g.CategoryRowIndex) {
      SkipRow(Trim(Mid(line, 5, 8)), i + 1, static_cast<long>(std::min<Double>(rounded, 2147483647.0)));
      continue;
    }
    const long row = static_cast<long>(rounded);
    const String code = UCase(RTrim(Mid(line, 5, 8)));
    const Integer list = static_cast<Integer>(CellNumber(Mid(line, 14, 1)));
    const Integer level = static_cast<Integer>(CellNumber(Mid(line, 16, 1)));
    const String name = RTrim(Mid(line, 42, 85));
    g.CategoryCode(row) = code;
    g.CategoryListNumber(row) = list;
    g.CategoryLevel(row) = level;
    g.RowRecoding(row) = RTrim(Mid(line, 18, 23));
    g.CategoryName(row) = LevelDashes(level) + name;
    // A row with list number 0 ends in a colon unless its name already holds one somewhere.
    if (list == 0 && InStr(g.CategoryName(row), ":") == 0) g.CategoryName(row) += ":";
    // An SS code of the new series keeps its own row and is also copied to the next row from 300
    // on, without dashes, at level 0, recoded to itself (row 300 gets "300").
    if (g.NewCpiSeries == 1 && UCase(Mid(line, 5, 2)) == "SS") {
      ++special;
      if (special > g.CategoryRowIndex) {
        SkipRow(code, i + 1, special);
        continue;
      }
      g.CategoryCode(special) = code;
      g.CategoryName(special) = name;
      g.CategoryListNumber(special) = 1;
      g.CategoryLevel(special) = 0;
      g.RowRecoding(special) = std::to_string(special);
      // Blanks the code of row 299, so ReadIndexRecords passes over that row.
      if (g.CategoryCode.InBounds(kFirstSpecialRow - 1)) g.CategoryCode(kFirstSpecialRow - 1) = String();
    }
  }
  // Runs after the loop so that these rows replace what the list gave.
  if ((g.CpiDrugReplacement == 1 || g.CpiDrugRecoding == 1) && g.CategoryCode.InBounds(255) &&
      g.CategoryCode.InBounds(259)) {
    SetMedicalCareRows();
  }
}

// Rows follow the order of the list, not of PpiCodeList. A code wanted twice takes two consecutive
// rows, and a code the list lacks gets none.
void FillPpiCategoryRows(IpicRunContext& run, const std::vector<String>& lines) {
  // The codes the run needs, each with how often it stands in the list.
  std::unordered_map<String, int> wanted;
  for (std::size_t k = 1; k < run.PpiCodeList.size(); ++k) {
    if (CellNumber(run.PpiCodeList[k]) > 0) ++wanted[Trim(UCase(run.PpiCodeList[k]))];
  }
  if (lines.size() >= 2) {
    const String header = lines[1];
    const Long comma = InStr(header, ",");
    g.CodeWidth = CodeWidthOfHeader(comma > 0 ? Left(header, comma - 1) : header);
  }
  Integer row = kPpiFirstRow - 1;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "DISCONTIN") || LineHasMarker(line, "TABLE 5 CATEGORIES")) break;
    Host().Pump();
    const String code = UCase(Trim(Left(line, g.CodeWidth)));
    auto w = wanted.find(code);
    if (w == wanted.end()) continue;
    if (!(CellNumber(Left(line, 4)) > 0)) continue;
    for (int copy = 0; copy < w->second; ++copy) {
      // The tables keep the size CreateRowTables gave them, so a copy past their end is logged and
      // dropped.
      if (row >= g.CategoryCode.UBound()) {
        SkipRow(code, i + 1, row + 1);
        break;
      }
      ++row;
      g.CategoryCode(row) = code;
      const Integer length = static_cast<Integer>(code.size());
      Integer level = 0;
      // Lengths 2, 3, 4 and 5 give levels 0, 1, 2 and 3; length 6 gives 3 again and length 7 gives
      // 4.
      if (length >= 2) level = length > 5 ? length - 3 : length - 2;
      g.CategoryLevel(row) = level;
      run.MaxCategoryLevel = std::max(run.MaxCategoryLevel, level);
      String name;
      // One column after the code is skipped: with a width of 8 the name starts at column 10.
      if (Len(line) > g.CodeWidth + 1) name = RTrim(Mid(line, g.CodeWidth + 2));
      g.CategoryName(row) = LevelDashes(level) + name;
    }
  }
  // Cuts the range to the rows filled; when no code matched, the wide range stays.
  if (row >= kPpiFirstRow) g.CategoryRowIndex = row;
}

bool LoadCategoryNames(IpicRunContext& run) {
  Host().PercentValue(15);
  if (g.PpiInUse != 0) {
    g.FirstCategoryRow = kPpiFirstRow;
    // Leaves room beyond the code count: 150 codes give rows 1001 to 2150, and the last row is
    // capped at 32767.
    g.CategoryRowIndex = static_cast<Integer>(std::min<long>(run.PpiCodeCount + 2000L, 32767L));
  }
  CreateRowTables(g.FirstCategoryRow, g.CategoryRowIndex);
  Host().PercentValue(20);
  if (g.CpiInUse != 0 || (g.PpiInUse != 0 && g.PpiCodesFound == 1)) {
    std::vector<String> lines;
    // On failure the run tables stay unsized and PpiCodeList is kept.
    if (!ReadCategoryList(run, lines)) return false;
    if (g.PpiInUse != 0) {
      FillPpiCategoryRows(run, lines);
    } else {
      FillCpiCategoryRows(run, lines);
    }
  }
  run.PpiCodeList.clear();
  SizeRunTables();
  return true;
}

}  // namespace tw
