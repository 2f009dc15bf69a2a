// The pool numbers of the general categories (frmIpicPoolNo without windows): the category
// names of the three lists, OldToNewCpiCategory, the workbook the screen shows (one sheet
// per list whose BLS files exist), reading the sheets back into CategoryPoolNumber with a
// check of every cell, the save, the Excel copy and the print settings.
//
// CategoryPoolNumber(list, category) holds the lists NewCpi (0, categories 1..12), OldCpi
// (1, 1..11) and Ppi (2, 1..15); 0 means no pool number. The settings file ipicinfw.dat
// keeps them (WriteIpicInfo).
#pragma once
#include <vector>

#include "platform/basic/screen_leaving.h"
#include "platform/basic/types.h"

namespace tw {

class FileDialog;
class WorkbookGrid;
struct GridEntryVerdict;

enum class PoolNumberList : Integer { NewCpi = 0, OldCpi = 1, Ppi = 2 };

// Number of categories of a list: 12, 11, 15.
Integer PoolNumberCategoryCount(PoolNumberList list);
// The category names as the lists give them ("Food & Beverages" ...); "" outside the list.
String PoolNumberCategoryName(PoolNumberList list, Integer category);
// The major group of a new CPI category for the 5% test ("1. Food & Beverages" ...).
String NewCpiMajorGroup(Integer category);
// The old CPI category whose pool number a new CPI category takes when it has none of its
// own: 1 from 1, 2 from 3, 3 from 4, 4 from 5, 5 from 6, 6 from 7, 7 from 8, 8 from 11,
// 9 from 11, 10 from 9, 11 from 10, 12 from 11; 0 outside 1..12.
Integer OldToNewCpiCategory(Integer newCategory);

// The highest pool number a cell may hold (the program's pool limit).
inline constexpr Integer kMaxPoolNumber = 150;

// True when the current or the prior year's index type stands for "Final" (a settings value
// beginning with "final", case ignored: SelectedIndexTypeItem).
bool FinalIndexesChosen();

inline constexpr const char* kPoolNumberMainCaption = "IPIC POOL NUMBER MAINTENANCE";
inline constexpr const char* kNoFinalPpiFilesText =
    "You have chosen to use Final PPI Indexes, but no Indx????Final.ppi files are available!!";
inline constexpr const char* kPoolNumberLabel1 = "Pool numbers should be entered in the Pool No. column.";
inline constexpr const char* kPoolNumberLabel2 =
    "Both the 12 Old Regs. CPI General Categories and 8 New Regs. CPI Major Groups are shown to facilitate both "
    "old and new Regs. methods pools.";

// How the load of the screen ended.
enum class PoolNumberLoadEnd {
  Built,         // the sheets are there
  NoFiles,       // no CPI nor PPI files: the grid stays empty
  NoFinalFiles,  // final PPI indexes chosen without a final PPI file (the message was shown)
  Failed,        // the load stopped part-way (the message was shown)
};

struct PoolNumberLoad {
  PoolNumberLoadEnd end = PoolNumberLoadEnd::Failed;
  String mainCaption;  // the main window's caption the load leaves
};

// The load on the grid: CpiInUse and PpiInUse from the BLS folders, then the sheets "CPI"
// and "Old(Pre 1998) CPI" (CPI files) and "PPI" (PPI files) with the pool numbers of
// CategoryPoolNumber; the pool number column takes entries by its rule
// (JudgePoolNumberEntry), the other columns none. Talks to the user only through the dialog
// service.
PoolNumberLoad BuildPoolNumberWorkbook(WorkbookGrid& grid);

// The two-line headings of the new CPI sheet's columns.
String NewCpiCategoryHeading();
String NewCpiMajorGroupHeading();

// What a cell of the pool number column holds: its whole number from 0 to kMaxPoolNumber,
// or refused when it is not empty and holds anything else ("2.6", "-0.4", "$3", "1e0", "x":
// a pool number is written in digits alone, as every pool number of the program is).
struct PoolNumberCell {
  bool ok = true;
  Integer value = 0;
};
PoolNumberCell ReadPoolNumberCell(const WorkbookGrid& grid, Long row, Long col);

// The rule of the pool number column (column 2 of every sheet) for an entry typed or pasted
// into it: empty clears the cell; digits alone naming 0 to kMaxPoolNumber are taken as that
// number; anything else is refused naming the sheet's row and its category. The load
// declares it on the grid; the screen's other columns take no entry.
GridEntryVerdict JudgePoolNumberEntry(const WorkbookGrid& grid, Long row, Long col, const String& entry);

// Reads the sheets back (each sheet by the text of its column-1 heading) into
// CategoryPoolNumber. A refused cell: a message naming the sheet and the row, and nothing
// is stored; false. A number above the company's pools (PoolCount) is refused so, naming
// it, whether or not the pools are assigned automatically: a run checks the numbers against
// the company's pools before any pooling test.
bool ReadPoolNumbersBack(WorkbookGrid& grid);

// Every new CPI category without a pool number takes that of its old category
// (OldToNewCpiCategory) when that is at least 1.
void DeriveNewCpiPoolNumbers();

// The rows of the sheets whose pool number (as read back into CategoryPoolNumber) the
// settings file stores otherwise (StoredPoolNumber: a 0 becomes the largest number of its
// list).
struct PoolNumberChange {
  String sheet;     // the sheet's name ("" when there is one sheet: it shows no tab)
  Integer row = 0;  // the category's row
  String category;  // the name column 1 shows
  Integer shown = 0;
  Integer stored = 0;
};
std::vector<PoolNumberChange> PoolNumbersChangedOnSave(WorkbookGrid& grid);
inline constexpr const char* kPoolNumbersChangedTitle = "POOL NUMBERS CHANGED ON SAVE";

// The save button (`derive` true: read back, derive, write) and Save File (`derive` false:
// read back, write). While the company can only be looked at the save is refused with the
// reason before anything is read back or asked. A number of a pool the company does not have is refused, naming it, and
// nothing is saved. `loadEnd` is how the screen's load ended: after an early end nothing
// is read back; after a failed load nothing is stored and a message says so. When the file
// would store other numbers than the sheets show, the message POOL NUMBERS CHANGED ON SAVE
// names the rows and asks: No saves nothing. False when nothing was written (the message
// has been shown).
bool SavePoolNumbers(WorkbookGrid& grid, PoolNumberLoadEnd loadEnd, bool derive);

// Leaving the screen (Exit, the close box): with entries no save has written, the question
// "POOL NUMBERS NOT SAVED", naming the settings file and the road that ends the screen when
// one does: Yes saves as the save button does, by `road` (true when written), No leaves the
// entries unsaved (true), Cancel stays (false). Without changes: true, nothing asked.
inline constexpr const char* kNotSavedPoolNumbersTitle = "POOL NUMBERS NOT SAVED";
bool MayLeavePoolNumbers(WorkbookGrid& grid, PoolNumberLoadEnd loadEnd,
                         const CompanyWriteRoad& road = WriteWithoutScreens);

// "Save IPIC Pool No Report To Excel": the dialog proposes ReportFilePrefix &
// "IPICPoolNo.xlsx" in the company folder; the grid is written where the user chose. A
// cancel writes nothing and says nothing; a failed write shows a message. True when
// written.
bool SavePoolNumbersAsExcel(const WorkbookGrid& grid, FileDialog& dialog);

// The print settings of the current sheet: A1:B15, portrait, top margin 0.75, job
// ReportFilePrefix & "ReportPoolNoMaint".
void SetupPoolNumberPrint(WorkbookGrid& grid);

}  // namespace tw
