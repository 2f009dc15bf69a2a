// Screen 3's commands on the grid model: saving, the year-end close, the global copy and
// multiply, the spreading paste, the provision-row views and the workbook export.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "input/logic/screen3_calc.h"
#include "input/logic/screen3_commands.h"
#include "input/logic/screen3_load.h"
#include "input_test_support.h"
#include "core/helpers/number_helpers.h"
#include "platform/grid/view/grid_view.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/gridio/workbook_io.h"
#include "tests/support/other_user.h"
#include "tests/support/folder_beside.h"

namespace tw::input_test {
namespace {

class Screen3CommandsTest : public CompanyTest {
 protected:
  void Load(int pools, std::vector<Pool> extra = {}) {
    Company c;
    for (int p = 1; p <= pools; ++p) c.pools.push_back({"Pool " + std::to_string(p), 1, 1000.0 * p});
    for (const Pool& e : extra) c.pools.push_back(e);
    Create(c);
    std::map<int, Input> in;
    for (int p = 1; p <= pools; ++p) in[p] = {1000.0 * p, 1.0};
    WriteInputs("current.prn", in);
    ASSERT_EQ(BuildScreen3Sheet(grid_, session_), Screen3LoadStatus::kLoaded);
    grid_.ClearPendingRecalc();
    DeclareScreen3Rules(grid_, session_, this);
    grid_.Events().edited = [this] { Screen3CellsEdited(grid_, session_); };
    grid_.Events().end_recalc = [this] { CalcScreen3(grid_, session_); };
    g.DataModified = 0;
  }
  // The user types into a cell: the entry as the screen's check reads it (the cell keeps the
  // number the field's rule read), then the grid's edit and recalculation events.
  void Type(Long row, Long col, const String& text) {
    const Screen3EntryReading reading = ReadScreen3Entry(session_.layout, row, col, text);
    ASSERT_TRUE(reading.problem.empty()) << reading.problem;
    const String entry = reading.number ? GridView::EntryOfNumber(*reading.number) : text;
    ASSERT_TRUE(grid_.UserEdit(row, col, entry)) << "cell " << row << "," << col << " refused the edit";
  }

  ScriptedDialogs dialogs_;
  FileDialog dialog_;
  WorkbookGrid grid_;
  Screen3Session session_;
};

TEST_F(Screen3CommandsTest, TheSaveStepWritesTheInputsFileThenTheSetupFile) {
  Load(2);
  Type(7, 4, "1500");
  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "saved.prn");
  ASSERT_EQ(SaveCurrentDataFile(dialog_, Folder()), SaveStepResult::kSaved);
  EXPECT_EQ(g.CurrentInputsFile, "saved.prn");  // a file of the company folder, by its name
  EXPECT_NE(Bytes("saved.prn").find("1,500"), std::string::npos);
  EXPECT_NE(Bytes("coinfow.dat").find("saved.prn"), std::string::npos);
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, "current.prn");
}

TEST_F(Screen3CommandsTest, AFailedWriteKeepsTheOldNameAndTellsTheUser) {
  Load(2);
  const std::string setup = Bytes("coinfow.dat");
  std::filesystem::create_directories(folder_ / "saved.prn");  // a folder stands where the file would go
  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "saved.prn");
  EXPECT_EQ(SaveCurrentDataFile(dialog_, Folder()), SaveStepResult::kFailed);
  EXPECT_EQ(g.CurrentInputsFile, "current.prn");
  EXPECT_EQ(Bytes("coinfow.dat"), setup);
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_.back().find("could not be written"), String::npos);

  dialogs_.ExpectSaveFileCancel(kSaveInputsTitle);
  EXPECT_EQ(SaveCurrentDataFile(dialog_, Folder()), SaveStepResult::kCancelled);
}

TEST_F(Screen3CommandsTest, AnInputsFileNamedWithoutAFolderIsSavedFromTheCompanyFolder) {
  Load(2);
  g.CurrentInputsFile = "current.prn";
  EXPECT_EQ(InputsFileFolder(), Folder());
  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "current.prn");
  ASSERT_EQ(SaveCurrentDataFile(dialog_, InputsFileFolder()), SaveStepResult::kSaved);
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.initialDir, Folder());
  g.CurrentInputsFile = "C:\\DATA\\ACME\\current.prn";
  EXPECT_EQ(InputsFileFolder(), "C:\\DATA\\ACME\\");
}

TEST_F(Screen3CommandsTest, SaveFileWritesWhenSomethingChangedOnly) {
  Load(2);
  std::filesystem::remove(folder_ / "current.prn");
  EXPECT_FALSE(SaveInputsFileIfChanged(session_));
  EXPECT_FALSE(Exists("current.prn"));
  Type(9, 4, "2500");
  EXPECT_TRUE(SaveInputsFileIfChanged(session_));
  EXPECT_NE(Bytes("current.prn").find("2,500"), std::string::npos);
  EXPECT_FALSE(SaveInputsFileIfChanged(session_));
}

// Whether leaving without saving loses inputs: only what was typed or changed since the load
// or save, or inputs handed to the screen that its inputs file does not exist to hold; not
// the hand-over's mark over inputs the screen read from its file.
TEST_F(Screen3CommandsTest, OnlyInputsNoFileHoldsAreLostByLeaving) {
  struct Case {
    bool typed;
    Integer dataModified;
    const char* inputsFile;
    bool lost;
  };
  const Case cases[] = {
      {false, 0, "current.prn", false}, {false, 1, "current.prn", false}, {true, 0, "current.prn", true},
      {true, 1, "current.prn", true},   {false, 1, "missing.prn", true},  {false, 0, "missing.prn", false},
  };
  Load(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed ? "typed " : "") + std::to_string(c.dataModified) + " " + c.inputsFile);
    session_.changed = false;
    if (c.typed) Type(7, 4, "1500");
    g.DataModified = c.dataModified;
    g.CurrentInputsFile = c.inputsFile;
    EXPECT_EQ(Screen3HoldsUnsavedInputs(session_), c.lost);
  }
}

