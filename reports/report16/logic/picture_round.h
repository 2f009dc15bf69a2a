// Rounding a value the way the report fills do it: the value is formatted with a number
// picture of `decimals` decimals and the text is read back as a number. The picture
// rounds the value's decimal text (15 significant digits for a Double, 7 for a Single)
// half away from zero, so a Single such as 1.1 comes back as 1.1, not 1.10000002384.
//
// The result equals CDbl(Format(value, picture)) for every value; common values take a
// fast exact path, the rest go through Format itself.
#pragma once
#include "platform/basic/types.h"

namespace tw {

Double PictureRound(Double value, int decimals);
Double PictureRound(Single value, int decimals);

// The same through Format and CDbl, always (the reference the fast path is checked against).
Double PictureRoundByFormat(Double value, int decimals);
Double PictureRoundByFormat(Single value, int decimals);

}  // namespace tw
