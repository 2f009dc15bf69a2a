/*
 * Runs the 10% method on one pool as a fixed sequence of steps and answers the row questions those
 * steps share. One call object carries the pool, the row range and the working lists from step to
 * step. The member-list texts are parsed on the first question and kept in both directions, row to
 * members and member to listing rows. Set-up and steps each run under the error trap, and the
 * first failure ends the sequence. The PPI list copy sits in the run state, outside the call
 * object, so it outlives a pool and is reset separately.
 */
#include "ipic/computations/ten_percent_method.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/computations/general_category.h"
#include "ipic/computations/ten_percent_call.h"
#include "platform/basic/convert.h"

namespace tw {

TenPercentArgs TenPercentArgsOfRun() {
  // The values bind by position to the reference members, so their order must match the struct.
  // Neighbours of the same type, such as the three PPI and CPI Integers, could be swapped without
  // a compile error. The last row is bound to CategoryRowIndex, and Settings to the run state
  // itself.
  return TenPercentArgs{g.CategoryIndex,     g.MissingIndexMarks, g.FirstCategoryRow, g.CategoryRowIndex,
                        g,                   g.IpicRowPool,       g.CategoryLevel,    g.CategoryListNumber,
                        g.RowIndexUse,       g.LineFifo,          g.TenPercentThreshold, g.RollUpMarks,
                        g.RolledUpFifo,      g.CategoryCode,      g.RowRecoding,      g.PoolCategoryIndex,
                        g.RowInPool,         g.PoolMaxLevel,      g.RowTenPctState,   g.RunFlags,
                        g.CurrentYearSlot,   g.PoolIndex,         g.CpiInUse,         g.PpiInUse,
                        g.PpiCodesFound,     g.TenPercentPools};
}

// Clearing the read state also clears the -1 of a failed read, which would otherwise make
// CollectPoolPpiCodes raise an error again without trying the file.
void ForgetPpiCodeList() {
  g.PpiCodeListRead = 0;
  g.PpiCodeListWidth = 0;
  g.PpiCodeListLines.clear();
}

TenPercentCall::TenPercentCall(const TenPercentArgs& args)
    : a(args), p(args.PoolIndex), first(args.FirstCategoryRow), last(args.LastCategoryRow), hooks(IpicRunHooks()) {
  place.pool = p;
  RolledIntoRow.ReDim(first, last);
}

void TenPercentCall::BuildListing() {
  listing_built_ = true;
  const std::size_t n = last >= first ? static_cast<std::size_t>(last - first + 1) : 0;
  members_.assign(n, {});
  listers_.assign(n, {});
  for (long k = first; k <= last; ++k) {
    const String& text = a.RowRecoding(k);
    if (text.empty()) continue;
    std::vector<Integer>& mine = members_[static_cast<std::size_t>(k - first)];
    // Every row number whose decimal text occurs in the list: the digit substrings that
    // do not begin with a 0 (or are "0"), at most 5 digits (rows are Integers).
    for (std::size_t i = 0; i < text.size(); ++i) {
      // With rows 1 to 200, "12+105" yields 1, 12, 2, 1, 10, 105 and 5: the same hits a plain text
      // search for each row number would give.
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
      if (text[i] == '0') {
        if (first <= 0 && last >= 0) mine.push_back(0);
        continue;
      }
      long value = 0;
      for (std::size_t j = i; j < text.size() && j < i + 5; ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) break;
        value = value * 10 + (text[j] - '0');
        if (value >= first && value <= last) mine.push_back(static_cast<Integer>(value));
      }
    }
    // Sorting serves the binary search in Lists, and a number found twice must count once. The
    // listers need no sort, because k rises through the outer loop.
    std::sort(mine.begin(), mine.end());
    mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
    for (Integer m : mine) listers_[static_cast<std::size_t>(m - first)].push_back(static_cast<Integer>(k));
  }
}

// The row must lie in first..last, since the result is picked by its offset from first.
const std::vector<Integer>& TenPercentCall::Members(long k) {
  if (!listing_built_) BuildListing();
  a.RowRecoding(k);  // bounds
  return members_[static_cast<std::size_t>(k - first)];
}

const std::vector<Integer>& TenPercentCall::Listers(long m) {
  if (!listing_built_) BuildListing();
  a.RowRecoding(m);  // bounds
  return listers_[static_cast<std::size_t>(m - first)];
}

bool TenPercentCall::Lists(long j, long m) {
  // Rows outside the range were left out of the listing, so the text itself is searched, with the
  // same substring rule.
  if (m < first || m > last) return a.RowRecoding(j).find(std::to_string(m)) != String::npos;
  const std::vector<Integer>& members = Members(j);
  return std::binary_search(members.begin(), members.end(), static_cast<Integer>(m));
}

// Finds the last lister strictly below the limit: with listers 4, 9 and 12, a limit of 9 gives 4
// and a limit of 10 gives 9. Pool membership is not checked here.
std::optional<long> TenPercentCall::NearestListerBefore(long m, long before) {
  const std::vector<Integer>& listers = Listers(m);
  auto it = std::lower_bound(listers.begin(), listers.end(), static_cast<Integer>(std::min(before, 32767L)));
  if (it == listers.begin()) return std::nullopt;
  return static_cast<long>(*(it - 1));
}

