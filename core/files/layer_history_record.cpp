/*
 * Converts record fields between packed little-endian bytes and floating-point values, and
 * computes where a pool's period sits in a history file. Getters assemble an integer and copy its
 * bits into the value; setters reverse this and touch only that field's bytes. Callers must match
 * the accessor to the field's width, which is not checked here.
 */
#include "core/files/layer_history_record.h"

#include <cstring>

namespace tw {
namespace {

// Little-endian (de)serialisation independent of the host's byte order.
template <typename U>
U LoadLE(const std::uint8_t* p) {
  U v = 0;
  // Widening to U comes before the shift: a promoted int could not take the shifts of 32 and more
  // that a double needs.
  for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(p[i]) << (8 * i);
  return v;
}
template <typename U>
void StoreLE(std::uint8_t* p, U v) {
  for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

Double LayerHistoryRecord::GetDouble(LayerField f) const {
  std::uint64_t u = LoadLE<std::uint64_t>(bytes.data() + static_cast<std::size_t>(f));
  Double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

Single LayerHistoryRecord::GetSingle(LayerField f) const {
  std::uint32_t u = LoadLE<std::uint32_t>(bytes.data() + static_cast<std::size_t>(f));
  Single s;
  std::memcpy(&s, &u, sizeof s);
  return s;
}

void LayerHistoryRecord::SetDouble(LayerField f, Double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  StoreLE(bytes.data() + static_cast<std::size_t>(f), u);
}

void LayerHistoryRecord::SetSingle(LayerField f, Single v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  StoreLE(bytes.data() + static_cast<std::size_t>(f), u);
}

long HistoryRecordNumber(HistoryFile file, long pool, long basePeriod, long period) {
  if (pool < 1) return 0;
  long first = 0;
  long block = 0;
  switch (file) {
    case HistoryFile::kLayerHistory:
      first = basePeriod;
      block = kLayerHistoryBlock;
      break;
    case HistoryFile::kBhist:
      first = basePeriod;
      block = kBhistBlock;
      break;
    case HistoryFile::kBhist1:
      // Blocks here start at period 51 whatever the pool's base period.
      first = kBhist1FirstPeriod;
      block = kBhist1Block;
      break;
  }
  long offset = period - first;
  if (offset < 0 || offset >= block) return 0;
  // Pool 3, base 10, period 12 in kBhist: offset 2, so 2 * 50 + 1 + 2 = 103.
  return (pool - 1) * block + 1 + offset;
}

}  // namespace tw
