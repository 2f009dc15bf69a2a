// "Save Log File": the user describes a problem, the problem log so far is saved under a
// name of its own beside the live log, and the live log starts again.
#pragma once

#include <functional>

#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kProblemLogTitle = "Tarnwick Problem Log";

// The line that marks a saved log, written into the copy and as the first line of the
// restarted live log; each screen with a "Save Log File" names itself in it.
inline constexpr const char* kMainMenuLogSavedBanner = "+++++++++++++++ LOG FILE SAVED IN frmMain ++++++++++++++++";
// "+++++++++++++++ LOG FILE SAVED IN " + screen + " ++++++++++++++++" (frmIpicMenu, ...).
String ProblemLogSavedBanner(const String& screen);

// The company name as a piece of a file name: characters that Windows or this machine do
// not allow in names (\ / : * ? " < > | and control characters) become "_"; surrounding
// blanks and dots are removed.
String SanitizeFileNamePart(const String& text);

// The name of a saved copy: "TWSLogFile", the company name (sanitised), "-", the second
// and the minute of `when`, each as two digits, and ".txt" - second 5 and minute 42 of
// company Acme give "TWSLogFileAcme-0542.txt". Two digits each keep different times
// apart (without them second 5, minute 42 and second 54, minute 2 would share a name).
// `attempt` above 1 adds "-<attempt>" before ".txt" (a name already taken).
String ProblemLogCopyName(const String& companyName, Integer second, Integer minute, int attempt = 1);

// The prompt of the input box that asks for the problem's description.
String ProblemLogPrompt();

struct ProblemLogSaveResult {
  bool saved = false;
  String copyPath;   // the saved copy (when saved)
  String message;    // why it was not saved (when not)
  String keptIn;     // not saved: the file of the user's choice that holds the description
  bool shown = false;  // not saved: the description was shown for the user to copy
};

inline constexpr const char* kProblemDescriptionSaveTitle = "Save the Problem Description";

// How the copy is made (source, target); raises on failure. The default copies the file
// through a temporary file.
using ProblemLogCopier = std::function<void(const String& source, const String& target)>;

// Writes the problem lines with `description` (two blanks; "^^^^^^^^^^^^^ PROBLEM
// ENCOUNTERED ^^^^^^^^^^^^^   =  " + description + three blanks + date and time; two
// blanks; `banner` + company part; two blanks), copies the log to a new name in the log's
// folder (never over an existing file), then empties the live log and writes the banner
// line into it again. When the copy fails, the live log is kept as it is, a line saying so
// is added, and the result holds the reason.
ProblemLogSaveResult SaveProblemLogCopy(const String& description, const String& banner,
                                        const ProblemLogCopier& copier = nullptr);
// The same with the main menu's banner "LOG FILE SAVED IN frmMain".
ProblemLogSaveResult SaveProblemLogCopy(const String& description, const ProblemLogCopier& copier = nullptr);

// What the user is told after a copy was saved: where it went (this system's separators).
String ProblemLogSavedMessage(const String& copyPath);

// The menu command "Save Log File": asks for the description (an input box of several
// lines titled "Tarnwick Problem Log" with `prompt`; Cancel changes nothing) and saves the
// copy with `banner`; a message box then names the saved copy, or says why none could be
// made. A log that cannot be written is told before the typing, unless the user was told
// so already this run (TakeProblemLogFailureToTell). What was typed is never dropped: when
// no live log took it, the user may save it in a file chosen in a Save dialog (the problem
// lines, as the log would hold them), or it is shown in a message box to copy.
ProblemLogSaveResult SaveProblemLog(const String& prompt, const String& banner);
// The message that the problem log cannot be written (`why`: ProblemLogOpenFailure) and
// what the program does without it; the start screen shows it, or Save Log File.
String ProblemLogUnwritableMessage(const String& why);

// The main menu's: its prompt (ProblemLogPrompt) and banner.
ProblemLogSaveResult SaveProblemLog();

}  // namespace tw
