// Screen 3's load: the seeding of the inputs, the inputs file dialog and the read.
#include <gtest/gtest.h>

#include "core/engine/period_close.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"
#include "tests/support/folder_beside.h"

namespace tw::input_test {
namespace {

class Screen3LoadTest : public CompanyTest {
 protected:
  void SetUp() override {
    CompanyTest::SetUp();
    Company c;
    c.pools = {{"One", 1, 1000}, {"Two", 1, 2000}};
    Create(c);
    CloseWith({{1, {1100, 1.05}}, {2, {2100, 1.04}}});  // 12/31/2009 closed
  }
  // An inputs file with pool 1's line only.
  void WriteInputsWithoutPool2(const String& name) {
    WriteInputs(name, {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
    std::string kept;
    for (const String& line : ReadTextLines(Path(name)))
      if (line.rfind("2 ", 0) != 0) kept += line + "\r\n";
    WriteBytes(name, kept);
  }

  // Screen 3 loaded into `grid` on the inputs file `name`, made the current one and taken as
  // it is (no file dialog).
  void LoadSheet(const String& name, WorkbookGrid& grid, Screen3Session& session) {
    g.CurrentInputsFile = name;
    g.DataModified = 1;
    ASSERT_EQ(PrepareScreen3Inputs(dialog_, session.history, &session.indexAsWritten, &session.lastPeriodInputs),
              Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
  }

  // The note under the totals on pools without a line, its rows joined by a space; `last`
  // is given its last row when it has one.
  static String NoteOnPoolsWithoutALine(const WorkbookGrid& grid, const Screen3Layout& L, Long* last = nullptr) {
    String text;
    for (Long r = L.LastPeriodInputsNoteRow(); !grid.TextRC(r, 2).empty(); ++r) {
      text += (text.empty() ? "" : " ") + grid.TextRC(r, 2);
      if (last) *last = r;
    }
    return text;
  }

  ScriptedDialogs dialogs_;
  FileDialog dialog_;
  PoolHistoryCache history_;
};

TEST_F(Screen3LoadTest, AnInputsFileTheUserSavedIsNeverOverwritten) {
  // The user saved the next period's inputs under the last period's default name.
  const String saved = LifoInputsFileNameForLabel(Folder(), "12/31/2009");
  ASSERT_EQ(BaseName(saved), "act12_09.prn");
  WriteInputs("act12_09.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
  const std::string before = Bytes("act12_09.prn");
  g.DataModified = 1;  // no dialog: the file is taken as it is
  g.ResizePoolInputArrays(g.PoolCount);

  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(Bytes("act12_09.prn"), before);
  EXPECT_EQ(g.CurrentInputsFile, "act12_09.prn");  // a file of the company folder, by its name
  EXPECT_EQ(g.InputFifo(1), 1500);
  EXPECT_EQ(g.InputCurrentIndex(2), 1.2);
}

TEST_F(Screen3LoadTest, AMissingLastPeriodFileIsRebuiltAndTheRememberedNameKept) {
  std::filesystem::remove(folder_ / "act12_09.prn");
  WriteInputs("mine.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
  g.DataModified = 1;
  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_TRUE(Exists("act12_09.prn"));
  EXPECT_EQ(g.CurrentInputsFile, "mine.prn");
  EXPECT_EQ(g.InputFifo(2), 2500);
}

TEST_F(Screen3LoadTest, SeedingInMemoryMatchesTheRebuiltFile) {
  Company c;
  c.basis = RetailMethod;
  c.method = DualIndex;
  c.pools = {{"One", 1, 1000, 0.6, 0.8}, {"Two", 1, 2000, 0.5, 0.7}, {"Later", 4, 0}};
  TearDown();
  CompanyTest::SetUp();
  Create(c);
  CloseWith({{1, {1100, 1.05, 1.02, 0.61, 0.79}}, {2, {2100, 1.04, 1.01, 0.52, 0.71}}});
  ASSERT_TRUE(RebuildLifoInputsFile().ok);
  const BArray<Double> fifo = g.InputFifo, index = g.InputCurrentIndex, lpi = g.InputLayerPricingIndex,
                       lcc = g.InputLifoCostComplement, fcc = g.InputFifoCostComplement;
  g.ResizePoolInputArrays(g.PoolCount);
  SeedInputsFromLastClosedPeriod(history_);
  for (long p = 1; p <= g.PoolCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(g.InputFifo(p), fifo(p));
    EXPECT_EQ(g.InputCurrentIndex(p), index(p));
    EXPECT_EQ(g.InputLayerPricingIndex(p), lpi(p));
    EXPECT_EQ(g.InputLifoCostComplement(p), lcc(p));
    EXPECT_EQ(g.InputFifoCostComplement(p), fcc(p));
  }
  EXPECT_EQ(g.InputFifo(1), 1100);
}

TEST_F(Screen3LoadTest, TheLoadDialogOffersTheInputsFilesOfTheCompany) {
  WriteInputs("chosen.prn", {{1, {1300, 1.1}}, {2, {2300, 1.1}}});
  WriteInputs("current.prn", {{1, {1400, 1.1}}, {2, {2400, 1.1}}});
  g.DataModified = 0;
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "chosen.prn");
  ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  const FileDialogRequest& request = dialogs_.Shown().back().fileRequest;
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].description, "LIFO Input Data(.prn)");
  EXPECT_EQ(request.filters[0].pattern, "*.prn");
  EXPECT_EQ(request.filters[1].description, "ALL FILES");
  EXPECT_EQ(request.fileName, "current.prn");  // in the company folder, where the dialog starts
  EXPECT_EQ(g.CurrentInputsFile, "chosen.prn");
  EXPECT_EQ(g.InputFifo(1), 1300);

  dialogs_.ExpectOpenFileCancel("LOAD LIFO DATA FILE");
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kCancelled);
}

TEST_F(Screen3LoadTest, FromTheIpicReportsTheFileIsTakenWithoutADialogOnlyWhenItExists) {
  WriteInputs("ipic.prn", {{1, {1300, 1.1}}, {2, {2300, 1.1}}});
  g.DataModified = 1;
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  EXPECT_EQ(dialogs_.Shown().size(), 0u);

  g.CurrentInputsFile = Folder() + "gone.prn";
  g.DataModified = 1;
  dialogs_.ExpectMsgBox("LOAD LIFO DATA FILE",
                        TextMatch::Contains(Folder() + "gone.prn, the company's current inputs file, does not exist."),
                        vbOK);
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "ipic.prn");
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  // A remembered file that is gone: the next period's own file is proposed.
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, PeriodInputsFileName(Folder(), "12/31/2010"));
}

// The current inputs file the setup file names, kept in a folder outside the company, is
// gone after a restart (renamed away, or the company folder holds a file of its name only).
// Screen 3's load says so and which file its dialog proposes instead; a visit that saves
// nothing leaves the setup's file current, and the close still names it and refuses, before
// any question about closing from it.
TEST_F(Screen3LoadTest, ACurrentInputsFileGoneIsToldAndAVisitThatSavesNothingChangesNothing) {
  namespace fs = std::filesystem;
  const test_support::FolderBeside office(folder_);
  fs::create_directories(office.path);
  WriteInputs("current.prn", {{1, {1400, 1.1}}, {2, {2400, 1.1}}});
  const String own = PeriodInputsFileName(String(), "12/31/2010");
  for (const char* name : {"o2.prn", "current.prn"}) {
    SCOPED_TRACE(name);
    const String outside = (office.path / name).string();
    SetInputs({{1, {1900000, 1.1}}, {2, {2400, 1.1}}});
    ASSERT_TRUE(SaveLifoInputsFileAndSetup(outside).ok);
    fs::remove(outside);
    // The program starts again.
    const String folder = Folder();
    ResetSharedState();
    g.WherePath = g.DiskDriveDefault = folder;
    g.WhereFile = folder + "coinfow.dat";
    g.HoldGetCoinfoWhereFrom = "test";
    ASSERT_TRUE(ReadCompanySetup().ok);
    ASSERT_EQ(g.CurrentInputsFile, outside);
    const std::string setup = Bytes("coinfow.dat");
    const size_t first = dialogs_.Shown().size();

    const String instead = String(name) == "current.prn"
                               ? " (the company folder holds " + Folder() + "current.prn under the same name"
                               : String();
    dialogs_.ExpectMsgBox("LOAD LIFO DATA FILE",
                          TextMatch::Contains(outside + ", the company's current inputs file, does not exist" +
                                              instead),
                          vbOK);
    dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "current.prn");
    g.DataModified = 0;
    ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
    EXPECT_NE(dialogs_.Shown()[first].text.find("The load dialog proposes " + Folder() + own + " instead"),
              String::npos)
        << dialogs_.Shown()[first].text;
    EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, Folder() + own);
    EXPECT_EQ(g.CurrentInputsFile, "current.prn");
    EXPECT_EQ(g.InputFifo(1), 1400);
    // Left without a save (Exit and Don't Save with nothing typed).
    ForgetUnsavedInputsFile(outside);
    EXPECT_EQ(g.CurrentInputsFile, outside);
    EXPECT_EQ(Bytes("coinfow.dat"), setup);

