// The program's start-up: the main window's load decides which screen comes first.
#pragma once

namespace tw {

// The load handler of MDIForm1: runs the start-up sequence and shows the first screen
// (the data-path screen or the start screen).
void MainWindowLoad();

}  // namespace tw
