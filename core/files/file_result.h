// What the readers and writers of the company files tell their callers.
//
// Each procedure keeps its place in the program (it works on the shared state and
// leaves its results there) and also returns a FileResult, so that a caller that relies
// on a read or a write can learn that it failed. A failure is also shown to the user
// through the installed message sink (when the user interface installed one) and written
// to the problem log; ErrorFlag is set as before.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct FileResult {
  bool ok = true;          // false: the read or write failed; `message` says why
  bool missing = false;    // the file did not exist (for readers that accept that)
  String file;             // full path of the file concerned
  String message;          // text shown for a failure ("" when ok)
  std::vector<String> notes;  // lines skipped and values worth a look (also logged)
  explicit operator bool() const { return ok; }
};

// Where failure messages of the company files go. Without a sink they are shown through
// the dialog service (tw::MsgBox, OK button and critical icon); when no dialog service is
// installed they reach only the problem log and the returned FileResult. A sink replaces
// the message box (tests capture the messages with one).
using FileMessageSink = std::function<void(const String& message, const String& title)>;
void SetFileMessageSink(FileMessageSink sink);

// The system beep the LIFO inputs reader sounds for a missing file (six times); without a
// sink tw::Beep().
using FileBeepSink = std::function<void()>;
void SetFileBeepSink(FileBeepSink sink);

}  // namespace tw
