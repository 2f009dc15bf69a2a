// A screen that holds the company's data, left open behind the main menu (its window cycled
// away), never saves over a company that moved on. Every road that changes the company ends
// it first, asking its own question with its name, its file and the road's: kept, the road
// is refused and nothing changes; let go, the road goes on without it. A screen that stayed
// open all the same refuses its save, naming what changed, and the company's files stay as
// they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app_test_support.h"
#include "core/engine/period_close.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "ipic/menu/logic/pool_numbers.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/grid/view/grid_view.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/batch/frmFlem.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/frmSysInfo.h"
#include "tests/support/open_company_copy.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

// Answers every box as `answer` says and keeps "<title>: <text>" of each; a file dialog
// chooses `file`.
class AnsweringDialogs : public DialogService {
 public:
  explicit AnsweringDialogs(std::function<int(const String& title, int buttons)> answer)
      : answer_(std::move(answer)) {
    previous_ = SetDialogService(this);
  }
  ~AnsweringDialogs() override { SetDialogService(previous_); }
  std::vector<String> boxes;
  String file;

  // The boxes titled `title`.
  std::vector<String> Titled(const String& title) const {
    std::vector<String> found;
    for (const String& box : boxes)
      if (box.rfind(title + ": ", 0) == 0) found.push_back(box.substr(title.size() + 2));
    return found;
  }

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return answer_(title, buttons);
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    boxes.push_back("file dialog: " + request.title);
    return file.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(file);
  }

 private:
  std::function<int(const String&, int)> answer_;
  DialogService* previous_ = nullptr;
};

// Yes where a box offers it (the roads' own questions), else its first button.
int GoOn(int buttons) {
  const std::vector<int> answers = MsgBoxAnswers(buttons);
  for (int a : answers)
    if (a == vbYes) return a;
  return answers.front();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string(), 1 << 24);
  return files;
}

// The row of the period labelled `period` on the sheet shown.
Long PeriodRow(const WorkbookGrid& book, const String& period) {
  for (Long r = 7; r <= book.MaxRow(); ++r)
    if (Trim(book.TextRC(r, 1)) == period) return r;
  return 0;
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

// A screen that holds the company's data: opened from the main menu with an entry typed and
// not saved; the question its own exit asks about it (title, the keeping and the leaving
// answer); its save, and the title a refused save shows.
struct DataScreen {
  const char* name;      // as the screen's question and refusal name it
  std::function<Form*(frmMAIN*)> openAndType;
  const char* question;  // the title of its question about entries not saved
  int keep;
  int leave;
  std::function<void(Form*)> save;
  const char* saveTitle;
  const char* file = "";          // the file its question names (its name's end)
  const char* keptAs = "";        // the name a road's refusal gives it when it was kept
};

PoolHistoryForm* HistoryEditorTyped(PoolHistoryForm* editor) {
  if (editor == nullptr) return nullptr;
  WorkbookGrid& book = editor->Book();
  book.UserSelectSheet(2);
  TypeInto(editor->Grid(), PeriodRow(book, "1/31/2014"), MapCol(ColCurrentYearCost), "2,222");
  return editor;
}

std::vector<DataScreen> DataScreens() {
  return {
      {"Screen 3",
       [](frmMAIN* menu) -> Form* {
         menu->Command11_Click();
         frmScreen3* screen = Forms::Find<frmScreen3>();
         if (screen != nullptr) TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "999");
         return screen;
       },
       "Exit without saving file", vbNo, vbYes, [](Form* s) { static_cast<frmScreen3*>(s)->Save_File_Click(); },
       "FILE NOT SAVED", ".prn", "Screen 3"},
      {"The UNICAP rates screen",
       [](frmMAIN* menu) -> Form* {
         menu->Command7_Click();
         frmUCC* screen = Forms::Find<frmUCC>();
         if (screen != nullptr) TypeInto(screen->Grid(), 9, 2, "0.08");
         return screen;
       },
       "Exit without saving file", vbNo, vbYes, [](Form* s) { static_cast<frmUCC*>(s)->Save_File_Click(); },
       "UNICAP RATES NOT SAVED", "uccrates.xlp", "the UNICAP rates screen"},
      {"The pool cost complements screen",
       [](frmMAIN*) -> Form* {
         frmPoolCC* screen = ShowPoolCostComplements();
         if (screen != nullptr) TypeInto(screen->Grid(), 7, 3, "0.95");
         return screen;
       },
       "Exit without saving file", vbNo, vbYes, [](Form* s) { static_cast<frmPoolCC*>(s)->Save_File_Click(); },
       "POOL COST COMPLEMENTS NOT SAVED", "poolcc.xlp", "the pool cost complements screen"},
      {"Report 16's Edit Data Mode",
       [](frmMAIN* menu) -> Form* {
         menu->Command16_Click();  // Input/Edit Historical Data
         return HistoryEditorTyped(Forms::Find<frmRpt16>());
       },
       kUnsavedHistoryTitle, vbCancel, vbNo,
       [](Form* s) { static_cast<PoolHistoryForm*>(s)->Editor().SaveNewData_Click(); }, "SAVE NEW DATA", "bhist.dat",
       "Report 16's Edit Data Mode"},
      {"Report 15's Edit Data Mode",
       [](frmMAIN* menu) -> Form* {
         menu->Command30_Click();
         if (frm15Year* year = Forms::Find<frm15Year>()) year->Command1_Click();
         frmrpt15* report = Forms::Find<frmrpt15>();
         if (report != nullptr) report->EditDataMode->trigger();
         return HistoryEditorTyped(report);
       },
       kUnsavedHistoryTitle, vbCancel, vbNo,
       [](Form* s) { static_cast<PoolHistoryForm*>(s)->Editor().SaveNewData_Click(); }, "SAVE NEW DATA", "bhist.dat",
       "Report 15's Edit Data Mode"},
  };
}

