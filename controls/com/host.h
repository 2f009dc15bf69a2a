// What the program hands each control library when it loads it. A library links its
// own copy of the runtime; through these services its dialogs reach the program's one
// dialog service (the one tests script), whichever service is installed at the time.
//
// A library exports, beside DllRegisterServer, DllUnregisterServer, DllGetClassObject
// and DllCanUnloadNow, the initialisation entry TwControlLibraryInit; the program calls
// it once, right after loading the library, before any other export.
#pragma once
#include <cstdint>

#include "controls/com/guid.h"
#include "controls/com/hresult.h"
#include "platform/basic/dialogs.h"

extern "C" {
struct TwHostServices {
  uint32_t size;                        // sizeof(TwHostServices) of the program
  tw::DialogService& (*dialogs)();      // the program's current dialog service
};
}

namespace tw::com {

using DllInitFn = HResult (*)(const TwHostServices*);
using DllRegisterFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const Guid* clsid, const Guid* iid, void** out);
using DllCanUnloadNowFn = HResult (*)();

inline constexpr const char* kInitExport = "TwControlLibraryInit";

// Program side: the services of this process.
const TwHostServices* ThisProcessServices();

// Library side: makes the library's dialog service forward to the program's. Returns
// kInvalidArg for services it cannot use (null, or older than it needs).
HResult InstallHostServices(const TwHostServices* services);
// Library side: true once the program has handed its services over.
bool HostServicesInstalled();

}  // namespace tw::com
