// Persistence of a control's properties: a bag of named values (names compared without
// regard to case). One routine per control exchanges its properties with the bag in
// both directions: loading takes each value, or its default when missing; saving stores
// it. Every exchange starts with the version stamp (major, minor).
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "controls/com/variant.h"

namespace tw::com {

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class PropertyBag {
 public:
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  const Variant* Find(const std::string& name) const;
  void Set(const std::string& name, Variant value) { values_[name] = std::move(value); }
  const std::map<std::string, Variant, NoCaseLess>& Values() const { return values_; }
  bool operator==(const PropertyBag& other) const { return values_ == other.values_; }

  // Text form for the test container: one "Name=type:value" line per value.
  std::string ToText() const;

 private:
  std::map<std::string, Variant, NoCaseLess> values_;
};

// One exchange run (load or save).
class PropertyExchange {
 public:
  PropertyExchange(PropertyBag& bag, bool loading) : bag_(bag), loading_(loading) {}
  bool Loading() const { return loading_; }
  // The version stamp "_Version" = major * 0x10000 + minor; loading returns the stored one.
  uint32_t Version(uint16_t major, uint16_t minor);
  void Short(const std::string& name, int16_t& value, int16_t def);
  void Long(const std::string& name, int32_t& value, int32_t def);
  void Bool(const std::string& name, bool& value, bool def);
  void Single(const std::string& name, float& value, float def);
  void Text(const std::string& name, std::string& value, const std::string& def);

 private:
  template <class T, class Conv>
  void Exchange(const std::string& name, T& value, const T& def, Conv conv);
  PropertyBag& bag_;
  bool loading_;
};

}  // namespace tw::com