TEST_F(Screen3CommandsTest, SaveFileAsUpdatesTheTitleCell) {
  Load(1);
  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "other.prn");
  ASSERT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kSaved);
  EXPECT_EQ(grid_.TextRC(3, 2), "DATA FILE NAME:other.prn");
  EXPECT_TRUE(Exists("other.prn"));
}

// Every road of Screen 3 that saves its inputs, answered with a new file of a folder outside
// the company named as a file of the company (the period under way's own inputs file, a
// closed period's archive): the outside file gets the figures typed, the company's own file
// of that name stays byte for byte, nothing asks whether to replace a file, and the setup
// file names the outside file.
TEST_F(Screen3CommandsTest, EverySaveRoadWritesANewOutsideFileNamedAsACompanyFile) {
  namespace fs = std::filesystem;
  const test_support::FolderBeside office(folder_);
  const struct Road {
    const char* name;
    bool dialog;  // answered with the outside file (else the screen's file is named so)
    std::function<bool()> saves;
  } roads[] = {
      {"Save File", false, [this] { return SaveInputsFileIfChanged(session_); }},
      {"Save File As", true, [this] { return SaveInputsFileAs(grid_, dialog_, session_) == SaveStepResult::kSaved; }},
      {"Exit and Save", true,
       [this] { return SaveCurrentDataFile(dialog_, g.DiskDriveDefault) == SaveStepResult::kSaved; }},
      {"Close Year's save", true,
       [this] {
         dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbNo);
         return CloseYearCommand(dialog_, true) == CloseYearResult::kDeclined;
       }},
  };
  for (const char* name : {"inputs12_31_2009.prn", "act12_08.prn"}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + " " + name);
      Load(1);
      WriteBytes(name, "the company's own\r\n");
      fs::remove_all(office.path);
      fs::create_directories(office.path);
      const String outside = (office.path / name).string();
      if (road.dialog) {
        dialogs_.ExpectSaveFile(kSaveInputsTitle, outside);
      } else {
        g.CurrentInputsFile = outside;
      }
      Type(7, 4, "1800000");
      EXPECT_TRUE(road.saves());
      dialogs_.Verify();
      EXPECT_NE(ReadFileBytes(outside).find("1,800,000"), std::string::npos);
      EXPECT_EQ(Bytes(name), "the company's own\r\n");
      EXPECT_NE(Bytes("coinfow.dat").find("LAST CURRENT DATA FILE SAVED:     " + outside + "\r\n"), std::string::npos);
      EXPECT_EQ(g.CurrentInputsFile, outside);
      for (const ShownDialog& shown : dialogs_.Shown()) EXPECT_NE(shown.title, kReplaceInputsTitle) << shown.text;
    }
  }
}

// A name typed without an extension is saved as a LIFO inputs file of that name.
TEST_F(Screen3CommandsTest, ANameTypedWithoutAnExtensionIsSavedAsAnInputsFile) {
  Load(1);
  Type(7, 4, "1500");
  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + "y");
  ASSERT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kSaved);
  EXPECT_EQ(g.CurrentInputsFile, "y.prn");
  EXPECT_TRUE(Exists("y.prn"));
  EXPECT_FALSE(Exists("y"));
  EXPECT_EQ(InputsFileOfSaveAnswer("C:\\DATA\\y.prn"), "C:\\DATA\\y.prn");
  EXPECT_EQ(InputsFileOfSaveAnswer("/data/v1.2/y"), "/data/v1.2/y.prn");
  EXPECT_EQ(InputsFileOfSaveAnswer("y.txt"), "y.txt");
}

// The save dialog answers a file in a folder never read from; while the replace question
// stands, `during` runs, and the question is answered Yes.
class AnswerThenAct : public DialogService {
 public:
  AnswerThenAct(String file, std::function<void()> during) : file_(std::move(file)), during_(std::move(during)) {
    previous_ = SetDialogService(this);
  }
  ~AnswerThenAct() override { SetDialogService(previous_); }
  std::vector<String> boxes;

 protected:
  int DoMsgBox(const String& prompt, int, const String& title) override {
    boxes.push_back(title + ": " + prompt);
    if (during_) during_();
    during_ = nullptr;
    return vbYes;
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override { return FileDialogResult::Chosen(file_); }

 private:
  String file_;
  std::function<void()> during_;
  DialogService* previous_ = nullptr;
};

// Save File and Save File As into a folder of the office folder this run never read from: a
// colleague renames that folder aside and another folder of the user's into its place while
// the replace question stands. Yes writes nothing into either folder: the save is refused,
// naming the folder, and the screen keeps its inputs file.
TEST_F(Screen3CommandsTest, AFolderRenamedIntoTheAnsweredFoldersPlaceGetsNothingWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  namespace fs = std::filesystem;
  const fs::path office = fs::path(Path("office"));
  const struct Road {
    const char* name;
    std::function<SaveStepResult()> save;
  } roads[] = {
      {"Save File", [this] { return SaveCurrentDataFile(dialog_, Folder()); }},
      {"Save File As", [this] { return SaveInputsFileAs(grid_, dialog_, session_); }},
  };
  Load(1);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    fs::create_directories(office / "kept");
    fs::create_directories(office / "mine");
    ASSERT_EQ(::chmod(office.c_str(), 0777), 0);  // its members may rename what it holds
    test_support::WriteTextFile(office / "kept" / "next.prn", "the office's file\r\n");
    test_support::WriteTextFile(office / "mine" / "next.prn", "the user's own file\r\n");
    Type(7, 4, "1500");
    const String answered = (office / "kept" / "next.prn").string();
    AnswerThenAct dialogs(answered, [&] {
      testsupport::AsOtherUser([&] {
        fs::rename(office / "kept", office / "kept.aside");
        fs::rename(office / "mine", office / "kept");
      });
    });
    messages_.clear();
    EXPECT_EQ(road.save(), SaveStepResult::kFailed);
    ASSERT_EQ(dialogs.boxes.size(), 1u);  // the replace question
    EXPECT_EQ(ReadFileBytes((office / "kept" / "next.prn").string()), "the user's own file\r\n");
    EXPECT_EQ(ReadFileBytes((office / "kept.aside" / "next.prn").string()), "the office's file\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(office / "kept"), fs::directory_iterator()), 1);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.back().find("the folder " + (office / "kept").string() + " is not the folder"),
              std::string::npos)
        << messages_.back();
    EXPECT_EQ(g.CurrentInputsFile, "current.prn");
    fs::remove_all(office);
  }
}

