// The open company (DiskDriveDefault) while it can only be looked at: another user's change
// of it stands unfinished, or a file lies at its journal's name (CompanyReadOnlyReason).
// Every screen that can change the company shows the notice on its face and refuses a
// change with the reason before it asks anything or calculates anything.
#pragma once

#include "platform/basic/types.h"

namespace tw {

// Why the open company can only be looked at ("" when it can be changed, or none is open).
String OpenCompanyReadOnlyReason();
// The line a screen carries on its face while it can only be looked at ("" otherwise).
String OpenCompanyReadOnlyNotice();
// While the open company can only be looked at: shows why under `title` and returns true,
// so that the change asked for goes no further. False (nothing shown) otherwise.
bool RefusedAsReadOnly(const String& title);

// A screen's save asked for: Allowed when the open company can be changed; while it can only
// be looked at, Unneeded when nothing on the screen was changed (the screen is left as it
// is, without a word) and Refused, the reason shown under `title`, when something was.
enum class ReadOnlySave { Allowed, Unneeded, Refused };
ReadOnlySave SaveWhileReadOnly(bool changed, const String& title);

// The one rule of every screen's save dialog (a report's workbook, a list, an IPIC sheet):
// while the open company can only be looked at, nothing is saved in its folder or a folder
// below it.
// A dialog about to start there (`initialDir`, or the folder of the file `fileName` proposes)
// starts outside instead, outside every company's folder (one holding a setup file, or below
// one: never another client's): in the folder of the proposed file when that lies outside (the
// user's own earlier choice), else where the last of these saves wrote in this run
// (RememberSaveDialogFolder), else in the user's documents folder (the home folder without
// one); the proposed file keeps its name. Any other dialog is left as it is.
void StartSaveOutsideLookOnlyCompany(String& initialDir, String& fileName);
// Why `what` ("Report 16") is not written to `file` ("" when it may be): the open company can
// only be looked at and `file` lies in its folder or a folder below it. The text names the
// file and ends with the reason.
String LookOnlyCompanyFolderRefusal(const String& file, const String& what);
// The same rule for a folder chosen to save files in: why `what` ("The PDF files of the
// reports") are not saved in `folder` ("" when they may be).
String LookOnlyCompanyFolderChoiceRefusal(const String& folder, const String& what);
// A save dialog's file was written: the next dialog that starts outside a company that can
// only be looked at starts in its folder.
void RememberSaveDialogFolder(const String& file);

}  // namespace tw
