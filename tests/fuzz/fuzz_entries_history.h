// The entry point that feeds arbitrary bytes to the index history's reading: the category
// list, a yearly index file and the sheet built from them. Like the other entries, the
// libFuzzer target calls it and a plain test runs it over the stored corpus. It may not
// crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses CPI or PPI (bit 0) and the file's year (1990 + the rest, modulo
// 45); the following bytes up to the first 0x1E byte are the category list, the bytes after
// it the index file (without that byte both are the same bytes).
void IndexHistoryFiles(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
