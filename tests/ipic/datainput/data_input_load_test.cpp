// The data input screen's load through the real screen (offscreen): the load choices and
// their dialogs, an .xls read by the grid, an .xlsx through the spreadsheet-file component
// and the copy into the grid, the formatting after the read, the TABLE 5 entries, and the
// failures; the dialogs answered by the script.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <QApplication>

#include "datainput_test_support.h"
#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "ipic/computations/report_common.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/datainput/logic/category_codes.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/excel_copy.h"
#include "ipic/datainput/logic/projection.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "platform/ui/qt_text.h"
#include "shell/logic/menu_targets.h"

namespace tw {
namespace {

using testing::Biff8Cell;
using testing::Biff8Sheet;
using testing::Biff8Writer;
using testing_datainput::DataInputTest;
using testing_datainput::FakeDataInputScreen;

Biff8Cell T(int row, int col, const std::string& text) { return Biff8Cell{Biff8Cell::kText, row - 1, col - 1, 0, text}; }
Biff8Cell N(int row, int col, double number) { return Biff8Cell{Biff8Cell::kNumber, row - 1, col - 1, number, ""}; }

class LoadTest : public DataInputTest {
 protected:
  void SetUp() override {
    DataInputTest::SetUp();
    RegisterIpicDataInputScreens();
  }
  // A data input workbook of one sheet as an .xls file in the company folder.
  String WriteXls(const std::string& name) {
    Biff8Sheet sheet{"Sheet1",
                     {T(1, 1, "HARBOR HARDWARE IPIC DATA"), T(2, 1, "For period ended:"), T(2, 3, "12/31/2023"),
                      T(3, 1, "C:\\data\\x.xls"), T(6, 1, "BLS CATEGORY NUMBER"), T(6, 2, "FIFO $"),
                      T(8, 1, "0121"), N(8, 2, 1500), T(9, 1, "0122"), N(9, 2, 250.5)}};
    const String path = InCompany(name);
    WriteText(path, Biff8Writer::Workbook({sheet}));
    return path;
  }
  frmIpicData* Open() {
    EXPECT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput));
    return Forms::Find<frmIpicData>();
  }
};

TEST_F(LoadTest, RememberedXlsIsLoadedAndFormatted) {
  const String path = WriteXls("input.xls");
  WriteCategoryList({"0121"}, {{"1011", "Iron ores"}});
  g.LastIpicDataFile() = path;
  g.HoldIpicButton = 1;
  g.PoolCount = 1;
  ScriptedDialogs dialogs;
  frmIpicData* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  WorkbookGrid& grid = screen->Grid();
  EXPECT_EQ(grid.TextRC(8, 1), "0121");
  EXPECT_EQ(grid.NumberRC(9, 2), 250.5);
  EXPECT_EQ(FromQString(screen->Label2->text()), "File path and name:" + path);
  EXPECT_EQ(FromQString(screen->Label6->text()), "Last year closed:12/31/2022");
  EXPECT_EQ(FromQString(screen->Label7->text()), "Next year to be closed:12/31/2023");
  EXPECT_EQ(FromQString(screen->Command3->text()), "Calculate Pool Index(Run IPIC Calculation)");
  EXPECT_TRUE(screen->Command3->isEnabled());
  Long row = 0, col = 0;
  grid.ReadActiveCell(row, col);
  EXPECT_EQ(row, 8);
  EXPECT_EQ(col, 2);
  grid.SetSelection(2, 1, 2, 1);
  EXPECT_TRUE(grid.SelectionFontBold());
  EXPECT_FALSE(grid.Modified());
  EXPECT_EQ(g.InputSheetNumber, 1);
  EXPECT_EQ(g.CategoryLinesPresent, 1);
  EXPECT_EQ(g.CloseDataScreenOnActivate, 0);
  screen->Command4_Click();
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
}

// "Load Last" of a workbook the settings remember by its name alone (a workbook of the
// company folder, as the settings file stores one): the screen names it with its folder,
// as Report 23S's data file line does, and the settings keep the name as stored.
TEST_F(LoadTest, RememberedNameWithoutAFolderIsShownWithTheCompanyFolder) {
  const String path = WriteXls("input.xls");
  WriteCategoryList({"0121"}, {{"1011", "Iron ores"}});
  g.LastIpicDataFile() = "input.xls";
  g.HoldIpicButton = 1;
  g.PoolCount = 1;
  ScriptedDialogs dialogs;
  frmIpicData* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(screen->Grid().TextRC(8, 1), "0121");
  EXPECT_EQ(NormalizeSeparators(FromQString(screen->Label2->text())), "File path and name:" + NormalizeSeparators(path));
  EXPECT_EQ(NormalizeSeparators(DataFileLine()), "IPIC data file used for calculations:" + NormalizeSeparators(path));
  EXPECT_EQ(g.LastIpicDataFile(), "input.xls");
  screen->Command4_Click();
}

