#include "core/files/ipic_info.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/state/layer_pricing.h"
#include "core/files/bls_folders.h"
#include "core/files/company_transaction.h"
#include "core/files/files_internal.h"
#include "core/files/ipic_pool_list.h"
#include "platform/fs/folder_lock.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/encoding.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"

namespace tw {

using files_detail::Fail;
using files_detail::Note;
using files_detail::Trace;

namespace {

constexpr const char* kIpicTitle = "IPIC Settings File";
// A settings file larger than this is refused unread (the file holds a few hundred lines).
constexpr std::size_t kIpicInfoFileMaxBytes = 1u << 20;  // 1 MiB
constexpr const char* kSampleCompany = "SAMPLE IPIC LIFO INDEX CALC.";

// Tables of CategoryPoolNumber: new CPI (12 categories), CPI (11), PPI (15).
constexpr int kNewCpiTable = 0;
constexpr int kCpiTable = 1;
constexpr int kPpiTable = 2;
constexpr int kTableRows[3] = {12, 11, 15};

bool Has(const String& text, const char* what) { return text.find(what) != String::npos; }
String Num(long v) { return std::to_string(v); }

// The text after the first ":" of a line, or after the first ">" when it has no ":".
String MonthValue(const String& line) {
  auto colon = line.find(':');
  if (colon == String::npos) colon = line.find('>');
  return colon == String::npos ? String() : Trim(line.substr(colon + 1));
}

String AfterColonRaw(const String& line) {
  auto colon = line.find(':');
  return colon == String::npos ? String() : line.substr(colon + 1);
}

void SetDefaults() {
  // The settings file lists pools by number; a company with more than the 100 pools of
  // the older layout keeps all of its pools (up to the program's 150).
  const long pools = g.PoolCount > kMaxIpicPools ? std::min<long>(g.PoolCount, kMaxPools) : kMaxIpicPools;
  g.TenPercentPools.ReDim(0, pools);
  g.IpicPoolName.ReDim(0, pools);
  g.ResizeIpicCategoryValue(pools);
  g.CategoryPoolNumber.ReDim(0, 2, 1, kGeneralCategoryCount);
  g.LastIpicDataFile().clear();
  g.SavedIpicDataFile.clear();
  BArray<Integer>& options = IpicSettingsFileLayout::Options(g);
  for (long i = options.LBound(); i <= options.UBound(); ++i) options(i) = 0;
  BArray<String>& texts = IpicSettingsFileLayout::Texts(g);
  for (long i = 0; i <= IpicSettingsFileLayout::kLastTextClearedByRead; ++i) texts(i).clear();
  g.IncludePpiMissingIndexes() = 1;
  g.DisablePpiReassignment = 0;
  // The company switches the file holds: a company whose file does not set them has them off,
  // whatever the company opened before had.
  g.Report26Enabled = 0;
  g.DisableWebDownloads = 0;

  if (Trim(g.CompanyName).empty()) g.CompanyName = kSampleCompany;
  g.IpicCompanyName() = g.CompanyName;
  if (g.RetailOrCost == 0) g.RetailOrCost = CostMethod;
  IpicSettingsFileLayout::Texts(g)(IpicSettingsFileLayout::kFixedZeroText) = "0";
  g.IpicFirstYear() = CheckInteger(static_cast<long long>(g.LastFiscalYear) + 1);
  for (long p = 1; p <= g.PoolCount && p <= g.PoolName.UBound(); ++p) g.IpicPoolName(p) = g.PoolName(p);
  g.IpicCompanyFolder() = g.DiskDriveDefault;
}

// The lines of a settings file whose value its field's rule refused: the read leaves the
// field without a value the run could take (the 10% option a pools list with no pool, the pool
// number of a category 0), and a write puts the file's own line back in its place until the
// field is chosen again, so that nothing the file holds is lost and the run does not go on
// with a reading of its own.
struct RefusedIpicLines {
  // The BLS weights line ("" when taken): its value, its line number and why it was refused.
  String tenPercentValue;
  long tenPercentLine = 0;
  String tenPercentWhy;
  struct Row {
    int table;
    long category;
    long line;
    String text;  // the row as the file holds it, trimmed
    String why;
  };
  std::vector<Row> rows;
  // A line of one of the settings screen's choices (IpicChoiceLines), by the key it is written
  // under: the line as the file holds it, and the value in force the refusal left (as written).
  struct Choice {
    String key;
    long line;
    String text;
    String why;
    bool runUses;
    String inForce;
  };
  std::vector<Choice> choices;
};

// What the last read took from the line whose reading fills in a value the file does not
// hold (an empty inflation factor reads as 100%): the write puts back the file's own text
// while the value in force is still the one the read gave, so that writing the settings of a
// company keeps what was saved for it.
struct AsRead {
  String folder;  // DiskDriveDefault of the read; empty when nothing was read
  bool factorLine = false;
  long factorLineNumber = 0;  // the line of the file the factor in force was read from
  String factorText, factorInForce;
  String file;  // the file read
  bool cpiTables = false;  // the file held the CPI pool numbers tables
  bool ppiTable = false;   // the file held the PPI pool numbers table
  // The cost LIFO but retail and Spread 8 lines as the file holds them ("" for none): no
  // screen sets these options and their lines decide nothing, so a write puts them back as
  // they stand.
  String costLifoLine, spread8Line;
  RefusedIpicLines refused;
};

AsRead& LastRead() {
  static AsRead read;
  return read;
}

// The last read was of the company open now.
bool ReadOfThisCompany() {
  const AsRead& read = LastRead();
  return !read.folder.empty() && read.folder == g.DiskDriveDefault;
}

bool TenPercentOptionLeftByRefusal();

// The BLS weights value the company's file holds and its read refused, while the 10% option
// is still the one that refusal left ("" otherwise).
String RefusedTenPercentValue() {
  if (!ReadOfThisCompany() || !TenPercentOptionLeftByRefusal()) return String();
  return LastRead().refused.tenPercentValue;
}

// The row of pool numbers table `table` for `category` that the company's file holds and its
// read refused, while the category still has no pool number ("" otherwise).
String RefusedPoolNumberRow(int table, long category) {
  if (!ReadOfThisCompany() || g.CategoryPoolNumber(table, category) != 0) return String();
  for (const RefusedIpicLines::Row& row : LastRead().refused.rows)
    if (row.table == table && row.category == category) return row.text;
  return String();
}

// What this program last read from or wrote to a company's ipicinfw.dat: a file that no
// longer holds it was changed outside the program.
struct DiskCopy {
  String path;  // "" while nothing is known
  bool exists = false;
  std::string bytes;
};

DiskCopy& LastOnDisk() {
  static DiskCopy copy;
  return copy;
}

void RememberOnDisk(const String& path, bool exists, const std::string& bytes) {
  DiskCopy& copy = LastOnDisk();
  copy.path = path;
  copy.exists = exists;
  copy.bytes = exists ? bytes : std::string();
}

// A failure of a read is shown once: the same file with the same bytes failing the same way
// again is only logged.
String& LastFailureShown() {
  static String key;
  return key;
}
bool& QuietRepeatFlag() {
  static bool quiet = false;
  return quiet;
}

String FailureKey(const String& path, const std::string& bytes, const String& message) {
  return path + "\n" + std::to_string(std::hash<std::string>{}(bytes)) + "\n" + message;
}

// This program wrote `written` to `path`: a write keeps every line the last read refused as
// the file held it, so the read of what was written finds what was told already and is not
// told again (another road reading the settings back after its own write, such as the data
// input sheet's load noting its workbook, tells nothing new).
void CarryFailureShownOver(const String& path, const std::string& written) {
  String& key = LastFailureShown();
  const String prefix = path + "\n";
  if (key.rfind(prefix, 0) != 0) return;
  const std::size_t afterBytes = key.find('\n', prefix.size());
  if (afterBytes == String::npos) return;
  key = FailureKey(path, written, String()) + key.substr(afterBytes + 1);
}

// Fail, but without the message box when the same failure of the same file was shown last.
void FailOnce(FileResult& result, const String& message, const String& title) {
  if (!QuietRepeatFlag()) {
    Fail(result, message, title);
    return;
  }
  result.ok = false;
  result.message = message;
  g.ErrorFlag = 1;
  Trace(" " + title + " (shown before): " + message);
}

struct ReadState {
  bool blsLinePresent = false;
  bool factorLine = false;
  long factorLineNumber = 0;
  String factorText;
  bool harmonicRead = false;
  bool tableOn[3] = {false, false, false};
  bool tableRead[3] = {false, false, false};  // the table's heading line was read
  String writtenInFolder;  // the folder the file's title line says it was written in
  // The last cost LIFO but retail and Spread 8 lines, as the file holds them ("" for none).
  String costLifoLine, spread8Line;
  RefusedIpicLines refused;
  // What the read refused, by line, told once the whole file is read (a choice line only when
  // no later line of its key decided the setting).
  std::vector<std::pair<long, String>> refusals;
};

void Refuse(ReadState& st, long lineNumber, const String& message) { st.refusals.emplace_back(lineNumber, message); }

bool HasDigit(const String& text) { return text.find_first_of("0123456789") != String::npos; }
bool AllDigits(const String& text) { return !text.empty() && text.find_first_not_of("0123456789") == String::npos; }
// A number written in digits only, of at most four of them; -1 for any other text.
long DigitsNumber(const String& text) {
  if (!AllDigits(text) || text.size() > 4) return -1;
  return static_cast<long>(ReadNumberEntry(text, false).value);
}

// The keyed lines whose value is one of the IPIC settings screen's choices (a check box, a
// month, an index type, the before/after and missing index lists): read by the choice's rule,
// and by it alone. `InForce` is the value as the writer writes it.
enum class IpicChoice {
  YearEndMonth, IndexMonth, PriorYearIndexMonth, InflatorIndexMonth, InflatorPriorYearIndexMonth,
  CurrentYearIndexType, PriorYearIndexType, AutoPoolNumbers, Multiply80Cumulative, CostComplements,
  PoolCostCompsAfter, HybridPooling, FivePercentTest, RecentBlsWeights, UnroundedForIpic, HarmonicMean,
  PpiMissingIndex, DisableWebDownloads, DisablePpiReassignment, Report26, MinimumCategoryLines,
};
enum class ChoiceRule { YesNo, Month, IndexType, BeforeAfter, MissingIndex, MinMax };
struct IpicChoiceLine {
  IpicChoice id;
  const char* key;   // as the writer writes it
  const char* name;  // as the messages name it
  ChoiceRule rule;
  bool runUses;      // the IPIC calculation does not run while a refused value stands
  String (*inForce)();
};
String YN(bool yes) { return yes ? "Y" : "N"; }
const std::vector<IpicChoiceLine>& IpicChoiceLines() {
  static const std::vector<IpicChoiceLine> lines = {
      {IpicChoice::YearEndMonth, "MONTH OF COMPANY YEAR-END:", "month of the company year-end", ChoiceRule::Month, true,
       [] { return g.YearEndMonth(); }},
      {IpicChoice::IndexMonth, "INDEX MONTH:", "index month", ChoiceRule::Month, true, [] { return g.IndexMonth(); }},
      {IpicChoice::PriorYearIndexMonth, "PRIOR YEAR INDEX MONTH:", "prior year index month", ChoiceRule::Month, true,
       [] { return g.PriorYearIndexMonth(); }},
      {IpicChoice::InflatorIndexMonth, "INFLATOR INDEX MONTH:", "inflator index month", ChoiceRule::Month, true,
       [] { return g.InflatorIndexMonth(); }},
      {IpicChoice::InflatorPriorYearIndexMonth, "INFLATOR PRIOR YEAR INDEX MONTH:", "inflator prior year index month",
       ChoiceRule::Month, true, [] { return g.InflatorPriorYearIndexMonth(); }},
      {IpicChoice::CurrentYearIndexType, "CURRENT YEAR INDEX TYPE (PRELIM/FINAL):", "current year index type",
       ChoiceRule::IndexType, true, [] { return g.CurrentYearIndexType(); }},
      {IpicChoice::PriorYearIndexType, "PRIOR YEAR INDEX TYPE (PRELIM/FINAL):", "prior year index type",
       ChoiceRule::IndexType, true, [] { return g.PriorYearIndexType(); }},
      {IpicChoice::AutoPoolNumbers, "AUTOMATIC POOL NUMBERS ASSIGNMENT FOR PLANNING(N/Y)?:",
       "automatic pool numbers assignment option", ChoiceRule::YesNo, false, [] { return YN(g.AutoPoolNumbers() == 1); }},
      {IpicChoice::Multiply80Cumulative, "MULTIPLY 80% TIMES CUMULATIVE INDEX:", "80% times cumulative index option",
       ChoiceRule::YesNo, true, [] { return YN(g.Multiply80PercentCumulative() != 0); }},
      {IpicChoice::CostComplements, "COST COMPLEMENTS REQUIRED(Y/N)?:", "cost complements option", ChoiceRule::YesNo,
       true, [] { return YN(g.CostComplementsRequired() == 1); }},
      {IpicChoice::PoolCostCompsAfter, "APPLY POOL COST COMPS. BEFORE/AFTER INDEX CALC(B/A)?:",
       "pool cost complements before/after option", ChoiceRule::BeforeAfter, true,
       [] { return String(g.PoolCostCompsAfterIndex() != 0 ? "A" : "B"); }},
      {IpicChoice::RecentBlsWeights, "USE MOST RECENT AVAILABLE YEAR'S BLS WEIGHTS(Y/N)?:", "BLS weights year option",
       ChoiceRule::YesNo, true, [] { return YN(g.RecentBlsWeights() == 1); }},
      {IpicChoice::HarmonicMean, "WEIGHTED HARMONIC MEAN METHOD USED?:", "weighted harmonic mean option",
       ChoiceRule::YesNo, true, [] { return YN(g.HarmonicMean() != 0); }},
      {IpicChoice::PpiMissingIndex, "PPI MISSING INDEX OPTION:", "PPI missing index option", ChoiceRule::MissingIndex,
       true, [] { return String(g.IncludePpiMissingIndexes() == 0 ? "Exclude" : ""); }},
      {IpicChoice::UnroundedForIpic, "UNROUNDED $s USED FOR IPIC CALCULATIONS(N/Y)?:", "unrounded dollars option",
       ChoiceRule::YesNo, true, [] { return YN(g.UnroundedForIpic() == 1); }},
      {IpicChoice::DisableWebDownloads, "DISABLE AUTOMATIC WEB DOWNLOADS(N/Y)?:", "web downloads option",
       ChoiceRule::YesNo, false, [] { return YN(g.DisableWebDownloads > 0); }},
      {IpicChoice::DisablePpiReassignment, "DISABLE AUTOMATIC PPI CATEGORIES REASSIGNMENT?:",
       "PPI categories reassignment option", ChoiceRule::YesNo, false, [] { return YN(g.DisablePpiReassignment == 1); }},
      {IpicChoice::HybridPooling, "HYBRID IPIC POOLING METHOD USED?:", "hybrid pooling option", ChoiceRule::YesNo, true,
       [] { return YN(g.HybridPooling() != 0); }},
      {IpicChoice::FivePercentTest, "RUN IPIC POOLING METHOD 5% TEST?:", "5% test option", ChoiceRule::YesNo, true,
       [] { return YN(g.FivePercentTest() != 0); }},
      {IpicChoice::Report26, "Report 26 enabled?:", "Report 26 option", ChoiceRule::YesNo, true,
       [] { return YN(g.Report26Enabled == 1); }},
      {IpicChoice::MinimumCategoryLines, "PRINT CATEGORY LINES OPTION(MAX. or MIN.):", "category lines option",
       ChoiceRule::MinMax, false, [] { return String(g.MinimumCategoryLines() == 1 ? "MINIMUM" : "MAXIMUM"); }},
  };
  return lines;
}
const IpicChoiceLine& ChoiceLineOf(IpicChoice id) {
  for (const IpicChoiceLine& line : IpicChoiceLines())
    if (line.id == id) return line;
  throw std::logic_error("IPIC choice without a line");
}

// What a choice's rule takes: the value as the setting keeps it ("Y"/"N", "B"/"A", a month in
// capitals, "Preliminary"/"Final", "Exclude"), "" for an empty value (the choice's reading of
// a missing line), or why the text is refused.
struct ChoiceReading {
  String value;
  String problem;  // "" when taken
};
ChoiceReading ReadIpicChoice(ChoiceRule rule, const String& text) {
  const String upper = UCase(Trim(text));
  ChoiceReading reading;
  if (upper.empty()) return reading;
  const auto one = [&upper](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&upper](const char* w) { return upper == w; });
  };
  switch (rule) {
    case ChoiceRule::YesNo:
      if (one({"Y", "YES"})) reading.value = "Y";
      else if (one({"N", "NO"})) reading.value = "N";
      else reading.problem = "it is Y or N";
      break;
    case ChoiceRule::BeforeAfter:
      if (one({"A", "AFTER"})) reading.value = "A";
      else if (one({"B", "BEFORE"})) reading.value = "B";
      else reading.problem = "it is B (before) or A (after)";
      break;
    case ChoiceRule::Month: {
      const IpicMonthReading month = ReadIpicMonth(upper);
      reading.value = month.month;
      reading.problem = month.problem;
      break;
    }
    case ChoiceRule::IndexType:
      // As the screen selects its item: a text that begins with the type's name.
      if (upper.rfind("FINAL", 0) == 0) reading.value = "Final";
      else if (upper.rfind("PRELIM", 0) == 0) reading.value = "Preliminary";
      else reading.problem = "it is Preliminary or Final";
      break;
    case ChoiceRule::MissingIndex:
      if (one({"EXCLUDE"})) reading.value = "Exclude";
      else reading.problem = "it is Exclude, or empty to use the index of the next less detailed category";
      break;
    case ChoiceRule::MinMax:
      if (one({"MIN", "MINIMUM"})) reading.value = "MINIMUM";
      else if (one({"MAX", "MAXIMUM"})) reading.value = "MAXIMUM";
      else reading.problem = "it is MINIMUM or MAXIMUM";
      break;
  }
  return reading;
}

