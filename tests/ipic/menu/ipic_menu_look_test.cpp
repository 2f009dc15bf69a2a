// The IPIC menu on a sample company as a user sees it: set TW_IPIC_MENU_SHOTS to a folder
// to get a screenshot (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/frmIpicMenu.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

// Answers every question with its first button: the picture is of the menu.
class FirstButton : public DialogService {
 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Cancelled(); }
};

TEST(IpicMenuLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_MENU_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_MENU_SHOTS=<folder> for the screenshot";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir temp;
  const std::string data = temp.path() + "/data";
  const std::string prog = temp.path() + "/prog";
  std::filesystem::create_directories(prog);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data", data, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(prog);  // the program folder, as at a start (TempDir restores it)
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
  RegisterMenuTarget(MenuTarget::IpicDataInput, [] {});  // the load buttons enabled, as in use
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command20_Click();
  frmIpicMenu* ipic = Forms::Find<frmIpicMenu>();
  ASSERT_NE(ipic, nullptr);
  auto settle = [] {
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
  };
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/ipic-menu.png")));
  // The four load buttons with the longest captions the load gives, in the design's size.
  ipic->Command13->setText(QStringLiteral("Use 12/2017 Year end Report 23 for Projection"));
  ipic->Command12->show();
  ipic->Command13->show();
  frame.showNormal();
  frame.resize(960, 700);
  settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/ipic-menu-small.png")));
  Forms::UnloadAll();
  ClearMenuTargets();
  SetDialogService(previous);
  ResetSharedState();
}

}  // namespace
}  // namespace tw
