#include "fuzz_entries_unicap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "input/logic/ucc_sheet.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "tests/fuzz/scratch_folder.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path& CompanyFolder() {
  static const ProcessScratchFolder scratch("unicap");
  return scratch.Path();
}

// The cells of a sheet from text: one row a line, cells separated by tabs; "#" begins a
// number.
void FillSheetFromText(WorkbookGrid& grid, const std::string& text, Long maxRows, Long maxCols) {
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

}  // namespace

void UnicapRatesWorkbook(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::uint8_t config = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  // What the loader takes from the state before it (a full reset costs more than the read).
  g.PoolName.Clear();
  g.DiskDriveDefault = CompanyFolder().string() + "/";
  g.UnicapMode = (config & 2) ? UnicapMultipleRates : UnicapOneRate;
  g.PoolCount = static_cast<Integer>(((config >> 2) % 16) * 10);
  ResizeCompanyArrays();
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = (p % 3 == 0) ? "" : "P";
  const String path = UccRatesPath();
  if (config & 1) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << rest;
  } else {
    try {
      WorkbookGrid sheet;
      FillSheetFromText(sheet, rest, 120, 160);
      WriteWorkbook(sheet, path);
    } catch (const std::exception&) {
      return;  // cells no workbook can hold: nothing to read
    }
  }
  g.WithUnicap = "T";
  g.RateTableRequest = 16;
  g.SkipPrintDialog = 1;  // what the loader tells goes to the log only
  const RateTableLoadResult result = HiddenRateTableLoader();
  if (result.loaded == result.failed) std::abort();
}

}  // namespace tw::fuzz
