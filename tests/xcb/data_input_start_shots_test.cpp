// Pictures of the data input screen's Start as a user meets it, for looking at by eye:
// HarborHardware's sheet with row 22's POOL cell set to 0 and row 10's left blank, and
// Start pressed. The message box that stops the Start is pictured as it shows and answered
// OK; then the screen as it is left. And the same company with a pool added in the setup
// whose base period is closed: the run says its history is still to be entered. Taken
// under the real X server only when TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The real message boxes; the workbook chosen in the file dialog.
class RealBoxesChosenFile : public QtDialogService {
 public:
  String file;

 protected:
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Chosen(file); }
};

TEST(DataInputStartShots, LinesNoPoolWouldTakeStopTheStart) {
  const char* dir = std::getenv("TW_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
  const fs::path shots = dir;
  test_support::SampleCompanyLook look(dir, "HarborHardware", DateSerial(2017, 2, 1));
  ASSERT_TRUE(look.CompanyRead());
  fs::copy(fs::path(g.HoldSysInfoData) / "bls", fs::path(g.HoldSysInfoProg) / "bls", fs::copy_options::recursive);
  (void)GetIpicInfo();
  g.IpicCheckBox1 = 0;
  RegisterIpicMenuScreens();
  RegisterIpicDataInputScreens();
  RealBoxesChosenFile real;
  real.file = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  int boxes = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QApplication::processEvents();
      const fs::path picture = shots / ("data-input-start-message-" + std::to_string(++boxes) + ".png");
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
      box->accept();
    }
  });
  watcher.start(50);

  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  menu->Command1_Click();
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  WorkbookGrid& grid = screen->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  ASSERT_EQ(grid.TextRC(10, 1), "1074");
  grid.SetEntryRC(22, 2, "0");
  grid.SetEntryRC(10, 2, "");
  EXPECT_TRUE(look.Shot("data-input-start-sheet.png"));
  screen->Command3_Click();
  EXPECT_TRUE(look.Shot("data-input-start-stopped.png"));
  watcher.stop();
  EXPECT_GE(boxes, 1);
  EXPECT_NE(Forms::Find<frmIpicData>(), nullptr);  // the screen stays, with the sheet to correct
}

TEST(DataInputStartShots, APoolWhoseHistoryIsStillToBeEnteredStopsTheRun) {
  const char* dir = std::getenv("TW_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
  const fs::path shots = dir;
  test_support::SampleCompanyLook look(dir, "HarborHardware", DateSerial(2017, 2, 1));
  ASSERT_TRUE(look.CompanyRead());
  fs::copy(fs::path(g.HoldSysInfoData) / "bls", fs::path(g.HoldSysInfoProg) / "bls", fs::copy_options::recursive);
  g.PoolCount = 6;
  g.PoolName(6) = "FASTENERS";
  g.PoolBasePeriod(6) = g.PeriodsClosed;
  ASSERT_TRUE(WriteCompanySetup().ok);
  (void)GetIpicInfo();
  g.IpicCheckBox1 = 0;
  RegisterIpicMenuScreens();
  RegisterIpicDataInputScreens();
  RealBoxesChosenFile real;
  real.file = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  int boxes = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      QApplication::processEvents();
      const fs::path picture = shots / ("history-to-enter-message-" + std::to_string(++boxes) + ".png");
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
      box->accept();
    }
  });
  watcher.start(50);
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  menu->Command1_Click();
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  screen->Command3_Click();
  EXPECT_TRUE(look.Shot("history-to-enter-after-start.png"));
  watcher.stop();
  EXPECT_GE(boxes, 1);
}

}  // namespace
}  // namespace tw
