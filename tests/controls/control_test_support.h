// What the tests of the control libraries share: the automation error a call raises, and a
// fixture that gives each test a configuration folder of its own (TW_CONFIG_DIR), where the
// control registry, stored defaults and win.ini live.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "controls/com/automation_error.h"

namespace tw::control_test {

// Runs f and returns the number of the automation error it raised (0 when none), with the
// error's description in `text` and its code in `code` when asked for.
inline int ErrorOf(const std::function<void()>& f, std::string* text = nullptr, int32_t* code = nullptr) {
  try {
    f();
  } catch (const com::AutomationError& e) {
    if (code) *code = e.Code();
    if (text) *text = e.Description();
    return e.Number();
  }
  return 0;
}

// A fresh folder "<temp>/<stem>_<pid>_<test name>" as TW_CONFIG_DIR for the test; the old
// value comes back and the folder goes when the test ends.
class ConfigFolderTest : public ::testing::Test {
 protected:
  explicit ConfigFolderTest(std::string stem) : stem_(std::move(stem)) {}

  void SetUp() override {
    namespace stdfs = std::filesystem;
    const char* old = std::getenv("TW_CONFIG_DIR");
    saved_ = old ? old : "";
    dir_ = stdfs::temp_directory_path() / (stem_ + "_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(dir_);
    stdfs::create_directories(dir_);
    ::setenv("TW_CONFIG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("TW_CONFIG_DIR", saved_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }

  // The whole of a file in the folder ("" when there is none), and a new one written.
  std::string ReadConfigFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteConfigFile(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  std::filesystem::path dir_;

 private:
  std::string stem_;
  std::string saved_;
};

}  // namespace tw::control_test
