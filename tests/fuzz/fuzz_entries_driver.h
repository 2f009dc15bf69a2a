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

namespace tw::fuzz {

// The fuzz entry of the IPIC run's index files: the first byte chooses the run (bit 0: PPI,
// bit 1: new CPI series, bit 2: dual index method, bit 3: a 1999 run whose files are
// checked for damaged lines, bit 4: recoded PPI categories); the rest is the index file,
// read for both years by the index phase. None may crash or hang.
void IpicIndexRecords(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
