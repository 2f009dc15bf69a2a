// Screens' captions, dialogs and layout on the sample companies as a user sees them: set
// TW_SHOTS_DIR to a folder to get screenshots (run it under xvfb-run with
// QT_QPA_PLATFORM=xcb to see real fonts): Report 18 after Save as Excel, the automated
// printing window, the consolidation period spinners, the history editor as it opens, the
// batch screen and its help page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/screen_registry.h"
#include "core/files/company_transaction.h"
#include "input/frmScreen3.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/ui/mdi_form.h"
#include "core/files/layer_history.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "reports/report18/frm18SYr.h"
#include "reports/report18/frmRpt18.h"
#include "shell/batch/frmFlem.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

// The first button of every box; a Save dialog answered with a file in `folder`.
class SavingDialogs : public DialogService {
 public:
  explicit SavingDialogs(String folder) : folder_(std::move(folder)) { previous_ = SetDialogService(this); }
  ~SavingDialogs() override { SetDialogService(previous_); }

 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    if (r.kind != FileDialogKind::Save) return FileDialogResult::Cancelled();
    return FileDialogResult::Chosen(folder_ + "/" + r.fileName);
  }

 private:
  String folder_;
  DialogService* previous_ = nullptr;
};

TEST(ScreensLook, CaptionsDialogsAndLayout) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  testing::TempDir saved;
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  const String data = g.HoldSysInfoData;
  RegisterProgramScreens();
  SavingDialogs dialogs(saved.path());
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);

  // Report 18 before and after Save as Excel.
  main->Command1_Click();
  frmRpt18* report18 = Forms::Find<frmRpt18>();
  ASSERT_NE(report18, nullptr);
  EXPECT_TRUE(look.Shot("report18-before-save.png"));
  const String before = MainWindowCaption();
  report18->SaveasExcelFile_Click();
  EXPECT_TRUE(look.Shot("report18-after-save-as-excel.png"));
  // Xvfb draws no title bars: the main window's captions are written beside the pictures.
  std::ofstream(std::string(shots) + "/report18-captions.txt")
      << "before Save as Excel: " << before << "\nafter Save as Excel:  " << MainWindowCaption() << "\n";
  Forms::Find<frmRpt18>()->ReturnToMainMenu();

  // The history editor as it opens.
  main = Forms::Show<frmMAIN>();
  main->Command16_Click();
  ASSERT_NE(Forms::Find<frmRpt16>(), nullptr);
  EXPECT_TRUE(look.Shot("history-editor-first-focus.png"));
  Forms::Find<frmRpt16>()->ReturnToMainMenu();

  // The automated printing window.
  main = Forms::Show<frmMAIN>();
  main->AutoPrintReports_Click();
  ASSERT_NE(Forms::Find<frmSelectAppPrinter>(), nullptr);
  EXPECT_TRUE(look.Shot("automated-printing-window.png"));
  Forms::Unload<frmSelectAppPrinter>();

  // The consolidation periods of the three sample companies, stored as the list stores them.
  g.ConsolCompanyPaths.Clear();
  g.ConsolPeriodIndex.Clear();
  const char* companies[] = {"HarborHardware", "LakesideStores", "PrairieEquipment"};
  for (long i = 0; i < 3; ++i) g.ConsolCompanyPaths(i) = data + "/" + companies[i] + "\\";
  ASSERT_NE(Forms::Show<frm18SYr>(), nullptr);
  EXPECT_TRUE(look.Shot("consolidation-period-spinners.png"));
  Forms::Unload<frm18SYr>();

  // The batch screen and its help page.
  ASSERT_NE(Forms::Show<frmFlem>(), nullptr);
  EXPECT_TRUE(look.Shot("batch-screen.png"));
  Forms::Unload<frmFlem>();
  QFile page(QStringLiteral(TW_SOURCE_DIR "/help/frmFlem.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  QTextBrowser help;
  help.setHtml(QString::fromUtf8(page.readAll()));
  help.resize(900, 700);
  help.show();
  QApplication::processEvents();
  EXPECT_TRUE(help.grab().save(QString::fromStdString(std::string(shots) + "/batch-help-page.png")));
}

// The windows and questions of the company setup, the period selections and the main
// menu's IPIC panel as a user meets them, the whole screen pictured (where each window
// stands): Report 16's period selection over the main menu, the rebase window over the
// company setup, the question before a pool with history goes (Cancel), and the main menu
// over a history cut before the records of pools 3 to 5, with its message and after it.
TEST(ScreensLook, WindowsOverTheirScreensAndTheirQuestions) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command5_Click();
  ASSERT_NE(Forms::Find<frm16Year>(), nullptr);
  EXPECT_TRUE(look.ScreenShot("period-selection-report16.png"));
  Forms::Find<frm16Year>()->Command2_Click();

  main = Forms::Show<frmMAIN>();
  main->Command3_Click();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  setup->Command4_Click();
  ASSERT_NE(Forms::Find<frm16Year>(), nullptr);
  EXPECT_TRUE(look.ScreenShot("rebase-window-over-setup.png"));
  Forms::Find<frm16Year>()->Command2_Click();

  QtDialogService real;
  const tw::test_support::ScopedDialogsAndFolder restore(&real);
  std::vector<std::string> asked;
  setup->Book().SetSheet(kPoolsSheet);
  setup->Book().SetTextRC(5, 1, "");
  test_support::AnswerNextQuestion(shots, asked, "pool-with-history-question.png", QMessageBox::Cancel);
  setup->cmdContinuea_Click();
  EXPECT_NE(Forms::Find<FrmCoInfoA>(), nullptr);
  setup->Book().SetTextRC(5, 1, g.PoolName(5));
  setup->cmdContinuea_Click();
  EXPECT_EQ(Forms::Find<FrmCoInfoA>(), nullptr);

  // bhist.dat cut after pool 2's block of 50 records.
  std::filesystem::resize_file(g.DiskDriveDefault + "bhist.dat", 2 * 50 * kLayerHistoryRecordSize);
  main = Forms::Find<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command3_Click();  // the setup opened and closed unchanged: the main menu is active again
  ASSERT_NE(Forms::Find<FrmCoInfoA>(), nullptr);
  test_support::AnswerNextQuestion(shots, asked, "main-menu-history-cut-message.png", QMessageBox::Ok);
  Forms::Find<FrmCoInfoA>()->Form_CloseBox();
  EXPECT_TRUE(look.ScreenShot("main-menu-history-cut.png"));
  std::ofstream questions(std::string(shots) + "/windows-and-questions.txt");
  for (const std::string& question : asked) questions << question << "\n\n";
  questions << "Label5: " << FromQString(main->Label5->text()) << "\n";
}

