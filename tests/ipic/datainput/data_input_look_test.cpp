// The data input screen on the sample company HarborHardware as a user sees it: set
// TW_IPIC_DATA_SHOTS to a folder to get screenshots of the loaded workbook and of the
// sheet after Lookup Category Names and after Start (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see
// real fonts).
//
// With TW_WRITE_SAMPLE_DATA=1, the IpicSampleData tests write the sample companies' IPIC
// settings (ipicinfw.dat) and their data input workbooks (HarborHardware's PPI workbook,
// LakesideStores' CPI workbook) into sample-data/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/scoped_dialogs_and_folder.h"
#include "tests/support/run_until_idle.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSampleWorkbook = "IPICDataInput2016.xlsx";
constexpr const char* kLakesideWorkbook = "IPICDataInput2017.xlsx";

// Answers every question with its first button and every file dialog with `file`.
class FirstButton : public DialogService {
 public:
  String file;

 protected:
  int DoMsgBox(const String&, int buttons, const String&) override { return MsgBoxAnswers(buttons).front(); }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    return file.empty() ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(file);
  }
};

void Settle() {
  tw::test_support::RunUntilIdle();
}

TEST(IpicDataInputLook, SampleCompany) {
  const char* shots = std::getenv("TW_IPIC_DATA_SHOTS");
  if (shots == nullptr) GTEST_SKIP() << "set TW_IPIC_DATA_SHOTS=<folder> for the screenshots";
  const std::string out = shots;
  fs::create_directories(out);
  testing::TempDir temp;
  const std::string data = temp.path() + "/data";
  const std::string prog = temp.path() + "/prog";
  fs::create_directories(prog);
  fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data", data, fs::copy_options::recursive);
  fs::copy(data + "/bls", prog + "/bls", fs::copy_options::recursive);
  const tw::test_support::ScopedDialogsAndFolder restore;
  fs::current_path(prog);
  ResetSharedState();
  FirstButton dialogs;
  SetDialogService(&dialogs);
  ScopedFixedClock clock(DateSerial(2024, 2, 1));
  g.HoldSysInfoProg = prog;
  g.HoldSysInfoData = data;
  g.ProgramVersion = kProgramVersion;
  g.WherePath = g.DiskDriveDefault = data + "/HarborHardware/";
  g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "look";
  ASSERT_TRUE(ReadCompanySetup().ok);
  g.IpicCheckBox1 = 0;
  MDIForm1 frame;
  frame.resize(1500, 900);
  frame.showMaximized();
  RegisterIpicMenuScreens();
  RegisterIpicDataInputScreens();
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  // The remembered workbook is none yet: the dialog asks, and the sample workbook is chosen.
  dialogs.file = g.DiskDriveDefault + kSampleWorkbook;
  menu->Command1_Click();
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  Settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/data-input-loaded.png")));
  screen->Command6_Click();
  Settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/data-input-lookup.png")));
  // Start runs the calculation; its route may close the screen.
  screen->Command3_Click();
  Settle();
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/data-input-after-start.png")));
  if (frmIpicData* still = Forms::Find<frmIpicData>()) still->Command4_Click();
  Settle();
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_TRUE(frame.grab().save(QString::fromStdString(out + "/data-input-left.png")));
  Forms::UnloadAll();
  ClearMenuTargets();
  ResetSharedState();
}

// One sample company's IPIC settings and data input workbook, written into sample-data/.
struct SampleInputLine {
  const char* code;
  int pool;
  double dollars;
};

struct SampleIpicInput {
  std::string folderName;
  std::string title;         // row 1
  std::string periodEnded;   // C2
  std::string workbookName;
  String yearEndMonth;
  String indexMonth;
  String priorIndexMonth;
  String inflatorIndexMonth;       // dual index companies only
  String inflatorPriorIndexMonth;
  std::vector<SampleInputLine> lines;
};

