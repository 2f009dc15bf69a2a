// What an IPIC run of HarborHardware (the PPI sample) hands over to the period's LIFO inputs,
// and when it saves nothing: an inflation factor the regulations do not use, an index out of
// the range the LIFO inputs take (the sample's BLS files with a prior-year value of 10.0),
// and an inputs file of the company the run would write over that the user keeps. The run
// starts as the data input screen's Start takes it (the settings read, the workbook loaded,
// the Start's phases) and goes on through the steps after the run; the program's current
// folder is never the company's. Nothing saved means every file of the company folder is
// the same, byte for byte, as before the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/files/company_setup.h"
#include "core/files/ipic_info.h"
#include "core/files/lifo_inputs.h"
#include "driver_test_support.h"
#include "ipic/computations/report23s.h"
#include "ipic/datainput/logic/after_run.h"
#include "ipic/datainput/logic/data_input_load.h"
#include "ipic/datainput/logic/data_input_screen.h"
#include "ipic/datainput/logic/start_categories.h"
#include "ipic/datainput/logic/start_command.h"
#include "ipic/computations/index_block.h"
#include "ipic/menu/logic/ipic_settings.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/excel_file_grid.h"
#include "tests/support/first_button_dialogs.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using test_support::IpicDriverTest;

const fs::path kSampleData = fs::path(TW_SOURCE_DIR) / "sample-data";
constexpr const char* kWorkbook = "IPICDataInput2016.xlsx";
constexpr const char* kFactorKey = "INFLATION FACTOR PERCENTAGE APPLIED(80 or 100):";

using HandOverScreen = test_support::WorkbookDataInputScreen;

class HarborHandOver : public IpicDriverTest {
 protected:
  void SetUp() override {
    IpicDriverTest::SetUp();
    test_support::CaptureFileMessages(fileMessages_);
    previousDialogs_ = SetDialogService(&answers_);  // the questions after the run: Yes / OK
  }
  void TearDown() override {
    SetDialogService(previousDialogs_);
    test_support::ReleaseFileMessages();
    IpicDriverTest::TearDown();
  }
  // A case of its own: a fresh copy of the company and of the sample's BLS files, and
  // nothing recorded yet.
  void NewCase() {
    folder_ = root_ / "data" / ("case" + std::to_string(++cases_));
    fs::copy(kSampleData / "HarborHardware", folder_, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(kSampleData / "bls"))
      fs::copy_file(entry.path(), root_ / "prog/bls" / entry.path().filename(), fs::copy_options::overwrite_existing);
    host_.meter.clear();
    host_.messages.clear();
    host_.answers.clear();
    host_.boxes.clear();
    host_.screens.clear();
    fileMessages_.clear();
    opened_.clear();
  }
  fs::path Folder() const { return folder_; }
  String InFolder(const String& name) const { return (Folder() / name).string(); }

