// Numeric semantics of the runtime: checked Integer/Long arithmetic, the conversion
// functions (CInt, CLng, CSng, CDbl), Int/Fix/Sgn/Abs, Val, IsNumeric, the number to
// text conversions Str and CStr, and the division operators.
//
// Errors are raised as BasicError: 6 overflow, 11 division by zero, 13 type mismatch,
// 5 invalid procedure call.
#pragma once
#include <concepts>
#include <limits>
#include <string_view>

#include "platform/basic/error.h"
#include "platform/basic/types.h"

namespace tw {

// ---------------------------------------------------------------------------
// Checked integer arithmetic. Every result outside the type's range raises 6.

Integer CheckInteger(long long value);  // value as Integer, or error 6
Long CheckLong(long long value);        // value as Long, or error 6

inline Integer IntegerAdd(Integer a, Integer b) { return CheckInteger(static_cast<long long>(a) + b); }
inline Integer IntegerSub(Integer a, Integer b) { return CheckInteger(static_cast<long long>(a) - b); }
inline Integer IntegerMul(Integer a, Integer b) { return CheckInteger(static_cast<long long>(a) * b); }
inline Integer IntegerNeg(Integer a) { return CheckInteger(-static_cast<long long>(a)); }
inline Long LongAdd(Long a, Long b) { return CheckLong(static_cast<long long>(a) + b); }
inline Long LongSub(Long a, Long b) { return CheckLong(static_cast<long long>(a) - b); }
inline Long LongMul(Long a, Long b) { return CheckLong(static_cast<long long>(a) * b); }
inline Long LongNeg(Long a) { return CheckLong(-static_cast<long long>(a)); }

// A Double result that is infinite or not a number raises 6, as the runtime's
// floating-point operations do.
Double CheckDouble(Double value);

// ---------------------------------------------------------------------------
// Division. "/" of the runtime: y = 0 raises 11 (0 / 0 raises 6); an infinite result
// raises 6. DivideSingle is the Single / Single form (result rounded to Single).
Double Divide(Double x, Double y);
Single DivideSingle(Single x, Single y);

// Integer division "\" and Mod: both operands are first rounded to whole numbers
// (half to even, as CLng; outside the Long range raises 6), then the quotient is
// truncated toward zero; Mod's result has the sign of the dividend. A divisor that
// rounds to 0 raises 11.
Long IntDiv(Double x, Double y);
Long Mod(Double x, Double y);

// ---------------------------------------------------------------------------
// Conversions of numbers. Rounding to whole numbers is half to even (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). A result outside the target range raises 6.
Integer CInt(Double value);
Long CLng(Double value);
Single CSng(Double value);  // |value| beyond the Single range raises 6
inline Double CDbl(Double value) { return value; }

// Conversions of text. The text must be numeric by IsNumeric's rule (below), otherwise
// 13 is raised; CDbl("abc") and CInt("") raise 13.
Integer CInt(const String& text);
Long CLng(const String& text);
Single CSng(const String& text);
Double CDbl(const String& text);
inline Integer CInt(const char* text) { return CInt(String(text)); }
inline Long CLng(const char* text) { return CLng(String(text)); }
inline Single CSng(const char* text) { return CSng(String(text)); }
inline Double CDbl(const char* text) { return CDbl(String(text)); }

// Int: the greatest whole number not above the value (Int(-2.5) = -3).
// Fix: the value with its fraction dropped (Fix(-2.5) = -2). Both keep the type.
Double Int(Double value);
Single Int(Single value);
Double Fix(Double value);
Single Fix(Single value);
template <std::integral T>
T Int(T value) { return value; }
template <std::integral T>
T Fix(T value) { return value; }

// Sgn: -1, 0 or 1.
template <typename T>
Integer Sgn(T value) { return value > T{} ? 1 : (value < T{} ? -1 : 0); }

// Abs keeps the type; Abs of the most negative Integer or Long raises 6.
inline Double Abs(Double value) { return value < 0 ? -value : value; }
inline Single Abs(Single value) { return value < 0 ? -value : value; }
template <std::integral T>
T Abs(T value) {
  if (value == std::numeric_limits<T>::min() && std::numeric_limits<T>::is_signed) RaiseError(kErrOverflow);
  return value < 0 ? static_cast<T>(-value) : value;
}

// ---------------------------------------------------------------------------
// Val: the number the text begins with. Blanks, tabs and line feeds are skipped
// wherever they stand ("1 234" is 1234). Then an optional sign, digits, one ".",
// more digits and an optional exponent (E or D, optional sign, digits); reading
// stops at the first character that cannot continue the number ("1,234.50" is 1,
// "1.2.3" is 1.2, "$12" and "X" are 0). "&H" and "&O" begin hexadecimal and octal
// whole numbers; up to four hexadecimal digits read as an Integer ("&HFFFF" is -1),
// up to eight as a Long ("&HFFFFFFFF" is -1). Never fails; a number too large for a
// Double raises 6.
Double Val(std::string_view text);

// IsNumeric: whether the text converts to a number. The rule used:
//   - leading and trailing blanks (space, tab, CR, LF) are ignored;
//   - an optional "$" may stand before or after the number (before or after a sign);
//   - the sign "+" or "-" may lead or trail the number, or the number may be
//     enclosed in parentheses for a negative value ("(12)" is -12);
//   - the whole part is digits in which "," thousands separators may appear after
//     any digit ("1,234", "1,2,3" and "12," are accepted, ",5" is not);
//   - then optionally "." and fraction digits; at least one digit in the whole or
//     fraction part;
//   - then optionally an exponent: "E" or "D" (any case), an optional sign and at
//     least one digit;
//   - or the whole text (after blanks) is "&H" + 1 to 8 hexadecimal digits or
//     "&O" + octal digits.
// Empty text, a lone ".", "-" or "$", letters, "1.2.3", "%" are not numeric.
bool IsNumeric(std::string_view text);

// The value of a numeric text (same rule as IsNumeric); false when it is not numeric.
bool TryParseNumeric(std::string_view text, Double& value);

// ---------------------------------------------------------------------------
// Number to text.
//
// CStr: the runtime's general text of a number: no leading blank, "-" for negatives,
// no thousands separators, "." as the decimal point, a Single with up to 7 and a
// Double with up to 15 significant digits (trailing zeros dropped), a zero before the
// point of a value below 1 ("0.5", "-0.25"). Exponent form when the decimal exponent
// is below -4 or at least the number of digits (7 or 15): "1E+16", "1.5E-07",
// "1.234568E+07" for a Single. 0.0001 is "0.0001", 0.00001 is "1E-05".
//
// Str: the same digits, with a leading blank for a value that is not negative and
// without the zero before the point (" .5", "-.25", " 12", " 1E+16"). Integers have
// no fraction: Str(5) is " 5", CStr(5) is "5".
String CStr(Double value);
String CStr(Single value);
// A Single as the decimal its text shows (CStr's 7 significant digits) rather than its
// binary widening: 1.034f gives 1.034, not 1.034000039. Use it where a Single is handed
// to a Double-valued place a user reads (a grid cell, a workbook).
Double SingleAsDecimal(Single value);
String CStr(bool value);  // "True" / "False"
String CStr(const DateTime& value);  // the general date text, see dates.h
template <std::integral T>
String CStr(T value) { return std::to_string(static_cast<long long>(value)); }
inline String CStr(const String& text) { return text; }
inline String CStr(const char* text) { return String(text); }

String Str(Double value);
String Str(Single value);
template <std::integral T>
String Str(T value) {
  String text = value >= 0 ? " " : "";
  text += std::to_string(static_cast<long long>(value));
  return text;
}

}  // namespace tw
