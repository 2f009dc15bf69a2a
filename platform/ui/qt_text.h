// Program text (CP1252 bytes) <-> QString, for the places where text meets Qt.
#pragma once
#include <QString>

#include "platform/basic/encoding.h"
#include "platform/basic/types.h"

namespace tw {

inline QString ToQString(const String& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
inline String FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

// Message texts are built with CR LF line breaks; Qt breaks lines at LF only.
inline QString ToQStringLines(const String& cp1252) {
  QString s = ToQString(cp1252);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

}  // namespace tw
