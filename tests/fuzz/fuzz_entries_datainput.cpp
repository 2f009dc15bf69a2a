#include "tests/fuzz/fuzz_entries_datainput.h"

#include <cstdlib>
#include <string>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/sheet_period.h"

namespace tw::fuzz {

void SheetPeriodText(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  g.YearEndMonthNumber() = static_cast<Integer>(data[0] % 16);
  g.SheetDateParts.ReDim(0, 3);
  g.PeriodDateParts.ReDim(0, 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int pass = 0; pass < 2; ++pass) {
    g.IpicPeriodName = text;
    CheckSheetPeriod();
    ShiftEarlyJanuaryDate();
    // What is stored is in range: a month 1..12, a day 1..31 (0 until one is found).
    if (g.SheetDateParts(1) < 0 || g.SheetDateParts(1) > 12 || g.SheetDateParts(2) < 0 || g.SheetDateParts(2) > 31)
      std::abort();
  }
}

}  // namespace tw::fuzz