class OpenScreensRoadsTest : public app_test::ProgramScreensTest {
 protected:
  void SetUp() override {
    ProgramScreensTest::SetUp();
    frame_->show();
  }

  // A fresh copy of LakesideStores opened, its main menu shown.
  frmMAIN* OpenFreshCompany() {
    {
      AnsweringDialogs any([](const String&, int buttons) { return GoOn(buttons); });
      Forms::UnloadAll();
    }
    folder_ = (root_ / ("co" + std::to_string(++copies_))).string();
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/LakesideStores", folder_,
                          std::filesystem::copy_options::recursive);
    if (!test_support::OpenCompanyCopy(folder_, "open screens test")) return nullptr;
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = root_.string();
    g.DisableWebDownloads = 1;
    return Forms::Show<frmMAIN>();
  }

  std::string folder_;
  int copies_ = 0;
};

// A road from the main menu: pressed, the words its screens' questions name it by, the
// title of its refusal, and whether it went through.
struct Road {
  const char* name;
  std::function<void(frmMAIN*)> prepare;  // the screens the road is taken from, opened
  std::function<void(frmMAIN*)> press;
  std::function<String()> words;
  const char* refusalTitle;
  std::function<bool(Integer periodsBefore)> done;
  const char* fileChosen = "";  // the file its file dialog chooses in the company folder
};

