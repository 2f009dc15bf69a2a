/*
 * Opens three input screens and holds the callbacks through which they reach the menus without
 * including them. Each opener gets the form from Forms, returns nullptr if it did not end up
 * loaded, and only then shows it. Shared state flags tell two of the openers that a load was given
 * up.
 */
#include "input/input_screens.h"

#include <QPointer>

#include "core/state/shared_state.h"
#include "input/frmPoolCC.h"
#include "input/frmScreen3.h"
#include "input/frmUCC.h"
#include "platform/grid/view/grid_view.h"

namespace tw {
namespace {

// A static inside a function is built on first use, so a setter can run at any time during
// startup. The reference lets setters replace the hook; until then it is empty and must be tested
// before the call.
std::function<void()>& MainMenuHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& UnicapRefreshHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void()>& IpicMenuHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void SetShowMainMenu(std::function<void()> show) { MainMenuHook() = std::move(show); }
void SetRefreshUnicapButtons(std::function<void()> refresh) { UnicapRefreshHook() = std::move(refresh); }
void SetShowIpicMenu(std::function<void()> show) { IpicMenuHook() = std::move(show); }

void ShowMainMenuFromInput() {
  if (MainMenuHook()) MainMenuHook()();
}
void RefreshUnicapButtonsFromInput() {
  if (UnicapRefreshHook()) UnicapRefreshHook()();
}
void ShowIpicMenuFromInput() {
  if (IpicMenuHook()) IpicMenuHook()();
}

frmScreen3* ShowScreen3() {
  // Read before Get, which may load the screen, so that a flag left from an earlier load cannot
  // unload a screen already open.
  const bool loading = !Forms::IsLoaded<frmScreen3>();
  frmScreen3* screen = Forms::Get<frmScreen3>();
  if (!screen->IsLoaded()) return nullptr;
  if (loading && g.Screen3LoadGaveUp != 0) {
    Forms::Unload(screen);
    return nullptr;
  }
  screen->Show();
  return screen;
}

frmUCC* ShowUnicapRates() {
  // Hidden by its Save File, with nothing unsaved: loaded anew when the company changed on
  // disk since, so that it shows the rates the workbook holds now.
  if (frmUCC* hidden = Forms::Find<frmUCC>();
      hidden != nullptr && !hidden->Visible() && !hidden->Dirty() && hidden->LoadedBeforeAChange())
    Forms::Unload(hidden);
  // A visible screen, or a hidden one with unsaved rates, is kept even if the files changed.
  frmUCC* screen = Forms::Get<frmUCC>();
  if (!screen->IsLoaded()) return nullptr;
  screen->Show();
  screen->Grid()->setFocus();
  screen->Book().ScrollToActiveCell();
  return screen;
}

frmPoolCC* ShowPoolCostComplements() {
  const bool loading = !Forms::IsLoaded<frmPoolCC>();
  frmPoolCC* screen = Forms::Get<frmPoolCC>();
  if (!screen->IsLoaded()) return nullptr;
  if (loading && g.PoolCCDeclined == 1) {
    Forms::Unload(screen);
    g.PoolCCDeclined = 0;
    return nullptr;
  }
  screen->Show();
  screen->Grid()->setFocus();
  return screen;
}

}  // namespace tw
