/*
 * Turns a typed list of pool numbers into sorted pools, or into a sentence saying why the text is
 * refused. One pass over the characters gathers a number until a separator or blank ends it, then
 * checks it against the company's pool count. The first refusal ends the reading with no pools
 * filled in.
 */
#include "core/files/ipic_pool_list.h"

#include <set>

#include "core/helpers/number_helpers.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

bool IsPoolListSeparator(char c) { return c == ',' || c == ';' || c == '/' || c == '+' || c == '&'; }
bool IsPoolListBlank(char c) { return c == ' ' || c == '\t'; }

// The company's pools in words: "one of the company's pools, 1 to 5".
String CompanyPoolsWords(Integer poolCount) {
  if (poolCount == 1) return "the company's one pool, 1";
  return "one of the company's pools, 1 to " + CStr(static_cast<Long>(poolCount));
}

}  // namespace

TenPercentPoolList ReadTenPercentPoolList(const String& typed, Integer poolCount) {
  TenPercentPoolList out;
  const String text = Trim(typed);
  const String rule = "A pool number is " + CompanyPoolsWords(poolCount) +
                      ", written in digits only; the pools are separated by commas, such as 3,5.";
  if (text.empty()) {
    out.problem = "no pool is listed. List the pools the 10% method is used for, such as 3,5, or choose another "
                  "10% option.";
    return out;
  }
  std::set<Integer> pools;
  String item;
  int marksSinceItem = 0;  // separators other than blanks since the last pool number
  bool anyItem = false;
  // Ends the pool number under way, if any: refused unless it is one of the company's pools.
  const auto take = [&]() -> bool {
    if (item.empty()) return true;
    // Checked only when the next number ends, so "3,,5" is refused at the 5, while extra marks
    // before the first number or after the last pass.
    if (anyItem && marksSinceItem > 1) {
      out.problem = "the entry \"" + text +
                    "\" is refused: it has an empty place between two separators, where a pool number may be "
                    "missing. " + rule;
      return false;
    }
    const bool digits = item.find_first_not_of("0123456789") == String::npos;
    const NumberEntry number = digits ? ReadNumberEntry(item, false) : NumberEntry{};
    // The range is tested before the cast to Integer below; with 5 pools, "6" fails here, as does
    // "2x", which never reaches ReadNumberEntry.
    if (!number.number || number.value < 1 || number.value > poolCount) {
      out.problem = "the entry \"" + text + "\" is refused: \"" + item + "\" is not " +
                    (digits ? String("a pool of the company") : String("a pool number")) + ". " + rule;
      return false;
    }
    pools.insert(static_cast<Integer>(number.value));
    item.clear();
    marksSinceItem = 0;
    anyItem = true;
    return true;
  };
  for (char c : text) {
    if (IsPoolListSeparator(c) || IsPoolListBlank(c)) {
      if (!take()) return out;
      // Counted after take(), which resets the count; blanks add nothing, so "3 , 5" has one mark
      // and "3 5" none.
      if (IsPoolListSeparator(c)) ++marksSinceItem;
    } else {
      item += c;
    }
  }
  // The last number has no separator after it to end it.
  if (!take()) return out;
  // The set has dropped repeats and sorted: "5,3,5" gives 3, 5.
  out.pools.assign(pools.begin(), pools.end());
  return out;
}

}  // namespace tw