TEST_F(OpenScreensRoadsTest, EveryRoadEndsTheOpenScreensFirstOrIsRefused) {
  const std::vector<Road> roads = {
      {"Close", nullptr, [](frmMAIN* m) { m->Command9_Click(); },
       [] { return "the close of " + Trim(g.PeriodName.Get(g.PeriodsClosed + 1)); }, "CLOSE PERIOD END",
       [](Integer before) { return g.PeriodsClosed == before + 1; }},
      {"Unclose", nullptr, [](frmMAIN* m) { m->Command10_Click(); },
       [] { return "the unclose of " + Trim(g.PeriodName.Get(g.PeriodsClosed)); }, "UNCLOSE PERIOD END",
       [](Integer before) { return g.PeriodsClosed == before - 1; }},
      {"Company Setup", [](frmMAIN* m) { m->Command3_Click(); },
       [](frmMAIN*) {
         if (FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>()) setup->cmdContinuea_Click();
       },
       [] { return String("the company setup's save"); }, "COMPANY SETUP NOT SAVED",
       [](Integer) { return !Forms::IsLoaded<FrmCoInfoA>(); }},
      {"Select different company", nullptr, [](frmMAIN* m) { m->Command6_Click(); },
       [] { return String("the change to another company"); }, "COMPANY SELECTION",
       [](Integer) { return !Forms::IsLoaded<frmMAIN>(); }},
      {"the data path, then the batch", [](frmMAIN* m) { m->frmSysInfo1_Click(); },  // Specify Top Level Data Path
       [](frmMAIN*) {
         if (frmSysInfo* path = Forms::Find<frmSysInfo>()) {
           path->SetComboText(g.HoldSysInfoData);
           path->cmdContinuea_Click();
         }
         if (frmCopyR* start = Forms::Find<frmCopyR>()) start->Timer1_Timer();
         QApplication::processEvents();
         if (frmCoSelect* list = Forms::Find<frmCoSelect>())
           if (auto* batch = list->findChild<QPushButton*>(QStringLiteral("Command4"))) batch->click();
       },
       [] { return String("the change to another company"); }, "COMPANY SELECTION",
       [](Integer) { return Forms::IsLoaded<frmFlem>(); }},
      {"the IPIC Start", [](frmMAIN*) { app_test::ShowIpicDataInputToLoad(); },
       [](frmMAIN*) {
         if (frmIpicData* data = Forms::Find<frmIpicData>()) data->Command3_Click();
       },
       [] { return String("the IPIC index calculation"); }, "IPIC INDEX CALCULATION", [](Integer) { return true; },
       "IPICDataInput2017.xlsx"},
  };
  for (const DataScreen& s : DataScreens()) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(s.name) + ", " + road.name);
      frmMAIN* menu = OpenFreshCompany();
      ASSERT_NE(menu, nullptr);
      bool keep = true;
      AnsweringDialogs dialogs([&](const String& title, int buttons) {
        if (title == s.question) return keep ? s.keep : s.leave;
        return GoOn(buttons);
      });
      dialogs.file = g.CurrentInputsFile;
      Form* screen = s.openAndType(menu);
      ASSERT_NE(screen, nullptr);
      QPointer<Form> alive(screen);
      // The window cycled back to the main menu: the screen stays open behind it.
      menu = Forms::Show<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      if (*road.fileChosen != '\0') dialogs.file = folder_ + "/" + road.fileChosen;
      if (road.prepare) road.prepare(menu);
      const String words = road.words();
      const Integer periods = g.PeriodsClosed;
      const auto before = FolderBytes(folder_);
      dialogs.boxes.clear();

      // Kept: the road is refused, and nothing of the company changes.
      road.press(menu);
      QApplication::processEvents();
      const std::vector<String> asked = dialogs.Titled(s.question);
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(asked[0].find("Before " + words + ", every open screen of the company is left."), String::npos)
          << asked[0];
      EXPECT_NE(asked[0].find(s.name), String::npos) << asked[0];
      const std::vector<String> refused = dialogs.Titled(road.refusalTitle);
      ASSERT_FALSE(refused.empty());
      EXPECT_NE(refused.back().find("Nothing was changed: " + words + " was not started, because " + s.keptAs +
                                    " was kept open"),
                String::npos)
          << refused.back();
      EXPECT_TRUE(alive && screen->IsLoaded());
      EXPECT_EQ(g.PeriodsClosed, periods);
      EXPECT_TRUE(FolderBytes(folder_) == before);

      // Let go: the screen goes first, and the road goes on.
      keep = false;
      dialogs.boxes.clear();
      road.press(menu);
      QApplication::processEvents();
      EXPECT_EQ(dialogs.Titled(s.question).size(), 1u);
      EXPECT_FALSE(alive && screen->IsLoaded());
      EXPECT_TRUE(road.done(periods));
    }
  }
}

