// A company that can only be looked at (a file that is no journal at the journal's name, or,
// run as root, another user's interrupted change) on every screen that can change it:
// Company Setup, Report 16's Edit Data Mode, Screen 3, the UNICAP rates, the pool cost
// complements, the IPIC menu, the IPIC method settings, the IPIC pool numbers and the IPIC
// data input with its Start. Each screen carries the
// main menu's notice; each change asked for is refused with the reason as the only box, before
// any question or calculation; and each is left without a word and without a write when
// nothing was changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app_test_support.h"
#include "app/screen_registry.h"
#include "core/files/company_transaction.h"
#include "core/files/ipic_info.h"
#include "core/files/look_only.h"
#include "core/helpers/number_helpers.h"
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
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report15/frmrpt15.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "reports/report16a-17/frmRpt17.h"
#include "reports/report18/frmConslist.h"
#include "reports/report18/frmRpt18.h"
#include "reports/report18a-19-1/frmRpt1.h"
#include "reports/report18a-19-1/frmRpt19.h"
#include "reports/report18a-19-1/frmrpt18a.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/test_files.h"
#include "tests/support/other_user.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The bytes of every file of the company folder but the journal's name.
std::map<std::string, std::string> FolderBytes(const String& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != kTransactionJournalName && entry.is_regular_file()) {
      files[name] = test_support::RawFileBytes(entry.path());
    }
  }
  return files;
}

// Every text of every sheet of a workbook.
std::vector<std::string> SheetTexts(WorkbookGrid& book) {
  std::vector<std::string> texts;
  const Long current = book.Sheet();
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    for (Long r = 1; r <= book.LastUsedRow(); ++r)
      for (Long c = 1; c <= book.MaxCol(); ++c) texts.push_back(book.TextRC(r, c));
  }
  book.SetSheet(current);
  return texts;
}

QLabel* NoticeOf(QWidget* screen) { return screen->findChild<QLabel*>(QStringLiteral("LookOnlyNotice")); }

// Types `text` into the active cell of `view` and ends the entry with Return.
void Type(GridView* view, const char* text) {
  view->Sync();
  view->setFocus();
  QTest::keyClicks(view, QString::fromLatin1(text));
  QTest::keyClick(view, Qt::Key_Return);
}

struct LookOnlyKind {
  const char* name;
  std::string journal;  // what lies at the journal's name
  bool colleagues;      // another user's
};

void PrintTo(const LookOnlyKind& kind, std::ostream* out) { *out << kind.name; }

// One screen: how it is opened (the screen, or nullptr), the changes a user may ask for on it
// (each refused with the reason under its title, as the only box), and how it is left with
// nothing changed (nothing asked).
struct ScreenCase {
  const char* name;
  const char* chosen;  // the file of the company an Open dialog chooses ("" none)
  std::function<QWidget*()> open;
  std::vector<std::pair<const char*, std::function<void(QWidget*)>>> changes;
  std::function<void(QWidget*)> leave;
};

class LookOnlyScreensTest : public ::testing::TestWithParam<LookOnlyKind> {};

