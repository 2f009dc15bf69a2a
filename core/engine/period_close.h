// Period close and unclose of the open company (DiskDriveDefault).
//
// ClosePeriod turns the inputs of the period under way (CurrentInputsFile) into one more
// period of layer history for every pool and moves the company on by one period;
// UnclosePeriod takes the last closed period back. Both are all-or-nothing: each runs as
// one CompanyTransaction (core/files/company_transaction.h) that holds the company's lock,
// protects the history files, coinfow.dat and the inputs file before they are rewritten,
// owns the history batch and the saved shared state, and rolls everything back when a
// step fails (a message names the pool and the step) or finishes or undoes it on the next
// read when the program was killed. A company another program is changing is refused
// with a message. ClosePeriod's steps: CloseIsPossible (refusals and the question),
// ClosePreflight (pools without history, the inputs file), CloseComputePools (every
// pool's new period into the history batch), CloseWriteCompanyFiles (history, then
// coinfow.dat), CloseRereadCompany (setup read again, inputs file rebuilt), then the
// transaction's commit.
//
// Questions and messages go through the dialog service (platform/basic/dialogs.h).
#pragma once

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "core/files/lifo_inputs.h"
#include "platform/basic/types.h"

namespace tw {

// The title of the close's question about pools without FIFO whose inputs file line gives
// a current index other than 1 (not asked in QuietMode).
inline constexpr const char* kIndexNotTakenTitle = "POOLS WITHOUT FIFO IN LIFO INPUTS FILE";
// The title of the close's question about pools with layer history that the inputs file has
// no line for, and of Screen 3's question before its Close saves the figures it shows for them.
inline constexpr const char* kPoolsMissingTitle = "POOLS MISSING FROM LIFO INPUTS FILE";
// The title of the close's question about lines of the inputs file for pools the company setup
// does not name, which the close books nothing of (not asked in QuietMode).
inline constexpr const char* kLinesNotNamedTitle = "LINES FOR POOLS NOT IN THE COMPANY SETUP";

// Whether a close of the period after `d` closes pool p: a named pool whose base period is
// the period closed (a new pool: its base layer is stored) or an earlier one, unless it is
// `excluded` (no stored history, left out of the close). The close and the batch ask it of a
// pool without inputs alike: such a pool would be closed on no inputs.
bool CloseClosesPool(Integer p, Integer d, const std::set<Integer>& excluded);
// The words every road uses of pools a close of the period after `d` would close on no inputs:
// "pool 6 would be closed on no inputs" ("pools 2 and 6 would be ..."), followed by `because`.
String PoolsClosedOnNoInputsText(const std::vector<Integer>& pools, const String& because);

// What the close of period n says of the records the history file stores: its refusal when
// it would write a pool's periods over records kept for other periods, or read a pool's
// closed periods without records as liquidations ("" when it would not), and the pools the
// refusal names. The close is refused with it; every projection of period n (Screen 3 and
// its workbook, Reports 18, 18a, 19 and 1 of the period under way) asks it too and books no
// figure for those pools, saying ProjectionRefusedText. The history files are read once.
struct StoredRecordsFinding {
  String refusal;
  std::vector<Integer> pools;
};
StoredRecordsFinding StoredRecordsFindingOfClose(Integer n);
// What a projection of period n says of the pools of `finding`: "The close of the 12/31/2017
// period is refused as the layer history file stands, and no figure of it is projected for
// the pool it names:" and the close's refusal; "" when the close is not refused.
String ProjectionRefusedText(const StoredRecordsFinding& finding, Integer n);

// The read of the inputs file for a report that projects the period under way (Reports 18,
// 18a, 18c, 19 and 1): ReadLifoInputsFileRefusalSaidByCaller (`quiet`: ReadLifoInputsFile, for
// a caller that collects what it says), then the close's finding of the records stored
// (StoredRecordsFindingOfClose): a projection the close of the period would refuse is refused
// with ProjectionRefusedText in the result's message, as a refused inputs file is, and the
// report projects nothing of the period. `pools` (when given) receives the pools it names.
FileResult ReadInputsForProjection(bool quiet = false, std::vector<Integer>* pools = nullptr);

// Closes period PeriodsClosed + 1. Unless QuietMode is 1 the user confirms first
// ("CLOSE PERIOD END", default No); QuietMode is 0 afterwards. ErrorFlag is 1 when the
// close did not happen (declined, refused or failed), 0 after a close.
void ClosePeriod();

// The pools the last ClosePeriod closed at an index of 1 although their line in the inputs
// file gave another (a pool without FIFO is closed liquidated, CurrentIndexAsGiven), each
// with the index the line gave; empty when that close did not happen or had none.
const std::vector<std::pair<Integer, Double>>& IndexesNotStoredByLastClose();
// The pools of `asWritten` (pool and current index as its line writes it, the FIFO in
// InputFifo) that a close of the period after `d` closes at an index of 1 although their line
// gives another (no FIFO: CurrentIndexNotTaken), in pool order: those it closes from their
// history, not `excluded` (without stored history). The close asks about them and the batch's
// result lines name them, its projection's as its close's.
std::vector<std::pair<Integer, Double>> IndexesACloseDoesNotStore(Integer d, const std::set<Integer>& excluded,
                                                                  const IndexesAsWritten& asWritten);
// The lines of the inputs file the last ClosePeriod closed from that were for pools the
// company setup does not name (LinesOfPoolsNotNamed: pool and FIFO), of which it booked
// nothing; empty when that close did not happen or had none.
const std::vector<std::pair<Integer, Double>>& LinesNotBookedByLastClose();

// Element k of every per-period history array to 0 (values another pool left there), as the
// close clears the period it computes: a projection of the period under way clears it too,
// so that it shows what the close will store.
void ClearHistoryPeriod(long k);

// Period n of the current pool's history arrays as the close stores the base period of a
// pool added for it (its base period is n), from the current-period inputs
// (SetCurrentInputsOfPool): the period cleared first, then indexes 1.0 and the whole FIFO
// one layer at base, valued by NewPoolBasePeriod. No engine runs for such a pool and no
// other period is touched. The reports that show the period under way (18, 18a, 18c, 19)
// put a new pool's period there through it, so that they show what the close stores. In a
// UNICAP report run (WithUnicap "T" with a UNICAP mode, no close or unclose under way) the
// period's UnicapLayer is then the one RecomputeUnicapLayers gives it, which every UNICAP
// report of the period shows once it is closed: the layer at cost times the pool's UNICAP
// rate of the period, 0 without FIFO. The close stores none (UnicapLayer is not kept in
// the history file).
void StoreNewPoolBasePeriod(long n);

// Uncloses period PeriodsClosed (never the first one). Unless QuietMode is 1 the user
// confirms first ("UNCLOSE PERIOD END", default No). The inputs file of the period is
// rebuilt from its history first, so that it can be edited and closed again. ErrorFlag is 1
// when the unclose did not happen (declined, refused or failed), 0 after an unclose.
void UnclosePeriod();

// The pools whose layer pricing index the last UnclosePeriod could not give back into the
// unclosed period's inputs file (RebuildLifoInputsFile: the history keeps none and the
// period's file held no line of the period for them), each with the index the file states
// instead; empty when that unclose did not happen or gave every one back. The unclose's
// closing message names them.
const std::vector<std::pair<Integer, Double>>& LayerPricingIndexesNotGivenBackByLastUnclose();

// The label of a period as the close and unclose questions show it: trailing blanks
// removed, then everything after its last digit ("2009 FY" gives "2009"); a label
// without any digit is used whole (trimmed).
String ShortenPeriodLabel(const String& label);

// The main menu registers its caption refresh (RefreshMainMenuCaptions); close and unclose
// run it when they have finished.
// An empty function removes it.
void SetMainMenuCaptionRefresh(std::function<void()> refresh);

// For tests: called before each step of a close or unclose with the pool (0 for the
// company's own steps) and the step's name; a hook that throws a tw::BasicError makes
// that step fail. An empty function removes it.
using PeriodCloseStepHook = std::function<void(Integer pool, const String& step)>;
void SetPeriodCloseStepHook(PeriodCloseStepHook hook);

}  // namespace tw
