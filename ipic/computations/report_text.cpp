#include "ipic/computations/report_text.h"

#include "core/helpers/number_helpers.h"
#include "core/state/shared_state.h"
#include "platform/basic/convert.h"
#include "platform/basic/dates.h"
#include "platform/basic/format.h"

namespace tw {

String ReportText(Single value) { return CStr(value); }
String ReportText(Double value) { return CStr(value); }

String ReportPicture(const String& cellText, const String& picture) {
  if (cellText.empty()) return String();
  return Format(cellText, picture);
}

Double ReportRounded(Double value, Integer decimals) { return ParseNumber(FormatDecimals(value, decimals)); }

String ReportDateText() { return CStr(Now() + static_cast<double>(g.ReportDateOffsetDays)); }

}  // namespace tw
