// The consolidation selection screens offscreen, with scripted dialogs: the folder tree,
// the saved list and the periods, reached from the main menu, the company selection and
// the batch screen; every way back leaves the company the user started from current.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <QMenu>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/spin_button.h"
#include "reports/report16/report_form_frame.h"
#include "reports/report18/frm18SYr.h"
#include "shell/screens/dir_list_box.h"
#include "reports/report18/frm18sl.h"
#include "reports/report18/frmConslist.h"
#include "reports/report18/logic/consolidation_list.h"
#include "reports/report18/logic/consolidation_selection.h"
#include "shell/batch/frmFlem.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/screens/frmCoSelect.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/history_company.h"
#include "tests/support/run_until_idle.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

class ConsolidationScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"GROUP/ALPHA", "GROUP/BETA", "HOME"}) {
      const String folder = dir.path() + "/" + name + "/";
      std::filesystem::create_directories(folder);
      histco::CompanyShape shape;
      shape.name = String(name) == "HOME" ? "HOME CO" : "MEMBER " + String(name).substr(6);
      shape.periodsClosed = String(name) == "HOME" ? 4 : 3;
      shape.pools = {histco::GrowingPool("POOL", 1, shape.periodsClosed, 1000)};
      histco::WriteCompany(folder, shape);
    }
    // HOME is the company open now, as the company selection leaves it.
    home = dir.path() + "/HOME/";
    g.WhereFile = home + "coinfow.dat";
    homeWhereFile = g.WhereFile;
    g.HoldSysInfoData = dir.path();
    std::filesystem::create_directories(dir.path() + "/prog");
    g.HoldSysInfoProg = dir.path() + "/prog";
    const char* found[] = {"GROUP/ALPHA", "GROUP/BETA", "HOME"};
    for (long i = 0; i < 3; ++i) {
      g.HoldFoundPath(i) = dir.path() + "/" + found[i];
      g.CompanyListName(i) = "CO " + CStr(i);
      g.CompanyListPeriod(i) = "12/31/2003";
    }
    RegisterConsolidationScreens();
    RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] {});
    frame.showMaximized();
    menu = Forms::Show<frmMAIN>();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frm18SYr::SetReport18cOpener(nullptr);
    frmFlem::SetConsolidationSelectionOpener(nullptr);
    ClearMenuTargets();
    ResetSharedState();
  }
  // The tree item of a folder or company by its text's beginning.
  static int Item(frm18sl* tree, const String& start) {
    const auto& items = tree->TreeItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].text.rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  // `open`: the company is open (the main menu); the company selection shows no company
  // as open (no periods, no pools) while it is up.
  void ExpectHomeCurrent(bool open = true) {
    EXPECT_EQ(g.CompanyName, "HOME CO");
    EXPECT_EQ(g.PeriodsClosed, open ? 4 : 0);
    EXPECT_EQ(g.DiskDriveDefault, home);
    EXPECT_EQ(g.WhereFile, homeWhereFile);
    EXPECT_EQ(g.WherePath, home);
  }


  testing::TempDir dir;
  String home;
  String homeWhereFile;
  MDIForm1 frame;
  frmMAIN* menu = nullptr;
};

