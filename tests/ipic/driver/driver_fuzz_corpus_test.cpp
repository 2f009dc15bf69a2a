// The IPIC run's fuzz entry (sheet scan and category rows) over its stored corpus.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_driver.h"

namespace tw {
namespace {

TEST(FuzzCorpus, IpicRunSheetAndCategoryList) {
  fuzz::RunFuzzCorpus("ipicrun", fuzz::IpicRunSheetAndCategoryList);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
