// Whether the open company can only be looked at, and the refusal of a change asked for there.
#include "core/files/look_only.h"

#include "core/files/company_transaction.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"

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

ReadOnlySave SaveWhileReadOnly(bool changed, const String& title) {
  if (OpenCompanyReadOnlyReason().empty()) return ReadOnlySave::Allowed;
  if (!changed) return ReadOnlySave::Unneeded;
  RefusedAsReadOnly(title);
  return ReadOnlySave::Refused;
}

}  // namespace tw
