/*
 * Fills a workbook grid with the CPI and PPI categories and their pool numbers, judges what is
 * typed there, and carries the numbers back into the settings. The shared state is
 * g.CategoryPoolNumber, subscripted by list and category. BuildPoolNumberWorkbook copies it into
 * the sheets, and its PoolNumberLoadEnd result must be handed to the later save and leave calls,
 * because it decides whether the sheets can be read back. A save runs in a fixed order: read the
 * sheets back, fill new CPI gaps from the old CPI list, confirm rows that would be stored
 * differently, write. A refusal on the way leaves the settings file unwritten.
 */
#include "ipic/menu/logic/pool_numbers.h"

#include <array>
#include <cmath>

#include "controls/brdialog/file_dialog.h"
#include "core/files/bls_folders.h"
#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "ipic/menu/logic/save_dialog.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/screen_leaving.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

constexpr std::array<const char*, 12> kNewCpiNames = {
    "Food & Beverages",
    "Fuels(Other Than for Transportation)",
    "Household Furnishings & Operation",
    "Apparel",
    "Private Transportation(Including Gasoline)",
    "Medical Care Commodities",
    "Recreation",
    "Educational Books & Supplies",
    "Information & Information Processing",
    "Tobacco & Smoking Products",
    "Personal Care Products",
    "Miscellaneous Personal Goods"};

// Runs parallel to kNewCpiNames: the same position means the same category, so the two arrays must
// be changed together. Category 9, "Information & Information Processing", sits at position 8 here
// and gives "7. Educational & Communication".
constexpr std::array<const char*, 12> kNewCpiMajorGroups = {
    "1. Food & Beverages",           "2. Housing",
    "2. Housing",                    "3. Apparel",
    "4. Transportation",             "5. Medical Care",
    "6. Recreation",                 "7. Educational & Communication",
    "7. Educational & Communication", "8. Other goods & services",
    "8. Other goods & services",     "8. Other goods & services"};

constexpr std::array<const char*, 11> kOldCpiNames = {
    "Food & Beverages",
    "Housing Maintenance & Repair Commodities",
    "Fuels(Other Than Gasoline)",
    "House Furnishings & Housekeeping Supplies",
    "Apparel Commodities",
    "Private Transportation(Including Gasoline)",
    "Medical Care Commodities",
    "Entertainment Commodities",
    "Tobacco Products",
    "Toilet Goods & Personal Care Appliances",
    "School Books & Supplies"};

constexpr std::array<const char*, 15> kPpiNames = {
    "Farm Products(01)",
    "Processed Food And Feeds(02)",
    "Textile Products And Apparel(03)",
    "Hides, Skins, Leather & Related Products(04)",
    "Fuels & Related Products & Power(05)",
    "Chemicals & Allied Products(06)",
    "Rubber & Plastics Products(07)",
    "Lumber & Wood Products(08)",
    "Pulp, Paper & Allied Products(09)",
    "Metals & Metal Products(10)",
    "Machinery & Equipment(11)",
    "Furniture & Household Durables(12)",
    "Nonmetallic Mineral Products(13)",
    "Transportation Equipment(14)",
    "Miscellaneous Products(15)"};

// Subscripted directly by the new category, 1 to 12; slot 0 is filler so that no subtraction is
// needed, unlike the name arrays. The values are rows of kOldCpiNames counted from 1: new category
// 2 (fuels) gives 3, "Fuels(Other Than Gasoline)". Old category 11 serves new categories 8, 9 and
// 12, while old category 2 serves none.
constexpr std::array<Integer, 13> kOldForNew = {0, 1, 3, 4, 5, 6, 7, 8, 11, 11, 9, 10, 11};

constexpr const char* kNotSavedTitle = kNotSavedPoolNumbersTitle;
constexpr const char* kExcelTitle = "Save IPIC Pool No Report To Excel";
constexpr const char* kExcelFilter = "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||";

// The enumerator's own value is the first subscript of g.CategoryPoolNumber, so reordering
// PoolNumberList would move every list's numbers to another row of that array.
long ListIndex(PoolNumberList list) { return static_cast<long>(list); }

