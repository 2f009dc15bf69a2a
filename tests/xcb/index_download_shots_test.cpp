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
  DialogService* previous = SetDialogService(&real);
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
  SetDialogService(previous);
  EXPECT_GE(boxes, 2);
}

}  // namespace
}  // namespace tw
