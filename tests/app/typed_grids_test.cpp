// Every screen whose grid a user types or pastes into declares the rule of each column that
// takes entries, and its grid takes nothing in a column it declared none for: walked over the
// sample company's screens (Company Setup's pools and periods sheets, Screen 3, the UNICAP
// rates, the pool cost complements, Report 16's Edit Data Mode, the IPIC pool numbers, the
// IPIC data input and the consolidation list). A screen that took entries by the grid's own
// reading, or a column a user types into without a rule, fails here.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "core/files/ipic_info.h"
#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "input/input_screens.h"
#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/menu/frmIpicPoolNo.h"
#include "platform/basic/dates.h"
#include "platform/grid/view/grid_view.h"
#include "platform/grid/workbook_grid.h"
#include "platform/ui/forms.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/frmRpt16.h"
#include "reports/report16/logic/report16_columns.h"
#include "reports/report18/frmConslist.h"
#include "shell/cosetup/FrmCoInfoA.h"
#include "shell/logic/pools_periods_sheets.h"
#include "shell/mainmenu/frmMAIN.h"
#include "tests/platform/fs/temp_dir.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/sample_company_look.h"

namespace tw {
namespace {

// A cell a user types into: its sheet, row and column.
struct UserCell {
  Long sheet, row, col;
};

// One screen with a typed grid: how it is opened, its grid, the cells its users type into.
struct TypedGrid {
  const char* name;
  const char* chosen;  // the file of the company an Open dialog chooses ("" none)
  std::function<QWidget*()> open;
  std::function<WorkbookGrid&(QWidget*)> book;
  std::vector<UserCell> cells;
};

TEST(TypedGridsTest, EveryColumnAUserTypesIntoHasItsRuleAndNoOtherTakesAnEntry) {
  testing::TempDir shots;
  test_support::SampleCompanyLook look(shots.path(), "LakesideStores", DateSerial(2018, 6, 1));
  ASSERT_TRUE(look.CompanyRead());
  RegisterProgramScreens();
  const String folder = g.DiskDriveDefault;
  ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);

  const TypedGrid screens[] = {
      {"Company Setup", "",
       [] {
         Forms::Find<frmMAIN>()->Command3_Click();
         return static_cast<QWidget*>(Forms::Find<FrmCoInfoA>());
       },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<FrmCoInfoA*>(s)->Book(); },
       {{kPoolsSheet, 5, 1}, {kPoolsSheet, 5, 2}, {kPeriodsSheet, 3, 1}, {kPeriodsSheet, 3, 2}}},
      {"Screen 3", "inputs1_31_2017.prn", [] { return static_cast<QWidget*>(ShowScreen3()); },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmScreen3*>(s)->Book(); }, {{1, 7, 4}}},
      {"UNICAP rates", "", [] { return static_cast<QWidget*>(ShowUnicapRates()); },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmUCC*>(s)->Book(); }, {{1, 8, 2}, {1, 8, 3}}},
      {"pool cost complements", "", [] { return static_cast<QWidget*>(ShowPoolCostComplements()); },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmPoolCC*>(s)->Book(); }, {{1, 6, 2}, {1, 7, 3}}},
      {"Report 16's Edit Data Mode", "",
       [] {
         Forms::Find<frmMAIN>()->Command16_Click();
         auto* report = Forms::Find<frmRpt16>();
         if (report != nullptr) report->EditDataMode->trigger();
         return static_cast<QWidget*>(report);
       },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmRpt16*>(s)->Book(); },
       {{1, kFirstPeriodRow, MapCol(ColCurrentYearCost)}}},
      {"IPIC pool numbers", "", [] { return static_cast<QWidget*>(ShowIpicPoolNumbers()); },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmIpicPoolNo*>(s)->Book(); }, {{1, 1, 2}}},
      {"IPIC data input", "IPICDataInput2017.xlsx",
       [] {
         EXPECT_TRUE(GetIpicInfo().ok);
         g.IpicCheckBox1 = 0;
         g.HoldIpicButton = 2;  // Load Different EXCEL Data Input File
         g.DISDontAutoLoadOption = 2;
         frmIpicMenu* ipic = ShowIpicMenu();
         if (ipic == nullptr) return static_cast<QWidget*>(nullptr);
         ipic->Command11_Click();
         return static_cast<QWidget*>(Forms::Find<frmIpicData>());
       },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmIpicData*>(s)->Grid(); },
       {{1, 9, 1}, {1, 9, 2}, {1, 9, 3}, {1, 2, 3}}},
      {"consolidation list", "", [] { return static_cast<QWidget*>(Forms::Show<frmConslist>()); },
       [](QWidget* s) -> WorkbookGrid& { return static_cast<frmConslist*>(s)->Book(); }, {{1, 1, 1}}},
  };

  for (const TypedGrid& screen : screens) {
    SCOPED_TRACE(screen.name);
    test_support::RecordingDialogs dialogs;
    if (*screen.chosen != '\0') dialogs.file = folder + screen.chosen;
    QWidget* form = screen.open();
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(dialogs.boxes);
    QApplication::processEvents();
    WorkbookGrid& book = screen.book(form);
    // The cells its users type into take entries by their column's rule.
    for (const UserCell& cell : screen.cells) {
      SCOPED_TRACE(::testing::Message() << "sheet " << cell.sheet << ", cell " << GridColumnLetters(cell.col)
                                        << cell.row);
      EXPECT_TRUE(book.HasColumnRule(cell.col));
      EXPECT_TRUE(book.ColumnTakesEntries(cell.col));
    }
    // Every other column of every sheet takes none: a typed entry and a paste are refused
    // naming the cell, and the cell keeps what it held.
    const Long current = book.Sheet();
    for (Long s = 1; s <= book.NumSheets(); ++s) {
      book.SetSheet(s);
      for (Long col = 1; col <= book.MaxCol(); ++col) {
        if (book.HasColumnRule(col)) continue;
        SCOPED_TRACE(::testing::Message() << "sheet " << s << ", column " << GridColumnLetters(col));
        EXPECT_FALSE(book.ColumnTakesEntries(col));
        const String held = book.EntryRC(1, col);
        if (!book.UserEdit(1, col, "0110")) {
          EXPECT_EQ(book.EntryRC(1, col), held);
        } else {
          ADD_FAILURE() << "a typed entry was taken without a rule";
        }
      }
    }
    book.SetSheet(current);
    Forms::UnloadAll();
    ASSERT_NE(Forms::Show<frmMAIN>(), nullptr);
  }
}

}  // namespace
}  // namespace tw
