#include "shell/logic/problem_log_copy.h"

#include <cstdio>
#include <exception>

#include "core/log/problem_log.h"
#include "core/state/shared_state.h"
#include "platform/basic/dates.h"
#include "platform/basic/strings.h"
#include "platform/fs/path.h"
#include "platform/fs/textfile.h"
#include "platform/basic/dialogs.h"

namespace tw {
namespace {

constexpr int kMaxNameAttempts = 999;

String TwoDigits(Integer value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", static_cast<int>(value));
  return buffer;
}

}  // namespace

String SanitizeFileNamePart(const String& text) {
  String out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    const bool bad = u < 32 || u == 127 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' ||
                     c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : c;
  }
  const auto first = out.find_first_not_of(" .");
  if (first == String::npos) return String();
  const auto last = out.find_last_not_of(" .");
  return out.substr(first, last - first + 1);
}

String ProblemLogCopyName(const String& companyName, Integer second, Integer minute, int attempt) {
  String name = "TWSLogFile" + SanitizeFileNamePart(companyName) + "-" + TwoDigits(second) + TwoDigits(minute);
  if (attempt > 1) {
    name += '-';
    name += std::to_string(attempt);
  }
  name += ".txt";
  return name;
}

String ProblemLogPrompt() {
  return "Please enter the problem identified. Use as much room as you need to explain it fully." + g.CrLf +
         g.CrLf + "Then save a screen print of the problem in the program folder " + g.HoldSysInfoProg +
         ", where the copy of this log is saved.";
}

String ProblemLogSavedMessage(const String& copyPath) {
  return "The problem log was saved as " + NormalizeSeparators(copyPath) + "." + g.CrLf +
         "A new log has been started.";
}

String ProblemLogSavedBanner(const String& screen) {
  return "+++++++++++++++ LOG FILE SAVED IN " + screen + " ++++++++++++++++";
}

ProblemLogSaveResult SaveProblemLogCopy(const String& description, const ProblemLogCopier& copier) {
  return SaveProblemLogCopy(description, kMainMenuLogSavedBanner, copier);
}

ProblemLogSaveResult SaveProblemLogCopy(const String& description, const String& banner,
                                        const ProblemLogCopier& copier) {
  ProblemLogSaveResult result;
  LogSeparator(2);
  LogBanner("^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  " + description);
  LogSeparator(2);
  LogCompanyBanner(banner);
  LogSeparator(2);

  String source = ProblemLogPath();
  if (source.empty()) {
    const String folder = CurrentDirectory();
    const String onDisk = FindEntryNoCase(folder, kProblemLogFileName);
    if (!onDisk.empty()) source = JoinPath(folder, onDisk);
  }
  if (source.empty() || !FileExists(source)) {
    result.message = "The problem log " + String(kProblemLogFileName) + " is not open, so there is nothing to save.";
    return result;
  }

  const String folder = ParentPath(source);
  const DateTime now = Now();
  String target;
  for (int attempt = 1; attempt <= kMaxNameAttempts && target.empty(); ++attempt) {
    const String candidate = JoinPath(folder, ProblemLogCopyName(g.CompanyName, Second(now), Minute(now), attempt));
    if (!PathExists(candidate)) target = candidate;
  }
  if (target.empty()) {
    result.message = "No free name was found for the copy of the problem log in " + folder + ".";
    LogTrace(" Problem log not saved: " + result.message);
    return result;
  }

  try {
    if (copier) {
      copier(source, target);
    } else {
      // The log is copied only when it can be read whole within its bound and is text; a
      // damaged log is refused naming its line, and the live log is then kept as it is.
      const std::string bytes = ReadFileBytes(source, kProblemLogMaxBytes);
      RefuseNonText(bytes, source);
      AtomicWriteFile(target, bytes);
    }
  } catch (const std::exception& e) {
    result.message = "The problem log could not be saved as " + target + ": " + String(e.what()) + g.CrLf +
                     "The log goes on unchanged.";
    LogTrace(" Problem log not saved: " + target + " " + String(e.what()));
    return result;
  }
  result.saved = true;
  result.copyPath = target;

  if (ProblemLogIsOpen()) {
    RestartProblemLog();
  } else {
    OpenProblemLogForOutput();
  }
  LogCompanyBanner(banner);
  return result;
}

ProblemLogSaveResult SaveProblemLog(const String& prompt, const String& banner) {
  const String description = MultiLineInputBox(prompt, kProblemLogTitle);
  if (InputBoxCancelled()) return ProblemLogSaveResult();  // Cancel changes nothing
  ProblemLogSaveResult result = SaveProblemLogCopy(description, banner);
  if (!result.saved) {
    MsgBox(result.message, vbOKOnly + vbExclamation, kProblemLogTitle);
  } else {
    MsgBox(ProblemLogSavedMessage(result.copyPath), vbOKOnly + vbInformation, kProblemLogTitle);
  }
  return result;
}

ProblemLogSaveResult SaveProblemLog() { return SaveProblemLog(ProblemLogPrompt(), kMainMenuLogSavedBanner); }

}  // namespace tw
