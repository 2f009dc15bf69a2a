#include "ipic/computations/bls_weights.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/ipic_trap.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

constexpr Long kWeightField = 6;      // a weight field is 6 characters wide
constexpr Long kColumnStep = 8;       // the next column stands 8 characters to the right
constexpr Long kNextColumnReach = 13; // the line reaches the whole next field

TextFileReader& OpenWeights() {
  TextFileReader* reader = IpicReferenceStream(g.FileNumber);
  if (reader == nullptr) RaiseError(kErrBadFileNameOrNumber);
  return *reader;
}

bool Blank(const String& field) { return Trim(field).empty(); }

// Where the weights being read stand: the line read last (1 the file's first) and the label of
// the column read, for a refusal to name.
struct WeightsPlace {
  long line = 0;
  String label;
};

// The weight a field holds (BlsValueField): a field that mixes digits with other characters
// ("1,234", "1O.5") refuses the file, naming it, the line and the text, as the file's other
// readers do, rather than being read as its leading digits.
Single FieldValue(const String& field, const WeightsPlace& at) {
  const std::optional<Double> weight = BlsValueField(field);
  if (!weight) {
    RaiseError(kDamagedBlsFileError, "The file " + NormalizeSeparators(IpicReferenceFilePath(g.FileNumber)) +
                                         " is damaged: line " + std::to_string(at.line) + " holds \"" + Trim(field) +
                                         "\" as the weight for " + at.label + ", which is not a number; it was not read.");
  }
  return CSng(*weight);
}

// The first weight column's start: CodeWidth + 2, or + 3 when a blank stands there.
Long FirstColumnStart(const String& header) {
  const Long start = g.CodeWidth + 2;
  return Mid(header, start, 1) == " " ? start + 1 : start;
}

// When the header has no column for the wanted year: the first column when the wanted
// year is before it, else the last column; SubstituteBlsWeightsYear receives the column's year.
Long ChooseOtherColumn(const String& header, Double wanted, Integer firstYear, IpicSettings& settings, bool widen) {
  Long start;
  Integer used;
  if (wanted < firstYear) {
    start = FirstColumnStart(header);
    used = CInt(ParseNumber(Mid(header, start, kWeightField)));
  } else {
    start = Len(header) - 5;
    used = CInt(ParseNumber(Right(header, kWeightField)));
  }
  settings.SubstituteBlsWeightsYear() = widen ? WidenWeightLabelYear(used) : used;
  return start;
}

// The line's code: its first CodeWidth characters without trailing blanks.
String LineCode(const String& line) { return RTrim(Left(line, g.CodeWidth)); }

// The reading proper: the header, the weight column, the data lines.
void ReadWeightLines(IpicSettings& settings, Integer& cpiInUse, Integer& ppiInUse, Integer firstCategoryRow,
                     Integer lastCategoryRow, BArray<Single>& categoryWeight, const BArray<String>& categoryCode,
                     long recodedCount, std::vector<char>& found, IpicTrapPlace& place, RunHooks& hooks) {
  const bool ppiRun = ppiInUse != 0;
  std::unordered_map<String, long> recodedByCode;  // old code -> first entry
  for (long i = recodedCount; i >= 1; --i) recodedByCode[g.RecodedCode(i)] = i;

  TextFileReader* reader = &OpenWeights();
  WeightsPlace at;
  String header;
  if (!reader->Eof()) {
    reader->LineInput();
    ++at.line;
  }
  if (!reader->Eof()) {
    header = reader->LineInput();
    ++at.line;
  }
  g.CodeWidth = CodeWidthOfHeader(header);
  header = Trim(UCase(header));
  const Integer firstYear = CInt(ParseNumber(Mid(header, g.CodeWidth + 2, kWeightField)));

  Long start = 0;
  const String wantedYear = Trim(CStr(settings.BlsWeightsYear()));
  if (InStr(header, "DEC") > 0) {
    const String wanted = "DEC" + Right(wantedYear, 2);
    start = InStr(header, wanted);
    if (start == 0) start = ChooseOtherColumn(header, ParseNumber(wanted), firstYear, settings, true);
  } else {
    const bool newSeries = g.NewCpiSeries != 0;
    if (newSeries) {
      while (!reader->Eof()) {
        if (InStr(UCase(reader->LineInput()), "NEW CPI") > 0) {
          if (!reader->Eof()) header = reader->LineInput();
          break;
        }
      }
      CloseIpicReferenceFile(g.FileNumber);
    }
    start = InStr(header, wantedYear);
    if (start == 0) start = ChooseOtherColumn(header, ParseNumber(wantedYear), firstYear, settings, false);
    if (newSeries) {
      OpenIpicReferenceFile(kIpicBlsWeights, cpiInUse, ppiInUse);
      reader = &OpenWeights();
      at.line = 0;  // read again from its first line
    }
  }
  if (start > 0) at.label = Trim(Mid(header, start, kWeightField));
  const String nextLabel = start > 0 ? Trim(Mid(header, start + kColumnStep, kWeightField)) : String();

  // The first row in use for each code (rows are visited in ascending order).
  std::unordered_map<String, Integer> rowByCode;
  for (Integer row = lastCategoryRow; row >= firstCategoryRow; --row) {
    place.row = row;
    if (g.RowInPool(0, row) != 0) rowByCode[RTrim(categoryCode(row))] = row;
  }
  place.row = 0;

  const bool oldSeriesRun = cpiInUse == 1 && g.NewCpiSeries == 0;
  while (!reader->Eof()) {
    hooks.Pump();
    const String line = Trim(UCase(reader->LineInput()));
    ++at.line;
    if (ppiRun) {
      // Lines of groups absent from the sheet are skipped, and so are lines whose first
      // two characters name no group at all.
      const Double group = Val(Left(line, 2));
      if (group < 0 || group > kPpiGroupCount || g.PpiGroupPresent(CInt(group)) == 0) continue;
    }
    if (oldSeriesRun && InStr(line, "NEW CPI") > 0) break;
    if (start <= 0) continue;
    const String field = Mid(line, start, kWeightField);
    const String code = LineCode(line);
    place.detail = code;
    if (!Blank(field) && recodedCount > 0) {
      const Single value = FieldValue(field, at);
      auto r = recodedByCode.find(code);
      if (r != recodedByCode.end() && value != 0) g.RecodedWeight(r->second) = value;
    }
    auto hit = rowByCode.find(code);
    if (hit == rowByCode.end()) continue;
    const Integer row = hit->second;
    place.row = row;
    if (!Blank(field)) {
      categoryWeight(row) = FieldValue(field, at);
    } else {
      // A blank weight in the wanted year's column takes the weight of the next column
      // (a kept rule: the category is weighted as the next year weights it, and its
      // flag 5 marks that): when the line reaches the whole next field, or reaches into
      // it with a weight there (weights of 5 characters end one short of the whole field).
      const String next = Mid(line, start + kColumnStep, kWeightField);
      if (Len(line) >= start + kNextColumnReach || !Blank(next)) {
        categoryWeight(row) = FieldValue(next, {at.line, nextLabel});
        g.CategoryIndexFlags(5, row) = 1;
      }
    }
    if (ppiRun) found[static_cast<std::size_t>(row - firstCategoryRow)] = 1;
    place.row = 0;
  }
  place.detail.clear();
}

}  // namespace

