// The entry points of libbrdialog.so.
#include "controls/brdialog/library/module.h"
#include "controls/com/library_exports.h"

TW_CONTROL_LIBRARY_EXPORTS(tw::brdialog::BRDialogModule)
