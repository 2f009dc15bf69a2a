// Reading the monthly BLS index files into the run's index tables: the file's name and
// place (OpenIndexFile), the values of a plain code list (ReadCodeListIndexes) and of every
// category row (ReadIndexRecords) with their missing-index flags and marks, the damaged
// pre-2000 PPI warning and the recoded PPI categories.
//
// Each call reads the whole file through the one parser of the layout (BlsIndexFile) and
// keeps nothing open. A code is looked up wherever it stands in the file, so a file whose
// lines are out of order gives the same values as a sorted one.
#include <unordered_map>
#include <unordered_set>

#include "core/files/bls_folders.h"
#include "core/helpers/number_helpers.h"
#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/index_file_names.h"
#include "ipic/driver/ipic_run_internal.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/index_files.h"
#include "platform/basic/convert.h"
#include "platform/basic/dialogs.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"

namespace tw {

namespace {

// The number of a text's leading digits (the lenient parse keeps the digits).
Integer YearOfLabel(const String& label) {
  const Double year = ParseNumber(Right(label, 4));
  return year > 0 && year < 10000 ? static_cast<Integer>(year) : 0;
}

// The year slot of the call: the number in IndexFileYear.
long SlotOfCall() { return static_cast<long>(CellNumber(g.IndexFileYear)); }

bool CurrentYearCall(const IpicRunContext& run) { return SlotOfCall() == run.CurrentSlot; }

// The month-missing flag of this call.
Integer& MonthMissingFlag(const IpicRunContext& run) {
  const bool current = CurrentYearCall(run);
  if (run.InflatorPass == 1) return current ? g.InflatorCurrentMonthMissing : g.InflatorPriorMonthMissing;
  return current ? g.CurrentMonthMissing : g.PriorMonthMissing;
}

// PPI runs read only the lines of the two-digit groups on the input sheet.
bool GroupOnSheet(const String& line) {
  const Double group = CellNumber(Left(LTrim(line), 2));
  if (!(group >= 1 && group <= kPpiGroupCount)) return false;
  return g.PpiGroupPresent(static_cast<long>(group)) != 0;
}

// A PPI run reads PPI files (the PPI flags win over the CPI flag).
bool PpiRun() { return IndexFileExtension(g.CpiInUse, g.PpiInUse, g.PpiCodesFound) == ".ppi"; }

// One code's value in the file as this run reads it: the CPI series' section, the PPI
// group filter. False when no line of the file gives the code a value.
struct FileLookup {
  const BlsIndexFile& file;
  String label;
  bool newSeriesOnly = false;
  std::unordered_set<String> newSeriesCodes;

  FileLookup(const BlsIndexFile& f, const String& l) : file(f), label(l) {
    if (!PpiRun() && g.NewCpiSeries != 0) {
      newSeriesOnly = true;
      if (file.HasNewSeries()) {
        for (String& c : file.Codes(CpiSeries::New)) newSeriesCodes.insert(std::move(c));
      }
    }
  }

