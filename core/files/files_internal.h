// Helpers shared by the company-file readers and writers (not for other folders).
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw::files_detail {

// One trace line to the problem log (nothing when no log is open).
void Trace(const String& line);
// Shows a message through the message sink, else the dialog service, and logs it unless it
// was `logged` when it was first shown (to a sink that collected it).
void Show(const String& message, const String& title, bool logged = false);
// Marks the result failed, logs the message and shows it through the message sink.
void Fail(FileResult& result, const String& message, const String& title);
// Tells the user (as Fail shows a failure) what the result keeps as a note, without failing it.
void Tell(FileResult& result, const String& message, const String& title);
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
// The name a company file stores for a file at `path` (a file dialog's whole path, or a
// name read from a company file): a file of the open company's folder (DiskDriveDefault) by
// its bare name, any other by its path (StoredPathInFolder), so that a copied or moved
// company folder names its own files.
String StoredNameInCompany(const String& path);
// The folder a company file's title line says the file was written in ("File named
// C:\Acme\coinfow.dat containing ..." gives "C:\Acme"): "" when the line names no file
// of `names` (letter case aside).
String FolderOfTitleLine(const String& line, std::initializer_list<const char*> names);
// A file name as a company file stores it, taken as the company keeps it
// (StoredNameInCompany). A whole path into the folder the file was written in
// (`writtenInFolder`, FolderOfTitleLine) is the bare name too when the open company's folder
// holds a file of that name: the folder was copied or moved with its files and reads its
// own, never those of the folder it was copied from. Any other path stands as stored.
String StoredNameAsRead(const String& stored, const String& writtenInFolder);
// The company's current inputs file as its setup stores it (`stored`), taken as the company
// keeps it: as StoredNameAsRead takes it, and a whole path out of the open company's folder in
// a setup written in another folder (`writtenInFolder`: another copy of the company wrote it,
// whatever folder it kept for the file: that line came with the copy) as the company's own
// file of that base name, so that a copy never reads or writes the file of the company it was
// copied from, in that company's folder or outside it. `ofAnotherCopy` (when given) is set to
// that whole path in that case, else cleared.
String StoredInputsNameAsRead(const String& stored, const String& writtenInFolder, String* ofAnotherCopy = nullptr);
// What `where` (e.g. "company folder C:\Acme") holds when more than one of its entries
// `names` (as the folder spells them) is `name` but for letter case: "The <where> holds more
// than one <what>, the name spelt in other letter case: a, b." "" when at most one is. A
// program that looks names up regardless of case may take either: the one wording of every
// such refusal (the setup file, the inputs file).
String SpellingsText(const String& where, const String& what, const std::vector<String>& names, const String& name);
// Text of a caught exception for messages.
String ErrorDescription(const std::exception& e);
// The same as a clause to go on with ". ": without the full stop it may end with, so the
// sentence after it does not start behind "..".
String ErrorClause(const std::exception& e);

}  // namespace tw::files_detail
