// The company setup file coinfow.dat: keyword lines, the pools table and the period-end
// labels of one company.
//
// ReadCompanySetup and WriteCompanySetup work on the shared state (tw::g) like the rest
// of the program; they also return a FileResult so that a caller relying on them learns
// of a failure. Getcoinfodatname fills the company lists of the start-up search.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/state/program_state.h"
#include "platform/basic/barray.h"
#include "core/state/taken_out_pools.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kCompanySetupFileName = "coinfow.dat";
// The key of the setup lines that keep the inputs files unclosures found current
// (KeptInputsFiles), one line each, the earliest unclose's first; written only while one
// is kept. A reader that takes one such line only, the last, takes the one the next close
// makes current again.
inline constexpr const char* kKeptNextInputsKey = "NEXT PERIOD DATA FILE KEPT";
// The key of the setup lines that keep the pools taken out of the company with their layer
// history (TakenOutPools): "Pool taken out with its layer history:" then the pool number, its
// base period and the name it had, joined by ",", one line each, in pool order.
inline constexpr const char* kTakenOutPoolKey = "POOL TAKEN OUT WITH ITS LAYER HISTORY";
inline constexpr const char* kTakenOutPoolLine = "Pool taken out with its layer history:";
// The key of the setup line written after "LAST CURRENT DATA FILE SAVED:" when that file lies
// outside the company folder: "inode " and the inode of the folder it was read from or last
// saved in (FolderOfCompanyFileToKeep), so that a folder another user renames to its name
// is refused after a restart too. Where the file system keeps when the folder was made, the
// key goes on with kCurrentInputsFolderMade and that time ("LAST CURRENT DATA FILE FOLDER MADE
// 1797454136.495569594:     inode 10954180"): a reader that takes the key by its words and the
// inode after the ":" reads the line as one without the time. A setup file without the line
// reads as one naming no folder.
inline constexpr const char* kCurrentInputsFolderKey = "LAST CURRENT DATA FILE FOLDER";
inline constexpr const char* kCurrentInputsFolderMade = " MADE ";
// A setup file larger than this is refused unread (a full company needs about 20 KB).
inline constexpr std::size_t kCompanySetupFileMaxBytes = 1u << 20;  // 1 MiB

// The number of closed periods as the setup file states it ("Number of LIFO periods
// closed:"): a plain whole number, digits only with blanks around them, of at most six
// digits; -1 for any other text ("", "1e1", "0x10", "1,0", "3.5", "-1", "+3"). The file
// takes 0 to kMaxPeriods; the company setup screen takes 1 to kMaxPeriods by the same rule.
long ClosedPeriodsStated(const String& text);

// Writes DiskDriveDefault & "coinfow.dat" from the shared state, through a temporary file
// that replaces the old file only when complete. Before writing it completes the period
// labels, trims named pools' names, gives a named pool outside base periods 1..100 base
// period 1 and maps the UNICAP mode; it leaves CurrentPool at the last pool written.
// A company with more than 100 closed periods or more than 150 pools is refused with a
// message and the old file stays as it was. The write is part of the change of the company
// open under its lock (a CompanyTransaction), or of one made for it and committed after it,
// so that a second setup file put beside it meanwhile undoes it at the commit.
FileResult WriteCompanySetup();
// What the company folder `folder` holds when more than one company setup file stands in it,
// among `names` (its entries as the folder spells them), the name spelt in other letter case
// ("The company folder ... holds more than one company setup file, ..."): a program that looks
// names up regardless of case may take either. "" when at most one stands. Checked before the
// setup is written and again at the commit of the change that writes it.
String SetupFileSpellingsText(const String& folder, const std::vector<String>& names);
// The first save of a new company in DiskDriveDefault: the setup file written as one change
// of the folder under the company's lock (a CompanyTransaction), like every other change of
// a company. A setup file that another program made there meanwhile is kept and the save
// refused.
FileResult CreateCompanySetup();

// Reads DiskDriveDefault & "coinfow.dat" into the shared state and re-sizes the company
// arrays. The file is parsed completely before anything is changed: a malformed line
// leaves the previously loaded company untouched and the message names the file and
// the line; so does a file that is not text (NUL bytes), an empty file, one that ends
// before the label of its last closed period (cut short), a number of closed periods
// that is not a whole number from 0 to 100, a label the projection cannot read, or a
// file beyond kCompanySetupFileMaxBytes. No error escapes the read. A missing file is no
// failure: the company's name, pools, labels and inputs file are cleared (result.missing
// is set) and the arrays are sized for one period.
FileResult ReadCompanySetup();

// A run that walks several company folders (a consolidation) reads the company in
// DiskDriveDefault as the current one: the closed-period count starts from 0, so a setup
// that cannot be read leaves no count of the company read before, then ReadCompanySetup
// with HoldGetCoinfoWhereFrom = whereFrom.
FileResult ReadSwitchedCompanySetup(const String& whereFrom);

// The same read from bytes already in memory (`fileName` serves messages only).
FileResult ReadCompanySetupFromBytes(const std::string& bytes, const String& fileName);

