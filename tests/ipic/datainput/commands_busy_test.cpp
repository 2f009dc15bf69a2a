// While a load or a Start runs, the data input screen's commands are disabled: a question
// asked on the way finds Load Different File, Exit and the check box disabled; a Start that
// stops gives the sheet the focus back.
#include <gtest/gtest.h>

#include "datainput_test_support.h"
#include "ipic/datainput/frmIpicData.h"
#include "platform/grid/view/grid_view.h"
#include "platform/gridio/workbook_io.h"
#include "shell/logic/menu_targets.h"
#include "tests/support/scoped_dialogs_and_folder.h"

namespace tw {
namespace {

using testing_datainput::DataInputTest;

// Answers every message box with its first button, every file dialog with `file`, and
// notes whether the screen's commands were enabled at each question.
class Recorder : public DialogService {
 public:
  String file;
  std::vector<bool> enabled;

 protected:
  int DoMsgBox(const String&, int buttons, const String&) override {
    Note();
    return MsgBoxAnswers(buttons).front();
  }
  String DoInputBox(const String&, const String&, const String&) override { return String(); }
  FileDialogResult DoFileDialog(const FileDialogRequest&) override {
    Note();
    return FileDialogResult::Chosen(file);
  }

 private:
  void Note() {
    if (frmIpicData* screen = Forms::Find<frmIpicData>())
      enabled.push_back(screen->Command1->isEnabled() || screen->Command4->isEnabled() || screen->Check1->isEnabled());
  }
};

TEST_F(DataInputTest, CommandsAreDisabledWhileALoadOrAStartRuns) {
  RegisterIpicDataInputScreens();
  WorkbookGrid book;
  book.SetTextRC(1, 1, "T");
  book.SetTextRC(2, 3, "12/31/2023");
  book.SetTextRC(8, 1, "SA0");
  book.SetNumberRC(8, 2, 100);
  WriteWorkbook(book, InCompany("input.xlsx"));
  g.HoldIpicButton = 2;
  g.DISDontAutoLoadOption = 2;
  g.IpicCheckBox1 = 1;  // the grand-total check: a text cell selected makes the Start ask
  Recorder dialogs;
  dialogs.file = InCompany("input.xlsx");
  const tw::test_support::ScopedDialogsAndFolder restore(&dialogs);
  ASSERT_TRUE(OpenMenuTarget(MenuTarget::IpicDataInput));
  frmIpicData* screen = Forms::Find<frmIpicData>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->Command4->isEnabled());
  screen->Grid().SetSelection(1, 1, 1, 1);
  screen->Command3->setFocus(Qt::MouseFocusReason);  // as the press gives it
  screen->Command3_Click();  // asks "Invalid Grand total sum cell selected!" on the way
  EXPECT_TRUE(screen->Command4->isEnabled());
  // The stop leaves the sheet to correct with the focus, not the box after the Start button.
  EXPECT_EQ(screen->window()->focusWidget(), static_cast<QWidget*>(screen->F1Book1));
  ASSERT_GE(dialogs.enabled.size(), 1u);  // the question (and the Open dialog once the screen is known)
  for (bool on : dialogs.enabled) EXPECT_FALSE(on);
  EXPECT_EQ(screen->LastStartOutcome(), StartOutcome::Stopped);
}

}  // namespace
}  // namespace tw
