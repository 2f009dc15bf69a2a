// The problem log "TWSLogFile.txt": a trace of what the program did in the current run,
// to which every screen and procedure appends lines.
//
// Line kinds:
//   - plain trace lines: a label followed directly by its value (" WherePath =  " then
//     the path), written with LogTrace or LogValue;
//   - separator lines of one or two blanks (LogSeparator);
//   - banner lines of plus signs or dots naming a screen or procedure, ending with three
//     blanks and the current date and time in the general date format (LogBanner,
//     LogCompanyBanner; LogStamped when the caller supplies the blanks itself).
//
// The log is opened by bare file name, that is in the current directory (the program
// folder at that moment); the file stays the same for the rest of the run even when the
// current directory changes later. Every line is appended and handed to the system at
// once, so the trace survives a crash.
//
// Writing the log never raises into the caller: a line that cannot be written (log not
// open, disk full, file removed or read-only) is dropped.
#pragma once
#include <cstddef>

#include "platform/basic/convert.h"
#include "platform/basic/types.h"

namespace tw {

inline constexpr const char* kProblemLogFileName = "TWSLogFile.txt";
// What a saved copy of the problem log may take: far above the trace of any run.
inline constexpr std::size_t kProblemLogMaxBytes = 64u << 20;

// Opens "TWSLogFile.txt" in the current directory for output, emptying it, and sets
// g.LogFileNumber to a positive handle. False (log left closed, LogFileNumber 0, the reason
// kept for ProblemLogOpenFailure) when the file cannot be created.
bool OpenProblemLogForOutput();
// Why the log is not open after an opening that failed: "The problem log <path> cannot be
// written: <reason>" ("" while it is open, or when no opening has failed).
String ProblemLogOpenFailure();
// ProblemLogOpenFailure the first time it is asked for after a failed opening, "" after:
// the user is told once a run that the log cannot be written, wherever that comes first.
String TakeProblemLogFailureToTell();
// Closes the log: later lines are dropped until it is opened again.
void CloseProblemLog();
// Empties the open log and goes on writing to the same file (the restart after "Save Log
// File", wherever the current directory is by then). False, with the log left as it was,
// when the log is not open or cannot be emptied.
bool RestartProblemLog();
// True while the log is open (g.LogFileNumber above 0 and a file behind it).
bool ProblemLogIsOpen();
// Full path of the open log ("" when closed).
String ProblemLogPath();

// The start screen's opening of the log: the first load of a run (g.LogFileNumber 0 or
// below) opens the log, emptying what an earlier run left, and writes
//   "+++++++++++++++ SYSTEM STARTED Timer ++++++++++++++++" + company part;
// a later load (a rescan) finds it open and writes
//   "+++++++++++++++ Main Form Load Timer ++++++++++++++++   " + company part,
// where the company part is CompanyName, two blanks, "Computer Name = ", ComputerName,
// three blanks and the date and time.
void OpenProblemLogAtStartScreenLoad();

// One trace line (the text and CR LF).
void LogTrace(const String& text);
// A label followed directly by its value ("label = " then the value); numbers are written
// in their general text (CStr: no leading blank).
void LogValue(const String& label, const String& value);
inline void LogValue(const String& label, const char* value) { LogValue(label, String(value)); }
template <typename T>
void LogValue(const String& label, T value) {
  LogValue(label, CStr(value));
}
// A separator line of `blanks` blanks (one or two in use).
void LogSeparator(int blanks = 2);
// text + the current date and time (the caller supplies the blanks before the date).
void LogStamped(const String& text);
// text + three blanks + the current date and time.
void LogBanner(const String& text);
// banner + CompanyName + "  " + "Computer Name = " + ComputerName + "   " + date and time.
void LogCompanyBanner(const String& banner);

// The current date and time as trace lines show them (the general date format), read
// through the runtime clock (platform/basic/dates.h: SetClock / ScopedFixedClock).
String LogTimeText();

}  // namespace tw
