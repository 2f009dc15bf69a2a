/*
 * Records a user's problem description in the live problem log, copies that log to a free name
 * beside it, and starts the live log afresh. SaveProblemLog holds the dialogue with the user,
 * while SaveProblemLogCopy does the work without message boxes and reports through its result. The
 * order matters: the description is logged before the copy so that the copy contains it, and the
 * log is restarted only once the copy exists. When neither a copy nor a live log holds the text,
 * KeepDescription offers a file or shows it on screen. The company name and folders come from the
 * shared state g.
 */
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
    // Where char is signed, bytes above 127 are negative and would count as control characters;
    // the cast lets the bytes of accented letters through.
    const auto u = static_cast<unsigned char>(c);
    const bool bad = u < 32 || u == 127 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' ||
                     c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : c;
  }
  // Trimming follows the replacement: " Acme Inc. " has its first kept character at 1 and its last
  // at 8, giving the 8 characters "Acme Inc". Text of only blanks and dots ends here as an empty
  // string.
  const auto first = out.find_first_not_of(" .");
  if (first == String::npos) return String();
  const auto last = out.find_last_not_of(" .");
  return out.substr(first, last - first + 1);
}

// The name carries no hour or date, so the same second and minute come round every hour, and
// `attempt` then tells the copies apart: a third try for Acme at second 5, minute 42 gives
// "TWSLogFileAcme-0542-3.txt".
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
  const String first = "Please enter the problem identified. Use as much room as you need to explain it fully." +
                       g.CrLf + g.CrLf;
  // After an open failure the prompt must not promise a copy in the program folder, so it points
  // to the file the user will save instead.
  if (!ProblemLogOpenFailure().empty())
    return first + "Then save a screen print of the problem beside the file you save this description in.";
  return first + "Then save a screen print of the problem in the program folder " + g.HoldSysInfoProg +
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

// Each early return leaves `saved` false with a reason in `message`, and comes before the restart,
// so the live log is not emptied without a copy.
ProblemLogSaveResult SaveProblemLogCopy(const String& description, const String& banner,
                                        const ProblemLogCopier& copier) {
  ProblemLogSaveResult result;
  LogSeparator(2);
  LogBanner("^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  " + description);
  LogSeparator(2);
  LogCompanyBanner(banner);
  LogSeparator(2);

  // Without a path from the log itself, a log file lying in the current folder is looked for by
  // name, whatever its letter case.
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
  // The clock is read once, so second and minute belong to the same moment in every attempted
  // name.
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
    // An empty std::function tests as false and selects the built-in copy; a supplied copier gets
    // neither the size bound nor the text check below.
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
    // Failures of reading, of the text check and of writing all arrive here, as does an exception
    // from a supplied copier.
    result.message = "The problem log could not be saved as " + target + ": " + String(e.what()) + g.CrLf +
                     "The log goes on unchanged.";
    LogTrace(" Problem log not saved: " + target + " " + String(e.what()));
    return result;
  }
  result.saved = true;
  result.copyPath = target;

  // The source may have come from the folder search with no log open; there is then nothing to
  // restart, and a log is opened instead.
  if (ProblemLogIsOpen()) {
    RestartProblemLog();
  } else {
    OpenProblemLogForOutput();
  }
  LogCompanyBanner(banner);
  return result;
}