// A company change the screen was not asked about (as by a road run past it): the save
// refuses, naming the screen and what changed, and no file of the company changes.
TEST_F(OpenScreensRoadsTest, AScreenLoadedBeforeAChangeRefusesItsSave) {
  struct Change {
    const char* name;
    std::function<void()> make;
    std::function<String(Integer periodsBefore, const String& folderBefore)> words;
  };
  const std::vector<Change> changes = {
      {"a close",
       [] {
         g.QuietMode = 1;
         ClosePeriod();
       },
       [](Integer before, const String&) { return "the close of " + Trim(g.PeriodName.Get(before + 1)); }},
      {"an unclose",
       [] {
         g.QuietMode = 1;
         UnclosePeriod();
       },
       [](Integer before, const String&) { return "the unclose of " + Trim(g.PeriodName.Get(before)); }},
      {"another company opened",
       [this] {
         const std::string other = (root_ / "other").string();
         if (!std::filesystem::exists(other))
           std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", other,
                                 std::filesystem::copy_options::recursive);
         test_support::OpenCompanyCopy(other, "open screens test");
       },
       [](Integer, const String& folderBefore) {
         return "another company was opened (" + g.DiskDriveDefault + ", where it was loaded from " + folderBefore + ")";
       }},
  };
  for (const DataScreen& s : DataScreens()) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(s.name) + ", " + change.name);
      frmMAIN* menu = OpenFreshCompany();
      ASSERT_NE(menu, nullptr);
      AnsweringDialogs dialogs([&](const String& title, int buttons) {
        if (title == s.question) return s.leave;
        return GoOn(buttons);
      });
      dialogs.file = g.CurrentInputsFile;
      Form* screen = s.openAndType(menu);
      ASSERT_NE(screen, nullptr);
      const Integer periods = g.PeriodsClosed;
      const String folder = g.DiskDriveDefault;
      change.make();
      ASSERT_EQ(g.ErrorFlag, 0);
      const String words = change.words(periods, folder);
      const auto before = FolderBytes(folder_);
      dialogs.boxes.clear();
      s.save(screen);
      QApplication::processEvents();
      const std::vector<String> refused = dialogs.Titled(s.saveTitle);
      ASSERT_EQ(refused.size(), 1u) << (dialogs.boxes.empty() ? String() : dialogs.boxes.front());
      // What changed, and (for a change of the company open) the files it changed.
      const String head = String(s.name) + " was loaded before " + words;
      EXPECT_EQ(refused[0].substr(0, head.size()), head) << refused[0];
      if (String(change.name) != "another company opened") {
        EXPECT_NE(refused[0].find(" (a change of coinfow.dat"), String::npos) << refused[0];
      }
      const String tail = ", so its figures are not those of the company now.\r\n\r\nNothing was saved. Leave " +
                          app_test::NameInSentence(s.name) + " and open it again to enter the figures for the company as it is now.";
      EXPECT_NE(refused[0].find(tail), String::npos) << refused[0];
      EXPECT_TRUE(FolderBytes(folder_) == before);
    }
  }
}

// The IPIC settings screen with an inflation factor typed and not saved, opened from the IPIC
// menu over the main menu.
DataScreen IpicSettingsTyped() {
  return {"The IPIC settings screen",
          [](frmMAIN*) -> Form* {
            frmIpicMenu* ipic = ShowIpicMenu();
            if (ipic == nullptr) return nullptr;
            ipic->Command3_Click();  // IPIC METHODS SETTINGS
            frmIpicInfo* settings = Forms::Find<frmIpicInfo>();
            if (settings == nullptr) return nullptr;
            QLineEdit* factor = settings->Combo5->lineEdit();
            factor->selectAll();
            QTest::keyClicks(factor, QStringLiteral("95%"));
            return settings;
          },
          "IPIC SETTINGS NOT SAVED", vbNo, vbYes, nullptr, "", "ipicinfw.dat", "the IPIC settings screen"};
}

// The company setup with the company's name changed and not saved, opened from the main menu.
DataScreen CompanySetupTyped() {
  return {"The company setup",
          [](frmMAIN* menu) -> Form* {
            menu->Command3_Click();
            FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
            if (setup == nullptr) return nullptr;
            setup->CiInf60->setText(setup->CiInf60->text() + QStringLiteral(" WEST"));
            return setup;
          },
          "COMPANY SETUP NOT SAVED", vbNo, vbYes, nullptr, "", "coinfow.dat", "the company setup screen"};
}

// The pool numbers screen with a category's pool number typed and not saved, opened from the
// IPIC menu over the main menu.
DataScreen PoolNumbersTyped() {
  return {"The pool numbers screen",
          [](frmMAIN*) -> Form* {
            if (ShowIpicMenu() == nullptr) return nullptr;
            frmIpicPoolNo* numbers = ShowIpicPoolNumbers();
            if (numbers == nullptr) return nullptr;
            numbers->Book().SetSheet(1);
            TypeInto(numbers->Grid(), 1, 2, "2");
            return numbers->Book().Modified() ? numbers : nullptr;
          },
          kNotSavedPoolNumbersTitle, vbCancel, vbNo, nullptr, "", "ipicinfw.dat", "the pool numbers screen"};
}

