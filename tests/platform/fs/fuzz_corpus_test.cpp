// Runs the kept listings' fuzz entry over its stored corpus (tests/fixtures/fuzz/listing/), so
// that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_listing.h"

namespace tw {
namespace {

TEST(FuzzCorpus, FolderListing) { fuzz::RunFuzzCorpus("listing", &fuzz::FolderListing); }

}  // namespace
}  // namespace tw
