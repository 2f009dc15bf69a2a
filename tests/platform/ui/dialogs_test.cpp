// The Qt-free dialog service: style decoding, the headless default and the script.
#include <gtest/gtest.h>

#include "platform/basic/dialog_script.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/scripted_dialogs.h"

namespace tw {
namespace {

// Checks how message box styles decode and how MsgBox, InputBox and the file dialogs reach the
// installed dialog service, with no window opened. A script installs itself when constructed and
// puts the earlier service back when its scope ends. Its expectations are used up in the order
// they were added; a mismatch or an unexpected dialog becomes a failure message while the caller
// gets the safe answer. Tests that read what a script reports on destruction therefore keep it in
// an inner block.
struct StyleCase {
  int buttons;
  std::vector<int> answers;
  // Zero-based position in answers, not an answer code: vbDefaultButton3 on Abort, Retry, Ignore
  // gives 2, which is vbIgnore.
  int defaultIndex;
  // The answer handed out when nobody chose: Cancel where the set offers it, No for Yes/No, Abort
  // for Abort/Retry/Ignore, otherwise OK.
  int safe;
  int icon;
};

TEST(MsgBoxStyle, DecodesButtonSetsDefaultsIconsAndSafeAnswer) {
  const StyleCase cases[] = {
      {vbOKOnly, {vbOK}, 0, vbOK, 0},
      {vbOKCancel | vbQuestion, {vbOK, vbCancel}, 0, vbCancel, vbQuestion},
      {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, 2, vbAbort, 0},
      {vbYesNoCancel | vbExclamation | vbDefaultButton2, {vbYes, vbNo, vbCancel}, 1, vbCancel, vbExclamation},
      {vbYesNo | vbCritical | vbDefaultButton2, {vbYes, vbNo}, 1, vbNo, vbCritical},
      {vbRetryCancel | vbInformation, {vbRetry, vbCancel}, 0, vbCancel, vbInformation},
      // a default beyond the buttons of the set is the first button
      {vbYesNo | vbDefaultButton3, {vbYes, vbNo}, 0, vbNo, 0},
      {vbOKOnly | vbDefaultButton2, {vbOK}, 0, vbOK, 0},
      // an unknown button set counts as OK only
      {7, {vbOK}, 0, vbOK, 0},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.buttons);
    EXPECT_EQ(MsgBoxAnswers(c.buttons), c.answers);
    EXPECT_EQ(MsgBoxDefaultIndex(c.buttons), c.defaultIndex);
    EXPECT_EQ(MsgBoxSafeAnswer(c.buttons), c.safe);
    EXPECT_EQ(MsgBoxIcon(c.buttons), c.icon);
  }
}

TEST(DialogService, WithoutServiceEveryDialogThrowsInsteadOfWaiting) {
  // SetDialogService returns the service it replaces. The null result shows that no earlier
  // service was still installed when this test began.
  ASSERT_EQ(SetDialogService(nullptr), nullptr);
  EXPECT_THROW(MsgBox("x"), NoDialogServiceError);
  EXPECT_THROW(InputBox("x"), NoDialogServiceError);
  EXPECT_THROW(OpenFileDialog("t", "", {}), NoDialogServiceError);
  EXPECT_THROW(SaveFileDialog("t", "", {}), NoDialogServiceError);
}

TEST(ScriptedDialogs, AnswersExpectedDialogsInOrderWithEffectiveTitles) {
  ScriptedDialogs dialogs;
  // The calls return the script, so they chain, and their order must be that of the six dialogs
  // below. The fourth argument adds the expected style.
  dialogs.ExpectMsgBox("No LIFO history file exists", "Do you want to create history file?", vbYes,
                       vbYesNo | vbDefaultButton2)
      .ExpectMsgBox("Tarnwick", TextMatch::Contains("200 sub-folders"), vbOK)
      .ExpectInputBox("Tarnwick Problem Log", TextMatch::Any(), "grid froze")
      .ExpectInputBoxCancel(TextMatch::Any(), TextMatch::Any())
      .ExpectOpenFile("File Open", "/data/a/Coinfow.dat")
      .ExpectSaveFileCancel("Save As");

  EXPECT_EQ(MsgBox("Do you want to create history file?", vbYesNo | vbDefaultButton2, "No LIFO history file exists"),
            vbYes);
  EXPECT_EQ(MsgBox("You have selected a folder that has more than 200 sub-folders!  Please use browse"), vbOK);
  EXPECT_EQ(InputBox("Please enter the problem", "Tarnwick Problem Log", "x"), "grid froze");
  EXPECT_EQ(InputBox("Anything"), "");
  // The empty title still meets the expected "File Open", because matching uses the title in
  // effect; "Save As" below works the same way.
  FileDialogResult open = OpenFileDialog("", "/data", {{"COMPANY DATA FILES", "Coinfow.dat"}}, "Coinfow.dat");
  EXPECT_FALSE(open.cancelled);
  EXPECT_EQ(open.path, "/data/a/Coinfow.dat");
  EXPECT_TRUE(SaveFileDialog("", "/data", {}, "Report16.xls").cancelled);

  EXPECT_EQ(dialogs.Remaining(), 0u);
  EXPECT_TRUE(dialogs.Failures().empty());
  ASSERT_EQ(dialogs.Shown().size(), 6u);
  EXPECT_EQ(dialogs.Shown()[1].title, "Tarnwick");  // no title given: the application's
  EXPECT_EQ(dialogs.Shown()[2].defaultText, "x");
  EXPECT_EQ(dialogs.Shown()[4].fileRequest.initialDir, "/data");
  EXPECT_EQ(dialogs.Shown()[4].fileRequest.filters.at(0).pattern, "Coinfow.dat");
  EXPECT_EQ(dialogs.Shown()[5].text, "Report16.xls");
}

// The failure reporting itself is checked through a script whose failures are collected.
struct Collected {
  std::vector<std::string> messages;
  // The sink holds a pointer to this object and the script also reports while being destroyed, so
  // a Collected must outlive its script.
  DialogScript::FailureSink Sink() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

TEST(DialogScript, UnexpectedDialogFailsAndGetsTheSafeAnswer) {
  Collected failures;
  {
    // No expectations are added, so all five calls are unexpected. The style picks the answer:
    // Yes/No gives vbNo, Yes/No/Cancel gives vbCancel.
    DialogScript script(failures.Sink());
    EXPECT_EQ(MsgBox("Overwrite?", vbYesNo, "Q"), vbNo);
    EXPECT_EQ(MsgBox("Save?", vbYesNoCancel, "Q"), vbCancel);
    EXPECT_EQ(MsgBox("Note", vbOKOnly, "Q"), vbOK);
    EXPECT_EQ(InputBox("Name?"), "");
    EXPECT_TRUE(OpenFileDialog("Pick", "", {}).cancelled);
    EXPECT_EQ(script.Failures().size(), 5u);
  }
  ASSERT_EQ(failures.messages.size(), 5u);
  EXPECT_NE(failures.messages[0].find("Unexpected dialog #1"), std::string::npos);
  EXPECT_NE(failures.messages[0].find("Overwrite?"), std::string::npos);
}

TEST(DialogScript, MismatchFailsAndGetsTheSafeAnswer) {
  Collected failures;
  {
    DialogScript script(failures.Sink());
    // A mismatch uses up its expectation too. Five calls meet five expectations one for one, so
    // none is left over to add a sixth message.
    script.ExpectMsgBox("Title", "Delete the pool?", vbYes)           // text differs
        .ExpectMsgBox("Other title", TextMatch::Any(), vbYes)         // title differs
        .ExpectInputBox(TextMatch::Any(), TextMatch::Any(), "typed")  // kind differs
        .ExpectMsgBox("T", "x", vbYes, vbYesNo | vbDefaultButton2)    // style differs
        .ExpectMsgBox("T", "x", vbYes);                               // answer not offered
    EXPECT_EQ(MsgBox("Delete the pools?", vbYesNo, "Title"), vbNo);
    EXPECT_EQ(MsgBox("x", vbYesNo, "Title"), vbNo);
    // A message box arrives where an input box was scripted: "typed" is dropped and vbOKCancel
    // decides the answer, vbCancel.
    EXPECT_EQ(MsgBox("x", vbOKCancel, "T"), vbCancel);
    EXPECT_EQ(MsgBox("x", vbYesNo, "T"), vbNo);
    // Title and text match, but an OK-only box has no Yes button, so the scripted vbYes is
    // replaced by vbOK.
    EXPECT_EQ(MsgBox("x", vbOKOnly, "T"), vbOK);
  }
  ASSERT_EQ(failures.messages.size(), 5u);
  EXPECT_NE(failures.messages[0].find("does not match"), std::string::npos);
  EXPECT_NE(failures.messages[2].find("input box"), std::string::npos);
  EXPECT_NE(failures.messages[4].find("not a button"), std::string::npos);
}

TEST(DialogScript, LeftoverExpectationsFailWhenTheScriptEnds) {
  Collected failures;
  {
    DialogScript script(failures.Sink());
    script.ExpectMsgBox("A", "first", vbOK).ExpectSaveFile("Save Report", "/tmp/r.xls");
    MsgBox("first", vbOKOnly, "A");
    EXPECT_TRUE(failures.messages.empty());
  }
  ASSERT_EQ(failures.messages.size(), 1u);
  EXPECT_NE(failures.messages[0].find("never shown"), std::string::npos);
  EXPECT_NE(failures.messages[0].find("Save Report"), std::string::npos);
}

TEST(DialogScript, NestedScriptsRestoreTheOuterService) {
  ScriptedDialogs outer;
  outer.ExpectMsgBox("Outer", TextMatch::Any(), vbOK);
  {
    ScriptedDialogs inner;
    inner.ExpectMsgBox("Inner", TextMatch::Any(), vbOK);
    // Answered by inner, the latest script. If inner did not put outer back on leaving the block,
    // the next call would miss its expectation.
    MsgBox("x", vbOKOnly, "Inner");
  }
  MsgBox("y", vbOKOnly, "Outer");
}

// A service put in front passes every dialog on, sees each message box with its answer,
// and puts the earlier service back when it goes.
TEST(InterposedDialogs, PassesDialogsOnAndRestoresTheEarlierService) {
  DialogScript script;
  script.ExpectMsgBox("Close", "Close the period?", vbNo, vbYesNo)
      .ExpectInputBoxCancel("Name", "Pool name?")
      .ExpectSaveFile("Save", "/tmp/x.prn");
  struct Watch : InterposedDialogs {
    std::vector<int> answers;
    // The answer arrives by value after the script has given it, so this hook can record it but
    // not change it.
    void OnMsgBox(const String&, int, const String&, int answer) override { answers.push_back(answer); }
  };
  {
    Watch watch;
    EXPECT_EQ(&Dialogs(), &watch);
    EXPECT_EQ(MsgBox("Close the period?", vbYesNo, "Close"), vbNo);
    EXPECT_EQ(InputBox("Pool name?", "Name"), "");
    EXPECT_TRUE(InputBoxCancelled());
    const FileDialogResult saved = SaveFileDialog("Save", "/tmp", {});
    EXPECT_FALSE(saved.cancelled);
    EXPECT_EQ(saved.path, "/tmp/x.prn");
    // One entry after three dialogs: the input box and the save dialog do not pass through
    // OnMsgBox.
    EXPECT_EQ(watch.answers, std::vector<int>{vbNo});
  }
  EXPECT_EQ(&Dialogs(), &script);
  script.Verify();
  EXPECT_TRUE(script.Failures().empty());
}

TEST(TextMatch, AnyExactAndContains) {
  // A default-built TextMatch accepts any text, while one built from a string compares the whole
  // text, so "abc" refuses "abcd".
  EXPECT_TRUE(TextMatch().Matches("whatever"));
  EXPECT_TRUE(TextMatch("abc").Matches("abc"));
  EXPECT_FALSE(TextMatch("abc").Matches("abcd"));
  EXPECT_TRUE(TextMatch::Contains("bc").Matches("abcd"));
  EXPECT_FALSE(TextMatch::Contains("bd").Matches("abcd"));
}

}  // namespace
}  // namespace tw
