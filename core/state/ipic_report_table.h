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
    columns_ = columns < 0 ? 0 : columns;
    rows_.assign(static_cast<std::size_t>((rows < 0 ? 0 : rows) + 1),
                 std::vector<String>(static_cast<std::size_t>(columns_ + 1)));
  }
  void Clear() {
    for (auto& row : rows_)
      for (auto& c : row) c.clear();
  }
  long LBound(int = 1) const { return 0; }
  long UBound(int dim = 1) const { return dim == 1 ? static_cast<long>(rows_.size()) - 1 : columns_; }
  bool InBounds(long r, long c) const { return r >= 0 && c >= 0 && r <= UBound(1) && c <= columns_; }

  // The cell for writing; grows the table when (r, c) lies beyond it (new rows cost no
  // copy of the rows before them). A negative row or column raises error 9 like an array.
  // A reference into the table is valid until the next write that grows it: copy a cell
  // through Get when the same statement writes another one.
  String& operator()(long r, long c) {
    if (r < 0 || c < 0) RaiseSubscript();
    if (c > columns_) {
      columns_ = c;
      for (auto& row : rows_) row.resize(static_cast<std::size_t>(columns_ + 1));
    }
    while (r > UBound(1)) rows_.emplace_back(static_cast<std::size_t>(columns_ + 1));
    return rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
  }
  String Get(long r, long c) const { return InBounds(r, c) ? At(r, c) : String(); }
  const String& operator()(long r, long c) const {
    static const String empty;
    return InBounds(r, c) ? At(r, c) : empty;
  }

 private:
  const String& At(long r, long c) const { return rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; }
  [[noreturn]] static void RaiseSubscript() { RaiseError(kErrSubscript); }
  long columns_ = -1;
  std::vector<std::vector<String>> rows_;
};

}  // namespace tw
