// The rule by which a file a company names outside its folder may be read or written at all.
#include "core/files/outside_folder.h"

#include "platform/fs/held_folder.h"
#include "platform/fs/path.h"

namespace tw {

String OutsideFolderRefusal(const String& companyFolder, const String& path) {
  const String native = ToNativePath(path);
  const String parent = native.empty() ? String() : ParentPath(native);
  if (parent.empty() || SamePath(parent, companyFolder.empty() ? String(".") : companyFolder)) return String();
  if (!FolderBelowCompany(companyFolder, parent).empty()) return String();
  HeldFolder held;
  String resolved;
  return held.OpenFollowingSafeLinks(parent, &resolved) == HeldFolder::Reach::kRefused ? held.Refusal() : String();
}

}  // namespace tw
