// Moved to platform/basic: message and input boxes are part of the runtime, and Qt-free code uses them.
#pragma once
#include "platform/basic/scripted_dialogs.h"
