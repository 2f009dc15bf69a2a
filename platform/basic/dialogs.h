// The dialog service: every message box, input box and file dialog of the program goes
// through it. The program installs a Qt implementation; tests install a DialogScript that
// answers the dialogs they expect. Qt-free, so calculation code may ask its questions too.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

// Button sets, icons and default buttons of a message box (added together as the style).
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// The button the user chose.
enum MsgBoxResult : int { vbOK = 1, vbCancel, vbAbort, vbRetry, vbIgnore, vbYes, vbNo };

// Style decoding shared by every implementation.
int MsgBoxButtonSet(int buttons);           // vbOKOnly … vbRetryCancel
int MsgBoxIcon(int buttons);                // 0 or one of the icon values
std::vector<int> MsgBoxAnswers(int buttons);  // the answers the box offers, in button order
int MsgBoxDefaultIndex(int buttons);        // index into MsgBoxAnswers of the default button
int MsgBoxSafeAnswer(int buttons);          // what closing the box without a choice gives

enum class DialogKind { MsgBox, InputBox, OpenFile, SaveFile, Control };
const char* DialogKindName(DialogKind kind);

enum class FileDialogKind { Open, Save };

// Flags of a file dialog request.
constexpr long kFileOverwritePrompt = 0x2;     // Save As asks before replacing a file (in any letter case)
constexpr long kFileAllowMultiSelect = 0x200;  // Open accepts several files
constexpr long kFileMustExist = 0x1000;        // Open takes only an existing file; without it a name may be typed
constexpr long kFileChooseFolder = 0x80000;    // Open chooses a folder (the answer is the folder)

struct FileFilter {
  String description;  // "LIFO Input Data(.prn)"
  String pattern;      // "*.prn" (several patterns separated by ";")
  bool operator==(const FileFilter& other) const {
    return description == other.description && pattern == other.pattern;
  }
};

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  String title;
  String initialDir;
  std::vector<FileFilter> filters;
  int filterIndex = 1;  // 1-based, as the dialog control counts
  String fileName;      // proposed file name or path
  String defaultExt;
  long flags = 0;
  // Called by the real service with the dialog window (a QFileDialog*) before it is shown:
  // a control's placing, colours and Help button.
  std::function<void(void* dialog)> customize;
};

struct FileDialogResult {
  bool cancelled = true;
  String path;
  static FileDialogResult Cancelled() { return FileDialogResult{}; }
  static FileDialogResult Chosen(String path) { return FileDialogResult{false, std::move(path)}; }
};

// A dialog of a control library (colour, font, print, page setup, find, replace, About box,
// property frame): the control states its kind, caption and starting values; the real
// service runs `show`, which runs the dialog and fills in the answer; a test script
// answers instead. Values are texts by name ("Color" = "255").
struct ControlDialogRequest {
  String kind;   // "Color", "Font", "Print", "PageSetup", "Find", "Replace", "About", "Properties"
  String title;  // the caption
  std::map<String, String> values;  // starting values
  std::function<bool(std::map<String, String>& answer)> show;  // true: closed with OK
};

struct ControlDialogResult {
  bool ok = false;
  std::map<String, String> answer;  // the values after OK (starting values not in it stay)
};

