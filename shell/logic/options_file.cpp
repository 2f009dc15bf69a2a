#include "shell/logic/options_file.h"

#include <exception>
#include <functional>
#include <vector>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {
namespace {

bool Has(const String& line, const char* part) { return InStr(1, line, part, kTextCompare) > 0; }

FileResult Failure(const String& path, const String& what, const std::exception& e) {
  FileResult result;
  result.ok = false;
  result.file = path;
  result.message = "The options file " + path + " could not be " + what + ": " + String(e.what());
  LogTrace(" " + result.message);
  return result;
}

Integer& SharedSwitch(OptionsSwitch which) {
  switch (which) {
    case OptionsSwitch::Report26: return g.GlobalReport26;
    case OptionsSwitch::Downloads: return g.GlobalDisableDownloads;
    case OptionsSwitch::IpicCheckBox1: break;
  }
  return g.IpicCheckBox1;
}

std::vector<String> NewFileLines() {
  return {kReport26LineOff, kDownloadsLineOff, kIpicCheckBoxLineOff};
}

// Every reading refuses an options file past its bound, so no write takes it there: the
// file is left as it was.
void RefusePastTheBound(const std::string& content) {
  if (content.size() <= kOptionsFileMaxBytes) return;
  throw BasicError(kErrPathFileAccess, "it would hold " + std::to_string(content.size()) + " bytes, more than the " +
                                           std::to_string(kOptionsFileMaxBytes) +
                                           " an options file may hold; it was left as it was");
}

void WriteLines(const String& path, const std::vector<String>& lines) {
  TextFileWriter out(path);
  for (const String& line : lines) out.WriteLine(line);
  RefusePastTheBound(out.Content());
  out.Commit();
}

}  // namespace

String OptionsSwitchLine(OptionsSwitch which, bool on) {
  switch (which) {
    case OptionsSwitch::Report26: return on ? kReport26LineOn : kReport26LineOff;
    case OptionsSwitch::Downloads: return on ? kDownloadsLineOn : kDownloadsLineOff;
    case OptionsSwitch::IpicCheckBox1: break;
  }
  return on ? kIpicCheckBoxLineOn : kIpicCheckBoxLineOff;
}

FileResult ReadOptionsFileAtStartup() {
  g.IpicCheckBox1 = 20;
  const String path = OptionsFilePath();
  // Only a missing file is made: anything else of that name (a device, a pipe, a link
  // out of the folder) is read, and refused, as it stands; so is one that cannot be looked
  // for (a folder that cannot be listed), whose read says why.
  if (!PathExists(path) && !FileMayExist(path)) {
    try {
      WriteLines(path, NewFileLines());
    } catch (const std::exception& e) {
      g.IpicCheckBox1 = 0;  // the switches of a new file, for this run
      return Failure(path, "created", e);
    }
  }
  std::vector<String> lines;
  try {
    lines = ReadOptionsFileLines(path);
  } catch (const std::exception& e) {
    g.IpicCheckBox1 = 0;
    return Failure(path, "read", e);
  }
  for (const String& line : lines) ApplyOptionsLineTests(line, &g.GlobalReport26, &g.GlobalDisableDownloads, &g.IpicCheckBox1);
  if (g.IpicCheckBox1 == 20) {
    // An older file without the IPIC check-box line is completed; its lines stay as
    // they were.
    g.IpicCheckBox1 = 0;
    lines.push_back(kIpicCheckBoxLineOff);
    try {
      WriteLines(path, lines);
    } catch (const std::exception& e) {
      return Failure(path, "completed", e);
    }
  }
  FileResult result;
  result.file = path;
  return result;
}

void RefreshSwitchesFromOptionsFile() {
  const String path = OptionsFilePath();
  if (!FileMayExist(path)) {
    g.GlobalReport26 = 0;
    g.GlobalDisableDownloads = 0;
    return;
  }
  try {
    for (const String& line : ReadOptionsFileLines(path)) ApplyOptionsLineTests(line, &g.GlobalReport26, &g.GlobalDisableDownloads, nullptr);
  } catch (const std::exception& e) {
    LogTrace(" Options file not readable: " + path + " " + String(e.what()));
  }
}

