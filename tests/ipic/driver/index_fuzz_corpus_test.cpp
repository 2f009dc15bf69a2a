// The IPIC run's index-file fuzz entry over its stored corpus.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_driver.h"

namespace tw {
namespace {

TEST(FuzzCorpus, IpicIndexRecords) {
  fuzz::RunFuzzCorpus("ipicindex", fuzz::IpicIndexRecords);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
