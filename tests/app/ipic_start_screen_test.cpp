// The data input screen's Start on the sample companies, as a user runs it: the workbook
// loaded through the IPIC menu's load button, Start pressed, the calculation run with the
// meter, and the reports window of the run in place of the screen. HarborHardware is the
// PPI company (December 2016), LakesideStores the CPI one with the dual index (January
// 2017); the program folder holds the bundled index files as they are shipped.
// TW_IPIC_START_SHOTS=<folder> keeps screenshots of the screen while the run goes on and of
// the reports after it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "controls/brmeter/meter.h"
#include "core/files/company_setup.h"
#include "core/files/company_stamp.h"
#include "core/files/ipic_info.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicInfo.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/logic/ipic_menu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "platform/basic/dates.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/grid/print_journal.h"
#include "platform/grid/workbook_grid.h"
#include "platform/print/printing.h"
#include "platform/ui/forms.h"
#include "platform/ui/mdi_form.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/kill_test.h"
#include "tests/support/printed_geometry.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Answers every question with its first button and the Open dialog with `file`; notes
// each question's title.
class Answering : public DialogService {
 public:
  String file;
  bool cancel = false;  // the Open dialog is cancelled
  std::vector<std::string> titles;
  std::vector<std::string> boxes;  // title and whole prompt

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    titles.push_back(title + ": " + prompt.substr(0, 80));
    boxes.push_back(title + ": " + prompt);
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    ++fileDialogs;
    return cancel ? FileDialogResult::Cancelled() : FileDialogResult::Chosen(file);
  }

 public:
  int fileDialogs = 0;
};

struct SampleCompany {
  const char* folder;
  const char* workbook;
  Integer runYear;
  int sheets;  // of the reports workbook (Reports 23S, 23 and 24, and their twins)
};

void PrintTo(const SampleCompany& company, std::ostream* out) { *out << company.folder; }

// A printed Report 23S (or 23S-I): its NO. heading and pool numbers start at the column's
// left and each pool's name stands about 18 points from its number, the NO. column as narrow
// as on the small run the reports window test prints, never as wide as the ruler above it.
void ExpectNarrowNumberColumn(const std::string& pdf, const std::string& what) {
  const test_support::PrintedNumberColumn column = test_support::NumberColumnOf(test_support::PdfWords(pdf));
  ASSERT_GT(column.heading, 0) << what << ": no NO. heading";
  EXPECT_NEAR(column.number, column.heading, 1.0) << what;
  EXPECT_GT(column.NumberToName(), 0) << what;
  EXPECT_LT(column.NumberToName(), 30) << what;
}

class IpicStartScreenTest : public ::testing::TestWithParam<SampleCompany> {
 protected:
  void SetUp() override {
    const SampleCompany& company = GetParam();
    prog = data.path() + "/prog";
    fs::create_directories(prog + "/bls");
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company.folder, data.path() + "/" + company.folder);
    const fs::path bls = fs::path(TW_SOURCE_DIR) / "sample-data/bls";
    for (const auto& entry : fs::directory_iterator(bls)) {
      fs::copy_file(entry.path(), prog + "/bls/" + entry.path().filename().string());
    }
    fs::current_path(prog);
    ASSERT_NO_FATAL_FAILURE(ChooseCompany());
    previous = SetDialogService(&dialogs);
    RegisterProgramScreens();
    frame.resize(1400, 900);
    frame.showMaximized();
  }
  void TearDown() override {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetDialogService(previous);
    CloseProblemLog();
    ClearMenuTargets();
    ResetSharedState();
  }

  // The program as started afresh with the sample company chosen: the shared state, the
  // company's setup and IPIC settings read from its folder, the workbook to load.
  void ChooseCompany() {
    const SampleCompany& company = GetParam();
    ResetSharedState();
    g.HoldSysInfoProg = prog;
    g.HoldSysInfoData = data.path();
    g.ProgramVersion = kProgramVersion;
    g.WherePath = g.DiskDriveDefault = data.path() + "/" + company.folder + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "sample";
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(GetIpicInfo().ok);
    g.IpicCheckBox1 = 0;
    g.HoldIpicButton = 2;  // Load Different EXCEL Data Input File
    g.DISDontAutoLoadOption = 2;
    dialogs.file = g.DiskDriveDefault + company.workbook;
  }

  frmIpicData* OpenScreen() {
    frmIpicMenu* menu = ShowIpicMenu();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return nullptr;
    dialogs.titles.clear();  // the menu's own notes on the index files
    menu->Command11_Click();  // Load Different EXCEL Data Input File
    frmIpicData* screen = Forms::Find<frmIpicData>();
    if (screen != nullptr) {
      EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    }
    return screen;
  }

  // The company as shipped (with `change` made to its folder first), the program started
  // afresh on it, and the main menu's IPIC button pressed: the IPIC menu (nullptr when it did
  // not open).
  frmIpicMenu* IpicMenuOfFreshCompany(const std::function<void(const fs::path&)>& change = {}) {
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const fs::path folder = fs::path(data.path()) / GetParam().folder;
    fs::remove_all(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + GetParam().folder, folder);
    if (change) change(folder);
    ChooseCompany();
    frmMAIN* main = HasFatalFailure() ? nullptr : Forms::Show<frmMAIN>();
    EXPECT_NE(main, nullptr);
    if (main == nullptr) return nullptr;
    main->Command20_Click();  // IPIC
    return Forms::Find<frmIpicMenu>();
  }

  void PrintAllSheetsWhole(const std::string& sub, const std::function<void()>& settings);

  testing::TempDir data;
  std::string prog;
  Answering dialogs;
  DialogService* previous = nullptr;
  ScopedFixedClock clock{DateSerial(2024, 2, 20)};
  MDIForm1 frame;
};

