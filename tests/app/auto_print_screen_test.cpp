// Automated printing on the sample companies: the screen opened from the main menu's
// entry, its boxes, a run into PDF files with scripted dialogs (the files, their pages and
// titles, the flags afterwards), and a run in which one report's screen refuses to open.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>

#include "app/screen_registry.h"
#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/auto_print.h"
#include "shell/logic/menu_targets.h"
#include "shell/logic/options_file.h"
#include "shell/mainmenu/frmMAIN.h"
#include "shell/printing/frmSelectAppPrinter.h"
#include "tests/ipic/reportswindow/reports_fixtures.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/command_output.h"
#include "tests/support/open_company_copy.h"

namespace tw {
namespace {

using test_support::HaveTool;
using test_support::PdfPageCount;
using test_support::PdfText;

class AutoPrintScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("pdfinfo") || !HaveTool("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
    std::filesystem::create_directories(data.path() + "/pdf");
    std::filesystem::current_path(data.path());
    for (const char* c : {"HarborHardware", "LakesideStores", "PrairieEquipment"}) {
      std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + c, data.path() + "/" + c);
    }
    RegisterProgramScreens();
    frame.showMaximized();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CloseProblemLog();
    ResetPrinterChoice();
    ClearMenuTargets();
    ClearAutoPrintHandlers();
    ResetSharedState();
  }

  // Opens a sample company as the company selection does, and its main menu.
  frmMAIN* OpenSample(const std::string& name) {
    Forms::UnloadAll();
    EXPECT_TRUE(test_support::OpenCompanyCopy(data.path() + "/" + name, "sample"));
    return Forms::Show<frmMAIN>();
  }

  frmSelectAppPrinter* OpenScreen(frmMAIN* menu) {
    EXPECT_TRUE(menu->AutoPrintReports->isEnabled());
    menu->AutoPrintReports_Click();
    return Forms::Find<frmSelectAppPrinter>();
  }

  // Runs the screen into the PDF folder with the printer choice answered.
  void RunToPdf(frmSelectAppPrinter* screen, const String& prefix) {
    screen->PDFPrintFilePrefix->setText(QString::fromStdString(prefix));
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", pdf());
    screen->Command1_Click();
    // The folder is chosen with a folder chooser starting in the folder chosen last, the
    // first time in the company's data folder.
    const FileDialogRequest& folderChoice = dialogs.Shown().at(1).fileRequest;
    EXPECT_NE(folderChoice.flags & kFileChooseFolder, 0);
    EXPECT_EQ(folderChoice.initialDir, chosen.empty() ? g.DiskDriveDefault : chosen);
    chosen = pdf();
    // The run's choice ended with it: a later print asks for its printer as before.
    EXPECT_EQ(CurrentPrinterChoice().kind, PrinterKind::kDefault);
  }

  std::string pdf() const { return data.path() + "/pdf"; }

  testing::TempDir data;
  String chosen;  // the PDF folder chosen last in this test
  MDIForm1 frame;
};

TEST_F(AutoPrintScreenTest, OpensWithTheCompanysReportsTicked) {
  frmMAIN* menu = OpenSample("HarborHardware");
  ASSERT_NE(menu, nullptr);
  frmSelectAppPrinter* screen = OpenScreen(menu);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(MainWindowCaption(), kAutoPrintMainCaption);
  EXPECT_EQ(screen->Caption(), "Automated Report Printing");  // its own window has a title
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("Automated Report Printing"));
  EXPECT_EQ(screen->Text2->text().toStdString(), "Automated Report Printing");
  EXPECT_EQ(screen->Text2->font().pointSize(), 14);
  EXPECT_EQ(FromQString(screen->Text1->text()), "Data Path = " + g.DiskDriveDefault);
  for (QCheckBox* box : {screen->PrintRep18, screen->PrintRep18a, screen->PrintRep16, screen->PrintRep16a,
                         screen->PrintRep17, screen->PrintRep19}) {
    EXPECT_TRUE(box->isChecked() && box->isEnabled()) << box->objectName().toStdString();
  }
  // Several pools: no Report 1; no IPIC reports workbook in the folder.
  EXPECT_FALSE(screen->PrintReport1->isChecked() || screen->PrintReport1->isEnabled());
  EXPECT_FALSE(screen->PrintRepIPIC->isChecked() || screen->PrintRepIPIC->isEnabled());
  EXPECT_FALSE(screen->UCCReports->isChecked());
  EXPECT_TRUE(screen->PrintDataPath->isChecked());
  EXPECT_TRUE(screen->Check2->isChecked());
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);

  // "Return to Main Menu": the main menu maximised, the screen released.
  screen->Command3_Click();
  EXPECT_EQ(Forms::Find<frmSelectAppPrinter>(), nullptr);
  EXPECT_EQ(menu->GetWindowState(), WindowState::Maximized);
}

