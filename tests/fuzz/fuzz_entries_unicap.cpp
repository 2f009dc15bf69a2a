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
#include "tests/fuzz/fuzz_files.h"

namespace tw::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path& CompanyFolder() {
  static const ProcessScratchFolder scratch("unicap");
  return scratch.Path();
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

void PoolCostComplementsWorkbook(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::uint8_t config = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  g.PoolName.Clear();
  g.DiskDriveDefault = CompanyFolder().string() + "/";
  g.UnicapMode = UnicapOneRate;
  g.PoolCount = static_cast<Integer>(((config >> 1) % 16) * 10);
  g.IpicPeriod = static_cast<Integer>(1 + (config >> 5) * 20);
  ResizeCompanyArrays();
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = (p % 3 == 0) ? "" : "P";
  const String path = g.DiskDriveDefault + "poolcc.xlp";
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
  g.WithUnicap = "F";
  g.RateTableFile = path;
  g.RateTableRequest = 3;
  g.SkipPrintDialog = 1;  // what the loader tells goes to the log only
  const RateTableLoadResult result = HiddenRateTableLoader();
  if (result.loaded == result.failed) std::abort();
  // A workbook taken gives every named pool a complement the rule takes (0 to 1.5).
  for (Integer p = 1; result.loaded && p <= g.PoolCount; ++p) {
    for (Integer k = 1; k <= 2; ++k) {
      const Single c = g.PoolCostComplement(p, k);
      if (!(c >= 0 && c <= 1.5f)) std::abort();
    }
  }
}

}  // namespace tw::fuzz
