// Company folders for the tests of Screen 3 and the rate tables: each test gets a folder
// of its own and a clean shared state; companies are written through the program's own
// writers (setup file, base-period history) and later periods are closed by the period
// close, as a user would.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"

namespace tw::input_test {

struct Pool {
  String name;
  int base = 1;        // pools based in period 1 get their base layer written
  double fifo = 0;     // base period FIFO (retail FIFO in the retail method)
  double lifoCc = 1;   // retail: LIFO cost complement of the base layer
  double fifoCc = 1;   // retail: FIFO cost complement of the base period
};

struct Company {
  String name = "TEST COMPANY";
  int basis = CostMethod;
  int method = SingleIndex;
  int unicap = UnicapNone;
  std::vector<String> labels = {"12/31/2008", "12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012"};
  std::vector<Pool> pools;
};

// The inputs of one pool for the period under way.
struct Input {
  double fifo = 0;
  double index = 1;
  double pricingIndex = 1;
  double lifoCc = 0;
  double fifoCc = 0;
};

class CompanyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    static int counter = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("tw_input_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    g.DiskDriveDefault = folder_.string() + "/";
    SetFileMessageSink([this](const String& message, const String& title) {
      messages_.push_back(title + ": " + message);
    });
    SetFileBeepSink([this]() { ++beeps_; });
  }
  void TearDown() override {
    SetFileMessageSink(nullptr);
    SetFileBeepSink(nullptr);
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder_, ec);
    ResetSharedState();
  }

  String Folder() const { return g.DiskDriveDefault; }
  String Path(const String& name) const { return (folder_ / name).string(); }
  bool Exists(const String& name) const { return std::filesystem::exists(folder_ / name); }
  std::string Bytes(const String& name) const { return ReadFileBytes(Path(name)); }
  void WriteBytes(const String& name, const std::string& bytes) const {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }

  // Writes the setup file with one closed period and the base-period history of the
  // pools based in period 1, then reads the company back.
  void Create(const Company& spec) {
    g.CompanyName = spec.name;
    g.PeriodsClosed = 1;
    g.LayerPricingMethod = static_cast<Integer>(spec.method);
    g.RetailOrCost = static_cast<Integer>(spec.basis);
    g.UnicapMode = static_cast<Integer>(spec.unicap);
    for (long k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = "";
    for (size_t i = 0; i < spec.labels.size(); ++i) g.PeriodName(static_cast<long>(i + 1)) = spec.labels[i];
    g.PoolCount = static_cast<Integer>(spec.pools.size());
    for (size_t i = 0; i < spec.pools.size(); ++i) {
      g.PoolName(static_cast<long>(i + 1)) = spec.pools[i].name;
      g.PoolBasePeriod(static_cast<long>(i + 1)) = static_cast<Integer>(spec.pools[i].base);
    }
    g.CurrentInputsFile = "";
    ASSERT_TRUE(WriteCompanySetup().ok);
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    const bool retail = spec.basis == RetailMethod;
    for (size_t i = 0; i < spec.pools.size(); ++i) {
      const Pool& pool = spec.pools[i];
      if (Trim(pool.name).empty() || pool.base != 1 || pool.fifo == 0) continue;
      g.CurrentPool = static_cast<Integer>(i + 1);
      GetLapse();
      const double f = pool.fifo;
      const double lifo = retail ? pool.lifoCc * f : f;
      const double costFifo = retail ? pool.fifoCc * f : f;
      g.CurrentYearCost(1) = f;
      g.CurrentYearIndex(1) = g.CumulativeIndex(1) = g.InflatorIndex(1) = 1.0f;
      g.InventoryAtBase(1) = g.ChangeAtBase(1) = g.LayerChange(1) = f;
      g.RemainingLayerAtBase(1) = g.RemainingLayerAux1(1) = f;
      g.LifoInventory(1) = g.LayerChangeAtCost(1) = lifo;
      g.RemainingLayerAtCost(1) = g.RemainingLayerAux2(1) = lifo;
      g.CostFifoInventory(1) = costFifo;
      g.LifoReserve(1) = g.LifoExpense(1) = costFifo - lifo;
      g.LifoCostComplement(1) = static_cast<float>(retail ? pool.lifoCc : 1.0);
      ASSERT_TRUE(WriteLayerHistory().ok);
    }
    if (!Exists(kBhistFileName)) AtomicWriteFile(Path(kBhistFileName), std::string());
    g.ResizePoolInputArrays(g.PoolCount);
  }

  // Writes `fileName` with the inputs of the period under way and makes it the company's
  // current inputs file (named in the setup file).
  void WriteInputs(const String& fileName, const std::map<int, Input>& inputs, Integer costFifoConstant = 1) {
    g.ResizePoolInputArrays(g.PoolCount);
    for (const auto& [pool, in] : inputs) {
      g.InputFifo(pool) = in.fifo;
      g.InputCurrentIndex(pool) = in.index;
      g.InputLayerPricingIndex(pool) = in.pricingIndex;
      g.InputLifoCostComplement(pool) = in.lifoCc;
      g.InputFifoCostComplement(pool) = in.fifoCc;
    }
    g.CostFifoConstant = costFifoConstant;
    g.CurrentInputsFile = g.DiskDriveDefault + fileName;
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    ASSERT_TRUE(WriteCompanySetup().ok);
  }

  // Closes the period under way from these inputs, without questions.
  void CloseWith(const std::map<int, Input>& inputs) {
    const Integer before = g.PeriodsClosed;
    WriteInputs("close" + std::to_string(before + 1) + ".prn", inputs);
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.PeriodsClosed, before + 1) << (messages_.empty() ? String() : messages_.back());
  }

  // The per-pool inputs in memory (as the inputs file reader leaves them).
  void SetInputs(const std::map<int, Input>& inputs) {
    g.ResizePoolInputArrays(g.PoolCount);
    for (const auto& [pool, in] : inputs) {
      g.InputFifo(pool) = in.fifo;
      g.InputCurrentIndex(pool) = in.index;
      g.InputLayerPricingIndex(pool) = in.pricingIndex;
      g.InputLifoCostComplement(pool) = in.lifoCc;
      g.InputFifoCostComplement(pool) = in.fifoCc;
    }
  }

  std::filesystem::path folder_;
  std::vector<String> messages_;
  int beeps_ = 0;
};

}  // namespace tw::input_test
