// Part of every test program (see tw_add_test): each test starts with the flushes to the disk
// (fsync) left out. The tests check what the files hold, never that they would survive a
// power cut, and each flush waits for the disk: the screens and the runs write thousands of
// files. A test that turns flushing back on at its end leaves the next one without it again.
// The file layer's own tests flush as the program does (tw_add_test's FLUSH).
#include <gtest/gtest.h>

#include "platform/fs/textfile.h"

namespace {

class FlushesLeftOut : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { tw::SetFlushToDisk(false); }
};

const bool kFlushesLeftOut = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FlushesLeftOut);
  return true;
}();

}  // namespace
