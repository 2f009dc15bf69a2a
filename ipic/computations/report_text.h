// How numbers enter the IPIC report tables. Every cell is text; a number goes in
//   - as text: the runtime's general text (no separators, no leading blank, "-" for
//     negatives, 7 significant digits for a Single, 15 for a Double), never in exponent
//     form: 0.00001 is "0.00001", a Single of 12,345,678 is "12345680";
//   - formatted with a picture: the cell's text read back as a number and laid out by the
//     picture ("0.######": at least one integer digit, up to six decimals, 1 is "1.");
//     an empty cell stays empty;
//   - rounded to n decimals: through FormatDecimals and read back as a number.
// The decimal point is always "."; the readers of the tables know only that one.
#pragma once
#include "platform/basic/types.h"

namespace tw {

String ReportText(Single value);
String ReportText(Double value);
// The cell text laid out again by `picture`.
String ReportPicture(const String& cellText, const String& picture);
// A value rounded to `decimals` and read back.
Double ReportRounded(Double value, Integer decimals);
// The run's date cell: the clock's present date and time plus ReportDateOffsetDays, in the
// general date-and-time text.
String ReportDateText();

}  // namespace tw
