#include "core/files/options_report26.h"

#include "platform/basic/strings.h"
#include "platform/fs/textfile.h"

namespace tw {

namespace {
// Far above any options file: a few lines of switches.
constexpr std::size_t kOptionsFileMaxBytes = 1u << 20;
}  // namespace

bool OptionsFileAsksForReport26(const String& path) {
  TextFileReader reader = TextFileReader::FromBytes(ReadFileBytes(path, kOptionsFileMaxBytes), path);
  for (const String& line : reader.RemainingLines()) {
    const String upper = UCase(line);
    if (InStr(upper, "REPORT 26") > 0 && InStr(upper, "YES") > 0) return true;
  }
  return false;
}

}  // namespace tw
