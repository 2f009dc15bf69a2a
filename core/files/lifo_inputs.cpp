#include "core/files/lifo_inputs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "core/state/kept_inputs.h"
#include "core/state/kept_lines.h"
#include "core/state/layer_pricing.h"
#include "core/helpers/stored_index.h"
#include "core/files/company_setup.h"
#include "core/files/company_transaction.h"
#include "core/files/files_internal.h"
#include "platform/fs/held_folder.h"
#include "platform/fs/folder_lock.h"
#include "core/files/layer_history.h"
#include "core/files/outside_folder.h"
#include "core/helpers/inputs_fields.h"
#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/basic/strings.h"
#include "platform/fs/fs.h"
#include "platform/fs/path.h"

namespace tw {

using files_detail::Fail;
using files_detail::Trace;

namespace {

constexpr const char* kInputsTitle = "LIFO Inputs File";

std::function<void(const IndexesAsWritten&)>& FillHook() {
  static std::function<void(const IndexesAsWritten&)> hook;
  return hook;
}

bool Has(const String& text, const char* what) { return text.find(what) != String::npos; }
// A reason as a sentence: its full stop once, whether or not the reason ends with its own.
String Sentence(String text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}
String Num(long v) { return std::to_string(v); }

// Makes sure an input array has an element for every pool up to `poolCount`.
void EnsurePools(BArray<Double>& a, long poolCount) {
  if (a.UBound() < poolCount) a.ReDimPreserve(poolCount);
}

void EnsureInputArrays(long poolCount) {
  EnsurePools(g.InputFifo, poolCount);
  EnsurePools(g.InputCurrentIndex, poolCount);
  EnsurePools(g.InputLifoCostComplement, poolCount);
  EnsurePools(g.InputFifoCostComplement, poolCount);
  EnsurePools(g.InputLayerPricingIndex, poolCount);
}

// Appends `text` so that it starts at `column`, or one blank after the text before it
// when that already reaches the column.
void PlaceAt(String& line, size_t column, const String& text) {
  if (line.size() + 1 < column) {
    line.append(column - 1 - line.size(), ' ');
  } else if (!line.empty() && line.back() != ' ') {
    line += ' ';
  }
  line += text;
}

// The layer pricing index has its column for the methods that price a new layer with it:
// the dual index method and custom layer prices (which take it when no Screen 21 figures
// price the layer), so that the index entered for the period survives a save and a load.
bool WritesLayerPricingIndex() {
  return g.LayerPricingMethod == DualIndex || g.LayerPricingMethod == DualCustom;
}

bool PoolIsWritten(long p) {
  if (!Trim(g.PoolName(p)).empty()) return true;
  return g.AutoPoolNumbers() == 1 && g.IpicPoolName.InBounds(p) && !Trim(g.IpicPoolName(p)).empty();
}

// The refusal of a stored name `name` from which no inputs file can be formed.
void FailNoInputsFileName(FileResult& result, const String& name) {
  result.file = name;
  Fail(result, "The LIFO inputs file was not written: no file name was given (\"" + name + "\").", kInputsTitle);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Where the file is

String LifoInputsPath(const String& stored, String* refusal, bool forWrite) {
  if (refusal) refusal->clear();
  if (Trim(stored).empty()) return String();
  try {
    return CompanyFileOfStoredName(Trim(stored), g.DiskDriveDefault, forWrite);
  } catch (const std::exception& e) {
    if (refusal) *refusal = files_detail::ErrorDescription(e);
    return String();
  }
}

String StoredInputsFileName(const String& path) { return files_detail::StoredNameInCompany(path); }

bool LifoInputsFileExists(const String& stored) {
  const String path = LifoInputsPath(stored);
  try {
    // One that cannot be looked for is read, and its reader says why.
    return !path.empty() && FileMayExist(path);
  } catch (const std::exception&) {
    return false;
  }
}

bool LifoInputsFileThereAsNamed(const String& stored) {
  const String path = LifoInputsPath(stored, nullptr, true);
  try {
    return !path.empty() && FileMayExist(path);
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

// Whether a file is at `path`, or may be (a folder on its way cannot be listed).
bool MayBeThere(const String& path) {
  try {
    return !path.empty() && FileMayExist(path);
  } catch (const std::exception&) {
    return false;
  }
}

// InputsFileReadInPlaceOf of the file a read takes (`read`) and the one the name puts where
// it is (`named`), whether that one is there given (`namedThere`). The same path read and
// named has no stand-in, and nothing is looked for.
String StandInOf(const String& read, const String& named, bool namedThere) {
  if (read.empty() || read == named || namedThere || !MayBeThere(read)) return String();
  return SamePath(read, named) ? String() : read;
}

// The path a write takes for `stored` (LifoInputsPath for a write) when a read of it takes
// `read`: the same path, without its links looked at again, where the name is the company
// folder's bare name or an absolute path that reads as it is stored (a read takes another
// path only in place of a missing one, ResolveStoredPath).
String NamedPathOfRead(const String& stored, const String& read) {
  const String name = Trim(stored);
  if (!read.empty() && (IsBareStoredName(name) || (IsAbsoluteStoredPath(name) && read == name))) return read;
  return LifoInputsPath(stored, nullptr, true);
}

}  // namespace

String InputsFileReadInPlaceOf(const String& stored) {
  const String read = LifoInputsPath(stored);
  if (read.empty()) return String();
  const String named = NamedPathOfRead(stored, read);
  return read == named ? String() : StandInOf(read, named, MayBeThere(named));
}

String StandInNotTakenText(const String& instead) {
  return "the company folder holds " + instead + " under the same name, which is not taken in its place";
}

namespace {
// What the folder of the inputs file at `path` holds when more than one of its entries has
// the file's name but for letter case ("The folder ... holds more than one file named
// inputs12_31_2016.prn, the name spelt in other letter case: INPUTS12_31_2016.PRN,
// inputs12_31_2016.prn."), "" when at most one does or the folder cannot be listed. A program
// that looks names up regardless of case may take either, so such a file is neither read as
// the current inputs file nor saved, as a second setup file is not (SetupFileSpellingsText).
// Given `names`, the entries of the file's folder (or those of them spelt as its name but for
// letter case), as a read lists them in the folder it holds.
String InputsFileSpellingsText(const String& path, const std::vector<String>& names) {
  return files_detail::SpellingsText("folder " + ParentPath(path), "file named " + BaseName(path), names,
                                     BaseName(path));
}

// The same, the folder looked at here (the look of a save before it writes), as a read looks
// in the folder it holds (HeldFolder::SpellingsOf).
String InputsFileSpellingsText(const String& path) {
  const String name = BaseName(path);
  const String folder = ParentPath(path);
  if (name.empty() || folder.empty()) return String();
  HeldFolder held;
  // No folder there, or one that cannot be opened or listed: the read or write says why.
  if (held.OpenNamed(folder) != HeldFolder::Reach::kOpened) return String();
  return InputsFileSpellingsText(path, held.SpellingsOf(name));
}

// What a read or a save says after InputsFileSpellingsText's `both`.
String KeepOneSpelling(const String& both) {
  return both + " Another program may take another of them: keep the one that holds the period's inputs and "
                "remove or rename the others";
}

// The words of a read of the company's own file `own` in place of the one the company setup
// names at `copied`, a whole path another copy of the company wrote (StoredInputsNameAsRead).
String ReadInPlaceOfCopiedText(const String& copied, const String& own) {
  const String readHere = "the company folder was moved or copied from there, so its own file of that name, " + own +
                          ", is read in its place.";
  if (!LifoInputsFileThereAsNamed(copied))
    return "The LIFO inputs file " + copied + " is not where the company setup names it: " + readHere;
  return "The LIFO inputs file " + copied + " is not this company's: the company setup was written in another "
         "folder, by another copy of the company, and " + readHere;
}
}  // namespace

InputsFileOfRead InputsFileForRead(const String& stored) {
  InputsFileOfRead of;
  String refusal;
  const String path = LifoInputsPath(stored, &refusal);
  // Read by the rule its save is written by: nothing through a link the save refuses (and
  // then read in the folder that rule opens, ReadCompanyFileInItsFolder).
  if (refusal.empty() && !path.empty()) refusal = OutsideFolderRefusal(g.DiskDriveDefault, path);
  const String named = refusal.empty() ? NamedPathOfRead(stored, path) : String();
  const bool namedThere = MayBeThere(named);
  // A file the read takes where the name puts it is read in the folder remembered for it or
  // not at all (ReadCompanyFileInItsFolder looks, FolderNoLongerItError); a bare name's folder
  // is the company folder, which the company's own stamp guards. Any other is looked at here.
  const bool readLooks = namedThere && named == path;
  if (refusal.empty() && !named.empty() && !readLooks && !IsBareStoredName(Trim(stored)))
    refusal = FolderOfCompanyFileNoLongerIt(g.DiskDriveDefault, named);
  if (!refusal.empty()) {
    of.refusal = refusal;
    return of;
  }
  of.path = path;
  // (Its name in two spellings is refused by the read, which lists the folder it holds for it.)
  // A whole path another copy of the company wrote into the setup: this company's own file.
  if (const String& copied = CurrentInputsFileOfAnotherCopy();
      !copied.empty() && !path.empty() && Trim(stored) == BaseName(copied)) {
    of.told = ReadInPlaceOfCopiedText(copied, path);
    of.there = MayBeThere(path);
    return of;
  }
  const String instead = StandInOf(path, named, namedThere);
  if (instead.empty()) {
    of.there = path == named ? namedThere : MayBeThere(path);
    return of;
  }
  of.there = true;
  // The folder the name puts the file in is there (or cannot be looked for), or is known as
  // the folder of a file the company keeps outside its own, or the setup was written in the
  // company folder: the file is gone from it, and the company's file of that name holds
  // other inputs.
  const String folder = named.empty() ? String() : ParentPath(named);
  const bool outside = !folder.empty() && (SetupWrittenInCompanyFolder() || !ResolveExistingPath(folder).empty() ||
                                           !LookupRefusal(folder).empty() ||
                                           FolderOfCompanyFileRemembered(g.DiskDriveDefault, named));
  if (outside) {
    of.path.clear();
    of.refusal = "it does not exist, and " + StandInNotTakenText(instead);
    return of;
  }
  of.told = "The LIFO inputs file " + Trim(stored) + " is not where the company setup names it: the company folder "
            "was moved or copied from there, so its own file of that name, " + instead + ", is read in its place.";
  return of;
}

bool CurrentInputsFileExists() { return LifoInputsFileExists(g.CurrentInputsFile); }

bool NextPeriodInputsFileSaved() {
  return CurrentInputsFileExists() && ClosedPeriodOfInputsFile(g.CurrentInputsFile) == 0;
}

// ---------------------------------------------------------------------------------------
// Pictures

String FormatLifoFifo(Double value) { return Format(value, "#,###.###"); }
String FormatLifoIndex(Double value) { return Format(value, kInputsFileIndexPicture); }
String FormatLifoRatio(Double value) { return Format(value, kInputsFileRatioPicture); }
String FormatLifoDollars(Double value) { return Format(value, "#,##0"); }

void SetScreen3FillHook(std::function<void(const IndexesAsWritten&)> hook) { FillHook() = std::move(hook); }

namespace {

// The rule of IndexAsSaved over one pool's FIFO and index as read.
Double IndexKeptBySave(long p, Double fifo, Double read, const IndexesAsWritten& asWritten) {
  const auto written = asWritten.find(p);
  if (fifo != 0 || written == asWritten.end() || written->second == 0) return read;
  return written->second;
}

}  // namespace

Double IndexAsSaved(Integer p, const IndexesAsWritten& asWritten) {
  return IndexKeptBySave(p, g.InputFifo(p), g.InputCurrentIndex(p), asWritten);
}

std::vector<LineOfPoolNotNamed> LinesOfPoolsNotNamed() {
  std::vector<LineOfPoolNotNamed> lines;
  for (const auto& [p, kept] : InputLinesOfPoolsNotNamed())
    if (p > g.PoolCount || Trim(g.PoolName.Get(p)).empty()) lines.emplace_back(p, kept.fifo);
  return lines;
}

String PoolsOfLinesNotNamed(const std::vector<LineOfPoolNotNamed>& lines) {
  String text = lines.size() == 1 ? "pool " : "pools ";
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += k + 1 == lines.size() ? " and " : ", ";
    text += Num(lines[k].first) + " (FIFO " + Format(lines[k].second, "#,##0") + ")";
  }
  return text;
}

String LinesLeftOutNote(const std::vector<LineOfPoolNotNamed>& lines) {
  if (lines.empty()) return String();
  const bool one = lines.size() == 1;
  return "The LIFO inputs file " + Trim(g.CurrentInputsFile) + " of " + Trim(g.CompanyName) + " has " +
         (one ? "a line" : "lines") + " for " + PoolsOfLinesNotNamed(lines) + ", which " + (one ? "is" : "are") +
         " not in the company setup: " + (one ? "it is" : "they are") +
         " left out of the projection of the period under way.";
}

// ---------------------------------------------------------------------------------------
// Writer

String LifoInputsFieldList() {
  String text = "Data fields included in file:Pool number";
  text += g.RetailOrCost == RetailMethod ? ",Retail FIFO" : ",FIFO";
  text += ",Current index";
  if (WritesLayerPricingIndex()) text += ",Layer pricing current index";
  if (g.RetailOrCost == RetailMethod) text += ",LIFO Cost Complement,Cost FIFO";
  return text;
}

namespace {

// The line of pool p as the writer writes it, from that pool's values.
String PoolLineOf(long p, Double fifo, Double index, Double layerIndex, Double lifoComplement, Double fifoComplement) {
  const bool retail = g.RetailOrCost == RetailMethod;
  const bool dual = WritesLayerPricingIndex();
  String line = Num(p);
  PlaceAt(line, 5, FormatLifoFifo(fifo));
  PlaceAt(line, 24, FormatLifoIndex(index));
  size_t column = 36;
  if (dual) {
    PlaceAt(line, column, FormatLifoRatio(layerIndex));
    column += 12;
  }
  if (retail) {
    PlaceAt(line, column, FormatLifoRatio(lifoComplement));
    column += 12;
    PlaceAt(line, column, FormatLifoDollars(CostFifoInWholeDollars(fifoComplement * fifo)));
  }
  size_t end = retail ? (dual ? 75 : 63) : (dual ? 48 : 36);
  if (line.size() + 1 < end) line.append(end - 1 - line.size(), ' ');
  return line;
}

}  // namespace

String LifoInputsPoolLine(int p) {
  return PoolLineOf(p, g.InputFifo(p), g.InputCurrentIndex(p), g.InputLayerPricingIndex(p),
                    g.InputLifoCostComplement(p), g.InputFifoCostComplement(p));
}

namespace {

// The writer: every pool with a name (or, with automatic pooling, a name the run gave it) gets
// its line, except the pools of `poolsWithoutLine`; with `keepLinesNotNamed`, a pool without
// one gets the line the last read kept for it (LinesOfPoolsNotNamed).
FileResult WriteInputsFileLines(const std::vector<Integer>& poolsWithoutLine, bool keepLinesNotNamed,
                                bool oneSpellingOnly = true) {
  FileResult result;
  String refusal;
  const String path = LifoInputsPath(g.CurrentInputsFile, &refusal, true);
  // A save of the period's inputs writes no file its folder holds under two spellings: either
  // may be the one another program reads.
  if (refusal.empty() && !path.empty() && oneSpellingOnly) {
    if (const String both = InputsFileSpellingsText(path); !both.empty())
      refusal = KeepOneSpelling(both) + ", then save again. Every file keeps its previous contents";
  }
  if (!refusal.empty()) {
    result.file = g.CurrentInputsFile;
    Fail(result, "The LIFO inputs file " + g.CurrentInputsFile + " was not written: " + refusal + ".", kInputsTitle);
    return result;
  }
  if (path.empty()) {
    FailNoInputsFileName(result, g.CurrentInputsFile);
    return result;
  }
  result.file = path;
  if (files_detail::RefuseLineBreak(result, "LIFO inputs file", "the LIFO inputs file", path, kInputsTitle))
    return result;
  try {
    EnsureInputArrays(g.PoolCount);
    std::string out;
    auto line = [&out](const String& text) {
      out += text;
      out += "\r\n";
    };
    // A file of the company folder is named by its bare name, as the setup file names it: a
    // copied or moved folder's file names no other folder.
    line("File named " + StoredInputsFileName(g.CurrentInputsFile) +
         " containing LIFO input data for Tarnwick for Windows for " + g.CompanyName);
    line("");
    line(LifoInputsFieldList());
    line("");
    if (g.AutoPoolNumbers() == 1 && g.IpicPoolName.UBound() < kMaxPools) g.IpicPoolName.ReDimPreserve(kMaxPools);
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      g.CurrentPool = p;
      if (PoolIsWritten(p)) {
        if (std::find(poolsWithoutLine.begin(), poolsWithoutLine.end(), p) == poolsWithoutLine.end())
          line(LifoInputsPoolLine(p));
      } else if (keepLinesNotNamed) {
        const auto kept = InputLinesOfPoolsNotNamed().find(p);
        if (kept != InputLinesOfPoolsNotNamed().end()) line(kept->second.line);
      }
    }
    // After them the kept lines of pools above the company's count, in pool order.
    if (keepLinesNotNamed) {
      for (const auto& [p, kept] : InputLinesOfPoolsNotNamed())
        if (p > g.PoolCount) line(kept.line);
    }
    if (g.RetailOrCost == RetailMethod && g.CostFifoConstant == 0) {
      line("");
      line(kFifoConstantTrailer);
    }
    // The company's lock, also for an inputs file kept in another folder.
    const auto lock = LockCompanyForWrite(g.DiskDriveDefault);
    // An inputs file kept in another folder is written as a change of the company, which
    // its next opening finishes if the program is killed meanwhile; a read-only file is
    // made writable first, in the folder held.
    WriteCompanyFileAsChange(g.DiskDriveDefault, path, out);
  } catch (const CompanyBusyError& e) {
    Fail(result, String(e.what()) + " The LIFO inputs file " + path + " was not written.", kInputsTitle);
  } catch (const std::exception& e) {
    Fail(result,
         "The LIFO inputs file " + path + " could not be written: " + files_detail::ErrorDescription(e) +
             ". The file keeps its previous contents.",
         kInputsTitle);
  }
  return result;
}

// `stored` with its file name spelt as `entry`, the folder's entry of that name but for
// letter case; `stored` as it is for any other entry.
String RespeltAsEntry(const String& stored, const String& entry) {
  const String name = BaseName(stored);
  if (entry.empty() || name == entry || !NamesEqualNoCase(name, entry) || !stored.ends_with(name)) return stored;
  return stored.substr(0, stored.size() - name.size()) + entry;
}

// The name the setup keeps for the inputs file given as `given` and written at `written`
// (LifoInputsPath for a write: the entry standing there but for letter case, as its folder
// spells it): `given` as StoredInputsFileName keeps it, its file name spelt as the entry.
String StoredNameOfEntry(const String& given, const String& written) {
  return RespeltAsEntry(StoredInputsFileName(given), BaseName(written));
}

}  // namespace

String InputsFileNameAsSpelt(const String& stored) {
  const String name = Trim(stored);
  return RespeltAsEntry(name, BaseName(LifoInputsPath(name, nullptr, true)));
}

InputsFileOfWrite InputsFileForWrite(const String& given) {
  InputsFileOfWrite of;
  of.name = given;
  const String path = LifoInputsPath(given, &of.refusal, true);
  if (!of.refusal.empty() || path.empty()) return of;
  if (const String both = InputsFileSpellingsText(path); !both.empty()) {
    of.refusal = KeepOneSpelling(both);
    of.twoSpellings = true;
    return of;
  }
  of.path = path;
  of.name = StoredNameOfEntry(given, path);
  return of;
}

FileResult WriteLifoInputsFile() { return WriteInputsFileLines({}, true); }

FileResult SaveLifoInputsFileAndSetup(const String& path, Integer inputsPoolCount,
                                      const std::vector<String>& alsoProtect,
                                      const std::function<FileResult()>& alsoWrite,
                                      const std::vector<Integer>& poolsWithoutLine) {
  const String previous = g.CurrentInputsFile;
  FileResult result;
  result.file = path;
  try {
    CompanyTransaction tx;
    const InputsFileOfWrite file = InputsFileForWrite(path);
    const String& resolved = file.path;
    if (!file.refusal.empty()) {
      Fail(result, "The LIFO inputs file " + path + " and the company setup file were not saved: " + file.refusal +
                       (file.twoSpellings ? ", then save again" : "") + ". Both keep their previous contents.",
           kInputsTitle);
      return result;
    }
    if (resolved.empty()) {
      // No file can be formed from the name: nothing is saved.
      FailNoInputsFileName(result, path);
      return result;
    }
    if (!alsoProtect.empty()) tx.Protect(alsoProtect);
    tx.Protect(files_detail::CompanyFilePath(kCompanySetupFileName));
    tx.OnRollback([previous] { g.CurrentInputsFile = previous; });
    if (alsoWrite) {
      const FileResult also = alsoWrite();
      if (!also.ok) return also;  // the transaction puts every file back
    }
    // Named as the folder spells the file the save writes (the entry standing at the name but
    // for letter case), so that the setup names that file, not a name another file may take.
    g.CurrentInputsFile = file.name;
    // The setup file first, naming the inputs file, and only then is the inputs file
    // protected and written (through AtomicWriteCompanyFile, which records what is written
    // of a file of another folder for the recovery of a killed save).
    FileResult written = WriteCompanySetup();
    if (!written.ok) return written;  // the transaction puts the files and the name back
    tx.Protect(resolved);
    const Integer companyPools = g.PoolCount;
    if (inputsPoolCount > companyPools) g.PoolCount = inputsPoolCount;
    try {
      // Its spellings were looked at under this transaction's lock (InputsFileForWrite).
      written = WriteInputsFileLines(poolsWithoutLine, true, false);
    } catch (...) {
      g.PoolCount = companyPools;
      throw;
    }
    g.PoolCount = companyPools;
    if (!written.ok) return written;  // the transaction puts both files and the name back
    tx.Commit();
    g.CurrentInputsFileInSetup = g.CurrentInputsFile;
    return written;
  } catch (const CompanyBusyError& e) {
    Fail(result, String(e.what()) + " The LIFO inputs file " + path + " was not saved.", kInputsTitle);
  } catch (const std::exception& e) {
    Fail(result,
         "The LIFO inputs file " + path + " and the company setup file could not be saved: " +
             files_detail::ErrorDescription(e) + ". Both keep their previous contents.",
         kInputsTitle);
  }
  g.CurrentInputsFile = previous;
  return result;
}

// ---------------------------------------------------------------------------------------
// Name of the last closed period's file and its rebuild

String LifoInputsFileNameForLabel(const String& folder, const String& label) {
  const String& L = label;
  auto slash = L.find('/');
  if (slash == String::npos) return folder + "act" + Trim(Right(L, 4)) + ".prn";
  String month = CStr(static_cast<long long>(std::llround(ParseNumber(Left(L, 2)))));
  String year = Right(L, 2);
  if (slash + 1 < L.size()) {
    String after = L.substr(slash + 1);
    if (after.find('/') != String::npos) {
      double day = ParseNumber(Left(after, 2));
      if (day == 1 || day == 2 || day == 3) {
        if (month != "1") {
          month = CStr(static_cast<long long>(std::llround(Val(month))) - 1);
        } else {
          month = "12";
          year = year == "00" ? String("99") : Format(static_cast<long>(Val(year)) - 1, "00");
        }
      }
    }
  }
  return folder + "act" + month + "_" + year + ".prn";
}

String PeriodInputsFileName(const String& folder, const String& label) {
  String name;
  for (char c : Trim(label)) name += (c >= '0' && c <= '9') ? c : '_';
  return folder + "inputs" + name + ".prn";
}

bool SameInputsFile(const String& a, const String& b) {
  return SamePath(LifoInputsPath(a, nullptr, true), LifoInputsPath(b, nullptr, true));
}

namespace {
bool NamesInputsFileOfLabel(const String& name, const String& label) {
  if (Trim(label).empty()) return false;
  return NamesEqualNoCase(name, LifoInputsFileNameForLabel(String(), label)) ||
         NamesEqualNoCase(name, PeriodInputsFileName(String(), label));
}
}  // namespace

Integer ClosedPeriodOfInputsFile(const String& path) {
  const String name = Trim(BaseName(path));
  if (name.empty()) return 0;
  for (Integer k = g.PeriodsClosed; k >= 1; --k) {
    if (NamesInputsFileOfLabel(name, g.PeriodName.Get(k))) return k;
  }
  return 0;
}

bool NamesInputsFileOfPeriod(const String& path, Integer k) {
  const String name = Trim(BaseName(path));
  return !name.empty() && NamesInputsFileOfLabel(name, g.PeriodName.Get(k));
}

String InputsReplaceQuestion(const String& path) {
  // The file the save writes: the one where the name puts it, whatever the company folder
  // holds under the same name.
  if (!LifoInputsFileThereAsNamed(path)) return String();
  // A name its folder holds in two spellings is refused by the save, whatever the answer:
  // refused once, without a question first.
  if (InputsFileForWrite(path).twoSpellings) return String();
  const Integer closed = ClosedPeriodOfInputsFile(path);
  // The current inputs file is saved as asked, unless it is an archive.
  if (closed == 0 && SameInputsFile(path, g.CurrentInputsFile)) return String();
  constexpr const char* kParagraph = "\r\n\r\n";
  String text = "The LIFO inputs file " + InputsFileNameAsSpelt(path) + " already exists.";
  const String underWay = g.PeriodName.Get(g.PeriodsClosed + 1);
  if (closed != 0) {
    text += String(kParagraph) + "It holds the inputs of the closed period " + g.PeriodName.Get(closed) +
            ": replacing it writes the " + underWay + " inputs over that archive.";
  } else {
    // Another file of the company: often the one an earlier period was closed from, under a
    // name used again (an IPIC data workbook kept from year to year). The current file is
    // named as the period under way's only when it is that period's, not a closed period's
    // archive the company still names.
    // A file named as the period under way's own (its name looked at regardless of case) is
    // that period's file by name, though not the one the company names current.
    const String current = BaseName(InputsFileNameAsSpelt(g.CurrentInputsFile));
    const bool saved = NextPeriodInputsFileSaved();
    if (NamesInputsFileOfPeriod(path, g.PeriodsClosed + 1)) {
      text += String(kParagraph) + "It is named as the inputs file of the period under way, " + underWay +
              ", but the company setup " +
              (saved ? "names " + current + " as that period's inputs file" : String("names no inputs file saved for that period")) +
              ". Replacing it writes the " + underWay + " inputs over what it holds.";
    } else {
      text += String(kParagraph) + "It is not the inputs file of the period under way, " + underWay +
              (saved ? " (that is " + current + ")" : String(", for which no inputs file is saved yet")) +
              ": it may hold the inputs an earlier period was closed from. Replacing it writes the " + underWay +
              " inputs over it.";
    }
  }
  return text + kParagraph + "Do you want to replace it?";
}

namespace {
// An index of the history as the inputs file states indexes, to six decimals: the 1 a
// period was closed with is stored as a quotient of two Singles (0.9999997) and comes back
// as 1, so that closing the period again from these inputs gives its history again.
Double IndexOfHistory(Single v) { return IndexAsStated(v); }
}  // namespace

void ClearPoolInputs(Integer p) {
  g.InputFifo(p) = 0;
  g.InputCurrentIndex(p) = 0;
  g.InputLayerPricingIndex(p) = 0;
  g.InputLifoCostComplement(p) = 0;
  g.InputFifoCostComplement(p) = 0;
}

void SeedPoolInputsFromHistory(Integer p, long pc) {
  g.InputFifo(p) = g.CurrentYearCost(pc);
  // The index the period stores, as the close took it: a pool without FIFO (or without an
  // index stored) was closed at 1. A pool liquidated by its FIFO (below half a rounding unit,
  // or negative) was closed at the index it stores, which closes it so again and values a
  // FIFO typed over it later at that index; only a pool liquidated by the index -2 with its
  // FIFO kept (nothing left at base) is closed again by -2. A base layer at no LIFO cost (a
  // retail pool without LIFO inventory that keeps its inventory at base) is no liquidation.
  g.InputCurrentIndex(p) = CurrentIndexAsGiven(IndexOfHistory(g.CurrentYearIndex(pc)), g.CurrentYearCost(pc));
  if (PeriodLiquidatesPool(g.LifoInventory(pc), g.InventoryAtBase(pc)) &&
      PeriodLiquidatedKeepingFifo(g.CurrentYearCost(pc), g.InventoryAtBase(pc), g.RoundToThousands)) {
    g.InputCurrentIndex(p) = kLiquidatingIndex;
  }
  if (pc - 1 < 1 || !IsDualIndexPricing(g.LayerPricingMethod)) {
    g.InputLayerPricingIndex(p) = 1;
  } else if (g.InflatorIndex(pc) > 0 && g.CumulativeIndex(pc - 1) > 0) {
    // Through its text as the other indexes: the 1.0512 a period was closed with comes
    // back as 1.0512, not as the 1.0511999 the quotient of two stored Singles gives, so that
    // closing the period again from these inputs gives its history again. A liquidated
    // period (no LIFO inventory) was closed with its layer pricing index too: its inflator
    // index is the prior cumulative index times it.
    g.InputLayerPricingIndex(p) = StoredLayerPricingIndex(g.InflatorIndex(pc), g.CumulativeIndex(pc - 1));
  } else {
    g.InputLayerPricingIndex(p) = 1;
  }
  if (g.RetailOrCost == RetailMethod) {
    g.InputLifoCostComplement(p) = CostComplementAsStated(g.LifoCostComplement(pc));
    // A negative FIFO keeps its cost FIFO (negative too) through the ratio of the two.
    if (g.CurrentYearCost(pc) != 0) g.InputFifoCostComplement(p) = g.CostFifoInventory(pc) / g.CurrentYearCost(pc);
  }
}

// ---------------------------------------------------------------------------------------
// Reader

// The pool a pool line's pool number names: a whole number written in digits alone ("3",
// "12"), one of the company's pools 1 to `poolCount`; 0 for any other piece ("3.6", "-1",
// "$3", "7,105.", ".", "2187x", "0", or a pool the company lacks).
long PoolOfPoolNumber(const String& piece, long poolCount) {
  if (piece.empty()) return 0;
  long pool = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return 0;
    pool = pool * 10 + (c - '0');
    if (pool > poolCount) return 0;
  }
  return pool;
}

namespace {

enum class Role { kIgnored, kPoolNumber, kFifo, kCurrentIndex, kLayerPricingIndex, kLifoCostComplement,
                  kFifoCostComplement, kCostFifo };

constexpr int kMapPositions = 12;  // positions 0..11
constexpr int kMaxFieldNames = 20;
constexpr int kMaxLineValues = 11;

struct InputFailure {
  String reason;
};

struct Inputs {
  BArray<Double> fifo, index, lcc, fcc, lpi;
};

Role RoleOfName(const String& name, bool retail, Integer method, bool& matched) {
  Role role = Role::kIgnored;
  matched = false;
  auto set = [&](Role r) {
    role = r;
    matched = true;
  };
  if (Has(name, "POOL")) set(Role::kPoolNumber);
  if (Has(name, "RETAIL")) set(Role::kFifo);
  if (Has(name, "FIFO") && !retail) set(Role::kFifo);
  // A layer pricing index is read as such, and left out under a method that prices no layer
  // with it: never into the current index, whose column the list names apart.
  if (Has(name, "INDEX")) {
    if (!Has(name, "LAYER")) set(Role::kCurrentIndex);
    else set(IsDualIndexPricing(method) ? Role::kLayerPricingIndex : Role::kIgnored);
  }
  if (Has(name, "LIFO") && Has(name, "COMP")) set(Role::kLifoCostComplement);
  if (Has(name, "FIFO") && Has(name, "COMP")) set(Role::kFifoCostComplement);
  if (Has(name, "FIFO") && Has(name, "COST") && !Has(name, "COMP") && retail) set(Role::kCostFifo);
  if (Has(name, "UNICAP") || Has(name, "UCC") || Has(name, "OVERHEAD")) set(Role::kIgnored);
  return role;
}

std::vector<String> SplitAtBlanks(const String& line) {
  std::vector<String> pieces;
  pieces.reserve(8);  // room for the longest pool line's values, made once
  size_t i = 0;
  while (i < line.size()) {
    // Blanks, tabs and other control characters part the values.
    auto parts = [&line](size_t at) { return static_cast<unsigned char>(line[at]) <= 0x20; };
    while (i < line.size() && parts(i)) ++i;
    size_t start = i;
    while (i < line.size() && !parts(i)) ++i;
    if (i > start) pieces.push_back(line.substr(start, i - start));
  }
  return pieces;
}

bool IsUnnamed(long p) {
  for (long i = 1; i <= g.UnnamedPoolCount && i <= g.UnnamedPools.UBound(); ++i)
    if (g.UnnamedPools(i) == p) return true;
  return false;
}

using FieldMap = std::array<Role, kMapPositions>;

// The lines of the file that are held: upper case, trimmed, not empty, with their line
// numbers; whether the pool lines carry no pool numbers (decided once the fields are known,
// LinesCarryNoPoolNumbers); and whether a retail file says its cost FIFO is a constant.
struct HeldLines {
  std::vector<String> text;
  std::vector<String> asWritten;  // the same lines trimmed, in the case they were written in
  std::vector<size_t> lineNumber;
  bool unnumbered = false;
  bool costFifoConstantNamed = false;
};

HeldLines HoldLines(const std::string& bytes, bool retail) {
  HeldLines held;
  std::vector<String> lines = SplitLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    String written = Trim(lines[i]);
    String t = UCase(written);
    if (t.empty()) continue;
    if (retail && Has(t, "CONSTANT") && Has(t, "FIFO")) held.costFifoConstantNamed = true;
    held.text.push_back(std::move(t));
    held.asWritten.push_back(std::move(written));
    held.lineNumber.push_back(i + 1);
  }
  return held;
}

// Whether a held line is part of the heading the writer puts first: its title line or its
// field list.
bool IsHeadingLine(const String& t) {
  return Has(t, "DATA FIELDS INCLUDED IN FILE:") || Has(t, "CONTAINING LIFO INPUT DATA");
}

// Whether a value of a pool line reads as a number by the fields' rule (ReadInputsField on
// the file road): "$1,500.25", "(3%)", a lone "." (the file's picture of 0).
bool IsNumberValue(const String& piece) {
  return IsPictureOfZero(piece) || ReadNumberEntry(piece, true).number;
}

// Whether a held line is a pool line: neither the heading nor the retail trailer, and one of
// its values (parted by blanks and tabs) a number. Any other line is text the reader passes
// over (a line of column headings, say); a pool line's place is then decided by its values,
// and a value its field does not take refuses the file, naming the line.
bool IsPoolLine(const String& t) {
  if (IsHeadingLine(t) || (Has(t, "CONSTANT") && Has(t, "FIFO"))) return false;
  for (const String& piece : SplitAtBlanks(t))
    if (IsNumberValue(piece)) return true;
  return false;
}

// Whether every piece of a held line is a number as a pool line holds it ("$1,500.25",
// "-3", a lone "."), between blanks, tabs and other control characters: a hand-made file
// without a heading holds only such lines.
bool IsLineOfNumbers(const String& t) {
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x20 && (c < '0' || c > '9') && std::strchr(" .,$+-", c) == nullptr) return false;
  return true;
}

