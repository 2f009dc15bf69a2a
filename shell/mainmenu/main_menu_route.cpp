// The company selection's way to the main menu (shell/screens/main_menu_route.h).
#include "shell/screens/main_menu_route.h"

#include "platform/ui/forms.h"
#include "shell/mainmenu/frmMAIN.h"

namespace tw {

void ShowMainMenu() {
  Forms::Unload<frmMAIN>();
  frmMAIN* menu = Forms::Get<frmMAIN>();
  if (!menu->IsLoaded()) return;
  menu->SetWindowState(WindowState::Maximized);
  menu->Show();
}

void UnloadMainMenu() { Forms::Unload<frmMAIN>(); }

bool MainMenuLoaded() { return Forms::IsLoaded<frmMAIN>(); }

}  // namespace tw
