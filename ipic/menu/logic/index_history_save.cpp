// The save of the index history through the file dialog (apart from the build, which the
// fuzz target and the benchmark run without the dialog control).
#include "controls/brdialog/file_dialog.h"
#include "core/state/shared_state.h"
#include "ipic/menu/logic/index_history.h"
#include "ipic/menu/logic/save_dialog.h"
#include "platform/grid/workbook_grid.h"

namespace tw {
namespace {

constexpr const char* kSaveTitle = "SAVE INDEXES HISTORY FILE";
constexpr const char* kExcelFilter = "Excel files(.xlsx)|*.xlsx|ALL FILES|*.*||";

}  // namespace

bool SaveIndexHistory(WorkbookGrid& grid, IndexHistoryType type, FileDialog& dialog) {
  grid.SetFrozenRowCount(4);
  grid.SetFrozenColCount(2);
  String first;
  String last;
  IndexHistoryPeriodLabels(grid, first, last);
  dialog.InitialDir = g.HistoryFilesFolder;
  dialog.DlgTitle = kSaveTitle;
  dialog.Filter = kExcelFilter;
  Integer& state = type == IndexHistoryType::Cpi ? g.CpiHistoryState : g.PpiHistoryState;
  if (state == 2) {
    dialog.FileName = first + "To" + last +
                      (type == IndexHistoryType::Cpi ? "CPITable3IndexHistory.xlsx" : "PPITable9PreliminaryIndexHistory.xlsx");
    state = 1;
  }
  return WriteGridThroughSaveDialog(grid, dialog, kSaveTitle, "The index history");
}

}  // namespace tw
