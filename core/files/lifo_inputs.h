// The LIFO inputs file (".prn"): the inputs of one period for every pool, in columns.
//
//   File named <path> containing LIFO input data for Tarnwick for Windows for <company>
//   <empty>
//   Data fields included in file:Pool number,FIFO,Current index[,...]
//   <empty>
//   <one line per pool>
//   [<empty> and "FIFO CC=Constant": retail method with CostFifoConstant 0]
//
// Values stand at fixed columns: pool number 1, FIFO 5, current index 24, then the layer
// pricing index (layer pricing methods 4 and 5), LIFO cost complement and cost FIFO (retail
// method) at 36/48/60 as the method and basis require. A value wider than its column is
// still followed by one blank, so that two numbers never run together.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kFifoConstantTrailer = "FIFO CC=Constant";
// An inputs file larger than this is refused unread (150 pool lines need about 30 KB).
inline constexpr std::size_t kLifoInputsFileMaxBytes = 1u << 20;  // 1 MiB

// Where a stored inputs file name (CurrentInputsFile as the setup file keeps it) is on this
// machine: the one resolution (CompanyFileOfStoredName) of every read, existence test and
// write of it, so that a test and the read or write after it look at the one file. A name
// without a folder is a file of the open company's folder (DiskDriveDefault), never of the
// current directory; a path with a folder is mapped as ResolveStoredPath does. "" for an
// empty name or one that cannot be formed, and for a file reached through a folder linked
// out of the company folder: `refusal` (when given) then says so, naming the file, for a
// read or, with `forWrite`, a write. A write (and every question about the file a write
// asks) takes the file where the name puts it, never the company folder's file of the same
// name in place of one missing there (CompanyFileOfStoredName); a name of no folder of this
// machine is refused for a write.
String LifoInputsPath(const String& stored, String* refusal = nullptr, bool forWrite = false);
// Whether the file is there where the name puts it (as a write takes it), or may be: a
// folder on its way cannot be listed. The answer every question about the named file is
// asked on (replace it? close from it? take it back?), never the company folder's file a
// read takes in place of a missing one.
bool LifoInputsFileThereAsNamed(const String& stored);
// The company folder's file a read of `stored` takes in place of the file the name puts
// elsewhere, which is not there (ResolveStoredPath's fall-back for a company folder moved
// from where the name puts it); "" when a read takes the named file, or none.
String InputsFileReadInPlaceOf(const String& stored);
// The words every road uses for the company folder's file `instead` of the same name as a
// missing file the company names elsewhere, when it is not taken in that file's place:
// "the company folder holds <instead> under the same name, which is not taken in its place".
String StandInNotTakenText(const String& instead);
// The file a read of the stored inputs file name `stored` takes, by the one rule of every
// reader of the current inputs file (ReadLifoInputsFile: the reports' projections, the
// batch, the IPIC run): the file where the name puts it. A name refused as LifoInputsPath and
// OutsideFolderRefusal refuse it, and a folder now at the name of its folder that is not the
// one remembered for it (FolderOfCompanyFileNoLongerIt), are refused. When the file is not
// there and the company folder holds one of the same name (InputsFileReadInPlaceOf), that one
// is read in its place only where the company folder itself was moved or copied from where
// the name puts it (the name names no folder of this machine, or its folder is not there and
// no folder is remembered for it, and the setup was written in another folder), and the read
// tells so; a file the company names outside its folder (its folder there, or remembered from
// the setup or a read or save, or the setup written in the company folder) that is gone
// is refused, naming it and the company's file, which is not taken in its place. (A file its
// folder holds under two spellings, the name spelt in other letter case, is refused naming
// both by ReadLifoInputsFile, from the listing of the folder it reads in.) The company's own
// file named in place of a whole path another copy of the company wrote into the setup
// (CurrentInputsFileOfAnotherCopy) is read, and the read tells so.
struct InputsFileOfRead {
  String path;     // the file read; "" when refused, or when no file can be formed
  String refusal;  // why nothing is read, after "The LIFO inputs file <name> could not be read: "
  String told;     // the whole text of a read of the company folder's file in place of the one named
  bool there = false;  // a file is at `path`, or may be (a folder on its way cannot be listed)
};
InputsFileOfRead InputsFileForRead(const String& stored);
// The name CurrentInputsFile (and so the setup file) keeps for an inputs file chosen at
// `path`, whoever chose or wrote it: a file of the open company's folder by its bare name,
// any other by its path (StoredPathInFolder), so that a copied or moved company folder
// reads its own inputs.
String StoredInputsFileName(const String& path);
// The stored inputs file name `stored` as every message names it: its file name spelt as the
// folder spells the file standing at the name but for letter case (INPUTS12_31_2016.PRN where
// the setup names inputs12_31_2016.prn), as a save would name it; `stored` itself, trimmed,
// where no such file stands (or the name is spelt so on disk too).
String InputsFileNameAsSpelt(const String& stored);
// Whether that file exists (false for an empty name), or may: a folder on its way cannot be
// listed and it is not there as spelt (FileMayExist). Such a file is never taken for missing
// (rebuilt, shown as the last period's figures, left out of a projection): the reader that
// follows raises why it could not be looked for, naming the folder.
bool LifoInputsFileExists(const String& stored);
// Whether the company's current inputs file (CurrentInputsFile) exists.
bool CurrentInputsFileExists();
// Whether inputs are saved for the period under way (PeriodsClosed + 1): the current inputs
// file exists and is no closed period's file (ClosedPeriodOfInputsFile), such as the one a
// setup file written before still names after the period was closed from it. Every reader
// of the period under way's inputs asks this (the projections of Reports 18, 18a, 18c and
// 19, the consolidation's period choice, the IPIC run and its reports window); without
// such a file they say that no inputs file is saved for that period yet.
bool NextPeriodInputsFileSaved();

