/*
 * Builds index file names and month labels by string work alone, without looking at the disk.
 */
#include "ipic/indexfiles/logic/index_file_names.h"

#include "platform/basic/convert.h"
#include "platform/basic/strings.h"

namespace tw {

// The PPI test comes second so that it overrides ".cpi" when both kinds are in use.
String IndexFileExtension(Integer cpiInUse, Integer ppiInUse, Integer ppiCodesFound) {
  String extension;
  if (cpiInUse != 0) extension = ".cpi";
  if (ppiInUse != 0 && ppiCodesFound != 0) extension = ".ppi";
  return extension;
}

// Case counts for the type but not the extension: "final" fails, ".ppi" passes.
bool FinalIndexFile(const String& indexType, const String& extension) {
  return indexType == "Final" && UCase(extension) == ".PPI";
}

String FourDigitIndexFileName(Integer year, const String& indexType, const String& extension) {
  return "indx" + Right(Trim(CStr(year)), 4) + (FinalIndexFile(indexType, extension) ? "Final" : "") + extension;
}

String TwoDigitIndexFileName(Integer year, const String& extension) {
  return "indx" + Right(Trim(CStr(year)), 2) + extension;
}

// " December", 2016 and 2 digits give "Dec16".
String IndexMonthLabelOf(const String& monthText, Integer year, int digits) {
  return Left(LTrim(monthText), 3) + Right(Trim(CStr(year)), digits);
}

}  // namespace tw
