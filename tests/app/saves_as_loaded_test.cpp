// A screen that saves the company's data saves what it shows, and only over the company as
// it loaded it. A company file the screen read or writes, changed since by another process
// (rewritten in place, one byte no reader takes changed, its size kept and its modification
// time put back, so that only its status change time and its bytes tell), refuses the save
// naming the file, also when the main menu was visited in between (it reads the company again
// and says so): nothing is written and the entries stay on the screen. With nothing changed
// the save writes what the screen shows. The stamp is what the screen read and what its save
// wrote: a change made between the read and the load's end, or just after the save put its
// file in place, refuses the next save; a file written again with the same bytes refuses none.
// The table of saving screens is checked against every screen the program's roads open, and a
// second program process (this test program started again) saves over a screen left open here.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "input/logic/screen3_commands.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/file_versions.h"
#include "platform/fs/new_file.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/kill_test.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

// Answers Yes where a box offers it, else its first button, keeps "<title>: <text>" of each;
// a file dialog chooses the company's current inputs file (Screen 3's load asks for it).
class YesDialogs : public DialogService {
 public:
  YesDialogs() { previous_ = SetDialogService(this); }
  ~YesDialogs() override { SetDialogService(previous_); }
  std::vector<String> boxes;
  std::function<void()> onFileDialog;  // run as a file dialog is shown
  String file;                         // the file a file dialog chooses, when given

  // The boxes whose title or text holds `words`.
  std::vector<String> With(const String& words) const {
    std::vector<String> found;
    for (const String& box : boxes)
      if (box.find(words) != String::npos) found.push_back(box);
    return found;
  }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    for (int a : MsgBoxAnswers(buttons))
      if (a == vbYes) return a;
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    boxes.push_back("file dialog: " + request.title);
    if (onFileDialog) onFileDialog();
    if (!file.empty()) return FileDialogResult::Chosen(file);
    return Trim(g.CurrentInputsFile).empty() ? FileDialogResult::Cancelled()
                                             : FileDialogResult::Chosen(g.CurrentInputsFile);
  }

 private:
  DialogService* previous_ = nullptr;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = test_support::RawFileBytes(entry.path());
  return files;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// `bytes` with one byte changed that no reader takes: the first letter of a text file's title
// line ("File named ..."), else the lowest bit of the last record's unstored sum (a history
// file's), else the last byte.
std::string WithOneByteChanged(std::string bytes) {
  if (bytes.rfind("File named", 0) == 0) {
    bytes[0] = 'f';
  } else if (bytes.size() >= 8) {
    bytes[bytes.size() - 8] = static_cast<char>(bytes[bytes.size() - 8] ^ 1);
  } else if (!bytes.empty()) {
    bytes.back() = static_cast<char>(bytes.back() ^ 1);
  }
  return bytes;
}

// In a second process: the file rewritten in place with one byte changed (WithOneByteChanged),
// its access and modification times put back, until its status change time has moved on (the
// clock that sets it may tick coarsely: looked at again, never waited for); a file not there is
// made.
void RewriteInAnotherProcess(const std::string& path) {
  const int made = test_support::RunChangeKilledAt(0, [path] {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd >= 0) ::close(fd);
      return;
    }
    const std::string bytes = WithOneByteChanged(test_support::RawFileBytes(path));
    struct stat after {};
    do {
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd < 0) ::_exit(3);
      if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ::_exit(3);
      ::close(fd);
      const timespec times[2] = {before.st_atim, before.st_mtim};
      if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) ::_exit(3);
      if (::stat(path.c_str(), &after) != 0) ::_exit(3);
    } while (SameTime(after.st_ctim, before.st_ctim));
  });
  ASSERT_EQ(made, 0) << path;
}

// In a second process: the file written again with the bytes it holds, in place (its times
// left to move on) or as a new file renamed over it.
void SameBytesInAnotherProcess(const std::string& path, bool renamedOver) {
  const int made = test_support::RunChangeKilledAt(0, [path, renamedOver] {
    const std::string bytes = test_support::RawFileBytes(path);
    const std::string target = renamedOver ? path + ".other-program" : path;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) ::_exit(3);
    ::close(fd);
    if (renamedOver && ::rename(target.c_str(), path.c_str()) != 0) ::_exit(3);
  });
  ASSERT_EQ(made, 0) << path;
}

// Types `entry` into the cell and ends it with Enter, as a user does.
void TypeInto(GridView* view, Long row, Long col, const char* entry) {
  ASSERT_NE(view, nullptr);
  view->Book().SetSelection(row, col, row, col);
  view->Book().PlaceActiveCell(row, col);
  view->Sync();
  view->setFocus();
  QTest::keyClicks(view, QString::fromLatin1(entry));
  QTest::keyClick(view, Qt::Key_Return);
}

// The row of the period labelled `period` on the history sheet shown.
Long PeriodRow(const WorkbookGrid& book, const String& period) {
  for (Long r = 7; r <= book.MaxRow(); ++r)
    if (Trim(book.TextRC(r, 1)) == period) return r;
  return 0;
}

constexpr const char* kHistoryEntry = "2,222";

PoolHistoryForm* HistoryEditorTyped(PoolHistoryForm* editor) {
  if (editor == nullptr) return nullptr;
  WorkbookGrid& book = editor->Book();
  book.UserSelectSheet(2);
  TypeInto(editor->Grid(), PeriodRow(book, "1/31/2014"), MapCol(ColCurrentYearCost), kHistoryEntry);
  return editor;
}

bool HistoryShowsEntry(Form* s) {
  WorkbookGrid& book = static_cast<PoolHistoryForm*>(s)->Book();
  book.UserSelectSheet(2);
  return book.NumberRC(PeriodRow(book, "1/31/2014"), MapCol(ColCurrentYearCost)) == 2222;
}

// A screen that saves the company's data: opened from the main menu of its sample company,
// its entry typed and whether it shows it, its save, and the company files its stamp holds
// (bare names in the company folder), known once it is open.
struct SavingScreen {
  const char* name;     // as its refusal names it
  const char* leaving;  // as it names itself when kept open against a road (Form::LeavingName)
  const char* company;
  std::function<Form*(frmMAIN*)> open;
  std::function<void(Form*)> type;
  std::function<bool(Form*)> shows;
  std::function<void(Form*)> save;
  std::function<std::vector<std::string>()> files;
  bool readBack = true;  // its entry is a setting the file keeps
};

// The IPIC settings screen's first check box as the entry set it.
bool& IpicCheckTyped() {
  static bool typed = false;
  return typed;
}

