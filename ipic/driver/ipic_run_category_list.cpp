// Phase 3: the category list's first pass, the index month and file choice, the run's
// bounds and pools, and for a PPI run the code tree of the categories the run needs.
#include <algorithm>
#include <unordered_map>

#include "core/helpers/number_helpers.h"
#include "core/state/layer_pricing.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

bool ReadCategoryList(IpicRunContext& run, std::vector<String>& lines) {
  if (!run.CategoryListLines) {
    OpenIpicReferenceFile(kIpicCategoryList, g.CpiInUse, g.PpiInUse);
    const Integer number = g.FileNumber;
    TextFileReader* reader = IpicReferenceStream(number);
    if (g.IpicStatus == IpicRunReferenceFileMissing || reader == nullptr) {
      return EndRun(run, IpicRunReferenceFileMissing);
    }
    try {
      run.CategoryListLines = reader->RemainingLines();
    } catch (...) {
      CloseIpicReferenceFile(number);
      throw;
    }
    CloseIpicReferenceFile(number);
  }
  lines = *run.CategoryListLines;
  return true;
}

namespace {

bool IsCodeLine(const String& line, Long digits) { return CellNumber(Left(line, digits)) > 0; }

bool HasEntry(const String& cell) {
  return DollarValue(cell) != 0 || InStr(UCase(cell), "X") > 0 || InStr(cell, "*") > 0 || InStr(cell, "#") > 0;
}

// The discontinued codes after the "DISCONTIN" line, and which of them the sheet uses.
void ListDiscontinuedCodes(IpicRunContext& run, const std::vector<String>& lines) {
  run.DiscontinuedCodes.assign(1, String());
  run.DiscontinuedUsed.clear();
  bool section = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (LineHasMarker(lines[i], "DISCONTIN")) section = true;
    if (section && IsCodeLine(lines[i], 4)) run.DiscontinuedCodes.push_back(UCase(Trim(Left(lines[i], g.CodeWidth))));
  }
  if (!section) {
    run.DiscontinuedCodes.assign(1, String());
    return;
  }
  run.DiscontinuedUsed.assign(run.DiscontinuedCodes.size(), 0);
  std::unordered_map<String, std::vector<std::size_t>> positions;
  for (std::size_t k = 1; k < run.DiscontinuedCodes.size(); ++k) {
    if (!run.DiscontinuedCodes[k].empty()) positions[run.DiscontinuedCodes[k]].push_back(k);
  }
  const long h = g.SheetHasPoolColumn;
  for (long r = 1; r <= g.InputSheet.UBound(1); ++r) {
    bool entry = HasEntry(SheetCell(r, 2 + h));
    if (g.SecondDollarColumn == 1 && HasEntry(SheetCell(r, 3 + h))) entry = true;
    if (!entry || !g.InputSheet.InBounds(r, 1)) continue;
    const String code = UCase(Trim(g.InputSheet(r, 1)));
    g.InputSheet(r, 1) = code;
    auto equal = positions.find(code);
    if (equal == positions.end()) continue;
    const std::size_t at = equal->second.front();
    run.DiscontinuedUsed[at] = 1;
    // Every shorter discontinued code listed before it that stands inside it.
    for (std::size_t start = 0; start < code.size(); ++start) {
      for (std::size_t length = 1; start + length <= code.size(); ++length) {
        auto inside = positions.find(code.substr(start, length));
        if (inside == positions.end()) continue;
        for (std::size_t k : inside->second) {
          if (k < at) run.DiscontinuedUsed[k] = 1;
        }
      }
    }
  }
}

struct SearchFolder {
  String folder;
  bool root = false;  // the program or data folder itself (not its "bls" folder)
};

std::vector<SearchFolder> IndexSearchFolders() {
  std::vector<SearchFolder> folders;
  if (!g.DiskDriveDefault.empty()) folders.push_back({g.DiskDriveDefault, false});
  if (!g.HoldSysInfoProg.empty()) {
    folders.push_back({g.HoldSysInfoProg + "\\bls\\", false});
    folders.push_back({g.HoldSysInfoProg + "\\", true});
  }
  if (!g.HoldSysInfoData.empty()) {
    folders.push_back({g.HoldSysInfoData + "\\bls\\", false});
    folders.push_back({g.HoldSysInfoData + "\\", true});
  }
  return folders;
}