// The file a write of the inputs file named `given` writes (LifoInputsPath for a write) and
// the name the setup then keeps for it: `given` as StoredInputsFileName keeps it, its file
// name spelt as the folder spells the entry standing at the name but for letter case, so that
// the setup names the file written, not a name another file may take. `refusal` says why
// nothing may be written there (after "... was not written: "): the name is refused, or the
// folder holds the file's name in more than one spelling (`twoSpellings`, the words naming
// them), either of which a program that looks names up regardless of case may take. The one
// rule of every write that names the file it writes current: a save, the close.
struct InputsFileOfWrite {
  String path;     // "" when refused, or when no file can be formed from the name
  String name;     // the name the setup keeps; `given` when refused
  String refusal;  // why nothing may be written there
  bool twoSpellings = false;
};
InputsFileOfWrite InputsFileForWrite(const String& given);

// Writes CurrentInputsFile from the per-pool input arrays, with the lines of pools not named
// that the last read kept (LinesOfPoolsNotNamed), replacing the file whole, through a
// temporary file. Leaves CurrentPool at the last pool.
FileResult WriteLifoInputsFile();
// Saves the inputs file under `path` and the setup file that names it as one change of the
// company (a CompanyTransaction under the company's lock): both files are written, or
// neither is and both stay as they were, also when the program is killed in between.
// CurrentInputsFile becomes `path` when saved, named as its folder spells the file written
// (the entry of that name but for letter case that stands there, else `path`), and keeps its
// old name otherwise. A folder holding the file under more than one spelling, the name spelt
// in other letter case, is refused naming them, and nothing is written: a program that looks
// names up regardless of case may take either (as of the setup file, SetupFileSpellingsText).
// A failure has been shown and is in the result. `inputsPoolCount` above the company's pool
// count writes that many pools into the inputs file (pools an IPIC run formed beyond the
// company's own); the setup file keeps the company's count.
// `alsoWrite`, when given, writes further files of the company (`alsoProtect`, protected
// first) inside the same transaction, before the inputs file; its failure undoes them all.
// The pools of `poolsWithoutLine` get no line in the inputs file (whatever their inputs in
// memory), so that the close of the period asks about them before it liquidates them.
FileResult SaveLifoInputsFileAndSetup(const String& path, Integer inputsPoolCount = 0,
                                      const std::vector<String>& alsoProtect = {},
                                      const std::function<FileResult()>& alsoWrite = {},
                                      const std::vector<Integer>& poolsWithoutLine = {});

// The name of the inputs file of the last closed period, from its label
// (12/31/2009 → <folder>act12_09.prn, a period ending on the 1st to 3rd of a month counts
// for the month before; a label without "/" uses its last four characters).
String LifoInputsFileNameForLabel(const String& folder, const String& label);

// The name of a period's own inputs file, the one its inputs are typed into and saved in
// before it is closed: <folder>inputs + the label with every character but a digit as "_"
// + .prn (12/31/2024 → inputs12_31_2024.prn, 2024 → inputs2024.prn).
String PeriodInputsFileName(const String& folder, const String& label);

