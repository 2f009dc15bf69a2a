// The fuzz entry point of the list of company folders for consolidated reports over its
// stored corpus (tests/fixtures/fuzz/conslist/).
#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_reports.h"

namespace tw {
namespace {

TEST(FuzzCorpus, ConsolidationListWorkbook) {
  fuzz::RunFuzzCorpus("conslist", &fuzz::ConsolidationListWorkbook);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
