#include "core/helpers/inputs_fields.h"

#include <cmath>

#include "core/helpers/stored_index.h"
#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"

namespace tw {

const char* const kEnteredFifoRule =
    "A FIFO inventory is a number of 0 or more, such as 1,234,567, $5,000 or 0 for a pool sold out.";

namespace {

constexpr const char* kFileFifoRule =
    "A FIFO inventory is a number such as 1,234,567, at most 9,999,999,999,999, or 0 for a pool sold out (the "
    "inputs of a period closed with a negative FIFO inventory keep it).";
constexpr const char* kEnteredCostFifoRule =
    "A cost FIFO is a number of 0 or more, such as 812,000, kept in whole dollars: 0 gives none, and one under "
    "0.50 is not taken.";
constexpr const char* kFileCostFifoRule =
    "A cost FIFO is a number such as 812,000, at most 9,999,999,999,999 (negative only beside a negative FIFO "
    "inventory), kept in whole dollars: 0 gives none, and one under 0.50 is not taken.";
constexpr const char* kLifoCostComplementRule =
    "A LIFO cost complement is the cost of a layer over its retail value: a number above 0 and at most 1.5, such "
    "as 0.65, kept to eight decimals, the smallest kept being 0.00000002: one under 0.000000015 is not taken. 0 "
    "gives none, and a pool with a FIFO inventory then has its layer priced at 0.5.";
constexpr const char* kFifoCostComplementRule =
    "A FIFO cost complement is the cost of the inventory over its retail value: a number from 0 to 1.5, such as "
    "0.65.";
// The layer pricing index's own words: it prices a new layer and liquidates nothing, so the
// current index's advice (-2 liquidates the pool) is not its.
constexpr const char* kLayerPricingIndexRangeRule =
    "A layer pricing index is this period's prices of a new layer over the last period's, above 0 and at most 10, "
    "such as 1.05, kept to eight decimals, the smallest kept being 0.00000002: one under 0.000000015 is not taken. "
    "A negative index counts as the index + 2 (-0.03 as 1.97).";
constexpr const char* kZeroLayerPricingIndexRule =
    "A layer pricing index of 0 (or -2, which counts as 0) is not taken: a LIFO inputs file reads it as no index "
    "given, that is 1, so a new layer would be priced at the last period's cumulative index. A layer pricing index "
    "liquidates nothing: type this period's prices of a new layer over the last period's, such as 1.03.";

// Why a current index with more decimals than a closed period gives back is not taken.
constexpr const char* kIndexDecimalsRule =
    "A current index is kept to six decimals, such as 1.023457: a closed period gives its index back so when it is "
    "unclosed (one under 0.0000005 to nine decimals), and closing the period again must book the same figures. "
    "Give the index to six decimals.";

// Whether the current index `value` (a percentage as for IndexOfEntry) is one a closed period
// gives back: the inputs file writes it to nine decimals, the close stores it as the engine
// takes it (a negative one + 2), and an unclose states the stored index to six decimals, one
// too small for six to nine (IndexAsStated). An index with more decimals would be closed at
// one figure and, unclosed, give back another.
bool CurrentIndexGivenBack(Double value, bool percent) {
  const Double given = percent ? IndexOfEntry(value, true) : value;
  const Double taken = IndexTheEngineTakes(Val(Format(given, kInputsFileIndexPicture)));
  const Double nine = Val(Format(taken, kInputsFileIndexPicture));
  const Double six = Val(FormatDecimals(nine, 6));
  return six == nine || six == 0;
}

bool IsIndex(InputsField field) {
  return field == InputsField::kCurrentIndex || field == InputsField::kLayerPricingIndex;
}

InputsFieldReading Refused(InputsVerdict verdict, const String& rule) {
  InputsFieldReading r;
  r.verdict = verdict;
  r.rule = rule;
  return r;
}

// What the field takes, as its refusals end.
String RuleOf(InputsField field, InputsRoad road) {
  const bool file = road == InputsRoad::kFile;
  switch (field) {
    case InputsField::kFifo: return file ? kFileFifoRule : kEnteredFifoRule;
    case InputsField::kCostFifo: return file ? kFileCostFifoRule : kEnteredCostFifoRule;
    case InputsField::kCurrentIndex: return kIndexRangeRule;
    case InputsField::kLayerPricingIndex: return kLayerPricingIndexRangeRule;
    case InputsField::kLifoCostComplement: return kLifoCostComplementRule;
    case InputsField::kFifoCostComplement: return kFifoCostComplementRule;
  }
  return String();
}

}  // namespace

String InputsFieldName(InputsField field) {
  switch (field) {
    case InputsField::kFifo: return "FIFO inventory";
    case InputsField::kCurrentIndex: return "current index";
    case InputsField::kLayerPricingIndex: return "layer pricing current index";
    case InputsField::kLifoCostComplement: return "LIFO cost complement";
    case InputsField::kFifoCostComplement: return "FIFO cost complement";
    case InputsField::kCostFifo: return "cost FIFO";
  }
  return String();
}

InputsFieldReading JudgeInputsField(InputsField field, InputsRoad road, Double value, bool percent) {
  const String rule = RuleOf(field, road);
  if (std::isnan(value)) return Refused(InputsVerdict::kNoNumber, rule);
  if (percent && !IsIndex(field)) return Refused(InputsVerdict::kNoNumber, rule);
  InputsFieldReading r;
  r.value = value;
  switch (field) {
    case InputsField::kFifo:
    case InputsField::kCostFifo: {
      const Double low = road == InputsRoad::kFile ? -kLargestNumberEntry : 0;
      if (!(value >= low && value <= kLargestNumberEntry)) return Refused(InputsVerdict::kOutOfRange, rule);
      if (field == InputsField::kFifo) return r;
      // The cost FIFO every road keeps is the one the inputs file holds; one that would be
      // kept as 0 would stand for none given, a figure the user did not enter.
      r.value = CostFifoInWholeDollars(value);
      if (r.value == 0 && value != 0) return Refused(InputsVerdict::kOutOfRange, rule);
      return r;
    }
    case InputsField::kCurrentIndex:
    case InputsField::kLayerPricingIndex: {
      const IndexKind kind = field == InputsField::kCurrentIndex ? IndexKind::kCurrent : IndexKind::kLayerPricing;
      switch (EnteredIndexVerdict(value, percent, kind)) {
        case IndexEntryVerdict::kTaken: break;
        case IndexEntryVerdict::kOutOfRange: return Refused(InputsVerdict::kOutOfRange, rule);
        case IndexEntryVerdict::kNotKept: return Refused(InputsVerdict::kNotKept, rule);
        case IndexEntryVerdict::kPercentage: return Refused(InputsVerdict::kPercentage, IndexPercentageRule(value));
        case IndexEntryVerdict::kNoIndex:
          // A file's 0 is its "no index given"; an entered one is refused.
          if (road == InputsRoad::kEntered || value != 0)
            return Refused(InputsVerdict::kNoIndex,
                           kind == IndexKind::kCurrent ? kZeroIndexRule : kZeroLayerPricingIndexRule);
          break;
      }
      if (kind == IndexKind::kCurrent && !CurrentIndexGivenBack(value, percent))
        return Refused(InputsVerdict::kNotKept, kIndexDecimalsRule);
      if (percent) r.value = IndexOfEntry(value, true);
      return r;
    }
    case InputsField::kLifoCostComplement:
    case InputsField::kFifoCostComplement:
      if (!(value >= 0 && value <= kLargestCostComplement)) return Refused(InputsVerdict::kOutOfRange, rule);
      // A LIFO cost complement kept as 0 would stand for none given, a figure the user did
      // not enter.
      if (field == InputsField::kLifoCostComplement && value > 0 && LifoCostComplementKept(value) == 0)
        return Refused(InputsVerdict::kOutOfRange, rule);
      return r;
  }
  return r;
}

namespace {
// `text` without the blanks, tabs and line ends around it.
String WithoutSpaceAround(const String& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == String::npos) return String();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

InputsFieldReading JudgeInputsField(InputsField field, InputsRoad road, Double value, bool percent, Double fifo) {
  InputsFieldReading r = JudgeInputsField(field, road, value, percent);
  // A negative cost FIFO is the one of a negative FIFO inventory; beside any other it would
  // make the FIFO cost complement negative, which no road takes.
  if (field == InputsField::kCostFifo && r.Taken() && r.value < 0 && !(fifo < 0))
    return Refused(InputsVerdict::kOutOfRange, RuleOf(field, road));
  return r;
}

InputsFieldReading JudgeComplementOfCostFifo(Double costFifo, Double fifo) {
  if (fifo == 0) return InputsFieldReading{};
  return JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kEntered, costFifo / fifo);
}

String FifoCostComplementText(Double complement) {
  const Double shownBySix = std::round(complement * 1e6) / 1e6;
  const bool sixTaken = JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kEntered, shownBySix).Taken();
  const bool taken = JudgeInputsField(InputsField::kFifoCostComplement, InputsRoad::kEntered, complement).Taken();
  return Format(complement, sixTaken == taken ? "0.000000" : "0.000000000");
}

