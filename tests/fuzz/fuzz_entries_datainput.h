// The entry point that feeds arbitrary bytes to the period parser of the IPIC data sheet.
// The libFuzzer target calls it and a plain test runs it over the stored corpus. It may
// neither crash nor hang, and the parts it stores must be in their ranges.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses the year-end month number (0..15); the rest is the Row 2 text,
// parsed once as the sheet's date and once more as a period label.
void SheetPeriodText(const std::uint8_t* data, std::size_t size);

// Two leading bytes choose the index years and months; the rest is a PPI category list whose
// main and revision entries are read, resolved and applied to a calculation input of their
// codes. One Report 25 row per category.
void CategoryRevisionsText(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