TEST_F(ConsolidationScreensTest, TreeLeadsToThePeriodsAndBackRestoresTheCompany) {
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Command22->isEnabled());
  EXPECT_TRUE(menu->Command26->isEnabled());
  EXPECT_FALSE(menu->Command29->isEnabled());  // consolidated Report 19 is not registered
  menu->Command22_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmMAIN>());
  frm18sl* tree = Forms::Find<frm18sl>();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(MainWindowCaption(), "REPORT 18 CONSOLIDATION SELECTION");
  EXPECT_EQ(g.OrigDiskDriveDefault, home);

  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), kConsolSingleCompanyMessage, vbOK);
    dialogs.ExpectMsgBox(TextMatch::Any(), kConsolSingleCompanyMessage, vbOK);
    tree->SelectTreeItem(0);
    tree->Command1_Click();
    tree->SelectTreeItem(Item(tree, "ALPHA - "));
    tree->Command1_Click();
  }
  EXPECT_TRUE(Forms::IsLoaded<frm18sl>());
  tree->SelectTreeItem(Item(tree, "GROUP"));
  tree->Command1_Click();
  EXPECT_FALSE(Forms::IsLoaded<frm18sl>());
  frm18SYr* periods = Forms::Find<frm18SYr>();
  ASSERT_NE(periods, nullptr);
  EXPECT_EQ(ConsolListCount(), 2);
  EXPECT_EQ(MainWindowCaption(), "Consolidated Report Year Selection");
  EXPECT_EQ(periods->List1->count(), 4);  // next, last, minus 1, earliest
  EXPECT_EQ(periods->Book().TextRC(2, 1), "MEMBER BETA");
  EXPECT_EQ(g.CompanyName, "MEMBER BETA");
  EXPECT_TRUE(periods->Command1->isEnabled());  // Report 18c is registered with the selection
  // The year spinner as its text says: the earlier-year button at the left, the later-year
  // button at the right, each large enough to hit.
  {
    QToolButton* earlier = periods->SpinButton1->Down();
    QToolButton* later = periods->SpinButton1->Up();
    EXPECT_EQ(earlier->arrowType(), Qt::LeftArrow);
    EXPECT_EQ(later->arrowType(), Qt::RightArrow);
    EXPECT_LT(earlier->geometry().right(), later->geometry().left());
    EXPECT_EQ(earlier->geometry().top(), later->geometry().top());
    for (QToolButton* b : {earlier, later}) {
      EXPECT_GE(b->width(), 40);
      EXPECT_GE(b->height(), 28);
    }
  }

  // Print: the grid of the periods, as the job "ReportB".
  std::vector<String> jobs;
  ReportFormFrame::SetPrinter([&](const WorkbookGrid& book, bool, bool) {
    jobs.push_back(book.PrintJobName());
    return String();
  });
  g.ReportFilePrefix = "ACME-";
  periods->Print_Click();
  ReportFormFrame::SetPrinter(nullptr);
  EXPECT_EQ(jobs, std::vector<String>{"ACME-ReportB"});

  periods->List1_Click(3);  // earliest base period
  EXPECT_EQ(g.ConsolPeriodIndex(0), 1);
  periods->Command2_Click();  // Back
  EXPECT_FALSE(Forms::IsLoaded<frm18SYr>());
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  EXPECT_EQ(g.ConsolidatedReport19, 0);
  ExpectHomeCurrent(false);
}

TEST_F(ConsolidationScreensTest, ConsolidatedReport19SelectionAndExitSystem) {
  int report19Opened = 0;
  RegisterMenuTarget(MenuTarget::Report19, [&] { report19Opened++; });
  menu->RefreshAvailability();
  ASSERT_TRUE(menu->Command29->isEnabled());
  menu->Command29_Click();
  frm18sl* tree = Forms::Find<frm18sl>();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(MainWindowCaption(), "REPORT 19 CONSOLIDATION SELECTION");
  EXPECT_EQ(g.ConsolSavedCompany(1), home);
  tree->Command3_Click();  // Exit System
  EXPECT_EQ(g.ConsolidatedReport19, 0);
  EXPECT_TRUE(Forms::IsLoaded<frmMAIN>());
  ExpectHomeCurrent();

  // Again to the periods: Continue opens consolidated Report 19.
  menu = Forms::Find<frmMAIN>();
  menu->Command29_Click();
  tree = Forms::Find<frm18sl>();
  tree->SelectTreeItem(Item(tree, "GROUP"));
  tree->Command1_Click();
  frm18SYr* periods = Forms::Find<frm18SYr>();
  ASSERT_NE(periods, nullptr);
  EXPECT_EQ(periods->Label1->text().toStdString(), "Run Consolidated Report 19 for:");
  ASSERT_TRUE(periods->Command1->isEnabled());
  periods->Command1_Click();
  EXPECT_EQ(report19Opened, 1);
  EXPECT_FALSE(Forms::IsLoaded<frm18SYr>());
  EXPECT_EQ(MainWindowCaption(), "CONSOLIDATED REPORT YEAR SELECTION");
}

