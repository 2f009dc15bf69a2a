// The IPIC reports window on screen: its openers, the close of the period with the inputs
// it handed over, Screen 3, the zoom, Save as Excel. Set TW_IPIC_REPORTS_SHOTS to a folder
// for screenshots of Report 23S with its index block and of Report 23 (run under xvfb-run
// with QT_QPA_PLATFORM=xcb for real fonts).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "core/engine/period_close.h"
#include "core/files/company_transaction.h"
#include "core/files/lifo_inputs.h"
#include "core/files/look_only.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "input/frmScreen3.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/report_form_frame.h"
#include "shell/logic/auto_print.h"
#include "shell/logic/main_menu_hooks.h"
#include "shell/logic/menu_targets.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/support/company_folder_test.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/user_home.h"

namespace tw {
namespace {

class ReportsWindowTest : public test_support::CompanyFolderTest {
 protected:
  ReportsWindowTest() : CompanyFolderTest("tw_ipicrptswin_") {}
  void SetUp() override {
    CompanyFolderTest::SetUp();
    ClearMenuTargets();
    RegisterIpicReportsScreens();
  }
  void TearDown() override {
    Forms::UnloadAll();
    ClearMenuTargets();
    ClearAutoPrintHandlers();
    ReportFormFrame::SetPrinter(nullptr);
    CompanyFolderTest::TearDown();
  }
  void MakeRun(bool block) {
    rwtest::WriteTwoPoolCompany(Folder());
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    g.Multiply80PercentCumulative() = block ? 1 : 0;
  }
  // Opens the run's saved reports workbook view-only, as the IPIC menu's View does, the
  // file chooser answered with the workbook of period 4 (12/31/2004).
  frmIpicRpts* OpenViewed() {
    g.IpicYear = 0;
    g.PeriodsClosed = 4;
    g.PeriodName(4) = "12/31/2004";
    dialogs_.ExpectOpenFile("Select Desired Year's Reports", Folder() + "IPICRpts122004.xlp");
    if (!OpenMenuTarget(MenuTarget::IpicReports)) return nullptr;
    return Forms::Find<frmIpicRpts>();
  }
  // Opens the window of the run just made, as the run's end opens it; none (and a failure
  // told) when it does not open.
  frmIpicRpts* OpenRunWindow() {
    frmIpicRpts* window = OpenMenuTarget(MenuTarget::IpicReportsOfRun) ? Forms::Find<frmIpicRpts>() : nullptr;
    if (window == nullptr) ADD_FAILURE() << "the reports window did not open";
    return window;
  }
  // Makes the run (with or without the block of cumulative indexes) and opens its window.
  frmIpicRpts* OpenRun(bool block) {
    MakeRun(block);
    return OpenRunWindow();
  }
  // The page the user sets up on Report 23S through Page Setup: portrait, the paged footer.
  static void SetUpReport23SPortraitWithPagedFooter(frmIpicRpts* window) {
    const GridDialogDriver previous = SetGridDialogDriver([](QDialog& d) {
      d.findChild<QRadioButton*>(QStringLiteral("Portrait"))->setChecked(true);
      d.findChild<QLineEdit*>(QStringLiteral("Footer"))->setText(QStringLiteral("&A Page &P of &N"));
      d.accept();
    });
    window->F1Book1().SetSheet(1);
    window->PageSetup_Click();
    SetGridDialogDriver(previous);
  }
  // Where the prints go as PDF files: a folder beside the company's files.
  std::filesystem::path PdfFolder() const { return std::filesystem::path(Folder()) / "pdf"; }
  std::filesystem::path PrintIntoPdfFolder() const {
    std::filesystem::create_directories(PdfFolder());
    SetPdfPrintFolder(PdfFolder().string());
    return PdfFolder();
  }
  // Print Sheet on Report 23S alone; gives the PDF file it printed (an earlier one is removed
  // first, so the file is this print's).
  std::string PrintReport23SAlone(frmIpicRpts* window) const {
    WorkbookGrid& book = window->F1Book1();
    book.SetSheet(1);
    for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, s == 1);
    const std::string printed = (PdfFolder() / "Report23S.pdf").string();
    std::filesystem::remove(printed);
    window->Command1_Click();
    return printed;
  }
  // Every word of a printed Report 23S lies within the sheet's printed area.
  static void ExpectWithinPrintedArea(const std::string& pdf, const WorkbookGrid& book) {
    const std::vector<std::string> outside = test_support::WordsOutsidePrintedArea(pdf, book, {1});
    EXPECT_TRUE(outside.empty()) << pdf << ": " << outside.front();
  }
  // The folder TW_IPIC_REPORTS_SHOTS names for pictures of the sheets and copies of their
  // prints (run under xvfb-run with QT_QPA_PLATFORM=xcb for real fonts); null when unset.
  static const char* ShotsFolder() { return std::getenv("TW_IPIC_REPORTS_SHOTS"); }
  // The main window, maximized as a user keeps it, for the pictures; none without a shots
  // folder.
  static std::unique_ptr<MDIForm1> ShownFrameForShots() {
    if (ShotsFolder() == nullptr) return nullptr;
    std::filesystem::create_directories(ShotsFolder());
    auto frame = std::make_unique<MDIForm1>();
    frame->resize(1500, 900);
    frame->showMaximized();
    return frame;
  }
  // The picture of the main window, once the screens have settled, as `name` in the shots
  // folder; nothing without a frame.
  static void Shot(MDIForm1* frame, const std::string& name) {
    if (frame == nullptr) return;
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(std::string(ShotsFolder()) + "/" + name))) << name;
  }
  // A copy of a printed file as `name` in the shots folder, when there is one.
  static void KeepForLook(const std::string& pdf, const std::string& name) {
    if (ShotsFolder() == nullptr) return;
    std::filesystem::copy_file(pdf, std::string(ShotsFolder()) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  ScriptedDialogs dialogs_;
};

TEST_F(ReportsWindowTest, RunOpenerRendersAndShowsTheCloseButtons) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Command3->text(), QStringLiteral("Close 12/31/2004"));
  EXPECT_FALSE(window->Command3->isHidden());
  EXPECT_FALSE(window->Command5->isHidden());
  EXPECT_TRUE(window->Command1->isEnabled());
  EXPECT_EQ(g.IpicYear, 2004);
  EXPECT_TRUE(FileExists(Folder() + "IPICRpts122004.xlp"));
  // The zoom steps by 5 and remembers the zoom before the step.
  window->F1Book1().SetZoomPercent(100);
  for (int i = 0; i < 10; ++i) window->SpinButton1_SpinDown();
  EXPECT_EQ(window->F1Book1().ZoomPercent(), 50);
  EXPECT_EQ(g.PreviousZoom, 55);
  // A second run opens a new window.
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  EXPECT_NE(Forms::Find<frmIpicRpts>(), nullptr);
}

