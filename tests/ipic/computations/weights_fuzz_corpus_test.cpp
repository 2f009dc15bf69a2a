// Runs the weights reader's fuzz entry over its stored corpus (tests/fixtures/fuzz/blswts/),
// so that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_ipic.h"

namespace tw {
namespace {

TEST(FuzzCorpus, BlsWeightsFile) {
  fuzz::RunFuzzCorpus("blswts", fuzz::BlsWeightsFile);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
