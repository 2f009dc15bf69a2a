// Help: the help key (F1) on any screen and the screens' "&Help" menus open the program's
// help, a set of local HTML pages in the folder "help" beside the program, in the
// desktop's browser. The page of the active screen is its class name with ".html"
// ("frmRpt16.html"); a screen without a page of its own says so and gets "index.html", the
// contents. Without any page, or when no program can show the page, a message says so.
#pragma once
#include <QString>
#include <functional>

class QUrl;

namespace tw {

// Opens the help page of the active screen (see above).
void ShowHelp();
inline constexpr const char* kHelpTitle = "Tarnwick Help";

// The folder the help pages are read from; empty: "help" beside the program.
QString HelpFolder();
void SetHelpFolder(const QString& folder);

// How a page is opened; the default hands it to the desktop (QDesktopServices). Tests
// replace it; an empty function restores the default.
void SetHelpOpener(std::function<bool(const QUrl&)> opener);

// Makes F1 run ShowHelp on every window of the application. Needs the QApplication;
// safe to call more than once.
void InstallHelpKey();

}  // namespace tw