TEST_F(ReportsWindowTest, ViewOnlyOpenHidesTheCloseButtonsAndCancelUnloads) {
  MakeRun(false);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  Forms::UnloadAll();
  frmIpicRpts* window = OpenViewed();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Command3->isHidden());
  EXPECT_TRUE(window->Command5->isHidden());
  EXPECT_EQ(window->F1Book1().SheetName(1), "Report 23S");
  Forms::UnloadAll();
  dialogs_.ExpectOpenFileCancel("Select Desired Year's Reports");
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.IpicStatus, IpicRunAbandoned);  // the opener of the menus sets it back to 0
  dialogs_.Verify();
}

// A view opened while the window of a run is still loaded (beneath Screen 3) is a view of
// its own: neither Close nor Go to Screen 3, and the main window's caption says reports, also
// after the IPIC menu was active again during the load's file dialog.
TEST_F(ReportsWindowTest, AViewAfterARunOffersNeitherCloseNorScreen3) {
  MDIForm1 frame;
  frmIpicRpts* run = OpenRun(false);
  ASSERT_NE(run, nullptr);
  ASSERT_FALSE(run->Command3->isHidden());
  g.IpicYear = 0;
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  SetMainWindowCaption("IPIC MENU FOR                      " + g.CompanyName);
  dialogs_.ExpectOpenFile("Select Desired Year's Reports", Folder() + "IPICRpts122004.xlp");
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));
  dialogs_.Verify();
  frmIpicRpts* view = Forms::Find<frmIpicRpts>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Command3->isHidden());
  EXPECT_TRUE(view->Command5->isHidden());
  SetMainWindowCaption("IPIC MENU FOR                      " + g.CompanyName);
  view->Form_Activate();
  EXPECT_EQ(MainWindowCaption(), "IPIC REPORTS FOR            " + g.CompanyName);
  Forms::UnloadAll();  // before the frame goes
}

// Exit leaves the window and shows the screen beneath by name: the IPIC menu when it is
// open, else the main menu.
TEST_F(ReportsWindowTest, ExitShowsTheIpicMenuWhenItIsOpenElseTheMainMenu) {
  MakeRun(false);
  int mainMenuShown = 0;
  MainMenuHooks hooks;
  hooks.show_window = [&mainMenuShown](bool) { ++mainMenuShown; };
  RegisterMainMenuHooks(hooks);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  Forms::Find<frmIpicRpts>()->Command2_Click();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(mainMenuShown, 1);

  frmIpicMenu* menu = Forms::Show<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  frmIpicRpts* window = OpenRunWindow();
  ASSERT_NE(window, nullptr);
  window->Show();
  menu->Hide();  // what a screen over it may leave
  window->Command2_Click();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_FALSE(menu->isHidden());
  EXPECT_EQ(Forms::ActiveForm(), menu);
  EXPECT_EQ(mainMenuShown, 1);
  RegisterMainMenuHooks({});
}

// The menu bar: every entry's caption and shortcut as the user sees them.
TEST_F(ReportsWindowTest, MenuBarCaptionsAndShortcuts) {
  frmIpicRpts* window = OpenRun(false);
  ASSERT_NE(window, nullptr);
  QStringList titles;
  for (QMenu* menu : window->Menus()) titles << menu->title();
  EXPECT_EQ(titles.join(QStringLiteral("|")).toStdString(),
            "&File|&Edit|Save IPIC Reports as &Excel File|&Help");
  struct Case {
    const char* name;
    const char* caption;
    QKeySequence key;
  };
  const Case cases[] = {
      {"Print", "&Print", QKeySequence()},
      {"PrintSel", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"PageSetup", "Page &Setup", QKeySequence()},
      {"Exit", "E&xit", QKeySequence()},
      {"Cut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"Copy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"Paste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"SaveasExcelFile", "Save IPIC Reports as &Excel File", QKeySequence()},
      {"HelpFile", "&Help", QKeySequence()},
  };
  for (const Case& c : cases) {
    QAction* a = window->findChild<QAction*>(QString::fromLatin1(c.name));
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->text().toStdString(), c.caption) << c.name;
    EXPECT_EQ(a->shortcut(), c.key) << c.name;
  }
  // The two print entries sit in the File menu's Print submenu, Exit in the File menu.
  QMenu* file = window->Menus().at(0);
  ASSERT_EQ(file->actions().size(), 2);
  EXPECT_EQ(file->actions().at(0)->objectName(), QStringLiteral("Print"));
  EXPECT_EQ(file->actions().at(1)->objectName(), QStringLiteral("Exit"));
  QMenu* print = file->actions().at(0)->menu();
  ASSERT_NE(print, nullptr);
  ASSERT_EQ(print->actions().size(), 2);
  EXPECT_EQ(print->actions().at(0)->objectName(), QStringLiteral("PrintSel"));
  EXPECT_EQ(print->actions().at(1)->objectName(), QStringLiteral("PageSetup"));
}

