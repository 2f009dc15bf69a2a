/*
 * Chooses the companies and periods of a consolidated report while switching the current company
 * back and forth. KeepConsolidationHome stores the starting company, and RestoreConsolidationHome
 * has to follow on the way out because the period functions leave a listed company current. In
 * between, CollectChildCompanies turns a tree item into g.ConsolCompanyPaths, and the period
 * functions read each listed company in turn and set g.ConsolPeriodIndex. Entry i of both lists
 * belongs to grid row i + 1, and that pairing must hold throughout.
 */
#include "reports/report18/logic/consolidation_selection.h"

#include <algorithm>
#include <exception>

#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "shell/logic/company_tree.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

// ---- Home ------------------------------------------------------------------------------------

void KeepConsolidationHome() {
  // Consolidated Report 19 keeps its company in ConsolSavedCompany; the way back is the same.
  if (g.ConsolidatedReport19 != 0) g.OrigDiskDriveDefault = g.ConsolSavedCompany(1);
  // These have to be kept before the first listed company is read, since reading a setup changes
  // WhereFile; a second call halfway through would keep a listed company as the home.
  g.WhereFileHold = g.WhereFile;
  g.WherePathHold = g.WherePath;
  LogTrace(" Consolidation begins: company " + g.OrigDiskDriveDefault + "  WhereFile = " + g.WhereFile);
}

FileResult RestoreConsolidationHome(const String& whereFrom) {
  g.DiskDriveDefault = g.OrigDiskDriveDefault;
  g.WhereFile = g.WhereFileHold;
  g.WherePath = g.WherePathHold;
  LogTrace(" Consolidation ends: company " + g.DiskDriveDefault + " current again (" + whereFrom + ")");
  // One that cannot be looked for (a folder that cannot be listed) is read: the read says why.
  const auto mayBeThere = [](const String& path) {
    try {
      return PathExists(path) || FileMayExist(path);
    } catch (const std::exception&) {
      return false;
    }
  };
  if (Trim(g.DiskDriveDefault).empty() || !mayBeThere(g.DiskDriveDefault + kCompanySetupFileName)) {
    return FileResult{};
  }
  FileResult r = ReadSwitchedCompanySetup(whereFrom);
  // The reader sets WhereFile to the file it read; the kept paths are what counts.
  g.WhereFile = g.WhereFileHold;
  g.WherePath = g.WherePathHold;
  return r;
}

// ---- Tree ------------------------------------------------------------------------------------

namespace {

constexpr int kLastExpandedItem = 4000;

// An index outside the found list gives an empty path instead of an out-of-range access.
String FoundPath(long i) { return g.HoldFoundPath.InBounds(i) ? g.HoldFoundPath(i) : String(); }

}  // namespace

std::vector<ConsolTreeItem> BuildConsolidationTree() {
  // The company list's own tree, its company items worded alike.
  std::vector<ConsolTreeItem> items;
  // The entry index is carried over because CollectChildCompanies later uses it to find the
  // company's folder in HoldFoundPath.
  for (const CompanyTreeItem& item : BuildCompanyTree()) items.push_back({item.text, item.indent, item.entry});
  return items;
}

// The items stand in display order, each parent directly before its subtree, so looking at the
// next item is enough. With indents 0, 1, 2, 1, item 1 has children and items 2 and 3 have none.
// An index of -1 or the last item gives false.
bool ConsolTreeItemHasChildren(const std::vector<ConsolTreeItem>& items, int index) {
  if (index < 0 || index + 1 >= static_cast<int>(items.size())) return false;
  return items[static_cast<std::size_t>(index + 1)].indent > items[static_cast<std::size_t>(index)].indent;
}

std::vector<bool> ConsolTreeExpansion(const std::vector<ConsolTreeItem>& items) {
  std::vector<bool> expand(items.size(), false);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    expand[static_cast<std::size_t>(i)] = ConsolTreeItemHasChildren(items, i) && i <= kLastExpandedItem;
  }
  return expand;
}