TEST_F(AutoPrintScreenTest, PrintsEachTickedReportIntoItsPdfFileOnTheSampleCompanies) {
  struct Sample {
    const char* folder;
    const char* prefix;
    bool ucc;
    std::vector<const char*> files;  // Reports 18, 18a, 16, 16a, 17 and 19
  };
  // The With-UNICAP variants print into files of their own.
  for (const Sample& s : {Sample{"HarborHardware", "ACME-", false,
                                 {"Report18", "Report18a", "Report16", "Report16a", "Report17", "Report19"}},
                          Sample{"LakesideStores", "", true,
                                 {"Report18WithUNICAP", "Report18aWithUNICAP", "Report16WithUNICAP",
                                  "Report16aWithUNICAP", "Report17WithUNICAP", "Report19"}}}) {
    SCOPED_TRACE(s.folder);
    for (const auto& e : std::filesystem::directory_iterator(pdf())) std::filesystem::remove(e.path());
    frmMAIN* menu = OpenSample(s.folder);
    ASSERT_NE(menu, nullptr);
    g.PrintDataPath = 0;
    frmSelectAppPrinter* screen = OpenScreen(menu);
    ASSERT_NE(screen, nullptr);
    if (s.ucc) {
      ASSERT_TRUE(screen->UCCReports->isEnabled());
      screen->UCCReports->setChecked(true);
    }
    RunToPdf(screen, s.prefix);
    for (const char* name : s.files) {
      const std::string file = pdf() + "/" + s.prefix + name + ".pdf";
      ASSERT_TRUE(std::filesystem::exists(file)) << file;
      EXPECT_GE(PdfPageCount(file), 1) << file;
    }
    auto file = [&](size_t i) { return pdf() + "/" + s.prefix + s.files[i] + ".pdf"; };
    EXPECT_NE(PdfText(file(4)).find("REPORT 17"), std::string::npos);
    EXPECT_NE(PdfText(file(5)).find("BREAKDOWN OF LIFO EXPENSE COMPONENTS"), std::string::npos);
    // The data path box ticked: the path is printed, and afterwards the flag is as before.
    EXPECT_NE(PdfText(file(2)).find(s.folder), std::string::npos);
    EXPECT_EQ(g.PrintDataPath, 0);
    EXPECT_EQ(g.AutoPrintMode, 0);
    EXPECT_EQ(g.SkipPrintDialog, 0.0f);
    EXPECT_EQ(g.ReportFilePrefix, "");
    EXPECT_EQ(Forms::Find<frmSelectAppPrinter>(), nullptr);
    EXPECT_EQ(menu->GetWindowState(), WindowState::Maximized);
  }
}

// Runs into one folder with and without "Print UCC Reports": each variant prints into a
// file of its own, so neither replaces the other. A run that would replace a file of an
// earlier print asks once; No keeps it byte for byte and names the report not printed.
// Every run's folder chooser starts in the folder chosen last.
TEST_F(AutoPrintScreenTest, RunsIntoOneFolderKeepEachVariantAndReplaceNothingUnasked) {
  frmMAIN* menu = OpenSample("LakesideStores");
  ASSERT_NE(menu, nullptr);
  auto run = [&](bool ucc, const std::function<void(ScriptedDialogs&)>& expect) {
    frmSelectAppPrinter* screen = OpenScreen(menu);
    ASSERT_NE(screen, nullptr);
    for (const AutoPrintBlock& b : AutoPrintBlocks())
      screen->BoxOf(b.report)->setChecked(b.report == AutoPrintReport::Report17);
    ASSERT_TRUE(screen->UCCReports->isEnabled());
    screen->UCCReports->setChecked(ucc);
    screen->PDFPrintFilePrefix->setText(QStringLiteral("L-"));
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", pdf());
    expect(dialogs);
    screen->Command1_Click();
    EXPECT_EQ(dialogs.Shown().at(1).fileRequest.initialDir, chosen.empty() ? g.DiskDriveDefault : chosen);
    chosen = pdf();
  };
  const std::string unicap = pdf() + "/L-Report17WithUNICAP.pdf";
  const std::string plain = pdf() + "/L-Report17.pdf";

  run(true, [](ScriptedDialogs&) {});
  ASSERT_TRUE(std::filesystem::exists(unicap));
  EXPECT_NE(PdfText(unicap).find("WITH UNICAP COSTS"), std::string::npos);
  const std::string unicapBytes = data.Read("pdf/L-Report17WithUNICAP.pdf");
  run(false, [](ScriptedDialogs&) {});  // nothing of the first run in its way: no question
  ASSERT_TRUE(std::filesystem::exists(plain));
  EXPECT_EQ(PdfText(plain).find("WITH UNICAP COSTS"), std::string::npos);
  EXPECT_EQ(data.Read("pdf/L-Report17WithUNICAP.pdf"), unicapBytes);

  // Again with UNICAP: asked once; No keeps the earlier file as it was.
  run(true, [&](ScriptedDialogs& d) {
    d.ExpectMsgBox(kAutoPrintTitle,
                   TextMatch::Contains("The folder " + pdf() + " already holds L-Report17WithUNICAP.pdf from an "
                                       "earlier print."),
                   vbNo, vbYesNo + vbQuestion + vbDefaultButton2);
    d.ExpectMsgBox(kAutoPrintTitle,
                   TextMatch::Contains("Report 17: L-Report17WithUNICAP.pdf was there from an earlier print and was "
                                       "kept (not replaced)"),
                   vbOK, vbOKOnly + vbExclamation);
  });
  EXPECT_EQ(data.Read("pdf/L-Report17WithUNICAP.pdf"), unicapBytes);
}