// The line of the company's file under `key` whose value the read refused, while the setting
// still holds the value the refusal left and the settings screen has not saved since (null
// otherwise).
const RefusedIpicLines::Choice* StandingRefusedChoice(const IpicChoiceLine& choice) {
  if (!ReadOfThisCompany()) return nullptr;
  for (const RefusedIpicLines::Choice& refused : LastRead().refused.choices)
    if (refused.key == choice.key && refused.inForce == choice.inForce()) return &refused;
  return nullptr;
}

// Whether the 10% option in memory is the one a refused BLS weights line leaves: a pools list
// without any pool (no choice of the settings screen gives it).
bool TenPercentOptionLeftByRefusal() {
  if (!g.TenPercentPools.InBounds(0) || g.TenPercentPools(0) != 2) return false;
  for (long p = 1; p <= g.TenPercentPools.UBound(); ++p)
    if (g.TenPercentPools(p) > 0) return false;
  return true;
}

// The BLS weights line: the 10% option by its words (OFF; ON-POOL TOTAL or ON-TOTAL INV., as
// written; also NO, YES and ALL), or the pools list it is used for, read by the settings
// screen's rule (ReadTenPercentPoolList). An empty value leaves the option off (the closing
// defaults). A value that is neither is refused, naming the file, the line and the value: the
// option is left a pools list without any pool, which the run does not take.
void ReadTenPercentOption(const String& value, ReadState& st, FileResult& result, long lineNumber) {
  for (long i = 1; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 0;
  if (value.empty()) return;
  st.blsLinePresent = true;
  const String upper = UCase(value);
  String why;
  if (!HasDigit(value)) {
    const bool off = Has(upper, "NO") || Has(upper, "OFF");
    const bool on = Has(upper, "YES") || Has(upper, "ALL") || Has(upper, "ON");
    if (off && !on) {
      g.TenPercentPools(0) = 0;
      return;
    }
    if (on && !off) {
      for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1;
      g.BlsWeightsPoolTotal() = Has(upper, "POOL TOTAL") ? 1 : 0;
      return;
    }
    why = "the 10% method and BLS weights option \"" + value +
          "\" is refused: it is OFF, ON-POOL TOTAL, ON-TOTAL INV. or the pools the method is used for, such as 3,5.";
  } else {
    // A list kept as a text of a worksheet may begin with "'".
    String list = value;
    if (const auto quote = list.find('\''); quote != String::npos) list[quote] = ' ';
    const Integer pools = static_cast<Integer>(std::min<long>(g.PoolCount, g.TenPercentPools.UBound()));
    const TenPercentPoolList read = ReadTenPercentPoolList(list, pools);
    if (read.problem.empty()) {
      g.TenPercentPools(0) = 2;
      g.BlsWeightsPoolTotal() = 1;
      for (Integer pool : read.pools) g.TenPercentPools(pool) = pool;
      return;
    }
    why = "the pools list of the 10% method: " + read.problem;
  }
  g.TenPercentPools(0) = 2;
  g.BlsWeightsPoolTotal() = 1;
  st.refused.tenPercentValue = value;
  st.refused.tenPercentLine = lineNumber;
  st.refused.tenPercentWhy = why;
  Refuse(st, lineNumber, "The IPIC settings file " + result.file + ", line " + Num(lineNumber) + ", " + why +
               " The IPIC calculation does not run with it: choose the 10% method and BLS Weights option in the IPIC "
               "Methods Setup Screen (accessed from the IPIC Menu).");
}

// A row of a pool numbers table: the category number, blanks and the pool number, both in
// digits, the pool number from 0 to the highest pool the program holds (a row the
// writer wrote: "1  3", "10 12"). A category outside 1 to 15 is noted and the row ignored; a
// pool number that is not one is refused, naming the file, the line and the row, and the
// category keeps no pool number.
void ReadPoolNumberRow(const String& line, ReadState& st, FileResult& result, long lineNumber) {
  const String row = Trim(line);
  size_t blank = row.find_first_of(" \t");
  const String categoryText = row.substr(0, blank);
  const size_t poolAt = blank == String::npos ? String::npos : row.find_first_not_of(" \t", blank);
  const String poolText = poolAt == String::npos ? String() : Trim(row.substr(poolAt));
  const long category = DigitsNumber(categoryText);
  if (category < 1 || category > kGeneralCategoryCount) {
    Note(result, "IPIC settings line " + Num(lineNumber) + " ignored: category row \"" + Left(line, 40) +
                     "\" is outside categories 1 to 15");
    return;
  }
  const long number = poolText.empty() ? 0 : DigitsNumber(poolText);
  const bool taken = number >= 0 && number <= kMaxPools;
  const Integer pool = taken ? static_cast<Integer>(number) : Integer{0};
  const String why = taken ? String()
                           : "the row \"" + row + "\" of general category " + Num(category) + " is refused: its pool number \"" +
                                 poolText + "\" is no whole number from 0 to " + Num(kMaxPools) + " in digits.";
  for (int table : {kCpiTable, kNewCpiTable, kPpiTable}) {
    if (!st.tableOn[table]) continue;
    g.CategoryPoolNumber(table, category) = pool;
    if (!taken) st.refused.rows.push_back({table, category, lineNumber, row, why});
    if (category >= kTableRows[table]) st.tableOn[table] = false;
    if (g.HybridPooling() == 0 && pool > 0) g.PoolNumbersAssigned = 1;
  }
  if (!taken) {
    Refuse(st, lineNumber, "The IPIC settings file " + result.file + ", line " + Num(lineNumber) + ", " + why +
                 " The IPIC calculation does not run with it: enter the pool numbers in the IPIC pool numbers screen "
                 "(accessed from the IPIC Menu).");
  }
}

// The value of a choice line read by the choice's rule: the value taken, or "" for an empty
// value and for one the rule refuses, so that the setting gets the reading of a missing line. A
// refused value is told, naming the file, the line and the text, and its line is kept for the
// writes.
String ReadChoiceLine(IpicChoice id, const String& line, const String& value, ReadState& st, FileResult& result,
                      long lineNumber) {
  const IpicChoiceLine& choice = ChoiceLineOf(id);
  // The last line of a key decides its setting, as for every line of the file: a refusal of
  // an earlier line of the key no longer stands.
  std::vector<RefusedIpicLines::Choice>& refused = st.refused.choices;
  refused.erase(std::remove_if(refused.begin(), refused.end(),
                               [&choice](const RefusedIpicLines::Choice& c) { return c.key == choice.key; }),
                refused.end());
  const ChoiceReading reading = ReadIpicChoice(choice.rule, value);
  if (reading.problem.empty()) return reading.value;
  const String why = String("the ") + choice.name + " \"" + Trim(value) + "\" is refused: " + reading.problem + ".";
  st.refused.choices.push_back({choice.key, lineNumber, Trim(line), why, choice.runUses, String()});
  return String();
}

// What the read refused, told in the order of the file's lines once the whole file is read:
// a choice line only when its refusal still stands (no later line of its key decided it).
void TellRefusals(ReadState& st, FileResult& result) {
  for (const RefusedIpicLines::Choice& choice : st.refused.choices)
    Refuse(st, choice.line,
           "The IPIC settings file " + result.file + ", line " + Num(choice.line) + ", " + choice.why +
               (choice.runUses ? String(" The IPIC calculation does not run with it: choose it in the IPIC Methods "
                                        "Setup Screen (accessed from the IPIC Menu).")
                               : String(" It is read as an empty line; the file keeps the line as it stands.")));
  std::stable_sort(st.refusals.begin(), st.refusals.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [line, message] : st.refusals) FailOnce(result, message, kIpicTitle);
}

void ApplyLine(const String& line, ReadState& st, FileResult& result,
               long lineNumber) {
  const String upper = UCase(line);
  const String value = Trim(AfterColonRaw(line));
  const bool colon = Has(line, ":");

  if (Has(upper, "OPTION") && Has(upper, "BLS") && colon) ReadTenPercentOption(value, st, result, lineNumber);
  const auto yes = [&](IpicChoice id) -> Integer {
    return ReadChoiceLine(id, line, value, st, result, lineNumber) == "Y" ? 1 : 0;
  };
  if (Has(upper, "AUTOMATIC POOL NUMBERS ASSIGNMENT FOR PLANNING(N/Y)?") && colon)
    g.AutoPoolNumbers() = yes(IpicChoice::AutoPoolNumbers);
  if (Has(upper, "FACT") && Has(upper, "INFL") && colon) {
    g.InflationFactorPercent() = value.empty() ? String("100%") : value;
    st.factorLine = true;
    st.factorLineNumber = lineNumber;
    st.factorText = value;
    // A factor the regulations do not use is refused: the user is told where it stands, and
    // the text stays as the file has it (a later write keeps it), for the settings screen to
    // show and the IPIC run to refuse until another factor is chosen.
    const String problem = InflationFactorProblem(g.InflationFactorPercent());
    if (!problem.empty()) {
      Refuse(st, lineNumber, "The IPIC settings file " + result.file + ", line " + Num(lineNumber) + ": the " + problem +
               ". The IPIC calculation does not run with it: choose the inflation factor in the IPIC Methods "
               "Setup Screen (accessed from the IPIC Menu).");
    }
  }
  if (Has(upper, "80% TIMES CUMULATIVE")) g.Multiply80PercentCumulative() = yes(IpicChoice::Multiply80Cumulative);
  if (Has(upper, "PRINT CATEGORY LINES"))
    g.MinimumCategoryLines() =
        ReadChoiceLine(IpicChoice::MinimumCategoryLines, line, value, st, result, lineNumber) == "MINIMUM" ? 1 : 0;
  if (Has(upper, "REQU") && Has(upper, "COMP") && Has(upper, "COST") && colon) g.CostComplementsRequired() = yes(IpicChoice::CostComplements);
  if (Has(upper, "APPLY POOL COST COMP") && colon)
    g.PoolCostCompsAfterIndex() = ReadChoiceLine(IpicChoice::PoolCostCompsAfter, line, value, st, result, lineNumber) == "A" ? 1 : 0;
  if (Has(upper, "HYBRID IPIC POOLING METHOD") && colon) g.HybridPooling() = yes(IpicChoice::HybridPooling);
  if (Has(upper, "RUN IPIC POOLING METHOD 5% TEST") && colon) g.FivePercentTest() = yes(IpicChoice::FivePercentTest);
  // The cost LIFO but retail option is off after every line, whatever its own line says:
  // stored files of companies that hold "Y" have always been run without it (and no screen
  // sets it). The line is kept as the file holds it.
  if (Has(upper, "COST LIFO BUT RETAIL") && colon) st.costLifoLine = line;
  // The months: one of the twelve, in capitals; an empty (or refused) one is the month it
  // follows (ClosingDefaults for the year-end, index and prior year index months).
  const auto month = [&](IpicChoice id) { return ReadChoiceLine(id, line, MonthValue(line), st, result, lineNumber); };
  if (Has(upper, "MONTH OF COMPANY YEAR-END")) g.YearEndMonth() = month(IpicChoice::YearEndMonth);
  if (Has(upper, "INDEX MONTH")) {
    if (Has(upper, "INFLATOR")) {
      if (!Has(upper, "PRIO") && !Has(upper, "LAST")) {
        const String v = month(IpicChoice::InflatorIndexMonth);
        g.InflatorIndexMonth() = v.empty() ? g.YearEndMonth() : v;
      } else {
        const String v = month(IpicChoice::InflatorPriorYearIndexMonth);
        g.InflatorPriorYearIndexMonth() = v.empty() ? g.InflatorIndexMonth() : v;
      }
    } else if (Has(upper, "PRIOR YEAR INDEX MONTH")) {
      g.PriorYearIndexMonth() = month(IpicChoice::PriorYearIndexMonth);
    } else {
      g.IndexMonth() = month(IpicChoice::IndexMonth);
    }
  }
  // "Preliminary" or "Final" as the screen keeps them (also PRELIM and FINAL in any case); an
  // empty type is the preliminary indexes.
  if (Has(upper, "CURRENT YEAR INDEX TYPE"))
    g.CurrentYearIndexType() = ReadChoiceLine(IpicChoice::CurrentYearIndexType, line, MonthValue(line), st, result, lineNumber);
  if (Has(upper, "PRIOR YEAR INDEX TYPE"))
    g.PriorYearIndexType() = ReadChoiceLine(IpicChoice::PriorYearIndexType, line, MonthValue(line), st, result, lineNumber);
  if (Has(upper, "RECENT") && Has(upper, "BLS") && colon) g.RecentBlsWeights() = yes(IpicChoice::RecentBlsWeights);
  // The total of the 10% test as the file holds it; no total for an amount of 1 or less. A text
  // the screens' rule refuses is kept as it stands, named, for the screens to show and refuse.
  if (Has(upper, "TOTAL INV. $S FOR 10% TEST") && colon) {
    const TenPercentTestTotalReading total = ReadTenPercentTestTotal(value);
    g.TenPercentTestTotal() = total.problem.empty() && total.stored.empty() ? String() : value;
    if (!total.problem.empty()) {
      Refuse(st, lineNumber, "The IPIC settings file " + result.file + ", line " + Num(lineNumber) +
                   ", the total inventory dollars of the 10% test: " + total.problem +
                   " The IPIC calculation does not take it: enter the total in the IPIC Methods Setup Screen "
                   "(accessed from the IPIC Menu).");
    }
  }
  if (g.RoundToThousands == -3 && Has(upper, "UNROUNDED $S USED FOR IPIC") && colon) g.UnroundedForIpic() = yes(IpicChoice::UnroundedForIpic);
  if (Has(upper, "HARMONIC") && colon) {
    g.HarmonicMean() = yes(IpicChoice::HarmonicMean);
    st.harmonicRead = true;
  }
  if (Has(upper, "PPI MISSING INDEX OPTION"))
    g.IncludePpiMissingIndexes() =
        ReadChoiceLine(IpicChoice::PpiMissingIndex, line, MonthValue(line), st, result, lineNumber) == "Exclude" ? 0 : 1;
  // The Spread 8 option is on after every line, whatever its own line says (set once the file
  // is read); the line is kept as the file holds it.
  if (Has(upper, "USE SPREAD 8 TO WRITE ")) st.spread8Line = line;
  if (Has(upper, "DISABLE AUTOMATIC WEB DOWNLOADS")) g.DisableWebDownloads = yes(IpicChoice::DisableWebDownloads);
  if (Has(upper, "DISABLE AUTOMATIC PPI CATEGORIES REASSIGNMENT"))
    g.DisablePpiReassignment = yes(IpicChoice::DisablePpiReassignment);
  if (Has(upper, "LAST DATA FILE SAVED") && colon) {
    Trace("@@@@@@@@@@@@@@@@@ S$(9) Before Change in GetIpicInfo Routine @@@@@@@@@@@@  " + g.LastIpicDataFile());
    if (!value.empty()) {
      // Named as the company keeps it: a workbook of the company folder by its bare name,
      // also one an older file names by a whole path into the folder it was copied from.
      g.LastIpicDataFile() = files_detail::StoredNameAsRead(value, st.writtenInFolder);
      g.SavedIpicDataFile = g.LastIpicDataFile();
    }
  }
  if (Has(upper, "REPORT 26 ENABLED")) g.Report26Enabled = yes(IpicChoice::Report26);
  // The tables are read whether or not the BLS reference files stand where the program looks
  // for them: they are the company's own and a write keeps them.
  const auto tableHeading = [&st](int table) { st.tableOn[table] = st.tableRead[table] = true; };
  if (Has(upper, "PPI") && Has(upper, "POOL NUMBERS")) tableHeading(kPpiTable);
  if (Has(upper, "CPI") && Has(upper, "POOL NUMBERS")) tableHeading(Has(upper, "NEW") ? kNewCpiTable : kCpiTable);
  // A row of a pool numbers table begins with its category number.
  if (const String row = Trim(line); !row.empty() && row[0] >= '0' && row[0] <= '9' &&
                                     (st.tableOn[0] || st.tableOn[1] || st.tableOn[2]))
    ReadPoolNumberRow(line, st, result, lineNumber);
}

void ClosingDefaults(bool fileExists, const ReadState& st, bool cpiFound) {
  if (cpiFound) {
    static const int kFromCpi[13] = {0, 1, 3, 4, 5, 6, 7, 8, 11, 11, 9, 10, 11};
    const auto refused = [&st](int k) {
      return std::any_of(st.refused.rows.begin(), st.refused.rows.end(),
                         [k](const RefusedIpicLines::Row& row) { return row.table == kNewCpiTable && row.category == k; });
    };
    for (int k = 1; k <= 12; ++k) {
      if (g.CategoryPoolNumber(kNewCpiTable, k) != 0 || refused(k)) continue;
      Integer pool = g.CategoryPoolNumber(kCpiTable, kFromCpi[k]);
      if (pool > 0) g.CategoryPoolNumber(kNewCpiTable, k) = pool;
    }
  }
  if (!fileExists && !st.harmonicRead) g.HarmonicMean() = 1;
  // Without a factor line the factor is 100%, as for an empty one: what the settings screen
  // shows and the run applies.
  if (!st.factorLine) g.InflationFactorPercent() = "100%";
  // Without a value (no line, an empty one, no file) the 10% option is off for every pool:
  // what Report 23S says, what a write keeps ("OFF") and what every run applies.
  if (!st.blsLinePresent) {
    if (g.TenPercentPools(0) == 0 && g.BlsWeightsPoolTotal() == 0) g.BlsWeightsPoolTotal() = 1;
    for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 0;
  }
  Trace("@@@@@@@@@@@@@@@@@ S$(9) AFTER Change in GetIpicInfo Routine @@@@@@@@@@@@  " + g.LastIpicDataFile());
}

// The settings chosen for the next calculation only stay in force over a read of their
// company's file, which holds the company's own values in their place.
void PutBackNextCalculationSettings() {
  const IpicNextCalculationSettings& next = g.IpicNextCalculation;
  if (!next.PendingIn(g.DiskDriveDefault)) return;
  if (next.indexMonth) g.IndexMonth() = next.nextIndexMonth;
  if (next.priorYearIndexMonth) g.PriorYearIndexMonth() = next.nextPriorYearIndexMonth;
  if (next.tenPercentOption) {
    g.TenPercentPools = next.nextTenPercentPools;
    g.BlsWeightsPoolTotal() = next.nextBlsWeightsPoolTotal;
  }
}

// For one write of the settings file: while settings for the next calculation only are
// pending in the folder written, the company's own values stand in their place (the file
// never holds the next calculation's), and the values in force are put back afterwards.
class CompanyOwnValuesWritten {
 public:
  CompanyOwnValuesWritten()
      : next_(g.IpicNextCalculation),
        active_(next_.PendingIn(g.DiskDriveDefault)),
        indexMonth_(g.IndexMonth()),
        priorYearIndexMonth_(g.PriorYearIndexMonth()),
        pools_(g.TenPercentPools),
        poolTotal_(g.BlsWeightsPoolTotal()) {
    if (!active_) return;
    if (next_.indexMonth) g.IndexMonth() = next_.ownIndexMonth;
    if (next_.priorYearIndexMonth) g.PriorYearIndexMonth() = next_.ownPriorYearIndexMonth;
    if (next_.tenPercentOption) {
      g.TenPercentPools = next_.ownTenPercentPools;
      g.BlsWeightsPoolTotal() = next_.ownBlsWeightsPoolTotal;
    }
  }
  ~CompanyOwnValuesWritten() {
    if (!active_) return;
    g.IndexMonth() = indexMonth_;
    g.PriorYearIndexMonth() = priorYearIndexMonth_;
    g.TenPercentPools = pools_;
    g.BlsWeightsPoolTotal() = poolTotal_;
  }
  CompanyOwnValuesWritten(const CompanyOwnValuesWritten&) = delete;
  CompanyOwnValuesWritten& operator=(const CompanyOwnValuesWritten&) = delete;

 private:
  const IpicNextCalculationSettings& next_;
  const bool active_;
  const String indexMonth_, priorYearIndexMonth_;
  const BArray<Integer> pools_;
  const Integer poolTotal_;
};

}  // namespace

