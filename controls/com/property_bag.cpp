/*
 * Moves a control's properties between its variables and a bag of named values. The typed calls
 * all end in one template that picks the direction from the loading flag, so one routine serves
 * both load and save. The exchange holds the caller's bag by reference, so the bag must outlive
 * it. NoCaseLess orders the map and so decides which names are the same.
 */
#include "controls/com/property_bag.h"

#include <cctype>

#include "controls/com/automation_error.h"

namespace tw::com {

// Two names of which neither is less are one key to the map, so "Left" and "LEFT" share an entry.
// For "Ab" and "abc" the first two characters tie and the shorter name sorts first.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

const Variant* PropertyBag::Find(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

std::string PropertyBag::ToText() const {
  std::string out;
  for (const auto& [name, value] : values_) out += name + "=" + value.Describe() + "\n";
  return out;
}

template <class T, class Conv>
void PropertyExchange::Exchange(const std::string& name, T& value, const T& def, Conv conv) {
  if (!loading_) {
    bag_.Set(name, Variant(value));
    return;
  }
  const Variant* v = bag_.Find(name);
  if (!v) {
    value = def;
    return;
  }
  // A stored value of the wrong type loads as the default: a hand-edited or foreign bag
  // never leaves a control half-loaded.
  try {
    value = conv(*v);
  } catch (const AutomationError&) {
    value = def;
  }
}

uint32_t PropertyExchange::Version(uint16_t major, uint16_t minor) {
  // Version 4.1 packs to 0x00040001. The stamp is also passed as the default, so a bag without one
  // loads as the current version.
  int32_t stamp = static_cast<int32_t>((uint32_t{major} << 16) | minor);
  Long("_Version", stamp, stamp);
  return static_cast<uint32_t>(stamp);
}

void PropertyExchange::Short(const std::string& name, int16_t& value, int16_t def) {
  Exchange(name, value, def, [](const Variant& v) { return v.ToShort(); });
}
void PropertyExchange::Long(const std::string& name, int32_t& value, int32_t def) {
  Exchange(name, value, def, [](const Variant& v) { return v.ToLong(); });
}
void PropertyExchange::Bool(const std::string& name, bool& value, bool def) {
  Exchange(name, value, def, [](const Variant& v) { return v.ToBool(); });
}
void PropertyExchange::Single(const std::string& name, float& value, float def) {
  Exchange(name, value, def, [](const Variant& v) { return v.ToSingle(); });
}
void PropertyExchange::Text(const std::string& name, std::string& value, const std::string& def) {
  Exchange(name, value, def, [](const Variant& v) { return v.ToText(); });
}

}  // namespace tw::com
