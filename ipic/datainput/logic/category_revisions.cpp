/*
 * Carries the dollars of discontinued categories over to their replacement codes in g.InputSheet
 * and fills the shared Report 25 arrays with what was found. For PPI, chains of replacements are
 * first resolved within the revision list, then each sheet row is followed through the dated
 * entries of its code, and the rows gathered on the way are copied into the arrays, which count
 * from 1. For CPI, a fixed table of drug categories is applied in one of two directions. Both
 * paths reset the same Report 25 arrays, so the later one replaces the earlier one's results.
 */
#include "ipic/datainput/logic/category_revisions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/data_sheet_cells.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"
#include "platform/kestrix/kestrix.h"

namespace tw {

namespace {

bool HoldsComma(const String& s) { return InStr(s, ",") > 0; }

String JoinCodes(const std::vector<String>& codes) {
  String out;
  for (std::size_t i = 0; i < codes.size(); ++i) out += (i == 0 ? "" : ",") + codes[i];
  return out;
}

}  // namespace

// A recoded entry is measured against the index month, any other against the prior index month,
// and the month itself counts as reached. An entry of 6/2005 is effective for a deciding month of
// 6/2005 but not 5/2005. A date that cannot be read is never effective.
bool ReplacementEffective(const CategoryRevision& entry, const RevisionMonths& months) {
  const std::optional<RevisionDate> date = ReadRevisionDate(entry.date);
  if (!date) return false;
  const Integer decidingYear = entry.recoded ? months.indexYear : months.priorIndexYear;
  const Integer decidingMonth = entry.recoded ? months.indexMonth : months.priorIndexMonth;
  if (date->year < decidingYear) return true;
  if (date->year > decidingYear) return false;
  return decidingMonth >= date->month;
}

// Fields without a number above zero are dropped, so a field's place in the result may differ from
// its place in the list.
std::vector<String> SplitReplacementList(const String& list) {
  std::vector<String> fields;
  Long position = 1;
  do {
    const String field = ParseString(position, list, ",");
    if (ParseNumber(field) > 0) fields.push_back(field);
  } while (position != 0);
  return fields;
}

// Points each replacement at the code that has since replaced it. With A to B, B to C and C to D
// in file order, the first pass gives A to C and B to D, and the second gives A to D. Stopping
// after two passes leaves longer chains partly followed, and also ends circular ones.
void ResolveReplacementChains(std::vector<CategoryRevision>& entries, const RevisionMonths& months) {
  // The dated entries of each code, in file order.
  std::unordered_map<String, std::vector<std::size_t>> byCode;
  for (std::size_t b = 0; b < entries.size(); ++b)
    if (!entries[b].date.empty()) byCode[entries[b].code].push_back(b);
  bool changed = false;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && !changed) break;
    for (CategoryRevision& a : entries) {
      if (a.replacement.empty() || a.date.empty()) continue;
      if (!HoldsComma(a.replacement)) {
        const auto it = byCode.find(a.replacement);
        if (it == byCode.end()) continue;
        // Only the first dated entry of the code is consulted here, unlike the comma lists below,
        // where each dated entry counts.
        const CategoryRevision& b = entries[it->second.front()];
        if (ReplacementEffective(b, months)) {
          a.replacement = b.replacement;
          changed = true;
        }
        continue;
      }
      // Each candidate that was itself replaced, in file order of the replacing entries.
      std::vector<std::size_t> replacing;
      for (const String& candidate : SplitReplacementList(a.replacement)) {
        const auto it = byCode.find(candidate);
        if (it != byCode.end()) replacing.insert(replacing.end(), it->second.begin(), it->second.end());
      }
      std::sort(replacing.begin(), replacing.end());
      replacing.erase(std::unique(replacing.begin(), replacing.end()), replacing.end());
      for (const std::size_t bi : replacing) {
        const CategoryRevision& b = entries[bi];
        if (&b == &a || !ReplacementEffective(b, months)) continue;
        changed = true;
        // Split afresh for each entry, because the one before may have altered the list. A
        // replacement that is itself a list merges in: "0571,0572" with 0572 replaced by
        // "0573,0574" becomes "0571,0573,0574".
        std::vector<String> candidates = SplitReplacementList(a.replacement);
        const auto at = std::find(candidates.begin(), candidates.end(), b.code);
        if (at != candidates.end()) *at = b.replacement;
        a.replacement = JoinCodes(candidates);
      }
    }
  }
}

