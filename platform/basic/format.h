// The runtime's Format function (Format$): numbers and dates laid out by a picture.
//
// Number pictures:
//   "0"  a digit always written (leading and trailing zeros kept)
//   "#"  a digit written only when significant: no leading zeros before the point, no
//        trailing zeros after it; a whole part of 0 under "#" placeholders is not
//        written at all (0.5 under "#.##" is ".5", 0 under "#,###.###" is ".")
//   "."  the decimal point; always written when the picture has one, even when no
//        decimal digit follows (1 under "0.###" is "1.")
//   ","  between digit placeholders of the whole part: thousands grouping by commas;
//        commas directly before the point (or at the end of the whole part) divide the
//        value by 1000 each
//   "%"  the value is multiplied by 100 and "%" written where it stands
//   text in double quotes and a character after "\" are written as they are; every
//        other character ("$", "-", "+", "(", ")", blanks, letters ...) too
//   ";"  separates up to four sections: positive; negative; zero; null. With one
//        section a negative value is written with "-" in front of everything; the
//        negative section is written without a sign. An empty section uses the first.
// Fraction placeholders: the digits up to the last "0" are always written, the "#"
// after it only when significant ("#.00#": 1.5 is "1.50", 1.2345 is "1.235").
// Digits beyond the whole-part placeholders are written at the first placeholder;
// literal characters between placeholders stay in place ("##-##" of 12345 is
// "123-45").
//
// Rounding: the value is first written as its 15-significant-digit decimal text
// (a Single as its 7-significant-digit text, so 1.05! stays 1.05), and that text is
// rounded half away from zero to the picture's decimals (1.2125 to three decimals is
// "1.213", 2.5 under "0" is "3", -2.5 is "-3"). The section is chosen by the sign of
// the value before rounding; a negative value that rounds to zero keeps its "-"
// under a one-section picture ("-0.00").
//
// The separators are always "," and "." whatever the machine's regional settings.
//
// Date pictures (a picture without "#" or "0" placeholders that holds date or time
// tokens): d dd ddd dddd ddddd(short date) m mm mmm mmmm y(day of year) yy yyyy
// h hh n nn s ss (m or mm right after h/hh or before s/ss is minutes) AM/PM am/pm
// A/P a/p AMPM, w (weekday 1-7), ww (week of year), q (quarter), c (general date),
// ttttt (long time), "/" and ":" and other characters literal. A number given with a
// date picture is taken as a date serial.
//
// Named formats (case-insensitive): "General Date" (m/d/yyyy h:mm:ss AM/PM, the date
// or the time alone when the other part is 0) and "Short Date" (m/d/yyyy). English
// month and day names.
#pragma once
#include <concepts>

#include "platform/basic/types.h"

namespace tw {

String Format(Double value, const String& picture);
String Format(Single value, const String& picture);
String Format(const DateTime& value, const String& picture);
template <std::integral T>
String Format(T value, const String& picture) { return Format(static_cast<Double>(value), picture); }
// Text argument: an empty text gives ""; a numeric text (IsNumeric) is formatted as
// its number, a date text (IsDate) with a date picture as its date; any other text is
// returned unchanged.
String Format(const String& text, const String& picture);
inline String Format(const char* text, const String& picture) { return Format(String(text), picture); }

// Format without a picture: the general text, the same as CStr.
String Format(Double value);
String Format(Single value);
String Format(const DateTime& value);
template <std::integral T>
String Format(T value) { return Format(static_cast<Double>(value)); }

}  // namespace tw