// The first folder's path of `name` (root folders skipped when asked), "" when none; a
// folder before it where the name could not be looked for is noted in `passed`.
String FindIndexFile(const std::vector<SearchFolder>& folders, const String& name, bool skipRoots,
                     IndexFilesPassedOver& passed) {
  std::vector<String> searched;
  for (const SearchFolder& f : folders) {
    if (!(skipRoots && f.root)) searched.push_back(f.folder);
  }
  const FolderFileLook look = LookInFolders(searched, name);
  passed.Note(look, name);
  return look.path;
}

// The header line of an index file: the first "COMMCODE" line (for the new CPI series the
// first one after a "NEW CPI" line); the last line when none is.
String IndexHeaderLine(const std::vector<String>& lines) {
  bool open = g.NewCpiSeries != 1;
  String line;
  for (const String& l : lines) {
    line = UCase(l);
    if (InStr(line, "NEW CPI") > 0 && g.NewCpiSeries == 1) open = true;
    if (InStr(line, "COMMCODE") > 0 && open) break;
  }
  return line;
}

// Whether the index file of `year` in the search folders (its four-digit name, else its
// two-digit one) holds `month` of that year in its header.
bool IndexMonthInFiles(const std::vector<SearchFolder>& folders, const String& month, Integer year,
                       const String& indexType, const String& extension, IndexFilesPassedOver& passed) {
  String path = FindIndexFile(folders, FourDigitIndexFileName(year, indexType, extension), false, passed);
  String label = IndexMonthLabelOf(month, year, 4);
  if (path.empty()) {
    path = FindIndexFile(folders, TwoDigitIndexFileName(year, extension), false, passed);
    label = IndexMonthLabelOf(month, year, 2);
  }
  if (path.empty()) return false;
  return InStr(RTrim(IndexHeaderLine(ReadBlsLines(path))), UCase(label)) > 0;
}

// A month (its name or label; only the first three letters count) of a year as one number,
// for telling which of two index months comes first.
long IndexMonthNumber(const String& month, Integer year) {
  return static_cast<long>(year) * 12 + LabelMonth(LTrim(month));
}

}  // namespace

