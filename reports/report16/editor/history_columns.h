// Short names for the Report 16 columns as the history editor's completion rules and its
// recalculation use them: Cn is logical column n.
#pragma once
#include "reports/report16/logic/report16_columns.h"

namespace tw::history_columns {

inline constexpr Report16Column C2 = ColCurrentYearCost;
inline constexpr Report16Column C3 = ColCurYrDeflatorIndex;
inline constexpr Report16Column C4 = ColCumDeflatorIndex;
inline constexpr Report16Column C5 = ColInventoryAtBase;
inline constexpr Report16Column C6 = ColChangeAtBase;
inline constexpr Report16Column C7 = ColCurYrInflatorIndex;
inline constexpr Report16Column C8 = ColCumInflatorIndex;
inline constexpr Report16Column C9 = ColLayerChange;
inline constexpr Report16Column C10 = ColLifoCostComp;
inline constexpr Report16Column C11 = ColLayerChangeAtCost;
inline constexpr Report16Column C14 = ColLifoInventory;
inline constexpr Report16Column C15 = ColCostFifoInventory;
inline constexpr Report16Column C16 = ColFifoCostComp;
inline constexpr Report16Column C19 = ColLayerAtBase;
inline constexpr Report16Column C20 = ColLayerAtRetail;
inline constexpr Report16Column C21 = ColLayerAtCost;

}  // namespace tw::history_columns