// The folder chooser starts in the folder chosen last also after the program was ended
// and started again: the options file keeps the folder.
TEST_F(AutoPrintScreenTest, TheFolderChooserStartsInTheFolderChosenBeforeARestart) {
  const std::string other = data.path() + "/other pdf";
  std::filesystem::create_directories(other);
  int runs = 0;
  auto runInto = [&](const std::string& folder) {
    frmMAIN* menu = OpenSample("LakesideStores");
    EXPECT_NE(menu, nullptr);
    if (!menu) return String();
    frmSelectAppPrinter* screen = OpenScreen(menu);
    EXPECT_NE(screen, nullptr);
    if (!screen) return String();
    for (const AutoPrintBlock& b : AutoPrintBlocks())
      screen->BoxOf(b.report)->setChecked(b.report == AutoPrintReport::Report17);
    // A prefix of its own for each run: no earlier file is in its way.
    screen->PDFPrintFilePrefix->setText(QStringLiteral("R%1-").arg(++runs));
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFile("Folder for the PDF files", folder);
    screen->Command1_Click();
    return dialogs.Shown().at(1).fileRequest.initialDir;
  };
  auto restart = [&] {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetPrinterChoice();
    ClearMenuTargets();
    ClearAutoPrintHandlers();
    ResetSharedState();
    RegisterProgramScreens();
  };
  const String first = runInto(pdf());
  EXPECT_NE(first, String(pdf()));
  const String options = OptionsFilePath();
  EXPECT_NE(ReadFileBytes(options).find("AUTOMATED PRINTING PDF FOLDER = " + pdf()), std::string::npos);

  restart();
  EXPECT_EQ(runInto(other), String(pdf()));
  EXPECT_NE(ReadFileBytes(options).find("AUTOMATED PRINTING PDF FOLDER = " + other), std::string::npos);
  // A kept folder that is gone: the chooser starts in the company's folder again.
  restart();
  std::filesystem::remove_all(other);
  EXPECT_EQ(runInto(pdf()), g.DiskDriveDefault);
}

TEST_F(AutoPrintScreenTest, AReportThatCannotOpenIsNamedAndTheOthersPrint) {
  frmMAIN* menu = OpenSample("PrairieEquipment");
  ASSERT_NE(menu, nullptr);
  frmSelectAppPrinter* screen = OpenScreen(menu);
  ASSERT_NE(screen, nullptr);
  for (QCheckBox* box : {screen->PrintRep18, screen->PrintRep18a, screen->PrintRep16a, screen->PrintRep19}) {
    box->setChecked(false);
  }
  // Report 16's screen fails in its load.
  RegisterMenuTarget(MenuTarget::Report16, [] { RaiseError(7, "Out of memory"); });
  screen->PDFPrintFilePrefix->setText(QStringLiteral("P-"));
  ScriptedDialogs dialogs;
  dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
  dialogs.ExpectOpenFile("Folder for the PDF files", pdf());
  dialogs.ExpectMsgBox(kAutoPrintTitle, TextMatch::Contains("Report 16: Out of memory"), vbOK);
  screen->Command1_Click();
  EXPECT_FALSE(std::filesystem::exists(pdf() + "/P-Report16.pdf"));
  EXPECT_TRUE(std::filesystem::exists(pdf() + "/P-Report17.pdf"));
  EXPECT_FALSE(std::filesystem::exists(pdf() + "/P-Report16a.pdf"));  // not ticked
  EXPECT_EQ(CurrentPrinterChoice().kind, PrinterKind::kDefault);
  EXPECT_EQ(g.AutoPrintMode, 0);
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
}

