// Report options, printing and export, report grid state, company search and
// consolidation lists, last year's IPIC reports workbook, and the IPIC settings and run
// values that more than one part of the program reads.
#pragma once

#include "core/state/fixed_string.h"
#include "core/state/program_state.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"

namespace tw {

// Values of ReportSelector before a history report.
enum HistoryReportMode : Integer {
  HistoryReport16 = 1,
  HistoryReport16Unicap = 2,
  HistoryReport17 = 3,
  HistoryReport16a = 4,
  HistoryEdit = 5,
};

// How the IPIC calculation ended early, left in IpicStatus (the reports window's abandoned
// load leaves IpicRunAbandoned too).
enum IpicRunStatus : Integer {
  IpicRunNoEarlyEnd = 0,
  IpicRunAbandoned = -1,
  IpicRunPoolNumbersNeeded = -2,
  IpicRunReferenceFileMissing = -3,
  // The run stopped on data sheet lines the user is to correct: the data input screen stays
  // open with the sheet as typed.
  IpicRunSheetToCorrect = -4,
};

inline constexpr Integer kIpicOptCount = 24;   // IpicOpt 0..24
inline constexpr Integer kIpicTextCount = 22;  // S 0..22
inline constexpr Integer kGeneralCategoryCount = 15;

// The company's IPIC options and texts, by name. The settings file (ipicinfw.dat) lays them
// out as two numbered rows, options 0..24 and texts 0..22; only its reader and writer see
// the numbers (IpicSettingsFileLayout, core/files/ipic_info.h), so a slot read anywhere
// else by number does not compile. A run that keeps the settings of its start holds a
// whole copy (IpicSettings is copied and swapped as one value).
class IpicSettings {
 public:
  String& IpicCompanyName() { return texts_(1); }  // company name of the IPIC run
  String& IpicCompanyFolder() { return texts_(3); }  // company folder of the IPIC run
  String& YearEndMonth() { return texts_(5); }  // month of the company year-end
  String& IndexMonth() { return texts_(6); }  // index month
  String& PriorYearIndexMonth() { return texts_(7); }  // prior-year index month
  String& InflationFactorPercent() { return texts_(8); }  // inflation factor percentage applied ("80%", "100%")
  String& LastIpicDataFile() { return texts_(9); }  // last IPIC data file saved
  String& TenPercentTestTotal() { return texts_(10); }  // total inventory dollars for the 10% test
  // Name of the data sheet of the IPIC data workbook ("" for a workbook of one sheet).
  String& IpicDataSheetName() { return texts_(11); }
  String& InflatorIndexMonth() { return texts_(12); }  // inflator index month
  String& InflatorPriorYearIndexMonth() { return texts_(13); }  // inflator prior-year index month
  String& CurrentYearIndexType() { return texts_(14); }  // current-year index type (PRELIM/FINAL)
  String& PriorYearIndexType() { return texts_(15); }  // prior-year index type
  // What the IPIC settings screen put aside while the next run uses its one-run choices:
  // the index month, the prior-year index month and the BLS weights option's code ("1"
  // off, "2" on over pool totals, "3" on over the total inventory); "" when nothing is
  // put aside. A settings file read leaves them as they are.
  String& PutAsideIndexMonth() { return texts_(19); }
  String& PutAsidePriorYearIndexMonth() { return texts_(20); }
  String& PutAsideBlsWeightsCode() { return texts_(21); }

  Integer& BlsWeightsPoolTotal() { return options_(2); }  // BLS weights on pool totals (1) or total inventory (0)
  Integer& RecentBlsWeights() { return options_(3); }  // most recent year's BLS weights
  Integer& MinimumCategoryLines() { return options_(4); }  // print the minimum of category lines
  Integer& AutoPoolNumbers() { return options_(5); }  // automatic pool numbers for planning
  Integer& CostComplementsRequired() { return options_(6); }  // cost complements required
  Integer& PoolCostCompsAfterIndex() { return options_(8); }  // pool cost complements applied after the index calculation
  Integer& CostLifoButRetail() { return options_(9); }  // cost LIFO but retail
  Integer& YearEndMonthNumber() { return options_(10); }  // month number of the year-end (1..12)
  Integer& IpicFirstYear() { return options_(11); }  // first year the IPIC run computes
  Integer& BlsWeightsYear() { return options_(12); }  // BLS weights year the run wants
  // The year whose BLS weights were used when the weights file has no column for the
  // wanted year (0: the wanted year's were used); the reports name it when above 0.
  Integer& SubstituteBlsWeightsYear() { return options_(13); }
  Integer& UnroundedForIpic() { return options_(14); }  // unrounded dollars used for the IPIC calculation
  Integer& Multiply80PercentCumulative() { return options_(15); }  // multiply 80% times the cumulative index
  Integer& IpicDataSheetNumber() { return options_(16); }  // number of the data sheet (1 for one sheet)
  Integer& HarmonicMean() { return options_(17); }  // weighted harmonic mean
  Integer& IncludePpiMissingIndexes() { return options_(18); }  // PPI missing indexes replaced (0: excluded)
  // Not 0: Report 23's passes keep a pool's category lines that have no dollars. Nothing
  // sets it; every settings read leaves it 0.
  Integer& KeepLinesWithoutDollars() { return options_(19); }
  // The regulations note the reports window wrote at the bottom of Report 23S, for the
  // data screen's warning: 0 none, 1 old regs. methods for a new regs. period, 2 new regs.
  // methods for an old regs. period.
  Integer& RegsMethodWarning() { return options_(20); }
  // Not 0: the run keeps the LIFO cost complements as entered instead of taking the FIFO
  // ones (or 1 for unit cost pools). Nothing sets it; every settings read leaves it 0.
  Integer& KeepLifoCostComplements() { return options_(21); }
  Integer& HybridPooling() { return options_(22); }  // hybrid IPIC pooling method
  Integer& FivePercentTest() { return options_(23); }  // IPIC pooling method 5% test
  Integer& UseSpread8ForXls() { return options_(24); }  // Spread 8 writes the .xls file

