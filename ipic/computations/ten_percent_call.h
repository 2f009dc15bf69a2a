// Inside the 10% method: the state of one call (its arguments, its own lists) and its steps,
// one function per step, run in the order of TenPercentSteps(). Each step's file holds the
// steps of one stage of the method.
#pragma once
#include <cmath>
#include <optional>
#include <vector>

#include "core/state/ipic_state.h"
#include "ipic/computations/ipic_trap.h"
#include "ipic/computations/run_hooks.h"
#include "ipic/computations/ten_percent_method.h"

namespace tw {

class TenPercentCall {
 public:
  explicit TenPercentCall(const TenPercentArgs& args);

  const TenPercentArgs& a;
  const Integer p;       // the pool of the call
  const long first;      // FirstCategoryRow
  const long last;       // LastCategoryRow
  RunHooks& hooks;
  IpicTrapPlace place;

  // The call's own lists and values, shared by several steps.
  BArray<Integer> RolledIntoRow;          // rows: the line that took the row's dollars
  Integer TopLevelCount = 0;              // the pool's coded level-0 rows
  Integer GeneralCategoryCount = 0;       // 11, 12, 15 or 0
  Integer GeneralCategoryResult = 0;      // the answer of the last general-category look-up
  BArray<Integer> NoSpreadMark;           // rows (PPI): no placeholders spread below r
  std::vector<String> PoolPpiCodeList;    // the PPI codes of the pool's groups
  BArray2<Single> GeneralCategoryIndex;   // [year slot, general category]

  // Lets the window repaint now and then; called at every row of the long loops and walks
  // (the host is asked every few rows, since asking reads the clock).
  void Tick() {
    if ((ticks_++ & 31U) == 0) hooks.Pump();
  }

  bool PoolRow(long r) const { return a.IpicRowPool(p, r) == p; }
  // FIFO $ above the presence placeholders.
  bool WithFifo(long r) const { return std::fabs(a.LineFifo(p, r)) > PresenceEpsilon; }
  const String& Code(long r) const { return a.CategoryCode(r); }
  Integer Level(long r) const { return a.CategoryLevel(r); }
  // Row j contains the code of row k: Code(k) occurs anywhere in Code(j) (an empty code
  // occurs in every code).
  bool ContainsCode(long j, long k) const { return Code(j).find(Code(k)) != String::npos; }
  static bool Has(const String& text, const char* part) { return text.find(part) != String::npos; }

  // Row m is listed by row j: the decimal text of m occurs anywhere in RowRecoding(j).
  bool Lists(long j, long m);
  // The rows of the list that row k lists, ascending.
  const std::vector<Integer>& Members(long k);
  // The rows of the list that list row m, ascending.
  const std::vector<Integer>& Listers(long m);
  // The nearest row before `before` that lists m.
  std::optional<long> NearestListerBefore(long m, long before);

  // The general category of a row, left in GeneralCategoryResult as the look-up leaves it
  // (a row no rule covers keeps the answer of the look-up before it).
  Integer GeneralCategory(long r);

  // Row token of a member list: its row number, or none when the token's number does not
  // fit an Integer or names no row of the list.
  std::optional<long> TokenRow(const String& token) const;

 private:
  void BuildListing();
  unsigned ticks_ = 0;
  bool listing_built_ = false;
  std::vector<std::vector<Integer>> members_;  // by row - first
  std::vector<std::vector<Integer>> listers_;  // by row - first
  std::vector<signed char> gc_covered_;        // by row - first: 0 unknown, 1 covered, 2 not
  std::vector<Integer> gc_value_;
};

// Set-up.
void ExcludeBlankCodeRows(TenPercentCall& c);
void MarkOwnIndexLines(TenPercentCall& c);
void FlagRemainderRows(TenPercentCall& c);
void KeepTable5Lines(TenPercentCall& c);
void FlagAncestorLines(TenPercentCall& c, long r);
// Special CPI lines and parents with open detail.
void KeepSpecialCpiLines(TenPercentCall& c);
void ReleaseParentsWithOpenDetail(TenPercentCall& c);
// Presence placeholders below member lists.
void MarkNoSpreadFamilies(TenPercentCall& c);
void SpreadPresencePlaceholders(TenPercentCall& c);
// Single-row general categories and flagged lines.
void KeepSingleRowGeneralCategories(TenPercentCall& c);
void FlagLinesWithNotPresentDetail(TenPercentCall& c);
// Level-by-level roll-up.
void RollUpByLevel(TenPercentCall& c);
// Only-child lines and blank-code rows.
void MergeOnlyChildLines(TenPercentCall& c);
void ClearBlankCodeRows(TenPercentCall& c);
// The pool's category indexes.
enum class FillMode : int { SameLevel = 1, ParentChain = 2, MemberChain = 3, GeneralCategory = 4 };
void BuildGeneralCategoryIndex(TenPercentCall& c);
void FillMissingPoolIndex(TenPercentCall& c, FillMode mode, long y, long r);
void CompleteMissingPoolIndexes(TenPercentCall& c);
void TakePrecedingPoolIndex(TenPercentCall& c);
void SetNoIndexPlaceholders(TenPercentCall& c);
// Marks of rolled rows.
void MarkRolledRowsWithLineCode(TenPercentCall& c);
void MarkRemainingRows(TenPercentCall& c);
// The pool's PPI codes.
void CollectPoolPpiCodes(TenPercentCall& c);
// Sub-category coverage and member lists.
void CheckSubCategoryCoverage(TenPercentCall& c);
void ResolveMemberLists(TenPercentCall& c);
void ResetAbsentPlaceholders(TenPercentCall& c);
// Roll-up marks.
void ClearMarksOverMarkedDetail(TenPercentCall& c);
void ClearPassedUpAmounts(TenPercentCall& c);
void MarkRolledLines(TenPercentCall& c);
bool CheckWithdrawnChain(TenPercentCall& c, long g);
// Remainder lines.
void MarkRemainderLines(TenPercentCall& c);

struct TenPercentStep {
  int order;         // 1..14: the steps of one order run together
  const char* name;
  void (*run)(TenPercentCall&);
};
// Every step of a call, in the order they run.
const std::vector<TenPercentStep>& TenPercentSteps();

// Walks that climb member lists end when a pass changes nothing; this bound stays as a
// backstop.
inline constexpr int kMaxChainPasses = 10000;

}  // namespace tw
