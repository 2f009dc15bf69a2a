// Runs a fuzz entry over its stored corpus (tests/fixtures/fuzz/<name>/), so that the
// inputs found by fuzzing keep being checked in every build: no input may throw.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tw::fuzz {

inline void RunFuzzCorpus(const std::string& name, void (*entry)(const std::uint8_t*, std::size_t)) {
  const auto folder = std::filesystem::path(TW_FIXTURES_DIR) / "fuzz" / name;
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
}

}  // namespace tw::fuzz
