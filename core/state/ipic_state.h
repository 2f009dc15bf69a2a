// The tables through which the IPIC road hands its data from step to step: the IPIC
// menu and index-file checks, the data input screen, the category computations and
// report tables, the calculation driver and the reports window.
//
// Arrays whose bounds are fixed have them from the start. The others ("pools" =
// 1..IpicPoolCount, "rows" = FirstCategoryRow..last row of the category list) start
// empty and are re-dimensioned by the calculation driver at the start of each run;
// indexing one before that raises error 9.
//
// One storage per thing. Several steps of the run know a table under another name:
//   last category row          -> CategoryRowIndex
//   the driver's current slot  -> CurrentYearSlot (always 2)
//   deepest level of a pool    -> PoolMaxLevel
//   missing marks present      -> MissingIndexInUse
//   PPI groups on the sheet    -> PpiGroupPresent (element g = g when present, else 0)
// Per-pool tables are sized to the run's pools (SizeIpicPoolTables), never fewer than the
// 100 pools of the settings file's layout and never more than the program's 150 pools.
#pragma once

#include "core/state/barray3.h"
#include "core/state/ipic_report_table.h"
#include "core/state/program_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

#include <vector>

namespace tw {

inline constexpr Integer kIpicPriorYearSlot = 1;
inline constexpr Integer kIpicCurrentYearSlot = 2;
inline constexpr Integer kMaxRecodedCategories = 5000;  // Recoded... 0..5000
inline constexpr Integer kMaxReplacementChoices = 10;
inline constexpr Integer kPpiGroupCount = 15;               // two-digit PPI groups 01..15

// FIFO $ whose absolute value is at most this count as none. A category present without
// dollars holds exactly +PresenceEpsilon in LineFifo, one marked not present exactly
// -PresenceEpsilon; tests against them are exact.
inline constexpr Double PresenceEpsilon = 0.00001;

// Where a step of the IPIC run gave up: the step's name, the pool and category row it was
// working on (0 when none), the runtime error's number and text. The driver tells the user
// from these records instead of showing half-computed results as if they were whole.
struct IpicRunError {
  String procedure;
  Integer pool = 0;
  Integer row = 0;
  int number = 0;
  String text;
  String detail;  // what the step knew of the failing item (a category code ...)
};

// FIFO dollars of a pool that the pool loop left out of the pool's IPIC index: the category
// row whose index (or BLS weight) is missing, or 0 for the pool's remaining items, the
// dollars and why. The run lists them for the user; Report 23S counts the categories.
struct IpicLeftOutDollars {
  Integer pool = 0;
  Integer row = 0;
  Double dollars = 0;
  String reason;
};

// A line of the data input sheet the Start took as the total of the category lines above it
// (no category code, its dollars theirs) and left out of the pools: its sheet row, its code
// cell as typed and its dollars as the Start's messages tell them ("$2,195,800.00"). Report 23
// names them, so that a user sees which lines were not counted.
struct IpicSheetTotalLine {
  Long row = 0;
  String code;
  String dollars;
};

// A code of the data input sheet that no line of the PPI category list holds, which the Start
// read as the listed code it begins with ("0110" as "01"): its sheet row, its code cell's text
// as the sheet shows it (blanks around it and an apostrophe that marks a text entry not shown:
// "'0110" is 0110) and the code taken. The run's messages and Report 23 name the code as typed.
struct IpicShortenedCode {
  Long row = 0;
  String typed;
  String code;
};

// A row of the data input sheet in the calculation input after the Start merged consecutive
// rows of one category into one row of it: the calculation input's row, the sheet row and
// that row's own FIFO dollars (its dollar cell's amount; 0 for a mark alone or no amount).
struct IpicMergedSheetRow {
  Long inputRow = 0;
  Long sheetRow = 0;
  Double dollars = 0;
};

// A line of the data input sheet the run took into a category row: its sheet row, the pool
// that holds its dollars (0 none; the pool the 5% test put the row in when that test forms the
// pools) and its FIFO dollars as the run read them (0 for a line of cost dollars or a mark
// alone). The run's messages name a category's dollars by the sheet rows that hold them.
struct IpicSheetLineDollars {
  Long sheetRow = 0;
  Integer pool = 0;
  long row = 0;
  Double dollars = 0;
};

// A category line of a retail and cost sheet with cost dollars but no retail dollars: its sheet
// row and code, the category row it was matched to, and its cost dollars.
struct IpicCostOnlyLine {
  Long row = 0;
  String code;
  long categoryRow = 0;
  Double cost = 0;
};

struct IpicState {
  // ---- Values of the run ----
  Integer IpicPoolCount = 0;
  Integer SavedPoolCount = 0;
  Integer FirstCategoryRow = 0;
  Integer CategoryRowIndex = 0;             // the last category row of the run
  Integer PpiCodesFound = 0;                 // 1 once the sheet scan met a PPI code
  Integer CodeWidth = 0;                     // 8, or 12 for "COMMCODE____" files
  Integer CurrentYearSlot = kIpicCurrentYearSlot;  // always 2
  Integer IndexTypeSlot = 0;                 // 2: CurrentYearIndexType governs the "Final" choice, else PriorYearIndexType
  Integer CurrentMonthMissing = 0;           // 2 when the month's label is not in its file
  Integer PriorMonthMissing = 0;
  Integer InflatorCurrentMonthMissing = 0;
  Integer InflatorPriorMonthMissing = 0;
  Integer IndexMonthNotFound = 0;            // 2: month missing, the file's year is the wanted one
  Integer IndexYearNotFound = 0;             // 2: month missing, the file is of another year
  Double TenPercentThreshold = 0;            // the current pool's 10% bar
  Integer IndexYear = 0;
  Integer PriorIndexYear = 0;
  Integer InflatorIndexYear = 0;
  Integer InflatorPriorIndexYear = 0;
  String IndexMonthLabel;
  String IndexFileName;
  String IndexFileYear;
  String IndexKindLabel;                     // "CPI" or "PPI"
  Integer NewCpiSeries = 0;
  Integer SheetHasPoolColumn = 0;
  Integer SheetPoolNumber = 0;
  Integer SecondDollarColumn = 0;
  Integer InputSheetNumber = 0;
  Single InflationFactor = 0;
  String InflationFactorText;
  String InflationRatesNote;
  Double GrandTotalFifo = 0;
  Double InputGrandTotal = 0;
  Double TotalPoolFifo = 0;
  Double TotalIpicDollars = 0;
  Double InflatorTotalIpicDollars = 0;
  Single AllPoolsInflation = 0;
  Integer MissingIndexNote = 0;              // 1 deflator, -1 inflator
  Integer MissingIndexInUse = 0;             // 1: a row counted in some pool has a missing mark
  Integer CostCompsApplied = 0;
  Integer CostCompsDeclined = 0;
  Integer RunPoolsDeclined = 0;              // 1: the user kept the company's pools over the run's automatic ones
  Integer CustomerCategoryList = 0;
  Integer PoolNumbersAssigned = 0;
  Integer Report26Kind = 0;                  // 0 none, 1 exception, 2 5% proof, 3 pro forma pools
  String SavedIndexMonth;                    // IndexMonth during the run
  String SavedPriorIndexMonth;               // PriorYearIndexMonth during the run
  // The inflator months (dual index) the run's index month choice replaced, put back after
  // the run with the index months (RestoreIndexMonths); empty when it replaced none.
  String SavedInflatorIndexMonth;
  String SavedInflatorPriorIndexMonth;
  String IpicPeriodLabel;
  Integer ProFormaIndexesLoaded = 0;
  Integer RecodedNoteRow = 0;
  Integer CpiDrugIndexState = 0;             // -1, 0 or 1
  // 1: a Start found CpiDrugIndexState at -1. Set there and never cleared while the program
  // runs (decided): once set, every later Start of the session recodes the old CPI drug
  // categories to the new ones when its index years call for the new codes.
  Integer CpiDrugStateFlag = 0;
  Integer CpiDrugReplacement = 0;
  Integer CpiDrugRecoding = 0;
  Integer CategoryLinesPresent = 0;
  Integer CategoryLinesUsed = 0;
  Integer noPages23 = 0;
  Integer Report23Rows = 0;
  Integer Report24Rows = 0;
  Integer Report24Pages = 0;
  String ChosenReportsFile;

