// The state of one BuildReport23 call that its sections share (report23.cpp: the passes,
// headings, line heads and line values; report23_close.cpp: line tails, pool closes and
// the end of the report).
#pragma once
#include "core/state/shared_state.h"
#include "ipic/computations/report_common.h"

namespace tw::report23 {

struct Build {
  bool dual = false;      // the inflator twin is written
  bool harmonic = false;  // option 17: weighted harmonic mean
  long R = 0;             // the last row written
  Double percentBase = 0;
  long poolFirstLineRow = 0;
  Double poolSum = 0, inflatorPoolSum = 0;
  Single lineRatio = 0;
  Integer remainingSeen = 0, inflatorRemainingSeen = 0;
  CodeMarkFindings marks;
  Report25Codes report25;
  Integer presentHash = 0, presentX = 0, notPresentStar = 0;
  bool derivedSubstitution = false;  // a row priced with its line's index for want of its own carries "><"
};

inline IpicReportTable& Table() { return g.Report23Table; }
inline IpicReportTable& Twin() { return g.Report23ITable; }

inline bool HasDollars(Integer p, Integer r) { return std::abs(g.LineFifo(p, r)) > PresenceEpsilon; }
inline Integer TenPct(Integer p) { return g.TenPercentPools.Get(p); }
inline bool Contains(const String& text, const String& part) { return text.find(part) != String::npos; }

// The text a left-out line shows in its INDEX CATEGORY TOTAL cell.
String LeftOutText(const String& reason);
// The text a line of the remaining items without an index of its own shows in that cell:
// its dollars are priced with the remaining items' index.
String PricedWithRemainingText();

// The pool index of a pool's totals row: "no index" for a pool the run gave none (0).
String PoolIndexText(Single index);

void LineTail(Build& b, Integer p, Integer r);
void ClosePool(Build& b, Integer p);
void FinishReport(Build& b, const String& blsFolderText);

}  // namespace tw::report23
