// The fuzz entry points of the UNICAP rates workbook and of the pool cost complements
// workbook over their stored corpora (tests/fixtures/fuzz/unicap/, tests/fixtures/fuzz/poolcc/).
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

TEST(FuzzCorpus, PoolCostComplementsWorkbook) {
  fuzz::RunFuzzCorpus("poolcc", &fuzz::PoolCostComplementsWorkbook);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