  // ---- The PPI category list as the 10% method reads it, once per run ----
  // PpiCodeListRead: 0 not read yet in this run, 1 read, -1 it could not be opened or read
  // (the opener's message has been shown). ForgetPpiCodeList sets it back to 0.
  Integer PpiCodeListRead = 0;
  Integer PpiCodeListWidth = 0;              // CodeWidth of the list's header
  std::vector<String> PpiCodeListLines;      // the lines before the discontinued section

  // ---- The sheet's total lines the last Start passed, in row order (none before a scan) ----
  std::vector<IpicSheetTotalLine> SheetTotalLines;
  // ---- The sheet's codes the last Start read as a shorter listed code, in row order ----
  std::vector<IpicShortenedCode> ShortenedSheetCodes;
  // ---- The sheet row of every row of the calculation input, in row order, when the last
  // Start merged consecutive rows of one category (empty when it merged none: each row of the
  // calculation input is then the sheet row of that number) ----
  std::vector<IpicMergedSheetRow> MergedSheetRows;

  // ---- The sheet lines the run took into its category rows, in sheet order ----
  std::vector<IpicSheetLineDollars> SheetLineDollars;

  // ---- The run's category lines with cost dollars but no retail dollars, in sheet order ----
  std::vector<IpicCostOnlyLine> CostOnlySheetLines;

