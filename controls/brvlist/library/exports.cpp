// The entry points of libbrvlist.so.
#include "controls/brvlist/library/module.h"
#include "controls/com/library_exports.h"

TW_CONTROL_LIBRARY_EXPORTS(tw::brvlist::BRVListModule)
