// The fuzz entry point of the meter's defaults file over its stored corpus
// (tests/fixtures/fuzz/meterdefaults/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_corpus.h"
#include "tests/fuzz/fuzz_entries_meter.h"

namespace tw {
namespace {

TEST(FuzzCorpus, MeterDefaultsFile) {
  // The entry points the configuration folder at a scratch folder of its own; the tests
  // after this one keep the folder they were given.
  const char* before = std::getenv("TW_CONFIG_DIR");
  const std::string kept = before != nullptr ? before : "";
  fuzz::RunFuzzCorpus("meterdefaults", &fuzz::MeterDefaultsFile);
  if (before != nullptr) {
    ::setenv("TW_CONFIG_DIR", kept.c_str(), 1);
  } else {
    ::unsetenv("TW_CONFIG_DIR");
  }
}

}  // namespace
}  // namespace tw
