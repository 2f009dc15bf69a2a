#include "ipic/indexfiles/logic/ppi_category_revisions.h"

#include <cmath>

#include "ipic/indexfiles/logic/bls_files.h"
#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

bool IsEntryLine(const String& line) { return Val(Trim(Left(line, 2))) > 0; }

// The number a part of a revision date reads as, none when it reads beyond any number
// ("1D3112", an exponent past the range of a Double).
std::optional<Double> RevisionDatePart(const String& part) {
  try {
    return Val(part);
  } catch (const BasicError& e) {
    if (e.Number() != kErrOverflow) throw;
    return std::nullopt;
  }
}

bool WithinYears(const std::optional<Double>& year) { return year && *year >= 0 && *year <= 9999; }

}  // namespace

std::optional<RevisionDate> ReadRevisionDate(const String& d) {
  const std::optional<Double> year = RevisionDatePart(Right(d, 4));
  if (!WithinYears(year)) return std::nullopt;
  const Long slash = InStr(d, "/");
  // The text that holds the year reads as no more than a year: "9999999" is no December
  // of 9999.
  if (!WithinYears(RevisionDatePart(slash > 0 ? Mid(d, slash + 1) : d))) return std::nullopt;
  RevisionDate date;
  date.year = static_cast<Integer>(std::nearbyint(*year));
  if (slash > 0) {
    const std::optional<Double> month = RevisionDatePart(Left(d, slash - 1));
    if (!month || !(*month >= 0 && *month <= 12)) return std::nullopt;
    date.month = static_cast<Integer>(std::nearbyint(*month));
  }
  return date;
}

DamagedCategoryListError::DamagedCategoryListError(const String& fileName, const String& lineFault)
    : BasicError(kDamagedBlsFileError,
                 "The PPI category list " + fileName + " is damaged: " + lineFault + ". The list was not used."),
      lineFault_(lineFault) {}

String CategoryRevisions::FirstName(const String& code) const {
  const auto it = firstMain.find(code);
  return it == firstMain.end() ? String() : mainNames[it->second];
}

String CategoryRevisions::LastName(const String& code) const {
  const auto it = lastMain.find(code);
  return it == lastMain.end() ? String() : mainNames[it->second];
}

CategoryRevisions ParseCategoryRevisions(const std::vector<String>& lines, const String& fileName) {
  CategoryRevisions list;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (LineHasMarker(lines[i], "DISCONTIN") && InStr(lines[i], "/") == 0) {
      list.oldForm = true;
      return list;
    }
  }
  if (lines.size() >= 2) list.codeWidth = CodeWidthOfHeader(lines[1]);
  const Long w = list.codeWidth;
  bool revisions = false, recoded = false;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const String& line = lines[i];
    if (LineHasMarker(line, "DISCONTIN")) revisions = true;
    if (LineHasMarker(line, "RECODED PPI CATEGORIES")) recoded = true;
    if (!IsEntryLine(line)) continue;
    const String code = Trim(Left(line, w));
    if (!revisions) {
      list.mainCodes.push_back(code);
      list.mainNames.push_back(Len(line) > w + 1 ? Trim(Mid(line, w + 2)) : String());
      const std::size_t index = list.mainCodes.size() - 1;
      list.firstMain.emplace(code, index);
      list.lastMain[code] = index;
    } else {
      CategoryRevision e;
      e.code = code;
      e.date = Trim(Mid(line, w + 2, 7));
      e.replacement = Trim(Mid(line, w + 10));
      e.recoded = recoded;
      if (!e.date.empty() && !ReadRevisionDate(e.date)) {
        throw DamagedCategoryListError(fileName, "line " + std::to_string(i + 1) + " dates a revision \"" + e.date +
                                                     "\", which is no month and year");
      }
      list.entries.push_back(e);
    }
  }
  return list;
}

}  // namespace tw
