// The main menu's way to Reports 18a, 19 and 1.
#pragma once

namespace tw {

// Registers the openers of MenuTarget::Report18a, Report19 and Report1.
void RegisterReport18a19And1Screens();

}  // namespace tw
