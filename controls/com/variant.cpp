#include "controls/com/variant.h"

#include <cmath>
#include <cstdio>

#include "controls/com/automation_error.h"

namespace tw::com {

const Variant& Variant::Deref() const {
  const Variant* v = this;
  // The limit of eight steps ends a chain of references that loops. The result may then still be a
  // reference, which the conversions refuse as a mismatch.
  for (int depth = 0; v->type() == Type::Ref && depth < 8; ++depth) v = std::get<Variant*>(v->v_);
  return *v;
}

Variant& Variant::Deref() { return const_cast<Variant&>(static_cast<const Variant*>(this)->Deref()); }

namespace {
[[noreturn]] void Mismatch() { ThrowAutomation(kErrTypeMismatchNumber, "Type mismatch"); }
[[noreturn]] void Overflow() { ThrowAutomation(kErrOverflowNumber, "Overflow"); }

}  // namespace

double Variant::ToDouble() const {
  const Variant& v = Deref();
  switch (v.type()) {
    case Type::Empty: return 0;
    case Type::Short: return std::get<int16_t>(v.v_);
    case Type::Long: return std::get<int32_t>(v.v_);
    case Type::Single: return std::get<float>(v.v_);
    case Type::Double: return std::get<double>(v.v_);
    // True counts as -1, so ToLong gives -1 for it.
    case Type::Bool: return std::get<bool>(v.v_) ? -1 : 0;
    default: Mismatch();
  }
}

int32_t Variant::ToLong() const {
  // In the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes
  // 4.
  const double d = std::nearbyint(ToDouble());
  // The test is written as a negation so that NaN, which fails both comparisons, also overflows.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) Overflow();
  return static_cast<int32_t>(d);
}

int16_t Variant::ToShort() const {
  const double d = std::nearbyint(ToDouble());
  if (!(d >= -32768.0 && d <= 32767.0)) Overflow();
  return static_cast<int16_t>(d);
}

float Variant::ToSingle() const {
  const double d = ToDouble();
  // Infinity and NaN pass through; a finite value beyond the largest float overflows.
  if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) Overflow();
  return static_cast<float>(d);
}

bool Variant::ToBool() const { return ToDouble() != 0; }

std::string Variant::ToText() const {
  const Variant& v = Deref();
  if (v.type() == Type::Empty) return std::string();
  if (v.type() != Type::Text) Mismatch();
  return std::get<std::string>(v.v_);
}

Dispatch* Variant::ToObject() const {
  const Variant& v = Deref();
  if (v.type() != Type::Object) Mismatch();
  return std::get<Dispatch*>(v.v_);
}

std::string Variant::Describe() const {
  const Variant& v = Deref();
  switch (v.type()) {
    case Type::Empty: return "(empty)";
    case Type::Bool: return std::get<bool>(v.v_) ? "True" : "False";
    case Type::Text: return "\"" + std::get<std::string>(v.v_) + "\"";
    case Type::Object: return "(object)";
    case Type::Single:
    case Type::Double: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", v.ToDouble());
      return buf;
    }
    default: return std::to_string(v.ToLong());
  }
}

}  // namespace tw::com