TEST_P(IpicStartScreenTest, StartRunsTheCalculationAndOpensTheReportsOfTheRun) {
  const SampleCompany& company = GetParam();
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Command3->isEnabled());
  EXPECT_FALSE(screen->BRMeter1->isVisible());

  // What the screen is like while the calculation runs: the first time the run lets the
  // window repaint, the timer looks at it and tries the close box.
  struct During {
    bool seen = false, running = false, startEnabled = true, exitEnabled = true, meterShown = false;
    bool stillLoaded = false;
  } during;
  QTimer::singleShot(0, screen, [&] {
    if (during.seen) return;
    during.seen = true;
    during.running = screen->Running();
    during.startEnabled = screen->Command3->isEnabled();
    during.exitEnabled = screen->Command4->isEnabled();
    during.meterShown = screen->BRMeter1->isVisible();
    if (const char* shots = std::getenv("TW_IPIC_START_SHOTS")) {
      frame.grab().save(QString::fromStdString(std::string(shots) + "/" + company.folder + "-running.png"));
    }
    screen->close();
    during.stillLoaded = Forms::Find<frmIpicData>() == screen;
  });
  screen->Command3_Click();

  // HarborHardware's 1017, 101704 and 062 have no index in the files: the run names them.
  for (const auto& t : dialogs.titles)
    if (!(std::string(company.folder) == "HarborHardware" && t.rfind("IPIC CATEGORIES LEFT OUT: ", 0) == 0))
      ADD_FAILURE() << "asked: " << t;
  if (std::string(company.folder) == "HarborHardware") {
    EXPECT_EQ(dialogs.titles.size(), 1u);
  }
  EXPECT_EQ(screen->LastStartOutcome(), StartOutcome::ScanDone);
  EXPECT_EQ(screen->LastRoute(), RunRoute::Reports);
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, company.runYear);
  EXPECT_TRUE(g.IpicRunErrors.empty());
  // The meter went to 100 and is put away.
  EXPECT_EQ(screen->BRMeter1->PercentValue(), 100);
  EXPECT_TRUE(screen->BRMeter1->ShowPercent());
  EXPECT_FALSE(screen->BRMeter1->isVisible());
  EXPECT_FALSE(screen->Running());
  // The reports window of the run is open.
  // The reports window of the run has taken the screen's place, and stays in front: the
  // screen's going is not a leaving for the IPIC menu.
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), reports);
  EXPECT_EQ(reports->F1Book1().NumSheets(), company.sheets);
  if (std::string(company.folder) == "HarborHardware") {
    // Report 23 as shipped (no BLS weights): the INDEX CATEGORY TOTAL column stays, since the
    // run left dollars out: every line with dollars shows them priced or says why not, and
    // each pool its priced and left-out dollars.
    WorkbookGrid& book = reports->F1Book1();
    book.SetSheet(2);
    ASSERT_EQ(book.TextRC(7, 5), "TOTAL");
    const String reason = " Dollars left out of the pool index: no index";
    std::map<std::string, std::string> reasons;
    std::map<std::string, double> pools;
    for (Long r = 8; r <= book.LastUsedRow(); ++r) {
      const std::string label = book.TextRC(r, 1);
      const std::string code = book.TextRC(r, 2);
      if (!code.empty() && book.NumberRC(r, 3) != 0) {
        EXPECT_FALSE(book.TextRC(r, 5).empty()) << "row " << r << " " << code;
        if (book.CellTypeRC(r, 5) != GridCellType::kNumber) reasons[code] = book.TextRC(r, 5);
      }
      if (label.rfind("Pool ", 0) == 0) {
        const bool out = label.find("left out") != std::string::npos;
        pools[label.substr(0, 6) + (out ? " out" : " priced")] = book.NumberRC(r, 5);
      }
    }
    EXPECT_EQ(reasons, (std::map<std::string, std::string>{{"1017", reason}, {"101704", reason}, {"062", reason}}));
    EXPECT_EQ(pools["Pool 1 priced"], 242700);
    EXPECT_EQ(pools["Pool 1 out"], 508750);
    EXPECT_EQ(pools["Pool 4 priced"], 58900);
    EXPECT_EQ(pools["Pool 4 out"], 143600);
    EXPECT_EQ(pools.count("Pool 2 out"), 0u);
  }
  if (company.sheets == 6) {
    // Report 23S and its twin 23S-I show the same cells of their totals row: no average of a
    // cumulative index on either.
    WorkbookGrid& book = reports->F1Book1();
    auto shownTotals = [&](Long sheet) {
      book.SetSheet(sheet);
      std::vector<Long> shown;
      for (Long r = 8; r <= book.LastUsedRow(); ++r) {
        if (book.TextRC(r, 2).find("Total/Averages") == String::npos) continue;
        for (Long c = 3; c <= 6; ++c)
          if (!book.TextRC(r, c).empty()) shown.push_back(c);
        break;
      }
      return shown;
    };
    EXPECT_EQ(shownTotals(4), shownTotals(1));
    EXPECT_EQ(shownTotals(1), (std::vector<Long>{3, 6}));
    book.SetSheet(1);
  }
  if (const char* shots = std::getenv("TW_IPIC_START_SHOTS")) {
    frame.grab().save(QString::fromStdString(std::string(shots) + "/" + company.folder + "-reports.png"));
  }
  // While it ran: commands off, the meter shown, the close box refused.
  ASSERT_TRUE(during.seen);
  EXPECT_TRUE(during.running);
  EXPECT_FALSE(during.startEnabled);
  EXPECT_FALSE(during.exitEnabled);
  EXPECT_TRUE(during.meterShown);
  EXPECT_TRUE(during.stillLoaded);
  // The run's host is gone with the run.
  EXPECT_EQ(SetIpicRunHooks(nullptr), nullptr);
}

// What a command prints out; empty when the tool is missing.
std::string ToolOutput(const std::string& command) {
  std::string text;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p) != nullptr) text += buf;
    pclose(p);
  }
  return text;
}

