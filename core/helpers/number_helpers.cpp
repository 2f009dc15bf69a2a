/*
 * Turns text into numbers, judges typed amounts and price indexes, answers whether a pool was
 * liquidated, and writes figures and grid formats back out. Two readers feed it: a lenient one
 * that falls back to 0, and a strict one that reports refusal through a flag, on which the message
 * builders rely. An entered index passes through conversion, a range test and a rehearsal of how
 * the files will store it before it gets a verdict. Many comparisons are negated, as in !(x > 0),
 * so that a NaN falls on the refusing or liquidating side. The grid formatters work through the
 * book's current sheet and selection, so they must save and restore both.
 */
#include "core/helpers/number_helpers.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/basic/convert.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

// Works in two passes: the first filters characters by kind, the second reads a well-formed number
// from what was kept. Reordering them would change results, since "1 2" must become "12" before
// the shape is read.
Double ParseNumber(const String& text) {
  // Steps 1 and 2: keep the characters that can make a number.
  String kept;
  bool minus_on = true;
  bool point_on = true;
  for (char c : text) {
    if (c == '-' && minus_on) {
      kept += c;
      minus_on = false;
    } else if (c == '.' && point_on) {
      kept += c;
      // A point leaves minus_on alone, so a "-" after it but before any digit is still kept. For
      // ".-5" the kept text is ".-5", and the second pass stops at the "-" with no digit read.
      point_on = false;
    } else if (c >= '0' && c <= '9') {
      kept += c;
      minus_on = false;
    }
  }
  // Step 3: read -digits.digits from the start, stopping at the first character that does
  // not continue the shape.
  size_t i = 0;
  String shape;
  if (i < kept.size() && kept[i] == '-') shape += kept[i++];
  bool any_digit = false;
  while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') { shape += kept[i++]; any_digit = true; }
  if (i < kept.size() && kept[i] == '.') {
    shape += kept[i++];
    while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') { shape += kept[i++]; any_digit = true; }
  }
  // Past this test the shape holds at least one digit, which the first-character read and the
  // front() and back() calls below depend on.
  if (!any_digit) return 0.0;
  // std::from_chars reads "." whatever the locale, and takes no leading "+" or blanks.
  const char* first = shape.data();
  const char* last = shape.data() + shape.size();
  bool negative = false;
  if (*first == '-') { negative = true; ++first; }
  String body(first, last);
  // Either side of the point may be without digits: ".5" becomes "0.5" and "5." becomes "5".
  if (body.front() == '.') body.insert(body.begin(), '0');
  if (body.back() == '.') body.pop_back();
  double v = 0.0;
  auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  if (res.ec != std::errc()) return 0.0;  // out of range: no number
  // Returning a literal 0 drops the sign, so "-0" does not come back as a negative zero.
  if (v == 0.0) return 0.0;
  return negative ? -v : v;
}

// Peels the entry from the outside in (brackets, then "%"), then walks `i` through sign, dollar,
// digits and decimals. `number` is set only at the very end, so every early return is a refusal.
// `percent` may already be true on a refused entry, so test `number` first.
NumberEntry ReadNumberEntry(const String& text, bool percent_allowed) {
  NumberEntry out;
  String s = Trim(text);
  if (s.empty()) return out;
  bool negative = false;
  // Brackets come off before the percent sign, so "(5%)" reads as -5 with `percent` set, while
  // "(5)%" is refused.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = Trim(s.substr(1, s.size() - 2));
  }
  if (percent_allowed && !s.empty() && s.back() == '%') {
    out.percent = true;
    s = Trim(s.substr(0, s.size() - 1));
  }
  size_t i = 0;
  bool dollar = false, sign = false;
  auto take_dollar = [&] {
    if (!dollar && i < s.size() && s[i] == '$') { dollar = true; ++i; }
  };
  take_dollar();
  // No sign is read inside brackets, so "(-5)" stops at the "-" and is refused rather than negated
  // twice.
  if (!negative && i < s.size() && (s[i] == '-' || s[i] == '+')) {
    sign = true;
    if (s[i] == '-') negative = true;
    ++i;
  }
  // A second chance for the dollar after a sign, as in "-$5"; the `dollar` flag makes "$-$5" fail.
  if (sign) take_dollar();
  // Whole part: plain digits, or groups of three after the first separator.
  String digits;
  size_t group = 0;
  bool separated = false;
  while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ',')) {
    if (s[i] == ',') {
      // The digits before the first comma may be of any count, so "1234,567" is 1234567. Each
      // later group is checked when the next comma arrives: "1,23,456" is refused at its second
      // comma.
      if (digits.empty() || (separated && group != 3)) return out;
      separated = true;
      group = 0;
    } else {
      digits += s[i];
      ++group;
    }
    ++i;
  }
  // The last group has no comma after it to trigger the check, so it is made here: "1,23" is
  // refused.
  if (separated && group != 3) return out;
  String decimals;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) decimals += s[i++];
  }
  // The walk must have used up the whole text, and a digit must stand on at least one side of the
  // point: ".5" and "5." pass, "." does not.
  if (i != s.size() || (digits.empty() && decimals.empty())) return out;
  const String number = (digits.empty() ? String("0") : digits) + (decimals.empty() ? String() : "." + decimals);
  double v = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), v);
  if (res.ec == std::errc::invalid_argument) return out;
  if (res.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
  out.number = true;
  out.value = negative && v != 0 ? -v : v;
  return out;
}

