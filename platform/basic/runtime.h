// Runtime services that reach the windowing system: yielding to the message loop, the
// beep and the machine's name. Qt-free; the Qt side installs the hooks at start-up, and
// without them DoEvents and Beep do nothing (calculation code and tests).
#pragma once
#include <functional>

#include "platform/basic/types.h"

namespace tw {

// Processes pending events so windows repaint during a long loop.
void DoEvents();
void Beep();
// The environment variable "COMPUTERNAME" when set and not empty, else the host name.
String ComputerName();

void SetYieldHook(std::function<void()> hook);
void SetBeepHook(std::function<void()> hook);

}  // namespace tw
