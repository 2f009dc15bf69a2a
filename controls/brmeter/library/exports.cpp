// The entry points of libbrmeter.so.
#include "controls/brmeter/library/module.h"
#include "controls/com/library_exports.h"

TW_CONTROL_LIBRARY_EXPORTS(tw::brmeter::BRMeterModule)
