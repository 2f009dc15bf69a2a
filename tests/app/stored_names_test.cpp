// The sample companies name their current inputs file without a folder. Whichever folder the
// program is started from, and whatever files of those names that folder holds, the reports,
// the IPIC run's inputs and the close take the company's own file: every figure is the one
// the program gives when started in the company folder itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/file_result.h"
#include "core/files/ipic_info.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/state/kept_inputs.h"
#include "core/state/shared_state.h"
#include "input/logic/screen3_commands.h"
#include "ipic/computations/report23s.h"
#include "platform/basic/dates.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/grid/workbook_grid.h"
#include "platform/gridio/workbook_io.h"
#include "reports/report18/logic/report18_build.h"
#include "shell/batch/batch_run.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// Another company's figures under the sample companies' inputs file names.
const char* const kOtherFigures =
    "File named x containing LIFO input data for Tarnwick for Windows for OTHER CO\r\n\r\n"
    "Data fields included in file:Pool number,Retail FIFO,Current index,Layer pricing current index,"
    "LIFO Cost Complement,Cost FIFO\r\n\r\n"
    "1   9,999,999.         1.5         1.2         0.111       1,111,111\r\n"
    "2   8,888,888.         1.5         1.2         0.222       1,111,111\r\n"
    "3   7,777,777.         1.5         1.2         0.333       1,111,111\r\n"
    "4   6,666,666.         1.5         1.2         0.444       1,111,111\r\n"
    "5   5,555,555.         1.5         1.2         0.555       1,111,111\r\n";

class StoredNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prog = root / "prog";
    fs::create_directories(prog);
    for (const char* name : {"inputs12_31_2016.prn", "inputs1_31_2017.prn"}) root.Write(std::string("prog/") + name, kOtherFigures);
  }
  void TearDown() override { ResetSharedState(); }

  // A copy of a sample company under data/<copy>/; returns its folder.
  std::string Copy(const std::string& company, const std::string& copy) {
    const std::string folder = root / ("data/" + copy + "/" + company);
    fs::create_directories(folder);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/" + company, folder, fs::copy_options::recursive);
    return folder;
  }
  // Reads the company's setup as company selection does, from a fresh state.
  static FileResult ReadSetupOf(const std::string& folder) {
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = folder + "/";
    g.WhereFile = g.DiskDriveDefault + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    return ReadCompanySetup();
  }
  // Opens the company as company selection does, the stored inputs file name left as it is.
  static void Open(const std::string& folder) {
    ASSERT_TRUE(ReadSetupOf(folder).ok);
    ASSERT_EQ(g.CurrentInputsFile.find_first_of("\\/"), String::npos) << g.CurrentInputsFile;
  }
  // Every text of every sheet of Report 18, built in `folder` started from `cwd`.
  static std::string Report18Texts(const std::string& folder, const std::string& cwd) {
    fs::current_path(cwd);
    Open(folder);
    WorkbookGrid book;
    const Report18BuildResult r = BuildReport18Workbook(book);
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(r.projected);
    std::string texts;
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      texts += "[sheet " + book.SheetName(s) + "]\n";
      for (Long row = 1; row <= book.MaxRow(); ++row)
        for (Long col = 1; col <= book.MaxCol(); ++col) texts += book.TextRC(row, col) + "\t";
    }
    return texts;
  }

  testing::TempDir root;
  std::string prog;
};