  // The settings file's inflation factor line set to `value`.
  void SetFactor(const std::string& value) {
    std::string text = ReadFileBytes(InFolder("ipicinfw.dat"));
    const auto at = text.find(kFactorKey);
    ASSERT_NE(at, std::string::npos);
    const auto end = text.find("\r\n", at);
    std::string line = kFactorKey;
    line.resize(59, ' ');
    text.replace(at, end - at, line + value);
    test_support::WriteTextFile(Folder() / "ipicinfw.dat", text);
  }
  // The factor the settings file's line stands for, as the settings screen shows it (an
  // empty line reads as 100%).
  std::string FactorFigureInFile() {
    const std::string text = FactorInFile();
    return std::string(InflationFactorShownText(text.empty() ? String("100%") : String(text)));
  }
  // The factor line's value as the settings file holds it.
  std::string FactorInFile() {
    const std::string text = ReadFileBytes(InFolder("ipicinfw.dat"));
    const auto at = text.find(kFactorKey);
    if (at == std::string::npos) return "(no line)";
    const auto end = text.find("\r\n", at);
    return std::string(Trim(text.substr(at + std::string(kFactorKey).size(), end - at - std::string(kFactorKey).size())));
  }
  // The Start's load of the workbook and its phases (after Start("") read the settings).
  StartOutcome LoadAndStart(const String& workbook) {
    HandOverScreen screen;
    screen.workbook = g.DiskDriveDefault + workbook;
    EXPECT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
    StartContext start;
    return RunStartBeforeRun(screen, start);
  }
  // Every December 2015 value of the PPI index file set to `value` (the run's prior year).
  void SetPriorDecemberIndexes(const std::string& value) {
    const fs::path file = root_ / "prog/bls/indx2015.ppi";
    std::vector<String> lines = ReadTextLines(file.string());
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      String line = lines[i];
      if (i >= 2 && line.size() > 101) line = line.substr(0, 101) + value;
      text += line + "\r\n";
    }
    test_support::WriteTextFile(file, text);
  }

  // The program started on the company as a user starts it: the setup and settings read and
  // (unless `workbook` is empty) the workbook `workbook`, a copy of the sample's under that
  // name, loaded and started up to the run. The folder's files as the run finds them are in
  // `before_`.
  void Start(const String& workbook) {
    ResetSharedState();
    g.HoldSysInfoProg = (root_ / "prog").string();
    g.HoldSysInfoData = (root_ / "data").string();
    g.ProgramVersion = "5.4.14";
    g.WherePath = g.DiskDriveDefault = Folder().string() + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "hand-over run";
    ASSERT_TRUE(ReadCompanySetup().ok);
    (void)GetIpicInfo();  // a factor it refuses has been told
    before_ = test_support::FolderSnapshot(Folder());
    if (workbook.empty()) return;
    if (workbook != kWorkbook) fs::copy_file(Folder() / kWorkbook, Folder() / workbook);
    g.IpicCheckBox1 = 0;
    HandOverScreen screen;
    screen.workbook = g.DiskDriveDefault + workbook;
    ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
    StartContext start;
    ASSERT_EQ(RunStartBeforeRun(screen, start), StartOutcome::ScanDone);
    ASSERT_EQ(g.IpicPeriod, g.PeriodsClosed + 1);  // a run whose inputs are saved
    before_ = test_support::FolderSnapshot(Folder());
  }
  // The run and the steps after it; the reports window is not opened (it saves a workbook
  // of its own).
  RunRoute Run() {
    IpicRunFollowUp hooks;
    hooks.runCalculation = [] { RunIpicCalculation(); };
    hooks.openers.ipicMenu = [this] { opened_.push_back("menu"); };
    hooks.openers.reports = [this] { opened_.push_back("reports"); };
    return RunCalculationAndFollowUp(1, 1, "Sheet1", 0, hooks);
  }
  std::vector<std::string> Titles() const { return host_.Titles(); }
  const String& Prompt(const std::string& title) const {
    static const String none;
    for (const auto& m : host_.messages)
      if (m.title == title) return m.prompt;
    return none;
  }
  // The inputs file the run saved is the company's current one and every index in it is
  // one the reader takes.
  void ExpectSavedAs(const String& name) {
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_TRUE(SameInputsFile(g.CurrentInputsFile, InFolder(name))) << g.CurrentInputsFile;
    g.ResizePoolInputArrays(g.PoolCount);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      EXPECT_GT(g.InputCurrentIndex(p), 0) << p;
      EXPECT_LE(g.InputCurrentIndex(p), 10) << p;
    }
  }

  fs::path folder_;
  int cases_ = 0;
  test_support::FirstButtonDialogs answers_;
  DialogService* previousDialogs_ = nullptr;
  std::vector<String> fileMessages_;
  std::map<String, std::string> before_;
  std::vector<std::string> opened_;
};