// A company that can only be looked at (a file that is no journal at the journal's name):
// Company Setup and Screen 3 under the notice, each with its refusal of a change on the screen.
TEST(ScreensLook, LookOnlyCompanySetupAndScreen3) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr) GTEST_SKIP() << "set TW_SHOTS_DIR=<folder> for the screenshots";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  std::ofstream(g.DiskDriveDefault + kTransactionJournalName) << "Things to ask the client\r\n";
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command3_Click();
  FrmCoInfoA* setup = Forms::Find<FrmCoInfoA>();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(look.Shot("look-only-company-setup.png"));
  QtDialogService real;
  std::vector<std::string> asked;
  {
    const tw::test_support::ScopedDialogsAndFolder onScreen(&real);
    test_support::AnswerNextQuestion(shots, asked, "look-only-company-setup-refusal.png", QMessageBox::Ok);
    setup->Command3_Click();  // the periods sheet
    setup->F1Book1_DblClick(8, 2);  // a base period's mark
  }
  setup->cmdContinuea_Click();  // nothing changed: back to the main menu
  main = Forms::Find<frmMAIN>();
  ASSERT_NE(main, nullptr);
  {
    ScriptedDialogs open;
    open.ExpectOpenFile("LOAD LIFO DATA FILE", g.DiskDriveDefault + "inputs12_31_2016.prn");
    main->Command11_Click();
  }
  ASSERT_NE(Forms::Find<frmScreen3>(), nullptr);
  EXPECT_TRUE(look.Shot("look-only-screen3.png"));
  {
    const tw::test_support::ScopedDialogsAndFolder onScreen(&real);
    test_support::AnswerNextQuestion(shots, asked, "look-only-screen3-save-refusal.png", QMessageBox::Ok);
    Forms::Find<frmScreen3>()->Save_File_Click();
  }
  std::ofstream questions(std::string(shots) + "/look-only-questions.txt");
  for (const std::string& question : asked) questions << question << "\n\n";
}

}  // namespace
}  // namespace tw
