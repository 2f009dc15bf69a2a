/*
 * Resolves the category list or weights file the IPIC calculation asks for, checks it, and keeps a
 * reader over its bytes in a table of open files keyed by number. OpenIpicReferenceFile builds the
 * name, searches the BLS folders, tests the format of a PPI file when the program version calls
 * for it, and then stores the reader. The number goes out through g.FileNumber, and the stream,
 * path and close functions find the entry by it. An entry stays until it is closed by its number,
 * so a caller opening several files has to keep each number.
 */
#include "ipic/indexfiles/logic/reference_opener.h"

#include <map>
#include <memory>

#include "core/files/bls_folders.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/fs/fs.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

struct OpenFile {
  String path;
  std::unique_ptr<TextFileReader> reader;
};

std::map<Integer, OpenFile>& Table() {
  static std::map<Integer, OpenFile> table;
  return table;
}

// Takes the lowest number from 1 up that is neither in the table nor the log's own: with 1 open
// here and the log on 2, the result is 3.
Integer FreeNumber() {
  Integer n = 1;
  while (Table().count(n) != 0 || n == g.LogFileNumber) ++n;
  return n;
}

void OpenOnNewNumber(const String& path) {
  // The length is tested before the read, so that an oversized file is not loaded into memory
  // first.
  if (FileLength(path) > static_cast<std::int64_t>(kMaxBlsFileBytes)) {
    RaiseError(7, "The file " + path + " is larger than a BLS reference file can be; it was not read.");
  }
  // Reading and the text check come before a number is taken: if either raises, the table and
  // g.FileNumber are as they were.
  std::string bytes = ReadFileBytes(path);  // raises to the caller
  RefuseBlsBytesNotText(bytes, path);
  const Integer n = FreeNumber();
  Table()[n] = OpenFile{path, std::make_unique<TextFileReader>(TextFileReader::FromBytes(std::move(bytes), path))};
  g.FileNumber = n;
}

bool ProgramVersionChecksFormat() {
  const String v = Trim(g.ProgramVersion.empty() ? String(kProgramVersion) : g.ProgramVersion);
  return v.size() > 1 && BlsFieldNumber(v.substr(0, 1)) > 4;
}

}  // namespace

String IpicReferenceFileName(Integer kind, Integer cpiFlag, Integer ppiFlag) {
  const char* stem = kind == kIpicCategoryList ? "catname." : kind == kIpicBlsWeights ? "blswts." : nullptr;
  if (stem == nullptr) return String();
  // The PPI flag is tested first, so it wins when both flags are set.
  if (ppiFlag != 0) return String(stem) + "ppi";
  if (cpiFlag != 0) return String(stem) + "cpi";
  return String();
}

void OpenIpicReferenceFile(Integer kind, Integer cpiFlag, Integer ppiFlag) {
  const String name = IpicReferenceFileName(kind, cpiFlag, ppiFlag);
  const bool checkFormat = ppiFlag != 0 && ProgramVersionChecksFormat();
  const FolderFileLook look = FindBlsReferenceFile(name);
  const String found = look.path;
  if (found.empty()) {
    CloseIpicReferenceFile(g.FileNumber);
    // A folder that could not be looked in may hold it spelt otherwise: the message says so.
    const String notLookedFor = look.passedOver.empty()
                                    ? String()
                                    : g.CrLf + g.CrLf + "It may be in a folder that could not be searched: " +
                                          look.refusal + ". A file there is read when named " + name +
                                          ", spelt exactly so.";
    MsgBox("The " + name + " file cannot be found." + notLookedFor + g.CrLf + g.CrLf + "Select OK to go to IPIC Menu." + g.CrLf +
               g.CrLf + "Obtain this file from Tarnwick, Inc. & place file in proper directory.",
           vbOKOnly, "MISSING Tarnwick IPIC FILE");
    g.IpicStatus = IpicRunReferenceFileMissing;
    return;
  }
  if (checkFormat) {
    const std::vector<String> lines = ReadBlsLines(found);
    // The second heading line tells the code width. A file of fewer than two lines counts as
    // narrow and is refused below like an old one.
    g.CodeWidth = lines.size() >= 2 ? CodeWidthOfHeader(lines[1]) : kNarrowCodeWidth;
    if (g.CodeWidth != kWideCodeWidth) {
      MsgBox("Tarnwick Version 5 & later can only read the >8 digit PPI code files & the file named " + g.CrLf +
                 g.CrLf + found + g.CrLf + g.CrLf +
                 "is the old 8 digit format. Select OK & download the newer >8 digit files before continuing.",
             vbOKOnly, "INCOMPATIBLE .PPI FILE FORMAT");
      g.IpicStatus = IpicRunReferenceFileMissing;
      return;
    }
  }
  OpenOnNewNumber(found);
}

TextFileReader* IpicReferenceStream(Integer fileNumber) {
  // The table owns the reader. The pointer stays good while other numbers are opened and closed,
  // and ends with CloseIpicReferenceFile on this one.
  auto it = Table().find(fileNumber);
  return it == Table().end() ? nullptr : it->second.reader.get();
}

String IpicReferenceFilePath(Integer fileNumber) {
  auto it = Table().find(fileNumber);
  return it == Table().end() ? String() : it->second.path;
}

void CloseIpicReferenceFile(Integer fileNumber) { Table().erase(fileNumber); }

int OpenIpicReferenceFileCount() { return static_cast<int>(Table().size()); }

}  // namespace tw
