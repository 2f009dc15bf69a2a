#include "core/files/bls_folders.h"

#include <set>

#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

bool DataRootIsProgramFolder() {
  const String data = Trim(g.HoldSysInfoData);
  const String program = Trim(g.HoldSysInfoProg);
  return data.empty() || program.empty() ? data == program : SamePath(data, program);
}

std::vector<String> BlsFolderSearchOrder(bool skipSameDataRoot) {
  std::vector<String> folders;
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

FolderFileLook LookInFolders(const std::vector<String>& folders, const String& name) {
  FolderFileLook look;
  if (name.empty()) return look;
  for (const String& folder : folders) {
    const String path = folder + name;
    if (ExistQuietly(path)) {
      look.path = path;
      return look;
    }
    if (look.refusal.empty()) {
      look.refusal = LookupRefusal(path);
      if (!look.refusal.empty()) look.passedOver = folder;
    }
  }
  return look;
}

FolderFileLook FindBlsReferenceFile(const String& name, bool skipSameDataRoot) {
  const FolderFileLook look = LookInFolders(BlsFolderSearchOrder(skipSameDataRoot), name);
  if (look.path.empty() || look.passedOver.empty()) return look;
  const std::size_t cut = look.path.find_last_of("\\/");
  const String takenFolder = cut == String::npos ? String() : look.path.substr(0, cut + 1);
  if (SamePath(takenFolder, look.passedOver)) return look;  // that folder's own file
  static std::set<String> told;
  if (!told.insert(UCase(look.passedOver) + "|" + UCase(name) + "|" + UCase(look.path)).second) return look;
  String folder = NormalizeSeparators(look.passedOver);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const String whose = look.passedOver == g.DiskDriveDefault ? "the company folder " + folder : folder;
  MsgBox("The file " + name + " of " + whose + " spelt in another case could not be looked for: " + look.refusal +
             "." + g.CrLf + g.CrLf + "The program takes " + NormalizeSeparators(look.path) + " instead." + g.CrLf +
             g.CrLf + "To have the file of " + folder + " taken, name it " + name + ", spelt exactly so.",
         vbOKOnly + vbExclamation, "BLS FILE NOT LOOKED FOR");
  return look;
}

}  // namespace tw