// Column 1 (names in capitals) and column 2 (the pool numbers) of one list's sheet.
void FillListColumns(WorkbookGrid& grid, PoolNumberList list) {
  // Row k of a sheet is category k of its list. The read-back and the save check count on this, so
  // rows must not be sorted or shifted.
  const Integer count = PoolNumberCategoryCount(list);
  for (Integer k = 1; k <= count; ++k) grid.SetTextRC(k, 1, UCase(PoolNumberCategoryName(list, k)));
}

void FillPoolNumbers(WorkbookGrid& grid, PoolNumberList list) {
  const Integer count = PoolNumberCategoryCount(list);
  // A category without a pool gets a visible 0 rather than an empty cell.
  for (Integer k = 1; k <= count; ++k) grid.SetNumberRC(k, 2, g.CategoryPoolNumber(ListIndex(list), k));
}

void BuildNewCpiSheet(WorkbookGrid& grid) {
  grid.SetZoomPercent(120);
  FillListColumns(grid, PoolNumberList::NewCpi);
  for (Integer k = 1; k <= 12; ++k) grid.SetTextRC(k, 4, UCase(NewCpiMajorGroup(k)));
  // ListOfSheet later recognises the sheet by this heading, so it must keep both "CPI" and "NEW".
  // Without "NEW" the sheet would be read back into the old CPI list.
  grid.SetColHeadingText(1, NewCpiCategoryHeading());
  grid.SetColHeadingText(2, "POOL" + g.CrLf + "NUMBER");
  grid.SetColHeadingText(3, " ");  // a blank heading (an empty text would show the column's letter)
  grid.SetColHeadingText(4, NewCpiMajorGroupHeading());
  grid.SetMaxRow(12);
  grid.SetMaxCol(4);
  grid.SetColHeadingHeight(500);
  // Selects the twelve category names first, because the protection call that follows works on the
  // selection.
  grid.SetSelection(1, 1, 12, 1);
  grid.ProtectSelection(true, false);
  FillPoolNumbers(grid, PoolNumberList::NewCpi);
}

void BuildOldCpiSheet(WorkbookGrid& grid) {
  grid.SetZoomPercent(120);
  grid.SizeColumns(1, 1, 13000);
  grid.SizeColumns(2, 2, 2500);
  grid.SetColHeadingText(2, "POOL NO.");
  grid.SetMaxCol(2);
  grid.SetRowHeadingWidth(600);
  FillListColumns(grid, PoolNumberList::OldCpi);
  // Must contain "CPI" but not "NEW": that is how ListOfSheet tells this sheet from the new CPI
  // one.
  grid.SetColHeadingText(1, "CPI GENERAL CATEGORY");
  grid.SetMaxRow(11);
  FillPoolNumbers(grid, PoolNumberList::OldCpi);
}

void BuildPpiSheet(WorkbookGrid& grid) {
  grid.SetZoomPercent(120);
  grid.SizeColumns(1, 1, 13000);
  grid.SizeColumns(2, 2, 2500);
  FillListColumns(grid, PoolNumberList::Ppi);
  // The "PPI" in this heading is what leads the read-back to the PPI list.
  grid.SetColHeadingText(1, "PPI GENERAL CATEGORY");
  grid.SetColHeadingText(2, "POOL NO.");
  grid.SetMaxRow(15);
  grid.SetMaxCol(2);
  grid.SetRowHeadingWidth(600);
  FillPoolNumbers(grid, PoolNumberList::Ppi);
}

bool FileInBlsFolders(const char* pattern) { return BlsFilesMayBeThere(pattern, true); }

}  // namespace

// A value outside the three lists counts 0 categories, so loops over it do nothing and
// PoolNumberCategoryName returns an empty text for it.
Integer PoolNumberCategoryCount(PoolNumberList list) {
  switch (list) {
    case PoolNumberList::NewCpi: return 12;
    case PoolNumberList::OldCpi: return 11;
    case PoolNumberList::Ppi: return 15;
  }
  return 0;
}