TEST_F(ConsolidationScreensTest, CompanySelectionAndBatchScreenOpenTheTree) {
  Forms::Unload<frmMAIN>();
  frmCoSelect* select = Forms::Show<frmCoSelect>();
  ASSERT_NE(select, nullptr);
  ASSERT_TRUE(select->Consol18Enabled());
  g.WithUnicap = "T";
  select->Consol18_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmCoSelect>());
  ASSERT_TRUE(Forms::IsLoaded<frm18sl>());
  EXPECT_EQ(String(g.WithUnicap), " ");
  Forms::Find<frm18sl>()->Command4_Click();  // Back
  EXPECT_TRUE(Forms::IsLoaded<frmCoSelect>());
  ExpectHomeCurrent(false);

  frmFlem* batch = ShowMultiFolderBatch();
  ASSERT_NE(batch, nullptr);
  ASSERT_TRUE(batch->Command8->isEnabled());
  // The menu entry for a multi-folder workbook is shown and can do nothing.
  QAction* saveEntry = nullptr;
  for (QMenu* m : batch->Menus())
    if (m->title() == QStringLiteral("Save Multi-Folder Report as &Excel File")) saveEntry = m->menuAction();
  ASSERT_NE(saveEntry, nullptr);
  EXPECT_TRUE(saveEntry->isVisible());
  EXPECT_FALSE(saveEntry->isEnabled());
  saveEntry->trigger();
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/prog"));
  batch->Command8_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmFlem>());
  EXPECT_TRUE(Forms::IsLoaded<frm18sl>());
}

TEST_F(ConsolidationScreensTest, SavedListIsEditedSavedAndRun) {
  menu->Command22_Click();
  frm18sl* tree = Forms::Find<frm18sl>();
  tree->Command2_Click();
  frmConslist* list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(MainWindowCaption(), "LIST OF COMPANIES TO INCLUDE FOR CONSOLIDATED REPORTS");
  WorkbookGrid& book = list->Book();
  EXPECT_EQ(book.NumSheets(), 1);
  EXPECT_EQ(book.MaxRow(), kConsolListRows);
  EXPECT_EQ(g.DataModified, 0);
  // No list saved yet: the text under the grid names the file the first save writes,
  // with this system's separators.
  const String help = FromQString(list->Label3->text());
  EXPECT_NE(help.find("clicked. This data is saved in a single file named " + dir.path() + "/prog/conslist.xlp so "),
            String::npos)
      << help;
  EXPECT_EQ(help.find('\\'), String::npos) << help;

  // Run with nothing listed: told, and back on the tree.
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("NO PATHS LISTED IN SHEET SELECTED",
                         "No paths were listed in selected sheet. Click OK to continue.", vbOK);
    list->Command5_Click();
  }
  EXPECT_FALSE(Forms::IsLoaded<frmConslist>());
  EXPECT_TRUE(Forms::IsLoaded<frm18sl>());

  tree->Command2_Click();
  list = Forms::Find<frmConslist>();
  WorkbookGrid& book2 = list->Book();
  book2.UserEdit(1, 1, dir.path() + "/GROUP/ALPHA\\");
  book2.UserEdit(2, 1, dir.path() + "/HOME");
  EXPECT_EQ(g.DataModified, 1);
  EXPECT_EQ(book2.TextRC(1, 2), "MEMBER ALPHA");
  // Browse: the folder list at the top data folder, its verdict on the folder chosen.
  list->Command3_Click();
  EXPECT_TRUE(list->Frame1->isVisibleTo(list));
  EXPECT_EQ(list->Text2->text().toStdString(), "Tarnwick data files not present in this path.");
  ASSERT_TRUE(list->Dir1->SetPath(home));
  list->DataPath();
  EXPECT_EQ(list->Text2->text().toStdString(), "This path contains Tarnwick data files.");
  list->Command6_Click();
  EXPECT_FALSE(list->Frame1->isVisibleTo(list));
  EXPECT_EQ(ConsolListCount(), 2);
  {
    // Leaving without saving asks first; No (the default) keeps the screen.
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Exit without saving file", "Are you sure you want to Exit without saving file?", vbNo);
    list->Command2_Click();
  }
  ASSERT_TRUE(Forms::IsLoaded<frmConslist>());
  // No list file existed: both saves go to the program folder without a question.
  list->Save_File_Click();
  list->Save_File_Click();
  const String saved = dir.path() + "/prog/conslist.xlp";
  ASSERT_TRUE(FileExists(saved));
  WorkbookGrid reread;
  Integer type = 0;
  ReadWorkbook(reread, saved, type);
  EXPECT_EQ(reread.TextRC(2, 2), "HOME CO");

  list->Command5_Click();  // Run
  EXPECT_FALSE(Forms::IsLoaded<frmConslist>());
  frm18SYr* periods = Forms::Find<frm18SYr>();
  ASSERT_NE(periods, nullptr);
  EXPECT_EQ(periods->Book().TextRC(1, 1), "MEMBER ALPHA");
  EXPECT_EQ(periods->Book().TextRC(2, 1), "HOME CO");
  periods->Command2_Click();
  ExpectHomeCurrent(false);
}

