// The road that ends the open company's screens before it changes the company (a close, an
// unclose, the company setup, an IPIC run ...), for the screens' questions about what they hold
// unsaved: each screen asks as its own exit asks, and names the road first, so that the user
// knows why the screen is leaving.
#pragma once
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

}  // namespace tw