String PoolNumberCategoryName(PoolNumberList list, Integer category) {
  // Categories count from 1. The range check has to come before the subtraction below, since
  // category 0 would otherwise wrap to a huge array index.
  if (category < 1 || category > PoolNumberCategoryCount(list)) return String();
  const std::size_t k = static_cast<std::size_t>(category - 1);
  switch (list) {
    case PoolNumberList::NewCpi: return kNewCpiNames[k];
    case PoolNumberList::OldCpi: return kOldCpiNames[k];
    case PoolNumberList::Ppi: return kPpiNames[k];
  }
  return String();
}

String NewCpiMajorGroup(Integer category) {
  if (category < 1 || category > 12) return String();
  return kNewCpiMajorGroups[static_cast<std::size_t>(category - 1)];
}

Integer OldToNewCpiCategory(Integer newCategory) {
  // 0 means no matching category. Inside the range the result is at least 1, so
  // DeriveNewCpiPoolNumbers can use it as a subscript without testing it.
  if (newCategory < 1 || newCategory > 12) return 0;
  return kOldForNew[static_cast<std::size_t>(newCategory)];
}

// One year set to final indexes is enough. A setting counts as final when it begins with "final"
// in any case; an empty or unknown text counts as preliminary.
bool FinalIndexesChosen() {
  return SelectedIndexTypeItem(g.CurrentYearIndexType()) == kIndexFinal ||
         SelectedIndexTypeItem(g.PriorYearIndexType()) == kIndexFinal;
}

String NewCpiCategoryHeading() { return "NEW(POST 1997) CPI OLD(PRE 2002)" + g.CrLf + "REGS. GENERAL CATEGORIES"; }
String NewCpiMajorGroupHeading() { return "NEW(2002) REGS. CPI" + g.CrLf + "MAJOR GROUPS FOR 5% TEST"; }

// Decides from the index files present which sheets to show, then builds them. The early returns
// leave the grid untouched and tell the caller why through load.end. The sheet count is 1 (PPI
// alone), 2 (CPI alone) or 3 (both), because CPI files bring two sheets, new and old categories.
PoolNumberLoad BuildPoolNumberWorkbook(WorkbookGrid& grid) {
  PoolNumberLoad load;
  load.mainCaption = kPoolNumberMainCaption;
  LogTrace(" ........................ frmIpicPoolNo entry..................... ");
  try {
    // Both flags are cleared first so that an earlier opening of the screen cannot leave one set.
    // They use -1 for true.
    g.CpiInUse = 0;
    g.PpiInUse = 0;
    Long sheets = 0;
    if (FileInBlsFolders("*.cpi")) {
      g.CpiInUse = -1;
      sheets = 2;
    }
    // With final indexes chosen, ordinary PPI files do not count: a missing final file ends the
    // load with a message, even when CPI files were found. With preliminary indexes, missing PPI
    // files just mean no PPI sheet.
    if (!FinalIndexesChosen()) {
      if (FileInBlsFolders("*.ppi")) {
        g.PpiInUse = -1;
        ++sheets;
      }
    } else if (FileInBlsFolders("*final.ppi")) {
      g.PpiInUse = -1;
      ++sheets;
    } else {
      MsgBox(kNoFinalPpiFilesText, vbOKOnly);
      load.end = PoolNumberLoadEnd::NoFinalFiles;
      return load;
    }
    if (sheets == 0) {
      load.end = PoolNumberLoadEnd::NoFiles;
      return load;
    }
    load.mainCaption = String(kPoolNumberMainCaption) + " FOR" + Space(12) + g.CompanyName;
    grid.SetNumSheets(sheets);
    // A single sheet can only be the PPI one, as CPI adds two at once. It gets no tab name here,
    // which is why later messages name the sheet only when there are several.
    if (sheets == 1) {
      grid.SetSheetTabsMode(0);
    } else {
      grid.SetSheetTabsMode(2);
      grid.SetSheetName(1, "CPI");
      grid.SetSheetName(2, "Old(Pre 1998) CPI");
      if (sheets == 3) grid.SetSheetName(3, "PPI");
    }
    grid.SetSheet(1);
    grid.SetMaxCol(4);
    grid.SizeColumns(1, 1, 13000);
    grid.SizeColumns(2, 2, 2500);
    grid.SizeColumns(3, 3, 500);
    grid.SizeColumns(4, 4, 10000);
    grid.SetColHeadingText(2, "POOL NO.");
    grid.SetRowHeadingWidth(600);
    if (g.CpiInUse != 0) {
      BuildNewCpiSheet(grid);
      grid.SetSheet(2);
      BuildOldCpiSheet(grid);
    }
    if (g.PpiInUse != 0) {
      // PPI comes after the two CPI sheets when they exist, otherwise it takes sheet 1. With CPI
      // files alone, this block is skipped.
      grid.SetSheet(g.CpiInUse != 0 ? 3 : 1);
      BuildPpiSheet(grid);
    }
    grid.SetShowColHeading(true);
    grid.SetShowRowHeading(true);
    // The pool number column takes entries by its rule; the names and groups take none.
    grid.ClearColumnRules(&kPoolNumberMainCaption);
    // The rule keeps a reference to the grid, so the grid must outlive it. The same address is
    // passed as the tag here and to ClearColumnRules, so loading the screen again replaces the
    // rule instead of adding another.
    grid.SetColumnRule(
        2, [&grid](Long row, Long col, const String& entry) { return JudgePoolNumberEntry(grid, row, col, entry); },
        &kPoolNumberMainCaption);
    grid.SetSheet(1);
    grid.PlaceActiveCell(1, 2);
    grid.SetModified(false);  // what the user types from now on is a change
    load.end = PoolNumberLoadEnd::Built;
  } catch (const BasicError& e) {
    // The sheets may be half filled at this point. The Failed result makes SavePoolNumbers refuse,
    // so blanks left by the stop are not taken for the user's entries.
    LogTrace(" frmIpicPoolNo load stopped: " + e.Description());
    load.end = PoolNumberLoadEnd::Failed;
  }
  return load;
}

