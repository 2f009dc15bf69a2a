// ScriptedDialogs: the dialog script for GoogleTest code. Every scripted-dialog failure
// (unexpected dialog, mismatch, impossible answer, leftover expectation) becomes a
// failure of the running test. Header-only so that the ui library needs no GoogleTest.
//
//   tw::ScriptedDialogs dialogs;
//   dialogs.ExpectMsgBox("No LIFO history file exists", "Do you want to create history file?", tw::vbNo);
//   ... run the code under test ...
//   // leaving the scope checks that every expected dialog was shown
#pragma once
#include <gtest/gtest.h>

#include "platform/basic/dialog_script.h"

namespace tw {

class ScriptedDialogs : public DialogScript {
 public:
  ScriptedDialogs() : DialogScript([](const std::string& message) { ADD_FAILURE() << message; }) {}
};

}  // namespace tw