ConsolCollectResult CollectChildCompanies(const std::vector<ConsolTreeItem>& items, int selected) {
  // Emptied before any test, so a refused choice does not leave the companies of an earlier one in
  // the list.
  g.ConsolCompanyPaths.Clear();
  ConsolCollectResult result;
  // Index 0, the top item, is refused along with -1. Passing this test also guarantees that
  // selected + 1 exists for the lines below.
  if (selected < 1 || !ConsolTreeItemHasChildren(items, selected)) {
    result.choice = ConsolChoice::kSingleCompany;
    return result;
  }
  const int childDepth = items[static_cast<std::size_t>(selected + 1)].indent;
  // Just the first child decides this. A folder that comes after a company at the same depth does
  // not refuse the choice; the loop below passes over it.
  if (ConsolTreeItemHasChildren(items, selected + 1)) {
    result.choice = ConsolChoice::kSubordinateLevels;
    return result;
  }
  const int parentDepth = items[static_cast<std::size_t>(selected)].indent;
  for (int k = selected + 1; k < static_cast<int>(items.size()); ++k) {
    const ConsolTreeItem& item = items[static_cast<std::size_t>(k)];
    // With the chosen folder at indent 1 and items after it at 2 (company), 2 (folder), 3, 2
    // (company), 1, the first and fourth are collected and the last ends the walk.
    if (item.indent <= parentDepth) break;            // past the chosen folder
    if (item.indent != childDepth || item.entry < 0) continue;  // a sub-folder and its subtree
    // The test is on the index about to be filled, so entries 0 to kMaxConsolCompanies are used.
    // The walk goes on after that to count the companies left out.
    if (result.collected > kMaxConsolCompanies) {
      ++result.leftOut;
      continue;
    }
    g.ConsolCompanyPaths(result.collected) = FoundPath(item.entry) + "\\";
    ++result.collected;
  }
  // Nothing is collected when, for example, the children are folder items without anything below
  // them.
  result.choice = result.collected > 0 ? ConsolChoice::kCollected : ConsolChoice::kNothingCollected;
  return result;
}

String ConsolTooManyCompaniesMessage(int leftOut) {
  return "The selected folder holds more companies than a consolidated report takes (" +
         CStr(kMaxConsolCompanies + 1) + ").  The first " + CStr(kMaxConsolCompanies + 1) +
         " are used; " + CStr(leftOut) + " are left out.";
}

String ConsolSelectionCaption() {
  return g.ConsolidatedReport19 != 0 ? "REPORT 19 CONSOLIDATION SELECTION" : "REPORT 18 CONSOLIDATION SELECTION";
}

// ---- Periods ---------------------------------------------------------------------------------

std::vector<String> ConsolYearOptions(Integer highestClosed) {
  // The order has to match ConsolOptionPeriod. With 5 closed periods there are six options: next,
  // last, minus 1, minus 2, minus 3 and earliest, standing for periods 6, 5, 4, 3, 2 and 1. With 2
  // or fewer closed, the "minus" options drop out.
  std::vector<String> options{"Next period to be closed", "Last period closed"};
  for (Integer k = 1; k <= highestClosed - 2; ++k) options.push_back("Last period closed minus " + CStr(k));
  options.push_back("Earliest base period");
  return options;
}

Integer ConsolOptionPeriod(Integer position, Integer optionCount, Integer closed) {
  // Tested first because the list is sized for the company with most closed periods. At position 5
  // of 6 a company with 3 closed would otherwise get 3 - 5 + 1 = -1 in place of period 1.
  if (position == optionCount - 1) return 1;
  return static_cast<Integer>(closed - position + 1);
}

bool ConsolPeriodHasData(Integer period, Integer closed, bool inputsFileExists) {
  // Zero and negative periods do arrive here: "Last period closed minus 2" in a company with 2
  // closed periods gives 2 - 3 + 1 = 0, which is then shown as no data.
  if (period <= 0 || period > closed + 1) return false;
  if (period == closed + 1) return inputsFileExists;
  return true;
}

bool ConsolLabelIsDate(const String& label) { return InStr(label, "/") > 0 || InStr(label, "-") > 0; }

void WriteConsolPeriodCell(WorkbookGrid& grid, Long row, Long col, const String& label) {
  if (ConsolLabelIsDate(label)) {
    // The number format is given no cell and works on the selection, so the cell is selected
    // first. The caller's selection is lost by this; LoadConsolPeriodSheet sets its own again at
    // the end.
    grid.SetSelection(row, col, row, col);
    grid.SetNumberFormat("m/d/yyyy");
    grid.SetEntryRC(row, col, label);
  } else {
    grid.SetTextRC(row, col, label);
  }
}

bool ConsolInputsFileExists() {
  return NextPeriodInputsFileSaved();
}

int ConsolListCount() {
  // The bound is tested before the entry is read, so a full list, which has no empty entry to end
  // it, stops at kMaxConsolCompanies + 1.
  int n = 0;
  while (n <= kMaxConsolCompanies && !g.ConsolCompanyPaths(n).empty()) ++n;
  return n;
}

