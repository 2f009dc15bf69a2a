// Report 1: the projected LIFO expense (income) of one pool's next period for a range of
// FIFO balances (rows) and current-year indexes (ten columns), each cell one run of the
// engine on the pool's history.
#pragma once
#include <array>
#include <vector>

#include "platform/basic/types.h"

namespace tw {

class WorkbookGrid;

// The four entry boxes: first FIFO value, FIFO increment, first index, index increment.
// `edited` says which box the user (or an earlier calculation) changed since the pool was
// chosen; an unedited box takes the default.
struct Report1Entries {
  std::array<String, 4> text;
  std::array<bool, 4> edited{};
};

struct Report1Matrix {
  bool ok = false;
  String message;                  // why there is no matrix (or a note, such as the row cap)
  Double lastFifo = 0;             // the pool's current-year cost of the last closed period
  Single lastIndex = 0;            // its current-year index
  bool newPool = false;            // added for the period under way: it has no last year
  Double stepSize = 0;
  std::vector<Double> fifo;        // the rows
  std::array<Single, 10> index{};  // the columns
  std::vector<std::array<Double, 10>> expense;  // [row][column], rounded as shown
  Report1Entries shown;            // the boxes after the calculation (formatted values)
};

// The largest number of matrix rows.
inline constexpr Long kReport1MaxRows = 500;

// The rounding step of a last FIFO balance: the smallest 10^n (n at least 3) with the
// balance below 7.5 x 10^n.
Double Report1StepSize(Double lastFifo);

// The first FIFO value and the FIFO increment from the defaults (before typed values).
void Report1FifoRange(Double lastFifo, Double& first, Double& increment);

// Calculates the matrix of pool `pool` from the shared company state: its history (read
// once), the engine, the entries. Nothing is written to any file. Each cell is given its
// period, the one after PeriodsClosed: the shared report option PeriodOverride is neither
// read nor changed.
Report1Matrix CalcReport1Matrix(Integer pool, const Report1Entries& entries);

// The title line of pool `pool`'s projection (row 3).
String Report1Title(Integer pool);

// Writes the matrix into the grid (headings, rows, the actual-balance lines, the minimum
// FIFO row, print set-up), as the screen shows it.
void FillReport1Grid(WorkbookGrid& book, Integer pool, const Report1Matrix& m);

}  // namespace tw
