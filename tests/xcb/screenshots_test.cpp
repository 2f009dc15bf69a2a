// Pictures of what a new user sees, for looking at by eye: the main menu of a company just
// set up, Screen 3 refusing an entry, and a help page. Taken under the real X server only
// when TW_SHOTS_DIR names the folder to write them to; otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/screen_registry.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/layer_history.h"
#include "core/files/synthetic_company.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "input/input_screens.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "shell/batch/frmFlem.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/test_company.h"
#include "tests/support/screen_test_end.h"
#include "tests/support/test_files.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

class ShotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    shots_ = dir;
    std::filesystem::create_directories(shots_);
    ResetSharedState();
    ClearMenuTargets();
    root_ = test_support::FreshTempFolder("tw_shots_", {"prog", "NEWCO"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");
    g.HoldSysInfoProg = (root_ / "prog").string();
    test_support::CaptureFileMessages(messages_);
    RegisterProgramScreens();  // the buttons as the program enables them
    frame_ = std::make_unique<MDIForm1>();
    frame_->resize(1200, 860);
    frame_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override { test_support::EndScreenTest(frame_, savedCwd_, root_); }
  void Save(QWidget* w, const char* name) {
    QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(QString::fromStdString((shots_ / name).string())));
  }
  String Folder() const { return (root_ / "NEWCO").string() + "/"; }
  // What a user meets running the batch's calculation with its workbook loaded: every
  // question answered Yes (OK), and the summary pictured as `picture` as it shows.
  struct BatchRunSeen {
    std::vector<String> titles;  // of every box, in turn
    String summary;
    QRect okOnScreen;  // the summary's OK button, in screen coordinates
  };
  BatchRunSeen RunBatchPicturingItsSummary(frmFlem& batch, const char* picture) {
    BatchRunSeen seen;
    const std::filesystem::path file = shots_ / picture;
    std::function<void()> answer = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        QTimer::singleShot(20, answer);
        return;
      }
      seen.titles.push_back(FromQString(box->windowTitle()));
      if (box->windowTitle() == QStringLiteral("BATCH RUN SUMMARY")) {
        QApplication::processEvents();
        QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file.string()));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) seen.okOnScreen = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        seen.summary = FromQString(box->text());
        box->accept();
        return;
      }
      box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click() : box->accept();
      QTimer::singleShot(20, answer);
    };
    QTimer::singleShot(0, answer);
    batch.Command7_Click();
    return seen;
  }
  // Company Setup for a new company in Folder(), as the company list opens it.
  FrmCoInfoA* ShowNewCompanySetup() {
    g.DiskDriveDefault = Folder();
    g.WherePath = Folder();
    g.CompanyName.clear();
    g.PeriodsClosed = 0;
    ShowCompanySetupForNewCompany();
    return Forms::Find<FrmCoInfoA>();
  }
  // The company `shape` with the inputs file current.prn of `inputs`, opened on Screen 3 as
  // the user loads it; nullptr when the screen did not open.
  frmScreen3* OpenScreen3On(const test_support::CompanyShape& shape,
                            const std::map<int, test_support::PoolInput>& inputs) {
    if (!test_support::WriteCompanyFolder(Folder(), shape).ok) return nullptr;
    g.ResizePoolInputArrays(g.PoolCount);
    if (!test_support::WriteInputsFile("current.prn", inputs, 1).ok) return nullptr;
    g.DataModified = 0;
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
    return ShowScreen3();
  }

  std::filesystem::path shots_, root_, savedCwd_;
  std::unique_ptr<MDIForm1> frame_;
  std::vector<String> messages_;
};

