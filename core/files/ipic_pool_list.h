// The pools list of the 10% method: the one rule that reads it, wherever it is entered (the
// IPIC settings screen's box, the BLS weights line of the IPIC settings file).
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// The pools list read whole by its one rule: pool numbers in digits only, each one of the
// company's pools (1 to `poolCount`), separated by commas (or by blanks, ";", "/", "+" or
// "&", with blanks around them). "3,5", "3, 5" and "3 5" are pools 3 and 5, and so is
// "5,3,3". Refused, `problem` naming what was given and why: an empty list, a number that is
// no pool of the company ("0", "7" of five pools), an entry that is no pool number ("-1",
// "3.0", "x"), and an empty place between two separators ("3,,5", where a pool number may be
// missing). `pools` in ascending order when taken.
struct TenPercentPoolList {
  std::vector<Integer> pools;
  String problem;  // "" when taken; else the sentences after the field's name
};
TenPercentPoolList ReadTenPercentPoolList(const String& typed, Integer poolCount);

}  // namespace tw
