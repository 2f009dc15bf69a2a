// Pictures of the data input screen's Start as a user meets it, for looking at by eye:
// HarborHardware's sheet with row 22's POOL cell set to 0 and row 10's left blank, and
// Start pressed. The message box that stops the Start is pictured as it shows and answered
// OK; then the screen as it is left. And the same company with a pool added in the setup
// whose base period is closed: the run says its history is still to be entered. Taken
// under the real X server only when TW_SHOTS_DIR names the folder to write them to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/strings.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// The real message boxes; the workbook chosen in the file dialog, once (then Cancel).
class RealBoxesChosenFile : public QtDialogService {
 public:
  String file;

 protected:
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    if (file.empty()) return FileDialogResult::Cancelled();
    const String chosen = file;
    file.clear();
    return FileDialogResult::Chosen(chosen);
  }
};

// HarborHardware read from a copy of the sample data, the BLS files in the program folder,
// with the real message boxes: each box is pictured as it shows and answered OK.
class DataInputStartShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    shots_ = dir;
    look_.emplace(dir, "HarborHardware", DateSerial(2017, 2, 1));
    ASSERT_TRUE(look_->CompanyRead());
    fs::copy(fs::path(g.HoldSysInfoData) / "bls", fs::path(g.HoldSysInfoProg) / "bls", fs::copy_options::recursive);
  }

  // The IPIC menu's data input opened on the company's 2016 workbook, as the file dialog
  // answers; from here on every message box is pictured as `boxes`-1.png, -2.png, ...
  void OpenDataInput(const std::string& boxes, DataInputLoadEnd end = DataInputLoadEnd::Loaded) {
    (void)GetIpicInfo();
    g.IpicCheckBox1 = 0;
    RegisterIpicMenuScreens();
    RegisterIpicDataInputScreens();
    real_.file = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
    restore_.emplace(&real_);
    QObject::connect(&watcher_, &QTimer::timeout, [this, boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QApplication::processEvents();
        const fs::path picture = shots_ / (boxes + "-" + std::to_string(++boxes_) + ".png");
        QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
        box->accept();
      }
    });
    watcher_.start(50);
    frmIpicMenu* menu = ShowIpicMenu();
    ASSERT_NE(menu, nullptr);
    menu->Command1_Click();
    screen_ = Forms::Find<frmIpicData>();
    if (end != DataInputLoadEnd::Loaded && screen_ == nullptr) return;  // closed by the refused load
    ASSERT_NE(screen_, nullptr);
    ASSERT_EQ(screen_->LoadEnd(), end);
  }

  // Stops answering the boxes; gives how many were answered.
  int BoxesAnswered() {
    watcher_.stop();
    return boxes_;
  }

  fs::path shots_;
  std::optional<test_support::SampleCompanyLook> look_;
  RealBoxesChosenFile real_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
  int boxes_ = 0;
  QTimer watcher_;
  frmIpicData* screen_ = nullptr;
};

TEST_F(DataInputStartShots, LinesNoPoolWouldTakeStopTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("data-input-start-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  ASSERT_EQ(grid.TextRC(10, 1), "1074");
  grid.SetEntryRC(22, 2, "0");
  grid.SetEntryRC(10, 2, "");
  EXPECT_TRUE(look_->Shot("data-input-start-sheet.png"));
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("data-input-start-stopped.png"));
  EXPECT_GE(BoxesAnswered(), 1);
  EXPECT_NE(Forms::Find<frmIpicData>(), nullptr);  // the screen stays, with the sheet to correct
}

