// A number's text to ten decimals, for the many cells kept by their every digit.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// A number to ten decimals as Format(value, "0.##########") writes it, less the point
// where no decimal follows it ("1234", "265300.4", "0.05"; "-0" for a negative that
// rounds to nothing), without taking a picture apart: the text a number is kept as where
// it is read back by its every digit, written once for each of many cells.
String TenDecimalsText(Double value);

}  // namespace tw