TEST_F(ReportsWindowTest, CloseFromTheWindowEqualsACloseFromScreen3WithTheSameInputs) {
  // The company closed through the window.
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  const String inputs = g.CurrentInputsFile;
  const std::string handedOver = rwtest::FileBytes(inputs);
  // The main menu's question, answered Yes.
  dialogs_.ExpectMsgBox("CLOSE PERIOD END",
                        TextMatch::Contains("If Yes is selected, the 12/31/2004 period will be closed using the "),
                        vbYes, vbYesNo + vbDefaultButton2);
  window->Command3_Click();
  QApplication::processEvents();
  dialogs_.Verify();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.QuietMode, 0);
  // The run's inputs are spent: the current file is the closed period's, and Screen 3
  // opened next asks for the file of the period now under way.
  EXPECT_NE(ClosedPeriodOfInputsFile(g.CurrentInputsFile), 0) << g.CurrentInputsFile;
  EXPECT_FALSE(NextPeriodInputsFileSaved());
  EXPECT_EQ(g.DataModified, 0);
  const std::string closedByWindow = rwtest::FileBytes(Folder() + "layerhistory.dat");

  // The same company closed as Screen 3 closes it, from the same inputs file.
  const String other = Folder() + "other/";
  std::filesystem::create_directories(other);
  rwtest::WriteTwoPoolCompany(other);
  {
    std::ofstream out(other + "act12_04.prn", std::ios::binary);
    out << handedOver;
  }
  g.CurrentInputsFile = other + "act12_04.prn";
  g.QuietMode = 1;
  ClosePeriod();
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(rwtest::FileBytes(other + "layerhistory.dat"), closedByWindow);
}

TEST_F(ReportsWindowTest, CloseLeavesItsTraceInTheProblemLog) {
  frmIpicRpts* window = OpenRun(false);
  ASSERT_NE(window, nullptr);
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(folder_);  // the problem log is kept in the current folder
  ASSERT_TRUE(OpenProblemLogForOutput());
  const String logPath = ProblemLogPath();
  g.HoldSysInfoData = "D:\\data";
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  window->Command3_Click();
  CloseProblemLog();
  const std::string log = rwtest::FileBytes(logPath);
  size_t at = 0;
  for (const char* line : {"+++++++++++++++ frmRpt16 loaded in frmIPICRpts command 3  ++++++++++++++++   TEST HARDWARE CO  Computer Name = ",
                           " HoldSysInfoData = D:\\data", " CurDir = ", " DiskDriveDefault = ", " WherePathHold = ",
                           " OrigDiskDriveDefault = ", " IpicYear =  2004"}) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
  EXPECT_EQ(g.PeriodsClosed, 4);
  EXPECT_EQ(g.QuietMode, 0);
}

// The window's Close asks what the main menu's Close asks, in the same words: No closes
// nothing, leaves every company file as it was and the window (and the IPIC menu) open.
TEST_F(ReportsWindowTest, CloseAsksTheMainMenusQuestionAndNoClosesNothing) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  const auto before = Snapshot();
  const String question = "If Yes is selected, the 12/31/2004 period will be closed using the \r\n" +
                          g.CurrentInputsFile + " LIFO inputs file.\r\n\r\nDo you want to close this period end?";
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", question, vbNo, vbYesNo + vbDefaultButton2);
  window->Command3_Click();
  QApplication::processEvents();
  dialogs_.Verify();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), window);
  EXPECT_EQ(g.PeriodsClosed, 3);
  EXPECT_EQ(g.QuietMode, 0);
  EXPECT_EQ(Snapshot(), before);
  // The main menu's Close asks the same question.
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", question, vbNo, vbYesNo + vbDefaultButton2);
  ClosePeriod();
  dialogs_.Verify();
  EXPECT_EQ(Snapshot(), before);
}

// While the company can only be looked at (here a file that is no journal lies at the
// journal's name), the reports workbook's save dialog starts outside the company's folder, in
// the user's documents folder, and a file chosen in the company's folder is refused, naming
// it: nothing is written there.
TEST_F(ReportsWindowTest, SaveAsExcelOfACompanyThatCanOnlyBeLookedAtWritesNothingIntoItsFolder) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  const std::filesystem::path home = folder_.parent_path() / (folder_.filename().string() + "_home");
  std::filesystem::create_directories(home / "Documents");
  const test_support::UserHomeFolder homeFolder(home);
  std::ofstream(Folder() + kTransactionJournalName, std::ios::binary) << "Things to ask the client\r\n";
  const String reason = OpenCompanyReadOnlyReason();
  ASSERT_FALSE(reason.empty());
  const auto before = Snapshot();
  const String inside = Folder() + "IPICReports.xlsx";
  dialogs_.ExpectSaveFile("Save IPIC Reports To Excel", inside);
  dialogs_.ExpectMsgBox(TextMatch::Any(),
                        "The IPIC reports workbook was not saved to " + inside +
                            ": that is the folder of this company, which can only be looked at, so nothing is "
                            "written there. Save it in a folder outside the company's.\r\n\r\n" + reason,
                        vbOK);
  window->SaveasExcelFile_Click();
  dialogs_.Verify();
  ASSERT_FALSE(dialogs_.Shown().empty());
  EXPECT_EQ(dialogs_.Shown()[dialogs_.Shown().size() - 2].fileRequest.initialDir, (home / "Documents").string());
  EXPECT_EQ(dialogs_.Shown()[dialogs_.Shown().size() - 2].fileRequest.fileName, "IPICReports.xlsx");
  EXPECT_EQ(Snapshot(), before);
  std::filesystem::remove_all(home);
}

