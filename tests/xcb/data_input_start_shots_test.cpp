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
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/qt_text.h"
#include "tests/support/sample_company_look.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// HarborHardware read from a copy of the sample data, the BLS files in the program folder,
// with the real message boxes: each box is pictured as it shows and answered OK.
class DataInputStartShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TW_SHOTS_DIR");
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the pictures";
    shots_ = dir;
    look_.emplace(dir, company_, today_);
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
    real_.file = g.DiskDriveDefault + workbook_;
    restore_.emplace(&real_);
    QObject::connect(&watcher_, &QTimer::timeout, [this, boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QApplication::processEvents();
        const fs::path picture = shots_ / (boxes + "-" + std::to_string(++boxes_) + ".png");
        QApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picture.string()));
        said_.push_back(FromQString(box->text()));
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
  // Stops answering the boxes; gives the text of the first box answered that says `words`
  // (empty, and a failure, when none did).
  String BoxSaying(const String& words) {
    BoxesAnswered();
    for (const String& text : said_)
      if (text.find(words) != String::npos) return text;
    ADD_FAILURE() << "no box said \"" << words << "\" among " << said_.size();
    return String();
  }

  // Shows the reports window's Report 23 and gives the row of its note starting `opening` (0,
  // and a failure, when there is no such sheet or note).
  static Long Report23NoteRow(WorkbookGrid& book, const String& opening) {
    Long sheet = 0;
    for (Long s = 1; s <= book.NumSheets(); ++s)
      if (RTrim(book.SheetName(s)) == "Report 23") sheet = s;
    if (sheet == 0) {
      ADD_FAILURE() << "no Report 23 among the reports";
      return 0;
    }
    for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, s == sheet);
    book.SetSheet(sheet);
    for (Long r = 8; r <= book.LastUsedRow(); ++r)
      if (book.TextRC(r, 1).rfind(opening, 0) == 0) return r;
    return 0;
  }

  // The reports window of the run, its Report 23 scrolled to the note starting `opening`,
  // whose first line is `line`, and pictured as `shot`.
  void PictureReport23Note(const String& opening, const String& line, const char* shot) {
    frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
    ASSERT_NE(reports, nullptr);
    WorkbookGrid& book = reports->F1Book1();
    const Long note = Report23NoteRow(book, opening);
    ASSERT_GT(note, 0);
    EXPECT_EQ(book.TextRC(note + 1, 1), line);
    book.PlaceActiveCell(note + 1, 1);
    book.ScrollToActiveCell();
    EXPECT_TRUE(look_->Shot(shot));
  }

  std::string company_ = "HarborHardware";
  std::string workbook_ = "IPICDataInput2016.xlsx";
  DateTime today_ = DateSerial(2017, 2, 1);
  fs::path shots_;
  std::optional<test_support::SampleCompanyLook> look_;
  test_support::RealBoxesChosenFile real_;
  std::optional<test_support::ScopedDialogsAndFolder> restore_;
  int boxes_ = 0;
  std::vector<String> said_;  // the text of each box answered, in turn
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
  const String stop = BoxSaying("hold FIFO dollars that no pool would take");
  EXPECT_NE(stop.find("Row 22: see note, POOL blank, $47,600.00: not a category code"), String::npos) << stop;
  EXPECT_EQ(stop.find("GRAND TOTAL"), String::npos) << stop;  // the total ties: it is not named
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
  const String stop = BoxSaying("hold FIFO dollars that no pool would take");
  EXPECT_NE(stop.find("Row 23: see note, POOL blank, $47,600.00: not a category code"), String::npos) << stop;
  EXPECT_EQ(stop.find("GRAND TOTAL"), String::npos) << stop;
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

// The company's workbook as a program that does not calculate saves it: 0 stored for every
// formula and the workbook marked to be recalculated when opened. Row 22's =47600 is worked out
// and shown as its value; a GRAND TOTAL =SUM(C8:C22) with its stale 0 refuses the load, naming
// the cell and the formula.
class StaleZeroShots : public DataInputStartShots {
 protected:
  // The company's workbook with row 22's FIFO $ =47600 (and C24 `c24` when given), saved by
  // python3-openpyxl and given the stored 0 of every formula.
  static bool HaveWriter() { return std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") == 0; }
  void SaveWithStaleZeros(const std::string& c24) {
    const std::string book = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
    const std::string script =
        "import openpyxl, re, zipfile\n"
        "wb = openpyxl.load_workbook('" + book + "')\n"
        "wb.active['C22'] = '=47600'\n" + (c24.empty() ? std::string() : "wb.active['C24'] = '" + c24 + "'\n") +
        "wb.save('" + book + "')\n"
        "with zipfile.ZipFile('" + book + "') as z: parts = [(n, z.read(n)) for n in z.namelist()]\n"
        "assert b'fullCalcOnLoad=\"1\"' in dict(parts)['xl/workbook.xml']\n"
        "with zipfile.ZipFile('" + book + "', 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for n, d in parts: z.writestr(n, re.sub(b'(<f>[^<]*</f>)<v></v>', b'\\\\1<v>0</v>', d))\n";
    const fs::path file = shots_ / "stale-zero.py";
    std::ofstream(file) << script;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + file.string()).c_str()), 0) << script;
    fs::remove(file);
  }
};