namespace {

// The inflation factor as written: its percentage or the factor itself in digits, with a
// decimal point where wanted and "%" after it (blanks between allowed): "100", "100 %", "80%",
// "1.5", "0.8"; one of the settings screen's two entries as it lists them ("100%-New Regs.",
// "80%-Old Regs."); or nothing, the 100% a company without a factor of its own applies.
// `factor` is 0 and `shape` false for any other text ("1e2", "0,8", "5x").
struct InflationFactorReading {
  bool shape = false;
  Single factor = 0;
};

InflationFactorReading ReadInflationFactor(const String& percent) {
  InflationFactorReading reading;
  String number = Trim(percent);
  const String upper = UCase(number);
  if (number.empty() || upper == UCase(kInflationFactorFullEntry)) return {true, 1};
  if (upper == UCase(kInflationFactorOldRegsEntry)) return {true, 0.8f};
  const bool withPercent = number.back() == '%';
  if (withPercent) number = Trim(number.substr(0, number.size() - 1));
  if (!HasDigit(number) || number.find_first_not_of("0123456789.") != String::npos ||
      std::count(number.begin(), number.end(), '.') > 1)
    return reading;
  const NumberEntry entry = ReadNumberEntry(number, false);
  if (!entry.number) return reading;
  reading.shape = true;
  reading.factor = static_cast<Single>(entry.value);
  // A number written with "%" is always a percentage ("1%" is 0.01, as written for it);
  // without it, a number above 1 is one too and one of at most 1 the factor itself.
  if (reading.factor > 1 || withPercent) reading.factor = reading.factor / 100;
  return reading;
}

}  // namespace