    // The close names the file that is gone, and asks nothing.
    dialogs_.ExpectMsgBox("CLOSE PERIOD END",
                          TextMatch::Contains("The LIFO inputs file " + outside + " does not exist, so the"), vbOK);
    ClosePeriod();
    EXPECT_EQ(g.PeriodsClosed, 2);
    if (!instead.empty()) {
      EXPECT_NE(dialogs_.Shown().back().text.find("The company folder holds " + Folder() +
                                                   "current.prn under the same name, which is not taken in its place"),
                String::npos)
          << dialogs_.Shown().back().text;
    }
    dialogs_.Verify();
    EXPECT_EQ(Bytes("coinfow.dat"), setup);
  }
}

// The load and save prompts propose the period under way's own inputs file, never the
// closed period's archive; saving over an existing file other than the one the screen shows
// asks first (No keeps it byte for byte), and a closed period's file is always asked about.
TEST_F(Screen3LoadTest, ThePromptsProposeTheNextPeriodsOwnFileAndReplacingAFileAsks) {
  const String archive = LifoInputsFileNameForLabel(Folder(), "12/31/2009");
  const String own = PeriodInputsFileName(Folder(), "12/31/2010");
  ASSERT_EQ(BaseName(archive), "act12_09.prn");
  ASSERT_EQ(BaseName(own), "inputs12_31_2010.prn");
  EXPECT_EQ(ClosedPeriodOfInputsFile(archive), 2);
  EXPECT_EQ(ClosedPeriodOfInputsFile("C:\\DATA\\ACME\\INPUTS12_31_2008.PRN"), 1);
  EXPECT_EQ(ClosedPeriodOfInputsFile(own), 0);

  // A new company remembers no file, or the closed period's archive: the load proposes the
  // next period's own file, which, not saved yet, starts from the closed period's figures.
  for (const String& remembered : {String(), archive}) {
    SCOPED_TRACE(remembered);
    g.CurrentInputsFile = remembered;
    g.DataModified = 0;
    beeps_ = 0;
    dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", own);
    ASSERT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
    EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, own);
    EXPECT_EQ(g.CurrentInputsFile, BaseName(own));
    EXPECT_EQ(beeps_, 0);  // no "file missing" beeps
    EXPECT_EQ(g.InputFifo(1), 1100);
  }
  WriteBytes("other.prn", "kept\r\n");
  g.InputFifo(1) = 1234;
  struct Save {
    String chosen;
    int answer;         // to the question; 0: none asked
    const char* says;   // in the question
    bool saved;
  } saves[] = {
      {own, 0, nullptr, true},                                 // not there yet
      {own, 0, nullptr, true},                                 // the file the screen shows
      {Folder() + "other.prn", vbNo,
       "other.prn already exists.\r\n\r\nIt is not the inputs file of the period under way, 12/31/2010 (that is ",
       false},
      {archive, vbNo, "the closed period 12/31/2009", false},
      {archive, vbYes, "the closed period 12/31/2009", true},
      // The archive current: the question does not name it as the period under way's file.
      {Folder() + "other.prn", vbNo,
       "It is not the inputs file of the period under way, 12/31/2010, for which no inputs file is saved yet:",
       false},
  };
  for (const Save& k : saves) {
    SCOPED_TRACE(k.chosen);
    const String before = g.CurrentInputsFile;
    const bool existed = Exists(BaseName(k.chosen));
    const std::string bytes = existed ? Bytes(BaseName(k.chosen)) : std::string();
    dialogs_.ExpectSaveFile(kSaveInputsTitle, k.chosen);
    if (k.answer != 0) {
      dialogs_.ExpectMsgBox("REPLACE LIFO DATA FILE?", TextMatch::Contains(k.says), k.answer,
                            vbYesNo + vbExclamation + vbDefaultButton2);
    }
    const SaveStepResult result = SaveCurrentDataFile(dialog_, Folder());
    dialogs_.Verify();
    const auto& shown = dialogs_.Shown();
    ASSERT_GE(shown.size(), k.answer != 0 ? 2u : 1u);
    EXPECT_EQ(LifoInputsPath(shown[shown.size() - (k.answer != 0 ? 2 : 1)].fileRequest.fileName), LifoInputsPath(own));
    if (k.saved) {
      EXPECT_EQ(result, SaveStepResult::kSaved);
      EXPECT_EQ(g.CurrentInputsFile, BaseName(k.chosen));
      EXPECT_NE(Bytes(BaseName(k.chosen)).find("1,234"), std::string::npos);
    } else {
      EXPECT_EQ(result, SaveStepResult::kCancelled);
      EXPECT_EQ(g.CurrentInputsFile, before);
      EXPECT_EQ(Bytes(BaseName(k.chosen)), bytes);
    }
  }
  // The archive now current: the save still proposes the own file, and File > Save File
  // asks before writing the archive again.
  dialogs_.ExpectSaveFileCancel(kSaveInputsTitle);
  EXPECT_EQ(SaveCurrentDataFile(dialog_, Folder()), SaveStepResult::kCancelled);
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, own);
  g.InputFifo(1) = 4321;
  Screen3Session session;
  session.changed = true;
  const std::string archived = Bytes(BaseName(archive));
  dialogs_.ExpectMsgBox("REPLACE LIFO DATA FILE?", TextMatch::Contains("the closed period 12/31/2009"), vbNo);
  EXPECT_FALSE(SaveInputsFileIfChanged(session));
  EXPECT_EQ(Bytes(BaseName(archive)), archived);
  dialogs_.ExpectMsgBox("REPLACE LIFO DATA FILE?", TextMatch::Any(), vbYes);
  EXPECT_TRUE(SaveInputsFileIfChanged(session));
  EXPECT_NE(Bytes(BaseName(archive)).find("4,321"), std::string::npos);
}