namespace {

// A pool number written as text: digits alone (blanks around them aside) naming 0 to
// kMaxPoolNumber, by the one rule of a pool number written as text (PoolOfPoolNumber), where
// 0 stands for no pool; false for anything else.
bool PoolNumberOfText(const String& text, Integer& value) {
  const String t = Trim(text);
  // Refuses signs, decimal points and inner blanks: "-1", "2.5" and "1 2" all fail here.
  if (t.empty() || t.find_first_not_of("0123456789") != String::npos) return false;
  // Zeros are settled before PoolOfPoolNumber is asked, because its result 0 is read below as a
  // refusal. So "0" and "00" both succeed with the value 0.
  if (t.find_first_not_of('0') == String::npos) {
    value = 0;
    return true;
  }
  const long pool = PoolOfPoolNumber(t, kMaxPoolNumber);
  if (pool == 0) return false;
  value = static_cast<Integer>(pool);
  return true;
}

// Names a row for a message, using the grid's current sheet, for example: row 4 (APPAREL) of sheet
// "CPI". The category part is dropped when column 1 is blank, and the sheet part when there is one
// sheet.
String PoolNumberRowText(const WorkbookGrid& grid, Long row) {
  const String category = Trim(grid.TextRC(row, 1));
  const String sheet = grid.NumSheets() > 1 ? " of sheet \"" + grid.SheetName(grid.Sheet()) + "\"" : String();
  return "row " + CStr(row) + (category.empty() ? String() : " (" + category + ")") + sheet;
}

}  // namespace

// Reads a cell by its type, since a number may be stored as a number or as text. An empty cell and
// a text of blanks both return the untouched default PoolNumberCell.
PoolNumberCell ReadPoolNumberCell(const WorkbookGrid& grid, Long row, Long col) {
  PoolNumberCell cell;
  switch (grid.CellTypeRC(row, col)) {
    case GridCellType::kEmpty:
      return cell;
    case GridCellType::kNumber: {
      // The number as it stands: a pool number that is not whole names no pool.
      const double value = grid.NumberRC(row, col);
      // The range test comes before the conversion, so the cast to Integer cannot overflow. 3.0
      // passes because it equals its floor; 2.5 fails because its floor is 2.
      cell.ok = value >= 0 && value <= kMaxPoolNumber && value == std::floor(value);
      if (cell.ok) cell.value = static_cast<Integer>(value);
      return cell;
    }
    case GridCellType::kText:
      if (Trim(grid.TextRC(row, col)).empty()) return cell;
      cell.ok = PoolNumberOfText(grid.TextRC(row, col), cell.value);
      if (!cell.ok) cell.value = 0;
      return cell;
  }
  return cell;
}

