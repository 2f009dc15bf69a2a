/*
 * Connects the file code's messages and beeps to the desktop, then turns the result of StartUp
 * into the first screen.
 */
#include "shell/screens/start_up.h"

#include "core/files/file_result.h"
#include "core/startup/sysinfo.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/runtime.h"
#include "shell/screens/frmCopyR.h"
#include "shell/screens/frmSysInfo.h"

namespace tw {

void RunStartUp() {
  // Both sinks are set before StartUp runs, so a file message raised during it already has a
  // route.
  SetFileMessageSink([](const String& message, const String& title) { MsgBox(message, vbOKOnly + vbExclamation, title); });
  SetFileBeepSink([] { Beep(); });
  String problem;
  switch (StartUp(&problem)) {
    case FirstScreen::kDataPathScreen:
      if (!problem.empty()) MsgBox(problem, vbOKOnly + vbExclamation, kSysInfoFileName);
      // Get may return a screen that is no longer loaded; only a loaded one is shown.
      if (auto* dataPath = Forms::Get<frmSysInfo>(); dataPath->IsLoaded()) {
        dataPath->SetWindowState(WindowState::Maximized);
        dataPath->Show();
      }
      break;
    case FirstScreen::kStartScreen:
      Forms::Get<frmCopyR>();  // its load shows it maximised and searches
      // Tested after Get returns, so the unload follows the screen's load.
      if (g.StartupState == 7) Forms::Unload<frmCopyR>();
      break;
    case FirstScreen::kNone:
      break;
  }
}

}  // namespace tw
