// Dispatch interfaces: properties and methods called by dispatch identifier (DISPID),
// with IdOfName for names, arguments and results as Variants, and a control's automation
// error returned in an ExcepInfo (result kException) rather than thrown across a library
// boundary. The helpers Get, Put and Call turn failures back into AutomationError.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/com/automation_error.h"
#include "controls/com/unknown.h"
#include "controls/com/variant.h"

namespace tw::com {

using DispId = int32_t;

// Fixed identifiers served by every control.
constexpr DispId kDispIdValue = 0;
constexpr DispId kDispIdUnknown = -1;
constexpr DispId kDispIdBackColor = -501;
constexpr DispId kDispIdFont = -512;
constexpr DispId kDispIdForeColor = -513;
constexpr DispId kDispIdEnabled = -514;
constexpr DispId kDispIdAboutBox = -552;

enum class InvokeKind : int { Get = 1, Put = 2, Call = 4 };

struct ExcepInfo {
  int32_t code = 0;
  int number = 0;
  std::string description;
  int helpContext = 0;
};

class Dispatch : public Unknown {
 public:
  // kUnknownName when the object has no member of that name (case-insensitive).
  virtual HResult IdOfName(const std::string& name, DispId* id) = 0;
  // Arguments in call order; a Put takes the new value as its last argument. Results:
  // kOk, kMemberNotFound, kBadParamCount, kException (error filled in).
  virtual HResult Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result,
                         ExcepInfo* error) = 0;
};

// Calls that raise AutomationError: 438 no such member, 450 wrong arguments, 13 wrong
// type, or the control's own error.
Variant GetProperty(Dispatch& object, DispId id, std::vector<Variant> index = {});
void PutProperty(Dispatch& object, DispId id, Variant value, std::vector<Variant> index = {});
Variant CallMethod(Dispatch& object, DispId id, std::vector<Variant> args = {});
DispId IdOfNameOrThrow(Dispatch& object, const std::string& name);
// Turns a failed Invoke result into the error the caller sees.
[[noreturn]] void ThrowInvokeFailure(HResult hr, const ExcepInfo& error);

// The dispatch table of an object: an ordered list of members. A member added without a
// fixed identifier gets its 1-based position as DISPID, so the order of the list is part
// of the interface. Accessors run on the object; they raise AutomationError to refuse.
class DispatchTable {
 public:
  using Getter = std::function<Variant(const std::vector<Variant>& index)>;
  using Putter = std::function<void(const std::vector<Variant>& index, const Variant& value)>;
  using Method = std::function<Variant(std::vector<Variant>& args)>;

  enum class Kind { Property, Method };
  struct Entry {
    std::string name;
    DispId id = 0;
    Kind kind = Kind::Property;
    int paramCount = 0;  // index arguments of a property, arguments of a method
    Getter get;          // null: nothing to read
    Putter put;          // null: read-only (383)
    Method call;
  };

  // Positional members (DISPID = position in the list of positional members).
  DispId AddProperty(const std::string& name, Getter get, Putter put, int indexCount = 0);
  DispId AddMethod(const std::string& name, Method call, int paramCount = 0);
  // Members with a fixed identifier (stock properties, AboutBox).
  void AddFixedProperty(DispId id, const std::string& name, Getter get, Putter put);
  void AddFixedMethod(DispId id, const std::string& name, Method call, int paramCount = 0);
  // The member that answers DISPID 0.
  void SetDefault(const std::string& name);

  const Entry* Find(DispId id) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  HResult IdOfName(const std::string& name, DispId* id) const;
  HResult Invoke(DispId id, InvokeKind kind, std::vector<Variant>& args, Variant* result, ExcepInfo* error) const;

 private:
  std::vector<Entry> entries_;
  int positional_ = 0;
  DispId default_ = kDispIdUnknown;
};

}  // namespace tw::com
