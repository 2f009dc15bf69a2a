/*
 * Hands the main window's load straight to RunStartUp, which runs the sequence.
 */
#include "app/startup_screens.h"

#include "shell/screens/start_up.h"

namespace tw {

void MainWindowLoad() { RunStartUp(); }

}  // namespace tw
