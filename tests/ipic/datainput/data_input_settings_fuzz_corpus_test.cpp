// Runs the fuzz entry of the data input workbook's settings over its stored corpus
// (tests/fixtures/fuzz/datainputsettings/), so that the inputs found by fuzzing keep being
// checked in every build.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_datainput.h"

namespace tw {
namespace {

TEST(FuzzCorpus, DataInputWorkbookSettings) {
  fuzz::RunFuzzCorpus("datainputsettings", fuzz::DataInputWorkbookSettings);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