Single InflationFactorOfPercent(const String& percent) { return ReadInflationFactor(percent).factor; }

bool InflationFactorAllowed(Double factor) { return factor > 0 && factor <= 1; }

String InflationFactorPercentText(Single factor) { return Trim(CStr(static_cast<Single>(factor * 100))) + "%"; }

String InflationFactorShownText(const String& percent) {
  const Single factor = InflationFactorOfPercent(percent);
  return InflationFactorAllowed(factor) ? InflationFactorPercentText(factor) : Trim(percent);
}

bool InflationFactorIsFull(const String& percent) { return InflationFactorOfPercent(percent) == 1; }

String InflationFactorProblem(const String& percent) {
  const InflationFactorReading reading = ReadInflationFactor(percent);
  // Quoted as typed: a character the program cannot keep by its Unicode number.
  const String quoted = QuotedFileText(Trim(percent));
  const String unkept = quoted.find("<U+") == String::npos
                            ? String()
                            : " (a character written <U+...> is one the program cannot keep: it keeps text in the "
                              "Western European character set, Windows-1252)";
  if (!reading.shape) {
    // A text near one of the list's entries ("80% - Old Regs.") is told which one it missed.
    const bool regs = UCase(quoted).find("REGS") != String::npos;
    return "inflation factor \"" + quoted + "\"" + unkept +
           " is not a factor the program reads: a factor is written in digits, with a decimal point where wanted "
           "and \"%\" after it (100, 100 %, 80%, 1.5, 0.8), or as one of the list's two entries, \"" +
           kInflationFactorFullEntry + "\" and \"" + kInflationFactorOldRegsEntry + "\"" +
           (regs ? String(", written as the list writes it (choose it from the list)") : String(", and nothing else"));
  }
  if (InflationFactorAllowed(reading.factor)) return String();
  return "inflation factor \"" + quoted +
         "\" is not one the regulations use: a factor is above 0% and at most 100% (100% under the new "
         "regulations, 80% under the old ones)";
}

