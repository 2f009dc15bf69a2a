// Pictures of company folders an office shares, as a user meets them under the real X server
// with the real dialogs, for looking at by eye: a new company's folder swapped by another
// member while the user fills in its setup; the report saves of a company that can only be
// looked at; a company folder the user may pass but not list; Screen 3's Save As into a
// folder swapped since its inputs file was read there. Each dialog is pictured as it
// shows and answered by keys or the mouse; the test asserts what it said and that no file
// changed. Taken only when TW_SHOTS_DIR names the folder to write them to, and only as root
// (the other member's part needs it); otherwise skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/file_result.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/held_folder.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "tests/support/other_user.h"
#include "tests/support/run_until_idle.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/screen_test_end.h"
#include "tests/support/test_files.h"
#include "tests/support/user_home.h"
#include "tests/xcb/from_event_loop.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testsupport::kOtherUser;
using test_support::FromEventLoop;

// Every file below `folder`, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file())
      files[entry.path().lexically_relative(folder).string()] = test_support::RawFileBytes(entry.path());
  }
  return files;
}

// The dialogs and modal screens the program shows, met in turn: each, once it is on the
// screen, is pictured whole-screen under its step's name and handed to the step, which answers
// it as a user does. What each showed is kept; one no step was left for fails the test and is
// closed.
class DialogSteps : public QObject {
 public:
  using Answer = std::function<void(QWidget*)>;
  explicit DialogSteps(fs::path shots) : shots_(std::move(shots)) { qApp->installEventFilter(this); }
  ~DialogSteps() override {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialogs did not show, the first to be pictured as "
                                << (steps_.empty() ? std::string() : steps_.front().picture);
  }
  void Then(std::string picture, Answer answer) { steps_.push_back({std::move(picture), std::move(answer)}); }
  // The whole screen as it is now, under `name`.
  void Picture(const std::string& name) const {
    test_support::RunUntilIdle();
    ASSERT_TRUE(QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((shots_ / name).string())));
  }
  // "title: text" of each message box met, and "title" of each file dialog.
  std::vector<std::string> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = qobject_cast<QWidget*>(watched);
      if (window != nullptr && window->isWindow() && (qobject_cast<QDialog*>(window) || window->isModal())) {
        QPointer<QWidget> met(window);
        QTimer::singleShot(0, this, [this, met] { Meet(met); });
      }
    }
    return false;
  }

 private:
  struct Step {
    std::string picture;
    Answer answer;
  };
  void Meet(const QPointer<QWidget>& dialog) {
    if (dialog == nullptr || !dialog->isVisible()) return;
    std::string said = FromQString(dialog->windowTitle());
    if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) said += ": " + FromQString(box->text());
    shown.push_back(said);
    if (steps_.empty()) {
      ADD_FAILURE() << "a dialog no step was left for: " << said;
      if (auto* left = qobject_cast<QDialog*>(dialog.data()))
        left->reject();
      else
        dialog->close();
      return;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.data())) << said;
    Picture(step.picture);
    step.answer(dialog.data());
    // An answer the dialog did not take (a key that did nothing) fails here, not by a test
    // that waits for ever.
    if (!QTest::qWaitFor([&dialog] { return dialog == nullptr || !dialog->isVisible(); })) {
      ADD_FAILURE() << "the dialog stayed open after its answer: " << said;
      if (auto* left = qobject_cast<QDialog*>(dialog.data()))
        left->reject();
      else
        dialog->close();
    }
  }

  fs::path shots_;
  std::deque<Step> steps_;
};

// Clicks a message box's button with the mouse.
void Press(QWidget* dialog, QMessageBox::StandardButton which) {
  auto* box = qobject_cast<QMessageBox*>(dialog);
  ASSERT_NE(box, nullptr) << "not a message box: " << FromQString(dialog->windowTitle());
  QAbstractButton* button = box->button(which);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

// A file dialog's folder and the name its name field shows.
struct FileDialogSeen {
  std::string folder;
  std::string name;
};
FileDialogSeen Seen(QWidget* dialog) {
  auto* files = qobject_cast<QFileDialog*>(dialog);
  if (files == nullptr) return {};
  auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  return {FromQString(files->directory().absolutePath()), name ? FromQString(name->text()) : std::string()};
}

// Enter in a file dialog's name field (where the dialog opens with the focus), as a user
// takes the name it shows.
void EnterInNameField(QWidget* dialog) {
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(dialog->focusWidget(), name);
  QTest::keyClick(name, Qt::Key_Return);
}

// Clicks the entry `caption` of the main window's menu bar.
void ClickMenuBar(MDIForm1& frame, const QString& caption) {
  QMenuBar* bar = frame.menuBar();
  test_support::RunUntilIdle();
  for (QAction* action : bar->actions()) {
    if (action->text() == caption) {
      ASSERT_TRUE(bar->isVisible());
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(action).center());
      return;
    }
  }
  ADD_FAILURE() << "no \"" << FromQString(caption) << "\" on the menu bar";
}

class SharedFolderShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another member of the office needs the tests to run as root";
    shots_ = pictures_ = dir;
    fs::create_directories(shots_);
    ResetSharedState();
    ClearMenuTargets();
    root_ = test_support::FreshTempFolder("tw_shared_shots_", {"prog", "data", "home/Documents"});
    savedCwd_ = test_support::EnterFolder(root_ / "prog");  // the program's folder, not a company's
    home_.emplace(root_ / "home");
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    // The company files' messages in boxes, as the program shows them.
    SetFileMessageSink(
        [](const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); });
    dialogs_.emplace(&real_);
    RegisterProgramScreens();
    frame_ = std::make_unique<MDIForm1>();
    frame_->Show();  // filling the screen, as the program starts it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_.get()));
  }
  void TearDown() override {
    dialogs_.reset();
    test_support::EndScreenTest(frame_, savedCwd_, root_);
    home_.reset();
  }
  // A copy of the sample company `sample` as data/`folder`.
  fs::path CopySample(const char* sample, const char* folder) {
    const fs::path to = root_ / "data" / folder;
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(fs::path(TW_SOURCE_DIR) / "sample-data" / sample))
      fs::copy_file(entry.path(), to / entry.path().filename());
    return to;
  }
  // The main window as it is now, under `name`.
  void Shot(const char* name) {
    test_support::RunUntilIdle();
    ASSERT_TRUE(frame_->grab().save(QString::fromStdString((pictures_ / name).string())));
  }

  fs::path shots_, root_, savedCwd_;
  fs::path pictures_;  // where the pictures are taken to (shots_ unless a test says otherwise)
  std::optional<test_support::UserHomeFolder> home_;
  QtDialogService real_;
  std::optional<test_support::ScopedDialogsAndFolder> dialogs_;
  std::unique_ptr<MDIForm1> frame_;
};

