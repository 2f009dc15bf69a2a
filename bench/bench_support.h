// What the benchmark programs share: the size of a fixture, a dialog service that answers
// every question with its first button, a scratch folder that is removed at exit, a check
// on the fixture's own file work, and the setup file of a benchmark company.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/engine/current_period.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/file_result.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"

namespace tw::bench {

// The size of a fixture: `full` for the figures, `smoke` when CTest runs the program once
// only to see that it runs to its end (TW_BENCH_SMOKE set).
inline int FixtureSize(int full, int smoke) { return std::getenv("TW_BENCH_SMOKE") != nullptr ? smoke : full; }
// How many times a benchmark measures (its iterations or repetitions): `full` for the
// figures, once when CTest only runs the program to its end.
inline int Times(int full) { return FixtureSize(full, 1); }

// Answers every question with its first button (Yes / OK): nobody is there to ask.
class AnswerFirstButton : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

// A fresh folder "<temp>/<stem>_<pid>", removed with its contents when this goes.
struct ScratchFolder {
  std::filesystem::path path;
  void Create(const std::string& stem) {
    path = std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

// The fixture's file work and engine runs must succeed, or the numbers mean nothing.
inline void Require(const FileResult& result) {
  if (result.ok) return;
  std::fprintf(stderr, "benchmark fixture: %s\n", result.message.c_str());
  std::abort();
}
inline void Require(const EngineOutcome& outcome) {
  if (outcome.ok) return;
  std::fprintf(stderr, "benchmark fixture: %s\n", outcome.reason.c_str());
  std::abort();
}

// What a benchmark company's setup holds.
struct BenchCompanyShape {
  String name;
  Integer method = SingleIndex;      // layer pricing method
  Integer basis = CostMethod;        // RetailOrCost
  Integer unicap = UnicapNone;
  int yearBeforeFirst = 1930;        // period k is labelled 12/31/(yearBeforeFirst + k)
  int closed = 99;
  int pools = 150;
  std::function<String(int)> poolName;
  std::function<Integer(int)> basePeriod;
};

// Writes the setup file of `shape` into `folder` (ending with "/") and reads it back,
// with an empty bhist.dat (the marker of a company with a history) and an empty
// layerhistory.dat for the pools' histories.
inline void WriteBenchCompanySetup(const String& folder, const BenchCompanyShape& shape) {
  ResetSharedState();
  g.DiskDriveDefault = folder;
  g.CompanyName = shape.name;
  g.PeriodsClosed = static_cast<Integer>(shape.closed);
  g.LayerPricingMethod = shape.method;
  g.RetailOrCost = shape.basis;
  g.UnicapMode = shape.unicap;
  for (int k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = "12/31/" + std::to_string(shape.yearBeforeFirst + k);
  g.PoolCount = static_cast<Integer>(shape.pools);
  for (int p = 1; p <= shape.pools; ++p) {
    g.PoolName(p) = shape.poolName(p);
    g.PoolBasePeriod(p) = shape.basePeriod(p);
  }
  ForgetCompanyOnDisk(folder);  // a new company replaces whatever the folder held
  Require(WriteCompanySetup());
  AtomicWriteFile(g.DiskDriveDefault + kBhistFileName, std::string());
  AtomicWriteFile(g.DiskDriveDefault + kLayerHistoryFileName, std::string());
  // Opened as the company selection opens it, once every file is in place: the history
  // writes that follow are this process's own and pass the check for outside changes.
  Require(ReadCompanySetup());
}

}  // namespace tw::bench