String InflationFactorRefusal() {
  const String problem = InflationFactorProblem(g.InflationFactorPercent());
  if (problem.empty()) return String();
  const AsRead& read = LastRead();
  if (ReadOfThisCompany() && read.factorLine && read.factorInForce == g.InflationFactorPercent())
    return "The IPIC settings file " + read.file + ", line " + Num(read.factorLineNumber) + ": the " + problem + ".";
  return "The " + problem + ".";
}

TenPercentTestTotalReading ReadTenPercentTestTotal(const String& text) {
  TenPercentTestTotalReading reading;
  const String typed = Trim(text);
  if (typed.empty()) return reading;
  const NumberEntry number = ReadNumberEntry(typed, false);
  if (!number.number || !(std::fabs(number.value) <= kLargestNumberEntry)) {
    reading.problem = "\"" + typed +
                      "\" is not an amount of dollars. The total inventory dollars of the 10% test are written as a "
                      "number, such as 1,234,567, or left empty when the IPIC dollars are the whole inventory.";
    return reading;
  }
  if (number.value > 1) {
    reading.value = number.value;
    reading.stored = Format(number.value, String("###,###"));
  }
  return reading;
}

bool TenPercentTestTotalInUse() {
  return g.TenPercentPools.InBounds(0) && g.TenPercentPools(0) != 0 && g.BlsWeightsPoolTotal() == 0;
}

