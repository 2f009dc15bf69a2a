// A type library as data, compiled into its control library: the interfaces with their
// members and DISPIDs, the coclasses and the enumerations with their help strings.
#pragma once
#include <string>
#include <vector>

#include "controls/com/guid.h"

namespace tw::com {

struct TypeMember {
  int id = 0;
  std::string name;
  std::string type;  // "short", "long", "BSTR", "boolean", "OLE_COLOR", "float", "void"
  enum class Kind { Property, ReadOnly, Method } kind = Kind::Property;
  std::string params;  // "short index" for a parameterised property or a method
  std::string helpString;
};

struct TypeInterface {
  Guid iid;
  std::string name;  // "_DBRFileDialog"
  std::string helpString;
  bool events = false;
  std::vector<TypeMember> members;
};

struct TypeEnumValue {
  std::string name;
  long value = 0;
  std::string helpString;
};

struct TypeEnum {
  std::string name;
  std::vector<TypeEnumValue> values;
};

struct TypeCoClass {
  Guid clsid;
  std::string name;  // "FileDialog"
  std::string helpString;
  Guid dispatchIid;
  Guid eventIid;
};

struct TypeLib {
  Guid libid;
  std::string name;  // "BRDialogLib"
  int major = 4;
  int minor = 0;
  std::string doc;
  std::string helpFile;
  int helpContext = 0;
  std::vector<TypeInterface> interfaces;
  std::vector<TypeCoClass> coclasses;
  std::vector<TypeEnum> enums;

  const TypeInterface* FindInterface(const Guid& iid) const {
    for (const auto& i : interfaces)
      if (i.iid == iid) return &i;
    return nullptr;
  }
};

}  // namespace tw::com
