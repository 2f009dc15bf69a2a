// A report table of the IPIC run: text cells addressed (row, column) from 1. The driver
// sizes it before a builder runs; a write beyond the sized rows or columns grows the table
// instead of failing, so a long report is never cut. Reading a cell outside the table gives
// an empty text. Row 0 and column 0 exist but are never written by the builders.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/types.h"

namespace tw {

class IpicReportTable {
 public:
  IpicReportTable() = default;
  // Sizes the table to rows 0..rows and columns 0..columns, every cell empty. The lower
  // bounds are accepted for the look of an array dimension and must be 0.
  void ReDim(long lowerRow, long rows, long lowerColumn, long columns) {
    (void)lowerRow;
    (void)lowerColumn;
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    cells_.assign(static_cast<std::size_t>((rows_ + 1) * (columns_ + 1)), String());
  }
  void Clear() { for (auto& c : cells_) c.clear(); }
  long LBound(int = 1) const { return 0; }
  long UBound(int dim = 1) const { return dim == 1 ? rows_ : columns_; }
  bool InBounds(long r, long c) const { return r >= 0 && c >= 0 && r <= rows_ && c <= columns_; }

  // The cell for writing; grows the table when (r, c) lies beyond it. A negative row or
  // column raises error 9 like an array.
  String& operator()(long r, long c) {
    if (r < 0 || c < 0) RaiseSubscript();
    if (r > rows_ || c > columns_) Grow(r > rows_ ? r : rows_, c > columns_ ? c : columns_);
    return cells_[Offset(r, c)];
  }
  String Get(long r, long c) const { return InBounds(r, c) ? cells_[Offset(r, c)] : String(); }
  const String& operator()(long r, long c) const {
    static const String empty;
    return InBounds(r, c) ? cells_[Offset(r, c)] : empty;
  }

 private:
  std::size_t Offset(long r, long c) const { return static_cast<std::size_t>(r * (columns_ + 1) + c); }
  void Grow(long rows, long columns) {
    std::vector<String> cells(static_cast<std::size_t>((rows + 1) * (columns + 1)));
    for (long r = 0; r <= rows_; ++r)
      for (long c = 0; c <= columns_; ++c)
        cells[static_cast<std::size_t>(r * (columns + 1) + c)] = std::move(cells_[Offset(r, c)]);
    cells_ = std::move(cells);
    rows_ = rows;
    columns_ = columns;
  }
  [[noreturn]] static void RaiseSubscript() { RaiseError(kErrSubscript); }
  long rows_ = -1, columns_ = -1;
  std::vector<String> cells_;
};

}  // namespace tw
