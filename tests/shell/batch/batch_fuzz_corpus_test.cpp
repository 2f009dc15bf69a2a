// The fuzz entry point of the batch input rows over its stored corpus
// (tests/fixtures/fuzz/batchrows/).
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_shell.h"

namespace tw {
namespace {

TEST(FuzzCorpus, BatchInputRowsSheet) { fuzz::RunFuzzCorpus("batchrows", &fuzz::BatchInputRowsSheet); }

}  // namespace
}  // namespace tw
