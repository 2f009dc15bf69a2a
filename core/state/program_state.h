// The open company and the running program: company setup, period table, pool table,
// folders and files, program flags and messages, the company setup screen's own two
// values and the options-file switches. One instance lives in the process-wide shared
// state (`tw::g`, shared_state.h); every screen and procedure reads and writes it there.
//
// Conventions: numbers start at 0 and texts empty unless a member says otherwise; flags
// are Integers holding 0 or 1; arrays carry their inclusive bounds (index outside raises
// error 9). Arrays over pools are indexed by the pool number 1..kMaxPools, arrays over
// periods by the period number 1..kMaxPeriods (element 0 unused where so noted).
#pragma once

#include <map>
#include <vector>

#include "core/state/fixed_string.h"
#include "platform/basic/barray.h"
#include "platform/basic/types.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/path.h"

namespace tw {

// ---- Limits of the data model -------------------------------------------------------
inline constexpr Integer kMaxPools = 150;           // pool numbers 1..150
inline constexpr Integer kMaxPeriods = 100;         // period numbers 1..100
inline constexpr Integer kHistoryPeriodMargin = 10; // per-period arrays run 0..PeriodsClosed + 10
inline constexpr Integer kMaxDataFolders = 60;      // remembered data folders 1..60
inline constexpr Integer kFirstFiscalYear = 1937;   // bounds of YearPeriod
inline constexpr Integer kLastFiscalYear = 2100;
inline constexpr Integer kMaxDoubleCalcYears = 10;  // DoubleCalcYears 1..10
inline constexpr Integer kMaxNoCalcYears = 3;       // NoCalcYears 1..3
inline constexpr Integer kMaxFoundCompanies = 1500; // company search lists 0..1500
inline constexpr Integer kMaxConsolCompanies = 200; // consolidation lists 0..200
inline constexpr Integer kMaxIpicPools = 100;       // IPIC per-pool tables 0..100
inline constexpr Integer kPoolBaseYearTextLength = 9;

// SaveFileType / ReadFileType values of the workbook grid component.
inline constexpr Integer kFileTypeExcel95 = 4;
inline constexpr Integer kFileTypeDefault = 11;

inline constexpr const char* kProgramVersion = "5.4.14";

// ---- Enumerations of the company setup -----------------------------------------------
// Stored as Integers in the shared state; a stored LayerPricing of 0 is read as 1.
enum LayerPricing : Integer {
  SingleIndex = 1,       // layer priced at the period's own cumulative index
  DualPriorYearEnd = 2,  // dual index: prior period's cumulative index
  DualAverage = 3,       // dual index: average of prior and current cumulative index
  DualCustom = 4,        // dual index with custom layer prices (Screen21Data)
  DualIndex = 5,         // dual index: prior cumulative index x separate layer pricing index
};

enum UnicapRates : Integer {
  UnicapNone = 0,           // no UNICAP costs
  UnicapOneRate = 1,        // one rate per period for all pools (PeriodUnicapRate)
  UnicapMultipleRates = 2,  // rates per period and pool (PoolUnicapRate)
};

enum ValuationBasis : Integer {
  RetailMethod = 1,  // retail LIFO with LIFO and FIFO cost complements
  CostMethod = 2,    // cost LIFO: cost complements are 1.0
};

struct ProgramState {
  // ---- Company setup (company setup file) ----
  String CompanyName;
  Integer PeriodsClosed = 0;           // number (and period number) of the last closed period
  Integer LastFiscalYear = 0;          // older setup files' "LAST FISCAL YEAR"
  Integer LayerPricingMethod = 0;      // LayerPricing 1..5
  Integer UnicapMode = 0;              // UnicapRates 0..2
  Integer RetailOrCost = 0;            // ValuationBasis: 1 retail, 2 cost
  Integer RoundToThousands = 0;        // -3 when balances are in thousands, else 0
  Integer IndexRoundingPrecision = 0;  // decimals of cumulative indexes, 0 = not rounded
  Integer NegativeReserveAddback = 0;
  Integer SaveFileType = kFileTypeDefault;  // 4 Excel 5/95, 11 component default
  Integer LegalSizePaper = 0;
  Integer YearsOptionOff = 0;
  String CurrentInputsFile;            // full path of the current LIFO inputs file
  // The current inputs file as the company's setup file names it, as this process last read
  // it or saved it with its inputs file: the one again when Screen 3 is left without a save.
  String CurrentInputsFileInSetup;
  Integer CompanyLoaded = 0;           // 1 once a company has been read; never cleared

