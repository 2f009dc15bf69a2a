// Helpers shared by the phases of the IPIC run (not for other callers).
#pragma once
#include <cstddef>

#include "core/files/bls_folders.h"
#include "core/state/ipic_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/driver/ipic_run.h"
#include "platform/basic/types.h"

namespace tw {

inline RunHooks& Host() { return IpicRunHooks(); }

// An amount counts as dollars when its absolute value is above the presence tokens'.
inline bool HasDollars(Double amount) { return amount > PresenceEpsilon || amount < -PresenceEpsilon; }

// The numeric value of a cell that is no dollar amount (a code, a POOL cell): the number
// its text begins with; a number too large to hold reads as 0 (no pool, no code).
Double CellNumber(const String& text);

// A dollar cell's amount as the data input's Start reads it too (ReadDollarCell: "$1,000"
// is 1000, "(47,600)" -47600, "47600x" 47600, a mark alone or a text 0), rounded to four
// decimals as a currency amount. An amount beyond what a currency holds raises error 6
// naming the sheet row.
Double SheetAmount(const String& cell, long sheetRow);
// A dollar cell's amount (ReadDollarCell), unrounded, for "is there an amount" tests.
Double DollarValue(const String& cell);

// The cell of InputSheet, "" outside the sheet.
String SheetCell(long row, long column);

// After a category step: when it recorded a failure since `before`, tells the user which
// step failed where and ends the run (-1, or -3 once Report 23S is built or when a BLS
// file was missing). True when the run goes on.
bool NoRecordedFailure(IpicRunContext& run, std::size_t before);

// The settings' month text that names no month: the message naming the setting and the
// end of the run (-1).
bool MonthSettingNamesNoMonth(IpicRunContext& run, const String& settingName, const String& text);

// The pool number table's series: 0 new CPI series, 1 old CPI series, 2 PPI.
Integer PoolNumberSeries();
// CategoryPoolNumber(series, category), 0 for a category the table has no entry for.
Integer CategoryPool(Integer series, Integer category);

// Where the run's looks for index files first passed over a folder where a file could not be
// looked for (it cannot be listed, and the name is not there as spelt): the folder, why, and
// the name looked for (the first the run looks for, which a file of that folder is to have).
struct IndexFilesPassedOver {
  String folder;
  String refusal;
  String name;
  // Keeps what `look` (for `lookedFor`) passed over, unless something was kept already.
  void Note(const FolderFileLook& look, const String& lookedFor);
  bool Any() const { return !folder.empty(); }
};
// Tells the user once a run, through the run's messages, that an index file of the folder
// `passed` names could not be looked for, that the run takes `taken` instead, and which name
// the folder's own file needs to be taken. Nothing when nothing was passed over, when `taken`
// lies in that folder itself, or when it is empty (the run's missing file message says it).
void TellIndexFilesPassedOver(IpicRunContext& run, const IndexFilesPassedOver& passed, const String& taken);

// "-" repeated for a level (at most nine).
String LevelDashes(Integer level);

// Every row's general category, in row order, each call starting from the category the
// previous row gave (as one variable through a loop): rows first..last, element r - first.
std::vector<Integer> GeneralCategoriesOfRows(Integer cpiKind, Integer ppiInUse);

}  // namespace tw
