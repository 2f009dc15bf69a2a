// Runs the fuzz entry of an IPIC reports workbook read back over its stored corpus
// (tests/fixtures/fuzz/ipicreports/), so that the inputs found by fuzzing keep being checked
// in every build.
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_reportsbook.h"

namespace tw {
namespace {

TEST(FuzzCorpus, IpicReportsWorkbook) {
  fuzz::RunFuzzCorpus("ipicreports", fuzz::IpicReportsWorkbook);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
