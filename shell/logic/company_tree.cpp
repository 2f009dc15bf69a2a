/*
 * Turns the flat found lists into indented rows for a tree, and leads from a folder row back to
 * its list entry. The lists must be filled first, with companies of one folder next to each other,
 * since a folder row is shared only with what was added just before. Rows stand parent before
 * child, which lets the expansion step recognise a parent by looking one row ahead.
 */
#include "shell/logic/company_tree.h"

#include "core/state/shared_state.h"
#include "platform/basic/strings.h"

namespace tw {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

constexpr std::size_t kExpandAllUpTo = 5;
constexpr std::size_t kLastExpandedIndex = 5000;

}  // namespace

SplitCompanyPath SplitCompanyFolderPath(const String& path) {
  SplitCompanyPath split;
  std::vector<String> parts;
  std::vector<String> partPaths;
  std::size_t i = 0;
  if (!path.empty() && IsSeparator(path[0])) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    // The whole leading run is one component, so "//srv/x" yields "//", "srv" and the name "x".
    parts.push_back(path.substr(0, i));
    partPaths.push_back(path.substr(0, i));
  }
  while (i < path.size()) {
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > i) {
      parts.push_back(path.substr(i, end - i));
      // A prefix of the path without its trailing separator, so it can equal a stored company path
      // exactly.
      partPaths.push_back(path.substr(0, end));
    }
    i = end;
    while (i < path.size() && IsSeparator(path[i])) ++i;
  }
  if (parts.empty()) return split;
  split.name = parts.back();
  parts.pop_back();
  partPaths.pop_back();
  split.folders = std::move(parts);
  split.folderPaths = std::move(partPaths);
  return split;
}

String CompanyLeafText(const String& folderName, long entry) {
  const String name = Trim(g.CompanyListName(entry));
  // The mark takes the place of the period, and an unreadable name drops out together with its
  // dash.
  if (!g.CompanyListProblem(entry).empty())
    return folderName + " - " + (name.empty() ? String() : name + " - ") + kDamagedCompanyMark;
  return folderName + " - " + name + " - " + g.CompanyListPeriod(entry);
}

std::vector<CompanyTreeItem> BuildCompanyTree() {
  std::vector<CompanyTreeItem> items;
  std::vector<String> remembered;  // the component last added at each depth
  for (long x = 0; x <= kMaxFoundCompanies; ++x) {
    const String& path = g.HoldFoundPath(x);
    if (path.empty()) break;
    // Skipped entries still count in x, so each leaf keeps its true list index.
    if (path == "b") continue;
    const SplitCompanyPath split = SplitCompanyFolderPath(path);
    for (std::size_t d = 0; d < split.folders.size(); ++d) {
      if (d < remembered.size() && remembered[d] == split.folders[d]) continue;
      items.push_back({split.folders[d], static_cast<int>(d), -1, split.folderPaths[d]});
      // After C:\A\X\P, the path C:\B\X\Q differs at depth 1; cutting the list there makes X
      // appear again under B.
      remembered.resize(d + 1);
      remembered[d] = split.folders[d];
    }
    items.push_back({CompanyLeafText(split.name, x), static_cast<int>(split.folders.size()), static_cast<int>(x),
                     path});
  }
  return items;
}

bool CompanyNameShowsBatchButton(const String& companyName) { return InStr(UCase(companyName), "JEX ") > 0; }

int FoundEntryForFolder(const String& folderPath) {
  if (folderPath.empty()) return -1;
  // Runs from the end, so of two equal paths the higher entry wins.
  for (long i = kMaxFoundCompanies; i >= 0; --i) {
    const String& path = g.HoldFoundPath(i);
    if (!path.empty() && path != "b" && path == folderPath) return static_cast<int>(i);
  }
  return -1;
}

std::vector<bool> CompanyTreeExpansion(const std::vector<CompanyTreeItem>& items) {
  std::vector<bool> expand(items.size(), false);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool hasSubItems = i + 1 < items.size() && items[i + 1].indent > items[i].indent;
    if (hasSubItems && (i <= kLastExpandedIndex || items.size() <= kExpandAllUpTo)) expand[i] = true;
  }
  return expand;
}

}  // namespace tw
