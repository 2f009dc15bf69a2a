/*
 * Finds the help page for the screen in use and hands it to an opener as a local file URL. The key
 * filter sits on the application object and calls ShowHelp, which asks ActiveScreen for a screen,
 * turns its run-time class into a file name and looks for that file in HelpFolder. The folder and
 * the opener are static settings shared by the setters and ShowHelp, read anew at each call, so a
 * change counts from the next request.
 */
#include "platform/ui/show_help.h"

#include <cxxabi.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/basic/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt_text.h"

namespace tw {

namespace {

QString& FolderSetting() {
  static QString folder;
  return folder;
}

std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// The class name of a screen without its namespace ("frmRpt16").
QString ScreenClassName(const QObject* object) {
  // The dereference makes typeid give the object's real class, so the pointer must not be null.
  // With the usual mangling "N2tw8frmRpt16E" becomes "tw::frmRpt16", and the cut after the last
  // "::" leaves "frmRpt16". The demangled buffer comes from malloc, hence std::free; if demangling
  // fails, the mangled name is used.
  const char* mangled = typeid(*object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
  const int colon = name.lastIndexOf(QLatin1String("::"));
  if (colon >= 0) name = name.mid(colon + 2);
  return name;
}

// The screen the user works in: the one holding the keyboard focus, else the one the
// forms registry last activated, else the active window.
const QObject* ActiveScreen() {
  // The walk follows parents across window borders, so focus in a dialog owned by a form still
  // finds that form.
  for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
    if (qobject_cast<Form*>(w) != nullptr) return w;
  if (Form* form = Forms::ActiveForm()) return form;
  return QApplication::activeWindow();
}

class HelpKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // F1 with a modifier passes on untouched. A held key is swallowed too, but its repeats open
      // nothing.
      if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        if (!key->isAutoRepeat()) ShowHelp();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

QString HelpFolder() {
  if (!FolderSetting().isEmpty()) return FolderSetting();
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

void SetHelpFolder(const QString& folder) { FolderSetting() = folder; }

void SetHelpOpener(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

void ShowHelp() {
  const QDir folder(HelpFolder());
  QString page;
  QString screenName;
  if (const QObject* screen = ActiveScreen()) {
    screenName = ScreenClassName(screen);
    const QString own = folder.filePath(screenName + QStringLiteral(".html"));
    if (QFileInfo(own).isFile()) page = own;
  }
  const QString index = folder.filePath(QStringLiteral("index.html"));
  if (page.isEmpty()) {
    // A screen without a page of its own says so, and the contents open instead.
    const String where = FromQString(QDir::toNativeSeparators(folder.absolutePath()));
    // The contents page is required only here: a screen with its own page opens without it.
    if (!QFileInfo(index).isFile()) {
      MsgBox("No help pages were found in " + where + ". The help pages belong in the folder \"help\" beside the program.",
             vbOKOnly + vbInformation, kHelpTitle);
      return;
    }
    // With no active screen the name is empty, and the contents open without a message.
    if (!screenName.isEmpty()) {
      MsgBox("This screen (" + FromQString(screenName) + ") has no help page of its own. The help contents open instead.",
             vbOKOnly + vbInformation, kHelpTitle);
    }
    page = index;
  }
  const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
  const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  if (!opened) {
    MsgBox("The help page " + FromQString(QDir::toNativeSeparators(QFileInfo(page).absoluteFilePath())) +
               " could not be opened: no program to show web pages was found.",
           vbOKOnly + vbExclamation, kHelpTitle);
  }
}

void InstallHelpKey() {
  static QPointer<HelpKeyFilter> filter;
  // The application owns the filter, and the QPointer turns null when it is deleted, so a later
  // application gets a new one. A call before the application exists does nothing and may be
  // repeated.
  if (filter || QCoreApplication::instance() == nullptr) return;
  filter = new HelpKeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tw
