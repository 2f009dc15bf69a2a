// The history editor as a user sees it after correcting a row: set TW_SHOTS_DIR to a
// folder to get the screenshot (run it under xvfb-run with QT_QPA_PLATFORM=xcb to see real
// fonts); otherwise skipped. HarborHardware's pool 1: the 2011 cost 1,377,250 corrected to
// 1,400,000 and calculated; the 2011 and 2012 indexes stay as stored.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/basic/dates.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report16/yearselect/frm16Year.h"
#include "shell/logic/menu_targets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

TEST(HistoryEditorLook, CorrectedRowOfASampleCompany) {
  const char* shots = std::getenv("TW_SHOTS_DIR");
  if (shots == nullptr || *shots == '\0') GTEST_SKIP() << "set TW_SHOTS_DIR to take the picture";
  test_support::SampleCompanyLook look(shots, "HarborHardware", DateSerial(2023, 3, 1) + 0.5);
  ASSERT_TRUE(look.CompanyRead());
  RegisterReport16Screens();
  RegisterPeriodSelectionScreens();
  frmMAIN* menu = Forms::Show<frmMAIN>();
  ASSERT_NE(menu, nullptr);
  menu->Command16_Click();  // Input/Edit Historical Data
  frmRpt16* report = Forms::Find<frmRpt16>();
  ASSERT_NE(report, nullptr);
  WorkbookGrid& book = report->Book();
  book.SetSheet(1);
  Long row = 0;
  for (Long r = 7; r <= book.MaxRow() && row == 0; ++r) {
    if (book.TextRC(r, 1) == "12/31/2011") row = r;
  }
  ASSERT_GT(row, 0);
  const double index2011 = book.NumberRC(row, MapCol(ColCurYrDeflatorIndex));
  const double index2012 = book.NumberRC(row + 1, MapCol(ColCurYrDeflatorIndex));
  ASSERT_TRUE(book.UserEdit(row, MapCol(ColCurrentYearCost), "1400000"));
  ASSERT_TRUE(report->Calculate->isEnabled());
  report->Calculate->trigger();
  EXPECT_TRUE(report->SaveNewData->isEnabled());
  EXPECT_NEAR(book.NumberRC(row, MapCol(ColCurYrDeflatorIndex)), index2011, 1e-6);
  EXPECT_NEAR(book.NumberRC(row + 1, MapCol(ColCurYrDeflatorIndex)), index2012, 1e-6);
  EXPECT_NEAR(book.NumberRC(row, MapCol(ColCurrentYearCost)), 1400000, 1e-6);
  EXPECT_TRUE(look.Shot("history-editor-corrected-row.png"));
}

}  // namespace
}  // namespace tw
