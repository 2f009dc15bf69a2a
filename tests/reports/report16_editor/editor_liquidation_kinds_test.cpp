// The history editor tells a liquidation as the close does: a period liquidated by a negative
// FIFO (nothing left at base) was closed at the index it stores, and a Calculate keeps it there
// rather than taking it for a liquidation by the index -2 (which carries the index before it);
// a negative FIFO typed leaves nothing at base and is asked about as a liquidation.
#include <gtest/gtest.h>

#include <memory>

#include "company_builder.h"
#include "core/engine/period_close.h"
#include "core/files/company_setup.h"
#include "core/files/layer_history.h"
#include "core/files/lifo_inputs.h"
#include "core/helpers/inputs_fields.h"
#include "core/state/shared_state.h"
#include "platform/basic/scripted_dialogs.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_calculate.h"
#include "reports/report16/editor/report16_editor.h"
#include "reports/report16/logic/report16_build.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/reports/report16_editor/editor_company_folders.h"

namespace tw {
namespace {

class EditorLiquidationKindsTest : public EditorCompanyFolders {
 protected:
  EditorLiquidationKindsTest() : EditorCompanyFolders("tw_r16kinds_") {}

  // A retail company closed through 2012: NO LIFO COST (2,032,861.91 at base at a LIFO cost
  // complement of 0; a decrement in 2010, a layer at .55 in 2011, another in 2012) and
  // NEGATIVE (liquidated by a negative FIFO of -132.02 at 0.989337 in 2010, restocked after).
  void MakeCompany() {
    test_support::CompanyShape shape;
    shape.basis = RetailMethod;
    shape.labels = {"12/31/2009", "12/31/2010", "12/31/2011", "12/31/2012"};
    shape.pools = {{"NO LIFO COST", 1, 2032861.91, 0, 0.65}, {"NEGATIVE", 1, 1000, 0.6, 0.65}};
    ASSERT_TRUE(test_support::WriteCompanyFolder(Folder("typed"), shape).ok);
    const std::map<int, test_support::PoolInput> periods[] = {
        {{1, {2100000, 1.061193, 1, 0, 0.66}}, {2, {-132.02, 0.989337, 1, 0.6, 0.65}}},
        {{1, {2300000, 1.02, 1, 0.55, 0.67}}, {2, {1400, 1.02, 1, 0.6, 0.65}}},
        {{1, {2350000, 1.0, 1, 0.55, 0.67}}, {2, {1450, 1.01, 1, 0.6, 0.65}}},
    };
    for (const auto& inputs : periods) {
      ASSERT_TRUE(test_support::WriteInputsFile("inputs.prn", inputs, 1).ok);
      g.QuietMode = 1;
      ClosePeriod();
    }
    ASSERT_EQ(g.PeriodsClosed, 4);
    ReadCompanyAgain(Folder("typed"));
  }
};

TEST_F(EditorLiquidationKindsTest, ANegativeFifoKeepsItsIndexAndOneTypedIsRefused) {
  MakeCompany();
  constexpr Long k2010 = 8;   // the row of 12/31/2010 (period 2 of pools based in 2009)
  constexpr Long k2012 = 10;  // the row of 12/31/2012
  ScriptedDialogs dialogs;
  {
    // The unchanged 2012 cost retyped: 2010 stays liquidated at the index it was closed at.
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    grid.SetSheet(2);
    const String cumulative = grid.TextRC(k2010, MapCol(ColCumDeflatorIndex));
    ASSERT_TRUE(grid.UserEdit(k2012, MapCol(ColCurrentYearCost), grid.TextRC(k2012, MapCol(ColCurrentYearCost))));
    editor->Edited();
    editor->Calculate_Click();
    EXPECT_EQ(grid.TextRC(k2010, MapCol(ColCurYrDeflatorIndex)), "0.989337");
    EXPECT_EQ(grid.TextRC(k2010, MapCol(ColCumDeflatorIndex)), cumulative);
    EXPECT_EQ(grid.NumberRC(k2010, MapCol(ColLifoInventory)), 0);
    EXPECT_EQ(grid.NumberRC(k2010, MapCol(ColInventoryAtBase)), 0);
  }
  {
    // A negative FIFO typed in 2012 is refused as the FIFO inventory's rule refuses an
    // entered one, naming the cell: nothing is calculated.
    WorkbookGrid grid;
    auto editor = OpenEditor(grid);
    grid.SetSheet(2);
    const String before = grid.EntryRC(k2012, MapCol(ColCurrentYearCost));
    EXPECT_FALSE(grid.UserEdit(k2012, MapCol(ColCurrentYearCost), "-50"));
    EXPECT_NE(grid.RefusedEntry().find("The entry \"-50\" for pool 2 (NEGATIVE), period 12/31/2012, RETAIL CURRENT "
                                       "YEAR COST cannot be taken; the cell keeps its value.\r\n\r\n" +
                                       String(kEnteredFifoRule)),
              String::npos)
        << grid.RefusedEntry();
    EXPECT_EQ(grid.EntryRC(k2012, MapCol(ColCurrentYearCost)), before);
    EXPECT_FALSE(editor->UnsavedHistory());
  }
}

}  // namespace
}  // namespace tw
