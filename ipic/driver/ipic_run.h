// The IPIC calculation run: from the data input sheet, the IPIC settings and the BLS
// reference files to the pools' indexes and the Report 23S, 23 and 24 tables.
//
// RunIpicCalculation runs fifteen phases in a fixed order over one run context. A phase
// that ends the run early has shown its message, left the run's status in g.IpicStatus
// (-1 abandoned, -2 pool numbers needed, -3 a BLS file missing, -4 sheet lines to correct
// on the data input screen) and returns false; no later
// phase runs. Every run starts with IpicStatus IpicRunNoEarlyEnd, which a completed run
// keeps; g.IpicYear stays the year the caller set however the run ends.
//
// Everything the run shows or moves outside the shared state goes through its host, the
// installed RunHooks (ipic/computations/run_hooks.h): the meter, message boxes, the custom
// message box, closing the data input screen and the reports window, showing the IPIC
// menu. Long loops let the host repaint (RunHooks::Pump).
//
// A runtime error no step handles ends the run (not the program): the error's text and
// the request to report it are shown, ErrorFlag is 1, the data input screen closes and the
// status is -1. A failure a category step recorded (g.IpicRunErrors) ends the run with a
// message naming the step, pool and row: -1 before Report 23S is built (-3 when a BLS
// file was missing), -3 from then on (Report 24's builder shows its own message). Every
// early end puts back the settings the run changed for itself (CostComplementsRequired, IndexMonth, PriorYearIndexMonth)
// and the company's pool count.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/files/file_result.h"
#include "core/state/report_options_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

class RunHooks;

enum class IpicRunPhase : int {
  PrepareRun = 1,
  ScanInputSheet,
  LoadCategoryList,
  LoadCategoryNames,
  CheckPoolNumbers,
  AssignPools,
  CheckPresence,
  LoadBlsWeights,
  LoadIndexes,
  PrepareResults,
  ComputePoolIndexes,
  BuildSummary,
  BuildDetails,
};

// The settings as they stood when the run began.
struct IpicSettingsAtStart {
  std::optional<IpicSettings> Settings;  // none until the run keeps them
  BArray<Integer> TenPercentPools;
  BArray2<Integer> CategoryPoolNumber;
};

struct IpicRunContext;
using IpicRunStep = std::function<bool(IpicRunContext&)>;

// The values that pass from one phase of a run to the next; one per run, discarded when
// the run returns.
struct IpicRunContext {
  Integer FirstSheetRow = 0;              // first sheet row holding a PPI or CPI code
  std::vector<String> SheetPpiCodes;      // PPI run: 1..n the listed sheet codes (0 empty)
  std::vector<Double> SheetPpiAmounts;    // their FIFO $; -1 "*"/"#", -2 "X"
  Integer CurrentSlot = 2;                // the current-year slot of the index tables
  Integer CategoryLineCount = 0;          // code lines of the PPI category list
  std::optional<std::vector<String>> CategoryListLines;  // the category list, read once a run
  Integer SavedIndexYear = 0;             // IndexYear before the index month choice
  Integer FirstRunPool = 0;               // first pool of the run's pool loops
  std::vector<String> DiscontinuedCodes;  // 1..n (0 empty) after "DISCONTIN"
  std::vector<Integer> DiscontinuedUsed;  // twin: 1 when the sheet uses the code
  std::vector<String> PpiCodeList;        // 1..n the tree's codes the run needs, else ""
  Integer PpiCodeCount = 0;
  Integer CodeListMode = 0;               // 1 while the index reader reads the code list
  Integer MaxCategoryLevel = 0;           // deepest level of the PPI rows
  Integer InflatorPass = 0;               // 1 while the index reader reads inflator months
  BArray2<Single> RawCategoryIndex;       // PPI values as read, before the range check
  BArray2<Single> InflatorRawCategoryIndex;
  Integer LastRecodedEntry = 0;
  Double LineIpicDollars = 0;
  Double InflatorLineIpicDollars = 0;
  Double PoolIpicDollarSum = 0;
  Double InflatorPoolIpicDollarSum = 0;
  Double PoolUsedFifoSum = 0;
  Double InflatorPoolUsedFifoSum = 0;
  Integer Report24ColumnCount = 0;
  Integer FoundMonthNumber = 0;           // MonthNumberFromName's result, kept between calls
  Integer DamagedLinesFound = 0;          // damaged pre-2000 PPI lines met (the first is shown)
  String DamagedLineCode;                 // the code of the last damaged line of 12 characters or more
  std::vector<String> LeftOutLines;       // lines the pool loop left out of their pool's index

  // The company's pool count as the run found it (before automatic pooling zeroes it).
  Integer CompanyPoolCount = 0;
  // The category rows with FIFO dollars that the sheet's POOL column, its pool number or the
  // pool number table put into each pool, before an automatic pooling places them anew.
  std::map<Integer, std::set<long>> SheetPoolRows;
  // A line with a second amount and no FIFO dollars counts as holding FIFO dollars through a
  // token amount of 0.001 (".001" written in a PPI sheet's cell, 0.001 put in its own pool's
  // line): the sheet rows given the cell, and the tokens each (pool, category row) line holds,
  // which the pools' FIFO totals leave out.
  std::set<long> PlaceholderSheetRows;
  std::map<std::pair<Integer, long>, Double> PlaceholderFifo;
  IpicSettingsAtStart SettingsAtStart;
  // How many failures g.IpicRunErrors held when the run began.
  std::size_t ErrorsAtStart = 0;
  bool Report23SBuilt = false;
  // The user turned automatic pooling on during the run: the settings file (as at the
  // run's start, with pooling on) is still to be written.
  bool PoolingSettingsPending = false;
  // The 5% pooling test formed the run's pools (and filled the pool number table's empty
  // entries in memory).
  bool PoolingTestRan = false;
  // The user was told that an index file could not be looked for in a folder of the search
  // order (TellIndexFilesPassedOver): once a run.
  bool IndexFilesPassedOverTold = false;