bool SelectIndexFiles(IpicRunContext& run) {
  const String extension = IndexFileExtension(g.CpiInUse, g.PpiInUse, g.PpiCodesFound);
  const String month = g.IndexMonth();
  g.IndexMonthLabel = IndexMonthLabelOf(month, g.IndexYear, 4);
  String label2 = IndexMonthLabelOf(month, g.IndexYear, 2);
  String name4 = FourDigitIndexFileName(g.IndexYear, g.CurrentYearIndexType(), extension);
  const String wantedName = name4;  // the file of the index month's year
  String name2 = TwoDigitIndexFileName(g.IndexYear, extension);
  const std::vector<SearchFolder> folders = IndexSearchFolders();
  // A folder where a file of the choice could not be looked for: the run goes on with the
  // file it finds, and says which it takes in place of the folder's own.
  IndexFilesPassedOver passed;
  Integer fallback = 0;
  if (FindIndexFile(folders, name4, false, passed).empty()) {
    g.IndexMonthLabel = IndexMonthLabelOf(month, g.IndexYear - 1, 4);
    name4 = FourDigitIndexFileName(g.IndexYear - 1, String(), extension);
    fallback = 1;
  }
  Integer fallback2 = 0;
  if (FindIndexFile(folders, name2, false, passed).empty()) {
    label2 = IndexMonthLabelOf(month, g.IndexYear - 1, 2);
    name2 = TwoDigitIndexFileName(g.IndexYear - 1, extension);
    fallback2 = 1;
  }
  if (fallback2 == 0) fallback = 0;
  // Index files kept in a "bls" folder: the program and data folders themselves are not
  // searched for the four-digit file (a copy left there is never deleted).
  const bool skipRoots = InStr(UCase(g.IndexFolderTable(0, 0)), "\\BLS") > 0;
  g.IndexFileName = FindIndexFile(folders, name4, skipRoots, passed);
  if (g.IndexFileName.empty()) g.IndexMonthLabel = label2;
  // The company's own file of the two-digit name comes before any other.
  const FolderFileLook own =
      g.DiskDriveDefault.empty() ? FolderFileLook() : LookInFolders({g.DiskDriveDefault}, name2);
  passed.Note(own, name2);
  if (!own.path.empty()) {
    g.IndexFileName = own.path;
  } else if (g.IndexFileName.empty()) {
    g.IndexFileName = FindIndexFile(folders, name2, false, passed);
  }
  if (g.IndexFileName.empty()) return true;
  TellIndexFilesPassedOver(run, passed, g.IndexFileName);

  const String header = RTrim(IndexHeaderLine(ReadBlsLines(g.IndexFileName)));
  if (InStr(header, UCase(g.IndexMonthLabel)) > 0 && fallback == 0) return true;
  const String shown = NormalizeSeparators(g.IndexFileName);  // one separator throughout
  const String bare = Mid(shown, InStrRev(shown, "/") + 1);
  const Long digits = ParseNumber(bare) < 1980 ? 2 : 4;
  const String latest = Right(header, digits + 3);
  if (Right(Trim(CStr(g.IndexYear - fallback)), digits) != Right(latest, digits)) return true;
  bool monthFound = false;
  for (Integer m = 1; m <= 12 && !monthFound; ++m) monthFound = UCase(MonthName(m)) == UCase(Left(latest, 3));
  if (!monthFound) return true;

  if (g.CostCompsApplied == 1) {
    const int answer = Host().Message("Do you want this calculation to include application of cost complements?",
                                      vbYesNo + vbDefaultButton2, "Apply Cost Complements?");
    if (answer != vbYes) {
      g.CostComplementsRequired() = 2;
      g.RunFlags(5) = 0;
      g.CostCompsApplied = 0;
      g.CostCompsDeclined = 1;
    }
  }
  // Under the dual index method the inflator's current month is read too: when its file
  // does not hold it either (the same year's file missing), the answer takes the inflator's
  // months as it takes the deflator's, so that the run reads the files the answer names.
  const bool inflatorMoves = RunsInflatorIndex(g.LayerPricingMethod) && !g.InflatorIndexMonth().empty() &&
                             !IndexMonthInFiles(folders, g.InflatorIndexMonth(), g.InflatorIndexYear,
                                                g.CurrentYearIndexType(), extension, passed);
  // The first answer prices the period's own months: from the prior index month, where the
  // last close's indexes ended, to the latest month. It is offered only when the latest
  // month comes after that start (a December period whose year has no file yet has none to
  // price); the latest 12 months can always be priced.
  const String priorLabel = UCase(Left(LTrim(g.PriorYearIndexMonth()), 3)) + Trim(CStr(g.PriorIndexYear));
  const long latestAt = IndexMonthNumber(latest, LabelYear(latest));
  bool sinceStart = latestAt > IndexMonthNumber(g.PriorYearIndexMonth(), g.PriorIndexYear);
  if (inflatorMoves && latestAt <= IndexMonthNumber(g.InflatorPriorYearIndexMonth(), g.InflatorPriorIndexYear)) {
    sinceStart = false;
  }
  const String twelveMonths = "Use the latest 12 months ended " + latest + " indexes.";
  CustomMsgBoxRequest box;
  // Under the fallback the file of the index month's year is in no folder: the title names
  // that file, and the prompt the one whose latest indexes the answers use.
  box.title = "Indexes not found in " + (fallback == 1 ? wantedName : shown);
  box.prompt = "The current year appropriate index month selected is " + g.SavedIndexMonth + "." + kRunCrLf + kRunCrLf +
               " The " + g.SavedIndexMonth + Str(run.SavedIndexYear) + " indexes were not found." + kRunCrLf + kRunCrLf;
  if (fallback == 1) {
    box.prompt += " No " + wantedName + " file is in the index folders: the latest indexes, " + latest +
                  ", are those of " + shown + "." + kRunCrLf + kRunCrLf;
  }
  if (!sinceStart) {
    const bool inflatorStart = latestAt > IndexMonthNumber(g.PriorYearIndexMonth(), g.PriorIndexYear);
    const String start =
        inflatorStart ? UCase(Left(LTrim(g.InflatorPriorYearIndexMonth()), 3)) + Trim(CStr(g.InflatorPriorIndexYear)) +
                            " (the inflator's prior index month)"
                      : priorLabel + " (the prior index month)";
    box.prompt += " The latest indexes, " + latest + ", are not after " + start +
                  ", where this period's indexes start: only the latest 12 months can be priced." + kRunCrLf + kRunCrLf;
  }
  if (inflatorMoves) {
    box.prompt += " The inflator's " + UCase(Trim(g.InflatorIndexMonth())) + Str(g.InflatorIndexYear) +
                  " indexes were not found either: its indexes are taken to " + latest +
                  (sinceStart ? String(" too, from its own prior month (the first answer) or over the latest 12 "
                                       "months (the second).")
                              : String(" too, over the latest 12 months.")) +
                  kRunCrLf + kRunCrLf;
  }
  box.mode = 1;
  box.titleColor = "128000000";
  box.promptColor = "255255255";
  box.gradientStyle = 4;
  box.bodyGradient = 0;
  box.icon = 5;
  box.left = 100;
  box.top = 500;
  if (sinceStart) {
    box.button1 = "Use indexes from " + priorLabel + " to " + latest + ".";
    box.button2 = twelveMonths;
    box.button3 = " Cancel";
  } else {
    box.button1 = twelveMonths;
    box.button2 = " Cancel";
  }
  box.draggable = -1;
  box.beepKind = -1;
  const String answerText = Host().ShowMsgBox(box);
  Integer answer = Trim(answerText).empty() ? 3 : static_cast<Integer>(CellNumber(answerText));
  if (!sinceStart) answer = answer == 0 ? 1 : 3;  // the one use button is the latest 12 months
  const String latestMonth = UCase(Left(latest, 3));
  if (answer == 0) {
    // The prior index month stays where the period starts; only the current month moves,
    // into the year of the file that holds it.
    g.IndexMonth() = latestMonth;
    g.IndexYear = g.IndexYear - fallback;
  } else if (answer == 1) {
    g.IndexMonth() = latestMonth;
    g.PriorYearIndexMonth() = latestMonth;
    g.IndexYear = g.IndexYear - fallback;
    g.PriorIndexYear = g.IndexYear - 1;
  } else {
    return EndRun(run, IpicRunAbandoned, {true, true, true});
  }
  if (inflatorMoves) {
    // Put back after the run with the index months (RestoreIndexMonths).
    g.SavedInflatorIndexMonth = g.InflatorIndexMonth();
    g.SavedInflatorPriorIndexMonth = g.InflatorPriorYearIndexMonth();
    g.InflatorIndexMonth() = latestMonth;
    g.InflatorIndexYear = g.IndexYear;  // the latest label's year
    if (answer == 1) {
      g.InflatorPriorYearIndexMonth() = latestMonth;
      g.InflatorPriorIndexYear = g.IndexYear - 1;
    }
  }
  g.RunFlags(12) = 1;
  return true;
}