// The IPIC menu of a company whose settings file is kept as a company that uses the BLS weights
// with a 10% test total of 5,000,000 keeps it, naming its data input workbook.
frmIpicMenu* IpicMenuWithTenPercentTotal() {
  const std::string settings = g.DiskDriveDefault + "ipicinfw.dat";
  std::string bytes = test_support::RawFileBytes(settings);
  const std::string weights = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):        OFF";
  const std::string total = "TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):      ";
  const std::size_t at = bytes.find(weights), totalAt = bytes.find(total + "\r\n");
  if (at != std::string::npos && totalAt != std::string::npos) {  // as shipped
    bytes.replace(totalAt, total.size(), total + "5,000,000");
    bytes.replace(at, weights.size(), weights.substr(0, weights.size() - 3) + "ON");
    bytes += "LAST DATA FILE SAVED:     IPICDataInput2017.xlsx\r\n";
    test_support::WriteTextFile(settings, bytes);
  }
  return ShowIpicMenu();
}

// The IPIC data input screen with the company's 10% test total shown in its box, loaded by the
// IPIC menu's Load Last.
Form* DataInputWithTenPercentTotal() {
  frmIpicMenu* ipic = IpicMenuWithTenPercentTotal();
  if (ipic == nullptr) return nullptr;
  ipic->Command1_Click();  // Load Last EXCEL Data Input File
  return Forms::Find<frmIpicData>();
}

std::vector<std::string> SetupAndHistory() { return {"coinfow.dat", "bhist.dat"}; }
std::vector<std::string> WithSetupAndHistory(const std::string& own) { return {"coinfow.dat", "bhist.dat", own}; }

std::vector<SavingScreen> SavingScreens() {
  return {
      {"Screen 3", "Screen 3", "HarborHardware",
       [](frmMAIN* menu) -> Form* {
         menu->Command11_Click();
         return Forms::Find<frmScreen3>();
       },
       [](Form* s) { TypeInto(s->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "1800000"); },
       [](Form* s) { return static_cast<frmScreen3*>(s)->Book().NumberRC(7, 4) == 1800000; },
       [](Form* s) { static_cast<frmScreen3*>(s)->Save_File_Click(); },
       [] { return WithSetupAndHistory(BaseName(Screen3InputsFileOnDisk())); }},
      {"The UNICAP rates screen", "the UNICAP rates screen", "LakesideStores",
       [](frmMAIN* menu) -> Form* {
         menu->Command7_Click();
         return Forms::Find<frmUCC>();
       },
       [](Form* s) { TypeInto(static_cast<frmUCC*>(s)->Grid(), 9, 2, "0.08"); },
       [](Form* s) { return static_cast<frmUCC*>(s)->Book().NumberRC(9, 2) == 0.08; },
       [](Form* s) { static_cast<frmUCC*>(s)->Save_File_Click(); }, [] { return WithSetupAndHistory("uccrates.xlp"); }},
      {"The pool cost complements screen", "the pool cost complements screen", "LakesideStores",
       [](frmMAIN*) -> Form* { return ShowPoolCostComplements(); },
       [](Form* s) { TypeInto(static_cast<frmPoolCC*>(s)->Grid(), 7, 3, "0.95"); },
       [](Form* s) { return static_cast<frmPoolCC*>(s)->Book().NumberRC(7, 3) == 0.95; },
       [](Form* s) { static_cast<frmPoolCC*>(s)->Save_File_Click(); },
       [] { return WithSetupAndHistory("poolcc.xlp"); }},
      {"Report 16's Edit Data Mode", "Report 16's Edit Data Mode", "LakesideStores",
       [](frmMAIN* menu) -> Form* {
         menu->Command16_Click();  // Input/Edit Historical Data
         return Forms::Find<frmRpt16>();
       },
       [](Form* s) { HistoryEditorTyped(static_cast<PoolHistoryForm*>(s)); }, HistoryShowsEntry,
       [](Form* s) { static_cast<PoolHistoryForm*>(s)->Editor().SaveNewData_Click(); }, SetupAndHistory},
      {"Report 15's Edit Data Mode", "Report 15's Edit Data Mode", "LakesideStores",
       [](frmMAIN* menu) -> Form* {
         menu->Command30_Click();
         if (frm15Year* year = Forms::Find<frm15Year>()) year->Command1_Click();
         frmrpt15* report = Forms::Find<frmrpt15>();
         if (report != nullptr) report->EditDataMode->trigger();
         return report;
       },
       [](Form* s) { HistoryEditorTyped(static_cast<PoolHistoryForm*>(s)); }, HistoryShowsEntry,
       [](Form* s) { static_cast<PoolHistoryForm*>(s)->Editor().SaveNewData_Click(); }, SetupAndHistory},
      {"Company Setup", "the company setup screen", "HarborHardware",
       [](frmMAIN* menu) -> Form* {
         menu->Command3_Click();
         return Forms::Find<FrmCoInfoA>();
       },
       [](Form* s) { static_cast<FrmCoInfoA*>(s)->CiInf60->setText(QStringLiteral("Harbor Renamed")); },
       [](Form* s) { return static_cast<FrmCoInfoA*>(s)->CiInf60->text() == QStringLiteral("Harbor Renamed"); },
       [](Form* s) { static_cast<FrmCoInfoA*>(s)->cmdContinuea_Click(); }, SetupAndHistory},
      {"The IPIC settings screen", "the IPIC settings screen", "LakesideStores", [](frmMAIN*) -> Form* { return ShowIpicMethodSettings(); },
       [](Form* s) {
         IpicCheckTyped() = !static_cast<frmIpicInfo*>(s)->Check1->isChecked();
         static_cast<frmIpicInfo*>(s)->Check1->setChecked(IpicCheckTyped());
       },
       [](Form* s) { return static_cast<frmIpicInfo*>(s)->Check1->isChecked() == IpicCheckTyped(); },
       [](Form* s) { static_cast<frmIpicInfo*>(s)->Command1_Click(); }, [] { return WithSetupAndHistory("ipicinfw.dat"); }},
      {"The pool numbers screen", "the pool numbers screen", "LakesideStores", [](frmMAIN*) -> Form* { return ShowIpicPoolNumbers(); },
       [](Form* s) {
         static_cast<frmIpicPoolNo*>(s)->Book().SetSheet(1);
         TypeInto(static_cast<frmIpicPoolNo*>(s)->Grid(), 1, 2, "2");
       },
       [](Form* s) {
         static_cast<frmIpicPoolNo*>(s)->Book().SetSheet(1);
         return static_cast<frmIpicPoolNo*>(s)->Book().NumberRC(1, 2) == 2;
       },
       [](Form* s) { static_cast<frmIpicPoolNo*>(s)->Save_File_Click(); },
       [] { return WithSetupAndHistory("ipicinfw.dat"); }, false},
      // The 10% test total is saved as the box changes: the entry is placed in the box but its
      // last digit, and typing that digit saves it.
      {"The IPIC data input screen", "the IPIC data input screen", "LakesideStores",
       [](frmMAIN*) -> Form* { return DataInputWithTenPercentTotal(); },
       [](Form* s) { static_cast<frmIpicData*>(s)->Text1->setText(QStringLiteral("6,000,00")); },
       [](Form* s) { return static_cast<frmIpicData*>(s)->Text1->text().startsWith(QStringLiteral("6,000,00")); },
       [](Form* s) { QTest::keyClick(static_cast<frmIpicData*>(s)->Text1, Qt::Key_0); },
       [] { return WithSetupAndHistory("ipicinfw.dat"); }},
  };
}

class SavesAsLoadedTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    frame_->show();
  }

  // The screen opened again from the files, after every screen of the company left, shows the
  // entry its save wrote (where the entry is one the file keeps).
  static void ExpectReadBack(const SavingScreen& s) {
    if (!s.readBack) return;
    Forms::UnloadWorkScreens();
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    Form* again = s.open(menu);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(s.shows(again));
  }

  // A fresh copy of `company` opened, its main menu shown.
  frmMAIN* OpenFreshCompany(const std::string& company) {
    {
      YesDialogs any;
      Forms::UnloadAll();
    }
    folder_ = (root_ / ("co" + std::to_string(++copies_))).string();
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, folder_,
                          std::filesystem::copy_options::recursive);
    if (!test_support::OpenCompanyCopy(folder_, "saves as loaded test")) return nullptr;
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = root_.string();
    g.DisableWebDownloads = 1;
    return Forms::Show<frmMAIN>();
  }

  // A fresh copy of `company` opened, the screen opened from its main menu and the entry typed
  // there; nullptr unless the screen shows it.
  Form* OpenTyped(const std::string& company, const std::function<Form*(frmMAIN*)>& open,
                  const std::function<void(Form*)>& type, const std::function<bool(Form*)>& shows) {
    frmMAIN* menu = OpenFreshCompany(company);
    Form* screen = menu == nullptr ? nullptr : open(menu);
    if (screen == nullptr) return nullptr;
    type(screen);
    return shows(screen) ? screen : nullptr;
  }

  // The boxes shown that hold `words`: the dialogs' and the company files' messages (a write
  // refused under the company lock tells it as the file's message).
  std::vector<String> Shown(const YesDialogs& dialogs, const String& words) const {
    std::vector<String> found = dialogs.With(words);
    for (const String& message : messages_)
      if (message.find(words) != String::npos) found.push_back(message);
    return found;
  }

  // HarborHardware opened, its setup as this program writes it (the sample's title line names
  // another folder), and Screen 3 from its main menu.
  frmScreen3* OpenScreenThreeOverTheSetupAsWritten() {
    frmMAIN* menu = OpenFreshCompany("HarborHardware");
    if (menu == nullptr || !WriteCompanySetup().ok) return nullptr;
    menu->Command11_Click();
    return Forms::Find<frmScreen3>();
  }

  std::string folder_;
  int copies_ = 0;
};

// The row of the UNICAP rates sheet for the period labelled `period` (0 when none).
Long UnicapRow(const WorkbookGrid& book, const String& period) {
  for (Long r = 5; r <= book.MaxRow(); ++r)
    if (Trim(book.TextRC(r, 1)) == period) return r;
  return 0;
}

// What a second program session does on the company: the screen it opens from the company's
// main menu, and what it types there and saves. The second session is this test program
// started again, running SecondSessionTest's one test with the company folder and the row's
// name in its environment.
struct SecondSession {
  const char* name;
  std::function<Form*(frmMAIN*)> open;
  std::function<void(Form*)> typeAndSave;
};

std::vector<SecondSession> SecondSessions() {
  return {
      {"Screen 3, pool 1 at 2,000,000",
       [](frmMAIN* menu) -> Form* {
         menu->Command11_Click();
         return Forms::Find<frmScreen3>();
       },
       [](Form* s) {
         TypeInto(s->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "2000000");
         static_cast<frmScreen3*>(s)->Save_File_Click();
       }},
      {"UNICAP rates, pool 1 at .05 for 1/31/2017, Exit and Save",
       [](frmMAIN* menu) -> Form* {
         menu->Command7_Click();
         return Forms::Find<frmUCC>();
       },
       [](Form* s) {
         auto* rates = static_cast<frmUCC*>(s);
         TypeInto(rates->Grid(), UnicapRow(rates->Book(), "1/31/2017"), 2, ".05");
         rates->Command1_Click();
       }},
  };
}

constexpr const char* kSecondSessionFolder = "TW_SECOND_SESSION_FOLDER";
constexpr const char* kSecondSessionRow = "TW_SECOND_SESSION";

