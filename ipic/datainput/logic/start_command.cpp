#include "ipic/datainput/logic/start_command.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/sheet_period.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_period.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/basic/ten_decimals.h"
#include "platform/grid/workbook_grid.h"
#include "platform/kestrix/kestrix.h"
#include "shell/logic/options_file.h"

namespace tw {

namespace {

// The line break of the Start command's messages (line feed, carriage return): one break.
const String kBr = "\n\r";

Integer NextPeriod() { return static_cast<Integer>(g.PeriodsClosed + 1); }

String NextLabel() { return g.PeriodName.InBounds(NextPeriod()) ? g.PeriodName(NextPeriod()) : String(); }

bool HasDigitFirst(const String& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// A code cell's text as the sheet shows it, for the messages and reports that name it:
// without the blanks around it, and without a leading apostrophe, a spreadsheet's mark of an
// entry kept as text, which it does not show ("'0110" shows 0110).
String ShownCodeText(const String& cell) {
  const String text = SheetCodeText(cell);
  return !text.empty() && text[0] == '\'' ? SheetCodeText(text.substr(1)) : text;
}

// The year-end month number: the first month named in YearEndMonth; unchanged when none is.
void SetYearEndMonthNumber() {
  const Integer m = FirstMonthIn(g.YearEndMonth());
  if (m > 0) g.YearEndMonthNumber() = m;
}

// IpicPeriodName := label; the parser; the early-January shift.
void ParseLabel(const String& label) {
  g.IpicPeriodName = label;
  CheckSheetPeriod();
  ShiftEarlyJanuaryDate();
}

// One step of the period search for label q; true when the search stops.
bool FindRunPeriodStep(StartContext& c, Integer q, bool secondLoop) {
  ParseLabel(g.PeriodName(q));
  if (g.SheetDateParts(3) != c.sheetYear) return false;
  if (q <= 1) {
    g.IpicYear = g.SheetDateParts(3);
    g.IpicPeriod = q;
    return true;
  }
  const Integer m = g.SheetDateParts(1);
  const Integer y = g.SheetDateParts(3);
  ParseLabel(g.PeriodName(q - 1));
  const auto result = [y](Integer period) {
    g.IpicYear = y;
    g.IpicPeriod = period;
    return true;
  };
  if (g.SheetDateParts(3) != y) return result(q);
  if (m == c.sheetMonth) return result(q);
  if (g.SheetDateParts(1) == c.sheetMonth) return result(static_cast<Integer>(q - 1));
  if (m == g.YearEndMonthNumber()) return result(q);
  if (g.SheetDateParts(1) == g.YearEndMonthNumber()) return result(static_cast<Integer>(q - 1));
  if (q == NextPeriod()) return result(q);
  result(q);
  return secondLoop;  // a later label may still replace it in the first loop
}

void FindRunPeriod(StartContext& c) {
  const Integer upper = static_cast<Integer>(g.PeriodName.UBound());
  Integer start = NextPeriod();
  bool secondLoop = true;
  if (start <= 0) {
    start = upper;
    secondLoop = false;
  }
  for (Integer q = std::min(start, upper); q >= 1; --q)
    if (FindRunPeriodStep(c, q, false)) break;
  if (secondLoop && g.IpicPeriod != NextPeriod()) {
    for (Integer q = upper; q >= NextPeriod() + 1; --q)
      if (FindRunPeriodStep(c, q, true)) break;
  }
}

Integer LastDayOfMonth(Integer month) {
  if (month == 2) return 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month >= 1 && month <= 12) return 31;
  return 0;
}

String MonthTitle() { return FullMonthName(g.YearEndMonthNumber()) + ", " + CStr(g.IpicYear); }

void SetPeriodTitle() {
  const auto& p = g.PeriodDateParts;
  if (!(p(1) > 0 && p(2) > 0 && p(3) > 0)) {
    g.IpicPeriodTitle = MonthTitle();
    return;
  }
  const Integer month = g.YearEndMonthNumber();
  const Integer day = LastDayOfMonth(month);
  if (!(month > 0 && day > 0 && g.IpicYear > 0)) {
    g.IpicPeriodTitle = MonthTitle();
    return;
  }
  g.IpicPeriodTitle = CStr(p(1)) + "/" + CStr(p(2)) + "/" + CStr(p(3));
  const Long yearEnd = Date2Num(CStr(month) + "/" + CStr(day) + "/" + CStr(g.IpicYear));
  const Long sheet = Date2Num(g.IpicPeriodTitle);
  if (std::llabs(static_cast<long long>(yearEnd) - static_cast<long long>(sheet)) > 13) g.IpicPeriodTitle = MonthTitle();
}

// "REPLACE PERIOD NAME?": true to go on, false for Cancel (the failure exit, quiet).
bool AskReplacePeriodName(DataInputScreen& screen) {
  const String n = NextLabel();
  const String t = g.IpicPeriodTitle;
  const String text = "The period specified on Row 2 of the Spreadsheet, " + t + " is not the same as the " + n +
                      " date specified in the Company Setup screen(Main Menu), Period Maintenance as the next period "
                      "to be closed." +
                      kBr + kBr + "Click on Yes to continue and replace the " + n + " period name with " + t + kBr +
                      kBr + "Click on No to continue without replacing this date" + kBr + kBr +
                      "Click on Cancel to return to the Spreadsheet";
  const int answer = MsgBox(text, vbYesNoCancel + vbDefaultButton3, "REPLACE PERIOD NAME?");
  if (answer == vbCancel) return false;
  if (answer == vbYes) {
    g.PeriodName(NextPeriod()) = t;
    if (!WriteCompanySetup().ok) {
      // The writer has said why; the label stays what the company file holds.
      g.PeriodName(NextPeriod()) = n;
      throw StartAlreadyReported{};
    }
    screen.RefreshMainMenuCaptions();
  }
  return true;
}

struct QuietExit {};  // the failure exit without a message (Cancel, No)

// The highest pool number a line may name: the company's last pool, within what a run holds.
Integer LastLinePool(Integer companyPools) { return std::min<Integer>(companyPools, kMaxIpicPools); }

// The company's pools in words: "(pools 1 to 5)".
String CompanyPoolsText(Integer companyPools) {
  if (LastLinePool(companyPools) < 1) return String();
  if (LastLinePool(companyPools) == 1) return " (its one pool is 1)";
  return " (pools 1 to " + CStr(LastLinePool(companyPools)) + ")";
}

// The pool a POOL cell names among the company's pools: a number cell by its number as it
// stands (whatever its format shows), a text by the POOL cell's rule (ReadSheetLinePoolCell);
// 0 when it is no whole number from 1 to the company's last pool ("3.6", "0", "five").
// `fraction`, when given, tells whether the cell holds a number that is not whole ("3.6", a
// number cell 2.5 shown "3"), which names no pool at all, whatever pools the company has.
Integer CompanyPoolOfCell(bool numberCell, Double number, const String& text, Integer companyPools,
                          bool* fraction = nullptr) {
  Double v = number;
  const bool isNumber = numberCell || ReadSheetLinePoolCell(text).TakeNumber(v);
  const bool whole = isNumber && std::floor(v) == v;
  if (fraction != nullptr) *fraction = isNumber && !whole;
  return whole && v >= 1 && v <= LastLinePool(companyPools) ? static_cast<Integer>(v) : Integer{0};
}

// Why a POOL cell that names none of the company's pools (CompanyPoolOfCell 0) names none:
// `fraction`, it holds a number that is not whole.
String NoCompanyPoolText(bool fraction, Integer companyPools) {
  return (fraction ? "no whole number, so no pool of the company" : "not a pool of the company") +
         CompanyPoolsText(companyPools);
}

// Row 4's pool number for the whole sheet names no pool the Start can take ("five", "0",
// "2.5", or a pool the company lacks): every line's dollars would go to a pool the sheet does
// not name, or the run would pool them by the 5% test instead.
void TellSheetPoolNumberOfNoPool(Long col, const String& text, bool notACompanyPool) {
  const String why = notACompanyPool ? "is not a pool of the company" + CompanyPoolsText(g.PoolCount)
                                     : String("is not a pool number");
  MsgBox("Cell " + GridColumnLetters(col) + "4 of the IPIC data input sheet, \"" + Trim(text) + "\", " + why +
             ": the pool of every line of a sheet without a POOL column is a whole number from 1 up, one of the "
             "company's pools." +
             kBr + kBr + "Nothing was calculated or saved. Correct the cell and press Start again.",
         vbOKOnly, kUnreadableSheetPoolNumberTitle);
}

// Cell K1, the days added to today's date in the reports' headings, read once by the cell's
// rule, as its words ask: digits only (such as 3). A number of days above 0 is taken, an empty
// cell or 0 leaves the days as they are, and any other entry ("$3", "3.7", "(3)", "-3", a
// number with a word, more days than the setting holds) stops the Start naming the cell,
// rather than being read one way and taken another. The refusal quotes the entry, and also
// what the sheet shows where that differs ("$3" is shown as 3), so the cell is known by sight.
bool TakeReportDateOffset(const String& entry, const String& shown) {
  const String k1 = Trim(entry);
  if (k1.empty()) return true;
  if (k1.find_first_not_of("0123456789") == String::npos) {
    const NumberEntry days = ReadNumberEntry(k1, false);
    if (days.number && days.value == 0) return true;
    if (days.number && days.value <= kLargestReportDateOffset) {
      g.ReportDateOffsetDays = static_cast<Integer>(days.value);
      return true;
    }
  }
  const String seen = Trim(shown) == k1 ? String() : " (the sheet shows " + Trim(shown) + ")";
  MsgBox("Cell K1 of the IPIC data input sheet, \"" + k1 + "\"" + seen +
             ", is not a number of days: it holds the number of days added to today's date in the "
             "reports' headings, in digits only (such as 3), or is left empty." +
             kBr + kBr + "Nothing was calculated or saved. Correct the cell and press Start again.",
         vbOKOnly, kUnreadableReportDateOffsetTitle);
  return false;
}

}  // namespace

// ---- Entry and the period of the sheet ------------------------------------------------

bool StartEntryAndPeriod(DataInputScreen& screen, StartContext& c) {
  // The run works from the settings the screen was loaded with, and those are the file's: a
  // file changed since it was read here (by hand, by another program or user) is never read
  // again under the sheet on the screen (the workbook it names, its settings), nor written
  // over after the run. The Start stops naming the file; the screen opened again from the
  // IPIC menu works from the file as it is now.
  if (IpicInfoChangedOnDisk()) {
    LogTrace("frmIpicData Start: " + g.DiskDriveDefault + kIpicInfoFileName + " changed since it was read; not started");
    MsgBox(LoadedBeforeText(kDataInputScreenName, "a change of " + String(kIpicInfoFileName) +
                                                      " on disk (by another program or user, or by hand)"),
           vbOKOnly + vbExclamation, kIpicStartNotStartedTitle);
    return false;
  }
  WorkbookGrid& grid = screen.Grid();
  if (!TakeReportDateOffset(grid.EntryRC(1, 11), grid.TextRC(1, 11))) return false;
  g.CpiInUse = 0;
  g.PpiInUse = 0;
  g.NewCpiSeries = 0;
  g.Report25RowCount = 0;
  g.SheetTotalLines.clear();
  g.ShortenedSheetCodes.clear();
  g.MergedSheetRows.clear();
  c.entryIpicPeriod = g.IpicPeriod > 0 ? g.IpicPeriod : 0;
  g.IpicPeriod = 0;
  g.SheetDateParts.ReDim(0, 3);
  g.PeriodDateParts.ReDim(0, 3);

  c.dateText.clear();
  const Long lastCol = std::min<Long>(4, grid.MaxCol());
  for (Long col = 1; col <= lastCol; ++col) {
    const String entry = grid.EntryRC(2, col);
    if (ParseNumber(entry) > 0) c.dateText += entry;
  }
  g.IpicPeriodName = UCase(Trim(c.dateText));
  const String& name = g.IpicPeriodName;

  Integer january = 0;
  if (UCase(Left(g.YearEndMonth(), 3)) == "DEC") {
    const Long slash = InStr(name, "/");
    if (InStr(name, "JAN") > 0 || (slash >= 3 && ParseNumber(Mid(name, slash - 2, 2)) == 1)) january = 1;
  }
  if (Len(name) >= 4) {
    const Double v = LeadingNumber(Right(name, 4));
    if (v > 1937 && v < 2080) {
      g.IpicYear = CInt(v - january);
      g.IpicPeriodTitle = Left(g.YearEndMonth(), 3) + ", " + CStr(g.IpicYear);
      for (Integer q = static_cast<Integer>(g.PeriodName.UBound()); q >= 1; --q) {
        const String& label = g.PeriodName(q);
        if (Len(label) < 4) continue;
        const Integer year = static_cast<Integer>(LeadingInteger(Right(label, 4)) - (JanuaryLabel(label) ? 1 : 0));
        if (year > 1937 && year < 2080 && year == g.IpicYear) {
          g.IpicPeriod = q;
          break;
        }
      }
    }
  }
  if (g.IpicPeriod != NextPeriod()) g.IpicPeriod = 0;

  if (Len(g.IpicPeriodTitle) >= 8 && g.IpicYear > 1937 && g.IpicPeriod > 0) {
    SetYearEndMonthNumber();
    return true;  // the label of the next period is the sheet's
  }

  // Slow path: the sheet's own date, matched against every label.
  g.IpicPeriodLabel.clear();
  if (ParseNumber(g.IpicPeriodName) > 0) {
    for (Integer q = static_cast<Integer>(g.PeriodName.UBound()); q >= 1; --q) {
      if (g.PeriodName(q) == g.IpicPeriodName) {
        g.IpicPeriodLabel = g.IpicPeriodName;
        break;
      }
    }
  } else {
    // No date on Row 2: the sheet receives the next period's label.
    grid.SetTextRC(2, 1, "For period ended:");
    grid.SetSelection(2, 3, 2, 3);
    if (NextPeriod() > 0 && ParseNumber(NextLabel()) > 0) {
      grid.SetActiveCellText(NextLabel());
      g.IpicPeriodName = NextLabel();
    }
  }
  SetYearEndMonthNumber();
  CheckSheetPeriod();
  ShiftEarlyJanuaryDate();
  c.sheetMonth = g.SheetDateParts(1);
  c.sheetYear = g.SheetDateParts(3);

  if (g.SheetDateParts(3) < 1940 || g.SheetDateParts(3) > 2040) {
    MsgBox("A valid year must be specified on Row 2 of the spreadsheet to run an IPIC calculation!" + kBr + kBr +
               "Enter a valid year or date(m/d/yyy format) which includes a valid year.",
           vbOKOnly, "INVALID YEAR SPECIFIED!");
    return false;
  }

  g.IpicYear = 0;
  g.IpicPeriod = 0;
  FindRunPeriod(c);
  // A matched period 70 is taken as the next period too, as it always has been.
  if (g.IpicYear <= 0 || g.IpicPeriod <= 0 || g.IpicPeriod == 70) {
    g.IpicPeriod = NextPeriod();
    g.IpicYear = c.sheetYear;
  }
  if (g.IpicYear >= g.PeriodDateParts(3)) {
    if (g.YearEndMonthNumber() > c.sheetMonth) {
      g.IpicYear = static_cast<Integer>(g.IpicYear - 1);
    } else if (g.YearEndMonthNumber() == g.PeriodDateParts(1) && g.PeriodDateParts(2) >= 1 &&
               g.PeriodDateParts(2) <= 9) {
      g.IpicYear = static_cast<Integer>(g.IpicYear - 1);
    }
  }
  SetPeriodTitle();
  // A closed period run again is titled as a run of the next period is, by its year-end
  // month and year ("DEC, 2016"), whatever date its sheet gives: its reports are headed alike.
  if (g.IpicPeriod >= 1 && g.IpicPeriod <= g.PeriodsClosed)
    g.IpicPeriodTitle = Left(g.YearEndMonth(), 3) + ", " + CStr(g.IpicYear);
  const String& title = g.IpicPeriodTitle;
  if (g.IpicPeriod == NextPeriod() && NextLabel() != title && InStr(title, "/") > 0 &&
      InStr(title, "/") != InStrRev(title, "/")) {
    if (!AskReplacePeriodName(screen)) throw QuietExit{};
  }
  return true;
}

// ---- Index years, sheet shape, grand total, the empty input table ------------------------

bool StartIndexYearsAndShape(DataInputScreen& screen, StartContext& c) {
  WorkbookGrid& grid = screen.Grid();
  g.IpicFirstYear() = g.IpicYear;
  g.CurrentYearSlot = kIpicCurrentYearSlot;
  if (MonthSettingIsANumberAbove12(g.PriorYearIndexMonth())) {
    MsgBox(MonthSettingAbove12Text("PRIOR YEAR INDEX MONTH", g.PriorYearIndexMonth(), kBr), vbOKOnly,
           "IPIC MONTH SETTING NOT RECOGNISED");
    return false;
  }
  c.indexMonth = IndexMonthNumber(g.IndexMonth());
  c.priorIndexMonth = IndexMonthNumber(g.PriorYearIndexMonth());
  // A prior index month that names no month counts as the index month.
  if (c.priorIndexMonth == 0) c.priorIndexMonth = c.indexMonth;
  const IndexPeriod period = ResolveIndexPeriod(
      {g.IpicFirstYear(), g.YearEndMonthNumber(), c.indexMonth, c.priorIndexMonth, g.MoreThan12MonthsInflation == 1});
  g.IndexYear = period.indexYear;
  g.PriorIndexYear = period.priorIndexYear;
  if (g.CpiDrugIndexState == -1) g.CpiDrugStateFlag = 1;  // never cleared while the program runs
  g.CpiDrugIndexState = (g.PriorIndexYear > 2009 ||
                         (g.PriorIndexYear == 2009 && UCase(Left(g.PriorYearIndexMonth(), 3)) == UCase(MonthName(12))))
                            ? 1
                            : 0;

  if (g.IpicPeriod != NextPeriod() && ExistQuietly(g.DiskDriveDefault + "bhist.dat")) {
    const String n = NextLabel();
    if (Trim(g.IpicPeriodTitle) == Trim(n)) {
      g.IpicPeriod = NextPeriod();
    } else {
      const String text = "The IPIC calculation will be run for " + g.IpicPeriodTitle +
                          " but the next period to be closed is " + n + kBr + kBr + "Continue with calculation?";
      if (MsgBox(text, vbYesNo, "IPIC CALCULATION TO BE RUN FOR PERIOD OTHER THAN " + n) != vbYes) throw QuietExit{};
    }
  }

  g.SheetHasPoolColumn = 0;
  for (Long r = 4; r <= 8; ++r)
    if (InStr(UCase(grid.TextRC(r, 2)), "POOL") > 0) g.SheetHasPoolColumn = 1;

  // The single pool number of row 4: the number of its last "POOL" heading, else of the
  // first filled cell after it.
  g.SheetPoolNumber = 0;
  const Long maxCol = grid.MaxCol();
  Long poolCol = 0;
  for (Long col = 1; col <= maxCol; ++col)
    if (InStr(UCase(grid.TextRC(4, col)), "POOL") > 0) poolCol = col;
  // The 5% test pools every line when the company's pools are formed automatically.
  const bool automaticPools = g.AutoPoolNumbers() != 0 || g.PoolCount == 0;
  bool numberExpected = false;
  for (Long col = poolCol; poolCol > 0 && col <= maxCol; ++col) {
    const String text = grid.TextRC(4, col);
    if (col > poolCol && Trim(text).empty()) continue;
    const SheetPoolNumberCell cell = ReadSheetPoolNumberCell(text, numberExpected);
    numberExpected = col == poolCol && cell.kind == SheetPoolNumberCell::Kind::None && g.SheetHasPoolColumn == 0;
    const bool lacked = cell.kind == SheetPoolNumberCell::Kind::Pool && !automaticPools &&
                        cell.pool > LastLinePool(g.PoolCount);
    if (cell.kind == SheetPoolNumberCell::Kind::Unreadable || lacked) {
      TellSheetPoolNumberOfNoPool(col, text, lacked);
      return false;
    }
    if (cell.kind == SheetPoolNumberCell::Kind::Pool) g.SheetPoolNumber = cell.pool;
  }
  // The total of the 10% test by its one rule. Where the 10% test is measured on the total
  // inventory, one the rule refuses stops the Start naming the box; otherwise the run does not
  // read it, and the setting stays as it stands.
  const String totalText = screen.TenPercentText();
  const TenPercentTestTotalReading total = ReadTenPercentTestTotal(totalText);
  if (total.problem.empty()) {
    g.TenPercentTestTotal() = total.stored;
  } else if (TenPercentTestTotalInUse()) {
    MsgBox(String("\"") + kTenPercentTestTotalLabel + "\": " + total.problem + kBr + kBr +
               "Nothing was calculated or saved. Correct the box and press Start again.",
           vbOKOnly, "10% TEST TOTAL NOT TAKEN");
    return false;
  }

  g.SecondDollarColumn = 0;
  if (g.RetailOrCost == RetailMethod) {
    for (Long r = 4; r <= 7; ++r) {
      if (InStr(UCase(grid.TextRC(r, g.SheetHasPoolColumn + 2)), "RETAIL") > 0 &&
          InStr(UCase(grid.TextRC(r, g.SheetHasPoolColumn + 3)), "COST") > 0) {
        g.SecondDollarColumn = 1;
        break;
      }
    }
  }

  g.InputGrandTotal = 0;
  if (g.IpicCheckBox1 == 1) {
    Long row = 0, col = 0;
    grid.ReadActiveCell(row, col);
    const Double n = grid.NumberRC(row, col);
    if (n > 0) g.InputGrandTotal = n;
    const bool valid = g.SecondDollarColumn == 1 ? g.InputGrandTotal > 0 && col == g.SheetHasPoolColumn + 2
                                                 : g.InputGrandTotal > 0;
    if (!valid) {
      const String lead =
          g.SecondDollarColumn == 1
              ? "You have elected to use the Grand Total Sum feature of the software, however, the cell selected must be "
                "a cell with a value greater than zero in column " +
                    String(g.SheetHasPoolColumn == 1 ? "C" : "B")
              : String("You have elected to use the Grand Total Sum feature of the software, however, the cell selected "
                       "must be a cell with a value greater than zero.");
      const String text = lead + kBr + kBr +
                          "If you would rather not use this feature, please click Cancel below and remove the checkmark "
                          "from the check box." +
                          kBr + kBr +
                          "Click on Yes to select valid grand total cell. Click No to skip check to make sure balances "
                          "tie." +
                          kBr;
      if (MsgBox(text, vbYesNoCancel, "Invalid Grand total sum cell selected!") != vbNo) return false;
      g.InputGrandTotal = 0;
    }
  }

  screen.SetStatus(true, "Calculating...");
  // The last row with a code text or a dollar cell: a line with dollars below the last code
  // (a total, a line whose code was left out) is read by the scan like every other.
  c.lastSheetRow = static_cast<Single>(grid.LastUsedRow());
  const Long firstDollarCol = g.SheetHasPoolColumn + 2;
  const Long lastDollarCol = firstDollarCol + (g.SecondDollarColumn == 1 ? 1 : 0);
  const auto holdsText = [&grid](Long r, Long col) { return !Trim(grid.TextRC(r, col)).empty(); };
  for (Long r = std::min(grid.MaxRow(), grid.LastUsedRow()); r >= 8; --r) {
    bool filled = !grid.TextRC(r, 1).empty();
    for (Long col = firstDollarCol; !filled && col <= lastDollarCol; ++col) filled = holdsText(r, col);
    if (filled) {
      c.lastSheetRow = static_cast<Single>(r);
      break;
    }
  }
  c.sheetColumnCount = (g.CostComplementsRequired() > 0 && g.CostLifoButRetail() == 0) ? 4 : 2;
  if (g.RetailOrCost == RetailMethod && g.SecondDollarColumn != 0) c.sheetColumnCount = 3;
  c.sheetColumnCount = static_cast<Integer>(c.sheetColumnCount + g.SheetHasPoolColumn);
  g.InputSheet.ReDim(0, CLng(c.lastSheetRow), 0, g.SheetHasPoolColumn + 4);
  return true;
}

// ---- The row scan ---------------------------------------------------------------------

namespace {

void EmptyRow(Long r, Long lastCol) {
  for (Long col = 1; col <= lastCol; ++col) g.InputSheet(r, col).clear();
}

// A cell of the LIFO cost complement rows the Start cannot take: the cell ("B12"), what was
// written in it, why, and what the cell takes.
struct RefusedComplementCell {
  String cell;
  String written;
  String why;
  String takes;
};

String RefusedComplementCellsMessage(const std::vector<RefusedComplementCell>& cells, Long headingRow) {
  String text = "These cells of the LIFO cost complement rows below row " + CStr(headingRow) +
                " of the IPIC data input sheet cannot be taken:" + kBr;
  std::vector<String> takes;
  for (const RefusedComplementCell& c : cells) {
    text += kBr + "Cell " + c.cell + ", " + (c.written.empty() ? String("blank") : "\"" + c.written + "\"") + ": " +
            c.why;
    if (std::find(takes.begin(), takes.end(), c.takes) == takes.end()) takes.push_back(c.takes);
  }
  for (const String& t : takes) text += kBr + kBr + t;
  text += kBr + kBr + "Nothing was calculated or saved. Correct these cells and press Start again.";
  return text;
}

// The LIFO cost complement rows below the heading row r: pool number in column A, complement
// in B. The pool cell is read by the POOL cell's rule (a whole number, one of the company's
// pools), the complement by the LIFO cost complement's rule as Screen 3 takes it
// (ReadInputsField); a row whose pool cell holds no number and whose complement cell no digit
// (a heading, a note, an empty row) is passed over. A complement above 0 is the pool's; 0 or
// an empty cell gives none and leaves the pool's as it is. A cell either rule refuses stops
// the Start, naming every such cell with what was written, before any complement is taken.
bool ReadLifoCostComplements(const WorkbookGrid& grid, Long r, Long lastRow) {
  if (g.InputLifoCostComplement.UBound() < g.PoolCount) g.InputLifoCostComplement.ReDimPreserve(g.PoolCount);
  std::vector<RefusedComplementCell> refused;
  std::vector<std::pair<Integer, Double>> taken;
  for (Long j = r + 1; j <= lastRow; ++j) {
    const bool poolNumberCell = grid.CellTypeRC(j, 1) == GridCellType::kNumber;
    const String poolText = Trim(grid.EntryRC(j, 1));
    const String complementText = Trim(grid.EntryRC(j, 2));
    const bool poolIsNumber =
        poolNumberCell || ReadSheetLinePoolCell(poolText).kind == SheetLinePoolCell::Kind::Number;
    const bool complementHasDigit =
        std::any_of(complementText.begin(), complementText.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    if (!poolIsNumber && !complementHasDigit) continue;
    bool fraction = false;
    const Integer pool =
        CompanyPoolOfCell(poolNumberCell, poolNumberCell ? grid.NumberRC(j, 1) : 0, poolText, g.PoolCount, &fraction);
    if (pool == 0)
      refused.push_back({"A" + CStr(j), poolText,
                         poolText.empty() ? String("no pool number") : NoCompanyPoolText(fraction, g.PoolCount),
                         "A row's pool number (column A) is a whole number from 1 up, one of the company's pools."});
    const InputsFieldReading complement =
        ReadInputsField(InputsField::kLifoCostComplement, InputsRoad::kEntered, complementText);
    if (!complement.Taken())
      refused.push_back({"B" + CStr(j), complementText, "not a LIFO cost complement", complement.rule});
    if (pool > 0 && complement.Taken()) taken.emplace_back(pool, complement.value);
  }
  if (!refused.empty()) {
    LogTrace(" frmIpicData Start: " + CStr(static_cast<Long>(refused.size())) +
             " LIFO cost complement cells not taken; the Start stops");
    MsgBox(RefusedComplementCellsMessage(refused, r), vbOKOnly, kUnreadableLifoCostComplementsTitle);
    return false;
  }
  if (!taken.empty()) g.SecondDollarColumn = 2;
  for (const auto& [pool, value] : taken)
    if (value > 0) g.InputLifoCostComplement(pool) = value;
  return true;
}

// A row the calculation takes nothing from: no code, a code of no category form, or (when
// the company's own pools are used) a POOL cell of no pool. Rows with dollars among them
// have stopped the Start already (FaultySheetLine); with automatic pooling the 5% test
// places every line, whatever its POOL cell holds.
bool InvalidPoolRow(Long r, bool automaticPools) {
  if (!HasCategoryCodeForm(g.InputSheet(r, 1))) return true;
  if (automaticPools) return false;
  return ReadSheetLinePoolCell(g.InputSheet(r, 2)).PoolAmong(1, 100) == 0;
}

// A code cell that only a category code would begin so: a digit, or "S" and a digit.
bool LooksLikeACode(const String& code) {
  const String c = Trim(code);
  if (HasDigitFirst(c)) return true;
  return c.size() >= 2 && (c[0] == 'S' || c[0] == 's') && HasDigitFirst(c.substr(1));
}

// An amount no FIFO inventory of the LIFO inputs could hold, nor a sum of the run.
bool BeyondLargestAmount(const DollarCell& cell) { return std::fabs(cell.amount) > kLargestNumberEntry; }

String FaultText(SheetLineFault fault, Integer companyPools) {
  switch (fault) {
    case SheetLineFault::NoCode:
      return "no category code";
    case SheetLineFault::NotACategoryCode:
      return "not a category code";
    case SheetLineFault::DollarsNotAmount:
      return "the FIFO $ cell is not an amount";
    case SheetLineFault::DollarsTooLarge:
      return "the $ cell holds more than a FIFO inventory can be (at most $" + Format(kLargestNumberEntry, "#,##0") +
             ")";
    case SheetLineFault::PoolBlank:
      return "no pool number";
    case SheetLineFault::NotACompanyPool:
    case SheetLineFault::NotAWholeNumber:
      return NoCompanyPoolText(fault == SheetLineFault::NotAWholeNumber, companyPools);
    case SheetLineFault::NotATotal:
      return "not a category code, nor the total of the lines above it";
    case SheetLineFault::None:
      break;
  }
  return String();
}

// The dollar cells of a line, as bits: the first (retail) and the second (cost) cell.
constexpr unsigned kFirstCell = 1;
constexpr unsigned kSecondCell = 2;

// The dollars of a line as told: the amounts of the cells `cells` names, or the text of a
// cell that holds no amount. On a sheet with a retail and a cost column each amount says
// which it is ("$4,245,701.00 retail and $2,547,420.00 cost").
String DollarsOfLine(const SheetLine& line, const String& firstText, const String& secondText, unsigned cells) {
  if (line.first.kind == DollarCell::Kind::Text) return "\"" + Trim(firstText) + "\"";
  if (line.second.kind == DollarCell::Kind::Text) return "\"" + Trim(secondText) + "\"";
  const bool twoColumns = g.SecondDollarColumn == 1;
  if (!twoColumns || cells == 0) cells = kFirstCell;
  String text;
  const DollarCell* shown[2] = {&line.first, &line.second};
  const char* words[2] = {" retail", " cost"};
  for (int i = 0; i < 2; ++i) {
    if ((cells & (1u << i)) == 0) continue;
    if (!text.empty()) text += " and ";
    text += "$" + Format(shown[i]->amount, "#,##0.00") + (twoColumns ? words[i] : "");
  }
  return text;
}

// The cells a line is told by: those too large, else those holding dollars (the first one
// alone on a sheet of one dollar column).
unsigned CellsToTell(const SheetLine& line) {
  unsigned cells = 0;
  if (BeyondLargestAmount(line.first)) cells |= kFirstCell;
  if (BeyondLargestAmount(line.second)) cells |= kSecondCell;
  if (cells != 0) return cells;
  if (line.first.HoldsDollars()) cells |= kFirstCell;
  if (line.second.HoldsDollars()) cells |= kSecondCell;
  return cells;
}

String DroppedRowsMessage(const std::vector<DroppedPpiRow>& rows) {
  String text =
      "These rows of the data sheet take no part in the calculation: their PPI codes are not in the PPI category "
      "list, neither as typed nor with a leading zero." +
      kBr + kBr;
  for (const DroppedPpiRow& d : rows) text += "Row " + CStr(d.row) + ":  " + d.code + "   " + Trim(d.dollars) + kBr;
  return text;
}

}  // namespace

SheetLineFault SheetLineFaultOf(const SheetLine& line, bool hasPoolColumn, bool automaticPools, Integer companyPools) {
  const bool amount = line.first.HoldsDollars() || line.second.HoldsDollars();
  if (!IsCodeOfSheetKind(line.code, line.sheetKind)) {
    // A line without a category code takes no part in the calculation. It is a category
    // line whose dollars no pool would take when it names a pool or its code cell holds what
    // only a code would ("S1215", "0"); otherwise it may be a total (the projected sheet's
    // pool totals have neither code nor POOL number, a GRAND TOTAL no POOL number), but only
    // when its dollars are the lines' above it: a note or a line of its own ("see note",
    // "Total 2023") with other dollars is told, whatever the sheet's layout or pooling.
    const bool dollars = amount || line.first.kind == DollarCell::Kind::Text ||
                         line.second.kind == DollarCell::Kind::Text;
    const bool namesPool = hasPoolColumn && !Trim(line.poolCell).empty();
    if (!dollars) return SheetLineFault::None;
    if (Trim(line.code).empty() && namesPool) return SheetLineFault::NoCode;
    if (namesPool || LooksLikeACode(line.code)) return SheetLineFault::NotACategoryCode;
    if (!amount) return SheetLineFault::None;  // a note in a dollar cell: no dollars
    return line.totalOfLinesAbove ? SheetLineFault::None : SheetLineFault::NotATotal;
  }
  if (line.first.kind == DollarCell::Kind::Text || line.second.kind == DollarCell::Kind::Text)
    return SheetLineFault::DollarsNotAmount;
  if (BeyondLargestAmount(line.first) || BeyondLargestAmount(line.second)) return SheetLineFault::DollarsTooLarge;
  if (!amount || !hasPoolColumn || automaticPools) return SheetLineFault::None;
  const String pool = Trim(line.poolCell);
  if (pool.empty()) return SheetLineFault::PoolBlank;
  bool fraction = false;
  if (CompanyPoolOfCell(line.poolNumberCell, line.poolNumber, pool, companyPools, &fraction) > 0)
    return SheetLineFault::None;
  return fraction ? SheetLineFault::NotAWholeNumber : SheetLineFault::NotACompanyPool;
}

String FaultySheetLinesMessage(const std::vector<FaultySheetLine>& lines, bool hasPoolColumn, Integer companyPools) {
  String text = "These rows of the IPIC data input sheet hold FIFO dollars that no pool would take:" + kBr;
  bool blank = false;
  for (const FaultySheetLine& l : lines) {
    text += kBr + "Row " + CStr(l.row) + ": " + (l.code.empty() ? String("(no code)") : l.code);
    if (hasPoolColumn)
      text += Trim(l.poolCell).empty() ? String(", POOL blank")
              : ", POOL \"" + Trim(l.poolCell) + "\"" +
                    (l.poolHolds.empty() ? String() : " (the cell holds " + l.poolHolds + ")");
    text += ", " + l.dollars + ": " + FaultText(l.fault, companyPools);
    blank = blank || l.fault == SheetLineFault::PoolBlank;
  }
  text += kBr + kBr + "Nothing was calculated or saved. Correct these rows of the data sheet and press Start again.";
  if (blank)
    text += kBr + kBr +
            "A blank POOL cell is filled by the 5% test only when the company's pools are formed automatically "
            "(\"Pool numbers already assigned?\" not ticked in the IPIC METHODS SETTINGS screen of the IPIC Menu).";
  return text;
}

void RepairPpiCode(DataInputScreen& screen, StartContext& c, Long r) {
  WorkbookGrid& grid = screen.Grid();
  String code = g.InputSheet(r, 1);
  // Trailing zero: the listed code reached by dropping characters; never past the code.
  if (Right(code, 1) == "0" && code != "10") {
    String shortened = code;
    bool found = false;
    while (!shortened.empty()) {
      if (c.categoryList.Contains(shortened)) {
        found = true;
        break;
      }
      shortened.pop_back();
    }
    if (found) {
      // The cell as the sheet shows it is kept for the run's messages and Report 23, which
      // name it (not the code as the scan left it: a first character that is no digit is
      // dropped from it).
      if (shortened != code) g.ShortenedSheetCodes.push_back({r, ShownCodeText(grid.TextRC(r, 1)), shortened});
      code = shortened;
      grid.SetTextRC(r, 1, code);
    } else {
      c.usedUpCodes.push_back(code);
      LogTrace(" frmIpicData Start: row " + CStr(r) + " code " + code +
               " is listed at no length; kept as typed");
    }
  }
  const Double first = ParseNumber(Left(code, 1));
  if (first >= 2 && first <= 9) {
    const String before = code;
    bool table5 = false;
    if (g.CategoryLinesPresent > 0) {
      for (long k = 1; k <= g.CategoryNameLines.UBound(); ++k) {
        if (code == g.CategoryNameLines(k)) {
          code = Trim(g.CategoryCodeLines(k));
          g.CategoryLinesUsed = 1;
          table5 = true;
          break;
        }
      }
    }
    if (!table5) {
      if (code == c.previousPpiCode && !c.leadingZeroCode.empty()) {
        code = c.leadingZeroCode;
      } else if (c.categoryList.Contains("0" + code)) {
        code = "0" + code;
        c.leadingZeroCode = code;
      } else {
        const Long dollarCol = g.SheetHasPoolColumn + 2;
        c.droppedRows.push_back({r, code, g.InputSheet.Get(r, dollarCol)});
        LogTrace(" frmIpicData Start: row " + CStr(r) + " code " + code + " not in the PPI category list; row left out");
        for (long col = 1; col <= g.InputSheet.UBound(2); ++col) g.InputSheet(r, col).clear();
        code.clear();
        c.leadingZeroCode.clear();
      }
      c.previousPpiCode = before;
      if (!code.empty()) grid.SetTextRC(r, 1, code);
    }
  }
  if ((Left(code, 1) == "0" || Left(code, 1) == "1") && Len(code) > 2 && !g.InputSheet(r, 2).empty())
    c.ppiRowsPresent = 1;
  for (const char* marker : {"^", "@", "#"}) {
    const Long at = InStr(code, marker);
    if (at > 0) code = Left(code, at - 1);
  }
  g.InputSheet(r, 1) = code;
}

namespace {

// A scanned line of the sheet, for the check of its dollars once the sheet's kind is known.
struct ScannedLine {
  Long row = 0;
  SheetLine line;
  String typedCode;  // the code cell as typed, for a line told as no code
  String poolShown;  // the POOL cell as the sheet shows it ("5%"), for a line told
  String poolHolds;  // its number, where the sheet shows another ("0.05")
  String firstText, secondText;
};

// Row r of the sheet as the scan left it in g.InputSheet, before a row the calculation takes
// nothing from is emptied. The dollar cells as the scan keeps them (a number cell by its
// number, a text cell as it shows), which is what the run books.
ScannedLine ScanLine(const WorkbookGrid& grid, Long r) {
  const Long h = g.SheetHasPoolColumn;
  ScannedLine s;
  s.row = r;
  s.line.code = g.InputSheet(r, 1);
  if (h == 1) {
    s.line.poolNumberCell = grid.CellTypeRC(r, 2) == GridCellType::kNumber;
    s.line.poolCell = s.line.poolNumberCell ? grid.EntryRC(r, 2) : g.InputSheet(r, 2);
    if (s.line.poolNumberCell) s.line.poolNumber = grid.NumberRC(r, 2);
    s.poolShown = s.line.poolNumberCell ? grid.TextRC(r, 2) : s.line.poolCell;
    if (s.line.poolNumberCell) {
      String held = TenDecimalsText(s.line.poolNumber);
      if (Trim(s.poolShown) != held) s.poolHolds = held;
    }
  }
  s.firstText = g.InputSheet(r, h + 2);
  s.line.first = ReadDollarCell(s.firstText);
  if (g.SecondDollarColumn == 1) {
    s.secondText = g.InputSheet(r, h + 3);
    s.line.second = ReadDollarCell(s.secondText);
  }
  s.typedCode = Trim(grid.TextRC(r, 1));
  return s;
}

// The dollars of the category lines above a line: since the last total, and in all; and the
// same with the lines a stop names that are neither category lines nor totals (a note, a total
// of its own), for a total the user made with such a line among its lines. A dollar cell that
// is no amount leaves them unknown (that line is told, and no total below it is).
struct LinesAbove {
  // [0] the category lines, [1] with the lines named too; in each the first and second cell.
  Double sinceTotal[2][2] = {{0, 0}, {0, 0}};
  Double all[2][2] = {{0, 0}, {0, 0}};
  bool unknown = false;

