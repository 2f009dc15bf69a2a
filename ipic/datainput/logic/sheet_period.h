// Reading the period of the IPIC data sheet: the date parser of Row 2 and of the company's
// period labels (CheckSheetPeriod), the month helpers of the Start command, and the
// leading-number reading of cell texts.
//
// CheckSheetPeriod works on the shared state only: the text comes in g.IpicPeriodName,
// month, day and year go to g.SheetDateParts (parts the text does not yield keep what an
// earlier call left) and g.PeriodDateParts (frozen at the first complete date since the
// caller re-created the array); a text whose separators were recognised is written back
// normalised ("01/05/24" -> "1/5/2024").
#pragma once
#include <string_view>

#include "platform/basic/types.h"
#include "workbook/import/import_frame.h"  // LeadingNumber: the number a text begins with

namespace tw {

// The leading number of a piece of text as a 16-bit Integer (halves to even); raises 6
// when it does not fit.
Integer LeadingInteger(std::string_view text);

// Parses g.IpicPeriodName (see above). A part too large for an Integer (a year of six
// digits) leaves every shared value as it was.
void CheckSheetPeriod();

// A date in the first twelve days of January counts as December of the year before for a
// December year-end company (YearEndMonthNumber 12): SheetDateParts becomes (12, day, year - 1).
void ShiftEarlyJanuaryDate();

// The number 1..12 of the first month whose three-letter name occurs in the text (upper
// case both), 0 when none does.
Integer FirstMonthIn(const String& text);
// The same, the last month that occurs winning (every month is tried).
Integer LastMonthIn(const String& text);

// The English name of month 1..12 ("December"); "" for any other number.
String FullMonthName(Integer month);

// The index month number of an index-month setting: the month named in it (the last one
// found wins); `fallback` when it names none.
Integer ParseIndexMonth(const String& text, Integer fallback);

// True when the label counts for the previous year under the January rule of a December
// year-end company: the upper-cased year-end month text begins "DEC" and the label holds
// "JAN" or its month field (the characters before its first "/", which stands at position 2
// or later) reads 1.
bool JanuaryLabel(const String& label);

}  // namespace tw