// What a list of companies shows of one company, read from its setup file `setupFile` as
// the company selection lists it: the name after "Company name:" (upper case), the label of
// the last closed period (the last fiscal year when the file names none); bounded, and a
// file ReadCompanySetup would refuse gives `problem` (the reader's message naming the file
// and the line) with the name only. Nothing is changed or shown.
struct CompanyListFacts {
  String name;
  bool nameSeen = false;
  String period;
  String problem;
};
CompanyListFacts ReadCompanyListFacts(const String& setupFile);
// Reads the company name and the last period label of every folder in HoldFoundFiles
// into CompanyListName / CompanyListPeriod; a folder without a period is marked "b" in
// HoldFoundPath and emptied in HoldFoundFiles. A setup file that cannot be read or that
// ReadCompanySetup would refuse (damaged, cut short, empty) stays listed with the reader's
// message in CompanyListProblem (noted in the result), and the scan goes on.
FileResult Getcoinfodatname();
// Reads the name and last period of the company in DiskDriveDefault into its entry of the
// company lists again (when the lists hold it), so that the company selection and the
// consolidation tree show the period a close or unclose has just moved it to.
void RefreshCompanyListEntry();
// The same for every company the lists hold: a list shown again then shows what another
// copy of the program (or another user) has closed or uncloses since the search. Entries
// are never added or taken out here. True when any name, period or problem changed.
bool RefreshCompanyListEntries();

// What ReadCompanySetup would refuse in these bytes of a setup file: "" when it can be read,
// else the message naming the file and the line. Nothing is changed.
String CompanySetupFileProblem(const std::string& bytes, const String& fileName);

// ---- The open company's setup in the shared state ----
// The reader above and the procedures below are the only code that sets the open
// company's number of closed periods outside the period close and unclose.

// The settings of the setup file's keyword lines that the company setup screen edits
// (the values as the shared state holds them).
struct CompanySettings {
  String companyName;
  Integer periodsClosed = 0;
  Integer layerPricingMethod = 0;
  Integer negativeReserveAddback = 0;
  Integer retailOrCost = 0;
  Integer roundToThousands = 0;
  Integer indexRoundingPrecision = 0;
  Integer saveFileType = kFileTypeDefault;
  Integer legalSizePaper = 0;
  Integer unicapMode = UnicapNone;
  Integer yearsOptionOff = 0;
  bool operator==(const CompanySettings&) const = default;
};
// The open company's settings, and the same settings put into the shared state.
CompanySettings OpenCompanySettings();
void SetOpenCompanySettings(const CompanySettings& settings);

// The open company's setup as the shared state holds it (settings, period labels, pools)
// with the selection that goes with it (SelectedPeriod, CurrentPool, PeriodsChanged),
// taken before the setup is changed, so that a setup file that cannot be written leaves
// the open company as it was.
class CompanySetupSnapshot {
 public:
  CompanySetupSnapshot();  // takes the snapshot
  void Restore() const;

 private:
  CompanySettings settings_;
  Integer poolCount_, unnamedPoolCount_, periodsChanged_, selectedPeriod_, currentPool_;
  BArray<String> periodName_, poolName_, poolBlsGroup_;
  BArray<Integer> poolBasePeriod_, unnamedPools_;
  std::vector<TakenOutPool> takenOutPools_;
};

// A new company starts empty: the pools, labels and methods of a company opened before are
// cleared (and the company arrays re-sized), so none of them is carried into the new one.
void ClearCompanyForNewSetup();

// No company is open (the company selection is up, or the folder read has no setup file):
// no period is closed and there is no pool. The rest of the company read before stays in
// memory until the next one is read or set up.
void SetNoCompanyOpen();

// ---- Pieces used by the procedures above and by the company setup screen ----

// A pool without a base period (0 or outside 1 to 100: a pool just added) starts in the
// period under way, PeriodsClosed + 1: its first inputs are entered on Screen 3 and the
// next close makes them its base layer, so no report looks for history before that.
// Sets PoolBasePeriod(pool); a pool with a base period keeps it.
void StartNewPoolInPeriodUnderWay(Integer pool);
// The base period a pool whose setup gives it `base` starts in: `base` itself when it is one
// of 1 to 100, else the period under way (the rule StartNewPoolInPeriodUnderWay applies).
Integer StartingBasePeriod(Integer base);
// The open company's folder as its files are reached by name (CompanyFilePath): the
// DiskDriveDefault, or "./" when that names none.
String CompanyFolderOfFiles();

// Projects dates after the last non-blank label (a label with two "/" or two "-"):
// blank labels after it become the same month-end in the following years.
void ProjectPeriodLabels(BArray<String>& periodName);
// All completion steps of the writer: label 1 defaults to 12/31/1998, dates are
// projected, year labels continue year by year up to 2099, the rest become "Period k".
void CompletePeriodLabels(BArray<String>& periodName);

// Whether two period labels name one period as the program tells periods apart: the same
// once leading and trailing blanks are removed, in any letter case (as the setup file's
// reader matches the last closed period's label), or the same day written as a date in
// digits with "/" or "-" ("1/31/2014", "01-31-2014" and "1/31/14" alike: a Report 18 sheet is
// named by its label with "-" for "/", and the inputs file by its digits). "Period 1" and
// "Period 2", "2014" and "FY 2014" are different labels. An empty label names no period.
bool SamePeriodLabel(const String& a, const String& b);

// The period line of the file for period k (label cut to 20 characters; base text from
// column 31 when pools have k as their base period).
String CompanySetupPeriodLine(int period, const String& label, const std::vector<int>& basePools);

}  // namespace tw