TEST_F(ShotsTest, NewCompanyMainMenu) {
  ScriptedDialogs dialogs;
  FrmCoInfoA* setup = ShowNewCompanySetup();
  ASSERT_NE(setup, nullptr);
  setup->CiInf60->setText(QStringLiteral("Road Test Supply"));
  setup->CiInf61->setText(QStringLiteral("1"));
  setup->CiInf61_LostFocus();
  WorkbookGrid& sheets = setup->Book();
  ASSERT_TRUE(sheets.UserEdit(1, 1, "Hardware"));
  ASSERT_TRUE(sheets.UserEdit(2, 1, "OUTDOOR POWER EQUIPMENT"));
  setup->Command3_Click();
  ASSERT_TRUE(sheets.UserEdit(1, 1, "12/31/2023"));
  ASSERT_TRUE(sheets.UserEdit(2, 1, "12/31/2024"));
  sheets.UserDoubleClick(1, 2);
  sheets.UserDoubleClick(1, 3);
  setup->cmdContinuea_Click();
  ASSERT_NE(Forms::Find<frmMAIN>(), nullptr);
  Save(frame_.get(), "new-company-main-menu.png");
}

// A new company's number of periods closed typed "1e1" and the field left with Tab: the
// setup file's rule refuses it, naming the entry, and the field keeps the focus.
TEST_F(ShotsTest, NewCompanyPeriodsClosedTypedWithAnExponent) {
  FrmCoInfoA* setup = nullptr;
  {
    ScriptedDialogs dialogs;
    setup = ShowNewCompanySetup();
  }
  ASSERT_NE(setup, nullptr);
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  setup->CiInf60->setText(QStringLiteral("Road Test Supply"));
  frame_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
  setup->CiInf61->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(setup->CiInf61, QStringLiteral("1e1"));
  Save(frame_.get(), "setup-periods-closed-typed.png");
  const std::filesystem::path picture = shots_ / "setup-periods-closed-refused.png";
  bool shown = false;
  QTimer::singleShot(0, [picture, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
    shown = box != nullptr;
    if (box) box->accept();
  });
  QTest::keyClick(setup->CiInf61, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_EQ(g.PeriodsClosed, 0);
  Save(frame_.get(), "setup-periods-closed-after.png");
  // The field the window gives the focus back to (Xvfb has no window manager to activate it again).
  EXPECT_EQ(setup->window()->focusWidget(), setup->CiInf61);
}

// A company another user's interrupted close holds: the main menu and a report say so on
// their face, and the close and unclose are unavailable.
TEST_F(ShotsTest, LookOnlyMainMenuAndReport) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's journal needs the tests to run as root";
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), root_ / "NEWCO" / entry.path().filename());
  }
  const auto journal = root_ / "NEWCO" / kTransactionJournalName;
  test_support::WriteTextFile(journal, "Tarnwick company transaction\r\ncommitted:0\r\n"
                                       "file:bhist.dat|bhist.dat.twbak\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n");
  ASSERT_EQ(::chown(journal.c_str(), 4242, 4300), 0);
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  ASSERT_TRUE(ReadCompanySetup().ok);
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  Save(frame_.get(), "look-only-main-menu.png");
  menu->Command1->click();  // Report 18
  Save(frame_.get(), "look-only-report-18.png");
}

// The Yes/No question an opening asked, and whether No was its default button.
struct YesNoAsked {
  String text;
  bool noByDefault = false;
};

// Opens the company of g.DiskDriveDefault through the real message boxes: the first Yes/No
// question is pictured to `picture`, kept in `asked` and answered Yes.
FileResult OpenAnsweringTheQuestionYes(const std::filesystem::path& picture, YesNoAsked& asked) {
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      QTimer::singleShot(20, answer);
      return;
    }
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
    asked.text = FromQString(box->text());
    asked.noByDefault = box->defaultButton() == box->button(QMessageBox::No);
    box->button(QMessageBox::Yes)->click();
  };
  QTimer::singleShot(0, answer);
  return ReadCompanySetup();
}

