// The entry points of libbrdialog.so.
#include "controls/brdialog/library/module.h"
#include "controls/com/host.h"

#define TW_EXPORT extern "C" __attribute__((visibility("default")))

using tw::brdialog::BRDialogModule;
namespace com = tw::com;

TW_EXPORT com::HResult TwControlLibraryInit(const TwHostServices* services) {
  return com::InstallHostServices(services);
}

TW_EXPORT com::HResult DllRegisterServer() { return BRDialogModule().Register(com::DefaultRegistryPath()); }

TW_EXPORT com::HResult DllUnregisterServer() { return BRDialogModule().Unregister(com::DefaultRegistryPath()); }

TW_EXPORT com::HResult DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** out) {
  if (!clsid || !iid) return com::kPointer;
  return BRDialogModule().GetClassObject(*clsid, *iid, out);
}

TW_EXPORT com::HResult DllCanUnloadNow() { return BRDialogModule().CanUnloadNow(); }