// Each overload fills in one more argument and passes on; the one that receives a NumberEntry
// makes the decision and words the message.
String NumberEntryProblem(const String& entry, const String& cell, bool percent_allowed) {
  return NumberEntryProblemAt(entry, "in cell " + cell, percent_allowed);
}

String NumberEntryProblemAt(const String& entry, const String& place, bool percent_allowed) {
  return NumberEntryProblemAt(entry, place, percent_allowed, String());
}

String NumberEntryProblemAt(const String& entry, const String& place, bool percent_allowed, const String& takes) {
  if (Trim(entry).empty()) return String();
  return NumberEntryProblemAt(ReadNumberEntry(entry, percent_allowed), entry, place, percent_allowed, takes);
}

String NumberEntryProblemAt(const NumberEntry& n, const String& entry, const String& place, bool percent_allowed,
                            const String& takes) {
  // Repeated here because a caller may come straight in with an entry it has read: a blank one has
  // `number` false and would otherwise be reported as not a number.
  if (Trim(entry).empty()) return String();
  const String quoted = "\"" + entry + "\"";
  if (!n.number) {
    return "The entry " + quoted + " " + place + " is not a number; the cell keeps its value.\r\n\r\n" +
           (takes.empty() ? "Type a number such as 1,234, (12), $5" + String(percent_allowed ? ", 5%" : "") + " or 0.95."
                          : takes);
  }
  // An infinite value, which the reader gives for a number too big for a double, also fails this
  // test and gets the "too large" message.
  if (!(std::fabs(n.value) <= kLargestNumberEntry)) {
    return "The entry " + quoted + " " + place + " is too large to be kept; the cell keeps its value.\r\n\r\n" +
           (takes.empty() ? String("A number here lies between -9,999,999,999,999 and 9,999,999,999,999.") : takes);
  }
  return String();
}

String EntryNotTaken(const String& entry, const String& place, const String& rule) {
  return "The entry \"" + entry + "\" " + place + " cannot be taken; the cell keeps its value.\r\n\r\n" + rule;
}

// Both bounds are allowed values, and a percentage is compared as written, so "5%" is tested as 5.
// Text that is no number gives "" here, so NumberEntryProblem has to be asked about that
// separately.
String NumberEntryOutOfBounds(const String& entry, const String& place, bool percent_allowed, Double low, Double high,
                              const String& rule) {
  if (Trim(entry).empty()) return String();
  const NumberEntry n = ReadNumberEntry(entry, percent_allowed);
  if (!n.number || (n.value >= low && n.value <= high)) return String();
  return EntryNotTaken(entry, place, rule);
}

// Anything below -2 stays negative after the addition (-2.5 gives -0.5), which IndexTakenInRange
// then turns down.
Double IndexTheEngineTakes(Double index) { return index < 0 ? index + 2 : index; }

bool IndexTakenInRange(Double taken) { return taken >= 0 && taken <= kLargestIndex; }

// A percentage never goes through the + 2 rule: -3% is 0.97, whereas a plain -3 becomes -1 and is
// out of range.
Double IndexOfEntry(Double value, bool percent) { return percent ? value / 100 + 1 : IndexTheEngineTakes(value); }

// The order of the tests picks the message. The percentage test comes first because 99.5% would
// come to 1.995, which is in range and would otherwise be taken.
IndexEntryVerdict EnteredIndexVerdict(Double value, bool percent, IndexKind kind) {
  if (percent && std::fabs(value) >= kSmallestRefusedIndexPercentage) return IndexEntryVerdict::kPercentage;
  const Double taken = IndexOfEntry(value, percent);
  if (!IndexTakenInRange(taken)) return IndexEntryVerdict::kOutOfRange;
  const bool liquidating = kind == IndexKind::kCurrent && !percent && value == kLiquidatingIndex;
  if (taken == 0 && !liquidating) return IndexEntryVerdict::kNoIndex;
  // One the files would keep as none given (or as the liquidating -2) would stand for a
  // figure the user did not enter.
  if (!liquidating && IndexKept(value, percent, kind) == 0) return IndexEntryVerdict::kNotKept;
  return IndexEntryVerdict::kTaken;
}

