#include "shell/logic/company_search.h"

#include <sys/stat.h>

#include <exception>
#include <set>
#include <utility>

#include "core/files/company_setup.h"
#include "core/state/shared_state.h"
#include "platform/basic/encoding.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

// The identity of a folder on disk, to notice a folder reached again through a link.
bool FolderIdentity(const String& folder, std::pair<unsigned long long, unsigned long long>& id) {
  struct stat st {};
  if (::stat(Cp1252ToUtf8(folder).c_str(), &st) != 0) return false;
  id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  return true;
}

class Walker {
 public:
  Walker(CompanySearchResult& result, const std::function<void()>& yield, const FolderLister& lister)
      : result_(result), yield_(yield), lister_(lister) {}

  // Searches `folder` and everything below it; false once the search is to stop.
  bool Walk(const String& folder, bool top) {
    if (yield_) yield_();
    std::pair<unsigned long long, unsigned long long> id;
    if (FolderIdentity(folder, id) && !visited_.insert(id).second) return true;

    std::vector<FolderEntry> entries;
    try {
      entries = lister_ ? lister_(folder) : ListFolder(folder, EntryKind::kAny);
    } catch (const std::exception& e) {
      // Not searched: the list names it. A folder that may be passed but not listed still
      // shows a setup file spelt as the program writes it, which makes it a company folder.
      result_.skipped.push_back(folder + " (" + String(e.what()) + ")");
      if (FileExists(JoinPath(folder, kCompanySetupFileName))) return Found(folder);
      return true;
    }
    std::vector<const FolderEntry*> subFolders;
    bool isCompany = false;
    for (const FolderEntry& entry : entries) {
      if (entry.isFolder)
        subFolders.push_back(&entry);
      else if (NamesEqualNoCase(entry.name, kCompanySetupPattern))
        isCompany = true;  // one entry per folder, however many spellings of the file it holds
    }
    if (top) {
      result_.topSubFolderCount = static_cast<int>(subFolders.size());
      if (subFolders.size() > static_cast<std::size_t>(kMaxDataSubFolders)) {
        result_.tooManySubFolders = true;
        subFolders.resize(kMaxDataSubFolders);
      }
    }
    if (isCompany && !Found(folder)) return false;
    for (const FolderEntry* sub : subFolders) {
      if (!Walk(JoinPath(folder, sub->name), false)) return false;
    }
    return true;
  }

 private:
  // A company folder found; false once the lists are full (the search stops).
  bool Found(const String& folder) {
    if (result_.companies.size() >= static_cast<std::size_t>(kMaxFoundCompanyEntries)) {
      result_.capped = true;
      return false;
    }
    result_.companies.push_back(folder);
    return true;
  }

  CompanySearchResult& result_;
  const std::function<void()>& yield_;
  const FolderLister& lister_;
  std::set<std::pair<unsigned long long, unsigned long long>> visited_;
};

}  // namespace

CompanySearchResult SearchCompanyFolders(const String& topFolder, const std::function<void()>& yield,
                                         const FolderLister& lister) {
  CompanySearchResult result;
  String top = ResolveExistingPath(topFolder);
  if (top.empty()) {
    // Behind a folder that cannot be listed it may be there in another case: named as not searched.
    if (const String refusal = LookupRefusal(topFolder); !refusal.empty())
      result.skipped.push_back(topFolder + " (" + refusal + ")");
    return result;
  }
  if (!FolderExists(top)) return result;
  // "/a/b/" and "/a/b" are the same folder; the root keeps its separator.
  while (top.size() > 1 && top.back() == '/') top.pop_back();
  result.topFolder = top;
  Walker walker(result, yield, lister);
  walker.Walk(top, true);
  return result;
}

String TooManySubFoldersMessage(const CompanySearchResult& result) {
  return "You have selected a folder that has more than 200 sub-folders!  Please use browse to reduce the "
         "selection. " +
         std::to_string(result.topSubFolderCount) + "  " + result.topFolder + g.CrLf + g.CrLf +
         "Only the first " + std::to_string(kMaxDataSubFolders) + " sub-folders are searched.";
}

namespace {

// The folders not searched, one a line, at most kMaxNamedFolders of them.
constexpr std::size_t kMaxNamedFolders = 10;
String SkippedFolderLines(const std::vector<String>& skipped) {
  String lines;
  for (std::size_t i = 0; i < skipped.size() && i < kMaxNamedFolders; ++i) lines += g.CrLf + "- " + skipped[i];
  if (skipped.size() > kMaxNamedFolders)
    lines += g.CrLf + "- and " + std::to_string(skipped.size() - kMaxNamedFolders) + " more";
  return lines;
}

}  // namespace

String NoCompanyFilesMessage(const String& dataFolder, const std::vector<String>& skipped) {
  const String choice = g.CrLf + g.CrLf + "Click Yes to set up a new company, or No to select another directory.";
  if (skipped.empty()) {
    return "No Company Information Files(CoInfow.Dat) exist in or beneath the " + dataFolder + " Directory." + choice;
  }
  return "No Company Information Files(CoInfow.Dat) were found in or beneath the " + dataFolder +
         " Directory, but these folders could not be searched, and may hold companies:" + SkippedFolderLines(skipped) +
         choice;
}

String SkippedFoldersMessage(const CompanySearchResult& result) {
  if (result.skipped.empty()) return String();
  return "These folders could not be searched, so companies in them or below them may be missing from the list "
         "(one of them is listed when its setup file is named " + String(kCompanySetupFileName) + "):" +
         SkippedFolderLines(result.skipped);
}

String CompanyListFullMessage(const String& dataFolder) {
  return "More than " + std::to_string(kMaxFoundCompanyEntries) + " company folders exist in or beneath the " +
         dataFolder + " Directory." + g.CrLf + "Only the first " + std::to_string(kMaxFoundCompanyEntries) +
         " are listed.  Please select a lower level folder to see the others.";
}

void StoreFoundCompanies(const std::vector<String>& companies, const std::function<void()>& yield) {
  const long count = static_cast<long>(std::min<std::size_t>(companies.size(), kMaxFoundCompanyEntries));
  for (long i = 0; i < count; ++i) {
    if (yield) yield();
    g.HoldFoundFiles(i) = companies[static_cast<std::size_t>(i)];
    g.HoldFoundPath(i) = companies[static_cast<std::size_t>(i)];
  }
  for (long i = count; i <= kMaxFoundCompanies; ++i) {
    g.HoldFoundFiles(i).clear();
    g.HoldFoundPath(i).clear();
  }
}

void ClearFoundCompanyEntries() {
  for (long i = 1; i <= kMaxFoundCompanies; ++i) {
    g.HoldFoundFiles(i).clear();
    g.HoldFoundPath(i).clear();
  }
}

String WithTrailingSeparator(const String& folder) {
  if (folder.empty()) return folder;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder;
  const bool windowsStyle = folder.find('\\') != String::npos && folder.find('/') == String::npos;
  return folder + (windowsStyle || (folder.size() == 2 && folder[1] == ':') ? '\\' : '/');
}

}  // namespace tw