  // ---- Period table ----
  BArray<String> PeriodName{0, kMaxPeriods};          // label of period k (element 0 unused)
  BArray<Integer> PeriodYear{0, kMaxPeriods};         // cleared by every company read, never filled
  BArray<Integer> YearPeriod{kFirstFiscalYear, kLastFiscalYear};  // idem
  BArray<Integer> DoubleCalcYears{0, kMaxDoubleCalcYears};  // older files: years in 1..10
  BArray<Integer> NoCalcYears{0, kMaxNoCalcYears};          // older files: years in 1..3

  // ---- Pool table ----
  Integer PoolCount = 0;                               // highest pool number of the setup file
  BArray<String> PoolName{1, kMaxPools};               // may end in blanks; users trim it
  BArray<Integer> PoolBasePeriod{1, kMaxPools};
  BArray<String> PoolBlsGroup{0, kMaxPools};           // element 0 unused
  BArray<FixedString<kPoolBaseYearTextLength>> PoolBaseYearText{1, kMaxPools};
  BArray<Integer> UnnamedPools{1, kMaxPools};          // elements 1..UnnamedPoolCount
  Integer UnnamedPoolCount = 0;
  Integer CurrentPool = 0;                             // pool whose history is in memory
  Integer PoolIndex = 0;                               // shared loop index over pools

  // ---- Folders and files ----
  String HoldSysInfoProg;                              // program folder
  String HoldSysInfoData;                              // top data folder
  BArray<String> DataFolderList{0, kMaxDataFolders};   // remembered data folders 1..60
  String DiskDriveDefault;                             // open company's folder, ending in "\"
  // What this process last saw of each company folder it read (coinfow.dat and the
  // history files; see CompanyDiskState in core/files/company_transaction.h), keyed by
  // the folder in upper case: each file as the read read it or a change of this process put
  // it in place (with its bytes' digest where it was read or written whole).
  std::map<String, std::vector<KnownFile>> CompanyFilesSeen;
  // The folder ("<device>:<inode>") each folder of a company file kept in another folder (an
  // inputs file in a share) was last read from or written in, keyed by the company folder and
  // the folder's path as named, in upper case (see FolderOfFileMoved in
  // core/files/outside_folder.h).
  std::map<String, String> FoldersOfFilesSeen;
  String OrigDiskDriveDefault;
  String WherePath;
  String WherePathHold;
  String WhereFile;
  String WhereFileHold;
  String WorkFile;
  Integer FileNumber = 0;
  Integer LogFileNumber = 0;

  // ---- Program flags and messages ----
  Integer StartupState = 0;       // 0 start, 7 search found nothing, 1 after main menu's activation
  Integer PeriodsChanged = 0;     // company list stale
  Integer QuietMode = 0;
  Integer ClosingInProgress = 0;
  Integer UncloseRecalc = 0;
  Integer HistoryMigration = 0;
  Integer NewCompanyFlag = 0;
  Integer BatchMode = 0;          // 3 projections, 4 calculate and close, 5 unclose
  String HoldGetCoinfoWhereFrom;  // caller tag of ReadCompanySetup for its trace lines
  String ProgramVersion;          // set to kProgramVersion by the start screen
  String ComputerName;
  String MessageText;             // the text of a message some IPIC steps build before showing it
  String CrLf = "\r\n";           // the line break of messages; a constant, never assigned
  Integer ErrorFlag = 0;          // set by error traps that give up; the engine's callers and the IPIC run test it
  Integer ErrorNumber = 0;        // never assigned: always 0
  Integer CancelErrorNumber = 0;  // never assigned: always 0

  // ---- Company setup screen ----
  String FieldTextOnFocus;
  Integer NamedPoolCount = 0;

  // ---- Options-file switches ----
  Integer GlobalReport26 = 0;
  Integer GlobalDisableDownloads = 0;
  Integer IpicCheckBox1 = 20;     // 20 until the options file has been read
  Integer UseSp8 = 0;             // 1 "YES", 2 "ALL"
  Integer XlsMsgBox = 0;
  Integer Check23Totals = 0;
  Integer ReadFileType = kFileTypeDefault;
};

}  // namespace tw
