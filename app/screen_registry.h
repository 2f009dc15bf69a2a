// Connects the screens of the different parts of the program: what each main-menu button
// opens, and where the input screens return to.
#pragma once

namespace tw {

void RegisterProgramScreens();

}  // namespace tw