// Sizes the arrays for the report. The two flag arrays and the choice columns never go below their
// fixed minimums, even when there are fewer rows or choices.
void ResetReport25Arrays(Long rows, Long choices) {
  const Long flagRows = std::max<Long>(rows, kMaxRecodedCategories);
  g.DiscontinuedCode.ReDim(0, rows);
  g.DiscontinuedName.ReDim(0, rows);
  g.DiscontinuedDate.ReDim(0, rows);
  g.ReassignedFifo.ReDim(0, rows);
  g.ReplacementCategoryCode.ReDim(0, rows);
  g.ReplacementCategoryName.ReDim(0, rows);
  g.ReplacementChoiceCode.ReDim(0, rows, 0, std::max<Long>(choices, kMaxReplacementChoices));
  g.ReplacementChoiceName.ReDim(0, rows, 0, std::max<Long>(choices, kMaxReplacementChoices));
  g.ManualReassignment.ReDim(0, flagRows);
  g.ReassignmentBlocked.ReDim(0, flagRows);
}

namespace {

// A dollar cell that qualifies its row, by the dollar cell's one rule: its mark "X" (alone or
// beside an amount), or dollars other than 0 however written.
bool HasDollars(const String& text) {
  const DollarCell cell = ReadDollarCell(text);
  return (cell.kind == DollarCell::Kind::Mark && cell.mark == 2) || cell.HoldsDollars();
}

struct Report25Row {
  String code, date, replacement;
  Double fifo = 0;
  bool manual = false, blocked = false;
  std::vector<String> choices;
};

}  // namespace

