// Program entry: the multiple-document main window runs the start-up sequence.
#include <QApplication>

#include "app/screen_registry.h"
#include "app/startup_screens.h"
#include "platform/ui/events.h"
#include "platform/ui/mdi_form.h"
#include "platform/ui/qt_dialogs.h"
#include "platform/ui/show_help.h"
#include "shell/logic/leave_company.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tarnwick"));
  tw::InstallQtRuntime();
  tw::InstallHelpKey();
  tw::QtDialogService dialogs;
  tw::SetDialogService(&dialogs);
  tw::RegisterProgramScreens();
  int result = 0;
  {
    tw::MDIForm1 main;
    tw::MDIForm1::SetLoadHandler(tw::MainWindowLoad);
    main.Show();
    result = QApplication::exec();
    tw::RunLeaveCompanySteps();  // the open company's unfinished work, as the program ends
  }
  tw::SetDialogService(nullptr);
  return result;
}
