// What the control libraries share on the Qt side: the About box every control shows,
// OLE colours as real colours, a stock font as a Qt font, and the window a dialog without an
// owner belongs to.
#pragma once
#include <cstdint>
#include <string>

#include "platform/basic/dialogs.h"

class QFont;
class QWidget;

namespace tw::com {

struct FontValue;

// The window a dialog without a control owner belongs to: the active modal dialog or window.
QWidget* ActiveDialogOwner();

// The Qt About box (what the real dialog service shows): the icon, "Control:",
// "Version:" and "Date:" with their values, and OK.
bool RunAboutDialog(const ControlDialogRequest& request);
// The About box of a control through the dialog service: the caption, and the library
// file's name (without its folder), version and date.
void ShowAboutBox(const std::string& caption, const std::string& libraryPath);
extern const char* const kLibraryVersion;
extern const char* const kLibraryDate;

// The OLE colour as RGB (0x00BBGGRR): the system colour of the index in the low byte when
// the high bit is set (Qt's palette stands in for the system colours).
uint32_t TranslateColor(uint32_t oleColor);

// The Qt font of a stock font's value: face, size in points, bold, italic, underline and
// strikethrough.
QFont ToQFont(const FontValue& value);

}  // namespace tw::com
