// The unit of a consolidated report's money amounts. A company may keep its balances in
// thousands (RoundToThousands -3) while others keep dollars; a consolidation that lists
// both brings the companies kept in thousands to dollars before it adds anything, and says
// so in its heading.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// What a balance kept in thousands is multiplied by to read in dollars.
inline constexpr Double kThousandsToDollars = 1000;

// The heading note: "Dollar balances rounded to thousands" when every listed company keeps
// thousands; when only some do (`converted` names them), that the balances are in dollars,
// naming the companies converted; "" when none keeps thousands.
String ConsolidatedUnitNote(bool everyCompanyInThousands, const std::vector<String>& converted);

// The message naming the companies converted to dollars ("" when none was).
String ConsolidatedUnitsMessage(const std::vector<String>& converted);

}  // namespace tw