namespace {

bool InputsFileExists() { return ConsolInputsFileExists(); }

String Label(long period) { return g.PeriodName.InBounds(period) ? g.PeriodName(period) : String(); }

// Reads list entry `entry` as the current company; false when its setup could not be read.
bool ReadListedCompany(int entry, const String& whereFrom) {
  g.DiskDriveDefault = g.ConsolCompanyPaths(entry);
  // Cleared so that a failed read cannot leave the previous company's name standing for this one.
  g.CompanyName.clear();
  const FileResult r = ReadSwitchedCompanySetup(whereFrom);
  // A missing setup file counts as a failure too, since the figures in the shared state would then
  // not be this company's.
  return r.ok && !r.missing;
}

// Period shown in column 6 of the company now current, whose inputs for the period under
// way are saved or not (`inputsSaved`).
void ShowPeriod(WorkbookGrid& grid, Long row, Integer period, bool inputsSaved) {
  // g.PeriodsClosed and the labels belong to the company now current, so the row's company must
  // have been read just before.
  if (ConsolPeriodHasData(period, g.PeriodsClosed, inputsSaved)) {
    WriteConsolPeriodCell(grid, row, 6, Label(period));
  } else {
    grid.SetTextRC(row, 6, kConsolNoData);
  }
}
void ShowPeriod(WorkbookGrid& grid, Long row, Integer period) {
  ShowPeriod(grid, row, period, InputsFileExists());
}

// One row per grid column, up to three heading lines each; a null ends a shorter heading.
const char* const kHeadings[7][3] = {
    {"Company Name", nullptr, nullptr},     {"Earliest", "Base", "Year"}, {"Latest", "Base", "Year"},
    {"Last", "Year", "Closed"},             {"Next Yr.", "to be", "Closed"}, {"Period", "to be", "Printed"},
    {"Next Year to be Closed LIFO Inputs File Name", nullptr, nullptr}};

}  // namespace

void ShowConsolChosenPeriod(WorkbookGrid& grid, Long row, int entry) {
  ShowPeriod(grid, row, g.ConsolPeriodIndex(entry));
}

ConsolPeriodSheet LoadConsolPeriodSheet(WorkbookGrid& grid) {
  ConsolPeriodSheet sheet;
  g.ConsolPeriodIndex.Clear();
  grid.SetNumSheets(1);
  grid.SetSheet(1);
  Integer highest = 0;
  const int count = ConsolListCount();
  // Stands outside the loop so that the messages of all the reads gather in it; they are logged at
  // the end if some company could not be read.
  CollectFileMessages quiet;
  for (int i = 0; i < count; ++i) {
    const Long r = i + 1;
    // Set before the read, so after the loop it holds the last listed folder even when that
    // company could not be read.
    g.ConsolLastCompanyPath = g.ConsolCompanyPaths(i);
    if (!ReadListedCompany(i, "frm18SYr-0")) {
      grid.SetTextRC(r, 1, "Company setup could not be read: " + g.ConsolCompanyPaths(i));
      grid.SetTextRC(r, 6, kConsolNoData);
      // Period 0 never counts as having data, and filling the entry keeps the later companies in
      // step with their rows.
      g.ConsolPeriodIndex(i) = 0;
      sheet.unreadable.push_back(g.ConsolCompanyPaths(i));
      continue;
    }
    grid.SetTextRC(r, 1, g.CompanyName);
    g.ConsolPeriodIndex(i) = g.PeriodsClosed;
    WriteConsolPeriodCell(grid, r, 2, Label(1));
    Integer latestBase = 0;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      // Pools without a name are passed over. Named pools with base periods 1, 4 and 2 give 4 as
      // the latest.
      if (!Trim(g.PoolName(p)).empty()) latestBase = std::max(latestBase, g.PoolBasePeriod(p));
    }
    WriteConsolPeriodCell(grid, r, 3, Label(latestBase));
    WriteConsolPeriodCell(grid, r, 4, Label(g.PeriodsClosed));
    WriteConsolPeriodCell(grid, r, 5, Label(g.PeriodsClosed + 1));
    // Looked up once per company and used for both the period in column 6 and the file name in
    // column 7, so the two agree.
    const bool inputsSaved = InputsFileExists();
    ShowPeriod(grid, r, g.PeriodsClosed, inputsSaved);
    grid.SetTextRC(r, 7, inputsSaved ? g.CurrentInputsFile : String(kConsolNoInputsFile));
    // Companies that could not be read do not reach this line, so they have no part in how many
    // year options are offered.
    highest = std::max(highest, g.PeriodsClosed);
  }
  sheet.options = ConsolYearOptions(highest);

  for (Long c = 1; c <= 7; ++c) {
    String text;
    for (const char* line : kHeadings[c - 1]) {
      if (!line) break;
      if (!text.empty()) text += g.CrLf;
      text += line;
    }
    grid.SetColHeadingText(c, text);
  }
  grid.SetColHeadingHeight(1000);
  grid.SetRowHeadingWidth(1000);
  for (Long c = 2; c <= 6; ++c) grid.SetColWidth(c, 2500);
  grid.SetColWidth(7, 20000);
  grid.SetColWidth(1, 9266);
  const Long last = grid.LastUsedRow();
  if (last >= 1) {
    grid.RangeCommandC(1, 1, last, 1, false);
    // The fixed width is a lower limit here: a column left wider by the range command stays so.
    if (grid.ColWidth(1) < 9266) grid.SetColWidth(1, 9266);
    if (count > 0) {
      grid.SetSelection(1, 2, count, 6);
      grid.AlignSelection(kHAlignRight, false, kVAlignCenter, 0);
    }
  }
  grid.SetPageOptionE(true);
  grid.SetPageOptionB(true);
  grid.SetPageMarginLeft(0.5);
  grid.SetPageMarginRight(0.5);
  grid.SetPageMarginTop(0.6);
  grid.SetPageMarginBottom(0.6);
  grid.SetPageHeaderText(String());
  grid.SetPageFooterText(String());
  if (count > 0) {
    // The print range is taken from the selection, so the rows are selected first; the selection
    // then goes back to cell (1, 1).
    grid.SetSelection(1, 1, count, 7);
    grid.UseSelectionAsPrintRange();
  }
  grid.FitPrintToPages(400, true, 1, 1);
  grid.SetSelection(1, 1, 1, 1);
  grid.PlaceActiveCell(1, 1);
  grid.SetGridOptionI(true);
  grid.SetMaxRow(std::max<Long>(grid.LastUsedRow(), 1));
  grid.SetMaxCol(7);
  grid.SetSheetTabsMode(0);
  if (!sheet.unreadable.empty()) {
    for (const String& m : quiet.Messages()) LogTrace(" Consolidation periods: " + m);
  }
  return sheet;
}

