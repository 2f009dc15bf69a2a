// A data source over rows held in memory, for the list box's tests and the test container:
// its cursors answer the cursor interfaces of our component model (columns cursor with the
// metadata columns, bindings, GetNextRows, Move from the beginning and end, Clone,
// GetApproximateCount) and a connection point where a bound control advises its
// notification sink; Notify tells every advised sink of a data event.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "controls/com/data_cursor.h"

namespace tw {

class MemoryTable {
 public:
  // Columns by name, with their widths in characters (metadata 14; 0 when not given).
  explicit MemoryTable(std::vector<std::string> columns, std::vector<int32_t> widths = {});
  ~MemoryTable();
  MemoryTable(const MemoryTable&) = delete;
  MemoryTable& operator=(const MemoryTable&) = delete;

  void AddRow(std::vector<com::Variant> row);
  void Clear();
  size_t RowCount() const;
  // A column the list shows only when asked by name (the null column identifier).
  void HideColumnByDefault(size_t column);
  // Every cursor call fails from now on (false: they work again).
  void SetFailing(bool failing);
  // Rows fetched through the cursors so far.
  long Fetches() const;
  // Tells every advised sink of a data event (DidEvent with the flags).
  void Notify(uint32_t flags);
  size_t Sinks() const;

  // A new cursor over the table (one reference): what the container puts into ListDataSource.
  com::Dispatch* NewSource();

  struct Data;

 private:
  std::shared_ptr<Data> data_;
};

}  // namespace tw