TEST_F(LoadTest, LoadChoicesAndTheirDialogs) {
  const String path = WriteXls("chosen.xls");
  struct Case {
    const char* name;
    Integer button, projection, autoLoad;
    String remembered;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"last file, none remembered", 1, 0, 0, "", kDataInputDialogTitleNotFound},
      {"last file, asked before", 1, 0, 2, path, kDataInputDialogTitleNotFound},
      {"last file, a remembered projection", 1, 0, 0, InCompany("IPICRpts122022.xlp"), kDataInputDialogTitleNotFound},
      {"a different file", 2, 0, 2, path, kDataInputDialogTitle},
  };
  for (const Case& c : cases) {
    g.HoldIpicButton = c.button;
    g.Use23ForProj = c.projection;
    g.DISDontAutoLoadOption = c.autoLoad;
    g.LastIpicDataFile() = c.remembered;
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile(c.title, path);
    frmIpicData* screen = Open();
    ASSERT_NE(screen, nullptr) << c.name;
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded) << c.name;
    EXPECT_EQ(g.LastIpicDataFile(), path) << c.name;
    if (c.button == 1 && c.remembered.empty()) {
      EXPECT_EQ(g.DISDontAutoLoadOption, 2);
    }
    Forms::Unload<frmIpicData>();
  }
}

TEST_F(LoadTest, CancelledDialogClosesQuietly) {
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  ScriptedDialogs dialogs;
  dialogs.ExpectOpenFileCancel(kDataInputDialogTitle);
  Open();
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(g.CloseDataScreenOnActivate, 0);
}

// A load that loads nothing remembers nothing: the name the Open dialog took for a file that
// is not there (its own proposal ".xlsx"), then Cancel, leaves the workbook the company
// remembered, and the settings file without another name.
TEST_F(LoadTest, ALoadThatLoadsNothingKeepsTheRememberedWorkbook) {
  g.XlsMsgBox = 0;
  for (const char* remembered : {"input.xls", ""}) {
    SCOPED_TRACE(remembered);
    g.LastIpicDataFile() = remembered;
    const bool settings = FileThere(InCompany("ipicinfw.dat"));
    const std::string before = settings ? Bytes(InCompany("ipicinfw.dat")) : std::string();
    g.HoldIpicButton = 2;
    g.DISDontAutoLoadOption = 2;
    ScriptedDialogs dialogs;
    dialogs.ExpectOpenFile(kDataInputDialogTitle, InCompany(".xlsx"));
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains("was not found"), vbOK);
    dialogs.ExpectOpenFileCancel(kDataInputDialogTitle);
    Open();
    dialogs.Verify();
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
    EXPECT_EQ(g.LastIpicDataFile(), remembered);
    ASSERT_EQ(FileThere(InCompany("ipicinfw.dat")), settings);
    if (settings) { EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), before); }
  }
}

TEST_F(LoadTest, DamagedXlsIsReportedAndTheScreenCloses) {
  WriteText(InCompany("bad.xls"), "this is no workbook");
  g.LastIpicDataFile() = InCompany("bad.xls");
  g.HoldIpicButton = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(), "Error Form Load = Invalid file.", vbOK);
  // The message says what the reader found, naming the file.
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       "The EXCEL DIS file is open or invalid, Please close, if open and then re-load the DIS.\r\n\r\n" +
                           InCompany("bad.xls") + " is not an Excel workbook.",
                       vbOK);
  Open();
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
}

TEST_F(LoadTest, MissingXlsxAsksForAnotherFile) {
  const String path = WriteXls("chosen.xls");
  g.LastIpicDataFile() = InCompany("gone.xlsx");
  g.HoldIpicButton = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       "The IPIC data input workbook for " + Trim(g.PeriodName.Get(g.PeriodsClosed + 1)) +
                           " was not found.  Please select the file you want to use.\r\n" + InCompany("gone.xlsx"),
                       vbOK);
  dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, path);
  frmIpicData* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Grid().TextRC(8, 1), "0121");
}