// A close spends the inputs it closed from, whoever closed it and whatever was typed or
// handed over before: Screen 3 opened next asks for the period now under way's file
// (proposing its own name), instead of taking the closed period's file without a dialog.
TEST_F(Screen3LoadTest, AfterACloseScreen3AsksForTheNextPeriodsFile) {
  struct Case {
    const char* file;
    bool byHand;  // the close question answered; else QuietMode (the batch, the IPIC reports window)
  };
  const Case cases[] = {{"ipic.prn", false}, {"inputs12_31_2010.prn", true}, {"act12_09.prn", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    WriteInputs(c.file, {{1, {1200, 1.06}}, {2, {2200, 1.05}}});
    g.DataModified = 1;  // typed on Screen 3 or handed over by the IPIC run
    g.QuietMode = c.byHand ? 0 : 1;
    if (c.byHand) {
      // A closed period's file is named as such in the question.
      const bool spent = ClosedPeriodOfInputsFile(c.file) != 0;
      dialogs_.ExpectMsgBox("CLOSE PERIOD END",
                            TextMatch::Contains(spent ? "inputs file of the closed period 12/31/2009" : c.file), vbYes);
    }
    ClosePeriod();
    g.QuietMode = 0;
    ASSERT_EQ(g.PeriodsClosed, 3) << (messages_.empty() ? String() : messages_.back());
    EXPECT_EQ(g.DataModified, 0);
    EXPECT_FALSE(NextPeriodInputsFileSaved());
    EXPECT_NE(ClosedPeriodOfInputsFile(g.CurrentInputsFile), 0) << g.CurrentInputsFile;

    dialogs_.ExpectOpenFileCancel("LOAD LIFO DATA FILE");
    EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kCancelled);
    dialogs_.Verify();
    EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, PeriodInputsFileName(Folder(), "12/31/2011"));
  }
}