// Runs of blanks made one blank, so that a heading is found whatever the layout's spacing.
std::string OneBlank(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The printed lines of Report 23's note on the sheet's totals (its heading to the line naming
// the GRAND TOTAL) lie on the page inside the margins, below the report's grand total and its
// notes above them; the words of those lines, each as "page <n>: <word> ..." when it does not.
std::vector<std::string> TotalsNoteOutOfPlace(const std::string& pdf, const WorkbookGrid& book, Long sheet,
                                              const std::string& grandTotal) {
  const std::vector<test_support::PrintedWord> words = test_support::PdfWords(pdf);
  const std::vector<test_support::PrintedArea> areas = test_support::PrintedAreas(book, {sheet});
  const auto at = [&](const std::vector<std::string>& run) {
    for (size_t i = 0; i + run.size() <= words.size(); ++i) {
      bool same = true;
      for (size_t k = 0; k < run.size() && same; ++k) same = words[i + k].text == run[k];
      if (same) return i;
    }
    return words.size();
  };
  const size_t total = at({"GRAND", "TOTAL", "INVENTORY", "DOLLARS"});
  const size_t inflation = at({"Inflation", "rates", "are"});
  const size_t heading = at({"These", "rows", "of", "the", "data", "input", "sheet", "are", "totals"});
  const size_t named = at({"GRAND", "TOTAL,", grandTotal + "."});
  if (total == words.size() || inflation == words.size() || heading == words.size() || named == words.size())
    return {"the grand total, the inflation note, the note's heading or its GRAND TOTAL is not printed"};
  std::vector<std::string> out;
  const auto below = [&](size_t lower, size_t upper) {
    return words[lower].page > words[upper].page ||
           (words[lower].page == words[upper].page && words[lower].yMin >= words[upper].yMax);
  };
  if (!below(heading, total) || !below(heading, inflation) || !below(named, heading))
    out.push_back("the note is not below the report's last lines");
  for (size_t i = heading; i < words.size(); ++i) {
    const test_support::PrintedWord& w = words[i];
    if (w.page > words[named].page || (w.page == words[named].page && w.yMin > words[named].yMax)) break;
    if (w.page >= areas.size()) {
      out.push_back("page " + std::to_string(w.page + 1) + ": " + w.text + " on a page the layout lacks");
      continue;
    }
    const test_support::PrintedArea& a = areas[w.page];
    if (w.xMin < a.left - 1 || w.xMax > a.right + 1 || w.yMin < a.top - 1 || w.yMax > a.bottom + 1)
      out.push_back("page " + std::to_string(w.page + 1) + ": " + w.text + " (" + std::to_string(w.xMin) + ".." +
                    std::to_string(w.xMax) + ", " + std::to_string(w.yMin) + ".." + std::to_string(w.yMax) + ")");
  }
  return out;
}

// Report 22 and every report sheet of the run (Report 26 included) printed to PDF files (Print
// Sheet): no page cuts a text short (the printer's own account of what it could not show
// whole), and the page text (pdftotext -layout) holds every heading of the heading rows.
// TW_IPIC_PRINT_SHOTS=<folder> keeps the PDF files there.
TEST_P(IpicStartScreenTest, EveryPrintedReportShowsEveryHeadingWhole) {
  if (ToolOutput("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  const SampleCompany& company = GetParam();
  std::string folder = data.path() + "/pdf";
  if (const char* shots = std::getenv("TW_IPIC_PRINT_SHOTS")) folder = shots;
  fs::create_directories(folder);
  SetPdfPrintFolder(folder);
  g.ReportFilePrefix = String(company.folder) + "-";
  // Report 26 as well: the company's switch and the 5% test that fills it.
  std::ofstream(g.DiskDriveDefault + "ipicinfw.dat", std::ios::app | std::ios::binary)
      << "Report 26 enabled?:                                        Y\r\n"
      << "RUN IPIC POOLING METHOD 5% TEST?:                          Y\r\n";
  ScopedPrintJournal journal;
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  // Report 25 too: a line with a code the PPI category list discontinued in 10/2015 in
  // favour of 101702, which the Start rewrites and lists there.
  const bool ppi = std::string(company.folder) == "HarborHardware";  // the PPI company
  if (ppi) {
    ASSERT_EQ(screen->Grid().TextRC(24, 1), "GRAND TOTAL");
    screen->Grid().SetTextRC(23, 1, "10170205");
    screen->Grid().SetNumberRC(23, 2, 1);
    screen->Grid().SetNumberRC(23, 3, 10000);
    screen->Grid().SetNumberRC(24, 3, 2195800 + 10000);  // the GRAND TOTAL sums the lines still
  }
  // Report 22 after Lookup Category Names: the names run on past the last column of codes.
  screen->Command6_Click();
  screen->PrintSel_Click();  // Report 22
  ASSERT_EQ(journal.Size(), 1u);
  const PrintRecord report22 = journal.Since(0).at(0);
  EXPECT_EQ(report22.error, "");
  EXPECT_TRUE(fs::exists(report22.pdf_file)) << report22.pdf_file;
  for (const String& cut : report22.cut_texts) ADD_FAILURE() << company.folder << " Report 22 cuts " << cut;
  for (const std::string& word :
       test_support::WordsOutsidePrintedArea(report22.pdf_file, screen->Grid(), SheetsToPrint(screen->Grid())))
    ADD_FAILURE() << company.folder << " Report 22 " << word;

  screen->Command3_Click();
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  WorkbookGrid& book = reports->F1Book1();
  bool report25 = false;
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) report25 = report25 || book.SheetName(sheet) == "Report 25";
  EXPECT_EQ(report25, ppi);
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
    const String name = book.SheetName(sheet);
    for (Long s = 1; s <= book.NumSheets(); ++s) book.SetSheetIsSelected(s, s == sheet);
    book.SetSheet(sheet);
    const size_t before = journal.Size();
    reports->Command1_Click();
    const std::vector<PrintRecord> printed = journal.Since(before);
    ASSERT_EQ(printed.size(), 1u) << name;
    EXPECT_EQ(printed[0].error, "") << name;
    ASSERT_TRUE(fs::exists(printed[0].pdf_file)) << name << " " << printed[0].pdf_file;
    for (const String& cut : printed[0].cut_texts) ADD_FAILURE() << company.folder << " " << name << " cuts " << cut;
    for (const std::string& word : test_support::WordsOutsidePrintedArea(printed[0].pdf_file, book, {sheet}))
      ADD_FAILURE() << company.folder << " " << name << " " << word;
    // The sheet's GRAND TOTAL, taken as the total of its lines, is named below Report 23's notes.
    if (RTrim(name) == "Report 23" || RTrim(name) == "Report 23-I") {
      const std::string grandTotal = ppi ? "$2,205,800.00" : "$4,245,700.00";  // the sheets' GRAND TOTAL cells
      for (const std::string& word : TotalsNoteOutOfPlace(printed[0].pdf_file, book, sheet, grandTotal))
        ADD_FAILURE() << company.folder << " " << name << " " << word;
    }
    if (name == "Report 23S" || name == "Report 23S-I") ExpectNarrowNumberColumn(printed[0].pdf_file, company.folder + (" " + name));
    const std::string text = OneBlank(ToolOutput("pdftotext -layout '" + printed[0].pdf_file + "' -"));
    for (Long r = 4; r <= 7; ++r) {
      for (Long c = 1; c <= book.LastCol(); ++c) {
        const std::string heading = OneBlank(Trim(book.TextRC(r, c)));
        if (heading.empty() || heading.find_first_not_of("-=_ ") == std::string::npos) continue;
        EXPECT_NE(text.find(heading), std::string::npos)
            << company.folder << " " << name << " row " << r << " col " << c << ": \"" << heading << "\"";
      }
    }
  }

  ResetPrinterChoice();
}

// Runs the calculation with `settings` made on the data input screen, then "Print all
// Sheets" on a run without Reports 25 and 26 (the pass that lays every report sheet out
// again): every sheet a job of its own, each as whole as by Print Sheet, the texts of the
// last column within the printed cells.
void IpicStartScreenTest::PrintAllSheetsWhole(const std::string& sub, const std::function<void()>& settings) {
  const SampleCompany& company = GetParam();
  const std::string folder = data.path() + "/" + sub;
  fs::create_directories(folder);
  SetPdfPrintFolder(folder);
  g.ReportFilePrefix = String(company.folder) + "-";
  ScopedPrintJournal journal;
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  settings();
  screen->Command3_Click();
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  WorkbookGrid& book = reports->F1Book1();
  if (sub == "pdf-all") {
    ASSERT_EQ(book.NumSheets(), company.sheets);
  }
  const size_t before = journal.Size();
  reports->Command4_Click();
  const std::vector<PrintRecord> all = journal.Since(before);
  ASSERT_EQ(all.size(), static_cast<size_t>(book.NumSheets()));
  for (size_t i = 0; i < all.size(); ++i) {
    const Long sheet = static_cast<Long>(i + 1);
    const String name = book.SheetName(sheet);
    EXPECT_EQ(all[i].error, "") << name;
    ASSERT_TRUE(fs::exists(all[i].pdf_file)) << name << " " << all[i].pdf_file;
    for (const String& cut : all[i].cut_texts) ADD_FAILURE() << company.folder << " " << sub << " " << name << " cuts " << cut;
    for (const std::string& word : test_support::WordsOutsidePrintedArea(all[i].pdf_file, book, {sheet}))
      ADD_FAILURE() << company.folder << " " << sub << " " << name << " " << word;
    for (const std::string& pair : test_support::OverlappingWords(all[i].pdf_file))
      ADD_FAILURE() << company.folder << " " << sub << " " << name << " " << pair;
    if (name == "Report 23S" || name == "Report 23S-I")
      ExpectNarrowNumberColumn(all[i].pdf_file, company.folder + (" " + sub + " " + name));
  }
  if (const char* keep = std::getenv("TW_IPIC_PRINT_SHOTS")) {
    for (const PrintRecord& printed : all)
      fs::copy_file(printed.pdf_file, fs::path(keep) / (sub + "-" + fs::path(printed.pdf_file).filename().string()),
                    fs::copy_options::overwrite_existing);
  }
  ResetPrinterChoice();
}

TEST_P(IpicStartScreenTest, PrintAllSheetsPrintsEveryPageWhole) {
  if (ToolOutput("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  PrintAllSheetsWhole("pdf-all", [] {});
}

// The 10% layout with substitution and the 10% test on each pool's own dollars lists the
// whole category tree, its longest names among them, the reasons of left-out lines beside
// their references and the notes of remaining-items lines; at the 80% factor times the
// cumulative index Report 23S carries its block of indexes beside the pool names: every
// page is as whole, no word printed over another.
TEST_P(IpicStartScreenTest, PrintAllSheetsOfATenPercentRunPrintsEveryPageWhole) {
  if (ToolOutput("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext is not installed";
  PrintAllSheetsWhole("pdf-ten", [] {
    for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1;
    g.BlsWeightsPoolTotal() = 1;
    g.IncludePpiMissingIndexes() = 1;
    g.InflationFactorPercent() = "80%";
    g.Multiply80PercentCumulative() = 1;
  });
}

// "Save IPIC Reports as Excel File" writes the figures of every report sheet as numbers
// (the percentages of Report 23 and 23-I, the line and pool numbers among them; for
// HarborHardware, run with the 10% method, the BLS weights of Reports 23 and 24), as the
// workbook saved after the run does: read back with openpyxl, no cell of a data row holds a
// number as text.
TEST_P(IpicStartScreenTest, SavedWorkbookHoldsNumbersAsNumbers) {
  if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openpyxl";
  const SampleCompany& company = GetParam();
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  if (std::string(company.folder) == "HarborHardware") {
    for (long i = 0; i <= g.TenPercentPools.UBound(); ++i) g.TenPercentPools(i) = 1;
    g.BlsWeightsPoolTotal() = 1;
  }
  screen->Command3_Click();
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  const String target = data.path() + "/IPICReports.xlsx";
  dialogs.file = target;
  reports->SaveasExcelFile_Click();
  ASSERT_TRUE(fs::exists(target));
  // A number written as text: digits with separators, a sign, a decimal point or a percent
  // sign. The category codes of Reports 23 and 24 (column B: "101704", "SEFA01") are codes,
  // and so are Report 23's line references (column H of the 10% layout: "12").
  const std::string script = R"(import openpyxl, re, sys
wb = openpyxl.load_workbook(sys.argv[1])
number = re.compile(r'^\s*-?([1-9][0-9,]*|0)?(\.[0-9]+)?%?\s*$')
for ws in wb:
    for row in ws.iter_rows(min_row=8):
        for c in row:
            v = c.value
            detail = ws.title.rstrip() in ('Report 23', 'Report 23-I', 'Report 24', 'Report 24-I')
            code = detail and (c.column == 2 or (c.column == 8 and ws.title.startswith('Report 23') and ws.max_column >= 11))
            if isinstance(v, str) and not code and re.search(r'[0-9]', v) and number.match(v):
                print(ws.title, c.coordinate, repr(v))
print('sheets', len(wb.sheetnames))
)";
  const std::string scriptFile = data.path() + "/text_figures.py";
  std::ofstream(scriptFile) << script;
  const std::string out = test_support::RunCommand("/usr/bin/python3 '" + scriptFile + "' '" + target + "' 2>&1");
  EXPECT_EQ(out, "sheets " + std::to_string(Forms::Find<frmIpicRpts>()->F1Book1().NumSheets()) + "\n")
      << company.folder << "\n" << out;
  // The screen still shows what it showed.
  WorkbookGrid& book = reports->F1Book1();
  book.SetSheet(2);
  bool percent = false;
  for (Long r = 8; r <= book.LastUsedRow() && !percent; ++r)
    for (Long c = 3; c <= book.LastCol() && !percent; ++c) percent = book.TextRC(r, c).find('%') != String::npos;
  EXPECT_TRUE(percent) << company.folder << " " << book.SheetName(2);
  if (const char* keep = std::getenv("TW_IPIC_SAVED_WORKBOOK")) fs::copy_file(target, keep, fs::copy_options::overwrite_existing);
}

// A figure of a report sheet: where it stands and the text the window shows.
struct ShownFigure {
  Long sheet, row, col;
  std::string text;
};

// Every number of the book's sheets from row 8 on, as the window shows it.
std::vector<ShownFigure> ShownFigures(WorkbookGrid& book) {
  std::vector<ShownFigure> figures;
  for (Long s = 1; s <= book.NumSheets(); ++s) {
    book.SetSheet(s);
    for (Long r = 8; r <= book.LastUsedRow(); ++r)
      for (Long c = 1; c <= book.LastCol(); ++c)
        if (book.CellTypeRC(r, c) == GridCellType::kNumber) figures.push_back({s, r, c, book.TextRC(r, c)});
  }
  return figures;
}

// The reports workbook the run saved, opened for viewing from the IPIC menu, shows every
// figure as the run showed it: each index with its six decimals (LakesideStores' pool 1
// 0.984960, never 0.98496), each BLS index with its three; as shipped (the 100% factor)
// and with the 80% factor times the cumulative index, whose block of indexes stands where
// the plain layout has its LIFO dollars (never an index shown as "1", nor a LIFO dollar
// figure without its separators).
TEST_P(IpicStartScreenTest, SavedReportsViewedShowEveryFigureAsTheRunShowedIt) {
  const SampleCompany& company = GetParam();
  const String workbook = dialogs.file;
  for (const bool eighty : {false, true}) {
    SCOPED_TRACE(eighty ? "80% times the cumulative index" : "as shipped");
    dialogs.file = workbook;
    frmIpicData* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    if (eighty) {
      g.InflationFactorPercent() = "80%";
      g.Multiply80PercentCumulative() = 1;
    }
    screen->Command3_Click();
    frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
    ASSERT_NE(reports, nullptr);
    const std::vector<ShownFigure> run = ShownFigures(reports->F1Book1());
    ASSERT_GT(run.size(), 50u);
    std::vector<std::string> sheetNames;
    for (Long s = 1; s <= reports->F1Book1().NumSheets(); ++s) sheetNames.push_back(reports->F1Book1().SheetName(s));
    if (eighty) {
      reports->F1Book1().SetSheet(1);
      ASSERT_EQ(OneBlank(reports->F1Book1().TextRC(7, 11)), "EXPENSE ");  // the block's layout
    }
    reports->Command2_Click();  // Exit
    ASSERT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
    std::vector<std::string> saved;
    for (const auto& entry : fs::directory_iterator(g.DiskDriveDefault))
      if (entry.path().filename().string().rfind("IPICRpts", 0) == 0) saved.push_back(entry.path().string());
    ASSERT_EQ(saved.size(), 1u);
    dialogs.file = saved.front();
    OpenIpicReportsForViewing();
    reports = Forms::Find<frmIpicRpts>();
    ASSERT_NE(reports, nullptr);
    WorkbookGrid& book = reports->F1Book1();
    ASSERT_EQ(book.NumSheets(), static_cast<Long>(sheetNames.size()));
    for (Long s = 1; s <= book.NumSheets(); ++s) EXPECT_EQ(book.SheetName(s), sheetNames[static_cast<size_t>(s - 1)]);
    for (const ShownFigure& f : run) {
      book.SetSheet(f.sheet);
      EXPECT_EQ(book.TextRC(f.row, f.col), f.text)
          << company.folder << " " << sheetNames[static_cast<size_t>(f.sheet - 1)] << " row " << f.row << " column "
          << f.col;
    }
    if (std::string(company.folder) == "LakesideStores" && !eighty) {
      book.SetSheet(1);
      EXPECT_EQ(book.TextRC(8, 6), "0.984960");
      book.SetSheet(3);
      EXPECT_EQ(book.TextRC(9, 3), "239.922");
    }
    reports->Command2_Click();
  }
}

using IpicStartScreenStops = IpicStartScreenTest;

TEST_P(IpicStartScreenStops, ARunWithoutItsIndexFileGoesBackToTheIpicMenu) {
  fs::remove(prog + "/bls/indx2016.ppi");
  fs::remove(prog + "/bls/indx2015.ppi");
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  screen->Command3_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  ASSERT_EQ(dialogs.titles.size(), 1u);  // the run said why it stopped
  EXPECT_EQ(dialogs.titles[0].rfind("MISSING INDEX FILE: The indx2016.ppi index file cannot be found in ", 0), 0u);
  ASSERT_NE(Forms::Find<frmIpicMenu>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmIpicMenu>());
  EXPECT_EQ(SetIpicRunHooks(nullptr), nullptr);
}

// Every filled cell of the data sheet shown, as its entry, by its place ("R23C1").
std::map<std::string, std::string> SheetEntries(WorkbookGrid& grid) {
  std::map<std::string, std::string> cells;
  for (Long r = 1; r <= grid.LastUsedRow(); ++r)
    for (Long c = 1; c <= grid.LastUsedCol(); ++c)
      if (const String entry = grid.EntryRC(r, c); !entry.empty())
        cells["R" + std::to_string(r) + "C" + std::to_string(c)] = entry;
  return cells;
}

// What a Start stopped on lines the user is to correct leaves: the screen open and in front
// of nothing new, with the sheet as typed, the company's files as they were, the screen's
// commands back and the run's host gone.
void ExpectSheetLeftToCorrect(frmIpicData* screen, WorkbookGrid& grid, const Form* inFront, Integer runYear,
                              const std::map<std::string, std::string>& typed, const fs::path& folder,
                              const std::map<String, std::string>& filesBefore) {
  ASSERT_EQ(Forms::Find<frmIpicData>(), screen);
  EXPECT_EQ(screen->LastRoute(), RunRoute::DataScreen);
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), inFront);  // no other window brought forward
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  EXPECT_EQ(g.IpicYear, runYear);
  EXPECT_EQ(SheetEntries(grid), typed);
  EXPECT_EQ(test_support::FolderSnapshot(folder), filesBefore);
  EXPECT_FALSE(screen->Running());
  EXPECT_TRUE(screen->Command3->isEnabled());
  EXPECT_TRUE(screen->Command4->isEnabled());
  EXPECT_FALSE(screen->BRMeter1->isVisible());
  EXPECT_EQ(SetIpicRunHooks(nullptr), nullptr);
}

// A line with dollars under a code the category list lacks (105499 typed on row 23, pool 2,
// $38,000, the GRAND TOTAL typed to match) stops the run: its message names the line, the
// screen stays open with the sheet as typed and nothing of the company is written. The code
// corrected there, Start runs to the reports with the figures of the shipped sheet.
TEST_P(IpicStartScreenStops, ARunStoppedOnAnUnlistedCodeLeavesTheSheetToCorrect) {
  const fs::path folder = fs::path(data.path()) / GetParam().folder;
  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& grid = screen->Grid();
  ASSERT_EQ(grid.TextRC(24, 1), "GRAND TOTAL");
  for (Long c = 1; c <= 3; ++c) ASSERT_EQ(grid.EntryRC(23, c), "") << "column " << c;
  // The PPI codes typed in the list's form, so that the Start has none to rewrite.
  ASSERT_EQ(grid.EntryRC(18, 1), "62");
  ASSERT_EQ(grid.EntryRC(19, 1), "62301");
  grid.SetTextRC(18, 1, "062");
  grid.SetTextRC(19, 1, "062301");
  // Window events of the opening handled, as before a user's click.
  QCoreApplication::processEvents();
  const Form* inFront = Forms::ActiveForm();
  const auto shipped = SheetEntries(grid);
  grid.SetTextRC(23, 1, "105499");
  grid.SetNumberRC(23, 2, 2);
  grid.SetNumberRC(23, 3, 38000);
  grid.SetNumberRC(24, 3, 2195800 + 38000);
  const auto typed = SheetEntries(grid);
  const auto filesBefore = test_support::FolderSnapshot(folder);

  screen->Command3_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(dialogs.titles.size(), 1u);
  EXPECT_EQ(dialogs.titles[0].rfind("CATEGORY CODES NOT IN THE LIST: ", 0), 0u) << dialogs.titles[0];
  EXPECT_EQ(screen->LastStartOutcome(), StartOutcome::ScanDone);
  ExpectSheetLeftToCorrect(screen, grid, inFront, GetParam().runYear, typed, folder, filesBefore);
  ASSERT_FALSE(HasFatalFailure());

  // The line corrected on the screen: the run goes through as on the shipped sheet.
  grid.ClearCells(23, 1, 23, 3, kClearValues);
  grid.SetNumberRC(24, 3, 2195800);
  ASSERT_EQ(SheetEntries(grid), shipped);
  dialogs.titles.clear();
  screen->Command3_Click();
  for (const auto& t : dialogs.titles)
    if (t.rfind("IPIC CATEGORIES LEFT OUT: ", 0) != 0) ADD_FAILURE() << "asked: " << t;
  EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  WorkbookGrid& book = reports->F1Book1();
  book.SetSheet(2);
  std::map<std::string, double> pools;
  for (Long r = 8; r <= book.LastUsedRow(); ++r) {
    const std::string label = book.TextRC(r, 1);
    if (label.rfind("Pool ", 0) == 0)
      pools[label.substr(0, 6) + (label.find("left out") != std::string::npos ? " out" : " priced")] = book.NumberRC(r, 5);
  }
  EXPECT_EQ(pools["Pool 1 priced"], 242700);
  EXPECT_EQ(pools["Pool 1 out"], 508750);
  EXPECT_EQ(pools["Pool 4 priced"], 58900);
  EXPECT_EQ(pools["Pool 4 out"], 143600);
}

// What a Start that ran to the reports showed: the titles of the messages on the way and
// every figure of the reports window, each with its sheet and place.
struct ShownRun {
  std::vector<std::string> titles;
  std::vector<std::string> figures;
};
ShownRun ShownRunOf(const std::vector<std::string>& titles, WorkbookGrid& book) {
  ShownRun shown{titles, {}};
  for (const ShownFigure& f : ShownFigures(book))
    shown.figures.push_back(book.SheetName(f.sheet) + " R" + std::to_string(f.row) + "C" + std::to_string(f.col) +
                            " " + f.text);
  return shown;
}

// With the 10% method on (the company's settings file), FIFO dollars on the 1061 line of
// pool 3 whose one detailed line, 106101 typed on row 23, is marked "*" (not present) are an
// inconsistent entry. Yes to "return to the IPIC Data Input screen" does so: the screen stays
// open with the sheet as typed and nothing of the company is written. The mark corrected to
// "#" (present) there, Start runs to the reports with the messages and figures of a first run
// of the corrected sheet, the company's files and the program's state fresh.
TEST_P(IpicStartScreenStops, AnInconsistentPresenceEntryAnsweredYesLeavesTheSheetToCorrect) {
  const fs::path folder = fs::path(data.path()) / GetParam().folder;
  const fs::path settingsFile = folder / "ipicinfw.dat";
  std::string settings = test_support::RawFileBytes(settingsFile);
  const std::string key = "BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):";
  const std::size_t at = settings.find(key);
  ASSERT_NE(at, std::string::npos);
  const std::size_t off = settings.find("OFF\r\n", at);
  ASSERT_NE(off, std::string::npos);
  settings.replace(off, 3, "ON");
  test_support::WriteTextFile(settingsFile, settings);
  ASSERT_NO_FATAL_FAILURE(ChooseCompany());
  ASSERT_EQ(g.TenPercentPools(0), 1);
  const auto company = test_support::FolderSnapshot(folder);

  // The sheet as a user makes it: the 1061 line as shipped, the 106101 line typed below; the
  // PPI codes in the list's form, so that the Start has none to rewrite.
  const auto typeSheet = [](WorkbookGrid& grid, const char* mark) {
    ASSERT_EQ(grid.EntryRC(17, 1), "1061");
    ASSERT_EQ(grid.EntryRC(17, 2), "3");
    ASSERT_EQ(grid.TextRC(24, 1), "GRAND TOTAL");
    grid.SetTextRC(18, 1, "062");
    grid.SetTextRC(19, 1, "062301");
    grid.SetTextRC(23, 1, "106101");
    grid.SetNumberRC(23, 2, 3);
    grid.SetTextRC(23, 3, mark);
    QCoreApplication::processEvents();  // the window's events handled, as before a user's click
  };
  const auto shownAfterStart = [&](frmIpicData* screen) -> ShownRun {
    dialogs.titles.clear();
    screen->Command3_Click();
    frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
    EXPECT_NE(reports, nullptr);
    if (reports == nullptr) return {};
    EXPECT_EQ(g.IpicStatus, IpicRunNoEarlyEnd);
    return ShownRunOf(dialogs.titles, reports->F1Book1());
  };

  frmIpicData* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  WorkbookGrid& grid = screen->Grid();
  ASSERT_NO_FATAL_FAILURE(typeSheet(grid, "*"));
  const Form* inFront = Forms::ActiveForm();
  const auto typed = SheetEntries(grid);
  const String indexMonth = g.IndexMonth(), priorIndexMonth = g.PriorYearIndexMonth();
  const Integer poolCount = g.PoolCount, automatic = g.AutoPoolNumbers(), costComps = g.CostComplementsRequired();
  const auto filesBefore = test_support::FolderSnapshot(folder);

  screen->Command3_Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(dialogs.titles.size(), 1u);
  EXPECT_EQ(dialogs.titles[0].rfind("INCONSISTENT DATA ENTRY FOR CATEGORY 1061: ", 0), 0u) << dialogs.titles[0];
  ExpectSheetLeftToCorrect(screen, grid, inFront, GetParam().runYear, typed, folder, filesBefore);
  ASSERT_FALSE(HasFatalFailure());
  // The settings the run changed for itself are put back.
  EXPECT_EQ(g.IndexMonth(), indexMonth);
  EXPECT_EQ(g.PriorYearIndexMonth(), priorIndexMonth);
  EXPECT_EQ(g.PoolCount, poolCount);
  EXPECT_EQ(g.AutoPoolNumbers(), automatic);
  EXPECT_EQ(g.CostComplementsRequired(), costComps);

  // The mark corrected on the screen: the run goes through.
  grid.SetTextRC(23, 3, "#");
  const ShownRun corrected = shownAfterStart(screen);
  for (const std::string& t : corrected.titles)
    EXPECT_EQ(t.rfind("INCONSISTENT DATA ENTRY", 0), std::string::npos) << t;
  ASSERT_GT(corrected.figures.size(), 50u);

  // A first run of the corrected sheet: the program started afresh on the company's files as
  // they were before the stopped run.
  Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  test_support::RestoreFolder(folder, company);
  ASSERT_NO_FATAL_FAILURE(ChooseCompany());
  screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_NO_FATAL_FAILURE(typeSheet(screen->Grid(), "#"));
  const ShownRun first = shownAfterStart(screen);
  EXPECT_EQ(corrected.titles, first.titles);
  EXPECT_EQ(corrected.figures, first.figures);
}

using IpicStartScreenRoad = IpicStartScreenTest;

// The IPIC road as a user takes it: "Load Different EXCEL Data Input File" opens the chosen
// workbook in the data input screen, in front, and the menu and the company's settings file
// remember it; Start, then Exit from the reports lands on the IPIC menu; the projection from
// the year's Report 23 opens in front; "Load Last" loads the remembered workbook without
// asking for it.
TEST_P(IpicStartScreenRoad, EachLoadButtonOpensItsWorkbookInFrontAndExitLandsOnTheMenu) {
  frmIpicMenu* menu = ShowIpicMenu();
  ASSERT_NE(menu, nullptr);
  menu->Command11_Click();
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(Forms::ActiveForm(), screen);
  // A workbook of the company folder is stored by its name, so that a copy of the folder loads its own.
  EXPECT_EQ(menu->Text1->text().toStdString(), dialogs.file);

  screen->Command3_Click();  // Start
  frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
  ASSERT_NE(reports, nullptr);
  reports->Command2_Click();  // Exit
  EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
  EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmIpicMenu>());
  // The run's save of the settings file names the workbook loaded.
  std::ifstream settings(g.DiskDriveDefault + "ipicinfw.dat");
  const std::string saved((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(saved.find(std::string("LAST DATA FILE SAVED:     ") + GetParam().workbook + "\r\n"), std::string::npos)
      << saved;

  // The run's reports workbook stands in for last year's, the source of the projection.
  const std::string year = std::to_string(GetParam().runYear);
  const std::string lastYear = std::to_string(GetParam().runYear - 1);
  ASSERT_TRUE(fs::exists(g.DiskDriveDefault + "IPICRpts12" + year + ".xlp"));
  fs::copy_file(g.DiskDriveDefault + "IPICRpts12" + year + ".xlp", g.DiskDriveDefault + "IPICRpts12" + lastYear + ".xlp",
                fs::copy_options::overwrite_existing);
  menu = ShowIpicMenu();  // the main menu's IPIC button again
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->Command13->isHidden()) << g.IpicReportsFile;
  menu->Command13_Click();  // the projection from the year's Report 23
  screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(Forms::ActiveForm(), screen);
  screen->Command4_Click();  // Exit
  EXPECT_EQ(Forms::ActiveForm(), Forms::Find<frmIpicMenu>());

  const int asked = dialogs.fileDialogs;
  menu->Command1_Click();  // Load Last EXCEL Data Input File
  screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(dialogs.fileDialogs, asked);  // nothing asked
  EXPECT_EQ(g.LastIpicDataFile(), GetParam().workbook);  // as the settings file names it
  EXPECT_EQ(Forms::ActiveForm(), screen);
}

// Load Last on a company with no data input file remembered asks for one; every later Load
// Last loads the file remembered then, without asking. Cancel in a load's Open dialog lands
// on the IPIC menu, and Load Last still loads the remembered file afterwards.
TEST_P(IpicStartScreenRoad, LoadLastAsksOnlyWhileNoFileIsRememberedAndCancelLandsOnTheIpicMenu) {
  // The road a user takes: the main menu, its IPIC button.
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(g.DISDontAutoLoadOption, 0);
  ASSERT_EQ(g.LastIpicDataFile(), "");
  menu->Command1_Click();  // Load Last EXCEL Data Input File
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(dialogs.fileDialogs, 1);  // none remembered: asked
  screen->Command4_Click();           // Exit
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    menu->Command1_Click();
    screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    EXPECT_EQ(dialogs.fileDialogs, 1);  // the remembered file, nothing asked
    EXPECT_EQ(g.LastIpicDataFile(), dialogs.file);  // as chosen: no settings write since
    screen->Command4_Click();
  }

  struct Cancel {
    const char* button;
    void (frmIpicMenu::*press)();
  };
  for (const Cancel& c : {Cancel{"Load Different EXCEL Data Input File", &frmIpicMenu::Command11_Click},
                          Cancel{"Load a Different Report 23", &frmIpicMenu::Command12_Click}}) {
    SCOPED_TRACE(c.button);
    dialogs.cancel = true;
    const int asked = dialogs.fileDialogs;
    (menu->*c.press)();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialogs.cancel = false;
    EXPECT_EQ(dialogs.fileDialogs, asked + 1);
    EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
    menu = Forms::Find<frmIpicMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(Forms::ActiveForm(), menu);
    // The main window names the screen in front, not the data input screen that closed.
    EXPECT_EQ(MainWindowCaption(), IpicMenuMainCaption());
  }
  const int asked = dialogs.fileDialogs;
  menu->Command1_Click();
  screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(dialogs.fileDialogs, asked);
}

// A workbook loaded and not yet named by a write of the settings file stays remembered through
// the IPIC settings screen, which reads the settings file again as it opens: left without a
// save, Load Last loads it without asking; saved, the settings file names it.
TEST_P(IpicStartScreenRoad, TheSettingsScreenKeepsTheWorkbookALoadRemembers) {
  struct Leaving {
    const char* name;
    void (frmIpicInfo::*press)();
    bool written;  // the settings file names the workbook after it
  };
  for (const Leaving& leaving : {Leaving{"Exit and Don't Save Settings", &frmIpicInfo::Command2_Click, false},
                                 Leaving{"Save Settings", &frmIpicInfo::Command1_Click, true}}) {
    SCOPED_TRACE(leaving.name);
    frmIpicMenu* menu = IpicMenuOfFreshCompany();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(g.LastIpicDataFile(), "");
    const std::string settingsFile = g.DiskDriveDefault + "ipicinfw.dat";
    menu->Command11_Click();  // Load Different EXCEL Data Input File
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    screen->Command4_Click();  // Exit
    ASSERT_EQ(test_support::RawFileBytes(settingsFile).find("LAST DATA FILE SAVED"), std::string::npos);

    menu->Command3_Click();  // IPIC METHODS SETTINGS
    frmIpicInfo* settings = Forms::Find<frmIpicInfo>();
    ASSERT_NE(settings, nullptr);
    (settings->*leaving.press)();
    ASSERT_EQ(Forms::Find<frmIpicInfo>(), nullptr);
    const std::string saved = test_support::RawFileBytes(settingsFile);
    EXPECT_EQ(saved.find(std::string("LAST DATA FILE SAVED:     ") + GetParam().workbook + "\r\n") != std::string::npos,
              leaving.written)
        << saved;

    const int asked = dialogs.fileDialogs;
    menu = Forms::Find<frmIpicMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Command1_Click();  // Load Last EXCEL Data Input File
    screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    EXPECT_EQ(dialogs.fileDialogs, asked);  // nothing asked
    EXPECT_EQ(g.LastIpicDataFile(), dialogs.file);
  }
}

// Cancel in Load Last's Open dialog, on a company with no data input file remembered,
// remembers nothing: no settings file line, no name on the IPIC menu or the main menu, and
// the next Load Last asks again.
TEST_P(IpicStartScreenRoad, CancelledLoadLastRemembersNoWorkbook) {
  frmMAIN* main = Forms::Show<frmMAIN>();
  ASSERT_NE(main, nullptr);
  main->Command20_Click();
  frmIpicMenu* menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(g.LastIpicDataFile(), "");
  const std::string settings = g.DiskDriveDefault + "ipicinfw.dat";
  dialogs.cancel = true;
  menu->Command1_Click();  // Load Last EXCEL Data Input File
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dialogs.cancel = false;
  EXPECT_EQ(dialogs.fileDialogs, 1);
  EXPECT_EQ(Forms::Find<frmIpicData>(), nullptr);
  EXPECT_EQ(g.LastIpicDataFile(), "");
  menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Text1->text().toStdString().find(".xlsx"), std::string::npos) << menu->Text1->text().toStdString();
  menu->Command6_Click();  // RETURN TO MAIN MENU
  std::ifstream in(settings);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved.find("LAST DATA FILE SAVED"), std::string::npos) << saved;
  EXPECT_EQ(saved.find(".xlsx"), std::string::npos) << saved;
  EXPECT_EQ(main->Label7->text().toStdString().find(".xlsx"), std::string::npos) << main->Label7->text().toStdString();

  main->Command20_Click();
  menu = Forms::Find<frmIpicMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Command1_Click();
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
  EXPECT_EQ(dialogs.fileDialogs, 2);  // asked again
}