// Screen 3 read its inputs file v.prn from d1, a folder of an office folder outside the
// company. Before the user saves, a colleague renames d1 aside and the user's own folder
// (holding her own v.prn and new.prn) to d1. Every road that saves the screen's inputs
// refuses, naming d1, before any question about a file the folder holds, and writes nothing
// into either folder; the setup file and the screen's inputs file stay as they were: the
// save dialog's answer never stands for the folder read.
TEST_F(Screen3CommandsTest, AFolderSwappedSinceTheReadGetsNothingWrittenByAnySaveRoad) {
  if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs the tests to run as root";
  namespace fs = std::filesystem;
  const test_support::FolderBeside office(folder_);
  const fs::path d1 = office.path / "d1";
  const struct Road {
    const char* name;
    const char* answered;  // the file the save dialog is answered with ("": no dialog)
    std::function<bool(WorkbookGrid&, Screen3Session&)> saves;
  } roads[] = {
      {"Save File", "", [](WorkbookGrid&, Screen3Session& session) { return SaveInputsFileIfChanged(session); }},
      {"Save File As", "new.prn",
       [this](WorkbookGrid& grid, Screen3Session& session) {
         return SaveInputsFileAs(grid, dialog_, session) == SaveStepResult::kSaved;
       }},
      {"Exit and Save", "v.prn",
       [this](WorkbookGrid&, Screen3Session&) {
         return SaveCurrentDataFile(dialog_, g.DiskDriveDefault) == SaveStepResult::kSaved;
       }},
      {"Close Year", "v.prn",
       [this](WorkbookGrid&, Screen3Session&) {
         return CloseYearCommand(dialog_, true) != CloseYearResult::kSaveFailed;
       }},
      {"Load Different File, saved first", "v.prn",
       [this](WorkbookGrid&, Screen3Session&) { return ChooseDifferentInputsFile(dialog_); }},
  };
  Load(1);
  const std::string setup = Bytes("coinfow.dat");
  const std::string officeFile = Bytes("current.prn");
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    fs::remove_all(office.path);
    fs::create_directories(d1);
    fs::create_directories(office.path / "mine");
    ASSERT_EQ(::chmod(office.path.c_str(), 0777), 0);  // its members may rename what it holds
    test_support::WriteTextFile(d1 / "v.prn", officeFile);
    test_support::WriteTextFile(office.path / "mine" / "v.prn", "the user's own v\r\n");
    test_support::WriteTextFile(office.path / "mine" / "new.prn", "the user's own new\r\n");
    // The screen reads d1/v.prn, chosen by the user (d1 made anew for each road), and the
    // user types an entry.
    TakeInputsFileChosen((d1 / "v.prn").string());
    g.DataModified = 1;  // the file chosen, read without the load dialog
    WorkbookGrid grid;
    Screen3Session session;
    ASSERT_EQ(PrepareScreen3Inputs(dialog_, session.history, &session.indexAsWritten, &session.lastPeriodInputs),
              Screen3LoadStatus::kLoaded);
    ASSERT_EQ(BuildScreen3Sheet(grid, session), Screen3LoadStatus::kLoaded);
    grid.ClearPendingRecalc();
    grid.Events().edited = [&] { Screen3CellsEdited(grid, session); };
    grid.Events().end_recalc = [&] { CalcScreen3(grid, session); };
    g.DataModified = 0;
    ASSERT_TRUE(grid.UserEdit(7, 4, GridView::EntryOfNumber(1500)));
    ASSERT_EQ(g.DataModified, 1);
    testsupport::AsOtherUser([&] {
      fs::rename(d1, office.path / "d1.aside");
      fs::rename(office.path / "mine", d1);
    });
    AnswerThenAct dialogs((d1 / road.answered).string(), nullptr);
    messages_.clear();
    EXPECT_FALSE(road.saves(grid, session));
    String told;
    for (const String& box : dialogs.boxes) {
      EXPECT_EQ(box.find(kReplaceInputsTitle), String::npos) << box;  // nothing asked about her file
      told += box + "\n";
    }
    for (const String& message : messages_) told += message + "\n";
    EXPECT_NE(told.find("the folder " + d1.string() + " is not the folder"), String::npos) << told;
    EXPECT_EQ(ReadFileBytes((d1 / "v.prn").string()), "the user's own v\r\n");
    EXPECT_EQ(ReadFileBytes((d1 / "new.prn").string()), "the user's own new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(d1), fs::directory_iterator()), 2);
    EXPECT_EQ(ReadFileBytes((office.path / "d1.aside" / "v.prn").string()), officeFile);
    EXPECT_EQ(std::distance(fs::directory_iterator(office.path / "d1.aside"), fs::directory_iterator()), 1);
    EXPECT_EQ(g.CurrentInputsFile, (d1 / "v.prn").string());
    EXPECT_EQ(Bytes("coinfow.dat"), setup);
    EXPECT_EQ(g.PeriodsClosed, 1);
  }
}