bool IsPictureOfZero(const String& trimmed) { return trimmed == "." || trimmed == "-."; }

NumberEntry ReadInputsNumber(const String& text, bool percentAllowed) {
  // The inputs file's picture of 0 is 0 by whichever road it comes, as "0" is.
  if (IsPictureOfZero(WithoutSpaceAround(text))) return NumberEntry{true, false, 0};
  return ReadNumberEntry(text, percentAllowed);
}

namespace {
// `trimmed` (an entry without the blanks around it) as the field's number.
NumberEntry NumberOfField(InputsField field, const String& trimmed) { return ReadInputsNumber(trimmed, IsIndex(field)); }
}  // namespace

InputsFieldReading ReadInputsField(InputsField field, InputsRoad road, const String& text) {
  const String trimmed = WithoutSpaceAround(text);
  if (trimmed.empty()) return InputsFieldReading{};  // a cleared cell: nothing given
  const NumberEntry entry = NumberOfField(field, trimmed);
  if (!entry.number) return Refused(InputsVerdict::kNoNumber, RuleOf(field, road));
  return JudgeInputsField(field, road, entry.value, entry.percent);
}

InputsFieldReading ReadInputsField(InputsField field, InputsRoad road, const String& text, Double fifo) {
  const String trimmed = WithoutSpaceAround(text);
  if (trimmed.empty()) return InputsFieldReading{};
  const NumberEntry entry = NumberOfField(field, trimmed);
  if (!entry.number) return Refused(InputsVerdict::kNoNumber, RuleOf(field, road));
  return JudgeInputsField(field, road, entry.value, entry.percent, fifo);
}

