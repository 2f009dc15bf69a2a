// The IPIC settings file ipicinfw.dat (read from the older ipicinfo.dat when ipicinfw.dat
// is missing; always written as ipicinfw.dat): index months and types, the BLS weights
// option, cost complements, the harmonic mean, the pool numbers of the general
// categories and a few switches, held in IpicOpt, S, TenPercentPools, CategoryPoolNumber
// and the IPIC switches of the shared state.
#pragma once
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/state/report_options_state.h"
#include "platform/basic/types.h"

namespace tw {

// The settings file's layout of the IPIC options and texts: two numbered rows, options
// 0..24 and texts 0..22. Only the file's reader and writer (and a test of the rows'
// bounds) use the numbers; everything else reads IpicSettings by name.
struct IpicSettingsFileLayout {
  static BArray<Integer>& Options(IpicSettings& s) { return s.options_; }
  static BArray<String>& Texts(IpicSettings& s) { return s.texts_; }
  // A read empties texts 0..18; 19..22 (what the settings screen put aside) stay.
  static constexpr long kLastTextClearedByRead = 18;
  static constexpr long kFixedZeroText = 2;  // the one-character text "0" a read sets
};

inline constexpr const char* kIpicInfoFileName = "ipicinfw.dat";
inline constexpr const char* kOldIpicInfoFileName = "ipicinfo.dat";
inline constexpr int kMaxIpicInfoLines = 200;

// The two entries of the settings screen's inflation factor list, which stand for 100% and
// 80% wherever a factor is read (the screen's box and the settings file's line alike).
inline constexpr const char* kInflationFactorFullEntry = "100%-New Regs.";
inline constexpr const char* kInflationFactorOldRegsEntry = "80%-Old Regs.";

// The inflation factor a percentage of the settings stands for (InflationFactorPercent): a
// number in digits, with a decimal point where wanted and "%" after it (blanks before the "%"
// allowed), as a percentage when it ends in "%" or is above 1 ("80%" is 0.8, "100" and
// "100 %" are 1, "1%" is 0.01, "0.5%" is 0.005) and as the factor itself otherwise ("0.8" is
// 0.8, "1" is 1); the list's two entries as 1 and 0.8, in any case; an empty text (or one of
// blanks) as 1, the 100% of a company that has chosen no factor; 0 for any other text
// ("1e2", "0,8", "2,5", "5x", "８0"), which InflationFactorProblem refuses. So the percentage text a factor is written as
// (InflationFactorPercentText) reads back as it. The one rule of the factor: the settings
// file's reader, the settings screen and the IPIC run read it by this alone.
Single InflationFactorOfPercent(const String& percent);
// Whether the regulations use the factor: above 0% and at most 100% (new regulations 100%,
// old regulations 80%). The settings screen, the settings file's reader and the IPIC run
// take no other.
bool InflationFactorAllowed(Double factor);
// Why the percentage cannot be taken, "" when it can: "inflation factor "1e2" is not a factor
// the program reads: ..." or "inflation factor "20000" is not one the regulations use: ..."
// (callers put the sentence around it).
String InflationFactorProblem(const String& percent);
// Why the IPIC run cannot apply the factor in force, as a sentence ("" when it can): the
// settings file and the line it was read from when it is the one the file gave ("The IPIC
// settings file ...\ipicinfw.dat, line 10: the inflation factor ... ."), else the factor alone.
String InflationFactorRefusal();
// The one text of a factor as a percentage, with the decimals it has ("80%", "80.5%",
// "1.5%"): what the settings screen stores and shows, and what the run's reports print.
String InflationFactorPercentText(Single factor);
// The text a stored percentage is shown as: the percentage of the factor it stands for
// (a hand-edited "0.8" shows as "80%"); a text the regulations do not use as it stands.
String InflationFactorShownText(const String& percent);
// Whether the percentage stands for the full (100%) factor: the reports' 100% layout.
bool InflationFactorIsFull(const String& percent);

// Sets every IPIC setting to its default, then reads the settings file over it (when
// there is one) and applies the closing defaults. More than 200 non-blank lines, and
// pool-number rows outside categories 1 to 15, are ignored and noted. An inflation factor
// the regulations do not use (InflationFactorAllowed) fails the read with a message naming
// the file and line; the rest of the file is read and the factor's text kept as it stands,
// so that no write loses the file's settings, and the IPIC run refuses to run with it.
// The BLS weights line's pools list, a pool number row and the 10% test total are read by
// the settings screens' rules (ReadTenPercentPoolList, digits for a row,
// ReadTenPercentTestTotal); a value they refuse fails the read the same way, naming the file,
// the line and the value, and is kept for the writes (RefusedTenPercentOptionText,
// IpicSettingsRefusal). The settings screen's choices (the Y/N options, the months, the index
// types, the before/after and PPI missing index options) are read by their rules too: Y or N
// (also YES and NO), a month by ReadIpicMonth, a type beginning with Preliminary or Final
// (also PRELIM), B or A, Exclude, MINIMUM or MAXIMUM (also MIN and MAX) for the category lines;
// in any case. The category lines are such a choice too. The cost LIFO but retail and Spread 8
// lines decide nothing, as companies' stored files have always been read: after a read the
// cost LIFO but retail option is off and the Spread 8 option on, whatever their lines say
// (no screen sets either), and a write puts the company's lines back as the file holds them
// (a Spread 8 line is written "Y" where the file had none; a cost LIFO line never is). When
// a key stands on more than one line, the last one decides. An empty value is the reading of a missing line (N, the month it
// follows, the preliminary indexes); any other is refused the same way, its line kept by the
// writes while the setting holds what the refusal left, and the run refused while it stands.
// A missing or empty BLS weights line is the 10% method off for every
// pool, as a file without one.
// A failure is shown once: the same file, unchanged, read again with the same failure is
// only logged (its result fails all the same).
FileResult GetIpicInfo();
// The same with the file's bytes in memory (`exists` false: as if no file were there).
FileResult GetIpicInfoFromBytes(const std::string& bytes, const String& fileName, bool exists);
// The open company's settings file read again while its IPIC screens are open (GetIpicInfo),
// keeping the data input workbook a load read (LastIpicDataFile): a load writes no file, the
// workbook stays remembered in memory until the next write of the settings names it. A
// projection workbook (a name ending in "p") is never remembered as one.
FileResult RereadIpicInfoKeepingLoadedWorkbook();

// The total inventory dollars of the 10% test (TenPercentTestTotal), read by its one rule
// wherever it is given: the IPIC settings screen's box, the IPIC data input screen's box and
// the settings file. Empty, or an amount written as a number ("1,234,567", "$1,234,567",
// "1234567.4"); one of 1 or less is no total. `stored` is what the setting keeps: the amount as
// "###,###", "" for no total. Any other text ("1e6", "12-5", "1 000", "80%") is refused:
// `problem` names it and says what the box takes.
struct TenPercentTestTotalReading {
  Double value = 0;
  String stored;
  String problem;  // "" when taken
};
TenPercentTestTotalReading ReadTenPercentTestTotal(const String& text);
// The box's name on both screens, as their messages quote it.
inline constexpr const char* kTenPercentTestTotalLabel = "Total inventory $s(if applicable)";

// Whether the 10% test is measured on a total inventory (the 10% method on with the total
// dollars denominator): the only option under which the total of the 10% test is read.
bool TenPercentTestTotalInUse();

// A month setting read by its one rule, on the settings screen and in the settings file
// alike: the one of the twelve months whose name holds the trimmed text, in any case ("Dec"
// and "december" are DECEMBER, "UNE" JUNE), in capitals as the setting keeps it. A text no
// month holds ("13") and one more than one month holds ("JU": JUNE and JULY) are refused:
// `problem` says why, naming the months it could be. An empty text gives "" and no problem.
struct IpicMonthReading {
  String month;
  String problem;  // "" when taken (or empty)
};
IpicMonthReading ReadIpicMonth(const String& text);
// The month ReadIpicMonth takes from the text, "" when it takes none.
String IpicMonthNamed(const String& text);

// The value of the BLS weights line that the read of the company's settings file refused (a
// pools list the settings screen's rule does not take, such as "3.6" or "2x, 3", or a word
// that is no option), while the 10% option is still the one the refusal left: a pools list
// without any pool. "" otherwise. The settings screen shows it in its pools list box, and a
// write keeps it in the file.
String RefusedTenPercentOptionText();

// Why the IPIC calculation cannot run with the settings in memory, "" when it can: a line of
// the company's settings file whose value the read refused (the BLS weights option, a row of
// a pool numbers table, a choice of the settings screen the calculation uses) still stands in place of the setting, named by file, line and text.
String IpicSettingsRefusal();

// The pool numbers of the general categories were chosen anew (the IPIC pool numbers
// screen's save): rows of the settings file the read refused are no longer kept.
void ForgetRefusedPoolNumberRows();

// The settings screen's choices were saved anew: lines of the settings file whose value a
// choice's rule refused (a Y/N option, a month, an index type) are no longer kept. With
// `keepStanding`, a line whose setting still holds what its refusal left stays kept (the
// user chose to keep the file's line rather than what the screen showed in its place).
void ForgetRefusedIpicChoices(bool keepStanding = false);

// A line of the company's settings file that a choice of the settings screen refused when
// the file was read, while its setting still holds what the refusal left: its line number,
// why it was refused (as the read told it) and the value standing in its place.
struct StandingIpicChoiceRefusal {
  long line = 0;
  String why;
  String inForce;
};
// Those lines, in the order of the screen's choices; the PPI categories reassignment line,
// chosen on no screen, is not among them.
std::vector<StandingIpicChoiceRefusal> StandingIpicChoiceRefusals();
// The settings file the last read of the open company's settings read ("" when none).
String IpicSettingsFileRead();

// The pool number the settings file stores for category `category` of the list `list` of
// CategoryPoolNumber (0 new CPI, 1 CPI, 2 PPI): its own when it is a pool number (1 to the
// highest pool the program holds), otherwise (0, no pool number) the largest pool number
// of the list (0 when it has none). WriteIpicInfo stores them so.
Integer StoredPoolNumber(int list, int category);

// The data input workbook the settings remember (LastIpicDataFile), as the screens and
// reports show it: a name stored without a folder (a workbook of the company folder, as
// the settings file stores one) with the company folder it is read from; any other stored
// path as it stands; "" when none is remembered.
String IpicDataFileShown();

// Writes DiskDriveDefault & "ipicinfw.dat" from the settings (through a temporary file;
// the old file stays as it was when the write fails). A file changed by another user or
// program (or by hand) since this program last read or wrote it is not written over: the
// write fails, naming the file (IpicInfoChangedOnDisk). An inflation factor in memory that
// the regulations do not use is never written: the file keeps its own factor line (a
// file without one is not written).
FileResult WriteIpicInfo();
// The file WriteIpicInfo writes: DiskDriveDefault & "ipicinfw.dat".
String IpicInfoFilePath();

// WriteIpicInfo when the file would change: a file that already holds, below its title
// line, exactly what the write would put there is left as it is, title line, time and all
// (a company copied from another folder keeps the title line it came with until one of
// its settings changes). Ok then, with nothing written.
FileResult WriteIpicInfoWhenChanged();

// True when this program has read or written the company's ipicinfw.dat (in
// DiskDriveDefault) and the file there is no longer what it read or wrote then: edited by
// hand, written or made by another program, or no longer readable (a file removed since
// holds nothing to lose: false).
bool IpicInfoChangedOnDisk();

// What a write of the settings in memory would change in the file: the settings lines
// memory holds that the file does not (trimmed, blanks run together, compared without case
// as the reader reads them), and whether the file holds other settings at all (a line only
// the file holds counts too). `built` false when the
// settings cannot be written as they stand (the failure has been shown through the file
// message sink).
struct IpicInfoDifference {
  bool built = true;
  bool differs = false;
  std::vector<String> notInFile;
};
IpicInfoDifference IpicInfoDifferenceFromFile();

// Whether a BLS reference file ("*.cpi" / "*.ppi") is found in one of the places of
// BlsFolderSearchOrder (core/files/bls_folders.h): the company folder, the "bls" folder of
// the program folder, the program folder, the "bls" folder of the data folder or the data
// folder; or may be there, in a folder that could not be searched (BlsFilesMayBeThere): the
// settings of that index then are read and written as if it were, and the screens that show
// them say so.
bool CpiReferenceFileFound();
bool PpiReferenceFileFound();

}  // namespace tw