// A row that names no company is never dropped from the report without a word: Run names
// the row and why; Cancel stays with the list, OK goes on with the other companies.
TEST_F(ConsolidationScreensTest, ARowNamingNoCompanyIsToldBeforeTheRun) {
  menu->Command22_Click();
  Forms::Find<frm18sl>()->Command2_Click();
  frmConslist* list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  WorkbookGrid& book = list->Book();
  std::filesystem::create_directories(dir.path() + "/EMPTY");
  book.UserEdit(1, 1, dir.path() + "/HOME");
  book.UserEdit(2, 1, dir.path() + "/EMPTY");
  ScriptedDialogs dialogs;
  const String row2 = "Row 2 (" + dir.path() + "/EMPTY): " + kConsolListNoData;
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(row2), vbCancel, vbOKCancel + vbExclamation);
  list->Command5_Click();
  ASSERT_TRUE(Forms::IsLoaded<frmConslist>());
  dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(row2), vbOK);
  list->Command5_Click();
  EXPECT_FALSE(Forms::IsLoaded<frmConslist>());
  frm18SYr* periods = Forms::Find<frm18SYr>();
  ASSERT_NE(periods, nullptr);
  EXPECT_EQ(periods->Book().TextRC(1, 1), "HOME CO");
  EXPECT_EQ(periods->Book().TextRC(2, 1), "");
  periods->Command2_Click();
}

// A relative row is a company folder of the data folder the company list shows, wherever
// the program was started and although the list goes to the program folder, which is a
// company folder itself and holds one named as a company of the data folder; a row that
// finds no company names the folder it looked in. With no program folder known and no list found, a
// save is refused with a message (never a list at the root).
TEST_F(ConsolidationScreensTest, RelativeRowsAreTheDataFoldersCompaniesAndAListWithoutAFolderIsNotSaved) {
  // The program folder is a company folder itself and holds one named HOME.
  std::filesystem::copy(dir.path() + "/HOME", dir.path() + "/prog/HOME");
  std::filesystem::copy_file(dir.path() + "/HOME/coinfow.dat", dir.path() + "/prog/coinfow.dat");
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(dir.path() + "/GROUP/BETA");
  menu->Command22_Click();
  Forms::Find<frm18sl>()->Command2_Click();
  frmConslist* list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  EXPECT_NE(FromQString(list->Label3->text()).find("taken from the data folder " + dir.path() + "."), String::npos)
      << FromQString(list->Label3->text());
  WorkbookGrid& book = list->Book();
  struct Row {
    String typed;
    String name;  // column 2 afterwards
  };
  const std::vector<Row> rows{
      {"GROUP\\ALPHA", "MEMBER ALPHA"},
      {"home\\", "HOME CO"},
      {"BETA", kConsolListNotAPath + String(" (looked for ") + dir.path() + "/BETA)"},
      {".", kConsolListNoData + String(" (looked in ") + dir.path() + ")"},
  };
  for (size_t i = 0; i < rows.size(); ++i) book.UserEdit(static_cast<Long>(i + 1), 1, rows[i].typed);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(book.TextRC(static_cast<Long>(i + 1), 1), rows[i].typed);  // the row keeps what was typed
    EXPECT_EQ(book.TextRC(static_cast<Long>(i + 1), 2), rows[i].name) << rows[i].typed;
  }
  EXPECT_EQ(ConsolListCount(), 2);
  EXPECT_EQ(g.ConsolCompanyPaths(0), dir.path() + "/GROUP/ALPHA\\");
  EXPECT_EQ(g.ConsolCompanyPaths(1), dir.path() + "/HOME\\");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Exit without saving file", "Are you sure you want to Exit without saving file?", vbYes);
    list->Command2_Click();
  }

  std::filesystem::current_path(dir.path() + "/GROUP");  // holds a company ALPHA
  g.HoldSysInfoProg = "";
  Forms::Find<frm18sl>()->Command2_Click();
  list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FromQString(list->Label3->text()), ConsolListNoFolderMessage());
  list->Book().UserEdit(1, 1, "ALPHA");
  list->Book().UserEdit(2, 1, dir.path() + "/HOME");
  EXPECT_EQ(list->Book().TextRC(1, 2), kConsolListNotAPath + String(" (looked for ") + dir.path() + "/ALPHA)");
  EXPECT_EQ(list->Book().TextRC(2, 2), "HOME CO");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), ConsolListNoFolderMessage(), vbOK);
    list->Save_File_Click();
  }
  EXPECT_TRUE(Forms::IsLoaded<frmConslist>());
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/conslist.xlp"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/prog/conslist.xlp"));
}