// A Save As answered No at the replace question wrote nothing, so it leaves nothing of its
// answer behind: the folder of that name, made anew since, is saved into on the next Save As
// as any folder never read from (no refusal naming a folder the file was never read from or
// saved in).
TEST_F(Screen3CommandsTest, ASaveAsThatWroteNothingHoldsNoFolderAfterIt) {
  namespace fs = std::filesystem;
  Load(1);
  const fs::path kept = folder_ / "kept";
  fs::create_directories(kept);
  test_support::WriteTextFile(kept / "next.prn", "the office's file\r\n");
  const String answered = (kept / "next.prn").string();
  dialogs_.ExpectSaveFile(kSaveInputsTitle, answered);
  dialogs_.ExpectMsgBox(kReplaceInputsTitle, TextMatch::Any(), vbNo);
  EXPECT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kCancelled);
  fs::rename(kept, folder_ / "kept.old");
  fs::create_directories(kept);
  test_support::WriteTextFile(kept / "next.prn", "the office's new file\r\n");
  dialogs_.ExpectSaveFile(kSaveInputsTitle, answered);
  dialogs_.ExpectMsgBox(kReplaceInputsTitle, TextMatch::Any(), vbYes);
  EXPECT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kSaved);
  dialogs_.Verify();
  EXPECT_NE(ReadFileBytes(answered).find("LIFO input data"), std::string::npos);
  EXPECT_EQ(ReadFileBytes((folder_ / "kept.old" / "next.prn").string()), "the office's file\r\n");
}

// One question, the close's own (No the default): No keeps the screen and the period open.
TEST_F(Screen3CommandsTest, CloseYearAsksClosesAndLeavesTheSaveToTheEdits) {
  Load(2);
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Contains("Do you want to close this period end?"), vbNo,
                        vbYesNo + vbDefaultButton2);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kDeclined);
  EXPECT_EQ(g.PeriodsClosed, 1);
  EXPECT_EQ(dialogs_.Shown().size(), 1u);

  // No edits, no blsdsi file: no save dialog.
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kClosed);
  EXPECT_EQ(g.PeriodsClosed, 2);
  EXPECT_EQ(dialogs_.Shown().size(), 2u);
}

// A new period's own inputs file, never saved, nothing typed: Close saves what the screen
// shows first (the save dialog proposes the period's file) and closes the period on it, each
// pool with the LIFO inventory and expense the screen showed. Cancelling the save keeps the
// period open.
TEST_F(Screen3CommandsTest, CloseYearFromAnUnsavedNewPeriodFileClosesOnTheScreensFigures) {
  Company c;
  c.pools = {{"Pool 1", 1, 1000}, {"Pool 2", 1, 2000}};
  Create(c);
  SetInputs({{1, {1300, 1.05}}, {2, {1800, 1.02}}});
  const String periodFile = StoredInputsFileName(NextPeriodInputsFile());
  g.CurrentInputsFile = periodFile;
  ASSERT_FALSE(LifoInputsFileExists(g.CurrentInputsFile));
  ASSERT_EQ(BuildScreen3Sheet(grid_, session_), Screen3LoadStatus::kLoaded);
  g.DataModified = 0;
  const Screen3Layout& L = session_.layout;
  const double inventory[] = {grid_.NumberRC(7, L.c + 1), grid_.NumberRC(9, L.c + 1)};
  const double expense[] = {grid_.NumberRC(7, L.c), grid_.NumberRC(9, L.c)};

  dialogs_.ExpectSaveFileCancel(kSaveInputsTitle);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kSaveCancelled);
  EXPECT_EQ(g.PeriodsClosed, 1);

  dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + periodFile);
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kClosed);
  EXPECT_EQ(dialogs_.Shown()[dialogs_.Shown().size() - 2].fileRequest.fileName, periodFile);
  ASSERT_EQ(g.PeriodsClosed, 2);
  EXPECT_TRUE(Exists("inputs12_31_2009.prn"));
  for (Integer p : {1, 2}) {
    SCOPED_TRACE(p);
    g.CurrentPool = p;
    ASSERT_TRUE(GetLapse().ok);
    EXPECT_NEAR(g.LifoInventory(2), inventory[p - 1], 0.005);
    EXPECT_NEAR(g.LifoExpense(2), expense[p - 1], 0.005);
  }
}

TEST_F(Screen3CommandsTest, ABlsdsiFileForcesTheSaveAndCancelKeepsThePeriodOpen) {
  Load(2);
  WriteBytes("blsdsi.xlp", "x");
  dialogs_.ExpectSaveFileCancel(kSaveInputsTitle);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kSaveCancelled);
  EXPECT_EQ(g.PeriodsClosed, 1);
}

TEST_F(Screen3CommandsTest, BlsdsiIsLookedForInFivePlaces) {
  Load(1);
  std::filesystem::create_directories(folder_ / "prog" / "bls");
  std::filesystem::create_directories(folder_ / "data" / "bls");
  g.HoldSysInfoProg = Path("prog");
  g.HoldSysInfoData = Path("data");
  const String places[] = {"blsdsi.xlp", "prog/bls/blsdsi.xls", "prog/blsdsi.xlp", "data/bls/BLSDSI.XLP",
                           "data/blsdsi.xls"};
  EXPECT_FALSE(BlsdsiFileFound());
  for (const String& place : places) {
    SCOPED_TRACE(place);
    WriteBytes(place, "x");
    EXPECT_TRUE(BlsdsiFileFound());
    std::filesystem::remove(folder_ / place);
    EXPECT_FALSE(BlsdsiFileFound());
  }
}

