// The IPIC method settings and the download choice on a sample company as a user meets
// them: set TW_IPIC_SETTINGS_SHOTS to a folder to get the screenshots (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts). The settings are saved, used for
// the next calculation only, and put back by the IPIC menu's return to the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "core/state/shared_state.h"
#include "ipic/menu/frmBLS.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/fs/fs.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

// Every message box shown as a real one, photographed into the shots folder
// ("box-1.png" ...) and answered with its first button.
class PhotographedBoxes : public test_support::FirstButtonDialogs {
 public:
  explicit PhotographedBoxes(std::string shots) : shots_(std::move(shots)) {}
  std::vector<String> texts;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    texts.push_back(title + ": " + prompt);
    QMessageBox box(QMessageBox::Warning, ToQString(title), ToQString(prompt), QMessageBox::Ok);
    box.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    box.grab().save(QString::fromStdString(shots_ + "/box-" + std::to_string(texts.size()) + ".png"));
    return FirstButtonDialogs::DoMsgBox(prompt, buttons, title);
  }

 private:
  std::string shots_;
};

// The main menu's IPIC button, then the menu's IPIC METHODS SETTINGS.
frmIpicMenu* OpenIpicMenu(frmMAIN& main) {
  main.Command20_Click();
  return Forms::Find<frmIpicMenu>();
}
frmIpicInfo* OpenSettings(frmIpicMenu& menu) {
  menu.Command3->click();
  return Forms::Find<frmIpicInfo>();
}

void Choose(QComboBox* combo, const char* item) {
  combo->setCurrentIndex(combo->findText(QString::fromLatin1(item)));
  emit combo->activated(combo->currentIndex());
}

TEST(IpicSettingsLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_SETTINGS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_SETTINGS_SHOTS=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterIpicMenuScreens();
  RegisterIpicSettingsScreens();
  const auto file = [] { return ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat"); };

  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  frmIpicMenu* menu = OpenIpicMenu(*main);
  ASSERT_NE(menu, nullptr);
  frmIpicInfo* s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("settings-loaded.png"));

  Choose(s->Combo3, kTenPercentTotalDollars);
  s->Text1->setText(QStringLiteral("1234567.4"));
  Choose(s->Combo5, kInflation80);
  s->Check3->click();
  EXPECT_TRUE(look.Shot("settings-choices.png"));
  s->Command1->click();
  EXPECT_TRUE(look.Shot("menu-after-save.png"));
  EXPECT_TRUE(menu->Command5->isVisible());
  std::cout << "---- saved ----\n" << file() << std::endl;

  s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  Choose(s->Combo2, "June");
  Choose(s->Combo3, kTenPercentPoolDollars);
  s->Command3->click();  // for the next calculation only
  std::cout << "---- temporary ----\n" << file() << std::endl;
  s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("settings-temporary.png"));
  s->Command2->click();
  menu->Command6->click();  // RETURN TO MAIN MENU
  EXPECT_TRUE(look.Shot("main-after-return.png"));
  std::cout << "---- after the return ----\n" << file() << std::endl;

  frmBLS* choice = ShowIndexDownloadChoice();
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(look.Shot("download-choice.png"));
  choice->ShowDownloadText("Downloading file: indx2018.cpi");
  EXPECT_TRUE(look.Shot("download-progress.png"));
}

// A factor typed as the user types it (80.5), saved and shown again as the run applies it; a
// factor the regulations do not use refused naming the field; then another program changes
// the company and RETURN TO MAIN MENU leaves at the first press with one message.
TEST(IpicSettingsLook, TypedFactorAndTheReturnAfterTheCompanyChanged) {
  const char* shots = std::getenv("TW_IPIC_SETTINGS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_SETTINGS_SHOTS=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  PhotographedBoxes boxes(shots);
  const tw::test_support::ScopedDialogsAndFolder restore(&boxes);
  RegisterIpicMenuScreens();
  RegisterIpicSettingsScreens();
  const auto file = [] { return ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat"); };
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  MainMenuHooks hooks;
  hooks.show_window = [main](bool) { main->Show(); };
  RegisterMainMenuHooks(hooks);
  frmIpicMenu* menu = OpenIpicMenu(*main);
  ASSERT_NE(menu, nullptr);
  frmIpicInfo* s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  s->Combo5->setEditText(QStringLiteral("80.5"));
  EXPECT_TRUE(look.Shot("factor-typed.png"));
  s->Command1->click();
  s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("factor-shown-again.png"));
  std::cout << "---- shown: " << s->Combo5->currentText().toStdString() << "\n" << file() << std::endl;
  s->Combo5->setEditText(QStringLiteral("150"));
  s->Command1->click();  // refused: the screen stays
  s->Command2->click();
  // A factor of 0.01 typed: saved as 1% and shown again as 1%, never as 100%.
  s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  s->Combo5->setEditText(QStringLiteral("0.01"));
  s->Command1->click();
  s = OpenSettings(*menu);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(look.Shot("factor-0.01-shown-again.png"));
  std::cout << "---- 0.01 shown: " << s->Combo5->currentText().toStdString() << std::endl;
  s->Command2->click();
  // Another program saves the company's setup under a new name; a setting of this visit is
  // not in the file. The main menu shows the company as its files now hold it.
  const String setup = g.DiskDriveDefault + "coinfow.dat";
  {
    std::string text = ReadFileBytes(setup);
    const std::string name = "Company name:" + g.CompanyName;
    text.insert(text.find(name) + name.size(), " WEST");
    std::ofstream(setup, std::ios::binary | std::ios::trunc) << text;
  }
  g.TenPercentTestTotal() = "5,000,000";
  menu->Command6->click();
  EXPECT_FALSE(Forms::IsLoaded<frmIpicMenu>());
  EXPECT_TRUE(look.Shot("main-after-return.png"));
  for (const String& t : boxes.texts) std::cout << "---- box: " << t << std::endl;
  RegisterMainMenuHooks({});
}

}  // namespace
}  // namespace tw
