// The host of an IPIC run: the one interface through which the run's steps reach the
// world outside the shared state. The program binds it to its windows (pending events,
// the platform's beep, message boxes through the dialog service, the data input screen's
// meter, the custom message box, closing and showing the IPIC windows); tests bind it to
// a recorder. Results never depend on it: yielding only lets the window repaint.
#pragma once
#include <chrono>

#include "platform/basic/types.h"

namespace tw {

// The custom message box's arguments, in its order (title and prompt, mode, colours,
// gradient, icon, position, default input, three button captions, drag and beep, the
// title, prompt and button fonts, the caption colours and the seconds of the timed mode).
struct CustomMsgBoxRequest {
  String title;
  String prompt;  // lines separated by CR LF
  Integer mode = 1;
  String titleColor = "000000000";
  String promptColor = "000000000";
  Integer gradientStyle = 0;
  Integer bodyGradient = 0;
  Integer icon = 0;
  Integer left = -1;
  Integer top = -1;
  String defaultInput;
  String button1;
  String button2;
  String button3;
  Integer draggable = -1;
  Integer beepKind = -1;
  String titleFontName = "Arial";
  Integer titleFontSize = 10;
  Integer titleFontBold = 0;
  Integer titleFontItalic = 0;
  String promptFontName = "Arial";
  Integer promptFontSize = 10;
  Integer promptFontBold = 0;
  Integer promptFontItalic = 0;
  String buttonTextColor = "000000000";
  String buttonHoverColor = "000000000";
  String buttonFontName = "Arial";
  Integer buttonFontSize = 9;
  Integer buttonFontBold = 0;
  Integer buttonFontItalic = 0;
  Integer displaySeconds = 5;
};

class RunHooks {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~RunHooks() = default;

  // Called at every line and row of the long loops. Lets pending window events run
  // (Yield) at most once per YieldInterval, so a loop over thousands of rows costs almost
  // nothing while the window stays live.
  void Pump();

  // Lets pending window events run now.
  virtual void Yield() {}
  // The platform's attention sound.
  virtual void Beep() {}
  // A message box; the default goes through the dialog service (scripted in tests).
  virtual int Message(const String& prompt, int buttons, const String& title);

  // ---- The calculation driver's screens ----
  // The data input screen's meter (0..100).
  virtual void PercentValue(Integer percent) { (void)percent; }
  // The custom message box; mode 1 answers "0", "1" or "2" for the buttons and "3" for
  // the close mark. Without the custom box the default asks through the dialog service:
  // Yes is the first button, No the second, Cancel the third.
  virtual String ShowMsgBox(const CustomMsgBoxRequest& box);
  // Closes (unloads) the IPIC data input screen.
  virtual void CloseDataScreen() {}
  // Closes (unloads) the IPIC reports window.
  virtual void UnloadReportsWindow() {}
  // Shows the IPIC menu (creating it when needed), maximised.
  virtual void ShowIpicMenuMaximized() {}

  static constexpr std::chrono::milliseconds YieldInterval{50};

 protected:
  // The time Pump measures against; a test host may replace it.
  virtual Clock::time_point Now() const { return Clock::now(); }

 private:
  Clock::time_point last_yield_{};
  bool yielded_ = false;
};

// The host of the run in progress. Without one installed, a plain host that never yields
// and sends messages to the dialog service is used.
RunHooks& IpicRunHooks();
// Installs a host (nullptr puts the plain one back); returns the one it replaces.
RunHooks* SetIpicRunHooks(RunHooks* hooks);

}  // namespace tw