  // ---- Failures of the run's steps, in the order they happened ----
  std::vector<IpicRunError> IpicRunErrors;

  // ---- Dollars left out of the pool indexes by the run, in the order the pools met them ----
  std::vector<IpicLeftOutDollars> IpicLeftOut;

  // ---- Per-pool arrays ----
  BArray<Integer> PoolInRun;                          // pools
  BArray<Integer> PoolMaxLevel{0, kMaxIpicPools};     // deepest CategoryLevel of a pool's rows
  BArray<Double> PoolFifoTotal{0, kMaxIpicPools};
  BArray<Double> PoolSecondFifoTotal{0, kMaxIpicPools};
  BArray<Integer> SheetPoolUsed{0, kMaxIpicPools};
  BArray<Double> PoolIndexCategoryTotal{0, kMaxIpicPools};
  BArray2<Single> PoolIpicIndex{1, 2, 0, kMaxIpicPools};          // [year slot, pool]
  BArray2<Single> InflatorPoolIpicIndex{1, 2, 0, kMaxIpicPools};  // [year slot, pool]
  BArray<Double> PoolIndexFifo;
  BArray<Double> InflatorPoolIndexFifo;
  BArray<Double> PoolWeightSum;
  BArray<Double> InflatorPoolWeightSum;
  BArray<Double> PoolWeightedRelative;
  BArray<Double> InflatorPoolWeightedRelative;
  BArray<Double> PoolIpicDollars;
  BArray<Double> InflatorPoolIpicDollars;
  BArray2<Double> ProFormaCumIndex{1, 2, 0, kMaxIpicPools};

  // Sizes the tables over pools that keep their values for the whole run (PoolMaxLevel,
  // PoolFifoTotal, PoolSecondFifoTotal, SheetPoolUsed, PoolIndexCategoryTotal,
  // PoolIpicIndex and its twin, ProFormaCumIndex) to 0..pools, at least the settings
  // file's 100 pools; all elements 0.
  void SizeIpicPoolTables(long poolCount);

  // ---- Per-category-row arrays ----
  BArray<String> CategoryCode;
  BArray<String> CategoryName;
  BArray<Integer> CategoryLevel;
  BArray<Integer> CategoryListNumber;                 // 0 marks a heading line
  BArray<Single> CategoryWeight;                      // from one row before the first
  BArray2<Single> CategoryIndex;                      // [year slot, row]
  BArray2<Single> InflatorCategoryIndex;              // [year slot, row]
  BArray2<Integer> CategoryIndexFlags;                // [1..5, row]
  BArray<String> MissingIndexMarks;                   // "T" this year, "P" prior year
  BArray<String> InflatorMissingIndexMarks;
  BArray<String> SubstituteCode;
  BArray<String> InflatorSubstituteCode;
  BArray<String> RowRecoding;
  BArray<Integer> PpiGroupPresent{0, kPpiGroupCount};
  BArray<Double> GeneralCategoryTotals;               // 0..8 or 0..PPI group count
  BArray<Integer> GeneralCategoryCounts;              // 0..8 or 0..15
  BArray<String> CategoryCodeLines{0, 10};
  BArray<String> CategoryNameLines{0, 10};
  BArray<Integer> RunFlags{0, 20};
  // Rows whose code Report 23 marked with "]" (shown after the code in the later pools of
  // Report 23 and in Report 24; comparisons of codes use the code without it). Sized by
  // BuildReport23.
  BArray<Integer> BracketMarkedRow;