TEST_F(StoredNamesTest, TheCompanysOwnInputsFileIsReadNeverTheOneOfTheProgramFolder) {
  const std::string harbor = Copy("HarborHardware", "a");
  fs::current_path(prog);
  Open(harbor);
  EXPECT_TRUE(CurrentInputsFileExists());
  EXPECT_EQ(LifoInputsPath(g.CurrentInputsFile), harbor + "/inputs12_31_2016.prn");
  ASSERT_TRUE(ReadLifoInputsFile().ok);
  double total = 0;
  for (Integer p = 1; p <= g.PoolCount; ++p) total += g.InputFifo(p);
  EXPECT_DOUBLE_EQ(total, 4438550);

  // The IPIC run's inputs: the current file's cost complements, not last year's history.
  const std::string lakeside = Copy("LakesideStores", "a");
  Open(lakeside);
  PrepareLifoInputs();
  EXPECT_DOUBLE_EQ(g.InputFifo(1), 3012700);
  EXPECT_NEAR(g.InputLifoCostComplement(1), 0.59, 1e-9);
  EXPECT_NEAR(g.InputFifoCostComplement(1) * g.InputFifo(1), 1852811, 0.5);
  EXPECT_NEAR(g.InputLifoCostComplement(2), 0.61, 1e-9);

  // Without a file of that name in the company folder there is no current inputs file,
  // although the program folder holds one.
  fs::remove(harbor + "/inputs12_31_2016.prn");
  Open(harbor);
  EXPECT_FALSE(CurrentInputsFileExists());
}

TEST_F(StoredNamesTest, Report18IsTheSameFromWhicheverFolderTheProgramStarts) {
  const std::string harbor = Copy("HarborHardware", "a");
  const ScopedFixedClock clock(DateSerial(2026, 3, 14) + 0.5);  // both builds print one time
  const std::string fromOwnFolder = Report18Texts(harbor, harbor);
  const std::string fromProgramFolder = Report18Texts(harbor, prog);
  EXPECT_NE(fromProgramFolder.find("[sheet 12-31-2016]"), std::string::npos);
  EXPECT_EQ(fromProgramFolder, fromOwnFolder);
}

TEST_F(StoredNamesTest, TheCloseTakesTheCompanysOwnFiguresAndFolder) {
  const std::string startedThere = Copy("HarborHardware", "a");
  const std::string startedElsewhere = Copy("HarborHardware", "b");
  const auto program = test_support::FolderSnapshot(prog);
  for (const auto& [folder, cwd] : {std::pair<std::string, std::string>{startedThere, startedThere},
                                    std::pair<std::string, std::string>{startedElsewhere, prog}}) {
    fs::current_path(cwd);
    Open(folder);
    g.QuietMode = 1;
    ClosePeriod();
    g.QuietMode = 0;
    EXPECT_EQ(g.ErrorFlag, 0) << folder;
    EXPECT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016") << folder;
  }
  EXPECT_EQ(ReadFileBytes(startedElsewhere + "/bhist.dat"), ReadFileBytes(startedThere + "/bhist.dat"));
  // The closed period's inputs file, after its title line (which names its own folder).
  auto figures = [](const std::string& file) {
    const std::string bytes = ReadFileBytes(file);
    return bytes.substr(bytes.find('\n'));
  };
  EXPECT_EQ(figures(startedElsewhere + "/act12_16.prn"), figures(startedThere + "/act12_16.prn"));
  EXPECT_NE(figures(startedElsewhere + "/act12_16.prn").find("1,745,200."), std::string::npos);
  EXPECT_TRUE(test_support::FolderSnapshot(prog) == program) << "the program folder was written";
}


