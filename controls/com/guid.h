// Class, interface and library identifiers of our component model: 128-bit values
// written as {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tw::com {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  std::array<uint8_t, 8> data4{};

  auto operator<=>(const Guid&) const = default;
  bool IsNull() const { return *this == Guid{}; }
  // "{6B1D4A10-0C3E-4F52-9A71-2D5E3B8C0101}" (upper-case hex).
  std::string ToString() const;
  // Accepts the text with or without braces, any case; nullopt when it is not one.
  static std::optional<Guid> Parse(const std::string& text);
};

// A fixed identifier written in code: MakeGuid(0x6B1D4A10, 0x0C3E, 0x4F52, 0x9A712D5E3B8C0101).
constexpr Guid MakeGuid(uint32_t d1, uint16_t d2, uint16_t d3, uint64_t d4) {
  Guid g;
  g.data1 = d1;
  g.data2 = d2;
  g.data3 = d3;
  for (int i = 0; i < 8; ++i) g.data4[static_cast<size_t>(i)] = static_cast<uint8_t>(d4 >> (56 - 8 * i));
  return g;
}

}  // namespace tw::com
