// The options file "tarnwick.ini" of the program folder: where it and its gate file
// "sstarnwick.ini" are, the one bounded reader every reading of it goes through, and the
// line tests of its switches, of the form key, equals sign, YES or NO:
//   "ENABLE REPORT 26 FOR ALL COMPANIES = NO"                   (GlobalReport26)
//   "DISABLE AUTOMATIC WEB DOWNLOADS FOR ALL COMPANIES = NO"    (GlobalDisableDownloads)
//   "IPICCheckBox1 = NO"                                        (IpicCheckBox1)
// The start screen, the company setup screen, the Report 26 sheet and the message after an
// IPIC run all read the same file with the same rule.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kOptionsFileName = "tarnwick.ini";
inline constexpr const char* kOptionsGateFileName = "sstarnwick.ini";
// Far above any options file: a few lines of switches.
inline constexpr std::size_t kOptionsFileMaxBytes = 1u << 20;

// The options file (or its gate file) in the program folder (g.HoldSysInfoProg; the current
// directory while no program folder is known), spelled as on disk when it exists: a file
// copied from Windows may be spelled in another case and is the same file.
String OptionsFilePath();
String OptionsGateFilePath();
bool OptionsGateFileExists();

// The lines of the options file at `path`, read whole within kOptionsFileMaxBytes. A
// missing or unreadable file raises its BasicError (53, 75 ...); a larger file, or one
// holding NUL or binary bytes, is damaged and raises a BasicError naming the file (and the
// line), so that no reading takes part of it and nothing rewrites it.
std::vector<String> ReadOptionsFileLines(const String& path);

// The folder automated printing last wrote its PDF files to, one line of the form
// "AUTOMATED PRINTING PDF FOLDER = <folder>", so that its folder chooser starts there
// after a restart as well. The folder may hold any word: no switch test reads this line.
inline constexpr const char* kPdfFolderKey = "AUTOMATED PRINTING PDF FOLDER";
bool IsPdfFolderLine(const String& line);
// The folder the line names (blanks around it dropped); empty when it names none.
String PdfFolderOfLine(const String& line);

// The switches one line may set.
enum class OptionsSwitch { Report26, Downloads, IpicCheckBox1 };

// True when the line is the line of that switch (case-insensitive substring tests:
// "REPORT 26"; "DISABLE" and "DOWNLOADS"; "IPICCHECKBOX1").
bool IsOptionsSwitchLine(OptionsSwitch which, const String& line);
// The line tests of one line: a switch line containing "YES" sets its switch to 1, then
// one containing "NO" sets it to 0 (so a line holding both ends off). Switches whose
// pointer is null are not tested. Empty lines change nothing.
void ApplyOptionsLineTests(const String& line, Integer* report26, Integer* downloads, Integer* ipicCheckBox1);

// True when the lines of the options file at `path` leave the Report 26 switch on (the
// line tests above, later lines overriding earlier ones). Raises as ReadOptionsFileLines.
bool OptionsFileAsksForReport26(const String& path);

}  // namespace tw
