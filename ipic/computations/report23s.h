// The summary of an IPIC run by pool (Report 23S) and the hand-over of the pool results
// to the LIFO inputs of the period being calculated.
//
// BuildReport23S fills Report23STable (and, under the dual index method, the pool cells
// of Report23SITable) from the run state: title block, heading rows, one row per shown
// pool, the all-pools line, the tie check against the input sheet's grand total and the
// notes; under the dual index method the twin takes every cell it lacks from Report 23S
// and both get their own titles. Along
// the way it loads the current LIFO inputs (PrepareLifoInputs), clears the inputs of
// pools the sheet no longer carries (AbsentPoolsPass) and replaces each company pool's
// inputs by its IPIC results (HandOverPoolInputs). It writes nothing to disk: once every
// report is built, the run saves the inputs file named after the IPIC data file and the
// company setup (SaveLifoInputs) for a run of the next period to close.
//
// A runtime error ends the step that met it under the IPIC trap (ErrorFlag 1, recorded in
// IpicRunErrors). A failure before every pool is handed over leaves nothing to save.
#pragma once
#include <functional>
#include <vector>

#include "core/files/file_result.h"
#include "platform/basic/types.h"

namespace tw {

void BuildReport23S();

// The steps of BuildReport23S, for the driver's tests.
void PrepareLifoInputs();
void AbsentPoolsPass();
// The company's pools with layer history that hold none of the sheet's dollars, in pool
// order: those the automatic pooling leaves out (PoolsLeftOutWithHistory) or, under the
// company's own pooling, those without a line with dollars whose FIFO AbsentPoolsPass
// cleared. Report 23S shows each with a FIFO of 0 and a note, and hands it over as a pool
// without inventory (LiquidatedPoolInputs), which the close of the period liquidates.
std::vector<Integer> PoolsWithHistoryWithoutDollars();
void HandOverPoolInputs(Integer p);
// How many pools the hand-over reaches: the company's pools and, when the run numbers the
// pools by automatic pooling, every pool it formed, however many pools the company has
// now; saving the pooling gives the company those pools, and their inputs must be there
// when it does. Never beyond the pools a company can hold.
Integer HandOverPoolCount();
// True when the last BuildReport23S handed every shown pool over, the run is of the next
// period to close, the IPIC data file names an inputs file and no pool of the run was left
// without an index (RunSavesNothing, run_index.h).
bool LifoInputsToSave();
// The pools whose handed-over index the LIFO inputs do not take, one line each naming the
// pool, the index and why, with the pool's IPIC index and the inflation factor; "" when
// every handed-over index is taken: the current index (and, under the dual index method,
// the layer pricing index) as the inputs now hold it, after the cumulative index block
// handed its column 10 over, is one IndexTakenInRange takes (never negative) and above 0
// for a pool with FIFO dollars.
String HandOverRangeProblems();
// Before SaveLifoInputs: true when what the last BuildReport23S handed over may be saved.
// False, after a message, when an index is out of range (HandOverRangeProblems) or when the
// inputs file it would write is another existing file (InputsReplaceQuestion,
// core/files/lifo_inputs.h, asked through the run's host) and the user keeps it; then
// nothing may be saved.
bool HandOverMayBeSaved();
// Saves what the last BuildReport23S handed over when LifoInputsToSave, as one change of
// the company with the files `alsoWrite` writes (`alsoProtect`). True when nothing had to
// be saved or the save succeeded; a failed write has shown its message naming the file,
// is recorded in IpicRunErrors and leaves DataModified as it was. After a save the input
// arrays hold what the saved file gives back, as the close will read it. The pools of
// `poolsWithoutLine` get no line in the file (SaveLifoInputsFileAndSetup).
bool SaveLifoInputs(const std::vector<String>& alsoProtect = {}, const std::function<FileResult()>& alsoWrite = {},
                    const std::vector<Integer>& poolsWithoutLine = {});
// The inputs file name made from the IPIC data file's path: the file name up to its last
// "." (the whole name when it has none), "\" or "/" separating folders; "" when the path
// names no file.
String LifoInputsBaseName(const String& dataFilePath);

}  // namespace tw
