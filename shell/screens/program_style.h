// The look the main menu, the about box and the company setup screen share: the program's
// dark blue background (red 34, green 67, blue 137) with white frame captions and labels,
// white read-only text boxes and buttons in the desktop's own style. It holds no screen's
// logic, so it sits below every shell folder that uses it.
#pragma once
#include <QColor>

class QWidget;

namespace tw {

inline const QColor kProgramBackground{34, 67, 137};
inline const QColor kCaptionBoxColor{0, 113, 249};
inline const QColor kSheetButtonColor{192, 255, 192};

// Gives `screen` (a Form, or the widget that holds a screen's content, with an object name)
// the program's background and the shared style of its frames, labels, text boxes and
// buttons.
void ApplyProgramBackground(QWidget* screen);

}  // namespace tw