String RefusedTenPercentOptionText() { return RefusedTenPercentValue(); }

IpicMonthReading ReadIpicMonth(const String& text) {
  IpicMonthReading reading;
  const String wanted = UCase(Trim(text));
  if (wanted.empty()) return reading;
  std::vector<String> holding;
  for (const char* month : {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
                            "OCTOBER", "NOVEMBER", "DECEMBER"})
    if (String(month).find(wanted) != String::npos) holding.push_back(month);
  if (holding.size() == 1) {
    reading.month = holding.front();
  } else if (holding.empty()) {
    reading.problem = "no month, January to December, holds it";
  } else {
    String months;
    for (std::size_t i = 0; i < holding.size(); ++i)
      months += (i == 0 ? "" : i + 1 == holding.size() ? " or " : ", ") + holding[i];
    reading.problem = "it could be " + months + ": type more of the month's name";
  }
  return reading;
}

String IpicMonthNamed(const String& text) { return ReadIpicMonth(text).month; }

String IpicSettingsRefusal() {
  if (!ReadOfThisCompany()) return String();
  const AsRead& read = LastRead();
  String lines;
  const auto add = [&lines](long line, const String& why) { lines += "\r\n\r\nLine " + Num(line) + ": " + why; };
  if (!RefusedTenPercentValue().empty()) add(read.refused.tenPercentLine, read.refused.tenPercentWhy);
  for (const IpicChoiceLine& choice : IpicChoiceLines())
    if (const RefusedIpicLines::Choice* refused = StandingRefusedChoice(choice); refused && refused->runUses)
      add(refused->line, refused->why);
  long lastLine = 0;
  for (const RefusedIpicLines::Row& row : read.refused.rows) {
    if (row.line == lastLine || RefusedPoolNumberRow(row.table, row.category).empty()) continue;
    add(row.line, row.why);
    lastLine = row.line;
  }
  if (lines.empty()) return String();
  return "The IPIC settings file " + read.file + " holds settings the calculation does not take:" + lines;
}

void ForgetRefusedPoolNumberRows() { LastRead().refused.rows.clear(); }

void ForgetRefusedIpicChoices(bool keepStanding) {
  // The PPI categories reassignment line is chosen on no screen: its refused line stays.
  std::vector<RefusedIpicLines::Choice>& choices = LastRead().refused.choices;
  const String kept = ChoiceLineOf(IpicChoice::DisablePpiReassignment).key;
  const auto standing = [](const RefusedIpicLines::Choice& c) {
    for (const IpicChoiceLine& line : IpicChoiceLines())
      if (line.key == c.key) return c.inForce == line.inForce();
    return false;
  };
  choices.erase(std::remove_if(choices.begin(), choices.end(),
                               [&](const RefusedIpicLines::Choice& c) {
                                 return c.key != kept && !(keepStanding && standing(c));
                               }),
                choices.end());
}

std::vector<StandingIpicChoiceRefusal> StandingIpicChoiceRefusals() {
  std::vector<StandingIpicChoiceRefusal> standing;
  for (const IpicChoiceLine& choice : IpicChoiceLines()) {
    if (choice.id == IpicChoice::DisablePpiReassignment) continue;
    if (const RefusedIpicLines::Choice* refused = StandingRefusedChoice(choice))
      standing.push_back({refused->line, refused->why, choice.inForce()});
  }
  return standing;
}

String IpicSettingsFileRead() { return ReadOfThisCompany() ? LastRead().file : String(); }

bool CpiReferenceFileFound() { return BlsFilesMayBeThere("*.cpi", false); }
bool PpiReferenceFileFound() { return BlsFilesMayBeThere("*.ppi", false); }

FileResult GetIpicInfoFromBytes(const std::string& bytes, const String& fileName, bool exists) {
  FileResult result;
  result.file = fileName;
  result.missing = !exists;
  try {
    SetDefaults();
    // The Spread 8 option is on, whatever the file's line says.
    g.UseSpread8ForXls() = 1;
    const bool cpiFound = CpiReferenceFileFound();
    ReadState st;
    if (!exists) {
      g.Multiply80PercentCumulative() = 1;
    } else {
      std::vector<String> lines = SplitLines(bytes);
      st.writtenInFolder = files_detail::FolderOfTitleLine(lines.empty() ? String() : lines[0],
                                                           {kIpicInfoFileName, kOldIpicInfoFileName});
      long kept = 0;
      long ignored = 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        if (kept >= kMaxIpicInfoLines) {
          ++ignored;
          continue;
        }
        ++kept;
        ApplyLine(lines[i], st, result, static_cast<long>(i + 1));
      }
      if (ignored > 0) {
        Note(result, "IPIC settings file " + fileName + ": " + Num(ignored) + " lines after the first 200 ignored");
      }
      TellRefusals(st, result);
      // The workbooks of the session are written through Spread 8 once a settings file is read,
      // whatever its option says (the option is kept as the file holds it).
      if (kept > 0) g.UseSpread8 = 1;
      // A missing or empty month is the one it follows: what the screen shows, the file is
      // written with and the run applies.
      if (g.YearEndMonth().empty()) g.YearEndMonth() = "DECEMBER";
      if (g.IndexMonth().empty()) g.IndexMonth() = g.YearEndMonth();
      if (g.PriorYearIndexMonth().empty()) g.PriorYearIndexMonth() = g.IndexMonth();
    }
    ClosingDefaults(exists, st, cpiFound);
    for (RefusedIpicLines::Choice& choice : st.refused.choices)
      for (const IpicChoiceLine& line : IpicChoiceLines())
        if (choice.key == line.key) choice.inForce = line.inForce();
    PutBackNextCalculationSettings();
    AsRead& read = LastRead();
    read = AsRead{};
    read.folder = g.DiskDriveDefault;
    read.factorLine = st.factorLine;
    read.factorLineNumber = st.factorLineNumber;
    read.factorText = st.factorText;
    read.factorInForce = g.InflationFactorPercent();
    read.file = fileName;
    read.cpiTables = st.tableRead[kCpiTable] || st.tableRead[kNewCpiTable];
    read.ppiTable = st.tableRead[kPpiTable];
    read.costLifoLine = st.costLifoLine;
    read.spread8Line = st.spread8Line;
    read.refused = st.refused;
  } catch (const std::exception& e) {
    Fail(result, "The IPIC settings file " + fileName + " could not be read: " + files_detail::ErrorDescription(e),
         kIpicTitle);
  }
  return result;
}