namespace {

// The problem's lines as the log takes them, for a file of the user's choice.
std::string ProblemLines(const String& description, const String& banner) {
  const String crlf = "\r\n";
  // Taken once, so both stamped lines show the same time.
  const String stamp = LogTimeText();
  const String company = g.CompanyName + "  " + "Computer Name = " + g.ComputerName;
  return "  " + crlf + "^^^^^^^^^^^^^ PROBLEM ENCOUNTERED ^^^^^^^^^^^^^   =  " + description + "   " + stamp + crlf +
         "  " + crlf + banner + company + "   " + stamp + crlf + "  " + crlf;
}

// What the user typed when the problem log could not take it: saved in a file the user
// chooses, or shown so that it can be copied. Never dropped.
void KeepDescription(const String& description, const String& banner, const String& why,
                     ProblemLogSaveResult& result) {
  // Stays empty unless writing the chosen file fails; the reason then precedes the description
  // shown at the end.
  String shownBecause;
  if (MsgBox(why + g.CrLf + g.CrLf + "What you typed is kept. Save it in a file of your choice?" + g.CrLf +
                 "(No shows it here, so that you can copy it.)",
             vbYesNo + vbExclamation, kProblemLogTitle) == vbYes) {
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = kProblemDescriptionSaveTitle;
    request.initialDir = g.HoldSysInfoData;
    request.filters = {FileFilter{"Text files (*.txt)", "*.txt"}};
    request.defaultExt = "txt";
    // The proposed name is a first attempt, not checked against existing files, so the dialog has
    // to ask before one is replaced.
    request.flags = kFileOverwritePrompt;
    const DateTime now = Now();
    request.fileName = ProblemLogCopyName(g.CompanyName, Second(now), Minute(now));
    const FileDialogResult chosen = Dialogs().FileDialog(request);
    if (!chosen.cancelled && !chosen.path.empty()) {
      try {
        AtomicWriteFile(chosen.path, ProblemLines(description, banner));
        result.keptIn = chosen.path;
        MsgBox("The description of the problem was saved as " + NormalizeSeparators(chosen.path) + ".",
               vbOKOnly + vbInformation, kProblemLogTitle);
        return;
      } catch (const std::exception& e) {
        shownBecause = "The description could not be saved as " + NormalizeSeparators(chosen.path) + ": " +
                       String(e.what()) + g.CrLf + g.CrLf;
      }
    }
  }
  // Reached after No, a cancelled dialog or a failed write, so `keptIn` and `shown` are not both
  // set.
  result.shown = true;
  MsgBox(shownBecause + "Your description of the problem, to copy from here:" + g.CrLf + g.CrLf + description,
         vbOKOnly + vbInformation, kProblemLogTitle);
}

}  // namespace

ProblemLogSaveResult SaveProblemLog(const String& prompt, const String& banner) {
  // A log that cannot be written is told before anything is typed (once a run, when the
  // start did not tell it already).
  const String unwritable = TakeProblemLogFailureToTell();
  if (!unwritable.empty()) MsgBox(ProblemLogUnwritableMessage(unwritable), vbOKOnly + vbExclamation, kProblemLogTitle);
  const String description = MultiLineInputBox(prompt, kProblemLogTitle);
  // Cancel is told from an empty description, which still goes on to save the log; its result has
  // `saved` false and an empty `message`.
  if (InputBoxCancelled()) return ProblemLogSaveResult();  // Cancel changes nothing
  ProblemLogSaveResult result = SaveProblemLogCopy(description, banner);
  if (result.saved) {
    MsgBox(ProblemLogSavedMessage(result.copyPath), vbOKOnly + vbInformation, kProblemLogTitle);
    return result;
  }
  // The description stays in a live log that took it; otherwise it is kept another way.
  const bool inLiveLog = ProblemLogIsOpen() && FileExists(ProblemLogPath());
  // A blank description leaves nothing to keep, so the reason alone is shown.
  if (inLiveLog || Trim(description).empty()) {
    MsgBox(result.message, vbOKOnly + vbExclamation, kProblemLogTitle);
  } else {
    KeepDescription(description, banner, result.message, result);
  }
  return result;
}

String ProblemLogUnwritableMessage(const String& why) {
  return why + "." + g.CrLf + g.CrLf +
         "The program goes on without a problem log. To report a problem, use Save Log File: what you type there "
         "can be saved in a file of your choice.";
}

ProblemLogSaveResult SaveProblemLog() { return SaveProblemLog(ProblemLogPrompt(), kMainMenuLogSavedBanner); }

}  // namespace tw
