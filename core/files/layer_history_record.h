// The 148-byte record of one pool and one period in bhist.dat, bhist1.dat and
// layerhistory.dat, and the record numbering of the two layouts.
//
// A record is kept as its raw bytes so that bytes this program does not interpret
// (the UNICAP fields at 56 and 60 and the two unstored sums at 132 and 140) survive a
// read-modify-write unchanged. Fields are little-endian IEEE 754 values, packed.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/basic/types.h"

namespace tw {

inline constexpr std::size_t kLayerHistoryRecordSize = 148;

// Byte offsets of the fields.
enum class LayerField : std::uint8_t {
  CurrentYearCost = 0,        // double
  CurrentYearIndex = 8,       // single
  CumulativeIndex = 12,       // single
  InventoryAtBase = 16,       // double
  ChangeAtBase = 24,          // double
  InflatorIndex = 32,         // single
  LayerChange = 36,           // double
  LifoCostComplement = 44,    // single
  LayerChangeAtCost = 48,     // double
  LayerUnicapRate = 56,       // single, not persisted by this program
  UnicapLayer = 60,           // double, not persisted by this program
  LifoInventory = 68,         // double
  LifoReserve = 76,           // double
  LifoExpense = 84,           // double
  CostFifoInventory = 92,     // double
  RemainingLayerAtBase = 100, // double
  RemainingLayerAux1 = 108,   // double
  RemainingLayerAtCost = 116, // double
  RemainingLayerAux2 = 124,   // double
  RemainingUnicapCost = 132,  // double, not persisted
  RemainingUnicapAux = 140,   // double, not persisted
};

struct LayerHistoryRecord {
  std::array<std::uint8_t, kLayerHistoryRecordSize> bytes{};

  Double GetDouble(LayerField f) const;
  Single GetSingle(LayerField f) const;
  void SetDouble(LayerField f, Double v);
  void SetSingle(LayerField f, Single v);
  void Clear() { bytes.fill(0); }
};

// The three history files and their block sizes (records per pool).
enum class HistoryFile { kLayerHistory, kBhist, kBhist1 };
inline constexpr long kLayerHistoryBlock = 150;  // layerhistory.dat: periods base..
inline constexpr long kBhistBlock = 50;          // bhist.dat: periods base..50
inline constexpr long kBhist1Block = 25;         // bhist1.dat: periods 51..75
inline constexpr long kBhist1FirstPeriod = 51;
inline constexpr long kPairLastPeriod = 75;      // the older pair holds no period after 75

// Record number (from 1) of period k of pool p whose base period is b, or 0 when the
// period has no place in that file's block of the pool (it would fall into the block
// of another pool, or before the block).
long HistoryRecordNumber(HistoryFile file, long pool, long basePeriod, long period);

}  // namespace tw
