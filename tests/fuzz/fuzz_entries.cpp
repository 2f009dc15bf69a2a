#include "fuzz_entries.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"

namespace tw::fuzz {
namespace {

std::string AsBytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A scratch folder of the fuzzing process (never a company folder of the user).
const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto p = std::filesystem::temp_directory_path() / ("tw_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
  }();
  return folder;
}

void Put(const std::string& name, const std::string& bytes) {
  std::ofstream out(ScratchFolder() / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void Remove(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(ScratchFolder() / name, ec);
}

// Puts back what the readers take from the state before them (a full reset of the shared
// state costs more than the read itself).
void FreshCompany() {
  g.CompanyName.clear();
  g.LastFiscalYear = 0;
  g.PeriodsClosed = 0;
  g.LayerPricingMethod = 0;
  g.UnicapMode = 0;
  g.RetailOrCost = 0;
  g.RoundToThousands = 0;
  g.IndexRoundingPrecision = 0;
  g.NegativeReserveAddback = 0;
  g.PoolIndex = 0;
  g.CurrentPool = 0;
  g.PoolCount = 0;
  g.PoolName.Clear();
  g.PoolBasePeriod.Clear();
  g.UnnamedPools.Clear();
  g.UnnamedPoolCount = 0;
  g.DataModified = 0;
  g.HistoryMigration = 0;
}

}  // namespace

void CompanySetupFile(const std::uint8_t* data, std::size_t size) {
  FreshCompany();
  ReadCompanySetupFromBytes(AsBytes(data, size), "fuzz coinfow.dat");
}

void LayerHistoryFile(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  FreshCompany();
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.PoolCount = 150;
  g.CurrentPool = static_cast<Integer>(data[0] % 152);  // 0 and 151 included
  if (g.CurrentPool > 150) g.CurrentPool = 150;
  g.PoolBasePeriod(g.CurrentPool == 0 ? 1 : g.CurrentPool) = static_cast<Integer>(data[1] % 102);
  g.PeriodsClosed = static_cast<Integer>(data[2] % 101);
  ResizeCompanyArrays();
  const std::string content = AsBytes(data + 4, size - 4);
  Remove("layerhistory.dat");
  Remove("bhist.dat");
  Remove("bhist1.dat");
  switch (data[3] % 3) {
    case 0:
      Put("layerhistory.dat", content);
      break;
    case 1:
      Put("bhist.dat", content);
      Put("bhist1.dat", content.substr(content.size() / 2));
      break;
    default:
      break;  // no history file
  }
  GetLapse();
}

void LifoInputsFile(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  FreshCompany();
  const std::uint8_t config = data[0];
  g.RetailOrCost = (config & 1) ? RetailMethod : CostMethod;
  g.LayerPricingMethod = static_cast<Integer>(1 + (config >> 1) % 5);
  g.PoolCount = static_cast<Integer>((config >> 4) * 10);  // 0 to 150
  for (Integer p = 1; p <= g.PoolCount; ++p) g.PoolName(p) = (p % 4 == 0) ? "" : "P";
  for (Integer p = 4; p <= g.PoolCount; p += 4) g.UnnamedPools(++g.UnnamedPoolCount) = p;
  ResizeCompanyArrays();
  ReadLifoInputsFileFromBytes(AsBytes(data + 1, size - 1), "fuzz.prn");
}

void IpicInfoFile(const std::uint8_t* data, std::size_t size) {
  FreshCompany();
  g.DiskDriveDefault = ScratchFolder().string() + "/";
  g.RoundToThousands = (size > 0 && (data[0] & 1)) ? -3 : 0;
  GetIpicInfoFromBytes(AsBytes(data, size), "fuzz ipicinfw.dat", true);
}

}  // namespace tw::fuzz