  static Double Cents(Double v) { return std::round(v * 100.0); }
  // The cells of a line holding dollars that are not the sums (kFirstCell, kSecondCell).
  static unsigned Differing(const SheetLine& l, const Double (&sums)[2]) {
    const DollarCell* cells[2] = {&l.first, &l.second};
    unsigned differing = 0;
    for (int i = 0; i < 2; ++i)
      if (cells[i]->HoldsDollars() && Cents(cells[i]->amount) != Cents(sums[i])) differing |= 1u << i;
    return differing;
  }
  static int Count(unsigned cells) { return (cells & kFirstCell ? 1 : 0) + (cells & kSecondCell ? 1 : 0); }
  // The cells of a line that tie to none of the runs of lines: those of the run it comes nearest
  // to (a retail total that ties and a cost total $1 off: the cost cell); none for a total.
  unsigned Untied(const SheetLine& l) const {
    unsigned nearest = kFirstCell | kSecondCell;
    for (int k = 0; k < 2; ++k) {
      for (const Double(*sums)[2] : {&all[k], &sinceTotal[k]}) {
        const unsigned differing = Differing(l, *sums);
        if (Count(differing) < Count(nearest)) nearest = differing;
      }
    }
    return nearest;
  }
  // A line whose every dollar cell holding dollars is the sum of one of the runs of lines.
  bool Totals(const SheetLine& l) const { return unknown || Untied(l) == 0; }
  // `categoryLine`: a category line, or one a stop names for a correction that makes it one.
  void Add(const SheetLine& l, bool categoryLine) {
    if (l.first.kind == DollarCell::Kind::Text || l.second.kind == DollarCell::Kind::Text) unknown = true;
    const Double dollars[2] = {l.first.HoldsDollars() ? l.first.amount : 0, l.second.HoldsDollars() ? l.second.amount : 0};
    for (int k = categoryLine ? 0 : 1; k < 2; ++k) {
      for (int i = 0; i < 2; ++i) {
        sinceTotal[k][i] += dollars[i];
        all[k][i] += dollars[i];
      }
    }
  }
  void StartAfterTotal() {
    for (auto& run : sinceTotal) run[0] = run[1] = 0;
  }
};

// What the walk of the scanned lines finds, in row order: the lines with dollars no pool
// would take (the Start stops on them), and the lines passed as the total of the category
// lines above them (their dollars left out of the pools, named on Report 23).
struct SheetLinesRead {
  std::vector<FaultySheetLine> faulty;
  std::vector<IpicSheetTotalLine> totals;
};

// The scanned lines read once the sheet's kind is read as the run reads it (SheetKindOf): a
// line without a category code passes only as the total of the category lines above it.
SheetLinesRead FaultyLinesOf(std::vector<ScannedLine>& lines, bool automaticPools, const SheetKindLine& kind) {
  SheetLinesRead read;
  LinesAbove above;
  for (ScannedLine& s : lines) {
    s.line.sheetKind = kind.form;
    const bool category = IsCodeOfSheetKind(s.line.code, kind.form);
    s.line.totalOfLinesAbove = !category && above.Totals(s.line);
    const SheetLineFault fault = SheetLineFaultOf(s.line, g.SheetHasPoolColumn == 1, automaticPools, g.PoolCount);
    // A total is judged against the category lines: those the run takes, and those a stop
    // names for a correction that makes them such (a blank POOL cell, a mistyped code). A line
    // that is neither a category line nor a total (a note, a total of its own) is named, and a
    // total below it is one with or without its dollars: a correct total is never named.
    if (category || fault != SheetLineFault::None) {
      above.Add(s.line, fault != SheetLineFault::NotATotal);
    } else if (s.line.first.HoldsDollars() || s.line.second.HoldsDollars()) {
      above.StartAfterTotal();
      read.totals.push_back({s.row, s.typedCode, DollarsOfLine(s.line, s.firstText, s.secondText, CellsToTell(s.line))});
    }
    if (fault == SheetLineFault::None) continue;
    // A code cell of no code is told as typed ("Total 2023", not what the scan left of it).
    const bool typed = fault == SheetLineFault::NotACategoryCode || fault == SheetLineFault::NotATotal;
    // A line that is no total is told by the dollars that do not tie.
    const unsigned cells = fault == SheetLineFault::NotATotal ? above.Untied(s.line) : CellsToTell(s.line);
    read.faulty.push_back({s.row, typed ? s.typedCode : s.line.code, s.poolShown, s.poolHolds,
                           DollarsOfLine(s.line, s.firstText, s.secondText, cells), fault});
  }
  return read;
}

// The kind a line of the other kind was taken against, when a stop names such a line.
String SheetKindNote(const std::vector<FaultySheetLine>& faulty, const std::vector<ScannedLine>& lines,
                     const SheetKindLine& kind) {
  if (kind.form == CategoryCodeForm::None) return String();
  for (const FaultySheetLine& f : faulty) {
    if (f.fault != SheetLineFault::NotACategoryCode) continue;
    for (const ScannedLine& s : lines) {
      if (s.row == f.row && HasCategoryCodeForm(s.line.code))
        return kBr + kBr + "The sheet is read as a " + String(kind.form == CategoryCodeForm::Cpi ? "CPI" : "PPI") +
               " sheet from its first category code, " + kind.code + " in row " + CStr(kind.row) +
               ", so codes of the other kind are no category codes of it.";
    }
  }
  return String();
}

}  // namespace

namespace {
// A dollar cell as the calculation input keeps it: a number cell by its number, whatever its
// format shows ("#,##0" shows 265,300.40 as 265,300, a percent format 0.05 as 5%), to the
// cent and beyond; a text cell (an amount written as text, a presence mark) as it shows.
String DollarCellText(const WorkbookGrid& grid, Long r, Long col) {
  if (grid.CellTypeRC(r, col) != GridCellType::kNumber) return grid.TextRC(r, col);
  return TenDecimalsText(grid.NumberRC(r, col));
}
}  // namespace

bool StartRowScan(DataInputScreen& screen, StartContext& c) {
  WorkbookGrid& grid = screen.Grid();
  const Long lastRow = CLng(c.lastSheetRow);
  const Long lastCol = c.sheetColumnCount;
  // The 5% test places every line when it forms the pools (a company without pools too).
  const bool automaticPools = g.AutoPoolNumbers() != 0 || g.PoolCount == 0;
  std::vector<ScannedLine> lines;
  for (Long r = 1; r <= lastRow; ++r) {
    if (r >= 9) {
      const String head = UCase(grid.TextRC(r, 1));
      if (InStr(head, "LIFO") > 0 && InStr(head, "COST") > 0) {
        if (!ReadLifoCostComplements(grid, r, lastRow)) return false;
        break;
      }
    }
    for (Long col = 1; col <= lastCol; ++col) {
      const bool dollars = col == g.SheetHasPoolColumn + 2 || (col == g.SheetHasPoolColumn + 3 && g.SecondDollarColumn != 0);
      // A POOL cell holding a number is kept as that number, whatever its format shows
      // ("500%", "$5.00"): the pool the Start judged is the pool the run places the line in.
      const bool poolNumber = g.SheetHasPoolColumn == 1 && col == 2 && grid.CellTypeRC(r, col) == GridCellType::kNumber;
      g.InputSheet(r, col) = dollars      ? DollarCellText(grid, r, col)
                             : col == 1   ? SheetCodeText(grid.TextRC(r, col))
                             : poolNumber ? CStr(grid.NumberRC(r, col))
                                          : Trim(grid.TextRC(r, col));
    }
    if (r < 8) continue;
    String& code = g.InputSheet(r, 1);
    if (!code.empty() && !HasDigitFirst(code) && code[0] != 'S' && code[0] != 's') code = UCase(Trim(" " + code.substr(1)));
    const std::size_t droppedBefore = c.droppedRows.size();
    if (!code.empty() && UCase(Left(code, 1)) != "S") RepairPpiCode(screen, c, r);
    if (!g.InputSheet(r, 1).empty()) g.InputSheet(r, 1) = UCase(g.InputSheet(r, 1));
    // Every line with dollars lands in a pool or is told (a row whose PPI code the list
    // lacks has been told already).
    if (c.droppedRows.size() == droppedBefore) lines.push_back(ScanLine(grid, r));
    if (g.InputSheet(r, 1).empty()) EmptyRow(r, lastCol);
    if (g.SheetHasPoolColumn == 1 && InvalidPoolRow(r, automaticPools)) {
      for (long col = 1; col <= (g.SecondDollarColumn != 0 ? 4 : 3); ++col) g.InputSheet(r, col).clear();
    }
  }
  // The sheet's kind from the rows the calculation takes, as the run reads it.
  const SheetKindLine kind = SheetKindOf([](Long r) { return g.InputSheet.Get(r, 1); }, g.InputSheet.UBound(1));
  SheetLinesRead read = FaultyLinesOf(lines, automaticPools, kind);
  c.faultyLines = std::move(read.faulty);
  g.SheetTotalLines = std::move(read.totals);
  if (!c.droppedRows.empty()) MsgBox(DroppedRowsMessage(c.droppedRows), vbOKOnly, "PPI CODES NOT FOUND");
  if (!c.faultyLines.empty()) {
    LogTrace(" frmIpicData Start: " + CStr(static_cast<Long>(c.faultyLines.size())) +
             " data sheet lines with dollars no pool would take; the Start stops");
    MsgBox(FaultySheetLinesMessage(c.faultyLines, g.SheetHasPoolColumn == 1, g.PoolCount) +
               SheetKindNote(c.faultyLines, lines, kind),
           vbOKOnly, kFaultySheetLinesTitle);
    return false;
  }
  return true;
}

// ---- The command ----------------------------------------------------------------------

const std::vector<StartPhase>& StartPhases() {
  static const std::vector<StartPhase> phases = {
      {"Period of the data sheet", StartEntryAndPeriod},
      {"Index years, sheet shape and grand total", StartIndexYearsAndShape},
      {"Scan of the data sheet", StartRowScan},
  };
  return phases;
}

StartOutcome RunStartThroughScan(DataInputScreen& screen, StartContext& c) {
  return RunStartPhases(screen, c, StartPhases());
}

StartOutcome RunStartPhases(DataInputScreen& screen, StartContext& c, const std::vector<StartPhase>& phases) {
  const auto failureExit = [] {
    try {
      MakeProgramFolderCurrent();
    } catch (const BasicError&) {
      // the folder is gone: the current folder stays as it is
    }
  };
  try {
    for (const StartPhase& phase : phases) {
      c.phase = phase.name;
      if (!phase.run(screen, c)) {
        screen.SetStatus(false, String());
        return StartOutcome::Stopped;
      }
    }
  } catch (const QuietExit&) {
    screen.SetStatus(false, String());
    failureExit();
    return StartOutcome::Stopped;
  } catch (const StartAlreadyReported&) {
    screen.SetStatus(false, String());
    failureExit();
    return StartOutcome::Failed;
  } catch (const BasicError& e) {
    screen.SetStatus(false, String());
    LogTrace("!!!!! Error Generated frmIpicData Start = " + c.phase + "   Error = " + e.Description());
    MsgBox("The IPIC calculation could not be started: the step \"" + c.phase + "\" failed." + kBr + kBr +
               "Error " + CStr(e.Number()) + ": " + e.Description(),
           vbOKOnly, kIpicStartNotStartedTitle);
    failureExit();
    return StartOutcome::Failed;
  }
  return StartOutcome::ScanDone;
}

bool GrandTotalCheckChanged(bool ticked) { return RewriteOptionsSwitch(OptionsSwitch::IpicCheckBox1, ticked).ok; }

}  // namespace tw
