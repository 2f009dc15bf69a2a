/*
 * Builds a warning label that starts hidden; afterwards the text passed in alone decides whether
 * it shows.
 */
#include "platform/ui/look_only_notice.h"

#include "platform/ui/qt_text.h"

namespace tw {

QLabel* MakeLookOnlyNotice(QWidget* parent) {
  auto* notice = new QLabel(parent);
  notice->setObjectName(QStringLiteral("LookOnlyNotice"));
  notice->setWordWrap(true);
  notice->setStyleSheet(QStringLiteral(
      "QLabel { color: #7a0000; background: #fff2cc; border: 1px solid #c00000; padding: 4px; font-weight: bold; }"));
  // Without this explicit hide, Qt would show the empty label along with its parent.
  notice->hide();
  return notice;
}

void ShowLookOnlyNotice(QLabel* notice, const String& text) {
  if (notice == nullptr) return;
  notice->setText(ToQString(text));
  notice->setVisible(!text.empty());
}

}  // namespace tw