TEST_F(StaleZeroShots, APlainNumberFormulaIsWorkedOut) {
  if (!HaveWriter()) GTEST_SKIP() << "no openpyxl";
  ASSERT_NO_FATAL_FAILURE(SaveWithStaleZeros(""));
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("stale-zero-worked-out-message"));
  EXPECT_EQ(screen_->Grid().NumberRC(22, 3), 47600);
  EXPECT_TRUE(look_->Shot("stale-zero-worked-out.png"));
  EXPECT_EQ(BoxesAnswered(), 1);  // the menu's word of BLS files in two folders only: nothing of the formula
}

TEST_F(StaleZeroShots, ASumRefusesTheLoadNamingItsCell) {
  if (!HaveWriter()) GTEST_SKIP() << "no openpyxl";
  ASSERT_NO_FATAL_FAILURE(SaveWithStaleZeros("=SUM(C8:C22)"));
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("stale-zero-refused-message", DataInputLoadEnd::Failed));
  EXPECT_TRUE(look_->Shot("stale-zero-refused.png"));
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
  ASSERT_NO_FATAL_FAILURE(PictureReport23Note("These rows of the data input sheet are totals",
                                              "Row 24: GRAND TOTAL, $2,195,800.00.", "report23-totals-note.png"));
  SetPdfPrintFolder(shots_.string());
  fs::remove(shots_ / "Report23.pdf");  // printed anew: a copy of an earlier run would be asked about
  Forms::Find<frmIpicRpts>()->Command1_Click();  // Print Sheet
  ResetPrinterChoice();
}

// The program folder's PPI category list with the discontinued entry of 10610112 dated
// "12/31/10000", which runs past the date's columns, and row 17 coded 10610112: the Start
// stops naming the list's line, and row 17 keeps its code.
TEST_F(DataInputStartShots, ACategoryListDateRunningPastItsColumnsStopsTheStart) {
  const fs::path list = fs::path(g.HoldSysInfoProg) / "bls" / "catname.ppi";
  std::string bytes = ReadFileBytes(list.string());
  const std::string entry = "10610112     7/2014  106101";
  const std::size_t at = bytes.find(entry);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, entry.size(), "10610112     12/31/10000 106101");
  std::ofstream(list, std::ios::binary) << bytes;
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("damaged-list-message"));
  WorkbookGrid& grid = screen_->Grid();
  grid.SetEntryRC(17, 1, "10610112");
  screen_->Command3_Click();
  EXPECT_TRUE(look_->Shot("damaged-list-stopped.png"));
  EXPECT_GE(BoxesAnswered(), 1);  // the program's own warning of two BLS folders first
  EXPECT_EQ(grid.TextRC(17, 1), "10610112");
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
  WorkbookGrid& book = reports->F1Book1();
  book.SetSheet(1);
  QApplication::processEvents();
  EXPECT_TRUE(look_->Shot("new-pool-report23s.png"));
  BoxesAnswered();
  // The new pool's row: its FIFO whole at base, at the base period's cumulative index.
  Long row = 0;
  for (Long r = 8; r <= book.LastUsedRow() && row == 0; ++r)
    if (Trim(book.TextRC(r, 1)) == "6") row = r;
  ASSERT_GT(row, 0);
  EXPECT_EQ(Trim(book.TextRC(row, 2)), "FASTENERS");
  EXPECT_EQ(Trim(book.TextRC(row, 3)), "47,600");
  EXPECT_EQ(Trim(book.TextRC(row, 4)), "1.000000");
}

// LakesideStores' sheet with retail and cost columns (cost at 0.6 of the retail) and row 18's
// retail left blank: the run's message names the line and pool 4's cost complement above 1,
// and Report 23 names the line below its notes.
class CostOnlyLineShots : public DataInputStartShots {
 protected:
  void SetUp() override {
    company_ = "LakesideStores";
    workbook_ = "IPICDataInput2017.xlsx";
    today_ = DateSerial(2017, 3, 1);
    DataInputStartShots::SetUp();
  }
};

TEST_F(CostOnlyLineShots, ACostOnlyLineIsNamedAfterTheRunAndOnReport23) {
  RegisterIpicReportsScreens();
  ASSERT_NO_FATAL_FAILURE(OpenDataInput("cost-only-message"));
  WorkbookGrid& grid = screen_->Grid();
  ASSERT_EQ(grid.TextRC(18, 1), "SEFM02");
  grid.SetTextRC(6, 3, "RETAIL $");
  grid.SetTextRC(6, 4, "COST $");
  for (Long r = 8; r <= 18; ++r) grid.SetEntryRC(r, 4, Format(0.6 * grid.NumberRC(r, 3), "0"));
  grid.SetEntryRC(18, 3, "");
  grid.SetNumberRC(20, 3, 4245700 - 176900);
  screen_->Command3_Click();
  const String told = BoxSaying("hold cost dollars but no retail dollars");
  EXPECT_NE(told.find("Row 18: SEFM02, pool 4, $106,140.00 cost"), String::npos) << told;
  ASSERT_NO_FATAL_FAILURE(PictureReport23Note("These rows of the data input sheet hold cost dollars",
                                              "Row 18: SEFM02, pool 4, $106,140.00 cost.",
                                              "cost-only-report23-note.png"));
}

}  // namespace
}  // namespace tw