// The IPIC data input screen with a line's pool typed on the sheet and not saved, the workbook
// the settings file names loaded by the IPIC menu's Load Last.
DataScreen DataInputTyped() {
  return {"The IPIC data input sheet",
          [](frmMAIN*) -> Form* {
            const std::string settings = g.DiskDriveDefault + "ipicinfw.dat";
            std::string bytes = ReadFileBytes(settings, 1 << 20);
            if (bytes.find("LAST DATA FILE SAVED") == std::string::npos) {
              bytes += "LAST DATA FILE SAVED:     IPICDataInput2017.xlsx\r\n";
              test_support::WriteTextFile(settings, bytes);
            }
            frmIpicMenu* ipic = ShowIpicMenu();
            if (ipic == nullptr) return nullptr;
            ipic->Command1_Click();  // Load Last EXCEL Data Input File
            frmIpicData* data = Forms::Find<frmIpicData>();
            if (data == nullptr) return nullptr;
            TypeInto(data->F1Book1, 17, 2, "2");
            return data->Grid().Modified() ? data : nullptr;
          },
          "IPIC DATA INPUT SHEET NOT SAVED", vbCancel, vbNo, nullptr, "", "IPICDataInput2017.xlsx",
          "the IPIC data input screen"};
}

// A road that writes the company's files from a screen (or ends it): the screen opened with
// something to save, the road taken, the words every other screen's question names it by, the
// title of its refusal, and what it did when let go (by default: a file of the company
// changed).
struct Writer {
  const char* name;
  std::function<void(frmMAIN*)> prepare;
  std::function<void(frmMAIN*)> press;
  const char* words;
  const char* refusalTitle;
  std::vector<std::string> sameScreens;  // other screens it is not walked with (by name)
  std::function<bool()> done = nullptr;
  const char* fileChosen = "";  // the file its file dialog chooses in the company folder
};