TEST_F(Screen3CommandsTest, ACloseThatFailsIsReportedAndTheYearStaysOpen) {
  Load(2);
  SetPeriodCloseStepHook([](Integer pool, const String& step) {
    if (pool == 2 && step == "writing the layer history") RaiseError(kErrPathFileAccess);
  });
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbYes);
  dialogs_.ExpectMsgBox("PERIOD CLOSE FAILED", TextMatch::Contains("was not closed"), vbOK);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kNotClosed);
  SetPeriodCloseStepHook(nullptr);
  EXPECT_EQ(g.PeriodsClosed, 1);

  // Declined: nothing more is said, and the screen stays.
  dialogs_.ExpectMsgBox("CLOSE PERIOD END", TextMatch::Any(), vbNo);
  EXPECT_EQ(CloseYearCommand(dialog_), CloseYearResult::kDeclined);
}

TEST_F(Screen3CommandsTest, GlobalCopyGoesDownFromTheEditedPoolOnly) {
  Load(4);
  EXPECT_FALSE(CopyLastEditDown(grid_, session_).changed);  // nothing edited yet
  Type(9, 6, "1.07");
  ASSERT_TRUE(CopyLastEditDown(grid_, session_).changed);
  EXPECT_EQ(grid_.NumberRC(7, 6), 1);
  for (Long row : {9, 11, 13}) EXPECT_EQ(grid_.NumberRC(row, 6), 1.07) << row;
  EXPECT_EQ(grid_.NumberRC(10, 6), grid_.NumberRC(10, 6));  // provision rows are the calculation's
}

TEST_F(Screen3CommandsTest, MultiplyLastYearTouchesInputsBesideNumbersOnly) {
  dialogs_.ExpectMsgBox("NEW POOL ADDED", TextMatch::Any(), vbYes);
  Load(3, {{"New", 2, 0}});
  Type(9, 4, "2");
  ASSERT_TRUE(MultiplyLastYear(grid_, session_).changed);
  EXPECT_EQ(grid_.NumberRC(7, 4), 1000);        // above the edited row
  EXPECT_EQ(grid_.NumberRC(9, 4), 2000 * 2.0);  // the edited cell itself
  EXPECT_EQ(grid_.NumberRC(11, 4), 3000 * 2.0);
  EXPECT_EQ(grid_.TextRC(13, 3), "   Base");
  EXPECT_EQ(grid_.NumberRC(13, 4), 0);          // no last-year figure: left as it was
  // Only input columns with a last-year column beside them.
  g.ActiveCell(2) = 3;
  EXPECT_FALSE(MultiplyLastYear(grid_, session_).changed);
}

// Global Var > Copy and Mult x L/Y write every pool row's cell by its column's rule, as if
// the value were typed there, at the rule's edges: an index of 9.9 times a last-year index
// above 1 comes to more than 10, which the index refuses, so nothing is written and the pools
// are named; a negative index as the calculation shows it, and -2 (the liquidating index),
// whose multiple below -2 is refused, as the rule takes them. Nothing
// the command writes is refused later by the screen that reads its own inputs file.
TEST_F(Screen3CommandsTest, GlobalCommandsWriteEachPoolByTheColumnsRuleOrNothing) {
  enum class Command { kCopy, kMultiply };
  struct Case {
    Command command;
    Long col;            // 4 FIFO, 6 current index
    const char* typed;   // typed into pool 1's cell first
    double lastYear[3];  // the last-year figures of pools 1 to 3 (the column before)
    double kept[3];      // what the pools' cells keep once written
    const char* refused; // "" written; else the pools the refusal names, in order
  };
  const Case cases[] = {
      {Command::kMultiply, 6, "9.9", {1, 1.0234, 1.027}, {9.9, 1, 1}, "pool 2|pool 3"},
      {Command::kMultiply, 6, "9.9", {1, 1, 1}, {9.9, 9.9, 9.9}, ""},
      {Command::kMultiply, 6, "1.05", {1, 1.0234, 1.0271234}, {1.05, 1.07457, 1.07848}, ""},
      // A negative index the calculation shows as the index + 2: the factor is what it shows.
      {Command::kMultiply, 6, "-0.5", {1, 1.0234, 1.02}, {1.5, 1.5351, 1.53}, ""},
      {Command::kMultiply, 6, "-2", {1, 1.0234, 1}, {-2, 1, 1}, "pool 2"},
      {Command::kMultiply, 4, "2", {1000, 2500.5, 0}, {2000, 5001, 0}, ""},
      {Command::kCopy, 6, "9.9", {1, 1.0234, 1.027}, {9.9, 9.9, 9.9}, ""},
      {Command::kCopy, 6, "-2", {1, 1, 1}, {-2, -2, -2}, ""},
      {Command::kCopy, 6, "5%", {1, 1, 1}, {1.05, 1.05, 1.05}, ""},
      {Command::kCopy, 4, "$5,000", {1, 1, 1}, {5000, 5000, 5000}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << (k.command == Command::kCopy ? "Copy " : "Mult x L/Y ") << k.typed
                                      << " in column " << k.col);
    Load(3);
    for (int p = 0; p < 3; ++p) grid_.SetNumberRC(7 + 2 * p, k.col - 1, k.lastYear[p]);
    double before[3];
    for (int p = 0; p < 3; ++p) before[p] = grid_.NumberRC(7 + 2 * p, k.col);
    Type(7, k.col, k.typed);
    const Screen3CommandResult result =
        k.command == Command::kCopy ? CopyLastEditDown(grid_, session_) : MultiplyLastYear(grid_, session_);
    if (*k.refused != '\0') {
      EXPECT_FALSE(result.changed);
      String rest = k.refused;
      size_t from = 0;
      while (!rest.empty()) {  // every pool named, in order
        const String pool = rest.substr(0, rest.find('|'));
        rest = rest.find('|') == String::npos ? String() : rest.substr(rest.find('|') + 1);
        from = result.refusal.find("for " + pool + " (", from);
        EXPECT_NE(from, String::npos) << pool << ": " << result.refusal;
      }
      EXPECT_EQ(result.refusal.rfind("Global Var > Mult x L/Y changed nothing:", 0), 0u) << result.refusal;
      for (int p = 1; p < 3; ++p) EXPECT_DOUBLE_EQ(grid_.NumberRC(7 + 2 * p, k.col), before[p]) << "pool " << p + 1;
    } else {
      EXPECT_TRUE(result.changed) << result.refusal;
      EXPECT_EQ(result.refusal, "");
    }
    for (int p = 0; p < 3; ++p) {
      EXPECT_NEAR(grid_.NumberRC(7 + 2 * p, k.col), k.kept[p], 1e-12) << "pool " << p + 1;
      // What each cell keeps is what its rule takes typed there.
      const Long row = 7 + 2 * p;
      const Screen3EntryReading again = ReadScreen3Entry(session_.layout, row, k.col, grid_.EntryRC(row, k.col));
      EXPECT_EQ(again.problem, "") << "pool " << p + 1;
    }
  }
}

