// The main window's load: the program's start-up sequence and its first screen.
#pragma once

namespace tw {

// Runs StartUp and shows the first screen: the data-path screen when the program folder
// has no readable TWSysInf.dat, otherwise the start screen, whose load searches the data
// folder (and hands over to the data-path screen when it finds nothing). Also routes the
// company files' failure messages and beeps to the user interface.
void RunStartUp();

}  // namespace tw