// A save of the inputs file into a folder removed since was killed: the opening asks, on the
// real box, whether to finish the change without that file, naming both ways out (No the
// default). Yes finishes it: the journal and the setup's copy go, and the user is told what
// the file should hold.
TEST_F(ShotsTest, AChangeWhoseFolderIsGoneAsksForTheWayOut) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), root_ / "NEWCO" / entry.path().filename());
  }
  const auto company = root_ / "NEWCO";
  const String gone = (root_ / "gone" / "v.prn").string();
  test_support::WriteTextFile(company / "coinfow.dat.twbak", ReadFileBytes((company / "coinfow.dat").string()));
  test_support::WriteTextFile(company / kTransactionJournalName,
                              "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n"
                              "file:" + gone + "|" + gone + ".twbak|0123456789abcdef|640:0123456789abcdef|"
                              "654:0123456789abcdef|1:2\r\n");
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  YesNoAsked asked;
  const FileResult opened = OpenAnsweringTheQuestionYes(shots_ / "finish-without-a-folder.png", asked);
  EXPECT_TRUE(opened.ok) << opened.message;
  EXPECT_NE(asked.text.find("If it cannot come back"), String::npos) << asked.text;
  EXPECT_NE(asked.text.find("Finish the change without those files now?"), String::npos) << asked.text;
  EXPECT_TRUE(asked.noByDefault);
  EXPECT_FALSE(std::filesystem::exists(company / kTransactionJournalName));
  EXPECT_FALSE(std::filesystem::exists(company / "coinfow.dat.twbak"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find(gone + " should hold what it held before the change"), String::npos) << messages_[0];
}

// A copy of the setup left by a change whose journal was removed by hand: the opening names
// it and asks whether to remove it (No the default, which leaves it); Yes removes it.
TEST_F(ShotsTest, ACopyNoJournalNamesIsAskedAbout) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), root_ / "NEWCO" / entry.path().filename());
  }
  const auto copy = root_ / "NEWCO" / "coinfow.dat.twbak";
  test_support::WriteTextFile(copy, "the setup as it was before a change\r\n");
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  YesNoAsked asked;
  EXPECT_TRUE(OpenAnsweringTheQuestionYes(shots_ / "copy-no-journal-names.png", asked).ok);
  EXPECT_NE(asked.text.find(copy.string()), String::npos) << asked.text;
  EXPECT_NE(asked.text.find("Remove these copies now?"), String::npos) << asked.text;
  EXPECT_TRUE(asked.noByDefault);
  EXPECT_FALSE(std::filesystem::exists(copy));
}

// A save of an inputs file kept outside the company folder left its copy of the file as it was
// beside it, and the change's journal was then removed by hand: the opening names the copy,
// what it holds against the file now and the way to put it back, and asks whether to remove
// it (No the default); Yes removes the copy and nothing else.
TEST_F(ShotsTest, ACopyBesideAnInputsFileElsewhereIsAskedAbout) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "LakesideStores";
  const auto company = root_ / "NEWCO";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), company / entry.path().filename());
  }
  const auto elsewhere = root_ / "inputs";
  std::filesystem::create_directories(elsewhere);
  const std::string now = ReadFileBytes((company / "inputs1_31_2017.prn").string());
  test_support::WriteTextFile(elsewhere / "v.prn", now);
  // The copy as a save makes it: its title line names the company folder it was made for.
  const auto copy = elsewhere / "v.prn.twbak";
  test_support::WriteTextFile(copy, "Tarnwick copy 0123456789abcdef for the company folder " +
                                        FolderIdentity(company.string()) + "\r\n" + now.substr(0, now.size() / 2));
  std::string setup = ReadFileBytes((company / "coinfow.dat").string());
  const std::string key = "LAST CURRENT DATA FILE SAVED:     ";
  const auto at = setup.find(key);
  ASSERT_NE(at, std::string::npos);
  setup = setup.substr(0, at + key.size()) + (elsewhere / "v.prn").string() + setup.substr(setup.find("\r\n", at));
  test_support::WriteTextFile(company / "coinfow.dat", setup);
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  YesNoAsked asked;
  EXPECT_TRUE(OpenAnsweringTheQuestionYes(shots_ / "copy-beside-inputs-elsewhere.png", asked).ok);
  EXPECT_NE(asked.text.find(copy.string() + ", the copy of v.prn as it was before that change"), String::npos)
      << asked.text;
  EXPECT_NE(asked.text.find("Remove these copies now?"), String::npos) << asked.text;
  EXPECT_TRUE(asked.noByDefault);
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_EQ(ReadFileBytes((elsewhere / "v.prn").string()), now);
}