// Runs the second session `row` on the company in `folder` and waits for it to end; true when it
// ended having saved.
bool RunSecondSession(const std::string& row, const std::string& folder) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The second session writes no test report of its own over this one's, and runs whole.
    if (entry.rfind("GTEST_", 0) == 0 || entry.rfind(std::string(kSecondSessionFolder) + "=", 0) == 0 ||
        entry.rfind(std::string(kSecondSessionRow) + "=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back(std::string(kSecondSessionFolder) + "=" + folder);
  env.push_back(std::string(kSecondSessionRow) + "=" + row);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = "app_tests", filter = "--gtest_filter=SecondSessionTest.DISABLED_SavesAsTheRowSays",
              disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
  std::fflush(nullptr);
  pid_t child = 0;
  if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The table above holds every screen the program opens that saves the company's data (it names
// itself when kept open against a road: it overrides Form::LeavingName). The screens are opened
// by every road the screen registry knows (each menu target registered) and by the roads that
// open screens otherwise: Company Setup from the main menu, the pool cost complements, the IPIC
// menu's Load Last.
TEST_F(SavesAsLoadedTest, EveryScreenThatSavesTheCompanysDataIsInTheTable) {
  struct Road {
    std::string name;
    std::function<void(frmMAIN*)> open;
  };
  std::vector<Road> roads;
  for (int t = 0; t < 256; ++t) {
    const auto target = static_cast<MenuTarget>(t);
    if (MenuTargetAvailable(target))
      roads.push_back({"menu target " + std::to_string(t), [target](frmMAIN*) { OpenMenuTarget(target); }});
  }
  ASSERT_GE(roads.size(), 24u);  // as many as the program registers
  roads.push_back({"Company Setup", [](frmMAIN* m) { m->Command3_Click(); }});
  roads.push_back({"the pool cost complements", [](frmMAIN*) { ShowPoolCostComplements(); }});
  roads.push_back({"the IPIC menu's Load Last", [](frmMAIN*) { DataInputWithTenPercentTotal(); }});

  std::set<std::string> inTable;
  for (const SavingScreen& s : SavingScreens()) inTable.insert(s.leaving);
  std::set<std::string> found;
  for (const char* company : {"HarborHardware", "LakesideStores"}) {
    frmMAIN* menu = OpenFreshCompany(company);
    ASSERT_NE(menu, nullptr);
    for (const Road& road : roads) {
      YesDialogs dialogs;
      menu = Forms::Show<frmMAIN>();
      ASSERT_NE(menu, nullptr) << company << ", " << road.name;
      road.open(menu);
      QApplication::processEvents();
      for (Form* screen : Forms::Loaded()) {
        const String name = screen->LeavingName();
        if (name == screen->Form::LeavingName()) continue;  // saves nothing of the company
        found.insert(name);
        EXPECT_EQ(inTable.count(name), 1u) << "a screen that saves the company's data, \"" << name
                                           << "\", opened by " << road.name << " of " << company
                                           << ", is not in SavingScreens()";
      }
      Forms::UnloadAll();
    }
  }
  // And each row of the table is such a screen the roads open.
  for (const std::string& row : inTable) EXPECT_EQ(found.count(row), 1u) << row << " was not opened by any road";
}

TEST_F(SavesAsLoadedTest, AFileChangedSinceTheLoadRefusesTheSaveNamingIt) {
  for (const SavingScreen& s : SavingScreens()) {
    // Each file of the stamp, then a history file that was not there at the load.
    std::vector<std::string> files;
    {
      frmMAIN* menu = OpenFreshCompany(s.company);
      ASSERT_NE(menu, nullptr);
      YesDialogs dialogs;
      ASSERT_NE(s.open(menu), nullptr) << s.name;
      files = s.files();
      files.push_back("bhist1.dat");
    }
    for (const std::string& file : files) {
      for (const bool menuVisited : {false, true}) {
        if (file == "bhist1.dat" && menuVisited) continue;  // a history the menu would read as one
        SCOPED_TRACE(std::string(s.name) + ", " + file + (menuVisited ? ", the main menu visited" : ""));
        YesDialogs dialogs;
        Form* screen = OpenTyped(s.company, s.open, s.type, s.shows);
        ASSERT_NE(screen, nullptr);
        QPointer<Form> alive(screen);
        frmMAIN* menu = nullptr;

        RewriteInAnotherProcess(folder_ + "/" + file);
        if (menuVisited) {
          dialogs.boxes.clear();
          menu = Forms::Show<frmMAIN>();
          ASSERT_NE(menu, nullptr);
          // The setup or the history changed: the menu read the company again, and said so.
          if (file == "coinfow.dat" || file == "bhist.dat") {
            EXPECT_EQ(dialogs.With("COMPANY CHANGED: ").size(), 1u);
          }
          screen->Show();  // and back to the screen
        }
        const auto before = FolderBytes(folder_);
        dialogs.boxes.clear();
        messages_.clear();
        s.save(screen);
        QApplication::processEvents();

        const std::vector<String> refused = Shown(dialogs, String(s.name) + " was loaded before ");
        ASSERT_EQ(refused.size(), 1u) << (dialogs.boxes.empty() ? String() : dialogs.boxes.front())
                                      << (messages_.empty() ? String() : messages_.front());
        EXPECT_NE(refused[0].find(file), String::npos) << refused[0];
        EXPECT_NE(refused[0].find("Nothing was saved."), String::npos) << refused[0];
        // The advice names the screen inside its sentence ("Leave the UNICAP rates screen").
        EXPECT_NE(refused[0].find("Leave " + app_test::NameInSentence(s.name) + " and open it again"), String::npos)
            << refused[0];
        EXPECT_TRUE(FolderBytes(folder_) == before);
        ASSERT_TRUE(alive && screen->IsLoaded());
        EXPECT_TRUE(s.shows(screen));
      }
    }
  }
}

TEST_F(SavesAsLoadedTest, WithNothingChangedTheSaveWritesWhatTheScreenShows) {
  for (const SavingScreen& s : SavingScreens()) {
    SCOPED_TRACE(s.name);
    frmMAIN* menu = OpenFreshCompany(s.company);
    ASSERT_NE(menu, nullptr);
    YesDialogs dialogs;
    Form* screen = s.open(menu);
    ASSERT_NE(screen, nullptr);
    s.type(screen);
    s.save(screen);
    QApplication::processEvents();
    EXPECT_TRUE(Shown(dialogs, " was loaded before ").empty()) << Shown(dialogs, " was loaded before ").front();
    // A second save of the same screen, where it stays open, is not refused by the first.
    if (QPointer<Form> alive(screen); alive && screen->IsLoaded() && screen->isVisible()) {
      s.save(screen);
      QApplication::processEvents();
      EXPECT_TRUE(Shown(dialogs, " was loaded before ").empty());
    }
    // Read back: the screen opened again from the files shows the entry (the pool numbers
    // screen lists no category for a company without index files: its cell is no pool's).
    ExpectReadBack(s);
  }
}

// A history editor's history typed and calculated; the history arrays then read again as the
// main menu reads them (the same company read again, the menu shown, and back to the editor):
// Save New Data writes the history the editor shows, every period of the pool as its sheet
// shows it, read back by the program's reader.
TEST_F(SavesAsLoadedTest, AHistoryEditorSavesTheHistoryItShowsAfterTheMenuReadTheCompanyAgain) {
  // The columns of the sheet and the history each holds.
  struct Shown {
    Report16Column column;
    std::function<double(long)> stored;
    double within;
  };
  const std::vector<Shown> columns = {
      {ColCurrentYearCost, [](long k) { return g.CurrentYearCost(k); }, 0.005},
      {ColCurYrDeflatorIndex, [](long k) { return g.CurrentYearIndex(k); }, 1e-6},
      {ColCumDeflatorIndex, [](long k) { return g.CumulativeIndex(k); }, 1e-6},
      {ColInventoryAtBase, [](long k) { return g.InventoryAtBase(k); }, 0.005},
      {ColLifoInventory, [](long k) { return g.LifoInventory(k); }, 0.005},
      {ColLifoReserve, [](long k) { return g.LifoReserve(k); }, 0.005},
      {ColLifoExpense, [](long k) { return g.LifoExpense(k); }, 0.005},
  };
  for (const SavingScreen& s : SavingScreens()) {
    if (String(s.name).find("Edit Data Mode") == String::npos) continue;
    SCOPED_TRACE(s.name);
    frmMAIN* menu = OpenFreshCompany(s.company);
    ASSERT_NE(menu, nullptr);
    YesDialogs dialogs;
    auto* editor = static_cast<PoolHistoryForm*>(s.open(menu));
    ASSERT_NE(editor, nullptr);
    s.type(editor);
    editor->Editor().Calculate_Click();
    ASSERT_TRUE(editor->Editor().UnsavedHistory());
    const Integer pool = editor->Editor().PendingPool();
    const Long sheet = editor->Editor().PendingSheet();
    WorkbookGrid& book = editor->Book();
    book.SetSheet(sheet);
    // Every period of the pool as the sheet shows it.
    std::map<long, std::vector<double>> shown;
    for (long k = g.PoolBasePeriod(pool); k <= g.PeriodsClosed; ++k) {
      const Long row = PeriodRow(book, Trim(g.PeriodName(k)));
      ASSERT_GT(row, 0) << g.PeriodName(k);
      for (const Shown& c : columns) shown[k].push_back(book.NumberRC(row, MapCol(c.column)));
    }
    ASSERT_EQ(book.NumberRC(PeriodRow(book, "1/31/2014"), MapCol(ColCurrentYearCost)), 2222);

    // The main menu's read of the company, its files as they were: the history arrays are
    // cleared, then the menu reads what it shows.
    g.HoldGetCoinfoWhereFrom = "frmMain-activate";
    ASSERT_TRUE(ReadCompanySetup().ok);
    menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    editor->Show();
    dialogs.boxes.clear();
    s.save(editor);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.With(" was loaded before ").empty()) << dialogs.With(" was loaded before ").front();
    EXPECT_FALSE(editor->Editor().UnsavedHistory());

    g.CurrentPool = pool;
    ASSERT_TRUE(GetLapse().ok);
    for (const auto& [k, figures] : shown) {
      for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_NEAR(columns[i].stored(k), figures[i], columns[i].within)
            << g.PeriodName(k) << ", column " << static_cast<int>(columns[i].column);
    }
  }
}

// Session A types 1,800,000 for pool 1 on Screen 3; session B saves Screen 3 with 2,000,000;
// A visits its main menu (which reads the company again) and saves: refused, B's figures
// stay, and no pool is written as "." and 0.
TEST_F(SavesAsLoadedTest, ScreenThreeAfterAnotherSessionsSaveAndAMenuVisitKeepsThatSave) {
  frmMAIN* menu = OpenFreshCompany("HarborHardware");
  ASSERT_NE(menu, nullptr);
  YesDialogs dialogs;
  menu->Command11_Click();
  frmScreen3* screen = Forms::Find<frmScreen3>();
  ASSERT_NE(screen, nullptr);
  TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "1800000");
  ASSERT_EQ(screen->Book().NumberRC(7, 4), 1800000);
  const String inputs = Screen3InputsFileOnDisk();
  ASSERT_EQ(BaseName(inputs), "inputs12_31_2016.prn");

  ASSERT_GT(test_support::RunChangeKilledAt(0,
                                            [] {
                                              g.InputFifo(1) = 2000000;
                                              if (!SaveLifoInputsFileAndSetup(g.CurrentInputsFile).ok) ::_exit(3);
                                            }),
            0);
  const std::string saved = test_support::RawFileBytes(inputs);
  ASSERT_NE(saved.find("1   2,000,000."), std::string::npos) << saved;

  dialogs.boxes.clear();
  menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(dialogs.With("COMPANY CHANGED: ").size(), 1u);
  EXPECT_NE(dialogs.With("COMPANY CHANGED: ")[0].find("coinfow.dat"), String::npos);
  screen->Show();
  const auto before = FolderBytes(folder_);
  dialogs.boxes.clear();
  screen->Save_File_Click();
  QApplication::processEvents();
  const std::vector<String> refused = dialogs.With("Screen 3 was loaded before ");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("inputs12_31_2016.prn"), String::npos) << refused[0];
  EXPECT_TRUE(FolderBytes(folder_) == before);
  EXPECT_EQ(test_support::RawFileBytes(inputs), saved);
  EXPECT_EQ(screen->Book().NumberRC(7, 4), 1800000);
}

