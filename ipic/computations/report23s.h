// The summary of an IPIC run by pool (Report 23S) and the hand-over of the pool results
// to the LIFO inputs of the period being calculated.
//
// BuildReport23S fills Report23STable (and, under the dual index method, the pool cells
// of Report23SITable) from the run state: title block, heading rows, one row per shown
// pool, the all-pools line, the tie check against the input sheet's grand total and the
// notes; under the dual index method the twin takes every cell it lacks from Report 23S
// and both get their own titles. Along
// the way it loads the current LIFO inputs (PrepareLifoInputs), clears the inputs of
// pools the sheet no longer carries (AbsentPoolsPass), replaces each company pool's
// inputs by its IPIC results (HandOverPoolInputs) and, for a run of the next period to
// close, writes the inputs file named after the IPIC data file and the company setup
// (SaveLifoInputs).
//
// A runtime error ends the step that met it under the IPIC trap (ErrorFlag 1, recorded in
// IpicRunErrors). A failure before every pool is handed over writes nothing to disk; once
// they are, a failure in the closing lines does not keep the inputs from being saved.
#pragma once
#include "platform/basic/types.h"

namespace tw {

void BuildReport23S();

// The steps of BuildReport23S, for the driver's tests.
void PrepareLifoInputs();
void AbsentPoolsPass();
void HandOverPoolInputs(Integer p);
// True when nothing had to be saved or the save succeeded; a failed write has shown its
// message naming the file and leaves DataModified as it was.
bool SaveLifoInputs();
// The inputs file name made from the IPIC data file's path: the file name up to its last
// "." (the whole name when it has none), "\" or "/" separating folders; "" when the path
// names no file.
String LifoInputsBaseName(const String& dataFilePath);

}  // namespace tw
