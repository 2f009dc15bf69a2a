// Program side: creating a control by class identifier. The class is looked up in the
// registry, its library loaded (once per process, then handed the program's services),
// its class factory asked for, and a new object created. A class missing from the
// registry, or registered with a library file that no longer exists (the program was
// moved), makes the program register the library that should hold it when that file
// lies beside the program (the program's folder, ../lib, or the build's library folder);
// otherwise the error names the library.
#pragma once
#include <string>
#include <vector>

#include "controls/com/control.h"
#include "controls/com/host.h"
#include "controls/com/object.h"

namespace tw::com {

// Folders searched for a library that is not registered yet.
std::vector<std::string> ControlLibraryFolders();

// A loaded library and its exports.
struct LoadedLibrary {
  std::string path;
  void* handle = nullptr;
  DllRegisterFn registerServer = nullptr;
  DllRegisterFn unregisterServer = nullptr;
  DllGetClassObjectFn getClassObject = nullptr;
  DllCanUnloadNowFn canUnloadNow = nullptr;
};

// Loads the library (or returns the loaded one). Raises AutomationError 429 with a
// message naming the file when it is missing or is not one of our control libraries.
const LoadedLibrary& LoadControlLibrary(const std::string& path);

// Registers the library file into the registry (its DllRegisterServer); the result code.
HResult RegisterControlLibrary(const std::string& path);

// Creates an object of the class and returns the interface asked for (one reference). `libraryFile`
// ("libbrdialog.so") is the file registered when the class is missing. Raises
// AutomationError 429 "Cannot create the control ..." with the reason (registry damaged,
// library missing or not ours, class not in it).
void* CreateObjectRaw(const Guid& clsid, const Guid& iid, const std::string& libraryFile);
ComPtr<Control> CreateControl(const Guid& clsid, const std::string& libraryFile);

}  // namespace tw::com
