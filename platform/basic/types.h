// The value types of the runtime the program's procedures are written against.
#pragma once
#include <cstdint>
#include <string>

namespace tw {

using Integer = std::int16_t;  // 16-bit; arithmetic that leaves the range raises error 6
using Long = std::int32_t;
using Single = float;
using Double = double;

// Text is held as CP1252 ("ANSI") bytes, one byte per character, exactly as the
// company files store it. Conversion to UTF-8 happens only at the Qt and xlsx edges.
using String = std::string;

}  // namespace tw