void WriteSampleIpicInput(const SampleIpicInput& sample) {
  // The company folder by the drive the sample companies are written under.
  MapDrive("C:", std::string(TW_SOURCE_DIR) + "/sample-data");
  const std::string folder = "C:\\" + sample.folderName + "\\";
  ResetSharedState();
  g.DiskDriveDefault = folder;
  g.WherePath = folder;
  g.WhereFile = folder + "coinfow.dat";
  g.HoldGetCoinfoWhereFrom = "sample";
  ASSERT_TRUE(ReadCompanySetup().ok);
  // The settings start from the defaults of a company without IPIC settings, so writing
  // again gives the same file.
  std::filesystem::remove(std::filesystem::path(TW_SOURCE_DIR) / "sample-data" / sample.folderName / "ipicinfw.dat");
  (void)GetIpicInfo();
  g.YearEndMonth() = sample.yearEndMonth;
  g.IndexMonth() = sample.indexMonth;
  g.PriorYearIndexMonth() = sample.priorIndexMonth;
  g.InflatorIndexMonth() = sample.inflatorIndexMonth;
  g.InflatorPriorYearIndexMonth() = sample.inflatorPriorIndexMonth;
  g.DisableWebDownloads = 1;
  g.LastIpicDataFile().clear();
  ASSERT_TRUE(WriteIpicInfo().ok);

  WorkbookGrid book;
  book.SetSheetName(1, "DIS");
  book.SetTextRC(1, 1, sample.title);
  book.SetTextRC(2, 1, "For period ended:");
  book.SetTextRC(2, 3, sample.periodEnded);
  book.SetTextRC(3, 1, sample.workbookName);
  book.SetTextRC(5, 1, "BLS");
  book.SetTextRC(6, 1, "CATEGORY NUMBER");
  book.SetTextRC(6, 2, "POOL");
  book.SetTextRC(6, 3, "FIFO $");
  book.SetTextRC(6, 4, "CATEGORY DESCRIPTION");
  Long r = 8;
  double total = 0;
  for (const SampleInputLine& line : sample.lines) {
    book.SetTextRC(r, 1, line.code);
    book.SetNumberRC(r, 2, line.pool);
    book.SetSelection(r, 3, r, 3);
    book.SetNumberFormat("#,##0");
    book.SetNumberRC(r, 3, line.dollars);
    total += line.dollars;
    ++r;
  }
  book.SetTextRC(r + 1, 1, "GRAND TOTAL");
  book.SetSelection(r + 1, 3, r + 1, 3);
  book.SetNumberFormat("#,##0");
  book.SetNumberRC(r + 1, 3, total);
  book.SetColWidth(1, 18 * 256);
  book.SetColWidth(3, 14 * 256);
  book.SetColWidth(4, 40 * 256);
  book.SetSelection(8, 2, 8, 2);
  WriteWorkbook(book, folder + sample.workbookName);
  UnmapDrive("C:");
  ResetSharedState();
}

bool WritingSampleData() {
  const char* request = std::getenv("TW_WRITE_SAMPLE_DATA");
  return request != nullptr && std::string(request) == "1";
}

// HarborHardware: PPI codes of sample-data/bls by pool, two of them typed without their
// leading zero as a spreadsheet program leaves them, and a grand total row.
TEST(IpicSampleData, WriteHarborHardwareIpicInput) {
  if (!WritingSampleData()) GTEST_SKIP() << "set TW_WRITE_SAMPLE_DATA=1 to write";
  WriteSampleIpicInput({"HarborHardware",
                        "HARBOR HARDWARE SUPPLY CO. - IPIC DATA INPUT SHEET",
                        "12/31/2016",
                        kSampleWorkbook,
                        "DECEMBER",
                        "DECEMBER",
                        "DECEMBER",
                        "",
                        "",
                        {
                            {"1017", 1, 412500},   {"101704", 1, 96250},  {"1074", 1, 188400},
                            {"107408", 1, 54300},  {"105", 2, 233100},    {"1054", 2, 121800},
                            {"105402", 2, 64900},  {"106301", 2, 38250},  {"117", 3, 301700},
                            {"1061", 3, 77400},    {"62", 4, 143600},     {"62301", 4, 58900},
                            {"1132", 5, 265300},   {"113211", 5, 91800},  {"1215", 5, 47600},
                        }});
}

// LakesideStores, the CPI company (retail, dual index): CPI-U codes of sample-data/bls
// (whose CPI index files carry the food categories) by pool, January index months as the
// January year-end, the inflator months the same.
TEST(IpicSampleData, WriteLakesideStoresIpicInput) {
  if (!WritingSampleData()) GTEST_SKIP() << "set TW_WRITE_SAMPLE_DATA=1 to write";
  WriteSampleIpicInput({"LakesideStores",
                        "LAKESIDE DEPARTMENT STORES, INC. - IPIC DATA INPUT SHEET",
                        "1/31/2017",
                        kLakesideWorkbook,
                        "JANUARY",
                        "JANUARY",
                        "JANUARY",
                        "JANUARY",
                        "JANUARY",
                        {
                            {"SEFA01", 1, 612400},  {"SEFA02", 1, 388200},  {"SEFB01", 1, 274900},
                            {"SEFB03", 2, 455300},  {"SEFC01", 2, 301800},  {"SEFD01", 2, 198700},
                            {"SEFJ01", 3, 822600},  {"SEFJ03", 3, 517300},  {"SEFK02", 3, 264100},
                            {"SEFL01", 4, 233500},  {"SEFM02", 4, 176900},
                        }});
}

}  // namespace
}  // namespace tw