TEST_F(ShotsTest, ScreenThreeRefusesAnEntry) {
  test_support::CompanyShape shape;
  shape.labels = {"12/31/2023", "12/31/2024"};
  shape.pools = {{"Hardware", 1, 100000}, {"OUTDOOR POWER EQUIPMENT", 1, 50000}};
  frmScreen3* s = OpenScreen3On(shape, {{1, {110000, 1.05, 1}}, {2, {48000, 1.02, 1}}});
  ASSERT_NE(s, nullptr);
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  GridView* view = s->Grid();
  view->Sync();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(7, 6).center());
  QTest::keyClicks(view, QStringLiteral("abc"));
  const std::filesystem::path picture = shots_ / "screen3-refused-entry.png";
  QTimer::singleShot(0, [picture] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
    if (box) box->accept();
  });
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_TRUE(std::filesystem::exists(picture));
}

// Screen 3 opened on an inputs file holding an index no price index takes: the file is
// refused, naming the file, the line, the pool and the field.
TEST_F(ShotsTest, ScreenThreeRefusesAnInputsFileWithAnIndexOutOfRange) {
  test_support::CompanyShape shape;
  shape.labels = {"12/31/2023", "12/31/2024"};
  shape.pools = {{"Hardware", 1, 100000}, {"OUTDOOR POWER EQUIPMENT", 1, 50000}};
  ASSERT_TRUE(test_support::WriteCompanyFolder(Folder(), shape).ok);
  g.ResizePoolInputArrays(g.PoolCount);
  ASSERT_TRUE(test_support::WriteInputsFile("current.prn", {{1, {110000, 1.05, 1}}, {2, {48000, 99, 1}}}, 1).ok);
  g.DataModified = 1;  // the current file is loaded without asking for one
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  const std::filesystem::path picture = shots_ / "screen3-inputs-file-refused.png";
  String shown;
  QTimer::singleShot(0, [picture, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QApplication::processEvents();
    QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
    if (box) {
      shown = box->text().toStdString();
      box->accept();
    }
  });
  test_support::ReleaseFileMessages();  // the program's own message box
  (void)ShowScreen3();
  test_support::CaptureFileMessages(messages_);
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_NE(shown.find("line 6 has the current index 99. for pool 2 (OUTDOOR POWER EQUIPMENT)"), std::string::npos) << shown;
}

// Screen 3 driven by keys: an index typed at a row's end and Tab (the cursor goes on to the
// next pool's FIFO), an index out of range refused by name, a two-value row pasted at the
// FIFO refused whole (its index would fall on the locked last-year index), Enter at the
// last pool (on to the first pool's index).
TEST_F(ShotsTest, ScreenThreeKeysAndPaste) {
  test_support::CompanyShape shape;
  shape.labels = {"12/31/2023", "12/31/2024"};
  shape.pools = {{"Hardware", 1, 100000}, {"OUTDOOR POWER EQUIPMENT", 1, 50000}, {"PLUMBING", 1, 70000}};
  frmScreen3* s = OpenScreen3On(shape, {{1, {110000, 1.05, 1}}, {2, {48000, 1.02, 1}},
                                        {3, {72000, 1.01, 1}}});
  ASSERT_NE(s, nullptr);
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  GridView* view = s->Grid();
  view->Sync();
  auto shootBox = [](const std::filesystem::path& picture) {
    QTimer::singleShot(0, [picture] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QApplication::processEvents();
      QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
      if (box) box->accept();
    });
  };
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(7, 6).center());
  QTest::keyClicks(view, QStringLiteral("1.04"));
  QTest::keyClick(view, Qt::Key_Tab);
  Save(frame_.get(), "screen3-tab-at-row-end.png");
  QTest::keyClick(view, Qt::Key_Tab);
  QTest::keyClicks(view, QStringLiteral("-1000"));
  shootBox(shots_ / "screen3-index-refused.png");
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Escape);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(7, 4).center());
  CurrentGridClipboard().SetText("820400\t1.03");
  shootBox(shots_ / "screen3-paste-refused.png");
  s->Paste_Click();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(11, 4).center());
  QTest::keyClicks(view, QStringLiteral("75000"));
  QTest::keyClick(view, Qt::Key_Return);
  Save(frame_.get(), "screen3-enter-at-last-pool.png");
  Long r = 0, c = 0;
  s->Book().ReadActiveCell(r, c);
  EXPECT_EQ(r, 7);
  EXPECT_EQ(c, 6);
}