// A data input workbook that is a pipe (or a device) is named with why it cannot be read
// and the period it is for; the projection's workbook is named as the prior year's, with
// its period. The load asks for another file.
TEST_F(LoadTest, AWorkbookThatIsAPipeIsNamedWithTheReasonAndItsYear) {
  const String chosen = WriteXls("chosen.xls");
  const String pipe = InCompany("inputs2016.xlsx");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  g.PeriodsClosed = 1;
  g.PeriodName(1) = "12/31/2015";
  g.PeriodName(2) = "12/31/2016";
  g.LastIpicDataFile() = pipe;
  g.HoldIpicButton = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox(TextMatch::Any(),
                       TextMatch::Contains("The IPIC data input workbook for 12/31/2016 could not be read: "), vbOK);
  dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, chosen);
  frmIpicData* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Grid().TextRC(8, 1), "0121");
  ASSERT_GE(dialogs.Shown().size(), 1u);
  const String& told = dialogs.Shown()[0].text;
  EXPECT_NE(told.find(pipe + " is not a regular file"), String::npos) << told;
  EXPECT_NE(told.find("Please select the file you want to use.\r\n" + pipe), String::npos) << told;
  EXPECT_EQ(told.find("Prior Year"), String::npos) << told;
  // The projection from last year's reports names the prior year's workbook.
  g.Use23ForProj = 2;
  const String projection = UnreadWorkbookText(pipe, "Path/File access error: " + pipe + " is not a regular file");
  g.Use23ForProj = 0;
  EXPECT_EQ(projection, "The IPIC reports workbook of the prior year (12/31/2015) could not be read: Path/File access "
                        "error: " + pipe + " is not a regular file.  Please select the file you want to use.\r\n" + pipe);
}

// A remembered workbook named without a folder is the company folder's, read by the grid
// (.xls) or by the spreadsheet-file component (.xlsx), never the file of that name in the
// folder the program runs in; when the company folder has none, it is not found.
TEST_F(LoadTest, ARememberedNameWithoutAFolderIsTheCompanysWorkbook) {
  WriteXls("input.xls");
  WorkbookGrid book;
  book.SetTextRC(8, 1, "0121");
  WriteWorkbook(book, InCompany("input.xlsx"));
  book.SetTextRC(8, 1, "9999");
  for (const char* name : {"input.xls", "input.xlsx", "gone.xlsx"}) WriteWorkbook(book, InProg(name));
  const String chosen = WriteXls("chosen.xls");
  struct Case {
    const char* stored;
    bool found;
  } cases[] = {{"input.xls", true}, {"input.xlsx", true}, {"gone.xlsx", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    g.LastIpicDataFile() = c.stored;
    g.HoldIpicButton = 1;
    g.DISDontAutoLoadOption = 0;
    ScriptedDialogs dialogs;
    if (!c.found) {
      dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Contains(" was not found.  Please select the file"), vbOK);
      dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, chosen);
    }
    frmIpicData* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    EXPECT_EQ(screen->Grid().TextRC(8, 1), "0121");
    Forms::Unload<frmIpicData>();
  }
}

TEST_F(LoadTest, ExcelFormatMessageNoLeavesAnEmptyScreen) {
  WorkbookGrid book;
  book.SetTextRC(1, 1, "T");
  WriteWorkbook(book, InCompany("input.xlsx"));
  g.LastIpicDataFile() = InCompany("input.xlsx");
  g.HoldIpicButton = 1;
  g.XlsMsgBox = 1;
  ScriptedDialogs dialogs;
  dialogs.ExpectMsgBox("Excel .xlsx/.xlsm Information", TextMatch::Contains("Select Yes to continue"), vbNo);
  frmIpicData* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::LeftEmpty);
  EXPECT_EQ(screen->Grid().TextRC(1, 1), "");
  EXPECT_EQ(g.CloseDataScreenOnActivate, 0);
}

TEST_F(LoadTest, Table5EntriesAreAllKept) {
  std::vector<std::pair<std::string, std::string>> table5;
  for (int k = 1; k <= 20; ++k) table5.emplace_back(std::to_string(1000 + k), "Entry " + std::to_string(k));
  WriteCategoryList({"0121"}, table5);
  ReadTable5CategoryNames();
  EXPECT_EQ(g.CodeWidth, 12);
  EXPECT_EQ(g.CategoryLinesPresent, 1);
  ASSERT_GE(g.CategoryCodeLines.UBound(), 20);
  EXPECT_EQ(g.CategoryCodeLines(20), "1020");
  EXPECT_EQ(g.CategoryNameLines(1), "Entry 1");
}

