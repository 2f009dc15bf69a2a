/*
 * Checks that one call of RegisterProgramScreens fills the menu targets, the shell's hooks and the
 * data input sheet's importers. Each test first empties the registry it looks at, makes the call,
 * then reads the registry back. The last test also runs a projection from a workbook file written
 * to a temporary folder. These registries outlive a single test, so the emptying must come before
 * the call, and each test clears the menu targets when it ends.
 */
#include "app/screen_registry.h"

#include <gtest/gtest.h>

#include "core/state/shared_state.h"
#include "ipic/datainput/logic/projection.h"
#include "platform/gridio/excel_file_grid.h"
#include "platform/gridio/workbook_io.h"
#include "shell/cosetup/company_setup_hooks.h"
#include "shell/logic/menu_targets.h"
#include "shell/screens/company_selection_hooks.h"
#include "tests/platform/fs/temp_dir.h"

namespace tw {
namespace {

TEST(ScreenRegistry, InputScreensAreReachableFromTheMainMenu) {
  ClearMenuTargets();
  // Proves the clearing worked; otherwise a target left by an earlier test could make the checks
  // below pass.
  EXPECT_FALSE(MenuTargetAvailable(MenuTarget::Screen3));
  RegisterProgramScreens();
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Screen3));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::UnicapRates));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::UnicapRatesLoader));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report18));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report18a));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report19));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report1));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report17));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::Report16a));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicMenu));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicMethodSettings));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicDownloadChoice));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicReports));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicReportsOfRun));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicPoolNumbers));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicIndexHistory));
  EXPECT_TRUE(MenuTargetAvailable(MenuTarget::IpicDataInput));
  ClearMenuTargets();
}

// The company selection and the company setup screen reach the screens above them only
// through hooks: the program registers every one at start-up.
TEST(ScreenRegistry, TheShellsWaysUpAreRegistered) {
  // Empty hooks replace those an earlier registration may have left, so the checks below see only
  // what RegisterProgramScreens sets.
  RegisterCompanySelectionHooks({});
  RegisterCompanySetupHooks({});
  RegisterProgramScreens();
  const CompanySelectionHooks& selection = CurrentCompanySelectionHooks();
  EXPECT_TRUE(selection.show_batch);
  EXPECT_TRUE(selection.set_up_new_company);
  EXPECT_TRUE(selection.show_about_box);
  EXPECT_TRUE(CurrentCompanySetupHooks().show_main_menu);
  ClearMenuTargets();
}

// The import formatters register the data input sheet's projection, so the data input
// screen projects a Report 23 sheet in either layout.
TEST(ScreenRegistry, TheProjectionFromReport23IsRegistered) {
  SetDataInputSheetImporters(nullptr, nullptr);
  RegisterProgramScreens();
  EXPECT_TRUE(DataInputSheetImportersRegistered());
  ResetSharedState();
  testing::TempDir dir;
  WorkbookGrid book;
  book.SetNumSheets(2);
  book.SetSheetName(1, "Report 23");
  book.SetSheetName(2, "Report 24");
  book.SetSheet(1);
  book.SetTextRC(7, 3, "WEIGHT");
  // The pool stands in a heading row above its items, so the projection must carry the 4 down to
  // the item in row 9.
  book.SetTextRC(8, 1, "POOL NUMBER: 4");
  book.SetTextRC(9, 1, "Beef");
  book.SetTextRC(9, 2, "SAF1^");
  book.SetNumberRC(9, 5, 1500.5);
  WriteWorkbook(book, dir / "IPICRpts122008.xlp");
  ExcelFileGrid source;
  // Without the workbook read back there is nothing to project, so the test stops here.
  ASSERT_TRUE(source.ImportWorkbook(dir / "IPICRpts122008.xlp"));
  WorkbookGrid sheet;
  EXPECT_TRUE(ImportProjectionReport23(source, sheet));
  // Source row 9 becomes row 8: SAF1^ loses its caret, the heading's pool 4 moves to column 2, and
  // 1500.5 goes from column 5 to column 3.
  EXPECT_EQ(sheet.TextRC(8, 1), "SAF1");
  EXPECT_EQ(sheet.TextRC(8, 2), "4");
  EXPECT_EQ(sheet.NumberRC(8, 3), 1500.5);
  ClearMenuTargets();
}

}  // namespace
}  // namespace tw
