// An entry point that feeds arbitrary bytes to the reading of the saved list of company
// folders for consolidated reports (conslist.xlp) and its validation, as the list screen
// opens it; nothing may crash or hang, and what the validation leaves out is named.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses how the rest is the workbook (the file's bytes as they stand, or
// the cells of its sheet: one row a line, cells separated by tabs, a cell beginning with
// "#" a number, written as a workbook), whether the folder "Member" beside it holds a
// company setup (the first half of the rest) and whether relative rows have a data folder.
void ConsolidationListWorkbook(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