// The user chooses an empty folder of the office's data folder for a new company, going into
// it in the file dialog and pressing Enter in its empty list, and fills in the company setup.
// Meanwhile another member renames that folder aside and one of the user's own folders into
// its place. Main Menu is refused naming the folder; the setup stays open with what was
// typed; nothing is written into either folder.
TEST_F(SharedFolderShots, ANewCompanysFolderSwappedWhileItIsSetUpGetsNothingWritten) {
  const fs::path data = root_ / "data";
  const fs::path chosen = data / "NEWCO";
  const fs::path aside = data / "NEWCO.aside";
  const fs::path own = data / "PRIVATE";
  fs::create_directories(chosen);
  test_support::WriteTextFile(own / "notes.txt", "the user's own notes\r\n");
  ASSERT_EQ(::chmod(data.c_str(), 0777), 0);  // the office folder: its members may rename what it holds
  const std::map<std::string, std::string> ownBefore = FilesBelow(own);
  frmCoSelect* selection = Forms::Show<frmCoSelect>();
  ASSERT_NE(selection, nullptr);
  Shot("new-company-selection.png");

  DialogSteps steps(pictures_);
  FileDialogSeen started, inside;
  steps.Then("new-company-dialog-data-folder.png", [&](QWidget* dialog) {
    started = Seen(dialog);
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = list ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
    ASSERT_NE(files, nullptr);
    const QString newco = ToQString(chosen.string());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return files->index(newco).isValid() && !list->visualRect(files->index(newco)).isEmpty(); }));
    // NEWCO clicked in the list and gone into with Enter.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(files->index(newco)).center());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Seen(dialog).folder == chosen.string(); }));
    inside = Seen(dialog);
    steps.Picture("new-company-dialog-empty-folder.png");
    // Enter in the empty list, which keeps the focus, presses Open.
    ASSERT_EQ(dialog->focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
  });
  steps.Then("new-company-question.png", [](QWidget* box) { Press(box, QMessageBox::Yes); });
  QTest::mouseClick(selection->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
  EXPECT_EQ(started.folder, data.string());
  EXPECT_EQ(started.name, "Coinfow.dat");
  EXPECT_EQ(inside.name, "Coinfow.dat");
  ASSERT_EQ(steps.shown.size(), 2u);
  EXPECT_NE(steps.shown[1].find(chosen.string()), std::string::npos) << steps.shown[1];

  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  QTest::mouseClick(setup->CiInf60, Qt::LeftButton);
  QTest::keyClicks(setup->CiInf60, QStringLiteral("Road Test Supply"));
  GridView* pools = setup->F1Book1;
  pools->Sync();
  QTest::mouseClick(pools->viewport(), Qt::LeftButton, Qt::NoModifier, pools->CellRect(1, 1).center());
  QTest::keyClicks(pools, QStringLiteral("Hardware"));
  QTest::keyClick(pools, Qt::Key_Return);
  ASSERT_EQ(setup->Book().TextRC(1, 1), "Hardware");
  Shot("new-company-setup-typed.png");

  testsupport::AsOtherUser([&] {
    fs::rename(chosen, aside);
    fs::rename(own, chosen);
  });
  steps.Then("new-company-folder-swapped-refused.png", [](QWidget* box) { Press(box, QMessageBox::Ok); });
  QTest::mouseClick(setup->cmdContinuea, Qt::LeftButton);
  Shot("new-company-setup-kept.png");
  ASSERT_EQ(steps.shown.size(), 3u);
  EXPECT_NE(steps.shown[2].find("the folder " + chosen.string() +
                                " is not as it was when it was chosen for the new company"),
            std::string::npos)
      << steps.shown[2];
  EXPECT_EQ(Forms::Find<FrmCoInfoA>(), setup);  // the setup stays open with what was typed
  EXPECT_EQ(FromQString(setup->CiInf60->text()), "Road Test Supply");
  EXPECT_EQ(setup->Book().TextRC(1, 1), "Hardware");
  EXPECT_EQ(FilesBelow(chosen), ownBefore);  // the user's own folder, now at the chosen name
  EXPECT_TRUE(fs::is_empty(aside));

  // The way back to choose the folder again: the main window's close box leaves the setup,
  // asking first, for the company selection.
  steps.Then("new-company-leave-unsaved.png", [](QWidget* box) { Press(box, QMessageBox::Yes); });
  FromEventLoop([this] { frame_->close(); });
  ASSERT_EQ(steps.shown.size(), 4u);
  EXPECT_FALSE(Forms::IsLoaded<FrmCoInfoA>());
  EXPECT_TRUE(selection->isVisible());
  EXPECT_EQ(FilesBelow(chosen), ownBefore);
  EXPECT_TRUE(fs::is_empty(aside));
}

