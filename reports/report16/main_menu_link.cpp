#include "reports/report16/main_menu_link.h"

#include "platform/ui/forms.h"
#if defined(TW_HAVE_TW_SHELL)
#include "shell/mainmenu/frmMAIN.h"
#endif

namespace tw {

void ShowMainMenuStatus(bool visible, const String& text) {
#if defined(TW_HAVE_TW_SHELL)
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
    menu->SetStatusText(text);
    menu->txtStatus->setVisible(visible);
    menu->txtStatus->repaint();
  }
#else
  (void)visible;
  (void)text;
#endif
}

void RefreshMainMenuAfterHistoryReport() {
#if defined(TW_HAVE_TW_SHELL)
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) menu->RefreshMainMenuButtons(true);
#endif
}

void ShowMainMenuWindow(bool minimised) {
#if defined(TW_HAVE_TW_SHELL)
  if (frmMAIN* menu = Forms::Find<frmMAIN>()) {
    menu->SetWindowState(minimised ? WindowState::Minimized : WindowState::Maximized);
    if (!minimised) menu->Show();
  }
#else
  (void)minimised;
#endif
}

}  // namespace tw
