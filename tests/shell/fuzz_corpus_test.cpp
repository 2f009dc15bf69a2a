// The fuzz entry points of the options file and of the problem log's copy over their
// stored corpus (tests/fixtures/fuzz/<reader>/), so that the inputs found by fuzzing keep
// being checked in every build.
#include <gtest/gtest.h>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_shell.h"

namespace tw {
namespace {

TEST(FuzzCorpus, OptionsFile) {
  fuzz::RunFuzzCorpus("options", &fuzz::OptionsFile);
  ResetSharedState();
}

TEST(FuzzCorpus, ProblemLogCopy) {
  fuzz::RunFuzzCorpus("problemlog", &fuzz::ProblemLogCopy);
  CloseProblemLog();
  ResetSharedState();
}

}  // namespace
}  // namespace tw