// Screen 3 with every provision row shown (each labelled, none shaded as the input cells),
// dual index, after an index of 1.05 and then a FIFO of 0 were typed for the first pool: its
// index cell keeps 1.05 and the note under the totals says the pool is calculated at 1.
TEST_F(ShotsTest, ScreenThreeProvisionRowsAndAFifoOfZero) {
  test_support::CompanyShape shape;
  shape.method = DualIndex;
  shape.labels = {"12/31/2023", "12/31/2024"};
  shape.pools = {{"Hardware", 1, 100000}, {"OUTDOOR POWER EQUIPMENT", 1, 50000}, {"PLUMBING", 1, 70000}};
  frmScreen3* s = OpenScreen3On(shape, {{1, {110000, 1.0, 1.01}}, {2, {48000, 1.02, 1.01}},
                                        {3, {72000, 1.01, 1.02}}});
  ASSERT_NE(s, nullptr);
  WorkbookGrid& book = s->Book();
  ASSERT_TRUE(book.UserEdit(7, 6, "1.05"));
  ASSERT_TRUE(book.UserEdit(7, 4, "0"));
  s->ShowAllPools_Click();
  s->Grid()->Sync();
  Save(frame_.get(), "screen3-provision-rows-fifo-zero.png");
  EXPECT_EQ(book.NumberRC(7, 6), 1.05);
}

// HarborHardware's inputs file written without pool numbers, pool 2's line a FIFO of 0
// alone in its first columns and its index at column 24: Screen 3 shows each pool at its own
// line (pool 2 sold out, pools 3 to 5 at their own FIFO), with no note of a pool without a
// line.
TEST_F(ShotsTest, ScreenThreeReadsAnInputsFileWithoutPoolNumbers) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), root_ / "NEWCO" / entry.path().filename());
  }
  test_support::WriteTextFile(root_ / "NEWCO" / "unnumbered.prn",
                              "File named unnumbered.prn containing LIFO input data\r\n\r\n"
                              "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n"
                              "1,745,200.             1.022\r\n"
                              "0                      1.024\r\n"
                              "1,222,600.             1.02\r\n"
                              "380,250.               1.018\r\n"
                              "270,100.               1.021\r\n");
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.CurrentInputsFile = "unnumbered.prn";
  g.DataModified = 1;  // the current file is loaded without asking for one
  ScriptedDialogs dialogs;
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  s->Grid()->Sync();
  Save(frame_.get(), "screen3-unnumbered-file-pool2-zero.png");
  const Screen3Layout& L = s->Session().layout;
  const double fifo[] = {1745200, 0, 1222600, 380250, 270100};
  for (Integer p = 1; p <= 5; ++p) EXPECT_EQ(s->Book().NumberRC(L.PoolRow(p), 4), fifo[p - 1]) << p;
}

// HarborHardware with pool 4 taken out of the company setup, its shipped inputs file still
// holding pool 4's line: Screen 3 shows pools 1, 2, 3 and 5, and the note under the totals
// names the line it does not show.
TEST_F(ShotsTest, ScreenThreeNamesALineOfAPoolTakenOutOfTheSetup) {
  const auto from = std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware";
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    std::filesystem::copy_file(entry.path(), root_ / "NEWCO" / entry.path().filename());
  }
  g.DiskDriveDefault = Folder();
  g.WherePath = Folder();
  g.HoldGetCoinfoWhereFrom = "shots";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.PoolName(4) = "";
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.DataModified = 1;  // the current file is loaded without asking for one
  ScriptedDialogs dialogs;
  frmScreen3* s = ShowScreen3();
  ASSERT_NE(s, nullptr);
  s->Grid()->Sync();
  Save(frame_.get(), "screen3-line-of-a-pool-not-in-the-setup.png");
  const Screen3Layout& L = s->Session().layout;
  EXPECT_EQ(L.pools, (std::vector<Integer>{1, 2, 3, 5}));
  String notes;
  for (Long r = L.T + 1; r <= s->Book().MaxRow(); ++r) notes += s->Book().TextRC(r, 2) + " ";
  EXPECT_NE(notes.find("pool 4 (FIFO 380,250), which the company setup does not name"), String::npos) << notes;
}

