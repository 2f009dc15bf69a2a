// The names of the yearly BLS index files, one builder for the run's readers and the index history:
// "indx" & four-digit year & ("Final" for a PPI run whose index type setting is exactly
// "Final") & extension, or "indx" & two-digit year & extension for the files of 1980 to
// 1999. A CPI run never reads a "Final" file (the BLS publishes no final CPI indexes).
// File look-ups are case-insensitive, so the one spelling serves every caller.
#pragma once
#include "platform/basic/types.h"

namespace tw {

// The years an index file can hold: its name carries two digits for 1980 to 1999 and four
// from 2000 on.
inline constexpr Integer kFirstIndexFileYear = 1980;
inline constexpr Integer kLastIndexFileYear = 9999;

// ".ppi" when the PPI flags are both set, else ".cpi" when the CPI flag is, else "".
String IndexFileExtension(Integer cpiInUse, Integer ppiInUse, Integer ppiCodesFound);
// True when the index type setting selects the Final file of a run of this kind.
bool FinalIndexFile(const String& indexType, const String& extension);
// "indx2016.cpi", "indx2016Final.ppi".
String FourDigitIndexFileName(Integer year, const String& indexType, const String& extension);
// "indx16.cpi" (the last two digits of the year).
String TwoDigitIndexFileName(Integer year, const String& extension);
// A month label: the first three characters of the month text (leading blanks removed)
// and the last `digits` digits of the year: "DEC2016", "DEC16". Not upper-cased.
String IndexMonthLabelOf(const String& monthText, Integer year, int digits);

}  // namespace tw
