/*
 * Keeps the name of the road now ending the screens in one static text, which EndingScreensFor
 * sets for its lifetime. The question text and the write step both read it, so a write made
 * meanwhile does not end the other screens again.
 */
#include "platform/basic/screen_leaving.h"

namespace tw {

namespace {
String& Road() {
  static String road;
  return road;
}
constexpr const char* kParagraph = "\r\n\r\n";
}  // namespace

const String& RoadEndingScreens() { return Road(); }

// The old name is saved before the new one replaces it, so nested roads restore the outer name
// when destroyed in reverse order.
EndingScreensFor::EndingScreensFor(const String& road) : before_(Road()) { Road() = road; }
EndingScreensFor::~EndingScreensFor() { Road() = before_; }

String ScreenLeavingQuestion(const String& unsaved, const String& question) {
  String text;
  if (!Road().empty()) text = "Before " + Road() + ", every open screen of the company is left." + kParagraph;
  return text + unsaved + kParagraph + question;
}

bool WriteAfterOtherScreensEnd(const String& road, const std::function<bool()>& endOthers,
                               const std::function<bool()>& write, const std::function<void(const String&)>& note) {
  // An empty `endOthers` counts as consent. The order matters: a refusal stops before anything is
  // written, and a failed write is not noted.
  if (Road().empty() && endOthers && !endOthers()) return false;
  if (!write()) return false;
  if (note) note(road);
  return true;
}

bool WriteWithoutScreens(const String&, const std::function<bool()>& write) { return write(); }

}  // namespace tw
