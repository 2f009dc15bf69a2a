// The company tree of the company selection screen, built from the found lists
// (HoldFoundPath, CompanyListName, CompanyListPeriod): one item per folder level and one
// leaf per company, "folder name - company name - last period".
//
// For example C:\DATA\ACME (company ACME INC., last period 12/31/2023) followed by
// C:\DATA\BETA gives the items "C:" (indent 0), "DATA" (1), "ACME - ACME INC. - 12/31/2023"
// (2) and the leaf of BETA (2). On this machine the first item is the path's root ("/").
#pragma once

#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct CompanyTreeItem {
  String text;
  int indent = 0;
  int entry = -1;   // leaf: the index of its company in the found lists; folder item: -1
  String path;      // folder item: the folder's full path; leaf: the company folder
};

// A stored path split into its folder components and the company's own folder name.
// "C:\DATA\ACME" → {"C:", "DATA"}, "ACME"; "/srv/data/ACME" → {"/", "srv", "data"}, "ACME".
// "\" and "/" both separate. A root alone ("C:\", "/") has no folder components and is its
// own name.
struct SplitCompanyPath {
  std::vector<String> folders;
  std::vector<String> folderPaths;  // the full path of each folder component
  String name;
};
SplitCompanyPath SplitCompanyFolderPath(const String& path);

// A leaf's text: "folder - company name - last period"; a company whose setup file cannot
// be read (CompanyListProblem) reads "folder - company name - " and the damaged mark.
inline constexpr const char* kDamagedCompanyMark = "DAMAGED SETUP FILE (coinfow.dat): select to see why";
String CompanyLeafText(const String& folderName, long entry);

// Builds the tree from the shared found lists. Entries run from 0 until the first empty
// HoldFoundPath; an entry "b" (a setup file without a period) is left out. A folder
// component is added when it differs (case-sensitive) from the component last added at
// its depth; adding it forgets the components remembered below it.
std::vector<CompanyTreeItem> BuildCompanyTree();

// True when a company name asks for the batch button: the upper-cased name contains
// "JEX " ("JEX Holding" and "Ajex Holding" do, "Jex" does not).
bool CompanyNameShowsBatchButton(const String& companyName);

// The found-list entry a folder item stands for: the entry whose path equals the folder
// (a company folder that also holds other company folders); -1 when it is no company.
int FoundEntryForFolder(const String& folderPath);

// Per item, whether it is shown expanded: an item that has sub-items is, when its index
// is at most 5000 or the tree has at most 5 items (larger trees keep later branches
// collapsed).
std::vector<bool> CompanyTreeExpansion(const std::vector<CompanyTreeItem>& items);

}  // namespace tw
