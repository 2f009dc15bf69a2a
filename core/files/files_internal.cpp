#include "core/files/files_internal.h"

#include <algorithm>
#include <exception>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/error.h"
#include "platform/basic/runtime.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"

namespace tw {
namespace {
FileMessageSink& MessageSink() {
  static FileMessageSink sink;
  return sink;
}
FileBeepSink& BeepSink() {
  static FileBeepSink sink;
  return sink;
}
}  // namespace

void SetFileMessageSink(FileMessageSink sink) { MessageSink() = std::move(sink); }
FileMessageSink CurrentFileMessageSink() { return MessageSink(); }

CollectFileMessages::CollectFileMessages() : saved_(CurrentFileMessageSink()) {
  SetFileMessageSink([this](const String& message, const String&) { messages_.push_back(message); });
}

CollectFileMessages::~CollectFileMessages() { SetFileMessageSink(std::move(saved_)); }
void SetFileBeepSink(FileBeepSink sink) { BeepSink() = std::move(sink); }

namespace files_detail {

void Trace(const String& line) { LogTrace(line); }

void Show(const String& message, const String& title, bool logged) {
  if (!logged) Trace(" " + (title.empty() ? String("Company file") : title) + ": " + message);
  try {
    if (MessageSink()) {
      MessageSink()(message, title);
    } else {
      MsgBox(message, vbOKOnly | vbCritical, title);
    }
  } catch (const std::exception& e) {
    // No user interface (a batch without dialogs, a test): the log and the result tell.
    Trace(" Message not shown: " + String(e.what()));
  }
}

void Fail(FileResult& result, const String& message, const String& title) {
  result.ok = false;
  result.message = message;
  g.ErrorFlag = 1;
  Show(message, title);
}

void Tell(FileResult& result, const String& message, const String& title) {
  result.notes.push_back(message);
  Show(message, title);
}

void Note(FileResult& result, const String& note) {
  result.notes.push_back(note);
  Trace(" " + note);
}

void BeepOnce() {
  if (BeepSink()) BeepSink()();
  else Beep();
}

String CompanyFilePath(const String& name) { return g.DiskDriveDefault + name; }

bool RefuseLineBreak(FileResult& result, const String& file, const String& what, const String& name,
                     const String& title) {
  if (name.find_first_of("\r\n") == String::npos) return false;
  String shown;
  for (char c : name) {
    if (c == '\r') shown += "<CR>";
    else if (c == '\n') shown += "<LF>";
    else shown += c;
  }
  Fail(result,
       "The " + file + " was not written: " + what + " \"" + shown +
           "\" holds a line break, which the file cannot name. Give it a name without one. The file keeps its "
           "previous contents.",
       title);
  return true;
}

String StoredNameInCompany(const String& path) {
  const String name = Trim(path);
  try {
    return StoredPathInFolder(name, g.DiskDriveDefault);
  } catch (const std::exception&) {
    return name;
  }
}

String FolderOfTitleLine(const String& line, std::initializer_list<const char*> names) {
  const String upper = UCase(line);
  const String lead = "FILE NAMED ";
  if (upper.compare(0, lead.size(), lead) != 0) return String();
  for (const char* name : names) {
    const String named = UCase(name);
    const size_t at = upper.find(named + " CONTAINING ", lead.size());
    if (at == String::npos || at <= lead.size()) continue;
    const String path = Trim(line.substr(lead.size(), at + named.size() - lead.size()));
    if (UCase(BaseName(path)) == named) return ParentPath(path);
  }
  return String();
}

String StoredNameAsRead(const String& stored, const String& writtenInFolder) {
  const String own = StoredNameInCompany(stored);
  if (own != Trim(stored) || writtenInFolder.empty() || !IsAbsoluteStoredPath(own)) return own;
  try {
    const String bare = StoredPathInFolder(own, writtenInFolder);
    // One of the company folder that cannot be looked for (a folder that cannot be listed) is
    // still the company's: its read says why, and no file of the folder it was written in is
    // taken in its place.
    if (bare != own && FileMayExist(CompanyFileOfStoredName(bare, g.DiskDriveDefault, false))) return bare;
  } catch (const std::exception&) {
    // Not there: the name stands as stored.
  }
  return own;
}

String StoredInputsNameAsRead(const String& stored, const String& writtenInFolder, String* ofAnotherCopy) {
  if (ofAnotherCopy) ofAnotherCopy->clear();
  const String own = StoredNameAsRead(stored, writtenInFolder);
  if (writtenInFolder.empty() || !IsAbsoluteStoredPath(own) || BaseName(own).empty()) return own;
  // A setup written in this folder (by its path now or another way to it) names a file this
  // company chose, an older version's outside file too.
  if (SamePath(writtenInFolder, g.DiskDriveDefault.empty() ? String(".") : g.DiskDriveDefault)) return own;
  // Written in another folder: a copy of that company (or the company moved), whose setup's
  // folder line came with it and names the other company's choice, not this one's.
  if (ofAnotherCopy) *ofAnotherCopy = own;
  return BaseName(own);
}

String SpellingsText(const String& where, const String& what, const std::vector<String>& names, const String& name) {
  std::vector<String> spellings;
  for (const String& entry : names)
    if (NamesEqualNoCase(entry, name)) spellings.push_back(entry);
  if (spellings.size() < 2) return String();
  std::sort(spellings.begin(), spellings.end());  // the same order whatever the folder's
  String list;
  for (const String& spelling : spellings) list += (list.empty() ? "" : ", ") + spelling;
  return "The " + where + " holds more than one " + what + ", the name spelt in other letter case: " + list + ".";
}

String ErrorDescription(const std::exception& e) {
  if (auto* be = dynamic_cast<const BasicError*>(&e)) {
    return be->Description() + " (error " + std::to_string(be->Number()) + ")";
  }
  return e.what();
}

String ErrorClause(const std::exception& e) {
  String text = ErrorDescription(e);
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace files_detail
}  // namespace tw