TEST_F(ReportsWindowTest, CloseWithoutHistoryClosesNothing) {
  MakeRun(false);
  std::filesystem::remove(Path("bhist.dat"));
  // A company without history as read (the reports workbook is saved under the company's
  // lock, which refuses a write over a company changed since it was read).
  RememberCompanyOnDisk(g.DiskDriveDefault);
  frmIpicRpts* window = OpenRunWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->Command3->isHidden());  // no history: the button is not offered
}

TEST_F(ReportsWindowTest, SaveAsExcelWritesEverySheetAndCancelWritesNothing) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  dialogs_.ExpectSaveFileCancel("Save IPIC Reports To Excel");
  window->SaveasExcelFile_Click();
  EXPECT_FALSE(FileExists(Folder() + "IPICReports.xlsx"));
  dialogs_.ExpectSaveFile("Save IPIC Reports To Excel", Folder() + "IPICReports.xlsx");
  g.noPages23 = 3;
  window->SaveasExcelFile_Click();
  dialogs_.Verify();
  // Reports 23 and 24 print as many pages tall as Report 23 needs, Report 23S on one page.
  const WorkbookGrid& book = window->F1Book1();
  EXPECT_EQ(book.PrintSettings(2).fit_pages_tall, 3);
  EXPECT_EQ(book.PrintSettings(3).fit_pages_tall, 3);
  EXPECT_EQ(book.PrintSettings(1).fit_pages_tall, 1);
  EXPECT_TRUE(book.PrintSettings(1).landscape);
  EXPECT_EQ(book.Sheet(), 1);
  ASSERT_TRUE(FileExists(Folder() + "IPICReports.xlsx"));
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Folder() + "IPICReports.xlsx", type);
  EXPECT_EQ(back.NumSheets(), 3);
  const std::string check = "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); "
                            "print(wb.sheetnames); assert wb.sheetnames==['Report 23S','Report 23','Report 24']; "
                            "assert wb['Report 23S']['C8'].value==1234567\" " +
                            Folder() + "IPICReports.xlsx";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

TEST_F(ReportsWindowTest, PrintAllSheetsToPdfGivesOneFilePerSheet) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  std::vector<String> jobs;
  ReportFormFrame::SetPrinter([&](const WorkbookGrid& grid, bool, bool) {
    jobs.push_back(grid.EffectivePrintJobName());
    return String();
  });
  g.SkipPrintDialog = 1.0f;
  window->Command4_Click();
  EXPECT_EQ(jobs, (std::vector<String>{"Report23S", "Report23", "Report24"}));
}

// What a command prints out (pdftotext -layout, pdfinfo); empty when the tool is missing.
std::string ToolOutput(const std::string& command) {
  std::string text;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr) text += buf;
    pclose(p);
  }
  return text;
}

// Page Setup on Report 23S (portrait, the paged footer): Print Sheet prints it portrait with
// the footer, every time, and the page setup shown again is the one chosen; a sheet whose
// page the user did not set up keeps its own layout (Report 23S landscape).
TEST_F(ReportsWindowTest, PrintSheetPrintsWithThePageSetupTheUserChose) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  WorkbookGrid& book = window->F1Book1();
  const std::string pdf = (PrintIntoPdfFolder() / "Report23S.pdf").string();
  if (ToolOutput("command -v pdfinfo").empty()) GTEST_SKIP() << "poppler tools are not installed";

  // Not set up by the user: the sheet's own layout, landscape.
  book.SetSheet(1);
  window->Command1_Click();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(ToolOutput("pdfinfo '" + pdf + "'").find("792 x 612"), std::string::npos);

  SetUpReport23SPortraitWithPagedFooter(window);
  for (int print = 1; print <= 2; ++print) {
    std::filesystem::remove(pdf);
    book.SetSheet(1);
    book.SetSheetIsSelected(1, true);
    window->Command1_Click();
    ASSERT_TRUE(std::filesystem::exists(pdf)) << print;
    EXPECT_NE(ToolOutput("pdfinfo '" + pdf + "'").find("612 x 792"), std::string::npos) << print;
    EXPECT_NE(ToolOutput("pdftotext -layout '" + pdf + "' -").find("Report 23S Page 1 of 1"), std::string::npos)
        << print;
    book.SetSheet(1);
    EXPECT_FALSE(book.LandscapePages()) << print;
    EXPECT_EQ(book.PageFooterText(), "&A Page &P of &N") << print;
  }
  ResetPrinterChoice();
}

// Save as Excel keeps the page the user set up (portrait, the paged footer) on that sheet and
// in the workbook it writes; the other sheets get the report layouts.
TEST_F(ReportsWindowTest, SaveAsExcelKeepsThePageSetupTheUserChose) {
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  WorkbookGrid& book = window->F1Book1();
  SetUpReport23SPortraitWithPagedFooter(window);
  dialogs_.ExpectSaveFile("Save IPIC Reports To Excel", Folder() + "IPICReports.xlsx");
  window->SaveasExcelFile_Click();
  dialogs_.Verify();
  EXPECT_FALSE(book.PrintSettings(1).landscape);
  EXPECT_EQ(book.PrintSettings(1).footer_text, "&A Page &P of &N");
  EXPECT_FALSE(book.PrintSettings(2).landscape);  // Report 23: its own layout
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Folder() + "IPICReports.xlsx", type);
  ASSERT_EQ(back.NumSheets(), 3);
  EXPECT_FALSE(back.PrintSettings(1).landscape);
  EXPECT_EQ(back.PrintSettings(1).footer_text, "&A Page &P of &N");
}

