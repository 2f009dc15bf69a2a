// The set-up of the tests that walk the program's screens: a fresh temporary folder with
// the program folder "prog" (the current directory), the company files' messages kept,
// every screen registered as the program registers them, and the main window.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/engine/period_close.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/ui/forms.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/screen_test_end.h"
#include "tests/support/test_files.h"

namespace tw::app_test {

class ProgramScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    ClearMenuTargets();
    root_ = test_support::FreshTempFolder("tw_app_", {"prog"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    g.HoldSysInfoProg = (root_ / "prog").string();
    test_support::CaptureFileMessages(messages_);
    RegisterProgramScreens();
    frame_ = std::make_unique<MDIForm1>();
  }
  void TearDown() override { test_support::EndScreenTest(frame_, savedCwd_, root_); }

  std::filesystem::path root_, savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
  std::vector<String> messages_;
};

// The same, with copies of the two sample companies in "data" (the data folder the company
// list searches) and the main window shown: the roads that start from the company list.
class SampleCompaniesTest : public ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    for (const char* company : {"HarborHardware", "LakesideStores"}) {
      std::filesystem::create_directories(root_ / "data" / company);
      std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, root_ / "data" / company,
                            std::filesystem::copy_options::recursive);
    }
    g.HoldSysInfoData = (root_ / "data").string();
    frame_->show();
  }
};

// The main menu of the company listed as `company` (its folder's name), opened from the
// company selection as a user opens it; nullptr when the list or the menu did not come up.
inline frmMAIN* OpenMainMenuOf(const std::string& company) {
  ScriptedDialogs dialogs;  // the company opens without a question
  Forms::UnloadAll();
  Forms::Get<frmCopyR>();
  if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
  QApplication::processEvents();
  frmCoSelect* list = Forms::Find<frmCoSelect>();
  EXPECT_NE(list, nullptr);
  if (list == nullptr) return nullptr;
  for (std::size_t i = 0; i < list->TreeItems().size(); ++i)
    if (list->TreeItems()[i].text.rfind(company + " - ", 0) == 0) list->SelectTreeItem(static_cast<int>(i));
  list->Command1_Click();
  return Forms::Find<frmMAIN>();
}

// bhist.dat of HarborHardware as shipped after its 12/31/2016 close (Yes to the close's
// question), in a copy of its own made at `copy`; the program's own state (its folders) comes
// back after.
inline std::string HarborHardwareClosedAsShipped(const std::filesystem::path& copy) {
  const SharedState program = g;
  std::filesystem::remove_all(copy);
  std::filesystem::create_directories(copy);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", copy,
                        std::filesystem::copy_options::recursive);
  EXPECT_TRUE(test_support::OpenCompanyFolder(copy.string() + "/"));
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  ClosePeriod();
  dialogs.Verify();
  EXPECT_EQ(g.PeriodsClosed, 9);
  g = program;
  return test_support::RawFileBytes(copy / "bhist.dat");
}

// The IPIC data input screen as the IPIC menu opens it to load another workbook (its file
// dialog scripted by the caller), or nullptr when the menu did not open.
inline QWidget* ShowIpicDataInputToLoad() {
  EXPECT_TRUE(GetIpicInfo().ok);
  g.IpicCheckBox1 = 0;
  g.HoldIpicButton = 2;  // Load Different EXCEL Data Input File
  g.DISDontAutoLoadOption = 2;
  frmIpicMenu* ipic = ShowIpicMenu();
  if (ipic == nullptr) return nullptr;
  ipic->Command11_Click();
  return Forms::Find<frmIpicData>();
}

// A screen's name as a refusal writes it inside a sentence: "The UNICAP rates screen" is
// "the UNICAP rates screen" there.
inline String NameInSentence(const String& name) {
  return name.rfind("The ", 0) == 0 ? "the" + name.substr(3) : name;
}

}  // namespace tw::app_test
