// Files a company names outside its folder (an inputs file kept in a share): they are read
// by the rule a change of the company writes them by, so that nothing is read from a folder
// the save would refuse.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// Why the file at `path` may be neither read nor written for the company in `companyFolder`
// ("" when it may): a file of a folder outside the company folder is reached from the root
// following a link on the way only where a change of the company follows one
// (HeldFolder::OpenFollowingSafeLinks); the text names the link or folder refused. A file of
// the company folder, of a folder below it (RefuseFolderLinksOutOf has its rule), or of a
// folder that does not exist is not refused here.
String OutsideFolderRefusal(const String& companyFolder, const String& path);

}  // namespace tw
