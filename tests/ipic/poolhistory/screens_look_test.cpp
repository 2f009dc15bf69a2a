// The pool number and index history screens on a sample company as a user meets them: the
// IPIC menu from the main menu, pool numbers typed, printed to PDF and saved, then the PPI
// and CPI histories built from the bundled BLS files and saved. Set TW_POOLHISTORY_SHOTS to
// a folder to get the screenshots, the PDF and the workbooks there (run it under xvfb-run
// with QT_QPA_PLATFORM=xcb to see real fonts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "ipic/menu/frmPPIHistory.h"
#include "platform/basic/dialogs.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

// Answers every question with its first button and every save dialog with the proposed
// name in the output folder.
class UserAnswers : public DialogService {
 public:
  explicit UserAnswers(std::string out) : out_(std::move(out)) {}
  std::vector<String> saved;

 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override {
    FileDialogResult result;
    result.cancelled = false;
    result.path = out_ + "/" + request.fileName;
    saved.push_back(result.path);
    return result;
  }

 private:
  std::string out_;
};

void Settle(QWidget& frame, const std::string& png) {
  tw::test_support::RunUntilIdle();
  if (!png.empty()) {
    EXPECT_TRUE(frame.grab().save(QString::fromStdString(png)));
  }
}

TEST(PoolHistoryLook, SampleCompany) {
  const char* shots = std::getenv("TW_POOLHISTORY_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_POOLHISTORY_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  std::filesystem::create_directories(out);
  testing::TempDir temp;
  const std::string data = temp.path() + "/data";
  const std::string prog = temp.path() + "/prog";
  std::filesystem::create_directories(prog);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data", data, std::filesystem::copy_options::recursive);
  std::filesystem::copy(std::string(TW_SOURCE_DIR) + "/sample-data/bls", prog + "/bls");
  const tw::test_support::ScopedDialogsAndFolder restore;
  std::filesystem::current_path(prog);
  ResetSharedState();
  UserAnswers dialogs(out);
  SetDialogService(&dialogs);
  g.HoldSysInfoProg = prog;
  g.HoldSysInfoData = data;
  g.GlobalDisableDownloads = 1;
  g.WherePath = g.DiskDriveDefault = data + "/HarborHardware/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "look";
  ASSERT_TRUE(ReadCompanySetup().ok);
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterIpicMenuScreens();
  RegisterIpicPoolNumberAndHistoryScreens();
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  Settle(frame, out + "/1-ipic-menu.png");
  EXPECT_TRUE(menu->Command4->isEnabled());

  // Pool numbers: the CPI sheets and the PPI sheet, typed as a user types them.
  menu->Command4->click();
  frmIpicPoolNo* pools = Forms::Find<frmIpicPoolNo>();
  ASSERT_NE(pools, nullptr);
  WorkbookGrid& book = pools->Book();
  for (Long r = 1; r <= 7; ++r) book.SetEntryRC(r, 2, std::to_string(r <= 3 ? 1 : 2));
  Settle(frame, out + "/2-pool-numbers-cpi.png");
  book.UserSelectSheet(2);
  for (Long r = 1; r <= 11; ++r) book.SetEntryRC(r, 2, r == 11 ? "3" : "1");
  book.UserSelectSheet(3);
  for (Long r = 1; r <= 15; ++r) book.SetEntryRC(r, 2, std::to_string(1 + r % 3));
  Settle(frame, out + "/3-pool-numbers-ppi.png");
  SetPdfPrintFolder(out);
  std::filesystem::remove(out + "/HarborReportPoolNoMaint.pdf");  // the picture of an earlier run
  g.ReportFilePrefix = "Harbor";
  book.UserSelectSheet(1);
  pools->PrintSel_Click();
  EXPECT_TRUE(std::filesystem::exists(out + "/HarborReportPoolNoMaint.pdf"));
  pools->SaveasExcelFile_Click();
  EXPECT_TRUE(std::filesystem::exists(out + "/HarborIPICPoolNo.xlsx"));
  pools->Command1->click();
  EXPECT_EQ(Forms::Find<frmIpicPoolNo>(), nullptr);
  std::filesystem::copy_file(g.DiskDriveDefault + "ipicinfw.dat", out + "/ipicinfw.dat",
                             std::filesystem::copy_options::overwrite_existing);

  // The PPI history, then the CPI history, each saved under the name proposed.
  menu->Command8->click();
  frmPPIHistory* history = Forms::Find<frmPPIHistory>();
  ASSERT_NE(history, nullptr);
  Settle(frame, out + "/4-ppi-history.png");
  history->Command2->click();
  history->Command4->click();
  menu->Command9->click();
  history = Forms::Find<frmPPIHistory>();
  ASSERT_NE(history, nullptr);
  Settle(frame, out + "/5-cpi-history.png");
  history->Command2->click();
  history->Command4->click();
  Settle(frame, out + "/6-ipic-menu-after.png");

  Forms::UnloadAll();
  ClearMenuTargets();
  ResetPrinterChoice();
  ResetSharedState();
}

}  // namespace
}  // namespace tw