// A company folder copied for a what-if or a backup is a company of its own: whoever saved
// the inputs in the original (Screen 3, the IPIC run, the batch), and also when the original
// named its inputs file by a whole path (as setup files written before did), the copy's
// close books the copy's inputs, never those typed into the original after the copy.
TEST_F(StoredNamesTest, ACopiedCompanyFolderClosesOnItsOwnInputs) {
  fs::current_path(prog);
  // Each saves the inputs of the company in DiskDriveDefault with pool 1's FIFO `fifo`, as
  // its user does, and returns the file's name.
  auto screen3 = [](double fifo) -> std::string {
    EXPECT_TRUE(ReadLifoInputsFile().ok);
    g.InputFifo(1) = fifo;
    ScriptedDialogs dialogs;
    FileDialog dialog;
    dialogs.ExpectSaveFile(kSaveInputsTitle, g.DiskDriveDefault + "inputs12_31_2016.prn");  // the dialog's whole path
    EXPECT_EQ(SaveCurrentDataFile(dialog, g.DiskDriveDefault), SaveStepResult::kSaved);
    return "inputs12_31_2016.prn";
  };
  auto ipicRun = [](double fifo) -> std::string {
    // The run's pool results, then its hand-over to the inputs and its save.
    const Integer pools = g.PoolCount;
    g.IpicPoolCount = pools;
    g.SizeIpicPoolTables(pools);
    g.PoolInRun.ReDim(0, pools);
    g.ResizePoolCostComplement(pools);
    if (pools > g.IpicPoolName.UBound()) g.IpicPoolName.ReDimPreserve(pools);
    g.Report23STable.ReDim(0, 60, 0, 7);
    g.Report23SITable.ReDim(0, 60, 0, 7);
    g.InflationFactor = 0.8f;
    g.InflationFactorText = "80%";
    for (Integer p = 1; p <= pools; ++p) {
      g.IpicPoolName(p) = g.PoolName(p);
      g.PoolInRun(p) = 1;
      g.PoolFifoTotal(p) = p == 1 ? fifo : 100000.0 * p;
      g.PoolIpicIndex(2, p) = 1.02f;
    }
    g.IpicPeriod = g.PeriodsClosed + 1;
    g.LastIpicDataFile() = g.DiskDriveDefault + "IPICDataInput2016.xlsx";
    BuildReport23S();
    EXPECT_TRUE(SaveLifoInputs());
    return "IPICDataInput2016.prn";
  };
  auto batch = [](double fifo) -> std::string {
    g.HoldFoundPath(0) = g.HoldFoundFiles(0) = g.DiskDriveDefault.substr(0, g.DiskDriveDefault.size() - 1);
    const BatchSummary run = RunBatchInputs(kBatchProjections, {0}, {{4, "HarborZ", 1, fifo, 1.02}}, "proj");
    EXPECT_EQ(run.companies.size(), 1u);
    if (!run.companies.empty()) {
      EXPECT_EQ(run.companies[0].outcome, BatchOutcome::kProjected) << run.companies[0].detail;
    }
    return BatchInputsFileName("proj", "12/31/2016");
  };
  // Setup files written before named a file of the company folder by its whole path.
  auto wholePath = [&](double fifo) -> std::string {
    const std::string name = screen3(fifo);
    const std::string setup = g.DiskDriveDefault + "coinfow.dat";
    std::string text = ReadFileBytes(setup);
    const std::string line = "SAVED:     " + name + "\r\n";
    text.replace(text.find(line), line.size(), "SAVED:     " + g.DiskDriveDefault + name + "\r\n");
    test_support::WriteTextFile(setup, text);
    return name;
  };
  struct Writer {
    const char* name;
    std::function<std::string(double)> save;
  };
  const Writer writers[] = {{"Screen 3", screen3}, {"IPIC run", ipicRun}, {"batch", batch}, {"whole path", wholePath}};
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string original = root / ("data/" + std::string(w.name) + "/HarborZ");
    const std::string copy = original + "copy";
    fs::create_directories(original);
    fs::copy(std::string(TW_SOURCE_DIR) + "/sample-data/HarborHardware", original, fs::copy_options::recursive);
    ASSERT_TRUE(ReadSetupOf(original).ok);
    const std::string name = w.save(1800000);
    ASSERT_TRUE(fs::exists(original + "/" + name));
    fs::copy(original, copy, fs::copy_options::recursive);

    // The original's inputs change after the copy.
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = original + "/";
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_TRUE(ReadLifoInputsFile().ok);
    g.InputFifo(1) = 1999999;
    ASSERT_TRUE(WriteLifoInputsFile().ok);
    const auto originalFiles = test_support::FolderSnapshot(original);

    // The copy closes on its own file, named as a file of its own folder.
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = copy + "/";
    ASSERT_TRUE(ReadCompanySetup().ok);
    EXPECT_EQ(g.CurrentInputsFile, name);
    EXPECT_EQ(LifoInputsPath(g.CurrentInputsFile), copy + "/" + name);
    g.QuietMode = 1;
    ClosePeriod();
    g.QuietMode = 0;
    ASSERT_EQ(g.PeriodName(g.PeriodsClosed), "12/31/2016");
    const std::string closed = ReadFileBytes(copy + "/act12_16.prn");
    EXPECT_NE(closed.find("1,800,000."), std::string::npos) << closed;
    EXPECT_EQ(closed.find("1,999,999"), std::string::npos) << closed;
    // The closed period's file stays current when named as the period's own; another gives
    // way to the period's archive, a file of the copy too.
    const std::string current = ClosedPeriodOfInputsFile(name) != 0 ? name : std::string("act12_16.prn");
    EXPECT_NE(ReadFileBytes(copy + "/coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     " + current + "\r\n"),
              std::string::npos);
    EXPECT_TRUE(test_support::FolderSnapshot(original) == originalFiles) << "the original was written";
  }

  // A file outside the company folder keeps its whole path; a copy of the company takes its own
  // file of that name instead, the outside file being the choice of the company it was copied
  // from, and says which (the reads' words, CurrentInputsFileOfAnotherCopy).
  const std::string shared = root / "shared";
  fs::create_directories(shared);
  const std::string copy = root / "data/Screen 3/HarborZcopy";
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = copy + "/";
  ASSERT_TRUE(ReadCompanySetup().ok);
  ASSERT_TRUE(SaveLifoInputsFileAndSetup(shared + "/all.prn").ok);
  EXPECT_EQ(g.CurrentInputsFile, shared + "/all.prn");
  fs::copy(copy, copy + "2", fs::copy_options::recursive);
  ResetSharedState();
  g.WherePath = g.DiskDriveDefault = copy + "2/";
  ASSERT_TRUE(ReadCompanySetup().ok);
  EXPECT_EQ(g.CurrentInputsFile, "all.prn");
  EXPECT_EQ(CurrentInputsFileOfAnotherCopy(), shared + "/all.prn");
}

