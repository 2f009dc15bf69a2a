// Library side of the model: the module of a control library (its classes, factories,
// live-object and lock counts, self-registration) and the reference-counting base of
// the objects it creates.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "controls/com/control.h"
#include "controls/com/ids.h"
#include "controls/com/registry.h"
#include "controls/com/type_library.h"

namespace tw::com {

class ClassFactory : public Unknown {
 public:
  virtual HResult CreateInstance(const Guid& iid, void** out) = 0;
  virtual HResult LockServer(bool lock) = 0;
};

struct ClassEntry {
  Guid clsid;
  bool page = false;
  std::string progId;
  std::string coclass;   // controls: the coclass name ("FileDialog")
  std::string typeName;  // the user type name
  int typeNameId = 0;
  int toolboxBitmap = 0;
  uint32_t miscStatus = 0;
  // A new object holding one reference.
  std::function<Unknown*()> create;
};

class Module {
 public:
  Module(const TypeLib& typeLib, std::string helpFileName, std::vector<ClassEntry> classes);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const TypeLib& TypeLibrary() const { return typeLib_; }
  const std::vector<ClassEntry>& Classes() const { return classes_; }

  // The library file's folder, a "/" and Help/<help file name>: /opt/tw/lib/libbrdialog.so
  // gives /opt/tw/lib/Help/BRDlg.HLP. A path without "/" is cut at its last "\" or ":"
  // (C:\X\brdialog.ocx gives C:\X\Help\BRDlg.HLP, D:brdialog.ocx D\Help\BRDlg.HLP).
  static std::string HelpPathFor(const std::string& libraryPath, const std::string& helpFileName);
  static std::string HelpDirFor(const std::string& libraryPath);
  // The file of the shared library that holds `address` (a function of the library).
  static std::string LibraryFileOf(const void* address);
  void SetLibraryPath(const std::string& path);
  const std::string& LibraryPath() const { return libraryPath_; }
  const std::string& HelpFilePath() const { return helpPath_; }

  // Self-registration into the registry file: 0, kSelfRegTypeLib (the type library could
  // not be registered: nothing is), kSelfRegClass (a class could not be registered).
  HResult Register(const std::string& registryPath) const;
  HResult Unregister(const std::string& registryPath) const;

  HResult GetClassObject(const Guid& clsid, const Guid& iid, void** out);
  // kOk when no object and no lock remains, else kFalse.
  HResult CanUnloadNow() const { return objects_ == 0 && locks_ == 0 ? kOk : kFalse; }
  void ObjectCreated() { ++objects_; }
  void ObjectDestroyed() { --objects_; }
  void Lock(bool on) { on ? ++locks_ : --locks_; }
  long LiveObjects() const { return objects_; }

 private:
  class Factory;
  const TypeLib& typeLib_;
  std::string helpFileName_;
  std::vector<ClassEntry> classes_;
  std::vector<Factory*> factories_;
  std::string libraryPath_;
  std::string helpPath_;
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

// Reference counting and QueryInterface for an object of interface I (Dispatch, Control
// or PropertyPage): it answers kIidUnknown, the IIDs given, and counts itself in the module.
template <class I>
class ObjectBase : public RefCounted<I> {
 public:
  ObjectBase(Module& module, std::vector<Guid> iids) : RefCounted<I>(std::move(iids)), module_(module) {
    module_.ObjectCreated();
  }
  ~ObjectBase() override { module_.ObjectDestroyed(); }

 protected:
  Module& module_;
};

}  // namespace tw::com
