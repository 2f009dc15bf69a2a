// Files a company names outside its folder (an inputs file kept in a share): they are read
// by the rule a change of the company writes them by, in the folder that rule opens, and a
// change writes them only into the folder they were read from.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/types.h"
#include "platform/fs/held_folder.h"

namespace tw {

// Why the file at `path` may be neither read nor written for the company in `companyFolder`
// ("" when it may): a file of a folder outside the company folder is reached from the root
// following a link on the way only where a change of the company follows one
// (HeldFolder::OpenFollowingSafeLinks); the text names the link or folder refused. A file of
// the company folder, of a folder below it (RefuseFolderLinksOutOf has its rule), or of a
// folder that does not exist is not refused here.
String OutsideFolderRefusal(const String& companyFolder, const String& path);

// The folder of the file `native` (a path of this machine) that the company in
// `companyFolder`, held as `company`, names, opened into `held` as a change of the company
// reaches it: a folder below the company folder from `company`, one folder at a time without
// following a link (`below` its path from the company folder); any other (the company folder
// itself too) from the root, following a link on the way only where nobody else could have
// put it there (`resolved` its path without any link). `held.Refusal()` says why it was not
// opened.
struct FolderOfFile {
  HeldFolder::Reach reach = HeldFolder::Reach::kRefused;
  String below;
  String resolved;
};
FolderOfFile OpenFolderOfCompanyFile(const String& companyFolder, const HeldFolder& company, const String& native,
                                     HeldFolder& held);

// The bytes of the company file `path` (as LifoInputsPath gives it) of the company in
// `companyFolder`, read in the folder OpenFolderOfCompanyFile opens (held as `held`), by the
// name the folder spells it (NoCaseChoice); at most `maxBytes`. A link at the name is followed
// only for a file of the company folder itself, by the one rule for links, to a file of that
// folder; a file of any other folder is read only as itself, never through a link, as a change
// copies and writes it. Raises BasicError naming the file and why: the folder refused (a link,
// a folder that may not be passed), the name not found (53, or why it could not be looked
// for), a link at the name refused (75, saying whose and why), not a regular file, too
// large, or the folder now at the name of its folder not the one remembered for it (75,
// FolderOfCompanyFileNoLongerIt). The folder read from is remembered for the save
// (FolderOfFileMoved), the file found there or not. `spellings`, when given, gets the names of
// that folder's entries that equal the file's name but for letter case, listed from the folder
// held for the read (HeldFolder::SpellingsOf): more than one is the name in two spellings.
std::string ReadCompanyFileInItsFolder(const String& companyFolder, const String& path, std::size_t maxBytes,
                                       std::vector<String>* spellings = nullptr);
// What ReadCompanyFileInItsFolder raises when the folder now at the name of the file's folder
// is not the one remembered for it: Reason() holds the words of FolderOfCompanyFileNoLongerIt,
// so that a reader that leaves that look to the read says it alike.
class FolderNoLongerItError : public BasicError {
 public:
  FolderNoLongerItError(const String& description, String reason)
      : BasicError(kErrPathFileAccess, description), reason_(std::move(reason)) {}
  const String& Reason() const { return reason_; }

 private:
  String reason_;
};
// A read that finds no file at `path` (not there, so not read) remembers for the save the
// folder it would have read it in, opened as ReadCompanyFileInItsFolder opens it, when that
// folder is there and none is remembered for its name: a save of the file named then writes
// only into that folder.
void RememberFolderOfCompanyFile(const String& companyFolder, const String& path);

// A change of the company in `companyFolder` writes a file of another folder only into the
// folder this process last read it from or wrote it in for that company, when it did: the
// folder `held`, opened for a write of the file at `path`, is compared with that one (by
// device and inode, as the company folder's stamp compares the company folder). Why it is not
// that folder, naming it ("" when it is, or when this process never read or wrote a file of
// that folder): another user or program moved or renamed another folder to its name
// meanwhile, and what lies there may be any folder of the user's. A folder that passes is
// remembered as the one written in.
String FolderOfFileMoved(const String& companyFolder, const String& path, const HeldFolder& held);
// Why the folder now at the name of the folder of the company file `path` is not the one
// remembered for it (by this process, or by the setup file: RememberKeptFolderOfCompanyFile),
// naming it, as a read says it; "" when it is, when none is remembered, when it is the
// company folder, and when it cannot be opened now (the read opens it itself, or refuses).
// Nothing is remembered by asking.
String FolderOfCompanyFileNoLongerIt(const String& companyFolder, const String& path);
// Whether a folder is remembered for the folder of the company file `path` (by a read or a
// write of this process, or by the setup file: RememberKeptFolderOfCompanyFile): the file's
// folder is one the company named outside its folder, not the company folder's old place.
bool FolderOfCompanyFileRemembered(const String& companyFolder, const String& path);
// What the setup file keeps of a folder outside the company folder: its inode, as the text of
// a number ("" for none), and when it was made (HeldFolder::BirthTime; "" when the file system
// keeps no such time, or the setup file states none). A folder made is told apart from one
// made at another time under the same inode; one whose time is not known is taken by its
// inode alone.
struct KeptFolder {
  String inode;
  String made;
};
// What the setup file keeps of the folder of the company file `path` beside its name: the
// folder remembered for it, or the one now at its name when none is; no inode for a file of
// the company folder and one whose folder cannot be opened.
KeptFolder FolderOfCompanyFileToKeep(const String& companyFolder, const String& path);
// The folder the setup file keeps for the company file `path` (as FolderOfCompanyFileToKeep
// gives it) is remembered for it, as a read or a write of this process remembers one, unless
// this process remembers that folder already.
void RememberKeptFolderOfCompanyFile(const String& companyFolder, const String& path, const KeptFolder& kept);
// The user chose the file `path` in a load dialog: the folder now at the name of its folder
// is the one its read remembers, whatever folder was remembered for that name before.
void TakeFolderNowAtItsName(const String& companyFolder, const String& path);
// A save dialog's answer `path`, a file the company in `companyFolder` is to name, held for
// that one save: the folder now at its name, opened as OpenFolderOfCompanyFile opens it,
// stands for the folder the save writes in when this process remembers none for it, so that
// a folder another user renames to its name while a question stands is refused. A folder
// remembered by a read or a write stays what it was (an answer never replaces it): one
// renamed to its name since is refused at once (Refusal). The save that wrote calls Keep,
// and its folder stays remembered as the one written in; any other end leaves nothing of
// the answer remembered.
class AnsweredFolder {
 public:
  AnsweredFolder(const String& companyFolder, const String& path);
  ~AnsweredFolder();
  AnsweredFolder(const AnsweredFolder&) = delete;
  AnsweredFolder& operator=(const AnsweredFolder&) = delete;
  // Why nothing may be written into the folder now at the answer's name, naming it, as
  // FolderOfFileMoved says; "" when it may, and when it cannot be opened now (the save
  // opens it itself, or refuses).
  const String& Refusal() const { return refusal_; }
  void Keep() { keep_ = true; }

 private:
  String key_;       // the folder remembered for the answer alone ("" when none was)
  String identity_;  // and what was remembered of it
  String refusal_;
  bool keep_ = false;
};
// Drops the folders remembered for the files of the company in `companyFolder` (with what
// this process saw of the company, ForgetCompanyOnDisk: a company is being made there anew).
void ForgetFoldersOfFiles(const String& companyFolder);

}  // namespace tw
