// What the fuzz entries share: the input as bytes, a fresh folder of the process's scratch
// folder, writing and reading a file whole, and a sheet's cells from text.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/grid/workbook_grid.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {

inline std::string AsBytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder `name` of its own in `scratch`, emptied.
inline std::filesystem::path FreshFolder(const ProcessScratchFolder& scratch, const std::string& name) {
  const std::filesystem::path folder = scratch.Path() / name;
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  return folder;
}

inline void Put(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Get(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The cells of a sheet from text: one row a line, cells separated by tabs; "#" begins a
// number. At most `maxRows` rows and `maxCols` columns.
inline void FillSheetFromText(WorkbookGrid& grid, const std::string& text, Long maxRows, Long maxCols) {
  Long row = 1;
  std::size_t from = 0;
  while (from <= text.size() && row <= maxRows) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    Long col = 1;
    std::size_t cell = 0;
    while (cell <= line.size() && col <= maxCols) {
      const std::size_t tab = std::min(line.find('\t', cell), line.size());
      const std::string value = line.substr(cell, tab - cell);
      if (!value.empty() && value[0] == '#') {
        // A workbook cell holds no infinity and no NaN.
        const double number = std::strtod(value.c_str() + 1, nullptr);
        if (std::isfinite(number)) grid.SetNumberRC(row, col, number);
      } else if (!value.empty()) {
        grid.SetTextRC(row, col, value);
      }
      cell = tab + 1;
      ++col;
    }
    from = end + 1;
    ++row;
  }
}

}  // namespace tw::fuzz
