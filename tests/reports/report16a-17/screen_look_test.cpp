// Reports 17 and 16a on the sample companies as a user sees them: set TW_REPORT16A17_SHOTS
// to a folder to get a screenshot, the printed PDF and the saved workbook of each (run it
// under xvfb-run with QT_QPA_PLATFORM=xcb to see real fonts). HarborHardware's Report 17 is
// opened through the period selection for an earlier period.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "input/logic/rate_table_loader.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "reports/report16a-17/frmRpt16a.h"
#include "reports/report16a-17/frmRpt17.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

// Runs a nested Qt event loop for about `ms` milliseconds. Unlike a plain sleep, it lets queued
// paint, layout and timer events be handled while the test waits.
void Settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(Report16a17Look, SampleCompanies) {
  const char* shots = std::getenv("TW_REPORT16A17_SHOTS");
  // GTEST_SKIP returns from the test body, so without the variable no folder is created and no
  // window opens.
  if (shots == nullptr) GTEST_SKIP() << "set TW_REPORT16A17_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir data;
  struct Look {
    const char* company;
    bool report17;
    bool unicap;
    bool earlierPeriod;
    // Names the look's data folder, picture, PDF prefix and workbook, so it must differ in every
    // row: a repeated tag would copy the sample files onto existing ones and overwrite the earlier
    // output.
    const char* tag;
  };
  const Look looks[] = {{"HarborHardware", true, false, true, "harbor-r17-earlier"},
                        {"HarborHardware", false, false, false, "harbor-r16a"},
                        {"LakesideStores", true, true, false, "lakeside-r17-unicap"},
                        {"LakesideStores", false, true, false, "lakeside-r16a-unicap"}};
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterMenuTarget(MenuTarget::UnicapRatesLoader, [] { HiddenRateTableLoader(); });
  RegisterReport16a17Screens();
  RegisterPeriodSelectionScreens();
  for (const Look& look : looks) {
    const std::string folder = data.path() + "/" + look.tag;
    // Without the recursive option, copy creates the folder and takes only the files directly in
    // it. The look then works on its own copy, not on the sample data.
    std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + look.company, folder);
    // The reset comes before the path fields are set, because ReadCompanySetup must start from
    // this look's folder and not from state left by the look before.
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = folder + "/";
    g.WhereFile = folder + "/coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "look";
    ASSERT_TRUE(ReadCompanySetup().ok);
    g.YearsOptionOff = look.earlierPeriod ? 0 : 1;
    frmMAIN* menu = Forms::Show<frmMAIN>();
    ASSERT_NE(menu, nullptr);
    if (look.report17) {
      look.unicap ? menu->Command24_Click() : menu->Command2_Click();
    } else {
      look.unicap ? menu->Command33_Click() : menu->Command32_Click();
    }
    // Only the look with YearsOptionOff at 0 goes through the period form; its report screen is
    // expected after Command1_Click, the others' straight after the menu click.
    if (look.earlierPeriod) {
      frm16Year* years = Forms::Find<frm16Year>();
      ASSERT_NE(years, nullptr) << look.tag;
      years->Combo1->setCurrentIndex(2);  // two periods before the last closed one
      years->Command1_Click();
    }
    // Both branches are cast to the shared base because the conditional operator needs one common
    // type.
    ReportFormFrame* screen = look.report17 ? static_cast<ReportFormFrame*>(Forms::Find<frmRpt17>())
                                            : static_cast<ReportFormFrame*>(Forms::Find<frmRpt16a>());
    ASSERT_NE(screen, nullptr) << look.tag;
    // Gives the new screen time to lay out and paint before the frame is grabbed.
    Settle(400);
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/" + look.tag + ".png")));
    SetPdfPrintFolder(out);
    for (const auto& e : std::filesystem::directory_iterator(out)) {  // the pictures of an earlier run
      const std::string name = e.path().filename().string();
      // rfind with position 0 tests for a prefix, so "harbor-r16a-" removes that look's PDFs and
      // leaves those of "harbor-r17-earlier-".
      if (name.rfind(std::string(look.tag) + "-", 0) == 0 && e.path().extension() == ".pdf")
        std::filesystem::remove(e.path());
    }
    g.ReportFilePrefix = std::string(look.tag) + "-";
    g.SkipPrintDialog = 1.0f;  // print all pools straight to the PDF
    screen->PrintAllSheets();
    g.SkipPrintDialog = 0.0f;
    const String file = out + "/" + look.tag + "-" + (look.report17 ? "Report17.xlsx" : "Report16a.xlsx");
    {
      ScriptedDialogs dialogs;
      // The answer is scripted before the click that asks for it, and the block ends the script
      // with this save.
      dialogs.ExpectSaveFile(screen->Catalog().saveDialogTitle, file);
      screen->SaveasExcelFile_Click();
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    ResetPrinterChoice();
    g.ReportFilePrefix.clear();
    // Closes this look's forms so that Forms::Find in the next pass cannot return an old screen.
    Forms::UnloadAll();
  }
  ClearMenuTargets();
  ResetSharedState();
}

}  // namespace
}  // namespace tw
