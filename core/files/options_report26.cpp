/*
 * Locates the options file, reads it into lines and turns those lines into switch values. Reading
 * and testing are separate steps: ReadOptionsFileLines yields the lines, and ApplyOptionsLineTests
 * takes them one at a time, writing through the caller's pointers. Nothing is cached, so a new
 * reading goes back to the disk.
 */
#include "core/files/options_report26.h"

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {

namespace {

bool Has(const String& line, const char* part) { return InStr(1, line, part, kTextCompare) > 0; }

String InProgramFolder(const char* name) {
  const String folder = g.HoldSysInfoProg.empty() ? CurrentDirectory() : g.HoldSysInfoProg;
  // With no matching entry the name is joined as given, so callers get a path even for a file that
  // does not exist.
  const String onDisk = FindEntryNoCase(folder, name);
  return JoinPath(folder, onDisk.empty() ? String(name) : onDisk);
}

}  // namespace

String OptionsFilePath() { return InProgramFolder(kOptionsFileName); }
String OptionsGateFilePath() { return InProgramFolder(kOptionsGateFileName); }
bool OptionsGateFileExists() { return FileExists(OptionsGateFilePath()); }

std::vector<String> ReadOptionsFileLines(const String& path) {
  const std::string bytes = ReadFileBytes(path, kOptionsFileMaxBytes);
  // Checked before splitting, so a damaged file yields no lines at all.
  RefuseNonText(bytes, path);
  return SplitLines(bytes);
}

bool IsPdfFolderLine(const String& line) {
  const String key = kPdfFolderKey;
  const String head = Trim(line);
  // Only the line is upper-cased, so kPdfFolderKey must stay in capitals. The equals sign must
  // come next after blanks: "AUTOMATED PRINTING PDF FOLDER 2 = x" does not match.
  return head.size() >= key.size() && UCase(head.substr(0, key.size())) == key &&
         Trim(head.substr(key.size())).rfind('=', 0) == 0;
}

String PdfFolderOfLine(const String& line) {
  if (!IsPdfFolderLine(line)) return String();
  const String rest = Trim(line);
  // Cut at the first equals sign, so "... = /a=b" gives "/a=b".
  return Trim(rest.substr(rest.find('=') + 1));
}

bool IsOptionsSwitchLine(OptionsSwitch which, const String& line) {
  // Otherwise a folder named "/Report 26/No" would switch the report off.
  if (IsPdfFolderLine(line)) return false;
  switch (which) {
    case OptionsSwitch::Report26: return Has(line, "REPORT 26");
    case OptionsSwitch::Downloads: return Has(line, "DISABLE") && Has(line, "DOWNLOADS");
    case OptionsSwitch::IpicCheckBox1: return Has(line, "IPICCHECKBOX1");
  }
  return false;
}

void ApplyOptionsLineTests(const String& line, Integer* report26, Integer* downloads, Integer* ipicCheckBox1) {
  if (line.empty()) return;
  auto test = [&](OptionsSwitch which, Integer* target) {
    if (!target || !IsOptionsSwitchLine(which, line)) return;
    // A line with neither word leaves the target as it was.
    if (Has(line, "YES")) *target = 1;
    if (Has(line, "NO")) *target = 0;
  };
  test(OptionsSwitch::Report26, report26);
  test(OptionsSwitch::Downloads, downloads);
  test(OptionsSwitch::IpicCheckBox1, ipicCheckBox1);
}

bool OptionsFileAsksForReport26(const String& path) {
  // Starts at 0, so a file without the switch line counts as off.
  Integer report26 = 0;
  for (const String& line : ReadOptionsFileLines(path)) ApplyOptionsLineTests(line, &report26, nullptr, nullptr);
  return report26 == 1;
}

}  // namespace tw
