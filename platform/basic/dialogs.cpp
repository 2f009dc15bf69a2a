// Qt-free part of the dialog service: style decoding, the installed-service accessor,
// the headless service and the shorthands.
#include "platform/basic/dialogs.h"

#include <cstdio>
#include <exception>

#include "platform/basic/error.h"

namespace tw {

// The low four bits hold the button set; 6 to 15 name no set and fall back to a lone OK button.
// For example, vbYesNo + vbQuestion + vbDefaultButton2 is 4 + 32 + 256 = 292, and 292 & 0x0F gives
// 4 back.
int MsgBoxButtonSet(int buttons) {
  int set = buttons & 0x0F;
  return set <= vbRetryCancel ? set : vbOKOnly;
}

// The icons are values of one field, not separate flags: vbExclamation (48) has the bits of
// vbCritical and vbQuestion together. A combination that is no icon, such as 16 + 64 = 80, gives
// 0.
int MsgBoxIcon(int buttons) {
  int icon = buttons & 0x70;
  switch (icon) {
    case vbCritical: case vbQuestion: case vbExclamation: case vbInformation: return icon;
    default: return 0;
  }
}

std::vector<int> MsgBoxAnswers(int buttons) {
  switch (MsgBoxButtonSet(buttons)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

// A default button the box does not have falls back to the first: vbYesNo + vbDefaultButton3 asks
// for index 2, but the box has two answers, so the result is 0.
int MsgBoxDefaultIndex(int buttons) {
  int index = (buttons & 0xF00) == vbDefaultButton2 ? 1 : (buttons & 0xF00) == vbDefaultButton3 ? 2 : 0;
  return index < static_cast<int>(MsgBoxAnswers(buttons).size()) ? index : 0;
}

int MsgBoxSafeAnswer(int buttons) {
  switch (MsgBoxButtonSet(buttons)) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
  }
}

const char* DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::MsgBox: return "message box";
    case DialogKind::InputBox: return "input box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::Control: return "control dialog";
  }
  return "dialog";
}

namespace {

// A function-local static is built on first use, so the title can be read or set even during
// static initialisation of another source file.
String& AppTitle() {
  static String title = "Tarnwick";
  return title;
}

class HeadlessDialogs final : public DialogService {
 protected:
  int DoMsgBox(const String& prompt, int, const String& title) override {
    Fail(DialogKind::MsgBox, title, prompt);
  }
  String DoInputBox(const String& prompt, const String& title, const String&) override {
    Fail(DialogKind::InputBox, title, prompt);
  }
  FileDialogResult DoFileDialog(const FileDialogRequest& r) override {
    Fail(r.kind == FileDialogKind::Open ? DialogKind::OpenFile : DialogKind::SaveFile, r.title, r.fileName);
  }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& r) override {
    Fail(DialogKind::Control, r.title, r.kind);
  }

 private:
  // Being [[noreturn]] lets the overrides above end without a return value. The message goes to
  // stderr before the throw, so it is written even when a caller catches the exception.
  [[noreturn]] static void Fail(DialogKind kind, const String& title, const String& text) {
    std::string msg = std::string("No dialog service installed: ") + DialogKindName(kind) + " \"" +
                      title + "\": " + text;
    std::fprintf(stderr, "%s\n", msg.c_str());
    throw NoDialogServiceError(msg);
  }
};

HeadlessDialogs& Headless() {
  static HeadlessDialogs headless;
  return headless;
}

// Not owned: whoever installs a service must keep it alive until another one, or nullptr, takes
// its place.
DialogService* g_service = nullptr;

}  // namespace

const String& ApplicationTitle() { return AppTitle(); }
void SetApplicationTitle(const String& title) { AppTitle() = title; }

int DialogService::MsgBox(const String& prompt, int buttons, const String& title) {
  return DoMsgBox(prompt, buttons, title.empty() ? ApplicationTitle() : title);
}

String DialogService::InputBox(const String& prompt, const String& title, const String& defaultText) {
  // Cleared first, so an implementation has to report only a cancel and an earlier box's flag
  // cannot linger.
  inputBoxCancelled_ = false;
  return DoInputBox(prompt, title.empty() ? ApplicationTitle() : title, defaultText);
}

String DialogService::MultiLineInputBox(const String& prompt, const String& title, const String& defaultText) {
  // Lowers the flag on the way out, also when InputBox throws; otherwise the next plain InputBox
  // would be taken for a multi-line one.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{multiLineInput_};
  multiLineInput_ = true;
  return InputBox(prompt, title, defaultText);
}