// Returns true when an effective replacement offers several codes and at least one of them is in
// the main list, so that a choice has to be made. Rows with a single effective replacement are
// rewritten at once.
bool ReassignDiscontinuedCategories(CategoryRevisions& list, const RevisionMonths& months) {
  g.Report25RowCount = 0;
  std::vector<CategoryRevision>& entries = list.entries;
  const Long revisionRows = std::max<Long>(static_cast<Long>(entries.size()), kMaxRecodedCategories);
  g.RecodedRowFlag.ReDim(0, revisionRows);
  g.RecodedCode.ReDim(0, revisionRows);
  g.RecodedNewCode.ReDim(0, revisionRows);
  g.RecodedIndexCurrent.ReDim(0, revisionRows);
  g.RecodedIndexPrior.ReDim(0, revisionRows);
  g.RecodedWeight.ReDim(0, revisionRows);
  // Done before the chains are resolved, so these arrays keep each replacement as the list gives
  // it. The index is the entry's own place, which leaves gaps at entries that are not recoded.
  for (std::size_t e = 0; e < entries.size(); ++e) {
    if (!entries[e].recoded) continue;
    const long k = static_cast<long>(e + 1);
    g.RecodedRowFlag(k) = 1;
    g.RecodedCode(k) = entries[e].code;
    g.RecodedNewCode(k) = entries[e].replacement;
  }
  ResolveReplacementChains(entries, months);

  std::unordered_map<String, std::vector<std::size_t>> byCode;  // dated entries of a code
  for (std::size_t e = 0; e < entries.size(); ++e)
    if (!entries[e].date.empty()) byCode[entries[e].code].push_back(e);

  const Long lastRow = g.InputSheet.UBound(1);
  const Long dollarCol = g.SheetHasPoolColumn + 2;
  const Long secondCol = g.SheetHasPoolColumn + 3;
  // The FIFO dollars of each code, kept up to date as codes are rewritten.
  std::unordered_map<String, Double> dollarsOf;
  for (Long h = 1; h <= lastRow; ++h) {
    const Double v = DollarsOf(g.InputSheet.Get(h, dollarCol));
    if (v != 0) dollarsOf[g.InputSheet.Get(h, 1)] += v;
  }
  // Moves the row's dollars from the old code to the new one. The cell is assigned last, because
  // until then it is still the key of the old total.
  const auto rewrite = [&](Long r, const String& to) {
    String& cell = g.InputSheet(r, 1);
    const Double v = DollarsOf(g.InputSheet.Get(r, dollarCol));
    if (v != 0) {
      dollarsOf[cell] -= v;
      dollarsOf[to] += v;
    }
    cell = to;
  };

  std::vector<Report25Row> rows;
  std::unordered_map<String, std::size_t> rowOf;
  bool reassignmentRequired = false;
  for (Long r = 1; r <= lastRow; ++r) {
    const String start = g.InputSheet.Get(r, 1);
    // Rows whose first two characters give no positive number are passed over, so "05" is taken
    // and "SE" is not.
    if (start.empty() || Val(Trim(Left(start, 2))) <= 0) continue;
    bool dollars = HasDollars(g.InputSheet.Get(r, dollarCol));
    if (!dollars && g.SecondDollarColumn != 0) dollars = HasDollars(g.InputSheet.Get(r, secondCol));
    if (!dollars || !list.InMainList(Trim(start))) continue;
    std::size_t next = 0;  // entries before this one are done for the row
    while (true) {
      const String code = g.InputSheet(r, 1);
      const auto found = byCode.find(code);
      if (found == byCode.end()) break;
      // Only entries further down the list than the last one used can follow. This guarantees an
      // end: if entry 5 turns A into B and entry 3 turns B into A, the row stops at B.
      const auto it = std::lower_bound(found->second.begin(), found->second.end(), next);
      if (it == found->second.end()) break;
      const CategoryRevision& e = entries[*it];
      next = *it + 1;
      const bool effective = ReplacementEffective(e, months);
      const bool several = HoldsComma(e.replacement);
      // A code is reported once, with the date and replacement of the first entry met for it.
      // Later rows with the same code are still rewritten.
      if (rowOf.count(code) == 0) {
        Report25Row row;
        row.code = code;
        row.date = e.date;
        row.replacement = e.replacement;
        row.manual = !effective;
        row.blocked = e.recoded;
        // The total for the code over the whole sheet at this moment, taken before this row is
        // rewritten. Rows of 100 and 50 give 150 on the first of them, including dollars already
        // moved here from other codes.
        row.fifo = dollarsOf[code];
        if (several) row.choices = SplitReplacementList(e.replacement);
        rowOf[code] = rows.size();
        rows.push_back(row);
      }
      // A list of codes or a replacement not yet effective leaves the cell alone; the loop then
      // goes on to the next dated entry of the same code.
      if (!several && effective && !e.replacement.empty()) rewrite(r, e.replacement);
    }
  }

  std::size_t choices = 0;
  for (const Report25Row& row : rows) choices = std::max(choices, row.choices.size());
  const Long n = static_cast<Long>(rows.size());
  ResetReport25Arrays(n, static_cast<Long>(choices));
  for (Long k = 1; k <= n; ++k) {
    const Report25Row& row = rows[static_cast<std::size_t>(k - 1)];
    g.DiscontinuedCode(k) = row.code;
    g.DiscontinuedName(k) = list.LastName(row.code);
    g.DiscontinuedDate(k) = row.date;
    g.ReassignedFifo(k) = row.fifo;
    g.ReplacementCategoryCode(k) = row.replacement;
    g.ManualReassignment(k) = row.manual ? 1 : 0;
    g.ReassignmentBlocked(k) = row.blocked ? 1 : 0;
    if (HoldsComma(row.replacement)) {
      for (std::size_t c = 0; c < row.choices.size(); ++c) {
        const long n2 = static_cast<long>(c + 1);
        g.ReplacementChoiceCode(k, n2) = row.choices[c];
        // A choice outside the main list keeps its code but gets no name, and does not by itself
        // call for a reassignment.
        if (list.InMainList(row.choices[c])) {
          g.ReplacementChoiceName(k, n2) = list.FirstName(row.choices[c]);
          if (!row.manual) reassignmentRequired = true;
        }
      }
    } else {
      g.ReplacementCategoryName(k) = list.FirstName(row.replacement);
    }
  }
  g.Report25RowCount = static_cast<Integer>(n);
  return reassignmentRequired;
}

// ---- CPI drug categories ----------------------------------------------------------------

