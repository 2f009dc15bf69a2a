#include "core/log/problem_log.h"

#include <exception>

#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"

namespace tw {
namespace {

// The file behind g.LogFileNumber, fixed when the log is opened.
String& LogPath() {
  static String path;
  return path;
}

constexpr Integer kLogHandle = 1;

// Why the last opening of the log failed, naming the file ("" after one that worked), and
// whether the user has been told so.
String& OpenFailure() {
  static String why;
  return why;
}
bool& FailureTold() {
  static bool told = false;
  return told;
}

}  // namespace

bool ProblemLogIsOpen() { return g.LogFileNumber > 0 && !LogPath().empty(); }

String ProblemLogPath() { return ProblemLogIsOpen() ? LogPath() : String(); }

bool OpenProblemLogForOutput() {
  CloseProblemLog();
  String path;
  try {
    const String folder = CurrentDirectory();
    path = JoinPath(folder, kProblemLogFileName);
    // A log left by a Windows copy of the folder may be spelled in another case; it is
    // the same file.
    String name = FindEntryNoCase(folder, kProblemLogFileName);
    if (name.empty()) name = kProblemLogFileName;
    path = JoinPath(folder, name);
    AtomicWriteFile(path, std::string());  // open for output: start empty
    LogPath() = path;
    g.LogFileNumber = kLogHandle;
    OpenFailure().clear();
    FailureTold() = false;
    return true;
  } catch (const std::exception& e) {
    OpenFailure() = "The problem log " + (path.empty() ? String(kProblemLogFileName) : NormalizeSeparators(path)) +
                    " cannot be written: " + String(e.what());
    return false;
  }
}

String ProblemLogOpenFailure() { return ProblemLogIsOpen() ? String() : OpenFailure(); }

String TakeProblemLogFailureToTell() {
  const String why = ProblemLogOpenFailure();
  if (why.empty() || FailureTold()) return String();
  FailureTold() = true;
  return why;
}

bool RestartProblemLog() {
  if (!ProblemLogIsOpen()) return false;
  try {
    AtomicWriteFile(LogPath(), std::string());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void CloseProblemLog() {
  LogPath().clear();
  g.LogFileNumber = 0;
}

void LogTrace(const String& text) {
  if (!ProblemLogIsOpen()) return;
  try {
    AppendLine(LogPath(), text);
  } catch (...) {
    // A trace line must never break the procedure that writes it.
  }
}

void LogValue(const String& label, const String& value) { LogTrace(label + value); }

void LogSeparator(int blanks) { LogTrace(String(static_cast<size_t>(blanks > 0 ? blanks : 0), ' ')); }

String LogTimeText() {
  try {
    return GeneralDateText(Now());
  } catch (...) {
    return String();
  }
}

void LogStamped(const String& text) {
  if (!ProblemLogIsOpen()) return;
  LogTrace(text + LogTimeText());
}

void LogBanner(const String& text) { LogStamped(text + "   "); }

void LogCompanyBanner(const String& banner) {
  LogBanner(banner + g.CompanyName + "  " + "Computer Name = " + g.ComputerName);
}

void OpenProblemLogAtStartScreenLoad() {
  if (g.LogFileNumber <= 0 || !ProblemLogIsOpen()) {
    if (!OpenProblemLogForOutput()) return;
    LogCompanyBanner("+++++++++++++++ SYSTEM STARTED Timer ++++++++++++++++");
  } else {
    LogCompanyBanner("+++++++++++++++ Main Form Load Timer ++++++++++++++++   ");
  }
}

}  // namespace tw
