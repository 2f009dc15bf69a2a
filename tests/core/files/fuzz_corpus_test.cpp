// Runs every fuzz entry point over its stored corpus (tests/fixtures/fuzz/<reader>/), so
// that the inputs found by fuzzing keep being checked in every build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "tests/fuzz/fuzz_entries.h"

namespace tw {
namespace {

using Entry = void (*)(const std::uint8_t*, std::size_t);

void RunCorpus(const std::string& reader, Entry entry) {
  const auto folder = std::filesystem::path(TW_FIXTURES_DIR) / "fuzz" / reader;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  int count = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(item.path().string());
    EXPECT_NO_THROW(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ++count;
  }
  EXPECT_GT(count, 0);
  ResetSharedState();
}

TEST(FuzzCorpus, CompanySetupFile) { RunCorpus("coinfow", &fuzz::CompanySetupFile); }
TEST(FuzzCorpus, LayerHistoryFile) { RunCorpus("history", &fuzz::LayerHistoryFile); }
TEST(FuzzCorpus, LifoInputsFile) { RunCorpus("prn", &fuzz::LifoInputsFile); }
TEST(FuzzCorpus, IpicInfoFile) { RunCorpus("ipicinfo", &fuzz::IpicInfoFile); }
TEST(FuzzCorpus, BlsIndexFile) { RunCorpus("blsindex", &fuzz::BlsIndexFile); }
TEST(FuzzCorpus, BlsCategoryList) { RunCorpus("catname", &fuzz::BlsCategoryList); }
TEST(FuzzCorpus, BlsWeightsColumns) { RunCorpus("blsweights", &fuzz::BlsWeightsColumns); }
TEST(FuzzCorpus, ReleaseScheduleFile) { RunCorpus("datesbls", &fuzz::ReleaseScheduleFile); }

}  // namespace
}  // namespace tw