TEST_F(LoadTest, Table5ShortListsAndLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    Integer present, width;
  };
  const std::vector<Case> cases = {
      {"empty", "", 0, 8},
      {"one line", "PPI\r\n", 0, 8},
      {"mixed line ends",
       "PPI\nCOMMCODE____ NAME\r\n0121         Fruit\nTABLE 5 CATEGORIES\r\n1011         Iron\n5\r\nDISCONTINUED\n", 1,
       12},
  };
  for (const Case& c : cases) {
    g.CategoryLinesPresent = 0;
    g.CodeWidth = 0;
    WriteText(InCompany("catname.ppi"), c.text);
    ReadTable5CategoryNames();
    EXPECT_EQ(g.CategoryLinesPresent, c.present) << c.name;
    if (c.present) {
      EXPECT_EQ(g.CategoryCodeLines(1), "1011") << c.name;
      EXPECT_EQ(g.CategoryNameLines(1), "Iron") << c.name;
      EXPECT_EQ(g.CategoryCodeLines(2), "5") << c.name;  // a short line: its code, no name
    }
    EXPECT_EQ(g.CodeWidth, c.width) << c.name;
  }
}

// ---- Copy of an Excel-format workbook -----------------------------------------------------

TEST_F(LoadTest, ExcelFormatCopyFormatsByDecimalsAndMarkers) {
  WorkbookGrid book;
  book.SetNumSheets(2);
  book.SetSheetName(1, "First");
  book.SetSheetName(2, "Data");
  book.SetSheet(2);
  book.SetTextRC(1, 1, "TITLE");
  book.SetTextRC(6, 2, "Pool");
  book.SetNumberRC(8, 1, 12.5);
  book.SetTextRC(9, 1, "0121");
  book.SetNumberRC(8, 2, 3);
  book.SetNumberRC(8, 3, 1500);
  book.SetSelection(9, 3, 9, 3);
  book.SetNumberFormat("0.00");
  book.SetNumberRC(9, 3, 12.25);
  book.SetNumberRC(10, 3, 12.123456);  // general form
  book.SetTextRC(11, 1, "Complements");
  book.SetNumberRC(12, 2, 0.75);
  book.SetNumberRC(13, 1, 12345678901.0);
  book.SetColWidth(3, 20 * 256);
  const String path = InCompany("input.xlsx");
  WriteWorkbook(book, path);

  FakeDataInputScreen screen;
  ASSERT_TRUE(screen.spread.OpenXlsxWorkbook(path));
  CopySpreadColumnWidths(screen.spread, screen.grid);
  ASSERT_FALSE(SpreadHasTooManyRows(screen.spread));
  CopySpreadSheetsToGrid(screen.spread, screen.grid, 2, nullptr);
  WorkbookGrid& grid = screen.grid;
  EXPECT_EQ(grid.NumSheets(), 2);
  EXPECT_EQ(grid.Sheet(), 2);
  EXPECT_EQ(grid.SheetName(2), "Data");
  EXPECT_EQ(grid.TextRC(8, 1), "12");  // a code stored as a number keeps its whole part
  EXPECT_EQ(grid.TextRC(9, 1), "0121");
  EXPECT_EQ(grid.TextRC(8, 3), "1,500");  // whole data numbers "#,###"
  EXPECT_EQ(grid.TextRC(9, 3), "12.25");
  EXPECT_EQ(grid.TextRC(8, 2), "3");    // under "Pool": "#,##0"
  EXPECT_EQ(grid.TextRC(12, 2), ".750000");  // after "Complements": "####.000000"
  EXPECT_EQ(grid.TextRC(13, 1), "12345678901");
  EXPECT_EQ(grid.NumberRC(10, 3), 12.123456);
  EXPECT_GT(grid.ColWidth(3), grid.ColWidth(2));
}

