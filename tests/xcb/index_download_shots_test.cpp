// Pictures of the index download as a user meets it, for looking at by eye: a sample
// company whose BLS files run to 2017 opens the IPIC menu, the download against a local FTP
// server (127.0.0.1) stops when the server goes away mid-transfer, and the web download
// button then downloads again. Every message box is pictured as it shows and answered OK.
// Taken under the real X server only when TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/files/ipic_info.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/ipic/indexfiles/ftp_test_server.h"
#include "tests/ipic/indexfiles/index_files_support.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A release schedule from January 2017 to December 2026, each month released on the 11th of
// the next.
std::string ScheduleTo2026() {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::vector<std::string> lines;
  for (int y = 2017; y <= 2026; ++y) {
    for (int m = 0; m < 12; ++m) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d-11-%04d", m == 11 ? 1 : m + 2, m == 11 ? y + 1 : y);
      lines.push_back(test_support::ScheduleLine(months[m], y, date, date));
    }
  }
  return test_support::Schedule(lines);
}

TEST(IndexDownloadShots, AFailedDownloadThenASecondOne) {
  const char* dir = std::getenv("TW_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
  const fs::path shots = dir;
  test_support::SampleCompanyLook look(dir, "LakesideStores", DateSerial(2026, 12, 11));
  ASSERT_TRUE(look.CompanyRead());
  (void)GetIpicInfo();
  g.DisableWebDownloads = 0;  // automatic downloads on
  ASSERT_TRUE(WriteIpicInfo().ok);

  const fs::path server = fs::path(g.HoldSysInfoProg).parent_path() / "srv";
  const fs::path remote = server / "www" / "bls2010";
  test_support::WriteTextFile(remote / "dates.bls", ScheduleTo2026());
  for (const char* name : {"indx2026.cpi", "indx2026.ppi"}) {
    test_support::WriteTextFile(remote / name, test_support::ServerFile(name, 11));
  }
  for (const char* name : {"indx2025.cpi", "indx2024.cpi", "catname.cpi", "blswts.cpi", "indx2025.ppi",
                           "indx2024.ppi", "catname.ppi", "blswts.ppi"}) {
    test_support::WriteTextFile(remote / name, test_support::ServerFile(name));
  }
  const auto configure = [](int port) {
    test_support::WriteTextFile(fs::path(g.HoldSysInfoProg) / "indexdownload.ini",
                                "HOST = 127.0.0.1\r\nPORT = " + std::to_string(port) + "\r\n");
  };
  auto first = std::make_unique<test_support::FtpServer>(server, server.parent_path(),
                                                          std::vector<std::string>{"--throttle", "1000"});
  configure(first->Port());

  RegisterIpicMenuScreens();
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  int boxes = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (frmIpicMenu* menu = Forms::Find<frmIpicMenu>()) {
      if (first && menu->Text2->text().contains(QStringLiteral("indx2024.cpi"))) first->Stop();
    }
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QApplication::processEvents();
      const fs::path picture = shots / ("ipic-download-message-" + std::to_string(++boxes) + ".png");
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
      box->accept();
    }
  });
  watcher.start(20);

  frmIpicMenu* menu = ShowIpicMenu();  // the survey starts the download
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(look.Shot("ipic-menu-after-failed-download.png"));
  EXPECT_TRUE(menu->Command7->isVisible());

  first.reset();
  const fs::path secondWork = server.parent_path() / "second";
  fs::create_directories(secondWork);
  test_support::FtpServer second(server, secondWork);
  configure(second.Port());
  menu->Command7->click();
  EXPECT_TRUE(look.Shot("ipic-menu-after-second-download.png"));
  watcher.stop();
  EXPECT_GE(boxes, 2);
}

// An installation without any bls folder: the shipped indexdownload.ini (no server named),
// a first download whose server cannot be reached, the retry with the web download button
// against a local server holding a copy of the real BLS files, and a file larger than the
// readers take. Every message box is pictured and answered OK.
TEST(IndexDownloadShots, NoBlsFolderFirstTryFailsTheRetryFillsTheProgramsFolder) {
  const char* dir = std::getenv("TW_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
  const char* real = std::getenv("TW_REAL_BLS_DIR");  // a folder of the real BLS files
  if (real == nullptr || *real == '\0') GTEST_SKIP() << "set TW_REAL_BLS_DIR to the BLS files to serve";
  const fs::path shots = dir;
  test_support::SampleCompanyLook look(dir, "HarborHardware", DateSerial(2017, 11, 20));
  ASSERT_TRUE(look.CompanyRead());
  (void)GetIpicInfo();
  g.DisableWebDownloads = 0;
  ASSERT_TRUE(WriteIpicInfo().ok);
  fs::remove_all(fs::path(g.HoldSysInfoData) / "bls");  // no index file anywhere
  fs::remove_all(fs::path(g.HoldSysInfoProg) / "bls");
  fs::copy_file(fs::path(TW_SOURCE_DIR) / "app" / "indexdownload.ini", fs::path(g.HoldSysInfoProg) / "indexdownload.ini");

  const fs::path server = fs::path(g.HoldSysInfoProg).parent_path() / "srv";
  const fs::path remote = server / "www" / "bls2010";
  fs::create_directories(remote);
  for (const auto& e : fs::directory_iterator(real)) {
    if (e.is_regular_file() && e.path().extension() != ".md") fs::copy_file(e.path(), remote / e.path().filename());
  }
  RegisterIpicMenuScreens();
  QtDialogService service;
  const tw::test_support::ScopedDialogsAndFolder restore(&service);
  int boxes = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QApplication::processEvents();
      const fs::path picture = shots / ("no-bls-download-message-" + std::to_string(++boxes) + ".png");
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
      box->accept();
    }
  });
  watcher.start(20);
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  g.IndexFolderTable(0, 0) = IndexDownloadFolder();  // as the IPIC button names it for the download choice
  menu->Command7_Click();  // 1: the shipped settings file names no server
  const auto configure = [](int port) {
    test_support::WriteTextFile(fs::path(g.HoldSysInfoProg) / "indexdownload.ini",
                                "HOST = 127.0.0.1\r\nPORT = " + std::to_string(port) + "\r\nTIMEOUT SECONDS = 5\r\n");
  };
  configure(test_support::UnusedPort());
  menu->Command7_Click();  // 2: the server cannot be reached; no folder was made
  EXPECT_FALSE(fs::exists(fs::path(g.HoldSysInfoProg) / "bls"));
  EXPECT_TRUE(look.Shot("no-bls-menu-after-failed-download.png"));
  test_support::FtpServer up(server, server.parent_path());
  configure(up.Port());
  menu->Command7_Click();  // 3: the retry fills the program's bls folder
  EXPECT_TRUE(fs::exists(fs::path(g.HoldSysInfoProg) / "bls" / "indx2017.ppi"));
  EXPECT_TRUE(look.Shot("no-bls-menu-after-retry.png"));
  // 4: a server file larger than the readers take (its SIZE reply says so: not fetched).
  fs::resize_file(remote / "indx2017.ppi", (64u << 20) + 1);
  fs::remove(fs::path(g.HoldSysInfoProg) / "bls" / "indx2017.ppi");  // PPI behind again
  menu->CheckIndexFiles();  // the type was fetched since the press: listed, not fetched
  menu->Command7_Click();
  EXPECT_FALSE(fs::exists(fs::path(g.HoldSysInfoProg) / "bls" / "indx2017.ppi.twdownload"));
  watcher.stop();
  EXPECT_GE(boxes, 4);
}

}  // namespace
}  // namespace tw
