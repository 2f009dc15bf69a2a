// The one value type of dispatch calls: empty, short, long, single, double, boolean,
// text or an object, or a reference to another Variant (an event argument the handler
// may change). Conversions used by controls are strict: numbers convert among
// themselves within range (6 Overflow otherwise), text is only text (13 Type mismatch).
#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "platform/basic/types.h"

namespace tw::com {

class Dispatch;

class Variant {
 public:
  enum class Type { Empty, Short, Long, Single, Double, Bool, Text, Object, Ref };

  Variant() = default;
  Variant(int16_t v) : v_(v) {}                    // NOLINT: implicit by design
  Variant(int32_t v) : v_(v) {}                    // NOLINT
  Variant(float v) : v_(v) {}                      // NOLINT
  Variant(double v) : v_(v) {}                     // NOLINT
  Variant(bool v) : v_(v) {}                       // NOLINT
  Variant(const char* v) : v_(std::string(v)) {}   // NOLINT
  Variant(std::string v) : v_(std::move(v)) {}     // NOLINT
  Variant(Dispatch* v) : v_(v) {}                  // NOLINT (not owned)
  static Variant RefTo(Variant* target) { Variant r; r.v_ = target; return r; }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool IsEmpty() const { return type() == Type::Empty; }
  // The value this one stands for (a reference's target).
  const Variant& Deref() const;
  Variant& Deref();

  int16_t ToShort() const;    // 6 out of range, 13 not a number
  int32_t ToLong() const;     // 6 / 13
  double ToDouble() const;    // 13
  float ToSingle() const;     // 6 / 13
  bool ToBool() const;        // numbers: not 0; 13 for text
  std::string ToText() const; // 13 unless text (or empty: "")
  Dispatch* ToObject() const; // 13 unless an object

  bool operator==(const Variant& other) const { return v_ == other.v_; }
  // For messages and the test container: "12", "\"abc\"", "True", "(empty)".
  std::string Describe() const;

 private:
  std::variant<std::monostate, int16_t, int32_t, float, double, bool, std::string, Dispatch*, Variant*> v_;
};

}  // namespace tw::com
