#include <gtest/gtest.h>

#include "ipic/computations/run_hooks.h"

namespace tw {
namespace {

// A host whose clock the test moves.
class RecordingHooks : public RunHooks {
 public:
  int yields = 0;
  Clock::time_point now{};
  void Yield() override { ++yields; }

 protected:
  Clock::time_point Now() const override { return now; }
};

TEST(RunHooks, PumpYieldsAtMostOncePerInterval) {
  RecordingHooks hooks;
  hooks.Pump();  // the first call always lets the window repaint
  for (int i = 0; i < 1000; ++i) hooks.Pump();
  EXPECT_EQ(hooks.yields, 1);
  hooks.now += RunHooks::YieldInterval;
  hooks.Pump();
  hooks.Pump();
  EXPECT_EQ(hooks.yields, 2);
}

TEST(RunHooks, InstalledHostIsTheRunsHost) {
  RecordingHooks hooks;
  RunHooks* before = SetIpicRunHooks(&hooks);
  EXPECT_EQ(&IpicRunHooks(), &hooks);
  SetIpicRunHooks(before);
  EXPECT_NE(&IpicRunHooks(), &hooks);
}

}  // namespace
}  // namespace tw
