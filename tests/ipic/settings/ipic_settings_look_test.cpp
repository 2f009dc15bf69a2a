// The IPIC method settings and the download choice on a sample company as a user meets
// them: set TW_IPIC_SETTINGS_SHOTS to a folder to get the screenshots (run it under
// xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts). The settings are saved, used for
// the next calculation only, and put back by the IPIC menu's return to the main menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/frmBLS.h"
#include "ipic/indexfiles/frmIpicInfo.h"
#include "ipic/indexfiles/frmIpicMenu.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/fs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

// Answers every question with its first button: the pictures are of the screens.
class FirstButton : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

void Settle() {
  QEventLoop loop;
  QTimer::singleShot(300, &loop, &QEventLoop::quit);
  loop.exec();
}

void Choose(QComboBox* combo, const char* item) {
  combo->setCurrentIndex(combo->findText(QString::fromLatin1(item)));
  emit combo->activated(combo->currentIndex());
}

TEST(IpicSettingsLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_SETTINGS_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_SETTINGS_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir temp;
  const std::string data = temp.path() + "/data";
  const std::string prog = temp.path() + "/prog";
  std::filesystem::create_directories(prog);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data", data, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(prog);
  ResetSharedState();
  FirstButton dialogs;
  DialogService* previous = SetDialogService(&dialogs);
  ScopedFixedClock clock(DateSerial(2018, 6, 1));
  g.HoldSysInfoProg = prog;
  g.HoldSysInfoData = data;
  g.WherePath = g.DiskDriveDefault = data + "/HarborHardware/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "look";
  ASSERT_TRUE(ReadCompanySetup().ok);
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterIpicMenuScreens();
  RegisterIpicSettingsScreens();
  const auto shot = [&](const char* name) {
    Settle();
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/" + name)));
  };
  const auto file = [&] { return ReadFileBytes(g.DiskDriveDefault + "ipicinfw.dat"); };

  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Command3->click();
  frmIpicInfo* s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  shot("settings-loaded.png");

  Choose(s->Combo3, kTenPercentTotalDollars);
  s->Text1->setText(QStringLiteral("1234567.4"));
  Choose(s->Combo5, kInflation80);
  s->Check3->click();
  shot("settings-choices.png");
  s->Command1->click();
  shot("menu-after-save.png");
  EXPECT_TRUE(menu->Command5->isVisible());
  std::cout << "---- saved ----\n" << file() << std::endl;

  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  Choose(s->Combo2, "June");
  Choose(s->Combo3, kTenPercentPoolDollars);
  s->Command3->click();  // for the next calculation only
  std::cout << "---- temporary ----\n" << file() << std::endl;
  menu->Command3->click();
  s = Forms::Find<frmIpicInfo>();
  ASSERT_NE(s, nullptr);
  shot("settings-temporary.png");
  s->Command2->click();
  menu->Command6->click();  // RETURN TO MAIN MENU
  shot("main-after-return.png");
  std::cout << "---- after the return ----\n" << file() << std::endl;

  frmBLS* choice = ShowIndexDownloadChoice();
  ASSERT_NE(choice, nullptr);
  shot("download-choice.png");
  choice->ShowDownloadText("Downloading file: indx2018.cpi");
  shot("download-progress.png");
  Forms::UnloadAll();
  ClearMenuTargets();
  SetDialogService(previous);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