// The batch's summary after a calculate-and-close run with a problem in twelve companies (an
// inputs file that cannot be read): no box stops the run, and the summary, every company and
// its problem listed, fits the screen with its OK button on it; the list scrolls.
TEST_F(ShotsTest, BatchSummaryOfARunWithManyProblems) {
  const std::filesystem::path data = root_ / "DATA";
  std::vector<String> folders;
  for (int i = 1; i <= 13; ++i) {
    const std::filesystem::path folder = data / ("DIVISION" + std::to_string(100 + i));
    std::filesystem::create_directories(folder);
    SyntheticCompanyShape shape;
    shape.folder = folder.string();
    shape.name = "DIVISION " + std::to_string(100 + i) + " SUPPLY CO";
    shape.pools = 3;
    shape.firstYear = 2009;
    ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
    if (i <= 12)
      test_support::WriteTextFile(folder / "synthetic.prn",
                                  "Data fields included in file:Pool number,FIFO,Current index\r\n\r\n"
                                  "1   10,000.   1.03\r\n2   20,000.   1.03   0.56\r\n");
    folders.push_back(folder.string());
  }
  for (Integer i = 0; i <= kMaxFoundCompanies; ++i) g.HoldFoundPath(i).clear();
  for (size_t i = 0; i < folders.size(); ++i) g.HoldFoundPath(static_cast<Integer>(i)) = folders[i];
  g.HoldSysInfoData = data.string();
  WorkbookGrid book;
  book.SetTextRC(3, 1, "Folder");
  Long row = 4;
  for (int i = 101; i <= 113; ++i) {
    const String suffix = "DIVISION" + std::to_string(i);
    for (int pool = 1; pool <= 3; ++pool) {
      book.SetTextRC(row, 1, suffix);
      book.SetNumberRC(row, 2, pool);
      book.SetNumberRC(row, 3, 11000.0 * pool);
      book.SetNumberRC(row, 4, 1.03);
      ++row;
    }
  }
  const String workbook = (data / "batch.xlsx").string();
  WriteWorkbook(book, workbook);

  frmFlem* f = ShowMultiFolderBatch();
  ASSERT_NE(f, nullptr);
  f->Command4_Click();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("LOAD EXCEL FILE CONTAINING ALL LIFO INPUT DATA", workbook);
    f->Command1_Click();
  }
  test_support::ReleaseFileMessages();  // the program shows the file messages in boxes
  SetFileMessageSink([](const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); });
  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  const QRect screen = QApplication::primaryScreen()->geometry();
  const BatchRunSeen seen = RunBatchPicturingItsSummary(*f, "batch-summary-many-problems.png");
  const std::vector<String>& titles = seen.titles;
  const QRect& okOnScreen = seen.okOnScreen;
  const String& summary = seen.summary;
  SetFileMessageSink(nullptr);
  test_support::CaptureFileMessages(messages_);
  EXPECT_EQ(titles, (std::vector<String>{"CALCULATE AND CLOSE YEAR-ENDS", "BATCH RUN SUMMARY"}));
  EXPECT_TRUE(std::filesystem::exists(shots_ / "batch-summary-many-problems.png"));
  EXPECT_TRUE(screen.contains(okOnScreen)) << okOnScreen.y() << "+" << okOnScreen.height() << " on " << screen.height();
  EXPECT_NE(summary.find("1 closed, 12 failed; 36 rows of the batch workbook not used."), String::npos) << summary;
  EXPECT_NE(summary.find("where its list of data fields names 3"), String::npos) << summary;
}

