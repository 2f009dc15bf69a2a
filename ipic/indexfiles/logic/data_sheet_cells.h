// The cells of an IPIC data sheet as the data input's Start checks them and the run books
// them: one reading of each, so that what the Start lets through is what the run takes and
// a cell the Start refuses is one the run would not have read either.
#pragma once

#include <functional>

#include "ipic/indexfiles/logic/bls_files.h"
#include "platform/basic/types.h"

namespace tw {

// A dollar cell, by the text the sheet shows: empty; an amount ("47,600", "$47,600",
// "(47,600)" and "-47,600" are negative, "$ -" is a zero); a presence mark ("*", "#", "X",
// "~"), alone or beside an amount ("47600x"); or a text that is neither. `mark` is the
// presence mark the cell carries: -1 "*", 1 "#", 2 "X", -2 "~" (where a cell holds several,
// the last of that order), 0 none. A text with an exponent ("1e5") or in hexadecimal
// ("&H10") is no amount: dollars are not written so, and the lenient number reader would
// read "1e5" as 15.
struct DollarCell {
  enum class Kind { Empty, Amount, Mark, Text } kind = Kind::Empty;
  Double amount = 0;  // of an amount, or of the number beside a mark
  Integer mark = 0;
  // Dollars to book: an amount, or the number beside a mark, that is not zero.
  bool HoldsDollars() const { return (kind == Kind::Amount || kind == Kind::Mark) && amount != 0; }
};
DollarCell ReadDollarCell(const String& text);
// The presence mark as a cell writes it: "*" (-1), "#" (1), "X" (2), "~" (-2); "" for 0.
String PresenceMarkText(Integer mark);
// The dollars a dollar cell holds (ReadDollarCell): its amount, or the number beside its
// mark; 0 for a mark alone, a text or an empty cell.
Double DollarsOf(const String& text);

// The text of a code cell as the Start and the run take it: without the blanks, tabs and
// non-breaking spaces (CP1252 0xA0, as a cell copied from a web page or a report carries
// them) on either side, so that " 0121" and "0121\xA0" are the code 0121.
String SheetCodeText(const String& text);

// A data sheet line's POOL cell, by its text, as every reader of the sheet takes it: the
// Start's check of the lines, the run's placing of each line in a pool and the reports'
// naming of the cells behind a pool. Blank (blanks around it do not count); a number, as a
// number is written in a cell (" 5 ", "5.0", "05", "$5", "1e1" is 10); or a text that spells
// none ("five", "5%", "3 and 4").
struct SheetLinePoolCell {
  enum class Kind { Blank, Number, Text } kind = Kind::Blank;
  Double number = 0;  // of a Number
  // The pool the cell puts its line in among pools `first` to `last`: its number rounded to
  // a whole one (a half to the even one: "2.5" pool 2) when the number lies within them; 0
  // when it does not, or the cell holds no number.
  Integer PoolAmong(Integer first, Integer last) const;
  // Gives `value` the cell's number; false (and `value` as it was) when it holds none.
  bool TakeNumber(Double& value) const;
};
SheetLinePoolCell ReadSheetLinePoolCell(const String& text);

// A cell of row 4 from its last "POOL" heading on, which names one pool for every line of a
// sheet without a POOL column: a whole number from 1 up names that pool ("3", "POOL 3",
// "Pool #3"), a label without a digit ("POOL NUMBER:") names none. Where the pool number
// stands (`numberExpected`: the first filled cell after a heading that holds none, on a sheet
// without a POOL column) a text without a digit ("five") names no pool either: it is
// unreadable, as is anything else that is no whole number from 1 up ("2.5", "-1", "0",
// "3 and 4"), so that the sheet's lines never go where its row 4 did not say.
struct SheetPoolNumberCell {
  enum class Kind { None, Pool, Unreadable } kind = Kind::None;
  Integer pool = 0;
};
SheetPoolNumberCell ReadSheetPoolNumberCell(const String& text, bool numberExpected);

// The sheet's kind and the line that sets it: the first code cell of category form (PPI or
// CPI, CategoryCodeFormOf of the trimmed cell) from row 5 to `lastRow`, as the calculation
// input holds the cells once the Start has scanned them (`codeOfRow`), so that a row the
// Start empties sets nothing. The Start's check of the lines and the run read the kind here.
struct SheetKindLine {
  CategoryCodeForm form = CategoryCodeForm::None;
  Long row = 0;  // 0 when no code cell has a category form
  String code;
};
SheetKindLine SheetKindOf(const std::function<String(Long)>& codeOfRow, Long lastRow);

}  // namespace tw
