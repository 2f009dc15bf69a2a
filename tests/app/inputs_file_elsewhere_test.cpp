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
#include "tests/support/kept_folder_line.h"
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

  // Screen 3 opened from the main menu `menu`, its load dialog answered with the file it
  // proposes; what is asked from then on is kept alone.
  frmScreen3* OpenScreen3(frmMAIN* menu) {
    dialogs_.answers = {""};
    dialogs_.fileDialogs.clear();
    dialogs_.boxes.clear();
    menu->Command11_Click();
    return Forms::Find<frmScreen3>();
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


// Harbor's period inputs saved with Save File As into d1, a folder outside the company, and
// the program started again. The same folder loads and saves as before. Another folder a
// colleague put at d1's name (d1 renamed aside), holding an inputs file of the same name
// with her own figures, is none of the company's: Screen 3's load says so and which file
// its dialog proposes instead, her figures are not shown, a save into d1 is refused naming
// it, and the main menu's Close refuses naming it; no file of either folder, nor the setup
// file, changes.
TEST_F(InputsFileElsewhereTest, AnOutsideFolderSwappedBeforeARestartIsToldAndNeitherReadNorWritten) {
  const struct Case {
    const char* name;
    bool swapped;
  } cases[] = {{"the same folder", false}, {"another folder at its name", true}};
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = (root_ / ("data/h" + std::to_string(++copies))).string() + "/";
    const fs::path shared = root_ / ("shared/h" + std::to_string(copies));
    const fs::path d1 = shared / "d1";
    fs::create_directories(folder);
    fs::create_directories(d1);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", folder, fs::copy_options::recursive);
    const String own = folder + "inputs12_31_2016.prn";
    const String outside = (d1 / "inputs12_31_2016.prn").string();

    // Screen 3 on the file it proposes, pool 1's FIFO typed, saved as d1's file; left.
    frmMAIN* menu = Start(folder);
    ASSERT_NE(menu, nullptr);
    frmScreen3* screen = OpenScreen3(menu);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Book().NumberRC(screen->Session().layout.PoolRow(1), 4), 1745200);
    TypePool1Fifo(screen, "1800000");
    dialogs_.answers = {outside};
    screen->Save_File_As_Click();
    screen->Command4_Click();
    QApplication::processEvents();
    ASSERT_EQ(Forms::Find<frmScreen3>(), nullptr);
    const std::string saved = ReadFileBytes(outside);
    ASSERT_NE(saved.find("\r\n1   1,800,000."), std::string::npos) << saved;
    ASSERT_NE(ReadFileBytes(folder + "coinfow.dat").find("\r\n" + test_support::KeptFolderLine(d1)), std::string::npos);

    if (!c.swapped) {
      // Started again: the file saved is proposed, read and saved as before.
      menu = Start(folder);
      ASSERT_NE(menu, nullptr);
      screen = OpenScreen3(menu);
      ASSERT_NE(screen, nullptr);
      EXPECT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes.front();
      ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
      EXPECT_EQ(dialogs_.fileDialogs[0].fileName, outside);
      EXPECT_EQ(screen->Book().NumberRC(screen->Session().layout.PoolRow(1), 4), 1800000);
      TypePool1Fifo(screen, "1900000");
      screen->Save_File_Click();
      screen->Command4_Click();
      QApplication::processEvents();
      EXPECT_TRUE(dialogs_.boxes.empty()) << dialogs_.boxes.front();
      EXPECT_NE(ReadFileBytes(outside).find("\r\n1   1,900,000."), std::string::npos) << ReadFileBytes(outside);
      EXPECT_EQ(g.CurrentInputsFile, outside);
      continue;
    }

    // A colleague renames d1 aside and puts a folder of hers at its name, holding her own
    // inputs file of that name (pool 1: 2,222,222).
    fs::rename(d1, shared / "d1.aside");
    fs::create_directories(shared / "hers");
    std::string hers = ReadFileBytes(own);
    ASSERT_NE(hers.find("1,745,200"), std::string::npos);
    hers.replace(hers.find("1,745,200"), 9, "2,222,222");
    test_support::WriteTextFile(shared / "hers" / "inputs12_31_2016.prn", hers);
    fs::rename(shared / "hers", d1);
    const auto herFolder = test_support::FolderSnapshot(d1);
    const auto asideFolder = test_support::FolderSnapshot(shared / "d1.aside");
    const auto companyFolder = test_support::FolderSnapshot(folder);

    // Started again: the load says the folder is another and proposes the company's own file.
    menu = Start(folder);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(g.CurrentInputsFile, outside);
    screen = OpenScreen3(menu);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_NE(dialogs_.boxes[0].find("The LIFO inputs file " + outside + ", the company's current inputs file, is not "
                                     "read: the folder " + d1.string() + " is not the folder"),
              String::npos)
        << dialogs_.boxes[0];
    EXPECT_NE(dialogs_.boxes[0].find("The load dialog proposes " + own + " instead"), String::npos)
        << dialogs_.boxes[0];
    ASSERT_EQ(dialogs_.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs_.fileDialogs[0].fileName, own);
    EXPECT_EQ(screen->Book().NumberRC(screen->Session().layout.PoolRow(1), 4), 1745200);  // not her 2,222,222

    // Every save into d1 is refused, naming it.
    TypePool1Fifo(screen, "1950000");
    const struct Save {
      const char* name;
      void (frmScreen3::*click)();
    } saves[] = {{"Save File As", &frmScreen3::Save_File_As_Click}, {"Exit and Save", &frmScreen3::Command5_Click}};
    for (const Save& s : saves) {
      SCOPED_TRACE(s.name);
      dialogs_.boxes.clear();
      dialogs_.answers = {outside};
      (screen->*s.click)();
      QApplication::processEvents();
      ASSERT_EQ(Forms::Find<frmScreen3>(), screen);  // the screen stays, with its entry
      ASSERT_EQ(dialogs_.boxes.size(), 1u);
      EXPECT_NE(dialogs_.boxes[0].find("The LIFO inputs file " + outside + " was not saved: the folder " +
                                       d1.string() + " is not the folder"),
                String::npos)
          << dialogs_.boxes[0];
    }
    screen->Command4_Click();  // Exit and Don't Save, answered Yes
    QApplication::processEvents();
    ASSERT_EQ(Forms::Find<frmScreen3>(), nullptr);
    EXPECT_EQ(g.CurrentInputsFile, outside);

    // The main menu's Close names d1 and closes nothing.
    const Integer closed = g.PeriodsClosed;
    dialogs_.boxes.clear();
    menu->Command9_Click();
    EXPECT_EQ(g.PeriodsClosed, closed);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_NE(dialogs_.boxes[0].find("The LIFO inputs file " + outside + " cannot be read: the folder " +
                                     d1.string() + " is not the folder"),
              String::npos)
        << dialogs_.boxes[0];

    EXPECT_EQ(test_support::FolderSnapshot(d1), herFolder);
    EXPECT_EQ(test_support::FolderSnapshot(shared / "d1.aside"), asideFolder);
    EXPECT_EQ(ReadFileBytes((shared / "d1.aside" / "inputs12_31_2016.prn").string()), saved);
    EXPECT_EQ(test_support::FolderSnapshot(folder), companyFolder);
  }
}

}  // namespace
}  // namespace tw