 private:
  friend struct IpicSettingsFileLayout;
  BArray<Integer> options_{0, kIpicOptCount};
  BArray<String> texts_{0, kIpicTextCount};
};

// The IPIC settings screen's choices "for the next calculation only": the index months and
// the 10% option the next run uses in place of the company's own (PutAsideIndexMonth,
// PutAsidePriorYearIndexMonth and PutAsideBlsWeightsCode name what they replace). They live
// here only, never in the settings file: while they are pending in the company folder
// `folder`, the file's writer writes the company's own values in their place and its reader
// puts them back over what it read (core/files/ipic_info.h), so the file holds the company's
// saved settings however the program ends.
struct IpicNextCalculationSettings {
  String folder;                     // the company folder they were chosen in; "" none pending
  bool indexMonth = false;           // IndexMonth replaced: the company's own, the next run's
  String ownIndexMonth, nextIndexMonth;
  bool priorYearIndexMonth = false;  // PriorYearIndexMonth replaced
  String ownPriorYearIndexMonth, nextPriorYearIndexMonth;
  bool tenPercentOption = false;     // TenPercentPools and BlsWeightsPoolTotal kept as they were
  BArray<Integer> ownTenPercentPools{0, 0};
  Integer ownBlsWeightsPoolTotal = 0;
  BArray<Integer> nextTenPercentPools{0, 0};
  Integer nextBlsWeightsPoolTotal = 0;

  // Pending for the company whose folder is `companyFolder`.
  bool PendingIn(const String& companyFolder) const { return !folder.empty() && folder == companyFolder; }
};

struct ReportOptionsState : IpicSettings {
  // ---- Report selection and options ----
  Integer ReportSelector = 0;         // HistoryReportMode
  FixedString<1> WithUnicap;          // "T" with UNICAP, else a blank
  Integer Report18UnicapFlag = 0;
  Integer SelectedPeriod = 0;         // 0 = the last closed period
  Integer Report15SelectedPeriod = 0;
  Integer PeriodOverride = 0;         // 0 = last closed period; n = report for period n
  Integer RebaseMode = 0;
  Integer ExcludeFifoPools = 0;       // 1 = pools named "~..." are left out
  Integer NoHistoryFileFlag = 0;      // never cleared
  Integer RateTableRequest = 0;       // 16, 15 UNICAP rates; 3 pool cost complements
  String RateTableFile;
  // Why the last load of the UNICAP rates refused their workbook ("" when it did not): the
  // With-UNICAP report that was to take them is not built, rather than built from the rates
  // the table held before.
  String UnicapRatesRefusal;
  Integer ReportZoom = 0;
  Integer PreviousZoom = 0;

  // ---- Printing and export ----
  Integer AutoPrintMode = 0;
  Single SkipPrintDialog = 0;         // readers compare with exactly 1.0
  String ReportFilePrefix;
  Integer PrintDataPath = 0;
  Integer ReportDateOffsetDays = 0;
  Integer SavingAsExcel = 0;
  String SaveAsFileName;
  Integer Report18aTrimSheets = 0;
  Integer ShadePattern = 0;           // report screens set 2, white, &HFFFF80 before a fill
  Long ShadeForeColor = 0;
  Long ShadeBackColor = 0;

  // ---- Report grid state (report and input screens, between their handlers) ----
  Long ReportGridRow = 0;
  Long ReportGridCol = 0;
  Integer GridPoolNumber = 0;
  Integer CalcSheetNumber = 0;
  BArray<Integer> SheetHasNewHistory{0, 0};  // per sheet; re-dimensioned by the report loads
  BArray<Integer> SheetLastColumn{0, 0};     // per sheet: last used column
  BArray<Integer> SheetLastRow{0, 0};        // per sheet: last row to print (Report 16 build)
  Integer LastActiveSheet = 0;
  Integer AltDisplay = 0;
  Integer DataModified = 0;           // 1 changed, 0 read/saved, -1 after Screen 3's Open
  BArray<Long> ActiveCell{0, 3};      // previous row, row, column of the active cell
  Integer Screen3Loaded = 0;