void ApplyConsolYearOption(WorkbookGrid& grid, Integer position, Integer optionCount) {
  const int count = ConsolListCount();
  CollectFileMessages quiet;
  for (int i = 0; i < count; ++i) {
    const Long r = i + 1;
    if (!ReadListedCompany(i, "frm18SYr-1")) {
      grid.SetTextRC(r, 6, kConsolNoData);
      continue;
    }
    // One option gives each company its own period: position 2 is period 4 where 5 are closed and
    // period 2 where 3 are closed.
    g.ConsolPeriodIndex(i) = ConsolOptionPeriod(position, optionCount, g.PeriodsClosed);
    ShowPeriod(grid, r, g.ConsolPeriodIndex(i));
  }
  grid.SetFocus();
}

void DeclareConsolPeriodColumns(WorkbookGrid& grid, const void* owner) {
  // The owner's earlier rules go first, so declaring the columns again replaces them.
  grid.ClearColumnRules(owner);
  const GridFieldRule shownOnly = [](Long row, Long col, const String& entry) {
    return GridEntryVerdict::Refuse("The entry \"" + entry + "\" in cell " + GridColumnLetters(col) + CStr(row) +
                                    " is not taken: the periods are chosen with the year options at left and the "
                                    "spin buttons below them. The cell keeps its value.");
  };
  for (Long col = 1; col <= 7; ++col) grid.SetColumnRule(col, shownOnly, owner);
}

void SpinConsolPeriod(WorkbookGrid& grid, Integer step) {
  Long row = 0;
  Long col = 0;
  grid.ReadActiveCell(row, col);
  g.ActiveCell(1) = row;
  g.ActiveCell(2) = col;
  const int count = ConsolListCount();
  if (row < 1 || row > count) return;  // below the listed companies: nothing to change
  // The row's own entry (a company listed twice keeps a period per row).
  const int k = static_cast<int>(row - 1);
  CollectFileMessages quiet;
  if (!ReadListedCompany(k, step < 0 ? "frm18SYr-2" : "frm18SYr-3")) {
    grid.SetTextRC(row, 6, kConsolNoData);
    return;
  }
  // The period is not held within limits. With 5 closed, two steps up from 5 give 7, shown as no
  // data, and one step down gives 6 again.
  g.ConsolPeriodIndex(k) = IntegerAdd(g.ConsolPeriodIndex(k), step);
  ShowPeriod(grid, row, g.ConsolPeriodIndex(k));
  grid.SetFocus();
}

String ConsolDataFolderOf(const String& lastCompanyPath) {
  // Shorter paths have no parent to give, and size() - 2 would wrap around for them.
  if (lastCompanyPath.size() < 2) return String();
  // The search starts before the final character, so the closing separator is not found:
  // "D:\Clients\Harbor\" gives "D:\Clients\".
  const auto at = lastCompanyPath.find_last_of("\\/", lastCompanyPath.size() - 2);
  return at == String::npos ? String() : lastCompanyPath.substr(0, at + 1);
}

}  // namespace tw
