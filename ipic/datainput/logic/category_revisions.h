// Discontinued and recoded PPI categories: the revision sections of the PPI category list
// (catname.ppi), the chains of replacements inside them, and the rewrite of the calculation
// input's codes with the Report 25 rows it leaves; then the names of those rows and the
// CPI drug categories of the 12/2009 structure change.
#pragma once
#include <unordered_map>
#include <vector>

#include "ipic/indexfiles/logic/ppi_category_revisions.h"  // the list's one reader
#include "platform/basic/types.h"

namespace tw {

// The months that decide whether a revision applies to the run: recoded entries by the
// current index month, the others by the prior-year index month.
struct RevisionMonths {
  Integer indexYear = 0;
  Integer indexMonth = 0;
  Integer priorIndexYear = 0;
  Integer priorIndexMonth = 0;
};

// True when the revision dated `date` applies: its year is before the deciding year, or the
// same year and its month is not after the deciding month. A date without "/" is taken as
// December of its year; a date of no month and year never applies.
bool ReplacementEffective(const CategoryRevision& entry, const RevisionMonths& months);

// Follows replacements that were themselves replaced (A by B, B by C: A by C), two passes
// at most.
void ResolveReplacementChains(std::vector<CategoryRevision>& entries, const RevisionMonths& months);

// The comma list of a replacement: the fields that read as a number above 0.
std::vector<String> SplitReplacementList(const String& list);

// Finds the rows of g.InputSheet whose category was discontinued or recoded, fills the
// Report 25 arrays (one row per category, in sheet order, named from the main list) and the
// recoded-code arrays, and rewrites a row's code where one replacement applies. Returns true
// when a row with several candidates already applies (the user must reassign it).
bool ReassignDiscontinuedCategories(CategoryRevisions& list, const RevisionMonths& months);

// Empties the Report 25 arrays (rows 0..rows; the manual and blocked flags keep at least
// the rows their readers index).
void ResetReport25Arrays(Long rows, Long choices);

// The CPI drug categories of a CPI sheet rewritten to the structure of the run's index
// months, with their Report 25 rows, and g.CpiDrugRecoding for new-structure codes left
// with dollars. Does nothing on a sheet without CPI rows or when PPI rows are in use.
void ReplaceCpiDrugCategories();

}  // namespace tw
