/*
 * Builds one style sheet for a screen, with every selector tied to that screen's object name so
 * that the colours stay off other windows.
 */
#include "shell/screens/program_style.h"

#include <QString>
#include <QWidget>

namespace tw {

void ApplyProgramBackground(QWidget* screen) {
  // Without this attribute a QWidget subclass may not paint the background its style sheet gives
  // it.
  screen->setAttribute(Qt::WA_StyledBackground, true);
  // Read once, so renaming the screen afterwards leaves these selectors matching nothing.
  const QString name = screen->objectName();
  screen->setStyleSheet(QStringLiteral(
      "#%1 { background-color: rgb(34, 67, 137); }"
      "#%1 QGroupBox { color: white; font-weight: bold; border: 1px solid rgb(140, 165, 215);"
      "  border-radius: 5px; margin-top: 12px; padding: 8px 8px 6px 8px; }"
      "#%1 QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 10px;"
      "  padding: 0px 4px; }"
      "#%1 QGroupBox QLabel { color: white; font-weight: normal; }"
      "#%1 > QLabel { color: white; }"
      "#%1 QLineEdit[readOnly=\"true\"] { background: white; color: black; border: 1px solid rgb(120, 140, 180);"
      "  padding: 2px 4px; }"
      "#%1 QPushButton { padding: 4px 10px; min-height: 20px; }")
                            .arg(name));
}

}  // namespace tw
