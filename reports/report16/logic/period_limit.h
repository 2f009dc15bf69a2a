// The temporary limit of the closed periods to the period a report was asked for, shared
// by every history report build (Reports 15, 16, 16a, 17, 18a).
//
// On construction the current PeriodsClosed is saved; a selected period below 1 or above
// PeriodsClosed becomes PeriodsClosed; then PeriodsClosed := the selected period, so every
// later step of the build sees the lowered count. PeriodsClosed gets its saved value back
// when the guard goes out of scope, whichever way the build leaves (a normal end, an early
// return or an exception), or earlier through Restore().
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The period a history report shows: its selected period, or PeriodsClosed when the
// selection is below 1 or above PeriodsClosed (the correction is written back into the
// selection). PeriodsClosed is not changed: the build takes the period as its own.
Integer ReportPeriod(Integer& selectedPeriod);
Integer ReportPeriod();  // with g.SelectedPeriod

class PeriodsLimitedToSelection {
 public:
  // The selected period of the report (g.SelectedPeriod for most reports).
  explicit PeriodsLimitedToSelection(Integer& selectedPeriod);
  PeriodsLimitedToSelection();  // with g.SelectedPeriod
  ~PeriodsLimitedToSelection();
  PeriodsLimitedToSelection(const PeriodsLimitedToSelection&) = delete;
  PeriodsLimitedToSelection& operator=(const PeriodsLimitedToSelection&) = delete;

  // The closed-period count before the build lowered it.
  Integer SavedClosed() const { return saved_; }
  // Puts the saved count back now (for a message shown before the build returns);
  // the destructor then does nothing.
  void Restore();

 private:
  Integer saved_ = 0;
  bool restored_ = false;
};

}  // namespace tw
