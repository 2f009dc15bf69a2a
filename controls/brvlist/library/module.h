// brvlist's module: its type library, its classes (the list and its property page) and the
// library's file path.
#pragma once
#include "controls/com/object.h"

namespace tw::brvlist {

const com::TypeLib& BRVListTypeLib();
com::Module& BRVListModule();

}  // namespace tw::brvlist
