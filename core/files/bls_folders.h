// Where the BLS reference files (category lists, weights, yearly index files and the
// release schedule dates.bls) are looked for: one search order for the whole program.
//
//   1 the company folder            DiskDriveDefault & N   (it ends in "\")
//   2 the program folder's "bls"    HoldSysInfoProg & "\bls\" & N
//   3 the program folder            HoldSysInfoProg & "\" & N
//   4 the data root's "bls"         HoldSysInfoData & "\bls\" & N
//   5 the data root                 HoldSysInfoData & "\" & N
//
// The first place where the name exists wins. A place whose base folder is not known
// (an empty folder variable) is not tried, so nothing is ever looked for at the root of a
// drive. Some users leave places 4 and 5 out when the data root is the program folder.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// The folders of the search order, each ending in "\", in order. Places whose base is
// empty are left out; with `skipSameDataRoot`, places 4 and 5 are left out too when the
// data root is the program folder (trimmed, compared without regard to case).
std::vector<String> BlsFolderSearchOrder(bool skipSameDataRoot = false);

// True when the data root, trimmed and upper-cased, equals the program folder so treated.
bool DataRootIsProgramFolder();

// The full path (folder of the order & name) of the first place where `name` exists, or
// "" when none holds it. `name` may be a wildcard pattern ("*.cpi"); the folder part is
// then returned with the pattern. A folder that cannot be read counts as not holding it.
String FindInBlsFolders(const String& name, bool skipSameDataRoot = false);

// A look for the file `name` through `folders` (each ending in "\"), in order: the first that
// holds it, and the first folder before it (before every one, when none holds it) where it
// could not be looked for, with why (LookupRefusal): a folder that cannot be listed may hold it
// spelt in another case. With a wildcard pattern ("*.ppi") the path is the first folder's
// with the pattern, and a folder that cannot be listed is one where it could not be looked for.
struct FolderFileLook {
  String path;        // folder & name of the first folder holding it, "" when none does
  String passedOver;  // the folder where it could not be looked for, "" when none
  String refusal;     // why it could not be looked for there
};
FolderFileLook LookInFolders(const std::vector<String>& folders, const String& name);

// The BLS reference file `name` (no wildcard: a category list, the weights) looked for
// through the search order, as its readers take it. Where a folder before the one that holds
// it could not be looked for (it may hold the file spelt in another case), the user is told
// which file is taken in place of that folder's own: once a run of the program for that
// folder and file, the way the IPIC run tells of its index files.
FolderFileLook FindBlsReferenceFile(const String& name, bool skipSameDataRoot = false);

// Tells the user, once a run of the program for that folder, file and outcome, that the BLS
// file `name` could not be looked for in `look.passedOver` and which file is taken in its place
// (`look.path`), or, where no folder holds it, that the file there is read only when spelt as
// the program names it, followed by `withoutIt` (what the program does without it). Nothing
// when no folder was passed over or the file taken is that folder's own.
void TellBlsFilePassedOver(const FolderFileLook& look, const String& name, const String& withoutIt);

// Whether the folders of the search order may hold a file matching `pattern` ("*.ppi",
// "*final.ppi"), as the settings and the screens that offer a kind of BLS index only when its
// files are there ask it: one of them holds such a file, or none that could be listed does
// and one could not be listed. Then it may hold them spelt in another case, so it is never
// taken for holding none; with `tellUser` the user is told once a run, naming the folder and
// why, that the program goes on as if it held them (the screens that show what hangs on it
// tell; the settings file's read and write, which keep what it holds, do not).
bool BlsFilesMayBeThere(const String& pattern, bool tellUser);

// Tells the user, once a run of the program for that folder and pattern, that no folder holds a
// file matching `pattern` and `look.passedOver` could not be searched for one, so the program
// goes on as if it held them: `goesOn` says what is kept. Nothing when no folder was passed over
// or one holds such a file. Every road that asks whether such files are there tells with it.
inline constexpr const char* kIndexKindKept = "the settings and screens of that kind of index are kept";
void TellBlsFilesMayBeThere(const FolderFileLook& look, const String& pattern, const String& goesOn = kIndexKindKept);

// The folders of the search order as a message names them: this system's separators, no
// trailing separator, separated by ", ".
String BlsFolderSearchOrderText(bool skipSameDataRoot = false);

}  // namespace tw