// The batch window on a screen of 1024x768 (the main window filling it, as the program opens
// it): the window opens with every edge on the screen, also once the job shows the grid. A
// pool's index cell holding -0.03 under a percent format shows "(3%)" and is closed at the
// index 0.97, as "(3%)" typed; the summary names the rows no company took.
TEST_F(ShotsTest, BatchWindowOnTheScreenWithAPercentCell) {
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  frame_->setGeometry(screen);
  QApplication::processEvents();
  const std::filesystem::path data = root_ / "DATA";
  const std::filesystem::path folder = data / "DIVISION101";
  std::filesystem::create_directories(folder);
  SyntheticCompanyShape shape;
  shape.folder = folder.string();
  shape.name = "DIVISION 101 SUPPLY CO";
  shape.pools = 3;
  shape.firstYear = 2009;
  ASSERT_TRUE(CreateSyntheticCompany(shape).ok);
  for (Integer i = 0; i <= kMaxFoundCompanies; ++i) g.HoldFoundPath(i).clear();
  g.HoldFoundPath(0) = folder.string();
  g.HoldSysInfoData = data.string();
  WorkbookGrid book;
  book.SetTextRC(3, 1, "Folder");
  book.SetTextRC(3, 2, "Pool");
  book.SetTextRC(3, 3, "FIFO");
  book.SetTextRC(3, 4, "Index");
  const struct {
    const char* suffix;
    int pool;
    double fifo, index;
  } rows[] = {{"DIVISION101", 1, 11000, -0.03}, {"DIVISION101", 2, 22000, 1.03}, {"DIVISION101", 3, 33000, 1.03},
              {"DIVISION101", 7, 77000, 1.03},  {"DIVISION999", 1, 99000, 1.03}};
  Long row = 4;
  for (const auto& r : rows) {
    book.SetTextRC(row, 1, r.suffix);
    book.SetNumberRC(row, 2, r.pool);
    book.SetNumberRC(row, 3, r.fifo);
    book.SetSelection(row, 4, row, 4);
    book.SetNumberFormat(r.index < 0 ? "0%;(0%)" : "0.000");
    book.SetNumberRC(row, 4, r.index);
    ++row;
  }
  const String workbook = (data / "batch.xlsx").string();
  WriteWorkbook(book, workbook);

  frmFlem* f = ShowMultiFolderBatch();
  ASSERT_NE(f, nullptr);
  auto onScreen = [&](const char* when) {
    QApplication::processEvents();
    QWidget* window = f->SubWindow() != nullptr ? static_cast<QWidget*>(f->SubWindow()) : f;
    const QRect at(window->mapToGlobal(QPoint(0, 0)), window->size());
    EXPECT_TRUE(screen.contains(at)) << when << ": the window at " << at.x() << "," << at.y() << " " << at.width()
                                     << "x" << at.height() << " on a screen of " << screen.width() << "x"
                                     << screen.height();
  };
  onScreen("opened");
  Save(frame_.get(), "batch-window-opened.png");
  f->Command4_Click();
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile("LOAD EXCEL FILE CONTAINING ALL LIFO INPUT DATA", workbook);
    f->Command1_Click();
  }
  onScreen("with the workbook");
  EXPECT_EQ(f->F1Book1.TextRC(4, 4), "(3%)");
  Save(frame_.get(), "batch-window-percent-cell.png");

  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  const String summary = RunBatchPicturingItsSummary(*f, "batch-summary-percent-cell.png").summary;
  EXPECT_NE(summary.find("1 closed; 2 rows of the batch workbook not used."), String::npos) << summary;
  EXPECT_NE(summary.find("Row 7 (DIVISION101, pool 7, FIFO 77,000): "), String::npos) << summary;
  EXPECT_NE(summary.find("Row 8 (DIVISION999, pool 1, FIFO 99,000): no company folder of the run ends in DIVISION999"),
            String::npos)
      << summary;
  // Pool 1 was closed at the index 0.97.
  g.DiskDriveDefault = folder.string() + "/";
  g.HoldGetCoinfoWhereFrom = "test";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.CurrentPool = 1;
  ASSERT_TRUE(GetLapse().ok);
  EXPECT_FLOAT_EQ(g.CurrentYearIndex(g.PeriodsClosed), 0.97f);
}

TEST_F(ShotsTest, HelpPage) {
  QTextBrowser browser;
  browser.resize(900, 760);
  browser.setSource(QUrl::fromLocalFile(QString::fromLatin1(TW_SOURCE_DIR "/help/frmScreen3.html")));
  browser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
  Save(&browser, "help-page-screen3.png");
}

}  // namespace
}  // namespace tw
