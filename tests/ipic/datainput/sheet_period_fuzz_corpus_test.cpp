// Runs the period parser's fuzz entry over its stored corpus (tests/fixtures/fuzz/sheetperiod/),
// so that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_entries_datainput.h"

namespace tw {
namespace {

TEST(FuzzCorpus, SheetPeriodText) {
  const auto folder = std::filesystem::path(TW_FIXTURES_DIR) / "fuzz" / "sheetperiod";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(item.path().string());
    EXPECT_NO_THROW(fuzz::SheetPeriodText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++count;
  }
  EXPECT_GT(count, 0);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
