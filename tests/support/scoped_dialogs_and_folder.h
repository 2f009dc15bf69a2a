// Puts back, when it goes, the dialog service and the working folder that were in place when
// it was made, so that a test that installs its own service or moves to another folder leaves
// neither changed for the next test, also when a failed assertion ends it part way.
#pragma once
#include <filesystem>
#include <system_error>

#include "platform/basic/dialogs.h"

namespace tw::test_support {

class ScopedDialogsAndFolder {
 public:
  ScopedDialogsAndFolder() : dialogs_(SetDialogService(nullptr)), folder_(std::filesystem::current_path()) {
    SetDialogService(dialogs_);
  }
  // Also installs `service` until it goes.
  explicit ScopedDialogsAndFolder(DialogService* service) : ScopedDialogsAndFolder() { SetDialogService(service); }
  ~ScopedDialogsAndFolder() {
    SetDialogService(dialogs_);
    std::error_code ignored;
    std::filesystem::current_path(folder_, ignored);
  }
  ScopedDialogsAndFolder(const ScopedDialogsAndFolder&) = delete;
  ScopedDialogsAndFolder& operator=(const ScopedDialogsAndFolder&) = delete;

 private:
  DialogService* dialogs_;
  std::filesystem::path folder_;
};

}  // namespace tw::test_support