// Judges a single entry as it is typed. Blanks stay as typed, digits are taken as a number, and
// the rest is refused with a message. It checks against kMaxPoolNumber only; whether the company
// has such a pool is tested in ReadPoolNumbersBack.
GridEntryVerdict JudgePoolNumberEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry) {
  if (Trim(entry).empty()) return GridEntryVerdict::TakenAsTyped();
  Integer value = 0;
  if (PoolNumberOfText(entry, value)) return GridEntryVerdict::TakenAs(value);
  return GridEntryVerdict::Refuse("The pool number \"" + entry + "\" in cell " + GridColumnLetters(col) + CStr(row) +
                                  ", " + PoolNumberRowText(grid, row) + ", is not a whole number from 0 to " +
                                  CStr(kMaxPoolNumber) + " written in digits; the cell keeps its value.");
}

namespace {

// The list a sheet shows, by the text of its column-1 heading; false for none.
bool ListOfSheet(const WorkbookGrid& grid, PoolNumberList& list) {
  // The heading is put in capitals so that case does not matter. The test looks for "NEW" rather
  // than "OLD", because the new CPI heading, "NEW(POST 1997) CPI OLD(PRE 2002)...", holds both
  // words.
  const String heading = UCase(grid.ColHeadingText(1));
  if (heading.find("CPI") != String::npos) {
    list = heading.find("NEW") != String::npos ? PoolNumberList::NewCpi : PoolNumberList::OldCpi;
    return true;
  }
  if (heading.find("PPI") != String::npos) {
    list = PoolNumberList::Ppi;
    return true;
  }
  return false;
}

}  // namespace

namespace {

String CompanyPoolsText() {
  return g.PoolCount > 0 ? "its pools are 1 to " + CStr(g.PoolCount) : String("it has no pools yet");
}

}  // namespace

// Takes all sheets or nothing. The first bad cell stops the reading with its sheet still current
// and the cell active, so the user lands on what needs correcting; only a full success returns to
// the sheet that was showing.
bool ReadPoolNumbersBack(WorkbookGrid& grid) {
  // Works on a copy, so a refusal halfway leaves the shared numbers as they were. The copy starts
  // from the current values, so a list without a sheet, such as PPI when no PPI files were found,
  // keeps its numbers.
  BArray2<Integer> values = g.CategoryPoolNumber;
  const Long current = grid.Sheet();
  for (Long s = 1; s <= grid.NumSheets(); ++s) {
    grid.SetSheet(s);
    PoolNumberList list;
    if (!ListOfSheet(grid, list)) continue;
    const Integer count = PoolNumberCategoryCount(list);
    for (Integer k = 1; k <= count; ++k) {
      const PoolNumberCell cell = ReadPoolNumberCell(grid, k, 2);
      if (!cell.ok) {
        grid.PlaceActiveCell(k, 2);
        grid.ScrollToActiveCell();
        MsgBox("The pool number in row " + CStr(k) + " (" + grid.TextRC(k, 1) + ") of sheet \"" + grid.SheetName(s) +
                   "\" is not a whole number from 0 to " + CStr(kMaxPoolNumber) + ": \"" + grid.TextRC(k, 2) + "\"." +
                   g.CrLf + g.CrLf + "No pool number was saved. Correct the cell and save again.",
               vbOKOnly + vbExclamation, kNotSavedTitle);
        return false;
      }
      if (cell.value > g.PoolCount) {
        // A pool the company does not have is refused, with automatic pooling as well: a run
        // checks the numbers against the company's pools before its pooling test, so such a
        // number would stop every run until the COMPANY SETUP Screen has the pool.
        grid.PlaceActiveCell(k, 2);
        grid.ScrollToActiveCell();
        MsgBox("The pool number " + CStr(cell.value) + " in row " + CStr(k) + " (" + grid.TextRC(k, 1) +
                   ") of sheet \"" + grid.SheetName(s) + "\" names a pool the company does not have (" +
                   CompanyPoolsText() + ", as the COMPANY SETUP Screen gives them)." + g.CrLf + g.CrLf +
                   "No pool number was saved. Correct the cell and save again.",
               vbOKOnly + vbExclamation, kNotSavedTitle);
        return false;
      }
      values(ListIndex(list), k) = cell.value;
    }
  }
  grid.SetSheet(current);
  g.CategoryPoolNumber = values;
  ForgetRefusedPoolNumberRows();  // the rows the settings file's read refused are chosen now
  return true;
}