// Screen 3 opened on the period's inputs file v.prn, kept in d1, a folder of the office
// folder outside the company. Another member renames d1 aside and one of the user's own
// folders, holding her own v.prn and new.prn, to d1. File > Save File As, answered with
// d1/new.prn, is refused at once, naming d1, with no question about her file; nothing is
// written into either folder and the screen keeps its inputs file.
TEST_F(SharedFolderShots, ScreenThreesSaveAsIntoAFolderSwappedSinceTheReadGetsNothingWritten) {
  const fs::path company = CopySample("LakesideStores", "LakesideStores");
  const fs::path office = root_ / "office";
  const fs::path d1 = office / "d1";
  const fs::path own = office / "mine";
  fs::create_directories(d1);
  fs::copy_file(company / "inputs1_31_2017.prn", d1 / "v.prn");
  test_support::WriteTextFile(own / "v.prn", "the user's own v\r\n");
  test_support::WriteTextFile(own / "new.prn", "the user's own new\r\n");
  ASSERT_EQ(::chmod(office.c_str(), 0777), 0);  // its members may rename what it holds
  const std::map<std::string, std::string> officeBefore = FilesBelow(d1);
  const std::map<std::string, std::string> ownBefore = FilesBelow(own);
  const std::string setupBefore = test_support::RawFileBytes(company / "coinfow.dat");
  g.DiskDriveDefault = g.WherePath = company.string() + "/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "shots";
  ASSERT_TRUE(ReadCompanySetup().ok);
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);

  DialogSteps steps(pictures_);
  // The load dialog: the office's file typed into its name field, and Enter.
  steps.Then("screen3-swapped-load-dialog.png", [&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, ToQString((d1 / "v.prn").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  QTest::mouseClick(menu->Command11, Qt::LeftButton);
  frmScreen3* screen = Forms::Find<frmScreen3>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Book().TextRC(3, 2), "DATA FILE NAME:" + (d1 / "v.prn").string());
  Shot("screen3-swapped-opened.png");

  testsupport::AsOtherUser([&] {
    fs::rename(d1, office / "d1.aside");
    fs::rename(own, d1);
  });
  steps.Then("screen3-swapped-save-as-dialog.png", [&](QWidget* dialog) {
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->clear();
    QTest::keyClicks(name, ToQString((d1 / "new.prn").string()));
    QTest::keyClick(name, Qt::Key_Return);
  });
  steps.Then("screen3-swapped-save-as-refused.png", [](QWidget* box) { Press(box, QMessageBox::Ok); });
  FromEventLoop([&] { screen->Action("Save_File_As")->trigger(); });
  ASSERT_EQ(steps.shown.size(), 3u);
  EXPECT_NE(steps.shown[2].find("the folder " + d1.string() + " is not the folder"), std::string::npos)
      << steps.shown[2];
  EXPECT_EQ(FilesBelow(d1), ownBefore);  // the user's own folder, now at d1
  EXPECT_EQ(FilesBelow(office / "d1.aside"), officeBefore);
  EXPECT_EQ(test_support::RawFileBytes(company / "coinfow.dat"), setupBefore);
  EXPECT_EQ(screen->Book().TextRC(3, 2), "DATA FILE NAME:" + (d1 / "v.prn").string());
  Shot("screen3-swapped-kept.png");
}

// A company another member's interrupted change holds, so that it can only be looked at:
// Report 16's and Screen 3's Save as Excel File open their dialogs outside the company
// folder, in the user's documents folder, and Enter saves the workbook there; nothing is
// written into the company folder.
TEST_F(SharedFolderShots, ALookOnlyCompanysReportSavesStartOutsideItsFolder) {
  const fs::path company = CopySample("HarborHardware", "HarborHardware");
  const fs::path documents = root_ / "home" / "Documents";
  const fs::path journal = company / kTransactionJournalName;
  test_support::WriteTextFile(journal,
                              "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n");
  ASSERT_EQ(::chown(journal.c_str(), kOtherUser, kOtherUser), 0);
  g.DiskDriveDefault = g.WherePath = company.string() + "/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "shots";
  const std::map<std::string, std::string> before = FilesBelow(company);
  {
    // The opening tells the user whose change stands.
    DialogSteps opening(pictures_);
    opening.Then("look-only-opening.png", [](QWidget* box) { Press(box, QMessageBox::Ok); });
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_EQ(opening.shown.size(), 1u);
    EXPECT_NE(opening.shown[0].find(TheUser(kOtherUser)), std::string::npos) << opening.shown[0];
  }
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);

  struct Save {
    const char* name;
    std::function<void(DialogSteps&)> open;  // the screen, from the main menu
    QString menuEntry;
    const char* picture;
    const char* file;
  };
  const Save saves[] = {
      {"Report 16",
       [&](DialogSteps&) {
         QTest::mouseClick(menu->Command5, Qt::LeftButton);
         auto* years = Forms::Find<frm16Year>();  // the period selection, over the main menu
         ASSERT_NE(years, nullptr);
         Shot("look-only-report16-periods.png");
         QTest::mouseClick(years->Command1, Qt::LeftButton);  // View Report 16
       },
       QStringLiteral("Save Report 16 as E&xcel File"), "look-only-report16-save-dialog.png", "Report16.xlsx"},
      {"Report 3 on Screen 3",
       [&](DialogSteps& steps) {
         // Screen 3 loads the inputs file it proposes from the company folder.
         steps.Then("look-only-screen3-load-dialog.png", EnterInNameField);
         QTest::mouseClick(menu->Command11, Qt::LeftButton);
       },
       QStringLiteral("Save Report 3 as &Excel File"), "look-only-report3-save-dialog.png", "Report3.xlsx"},
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.name);
    DialogSteps steps(pictures_);
    save.open(steps);
    FileDialogSeen seen;
    steps.Then(save.picture, [&](QWidget* dialog) {
      seen = Seen(dialog);
      EnterInNameField(dialog);
    });
    ClickMenuBar(*frame_, save.menuEntry);
    EXPECT_EQ(seen.folder, documents.string());
    EXPECT_EQ(seen.name, save.file);
    EXPECT_TRUE(fs::exists(documents / save.file));
    Forms::UnloadAll();
    menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
  }
  EXPECT_EQ(FilesBelow(company), before);  // nothing landed in the company's folder
}