// What makes the held lines no inputs file: "" when they hold the heading, or when each is
// a line of numbers or the retail trailer; else why not, with `current` at the first line
// that is neither.
String NotAnInputsFile(const HeldLines& held, size_t& current) {
  bool anyText = false;  // beyond blanks, tabs and other control characters
  for (const String& t : held.text)
    for (char c : t) anyText = anyText || (static_cast<unsigned char>(c) > 0x20);
  if (!anyText) return "it is empty";
  for (const String& t : held.text)
    if (IsHeadingLine(t)) return String();
  for (current = 0; current < held.text.size(); ++current) {
    const String& t = held.text[current];
    if (!IsLineOfNumbers(t) && !(Has(t, "CONSTANT") && Has(t, "FIFO")))
      return "it has no heading (neither its title nor its list of data fields) and its line " +
             Num(static_cast<long>(held.lineNumber[current])) + " is no pool line";
  }
  return String();
}

// The role of each value position of a pool line: from the file's field list, or without
// one: [pool number], FIFO, current index, [layer pricing index], [retail: LIFO and FIFO cost
// complements]. `current` follows the held line worked on, for the message of a failure.
// `listed` is the number of values a pool line holds by that list (the names the field list
// gives, or the fields without one). The pool number's position is taken out later for lines
// that carry none (WithoutPoolNumber).
FieldMap ReadFieldMap(const HeldLines& held, bool retail, Integer method, size_t& current, size_t& listed) {
  FieldMap map{};
  map.fill(Role::kIgnored);
  for (current = 0; current < held.text.size(); ++current) {
    const String& t = held.text[current];
    if (!Has(t, "DATA FIELDS INCLUDED IN FILE:")) continue;
    String list = t.substr(t.find(':') + 1);
    std::vector<String> names;
    size_t start = 0;
    while (true) {
      size_t comma = list.find(',', start);
      names.push_back(list.substr(start, comma == String::npos ? String::npos : comma - start));
      if (comma == String::npos) break;
      start = comma + 1;
    }
    if (names.size() > static_cast<size_t>(kMaxFieldNames)) throw InputFailure{"more than 20 field names"};
    for (size_t i = 0; i < names.size(); ++i) {
      bool matched = false;
      Role role = RoleOfName(names[i], retail, method, matched);
      size_t position = i + 1;
      if (position >= static_cast<size_t>(kMapPositions)) {
        if (matched) throw InputFailure{"a known field after the 11th field"};
        continue;
      }
      if (matched) map[position] = role;
    }
    listed = std::min(names.size(), static_cast<size_t>(kMaxLineValues));
    return map;
  }
  int position = 0;
  auto next = [&map, &position](Role r) { map[++position] = r; };
  next(Role::kPoolNumber);
  next(Role::kFifo);
  next(Role::kCurrentIndex);
  if (IsDualIndexPricing(method)) next(Role::kLayerPricingIndex);
  if (retail) {
    next(Role::kLifoCostComplement);
    next(Role::kFifoCostComplement);
  }
  listed = static_cast<size_t>(position);
  return map;
}