bool LoadCategoryList(IpicRunContext& run) {
  Host().PercentValue(10);
  std::vector<String> lines;
  if (g.PpiInUse == 1) {
    if (!ReadCategoryList(run, lines)) return false;
    g.CodeWidth = lines.size() >= 2 ? CodeWidthOfHeader(lines[1]) : kNarrowCodeWidth;
    ListDiscontinuedCodes(run, lines);
    Integer count = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      if (LineHasMarker(lines[i], "TABLE 5 CATEGORIES") || LineHasMarker(lines[i], "DISCONTIN")) break;
      if (IsCodeLine(lines[i], 4) && count < 32767) ++count;
    }
    run.CategoryLineCount = count;
  }
  g.SavedIndexMonth = g.IndexMonth();
  g.SavedPriorIndexMonth = g.PriorYearIndexMonth();
  run.SavedIndexYear = g.IndexYear;
  if (!SelectIndexFiles(run)) return false;

  if (g.CpiInUse == 1) {
    g.FirstCategoryRow = 101;
    g.CategoryRowIndex = 400;
    g.IpicPoolCount = g.NewCpiSeries == 1 ? 12 : 11;
  }
  if (g.PpiInUse == 1) {
    g.FirstCategoryRow = 1;
    g.CategoryRowIndex = run.CategoryLineCount;
    g.IpicPoolCount = 15;
  }
  run.FirstRunPool = 1;
  if (g.PoolCount > g.IpicPoolCount) g.IpicPoolCount = g.PoolCount;
  // A history that could not be looked for counts as present, as the index block takes it.
  if (g.PoolCount > 0 && FileMayExist(g.DiskDriveDefault + "bhist.dat")) {
    g.IpicPoolCount = g.PoolCount;
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (!g.PoolName(p).empty()) {
        run.FirstRunPool = p;
        break;
      }
    }
  }
  // The per-pool settings tables reach every pool of the run (up to the program's 150).
  if (g.IpicPoolName.UBound() < g.IpicPoolCount) g.IpicPoolName.ReDimPreserve(g.IpicPoolCount);
  if (g.TenPercentPools.UBound() < g.IpicPoolCount) g.TenPercentPools.ReDimPreserve(g.IpicPoolCount);
  if (g.PpiInUse != 1) return true;
  return BuildPpiCodeTree(run);
}

