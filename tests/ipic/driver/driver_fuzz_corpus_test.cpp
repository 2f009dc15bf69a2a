// Runs the IPIC run's fuzz entry (sheet scan and category rows) over its stored corpus
// (tests/fixtures/fuzz/ipicrun/), so that the inputs found by fuzzing keep being checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_entries_driver.h"

namespace tw {
namespace {

TEST(FuzzCorpus, IpicRunSheetAndCategoryList) {
  const auto folder = std::filesystem::path(TW_FIXTURES_DIR) / "fuzz" / "ipicrun";
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(item.path().string());
    EXPECT_NO_THROW(fuzz::IpicRunSheetAndCategoryList(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++count;
  }
  EXPECT_GT(count, 0);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