FileResult GetIpicInfo() {
  String folder = g.DiskDriveDefault;
  String path = folder + kIpicInfoFileName;
  bool exists = false;
  try {
    // One that cannot be looked for is read, and the read says why, naming the folder.
    exists = FileMayExist(path);
    if (!exists) {
      String old = folder + kOldIpicInfoFileName;
      if (FileExists(old)) {
        path = old;
        exists = true;
      }
    }
  } catch (const std::exception&) {
    exists = false;
  }
  g.WorkFile = path;
  const String ownPath = folder + kIpicInfoFileName;
  std::string bytes;
  if (exists) {
    try {
      bytes = ReadFileBytes(path, kIpicInfoFileMaxBytes);
    } catch (const std::exception& e) {
      FileResult result;
      result.file = path;
      const String message = "The IPIC settings file " + path + " could not be read: " +
                             files_detail::ErrorDescription(e) + ". The settings were not changed.";
      // Whatever stands in the file's place may differ at each read: told every time.
      Fail(result, message, kIpicTitle);
      LastFailureShown().clear();
      LastOnDisk() = DiskCopy{};  // what the file holds is not known
      return result;
    }
  }
  // The same file failing the same way again is told once (the key holds the bytes read,
  // so an edit of the file is told afresh).
  const String before = LastFailureShown();
  QuietRepeatFlag() = before.rfind(FailureKey(path, bytes, String()), 0) == 0;
  FileResult result = GetIpicInfoFromBytes(bytes, path, exists);
  QuietRepeatFlag() = false;
  LastFailureShown() = result.ok ? String() : FailureKey(path, bytes, String()) + result.message;
  RememberOnDisk(ownPath, exists && path == ownPath, bytes);
  return result;
}

FileResult RereadIpicInfoKeepingLoadedWorkbook() {
  const String loaded = g.LastIpicDataFile();
  g.SavedIpicDataFile.clear();
  FileResult result = GetIpicInfo();
  if (!loaded.empty() && LCaseChar(loaded.back()) != 'p') g.LastIpicDataFile() = loaded;
  return result;
}

bool IpicInfoChangedOnDisk() {
  const DiskCopy& copy = LastOnDisk();
  const String path = g.DiskDriveDefault + kIpicInfoFileName;
  if (copy.path.empty() || copy.path != path) return false;
  try {
    // A file gone since holds nothing a write could lose.
    if (!FileExists(path)) return false;
    return !copy.exists || ReadFileBytes(path, kIpicInfoFileMaxBytes) != copy.bytes;
  } catch (const std::exception&) {
    return true;  // no longer readable: not what was read
  }
}

namespace {
void Setting(std::string& out, const String& key, const String& value) {
  String line = key;
  if (line.size() < 59) line.append(59 - line.size(), ' ');
  else line += ' ';
  line += value;
  out += line;
  out += "\r\n";
}
void Line(std::string& out, const String& text) {
  out += text;
  out += "\r\n";
}
bool EndsInDataFileLetter(const String& name) {
  if (name.empty()) return false;
  char c = LCaseChar(name.back());
  return c == 'x' || c == 'm' || c == 'p' || c == 's';
}
}  // namespace

Integer StoredPoolNumber(int list, int category) {
  const long bound = g.PoolName.UBound();
  const auto names = [bound](Integer pool) { return pool >= 1 && pool <= bound; };
  const Integer own = g.CategoryPoolNumber(list, category);
  if (names(own)) return own;
  Integer largest = 0;
  for (int c = 1; c <= kTableRows[list]; ++c) {
    const Integer pool = g.CategoryPoolNumber(list, c);
    if (names(pool) && pool > largest) largest = pool;
  }
  return largest;
}

namespace {

// The text of the settings file from the settings in memory (the company's own values in
// place of those chosen for the next calculation only). False when the settings cannot be
// written as they stand (the failure has been shown).
bool IpicInfoText(FileResult& result, const String& path, std::string& out) {
  {
    const CompanyOwnValuesWritten ownValues;
    const bool cpiFound = CpiReferenceFileFound();
    const bool ppiFound = PpiReferenceFileFound();
    Line(out, "File named " + path + " containing IPIC setup data for Tarnwick for Windows for " + g.CompanyName);
    Line(out, "");
    // A choice line whose value the read refused is written as the file holds it while the
    // setting still holds what the refusal left; otherwise the setting as it stands, when
    // `written`.
    const auto choice = [&out](IpicChoice id, bool written) {
      const IpicChoiceLine& line = ChoiceLineOf(id);
      if (const RefusedIpicLines::Choice* refused = StandingRefusedChoice(line)) {
        Line(out, refused->text);
      } else if (written) {
        Setting(out, line.key, line.inForce());
      }
    };
    if (g.YearEndMonth().empty()) g.YearEndMonth() = "DECEMBER";
    choice(IpicChoice::YearEndMonth, true);
    if (g.IndexMonth().empty()) g.IndexMonth() = g.YearEndMonth();
    choice(IpicChoice::IndexMonth, true);
    if (g.PriorYearIndexMonth().empty()) g.PriorYearIndexMonth() = g.IndexMonth();
    choice(IpicChoice::PriorYearIndexMonth, true);
    choice(IpicChoice::CurrentYearIndexType, true);
    choice(IpicChoice::PriorYearIndexType, true);
    const bool inflator = RunsInflatorIndex(g.LayerPricingMethod);
    choice(IpicChoice::InflatorIndexMonth, inflator && !g.InflatorIndexMonth().empty());
    choice(IpicChoice::InflatorPriorYearIndexMonth, inflator && !g.InflatorPriorYearIndexMonth().empty());
    choice(IpicChoice::AutoPoolNumbers, true);
    String bls;
    switch (g.TenPercentPools(0)) {
      case 1:
        bls = String("ON") + (g.BlsWeightsPoolTotal() != 0 ? "-POOL TOTAL" : "-TOTAL INV.");
        break;
      case 2:
        for (long i = 1; i <= g.TenPercentPools.UBound(); ++i) {
          if (g.TenPercentPools(i) <= 0) continue;
          if (!bls.empty()) bls += ",";
          bls += Num(g.TenPercentPools(i));
        }
        // The file keeps a value its read refused until another option is chosen.
        if (const String refused = RefusedTenPercentValue(); !refused.empty()) bls = refused;
        break;
      default:
        bls = "OFF";
        break;
    }
    Setting(out, "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", bls);
    const AsRead& read = LastRead();
    const bool sameCompany = !read.folder.empty() && read.folder == g.DiskDriveDefault;
    const bool ownFile = ReadOfThisCompany();
    // The factor as the file holds it while the one in force is what the read gave; a
    // factor the regulations do not use is never written (the file keeps its own).
    String factor = g.InflationFactorPercent();
    if (sameCompany && read.factorLine && factor == read.factorInForce) {
      factor = read.factorText;
    } else if (const String problem = InflationFactorProblem(factor.empty() ? String("100%") : factor);
               !problem.empty()) {  // an empty line reads as 100%
      if (!(sameCompany && read.factorLine)) {
        Fail(result, "The IPIC settings file " + path + " was not written: the " + problem + ".", kIpicTitle);
        return false;
      }
      Trace(" IPIC settings file " + path + ": the " + problem + "; the file keeps its factor \"" + read.factorText +
            "\"");
      factor = read.factorText;
    }
    Setting(out, "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):", factor);
    choice(IpicChoice::Multiply80Cumulative, g.Multiply80PercentCumulative() != 0);
    choice(IpicChoice::CostComplements, true);
    choice(IpicChoice::PoolCostCompsAfter, g.PoolCostCompsAfterIndex() != 0);
    choice(IpicChoice::RecentBlsWeights, true);
    choice(IpicChoice::HarmonicMean, true);
    // Kept as chosen whether or not a PPI file stands where the program looks for one.
    choice(IpicChoice::PpiMissingIndex, g.IncludePpiMissingIndexes() == 0);
    Setting(out, "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):", g.TenPercentTestTotal());
    choice(IpicChoice::MinimumCategoryLines, g.MinimumCategoryLines() == 1);
    // The cost LIFO but retail line only as the company's file holds it: the option is never
    // written of its own.
    if (ownFile && !read.costLifoLine.empty()) Line(out, read.costLifoLine);
    choice(IpicChoice::UnroundedForIpic, g.RoundToThousands == -3);
    choice(IpicChoice::DisableWebDownloads, true);
    choice(IpicChoice::DisablePpiReassignment, g.DisablePpiReassignment == 1);
    choice(IpicChoice::HybridPooling, g.HybridPooling() != 0);
    choice(IpicChoice::FivePercentTest, g.FivePercentTest() != 0);
    if (ownFile && !read.spread8Line.empty()) {
      Line(out, read.spread8Line);
    } else {
      Setting(out, "Use Spread 8 To Write .xls file?:", YN(g.UseSpread8ForXls() == 1 || g.UseSpread8 == 1));
    }
    bool writeDataFile = false;
    if (!g.LastIpicDataFile().empty()) {
      if (EndsInDataFileLetter(g.LastIpicDataFile())) {
        if (LCaseChar(g.LastIpicDataFile().back()) == 'p') g.LastIpicDataFile() = g.SavedIpicDataFile;
        writeDataFile = !g.LastIpicDataFile().empty();
      }
    } else if (!g.SavedIpicDataFile.empty()) {
      g.LastIpicDataFile() = g.SavedIpicDataFile;
      writeDataFile = true;
    }
    if (writeDataFile) {
      // A workbook of the company folder is stored by its bare name, so that the folder,
      // copied or moved, loads its own (the program keeps the name as it was chosen).
      const String stored = files_detail::StoredNameInCompany(g.LastIpicDataFile());
      if (files_detail::RefuseLineBreak(result, "IPIC settings file", "the last IPIC data file", stored,
                                        kIpicTitle))
        return false;
      Line(out, "LAST DATA FILE SAVED:     " + stored);
    }
    choice(IpicChoice::Report26, g.Report26Enabled == 1);

    auto table = [&out](int t) {
      std::vector<Integer> stored;
      for (int c = 1; c <= kTableRows[t]; ++c) stored.push_back(StoredPoolNumber(t, c));
      for (int c = 1; c <= kTableRows[t]; ++c) {
        // A row the read refused stays as the file holds it, its category without a pool
        // number, until the pool numbers are chosen again.
        if (const String refused = RefusedPoolNumberRow(t, c); !refused.empty()) {
          Line(out, refused);
          continue;
        }
        Integer& pool = g.CategoryPoolNumber(t, c);
        pool = stored[static_cast<std::size_t>(c - 1)];
        String row = Num(c);
        if (row.size() < 3) row.append(3 - row.size(), ' ');
        row += Num(pool);
        Line(out, row);
      }
    };
    // A table is written where the program finds the reference files it is for, and is kept
    // without them when the company's file held it or the pool numbers were set: files moved
    // away for a while do not take the company's pool numbers with them.
    const auto holdsPoolNumbers = [](int t) {
      for (int c = 1; c <= kTableRows[t]; ++c)
        if (g.CategoryPoolNumber(t, c) != 0) return true;
      return false;
    };
    if (cpiFound || (ownFile && read.cpiTables) || holdsPoolNumbers(kCpiTable) || holdsPoolNumbers(kNewCpiTable)) {
      Line(out, "");
      Line(out, "POOL NUMBERS FOR CPI GENERAL CATEGORIES:");
      table(kCpiTable);
      Line(out, "");
      Line(out, "POOL NUMBERS FOR NEW CPI GENERAL CATEGORIES:");
      table(kNewCpiTable);
    }
    if (ppiFound || (ownFile && read.ppiTable) || holdsPoolNumbers(kPpiTable)) {
      Line(out, "");
      Line(out, "POOL NUMBERS FOR PPI GENERAL CATEGORIES:");
      table(kPpiTable);
    }
  }
  return true;
}

// The text below the title line (nothing when the text holds no line break).
std::string BelowTitleLine(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? std::string() : text.substr(end + 1);
}

FileResult WriteIpicInfoText(bool onlyWhenChanged) {
  FileResult result;
  const String path = g.DiskDriveDefault + kIpicInfoFileName;
  result.file = path;
  g.WorkFile = path;
  if (files_detail::RefuseLineBreak(result, "IPIC settings file", "the company folder", g.DiskDriveDefault,
                                    kIpicTitle))
    return result;
  try {
    std::string out;
    if (!IpicInfoText(result, path, out)) return result;
    const auto lock = LockCompanyForWrite(ParentPath(path));
    // Settings another user or program (or a hand) put into the file since this program read
    // it are not written over.
    if (IpicInfoChangedOnDisk()) {
      Fail(result,
           "The IPIC settings file " + path +
               " was changed by another user or program after it was read here, so it was not written over: it keeps "
               "what it holds now. Open the IPIC menu again to work from it.",
           kIpicTitle);
      return result;
    }
    if (onlyWhenChanged && FileExists(path)) {
      const std::string held = ReadFileBytes(path, kIpicInfoFileMaxBytes);
      if (held.find('\n') != std::string::npos && BelowTitleLine(held) == BelowTitleLine(out)) return result;
    }
    if (FileExists(path) && IsReadOnly(path)) SetReadOnly(path, false);
    AtomicWriteFile(path, out);
    RememberOnDisk(path, true, out);
    CarryFailureShownOver(path, out);
  } catch (const CompanyBusyError& e) {
    Fail(result, String(e.what()) + " The IPIC settings file " + path + " was not written.", kIpicTitle);
  } catch (const std::exception& e) {
    Fail(result,
         "The IPIC settings file " + path + " could not be written: " + files_detail::ErrorDescription(e) +
             ". The file keeps its previous contents.",
         kIpicTitle);
  }
  return result;
}

}  // namespace