  bool Find(const String& code, BlsIndexValue& out) const {
    const String key = UCase(RTrim(code));
    if (key.empty()) return false;
    if (newSeriesOnly && newSeriesCodes.count(key) == 0) return false;
    out = file.Read(key, label, newSeriesOnly ? CpiSeries::New : CpiSeries::Old);
    if (!out.found) return false;
    return !PpiRun() || GroupOnSheet(out.line);
  }
};

// The first position of each code (trailing blanks removed) in a list, positions from..to.
template <typename Text>
std::unordered_map<String, long> FirstPositions(Text text, long from, long to) {
  std::unordered_map<String, long> at;
  for (long k = from; k <= to; ++k) {
    const String code = RTrim(text(k));
    if (!code.empty()) at.emplace(code, k);
  }
  return at;
}

// The warning of a damaged pre-2000 PPI line: the first in a run as a message, the rest in
// the problem log (a file can hold thousands of them).
void ReportDamagedLine(IpicRunContext& run, const String& line) {
  if (Len(line) >= 12) run.DamagedLineCode = Trim(Left(line, 12));
  const String text = "There is a problem with the " + run.DamagedLineCode + " PPI code for " + g.IndexMonthLabel +
                      " !" + kRunBreak + kRunBreak +
                      "PLEASE DO NOT USE ANY REPORTS CREATED, until you have contacted Tarnwick, Inc. at " +
                      ReadIndexDownloadSettings().telephone + " !!";
  ++run.DamagedLinesFound;
  if (run.DamagedLinesFound == 1) {
    Host().Message(text, vbOKOnly, "INDEX FILE CORRUPT!");
  } else {
    LogValue("INDEX FILE CORRUPT! (" + g.IndexFileName + ")", text);
  }
}

void ReadCodeListIndexes(IpicRunContext& run, const BlsIndexFile& file) {
  if (!file.ColumnOf(g.IndexMonthLabel)) {
    MonthMissingFlag(run) = 2;
    return;
  }
  const FileLookup lookup(file, g.IndexMonthLabel);
  const long slot = SlotOfCall();
  const auto& codes = run.DiscontinuedCodes;
  std::unordered_set<String> seen;
  for (std::size_t k = 1; k < codes.size(); ++k) {
    const String code = RTrim(codes[k]);
    if (code.empty() || !seen.insert(code).second) continue;
    BlsIndexValue v;
    if (!lookup.Find(code, v)) continue;
    if (g.CategoryIndex.InBounds(slot, static_cast<long>(k))) {
      g.CategoryIndex(slot, static_cast<long>(k)) = static_cast<Single>(v.value);
    }
    Host().Pump();
  }
}

// The recoded PPI categories' indexes of this month, from the old codes' lines.
void ReadRecodedIndexes(IpicRunContext& run, const FileLookup& lookup) {
  const long slot = SlotOfCall();
  const auto first = FirstPositions([](long k) { return g.RecodedCode(k); }, 1, run.LastRecodedEntry);
  for (const auto& [code, k] : first) {
    BlsIndexValue v;
    if (!lookup.Find(code, v) || v.value == 0) continue;
    if (slot == run.CurrentSlot) g.RecodedIndexCurrent(k) = static_cast<Single>(v.value);
    if (slot == run.CurrentSlot - 1) g.RecodedIndexPrior(k) = static_cast<Single>(v.value);
  }
}

Single RecodedIndexOfSlot(const IpicRunContext& run, long k) {
  return SlotOfCall() == run.CurrentSlot ? g.RecodedIndexCurrent(k) : g.RecodedIndexPrior(k);
}

// Rows the file left at 0 whose code is a recoded category's old or new code take the
// old code's index.
void FillRecodedRows(const IpicRunContext& run) {
  const long slot = SlotOfCall();
  std::unordered_map<String, long> first = FirstPositions([](long k) { return g.RecodedCode(k); }, 1, run.LastRecodedEntry);
  for (const auto& [code, k] : FirstPositions([](long k) { return g.RecodedNewCode(k); }, 1, run.LastRecodedEntry)) {
    auto it = first.find(code);
    if (it == first.end() || k < it->second) first[code] = k;
  }
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    if (g.CategoryIndex(slot, r) != 0) continue;
    auto it = first.find(Trim(g.CategoryCode(r)));
    if (it == first.end()) continue;
    const Single value = RecodedIndexOfSlot(run, it->second);
    if (value != 0) g.CategoryIndex(slot, r) = value;
  }
}

void ReadIndexRecords(IpicRunContext& run, const BlsIndexFile& file) {
  const bool ppi = PpiRun();
  const bool inflator = run.InflatorPass == 1;
  const bool recoded = ppi && !inflator;
  if (recoded && run.LastRecodedEntry == 0) {
    for (long k = g.RecodedCode.UBound(); k >= 1; --k) {
      if (!g.RecodedCode(k).empty()) {
        run.LastRecodedEntry = static_cast<Integer>(k);
        break;
      }
    }
  }
  const std::optional<std::size_t> column = file.ColumnOf(g.IndexMonthLabel);
  if (!column) {
    MonthMissingFlag(run) = 2;
    if (recoded && run.LastRecodedEntry > 0) FillRecodedRows(run);
    return;
  }
  const FileLookup lookup(file, g.IndexMonthLabel);
  if (recoded && run.LastRecodedEntry > 0) ReadRecodedIndexes(run, lookup);

  const long slot = SlotOfCall();
  const bool current = slot == run.CurrentSlot;
  const bool preTwoThousand = YearOfLabel(g.IndexMonthLabel) < 2000;
  const std::unordered_map<String, long> recodedNew =
      recoded && run.LastRecodedEntry > 0
          ? FirstPositions([](long k) { return Trim(g.RecodedNewCode(k)); }, 1, run.LastRecodedEntry)
          : std::unordered_map<String, long>();
  BArray2<Single>& index = inflator ? g.InflatorCategoryIndex : g.CategoryIndex;
  BArray2<Single>& raw = inflator ? run.InflatorRawCategoryIndex : run.RawCategoryIndex;
  BArray<String>& marks = inflator ? g.InflatorMissingIndexMarks : g.MissingIndexMarks;
  const long flagKind = inflator ? 4 : 1;

  std::unordered_set<String> taken;
  for (long r = g.FirstCategoryRow; r <= g.CategoryRowIndex; ++r) {
    Host().Pump();
    const String code = RTrim(g.CategoryCode(r));
    if (code.empty() || !taken.insert(UCase(code)).second) continue;
    BlsIndexValue v;
    if (!lookup.Find(code, v)) continue;
    const Single value = static_cast<Single>(v.value);
    if (!ppi) {
      index(slot, r) = value;
      continue;
    }
    raw(slot, r) = value;
    if (!inflator) {
      const String field = Mid(v.line, static_cast<Long>(*column) + 1, 1);
      if (value > 0 && preTwoThousand && field == " ") ReportDamagedLine(run, v.line);
      if (raw(slot, r) == 0 && run.LastRecodedEntry > 0) {
        auto it = recodedNew.find(Trim(code));
        if (it != recodedNew.end()) {
          const Single recodedValue = RecodedIndexOfSlot(run, it->second);
          if (recodedValue != 0) raw(slot, r) = recodedValue;
        }
      }
    }
    if (raw(slot, r) == 0) {
      Integer& flag = g.CategoryIndexFlags(flagKind, r);
      flag = current ? 1 : (flag == 1 ? 3 : 2);
    }
    if (raw(slot, r) > 0 && raw(slot, r) <= 2000) {
      index(slot, r) = raw(slot, r);
    } else {
      marks(r) += current ? "T" : "P";
    }
  }
  if (recoded && run.LastRecodedEntry > 0) FillRecodedRows(run);
}

}  // namespace