// The company changed while the save's own dialog was open, after the save was first checked:
// the check under the company lock, at the save's first write, refuses it, naming the screen
// and the file, and nothing is written. The refusal comes from the write, as the company
// files' messages do (the file message sink, a message box in the program).
TEST_F(SavesAsLoadedTest, AChangeWhileTheSaveAsksIsRefusedUnderTheLock) {
  frmMAIN* menu = OpenFreshCompany("HarborHardware");
  ASSERT_NE(menu, nullptr);
  YesDialogs dialogs;
  menu->Command11_Click();
  frmScreen3* screen = Forms::Find<frmScreen3>();
  ASSERT_NE(screen, nullptr);
  TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "1800000");
  std::map<std::string, std::string> before;
  dialogs.file = Screen3InputsFileOnDisk();
  bool changed = false;
  dialogs.onFileDialog = [&] {
    if (changed) return;
    changed = true;
    RewriteInAnotherProcess(folder_ + "/coinfow.dat");
    before = FolderBytes(folder_);
  };
  dialogs.boxes.clear();
  messages_.clear();
  screen->Save_File_As_Click();
  QApplication::processEvents();
  ASSERT_FALSE(before.empty());
  std::vector<String> refused;
  for (const String& message : messages_)
    if (message.find("Screen 3 was loaded before a change of coinfow.dat") != String::npos) refused.push_back(message);
  ASSERT_EQ(refused.size(), 1u) << (messages_.empty() ? String() : messages_.back());
  EXPECT_NE(refused[0].find("was not saved"), String::npos) << refused[0];
  EXPECT_TRUE(FolderBytes(folder_) == before);
  ASSERT_TRUE(Forms::Find<frmScreen3>() == screen);
  EXPECT_EQ(screen->Book().NumberRC(7, 4), 1800000);
}