// The inflation factor at and beyond what the regulations use, and indexes the BLS files
// make out of range: a factor the regulations use gives indexes the LIFO inputs take, which
// the run saves (here into the period's own inputs file, the current one, which it writes
// without a question; the 80% factor is the sample runs' own); any other factor is refused
// before the run starts (the settings file's read has named its line), and a run whose
// indexes fall out of range names each pool, why and with which IPIC index; neither
// changes any file of the company.
TEST_F(HarborHandOver, IndexesAtAndBeyondTheRangeAreSavedOrRefusedWhole) {
  struct Case {
    const char* name;
    const char* factor;          // the settings file's value; "" as shipped (100%)
    bool priorTen = false;       // December 2015 indexes of 10.0
    const char* refusal = "";    // the run's message; "" saved
  };
  const Case cases[] = {
      {"100%", "100"},
      {"0", "0", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"-5", "-5", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"101", "101", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"20000", "20000", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"100000", "100000", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      // No factor in digits: "1e2" is no 12%, "0,8" no 8%, "5x" no 5%.
      {"1e2", "1e2", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"0,8", "0,8", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"5x", "5x", false, "IPIC INFLATION FACTOR NOT TAKEN"},
      {"prior index 10.0", "", true, "IPIC INDEX OUT OF RANGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewCase();
    if (*c.factor != 0) {
      ASSERT_NO_FATAL_FAILURE(SetFactor(c.factor));
    }
    if (c.priorTen) SetPriorDecemberIndexes("10.0");
    const bool factorTaken = std::string(c.refusal) != "IPIC INFLATION FACTOR NOT TAKEN";
    // A factor refused ends the run before it reads the sheet: the workbook is not loaded.
    const String workbook = !factorTaken ? String() : c.priorTen ? String(kWorkbook) : String("inputs12_31_2016.xlsx");
    ASSERT_NO_FATAL_FAILURE(Start(workbook));
    EXPECT_EQ(fileMessages_.size(), factorTaken ? 0u : 1u);
    if (!factorTaken && !fileMessages_.empty()) {
      EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 10: the inflation factor \"" + std::string(c.factor) + "\""),
                String::npos)
          << fileMessages_[0];
    }

    const RunRoute route = Run();
    if (*c.refusal == 0) {
      EXPECT_EQ(route, RunRoute::Reports);
      EXPECT_EQ(opened_, std::vector<std::string>{"reports"});
      EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC CATEGORIES LEFT OUT"});
      ExpectSavedAs("inputs12_31_2016.prn");
    } else {
      EXPECT_EQ(route, RunRoute::IpicMenu);
      EXPECT_EQ(opened_, std::vector<std::string>{"menu"});
      EXPECT_EQ(Titles(), std::vector<std::string>{c.refusal});
      EXPECT_EQ(test_support::FolderSnapshot(Folder()), before_);
      // The run's box names the file and the line the factor was read from.
      if (!factorTaken) {
        EXPECT_NE(Prompt(c.refusal).find(InFolder("ipicinfw.dat") + ", line 10: the inflation factor \"" + c.factor +
                                         "\""),
                  String::npos)
            << Prompt(c.refusal);
      }
    }
    if (c.priorTen) {
      const String& told = Prompt(c.refusal);
      // Every pool priced by the files is named, with its index and why.
      for (Integer p = 1; p <= 5; ++p) {
        EXPECT_NE(told.find("Pool " + std::to_string(p) + " ("), String::npos) << told;
      }
      EXPECT_NE(told.find(": the current index "), String::npos) << told;
      EXPECT_NE(told.find(" is no index from 0 to 10; its IPIC index is "), String::npos) << told;
      EXPECT_NE(told.find("Nothing was saved"), String::npos) << told;
    }
  }
}

