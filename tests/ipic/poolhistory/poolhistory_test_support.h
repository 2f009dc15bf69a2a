// The folders of the pool number and index history tests: a program folder (the current
// directory) with its "bls" folder, a data folder and a company folder, the shared state
// reset around each test, and small BLS files of the program's layouts.
#pragma once
#include <filesystem>
#include <string>

#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "tests/ipic/indexfiles/bls_sample_files.h"
#include "tests/shell/mainmenu/mainmenu_test_support.h"

namespace tw::test_support {

class PoolHistoryTest : public testing_mainmenu::MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    std::filesystem::create_directories(root_ / "prog" / "bls");
    g.CompanyName = "ACME SUPPLY";
    g.PoolCount = 20;
  }
  // A file in the program's "bls" folder.
  void PutBls(const std::string& name, const std::string& text) const {
    WriteTextFile(root_ / "prog" / "bls" / name, text);
  }
  String BlsFolder() const { return (root_ / "prog" / "bls").string(); }
  String Out(const std::string& name) const { return (root_ / name).string(); }
};

}  // namespace tw::test_support