// A company file that is a link to a file outside the company folder is refused, with a
// message naming it, and nothing is taken from the file it names (whichever folder the
// program starts from); a link to a file of the company folder itself is read.
TEST_F(StoredNamesTest, CompanyFilesThatAreLinksOutOfTheFolderAreRefusedNamed) {
  const std::string harbor = Copy("HarborHardware", "a");
  const std::string outside = root / "outside";
  fs::create_directories(outside);
  fs::current_path(prog);
  String shown;
  SetFileMessageSink([&](const String& message, const String&) { shown += message + "\n"; });
  // Each reader, on the opened company; returns what the user is told ("" when it read).
  auto told = [&](const FileResult& r) { return r.ok ? String() : r.message; };
  struct Case {
    const char* file;
    std::function<String()> read;
  };
  const Case cases[] = {
      {"coinfow.dat",
       [&] { return told(ReadSetupOf(harbor)); }},
      {"bhist.dat", [&] { return told(GetLapse(1, g.PeriodsClosed)); }},
      {"inputs12_31_2016.prn", [&] { return told(ReadLifoInputsFile()); }},
      {"act12_15.prn",
       [&] {
         g.CurrentInputsFile = "act12_15.prn";
         return told(ReadLifoInputsFile());
       }},
      {"ipicinfw.dat", [&] { return told(GetIpicInfo()); }},
      {"IPICDataInput2016.xlsx",
       [&] {
         try {
           const WorkbookData book = ReadWorkbookFile(harbor + "/IPICDataInput2016.xlsx");
           return book.sheets.empty() ? String("no sheet") : String();
         } catch (const std::exception& e) {
           return String(e.what());
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string at = harbor + "/" + c.file;
    const std::string bytes = ReadFileBytes(at);
    Open(harbor);
    ASSERT_EQ(c.read(), "") << "the file as it was";

    fs::rename(at, outside + "/" + c.file);
    fs::create_symlink(outside + "/" + c.file, at);
    if (std::string(c.file) != "coinfow.dat") Open(harbor);
    shown.clear();
    const String message = c.read();
    const String refusal = String(at) + " is a link to a file outside its folder, so it is not read";
    EXPECT_NE(message.find(refusal), String::npos) << message;
    // The readers of company files show it too (the workbook's caller shows what it raises).
    if (std::string(c.file) != "IPICDataInput2016.xlsx") {
      EXPECT_NE(shown.find(refusal), String::npos) << shown;
    }
    EXPECT_EQ(ReadFileBytes(outside + "/" + c.file), bytes);

    // A link to a file of the company folder is followed.
    fs::remove(at);
    fs::rename(outside + "/" + c.file, at + ".kept");
    fs::create_symlink(std::string(c.file) + ".kept", at);
    Open(harbor);
    EXPECT_EQ(c.read(), "");
    fs::remove(at);
    fs::rename(at + ".kept", at);
  }
  SetFileMessageSink({});
}

// A pipe, a link to a device or a link to a link to one in the place of a company file is
// no missing file: opening the company, closing its period and reading its IPIC settings
// name it ("... is not a regular file"), instead of opening a new company or saying it does
// not exist; nothing of the company is written, and nothing waits on the pipe.
TEST_F(StoredNamesTest, PipesAndDevicesInPlaceOfCompanyFilesAreNamedNotTakenForMissing) {
  const std::string harbor = Copy("HarborHardware", "a");
  const std::string devices = root / "devices";
  fs::create_directories(devices);
  fs::create_symlink("/dev/zero", devices + "/zero");
  fs::current_path(prog);
  String shown;
  SetFileMessageSink([&](const String& message, const String&) { shown += message + "\n"; });
  struct Kind {
    const char* name;
    std::function<void(const std::string& at)> make;
  };
  const Kind kinds[] = {
      {"a pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a link to a device", [](const std::string& at) { fs::create_symlink("/dev/null", at); }},
      {"a link to a link to a device", [&](const std::string& at) { fs::create_symlink(devices + "/zero", at); }},
  };
  // What each does with the file, and what it tells (the dialogs and the files' messages).
  const auto close = [&] {
    Open(harbor);
    ScriptedDialogs dialogs;
    dialogs.ExpectMsgBox(TextMatch::Any(), TextMatch::Any(), vbOK);
    g.QuietMode = 1;
    ClosePeriod();
    g.QuietMode = 0;
    EXPECT_EQ(g.PeriodsClosed, 8);
    return dialogs.Shown().empty() ? String() : dialogs.Shown()[0].text;
  };
  struct Case {
    const char* file;
    std::function<String()> act;
  };
  const Case cases[] = {
      {"coinfow.dat",
       [&] {
         const FileResult r = ReadSetupOf(harbor);
         EXPECT_FALSE(r.ok || r.missing);
         EXPECT_TRUE(Trim(g.CompanyName).empty());  // no company of that folder, old or new
         return String();
       }},
      {"bhist.dat", close},
      {"inputs12_31_2016.prn", close},
      {"ipicinfw.dat",
       [&] {
         Open(harbor);
         EXPECT_FALSE(GetIpicInfo().ok);
         return String();
       }},
  };
  for (const Case& c : cases) {
    const std::string at = harbor + "/" + c.file;
    const std::string bytes = ReadFileBytes(at);
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(c.file) + " as " + k.name);
      fs::remove(at);
      k.make(at);
      const auto before = test_support::FolderSnapshot(harbor);
      shown.clear();
      const String told = c.act() + "\n" + shown;
      EXPECT_NE(told.find(at + " is not a regular file"), String::npos) << told;
      EXPECT_EQ(told.find("does not exist"), String::npos) << told;
      EXPECT_EQ(test_support::FolderSnapshot(harbor), before);
      EXPECT_NE(fs::symlink_status(at).type(), fs::file_type::regular);
    }
    fs::remove(at);
    test_support::WriteTextFile(at, bytes);
  }
  SetFileMessageSink({});
}

}  // namespace
}  // namespace tw