// Rounding to the picture happens before the + 2 rule, as it will when the file is read again. An
// index of 0.0000000104 is written as 0.00000001, which is not above kSmallestHistoryValue, so the
// result is 0.
Double IndexKept(Double value, bool percent, IndexKind kind) {
  const Double given = percent ? IndexOfEntry(value, true) : value;
  const char* picture = kind == IndexKind::kCurrent ? kInputsFileIndexPicture : kInputsFileRatioPicture;
  const Double taken = IndexTheEngineTakes(Val(Format(given, picture)));
  // Single precision decides only whether the index survives; the value returned is the Double.
  const Single booked = static_cast<Single>(taken);
  return std::fabs(booked) > kSmallestHistoryValue ? taken : 0;
}

Double CurrentIndexAsGiven(Double index, Double fifo) { return index == 0 || fifo == 0 ? 1.0 : index; }

// A pool without FIFO whose index is already 1 is not reported, since it counts at 1 anyway: index
// 1.05 with FIFO 0 gives true, index 1 with FIFO 0 gives false.
bool CurrentIndexNotTaken(Double index, Double fifo) {
  return index != 0 && CurrentIndexAsGiven(index, fifo) != index;
}

Double LayerPricingIndexAsGiven(Double index) { return index == 0 ? 1.0 : index; }

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be visible in this source file alone.
const char* const kZeroIndexRule =
    "An index of 0 is not taken: a LIFO inputs file reads an index of 0 as no index given, that is 1 (prices "
    "unchanged), so the pool would be closed at 1. To liquidate the pool, give it a FIFO inventory of 0, or a "
    "current index of -2.";

namespace {
// A figure of the percentage rule's words: as many decimals as it has, up to ten.
String RuleFigure(Double value) {
  String text = Format(value, "0.##########");
  // The picture's decimals are optional, so a whole number can end in a bare point, which would
  // read badly before the "%".
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? String("0") : text;
}
}  // namespace

String IndexPercentageRule(Double percentage) {
  const String written = RuleFigure(percentage) + "%";
  const String asIndex = RuleFigure(percentage / 100);
  const bool up = percentage > 0;
  return "An index is written as a number, such as 1.05, and a change of prices as a percentage under 50% either "
         "way, such as 5% or -3%: a change of 50% or more is no change of a price index in one period, and is not "
         "taken. As a change, " + written + " would give the index " + RuleFigure(IndexOfEntry(percentage, true)) +
         "; it may well be " + (up ? "the index " : "the number ") + asIndex +
         " shown in a percent format, as a spreadsheet shows it. Give the index as a number, such as " +
         (up ? asIndex : String("1.05")) + ", or the change under 50%, such as 5%.";
}

const char* const kIndexRangeRule =
    "An index is this period's prices over the last period's, above 0 and at most 10, such as 1.05, kept to six "
    "decimals (one under 0.0000005 to nine, a layer pricing index to eight), the smallest kept being 0.000000011 (a "
    "layer pricing index 0.00000002): one under 0.0000000105 (0.000000015) is not taken. A negative index counts as "
    "the index + 2 (-0.03 as 1.97), so -2 liquidates the pool.";

bool FifoLiquidatesPool(Double fifo, Integer roundToThousands) {
  const Double units = fifo * 1000 / std::pow(10.0, roundToThousands + 3);
  return !(units >= 0.5);
}

// Either cause is enough alone, and a NaN in the FIFO or in the index counts as a liquidation.
bool PoolLiquidates(Double fifo, Double takenIndex, Integer roundToThousands) {
  return FifoLiquidatesPool(fifo, roundToThousands) || !(takenIndex > 0);
}

namespace {
// Nothing of the pool is left at base prices: every layer went.
bool NothingLeftAtBase(Double inventoryAtBase) { return !(inventoryAtBase > 0); }
}  // namespace

bool PeriodLiquidatesPool(Double lifoInventory, Double inventoryAtBase) {
  return NothingLeftAtBase(inventoryAtBase) && !(lifoInventory > 0);
}

// The base period itself is excluded even when nothing is left in it.
bool PeriodShowsNoIndex(Integer period, Integer basePeriod, Double lifoInventory, Double inventoryAtBase) {
  return period > basePeriod && PeriodLiquidatesPool(lifoInventory, inventoryAtBase);
}

bool PeriodLiquidatedKeepingFifo(Double fifo, Double inventoryAtBase, Integer roundToThousands) {
  return NothingLeftAtBase(inventoryAtBase) && !FifoLiquidatesPool(fifo, roundToThousands);
}

