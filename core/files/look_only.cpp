// Whether the open company can only be looked at, and the refusal of a change asked for there.
#include "core/files/look_only.h"

#include <cstdlib>

#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"

namespace tw {

String OpenCompanyReadOnlyReason() {
  return Trim(g.DiskDriveDefault).empty() ? String() : CompanyReadOnlyReason(g.DiskDriveDefault);
}

String OpenCompanyReadOnlyNotice() {
  return Trim(g.DiskDriveDefault).empty() ? String() : CompanyReadOnlyNotice(g.DiskDriveDefault);
}

bool RefusedAsReadOnly(const String& title) {
  const String reason = OpenCompanyReadOnlyReason();
  if (reason.empty()) return false;
  MsgBox(reason, vbOKOnly + vbExclamation, title);
  return true;
}

namespace {

// The folder of the last file a save dialog wrote in this run of the program.
String& LastSaveDialogFolder() {
  static String folder;
  return folder;
}

// `folder` is the open company's folder or a folder below it.
bool CompanyFolderOrBelow(const String& folder) {
  if (Trim(g.DiskDriveDefault).empty() || Trim(folder).empty()) return false;
  return SamePath(folder, g.DiskDriveDefault) || !FolderBelowCompany(g.DiskDriveDefault, folder).empty();
}

// `folder` is a company's folder (it holds a setup file, in any letter case) or lies below one:
// the open company's or any other client's.
bool AnyCompanyFolderOrBelow(const String& folder) {
  if (CompanyFolderOrBelow(folder)) return true;
  for (String at = ToNativePath(folder); !at.empty(); at = ParentPath(at)) {
    if (!FindEntryNoCase(at, kCompanySetupFileName).empty()) return true;
    if (ParentPath(at) == at) break;  // the root
  }
  return false;
}

// The user's documents folder, else the home folder ("" when there is none).
String UserDocumentsFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return String();
  const String documents = JoinPath(home, "Documents");
  return FolderExists(documents) ? documents : String(home);
}

}  // namespace

void StartSaveOutsideLookOnlyCompany(String& initialDir, String& fileName) {
  const String start = FileExists(initialDir) ? ParentPath(initialDir) : initialDir;
  const bool named = !Trim(fileName).empty() && !IsBareStoredName(fileName);
  const String namedFolder = named ? ParentPath(ToNativePath(fileName)) : String();
  const bool startInside = CompanyFolderOrBelow(start);
  const bool nameInside = named && CompanyFolderOrBelow(namedFolder);
  if (!startInside && !nameInside) return;
  if (OpenCompanyReadOnlyReason().empty()) return;
  String outside;
  for (const String& folder :
       {named && !nameInside ? namedFolder : String(), LastSaveDialogFolder(), UserDocumentsFolder()}) {
    if (!folder.empty() && FolderExists(folder) && !AnyCompanyFolderOrBelow(folder)) {
      outside = folder;
      break;
    }
  }
  initialDir = outside;
  if (named) fileName = BaseName(ToNativePath(fileName));
}

String LookOnlyCompanyFolderRefusal(const String& file, const String& what) {
  if (Trim(file).empty()) return String();
  const String folder = ParentPath(ToNativePath(file));
  if (!CompanyFolderOrBelow(folder)) return String();
  const String reason = OpenCompanyReadOnlyReason();
  if (reason.empty()) return String();
  return what + " was not saved to " + file + ": that is the folder of this company, which can only be looked at, " +
         "so nothing is written there. Save it in a folder outside the company's." + "\r\n\r\n" + reason;
}

String LookOnlyCompanyFolderChoiceRefusal(const String& folder, const String& what) {
  if (Trim(folder).empty() || !CompanyFolderOrBelow(ToNativePath(folder))) return String();
  const String reason = OpenCompanyReadOnlyReason();
  if (reason.empty()) return String();
  return what + " are not saved in " + folder + ": that is the folder of this company, which can only be looked " +
         "at, so nothing is written there. Choose a folder outside the company's." + "\r\n\r\n" + reason;
}

void RememberSaveDialogFolder(const String& file) {
  if (!Trim(file).empty()) LastSaveDialogFolder() = ParentPath(ToNativePath(file));
}

ReadOnlySave SaveWhileReadOnly(bool changed, const String& title) {
  if (OpenCompanyReadOnlyReason().empty()) return ReadOnlySave::Allowed;
  if (!changed) return ReadOnlySave::Unneeded;
  RefusedAsReadOnly(title);
  return ReadOnlySave::Refused;
}

}  // namespace tw
