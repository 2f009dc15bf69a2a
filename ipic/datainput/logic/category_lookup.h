// Lookup Category Names of the IPIC data input screen: beside every code of the data sheet,
// the name the BLS category list gives it (catname.cpi for a CPI sheet, catname.ppi for a
// PPI sheet), with the codes repaired in place (markers cut, trailing zeros shortened to the
// listed code, a lost leading zero restored) and unlisted numeric codes marked. Only cells
// of the grid's current sheet change; nothing is written to disk.
#pragma once
#include "platform/basic/types.h"

namespace tw {

class DataInputScreen;

enum class LookupOutcome {
  Done,         // the names are written (or the sheet has no code rows)
  ListMissing,  // the category list could not be opened (the opener has told the user)
  Failed,       // a run-time failure: cells already written stay written
};

// The status box shows "Reading <row>" as the rows go and is hidden at the end.
LookupOutcome LookupCategoryNames(DataInputScreen& screen);

}  // namespace tw