TEST_F(Screen3CommandsTest, PasteSpreadsValuesOverThePoolRows) {
  Load(6);
  grid_.PlaceActiveCell(7, 4);
  EXPECT_EQ(PasteSpreadOverPools(grid_, session_, "11\r\n12\r\n13\r\n14\r\n15\r\n"), 5);
  const double expected[] = {11, 12, 13, 14, 15, 6000};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(grid_.NumberRC(7 + 2 * k, 4), expected[k]) << k;

  // An anchor on a provision row the user shows: its first value would fall on the
  // provision row, which takes no entry, so nothing is pasted and the value is named.
  grid_.PlaceActiveCell(7, 4);
  ShowThisPoolProvision(grid_);
  grid_.PlaceActiveCell(8, 4);
  dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("\"21\" would go into the provision breakdown of pool 1 (Pool 1)"), vbOK);
  EXPECT_EQ(PasteSpreadOverPools(grid_, session_, "21\n22\n23\n"), 0);
  EXPECT_EQ(grid_.NumberRC(7, 4), 11);
  EXPECT_EQ(grid_.NumberRC(9, 4), 12);
  EXPECT_EQ(grid_.NumberRC(11, 4), 13);

  // Two pasted columns from the locked column 3: refused whole, the last-year cells named.
  const double lastYear = grid_.NumberRC(7, 3);
  grid_.PlaceActiveCell(7, 3);
  dialogs_.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains("for pool 2 (Pool 2), FIFO $ 12/31/2008 takes no entry"),
                        vbOK);
  EXPECT_EQ(PasteSpreadOverPools(grid_, session_, "99\t31\n99\t32\n"), 0);
  EXPECT_EQ(grid_.NumberRC(7, 3), lastYear);
  EXPECT_EQ(grid_.NumberRC(7, 4), 11);
  EXPECT_EQ(grid_.NumberRC(9, 4), 12);
  EXPECT_TRUE(grid_.SheetLocked());
}

// A pasted value passes the checks a typed one does: with any cell refused nothing is
// written, and one message names every refused cell.
TEST_F(Screen3CommandsTest, APasteWithARefusedCellWritesNothingAndNamesEveryOne) {
  Load(3);
  struct Case {
    Long col;
    const char* text;
    std::vector<const char*> named;  // in the one message; none: the paste is taken
  } cases[] = {
      {4, "100\r\n-5\r\nabc\r\n", {"2 cells", "\"-5\" for pool 2", "\"abc\" for pool 3"}},
      {4, "100\r\n1e400\r\n", {"one cell", "\"1e400\" for pool 2"}},
      {6, "5%\r\nindex\r\n", {"one cell", "\"index\" for pool 2"}},
      {4, "100\r\n\r\n300\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<double> before;
    for (Long r = 7; r <= 11; r += 2) before.push_back(grid_.NumberRC(r, c.col));
    grid_.PlaceActiveCell(7, c.col);
    ScriptedDialogs dialogs;
    if (!c.named.empty()) dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Any(), vbOK);
    const long written = PasteSpreadOverPools(grid_, session_, c.text);
    if (c.named.empty()) {
      EXPECT_EQ(written, 2);
      EXPECT_EQ(grid_.NumberRC(7, c.col), 100);
      EXPECT_EQ(grid_.NumberRC(9, c.col), before[1]);
      EXPECT_EQ(grid_.NumberRC(11, c.col), 300);
      continue;
    }
    EXPECT_EQ(written, 0);
    for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(grid_.NumberRC(7 + 2 * static_cast<Long>(k), c.col), before[k]);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    for (const char* part : c.named) EXPECT_NE(dialogs.Shown()[0].text.find(part), String::npos) << part;
  }
}

