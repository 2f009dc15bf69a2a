/*
 * Carries the grids' copied text to and from Qt's clipboard, converting at the border, and keeps a
 * copy of its own for when there is no application object.
 */
#include "platform/grid/view/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <memory>

#include "platform/basic/encoding.h"

namespace tw {

void SystemGridClipboard::SetText(const String& text) {
  fallback_ = text;
  if (QGuiApplication::instance() == nullptr) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(Cp1252ToUtf8(text)));
}

String SystemGridClipboard::Text() const {
  if (QGuiApplication::instance() == nullptr) return fallback_;
  return Utf8ToCp1252(QGuiApplication::clipboard()->text().toStdString());
}

void InstallSystemGridClipboard() {
  // A second call finds the adapter in place and leaves it there with its fallback text.
  if (dynamic_cast<SystemGridClipboard*>(&CurrentGridClipboard()) != nullptr) return;
  SetGridClipboard(std::make_shared<SystemGridClipboard>());
}

}  // namespace tw