TEST_F(LoadTest, NumberFormatTable) {
  struct Case {
    bool heading;
    Integer places;
    bool sep;
    Long opt371, row, col;
    const char* format;
  };
  const Case cases[] = {
      {true, 0, false, 0, 5, 2, "#,##0"},        {true, 2, false, 0, 5, 2, "#,##0.00"},
      {true, 5, false, 0, 5, 2, ""},             {true, 5, false, 1, 5, 2, "###0.000000"},
      {true, 7, false, 0, 5, 3, "#,##0.00"},     {true, 7, false, 0, 5, 6, "###0.00000"},
      {true, -1, false, 0, 5, 2, ""},            {false, 0, true, 0, 8, 2, "#,###"},
      {false, 0, false, 0, 8, 2, "####"},        {false, 5, false, 0, 5, 1, "###0"},
      {false, 5, false, 0, 9, 3, "#,##0.00"},    {false, 5, false, 0, 9, 5, "###0.00000"},
      {false, 6, false, 0, 9, 2, "###0.00000"},  {false, -1, false, 0, 9, 2, ""},
      {false, -1, false, 1, 9, 2, "###0.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataInputNumberFormat(c.heading, c.places, c.sep, c.opt371, c.row, c.col), c.format)
        << c.heading << " " << c.places << " r" << c.row << " c" << c.col;
}

// A sample company copied from the folder it was made in (its files' title lines name that
// folder), the program started from its own folder. A load only remembers the workbook, in
// the settings in memory: no file of the company is written, the company setup and the IPIC
// settings file stay byte for byte (a settings file that does not name the workbook yet gets
// no title line and no pool number sections from a load), and "IPIC RESULTS NOT SAVED" after a
// run that saves nothing is true. The next write of the settings remembers the workbook.
TEST_F(LoadTest, LoadRemembersTheWorkbookAndChangesNothingElse) {
  namespace fs = std::filesystem;
  const fs::path sample = fs::path(TW_SOURCE_DIR) / "sample-data" / "HarborHardware";
  const std::string setup = ReadFileBytes((sample / "coinfow.dat").string());
  const std::string settings = ReadFileBytes((sample / "ipicinfw.dat").string());
  ASSERT_EQ(settings.rfind("File named C:\\HarborHardware\\ipicinfw.dat containing ", 0), 0u);
  const auto remembering = [&settings](const std::string& workbook) {
    const std::string after = "Use Spread 8 To Write .xls file?:";
    const size_t line = settings.find("\r\n", settings.find(after)) + 2;
    return settings.substr(0, line) + "LAST DATA FILE SAVED:     " + workbook + "\r\n" + settings.substr(line);
  };
  struct Case {
    const char* name;
    std::string held;     // ipicinfw.dat before the load, and after it
    bool chooseAnother;   // the menu's "different file" with other.xlsx chosen, else "Load Last"
    const char* remembered;  // the workbook the settings remember after the load
  };
  const auto NameOfPath = [](const String& path) { return path.substr(path.find_last_of("\\/") + 1); };
  const std::vector<Case> cases = {
      {"the remembered workbook", remembering("IPICDataInput2016.xlsx"), false, "IPICDataInput2016.xlsx"},
      {"the remembered workbook, by another letter case", remembering("ipicdatainput2016.XLSX"), false,
       "ipicdatainput2016.XLSX"},
      {"another workbook", remembering("IPICDataInput2016.xlsx"), true, "other.xlsx"},
      {"a first workbook", settings, false, "IPICDataInput2016.xlsx"},
  };
  for (const Case& c : cases) {
    fs::remove_all(Company());
    fs::copy(sample, Company());
    fs::copy(sample / "IPICDataInput2016.xlsx", fs::path(Company()) / "other.xlsx");
    WriteText(InCompany("ipicinfw.dat"), c.held);
    ResetSharedState();
    g.HoldSysInfoProg = Prog();
    g.HoldSysInfoData = (root_ / "data").string();
    g.ProgramVersion = kProgramVersion;
    UseCompanyFolder(Company());
    ASSERT_TRUE(ReadCompanySetup().ok) << c.name;
    ASSERT_TRUE(GetIpicInfo().ok) << c.name;
    ScriptedDialogs dialogs;
    IpicLoadStepsEnd end;
    if (c.chooseAnother) {
      dialogs.ExpectOpenFile(kDataInputDialogTitle, InCompany("other.xlsx"));
      end = IpicLoadDifferentDataFile(IpicLoadStepsView{});
    } else {
      if (c.held == settings)
        dialogs.ExpectOpenFile(kDataInputDialogTitleNotFound, InCompany("IPICDataInput2016.xlsx"));
      end = IpicLoadLastDataFile(IpicLoadStepsView{});
    }
    EXPECT_EQ(end, IpicLoadStepsEnd::DataScreen) << c.name;
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr) << c.name;
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded) << c.name;
    EXPECT_FALSE(screen->Grid().TextRC(8, 1).empty()) << c.name;
    EXPECT_EQ(Bytes(InCompany("coinfow.dat")), setup) << c.name;
    EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), c.held) << c.name;
    EXPECT_EQ(UCase(NameOfPath(IpicDataFileShown())), UCase(c.remembered)) << c.name;
    screen->Command4_Click();
    EXPECT_EQ(Bytes(InCompany("coinfow.dat")), setup) << c.name;
    EXPECT_EQ(Bytes(InCompany("ipicinfw.dat")), c.held) << c.name;
    Forms::UnloadAll();
    // The next write of the settings remembers it.
    ASSERT_TRUE(WriteIpicInfo().ok) << c.name;
    ASSERT_TRUE(GetIpicInfo().ok) << c.name;
    EXPECT_EQ(UCase(NameOfPath(IpicDataFileShown())), UCase(c.remembered)) << c.name;
  }
}