EnteredInputsField ReadEnteredInputsField(InputsField field, const String& entry, const String& place) {
  const bool index = IsIndex(field);
  // The entry as the rule reads it, without the blanks, tabs and line ends around it, read
  // once for the reading and its words.
  const String read = WithoutSpaceAround(entry);
  if (read.empty()) return {};  // a cleared cell: nothing given
  const NumberEntry number = NumberOfField(field, read);
  EnteredInputsField out;
  out.reading = number.number ? JudgeInputsField(field, InputsRoad::kEntered, number.value, number.percent)
                              : Refused(InputsVerdict::kNoNumber, RuleOf(field, InputsRoad::kEntered));
  // An index refused by words of its own (0, a percentage of 50% or more either way, more decimals than
  // a closed period gives back) is told them; any other is told what an index takes, typed as a
  // change in percent too.
  const bool ownWords = out.reading.verdict == InputsVerdict::kNoIndex ||
                        out.reading.verdict == InputsVerdict::kPercentage ||
                        (!out.reading.Taken() && !out.reading.rule.empty() &&
                         out.reading.rule != RuleOf(field, InputsRoad::kEntered));
  const String takes = index && !ownWords
                           ? RuleOf(field, InputsRoad::kEntered) + " Or type the change in percent, such as 5% or -3%."
                           : out.reading.rule;
  // A percentage where the field takes none is a number it cannot take, as a UNICAP rate
  // of 5% is, not "no number".
  if (!index && !number.number && ReadNumberEntry(read, true).number) {
    out.problem = EntryNotTaken(read, place, takes);
    return out;
  }
  out.problem = NumberEntryProblemAt(number, read, place, index, takes);
  if (out.problem.empty() && !out.reading.Taken()) out.problem = EntryNotTaken(read, place, takes);
  return out;
}

String EnteredInputsFieldProblem(InputsField field, const String& entry, const String& place) {
  return ReadEnteredInputsField(field, entry, place).problem;
}

Double CostFifoInWholeDollars(Double costFifo) { return std::round(costFifo) + 0.0; }

Double LifoCostComplementKept(Double complement) {
  const Double written = Val(Format(complement, kInputsFileRatioPicture));
  const Single stored = static_cast<Single>(written);
  return std::fabs(stored) > kSmallestHistoryValue ? written : 0;
}

Double FifoCostComplementKept(Double complement, Double fifo) {
  return fifo != 0 ? CostFifoInWholeDollars(complement * fifo) / fifo : complement;
}

Double LifoCostComplementAsGiven(Double complement, Double fifo) {
  return !(complement > 0) && fifo > 0 ? kStandInCostComplement : complement;
}

Double LatestStoredLifoCostComplement(Integer last, Integer base, const std::function<Single(Integer)>& stored) {
  for (Integer k = last; k >= base; --k) {
    const Single complement = stored(k);
    if (complement > 0) return CostComplementAsStated(complement);
  }
  return 0;
}

Double FifoCostComplementAsGiven(Double complement, Double fifo) {
  return complement == 0 && fifo > 0 ? kStandInCostComplement : complement;
}

}  // namespace tw
