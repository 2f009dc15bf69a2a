// brdialog's module: its type library, its classes (five dialog controls and eight
// property pages) and the library's file path.
#pragma once
#include "controls/com/object.h"

namespace tw::brdialog {

const com::TypeLib& BRDialogTypeLib();
com::Module& BRDialogModule();

}  // namespace tw::brdialog