TEST_F(ReportsWindowTest, AutomatedPrintingOpensTheLastWorkbookPrintsAndLeavesWithoutDialogs) {
  MakeRun(false);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));
  Forms::UnloadAll();
  g.PeriodsClosed = 4;
  g.PeriodName(4) = "12/31/2004";
  g.IpicYear = 0;
  g.AutoPrintMode = 1;
  g.SkipPrintDialog = 1.0f;
  std::vector<String> jobs;
  ReportFormFrame::SetPrinter([&](const WorkbookGrid& grid, bool showDialog, bool) {
    EXPECT_FALSE(showDialog);
    jobs.push_back(grid.EffectivePrintJobName());
    return String();
  });
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReports));  // no file dialog: the script has none
  const AutoPrintHandlers* handlers = AutoPrintHandlersFor("IPIC");
  ASSERT_NE(handlers, nullptr);
  ASSERT_TRUE(handlers->screenOpen());
  handlers->commands.at("Command4")();
  QApplication::processEvents();
  handlers->commands.at("Command2")();
  QApplication::processEvents();
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(jobs, (std::vector<String>{"Report23S", "Report23", "Report24"}));
  g.AutoPrintMode = 0;
  g.SkipPrintDialog = 0;
}

// The number of pages of a PDF file and its text, read with poppler.
int PdfPages(const String& pdf) {
  const std::string out = pdf + ".info";
  const std::string cmd = "pdfinfo '" + pdf + "' > '" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

std::string PdfText(const String& pdf) {
  const std::string out = pdf + ".txt";
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + out + "'";
  if (std::system(cmd.c_str()) != 0) return std::string();
  return rwtest::FileBytes(out);
}

TEST_F(ReportsWindowTest, PrintAllSheetsToPdfFilesNamedByTheirJobs) {
  MakeRun(true);
  // A Report 23 of 130 rows: three pages tall, the paged footer.
  for (long r = 13; r <= 130; ++r) g.Report23Table(r, 1) = "Footnote line " + std::to_string(r);
  frmIpicRpts* window = OpenRunWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g.noPages23, 3);
  const String pdfs = PrintIntoPdfFolder().string();
  g.SkipPrintDialog = 1.0f;
  g.ReportFilePrefix = "HW ";
  window->Command4_Click();
  ResetPrinterChoice();
  EXPECT_EQ(PdfPages(pdfs + "/HW Report23S.pdf"), 1);
  const int pages23 = PdfPages(pdfs + "/HW Report23.pdf");
  EXPECT_GE(pages23, 2);
  EXPECT_LE(pages23, 3);
  const std::string text23 = PdfText(pdfs + "/HW Report23.pdf");
  EXPECT_NE(text23.find("Page 1 of"), std::string::npos) << text23.substr(text23.size() > 600 ? text23.size() - 600 : 0);
  EXPECT_EQ(PdfPages(pdfs + "/HW Report24.pdf"), 1);
  EXPECT_NE(PdfText(pdfs + "/HW Report23S.pdf").find("HARDWARE"), std::string::npos);
}

// The heading words of an index block column ("(4)" ... "(10)") over the figures of their
// column on a printed Report 23S: each heading's box lies over the box of a figure below it.
std::vector<std::string> HeadingsAwayFromTheirFigures(const std::vector<test_support::PrintedWord>& words) {
  std::vector<std::string> away;
  for (const test_support::PrintedWord& h : words) {
    if (h.text.size() < 3 || h.text.front() != '(' || h.text.back() != ')') continue;
    bool over = false;
    for (const test_support::PrintedWord& f : words) {
      const bool figure = f.text.find('.') != std::string::npos && f.text.find_first_not_of("0123456789.,-") == std::string::npos;
      if (figure && f.yMin > h.yMax && f.xMin < h.xMax && f.xMax > h.xMin) over = true;
    }
    if (!over) away.push_back(h.text);
  }
  return away;
}

