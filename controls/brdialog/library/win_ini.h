// Our WIN.INI: the profile file "win.ini" in the user's configuration folder, read and
// written as the print and font dialogs' profile ([windows] device=, [devices]).
#pragma once
#include <string>

#include "controls/com/profile_file.h"

namespace tw::brdialog {

using WinIni = com::ProfileFile;
using WinIniError = com::ProfileFileError;
// ConfigFolder() + "/win.ini".
std::string WinIniPath();

// The default printer as WIN.INI names it ([windows] device=): device name up to the
// first ",", then driver and port, each delimited by "," or " " (empty pieces skipped).
struct PrinterNames {
  std::string device, driver, port;
};
// False unless all three parts are there.
bool SplitDeviceEntry(const std::string& value, PrinterNames* names);

// Makes [devices] list the system's printers (when it has any) and, for a new file,
// [windows] device= name the system's default printer.
void RefreshPrinters(WinIni& ini, bool newFile);

}  // namespace tw::brdialog
