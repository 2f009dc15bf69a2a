// Start-up and the system-information file "TWSysInf.dat" of the program folder: the
// top-level data folder below which company folders are searched, and up to 60 data
// folders used before, most recent first.
//
// File layout (lines ending in CR LF, no quoting, the three-digit prefixes are part of
// the text and no blank follows the colon):
//   1  "010File named twsysinf.dat"
//   2  "020Where Program files stored:" + program folder (written, never read back)
//   3  "030Where Data files stored:" + top-level data folder
//   4… one remembered data folder per line, trimmed, at most 60, none when the list is empty
#pragma once

#include <string>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kSysInfoFileName = "TWSysInf.dat";

// Path of the system-information file in the program folder (g.HoldSysInfoProg).
String SysInfoFilePath();

// Reads the file into g.HoldSysInfoData and g.DataFolderList 1..60 and leaves its path
// in g.WhereFile. A missing file changes neither. When line 3 lacks "030WHERE" (in any
// case) the data folder is kept and the list is left empty; remembered lines holding
// "030WHERE" are skipped; only the first 60 remembered lines are read. A data folder that
// is blank or does not exist becomes the current directory.
// An existing file that cannot be read raises BasicError (75, 70 ...) before anything in
// the shared state has changed.
void ReadSysInfoFile();

// Writes the file from g.HoldSysInfoProg, g.HoldSysInfoData and g.DataFolderList,
// replacing the previous one in a single step (a failed write leaves the old file whole).
// Remembered entries are written trimmed; blank entries and entries equal, without
// regard to case and surrounding blanks, to an earlier entry are skipped. Any failure
// sets g.ErrorFlag to 1; nothing is raised.
void WriteSysInfoFile();

// What the data-path screen shows, computed from the file: the hidden program-folder box
// (Text1), the hidden data-folder box (Text2), the folder combo box's list and its text.
struct SysinfoComboBoxContent {
  // True when the file was read: Text1, Text2 and the list are to be replaced by the
  // values below. False: the screen keeps what those controls hold.
  bool fromFile = false;
  String programFolderText;          // Text1
  String dataFolderText;             // Text2
  std::vector<String> folderList;    // Combo1's list: remembered entries 2..60 not blank
  String comboText;                  // Combo1's text: the data folder, "" when blank
};
// Reads the file when it exists (an unreadable or damaged file counts as missing), fills
// the content above and writes the trace line " LoadSysinfoComboBox = " + data folder. A
// data folder the file names that is not there is shown as named (Text2 and the combo's
// text), not as the folder the reader falls back to.
SysinfoComboBoxContent LoadSysinfoComboBox();

// Makes the program folder (g.HoldSysInfoProg) the current folder again, as after a file
// dialog, so the options file and the problem log are found by bare name. Nothing changes
// when it is blank, missing or cannot be entered.
void MakeProgramFolderCurrent();

// The screen that start-up shows first.
enum class FirstScreen {
  kNone,            // start-up has run before in this process (StartupState not 0)
  kDataPathScreen,  // no readable system-information file: the user names the data folder
  kStartScreen,     // shown maximised; its load searches the data folder for companies
};

// The start-up sequence of the main window's load. The current directory is the program
// folder: g.HoldSysInfoProg := current directory, g.WhereFile := its "TWSysInf.dat".
// Missing or unreadable file: kDataPathScreen. Otherwise the file is read and kStartScreen
// is returned while g.StartupState is 0. After showing the start screen the caller unloads it again
// when its load has set g.StartupState to 7 (it found no company and handed over to the
// data-path screen).
// A file that cannot be read, or is damaged (SysInfoDamage), is not used: kDataPathScreen,
// and `problem` (when given) says which file, why, and what the program does instead. So is
// a file naming a data folder that cannot be searched (DataFolderFault): the data folder is
// left as it was (never the program folder), and `problem` names the folder and why.
FirstScreen StartUp(String* problem = nullptr);

// Why the data folder a system-information file names cannot be searched for companies,
// to follow "which": it is relative (it would be taken from the current folder), not there,
// not a folder but a file, or cannot be read (listed). "" for a folder that can.
String DataFolderFault(const String& folder);

// Why the bytes of the system-information file `path` cannot be used, naming the file and
// the line: bytes that are not text, an empty file, a file that ends before line 3, a line 3
// without "030WHERE" (the data folder), one cut short before the ":" that precedes the
// folder, or one naming no folder after it. "" for a sound file.
String SysInfoDamage(const String& path, const std::string& bytes);

// The data folder line 3 of the file's bytes names, as ReadSysInfoFile takes it ("" when
// line 3 does not name one).
String SysInfoDataFolderNamed(const std::string& bytes);

}  // namespace tw
