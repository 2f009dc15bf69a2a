// The run's host without screens: the custom message box asked through the dialog service.
#include <gtest/gtest.h>

#include "ipic/computations/run_hooks.h"
#include "platform/basic/dialog_script.h"

namespace tw {
namespace {

// Puts a three-button CustomMsgBoxRequest through RunHooks::ShowMsgBox, with a DialogScript
// holding the one expected box and its answer for each case. Yes, No and Cancel must come back as
// "0", "1" and "2", the button's position counted from 0, and the captions must appear in the
// prompt as "Yes: ..." and "No: ..." lines.
TEST(RunHost, CustomBoxWithoutItsWindowAsksThroughTheDialogService) {
  struct Case {
    int answer;
    const char* result;
  };
  RunHooks host;
  CustomMsgBoxRequest box;
  box.title = "Indexes not found in indx2016.cpi";
  box.prompt = "The DECEMBER 2016 indexes were not found.";
  box.button1 = "Use indexes from DEC2015 to JUN2016.";
  box.button2 = "Use the latest 12 months ended JUN2016 indexes.";
  box.button3 = " Cancel";
  for (const Case& c : {Case{vbYes, "0"}, Case{vbNo, "1"}, Case{vbCancel, "2"}}) {
    DialogScript script;
    script.ExpectMsgBox("Indexes not found in indx2016.cpi",
                        TextMatch::Contains("Yes: Use indexes from DEC2015 to JUN2016.\r\nNo: Use the latest"), c.answer,
                        vbYesNoCancel);
    EXPECT_EQ(host.ShowMsgBox(box), c.result);
  }
}

}  // namespace
}  // namespace tw