// The first position of the map that holds the pool number, 0 when none does.
size_t PoolNumberPosition(const FieldMap& map) {
  for (size_t m = 1; m < map.size(); ++m)
    if (map[m] == Role::kPoolNumber) return m;
  return 0;
}

// Whether a value where a pool number stands is written as no pool number is: a number with
// a thousands comma, a decimal point (a lone "." too), a sign, "$" or "%", or digits alone
// of 0 or above the most pools a company has. Such a value begins a line without a pool
// number (a FIFO inventory), or is a pool number damaged ("3.6").
bool WrittenAsNoPoolNumber(const String& piece) {
  if (!IsNumberValue(piece)) return false;
  return PoolOfPoolNumber(piece, kMaxPools) == 0;
}

// Whether the pool lines of the file carry no pool numbers, from the values of each line
// against its fields: a field list that names no pool number gives the lines none; otherwise
// a line holding as many values as its fields with the pool number carries one, and the
// lines carry none when no line does and a line with fewer values holds, where the pool
// number would stand, a value written as no pool number is ("7,105.", ".", "0"). A pool
// number damaged ("3.6") on a line of full length is read as a pool number, and refused.
bool LinesCarryNoPoolNumbers(const HeldLines& held, const FieldMap& map, size_t listed) {
  const size_t poolAt = PoolNumberPosition(map);
  if (poolAt == 0) return true;
  bool carryOne = false;
  bool carryNone = false;
  for (const String& t : held.text) {
    if (!IsPoolLine(t)) continue;
    const std::vector<String> pieces = SplitAtBlanks(t);
    if (pieces.size() >= listed) {
      carryOne = true;
    } else if (pieces.size() >= poolAt && WrittenAsNoPoolNumber(pieces[poolAt - 1])) {
      carryNone = true;
    }
  }
  return carryNone && !carryOne;
}

