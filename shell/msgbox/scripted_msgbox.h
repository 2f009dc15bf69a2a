// ScriptedMsgBox: the message-box script for GoogleTest code. Every failure (a box left
// waiting with no action, an action on an item the box does not have, actions left over)
// becomes a failure of the running test. Header-only so that the shell library needs no
// GoogleTest.
#pragma once
#include <gtest/gtest.h>

#include "shell/msgbox/msgbox_script.h"

namespace tw {

class ScriptedMsgBox : public MsgBoxScript {
 public:
  ScriptedMsgBox() : MsgBoxScript([](const std::string& message) { ADD_FAILURE() << message; }) {}
};

}  // namespace tw
