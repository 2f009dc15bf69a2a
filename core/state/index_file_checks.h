// The bookkeeping of the index-file download that the main menu's IPIC button resets.
#pragma once

namespace tw {

// The IPIC button's reset before the IPIC menu: AutoDownloadOff, both stale counts and the
// per-type download marks to 0, so that each press may download each type once again.
void ResetIndexFileChecks();

}  // namespace tw