  // ---- Company search and consolidation ----
  BArray<String> HoldFoundFiles{0, kMaxFoundCompanies};
  BArray<String> HoldFoundPath{0, kMaxFoundCompanies};
  BArray<String> CompanyListName{0, kMaxFoundCompanies};
  BArray<String> CompanyListPeriod{0, kMaxFoundCompanies};
  // Why a found company's setup file cannot be read ("" when it can): the company is
  // listed as damaged, and opening it shows this message.
  BArray<String> CompanyListProblem{0, kMaxFoundCompanies};
  BArray<String> ConsolCompanyPaths{0, kMaxConsolCompanies};
  BArray<Integer> ConsolPeriodIndex{0, kMaxConsolCompanies};
  Integer ConsolidatedReport19 = 0;
  BArray<String> ConsolSavedCompany{0, 2};  // 1 folder, 2 RetailOrCost as text
  String ConsolLastCompanyPath;       // folder of the last listed company (period screen)
  String ConsolDataFolder;            // the folder above it, with its trailing "\"
  Integer ConsolReportPeriod = 0;     // the period the consolidation build reports for a company
  // Per listed company (1 on): 1 when it rounds to thousands; element 0: 0 none, 1 all, 2 some.
  BArray<Integer> ConsolRoundingFlags{0, kMaxConsolCompanies + 1};
  String ConsolidationListPath;       // the saved list workbook found (never cleared)

  // ---- Last year's IPIC reports workbook ----
  String IpicReportsFile;
  String HoldXLPFound;
  Double HoldXLPReserveAmt = 0;
  Double HoldGTReserve = 0;
  String HoldXLPMonth;
  String HoldApprMonth;
  Single LastYearReportsFound = 0;

  // ---- IPIC settings and run values (the options and texts: IpicSettings above) ----
  BArray<Integer> TenPercentPools{0, kMaxIpicPools};   // element 0 the mode 0/1/2
  BArray2<Integer> CategoryPoolNumber{0, 2, 1, kGeneralCategoryCount};  // [table, category]
  BArray<Double> IpicCategoryValue{0, kGeneralCategoryCount};
  BArray<String> IpicPoolName{0, kMaxIpicPools};
  BArray2<Integer> IpicRowPool;        // [pool, row]; sized by the IPIC run, emptied by every company read
  Integer UseSpread8 = 0;
  Integer DisableWebDownloads = 0;
  Integer DisablePpiReassignment = 0;
  Integer Report26Enabled = 0;
  String SavedIpicDataFile;
  IpicNextCalculationSettings IpicNextCalculation;
  // The year of the IPIC calculation: the run's (the data input screen's Start), or the one
  // the main menu, the IPIC menu and the year-end projection work out from the last closed
  // period. 0 while a saved reports workbook is viewed.
  Integer IpicYear = 0;
  Integer IpicStatus = IpicRunNoEarlyEnd;  // IpicRunStatus
  // 1: the IPIC reports window shows a saved reports workbook (the menus' view buttons);
  // 0: it renders the reports of the run that has just finished.
  Integer IpicRunViewOnly = 0;
  // 1: Screen 3's last load gave up (a cancelled file dialog, a declined new pool, a pool
  // without layer history, an error); its opener unloads the screen again.
  Integer Screen3LoadGaveUp = 0;
  // 1: the user declined to create the pool cost complements file; the IPIC menu unloads
  // that screen again.
  Integer PoolCCDeclined = 0;
  // 1 while a builder writes its own sheet (Report 16's and Report 15's, the company
  // setup's periods sheet): the grid's edit events are then no edits of the user. Set
  // through BuilderWritesScope (core/state/shared_state.h).
  Integer BuilderWriting = 0;
  Integer IpicPeriod = 0;
  String IpicPeriodName;
  String IpicPeriodTitle;
  Integer CpiInUse = 0;
  Integer PpiInUse = 0;
  Integer OpenDataFileInExcel = 0;
  Integer DISDontAutoLoadOption = 0;
  Integer Use23ForProj = 0;
  Integer HoldIpicButton = 0;
  // 1 when the user chose more than 12 months of inflation at the IPIC menu's index-month
  // question: the calculation takes the prior-year index year one year earlier and clears it.
  Integer MoreThan12MonthsInflation = 0;
  Integer AutoDownloadOff = 0;
  BArray<Integer> StaleIndexFileCount{0, 1};  // [0] CPI, [1] PPI
  BArray2<String> IndexFolderTable{-1, 2, -1, 2};

  // ---- Re-sizing (every element 0 or empty) ----
  void ResizeSheetArrays(long sheetCount);         // the three per-sheet arrays to 0..sheetCount
  void ResizeTenPercentPools(long poolCount);      // 0..poolCount (the IPIC settings screen)
  // 0..15, or 0..poolCount when the company has more pools (the run reads it by pool).
  void ResizeIpicCategoryValue(long poolCount = 0);
  void ClearIpicRowPool();                         // emptied by every company read
};

}  // namespace tw
