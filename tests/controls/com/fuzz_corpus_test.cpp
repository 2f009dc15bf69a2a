// The fuzz entry points of a control's profile and of the control registry over their
// stored corpus (tests/fixtures/fuzz/<reader>/).
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_com.h"

namespace tw {
namespace {

TEST(FuzzCorpus, ProfileFileText) { fuzz::RunFuzzCorpus("profile", &fuzz::ProfileFileText); }
TEST(FuzzCorpus, ControlRegistryText) { fuzz::RunFuzzCorpus("registry", &fuzz::ControlRegistryText); }

}  // namespace
}  // namespace tw
