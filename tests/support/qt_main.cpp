// Test entry point for tests that need a QApplication. Runs headless (offscreen).
#include <QApplication>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt keeps settings of its own (the file dialog's history) in the user's configuration
  // folder, fixed at their first use. A run given no such folder (a look test started by
  // hand) keeps them in a folder of its own, removed at its end, so that nothing is written
  // into a test's folder after the test removed it, nor into the user's own settings.
  std::string ownConfig;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config == nullptr || *config == '\0') {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw_qt_config_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      ownConfig = pattern;
      setenv("XDG_CONFIG_HOME", ownConfig.c_str(), 1);
    }
  }
  int rc = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    rc = RUN_ALL_TESTS();
  }
  if (!ownConfig.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(ownConfig, ignored);
  }
  return rc;
}
