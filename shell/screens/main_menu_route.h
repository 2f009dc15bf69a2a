// Where the company selection leads once a company has been read: the main menu.
#pragma once

namespace tw {

// Shows the main menu for the company just read (a loaded main menu is unloaded first,
// so that its load runs for the new company).
void ShowMainMenu();
// Unloads the main menu when it is loaded.
void UnloadMainMenu();
// True while the main menu is loaded.
bool MainMenuLoaded();

}  // namespace tw
