/*
 * Runs a control library from inside: it registers its classes in the registry file and hands out
 * factories that create their objects. The constructor makes one factory per class entry;
 * GetClassObject picks one by class identifier, and CreateInstance calls the entry's create
 * function. SetLibraryPath must come before Register, which writes the stored path into the rows.
 * The objects and locks counted in the module decide what CanUnloadNow answers.
 */
#include "controls/com/object.h"

#include <dlfcn.h>

#include <cstdio>

namespace tw::com {

std::string Module::LibraryFileOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) && info.dli_fname) return info.dli_fname;
  return std::string();
}

// Borrows the module and one element of its class list, so neither may move or go while the
// factory exists.
class Module::Factory final : public ClassFactory {
 public:
  Factory(Module& module, const ClassEntry& entry) : module_(module), entry_(entry) {}
  HResult QueryInterface(const Guid& iid, void** out) override {
    if (!out) return kPointer;
    *out = nullptr;
    if (iid != kIidUnknown && iid != kIidClassFactory) return kNoInterface;
    *out = static_cast<ClassFactory*>(this);
    return kOk;
  }
  // Factories live as long as the module; their references count nothing.
  uint32_t AddRef() override { return 2; }
  // Constant counts: a ComPtr letting go of a factory does not delete it; the module's destructor
  // does.
  uint32_t Release() override { return 1; }
  HResult CreateInstance(const Guid& iid, void** out) override {
    if (!out) return kPointer;
    *out = nullptr;
    Unknown* object = nullptr;
    try {
      object = entry_.create();
    } catch (const std::bad_alloc&) {
      return kOutOfMemory;
    }
    if (!object) return kOutOfMemory;
    // create returns one reference and a successful QueryInterface adds the caller's, so the
    // Release below drops the first. When the interface is refused, that Release frees the object.
    const HResult hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HResult LockServer(bool lock) override {
    module_.Lock(lock);
    return kOk;
  }
  const ClassEntry& Entry() const { return entry_; }

 private:
  Module& module_;
  const ClassEntry& entry_;
};

Module::Module(const TypeLib& typeLib, std::string helpFileName, std::vector<ClassEntry> classes)
    : typeLib_(typeLib), helpFileName_(std::move(helpFileName)), classes_(std::move(classes)) {
  // The factories keep references into classes_, which must therefore not grow or shrink after
  // this loop.
  for (const ClassEntry& e : classes_) factories_.push_back(new Factory(*this, e));
}

Module::~Module() {
  for (auto it = factories_.rbegin(); it != factories_.rend(); ++it) delete *it;
}

std::string Module::HelpDirFor(const std::string& libraryPath) {
  size_t cut = libraryPath.find_last_of('/');
  char sep = '/';
  if (cut == std::string::npos) {
    sep = '\\';
    cut = libraryPath.find_last_of('\\');
    if (cut == std::string::npos) cut = libraryPath.find_last_of(':');
  }
  // A bare file name such as brdialog.ocx gives "\Help".
  if (cut == std::string::npos) return std::string(1, sep) + "Help";
  return libraryPath.substr(0, cut) + sep + "Help";
}

std::string Module::HelpPathFor(const std::string& libraryPath, const std::string& helpFileName) {
  const std::string dir = HelpDirFor(libraryPath);
  // Takes back the separator HelpDirFor chose, the character before the final "Help": in
  // C:\X\Help, 9 characters long, it is at index 4.
  const char sep = dir.size() > 4 ? dir[dir.size() - 5] : '/';
  return dir + sep + helpFileName;
}

void Module::SetLibraryPath(const std::string& path) {
  libraryPath_ = path;
  helpPath_ = HelpPathFor(path, helpFileName_);
}

HResult Module::Register(const std::string& registryPath) const {
  Registry reg;
  try {
    reg = Registry::Load(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegTypeLib;
  }
  const std::string version = std::to_string(typeLib_.major) + "." + std::to_string(typeLib_.minor);
  RegistryRow tl;
  tl.kind = RegistryRow::Kind::TypeLib;
  tl.id = typeLib_.libid;
  tl.Set("Name", typeLib_.name);
  tl.Set("Version", version);
  tl.Set("Doc", typeLib_.doc);
  tl.Set("Path", libraryPath_);
  tl.Set("HelpDir", HelpDirFor(libraryPath_));
  reg.Put(tl);
  try {
    // Saved before any class is added, so a class that fails later leaves the type library
    // registered.
    reg.Save(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegTypeLib;
  }
  HResult result = kOk;
  for (const ClassEntry& e : classes_) {
    // A ProgID that names another class is not taken over: that class fails.
    const RegistryRow* other = e.progId.empty() ? nullptr : reg.FindByName(e.progId);
    if (other && other->id != e.clsid) {
      // Ends the loop but not the method: the classes already put are still saved below, the ones
      // after are not.
      result = kSelfRegClass;
      break;
    }
    RegistryRow row;
    row.kind = e.page ? RegistryRow::Kind::Page : RegistryRow::Kind::Class;
    row.id = e.clsid;
    row.Set("ProgID", e.progId);
    if (!e.page) row.Set("Name", e.coclass);
    row.Set("TypeName", e.typeName);
    row.Set("Library", libraryPath_);
    if (!e.page) {
      row.Set("TypeLib", typeLib_.libid.ToString());
      row.Set("Version", version);
      row.Set("ToolboxBitmap", std::to_string(e.toolboxBitmap));
      char misc[16];
      std::snprintf(misc, sizeof misc, "0x%X", e.miscStatus);
      row.Set("MiscStatus", misc);
      row.Set("Insertable", "0");
    }
    reg.Put(std::move(row));
  }
  try {
    reg.Save(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegClass;
  }
  return result;
}

HResult Module::Unregister(const std::string& registryPath) const {
  Registry reg;
  try {
    reg = Registry::Load(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegTypeLib;
  }
  // A library that was not registered stops here, with its class rows and the file left untouched.
  if (!reg.Remove(RegistryRow::Kind::TypeLib, typeLib_.libid)) return kSelfRegTypeLib;
  try {
    reg.Save(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegTypeLib;
  }
  for (const ClassEntry& e : classes_)
    reg.Remove(e.page ? RegistryRow::Kind::Page : RegistryRow::Kind::Class, e.clsid);
  try {
    reg.Save(registryPath);
  } catch (const RegistryError&) {
    return kSelfRegClass;
  }
  return kOk;
}

HResult Module::GetClassObject(const Guid& clsid, const Guid& iid, void** out) {
  if (!out) return kPointer;
  *out = nullptr;
  for (Factory* f : factories_)
    if (f->Entry().clsid == clsid) return f->QueryInterface(iid, out);
  return kClassNotAvailable;
}

}  // namespace tw::com
