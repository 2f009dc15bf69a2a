/*
 * Finds the workbook of company folder lists, formats and validates the sheet shown, and words the
 * texts that go with it. ValidateConsolList carries the main path: it reads column 1 of the grid,
 * writes verdicts beside it, fills the shared g.ConsolCompanyPaths and returns a ConsolListCheck.
 * The two message functions turn that result into text, one from its left-out rows and one from
 * its count of surplus rows. Rows are judged against the data folder passed in, so it has to be
 * worked out before the validation runs.
 */
#include "reports/report18/logic/consolidation_list.h"

#include <algorithm>

#include "core/files/company_setup.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/grid/workbook_grid.h"

namespace tw {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

String FindConsolidationListFile() {
  // The extension is the outer loop, so the newer format wins over the preferred folder: with
  // conslist.xls in the data folder and conslist.xlp in the program folder, the program folder's
  // file is returned.
  for (const char* ext : {"xlp", "xls"}) {
    for (const String* folder : {&g.HoldSysInfoData, &g.HoldSysInfoProg}) {
      if (folder->empty()) continue;
      const String path = *folder + "\\conslist." + ext;
      // One that cannot be looked for (a folder that cannot be listed) may be there: it is
      // read, and the read says why, rather than another folder's list taken in its place.
      if (FileMayExist(path)) return path;
    }
  }
  return String();
}

String ConsolidationListSaveTarget() {
  if (!g.ConsolidationListPath.empty() && FileExists(g.ConsolidationListPath)) {
    const String& p = g.ConsolidationListPath;
    // The length test keeps the substr start from wrapping below zero and leaves a bare ".xls"
    // alone. The extension is compared without regard to case, so "D:\Lists\CONSLIST.XLS" becomes
    // "D:\Lists\CONSLIST.xlp".
    if (p.size() > 4 && LCase(p.substr(p.size() - 4)) == ".xls") return p.substr(0, p.size() - 4) + ".xlp";
    return p;
  }
  if (Trim(g.HoldSysInfoProg).empty()) return String();  // not "\conslist.xlp" at the root
  return g.HoldSysInfoProg + "\\conslist.xlp";
}

String ConsolListDataFolder() {
  const String data = Trim(g.HoldSysInfoData);
  if (data.empty()) return String();
  if (IsAbsoluteStoredPath(data)) return data;
  const String program = Trim(g.HoldSysInfoProg);
  // Without a program folder a relative data folder has no base, so it is reported as unknown
  // instead of being taken from the current directory.
  return program.empty() ? String() : JoinPath(program, data);
}

String ConsolListNoFolderMessage() {
  return "The list of company folders cannot be saved: the program folder is not known, "
         "and no list file was found in the data folder.";
}

void FormatConsolListSheet(WorkbookGrid& grid, bool newSheet) {
  if (newSheet) {
    grid.SetMaxRow(kConsolListRows);
    grid.SetSelection(1, 1, 1, 1);
  } else if (grid.MaxRow() < kConsolListRows) {
    // An existing sheet is grown but not cut: one of 120 rows becomes 200, while one of 350 keeps
    // its 350 and the paths in them.
    grid.SetMaxRow(kConsolListRows);
  }
  grid.SetMaxCol(3);
  grid.SetColHeadingHeight(500);
  grid.SetRowHeadingWidth(1000);
  grid.SetColHeadingText(1, "Paths Containing Companies'" + g.CrLf + "Data to Consolidate");
  grid.SetColHeadingText(2, "Company Name");
  grid.SetColHeadingText(3, "Last Period" + g.CrLf + "Closed");
  grid.SetColWidth(1, 17000);
  grid.SetColWidth(2, 15000);
  grid.SetColWidth(3, 3500);
  grid.SetShowColHeading(true);
  grid.SetShowRowHeading(true);
  grid.SetGridOptionI(true);
  grid.SetSheetTabsMode(2);
}

String ConsolListHelpText(const String& file, const String& dataFolder) {
  String text = "Paths listed above will be used for Consolidated Reports. "
                "If more than one list of paths is maintained in separate sheets, "
                "the list in the visible sheet will be used when the Run Report button is clicked. "
                "This data is saved in a single file named " +
                NormalizeSeparators(file) + " so different lists must be saved in separate sheets above.";
  if (!dataFolder.empty()) {
    text += " A path that does not start at a drive or root (such as a company's folder name) is taken from the "
            "data folder " +
            NormalizeSeparators(dataFolder) + ".";
  }
  return text;
}

Long ConsolListLastRow(const WorkbookGrid& grid) {
  // Starts at the larger of the two row bounds and walks up, so gaps do not end the list: with
  // paths in rows 1, 2 and 5 the result is 5.
  for (Long r = std::max(grid.MaxRow(), grid.LastUsedRow()); r >= 1; --r) {
    if (!Trim(grid.TextRC(r, 1)).empty()) return r;
  }
  return 0;
}

ConsolListCheck ValidateConsolList(WorkbookGrid& grid, const String& dataFolder) {
  g.ConsolCompanyPaths.Clear();
  ConsolListCheck check;
  std::vector<String> acceptedFolders;
  // Taken once before the loop; the loop writes columns 2 and 3 and this looks at column 1, so the
  // bound stays right.
  const Long last = ConsolListLastRow(grid);
  for (Long r = 1; r <= last; ++r) {
    String path = Trim(grid.TextRC(r, 1));
    if (path.empty()) continue;
    grid.SetTextRC(r, 2, String());
    grid.SetTextRC(r, 3, String());
    // Drops one trailing separator from the local copy, so "D:\Clients\Harbor\" and
    // "D:\Clients\Harbor" are looked up alike. The size test keeps a lone "/" from becoming empty.
    if (path.size() > 1 && IsSeparator(path.back())) path.pop_back();

    // A relative folder is one of the data folder the company list shows, whatever folder
    // holds the list and whatever the current directory; the verdict on one that finds no
    // company says where it looked.
    const bool relative = !IsAbsoluteStoredPath(path);
    // Empty means there is nowhere to look, which is a relative path with no data folder; the
    // verdict further down words that case differently from a folder that was looked for and not
    // found.
    const String sought = !relative ? path : dataFolder.empty() ? String() : JoinPath(dataFolder, path);
    const String folder = sought.empty() ? String() : ResolveExistingPath(sought);
    // A row that names no company the report can take is left out, and said so by row.
    const auto leaveOut = [&](const String& why) { check.leftOut.push_back({r, path, why}); };
    // A folder that cannot be looked for (its parent cannot be listed) is named with why.
    const String refusal = folder.empty() && !sought.empty() ? LookupRefusal(sought) : String();
    if (!refusal.empty()) {
      grid.SetTextRC(r, 2, "Not used: " + refusal);
      // The reason is read back from the cell just written, so the row in the grid and the
      // question before the run give the same words. The other verdicts below that are built from
      // several parts do this too.
      leaveOut(grid.TextRC(r, 2));
      continue;
    }
    if (folder.empty() || !FolderExists(folder)) {
      grid.SetTextRC(r, 2,
                     !relative        ? String(kConsolListNotAPath)
                     : sought.empty() ? kConsolListNotAPath + String(" (no data folder is known to look in)")
                                      : kConsolListNotAPath + String(" (looked for ") + NormalizeSeparators(sought) + ")");
      leaveOut(grid.TextRC(r, 2));
      continue;
    }
    const String setupName = FindEntryNoCase(folder, kCompanySetupFileName);
    // A folder that cannot be listed may hold the setup file in another case: the company is
    // left out with why, not said to hold no data.
    if (const FileLookup look = setupName.empty() ? LookForFile(JoinPath(folder, kCompanySetupFileName)) : FileLookup();
        look.is == FileIs::kNotToBeLookedFor) {
      grid.SetTextRC(r, 2, "Not used: " + look.refusal);
      leaveOut(grid.TextRC(r, 2));
      continue;
    }
    if (setupName.empty()) {
      grid.SetTextRC(r, 2, relative ? kConsolListNoData + String(" (looked in ") + NormalizeSeparators(folder) + ")"
                                    : String(kConsolListNoData));
      leaveOut(grid.TextRC(r, 2));
      continue;
    }
    // Read as the company selection reads it: a setup file its reader refuses is no company.
    const CompanyListFacts facts = ReadCompanyListFacts(JoinPath(folder, setupName));
    if (!facts.problem.empty()) {
      grid.SetTextRC(r, 2, kConsolListUnreadable);
      leaveOut(kConsolListUnreadable);
      continue;
    }
    const bool nameFound = facts.nameSeen && !Trim(facts.name).empty();
    grid.SetTextRC(r, 2, nameFound ? Trim(facts.name) : String(kConsolListNoName));
    const String periodText = facts.period;
    // A blank period or one that reads as 0 means nothing has been closed. Column 3 stays empty
    // and column 2 keeps the company name, so for a named company the reason is given in leftOut
    // alone.
    if (periodText.empty() || ParseNumber(periodText) == 0) {
      leaveOut(nameFound ? String("the company has no closed period") : String(kConsolListNoName));
      continue;
    }
    grid.SetTextRC(r, 3, periodText);
    // Tested after the period is written, so a nameless company still shows its last closed period
    // beside the verdict.
    if (!nameFound) {
      leaveOut(kConsolListNoName);
      continue;
    }

    // By now the row has passed the checks above, so a faulty row cannot make a later good one a
    // duplicate. The first row wins; the later one has its name and period overwritten.
    if (std::find(acceptedFolders.begin(), acceptedFolders.end(), folder) != acceptedFolders.end()) {
      grid.SetTextRC(r, 2, kConsolListDuplicate);
      grid.SetTextRC(r, 3, String());
      leaveOut(kConsolListDuplicate);
      continue;
    }
    // Recorded before the capacity test, so a repeat of a company past the limit is marked as a
    // duplicate and not counted in beyond a second time.
    acceptedFolders.push_back(folder);
    // kMaxConsolCompanies is the highest index, not the count. Entry 200 is still filled when
    // accepted is 200; at 201 the test holds and the row is counted as surplus, without an entry
    // in leftOut.
    if (check.accepted > kMaxConsolCompanies) {
      ++check.beyond;
      grid.SetTextRC(r, 2, kConsolListBeyond);
      continue;
    }
    // The closing separator is part of the entry, because the setup file name is later appended
    // straight to the folder.
    g.ConsolCompanyPaths(check.accepted) = folder + "\\";
    ++check.accepted;
  }
  // With an empty list last is 0, so the selection lands on row 1. g.ActiveCell is set to the same
  // cell to agree with the grid.
  const Long next = last + 1;
  grid.SetSelection(next, 1, next, 1);
  grid.PlaceActiveCell(next, 1);
  g.ActiveCell(1) = next;
  g.ActiveCell(2) = 1;
  return check;
}

String ConsolListLeftOutMessage(const ConsolListCheck& check) {
  if (check.leftOut.empty()) return String();
  const bool one = check.leftOut.size() == 1;
  String text = String(one ? "This row" : "These rows") + " of the list " + (one ? "names" : "name") +
                " no company the report can take, and " + (one ? "is" : "are") + " left out of it:" + g.CrLf;
  // Each row gets its own line, such as "Row 4 (D:\Old): Duplicate path!!!".
  for (const ConsolListLeftOut& row : check.leftOut)
    text += g.CrLf + "Row " + CStr(row.row) + " (" + row.text + "): " + row.why;
  return text + g.CrLf + g.CrLf + "Click OK to run the report without " + (one ? "it" : "them") +
         ", or Cancel to go back to the list.";
}

String ConsolListBeyondMessage(int beyond) {
  return "This list holds more companies than a consolidated report takes (" + CStr(kMaxConsolCompanies + 1) +
         ").  The first " + CStr(kMaxConsolCompanies + 1) + " are used; " + CStr(beyond) +
         " rows are marked as not used.";
}

void PrepareConsolListPrint(WorkbookGrid& grid) {
  // At least row 1 is printed, so an empty list gives the range "a1:c1" and not "a1:c0"; a list
  // ending in row 12 gives "a1:c12".
  const Long last = std::max<Long>(ConsolListLastRow(grid), 1);
  grid.SetPageOptionA(true);
  grid.SetPageOptionB(true);
  grid.SetPageOptionE(true);
  grid.SetPageMarginLeft(0.75);
  grid.SetPageMarginRight(0.75);
  grid.SetPageMarginTop(0.75);
  grid.SetPageMarginBottom(0.75);
  grid.SetPageFooterText("Listing of Tarnwick company data paths to use for consolidated reports" + g.CrLf +
                         "Contained in Sheet named " + grid.SheetName(grid.Sheet()));
  grid.SetPageHeaderText(String());
  grid.SetLandscapePages(false);
  grid.SetPrintRangeText("a1:c" + CStr(last));
  grid.FitPrintToPages(400, true, 1, 1);
  grid.SetPrintJobName(g.ReportFilePrefix + "ReportConList");
}

// Looks for the setup file by name without reading it, so a folder praised here can still be left
// out by ValidateConsolList, for instance for want of a closed period.
String ConsolListFolderVerdict(const String& folder) {
  return !FindEntryNoCase(folder, kCompanySetupFileName).empty() ? "This path contains Tarnwick data files."
                                                                 : "Tarnwick data files not present in this path.";
}

}  // namespace tw
