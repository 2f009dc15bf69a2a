// The base-year rebase: moves the index base of every pool's LIFO history to the period
// the user chose (SelectedPeriod), so that each pool's cumulative deflator index of that
// period becomes 1.000 and its amounts at base-year cost are restated in the new base.
// The restated history is recomputed by the layer engine and written back pool by pool.
//
// The rebase is all-or-nothing:
//   - every pool's factor is worked out and checked (above 0 and finite, and so is every
//     restated amount and index) before any file is touched; a pool that fails the check
//     is named in a message and nothing is written;
//   - the history files that exist are copied byte for byte to their "b4rebase" backups
//     first (bhist.dat to bhistb4rebase.bak, bhist1.dat to bhist1b4rebase.bak,
//     layerhistory.dat to layerhistoryb4rebase.bak); each rebase replaces the backups;
//   - the whole rebase is one company transaction (core/files/company_transaction.h):
//     when a recomputation or a write fails, or the program is killed half-way, the
//     history files and the backups are put back as they were (a history file the rebase
//     created is removed again); a failure is named in a message.
//
// Every named pool is rebased (FIFO pools included); a pool whose base period lies after
// the last closed period has no history yet and is left alone. The pools' base periods and
// the company setup file are not changed. Qt-free: questions
// and messages go through the dialog service.
#pragma once

#include <functional>

#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kBhistRebaseBackupName = "bhistb4rebase.bak";
inline constexpr const char* kBhist1RebaseBackupName = "bhist1b4rebase.bak";
inline constexpr const char* kLayerHistoryRebaseBackupName = "layerhistoryb4rebase.bak";

inline constexpr const char* kRebaseQuestionTitle = "ARE YOU SURE YOU WANT TO UPDATE THE BASE YEAR?";
inline constexpr const char* kRebaseFailureTitle = "BASE YEAR NOT UPDATED";

enum class RebaseOutcome {
  Declined,  // the user answered No: nothing was copied or changed
  Rebased,   // every pool was rebased, recomputed and written
  Refused,   // a check failed before anything was written (message shown)
  Failed,    // a recomputation or write failed; the history files were restored (message shown)
};

struct RebaseResult {
  RebaseOutcome outcome = RebaseOutcome::Declined;
  Integer pool = 0;  // the pool that was refused or failed (0 when none)
  String message;    // the text shown for Refused and Failed
};

// The question asked before a rebase to period `period` (its line break is line feed then
// carriage return, as this question has always been built).
String RebaseQuestionText(Integer period);

// The rebase factor of the loaded history of CurrentPool for the new base period s: the
// current-year cost over the inventory at base of period s, or, when that inventory is 0,
// the cumulative index of period s.
Double RebaseFactor(Integer s);

// Restates the loaded history of CurrentPool from its base period through PeriodsClosed
// with factor m: every inventory at base is multiplied by m; when the new base period has
// no inventory at base, the cumulative and inflator indexes are divided by m too (and the
// base period's current-year index follows its new cumulative index); otherwise those of
// the periods without inventory at base, whose indexes the recomputation keeps.
void RestateHistory(Integer s, Double m);

// The whole command (the rebase branch of the period selection, after SelectedPeriod has
// been set): asks the question, checks, backs up, rebases every named pool and writes its
// history. RebaseMode and SelectedPeriod are not changed here (the period selection does
// that). ErrorFlag is 1 after Refused or Failed.
RebaseResult UpdateBaseYear();
// The same for the new base period `period` (a period selection of another report).
RebaseResult UpdateBaseYear(Integer period);

// For tests: called before each pool's history is written (after its recomputation); a
// hook that throws a tw::BasicError makes that step fail. An empty function removes it.
void SetRebaseWriteHook(std::function<void(Integer pool)> hook);

}  // namespace tw
