// Screen 3's load: the seeding of the inputs, the inputs file dialog and the read.
#include <gtest/gtest.h>

#include "core/files/lifo_inputs.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/fs/textfile.h"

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
  dialogs_.ExpectOpenFile("LOAD LIFO DATA FILE", Folder() + "ipic.prn");
  EXPECT_EQ(PrepareScreen3Inputs(dialog_, history_), Screen3LoadStatus::kLoaded);
  // A remembered file that is gone: the next period's own file is proposed.
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, PeriodInputsFileName(Folder(), "12/31/2010"));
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
       "entered for this period."},
      {true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    WriteInputs("mine.prn", {{1, {1500, 1.1}}, {2, {2500, 1.2}}});
    if (!c.lineOfPool2) {
      std::string kept;
      for (const String& line : ReadTextLines(Path("mine.prn")))
        if (line.rfind("2 ", 0) != 0) kept += line + "\r\n";
      WriteBytes("mine.prn", kept);
    }
    g.CurrentInputsFile = "mine.prn";
    g.DataModified = 1;  // no dialog: the file is taken as it is
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(PrepareScreen3Inputs(dialog_, session.history, &session.indexAsWritten, &session.lastPeriodInputs),
              Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    const Screen3Layout& L = session.layout;
    EXPECT_EQ(grid.TextRC(L.LastPeriodInputsNoteRow(), 2), c.note);
    EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(*c.note ? L.LastPeriodInputsNoteRow() : L.LastRow()));
    if (!*c.note) continue;
    // Last period's figures of pool 2 (closed with 2100 at 1.04) stand as its inputs.
    EXPECT_EQ(grid.NumberRC(9, 4), 2100);
    EXPECT_NEAR(grid.NumberRC(9, 6), 1.04, 1e-9);
    // Another pass leaves the note; a FIFO typed for the pool takes it away.
    CalcScreen3(grid, session);
    EXPECT_EQ(grid.TextRC(L.LastPeriodInputsNoteRow(), 2), c.note);
    grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
    ASSERT_TRUE(grid.UserEdit(9, 4, "2300"));
    EXPECT_EQ(grid.TextRC(L.LastPeriodInputsNoteRow(), 2), "");
    EXPECT_EQ(grid.PrintRangeText(), "A1:I" + std::to_string(L.LastRow()));
  }
}

}  // namespace
}  // namespace tw::input_test
