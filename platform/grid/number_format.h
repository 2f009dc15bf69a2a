// Number-format pictures as the workbook grid shows them (and as printing and workbook
// files carry them): "#,##0.00", "#.000000", "$###,###", "0.00%", "m/d/yyyy", "General"...
//
// A picture has up to four sections separated by ";": positive; negative; zero; text.
// With one section every number uses it (a negative gets a leading "-"); with two, the
// second serves negatives (without an automatic "-") and zero uses the first; a text
// section applies to text cells ("@" stands for the text).
// Digit placeholders: "0" (always shown), "#" (shown when significant), "?" (a blank when
// not significant). "," between digit placeholders groups thousands; commas right after the
// last integer placeholder divide by 1000 each. "." is the decimal point. "%" multiplies by
// 100. "E+00" / "E-00" scientific. Literal text: "..." quoted, "\x" escaped, "$ - + ( ) : /
// space" as is, "_x" a blank the width of x, "*x" ignored (repeat fill), "[...]" colour and
// condition brackets ignored. Date and time pictures: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh mm(minutes after h) ss AM/PM, on the 1900 date system (serial 1 = 1/1/1900).
//
// Rounding is half away from zero on the value's 15-significant-digit decimal form, so
// 1.2125 with three decimals shows "1.213" (the binary double lies just below it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class NumberPicture {
 public:
  explicit NumberPicture(const String& picture);
  String Format(double value) const;
  // The text section applied to a text (the text itself when there is none).
  String FormatText(const String& text) const;
  bool IsGeneral() const { return general_; }
  bool IsDate() const;      // the picture shows dates or times
  bool IsPercent() const;   // the (first) section scales by 100
  const String& Source() const { return source_; }

  struct Section;  // parsed section (public for the implementation file)

 private:
  String source_;
  bool general_ = false;
  std::vector<std::shared_ptr<Section>> sections_;
};

// The parsed picture for a format text, from a process-wide cache.
std::shared_ptr<const NumberPicture> CachedNumberPicture(const String& picture);

// Renders a number under a picture (through the cache).
String FormatNumber(double value, const String& picture);

// The "General" rendering: up to 11 characters like a default-width spreadsheet column
// (integers up to 11 digits in full, otherwise up to 10 significant digits, very large or
// small magnitudes in scientific form "1.23457E+11").
String FormatGeneralNumber(double value);

// The value written with 15 significant digits, shortest form ("0.1", "1234.5", "-2E-07"
// never: always plain decimal), as a spreadsheet shows a number's entry.
String NumberEntryText(double value);

// Decimal digits of |value| rounded half away from zero at `decimals` places after the
// point, computed on the value's 15-significant-digit form. Returns the integer digits and
// the fraction digits ("" / "0" handling left to the caller: integer part "" means 0).
struct DecimalDigits {
  String int_digits;   // without leading zeros ("" for 0)
  String frac_digits;  // exactly `decimals` digits
  bool negative = false;
  bool IsZero() const;
};
DecimalDigits RoundDecimal(double value, int decimals);

// Date serial (1900 system, as the spreadsheet counts: 1 = 1/1/1900, 60 = the phantom
// 2/29/1900) from a calendar date, and back.
double GridDateSerial(int year, int month, int day);
void GridSerialToDate(double serial, int& year, int& month, int& day);

}  // namespace tw
