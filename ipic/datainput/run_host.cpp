/*
 * Connects a running calculation to the application's windows for as long as one instance lives.
 * Construction installs it as the run's hooks and destruction puts the earlier ones back. Calls
 * for the data screen go through a QPointer, so they do nothing once that screen is deleted.
 */
#include "ipic/datainput/run_host.h"

#include <QApplication>

#include "ipic/datainput/frmIpicData.h"
#include "ipic/menu/frmIpicMenu.h"
#include "ipic/reportswindow/frmIpicRpts.h"
#include "shell/msgbox/frmMsgBox.h"

namespace tw {

DataScreenRunHost::DataScreenRunHost(frmIpicData& screen) : screen_(&screen) {
  // Kept for the destructor; nested hosts must therefore be destroyed in reverse order.
  previous_ = SetIpicRunHooks(this);
}

DataScreenRunHost::~DataScreenRunHost() { SetIpicRunHooks(previous_); }

void DataScreenRunHost::Yield() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void DataScreenRunHost::Beep() { QApplication::beep(); }

void DataScreenRunHost::PercentValue(Integer percent) {
  if (screen_) screen_->SetMeterPercent(percent);
}

String DataScreenRunHost::ShowMsgBox(const CustomMsgBoxRequest& box) {
  // The request is const, so changes to these copies cannot reach it.
  String title = box.title;
  String prompt = box.prompt;
  Integer mode = box.mode;
  return frmMsgBox::Get().ShowMsgBox(
      title, prompt, mode, box.titleColor, box.promptColor, box.gradientStyle, box.bodyGradient, box.icon, box.left,
      box.top, box.defaultInput, box.button1, box.button2, box.button3, box.draggable, box.beepKind,
      box.titleFontName, box.titleFontSize, box.titleFontBold, box.titleFontItalic, box.promptFontName,
      box.promptFontSize, box.promptFontBold, box.promptFontItalic, box.buttonTextColor, box.buttonHoverColor,
      box.buttonFontName, box.buttonFontSize, box.buttonFontBold, box.buttonFontItalic, box.displaySeconds);
}

void DataScreenRunHost::CloseDataScreen() {
  if (screen_) screen_->CloseForRun();
}

// In EndRun this comes before CloseDataScreen and ShowIpicMenuMaximized, each called only if its
// flag is set.
void DataScreenRunHost::UnloadReportsWindow() { Forms::Unload<frmIpicRpts>(); }

void DataScreenRunHost::ShowIpicMenuMaximized() { ShowIpicMenuAgain(); }

}  // namespace tw
