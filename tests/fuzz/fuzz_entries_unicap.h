// An entry point that feeds arbitrary bytes to the reading of the UNICAP rates workbook
// uccrates.xlp by the hidden rate-table loader. The workbook is written into the process's
// scratch folder (the company folder of the fuzzing process); nothing may crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses how the rest is the workbook (the file's bytes as they stand,
// or the cells of its sheet: one row a line, cells separated by tabs, a cell beginning with
// "#" a number, written as a workbook), the company's rates (one or one per pool) and its
// pool count.
void UnicapRatesWorkbook(const std::uint8_t* data, std::size_t size);

// The same for the pool cost complements workbook poolcc.xlp as the IPIC run's loader reads
// it: the leading byte chooses bytes or cells, the pool count and the run's period.
void PoolCostComplementsWorkbook(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