// A line of its own whose code cell holds a note, with the POOL cell blank: its dollars are
// not the total of the lines above it, so the Start names it.
TEST_F(DataInputStartShots, ANoteLineWithDollarsStopsTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("data-input-note-line-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  grid.SetEntryRC(22, 1, "see note");
  grid.SetEntryRC(22, 2, "");
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("data-input-note-line-stopped.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

// A note line of $47,600 on row 23, between the sheet's lines and its GRAND TOTAL of
// $2,195,800 (row 24), which ties to the lines: the Start names the note alone.
TEST_F(DataInputStartShots, ANoteLineAboveACorrectGrandTotalIsNamedAlone) {
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("note-above-total-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(24, 1), "GRAND TOTAL");
  grid.SetEntryRC(23, 1, "see note");
  grid.SetEntryRC(23, 3, "47600");
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("note-above-total-stopped.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

// The company's workbook saved by a program that keeps no formula's value (python3-openpyxl),
// its GRAND TOTAL a sum: the load names the cell and the formula.
TEST_F(DataInputStartShots, AFormulaSavedWithoutItsValueIsNamedByTheLoad) {
  const std::string book = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
  const std::string script = "import openpyxl; wb = openpyxl.load_workbook('" + book +
                             "'); wb.active['C22'] = '=-47600'; wb.active['C24'] = '=SUM(C8:C22)'; wb.save('" + book +
                             "')";
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openpyxl";
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"" + script + "\"").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("data-input-formula-message", DataInputLoadEnd::Failed));
  EXPECT_TRUE(look_->Shot("data-input-formula-refused.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

// Row 21's FIFO $ typed as "1e5" and row 22's as 900,000,000,000,000: the Start stops naming
// both rows, the first as no amount, the second with its amount beyond the largest FIFO.
TEST_F(DataInputStartShots, DollarCellsOfNoAmountOrBeyondTheLargestStopTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("dollars-beyond-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  grid.SetTextRC(21, 3, "1e5");
  grid.SetTextRC(22, 3, "900000000000000");
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("dollars-beyond-stopped.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

// Row 22's FIFO $ of 9,999,999,999,999 is within the largest, but pool 5's FIFO with it is
// not: the run stops naming the pool, its FIFO and its largest cells on the sheet.
TEST_F(DataInputStartShots, APoolsFifoBeyondTheLargestStopsTheRun) {
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("pool-fifo-beyond-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  grid.SetTextRC(22, 3, "9,999,999,999,999");
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("pool-fifo-beyond-after-start.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

TEST_F(DataInputStartShots, APoolWhoseHistoryIsStillToBeEnteredStopsTheRun) {
  g.PoolCount = 6;
  g.PoolName(6) = "FASTENERS";
  g.PoolBasePeriod(6) = g.PeriodsClosed;
  ASSERT_TRUE(WriteCompanySetup().ok);
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("history-to-enter-message"));
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("history-to-enter-after-start.png"));
  EXPECT_GE(BoxesAnswered(), 1);
}

// The sample's sheet as shipped, Start pressed: Report 23 in the reports window names the
// sheet's GRAND TOTAL (row 24) below its notes as a total whose dollars are not counted again;
// the screen scrolled to the note, and the sheet printed to a PDF file beside the pictures.
TEST_F(DataInputStartShots, TheSheetsGrandTotalIsNamedOnReport23) {
  RegisterIpicReportsScreens();
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("report23-totals-message"));
  ASSERT_EQ(screen_->Grid().TextRC(24, 1), "GRAND TOTAL");
  screen_->Command3_Click();
  BoxesAnswered();
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  WorkbookGrid& book = reports->F1Book1();
  Long sheet = 0;
  for (Long s = 1; s <= book.NumSheets(); ++s)
    if (RTrim(book.SheetName(s)) == "Report 23") sheet = s;
  ASSERT_GT(sheet, 0);
  for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, s == sheet);
  book.SetSheet(sheet);
  Long note = 0;
  for (Long r = 8; r <= book.LastUsedRow() && note == 0; ++r)
    if (book.TextRC(r, 1).rfind("These rows of the data input sheet are totals", 0) == 0) note = r;
  ASSERT_GT(note, 0);
  EXPECT_EQ(book.TextRC(note + 1, 1), "Row 24: GRAND TOTAL, $2,195,800.00.");
  book.PlaceActiveCell(note + 1, 1);
  book.ScrollToActiveCell();
  EXPECT_TRUE(look_->Shot("report23-totals-note.png"));
  SetPdfPrintFolder(shots_.string());
  reports->Command1_Click();  // Print Sheet
  ResetPrinterChoice();
}

// Pool 6 added for the period under way, row 22's 1215 typed into it as "$6": the run puts
// the line in pool 6, and Report 23S shows the new pool's prior cumulative index as the one
// its base period is booked with.
TEST_F(DataInputStartShots, APoolAddedForThePeriodShowsItsBaseIndexOnReport23S) {
  g.PoolCount = 6;
  g.PoolName(6) = "FASTENERS";
  g.PoolBasePeriod(6) = g.PeriodsClosed + 1;
  ASSERT_TRUE(WriteCompanySetup().ok);
  RegisterIpicReportsScreens();  // the run's end opens its reports window
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("new-pool-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(22, 1), "1215");
  grid.SetTextRC(22, 2, "$6");
  screen_->Command3_Click();
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  reports->F1Book1().SetSheet(1);
  QApplication::processEvents();
  EXPECT_TRUE(look_->Shot("new-pool-report23s.png"));
  BoxesAnswered();
}

}  // namespace
}  // namespace tw
