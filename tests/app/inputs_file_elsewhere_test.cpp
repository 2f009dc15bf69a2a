// The period's inputs file kept in a folder outside the company, chosen on Screen 3, pool 1's
// FIFO typed and saved: the file saved is the company's current inputs file from then on,
// after the program is started again too. Screen 3 opens on it and shows the entry, and the
// main menu's Close names it and books the entry, whichever door chose the file and
// whichever command saved it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "input/logic/screen3_calc.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Answers each file dialog with the next answer ("" takes the file the dialog proposes, in
// the folder it starts in) and every box with its first button; keeps what was asked.
class UserDialogs : public DialogService {
 public:
  std::deque<String> answers;
  std::vector<FileDialogRequest> fileDialogs;
  std::vector<String> boxes;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    fileDialogs.push_back(request);
    if (answers.empty()) return FileDialogResult::Cancelled();
    String answer = answers.front();
    answers.pop_front();
    if (answer.empty()) {
      answer = request.fileName.find_first_of("\\/") != String::npos ? request.fileName
                                                                     : JoinPath(request.initialDir, request.fileName);
    }
    return FileDialogResult::Chosen(answer);
  }
};

class InputsFileElsewhereTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    restore_.emplace(&dialogs_);
    frame_->show();
  }
  void TearDown() override {
    restore_.reset();
    ProgramScreensTest::TearDown();
  }

  // The program started on the company in `folder`: its setup file read as the company
  // selection reads it, and the main menu shown.
  frmMAIN* Start(const std::string& folder) {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetSharedState();
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.WherePath = g.DiskDriveDefault = g.OrigDiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    EXPECT_TRUE(ReadCompanySetup().ok);
    return Forms::Show<frmMAIN>();
  }

  // Pool 1's FIFO typed into Screen 3's cell and ended with Enter, as the keyboard does.
  static void TypePool1Fifo(frmScreen3* screen, const char* text) {
    GridView& view = *screen->Grid();
    view.Book().PlaceActiveCell(screen->Session().layout.PoolRow(1), 4);
    view.Sync();
    QTest::keyClicks(&view, QString::fromLatin1(text));
    QTest::keyClick(&view, Qt::Key_Return);
    QApplication::processEvents();
  }

  UserDialogs dialogs_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
};

TEST_F(InputsFileElsewhereTest, TheInputsFileSavedIsTheOneOpenedAndClosedAfterARestart) {
  enum class Door { kWhenScreen3Opens, kLoadDifferentFile };
  enum class Save { kSaveFile, kSaveFileAs, kExitAndSave };
  const struct Case {
    const char* name;
    Door door;
    Save save;
    const char* saved;  // the file of the shared folder the save writes
  } cases[] = {
      {"chosen when Screen 3 opens, Save File", Door::kWhenScreen3Opens, Save::kSaveFile, "v.prn"},
      {"chosen when Screen 3 opens, Save File As", Door::kWhenScreen3Opens, Save::kSaveFileAs, "w.prn"},
      {"chosen when Screen 3 opens, Exit and Save", Door::kWhenScreen3Opens, Save::kExitAndSave, "v.prn"},
      {"Load Different File, Save File", Door::kLoadDifferentFile, Save::kSaveFile, "v.prn"},
  };
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = (root_ / ("data/c" + std::to_string(++copies))).string() + "/";
    const fs::path shared = root_ / ("shared/c" + std::to_string(copies));
    fs::create_directories(folder);
    fs::create_directories(shared);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder, fs::copy_options::recursive);
    // The period's inputs kept in the shared folder: the company's own figures (pool 1's
    // FIFO 3,012,700).
    fs::copy_file(folder + "inputs1_31_2017.prn", shared / "v.prn");
    const String chosen = (shared / "v.prn").string();
    const String saved = (shared / c.saved).string();

    frmMAIN* menu = Start(folder);
    ASSERT_NE(menu, nullptr);
    dialogs_.answers = c.door == Door::kWhenScreen3Opens ? std::deque<String>{chosen} : std::deque<String>{""};
    menu->Command11_Click();
    frmScreen3* screen = Forms::Find<frmScreen3>();
    ASSERT_NE(screen, nullptr);
    if (c.door == Door::kLoadDifferentFile) {
      dialogs_.answers = {chosen};
      screen->Command1_Click();
      screen = Forms::Find<frmScreen3>();
      ASSERT_NE(screen, nullptr);
    }
    ASSERT_EQ(screen->Book().NumberRC(screen->Session().layout.PoolRow(1), 4), 3012700);
    TypePool1Fifo(screen, "3100000");
    switch (c.save) {
      case Save::kSaveFile:
        screen->Save_File_Click();
        break;
      case Save::kSaveFileAs:
        dialogs_.answers = {saved};
        screen->Save_File_As_Click();
        break;
      case Save::kExitAndSave:
        dialogs_.answers = {""};  // the file proposed: the one chosen
        screen->Command5_Click();
        break;
    }
    QApplication::processEvents();
    if (frmScreen3* open = Forms::Find<frmScreen3>()) open->Command4_Click();  // nothing left to save
    QApplication::processEvents();
    ASSERT_EQ(Forms::Find<frmScreen3>(), nullptr);
    EXPECT_NE(ReadFileBytes(saved).find("\r\n1   3,100,000."), std::string::npos) << ReadFileBytes(saved);

    // Started again: Screen 3 proposes the file saved and shows the entry.
    menu = Start(folder);
    ASSERT_NE(menu, nullptr);
    dialogs_.answers = {""};
    dialogs_.fileDialogs.clear();
    menu->Command11_Click();
    screen = Forms::Find<frmScreen3>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs_.fileDialogs[0].fileName, saved);
    EXPECT_EQ(screen->Book().NumberRC(screen->Session().layout.PoolRow(1), 4), 3100000);
    screen->Command4_Click();
    QApplication::processEvents();

    // The main menu's Close names the file saved and books the entry.
    const Integer before = g.PeriodsClosed;
    dialogs_.boxes.clear();
    menu->Command9_Click();
    ASSERT_EQ(g.PeriodsClosed, before + 1);
    ASSERT_FALSE(dialogs_.boxes.empty());
    EXPECT_NE(dialogs_.boxes[0].find(saved + " LIFO inputs file."), String::npos) << dialogs_.boxes[0];
    g.CurrentPool = 1;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_EQ(g.CurrentYearCost(g.PeriodsClosed), 3100000);
  }
}

}  // namespace
}  // namespace tw