void IndexFilesPassedOver::Note(const FolderFileLook& look, const String& lookedFor) {
  if (look.passedOver.empty() || Any()) return;
  folder = look.passedOver;
  refusal = look.refusal;
  name = lookedFor;
}

void TellIndexFilesPassedOver(IpicRunContext& run, const IndexFilesPassedOver& passed, const String& taken) {
  if (!passed.Any() || taken.empty() || run.IndexFilesPassedOverTold) return;
  // A file of that folder itself is taken: no other folder's copy stands in for its own.
  const std::size_t cut = taken.find_last_of("\\/");
  if (cut != String::npos && SamePath(taken.substr(0, cut + 1), passed.folder)) return;
  run.IndexFilesPassedOverTold = true;
  String folder = NormalizeSeparators(passed.folder);
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const String whose = passed.folder == g.DiskDriveDefault ? "the company folder " + folder : folder;
  // The name first looked for there, and the name of the file taken: a file of that folder
  // by either name would have been taken before it.
  const String takenName = taken.substr(cut + 1);
  const String names = NamesEqualNoCase(takenName, passed.name) ? passed.name : passed.name + " or " + takenName;
  Host().Message("An index file of " + whose + " spelt in another case could not be looked for: " + passed.refusal +
                     "." + kRunBreak + kRunBreak + "This run takes " + NormalizeSeparators(taken) + " instead." +
                     kRunBreak + kRunBreak + "To have the file of " + folder + " taken, name it " + names +
                     ", spelt exactly so.",
                 vbOKOnly + vbExclamation, "INDEX FILE NOT LOOKED FOR");
}

bool OpenIndexFile(IpicRunContext& run) {
  if (run.OpenIndexFile) return run.OpenIndexFile(run);
  const String extension = IndexFileExtension(g.CpiInUse, g.PpiInUse, g.PpiCodesFound);
  const String indexType = g.IndexTypeSlot == 2 ? g.CurrentYearIndexType() : g.PriorYearIndexType();
  const Integer year = YearOfLabel(g.IndexMonthLabel);
  const String fourDigitName = FourDigitIndexFileName(year, indexType, extension);
  g.IndexFileName = fourDigitName;
  const std::vector<String> folders = BlsFolderSearchOrder();
  IndexFilesPassedOver passed;
  FolderFileLook look = LookInFolders(folders, fourDigitName);
  passed.Note(look, fourDigitName);
  String path = look.path;
  if (path.empty()) {
    const String twoDigitName = TwoDigitIndexFileName(year, extension);
    look = LookInFolders(folders, twoDigitName);
    passed.Note(look, twoDigitName);
    path = look.path;
    if (!path.empty()) g.IndexMonthLabel = Left(g.IndexMonthLabel, 3) + Right(g.IndexMonthLabel, 2);
  }
  if (path.empty()) {
    // A folder that could not be looked in may hold it spelt otherwise: the message says so.
    const String notLookedFor =
        passed.Any() ? kRunBreak + kRunBreak + "It may be in a folder that could not be searched: " + passed.refusal +
                           ". A file there is read when named " + fourDigitName + ", spelt exactly so."
                     : String();
    Host().Message("The " + fourDigitName + " index file cannot be found in " + BlsFolderSearchOrderText() + "." +
                       notLookedFor + kRunBreak + kRunBreak +
                       "Select OK to go to IPIC Menu." + kRunBreak + kRunBreak +
                       "Obtain this file from Tarnwick, Inc. & place file in proper directory.",
                   vbOKOnly, "MISSING INDEX FILE");
    return EndRun(run, IpicRunReferenceFileMissing);
  }
  TellIndexFilesPassedOver(run, passed, path);
  g.IndexFileName = path;
  const BlsIndexFile file = BlsIndexFile::Load(path);
  if (run.CodeListMode == 1) {
    ReadCodeListIndexes(run, file);
  } else {
    ReadIndexRecords(run, file);
  }
  return true;
}

}  // namespace tw
