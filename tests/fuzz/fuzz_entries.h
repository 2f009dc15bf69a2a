// Entry points that feed arbitrary bytes to the readers of the company files. The
// libFuzzer targets call them, and a plain test runs them over the stored corpus.
// None of them may crash, hang or change a company file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace tw::fuzz {

// The bytes as a company setup file.
void CompanySetupFile(const std::uint8_t* data, std::size_t size);
// Three leading bytes choose pool, base period and periods closed, the fourth the layout
// (layerhistory.dat or the older pair); the rest is the history file's content.
void LayerHistoryFile(const std::uint8_t* data, std::size_t size);
// One leading byte chooses retail or cost, the layer pricing method and the pool count;
// the rest is a LIFO inputs file.
void LifoInputsFile(const std::uint8_t* data, std::size_t size);
// The bytes as an IPIC settings file.
void IpicInfoFile(const std::uint8_t* data, std::size_t size);
// One leading byte chooses the file name (PPI or CPI, two- or four-digit year); the rest is
// a BLS index file, read as the calculation and the history builder read it.
void BlsIndexFile(const std::uint8_t* data, std::size_t size);
// The bytes as a CPI and as a PPI category list.
void BlsCategoryList(const std::uint8_t* data, std::size_t size);
// One leading byte chooses CPI or PPI; the rest is a weights file.
void BlsWeightsColumns(const std::uint8_t* data, std::size_t size);
// The bytes as the release schedule dates.bls of an index folder, surveyed with the due
// test (downloads disabled, every message answered OK).
void ReleaseScheduleFile(const std::uint8_t* data, std::size_t size);

}  // namespace tw::fuzz