Integer WidenWeightLabelYear(Integer year) {
  if (year < 40) return CInt(static_cast<Double>(year) + 2000);
  if (year < 1940) return CInt(static_cast<Double>(year) + 1900);
  return year;
}

void ReadBlsWeights(IpicSettings& settings, Integer currentYearSlot, Integer& cpiInUse, Integer& ppiInUse,
                    Integer& ppiCodesFound, Integer firstCategoryRow, Integer lastCategoryRow,
                    BArray<Single>& categoryWeight, const BArray<String>& categoryCode) {
  IpicTrapPlace place;
  RunHooks& hooks = IpicRunHooks();
  std::vector<char> found;  // PPI runs: rows whose code line was found (index row - first)
  RunUnderIpicTrap("ReadBlsWeights", place, [&] {
    g.CurrentYearSlot = currentYearSlot;
    const bool ppiRun = ppiInUse != 0;
    if (ppiRun && lastCategoryRow >= firstCategoryRow) found.assign(static_cast<std::size_t>(lastCategoryRow - firstCategoryRow + 1), 0);
    // Recoded entries in use: 1..the highest index with text.
    long recodedCount = 0;
    for (long i = g.RecodedCode.UBound(); i >= g.RecodedCode.LBound(); --i) {
      if (!g.RecodedCode(i).empty()) {
        recodedCount = i;
        break;
      }
    }
    const bool readFile = cpiInUse != 0 || (ppiInUse & ppiCodesFound) != 0;
    if (readFile) ReadWeightLines(settings, cpiInUse, ppiInUse, firstCategoryRow, lastCategoryRow, categoryWeight,
                                  categoryCode, recodedCount, found, place, hooks);
    if (!ppiRun) return;
    // PPI runs: recoded weights and the missing-weight marks (rows in use still without
    // a weight; without a reading, no line counts as found).
    std::unordered_map<String, long> recodedByNewCode;  // new code -> first entry
    for (long i = recodedCount; i >= 1; --i) recodedByNewCode[g.RecodedNewCode(i)] = i;
    for (Integer row = firstCategoryRow; row <= lastCategoryRow; ++row) {
      place.row = row;
      if (recodedCount > 0 && categoryWeight(row) == 0) {
        auto r = recodedByNewCode.find(RTrim(categoryCode(row)));
        if (r != recodedByNewCode.end() && g.RecodedWeight(r->second) != 0) categoryWeight(row) = g.RecodedWeight(r->second);
      }
      if (g.RowInPool(0, row) != 0 && categoryWeight(row) == 0) {
        const std::size_t k = static_cast<std::size_t>(row - firstCategoryRow);
        g.CategoryIndexFlags(2, row) = k < found.size() && found[k] != 0 ? 1 : 2;
      }
    }
  });
}

}  // namespace tw