// A pool the inputs file read has no line for keeps last period's figures, which the sheet
// shows as its inputs: the note under the totals names it and says so (printed with the
// sheet) until one of its inputs is typed. A file with a line for every pool has no note.
TEST_F(Screen3LoadTest, APoolWithoutALineInTheFileShowsLastPeriodsFiguresWithANote) {
  struct Case {
    bool lineOfPool2;
    const char* note;
  };
  const Case cases[] = {
      {false,
       "Pool 2 (Two) has no line in the LIFO inputs file mine.prn: its figures shown are last period's, not "
       "entered for this period; saving or closing writes them into the file."},
      {true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    if (c.lineOfPool2) {
      WriteInputs("mine.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
    } else {
      WriteInputsWithoutPool2("mine.prn");
    }
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_NO_FATAL_FAILURE(LoadSheet("mine.prn", grid, session));
    const Screen3Layout& L = session.layout;
    // The note, which may take more than one row, and its last row.
    const auto note = [&grid, &L](Long* last = nullptr) { return NoteOnPoolsWithoutALine(grid, L, last); };
    Long lastNoteRow = L.LastRow();
    EXPECT_EQ(note(&lastNoteRow), c.note);
    EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(lastNoteRow));
    if (!*c.note) continue;
    // Last period's figures of pool 2 (closed with 2100 at 1.04) stand as its inputs.
    EXPECT_EQ(grid.NumberRC(9, 4), 2100);
    EXPECT_NEAR(grid.NumberRC(9, 6), 1.04, 1e-9);
    // Another pass leaves the note; a FIFO typed for the pool takes it away.
    CalcScreen3(grid, session);
    EXPECT_EQ(note(), c.note);
    grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
    ASSERT_TRUE(grid.UserEdit(9, 4, "2300"));
    EXPECT_EQ(note(), "");
    EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(L.LastRow()));
  }
}