// Two stored names of the one inputs file, each where its name puts it (company folders
// know no case; a name without a folder is a file of the company folder).
bool SameInputsFile(const String& a, const String& b);
// The closed period whose inputs file `path` names (its archive "act12_23.prn" or its own
// "inputs12_31_2023.prn"), or 0 when it names none.
Integer ClosedPeriodOfInputsFile(const String& path);
// Whether `path` names period k's inputs file (its archive or its own, as above), whether or
// not k is closed yet.
bool NamesInputsFileOfPeriod(const String& path, Integer k);
// The question every save of the period's inputs asks before it writes to `path` (Screen 3's
// saves and an IPIC run's): "" when no question is needed, that is when no file is there or
// when it is the current inputs file (CurrentInputsFile) and no closed period's; otherwise
// the question whether to replace it, saying so when the file is a closed period's archive.
// Asked with Yes and No, No the default, under kReplaceInputsTitle.
String InputsReplaceQuestion(const String& path);
inline constexpr const char* kReplaceInputsTitle = "REPLACE LIFO DATA FILE?";

// The layer pricing index the inputs of a period gave each pool (pool -> index), as the
// close of the period took them.
using LayerPricingIndexesGiven = std::map<Integer, Double>;

// Recreates the inputs file of the last closed period from the layer history under the
// derived name; CurrentInputsFile keeps its previous value unless that was empty. Where the
// period's history keeps no layer pricing index of a pool (custom layer prices and a period
// without a new layer, or a pool's base period), the pool's line gives the one the period was
// closed with, so that the file states what its inputs stated: from `closedWith` (the close,
// which has just taken them), else from the file of the period as it stands under that name,
// where its line for the pool holds every other figure as the history gives it (it is that
// period's line). A pool after its base period for which neither gives one keeps the index
// the history implies (1) and is listed in `notGivenBack`.
FileResult RebuildLifoInputsFile(const LayerPricingIndexesGiven* closedWith = nullptr,
                                 std::vector<Integer>* notGivenBack = nullptr);
// The inputs of pool p (input arrays) for the period after `period`, carried over from that
// period of the pool's history as the history arrays hold it: the FIFO, the current index
// to six decimals as the inputs file states it (1 without a FIFO; for a period liquidated
// by the liquidating index while it kept a FIFO, PeriodLiquidatedKeepingFifo, -2; a period
// liquidated by a negative FIFO or one below half a rounding unit keeps the index it
// stores), the layer pricing index (layer pricing methods 2 and up: the inflator over the
// previous cumulative index to six decimals, else 1) and, in the retail method, the cost
// complements (a negative FIFO with its negative cost FIFO): the inputs the period was
// closed with, so that it closes again to the same history.
void SeedPoolInputsFromHistory(Integer p, long period);
// Pool p without inputs: its FIFO, indexes and cost complements 0.
void ClearPoolInputs(Integer p);

// The pool a pool number names: a whole number written in digits alone ("3", "12"), one of
// the pools 1 to `poolCount`; 0 for any other text ("3.6", "-1", "$3", "1e0", "&H2", " 3",
// "0", or a pool above `poolCount`). The one rule of a pool number written as text, in an
// inputs file's pool line and a batch row's pool cell alike.
long PoolOfPoolNumber(const String& piece, long poolCount);