void DeriveNewCpiPoolNumbers() {
  const long newCpi = ListIndex(PoolNumberList::NewCpi);
  const long oldCpi = ListIndex(PoolNumberList::OldCpi);
  for (Integer k = 1; k <= 12; ++k) {
    // A number already given to a new category is never overwritten. Example: new category 2 is 0
    // and old category 3 holds 4, so new category 2 becomes 4. If the old category is 0 too, the
    // new one stays 0.
    if (g.CategoryPoolNumber(newCpi, k) != 0) continue;
    const Integer pool = g.CategoryPoolNumber(oldCpi, OldToNewCpiCategory(k));
    if (pool >= 1) g.CategoryPoolNumber(newCpi, k) = pool;
  }
}

// Lists the rows whose number in g.CategoryPoolNumber differs from what StoredPoolNumber gives for
// the file. It compares the shared numbers, not the cells, so the sheets must have been read back
// first. It moves through the sheets and returns to the one that was current.
std::vector<PoolNumberChange> PoolNumbersChangedOnSave(WorkbookGrid& grid) {
  std::vector<PoolNumberChange> changes;
  const Long current = grid.Sheet();
  for (Long s = 1; s <= grid.NumSheets(); ++s) {
    grid.SetSheet(s);
    PoolNumberList list;
    if (!ListOfSheet(grid, list)) continue;
    for (Integer k = 1; k <= PoolNumberCategoryCount(list); ++k) {
      const Integer shown = g.CategoryPoolNumber(ListIndex(list), k);
      const Integer stored = StoredPoolNumber(static_cast<int>(ListIndex(list)), k);
      // A single sheet shows no tab: its name says nothing.
      if (stored != shown) {
        changes.push_back({grid.NumSheets() > 1 ? grid.SheetName(s) : String(), k, grid.TextRC(k, 1), shown, stored});
      }
    }
  }
  grid.SetSheet(current);
  return changes;
}

namespace {

// Before a save that stores other numbers than the sheets show: the rows that change, and
// whether to save so. True when there is nothing to tell or the user saves.
bool ConfirmPoolNumbersChangedOnSave(WorkbookGrid& grid) {
  // An answer other than Yes counts as a refusal. The function changes no numbers itself; its
  // caller undoes the read-back.
  const std::vector<PoolNumberChange> changes = PoolNumbersChangedOnSave(grid);
  if (changes.empty()) return true;
  String rows;
  for (const PoolNumberChange& c : changes) {
    rows += g.CrLf + (c.sheet.empty() ? String() : "Sheet \"" + c.sheet + "\", ") + "row " + CStr(c.row) + " " +
            c.category + ": " + CStr(c.shown) + " is saved as " + CStr(c.stored);
  }
  return MsgBox(String("A category without a pool number (0) is saved with the largest pool number of its list. "
                       "These rows will be saved with other numbers than the screen shows:") +
                    g.CrLf + rows + g.CrLf + g.CrLf +
                    "Save the pool numbers so? (No saves nothing: enter the numbers you want and save again.)",
                vbYesNo + vbQuestion, kPoolNumbersChangedTitle) == vbYes;
}

}  // namespace

