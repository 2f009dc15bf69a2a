/*
 * Gives the control libraries an About box, colour translation and font conversion in Qt terms.
 * ShowAboutBox packs the caption and three values into a request for the dialog service, and
 * RunAboutDialog is the function that request carries to show them. Both sides must spell the
 * value keys alike, colon included, since the keys are also the labels. The parent window is
 * looked up when the box runs, not when it is requested.
 */
#include "controls/com/ui/control_ui.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include "controls/com/stock_font.h"
#include "platform/ui/qt_text.h"

namespace tw::com {

QWidget* ActiveDialogOwner() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

const char* const kLibraryVersion = "4.0";
const char* const kLibraryDate = "December 12, 2026";

bool RunAboutDialog(const ControlDialogRequest& r) {
  QDialog box(ActiveDialogOwner());
  box.setWindowTitle(ToQString(r.title));
  auto* grid = new QGridLayout(&box);
  auto* icon = new QLabel(&box);
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  int row = 0;
  for (const char* key : {"Control:", "Version:", "Date:"}) {
    grid->addWidget(new QLabel(QString::fromUtf8(key), &box), row, 1);
    // A key missing from the request leaves an empty value beside its label.
    const auto it = r.values.find(key);
    grid->addWidget(new QLabel(ToQString(it == r.values.end() ? String() : it->second), &box), row, 2);
    ++row;
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  grid->addWidget(ok, row, 2, Qt::AlignRight);
  return box.exec() == QDialog::Accepted;
}

void ShowAboutBox(const std::string& caption, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  ControlDialogRequest request;
  request.kind = "About";
  request.title = caption;
  request.values = {{"Control:", file}, {"Version:", kLibraryVersion}, {"Date:", kLibraryDate}};
  // The lambda copies the request while its show member is still unset, so the copy stays valid on
  // its own and does not contain itself.
  request.show = [request](std::map<String, String>&) { return RunAboutDialog(request); };
  Dialogs().ControlDialog(request);
}

uint32_t TranslateColor(uint32_t ole) {
  // Without the high bit the low 24 bits are the colour itself: 0x000000FF stays pure red.
  // 0x80000005 goes on to the switch as index 5.
  if (!(ole & 0x80000000u)) return ole & 0xFFFFFFu;
  // System colours by index; Qt's palette stands in for the system's.
  QPalette pal = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
  QColor c;
  switch (ole & 0xFF) {
    case 5: c = pal.color(QPalette::Base); break;           // window background
    case 8: c = pal.color(QPalette::Text); break;           // window text
    case 15: c = pal.color(QPalette::Button); break;        // button face
    case 18: c = pal.color(QPalette::ButtonText); break;    // button text
    case 13: c = pal.color(QPalette::Highlight); break;
    case 14: c = pal.color(QPalette::HighlightedText); break;
    default: c = pal.color(QPalette::Window); break;
  }
  // Red goes in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

QFont ToQFont(const FontValue& value) {
  QFont font(ToQString(value.name));
  font.setPointSizeF(static_cast<double>(value.Points()));
  font.setBold(value.bold);
  font.setItalic(value.italic);
  font.setUnderline(value.underline);
  font.setStrikeOut(value.strikethrough);
  return font;
}

}  // namespace tw::com