// A member of the office reaches a company through a folder the members may write and pass
// but not list (another member's, 02730), its history file spelt BHIST.DAT. The company list
// names the folder it could not search; the company opened from the list, Report 16 says the
// history cannot be read, naming the folder, and never offers to create one. Nothing is written.
TEST_F(SharedFolderShots, AFolderTheMemberMayPassButNotListIsNamedNotTakenForEmpty) {
  CopySample("HarborHardware", "HarborHardware");
  const fs::path co = CopySample("LakesideStores", "co");
  fs::rename(co / "bhist.dat", co / "BHIST.DAT");
  ASSERT_EQ(::chown(co.c_str(), 0, kOtherUser), 0);
  ASSERT_EQ(::chmod(co.c_str(), 02730), 0);
  for (const auto& entry : fs::directory_iterator(co)) {
    ASSERT_EQ(::chown(entry.path().c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(::chmod(entry.path().c_str(), 0660), 0);
  }
  // The member's own program folder, and a folder of theirs the pictures are taken to.
  ASSERT_EQ(::chown((root_ / "prog").c_str(), kOtherUser, kOtherUser), 0);
  pictures_ = root_ / "pictures";
  fs::create_directories(pictures_);
  ASSERT_EQ(::chown(pictures_.c_str(), kOtherUser, kOtherUser), 0);
  const std::map<std::string, std::string> before = FilesBelow(co);
  const std::string notLookedFor =
      testsupport::UnlistableByOtherUser(co.string()) + ", so bhist.dat, not there as spelt, cannot be looked for";
  {
    testsupport::ActingAsOtherUser member;
    ASSERT_TRUE(member.Acting());
    DialogSteps steps(pictures_);
    steps.Then("unlisted-folders-not-searched.png", [](QWidget* box) { Press(box, QMessageBox::Ok); });
    Forms::Get<frmCopyR>();  // the start screen searches the data folder
    if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();  // its hand-over to the list
    ASSERT_EQ(steps.shown.size(), 1u);
    EXPECT_EQ(steps.shown[0].rfind("FOLDERS NOT SEARCHED: ", 0), 0u) << steps.shown[0];
    EXPECT_NE(steps.shown[0].find("- " + co.string() + " (Permission denied"), std::string::npos) << steps.shown[0];
    frmCoSelect* selection = Forms::Find<frmCoSelect>();
    ASSERT_NE(selection, nullptr);
    Shot("unlisted-company-list.png");
    QTreeWidget* list = selection->Outline();
    const QList<QTreeWidgetItem*> found =
        list->findItems(QStringLiteral("co - "), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    list->scrollToItem(found.front());
    // The company opened from the list: the main menu says the pools' history could not be read.
    steps.Then("unlisted-opening-history-not-read.png", [](QWidget* box) { Press(box, QMessageBox::Ok); });
    const QPoint at = list->visualItemRect(found.front()).center();
    FromEventLoop([list, at] { QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at); });
    frmMAIN* menu = Forms::Find<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(steps.shown.size(), 2u);
    EXPECT_EQ(steps.shown[1].rfind("LAYER HISTORY NOT READ: ", 0), 0u) << steps.shown[1];
    EXPECT_NE(steps.shown[1].find(notLookedFor), std::string::npos) << steps.shown[1];
    Shot("unlisted-main-menu.png");
    // Report 16, and the history editor (which offers to create a history file where there is none).
    const struct {
      QPushButton* button;
      const char* picture;
    } buttons[] = {{menu->Command5, "unlisted-report16-cannot-be-read.png"},
                   {menu->Command16, "unlisted-history-editor-cannot-be-read.png"}};
    for (const auto& pressed : buttons) {
      SCOPED_TRACE(pressed.picture);
      const std::size_t shownBefore = steps.shown.size();
      steps.Then(pressed.picture, [](QWidget* box) { Press(box, QMessageBox::Ok); });
      FromEventLoop([&pressed] { QTest::mouseClick(pressed.button, Qt::LeftButton); });
      ASSERT_EQ(steps.shown.size(), shownBefore + 1);
      const std::string& said = steps.shown.back();
      EXPECT_NE(said.find("The layer history file bhist.dat cannot be read: " + notLookedFor), std::string::npos)
          << said;
      EXPECT_EQ(said.find("No LIFO history file exists"), std::string::npos) << said;
      EXPECT_EQ(Forms::Find<frmMAIN>(), menu);
    }
    EXPECT_FALSE(Forms::IsLoaded<frmRpt16>());
    EXPECT_FALSE(Forms::IsLoaded<frm16Year>());
    Forms::UnloadAll();
  }
  EXPECT_EQ(FilesBelow(co), before);  // nothing written
  for (const auto& picture : fs::directory_iterator(pictures_))
    fs::copy_file(picture.path(), shots_ / picture.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace tw
