// Entry points that feed arbitrary bytes to the readers of the IPIC calculation. Like the
// company-file entries, the libFuzzer targets call them and a plain test runs them over
// the stored corpus. None of them may crash or hang.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// One leading byte chooses the run (CPI old series, CPI new series, pooled CPI, PPI) and
// the wanted weight year (2010..2025); the rest is the BLS weights file.
void BlsWeightsFile(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