// The field map of lines that carry no pool number: the pool number's position taken out,
// the fields after it one position earlier, so that the values meet the fields they hold.
void WithoutPoolNumber(FieldMap& map, size_t& listed) {
  const size_t poolAt = PoolNumberPosition(map);
  if (poolAt == 0) return;
  for (size_t m = poolAt; m + 1 < map.size(); ++m) map[m] = map[m + 1];
  map[map.size() - 1] = Role::kIgnored;
  if (listed > 0) --listed;
}

// The field a role of a pool line fills.
InputsField FieldOf(Role role) {
  switch (role) {
    case Role::kCurrentIndex: return InputsField::kCurrentIndex;
    case Role::kLayerPricingIndex: return InputsField::kLayerPricingIndex;
    case Role::kLifoCostComplement: return InputsField::kLifoCostComplement;
    case Role::kFifoCostComplement: return InputsField::kFifoCostComplement;
    case Role::kCostFifo: return InputsField::kCostFifo;
    default: return InputsField::kFifo;
  }
}

// The value of a pool line's `piece` for `role` as the field's rule reads it from a file
// (ReadInputsField); a value the rule refuses refuses the file, naming the pool and the field
// as the field list names it and quoting the value as the line writes it (`written`). A FIFO
// cost complement above kLargestCostComplement is the cost FIFO in dollars, as inputs files
// have always written it.
// `fifo` is the pool's FIFO inventory beside the value (the line's, when it comes earlier in
// the line): a negative cost FIFO is taken only beside a negative one.
// The pool as a refusal names it: "pool 2 (PAINT)", or "pool 6" for a pool the setup does not name.
String PoolOfRefusal(long pool) {
  const String name = pool <= g.PoolCount ? Trim(g.PoolName.Get(pool)) : String();
  return "pool " + Num(pool) + (name.empty() ? String() : " (" + name + ")");
}

