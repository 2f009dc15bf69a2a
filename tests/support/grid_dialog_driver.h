// Hands the grid's own dialogs (Insert, Delete, Find...) to a test's driver while it lives, and
// gives them back to the driver installed before.
#pragma once
#include <utility>

#include "platform/grid/view/grid_dialogs.h"

namespace tw::test_support {

class ScopedGridDialogDriver {
 public:
  explicit ScopedGridDialogDriver(GridDialogDriver driver) : previous_(SetGridDialogDriver(std::move(driver))) {}
  ~ScopedGridDialogDriver() { SetGridDialogDriver(std::move(previous_)); }
  ScopedGridDialogDriver(const ScopedGridDialogDriver&) = delete;
  ScopedGridDialogDriver& operator=(const ScopedGridDialogDriver&) = delete;

 private:
  GridDialogDriver previous_;
};

}  // namespace tw::test_support
