// Entry points that feed arbitrary bytes to the readers of the component model's two
// INI-style files: a control's profile and the control registry. Files are written into the
// process's scratch folder first; none of them may crash or hang, and what a reader takes
// must come back the same after a save.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// The bytes as a profile file (sections and key=value lines).
void ProfileFileText(const std::uint8_t* data, std::size_t size);
// The bytes as the control registry controls.reg.
void ControlRegistryText(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
