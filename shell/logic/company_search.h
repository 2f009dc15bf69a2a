// The company search: every folder at or below the top-level data folder that holds a
// company setup file "Coinfow.Dat" (in any case) is a company folder.
//
// Result order: depth first, a folder before the folders below it, sibling folders by
// name without regard to case. Paths are this machine's paths of the folders as found on
// disk, without a trailing separator.
#pragma once

#include <functional>
#include <vector>

#include "platform/basic/types.h"
#include "platform/fs/path.h"

namespace tw {

inline constexpr const char* kCompanySetupPattern = "Coinfow.Dat";
// More direct sub-folders than this under the data folder: the user is told, and only the
// first ones (by name) are searched.
inline constexpr int kMaxDataSubFolders = 200;
// Entries 0..1500 of the shared found lists.
inline constexpr int kMaxFoundCompanyEntries = 1501;

struct CompanySearchResult {
  String topFolder;                // the folder searched, as found on disk ("" when missing)
  std::vector<String> companies;   // company folders, in result order
  int topSubFolderCount = 0;       // direct sub-folders of the top folder
  bool tooManySubFolders = false;  // more than kMaxDataSubFolders: only that many searched
  bool capped = false;             // more company folders than the lists hold: stopped
  std::vector<String> skipped;     // folders that could not be listed (with the reason)
};

// Lists a folder's entries (raises on failure). The default is ListFolder(folder, kAny).
using FolderLister = std::function<std::vector<FolderEntry>(const String& folder)>;

// Searches `topFolder` and everything below it. A folder that cannot be listed is skipped
// (and noted), and is listed as a company folder when it shows the setup file spelt as the
// program writes it (kCompanySetupFileName), which can be opened without listing its folder; a folder reached a second time (through a link) is not searched again. The
// search stops once more than kMaxFoundCompanyEntries company folders are found, keeping
// the first kMaxFoundCompanyEntries. `yield` (may be empty) runs once per folder, so that
// windows repaint during a long search.
CompanySearchResult SearchCompanyFolders(const String& topFolder, const std::function<void()>& yield = nullptr,
                                         const FolderLister& lister = nullptr);

// The message for a data folder with too many direct sub-folders.
String TooManySubFoldersMessage(const CompanySearchResult& result);
// The question after a search that found nothing ("No Company Information Files ...";
// Yes sets up a new company, No leads to another data folder). With folders that could not
// be searched (`skipped`, CompanySearchResult), it names them instead of saying that none
// exists.
String NoCompanyFilesMessage(const String& dataFolder, const std::vector<String>& skipped = {});
// The message naming the folders a search that found companies could not search (their
// companies may be missing from the list); "" when it searched every folder.
String SkippedFoldersMessage(const CompanySearchResult& result);
// The message for a search stopped at the list's capacity.
String CompanyListFullMessage(const String& dataFolder);

// Puts the found company folders into HoldFoundFiles and HoldFoundPath from entry 0 on
// (both lists alike) and empties every later entry, so nothing of an earlier search is
// left behind. `yield` runs once per entry.
void StoreFoundCompanies(const std::vector<String>& companies, const std::function<void()>& yield = nullptr);

// Empties entries 1..1500 of HoldFoundFiles and HoldFoundPath (entry 0 is kept), as the
// callers of a new search do first.
void ClearFoundCompanyEntries();

// The company folder as stored paths end it: with a trailing separator ("/" for this
// machine's paths, "\" for paths written with "\").
String WithTrailingSeparator(const String& folder);

}  // namespace tw