// A cost FIFO of `pool` as FileValue read it (`costFifo`; `written` as the line writes it)
// beside the pool's FIFO inventory `fifo` (the line's, wherever the line gives it): a FIFO
// cost complement it works out to that the complement's rule refuses (one typed on Screen 3
// is refused so too, JudgeComplementOfCostFifo) refuses the file, naming the figure, the
// FIFO inventory and the complement.
void JudgeCostFifoOfLine(long pool, const String& written, Double costFifo, Double fifo) {
  const InputsFieldReading complement = JudgeComplementOfCostFifo(costFifo, fifo);
  if (complement.Taken()) return;
  throw InputFailure{"the " + InputsFieldName(InputsField::kCostFifo) + " " + written + " for " +
                     PoolOfRefusal(pool) + ", which beside its FIFO inventory of " + Format(fifo, fifo == std::round(fifo) ? "#,##0" : "#,##0.00") +
                     " works out to a FIFO cost complement of " + FifoCostComplementText(costFifo / fifo) +
                     " (the cost FIFO over the FIFO inventory), which is not taken. " + complement.rule};
}

Double FileValue(Role role, long pool, const String& piece, const String& written, Double fifo) {
  InputsField field = FieldOf(role);
  InputsFieldReading reading = ReadInputsField(field, InputsRoad::kFile, piece, fifo);
  if (field == InputsField::kFifoCostComplement && reading.verdict == InputsVerdict::kOutOfRange &&
      ReadNumberEntry(piece, false).value > kLargestCostComplement) {
    field = InputsField::kCostFifo;
    reading = ReadInputsField(field, InputsRoad::kFile, piece, fifo);
  }
  if (reading.Taken()) {
    if (field == InputsField::kCostFifo) JudgeCostFifoOfLine(pool, written, reading.value, fifo);
    return reading.value;
  }
  const bool index = field == InputsField::kCurrentIndex || field == InputsField::kLayerPricingIndex;
  String why;
  switch (reading.verdict) {
    case InputsVerdict::kNoNumber: why = "no number. "; break;
    case InputsVerdict::kOutOfRange:
      if (index) {
        why = "no index from -2 to 10. ";
      } else if (field == InputsField::kCostFifo && ReadNumberEntry(piece, false).value < 0 && !(fifo < 0)) {
        why = "negative beside the FIFO inventory " + Format(fifo, "#,##0.00") + ". ";
      } else {
        why = "not taken. ";
      }
      break;
    default: why = "not taken. "; break;
  }
  throw InputFailure{"the " + InputsFieldName(field) + " " + written + " for " + PoolOfRefusal(pool) + ", which is " +
                     why + reading.rule};
}