bool BuildPpiCodeTree(IpicRunContext& run) {
  // The discontinued codes' current and prior values.
  const long discontinued = static_cast<long>(run.DiscontinuedCodes.size()) - 1;
  g.CategoryIndex.ReDim(g.CurrentYearSlot - 1, g.CurrentYearSlot, 0, discontinued);
  if (discontinued > 0) {
    run.CodeListMode = 1;
    g.IndexFileYear = Trim(CStr(run.CurrentSlot));
    g.IndexMonthLabel = IndexMonthLabelOf(g.IndexMonth(), g.IndexYear, 4);
    g.IndexTypeSlot = 2;
    if (!OpenIndexFile(run)) return false;
    g.IndexTypeSlot = 1;
    g.IndexFileYear = Trim(CStr(run.CurrentSlot - 1));
    g.IndexMonthLabel = IndexMonthLabelOf(g.PriorYearIndexMonth(), g.PriorIndexYear, 4);
    if (!OpenIndexFile(run)) return false;
    run.CodeListMode = 0;
  }

  // The tree: the category list's codes of the groups on the sheet.
  std::vector<String> tree(1);
  std::vector<Integer> levels(1, 0);
  if (g.PpiCodesFound == 1) {
    std::vector<String> lines;
    if (!ReadCategoryList(run, lines)) return false;
    g.CodeWidth = lines.size() >= 2 ? CodeWidthOfHeader(lines[1]) : kNarrowCodeWidth;
    std::unordered_map<String, std::size_t> discontinuedAt;
    for (long k = discontinued; k >= 1; --k) {
      discontinuedAt[run.DiscontinuedCodes[static_cast<std::size_t>(k)]] = static_cast<std::size_t>(k);
    }
    bool groupAbsent = false;
    for (Integer gr = 1; gr <= kPpiGroupCount; ++gr) groupAbsent = groupAbsent || g.PpiGroupPresent(gr) == 0;
    Double previous = 0;
    bool wanted = false;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const String& line = lines[i];
      if (LineHasMarker(line, "TABLE 5 CATEGORIES") || LineHasMarker(line, "DISCONTIN")) break;
      const Double group = CellNumber(Left(line, 2));
      if (!(group == previous && wanted)) {
        wanted = false;
        if (group == 0) {
          wanted = groupAbsent;
        } else if (group >= 1 && group <= kPpiGroupCount && group == static_cast<Integer>(group)) {
          wanted = g.PpiGroupPresent(static_cast<long>(group)) == group;
        }
      }
      previous = static_cast<Double>(CInt(std::clamp<Double>(group, -32768, 32767)));
      const String code = UCase(Trim(Left(line, g.CodeWidth)));
      auto d = discontinuedAt.find(code);
      if (d != discontinuedAt.end()) {
        const std::size_t r = d->second;
        wanted = run.DiscontinuedUsed[r] == 1 ||
                 (g.CategoryIndex(2, static_cast<long>(r)) > 0 && g.CategoryIndex(1, static_cast<long>(r)) > 0);
      }
      if (!wanted) continue;
      Host().Pump();
      tree.push_back(code);
      const Integer length = static_cast<Integer>(code.size());
      levels.push_back(length >= 2 ? (length > 5 ? length - 3 : length - 2) : 0);
    }
  }
  run.DiscontinuedCodes.clear();
  run.DiscontinuedUsed.clear();
  g.CategoryIndex = BArray2<Single>();

  // Which tree codes the sheet lists.
  const std::size_t n = tree.size();
  std::vector<char> onSheet(n, 0);
  std::unordered_map<String, std::vector<std::size_t>> sheetAt;
  const std::vector<String>& sheet = run.SheetPpiCodes;
  const std::vector<Double>& amounts = run.SheetPpiAmounts;
  for (std::size_t j = 0; j < sheet.size(); ++j) sheetAt[Trim(sheet[j])].push_back(j);
  for (std::size_t i = 1; i < n; ++i) {
    Host().Pump();
    auto at = sheetAt.find(tree[i]);
    if (at == sheetAt.end()) continue;
    for (std::size_t j : at->second) {
      const Double amount = amounts[j];
      if (amount == 0) continue;
      onSheet[i] = 1;
      if (amount >= -2 && amount <= 1) break;
      const String group = Left(tree[i], 2);
      const String code = Trim(sheet[j]);
      for (std::size_t m = j + 1; m < sheet.size(); ++m) {
        if (Left(sheet[m], 2) != group) break;
        if (amounts[m] == -2 && InStr(Trim(sheet[m]), code) > 0) {
          onSheet[i] = 0;
          break;
        }
      }
    }
  }

  // The codes the run needs.
  run.PpiCodeList.assign(n, String());
  const auto open = [&](std::size_t i) { return CellNumber(run.PpiCodeList[i]) == 0; };
  for (std::size_t i = 1; i < n; ++i) {
    Host().Pump();
    const String& code = tree[i];
    if (code.empty()) continue;
    const Integer level = levels[i];
    const auto ancestorWalk = [&] {
      for (std::size_t p = i - 1; p >= 1 && open(i); --p) {
        if (onSheet[p] == 1 && InStr(code, tree[p]) > 0) run.PpiCodeList[i] = code;
        if (levels[p] == 0) break;
      }
    };
    if (level >= 0 && level <= 2) {
      run.PpiCodeList[i] = code;
    } else if (level >= 3 && level <= 8) {
      if (onSheet[i] == 1) {
        run.PpiCodeList[i] = code;
        continue;
      }
      ancestorWalk();
      for (std::size_t p = i + 1; p < n && open(i) && levels[p] > level; ++p) {
        if (onSheet[p] == 1 && InStr(tree[p], code) > 0) run.PpiCodeList[i] = code;
      }
      for (std::size_t p = i + 1; p < n && open(i) && levels[p] >= level; ++p) {
        if (onSheet[p] == 1) run.PpiCodeList[i] = code;
      }
      for (std::size_t p = i - 1; p >= 1 && open(i) && levels[p] >= level; --p) {
        if (onSheet[p] == 1) run.PpiCodeList[i] = code;
      }
    } else if (level == 9) {
      if (onSheet[i] == 1) {
        run.PpiCodeList[i] = code;
        continue;
      }
      ancestorWalk();
      for (std::size_t p = i - 1; p >= 1 && open(i) && levels[p] == 9; --p) {
        if (onSheet[p] == 1) run.PpiCodeList[i] = code;
      }
      for (std::size_t p = i + 1; p < n && open(i) && levels[p] == 9; ++p) {
        if (onSheet[p] == 1) run.PpiCodeList[i] = code;
      }
    }
  }
  Integer count = 0;
  for (std::size_t i = 1; i < n; ++i) {
    if (CellNumber(run.PpiCodeList[i]) > 0 && count < 32767) ++count;
  }
  run.PpiCodeCount = count;
  run.SheetPpiCodes.clear();
  run.SheetPpiAmounts.clear();
  return true;
}

}  // namespace tw
