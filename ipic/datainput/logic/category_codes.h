// The PPI category list (catname.ppi) as the data input screen reads it: the TABLE 5
// CATEGORIES entries when the screen loads, and the codes of the main section that the
// Start command looks sheet codes up in.
#pragma once
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// Reads the TABLE 5 CATEGORIES entries of the first catname.ppi along the BLS folder
// search order into g.CategoryCodeLines / g.CategoryNameLines (1..n, every entry kept; the
// arrays grow beyond 10 when the list has more) and sets g.CategoryLinesPresent to 1 when
// there is one; g.CodeWidth from the list's header. No list found: nothing changes. A list
// that cannot be read raises (the caller's failure handling reports it).
void ReadTable5CategoryNames();

// The code fields of the lines of one list's main section (after the two heading lines,
// up to the first line holding "DISCONTIN" or "TABLE 5 CATEGORIES", that line's own field
// included), each the trimmed first `codeWidth` characters, and the width from line 2.
struct PpiMainSection {
  Integer codeWidth = 8;
  std::unordered_set<String> codes;
};
PpiMainSection ReadPpiMainSection(const std::vector<String>& lines);

// The look-ups of the Start command. The list is read once, at the first look-up, through
// the BLS file opener; every look-up then answers from memory with the effects a reading
// of the file has: g.CodeWidth from the header, g.CpiInUse and g.PpiInUse 0.
class PpiCodeLookup {
 public:
  // True when the main section holds the code exactly (case-sensitive). A list that is
  // missing or refused has been reported by the opener (g.IpicStatus -3 for a missing one);
  // the look-up then raises StartAlreadyReported.
  bool Contains(const String& code);
  bool Loaded() const { return loaded_; }

 private:
  void Load();
  bool loaded_ = false;
  PpiMainSection section_;
};

// Raised inside the Start command when a step stopped after it had told the user why: the
// command ends without a second message.
struct StartAlreadyReported {};

// The category list's lines through the BLS file opener with the sheet type's flags (CPI
// or PPI in use); none when it could not be opened (the opener has told the user). The file
// is closed again whether or not its lines could be read.
std::optional<std::vector<String>> ReadIpicCategoryListLines(Integer cpiInUse, Integer ppiInUse);

// The lines of the PPI category list through the BLS file opener; StartAlreadyReported when
// it could not be opened (the opener has told the user).
std::vector<String> ReadPpiCategoryListLines();

}  // namespace tw
