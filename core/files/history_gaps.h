// Pools whose base period is closed but whose records the history file lacks, told apart
// as a history file cut short (damaged) or a pool whose history is still to be entered,
// and the message the main menu and the history reports give for the latter.
#pragma once
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// The named pools whose base period is closed but whose records the history file lacks
// (PoolRecordsMissing), in two kinds: `cut`, when the file holds records past the last
// one the pools it still holds use (it was longer once: damaged), and `toEnter`, when the
// file ends where its last written pool ends (a pool added after its base period was
// closed, whose history is still to be entered).
struct HistoryGaps {
  std::vector<Integer> cut;
  std::vector<Integer> toEnter;
};
HistoryGaps FindHistoryGaps();
// Whether a check of every pool's history takes pool p's missing records as damage
// (PoolHistoryLoads::Load's `recordsRequired`): not for a pool whose history is still to
// be entered, which reads as empty and is told as such (HistoryToEnterText).
bool HistoryRecordsRequired(const HistoryGaps& gaps, Integer pool);
inline constexpr const char* kHistoryToEnterTitle = "LAYER HISTORY TO BE ENTERED";
// The message of pools whose history is still to be entered ("" for none).
String HistoryToEnterText(const std::vector<Integer>& pools);


}  // namespace tw