// What Screen 3 shows for a pool its inputs file has no line for (last period's figures) is
// what its Close books: Close asks first, naming the pool and its figures; No saves and
// closes nothing; Yes saves the line with the others and closes the period on it, without the
// close's own question about pools missing from the file. Save File writes the line too
// (leaving the screen counts it as unsaved until then), so that a close from the main menu
// books the same figures.
TEST_F(Screen3LoadTest, ClosingAPoolWithoutALineBooksWhatTheScreenShows) {
  enum class Road { kCloseNo, kCloseYes, kSaveThenMainMenuClose };
  for (const Road road : {Road::kCloseNo, Road::kCloseYes, Road::kSaveThenMainMenuClose}) {
    SCOPED_TRACE(static_cast<int>(road));
    TearDown();
    SetUp();
    WriteInputsWithoutPool2("mine.prn");
    const std::string before = Bytes("mine.prn");
    const std::string history = Bytes("bhist.dat");
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_NO_FATAL_FAILURE(LoadSheet("mine.prn", grid, session));
    g.DataModified = 0;
    const Screen3Layout& L = session.layout;
    const double expense[] = {grid.NumberRC(7, L.c), grid.NumberRC(9, L.c)};
    const double inventory[] = {grid.NumberRC(7, L.c + 1), grid.NumberRC(9, L.c + 1)};
    ASSERT_GT(inventory[1], 1900);  // pool 2 stands at 2100 and 1.04, not liquidated
    EXPECT_EQ(PoolsWithoutLineShown(session), std::vector<Integer>{2});
    EXPECT_TRUE(Screen3HoldsUnsavedInputs(session));

    if (road == Road::kSaveThenMainMenuClose) {
      ASSERT_TRUE(SaveInputsFileIfChanged(session));
      EXPECT_FALSE(Screen3HoldsUnsavedInputs(session));
      CalcScreen3(grid, session);
      EXPECT_EQ(grid.TextRC(L.LastPeriodInputsNoteRow(), 2), "");  // the file has its line now
      dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
      ClosePeriod();
    } else {
      dialogs_.ExpectMsgBox(kPoolsMissingTitle,
                            "The LIFO inputs file mine.prn has no line for this pool, which the screen shows at the "
                            "last period's (12/31/2009) figures and counts in its totals:\r\nPool 2 - Two: FIFO "
                            "2,100, index 1.040000\r\n\r\nThe period is closed on the figures the screen shows. If "
                            "Yes is selected, its figures are saved into the LIFO inputs file with the others first "
                            "(the save dialog follows), and the 12/31/2010 period end is closed on them. If No is "
                            "selected, nothing is saved or closed: type this period's figures for this pool "
                            "first.\r\n\r\nDo you want to close this period end?",
                            road == Road::kCloseYes ? vbYes : vbNo, vbYesNo + vbDefaultButton2 + vbExclamation);
      if (road == Road::kCloseYes) {
        dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "mine.prn");
        dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);  // and no question about pool 2
      }
      EXPECT_EQ(CloseYearCommand(dialog_, Screen3HoldsUnsavedInputs(session), PoolsWithoutLineShown(session)),
                road == Road::kCloseYes ? CloseYearResult::kClosed : CloseYearResult::kDeclined);
    }
    dialogs_.Verify();
    if (road == Road::kCloseNo) {
      EXPECT_EQ(g.PeriodsClosed, 2);
      EXPECT_EQ(Bytes("mine.prn"), before);
      EXPECT_EQ(Bytes("bhist.dat"), history);
      continue;
    }
    ASSERT_EQ(g.PeriodsClosed, 3);
    EXPECT_NE(Bytes("mine.prn").find("2,100"), std::string::npos);
    for (Integer p : {1, 2}) {
      SCOPED_TRACE(p);
      g.CurrentPool = p;
      ASSERT_TRUE(GetLapse().ok);
      EXPECT_EQ(g.CurrentYearCost(3), p == 1 ? 1500 : 2100);
      EXPECT_NEAR(g.LifoInventory(3), inventory[p - 1], 0.005);
      EXPECT_NEAR(g.LifoExpense(3), expense[p - 1], 0.005);
    }
  }
}