namespace {

// Puts `own` in place of the first line `isOwn` picks and drops the later ones (a later
// line would override it at the next start), or appends it; every other line stays exactly
// as it was (hand-added keys included, in their order). A missing file is made of
// `newFileLines`, which hold `own`.
FileResult ReplaceOptionsLine(const std::function<bool(const String&)>& isOwn, const String& own,
                              std::vector<String> newFileLines) {
  const String path = OptionsFilePath();
  std::vector<String> lines;
  // One that cannot be looked for is read (the read says why), never made anew beside itself.
  if (FileMayExist(path)) {
    std::vector<String> old;
    try {
      old = ReadOptionsFileLines(path);
    } catch (const std::exception& e) {
      return Failure(path, "read", e);
    }
    bool written = false;
    for (const String& line : old) {
      if (!isOwn(line)) {
        lines.push_back(line);
      } else if (!written) {
        lines.push_back(own);
        written = true;
      }
    }
    if (!written) lines.push_back(own);
  } else {
    lines = std::move(newFileLines);
  }
  try {
    WriteLines(path, lines);
  } catch (const std::exception& e) {
    return Failure(path, "written", e);
  }
  FileResult result;
  result.file = path;
  return result;
}

}  // namespace

FileResult RewriteOptionsSwitch(OptionsSwitch which, bool on) {
  SharedSwitch(which) = on ? 1 : 0;
  // A file that went missing during the run is made anew with the three lines.
  std::vector<String> newFile;
  for (OptionsSwitch each : {OptionsSwitch::Report26, OptionsSwitch::Downloads, OptionsSwitch::IpicCheckBox1})
    newFile.push_back(OptionsSwitchLine(each, SharedSwitch(each) == 1));
  return ReplaceOptionsLine([which](const String& line) { return IsOptionsSwitchLine(which, line); },
                            OptionsSwitchLine(which, on), std::move(newFile));
}

String RememberedPdfFolder() {
  const String path = OptionsFilePath();
  if (!FileMayExist(path)) return String();
  String folder;
  try {
    for (const String& line : ReadOptionsFileLines(path))
      if (IsPdfFolderLine(line)) folder = PdfFolderOfLine(line);
  } catch (const std::exception& e) {
    LogTrace(" Options file not readable: " + path + " " + String(e.what()));
  }
  return folder;
}

FileResult RememberPdfFolder(const String& folder) {
  if (folder.empty() || folder.find_first_of("\r\n") != String::npos) return FileResult{};
  const String own = String(kPdfFolderKey) + " = " + folder;
  std::vector<String> newFile = NewFileLines();
  newFile.push_back(own);
  return ReplaceOptionsLine(IsPdfFolderLine, own, std::move(newFile));
}

FileResult SetGlobalReport26(bool on) {
  RefreshSwitchesFromOptionsFile();
  return RewriteOptionsSwitch(OptionsSwitch::Report26, on);
}

FileResult SetGlobalDisableDownloads(bool on) {
  RefreshSwitchesFromOptionsFile();
  return RewriteOptionsSwitch(OptionsSwitch::Downloads, on);
}

FileResult SetIpicCheckBox1(bool checked) { return RewriteOptionsSwitch(OptionsSwitch::IpicCheckBox1, checked); }

bool ReadOptionsExtraKeys() {
  if (!OptionsGateFileExists()) return false;
  std::vector<String> lines;
  try {
    lines = ReadOptionsFileLines(OptionsFilePath());
  } catch (const std::exception&) {
    return false;
  }
  bool batchButton = false;
  for (const String& line : lines) {
    if (line.empty() || IsPdfFolderLine(line)) continue;
    const bool yes = Has(line, "YES");
    if (Has(line, "FOLDER") && yes) batchButton = true;
    if (Has(line, "USESP8")) {
      if (yes) g.UseSp8 = 1;
      if (Has(line, "ALL")) g.UseSp8 = 2;
    }
    if (Has(line, "XLSMSGBOX") && yes) g.XlsMsgBox = 1;
    if (Has(line, "CHECK23TOTALS") && yes) g.Check23Totals = 1;
  }
  return batchButton;
}

}  // namespace tw
