// The road that ends the open company's screens before it changes the company (a close, an
// unclose, the company setup, an IPIC run ...), for the screens' questions about what they hold
// unsaved: each screen asks as its own exit asks, and names the road first, so that the user
// knows why the screen is leaving.
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// The road ending the screens now ("the close of 12/31/2016"; "" while none is).
const String& RoadEndingScreens();

// Names `road` while it lives (the screens are asked meanwhile).
class EndingScreensFor {
 public:
  explicit EndingScreensFor(const String& road);
  ~EndingScreensFor();
  EndingScreensFor(const EndingScreensFor&) = delete;
  EndingScreensFor& operator=(const EndingScreensFor&) = delete;

 private:
  String before_;
};

// A screen's question about what it holds unsaved: `unsaved` (naming the screen and its file)
// and `question`, after the road that ends the screen when one does.
String ScreenLeavingQuestion(const String& unsaved, const String& question);

// A write of the company's files by `road` ("the UNICAP rates' save"), as every writer takes
// it: the company's other screens are ended first by `endOthers` (false: one was kept, and
// nothing is written), unless a road is ending them already (this write is then a screen's
// answer to that road's question, and that road ends the rest); then `write` runs (true: it
// wrote), and a write made is noted by `note` with the road's words. True when written.
bool WriteAfterOtherScreensEnd(const String& road, const std::function<bool()>& endOthers,
                               const std::function<bool()>& write, const std::function<void(const String&)>& note);

// A screen's way to the company's files, handed to the Qt-free steps that write them: runs
// `write` under `road` as WriteAfterOtherScreensEnd does, with the screen's own ending of the
// others and its note (WriteCompanyFilesBy, platform/ui/forms.h). True when written.
using CompanyWriteRoad = std::function<bool(const String& road, const std::function<bool()>& write)>;

// The writers' way where no screen ends others (a test's, a tool's): `write` alone.
bool WriteWithoutScreens(const String& road, const std::function<bool()>& write);

}  // namespace tw
