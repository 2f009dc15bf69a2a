// The pools the automatic 5% pooling test of a run formed, kept as the company's pools when
// the user agrees: their numbers and names in the company setup, automatic pooling turned
// off in the IPIC settings and, for a run that saves the period's LIFO inputs, the inputs of
// those pools, all as one change of the company (one CompanyTransaction). The question comes
// before anything of the run is saved.
#pragma once
#include <functional>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kSavePoolingTitle = "SAVE POOLING INFORMATION?";

// What became of the automatic pools.
enum class AutomaticPoolsSave {
  NotAsked,  // automatic pooling is off: no question
  Declined,  // the user kept the company's pools: nothing was written
  Saved,     // the pools, their names, the settings (and the inputs) saved together
  Failed,    // the save failed and was told (or recorded for the run); every file put back
};

// The question SAVE POOLING INFORMATION? (naming the pools with layer history that the
// pooling would rename or drop), then on Yes the save. `writeSettings` writes the IPIC
// settings file with automatic pooling off (WriteIpicInfo of the settings in memory when
// empty). With LifoInputsToSave() the run's inputs file and the setup naming it are saved in
// the same transaction (SaveLifoInputs). A failed save leaves the pools in memory as they
// were.
AutomaticPoolsSave SaveAutomaticPooling(const std::function<FileResult()>& writeSettings = {});

}  // namespace tw
