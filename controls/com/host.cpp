#include "controls/com/host.h"

namespace tw::com {

namespace {
DialogService& ProgramDialogs() { return Dialogs(); }

const TwHostServices kServices{sizeof(TwHostServices), &ProgramDialogs};

// The library's dialog service: every call goes to the program's service of the moment.
class ForwardingDialogs final : public DialogService {
 public:
  DialogService& (*target)() = nullptr;

 protected:
  int DoMsgBox(const String& prompt, int buttons, const String& title) override {
    return target().MsgBox(prompt, buttons, title);
  }
  String DoInputBox(const String& prompt, const String& title, const String& defaultText) override {
    String answer = target().InputBox(prompt, title, defaultText);
    SetInputBoxCancelled(target().InputBoxCancelled());
    return answer;
  }
  FileDialogResult DoFileDialog(const FileDialogRequest& request) override { return target().FileDialog(request); }
  ControlDialogResult DoControlDialog(const ControlDialogRequest& request) override {
    return target().ControlDialog(request);
  }
};

ForwardingDialogs& Forwarding() {
  static ForwardingDialogs forwarding;
  return forwarding;
}
bool g_installed = false;
}  // namespace

const TwHostServices* ThisProcessServices() { return &kServices; }

HResult InstallHostServices(const TwHostServices* services) {
  if (!services || services->size < sizeof(TwHostServices) || !services->dialogs) return kInvalidArg;
  // Loaded into a program that is itself this copy (a test linking the library's code
  // statically): nothing to forward.
  if (services->dialogs == &ProgramDialogs) {
    g_installed = true;
    return kOk;
  }
  Forwarding().target = services->dialogs;
  SetDialogService(&Forwarding());
  g_installed = true;
  return kOk;
}

bool HostServicesInstalled() { return g_installed; }

}  // namespace tw::com
