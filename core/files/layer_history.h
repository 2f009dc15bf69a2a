// The layer history of the pools: GetLapse loads the history of CurrentPool into the
// per-period history arrays of the shared state, WriteLayerHistory stores them back.
//
// Files, in the company folder (DiskDriveDefault):
//   layerhistory.dat  150 records per pool, periods base .. PeriodsClosed;
//   bhist.dat         50 records per pool, periods base .. 50 (older layout);
//   bhist1.dat        25 records per pool, periods 51 .. 75 (older layout).
// Records are LayerHistoryRecord (layer_history_record.h). Every write replaces the file
// through a temporary file, so a failed write leaves the old file as it was.
#pragma once
#include "core/files/file_result.h"
#include "core/files/layer_history_record.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kLayerHistoryFileName = "layerhistory.dat";
inline constexpr const char* kBhistFileName = "bhist.dat";
inline constexpr const char* kBhist1FileName = "bhist1.dat";

// Loads pool CurrentPool (pool 1 when it is 0) for periods 1..PeriodsClosed: elements
// 1..PeriodsClosed of the 21 history arrays are cleared, then filled from
// layerhistory.dat (unless HistoryMigration is 1) or else from bhist.dat / bhist1.dat.
// Without any history file the pool's history is all zero and nothing is shown.
// A stored value is taken unless it is not a finite number or its size is at most 1e-8;
// unusually large values (FIFO or dollars from 2e10, indexes from 2000, cost complements
// from 100) are kept and noted in the result and the problem log.
FileResult GetLapse();

// Stores the 17 persisted fields of periods base..PeriodsClosed of CurrentPool. Each
// record is read, changed in those fields and written back, so the bytes this program
// does not use (56..67, 132..147) keep what the record held (zeros for a new record).
// Writes layerhistory.dat when it exists or HistoryMigration is 1, else the older pair;
// a period after 75 has no room in the pair, so the pair is first copied into
// layerhistory.dat (CopyHistoryPairToLayerHistory). A pool without a base period (0) is
// refused with a message.
FileResult WriteLayerHistory();

// Copies the records of every named pool, periods base..PeriodsClosed (at most 75), from
// bhist.dat / bhist1.dat into layerhistory.dat, byte for byte, in one replacement of
// layerhistory.dat. The pair is left as it is (bhist.dat stays the marker of a company
// with a history). Does nothing (ok) when bhist.dat does not exist.
FileResult CopyHistoryPairToLayerHistory();

// The record last read or written by GetLapse / WriteLayerHistory.
LayerHistoryRecord& LayerHistoryBuffer();

// Reads record `recordNumber` (from 1) of a history file; zeros past the end of the file.
// Raises BasicError when the file cannot be read.
LayerHistoryRecord ReadLayerHistoryRecord(const String& path, long recordNumber);

// Takes a stored value into the history (the test GetLapse applies): 0 for a value that
// is not finite or whose size is at most 1e-8, the value itself otherwise.
Double AcceptHistoryValue(Double v);

}  // namespace tw