// A company's stored "COST LIFO BUT RETAIL" line (with "Y", and no cost complements) and its
// "Use Spread 8" line ("N") decide nothing, as such files have always been read: the run goes
// through to the reports, and the run and a save of the settings screen leave both lines as
// the file holds them.
TEST_F(HarborHandOver, AStoredCostLifoButRetailLineNeitherStopsTheRunNorChangesInTheFile) {
  NewCase();
  const std::string costLifo = "COST LIFO BUT RETAIL $s USED FOR IPIC CALC?:               Y";
  const std::string spread8 = "Use Spread 8 To Write .xls file?:                          N";
  {
    std::string text = ReadFileBytes(InFolder("ipicinfw.dat"));
    ASSERT_NE(text.find(spread8 + "\r\n"), std::string::npos);
    const std::string after = "COST COMPLEMENTS REQUIRED(Y/N)?:                           N\r\n";
    const auto at = text.find(after);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + after.size(), costLifo + "\r\n");
    test_support::WriteTextFile(Folder() / "ipicinfw.dat", text);
  }
  ASSERT_NO_FATAL_FAILURE(Start("inputs12_31_2016.xlsx"));
  EXPECT_TRUE(fileMessages_.empty());
  EXPECT_EQ(g.CostLifoButRetail(), 0);
  EXPECT_EQ(g.UseSpread8ForXls(), 1);
  EXPECT_EQ(Run(), RunRoute::Reports);
  EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC CATEGORIES LEFT OUT"});
  // The settings screen's save writes both lines back as they stand.
  ASSERT_TRUE(SaveIpicSettingsForm(LoadIpicSettingsForm()));
  const std::string saved = ReadFileBytes(InFolder("ipicinfw.dat"));
  EXPECT_NE(saved.find("\r\n" + costLifo + "\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n" + spread8 + "\r\n"), std::string::npos) << saved;
}