  // ---- Per-row-and-pool arrays [pool, row] (first bound 0 where any pool) ----
  // (p, r): 0 row r is not used in pool p, 1 used, 2 used with a sub-category missing;
  // (0, r) not 0: the row is used by the run. Readers test "not 0" or "above 0".
  BArray2<Integer> RowInPool;
  BArray2<Integer> RowPresentInPool;
  BArray2<Integer> RowCompanyPool;
  BArray2<Double> LineFifo;
  BArray2<Double> LineSecondFifo;
  BArray2<Double> RolledUpFifo;
  BArray2<Double> InflatorRolledUpFifo;
  BArray2<String> RollUpMarks;                        // "$" = rolled up
  BArray2<Integer> RowIndexUse;
  BArray2<Integer> RowTenPctState;
  BArray2<Integer> RowTenPctFlag;
  BArray2<Integer> TenPctMarkA;
  BArray2<Integer> TenPctMarkB;
  BArray2<Double> LineWeightSum;
  BArray2<Double> InflatorLineWeightSum;
  BArray2<Double> LineWeightedRelative;
  BArray2<Double> InflatorLineWeightedRelative;
  BArray2<Double> LineIndexFifo;
  BArray2<Double> InflatorLineIndexFifo;
  BArray3<Single> PoolCategoryIndex;                  // [pool, year slot, row]

  // ---- Report tables [row, column], every cell a String ----
  BArray2<String> InputSheet;                         // the data input sheet of the run
  IpicReportTable Report23STable;
  IpicReportTable Report23Table;
  IpicReportTable Report23SITable;
  IpicReportTable Report23ITable;
  IpicReportTable Report24Table;
  IpicReportTable Report24ITable;

  // ---- Reassigned and recoded categories (Report 25): 1..Report25RowCount ----
  Integer Report25RowCount = 0;
  BArray<String> DiscontinuedCode;
  BArray<String> DiscontinuedName;
  BArray<String> DiscontinuedDate;
  BArray<String> ReplacementCategoryCode;
  BArray<String> ReplacementCategoryName;
  BArray<Double> ReassignedFifo;
  BArray2<String> ReplacementChoiceCode;              // [row, 1..10]
  BArray2<String> ReplacementChoiceName;              // [row, 1..10]
  BArray<Integer> ManualReassignment;
  BArray<Integer> ReassignmentBlocked;
  BArray<String> RecodedCode{0, kMaxRecodedCategories};
  BArray<String> RecodedNewCode{0, kMaxRecodedCategories};
  BArray<String> RecodedDate{0, kMaxRecodedCategories};
  BArray<Single> RecodedIndexCurrent{0, kMaxRecodedCategories};
  BArray<Single> RecodedIndexPrior{0, kMaxRecodedCategories};
  BArray<Single> RecodedWeight{0, kMaxRecodedCategories};
  BArray<Integer> RecodedRowFlag{0, kMaxRecodedCategories};

  // ---- Index-file state (IPIC menu and index-file checks) ----
  BArray<String> IndexFileList;                       // re-dimensioned 0..200 by every survey
  Integer DownloadAttempt = 0;
  Integer IndexFilesUpdated = 0;
  String PriorCalendarYear;
  String HistoryFilesFolder;
  Integer InetState = 0;
  Integer PpiHistoryState = 0;
  Integer CpiHistoryState = 0;
  Integer FinalPpiFilesFound = 0;
  Integer ShowPrelimAndFinalCaption = 0;
  Integer PpiFilesFound = 0;
  // 1 once a type (0 CPI, 1 PPI) has been downloaded since the main menu's IPIC button; a
  // type is downloaded at most once between two presses.
  BArray<Integer> IndexTypeDownloaded{0, 1};

  // ---- IPIC data input screen ----
  BArray<Integer> SheetDateParts{0, 3};               // month, day, year
  BArray<Integer> PeriodDateParts{0, 3};
  Integer CloseDataScreenOnActivate = 0;

  // Whether the run gave the pool an IPIC index (its current index above 0); a pool without
  // one gets no LIFO figures and is never closed with an index of 0.
  bool PoolHasIpicIndex(long pool) const;
  // Whether some pool of the run has an IPIC index (false when the run has no pool).
  bool RunHasPoolIndex() const;
};

}  // namespace tw