// The windows of a screen's stamp, for every saving screen. Another process changes the
// screen's file (its own, else the history file its figures come from) just after the load's
// last read of it, or just after the save put a file of the stamp in place (a program that takes
// no lock writing at once): the next save is refused naming the screen and the file (a screen
// the save left is not saved again), and the other process's bytes stay. The
// screen's files written again by another process with the same bytes, in place or as a new
// file renamed over them, refuse nothing: the save writes what the screen shows.
TEST_F(SavesAsLoadedTest, TheStampIsWhatTheScreenReadAndWhatItsSaveWrote) {
  enum class Window { kAfterTheRead, kAfterTheSavesRename, kSameBytesInPlace, kSameBytesRenamedOver };
  const std::map<Window, const char*> named = {{Window::kAfterTheRead, "a change just after the load's read"},
                                               {Window::kAfterTheSavesRename, "a change just after the save's rename"},
                                               {Window::kSameBytesInPlace, "the same bytes written in place"},
                                               {Window::kSameBytesRenamedOver, "the same bytes renamed over"}};
  for (const SavingScreen& s : SavingScreens()) {
    // How many times the load reads the screen's file (the roads to the screen read it too).
    int reads = 0;
    {
      YesDialogs dialogs;
      frmMAIN* menu = OpenFreshCompany(s.company);
      ASSERT_NE(menu, nullptr);
      const std::string file = s.files().back();
      SetFileReadHookForTests([&](const String& path) { reads += NamesEqualNoCase(BaseName(path), file) ? 1 : 0; });
      ASSERT_NE(s.open(menu), nullptr) << s.name;
      SetFileReadHookForTests({});
    }
    for (const auto& [window, words] : named) {
      SCOPED_TRACE(std::string(s.name) + ", " + words);
      YesDialogs dialogs;
      frmMAIN* menu = OpenFreshCompany(s.company);
      ASSERT_NE(menu, nullptr);
      std::vector<std::string> files = s.files();
      std::string changed;  // the file another process changed
      const auto isFile = [&files](const String& name) {
        for (const std::string& f : files)
          if (NamesEqualNoCase(BaseName(name), f)) return true;
        return false;
      };
      if (window == Window::kAfterTheRead) {
        int read = 0;
        SetFileReadHookForTests([&, read](const String& path) mutable {
          if (!changed.empty() || !NamesEqualNoCase(BaseName(path), files.back()) || ++read < reads) return;
          changed = files.back();
          RewriteInAnotherProcess(folder_ + "/" + changed);
        });
      }
      Form* screen = s.open(menu);
      SetFileReadHookForTests({});
      ASSERT_NE(screen, nullptr);
      files = s.files();
      if (window == Window::kAfterTheRead && changed.empty()) {
        changed = files.back();  // the load read none of it: changed once it is loaded
        RewriteInAnotherProcess(folder_ + "/" + changed);
      }
      s.type(screen);
      ASSERT_TRUE(s.shows(screen));
      QPointer<Form> alive(screen);
      if (window == Window::kSameBytesInPlace || window == Window::kSameBytesRenamedOver) {
        for (const std::string& f : files)
          if (std::filesystem::exists(folder_ + "/" + f))
            SameBytesInAnotherProcess(folder_ + "/" + f, window == Window::kSameBytesRenamedOver);
      }
      if (window == Window::kAfterTheSavesRename) {
        NewFilePlacementForTests placement;
        // After each time the save puts that file in place (a save may write it more than once).
        placement.afterPutInPlace = [&](const std::string& name) {
          if ((!changed.empty() && name != changed) || !isFile(String(name))) return;
          changed = name;
          RewriteInAnotherProcess(folder_ + "/" + name);
        };
        SetNewFilePlacementForTests(placement);
        dialogs.boxes.clear();
        s.save(screen);
        QApplication::processEvents();
        SetNewFilePlacementForTests({});
        ASSERT_FALSE(changed.empty()) << "the save put none of its files in place";
        ASSERT_TRUE(Shown(dialogs, " was loaded before ").empty()) << Shown(dialogs, " was loaded before ").front();
        if (!alive || !screen->IsLoaded() || !screen->isVisible()) continue;  // the save left the screen
        // Typed again (the data input screen's entry is its save): refused as the save is.
        dialogs.boxes.clear();
        messages_.clear();
        s.type(screen);
      } else {
        dialogs.boxes.clear();
        messages_.clear();
      }
      const std::string theirs = changed.empty() ? std::string() : test_support::RawFileBytes(folder_ + "/" + changed);
      const auto before = FolderBytes(folder_);
      s.save(screen);
      QApplication::processEvents();
      const std::vector<String> refused = Shown(dialogs, String(s.name) + " was loaded before ");
      if (!changed.empty()) {
        ASSERT_EQ(refused.size(), 1u) << (dialogs.boxes.empty() ? String() : dialogs.boxes.front());
        EXPECT_NE(refused[0].find(changed), String::npos) << refused[0];
        // Another process made the change, not the screen's own save before it.
        EXPECT_NE(refused[0].find("on disk (by another program or user"), String::npos) << refused[0];
        EXPECT_TRUE(FolderBytes(folder_) == before);
        EXPECT_EQ(test_support::RawFileBytes(folder_ + "/" + changed), theirs);
        ASSERT_TRUE(alive && screen->IsLoaded());
        EXPECT_TRUE(s.shows(screen));
        continue;
      }
      // The same bytes: no refusal, and the entry saved.
      EXPECT_TRUE(refused.empty()) << refused.front();
      EXPECT_TRUE(Shown(dialogs, "changed by another user").empty()) << Shown(dialogs, "changed by another user").front();
      ExpectReadBack(s);
    }
  }
}