  // Steps taken from elsewhere: the index file reader, the index phase, the pool loop and
  // the detail report builders. Empty ones use the program's own; tests replace them.
  IpicRunStep OpenIndexFile;
  IpicRunStep LoadIndexes;
  IpicRunStep ComputePoolIndexes;
  std::function<void()> BuildReport23;
  std::function<void()> BuildReport24;
};

// The run as the data input screen's Start button calls it.
void RunIpicCalculation();
// The same over a context the caller prepared (its steps); the context is reset to a
// fresh run first except for the steps.
void RunIpicCalculation(IpicRunContext& run);

// The phases, in order. Each returns false when the run has ended.
bool PrepareRun(IpicRunContext& run);
bool ScanInputSheet(IpicRunContext& run);
bool LoadCategoryList(IpicRunContext& run);
bool LoadCategoryNames(IpicRunContext& run);
// The category list's lines (catname.cpi or catname.ppi), read from disk once a run;
// false when the opener could not open it (its message has been shown, the run ends -3).
bool ReadCategoryList(IpicRunContext& run, std::vector<String>& lines);
bool CheckPoolNumbers(IpicRunContext& run);
bool AssignPools(IpicRunContext& run);
bool CheckPresence(IpicRunContext& run);
bool LoadBlsWeights(IpicRunContext& run);
bool LoadIndexes(IpicRunContext& run);          // ipic_run_load_indexes.cpp
bool PrepareResults(IpicRunContext& run);
bool ComputePoolIndexes(IpicRunContext& run);   // ipic_run_pool_indexes.cpp
bool BuildSummary(IpicRunContext& run);
bool BuildDetails(IpicRunContext& run);
// With the block of cumulative and current indexes the reports show (the cumulative index
// option or the 100% factor, a history, the next period to close, no automatic pool
// numbers): each pool's column 10 of the block replaces its current index (and, for the
// inflator twin, its layer pricing index) in the LIFO inputs, so the file the run saves
// holds the indexes the reports show (ipic/computations/index_block.h).
bool HandOverIndexBlock(IpicRunContext& run);
// After the reports are built: the run's files written as one change of the company (one
// CompanyTransaction): the period's LIFO inputs file and the setup naming it (a run of the
// next period to close in which some pool has an index) and, when the user turned automatic
// pooling on during the run, the IPIC settings file. A run in which no pool has an index
// writes no inputs file. A run whose pools the automatic pooling formed first asks whether
// the company keeps them (SaveAutomaticPooling): Yes saves the pools, their names, the
// settings with automatic pooling off and the inputs as that one change; No saves nothing
// of the run (RunSavesNothing) and says what the period's close then takes. A failed save
// ends the run (-3).
bool SaveRunFiles(IpicRunContext& run);  // ipic_run_results.cpp
// The IPIC settings file as at the run's start with automatic pooling on (`automatic` 1) or
// off (0, the pools kept as the company's) (ipic_run_assign_pools.cpp); a failure has been
// shown.
FileResult WritePoolingSettings(IpicRunContext& run, Integer automatic = 1);
// What the close of the period under way takes after a run that saved nothing, in words:
// the inputs file saved before, named, or that no inputs file is saved for the period.
String CloseAfterRunSavedNothing();

// Internal routines.
// The month number 1..12 whose three-letter name occurs in the text (the last that does);
// run.FoundMonthNumber keeps the previous result when none does. True when one matched.
bool MonthNumberFromName(IpicRunContext& run, const String& text);
// Decides the index months and files; false when the user cancelled (the run has ended).
bool SelectIndexFiles(IpicRunContext& run);
// Finds, reads and closes one index file as the run context and g.IndexMonthLabel,
// g.IndexFileYear, g.IndexTypeSlot say (ipic_run_index_files.cpp); false when the file is
// missing (the message has been shown, the status is -3: the run has ended).
bool OpenIndexFile(IpicRunContext& run);
// The PPI code tree of the category list's second half (run inside LoadCategoryList).
bool BuildPpiCodeTree(IpicRunContext& run);
// The two PPI roll-up passes of the summary.
void AdjustPpiRollUps(IpicRunContext& run);

// The category rows from the category list's lines (LoadCategoryNames' reading).
void FillCpiCategoryRows(IpicRunContext& run, const std::vector<String>& lines);
void FillPpiCategoryRows(IpicRunContext& run, const std::vector<String>& lines);

// Ends the run early: the status, the screens (data input screen closed, reports window
// closed, IPIC menu maximised as asked) and the settings the run changed put back.
struct EarlyEndScreens {
  bool closeDataScreen = false;
  bool unloadReports = false;
  bool showMenu = false;
};
bool EndRun(IpicRunContext& run, Integer status, EarlyEndScreens screens = {});

// The line breaks of the run's messages: line feed then carriage return, and carriage
// return then line feed for the pool number consistency message.
inline const String kRunBreak = "\n\r";
inline const String kRunCrLf = "\r\n";

// The title of the message that stops a run whose sheet puts dollars into a pool the
// company does not have.
inline constexpr const char* kNoCompanyPoolTitle = "POOLS THE COMPANY DOES NOT HAVE";
// The title of the message after a run whose sheet has no line with FIFO dollars.
inline constexpr const char* kNoPoolTitle = "NO POOL WITH FIFO DOLLARS";
// The title of the message naming the lines with cost dollars but no retail dollars.
inline constexpr const char* kCostOnlyLinesTitle = "IPIC LINES WITH COST BUT NO RETAIL";

}  // namespace tw