// The line of the setup that names the period's inputs file.
std::string SetupInputsLine(const fs::path& folder) {
  const std::string setup = test_support::RawFileBytes(folder / "coinfow.dat");
  const std::string key = "LAST CURRENT DATA FILE SAVED:";
  const std::size_t at = setup.find(key);
  if (at == std::string::npos) return "(no line)";
  return std::string(Trim(setup.substr(at + key.size(), setup.find("\r\n", at) - at - key.size())));
}

// Every reports sheet's line naming the IPIC data file the run used.
std::vector<std::string> DataFileUsedLines(WorkbookGrid& book) {
  std::vector<std::string> lines;
  const Long shown = book.Sheet();
  for (Long sheet = 1; sheet <= book.NumSheets(); ++sheet) {
    book.SetSheet(sheet);
    for (Long r = 1; r <= book.LastUsedRow(); ++r)
      for (Long c = 1; c <= std::min<Long>(book.LastUsedCol(), 3); ++c)
        if (const String text = book.TextRC(r, c); text.rfind("IPIC data file used", 0) == 0) lines.push_back(text);
  }
  book.SetSheet(shown);
  return lines;
}

// The Start calculates the sheet on the screen and saves its figures in the inputs file named
// after the workbook loaded (IPICDataInput2016.prn), which the setup then names, and every
// report names that workbook as the data file used; whatever read the settings file again
// since the load (the main menu visited) changes none of it. A settings file or a company file
// another program changed since the screen loaded refuses the Start before anything is asked
// or calculated, naming the file, and nothing is written: not the other program's settings
// read under the sheet (the workbook it names, its 10% total), nor a refused 10% total taken
// from the box. The IPIC menu's return after a refused Start does not name the Start as a
// change of the company.
TEST_P(IpicStartScreenRoad, TheStartRunsTheSheetOnTheScreenOrRefusesNamingWhatChangedOnDisk) {
  enum class Road { Nothing, MainMenuVisited, SettingsSavedAgain, SettingsNameAnotherWorkbook, TenPercentTotalRefused,
                    CompanyChanged };
  struct Case {
    const char* name;
    Road road;
    const char* refusedOver;  // the file the Start's refusal names; "" the run goes through
  };
  const Case cases[] = {
      {"nothing changed", Road::Nothing, ""},
      {"the main menu visited", Road::MainMenuVisited, ""},
      {"the settings saved unchanged by another program", Road::SettingsSavedAgain, "ipicinfw.dat"},
      {"the settings naming another workbook", Road::SettingsNameAnotherWorkbook, "ipicinfw.dat"},
      {"a 10% total refused", Road::TenPercentTotalRefused, "ipicinfw.dat"},
      {"the company changed by another program", Road::CompanyChanged, "coinfow.dat"},
  };
  const fs::path folder = fs::path(data.path()) / GetParam().folder;
  const std::string workbook = GetParam().workbook;
  const std::string prn = "IPICDataInput2016.prn";
  std::string handedOver;  // the inputs file of the first run
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmIpicMenu* menu = IpicMenuOfFreshCompany([&c](const fs::path& company) {
      if (c.road != Road::TenPercentTotalRefused) return;
      // The 10% method on, measured on a total inventory of 5,000,000.
      std::string settings = test_support::RawFileBytes(company / "ipicinfw.dat");
      for (const auto& [key, value] :
           {std::pair<std::string, std::string>{"BLS WEIGHTS OPTION(ON/OFF OR POOL NO.S TO USE FOR):", "ON-TOTAL INV."},
            {"TOTAL INV. $s FOR 10% TEST(IPIC $s NOT 100% OF INV.):", "5,000,000"}}) {
        const std::size_t at = settings.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        std::string line = key;
        line.resize(59, ' ');
        settings.replace(at, settings.find("\r\n", at) - at, line + value);
      }
      test_support::WriteTextFile(company / "ipicinfw.dat", settings);
    });
    ASSERT_NE(menu, nullptr);
    frmMAIN* main = Forms::Find<frmMAIN>();
    menu->Command11_Click();  // Load Different EXCEL Data Input File
    frmIpicData* screen = Forms::Find<frmIpicData>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->LoadEnd(), DataInputLoadEnd::Loaded);
    QCoreApplication::processEvents();
    dialogs.titles.clear();
    dialogs.boxes.clear();

    switch (c.road) {
      case Road::Nothing: break;
      case Road::MainMenuVisited:
        // Ctrl+Tab to the main menu and back: its activation reads the settings file again.
        ASSERT_EQ(Forms::Show<frmMAIN>(), main);
        EXPECT_EQ(g.LastIpicDataFile(), "");  // the file names no workbook
        screen->Show();
        break;
      case Road::SettingsSavedAgain:
        ASSERT_GE(test_support::RunChangeKilledAt(0, [] {
                    (void)GetIpicInfo();
                    if (!WriteIpicInfo().ok) ::_exit(3);
                  }),
                  0);
        break;
      case Road::SettingsNameAnotherWorkbook:
        ASSERT_GE(test_support::RunChangeKilledAt(0, [] {
                    (void)GetIpicInfo();
                    g.LastIpicDataFile() = "Other2016.xlsx";
                    if (!WriteIpicInfo().ok) ::_exit(3);
                  }),
                  0);
        break;
      case Road::TenPercentTotalRefused: {
        ASSERT_TRUE(screen->Text1->isVisibleTo(screen));
        ASSERT_EQ(screen->Text1->text().toStdString(), "5,000,000");
        ASSERT_GE(test_support::RunChangeKilledAt(0, [] {
                    (void)GetIpicInfo();
                    g.TenPercentTestTotal() = "6,000,000";
                    if (!WriteIpicInfo().ok) ::_exit(3);
                  }),
                  0);
        screen->Text1->setText(QStringLiteral("7,000,000"));
        screen->Text1_Change();
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].rfind("IPIC SETTINGS NOT SAVED: The IPIC data input screen was loaded before ", 0),
                  0u)
            << dialogs.boxes[0];
        // Not taken: the box keeps what was typed, marked so, and the Start takes the total the
        // company's settings hold for this screen.
        EXPECT_EQ(screen->Text1->text().toStdString(), "7,000,000");
        EXPECT_TRUE(screen->TenPercentTotalRefused());
        EXPECT_NE(screen->Text1->toolTip().toStdString().find("Not saved, so not taken"), std::string::npos);
        EXPECT_EQ(screen->TenPercentText(), "5,000,000");
        EXPECT_EQ(g.TenPercentTestTotal(), "5,000,000");
        dialogs.titles.clear();
        dialogs.boxes.clear();
        break;
      }
      case Road::CompanyChanged:
        ASSERT_GE(test_support::RunChangeKilledAt(0, [] {
                    g.CompanyName = g.CompanyName + " (B)";
                    if (!WriteCompanySetup().ok) ::_exit(3);
                  }),
                  0);
        break;
    }
    const auto onDisk = test_support::FolderSnapshot(folder);
    screen->Command3_Click();  // Start
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (std::string(c.refusedOver).empty()) {
      ASSERT_EQ(dialogs.titles.size(), 1u) << ::testing::PrintToString(dialogs.titles);
      EXPECT_EQ(dialogs.titles[0].rfind("IPIC CATEGORIES LEFT OUT: ", 0), 0u) << dialogs.titles[0];
      frmIpicRpts* reports = Forms::Find<frmIpicRpts>();
      ASSERT_NE(reports, nullptr);
      ASSERT_TRUE(fs::exists(folder / prn));
      const std::string saved = test_support::RawFileBytes(folder / prn);
      if (handedOver.empty()) handedOver = saved;
      EXPECT_EQ(saved, handedOver);
      EXPECT_EQ(SetupInputsLine(folder), prn);
      const std::vector<std::string> used = DataFileUsedLines(reports->F1Book1());
      ASSERT_FALSE(used.empty());
      for (const std::string& line : used)
        EXPECT_EQ(line, "IPIC data file used for calculations:" + (folder / workbook).string());
      continue;
    }
    // Refused before anything was asked or calculated, naming the file; nothing written.
    ASSERT_EQ(dialogs.boxes.size(), 1u) << ::testing::PrintToString(dialogs.boxes);
    const std::string refusal = dialogs.boxes[0];
    EXPECT_EQ(refusal.rfind("IPIC CALCULATION NOT STARTED: The IPIC data input screen was loaded before a change of ", 0),
              0u)
        << refusal;
    EXPECT_LT(refusal.find(c.refusedOver), refusal.find(" on disk ")) << refusal;
    EXPECT_EQ(Forms::Find<frmIpicData>(), screen);
    EXPECT_EQ(Forms::Find<frmIpicRpts>(), nullptr);
    EXPECT_EQ(screen->BRMeter1->PercentValue(), 0);
    EXPECT_TRUE(screen->Command3->isEnabled());
    EXPECT_EQ(test_support::FolderSnapshot(folder), onDisk);
    EXPECT_FALSE(fs::exists(folder / prn));
    EXPECT_FALSE(fs::exists(folder / "Other2016.prn"));
    EXPECT_EQ(SetupInputsLine(folder), "inputs12_31_2016.prn");
    if (c.road == Road::TenPercentTotalRefused)
      EXPECT_NE(onDisk.at("ipicinfw.dat").find("6,000,000"), std::string::npos);

    // The IPIC menu left: the refused Start changed nothing, so nothing names it.
    screen->Command4_Click();  // Exit
    dialogs.boxes.clear();
    menu = Forms::Find<frmIpicMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Command6_Click();  // RETURN TO MAIN MENU
    for (const std::string& box : dialogs.boxes) {
      EXPECT_EQ(box.find(kIpicRunWords), std::string::npos) << box;
      EXPECT_NE(box.find(c.refusedOver), std::string::npos) << box;
    }
  }
}

const SampleCompany kHarborHardware{"HarborHardware", "IPICDataInput2016.xlsx", 2016, 3};
const SampleCompany kLakesideStores{"LakesideStores", "IPICDataInput2017.xlsx", 2017, 6};

INSTANTIATE_TEST_SUITE_P(Samples, IpicStartScreenTest, ::testing::Values(kHarborHardware, kLakesideStores),
                         [](const auto& info) { return std::string(info.param.folder); });
INSTANTIATE_TEST_SUITE_P(Samples, IpicStartScreenStops, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });
INSTANTIATE_TEST_SUITE_P(Samples, IpicStartScreenRoad, ::testing::Values(kHarborHardware),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
}  // namespace tw

