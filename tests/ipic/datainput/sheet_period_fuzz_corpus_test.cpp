// Runs the period parser's fuzz entry over its stored corpus (tests/fixtures/fuzz/sheetperiod/),
// so that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_datainput.h"

namespace tw {
namespace {

TEST(FuzzCorpus, SheetPeriodText) {
  fuzz::RunFuzzCorpus("sheetperiod", fuzz::SheetPeriodText);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