// The run's inputs file is named after its data workbook. A workbook named like a closed
// period's inputs file makes the run ask, as Screen 3's save asks, before it writes the
// 2016 figures over it: Yes replaces it (and makes it current), No saves nothing and says
// so. (The period's own inputs file, which is current, is written without a question: the
// 100% case above.)
TEST_F(HarborHandOver, ARunAsksBeforeItReplacesAnInputsFileNotThePeriodsOwn) {
  struct Case {
    const char* workbook;
    int answer;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"inputs12_31_2015.xlsx", vbNo, {"REPLACE LIFO DATA FILE?", "IPIC RESULTS NOT SAVED"}},
      {"act12_15.xlsx", vbYes, {"REPLACE LIFO DATA FILE?", "IPIC CATEGORIES LEFT OUT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.workbook);
    NewCase();
    ASSERT_NO_FATAL_FAILURE(Start(c.workbook));
    const String prn = LifoInputsBaseName(c.workbook) + ".prn";
    host_.answers.push_back(c.answer);
    const RunRoute route = Run();
    EXPECT_EQ(Titles(), c.titles);
    {
      ASSERT_FALSE(host_.messages.empty());
      EXPECT_EQ(host_.messages[0].buttons, vbYesNo + vbExclamation + vbDefaultButton2);
      EXPECT_NE(host_.messages[0].prompt.find("It holds the inputs of the closed period 12/31/2015: replacing it writes "
                                              "the 12/31/2016 inputs over that archive."),
                String::npos)
          << host_.messages[0].prompt;
    }
    if (c.answer == vbNo) {
      EXPECT_EQ(route, RunRoute::IpicMenu);
      EXPECT_NE(Prompt("IPIC RESULTS NOT SAVED").find(InFolder(prn) + " was kept"), String::npos)
          << Prompt("IPIC RESULTS NOT SAVED");
      EXPECT_EQ(test_support::FolderSnapshot(Folder()), before_);
    } else {
      EXPECT_EQ(route, RunRoute::Reports);
      EXPECT_NE(test_support::FolderSnapshot(Folder()).at(prn), before_.at(prn));
      ExpectSavedAs(prn);
    }
  }
}


// The run's inputs file is named after its workbook (IPICDataInput2016.prn). Where the company
// folder holds that name in capitals, the run's question names the file as the folder spells
// it, Yes writes the file that stands, and the company setup names it so, so that no file put
// beside it later under the workbook's spelling is taken for it. Where the folder holds the
// name in both spellings, the run says so once, naming both, asks nothing and saves nothing.
// Where the company was changed by another program after it was read, the save is refused and
// the run says so once, in the save's words, naming no step of the program's own.
TEST_F(HarborHandOver, TheRunsInputsFileIsNamedAsItsFolderSpellsItAndTwoSpellingsAreRefused) {
  enum class Disk { InCapitals, BothSpellings, CompanyChanged };
  for (const Disk disk : {Disk::InCapitals, Disk::BothSpellings, Disk::CompanyChanged}) {
    SCOPED_TRACE(static_cast<int>(disk));
    NewCase();
    const std::string standing = ReadFileBytes(InFolder("inputs12_31_2016.prn"));
    if (disk != Disk::CompanyChanged) test_support::WriteTextFile(Folder() / "IPICDATAINPUT2016.PRN", standing);
    if (disk == Disk::BothSpellings) test_support::WriteTextFile(Folder() / "IPICDataInput2016.prn", standing);
    ASSERT_NO_FATAL_FAILURE(Start(kWorkbook));
    if (disk == Disk::CompanyChanged) {
      // Another program rewrites the setup file after this one read it: its title line, which
      // no reader takes, in another letter (a file of the same bytes would be no change).
      std::string setup = ReadFileBytes(InFolder("coinfow.dat"));
      setup[0] = setup[0] == 'F' ? 'f' : 'F';
      fs::remove(Folder() / "coinfow.dat");
      test_support::WriteTextFile(Folder() / "coinfow.dat", setup);
      before_ = test_support::FolderSnapshot(Folder());
    }
    host_.answers.push_back(vbYes);
    (void)Run();
    ASSERT_FALSE(host_.messages.empty());
    String all;
    for (const auto& m : host_.messages) all += m.title + ": " + m.prompt + "\n";
    EXPECT_EQ(all.find("SaveLifoInputs"), String::npos) << all;
    EXPECT_TRUE(fileMessages_.empty()) << fileMessages_.front();  // no box of the file's beside the run's
    if (disk == Disk::InCapitals) {
      EXPECT_EQ(host_.messages[0].title, "REPLACE LIFO DATA FILE?");
      EXPECT_EQ(host_.messages[0].prompt.rfind("The LIFO inputs file " + InFolder("IPICDATAINPUT2016.PRN") +
                                                   " already exists.",
                                               0),
                0u)
          << host_.messages[0].prompt;
      ExpectSavedAs("IPICDATAINPUT2016.PRN");
      EXPECT_EQ(BaseName(g.CurrentInputsFile), "IPICDATAINPUT2016.PRN");
      EXPECT_FALSE(fs::exists(Folder() / "IPICDataInput2016.prn"));
      EXPECT_NE(ReadFileBytes(InFolder("IPICDATAINPUT2016.PRN")), standing);
      continue;
    }
    EXPECT_TRUE(test_support::FolderSnapshot(Folder()) == before_) << "a file of the company was written";
    if (disk == Disk::BothSpellings) {
      EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC RESULTS NOT SAVED"});
      EXPECT_NE(Prompt("IPIC RESULTS NOT SAVED")
                    .find(" holds more than one file named IPICDataInput2016.prn, the name spelt in other letter "
                          "case: IPICDATAINPUT2016.PRN, IPICDataInput2016.prn."),
                String::npos)
          << all;
      continue;
    }
    EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC CALCULATION NOT COMPLETE"});
    const String& told = Prompt("IPIC CALCULATION NOT COMPLETE");
    EXPECT_EQ(told.rfind("The IPIC calculation's results could not be saved: ", 0), 0u) << told;
    EXPECT_NE(told.find("This company was changed by another user or program after it was opened here"), String::npos)
        << told;
    EXPECT_NE(told.find("The LIFO inputs file " + InFolder("IPICDataInput2016.prn") + " was not saved."), String::npos)
        << told;
  }
}


// A factor typed on the settings screen is one figure on the screen, in ipicinfw.dat and in
// the run: the text is taken by the rule the settings file's reader and the run use (with
// "%" or above 1 a percentage, else the factor itself) and stored as its percentage with its
// decimals; the screen shows that percentage again, and the run applies it, prints it and
// lays its reports out as 100% only for 100%. A factor the regulations do not use is
// refused naming the field, and nothing is written.
TEST_F(HarborHandOver, ATypedFactorIsOneFigureOnTheScreenInTheFileAndInTheRun) {
  struct Case {
    const char* typed;
    const char* stored;  // "" refused
    const char* shown;
    Single applied;
  };
  const Case cases[] = {
      {"80", "80%", kInflation80, 0.8f},      {"100", "100%", kInflation100, 1.0f},
      {"1.5", "1.5%", "1.5%", 0.015f},        {"80.5", "80.5%", "80.5%", 0.805f},
      {"0.5", "50%", "50%", 0.5f},            {"0.8", "80%", kInflation80, 0.8f},
      // "1%" is the percentage 0.01 is written as: it reads back as 0.01, never as 100%.
      {"0.01", "1%", "1%", 0.01f},            {"1%", "1%", "1%", 0.01f},
      {"1", "100%", kInflation100, 1.0f},     {"150", "", "", 0},
      // Digits, a decimal point and "%" only: "1e2" is no 12%, "0,8" no 8%, "5x" no 5%.
      {"1e2", "", "", 0},                     {"0,8", "", "", 0},
      {"5x", "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    NewCase();
    ASSERT_NO_FATAL_FAILURE(Start(""));
    const std::string before = ReadFileBytes(InFolder("ipicinfw.dat"));
    IpicSettingsForm form = LoadIpicSettingsForm();
    form.combo5 = c.typed;
    if (*c.stored == 0) {
      ScriptedDialogs dialogs;
      dialogs.ExpectMsgBox(kInflationFactorRefusedTitle,
                           TextMatch::Contains(std::string("\"") + kInflationFactorLabel + "\": the inflation factor \"" +
                                               c.typed + "\" is not "),
                           vbOK);
      EXPECT_FALSE(SaveIpicSettingsForm(form));
      EXPECT_EQ(ReadFileBytes(InFolder("ipicinfw.dat")), before);
      continue;
    }
    ASSERT_TRUE(SaveIpicSettingsForm(form));
    EXPECT_EQ(FactorFigureInFile(), c.stored);
    EXPECT_EQ(LoadIpicSettingsForm().combo5, c.shown);
    // The run, from the file as a new Start reads it.
    ASSERT_NO_FATAL_FAILURE(Start(kWorkbook));
    EXPECT_EQ(Run(), RunRoute::Reports);
    EXPECT_FLOAT_EQ(g.InflationFactor, c.applied);
    EXPECT_EQ(g.InflationFactorText, c.stored);
    EXPECT_EQ(IndexBlockSettingsOfRun(false).fullFactor, c.applied == 1.0f);
    // Report 23S names the factor it applied.
    bool named = c.applied == 1.0f;
    for (long r = 0; r <= g.Report23STable.UBound(1) && !named; ++r)
      for (long col = 0; col <= g.Report23STable.UBound(2) && !named; ++col)
        named = g.Report23STable(r, col).find(String(" AT ") + c.stored) != String::npos;
    EXPECT_TRUE(named);
    EXPECT_EQ(FactorFigureInFile(), c.stored);  // the run's own write keeps it
  }
}

// A settings file edited by hand while the company is open is never read again under the
// loaded sheet: the Start says so, naming the file, before anything is calculated, and the
// file stays as edited. The screen opened again from the IPIC menu (its load buttons read the
// settings again, keeping the workbook) works from the file as edited: the run applies its
// factor and nothing writes the earlier one over it; a hand-edited factor the run cannot take
// ends the Start with the read's one message, naming file and line.
TEST_F(HarborHandOver, ASettingsFileEditedByHandIsWhatTheRunUsesOrTheStartSaysWhyNot) {
  for (const char* edited : {"80", "20000"}) {
    SCOPED_TRACE(edited);
    NewCase();
    ASSERT_NO_FATAL_FAILURE(Start(""));  // the company open, its settings read (100%)
    ASSERT_TRUE(InflationFactorIsFull(g.InflationFactorPercent()));
    HandOverScreen screen;
    screen.workbook = g.DiskDriveDefault + kWorkbook;
    ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
    ASSERT_NO_FATAL_FAILURE(SetFactor(edited));  // by hand, the company still open
    const std::string handEdited = ReadFileBytes(InFolder("ipicinfw.dat"));
    const auto edits = test_support::FolderSnapshot(Folder());
    StartContext start;
    const fs::path cwd = fs::current_path();
    answers_.titles.clear();
    EXPECT_EQ(RunStartBeforeRun(screen, start), StartOutcome::Stopped);
    fs::current_path(cwd);
    EXPECT_EQ(answers_.titles, std::vector<String>{kIpicStartNotStartedTitle});
    EXPECT_TRUE(fileMessages_.empty());
    EXPECT_TRUE(InflationFactorIsFull(g.InflationFactorPercent()));  // nothing read under the sheet
    EXPECT_EQ(g.LastIpicDataFile(), g.DiskDriveDefault + kWorkbook);
    EXPECT_EQ(test_support::FolderSnapshot(Folder()), edits);

    // Opened again from the IPIC menu: its load button reads the settings again.
    answers_.titles.clear();
    (void)RereadIpicInfoKeepingLoadedWorkbook();
    ASSERT_EQ(LoadDataInputWorkbook(screen), DataInputLoadEnd::Loaded);
    StartContext again;
    ASSERT_EQ(RunStartBeforeRun(screen, again), StartOutcome::ScanDone);
    fs::current_path(cwd);
    if (std::string(edited) == "20000") {
      // The read named file and line once; the run refuses the factor and writes nothing.
      ASSERT_EQ(fileMessages_.size(), 1u);
      EXPECT_NE(fileMessages_[0].find("ipicinfw.dat, line 10: the inflation factor \"20000\""), String::npos)
          << fileMessages_[0];
      EXPECT_EQ(Run(), RunRoute::IpicMenu);
      EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC INFLATION FACTOR NOT TAKEN"});
      EXPECT_EQ(ReadFileBytes(InFolder("ipicinfw.dat")), handEdited);
      continue;
    }
    EXPECT_EQ(Run(), RunRoute::Reports);
    EXPECT_FLOAT_EQ(g.InflationFactor, 0.8f);
    EXPECT_EQ(FactorInFile(), "80");
    EXPECT_TRUE(fileMessages_.empty());
  }
}

// A factor that reaches the run's memory past the checks is never written: the load's write
// of the settings keeps the file's own factor, the run refuses the one in memory, and the
// file holds no figure the run refused.
TEST_F(HarborHandOver, NothingTheRunRefusesIsWrittenIntoTheSettingsFile) {
  NewCase();
  ASSERT_NO_FATAL_FAILURE(Start(""));
  const std::string factorBefore = FactorInFile();
  g.InflationFactorPercent() = "20000";
  EXPECT_EQ(LoadAndStart(kWorkbook), StartOutcome::ScanDone);
  EXPECT_EQ(FactorInFile(), factorBefore);
  EXPECT_EQ(Run(), RunRoute::IpicMenu);
  EXPECT_EQ(Titles(), std::vector<std::string>{"IPIC INFLATION FACTOR NOT TAKEN"});
  EXPECT_EQ(FactorInFile(), factorBefore);
  EXPECT_TRUE(fileMessages_.empty());
}

}  // namespace
}  // namespace tw
