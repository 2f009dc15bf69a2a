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

#include "platform/ui/forms.h"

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
  if (const QObject* screen = ActiveScreen()) {
    const QString own = folder.filePath(ScreenClassName(screen) + QStringLiteral(".html"));
    if (QFileInfo(own).isFile()) page = own;
  }
  if (page.isEmpty()) {
    const QString index = folder.filePath(QStringLiteral("index.html"));
    if (QFileInfo(index).isFile()) page = index;
  }
  if (page.isEmpty()) return;  // no help installed: nothing to show, and nothing to say
  const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
  if (Opener()) Opener()(url);
  else QDesktopServices::openUrl(url);
}

void InstallHelpKey() {
  static QPointer<HelpKeyFilter> filter;
  if (filter || QCoreApplication::instance() == nullptr) return;
  filter = new HelpKeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace tw
