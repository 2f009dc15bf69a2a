// The PPI codes of the pool's commodity groups, from the category list, including the
// categories that are not on the input sheet. The list is read once per run; each pool
// takes the codes of its own groups from it.
#include "core/state/shared_state.h"
#include "ipic/computations/ten_percent_call.h"
#include "ipic/indexfiles/logic/bls_files.h"
#include "ipic/indexfiles/logic/reference_opener.h"
#include "platform/basic/convert.h"
#include "platform/basic/error.h"
#include "platform/basic/strings.h"

namespace tw {

namespace {

constexpr int kErrInputPastEnd = 62;

// Reads the category list into the run's copy: the header's code width and the lines up
// to the discontinued or TABLE 5 section. A list without body lines gives one empty line.
void ReadPpiCodeList(TenPercentCall& c) {
  g.PpiCodeListRead = -1;
  g.PpiCodeListLines.clear();
  OpenIpicReferenceFile(kIpicCategoryList, c.a.CpiInUse, c.a.PpiInUse);
  TextFileReader* reader = IpicReferenceStream(g.FileNumber);
  if (reader == nullptr) RaiseError(kErrBadFileNameOrNumber, "The PPI category list could not be opened.");
  const Integer fileNumber = g.FileNumber;
  struct Closer {
    Integer n;
    ~Closer() { CloseIpicReferenceFile(n); }
  } closer{fileNumber};
  String header;
  if (!reader->Eof()) {
    reader->LineInput();
    if (reader->Eof()) RaiseError(kErrInputPastEnd, "The PPI category list " + IpicReferenceFilePath(fileNumber) +
                                                         " ends after its first line.");
    header = reader->LineInput();
  }
  g.PpiCodeListWidth = CodeWidthOfHeader(header);
  if (reader->Eof()) {
    g.PpiCodeListLines.emplace_back();
  }
  while (!reader->Eof()) {
    String line = reader->LineInput();
    if (LineHasMarker(line, "DISCONTIN") || LineHasMarker(line, "TABLE 5 CATEGORIES")) break;
    g.PpiCodeListLines.push_back(std::move(line));
  }
  g.PpiCodeListRead = 1;
}

}  // namespace

void CollectPoolPpiCodes(TenPercentCall& c) {
  const TenPercentArgs& a = c.a;
  if ((a.PpiInUse & a.PpiCodesFound) == 0) return;
  // Element 0 stays (always 0) for the readers that test a line's group 0.
  g.PpiGroupPresent.ReDim(0, kPpiGroupCount);
  for (long r = c.first; r <= c.last; ++r) {
    c.place.row = static_cast<Integer>(r);
    if (!c.PoolRow(r)) continue;
    // A row without a code belongs to no group (it has left the pool already).
    if (Trim(c.Code(r)).empty()) continue;
    const Integer group = CInt(Val(Left(c.Code(r), 2)));
    c.place.detail = c.Code(r);
    if (group < 1 || group > kPpiGroupCount) RaiseError(kErrSubscript);
    g.PpiGroupPresent(group) = group;
  }
  c.place.row = 0;
  c.place.detail.clear();
  if (g.PpiCodeListRead == 0) ReadPpiCodeList(c);
  if (g.PpiCodeListRead < 0) RaiseError(kErrBadFileNameOrNumber, "The PPI category list could not be read.");
  g.CodeWidth = g.PpiCodeListWidth;
  c.PoolPpiCodeList.clear();
  for (const String& line : g.PpiCodeListLines) {
    const Double group = Val(Left(line, 2));
    for (long k = 1; k <= kPpiGroupCount; ++k) {
      if (group == g.PpiGroupPresent(k)) {
        c.PoolPpiCodeList.push_back(Left(line, g.CodeWidth));
        break;
      }
    }
  }
}

}  // namespace tw