// The data input screen shows the IPIC settings as the IPIC menu's Load Last read them just
// before the screen loads. A settings file another program changed right after that read is a
// change the screen never saw: its next entry of the 10% test total is refused naming the file
// and the other program's bytes stay, also for the total the screen shows typed again (which
// would write nothing).
TEST_F(SavesAsLoadedTest, TheDataInputScreensStampIsTheSettingsAsTheLoadButtonReadThem) {
  for (const char* typed : {"6,000,000", "5,000,000"}) {
    SCOPED_TRACE(typed);
    YesDialogs dialogs;
    ASSERT_NE(OpenFreshCompany("LakesideStores"), nullptr);
    frmIpicMenu* ipic = IpicMenuWithTenPercentTotal();
    ASSERT_NE(ipic, nullptr);
    const std::string settings = folder_ + "/ipicinfw.dat";
    bool changed = false;
    // The first read of the settings after the press: the one whose settings the screen shows.
    SetFileReadHookForTests([&](const String& path) {
      if (changed || !NamesEqualNoCase(BaseName(path), "ipicinfw.dat")) return;
      changed = true;
      RewriteInAnotherProcess(settings);
    });
    ipic->Command1_Click();
    SetFileReadHookForTests({});
    ASSERT_TRUE(changed);
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Text1->text(), QStringLiteral("5,000,000"));
    const std::string theirs = test_support::RawFileBytes(settings);
    const auto before = FolderBytes(folder_);
    dialogs.boxes.clear();
    messages_.clear();
    // Typed as a user ends the entry: its last key is its save.
    const QString entry = QString::fromLatin1(typed);
    screen->Text1->setText(entry.left(entry.size() - 1));
    QTest::keyClick(screen->Text1, entry.back().toLatin1());
    QApplication::processEvents();
    const std::vector<String> refused = Shown(dialogs, "The IPIC data input screen was loaded before ");
    ASSERT_EQ(refused.size(), 1u) << (dialogs.boxes.empty() ? String() : dialogs.boxes.front());
    EXPECT_NE(refused[0].find("ipicinfw.dat"), String::npos) << refused[0];
    EXPECT_TRUE(FolderBytes(folder_) == before);
    EXPECT_EQ(test_support::RawFileBytes(settings), theirs);
    EXPECT_EQ(screen->Text1->text(), entry);
  }
}

// Screen 3's Exit and Save with nothing changed (an entry typed again as it was) leaves the
// inputs file and the setup file as they stand: the same files, not others of the same bytes
// that every other program would take for a change.
TEST_F(SavesAsLoadedTest, ScreenThreeSavingWhatTheFilesHoldWritesNoFile) {
  YesDialogs dialogs;
  frmScreen3* screen = OpenScreenThreeOverTheSetupAsWritten();
  ASSERT_NE(screen, nullptr);
  const double shown = screen->Book().NumberRC(7, 4);
  const std::string inputs = Screen3InputsFileOnDisk();
  struct stat inputsBefore {}, setupBefore {};
  ASSERT_EQ(::stat(inputs.c_str(), &inputsBefore), 0);
  ASSERT_EQ(::stat((folder_ + "/coinfow.dat").c_str(), &setupBefore), 0);
  const auto before = FolderBytes(folder_);
  TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4,
           std::to_string(static_cast<long long>(shown)).c_str());
  ASSERT_EQ(screen->Book().NumberRC(7, 4), shown);
  ASSERT_NE(g.DataModified, 0);  // typed: the save runs
  screen->Command5_Click();      // Exit and Save
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.With(" was loaded before ").empty());
  EXPECT_EQ(Forms::Find<frmScreen3>(), nullptr);
  struct stat inputsAfter {}, setupAfter {};
  ASSERT_EQ(::stat(inputs.c_str(), &inputsAfter), 0);
  ASSERT_EQ(::stat((folder_ + "/coinfow.dat").c_str(), &setupAfter), 0);
  EXPECT_EQ(inputsAfter.st_ino, inputsBefore.st_ino);
  EXPECT_EQ(setupAfter.st_ino, setupBefore.st_ino);
  EXPECT_TRUE(FolderBytes(folder_) == before);
}

// Two program processes on one company: this one has Screen 3 open with 1,800,000 typed for
// pool 1; the other saves the company's inputs and setup as they stand (its Exit and Save of
// an unchanged figure). This one's save then goes through, for nothing of what it loaded
// changed: the inputs file holds 1,800,000.
TEST_F(SavesAsLoadedTest, AnotherProgramsSaveOfTheSameFiguresRefusesNothing) {
  YesDialogs dialogs;
  frmScreen3* screen = OpenScreenThreeOverTheSetupAsWritten();
  ASSERT_NE(screen, nullptr);
  TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "1800000");
  const String inputs = Screen3InputsFileOnDisk();
  const std::string held = test_support::RawFileBytes(inputs);
  ASSERT_GT(test_support::RunChangeKilledAt(0,
                                            [] {
                                              g.HoldGetCoinfoWhereFrom = "second program";
                                              if (!ReadCompanySetup().ok || !ReadLifoInputsFile().ok) ::_exit(3);
                                              if (!SaveLifoInputsFileAndSetup(g.CurrentInputsFile).ok) ::_exit(3);
                                            }),
            -1);
  ASSERT_EQ(test_support::RawFileBytes(inputs), held);
  dialogs.boxes.clear();
  messages_.clear();
  screen->Save_File_Click();
  QApplication::processEvents();
  EXPECT_TRUE(Shown(dialogs, " was loaded before ").empty()) << Shown(dialogs, " was loaded before ").front();
  EXPECT_TRUE(Shown(dialogs, "changed by another user").empty());
  EXPECT_NE(test_support::RawFileBytes(inputs).find("1   1,800,000."), std::string::npos);
}

class SecondSessionTest : public SavesAsLoadedTest {};

// The second program session itself, run only by RunSecondSession: the company of the folder
// its environment names opened, its main menu shown, the screen of its row opened, typed,
// saved; the save must go through.
TEST_F(SecondSessionTest, DISABLED_SavesAsTheRowSays) {
  const char* folder = std::getenv(kSecondSessionFolder);
  const char* row = std::getenv(kSecondSessionRow);
  ASSERT_TRUE(folder != nullptr && row != nullptr);
  const std::vector<SecondSession> sessions = SecondSessions();
  const auto session =
      std::find_if(sessions.begin(), sessions.end(), [row](const SecondSession& s) { return s.name == std::string(row); });
  ASSERT_NE(session, sessions.end()) << row;
  ASSERT_TRUE(test_support::OpenCompanyCopy(folder, "second session"));
  g.HoldSysInfoProg = (root_ / "prog").string();
  g.DisableWebDownloads = 1;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  YesDialogs dialogs;
  Form* screen = session->open(menu);
  ASSERT_NE(screen, nullptr);
  dialogs.boxes.clear();
  session->typeAndSave(screen);
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.With(" was loaded before ").empty()) << dialogs.With(" was loaded before ").front();
  EXPECT_TRUE(dialogs.With("NOT SAVED").empty()) << dialogs.With("NOT SAVED").front();
}

