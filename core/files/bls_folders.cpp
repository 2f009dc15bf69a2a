#include "core/files/bls_folders.h"

#include "core/state/shared_state.h"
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

}  // namespace tw
