// The revision sections of the PPI category list (catname.ppi): the discontinued and recoded
// categories with the month each changed and its replacement. One reader of them: the IPIC
// calculation's Start takes the list through it, and the download reads an arrived list with
// it before the list may replace the one of the index folder, so that a list the download
// puts in place is one the Start takes. No Qt.
#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "ipic/indexfiles/logic/bls_files.h"  // kDamagedBlsFileError
#include "platform/basic/error.h"
#include "platform/basic/types.h"

namespace tw {

// One entry of the revision sections: the category, the month it changed (m/yyyy) and its
// replacement (one code, or several joined by ",").
struct CategoryRevision {
  String code;
  String date;
  String replacement;
  bool recoded = false;  // an entry of the RECODED PPI CATEGORIES section
};

struct CategoryRevisions {
  Integer codeWidth = 8;
  bool oldForm = false;  // a DISCONTIN line without "/": the revisions are not read
  std::vector<String> mainCodes;
  std::vector<String> mainNames;
  std::vector<CategoryRevision> entries;  // file order
  // Look-ups over the main section: the first and the last entry of a code.
  std::unordered_map<String, std::size_t> firstMain;
  std::unordered_map<String, std::size_t> lastMain;
  String FirstName(const String& code) const;
  String LastName(const String& code) const;
  bool InMainList(const String& code) const { return firstMain.count(code) != 0; }
};

// The month and year of a revision date, as the list writes it in its 7-column field: the
// month (1 to 12), a "/" and the year in four digits ("4/2017", "12/2009"), or the year
// alone, which is December of it ("2010"). None for any other text: a month above 12 or of
// 0, a year of more or fewer digits ("12/31/1", "02/30/2"), a blank, a sign, an exponent
// or a letter ("1D3112/", "N/A"), or no text at all.
struct RevisionDate {
  Integer year = 0;
  Integer month = 12;
};
std::optional<RevisionDate> ReadRevisionDate(const String& date);

// A category list refused for a line the IPIC calculation cannot read: a revision date of no
// month and year, or a CPI recoding of no rows (kDamagedBlsFileError). The text names the
// list's kind ("PPI" or "CPI"), the file and the line; LineFault() is the part that names the
// line ("line 436 dates a revision "1D3112/", which is no month and year").
class DamagedCategoryListError : public BasicError {
 public:
  DamagedCategoryListError(const String& fileName, const String& lineFault, const String& kind = "PPI");
  const String& LineFault() const { return lineFault_; }

 private:
  String lineFault_;
};

// Reads the lines of a category list (two heading lines first). Lines that are no entries
// are passed over. A revision entry's date fills its field: the column before it and the
// one after it are blank, so that no text runs into the date or on from it into the
// replacement's columns; a revision whose date holds no month and year (ReadRevisionDate)
// or runs past its field raises DamagedCategoryListError naming the file and the line, and
// the list is not used.
CategoryRevisions ParseCategoryRevisions(const std::vector<String>& lines, const String& fileName = "catname.ppi");

}  // namespace tw