// The words of the heading rows of a printed Report 23S, left to right, row by row.
std::vector<std::string> HeadingWords(const std::vector<test_support::PrintedWord>& words) {
  double poolY = -1;
  for (const test_support::PrintedWord& w : words)
    if (w.text == "NO.") poolY = w.yMax;
  std::vector<test_support::PrintedWord> heading;
  for (const test_support::PrintedWord& w : words)
    if (w.yMax <= poolY + 0.5 && (w.text.front() == '(' || w.text.find('%') != std::string::npos)) heading.push_back(w);
  std::sort(heading.begin(), heading.end(), [](const auto& a, const auto& b) {
    return std::abs(a.yMin - b.yMin) > 2 ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  std::vector<std::string> texts;
  for (const auto& w : heading) texts.push_back(w.text);
  return texts;
}

// A run whose automatic pools the company did not keep: Report 23S shows that run alone (its
// pools, FIFO dollars and indexes, no LIFO expense, inventory or reserve worked out from the
// inputs of the company's pools) and says, on screen and on the printed page within its
// printable width, that nothing of it is booked; the window offers no close of it.
TEST_F(ReportsWindowTest, DeclinedRunShowsItselfAloneAndSaysNothingIsBooked) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler tools are not installed";
  PrintIntoPdfFolder();
  g.SkipPrintDialog = 1.0f;
  const std::unique_ptr<MDIForm1> frame = ShownFrameForShots();
  MakeRun(false);
  g.RunPoolsDeclined = 1;
  frmIpicRpts* window = OpenRunWindow();
  ASSERT_NE(window, nullptr);
  WorkbookGrid& book = window->F1Book1();
  book.SetSheet(1);
  Shot(frame.get(), "declined-23s.png");
  Long noteRow = 0;
  for (Long r = 1; r <= book.LastUsedRow(); ++r) {
    for (Long c = 3; c <= book.MaxCol(); ++c) {
      const String text = Trim(book.TextRC(r, c));
      EXPECT_TRUE(text != "EXPENSE" && text != "INVENTORY" && text != "RESERVE") << r << ", " << c;
      if (r >= 8 && r <= 9) {
        EXPECT_TRUE(c <= 5 || text.empty()) << r << ", " << c << ": " << text;
      }
    }
    if (book.TextRC(r, 1) == kRunNotKeptNote) noteRow = r;
  }
  ASSERT_GT(noteRow, 0);
  EXPECT_EQ(book.TextRC(noteRow + 1, 1), kRunNotKeptNote2);
  EXPECT_EQ(book.NumberRC(8, 3), 1234567);
  EXPECT_TRUE(window->Command3->isHidden());
  EXPECT_FALSE(FileExists(Folder() + "IPICRpts122004.xlp"));  // nothing of the run is saved

  const std::string printed = PrintReport23SAlone(window);
  ASSERT_TRUE(std::filesystem::exists(printed));
  KeepForLook(printed, "declined-23s.pdf");
  ExpectWithinPrintedArea(printed, book);
  String words;
  for (const test_support::PrintedWord& w : test_support::PdfWords(printed)) words += w.text + " ";
  EXPECT_NE(words.find("NOTHING OF THIS RUN IS BOOKED:"), String::npos) << words;
  EXPECT_NE(words.find("The close takes the LIFO inputs saved before this run."), String::npos) << words;
  g.RunPoolsDeclined = 0;
}

// A reports workbook viewed from the IPIC menu prints as the run's own sheet does: Print
// Sheet on Report 23S of a run with BLS weights at 80% (the block of cumulative indexes),
// and on the same sheet viewed from the workbook the run saved, puts every heading of the
// block over its figures, within the printable width, the headings in the same order; on
// the viewed screen the LIFO headings stand whole.
TEST_F(ReportsWindowTest, ViewedReport23SPrintsAsTheRunsOwnSheet) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler tools are not installed";
  const std::filesystem::path pdfs = PrintIntoPdfFolder();
  g.SkipPrintDialog = 1.0f;
  // Report 23S of `window` printed as the file `as`: its words.
  auto print23S = [&](frmIpicRpts* window, const std::string& as) {
    const std::string printed = PrintReport23SAlone(window);
    EXPECT_TRUE(std::filesystem::exists(printed));
    std::filesystem::rename(printed, as);
    ExpectWithinPrintedArea(as, window->F1Book1());
    return test_support::PdfWords(as);
  };
  const std::unique_ptr<MDIForm1> frame = ShownFrameForShots();
  MakeRun(true);
  g.UseSpread8 = 1;  // as the main menu sets it: written and read through the formatters
  frmIpicRpts* run = OpenRunWindow();
  ASSERT_NE(run, nullptr);
  run->F1Book1().SetSheet(1);
  Shot(frame.get(), "run-23s.png");
  const std::string runPdf = (pdfs / "run.pdf").string();
  const auto runWords = print23S(run, runPdf);
  std::vector<Long> runWidths;
  run->F1Book1().SetSheet(1);
  for (Long c = 1; c <= 13; ++c) runWidths.push_back(run->F1Book1().ColWidth(c));
  Forms::UnloadAll();

  frmIpicRpts* viewed = OpenViewed();
  ASSERT_NE(viewed, nullptr);
  // On screen: the LIFO headings of the block stand whole in their columns.
  WorkbookGrid& book = viewed->F1Book1();
  book.SetSheet(1);
  for (Long c = 11; c <= 13; ++c) {
    const String heading = book.TextRC(7, c);
    ASSERT_FALSE(heading.empty()) << c;
    EXPECT_GE(book.ColWidth(c), runWidths[static_cast<size_t>(c - 1)] * 8 / 10) << heading;
  }
  // The pool name column as wide as the run's: no wide empty column between a pool's name
  // and its figures.
  EXPECT_LE(book.ColWidth(2), runWidths[1] * 12 / 10);
  Shot(frame.get(), "viewed-23s.png");
  const std::string viewedPdf = (pdfs / "viewed.pdf").string();
  const auto viewedWords = print23S(viewed, viewedPdf);
  KeepForLook(runPdf, "run-23s.pdf");
  KeepForLook(viewedPdf, "viewed-23s.pdf");
  // The NO. column prints as narrow on both: a pool's name stands as near its number.
  const test_support::PrintedNumberColumn runColumn = test_support::NumberColumnOf(runWords);
  const test_support::PrintedNumberColumn viewedColumn = test_support::NumberColumnOf(viewedWords);
  EXPECT_NEAR(runColumn.number, runColumn.heading, 1.0);
  EXPECT_NEAR(viewedColumn.number, viewedColumn.heading, 1.0);
  EXPECT_GT(runColumn.NumberToName(), 0);
  EXPECT_LT(runColumn.NumberToName(), 30);
  EXPECT_NEAR(viewedColumn.NumberToName(), runColumn.NumberToName(), 6);
  EXPECT_EQ(HeadingsAwayFromTheirFigures(runWords), std::vector<std::string>{});
  EXPECT_EQ(HeadingsAwayFromTheirFigures(viewedWords), std::vector<std::string>{});
  EXPECT_EQ(HeadingWords(viewedWords), HeadingWords(runWords));
  EXPECT_EQ(HeadingWords(runWords).size(), 14u);  // (4) ... (10) and their seven factors
  ResetPrinterChoice();
}

