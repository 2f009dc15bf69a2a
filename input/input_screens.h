// How the rest of the program opens the input screens, and what those screens need of
// the rest of the program when they close.
//
// The main menu's Screen 3 button (Command11) calls ShowScreen3, its "UNICAP Rates" button
// (Command7) ShowUnicapRates; the IPIC menu's "INPUT COST COMPLEMENTS BY POOL(If
// applicable)" calls ShowPoolCostComplements. The main menu installs its return (shown
// maximised) and its refresh of the With-UNICAP buttons; the IPIC menu installs how it is
// made visible again.
#pragma once
#include <functional>

namespace tw {

class frmScreen3;
class frmUCC;
class frmPoolCC;

// Shows Screen 3 (its load runs when it is not loaded). When the load gave up
// (Screen3LoadGaveUp: the file dialog was cancelled, a new pool was declined ...), the
// screen is unloaded again and nullptr is returned.
frmScreen3* ShowScreen3();
// Shows the UNICAP rates screen (its load runs when it is not loaded; a hidden one is
// shown again as it was), gives its grid the focus and scrolls to the active cell.
frmUCC* ShowUnicapRates();
// Shows the pool cost complements screen; when the user declined to create poolcc.xlp the
// screen is unloaded, PoolCCDeclined is set back to 0 and nullptr is returned.
frmPoolCC* ShowPoolCostComplements();

// The main menu shown again, maximised (Screen 3's and the rate screens' return).
void SetShowMainMenu(std::function<void()> show);
// The main menu's With-UNICAP buttons refreshed (after the UNICAP rates were saved).
void SetRefreshUnicapButtons(std::function<void()> refresh);
// The IPIC menu made visible again (after the pool cost complements were saved).
void SetShowIpicMenu(std::function<void()> show);

// For the screens: run the installed hooks (nothing happens without one).
void ShowMainMenuFromInput();
void RefreshUnicapButtonsFromInput();
void ShowIpicMenuFromInput();

}  // namespace tw