FileResult WriteIpicInfo() { return WriteIpicInfoText(false); }

String IpicInfoFilePath() { return g.DiskDriveDefault + kIpicInfoFileName; }

FileResult WriteIpicInfoWhenChanged() { return WriteIpicInfoText(true); }

IpicInfoDifference IpicInfoDifferenceFromFile() {
  IpicInfoDifference difference;
  FileResult result;
  const String path = g.DiskDriveDefault + kIpicInfoFileName;
  result.file = path;
  std::string out;
  try {
    if (!IpicInfoText(result, path, out)) {
      difference.built = false;
      return difference;
    }
  } catch (const std::exception& e) {
    Fail(result, "The IPIC settings file " + path + " could not be written: " + files_detail::ErrorDescription(e) + ".",
         kIpicTitle);
    difference.built = false;
    return difference;
  }
  std::string held;
  try {
    if (FileExists(path)) held = ReadFileBytes(path, kIpicInfoFileMaxBytes);
  } catch (const std::exception&) {
    held.clear();
  }
  if (held == out) return difference;
  // The lines compared without the title line, with blanks run together and in capitals (the
  // reader takes keys and months in any case).
  const auto lines = [](const std::string& text) {
    std::vector<String> kept;
    const std::vector<String> all = SplitLines(text);
    for (std::size_t i = 1; i < all.size(); ++i) {
      String line;
      for (char c : Trim(all[i])) {
        if (c == ' ' && !line.empty() && line.back() == ' ') continue;
        line += c;
      }
      if (!line.empty()) kept.push_back(line);
    }
    return kept;
  };
  const auto holds = [](const std::vector<String>& in, const String& line) {
    return std::any_of(in.begin(), in.end(), [&line](const String& l) { return UCase(l) == UCase(line); });
  };
  const std::vector<String> inFile = lines(held);
  const std::vector<String> written = lines(out);
  // A pool numbers section the file does not have reads as no pool number for any category:
  // the section written with every pool number 0 holds nothing the file lacks (such a file,
  // a shipped or older one, is not rewritten only to add the section).
  const auto poolRow = [](const String& line, bool& zero) {
    const std::size_t blank = line.find(' ');
    if (blank == String::npos || blank == 0 || line.find_first_not_of("0123456789") != blank) return false;
    const String pool = line.substr(blank + 1);
    if (pool.empty() || pool.find_first_not_of("0123456789") != String::npos) return false;
    zero = zero && pool.find_first_not_of('0') == String::npos;
    return true;
  };
  std::vector<String> inMemory;
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (UCase(written[i]).rfind("POOL NUMBERS FOR ", 0) == 0 && !holds(inFile, written[i])) {
      std::size_t end = i + 1;
      bool zero = true;
      while (end < written.size() && poolRow(written[end], zero)) ++end;
      if (zero) {
        i = end - 1;
        continue;
      }
    }
    inMemory.push_back(written[i]);
  }
  for (const String& line : inMemory)
    if (!holds(inFile, line)) difference.notInFile.push_back(line);
  difference.differs = !difference.notInFile.empty() ||
                       std::any_of(inFile.begin(), inFile.end(),
                                   [&](const String& line) { return !holds(inMemory, line); });
  return difference;
}

String IpicDataFileShown() {
  const String& stored = g.LastIpicDataFile();
  if (!IsBareStoredName(Trim(stored)) || g.DiskDriveDefault.empty()) return stored;
  const String path = ResolveStoredPath(Trim(stored), g.DiskDriveDefault);
  return path.empty() ? stored : path;
}

}  // namespace tw