// One value of a pool line, as FileValue read it, into the inputs of `pool`.
void TakeValue(Inputs& in, Role role, long pool, double v) {
  switch (role) {
    case Role::kFifo:
      in.fifo(pool) = v;
      break;
    case Role::kCurrentIndex:
      in.index(pool) = CurrentIndexAsGiven(v, in.fifo(pool));
      break;
    case Role::kLayerPricingIndex:
      in.lpi(pool) = LayerPricingIndexAsGiven(v);
      break;
    case Role::kLifoCostComplement:
      in.lcc(pool) = v;
      break;
    case Role::kFifoCostComplement:
      // A complement given keeps its cost FIFO in whole dollars, as a cost FIFO is read.
      in.fcc(pool) = FifoCostComplementKept(v, in.fifo(pool));
      if (v > kLargestCostComplement) in.fcc(pool) = in.fifo(pool) != 0 ? v / in.fifo(pool) : 0;
      break;
    case Role::kCostFifo:
      if (in.fifo(pool) != 0) in.fcc(pool) = v / in.fifo(pool);
      break;
    case Role::kPoolNumber:
    case Role::kIgnored:
      break;
  }
}

// The last position of a pool line that the field map gives a field: a line with fewer
// values misses one and is refused, rather than its values shifted into other fields.
size_t ValuesAPoolLineHolds(const FieldMap& map) {
  size_t last = 0;
  for (size_t m = 1; m < map.size(); ++m)
    if (map[m] != Role::kIgnored) last = m;
  return last;
}

