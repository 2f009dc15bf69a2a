// Program text (CP1252 bytes) <-> QString, for the places where text meets Qt.
#pragma once
#include <QString>

#include "platform/basic/encoding.h"
#include "platform/basic/types.h"

namespace tw {

inline QString ToQString(const String& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
inline String FromQString(const QString& text) { return Utf8ToCp1252(text.toStdString()); }
// Whether program text holds `text` exactly; FromQString puts "?" for what it cannot hold,
// so a text typed or chosen for keeping is refused when this is false.
inline bool FitsProgramText(const QString& text) { return Cp1252CanHold(text.toStdString()); }

// Message texts are built with CR LF line breaks (some with LF CR, or LF alone); Qt breaks
// lines at LF only. A CR LF or LF CR pair is one line break, a lone CR or LF one too.
inline QString ToQStringLines(const String& cp1252) {
  const QString in = ToQString(cp1252);
  QString s;
  s.reserve(in.size());
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
      s += c;
      continue;
    }
    s += QLatin1Char('\n');
    if (i + 1 < in.size() && (in[i + 1] == QLatin1Char('\r') || in[i + 1] == QLatin1Char('\n')) && in[i + 1] != c) ++i;
  }
  return s;
}

}  // namespace tw