TEST_P(LookOnlyScreensTest, EveryScreenThatCanChangeTheCompanyShowsTheNoticeAndRefusesFirst) {
  const LookOnlyKind& kind = GetParam();
  if (kind.colleagues && ::geteuid() != 0) GTEST_SKIP() << "another user's journal needs the tests to run as root";
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  {
    // The pool cost complements file, made while the company can still be changed.
    frmPoolCC* poolcc = ShowPoolCostComplements();
    ASSERT_NE(poolcc, nullptr);
    poolcc->Command2_Click();
    ASSERT_TRUE(fs::exists(folder + "poolcc.xlp"));
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
  const String journal = folder + kTransactionJournalName;
  std::ofstream(journal, std::ios::binary) << kind.journal;
  if (kind.colleagues) {
    ASSERT_EQ(::chown(journal.c_str(), testsupport::kOtherUser, testsupport::kOtherUser), 0);
  }
  const String reason = OpenCompanyReadOnlyReason();
  ASSERT_FALSE(reason.empty());
  const String notice = OpenCompanyReadOnlyNotice();
  const auto refusal = [&reason](const char* title) { return std::string(title) + ": " + reason; };
  const std::map<std::string, std::string> before = FolderBytes(folder);

  std::vector<std::string> sheetBeforeStart;
  const ScreenCase cases[] = {
      {"Company Setup", "",
       [] {
         Forms::Find<frmMAIN>()->Command3_Click();
         return static_cast<QWidget*>(Forms::Find<FrmCoInfoA>());
       },
       {{kEntryRefusedTitle,
         [](QWidget* s) {
           auto* setup = static_cast<FrmCoInfoA*>(s);
           setup->Book().PlaceActiveCell(5, 1);
           Type(setup->F1Book1, "NEW POOL");
         }},
        {"COMPANY SETUP NOT SAVED",
         [](QWidget* s) {
           // A change made all the same (the name field takes no typing) is refused at Main
           // Menu before any check or question, and the screen stays.
           auto* setup = static_cast<FrmCoInfoA*>(s);
           EXPECT_TRUE(setup->CiInf60->isReadOnly());
           const QString name = setup->CiInf60->text();
           setup->CiInf60->setText(QStringLiteral("ANOTHER NAME"));
           setup->cmdContinuea_Click();
           EXPECT_EQ(Forms::Find<FrmCoInfoA>(), setup);
           setup->CiInf60->setText(name);
         }}},
       [](QWidget* s) { static_cast<FrmCoInfoA*>(s)->cmdContinuea_Click(); }},
      {"Report 16's Edit Data Mode", "",
       [] {
         Forms::Find<frmMAIN>()->Command16_Click();
         return static_cast<QWidget*>(Forms::Find<frmRpt16>());
       },
       {{"EDIT DATA MODE", [](QWidget* s) { static_cast<frmRpt16*>(s)->EditDataMode->trigger(); }},
        {kEntryRefusedTitle,
         [](QWidget* s) {
           auto* report = static_cast<frmRpt16*>(s);
           EXPECT_TRUE(report->Editor().Menus().viewOnlyMode);  // opened for editing, it only shows
           report->Book().PlaceActiveCell(kFirstPeriodRow, MapCol(ColCurrentYearCost));
           Type(report->Grid(), "1000");
         }},
        {"CALCULATE", [](QWidget* s) { static_cast<frmRpt16*>(s)->Editor().Calculate_Click(); }},
        {"SAVE NEW DATA", [](QWidget* s) { static_cast<frmRpt16*>(s)->Editor().SaveNewData_Click(); }}},
       [](QWidget* s) { static_cast<frmRpt16*>(s)->ReturnToMainMenu(); }},
      {"Screen 3", "inputs1_31_2017.prn",
       [] { return static_cast<QWidget*>(ShowScreen3()); },
       {{kEntryRefusedTitle,
         [](QWidget* s) {
           auto* screen = static_cast<frmScreen3*>(s);
           screen->Book().PlaceActiveCell(7, 4);
           Type(screen->Grid(), "1200");
         }},
        {"FILE NOT SAVED", [](QWidget* s) { static_cast<frmScreen3*>(s)->Save_File_Click(); }},
        {"FILE NOT SAVED", [](QWidget* s) { static_cast<frmScreen3*>(s)->Save_File_As_Click(); }},
        {"CLOSE PERIOD END", [](QWidget* s) { static_cast<frmScreen3*>(s)->Command3_Click(); }}},
       [](QWidget* s) { static_cast<frmScreen3*>(s)->Command5_Click(); }},
      {"UNICAP rates", "",
       [] { return static_cast<QWidget*>(ShowUnicapRates()); },
       {{kEntryRefusedTitle,
         [](QWidget* s) {
           auto* screen = static_cast<frmUCC*>(s);
           screen->Book().PlaceActiveCell(8, 3);
           Type(screen->Grid(), "0.05");
         }},
        {kEntryRefusedTitle, [](QWidget* s) { static_cast<frmUCC*>(s)->Delete_Row_Click(); }},
        {"UNICAP RATES NOT SAVED", [](QWidget* s) { static_cast<frmUCC*>(s)->Save_File_Click(); }}},
       [](QWidget* s) { static_cast<frmUCC*>(s)->Command1_Click(); }},
      {"pool cost complements", "",
       [] { return static_cast<QWidget*>(ShowPoolCostComplements()); },
       {{kEntryRefusedTitle,
         [](QWidget* s) {
           auto* screen = static_cast<frmPoolCC*>(s);
           screen->Book().PlaceActiveCell(6, 2);
           Type(screen->Grid(), "0.6");
         }},
        {"POOL COST COMPLEMENTS NOT SAVED", [](QWidget* s) { static_cast<frmPoolCC*>(s)->Save_File_Click(); }}},
       [](QWidget* s) { static_cast<frmPoolCC*>(s)->Command2_Click(); }},
      {"IPIC menu", "",
       [] { return static_cast<QWidget*>(ShowIpicMenu()); },
       {},
       [](QWidget*) { Forms::Find<frmIpicMenu>()->Command6_Click(); }},
      {"IPIC method settings", "",
       [] { return static_cast<QWidget*>(ShowIpicMethodSettings()); },
       {{"IPIC SETTINGS NOT SAVED",
         [](QWidget* s) {
           auto* settings = static_cast<frmIpicInfo*>(s);
           settings->Check1->setChecked(!settings->Check1->isChecked());
           settings->Command1_Click();
           EXPECT_EQ(Forms::Find<frmIpicInfo>(), settings);
         }},
        {"IPIC SETTINGS NOT SAVED",
         [](QWidget* s) {
           // Use for the next calculation writes the settings file too.
           auto* settings = static_cast<frmIpicInfo*>(s);
           settings->Command3_Click();
           EXPECT_EQ(Forms::Find<frmIpicInfo>(), settings);
           settings->Check1->setChecked(!settings->Check1->isChecked());  // as loaded again
         }}},
       // Exit and Save with nothing changed.
       [](QWidget* s) { static_cast<frmIpicInfo*>(s)->Command1_Click(); }},
      {"IPIC pool numbers", "",
       [] { return static_cast<QWidget*>(ShowIpicPoolNumbers()); },
       {{kEntryRefusedTitle,
         [](QWidget* s) {
           auto* pools = static_cast<frmIpicPoolNo*>(s);
           pools->Book().PlaceActiveCell(1, 2);
           Type(pools->Grid(), "2");
         }},
        {kEntryRefusedTitle, [](QWidget* s) { static_cast<frmIpicPoolNo*>(s)->Paste_Click(); }},
        {kNotSavedPoolNumbersTitle, [](QWidget* s) { static_cast<frmIpicPoolNo*>(s)->Save_File_Click(); }}},
       // Save with nothing changed.
       [](QWidget* s) { static_cast<frmIpicPoolNo*>(s)->Command1_Click(); }},
      {"IPIC data input", "IPICDataInput2017.xlsx",
       app_test::ShowIpicDataInputToLoad,
       {{"IPIC CALCULATION NOT RUN",
         [&sheetBeforeStart](QWidget* s) {
           auto* screen = static_cast<frmIpicData*>(s);
           sheetBeforeStart = SheetTexts(screen->Grid());
           screen->Command3_Click();
           EXPECT_EQ(Forms::Find<frmIpicData>(), screen);
           // Nothing on the sheet was rewritten for the run refused.
           EXPECT_EQ(SheetTexts(screen->Grid()), sheetBeforeStart);
         }}},
       [](QWidget* s) { static_cast<frmIpicData*>(s)->Command4_Click(); }},
  };

  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::RecordingDialogs dialogs;
    if (*c.chosen != '\0') dialogs.file = folder + c.chosen;
    QWidget* screen = c.open();
    ASSERT_NE(screen, nullptr) << ::testing::PrintToString(dialogs.boxes);
    QApplication::processEvents();
    QLabel* shown = NoticeOf(screen);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(FromQString(shown->text()), notice);
    for (const auto& [title, change] : c.changes) {
      SCOPED_TRACE(title);
      dialogs.boxes.clear();
      change(screen);
      EXPECT_EQ(dialogs.boxes, std::vector<std::string>{refusal(title)});
    }
    dialogs.boxes.clear();
    c.leave(screen);
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
  EXPECT_EQ(FolderBytes(folder), before);  // nothing was written
}

// Every box answered with its first button; an Open dialog chooses `open`; a Save dialog is
// answered as Enter answers it: the file it proposes, in the folder it starts in (or `typed`,
// as a user would type a whole path, when that is set).
class EnterDialogs : public DialogService {
 public:
  EnterDialogs() { previous_ = SetDialogService(this); }
  ~EnterDialogs() override { SetDialogService(previous_); }
  std::vector<std::string> boxes;  // "<title>: <text>"
  std::vector<String> starts;      // the folder each Save dialog started in
  String open;
  String typed;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    if (r.kind != FileDialogKind::Save) {
      return open.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(open);
    }
    starts.push_back(r.initialDir);
    if (!typed.empty()) return FileDialogResult::Chosen(typed);
    return FileDialogResult::Chosen(IsBareStoredName(r.fileName) ? JoinPath(r.initialDir, r.fileName) : r.fileName);
  }

 private:
  DialogService* previous_ = nullptr;
};