// Returns true only when the settings file was written. When the load ended without sheets
// (NoFiles or NoFinalFiles), there is nothing to read back or confirm, but the derivation, if
// asked for, and the write still take place.
bool SavePoolNumbers(WorkbookGrid& grid, PoolNumberLoadEnd loadEnd, bool derive) {
  if (RefusedAsReadOnly(kNotSavedTitle)) return false;  // before anything is read back or asked
  if (loadEnd == PoolNumberLoadEnd::Failed) {
    MsgBox("The pool numbers were not saved: the screen could not show every pool number, so its sheets cannot be "
           "read back. Leave the screen and open it again.",
           vbOKOnly + vbExclamation, kNotSavedTitle);
    return false;
  }
  // Taken before the read-back and the derivation, so that a No to the question below undoes both
  // in memory.
  const BArray2<Integer> before = g.CategoryPoolNumber;
  if (loadEnd == PoolNumberLoadEnd::Built && !ReadPoolNumbersBack(grid)) return false;
  // Has to follow the read-back, so that it sees the numbers just typed, and precede the
  // confirmation, so that the question is about the final numbers.
  if (derive) DeriveNewCpiPoolNumbers();
  if (loadEnd == PoolNumberLoadEnd::Built && !ConfirmPoolNumbersChangedOnSave(grid)) {
    g.CategoryPoolNumber = before;  // nothing saved: the screen keeps the user's entries
    return false;
  }
  const FileResult written = WriteIpicInfo();  // a failure has been shown, naming the file
  if (!written.ok) LogTrace(" frmIpicPoolNo: pool numbers not written: " + written.message);
  // After a failed write the grid stays marked as changed, so MayLeavePoolNumbers will still ask
  // before the user leaves.
  if (written.ok) grid.SetModified(false);
  return written.ok;
}

// True lets the screen close. Without changes nothing is asked. Yes hands the save, with
// derivation, to the given road and returns its answer, so a refused save keeps the screen open;
// No leaves without saving; Cancel stays.
bool MayLeavePoolNumbers(WorkbookGrid& grid, PoolNumberLoadEnd loadEnd, const CompanyWriteRoad& road) {
  if (!grid.Modified()) return true;
  const String unsaved = "The pool numbers screen has changes that are not saved in " +
                         JoinPath(g.DiskDriveDefault, kIpicInfoFileName) + ".";
  switch (MsgBox(ScreenLeavingQuestion(unsaved, "Do you want to save them before leaving?"),
                 vbYesNoCancel + vbExclamation, kNotSavedPoolNumbersTitle)) {
    case vbYes: return road(kPoolNumbersSaveWords, [&] { return SavePoolNumbers(grid, loadEnd, true); });
    case vbNo: return true;
    default: return false;
  }
}

bool SavePoolNumbersAsExcel(const WorkbookGrid& grid, FileDialog& dialog) {
  // Declared first so that the guard lives until the function returns and spans the whole dialog
  // and the writing of the workbook.
  CurrentDirectoryGuard directory;
  g.SaveAsFileName = g.ReportFilePrefix + "IPICPoolNo.xlsx";
  dialog.InitialDir = g.DiskDriveDefault;
  dialog.DlgTitle = kExcelTitle;
  dialog.Filter = kExcelFilter;
  dialog.FileName = g.SaveAsFileName;
  return WriteGridThroughSaveDialog(grid, dialog, kExcelTitle, "The pool numbers");
}

void SetupPoolNumberPrint(WorkbookGrid& grid) {
  grid.SetRepeatTitlesText("");
  // Fifteen rows cover the longest list, PPI; the CPI lists have 12 and 11. Only the names and
  // pool numbers are in the range, so the major groups in column 4 of the new CPI sheet are not
  // printed.
  grid.SetPrintRangeText("$A$1:$B$15");
  grid.SetPageFooterText("");
  grid.SetLandscapePages(false);
  grid.SetPageOptionA(false);
  grid.SetPageMarginTop(0.75);
  grid.SetPageOptionE(true);
  grid.SetPrintJobName(g.ReportFilePrefix + "ReportPoolNoMaint");
}

}  // namespace tw
