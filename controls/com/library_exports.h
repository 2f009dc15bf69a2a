// The entry points every control library exports, over its module:
//   TW_CONTROL_LIBRARY_EXPORTS(tw::brdialog::BRDialogModule)
// defines TwControlLibraryInit, DllRegisterServer, DllUnregisterServer, DllGetClassObject
// and DllCanUnloadNow (use it in one source file of the library).
#pragma once
#include "controls/com/host.h"
#include "controls/com/object.h"

// C linkage keeps the plain names that the loader passes to dlsym; default visibility exports them
// even from a library built with hidden symbols.
#define TW_CONTROL_EXPORT extern "C" __attribute__((visibility("default")))

// ModuleFn is called anew in each entry except TwControlLibraryInit, so it must take no arguments
// and return the same module every time, or the factories and the live-object and lock counts
// would be lost between calls. Its library path must be set before DllRegisterServer runs, because
// Register writes that path to the registry. DllGetClassObject rejects null identifiers before
// dereferencing them and leaves a null out to the module, which answers kPointer too.
#define TW_CONTROL_LIBRARY_EXPORTS(ModuleFn)                                                                   \
  TW_CONTROL_EXPORT tw::com::HResult TwControlLibraryInit(const TwHostServices* services) {                    \
    return tw::com::InstallHostServices(services);                                                             \
  }                                                                                                            \
  TW_CONTROL_EXPORT tw::com::HResult DllRegisterServer() { return ModuleFn().Register(tw::com::DefaultRegistryPath()); } \
  TW_CONTROL_EXPORT tw::com::HResult DllUnregisterServer() {                                                   \
    return ModuleFn().Unregister(tw::com::DefaultRegistryPath());                                              \
  }                                                                                                            \
  TW_CONTROL_EXPORT tw::com::HResult DllGetClassObject(const tw::com::Guid* clsid, const tw::com::Guid* iid,    \
                                                       void** out) {                                           \
    if (!clsid || !iid) return tw::com::kPointer;                                                              \
    return ModuleFn().GetClassObject(*clsid, *iid, out);                                                       \
  }                                                                                                            \
  TW_CONTROL_EXPORT tw::com::HResult DllCanUnloadNow() { return ModuleFn().CanUnloadNow(); }
