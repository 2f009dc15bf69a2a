/*
 * Re-dimensions report and IPIC arrays to a caller's count, discarding what they held.
 */
#include "core/state/report_options_state.h"

namespace tw {

void ReportOptionsState::ResizeSheetArrays(long sheetCount) {
  SheetHasNewHistory.ReDim(0, sheetCount);
  SheetLastColumn.ReDim(0, sheetCount);
  SheetLastRow.ReDim(0, sheetCount);
}

void ReportOptionsState::ResizeTenPercentPools(long poolCount) { TenPercentPools.ReDim(0, poolCount); }

// The upper bound never drops below 15, so every general category keeps an element: 3 pools give
// 0..15, 40 give 0..40.
void ReportOptionsState::ResizeIpicCategoryValue(long poolCount) {
  IpicCategoryValue.ReDim(0, poolCount > kGeneralCategoryCount ? poolCount : kGeneralCategoryCount);
}

void ReportOptionsState::ClearIpicRowPool() { IpicRowPool = BArray2<Integer>{}; }

}  // namespace tw