// Every road that writes a company file from a screen ends each other screen of the company
// that holds entries not saved, first: the screen is asked, naming itself, its file and the
// road; kept, the road is refused naming the screen kept, and no file of the company changes;
// let go, the road writes.
TEST_F(OpenScreensRoadsTest, EveryWriterOfACompanyFileEndsTheOtherScreensFirstOrIsRefused) {
  Integer minimumLinesWanted = 0;
  const std::vector<std::string> history = {"Report 16's Edit Data Mode", "Report 15's Edit Data Mode"};
  const std::vector<Writer> writers = {
      {"Screen 3's save",
       [](frmMAIN* m) {
         m->Command11_Click();
         if (frmScreen3* screen = Forms::Find<frmScreen3>())
           TypeInto(screen->findChild<GridView*>(QStringLiteral("F1Book1")), 7, 4, "777");
       },
       [](frmMAIN*) {
         if (frmScreen3* screen = Forms::Find<frmScreen3>()) screen->Save_File_Click();
       },
       "Screen 3's save", "FILE NOT SAVED", {"Screen 3"}},
      {"the UNICAP rates' save",
       [](frmMAIN* m) {
         m->Command7_Click();
         if (frmUCC* screen = Forms::Find<frmUCC>()) TypeInto(screen->Grid(), 9, 3, "0.07");
       },
       [](frmMAIN*) {
         if (frmUCC* screen = Forms::Find<frmUCC>()) screen->Save_File_Click();
       },
       "the UNICAP rates' save", "UNICAP RATES NOT SAVED", {"The UNICAP rates screen"}},
      {"the pool cost complements' save",
       [](frmMAIN*) {
         if (frmPoolCC* screen = ShowPoolCostComplements()) TypeInto(screen->Grid(), 7, 2, "0.9");
       },
       [](frmMAIN*) {
         if (frmPoolCC* screen = Forms::Find<frmPoolCC>()) screen->Save_File_Click();
       },
       "the pool cost complements' save", "POOL COST COMPLEMENTS NOT SAVED", {"The pool cost complements screen"}},
      {"Report 16's Save New Data",
       [](frmMAIN* m) {
         m->Command16_Click();
         HistoryEditorTyped(Forms::Find<frmRpt16>());
       },
       [](frmMAIN*) {
         if (frmRpt16* editor = Forms::Find<frmRpt16>()) editor->Editor().SaveNewData_Click();
       },
       "Report 16's Save New Data", "SAVE NEW DATA", history},
      {"Report 15's Save New Data",
       [](frmMAIN* m) {
         m->Command30_Click();
         if (frm15Year* year = Forms::Find<frm15Year>()) year->Command1_Click();
         frmrpt15* report = Forms::Find<frmrpt15>();
         if (report != nullptr) report->EditDataMode->trigger();
         HistoryEditorTyped(report);
       },
       [](frmMAIN*) {
         if (frmrpt15* editor = Forms::Find<frmrpt15>()) editor->Editor().SaveNewData_Click();
       },
       "Report 15's Save New Data", "SAVE NEW DATA", history},
      {"the IPIC settings' save",
       [](frmMAIN*) {
         if (frmIpicMenu* ipic = ShowIpicMenu()) ipic->Command3_Click();
         if (frmIpicInfo* settings = Forms::Find<frmIpicInfo>()) settings->Check1->setChecked(!settings->Check1->isChecked());
       },
       [](frmMAIN*) {
         if (frmIpicInfo* settings = Forms::Find<frmIpicInfo>()) settings->Command1_Click();
       },
       "the IPIC settings' save", "IPIC SETTINGS NOT SAVED", {"The IPIC settings screen"}},
      {"the pool numbers' save",
       [](frmMAIN*) {
         if (ShowIpicMenu() == nullptr) return;
         if (frmIpicPoolNo* numbers = ShowIpicPoolNumbers()) {
           numbers->Book().SetSheet(1);
           TypeInto(numbers->Grid(), 1, 2, "3");
         }
       },
       [](frmMAIN*) {
         if (frmIpicPoolNo* numbers = Forms::Find<frmIpicPoolNo>()) numbers->Save_File_Click();
       },
       "the pool numbers' save", "POOL NUMBERS NOT SAVED", {"The pool numbers screen"}},
      {"the IPIC menu's return",
       [&minimumLinesWanted](frmMAIN*) {
         ShowIpicMenu();
         minimumLinesWanted = g.MinimumCategoryLines() != 0 ? 0 : 1;
       },
       [&minimumLinesWanted](frmMAIN*) {
         frmIpicMenu* ipic = ShowIpicMenu();
         g.MinimumCategoryLines() = minimumLinesWanted;  // a setting of this visit the file lacks
         if (ipic != nullptr) ipic->Command6_Click();
       },
       "the IPIC menu's save of the settings as it is left", "IPIC SETTINGS NOT SAVED", {}},
      {"Select different company", nullptr, [](frmMAIN* m) { m->Command6_Click(); }, "the change to another company",
       "COMPANY SELECTION", {}, [] { return !Forms::IsLoaded<frmMAIN>(); }},
  };
  std::vector<DataScreen> others = DataScreens();
  others.push_back(IpicSettingsTyped());
  others.push_back(CompanySetupTyped());
  others.push_back(PoolNumbersTyped());
  others.push_back(DataInputTyped());
  // The screens the roads of the main menu are walked with above already.
  const std::vector<std::string> walked = {"Screen 3", "The UNICAP rates screen", "The pool cost complements screen",
                                           "Report 16's Edit Data Mode", "Report 15's Edit Data Mode"};
  for (const Writer& writer : writers) {
    for (const DataScreen& s : others) {
      if (writer.done && std::find(walked.begin(), walked.end(), s.name) != walked.end()) continue;
      if (std::find(writer.sameScreens.begin(), writer.sameScreens.end(), s.name) != writer.sameScreens.end()) continue;
      SCOPED_TRACE(std::string(writer.name) + ", " + s.name);
      frmMAIN* menu = OpenFreshCompany();
      ASSERT_NE(menu, nullptr);
      bool keep = true;
      AnsweringDialogs dialogs([&](const String& title, int buttons) {
        if (title == s.question && buttons != vbOKOnly && (buttons & 7) != vbOKOnly) return keep ? s.keep : s.leave;
        return GoOn(buttons);
      });
      dialogs.file = g.CurrentInputsFile;
      Form* screen = s.openAndType(menu);
      ASSERT_NE(screen, nullptr);
      QPointer<Form> alive(screen);
      // The window cycled back to the main menu: the screen stays open behind it.
      menu = Forms::Show<frmMAIN>();
      ASSERT_NE(menu, nullptr);
      if (writer.prepare) writer.prepare(menu);
      if (*writer.fileChosen != '\0') dialogs.file = folder_ + "/" + writer.fileChosen;
      const String words = writer.words;
      const auto before = FolderBytes(folder_);
      dialogs.boxes.clear();

      // Kept: the road is refused, naming the screen kept, and no file of the company changes.
      writer.press(menu);
      QApplication::processEvents();
      std::vector<String> asked;
      for (const String& box : dialogs.Titled(s.question))
        if (box.rfind("Before ", 0) == 0) asked.push_back(box);
      ASSERT_EQ(asked.size(), 1u) << [&] {
        String all;
        for (const String& box : dialogs.boxes) all += box + "\n";
        return all;
      }();
      EXPECT_EQ(asked[0].rfind("Before " + words + ", every open screen of the company is left.", 0), 0u) << asked[0];
      EXPECT_NE(asked[0].find(s.name), String::npos) << asked[0];
      EXPECT_NE(asked[0].find(s.file), String::npos) << asked[0];
      bool refused = false;
      for (const String& box : dialogs.Titled(writer.refusalTitle))
        refused = refused || box.rfind("Nothing was changed: " + words + " was not started, because " + s.keptAs +
                                           " was kept open with entries not saved",
                                       0) == 0;
      EXPECT_TRUE(refused) << (dialogs.boxes.empty() ? String() : dialogs.boxes.back());
      EXPECT_TRUE(alive && screen->IsLoaded());
      EXPECT_TRUE(FolderBytes(folder_) == before);

      // Let go: the screen goes first, and the road writes.
      keep = false;
      dialogs.boxes.clear();
      writer.press(menu);
      QApplication::processEvents();
      EXPECT_FALSE(alive && screen->IsLoaded());
      if (writer.done) {
        EXPECT_TRUE(writer.done());
      } else {
        EXPECT_FALSE(FolderBytes(folder_) == before);
      }
    }
  }
}

