// What the IPIC menu asks of the levels above it: whether the projection loads from a Report
// 23 workbook can be offered. The data input's projection registers the hook whenever the
// import formatters register their builders, so the menu never reaches into the data input.
// Before that the hook is empty and the projection loads are not offered.
#pragma once
#include <functional>

namespace tw {

struct IpicMenuHooks {
  // True when a Report 23 sheet can be imported as a data input sheet.
  std::function<bool()> projection_available;
};

// Installs the hooks (replacing any installed before).
void RegisterIpicMenuHooks(IpicMenuHooks hooks);
// The hooks in place (every one empty before any was registered).
const IpicMenuHooks& CurrentIpicMenuHooks();

}  // namespace tw
