// The open company (DiskDriveDefault) while it can only be looked at: another user's change
// of it stands unfinished, or a file lies at its journal's name (CompanyReadOnlyReason).
// Every screen that can change the company shows the notice on its face and refuses a
// change with the reason before it asks anything or calculates anything.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// Why the open company can only be looked at ("" when it can be changed, or none is open).
String OpenCompanyReadOnlyReason();
// The line a screen carries on its face while it can only be looked at ("" otherwise).
String OpenCompanyReadOnlyNotice();
// While the open company can only be looked at: shows why under `title` and returns true,
// so that the change asked for goes no further. False (nothing shown) otherwise.
bool RefusedAsReadOnly(const String& title);

// A screen's save asked for: Allowed when the open company can be changed; while it can only
// be looked at, Unneeded when nothing on the screen was changed (the screen is left as it
// is, without a word) and Refused, the reason shown under `title`, when something was.
enum class ReadOnlySave { Allowed, Unneeded, Refused };
ReadOnlySave SaveWhileReadOnly(bool changed, const String& title);

}  // namespace tw
