// Entry point that feeds arbitrary bytes to the workbook readers (xlsx and xls) through
// the same entry the program uses (ReadWorkbookBytes). It may refuse the bytes with a
// WorkbookFileError; it may never crash, hang or pass the readers' limits.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

void WorkbookFile(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
