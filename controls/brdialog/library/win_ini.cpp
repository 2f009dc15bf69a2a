/*
 * Handles the printer entries of the profile: one function takes a device= value apart, another
 * rewrites [devices] from the printers Qt reports. RefreshPrinters changes only the WinIni it is
 * given, so saving is left to the caller.
 */
#include "controls/brdialog/library/win_ini.h"

#include <QPrinterInfo>

#include "controls/com/registry.h"
#include "platform/ui/qt_text.h"

namespace tw::brdialog {

std::string WinIniPath() { return com::ConfigFolder() + "/win.ini"; }

bool SplitDeviceEntry(const std::string& value, PrinterNames* names) {
  const size_t comma = value.find(',');
  if (comma == std::string::npos) return false;
  PrinterNames n;
  n.device = value.substr(0, comma);
  std::vector<std::string> rest;
  std::string piece;
  // Runs one step past the end so that the last piece is stored too: "Laser,CUPS,local" gives the
  // device Laser and the pieces CUPS and local.
  for (size_t i = comma + 1; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == ',' || value[i] == ' ') {
      if (!piece.empty()) rest.push_back(piece);
      piece.clear();
    } else {
      piece += value[i];
    }
  }
  if (n.device.empty() || rest.size() < 2) return false;
  n.driver = rest[0];
  n.port = rest[1];
  if (names) *names = n;
  return true;
}

void RefreshPrinters(WinIni& ini, bool newFile) {
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  // An empty list leaves the old [devices] as it is.
  if (printers.isEmpty()) return;
  std::vector<std::pair<std::string, std::string>> devices;
  for (const QPrinterInfo& p : printers) devices.emplace_back(FromQString(p.printerName()), "CUPS,local");
  ini.ReplaceSection("devices", devices);
  if (newFile) {
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (!def.isNull()) ini.Set("windows", "device", FromQString(def.printerName()) + ",CUPS,local");
  }
}

}  // namespace tw::brdialog
