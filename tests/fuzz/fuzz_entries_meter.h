// An entry point that feeds arbitrary bytes to the meter's defaults file ("IniFile" in the
// configuration folder) as a new meter and its Reset read it, and lays the meter out with
// what they read; nothing may crash or hang, and the layout stays inside the meter.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

void MeterDefaultsFile(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