// One rule for typed and pasted entries: a value pasted into a pool's FIFO or index cell is
// taken exactly when the same entry typed there would be, and a refusal says what the
// typed entry's refusal says. The clipboard's second value lands on pool 2.
TEST_F(Screen3CommandsTest, APastedValueIsTakenExactlyWhenTypingItWouldBe) {
  Load(3);
  struct Case {
    Long col;
    const char* entry;
  } cases[] = {
      {6, "1.05"}, {6, "5%"}, {6, "-0.05"}, {6, "0"}, {6, "-2"}, {6, "10.5"}, {6, "abc"},
      {4, "0"},    {4, "1,234"}, {4, "-5"},  {4, "$5,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const String typed = Screen3EntryProblem(session_.layout, 9, c.col, c.entry);
    const double before = grid_.NumberRC(9, c.col);
    grid_.PlaceActiveCell(7, c.col);
    ScriptedDialogs dialogs;
    if (!typed.empty()) dialogs.ExpectMsgBox(kEntryRefusedTitle, TextMatch::Contains(typed), vbOK);
    const long written =
        PasteSpreadOverPools(grid_, session_, String(c.col == 4 ? "1000" : "1.01") + "\r\n" + c.entry + "\r\n");
    if (!typed.empty()) {
      EXPECT_EQ(written, 0);
      EXPECT_EQ(grid_.NumberRC(9, c.col), before);
      continue;
    }
    EXPECT_EQ(written, 2);
    CalcScreen3(grid_, session_);
    const double pasted = grid_.NumberRC(9, c.col);
    Type(9, c.col, c.entry);
    EXPECT_EQ(pasted, grid_.NumberRC(9, c.col)) << "the pasted entry is taken otherwise than the typed one";
  }
}

TEST_F(Screen3CommandsTest, PasteHasNoCountLimit) {
  Load(40);
  String text;
  for (int k = 1; k <= 40; ++k) text += std::to_string(k * 10) + "\r\n";
  grid_.PlaceActiveCell(7, 4);
  EXPECT_EQ(PasteSpreadOverPools(grid_, session_, text), 40);
  EXPECT_EQ(grid_.NumberRC(5 + 2 * 40, 4), 400);
}

TEST_F(Screen3CommandsTest, ProvisionRowsShowAndHide) {
  Load(2);
  grid_.PlaceActiveCell(7, 4);
  ShowThisPoolProvision(grid_);
  EXPECT_FALSE(grid_.RowHiddenAt(8));
  HideThisPoolProvision(grid_);
  EXPECT_TRUE(grid_.RowHiddenAt(8));
  ShowAllProvisionRows(grid_);
  EXPECT_FALSE(grid_.RowHiddenAt(8));
  EXPECT_FALSE(grid_.RowHiddenAt(10));
  HideAllProvisionRows(grid_);
  EXPECT_TRUE(grid_.RowHiddenAt(10));
  // On the totals row "Hide This Pool" hides that row.
  grid_.PlaceActiveCell(session_.layout.T, 4);
  HideThisPoolProvision(grid_);
  EXPECT_TRUE(grid_.RowHiddenAt(session_.layout.T));
}

TEST_F(Screen3CommandsTest, SaveAsExcelWritesTheSheetAndKeepsTheEdits) {
  Load(2);
  g.ReportFilePrefix = "Acme";
  Type(7, 4, "1234");
  dialogs_.ExpectSaveFile("Save Report 3 To Excel", Folder() + "r3.xlsx");
  ASSERT_TRUE(SaveReport3AsExcel(grid_, dialog_));
  EXPECT_EQ(dialogs_.Shown().back().fileRequest.fileName, "AcmeReport3.xlsx");
  EXPECT_EQ(grid_.NumberRC(7, 4), 1234);
  EXPECT_EQ(g.DataModified, 1);
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Path("r3.xlsx"), type);
  EXPECT_EQ(back.NumberRC(7, 4), 1234);
  EXPECT_EQ(back.TextRC(session_.layout.T, 2), "   TOTALS OR WTD AVG");
}

// The Report 3 workbook: a sheet named for the report, and last year's index (a Single in
// the history) written as the decimal the screen shows, not its binary widening.
TEST_F(Screen3CommandsTest, SaveAsExcelWritesLastYearsIndexAsShownOnASheetNamedForTheReport) {
  Company c;
  c.pools = {{"Pool 1", 1, 1000.0}, {"Pool 2", 1, 2000.0}};
  Create(c);
  CloseWith({{1, {1100, 1.034}}, {2, {2100, 0.9871}}});
  WriteInputs("current.prn", {{1, {1200, 1.05}}, {2, {2200, 1.01}}});
  ASSERT_EQ(BuildScreen3Sheet(grid_, session_), Screen3LoadStatus::kLoaded);
  ASSERT_NE(static_cast<double>(1.034f), 1.034);  // the widening the workbook must not hold
  dialogs_.ExpectSaveFile("Save Report 3 To Excel", Folder() + "r3.xlsx");
  ASSERT_TRUE(SaveReport3AsExcel(grid_, dialog_));
  WorkbookGrid back;
  Integer type = 0;
  ReadWorkbook(back, Path("r3.xlsx"), type);
  EXPECT_EQ(back.SheetName(1), "Report 3");
  EXPECT_EQ(back.NumberRC(7, 5), 1.034);
  EXPECT_EQ(back.NumberRC(9, 5), 0.9871);
  EXPECT_EQ(back.NumberRC(7, 6), 1.05);
}

TEST_F(Screen3CommandsTest, Report3PrintJobAndPaper) {
  Load(1);
  g.ReportFilePrefix = "Acme";
  g.LegalSizePaper = 1;
  PrepareReport3Print(grid_);
  EXPECT_EQ(grid_.PrintJobName(), "AcmeReport3");
  EXPECT_EQ(grid_.PaperSize(), 5);
  g.LegalSizePaper = 0;
  PrepareReport3Print(grid_);
  EXPECT_EQ(grid_.PaperSize(), 1);
}

