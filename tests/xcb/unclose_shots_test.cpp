// Pictures of the main menu's Unclose under the real X server, as a user meets it: LakesideStores
// under custom layer prices, its 1/31/2017 period closed from inputs1_31_2017.prn (pools 1 to 3
// take from their layers, pool 3 at a layer pricing index of 1.0328, which the history keeps no
// trace of). The unclose's question is answered Yes and its closing message pictured: once with
// the period's own file as the close wrote it, which gives the indexes back, and once with that
// file gone, where the message names the pools and the index their file states instead. Taken
// only when
// TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/lifo_inputs.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/ui/forms.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/run_until_idle.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Answers every message box as it shows, each once: pictured as `<name>-<n>.png` (the whole
// screen), its title and text noted, and answered Yes where it asks, else OK.
class BoxAnswers {
 public:
  explicit BoxAnswers(std::string shots) : shots_(std::move(shots)) {
    QObject::connect(&watcher_, &QTimer::timeout, [this] { Answer(); });
    watcher_.start(20);
  }
  void Name(const std::string& name) {
    name_ = name;
    seen.clear();
  }
  std::vector<std::string> seen;

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box == last_) return;
    last_ = box;
    if (box->windowHandle() != nullptr) (void)QTest::qWaitForWindowExposed(box->windowHandle());
    QApplication::processEvents();
    seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
    QApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(shots_ + "/" + name_ + "-" + std::to_string(seen.size()) + ".png"));
    if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
    else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
    else box->accept();
  }
  std::string shots_;
  std::string name_ = "box";
  QTimer watcher_;
  QPointer<QMessageBox> last_;
};

TEST(UncloseShots, TheUnclosedPeriodsFileGivesBackTheLayerPricingIndexOrTheMessageNamesThePool) {
  const char* dir = std::getenv("TW_SHOTS_DIR");
  if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
  std::optional<test_support::SampleCompanyLook> look;
  look.emplace(dir, "LakesideStores", DateSerial(2017, 3, 1));
  ASSERT_TRUE(look->CompanyRead());
  RegisterProgramScreens();
  test_support::RealBoxesChosenFile real;
  std::optional<test_support::ScopedDialogsAndFolder> restore;
  restore.emplace(&real);
  g.LayerPricingMethod = DualCustom;
  ASSERT_TRUE(WriteCompanySetup().ok);
  const fs::path folder = fs::path(g.DiskDriveDefault);
  const String lastLine = ReadTextLines((folder / "inputs1_31_2017.prn").string())[6];
  ASSERT_EQ(lastLine.substr(0, 4), "3   ");

  BoxAnswers boxes(dir);
  for (const bool fileGone : {false, true}) {
    SCOPED_TRACE(fileGone ? "the period's own file gone" : "the period's own file as the close wrote it");
    boxes.Name(fileGone ? "close-again" : "close");
    g.QuietMode = 1;
    ClosePeriod();
    ASSERT_EQ(g.ErrorFlag, 0);
    ASSERT_EQ(Trim(g.PeriodName(g.PeriodsClosed)), "1/31/2017");
    if (fileGone) fs::remove(folder / "act1_17.prn");
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    const std::string name = fileGone ? "unclose-file-gone" : "unclose";
    boxes.Name(name);
    QTest::mouseClick(menu->Command10, Qt::LeftButton, Qt::NoModifier, menu->Command10->rect().center());
    test_support::RunUntilIdle();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(Trim(g.PeriodName(g.PeriodsClosed)), "1/31/2016");
    const std::vector<String> rebuilt = ReadTextLines((folder / "act1_17.prn").string());
    ASSERT_GE(rebuilt.size(), 7u);
    const String said = boxes.seen[1];
    if (fileGone) {
      EXPECT_EQ(Trim(rebuilt[6].substr(35, 12)), "1.");
      EXPECT_NE(said.find("could not be given back"), std::string::npos) << said;
      EXPECT_NE(said.find("Pool 3 - "), std::string::npos) << said;
    } else {
      EXPECT_EQ(rebuilt[6], lastLine);
      EXPECT_EQ(said.find("could not be given back"), std::string::npos) << said;
    }
    EXPECT_TRUE(look->Shot(name + "-after.png"));
  }
  restore.reset();
  look.reset();
  CloseProblemLog();
}

}  // namespace
}  // namespace tw
