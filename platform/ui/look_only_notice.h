// The line a screen carries on its face while the company it shows can only be looked at
// (another user's change of it stands unfinished): bold, on a pale warning ground, across
// the screen, hidden otherwise.
#pragma once
#include <QLabel>

#include "platform/basic/types.h"

namespace tw {

// A notice line named "LookOnlyNotice", hidden until it is given a text.
QLabel* MakeLookOnlyNotice(QWidget* parent);
// Shows `text` on the notice, or hides it when `text` is empty.
void ShowLookOnlyNotice(QLabel* notice, const String& text);

}  // namespace tw