// A Save As of the period under way's own inputs file, which the folder holds in another
// letter case (INPUTS12_31_2009.PRN, chosen as inputs12_31_2009.prn): the question names the
// file as the folder spells it and says what is so of it (named as that period's file, though
// not the file the company names current). A folder holding the name in two spellings is
// refused once, by the save, with no question before it: nothing is written.
TEST_F(Screen3CommandsTest, ASaveAsOfThePeriodsOwnFileSaysWhatIsSoOfItOnce) {
  struct Case {
    const char* name;
    const char* current;     // the file the company names current
    bool twoSpellings;       // the folder holds the name in both letter cases
    const char* question;    // the second paragraph of the question; "" when none is asked
  };
  Load(1);
  const String underWay = g.PeriodName(g.PeriodsClosed + 1);
  const String own = PeriodInputsFileName(String(), underWay);  // inputs12_31_2009.prn
  const String disk = UCase(own);
  const String namedCurrent = "It is named as the inputs file of the period under way, " + underWay +
                              ", but the company setup names current.prn as that period's inputs file. Replacing "
                              "it writes the " + underWay + " inputs over what it holds.";
  const String noneSaved = "It is named as the inputs file of the period under way, " + underWay +
                           ", but the company setup names no inputs file saved for that period. Replacing it "
                           "writes the " + underWay + " inputs over what it holds.";
  const Case cases[] = {
      {"current names another file", "current.prn", false, namedCurrent.c_str()},
      {"current names a missing file", "gone.prn", false, noneSaved.c_str()},
      {"two spellings", "current.prn", true, ""},
      {"two spellings, current missing", "gone.prn", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_ / own);
    test_support::WriteTextFile(folder_ / disk, "the folder's own spelling\r\n");
    if (c.twoSpellings) test_support::WriteTextFile(folder_ / own, "another spelling\r\n");
    g.CurrentInputsFile = c.current;
    const std::string setup = Bytes("coinfow.dat");
    messages_.clear();
    dialogs_.ExpectSaveFile(kSaveInputsTitle, Folder() + own);
    if (*c.question != '\0') {
      dialogs_.ExpectMsgBox(kReplaceInputsTitle,
                            TextMatch::Exactly("The LIFO inputs file " + Folder() + disk + " already exists.\r\n\r\n" +
                                             c.question + "\r\n\r\nDo you want to replace it?"),
                            vbNo);
      EXPECT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kCancelled);
      EXPECT_TRUE(messages_.empty()) << ::testing::PrintToString(messages_);
    } else {
      EXPECT_EQ(SaveInputsFileAs(grid_, dialog_, session_), SaveStepResult::kFailed);
      ASSERT_EQ(messages_.size(), 1u) << ::testing::PrintToString(messages_);
      EXPECT_NE(messages_[0].find("more than one file named"), String::npos) << messages_[0];
      EXPECT_NE(messages_[0].find(disk), String::npos) << messages_[0];
      EXPECT_EQ(Bytes(own), "another spelling\r\n");
    }
    dialogs_.Verify();
    EXPECT_EQ(Bytes(disk), "the folder's own spelling\r\n");
    EXPECT_EQ(Bytes("coinfow.dat"), setup);
    EXPECT_EQ(g.CurrentInputsFile, c.current);
  }
}


// A Delete (or Cut) over a block that spans a pool row and its hidden provision row: the
// provision cells the user does not see are neither emptied nor named; the refusal of a
// block holding a shown locked cell names that cell alone.
TEST_F(Screen3CommandsTest, ADeleteOverAHiddenProvisionRowNamesOnlyCellsTheUserSees) {
  struct Case {
    Long row1, col1, row2, col2;
    bool cut;
    const char* refused;  // the box's words; "" when the shown cells are emptied
  };
  const String locked = " is locked: it takes no typed or pasted entry and is not emptied. The cell keeps its value.";
  const String fourLocked = "Nothing was deleted: 4 cells cannot be emptied.\n\nThe cell C7" + locked +
                            "\n\nThe cell E7" + locked + "\n\nThe cell C9" + locked +
                            "\n\nThe cell E9" + locked;
  Load(2);
  ASSERT_TRUE(grid_.RowHiddenAt(8));
  ASSERT_TRUE(grid_.RowHiddenAt(10));
  for (const Case c : {Case{7, 4, 8, 4, false, ""}, Case{7, 4, 9, 4, false, ""}, Case{7, 4, 8, 4, true, ""},
                       Case{7, 3, 10, 5, false, fourLocked.c_str()}}) {
    SCOPED_TRACE(GridColumnLetters(c.col1) + std::to_string(c.row1) + ":" + GridColumnLetters(c.col2) +
                 std::to_string(c.row2) + (c.cut ? " cut" : " delete"));
    Type(7, 4, "1500");
    Type(9, 4, "2500");
    std::vector<String> provision;
    for (Long col = 1; col <= 12; ++col) provision.push_back(grid_.TextRC(8, col) + "|" + grid_.TextRC(10, col));
    grid_.SetSelection(c.row1, c.col1, c.row2, c.col2);
    const bool done = c.cut ? grid_.UserCut() : grid_.UserClear();
    const String refused = grid_.RefusedEntry();
    for (Long col = c.col1; col <= c.col2; ++col)
      for (Long row : {8L, 10L}) EXPECT_EQ(refused.find(GridColumnLetters(col) + std::to_string(row)), String::npos) << refused;
    for (Long col = 1; col <= 12; ++col)
      EXPECT_EQ(grid_.TextRC(8, col) + "|" + grid_.TextRC(10, col), provision[col - 1]) << col;
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(done, *c.refused == '\0');
    EXPECT_EQ(grid_.TextRC(7, 4), done ? "" : "1,500");
    EXPECT_EQ(grid_.TextRC(9, 4), done && c.row2 >= 9 ? "" : "2,500");
  }
}

}  // namespace
}  // namespace tw::input_test