// Every file below `folder`, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = test_support::RawFileBytes(entry.path());
  }
  return files;
}

// Passes the period selection a report button may show first (its View button).
void ViewFromPeriodSelection() {
  if (auto* years = Forms::Find<frm16Year>(); years != nullptr && years->IsLoaded()) years->Command1_Click();
  if (auto* years = Forms::Find<frm15Year>(); years != nullptr && years->IsLoaded()) years->Command1_Click();
}

// The save of every report screen's workbook while the company can only be looked at (here a
// file that is no journal lies at the journal's name): each dialog starts outside the
// company, in the user's documents folder, so Enter saves the workbook there; a file typed
// into the company's folder is refused, naming it; and nothing lands in the company's folder.
TEST(LookOnlyReportSaves, EveryReportScreensSaveStartsOutsideTheCompanyAndWritesNothingIntoIt) {
  testing::TempDir shots;
  testing::TempDir home;
  const fs::path documents = fs::path(home.path()) / "Documents";
  fs::create_directories(documents);
  const test_support::UserHomeFolder homeFolder(home.path());
  test_support::SampleCompanyLook look(shots.path(), "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  g.YearsOptionOff = 0;  // the period selections are passed as a user passes them
  ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  std::ofstream(folder + kTransactionJournalName, std::ios::binary) << "Things to ask the client\r\n";
  const String reason = OpenCompanyReadOnlyReason();
  ASSERT_FALSE(reason.empty());
  const std::map<std::string, std::string> before = FilesBelow(folder);

  struct SaveCase {
    const char* name;
    const char* file;  // the workbook Enter saves
    std::function<void()> open;
    std::function<void()> save;
  };
  const auto menu = [] { return Forms::Find<frmMAIN>(); };
  const auto frameSave = [](auto* screen) {
    ASSERT_NE(screen, nullptr);
    screen->SaveasExcelFile_Click();
  };
  const SaveCase cases[] = {
      {"Report 1", "Report1.xlsx", [&] { menu()->Command12_Click(); }, [&] { frameSave(Forms::Find<frmRpt1>()); }},
      {"Report 15", "Report15.xlsx",
       [&] {
         menu()->Command30_Click();
         ViewFromPeriodSelection();
       },
       [&] { frameSave(Forms::Find<frmrpt15>()); }},
      {"Report 16", "Report16.xlsx",
       [&] {
         menu()->Command5_Click();
         ViewFromPeriodSelection();
       },
       [&] { frameSave(Forms::Find<frmRpt16>()); }},
      {"Report 16a", "Report16a.xlsx",
       [&] {
         menu()->Command32_Click();
         ViewFromPeriodSelection();
       },
       [&] { frameSave(Forms::Find<frmRpt16a>()); }},
      {"Report 17", "Report17.xlsx",
       [&] {
         menu()->Command2_Click();
         ViewFromPeriodSelection();
       },
       [&] { frameSave(Forms::Find<frmRpt17>()); }},
      {"Report 18", "Report18.xlsx", [&] { menu()->Command1_Click(); }, [&] { frameSave(Forms::Find<frmRpt18>()); }},
      {"Report 18a", "Report18a.xlsx", [&] { menu()->Command34_Click(); },
       [&] { frameSave(Forms::Find<frmrpt18a>()); }},
      {"Report 19", "Report19.xlsx", [&] { menu()->Command15_Click(); }, [&] { frameSave(Forms::Find<frmRpt19>()); }},
      {"Report 3 on Screen 3", "Report3.xlsx", [&] { menu()->Command11_Click(); },
       [&] { frameSave(Forms::Find<frmScreen3>()); }},
      {"the consolidated list", "ConsolidatedList.xlsx", [] { Forms::Show<frmConslist>(); },
       [] {
         auto* list = Forms::Find<frmConslist>();
         ASSERT_NE(list, nullptr);
         list->saveasexcelfile_Click();
       }},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EnterDialogs dialogs;
    dialogs.open = folder + "inputs12_31_2016.prn";  // Screen 3's inputs file
    c.open();
    QApplication::processEvents();
    dialogs.boxes.clear();
    c.save();
    ASSERT_EQ(dialogs.starts, std::vector<String>{documents.string()});
    EXPECT_EQ(dialogs.boxes, std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(documents / c.file));
    // A whole path typed into the company's folder is refused, naming the file.
    const String typed = folder + "typed.xlsx";
    dialogs.typed = typed;
    c.save();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_NE(dialogs.boxes[0].find(typed + ": that is the folder of this company, which can only be looked at"),
              std::string::npos)
        << dialogs.boxes[0];
    EXPECT_NE(dialogs.boxes[0].find(reason), std::string::npos);
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
  EXPECT_EQ(FilesBelow(folder), before);  // nothing landed in the company's folder
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LookOnlyScreensTest,
    ::testing::Values(LookOnlyKind{"NoJournal", "Things to ask the client\r\n", false},
                      LookOnlyKind{"AnotherUsersJournal",
                                   "Tarnwick company transaction\r\ncommitted:0\r\nfile:coinfow.dat|coinfow.dat.twbak\r\n",
                                   true}),
    [](const ::testing::TestParamInfo<LookOnlyKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