// A declined run with the notes of a sample company's such run, the widest of them longer
// than the note that nothing is booked, and without that widest note: the note prints whole
// within the printed area, at the type size of the pool names and the other notes, and the
// page is printed at the scale of the same run not declined.
TEST_F(ReportsWindowTest, DeclinedRunsNotePrintsAtTheSizeOfTheOtherNotes) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler tools are not installed";
  PrintIntoPdfFolder();
  g.SkipPrintDialog = 1.0f;
  std::map<std::string, double> height;  // first word's box height, by word, on one page
  auto print = [&](bool declined, bool widest) {
    height.clear();
    MakeRun(false);
    rwtest::PutRows(g.Report23STable, 12,
                    {{"Inflation rates are DEC 2016 PPI Prelim indexes divided by DEC 2015 Prelim indexes as shown on Report 24"},
                     {"IPIC data file used for calculations:C:\\DATA\\HARBOR\\IPICDataInput2016.xlsx"},
                     {"Pools 4 and 5 have layer history but no category under the automatic pooling: with the new pools "
                      "kept, they hold no inventory at 12/31/2016 (FIFO 0) and the close liquidates them."}});
    if (!widest) g.Report23STable(14, 1) = "";
    g.RunPoolsDeclined = declined ? 1 : 0;
    frmIpicRpts* window = OpenRunWindow();
    if (window == nullptr) return;
    const std::string printed = PrintReport23SAlone(window);
    ExpectWithinPrintedArea(printed, window->F1Book1());
    for (const test_support::PrintedWord& w : test_support::PdfWords(printed)) {
      EXPECT_EQ(w.page, 0u) << w.text;
      height.emplace(w.text, w.yMax - w.yMin);
    }
    Forms::UnloadAll();
    QApplication::processEvents();
    g.RunPoolsDeclined = 0;
  };
  for (const bool widest : {true, false}) {
    SCOPED_TRACE(widest ? "with the widest note" : "without it");
    print(false, widest);
    const double kept = height["PAINT"];
    ASSERT_GT(kept, 0);
    EXPECT_EQ(height.count("NOTHING"), 0u);
    print(true, widest);
    EXPECT_NEAR(height["PAINT"], kept, 0.01);  // the page is not shrunk for the note
    for (const char* word : {"NOTHING", "only,", "Inflation", "file", "liquidates"}) {
      if (!widest && std::string(word) == "liquidates") continue;
      ASSERT_EQ(height.count(word), 1u) << word;
      EXPECT_NEAR(height[word], kept, 0.01) << word;
    }
  }
  ResetPrinterChoice();
}

// The note on missing indexes among Report 23S's notes prints at the type size of the notes
// beside it and of the pool names, within the printed area.
TEST_F(ReportsWindowTest, MissingIndexNotePrintsAtTheSizeOfTheOtherNotes) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler tools are not installed";
  PrintIntoPdfFolder();
  g.SkipPrintDialog = 1.0f;
  MakeRun(false);
  rwtest::PutRows(g.Report23STable, 12,
                  {{"Inflation rates are DEC 2004 PPI Prelim indexes divided by DEC 2003 Prelim indexes as shown on Report 24"},
                   {"IPIC data file used for calculations:C:\\DATA\\TESTHW\\IPIC2004.XLS"},
                   {"There were missing indexes for one or more category. See Reports 23 & 24 for details"}});
  frmIpicRpts* window = OpenRunWindow();
  ASSERT_NE(window, nullptr);
  const std::string printed = PrintReport23SAlone(window);
  ASSERT_TRUE(std::filesystem::exists(printed));
  ExpectWithinPrintedArea(printed, window->F1Book1());
  std::map<std::string, double> height;  // first word's box height, by word
  for (const test_support::PrintedWord& w : test_support::PdfWords(printed)) height.emplace(w.text, w.yMax - w.yMin);
  const double poolName = height["PAINT"];
  ASSERT_GT(poolName, 0);
  for (const char* word : {"Inflation", "file", "missing", "details"}) {
    ASSERT_EQ(height.count(word), 1u) << word;
    EXPECT_NEAR(height[word], poolName, 0.01) << word;
  }
  ResetPrinterChoice();
}

// The reports state what the run computed and what the close books: keys typed into any
// sheet, a cut and a paste are refused, each saying why, and a copy still takes the sheet's text.
TEST_F(ReportsWindowTest, TheSheetsAreLookOnly) {
  frmIpicRpts* window = OpenRun(false);
  ASSERT_NE(window, nullptr);
  WorkbookGrid& book = window->F1Book1();
  GridView* view = window->Grid();
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
    SCOPED_TRACE(book.SheetName(sheet));
    book.SetSheet(sheet);
    const String before = book.EntryRC(8, 3);
    book.PlaceActiveCell(8, 3);
    view->Sync();
    QTest::keyClicks(view, QStringLiteral("999"));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(view->IsEditing());
    EXPECT_EQ(book.EntryRC(8, 3), before);
    book.PlaceActiveCell(8, 3);
    window->Copy_Click();
    book.PlaceActiveCell(9, 3);
    const String below = book.EntryRC(9, 3);
    // Refused, each in one box naming the cell.
    dialogs_.ExpectMsgBox("Entry not taken", TextMatch::Contains("Nothing was pasted"), vbOK);
    window->Paste_Click();
    EXPECT_EQ(book.EntryRC(9, 3), below);
    dialogs_.ExpectMsgBox("Entry not taken", TextMatch::Contains("The cell C9 is locked"), vbOK);
    window->Cut_Click();
    EXPECT_EQ(book.EntryRC(9, 3), below);
    dialogs_.Verify();
  }
  // Tab and Esc still move and leave: a look-only sheet is walked cell by cell.
  book.SetSheet(1);
  book.PlaceActiveCell(8, 3);
  view->Sync();
  QTest::keyClick(view, Qt::Key_Tab);
  Long r = 0, c = 0;
  book.ReadActiveCell(r, c);
  EXPECT_EQ(r, 8);
  EXPECT_EQ(c, 4);
  const String shown = book.EntryRC(8, 4);
  QTest::keyClicks(view, QStringLiteral("Ab%"));
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(view->IsEditing());
  EXPECT_EQ(book.EntryRC(8, 4), shown);
}