namespace {

// One step of the fixed recoding: the code looked for and the code written in its place, each with
// the name shown in the report.
struct CpiDrugRow {
  const char* found;
  const char* foundName;
  const char* written;
  const char* writtenName;
};

// Towards the structure of 12/2009 (Report 25 rows 1 to 4).
constexpr CpiDrugRow kCpiDrugToNew[4] = {
    {"SEMA", "Prescription drugs", "SEMF01", "Prescription drugs"},
    {"SEMB", "Nonprescription drugs & medical supplies", "SEMF02", "Nonprescription drugs"},
    {"SEMB01", "Internal & respiratory over-the-counter drugs", "SEMF02", "Nonprescription drugs"},
    {"SEMB02", "Nonprescription medical equipment & supplies", "SEMG", "Medical equipment & supplies"},
};

// Back to the structure before 12/2009.
constexpr CpiDrugRow kCpiDrugToOld[4] = {
    {"SEMF", "Medicinal drugs", "SAM1", "MEDICAL CARE COMMODITIES"},
    {"SEMF01", "Prescription drugs", "SEMA", "Prescription drugs"},
    {"SEMF02", "Nonprescription drugs", "SEMB01", "Internal & respiratory over-the-counter drugs"},
    {"SEMG", "Medical equipment & supplies", "SEMB02", "Nonprescription medical equipment & supplies"},
};

String RowCode(Long r) { return UCase(Trim(g.InputSheet.Get(r, 1))); }

}  // namespace

void ReplaceCpiDrugCategories() {
  const Long lastRow = g.InputSheet.UBound(1);
  const Long dollarCol = g.SheetHasPoolColumn + 2;
  bool cpiRows = false;
  if (g.PpiInUse == 0) {
    for (Long r = 8; r <= lastRow && !cpiRows; ++r) {
      cpiRows = CategoryCodeFormOf(RowCode(r)) == CategoryCodeForm::Cpi && !g.InputSheet.Get(r, 2).empty();
    }
  }
  // Leaves before the reset, so that Report 25 rows from the PPI path survive on a sheet without
  // CPI rows.
  if (!cpiRows) return;
  ResetReport25Arrays(4, kMaxReplacementChoices);
  g.RecodedCode.ReDim(0, 4);
  g.RecodedNewCode.ReDim(0, 4);
  g.CpiDrugRecoding = 0;
  g.CpiDrugReplacement = 0;

  const auto apply = [&](long k, const CpiDrugRow& row, Long r, const char* date) {
    g.InputSheet(r, 1) = row.written;
    g.DiscontinuedCode(k) = row.found;
    g.DiscontinuedName(k) = row.foundName;
    g.ReplacementCategoryName(k) = row.writtenName;
    g.ReplacementCategoryCode(k) = row.written;
    // Adds up, since several sheet rows may carry the same code; the reset above made it start at
    // zero.
    g.ReassignedFifo(k) += DollarsOf(g.InputSheet.Get(r, dollarCol));
    // The count is 4 as soon as one slot has dollars, because each slot belongs to a fixed table
    // line and the used ones need not be adjacent.
    if (g.ReassignedFifo(k) != 0) g.Report25RowCount = 4;
    g.DiscontinuedDate(k) = date;
  };
  for (Long r = 8; r <= lastRow; ++r) {
    if (g.CpiDrugIndexState != 0) {
      if (g.CpiDrugStateFlag != 1) continue;
      for (long k = 1; k <= 4; ++k) {
        // The cell is read again for each k, but no code written by a table is also looked for by
        // that table, so a row is recoded at most once.
        if (RowCode(r) != kCpiDrugToNew[k - 1].found) continue;
        apply(k, kCpiDrugToNew[k - 1], r, "12/2009");
        // Only dollars under SEMA, the first slot, set this to 1. On the way back a match alone
        // sets -1, even without dollars.
        if (g.ReassignedFifo(1) != 0) g.CpiDrugReplacement = 1;
      }
    } else {
      for (long k = 1; k <= 4; ++k) {
        if (RowCode(r) != kCpiDrugToOld[k - 1].found) continue;
        apply(k, kCpiDrugToOld[k - 1], r, "12/2009*");
        g.CpiDrugReplacement = -1;
      }
    }
  }
  // Runs after the rewriting and so sees the new codes. A sheet with dollars in SEMB but none in
  // SEMA now holds SEMF02 with dollars, CpiDrugReplacement is still 0, and the flag is set here.
  for (Long r = 8; r <= lastRow; ++r) {
    if (g.CpiDrugRecoding != 0 || g.CpiDrugReplacement == 1) break;
    const String code = RowCode(r);
    if ((code == "SEMF" || code == "SEMF01" || code == "SEMF02" || code == "SEMG") &&
        DollarsOf(g.InputSheet.Get(r, dollarCol)) != 0)
      g.CpiDrugRecoding = 1;
  }
}

}  // namespace tw
