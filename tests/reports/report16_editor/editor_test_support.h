// Shared set-up of the history editor tests: a company in the shared state (one or more
// pools, labels DEC2001 ...), a temporary company folder, and a Report 16 grid whose pool
// sheets look as the workbook build leaves them (headings in rows 4 to 6, period labels in
// column 1, the column formats) so that cells can be typed into them as a user would.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/grid/workbook_grid.h"
#include "reports/report16/editor/history_edit_sheet.h"
#include "reports/report16/logic/report16_columns.h"
#include "tests/support/company_folder_test.h"

namespace tw::editor_test {

struct CompanyShape {
  int periods = 3;               // PeriodsClosed
  std::vector<int> bases = {1};  // base period of pool 1, 2, ...
  bool retail = false;
  int method = SingleIndex;
  bool unicap = false;           // WithUnicap "T"
};

inline String Label(int period) { return "DEC" + std::to_string(2000 + period); }

class EditorTest : public test_support::CompanyFolderTest {
 protected:
  EditorTest() : CompanyFolderTest("tw_r16edit_") {}

  // The company in the shared state (no files written).
  void Company(const CompanyShape& shape) {
    shape_ = shape;
    g.DiskDriveDefault = Folder();
    g.WherePath = Folder();
    g.CompanyName = "EDITOR TEST";
    g.PeriodsClosed = static_cast<Integer>(shape.periods);
    g.RetailOrCost = shape.retail ? RetailMethod : CostMethod;
    g.LayerPricingMethod = static_cast<Integer>(shape.method);
    g.PoolCount = static_cast<Integer>(shape.bases.size());
    for (int k = 1; k <= kMaxPeriods; ++k) g.PeriodName(k) = k <= shape.periods + 1 ? Label(k) : String();
    for (size_t i = 0; i < shape.bases.size(); ++i) {
      g.PoolName(static_cast<long>(i + 1)) = "POOL " + std::to_string(i + 1);
      g.PoolBasePeriod(static_cast<long>(i + 1)) = static_cast<Integer>(shape.bases[i]);
    }
    ResizeCompanyArrays();
    g.WithUnicap = shape.unicap ? "T" : " ";
    Report16ColumnMap = BuildReport16ColumnMap(CurrentReport16Variant());
  }

  // One sheet per pool (named by the pool number) and, with more than one pool, a last
  // sheet "Combined"; sheet 1 is current afterwards.
  void Sheets() {
    const Report16Variant v = CurrentReport16Variant();
    const Long pools = static_cast<Long>(shape_.bases.size());
    grid_.SetNumSheets(pools > 1 ? pools + 1 : 1);
    for (Long s = 1; s <= grid_.NumSheets(); ++s) {
      grid_.SetSheet(s);
      const bool combined = pools > 1 && s == grid_.NumSheets();
      grid_.SetSheetName(s, combined ? String("Combined") : std::to_string(s));
      grid_.SetMaxCol(Report16ShownColumns(v));
      for (Integer k = 1; k <= kReport16ColumnCount; ++k) {
        const Long col = Report16ColumnMap(k);
        if (col <= 0) continue;
        const Report16Heading h = Report16HeadingOf(static_cast<Report16Column>(k), v);
        for (int i = 0; i < 3; ++i) {
          if (i == 0 && !h.row4Written) continue;
          grid_.SetTextRC(4 + i, col, h.rows[static_cast<size_t>(i)]);
        }
        if (k == ColPeriod) {
          grid_.SetColWidth(col, kPeriodColumnWidth);
        } else {
          FormatGridColumn(grid_, s, static_cast<Integer>(col), String(), Report16ColumnFormat(static_cast<Report16Column>(k)),
                           Report16ColumnWidth(static_cast<Report16Column>(k)));
        }
      }
      const int base = combined ? 1 : shape_.bases[static_cast<size_t>(s - 1)];
      const Long last = combined ? g.PeriodsClosed + 6 : g.PeriodsClosed - base + 7;
      for (Long r = 7; r <= last; ++r) grid_.SetTextRC(r, 1, g.PeriodName(base + r - 7));
      grid_.SetMaxRow(last + 2);
    }
    grid_.SetSheet(1);
  }

  // Types `text` into a cell as the user would (a typed percentage stays text).
  void Type(Long row, Report16Column c, const String& text) {
    const Long col = Report16ColumnMap(c);
    ASSERT_GT(col, 0) << "column " << c << " is hidden";
    ASSERT_TRUE(grid_.UserEdit(row, col, text));
  }
  double N(Long row, Report16Column c) const { return grid_.NumberRC(row, Report16ColumnMap(c)); }
  String T(Long row, Report16Column c) const { return grid_.TextRC(row, Report16ColumnMap(c)); }

  CompanyShape shape_;
  WorkbookGrid grid_;
};

}  // namespace tw::editor_test
