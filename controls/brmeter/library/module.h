// brmeter's module: its type library, its classes (the meter and its property page), the
// library's file path and the one stored-defaults object.
#pragma once
#include "controls/brmeter/library/ini_defaults.h"
#include "controls/com/object.h"

namespace tw::brmeter {

const com::TypeLib& BRMeterTypeLib();
com::Module& BRMeterModule();
// The stored defaults of the library (made when the library starts).
IniDefaults& MeterDefaults();

}  // namespace tw::brmeter
