// Helpers shared by the company-file readers and writers (not for other folders).
#pragma once
#include <string>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw::files_detail {

// One trace line to the problem log (nothing when no log is open).
void Trace(const String& line);
// Marks the result failed, logs the message and shows it through the message sink.
void Fail(FileResult& result, const String& message, const String& title);
// Records a note (a skipped line, a value kept although unusually large) and logs it.
void Note(FileResult& result, const String& note);
// The system beep through the installed sink.
void BeepOnce();
// DiskDriveDefault followed by the file name (lookup on disk ignores letter case).
String CompanyFilePath(const String& name);
// A folder or file name that a company file writes into one of its lines ("File named
// ...", "LAST CURRENT DATA FILE SAVED:") must not hold a line break (CR or LF): the break
// would be written as lines of their own, which the next read takes for settings. True,
// with the result failed and the user told (naming `what`, e.g. "the company folder", and
// the name with each break shown as <CR> or <LF>), when `name` holds one; nothing is
// written then.
bool RefuseLineBreak(FileResult& result, const String& file, const String& what, const String& name,
                     const String& title);
// Text of a caught exception for messages.
String ErrorDescription(const std::exception& e);
// The same as a clause to go on with ". ": without the full stop it may end with, so the
// sentence after it does not start behind "..".
String ErrorClause(const std::exception& e);

}  // namespace tw::files_detail