TEST_F(AutoPrintScreenTest, CancelledPrinterChoiceKeepsTheScreenAndAPrefixThatCannotNameAFileIsRefused) {
  frmMAIN* menu = OpenSample("HarborHardware");
  frmSelectAppPrinter* screen = OpenScreen(menu);
  ASSERT_NE(screen, nullptr);
  screen->PDFPrintFilePrefix->setText(QStringLiteral("a/b"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(kAutoPrintTitle, TextMatch::Contains("cannot contain"), vbOK);
    screen->Command1_Click();
  }
  ASSERT_EQ(Forms::Find<frmSelectAppPrinter>(), screen);
  screen->PDFPrintFilePrefix->setText(QStringLiteral("ACME-"));
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialogCancel("PrinterChoice", TextMatch::Any());
    screen->Command1_Click();
  }
  EXPECT_EQ(Forms::Find<frmSelectAppPrinter>(), screen);
  EXPECT_EQ(std::filesystem::directory_iterator(pdf()), std::filesystem::directory_iterator());
  EXPECT_EQ(g.AutoPrintMode, 0);
  // The folder chooser cancelled after a PDF folder was chosen in an earlier way: no choice
  // is left standing.
  SetPdfPrintFolder(pdf());
  {
    ScriptedDialogs dialogs;
    dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
    dialogs.ExpectOpenFileCancel("Folder for the PDF files");
    screen->Command1_Click();
  }
  EXPECT_EQ(Forms::Find<frmSelectAppPrinter>(), screen);
  EXPECT_EQ(CurrentPrinterChoice().kind, PrinterKind::kDefault);
  EXPECT_EQ(g.SkipPrintDialog, 0.0f);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The IPIC reports of a company with a reports workbook of its last closed period: opened
// view-only by the main menu's button, every report sheet printed into its PDF file.
TEST_F(AutoPrintScreenTest, PrintsTheIpicReportsOfTheLastClosedPeriod) {
  const std::string folder = data.path() + "/IpicCo/";
  std::filesystem::create_directories(folder);
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = folder;
  {
    ScriptedDialogs none;
    rwtest::WriteTwoPoolCompany(folder);
    ASSERT_TRUE(WriteIpicInfo().ok);  // a company that uses IPIC has its settings file
    rwtest::TwoPoolSummary();
    rwtest::SmallDetailReports();
    ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicReportsOfRun));  // the run's workbook, IPICRpts122004.xlp
    Forms::UnloadAll();
  }
  // The workbook of the last closed period (12/31/2003) is the one automated printing shows.
  std::filesystem::copy_file(folder + "IPICRpts122004.xlp", folder + "IPICRpts122003.xlp");
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = folder;
  g.WhereFile = folder + "coinfow.dat";
  ASSERT_TRUE(ReadCompanySetup().ok);
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  frmSelectAppPrinter* screen = OpenScreen(menu);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->PrintRepIPIC->isEnabled());
  for (const AutoPrintBlock& b : AutoPrintBlocks()) screen->BoxOf(b.report)->setChecked(b.report == AutoPrintReport::Ipic);
  RunToPdf(screen, "ACME-");
  for (const char* name : {"ACME-Report23S", "ACME-Report23", "ACME-Report24"}) {
    const std::string file = pdf() + "/" + name + ".pdf";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_GE(PdfPageCount(file), 1) << file;
  }
  EXPECT_NE(PdfText(pdf() + "/ACME-Report23S.pdf").find("REPORT 23S"), std::string::npos);
  EXPECT_EQ(g.AutoPrintMode, 0);
  EXPECT_EQ(Forms::Find<frmSelectAppPrinter>(), nullptr);
}

// A picture of the screen over the main menu (set TW_AUTOPRINT_SHOTS=<folder>).
TEST_F(AutoPrintScreenTest, Look) {
  const char* shots = std::getenv("TW_AUTOPRINT_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_AUTOPRINT_SHOTS=<folder> for the screenshot";
  std::filesystem::create_directories(shots);
  frame.resize(1400, 900);
  frmMAIN* menu = OpenSample("LakesideStores");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(OpenScreen(menu), nullptr);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  frame.grab().save(QString::fromStdString(std::string(shots) + "/auto-print-screen.png"));
  // The run itself, its PDF files beside the picture.
  frmSelectAppPrinter* screen = Forms::Find<frmSelectAppPrinter>();
  screen->UCCReports->setChecked(true);
  screen->PDFPrintFilePrefix->setText(QStringLiteral("LAKESIDE-"));
  for (const auto& e : std::filesystem::directory_iterator(shots)) {  // the files of an earlier run
    if (e.path().filename().string().rfind("LAKESIDE-", 0) == 0) std::filesystem::remove(e.path());
  }
  ScriptedDialogs dialogs;
  dialogs.ExpectControlDialog("PrinterChoice", TextMatch::Any(), {{"Printer", kPdfFilesChoice}});
  dialogs.ExpectOpenFile("Folder for the PDF files", std::string(shots));
  screen->Command1_Click();
}

}  // namespace
}  // namespace tw