// Raised when a dialog is asked for and no service is installed. Deliberately not a
// BasicError, so that error traps written for runtime errors never swallow it.
class NoDialogServiceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // An empty title becomes the application title ("File Open"/"Save As" for file dialogs).
  int MsgBox(const String& prompt, int buttons, const String& title);
  String InputBox(const String& prompt, const String& title, const String& defaultText);
  // An input box for a text of several lines (a problem's description): the same answer
  // and cancel rule as InputBox; the real box takes line breaks.
  String MultiLineInputBox(const String& prompt, const String& title, const String& defaultText);
  // True when the last InputBox was left with Cancel (or closed): its answer is "" then,
  // as for an empty entry, and this tells the two apart.
  bool InputBoxCancelled() const { return inputBoxCancelled_; }
  FileDialogResult FileDialog(FileDialogRequest request);
  ControlDialogResult ControlDialog(const ControlDialogRequest& request);

 protected:
  virtual int DoMsgBox(const String& prompt, int buttons, const String& title) = 0;
  virtual String DoInputBox(const String& prompt, const String& title, const String& defaultText) = 0;
  virtual FileDialogResult DoFileDialog(const FileDialogRequest& request) = 0;
  // Runs request.show (a service without a window system may refuse: cancelled).
  virtual ControlDialogResult DoControlDialog(const ControlDialogRequest& request);
  // Called by DoInputBox when the box was cancelled.
  void SetInputBoxCancelled(bool cancelled) { inputBoxCancelled_ = cancelled; }
  // True inside DoInputBox when the box asked for is a MultiLineInputBox.
  bool MultiLineInputWanted() const { return multiLineInput_; }

 private:
  bool inputBoxCancelled_ = false;
  bool multiLineInput_ = false;
};

// A service put in front of the installed one for a while: it installs itself when made
// and puts the earlier service back when it goes, and passes every dialog on to that
// service, so the user (or a test script) answers as before. A caller watches what is
// shown by overriding OnMsgBox (called with the answer the box gave).
class InterposedDialogs : public DialogService {
 public:
  InterposedDialogs();
  ~InterposedDialogs() override;
  InterposedDialogs(const InterposedDialogs&) = delete;
  InterposedDialogs& operator=(const InterposedDialogs&) = delete;

 protected:
  virtual void OnMsgBox(const String& prompt, int buttons, const String& title, int answer) {}
  int DoMsgBox(const String& prompt, int buttons, const String& title) override;
  String DoInputBox(const String& prompt, const String& title, const String& defaultText) override;
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override;
  ControlDialogResult DoControlDialog(const ControlDialogRequest& request) override;

 private:
  // The service that was installed; without one, a request has no one to answer it.
  DialogService& Earlier();
  DialogService* earlier_ = nullptr;
};

// The installed service; without one, a headless service that throws NoDialogServiceError.
DialogService& Dialogs();
// Installs a service (nullptr: none) and returns the previous one.
DialogService* SetDialogService(DialogService* service);

const String& ApplicationTitle();
void SetApplicationTitle(const String& title);

// Shorthands, as the procedures call them.
inline int MsgBox(const String& prompt, int buttons = vbOKOnly, const String& title = String()) {
  return Dialogs().MsgBox(prompt, buttons, title);
}
inline String InputBox(const String& prompt, const String& title = String(),
                       const String& defaultText = String()) {
  return Dialogs().InputBox(prompt, title, defaultText);
}
inline String MultiLineInputBox(const String& prompt, const String& title = String(),
                                const String& defaultText = String()) {
  return Dialogs().MultiLineInputBox(prompt, title, defaultText);
}
inline bool InputBoxCancelled() { return Dialogs().InputBoxCancelled(); }
FileDialogResult OpenFileDialog(const String& title, const String& initialDir,
                                const std::vector<FileFilter>& filters, const String& fileName = String());
FileDialogResult SaveFileDialog(const String& title, const String& initialDir,
                                const std::vector<FileFilter>& filters, const String& fileName = String());
// A folder chooser (an Open request with kFileChooseFolder) starting in `initialDir`.
FileDialogResult ChooseFolderDialog(const String& title, const String& initialDir);

// Runs `step`; a run-time error or other exception it raises is caught and its text put
// into `error`, and false returned. A missing dialog service is not caught.
bool RunCatchingError(const std::function<void()>& step, String& error);

// One statement under an error trap that shows a failure's text in a message box (OK
// button, no title of its own) and goes on, as the spreadsheet formatters do. Returns false
// when the statement failed. A missing dialog service is not trapped.
bool TrapAndGoOn(const std::function<void()>& statement);

}  // namespace tw
