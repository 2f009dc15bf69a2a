/*
 * Turns a class identifier into a live object. CreateObjectRaw reads the class's row from the
 * registry file, registers the library found beside the program when the row is missing, stale or
 * points to another copy, then loads the row's library and has its factory create the object.
 * LoadControlLibrary keeps one table of loaded libraries for the process, and hands a library the
 * program's services before its other exports are called. Failures to find, load or create end as
 * an automation error through CannotCreate.
 */
#include "controls/com/loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "controls/com/host.h"

#ifndef TW_CONTROL_LIB_DIR
#define TW_CONTROL_LIB_DIR ""
#endif

namespace tw::com {

namespace stdfs = std::filesystem;

namespace {
[[noreturn]] void CannotCreate(const std::string& why) {
  ThrowAutomation(kErrCannotCreate, "Cannot create the control: " + why);
}

// Keyed by canonical path. Entries are not erased while the program runs, so the references
// LoadControlLibrary returns stay valid.
std::map<std::string, std::unique_ptr<LoadedLibrary>>& Loaded() {
  static std::map<std::string, std::unique_ptr<LoadedLibrary>> loaded;
  return loaded;
}

// Empty when the link cannot be read; ControlLibraryFolders then leaves out both folders derived
// from it.
std::string ExeFolder() {
  std::error_code ec;
  const stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

// The order is the order of preference, as CreateObjectRaw takes the first folder that holds the
// file. A program /opt/tw/bin/app gives /opt/tw/bin, then /opt/tw/lib.
std::vector<std::string> ControlLibraryFolders() {
  std::vector<std::string> folders;
  const std::string exe = ExeFolder();
  if (!exe.empty()) {
    folders.push_back(exe);
    folders.push_back((stdfs::path(exe).parent_path() / "lib").string());
  }
  if (*TW_CONTROL_LIB_DIR) folders.push_back(TW_CONTROL_LIB_DIR);
  return folders;
}

const LoadedLibrary& LoadControlLibrary(const std::string& path) {
  std::error_code ec;
  // Resolves links and "..", so two spellings of one file share an entry and the library is
  // initialised once.
  const std::string key = stdfs::weakly_canonical(path, ec).string();
  auto& loaded = Loaded();
  if (auto it = loaded.find(key); it != loaded.end()) return *it->second;
  if (!stdfs::is_regular_file(key, ec)) CannotCreate("the control library " + path + " does not exist.");
  // RTLD_NOW makes an unresolved function fail here instead of at some later call; RTLD_LOCAL
  // keeps apart the equally named exports of the libraries.
  void* handle = ::dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    CannotCreate("the control library " + path + " cannot be loaded (" + (why ? why : "unknown reason") + ").");
  }
  auto lib = std::make_unique<LoadedLibrary>();
  lib->path = key;
  lib->handle = handle;
  lib->registerServer = reinterpret_cast<DllRegisterFn>(::dlsym(handle, "DllRegisterServer"));
  lib->unregisterServer = reinterpret_cast<DllRegisterFn>(::dlsym(handle, "DllUnregisterServer"));
  lib->getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(handle, "DllGetClassObject"));
  lib->canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(handle, "DllCanUnloadNow"));
  auto init = reinterpret_cast<DllInitFn>(::dlsym(handle, kInitExport));
  if (!lib->registerServer || !lib->unregisterServer || !lib->getClassObject || !lib->canUnloadNow || !init) {
    ::dlclose(handle);
    CannotCreate(path + " is not a Tarnwick control library.");
  }
  if (Failed(init(ThisProcessServices()))) {
    ::dlclose(handle);
    CannotCreate("the control library " + path + " refused to start.");
  }
  // Libraries stay loaded until the process ends.
  return *loaded.emplace(key, std::move(lib)).first->second;
}

HResult RegisterControlLibrary(const std::string& path) { return LoadControlLibrary(path).registerServer(); }

void* CreateObjectRaw(const Guid& clsid, const Guid& iid, const std::string& libraryFile) {
  const std::string regPath = DefaultRegistryPath();
  // Reads the file afresh on each call and returns a copy, since the row found belongs to the
  // Registry that dies here. A RegistryError ends in CannotCreate.
  auto findRow = [&]() -> RegistryRow {
    try {
      const Registry reg = Registry::Load(regPath);
      const RegistryRow* row = reg.Find(RegistryRow::Kind::Class, clsid);
      if (!row) row = reg.Find(RegistryRow::Kind::Page, clsid);
      return row ? *row : RegistryRow{};
    } catch (const RegistryError& e) {
      CannotCreate(e.what());
    }
  };
  RegistryRow row = findRow();
  const bool registered = row.id == clsid;
  std::error_code ec;
  // The program's own library: the one installed beside it.
  std::string found;
  for (const std::string& folder : ControlLibraryFolders()) {
    const stdfs::path candidate = stdfs::path(folder) / libraryFile;
    if (stdfs::is_regular_file(candidate, ec)) {
      found = candidate.string();
      break;
    }
  }
  const bool registeredFileThere = registered && stdfs::exists(row.Get("Library"), ec);
  // A registered file other than the program's own (another installation or version of
  // the program registered it) is never loaded while the program has its own.
  const bool foreign = registeredFileThere && !found.empty() && !stdfs::equivalent(row.Get("Library"), found, ec);
  // If the row names /old/lib/x.so, which exists, and /opt/tw/lib/x.so was found, the two are
  // different files and the program's copy is registered. With nothing found beside the program,
  // the existing registered file is used.
  if (!registeredFileThere || foreign) {
    // Not registered, registered but the file is gone (the program was moved or
    // reinstalled elsewhere), or registered from elsewhere: register the library beside
    // the program.
    if (found.empty())
      CannotCreate((registered ? "the control library " + row.Get("Library") + " does not exist and "
                               : "the class " + clsid.ToString() + " is not registered and the control library ") +
                   libraryFile + " was not found beside the program.");
    const HResult hr = RegisterControlLibrary(found);
    if (Failed(hr)) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
      CannotCreate("the control library " + found + " could not be registered in " + regPath + " (" + code + ").");
    }
    // Registration rewrote the file, so the row is read again; it is still absent if the library
    // lacks this class.
    row = findRow();
    if (row.id != clsid) CannotCreate("the control library " + found + " does not hold the class " + clsid.ToString() + ".");
  }
  const LoadedLibrary& lib = LoadControlLibrary(row.Get("Library"));
  ComPtr<ClassFactory> factory;
  HResult hr = lib.getClassObject(&clsid, &kIidClassFactory, factory.PutVoid());
  if (Failed(hr) || !factory) CannotCreate("the control library " + lib.path + " does not hold the class " + clsid.ToString() + ".");
  void* object = nullptr;
  hr = factory->CreateInstance(iid, &object);
  if (Failed(hr) || !object) CannotCreate("the class " + clsid.ToString() + " of " + lib.path + " could not create an object.");
  return object;
}

ComPtr<Control> CreateControl(const Guid& clsid, const std::string& libraryFile) {
  // Adopt takes over the one reference the object arrives with; counting another would keep it
  // alive for good.
  return ComPtr<Control>::Adopt(static_cast<Control*>(CreateObjectRaw(clsid, kIidControl, libraryFile)));
}

}  // namespace tw::com