// ---- Projection -----------------------------------------------------------------------------

TEST_F(LoadTest, LastYearReportsWorkbookName) {
  struct Case {
    const char* name;
    String yearEnd, lastLabel;
    Integer year;
    String title, file;
  };
  const std::vector<Case> cases = {
      {"January label", "DECEMBER", "01/02/2016", 2015, "DEC, 2015", "IPICRpts122015.xlp"},
      {"short month", "DECEMBER", "1/2/2016", 2015, "DEC, 2015", "IPICRpts122015.xlp"},
      {"no month name", "YEAR END", "12/31/2016", 2016, "YEA, 2016", "IPICRpts12016.xlp"},
      {"year outside", "DECEMBER", "12/31/2100", 7, "kept", "IPICRpts120.xlp"},
  };
  for (const Case& c : cases) {
    g.YearEndMonth() = c.yearEnd;
    g.PeriodName.Clear();
    g.PeriodName(4) = c.lastLabel;
    g.PeriodsClosed = 4;
    g.IpicYear = 7;
    g.IpicPeriodTitle = "kept";
    g.LastYearReportsFound = 0;
    LastYearReportsWorkbookName();
    EXPECT_EQ(g.IpicYear, c.year) << c.name;
    EXPECT_EQ(g.IpicPeriodTitle, c.title) << c.name;
    EXPECT_EQ(g.LastIpicDataFile(), g.DiskDriveDefault + c.file) << c.name;
    if (c.year != 7) {
      EXPECT_EQ(g.IpicPeriod, 4) << c.name;
    }
  }
  g.LastYearReportsFound = 1;
  g.IpicReportsFile = "found.xlp";
  LastYearReportsWorkbookName();
  EXPECT_EQ(g.LastIpicDataFile(), "found.xlp");
}

TEST_F(LoadTest, ProjectionImportTakesTheReport23Sheet) {
  std::vector<String> calls;
  SetDataInputSheetImporters([&](ExcelFileGrid&, WorkbookGrid&) { calls.push_back("weighted"); },
                             [&](ExcelFileGrid&, WorkbookGrid&) { calls.push_back("plain"); });
  struct Case {
    const char* sheet;
    bool weight;
    const char* call;
  };
  const Case cases[] = {{"Report 23", true, "weighted"}, {"Report 23 ", false, "plain"}, {"REPORT 23", false, ""}};
  for (const Case& c : cases) {
    calls.clear();
    WorkbookGrid book;
    book.SetSheetName(1, c.sheet);
    book.SetTextRC(7, 3, c.weight ? "WEIGHT" : "FIFO");
    const String path = InCompany("rpts.xlp");
    WriteWorkbook(book, path);
    FakeDataInputScreen screen;
    ASSERT_TRUE(screen.spread.ImportWorkbook(path));
    EXPECT_EQ(ImportProjectionReport23(screen.spread, screen.grid), *c.call != '\0') << c.sheet;
    EXPECT_EQ(calls, *c.call ? std::vector<String>{c.call} : std::vector<String>{}) << c.sheet;
  }
  SetDataInputSheetImporters(nullptr, nullptr);
  EXPECT_FALSE(DataInputSheetImportersRegistered());
}

}  // namespace
}  // namespace tw
