#include "core/files/history_gaps.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>

#include "core/files/layer_history.h"
#include "core/files/layer_history_record.h"
#include "core/state/shared_state.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

// The layout of a history file, from its name.
HistoryFile LayoutOf(const String& path) {
  const auto endsWith = [&](const char* name) {
    const String n(name);
    return path.size() >= n.size() && path.compare(path.size() - n.size(), n.size(), n) == 0;
  };
  if (endsWith(kLayerHistoryFileName)) return HistoryFile::kLayerHistory;
  if (endsWith(kBhist1FileName)) return HistoryFile::kBhist1;
  return HistoryFile::kBhist;
}

// The whole records a history file holds (0 when it is not there).
long RecordsIn(const String& path) {
  try {
    if (!ExistQuietly(path)) return 0;
    return static_cast<long>(FileLength(path) / static_cast<std::int64_t>(kLayerHistoryRecordSize));
  } catch (const std::exception&) {
    return 0;
  }
}

// The last record of `file` that pool p's closed periods use (0 when none).
long LastRecordUsed(HistoryFile file, Integer p, Integer closed) {
  const long base = g.PoolBasePeriod(p);
  if (base < 1 || base > closed) return 0;
  const long last = file == HistoryFile::kBhist && closed > kBhistBlock ? kBhistBlock : closed;
  for (long k = last; k >= base; --k) {
    const long n = HistoryRecordNumber(file, p, base, k);
    if (n != 0) return n;
  }
  return 0;
}

}  // namespace

HistoryGaps FindHistoryGaps() {
  HistoryGaps gaps;
  const Integer closed = g.PeriodsClosed;
  std::vector<std::pair<Integer, String>> missing;  // pool, the file that lacks its records
  for (Integer p = 1; p <= g.PoolCount && p <= kMaxPools; ++p) {
    if (Trim(g.PoolName(p)).empty()) continue;
    const String file = PoolRecordsMissing(p, closed);
    if (!file.empty()) missing.push_back({p, file});
  }
  for (const auto& entry : missing) {
    const Integer pool = entry.first;
    const String& file = entry.second;
    // A file that holds records past the last one the pools it still holds use was longer
    // once: it has been cut before this pool's records. Otherwise the file ends where this
    // program left it, and the pool (added after its base period was closed) has no
    // history yet.
    const HistoryFile layout = LayoutOf(file);
    long used = 0;
    for (Integer q = 1; q <= g.PoolCount && q <= kMaxPools; ++q) {
      if (Trim(g.PoolName(q)).empty()) continue;
      const bool lacks = std::any_of(missing.begin(), missing.end(),
                                     [&](const auto& m) { return m.first == q && m.second == file; });
      if (!lacks) used = std::max(used, LastRecordUsed(layout, q, closed));
    }
    (RecordsIn(file) > used ? gaps.cut : gaps.toEnter).push_back(pool);
  }
  return gaps;
}

bool HistoryRecordsRequired(const HistoryGaps& gaps, Integer pool) {
  return std::find(gaps.toEnter.begin(), gaps.toEnter.end(), pool) == gaps.toEnter.end();
}

String HistoryToEnterText(const std::vector<Integer>& pools) {
  if (pools.empty()) return String();
  const bool one = pools.size() == 1;
  const String who = one ? "it" : "them";
  return "The layer history of " + PoolsText(pools) + " is still to be entered: " + (one ? "its" : "their") +
         " base period is closed, and the history file holds no records for " + who + " yet." + g.CrLf + g.CrLf +
         "Enter the history with Input/Edit Historical Data (Report 16) before closing the next period. If it was "
         "entered before, the history file has been cut short: restore the company folder from a backup before "
         "saving anything.";
}

}  // namespace tw