// An unanswered row returns the result of the previous question, so the order of calls matters:
// after a row that gave 3 it returns 3, after one that gave 7 it returns 7.
Integer TenPercentCall::GeneralCategory(long r) {
  if (r < first || r > last) {
    GeneralCategoryOfRow(a.CpiInUse, a.PpiInUse, static_cast<Integer>(r), GeneralCategoryResult, a.CategoryCode);
    return GeneralCategoryResult;
  }
  if (gc_covered_.empty()) {
    gc_covered_.assign(static_cast<std::size_t>(last - first + 1), 0);
    gc_value_.assign(gc_covered_.size(), 0);
  }
  const std::size_t i = static_cast<std::size_t>(r - first);
  if (gc_covered_[i] == 0) {
    // A rule either answers for the row or leaves the caller's value: one look-up with a
    // value no rule gives tells which.
    constexpr Integer kUnanswered = -32768;
    Integer probe = kUnanswered;
    GeneralCategoryOfRow(a.CpiInUse, a.PpiInUse, static_cast<Integer>(r), probe, a.CategoryCode);
    // 0 means not looked up yet, 1 answered, 2 unanswered. The carried-over value is not cached
    // for a 2, because it depends on the row asked before.
    gc_covered_[i] = probe == kUnanswered ? 2 : 1;
    gc_value_[i] = probe;
  }
  if (gc_covered_[i] == 1) GeneralCategoryResult = gc_value_[i];
  return GeneralCategoryResult;
}

std::optional<long> TenPercentCall::TokenRow(const String& token) const {
  const Double value = ParseNumber(token);
  // Values beyond the Integer range are turned away before CInt has to convert them, so such a
  // token simply names no row.
  if (value >= 32767.5 || value <= -32768.5) return std::nullopt;
  const long row = CInt(value);
  if (row < first || row > last) return std::nullopt;
  return row;
}

// The table order is the run order, and steps rely on it: MarkNoSpreadFamilies fills the marks
// that SpreadPresencePlaceholders reads and then releases, and MarkRemainingRows takes only rows
// that MarkRolledRowsWithLineCode left unmarked.
const std::vector<TenPercentStep>& TenPercentSteps() {
  static const std::vector<TenPercentStep> steps{
      {1, "ExcludeBlankCodeRows", ExcludeBlankCodeRows},
      {2, "MarkOwnIndexLines", MarkOwnIndexLines},
      {3, "FlagRemainderRows", FlagRemainderRows},
      {3, "KeepTable5Lines", KeepTable5Lines},
      {4, "KeepSpecialCpiLines", KeepSpecialCpiLines},
      {4, "ReleaseParentsWithOpenDetail", ReleaseParentsWithOpenDetail},
      {5, "MarkNoSpreadFamilies", MarkNoSpreadFamilies},
      {5, "SpreadPresencePlaceholders", SpreadPresencePlaceholders},
      {6, "KeepSingleRowGeneralCategories", KeepSingleRowGeneralCategories},
      {6, "FlagLinesWithNotPresentDetail", FlagLinesWithNotPresentDetail},
      {7, "RollUpByLevel", RollUpByLevel},
      {8, "MergeOnlyChildLines", MergeOnlyChildLines},
      {8, "ClearBlankCodeRows", ClearBlankCodeRows},
      {9, "CompleteMissingPoolIndexes", CompleteMissingPoolIndexes},
      {9, "TakePrecedingPoolIndex", TakePrecedingPoolIndex},
      {9, "SetNoIndexPlaceholders", SetNoIndexPlaceholders},
      {10, "MarkRolledRowsWithLineCode", MarkRolledRowsWithLineCode},
      {10, "MarkRemainingRows", MarkRemainingRows},
      {11, "CollectPoolPpiCodes", CollectPoolPpiCodes},
      {12, "CheckSubCategoryCoverage", CheckSubCategoryCoverage},
      {12, "ResolveMemberLists", ResolveMemberLists},
      {12, "ResetAbsentPlaceholders", ResetAbsentPlaceholders},
      {13, "ClearMarksOverMarkedDetail", ClearMarksOverMarkedDetail},
      {13, "ClearPassedUpAmounts", ClearPassedUpAmounts},
      {13, "MarkRolledLines", MarkRolledLines},
      {14, "MarkRemainderLines", MarkRemainderLines},
  };
  return steps;
}

void ApplyTenPercentMethod(const TenPercentArgs& args) {
  IpicTrapPlace setupPlace;
  setupPlace.pool = args.PoolIndex;
  // The call is built inside the trap, so an error while sizing its lists is caught too; its own
  // place does not exist yet, hence the separate one.
  std::optional<TenPercentCall> call;
  if (!RunUnderIpicTrap("ApplyTenPercentMethod", setupPlace, [&] { call.emplace(args); })) return;
  for (const TenPercentStep& step : TenPercentSteps()) {
    // Without this reset, an error raised before a step sets its row would be recorded against the
    // last row of the step before.
    call->place.row = 0;
    call->place.detail.clear();
    if (!RunUnderIpicTrap(step.name, call->place, [&] { step.run(*call); })) return;
  }
}

}  // namespace tw
