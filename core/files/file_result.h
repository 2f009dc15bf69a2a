// What the readers and writers of the company files tell their callers.
//
// Each procedure keeps its place in the program (it works on the shared state and
// leaves its results there) and also returns a FileResult, so that a caller that relies
// on a read or a write can learn that it failed. A failure is also shown to the user
// through the installed message sink (when the user interface installed one) and written
// to the problem log; ErrorFlag is set as before.
//
// The error channels of the program, and where each is used (new code keeps to them):
// - FileResult (here, [[nodiscard]]): every reader and writer of a company file. The
//   failure has been shown and logged already; the caller decides whether to go on and
//   never drops the result unread.
// - EngineOutcome (core/engine/current_period.h, [[nodiscard]]): the quiet computation of
//   the next period says that a pool got no result and why; Screen 3 marks such a pool.
// - tw::BasicError (platform/basic/error.h): run-time errors (number and text) inside a
//   computation, a grid operation or a step of a close; caught by the command or step
//   that started the work, which turns it into a message or an outcome.
// - g.ErrorFlag: the older flag that error traps set when they give up; callers of the
//   close, the unclose and the batch test it. Not for new code.
// - Dialog messages: what the user reads, always through the dialog service
//   (platform/basic/dialogs.h), with the same text traced to the problem log.
#pragma once
#include <functional>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

struct [[nodiscard]] FileResult {
  bool ok = true;          // false: the read or write failed; `message` says why
  bool missing = false;    // the file did not exist (for readers that accept that)
  String file;             // full path of the file concerned
  String message;          // text shown for a failure ("" when ok)
  String cause;            // why it failed, in the reader's words naming the file, without
                           // what the message adds (the pool and period of GetLapse); "" when
                           // the reader gives none
  std::vector<String> notes;  // lines skipped and values worth a look (also logged)
  explicit operator bool() const { return ok; }
};

// Where failure messages of the company files go. Without a sink they are shown through
// the dialog service (tw::MsgBox, OK button and critical icon); when no dialog service is
// installed they reach only the problem log and the returned FileResult. A sink replaces
// the message box (tests capture the messages with one).
using FileMessageSink = std::function<void(const String& message, const String& title)>;
void SetFileMessageSink(FileMessageSink sink);
// The sink installed now (empty when none), so that a caller can put it back.
FileMessageSink CurrentFileMessageSink();

// Collects the messages of the company-file readers while it lives (instead of showing
// each one), for a caller that tells them itself; the sink installed before comes back at
// its end.
class CollectFileMessages {
 public:
  CollectFileMessages();
  ~CollectFileMessages();
  CollectFileMessages(const CollectFileMessages&) = delete;
  CollectFileMessages& operator=(const CollectFileMessages&) = delete;
  const std::vector<String>& Messages() const { return messages_; }

 private:
  std::vector<String> messages_;
  FileMessageSink saved_;
};

// The system beep the LIFO inputs reader sounds for a missing file (six times); without a
// sink tw::Beep().
using FileBeepSink = std::function<void()>;
void SetFileBeepSink(FileBeepSink sink);

}  // namespace tw