// The first `count` fields of a pool line, as its refusal names them.
String FieldsOfALine(const FieldMap& map, size_t count) {
  String text;
  for (size_t m = 1; m <= count && m < map.size(); ++m) {
    const String name = map[m] == Role::kPoolNumber ? String("pool number")
                        : map[m] == Role::kIgnored  ? String("a value not read")
                                                    : InputsFieldName(FieldOf(map[m]));
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

// Keeps the lines `written` gives pools the company setup does not name, as the writer writes
// them with the index each line gave (IndexAsSaved), and the lines of pools above the
// company's count (`beyond`, already in that form), so that a save writes them again.
void KeepLinesOfPoolsNotNamed(const IndexesAsWritten& written, const std::map<Integer, KeptInputsLine>& beyond) {
  InputLinesOfPoolsNotNamed() = beyond;
  for (const auto& [p, index] : written) {
    if (p < 1 || p > g.PoolCount || !Trim(g.PoolName.Get(p)).empty()) continue;
    const Double read = g.InputCurrentIndex(p);
    g.InputCurrentIndex(p) = IndexAsSaved(static_cast<Integer>(p), written);
    InputLinesOfPoolsNotNamed()[static_cast<Integer>(p)] = {LifoInputsPoolLine(static_cast<int>(p)), g.InputFifo(p)};
    g.InputCurrentIndex(p) = read;
  }
}

// Whether a value is written as the inputs file writes a FIFO inventory and never a pool
// number: with a thousands separator or a closing decimal point ("1,745,200.", the lone "."
// of 0), or in digits alone that are no pool of any company ("0", "2000"). A damaged pool
// number ("3.6") is not.
bool WrittenAsAFifoInventory(const String& piece) {
  if (!IsNumberValue(piece)) return false;
  const bool digitsAlone = piece.find_first_not_of("0123456789") == String::npos;
  return IsPictureOfZero(piece) || piece.find(',') != String::npos || piece.back() == '.' ||
         (digitsAlone && PoolOfPoolNumber(piece, kMaxPools) == 0);
}

// A pool number written in digits alone that no company has: 0, or above the most pools.
bool NoPoolNumberOfAnyCompany(const String& piece) {
  return !piece.empty() && piece.find_first_not_of("0123456789") == String::npos &&
         PoolOfPoolNumber(piece, kMaxPools) == 0;
}

// What a line whose value at the pool number's place (`first`) names no pool looks like, for
// its refusal: a line without a pool number, where it holds one value fewer than a line with
// one (`values` of `listed`), or where that value is written as a FIFO inventory is
// ("1,745,200.") and the line holds a value more than the fields after the pool number; ""
// when it looks like neither. The file's lines are read without pool numbers only when no
// line holds every field and one begins with a value written as no pool number is
// (LinesCarryNoPoolNumbers): a whole FIFO inventory of 150 or less ("120") is not, so such a
// file is read as one with pool numbers.
String LooksLikeALineWithoutPoolNumber(const FieldMap& map, size_t listed, size_t values, const String& first) {
  FieldMap without = map;
  size_t fields = listed;
  WithoutPoolNumber(without, fields);
  const String after = FieldsOfALine(without, fields);
  const String advice =
      " A file's lines are read without pool numbers only when no line holds a value for every field of its list and "
      "a line begins with a value no pool number is written as (a FIFO inventory with its decimal point, such as "
      "120., or its thousands separators). Write each line's pool number first, or write the lines without them, "
      "each with its FIFO inventory's decimal point and only the values of the fields after the pool number.";
  if (values + 1 == listed) {
    return ". The line holds " + Num(static_cast<long>(values)) + " values, one fewer than a line with its pool number (" +
           FieldsOfALine(map, listed) + "): it looks like a line without a pool number, " + first +
           " being its " + after.substr(0, after.find(',')) + "." + advice;
  }
  // A number in digits alone that is no pool of any company (0, 151) is said to be just that.
  if (values == listed && WrittenAsAFifoInventory(first) && !NoPoolNumberOfAnyCompany(first)) {
    return ". " + first + " is written as a FIFO inventory is, not as a pool number, and the line holds " +
           Num(static_cast<long>(values)) + " values, one more than a line without a pool number (" + after +
           "): it looks like a line without a pool number with a value too many." + advice;
  }
  return String();
}

// What the pool lines give: the inputs (copies of the shared input arrays with the
// file's values in them) and, for lines without pool numbers, the pool of the last line.
struct PoolLines {
  Inputs in;
  Integer currentPool = 0;
  IndexesAsWritten indexAsWritten;  // each pool's current index as its line writes it
  // The lines of pools above the company's count, as the writer writes them with the index
  // each line gave: read aside, into no input array.
  std::map<Integer, KeptInputsLine> beyond;
};

PoolLines ReadPoolLines(const HeldLines& held, const FieldMap& map, size_t listed, size_t& current) {
  const long poolCount = g.PoolCount;
  PoolLines read{Inputs{g.InputFifo, g.InputCurrentIndex, g.InputLifoCostComplement, g.InputFifoCostComplement,
                        g.InputLayerPricingIndex},
                 g.CurrentPool, {}, {}};
  Inputs& in = read.in;
  for (BArray<Double>* a : {&in.fifo, &in.index, &in.lcc, &in.fcc, &in.lpi}) EnsurePools(*a, poolCount);
  // The values of the lines of pools above the company's count: a pool no setup of it names
  // (as a pool taken out of it), whose line is kept and booked nowhere.
  Inputs beyond;
  for (BArray<Double>* a : {&beyond.fifo, &beyond.index, &beyond.lcc, &beyond.fcc, &beyond.lpi})
    EnsurePools(*a, kMaxPools);
  IndexesAsWritten beyondAsWritten;

  long pool = 0;  // the previous pool line's pool
  // The pools the file gives values for, and those it gives an index: a file whose field
  // list names no index gives none, which reads as an index of 0 does.
  std::vector<bool> given(static_cast<size_t>(kMaxPools) + 1), indexGiven(given), layerIndexGiven(given);
  for (current = 0; current < held.text.size(); ++current) {
    const String& t = held.text[current];
    if (!IsPoolLine(t)) continue;
    std::vector<String> pieces = SplitAtBlanks(t);
    // The same pieces as the line writes them, for the messages (upper case changes no blank).
    std::vector<String> written = SplitAtBlanks(held.asWritten[current]);
    if (written.size() != pieces.size()) written = pieces;
    if (pieces.size() > static_cast<size_t>(kMaxLineValues)) throw InputFailure{"more than 11 values"};

    if (held.unnumbered) {
      // Each line fills the next named pool, in order; a line beyond the last is refused,
      // never read into a pool another line filled.
      long next = 0;
      for (long q = pool + 1; q <= poolCount; ++q) {
        if (!IsUnnamed(q)) {
          next = q;
          break;
        }
      }
      if (next == 0) {
        throw InputFailure{"a pool line after the line of the last pool (" + Num(pool) +
                           "): the file gives no pool numbers, so its pool lines fill the company's pools in order, "
                           "one line each, and this one has no pool left"};
      }
      pool = next;
      read.currentPool = static_cast<Integer>(next);
    } else {
      // The line's own pool number places the whole line, wherever the field list puts it:
      // a whole number of the company's pools, or the line (and so the file) is refused.
      long linePool = 0;
      for (size_t m = 1; m <= pieces.size() && m < static_cast<size_t>(kMapPositions); ++m) {
        if (map[m] != Role::kPoolNumber) continue;
        long named = PoolOfPoolNumber(pieces[m - 1], poolCount);
        if (named == 0) {
          // A pool number above the company's count is a pool its setup does not name, read
          // aside; unless the line looks like one without a pool number, which is refused.
          const long above = PoolOfPoolNumber(pieces[m - 1], kMaxPools);
          if (above > poolCount &&
              (linePool == above ||
               (linePool == 0 && LooksLikeALineWithoutPoolNumber(map, listed, pieces.size(), written[m - 1]).empty())))
            named = above;
        }
        if (named == 0 || (linePool != 0 && named != linePool)) {
          const String pools = poolCount == 1 ? String(" (its one pool is 1)")
                               : poolCount < 1 ? String(" (it has no pools)")
                                               : " (pools 1 to " + Num(poolCount) + ")";
          const String looks =
              linePool != 0 ? String() : LooksLikeALineWithoutPoolNumber(map, listed, pieces.size(), written[m - 1]);
          throw InputFailure{
              linePool != 0
                  ? "a second pool number, " + written[m - 1] + ", beside pool " + Num(linePool) +
                        ": a line holds the inputs of one pool"
                  : "the pool number " + written[m - 1] + ", which is not a pool of the company" + pools +
                        (!looks.empty() ? looks
                         : NoPoolNumberOfAnyCompany(written[m - 1])
                             ? ": " + written[m - 1] + " is no pool of the company, nor of any other (a company's "
                                   "pools are numbered 1 to " + Num(static_cast<long>(kMaxPools)) + ")"
                             : String(": a pool number is one of the company's pools, written in digits alone"))};
        }
        linePool = named;
      }
      pool = linePool;
    }
    // A line with a value missing, or with a value more than its field list names, is
    // refused whole: its values would go into the wrong fields.
    const bool tooFew = pieces.size() < ValuesAPoolLineHolds(map);
    const bool tooMany = listed > 0 && pieces.size() > listed;
    if (tooFew || tooMany) {
      const String forPool = pool >= 1 && pool <= poolCount
                                 ? " for pool " + Num(pool) + " (" + Trim(g.PoolName.Get(pool)) + ")"
                                 : String();
      if (tooFew) {
        throw InputFailure{"only " + Num(static_cast<long>(pieces.size())) + " values" + forPool +
                           " where a pool line holds " + Num(static_cast<long>(ValuesAPoolLineHolds(map))) + " (" +
                           FieldsOfALine(map, ValuesAPoolLineHolds(map)) +
                           "): a value is missing, and the others would go into the wrong fields"};
      }
      throw InputFailure{Num(static_cast<long>(pieces.size())) + " values" + forPool + " where its list of data fields names " +
                         Num(static_cast<long>(listed)) + " (" + FieldsOfALine(map, listed) +
                         "): a value is too many, and the values would go into the wrong fields"};
    }
    Inputs& into = pool > poolCount ? beyond : in;
    IndexesAsWritten& indexAsWritten = pool > poolCount ? beyondAsWritten : read.indexAsWritten;
    // The FIFO inventory first, so that the values read beside it (the current index, the
    // cost FIFO and the FIFO cost complement it works out to) are read beside the line's,
    // wherever its list of data fields puts it.
    for (const bool fifoPass : {true, false}) {
      for (size_t m = 1; m <= pieces.size(); ++m) {
        const Role role = map[m];
        if (role == Role::kPoolNumber || role == Role::kIgnored) continue;
        if (fifoPass != (role == Role::kFifo)) continue;
        const Double taken = FileValue(role, pool, pieces[m - 1], written[m - 1], into.fifo(pool));
        TakeValue(into, role, pool, taken);
        if (role == Role::kCurrentIndex) indexAsWritten[pool] = taken;
        const auto at = static_cast<size_t>(pool);
        given[at] = true;
        if (role == Role::kCurrentIndex) indexGiven[at] = true;
        if (role == Role::kLayerPricingIndex) layerIndexGiven[at] = true;
      }
    }
  }
  for (long p = 1; p <= kMaxPools; ++p) {
    const auto at = static_cast<size_t>(p);
    if (!given[at]) continue;
    Inputs& into = p > poolCount ? beyond : in;
    if (!indexGiven[at]) {
      into.index(p) = CurrentIndexAsGiven(0, into.fifo(p));
      (p > poolCount ? beyondAsWritten : read.indexAsWritten)[p] = 0;  // the line gives no index: none given
    }
    if (!layerIndexGiven[at] && WritesLayerPricingIndex()) into.lpi(p) = LayerPricingIndexAsGiven(0);
    if (p > poolCount) {
      const Double index = IndexKeptBySave(p, beyond.fifo(p), beyond.index(p), beyondAsWritten);
      read.beyond[static_cast<Integer>(p)] = {
          PoolLineOf(p, beyond.fifo(p), index, beyond.lpi(p), beyond.lcc(p), beyond.fcc(p)), beyond.fifo(p)};
    }
  }
  return read;
}

}  // namespace

FileResult ReadLifoInputsFileFromBytes(const std::string& bytes, const String& fileName) {
  return ReadLifoInputsFileFromBytes(bytes, fileName, nullptr);
}

namespace {

// An inputs file read whole and checked, its values not yet in the shared input arrays: the
// inputs (copies of the arrays with the file's values in them), each pool's current index as
// its line writes it, the retail file's cost FIFO mode and, for lines without pool numbers,
// the pool of the last line. `failure`: why the file was refused ("" when it was read), in
// the words of the reader's message.
struct ParsedInputsFile {
  String failure;
  PoolLines lines;
  Integer costFifoConstant = 0;
  bool unnumbered = false;
};

ParsedInputsFile ParseInputsFile(const std::string& bytes, const String& fileName) {
  ParsedInputsFile parsed;
  const bool retail = g.RetailOrCost == RetailMethod;
  const Integer method = g.LayerPricingMethod;

  // A file of NUL bytes, UTF-16 text or binary bytes is not an inputs file: read as text it
  // would give no pool lines, and the close would then ask for the pools as if none were typed.
  const NonTextPlace damage = FindNonText(bytes);
  if (damage.line != 0) {
    parsed.failure = "The LIFO inputs file " + fileName + " could not be read: line " +
                     Num(static_cast<long>(damage.line)) + " " + damage.what +
                     ", so the file is damaged or not a text file. No input was changed.";
    return parsed;
  }

  HeldLines held = HoldLines(bytes, retail);
  parsed.costFifoConstant = retail ? (held.costFifoConstantNamed ? 0 : 1) : g.CostFifoConstant;
  size_t current = 0;  // index of the held line being worked on, for messages
  // Another text file (one a setup file names by mistake, say) is not read as inputs, so
  // that Screen 3 does not open on it and save over it: a file without the heading (the
  // title line or the field list) is an inputs file only when each of its lines is a line of
  // numbers (or the retail trailer); any other, an empty one too, is refused naming the file
  // and its first other line.
  if (const String why = NotAnInputsFile(held, current); !why.empty()) {
    parsed.failure = "The LIFO inputs file " + fileName + " could not be read: " + why +
                     ", so it is not a LIFO inputs file. No input was changed.";
    return parsed;
  }
  try {
    size_t listed = 0;
    FieldMap map = ReadFieldMap(held, retail, method, current, listed);
    held.unnumbered = LinesCarryNoPoolNumbers(held, map, listed);
    if (held.unnumbered) WithoutPoolNumber(map, listed);
    parsed.lines = ReadPoolLines(held, map, listed, current);
    parsed.unnumbered = held.unnumbered;
  } catch (const InputFailure& e) {
    String where =
        current < held.text.size() ? " line " + Num(static_cast<long>(held.lineNumber[current])) : String();
    parsed.failure = "The LIFO inputs file " + fileName + " could not be read:" + where + " has " +
                     Sentence(e.reason) + " No input was changed.";
  } catch (const std::exception& e) {
    String where =
        current < held.text.size() ? " line " + Num(static_cast<long>(held.lineNumber[current])) : String();
    parsed.failure = "The LIFO inputs file " + fileName + " could not be read:" + where + ": " +
                     Sentence(files_detail::ErrorDescription(e)) + " No input was changed.";
  }
  return parsed;
}

}  // namespace

FileResult ReadLifoInputsFileFromBytes(const std::string& bytes, const String& fileName, IndexesAsWritten* asWritten) {
  FileResult result;
  result.file = fileName;
  ParsedInputsFile parsed = ParseInputsFile(bytes, fileName);
  if (!parsed.failure.empty()) {
    Fail(result, parsed.failure, kInputsTitle);
    return result;
  }
  // The values went into copies of the input arrays first; they replace the shared arrays
  // only now that the whole file has been read.
  PoolLines& read = parsed.lines;
  g.InputFifo = std::move(read.in.fifo);
  g.InputCurrentIndex = std::move(read.in.index);
  g.InputLifoCostComplement = std::move(read.in.lcc);
  g.InputFifoCostComplement = std::move(read.in.fcc);
  g.InputLayerPricingIndex = std::move(read.in.lpi);
  const IndexesAsWritten written = std::move(read.indexAsWritten);
  KeepLinesOfPoolsNotNamed(written, read.beyond);
  if (asWritten) *asWritten = written;
  g.CostFifoConstant = parsed.costFifoConstant;
  if (parsed.unnumbered) g.CurrentPool = read.currentPool;

  if (g.DataModified == -1 && FillHook()) FillHook()(written);
  return result;
}

// ---------------------------------------------------------------------------------------
// The closed period's inputs, rebuilt

namespace {

// Whether period pc of the pool in the history arrays (based in period `base`) keeps the layer
// pricing index its inputs gave it, as its inflator index over the prior cumulative index:
// under the dual index method every period after the base keeps it; under custom layer prices
// only a period that adds a layer, which the index priced (a period without a new layer
// stores no inflator index). A pool's base period keeps none (its indexes are 1).
bool HistoryKeepsLayerPricingIndex(long pc, long base) {
  if (pc <= base || pc - 1 < 1) return false;
  if (!(StoredLayerPricingIndex(g.InflatorIndex(pc), g.CumulativeIndex(pc - 1)) > 0)) return false;
  return g.LayerPricingMethod == DualIndex || g.ChangeAtBase(pc) > 0;
}

// The inputs file of the closed period as it stands under `name` before the rebuild writes it
// again, read whole and checked as every reader reads it, without a word: a file not there,
// damaged or unreadable gives nothing (`read` false).
struct StandingInputsFile {
  bool read = false;
  PoolLines lines;
};

StandingInputsFile ReadStandingInputsFile(const String& name) {
  StandingInputsFile standing;
  String refusal;
  const String path = LifoInputsPath(name, &refusal);
  if (!refusal.empty() || path.empty()) return standing;
  try {
    if (!FileMayExist(path) || !OutsideFolderRefusal(g.DiskDriveDefault, path).empty()) return standing;
    ParsedInputsFile parsed =
        ParseInputsFile(ReadCompanyFileInItsFolder(g.DiskDriveDefault, path, kLifoInputsFileMaxBytes), path);
    if (!parsed.failure.empty() || parsed.unnumbered) return standing;
    standing.lines = std::move(parsed.lines);
    standing.read = true;
  } catch (const std::exception& e) {
    Trace(" LIFO inputs file " + path + " not read for its layer pricing indexes: " +
          files_detail::ErrorDescription(e));
  }
  return standing;
}

// Whether the standing file's line of pool p is the line of the period the pool's inputs
// (just seeded from its history) hold: every figure written as the rebuild writes it, the
// layer pricing index aside.
bool StandingLineIsThePeriods(const StandingInputsFile& standing, Integer p) {
  if (!standing.read || standing.lines.indexAsWritten.count(p) == 0) return false;
  const Inputs& in = standing.lines.in;
  if (!in.fifo.InBounds(p) || !in.lpi.InBounds(p)) return false;
  const Double seeded[] = {g.InputFifo(p), g.InputCurrentIndex(p), g.InputLifoCostComplement(p),
                           g.InputFifoCostComplement(p), g.InputLayerPricingIndex(p)};
  g.InputLayerPricingIndex(p) = in.lpi(p);
  const String rebuilt = LifoInputsPoolLine(p);
  g.InputFifo(p) = in.fifo(p);
  g.InputCurrentIndex(p) = in.index(p);
  g.InputLifoCostComplement(p) = in.lcc(p);
  g.InputFifoCostComplement(p) = in.fcc(p);
  const String standingLine = LifoInputsPoolLine(p);
  g.InputFifo(p) = seeded[0];
  g.InputCurrentIndex(p) = seeded[1];
  g.InputLifoCostComplement(p) = seeded[2];
  g.InputFifoCostComplement(p) = seeded[3];
  g.InputLayerPricingIndex(p) = seeded[4];
  return rebuilt == standingLine;
}

}  // namespace

FileResult RebuildLifoInputsFile(const LayerPricingIndexesGiven* closedWith, std::vector<Integer>* notGivenBack) {
  FileResult result;
  const String previous = g.CurrentInputsFile;
  if (notGivenBack) notGivenBack->clear();
  try {
    const long pc = g.PeriodsClosed;
    g.CurrentInputsFile = LifoInputsFileNameForLabel(g.DiskDriveDefault, g.PeriodName(pc));
    result.file = g.CurrentInputsFile;
    EnsureInputArrays(g.PoolCount);
    // The layer pricing indexes the history keeps none of: those the close was given, or else
    // those of the period's file as it stands, before it is written again.
    const bool layerIndexWritten = WritesLayerPricingIndex();
    StandingInputsFile standing;
    if (layerIndexWritten && closedWith == nullptr) standing = ReadStandingInputsFile(g.CurrentInputsFile);
    LayerHistoryBatch reads;  // the history files are read once for all pools
    for (Integer p = 1; p <= g.PoolCount; ++p) {
      if (Trim(g.PoolName(p)).empty() || g.PoolBasePeriod(p) > pc) continue;
      g.CurrentPool = p;
      FileResult loaded = GetLapse();
      if (!loaded.ok) {
        result.ok = false;
        result.message = loaded.message;
      }
      SeedPoolInputsFromHistory(p, pc);
      if (!layerIndexWritten || HistoryKeepsLayerPricingIndex(pc, g.PoolBasePeriod(p))) continue;
      if (closedWith != nullptr) {
        const auto given = closedWith->find(p);
        if (given != closedWith->end()) g.InputLayerPricingIndex(p) = given->second;
      } else if (StandingLineIsThePeriods(standing, p)) {
        g.InputLayerPricingIndex(p) = standing.lines.in.lpi(p);
      } else if (notGivenBack && g.PoolBasePeriod(p) < pc) {
        // (A pool's base period is priced at 1 whatever index its inputs gave.)
        notGivenBack->push_back(p);
      }
    }
    // The closed period's inputs as its history holds them: no line of a pool not named,
    // which the close booked nothing of.
    FileResult written = WriteInputsFileLines({}, false, false);
    if (!written.ok) {
      result.ok = false;
      result.message = written.message;
    } else {
      result.file = written.file;  // as its folder spells the file written
    }
  } catch (const std::exception& e) {
    result.ok = false;
    result.message = "The LIFO inputs file of the last closed period could not be rebuilt: " +
                     files_detail::ErrorDescription(e);
    Trace(" " + result.message);
  }
  if (Trim(previous).empty()) {
    g.CurrentInputsFile = StoredInputsFileName(result.file.empty() ? g.CurrentInputsFile : result.file);
  } else {
    g.CurrentInputsFile = previous;
  }
  return result;
}

FileResult ReadLifoInputsFile() { return ReadLifoInputsFile(nullptr); }

FileResult ReadLifoInputsFileRefusalSaidByCaller() {
  FileResult read;
  std::vector<String> told;
  {
    const CollectFileMessages collected;
    read = ReadLifoInputsFile(nullptr);
    told = collected.Messages();
  }
  if (read.ok)
    for (const String& text : told) files_detail::Show(text, kInputsTitle, true);
  return read;
}

FileResult ReadLifoInputsFile(IndexesAsWritten* asWritten) {
  FileResult result;
  result.file = g.CurrentInputsFile;
  const InputsFileOfRead of = InputsFileForRead(g.CurrentInputsFile);
  if (!of.refusal.empty()) {
    Fail(result, "The LIFO inputs file " + g.CurrentInputsFile + " could not be read: " + of.refusal +
                     ". No input was changed.",
         kInputsTitle);
    return result;
  }
  const String& path = of.path;
  if (!of.there) {
    // A save of the file named writes only into the folder it was not found in.
    if (!path.empty()) RememberFolderOfCompanyFile(g.DiskDriveDefault, path);
    for (int i = 0; i < 6; ++i) files_detail::BeepOnce();
    result.missing = true;
    Trace(" LIFO inputs file not found: " + g.CurrentInputsFile);
    return result;
  }
  std::string bytes;
  std::vector<String> spellings;
  try {
    bytes = ReadCompanyFileInItsFolder(g.DiskDriveDefault, path, kLifoInputsFileMaxBytes, &spellings);
  } catch (const FolderNoLongerItError& e) {
    Fail(result, "The LIFO inputs file " + g.CurrentInputsFile + " could not be read: " + e.Reason() +
                     ". No input was changed.",
         kInputsTitle);
    return result;
  } catch (const std::exception& e) {
    Fail(result, "The LIFO inputs file " + path + " could not be read: " + files_detail::ErrorDescription(e) +
                     ". No input was changed.",
         kInputsTitle);
    return result;
  }
  // Its name in two spellings: a program that looks names up regardless of case may read
  // either, so neither is read.
  if (const String both = InputsFileSpellingsText(path, spellings); !both.empty()) {
    Fail(result, "The LIFO inputs file " + g.CurrentInputsFile + " could not be read: " + KeepOneSpelling(both) +
                     ". No input was changed.",
         kInputsTitle);
    return result;
  }
  FileResult read = ReadLifoInputsFileFromBytes(bytes, path, asWritten);
  // The company folder's file read in place of the one named: the user is told which.
  if (read.ok && !of.told.empty()) files_detail::Tell(read, of.told, kInputsTitle);
  return read;
}

}  // namespace tw
