/*
 * Builds the ordered list of folders that may hold BLS files, from the company folder, program
 * root and data root in shared state, and looks a file name or pattern up along it, the first hit
 * winning. A lookup also keeps the first folder that refused the search, so a caller can tell "not
 * there" from "could not be looked for". The Tell functions turn such a result into a message box,
 * shown once per run of the program for the same case.
 */
#include "core/files/bls_folders.h"

#include <set>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

// An empty root never reaches SamePath: two empty roots count as the same folder, one empty and
// one set as different.
bool DataRootIsProgramFolder() {
  const String data = Trim(g.HoldSysInfoData);
  const String program = Trim(g.HoldSysInfoProg);
  return data.empty() || program.empty() ? data == program : SamePath(data, program);
}

std::vector<String> BlsFolderSearchOrder(bool skipSameDataRoot) {
  std::vector<String> folders;
  // Lookups append the file name directly to each entry, so this value has to end in its separator
  // already; the roots below get theirs here.
  if (!g.DiskDriveDefault.empty()) folders.push_back(g.DiskDriveDefault);
  if (!g.HoldSysInfoProg.empty()) {
    folders.push_back(g.HoldSysInfoProg + "\\bls\\");
    folders.push_back(g.HoldSysInfoProg + "\\");
  }
  if (!g.HoldSysInfoData.empty() && !(skipSameDataRoot && DataRootIsProgramFolder())) {
    folders.push_back(g.HoldSysInfoData + "\\bls\\");
    folders.push_back(g.HoldSysInfoData + "\\");
  }
  return folders;
}

String BlsFolderSearchOrderText(bool skipSameDataRoot) {
  String text;
  for (const String& folder : BlsFolderSearchOrder(skipSameDataRoot)) {
    String shown = NormalizeSeparators(folder);
    // The size test keeps a bare "/" from being shortened to nothing.
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    if (!text.empty()) text += ", ";
    text += shown;
  }
  return text;
}

String FindInBlsFolders(const String& name, bool skipSameDataRoot) {
  if (name.empty()) return String();
  for (const String& folder : BlsFolderSearchOrder(skipSameDataRoot)) {
    const String path = folder + name;
    if (ExistQuietly(path)) return path;
  }
  return String();
}

// The path and the refusal can both be set: a refused folder does not stop the search, and a later
// folder may still supply the file. An empty name gives an empty result.
FolderFileLook LookInFolders(const std::vector<String>& folders, const String& name) {
  FolderFileLook look;
  if (name.empty()) return look;
  for (const String& folder : folders) {
    const String path = folder + name;
    if (ExistQuietly(path)) {
      look.path = path;
      return look;
    }
    // Only the first refusal is kept, so passedOver names the earliest refused folder in search
    // order, ahead of the one a hit came from.
    if (look.refusal.empty()) {
      look.refusal = LookupRefusal(path);
      if (!look.refusal.empty()) look.passedOver = folder;
    }
  }
  return look;
}

namespace {

// A folder as a message names it: this system's separators, no trailing separator, and "the
// company folder" before the open company's.
String FolderShown(const String& folder, bool withWhose) {
  String shown = NormalizeSeparators(folder);
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  if (!withWhose) return shown;
  // Compares the folder as the search list holds it, since the shortened text would no longer
  // equal DiskDriveDefault.
  return folder == g.DiskDriveDefault ? "the company folder " + shown : shown;
}

// True the first time a run of the program `key` is asked.
bool FirstTimeTold(const String& key) {
  static std::set<String> told;
  return told.insert(UCase(key)).second;
}

}  // namespace

// Tells the user only when another folder supplied the file. On a miss the caller gets the refusal
// back and can pass it to TellBlsFilePassedOver with its own text on what follows.
FolderFileLook FindBlsReferenceFile(const String& name, bool skipSameDataRoot) {
  const FolderFileLook look = LookInFolders(BlsFolderSearchOrder(skipSameDataRoot), name);
  if (!look.path.empty()) TellBlsFilePassedOver(look, name, String());
  return look;
}

void TellBlsFilePassedOver(const FolderFileLook& look, const String& name, const String& withoutIt) {
  if (look.passedOver.empty()) return;
  const std::size_t cut = look.path.find_last_of("\\/");
  const String takenFolder = cut == String::npos ? String() : look.path.substr(0, cut + 1);
  if (!look.path.empty() && SamePath(takenFolder, look.passedOver)) return;  // that folder's own file
  // The taken path is part of the key, so a miss and a later hit elsewhere are told separately.
  if (!FirstTimeTold(look.passedOver + "|" + name + "|" + look.path)) return;
  const String folder = FolderShown(look.passedOver, false);
  const String said = "The file " + name + " of " + FolderShown(look.passedOver, true) +
                      " spelt in another case could not be looked for: " + look.refusal + "." + g.CrLf + g.CrLf;
  if (look.path.empty()) {
    MsgBox(said + "None is taken in its place. A file of " + folder + " is read when named " + name +
               ", spelt exactly so." + (withoutIt.empty() ? String() : g.CrLf + g.CrLf + withoutIt),
           vbOKOnly + vbExclamation, "BLS FILE NOT LOOKED FOR");
    return;
  }
  MsgBox(said + "The program takes " + NormalizeSeparators(look.path) + " instead." + g.CrLf + g.CrLf +
             "To have the file of " + folder + " taken, name it " + name + ", spelt exactly so.",
         vbOKOnly + vbExclamation, "BLS FILE NOT LOOKED FOR");
}

void TellBlsFilesMayBeThere(const FolderFileLook& look, const String& pattern, const String& goesOn) {
  if (!look.path.empty() || look.passedOver.empty()) return;
  if (!FirstTimeTold(look.passedOver + "|" + pattern + "|may hold")) return;
  // Why the folder could not be listed; what the refusal adds of the name holds for one name only.
  String why = look.refusal;
  if (const std::size_t so = why.find(", so "); so != String::npos) why.erase(so);
  MsgBox("No folder the program looks in for the BLS files holds a " + pattern + " file, and " +
             FolderShown(look.passedOver, true) + " could not be searched for one: " + why + "." + g.CrLf + g.CrLf +
             "It may hold such files spelt in another case, so the program goes on as if it held them: " + goesOn +
             ". A file there is found when named as the program names it, spelt exactly so.",
         vbOKOnly + vbExclamation, "BLS FILES NOT LOOKED FOR");
}

// False only when no folder gave a match or a refusal; a refused folder counts as possibly holding
// files, whether or not the user is told.
bool BlsFilesMayBeThere(const String& pattern, bool tellUser) {
  const FolderFileLook look = LookInFolders(BlsFolderSearchOrder(), pattern);
  if (!look.path.empty()) return true;
  if (look.passedOver.empty()) return false;
  if (tellUser) TellBlsFilesMayBeThere(look, pattern);
  return true;
}

}  // namespace tw
