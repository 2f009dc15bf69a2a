// The fuzz entry of the IPIC run's sheet scan and category rows: arbitrary bytes become an
// input sheet and a category list, and the run's phases read them. None may crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// The first byte chooses the run (bit 0: PPI list, bit 1: a POOL column, bit 2: a second
// $ column, bit 3: the new CPI series' drug rows); the rest up to the first form feed is
// the sheet (lines, cells separated by tabs), the rest after it the category list.
void IpicRunSheetAndCategoryList(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
