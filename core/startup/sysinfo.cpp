#include "core/startup/sysinfo.h"

#include <exception>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/kestrix/kestrix.h"

namespace tw {
namespace {

constexpr const char* kDataLineMarker = "030WHERE";

bool HoldsDataLineMarker(const String& line) {
  return InStr(1, line, kDataLineMarker, kTextCompare) > 0;
}

// The data folder line 3 names, as the reader takes it: the text after its first ":".
String DataFolderOfLine(const String& line) { return Mid(line, InStr(line, ":") + 1); }

// The data folder is kept in the case it was written in. Folder names are compared
// without regard to case wherever they are tested (Exist and the file layer look names
// up case-insensitively, the writer's duplicate test compares upper-cased copies), so a
// folder written as "C:\Client Data" is the same folder as "C:\CLIENT DATA" - but only
// the original spelling names it on a case-sensitive file system, which is why the value
// itself is never upper-cased.
void FallBackToCurrentDirectory() {
  if (Trim(g.HoldSysInfoData).empty() || !Exist(g.HoldSysInfoData)) {
    g.HoldSysInfoData = CurrentDirectory();
  }
}

}  // namespace

String SysInfoFilePath() { return JoinPath(g.HoldSysInfoProg, kSysInfoFileName); }

void ReadSysInfoFile() {
  g.WhereFile = SysInfoFilePath();
  if (Exist(g.WhereFile)) {
    // Read the whole file first: an unreadable file raises here, before any change.
    const std::vector<String> lines = ReadTextLines(g.WhereFile);
    std::size_t next = 0;
    String line;
    // A read at the end of the file leaves the previous line's text in place.
    auto readLine = [&] {
      if (next < lines.size()) line = lines[next++];
    };
    auto atEnd = [&] { return next >= lines.size(); };

    readLine();  // line 1, not used
    readLine();  // line 2: the program folder is never read back
    for (long j = 1; j <= kMaxDataFolders; ++j) g.DataFolderList(j).clear();
    readLine();
    if (HoldsDataLineMarker(line)) {
      g.HoldSysInfoData = Mid(line, InStr(line, ":") + 1);
      long j = 0;
      do {
        readLine();
        if (!HoldsDataLineMarker(line)) {
          ++j;
          g.DataFolderList(j) = Trim(line);
        }
      } while (j < kMaxDataFolders && !atEnd());
    }
  }
  FallBackToCurrentDirectory();
}

void WriteSysInfoFile() {
  try {
    TextFileWriter out(SysInfoFilePath());
    out.WriteLine("010File named twsysinf.dat");
    out.WriteLine("020Where Program files stored:" + g.HoldSysInfoProg);
    out.WriteLine("030Where Data files stored:" + g.HoldSysInfoData);
    for (long j = 1; j <= kMaxDataFolders; ++j) {
      const String entry = Trim(g.DataFolderList(j));
      if (entry.empty()) continue;
      const String key = UCase(entry);
      bool seen = false;
      for (long i = j - 1; i >= 1 && !seen; --i) seen = UCase(Trim(g.DataFolderList(i))) == key;
      if (!seen) out.WriteLine(entry);
    }
    out.Commit();
  } catch (const std::exception&) {
    g.ErrorFlag = 1;
  }
}

SysinfoComboBoxContent LoadSysinfoComboBox() {
  SysinfoComboBoxContent content;
  String missingFolder;
  // The list comes from the system-information file whenever that file exists, whatever
  // file an earlier procedure left in WhereFile.
  if (Exist(SysInfoFilePath())) {
    try {
      // A damaged file (start-up told it) is shown as if there were none.
      const std::string bytes = ReadFileBytes(SysInfoFilePath());
      if (SysInfoDamage(SysInfoFilePath(), bytes).empty()) {
        const String dataFolderBefore = g.HoldSysInfoData;
        ReadSysInfoFile();
        content.fromFile = true;
        // A data folder that cannot be searched is shown as the file names it (start-up told
        // it), never as the folder the reader falls back to or resolves it against.
        const String named = SysInfoDataFolderNamed(bytes);
        if (!DataFolderFault(named).empty()) {
          missingFolder = named;
          g.HoldSysInfoData = dataFolderBefore;
        }
      }
    } catch (const std::exception&) {
      content.fromFile = false;  // unreadable: shown as if there were no file
    }
  }
  if (content.fromFile) {
    content.programFolderText = g.HoldSysInfoProg;
    content.dataFolderText = g.HoldSysInfoData;
    // Entry 1 is normally the current data folder itself and is not listed.
    for (long j = 2; j <= kMaxDataFolders; ++j) {
      if (!Trim(g.DataFolderList(j)).empty()) content.folderList.push_back(g.DataFolderList(j));
    }
  }
  content.comboText = Trim(g.HoldSysInfoData).empty() ? String() : g.HoldSysInfoData;
  if (!missingFolder.empty()) content.dataFolderText = content.comboText = missingFolder;
  if (Exist(g.WhereFile)) LogTrace(" LoadSysinfoComboBox = " + g.HoldSysInfoData);
  return content;
}

String SysInfoDamage(const String& path, const std::string& bytes) {
  const String start = "The system information file " + NormalizeSeparators(path) + " is damaged: ";
  const NonTextPlace place = FindNonText(bytes);
  if (place.line != 0) return start + "line " + std::to_string(place.line) + " " + place.what + ".";
  const std::vector<String> lines = SplitLines(bytes);
  if (lines.empty()) return start + "it is empty.";
  if (lines.size() < 3)
    return start + "it ends after line " + std::to_string(lines.size()) +
           ", before line 3, which names the data folder.";
  if (!HoldsDataLineMarker(lines[2]))
    return start + "line 3 does not name the data folder (it should begin with \"030Where Data files stored:\").";
  if (InStr(lines[2], ":") == 0)
    return start + "line 3 is cut short before the data folder (it reads \"" + lines[2] +
           "\", where \"030Where Data files stored:\" and the folder should stand).";
  if (Trim(DataFolderOfLine(lines[2])).empty())
    return start + "line 3 names no data folder after \"030Where Data files stored:\".";
  // Every line the program writes ends with its line end; a last line without one was cut
  // while the file was written or copied, and what it names may be only part of a folder.
  if (bytes.back() != '\n')
    return start + "line " + std::to_string(lines.size()) + " is cut short: it has no line end (it reads \"" +
           lines.back() + "\").";
  return String();
}

String SysInfoDataFolderNamed(const std::string& bytes) {
  const std::vector<String> lines = SplitLines(bytes);
  if (lines.size() < 3 || !HoldsDataLineMarker(lines[2])) return String();
  return DataFolderOfLine(lines[2]);
}

String DataFolderFault(const String& folder) {
  if (!IsAbsoluteStoredPath(Trim(folder))) {
    return "is a relative folder: it would be taken from the folder the program was started in (" +
           CurrentDirectory() + "), whatever that holds. The data folder is named from its drive or root";
  }
  if (!Exist(folder)) {
    // Behind a folder that cannot be listed it may be there in another case.
    if (const String refusal = LookupRefusal(Trim(folder)); !refusal.empty()) return "cannot be looked for: " + refusal;
    return "is not there. A network drive that is not connected, or a folder that was moved or removed, looks "
           "like this";
  }
  const String onDisk = ResolveExistingPath(folder);
  if (!FolderExists(onDisk)) return "is not a folder but a file";
  try {
    ListFolder(onDisk, EntryKind::kAny);
  } catch (const std::exception& e) {
    return "cannot be read (" + String(e.what()) + "). A folder whose permissions do not let you list it looks like "
           "this";
  }
  return String();
}

String SysInfoDataFolderText(const String& path, const String& folder, const String& fault) {
  return "The system information file " + NormalizeSeparators(path) + " names the data folder " + folder +
         ", which " + fault + "." + g.CrLf + g.CrLf +
         "No company was looked for and nothing was written. Mend the folder and choose Continue, or name the "
         "folder that holds the company folders on the next screen; the file is written anew when you confirm it.";
}

String SysInfoNotUsedText() {
  return "The file is not used: name the folder that holds the company folders on the next screen, and the file is "
         "written anew when you confirm it.";
}

FirstScreen StartUp(String* problem) {
  const String currentDirectory = CurrentDirectory();
  g.HoldSysInfoProg = currentDirectory;
  g.WhereFile = JoinPath(currentDirectory, kSysInfoFileName);
  if (!Exist(g.WhereFile)) {
    // One that cannot be looked for (a program folder that cannot be listed) is not taken for
    // missing: the user is told why, as for a file that cannot be read.
    const FileLookup look = LookForFile(g.WhereFile);
    if (look.is == FileIs::kNotToBeLookedFor && problem) {
      *problem = "The system information file " + NormalizeSeparators(g.WhereFile) + " cannot be read: " +
                 look.refusal + "." + g.CrLf + g.CrLf + SysInfoNotUsedText();
    }
    return FirstScreen::kDataPathScreen;
  }
  // A file that exists but cannot be read, or that does not say where the data is, is not
  // used: the data-path screen lets the user name the data folder again, and its
  // confirmation rewrites the file. The user is told which file and why.
  String damage;
  String missingFolder;  // the data folder the file names
  String folderFault;    // why it cannot be searched, "" when it can
  try {
    const std::string bytes = ReadFileBytes(g.WhereFile);
    damage = SysInfoDamage(g.WhereFile, bytes);
    // A data folder that cannot be searched (not there, as a network drive not connected; a
    // file; a folder the user may not list; a relative one) is never replaced by the program
    // folder: the user is told which folder and why, and asked where the data is.
    if (damage.empty()) {
      missingFolder = SysInfoDataFolderNamed(bytes);
      folderFault = DataFolderFault(missingFolder);
    }
    if (damage.empty() && folderFault.empty()) ReadSysInfoFile();
  } catch (const std::exception& e) {
    damage = "The system information file " + NormalizeSeparators(g.WhereFile) + " cannot be read: " + String(e.what());
  }
  if (!damage.empty()) {
    LogTrace(" StartUp: " + damage);
    if (problem) *problem = damage + g.CrLf + g.CrLf + SysInfoNotUsedText();
    return FirstScreen::kDataPathScreen;
  }
  if (!folderFault.empty()) {
    LogTrace(" StartUp: the data folder " + missingFolder + " " + folderFault);
    if (problem) *problem = SysInfoDataFolderText(g.WhereFile, missingFolder, folderFault);
    return FirstScreen::kDataPathScreen;
  }
  if (Trim(g.HoldSysInfoData).empty() || !Exist(g.HoldSysInfoData)) {
    g.HoldSysInfoData = currentDirectory;
  }
  return g.StartupState == 0 ? FirstScreen::kStartScreen : FirstScreen::kNone;
}

void MakeProgramFolderCurrent() {
  try {
    if (!Trim(g.HoldSysInfoProg).empty() && FolderExists(g.HoldSysInfoProg)) SetCurrentDirectory(g.HoldSysInfoProg);
  } catch (const std::exception&) {
    // Stays where it is; the next file dialog or search sets it again.
  }
}

}  // namespace tw
