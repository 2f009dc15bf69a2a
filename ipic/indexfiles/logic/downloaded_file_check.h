// Whether a BLS file that arrived from the download server reads whole by the layout of
// its kind, before it may replace the file of the index folder. A transfer can end without
// the file having arrived whole (a file cut short on the server, a connection dropped at a
// line's end), and a size the server reports for a cut file matches the cut file; so the
// arrived bytes are read here with the program's own readers:
//   - every line ends in CR LF, the last one too (a cut line has no end);
//   - the bounds of every BLS reader (size, lines, and what they refuse);
//   - an index file (indx...): the header with COMMCODE as line 2, period labels of the
//     file's own year in calendar order, at least one body line, no body line without its
//     code or reaching past the last month's value; a CPI file's NEW CPI line followed by
//     its header;
//   - a weights file (blswts...): its header with year labels (and the new series' own),
//     at least one weight line, none reaching past the last year's weight;
//   - a category list (catname...): its header, at least one category, no CPI line longer
//     than the name's columns nor with a recoding text the IPIC calculation cannot read
//     (CpiCategoryRowsFault), a PPI list with 12-character codes whose revisions the
//     IPIC calculation's Start takes (ParseCategoryRevisions: each revision dated by a
//     month and year within its columns);
//   - the release schedule (dates.bls): at least one schedule line, each naming its month
//     and holding its release dates as mm-dd-yyyy (or blank).
// No Qt.
#pragma once
#include <string>

#include "platform/basic/types.h"

namespace tw {

// "" when the bytes read whole as the file `fileName` (a bare name such as "indx2025.ppi");
// otherwise what is wrong, naming the line ("line 41 is cut short: it does not end in CR LF").
String DownloadedFileFault(const std::string& bytes, const String& fileName);

// What a downloaded file that reads whole (`arrived`) lacks of the file of the same name it
// would replace (`kept`): the codes (index and weights files, category lists) or categories
// the kept file holds and the arrived one does not, a CPI file's or weights file's NEW CPI
// series section, the months (index files), years (weights) or schedule months after the
// arrived file's last one, and those up to its last that it skips. A category list is
// compared section by section (a CPI list's two, a PPI list's main list, TABLE 5,
// discontinued and recoded entries) and value by value: a name, recoding text, list number,
// level, revision month or replacement the kept file holds for a code and the arrived file
// leaves blank is lacking; so is a release date of the schedule left blank. A value changed
// to another (a renamed category, a new replacement) is the list's own revision, no loss. An index file is
// compared section by section (each by its own header's months) and series by series: a
// month a code of the kept file holds a value for and the same code of the arrived file
// does not is lacking; a weights file likewise code by code and year by year. One line per
// kind, each beginning "- ", naming what is
// lacking ("- 162 of the 260 codes of your file: 0111, 0112, ... and 157 more"); "" when
// the arrived file holds at least what the kept one does, or the kept file cannot be read
// by its layout (it holds nothing a reader could lose).
String DownloadedFileLacks(const std::string& kept, const std::string& arrived, const String& fileName);

}  // namespace tw