// The note on pools without a line is broken into lines no wider than the sheet: each line
// within the columns from the pool names to the last one, nothing of the text lost, the
// print range down to its last line; a note that fits stands on one line.
TEST_F(Screen3LoadTest, TheNoteOnPoolsWithoutALineFitsTheSheet) {
  EXPECT_EQ(Screen3NoteLines("a bb ccc", 4, Screen3TextDigits), (std::vector<String>{"a bb", "ccc"}));
  EXPECT_EQ(Screen3NoteLines("a bb ccc", 100, Screen3TextDigits), std::vector<String>{"a bb ccc"});
  EXPECT_EQ(Screen3NoteLines("abcdef gh", 3, Screen3TextDigits), (std::vector<String>{"abcdef", "gh"}));
  EXPECT_EQ(Screen3TextDigits("Ab1"), 3.3);

  g.PoolName(2) = "PLUMBING, HEATING AND AIR CONDITIONING SUPPLIES";
  WriteInputsWithoutPool2("a-rather-long-inputs-file-name-for-the-period.prn");
  WorkbookGrid grid;
  Screen3Session session;
  ASSERT_NO_FATAL_FAILURE(LoadSheet("a-rather-long-inputs-file-name-for-the-period.prn", grid, session));
  const Screen3Layout& L = session.layout;
  double digits = 0;
  for (Long col = 2; col <= L.flag; ++col) digits += grid.ColWidth(col) / 256.0;
  Long last = L.LastPeriodInputsNoteRow();
  const String joined = NoteOnPoolsWithoutALine(grid, L, &last);
  for (Long r = L.LastPeriodInputsNoteRow(); r <= last; ++r) {
    SCOPED_TRACE(r);
    const String line = grid.TextRC(r, 2);
    EXPECT_LE(Screen3TextDigits(line), digits - 2) << line;
  }
  EXPECT_GT(last, L.LastPeriodInputsNoteRow());  // more than one line
  EXPECT_EQ(joined,
            "Pool 2 (PLUMBING, HEATING AND AIR CONDITIONING SUPPLIES) has no line in the LIFO inputs file "
            "a-rather-long-inputs-file-name-for-the-period.prn: its figures shown are last period's, not entered for "
            "this period; saving or closing writes them into the file.");
  EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(last));
  // Typed figures take the note away, every line of it.
  grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
  ASSERT_TRUE(grid.UserEdit(9, 4, "2300"));
  for (Long r = L.LastPeriodInputsNoteRow(); r <= last; ++r) EXPECT_EQ(grid.TextRC(r, 2), "") << r;
  EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(L.LastRow()));
}
}  // namespace
}  // namespace tw::input_test