// Two program processes on one company: this one has a screen open with an entry typed, the
// other (a second program session) saves the same screen with its own entry; this one's save
// then, after a visit to its main menu or without one, is refused naming the file, the other's
// save stays on disk and this one's entry on the screen.
TEST_F(SecondSessionTest, TheOtherSessionsSaveIsKeptAndThisOnesRefused) {
  struct Case {
    const char* company;
    std::function<Form*(frmMAIN*)> open;
    std::function<void(Form*)> type;  // this session's entry, not saved
    std::function<bool(Form*)> shows;
    const char* other;                // the second session's row
    std::function<String()> file;     // the file the other session saved, in the company folder
    const char* otherSaved;           // in that file after the other session's save
    bool menuVisited;
    const char* refusedAs;            // the screen as the refusal names it
    std::function<void(Form*)> save;
    std::function<bool(Form*)> showsOthers;  // the screen opened again shows the other session's entry
  };
  const auto screen3 = [](frmMAIN* menu) -> Form* {
    menu->Command11_Click();
    return Forms::Find<frmScreen3>();
  };
  const auto rates = [](frmMAIN* menu) -> Form* {
    menu->Command7_Click();
    return Forms::Find<frmUCC>();
  };
  const auto rateCell = [](Form* s) -> std::pair<Long, Long> {
    return {UnicapRow(static_cast<frmUCC*>(s)->Book(), "1/31/2017"), 5};  // pool 4
  };
  const std::vector<Case> cases = {
      {"HarborHardware", screen3,
       [](Form* s) { TypeInto(s->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "1800000"); },
       [](Form* s) { return static_cast<frmScreen3*>(s)->Book().NumberRC(7, 4) == 1800000; },
       "Screen 3, pool 1 at 2,000,000", [] { return Screen3InputsFileOnDisk(); }, "1   2,000,000.", true, "Screen 3",
       [](Form* s) { static_cast<frmScreen3*>(s)->Save_File_Click(); },
       [](Form* s) { return static_cast<frmScreen3*>(s)->Book().NumberRC(7, 4) == 2000000; }},
      {"LakesideStores", rates,
       [rateCell](Form* s) {
         const auto [row, col] = rateCell(s);
         TypeInto(static_cast<frmUCC*>(s)->Grid(), row, col, ".06");
       },
       [rateCell](Form* s) {
         const auto [row, col] = rateCell(s);
         return static_cast<frmUCC*>(s)->Book().NumberRC(row, col) == 0.06;
       },
       "UNICAP rates, pool 1 at .05 for 1/31/2017, Exit and Save", [] { return g.DiskDriveDefault + "uccrates.xlp"; },
       nullptr, false, "The UNICAP rates screen", [](Form* s) { static_cast<frmUCC*>(s)->Command1_Click(); },
       [rateCell](Form* s) {
         const WorkbookGrid& book = static_cast<frmUCC*>(s)->Book();
         const Long row = rateCell(s).first;
         return book.NumberRC(row, 2) == 0.05 && book.NumberRC(row, 5) != 0.06;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other);
    YesDialogs dialogs;
    Form* screen = OpenTyped(c.company, c.open, c.type, c.shows);
    ASSERT_NE(screen, nullptr);
    QPointer<Form> alive(screen);
    frmMAIN* menu = nullptr;
    const String file = c.file();
    const std::string before = test_support::RawFileBytes(file);

    ASSERT_TRUE(RunSecondSession(c.other, folder_));
    const std::string saved = test_support::RawFileBytes(file);
    ASSERT_NE(saved, before);
    if (c.otherSaved != nullptr) {
      ASSERT_NE(saved.find(c.otherSaved), std::string::npos) << saved;
    }

    if (c.menuVisited) {
      dialogs.boxes.clear();
      menu = Forms::Show<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(dialogs.With("COMPANY CHANGED: ").size(), 1u);
      screen->Show();
    }
    const auto folderBefore = FolderBytes(folder_);
    dialogs.boxes.clear();
    c.save(screen);
    QApplication::processEvents();
    const std::vector<String> refused = dialogs.With(String(c.refusedAs) + " was loaded before ");
    ASSERT_EQ(refused.size(), 1u) << (dialogs.boxes.empty() ? String() : dialogs.boxes.front());
    EXPECT_NE(refused[0].find(BaseName(file)), String::npos) << refused[0];
    EXPECT_TRUE(FolderBytes(folder_) == folderBefore);
    EXPECT_EQ(test_support::RawFileBytes(file), saved);
    ASSERT_TRUE(alive && screen->IsLoaded());
    EXPECT_TRUE(c.shows(screen));

    // Left without its entry and opened again: the other session's save.
    ASSERT_TRUE(Forms::Unload(screen));
    menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    Form* again = c.open(menu);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(c.showsOthers(again));
  }
}

// The UNICAP rates screen hidden by its Save File, then the other program session saves the
// rates: the main menu's UNICAP Rates shows the rates the workbook holds now, this session's
// saved rate and the other's, never the figures the hidden screen held, and saves them again.
TEST_F(SecondSessionTest, TheRatesScreenHiddenBySaveFileShowsTheWorkbookAsItIsWhenOpenedAgain) {
  YesDialogs dialogs;
  frmMAIN* menu = OpenFreshCompany("LakesideStores");
  ASSERT_NE(menu, nullptr);
  menu->Command7_Click();
  frmUCC* screen = Forms::Find<frmUCC>();
  ASSERT_NE(screen, nullptr);
  const Long row = UnicapRow(screen->Book(), "1/31/2017");
  TypeInto(screen->Grid(), row, 5, ".06");  // pool 4
  screen->Save_File_Click();
  ASSERT_FALSE(screen->Visible());
  ASSERT_TRUE(RunSecondSession("UNICAP rates, pool 1 at .05 for 1/31/2017, Exit and Save", folder_));
  menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  dialogs.boxes.clear();
  menu->Command7_Click();
  frmUCC* again = Forms::Find<frmUCC>();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->Visible());
  EXPECT_EQ(again->Book().NumberRC(row, 2), 0.05);  // the other session's
  EXPECT_EQ(again->Book().NumberRC(row, 5), 0.06);  // this one's, saved before
  TypeInto(again->Grid(), row, 3, ".07");
  again->Save_File_Click();
  EXPECT_TRUE(dialogs.With(" was loaded before ").empty()) << dialogs.With(" was loaded before ").front();
  WorkbookGrid saved;
  Integer type = 0;
  ReadWorkbook(saved, g.DiskDriveDefault + "uccrates.xlp", type);
  EXPECT_EQ(saved.NumberRC(row, 2), 0.05);
  EXPECT_EQ(saved.NumberRC(row, 3), 0.07);
  EXPECT_EQ(saved.NumberRC(row, 5), 0.06);
}

}  // namespace
}  // namespace tw