// A list opened and left as it was is not a changed list, also once the grid's idle work
// has run: Exit Without Saving asks nothing, and Run leaves the file as it was (bytes and
// time).
TEST_F(ConsolidationScreensTest, AnUntouchedListIsNeitherAskedAboutNorRewritten) {
  const std::string file = dir.path() + "/prog/conslist.xlp";
  {
    WorkbookGrid prior;
    prior.SetTextRC(1, 1, "GROUP\\ALPHA");
    prior.SetTextRC(2, 1, dir.path() + "/HOME");
    (void)WriteWorkbook(prior, file);
  }
  const auto written = std::filesystem::last_write_time(file) - std::chrono::hours(1);
  std::filesystem::last_write_time(file, written);
  const std::string bytes = dir.Read("prog/conslist.xlp");
  menu->Command22_Click();
  frm18sl* tree = Forms::Find<frm18sl>();
  {
    ScriptedDialogs none;
    tree->Command2_Click();
    test_support::RunUntilIdle();
    EXPECT_EQ(g.DataModified, 0);
    Forms::Find<frmConslist>()->Command2_Click();  // Exit Without Saving
  }
  EXPECT_FALSE(Forms::IsLoaded<frmConslist>());
  {
    ScriptedDialogs none;
    tree->Command2_Click();
    frmConslist* list = Forms::Find<frmConslist>();
    ASSERT_NE(list, nullptr);
    test_support::RunUntilIdle();
    EXPECT_EQ(list->Book().TextRC(1, 2), "MEMBER ALPHA");
    EXPECT_EQ(ConsolListCount(), 2);
    list->Command5_Click();  // Run
  }
  ASSERT_NE(Forms::Find<frm18SYr>(), nullptr);
  EXPECT_EQ(dir.Read("prog/conslist.xlp"), bytes);
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
  Forms::Find<frm18SYr>()->Command2_Click();
}

TEST_F(ConsolidationScreensTest, SavedListFileIsFoundAskedBeforeOverwriteAndADamagedOneIsKept) {
  // A list saved before, in the top data folder: found and overwritten only after Yes.
  {
    WorkbookGrid prior;
    prior.SetTextRC(1, 1, dir.path() + "/GROUP/BETA");
    (void)WriteWorkbook(prior, dir.path() + "/conslist.xlp");
  }
  menu->Command22_Click();
  Forms::Find<frm18sl>()->Command2_Click();
  frmConslist* list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Book().TextRC(1, 2), "MEMBER BETA");
  EXPECT_EQ(ConsolListCount(), 1);
  list->Book().UserEdit(2, 1, dir.path() + "/HOME");
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox("Clicking on Yes will overwrite existing file containing path list. Click Yes to save file.",
                         "OVERWRITE EXISTING FILE?", vbNo);
    dialogs.ExpectMsgBox(TextMatch::Any(), "OVERWRITE EXISTING FILE?", vbYes);
    list->Command1_Click();  // No: nothing saved, the screen stays
    ASSERT_TRUE(Forms::IsLoaded<frmConslist>());
    list->Command1_Click();
  }
  EXPECT_FALSE(Forms::IsLoaded<frmConslist>());
  WorkbookGrid reread;
  Integer type = 0;
  ReadWorkbook(reread, dir.path() + "/conslist.xlp", type);
  EXPECT_EQ(reread.TextRC(2, 1), dir.path() + "/HOME");

  // A damaged list: told, a new list shown, the file as it was.
  const std::string damaged = "PK\x03\x04 not really a workbook";
  dir.Write("conslist.xlp", damaged);
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("conslist.xlp cannot be read"), vbOK);
    Forms::Find<frm18sl>()->Command2_Click();
  }
  list = Forms::Find<frmConslist>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Book().MaxRow(), kConsolListRows);
  EXPECT_EQ(ConsolListCount(), 0);
  EXPECT_EQ(dir.Read("conslist.xlp"), damaged);
}

}  // namespace
}  // namespace tw
