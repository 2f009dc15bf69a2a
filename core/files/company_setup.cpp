#include "core/files/company_setup.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "core/state/layer_pricing.h"
#include "core/files/company_transaction.h"
#include "core/files/files_internal.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/files/outside_folder.h"
#include "platform/fs/folder_lock.h"
#include "core/helpers/number_helpers.h"
#include "core/state/kept_inputs.h"
#include "core/state/shared_state.h"
#include "core/state/taken_out_pools.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/new_file.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

// Every file the program makes in a company folder takes the setup file's read and write
// permissions (the file layer's rule for a new file), so that an office sharing the folder
// may write each of them as it writes the company's own.
static_assert(std::string_view(kCompanySetupFileName) == kFolderPermissionsFile);

using files_detail::Fail;
using files_detail::Note;
using files_detail::Trace;

namespace {

constexpr const char* kSetupTitle = "Company Setup File";
constexpr int kNoBaseYear = 2200;  // earliest base year before any pool gave one

// A malformed line: the read stops and nothing is taken over.
struct SetupLineError {
  String reason;
};

bool Has(const String& text, const char* what) { return text.find(what) != String::npos; }

// Everything a read of the setup file may change. The read fills a copy and the copy
// replaces the shared state's values only when the whole file has been parsed.
struct SetupImage {
  CompanySettings settings;  // the keyword lines' settings
  Integer LastFiscalYear = 0;
  String CurrentInputsFile;
  KeptFolder CurrentInputsFolder;  // its folder, when the file lies outside the company folder
  std::vector<String> KeptInputsFiles;  // one line each, the earliest unclose's first
  std::vector<TakenOutPool> TakenOutPools;  // one line each
  String writtenInFolder;  // the folder the file's first line says it was written in
  BArray<String> PeriodName{0, kMaxPeriods};
  BArray<Integer> DoubleCalcYears{0, kMaxDoubleCalcYears};
  BArray<Integer> NoCalcYears{0, kMaxNoCalcYears};
  Integer PoolCount = 0;
  BArray<String> PoolName{1, kMaxPools};
  BArray<Integer> PoolBasePeriod{1, kMaxPools};
  BArray<String> PoolBlsGroup{0, kMaxPools};
  BArray<FixedString<kPoolBaseYearTextLength>> PoolBaseYearText{1, kMaxPools};
  int doubleCalcCount = 0;
  int noCalcCount = 0;
  int earliestBaseYear = kNoBaseYear;
  // The label of the last closed period the file names beside their number, and whether
  // it names one.
  String lastClosedLabel;
  bool lastClosedLabelStated = false;
};

// The settings the read starts from: the switches of the company read so far (a key
// missing from the file keeps them) with the tables and the three reset switches cleared.
SetupImage StartImage() {
  SetupImage s;
  s.settings = OpenCompanySettings();
  s.LastFiscalYear = g.LastFiscalYear;
  // Reset by every read: SaveFileType 11, LegalSizePaper 0, YearsOptionOff 0,
  // PeriodsClosed 0, PoolCount 0 (the image's defaults).
  const CompanySettings reset;
  s.settings.saveFileType = reset.saveFileType;
  s.settings.legalSizePaper = reset.legalSizePaper;
  s.settings.yearsOptionOff = reset.yearsOptionOff;
  s.settings.periodsClosed = reset.periodsClosed;
  return s;
}

// Every number of the setup file, on every line, is read by this one rule: a plain whole
// number, digits only with blanks around them, of at most six digits; -1 for any other text
// ("1e1", "0x10", "1,0", "3.5", "-1", "+3"). An empty text is -1 too, or 0 where the field
// may be left empty (`emptyIsNone`: the writer leaves the rounding precision empty for
// none). A text read by its leading digits would be some other number ("1,0" as 1 on one
// line and 10 on another), and the next write of the file would keep that number.
long StatedNumber(const String& text, bool emptyIsNone) {
  const String number = Trim(text);
  if (number.empty()) return emptyIsNone ? 0 : -1;
  if (number.size() > 6) return -1;
  long value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

long ClosedPeriodsStated(const String& text) { return StatedNumber(text, false); }

namespace {

// The refusal of a number the setup file states otherwise than as the one rule reads it.
[[noreturn]] void RefuseNumber(const String& what) {
  throw SetupLineError{what + " that is not a whole number written in digits alone"};
}

// A stated number that a 16-bit field of the company keeps (a year, a precision), else the
// refusal of `what` ("a last fiscal year").
Integer StatedInteger(const String& text, bool emptyIsNone, const String& what) {
  const long value = StatedNumber(text, emptyIsNone);
  if (value < 0 || value > 32767) RefuseNumber(what);
  return static_cast<Integer>(value);
}

// Splits a list of years ("2003,2004" or "2003, 2004") into its positive numbers: each item
// a stated number (0 stands for no year); an empty list has none.
std::vector<Integer> YearList(const String& value, const String& what) {
  std::vector<Integer> years;
  if (Trim(value).empty()) return years;
  size_t start = 0;
  while (true) {
    const size_t comma = value.find(',', start);
    const Integer y = StatedInteger(value.substr(start, comma == String::npos ? String::npos : comma - start), false, what);
    if (y > 0) years.push_back(y);
    if (comma == String::npos) break;
    start = comma + 1;
  }
  return years;
}

// A line of a pool taken out with its layer history (kTakenOutPoolKey), its value "pool,base
// period,name": the pool a number from 1 to 150 and the base period one from 1 to 100, each
// in digits alone; the name the rest of the line (it may hold commas).
TakenOutPool TakenOutPoolOfLine(const String& value) {
  const size_t first = value.find(',');
  const size_t second = first == String::npos ? String::npos : value.find(',', first + 1);
  if (second == String::npos)
    throw SetupLineError{"a pool taken out with its layer history without its pool number, base period and name"};
  const long pool = StatedNumber(value.substr(0, first), false);
  const long base = StatedNumber(value.substr(first + 1, second - first - 1), false);
  if (pool < 1 || pool > kMaxPools || base < 1 || base > kMaxPeriods)
    throw SetupLineError{"a pool taken out with its layer history whose pool number is not 1 to 150 or whose base "
                         "period is not 1 to 100, each written in digits alone"};
  return TakenOutPool{static_cast<Integer>(pool), static_cast<Integer>(base), Trim(value.substr(second + 1))};
}

// The key part of a line: the upper-cased text before its first ":" (the whole line
// when it has none). Keys are looked for there only, so that a value such as a file
// path never passes for a key.
String KeyPart(const String& upper) {
  auto colon = upper.find(':');
  return colon == String::npos ? upper : upper.substr(0, colon);
}

String ValueOf(const String& line) {
  auto colon = line.find(':');
  return colon == String::npos ? line : line.substr(colon + 1);
}

// The time the current inputs file's folder was made, as its line's key states it after
// kCurrentInputsFolderMade ("" when the key states none, or no time of the form
// HeldFolder::BirthTime gives: digits, ".", nine digits).
String FolderMadeOfKey(const String& key) {
  const size_t at = key.find(String(kCurrentInputsFolderKey) + kCurrentInputsFolderMade);
  if (at == String::npos) return String();
  const String made = Trim(key.substr(at + std::char_traits<char>::length(kCurrentInputsFolderKey) +
                                      std::char_traits<char>::length(kCurrentInputsFolderMade)));
  const size_t dot = made.find('.');
  const bool digits = dot != String::npos && dot >= 1 && dot <= 20 && made.size() == dot + 10 &&
                      made.find_first_not_of("0123456789.") == String::npos && made.find('.', dot + 1) == String::npos;
  return digits ? made : String();
}

// A "key:value" test that also accepts the spelling of the whole text in the line.
bool KeyWithValue(const String& key, const String& upper, const char* keyText, const char* fullText) {
  return Has(key, keyText) && Has(upper, fullText);
}

enum class Section { kKeys, kPoolsHeading, kPools, kLabels };

class SetupParser {
 public:
  explicit SetupParser(SetupImage& s) : s_(s) {}

  void Line(size_t lineNo, const String& line) {
    lineNo_ = lineNo;
    switch (section_) {
      case Section::kKeys:
        KeyLine(line);
        break;
      case Section::kPoolsHeading:
        section_ = Section::kPools;  // the heading line is skipped
        break;
      case Section::kPools:
        PoolLine(line);
        break;
      case Section::kLabels:
        LabelLine(line);
        break;
    }
  }

 private:
  void KeyLine(const String& line) {
    String upper = UCase(line);
    String key = KeyPart(upper);
    String value = ValueOf(line);

    // Written beside the number of closed periods: the label of the last one (no other
    // key is in this line).
    if (Has(key, "PERIOD NAME FOR LAST PERIOD CLOSED")) {
      lastClosedLabel_ = Trim(value);
      lastClosedLine_ = lineNo_;
      return;
    }

    // Step A: the first key found wins.
    if (Has(key, "COMPANY NAME")) {
      s_.settings.companyName = Trim(value);
      return;
    }
    if (Has(key, "LAST FISCAL YEAR")) {
      s_.LastFiscalYear = StatedInteger(value, true, "a last fiscal year");
      return;
    }
    if (Has(key, "NUMBER OF LIFO PERIODS")) {
      // A count that is not a plain whole number would be read as some other count, and
      // the next close would overwrite a stored period: such a file is damaged.
      const long closed = ClosedPeriodsStated(value);
      if (closed < 0) throw SetupLineError{"a number of closed periods that is not a whole number from 0 to 100"};
      if (closed > kMaxPeriods) throw SetupLineError{"more than 100 closed periods"};
      s_.settings.periodsClosed = static_cast<Integer>(closed);
      closedInFile_ = closed;
      closedLine_ = lineNo_;
      return;
    }
    if (Has(key, "LAYER PRICING")) {
      // A method outside the five has no rule, and the screens and the reports would each
      // take it for another method; 0 (or nothing) states none and reads as method 1. A
      // text that is no stated number ("abc", "1,0", "3.5") is no method either: it is refused.
      const long method = StatedNumber(value, true);
      if (method < 0 || method > 5) throw SetupLineError{"a layer pricing method that is not 1 to 5"};
      s_.settings.layerPricingMethod = static_cast<Integer>(method);
      return;
    }
    if (Has(key, "UNICAP")) {
      long mode = StatedNumber(value, true);
      if (mode < 0) RefuseNumber("a UNICAP mode");
      if (mode == 3) mode = 1;
      if (mode >= 5) mode = 2;
      if (mode == 4) mode = 0;
      s_.settings.unicapMode = static_cast<Integer>(mode);
      return;
    }
    if (Has(key, "RETAIL OR COST")) {
      s_.settings.retailOrCost = Has(value, "R") ? RetailMethod : CostMethod;
      return;
    }

    // Step B: every test applies.
    if (KeyWithValue(key, upper, "SAVE EXCEL FILES AS VERSION", "SAVE EXCEL FILES AS VERSION:EXCEL 5/95"))
      s_.settings.saveFileType = kFileTypeExcel95;
    if (KeyWithValue(key, upper, "LEGAL SIZE PAPER USED", "LEGAL SIZE PAPER USED:Y")) s_.settings.legalSizePaper = 1;
    if (KeyWithValue(key, upper, "REPORTS 16 AND 17 YEARS OPTION", "REPORTS 16 AND 17 YEARS OPTION:OFF"))
      s_.settings.yearsOptionOff = 1;
    if (Has(key, "ROUND") && Has(key, "THOU")) s_.settings.roundToThousands = Has(value, "Y") ? -3 : 0;
    if (Has(key, "ROUND") && Has(key, "PREC"))
      s_.settings.indexRoundingPrecision = StatedInteger(value, true, "a rounding precision for cumulative indexes");

    // Step C: the first key found wins.
    if (Has(key, "NEGATIVE") && Has(key, "RESERVE")) {
      s_.settings.negativeReserveAddback = Has(value, "Y") ? 1 : 0;
    } else if (Has(key, "USE COLOR ON COMPANY SELECTION MENU FOR THIS COMPANY")) {
      // recognised; its value is not used
    } else if (Has(key, "LAST CURRENT DATA FILE SAVED") && Has(line, ":")) {
      s_.CurrentInputsFile = Trim(value);
    } else if (Has(key, kCurrentInputsFolderKey) && Has(line, ":")) {
      // "inode " and digits; any other value names no folder (the file's folder is then taken
      // as a setup file without the line takes it).
      const String stated = Trim(value);
      const String inode = stated.starts_with("inode ") ? Trim(stated.substr(6)) : String();
      const bool digits = !inode.empty() && inode.size() <= 20 && inode.find_first_not_of("0123456789") == String::npos;
      s_.CurrentInputsFolder = digits ? KeptFolder{inode, FolderMadeOfKey(key)} : KeptFolder{};
    } else if (Has(key, kKeptNextInputsKey) && Has(line, ":")) {
      // One line for each unclosed period not yet closed again; an earliest line without
      // a file waits for nothing.
      if (s_.KeptInputsFiles.size() >= static_cast<std::size_t>(kMaxPeriods))
        throw SetupLineError{"more than 100 kept LIFO inputs files"};
      if (!s_.KeptInputsFiles.empty() || !Trim(value).empty()) s_.KeptInputsFiles.push_back(Trim(value));
    } else if (Has(key, kTakenOutPoolKey) && Has(line, ":")) {
      s_.TakenOutPools.push_back(TakenOutPoolOfLine(value));
    } else if (Has(key, "MORE THAN ONE")) {
      for (Integer y : YearList(value, "a year with more than one LIFO calculation")) {
        if (s_.doubleCalcCount >= kMaxDoubleCalcYears)
          throw SetupLineError{"more than 10 years with more than one LIFO calculation"};
        s_.DoubleCalcYears(++s_.doubleCalcCount) = y;
      }
    } else if (Has(key, "NO LIFO")) {
      for (Integer y : YearList(value, "a year without a LIFO calculation")) {
        if (s_.noCalcCount >= kMaxNoCalcYears)
          throw SetupLineError{"more than 3 years without a LIFO calculation"};
        s_.NoCalcYears(++s_.noCalcCount) = y;
      }
    } else if (Has(key, "STEP FACTOR")) {
      // recognised and ignored (older files)
    } else if (Has(key, "POOLS") && Has(key, "DATA")) {
      section_ = Section::kPoolsHeading;
      foundPoolsTable_ = true;
    }
  }

  // A pool line holds its number in its first 4 characters: a whole number from 1 to 150
  // that no earlier line holds (the pool count is the highest). Any other line may end the
  // table: "Period end labels:" begins the labels, an older "UNICAP ... RATES" section
  // goes back to the key lines; other lines (blank ones) are passed over. A line whose first
  // 4 characters look like a number but are no pool number is damaged: passed over, its
  // pool would be lost at the next write.
  void PoolLine(const String& line) {
    const String field = Trim(Left(line, 4));
    if (LooksLikeANumber(field)) {
      const Integer p = PoolNumber(field);
      if (p == 0) throw SetupLineError{"a pool number that is not a whole number from 1 to 150"};
      if (poolLine_[p] != 0)
        throw SetupLineError{"pool " + std::to_string(p) + " a second time (line " + std::to_string(poolLine_[p] + 1) +
                             " holds it)"};
      poolLine_[p] = lineNo_;
      s_.PoolName(p) = Mid(line, 5, 40);
      String baseText = UCase(Trim(Mid(line, 45, 10)));
      s_.PoolBaseYearText(p) = baseText;
      Double baseYear = Val(Left(s_.PoolBaseYearText(p).str(), 4));
      if (baseYear > 1937 && baseYear < s_.earliestBaseYear) s_.earliestBaseYear = static_cast<int>(baseYear);
      s_.PoolBlsGroup(p) = Trim(Mid(line, 60, 15));
      if (p > s_.PoolCount) s_.PoolCount = p;
      return;
    }
    String upper = UCase(line);
    if (Has(upper, "PERIOD END LABELS")) {
      section_ = Section::kLabels;
    } else if (Has(upper, "UNICAP") && Has(upper, "RATES")) {
      section_ = Section::kKeys;
      labelsNotRead_ = true;
    }
  }

  // Sets label k and remembers the line it came from (for messages about it).
  void SetLabel(Integer k, const String& text) {
    s_.PeriodName(k) = text;
    labelLine_[k] = lineNo_;
  }

  void LabelLine(const String& rawLine) {
    String line = LTrim(rawLine);
    String upper = UCase(line);
    if (upper.rfind("PERIOD", 0) != 0) return;
    if (upper.rfind("PERIOD END", 0) == 0) return;
    // The period number in columns 8 to 10, by the file's one rule for numbers, on the base
    // period's line as on any other.
    const long k = StatedNumber(Mid(line, 8, 3), false);
    if (k < 0) RefuseNumber("a period number");
    if (k > kMaxPeriods) throw SetupLineError{"a period number above 100"};
    if (UCase(Mid(line, 31, 4)) == "BASE") {
      if (k == 0) return;
      SetLabel(static_cast<Integer>(k), Trim(Mid(line, 11, 20)));
      // The pools after the list's ":", each a pool number by the same rule.
      String list = Mid(line, 30);
      auto colon = list.find(':');
      if (colon != String::npos) list = list.substr(colon + 1);
      if (Trim(list).empty()) return;
      size_t start = 0;
      while (true) {
        size_t comma = list.find(',', start);
        const long p = StatedNumber(list.substr(start, comma == String::npos ? String::npos : comma - start), false);
        if (p < 1 || p > kMaxPools)
          throw SetupLineError{"a pool in the base period list that is not a pool number from 1 to 150 written in "
                               "digits alone"};
        s_.PoolBasePeriod(p) = static_cast<Integer>(k);
        if (comma == String::npos) break;
        start = comma + 1;
      }
    } else {
      SetLabel(static_cast<Integer>(k), Trim(Mid(line, 11, 20)));
    }
  }

 public:
  bool foundPoolsTable_ = false;
  // Index into the file's lines of the line each period label came from (0: none).
  size_t labelLine_[kMaxPeriods + 1] = {};
  // The number of closed periods the file states (-1: no such line), and whether an older
  // layout's UNICAP rates section ended the pools table (its labels are then not read).
  long closedInFile_ = -1;
  bool labelsNotRead_ = false;
  // Index into the file's lines of the number of closed periods and of the label of the
  // last one closed (0: no such line), and that label.
  size_t closedLine_ = 0;
  size_t lastClosedLine_ = 0;
  String lastClosedLabel_;

 private:
  // A pool number field: what begins with a digit, a sign or a decimal point, or spells a
  // number that is none ("nan", "inf").
  static bool LooksLikeANumber(const String& field) {
    if (field.empty()) return false;
    const char c = field[0];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') return true;
    const String upper = UCase(field);
    return upper.rfind("NAN", 0) == 0 || upper.rfind("INF", 0) == 0;
  }
  // The pool number the field holds: its digits as a number from 1 to 150, else 0.
  static Integer PoolNumber(const String& field) {
    long p = 0;
    for (char c : field) {
      if (c < '0' || c > '9') return 0;
      p = p * 10 + (c - '0');
      if (p > kMaxPools) return 0;
    }
    return static_cast<Integer>(p);
  }

  SetupImage& s_;
  Section section_ = Section::kKeys;
  size_t lineNo_ = 0;
  // Index into the file's lines of the line each pool came from (0: none yet).
  size_t poolLine_[kMaxPools + 1] = {};
};

void TraceSetupRead(const char* when) {
  Trace(String("^^^^^^^^^^^^^^ CoinfoDat ") + when + " Read " + g.CompanyName + "  " +
        " HoldGetCoinfoWhereFrom = " + g.HoldGetCoinfoWhereFrom);
  Trace(" CompanyName = " + g.CompanyName);
  Trace(" LastClosePeriod = " + (g.PeriodName.InBounds(g.PeriodsClosed) ? g.PeriodName(g.PeriodsClosed) : String()));
  Trace(" HoldSysInfoData = " + g.HoldSysInfoData);
  String cur;
  try {
    cur = CurrentDirectory();
  } catch (const std::exception&) {
  }
  Trace(" CurDir = " + cur);
  Trace(" WherefFileHold = " + g.WhereFileHold);
  Trace(" WherefPathHold = " + g.WherePathHold);
  Trace(" DiskDriveDefault = " + g.DiskDriveDefault);
  Trace(" Getcoinfowherefrom = " + g.HoldGetCoinfoWhereFrom);
  Trace("  ");
}

// The steps of a read that work on the parsed image and may still fail: an older file's
// period count and the projection of the period labels. Nothing of the shared state is
// touched, so a failure here leaves the company as it was.
void CompleteImage(SetupImage& s) {
  // An older file states the fiscal year of the last closed period instead of the
  // number of closed periods.
  if (s.settings.periodsClosed <= 0 && s.LastFiscalYear > 1940) {
    long derived = static_cast<long>(s.LastFiscalYear) - s.earliestBaseYear + 1 + s.doubleCalcCount - s.noCalcCount;
    s.settings.periodsClosed = static_cast<Integer>(derived > kMaxPeriods ? kMaxPeriods : (derived < 0 ? 0 : derived));
  }
  ProjectPeriodLabels(s.PeriodName);
}

// Steps after a successful parse (or for a missing file): the image taken over, unnamed
// pools, company loaded, re-sizing.
void FinishCompanyRead(const SetupImage* image, Integer rememberedPoolIndex) {
  if (image != nullptr) {
    const SetupImage& s = *image;
    SetOpenCompanySettings(s.settings);
    g.LastFiscalYear = s.LastFiscalYear;
    g.CurrentInputsFile = files_detail::StoredInputsNameAsRead(s.CurrentInputsFile, s.writtenInFolder,
                                                               &CurrentInputsFileOfAnotherCopy());
    g.CurrentInputsFileInSetup = g.CurrentInputsFile;
    SetupWrittenInCompanyFolder() =
        !s.writtenInFolder.empty() && SamePath(s.writtenInFolder, g.DiskDriveDefault.empty() ? String(".") : g.DiskDriveDefault);
    // The folder kept is that of the file the setup names; a copy's setup names another
    // company's file, whose folder is not this company's to remember.
    if (!s.CurrentInputsFolder.inode.empty() && !g.CurrentInputsFile.empty() &&
        CurrentInputsFileOfAnotherCopy().empty()) {
      RememberKeptFolderOfCompanyFile(g.DiskDriveDefault, LifoInputsPath(g.CurrentInputsFile, nullptr, true),
                                      s.CurrentInputsFolder);
    }
    KeptInputsFiles().clear();
    for (const String& kept : s.KeptInputsFiles)
      KeptInputsFiles().push_back(files_detail::StoredInputsNameAsRead(kept, s.writtenInFolder));
    TakenOutPools() = s.TakenOutPools;
    g.PeriodName = s.PeriodName;
    g.DoubleCalcYears = s.DoubleCalcYears;
    g.NoCalcYears = s.NoCalcYears;
    g.PoolCount = s.PoolCount;
    g.PoolName = s.PoolName;
    g.PoolBasePeriod = s.PoolBasePeriod;
    g.PoolBlsGroup = s.PoolBlsGroup;
    g.PoolBaseYearText = s.PoolBaseYearText;
    g.PeriodYear.Clear();
    g.YearPeriod.Clear();

    g.UnnamedPools.Clear();
    g.UnnamedPoolCount = 0;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (Trim(g.PoolName(p)).empty()) g.UnnamedPools(++g.UnnamedPoolCount) = p;
    }
    g.ClearIpicRowPool();

  }
  g.CompanyLoaded = 1;
  if (g.PeriodsClosed <= 0) g.PeriodsClosed = 1;
  ResizeCompanyArrays();
  if (rememberedPoolIndex > 0 && g.PoolIndex != rememberedPoolIndex) g.PoolIndex = rememberedPoolIndex;
  if (LayerPricingUnset(g.LayerPricingMethod)) g.LayerPricingMethod = SingleIndex;
}

// A missing setup file: the company of this folder has no name, pools or labels, so
// nothing of the company read before is left in place.
void ClearCompanyForMissingFile() {
  g.CompanyName.clear();
  g.LastFiscalYear = 0;
  g.CurrentInputsFile.clear();
  g.CurrentInputsFileInSetup.clear();
  CurrentInputsFileOfAnotherCopy().clear();
  SetupWrittenInCompanyFolder() = false;
  KeptInputsFiles().clear();
  TakenOutPools().clear();
  ClearPeriodAndPoolTables();
  g.ClearIpicRowPool();
  // The per-pool inputs belong to the company as well.
  g.ResizePoolInputArrays(0);
}

String LineText(const std::vector<String>& lines, size_t index) {
  return index < lines.size() ? Left(lines[index], 80) : String();
}

// Parses the whole file into `image` (which starts as StartImage()); "" when the file can
// be taken, else the message that names the file and the line.
String ParseSetupBytes(const std::string& bytes, const String& fileName, SetupImage& image) {
  const String cannot = "The company setup file " + fileName + " could not be read: ";
  const String notLoaded = ". The company was not loaded.";
  if (bytes.size() > kCompanySetupFileMaxBytes) {
    return cannot + "it holds " + std::to_string(bytes.size()) +
           " bytes, far more than a company's setup can need (at most " + std::to_string(kCompanySetupFileMaxBytes) +
           ")" + notLoaded;
  }
  std::vector<String> lines = SplitLines(bytes);
  // Text files of this program never hold a NUL byte; a file of NUL bytes or UTF-16 text does.
  const size_t nulLine = FirstNulLineNumber(bytes);
  if (nulLine != 0) {
    return cannot + "line " + std::to_string(nulLine) +
           " holds NUL bytes, so the file is damaged or not a text file" + notLoaded;
  }
  bool anyText = false;
  for (const String& line : lines) anyText = anyText || !Trim(line).empty();
  if (!anyText) return cannot + "line 1: the file is empty, so the company's setup is lost" + notLoaded;
  SetupParser parser(image);
  image.writtenInFolder = files_detail::FolderOfTitleLine(lines.empty() ? String() : lines[0], {kCompanySetupFileName});
  size_t lineNo = 0;
  try {
    for (lineNo = 1; lineNo < lines.size(); ++lineNo) parser.Line(lineNo, lines[lineNo]);
    image.lastClosedLabel = parser.lastClosedLabel_;
    image.lastClosedLabelStated = parser.lastClosedLine_ != 0;
    // Every file the program writes holds the label of each closed period: one that ends
    // before the last closed period's label was cut short.
    const long closed = parser.closedInFile_;
    if (closed >= 1 && !parser.labelsNotRead_ &&
        (parser.labelLine_[closed] == 0 || Trim(image.PeriodName(closed)).empty())) {
      return cannot + "it ends at line " + std::to_string(lines.size()) + " before the label of period " +
             std::to_string(closed) + ", the last period closed, so it is incomplete (cut short or damaged)" +
             notLoaded;
    }
    // The number of closed periods and the label of the last one are written together:
    // a number changed alone would have the next close write over a stored period.
    const String lastClosedLabel = UCase(Trim(Left(parser.lastClosedLabel_, 20)));
    if (closed >= 1 && parser.lastClosedLine_ != 0 && !parser.labelsNotRead_ &&
        lastClosedLabel != UCase(Trim(image.PeriodName(closed)))) {
      String named;
      for (int k = 1; k <= kMaxPeriods; ++k) {
        if (!Trim(image.PeriodName(k)).empty() && UCase(Trim(image.PeriodName(k))) == lastClosedLabel) {
          named = ", the label of period " + std::to_string(k) + ",";
          break;
        }
      }
      return cannot + "line " + std::to_string(parser.closedLine_ + 1) + " (" + LineText(lines, parser.closedLine_) +
             ") says " + std::to_string(closed) + " periods are closed, but line " +
             std::to_string(parser.lastClosedLine_ + 1) + " names " + parser.lastClosedLabel_ + named +
             " as the last period closed, not " + Trim(image.PeriodName(closed)) +
             ". A close on this count would write over stored history" + notLoaded;
    }
    // The last label is the one the projection works from.
    lineNo = 0;
    for (int k = kMaxPeriods; k >= 1; --k) {
      if (!Trim(image.PeriodName(k)).empty()) {
        lineNo = parser.labelLine_[k];
        break;
      }
    }
    CompleteImage(image);
  } catch (const SetupLineError& e) {
    return cannot + "line " + std::to_string(lineNo + 1) + " (" + LineText(lines, lineNo) + ") has " + e.reason +
           notLoaded;
  } catch (const std::exception& e) {
    return cannot + "line " + std::to_string(lineNo + 1) + " (" + LineText(lines, lineNo) +
           "): " + files_detail::ErrorDescription(e) + notLoaded;
  }
  return String();
}

// The number of closed periods against the layer history the company folder holds: a
// company with stored history has at least one period closed (a count of 0 would be read
// as 1, and the next close would write period 2 over the stored one). "" when they agree
// (or the folder holds no history), else the message naming the file and the line.
// A count below the history's last period is no disagreement by itself: an unclose leaves
// the records of the periods it took back in the history file.
String ClosedPeriodsAgainstHistory(const SetupImage& s, const std::string& bytes, const String& fileName,
                                   const String& folder) {
  if (s.settings.periodsClosed >= 1) return String();
  std::vector<std::pair<long, long>> pools;
  for (Integer p = 1; p <= s.PoolCount && p <= kMaxPools; ++p) {
    if (!Trim(s.PoolName(p)).empty()) pools.emplace_back(p, s.PoolBasePeriod(p));
  }
  const std::vector<bool> held = StoredHistoryPeriods(folder, pools);
  long lastHeld = 0;
  for (long k = kMaxPeriods; k >= 1; --k) {
    if (held[static_cast<size_t>(k)]) {
      lastHeld = k;
      break;
    }
  }
  if (lastHeld == 0) return String();

  const std::vector<String> lines = SplitLines(bytes);
  size_t at = 0;
  for (size_t i = 1; i < lines.size() && at == 0; ++i) {
    if (Has(KeyPart(UCase(lines[i])), "NUMBER OF LIFO PERIODS")) at = i;
  }
  const String where = at == 0 ? String("the file states no number of closed periods")
                               : "line " + std::to_string(at + 1) + " (" + LineText(lines, at) + ") says no period is closed";
  return "The company setup file " + fileName + " disagrees with the company's history: " + where +
         ", but the layer history in " + folder + " holds periods up to " + std::to_string(lastHeld) +
         ". The company was not opened, so that no close runs on it.";
}

// Where the layer history in `folder` holds periods beyond those the company read into the
// shared state says are closed, the sentence that says so, naming both; "" otherwise. Told
// only beside what a change no journal names left: an unclose leaves the records of the
// periods it took back, so a history ahead of the setup is no fault by itself.
String HistoryAheadOfSetup(const String& folder) {
  std::vector<std::pair<long, long>> pools;
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (!Trim(g.PoolName(p)).empty()) pools.emplace_back(p, g.PoolBasePeriod(p));
  }
  if (pools.empty()) return String();
  const std::vector<bool> held = StoredHistoryPeriods(folder, pools);
  long lastHeld = 0;
  for (long k = kMaxPeriods; k >= 1 && lastHeld == 0; --k) {
    if (held[static_cast<size_t>(k)]) lastHeld = k;
  }
  const long closed = g.PeriodsClosed;
  if (lastHeld <= closed) return String();
  const auto period = [](long k) {
    const String label = k >= 1 && k <= kMaxPeriods ? Trim(g.PeriodName(static_cast<int>(k))) : String();
    return "period " + std::to_string(k) + (label.empty() ? String() : " (" + label + ")");
  };
  return "The company's layer history in " + folder + " holds periods up to " + period(lastHeld) +
         ", but its setup file says " +
         (closed >= 1 ? "the last period closed is " + period(closed) : String("no period is closed")) +
         ": the interrupted change may have closed a period in the history and not in the setup. Until the copies "
         "are put back over their files, the reports and the next close take the history as it is now.";
}

FileResult ParseAndCommit(const std::string& bytes, const String& fileName, Integer rememberedPoolIndex,
                          const String& historyFolder = String()) {
  FileResult result;
  result.file = fileName;
  SetupImage image = StartImage();
  String problem = ParseSetupBytes(bytes, fileName, image);
  if (problem.empty() && !historyFolder.empty()) {
    problem = ClosedPeriodsAgainstHistory(image, bytes, fileName, historyFolder);
  }
  if (!problem.empty()) {
    Fail(result, problem, kSetupTitle);
    return result;
  }
  FinishCompanyRead(&image, rememberedPoolIndex);
  return result;
}

// The reader's refusal of the setup file `fileName` (ParseSetupBytes) as a clause: "line 12
// (...) has ...".
String SetupProblemClause(String problem, const String& fileName) {
  const String cannot = "The company setup file " + fileName + " could not be read: ";
  const String notLoaded = ". The company was not loaded.";
  if (problem.rfind(cannot, 0) == 0) problem = problem.substr(cannot.size());
  if (problem.size() >= notLoaded.size() && problem.compare(problem.size() - notLoaded.size(), notLoaded.size(), notLoaded) == 0)
    problem.resize(problem.size() - notLoaded.size());
  return problem;
}

// Why the reader would refuse `bytes` as the setup file `fileName` ("line 12 (...) has ..."),
// "" when it would read them whole.
String UnreadableSetupBytes(const std::string& bytes, const String& fileName) {
  SetupImage image = StartImage();
  return SetupProblemClause(ParseSetupBytes(bytes, fileName, image), fileName);
}

// The paths of the inputs files of other folders among the names a setup stores, as read
// (a bare name is a file of the company folder).
std::vector<String> InputsFilesElsewhere(const std::vector<String>& stored) {
  std::vector<String> paths;
  for (const String& name : stored) {
    if (name.find_first_of("\\/") != String::npos) paths.push_back(LifoInputsPath(name));
  }
  return paths;
}

// The inputs files of other folders the setup file `fileName` holding `bytes` names, read as
// the company's setup is read, nothing of the company in memory changed; or why the reader
// refuses them.
InputsFilesNamed InputsFilesOfSetupBytes(const std::string& bytes, const String& fileName) {
  InputsFilesNamed named;
  SetupImage image = StartImage();
  const String problem = ParseSetupBytes(bytes, fileName, image);
  if (!problem.empty()) {
    named.problem = SetupProblemClause(problem, fileName);
    return named;
  }
  std::vector<String> stored;
  for (const String& kept : image.KeptInputsFiles)
    stored.push_back(files_detail::StoredInputsNameAsRead(kept, image.writtenInFolder));
  stored.push_back(files_detail::StoredInputsNameAsRead(image.CurrentInputsFile, image.writtenInFolder));
  named.paths = InputsFilesElsewhere(stored);
  return named;
}

// Text of a whole number without blanks.
String Num(long v) { return std::to_string(v); }

// Pads `line` with blanks up to column `column` - 1 (so the next text starts there).
void PadTo(String& line, size_t column) {
  if (line.size() + 1 < column) line.append(column - 1 - line.size(), ' ');
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Period labels

void ProjectPeriodLabels(BArray<String>& periodName) {
  int k = 0;
  for (int j = kMaxPeriods; j >= 1; --j) {
    if (!Trim(periodName(j)).empty()) {
      k = j;
      break;
    }
  }
  if (k == 0 || k >= kMaxPeriods) return;
  const String label = periodName(k);
  const char* sep = label.find('/') != String::npos ? "/" : "-";
  size_t first = label.find(sep);
  size_t last = label.rfind(sep);
  if (first == String::npos || first == last) return;  // fewer than two separators: no day
  // Positions counted from 1 as the file's columns are.
  long firstPos = static_cast<long>(first) + 1;
  long lastPos = static_cast<long>(last) + 1;
  String monthText = firstPos >= 3 ? Mid(label, firstPos - 2, 2) : Left(label, firstPos - 1);
  double month = Val(monthText);
  double day = Val(Mid(label, firstPos + 1, lastPos - firstPos - 1));
  double year = Val(Mid(label, lastPos + 1));
  if (!(day > 0) || day > 99999 || year > 99999 || year < -99999 || month > 99999 || month < -99999) return;
  long m = static_cast<long>(CLng(month));
  long d = static_cast<long>(CLng(day));
  long y = static_cast<long>(CLng(year));
  if (d <= 0) return;
  if (d < 10) {  // early in a month: the period ended with the month before
    m -= 1;
    if (m == 0) {
      m = 12;
      y -= 1;
    }
  }
  if (m == 2) {
    d = 28;
  } else if (m == 4 || m == 6 || m == 9 || m == 11) {
    d = 30;
  } else if (m >= 1 && m <= 12) {
    d = 31;
  }
  if (y < 100) y += (y < 40 ? 2000 : 1900);
  if (y < 1940) y += 100;
  for (int j = k + 1; j <= kMaxPeriods; ++j) {
    ++y;
    if (Trim(periodName(j)).empty()) periodName(j) = Num(m) + sep + Num(d) + sep + Num(y);
  }
}

Integer StartingBasePeriod(Integer base) {
  if (base >= 1 && base <= kMaxPeriods) return base;
  return static_cast<Integer>(std::clamp<long>(static_cast<long>(g.PeriodsClosed) + 1, 1, kMaxPeriods));
}

String CompanyFolderOfFiles() { return g.DiskDriveDefault.empty() ? String("./") : g.DiskDriveDefault; }

void StartNewPoolInPeriodUnderWay(Integer pool) { g.PoolBasePeriod(pool) = StartingBasePeriod(g.PoolBasePeriod(pool)); }

void CompletePeriodLabels(BArray<String>& periodName) {
  if (Trim(periodName(1)).empty()) periodName(1) = "12/31/1998";
  ProjectPeriodLabels(periodName);
  for (int j = 2; j <= kMaxPeriods; ++j) {
    if (!Trim(periodName(j)).empty()) continue;
    String before = Trim(periodName(j - 1));
    if (before.size() == 4) {
      double year = ParseNumber(before);
      if (year > 1940 && year < 2099) periodName(j) = Num(static_cast<long>(year) + 1);
    }
  }
  for (int j = 1; j <= kMaxPeriods; ++j) {
    if (Trim(periodName(j)).empty()) periodName(j) = "Period " + Num(j);
  }
}

namespace {

// A label written as a date in digits, as its month, day and four-digit year without leading
// zeros ("01-31-14" gives 1, 31, 2014); false for any other label. A year of one or two
// digits is expanded as the projection of the labels expands it (below 40 in the 2000s).
bool DateLabelParts(const String& label, String (&parts)[3]) {
  const String t = Trim(label);
  const char sep = t.find('/') != String::npos ? '/' : '-';
  size_t at = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t end = k < 2 ? t.find(sep, at) : t.size();
    if (end == String::npos || end == at) return false;
    String part = t.substr(at, end - at);
    if (part.find_first_not_of("0123456789") != String::npos) return false;
    part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
    parts[k] = part;
    at = end + 1;
  }
  String& year = parts[2];
  if (year.size() <= 2) year = (year.size() == 2 && year >= "40" ? "19" : year.size() == 2 ? "20" : "200") + year;
  return true;
}

}  // namespace

bool SamePeriodLabel(const String& a, const String& b) {
  const String x = UCase(Trim(a));
  const String y = UCase(Trim(b));
  if (x.empty() || y.empty()) return false;
  if (x == y) return true;
  String dx[3], dy[3];
  return DateLabelParts(x, dx) && DateLabelParts(y, dy) && dx[0] == dy[0] && dx[1] == dy[1] && dx[2] == dy[2];
}

String CompanySetupPeriodLine(int period, const String& label, const std::vector<int>& basePools) {
  String line = "Period " + Num(period);
  PadTo(line, 11);
  line += FixedLength(Left(Trim(label), 20), 20);
  if (!basePools.empty()) {
    PadTo(line, 31);
    line += "Base period for pools:";
    for (size_t i = 0; i < basePools.size(); ++i) {
      if (i > 0) line += ",";
      line += Num(basePools[i]);
    }
  }
  return line;
}

// ---------------------------------------------------------------------------------------
// Writer

String SetupFileSpellingsText(const String& folder, const std::vector<String>& names) {
  return files_detail::SpellingsText("company folder " + folder, "company setup file", names, kCompanySetupFileName);
}

namespace {
// SetupFileSpellingsText of the folder at `folder`; "" too when the folder cannot be listed (a
// folder the members may pass but not list: none can be seen).
String SetupFileSpellingsIn(const String& folder) {
  std::vector<String> spellings;
  try {
    spellings = FindMatches(folder, kCompanySetupFileName);
  } catch (const std::exception& e) {
    Trace(" Setup files in other letter case not looked for: " + files_detail::ErrorDescription(e));
  }
  return SetupFileSpellingsText(folder, spellings);
}

// Raised by the writer of a new setup file when another program put a file at its name (in
// any letter case) between the check that none stood and the file's putting in place.
struct SetupFileStands {};
FileResult WriteSetupFile(bool asNewFile);
}  // namespace

FileResult CreateCompanySetup() {
  FileResult result;
  result.file = files_detail::CompanyFilePath(kCompanySetupFileName);
  const auto standsMeanwhile = [&result] {
    const String folder = ParentPath(result.file);
    Fail(result,
         "The company setup file " + result.file + " was not written: another user or program has set up a company "
             "in the folder " + folder + " meanwhile, and its setup file was left as it is. No company was set up "
             "there; choose another folder for the new company.",
         kSetupTitle);
  };
  try {
    CompanyTransaction tx;
    if (FileExists(result.file)) {
      standsMeanwhile();
      return result;
    }
    tx.Protect(result.file);
    FileResult written;
    try {
      written = WriteSetupFile(true);
    } catch (const SetupFileStands&) {
      // Not the change's: neither the rollback nor a recovery may remove it.
      tx.ForgetMadeFile(result.file);
      standsMeanwhile();
      return result;
    }
    if (!written.ok) return written;  // the transaction removes what was made
    tx.Commit();
    return written;
  } catch (const CompanyChangedError&) {
    // The folder at the path is no longer the one chosen for the company (another folder was
    // moved or renamed to its name), or a setup file was made in it since.
    Fail(result,
         "The company setup file " + result.file + " was not written: the folder " +
             ParentPath(result.file) +
             " is not as it was when it was chosen for the new company (another user or program moved or renamed "
             "a folder to its name, or set up a company in it, meanwhile), so nothing was written into it. No "
             "company was set up; choose the new company's folder again.",
         kSetupTitle);
  } catch (const CompanyBusyError& e) {
    Fail(result, String(e.what()) + " The company setup file " + result.file + " was not written.", kSetupTitle);
  } catch (const std::exception& e) {
    Fail(result,
         "The company setup file " + result.file + " could not be written: " + files_detail::ErrorDescription(e) +
             ". No company was set up.",
         kSetupTitle);
  }
  return result;
}

FileResult WriteCompanySetup() {
  FileResult written = WriteSetupFile(false);
  // The setup names the company's own inputs file now, whatever another copy's setup named.
  if (written.ok) {
    CurrentInputsFileOfAnotherCopy().clear();
    SetupWrittenInCompanyFolder() = true;
  }
  return written;
}

namespace {

// Writes the setup file from the shared state: over the one standing, or (`asNewFile`) only
// where none stands (SetupFileStands raised when one was put there meanwhile).
FileResult WriteSetupFile(bool asNewFile) {
  FileResult result;
  const String path = files_detail::CompanyFilePath(kCompanySetupFileName);
  result.file = path;
  g.WorkFile = path;
  if (g.PeriodsClosed > kMaxPeriods) {
    Fail(result,
         "The company setup file " + path + " was not written: a company holds at most 100 periods, and period " +
             Num(g.PeriodsClosed) + " cannot be stored. The file keeps its previous contents.",
         kSetupTitle);
    return result;
  }
  if (g.PoolCount > kMaxPools) {
    Fail(result,
         "The company setup file " + path + " was not written: a company holds at most 150 pools. The file keeps "
         "its previous contents.",
         kSetupTitle);
    return result;
  }
  if (files_detail::RefuseLineBreak(result, "company setup file", "the company folder", g.DiskDriveDefault,
                                    kSetupTitle) ||
      files_detail::RefuseLineBreak(result, "company setup file", "the LIFO inputs file", g.CurrentInputsFile,
                                    kSetupTitle))
    return result;

  try {
    // Side effects on the shared state that the file reflects.
    std::vector<int> named;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (Trim(g.PoolName(p)).empty()) continue;
      g.PoolName(p) = Trim(g.PoolName(p));
      if (g.PoolBasePeriod(p) < 1 || g.PoolBasePeriod(p) > kMaxPeriods) g.PoolBasePeriod(p) = 1;
      named.push_back(p);
    }
    if (g.UnicapMode == 3) g.UnicapMode = 1;
    if (g.UnicapMode >= 5) g.UnicapMode = 2;
    if (g.UnicapMode == 4) g.UnicapMode = 0;
    CompletePeriodLabels(g.PeriodName);
    // A file of the company folder is named by its bare name, whoever chose it.
    g.CurrentInputsFile = files_detail::StoredNameInCompany(g.CurrentInputsFile);
    for (String& kept : KeptInputsFiles()) kept = files_detail::StoredNameInCompany(kept);

    std::string out;
    auto line = [&out](const String& text) {
      out += text;
      out += "\r\n";
    };
    line("File named " + g.DiskDriveDefault + kCompanySetupFileName +
         " containing company setup data for Tarnwick for Windows for " + g.CompanyName);
    line("");
    line("Company name:" + g.CompanyName);
    line("Number of LIFO periods closed:" + Num(g.PeriodsClosed));
    if (g.PeriodsClosed > 0 && !Trim(g.PeriodName(g.PeriodsClosed)).empty())
      line("Period name for last period closed:" + g.PeriodName(g.PeriodsClosed));
    line("Layer Pricing Method:" + Num(g.LayerPricingMethod));
    line("Unicap mode:" + Num(g.UnicapMode));
    line(String("Retail or Cost:") + (g.RetailOrCost == RetailMethod ? "R" : "C"));
    if (g.LastFiscalYear > 0) {
      String years;
      for (long i = 0; i <= kMaxDoubleCalcYears; ++i) {
        if (g.DoubleCalcYears(i) == 0) continue;
        if (!years.empty()) years += ",";
        years += Num(g.DoubleCalcYears(i));
      }
      line("Years with more than one LIFO calculation:" + years);
      years.clear();
      for (long i = 0; i <= kMaxNoCalcYears; ++i) {
        if (g.NoCalcYears(i) == 0) continue;
        if (!years.empty()) years += ",";
        years += Num(g.NoCalcYears(i));
      }
      line("Years in which there is no LIFO calculation:" + years);
    }
    line(String("Round to thousands?:") + (g.RoundToThousands == -3 ? "Y" : "N"));
    line("Rounding precision for cumulative indexes:" +
         (g.IndexRoundingPrecision > 0 ? Num(g.IndexRoundingPrecision) : String()));
    line(String("Display negative reserve addback:") + (g.NegativeReserveAddback == 1 ? "Y" : "N"));
    if (g.SaveFileType == kFileTypeExcel95) line("Save Excel files as Version:Excel 5/95");
    if (g.LegalSizePaper == 1) line("Legal Size Paper Used:Yes");
    line(String("Reports 16 and 17 years option:") + (g.YearsOptionOff != 0 ? "Off" : "On"));
    if (!g.CurrentInputsFile.empty()) {
      line("LAST CURRENT DATA FILE SAVED:     " + g.CurrentInputsFile);
      // Only a file of another folder has its folder kept (a bare name is one of the company
      // folder, which is not looked up again).
      const KeptFolder folder =
          IsBareStoredName(g.CurrentInputsFile)
              ? KeptFolder{}
              : FolderOfCompanyFileToKeep(g.DiskDriveDefault, LifoInputsPath(g.CurrentInputsFile, nullptr, true));
      if (!folder.inode.empty()) {
        line(String(kCurrentInputsFolderKey) + (folder.made.empty() ? "" : kCurrentInputsFolderMade + folder.made) +
             ":     inode " + folder.inode);
      }
    }
    for (const String& kept : KeptInputsFiles()) line(String(kKeptNextInputsKey) + ":     " + Trim(kept));
    for (const TakenOutPool& taken : TakenOutPools())
      line(kTakenOutPoolLine + Num(taken.pool) + "," + Num(taken.basePeriod) + "," + Trim(taken.name));
    line("");
    line("Pools data:");
    String heading = "No.";
    PadTo(heading, 5);
    heading += "Name";
    if (g.PeriodsClosed > 0) {
      PadTo(heading, 45);
      heading += "Base year";
    }
    if (g.RetailOrCost == RetailMethod) {
      PadTo(heading, 60);
      heading += "BLS Group";
    }
    line(heading);
    for (int p : named) {
      String text = Num(p);
      PadTo(text, 5);
      text += Left(g.PoolName(p), 40);
      if (g.LastFiscalYear > 0) {
        PadTo(text, 45);
        String base = LTrim(g.PoolBaseYearText(p).str());
        text += Val(base) > 0 ? base : String("0");
      }
      String bls = Trim(g.PoolBlsGroup(p));
      if (!bls.empty()) {
        PadTo(text, 60);
        text += bls;
      }
      line(text);
      g.CurrentPool = static_cast<Integer>(p);
    }
    line("");
    line("Period end labels:");
    for (int k = 1; k <= kMaxPeriods; ++k) {
      if (Trim(g.PeriodName(k)).empty()) continue;
      std::vector<int> basePools;
      for (int p : named)
        if (g.PoolBasePeriod(p) == k) basePools.push_back(p);
      line(CompanySetupPeriodLine(k, g.PeriodName(k), basePools));
      g.PeriodName(k) = Trim(g.PeriodName(k));
    }

    // Nothing is written that the reader would refuse: the file it replaces stays whole
    // rather than a company no screen can open take its place.
    if (const String unreadable = UnreadableSetupBytes(out, path); !unreadable.empty()) {
      Fail(result,
           "The company setup file " + path + " was not written: it would not read back whole (" + unreadable +
               "). The file keeps its previous contents.",
           kSetupTitle);
      return result;
    }
    const auto lock = LockCompanyForWrite(ParentPath(path));
    // Over two setup files (another put beside the one read since), the one written would be
    // read by some programs and the other by others: neither is written until one is left.
    const String folder = CompanyFolderOfFiles();
    const auto refuseBoth = [&](const String& both) {
      Fail(result,
           "The company setup file " + path + " was not written: " + both + " Another program may read another "
               "of them. Keep the one that is the company's setup and remove or rename the others, then make the "
               "change again. Every file keeps its previous contents.",
           kSetupTitle);
    };
    if (asNewFile) {
      try {
        AtomicWriteNewFile(path, out);
      } catch (const BasicError& e) {
        if (e.Number() == 58) throw SetupFileStands();
        throw;
      }
    } else {
      const HeldFolder& held = lock->Folder();
      // The folder's setup files in any letter case (all its names would tell no more).
      const std::vector<String> names = held.SpellingsOf(kCompanySetupFileName);
      if (const String both = SetupFileSpellingsText(folder, names); !both.empty()) {
        refuseBoth(both);
        return result;
      }
      if (ProtectInOpenChange(g.DiskDriveDefault, path) != nullptr) {
        // Part of the caller's change, whose commit looks for a second setup file again: one
        // put beside it after the look above undoes the whole change.
        if (!CompanyFileHoldsAlready(path, out)) {
          if (FileExists(path) && IsReadOnly(path)) SetReadOnly(path, false);
          AtomicWriteFile(path, out);
        }
      } else {
        // A change of this one file: its atomic replace puts all of it in place or nothing, so
        // it needs no copy and no journal for a kill. What it replaces is kept here for the
        // one undo it may need: a second setup file put beside it after the look above, seen
        // once the file is written (as the commit of a change of several files looks), has the
        // file put back as it was (read as a change's copy is taken: a link to a file of the
        // folder as that file).
        const auto standing = std::find_if(names.begin(), names.end(), [](const String& name) {
          return NamesEqualNoCase(name, kCompanySetupFileName);
        });
        std::optional<std::string> before;
        if (standing != names.end()) {
          before = held.Look(*standing).regular ? held.Read(*standing, kCompanySetupFileMaxBytes, path)
                                                : ReadFileBytes(path);
        }
        if (!CompanyFileHoldsAlready(path, out)) {
          if (FileExists(path) && IsReadOnly(path)) SetReadOnly(path, false);
          AtomicWriteFile(path, out);
        }
        if (const String both = SetupFileSpellingsText(folder, held.SpellingsOf(kCompanySetupFileName));
            !both.empty()) {
          if (before) {
            AtomicWriteFile(path, *before);
          } else {
            held.Remove(BaseName(path), path);
          }
          refuseBoth(both);
          return result;
        }
      }
    }
  } catch (const CompanyBusyError& e) {
    Fail(result, String(e.what()) + " The company setup file " + path + " was not written.", kSetupTitle);
  } catch (const std::exception& e) {
    Fail(result,
         "The company setup file " + path + " could not be written: " + files_detail::ErrorDescription(e) +
             ". The file keeps its previous contents.",
         kSetupTitle);
  }
  return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Reader

namespace {
FileResult ReadCompanySetupOrFail();
}  // namespace

FileResult ReadCompanySetupFromBytes(const std::string& bytes, const String& fileName) {
  Integer remembered = g.PoolIndex > 0 ? g.PoolIndex : 0;
  return ParseAndCommit(bytes, fileName, remembered);
}

namespace {

// True while a run that walks several company folders reads one (ReadSwitchedCompanySetup):
// it changes nothing, so what the company's files were is neither taken nor remembered.
bool& ReadOnlyToLookAt() {
  static bool looking = false;
  return looking;
}

}  // namespace

FileResult ReadSwitchedCompanySetup(const String& whereFrom) {
  g.PeriodsClosed = 0;
  g.HoldGetCoinfoWhereFrom = whereFrom;
  const bool before = std::exchange(ReadOnlyToLookAt(), true);
  FileResult result = ReadCompanySetup();
  ReadOnlyToLookAt() = before;
  return result;
}

FileResult ReadCompanySetup() {
  // Nothing may escape the read: whatever goes wrong is a message, and the company in
  // memory stays as it was.
  try {
    return ReadCompanySetupOrFail();
  } catch (const std::exception& e) {
    FileResult result;
    result.file = files_detail::CompanyFilePath(kCompanySetupFileName);
    Fail(result,
         "The company setup file " + result.file + " could not be read: " + files_detail::ErrorDescription(e) +
             ". The company was not loaded.",
         kSetupTitle);
    return result;
  }
}

namespace {

FileResult ReadCompanySetupOrFail() {
  TraceSetupRead("Before");
  Integer remembered = g.PoolIndex > 0 ? g.PoolIndex : 0;

  // A change of several company files that a killed process left half done is finished
  // or undone before anything is read.
  ChangeWithoutJournal leftovers;
  // Told once the setup was read, or, where it cannot be, with what the company folder holds.
  const auto tellLeftovers = [&leftovers](FileResult& result, const std::vector<String>& inputsFiles,
                                          const std::function<String()>& historyAhead) {
    const FileResult told =
        TellChangeWithoutJournal(g.DiskDriveDefault, leftovers, inputsFiles, historyAhead, InputsFilesOfSetupBytes);
    result.notes.insert(result.notes.end(), told.notes.begin(), told.notes.end());
  };
  {
    FileResult recovered = RecoverCompanyFolder(g.DiskDriveDefault, leftovers);
    if (!recovered.ok) return recovered;
  }

  // Company files marked read-only would refuse the writes that follow a read.
  for (const char* name : {"coinfow.dat", "bhist.dat", "bhist1.dat", "ipicinfw.dat", "uccrates.xlp", "blsdsi.xlp",
                           "poolcc.xlp"}) {
    String file = files_detail::CompanyFilePath(name);
    try {
      if (FileExists(file) && IsReadOnly(file)) SetReadOnly(file, false);
    } catch (const std::exception& e) {
      Trace(" Read-only attribute not cleared: " + file + " " + files_detail::ErrorDescription(e));
    }
  }

  // What the company's files are before they are read (the setup file as the read reads it):
  // a later write of this process is refused when another program has changed them since.
  // A run that only looks at the company takes none.
  std::optional<CompanyDiskState> onDisk;
  if (!ReadOnlyToLookAt()) onDisk.emplace(g.DiskDriveDefault.empty() ? String(".") : g.DiskDriveDefault);
  const FileVersionsSeen setupRead;

  g.WhereFile = files_detail::CompanyFilePath(kCompanySetupFileName);
  Trace(" WhereFile = " + g.WhereFile);
  FileResult result;
  result.file = g.WhereFile;
  bool exists = false;
  try {
    exists = FileMayExist(g.WhereFile);
  } catch (const std::exception&) {
    exists = false;
  }
  if (!exists) {
    result.missing = true;
    ClearCompanyForMissingFile();
    g.YearsOptionOff = 0;
    g.LegalSizePaper = 0;
    g.SaveFileType = kFileTypeDefault;
    SetNoCompanyOpen();
    FinishCompanyRead(nullptr, remembered);
  } else {
    std::string bytes;
    try {
      bytes = ReadFileBytes(g.WhereFile, kCompanySetupFileMaxBytes);
      if (const FileVersion* read = setupRead.AsRead(g.WhereFile); read != nullptr && onDisk) onDisk->TakeRead(0, *read);
    } catch (const std::exception& e) {
      Fail(result,
           "The company setup file " + g.WhereFile + " could not be read: " + files_detail::ErrorDescription(e) +
               ". The company was not loaded.",
           kSetupTitle);
      tellLeftovers(result, {}, nullptr);
      return result;
    }
    String shown = ResolveExistingPath(g.WhereFile);
    const String folder = CompanyFolderOfFiles();
    result = ParseAndCommit(bytes, shown.empty() ? g.WhereFile : shown, remembered, folder);
    if (!result.ok) {
      tellLeftovers(result, {}, nullptr);
      return result;
    }
    // A second setup file, its name spelt in other letter case (another program's, put beside
    // the one read, a new company's first one too): a program that looks names up regardless
    // of case may take either, so both are named at every opening until one is left.
    if (const String both = SetupFileSpellingsIn(folder); !both.empty()) {
      files_detail::Tell(result,
                         both + " This program read " + BaseName(shown.empty() ? g.WhereFile : shown) +
                             "; another program may read another of them. Keep the one that is the company's setup "
                             "and remove or rename the others.",
                         kSetupTitle);
    }
  }
  // What a change whose journal is gone left, here and beside the inputs files the setup
  // names in other folders (a bare name is a file of the company folder, looked at above),
  // is told now that the setup was read.
  {
    std::vector<String> stored = KeptInputsFiles();
    stored.push_back(g.CurrentInputsFile);
    const std::vector<String> inputsFiles = InputsFilesElsewhere(stored);
    const String folder = CompanyFolderOfFiles();
    tellLeftovers(result, inputsFiles, [&folder] { return HistoryAheadOfSetup(folder); });
  }
  if (onDisk) onDisk->Remember();
  TraceSetupRead("After");
  Trace(" WhereFile = " + g.WhereFile);
  Trace("  ");
  return result;
}

}  // namespace

String CompanySetupFileProblem(const std::string& bytes, const String& fileName) {
  SetupImage image = StartImage();
  return ParseSetupBytes(bytes, fileName, image);
}

// ---------------------------------------------------------------------------------------
// The open company's setup in the shared state

CompanySettings OpenCompanySettings() {
  CompanySettings s;
  s.companyName = g.CompanyName;
  s.periodsClosed = g.PeriodsClosed;
  s.layerPricingMethod = g.LayerPricingMethod;
  s.negativeReserveAddback = g.NegativeReserveAddback;
  s.retailOrCost = g.RetailOrCost;
  s.roundToThousands = g.RoundToThousands;
  s.indexRoundingPrecision = g.IndexRoundingPrecision;
  s.saveFileType = g.SaveFileType;
  s.legalSizePaper = g.LegalSizePaper;
  s.unicapMode = g.UnicapMode;
  s.yearsOptionOff = g.YearsOptionOff;
  return s;
}

void SetOpenCompanySettings(const CompanySettings& s) {
  g.CompanyName = s.companyName;
  g.PeriodsClosed = s.periodsClosed;
  g.LayerPricingMethod = s.layerPricingMethod;
  g.NegativeReserveAddback = s.negativeReserveAddback;
  g.RetailOrCost = s.retailOrCost;
  g.RoundToThousands = s.roundToThousands;
  g.IndexRoundingPrecision = s.indexRoundingPrecision;
  g.SaveFileType = s.saveFileType;
  g.LegalSizePaper = s.legalSizePaper;
  g.UnicapMode = s.unicapMode;
  g.YearsOptionOff = s.yearsOptionOff;
}

CompanySetupSnapshot::CompanySetupSnapshot()
    : settings_(OpenCompanySettings()),
      poolCount_(g.PoolCount),
      unnamedPoolCount_(g.UnnamedPoolCount),
      periodsChanged_(g.PeriodsChanged),
      selectedPeriod_(g.SelectedPeriod),
      currentPool_(g.CurrentPool),
      periodName_(g.PeriodName),
      poolName_(g.PoolName),
      poolBlsGroup_(g.PoolBlsGroup),
      poolBasePeriod_(g.PoolBasePeriod),
      unnamedPools_(g.UnnamedPools),
      takenOutPools_(TakenOutPools()) {}

void CompanySetupSnapshot::Restore() const {
  SetOpenCompanySettings(settings_);
  g.PoolCount = poolCount_;
  g.UnnamedPoolCount = unnamedPoolCount_;
  g.PeriodsChanged = periodsChanged_;
  g.SelectedPeriod = selectedPeriod_;
  g.CurrentPool = currentPool_;
  g.PeriodName = periodName_;
  g.PoolName = poolName_;
  g.PoolBlsGroup = poolBlsGroup_;
  g.PoolBasePeriod = poolBasePeriod_;
  g.UnnamedPools = unnamedPools_;
  TakenOutPools() = takenOutPools_;
}

void ClearCompanyForNewSetup() {
  SetOpenCompanySettings(CompanySettings{});
  g.LastFiscalYear = 0;
  g.CurrentInputsFile.clear();
  g.CurrentInputsFileInSetup.clear();
  CurrentInputsFileOfAnotherCopy().clear();
  SetupWrittenInCompanyFolder() = false;
  KeptInputsFiles().clear();
  TakenOutPools().clear();
  g.PoolCount = 0;
  ClearPeriodAndPoolTables();
  g.NamedPoolCount = 0;
  ResizeCompanyArrays();
}

void SetNoCompanyOpen() {
  g.PeriodsClosed = 0;
  g.PoolCount = 0;
}

// ---------------------------------------------------------------------------------------
// Company list scan

CompanyListFacts ReadCompanyListFacts(const String& setupFile) {
  CompanyListFacts facts;
  std::vector<String> lines;
  // The period and the fiscal year are taken as the company's read takes them, from the
  // same parse that decides whether the file can be read at all.
  SetupImage image = StartImage();
  image.LastFiscalYear = 0;
  try {
    const std::string bytes = ReadFileBytes(setupFile, kCompanySetupFileMaxBytes);
    lines = SplitLines(bytes);
    facts.problem = ParseSetupBytes(bytes, setupFile, image);
  } catch (const std::exception& e) {
    facts.problem = "The company setup file " + setupFile + " could not be read: " + files_detail::ErrorDescription(e) +
                    ". The company was not loaded.";
  }
  if (!facts.problem.empty()) {
    for (const String& raw : lines) {
      if (Has(KeyPart(UCase(raw)), "COMPANY NAME")) {
        const String upper = UCase(raw);
        facts.name = upper.substr(upper.find(':') + 1);
        facts.nameSeen = true;
        break;
      }
    }
    return facts;
  }
  for (const String& raw : lines) {
    const String upper = UCase(raw);
    const String key = KeyPart(upper);
    if (Has(key, "COMPANY NAME")) {
      auto colon = upper.find(':');
      facts.name = colon == String::npos ? upper : upper.substr(colon + 1);
      facts.nameSeen = true;
    }
    if (Has(key, "PERIOD NAME FOR LAST PERIOD CLOSED") && facts.nameSeen) break;
  }
  if (image.lastClosedLabelStated) {
    facts.period = UCase(Trim(image.lastClosedLabel));
  } else if (image.LastFiscalYear > 0) {
    facts.period = Num(static_cast<long>(image.LastFiscalYear));
  }
  return facts;
}

namespace {

// The setup file of found company x (HoldFoundFiles(x) names its folder), spelt as the
// program writes it: found in any case in a folder that can be listed, and as spelt in one
// that can only be passed.
String CompanyListSetupFile(long x) { return g.HoldFoundFiles(x) + "\\" + kCompanySetupFileName; }

// Reads the company name and the last period label of found company x from its setup file
// `setupFile` into the company lists.
void ReadCompanyListEntry(long x, const String& setupFile, FileResult& result) {
  // Entries are filled afresh so that nothing of an earlier scan stays behind.
  const CompanyListFacts facts = ReadCompanyListFacts(setupFile);
  g.CompanyListName(x) = facts.name;
  g.CompanyListPeriod(x) = facts.period;
  g.CompanyListProblem(x) = facts.problem;
  if (!facts.problem.empty()) {
    // Listed all the same, marked as damaged: the company does not vanish from the list,
    // and opening it tells what is wrong.
    Note(result, "Company setup file damaged, company listed as damaged: " + facts.problem);
    return;
  }
  Trace("  ");
  Trace(".................. Get Company Name.............................  " + facts.name + "  x = " + Num(x));
  Trace("  ");
}

String FolderText(const String& folder) {
  String text = NormalizeSeparators(Trim(folder));
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

FileResult Getcoinfodatname() {
  FileResult result;
  Trace("  ");
  Trace(".................. Getcoinfodatname Before Processing..............................  ");
  Trace("  ");
  for (long x = 0; x <= kMaxFoundCompanies; ++x) {
    if (g.HoldFoundFiles(x).empty()) {
      Trace("  ");
      Trace(".................. Getcoinfodatname After Processing..............................  ");
      String zone = "HoldFoundFiles(x) =  ";
      zone.resize(((zone.size() + 13) / 14) * 14, ' ');
      Trace(zone + g.HoldFoundFiles(x) + "   HoldFoundPath(x) = " + g.HoldFoundPath(x));
      Trace("  ");
      break;
    }
    g.WhereFile = CompanyListSetupFile(x);
    ReadCompanyListEntry(x, g.WhereFile, result);
    if (g.CompanyListPeriod(x).empty() && g.CompanyListProblem(x).empty()) {
      g.HoldFoundFiles(x).clear();
      g.HoldFoundPath(x) = "b";
    }
  }
  return result;
}

bool RefreshCompanyListEntries() {
  bool changed = false;
  for (long x = 0; x <= kMaxFoundCompanies && !g.HoldFoundPath(x).empty(); ++x) {
    if (g.HoldFoundFiles(x).empty()) continue;
    const String name = g.CompanyListName(x);
    const String period = g.CompanyListPeriod(x);
    const String problem = g.CompanyListProblem(x);
    FileResult ignored;
    ReadCompanyListEntry(x, CompanyListSetupFile(x), ignored);
    changed = changed || name != g.CompanyListName(x) || period != g.CompanyListPeriod(x) ||
              problem != g.CompanyListProblem(x);
  }
  return changed;
}

void RefreshCompanyListEntry() {
  const String folder = FolderText(g.DiskDriveDefault);
  if (folder.empty()) return;
  for (long x = 0; x <= kMaxFoundCompanies && !g.HoldFoundPath(x).empty(); ++x) {
    if (g.HoldFoundFiles(x).empty() || FolderText(g.HoldFoundPath(x)) != folder) continue;
    FileResult ignored;
    ReadCompanyListEntry(x, CompanyListSetupFile(x), ignored);
    return;
  }
}

}  // namespace tw