// The history editors save the one history the program holds: opening either of them (or
// either again) ends the other first, asking about what it holds unsaved, naming it, its file
// and the opening; kept, nothing opens and no file changes; let go, the other opens.
TEST_F(OpenScreensRoadsTest, OpeningAHistoryEditorEndsTheOtherFirst) {
  const std::vector<DataScreen> screens = DataScreens();
  const auto editor = [&screens](const std::string& name) {
    return *std::find_if(screens.begin(), screens.end(), [&](const DataScreen& s) { return name == s.name; });
  };
  struct Opening {
    DataScreen open;     // the editor holding entries
    DataScreen opening;  // the one opened after it
    const char* words;
    const char* title;
  };
  const std::vector<Opening> openings = {
      {editor("Report 15's Edit Data Mode"), editor("Report 16's Edit Data Mode"), "the opening of Report 16",
       "REPORT 16"},
      {editor("Report 16's Edit Data Mode"), editor("Report 15's Edit Data Mode"), "the opening of Report 15",
       "REPORT 15"},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(std::string(o.open.name) + ", then " + o.opening.name);
    frmMAIN* menu = OpenFreshCompany();
    ASSERT_NE(menu, nullptr);
    bool keep = true;
    AnsweringDialogs dialogs([&](const String& title, int buttons) -> int {
      if (title == kUnsavedHistoryTitle) return keep ? vbCancel : vbNo;
      return GoOn(buttons);
    });
    Form* first = o.open.openAndType(menu);
    ASSERT_NE(first, nullptr);
    QPointer<Form> alive(first);
    menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    const auto before = FolderBytes(folder_);
    dialogs.boxes.clear();

    // Kept: the first editor stays with its entries, and the second does not open.
    Form* second = o.opening.openAndType(menu);
    QApplication::processEvents();
    const std::vector<String> asked = dialogs.Titled(kUnsavedHistoryTitle);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("Before " + String(o.words) + ", every open screen of the company is left.", 0), 0u)
        << asked[0];
    EXPECT_NE(asked[0].find(String(o.open.name) + " holds"), String::npos) << asked[0];
    EXPECT_NE(asked[0].find(g.DiskDriveDefault + "bhist.dat"), String::npos) << asked[0];
    const std::vector<String> refused = dialogs.Titled(o.title);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("Nothing was changed: " + String(o.words) + " was not started, because " +
                                   o.open.keptAs + " was kept open",
                               0),
              0u)
        << refused[0];
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(alive && first->IsLoaded());
    EXPECT_TRUE(FolderBytes(folder_) == before);

    // Let go: the first editor goes, its entries dropped, and the second opens.
    keep = false;
    dialogs.boxes.clear();
    menu = Forms::Show<frmMAIN>();
    second = o.opening.openAndType(menu);
    EXPECT_EQ(dialogs.Titled(kUnsavedHistoryTitle).size(), 1u);
    EXPECT_FALSE(alive && first->IsLoaded());
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(FolderBytes(folder_) == before);
  }
}

}  // namespace
}  // namespace tw