// A layer of 1,050 priced at 1.05 is 1,000 at base; at a cumulative index of 1.2 that is 1,200, so
// the effect is 150. The guard also keeps the division away from 0.
Double NewLayerInflatorEffect(Double layerAtCost, Double inflatorIndex, Double cumulativeIndex) {
  if (!(inflatorIndex > 0) || !(cumulativeIndex > 0)) return 0;
  return layerAtCost / inflatorIndex * cumulativeIndex - layerAtCost;
}

// Add only leaves out indexes that are not above 0, so a liquidated period that stores a positive
// index has to be stopped here.
void FifoWeightedIndex::AddPeriod(Double poolFifo, Double currentYearIndex, Double inventoryAtBase) {
  if (NothingLeftAtBase(inventoryAtBase)) return;
  Add(poolFifo, currentYearIndex);
}

String IndexFigureFormat(Double value) {
  // Formatted once and kept, as the text that a vanishing figure is compared with below.
  static const String zero = Format(0.0, kSixDecimalsFormat);
  // A figure of 0.000001 or more shows in six decimals without writing it (Screen 3 asks for
  // every index and complement cell of each pass).
  if (!(value > 0) || value >= 0.000001 || Format(value, kSixDecimalsFormat) != zero) return kSixDecimalsFormat;
  // The decimals that give six significant digits: value x 10^decimals reaches 100000.
  int decimals = 6;
  while (decimals < 18 && value * std::pow(10.0, decimals) < 100000) ++decimals;
  // For 0.000000294118 the loop stops at 12 decimals, where the scaled value first reaches 100000,
  // so six "#" are added. Being optional, they leave no trailing zeros; the loop's limit of 18
  // bounds the length.
  return String(kSixDecimalsFormat) + String(static_cast<size_t>(decimals - 6), '#');
}

String FormatDecimals(Double value, Integer decimals) {
  // A negative count would turn into a huge length in the size_t cast below.
  if (decimals < 0) decimals = 0;
  // Step 1: k digits before the point, at least 1.
  const double magnitude = std::fabs(value) + 0.000001;
  // `k` ends as 3 for 999.9996 and 1 for 5. The extra "#" in the picture leaves room for a carry,
  // as when 999.9996 rounds to 1000. The limit of 400 ends the loop for an infinite value, which
  // no power of ten exceeds.
  int k = 1;
  while (k < 400 && std::pow(10.0, k) <= magnitude) ++k;
  // Step 2: the picture (k + 1 optional digits, the point, n optional decimals).
  String picture(static_cast<size_t>(k) + 1, '#');
  if (decimals != 0) { picture += '.'; picture.append(static_cast<size_t>(decimals), '#'); }
  // Step 3: write the value with it; a negative value gets a plain "-" (the picture's "+"
  // literal is left out so that the text reads back as the negative value everywhere).
  String text = Format(static_cast<Double>(value), picture);
  // Step 4: no leading blanks.
  size_t start = text.find_first_not_of(' ');
  text = start == String::npos ? String() : text.substr(start);
  // A text without any digit ("", ".", "-", "-.": a value that rounds to 0) is written
  // "0", so that every reader gets 0 back instead of an empty or unreadable text.
  if (text.find_first_of("0123456789") == String::npos) return "0";
  return text;
}

void FormatGridColumn(WorkbookGrid& book, Long sheet, Integer column, const String& /*unused*/,
                      const String& number_format, Long width) {
  const Long old_sheet = book.Sheet();
  const String old_selection = book.Selection();
  book.SetSheet(sheet);
  // Read only after the switch of sheet, because the selection belongs to the current sheet. Taken
  // earlier, it would be the old sheet's.
  const String target_selection = book.Selection();
  book.SetColWidth(column, width);
  // A row of -1 at both ends selects the whole column, which the number format then applies to.
  book.SetSelection(-1, column, -1, column);
  book.SetNumberFormat(number_format);
  // The target sheet keeps the selection it had; then the book's own sheet and selection.
  book.SetSelection(target_selection);
  // The sheet goes back before its selection; the other way round, the old selection would land on
  // the target sheet.
  book.SetSheet(old_sheet);
  book.SetSelection(old_selection);
}

// Follows the same save and restore order as FormatGridColumn, with -1 in the column positions to
// select the whole row.
void FormatGridRow(WorkbookGrid& book, Long sheet, Long row, const String& /*unused*/,
                   const String& number_format) {
  const Long old_sheet = book.Sheet();
  const String old_selection = book.Selection();
  book.SetSheet(sheet);
  const String target_selection = book.Selection();
  book.SetSelection(row, -1, row, -1);
  book.SetNumberFormat(number_format);
  book.SetSelection(target_selection);
  book.SetSheet(old_sheet);
  book.SetSelection(old_selection);
}

}  // namespace tw
