// An entry point that feeds arbitrary bytes to the reading back of an IPIC reports workbook as
// the IPIC reports window opens a saved one: the workbook read through the spreadsheet-file
// component and every sheet rebuilt in the window's grid by its formatter. Nothing may crash
// or hang; a workbook that is not read is refused naming the file, and one that is read gives
// the grid a sheet at least.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses how the rest is the workbook (bit 0: the file's bytes as they
// stand, else its sheets' cells: sheets separated by form feeds, named in turn "Report 23S",
// "Report 23", "Report 24", "Report 25", "Report 26" and "Report 23S Inflator", one row a line,
// cells separated by tabs, "#" beginning a number), a retail company (bit 1) and the BLS
// weights option on (bit 2).
void IpicReportsWorkbook(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
