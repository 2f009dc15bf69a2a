// Opening a copied company folder in a test as the company selection opens a company: its
// setup file read, and the inputs file the setup names looked for in the copy (the stored
// name may carry the folder the company was written in).
#pragma once
#include <string>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"

namespace tw::test_support {

// Opens the company of `folder` (ending in "/") as the company selection does: its setup
// file read. False when the setup file is refused.
inline bool OpenCompanyFolder(const std::string& folder, const char* from = "test") {
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = g.OrigDiskDriveDefault = folder;
  g.WhereFile = folder + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = from;
  return ReadCompanySetup().ok;
}

// False when the setup file is refused.
inline bool OpenCompanyCopy(const std::string& folder, const char* from) {
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = folder + "/";
  g.WhereFile = folder + "/coinfow.dat";
  g.HoldGetCoinfoWhereFrom = from;
  if (!ReadCompanySetup().ok) return false;
  const String stored = g.CurrentInputsFile;
  g.CurrentInputsFile = folder + "/" + stored.substr(stored.find_last_of("\\/") + 1);
  return true;
}

}  // namespace tw::test_support