FileDialogResult DialogService::FileDialog(FileDialogRequest request) {
  if (request.title.empty()) request.title = request.kind == FileDialogKind::Open ? "File Open" : "Save As";
  return DoFileDialog(request);
}

ControlDialogResult DialogService::ControlDialog(const ControlDialogRequest& request) {
  return DoControlDialog(request);
}

// show edits a copy of the starting values in place. Without a show function the request counts as
// cancelled, with no answer values.
ControlDialogResult DialogService::DoControlDialog(const ControlDialogRequest& request) {
  ControlDialogResult result;
  if (!request.show) return result;
  result.answer = request.values;
  result.ok = request.show(result.answer);
  return result;
}

DialogService& Dialogs() { return g_service ? *g_service : Headless(); }

DialogService* SetDialogService(DialogService* service) {
  DialogService* previous = g_service;
  g_service = service;
  return previous;
}

// ---- A service in front of the installed one ----

InterposedDialogs::InterposedDialogs() : earlier_(SetDialogService(this)) {}
// Interposed services must go in reverse order of their making, since earlier_ is put back
// whatever is installed by then.
InterposedDialogs::~InterposedDialogs() { SetDialogService(earlier_); }

// Must not go through Dialogs(): while this object is the installed service, that would return the
// object itself and recurse without end.
DialogService& InterposedDialogs::Earlier() {
  if (earlier_) return *earlier_;
  throw NoDialogServiceError("No dialog service installed behind an interposed one");
}

int InterposedDialogs::DoMsgBox(const String& prompt, int buttons, const String& title) {
  const int answer = Earlier().MsgBox(prompt, buttons, title);
  OnMsgBox(prompt, buttons, title, answer);
  return answer;
}

String InterposedDialogs::DoInputBox(const String& prompt, const String& title, const String& defaultText) {
  // Each service object holds its own multi-line and cancel flags, so the wish is passed on by
  // calling the matching method and the cancel flag is copied back afterwards.
  String answer = MultiLineInputWanted() ? Earlier().MultiLineInputBox(prompt, title, defaultText)
                                         : Earlier().InputBox(prompt, title, defaultText);
  SetInputBoxCancelled(Earlier().InputBoxCancelled());
  return answer;
}

FileDialogResult InterposedDialogs::DoFileDialog(const FileDialogRequest& request) {
  return Earlier().FileDialog(request);
}

ControlDialogResult InterposedDialogs::DoControlDialog(const ControlDialogRequest& request) {
  return Earlier().ControlDialog(request);
}

namespace {
FileDialogResult ShowFileDialog(FileDialogKind kind, const String& title, const String& initialDir,
                                const std::vector<FileFilter>& filters, const String& fileName) {
  FileDialogRequest r;
  r.kind = kind;
  r.title = title;
  r.initialDir = initialDir;
  r.filters = filters;
  r.fileName = fileName;
  return Dialogs().FileDialog(std::move(r));
}
}  // namespace

FileDialogResult OpenFileDialog(const String& title, const String& initialDir,
                                const std::vector<FileFilter>& filters, const String& fileName) {
  return ShowFileDialog(FileDialogKind::Open, title, initialDir, filters, fileName);
}

FileDialogResult SaveFileDialog(const String& title, const String& initialDir,
                                const std::vector<FileFilter>& filters, const String& fileName) {
  return ShowFileDialog(FileDialogKind::Save, title, initialDir, filters, fileName);
}

FileDialogResult ChooseFolderDialog(const String& title, const String& initialDir) {
  FileDialogRequest r;
  r.kind = FileDialogKind::Open;
  r.title = title;
  r.initialDir = initialDir;
  // The request is still of kind Open, so an empty title becomes "File Open".
  r.flags = kFileChooseFolder;
  return Dialogs().FileDialog(std::move(r));
}

// NoDialogServiceError is a std::exception too, so its handler must stay ahead of the general one
// or it would be turned into text. On success error is left untouched.
bool RunCatchingError(const std::function<void()>& step, String& error) {
  try {
    step();
    return true;
  } catch (const NoDialogServiceError&) {
    throw;
  } catch (const BasicError& e) {
    error = e.Description();
  } catch (const std::exception& e) {
    error = e.what();
  }
  return false;
}

bool TrapAndGoOn(const std::function<void()>& statement) {
  String error;
  if (RunCatchingError(statement, error)) return true;
  // With no service installed this call itself throws NoDialogServiceError, so the failure does
  // not go by unseen.
  MsgBox(error, vbOKOnly, String());
  return false;
}

}  // namespace tw
