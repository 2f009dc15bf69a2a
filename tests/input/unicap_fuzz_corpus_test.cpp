// The fuzz entry point of the UNICAP rates workbook over its stored corpus
// (tests/fixtures/fuzz/unicap/).
#include <gtest/gtest.h>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_unicap.h"

namespace tw {
namespace {

TEST(FuzzCorpus, UnicapRatesWorkbook) {
  fuzz::RunFuzzCorpus("unicap", &fuzz::UnicapRatesWorkbook);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