// Reads CurrentInputsFile into the per-pool input arrays (and CostFifoConstant in the
// retail method). The whole file is read and checked before any value is stored. Values are
// parted by blanks and tabs alike; a line is a pool line when one of its values is a number
// (other lines, such as column headings, are passed over), and is placed by its values: by
// its own pool number, wherever the field list puts it, or in a file without pool numbers in
// the next named pool, whatever its FIFO (0 and "." too); a line beyond the last pool refuses
// the file. The lines carry no pool numbers when the field list names none, or when no line
// holds as many values as its fields with the pool number and one, where the pool number
// would stand, holds a value written as no pool number is ("7,105.", ".", "0"). A pool number
// is one of the company's pools (1 to PoolCount) written in digits alone: any other ("3.6",
// "-1", "2187x", a pool the company lacks) refuses the file, naming the line and the value,
// on every road that reads it; a value its field's rule
// does not take from a file (ReadInputsField: text that is no number, an index the engine may
// not take, a negative or too large cost complement, a cost FIFO that works out beside the
// line's FIFO inventory to a FIFO cost complement its rule refuses, as typed on Screen 3
// (JudgeComplementOfCostFifo) ...) refuses the file, naming the line,
// the pool and the field (quoting the value as the line writes it), and so does a pool line
// with fewer values than its fields (one left empty) or with more than its list of data fields
// names, rather than the values going into the wrong fields. Each column is read into the
// field its name gives: a layer pricing index under a layer pricing method that prices no
// layer with it is left out, never read as the current index. An index is read as every road
// reads it (CurrentIndexAsGiven, LayerPricingIndexAsGiven): 0 is no index given and reads as
// 1; "2%" is 1.02. A missing file beeps
// six times and changes nothing (result.missing). When DataModified is -1 at the end the
// Screen 3 fill hook runs.
FileResult ReadLifoInputsFile();
// The same from bytes in memory (`fileName` serves messages only).
FileResult ReadLifoInputsFileFromBytes(const std::string& bytes, const String& fileName);
// The current index of each pool as its line writes it (pool -> the number on the line, 0
// when its lines give none), beside the reading above: a pool without FIFO reads as an index
// of 1, while Screen 3 shows the index saved with it as it was typed. Every pool the file has
// a line for has an entry, and no other pool. Filled when the read succeeds.
using IndexesAsWritten = std::map<long, Double>;
FileResult ReadLifoInputsFile(IndexesAsWritten* asWritten);
// ReadLifoInputsFile for a caller that says a refusal itself, in its own box (a report that
// stops, or leaves the projection or a company out): the refusal is not shown by the read as
// well, so the user reads it once. What the read tells of a file it does read (the company
// folder's own, read in place of one named elsewhere) is shown as the read shows it.
FileResult ReadLifoInputsFileRefusalSaidByCaller();
FileResult ReadLifoInputsFileFromBytes(const std::string& bytes, const String& fileName, IndexesAsWritten* asWritten);

// The current index a save of the inputs keeps for pool p: the index its line wrote
// (`asWritten`) where the reading takes another (a pool without FIFO reads as 1), else the one
// read. Screen 3 shows it and saves it, and the batch writes it again for a pool no row of its
// workbook gives inputs, so that the close says of it what it says of the file read.
Double IndexAsSaved(Integer p, const IndexesAsWritten& asWritten);

// The lines the last read of an inputs file held for pools the company setup does not name
// (a blank name: a pool taken out of the setup after the file was saved; a pool above the
// company's count), as pool and FIFO, in pool order. A line of a pool above the count is read
// aside, into no input array. No screen shows such a line and the close books nothing of it; every save of the
// period's inputs writes it again as it was read (the file a close or unclose rebuilds from the
// history excepted), so that no save drops a line nobody saw. Screen 3's note, the close's
// question and the batch's result line name them (PoolsOfLinesNotNamed). Every read that
// succeeds replaces them; a read of the company setup forgets them.
using LineOfPoolNotNamed = std::pair<Integer, Double>;
std::vector<LineOfPoolNotNamed> LinesOfPoolsNotNamed();
// Those pools as every road names them: "pool 4 (FIFO 380,250)", "pools 4 (FIFO 380,250) and
// 6 (FIFO 0)".
String PoolsOfLinesNotNamed(const std::vector<LineOfPoolNotNamed>& lines);
// What a report that projects the period under way from the inputs file says of those lines,
// which it leaves out, "" when there are none: "The LIFO inputs file inputs12_31_2016.prn of
// Harbor Hardware has a line for pool 6 (FIFO 12,000), which is not in the company setup: it
// is left out of the projection of the period under way."
String LinesLeftOutNote(const std::vector<LineOfPoolNotNamed>& lines);

// Screen 3 installs the fill of its grid that follows a read while DataModified is -1; it is
// given each pool's current index as the file writes it, so that the grid shows it as typed.
void SetScreen3FillHook(std::function<void(const IndexesAsWritten&)> hook);

// Pieces of the format, for tests and the batch.
String LifoInputsFieldList();                // the "Data fields included in file:" line
String LifoInputsPoolLine(int pool);         // the line of pool p from the input arrays
String FormatLifoFifo(Double value);         // "#,###.###"
String FormatLifoIndex(Double value);        // kInputsFileIndexPicture
String FormatLifoRatio(Double value);        // kInputsFileRatioPicture
String FormatLifoDollars(Double value);      // "#,##0"

}  // namespace tw