// A run on a temporary index month: Report 23S's notes as the run writes them (the
// deflator note, the temporary month's mark on a line of its own, the note that the month
// is not the company's) print on the page the sheet prints on without them: no column
// widened for them, the same type size, every word within the printed area.
TEST_F(ReportsWindowTest, TemporaryMonthNotesLeaveReport23SsPageAsItIs) {
  if (!test_support::HaveTool("pdftotext")) GTEST_SKIP() << "poppler tools are not installed";
  const std::filesystem::path pdfs = PrintIntoPdfFolder();
  g.SkipPrintDialog = 1.0f;
  struct Printed {
    std::vector<Long> widths;
    double hardwareHeight = 0;  // the pool name's word box: the type size on the page
    std::vector<std::string> words;
  };
  auto print = [&](bool temporary) {
    Printed out;
    MakeRun(false);
    if (temporary) {
      rwtest::PutRows(g.Report23STable, 12,
                      {{"Inflation rates are OCT 2004 CPI indexes divided by DEC 2003 indexes as shown on Report 24"},
                       {" <<<<<<<<<<<Temporary Index month used for pro forma calculation >>>>>>>>>>>"},
                       {"This is not this company's index month(Appropriate month)."},
                       {"IPIC data file used for calculations: C:\\DATA\\TESTHW\\IPIC2004.XLS"}});
    }
    frmIpicRpts* window = OpenRunWindow();
    if (window == nullptr) return out;
    const std::string as = (pdfs / (temporary ? "temporary.pdf" : "own.pdf")).string();
    std::filesystem::rename(PrintReport23SAlone(window), as);
    if (temporary) KeepForLook(as, "temporary-month-23s.pdf");
    WorkbookGrid& book = window->F1Book1();
    book.SetSheet(1);
    for (Long c = 1; c <= 9; ++c) out.widths.push_back(book.ColWidth(c));
    ExpectWithinPrintedArea(as, book);
    for (const test_support::PrintedWord& w : test_support::PdfWords(as)) {
      out.words.push_back(w.text);
      if (w.text == "HARDWARE") out.hardwareHeight = w.yMax - w.yMin;
    }
    Forms::UnloadAll();
    QApplication::processEvents();
    return out;
  };
  const Printed own = print(false);
  const Printed temporary = print(true);
  EXPECT_EQ(temporary.widths, own.widths);
  EXPECT_GT(own.hardwareHeight, 0);
  EXPECT_NEAR(temporary.hardwareHeight, own.hardwareHeight, 0.01);
  for (const char* word : {"Temporary", "forma", "Appropriate"}) {
    EXPECT_NE(std::find_if(temporary.words.begin(), temporary.words.end(),
                           [&](const std::string& w) { return w.find(word) != std::string::npos; }),
              temporary.words.end())
        << word;
  }
  ResetPrinterChoice();
}

TEST_F(ReportsWindowTest, Screenshots) {
  if (ShotsFolder() == nullptr) GTEST_SKIP() << "set TW_IPIC_REPORTS_SHOTS=<folder> for the screenshots";
  const std::unique_ptr<MDIForm1> frame = ShownFrameForShots();
  frmIpicRpts* window = OpenRun(true);
  ASSERT_NE(window, nullptr);
  Shot(frame.get(), "report23s-index-block.png");
  window->F1Book1().SetSheet(2);
  Shot(frame.get(), "report23.png");
  window->F1Book1().SetSheet(3);
  Shot(frame.get(), "report24.png");
}

// The same reports viewed from the saved workbook through the import formatters (the
// spreadsheet-file option on), beside the rendered ones, in both layouts.
TEST_F(ReportsWindowTest, ViewedScreenshots) {
  if (ShotsFolder() == nullptr) GTEST_SKIP() << "set TW_IPIC_REPORTS_SHOTS=<folder> for the screenshots";
  const std::unique_ptr<MDIForm1> frame = ShownFrameForShots();
  // Reports 23 and 24 of `window` as <kind>-report23-<layout>.png and -report24-.
  auto shootReports23And24 = [&](frmIpicRpts* window, const std::string& kind, const std::string& layout) {
    for (Long sheet : {2, 3}) {
      window->F1Book1().SetSheet(sheet);
      Shot(frame.get(), kind + "-report2" + std::to_string(sheet + 1) + "-" + layout + ".png");
    }
  };
  for (Integer weights : {1, 0}) {
    const std::string layout = weights != 0 ? "weights" : "plain";
    MakeRun(false);
    g.TenPercentPools(0) = weights;
    frmIpicRpts* rendered = OpenRunWindow();
    ASSERT_NE(rendered, nullptr);
    shootReports23And24(rendered, "rendered", layout);
    Forms::UnloadAll();
    g.UseSpread8 = 1;
    g.TenPercentPools(0) = 0;
    frmIpicRpts* viewed = OpenViewed();
    ASSERT_NE(viewed, nullptr);
    shootReports23And24(viewed, "viewed", layout);
    Forms::UnloadAll();
    g.UseSpread8 = 0;
    g.PeriodsClosed = 3;
  }
}

}  // namespace
}  // namespace tw
